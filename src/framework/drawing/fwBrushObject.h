#pragma once

// Brushes as persistent objects, so that a component can publish one: `TBrushObject` holds a fill brush,
// `TStrokeBrushObject` an outline's. Each streams what differs from the brush it was made with (its kind,
// colour and gradient; a stroke also its thickness, cap, join and dash) and tells its owner of every change
// through `OnChanged`.

#include "framework/core/fwEvent.h"
#include "framework/drawing/fwCanvas.h"
#include "framework/streaming/fwPersistent.h"
#include "framework/streaming/fwProperties.h"

namespace fw {

class TBrushObject;

/// The gradient of a brush object, published under its "Gradient." path: the style and the positions as
/// properties, the points as one list value ("Points") of colour and offset pairs.
class TGradientObject : public TPersistent {
    FW_CLASS(TGradientObject, TPersistent)

public:
    /// `owner` holds the gradient and outlives this object.
    explicit TGradientObject(TBrushObject& owner) : FOwner(owner) { }
    static void Publish(Properties<TGradientObject>& table);

    TGradientStyle Style() const;
    void SetStyle(TGradientStyle value);
    float StartX() const;
    void SetStartX(float value);
    float StartY() const;
    void SetStartY(float value);
    float StopX() const;
    void SetStopX(float value);
    float StopY() const;
    void SetStopY(float value);

    TPersistent* GetOwner() const override;

protected:
    /// The points, when they differ from those the brush was made with. Offsets read are held to 0 .. 1.
    void DefineProperties(TFiler& filer) override;

private:
    TBrushObject& FOwner;

    float Coordinate(TPointF TGradient::*point, float TPointF::*axis) const;
    void SetCoordinate(TPointF TGradient::*point, float TPointF::*axis, float value);
};

/// A fill brush that a component publishes. Kind and colour are stored when they differ from the brush
/// the object was made with, the gradient when its brush is a gradient.
class TBrushObject : public TPersistent {
    FW_CLASS(TBrushObject, TPersistent)

public:
    explicit TBrushObject(const TBrush& initial = {});
    static void Publish(Properties<TBrushObject>& table);

    const TBrush& Brush() const { return FValue; }
    /// Takes the kind, colour and gradient of `value`.
    void SetBrush(const TBrush& value);
    TBrushKind Kind() const { return FValue.Kind; }
    void SetKind(TBrushKind value);
    TAlphaColor Color() const { return FValue.Color; }
    void SetColor(TAlphaColor value);
    TGradientObject* Gradient() const { return &FGradient; }

    /// Raised after every change of the brush.
    TNotifyEvent OnChanged;

    /// Takes the brush of another brush object (a stroke's too: its kind, colour and gradient).
    void Assign(const TPersistent* source) override;

protected:
    friend class TGradientObject;
    /// What the object holds; a stroke object uses its stroke fields too.
    TStrokeBrush FValue;
    /// The brush the object was made with, against which it decides what to store.
    TStrokeBrush FInitial;
    mutable TGradientObject FGradient{*this};

    void Changed();

private:
    bool KindStored() const { return FValue.Kind != FInitial.Kind; }
    bool ColorStored() const { return FValue.Color != FInitial.Color; }
};

/// An outline's brush that a component publishes: a brush object with the stroke's thickness, cap, join
/// and dash.
class TStrokeBrushObject : public TBrushObject {
    FW_CLASS(TStrokeBrushObject, TBrushObject)

public:
    explicit TStrokeBrushObject(const TStrokeBrush& initial = {});
    static void Publish(Properties<TStrokeBrushObject>& table);

    const TStrokeBrush& Stroke() const { return FValue; }
    void SetStroke(const TStrokeBrush& value);
    float Thickness() const { return FValue.Thickness; }
    /// Negative and non-finite thicknesses become 0.
    void SetThickness(float value);
    TStrokeCap Cap() const { return FValue.Cap; }
    void SetCap(TStrokeCap value);
    TStrokeJoin Join() const { return FValue.Join; }
    void SetJoin(TStrokeJoin value);
    TStrokeDash Dash() const { return FValue.Dash(); }
    void SetDash(TStrokeDash value);

    /// Takes a whole stroke from another stroke object, else what `TBrushObject::Assign` takes.
    void Assign(const TPersistent* source) override;

protected:
    /// A custom dash, as one list value ("CustomDash"): the offset, then the pattern. Lengths read are held
    /// to be finite and not negative.
    void DefineProperties(TFiler& filer) override;

private:
    bool ThicknessStored() const { return FValue.Thickness != FInitial.Thickness; }
    bool CapStored() const { return FValue.Cap != FInitial.Cap; }
    bool JoinStored() const { return FValue.Join != FInitial.Join; }
    bool DashStored() const { return FValue.Dash() != FInitial.Dash() && FValue.Dash() != sdCustom; }
};

} // namespace fw
