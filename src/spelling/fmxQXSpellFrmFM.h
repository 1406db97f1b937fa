#pragma once

// The classic spelling dialog: the word in a box, the correction in an editable box, and the suggestions in
// a list. Choosing a suggestion fills the correction; typing a suggestion chooses it; a double click on one
// is Change. Change and Change All are unavailable while the correction is empty, so that a word is never
// deleted by a Change that had nothing to put in its place.

#include "spelling/fmxQXCustomSpellFrmFM.h"

namespace folian {

class TfrmQXSpell : public TfrmQXCustomSpell {
    FW_CLASS(TfrmQXSpell, TfrmQXCustomSpell)

public:
    explicit TfrmQXSpell(fw::TComponent* owner = nullptr);

    /// The items of `lstCorrections`.
    fw::TStrings* GetStringsForSuggestions() override;
    /// The text of `txtCorrection`.
    TQXUnicodeString GetCorrectedText() override;

    fw::TEdit* txtWrongWord = nullptr;
    fw::TEdit* txtCorrection = nullptr;
    fw::TListBox* lstCorrections = nullptr;

protected:
    void CreateControls() override;

private:
    void FormShow(fw::TObject* sender);
    void lstCorrectionsChange(fw::TObject* sender);
    void lstCorrectionsDblClick(fw::TObject* sender);
    void txtCorrectionChangeTracking(fw::TObject* sender);
    /// Change and Change All need a correction.
    void UpdateChangeButtons();

    bool FChangingText = false; ///< a typed suggestion is being chosen; the correction keeps its text
};

} // namespace folian
