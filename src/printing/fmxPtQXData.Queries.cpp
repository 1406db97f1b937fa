// Questions about the pages of a paginated document, and saving pages in the native format. Page numbers
// count from 1 within this document.
#include "printing/fmxPtQXData.h"

#include "formatting/fmxCQXFData.h"
#include "framework/core/fwScopeGuard.h"
#include "items/fmxQXItem.h"

#include <algorithm>

namespace folian {

// Gives the draw items on a page as an inclusive range. Part is the zero-based part of the first
// item that opens the page, or -1 when StartPart is 0. A page outside the document gives -1 for
// all three.
void TCustomMultiPagePtblQXData::GetDrawItemsRange(int pageNo, int& startNo, int& endNo, int& part)
{
    if (!Pages) {
        TCustomPrintableQXData::GetDrawItemsRange(pageNo, startNo, endNo, part);
        return;
    }
    if (pageNo < 1 || pageNo > Pages->Count()) {
        startNo = -1;
        endNo = -1;
        part = -1;
        return;
    }
    const TQXPageInfo& page = *Pages->Items(pageNo - 1);
    startNo = page.StartDrawItemNo;
    part = page.StartPart - 1;
    if (pageNo == Pages->Count()) {
        endNo = DrawItems.Count() - 1;
        return;
    }
    // Items counts from 0, so index pageNo is the following page. If that page opens with draw
    // item 7 in part 1, this one ends at 6; if it opens with part 3 of item 7, the item is shared
    // and this page ends at 7.
    const TQXPageInfo& next = *Pages->Items(pageNo);
    endNo = next.StartDrawItemNo - 1;
    // The item that opens the next page in a later part has its earlier parts on this page.
    if (next.StartPart > 1)
        ++endNo;
}

// StartY is the vertical position in the continuous layout where the page begins. Without pages,
// or for a page outside the document, it is 0.
float TCustomMultiPagePtblQXData::GetTopCoord(int pageNo, int /*globalPageNo*/)
{
    if (!Pages || pageNo < 1 || pageNo > Pages->Count())
        return 0;
    return Pages->Items(pageNo - 1)->StartY;
}

float TCustomMultiPagePtblQXData::GetTopCoord2(int pageNo, int /*globalPageNo*/)
{
    if (!Pages || pageNo < 1 || pageNo > Pages->Count())
        return 0;
    return Pages->Items(pageNo - 1)->StartY2;
}

// A document without a page list counts as a single page.
bool TCustomMultiPagePtblQXData::PageExists(int pageNo)
{
    if (!Pages)
        return pageNo <= 1;
    return pageNo <= Pages->Count();
}

void TCustomMultiPagePtblQXData::PostFormat(int globalPageNo)
{
    if (!Pages) {
        TCustomPrintableQXData::PostFormat(globalPageNo);
        return;
    }
    // The argument is the global number of this document's first page, and later pages count up
    // from it: with 5 passed in, local page 3 is handled as global page 7 before DisplayedPageNo
    // converts it.
    for (int k = 1; k <= Pages->Count(); ++k)
        PostFormatPage(k, DisplayedPageNo(globalPageNo + k - 1), DisplayedPageCount());
}

// Finds the page that shows a position in an item. Either qxData is the printed document itself,
// and the pages' starting positions are searched, or it is nested in a multi-part item, and that
// item's part decides. False means the position was found in neither way, and the outputs should
// then not be used.
bool TCustomMultiPagePtblQXData::GetPageNo(TCustomQXData* qxData, int itemNo, int offsetInItem,
    TCustomQXData* printSourceQXData, int& pageNo, int& localPageNo, int& localPageCount,
    TCustomPrintableQXData*& ptQXData)
{
    if (printSourceQXData
        && (printSourceQXData->GetQXData() == qxData || printSourceQXData->GetSourceQXData() == qxData)) {
        if (!Pages || Pages->Count() == 0) {
            pageNo = 1;
            localPageNo = 1;
        } else {
            // The pages begin at ascending positions: the last page that begins at or before the position.
            auto beginsAtOrBefore = [&](int index) {
                // For pages that begin at item 0, item 4 offset 10 and item 9, the position item 4
                // offset 12 passes the test for the first two, so the search ends with low at 2,
                // which is also the page number counted from 1.
                const TQXDrawLineInfo& d = *DrawItems[Pages->Items(index)->StartDrawItemNo];
                return d.ItemNo < itemNo || (d.ItemNo == itemNo && offsetInItem >= d.Offs);
            };
            int low = 0;
            int high = Pages->Count();
            while (low < high) {
                const int middle = low + (high - low) / 2;
                if (beginsAtOrBefore(middle))
                    low = middle + 1;
                else
                    high = middle;
            }
            // The position lies before the start of the first page.
            if (low == 0)
                return false;
            pageNo = low;
            localPageNo = low;
        }
        localPageCount = 1;
        ptQXData = this;
        return true;
    }
    for (int j : MultiPartDrawItems()) {
        auto* m = static_cast<TQXMultiDrawItemInfo*>(DrawItems[j]);
        int part = -1;
        if (!m->GetPartNo(qxData, itemNo, offsetInItem, part, localPageNo, localPageCount, ptQXData))
            continue;
        // A negative part number is treated as the first part, so the arithmetic below stays
        // within the item's pages.
        part = std::max(part, 0);
        if (!Pages || Pages->Count() == 0) {
            pageNo = 1;
            return true;
        }
        // The first page that begins at or after draw item j.
        int low = 0;
        int high = Pages->Count();
        while (low < high) {
            const int middle = low + (high - low) / 2;
            if (Pages->Items(middle)->StartDrawItemNo < j)
                low = middle + 1;
            else
                high = middle;
        }
        // No page begins at or after this item, so it lies on the last page.
        if (low == Pages->Count())
            pageNo = Pages->Count();
        else if (const TQXPageInfo& page = *Pages->Items(low); page.StartDrawItemNo == j)
            pageNo = m->PartCount() == 0 ? low + 1 : low + 1 + part + 1 - page.StartPart;
        else
            pageNo = low;
        return true;
    }
    return false;
}

// Lists the indexes of draw items that can be split into parts, such as those GetPageNo looks
// into. Callers cast these records statically, which holds only because each index passed the
// dynamic_cast here. The reference points to the cache, whose contents change on the first call
// after a new layout.
const std::vector<int>& TCustomMultiPagePtblQXData::MultiPartDrawItems()
{
    // Keyed by the records' generation, not their count: a new layout of as many records may put other
    // kinds of record at the listed places.
    if (FMultiPartGeneration != DrawItems.Generation()) {
        FMultiPartDrawItems.clear();
        for (int j = 0; j < DrawItems.Count(); ++j)
            if (dynamic_cast<TQXMultiDrawItemInfo*>(DrawItems[j]))
                FMultiPartDrawItems.push_back(j);
        FMultiPartGeneration = DrawItems.Generation();
    }
    return FMultiPartDrawItems;
}

// Tells whether the sources of all multi-part items are still as they were laid out, stopping at
// the first that is not. DrawHeaderFooter relies on it before painting a header or footer.
bool TCustomMultiPagePtblQXData::NestedSourcesIntact(bool checkItems)
{
    for (int j : MultiPartDrawItems())
        if (!static_cast<TQXMultiDrawItemInfo*>(DrawItems[j])->SourcesIntact(checkItems))
            return false;
    return true;
}

bool TCustomMultiPagePtblQXData::GetFirstItemOnPageEx(int pageNo, int& itemNo, int& offsetInItem, int& extraData)
{
    if (!Pages || pageNo < 1 || pageNo > Pages->Count())
        return false;
    const TQXPageInfo& page = *Pages->Items(pageNo - 1);
    const int s = page.StartDrawItemNo;
    if (s < 0 || s >= DrawItems.Count())
        return false;
    // Stays -1 unless the page opens in a part of a multi-part item; then it carries that part's
    // own page break information. StartPart counts from 1, Part from 0.
    extraData = -1;
    if (page.StartPart > 0)
        if (auto* m = dynamic_cast<TQXMultiDrawItemInfo*>(DrawItems[s]); m && page.StartPart <= m->PartCount())
            extraData = m->Part(page.StartPart - 1)->GetSoftPageBreakInfo();
    // DrawItem2Item needs an offset within the draw item: 1 for an item with a style number of 0
    // or more, 0 for the others.
    const int offs = GetItem(DrawItems[s]->ItemNo)->StyleNo >= 0 ? 1 : 0;
    DrawItem2Item(s, offs, itemNo, offsetInItem);
    return true;
}

namespace {

/// The part that opens page `page`, or null.
TQXMultiDrawItemPart* OpeningPart(TCustomMultiPagePtblQXData& doc, int pageNo, TQXDrawLineInfo*& dli)
{
    if (!doc.Pages || pageNo < 1 || pageNo > doc.Pages->Count())
        return nullptr;
    const TQXPageInfo& page = *doc.Pages->Items(pageNo - 1);
    if (page.StartPart <= 0 || page.StartDrawItemNo >= doc.DrawItems.Count())
        return nullptr;
    // Set before the last checks, so dli can be non-null although the result is null. Callers must
    // test the returned part, not dli.
    dli = doc.DrawItems[page.StartDrawItemNo];
    auto* m = dynamic_cast<TQXMultiDrawItemInfo*>(dli);
    if (!m || page.StartPart > m->PartCount())
        return nullptr;
    return m->Part(page.StartPart - 1);
}

} // namespace

bool TCustomMultiPagePtblQXData::IsComplexSoftPageBreak(int pageNo)
{
    TQXDrawLineInfo* dli = nullptr;
    TQXMultiDrawItemPart* part = OpeningPart(*this, pageNo, dli);
    return part && part->IsComplexSoftPageBreak(dli);
}

// Does nothing unless the page opens inside a multi-part item. The index comes from this
// document's layout but is applied to the items of qxData, so it is checked against that
// document's count first.
void TCustomMultiPagePtblQXData::AssignComplexSoftPageBreakToItem(int pageNo, TCustomQXFormattedData* qxData)
{
    TQXDrawLineInfo* dli = nullptr;
    TQXMultiDrawItemPart* part = OpeningPart(*this, pageNo, dli);
    if (!part || !qxData)
        return;
    TCustomQXData* items = qxData->GetQXData();
    if (dli->ItemNo < 0 || dli->ItemNo >= items->GetItemCount())
        return;
    part->AssignSoftPageBreaksToItem(dli, items->GetItem(dli->ItemNo));
}

bool TCustomMultiPagePtblQXData::SavePagesAsQXF(fw::TStream& stream, int pageNo, TQXFSaveScope scope,
    fw::TAlphaColor color, TQXBackgroundProperties* background, TQXLayoutInfo* layout)
{
    // A page outside the document (an endnote page too) has no draw items to save.
    if (!Pages || pageNo < 1 || pageNo > Pages->Count() || DrawItems.Count() == 0)
        return false;
    // QXFGetLimits reads this page number when the save below asks for its range, so it must be
    // set before SaveQXFToStreamEx. The guard clears the state on every way out, including an
    // exception.
    StreamSavePage = pageNo;
    State.Include(qxstSavingPage);
    fw::ScopeGuard clearState([this] { State.Exclude(qxstSavingPage); });
    TQXScreenAndDevice sad;
    GetSADForFormatting(sad);
    return SaveQXFToStreamEx(stream, scope, color, background, layout, true, &sad, 0, -1);
}

bool TCustomMultiPagePtblQXData::SavePageAsQXF(
    fw::TStream& stream, int pageNo, fw::TAlphaColor color, TQXBackgroundProperties* background, TQXLayoutInfo* layout)
{
    return SavePagesAsQXF(stream, pageNo, qxfss_Page, color, background, layout);
}

bool TCustomMultiPagePtblQXData::SaveFromPageAsQXF(fw::TStream& stream, int firstPageNo, fw::TAlphaColor color,
    TQXBackgroundProperties* background, TQXLayoutInfo* layout)
{
    return SavePagesAsQXF(stream, firstPageNo, qxfss_FromPage, color, background, layout);
}

// Translates the page in StreamSavePage into item and offset limits for saving; other scopes go to
// the inherited method. For qxfss_FromPage the range runs on to the last draw item of the
// document.
void TCustomMultiPagePtblQXData::QXFGetLimits(TQXFSaveScope scope, int& startItemNo, int& endItemNo, int& startOffs,
    int& endOffs, TQXPaintItemPart*& startPart, TQXPaintItemPart*& endPart, TCustomQXItemInfo*& selectedItem)
{
    if (scope != qxfss_Page && scope != qxfss_FromPage) {
        TCustomPrintableQXData::QXFGetLimits(
            scope, startItemNo, endItemNo, startOffs, endOffs, startPart, endPart, selectedItem);
        return;
    }
    selectedItem = nullptr;
    int first = -1;
    int last = -1;
    int part = -1;
    GetDrawItemsRange(StreamSavePage, first, last, part);
    // An end before the start marks the range as empty, and the offsets and parts are cleared with
    // it.
    if (first < 0 || last < first) {
        // Nothing of this page can be saved: an empty range.
        startItemNo = 0;
        endItemNo = -1;
        startOffs = 0;
        endOffs = 0;
        startPart = nullptr;
        endPart = nullptr;
        return;
    }
    int firstOffs = GetOffsBeforeDrawItem(first);
    auto* firstMulti = dynamic_cast<TQXMultiDrawItemInfo*>(DrawItems[first]);
    // Set when the page opens in a part of a multi-part item, so that saving begins at that part
    // and not at the top of the item.
    startPart = part >= 0 && firstMulti && part < firstMulti->PartCount() ? firstMulti->Part(part) : nullptr;
    int lastOffs = 0;
    endPart = nullptr;
    if (scope == qxfss_FromPage) {
        last = DrawItems.Count() - 1;
        lastOffs = GetOffsAfterDrawItem(last);
    } else {
        lastOffs = GetOffsAfterDrawItem(last);
        // Index StreamSavePage is the next page. If it opens with a later part of the last item,
        // that item began on this page and just its first part is here: for a range of 5 to 8 and
        // a next page that starts at item 8, part 2, endPart is part 0 of item 8. With a single
        // item in the range endPart stays null.
        if (last > first && StreamSavePage < Pages->Count() && Pages->Items(StreamSavePage)->StartPart > 1)
            if (auto* m = dynamic_cast<TQXMultiDrawItemInfo*>(DrawItems[last]); m && m->PartCount() > 0)
                endPart = m->Part(0);
    }
    DrawItem2Item(first, firstOffs, startItemNo, startOffs);
    DrawItem2Item(last, lastOffs, endItemNo, endOffs);
}

} // namespace folian
