// Linear character positions over a viewer's documents, tables and other nested documents included.
//
// Every walk follows one model: a line start costs `lineBreakCount` characters (the very first one of the
// walked document aside, whose cost is borne by whoever walks into it), a text item its length, any other
// item 1, and an item with nested documents a line break before each of them and one after itself.

#include "editor/fmxQXLinearPos.h"

#include "editor/fmxFolianEdit.h"
#include "editor/fmxQXEditQXData.h"
#include "formatting/fmxCQXFData.h"
#include "items/fmxQXItem.h"
#include "viewer/fmxFolian.h"

#include <algorithm>
#include <climits>
#include <vector>

namespace folian {

namespace {

// Zero is kept as given: line breaks then take no characters, though the walks still count them as
// lines.
int LineBreakCost(int lineBreakCount)
{
    return lineBreakCount < 0 ? QXCharsPerLineBreak : lineBreakCount;
}

/// The nested documents of item `itemNo`, in order; empty for an item without any.
std::vector<TCustomQXData*> NestedDocuments(TCustomQXData& data, int itemNo)
{
    std::vector<TCustomQXData*> docs;
    TCustomQXItemInfo* item = data.GetItem(itemNo);
    // `store` carries the iteration from one call to the next, so the first call and the later
    // ones must share it. The vector holds plain pointers and owns none of the documents.
    fw::Owned<TQXStoreSubQXData> store;
    for (auto* sub = item->GetSubQXData(store, qxdFirst, &data); sub; sub = item->GetSubQXData(store, qxdNext, nullptr))
        docs.push_back(sub);
    return docs;
}

// Gives null both for null and for a document of another class, so callers need a single test.
TCustomQXFormattedData* AsFormatted(TCustomQXData* data)
{
    return data && data->InheritsFrom(TCustomQXFormattedData::StaticClass())
        ? static_cast<TCustomQXFormattedData*>(data)
        : nullptr;
}

/// The first item of a document starts its first line even when a damaged file says otherwise.
bool StartsLine(TCustomQXData& data, int itemNo)
{
    return itemNo == 0 || data.IsFromNewLine(itemNo);
}

// Compares what `GetSourceQXData` returns and not the addresses, so two objects that report the
// same source count as one document.
bool SameDocument(TCustomQXData& a, TCustomQXData& b)
{
    return a.GetSourceQXData() == b.GetSourceQXData();
}

/// A count of characters together with the line breaks among them.
struct TLinearCount {
    int Chars = 0;
    int Lines = 0;

    void AddLineBreak(int cost)
    {
        Chars += cost;
        ++Lines;
    }
    void Add(const TLinearCount& other)
    {
        Chars += other.Chars;
        Lines += other.Lines;
    }
};

TLinearCount GetAbstractCharCountInQXData(TCustomQXData& data, int cost);

/// The count of one item with the line break before it, when it starts a line.
TLinearCount GetAbstractCharCountInItem(TCustomQXData& data, int itemNo, int cost)
{
    // With a cost of 2, a table that starts a line and holds the cells "ab" and "c" counts 2 for
    // its own line, 2 + 2 and 2 + 1 for the cells and 2 after them: 11 characters and 4 line
    // breaks.
    TLinearCount count;
    if (StartsLine(data, itemNo))
        count.AddLineBreak(cost);
    // A style number of 0 or more marks a text item; only the negative ones are asked for nested
    // documents.
    if (data.GetItem(itemNo)->StyleNo >= 0) {
        count.Chars += data.GetItemTextLength(itemNo);
        return count;
    }
    const auto docs = NestedDocuments(data, itemNo);
    if (docs.empty()) {
        ++count.Chars;
        return count;
    }
    // No break is added here for a nested document: the count of its first item already brings it,
    // as `StartsLine` holds for item 0.
    for (auto* sub : docs)
        count.Add(GetAbstractCharCountInQXData(*sub, cost));
    count.AddLineBreak(cost);
    return count;
}

// Recurses through `GetAbstractCharCountInItem`, so nesting of any depth is counted. The break of
// the first item is included, and callers that must not count it take it off themselves.
TLinearCount GetAbstractCharCountInQXData(TCustomQXData& data, int cost)
{
    TLinearCount count;
    for (int i = 0; i < data.GetItemCount(); ++i)
        count.Add(GetAbstractCharCountInItem(data, i, cost));
    return count;
}

// ---- Item position to linear ----

/// Walks towards (`ItemNo`, `ItemOffs`) of `Target`, counting from the start of the walked document.
struct TToLinear {
    TCustomQXData& Target;
    int ItemNo;
    int ItemOffs;
    int Cost;
    // Shared by all levels of the recursion, so it holds the full distance once the target is
    // reached.
    TLinearCount Count;

