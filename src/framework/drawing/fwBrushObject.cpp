/*
 * Wraps brush, gradient and stroke values as persistent objects that can be published, streamed
 * and assigned. Setters write into FValue and report through Changed, while FInitial keeps the
 * starting value for deciding whether custom data needs writing. The gradient object holds no
 * value of its own: it works on the gradient inside its owner's FValue and notifies through the
 * owner. The stroke object extends the brush object, whose setters touch just the TBrush part of
 * the value.
 */
#include "framework/drawing/fwBrushObject.h"

#include "framework/core/fwException.h"
#include "framework/streaming/fwFiler.h"

#include <algorithm>
#include <cmath>

namespace fw {

namespace {

/// A length read from a stream: finite and not negative, else 0.
float SaneLength(float value)
{
    // SetThickness relies on this as well, so -2, NaN and infinity all become 0.
    return std::isfinite(value) && value > 0 ? value : 0;
}

} // namespace

// Gradient -----------------------------------------------------------------------------------------

void TGradientObject::Publish(Properties<TGradientObject>& table)
{
    using G = TGradientObject;
    const TGradient initial;
    table.Add("Style", &G::Style, &G::SetStyle).Default(initial.Style);
    table.Add("StartX", &G::StartX, &G::SetStartX).Default(initial.StartPosition.X);
    table.Add("StartY", &G::StartY, &G::SetStartY).Default(initial.StartPosition.Y);
    table.Add("StopX", &G::StopX, &G::SetStopX).Default(initial.StopPosition.X);
    table.Add("StopY", &G::StopY, &G::SetStopY).Default(initial.StopPosition.Y);
}

TGradientStyle TGradientObject::Style() const
{
    return FOwner.FValue.Gradient.Style;
}

void TGradientObject::SetStyle(TGradientStyle value)
{
    FOwner.FValue.Gradient.Style = value;
    FOwner.Changed();
}

float TGradientObject::StartX() const
{
    return Coordinate(&TGradient::StartPosition, &TPointF::X);
}

void TGradientObject::SetStartX(float value)
{
    SetCoordinate(&TGradient::StartPosition, &TPointF::X, value);
}

float TGradientObject::StartY() const
{
    return Coordinate(&TGradient::StartPosition, &TPointF::Y);
}

void TGradientObject::SetStartY(float value)
{
    SetCoordinate(&TGradient::StartPosition, &TPointF::Y, value);
}

float TGradientObject::StopX() const
{
    return Coordinate(&TGradient::StopPosition, &TPointF::X);
}

void TGradientObject::SetStopX(float value)
{
    SetCoordinate(&TGradient::StopPosition, &TPointF::X, value);
}

float TGradientObject::StopY() const
{
    return Coordinate(&TGradient::StopPosition, &TPointF::Y);
}

void TGradientObject::SetStopY(float value)
{
    SetCoordinate(&TGradient::StopPosition, &TPointF::Y, value);
}

// The two member pointers pick point and axis: &TGradient::StopPosition with &TPointF::Y reads
// FValue.Gradient.StopPosition.Y. One getter and one setter thus serve all four coordinates.
float TGradientObject::Coordinate(TPointF TGradient::*point, float TPointF::*axis) const
{
    return FOwner.FValue.Gradient.*point.*axis;
}

void TGradientObject::SetCoordinate(TPointF TGradient::*point, float TPointF::*axis, float value)
{
    FOwner.FValue.Gradient.*point.*axis = value;
    FOwner.Changed();
}

TPersistent* TGradientObject::GetOwner() const
{
    return &FOwner;
}

void TGradientObject::DefineProperties(TFiler& filer)
{
    TGradient& gradient = FOwner.FValue.Gradient;
    // The last argument compares with the initial points, so emptying a gradient that began with
    // points still counts as a difference to be written.
    filer.DefineProperty(
        "Points",
        [&](TReader& reader) {
            // The points gather in a local list and replace the old ones only after the list has
            // ended. A reader that throws halfway leaves the gradient as it was, and a full read
            // notifies once.
            std::vector<TGradientPoint> points;
            reader.ReadListBegin();
            while (!reader.EndOfList()) {
                // A colour is written as the signed reading of its 32 bits.
                const auto color = static_cast<TAlphaColor>(reader.ReadInteger());
                const float offset = reader.ReadSingle();
                // An offset of 1.5 becomes 1 and -0.2 becomes 0. The finite check has to come
                // first, since clamp would let NaN through.
                points.push_back({color, std::isfinite(offset) ? std::clamp(offset, 0.0f, 1.0f) : 0.0f});
            }
            reader.ReadListEnd();
            gradient.Points = std::move(points);
            FOwner.Changed();
        },
        [&](TWriter& writer) {
            writer.WriteListBegin();
            for (const TGradientPoint& point : gradient.Points) {
                // 0xFF000000 goes out as -16777216, and the cast on reading restores the same 32
                // bits.
                writer.WriteInteger(static_cast<std::int32_t>(point.Color));
                writer.WriteSingle(point.Offset);
            }
            writer.WriteListEnd();
        },
        gradient.Points != FOwner.FInitial.Gradient.Points);
}

// Brush --------------------------------------------------------------------------------------------

TBrushObject::TBrushObject(const TBrush& initial)
{
    // Only the TBrush part is set here; the stroke constructor fills in the rest of both values
    // after this one has run.
    static_cast<TBrush&>(FValue) = initial;
    static_cast<TBrush&>(FInitial) = initial;
}

void TBrushObject::Publish(Properties<TBrushObject>& table)
{
    using B = TBrushObject;
    table.Add("Color", &B::Color, &B::SetColor).Stored(&B::ColorStored);
    table.Add("Kind", &B::Kind, &B::SetKind).Stored(&B::KindStored);
    table.Add("Gradient", &B::Gradient);
}

void TBrushObject::SetBrush(const TBrush& value)
{
    static_cast<TBrush&>(FValue) = value;
    Changed();
}

void TBrushObject::SetKind(TBrushKind value)
{
    FValue.Kind = value;
    Changed();
}

void TBrushObject::SetColor(TAlphaColor value)
{
    FValue.Color = value;
    Changed();
}

void TBrushObject::Assign(const TPersistent* source)
{
    // A stroke source matches too and passes on just its brush part. FInitial is not copied, so
    // the target keeps its own starting value. A null source fails the cast and goes to
    // TPersistent::Assign.
    if (const auto* brush = dynamic_cast<const TBrushObject*>(source)) {
        SetBrush(brush->Brush());
        return;
    }
    TPersistent::Assign(source);
}

void TBrushObject::Changed()
{
    // Setters call this without comparing, so setting the current value again notifies too.
    if (OnChanged)
        OnChanged(this);
}

// Stroke -------------------------------------------------------------------------------------------

TStrokeBrushObject::TStrokeBrushObject(const TStrokeBrush& initial) : TBrushObject(initial)
{
    FValue = initial;
    FInitial = initial;
}

void TStrokeBrushObject::Publish(Properties<TStrokeBrushObject>& table)
{
    using S = TStrokeBrushObject;
    table.Add("Thickness", &S::Thickness, &S::SetThickness).Stored(&S::ThicknessStored);
    table.Add("Cap", &S::Cap, &S::SetCap).Stored(&S::CapStored);
    table.Add("Join", &S::Join, &S::SetJoin).Stored(&S::JoinStored);
    table.Add("Dash", &S::Dash, &S::SetDash).Stored(&S::DashStored);
}

void TStrokeBrushObject::SetStroke(const TStrokeBrush& value)
{
    FValue = value;
    Changed();
}

void TStrokeBrushObject::SetThickness(float value)
{
    FValue.Thickness = SaneLength(value);
    Changed();
}

void TStrokeBrushObject::SetCap(TStrokeCap value)
{
    FValue.Cap = value;
    Changed();
}

void TStrokeBrushObject::SetJoin(TStrokeJoin value)
{
    FValue.Join = value;
    Changed();
}

void TStrokeBrushObject::SetDash(TStrokeDash value)
{
    FValue.SetDash(value);
    Changed();
}

void TStrokeBrushObject::Assign(const TPersistent* source)
{
    // The wider type is tried first. A plain brush falls through to the base class, which replaces
    // the TBrush part and leaves thickness, cap, join and dash alone.
    if (const auto* stroke = dynamic_cast<const TStrokeBrushObject*>(source)) {
        SetStroke(stroke->Stroke());
        return;
    }
    TBrushObject::Assign(source);
}

void TStrokeBrushObject::DefineProperties(TFiler& filer)
{
    TBrushObject::DefineProperties(filer);
    // The list holds the offset first and the pattern after it: offset 2 with lengths 4 and 1 is
    // stored as 2, 4, 1, so reader and writer must keep that order. The condition holds just for
    // sdCustom, and then when the initial dash was not custom or had another pattern or offset.
    filer.DefineProperty(
        "CustomDash",
        [this](TReader& reader) {
            reader.ReadListBegin();
            const float offset = SaneLength(reader.ReadSingle());
            std::vector<float> pattern;
            while (!reader.EndOfList())
                pattern.push_back(SaneLength(reader.ReadSingle()));
            reader.ReadListEnd();
            FValue.SetCustomDash(std::move(pattern), offset);
            Changed();
        },
        [this](TWriter& writer) {
            writer.WriteListBegin();
            writer.WriteSingle(FValue.DashOffset());
            for (const float length : FValue.DashPattern())
                writer.WriteSingle(length);
            writer.WriteListEnd();
        },
        FValue.Dash() == sdCustom
            && (FInitial.Dash() != sdCustom || FValue.DashPattern() != FInitial.DashPattern()
                || FValue.DashOffset() != FInitial.DashOffset()));
}

} // namespace fw
