/*
 * Holds the tree of controls and the state each one carries: parentage, ownership, bounds,
 * transform, focus, pointer and style. A parent lists its children in FChildren for order and in
 * FOwnedChildren for lifetime, and a child may be in the first without the second. The setters of
 * bounds repaint the old and new area, tell the host and let the parent lay out its children
 * again; that layout calls the same setters, and FAligning and FAnchoring keep the two from
 * chasing each other. Coordinates climb to the form through LocalMatrix and come back through its
 * inverse.
 */
#include "framework/controls/fwControl.h"
#include "framework/controls/fwControl.Impl.h"

#include "framework/controls/fwDragDrop.h"
#include "framework/controls/fwForm.h"
#include "framework/controls/fwMenu.h"
#include "framework/controls/fwStyle.h"
#include "framework/core/fwException.h"
#include "framework/core/fwScopeGuard.h"
#include "framework/core/fwStrUtils.h"
#include "framework/drawing/fwBitmap.h"
#include "framework/drawing/fwCanvas.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace fw {

using detail::IsTranslation;
using detail::MapRect;
using detail::Unclipped;

namespace {

/// Calls `fn` for the control and each of its descendants that a host may show natively.
template <class F> void ForEachNative(TControl& control, F&& fn)
{
    if (control.NativeKind() != nkNone)
        fn(control);
    // Parents come before their children. The list is walked as it stands, so `fn` must not add or
    // remove children.
    for (TControl* child : control.Children())
        ForEachNative(*child, fn);
}

} // namespace

// TControl

TControl::TControl(TComponent* owner)
    : TComponent(owner)
    , FPositionObject(Make<TPosition>(*this))
    , FMarginsObject(Make<TBoundsObject>(*this, &TControl::Margins))
    , FPaddingObject(Make<TBoundsObject>(*this, &TControl::Padding))
    , FTouchTargetExpansionObject(Make<TBoundsObject>(*this, &TControl::TouchTargetExpansion))
    , FSizeObject(Make<TControlSize>(*this, &TControl::SizePoint, &TControl::SetSizePoint))
    , FRotationCenterObject(
          Make<TRotationCenter>(*this, &TControl::RotationCenterPoint, &TControl::SetRotationCenterPoint))
    , FScaleObject(Make<TControlScale>(*this, &TControl::ScalePoint, &TControl::SetScalePoint))
    , FTouchObject(Make<TTouchObject>(*this))
{
}

void TControl::Publish(Properties<TControl>& table)
{
    table.Add("Align", &TControl::Align, &TControl::SetAlign).Default(alNone);
    table.Add("Cursor", &TControl::Cursor, &TControl::SetCursor).Default(crDefault);
    table.Add("Enabled", &TControl::Enabled, &TControl::SetEnabled).Default(true);
    table.Add("Height", &TControl::Height, &TControl::SetHeight);
    table.Add("Hint", &TControl::Hint);
    table.Add("HitTest", &TControl::HitTest, &TControl::SetHitTest).Default(true);
    table.Add("Position", &TControl::PositionObject);
    table.Add("ShowHint", &TControl::ShowHint, &TControl::SetShowHint)
        .Default(false)
        .Stored(&TControl::IsShowHintStored);
    table.Add("StyleLookup", &TControl::StyleLookupName, &TControl::SetStyleLookup);
    table.Add("TabOrder", &TControl::TabOrder).Default(0);
    table.Add("TabStop", &TControl::TabStop).Default(true);
    table.Add("Visible", &TControl::Visible, &TControl::SetVisible).Default(true);
    table.Add("Width", &TControl::Width, &TControl::SetWidth);
}

void TControl::GetChildren(const TGetChildProc& proc, TComponent*)
{
    for (TControl* child : std::vector<TControl*>(FChildren))
        if (child->Stored)
            proc(*child);
}

void TControl::SetParentComponent(TComponent* parent)
{
    if (auto* control = dynamic_cast<TControl*>(parent))
        SetParent(control);
}

void TControl::Init()
{
    Inherited::Init();
    ApplyStyle();
    if (OnApplyStyleLookup)
        OnApplyStyleLookup(this);
}

