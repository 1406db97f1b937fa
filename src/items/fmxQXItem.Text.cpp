// The text item: capabilities by text style, the hyperlink click, style bookkeeping and the tail of its
// native-format header line.

#include "items/fmxQXItem.Text.h"
#include "items/fmxQXUnusedStyles.h"

#include "document/fmxCQXData.h"
#include "formatting/fmxCQXFData.h"
#include "foundation/fmxQXFMisc.h"
#include "style/fmxQXStyle.h"

namespace folian {

bool TQXTextItemInfo::GetBoolValue(TQXItemBoolProperty prop) const
{
    if (prop == qxbpIntegerCoords)
        return false;
    return TCustomQXItemInfo::GetBoolValue(prop);
}

bool TQXTextItemInfo::GetBoolValueEx(TQXItemBoolPropertyEx prop, TQXStyle* style) const
{
    switch (prop) {
    case qxbpJump:
    case qxbpAllowsFocus:
    case qxbpXORFocus:
        // All three follow from the text style being a hyperlink. The actual number is used
        // because StyleNo may stand for the paragraph's default text style; without a style sheet
        // the answer is false.
        return style && style->TextStyles()->Items(GetActualTextStyleNo(*style))->Jump;
    case qxbpHotColdJump: {
        if (!style)
            return false;
        int styleNo = GetActualTextStyleNo(*style);
        // Being a hyperlink is not enough here: the style must also look different under the
        // mouse.
        return style->TextStyles()->Items(styleNo)->Jump && style->StyleHoverSensitive(styleNo);
    }
    case qxbpActualPrintSize:
        return true;
    default:
        return TCustomQXItemInfo::GetBoolValueEx(prop, style);
    }
}

void TQXTextItemInfo::Execute(TCustomQXData* qxData)
{
    // Only a formatted document reports hyperlink clicks; the class check needs no run-time type information.
    if (!qxData || !qxData->InheritsFrom(TCustomQXFormattedData::StaticClass()))
        return;
    // JumpID counts within this document, and FFirstJumpNo shifts it into the numbering of the
    // whole: JumpID 2 with a first number of 5 is reported as 7.
    if (GetBoolValueEx(qxbpJump, qxData->GetQXStyle()))
        static_cast<TCustomQXFormattedData*>(qxData)->DoJump(JumpID + qxData->FFirstJumpNo);
}

void TQXTextItemInfo::MarkStylesInUse(TQXDeleteUnusedStylesData& data)
{
    TCustomQXItemInfo::MarkStylesInUse(data);
    TQXDeleteUnusedStylesData::MarkUsed(data.UsedTextStyles(), StyleNo);
}

void TQXTextItemInfo::UpdateStyles(TQXDeleteUnusedStylesData& data)
{
    TCustomQXItemInfo::UpdateStyles(data);
    const TQXIntegerList& used = data.UsedTextStyles();
    // The entry of a used style is one more than the number its index must drop by: style 5 with
    // entry 3 becomes 5 - 3 + 1 = 3, and an entry of 1 changes nothing. The range check leaves the
    // negative default style alone.
    if (StyleNo >= 0 && StyleNo < used.Count())
        StyleNo = StyleNo - used[StyleNo] + 1;
}

bool TQXTextItemInfo::ReadQXFHeaderTail(
    const char*& p, TCustomQXData* qxData, bool utf8Strings, bool& /*assStyleNameUsed*/)
{
    if (QXFAtLineEnd(p))
        return true;
    TQXStyle* style = qxData ? qxData->GetQXStyle() : nullptr;
    TQXCodePage codePage = style ? style->DefCodePage() : 0;
    if (*p == '+') {
        ++p;
        // A plus sign must be followed directly by a quoted string; anything else makes the line
        // invalid.
        if (*p != '"')
            return false;
        TQXUnicodeString properties = QXFStringToUnicodeString(QXFReadText(p), utf8Strings, codePage);
        if (!properties.empty() && !ReadAdditionalPropertiesFromString(properties))
            return false;
    }
    if (*p == ' ')
        ++p;
    // The hint is optional. If nothing is left on the line, the present hint stays.
    if (!QXFAtLineEnd(p))
        Hint = QXFStringToUnicodeString(QXFReadText(p), utf8Strings, codePage);
    return true;
}

} // namespace folian
