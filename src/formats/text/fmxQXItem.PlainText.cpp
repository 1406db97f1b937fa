// The plain text of the item kinds, asked by the plain-text writer for every non-text item it writes.

#include "formats/text/fmxQXTextSavingData.h"

#include "document/fmxCQXData.h"
#include "document/fmxQXDataRootPropsEx.h"
#include "foundation/fmxQXSymbolStrFuncs.h"
#include "items/fmxQXItem.Break.h"
#include "items/fmxQXItem.Control.h"
#include "items/fmxQXItem.Label.h"
#include "items/fmxQXItem.Tab.h"
#include "items/fmxQXItem.h"
#include "items/fmxQXMarker.h"
#include "style/fmxQXStyle.ListStyles.h"
#include "style/fmxQXStyle.h"

#include <algorithm>

namespace folian {

// Gives each kind of non-text item its form in plain text: the writer calls AsText and puts the
// returned string between the texts around it. The base answers with nothing, so a kind without an
// override leaves no trace. The saving data brings the line width for breaks, the 8-bit flag for
// markers and the path for the host's event.
TQXUnicodeString TCustomQXItemInfo::AsText(
    TCustomQXData* /*qxData*/, int /*itemNo*/, const TQXUnicodeString& /*text*/, TQXTextSavingData& /*savingData*/)
{
    return {};
}

// Writes nothing; a kind whose inside can be selected has to override it.
void TCustomQXItemInfo::SaveTextSelectionW(
    fw::TStream& /*stream*/, TCustomQXData* /*qxData*/, TQXTextSavingData& /*savingData*/)
{
}

TQXUnicodeString TQXTabItemInfo::AsText(
    TCustomQXData* /*qxData*/, int /*itemNo*/, const TQXUnicodeString& /*text*/, TQXTextSavingData& /*savingData*/)
{
    return u"\t";
}

TQXUnicodeString TQXBreakItemInfo::AsText(
    TCustomQXData* qxData, int /*itemNo*/, const TQXUnicodeString& /*text*/, TQXTextSavingData& savingData)
{
    TQXStyle* style = qxData ? qxData->GetQXStyle() : nullptr;
    const float thickness = style ? style->GetAsPixels(LineWidth, 96, 1) : static_cast<float>(LineWidth);
    // Two widths meet here: the item's own chooses the character, the saving data's the count.
    // Width 80 gives 80 characters; 0 or less still gives one.
    const std::size_t count = static_cast<std::size_t>(std::max(savingData.LineWidth, 1));
    return TQXUnicodeString(count, thickness > 1 ? u'=' : u'-');
}

TQXUnicodeString TQXLabelItemInfo::AsText(
    TCustomQXData* /*qxData*/, int /*itemNo*/, const TQXUnicodeString& /*text*/, TQXTextSavingData& /*savingData*/)
{
    return FText;
}

TQXUnicodeString TQXMarkerItemInfo::AsText(
    TCustomQXData* qxData, int /*itemNo*/, const TQXUnicodeString& /*text*/, TQXTextSavingData& savingData)
{
    // A marker without a list level has no text, not even the space.
    TQXListLevel* level = GetLevelInfo(qxData ? qxData->GetQXStyle() : nullptr);
    if (!level)
        return {};
    switch (level->ListType) {
    case qxlstPicture:
    case qxlstImageList:
    case qxlstImageListCounter:
        return u"* ";
    default:
        break;
    }
    // Unicode bullets take their text from the level, other kinds from the marker's own string.
    const TQXUnicodeString& shown = level->ListType == qxlstUnicodeBullet ? level->FormatStringW : DisplayString;
    return QX_MakeUniStringForExport(shown, savingData.ForANSI, level->FontName()) + u' ';
}

TQXUnicodeString TQXControlItemInfo::AsText(
    TCustomQXData* qxData, int itemNo, const TQXUnicodeString& text, TQXTextSavingData& savingData)
{
    if (qxData)
        if (TQXDataRootEvents* events = qxData->GetRootEvents()) {
            // The host is asked first; an empty answer passes the question on to the control.
            TQXUnicodeString hostText
                = events->SaveComponentToFile(savingData.Path, Control(), qxData, itemNo, qxsfText);
            if (!hostText.empty())
                return hostText;
        }
    TQXUnicodeString s;
    // A control without the export interface gives a null cast and so an empty text.
    if (auto* exporter = dynamic_cast<IQXControlExport*>(Control()))
        if (exporter->ExportText(qxData, itemNo, text, savingData, s))
            return s;
    return {};
}

} // namespace folian