TCanvas& TControl::Canvas() const
{
    // While the form paints, this is the canvas being painted on; at other times it is one that
    // serves for measuring.
    if (TForm* form = Form(); form && form->FPaintCanvas)
        return *form->FPaintCanvas;
    return MeasuringCanvas();
}

void TControl::Dispose()
{
    // The host hears once, from the top of what goes, of every native control that leaves with it.
    bool top = !FParent || !FParent->FDisposing;
    // Set before anything else: from here on InvalidateRect and AlignChildren do nothing, and the
    // children disposed below see that they are not the top. The form is told before Unlink, as
    // Form() finds it through the parents.
    FDisposing = true;
    if (TForm* form = Form(); form && form != this) {
        form->ControlRemoved(*this);
        if (top)
            ForEachNative(*this, [](TControl& c) { c.NotifyNative(ncRemoved); });
    }
    DisposeChildren();
    Unlink();
    Inherited::Dispose();
}

void TControl::DisposeChildren()
{
    // The flag stops Unlink from laying out and repainting this control for each child that goes.
    // The former value comes back for a call made outside Dispose.
    bool wasDisposing = std::exchange(FDisposing, true);
    // Children owned elsewhere only lose their parent; owned ones go, the front one first.
    for (TControl* child : std::vector<TControl*>(FChildren)) {
        bool owned = std::ranges::any_of(FOwnedChildren, [&](const Owned<TControl>& c) { return c.get() == child; });
        if (!owned) {
            child->Unlink();
            child->ParentChanged();
        }
    }
    while (!FOwnedChildren.empty()) {
        // Leaves the list before it is destroyed, so that whatever its end sets off finds the list
        // in order.
        Owned<TControl> child = std::move(FOwnedChildren.back());
        FOwnedChildren.pop_back();
        child.reset();
    }
    FDisposing = wasDisposing;
}

// Tree

bool TControl::IsAncestorOf(const TControl* control) const
{
    // Starts at the control itself, so a control counts as its own ancestor; SetParent relies on
    // that to refuse itself as parent.
    for (auto* c = control; c; c = c->FParent)
        if (c == this)
            return true;
    return false;
}

Owned<TControl> TControl::TakeOwned(TControl* child)
{
    // Moves only the ownership; the child stays linked until Unlink. Null means that this control
    // does not own it.
    auto it = std::ranges::find_if(FOwnedChildren, [&](const Owned<TControl>& c) { return c.get() == child; });
    if (it == FOwnedChildren.end())
        return nullptr;
    Owned<TControl> result = std::move(*it);
    FOwnedChildren.erase(it);
    return result;
}

void TControl::Unlink()
{
    if (!FParent)
        return;
    TControl* parent = std::exchange(FParent, nullptr);
    // The rule was measured against the old parent's size.
    FAnchorRule.reset();
    std::erase(parent->FChildren, this);
    if (!parent->FDisposing) {
        parent->ChildLayoutChanged();
        // The parent is asked, as this control no longer has a way up to the form.
        parent->InvalidateRect(BoundsRect());
    }
}

void TControl::SetParent(TControl* parent)
{
    if (parent)
        parent = parent->ChildHost(*this);
    // Compared after ChildHost, which may have named another control as the real parent.
    if (parent == FParent)
        return;
    if (parent && IsAncestorOf(parent))
        throw Exception("A control cannot become a child of itself or of its descendants");
    // A control that its parent does not own falls through and is only unlinked, not released.
    if (!parent) {
        if (Owned<TControl> owned = FParent->TakeOwned(this)) {
            // Unparenting a control that its parent owned releases it.
            if (TForm* form = Form()) {
                form->ControlRemoved(*this);
                ForEachNative(*this, [](TControl& c) { c.NotifyNative(ncRemoved); });
            }
            Unlink();
            DeleteLater(std::move(owned));
            return;
        }
    }
    TForm* oldForm = Form();
    // Form and ownership are looked up before Unlink clears the parent. Removal is announced while
    // the old form can still be reached, and arrival only once the new one can be, because
    // NotifyNative goes through Form().
    Owned<TControl> owned = FParent ? FParent->TakeOwned(this) : nullptr;
    if (oldForm && oldForm != this) {
        oldForm->ControlRemoved(*this);
        ForEachNative(*this, [](TControl& c) { c.NotifyNative(ncRemoved); });
    }
    Unlink();
    if (parent) {
        FParent = parent;
        parent->FChildren.push_back(this);
        if (owned)
            parent->FOwnedChildren.push_back(std::move(owned));
        parent->ChildLayoutChanged();
        if (Form())
            ForEachNative(*this, [](TControl& c) { c.NotifyNative(ncAdded); });
    }
    ParentChanged();
    Repaint();
}

