#pragma once

// Draw lines: one record for every placed piece of an item. A text item yields one record per screen line
// it occupies, every other item exactly one; a floating box's record holds both its place-holder on the
// line and the rectangle of the box.
//
// Invariants of a formatted document's list: every record refers to an existing item; the records of one
// item are consecutive; the records of a screen line are consecutive and the first has `FromNewLine`.
// While a marked range is pending (`MarkForDelete`), the slots `StartDeletedIndex()` ..
// `StartDeletedIndex() + DeletedCount() - 1` are empty and every other slot holds a record.
//
// The formatting cache stream stores each record as its streaming identifier and a raw block of fixed
// length (40, 56, 64, 72 or 96 bytes for identifiers 0 to 4), little-endian, padding zero.

#include "foundation/fmxQXClasses.h"
#include "foundation/fmxQXTypes.h"
#include "framework/core/fwDeferredShifts.h"
#include "framework/core/fwEnum.h"
#include "framework/core/fwGapVector.h"
#include "framework/core/fwObject.h"
#include "framework/core/fwStream.h"

#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

namespace folian {

class TCustomQXItemInfo;
class TQXItemList;
class TQXDrawLines;
class TQXFootnoteRefList;
struct TQXScreenAndDevice;

/// The class of a record in the formatting cache stream.
FW_ENUM(TQXDrawLineStreamingId, std::uint8_t, qxdlsiTQXDrawLineInfo, qxdlsiTQXJustifyDrawLineInfo,
    qxdlsiTQXSimpleLineHeightDrawLineInfo, qxdlsiTQXComplexLineHeightDrawLineInfo, qxdlsiTQXFloatingDrawLineInfo)

/// The side a floating box clings to.
FW_ENUM(TQXDItemFloatingType, std::uint8_t, qxdifLeft, qxdifRight)

/// Raised when the draw-line list is used against its contract (an insertion outside the pending marked
/// range, a cache stream without its terminator). The message is "Assertion failure".
class EQXDrawLinesAssertion : public EFolianError {
public:
    EQXDrawLinesAssertion();
};

/// The length of a record's raw block in the cache stream.
int QXDrawLineBlockSize(TQXDrawLineStreamingId id);

/// The record of a left-aligned, centred or right-aligned line piece. Coordinates are formatting pixels in
/// document coordinates.
class TQXDrawLineInfo : public fw::TObject {
    FW_CLASS(TQXDrawLineInfo, fw::TObject)

public:
    float Left = 0;
    float Top = 0;
    float Width = 0; ///< For justified text, including the added space.
    float Height = 0;
    std::int32_t ItemNo = 0; ///< Index in the document's item list.
    /// 1-based index in the item text of the piece's first character; 1 for an empty text item, 0 for a
    /// non-text record.
    std::int32_t Offs = 0;
    std::int32_t TextLength = 0; ///< UTF-16 code units of the piece; 0 for non-text records.
    float DrawOffsY = 0; ///< Where the text is drawn inside the box; 0 for non-text records.
    /// Of a text record: the pass's current Y when its line began (the baseline of the line above with the
    /// extra space below it), from which the line's top and baseline were summed. A partial pass takes a
    /// line up from it to sum the same values again. Not kept in the cache stream.
    float LineBase = 0;
    bool FromNewLine = false; ///< The record starts a screen line.
    /// The record starts a line at the start of an item that starts a line itself (a paragraph or a line
    /// break); for text only when the piece begins at the item's first character.
    bool FromNewPara = false;
    /// The line was placed while floating boxes above it were in effect; the floating-box searches walk
    /// back across line starts that have it.
    bool FloatingAboveUsed = false;
    /// The layout of its list that the record was placed in (`TQXDrawLines::Layout`): a record of an earlier
    /// layout holds a line of an earlier text width. Not kept in the cache stream.
    std::uint32_t Layout = 0;
    /// The last move of its list's tail that the record's coordinates hold (`TQXDrawLines::MoveTail`). Not
    /// kept in the cache stream.
    std::uint32_t MoveNo = 0;

