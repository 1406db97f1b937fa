#pragma once

// The simple controls: layout, label, button, check box, edit and list box. Each is a plain model that paints a
// plain look of its own; a host with native widgets shows them natively instead (`NativeKind`), reads their
// state and writes what the user changes back through the same setters, which raise the same events.

#include "framework/controls/fwCaret.h"
#include "framework/controls/fwControl.h"
#include "framework/drawing/fwFont.h"
#include "framework/drawing/fwImageList.h"
#include "framework/drawing/fwTextLayout.h"

#include <vector>

namespace fw {

class TStrings;

/// A control that only holds and places others; it paints nothing and takes no mouse input of its own.
class TLayout : public TControl {
    FW_CLASS(TLayout, TControl)

public:
    explicit TLayout(TComponent* owner = nullptr);
};

/// A control that shows a text in a font. In a label's, a button's or a check box's caption "&" marks the
/// next character as the accelerator (shown underlined; Alt with it acts on the control) and "&&" stands
/// for "&".
class TTextControl : public TControl {
    FW_CLASS(TTextControl, TControl)

public:
    explicit TTextControl(TComponent* owner = nullptr);
    static void Publish(Properties<TTextControl>& table);

    const UnicodeString& Text() const { return FText; }
    UnicodeString TextValue() const { return FText; }
    virtual void SetText(UnicodeView text);
    const TFont& Font() const { return FFont; }
    void SetFont(const TFont& font);
    TAlphaColor FontColor() const { return FFontColor; }
    void SetFontColor(TAlphaColor color);
    /// The caption's accelerator, lower case; 0 for none, and always 0 where the text is content (an edit).
    WideChar Accelerator() const;
    /// The text as shown: the caption without its "&" marks, or the text itself where it is content.
    UnicodeString DisplayText() const;
    /// Where the accelerator stands in `DisplayText`, 0-based; -1 for none.
    int AcceleratorIndex() const;

protected:
    /// Whether "&" marks accelerators in the text (captions); edits answer false.
    virtual bool HasCaption() const { return true; }
    /// Draws the text on one line in the rectangle, vertically centred and placed across by `align`.
    void DrawText(TCanvas& canvas, const TRectF& rect, TTextAlign align) const;
    /// The text changed (by code or by the user); raises nothing itself.
    virtual void TextChanged() { }

private:
    UnicodeString FText;
    TFont FFont;
    TAlphaColor FFontColor = 0xFF000000;
};

class TLabel : public TTextControl {
    FW_CLASS(TLabel, TTextControl)

public:
    explicit TLabel(TComponent* owner = nullptr);
    static void Publish(Properties<TLabel>& table);
    TNativeKind NativeKind() const override { return nkLabel; }
    /// Where the text stands across the label: at its start (the default), in its middle or at its end.
    TTextAlign TextAlign() const { return FTextAlign; }
    void SetTextAlign(TTextAlign align);

protected:
    void Paint(TCanvas& canvas, const TRectF& area) override;

private:
    TTextAlign FTextAlign = taLeading;
};

/// Clicked by the mouse, by Space or Enter while it has the focus, or by its accelerator. A click of a button
/// with a modal result gives its form that result.
class TButton : public TTextControl {
    FW_CLASS(TButton, TTextControl)

public:
    explicit TButton(TComponent* owner = nullptr);
    static void Publish(Properties<TButton>& table);
    TNativeKind NativeKind() const override { return nkButton; }
    void KeyDown(std::uint16_t& key, WideChar& keyChar, TShiftState shift) override;
    void Click() override;
    /// Given to the form when the button is clicked; mrNone gives nothing.
    TModalResult ModalResult = mrNone;
    /// Enter that the focused control leaves clicks the form's first visible, enabled default button.
    bool Default() const { return FDefault; }
    void SetDefault(bool value);
    /// Escape that the focused control leaves clicks the form's first visible, enabled cancel button.
    bool Cancel = false;

protected:
    void Paint(TCanvas& canvas, const TRectF& area) override;

private:
    bool FDefault = false;
};

/// Toggled by a click or by Space.
class TCheckBox : public TTextControl {
    FW_CLASS(TCheckBox, TTextControl)

public:
    explicit TCheckBox(TComponent* owner = nullptr);
    static void Publish(Properties<TCheckBox>& table);
    TNativeKind NativeKind() const override { return nkCheckBox; }
    bool IsChecked() const { return FChecked; }
    /// Raises OnChange when the state changes.
    void SetIsChecked(bool checked);
    TNotifyEvent OnChange;

