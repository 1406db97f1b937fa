// Questions about records: where items, paragraphs and wrapped lines begin and end.

#include "formatting/fmxCQXFData.h"

#include "items/fmxQXItem.h"
#include "items/fmxQXItemTypes.h"

namespace folian {

bool TCustomQXFormattedData::IsDrawItemItemStart(int drawItemNo)
{
    return drawItemNo == 0 || DrawItems[drawItemNo]->ItemNo != DrawItems[drawItemNo - 1]->ItemNo;
}

bool TCustomQXFormattedData::IsDrawItemParaStart(int drawItemNo)
{
    return drawItemNo == 0 || (IsDrawItemItemStart(drawItemNo) && IsParaStartEx(DrawItems[drawItemNo]->ItemNo));
}

bool TCustomQXFormattedData::IsDrawItemParaSectionStart(int drawItemNo)
{
    return drawItemNo == 0 || (IsDrawItemItemStart(drawItemNo) && IsFromNewLineEx(DrawItems[drawItemNo]->ItemNo));
}

bool TCustomQXFormattedData::IsDrawItemParaEnd(int drawItemNo)
{
    return drawItemNo == DrawItems.Count() - 1 || IsDrawItemParaStart(drawItemNo + 1);
}

bool TCustomQXFormattedData::IsDrawItemParaSectionEnd(int drawItemNo)
{
    return drawItemNo == DrawItems.Count() - 1 || IsDrawItemParaSectionStart(drawItemNo + 1);
}

bool TCustomQXFormattedData::IsDrawItemFromNewLine(int drawItemNo)
{
    if (DrawItems[drawItemNo]->FromNewLine)
        return true;
    // The first record after a list marker counts as a line start.
    return drawItemNo > 0 && IsDrawItemItemStart(drawItemNo)
        && GetItem(DrawItems[drawItemNo - 1]->ItemNo)->StyleNo == qxikListMarker;
}

bool TCustomQXFormattedData::IsDrawItemLastOnWrappedLine(int drawItemNo)
{
    return drawItemNo < DrawItems.Count() - 1 && DrawItems[drawItemNo + 1]->FromNewLine
        && !IsDrawItemParaSectionStart(drawItemNo + 1);
}

bool TCustomQXFormattedData::IsDrawItemStartsTheSecondParaLine(int drawItemNo)
{
    if (drawItemNo <= 0 || !DrawItems[drawItemNo]->FromNewLine || IsDrawItemParaStart(drawItemNo))
        return false;
    for (int i = drawItemNo - 1; i >= 0; --i)
        if (DrawItems[i]->FromNewLine)
            return IsDrawItemParaStart(i);
    return true;
}

bool TCustomQXFormattedData::IsDrawItemStartsTheLastParaLine(int drawItemNo)
{
    if (!DrawItems[drawItemNo]->FromNewLine || IsDrawItemParaStart(drawItemNo))
        return false;
    for (int i = drawItemNo + 1; i < DrawItems.Count(); ++i)
        if (DrawItems[i]->FromNewLine)
            return IsDrawItemParaStart(i);
    return true;
}

int TCustomQXFormattedData::GetDrawItemStyle(int drawItemNo)
{
    return GetItem(DrawItems[drawItemNo]->ItemNo)->StyleNo;
}

bool TCustomQXFormattedData::IsSpaceBetweenDrawItems(int drawItemNo)
{
    const auto* dli = DrawItems[drawItemNo];
    if (dli->Offs + dli->TextLength - 1 >= GetItemTextLength(dli->ItemNo))
        return false;
    if (drawItemNo == DrawItems.Count() - 1)
        return true;
    const auto* next = DrawItems[drawItemNo + 1];
    return !(next->ItemNo == dli->ItemNo && dli->Offs + dli->TextLength == next->Offs);
}

} // namespace folian
