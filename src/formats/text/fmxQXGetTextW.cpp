// The plain text of parts of a document.

#include "formats/text/fmxQXGetTextW.h"
#include "formats/text/fmxQXGetText.h"
#include "formats/text/fmxQXTextSavingData.h"

#include "document/fmxCQXData.h"
#include "foundation/fmxQXUni.h"
#include "items/fmxQXItem.h"

namespace folian {

namespace {

/// The text of one item: a text item's text, the plain text of an item that is always part of the text,
/// nothing for other items.
TQXUnicodeString ItemText(TCustomQXData& qxData, int itemNo, TQXTextSavingData& savingData)
{
    TCustomQXItemInfo* item = qxData.GetItem(itemNo);
    if (qxData.GetActualStyle(item) >= 0)
        return qxData.GetItemTextW(itemNo);
    if (item->GetBoolValue(qxbpAlwaysInText))
        return item->AsText(&qxData, itemNo, item->ItemText, savingData);
    return {};
}

/// Items `first` to `last`, a CR LF before each that starts a line.
TQXUnicodeString JoinItems(TCustomQXData& qxData, int first, int last, bool forANSI)
{
    TQXTextSavingData savingData;
    savingData.TextOnly = true;
    savingData.ForANSI = forANSI;
    TQXUnicodeString result;
    for (int i = first; i <= last; ++i) {
        if (i > first && !qxData.GetItem(i)->GetSameAsPrev())
            result += u"\r\n";
        result += ItemText(qxData, i, savingData);
    }
    return result;
}

} // namespace

TQXUnicodeString GetQXDataText(TCustomQXData* qxData, bool forANSI)
{
    if (!qxData || qxData->GetItemCount() == 0)
        return {};
    return JoinItems(*qxData, 0, qxData->GetItemCount() - 1, forANSI);
}

TQXUnicodeString GetParaText(TCustomQXData* qxData, int itemNo1, int itemNo2, bool forANSI)
{
    int first = 0, last = 0;
    qxData->ExpandToPara(itemNo1, itemNo2, first, last);
    return JoinItems(*qxData, first, last, forANSI);
}

TQXUnicodeString GetParaSectionText(TCustomQXData* qxData, int itemNo1, int itemNo2, bool forANSI)
{
    int first = 0, last = 0;
    qxData->ExpandToParaSection(itemNo1, itemNo2, first, last);
    return JoinItems(*qxData, first, last, forANSI);
}

TQXAnsiString ansi::GetQXDataText(TCustomQXData* qxData, TQXCodePage codePage)
{
    return QXU_UnicodeToAnsi(codePage, folian::GetQXDataText(qxData, true));
}

} // namespace folian
