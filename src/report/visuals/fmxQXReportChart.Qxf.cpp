// The chart item's native-format record: the rectangle item's lines, then the chart's keys. The header
// line carries the vertical alignment as its tail when it is not the baseline, which the rectangle item's
// reader takes.

#include "report/visuals/fmxQXReportChart.h"

#include "document/fmxQXFMisc.Items.h"
#include "foundation/fmxQXStrFuncs.h"
#include "items/fmxQXItem.h"

#include "framework/core/fwException.h"
#include "framework/core/fwFormat.h"
#include "framework/core/fwStrUtils.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>

namespace tabulon {

namespace {

constexpr char KeyCatalogItemName[] = "charttemplate";
constexpr char KeyChartTitle[] = "charttitle";
constexpr char KeyIconType[] = "charticon";
constexpr char KeySeriesCount[] = "seriescount";

/// The six keys of a series, after its prefix, in the order they are written, with their field numbers.
struct TSeriesKey {
    std::string_view Name;
    int Field;
};
constexpr TSeriesKey SeriesKeys[] = {
    {"dataquery", QXChartSeriesFieldDataQuery},
    {"labelsdataquery", QXChartSeriesFieldLabelsDataQuery},
    {"valuestring", QXChartSeriesFieldDataValueString},
    {"labelsvaluestring", QXChartSeriesFieldLabelsValueString},
    {"labels", QXChartSeriesFieldLabels},
    {"title", QXChartSeriesFieldTitle},
};
constexpr int SeriesKeyCount = int(std::size(SeriesKeys));

std::string SeriesPrefix(int index)
{
    return "series" + std::to_string(index) + "_";
}

/// A name of the form "series" + index + "_" + rest, the index in decimal as the writer forms it.
struct TSeriesKeyName {
    int Index = 0;
    fw::ByteView Rest;
};

std::optional<TSeriesKeyName> SeriesKeyOf(fw::ByteView name)
{
    constexpr fw::ByteView prefix = "series";
    if (!name.starts_with(prefix))
        return std::nullopt;
    const std::size_t underscore = name.find('_', prefix.size());
    if (underscore == fw::ByteView::npos)
        return std::nullopt;
    const fw::ByteView digits = name.substr(prefix.size(), underscore - prefix.size());
    if (digits.empty() || (digits.size() > 1 && digits[0] == '0')
        || !std::ranges::all_of(digits, [](char c) { return c >= '0' && c <= '9'; }))
        return std::nullopt;
    TSeriesKeyName key;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), key.Index);
    if (error != std::errc() || end != digits.data() + digits.size())
        return std::nullopt;
    key.Rest = name.substr(underscore + 1);
    return key;
}

/// The number of decimal digits alone, as the writer forms a count; nothing for any other text or for
/// one beyond 32 bits.
std::optional<int> DecimalCount(fw::UnicodeView text)
{
    if (text.empty() || !std::ranges::all_of(text, [](char16_t c) { return c >= u'0' && c <= u'9'; }))
        return std::nullopt;
    std::int64_t value = 0;
    for (char16_t c : text) {
        value = value * 10 + (c - u'0');
        if (value > std::numeric_limits<int>::max())
            return std::nullopt;
    }
    return int(value);
}

int SeriesFieldProp(int index, int field)
{
    return QXChartPropSeriesFirst + QXChartPropSeriesStride * index + field;
}

} // namespace

void TQXReportChartItemInfo::SaveQXF(fw::TStream& stream, folian::TCustomQXData* qxData, int /*itemNo*/, int aParaNo,
    const fw::UnicodeString& /*name*/, folian::TQXMultiDrawItemPart* /*part*/, bool forceSameAsPrev,
    const folian::TQXScreenAndDevice* /*sad*/)
{
    const folian::TQXRawByteString tail
        = VAlign != folian::qxvaBaseline ? SaveQXFHeaderTail(qxData) : folian::TQXRawByteString();
    folian::QXFWriteItemHeader(stream, *this, qxData, aParaNo,
        {.Kind = StyleNo,
            .LineCount = GetQXFExtraPropertyCount(),
            .ParaSameAsPrev = forceSameAsPrev,
            .OptionsSameAsPrev = forceSameAsPrev},
        tail);
    SaveQXFExtraProperties(stream);
}