    TQXDrawLineInfo() = default;
    /// Sets the place, item and size; every other field stays zero.
    TQXDrawLineInfo(float left, float top, float width, float height, std::int32_t itemNo, bool fromNewLine);

    virtual float GetSpaceAtLeft() const { return 0; }
    virtual void SetSpaceAtLeft(float value);
    virtual float GetExtraSpaceAbove() const { return 0; }
    virtual void SetExtraSpaceAbove(float value);
    virtual float GetExtraSpaceBelow() const { return 0; }
    virtual void SetExtraSpaceBelow(float value);
    /// The rectangle of the object itself: the box of a floating item, else the record's own.
    virtual float GetObjectHeight() const { return Height; }
    virtual float GetObjectLeft() const { return Left; }
    virtual float GetObjectTop() const { return Top; }
    virtual float GetObjectWidth() const { return Width; }
    /// The width before justification added space.
    virtual float GetTextWidth() const { return Width; }
    /// Spaces (code 32) over which justification space is spread.
    virtual std::int32_t GetSpaceCount() const { return 0; }
    virtual TQXDrawLineStreamingId GetStreamingId() const { return qxdlsiTQXDrawLineInfo; }
    /// Indexes of characters at the ends of the text that justified drawing does not widen; 0 for none.
    virtual std::int32_t GetLeftNoExpandIndex() const { return 0; }
    virtual std::int32_t GetRightNoExpandIndex() const { return 0; }
    virtual void SetLeftNoExpandIndex(std::int32_t value);
    virtual void SetRightNoExpandIndex(std::int32_t value);
    virtual void SetSpaceCount(std::int32_t value);
    virtual void SetTextWidth(float value);
    virtual void SetData(float left, float top, std::int32_t itemNo, bool fromNewLine);
    virtual void SetSize(float width, float height);

    // Page splitting. Records of this unit cannot be split: all answer false; printing records override.
    virtual bool InitSplit(const TQXScreenAndDevice& sad, bool ignorePageBreaks, float minLineWidth);
    virtual bool CanSplitFirst(float y, const TQXScreenAndDevice& sad, bool firstOnPage, bool pageHasFootnotes,
        bool footnotesChangeHeight, bool ignorePageBreaks, float minLineWidth);
    virtual bool SplitAt(float y, const TQXScreenAndDevice& sad, bool firstOnPage,
        std::unique_ptr<TQXFootnoteRefList>& footnoteList, float& maxHeight, bool footnotesChangeHeight,
        bool ignorePageBreaks, float minLineWidth);
    /// A record printed in parts over pages stands on a line of its own; false for these records.
    virtual bool IsMultiPartRecord() const { return false; }

    /// The streaming identifier (Int32) and then the raw block.
    void SaveToStream(fw::TStream& stream) const;
    /// Reads the raw block only; fw::EReadError when the stream ends early.
    void LoadFromStream(fw::TStream& stream);

protected:
    /// Called by the setters of values the class has no field for; such a value is dropped.
    virtual void RaiseWrongAssignException() { }
    /// The raw block of this class, `QXDrawLineBlockSize(GetStreamingId())` bytes.
    virtual void WriteBlock(unsigned char* block) const;
    virtual void ReadBlock(const unsigned char* block);
};

/// A class reference to a record class; the formatting engine makes its records through it.
using TQXDrawLineInfoClass = fw::ClassRef<TQXDrawLineInfo>;

/// The record class of a streaming identifier.
TQXDrawLineInfoClass GetDrawItemClass(TQXDrawLineStreamingId id);

/// Records of justified lines and of list markers.
class TQXJustifyDrawLineInfo : public TQXDrawLineInfo {
    FW_CLASS(TQXJustifyDrawLineInfo, TQXDrawLineInfo)

public:
    using TQXDrawLineInfo::TQXDrawLineInfo;

