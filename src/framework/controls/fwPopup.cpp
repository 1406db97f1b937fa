/*
 * Works out where a popup goes beside its target and carries it through opening and closing. Popup
 * makes the target's form the parent, takes the position from PlacedPosition and only then shows
 * the control. FOpen makes a second Popup, or a ClosePopup on a closed popup, do nothing.
 */
#include "framework/controls/fwPopup.h"

#include "framework/controls/fwForm.h"

namespace fw {

TPopup::TPopup(TComponent* owner) : TControl(owner)
{
    SetVisible(false);
}

TPointF TPopup::PlacedPosition() const
{
    TControl* target = FTarget.Get();
    if (Placement == plAbsolute || !target)
        return PlacementOffset;
    TRectF t = target->AbsoluteRect();
    float w = Width();
    float h = Height();
    TPointF p;
    switch (Placement) {
    case plBottom:
        p = {t.Left, t.Bottom};
        break;
    case plTop:
        p = {t.Left, t.Top - h};
        break;
    case plLeft:
        p = {t.Left - w, t.Top};
        break;
    case plRight:
        p = {t.Right, t.Top};
        break;
    // Centring halves the sum of the edges less the popup's size: a target from 100 to 200 and a
    // width of 40 give (300 - 40) / 2 = 130.
    case plCenter:
        p = {(t.Left + t.Right - w) / 2, (t.Top + t.Bottom - h) / 2};
        break;
    case plBottomCenter:
        p = {(t.Left + t.Right - w) / 2, t.Bottom};
        break;
    case plTopCenter:
        p = {(t.Left + t.Right - w) / 2, t.Top - h};
        break;
    case plMouse: {
        Host* host = CurrentHost();
        TForm* form = target->Form();
        TPointF screen = host ? host->PointerPosition() : TPointF{};
        p = form ? form->ScreenToLocal(screen) : screen;
        break;
    }
    case plAbsolute:
        break;
    }
    return p + PlacementOffset;
}

void TPopup::Popup()
{
    TControl* target = FTarget.Get();
    TForm* form = target ? target->Form() : nullptr;
    if (!form || FOpen)
        return;
    if (Parent() != form)
        SetParent(form);
    // The position is in form coordinates, so the form must already be the parent.
    SetPosition(PlacedPosition());
    BringToFront();
    FOpen = true;
    SetVisible(true);
    if (OnPopup)
        OnPopup(this);
}

void TPopup::ClosePopup()
{
    if (!FOpen)
        return;
    FOpen = false;
    SetVisible(false);
    if (OnClosePopup)
        OnClosePopup(this);
}

} // namespace fw