    void Click() override;
    void KeyDown(std::uint16_t& key, WideChar& keyChar, TShiftState shift) override;

protected:
    void Paint(TCanvas& canvas, const TRectF& area) override;

private:
    bool FChecked = false;
};

/// One line of editable text with a caret.
class TEdit : public TTextControl {
    FW_CLASS(TEdit, TTextControl)

public:
    explicit TEdit(TComponent* owner = nullptr);
    static void Publish(Properties<TEdit>& table);
    TNativeKind NativeKind() const override { return nkEdit; }
    /// Setting the text puts the caret at its end and raises OnChange when it differs.
    void SetText(UnicodeView text) override;
    bool ReadOnly = false;
    /// The most UTF-16 units the user may type; 0 for no limit.
    int MaxLength = 0;
    /// The caret's offset in the text, 0 to its length.
    int CaretPosition() const { return FCaretPosition; }
    void SetCaretPosition(int position);
    /// Raised at every change of the text, by the user or by code, before OnChange.
    TNotifyEvent OnChangeTracking;
    TNotifyEvent OnChange;

    TCaret* GetCaret() override { return FCaret.get(); }
    void KeyDown(std::uint16_t& key, WideChar& keyChar, TShiftState shift) override;
    void MouseDown(TMouseButton button, TShiftState shift, float x, float y) override;

protected:
    void Init() override;
    void Paint(TCanvas& canvas, const TRectF& area) override;
    void Resize() override;
    bool HasCaption() const override { return false; }

private:
    void PlaceCaret();
    void Replace(int from, int count, UnicodeView text);

    int FCaretPosition = 0;
    Owned<TCaret> FCaret;
};

/// A line of a list box.
struct TListBoxItem {
    UnicodeString Text;
    /// Index in the list box's image list; -1 for none.
    int ImageIndex = -1;
    bool Visible = true;
    bool Enabled = true;
    /// Shows a check mark at the end of the line.
    bool Checked = false;
    /// False for a line that cannot be chosen (a separator).
    bool Selectable = true;
    /// The style description the line is drawn with (its "foreground" colour and "selection" brush); empty,
    /// or a name that is not registered, for the list's plain look.
    std::string StyleLookup;
};

/// The styles that a list box gives the lines it makes from plain texts.
struct TListBoxDefaultItemStyles {
    std::string ItemStyle;
};

/// A list of lines, one of which may be chosen. Hidden lines take no room; disabled or unselectable ones
/// cannot be chosen.
class TListBox : public TControl {
    FW_CLASS(TListBox, TControl)

public:
    explicit TListBox(TComponent* owner = nullptr);
    ~TListBox() override;
    TNativeKind NativeKind() const override { return nkListBox; }
    /// The lines with their state.
    const std::vector<TListBoxItem>& Lines() const { return FItems; }
    void SetLines(std::vector<TListBoxItem> lines);
    /// The texts of the lines.
    std::vector<UnicodeString> Items() const;
    /// Lines of text in the default item style.
    void SetItems(const std::vector<UnicodeString>& texts);
    /// The texts of the lines as a string list that stays the list box's: what it changes changes the lines
    /// (new ones in the default item style), and it finds texts without regard to case.
    TStrings* ItemsStrings();
    TListBoxDefaultItemStyles DefaultItemStyles;
    /// The list shows no sign of having the focus (its frame keeps its colour).
    bool DisableFocusEffect = false;
    /// The images of the lines; the list must outlive the list box or be unset first.
    TImageList* Images = nullptr;
    /// The line at a point (local coordinates), or -1.
    int ItemAt(float y) const;
    /// The rectangle of a visible line, local coordinates; empty for a hidden or missing one.
    TRectF ItemRect(int index) const;
    /// The chosen line, or -1; out-of-range values become -1.
    int ItemIndex() const { return FItemIndex; }
    /// Raises OnChange when the choice changes.
    void SetItemIndex(int index);
    float ItemHeight = 20;
    TFont Font;
    TNotifyEvent OnChange;

    void MouseDown(TMouseButton button, TShiftState shift, float x, float y) override;
    void KeyDown(std::uint16_t& key, WideChar& keyChar, TShiftState shift) override;

protected:
    void Paint(TCanvas& canvas, const TRectF& area) override;

private:
    bool CanChoose(int index) const;
    class TLineStrings;
    friend class TLineStrings;

    std::vector<TListBoxItem> FItems;
    Owned<TLineStrings> FStrings; ///< made by the first `ItemsStrings`
    int FItemIndex = -1;
};

} // namespace fw
