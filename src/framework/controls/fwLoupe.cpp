/*
 * Magnifies by having the content paint itself again through an enlarging matrix, with no bitmap
 * copy in between. The setters only store values and ask for a repaint, and ShowLoupe attaches the
 * control to the content's form. The content is held weakly, so if it is destroyed the loupe draws
 * nothing.
 */
#include "framework/controls/fwLoupe.h"

#include "framework/controls/fwForm.h"
#include "framework/core/fwPlatform.h"
#include "framework/core/fwScopeGuard.h"
#include "framework/drawing/fwCanvas.h"

namespace fw {

namespace {

TSizeF SizeOf(TLoupeMode mode)
{
    return mode == lmCircle ? TSizeF{120, 120} : TSizeF{160, 60};
}

} // namespace

TLoupe::TLoupe(TComponent* owner) : TControl(owner)
{
    CanFocus = false;
    TabStop = false;
    Stored = false;
    // The loupe takes no hits, so it does not get in the way of the drag beneath it.
    SetHitTest(false);
    SetVisible(false);
    SetSize(SizeOf(FMode));
}

Owned<TLoupe> TLoupe::Create()
{
    if (Platform() != pfIOS && Platform() != pfAndroid)
        return nullptr;
    return Make<TLoupe>();
}

void TLoupe::SetMode(TLoupeMode mode)
{
    FMode = mode;
    SetSize(SizeOf(mode));
    Repaint();
}

void TLoupe::SetContent(TControl* content)
{
    FContent = content;
    Repaint();
}

void TLoupe::SetZoomRegionCenter(TPointF center)
{
    FCenter = center;
    Repaint();
}

void TLoupe::SetLoupeScale(float scale)
{
    // Paint divides by the scale, so zero and negative values become 1.
    FScale = scale > 0 ? scale : 1;
    Repaint();
}

void TLoupe::ShowLoupe()
{
    TControl* content = FContent.Get();
    TForm* form = content ? content->Form() : nullptr;
    // Without content in a form nothing changes, including the current visibility.
    if (!form)
        return;
    if (Parent() != form)
        SetParent(form);
    BringToFront();
    SetVisible(true);
    Repaint();
}

void TLoupe::HideLoupe()
{
    SetVisible(false);
}

void TLoupe::Paint(TCanvas& canvas, const TRectF&)
{
    TControl* content = FContent.Get();
    // The content may contain the loupe itself, for example when it is the form; the flag stops
    // that inner paint from recursing. The guard clears it on every exit, exceptions included.
    if (!content || FPainting)
        return;
    FPainting = true;
    ScopeGuard done([&] { FPainting = false; });
    TRectF frame = LocalRect();
    canvas.Fill() = TBrush(bkSolid, claWhite);
    if (FMode == lmCircle)
        canvas.FillEllipse(frame);
    else
        canvas.FillRect(frame, 6, 6, AllCorners);

    // Form coordinates around the centre, enlarged into the loupe.
    auto state = canvas.SaveState();
    // Clipping before the matrix is applied keeps the margin of 2 in loupe units, not enlarged
    // ones.
    canvas.IntersectClipRect(frame.Inflate(-2, -2));
    // Moves the centre to the origin, scales, then moves it to the middle of the loupe. With
    // centre (200, 300), scale 1.4 and size 120, the point (210, 300) lands at (74, 60).
    canvas.MultiplyMatrix(TMatrix::Translation(-FCenter.X, -FCenter.Y) * TMatrix::Scaling(FScale, FScale)
        * TMatrix::Translation(Width() / 2, Height() / 2));
    // Half the visible region in unscaled units: 60 / 1.4 is about 43 for the circle.
    float halfW = Width() / 2 / FScale;
    float halfH = Height() / 2 / FScale;
    content->PaintTo(canvas, {FCenter.X - halfW, FCenter.Y - halfH, FCenter.X + halfW, FCenter.Y + halfH});
    // Restored before the outline, which must be neither scaled nor clipped.
    canvas.RestoreState(state);

    canvas.Stroke() = TStrokeBrush(bkSolid, 0xFF808080, 1);
    if (FMode == lmCircle)
        canvas.DrawEllipse(frame.Inflate(-0.5f, -0.5f));
    else
        canvas.DrawRect(frame.Inflate(-0.5f, -0.5f), 6, 6, AllCorners);
}

} // namespace fw
