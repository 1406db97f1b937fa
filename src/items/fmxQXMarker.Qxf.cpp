// The native-format record of a list marker: one header line whose tail holds the list, the level and how
// the numbering starts, then the extra-property lines. Counters and display strings are not stored; they
// are recounted after loading.

#include "items/fmxQXMarker.h"

#include "document/fmxCQXData.h"
#include "document/fmxQXDataRootPropsEx.h"
#include "document/fmxQXFMisc.Items.h"
#include "foundation/fmxQXFMisc.h"
#include "foundation/fmxQXStrFuncs.h"
#include "framework/core/fwStrUtils.h"
#include "style/fmxQXStyle.h"

namespace folian {

namespace {

TQXStyle* StyleOf(TCustomQXData* qxData)
{
    return qxData ? qxData->GetQXStyle() : nullptr;
}

} // namespace

// Writes list, level, start and reset in the order ReadQXFHeaderTail expects, such as `2 0 1 0`,
// or a quoted style name in place of the 2. The name needs a style sheet, the option and a valid
// list number; otherwise the plain number is written, even -1.
TQXRawByteString TQXMarkerItemInfo::SaveQXFHeaderTail(TCustomQXData* qxData)
{
    TQXStyle* style = StyleOf(qxData);
    TQXDataRootProperties* root = qxData ? qxData->GetRootProperties() : nullptr;
    TQXRawByteString list;
    if (style && root && root->QXFOptions.Has(qxfoUseStyleNames) && ListNo >= 0
        && ListNo < style->ListStyles()->Count())
        list = UnicodeStringToQXFString(QXQuotedStrW(style->ListStyles()->Items(ListNo)->StyleName, u'"'));
    else
        list = fw::IntToStrA(ListNo);
    return list + ' ' + fw::IntToStrA(Level) + ' ' + fw::IntToStrA(StartFrom) + ' ' + (Reset ? '1' : '0');
}

bool TQXMarkerItemInfo::ReadQXFHeaderTail(
    const char*& p, TCustomQXData* qxData, bool utf8Strings, bool& assStyleNameUsed)
{
    int listNo = 0;
    // Text that does not parse as an integer is taken as a style name. The name is then read from
    // the same position, so the failed attempt must not move `p`.
    assStyleNameUsed = !QXFReadIntegerA(p, listNo);
    if (assStyleNameUsed) {
        TQXStyle* style = StyleOf(qxData);
        TQXUnicodeString name
            = QXFStringToUnicodeString(QXFReadText(p), utf8Strings, style ? style->DefCodePage() : TQXCodePage(0));
        // A name that matches no list style falls back to list 0. Among equal names the first one
        // wins.
        listNo = 0;
        if (style)
            for (int i = 0; i < style->ListStyles()->Count(); ++i)
                if (style->ListStyles()->Items(i)->StyleName == name) {
                    listNo = i;
                    break;
                }
    }
    int level = 0;
    int startFrom = 0;
    int reset = 0;
    // The fields are assigned only after all the numbers have been read, so a failed read leaves
    // the marker as it was, though `p` may have moved. The list number is not checked against the
    // style sheet here.
    if (!QXFReadIntegerA(p, level) || !QXFReadIntegerA(p, startFrom) || !QXFReadIntegerA(p, reset))
        return false;
    ListNo = listNo;
    Level = level;
    StartFrom = startFrom;
    Reset = reset != 0;
    return true;
}

void TQXMarkerItemInfo::SaveQXF(fw::TStream& stream, TCustomQXData* qxData, int /*itemNo*/, int aParaNo,
    const TQXUnicodeString& /*name*/, TQXMultiDrawItemPart* /*part*/, bool forceSameAsPrev,
    const TQXScreenAndDevice* /*sad*/)
{
    // LineCount tells how many property lines follow the header, so it must equal what
    // SaveQXFExtraProperties writes.
    QXFWriteItemHeader(stream, *this, qxData, aParaNo,
        {.Kind = qxikListMarker, .LineCount = GetQXFExtraPropertyCount(), .OptionsSameAsPrev = forceSameAsPrev},
        SaveQXFHeaderTail(qxData));
    SaveQXFExtraProperties(stream);
}

int TQXMarkerItemInfo::GetQXFExtraPropertyCount()
{
    // This condition must stay the same as the one in SaveQXFExtraProperties, and a new property
    // has to be added to both.
    return TQXSimpleRectItemInfo::GetQXFExtraPropertyCount() + (NoHTMLImageSize ? 1 : 0);
}

void TQXMarkerItemInfo::SaveQXFExtraProperties(fw::TStream& stream)
{
    TQXSimpleRectItemInfo::SaveQXFExtraProperties(stream);
    if (NoHTMLImageSize)
        WriteQXFExtraIntPropertyStr(stream, qxepNoHTMLImageSize, 1);
}

} // namespace folian
