// The dialog run's hook: what the checker says about each word, and the dialog where it asks the user.

#include "spelling/fmxQXSpellChecker.h"
#include "framework/core/fwStringList.h"
#include "spelling/fmxQXCustomSpellFrmFM.h"
#include "spelling/fmxQXSpellFormUtils.h"
#include "style/fmxQXStyle.h"

namespace folian {

TQXSpellWordEnumerator::TQXSpellWordEnumerator(TQXSpellChecker* spellChecker) : FSpellChecker(spellChecker) { }

TQXSpellWordEnumerator::~TQXSpellWordEnumerator() = default;

bool TQXSpellWordEnumerator::ProcessWord()
{
    TQXSpellCheckerHelper* checker = FSpellChecker->Helper();
    if (!checker)
        return true;
    switch (checker->CheckWord(FWord)) {
    case qxwcrOk:
        return true;
    case qxwcrReplace:
        if (auto suggestions = FSpellChecker->Suggest(FWord); suggestions && suggestions->Count() > 0) {
            FWord = suggestions->Get(0);
            FWordChanged = true;
        }
        return true;
    case qxwcrDelete:
        FWord.clear();
        FWordChanged = true;
        return true;
    case qxwcrAsk:
        break;
    }

    const fw::Owned<TQXStringList> suggestions = FSpellChecker->Suggest(FWord);
    SelectCurrentWord();
    if (!frm) {
        // The two style enumerations share their ordinals.
        CreateSpellForm(static_cast<TQXSpellFormStyle>(FSpellChecker->SpellFormStyle), frm);
        // Once a run, for the host to translate and adjust the form.
        if (FSpellChecker->OnSpellFormLocalize)
            FSpellChecker->OnSpellFormLocalize(FSpellChecker, frm.get());
        if (FSpellChecker->OnSpellForm)
            FSpellChecker->OnSpellForm(FSpellChecker, frm.get());
    }
    AssignFormSuggestions(suggestions.get(), frm->GetStringsForSuggestions());
    const TQXSpellFormActions features = FSpellChecker->SupportsFeatures();
    // An item without a text style of the sheet shows in a default text style.
    fw::Owned<TFontInfo> plain;
    if (!FFontStyle)
        plain = fw::Make<TFontInfo>(nullptr);
    BeforeShowSpellForm(FWord, FText, FStartOffs, FEndOffs, frm.get(), FFontStyle ? *FFontStyle : *plain,
        features.Has(qxsfaChangeAll), features.Has(qxsfaIgnoreAll), features.Has(qxsfaAdd));

    FDialogShown = true;
    const fw::TModalResult result = frm->ShowModal();
    const TQXUnicodeString corrected = frm->GetCorrectedText();
    FSpellChecker->DoSpellFormAction(result, FWord, corrected);
    switch (result) {
    case qxmrIgnoreAll:
        FSpellChecker->AddToIgnoreList(FWord);
        return true;
    case qxmrAdd:
        FSpellChecker->AddToDictionary(FWord);
        return true;
    case qxmrChangeAll:
        FSpellChecker->AddToAutoreplaceList(FWord, corrected);
        break;
    case qxmrChange:
        break;
    case qxmrCancel:
        return false;
    default:
        return true;
    }
    if (frm->IsReplacingItemText()) {
        FText = corrected;
        FTextChanged = true;
    } else {
        FWord = corrected;
        FWordChanged = true;
    }
    return true;
}

} // namespace folian
