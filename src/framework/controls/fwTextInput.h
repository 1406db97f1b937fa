#pragma once

// Text input from input methods: the service that holds the text around the caret for the input method and the
// marked (composed, not yet committed) text, and the interface that a control taking text offers. Committed
// text never passes through here: it arrives as key presses (`TForm::HandleTextCommit`).

#include "framework/controls/fwControlTypes.h"
#include "framework/core/fwObject.h"

#include <span>
#include <vector>

namespace fw {

class TControl;

/// How the input method shows a character of the marked text.
enum TMarkedTextAttribute : std::uint8_t {
    mtaInput, ///< typed, not converted yet
    mtaTargetConverted, ///< the clause being converted, converted
    mtaConverted, ///< converted
    mtaTargetNotConverted, ///< the clause being converted, not converted yet
    mtaInputError ///< cannot be converted
};

/// A caret position in the service's text: 0-based column and line.
struct TCaretPosition {
    int Line = 0;
    int Pos = 0;
    friend constexpr bool operator==(const TCaretPosition&, const TCaretPosition&) = default;
};

/// The text service of one control. Exists only where the host has input methods (`Create`).
class TTextService : public TObject {
    FW_CLASS(TTextService, TObject)

public:
    explicit TTextService(TControl& owner);
    /// A service for the control, or null when the installed host has no input methods.
    static Owned<TTextService> Create(TControl& owner);

    TControl& Owner() const { return FOwner; }

    /// The text the input method sees around the caret.
    const UnicodeString& Text() const { return FText; }
    void SetText(UnicodeView text);
    TCaretPosition CaretPosition() const { return FCaret; }
    void SetCaretPosition(TCaretPosition position);

    /// The marked text, one attribute for each UTF-16 unit, and the cursor in it (0-based).
    const UnicodeString& MarkedText() const { return FMarkedText; }
    const std::vector<TMarkedTextAttribute>& MarkedTextAttributes() const { return FAttributes; }
    int MarkedTextCursor() const { return FMarkedCursor; }
    bool HasMarkedText() const { return !FMarkedText.empty(); }
    /// True between the start and the end of a composition.
    bool Composing() const { return FComposing; }

    /// A selection change made by touch begins or ends; the input method is brought up to date at the end.
    void BeginSelectionChange();
    void EndSelectionChange();
    bool SelectionChanging() const { return FSelectionChanges > 0; }

    /// Called by the form as the input method composes.
    void SetComposing(bool composing);
    void SetMarkedText(UnicodeView text, std::span<const TMarkedTextAttribute> attributes, int cursor);

private:
    void Changed();

    TControl& FOwner;
    UnicodeString FText;
    TCaretPosition FCaret;
    UnicodeString FMarkedText;
    std::vector<TMarkedTextAttribute> FAttributes;
    int FMarkedCursor = 0;
    bool FComposing = false;
    int FSelectionChanges = 0;
};

/// What a control that takes text offers to input methods (`TControl::TextInput`).
class ITextInput {
public:
    virtual TTextService* GetTextService() = 0;
    /// Where the input method shows its candidates: below the caret, form coordinates.
    virtual TPointF GetTargetClausePointF() = 0;
    /// A composition starts (the control deletes its selection) or ends.
    virtual void StartIMEInput() = 0;
    virtual void EndIMEInput() = 0;
    virtual UnicodeString GetSelection() = 0;
    /// The selection, or the caret when nothing is selected, in the control's coordinates.
    virtual TRectF GetSelectionRect() = 0;
    /// The selection as offsets into the service's text: Left and Right; Top and Bottom 0.
    virtual TRectF GetSelectionBounds() = 0;
    virtual TSizeF GetSelectionPointSize() = 0;
    virtual bool HasText() = 0;
    /// The marked text changed: the control repaints.
    virtual void IMEStateUpdated() = 0;

protected:
    ~ITextInput() = default;
};

} // namespace fw
