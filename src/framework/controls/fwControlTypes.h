#pragma once

// The small value types that controls and hosts exchange: input, cursors, gestures, drag operations and
// dialog answers. Nothing here knows a toolkit.

#include "framework/core/fwEnum.h"
#include "framework/core/fwSet.h"
#include "framework/core/fwString.h"
#include "framework/drawing/fwGeometry.h"

#include <cstdint>

namespace fw {

// Input

enum TMouseButton : std::uint8_t { mbLeft, mbRight, mbMiddle };

/// What is held while an input event happens. ssDouble marks the second press of a double click, ssTouch a
/// press from a touch screen, ssPen one from a stylus. ssCommand is the Command key of macOS.
enum TShiftStateItem : std::uint8_t {
    ssShift,
    ssAlt,
    ssCtrl,
    ssLeft,
    ssRight,
    ssMiddle,
    ssDouble,
    ssTouch,
    ssPen,
    ssCommand,
    ssHorizontal
};
using TShiftState = Set<TShiftStateItem>;

/// Windows virtual-key codes, which every host reports whatever its toolkit uses.
namespace vk {
inline constexpr std::uint16_t Back = 8, Tab = 9, Clear = 12, Return = 13, Shift = 16, Control = 17, Menu = 18,
                               Pause = 19, Capital = 20, Escape = 27, Space = 32, Prior = 33, Next = 34, End = 35,
                               Home = 36, Left = 37, Up = 38, Right = 39, Down = 40, Insert = 45, Delete = 46,
                               LWin = 91, RWin = 92, Apps = 93, Numpad0 = 96, Numpad9 = 105, Multiply = 106, Add = 107,
                               Separator = 108, Subtract = 109, Decimal = 110, Divide = 111, F1 = 112, F4 = 115,
                               F24 = 135, NumLock = 144, Scroll = 145, LShift = 160, RShift = 161, LControl = 162,
                               RControl = 163, LMenu = 164, RMenu = 165, OEM1 = 186, OEMPlus = 187, OEMComma = 188,
                               OEMMinus = 189, OEMPeriod = 190, OEM2 = 191, OEM3 = 192, OEM4 = 219, OEM5 = 220,
                               OEM6 = 221, OEM7 = 222, OEM102 = 226;
/// The code of a letter or digit key: its upper-case ASCII character.
constexpr std::uint16_t Char(char c)
{
    return static_cast<std::uint16_t>(c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c);
}
} // namespace vk

/// A key with modifiers packed in 16 bits: the key code in the low byte, then the modifier bits. Shift and Ctrl
/// with Down is 0x6028.
using TShortCut = std::uint16_t;
inline constexpr TShortCut scCommand = 0x1000, scShift = 0x2000, scCtrl = 0x4000, scAlt = 0x8000;

struct TKeyAndShift {
    std::uint16_t Key = 0;
    TShiftState Shift;
};

/// Splits a shortcut value into its key and shift state; Command appears as ssCommand.
TKeyAndShift ShortCutToKey(TShortCut shortCut);
/// Packs a key and the Shift, Ctrl, Alt and Command members of a shift state; keys above 255 give 0.
TShortCut KeyToShortCut(std::uint16_t key, TShiftState shift);
/// The modifier that makes shortcuts on the platform posed: Command on macOS and iOS, else Ctrl.
TShiftStateItem ShortCutModifier();

// Gestures

/// Gesture identifiers of the interactive gestures.
inline constexpr int igiZoom = 259, igiPan = 260, igiRotate = 261, igiTwoFingerTap = 262, igiPressAndTap = 263,
                     igiLongTap = 264, igiDoubleTap = 265;

enum TInteractiveGesture : std::uint8_t {
    igZoom,
    igPan,
    igRotate,
    igTwoFingerTap,
    igPressAndTap,
    igLongTap,
    igDoubleTap
};
FW_ENUM_NAMES(TInteractiveGesture, igZoom, igPan, igRotate, igTwoFingerTap, igPressAndTap, igLongTap, igDoubleTap)
using TInteractiveGestures = Set<TInteractiveGesture>;

enum TInteractiveGestureFlag : std::uint8_t { gfBegin, gfInertia, gfEnd };
using TInteractiveGestureFlags = Set<TInteractiveGestureFlag>;

/// One step of a gesture. Location is in form coordinates, Distance the pan or zoom distance, Angle the rotation
/// in radians.
struct TGestureEventInfo {
    int GestureID = 0;
    TPointF Location;
    TInteractiveGestureFlags Flags;
    float Angle = 0;
    float Distance = 0;
    TPointF TapLocation;
    TPointF InertiaVector;
};

// Help

/// Which of a control's help properties names its topic: the keyword or the context number.
enum THelpType : std::uint8_t { htKeyword, htContext };
FW_ENUM_NAMES(THelpType, htKeyword, htContext)

/// The topic that F1 asks for: the focused control's, or that of its nearest parent that names one.
struct THelpRequest {
    THelpType Type = htContext;
    int Context = 0;
    UnicodeString Keyword;
};

// Cursors

/// A cursor; 0 asks for the control's default (its parent's, finally the arrow).
using TCursor = int;
inline constexpr TCursor crDefault = 0, crNone = -1, crArrow = -2, crCross = -3, crIBeam = -4, crSizeNESW = -6,
                         crSizeNS = -7, crSizeNWSE = -8, crSizeWE = -9, crUpArrow = -10, crHourGlass = -11,
                         crDrag = -12, crNoDrop = -13, crHSplit = -14, crVSplit = -15, crMultiDrag = -16, crNo = -18,
                         crAppStart = -19, crHelp = -20, crHandPoint = -21, crSizeAll = -22;

// Drag and drop

enum TDragOperation : std::uint8_t { doNone, doMove, doCopy, doLink };

// Dialogs

enum TMsgDlgType : std::uint8_t { mtWarning, mtError, mtInformation, mtConfirmation, mtCustom };
enum TMsgDlgBtn : std::uint8_t {
    mbYes,
    mbNo,
    mbOK,
    mbCancel,
    mbAbort,
    mbRetry,
    mbIgnore,
    mbAll,
    mbNoToAll,
    mbYesToAll,
    mbHelp,
    mbClose
};
using TMsgDlgButtons = Set<TMsgDlgBtn>;

/// What closed a modal dialog: mrNone while it is open, else the button's answer.
using TModalResult = int;
inline constexpr TModalResult mrNone = 0, mrOk = 1, mrCancel = 2, mrAbort = 3, mrRetry = 4, mrIgnore = 5, mrYes = 6,
                              mrNo = 7, mrAll = 8, mrNoToAll = 9, mrYesToAll = 10, mrClose = 11;

/// The answer of a dialog button.
TModalResult ModalResultOf(TMsgDlgBtn button);

} // namespace fw
