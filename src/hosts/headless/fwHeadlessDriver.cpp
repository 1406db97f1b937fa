/*
 * Turns a click, a typed string or a drag into the ordered Handle calls that the form receives,
 * all made before the method returns. Larger actions are built from smaller ones: Press and Type
 * end in KeyDown and KeyUp, Drag in MouseDown, MoveTo and MouseUp. FButtons is the state kept
 * between calls: presses and releases change it, and moves and wheel turns add it to their shift
 * state. Mouse calls, and drag calls that take a point, place the host's pointer first, so that a
 * handler asking the host for it finds the event's own position.
 */
#include "hosts/headless/fwHeadlessDriver.h"

#include <algorithm>
#include <cmath>

namespace fw {

namespace {

TShiftStateItem ButtonItem(TMouseButton button)
{
    return button == mbLeft ? ssLeft : button == mbRight ? ssRight : ssMiddle;
}

/// The key that types a character on a US layout, and whether Shift is needed; 0 for none.
std::pair<std::uint16_t, bool> KeyOf(char32_t c)
{
    // Letter keys carry the code of the capital: 'a' gives 97 - 97 + 65 = 65, the same key as 'A'
    // but without Shift.
    if (c >= 'a' && c <= 'z')
        return {static_cast<std::uint16_t>(c - 'a' + 'A'), false};
    if (c >= 'A' && c <= 'Z')
        return {static_cast<std::uint16_t>(c), true};
    if (c >= '0' && c <= '9')
        return {static_cast<std::uint16_t>(c), false};
    if (c == ' ')
        return {vk::Space, false};
    if (c == '\t')
        return {vk::Tab, false};
    if (c == '\r' || c == '\n')
        return {vk::Return, false};
    // Punctuation and characters outside ASCII end here; Type still sends them, with key 0.
    return {0, false};
}

} // namespace

THeadlessDriver::THeadlessDriver(THeadlessHost& host, TForm& form) : FHost(host), FForm(form)
{
    // The result is dropped: the call is made for its effect, as in THeadlessHost::Render.
    FForm.Window();
}

// Keys

char32_t THeadlessDriver::CharacterOf(std::uint16_t key, TShiftState shift)
{
    // Only Shift matters here: 'A' with ssCtrl alone still gives 'a'.
    if (key >= 'A' && key <= 'Z')
        return shift.Has(ssShift) ? key : key - 'A' + 'a';
    // A shifted digit gets no symbol; it ends at the default below and gives 0.
    if (key >= '0' && key <= '9' && !shift.Has(ssShift))
        return key;
    if (key >= vk::Numpad0 && key <= vk::Numpad9)
        return '0' + (key - vk::Numpad0);
    switch (key) {
    case vk::Space:
        return ' ';
    case vk::Tab:
        return '\t';
    case vk::Return:
        return '\r';
    case vk::Back:
        return 8;
    case vk::Escape:
        return 27;
    case vk::Delete:
        return 127;
    case vk::Multiply:
        return '*';
    case vk::Add:
        return '+';
    case vk::Subtract:
        return '-';
    case vk::Decimal:
        return '.';
    case vk::Divide:
        return '/';
    default:
        return 0;
    }
}

void THeadlessDriver::KeyDown(std::uint16_t key, char32_t character, TShiftState shift)
{
    FForm.HandleKeyDown(key, character, shift);
}

void THeadlessDriver::KeyUp(std::uint16_t key, char32_t character, TShiftState shift)
{
    FForm.HandleKeyUp(key, character, shift);
}

void THeadlessDriver::Press(std::uint16_t key, TShiftState shift, char32_t character)
{
    // Zero means "look it up", so a letter key that should carry no character has to go through
    // KeyDown and KeyUp instead.
    if (character == 0)
        character = CharacterOf(key, shift);
    TShiftState down = shift;
    TShiftState up = shift;
    // A modifier key holds its own modifier while it is down and no longer when it comes up.
    auto own = key == vk::Shift || key == vk::LShift || key == vk::RShift  ? std::optional(ssShift)
        : key == vk::Control || key == vk::LControl || key == vk::RControl ? std::optional(ssCtrl)
        : key == vk::Menu || key == vk::LMenu || key == vk::RMenu          ? std::optional(ssAlt)
        : key == vk::LWin || key == vk::RWin                               ? std::optional(ssCommand)
                                                                           : std::nullopt;
    // Press(vk::Shift) thus sends ssShift with the key down and not with the key up, even if the
    // caller passed ssShift.
    if (own) {
        down.Include(*own);
        up.Exclude(*own);
    }
    KeyDown(key, character, down);
    KeyUp(key, character, up);
}

void THeadlessDriver::Type(UnicodeView text)
{
    for (std::size_t i = 0; i < text.size(); ++i) {
        char32_t c = text[i];
        // Joins a surrogate pair into one key press: D83D DE00 gives 0x10000 + (0x3D << 10) +
        // 0x200 = 0x1F600. A surrogate without its partner goes through unchanged.
        if (c >= 0xD800 && c < 0xDC00 && i + 1 < text.size() && text[i + 1] >= 0xDC00 && text[i + 1] < 0xE000) {
            c = 0x10000 + ((c - 0xD800) << 10) + (text[i + 1] - 0xDC00);
            ++i;
        }
        // Shift travels only as state; no press of the Shift key itself is sent.
        auto [key, shifted] = KeyOf(c);
        TShiftState shift = shifted ? TShiftState{ssShift} : TShiftState{};
        KeyDown(key, c, shift);
        KeyUp(key, c, shift);
    }
}

// Mouse

void THeadlessDriver::SyncPointer(TPointF point)
{
    if (THostWindow* window = FForm.Window())
        FHost.SetPointerPosition(window->ClientToScreen(point));
}

void THeadlessDriver::MoveTo(TPointF point, TShiftState shift)
{
    SyncPointer(point);
    FForm.HandleMouseMove(shift + FButtons, point);
}

void THeadlessDriver::MouseDown(TPointF point, TMouseButton button, TShiftState shift)
{
    SyncPointer(point);
    // FButtons changes before the form is called, here and in MouseUp, so a handler that drives
    // further moves through this driver already sees the new state.
    FButtons.Include(ButtonItem(button));
    FForm.HandleMouseDown(button, shift, point);
}

void THeadlessDriver::MouseUp(TPointF point, TMouseButton button, TShiftState shift)
{
    SyncPointer(point);
    FButtons.Exclude(ButtonItem(button));
    FForm.HandleMouseUp(button, shift, point);
}

void THeadlessDriver::Click(TPointF point, TMouseButton button, TShiftState shift)
{
    MouseDown(point, button, shift);
    MouseUp(point, button, shift);
}

void THeadlessDriver::DoubleClick(TPointF point, TShiftState shift)
{
    // Nothing marks the second click as a double one. The driver leaves the clock alone between
    // the two, so both carry the same TickCount unless a handler advances it.
    Click(point, mbLeft, shift);
    Click(point, mbLeft, shift);
}

void THeadlessDriver::Drag(TPointF from, TPointF to, int steps, TMouseButton button, TShiftState shift, int stepMs)
{
    MouseDown(from, button, shift);
    // At least one step, which also keeps the division below from being by zero.
    steps = std::max(1, steps);
    for (int i = 1; i <= steps; ++i) {
        // Time passes before the move, so timers due in this step fire with the pointer still at
        // the previous point.
        if (stepMs > 0)
            FHost.Advance(stepMs);
        float t = static_cast<float>(i) / static_cast<float>(steps);
        // From X 0 to 100 in 4 steps the moves land on 25, 50, 75 and 100; the starting point gets
        // no move of its own.
        MoveTo({from.X + (to.X - from.X) * t, from.Y + (to.Y - from.Y) * t}, shift);
    }
    MouseUp(to, button, shift);
}

void THeadlessDriver::Wheel(TPointF point, float notches, TShiftState shift)
{
    SyncPointer(point);
    // Half a notch gives 60, and one notch towards the user -120.
    FForm.HandleMouseWheel(shift + FButtons, static_cast<int>(std::lround(notches * 120)), point);
}

// Gestures

void THeadlessDriver::Gesture(const TGestureEventInfo& info)
{
    FForm.HandleGesture(info);
}

void THeadlessDriver::Pan(TPointF from, TPointF to, int steps)
{
    steps = std::max(1, steps);
    // Counts from 0, so 4 steps send 5 events, the first at the starting point with distance 0.
    // With at least one step, begin and end never fall on the same event.
    for (int i = 0; i <= steps; ++i) {
        float t = static_cast<float>(i) / static_cast<float>(steps);
        TGestureEventInfo info;
        info.GestureID = igiPan;
        info.Location = {from.X + (to.X - from.X) * t, from.Y + (to.Y - from.Y) * t};
        // Measured from the start of the pan, not from the previous event.
        info.Distance = std::hypot(info.Location.X - from.X, info.Location.Y - from.Y);
        if (i == 0)
            info.Flags.Include(gfBegin);
        if (i == steps)
            info.Flags.Include(gfEnd);
        Gesture(info);
    }
}

void THeadlessDriver::LongTap(TPointF point)
{
    TGestureEventInfo info;
    info.GestureID = igiLongTap;
    info.Location = point;
    info.Flags = {gfBegin, gfEnd};
    Gesture(info);
}

void THeadlessDriver::DoubleTap(TPointF point)
{
    TGestureEventInfo info;
    info.GestureID = igiDoubleTap;
    info.Location = point;
    info.TapLocation = point;
    info.Flags = {gfBegin, gfEnd};
    Gesture(info);
}

void THeadlessDriver::Tap(TPointF point)
{
    FForm.HandleTap(point);
}

// Input methods

void THeadlessDriver::Compose(UnicodeView markedText, std::span<const TMarkedTextAttribute> attributes, int cursor)
{
    std::vector<TMarkedTextAttribute> all(attributes.begin(), attributes.end());
    // One attribute for each UTF-16 unit: missing ones become plain input and surplus ones are cut
    // off. A negative cursor then means the end of the text.
    all.resize(markedText.size(), mtaInput);
    FForm.HandleCompositionUpdate(markedText, all, cursor < 0 ? static_cast<int>(markedText.size()) : cursor);
}

void THeadlessDriver::Commit(UnicodeView text)
{
    // The text goes in while the composition is still open; CancelComposition sends the same end
    // without it.
    FForm.HandleTextCommit(text);
    FForm.HandleCompositionEnd();
}

void THeadlessDriver::CancelComposition()
{
    FForm.HandleCompositionEnd();
}

// Drag and drop

void THeadlessDriver::DragEnter(const TDragObject& data, TPointF point)
{
    SyncPointer(point);
    FForm.HandleDragEnter(data, point);
}

TDragOperation THeadlessDriver::DragOver(const TDragObject& data, TPointF point)
{
    SyncPointer(point);
    return FForm.HandleDragOver(data, point);
}

void THeadlessDriver::DragDrop(const TDragObject& data, TPointF point)
{
    SyncPointer(point);
    FForm.HandleDragDrop(data, point);
}

void THeadlessDriver::DragLeave()
{
    FForm.HandleDragLeave();
}

TDragOperation THeadlessDriver::DropCurrentDrag(TPointF point)
{
    // This reference keeps the data alive through the handlers below, even if one of them ends the
    // drag and the host lets go of it.
    std::shared_ptr<const TDragObject> data = FHost.CurrentDrag();
    if (!data)
        return doNone;
    // The form's answer decides: doNone turns the drop into a leave, and the source is told doNone
    // as well.
    TDragOperation operation = DragOver(*data, point);
    if (operation != doNone)
        DragDrop(*data, point);
    else
        DragLeave();
    // The drag took the release of the button that started it, as a real host's does.
    FButtons = {};
    FHost.EndDrag(operation);
    return operation;
}

} // namespace fw