void TControl::AdoptChild(Owned<TControl> child)
{
    if (!child)
        return;
    TControl* raw = child.get();
    TControl* host = ChildHost(*raw);
    // `child` holds the ownership, so the old parent has none to give up and this call only
    // unlinks.
    if (raw->FParent)
        raw->SetParent(nullptr);
    if (raw->IsAncestorOf(host))
        throw Exception("A control cannot become a child of itself or of its descendants");
    host->FOwnedChildren.push_back(std::move(child));
    raw->FParent = host;
    host->FChildren.push_back(raw);
    host->ChildLayoutChanged();
    if (raw->Form())
        ForEachNative(*raw, [](TControl& c) { c.NotifyNative(ncAdded); });
    raw->ParentChanged();
    raw->Repaint();
}

// Hands the child to the caller, who then owns it. A child that this control does not own stays
// where it is and null comes back.
Owned<TControl> TControl::ExtractChild(TControl* child)
{
    Owned<TControl> owned = TakeOwned(child);
    if (!owned)
        return nullptr;
    if (TForm* form = Form())
        form->ControlRemoved(*child);
    ForEachNative(*child, [](TControl& c) { c.NotifyNative(ncRemoved); });
    child->Unlink();
    child->ParentChanged();
    return owned;
}

// Takes the control out of its parent and gives it up for deletion; one that its parent does not
// own stays in place.
void TControl::Release()
{
    if (!FParent)
        return;
    TControl* parent = FParent;
    Owned<TControl> owned = parent->ExtractChild(this);
    if (owned)
        DeleteLater(std::move(owned));
}

TControl* TControl::Child(int index) const
{
    if (index < 0 || index >= ChildrenCount())
        throw EListError("Control index out of bounds");
    return FChildren[static_cast<std::size_t>(index)];
}

void TControl::BringToFront()
{
    if (!FParent)
        return;
    // The last child is painted last and hit first, so it stands in front. The same order decides
    // which of several children with equal alignment is placed first.
    auto& siblings = FParent->FChildren;
    std::erase(siblings, this);
    siblings.push_back(this);
    Repaint();
}

void TControl::SendToBack()
{
    if (!FParent)
        return;
    auto& siblings = FParent->FChildren;
    std::erase(siblings, this);
    siblings.insert(siblings.begin(), this);
    Repaint();
}

TForm* TControl::Form() const
{
    const TControl* c = this;
    while (c->FParent)
        c = c->FParent;
    // The root of the parents counts, and a form without a parent is its own root. The class test
    // makes the cast valid; a tree without a form gives null.
    return c->InheritsFrom(TForm::StaticClass()) ? static_cast<TForm*>(const_cast<TControl*>(c)) : nullptr;
}

// Bounds

void TControl::SetPosition(TPointF position)
{
    // A move from outside makes the new place the one to anchor from, even if the position is the
    // same; moves made by AnchorChildren keep the rule.
    if (!FAnchoring)
        FAnchorRule.reset();
    if (position == FPosition)
        return;
    Repaint();
    FPosition = position;
    Moved();
    Repaint();
    NotifyNative(ncBounds);
    if (FParent && !FParent->FDisposing)
        FParent->ChildLayoutChanged();
}

void TControl::SetSize(TSizeF size)
{
    if (!FAnchoring)
        FAnchorRule.reset();
    size.Width = std::max(size.Width, 0.0f);
    size.Height = std::max(size.Height, 0.0f);
    if (size == FSize)
        return;
    Repaint();
    TSizeF old = std::exchange(FSize, size);
    Resize();
    // Anchored children need the size before the change. Aligned ones come next and share out the
    // new area.
    AnchorChildren(old);
    AlignChildren();
    Repaint();
    NotifyNative(ncBounds);
    if (OnResized)
        OnResized(this);
    if (FParent && !FParent->FDisposing)
        FParent->ChildLayoutChanged();
}