    float GetTextWidth() const override { return FTextWidth; }
    void SetTextWidth(float value) override { FTextWidth = value; }
    std::int32_t GetSpaceCount() const override { return FSpaceCount; }
    void SetSpaceCount(std::int32_t value) override { FSpaceCount = value; }
    std::int32_t GetLeftNoExpandIndex() const override { return FLeftNoExpandIndex; }
    void SetLeftNoExpandIndex(std::int32_t value) override { FLeftNoExpandIndex = value; }
    std::int32_t GetRightNoExpandIndex() const override { return FRightNoExpandIndex; }
    void SetRightNoExpandIndex(std::int32_t value) override { FRightNoExpandIndex = value; }
    TQXDrawLineStreamingId GetStreamingId() const override { return qxdlsiTQXJustifyDrawLineInfo; }

    /// A list marker's record keeps the marker offset in the text-width field.
    float GetMarkerOffset() const { return FTextWidth; }
    void SetMarkerOffset(float value) { FTextWidth = value; }

protected:
    void WriteBlock(unsigned char* block) const override;
    void ReadBlock(const unsigned char* block) override;

private:
    float FTextWidth = 0;
    std::int32_t FSpaceCount = 0;
    std::int32_t FLeftNoExpandIndex = 0;
    std::int32_t FRightNoExpandIndex = 0;
};

/// Lines of a paragraph with percentage spacing other than 100 or space-between spacing other than 0.
class TQXSimpleLineHeightDrawLineInfo : public TQXJustifyDrawLineInfo {
    FW_CLASS(TQXSimpleLineHeightDrawLineInfo, TQXJustifyDrawLineInfo)

public:
    using TQXJustifyDrawLineInfo::TQXJustifyDrawLineInfo;

    float GetExtraSpaceBelow() const override { return FExtraSpaceBelow; }
    void SetExtraSpaceBelow(float value) override { FExtraSpaceBelow = value; }
    TQXDrawLineStreamingId GetStreamingId() const override { return qxdlsiTQXSimpleLineHeightDrawLineInfo; }

protected:
    void WriteBlock(unsigned char* block) const override;
    void ReadBlock(const unsigned char* block) override;

private:
    float FExtraSpaceBelow = 0; ///< Below the line this record belongs to.
};

/// Lines of a paragraph with an at-least or exact line height; also the base of the printing records.
class TQXComplexLineHeightDrawLineInfo : public TQXSimpleLineHeightDrawLineInfo {
    FW_CLASS(TQXComplexLineHeightDrawLineInfo, TQXSimpleLineHeightDrawLineInfo)

public:
    using TQXSimpleLineHeightDrawLineInfo::TQXSimpleLineHeightDrawLineInfo;

    float GetExtraSpaceAbove() const override { return FExtraSpaceAbove; }
    void SetExtraSpaceAbove(float value) override { FExtraSpaceAbove = value; }
    TQXDrawLineStreamingId GetStreamingId() const override { return qxdlsiTQXComplexLineHeightDrawLineInfo; }

protected:
    void WriteBlock(unsigned char* block) const override;
    void ReadBlock(const unsigned char* block) override;

private:
    float FExtraSpaceAbove = 0; ///< Above the line this record belongs to.
};

/// A floating box: `Left`, `Top`, `Width`, `Height` are its place-holder on the line, the `Float` fields
/// the box itself in document coordinates.
class TQXFloatingDrawLineInfo : public TQXComplexLineHeightDrawLineInfo {
    FW_CLASS(TQXFloatingDrawLineInfo, TQXComplexLineHeightDrawLineInfo)

public:
    using TQXComplexLineHeightDrawLineInfo::TQXComplexLineHeightDrawLineInfo;

    float FloatLeft = 0;
    float FloatTop = 0;
    float FloatWidth = 0;
    float FloatHeight = 0;
    TQXDItemFloatingType FloatType = qxdifLeft;

