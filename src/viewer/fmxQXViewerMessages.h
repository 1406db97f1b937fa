#pragma once

// Viewer events that are not raised where they arise but posted to the root viewer (the control of the
// absolute root document) and raised later on the main thread, once the code that caused them has returned:
// hyperlink jumps, triple clicks, the start of dragging the selection, select-all requests, and the mouse,
// click, drag and gesture events of a table cell's in-place editor.
//
// A message of identifier `QXWM_EVENT` carries one of the message-data objects below as its payload; the
// queue owns the payload and frees it after delivery, also when the handler raises.

#include "foundation/fmxQXTypes.h"
#include "framework/controls/fwControlTypes.h"
#include "framework/controls/fwDragDrop.h"
#include "framework/core/fwEnum.h"
#include "framework/core/fwObject.h"

#include <cstdint>

namespace folian {

/// The deferred messages of every viewer.
inline constexpr std::uint32_t QXWM_EVENT = 1039; ///< Payload: a `TQXMessageData`.
inline constexpr std::uint32_t QXWM_DRAGDROP = 1040; ///< Start dragging the selection of the root data.
inline constexpr std::uint32_t QXWM_SELECTALL = 1045; ///< Select all and repaint.

/// What a `QXWM_EVENT` message raises.
FW_ENUM(TQXEventType, std::uint8_t, qxetQXDblClick, qxetJump, qxetQXMouseUp, qxetQXMouseDown, qxetClick, qxetDblClick,
    qxetTripleClick, qxetMouseMove, qxetDragDrop, qxetEndDrag, qxetTap, qxetLongTap)

class TQXMessageData : public fw::TObject {
    FW_CLASS(TQXMessageData, fw::TObject)

public:
    explicit TQXMessageData(TQXEventType event) : Event(event) { }
    TQXEventType Event;
};

class TQXClickMessageData : public TQXMessageData {
    FW_CLASS(TQXClickMessageData, TQXMessageData)

public:
    TQXClickMessageData() : TQXMessageData(qxetClick) { }
};

class TQXStdDblClickMessageData : public TQXMessageData {
    FW_CLASS(TQXStdDblClickMessageData, TQXMessageData)

public:
    TQXStdDblClickMessageData() : TQXMessageData(qxetDblClick) { }
};

class TQXTripleClickMessageData : public TQXMessageData {
    FW_CLASS(TQXTripleClickMessageData, TQXMessageData)

public:
    TQXTripleClickMessageData() : TQXMessageData(qxetTripleClick) { }
};

class TQXDblClickMessageData : public TQXMessageData {
    FW_CLASS(TQXDblClickMessageData, TQXMessageData)

public:
    TQXDblClickMessageData() : TQXMessageData(qxetQXDblClick) { }
    TQXUnicodeString ClickedWord;
    std::int32_t StyleNo = 0; ///< Text style of the word.
};

class TQXJumpMessageData : public TQXMessageData {
    FW_CLASS(TQXJumpMessageData, TQXMessageData)

public:
    explicit TQXJumpMessageData(std::int32_t jumpId) : TQXMessageData(qxetJump), id(jumpId) { }
    std::int32_t id = 0; ///< The hyperlink's identifier.
};

class TQXMouseMoveMessageData : public TQXMessageData {
    FW_CLASS(TQXMouseMoveMessageData, TQXMessageData)

public:
    explicit TQXMouseMoveMessageData(TQXEventType event = qxetMouseMove) : TQXMessageData(event) { }
    std::int32_t ItemNo = -1;
    float X = 0; ///< Client coordinates of the root viewer.
    float Y = 0;
    fw::TShiftState Shift;
};

class TQXMouseUpDownMessageData : public TQXMouseMoveMessageData {
    FW_CLASS(TQXMouseUpDownMessageData, TQXMouseMoveMessageData)

public:
    /// `event` is `qxetQXMouseUp` or `qxetQXMouseDown`.
    explicit TQXMouseUpDownMessageData(TQXEventType event) : TQXMouseMoveMessageData(event) { }
    fw::TMouseButton Button = fw::mbLeft;
};

class TQXDNDMessageData : public TQXMessageData {
    FW_CLASS(TQXDNDMessageData, TQXMessageData)

public:
    /// `event` is `qxetDragDrop` or `qxetEndDrag`.
    explicit TQXDNDMessageData(TQXEventType event) : TQXMessageData(event) { }
    float X = 0; ///< Client coordinates of the root viewer.
    float Y = 0;
    fw::TDragObject Data; ///< A copy of the dropped data.
};

class TQXGestureMessageData : public TQXMessageData {
    FW_CLASS(TQXGestureMessageData, TQXMessageData)

public:
    TQXGestureMessageData() : TQXMessageData(qxetLongTap) { }
    fw::TPointF Pt; ///< Form coordinates.
};

} // namespace folian