void TControl::SetBounds(float x, float y, float width, float height)
{
    // Two separate steps, so handlers and the parent's layout can run between them with the new
    // position and the old size.
    SetPosition({x, y});
    SetSize({width, height});
}

void TControl::AnchorChildren(TSizeF old)
{
    if (FSize == old)
        return;
    // One axis: both edges stretch, the far edge moves, neither keeps the centre in proportion. Each child is
    // placed from where it stood when it was last placed otherwise, so that a parent shrunk to nothing and
    // grown again gives its children back their bounds.
    auto follow = [](bool nearEdge, bool farEdge, float& at, float& extent, float ruleSize, float newSize) {
        // Take a parent going from 200 to 300 and a child at 50, 100 wide: with both edges it
        // becomes 200 wide, with the far edge it moves to 150, with neither its centre goes from
        // 100 to 150, so it starts at 100. The near edge alone changes nothing.
        if (nearEdge && farEdge)
            extent = std::max(0.0f, extent + newSize - ruleSize);
        else if (farEdge)
            at += newSize - ruleSize;
        else if (!nearEdge && ruleSize > 0)
            at = (at + extent / 2) * newSize / ruleSize - extent / 2;
    };
    for (TControl* c : std::vector<TControl*>(FChildren)) {
        if (c->FAlign != alNone || c->FAnchors == AnchorAlign)
            continue;
        // Taken at the first resize after the child was last placed and kept through the following
        // ones, so that rounding and clamping at 0 do not add up.
        if (!c->FAnchorRule)
            c->FAnchorRule = TAnchorRule{c->BoundsRect(), old};
        const TAnchorRule rule = *c->FAnchorRule;
        float x = rule.Bounds.Left, y = rule.Bounds.Top, w = rule.Bounds.Width(), h = rule.Bounds.Height();
        follow(c->FAnchors.Has(akLeft), c->FAnchors.Has(akRight), x, w, rule.ParentSize.Width, FSize.Width);
        follow(c->FAnchors.Has(akTop), c->FAnchors.Has(akBottom), y, h, rule.ParentSize.Height, FSize.Height);
        // A handler run by SetBounds may free the child, so the flag is cleared through a weak
        // reference, also when an exception leaves the loop.
        Weak<TControl> child(c);
        c->FAnchoring = true;
        ScopeGuard done([&] {
            if (TControl* alive = child.Get())
                alive->FAnchoring = false;
        });
        c->SetBounds(x, y, w, h);
    }
}

// Transform

bool TControl::HasTransform() const
{
    // Exact comparisons: a full turn of 360 degrees still counts as a transform.
    return FRotationAngle != 0 || FScale.X != 1 || FScale.Y != 1;
}

TMatrix TControl::LocalMatrix() const
{
    if (!HasTransform())
        return TMatrix::Translation(FPosition.X, FPosition.Y);
    // The matrices apply from left to right: scale, turn about the centre, then move to the
    // position. The centre is taken in the scaled size: 100 wide at scale 2 with 0.5 turns about
    // 100.
    const float cx = FRotationCenter.X * FSize.Width * FScale.X;
    const float cy = FRotationCenter.Y * FSize.Height * FScale.Y;
    return TMatrix::Scaling(FScale.X, FScale.Y) * TMatrix::Translation(-cx, -cy)
        * TMatrix::Rotation(FRotationAngle * std::numbers::pi_v<float> / 180) * TMatrix::Translation(cx, cy)
        * TMatrix::Translation(FPosition.X, FPosition.Y);
}

TMatrix TControl::AbsoluteMatrix() const
{
    // From the control outwards, leaving out the root, whose position is not part of the form's
    // coordinates. A button at (10, 5) in a panel at (20, 30) gets a translation by (30, 35).
    TMatrix m;
    for (const TControl* c = this; c->FParent; c = c->FParent)
        m = m * c->LocalMatrix();
    return m;
}

void TControl::TransformChanged(const std::function<void()>& change)
{
    Repaint();
    change();
    Repaint();
    if (FParent && !FParent->FDisposing)
        FParent->ChildLayoutChanged();
}