    float GetObjectHeight() const override { return FloatHeight; }
    float GetObjectLeft() const override { return FloatLeft; }
    float GetObjectTop() const override { return FloatTop; }
    float GetObjectWidth() const override { return FloatWidth; }
    TQXDrawLineStreamingId GetStreamingId() const override { return qxdlsiTQXFloatingDrawLineInfo; }

    float GetFloatBottom() const { return FloatTop + FloatHeight; }
    float GetFloatRight() const { return FloatLeft + FloatWidth; }

protected:
    void WriteBlock(unsigned char* block) const override;
    void ReadBlock(const unsigned char* block) override;
};

/// The records of a formatted document in document order. The list owns its records; partial
/// reformatting replaces a range in place: `MarkForDelete` frees the old records and leaves their slots
/// empty, `Insert` fills the slots from the front, `DeleteMarked` drops what is left. The slots are a gap
/// buffer (`fw::TGapVector`), so that replacing a range costs the records of the range, not those after it.
///
/// Moving the tail of the list down or up (`MoveTail`) is deferred: the list keeps the sum of the moves
/// since the tail began and each record the move it last took (`MoveNo`), and a record is brought up to
/// date when `Get` hands it out. Every reader therefore sees the coordinates that moving each record at
/// once would give, and a key that adds a line far above the end costs what its paragraph costs.
///
/// Reading therefore writes: `Get`, though const, writes into the record it hands out. The list is read and
/// changed only on the thread that owns its document (the main thread, or a report run's own thread while
/// the run holds the document); a worker never reads it, but gets copies from that thread.
class TQXDrawLines {
public:
    TQXDrawLines() = default;
    TQXDrawLines(const TQXDrawLines&) = delete;
    TQXDrawLines& operator=(const TQXDrawLines&) = delete;
    /// The list moved from is left empty.
    TQXDrawLines(TQXDrawLines&& other) noexcept { Swap(other); }
    TQXDrawLines& operator=(TQXDrawLines&& other) noexcept
    {
        TQXDrawLines taken(std::move(other));
        Swap(taken);
        return *this;
    }
    void Swap(TQXDrawLines& other) noexcept;

    int Count() const { return static_cast<int>(FItems.size()); }
    bool IsEmpty() const { return FItems.empty(); }
    void SetCapacity(int capacity);

    /// The record at the index (null in a pending marked slot); fw::EListError outside the list. Writes the
    /// moves the record still owes into it first.
    TQXDrawLineInfo* Get(int index) const;
    TQXDrawLineInfo* operator[](int index) const { return Get(index); }
    /// Replaces the record at the index, freeing the old one.
    void Put(int index, fw::Owned<TQXDrawLineInfo> value);
    /// Appends and returns the new index.
    int Add(fw::Owned<TQXDrawLineInfo> item);
    /// While a marked range is pending, fills its first slot (`index` must be that slot, else
    /// EQXDrawLinesAssertion and nothing is inserted); otherwise an ordinary insertion.
    void Insert(int index, fw::Owned<TQXDrawLineInfo> item);
    /// Frees the record. While a range is pending, the record must be the one just before it: the range
    /// then grows backwards over its slot; otherwise the slot is removed.
    void Delete(int index);
    /// Frees the records `index1..index2` and leaves their slots empty as the pending marked range.
    void MarkForDelete(int index1, int index2);
    /// Frees the records after the pending marked range up to `index2` and adds their slots to it, so that a
    /// pass may decide line by line how many of the old records it replaces.
    void ExtendMarked(int index2);
    /// Removes the marked slots that are left over and ends the pending range.
    void DeleteMarked();
    /// Removes the slots `index1..index2`, moving the tail down once; a record still in them is freed.
    void DeleteRange(int index1, int index2);
    /// Frees every record and ends a pending range.
    void Clear();

