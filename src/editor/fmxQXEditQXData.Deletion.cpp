// Deleting the selection, and whether it may be deleted. Protection comes from the text styles (modify,
// delete and paragraph-start protection), from read-only paragraph styles and from the items themselves; a
// persistent checkpoint must keep starting its paragraph; and the host has the last word.

#include "editor/fmxQXEditQXData.h"

#include "editor/fmxFolianEdit.h"
#include "foundation/fmxQXCoordFuncs.h"
#include "foundation/fmxQXFuncs.h"
#include "framework/core/fwScopeGuard.h"
#include "framework/core/fwStringList.h"
#include "items/fmxQXItem.h"
#include "viewer/fmxQXDragDropCaret.h"

#include "style/fmxQXStyle.TextStyles.h"
#include "style/fmxQXStyle.h"
#include <algorithm>

namespace folian {

namespace {

/// The host's `OnDeleting` may still refuse what the rules allow. A host that closes the editor from its
/// handler leaves nothing to delete.
bool AskHostToDelete(TQXEditQXData& data, bool canDelete)
{
    auto& editor = data.Editor();
    if (canDelete && editor.OnDeleting) {
        auto* root = editor.GetRootEditor();
        fw::Weak<TQXEditQXData> alive(&data);
        editor.OnDeleting(root ? root : &editor, canDelete);
        if (!alive)
            return false;
    }
    return canDelete;
}

/// A text item with text whose style gives it a width when empty: selected alone, it is emptied, not deleted.
bool IsWideTextItem(TCustomQXData& data, int itemNo)
{
    const TCustomQXItemInfo* item = data.GetItem(itemNo);
    if (item->StyleNo < 0 || item->ItemText.empty())
        return false;
    const TFontInfo* textStyle = data.GetItemTextStyle(itemNo);
    return textStyle && textStyle->EmptyWidth > 0;
}

bool SelectsWholeItem(TCustomQXData& data, int startNo, int startOffs, int endNo, int endOffs)
{
    return startNo == endNo && startOffs <= data.GetOffsBeforeItem(startNo)
        && endOffs >= data.GetOffsAfterItem(startNo);
}

} // namespace

void TQXEditQXData::AdjustSelectionBeforeDeletion(int& startNo, int& endNo, int& startOffs, int& endOffs)
{
    if (!Editor().EditorOptions().Has(qxoFastDeleteProtectedText) || startNo < 0 || endNo < 0)
        return;
    if (IsProtected(startNo, qxprModifyProtect))
        startOffs = GetOffsBeforeItem(startNo);
    if (IsProtected(endNo, qxprModifyProtect))
        endOffs = GetOffsAfterItem(endNo);
}

bool TQXEditQXData::CanDelete(bool isBackspace)
{
    if (!SelectionExists(false, false)) {
        TCustomQXItemInfo* partial = PartialSelectedItem();
        if (!partial)
            return true;
        return AskHostToDelete(*this, partial->CanDeletePartiallySelected(isBackspace));
    }
    if (TCustomQXData* chosen = GetChosenQXData(); chosen && chosen != this) {
        auto* edit = dynamic_cast<TQXEditQXData*>(chosen);
        return edit && edit->CanDelete(isBackspace);
    }
    int startNo = -1;
    int startOffs = 0;
    int endNo = -1;
    int endOffs = 0;
    GetSelectionBoundsEx(startNo, startOffs, endNo, endOffs, true);
    if (startNo < 0 || endNo < 0)
        return false;
    AdjustSelectionBeforeDeletion(startNo, endNo, startOffs, endOffs);

    // A wide text item selected alone is emptied rather than deleted: only its text is at stake, and the
    // paragraph it stands in.
    if (SelectsWholeItem(*this, startNo, startOffs, endNo, endOffs) && IsWideTextItem(*this, startNo))
        return !IsProtected(startNo, qxprModifyProtect) && !IsItemParaProtected(startNo);

    for (int i = startNo + 1; i < endNo; ++i)
        if (IsProtected(i, qxprDeleteProtect))
            return false;
    if (startNo == endNo) {
        if (!CanDeleteItemRange(startNo, startOffs, endOffs))
            return false;
    } else if (!CanDeleteItemRange(startNo, startOffs, GetOffsAfterItem(startNo))
        || !CanDeleteItemRange(endNo, GetOffsBeforeItem(endNo), endOffs))
        return false;

    const bool empty = startNo == endNo && startOffs == endOffs;
    if (IsItemParaProtected(startNo) && (!IsParaStart(startNo) || startOffs > GetOffsBeforeItem(startNo) || empty))
        return false;
    if (IsItemParaProtected(endNo)
        && (endOffs < GetOffsAfterItem(endNo) || (endNo + 1 < GetItemCount() && !IsParaStart(endNo + 1))))
        return false;

    if (IsParaProtected(FCurParaStyleNo, qxpaoReadOnly) || JoinsParagraphsAroundPersistentCheckpoint(startNo, endNo))
        return false;
    return AskHostToDelete(*this, true);
}

bool TQXEditQXData::CanDeleteItemRange(int itemNo, int fromOffs, int toOffs)
{
    const int before = GetOffsBeforeItem(itemNo);
    const int after = GetOffsAfterItem(itemNo);
    if (fromOffs >= toOffs || toOffs <= before || fromOffs >= after)
        return true;
    if (GetItem(itemNo)->StyleNo < 0)
        return !IsProtected(itemNo, qxprDeleteProtect);
    const bool whole = fromOffs <= before && toOffs >= after;
    if (whole)
        return !IsProtected(itemNo, qxprDeleteProtect);
    return !IsProtected(itemNo, qxprModifyProtect);
}

// Deleting across a paragraph start joins the paragraphs; a persistent checkpoint of the later one (up to
// the end of the selection, or past it up to the next paragraph) would then no longer start a paragraph.
bool TQXEditQXData::JoinsParagraphsAroundPersistentCheckpoint(int startNo, int endNo)
{
    int firstParaStart = -1;
    for (int i = startNo + 1; i <= endNo && firstParaStart < 0; ++i)
        if (IsParaStart(i))
            firstParaStart = i;
    if (firstParaStart < 0)
        return false;
    for (int i = firstParaStart; i <= endNo; ++i)
        if (ItemHasPersistentCheckpoint(i))
            return true;
    for (int i = endNo + 1; i < GetItemCount() && !IsParaStart(i); ++i)
        if (ItemHasPersistentCheckpoint(i))
            return true;
    return false;
}

// ---- Deleting the selection ----

namespace {

/// The drop caret of a drag inside this document, when it lies after the selection: it follows the items
/// as they go, so that the drop still lands where it was shown.
struct TDropFollower {
    TQXDragDropCaretInfo* Info = nullptr;

