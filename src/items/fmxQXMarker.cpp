// The list marker item: life, its level in the style sheet, capabilities, extra properties, copying and
// style bookkeeping.

#include "items/fmxQXMarker.h"

#include "document/fmxQXFSwitches.h"
#include "items/fmxQXItem.List.h"
#include "items/fmxQXUnusedStyles.h"
#include "style/fmxQXStyle.h"

#include <algorithm>

namespace folian {

// --- Life

TQXMarkerItemInfo::TQXMarkerItemInfo(TCustomQXData* qxData) : TQXSimpleRectItemInfo(qxData)
{
    StyleNo = qxikListMarker;
    // A marker stands at the start of its paragraph, so it must not be flagged as continuing the
    // previous item.
    ItemOptions.Exclude(qxioSameAsPrev);
}

TQXMarkerItemInfo::TQXMarkerItemInfo(TCustomQXData* qxData, int listNo, int level, int startFrom, bool reset)
    : TQXMarkerItemInfo(qxData)
{
    ListNo = listNo;
    Level = level;
    StartFrom = startFrom;
    Reset = reset;
}

// Builds the marker through the factory's class when one is registered and derives from
// TQXMarkerItemInfo, and as a plain marker otherwise. The inheritance test is what makes the
// static cast valid. The caller owns the result.
fw::Owned<TQXMarkerItemInfo> QXCreateMarkerItem(TCustomQXData* qxData, int listNo, int level, int startFrom, bool reset)
{
    fw::Owned<TQXMarkerItemInfo> marker;
    TCustomQXItemInfoClass markerClass = QXItemFactory().MarkerItemClass;
    if (markerClass && markerClass.InheritsFrom<TQXMarkerItemInfo>()) {
        fw::Owned<TCustomQXItemInfo> item = markerClass.Create(qxData);
        marker.reset(static_cast<TQXMarkerItemInfo*>(item.release()));
    } else
        marker = fw::Make<TQXMarkerItemInfo>(qxData);
    // A factory class receives only the data, so the marker's fields are set here for both ways of
    // creating it.
    marker->StyleNo = qxikListMarker;
    marker->ListNo = listNo;
    marker->Level = level;
    marker->StartFrom = startFrom;
    marker->Reset = reset;
    marker->ItemOptions.Exclude(qxioSameAsPrev);
    marker->Counter = 1;
    return marker;
}

// --- Levels

namespace {

/// Level `levelIndex` of list `listNo`, limited to the list's last level and to `QXMaxMarkerLevel`; null for a
/// list outside the sheet, one without levels, or a negative index.
TQXListLevel* ListLevel(const TQXStyle* style, int listNo, int levelIndex)
{
    if (!style || listNo < 0 || listNo >= style->ListStyles()->Count() || levelIndex < 0)
        return nullptr;
    TQXListLevelCollection* levels = style->ListStyles()->Items(listNo)->Levels();
    if (levels->Count() == 0)
        return nullptr;
    // A level that is too deep uses the last one available: level 5 in a list of 3 levels gives
    // index 2.
    return levels->Items(std::min({levelIndex, QXMaxMarkerLevel, levels->Count() - 1}));
}

} // namespace

TQXListLevel* TQXMarkerItemInfo::GetLevelInfo(const TQXStyle* style) const
{
    return QXGetLevelInfo(style, ListNo, Level);
}

// Unlike GetLevelInfo, this ignores FolianDoNotCheckQXFStyleRefs and takes the level index from
// the caller instead of the marker's own Level.
TQXListLevel* TQXMarkerItemInfo::GetLevelInfoEx(const TQXStyle* style, int levelIndex) const
{
    return ListLevel(style, ListNo, levelIndex);
}

TQXListLevel* QXGetLevelInfo(const TQXStyle* style, int listNo, int level)
{
    // While style references go unchecked, a list number may name anything: markers then have no level.
    if (listNo < 0 || level < 0 || FolianDoNotCheckQXFStyleRefs)
        return nullptr;
    return ListLevel(style, listNo, level);
}

int TQXMarkerItemInfo::GetIndexInList(const TQXMarkerList* list) const
{
    // The cached index is handed to the list together with the marker as a lookup aid. A null list
    // gives -1.
    return list ? list->CachedIndexOf(this, FCachedIndexInList) : -1;
}

// --- Capabilities and extra properties

bool TQXMarkerItemInfo::GetBoolValue(TQXItemBoolProperty prop) const
{
    switch (prop) {
    case qxbpDrawingChangesFont:
    case qxbpAlwaysInText:
    case qxbpDocXOnlyBeforeAfter:
        return true;
    default:
        return TQXSimpleRectItemInfo::GetBoolValue(prop);
    }
}

bool TQXMarkerItemInfo::GetBoolValueEx(TQXItemBoolPropertyEx prop, TQXStyle* style) const
{
    // A level that cannot be found counts as not being an image list. The marker then reports
    // actual print size and no document-resolution image size; the two answers are always
    // opposite.
    auto imageListLevel = [&] {
        const TQXListLevel* level = GetLevelInfo(style);
        return level && (level->ListType == qxlstImageList || level->ListType == qxlstImageListCounter);
    };
    switch (prop) {
    case qxbpPrintToBMP:
        return false;
    case qxbpActualPrintSize:
        return !imageListLevel();
    case qxbpImageSizeInDocDPI:
        return imageListLevel();
    default:
        return TQXSimpleRectItemInfo::GetBoolValueEx(prop, style);
    }
}

bool TQXMarkerItemInfo::SetExtraIntProperty(TQXExtraItemProperty prop, int value)
{
    if (prop == qxepNoHTMLImageSize) {
        NoHTMLImageSize = value != 0;
        return true;
    }
    return TQXSimpleRectItemInfo::SetExtraIntProperty(prop, value);
}

bool TQXMarkerItemInfo::GetExtraIntProperty(TQXExtraItemProperty prop, int& value) const
{
    if (prop == qxepNoHTMLImageSize) {
        value = NoHTMLImageSize ? 1 : 0;
        return true;
    }
    return TQXSimpleRectItemInfo::GetExtraIntProperty(prop, value);
}

// The marker's own fields are copied only from another marker, while the base class handles any
// source. Counter and DisplayString are not among the fields copied here, so a copy should be
// renumbered before its text is relied on.
void TQXMarkerItemInfo::Assign(const fw::TPersistent* source)
{
    if (const auto* marker = dynamic_cast<const TQXMarkerItemInfo*>(source)) {
        ListNo = marker->ListNo;
        Level = marker->Level;
        StartFrom = marker->StartFrom;
        Reset = marker->Reset;
        NoHTMLImageSize = marker->NoHTMLImageSize;
    }
    TQXSimpleRectItemInfo::Assign(source);
}

// --- Style bookkeeping

void TQXMarkerItemInfo::MarkStylesInUse(TQXDeleteUnusedStylesData& data)
{
    TQXSimpleRectItemInfo::MarkStylesInUse(data);
    // Marks the list style so that it survives the cleanup. This has to happen before UpdateStyles
    // renumbers the markers.
    TQXDeleteUnusedStylesData::MarkUsed(data.UsedListStyles(), ListNo);
}

void TQXMarkerItemInfo::UpdateStyles(TQXDeleteUnusedStylesData& data)
{
    TQXSimpleRectItemInfo::UpdateStyles(data);
    const TQXIntegerList& used = data.UsedListStyles();
    // An entry holds one more than the number of list styles removed before it. With ListNo 5 and
    // entry 3, two were removed and the new number is 5 - 3 + 1 = 3. An entry of 1 changes
    // nothing. Running this twice for one cleanup would shift the number again.
    if (ListNo >= 0 && ListNo < used.Count())
        ListNo = ListNo - used[ListNo] + 1;
}

} // namespace folian
