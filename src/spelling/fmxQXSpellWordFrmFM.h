#pragma once

// The sentence spelling dialog: the whole text of the word's item in a small editor with the word in bold
// red, and the suggestions in a list. It starts each word in word mode, where Change takes the chosen
// suggestion; the first edit of the text switches to sentence mode, where Change takes the whole edited
// text and the word's own actions are unavailable, until Undo Edit brings the unedited text back. In word
// mode Change and Change All are unavailable while no suggestion is chosen, so that a word is never deleted
// by a Change that had nothing to put in its place.

#include "spelling/fmxQXCustomSpellFrmFM.h"

#include <cstdint>

namespace folian {

class TFolianEdit;
class TFontInfo;
class TQXStyle;

class TfrmQXSpellWord : public TfrmQXCustomSpell {
    FW_CLASS(TfrmQXSpellWord, TfrmQXCustomSpell)

public:
    explicit TfrmQXSpellWord(fw::TComponent* owner = nullptr);

    /// Shows `aText` with the word of `aLength` characters from `aStart` (1-based) marked; the text styles
    /// of the editor become copies of `style`, black for the text and bold red for the word.
    void Init(const TQXUnicodeString& aText, int aStart, int aLength, const TFontInfo& style);

    /// The user edited the text.
    bool IsReplacingItemText() override { return FReplacingItemText; }
    /// The items of `lstCorrections`.
    fw::TStrings* GetStringsForSuggestions() override;
    /// In sentence mode the whole edited text; else the chosen suggestion, or empty when none is chosen.
    TQXUnicodeString GetCorrectedText() override;

    fw::TButton* btnUndoEdit = nullptr;
    TFolianEdit* qxe = nullptr;
    fw::TListBox* lstCorrections = nullptr;
    TQXStyle* QXStyle1 = nullptr;

protected:
    void CreateControls() override;
    using TfrmQXCustomSpell::Init;

private:
    /// Fills the editor with the unedited text and the marked word, and returns to word mode.
    void FillQXEdit();
    void UpdateControlsStates();
    void qxeChange(fw::TObject* sender);
    void qxePaste(fw::TObject* sender, bool& doDefault);
    void btnUndoEditClick(fw::TObject* sender);
    void FormActivate(fw::TObject* sender);
    void lstCorrectionsDblClick(fw::TObject* sender);
    void lstCorrectionsEnter(fw::TObject* sender);
    void lstCorrectionsChange(fw::TObject* sender);
    /// Change needs a correction: the edited text, or a chosen suggestion.
    void UpdateChangeButtons();

    bool FReplacingItemText = false;
    TQXUnicodeString FText; ///< the item text
    std::int32_t FStart = 0; ///< 1-based start of the word in FText
    std::int32_t FLength = 0;
};

} // namespace folian
