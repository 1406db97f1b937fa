// The selection of a formatted document as its mouse, search and deletion code sets and asks it.

#include "formatting/fmxCQXFData.h"
#include "items/fmxQXItem.h"
#include "style/fmxQXStyle.h"

#include <algorithm>

#include <tuple>

namespace folian {

void TCustomQXFormattedData::SetSelectionBounds(int startItemNo, int startItemOffs, int endItemNo, int endItemOffs)
{
    LiveSpellingCheckCurrentItem();
    LockSelectionEvents();
    try {
        DeselectPartiallySelectedItem(nullptr);
        DestroyInplaceEditor();
    } catch (...) {
        UnlockSelectionEvents();
        throw;
    }
    UnlockSelectionEvents();
    const int count = GetItemCount();
    if (startItemNo >= 0 && startItemNo < count && endItemNo >= 0 && endItemNo + 1 < count
        && GetItem(endItemNo)->StyleNo == qxikListMarker) {
        ++endItemNo;
        endItemOffs = GetOffsBeforeItem(endItemNo);
    }
    RestoreSelBounds(startItemNo, endItemNo, startItemOffs, endItemOffs, false);
    AdjustSelection();
    DoOnSelection(true);
    DoSelect();
}

void TCustomQXFormattedData::SelectAll()
{
    if (GetItemCount() == 0 || DrawItems.Count() == 0)
        return;
    LiveSpellingCheckCurrentItem();
    DestroyInplaceEditor();
    DeselectPartiallySelectedItem(nullptr);
    FSelStartNo = 0;
    FSelStartOffs = GetOffsBeforeDrawItem(0);
    FSelEndNo = DrawItems.Count() - 1;
    FSelEndOffs = GetOffsAfterDrawItem(FSelEndNo);
    DoOnSelection(false);
    DoSelect();
}

void TCustomQXFormattedData::AdjustSelection()
{
    const int count = DrawItems.Count();
    if (FSelStartNo < 0 || FSelEndNo < 0 || FSelStartNo >= count || FSelEndNo >= count)
        return;
    FSelStartOffs = std::clamp(FSelStartOffs, GetOffsBeforeDrawItem(FSelStartNo), GetOffsAfterDrawItem(FSelStartNo));
    FSelEndOffs = std::clamp(FSelEndOffs, GetOffsBeforeDrawItem(FSelEndNo), GetOffsAfterDrawItem(FSelEndNo));
}

bool TCustomQXFormattedData::SelectionExists(bool allowReset, bool usePartialSelected)
{
    if (auto* chosen = dynamic_cast<TCustomQXFormattedData*>(GetChosenQXData()); chosen && chosen != this)
        return chosen->SelectionExists(allowReset, usePartialSelected);
    if (usePartialSelected)
        if (TCustomQXItemInfo* partial = PartialSelectedItem(); partial && partial->PartiallySelected())
            return true;
    int startNo = -1, endNo = -1, startOffs = 0, endOffs = 0;
    GetSelBounds(startNo, endNo, startOffs, endOffs, true);
    if (startNo >= 0 && startNo == endNo && startOffs == endOffs) {
        if (allowReset && !State.Has(qxstMakingSelection))
            Deselect(PartialSelectedItem(), false);
        return false;
    }
    return startNo != -1 && endNo != -1;
}

bool TCustomQXFormattedData::DItem_InsideSelection(int drawItemNo, int offs, bool includeBorders)
{
    if (!SelectionExists(false, false))
        return false;
    int startNo = -1, endNo = -1, startOffs = 0, endOffs = 0;
    GetSelBounds(startNo, endNo, startOffs, endOffs, true);
    const auto pos = std::tie(drawItemNo, offs);
    const auto start = std::tie(startNo, startOffs);
    const auto end = std::tie(endNo, endOffs);
    if (includeBorders)
        return start <= pos && pos <= end;
    return start < pos && pos < end;
}

void TCustomQXFormattedData::DeleteParas(int firstItemNo, int lastItemNo)
{
    const int count = GetItemCount();
    if (count == 0 || firstItemNo < 0 || lastItemNo >= count || firstItemNo > lastItemNo)
        return;
    ExpandToPara(firstItemNo, lastItemNo, firstItemNo, lastItemNo);
    int fmtFirst = std::max(0, firstItemNo - 1);
    int fmtLast = std::min(count - 1, lastItemNo + 1);
    ExpandToParaEx(fmtFirst, fmtLast, fmtFirst, fmtLast);

    // The records of the deleted items and of the paragraphs around them, before the deletion.
    int delFirstD = -1, delLastD = -1, fmtFirstD = -1, fmtLastD = -1;
    for (int i = firstItemNo; i <= lastItemNo && delFirstD < 0; ++i)
        Item2FirstDrawItem(i, delFirstD);
    for (int i = lastItemNo; i >= firstItemNo && delLastD < 0; --i)
        Item2LastDrawItem(i, delLastD);
    for (int i = fmtFirst; i <= fmtLast && fmtFirstD < 0; ++i)
        Item2FirstDrawItem(i, fmtFirstD);
    for (int i = fmtLast; i >= fmtFirst && fmtLastD < 0; --i)
        Item2LastDrawItem(i, fmtLastD);

    const int itemsDeleted = lastItemNo - firstItemNo + 1;
    DeleteItems(firstItemNo, itemsDeleted);

    const auto shift = [](int& no, int first, int last) {
        if (no < first || first < 0)
            return;
        no = no <= last ? -1 : no - (last - first + 1);
    };
    shift(FocusedItemNo, firstItemNo, lastItemNo);
    shift(LastDIMovedAbove, delFirstD, delLastD);
    shift(FClickedDrawItemNo, delFirstD, delLastD);

    if (fmtFirstD >= 0 && fmtLastD >= 0 && DrawItems.Count() > 0)
        FormatParasExact(fmtFirstD, fmtLastD, -itemsDeleted, false, false);
    ClearLastJump(true);
    int jumpNo = 0;
    BuildJumps(jumpNo);
}

void TCustomQXFormattedData::BuildJumps(int& startJumpNo)
{
    TQXStyle* style = GetQXStyle();
    if (!style)
        return;
    // Numbered as the formatting pass numbers them: text by its style, other items by their own answer,
    // and what an item holds after it.
    FFirstJumpNo = startJumpNo;
    nJmps = 0;
    for (int i = 0; i < GetItemCount(); ++i) {
        TCustomQXItemInfo& item = *GetItem(i);
        if (item.DrawItemNo < 0)
            continue;
        const bool jump = item.StyleNo >= 0 ? style->TextStyles()->Items(GetActualStyle(&item))->Jump
                                            : item.GetBoolValueEx(qxbpJump, style);
        if (jump)
            item.JumpID = nJmps++;
        if (item.StyleNo < 0)
            item.BuildJumps(nJmps);
    }
    startJumpNo += nJmps;
    GetAbsoluteRootData()->State.Include(qxstJumpsJustBuilt);
}

} // namespace folian