void TControl::SetRotationAngle(float degrees)
{
    // NaN or infinity would spoil each matrix built from it, so such values are ignored.
    if (!std::isfinite(degrees) || degrees == FRotationAngle)
        return;
    TransformChanged([&] { FRotationAngle = degrees; });
}

void TControl::SetRotationCenterPoint(TPointF center)
{
    if (!std::isfinite(center.X) || !std::isfinite(center.Y) || center == FRotationCenter)
        return;
    TransformChanged([&] { FRotationCenter = center; });
}

void TControl::SetScalePoint(TPointF scale)
{
    if (!std::isfinite(scale.X) || !std::isfinite(scale.Y) || scale == FScale)
        return;
    TransformChanged([&] { FScale = scale; });
}

void TControl::SetOpacity(float opacity)
{
    // clamp cannot order NaN, so it is made fully opaque first.
    opacity = std::isnan(opacity) ? 1 : std::clamp(opacity, 0.0f, 1.0f);
    if (opacity == FOpacity)
        return;
    FOpacity = opacity;
    Repaint();
}

TPointF TControl::ParentToLocal(TPointF point) const
{
    if (!HasTransform())
        return point - FPosition;
    if (std::optional<TMatrix> inverse = LocalMatrix().Inverse())
        return inverse->Transform(point);
    // A control scaled to nothing holds no point.
    return {-1e30f, -1e30f};
}

TRectF TControl::ParentRectToLocal(const TRectF& rect) const
{
    if (!HasTransform())
        return rect.Offset(-FPosition.X, -FPosition.Y);
    // For a turned control the result is the box around the mapped rectangle, which can be larger
    // than the rectangle itself.
    if (std::optional<TMatrix> inverse = LocalMatrix().Inverse())
        return MapRect(*inverse, rect);
    return {};
}

TPointF TControl::LocalToAbsolute(TPointF point) const
{
    for (const TControl* c = this; c->FParent; c = c->FParent)
        point = c->HasTransform() ? c->LocalMatrix().Transform(point) : point + c->FPosition;
    return point;
}

TPointF TControl::AbsoluteToLocal(TPointF point) const
{
    if (!FParent)
        return point;
    // The parents' transforms are undone from the root inwards, the reverse of LocalToAbsolute.
    return ParentToLocal(FParent->AbsoluteToLocal(point));
}

TRectF TControl::AbsoluteRect() const
{
    const TMatrix m = AbsoluteMatrix();
    if (IsTranslation(m))
        return TRectF::FromSize({m.m31, m.m32}, FSize);
    return MapRect(m, LocalRect());
}

TPointF TControl::LocalToScreen(TPointF point) const
{
    TPointF absolute = LocalToAbsolute(point);
    TForm* form = Form();
    if (!form)
        return absolute;
    if (THostWindow* window = form->FWindow.get())
        return window->ClientToScreen(absolute);
    // Without a window the form's own position stands in for the window's; ScreenToLocal does the
    // same in reverse.
    return absolute + form->Position();
}

TPointF TControl::ScreenToLocal(TPointF point) const
{
    TForm* form = Form();
    TPointF absolute = point;
    if (form) {
        if (THostWindow* window = form->FWindow.get())
            absolute = window->ScreenToClient(point);
        else
            absolute = point - form->Position();
    }
    return AbsoluteToLocal(absolute);
}

TRectF TControl::ChildrenClip() const
{
    // What children may show, in this control's coordinates. A control that does not clip passes
    // on the limit of its parents, so a child may stick out up to the next clipping ancestor.
    if (ClipChildren)
        return GetClipRect();
    if (!FParent)
        return Unclipped;
    return ParentRectToLocal(FParent->ChildrenClip());
}

TRectF TControl::GetClipRect() const
{
    TRectF rect = LocalRect();
    // With a clipping panel 100 wide and a child at 80, 40 wide, the panel's area becomes -80 to
    // 20 in the child, which leaves it 0 to 20.
    if (FParent)
        rect = rect.Intersect(ParentRectToLocal(FParent->ChildrenClip()));
    return rect;
}

// Alignment

void TControl::SetAlign(TAlignLayout align)
{
    if (align == FAlign)
        return;
    FAlign = align;
    FAnchorRule.reset();
    if (FParent)
        FParent->ChildLayoutChanged();
}

