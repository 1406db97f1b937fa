#pragma once

// A touch handle that the user drags to move one end of a selection or the caret. Styles supply their look
// (a resource of kind selection point). The handle is centred on its point, in its parent's coordinates.

#include "framework/controls/fwControl.h"

namespace fw {

struct TStyleResource;

using TSelectionPointTrackEvent = Event<void(TObject* Sender, float& X, float& Y)>;

class TSelectionPoint : public TControl {
    FW_CLASS(TSelectionPoint, TControl)

public:
    explicit TSelectionPoint(TComponent* owner = nullptr);

    /// The radius of the grip.
    float GripSize() const { return FGripSize; }
    void SetGripSize(float size);
    TAlphaColor Color = 0xFF1E90FF;
    /// Takes colour and grip size from a style resource.
    void ApplyResource(const TStyleResource& resource);

    /// The point the handle stands for, parent coordinates.
    TPointF Point() const;
    void SetPoint(TPointF point);

    /// Pressed, dragged (to the proposed point, which the handler may correct) and released, with parent
    /// coordinates.
    TSelectionPointTrackEvent OnTrackPress;
    TSelectionPointTrackEvent OnTrack;
    TSelectionPointTrackEvent OnTrackRelease;
    bool Pressed() const { return FPressed; }

    void MouseDown(TMouseButton button, TShiftState shift, float x, float y) override;
    void MouseMove(TShiftState shift, float x, float y) override;
    void MouseUp(TMouseButton button, TShiftState shift, float x, float y) override;

protected:
    void Paint(TCanvas& canvas, const TRectF& area) override;

private:
    float FGripSize = 9.5f;
    bool FPressed = false;
    TPointF FGrabOffset;
};

} // namespace fw
