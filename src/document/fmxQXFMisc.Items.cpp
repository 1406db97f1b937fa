/*
 * Writes the line that opens an item's record, joining what the caller decided for the kind of
 * item with the item's own options and tag, and letting the document, if there is one, settle the
 * form of the paragraph and tag fields.
 */
#include "document/fmxQXFMisc.Items.h"

#include "document/fmxCQXData.h"
#include "document/fmxQXDataRootPropsEx.h"
#include "foundation/fmxQXFMisc.h"
#include "framework/core/fwStrUtils.h"
#include "items/fmxQXItem.h"
#include "style/fmxQXFMisc.Styles.h"

namespace folian {

TQXRawByteString QXFItemSavePara(int paraNo, TCustomQXData& qxData, bool forceSameAsPrev)
{
    int field = forceSameAsPrev ? -1 : paraNo;
    TQXStyle* style = qxData.GetQXStyle();
    // Without a style sheet there is no name to look up, so the number is written even when style
    // names are asked for.
    if (!style)
        return fw::IntToStrA(field);
    TQXDataRootProperties* props = qxData.GetRootProperties();
    return QXFSavePara(*style, props && props->QXFOptions.Has(qxfoUseStyleNames), field);
}

void QXFWriteItemHeader(fw::TStream& stream, const TCustomQXItemInfo& item, TCustomQXData* qxData, int paraNo,
    const TQXFItemHeader& header, fw::ByteView tail)
{
    const bool tagsArePChars = qxData && qxData->GetOptions().Has(qxoTagsArePChars);
    QXFWriteLine(stream,
        QXFItemHeaderLine(header.Kind, header.LineCount,
            qxData ? QXFItemSavePara(paraNo, *qxData, header.ParaSameAsPrev) : fw::IntToStrA(paraNo),
            QXItemOptionsToInt(item.ItemOptions, header.OptionsSameAsPrev, true), header.ReadType,
            QXFSaveTag(tagsArePChars, item.Tag), tail));
}

} // namespace folian
