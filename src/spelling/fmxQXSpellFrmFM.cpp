/*
 * Builds the controls of the classic dialog and keeps the correction box and the suggestion list
 * in step. A choice in the list is copied into the box, and a change of the box updates the Change
 * buttons and looks its text up in the list. FChangingText breaks the circle between those two
 * handlers. The result is read from the box alone.
 */
#include "spelling/fmxQXSpellFrmFM.h"

#include "framework/core/fwScopeGuard.h"
#include "framework/core/fwStringList.h"

namespace folian {

namespace {

constexpr float EditHeight = 22;

} // namespace

TfrmQXSpell::TfrmQXSpell(fw::TComponent* owner) : TfrmQXCustomSpell(owner) { }

void TfrmQXSpell::CreateControls()
{
    Inherited::CreateControls();
    SetName(u"frmQXSpell");
    SetClientSize(475, 301);

    // Between the two labels: the word; after the second: the correction and the suggestions.
    txtWrongWord = Place<fw::TEdit>(ltMain, fw::alTop, {10, 2, 5, 2});
    txtWrongWord->SetHeight(EditHeight);
    // The inherited call made this label before the word box existed; bringing it to the front
    // puts it after that box and ahead of the controls placed next.
    lblCmb->BringToFront();
    txtCorrection = Place<fw::TEdit>(ltMain, fw::alTop, {10, 2, 5, 2});
    txtCorrection->SetHeight(EditHeight);
    txtCorrection->OnChangeTracking = fw::TNotifyEvent(this, &TfrmQXSpell::txtCorrectionChangeTracking);
    lstCorrections = Place<fw::TListBox>(ltMain, fw::alClient, {10, 2, 5, 10});
    lstCorrections->DisableFocusEffect = true;
    lstCorrections->DefaultItemStyles.ItemStyle.clear();
    lstCorrections->OnDblClick = fw::TNotifyEvent(this, &TfrmQXSpell::lstCorrectionsDblClick);
    lstCorrections->OnChange = fw::TNotifyEvent(this, &TfrmQXSpell::lstCorrectionsChange);
    for (fw::TEdit* edit : {txtWrongWord, txtCorrection})
        edit->Touch.InteractiveGestures = {fw::igLongTap, fw::igDoubleTap};

    OnShow = fw::TNotifyEvent(this, &TfrmQXSpell::FormShow);
    UpdateChangeButtons();
}

fw::TStrings* TfrmQXSpell::GetStringsForSuggestions()
{
    return lstCorrections->ItemsStrings();
}

TQXUnicodeString TfrmQXSpell::GetCorrectedText()
{
    return txtCorrection->Text();
}

void TfrmQXSpell::FormShow(fw::TObject*)
{
    if (lstCorrections->ItemsStrings()->Count() > 0)
        lstCorrections->SetItemIndex(0);
}

void TfrmQXSpell::lstCorrectionsChange(fw::TObject*)
{
    // The choice came from txtCorrectionChangeTracking, and copying the item back would overwrite
    // the text being typed.
    if (FChangingText)
        return;
    int index = lstCorrections->ItemIndex();
    if (index >= 0)
        txtCorrection->SetText(lstCorrections->ItemsStrings()->Get(index));
}

void TfrmQXSpell::UpdateChangeButtons()
{
    // Without a correction, Change would delete the word.
    bool canChange = !txtCorrection->Text().empty();
    btnChange->SetEnabled(canChange);
    btnChangeAll->SetEnabled(canChange);
}

void TfrmQXSpell::txtCorrectionChangeTracking(fw::TObject*)
{
    UpdateChangeButtons();
    int index = lstCorrections->ItemsStrings()->IndexOf(txtCorrection->Text());
    // Text that matches no suggestion leaves the earlier choice in the list, which does no harm to
    // the result because GetCorrectedText reads the box.
    if (index < 0)
        return;
    FChangingText = true;
    fw::ScopeGuard restore([this] { FChangingText = false; });
    lstCorrections->SetItemIndex(index);
}

void TfrmQXSpell::lstCorrectionsDblClick(fw::TObject*)
{
    if (lstCorrections->ItemIndex() >= 0)
        SetModalResult(btnChange->ModalResult);
}

} // namespace folian