    /// Changes with every insertion, deletion and replacement of records, so that what is derived from the
    /// layout can be kept until it changes. Writes to the fields of records do not change it.
    std::uint64_t Generation() const { return FGeneration; }
    /// Marks the layout as changed after the fields of records were written (records moved).
    void Touch() { Changed(); }
    /// Grows with every change of the records of any list on the calling thread, so that what depends on
    /// the layouts of many documents (a root and the cells of its tables) can tell at once that none changed.
    static std::uint64_t ThreadChanges();
    /// Moves the records from `index` to the end by `delta` formatting pixels down (their `Top`, `LineBase`
    /// and a box's `FloatTop`), each when it is next read. The records already in the list move; those
    /// inserted later stand where they are put.
    void MoveTail(int index, float delta);
    /// Writes every deferred move into its record; const, as `Get` is.
    void ApplyMoves() const;
    /// The floating-box records in the list.
    int FloatingCount() const { return FFloatingCount; }
    /// Given to every record that enters the list. A new layout begins when the text width changes while
    /// the lines of some paragraphs are kept for later: records of an earlier layout mark those paragraphs.
    std::uint32_t Layout() const { return FLayout; }
    void BeginLayout() { ++FLayout; }
    /// The record holds a line of an earlier layout.
    bool IsOfEarlierLayout(const TQXDrawLineInfo& record) const { return record.Layout != FLayout; }

    int StartDeletedIndex() const { return FStartDeletedIndex; }
    int DeletedCount() const { return FDeletedCount; }

    /// The text piece of record `index`: `TextLength` characters of its item's text from `Offs`.
    TQXUnicodeString GetString(int index, const TQXItemList& items) const;
    /// From the `startIndex`-th character of the piece (1-based) to its end.
    TQXUnicodeString GetRightString(int index, const TQXItemList& items, int startIndex) const;
    /// `length` characters from the `startIndex`-th character of the piece, cut at the piece's end.
    TQXUnicodeString GetSubString(int index, const TQXItemList& items, int startIndex, int length) const;

    /// The formatting cache stream: the count, each record with its item's own block after the item's
    /// first record, and -2.
    void SaveToStream(fw::TStream& stream, const TQXItemList& items) const;
    /// Replaces the records by those of the stream and points each item's `DrawItemNo` at its first
    /// record. EQXDrawLinesAssertion, with the records read kept, when the terminator is missing;
    /// fw::EReadError for an unknown record class, an item index outside `items` or a short stream.
    void LoadFromStream(fw::TStream& stream, TQXItemList& items);

    /// The lowest index from `index - 1` down to `minIndex` of a floating record whose box reaches
    /// `bottom` (the top of record `index` unless `useBottom`), within the current line and the lines
    /// above it that were placed under floating boxes; -1 when none.
    int FindFirstFloatingAboveDrawItem(int index, int minIndex, float bottom, bool useBottom) const;
    /// Puts, in document order, the indexes of the floating records before `dItemNo` whose box reaches
    /// `y - 1` at the front of `resultList`.
    void AssignFloatingCrossingY(float y, int dItemNo, TQXIntegerList& resultList) const;
    /// As `AssignFloatingCrossingY` with the top of record `dItemNo`.
    void AssignFloatingAboveDrawItem(int dItemNo, TQXIntegerList& resultList) const;

private:
    std::size_t Check(int index) const;
    /// Writes the deferred moves into the record at `index` of the moved tail.
    void CatchUp(TQXDrawLineInfo& record) const;
    /// A record entering the list: its layout, its place in the moves, the count of boxes.
    void Enter(TQXDrawLineInfo& record);
    /// Frees the record in the slot, if any, leaving it empty.
    void Free(fw::Owned<TQXDrawLineInfo>& slot);
    /// The slots `index` on were removed (`count` of them) or, for a negative count, opened: the moved
    /// tail keeps its records.
    void SlotsRemoved(int index, int count);
    /// Moves the generation past its own last value and past the thread's count, which it then becomes.
    void Changed();

