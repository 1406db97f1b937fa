#pragma once

// The magnifying loupe of touch platforms: a control over the form that shows part of another control
// enlarged, while a selection handle is dragged. Only the platforms that have one (iOS and Android) offer it.

#include "framework/controls/fwControl.h"

namespace fw {

/// Circle: a round loupe over the finger; rectangle: a wide one above the line.
enum TLoupeMode : std::uint8_t { lmCircle, lmRectangle };

class TLoupe : public TControl {
    FW_CLASS(TLoupe, TControl)

public:
    explicit TLoupe(TComponent* owner = nullptr);
    /// A loupe where the posed platform offers one, else null.
    static Owned<TLoupe> Create();

    TLoupeMode Mode() const { return FMode; }
    /// Sets the mode, and with it the loupe's size.
    void SetMode(TLoupeMode mode);
    /// The control whose painting the loupe shows; it must be in a form.
    TControl* Content() const { return FContent.Get(); }
    void SetContent(TControl* content);
    /// The point of the content's form that the loupe centres on, form coordinates.
    TPointF ZoomRegionCenter() const { return FCenter; }
    void SetZoomRegionCenter(TPointF center);
    /// How much larger the loupe shows things.
    float LoupeScale() const { return FScale; }
    void SetLoupeScale(float scale);

    /// Shows the loupe in front of the content's form at its position (form coordinates).
    void ShowLoupe();
    void HideLoupe();

protected:
    void Paint(TCanvas& canvas, const TRectF& area) override;

private:
    TLoupeMode FMode = lmCircle;
    Weak<TControl> FContent;
    TPointF FCenter;
    float FScale = 1.4f;
    bool FPainting = false;
};

} // namespace fw
