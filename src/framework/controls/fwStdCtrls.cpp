/*
 * Holds the state of the simple controls, paints their plain look and turns keys and clicks into
 * state changes. Input handlers let the inherited handler run first, then go through the same
 * setters that code uses, so both raise the same events. A setter typically leaves early when
 * nothing changes, stores the value, tells the native side, repaints and raises its event last. An
 * event handler may destroy the control, so code that goes on after one checks a Weak reference
 * first. Keys that a control uses are set to zero for the caller. The list box's string list keeps
 * no lines itself and edits through SetLines.
 */
#include "framework/controls/fwStdCtrls.h"

#include "framework/controls/fwForm.h"
#include "framework/controls/fwPlainLook.h"
#include "framework/controls/fwStyle.h"
#include "framework/core/fwStringList.h"
#include "framework/drawing/fwCanvas.h"
#include "framework/drawing/fwImageList.h"
#include "framework/drawing/fwTextLayout.h"

#include <algorithm>

namespace fw {

namespace {

using look::ChosenColor;
using look::DisabledColor;
using look::FaceColor;
using look::FrameColor;
using look::IsPress;
using look::TextIndent;

/// Where the accelerator's "&" stands in a caption, or npos: the first "&" that is not doubled and has a
/// character after it.
std::size_t AcceleratorMark(UnicodeView text)
{
    // The bound leaves out a final "&", which has nothing to mark, and the extra step skips the
    // second half of a pair. "A&&B&C" passes the pair at 1 and returns 4.
    for (std::size_t i = 0; i + 1 < text.size(); ++i) {
        if (text[i] != u'&')
            continue;
        if (text[i + 1] != u'&')
            return i;
        ++i;
    }
    return UnicodeView::npos;
}

} // namespace

// TLayout

TLayout::TLayout(TComponent* owner) : TControl(owner)
{
    SetHitTest(false);
    TabStop = false;
}

// TTextControl

TTextControl::TTextControl(TComponent* owner) : TControl(owner)
{
    FFont.SetSize(12);
}

void TTextControl::Publish(Properties<TTextControl>& table)
{
    // SetText is virtual, so setting this property on an edit runs the edit's own version, which
    // also moves the caret and raises its events.
    table.Add("Text", &TTextControl::TextValue, &TTextControl::SetText);
}

void TCheckBox::Publish(Properties<TCheckBox>& table)
{
    table.Add("IsChecked", &TCheckBox::IsChecked, &TCheckBox::SetIsChecked).Default(false);
}

void TLabel::Publish(Properties<TLabel>& table)
{
    table.Add("TextAlign", &TLabel::TextAlign, &TLabel::SetTextAlign).Default(taLeading);
}

void TEdit::Publish(Properties<TEdit>& table)
{
    table.Add("MaxLength", &TEdit::MaxLength).Default(0);
    table.Add("ReadOnly", &TEdit::ReadOnly).Default(false);
}

void TTextControl::SetText(UnicodeView text)
{
    if (text == FText)
        return;
    // The text is stored before TextChanged runs, so an override already sees the new value.
    FText = text;
    TextChanged();
    NotifyNative(ncState);
    Repaint();
}

void TTextControl::SetFont(const TFont& font)
{
    FFont = font;
    NotifyNative(ncState);
    Repaint();
}

void TTextControl::SetFontColor(TAlphaColor color)
{
    FFontColor = color;
    Repaint();
}

WideChar TTextControl::Accelerator() const
{
    if (!HasCaption())
        return 0;
    std::size_t mark = AcceleratorMark(FText);
    if (mark == UnicodeView::npos)
        return 0;
    WideChar c = FText[mark + 1];
    // Folds A to Z only and returns other characters unchanged; "Save &As" gives "a".
    return c >= u'A' && c <= u'Z' ? static_cast<WideChar>(c - u'A' + u'a') : c;
}

UnicodeString TTextControl::DisplayText() const
{
    if (!HasCaption() || FText.find(u'&') == UnicodeString::npos)
        return FText;
    UnicodeString shown;
    shown.reserve(FText.size());
    // Drops every single "&" that has a character after it, although only the first one counts as
    // the accelerator: "&A&B" shows "AB". An "&" at the very end shows as itself.
    for (std::size_t i = 0; i < FText.size(); ++i) {
        // "&&" shows one "&"; a single one marks the next character and does not show.
        if (FText[i] == u'&' && i + 1 < FText.size())
            ++i;
        shown += FText[i];
    }
    return shown;
}

int TTextControl::AcceleratorIndex() const
{
    if (!HasCaption())
        return -1;
    std::size_t mark = AcceleratorMark(FText);
    if (mark == UnicodeView::npos)
        return -1;
    // Every "&&" before the mark shows as one character.
    int doubled = 0;
    // Before the mark each "&" belongs to a pair, because AcceleratorMark returns the first single
    // one. "A&&B&C" has its mark at 4 and one pair before it, giving 3, which is the "C" in the
    // shown "A&BC".
    for (std::size_t i = 0; i < mark; ++i)
        if (FText[i] == u'&') {
            ++doubled;
            ++i;
        }
    return static_cast<int>(mark) - doubled;
}

void TTextControl::DrawText(TCanvas& canvas, const TRectF& rect, TTextAlign align) const
{
    if (FText.empty())
        return;
    TTextLayout layout(FFont, DisplayText());
    const TAlphaColor color = AbsoluteEnabled() ? FFontColor : DisabledColor;
    layout.SetColor(color);
    // What the text leaves free of the width: 100 wide with a text of 60 leaves 40, so centred
    // text starts at 20 and trailing text at 40. It is negative for a text that is too wide; a
    // centred one then loses both ends to the clip and a trailing one its start.
    const float room = rect.Width() - layout.Width();
    const float x = rect.Left + (align == taCenter ? room / 2 : align == taTrailing ? room : 0);
    layout.SetTopLeft({x, rect.Top + (rect.Height() - layout.Height()) / 2});
    // The clip must not outlast this text, so the state is saved here and restored at the end.
    auto state = canvas.SaveState();
    canvas.IntersectClipRect(rect);
    layout.Draw(canvas);
    // The layout was built from DisplayText, so the index has to count in that text and not in the
    // raw caption. The underline takes its width from the laid-out character and the colour of the
    // text.
    if (int index = AcceleratorIndex(); index >= 0) {
        std::vector<TRectF> region = layout.RegionForRange(index, 1);
        if (!region.empty()) {
            const TRectF& glyph = region.front();
            float y = glyph.Bottom - 1.5f;
            canvas.Stroke() = TStrokeBrush(bkSolid, color, 1);
            canvas.DrawLine({glyph.Left, y}, {glyph.Right, y});
        }
    }
    canvas.RestoreState(state);
}

// TLabel

TLabel::TLabel(TComponent* owner) : TTextControl(owner)
{
    CanFocus = false;
    TabStop = false;
    SetHitTest(false);
}

void TLabel::SetTextAlign(TTextAlign align)
{
    if (align == FTextAlign)
        return;
    FTextAlign = align;
    NotifyNative(ncState);
    Repaint();
}

void TLabel::Paint(TCanvas& canvas, const TRectF&)
{
    DrawText(canvas, LocalRect(), FTextAlign);
}

// TButton

TButton::TButton(TComponent* owner) : TTextControl(owner)
{
    CanFocus = true;
}

void TButton::Publish(Properties<TButton>& table)
{
    table.Add("ModalResult", &TButton::ModalResult).Default(mrNone);
    table.Add("Default", &TButton::Default, &TButton::SetDefault).Default(false);
    table.Add("Cancel", &TButton::Cancel).Default(false);
}

void TButton::SetDefault(bool value)
{
    if (value == FDefault)
        return;
    FDefault = value;
    NotifyNative(ncState);
    Repaint();
}

void TButton::Click()
{
    // The form has its result before the click's handler runs, which may still change it.
    if (ModalResult != mrNone)
        if (TForm* form = Form())
            form->SetModalResult(ModalResult);
    Inherited::Click();
}

void TButton::KeyDown(std::uint16_t& key, WideChar& keyChar, TShiftState shift)
{
    // The inherited handler gets the key by reference and may clear it, in which case no click
    // follows. The key is cleared before Click so that it counts as used whatever the click's
    // handler does.
    Inherited::KeyDown(key, keyChar, shift);
    if (IsPress(key, keyChar)) {
        key = 0;
        keyChar = 0;
        Click();
    }
}

void TButton::Paint(TCanvas& canvas, const TRectF&)
{
    canvas.Fill() = TBrush(bkSolid, IsMouseOver() ? 0xFFF4F4F4 : FaceColor);
    canvas.FillRect(LocalRect(), 3, 3, AllCorners);
    // A disabled default button keeps its thicker frame but loses the marking colour, unless it
    // has the focus. The inset below is half the pen, 1 for a width of 2 and 0.5 for 1, which
    // keeps the frame inside the button.
    bool marked = IsFocused() || (FDefault && AbsoluteEnabled());
    canvas.Stroke() = TStrokeBrush(bkSolid, marked ? ChosenColor : FrameColor, FDefault ? 2.0f : 1.0f);
    canvas.DrawRect(LocalRect().Inflate(FDefault ? -1 : -0.5f, FDefault ? -1 : -0.5f), 3, 3, AllCorners);
    DrawText(canvas, LocalRect(), taCenter);
}

// TCheckBox

TCheckBox::TCheckBox(TComponent* owner) : TTextControl(owner)
{
    CanFocus = true;
}

void TCheckBox::SetIsChecked(bool checked)
{
    // Also stops a host that writes the same state back from raising OnChange again.
    if (checked == FChecked)
        return;
    FChecked = checked;
    NotifyNative(ncState);
    Repaint();
    if (OnChange)
        OnChange(this);
}

void TCheckBox::Click()
{
    // The toggle comes first so that click handlers see the new state. OnChange runs inside it and
    // may destroy the check box, hence the check before the inherited click.
    Weak<TCheckBox> self(this);
    SetIsChecked(!FChecked);
    if (self)
        Inherited::Click();
}

void TCheckBox::KeyDown(std::uint16_t& key, WideChar& keyChar, TShiftState shift)
{
    Inherited::KeyDown(key, keyChar, shift);
    // Space may come as a key code or as a bare character with key 0; both toggle. Enter is left
    // alone, so the form can still give it to its default button.
    if (key == vk::Space || (key == 0 && keyChar == u' ')) {
        key = 0;
        keyChar = 0;
        Click();
    }
}

void TCheckBox::Paint(TCanvas& canvas, const TRectF&)
{
    // The box is at most 14 high and centred: in a height of 20 it runs from 3 to 17.
    float side = std::min(Height(), 14.0f);
    TRectF box{0, (Height() - side) / 2, side, (Height() + side) / 2};
    canvas.Fill() = TBrush(bkSolid, 0xFFFFFFFF);
    canvas.FillRect(box);
    canvas.Stroke() = TStrokeBrush(bkSolid, IsFocused() ? ChosenColor : FrameColor);
    canvas.DrawRect(box.Inflate(-0.5f, -0.5f));
    if (FChecked) {
        canvas.Fill() = TBrush(bkSolid, ChosenColor);
        canvas.FillRect(box.Inflate(-3, -3));
    }
    DrawText(canvas, {side + TextIndent, 0, Width(), Height()}, taLeading);
}

// TEdit

TEdit::TEdit(TComponent* owner) : TTextControl(owner)
{
    CanFocus = true;
}

void TEdit::Init()
{
    // There is no caret before this point. PlaceCaret returns at once until then, so the text and
    // the caret position can be set earlier and take effect here.
    Inherited::Init();
    FCaret = Make<TCaret>(*this);
    PlaceCaret();
}

void TEdit::SetText(UnicodeView text)
{
    // The inherited setter makes the same test but cannot stop the steps below; without this one
    // an equal text would still move the caret and raise both events.
    if (text == Text())
        return;
    Weak<TEdit> self(this);
    Inherited::SetText(text);
    // Set before the events, because the old offset may lie beyond the end of a shorter text and
    // handlers may read it.
    FCaretPosition = static_cast<int>(Text().size());
    PlaceCaret();
    if (OnChangeTracking)
        OnChangeTracking(this);
    if (self && OnChange)
        OnChange(this);
}

void TEdit::SetCaretPosition(int position)
{
    FCaretPosition = std::clamp(position, 0, static_cast<int>(Text().size()));
    PlaceCaret();
}

void TEdit::Replace(int from, int count, UnicodeView text)
{
    // Needs an offset within the text. SetText leaves the caret at the end, so it is moved
    // afterwards to just behind the inserted part: replacing 2 units at 1 of "abcd" with "X" gives
    // "aXd" and caret 2. Event handlers therefore still see the caret at the end. If one of them
    // shortens the text, SetCaretPosition clamps the offset.
    UnicodeString value = Text();
    value.replace(static_cast<std::size_t>(from), static_cast<std::size_t>(count), text);
    int caret = from + static_cast<int>(text.size());
    Weak<TEdit> self(this);
    SetText(value);
    if (self)
        SetCaretPosition(caret);
}

void TEdit::KeyDown(std::uint16_t& key, WideChar& keyChar, TShiftState shift)
{
    Weak<TEdit> self(this);
    Inherited::KeyDown(key, keyChar, shift);
    if (!self)
        return;
    auto length = static_cast<int>(Text().size());
    // Steps over a surrogate pair as one character.
    auto isLow = [&](int i) { return i > 0 && i < length && Text()[i] >= 0xDC00 && Text()[i] < 0xE000; };
    // Landing on the low half of a pair moves one unit further the same way. With a pair at 1 and
    // 2, a step left from 3 goes to 1 and a step right from 1 goes to 3, so the caret and
    // deletions never split it.
    auto step = [&](int from, int by) {
        int to = std::clamp(from + by, 0, length);
        if (isLow(to))
            to += by;
        return std::clamp(to, 0, length);
    };
    switch (key) {
    case vk::Left:
        SetCaretPosition(step(FCaretPosition, -1));
        key = 0;
        return;
    case vk::Right:
        SetCaretPosition(step(FCaretPosition, 1));
        key = 0;
        return;
    case vk::Home:
        SetCaretPosition(0);
        key = 0;
        return;
    case vk::End:
        SetCaretPosition(length);
        key = 0;
        return;
    // Back and Delete are used up even when the edit is read-only or there is nothing to remove,
    // so they don't travel on to others.
    case vk::Back:
        if (!ReadOnly && FCaretPosition > 0) {
            int from = step(FCaretPosition, -1);
            Replace(from, FCaretPosition - from, {});
        }
        key = 0;
        return;
    case vk::Delete:
        if (!ReadOnly && FCaretPosition < length)
            Replace(FCaretPosition, step(FCaretPosition, 1) - FCaretPosition, {});
        key = 0;
        return;
    default:
        break;
    }
    // Characters below 32 are control codes and are not inserted. The limit is tested before the
    // insertion: with MaxLength 3 a text of 2 units takes one more and a text of 3 takes none. It
    // binds typing only, as SetText doesn't look at it.
    if (keyChar >= 32 && !ReadOnly && (MaxLength <= 0 || length < MaxLength)) {
        // The view passed to Replace needs a character that outlives the clearing of keyChar.
        WideChar typed = keyChar;
        keyChar = 0;
        key = 0;
        Replace(FCaretPosition, 0, UnicodeView(&typed, 1));
    }
}

void TEdit::MouseDown(TMouseButton button, TShiftState shift, float x, float y)
{
    Weak<TEdit> self(this);
    Inherited::MouseDown(button, shift, x, y);
    if (!self || button != mbLeft)
        return;
    // Measures at the layout's own middle height, so a click above or below the line of text still
    // finds a character. Taking off the indent undoes the shift that Paint gives the text.
    TTextLayout layout(Font(), Text());
    int position = layout.PositionAtPoint({x - TextIndent, (layout.Height()) / 2});
    SetCaretPosition(position < 0 ? static_cast<int>(Text().size()) : position);
}

void TEdit::Resize()
{
    Inherited::Resize();
    PlaceCaret();
}

void TEdit::PlaceCaret()
{
    if (!FCaret)
        return;
    // Uses the indent and vertical centring that Paint gives the text, so the caret lines up with
    // the characters: a height of 24 and a line of 16 put it at 4. It depends on text, offset and
    // height, so a change to one of them has to end here. ReadOnly is a plain field, and the caret
    // learns of it here.
    TTextLayout layout(Font(), Text());
    float height = layout.Height();
    FCaret->SetSize({TCaret::PlatformWidth(), height});
    FCaret->SetPos({TextIndent + layout.CaretX(FCaretPosition), (Height() - height) / 2});
    FCaret->SetReadOnly(ReadOnly);
}

void TEdit::Paint(TCanvas& canvas, const TRectF&)
{
    canvas.Fill() = TBrush(bkSolid, 0xFFFFFFFF);
    canvas.FillRect(LocalRect());
    canvas.Stroke() = TStrokeBrush(bkSolid, IsFocused() ? ChosenColor : FrameColor);
    canvas.DrawRect(LocalRect().Inflate(-0.5f, -0.5f));
    DrawText(canvas, {TextIndent, 0, Width() - TextIndent, Height()}, taLeading);
}

// TListBox

/// The list box's lines seen as strings. Objects beside the strings are not kept: a line has none.
class TListBox::TLineStrings final : public TStrings {
    FW_CLASS(TLineStrings, TStrings)

public:
    explicit TLineStrings(TListBox& list) : FList(list) { }