    fw::TGapVector<fw::Owned<TQXDrawLineInfo>> FItems;
    /// The moves of the tail that its records have not taken; a record's `MoveNo` is its stamp.
    mutable fw::TDeferredShifts<double> FMoves;
    std::uint64_t FGeneration = 0;
    int FFloatingCount = 0;
    int FStartDeletedIndex = -1;
    int FDeletedCount = 0;
    int FFilledCount = 0; ///< Slots filled since the range was marked.
    std::uint32_t FLayout = 0;
    bool FMarking = false; ///< A marked range is pending until `DeleteMarked`, even when it is used up.
};

/// The floating boxes that narrow the lines of one formatting pass. Refers to records of the document's
/// list and never frees them.
class TQXFloatingDrawItems {
public:
    int Count() const { return static_cast<int>(FItems.size()); }
    TQXFloatingDrawLineInfo* operator[](int index) const;
    int Add(TQXFloatingDrawLineInfo* item);
    void Insert(int index, TQXFloatingDrawLineInfo* item);
    /// Removes (without freeing) the entry at the index.
    void Delete(int index);
    void Clear() { FItems.clear(); }
    int IndexOf(const TQXDrawLineInfo* item) const;

    /// Puts, in document order, the floating records of `source` before `dItemNo` whose box reaches
    /// `y - 1` at the front of this list.
    void FillFloatingCrossingY(float y, int dItemNo, const TQXDrawLines& source);
    void FillFloatingAboveDrawItem(int dItemNo, const TQXDrawLines& source);
    /// Removes the boxes that end above `y`.
    void RemoveNonOverlapping(float y);
    /// Sets the mark of every box that ends above `y` to 0.
    void MarkNonOverlapping(float y, TQXIntegerList& marks) const;
    /// Whether a box of that type has a non-zero mark (any box when `marks` is null).
    bool MarkedHaveFloatType(const TQXIntegerList* marks, TQXDItemFloatingType floatType) const;
    /// The lowest box bottom, 0 at least.
    float GetFloatBottom() const;
    /// Narrows a line around the boxes. In: the unnarrowed left edge and right side, the width the line
    /// needs at least, and the proposed top, left edge and width. Out: the top (lowered below boxes that
    /// leave too little room or must be cleared) and the left edge and width of the free gap. With
    /// `allowDelete` the boxes the line has passed are dropped from the list; `clearIgnore` lists boxes
    /// that `clearLeft` and `clearRight` do not push the line below (may be null).
    void AdjustLineSize(float minLeftIndent, float minWidth, float maxRightSide, float& y, float& leftIndent,
        float& lineWidth, bool allowDelete, bool clearLeft, bool clearRight, const TQXFloatingDrawItems* clearIgnore);

private:
    std::vector<TQXFloatingDrawLineInfo*> FItems;
};

// A floating-box list may be missing (made on the first box of a pass); these do nothing then, or answer
// 0 or false.
void FillFloatingCrossingY(TQXFloatingDrawItems* list, float y, int dItemNo, const TQXDrawLines& source);
void FillFloatingAboveDrawItem(TQXFloatingDrawItems* list, int dItemNo, const TQXDrawLines& source);
void RemoveNonOverlapping(TQXFloatingDrawItems* list, float y);
void MarkNonOverlapping(const TQXFloatingDrawItems* list, float y, TQXIntegerList& marks);
bool MarkedHaveFloatType(const TQXFloatingDrawItems* list, const TQXIntegerList* marks, TQXDItemFloatingType floatType);
float GetFloatBottom(const TQXFloatingDrawItems* list);
void AdjustLineSize(TQXFloatingDrawItems* list, float minLeftIndent, float minWidth, float maxRightSide, float& y,
    float& leftIndent, float& lineWidth, bool allowDelete, bool clearLeft, bool clearRight,
    const TQXFloatingDrawItems* clearIgnore);

} // namespace folian