    void ItemsDeleted(int first, int count)
    {
        if (Info && Info->ItemNo >= first + count)
            Info->ItemNo -= count;
    }
    void ItemInserted(int at)
    {
        if (Info && Info->ItemNo >= at)
            ++Info->ItemNo;
    }
    void CharsDeleted(int itemNo, int from, int count)
    {
        if (Info && Info->ItemNo == itemNo && Info->ItemOffs > from)
            Info->ItemOffs -= std::min(count, Info->ItemOffs - from);
    }
    /// Item `first` + 1 was joined into `first`, which was `firstLength` long.
    void Joined(int first, int firstLength)
    {
        if (!Info || Info->ItemNo <= first)
            return;
        if (Info->ItemNo == first + 1)
            Info->ItemOffs += firstLength;
        --Info->ItemNo;
    }
};

/// One deletion of the selection: its bounds in items, and what the steps hand on to each other.
class TSelectionDeletion {
public:
    TSelectionDeletion(TQXEditQXData& data, TDropFollower& drop) : D(data), Drop(drop), FAlive(&data) { }

    int StartNo = -1;
    int StartOffs = 0;
    int EndNo = -1;
    int EndOffs = 0;
    TQXTag RememberedTag; ///< For the empty item that stands in for a line that the deletion empties.
    int ItemsDeleted = 0;
    float MinWidth = 0; ///< The largest minimal width of what went.
    bool FullReformat = false;
    int CaretItemNo = -1;
    int CaretItemOffs = 0;

    /// The host closed the editor from its text-edit handler: the deletion stops there.
    bool Closed() const { return !FAlive; }

    void Run()
    {
        if (EmptyWideItem())
            return;
        RescuePersistentCheckpoint();
        if (StartNo == EndNo) {
            FNextStartsLine = StartsLineOrEnds(EndNo + 1);
            FirstItem(StartOffs, EndOffs);
        } else {
            LastItem();
            if (Closed())
                return;
            MiddleItems();
            FirstItem(StartOffs, D.GetOffsAfterItem(StartNo));
        }
        if (!Closed())
            JoinAtCaret();
    }

private:
    TQXEditQXData& D;
    TDropFollower& Drop;
    bool FNextStartsLine = true; ///< The items after the deleted ones begin a line (or there are none).
    bool FEndPartKept = false; ///< Part of the end item stays.
    fw::Weak<TQXEditQXData> FAlive;

