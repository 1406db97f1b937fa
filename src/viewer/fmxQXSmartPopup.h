#pragma once

// The smart popup: a small button beside an item of the document (in the editor, beside the item at the
// caret) that offers options for it. A click opens the settings' popup, else their menu, else raises the
// viewer's `OnSmartPopupClick`. There is at most one button per root document; the root data places it at
// a corner of the item's last draw item. On iOS a menu is shown as a list in a popup.

#include "foundation/fmxQXMessages.h"
#include "foundation/fmxQXTypes.h"
#include "framework/controls/fwControl.h"
#include "framework/controls/fwControlTypes.h"
#include "framework/controls/fwMenu.h"
#include "framework/controls/fwPopup.h"
#include "framework/drawing/fwImageList.h"
#include "framework/streaming/fwPersistent.h"
#include "framework/streaming/fwProperties.h"
#include "viewer/fmxQXScroll.h"

#include <cstdint>

namespace fw {
class TListBox;
class TMenuItem;
} // namespace fw

namespace folian {

class TCustomFolian;
class TCustomQXData;
class TCustomQXItemInfo;
class TQXSmartPopupButton;

/// Posted by a click to the button itself, which then acts.
inline constexpr std::uint32_t QXWM_SPRUN = 1124;
/// Posted on iOS when a line of the menu popup was tapped.
inline constexpr std::uint32_t QXWM_SPMENU = 1125;

/// The widest menu popup on iOS.
inline int MaxFMXPopupWidth = 200;

/// The look and behaviour of a viewer's smart popup button.
class TQXSmartPopupProperties : public fw::TPersistent {
    FW_CLASS(TQXSmartPopupProperties, fw::TPersistent)

public:
    explicit TQXSmartPopupProperties(TCustomFolian* owner) : FOwnerFolian(owner) { }
    static void Publish(fw::Properties<TQXSmartPopupProperties>& table);

    TCustomFolian* OwnerFolian() const { return FOwnerFolian; }
    /// The button that uses the settings, or null.
    TQXSmartPopupButton* Button() const { return FButton.Get(); }
    void SetButton(TQXSmartPopupButton* button) { FButton = button; }

    int ImageIndex() const { return FImageIndex; }
    void SetImageIndex(int value);
    fw::TImageList* ImageList() const { return FImageList.Get(); }
    void SetImageList(fw::TImageList* value);
    fw::TAlphaColor Color() const { return FColor; }
    void SetColor(fw::TAlphaColor value);
    fw::TAlphaColor HoverColor() const { return FHoverColor; }
    void SetHoverColor(fw::TAlphaColor value);
    fw::TAlphaColor LineColor() const { return FLineColor; }
    void SetLineColor(fw::TAlphaColor value);
    fw::TAlphaColor HoverLineColor() const { return FHoverLineColor; }
    void SetHoverLineColor(fw::TAlphaColor value);
    /// Opened by a click before `Menu`; both read null once their object is gone.
    fw::Weak<fw::TPopup> Popup;
    fw::Weak<fw::TPopupMenu> Menu;
    const TQXUnicodeString& Hint() const { return FHint; }
    /// Also the button's framework hint.
    void SetHint(const TQXUnicodeString& value);
    fw::TShortCut ShortCut = fw::scShift | fw::scCtrl | 0x28;
    TQXSmartPopupType ButtonType = qxsptDropDown;
    TQXSmartPopupPosition Position = qxsppBottomRight;

    /// Hot keeps the button highlighted while the mouse is away.
    void SetButtonState(bool hot);
    /// The menu popup of iOS is open. Assigning closes it, whatever the value; elsewhere nothing happens.
    bool IsMenuPopupOpen() const;
    void SetIsMenuPopupOpen(bool value);
    /// Copies everything but `Popup` from other settings.
    void Assign(const fw::TPersistent* source) override;

private:
    void RepaintButton();
    /// Stores a changed look and repaints the button with it.
    template <class T> void Change(T& field, T value)
    {
        if (value == field)
            return;
        field = value;
        RepaintButton();
    }

    TCustomFolian* FOwnerFolian = nullptr;
    fw::Weak<TQXSmartPopupButton> FButton;
    int FImageIndex = 0;
    fw::Weak<fw::TImageList> FImageList;
    fw::TAlphaColor FColor = 0xFFFFFFFF;
    fw::TAlphaColor FHoverColor = 0xFFFFFFE0;
    fw::TAlphaColor FLineColor = 0xFF0078FF;
    fw::TAlphaColor FHoverLineColor = 0xFF000000;
    TQXUnicodeString FHint;
};

/// The button. It belongs to the viewer that showed it and is a child of the root viewer; the root data
/// frees it when its item goes and when the document is cleared.
class TQXSmartPopupButton : public fw::TControl {
    FW_CLASS(TQXSmartPopupButton, fw::TControl)

public:
    /// `viewer` is the viewer whose `OnSmartPopupClick` the button raises.
    explicit TQXSmartPopupButton(TCustomFolian* viewer);

    TQXSmartPopupProperties* SmartPopupProperties() const { return FSmartPopupProperties; }
    /// Binds the settings (not owned) to the button and sizes it by them.
    void SetSmartPopupProperties(TQXSmartPopupProperties* value);
    /// Highlighted, wider unless the type is simple.
    bool Hot() const { return FHot; }
    bool AlwaysHot() const { return FAlwaysHot; }
    void SetAlwaysHot(bool value) { FAlwaysHot = value; }

    /// The item the button stands beside, its document and number; the editor sets them.
    fw::Weak<TCustomQXItemInfo> Item;
    fw::Weak<TCustomQXData> QXData;
    int ItemNo = -1;

    /// The iOS menu popup, while it exists.
    fw::TPopup* MenuPopup() const { return FMenuPopup.get(); }
    fw::TListBox* MenuList() const { return FMenuList; }

    /// Posts the action; it runs once the framework's click has returned.
    void Click() override;
    void DoMouseEnter() override;
    void DoMouseLeave() override;

protected:
    void Init() override;
    void Dispose() override;
    void Paint(fw::TCanvas& canvas, const fw::TRectF& area) override;

private:
    void WMSPRun(TQXMessage& msg);
    void WMSPMenu(TQXMessage& msg);
    void ShowMenuPopup();
    void MenuLineChosen(fw::TObject* sender);
    void MenuPopupClosed(fw::TObject* sender);

    fw::Weak<TCustomFolian> FViewer;
    TQXSmartPopupProperties* FSmartPopupProperties = nullptr;
    bool FHot = false;
    bool FAlwaysHot = false;
    fw::Owned<fw::TPopup> FMenuPopup;
    fw::TListBox* FMenuList = nullptr;
    fw::Weak<fw::TMenuItem> FTappedItem;
};

} // namespace folian
