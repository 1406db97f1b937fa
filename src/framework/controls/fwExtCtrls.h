#pragma once

// The controls of settings dialogs: a group box, radio buttons and a group of them, and a drop-down list.
// Each paints a plain look of its own in every host.

#include "framework/controls/fwStdCtrls.h"

#include <vector>

namespace fw {

/// A frame with a caption at its top that holds other controls; it takes no input of its own.
class TGroupBox : public TTextControl {
    FW_CLASS(TGroupBox, TTextControl)

public:
    explicit TGroupBox(TComponent* owner = nullptr);
    /// Where the held controls have room, local coordinates: inside the frame, below the caption.
    TRectF ContentRect() const;

protected:
    void Paint(TCanvas& canvas, const TRectF& area) override;
    /// Half the caption's height: where the frame's top line runs.
    float FrameTop() const;
};

/// One choice of several: checking it unchecks the radio buttons of the same parent and group name. A click
/// or Space checks it; it cannot be unchecked by the user.
class TRadioButton : public TTextControl {
    FW_CLASS(TRadioButton, TTextControl)

public:
    explicit TRadioButton(TComponent* owner = nullptr);
    static void Publish(Properties<TRadioButton>& table);
    bool IsChecked() const { return FChecked; }
    /// Raises OnChange of this button and of the sibling it unchecks when the state changes.
    void SetIsChecked(bool checked);
    /// The buttons of one parent with the same name exclude each other.
    UnicodeString GroupName;
    TNotifyEvent OnChange;

    void Click() override;
    void KeyDown(std::uint16_t& key, WideChar& keyChar, TShiftState shift) override;

protected:
    void Paint(TCanvas& canvas, const TRectF& area) override;

private:
    bool FChecked = false;
};

/// A group box of radio buttons, one for each item, stacked in its content area. At most one item is
/// chosen; Up and Down move the choice between the buttons.
class TRadioGroup : public TGroupBox {
    FW_CLASS(TRadioGroup, TGroupBox)

public:
    explicit TRadioGroup(TComponent* owner = nullptr);
    /// Replaces the items, which makes a button for each; no item is chosen afterwards.
    void SetItems(const std::vector<UnicodeString>& items);
    std::vector<UnicodeString> Items() const;
    int ItemCount() const { return static_cast<int>(FButtons.size()); }
    /// The button of an item; EListError for a bad index.
    TRadioButton* Buttons(int index) const;
    /// The chosen item, or -1.
    int ItemIndex() const { return FItemIndex; }
    /// Chooses an item (-1, or any index outside the items, for none) and raises OnClick when the choice
    /// changes, whether the user or the code changed it.
    void SetItemIndex(int index);
    /// Focuses the chosen item's button, else the first one.
    void SetFocus() override;

protected:
    void Resize() override;

private:
    /// The item of one of the group's buttons; -1 for any other object, since the buttons' events are public.
    int IndexOfButton(const TObject* sender) const;
    void ButtonChanged(TObject* sender);
    void ButtonKeyDown(TObject* sender, std::uint16_t& key, WideChar& keyChar, TShiftState shift);
    void PlaceButtons();

    std::vector<TRadioButton*> FButtons;
    int FItemIndex = -1;
    bool FSetting = false;
};

/// A drop-down list: it shows the chosen item of its list, and a click (or Alt+Down, or F4) drops the list
/// down as a menu through the host; Up, Down, Home and End choose without dropping it down. Only the items
/// can be chosen.
class TComboBox : public TControl {
    FW_CLASS(TComboBox, TControl)

public:
    explicit TComboBox(TComponent* owner = nullptr);
    /// Replaces the items; no item is chosen afterwards.
    void SetItems(const std::vector<UnicodeString>& items);
    const std::vector<UnicodeString>& Items() const { return FItems; }
    /// The chosen item, or -1; out-of-range values become -1.
    int ItemIndex() const { return FItemIndex; }
    /// Raises OnChange when the choice changes.
    void SetItemIndex(int index);
    /// The chosen item's text, or empty.
    UnicodeString Text() const;
    /// Shows the list under the control and waits for the user; a chosen item becomes the choice.
    void DropDown();
    TFont Font;
    TNotifyEvent OnChange;

    void MouseDown(TMouseButton button, TShiftState shift, float x, float y) override;
    void KeyDown(std::uint16_t& key, WideChar& keyChar, TShiftState shift) override;

protected:
    void Paint(TCanvas& canvas, const TRectF& area) override;

private:
    std::vector<UnicodeString> FItems;
    int FItemIndex = -1;
};

} // namespace fw
