// Non-text and full-line items: sizes on the device, deletion protection and hiding, thumbnails, and the
// colour in which non-text items draw.

#include "items/fmxQXItem.Rect.h"

#include "document/fmxCQXData.h"
#include "document/fmxQXDataRootPropsEx.h"
#include "foundation/fmxQXColorFuncs.h"
#include "foundation/fmxQXFuncs.h"
#include "graphics/fmxQXThumbCache.h"

namespace folian {

// --- Drawing colour

fw::TAlphaColor QXGetItemDrawingColor(TCustomQXData* qxData, fw::TAlphaColor color, bool themeTextColor)
{
    if (!qxData)
        return color;
    TQXDataRootProperties* root = qxData->GetRootProperties();
    bool darkMode = root && root->DarkMode;
    if (IQXPaginexInterface* host = qxData->GetPaginexInterface())
        return QX_GetColor(host->GetControl(), color, host->GetColorMode(), darkMode);
    if (themeTextColor && root && root->UseThemes && color == 0xFF000000)
        color = root->TextColor;
    return darkMode ? QX_InvertLuminance(color) : color;
}

// --- Non-text items

float TQXNonTextItemInfo::GetHeightEx(
    TQXStyle* style, const TQXScreenAndDevice* sad, float pixelsPerInch, float minLineWidth)
{
    float height = GetHeight(style, pixelsPerInch, minLineWidth);
    return sad ? QX_YToDevice(height, *sad) : height;
}

float TQXNonTextItemInfo::GetWidthEx(
    TQXStyle* style, const TQXScreenAndDevice* sad, float pixelsPerInch, float minLineWidth)
{
    float width = GetWidth(style, pixelsPerInch, minLineWidth);
    return sad ? QX_XToDevice(width, *sad) : width;
}

float TQXNonTextItemInfo::GetDescendEx(
    TQXStyle* style, const TQXScreenAndDevice* sad, float pixelsPerInch, float minLineWidth)
{
    float descend = GetDescend(style, pixelsPerInch, minLineWidth);
    return sad ? QX_YToDevice(descend, *sad) : descend;
}

void TQXNonTextItemInfo::FreeThumbnail(TCustomQXData* qxData)
{
    if (!HasThumbnail())
        return;
    if (TQXDataRootProperties* root = qxData ? qxData->GetRootProperties() : nullptr)
        if (TQXThumbnailCache* cache = root->GetThumbnailCache())
            cache->RemoveThumbnail(this);
    DoFreeThumbnail();
}

void TQXNonTextItemInfo::Assign(const fw::TPersistent* source)
{
    if (auto* item = dynamic_cast<const TQXNonTextItemInfo*>(source)) {
        DeleteProtect = item->DeleteProtect;
        Hidden = item->Hidden;
    }
    TCustomQXItemInfo::Assign(source);
}

bool TQXNonTextItemInfo::SetExtraIntProperty(TQXExtraItemProperty prop, int value)
{
    switch (prop) {
    case qxepDeleteProtect:
        DeleteProtect = value != 0;
        return true;
    case qxepHidden:
        Hidden = value != 0;
        return true;
    default:
        return TCustomQXItemInfo::SetExtraIntProperty(prop, value);
    }
}

bool TQXNonTextItemInfo::GetExtraIntProperty(TQXExtraItemProperty prop, int& value) const
{
    switch (prop) {
    case qxepDeleteProtect:
        value = DeleteProtect ? 1 : 0;
        return true;
    case qxepHidden:
        value = Hidden ? 1 : 0;
        return true;
    default:
        return TCustomQXItemInfo::GetExtraIntProperty(prop, value);
    }
}

int TQXNonTextItemInfo::GetQXFExtraPropertyCount()
{
    return TCustomQXItemInfo::GetQXFExtraPropertyCount() + (DeleteProtect ? 1 : 0) + (Hidden ? 1 : 0);
}

void TQXNonTextItemInfo::SaveQXFExtraProperties(fw::TStream& stream)
{
    TCustomQXItemInfo::SaveQXFExtraProperties(stream);
    if (DeleteProtect)
        WriteQXFExtraIntPropertyStr(stream, qxepDeleteProtect, 1);
    if (Hidden)
        WriteQXFExtraIntPropertyStr(stream, qxepHidden, 1);
}

// --- Full-line items

bool TQXFullLineItemInfo::GetBoolValue(TQXItemBoolProperty prop) const
{
    return prop == qxbpFullWidth || TQXNonTextItemInfo::GetBoolValue(prop);
}

} // namespace folian