void TControl::ChildLayoutChanged()
{
    AlignChildren();
    ChildrenChanged();
}

void TControl::AlignChildren()
{
    // Placing a child calls back here through ChildLayoutChanged; FAligning ends that round.
    if (FAligning || FDisposing)
        return;
    bool any = std::ranges::any_of(FChildren, [](TControl* c) { return c->FAlign != alNone && c->FVisible; });
    if (!any)
        return;
    FAligning = true;
    // Padding wider than the control gives an empty area, not a reversed one.
    TRectF area{Padding.Left, Padding.Top, std::max(Padding.Left, FSize.Width - Padding.Right),
        std::max(Padding.Top, FSize.Height - Padding.Bottom)};
    auto place = [](TControl* c, float x, float y, float w, float h) {
        c->SetBounds(x, y, std::max(0.0f, w), std::max(0.0f, h));
    };
    // Edges first, in child order, then what is left for the client.
    for (TAlignLayout pass : {alTop, alBottom, alLeft, alRight, alClient, alContents})
        for (TControl* c : std::vector<TControl*>(FChildren)) {
            if (c->FAlign != pass || !c->FVisible)
                continue;
            const TBounds& m = c->Margins;
            float outerW = area.Width() - m.Left - m.Right;
            float outerH = area.Height() - m.Top - m.Bottom;
            switch (pass) {
            case alTop:
                place(c, area.Left + m.Left, area.Top + m.Top, outerW, c->Height());
                // The height is read after placing, as the child may have changed it. In an area
                // 200 wide that starts at 0, a child 30 high with margins of 5 goes to (5, 5), 190
                // wide, and the area then starts at 40.
                area.Top = std::min(area.Bottom, area.Top + m.Top + c->Height() + m.Bottom);
                break;
            case alBottom:
                place(c, area.Left + m.Left, area.Bottom - m.Bottom - c->Height(), outerW, c->Height());
                area.Bottom = std::max(area.Top, area.Bottom - m.Top - c->Height() - m.Bottom);
                break;
            case alLeft:
                place(c, area.Left + m.Left, area.Top + m.Top, c->Width(), outerH);
                area.Left = std::min(area.Right, area.Left + m.Left + c->Width() + m.Right);
                break;
            case alRight:
                place(c, area.Right - m.Right - c->Width(), area.Top + m.Top, c->Width(), outerH);
                area.Right = std::max(area.Left, area.Right - m.Left - c->Width() - m.Right);
                break;
            case alClient:
                // Takes nothing from the area, so several client children lie over one another.
                place(c, area.Left + m.Left, area.Top + m.Top, outerW, outerH);
                break;
            case alContents:
                // Measured from the whole control, regardless of Padding and of what the edges
                // took.
                place(c, m.Left, m.Top, FSize.Width - m.Left - m.Right, FSize.Height - m.Top - m.Bottom);
                break;
            case alNone:
                break;
            }
        }
    FAligning = false;
}

// State

void TControl::SetVisible(bool visible)
{
    if (visible == FVisible)
        return;
    // Has to come while the control is still visible, since InvalidateRect ignores a hidden one.
    if (!visible)
        Repaint();
    FVisible = visible;
    if (!visible) {
        if (TForm* form = Form(); form && form != this)
            form->ControlRemoved(*this);
    } else
        Repaint();
    NotifyNative(ncState);
    // Hidden children take no part in AlignChildren, so aligned siblings close the gap or make
    // room.
    if (FParent && !FParent->FDisposing)
        FParent->ChildLayoutChanged();
}

bool TControl::ParentedVisible() const
{
    for (const TControl* c = this; c; c = c->FParent)
        if (!c->FVisible)
            return false;
    return true;
}

void TControl::SetEnabled(bool enabled)
{
    if (enabled == FEnabled)
        return;
    FEnabled = enabled;
    if (!enabled) {
        if (TForm* form = Form(); form && form != this)
            form->ControlRemoved(*this);
    }
    NotifyNative(ncState);
    Repaint();
}

bool TControl::AbsoluteEnabled() const
{
    for (const TControl* c = this; c; c = c->FParent)
        if (!c->FEnabled)
            return false;
    return true;
}

void TControl::SetCursor(TCursor cursor)
{
    FCursor = cursor;
    if (TForm* form = Form())
        form->SyncCursor();
}

