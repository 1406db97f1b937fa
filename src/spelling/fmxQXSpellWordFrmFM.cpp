/*
 * Shows the item's text in a small editor and switches between correcting one word and replacing
 * the whole text. Init stores the text and the word's place, and FillQXEdit builds the marked view
 * from them, both for a new word and for Undo Edit. The first edit reaches qxeChange, which
 * flattens the view and sets FReplacingItemText; that flag then decides which buttons work and
 * what GetCorrectedText returns. UpdateControlsStates reads the flag, so it has to run after each
 * change of it.
 */
#include "spelling/fmxQXSpellWordFrmFM.h"

#include "editor/fmxFolianEdit.h"
#include "editor/fmxQXLinearPos.h"
#include "formats/text/fmxQXGetTextW.h"
#include "framework/core/fwStringList.h"
#include "platform/fmxQXClipboard.h"
#include "style/fmxQXStyle.h"
#include "viewer/fmxQXDocProp.h"

namespace folian {

namespace {

// These are indexes into the text styles, so SetUpStyleSheet has to add the normal font first and
// the error font second.
constexpr int NormalStyleNo = 0;
constexpr int ErrorStyleNo = 1;

/// The style sheet of the editor: one plain paragraph style, and the text and the marked word.
void SetUpStyleSheet(TQXStyle& style)
{
    style.SetSpacesInTab(4);
    style.SetInactiveSelColor(0xFFD3D3D3);
    style.SetInactiveSelTextColor(0xFF000000);
    style.StyleTemplates()->Clear();
    style.ListStyles()->Clear();
    style.ParaStyles()->Clear();
    style.ParaStyles()->Add();
    style.TextStyles()->Clear();
    TFontInfo* normal = style.TextStyles()->AddFont(u"Arial", 10, 0xFF000000, 0, {});
    normal->StyleName = u"Normal text";
    TFontInfo* error = style.TextStyles()->AddFont(u"Arial", 10, 0xFFFF0000, 0, {fw::fsBold});
    error->StyleName = u"Error";
}

/// The text with every line break (CR LF, CR or LF), which something dropped into the editor may have
/// brought, as one space.
TQXUnicodeString OneLine(TQXUnicodeString text)
{
    // The text is compacted in place, which works because `out` never passes `i`. For "a", CR, LF,
    // "b" the CR is skipped, the LF becomes a space at index 1, "b" moves to index 2, and the
    // length drops from 4 to 3.
    std::size_t out = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n')
            ++i;
        text[out++] = text[i] == u'\r' || text[i] == u'\n' ? u' ' : text[i];
    }
    text.resize(out);
    return text;
}

} // namespace

TfrmQXSpellWord::TfrmQXSpellWord(fw::TComponent* owner) : TfrmQXCustomSpell(owner) { }

void TfrmQXSpellWord::CreateControls()
{
    Inherited::CreateControls();
    SetName(u"frmQXSpellWord");
    SetClientSize(ClientWidth(), 403);

    btnUndoEdit = Place<fw::TButton>(ltButtons, fw::alTop, {5, 10, 10, 2});
    btnUndoEdit->SetSize(btnAdd->Size());
    btnUndoEdit->SetText(u"&Undo Edit");
    btnUndoEdit->OnClick = fw::TNotifyEvent(this, &TfrmQXSpellWord::btnUndoEditClick);
    // Cancel stays last in the tab order of the column.
    btnCancel->BringToFront();

    QXStyle1 = fw::MakeComponent<TQXStyle>(*this);
    SetUpStyleSheet(*QXStyle1);

    qxe = Place<TFolianEdit>(ltMain, fw::alTop, {10, 2, 5, 2});
    qxe->SetHeight(178);
    qxe->SetStyleLookup("memostyle");
    qxe->SetAcceptPasteFormats({});
    // The text is one item's: a line break in it would end up inside that item.
    qxe->SetEditorOptions(qxe->EditorOptions() + TQXEditorOptions{qxoDoNotWantReturns, qxoDoNotWantShiftReturns});
    qxe->Document()->IgnoreEscape = true;
    qxe->SetStyle(QXStyle1);
    qxe->OnChange = fw::TNotifyEvent(this, &TfrmQXSpellWord::qxeChange);
    qxe->OnPaste = TQXPasteEvent(this, &TfrmQXSpellWord::qxePaste);
    lblCmb->BringToFront();
    lstCorrections = Place<fw::TListBox>(ltMain, fw::alClient, {10, 2, 5, 10});
    lstCorrections->DisableFocusEffect = true;
    lstCorrections->OnDblClick = fw::TNotifyEvent(this, &TfrmQXSpellWord::lstCorrectionsDblClick);
    lstCorrections->OnEnter = fw::TNotifyEvent(this, &TfrmQXSpellWord::lstCorrectionsEnter);
    lstCorrections->OnChange = fw::TNotifyEvent(this, &TfrmQXSpellWord::lstCorrectionsChange);

    OnActivate = fw::TNotifyEvent(this, &TfrmQXSpellWord::FormActivate);
}

void TfrmQXSpellWord::Init(const TQXUnicodeString& aText, int aStart, int aLength, const TFontInfo& style)
{
    FText = aText;
    FStart = aStart;
    FLength = aLength;
    TFontInfos& styles = *QXStyle1->TextStyles();
    // Both entries are overwritten with the item's style before the colours are set, since copying
    // afterwards would undo the marking.
    styles.SetItem(NormalStyleNo, style);
    styles.SetItem(ErrorStyleNo, style);
    styles.Items(NormalStyleNo)->Color = 0xFF000000;
    TFontInfo* error = styles.Items(ErrorStyleNo);
    error->Color = 0xFFFF0000;
    error->Style.Include(fw::fsBold);
    // The stored text, the word's place and the styles must all be set by now, as this call draws
    // from them.
    FillQXEdit();
}

