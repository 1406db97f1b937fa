/*
 * Keeps the settings of the smart popup button and runs the button itself: its size, highlight,
 * painting and what a click opens. The settings refer weakly to the button, while the button holds
 * a plain pointer to the settings, and `SetSmartPopupProperties` ties the two together. A click
 * posts a message to the button, whose handler opens the popup, else the menu, else raises the
 * viewer's event. On iOS the menu becomes a list in a popup, and a tapped line posts a second
 * message that clicks the menu item. Handlers run application code that may free the button, so
 * they check weak references before going on.
 */
#include "viewer/fmxQXSmartPopup.h"

#include "framework/controls/fwHost.h"
#include "framework/controls/fwMenu.h"
#include "framework/controls/fwPopup.h"
#include "framework/controls/fwStdCtrls.h"
#include "framework/controls/fwVirtualKeyboard.h"
#include "framework/core/fwPlatform.h"
#include "framework/drawing/fwImageList.h"
#include "graphics/fmxQXGrIn.h"
#include "style/fmxQXStyle.Storage.h"
#include "viewer/fmxFolian.h"

#include <algorithm>

namespace folian {
namespace {

constexpr float ButtonSize = 20; ///< Without an image list, at 96 dpi.
// Room on the right for the arrow or dots that `Paint` adds while hot. Entering adds it and
// leaving takes it off again.
constexpr float HotWidening = 10;
constexpr fw::TGlowEffect ButtonGlow{0xFF000000, 0.4f, 0.4f};

} // namespace

// ---- Settings ----

void TQXSmartPopupProperties::Publish(fw::Properties<TQXSmartPopupProperties>& table)
{
    // The defaults given here repeat the field initialisers in the class, so the two must be
    // changed together.
    table.Add("ImageIndex", &TQXSmartPopupProperties::ImageIndex, &TQXSmartPopupProperties::SetImageIndex).Default(0);
    table.Add("Color", &TQXSmartPopupProperties::Color, &TQXSmartPopupProperties::SetColor).Default(0xFFFFFFFF);
    table.Add("HoverColor", &TQXSmartPopupProperties::HoverColor, &TQXSmartPopupProperties::SetHoverColor)
        .Default(0xFFFFFFE0);
    table.Add("LineColor", &TQXSmartPopupProperties::LineColor, &TQXSmartPopupProperties::SetLineColor)
        .Default(0xFF0078FF);
    table.Add("HoverLineColor", &TQXSmartPopupProperties::HoverLineColor, &TQXSmartPopupProperties::SetHoverLineColor)
        .Default(0xFF000000);
    table.Add("Menu", &TQXSmartPopupProperties::Menu);
    table.Add("Popup", &TQXSmartPopupProperties::Popup);
    table.Add("Hint", &TQXSmartPopupProperties::Hint, &TQXSmartPopupProperties::SetHint).Default(u"");
    table.Add("ShortCut", &TQXSmartPopupProperties::ShortCut).Default(fw::TShortCut(fw::scShift | fw::scCtrl | 0x28));
    table.Add("ButtonType", &TQXSmartPopupProperties::ButtonType).Default(qxsptDropDown);
    table.Add("Position", &TQXSmartPopupProperties::Position).Default(qxsppBottomRight);
}

void TQXSmartPopupProperties::RepaintButton()
{
    if (TQXSmartPopupButton* button = FButton.Get())
        button->Repaint();
}

void TQXSmartPopupProperties::SetImageIndex(int value)
{
    Change(FImageIndex, value);
}

void TQXSmartPopupProperties::SetImageList(fw::TImageList* value)
{
    if (value == FImageList.Get())
        return;
    // Written out instead of using `Change`, which needs field and value to be of one type. The
    // button is only repainted; its size was set when the settings were bound.
    FImageList = value;
    RepaintButton();
}

void TQXSmartPopupProperties::SetColor(fw::TAlphaColor value)
{
    Change(FColor, value);
}

void TQXSmartPopupProperties::SetHoverColor(fw::TAlphaColor value)
{
    Change(FHoverColor, value);
}

void TQXSmartPopupProperties::SetLineColor(fw::TAlphaColor value)
{
    Change(FLineColor, value);
}

void TQXSmartPopupProperties::SetHoverLineColor(fw::TAlphaColor value)
{
    Change(FHoverLineColor, value);
}

void TQXSmartPopupProperties::SetHint(const TQXUnicodeString& value)
{
    FHint = value;
    // The button keeps its own copy of the hint, so it must be passed on. Nothing is repainted, as
    // the hint is not part of the button's picture.
    if (TQXSmartPopupButton* button = FButton.Get())
        button->Hint = value;
}

void TQXSmartPopupProperties::SetButtonState(bool hot)
{
    TQXSmartPopupButton* button = FButton.Get();
    if (!button)
        return;
    // Must come before the calls below: `DoMouseLeave` does nothing while the flag is set. Going
    // through the mouse methods gives the same widening and repainting as a real mouse.
    button->SetAlwaysHot(hot);
    if (hot)
        button->DoMouseEnter();
    else
        button->DoMouseLeave();
}

bool TQXSmartPopupProperties::IsMenuPopupOpen() const
{
    if (fw::Platform() != fw::pfIOS)
        return false;
    // The menu popup is created by the first showing of the menu, so it can be null even when the
    // button exists.
    TQXSmartPopupButton* button = FButton.Get();
    return button && button->MenuPopup() && button->MenuPopup()->IsOpen();
}

void TQXSmartPopupProperties::SetIsMenuPopupOpen(bool /*value*/)
{
    if (fw::Platform() != fw::pfIOS)
        return;
    if (TQXSmartPopupButton* button = FButton.Get(); button && button->MenuPopup())
        button->MenuPopup()->ClosePopup();
}

void TQXSmartPopupProperties::Assign(const fw::TPersistent* source)
{
    auto* other = dynamic_cast<const TQXSmartPopupProperties*>(source);
    if (!other) {
        Inherited::Assign(source);
        return;
    }
    // The looks are copied straight into the fields, which leaves a single repaint at the end. The
    // owner and the button stay those of this object.
    FImageList = other->FImageList;
    FImageIndex = other->FImageIndex;
    FColor = other->FColor;
    FHoverColor = other->FHoverColor;
    FLineColor = other->FLineColor;
    FHoverLineColor = other->FHoverLineColor;
    ShortCut = other->ShortCut;
    ButtonType = other->ButtonType;
    // Goes through the setter so that the button's own hint follows.
    SetHint(other->FHint);
    Menu = other->Menu;
    Position = other->Position;
    RepaintButton();
}

// ---- The button ----

TQXSmartPopupButton::TQXSmartPopupButton(TCustomFolian* viewer) : fw::TControl(viewer), FViewer(viewer)
{
    Glow = ButtonGlow;
    Stored = false;
}

void TQXSmartPopupButton::Init()
{
    Inherited::Init();
    if (TQXMessagingSystem* queue = QXMessagingSystem()) {
        queue->RegisterMessageHandler(this, QXWM_SPRUN, TQXMessageHandler(this, &TQXSmartPopupButton::WMSPRun));
        // Only the iOS list posts this message.
        if (fw::Platform() == fw::pfIOS)
            queue->RegisterMessageHandler(this, QXWM_SPMENU, TQXMessageHandler(this, &TQXSmartPopupButton::WMSPMenu));
    }
}

void TQXSmartPopupButton::Dispose()
{
    if (FSmartPopupProperties) {
        // The popup and the settings may by now serve another button, so each link is cut only if
        // it still leads here.
        if (fw::TPopup* popup = FSmartPopupProperties->Popup.Get(); popup && popup->PlacementTarget() == this)
            popup->SetPlacementTarget(nullptr);
        if (FSmartPopupProperties->Button() == this)
            FSmartPopupProperties->SetButton(nullptr);
        // Cleared before the menu popup is destroyed, so a close notification arriving from it
        // finds no settings and does nothing.
        FSmartPopupProperties = nullptr;
    }
    if (TQXMessagingSystem* queue = QXMessagingSystem())
        queue->UnRegister(this);
    FMenuPopup.reset();
    Inherited::Dispose();
}

void TQXSmartPopupButton::SetSmartPopupProperties(TQXSmartPopupProperties* value)
{
    FSmartPopupProperties = value;
    if (!value)
        return;
    // Lets the settings reach the button for repaints, hints and highlighting.
    value->SetButton(this);
    SetShowHint(true);
    Hint = value->Hint();
    fw::TImageList* images = value->ImageList();
    if (!images) {
        SetSize({ButtonSize, ButtonSize});
        return;
    }
    int index = value->ImageIndex();
    // An index out of range is sized as image 0, although `Paint` then draws no image.
    if (index < 0 || index >= images->Count())
        index = 0;
    const std::optional<fw::TSizeF> best = images->Count() > 0 ? images->BestSize(index, {16, 16}) : std::nullopt;
    // Falls back to 16 x 16 if the list is empty or offers no size. With the 4 added below, that
    // gives 20 x 20, the same as a button without images.
    const fw::TSizeF size = best.value_or(fw::TSizeF{16, 16});
    SetSize({size.Width + 4, size.Height + 4});
}

void TQXSmartPopupButton::DoMouseEnter()
{
    Inherited::DoMouseEnter();
    // The `FHot` test keeps the widening to one step: a 20 wide button becomes 30 and stays so if
    // the mouse enters again while a menu holds it hot.
    if (FHot || !FSmartPopupProperties)
        return;
    if (FSmartPopupProperties->ButtonType != qxsptSimple)
        SetWidth(Width() + HotWidening);
    FHot = true;
    Repaint();
}

void TQXSmartPopupButton::DoMouseLeave()
{
    Inherited::DoMouseLeave();
    // While a menu is open `FAlwaysHot` keeps the highlight although the mouse has gone to the
    // menu. The width returns to its old value only if `ButtonType` has not changed since the
    // button became hot.
    if (FAlwaysHot || !FHot || !FSmartPopupProperties)
        return;
    if (FSmartPopupProperties->ButtonType != qxsptSimple)
        SetWidth(Width() - HotWidening);
    FHot = false;
    Repaint();
}

void TQXSmartPopupButton::Paint(fw::TCanvas& canvas, const fw::TRectF& /*area*/)
{
    TQXSmartPopupProperties* props = FSmartPopupProperties;
    if (!props)
        return;
    fw::Owned<TQXGraphicInterface> gi = QXGraphicInterfaceFactory().CreateTextGraphicInterface();
    fw::Owned<TQXFMXCanvas> qxCanvas = gi->InitDrawing(&canvas, true);
    if (!qxCanvas)
        return;
    TQXFMXCanvas* c = qxCanvas.get();
    const float w = Width();
    const float h = Height();
    const fw::TAlphaColor lineColor = FHot ? props->HoverLineColor() : props->LineColor();
    gi->SetBrush(c, FHot ? props->HoverColor() : props->Color(), 255);
    gi->SetPen(c, lineColor, 1, qxpsSolid);
    gi->Rectangle(c, 0, 0, w, h);
    // The image fills a square as high as the button, from its left edge, so the strip added while
    // hot stays free for the marks below.
    if (fw::TImageList* images = props->ImageList();
        images && props->ImageIndex() >= 0 && props->ImageIndex() < images->Count())
        gi->DrawImageList(c, images, props->ImageIndex(), 0, 0, h, h, 0, 96);
    if (FHot) {
        switch (props->ButtonType) {
        case qxsptDropDown:
            // Two strokes form an arrow pointing down. At 30 x 20 they run from (23, 12) to (20,
            // 9) and to (26, 9).
            gi->Line(c, w - 7, h / 2 + 2, w - 10, h / 2 - 1);
            gi->Line(c, w - 7, h / 2 + 2, w - 4, h / 2 - 1);
            break;
        case qxsptShowDialog:
            // The dots are filled with the line colour. In a 30 x 20 button they are centred at x
            // = 20, 23 and 26, each 2 wide.
            gi->SetBrush(c, lineColor, 255);
            for (const float x : {w - 10, w - 7, w - 4})
                gi->Ellipse(c, x - 1, h / 2 + 1, x + 1, h / 2 + 3);
            break;
        case qxsptSimple:
            break;
        }
    }
    // Hands the canvas over, so `c` must not be used after this.
    gi->DoneDrawing(std::move(qxCanvas), true);
}

void TQXSmartPopupButton::Click()
{
    Inherited::Click();
    QXPostMessage(this, QXWM_SPRUN, 0, 0, false);
}

void TQXSmartPopupButton::WMSPRun(TQXMessage& /*msg*/)
{
    // The message arrives after the click, and the settings may have been unbound in between.
    TQXSmartPopupProperties* props = FSmartPopupProperties;
    if (!props)
        return;
    if (fw::TPopup* popup = props->Popup.Get()) {
        fw::HideVirtualKeyboard();
        // `Dispose` takes this link back if the popup still has it when the button goes.
        popup->SetPlacementTarget(this);
        popup->Popup();
        return;
    }
    if (fw::TPopupMenu* menu = props->Menu.Get()) {
        if (fw::Platform() == fw::pfIOS) {
            ShowMenuPopup();
            return;
        }
        // The lower left corner of the button, so the menu opens beneath it.
        const fw::TPointF at = LocalToScreen({0, Height()});
        fw::Weak<TQXSmartPopupButton> self(this);
        // Holds the highlight while the menu is up, whatever the mouse does.
        props->SetButtonState(true);
        menu->SetPopupComponent(this);
        menu->Popup(at.X, at.Y);
        // The menu's choice may have changed the document and freed the button.
        if (self && FSmartPopupProperties)
            FSmartPopupProperties->SetButtonState(false);
        return;
    }
    // The event belongs to the root of the viewer that showed the button, and the root is also
    // passed as sender. Nothing happens once the viewer is gone or if no handler is set.
    TCustomFolian* viewer = FViewer.Get();
    if (TCustomFolian* root = viewer ? viewer->GetAbsRootFolian() : nullptr; root && root->OnSmartPopupClick)
        root->OnSmartPopupClick(root, this);
}

// ---- The menu as a list (iOS) ----

void TQXSmartPopupButton::ShowMenuPopup()
{
    // The caller must have checked that the settings and their menu exist.
    fw::TPopupMenu* menu = FSmartPopupProperties->Menu.Get();
    fw::Weak<TQXSmartPopupButton> self(this);
    fw::HideVirtualKeyboard();
    // The handler may fill the menu just before it is read. It may also free the button or replace
    // the settings or the menu, hence the test that follows.
    if (menu->OnPopup)
        menu->OnPopup(menu);
    if (!self || !FSmartPopupProperties || FSmartPopupProperties->Menu.Get() != menu)
        return;
    // The list belongs to the popup, so its plain pointer is cleared together with it.
    FMenuPopup.reset();
    FMenuList = nullptr;
    FMenuPopup = fw::Make<fw::TPopup>();
    fw::Host* host = fw::CurrentHost();
    const float screenWidth = host ? host->ScreenBounds().Width() : static_cast<float>(MaxFMXPopupWidth);
    // At most 200 by default, and no more than four fifths of the screen: 320 gives 200, and 240
    // gives 192.
    const float width = std::min(static_cast<float>(MaxFMXPopupWidth), 0.8f * screenWidth);
    fw::TListBox* list = FMenuPopup->AddChild(fw::Make<fw::TListBox>());
    FMenuList = list;
    list->SetAlign(fw::alClient);
    list->Images = menu->Images;
    std::vector<fw::TListBoxItem> lines;
    // Each menu item gets a line, separators and hidden items too, so a line's index is also its
    // menu index. `MenuLineChosen` depends on this.
    for (int i = 0; i < menu->ItemsCount(); ++i) {
        const fw::TMenuItem* item = menu->Items(i);
        fw::TListBoxItem line;
        if (item->IsSeparator()) {
            line.Enabled = false;
            line.Selectable = false;
        } else {
            line.Text = item->Text;
            line.ImageIndex = item->ImageIndex;
            line.Enabled = item->Enabled;
            line.Checked = item->Checked;
        }
        line.Visible = item->Visible;
        lines.push_back(std::move(line));
    }
    list->SetLines(std::move(lines));
    // The gap above the first line, counted twice below to leave the same at the bottom. Paddings
    // of 8, a gap of 2 and four lines of 40 give a height of 16 + 4 + 160 = 180.
    const float firstOffset = list->Lines().empty() ? 0 : std::max(0.f, list->ItemRect(0).Top);
    const float height = FMenuPopup->Padding.Top + FMenuPopup->Padding.Bottom + 2 * firstOffset
        + static_cast<float>(menu->ItemsCount()) * list->ItemHeight;
    FMenuPopup->SetSize({width, height});
    FMenuPopup->Glow = ButtonGlow;
    FMenuPopup->SetPlacementTarget(this);
    FMenuPopup->OnClosePopup = fw::TNotifyEvent(this, &TQXSmartPopupButton::MenuPopupClosed);
    // Connected after the lines are set, so that filling the list cannot be taken for a choice.
    list->OnChange = fw::TNotifyEvent(this, &TQXSmartPopupButton::MenuLineChosen);
    // Lasts until `MenuPopupClosed` ends it.
    FSmartPopupProperties->SetButtonState(true);
    FMenuPopup->Popup();
}

void TQXSmartPopupButton::MenuPopupClosed(fw::TObject* /*sender*/)
{
    if (FSmartPopupProperties)
        FSmartPopupProperties->SetButtonState(false);
}

void TQXSmartPopupButton::MenuLineChosen(fw::TObject* /*sender*/)
{
    const int index = FMenuList ? FMenuList->ItemIndex() : -1;
    if (index < 0)
        return;
    // Closes for whatever line was chosen; whether the item can be run is tested afterwards. The
    // index was read before this, while the list was still open.
    FMenuPopup->ClosePopup();
    fw::TPopupMenu* menu = FSmartPopupProperties ? FSmartPopupProperties->Menu.Get() : nullptr;
    if (!menu || index >= menu->ItemsCount())
        return;
    fw::TMenuItem* item = menu->Items(index);
    // Kept as a weak reference, because the item may be freed before the message arrives.
    FTappedItem = item;
    // Posted, so that the list's notification has returned before the item's command runs.
    if (item->Enabled && !item->IsSeparator())
        QXPostMessage(this, QXWM_SPMENU, 0, 0, false);
}

void TQXSmartPopupButton::WMSPMenu(TQXMessage& /*msg*/)
{
    // The command may free the button, so nothing may follow this call that uses its members.
    if (fw::TMenuItem* item = FTappedItem.Get())
        item->Click();
}

} // namespace folian