    bool TagsArePChars() { return D.GetOptions().Has(qxoTagsArePChars); }
    void Join(bool fr) { FullReformat = FullReformat || fr; }
    void Widen(float width) { MinWidth = std::max(MinWidth, width); }
    bool StartsLineOrEnds(int itemNo) { return itemNo >= D.GetItemCount() || D.IsFromNewLine(itemNo); }
    bool HasPersistentCheckpoint(int itemNo) { return D.ItemHasPersistentCheckpoint(itemNo); }

    void DeleteText(int itemNo, int from, int count)
    {
        if (count <= 0)
            return;
        const TQXUnicodeString oldText = D.GetItemTextW(itemNo);
        D.GetItem(itemNo)->ClearWordPainters(0);
        D.Do_DeleteSubstring(itemNo, from, count);
        D.DoItemTextEdit(oldText, itemNo);
        if (Closed())
            return;
        Drop.CharsDeleted(itemNo, from, count);
    }

    void DeleteItem(int itemNo)
    {
        bool fr = false;
        D.Do_DeleteItem(itemNo, fr);
        Join(fr);
        ++ItemsDeleted;
        Drop.ItemsDeleted(itemNo, 1);
    }

    // A wide text item selected alone keeps its place and loses its text.
    bool EmptyWideItem()
    {
        if (!SelectsWholeItem(D, StartNo, StartOffs, EndNo, EndOffs) || !IsWideTextItem(D, StartNo))
            return false;
        const TQXUnicodeString oldText = D.GetItemTextW(StartNo);
        D.GetItem(StartNo)->ClearWordPainters(0);
        D.Do_ChangeText(StartNo, {}, true);
        D.DoItemTextEdit(oldText, StartNo);
        if (Closed())
            return true;
        if (Drop.Info && Drop.Info->ItemNo == StartNo)
            Drop.Info->ItemOffs = D.GetOffsBeforeItem(StartNo);
        CaretItemNo = StartNo;
        CaretItemOffs = D.GetOffsAfterItem(StartNo);
        return true;
    }

    // The first persistent checkpoint that would go with the deleted items moves to the item that stays at
    // the start.
    void RescuePersistentCheckpoint()
    {
        const bool startRemoved
            = StartOffs <= D.GetOffsBeforeItem(StartNo) && (StartNo != EndNo || EndOffs >= D.GetOffsAfterItem(StartNo));
        int source = -1;
        if (StartOffs < D.GetOffsAfterItem(StartNo) && HasPersistentCheckpoint(StartNo))
            source = StartNo;
        bool paraStartMet = false;
        for (int i = StartNo + 1; i < EndNo && source < 0 && !paraStartMet; ++i) {
            paraStartMet = D.IsParaStart(i);
            if (!paraStartMet && HasPersistentCheckpoint(i))
                source = i;
        }
        if (source < 0 && EndNo > StartNo && !paraStartMet && EndOffs >= D.GetOffsAfterItem(EndNo)
            && !D.IsParaStart(EndNo) && HasPersistentCheckpoint(EndNo))
            source = EndNo;
        if (source < 0)
            return;
        const int target = startRemoved && StartNo > 0 && !D.IsParaStart(StartNo) ? StartNo - 1 : StartNo;
        if (target < source)
            D.Do_MoveCP(source, target);
    }

    void LastItem()
    {
        Widen(D.CalculateMinItemWidthPlusEx(EndNo));
        if (EndOffs >= D.GetOffsAfterItem(EndNo)) {
            FNextStartsLine = StartsLineOrEnds(EndNo + 1);
            DeleteItem(EndNo);
            return;
        }
        if (D.GetItem(EndNo)->StyleNo >= 0)
            DeleteText(EndNo, 1, EndOffs - 1);
        FEndPartKept = true;
        FNextStartsLine = false;
    }

