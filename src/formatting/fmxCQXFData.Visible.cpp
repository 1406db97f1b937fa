// What part of the document is visible, and the thumbnail of its background.

#include "formatting/fmxCQXFData.h"

#include "graphics/fmxQXBack.h"

#include <algorithm>

namespace folian {

int TCustomQXFormattedData::GetDrawItemNo(float boundLine, int option)
{
    return QXGetDrawItemNo(DrawItems, boundLine, option);
}

namespace {

int ItemOfRecord(const TCustomQXFormattedData& data, int drawItemNo)
{
    drawItemNo = std::min(drawItemNo, data.DrawItems.Count() - 1);
    return drawItemNo < 0 ? -1 : data.DrawItems[drawItemNo]->ItemNo;
}

} // namespace

int TCustomQXFormattedData::GetFirstItemVisible()
{
    return ItemOfRecord(*this, GetDrawItemNo(GetVOffs(), 1));
}

int TCustomQXFormattedData::GetLastItemVisible()
{
    return ItemOfRecord(*this, GetDrawItemNo(GetVOffs() + GetHeight(), 3));
}

void TCustomQXFormattedData::FreeBackgroundThumbnail()
{
    if (auto* background = GetBackground())
        background->FreeThumbnail();
}

} // namespace folian
