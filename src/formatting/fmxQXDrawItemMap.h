#pragma once

// Positions in items and positions in draw lines, and the screen lines of a record list.
//
// An item position is an item number and an offset in the item: 1 .. length + 1 in a text item, 0 (before)
// or 1 (after) otherwise. A record position is a record number and an offset relative to the record: for a
// text record 1 .. `TextLength` + 1 (before its first character .. after its last), 0 or 1 otherwise. A text
// record covers the item characters `Offs` .. `Offs` + `TextLength` - 1; a wrapped line may drop a space,
// which then lies between two records of the item and belongs to neither.

#include "formatting/fmxDLines.h"
#include "framework/core/fwEnum.h"

#include <cstdint>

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
/// `drawItemNo` is -1 when nothing fits. A position in a space dropped by wrapping goes to the start of the
/// next record when that record begins its item, else to the end of the record before it; the offset
/// always lies within its record.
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

} // namespace folian
