#pragma once

// The scrolling control under every document control: a scroll box whose content holds exactly one child,
// the document area, on which the document is painted. The formatted document reports its size through
// `UpdateScrollBars`; the framework's bars, wheel, keys and pan gestures then move the area.
//
// The control also remembers the "chosen" nested document (the table cell or other nested document that
// owns the selection or an in-place editor) with the item that owns it. Both are kept as weak links and are
// set and cleared together.

#include "document/fmxQXDataRootPropsEx.h"
#include "foundation/fmxQXTypes.h"
#include "framework/controls/fwScrollBox.h"
#include "framework/core/fwEnum.h"
#include "framework/core/fwEvent.h"
#include "framework/core/fwObject.h"
#include "framework/core/fwSet.h"

#include <cstdint>

namespace folian {

class TCustomQXFormattedData;
class TCustomQXItemInfo;
class TQXScroller;

// Types shared by the document controls.

/// Which key moves the focus between the focusable items of a document.
FW_ENUM(TQXTabNavigationType, std::uint8_t, qxtnNone, qxtnTab, qxtnCtrlTab)
/// What a viewer shows of its non-text items.
FW_ENUM(TQXDisplayOption, std::uint8_t, qxdoImages, qxdoComponents, qxdoBullets)
using TQXDisplayOptions = fw::Set<TQXDisplayOption>;
/// Options of a text search.
FW_ENUM(TQXSearchOption, std::uint8_t, qxsroMatchCase, qxsroDown, qxsroWholeWord, qxsroFromStart, qxsroMultiItem,
    qxsroSmartStart, qxsroFromStored)
using TQXSearchOptions = fw::Set<TQXSearchOption>;
FW_ENUM(TQXScrollBarStyle, std::uint8_t, qxssRegular, qxssFlat, qxssHotTrack)
/// How the RTF reader takes highlighting.
FW_ENUM(TQXRTFHighlight, std::uint8_t, rtfhlIgnore, rtfhlFixedColors, rtfhlColorTable)
/// What the smart popup button does when clicked.
FW_ENUM(TQXSmartPopupType, std::uint8_t, qxsptDropDown, qxsptShowDialog, qxsptSimple)
/// Where the smart popup button stands relative to its item.
FW_ENUM(TQXSmartPopupPosition, std::uint8_t, qxsppTopLeft, qxsppTopRight, qxsppBottomRight, qxsppBottomLeft)

/// The common base of all document controls, with the hooks that a page-layout host or a descendant fills
/// in; here they answer that there is nothing.
class TCustomQXControl : public fw::TCustomScrollBox {
    FW_CLASS(TCustomQXControl, fw::TCustomScrollBox)

public:
    explicit TCustomQXControl(fw::TComponent* owner = nullptr) : fw::TCustomScrollBox(owner) { }

    virtual TCustomQXControl* PGXGetActiveEditor(bool /*mainDoc*/) { return nullptr; }
    // NOLINTNEXTLINE(performance-unnecessary-value-param): an override keeps the event
    virtual void RegisterPGXChangeActiveEditorHandler(fw::TComponent* /*component*/, fw::TNotifyEvent /*event*/) { }
    virtual void UnregisterPGXChangeActiveEditorHandler(fw::TComponent* /*component*/) { }
    virtual bool HasOwnerItemInMainDoc() { return false; }
    virtual TCustomQXControl* GetOwnerItemInMainDocEditor() { return PGXGetActiveEditor(true); }
    // NOLINTNEXTLINE(performance-unnecessary-value-param): an override keeps the event
    virtual void RegisterStyleTemplatesChangeHandler(fw::TComponent* /*component*/, fw::TNotifyEvent /*event*/) { }
    virtual void UnregisterStyleTemplatesChangeHandler(fw::TComponent* /*component*/) { }
    /// True when the handler was taken.
    virtual bool SetInsertControlHandler(const TQXControlEvent& /*event*/) { return false; }

