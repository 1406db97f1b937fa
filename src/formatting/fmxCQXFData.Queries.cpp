// Questions about records: where items, paragraphs and wrapped lines begin and end.

#include "formatting/fmxCQXFData.h"

namespace folian {

bool TCustomQXFormattedData::IsDrawItemParaSectionStart(int drawItemNo)
{
    if (drawItemNo == 0)
        return true;
    int itemNo = DrawItems[drawItemNo]->ItemNo;
    return itemNo != DrawItems[drawItemNo - 1]->ItemNo && IsFromNewLineEx(itemNo);
}

bool TCustomQXFormattedData::IsDrawItemLastOnWrappedLine(int drawItemNo)
{
    return drawItemNo < DrawItems.Count() - 1 && DrawItems[drawItemNo + 1]->FromNewLine
        && !IsDrawItemParaSectionStart(drawItemNo + 1);
}

} // namespace folian
