#pragma once

// Drives one form of the headless host as a user would: keys and text, the mouse, the wheel, gestures,
// input-method composition and drag and drop. Every call goes through the form's Handle members, as a real
// host's events do. Points are form coordinates.

#include "hosts/headless/fwHeadlessHost.h"

#include <span>

namespace fw {

class THeadlessDriver {
public:
    THeadlessDriver(THeadlessHost& host, TForm& form);

    THeadlessHost& Host() const { return FHost; }
    TForm& Form() const { return FForm; }

    // Keys

    /// Presses and releases a key with the modifiers held; the key types what it types on a keyboard with a
    /// US layout (letters, digits, the numeric keypad, space), unless `character` says otherwise.
    void Press(std::uint16_t key, TShiftState shift = {}, char32_t character = 0);
    void KeyDown(std::uint16_t key, char32_t character = 0, TShiftState shift = {});
    void KeyUp(std::uint16_t key, char32_t character = 0, TShiftState shift = {});
    /// Types text key by key: each character as a press of its key (0 for what has none), with Shift for capitals.
    void Type(UnicodeView text);
    /// The character that the key types with that shift state on a US layout; 0 for none.
    static char32_t CharacterOf(std::uint16_t key, TShiftState shift);

    // Mouse

    void MoveTo(TPointF point, TShiftState shift = {});
    void MouseDown(TPointF point, TMouseButton button = mbLeft, TShiftState shift = {});
    void MouseUp(TPointF point, TMouseButton button = mbLeft, TShiftState shift = {});
    void Click(TPointF point, TMouseButton button = mbLeft, TShiftState shift = {});
    /// Two clicks within the double-click time.
    void DoubleClick(TPointF point, TShiftState shift = {});
    /// Presses at `from`, moves in `steps` steps to `to` (the clock moving `stepMs` each) and releases there.
    void Drag(
        TPointF from, TPointF to, int steps = 4, TMouseButton button = mbLeft, TShiftState shift = {}, int stepMs = 0);
    /// Turns the wheel: `notches` of 120 (positive away from the user); ssHorizontal for the horizontal wheel.
    void Wheel(TPointF point, float notches, TShiftState shift = {});

    // Gestures

    void Gesture(const TGestureEventInfo& info);
    /// A pan from one point to another: begin, `steps` moves, end.
    void Pan(TPointF from, TPointF to, int steps = 4);
    void LongTap(TPointF point);
    void DoubleTap(TPointF point);
    /// A single tap: the form hears only the tap, without the press and release of a real touch.
    void Tap(TPointF point);

    // Input methods

    /// Composes marked text (attributes default to plain input), starting a composition when none runs.
    void Compose(UnicodeView markedText, std::span<const TMarkedTextAttribute> attributes = {}, int cursor = -1);
    /// Commits text, which ends the composition.
    void Commit(UnicodeView text);
    /// Ends the composition without committing.
    void CancelComposition();

    // Drag and drop from outside, or of the drag that a form started (`THeadlessHost::CurrentDrag`)

    void DragEnter(const TDragObject& data, TPointF point);
    TDragOperation DragOver(const TDragObject& data, TPointF point);
    void DragDrop(const TDragObject& data, TPointF point);
    void DragLeave();
    /// Carries the host's current drag over this form to a point and drops it there; the source hears the end.
    /// The button that started the drag is up afterwards, with no release of its own.
    TDragOperation DropCurrentDrag(TPointF point);

private:
    void SyncPointer(TPointF point);

    THeadlessHost& FHost;
    TForm& FForm;
    TShiftState FButtons;
};

} // namespace fw
