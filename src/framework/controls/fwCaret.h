#pragma once

// The text caret of a control. The control places it; the form paints it over the control while the control
// has the focus, blinking with the host's blink time.

#include "framework/controls/fwTimer.h"
#include "framework/core/fwObject.h"
#include "framework/drawing/fwGeometry.h"

#include <cstdint>

namespace fw {

class TControl;
class TCanvas;

class TCaret : public TObject {
    FW_CLASS(TCaret, TObject)

public:
    explicit TCaret(TControl& owner);

    TControl& Owner() const { return FOwner; }

    /// Shown unless hidden; a hidden or read-only caret is not painted.
    bool Visible() const { return FVisible; }
    void Show();
    void Hide();
    /// Position of the top-left corner and size, in the owner's coordinates.
    TPointF Pos() const { return FPos; }
    void SetPos(TPointF pos);
    TSizeF Size() const { return FSize; }
    void SetSize(TSizeF size);
    /// The colour painted; 0 paints the default colour.
    std::uint32_t Color() const { return FColor; }
    void SetColor(std::uint32_t color);
    std::uint32_t DefaultColor() const { return FDefaultColor; }
    void SetDefaultColor(std::uint32_t color);
    bool ReadOnly() const { return FReadOnly; }
    void SetReadOnly(bool readOnly);
    /// Blinks while shown (the default); a caret that does not blink stays on.
    bool Blinking() const { return FBlinking; }
    void SetBlinking(bool blinking);
    /// Copies position, size, colours and flags from another caret.
    void Assign(const TCaret& other);

    /// The caret width of the platform's settings.
    static float PlatformWidth();
    /// True while the caret should appear on screen now (focus, visibility and blink phase).
    bool Displayed() const;
    /// The owner's area that the caret covers, owner coordinates.
    TRectF Rect() const { return TRectF::FromSize(FPos, FSize); }
    /// Paints the caret; the canvas has the form's origin.
    void Paint(TCanvas& canvas) const;
    /// The owner gained or lost the focus: blinking restarts or stops.
    void FocusChanged();

protected:
    void Dispose() override;

private:
    void Invalidate();
    void Restart();
    void Blink(TObject*);

    TControl& FOwner;
    TPointF FPos;
    TSizeF FSize{1, 16};
    std::uint32_t FColor = 0;
    std::uint32_t FDefaultColor = 0xFF000000;
    bool FVisible = true;
    bool FReadOnly = false;
    bool FBlinking = true;
    bool FPhaseOn = true;
    Owned<TTimer> FTimer;
};

} // namespace fw
