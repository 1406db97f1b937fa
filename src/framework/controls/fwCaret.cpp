/*
 * Keeps the state of a blinking caret and asks the owner to repaint its area whenever that state
 * changes. Setters that move, show or lock it end in Restart, which turns the blink phase on and
 * decides whether the timer runs; the timer then calls Blink to flip the phase. Displayed combines
 * the flags, the phase and the owner's focus at the moment of asking.
 */
#include "framework/controls/fwCaret.h"

#include "framework/controls/fwControl.h"
#include "framework/controls/fwTimer.h"
#include "framework/drawing/fwCanvas.h"

namespace fw {

TCaret::TCaret(TControl& owner) : FOwner(owner)
{
    FSize.Width = PlatformWidth();
}

void TCaret::Dispose()
{
    // The timer calls back into this object, so it goes before the rest is torn down.
    FTimer.reset();
    Inherited::Dispose();
}

float TCaret::PlatformWidth()
{
    Host* host = CurrentHost();
    return host ? host->Metrics().CaretWidth : 1;
}

void TCaret::Show()
{
    if (FVisible)
        return;
    FVisible = true;
    Restart();
}

void TCaret::Hide()
{
    if (!FVisible)
        return;
    Invalidate();
    FVisible = false;
    FTimer.reset();
}

void TCaret::SetPos(TPointF pos)
{
    if (pos == FPos)
        return;
    // Marks the old place for repainting; Restart marks the new one after the move.
    Invalidate();
    FPos = pos;
    Restart();
}

void TCaret::SetSize(TSizeF size)
{
    if (size == FSize)
        return;
    Invalidate();
    FSize = size;
    Invalidate();
}

void TCaret::SetColor(std::uint32_t color)
{
    FColor = color;
    Invalidate();
}

void TCaret::SetDefaultColor(std::uint32_t color)
{
    FDefaultColor = color;
    Invalidate();
}

void TCaret::SetReadOnly(bool readOnly)
{
    if (readOnly == FReadOnly)
        return;
    Invalidate();
    FReadOnly = readOnly;
    Restart();
}

void TCaret::SetBlinking(bool blinking)
{
    FBlinking = blinking;
    Restart();
}

void TCaret::Assign(const TCaret& other)
{
    Invalidate();
    FPos = other.FPos;
    FSize = other.FSize;
    FColor = other.FColor;
    FDefaultColor = other.FDefaultColor;
    FVisible = other.FVisible;
    FReadOnly = other.FReadOnly;
    FBlinking = other.FBlinking;
    Restart();
}

bool TCaret::Displayed() const
{
    return FVisible && !FReadOnly && FPhaseOn && FOwner.IsFocused();
}

void TCaret::Paint(TCanvas& canvas) const
{
    TPointF origin = FOwner.LocalToAbsolute(FPos);
    canvas.Fill() = TBrush(bkSolid, FColor ? FColor : FDefaultColor);
    canvas.FillRect(TRectF::FromSize(origin, FSize));
}

void TCaret::FocusChanged()
{
    Restart();
}

void TCaret::Invalidate()
{
    FOwner.InvalidateRect(Rect().Inflate(1, 1));
}

void TCaret::Restart()
{
    // Any change shows the caret at once and starts a new blink period.
    FPhaseOn = true;
    Invalidate();
    Host* host = CurrentHost();
    int blinkTime = host ? host->Metrics().CaretBlinkTime : 0;
    // With any condition missing the timer is dropped and the phase stays on, so a host blink time
    // of 0 gives a steady caret.
    bool blinks = FBlinking && FVisible && !FReadOnly && blinkTime > 0 && FOwner.IsFocused();
    if (!blinks) {
        FTimer.reset();
        return;
    }
    if (!FTimer) {
        FTimer = Make<TTimer>();
        FTimer->OnTimer = TNotifyEvent(this, &TCaret::Blink);
    }
    // Off and on again, so that a caret moved in mid-period gets a full interval before it goes
    // dark.
    FTimer->SetEnabled(false);
    FTimer->SetInterval(blinkTime);
    FTimer->SetEnabled(true);
}

void TCaret::Blink(TObject*)
{
    FPhaseOn = !FPhaseOn;
    Invalidate();
}

} // namespace fw