    // True means the target was reached; each outer level then returns at once, so that nothing
    // behind the target is counted. Nested documents are walked one by one instead of being
    // counted whole, as the target may be any of them or lie deeper still.
    bool Walk(TCustomQXData& data)
    {
        if (SameDocument(data, Target))
            return WalkToTarget(data);
        for (int i = 0; i < data.GetItemCount(); ++i) {
            const auto docs = data.GetItem(i)->StyleNo < 0 ? NestedDocuments(data, i) : std::vector<TCustomQXData*>{};
            if (docs.empty()) {
                Count.Add(GetAbstractCharCountInItem(data, i, Cost));
                continue;
            }
            if (StartsLine(data, i))
                Count.AddLineBreak(Cost);
            for (auto* sub : docs)
                if (Walk(*sub))
                    return true;
            Count.AddLineBreak(Cost);
        }
        return false;
    }

    bool WalkToTarget(TCustomQXData& data)
    {
        // Checked before anything is added, so an item number out of range leaves the count as it
        // was.
        if (ItemNo < 0 || ItemNo >= data.GetItemCount())
            return false;
        for (int i = 0; i < ItemNo; ++i)
            Count.Add(GetAbstractCharCountInItem(data, i, Cost));
        const bool lineStart = StartsLine(data, ItemNo);
        if (data.GetItem(ItemNo)->StyleNo >= 0) {
            if (lineStart)
                Count.AddLineBreak(Cost);
            // Offsets in text start at 1, before the first character: offset 3 in "abcd" adds 2.
            // The clamp keeps an offset outside the text at its nearer end.
            Count.Chars += std::clamp(ItemOffs - 1, 0, data.GetItemTextLength(ItemNo));
        } else if (ItemOffs >= 1)
            Count.Add(GetAbstractCharCountInItem(data, ItemNo, Cost));
        else if (lineStart)
            Count.AddLineBreak(Cost);
        return true;
    }
};

// ---- Linear to item position ----

/// Walks the items with a decreasing remainder until the position is found.
struct TFromLinear {
    int Cost;
    // Refers to the caller's variable, which is therefore used up by the walk. After a failed walk
    // it holds what was left over behind the last item.
    int& Remainder;
    int Lines = 0;
    TCustomQXData* ResultData = nullptr;
    int ItemNo = -1;
    int ItemOffs = 0;

    bool Answer(TCustomQXData& data, int itemNo, int itemOffs)
    {
        ResultData = &data;
        ItemNo = itemNo;
        ItemOffs = itemOffs;
        return true;
    }

    // May take the remainder below zero when the position lies inside the break; the clamp in
    // `Walk` then turns this into the start of a text or other plain item.
    void PassLineBreak()
    {
        Remainder -= Cost;
        ++Lines;
    }

    // With a cost of 2 and the paragraphs "abc" and "de", position 6 passes the first item (3
    // characters) and leaves 3. The second item counts 4, so the position is in it: its break
    // leaves 1, which gives offset 2, between "d" and "e".
    bool Walk(TCustomQXData& data)
    {
        for (int i = 0; i < data.GetItemCount(); ++i) {
            // The first item's line break was passed by whoever walked into this document.
            const bool countsLineBreak = i > 0 && data.IsFromNewLine(i);
            const auto docs = data.GetItem(i)->StyleNo < 0 ? NestedDocuments(data, i) : std::vector<TCustomQXData*>{};
            if (!docs.empty()) {
                if (countsLineBreak)
                    PassLineBreak();
                // The position is right before the item, which must be settled before the break of
                // its first nested document is passed.
                if (Remainder == 0)
                    return Answer(data, i, 0);
                for (auto* sub : docs) {
                    // Here the break before a nested document is passed by hand, since the walk
                    // into that document leaves out the break of its first item.
                    PassLineBreak();
                    if (Walk(*sub))
                        return true;
                }
                PassLineBreak();
                if (Remainder == 0)
                    return Answer(data, i, 1);
                continue;
            }
            TLinearCount count = GetAbstractCharCountInItem(data, i, Cost);
            // `GetAbstractCharCountInItem` counts a line break for item 0 in any case, so it is
            // taken off again here.
            if (i == 0) {
                count.Chars -= Cost;
                --count.Lines;
            }
            // The comparison is strict, so a position on the border of two items of one line
            // belongs to the end of the earlier one.
            if (count.Chars < Remainder) {
                Remainder -= count.Chars;
                Lines += count.Lines;
                continue;
            }
            // A position inside the line break lands at the start of the line it opens.
            if (countsLineBreak)
                PassLineBreak();
            // Text offsets start at 1, those of other items at 0.
            const int offs = data.GetItem(i)->StyleNo >= 0 ? Remainder + 1 : Remainder;
            return Answer(data, i, std::clamp(offs, data.GetOffsBeforeItem(i), data.GetOffsAfterItem(i)));
        }
        return false;
    }
};

// ---- Paragraph index to linear ----

struct TParaIndexWalk {
    int Cost;
    // Counted down in the caller's variable through all levels of nesting; the paragraph is found
    // once it is 0 or less.
    int& ParaIndex;

