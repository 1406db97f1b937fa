#pragma once

// Positions in items and positions in draw lines, and the screen lines of a record list.
//
// An item position is an item number and an offset in the item: 1 .. length + 1 in a text item, 0 (before)
// or 1 (after) otherwise. A record position is a record number and an offset relative to the record: for a
// text record 1 .. `TextLength` + 1 (before its first character .. after its last), 0 or 1 otherwise. A text
// record covers the item characters `Offs` .. `Offs` + `TextLength` - 1; a wrapped line may drop a space,
// which then lies between two records of the item and belongs to neither.

#include "formatting/fmxDLines.h"
#include "foundation/fmxQXClasses.h"
#include "foundation/fmxQXTypes.h"
#include "framework/core/fwEnum.h"

#include <cstdint>
#include <span>

namespace folian {

/// Where a position inside a hidden item, which has no record, is placed.
FW_ENUM(TQXDrawItemPosition, std::uint8_t, qxdpStrict, qxdpBetterAbove, qxdpBetterBelow)

/// What mapping positions asks of the document that owns the records.
class IQXItemPositions {
public:
    /// The item is hidden as the document is shown now.
    virtual bool IsHidden(int itemNo) = 0;
    /// The item is text (its kind is a text style).
    virtual bool IsTextItem(int itemNo) = 0;
    virtual bool IsListMarker(int itemNo) = 0;
    /// The item's first record; -1 when it has none.
    virtual int GetItemDrawItemNo(int itemNo) = 0;
    virtual int GetOffsBeforeItem(int itemNo) = 0;
    virtual int GetOffsAfterItem(int itemNo) = 0;
    /// The nearest visible item before / after; -1 when none.
    virtual int GetPrevNonHiddenItemNo(int itemNo) = 0;
    virtual int GetNextNonHiddenItemNo(int itemNo) = 0;
    /// An empty text item whose style gives it a width.
    virtual bool IsWideEmptyTextItem(int itemNo) = 0;
    /// 1 for a text record, 0 otherwise.
    virtual int GetOffsBeforeDrawItem(int drawItemNo) = 0;
    /// `TextLength` + 1 for a text record (2 for a wide empty one), 1 otherwise.
    virtual int GetOffsAfterDrawItem(int drawItemNo) = 0;

protected:
    ~IQXItemPositions() = default;
};

/// The item position of a record position; `itemNo` -1 when there is no such record.
void QXDrawItem2Item(
    const TQXDrawLines& lines, IQXItemPositions& items, int drawItemNo, int drawItemOffs, int& itemNo, int& itemOffs);

/// The record position of an item position. A hidden item without records goes where `posIfHidden` says;
/// `drawItemNo` is -1 when nothing fits. A position in a space that wrapping dropped after the first record
/// of an item goes to the start of the next record when that record begins its item; any other position in
/// a dropped space goes to the end of the record before it. The offset always lies within its record. The
/// record is found by a binary search over the item's records.
void QXItem2DrawItem(const TQXDrawLines& lines, IQXItemPositions& items, int itemNo, int itemOffs, int& drawItemNo,
    int& drawItemOffs, TQXDrawItemPosition posIfHidden);

/// A position at the end of a record that its item continues in the next record, without a gap, moves to
/// the start of that next record: a position at a wrap is shown at the beginning of the following line.
void QXShiftPosToTheNewLine(const TQXDrawLines& lines, IQXItemPositions& items, int& dItemNo, int& dOffs);

/// The first and last records of the screen line that holds record `drawItemNo`.
void QXGetScreenLineBounds(const TQXDrawLines& lines, int drawItemNo, int& first, int& last);

/// The top and bottom (extra space below included) of the screen line that starts at record `first`,
/// and its last record.
void QXGetLineVerticalBounds(const TQXDrawLines& lines, int first, float& lineTopY, float& lineBottomY, int& last);

// Where a click falls. `yCoords`, when given, holds the tops of the records of a list whose lines are drawn
// in reversed order; otherwise the records' own tops count.

/// The first and last records of the screen line under `y`. The line is found by a binary search over the
/// record tops (less their extra space above); when a record of the following line already starts at or
/// above `y`, that line is taken.
void QXFindLineBoundsAt(const TQXDrawLines& lines, const TQXFMXCoordList* yCoords, float y, int& first, int& last);

/// The record of the line `first..last` that a click at (x, y) falls on; -1 for none. `strict`: the click
/// must lie in the record's rectangle. Otherwise the record whose left edge is the nearest at or left of x,
/// or the leftmost one for a click left of the line; with `visualOrder` the records are taken from left to
/// right as they stand, else in list order.
int QXFindRecordInLine(const TQXDrawLines& lines, const TQXFMXCoordList* yCoords, int first, int last, float x, float y,
    bool strict, bool visualOrder);

/// A caret on a list marker's record goes to the start of the record after it, when there is one.
void QXMoveOffListMarker(const TQXDrawLines& lines, IQXItemPositions& items, int& no, int& offs);

/// The caret place nearest to `x` among `positions` (the x of each place, before the first character to
/// after the last). On an equal distance the earlier place is kept, unless the text runs in `direction`
/// and the later place lies on the reading side of the click (left of it for left-to-right text, right
/// of it for right-to-left text).
int QXNearestCaretPlace(std::span<const float> positions, float x, TQXBiDiMode direction);

/// A record near the height `boundLine`, for finding what is visible: -1 without records. `option` 1: the
/// last record of the line two lines above the one at `boundLine` (or 0), where painting starts; 2: record
/// 1 unless `boundLine` is at or above the first record; 3: the first record at or below `boundLine`, or the
/// last record; 4: the start of the line at `boundLine`, moved up by as many as two lines that reach below
/// it; other options as 3 without its shortcut.
int QXGetDrawItemNo(const TQXDrawLines& lines, float boundLine, int option);

} // namespace folian
