/*
 * Holds the laid-out line records of a document, streams them, and fits lines around floating
 * boxes. TQXDrawLines owns the records in slots. A shift of the list's tail is noted in FMoves and
 * reaches a record when Get or ApplyMoves next visits it, so direct reads of FItems can see older
 * positions. A reformatting pass calls MarkForDelete, refills the emptied slots through Insert and
 * ends with DeleteMarked. TQXFloatingDrawItems collects pointers to floating records out of such a
 * list, and its AdjustLineSize narrows a line or pushes it down until it fits between them.
 */
#include "formatting/fmxDLines.h"

#include "foundation/fmxQXCoordFuncs.h"
#include "framework/core/fwList.h"
#include "framework/core/fwStrUtils.h"
#include "items/fmxQXItem.List.h"
#include "items/fmxQXItem.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>

namespace folian {

EQXDrawLinesAssertion::EQXDrawLinesAssertion() : EFolianError("Assertion failure") { }

namespace {

// Block offsets; each class appends its fields after its parent's, padded to 8 bytes.
constexpr int BaseBlockSize = 40;
// The base fields end at byte 35, padded to 40; four 4-byte fields follow, giving 56.
constexpr int JustifyBlockSize = 56;
// One float ends at byte 60 and is padded to 64; likewise the next class ends at 68 and pads to
// 72.
constexpr int SimpleBlockSize = 64;
constexpr int ComplexBlockSize = 72;
// Four floats and one type byte after 72 end at 89, padded to 96.
constexpr int FloatingBlockSize = 96;
constexpr int MaxBlockSize = FloatingBlockSize;

// Both markers are negative so that they cannot be taken for a record class id, which the loader
// accepts only from 0 upwards.
constexpr std::int32_t ItemBlockMarker = -1;
constexpr std::int32_t StreamTerminator = -2;

// Writes the low byte first whatever the machine's byte order, so 1 becomes 01 00 00 00 and -2
// becomes FE FF FF FF. Shifting the unsigned copy keeps negative values free of sign extension.
void PutInt(unsigned char* block, int offset, std::int32_t value)
{
    auto bits = static_cast<std::uint32_t>(value);
    for (int i = 0; i < 4; ++i)
        block[offset + i] = static_cast<unsigned char>(bits >> (8 * i));
}

std::int32_t GetInt(const unsigned char* block, int offset)
{
    std::uint32_t bits = 0;
    // The cast comes before the shift because a byte of 128 or more, promoted to int and shifted
    // by 24, would run into the sign bit.
    for (int i = 0; i < 4; ++i)
        bits |= static_cast<std::uint32_t>(block[offset + i]) << (8 * i);
    return static_cast<std::int32_t>(bits);
}

void PutFloat(unsigned char* block, int offset, float value)
{
    // The bit pattern travels unchanged, so a value is read back exactly, without rounding.
    PutInt(block, offset, std::bit_cast<std::int32_t>(value));
}

float GetFloat(const unsigned char* block, int offset)
{
    return std::bit_cast<float>(GetInt(block, offset));
}

// One counter for all lists used on this thread. Comparing two readings of ThreadChanges tells
// whether any of them changed in between.
thread_local std::uint64_t tLayoutChanges = 0;

} // namespace

std::uint64_t TQXDrawLines::ThreadChanges()
{
    return tLayoutChanges;
}

// Takes the larger of the two counters plus one, so neither goes backwards, even for a list last
// changed on another thread. With the list at 5 and the thread at 8, both become 9.
void TQXDrawLines::Changed()
{
    FGeneration = std::max(FGeneration, tLayoutChanges) + 1;
    tLayoutChanges = FGeneration;
}

int QXDrawLineBlockSize(TQXDrawLineStreamingId id)
{
    // Indexed by the numeric id, so the order must follow the enum. An id outside 0 to 4 makes
    // at() throw std::out_of_range.
    static constexpr std::array<int, 5> sizes
        = {BaseBlockSize, JustifyBlockSize, SimpleBlockSize, ComplexBlockSize, FloatingBlockSize};
    return sizes.at(static_cast<std::size_t>(id));
}

TQXDrawLineInfoClass GetDrawItemClass(TQXDrawLineStreamingId id)
{
    switch (id) {
    case qxdlsiTQXJustifyDrawLineInfo:
        return fw::ClassOf<TQXJustifyDrawLineInfo>();
    case qxdlsiTQXSimpleLineHeightDrawLineInfo:
        return fw::ClassOf<TQXSimpleLineHeightDrawLineInfo>();
    case qxdlsiTQXComplexLineHeightDrawLineInfo:
        return fw::ClassOf<TQXComplexLineHeightDrawLineInfo>();
    case qxdlsiTQXFloatingDrawLineInfo:
        return fw::ClassOf<TQXFloatingDrawLineInfo>();
    case qxdlsiTQXDrawLineInfo:
        // The base id, like a value not listed, ends at the base class below; LoadFromStream
        // rejects ids out of range before it asks.
        break;
    }
    return fw::ClassOf<TQXDrawLineInfo>();
}

// ---- Records ----

TQXDrawLineInfo::TQXDrawLineInfo(
    float left, float top, float width, float height, std::int32_t itemNo, bool fromNewLine)
    : Left(left), Top(top), Width(width), Height(height), ItemNo(itemNo), FromNewLine(fromNewLine)
{
}

// WriteBlock of the base class stores none of the values that this setter and the next six take,
// so a call that reaches the base version goes to RaiseWrongAssignException instead of being
// dropped silently.
void TQXDrawLineInfo::SetSpaceAtLeft(float /*value*/)
{
    RaiseWrongAssignException();
}

void TQXDrawLineInfo::SetExtraSpaceAbove(float /*value*/)
{
    RaiseWrongAssignException();
}

void TQXDrawLineInfo::SetExtraSpaceBelow(float /*value*/)
{
    RaiseWrongAssignException();
}

void TQXDrawLineInfo::SetLeftNoExpandIndex(std::int32_t /*value*/)
{
    RaiseWrongAssignException();
}

void TQXDrawLineInfo::SetRightNoExpandIndex(std::int32_t /*value*/)
{
    RaiseWrongAssignException();
}

void TQXDrawLineInfo::SetSpaceCount(std::int32_t /*value*/)
{
    RaiseWrongAssignException();
}

void TQXDrawLineInfo::SetTextWidth(float /*value*/)
{
    RaiseWrongAssignException();
}

// Leaves Width and Height as they are; SetSize sets those separately.
void TQXDrawLineInfo::SetData(float left, float top, std::int32_t itemNo, bool fromNewLine)
{
    Left = left;
    Top = top;
    ItemNo = itemNo;
    FromNewLine = fromNewLine;
}

void TQXDrawLineInfo::SetSize(float width, float height)
{
    Width = width;
    Height = height;
}

// A base record cannot be divided between pages: this and the two methods below answer false, and
// SplitAt leaves the footnote list and maxHeight untouched.
bool TQXDrawLineInfo::InitSplit(const TQXScreenAndDevice& /*sad*/, bool /*ignorePageBreaks*/, float /*minLineWidth*/)
{
    return false;
}

bool TQXDrawLineInfo::CanSplitFirst(float /*y*/, const TQXScreenAndDevice& /*sad*/, bool /*firstOnPage*/,
    bool /*pageHasFootnotes*/, bool /*footnotesChangeHeight*/, bool /*ignorePageBreaks*/, float /*minLineWidth*/)
{
    return false;
}

bool TQXDrawLineInfo::SplitAt(float /*y*/, const TQXScreenAndDevice& /*sad*/, bool /*firstOnPage*/,
    std::unique_ptr<TQXFootnoteRefList>& /*footnoteList*/, float& /*maxHeight*/, bool /*footnotesChangeHeight*/,
    bool /*ignorePageBreaks*/, float /*minLineWidth*/)
{
    return false;
}

void TQXDrawLineInfo::SaveToStream(fw::TStream& stream) const
{
    // Zero-filled so that the padding bytes of the block reach the stream as zeros rather than as
    // leftover memory. The array fits the largest class, and only the part belonging to this class
    // is written.
    std::array<unsigned char, MaxBlockSize> block{};
    WriteBlock(block.data());
    stream.WriteInt32(static_cast<std::int32_t>(GetStreamingId()));
    stream.WriteBuffer(block.data(), QXDrawLineBlockSize(GetStreamingId()));
}

// Expects the stream just after the class id: the list has already read the id to choose which
// class to create.
void TQXDrawLineInfo::LoadFromStream(fw::TStream& stream)
{
    std::array<unsigned char, MaxBlockSize> block{};
    stream.ReadBuffer(block.data(), QXDrawLineBlockSize(GetStreamingId()));
    ReadBlock(block.data());
}

// Every offset here is part of the stored format, and ReadBlock must use the same ones. Bytes 35
// to 39 are padding.
void TQXDrawLineInfo::WriteBlock(unsigned char* block) const
{
    PutFloat(block, 0, Left);
    PutFloat(block, 4, Top);
    PutFloat(block, 8, Width);
    PutFloat(block, 12, Height);
    PutInt(block, 16, ItemNo);
    PutInt(block, 20, Offs);
    PutInt(block, 24, TextLength);
    PutFloat(block, 28, DrawOffsY);
    block[32] = FromNewLine ? 1 : 0;
    block[33] = FromNewPara ? 1 : 0;
    block[34] = FloatingAboveUsed ? 1 : 0;
}

void TQXDrawLineInfo::ReadBlock(const unsigned char* block)
{
    Left = GetFloat(block, 0);
    Top = GetFloat(block, 4);
    Width = GetFloat(block, 8);
    Height = GetFloat(block, 12);
    ItemNo = GetInt(block, 16);
    Offs = GetInt(block, 20);
    TextLength = GetInt(block, 24);
    DrawOffsY = GetFloat(block, 28);
    // Any nonzero byte counts as true, not only the 1 that WriteBlock stores.
    FromNewLine = block[32] != 0;
    FromNewPara = block[33] != 0;
    FloatingAboveUsed = block[34] != 0;
}

void TQXJustifyDrawLineInfo::WriteBlock(unsigned char* block) const
{
    // Each class lets its parent fill the front of the block and then adds its own fields behind,
    // so a field added to a parent must fit that parent's padding or the offsets of all
    // descendants shift.
    TQXDrawLineInfo::WriteBlock(block);
    PutFloat(block, 40, FTextWidth);
    PutInt(block, 44, FSpaceCount);
    PutInt(block, 48, FLeftNoExpandIndex);
    PutInt(block, 52, FRightNoExpandIndex);
}

void TQXJustifyDrawLineInfo::ReadBlock(const unsigned char* block)
{
    TQXDrawLineInfo::ReadBlock(block);
    FTextWidth = GetFloat(block, 40);
    FSpaceCount = GetInt(block, 44);
    FLeftNoExpandIndex = GetInt(block, 48);
    FRightNoExpandIndex = GetInt(block, 52);
}

void TQXSimpleLineHeightDrawLineInfo::WriteBlock(unsigned char* block) const
{
    TQXJustifyDrawLineInfo::WriteBlock(block);
    PutFloat(block, 56, FExtraSpaceBelow);
}

void TQXSimpleLineHeightDrawLineInfo::ReadBlock(const unsigned char* block)
{
    TQXJustifyDrawLineInfo::ReadBlock(block);
    FExtraSpaceBelow = GetFloat(block, 56);
}

void TQXComplexLineHeightDrawLineInfo::WriteBlock(unsigned char* block) const
{
    TQXSimpleLineHeightDrawLineInfo::WriteBlock(block);
    PutFloat(block, 64, FExtraSpaceAbove);
}

void TQXComplexLineHeightDrawLineInfo::ReadBlock(const unsigned char* block)
{
    TQXSimpleLineHeightDrawLineInfo::ReadBlock(block);
    FExtraSpaceAbove = GetFloat(block, 64);
}

void TQXFloatingDrawLineInfo::WriteBlock(unsigned char* block) const
{
    TQXComplexLineHeightDrawLineInfo::WriteBlock(block);
    PutFloat(block, 72, FloatLeft);
    PutFloat(block, 76, FloatTop);
    PutFloat(block, 80, FloatWidth);
    PutFloat(block, 84, FloatHeight);
    // The type takes a single byte; bytes 89 to 95 stay as padding.
    block[88] = static_cast<unsigned char>(FloatType);
}

void TQXFloatingDrawLineInfo::ReadBlock(const unsigned char* block)
{
    TQXComplexLineHeightDrawLineInfo::ReadBlock(block);
    FloatLeft = GetFloat(block, 72);
    FloatTop = GetFloat(block, 76);
    FloatWidth = GetFloat(block, 80);
    FloatHeight = GetFloat(block, 84);
    // Any byte other than the one for right is read as left, so FloatType always ends up as one of
    // these two values.
    FloatType = block[88] == qxdifRight ? qxdifRight : qxdifLeft;
}

// ---- The record list ----

std::size_t TQXDrawLines::Check(int index) const
{
    // Tested while still signed, since a negative index converted to size_t would become a huge
    // number.
    if (index < 0 || index >= Count())
        fw::detail::RaiseListIndexError(index);
    return static_cast<std::size_t>(index);
}

void TQXDrawLines::Swap(TQXDrawLines& other) noexcept
{
    // The gap buffer is swapped whole: a moved-from one keeps its gap's bounds over no storage.
    std::swap(FItems, other.FItems);
    // The pending moves must go along with the records, whose MoveNo has meaning only against the
    // FMoves they were stamped from.
    FMoves.Swap(other.FMoves);
    std::swap(FFloatingCount, other.FFloatingCount);
    std::swap(FStartDeletedIndex, other.FStartDeletedIndex);
    std::swap(FDeletedCount, other.FDeletedCount);
    std::swap(FGeneration, other.FGeneration);
    // Each list keeps the generation of the records it now holds; the thread still sees a change.
    tLayoutChanges = std::max({tLayoutChanges, FGeneration, other.FGeneration}) + 1;
    // Enter stamps FLayout into the records, so it travels with them and the stamps stay true.
    std::swap(FLayout, other.FLayout);
    std::swap(FMarking, other.FMarking);
    std::swap(FFilledCount, other.FFilledCount);
}

void TQXDrawLines::SetCapacity(int capacity)
{
    FItems.reserve(capacity > 0 ? static_cast<std::size_t>(capacity) : 0);
}

// Brings the record up to date before handing it out, which is why a const method may alter its
// position. Returns null for a slot emptied by MarkForDelete and not yet refilled.
TQXDrawLineInfo* TQXDrawLines::Get(int index) const
{
    TQXDrawLineInfo* record = FItems[Check(index)].get();
    if (record && FMoves.Owes(index))
        CatchUp(*record);
    return record;
}

// Applies the whole owed distance at once. With 15 owed, a Top of 100 becomes 115 and a LineBase
// of 112 becomes 127; a floating record's FloatTop moves by the same amount, so box and line keep
// their distance.
void TQXDrawLines::CatchUp(TQXDrawLineInfo& record) const
{
    const auto owed = static_cast<float>(FMoves.Take(record.MoveNo));
    if (owed == 0)
        return;
    record.Top += owed;
    record.LineBase += owed;
    // The id check stands in for a dynamic_cast, so only classes derived from
    // TQXFloatingDrawLineInfo may report this id.
    if (record.GetStreamingId() == qxdlsiTQXFloatingDrawLineInfo)
        static_cast<TQXFloatingDrawLineInfo&>(record).FloatTop += owed;
}

// Moves the records from index to the end by delta without visiting each of them: Shift notes the
// move and uses the two callbacks on the records it must settle or stamp itself. A negative index
// means the whole list; a zero delta or an index past the end does nothing.
void TQXDrawLines::MoveTail(int index, float delta)
{
    const int count = Count();
    index = std::max(index, 0);
    if (delta == 0 || index >= count)
        return;
    const auto take = [this](int i) {
        if (auto* record = FItems[static_cast<std::size_t>(i)].get())
            CatchUp(*record);
    };
    // The records that join the tail stand where they are.
    const auto stamp = [this](int i, std::uint32_t latest) {
        if (auto* record = FItems[static_cast<std::size_t>(i)].get())
            record->MoveNo = latest;
    };
    // A true result asks for all pending moves to be written into the records now.
    if (FMoves.Shift(index, count, delta, take, stamp))
        ApplyMoves();
}

void TQXDrawLines::ApplyMoves() const
{
    if (!FMoves.Any())
        return;
    // Records before From() owe nothing. It may be negative, hence the clamp to 0.
    for (std::size_t i = static_cast<std::size_t>(std::max(FMoves.From(), 0)); i < FItems.size(); ++i)
        if (auto* record = FItems[i].get())
            CatchUp(*record);
    FMoves.Clear();
}

// Called for a record about to take a slot; Free is its counterpart, and the two keep
// FFloatingCount in step with the slots.
void TQXDrawLines::Enter(TQXDrawLineInfo& record)
{
    record.Layout = FLayout;
    // The record arrives with its position already current, so it takes the latest move number and
    // does not inherit earlier shifts of the tail.
    record.MoveNo = FMoves.Latest();
    if (record.GetStreamingId() == qxdlsiTQXFloatingDrawLineInfo)
        ++FFloatingCount;
}

// Destroys the record but leaves its slot in place, empty; an already empty slot is accepted.
void TQXDrawLines::Free(fw::Owned<TQXDrawLineInfo>& slot)
{
    if (slot && slot->GetStreamingId() == qxdlsiTQXFloatingDrawLineInfo)
        --FFloatingCount;
    slot.reset();
}

// Tells FMoves that slots went away at index; a negative count means slots were added. Call it
// after FItems has changed, because it passes on the new Count().
void TQXDrawLines::SlotsRemoved(int index, int count)
{
    FMoves.SlotsRemoved(index, count, Count());
}

void TQXDrawLines::Put(int index, fw::Owned<TQXDrawLineInfo> value)
{
    Changed();
    auto& slot = FItems[Check(index)];
    // The old record is uncounted before the new one is counted, so replacing one floating record
    // with another leaves FFloatingCount the same.
    Free(slot);
    if (value)
        Enter(*value);
    slot = std::move(value);
}

int TQXDrawLines::Add(fw::Owned<TQXDrawLineInfo> item)
{
    Insert(Count(), std::move(item));
    return Count() - 1;
}

// Either refills the next slot of the marked range or, with no marked slots left, opens a new
// slot. For example, after marking slots 5 and 6, two inserts fill them; a third at index 7 first
// opens 16 empty slots, uses one and leaves 15 for the records to come.
void TQXDrawLines::Insert(int index, fw::Owned<TQXDrawLineInfo> item)
{
    Changed();
    // A pass that has used up its marked slots opens more of them in one move, so that the tail is shifted
    // a few times per pass instead of once per new record.
    if (FMarking && FDeletedCount == 0 && index == FStartDeletedIndex && index >= 0 && index <= Count()) {
        // Grows with the work done so far: 3 records filled open 16 slots, 40 filled open 40.
        // DeleteMarked later removes those left unused.
        const int grow = std::max(16, FFilledCount);
        for (int i = 0; i < grow; ++i)
            FItems.insert(static_cast<std::size_t>(index), nullptr);
        SlotsRemoved(index, -grow);
        FDeletedCount = grow;
    }
    // A refused record is not entered, so it leaves the floating count alone.
    if (FDeletedCount != 0) {
        // While marked slots remain, records must arrive in order at the front of the range; any
        // other index would put a record among the empty slots or shift them.
        if (index != FStartDeletedIndex)
            throw EQXDrawLinesAssertion();
        auto& slot = FItems[Check(index)];
        if (item)
            Enter(*item);
        slot = std::move(item);
        // The number of slots is unchanged, so the tail keeps its indexes and SlotsRemoved is not
        // needed.
        ++FStartDeletedIndex;
        --FDeletedCount;
        ++FFilledCount;
        return;
    }
    if (index < 0 || index > Count())
        fw::detail::RaiseListIndexError(index);
    if (item)
        Enter(*item);
    FItems.insert(static_cast<std::size_t>(index), std::move(item));
    SlotsRemoved(index, -1);
    // A record inserted ahead of the pass's position pushes that position one to the right.
    if (FMarking && index < FStartDeletedIndex)
        ++FStartDeletedIndex;
}

// During a pass, deleting the record just before the marked range hands its slot back to the
// range: with the range at 7 and 3 slots left, Delete(6) gives a range at 6 with 4 slots. With
// slots still marked, another index throws.
void TQXDrawLines::Delete(int index)
{
    Changed();
    if (FDeletedCount != 0 || (FMarking && index == FStartDeletedIndex - 1 && index >= 0)) {
        if (index != FStartDeletedIndex - 1)
            throw EQXDrawLinesAssertion();
        Free(FItems[Check(index)]);
        --FStartDeletedIndex;
        ++FDeletedCount;
        return;
    }
    // Freed before the slot is extracted so that a floating record is uncounted.
    Free(FItems[Check(index)]);
    FItems.extract(static_cast<std::size_t>(index));
    SlotsRemoved(index, 1);
    if (FMarking && index < FStartDeletedIndex)
        --FStartDeletedIndex;
}

// Destroys the records from index1 to index2 inclusive at once but keeps their slots for Insert to
// refill, so marking 5 to 7 leaves the record at 8 where it is. With index2 below index1 the pass
// starts with no free slots, and index1 may then equal Count().
void TQXDrawLines::MarkForDelete(int index1, int index2)
{
    Changed();
    if (index2 >= index1) {
        Check(index1);
        Check(index2);
    } else if (index1 < 0 || index1 > Count())
        fw::detail::RaiseListIndexError(index1);
    for (int i = index1; i <= index2; ++i)
        Free(FItems[static_cast<std::size_t>(i)]);
    FStartDeletedIndex = index1;
    FDeletedCount = std::max(0, index2 - index1 + 1);
    FMarking = true;
    FFilledCount = 0;
}

// Lets a running pass swallow further old records. With the range at 5 holding 3 slots, the first
// one outside is 8; extending to 9 frees 8 and 9 and leaves 5 slots. Without an open pass, or when
// index2 is already covered, nothing happens.
void TQXDrawLines::ExtendMarked(int index2)
{
    const int first = FStartDeletedIndex + FDeletedCount;
    if (!FMarking || index2 < first)
        return;
    Check(index2);
    Changed();
    for (int i = first; i <= index2; ++i)
        Free(FItems[static_cast<std::size_t>(i)]);
    FDeletedCount = index2 - FStartDeletedIndex + 1;
}

void TQXDrawLines::DeleteMarked()
{
    Changed();
    // Cleared even when every slot was refilled, since otherwise Insert and Delete would go on
    // treating this position as an open pass.
    FMarking = false;
    if (FDeletedCount == 0)
        return;
    // The leftover slots are empty, which Free accepts, and they go in one step so the tail closes
    // up once.
    DeleteRange(FStartDeletedIndex, FStartDeletedIndex + FDeletedCount - 1);
    FDeletedCount = 0;
}

void TQXDrawLines::DeleteRange(int index1, int index2)
{
    Changed();
    if (index2 < index1)
        return;
    Check(index1);
    Check(index2);
    // The records are freed through Free first for the sake of FFloatingCount; the erase below
    // then removes empty slots.
    for (int i = index1; i <= index2; ++i)
        Free(FItems[static_cast<std::size_t>(i)]);
    // index2 is inclusive here while erase_if takes an exclusive end, hence the + 1.
    FItems.erase_if(static_cast<std::size_t>(index1), static_cast<std::size_t>(index2) + 1,
        [](const fw::Owned<TQXDrawLineInfo>&) { return true; });
    SlotsRemoved(index1, index2 - index1 + 1);
}

void TQXDrawLines::Clear()
{
    Changed();
    FItems.clear();
    FMoves.Clear();
    // FItems.clear() destroys the records without passing through Free, so the count is reset by
    // hand.
    FFloatingCount = 0;
    FStartDeletedIndex = -1;
    FDeletedCount = 0;
    FMarking = false;
}

// The record holds no text, only the item number and a range within that item's text. The slot
// must hold a record, here and in the two methods below.
TQXUnicodeString TQXDrawLines::GetString(int index, const TQXItemList& items) const
{
    const auto* dli = Get(index);
    return fw::Copy(items.GetItem(dli->ItemNo), dli->Offs, dli->TextLength);
}

// startIndex counts from 1 within the line. With Offs 11, TextLength 5 and startIndex 3, it copies
// 3 characters from position 13 of the item.
TQXUnicodeString TQXDrawLines::GetRightString(int index, const TQXItemList& items, int startIndex) const
{
    const auto* dli = Get(index);
    return fw::Copy(items.GetItem(dli->ItemNo), dli->Offs + startIndex - 1, dli->TextLength - startIndex + 1);
}

TQXUnicodeString TQXDrawLines::GetSubString(int index, const TQXItemList& items, int startIndex, int length) const
{
    const auto* dli = Get(index);
    // Cuts the request at the end of the line so that it cannot run into the item's text on the
    // next one: with TextLength 6, startIndex 4 and length 5, length becomes 3.
    if (dli->TextLength + 1 < startIndex + length)
        length = dli->TextLength - startIndex + 1;
    return fw::Copy(items.GetItem(dli->ItemNo), dli->Offs + startIndex - 1, length);
}

void TQXDrawLines::SaveToStream(fw::TStream& stream, const TQXItemList& items) const
{
    // The loop below reads FItems directly rather than through Get, so pending moves have to be
    // settled first.
    ApplyMoves();
    // Slots of a pending marked range hold no record and are not written.
    auto recordCount = std::count_if(FItems.begin(), FItems.end(), [](const auto& dli) { return dli != nullptr; });
    stream.WriteInt32(static_cast<std::int32_t>(recordCount));
    const TQXDrawLineInfo* prev = nullptr;
    for (const auto& dli : FItems) {
        if (!dli)
            continue;
        dli->SaveToStream(stream);
        // An item's own formatting is written once per run of neighbouring records with the same
        // ItemNo, right after the first of them.
        if (!prev || prev->ItemNo != dli->ItemNo)
            items.GetObject(dli->ItemNo)->SaveFormattingToStream(stream, dli.get());
        prev = dli.get();
    }
    stream.WriteInt32(StreamTerminator);
}

// Replaces the contents with what the stream holds. When the data is rejected midway by an
// exception, the records read up to then remain in the list.
void TQXDrawLines::LoadFromStream(fw::TStream& stream, TQXItemList& items)
{
    Changed();
    Clear();
    std::int32_t count = stream.ReadInt32();
    std::int64_t remaining = stream.Size() - stream.Position();
    // Each record needs at least 44 bytes, its id and the base block, so a count of 10 with 430
    // bytes left is refused before any memory is reserved for it. The 64-bit product cannot
    // overflow.
    if (count < 0 || static_cast<std::int64_t>(count) * (4 + BaseBlockSize) > remaining)
        throw fw::EReadError("Invalid formatting data: record count");
    SetCapacity(count);

    auto loadItemBlock = [&] {
        if (FItems.empty())
            throw fw::EReadError("Invalid formatting data: item block before any record");
        // An item block carries no item number; it belongs to the item of the record read last.
        items.GetObject(FItems[FItems.size() - 1]->ItemNo)->LoadFormattingFromStream(stream);
    };

    // Item blocks pass through the loop without adding to Count(), so only records use up the
    // expected number.
    while (Count() < count) {
        std::int32_t value = stream.ReadInt32();
        if (value == ItemBlockMarker) {
            loadItemBlock();
            continue;
        }
        if (value < 0 || value > qxdlsiTQXFloatingDrawLineInfo)
            throw fw::EReadError("Invalid formatting data: record class");
        auto dli = GetDrawItemClass(static_cast<TQXDrawLineStreamingId>(value)).Create();
        dli->LoadFromStream(stream);
        // Checked before the number is used to fetch an item below.
        if (dli->ItemNo < 0 || dli->ItemNo >= items.Count())
            throw fw::EReadError("Invalid formatting data: item index");
        if (FItems.empty() || FItems[FItems.size() - 1]->ItemNo != dli->ItemNo)
            items.GetObject(dli->ItemNo)->DrawItemNo = Count();
        // Records are appended directly here, not through Insert, so floating ones are counted on
        // the spot.
        if (dli->GetStreamingId() == qxdlsiTQXFloatingDrawLineInfo)
            ++FFloatingCount;
        FItems.push_back(std::move(dli));
    }

    // The loop stops at the last record, so an item block that follows it is still unread and is
    // taken here before the terminator.
    std::int32_t value = stream.ReadInt32();
    if (value == ItemBlockMarker) {
        loadItemBlock();
        value = stream.ReadInt32();
    }
    if (value != StreamTerminator)
        throw EQXDrawLinesAssertion();
}

// Searches upwards from the record before index and returns the lowest index of a floating box
// reaching down to bottom, or -1. Each hit overwrites the previous one: if the boxes at 7 and 4
// both reach, the result is 4.
int TQXDrawLines::FindFirstFloatingAboveDrawItem(int index, int minIndex, float bottom, bool useBottom) const
{
    if (index - 1 < minIndex)
        return -1;
    if (!useBottom)
        bottom = Get(index)->Top;
    int result = -1;
    for (int i = index - 1; i >= minIndex; --i) {
        const auto* dli = Get(i);
        if (const auto* box = dynamic_cast<const TQXFloatingDrawLineInfo*>(dli))
            if (QXLessOrEqualCoords(bottom, box->GetFloatBottom()))
                result = i;
        // A record that starts a new line with no floating box above it in use ends the search, as
        // earlier boxes no longer matter. The test follows the box check, so this record itself is
        // still considered.
        if (dli->FromNewLine && !dli->FloatingAboveUsed)
            break;
    }
    return result;
}

// Adds to the front of resultList the indexes of boxes above dItemNo that reach y, with one unit
// of slack: for y = 100 a bottom of 99 counts and 98.5 does not.
void TQXDrawLines::AssignFloatingCrossingY(float y, int dItemNo, TQXIntegerList& resultList) const
{
    for (int i = dItemNo - 1; i >= 0; --i) {
        const auto* dli = Get(i);
        if (const auto* box = dynamic_cast<const TQXFloatingDrawLineInfo*>(dli))
            if (box->GetFloatBottom() >= y - 1)
                resultList.Insert(0, i);
        if (dli->FromNewLine && !dli->FloatingAboveUsed)
            break;
    }
}

void TQXDrawLines::AssignFloatingAboveDrawItem(int dItemNo, TQXIntegerList& resultList) const
{
    AssignFloatingCrossingY(Get(dItemNo)->Top, dItemNo, resultList);
}

// ---- The floating-box list ----

TQXFloatingDrawLineInfo* TQXFloatingDrawItems::operator[](int index) const
{
    if (index < 0 || index >= Count())
        fw::detail::RaiseListIndexError(index);
    return FItems[static_cast<std::size_t>(index)];
}

// Only the pointer is kept; the record belongs to the TQXDrawLines it came from, so an entry must
// not be used once that list has freed the record.
int TQXFloatingDrawItems::Add(TQXFloatingDrawLineInfo* item)
{
    FItems.push_back(item);
    return Count() - 1;
}

void TQXFloatingDrawItems::Insert(int index, TQXFloatingDrawLineInfo* item)
{
    if (index < 0 || index > Count())
        fw::detail::RaiseListIndexError(index);
    FItems.insert(FItems.begin() + index, item);
}

// Indexing comes first for its range check, so a bad index raises before erase is reached.
void TQXFloatingDrawItems::Delete(int index)
{
    (void)(*this)[index];
    FItems.erase(FItems.begin() + index);
}

// Compares pointers, not contents, so an equal copy is not found; -1 means absent.
int TQXFloatingDrawItems::IndexOf(const TQXDrawLineInfo* item) const
{
    auto it = std::find(FItems.begin(), FItems.end(), item);
    return it == FItems.end() ? -1 : static_cast<int>(it - FItems.begin());
}

// The counterpart of TQXDrawLines::AssignFloatingCrossingY that collects the boxes themselves
// instead of their indexes. Boxes go in at the front, so they stand in document order ahead of
// whatever the list held.
void TQXFloatingDrawItems::FillFloatingCrossingY(float y, int dItemNo, const TQXDrawLines& source)
{
    for (int i = dItemNo - 1; i >= 0; --i) {
        auto* dli = source.Get(i);
        if (auto* box = dynamic_cast<TQXFloatingDrawLineInfo*>(dli))
            if (QXLessOrEqualCoords(y - 1, box->GetFloatBottom()))
                Insert(0, box);
        if (dli->FromNewLine && !dli->FloatingAboveUsed)
            break;
    }
}

void TQXFloatingDrawItems::FillFloatingAboveDrawItem(int dItemNo, const TQXDrawLines& source)
{
    FillFloatingCrossingY(source.Get(dItemNo)->Top, dItemNo, source);
}

// A box ending exactly at y stays. Removal shifts the later indexes, so marks made for the old
// list no longer match.
void TQXFloatingDrawItems::RemoveNonOverlapping(float y)
{
    std::erase_if(FItems, [y](const auto* box) { return QXLessCoords(box->GetFloatBottom(), y); });
}

// Clears the marks of passed boxes and never sets one, so repeated calls with a growing y add up.
// marks needs an entry for each box.
void TQXFloatingDrawItems::MarkNonOverlapping(float y, TQXIntegerList& marks) const
{
    for (int i = 0; i < Count(); ++i)
        if (QXLessCoords(FItems[static_cast<std::size_t>(i)]->GetFloatBottom(), y))
            marks.Put(i, 0);
}

// Null marks mean that every box counts.
bool TQXFloatingDrawItems::MarkedHaveFloatType(const TQXIntegerList* marks, TQXDItemFloatingType floatType) const
{
    for (int i = 0; i < Count(); ++i)
        if ((!marks || (*marks)[i] != 0) && FItems[static_cast<std::size_t>(i)]->FloatType == floatType)
            return true;
    return false;
}

float TQXFloatingDrawItems::GetFloatBottom() const
{
    // Starting from 0 makes an empty list answer 0, and a negative bottom never shows.
    float result = 0;
    for (const auto* box : FItems)
        if (QXLessCoords(result, box->GetFloatBottom()))
            result = box->GetFloatBottom();
    return result;
}

namespace {

/// The boxes that a line at some height still has to make room for: those not yet passed. With
/// `allowDelete` the passed ones leave the list, otherwise their marks are cleared.
class BoxesBelow {
public:
    BoxesBelow(TQXFloatingDrawItems& list, bool allowDelete) : FList(list), FAllowDelete(allowDelete)
    {
        // Marks are needed only when the boxes must stay in the list; all start at 1, meaning not
        // yet passed.
        if (!allowDelete)
            FMarks.InitWith(1, list.Count());
    }