    /// The characters walked over until paragraph `ParaIndex` begins (or the whole document).
    int Walk(TCustomQXData& data)
    {
        // With a cost of 2 and the paragraphs "abc" and "de", index 1 passes 3 characters, then
        // the break of the second item brings the index to 0 and the result to 5. Index 0 returns
        // at the first item.
        int pos = 0;
        for (int i = 0; i < data.GetItemCount(); ++i) {
            const bool countsLineBreak = i > 0 && data.IsFromNewLine(i);
            const auto docs = data.GetItem(i)->StyleNo < 0 ? NestedDocuments(data, i) : std::vector<TCustomQXData*>{};
            if (!docs.empty()) {
                if (countsLineBreak) {
                    pos += Cost;
                    --ParaIndex;
                }
                if (ParaIndex <= 0)
                    return pos;
                for (auto* sub : docs) {
                    pos += Cost;
                    --ParaIndex;
                    pos += Walk(*sub);
                    // The nested walk may have ended at the paragraph or just run out of items;
                    // only the shared index tells which.
                    if (ParaIndex <= 0)
                        return pos;
                }
                // The line after the item counts as a paragraph of its own.
                pos += Cost;
                if (--ParaIndex <= 0)
                    return pos;
                continue;
            }
            if (countsLineBreak)
                --ParaIndex;
            if (ParaIndex <= 0) {
                if (countsLineBreak)
                    pos += Cost;
                // The marker is an item of its own and takes one character, which is stepped over.
                if (data.GetItem(i)->StyleNo == qxikListMarker)
                    ++pos;
                return pos;
            }
            TLinearCount count = GetAbstractCharCountInItem(data, i, Cost);
            if (i == 0)
                count.Chars -= Cost;
            pos += count.Chars;
        }
        return pos;
    }
};

// ---- Text of a range ----

/// Skips to the start of the range, then collects until its length is used up.
struct TRangeCollector {
    int Cost;
    int Length;
    // Serves twice: first as the distance to the start of the range, then as the characters still
    // to collect. `Check` must follow each change, so that it is above zero whenever the walk goes
    // on.
    int Counter;
    bool Collecting = false;
    bool Done = false;
    TQXUnicodeString Text;

    /// Starts collecting, or ends, when the counter has run out.
    void Check()
    {
        if (Counter > 0 || Done)
            return;
        if (Collecting)
            Done = true;
        else {
            Collecting = true;
            // A length below 1 means up to the end of the document.
            Counter = Length < 1 ? INT_MAX : Length;
        }
    }

    void LineBreak()
    {
        // A break is never split. With a cost of 2, a range that starts in the middle of one
        // begins with the text after it, and a range that ends in the middle still gets both CR
        // and LF.
        Counter -= Cost;
        if (Collecting) {
            if (Cost == 1)
                Text += u'\r';
            else if (Cost > 1)
                Text += u"\r\n";
        }
        Check();
    }

    void Characters(fw::UnicodeView text)
    {
        std::size_t from = 0;
        while (from < text.size() && !Done) {
            // The cast to an unsigned type relies on the counter being above zero here. A text
            // that holds the start or the end of the range is cut there: start 1 and length 2 in
            // "abcd" skip "a", collect "bc" and stop.
            const std::size_t portion = std::min(text.size() - from, static_cast<std::size_t>(Counter));
            if (Collecting)
                Text.append(text.substr(from, portion));
            from += portion;
            Counter -= static_cast<int>(portion);
            Check();
        }
    }

