// Painting a control: repaint requests, the opacity layer, the transform, the parts cut out for children that
// clip their parent, the drag highlight, the glow and screenshots.

#include "framework/controls/fwControl.h"
#include "framework/controls/fwControl.Impl.h"
#include "framework/controls/fwForm.h"
#include "framework/core/fwStrUtils.h"
#include "framework/drawing/fwBitmap.h"
#include "framework/drawing/fwCanvas.h"

#include <algorithm>
#include <cmath>

namespace fw {

using detail::IsTranslation;
using detail::MapRect;

namespace {

/// The largest side of a layer bitmap, device pixels.
constexpr float MaxLayerSide = 16384;

} // namespace

// Counts an update begun on any ancestor too, since that holds back this control's repaints as
// well.
bool TControl::IsUpdating() const
{
    for (const TControl* c = this; c; c = c->FParent)
        if (c->FUpdating > 0)
            return true;
    return false;
}

void TControl::BeginUpdate()
{
    ++FUpdating;
}

void TControl::EndUpdate()
{
    // An EndUpdate without its BeginUpdate is ignored. Calls nest: after two begins only the
    // second end repaints, and only if a request came in meanwhile.
    if (FUpdating == 0)
        return;
    if (--FUpdating == 0 && FRepaintPending) {
        FRepaintPending = false;
        Repaint();
    }
}

void TControl::Repaint()
{
    // The glow lies outside the control's own rectangle, to which InvalidateRect would cut it, so
    // the parent is asked to repaint it. A Softness of 0.4 reaches 4 units past each edge.
    if (Glow && FParent) {
        float reach = std::max(1.0f, Glow->Softness * 10);
        FParent->InvalidateRect(BoundsRect().Inflate(reach, reach));
    }
    InvalidateRect(LocalRect());
}

void TControl::InvalidateRect(const TRectF& localRect)
{
    if (FDisposing || !ParentedVisible())
        return;
    // The nearest control in an update takes the note and repaints whole at its EndUpdate. If one
    // further up is still updating, that repaint is held back there in turn.
    for (TControl* c = this; c; c = c->FParent)
        if (c->FUpdating > 0) {
            c->FRepaintPending = true;
            return;
        }
    TForm* form = Form();
    if (!form || !form->FWindow)
        return;
    TRectF area = localRect.Intersect(GetClipRect());
    if (area.IsEmpty())
        return;
    const TMatrix m = AbsoluteMatrix();
    if (IsTranslation(m))
        form->FWindow->Invalidate(area.Offset(m.m31, m.m32));
    else // a turned or scaled edge is smoothed into the pixels around it
        form->FWindow->Invalidate(MapRect(m, area).Inflate(1, 1));
}

void TControl::PaintTo(TCanvas& canvas, const TRectF& area)
{
    if (!FVisible || FOpacity <= 0)
        return;
    if (Glow)
        PaintGlow(canvas, area, *Glow);
    if (FOpacity >= 1) {
        PaintLayer(canvas, area);
        return;
    }
    // A translucent control and its children are painted together into a layer, which is then blended,
    // so that overlapping children do not show through one another.
    const float scale = canvas.Scale();
    // Children of a control that does not clip may paint outside its rectangle, so the layer must
    // then cover the whole area.
    TRectF box = area.Intersect(ClipChildren ? AbsoluteRect() : area);
    // Rounded up to whole pixels: 10.3 units at scale 1.5 are 15.45, so 16 pixels. The matrix
    // below scales by 16 / 10.3 to make the layer fit the box exactly; a side over the limit is
    // drawn coarser in the same way. The negated tests also refuse NaN.
    const float width = std::min(std::ceil(box.Width() * scale), MaxLayerSide);
    const float height = std::min(std::ceil(box.Height() * scale), MaxLayerSide);
    if (box.IsEmpty() || !(width >= 1) || !(height >= 1))
        return;
    TBitmap layer(Round(width), Round(height));
    TCanvas& layerCanvas = layer.Canvas();
    if (!layerCanvas.BeginScene())
        return;
    Weak<TControl> self(this);
    layerCanvas.SetMatrix(
        TMatrix::Translation(-box.Left, -box.Top) * TMatrix::Scaling(width / box.Width(), height / box.Height()));
    PaintLayer(layerCanvas, box);
    layerCanvas.EndScene();
    if (self)
        canvas.DrawBitmap(layer, {0, 0, width, height}, box, FOpacity);
}

// Paints the control itself, then its children. `area` and `visible` are in form coordinates,
// `local` in the control's own. A merely moved control clips by one offset rectangle. A turned or
// scaled one clips by `area` before the matrix and by its own rectangle after it, so the cut
// follows the turned edges.
void TControl::PaintLayer(TCanvas& canvas, const TRectF& area)
{
    const TMatrix m = AbsoluteMatrix();
    const bool moved = IsTranslation(m);
    const TRectF clip = GetClipRect();
    TRectF visible;
    TRectF local;
    auto state = canvas.SaveState();
    if (moved) {
        visible = clip.Offset(m.m31, m.m32).Intersect(area);
        canvas.IntersectClipRect(visible);
        canvas.MultiplyMatrix(m);
        local = visible.Offset(-m.m31, -m.m32);
    } else {
        visible = MapRect(m, clip).Intersect(area);
        canvas.IntersectClipRect(area);
        canvas.MultiplyMatrix(m);
        canvas.IntersectClipRect(clip);
        std::optional<TMatrix> inverse = m.Inverse();
        // A control scaled to nothing has no inverse; the empty rectangle skips its painting.
        local = inverse ? MapRect(*inverse, area).Intersect(clip) : TRectF{};
    }
    if (!visible.IsEmpty() && !local.IsEmpty()) {
        for (const TControl* child : FChildren)
            if (child->ClipParent && child->FVisible)
                canvas.ExcludeClipRect(
                    child->HasTransform() ? MapRect(child->LocalMatrix(), child->LocalRect()) : child->BoundsRect());
        // A handler may close this control, or the control that owns it, while it paints.
        Weak<TControl> self(this);
        Paint(canvas, local);
        if (self && OnPaint)
            OnPaint(this, canvas, local);
        if (self && FDragHighlighted)
            PaintDragHighlight(canvas);
        canvas.RestoreState(state);
        // The canvas state is restored even when the control is gone; past this point a freed
        // control's members would be read.
        if (!self)
            return;
    } else
        canvas.RestoreState(state);
    if (ClipChildren)
        PaintChildren(canvas, visible);
    else
        PaintChildren(canvas, area);
}

void TControl::PaintDragHighlight(TCanvas& canvas)
{
    // The selection blue of the plain look, as a wash with an edge.
    canvas.Fill() = TBrush(bkSolid, 0xFF0078D7);
    canvas.FillRect(LocalRect(), 0.2f);
    canvas.Stroke() = TStrokeBrush(bkSolid, 0xFF0078D7, 2);
    // Drawn one unit inside, so that the stroke of width 2 stays within the control.
    canvas.DrawRect(LocalRect().Inflate(-1, -1), 0.8f);
}

void TControl::SetDragHighlighted(bool on)
{
    on = on && EnableDragHighlight;
    if (on == FDragHighlighted)
        return;
    FDragHighlighted = on;
    Repaint();
}

void TControl::PaintGlow(TCanvas& canvas, const TRectF& area, const TGlowEffect& glow)
{
    // Rings that fade outwards, clipped to what the parent shows.
    float reach = std::max(1.0f, glow.Softness * 10);
    TRectF rect = AbsoluteRect();
    TRectF parentClip = area;
    if (FParent) {
        TPointF parentOrigin = FParent->LocalToAbsolute({0, 0});
        parentClip = FParent->ChildrenClip().Offset(parentOrigin.X, parentOrigin.Y).Intersect(area);
    }
    auto state = canvas.SaveState();
    canvas.IntersectClipRect(parentClip);
    canvas.ExcludeClipRect(rect);
    int rings = std::max(1, static_cast<int>(reach));
    canvas.Fill() = TBrush(bkSolid, glow.GlowColor);
    for (int i = rings; i >= 1; --i) {
        // Each ring is a filled shape that covers the smaller ones, so the colour adds up towards
        // the control. With a reach of 4 there are four rings, growing by 4, 3, 2 and 1 units at
        // 1/16, 2/16, 3/16 and 4/16 of the glow's opacity.
        float grow = reach * static_cast<float>(i) / static_cast<float>(rings);
        float opacity
            = glow.Opacity / static_cast<float>(rings) * (1.0f - static_cast<float>(i - 1) / static_cast<float>(rings));
        canvas.FillRect(rect.Inflate(grow, grow), grow, grow, AllCorners, opacity);
    }
    canvas.RestoreState(state);
}

void TControl::PaintChildren(TCanvas& canvas, const TRectF& area)
{
    if (area.IsEmpty())
        return;
    // A child's painting may close its siblings.
    const std::vector<Weak<TControl>> children(FChildren.begin(), FChildren.end());
    for (const Weak<TControl>& child : children)
        if (TControl* alive = child.Get())
            alive->PaintTo(canvas, area);
}

void TControl::Paint(TCanvas&, const TRectF&) { }

std::unique_ptr<TBitmap> TControl::MakeScreenshot()
{
    int width = std::max(1, Round(FSize.Width));
    int height = std::max(1, Round(FSize.Height));
    auto bitmap = std::make_unique<TBitmap>(width, height);
    TCanvas& canvas = bitmap->Canvas();
    if (canvas.BeginScene()) {
        // Upright, at scale 1, whatever turns or scales the control on its form.
        const TMatrix m = AbsoluteMatrix();
        auto state = canvas.SaveState();
        // Undoes the absolute matrix that PaintLayer will multiply in, so the control lands at the
        // bitmap's origin.
        if (IsTranslation(m))
            canvas.MultiplyMatrix(TMatrix::Translation(-m.m31, -m.m32));
        else if (std::optional<TMatrix> inverse = m.Inverse())
            canvas.MultiplyMatrix(*inverse);
        // Set directly, since SetVisible would repaint, notify the host and lay out the parent.
        // Parts cut off by clipping parents stay missing, because GetClipRect still applies.
        bool visible = std::exchange(FVisible, true);
        PaintTo(canvas, AbsoluteRect());
        FVisible = visible;
        canvas.RestoreState(state);
        canvas.EndScene();
    }
    // A scene that cannot begin still yields a bitmap of the right size, with nothing painted.
    return bitmap;
}

} // namespace fw
