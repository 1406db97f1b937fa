/*
 * Implements a captioned frame, radio buttons, a group that builds its own radio buttons, and a
 * drop-down list, all painted by hand on the canvas. Checking a radio button unchecks its siblings
 * of the same group name and then reports the change; the radio group listens to those reports and
 * turns them into its item index. The combo box keeps plain strings and an index, and shows them
 * through a popup menu. Indexes outside the list become -1, meaning no choice. Event handlers may
 * destroy the control that calls them, so several methods hold a weak reference across such calls.
 */
#include "framework/controls/fwExtCtrls.h"

#include "framework/controls/fwForm.h"
#include "framework/controls/fwMenu.h"
#include "framework/controls/fwPlainLook.h"
#include "framework/core/fwException.h"
#include "framework/drawing/fwCanvas.h"
#include "framework/drawing/fwTextLayout.h"

#include <algorithm>
#include <cmath>

namespace fw {

using look::ChosenColor;
using look::DisabledColor;
using look::FrameColor;
using look::TextIndent;

namespace {

/// Height of a radio button in a group.
constexpr float RadioRowHeight = 22;
/// Space between a group box's frame and what it holds.
constexpr float GroupInset = 8;

} // namespace

// TGroupBox

TGroupBox::TGroupBox(TComponent* owner) : TTextControl(owner)
{
    TabStop = false;
}

float TGroupBox::FrameTop() const
{
    // Puts the line through the middle of the caption: a text height of 17 gives floor(8.5) + 0.5
    // = 8.5. The sample text makes the result depend on the font alone, and the half unit centres
    // a thin line on a pixel row at scale 1.
    return Text().empty() ? 0.5f : std::floor(TTextLayout(Font(), u"Mg").Height() / 2) + 0.5f;
}

TRectF TGroupBox::ContentRect() const
{
    // With a frame top of 8.5 the content starts at 17 + 4 = 21, below the whole caption; without
    // a caption it starts at 8. The max calls keep the rectangle from turning inside out when the
    // box is very small.
    const float top = Text().empty() ? GroupInset : FrameTop() * 2 + GroupInset / 2;
    return TRectF{GroupInset, top, std::max(GroupInset, Width() - GroupInset), std::max(top, Height() - GroupInset)};
}

void TGroupBox::Paint(TCanvas& canvas, const TRectF&)
{
    const float top = FrameTop();
    canvas.Stroke() = TStrokeBrush(bkSolid, 0xFFC0C0C0);
    canvas.DrawRect(TRectF{0.5f, top, Width() - 0.5f, Height() - 0.5f}, 3, 3, AllCorners);
    if (Text().empty())
        return;
    // The caption interrupts the frame's top line.
    const float width = TTextLayout(Font(), DisplayText()).Width();
    // Leaves TextIndent free on both sides of the text; the Inflate below takes the same amount
    // off again before drawing.
    const TRectF caption{GroupInset, 0, GroupInset + width + 2 * TextIndent, top * 2};
    // White is the fallback for a box outside a form; otherwise the patch has the form's fill, so
    // that it hides the frame line.
    TAlphaColor back = 0xFFFFFFFF;
    if (const TForm* form = Form())
        back = form->Fill;
    canvas.Fill() = TBrush(bkSolid, back);
    canvas.FillRect(caption);
    DrawText(canvas, caption.Inflate(-TextIndent, 0), taLeading);
}

// TRadioButton

TRadioButton::TRadioButton(TComponent* owner) : TTextControl(owner)
{
    CanFocus = true;
}

void TRadioButton::Publish(Properties<TRadioButton>& table)
{
    table.Add("IsChecked", &TRadioButton::IsChecked, &TRadioButton::SetIsChecked).Default(false);
    table.Add("GroupName", &TRadioButton::GroupName);
}

void TRadioButton::SetIsChecked(bool checked)
{
    // Stops handlers that set the same state again, and keeps OnChange to real changes.
    if (checked == FChecked)
        return;
    FChecked = checked;
    Repaint();
    Weak<TRadioButton> self(this);
    if (checked && Parent()) {
        // A snapshot: a handler may change the parent's children.
        std::vector<Weak<TRadioButton>> siblings;
        for (TControl* child : Parent()->Children())
            if (auto* other = dynamic_cast<TRadioButton*>(child);
                other && other != this && other->GroupName == GroupName)
                siblings.emplace_back(other);
        // Each sibling reports its own change here, before this button reports that it is checked.
        // The weak references skip buttons that an earlier handler destroyed.
        for (const Weak<TRadioButton>& other : siblings)
            if (other)
                other->SetIsChecked(false);
    }
    if (self && OnChange)
        OnChange(this);
}

void TRadioButton::Click()
{
    // Handlers run by the change may destroy the button, and then the inherited click must not
    // run.
    Weak<TRadioButton> self(this);
    SetIsChecked(true);
    if (self)
        Inherited::Click();
}

void TRadioButton::KeyDown(std::uint16_t& key, WideChar& keyChar, TShiftState shift)
{
    Inherited::KeyDown(key, keyChar, shift);
    // Accepts the space bar both as a key code and as a character without a key code. Both values
    // are cleared before the click, which marks the key as used.
    if (key == vk::Space || (key == 0 && keyChar == u' ')) {
        key = 0;
        keyChar = 0;
        Click();
    }
}

void TRadioButton::Paint(TCanvas& canvas, const TRectF&)
{
    const float side = std::min(Height(), 14.0f);
    // At a height of 22 the side is 14 and the circle spans 4.5 to 17.5 vertically, centred in the
    // row. The dot of a checked button is inset by 3.5, which leaves 6 of the 13 units.
    const TRectF circle{0.5f, (Height() - side) / 2 + 0.5f, side - 0.5f, (Height() + side) / 2 - 0.5f};
    canvas.Fill() = TBrush(bkSolid, 0xFFFFFFFF);
    canvas.FillEllipse(circle);
    canvas.Stroke() = TStrokeBrush(bkSolid, IsFocused() ? ChosenColor : FrameColor);
    canvas.DrawEllipse(circle);
    if (FChecked) {
        canvas.Fill() = TBrush(bkSolid, AbsoluteEnabled() ? ChosenColor : DisabledColor);
        canvas.FillEllipse(circle.Inflate(-3.5f, -3.5f));
    }
    DrawText(canvas, {side + TextIndent, 0, Width(), Height()}, taLeading);
}

// TRadioGroup

TRadioGroup::TRadioGroup(TComponent* owner) : TGroupBox(owner) { }

void TRadioGroup::SetItems(const std::vector<UnicodeString>& items)
{
    // The list is emptied before the first release, so a call that comes back into the group
    // meanwhile finds no button that is going away.
    for (TRadioButton* button : std::exchange(FButtons, {}))
        button->Release();
    // Replacing the items clears the choice without calling OnClick.
    FItemIndex = -1;
    for (const UnicodeString& text : items) {
        auto* button = AddChild(Make<TRadioButton>());
        button->Stored = false;
        button->SetText(text);
        // The size before the push is the new button's index, so the tab order follows the items.
        button->TabOrder = static_cast<int>(FButtons.size());
        button->OnChange = TNotifyEvent(this, &TRadioGroup::ButtonChanged);
        button->OnKeyDown = TKeyEvent(this, &TRadioGroup::ButtonKeyDown);
        FButtons.push_back(button);
    }
    PlaceButtons();
}

std::vector<UnicodeString> TRadioGroup::Items() const
{
    std::vector<UnicodeString> items;
    items.reserve(FButtons.size());
    for (const TRadioButton* button : FButtons)
        items.push_back(button->Text());
    return items;
}

TRadioButton* TRadioGroup::Buttons(int index) const
{
    if (index < 0 || index >= ItemCount())
        throw EListError("List index out of bounds (" + std::to_string(index) + ")");
    return FButtons[static_cast<std::size_t>(index)];
}

void TRadioGroup::SetItemIndex(int index)
{
    if (index < 0 || index >= ItemCount())
        index = -1;
    if (index == FItemIndex)
        return;
    FItemIndex = index;
    // While this is set ButtonChanged ignores the buttons' reports; otherwise each change made by
    // the loop could start another SetItemIndex. OnClick comes after the loop, when buttons and
    // index agree.
    FSetting = true;
    for (int i = 0; i < ItemCount(); ++i)
        FButtons[static_cast<std::size_t>(i)]->SetIsChecked(i == index);
    FSetting = false;
    if (OnClick)
        OnClick(this);
}

void TRadioGroup::SetFocus()
{
    if (FButtons.empty())
        return;
    // Without a choice, -1 becomes 0 and the first button takes the focus.
    FButtons[static_cast<std::size_t>(std::max(FItemIndex, 0))]->SetFocus();
}

int TRadioGroup::IndexOfButton(const TObject* sender) const
{
    const auto found
        = std::find_if(FButtons.begin(), FButtons.end(), [sender](const TRadioButton* b) { return b == sender; });
    return found == FButtons.end() ? -1 : static_cast<int>(found - FButtons.begin());
}

void TRadioGroup::ButtonChanged(TObject* sender)
{
    const int index = IndexOfButton(sender);
    // Passes only a button that the user or other code has just checked. The unchecked siblings
    // report first and are dropped here, so moving from item 0 to item 2 gives one
    // SetItemIndex(2), whose loop finds the buttons already right.
    if (FSetting || index < 0 || !FButtons[static_cast<std::size_t>(index)]->IsChecked())
        return;
    SetItemIndex(index);
}

void TRadioGroup::ButtonKeyDown(TObject* sender, std::uint16_t& key, WideChar&, TShiftState shift)
{
    if ((key != vk::Up && key != vk::Down) || !shift.IsEmpty())
        return;
    const int index = IndexOfButton(sender);
    if (index < 0)
        return;
    const int next = index + (key == vk::Down ? 1 : -1);
    // Cleared before the range test, so an arrow at either end of the list is used up as well,
    // with no wrap to the other end.
    key = 0;
    if (next < 0 || next >= ItemCount())
        return;
    // SetItemIndex calls OnClick, which may replace the items and so destroy the button that
    // should get the focus.
    Weak<TRadioButton> target = FButtons[static_cast<std::size_t>(next)];
    SetItemIndex(next);
    if (target)
        target->SetFocus();
}

void TRadioGroup::Resize()
{
    Inherited::Resize();
    PlaceButtons();
}

void TRadioGroup::PlaceButtons()
{
    const TRectF room = ContentRect();
    // Rows follow without gaps: in a group without a caption the buttons start at 8, 30 and 52.
    float y = room.Top;
    for (TRadioButton* button : FButtons) {
        button->SetBounds(room.Left, y, room.Width(), RadioRowHeight);
        y += RadioRowHeight;
    }
}

// TComboBox

TComboBox::TComboBox(TComponent* owner) : TControl(owner)
{
    CanFocus = true;
    Font.SetSize(12);
}

void TComboBox::SetItems(const std::vector<UnicodeString>& items)
{
    FItems = items;
    // The old index would point into another list, so the choice is dropped, without calling
    // OnChange.
    FItemIndex = -1;
    Repaint();
}

void TComboBox::SetItemIndex(int index)
{
    if (index < 0 || index >= static_cast<int>(FItems.size()))
        index = -1;
    if (index == FItemIndex)
        return;
    FItemIndex = index;
    Repaint();
    if (OnChange)
        OnChange(this);
}

UnicodeString TComboBox::Text() const
{
    return FItemIndex < 0 ? UnicodeString() : FItems[static_cast<std::size_t>(FItemIndex)];
}

void TComboBox::DropDown()
{
    if (FItems.empty())
        return;
    Weak<TComboBox> self(this);
    auto menu = Make<TPopupMenu>();
    for (std::size_t i = 0; i < FItems.size(); ++i) {
        TMenuItem* item = menu->AddItem(Make<TMenuItem>());
        item->Text = FItems[i];
        item->Checked = static_cast<int>(i) == FItemIndex;
        // The item may be clicked after the combo box is gone, so it holds a weak reference. The
        // index is captured by value, and SetItemIndex checks it against the list as it is at that
        // time.
        item->OnClick = [self, i](TObject*) {
            if (self)
                self->SetItemIndex(static_cast<int>(i));
        };
    }
    menu->SetPopupComponent(this);
    const TPointF at = LocalToScreen({0, Height()});
    menu->Popup(at.X, at.Y);
}

void TComboBox::MouseDown(TMouseButton button, TShiftState shift, float x, float y)
{
    Weak<TComboBox> self(this);
    Inherited::MouseDown(button, shift, x, y);
    // The second press of a double click does not open the list again.
    if (self && button == mbLeft && !shift.Has(ssDouble)) {
        SetFocus();
        DropDown();
    }
}

void TComboBox::KeyDown(std::uint16_t& key, WideChar& keyChar, TShiftState shift)
{
    Weak<TComboBox> self(this);
    Inherited::KeyDown(key, keyChar, shift);
    if (!self || FItems.empty())
        return;
    const int last = static_cast<int>(FItems.size()) - 1;
    // Tested before the modifier check below, which would otherwise turn Alt with Down away.
    if ((key == vk::Down && shift.Has(ssAlt)) || key == vk::F4) {
        key = 0;
        DropDown();
        return;
    }
    if (shift.Has(ssAlt) || shift.Has(ssCtrl))
        return;
    switch (key) {
    case vk::Up:
        // Without a choice both Up and Down lead to the first item: max(-2, 0) and min(0, last)
        // are 0.
        SetItemIndex(std::max(FItemIndex - 1, 0));
        break;
    case vk::Down:
        SetItemIndex(std::min(FItemIndex + 1, last));
        break;
    case vk::Home:
        SetItemIndex(0);
        break;
    case vk::End:
        SetItemIndex(last);
        break;
    default:
        return;
    }
    // Reached only by the four keys handled above, even when the index stayed the same at an end
    // of the list; other keys leave through default unchanged.
    key = 0;
}

void TComboBox::Paint(TCanvas& canvas, const TRectF&)
{
    const TRectF box = LocalRect();
    canvas.Fill() = TBrush(bkSolid, 0xFFFFFFFF);
    canvas.FillRect(box, 3, 3, AllCorners);
    canvas.Stroke() = TStrokeBrush(bkSolid, IsFocused() ? ChosenColor : FrameColor);
    canvas.DrawRect(box.Inflate(-0.5f, -0.5f), 3, 3, AllCorners);
    const TAlphaColor color = AbsoluteEnabled() ? 0xFF000000 : DisabledColor;
    // The arrow that says the list drops down.
    const float arrow = std::min(Height() / 3, 8.0f);
    const float cx = Width() - Height() / 2;
    const float cy = Height() / 2;
    TPathData path;
    path.MoveTo({cx - arrow / 2, cy - arrow / 4});
    path.LineTo({cx + arrow / 2, cy - arrow / 4});
    path.LineTo({cx, cy + arrow / 4});
    path.ClosePath();
    canvas.Fill() = TBrush(bkSolid, color);
    canvas.FillPath(path);
    if (FItemIndex < 0)
        return;
    TTextLayout layout(Font, Text());
    layout.SetColor(color);
    // Ends where the arrow's square begins; the clip below cuts longer text there, and restoring
    // the state lifts the clip for later drawing.
    const TRectF room{TextIndent * 2, 0, Width() - Height(), Height()};
    layout.SetTopLeft({room.Left, (Height() - layout.Height()) / 2});
    auto state = canvas.SaveState();
    canvas.IntersectClipRect(room);
    layout.Draw(canvas);
    canvas.RestoreState(state);
}

} // namespace fw