TCursor TControl::InheritedCursor() const
{
    for (const TControl* c = this; c; c = c->FParent)
        if (c->FCursor != crDefault)
            return c->FCursor;
    return crDefault;
}

bool TControl::ShowHint() const
{
    // Follows the parent until SetShowHint is called, which ends that even if it sets the same
    // value.
    if (FParentShowHint && FParent)
        return FParent->ShowHint();
    return FShowHint;
}

void TControl::SetShowHint(bool show)
{
    FShowHint = show;
    FParentShowHint = false;
}

TPopupMenu* TControl::PopupMenu() const
{
    return FPopupMenu.Get();
}

void TControl::SetPopupMenu(TPopupMenu* menu)
{
    FPopupMenu = menu;
}

// Focus

bool TControl::CanBeFocused() const
{
    return CanFocus && ParentedVisible() && AbsoluteEnabled() && Form() != nullptr;
}

bool TControl::IsFocused() const
{
    TForm* form = Form();
    return form && form->Focused() == this;
}

void TControl::SetFocus()
{
    if (CanBeFocused())
        Form()->SetFocused(this);
}

void TControl::ResetFocus()
{
    if (IsFocused())
        Form()->SetFocused(nullptr);
}

void TControl::DoEnter()
{
    if (OnEnter)
        OnEnter(this);
}

void TControl::DoExit()
{
    if (OnExit)
        OnExit(this);
}

// Mouse

void TControl::Capture()
{
    if (TForm* form = Form())
        form->SetCaptured(this);
}

void TControl::ReleaseCapture()
{
    if (TForm* form = Form(); form && form->Captured() == this)
        form->SetCaptured(nullptr);
}

bool TControl::IsCaptured() const
{
    TForm* form = Form();
    return form && form->Captured() == this;
}

TControl* TControl::ObjectAtPoint(TPointF absolute)
{
    // Hides the whole branch from the pointer, so the point may hit what lies behind.
    if (!FVisible || !FEnabled)
        return nullptr;
    TPointF local = AbsoluteToLocal(absolute);
    if (!ClipChildren || GetClipRect().Contains(local)) {
        // From the front, the reverse of the painting order. Children come before the control's
        // own HitTest, so they stay reachable when it is off.
        for (auto it = FChildren.rbegin(); it != FChildren.rend(); ++it)
            if (TControl* hit = (*it)->ObjectAtPoint(absolute))
                return hit;
    }
    if (!FHitTest)
        return nullptr;
    // The touch target may reach past the rectangle, but not past what the parents show. Each clipping parent
    // is asked in its own coordinates: mapped into a turned control, its rectangle would be only a bound.
    const TBounds& e = TouchTargetExpansion;
    // A control 20 wide with an expansion of 10 on both sides accepts from -10 to 30.
    TRectF target{-e.Left, -e.Top, FSize.Width + e.Right, FSize.Height + e.Bottom};
    if (!target.Contains(local))
        return nullptr;
    for (const TControl* p = FParent; p; p = p->FParent)
        if (p->ClipChildren && !p->LocalRect().Contains(p->AbsoluteToLocal(absolute)))
            return nullptr;
    return this;
}

// Like the other event methods here, it calls the handler if one is set; a class that overrides it
// without calling this version silences the handler.
void TControl::MouseDown(TMouseButton button, TShiftState shift, float x, float y)
{
    if (OnMouseDown)
        OnMouseDown(this, button, shift, x, y);
}

void TControl::MouseMove(TShiftState shift, float x, float y)
{
    if (OnMouseMove)
        OnMouseMove(this, shift, x, y);
}

void TControl::MouseUp(TMouseButton button, TShiftState shift, float x, float y)
{
    if (OnMouseUp)
        OnMouseUp(this, button, shift, x, y);
}

void TControl::MouseWheel(TShiftState shift, int wheelDelta, bool& handled)
{
    if (OnMouseWheel)
        OnMouseWheel(this, shift, wheelDelta, handled);
}

void TControl::Click()
{
    if (OnClick)
        OnClick(this);
}

void TControl::DblClick()
{
    if (OnDblClick)
        OnDblClick(this);
}