    // Null fits MarkedHaveFloatType, which then counts every box left in the list.
    const TQXIntegerList* Marks() const { return FAllowDelete ? nullptr : &FMarks; }
    bool Counts(int index) const { return FAllowDelete || FMarks[index] != 0; }

    /// Drops the boxes that end above `y`.
    void PassTo(float y)
    {
        if (FAllowDelete)
            FList.RemoveNonOverlapping(y);
        else
            FList.MarkNonOverlapping(y, FMarks);
    }

    /// Puts the line one unit below the box and drops the box, also where adding 1 to a large bottom
    /// changes nothing in single precision and the box would otherwise be met again.
    void MoveBelow(const TQXFloatingDrawLineInfo* box, float& y)
    {
        y = box->GetFloatBottom() + 1;
        PassTo(y);
        // PassTo may already have removed the box, in which case there is nothing more to drop.
        int index = FList.IndexOf(box);
        if (index < 0)
            return;
        if (FAllowDelete)
            FList.Delete(index);
        else
            FMarks.Put(index, 0);
    }

    /// The counting box of the type with the highest index; -1 none.
    int Last(TQXDItemFloatingType type) const
    {
        for (int i = FList.Count() - 1; i >= 0; --i)
            if (Counts(i) && FList[i]->FloatType == type)
                return i;
        return -1;
    }