    /// Repaints the control; `onlyInvalidate` is accepted for callers and not needed here.
    void RepaintControl(bool onlyInvalidate);
    fw::TPointF ScreenToClient(fw::TPointF p) const { return ScreenToLocal(p); }
    fw::TPointF ClientToScreen(fw::TPointF p) const { return LocalToScreen(p); }
    /// Where controls inserted into documents are placed: the control itself here; the scroller answers its
    /// document area, so that they scroll with the document.
    virtual fw::TControl* GetParentForChildControls() { return this; }
};

/// The painted child of a scrolling control. It takes no mouse input of its own, is no part of a stored
/// form and cannot be chosen in a designer.
class TCustomQXDocumentArea : public fw::TControl {
    FW_CLASS(TCustomQXDocumentArea, fw::TControl)

public:
    explicit TCustomQXDocumentArea(fw::TComponent* owner = nullptr);

    virtual void SetQXControl(TCustomQXControl* control) { FQXControl = control; }
    TCustomQXControl* QXControl() const { return FQXControl; }
    /// The visible viewport: the clip rectangle of the scroll box's content, in the area's coordinates.
    fw::TRectF GetClipRect() const override;

protected:
    TCustomQXControl* FQXControl = nullptr; ///< The control that owns the area; it outlives the area.
};

/// The kinetic-scrolling object of a scroller: after the framework's handling, the scroller's bars get their
/// small steps again.
class TQXScrollCalculations : public fw::TScrollCalculations {
    FW_CLASS(TQXScrollCalculations, fw::TScrollCalculations)

public:
    explicit TQXScrollCalculations(TQXScroller& owner);

protected:
    void DoChanged() override;
};

/// Scroll positions, bars, keyboard and wheel scrolling and the chosen nested document.
///
/// Missing scroll bars (a style without them, or `ShowScrollBars` off) are tolerated everywhere: positions
/// read as 0 and setting one does nothing.
class TQXScroller : public TCustomQXControl {
    FW_CLASS(TQXScroller, TCustomQXControl)

public:
    explicit TQXScroller(fw::TComponent* owner = nullptr);

    /// The scroll keys scroll the view; the editor turns it off.
    bool KeyboardScroll = true;
    /// Vertical or horizontal scrolling is off: that position stays 0 (a table cell's editor sets both).
    bool NoVScroll = false;
    bool NoHScroll = false;
    fw::TNotifyEvent OnVScrolled;
    fw::TNotifyEvent OnHScrolled;

    fw::TScrollBar* VScrollBar() const { return Inherited::VScrollBar(); }
    fw::TScrollBar* HScrollBar() const { return Inherited::HScrollBar(); }
    TCustomQXDocumentArea* DocumentArea() const { return FDocumentArea; }
    float AreaWidth() const { return GetAreaWidth(); }
    float AreaHeight() const { return GetAreaHeight(); }
    TQXBiDiMode BiDiMode() const { return FBiDiMode; }
    void SetBiDiMode(TQXBiDiMode value) { SetBiDiModeQX(value); }

    // Positions

    /// The value of the bar; 0 without it.
    float GetVPos() const;
    float GetHPos() const;
    /// The bar's largest value; 0 without it.
    float GetVScrollMax() const;
    float GetHScrollMax() const;
    /// Sets the bar's value (0 when scrolling in that direction is off); the bar clamps it.
    virtual void SetVPos(float y, bool redraw);
    virtual void SetHPos(float x);
    void SetVScrollPos(float y) { SetVPos(y, true); }
    void ScrollToNoRedraw(float y) { SetVPos(static_cast<float>(YToScrollPos(y)), false); }
    /// Scrolls so that document height `y` is at the top, within 0 and the largest position.
    void ScrollToPosition(float y, bool smoothScroll);
    int YToScrollPos(float y) const;
    float GetAreaWidth() const;
    float GetAreaHeight() const;
    /// The entry through which formatting reports the document's size; with `updateH` the width too.
    void UpdateScrollBars(float xs, float ys, bool updateH, bool useDNS);
    /// Moves every child of the scroller by (dx, dy).
    void ScrollChildren(float dx, float dy);
    /// The bars' small steps become 10.
    void UpdateFMXScrollbars();