    int Count() const override { return static_cast<int>(FList.FItems.size()); }
    // The reference points into the list box's lines and is good only until they next change.
    const UnicodeString& Get(int index) const override { return FList.FItems[Check(index)].Text; }
    void Put(int index, UnicodeView s) override
    {
        // Edits a copy and hands it over whole, so SetLines does the notifying, the repaint and
        // the check of the choice. The line keeps its image, check mark and other state.
        std::vector<TListBoxItem> lines = FList.FItems;
        lines[Check(index)].Text = s;
        Apply(std::move(lines));
    }
    TObject* GetObject(int index) const override
    {
        Check(index);
        return nullptr;
    }
    void PutObject(int index, TObject*) override { Check(index); }
    void InsertObject(int index, UnicodeView s, TObject*) override
    {
        // An index equal to the count is valid here and appends, which is why Check, which refuses
        // it, is not used.
        if (index < 0 || index > Count())
            RaiseIndexError(index);
        std::vector<TListBoxItem> lines = FList.FItems;
        lines.insert(
            lines.begin() + index, {.Text = UnicodeString(s), .StyleLookup = FList.DefaultItemStyles.ItemStyle});
        Apply(std::move(lines));
    }
    void Delete(int index) override
    {
        std::vector<TListBoxItem> lines = FList.FItems;
        lines.erase(lines.begin() + static_cast<std::ptrdiff_t>(Check(index)));
        Apply(std::move(lines));
    }
    void Clear() override
    {
        if (Count() > 0)
            Apply({});
    }

protected:
    void SetUpdateState(bool updating) override
    {
        if (updating)
            FList.BeginUpdate();
        else
            FList.EndUpdate();
    }

private:
    std::size_t Check(int index) const
    {
        if (index < 0 || index >= Count())
            RaiseIndexError(index);
        return static_cast<std::size_t>(index);
    }
    void Apply(std::vector<TListBoxItem> lines)
    {
        // Observers of the string list hear of the end of the change only once the lines are in
        // place. The list box's own OnChange, if the choice is lost, comes before that.
        Changing();
        FList.SetLines(std::move(lines));
        Changed();
    }

