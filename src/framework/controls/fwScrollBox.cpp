/*
 * Scrolls a content inside a smaller box and keeps the bars, the content control and the viewport
 * position in step. Realign runs DoRealign, which measures the children, decides which bars show
 * and ends in MoveViewport. Wheel, pan, bar and finger input end there too: it clamps the
 * position, places the content, sets the bars and then calls the change members. FSyncingBars
 * makes the box ignore the bars' own change events meanwhile, and FRealigning stops nested layout.
 * TScrollCalculations turns finger movement into ScrollBy calls and carries on by timer after the
 * lift.
 */
#include "framework/controls/fwScrollBox.h"

#include "framework/controls/fwStyle.h"
#include "framework/controls/fwTimer.h"
#include "framework/drawing/fwCanvas.h"

#include <algorithm>
#include <cmath>

namespace fw {

namespace {

constexpr float MinThumb = 8;
constexpr int InertiaInterval = 16;
/// Slower than this (units per millisecond), a lifted finger leaves the view where it is.
constexpr float MinInertiaSpeed = 0.05f;

std::uint64_t HostTicks()
{
    Host* host = CurrentHost();
    return host ? host->TickCount() : 0;
}

} // namespace

// TScrollBar

TScrollBar::TScrollBar(TComponent* owner) : TControl(owner)
{
    CanFocus = false;
    TabStop = false;
}

void TScrollBar::SetOrientation(TOrientation orientation)
{
    FOrientation = orientation;
    Repaint();
}

// A viewport larger than the range gives FMin, so the clamps in SetValue and SetRange never get an
// upper bound below the lower one.
float TScrollBar::MaxValue() const
{
    return std::max(FMin, FMax - FViewportSize);
}

void TScrollBar::SetValue(float value)
{
    value = std::clamp(value, FMin, MaxValue());
    if (value == FValue)
        return;
    FValue = value;
    Repaint();
    NotifyNative(ncState);
    if (OnChange)
        OnChange(this);
}

void TScrollBar::SetRange(float min, float max, float viewportSize)
{
    FMin = min;
    FMax = std::max(min, max);
    FViewportSize = std::max(0.0f, viewportSize);
    NotifyNative(ncState);
    Repaint();
    // The new limits are stored before the value is clamped, so an OnChange handler reads a
    // consistent range: with 0 to 100 and a viewport of 30, a value of 90 becomes 70.
    float clamped = std::clamp(FValue, FMin, MaxValue());
    if (clamped != FValue) {
        FValue = clamped;
        if (OnChange)
            OnChange(this);
    }
}

float TScrollBar::TrackLength() const
{
    return FOrientation == orVertical ? Height() : Width();
}

// The thumb takes the viewport's share of the range, but at least MinThumb and at most the track.
// With a track of 200, a range of 1000 and a viewport of 200 it is 40 long; at value 400 of a
// movable 800 it starts at 0.5 * 160 = 80. An empty range gives a thumb that fills the track.
TRectF TScrollBar::ThumbRect() const
{
    float track = TrackLength();
    float range = FMax - FMin;
    float thumb = range > 0 ? std::max(MinThumb, track * std::min(1.0f, FViewportSize / range)) : track;
    thumb = std::min(thumb, track);
    float movable = MaxValue() - FMin;
    float offset = movable > 0 ? (FValue - FMin) / movable * (track - thumb) : 0;
    if (FOrientation == orVertical)
        return {0, offset, Width(), offset + thumb};
    return {offset, 0, offset + thumb, Height()};
}

void TScrollBar::MouseDown(TMouseButton button, TShiftState shift, float x, float y)
{
    Inherited::MouseDown(button, shift, x, y);
    if (button != mbLeft)
        return;
    TRectF thumb = ThumbRect();
    float at = FOrientation == orVertical ? y : x;
    float start = FOrientation == orVertical ? thumb.Top : thumb.Left;
    float end = FOrientation == orVertical ? thumb.Bottom : thumb.Right;
    if (at >= start && at < end) {
        FDraggingThumb = true;
        // Where along the thumb it was gripped, so that it does not jump to put its start under
        // the pointer.
        FDragOffset = at - start;
    } else
        SetValue(FValue + (at < start ? -FViewportSize : FViewportSize));
}

void TScrollBar::MouseMove(TShiftState shift, float x, float y)
{
    Inherited::MouseMove(shift, x, y);
    if (!FDraggingThumb)
        return;
    TRectF thumb = ThumbRect();
    float thumbLength = FOrientation == orVertical ? thumb.Height() : thumb.Width();
    float free = TrackLength() - thumbLength;
    float at = (FOrientation == orVertical ? y : x) - FDragOffset;
    // The inverse of ThumbRect: with 160 free and a thumb start of 80, the value is 80 / 160 * 800
    // = 400. SetValue clamps a pointer beyond the track's ends, and a thumb that fills the track
    // leaves nothing to divide by.
    if (free > 0)
        SetValue(FMin + at / free * (MaxValue() - FMin));
}

void TScrollBar::MouseUp(TMouseButton button, TShiftState shift, float x, float y)
{
    FDraggingThumb = false;
    Inherited::MouseUp(button, shift, x, y);
}

void TScrollBar::Paint(TCanvas& canvas, const TRectF&)
{
    canvas.Fill() = TBrush(bkSolid, 0xFFF0F0F0);
    canvas.FillRect(LocalRect());
    canvas.Fill() = TBrush(bkSolid, 0xFFA0A0A0);
    canvas.FillRect(ThumbRect().Inflate(-2, -2));
}

// TScrollContent

TScrollContent::TScrollContent(TCustomScrollBox& box) : FBox(box)
{
    SetHitTest(false);
    ClipChildren = true;
}

TRectF TScrollContent::GetClipRect() const
{
    // The viewport, in content coordinates.
    TRectF viewport = TRectF::FromSize(FBox.ViewportPosition(), FBox.ViewportSize());
    // The box's clip is shifted by the content's position: scrolled down by 50 without padding,
    // the content sits at -50 and a clip top of 0 becomes 50.
    return viewport.Intersect(FBox.GetClipRect().Offset(-Position().X, -Position().Y));
}

void TScrollContent::ChildrenChanged()
{
    FBox.Realign();
}

// TScrollCalculations

TScrollCalculations::TScrollCalculations(TCustomScrollBox& owner) : FOwner(owner) { }

void TScrollCalculations::Dispose()
{
    FTimer.reset();
    Inherited::Dispose();
}

void TScrollCalculations::MouseDown(float x, float y)
{
    StopInertia();
    FDown = true;
    FLast = {x, y};
    FLastTime = HostTicks();
    FVelocity = {};
}

void TScrollCalculations::MouseMove(float x, float y)
{
    if (!FDown)
        return;
    TPointF delta = FLast - TPointF{x, y};
    std::uint64_t now = HostTicks();
    // The velocity stays as it was until the clock has advanced, which avoids a division by zero;
    // 8 units in 16 ms give 0.5.
    if (now > FLastTime) {
        float dt = static_cast<float>(now - FLastTime);
        FVelocity = {delta.X / dt, delta.Y / dt};
    }
    FLast = {x, y};
    FLastTime = now;
    MoveBy(delta);
}

void TScrollCalculations::MouseUp(float x, float y)
{
    if (!FDown)
        return;
    // The last stretch is applied while FDown still holds, since MouseMove ignores calls without
    // it. It also sets the final velocity, which is zero when the finger lifts where it rested.
    MouseMove(x, y);
    FDown = false;
    // A finger that rested before lifting does not throw the view.
    if (HostTicks() - FLastTime > 100)
        FVelocity = {};
    if (std::hypot(FVelocity.X, FVelocity.Y) < MinInertiaSpeed)
        return;
    FTickTime = HostTicks();
    FTimer = Make<TTimer>();
    FTimer->SetInterval(InertiaInterval);
    FTimer->OnTimer = TNotifyEvent(this, &TScrollCalculations::Tick);
}

void TScrollCalculations::StopInertia()
{
    // Tick gets here from within the timer's own event, so the timer is handed to DeleteLater
    // instead of being destroyed on the spot.
    if (FTimer)
        DeleteLater(std::move(FTimer));
    FVelocity = {};
}

void TScrollCalculations::MoveBy(TPointF delta)
{
    FOwner.ScrollBy(delta.X, delta.Y);
    DoChanged();
}

// Moves by the time really elapsed, not by the nominal interval. At 0.5 units per ms, a tick after
// 16 ms moves the view by 8 and slows it by 0.004 * 16 to 0.436; both axes shrink in proportion,
// so the direction holds.
void TScrollCalculations::Tick(TObject*)
{
    std::uint64_t now = HostTicks();
    float dt = static_cast<float>(now - FTickTime);
    FTickTime = now;
    TPointF before = FOwner.ViewportPosition();
    MoveBy({FVelocity.X * dt, FVelocity.Y * dt});
    float speed = std::hypot(FVelocity.X, FVelocity.Y);
    float slower = std::max(0.0f, speed - Deceleration * dt);
    // Besides running slow, a throw ends when the view did not move, as at the content's edge.
    if (slower < MinInertiaSpeed / 2 || FOwner.ViewportPosition() == before) {
        StopInertia();
        return;
    }
    FVelocity = {FVelocity.X * slower / speed, FVelocity.Y * slower / speed};
}

// TCustomScrollBox

void TCustomScrollBox::Publish(Properties<TCustomScrollBox>& table)
{
    table.Add("AutoHide", &TCustomScrollBox::AutoHide, &TCustomScrollBox::SetAutoHide).Default(false);
    table.Add("DisableMouseWheel", &TCustomScrollBox::DisableMouseWheel).Default(false);
    table.Add("ShowScrollBars", &TCustomScrollBox::ShowScrollBars, &TCustomScrollBox::SetShowScrollBars).Default(true);
    table.Add("ShowSizeGrip", &TCustomScrollBox::ShowSizeGrip, &TCustomScrollBox::SetShowSizeGrip).Default(false);
}

void TCustomScrollBox::Init()
{
    CanFocus = true;
    ClipChildren = true;
    Touch.DefaultInteractiveGestures.Include(igPan);
    Touch.InteractiveGestures.Include(igPan);
    Inherited::Init();
}

void TCustomScrollBox::CMGesture(TGestureEventInfo& info, bool& handled)
{
    Weak<TCustomScrollBox> self(this);
    Inherited::CMGesture(info, handled);
    if (!self || handled || info.GestureID != igiPan)
        return;
    // The position is worked out from the pan's start, not step by step, so a finger that
    // overshoots an edge and returns finds the same place. Start 300, viewport 100, finger at 260:
    // 100 - (260 - 300) = 140. Inertia events are marked handled but move nothing.
    if (info.Flags.Has(gfBegin)) {
        FPanStart = info.Location;
        FPanViewport = FViewport;
    } else if (!info.Flags.Has(gfInertia))
        SetViewportPosition(FPanViewport - (info.Location - FPanStart));
    handled = true;
}

void TCustomScrollBox::Dispose()
{
    FAni.reset();
    Inherited::Dispose();
    FContent = nullptr;
    FVBar = FHBar = nullptr;
}

TControl* TCustomScrollBox::ChildHost(TControl& child)
{
    // While a bar or the content is being added, its member is not yet set and IsAddToContent
    // could not tell it from a user's child; the flag keeps it on the box.
    if (FAddingOwnPart || !FContent || !IsAddToContent(child))
        return this;
    return FContent;
}

bool TCustomScrollBox::IsAddToContent(TControl& child) const
{
    return &child != FContent && &child != FVBar && &child != FHBar;
}

void TCustomScrollBox::ApplyStyle()
{
    Inherited::ApplyStyle();
    FAddingOwnPart = true;
    if (!FContent) {
        FContent = AddChild(Make<TScrollContent>(*this));
        FContent->Stored = false;
    }
    FAddingOwnPart = false;
    // CreateBars reads both flags and Realign lays out the bars it makes, hence this order.
    FStyleHasVBar = FindStyleResource("vscrollbar") != nullptr;
    FStyleHasHBar = FindStyleResource("hscrollbar") != nullptr;
    CreateBars();
    Realign();
}

void TCustomScrollBox::SetShowScrollBars(bool show)
{
    if (show == FShowScrollBars)
        return;
    FShowScrollBars = show;
    CreateBars();
    Realign();
}

void TCustomScrollBox::SetAutoHide(bool autoHide)
{
    if (autoHide == FAutoHide)
        return;
    FAutoHide = autoHide;
    Realign();
}

float TCustomScrollBox::BarThickness(bool vertical) const
{
    const TStyleResource* bar = FindStyleResource(vertical ? "vscrollbar" : "hscrollbar");
    return bar && bar->Size > 0 ? bar->Size : 16;
}

void TCustomScrollBox::CreateBars()
{
    auto update = [&](TScrollBar*& bar, bool want, TOrientation orientation) {
        if (want && !bar) {
            FAddingOwnPart = true;
            bar = AddChild(Make<TScrollBar>());
            FAddingOwnPart = false;
            // GetChildren passes on stored children only, so the bars stay out of streams.
            bar->Stored = false;
            bar->SetOrientation(orientation);
            bar->OnChange = TNotifyEvent(this, &TCustomScrollBox::BarChanged);
        } else if (!want && bar) {
            TScrollBar* old = std::exchange(bar, nullptr);
            if (Owned<TControl> owned = ExtractChild(old))
                DeleteLater(std::move(owned));
        }
    };
    update(FVBar, FShowScrollBars && FStyleHasVBar, orVertical);
    update(FHBar, FShowScrollBars && FStyleHasHBar, orHorizontal);
}

void TCustomScrollBox::SetShowSizeGrip(bool show)
{
    FShowSizeGrip = show;
    Repaint();
}

void TCustomScrollBox::Paint(TCanvas& canvas, const TRectF& area)
{
    Inherited::Paint(canvas, area);
    if (!FVBar || !FHBar || !FVBar->Visible() || !FHBar->Visible())
        return;
    TRectF corner{FVBar->Position().X, FHBar->Position().Y, Width(), Height()};
    canvas.Fill() = TBrush(bkSolid, 0xFFF0F0F0);
    canvas.FillRect(corner);
    if (!FShowSizeGrip)
        return;
    canvas.Stroke() = TStrokeBrush(bkSolid, 0xFF909090);
    // Diagonals from the bottom edge to the right edge: a corner 16 wide gets three, at 4, 8 and
    // 12.
    for (float d = 4; d < corner.Width(); d += 4)
        canvas.DrawLine({corner.Right - d, corner.Bottom - 1}, {corner.Right - 1, corner.Bottom - d});
}

TSizeF TCustomScrollBox::ViewportSize() const
{
    return FViewportSize;
}

TPointF TCustomScrollBox::MaxViewportPosition() const
{
    // Content smaller than the viewport gives 0, not a negative limit, which also keeps the clamp
    // in MoveViewport valid.
    return {std::max(0.0f, FContentBounds.Right - FViewportSize.Width),
        std::max(0.0f, FContentBounds.Bottom - FViewportSize.Height)};
}

TRectF TCustomScrollBox::DoCalcContentBounds()
{
    TRectF bounds;
    if (!FContent)
        return bounds;
    // Only right and bottom edges extend the bounds, starting from zero: a child ending at 90 with
    // a right margin of 10 gives 100. Hidden children do not count.
    for (TControl* child : FContent->Children()) {
        if (!child->Visible())
            continue;
        TRectF r = child->BoundsRect();
        r = {r.Left - child->Margins.Left, r.Top - child->Margins.Top, r.Right + child->Margins.Right,
            r.Bottom + child->Margins.Bottom};
        bounds.Right = std::max(bounds.Right, r.Right);
        bounds.Bottom = std::max(bounds.Bottom, r.Bottom);
    }
    return bounds;
}

void TCustomScrollBox::Realign()
{
    if (FRealigning || !FContent)
        return;
    FRealigning = true;
    try {
        DoRealign();
    } catch (...) {
        // Without this reset, one exception would make every later Realign return at once.
        FRealigning = false;
        throw;
    }
    FRealigning = false;
}

void TCustomScrollBox::DoRealign()
{
    TRectF old = FContentBounds;
    FContentBounds = DoCalcContentBounds();
    FContentBounds.Left = FContentBounds.Top = 0;
    float contentW = FContentBounds.Right;
    float contentH = FContentBounds.Bottom;
    float w = std::max(0.0f, Width() - Padding.Left - Padding.Right);
    float h = std::max(0.0f, Height() - Padding.Top - Padding.Bottom);
    float vThick = BarThickness(true);
    float hThick = BarThickness(false);

    // A bar that shows narrows the viewport, which may make the other bar needed.
    bool showV = FVBar && (!FAutoHide || contentH > h);
    if (showV)
        w = std::max(0.0f, w - vThick);
    bool showH = FHBar && (!FAutoHide || contentW > w);
    if (showH)
        h = std::max(0.0f, h - hThick);
    // True only with auto-hide, when the horizontal bar took height that the content needed. In a
    // box of 100 by 100 with bars of 16, content 150 wide and 95 high fits the height at first,
    // then finds 84 left, so both bars show. showH is already true, so the narrower width needs no
    // further test.
    if (FVBar && !showV && contentH > h) {
        showV = true;
        w = std::max(0.0f, w - vThick);
    }
    FViewportSize = {w, h};

    // SetRange may clamp a bar's value and raise OnChange; BarChanged must ignore that, as
    // MoveViewport settles the position below.
    FSyncingBars = true;
    if (FVBar) {
        FVBar->SetVisible(showV);
        FVBar->SetBounds(Width() - vThick, 0, vThick, std::max(0.0f, Height() - (showH ? hThick : 0)));
        FVBar->SetRange(0, contentH, h);
    }
    if (FHBar) {
        FHBar->SetVisible(showH);
        FHBar->SetBounds(0, Height() - hThick, std::max(0.0f, Width() - (showV ? vThick : 0)), hThick);
        FHBar->SetRange(0, contentW, w);
    }
    FSyncingBars = false;

    FContent->SetSize({std::max(contentW, w), std::max(contentH, h)});
    bool sizeChanged = old.Size() != FContentBounds.Size();
    // The current position is passed again because smaller content or a larger viewport may have
    // put it out of range. A changed size is reported even when the position stays.
    MoveViewport(FViewport, sizeChanged);
}

void TCustomScrollBox::Resize()
{
    Inherited::Resize();
    Realign();
}

void TCustomScrollBox::SetViewportPosition(TPointF position)
{
    MoveViewport(position, false);
}

void TCustomScrollBox::ScrollBy(float dx, float dy)
{
    MoveViewport({FViewport.X + dx, FViewport.Y + dy}, false);
}

// FViewport, the content and the bars are updated before the change members run, so these read the
// new state. With an extent of 600 and a viewport of 200, a request for 500 becomes 400.
void TCustomScrollBox::MoveViewport(TPointF position, bool contentSizeChanged)
{
    TPointF max = MaxViewportPosition();
    position = {std::clamp(position.X, 0.0f, max.X), std::clamp(position.Y, 0.0f, max.Y)};
    TPointF old = FViewport;
    if (position == old && !contentSizeChanged) {
        // The content still sits where the position says (the padding may have changed).
        if (FContent)
            FContent->SetPosition({Padding.Left - position.X, Padding.Top - position.Y});
        return;
    }
    FViewport = position;
    if (FContent)
        FContent->SetPosition({Padding.Left - position.X, Padding.Top - position.Y});
    FSyncingBars = true;
    if (FVBar)
        FVBar->SetValue(position.Y);
    if (FHBar)
        FHBar->SetValue(position.X);
    FSyncingBars = false;
    // A change member may free the box, so the weak reference is tested before each further step.
    Weak<TCustomScrollBox> self(this);
    if (old.Y != position.Y)
        VScrollChange();
    if (self && old.X != position.X)
        HScrollChange();
    if (self)
        ViewportPositionChange(old, position, contentSizeChanged);
    if (self)
        Repaint();
}

void TCustomScrollBox::BarChanged(TObject* sender)
{
    if (FSyncingBars)
        return;
    TPointF position = FViewport;
    // Only the sender's axis comes from its bar; the other keeps the current position.
    if (sender == FVBar)
        position.Y = FVBar->Value();
    else if (sender == FHBar)
        position.X = FHBar->Value();
    MoveViewport(position, false);
}

void TCustomScrollBox::ViewportPositionChange(TPointF oldPosition, TPointF newPosition, bool contentSizeChanged)
{
    if (OnViewportPositionChange)
        OnViewportPositionChange(this, oldPosition, newPosition, contentSizeChanged);
}

void TCustomScrollBox::MouseWheel(TShiftState shift, int wheelDelta, bool& handled)
{
    Inherited::MouseWheel(shift, wheelDelta, handled);
    if (handled || DisableMouseWheel || wheelDelta == 0)
        return;
    bool horizontal = shift.Has(ssHorizontal) || shift.Has(ssShift);
    TScrollBar* bar = horizontal ? FHBar : FVBar;
    float viewport = horizontal ? FViewportSize.Width : FViewportSize.Height;
    float smallChange = bar ? bar->SmallChange : 1;
    // A notch scrolls a tenth of the viewport, and at least three small changes.
    float step = std::max(3 * smallChange, viewport / 10) * static_cast<float>(wheelDelta) / 120;
    // With a viewport of 400, a delta of 120 gives a step of 40 and a delta of 60 gives 20; a
    // viewport of 20 gives 3 rather than 2, at a small change of 1. The sign is turned, so a
    // positive delta scrolls towards the start.
    TPointF before = FViewport;
    if (horizontal)
        ScrollBy(-step, 0);
    else
        ScrollBy(0, -step);
    // At an edge nothing moves, and the event stays unhandled.
    handled = FViewport != before;
}

void TCustomScrollBox::GetChildren(const TGetChildProc& proc, TComponent* root)
{
    // Loops over a copy, so a callback that alters the child list does not disturb the iteration.
    // The content itself is skipped and its children are reported in its place.
    for (TControl* child : std::vector<TControl*>(Children()))
        if (child != FContent && child->Stored)
            proc(*child);
    if (FContent)
        FContent->GetChildren(proc, root);
}

TScrollCalculations* TCustomScrollBox::AniCalculations()
{
    if (!FAni)
        FAni = CreateAniCalculations();
    return FAni.get();
}

Owned<TScrollCalculations> TCustomScrollBox::CreateAniCalculations()
{
    return Make<TScrollCalculations>(*this);
}

void TCustomScrollBox::AniMouseDown(bool, float x, float y)
{
    AniCalculations()->MouseDown(x, y);
}

void TCustomScrollBox::AniMouseMove(bool, float x, float y)
{
    AniCalculations()->MouseMove(x, y);
}

void TCustomScrollBox::AniMouseUp(bool, float x, float y)
{
    AniCalculations()->MouseUp(x, y);
}

void TCustomScrollBox::MouseDown(TMouseButton button, TShiftState shift, float x, float y)
{
    Weak<TCustomScrollBox> self(this);
    Inherited::MouseDown(button, shift, x, y);
    if (self && button == mbLeft && shift.Has(ssTouch))
        AniMouseDown(true, x, y);
}

void TCustomScrollBox::MouseMove(TShiftState shift, float x, float y)
{
    Weak<TCustomScrollBox> self(this);
    Inherited::MouseMove(shift, x, y);
    // Tests FAni directly, because AniCalculations would create the object for a box that was
    // never touched.
    if (self && FAni && FAni->Down())
        AniMouseMove(shift.Has(ssTouch), x, y);
}

void TCustomScrollBox::MouseUp(TMouseButton button, TShiftState shift, float x, float y)
{
    Weak<TCustomScrollBox> self(this);
    Inherited::MouseUp(button, shift, x, y);
    if (self && FAni && FAni->Down())
        AniMouseUp(shift.Has(ssTouch), x, y);
}

} // namespace fw
