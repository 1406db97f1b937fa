/*
 * Keeps the data of a chart placeholder and of the catalog of chart kinds, and makes the
 * placeholder known to the item factory. Editing and the native-format reader and writer reach the
 * placeholder's strings and series through numbered properties: fixed ids for the item's own
 * values, and computed ids that `SeriesField` splits into a series index and a field. Series
 * belong to their item and kinds to their catalog, so the setters copy contents and never take
 * over a pointer. The catalog component has its collection only between `Init` and `Dispose`.
 * Startup and shutdown calls are counted and must come in pairs.
 */
#include "report/visuals/fmxQXReportChart.h"

#include "graphics/fmxQXGraphicsFM.h"
#include "items/fmxQXItem.List.h"

namespace tabulon {

// --- Series

void TQXReportChartSeriesItem::SetLabels(const folian::TQXStringList* value)
{
    // Given its own list there is nothing to copy, and the lines stay as they are.
    if (value == FLabels.get())
        return;
    if (value)
        FLabels->Assign(*value);
    else
        FLabels->Clear();
}

// A source of another class is left to the base. Labels go through `SetLabels`, so each series
// keeps a list of its own and later edits to one do not show in the other.
void TQXReportChartSeriesItem::Assign(const fw::TPersistent* source)
{
    const auto* series = dynamic_cast<const TQXReportChartSeriesItem*>(source);
    if (!series) {
        Inherited::Assign(source);
        return;
    }
    DataQuery = series->DataQuery;
    LabelsDataQuery = series->LabelsDataQuery;
    LabelsValueString = series->LabelsValueString;
    DataValueString = series->DataValueString;
    Title = series->Title;
    SetLabels(series->Labels());
}

// --- The chart item

TQXReportChartItemInfo::TQXReportChartItemInfo(folian::TCustomQXData* qxData) : TQXDefinedRectItemInfo(qxData)
{
    // The same number is written as the record's kind and registered with the item factory, so the
    // three must agree.
    StyleNo = qxikReportChart;
}

// Null empties the collection, while the item's own collection matches neither branch and changes
// nothing.
void TQXReportChartItemInfo::SetSeries(const TQXReportChartSeriesCollection* value)
{
    if (value && value != FSeries.get())
        FSeries->Assign(value);
    else if (!value)
        FSeries->Clear();
}

void TQXReportChartItemInfo::Assign(const fw::TPersistent* source)
{
    if (const auto* chart = dynamic_cast<const TQXReportChartItemInfo*>(source)) {
        CatalogItemName = chart->CatalogItemName;
        ChartTitle = chart->ChartTitle;
        ChartIconType = chart->ChartIconType;
        SetSeries(chart->Series());
    }
    // Runs for every source, so an item that is not a chart still passes on what the base can take
    // from it.
    Inherited::Assign(source);
}

bool TQXReportChartItemInfo::GetBoolValue(folian::TQXItemBoolProperty prop) const
{
    // `DoPaint` changes the canvas font's family, size and colour, which is what the first
    // property reports.
    if (prop == folian::qxbpDrawingChangesFont || prop == folian::qxbpResizable)
        return true;
    return Inherited::GetBoolValue(prop);
}

bool TQXReportChartItemInfo::GetBoolValueEx(folian::TQXItemBoolPropertyEx prop, folian::TQXStyle* style) const
{
    if (prop == folian::qxbpPrintToBMP)
        return false;
    return Inherited::GetBoolValueEx(prop, style);
}

bool TQXReportChartItemInfo::SetExtraIntPropertyEx(int prop, int value)
{
    switch (prop) {
    case QXChartPropSeriesCount:
        // Checked before anything is touched, so a refused count leaves the series alone.
        if (value < 0 || value > QXChartMaxEditedSeriesCount)
            return false;
        // Series go from the end, so those that remain keep their index and data: from 5 to 3,
        // indexes 4 and 3 are deleted.
        while (FSeries->Count() > value)
            FSeries->Delete(FSeries->Count() - 1);
        while (FSeries->Count() < value)
            FSeries->Add();
        return true;
    case QXChartPropIconType:
        // Any ordinal is kept; an unknown one is drawn as bars.
        ChartIconType = static_cast<TQXChartType>(value);
        return true;
    default:
        return Inherited::SetExtraIntPropertyEx(prop, value);
    }
}

bool TQXReportChartItemInfo::GetExtraIntPropertyEx(int prop, int& value) const
{
    switch (prop) {
    case QXChartPropSeriesCount:
        value = FSeries->Count();
        return true;
    case QXChartPropIconType:
        value = static_cast<int>(ChartIconType);
        return true;
    default:
        return Inherited::GetExtraIntPropertyEx(prop, value);
    }
}

bool TQXReportChartItemInfo::SeriesField(int prop, TQXReportChartSeriesItem*& series, int& field) const
{
    // Needed before the division, which truncates towards zero: id 305 would give -5 / 20 = 0 and
    // pass for the first series.
    if (prop < QXChartPropSeriesFirst)
        return false;
    // Id 353 is 43 past the first, which gives series 43 / 20 = 2 and field 43 % 20 = 3, the
    // labels' value string of the third series.
    const int index = (prop - QXChartPropSeriesFirst) / QXChartPropSeriesStride;
    if (index >= FSeries->Count())
        return false;
    series = FSeries->Items(index);
    field = (prop - QXChartPropSeriesFirst) % QXChartPropSeriesStride;
    return true;
}

namespace {

/// The string field of a series, or null for a field number without one.
fw::UnicodeString* SeriesString(TQXReportChartSeriesItem& series, int field)
{
    switch (field) {
    case QXChartSeriesFieldDataQuery:
        return &series.DataQuery;
    case QXChartSeriesFieldLabelsDataQuery:
        return &series.LabelsDataQuery;
    case QXChartSeriesFieldDataValueString:
        return &series.DataValueString;
    case QXChartSeriesFieldLabelsValueString:
        return &series.LabelsValueString;
    case QXChartSeriesFieldTitle:
        return &series.Title;
    // The labels field ends here too, because it is a list and not a string; callers handle it
    // before they ask.
    default:
        return nullptr;
    }
}

} // namespace

bool TQXReportChartItemInfo::SetExtraStrPropertyEx(int prop, const fw::UnicodeString& value)
{
    if (prop == QXChartPropCatalogItemName) {
        CatalogItemName = value;
        return true;
    }
    if (prop == QXChartPropChartTitle) {
        ChartTitle = value;
        return true;
    }
    TQXReportChartSeriesItem* series = nullptr;
    int field = 0;
    if (!SeriesField(prop, series, field))
        return Inherited::SetExtraStrPropertyEx(prop, value);
    if (field == QXChartSeriesFieldLabels) {
        series->Labels()->SetText(value);
        return true;
    }
    fw::UnicodeString* text = SeriesString(*series, field);
    // The id lies within an existing series but names no field, such as 316 (series 0, field 6),
    // so it is refused here and not passed to the base.
    if (!text)
        return false;
    *text = value;
    return true;
}

bool TQXReportChartItemInfo::GetExtraStrPropertyEx(int prop, fw::UnicodeString& value) const
{
    // Cleared first, so a field number without a string leaves an empty value and not the caller's
    // old text.
    value.clear();
    if (prop == QXChartPropCatalogItemName) {
        value = CatalogItemName;
        return true;
    }
    if (prop == QXChartPropChartTitle) {
        value = ChartTitle;
        return true;
    }
    TQXReportChartSeriesItem* series = nullptr;
    int field = 0;
    if (!SeriesField(prop, series, field))
        return Inherited::GetExtraStrPropertyEx(prop, value);
    if (field == QXChartSeriesFieldLabels) {
        value = series->Labels()->Text();
        return true;
    }
    const fw::UnicodeString* text = SeriesString(*series, field);
    if (!text)
        return false;
    value = *text;
    return true;
}

// --- Chart kinds

void TQXReportCustomChartCatalogItem::Publish(fw::Properties<TQXReportCustomChartCatalogItem>& table)
{
    using T = TQXReportCustomChartCatalogItem;
    // Setting the name through the table goes by `SetName`, so it fires `OnRenamed` like a direct
    // call.
    table.Add("Name", &T::Name, &T::SetName);
    table.Add("Title", &T::Title);
    table.Add("MaxPreviewSeriesCount", &T::MaxPreviewSeriesCount).Default(1);
}

void TQXReportCustomChartCatalogItem::SetName(fw::UnicodeView value)
{
    if (value == FName)
        return;
    // Stored before the event, so a handler that reads `Name` sees the new one.
    FName = fw::UnicodeString(value);
    if (OnRenamed)
        OnRenamed(this);
}

// Name "pie" with title "Pie chart" gives "pie (Pie chart)"; with neither, the base decides.
fw::UnicodeString TQXReportCustomChartCatalogItem::DisplayName() const
{
    if (FName.empty() && Title.empty())
        return Inherited::DisplayName();
    if (FName.empty())
        return u"(" + Title + u")";
    if (Title.empty() || Title == FName)
        return FName;
    return FName + u" (" + Title + u")";
}

void TQXReportCustomChartCatalogItem::Assign(const fw::TPersistent* source)
{
    const auto* item = dynamic_cast<const TQXReportCustomChartCatalogItem*>(source);
    if (!item) {
        Inherited::Assign(source);
        return;
    }
    // Written to the field directly, which bypasses the event; the target also keeps its own
    // `OnRenamed` handler.
    FName = item->FName;
    Title = item->Title;
    MaxPreviewSeriesCount = item->MaxPreviewSeriesCount;
}

TQXReportChartCatalogCollection::TQXReportChartCatalogCollection(TQXReportCustomChartCatalog* owner)
    : TQXReportChartCatalogCollection(owner, GetItemClass())
{
}

TQXReportChartCatalogCollection::TQXReportChartCatalogCollection(
    TQXReportCustomChartCatalog* owner, fw::ClassRef<TQXReportCustomChartCatalogItem> itemClass)
    : fw::TCollection(itemClass, owner)
{
}

fw::ClassRef<TQXReportCustomChartCatalogItem> TQXReportChartCatalogCollection::GetItemClass()
{
    return fw::ClassOf<TQXReportCustomChartCatalogItem>();
}

// Names are not kept unique here: of two equal ones the lower index wins, and an empty name finds
// the first unnamed kind.
int TQXReportChartCatalogCollection::FindByName(fw::UnicodeView name) const
{
    for (int i = 0; i < Count(); ++i)
        if (Items(i)->Name() == name)
            return i;
    return -1;
}

TQXReportCustomChartCatalogItem* TQXReportChartCatalogCollection::FindItemByName(fw::UnicodeView name) const
{
    const int index = FindByName(name);
    return index < 0 ? nullptr : Items(index);
}

// --- The catalog component

fw::ClassRef<TQXReportChartCatalogCollection> TQXReportCustomChartCatalog::GetCatalogClass() const
{
    return fw::ClassOf<TQXReportChartCatalogCollection>();
}

void TQXReportCustomChartCatalog::Init()
{
    Inherited::Init();
    // Made here and not in a constructor, where the virtual `GetCatalogClass` would not reach a
    // descendant's override.
    FCatalog = GetCatalogClass().Create(this);
}

void TQXReportCustomChartCatalog::Dispose()
{
    // The collection refers to this component as its owner, so it goes while the base part is
    // still whole.
    FCatalog.reset();
    Inherited::Dispose();
}

void TQXReportCustomChartCatalog::SetCatalog(const TQXReportChartCatalogCollection* value)
{
    // Null is ignored, unlike in the chart item's `SetSeries`, where it clears.
    if (value && value != FCatalog.get())
        FCatalog->Assign(value);
}

void TQXReportCustomChartCatalog::ValidateRename(const fw::TComponent* /*component*/, fw::UnicodeView /*newName*/) const
{
}

// --- Registration

namespace {
// Startups not yet matched by a shutdown; the item kind stays registered while this is above zero.
int ChartUnitEntries = 0;
} // namespace

void QXReportChartUnitStartup()
{
    // The old value is tested: the first call sees 0 and registers, later ones only raise the
    // count.
    if (ChartUnitEntries++ > 0)
        return;
    fw::RegisterClass<TQXReportChartItemInfo>();
    fw::RegisterClass<TQXReportCustomChartCatalogItem>();
    fw::RegisterClass<TQXReportChartCatalogCollection>();
    fw::RegisterClass<TQXReportCustomChartCatalog>();
    folian::RegisterFolianItemClass(qxikReportChart, fw::ClassOf<TQXReportChartItemInfo>());
}

void QXReportChartUnitShutdown()
{
    // A surplus shutdown must not take the count below zero, or the next startup would not see 0
    // and register.
    if (ChartUnitEntries == 0)
        return;
    --ChartUnitEntries;
    if (ChartUnitEntries > 0)
        return;
    folian::UnregisterFolianItemClass(fw::ClassOf<TQXReportChartItemInfo>());
}

} // namespace tabulon
