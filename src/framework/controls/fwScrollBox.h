#pragma once

// A scroll box: a control that shows part of a larger content through a viewport, with optional scroll bars,
// the wheel, and kinetic scrolling by touch.
//
// Layout. The box holds its bars along the right and bottom edges and one content control (`Content`), placed
// at the padding's top-left minus the viewport position. Children given to the box go into the content unless
// `IsAddToContent` says no. The content's extent is `DoCalcContentBounds`; the viewport position stays within
// (0, 0) and the extent minus the viewport size. Every change of position calls the box's change members at
// once, before the setter returns.

#include "framework/controls/fwControl.h"
#include "framework/controls/fwTimer.h"

namespace fw {

class TCustomScrollBox;

enum TOrientation : std::uint8_t { orHorizontal, orVertical };

/// A scroll bar model: Value moves between Min and Max minus ViewportSize. The box's bars are shown natively by
/// hosts that can, else they paint themselves.
class TScrollBar : public TControl {
    FW_CLASS(TScrollBar, TControl)

public:
    explicit TScrollBar(TComponent* owner = nullptr);

    TOrientation Orientation() const { return FOrientation; }
    void SetOrientation(TOrientation orientation);
    float Value() const { return FValue; }
    /// Clamps to the range; raises OnChange when the value changed.
    void SetValue(float value);
    float Min() const { return FMin; }
    float Max() const { return FMax; }
    float ViewportSize() const { return FViewportSize; }
    /// Sets the range at once; the value is clamped to it (raising OnChange when that moves it).
    void SetRange(float min, float max, float viewportSize);
    /// The largest value: Max minus ViewportSize, never below Min.
    float MaxValue() const;
    float SmallChange = 1;
    TNotifyEvent OnChange;

    TNativeKind NativeKind() const override { return nkScrollBar; }
    /// The thumb in local coordinates.
    TRectF ThumbRect() const;

    void MouseDown(TMouseButton button, TShiftState shift, float x, float y) override;
    void MouseMove(TShiftState shift, float x, float y) override;
    void MouseUp(TMouseButton button, TShiftState shift, float x, float y) override;

protected:
    void Paint(TCanvas& canvas, const TRectF& area) override;

private:
    float TrackLength() const;

    TOrientation FOrientation = orVertical;
    float FValue = 0;
    float FMin = 0;
    float FMax = 100;
    float FViewportSize = 0;
    bool FDraggingThumb = false;
    float FDragOffset = 0;
};

/// The one child of a scroll box that holds the scrolled controls; clipped to the viewport.
class TScrollContent : public TControl {
    FW_CLASS(TScrollContent, TControl)

public:
    explicit TScrollContent(TCustomScrollBox& box);
    TCustomScrollBox& ScrollBox() const { return FBox; }
    TRectF GetClipRect() const override;

protected:
    /// The scrolled controls changed: the box computes its extent again.
    void ChildrenChanged() override;

private:
    TCustomScrollBox& FBox;
};

/// Kinetic scrolling: follows a finger and keeps moving after it lifts, slowing down. Ticks on a timer of 16 ms.
class TScrollCalculations : public TObject {
    FW_CLASS(TScrollCalculations, TObject)

public:
    explicit TScrollCalculations(TCustomScrollBox& owner);

    TCustomScrollBox& Owner() const { return FOwner; }
    void MouseDown(float x, float y);
    void MouseMove(float x, float y);
    void MouseUp(float x, float y);
    bool Down() const { return FDown; }
    /// Moving on after the finger lifted.
    bool Animating() const { return FTimer != nullptr; }
    /// Units per millisecond.
    TPointF Velocity() const { return FVelocity; }
    /// Slowing down, units per millisecond per millisecond.
    float Deceleration = 0.004f;

protected:
    void Dispose() override;
    /// The viewport was moved by the calculations.
    virtual void DoChanged() { }

private:
    void Tick(TObject*);
    void StopInertia();
    void MoveBy(TPointF delta);

    TCustomScrollBox& FOwner;
    bool FDown = false;
    TPointF FLast;
    std::uint64_t FLastTime = 0;
    TPointF FVelocity;
    std::uint64_t FTickTime = 0;
    Owned<TTimer> FTimer;
};

using TPositionChangeEvent
    = Event<void(TObject* Sender, TPointF OldViewportPosition, TPointF NewViewportPosition, bool ContentSizeChanged)>;

class TCustomScrollBox : public TControl {
    FW_CLASS(TCustomScrollBox, TControl)

public:
    explicit TCustomScrollBox(TComponent* owner = nullptr) : TControl(owner) { }
    static void Publish(Properties<TCustomScrollBox>& table);