void TControl::DoMouseEnter()
{
    if (OnMouseEnter)
        OnMouseEnter(this);
}

void TControl::DoMouseLeave()
{
    if (OnMouseLeave)
        OnMouseLeave(this);
}

bool TControl::ShowContextMenu(TPointF screenPoint)
{
    for (TControl* c = this; c; c = c->FParent)
        if (TPopupMenu* menu = c->PopupMenu()) {
            // The menu may belong to an ancestor, but it is told which control was asked.
            menu->SetPopupComponent(this);
            menu->Popup(screenPoint.X, screenPoint.Y);
            return true;
        }
    return false;
}

// Keys and gestures

void TControl::KeyDown(std::uint16_t& key, WideChar& keyChar, TShiftState shift)
{
    // Key and character go by reference, so a handler can change them for the caller.
    if (OnKeyDown)
        OnKeyDown(this, key, keyChar, shift);
}

void TControl::KeyUp(std::uint16_t& key, WideChar& keyChar, TShiftState shift)
{
    if (OnKeyUp)
        OnKeyUp(this, key, keyChar, shift);
}

void TControl::CMGesture(TGestureEventInfo& info, bool& handled)
{
    if (OnGesture)
        OnGesture(this, info, handled);
}

void TControl::Tap(TPointF point)
{
    if (OnTap)
        OnTap(this, point);
}

// Drag and drop

void TControl::DragEnter(const TDragObject& data, TPointF point)
{
    if (OnDragEnter)
        OnDragEnter(this, data, point);
}

void TControl::DragOver(const TDragObject& data, TPointF point, TDragOperation& operation)
{
    if (OnDragOver)
        OnDragOver(this, data, point, operation);
}

void TControl::DragDrop(const TDragObject& data, TPointF point)
{
    if (OnDragDrop)
        OnDragDrop(this, data, point);
}

void TControl::DragLeave()
{
    if (OnDragLeave)
        OnDragLeave(this);
}

void TControl::DragEnd()
{
    if (OnDragEnd)
        OnDragEnd(this);
}

void TControl::BeginAutoDrag()
{
    // Shared ownership: the drag data holds its own share of the picture, while the local one
    // keeps the plain pointer good for the duration of the call.
    std::shared_ptr<const TBitmap> picture = MakeScreenshot();
    TDragObject data;
    data.Source = this;
    data.Data = picture;
    BeginDragDrop(*this, std::move(data), picture.get());
}

// Size and style

void TControl::Resize()
{
    if (OnResize)
        OnResize(this);
}

void TControl::SetStyleLookup(std::string_view name)
{
    if (name == FStyleLookup)
        return;
    // Still under the old name, so that FreeStyle can undo what that name brought.
    FreeStyle();
    FStyleLookup = name;
    ApplyStyle();
    Repaint();
    if (OnApplyStyleLookup)
        OnApplyStyleLookup(this);
}

TControl* TControl::FindStyledChild(std::string_view name) const
{
    // Level by level, so the nearest match wins and, within a level, the first in order. The
    // control itself is not compared.
    std::vector<TControl*> level(FChildren);
    while (!level.empty()) {
        for (TControl* c : level)
            if (!c->StyleName.empty() && SameText(ByteView(c->StyleName), ByteView(name)))
                return c;
        std::vector<TControl*> next;
        for (TControl* c : level)
            next.insert(next.end(), c->FChildren.begin(), c->FChildren.end());
        level = std::move(next);
    }
    return nullptr;
}

const TStyleResource* TControl::FindStyleResource(std::string_view name) const
{
    // An empty StyleLookup falls back to the control's default name; an unknown style gives null.
    const TStyleDescription* style = FindStyle(FStyleLookup.empty() ? DefaultStyleLookup() : FStyleLookup);
    return style ? style->Find(name) : nullptr;
}

// Does nothing here; derived controls can set up their looks in it and take them down in
// FreeStyle.
void TControl::ApplyStyle() { }

void TControl::FreeStyle() { }

void TControl::NotifyNative(TNativeChange change)
{
    // Controls without a native kind, or on a form without a window, pass nothing on.
    if (NativeKind() == nkNone)
        return;
    TForm* form = Form();
    if (form && form->FWindow)
        form->FWindow->NativeControlChanged(*this, change);
}

} // namespace fw
