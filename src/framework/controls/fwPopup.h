#pragma once

// A popup: a control shown above the form's other controls next to a placement target, until it is closed or
// the user presses the mouse outside it.

#include "framework/controls/fwControl.h"

namespace fw {

enum TPlacement : std::uint8_t {
    plBottom,
    plTop,
    plLeft,
    plRight,
    plCenter,
    plBottomCenter,
    plTopCenter,
    plAbsolute,
    plMouse
};

class TPopup : public TControl {
    FW_CLASS(TPopup, TControl)

public:
    explicit TPopup(TComponent* owner = nullptr);

    TControl* PlacementTarget() const { return FTarget.Get(); }
    /// The control next to which the popup shows; it must be in a form when the popup opens.
    void SetPlacementTarget(TControl* target) { FTarget = target; }
    TPlacement Placement = plBottom;
    /// Added to the placed position; with plAbsolute the position itself, in form coordinates.
    TPointF PlacementOffset;

    bool IsOpen() const { return FOpen; }
    /// Places the popup in the target's form and shows it in front; nothing without a target in a form.
    void Popup();
    void ClosePopup();
    TNotifyEvent OnPopup;
    TNotifyEvent OnClosePopup;

    /// The position that Popup gives it, form coordinates.
    TPointF PlacedPosition() const;

private:
    Weak<TControl> FTarget;
    bool FOpen = false;
};

} // namespace fw
