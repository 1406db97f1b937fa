// The minimal width of one paragraph section, kept through an operation that changes many of its items.
//
// A wrapping section is as wide as the widest of its items, each counted with the section's indents (a
// marker counts with the indents alone). So an item that continues its line may leave or enter the section
// without changing that width when a neighbour that stays beside it is at least as wide; and an item whose
// own width stays the same changes nothing either. A section that does not wrap is as wide as all its items
// side by side, and text that may be hidden can move the bounds of a section: neither keeps its width.

#include "editor/fmxQXEditQXData.h"

#include "editor/fmxQXUndoInfos.h"
#include "items/fmxQXItem.h"
#include "style/fmxQXStyle.ParaStyles.h"
#include "style/fmxQXStyle.h"

namespace folian {

namespace {

bool Wraps(TQXEditQXData& data, int firstItemNo)
{
    return data.IsWordWrapAllowed()
        && !data.GetQXStyle()->ParaStyles()->Items(data.GetItemPara(firstItemNo))->Options.Has(qxpaoNoWrap);
}

/// An item that the kept width can follow: it continues its line, is shown and is not a marker.
bool IsPlainLineItem(TQXEditQXData& data, int itemNo)
{
    const TCustomQXItemInfo& item = *data.GetItem(itemNo);
    return item.GetSameAsPrev() && item.StyleNo != qxikListMarker && !data.IsHidden(itemNo);
}

/// The width of item `itemNo` as a wrapping section counts it, without the indents.
float OwnWidth(TQXEditQXData& data, int itemNo)
{
    auto canvas = data.InitCanvasForFormatting(data.GetFormatCanvas());
    const float width = data.CalculateMinItemWidthWrap(itemNo, nullptr, canvas.get(), false, true);
    if (canvas)
        data.DoneCanvasForFormatting(std::move(canvas));
    return width;
}

} // namespace

void TQXEditQXData::BeginKeepingSectionWidth()
{
    if (FKeptSection.Depth++ == 0)
        FKeptSection.Valid = false;
}

void TQXEditQXData::EndKeepingSectionWidth()
{
    if (--FKeptSection.Depth == 0)
        FKeptSection.Valid = false;
}

bool TQXEditQXData::KeptSectionHolds(int itemNo) const
{
    const TKeptSectionWidth& k = FKeptSection;
    return k.Depth > 0 && k.Valid && k.ItemCount == GetItemCount() && itemNo >= k.First && itemNo <= k.Last
        && GetItem(k.First) == k.FirstItem && GetItem(k.Last) == k.LastItem;
}

float TQXEditQXData::SectionMinWidth(int itemNo)
{
    if (KeptSectionHolds(itemNo))
        return FKeptSection.Width;
    const float width = CalculateMinItemWidthPlusEx(itemNo);
    TKeptSectionWidth& k = FKeptSection;
    k.Valid = false;
    if (k.Depth > 0 && GetQXStyle() && !QXMayHideText(*this)) {
        ExpandToParaSectionEx(itemNo, itemNo, k.First, k.Last);
        if (Wraps(*this, k.First)) {
            k.ItemCount = GetItemCount();
            k.FirstItem = GetItem(k.First);
            k.LastItem = GetItem(k.Last);
            k.Width = width;
            k.Valid = true;
        }
    }
    return width;
}

bool TQXEditQXData::HasWiderNeighbourInSection(int itemNo)
{
    const float own = OwnWidth(*this, itemNo);
    for (const int neighbour : {itemNo - 1, itemNo + 1})
        if (neighbour >= FKeptSection.First && neighbour <= FKeptSection.Last && neighbour < GetItemCount()
            && GetItem(neighbour)->StyleNo != qxikListMarker && !IsHidden(neighbour)
            && OwnWidth(*this, neighbour) >= own)
            return true;
    return false;
}

void TQXEditQXData::SectionItemLeaving(int itemNo)
{
    TKeptSectionWidth& k = FKeptSection;
    if (!KeptSectionHolds(itemNo))
        return;
    if (itemNo == k.First || !IsPlainLineItem(*this, itemNo) || !HasWiderNeighbourInSection(itemNo)) {
        k.Valid = false;
        return;
    }
    --k.Last;
    --k.ItemCount;
    if (itemNo > k.Last)
        k.LastItem = GetItem(itemNo - 1);
}

void TQXEditQXData::SectionItemEntered(int itemNo)
{
    TKeptSectionWidth& k = FKeptSection;
    if (k.Depth == 0 || !k.Valid)
        return;
    // The section as it stood before the item came.
    const bool appended = itemNo == k.Last + 1;
    const bool holds = k.ItemCount + 1 == GetItemCount() && itemNo > k.First && itemNo <= k.Last + 1
        && GetItem(k.First) == k.FirstItem && GetItem(appended ? k.Last : k.Last + 1) == k.LastItem;
    if (!holds) {
        k.Valid = false;
        return;
    }
    ++k.Last;
    ++k.ItemCount;
    if (appended)
        k.LastItem = GetItem(itemNo);
    if (!IsPlainLineItem(*this, itemNo) || !HasWiderNeighbourInSection(itemNo))
        k.Valid = false;
}

bool TQXEditQXData::KeptSectionBounds(int itemNo, int& first, int& last) const
{
    if (!KeptSectionHolds(itemNo))
        return false;
    first = FKeptSection.First;
    last = FKeptSection.Last;
    return true;
}

float TQXEditQXData::KeptSectionItemWidth(int itemNo)
{
    if (!KeptSectionHolds(itemNo))
        return -1;
    return OwnWidth(*this, itemNo);
}

void TQXEditQXData::SectionItemChanged(int itemNo, float widthBefore)
{
    if (widthBefore < 0 || !KeptSectionHolds(itemNo))
        return;
    // Text and style records leave the item's line start and paragraph as they were, and with them the indents
    // of the section; only its own width is asked.
    const bool inPlace = itemNo == FKeptSection.First ? !IsHidden(itemNo) : IsPlainLineItem(*this, itemNo);
    if (!inPlace || OwnWidth(*this, itemNo) != widthBefore)
        FKeptSection.Valid = false;
}

} // namespace folian
