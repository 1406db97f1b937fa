// The Markdown of items that are not text.

#include "formats/markdown/fmxQXMarkdownSave.h"

#include "document/fmxCQXData.h"
#include "items/fmxQXItem.Break.h"
#include "items/fmxQXItem.Label.h"
#include "items/fmxQXItem.Tab.h"
#include "items/fmxQXItem.h"
#include "style/fmxQXStyle.h"

namespace folian {

void TCustomQXItemInfo::AsMarkdown(TCustomQXData* /*qxData*/, int /*itemNo*/, const TQXUnicodeString& /*text*/,
    TQXMarkdownSavingData& /*savingData*/, TQXUnicodeString& s, bool& shouldEncode)
{
    s.clear();
    shouldEncode = false;
}

void TQXBreakItemInfo::AsMarkdown(TCustomQXData* /*qxData*/, int /*itemNo*/, const TQXUnicodeString& /*text*/,
    TQXMarkdownSavingData& savingData, TQXUnicodeString& s, bool& shouldEncode)
{
    shouldEncode = false;
    if (savingData.SingleLine)
        s.clear();
    else if (savingData.Options.Has(qxmdsoCompact) || savingData.LineWidth < 3)
        s = u"***";
    else
        s = TQXUnicodeString(std::size_t(savingData.LineWidth), u'*');
}

void TQXTabItemInfo::AsMarkdown(TCustomQXData* qxData, int /*itemNo*/, const TQXUnicodeString& /*text*/,
    TQXMarkdownSavingData& /*savingData*/, TQXUnicodeString& s, bool& shouldEncode)
{
    TQXStyle* style = qxData ? qxData->GetQXStyle() : nullptr;
    int spaces = style ? style->SpacesInTab() : 0;
    if (spaces <= 0)
        spaces = 4;
    const TQXUnicodeString filler = Leader.empty() ? TQXUnicodeString(u" ") : Leader;
    const int length = static_cast<int>(filler.size());
    s.clear();
    for (int i = (spaces + length - 1) / length; i > 0; --i)
        s += filler;
    shouldEncode = true;
}

void TQXLabelItemInfo::AsMarkdown(TCustomQXData* /*qxData*/, int /*itemNo*/, const TQXUnicodeString& /*text*/,
    TQXMarkdownSavingData& /*savingData*/, TQXUnicodeString& s, bool& shouldEncode)
{
    s = Text();
    shouldEncode = true;
}

} // namespace folian
