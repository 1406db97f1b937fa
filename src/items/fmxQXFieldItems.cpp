// Page-number and page-count fields: their number texts, printed and measured texts, capabilities and
// native-format lines.

#include "items/fmxQXFieldItems.h"

#include "foundation/fmxQXFuncs.h"
#include "foundation/fmxQXStr.h"
#include "foundation/fmxQXStrFuncs.h"
#include "framework/core/fwStrUtils.h"

namespace folian {

namespace {

constexpr int PagePropNumberType = 600;
constexpr char PageNumberTypeName[] = "pagenumbertype";

/// The page number that reserves the printed width of a page-number field.
constexpr int MeasuredPageNumber = 14;

} // namespace

// --- The common base

TQXUnicodeString TCustomQXPageNumberItemInfo::GetPageNumberText(int number) const
{
    switch (NumberType) {
    case qxpntDefault:
    case qxpntDecimal:
        return fw::IntToStr(number);
    case qxpntDecimalDash:
        return u"- " + fw::IntToStr(number) + u" -";
    case qxpntLowerAlpha:
        return fw::LowerCase(QX_IntToAlpha(number));
    case qxpntUpperAlpha:
        return QX_IntToAlpha(number);
    case qxpntLowerRoman:
        return fw::LowerCase(QX_IntToRoman(number));
    case qxpntUpperRoman:
        return QX_IntToRoman(number);
    default:
        return {};
    }
}

TQXUnicodeString TCustomQXPageNumberItemInfo::UsePrintedText(TQXUnicodeString text)
{
    if (AlwaysUseText)
        SetText(text);
    return text;
}

bool TCustomQXPageNumberItemInfo::GetBoolValue(TQXItemBoolProperty prop) const
{
    return prop == qxbpIsPrintField || TCustomQXFieldItemInfo::GetBoolValue(prop);
}

bool TCustomQXPageNumberItemInfo::GetBoolValueEx(TQXItemBoolPropertyEx prop, TQXStyle* style) const
{
    return prop == qxbpHasPrintingWidth || TCustomQXFieldItemInfo::GetBoolValueEx(prop, style);
}

int TCustomQXPageNumberItemInfo::GetQXFExtraPropertyCount()
{
    return TCustomQXFieldItemInfo::GetQXFExtraPropertyCount() + (NumberType != qxpntDefault ? 1 : 0);
}

void TCustomQXPageNumberItemInfo::SaveQXFExtraProperties(fw::TStream& stream)
{
    TCustomQXFieldItemInfo::SaveQXFExtraProperties(stream);
    if (NumberType != qxpntDefault)
        WriteQXFExtraCustomPropertyInt(stream, PageNumberTypeName, static_cast<int>(NumberType));
}

void TCustomQXPageNumberItemInfo::Assign(const fw::TPersistent* source)
{
    if (auto* field = dynamic_cast<const TCustomQXPageNumberItemInfo*>(source))
        NumberType = field->NumberType;
    TCustomQXFieldItemInfo::Assign(source);
}

bool TCustomQXPageNumberItemInfo::SetExtraIntPropertyEx(int prop, int value)
{
    if (prop != PagePropNumberType)
        return TCustomQXFieldItemInfo::SetExtraIntPropertyEx(prop, value);
    // An ordinal that names no type gives the default.
    NumberType = fw::EnumFromOrdinal<TQXPageNumberType>(value).value_or(qxpntDefault);
    return true;
}

bool TCustomQXPageNumberItemInfo::GetExtraIntPropertyEx(int prop, int& value) const
{
    if (prop != PagePropNumberType)
        return TCustomQXFieldItemInfo::GetExtraIntPropertyEx(prop, value);
    value = NumberType;
    return true;
}

TQXReformatType TCustomQXPageNumberItemInfo::GetExtraIntPropertyReformat(int prop) const
{
    return prop == PagePropNumberType ? qxrfNormal : TCustomQXFieldItemInfo::GetExtraIntPropertyReformat(prop);
}

bool TCustomQXPageNumberItemInfo::SetExtraCustomProperty(fw::ByteView name, const TQXUnicodeString& value)
{
    if (name != PageNumberTypeName)
        return TCustomQXFieldItemInfo::SetExtraCustomProperty(name, value);
    return SetExtraIntPropertyEx(PagePropNumberType, QXStrToIntW(value));
}

// --- Page number

TQXPageNumberItemInfo::TQXPageNumberItemInfo(TCustomQXData* qxData)
    : TCustomQXPageNumberItemInfo(qxData, 0, TQXUnicodeString(QXPageNumberCode))
{
    StyleNo = qxikPageNumber;
}

TQXPageNumberItemInfo::TQXPageNumberItemInfo(TCustomQXData* qxData, TQXPageNumberType numberType, int textStyleNo)
    : TCustomQXPageNumberItemInfo(qxData, textStyleNo, TQXUnicodeString(QXPageNumberCode))
{
    StyleNo = qxikPageNumber;
    NumberType = numberType;
}

TQXUnicodeString TQXPageNumberItemInfo::GetTextForPrinting(
    TCustomQXData* /*qxData*/, TQXDrawLineInfo* /*dli*/, int pageNo, int /*pageCount*/)
{
    return UsePrintedText(GetPageNumberText(pageNo));
}

TQXUnicodeString TQXPageNumberItemInfo::GetTextForPrintMeasuring(TCustomQXData* qxData)
{
    if (AlwaysUseText)
        return TCustomQXPageNumberItemInfo::GetTextForPrintMeasuring(qxData);
    return GetPageNumberText(MeasuredPageNumber);
}

// --- Page count

TQXPageCountItemInfo::TQXPageCountItemInfo(TCustomQXData* qxData)
    : TCustomQXPageNumberItemInfo(qxData, 0, TQXUnicodeString(QXPageCountCode))
{
    StyleNo = qxikPageCount;
}

TQXPageCountItemInfo::TQXPageCountItemInfo(TCustomQXData* qxData, TQXPageNumberType numberType, int textStyleNo)
    : TCustomQXPageNumberItemInfo(qxData, textStyleNo, TQXUnicodeString(QXPageCountCode))
{
    StyleNo = qxikPageCount;
    NumberType = numberType;
}

TQXUnicodeString TQXPageCountItemInfo::GetTextForPrinting(
    TCustomQXData* /*qxData*/, TQXDrawLineInfo* /*dli*/, int /*pageNo*/, int pageCount)
{
    return UsePrintedText(GetPageNumberText(pageCount));
}

TQXUnicodeString TQXPageCountItemInfo::GetTextForPrintMeasuring(TCustomQXData* qxData)
{
    if (AlwaysUseText)
        return TCustomQXPageNumberItemInfo::GetTextForPrintMeasuring(qxData);
    return u"00";
}

} // namespace folian
