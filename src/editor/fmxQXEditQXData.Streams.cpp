// Inserting a formatted fragment at the caret as one insertion: the reader places the items, this file
// records them, merges them with their neighbours, formats and puts the caret after them. The native format
// is read here; RTF and DOCX in formats/rtf/.
//
// The readers place their first item through the insertion engine (which records it and splits the
// caret's item) and the later ones directly; those are recorded here afterwards as one block, also when
// the reader failed part-way, so that undo always removes exactly what went in.

#include "editor/fmxQXEditQXData.h"

#include "editor/fmxFolianEdit.h"
#include "editor/fmxQXEditQXData.Fragment.h"
#include "items/fmxQXItem.h"

#include <algorithm>

namespace folian {

namespace {

bool IsText(const TCustomQXItemInfo& item)
{
    return item.StyleNo >= 0;
}

/// A text item whose whole text is one no-break space: what word processors write for an empty paragraph.
bool IsNoBreakSpaceItem(TCustomQXData& data, int itemNo)
{
    return IsText(*data.GetItem(itemNo)) && data.GetItemTextW(itemNo) == u"\u00A0";
}

/// The item starts a line, or follows a list marker.
bool OpensLine(TCustomQXData& data, int itemNo)
{
    return data.IsFromNewLine(itemNo) || (itemNo > 0 && data.GetItem(itemNo - 1)->StyleNo == qxikListMarker);
}

bool IsEmptyText(TCustomQXData& data, int itemNo)
{
    return IsText(*data.GetItem(itemNo)) && data.GetItemTextLength(itemNo) == 0;
}

} // namespace

int TQXEditQXData::AppendableRun(int firstItemNo, int lastItemNo)
{
    int run = 0;
    for (int i = firstItemNo; i < lastItemNo; ++i) {
        TCustomQXItemInfo* item = GetItem(i);
        TCustomQXItemInfo* next = GetItem(i + 1);
        if (!IsText(*item) || !IsText(*next) || GetItemTextLength(i) == 0 || GetItemTextLength(i + 1) == 0
            || next->Checkpoint || !QX_CanConcateItems(i, item, next, false, true))
            break;
        ++run;
    }
    return run;
}

// ---- Before and after ----

void TQXEditQXData::DoBeforeInsertingFromStream(int& diStartNo, int& diEndNo, int& insertPoint)
{
    // The paragraphs on both sides come into the range: merging at the seams may reach them.
    GetParaBoundsEx(CaretDrawItemNo, CaretDrawItemNo, diStartNo, diEndNo, true);
    insertPoint = GetCurItemNo();
    const int offs = GetOffsetInCurItem();
    if (insertPoint < 0)
        return;
    if (IsText(*GetItem(insertPoint)) ? offs >= GetOffsAfterItem(insertPoint) : offs >= 1)
        ++insertPoint;
}

void TQXEditQXData::DoAfterInsertingFromStream(int diStartNo, int diEndNo, int insertPoint, int lastInserted,
    int itemsAdded, int offs, bool fullFormat, bool canProcessNbSp)
{
    ConcateAfterAdding(insertPoint, lastInserted, itemsAdded, offs, canProcessNbSp);
    if (fullFormat) {
        Format_(false, true, false, 0, GetFormatCanvas(), nullptr, false, false, false, false, false);
        Invalidate();
    } else {
        FormatParasExact(diStartNo, diEndNo, itemsAdded, false, false);
        UpdateRangeAfterMarkersOrSeq(insertPoint, lastInserted);
    }
    lastInserted = std::clamp(lastInserted, 0, GetItemCount() - 1);
    int drawItemNo = -1;
    int drawItemOffs = 0;
    Item2DrawItem(lastInserted, offs, drawItemNo, drawItemOffs, qxdpBetterBelow);
    CaretDrawItemNo = drawItemNo;
    OnChangeCaretLine(drawItemOffs - 2);
    if (TQXDataRootProperties* root = GetRootProperties();
        root && root->UseStyleTemplates && root->StyleTemplateInsertMode != qxstimIgnoreSourceStyleTemplates)
        State.Include(qxstForceStyleChangeEvent);
    // The host hears of the caret and the styles at it, and may close the editor meanwhile.
    fw::Weak<TQXEditQXData> alive(this);
    ChangeCaret(false, true, false, true);
    if (alive)
        DoAfterFormatAndCaretPositioning(true);
}

// ---- The native format ----

bool TQXEditQXData::InsertQXFFromStreamEd_(fw::TStream& stream)
{
    FragmentInsertion insertion(*this);
    TCustomFolianEdit& editor = Editor();
    TQXFInsertRequest request;
    request.Index = insertion.InsertPoint;
    request.EditFlag = true;
    request.Color = editor.Color();
    request.Background = editor.BackgroundProperties();
    // The host may close the editor as the reader places the first item.
    const fw::Weak<TQXEditQXData> alive(this);
    const TQXFInsertResult answer = InsertQXFFromStream_(stream, request);
    if (!alive)
        return false;
    insertion.InsertPoint = answer.Index;
    const int nonFirstItemsAdded = answer.NonFirstItemsAdded;
    if (answer.FailedBecauseOfProtect || !answer.Inserted) {
        EndUndoSequence();
        return answer.Ok;
    }
    if (!answer.Ok) {
        if (insertion.InsertPoint >= 0)
            insertion.RecordLaterItems(nonFirstItemsAdded);
        insertion.Failed();
        return false;
    }
    editor.SetColor(answer.Color);

    const int lastInserted = insertion.InsertPoint + nonFirstItemsAdded;
    if (lastInserted < 0 || lastInserted >= GetItemCount())
        return true;
    const bool recordedFull = insertion.RecordLaterItems(nonFirstItemsAdded);
    insertion.Finish(lastInserted, answer.FullReformat || recordedFull, false);
    return true;
}

// ---- Merging at the seams ----
//
// Inside the inserted range every run of items that may merge is joined front to back: each step appends
// one item's own text to the run's first item, so the work and the undo records grow with the text
// inserted, not with its square. The caret offset follows the item that holds it (`caretItem`).

void TQXEditQXData::ConcateAfterAdding(
    int& insertPoint, int& lastInserted, int& itemsAdded, int& caretOffs, bool removeNoBreakSpace)
{
    const bool nbsp = removeNoBreakSpace && FolianRemoveNbSpAfterImport;
    bool followCaret = true;
    bool fullReformat = false;
    auto canConcate = [this](int firstItemNo) {
        return QX_CanConcateItems(firstItemNo, GetItem(firstItemNo), GetItem(firstItemNo + 1), false, true);
    };

    // The seam after the last inserted item.
    if (lastInserted >= 0 && lastInserted < GetItemCount() - 1) {
        if (nbsp && IsNoBreakSpaceItem(*this, lastInserted) && OpensLine(*this, lastInserted)) {
            Do_ChangeText(lastInserted, {}, false);
            --caretOffs;
        }
        if (canConcate(lastInserted)) {
            const bool wasEmpty = IsEmptyText(*this, lastInserted);
            Do_Concate(lastInserted);
            TCustomQXItemInfo* result = GetItem(lastInserted);
            if (!IsText(*result) && wasEmpty) {
                caretOffs = 0;
                followCaret = false;
            }
            if (IsText(*result))
                result->ClearWordPainters(0);
            --itemsAdded;
        } else if (GetItem(lastInserted)->GetBoolValue(qxbpFullWidth) && !IsFromNewLine(lastInserted + 1))
            Do_NewLine(lastInserted + 1, false, GetItem(lastInserted + 1)->ParaNo, fullReformat);
    }

    // Inside: no-break spaces alone on their lines, and the nested documents, before anything moves.
    for (int i = std::min(lastInserted, GetItemCount() - 1); i > insertPoint && i > 0; --i) {
        if (nbsp && IsNoBreakSpaceItem(*this, i) && OpensLine(*this, i)
            && (i == GetItemCount() - 1 || IsFromNewLine(i + 1)))
            Do_ChangeText(i, {}, false);
        SimpleConcateSubitems(i, removeNoBreakSpace);
    }
    int caretItem = lastInserted;
    for (int first = std::max(insertPoint, 0); first < lastInserted; ++first)
        while (first < lastInserted && canConcate(first)) {
            // Texts that simply join are appended in one go: one record, one removal of their items.
            if (const int run = AppendableRun(first, lastInserted); run > 0) {
                int offset = GetItemTextLength(first);
                TQXUnicodeString tail;
                for (int i = first + 1; i <= first + run; ++i) {
                    if (i == caretItem && followCaret)
                        caretOffs += offset;
                    const TQXUnicodeString text = GetItemTextW(i);
                    offset += static_cast<int>(text.size());
                    tail += text;
                }
                Do_InsertSubstring(first, GetItemTextLength(first) + 1, tail);
                Do_DeleteItems(first + 1, first + run, fullReformat);
                caretItem = caretItem > first + run ? caretItem - run : std::min(caretItem, first);
                itemsAdded -= run;
                lastInserted -= run;
                continue;
            }
            const int absorbed = first + 1;
            const bool firstWasEmpty = IsEmptyText(*this, first);
            const int firstLength = IsText(*GetItem(first)) ? GetItemTextLength(first) : 0;
            Do_Concate(first);
            if (absorbed == caretItem) {
                caretItem = first;
                if (followCaret) {
                    caretOffs += firstLength;
                    if (firstWasEmpty && !IsText(*GetItem(first)))
                        caretOffs = 1;
                }
            } else if (absorbed < caretItem)
                --caretItem;
            --itemsAdded;
            --lastInserted;
        }

    if (insertPoint >= 0 && insertPoint < GetItemCount())
        SimpleConcateSubitems(insertPoint, removeNoBreakSpace);

    // The seam before the first inserted item.
    if (insertPoint <= 0 || insertPoint >= GetItemCount())
        return;
    const int prev = insertPoint - 1;
    if (canConcate(prev)) {
        const bool prevWasEmpty = IsEmptyText(*this, prev);
        const int prevLength = IsText(*GetItem(prev)) ? GetItemTextLength(prev) : 0;
        const bool caretInFirst = lastInserted == insertPoint;
        Do_Concate(prev);
        if (caretInFirst && followCaret) {
            caretOffs += prevLength;
            if (prevWasEmpty && !IsText(*GetItem(prev)))
                caretOffs = 1;
        }
        LaterSetBackLiveSpellingTo(prev, prevLength + 1, true);
        --itemsAdded;
        --lastInserted;
    } else if (IsText(*GetItem(insertPoint)) && !IsFromNewLine(insertPoint) && IsEmptyText(*this, insertPoint)
        && !IsWideEmptyTextItem(insertPoint) && GetItem(prev)->StyleNo != qxikListMarker) {
        const bool caretInFirst = lastInserted == insertPoint;
        Do_DeleteItem(insertPoint, fullReformat);
        --itemsAdded;
        --lastInserted;
        // The caret was in the empty item: it goes to the end of the item before.
        if (caretInFirst)
            caretOffs = GetOffsAfterItem(prev);
        if (insertPoint >= GetItemCount())
            --insertPoint;
        LaterSetBackLiveSpellingTo(insertPoint, 0, false);
    }
}

} // namespace folian