    void MiddleItems()
    {
        if (EndNo - StartNo < 2)
            return;
        const float width = D.CalculateMinItemsWidthPlusEx(StartNo + 1, EndNo - 1);
        Widen(width);
        bool fr = false;
        D.Do_DeleteItems(StartNo + 1, EndNo - 1, fr, width);
        Join(fr);
        const int count = EndNo - StartNo - 1;
        ItemsDeleted += count;
        Drop.ItemsDeleted(StartNo + 1, count);
    }

    void FirstItem(int from, int to)
    {
        Widen(D.CalculateMinItemWidthPlusEx(StartNo));
        if (from <= D.GetOffsBeforeItem(StartNo) && to >= D.GetOffsAfterItem(StartNo))
            WholeFirstItem();
        else
            PartOfFirstItem(from, to);
    }

    void WholeFirstItem()
    {
        TCustomQXItemInfo* item = D.GetItem(StartNo);
        const bool startedLine = !item->GetSameAsPrev();
        // The line of a list marker keeps an item after the marker.
        if (FNextStartsLine && !startedLine && !(StartNo > 0 && D.GetItem(StartNo - 1)->StyleNo == qxikListMarker))
            FNextStartsLine = false;
        fw::Owned<TQXCPInfo> checkpoint;
        if (FNextStartsLine && HasPersistentCheckpoint(StartNo))
            checkpoint = item->Checkpoint->CreateCopy(TagsArePChars());
        const bool wasText = item->StyleNo >= 0;
        const TQXUnicodeString oldText = D.GetItemTextW(StartNo);
        const int paraNo = item->ParaNo;
        const bool br = item->GetBR();
        // The paragraph's page break and text-flow clearing go on with whatever now starts the paragraph.
        const bool pageBreak = item->GetPageBreakBefore();
        const bool clearLeft = item->GetClearLeft();
        const bool clearRight = item->GetClearRight();
        if (!FNextStartsLine)
            D.MovePersistentCheckpoint(StartNo, false);
        DeleteItem(StartNo);

        bool fr = false;
        const auto standIn = [&] {
            TCustomQXItemInfo* empty
                = D.InsEmptyString(StartNo, RememberedTag, paraNo, D.CurTextStyleNo(), !startedLine, br);
            Drop.ItemInserted(StartNo);
            empty->SetPageBreakBefore(pageBreak);
            empty->SetClearLeft(clearLeft);
            empty->SetClearRight(clearRight);
            if (wasText) {
                D.DoItemTextEdit(oldText, StartNo);
                if (Closed())
                    return;
            }
            RememberedTag.clear();
            if (checkpoint)
                D.Do_AddCP(StartNo, std::move(checkpoint));
            --ItemsDeleted;
            CaretItemNo = StartNo;
            CaretItemOffs = 1;
        };
        if (FNextStartsLine)
            standIn();
        else if (startedLine && StartNo < D.GetItemCount()) {
            if (StartNo == 0 || !D.IsProtected(StartNo, qxprParaStartProtect)) {
                D.Do_NewLine(StartNo, false, -1, fr);
                Join(fr);
                D.Do_BR(StartNo, br, fr);
                Join(fr);
                if (!br && pageBreak)
                    D.Do_PageBreak(StartNo, true);
                if (!br && (clearLeft || clearRight)) {
                    const TCustomQXItemInfo* next = D.GetItem(StartNo);
                    D.Do_ClearTextFlow(StartNo, clearLeft || next->GetClearLeft(), clearRight || next->GetClearRight());
                }
            }
            CaretItemNo = StartNo;
            CaretItemOffs = D.GetOffsBeforeItem(StartNo);
        } else if (StartNo > 0) {
            CaretItemNo = StartNo - 1;
            CaretItemOffs = D.GetOffsAfterItem(StartNo - 1);
            if (FEndPartKept && StartNo < D.GetItemCount()) {
                D.Do_NewLine(StartNo, true, -1, fr);
                Join(fr);
            }
            // What was kept of the end may not go onto a marker's line (a full-width item cannot): the marker
            // keeps an empty item rather than stand bare.
            if (D.GetItem(StartNo - 1)->StyleNo == qxikListMarker
                && (StartNo >= D.GetItemCount() || D.IsFromNewLine(StartNo)))
                standIn();
        } else {
            CaretItemNo = std::min(StartNo, D.GetItemCount() - 1);
            CaretItemOffs = CaretItemNo >= 0 ? D.GetOffsBeforeItem(CaretItemNo) : 0;
        }
    }