fw::TStrings* TfrmQXSpellWord::GetStringsForSuggestions()
{
    return lstCorrections->ItemsStrings();
}

TQXUnicodeString TfrmQXSpellWord::GetCorrectedText()
{
    if (FReplacingItemText)
        return OneLine(GetAllText(qxe));
    int index = lstCorrections->ItemIndex();
    return index >= 0 ? lstCorrections->ItemsStrings()->Get(index) : TQXUnicodeString();
}

void TfrmQXSpellWord::FillQXEdit()
{
    qxe->Clear();
    const auto start = static_cast<std::size_t>(std::max(1, FStart) - 1);
    const auto length = static_cast<std::size_t>(std::max(0, FLength));
    const bool textBefore = FStart >= 2;
    if (textBefore)
        qxe->AddNLW(FText.substr(0, start), NormalStyleNo, 0);
    // `start` is capped at the text's size because substr throws for a position beyond the end.
    qxe->AddNLW(FText.substr(std::min(start, FText.size()), length), ErrorStyleNo, textBefore ? -1 : 0);
    qxe->AddNLW(start + length < FText.size() ? FText.substr(start + length) : TQXUnicodeString(), NormalStyleNo, -1);
    qxe->Format();
    const int wordItemNo = textBefore ? 1 : 0;
    // Equal bounds make an empty selection, which puts the caret just behind the word's last
    // character.
    qxe->SetSelectionBounds(wordItemNo, FLength + 1, wordItemNo, FLength + 1);
    FReplacingItemText = false;
    UpdateControlsStates();
    // A visit to the suggestion list may have made Change the default button, so each fresh view
    // hands that role back to Ignore.
    btnChange->SetDefault(false);
    btnIgnore->SetDefault(true);
}

void TfrmQXSpellWord::qxeChange(fw::TObject*)
{
    // Only the first edit needs the switch; line breaks that arrive later are turned into spaces
    // by GetCorrectedText.
    if (FReplacingItemText)
        return;
    int selStart = 0;
    int selLength = 0;
    // The selection is taken before Clear and as linear positions, because the separate runs are
    // about to become one item and item numbers would no longer fit.
    QXGetSelection(*qxe, selStart, selLength, -1);
    TQXUnicodeString text = OneLine(GetAllText(qxe));
    qxe->Clear();
    qxe->AddNLW(text, NormalStyleNo, 0);
    qxe->Format();
    QXSetSelection(*qxe, selStart, selLength, -1);
    FReplacingItemText = true;
    UpdateControlsStates();
}

void TfrmQXSpellWord::qxePaste(fw::TObject*, bool& doDefault)
{
    // The editor's own paste is always replaced by a plain text insertion. Clipboard text with a
    // line break is refused as a whole rather than flattened.
    doDefault = false;
    TQXUnicodeString text;
    if (!QXGetTextFromClipboardW(text, qxcbfTextW))
        return;
    if (text.find_first_of(u"\r\n") != TQXUnicodeString::npos)
        return;
    qxe->InsertTextW(text, false);
}

void TfrmQXSpellWord::UpdateControlsStates()
{
    const bool wordMode = !FReplacingItemText;
    for (fw::TControl* control :
        std::initializer_list<fw::TControl*>{btnChangeAll, btnAdd, lblCmb, lstCorrections, btnIgnore})
        control->SetEnabled(wordMode);
    btnUndoEdit->SetEnabled(!wordMode);
    // This has to follow the loop, which enables Change All in word mode even when no suggestion
    // is chosen.
    UpdateChangeButtons();
    if (FReplacingItemText) {
        // Undo Edit takes over the default role only if Ignore held it, so a default given to
        // Change by the list stays there.
        btnUndoEdit->SetDefault(btnIgnore->Default());
        btnIgnore->SetDefault(false);
    } else {
        btnIgnore->SetDefault(btnUndoEdit->Default());
        btnUndoEdit->SetDefault(false);
    }
}

void TfrmQXSpellWord::UpdateChangeButtons()
{
    // In word mode Change takes the chosen suggestion; without one it would delete the word.
    const bool chosen = lstCorrections->ItemIndex() >= 0;
    btnChange->SetEnabled(FReplacingItemText || chosen);
    // In sentence mode Change All keeps the disabled state that UpdateControlsStates gave it, even
    // when the list reports a change.
    if (!FReplacingItemText)
        btnChangeAll->SetEnabled(chosen);
}

void TfrmQXSpellWord::btnUndoEditClick(fw::TObject*)
{
    FillQXEdit();
    // FillQXEdit has just disabled the clicked button, so the focus moves to the editor.
    qxe->SetFocus();
}

void TfrmQXSpellWord::FormActivate(fw::TObject*)
{
    qxe->SetFocus();
    btnUndoEdit->SetDefault(true);
}

void TfrmQXSpellWord::lstCorrectionsDblClick(fw::TObject*)
{
    if (lstCorrections->ItemIndex() >= 0)
        SetModalResult(btnChange->ModalResult);
}

void TfrmQXSpellWord::lstCorrectionsEnter(fw::TObject*)
{
    // While the user works in the list, Enter should take the chosen suggestion instead of
    // ignoring the word.
    btnIgnore->SetDefault(false);
    btnChange->SetDefault(true);
}

void TfrmQXSpellWord::lstCorrectionsChange(fw::TObject*)
{
    UpdateChangeButtons();
}

} // namespace folian