    // The chosen nested document

    /// The chosen document as its source (`GetQXData`), or null.
    TCustomQXFormattedData* GetChosenQXData() const;
    TCustomQXItemInfo* ChosenItem() const { return FChosenItem.Get(); }
    /// Chooses `qxData`, owned by `item`: the in-place editor of the document chosen before is destroyed and
    /// that document unassigned first. Nothing when it is already chosen.
    void AssignChosenQXData(TCustomQXFormattedData* qxData, TCustomQXItemInfo* item);
    /// Replaces the chosen document without any notification; null clears the item too.
    void SilentReplaceChosenQXData(TCustomQXFormattedData* qxData);
    /// When `qxData` is the chosen document (or what it stands for): deselects it unless the control is being
    /// destroyed, forgets it, and tells the chosen item to clean up.
    void UnassignChosenQXData(TCustomQXFormattedData* qxData);
    /// The chosen document's editor, or null.
    fw::TCustomScrollBox* GetInplaceEditor() const;
    /// Frees the in-place editor, if any, and takes the focus back silently.
    void DestroyInplace();

    // Focus and state

    /// The control or an in-place editor down the chain of editors has the focus.
    bool FocusedEx() const;
    /// The control and all its parents are enabled.
    bool EnabledEx() const { return AbsoluteEnabled(); }
    /// Focuses the control; guarded against re-entry.
    void SetFocusSilent();
    /// The control is being torn down (set first thing in `Dispose`).
    bool IsDestroying() const { return FDestroying || ComponentState().Has(fw::csDestroying); }
    void SetEnabled(bool enabled) override;

    fw::TControl* GetParentForChildControls() override { return FDocumentArea; }

    void KeyDown(std::uint16_t& key, fw::WideChar& keyChar, fw::TShiftState shift) override;
    void DoEnter() override;
    void CMGesture(fw::TGestureEventInfo& info, bool& handled) override;

protected:
    void Init() override;
    void Dispose() override;

    virtual void SetBiDiModeQX(TQXBiDiMode value);
    virtual void AfterVScroll();
    virtual void AfterHScroll();
    virtual void BeforeScroll() { }
    /// Raises the framework's `OnResize`.
    virtual void DoAfterResize();
    /// Makes the painted child; the viewer makes its own kind. Called once, from `Init`.
    virtual fw::Owned<TCustomQXDocumentArea> CreateDocumentArea();
    virtual int GetDefSmallStep() { return 10; }
    /// A gesture before the framework sees it; nothing here.
    virtual void ProcessGesture(fw::TGestureEventInfo& /*info*/, bool& /*handled*/) { }

    void DoRealign() override;
    void AniMouseDown(bool touch, float x, float y) override;
    void AniMouseMove(bool touch, float x, float y) override;
    void AniMouseUp(bool touch, float x, float y) override;
    void HScrollChange() override;
    void VScrollChange() override;
    fw::Owned<fw::TScrollCalculations> CreateAniCalculations() override;
    fw::TRectF DoCalcContentBounds() override;
    std::string DefaultStyleLookup() const override { return "memostyle"; }

    TCustomQXDocumentArea* FDocumentArea = nullptr; ///< Owned by the content as its child.
    bool FDestroying = false;
    bool FSilentFocusing = false;
    bool FUpdatingScrollBars = false;
    TQXBiDiMode FBiDiMode = qxbdUnspecified;
    fw::Weak<TCustomQXItemInfo> FChosenItem;
    fw::Weak<TCustomQXFormattedData> FChosenQXData;
    int FScrollFactor = 1; ///< The print preview scrolls in steps of 10.
    fw::TPointF FPanPoint; ///< Where a pan gesture started, and the positions then (for descendants).
    float FPanVPos = 0;
    float FPanHPos = 0;
};

} // namespace folian