    void PartOfFirstItem(int from, int to)
    {
        if (D.GetItem(StartNo)->StyleNo >= 0)
            DeleteText(StartNo, from, to - from);
        if (Closed())
            return;
        CaretItemNo = StartNo;
        CaretItemOffs = from;
        if (StartNo + 1 >= D.GetItemCount())
            return;
        bool fr = false;
        if (D.GetItem(StartNo)->GetBoolValue(qxbpFullWidth))
            D.Do_NewLine(StartNo + 1, false, -1, fr);
        else if (FEndPartKept)
            D.Do_NewLine(StartNo + 1, true, -1, fr);
        Join(fr);
    }

    void JoinAtCaret()
    {
        const int first = CaretItemNo;
        if (first < 0 || first + 1 >= D.GetItemCount()
            || !D.QX_CanConcateItems(first, D.GetItem(first), D.GetItem(first + 1), false, false))
            return;
        const int firstLength = D.GetItem(first)->StyleNo >= 0 ? static_cast<int>(D.GetItemTextW(first).size()) : 0;
        D.Do_Concate(first);
        ++ItemsDeleted;
        Drop.Joined(first, firstLength);
    }
};

} // namespace

bool TQXEditQXData::DeleteSelection_(bool isBackspace)
{
    if (!SelectionExists(false, false)) {
        TCustomQXItemInfo* partial = PartialSelectedItem();
        if (!partial)
            return true;
        if (!partial->CanDeletePartiallySelected(isBackspace)) {
            Beep();
            return false;
        }
        partial->DeletePartiallySelected(isBackspace);
        return true;
    }
    // The host's handler may close the editor as it is asked.
    fw::Weak<TQXEditQXData> asking(this);
    if (TCustomQXData* chosen = GetChosenQXData(); !CanDelete(isBackspace) || (chosen && chosen != this)) {
        if (asking)
            Beep();
        return false;
    }
    TQXDragDropCaretInfo* dropInfo = GetDragDropCaretInfo();
    if (dropInfo && dropInfo->QXData.Get() != this)
        dropInfo = nullptr;
    if (dropInfo && Item_InsideSelection(dropInfo->ItemNo, dropInfo->ItemOffs, true)) {
        Beep();
        return false;
    }

    const int savedTextStyleNo = FCurTextStyleNo;
    // Also after an exception, once the step is open.
    // The host hears of the style and of the change, and may close the editor meanwhile.
    fw::Weak<TQXEditQXData> alive(this);
    const auto finish = [&] {
        if (!alive)
            return;
        if (FCurTextStyleNo != savedTextStyleNo)
            SetCurTextStyleNo(savedTextStyleNo);
        if (alive)
            DoAfterFormatAndCaretPositioning(true);
        if (alive)
            Change();
        if (alive)
            DoSelect();
    };
    BeginUndoSequence(qxutDelete, true);
    try {
        DeleteSelectionInStep(dropInfo);
    } catch (...) {
        finish();
        throw;
    }
    finish();
    return true;
}

void TQXEditQXData::DeleteSelectionInStep(TQXDragDropCaretInfo* dropInfo)
{
    int startDrawNo = -1;
    int endDrawNo = -1;
    int startDrawOffs = 0;
    int endDrawOffs = 0;
    GetSelBounds(startDrawNo, endDrawNo, startDrawOffs, endDrawOffs, true);
    int paraStartDrawNo = startDrawNo;
    int paraEndDrawNo = endDrawNo;
    GetParaBoundsEx(startDrawNo, endDrawNo, paraStartDrawNo, paraEndDrawNo, false);
    // A selection that reaches into a later paragraph joins the rest of that paragraph to the first, whose
    // indents its later lines then take: they are formatted again too.
    if (startDrawNo >= 0 && endDrawNo >= 0
        && GetFirstParaItem(DrawItems[endDrawNo]->ItemNo) > DrawItems[startDrawNo]->ItemNo)
        while (paraEndDrawNo + 1 < DrawItems.Count() && !IsParaStart(DrawItems[paraEndDrawNo + 1]->ItemNo))
            ++paraEndDrawNo;

    TDropFollower drop;
    TSelectionDeletion del(*this, drop);
    {
        int asMadeStartNo = -1;
        int asMadeStartOffs = 0;
        int asMadeEndNo = -1;
        int asMadeEndOffs = 0;
        GetSelectionBoundsEx(asMadeStartNo, asMadeStartOffs, asMadeEndNo, asMadeEndOffs, false);
        if (asMadeEndNo >= 0 && GetItem(asMadeEndNo)->StyleNo == FCurTextStyleNo)
            del.RememberedTag = QX_CopyTag(GetItem(asMadeEndNo)->Tag, GetOptions().Has(qxoTagsArePChars));
    }
    GetSelectionBoundsEx(del.StartNo, del.StartOffs, del.EndNo, del.EndOffs, true);
    AdjustSelectionBeforeDeletion(del.StartNo, del.EndNo, del.StartOffs, del.EndOffs);
    if (dropInfo
        && (dropInfo->ItemNo > del.EndNo || (dropInfo->ItemNo == del.EndNo && dropInfo->ItemOffs > del.EndOffs)))
        drop.Info = dropInfo;
    Deselect(nullptr, false);

    if (del.StartNo > 0 && !IsFromNewLine(del.StartNo) && del.StartOffs <= GetOffsBeforeItem(del.StartNo)) {
        --del.StartNo;
        del.StartOffs = GetOffsAfterItem(del.StartNo);
    }
    AdjustMarkerPos(del.StartNo, del.StartOffs, true);
    AdjustMarkerPos(del.EndNo, del.EndOffs, true);
    int firstItemNo = -1;
    int lastMarkerIndex = -1;
    int lastSeqIndex = -1;
    TQXIntegerList listNos;
    fw::TStringList seqNames;
    PrepareForUpdateRangeAfterMarkersOrSeq(
        del.StartNo, del.EndNo, true, firstItemNo, lastMarkerIndex, lastSeqIndex, listNos, seqNames);

    del.Run();
    if (del.Closed())
        return;
    // A paragraph joined from two keeps one style, the caret item's. It is given to the caret item's paragraph
    // rather than to where the caret shows: a hidden caret item shows it in the paragraph before.
    const bool caretItemStays = del.CaretItemNo >= 0 && del.CaretItemNo < GetItemCount();
    const int paraNo = caretItemStays ? GetItem(del.CaretItemNo)->ParaNo : -1;
    if (caretItemStays) {
        bool fr = false;
        Do_Para(GetFirstParaItem(del.CaretItemNo), GetLastParaItem(del.CaretItemNo), paraNo, fr);
        del.FullReformat = del.FullReformat || fr;
    }
    LaterSetBackLiveSpellingTo(del.CaretItemNo, 0, true);
    const bool fullReformat = del.FullReformat || QXLessOrEqualCoords(DocumentWidth, del.MinWidth);
    Reformat_(fullReformat, paraStartDrawNo, paraEndDrawNo, -del.ItemsDeleted, true);
    if (!fullReformat)
        UpdateAfterMarkersOrSeq(firstItemNo, lastMarkerIndex, lastSeqIndex, listNos, seqNames);

    int drawItemNo = -1;
    int drawItemOffs = 0;
    Item2DrawItem(del.CaretItemNo, del.CaretItemOffs, drawItemNo, drawItemOffs, qxdpBetterBelow);
    if (drawItemNo >= 0) {
        CaretDrawItemNo = drawItemNo;
        AdjustMarkerCaret(true, drawItemOffs);
        OnChangeCaretLine(drawItemOffs - 2);
        // The host hears of the caret, and may close the editor meanwhile.
        fw::Weak<TQXEditQXData> alive(this);
        ChangeCaret(false, true, true, false);
        if (!alive)
            return;
    }
    // The caret kept the text style of the deleted text but stands in this paragraph now: what is typed or
    // inserted next takes its style.
    if (caretItemStays && paraNo != FCurParaStyleNo)
        SetCurParaStyleNo(paraNo);
}

// ---- Formatting after a deletion or a break ----

void TQXEditQXData::Reformat_(
    bool fullFormat, int startDrawItem, int endDrawItem, int itemsAdded, bool thisLevelOnly, const TQXTextEdit* edit)
{
    if (fullFormat && !QXEqualCoords(DocumentWidth, CalculateMinDocWidthPlus(0, nullptr, nullptr))) {
        Format_(true, true, false, 0, GetFormatCanvas(), nullptr, false, false, false, false, false);
        Invalidate();
        return;
    }
    if (edit && itemsAdded == 0 && !thisLevelOnly)
        FormatParasAfterEdit(startDrawItem, endDrawItem, *edit);
    else
        FormatParas(startDrawItem, endDrawItem, itemsAdded, thisLevelOnly);
}

} // namespace folian
