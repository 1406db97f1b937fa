#pragma once

// The base of the two spelling dialogs: the button column and the two captions, with every button mapped to
// the modal result that the spell checker reads. A dialog is made once for a run of the spelling check,
// prepared for each word that the checker asks about, and shown modally.
//
// The buttons and their results (the framework's values): Ignore 7, Ignore All 13, Change 6, Change All 14,
// Add 1, Cancel 2 (also Escape and closing the window).

#include "foundation/fmxQXTypes.h"
#include "framework/controls/fwForm.h"
#include "framework/controls/fwStdCtrls.h"

#include <cstdint>

namespace fw {
class TStrings;
} // namespace fw

namespace folian {

/// Which dialog `CreateSpellForm` makes: the classic one or the one that shows the word in its sentence. Its
/// ordinals are those of the spell checker's `TQXSpellCheckFormStyle`.
FW_ENUM(TQXSpellFormStyle, std::uint8_t, qxspellfrmClassic, qxspellfrmMSWord)

/// Modal results of the dialog's buttons, as the spell checker maps them to its actions.
inline constexpr fw::TModalResult qxmrIgnore = fw::mrNo, qxmrIgnoreAll = 13, qxmrChange = fw::mrYes, qxmrChangeAll = 14,
                                  qxmrAdd = fw::mrOk, qxmrCancel = fw::mrCancel;

class TfrmQXCustomSpell : public fw::TForm {
    FW_CLASS(TfrmQXCustomSpell, fw::TForm)

public:
    explicit TfrmQXCustomSpell(fw::TComponent* owner = nullptr) : TForm(owner) { }

    /// The corrected text replaces the whole text of the word's item, not only the word.
    virtual bool IsReplacingItemText() { return false; }
    /// Where the spell checker puts the suggestions for the word; null when the form shows none.
    virtual fw::TStrings* GetStringsForSuggestions() { return nullptr; }
    /// The text that replaces the word, or the item text when `IsReplacingItemText`.
    virtual TQXUnicodeString GetCorrectedText() { return {}; }

    fw::TLayout* ltButtons = nullptr;
    fw::TButton* btnIgnore = nullptr;
    fw::TButton* btnIgnoreAll = nullptr;
    fw::TButton* btnChange = nullptr;
    fw::TButton* btnChangeAll = nullptr;
    fw::TButton* btnAdd = nullptr;
    fw::TButton* btnCancel = nullptr;
    fw::TLayout* ltMain = nullptr;
    fw::TLabel* lblTxt = nullptr;
    fw::TLabel* lblCmb = nullptr;

protected:
    /// Makes the button column and the two labels at the base form's size; a dialog adds its own controls
    /// after calling this, and sets its own client size.
    void CreateControls() override;
    /// Makes a control in `parent`, aligned and with margins (left, top, right, bottom).
    template <class T> static T* Place(fw::TControl* parent, fw::TAlignLayout align, fw::TBounds margins)
    {
        T* control = parent->AddChild(fw::Make<T>());
        control->Margins = margins;
        control->SetAlign(align);
        return control;
    }
    /// Makes a button of the column, 153 by 22, with margins left 5 and right 10.
    fw::TButton* AddColumnButton(fw::UnicodeView caption, fw::TAlignLayout align, float marginTop, float marginBottom);
    void FormCreate(fw::TObject* sender);
    /// Gives the six buttons their modal results.
    void SetModalResults();
};

} // namespace folian