int TQXReportChartItemInfo::GetQXFExtraPropertyCount()
{
    int count = Inherited::GetQXFExtraPropertyCount();
    count += CatalogItemName.empty() ? 0 : 1;
    count += ChartTitle.empty() ? 0 : 1;
    count += ChartIconType == qxctBars ? 0 : 1;
    if (FSeries->Count() > 0)
        count += 1 + SeriesKeyCount * FSeries->Count();
    return count;
}

void TQXReportChartItemInfo::SaveQXFExtraProperties(fw::TStream& stream)
{
    Inherited::SaveQXFExtraProperties(stream);
    if (!CatalogItemName.empty())
        folian::WriteQXFExtraCustomPropertyStr(stream, KeyCatalogItemName, CatalogItemName);
    if (!ChartTitle.empty())
        folian::WriteQXFExtraCustomPropertyStr(stream, KeyChartTitle, ChartTitle);
    if (ChartIconType != qxctBars)
        folian::WriteQXFExtraCustomPropertyInt(stream, KeyIconType, static_cast<int>(ChartIconType));
    if (FSeries->Count() == 0)
        return;
    folian::WriteQXFExtraCustomPropertyInt(stream, KeySeriesCount, FSeries->Count());
    for (int i = 0; i < FSeries->Count(); ++i) {
        const std::string prefix = SeriesPrefix(i);
        for (const TSeriesKey& key : SeriesKeys) {
            fw::UnicodeString value;
            GetExtraStrPropertyEx(SeriesFieldProp(i, key.Field), value);
            folian::WriteQXFExtraCustomPropertyStr(stream, prefix + std::string(key.Name), value);
        }
    }
}

bool TQXReportChartItemInfo::ReadQXFLine(fw::ByteView s, folian::TCustomQXData* qxData, int& readType, int lineNo,
    int lineCount, fw::UnicodeString& name, folian::TQXFReadMode& readMode, folian::TQXFReadState& readState,
    bool utf8Strings, bool utf8Complete, bool& assStyleNameUsed, int pixelsPerInch)
{
    FQXFLinesLeft = lineCount - lineNo - 1;
    const bool ok = Inherited::ReadQXFLine(s, qxData, readType, lineNo, lineCount, name, readMode, readState,
        utf8Strings, utf8Complete, assStyleNameUsed, pixelsPerInch);
    FQXFLinesLeft = -1;
    return ok;
}

bool TQXReportChartItemInfo::SetExtraCustomProperty(fw::ByteView name, const fw::UnicodeString& value)
{
    if (name == KeyCatalogItemName)
        return SetExtraStrPropertyEx(QXChartPropCatalogItemName, value);
    if (name == KeyChartTitle)
        return SetExtraStrPropertyEx(QXChartPropChartTitle, value);
    if (name == KeyIconType) {
        const std::optional<int> ordinal = fw::TryStrToInt(value);
        if (!ordinal || !fw::IsValidOrdinal<TQXChartType>(*ordinal))
            return false;
        ChartIconType = static_cast<TQXChartType>(*ordinal);
        return true;
    }
    if (name == KeySeriesCount) {
        // A file may hold more series than editing makes; the count is held against the lines that follow.
        // A count that is no decimal integer spoils the record: the series lines that follow would be lost.
        const std::optional<int> count = DecimalCount(value);
        if (!count)
            throw fw::EConvertError(fw::Format(u"'%s' is not a valid integer value", value));
        if (FQXFLinesLeft < 0)
            return SetExtraIntPropertyEx(QXChartPropSeriesCount, *count);
        if (std::int64_t(*count) * SeriesKeyCount > FQXFLinesLeft)
            return false;
        while (FSeries->Count() > *count)
            FSeries->Delete(FSeries->Count() - 1);
        while (FSeries->Count() < *count)
            FSeries->Add();
        return true;
    }
    if (const auto key = SeriesKeyOf(name); key && key->Index < FSeries->Count()) {
        for (const TSeriesKey& seriesKey : SeriesKeys)
            if (key->Rest == seriesKey.Name)
                return SetExtraStrPropertyEx(SeriesFieldProp(key->Index, seriesKey.Field), value);
        return false;
    }
    return Inherited::SetExtraCustomProperty(name, value);
}

} // namespace tabulon