    TScrollContent* Content() const { return FContent; }
    /// The bars; null when hidden by ShowScrollBars or absent from the style.
    TScrollBar* VScrollBar() const { return FVBar; }
    TScrollBar* HScrollBar() const { return FHBar; }
    bool ShowScrollBars() const { return FShowScrollBars; }
    void SetShowScrollBars(bool show);
    /// A bar shows only while the content does not fit the viewport in its direction.
    bool AutoHide() const { return FAutoHide; }
    void SetAutoHide(bool autoHide);
    bool DisableMouseWheel = false;
    /// Draws a size grip in the corner between the bars.
    bool ShowSizeGrip() const { return FShowSizeGrip; }
    void SetShowSizeGrip(bool show);

    TPointF ViewportPosition() const { return FViewport; }
    /// Moves the view; clamped to the content.
    void SetViewportPosition(TPointF position);
    void ScrollBy(float dx, float dy);
    /// The visible part of the content: the box without its bars and padding.
    TSizeF ViewportSize() const;
    /// The viewport's width and height.
    float ClientWidth() const { return FViewportSize.Width; }
    float ClientHeight() const { return FViewportSize.Height; }
    /// The content's extent as last computed.
    TRectF ContentBounds() const { return FContentBounds; }
    /// The largest viewport position.
    TPointF MaxViewportPosition() const;
    /// Computes the content's extent again and updates the bars and the position.
    void Realign();
    TScrollCalculations* AniCalculations();
    TPositionChangeEvent OnViewportPositionChange;

    void MouseDown(TMouseButton button, TShiftState shift, float x, float y) override;
    void MouseMove(TShiftState shift, float x, float y) override;
    void MouseUp(TMouseButton button, TShiftState shift, float x, float y) override;
    void MouseWheel(TShiftState shift, int wheelDelta, bool& handled) override;
    /// A pan (which the box takes by default) drags the content; other gestures go by the inherited rule.
    void CMGesture(TGestureEventInfo& info, bool& handled) override;
    /// The scrolled controls are the box's children in streams.
    void GetChildren(const TGetChildProc& proc, TComponent* root) override;

protected:
    void Init() override;
    void Dispose() override;
    void Resize() override;
    void Paint(TCanvas& canvas, const TRectF& area) override;
    void ApplyStyle() override;
    std::string DefaultStyleLookup() const override { return "scrollboxstyle"; }
    TControl* ChildHost(TControl& child) override;

    /// Whether a child given to the box goes into the content (the default) or stays on the box.
    virtual bool IsAddToContent(TControl& child) const;
    /// The content's extent in content coordinates: the children's bounds with their margins, from (0, 0).
    virtual TRectF DoCalcContentBounds();
    /// Lays out bars and content; overrides call the inherited one first.
    virtual void DoRealign();
    /// A bar's position changed (by the user or by code).
    virtual void VScrollChange() { }
    virtual void HScrollChange() { }
    /// The viewport moved, or the content's size changed (then the flag is set).
    virtual void ViewportPositionChange(TPointF oldPosition, TPointF newPosition, bool contentSizeChanged);
    /// Touch input for kinetic scrolling (presses with ssTouch).
    virtual void AniMouseDown(bool touch, float x, float y);
    virtual void AniMouseMove(bool touch, float x, float y);
    virtual void AniMouseUp(bool touch, float x, float y);
    virtual Owned<TScrollCalculations> CreateAniCalculations();

private:
    void CreateBars();
    void BarChanged(TObject* sender);
    void MoveViewport(TPointF position, bool contentSizeChanged);
    float BarThickness(bool vertical) const;

    TScrollContent* FContent = nullptr;
    TScrollBar* FVBar = nullptr;
    TScrollBar* FHBar = nullptr;
    bool FShowScrollBars = true;
    bool FAutoHide = false;
    bool FShowSizeGrip = false;
    bool FStyleHasVBar = true;
    bool FStyleHasHBar = true;
    bool FSyncingBars = false;
    bool FRealigning = false;
    bool FAddingOwnPart = false;
    TPointF FViewport;
    TSizeF FViewportSize;
    TPointF FPanStart;
    TPointF FPanViewport;
    TRectF FContentBounds;
    Owned<TScrollCalculations> FAni;
};

} // namespace fw
