/*
 * Paints one report shape as a control in its own right and turns changes of its look into
 * repaints. Simple setters go through `Change`, which ignores equal values; the shape parameters
 * and the view box report their own changes, and all of these end in `PropertyChanged`. That
 * method stays inert until `Init` has set `FMade`. `Paint` narrows one rectangle step by step, by
 * margin, centred square and padding, and draws the background before the padding is taken off, so
 * the order of its steps decides what each length is measured from.
 */
#include "report/visuals/fmxQXReportShapeComponent.h"

#include "foundation/fmxQXColorFuncs.h"
#include "foundation/fmxQXCoordFuncs.h"
#include "framework/core/fwScopeGuard.h"
#include "framework/streaming/fwProperties.h"
#include "graphics/fmxQXGrIn.h"
#include "style/fmxQXStyle.Storage.h"

#include <mutex>

namespace tabulon::visuals {

using namespace folian;

void TQXControlShapeProperties::PropChanged()
{
    // Without an owner, which the constructor's default argument allows, a change is kept but
    // repaints nothing.
    if (FOwner)
        FOwner->PropertyChanged();
}

TQXShape::TQXShape(fw::TComponent* owner) : fw::TControl(owner)
{
    SetSize({65, 65});
}

void TQXShape::Init()
{
    Inherited::Init();
    FSVGViewBox->OnChange = {this, &TQXShape::ViewBoxChange};
    // Set last, so that nothing done earlier in `Init` can already cause a repaint.
    FMade = true;
}

void TQXShape::Publish(fw::Properties<TQXShape>& table)
{
    using T = TQXShape;
    // Each `Default` below repeats the initialiser of its field in the class; change the two
    // together. `SVGPath` has a stored test in place of a default, which leaves out an empty path.
    table.Add("ShapeProperties", &T::ShapeProperties, &T::SetShapeProperties);
    table.Add("SVGPath", &T::SVGPath, &T::SetSVGPath).Stored(&T::StoreSVGPath);
    table.Add("SVGViewBox", &T::SVGViewBox, &T::SetSVGViewBox);
    table.Add("Color", &T::Color, &T::SetShapeColor).Default(0xFF638EC6);
    table.Add("StartColor", &T::StartColor, &T::SetStartColor).Default(0xFFFFFFFF);
    table.Add("LineColor", &T::LineColor, &T::SetLineColor).Default(0xFF000000);
    table.Add("LineWidth", &T::LineWidth, &T::SetLineWidth).Default(1);
    table.Add("LineUsesFillColor", &T::LineUsesFillColor, &T::SetLineUsesFillColor).Default(false);
    table.Add("GradientType", &T::GradientType, &T::SetGradientType).Default(qxgtNone);
    table.Add("EqualSides", &T::EqualSides, &T::SetEqualSides).Default(true);
    table.Add("BackgroundColor", &T::BackgroundColor, &T::SetBackgroundColor).Default(0);
    table.Add("BackgroundOpacity", &T::BackgroundOpacity, &T::SetBackgroundOpacity).Default(100000);
    table.Add("Opacity", &T::Opacity, &T::SetOpacity).Default(100000);
    table.Add("Margin", &T::Margin, &T::SetMargin).Default(0);
    table.Add("Padding", &T::Padding, &T::SetPadding).Default(0);
    fw::PublishControlProperties(table,
        {"Align", "Anchors", "Cursor", "ClipChildren", "ClipParent", "EnableDragHighlight", "Locked", "Height",
            "HitTest", "Margins", "Position", "RotationAngle", "RotationCenter", "Scale", "Size", "ParentShowHint",
            "TouchTargetExpansion", "Width", "DragMode", "Enabled", "PopupMenu", "ShowHint", "Touch", "Visible"});
}

void TQXShape::PropertyChanged()
{
    if (FMade)
        Repaint();
}

void TQXShape::ViewBoxChange(fw::TObject* /*sender*/)
{
    PropertyChanged();
}

template <class T> void TQXShape::Change(T& field, const T& value)
{
    // Setting the value a property already has costs no repaint.
    if (field == value)
        return;
    field = value;
    PropertyChanged();
}

void TQXShape::SetShapeProperties(const TQXReportShapeProperties* value)
{
    // No `PropertyChanged` call is needed here: the parameters are a `TQXControlShapeProperties`,
    // whose `PropChanged` reaches this control.
    FShapeProperties->Assign(value);
}

void TQXShape::SetSVGPath(const fw::UnicodeString& value)
{
    Change(FSVGPath, value);
}

void TQXShape::SetSVGViewBox(const TQXIntegerRect* value)
{
    // Assigning raises no change event of the view box, so the control repaints here.
    FSVGViewBox->Assign(value);
    PropertyChanged();
}

void TQXShape::SetShapeColor(fw::TAlphaColor value)
{
    Change(FColor, value);
}

void TQXShape::SetStartColor(fw::TAlphaColor value)
{
    Change(FStartColor, value);
}

void TQXShape::SetLineColor(fw::TAlphaColor value)
{
    Change(FLineColor, value);
}

void TQXShape::SetLineWidth(int value)
{
    Change(FLineWidth, value);
}

void TQXShape::SetLineUsesFillColor(bool value)
{
    Change(FLineUsesFillColor, value);
}

void TQXShape::SetGradientType(TQXGradientType value)
{
    Change(FGradientType, value);
}

void TQXShape::SetEqualSides(bool value)
{
    Change(FEqualSides, value);
}

void TQXShape::SetBackgroundColor(fw::TAlphaColor value)
{
    Change(FBackgroundColor, value);
}

void TQXShape::SetBackgroundOpacity(TQXOpacity value)
{
    Change(FBackgroundOpacity, value);
}

void TQXShape::SetOpacity(TQXOpacity value)
{
    Change(FOpacity, value);
}

void TQXShape::SetMargin(int value)
{
    Change(FMargin, value);
}

void TQXShape::SetPadding(int value)
{
    Change(FPadding, value);
}

fw::Owned<TQXGraphicInterface> TQXShape::CreateGraphicInterface()
{
    return QXGraphicInterfaceFactory().CreateDrawingGraphicInterface();
}

namespace {

bool HasArea(const fw::TRectF& r)
{
    // The sides are subtracted as double, so the difference of two float coordinates is not
    // rounded to float before the test. An inverted rectangle fails as well: a margin of 40 in a
    // width of 65 leaves 65 - 80 = -15.
    return QXIsPositiveCoord(double(r.Right) - r.Left) && QXIsPositiveCoord(double(r.Bottom) - r.Top);
}

} // namespace

void TQXShape::Paint(fw::TCanvas& canvas, const fw::TRectF& /*area*/)
{
    fw::TRectF r = fw::TRectF{0, 0, Width(), Height()}.Inflate(float(-FMargin), float(-FMargin));
    if (!HasArea(r))
        return;
    // The longer side is cut equally at both ends. An area 100 wide and 60 high moves its left
    // edge by (100 - 60) / 2 = 20 and ends at 80, a square of 60.
    if (FEqualSides) {
        const float w = r.Width(), h = r.Height();
        if (w > h) {
            r.Left += (w - h) / 2;
            r.Right = r.Left + h;
        } else {
            r.Top += (h - w) / 2;
            r.Bottom = r.Top + w;
        }
    }
    fw::Owned<TQXGraphicInterface> gi = CreateGraphicInterface();
    fw::Owned<TQXFMXCanvas> qx = gi->InitDrawing(&canvas, true);
    // Declared after `gi` and `qx`, the guard runs before either is destroyed, and it also hands
    // the canvas back on the early return further down, when the padding leaves no room.
    fw::ScopeGuard release([&] { gi->DoneDrawing(std::move(qx), true); });
    if (!qx)
        return;

    if (FBackgroundColor != 0 && FBackgroundOpacity > 0) {
        gi->SetPen(qx.get(), 0, 0, qxpsClear);
        gi->SetBrush(qx.get(), FBackgroundColor, GetPhysicalOpacity(FBackgroundOpacity));
        gi->SetPenAntiAliasing(qx.get(), 0);
        // The aligned rectangle replaces `r`, so with a background the padding counts from the
        // pixel edges really painted. Smoothing is off for this rectangle to keep its edges sharp
        // and goes on again for the shape.
        r = gi->AlignRectToPixel(qx.get(), r);
        gi->Rectangle(qx.get(), r.Left, r.Top, r.Right, r.Bottom);
        gi->SetPenAntiAliasing(qx.get(), 1);
    }
    r = r.Inflate(float(-FPadding), float(-FPadding));
    // Padding can use up the whole area: 33 on each side of 65 leaves -1. The background painted
    // above then stands alone.
    if (!HasArea(r))
        return;

    fw::TAlphaColor pen = FLineColor;
    // Without a fill colour there is nothing to take over, and the outline keeps its own colour.
    if (FLineUsesFillColor && FColor != 0)
        pen = FGradientType != qxgtNone ? FColor : QX_ChangeColorLuminance(FColor, 0.5f);
    // Unlike the shape item's, the outline's presence follows the line colour itself.
    gi->SetPen(qx.get(), pen, float(FLineWidth), FLineColor != 0 && FLineWidth > 0 ? qxpsSolid : qxpsClear);
    // Opacity goes into the brushes alone; the pen is set without it.
    const std::uint8_t alpha = GetPhysicalOpacity(FOpacity);
    // The plain brush comes first and stays in force unless one of the two gradient directions
    // replaces it below. Both ends of the gradient get the same alpha.
    gi->SetBrush(qx.get(), FColor, alpha);
    if (FGradientType == qxgtVertical || FGradientType == qxgtHorizontal)
        gi->SetRectangleGradientBrush(qx.get(), r.Left, r.Top, r.Right, r.Bottom, FStartColor, FColor,
            FGradientType == qxgtVertical, alpha, alpha);

    const TQXReportShapeProperties& shape = *FShapeProperties;
    // Path and view box are passed along for every kind of shape, not just for a custom one.
    DrawShape(*gi, qx.get(), shape.Shape(), r, shape.MiddlePercent(), shape.PointCount(), shape.StartAngle(),
        shape.CustomFigure(FSVGPath, FSVGViewBox.get()));
}

void RegisterShapeControlClass()
{
    static std::once_flag registered;
    // The first call registers; calls from other threads meanwhile wait for it to finish, and
    // later ones return at once.
    std::call_once(registered, [] { fw::RegisterClass<TQXShape>(); });
}

} // namespace tabulon::visuals