    void Walk(TCustomQXData& data)
    {
        for (int i = 0; i < data.GetItemCount() && !Done; ++i) {
            // Needed for a range that starts at 0: the counter is already used up, and collecting
            // must begin before the first item is read.
            Check();
            if (Done)
                return;
            if (i > 0 && data.IsFromNewLine(i)) {
                LineBreak();
                if (Done)
                    return;
            }
            const TCustomQXItemInfo* item = data.GetItem(i);
            if (item->StyleNo >= 0) {
                Characters(item->ItemText);
                continue;
            }
            const auto docs = NestedDocuments(data, i);
            if (docs.empty()) {
                const char16_t c = item->StyleNo == qxikTab ? u'\t' : QXNonTextCharacter;
                Characters(fw::UnicodeView(&c, 1));
                continue;
            }
            for (auto* sub : docs) {
                // Stands for the break of the nested document's first item, which `Walk` skips for
                // item 0.
                LineBreak();
                if (Done)
                    return;
                Walk(*sub);
                if (Done)
                    return;
            }
            LineBreak();
        }
    }
};

} // namespace

// ---- Conversions ----

bool FolianToLinearEx(TCustomFolian& /*viewer*/, TCustomQXFormattedData& qxData, TCustomQXFormattedData& target,
    int itemNo, int itemOffs, int& linearPos, int& lineCount, int lineBreakCount)
{
    TToLinear walk{target, itemNo, itemOffs, LineBreakCost(lineBreakCount), {}};
    const bool found = walk.Walk(qxData);
    // Both results are set even when the target was not reached; they then tell how much was
    // walked over.
    linearPos = walk.Count.Chars;
    lineCount = walk.Count.Lines;
    return found;
}

bool FolianToLinear(TCustomFolian& viewer, TCustomQXFormattedData& qxData, TCustomQXFormattedData& target, int itemNo,
    int itemOffs, int& linearPos, int lineBreakCount)
{
    int lineCount = 0;
    const bool found = FolianToLinearEx(viewer, qxData, target, itemNo, itemOffs, linearPos, lineCount, lineBreakCount);
    // The first break is part of any count above zero. The test keeps the result from going
    // negative when nothing was counted, as in a document without items.
    if (linearPos > 0)
        linearPos -= LineBreakCost(lineBreakCount);
    return found;
}

bool LinearToFolianEx(TCustomFolian& /*viewer*/, TCustomQXFormattedData& qxData, int& linearPos,
    TCustomQXFormattedData*& resultData, int& itemNo, int& itemOffs, int& lineCount, int lineBreakCount)
{
    // `linearPos` is bound by reference and comes back as the remainder, so a caller that still
    // needs the position must pass a copy.
    TFromLinear walk{LineBreakCost(lineBreakCount), linearPos};
    bool found = walk.Walk(qxData);
    // A position found in a document of another class is reported as not found, with item -1 and
    // offset 0.
    resultData = found ? AsFormatted(walk.ResultData) : nullptr;
    found = found && resultData;
    itemNo = found ? walk.ItemNo : -1;
    itemOffs = found ? walk.ItemOffs : 0;
    // Leaves out the break of the very first line, unlike the line count of `FolianToLinearEx`.
    lineCount = walk.Lines;
    return found;
}

bool LinearToFolian(TCustomFolian& viewer, TCustomQXFormattedData& qxData, int& linearPos,
    TCustomQXFormattedData*& resultData, int& itemNo, int& itemOffs, int lineBreakCount)
{
    int lineCount = 0;
    return LinearToFolianEx(viewer, qxData, linearPos, resultData, itemNo, itemOffs, lineCount, lineBreakCount);
}

int ParaIndexToFolian(TCustomFolian& /*viewer*/, TCustomQXFormattedData& qxData, int& paraIndex, int lineBreakCount)
{
    // `paraIndex` is used up by the walk. If it is still above zero afterwards, the document has
    // fewer paragraphs and the result is its whole length.
    TParaIndexWalk walk{LineBreakCost(lineBreakCount), paraIndex};
    return walk.Walk(qxData);
}

// ---- Caret and selection ----

namespace {

/// The linear position of an item position of `data`, counted over the viewer's whole document.
int LinearPosOf(TCustomFolian& viewer, TCustomQXFormattedData& data, int itemNo, int itemOffs, int lineBreakCount)
{
    // Reads `viewer.QXData()` without a test, so the viewer must have a document.
    int pos = 0;
    FolianToLinear(viewer, *viewer.QXData(), data, itemNo, itemOffs, pos, lineBreakCount);
    return pos;
}

/// The document at a linear position, switched to editing (a cell opens its editor).
TCustomQXFormattedData* EditedDocumentAt(
    TCustomFolian& viewer, int linearPos, int lineBreakCount, int& itemNo, int& itemOffs)
{
    TCustomQXFormattedData* holder = nullptr;
    if (!viewer.QXData()
        || !LinearToFolian(viewer, *viewer.QXData(), linearPos, holder, itemNo, itemOffs, lineBreakCount))
        return nullptr;
    // `Edit` is called only after the position was found, so one beyond the document switches
    // nothing to editing.
    return AsFormatted(holder->Edit());
}

} // namespace

int QXGetLinearCaretPos(TCustomFolianEdit& editor, int lineBreakCount)
{
    // The caret is read from the top-level editor's document, but its position is counted from the
    // start of `editor`'s own.
    TCustomFolianEdit* top = editor.GetTopLevelEditor();
    TQXEditQXData* data = top ? top->EditData() : nullptr;
    if (!data || !editor.QXData())
        return 0;
    const int itemNo = data->GetCurItemNo();
    if (itemNo < 0)
        return 0;
    return LinearPosOf(editor, *data, itemNo, data->GetOffsetInCurItem(), lineBreakCount);
}

void QXSetLinearCaretPos(TCustomFolianEdit& editor, int linearPos, int lineBreakCount)
{
    int itemNo = -1;
    int itemOffs = 0;
    TCustomQXFormattedData* data = EditedDocumentAt(editor, linearPos, lineBreakCount, itemNo, itemOffs);
    if (!data)
        return;
    // Equal bounds make an empty selection, which places the caret.
    data->SetSelectionBounds(itemNo, itemOffs, itemNo, itemOffs);
    data->Invalidate();
}

void QXGetSelection(TCustomFolian& viewer, int& selStart, int& selLength, int lineBreakCount)
{
    selStart = 0;
    selLength = 0;
    TCustomQXFormattedData* top = viewer.GetTopLevelQXData();
    if (!top)
        return;
    int startNo = -1;
    int startOffs = 0;
    int endNo = -1;
    int endOffs = 0;
    top->GetSelectionBoundsEx(startNo, startOffs, endNo, endOffs, false);
    if (startNo < 0)
        return;
    selStart = LinearPosOf(viewer, *top, startNo, startOffs, lineBreakCount);
    // Comes out negative when the end lies before the start.
    selLength = LinearPosOf(viewer, *top, endNo, endOffs, lineBreakCount) - selStart;
}

void QXSetSelection(TCustomFolian& viewer, int selStart, int selLength, int lineBreakCount)
{
    TCustomQXFormattedData* root = viewer.QXData();
    if (!root)
        return;
    // Copies, as each conversion uses up the position it is given.
    int start = selStart;
    int end = selStart + selLength;
    TCustomQXFormattedData* startData = nullptr;
    TCustomQXFormattedData* endData = nullptr;
    int startNo = -1;
    int startOffs = 0;
    int endNo = -1;
    int endOffs = 0;
    // Both ends must lie in the same document, as one selection cannot span two. This is settled
    // before `Edit`, so a refused selection changes nothing.
    if (!LinearToFolian(viewer, *root, start, startData, startNo, startOffs, lineBreakCount)
        || !LinearToFolian(viewer, *root, end, endData, endNo, endOffs, lineBreakCount) || startData != endData)
        return;
    TCustomQXFormattedData* data = AsFormatted(startData->Edit());
    if (!data)
        return;
    data->SetSelectionBounds(startNo, startOffs, endNo, endOffs);
    data->Invalidate();
}

// ---- Text ----

TQXUnicodeString QXGetTextRange(TCustomFolian& viewer, int rangeStart, int rangeLength, int lineBreakCount)
{
    if (rangeLength == 0 || !viewer.QXData())
        return {};
    // The collector takes the length before the start. A negative length passes the test above and
    // collects to the end.
    TRangeCollector collector{LineBreakCost(lineBreakCount), rangeLength, rangeStart};
    collector.Walk(*viewer.QXData());
    return collector.Text;
}

int QXGetTextLength(TCustomFolian& viewer, int lineBreakCount)
{
    TCustomQXFormattedData* root = viewer.QXData();
    if (!root || root->GetItemCount() == 0)
        return 0;
    // The length is the position behind the last item: "abc" and "de" as two paragraphs with a
    // cost of 2 give 3 + 2 + 2 = 7.
    const int last = root->GetItemCount() - 1;
    return LinearPosOf(viewer, *root, last, root->GetOffsAfterItem(last), lineBreakCount);
}

} // namespace folian
