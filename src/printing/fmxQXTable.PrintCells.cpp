// The printable cell document paginated on its own, for a table row that page ends cut: one page at a
// time, each in the room the table leaves it, with one page that can be taken back; and the cell's
// footnotes, which join the footnote list of the page that shows their references.

#include "printing/fmxQXTablePrint.h"

#include "framework/core/fwScopeGuard.h"
#include "tables/fmxQXTable.Cell.h"

#include <algorithm>

namespace folian {

TQXStyle* TCellPtblQXData::GetQXStyle()
{
    return TRectPtblQXData::GetQXStyle();
}

// The order is read from the source document; a source that is not a `TCustomQXFormattedData`
// counts as not reversed.
bool TCellPtblQXData::IsLineOrderReversed()
{
    auto* cell = dynamic_cast<TCustomQXFormattedData*>(GetSourceQXDataForPrinting());
    return cell && cell->IsLineOrderReversed();
}

float TCellPtblQXData::GetTransformedY(float y, float lineTopY, float lineBottomY)
{
    // A reversed document mirrors whole lines and keeps the offset inside each: with
    // `DocumentHeight` 100 and a line from 0 to 20, y = 5 becomes 100 - 20 + 5 = 85.
    if (!IsLineOrderReversed())
        return y;
    // A cell's printable document has no margins of its own.
    return DocumentHeight - lineBottomY + (y - lineTopY);
}

bool TCellPtblQXData::Finished() const
{
    // An empty document is finished from the start, so `FormatNextPage` places no page for it and
    // `CurPageNo` stays 0.
    return DrawItems.Count() == 0 || FPaging.i >= DrawItems.Count();
}

bool TCellPtblQXData::FormatNextPage(
    float& maxHeight, std::unique_ptr<TQXFootnoteRefList>& footnoteList, bool footnotesChangeHeight, float minLineWidth)
{
    // Leaves before the list is moved, so `footnoteList` and `maxHeight` reach the caller
    // unchanged.
    if (Finished())
        return false;
    if (CurPageNo == 0) {
        Pages.reset();
        FPaging = TQXPaginationState{};
        EndAt = 0;
    }
    // The state before this page, taken before pagination changes it. Each call overwrites it, so
    // only the newest page can be taken back.
    FPrevPage = TSavedPage{.DrawItemNo = FPaging.i,
        .StartAt = FPaging.StartAt,
        .StartY = FPaging.StartY,
        .Y = FPaging.Y,
        .Splitting = FPaging.Splitting,
        .EndAt = EndAt,
        .PageCount = PageCount()};
    FPaging.MaxHeight = maxHeight;
    // The page's footnote list is the table's page's: the cell's pagination adds to it and hands it back.
    FPaging.FootnoteQXDataList = std::move(footnoteList);
    // Hands the list back even if pagination throws; otherwise the table's page would lose the
    // footnotes gathered so far.
    fw::ScopeGuard giveBack([&] { footnoteList = std::move(FPaging.FootnoteQXDataList); });
    TCustomMultiPagePtblQXData::FormatNextPage(FPaging, footnotesChangeHeight, minLineWidth);
    // The caller gets back the room left above the footnotes that this page placed, and offers it
    // to the next cell.
    maxHeight = FPaging.MaxHeight;
    ++CurPageNo;
    return true;
}

void TCellPtblQXData::ResetDrawItems(
    int from, int to, std::unique_ptr<TQXFootnoteRefList>& footnoteList, float& released, bool footnotesChangeHeight)
{
    // In an empty document `to` becomes -1 and the loop does not run.
    from = std::max(from, 0);
    to = std::min(to, DrawItems.Count() - 1);
    const bool lastPageOnly = FPrevPage.has_value();
    for (int k = from; k <= to; ++k) {
        if (auto* m = dynamic_cast<TQXMultiDrawItemInfo*>(DrawItems[k])) {
            // An item that was already being split when the page began gives back only that page.
            if (lastPageOnly && k == from && FPrevPage->Splitting && FPrevPage->DrawItemNo == k)
                m->UnformatLastPage(footnoteList, released, footnotesChangeHeight);
            else
                m->ResetPages(footnoteList, released, footnotesChangeHeight);
        }
        // The list is tested on every round because it may be dropped when its last footnote goes,
        // here or inside a nested item.
        TQXFootnotePtblQXData* f = footnoteList ? PrintableFootnoteOf(k) : nullptr;
        if (!f || !footnoteList->Contains(f))
            continue;
        footnoteList->Remove(f);
        if (footnotesChangeHeight)
            released += FootnoteHeight(f);
        // The separator's height comes back only with the last footnote: notes of 10 and 12 with a
        // separator of 5 release 27 in all.
        if (footnoteList->Count() == 0) {
            footnoteList.reset();
            if (footnotesChangeHeight)
                released += GetNoteSeparatorHeight();
        }
    }
}

void TCellPtblQXData::UnformatLastPage(
    std::unique_ptr<TQXFootnoteRefList>& footnoteList, float& released, bool footnotesChangeHeight)
{
    if (CurPageNo == 0)
        return;
    // With one page placed, or with the snapshot already used by an earlier call, everything is
    // reset.
    if (CurPageNo == 1 || !FPrevPage) {
        ResetPages(footnoteList, released, footnotesChangeHeight);
        return;
    }
    // While an item is being split, `i` is that item and part of it is on this page; otherwise `i`
    // is the next item to place, so the page ended with `i - 1`.
    const int last = FPaging.Splitting ? FPaging.i : FPaging.i - 1;
    // Must come before the state is restored: it reads `FPrevPage` to spare the earlier pages of
    // an item that was already being split.
    ResetDrawItems(FPrevPage->DrawItemNo, last, footnoteList, released, footnotesChangeHeight);
    FPaging.i = FPrevPage->DrawItemNo;
    FPaging.StartAt = FPrevPage->StartAt;
    FPaging.StartY = FPrevPage->StartY;
    FPaging.Y = FPrevPage->Y;
    FPaging.Splitting = FPrevPage->Splitting;
    EndAt = FPrevPage->EndAt;
    while (Pages && Pages->Count() > FPrevPage->PageCount)
        Pages->Delete(Pages->Count() - 1);
    FPrevPage.reset();
    --CurPageNo;
}

void TCellPtblQXData::ResetPages(
    std::unique_ptr<TQXFootnoteRefList>& footnoteList, float& released, bool footnotesChangeHeight)
{
    // Cleared first, so that `ResetDrawItems` resets split items completely instead of taking back
    // one page.
    FPrevPage.reset();
    ResetDrawItems(0, DrawItems.Count() - 1, footnoteList, released, footnotesChangeHeight);
    Pages.reset();
    FPaging = TQXPaginationState{};
    CurPageNo = 0;
    EndAt = 0;
}

void TCellPtblQXData::AddFootnotes(
    std::unique_ptr<TQXFootnoteRefList>& footnoteList, float& height, bool footnotesChangeHeight)
{
    if (IgnoreFootnotes())
        return;
    for (int k = 0; k < DrawItems.Count(); ++k) {
        if (auto* m = dynamic_cast<TQXMultiDrawItemInfo*>(DrawItems[k]))
            m->AddAllFootnotes(footnoteList, height, footnotesChangeHeight);
        TQXFootnotePtblQXData* f = PrintableFootnoteOf(k);
        // A footnote already in the list has taken its room, so it is not charged again.
        if (!f || (footnoteList && footnoteList->Contains(f)))
            continue;
        AttachFootnote(f, k);
        if (footnotesChangeHeight)
            height -= FootnoteHeight(f);
        // The first footnote of the page creates the list and pays for the separator as well.
        if (!footnoteList) {
            footnoteList = std::make_unique<TQXFootnoteRefList>();
            if (footnotesChangeHeight)
                height -= GetNoteSeparatorHeight();
        }
        footnoteList->Add(f);
    }
}

// Only measures: the list is not touched. `pageHasFootnotes` carries over from cell to cell, so
// the separator is charged once; a height of 50 with notes of 10 and 12 and a separator of 5
// becomes 23.
bool TCellPtblQXData::DecHeightByFootnotes(float& height, bool& pageHasFootnotes)
{
    if (IgnoreFootnotes())
        return true;
    for (int k = 0; k < DrawItems.Count(); ++k) {
        if (auto* m = dynamic_cast<TQXMultiDrawItemInfo*>(DrawItems[k]))
            m->DecHeightByFootnotes(height, pageHasFootnotes);
        if (TQXFootnotePtblQXData* f = PrintableFootnoteOf(k)) {
            height -= FootnoteHeight(f);
            if (!pageHasFootnotes) {
                height -= GetNoteSeparatorHeight();
                pageHasFootnotes = true;
            }
        }
        if (height < 0)
            return false;
    }
    return true;
}

float TCellPtblQXData::PageContentHeight(int pageNo) const
{
    // Page numbers start at 1; without pages, or for a number out of range, the height of the
    // whole document is used.
    if (!Pages || pageNo < 1 || pageNo > Pages->Count())
        return DocumentHeight;
    return Pages->Items(pageNo - 1)->DocumentHeight;
}

} // namespace folian
