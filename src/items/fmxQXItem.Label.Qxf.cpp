// The native-format record of a label: a header line, the text, four property lines, the item name and
// the extra-property lines.

#include "items/fmxQXItem.Label.h"

#include "document/fmxCQXData.h"
#include "document/fmxQXDataRootPropsEx.h"
#include "document/fmxQXFMisc.Items.h"
#include "foundation/fmxQXFMisc.h"
#include "foundation/fmxQXStrFuncs.h"
#include "framework/core/fwStrUtils.h"
#include "style/fmxQXFMisc.Styles.h"
#include "style/fmxQXStyle.h"

#include <string>

namespace folian {

namespace {

/// The lines of a label record before its extra-property lines: text, four property lines, name.
constexpr int LabelFixedLineCount = 6;

// Without a document or a style sheet the code page is 0.
TQXCodePage DefCodePageOf(TCustomQXData* qxData)
{
    TQXStyle* style = qxData ? qxData->GetQXStyle() : nullptr;
    return style ? style->DefCodePage() : TQXCodePage(0);
}

} // namespace

// Writes the four lines that LoadPropertiesFromQXF reads as index 0 to 3; the order ties the two
// together. The sequence item writes the same four inside its own record, so a line added here
// changes both formats and both fixed line counts.
void TQXLabelItemInfo::SaveQXFPropertyLines(fw::TStream& stream, TCustomQXData* qxData)
{
    TQXStyle* style = qxData ? qxData->GetQXStyle() : nullptr;
    TQXDataRootProperties* root = qxData ? qxData->GetRootProperties() : nullptr;
    bool useStyleNames = root && root->QXFOptions.Has(qxfoUseStyleNames);
    // With a style sheet the text style may be saved by name, if the document's options ask for
    // it. Without one only its number can be written.
    QXFWriteLine(
        stream, style ? QXFSaveText(*style, useStyleNames, GetTextStyleNo()) : fw::IntToStrA(GetTextStyleNo()));
    QXFWriteLine(stream, fw::IntToStrA(FMinWidth));
    QXFWriteLine(stream, fw::IntToStrA(static_cast<int>(FAlignment)));
    QXFWriteLine(stream, ProtectTextStyleNo ? "protect" : "no-protect");
}

// `index` counts within the four property lines, not within the record: a label passes its line
// number less 1, a sequence less 4.
bool TQXLabelItemInfo::LoadPropertiesFromQXF(
    fw::ByteView s, int index, TCustomQXData* qxData, bool utf8Strings, bool& assStyleNameUsed)
{
    switch (index) {
    case 0: {
        // The readers below take a plain character pointer without a length, so the view is copied
        // into a terminated string first.
        std::string line(s);
        const char* p = line.c_str();
        int styleNo = GetTextStyleNo();
        TQXStyle* style = qxData ? qxData->GetQXStyle() : nullptr;
        if (style) {
            bool nameUsed = false;
            if (!QXFReadTextStyle(*style, p, styleNo, utf8Strings, nameUsed))
                return false;
            // Only ever set to true, so a name met in an earlier record isn't forgotten when this
            // one uses a number.
            if (nameUsed)
                assStyleNameUsed = true;
        } else if (!QXFReadIntegerA(p, styleNo))
            return false;
        SetTextStyleNo(styleNo);
        return true;
    }
    case 1:
        // Text that isn't a number gives 0, which means no minimum width.
        SetMinWidth(QXStrToIntDefA(s, 0));
        return true;
    case 2:
        // An ordinal that names no alignment gives the default.
        SetAlignment(fw::EnumFromOrdinal<TQXAlignment>(QXStrToIntDefA(s, 0)).value_or(qxaLeft));
        return true;
    case 3:
        // Only the exact word "protect" switches this on; any other text switches it off.
        ProtectTextStyleNo = s == "protect";
        return true;
    default:
        return true;
    }
}

bool TQXLabelItemInfo::ReadQXFLine(fw::ByteView s, TCustomQXData* qxData, int& readType, int lineNo, int lineCount,
    TQXUnicodeString& name, TQXFReadMode& readMode, TQXFReadState& readState, bool utf8Strings, bool utf8Complete,
    bool& assStyleNameUsed, int pixelsPerInch)
{
    if (lineNo == 0)
        SetText(QXFStringToUnicodeString(s, utf8Strings, DefCodePageOf(qxData)));
    else if (lineNo <= 4)
        LoadPropertiesFromQXF(s, lineNo - 1, qxData, utf8Strings, assStyleNameUsed);
    else if (lineNo == 5) {
        name = QXFStringToUnicodeString(s, utf8Strings, DefCodePageOf(qxData));
        SetParentQXData(qxData);
    } else
        TQXRectItemInfo::ReadQXFLine(s, qxData, readType, lineNo, lineCount, name, readMode, readState, utf8Strings,
            utf8Complete, assStyleNameUsed, pixelsPerInch);
    return true;
}

void TQXLabelItemInfo::SaveQXF(fw::TStream& stream, TCustomQXData* qxData, int /*itemNo*/, int aParaNo,
    const TQXUnicodeString& name, TQXMultiDrawItemPart* /*part*/, bool forceSameAsPrev,
    const TQXScreenAndDevice* /*sad*/)
{
    // The header announces the number of lines after it, so the count has to match what is written
    // below. A label with a hint, FUseTypoMetric on and both space removals off announces 1 + 6 =
    // 7.
    QXFWriteItemHeader(stream, *this, qxData, aParaNo,
        {.Kind = StyleNo,
            .LineCount = GetQXFExtraPropertyCount() + LabelFixedLineCount,
            .OptionsSameAsPrev = forceSameAsPrev},
        SaveQXFHeaderTail(qxData));
    QXFWriteLine(stream, UnicodeStringToQXFString(FText));
    SaveQXFPropertyLines(stream, qxData);
    QXFWriteLine(stream, UnicodeStringToQXFString(name));
    SaveQXFExtraProperties(stream);
}

// Each term mirrors one condition in SaveQXFExtraProperties; change both together, or the
// announced line count will be wrong. FUseTypoMetric counts when it is off, as only then is it
// written.
int TQXLabelItemInfo::GetQXFExtraPropertyCount()
{
    return TQXRectItemInfo::GetQXFExtraPropertyCount() + (FRemoveInternalLeading ? 1 : 0) + (FRemoveSpaceBelow ? 1 : 0)
        + (FUseTypoMetric ? 0 : 1);
}

void TQXLabelItemInfo::SaveQXFExtraProperties(fw::TStream& stream)
{
    // The inherited lines come first, followed by those of the label. Each of these settings is
    // written only in the state tested here, so a missing line stands for the opposite one.
    TQXRectItemInfo::SaveQXFExtraProperties(stream);
    if (FRemoveInternalLeading)
        WriteQXFExtraCustomPropertyInt(stream, "removeinternalleading", 1);
    if (FRemoveSpaceBelow)
        WriteQXFExtraCustomPropertyInt(stream, "removespacebelow", 1);
    if (!FUseTypoMetric)
        WriteQXFExtraCustomPropertyInt(stream, "usetypometric", 0);
}

} // namespace folian