    TListBox& FList;
};

TListBox::TListBox(TComponent* owner) : TControl(owner)
{
    CanFocus = true;
    Font.SetSize(12);
}

// Stands here because the header only declares TLineStrings, and its full type is known from this
// point on.
TListBox::~TListBox() = default;

TStrings* TListBox::ItemsStrings()
{
    if (!FStrings)
        FStrings = Make<TLineStrings>(*this);
    return FStrings.get();
}

void TListBox::SetLines(std::vector<TListBoxItem> lines)
{
    // The choice is an index and does not follow its line. It stays, without an event, if the new
    // line at that index can be chosen; otherwise it is cleared and OnChange is raised. With index
    // 2 chosen, a new list of two lines gives -1. This comes last because the handler may change
    // the list again.
    FItems = std::move(lines);
    NotifyNative(ncState);
    Repaint();
    if (!CanChoose(FItemIndex))
        SetItemIndex(-1);
}

std::vector<UnicodeString> TListBox::Items() const
{
    std::vector<UnicodeString> texts;
    texts.reserve(FItems.size());
    for (const auto& line : FItems)
        texts.push_back(line.Text);
    return texts;
}

void TListBox::SetItems(const std::vector<UnicodeString>& texts)
{
    std::vector<TListBoxItem> lines;
    lines.reserve(texts.size());
    // Makes fresh lines, so earlier images, check marks and disabled states are gone. The default
    // style is copied in now; changing it later affects only lines made afterwards.
    for (const auto& text : texts)
        lines.push_back({.Text = text, .StyleLookup = DefaultItemStyles.ItemStyle});
    SetLines(std::move(lines));
}

bool TListBox::CanChoose(int index) const
{
    if (index < 0 || index >= static_cast<int>(FItems.size()))
        return false;
    const TListBoxItem& item = FItems[static_cast<std::size_t>(index)];
    return item.Visible && item.Enabled && item.Selectable;
}

void TListBox::SetItemIndex(int index)
{
    // An index that cannot be chosen clears the choice and does not keep the old one, so callers
    // that want to keep it must test first.
    if (!CanChoose(index))
        index = -1;
    if (index == FItemIndex)
        return;
    FItemIndex = index;
    NotifyNative(ncState);
    Repaint();
    if (OnChange)
        OnChange(this);
}

TRectF TListBox::ItemRect(int index) const
{
    if (index < 0 || index >= static_cast<int>(FItems.size()) || !FItems[static_cast<std::size_t>(index)].Visible)
        return {};
    float top = 0;
    for (int i = 0; i < index; ++i)
        if (FItems[static_cast<std::size_t>(i)].Visible)
            top += ItemHeight;
    return {0, top, Width(), top + ItemHeight};
}

int TListBox::ItemAt(float y) const
{
    if (y < 0 || ItemHeight <= 0)
        return -1;
    float top = 0;
    for (std::size_t i = 0; i < FItems.size(); ++i) {
        if (!FItems[i].Visible)
            continue;
        // The lower edge belongs to the next visible line, so y 20 is already in the second one.
        if (y < top + ItemHeight)
            return static_cast<int>(i);
        top += ItemHeight;
    }
    return -1;
}

void TListBox::MouseDown(TMouseButton button, TShiftState shift, float x, float y)
{
    Weak<TListBox> self(this);
    Inherited::MouseDown(button, shift, x, y);
    if (self && button == mbLeft) {
        int row = ItemAt(y);
        // Without this test a click on a separator or below the last line would clear the choice.
        if (CanChoose(row))
            SetItemIndex(row);
    }
}

void TListBox::KeyDown(std::uint16_t& key, WideChar& keyChar, TShiftState shift)
{
    Weak<TListBox> self(this);
    Inherited::KeyDown(key, keyChar, shift);
    if (!self || FItems.empty())
        return;
    // The next line that can be chosen in a direction, or the current one when there is none.
    auto next = [&](int from, int step) {
        for (int i = from + step; i >= 0 && i < static_cast<int>(FItems.size()); i += step)
            if (CanChoose(i))
                return i;
        // Handing back the current index makes SetItemIndex do nothing, so the choice stays at the
        // ends of the list.
        return FItemIndex;
    };
    // One past the last index, so that a search going up from here begins with the last line. Up
    // with nothing chosen and End both start there. With a separator at 1, Down from 0 goes to 2.
    int last = static_cast<int>(FItems.size());
    switch (key) {
    case vk::Up:
        SetItemIndex(next(FItemIndex < 0 ? last : FItemIndex, -1));
        key = 0;
        break;
    case vk::Down:
        SetItemIndex(next(FItemIndex, 1));
        key = 0;
        break;
    case vk::Home:
        SetItemIndex(next(-1, 1));
        key = 0;
        break;
    case vk::End:
        SetItemIndex(next(last, -1));
        key = 0;
        break;
    default:
        break;
    }
}

void TListBox::Paint(TCanvas& canvas, const TRectF& area)
{
    canvas.Fill() = TBrush(bkSolid, 0xFFFFFFFF);
    canvas.FillRect(LocalRect());
    for (std::size_t i = 0; i < FItems.size(); ++i) {
        const TListBoxItem& item = FItems[i];
        TRectF row = ItemRect(static_cast<int>(i));
        // Hidden lines have an empty rectangle and drop out here, along with those outside the
        // area to be painted.
        if (row.IsEmpty() || row.Intersect(area).IsEmpty())
            continue;
        bool chosen = static_cast<int>(i) == FItemIndex;
        const TStyleDescription* style = item.StyleLookup.empty() ? nullptr : FindStyle(item.StyleLookup);
        // A missing style or a style without this resource falls back to the plain colour.
        auto styled = [&](std::string_view name, TAlphaColor plain) {
            const TStyleResource* resource = style ? style->Find(name) : nullptr;
            return resource ? resource->Color : plain;
        };
        if (chosen) {
            canvas.Fill() = TBrush(bkSolid, styled("selection", ChosenColor));
            canvas.FillRect(row);
        }
        float x = TextIndent;
        if (Images && item.ImageIndex >= 0 && item.ImageIndex < Images->Count()) {
            float side = ItemHeight - 4;
            Images->Draw(
                canvas, {x, row.Top + 2, x + side, row.Top + 2 + side}, item.ImageIndex, item.Enabled ? 1.0f : 0.5f);
            x += side + TextIndent;
        }
        TTextLayout layout(Font, item.Text);
        // White wins on a chosen line, even in a disabled list; the style's colour applies only
        // while both line and list are enabled. The check mark reuses this colour, so it stands
        // out from the background as the text does.
        TAlphaColor color = chosen              ? 0xFFFFFFFF
            : item.Enabled && AbsoluteEnabled() ? styled("foreground", 0xFF000000)
                                                : DisabledColor;
        layout.SetColor(color);
        layout.SetTopLeft({x, row.Top + (ItemHeight - layout.Height()) / 2});
        layout.Draw(canvas);
        if (item.Checked) {
            // A check mark at the end of the line.
            float cx = row.Right - ItemHeight / 2 - TextIndent;
            float cy = row.Top + ItemHeight / 2;
            canvas.Stroke() = TStrokeBrush(bkSolid, color, 2);
            canvas.DrawPolyline({{cx - 5, cy}, {cx - 1, cy + 4}, {cx + 5, cy - 4}});
        }
    }
    // Drawn after the lines, whose backgrounds span the full width and would cover the frame.
    canvas.Stroke() = TStrokeBrush(bkSolid, IsFocused() && !DisableFocusEffect ? ChosenColor : FrameColor);
    canvas.DrawRect(LocalRect().Inflate(-0.5f, -0.5f));
}

} // namespace fw
