// The persistent objects through which a control's boxes, pairs of numbers, gestures and position are streamed
// and set by name.

#include "framework/controls/fwControl.h"

namespace fw {

// TBoundsObject

void TBoundsObject::Publish(Properties<TBoundsObject>& table)
{
    table.Add("Left", &TBoundsObject::Left, &TBoundsObject::SetLeft).Default(0.0f);
    table.Add("Top", &TBoundsObject::Top, &TBoundsObject::SetTop).Default(0.0f);
    table.Add("Right", &TBoundsObject::Right, &TBoundsObject::SetRight).Default(0.0f);
    table.Add("Bottom", &TBoundsObject::Bottom, &TBoundsObject::SetBottom).Default(0.0f);
}

const TBounds& TBoundsObject::Get() const
{
    // The object keeps no numbers of its own: FBox says which of the control's boxes it stands
    // for, so margins, padding and touch expansion share this class.
    return FOwner.*FBox;
}

void TBoundsObject::Change(float TBounds::*side, float value)
{
    // An unchanged side costs no layout.
    if ((FOwner.*FBox).*side == value)
        return;
    (FOwner.*FBox).*side = value;
    // Margins place the control among its siblings, padding its children.
    if (TControl* parent = FOwner.Parent())
        parent->AlignChildren();
    // A change of padding leaves the control's size alone, so no resize would place the children
    // again; this call does.
    FOwner.AlignChildren();
}

TPersistent* TBoundsObject::GetOwner() const
{
    return &FOwner;
}

void TBoundsObject::AssignTo(TPersistent& dest) const
{
    // Any box goes into any other, such as margins into padding. Other targets are left to the
    // base class.
    if (auto* box = dynamic_cast<TBoundsObject*>(&dest)) {
        box->SetLeft(Left());
        box->SetTop(Top());
        box->SetRight(Right());
        box->SetBottom(Bottom());
        return;
    }
    Inherited::AssignTo(dest);
}

// TPairObject and its kinds

TPointF TPairObject::Value() const
{
    // Reads through the control's getter; SetValue writes through its setter, so a change made by
    // name has the same effects as one made in code.
    return (FOwner.*FGet)();
}

void TPairObject::SetValue(TPointF value)
{
    (FOwner.*FSet)(value);
}

TPersistent* TPairObject::GetOwner() const
{
    return &FOwner;
}

void TPairObject::AssignTo(TPersistent& dest) const
{
    // The size, scale and rotation centre share this base, so the exact class is compared too.
    // Without that, a size of 100 by 50 could be assigned as a scale of 100 and 50.
    if (auto* pair = dynamic_cast<TPairObject*>(&dest); pair && pair->ClassType() == ClassType()) {
        pair->SetValue(Value());
        return;
    }
    Inherited::AssignTo(dest);
}

void TRotationCenter::Publish(Properties<TRotationCenter>& table)
{
    // A fraction of the control's size: 0.5 on both axes turns it about its middle.
    table.Add("X", &TRotationCenter::X, &TRotationCenter::SetX).Default(0.5f);
    table.Add("Y", &TRotationCenter::Y, &TRotationCenter::SetY).Default(0.5f);
}

void TControlScale::Publish(Properties<TControlScale>& table)
{
    // 1 on both axes is the unscaled control, which HasTransform tests for.
    table.Add("X", &TControlScale::X, &TControlScale::SetX).Default(1.0f);
    table.Add("Y", &TControlScale::Y, &TControlScale::SetY).Default(1.0f);
}

void TControlSize::Publish(Properties<TControlSize>& table)
{
    // Every control streams its Width and Height: the pair is for setting by name and for the designer.
    table.Add("Width", &TControlSize::Width, &TControlSize::SetWidth).Stored(false);
    table.Add("Height", &TControlSize::Height, &TControlSize::SetHeight).Stored(false);
}

// TTouchObject

void TTouchObject::Publish(Properties<TTouchObject>& table)
{
    table.Add("InteractiveGestures", &TTouchObject::InteractiveGestures, &TTouchObject::SetInteractiveGestures)
        .Stored(&TTouchObject::IsGesturesStored);
}

TInteractiveGestures TTouchObject::InteractiveGestures() const
{
    return FOwner.Touch.InteractiveGestures;
}

void TTouchObject::SetInteractiveGestures(TInteractiveGestures gestures)
{
    FOwner.Touch.InteractiveGestures = gestures;
}

bool TTouchObject::IsGesturesStored() const
{
    // The comparison is with the control's own defaults, so a control that has other defaults
    // still stores its gestures only when they differ from those.
    return FOwner.Touch.InteractiveGestures != FOwner.Touch.DefaultInteractiveGestures;
}

TPersistent* TTouchObject::GetOwner() const
{
    return &FOwner;
}

void TTouchObject::AssignTo(TPersistent& dest) const
{
    if (auto* touch = dynamic_cast<TTouchObject*>(&dest)) {
        touch->SetInteractiveGestures(InteractiveGestures());
        return;
    }
    Inherited::AssignTo(dest);
}

// TPosition

void TPosition::Publish(Properties<TPosition>& table)
{
    table.Add("X", &TPosition::X, &TPosition::SetX).Default(0.0f);
    table.Add("Y", &TPosition::Y, &TPosition::SetY).Default(0.0f);
}

float TPosition::X() const
{
    return FOwner.Position().X;
}

void TPosition::SetX(float x)
{
    // Goes through SetPosition, keeping Y, so that the move repaints, tells the host and lays out
    // the parent.
    FOwner.SetPosition({x, FOwner.Position().Y});
}

float TPosition::Y() const
{
    return FOwner.Position().Y;
}

void TPosition::SetY(float y)
{
    FOwner.SetPosition({FOwner.Position().X, y});
}

TPersistent* TPosition::GetOwner() const
{
    return &FOwner;
}

void TPosition::AssignTo(TPersistent& dest) const
{
    if (auto* position = dynamic_cast<TPosition*>(&dest)) {
        // Both coordinates in one call: setting X and then Y would move the control twice and show
        // handlers a place in between.
        position->FOwner.SetPosition(FOwner.Position());
        return;
    }
    Inherited::AssignTo(dest);
}

} // namespace fw
