// Style bookkeeping of items: marking and renumbering the styles an item uses, remapping them, converting
// the associated text style, and the text style an item really uses.

#include "items/fmxQXItem.h"
#include "items/fmxQXUnusedStyles.h"

#include "document/fmxCQXData.h"
#include "formatting/fmxCQXFData.h"
#include "foundation/fmxQXClasses.h"
#include "style/fmxQXStyle.h"

namespace folian {

namespace {

/// The text style number an item refers to: `StyleNo` of text, the associated style of other items.
int ReferencedTextStyle(const TCustomQXItemInfo& item)
{
    return item.StyleNo >= 0 ? item.StyleNo : item.GetAssociatedTextStyleNo();
}

/// The new number of an item's reference to a style of `list`; unchanged unless it is a valid index.
int RenumberedItemReference(const TQXIntegerList& list, int reference)
{
    if (reference < 0 || reference >= list.Count())
        return reference;
    return reference - list[reference] + 1;
}

/// One step of a style remapping: the new number, recording the old one. `index` advances either way.
int RemappedStyle(
    int old, const TQXIntegerList* mapList, const TQXIntegerList* newIndices, TQXIntegerList* oldIndices, int& index)
{
    if (oldIndices)
        oldIndices->Add(old);
    int result = old;
    if (mapList)
        result = mapList->Get(old);
    else if (newIndices)
        result = newIndices->Get(index);
    ++index;
    return result;
}

} // namespace

void TCustomQXItemInfo::MarkStylesInUse(TQXDeleteUnusedStylesData& data)
{
    TQXDeleteUnusedStylesData::MarkUsed(data.UsedParaStyles(), ParaNo);
    TQXDeleteUnusedStylesData::MarkUsed(data.UsedTextStyles(), GetAssociatedTextStyleNo());
}

void TCustomQXItemInfo::UpdateStyles(TQXDeleteUnusedStylesData& data)
{
    ParaNo = RenumberedItemReference(data.UsedParaStyles(), ParaNo);
    int associated = GetAssociatedTextStyleNo();
    int renumbered = RenumberedItemReference(data.UsedTextStyles(), associated);
    if (renumbered != associated)
        SetAssociatedTextStyleNo(renumbered);
}

void TCustomQXItemInfo::ChangeParagraphStyles(
    const TQXIntegerList* paraMapList, const TQXIntegerList* newIndices, TQXIntegerList* oldIndices, int& index)
{
    if (ParaNo < 0)
        return;
    ParaNo = RemappedStyle(ParaNo, paraMapList, newIndices, oldIndices, index);
}

void TCustomQXItemInfo::ChangeTextStyles(
    const TQXIntegerList* textMapList, const TQXIntegerList* newIndices, TQXIntegerList* oldIndices, int& index)
{
    int old = ReferencedTextStyle(*this);
    if (old < 0 || old == QXDefaultTextStyleNo)
        return;
    int result = RemappedStyle(old, textMapList, newIndices, oldIndices, index);
    if (StyleNo >= 0)
        StyleNo = result;
    else
        SetAssociatedTextStyleNo(result);
}

int TCustomQXItemInfo::GetActualTextStyleNo(const TQXStyle& style) const
{
    int styleNo = ReferencedTextStyle(*this);
    if (styleNo == QXDefaultTextStyleNo)
        styleNo = std::max(style.ParaStyles()->Items(ParaNo)->DefStyleNo, 0);
    return styleNo;
}

int TCustomQXItemInfo::GetActualTextStyleNo(TCustomQXData& qxData) const
{
    int styleNo = ReferencedTextStyle(*this);
    TQXStyle* style = qxData.GetQXStyle();
    if (!style)
        return styleNo;
    styleNo = GetActualTextStyleNo(*style);
    if (styleNo >= 0)
        styleNo = qxData.GetStyleFromStyleTemplate(styleNo, ParaNo);
    return styleNo;
}

bool TCustomQXItemInfo::ApplyStyleConversion(
    TCustomQXData* qxData, int itemNo, int userData, TQXEStyleConversionType convType, bool recursive)
{
    bool changed = false;
    int associated = GetAssociatedTextStyleNo();
    if (associated >= 0 && qxData) {
        int styleNo = GetActualTextStyleNo(*qxData);
        // Only a formatted document converts styles; the class check needs no run-time type information.
        if (qxData->InheritsFrom(TCustomQXFormattedData::StaticClass()))
            static_cast<TCustomQXFormattedData*>(qxData)->DoCurrentTextStyleConversion(
                styleNo, ParaNo, itemNo, userData, false);
        SetAssociatedTextStyleNo(styleNo);
        changed = styleNo != associated;
    }
    if (recursive && ApplyStyleConversionToSubQXDatas(userData, false, convType))
        changed = true;
    return changed;
}

} // namespace folian
