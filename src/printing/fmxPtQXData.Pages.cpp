/*
 * Keeps the records that pagination leaves behind: where a page starts, how high its content is
 * and which footnotes it shows. `TQXPageCollection` creates `TQXPageInfo` entries, and a page with
 * footnotes carries its own `TQXFootnoteRefList`, whose indexed access raises `EListError` outside
 * the bounds. The `TQXMultiDrawItemInfo` methods are neutral defaults for items printed in parts:
 * apart from `ResetPages`, which forgets the parts, they leave footnotes and heights alone and
 * answer that nothing was found.
 */
#include "printing/fmxPtQXData.h"

#include "framework/core/fwException.h"

#include <algorithm>

namespace folian {

// ---- Footnotes of a page ----

TQXFootnotePtblQXData* TQXFootnoteRefList::Get(int index) const
{
    if (index < 0 || index >= Count())
        throw fw::EListError("List index out of bounds");
    return FItems[std::size_t(index)];
}

void TQXFootnoteRefList::Put(int index, TQXFootnotePtblQXData* value)
{
    if (index < 0 || index >= Count())
        throw fw::EListError("List index out of bounds");
    FItems[std::size_t(index)] = value;
}

void TQXFootnoteRefList::Delete(int index)
{
    if (index < 0 || index >= Count())
        throw fw::EListError("List index out of bounds");
    FItems.erase(FItems.begin() + index);
}

bool TQXFootnoteRefList::Contains(const TQXFootnotePtblQXData* value) const
{
    return std::ranges::find(FItems, value) != FItems.end();
}

void TQXFootnoteRefList::Remove(const TQXFootnotePtblQXData* value)
{
    // The search runs from the end, so of several equal entries the last one goes; an absent value
    // changes nothing. The base of a reverse iterator lies one element further on, hence the
    // `std::next` before it is handed to `erase`.
    auto it = std::ranges::find(FItems.rbegin(), FItems.rend(), value);
    if (it != FItems.rend())
        FItems.erase(std::next(it).base());
}

// ---- Pages ----

void TQXPageInfo::Assign(const fw::TPersistent* source)
{
    const auto* page = dynamic_cast<const TQXPageInfo*>(source);
    if (!page) {
        fw::TCollectionItem::Assign(source);
        return;
    }
    // Without this check a self-assignment would destroy the page's footnote list below before it
    // could be copied.
    if (page == this)
        return;
    StartY = page->StartY;
    StartDrawItemNo = page->StartDrawItemNo;
    StartPart = page->StartPart;
    StartY2 = page->StartY2;
    DocumentHeight = page->DocumentHeight;
    // The copy gets a list of its own, so removing a footnote from one page's list leaves the
    // other's intact; a source without a list leaves this page without one.
    FootnoteQXDataList.reset();
    if (page->FootnoteQXDataList)
        FootnoteQXDataList = std::make_unique<TQXFootnoteRefList>(*page->FootnoteQXDataList);
}

TQXPageCollection::TQXPageCollection() : fw::TCollection(fw::ClassOf<TQXPageInfo>()) { }

// ---- Items printed in parts ----

void TQXMultiDrawItemInfo::ResetPages(std::unique_ptr<TQXFootnoteRefList>& /*footnoteList*/,
    float& /*releasedHeightAfterFootnotes*/, bool /*footnotesChangeHeight*/)
{
    FPartsList.Clear();
}

void TQXMultiDrawItemInfo::UnformatLastPage(std::unique_ptr<TQXFootnoteRefList>& /*footnoteList*/,
    float& /*releasedHeightAfterFootnotes*/, bool /*footnotesChangeHeight*/)
{
}

void TQXMultiDrawItemInfo::AddAllFootnotes(
    std::unique_ptr<TQXFootnoteRefList>& /*footnoteList*/, float& /*height*/, bool /*footnotesChangeHeight*/)
{
}

void TQXMultiDrawItemInfo::DecHeightByFootnotes(float& /*height*/, bool& /*thisPageHasFootnotes*/) { }

void TQXMultiDrawItemInfo::RemoveAllFootnotes(
    std::unique_ptr<TQXFootnoteRefList>& /*footnoteList*/, float& /*height*/, bool /*footnotesChangeHeight*/)
{
}

bool TQXMultiDrawItemInfo::GetPartNo(TCustomQXData* /*qxData*/, int /*itemNo*/, int /*offsInItem*/, int& partNo,
    int& /*localPageNo*/, int& localPageCount, TCustomPrintableQXData*& ptQXData)
{
    // -1 marks "no part"; the local page number is left untouched, so callers must look at the
    // result first.
    partNo = -1;
    ptQXData = nullptr;
    localPageCount = 0;
    return false;
}

bool TQXMultiDrawItemInfo::GetSubDocCoords(TQXStoreSubQXData* /*location*/, int /*part*/, fw::TRectF& /*innerCoords*/,
    fw::TRectF& /*outerCoords*/, fw::TPointF& /*origin*/, float /*minLineWidth*/)
{
    return false;
}

int TQXMultiDrawItemInfo::GetLocalPageNoFor(TQXStoreSubQXData* /*location*/, int /*part*/)
{
    return 1;
}

TCustomPrintableQXData* TQXMultiDrawItemInfo::GetPrintableQXDataFor(TQXStoreSubQXData* /*location*/)
{
    return nullptr;
}

} // namespace folian