    bool AnyCounts() const
    {
        for (int i = 0; i < FList.Count(); ++i)
            if (Counts(i))
                return true;
        return false;
    }

private:
    TQXFloatingDrawItems& FList;
    bool FAllowDelete;
    TQXIntegerList FMarks;
};

} // namespace

// On entry y, leftIndent and lineWidth describe the wanted line; on return, the place found. With
// minWidth 50 and a wanted line from 0 to 200, a left box ending at 120 leaves 80, and a right box
// starting at 160 leaves 40. That is too narrow, so y goes one unit below the right box, and the
// next round gives left 120 and width 80.
void TQXFloatingDrawItems::AdjustLineSize(float minLeftIndent, float minWidth, float maxRightSide, float& y,
    float& leftIndent, float& lineWidth, bool allowDelete, bool clearLeft, bool clearRight,
    const TQXFloatingDrawItems* clearIgnore)
{
    // A clear request moves the line below a box unless clearIgnore lists that box.
    auto cleared = [clearIgnore](const TQXFloatingDrawLineInfo* box, bool clear) {
        return clear && (!clearIgnore || clearIgnore->IndexOf(box) < 0);
    };
    BoxesBelow boxes(*this, allowDelete);
    boxes.PassTo(y);
    float left = leftIndent;
    float width = lineWidth;
    // Every restart drops at least one box, so the loop ends after at most one round per box.
    for (;;) {
        // Each round starts again from the caller's values, because the boxes that narrowed the
        // previous round may be gone.
        left = leftIndent;
        width = lineWidth;
        // With no left box counting, the indent given for the line is replaced by the smallest
        // one; the width is likewise stretched to maxRightSide when no right box counts.
        if (!MarkedHaveFloatType(boxes.Marks(), qxdifLeft))
            left = minLeftIndent;
        if (!MarkedHaveFloatType(boxes.Marks(), qxdifRight))
            width = maxRightSide - left;
        if (Count() == 0 || !boxes.AnyCounts())
            break;

        if (int last = boxes.Last(qxdifLeft); last >= 0) {
            const auto* box = (*this)[last];
            if (left < box->GetFloatRight()) {
                // The width shrinks by as much as the left edge advances, so the right edge stays
                // put.
                width -= box->GetFloatRight() - left;
                left = box->GetFloatRight();
            }
            if (cleared(box, clearLeft) || width < minWidth) {
                boxes.MoveBelow(box, y);
                continue;
            }
            // The last left box sets the edge, so an earlier one sticking out further would still
            // overlap the line. If the last ends at 80 and an earlier one at 120, the line goes
            // below the earlier one.
            const TQXFloatingDrawLineInfo* further = nullptr;
            for (int i = last - 1; i >= 0 && !further; --i)
                if (boxes.Counts(i) && (*this)[i]->FloatType == qxdifLeft
                    && (*this)[i]->GetFloatRight() > box->GetFloatRight())
                    further = (*this)[i];
            if (further) {
                boxes.MoveBelow(further, y);
                continue;
            }
        }

        if (int last = boxes.Last(qxdifRight); last >= 0) {
            const auto* box = (*this)[last];
            if (box->FloatLeft < left + width)
                width = left <= box->FloatLeft ? box->FloatLeft - left : -1;
            if (cleared(box, clearRight) || width < minWidth) {
                boxes.MoveBelow(box, y);
                continue;
            }
            const TQXFloatingDrawLineInfo* further = nullptr;
            for (int i = last - 1; i >= 0 && !further; --i)
                if (boxes.Counts(i) && (*this)[i]->FloatType == qxdifRight && (*this)[i]->FloatLeft < box->FloatLeft)
                    further = (*this)[i];
            if (further) {
                boxes.MoveBelow(further, y);
                continue;
            }
        }
        break;
    }
    leftIndent = left;
    lineWidth = width;
}

// ---- A list that may be missing ----

void FillFloatingCrossingY(TQXFloatingDrawItems* list, float y, int dItemNo, const TQXDrawLines& source)
{
    // A null list means no floating boxes, so here and in the next three functions there is
    // nothing to do.
    if (list)
        list->FillFloatingCrossingY(y, dItemNo, source);
}

void FillFloatingAboveDrawItem(TQXFloatingDrawItems* list, int dItemNo, const TQXDrawLines& source)
{
    if (list)
        list->FillFloatingAboveDrawItem(dItemNo, source);
}

void RemoveNonOverlapping(TQXFloatingDrawItems* list, float y)
{
    if (list)
        list->RemoveNonOverlapping(y);
}

void MarkNonOverlapping(const TQXFloatingDrawItems* list, float y, TQXIntegerList& marks)
{
    if (list)
        list->MarkNonOverlapping(y, marks);
}

bool MarkedHaveFloatType(const TQXFloatingDrawItems* list, const TQXIntegerList* marks, TQXDItemFloatingType floatType)
{
    return list && list->MarkedHaveFloatType(marks, floatType);
}

float GetFloatBottom(const TQXFloatingDrawItems* list)
{
    // The same answer as for an empty list.
    return list ? list->GetFloatBottom() : 0;
}

void AdjustLineSize(TQXFloatingDrawItems* list, float minLeftIndent, float minWidth, float maxRightSide, float& y,
    float& leftIndent, float& lineWidth, bool allowDelete, bool clearLeft, bool clearRight,
    const TQXFloatingDrawItems* clearIgnore)
{
    // Without a list, y, leftIndent and lineWidth keep the caller's values; they are not reset to
    // minLeftIndent and maxRightSide, as they would be for an empty list.
    if (list)
        list->AdjustLineSize(minLeftIndent, minWidth, maxRightSide, y, leftIndent, lineWidth, allowDelete, clearLeft,
            clearRight, clearIgnore);
}

} // namespace folian
