#pragma once

// Chart placeholders of report templates and the catalog through which an application draws charts.
//
// A chart item names a chart kind of the application's catalog, a title and data series (each a data
// query with value and label expressions). In a template it shows its title and a small icon of its chart
// type; the report generator feeds the series' values to the catalog and puts the picture it gets back in
// the item's place. The add-on has no chart engine: an application derives a catalog from
// `TQXReportCustomChartCatalog`, lists its chart kinds and implements the six operations of the chart
// protocol with a chart library of its own.
//
//   fmxQXReportChart.cpp          the series, the item's copying, capabilities and numbered properties,
//                                 the catalog classes and the registration of the item kind
//   fmxQXReportChart.Qxf.cpp      the item's native-format record
//   fmxQXReportChart.Paint.cpp    the placeholder and the five icons

#include "foundation/fmxQXClasses.h"
#include "items/fmxQXItem.Rect.h"

#include "framework/core/fwEnum.h"
#include "framework/core/fwEvent.h"
#include "framework/streaming/fwCollection.h"
#include "framework/streaming/fwComponent.h"

#include <cstdint>

namespace folian {
class TQXGraphicFM;
class TQXGraphicInterface;
class TQXFMXCanvas;
} // namespace folian

namespace tabulon {

/// The item kind of chart placeholders.
inline constexpr int qxikReportChart = -213;

/// What a chart kind draws; it chooses the placeholder's icon. The ordinals are stored.
FW_ENUM(TQXChartType, std::uint8_t, qxctPie, qxctLine, qxctBars, qxctArea, qxctPoints, qxctOther)

// --- Series

/// One data series of a chart: a data query whose records give the values, and optionally labels from the
/// same records, from a second query, or fixed. Queries and the title may hold template placeholders.
class TQXReportChartSeriesItem : public fw::TCollectionItem {
    FW_CLASS(TQXReportChartSeriesItem, fw::TCollectionItem)

public:
    using fw::TCollectionItem::TCollectionItem;

    fw::UnicodeString DataQuery;
    fw::UnicodeString LabelsDataQuery; ///< Optional: its records give the labels.
    fw::UnicodeString LabelsValueString; ///< A value string computed per record to give a label.
    fw::UnicodeString DataValueString; ///< A value string computed per record to give the value.
    fw::UnicodeString Title;

    /// Fixed labels, one a line. Never null.
    folian::TQXStringList* Labels() const { return FLabels.get(); }
    /// Copies the lines of `value` (none for null).
    void SetLabels(const folian::TQXStringList* value);

    /// From another series item: all six fields, the labels by content.
    void Assign(const fw::TPersistent* source) override;

private:
    fw::Owned<folian::TQXStringList> FLabels = fw::Make<folian::TQXStringList>();
};

class TQXReportChartSeriesCollection : public fw::TCollection {
    FW_CLASS(TQXReportChartSeriesCollection, fw::TCollection)

public:
    TQXReportChartSeriesCollection() : fw::TCollection(fw::ClassOf<TQXReportChartSeriesItem>()) { }

    TQXReportChartSeriesItem* Add() { return static_cast<TQXReportChartSeriesItem*>(TCollection::Add()); }
    TQXReportChartSeriesItem* Items(int index) const { return fw::ItemAs<TQXReportChartSeriesItem>(*this, index); }
    /// Copies `value` into the item at the index.
    void SetItems(int index, const TQXReportChartSeriesItem* value) { Items(index)->Assign(value); }
};

// --- The chart item

/// Numbered properties of the chart item, for undoable editing. Series field k of series i is
/// `QXChartPropSeriesFirst` + 20 * i + k, with k one of the `QXChartSeriesField...` numbers.
inline constexpr int QXChartPropSeriesCount = 200; ///< integer: 0 to `QXChartMaxEditedSeriesCount`
inline constexpr int QXChartPropIconType = 201; ///< integer: the ordinal of `ChartIconType`
inline constexpr int QXChartPropCatalogItemName = 300; ///< string
inline constexpr int QXChartPropChartTitle = 301; ///< string
inline constexpr int QXChartPropSeriesFirst = 310;
inline constexpr int QXChartPropSeriesStride = 20;
inline constexpr int QXChartSeriesFieldDataQuery = 0;
inline constexpr int QXChartSeriesFieldLabelsDataQuery = 1;
inline constexpr int QXChartSeriesFieldDataValueString = 2;
inline constexpr int QXChartSeriesFieldLabelsValueString = 3;
inline constexpr int QXChartSeriesFieldLabels = 4; ///< the labels as text, a line each
inline constexpr int QXChartSeriesFieldTitle = 5;
/// The most series that editing sets; a file may hold more.
inline constexpr int QXChartMaxEditedSeriesCount = 100;

/// A chart placeholder: a rectangle item of a given content size whose chart the report generator asks
/// the catalog for.
class TQXReportChartItemInfo : public folian::TQXDefinedRectItemInfo {
    FW_CLASS(TQXReportChartItemInfo, folian::TQXDefinedRectItemInfo)

public:
    explicit TQXReportChartItemInfo(folian::TCustomQXData* qxData);

    fw::UnicodeString CatalogItemName; ///< the chart kind's `Name` in the catalog
    fw::UnicodeString ChartTitle; ///< may hold template placeholders
    TQXChartType ChartIconType = qxctBars;

    /// Never null.
    TQXReportChartSeriesCollection* Series() const { return FSeries.get(); }
    /// Copies the series of `value` (deep).
    void SetSeries(const TQXReportChartSeriesCollection* value);

    /// From another chart item: its kind name, title, icon and series; then the rectangle properties.
    void Assign(const fw::TPersistent* source) override;
    /// `qxbpDrawingChangesFont` and `qxbpResizable` are true.
    bool GetBoolValue(folian::TQXItemBoolProperty prop) const override;
    /// `qxbpPrintToBMP` is false: the item prints directly.
    bool GetBoolValueEx(folian::TQXItemBoolPropertyEx prop, folian::TQXStyle* style) const override;

    // --- Numbered properties (see the QXChartProp constants)
    /// Setting the series count outside 0 to 100 answers false and changes nothing.
    bool SetExtraIntPropertyEx(int prop, int value) override;
    bool GetExtraIntPropertyEx(int prop, int& value) const override;
    /// Series fields 6 to 19 answer false; ids beyond the last series go to the base item.
    bool SetExtraStrPropertyEx(int prop, const fw::UnicodeString& value) override;
    bool GetExtraStrPropertyEx(int prop, fw::UnicodeString& value) const override;

    // --- Native format (fmxQXReportChart.Qxf.cpp)
    void SaveQXF(fw::TStream& stream, folian::TCustomQXData* qxData, int itemNo, int aParaNo,
        const fw::UnicodeString& name, folian::TQXMultiDrawItemPart* part, bool forceSameAsPrev,
        const folian::TQXScreenAndDevice* sad) override;
    /// The rectangle's lines, then "charttemplate", "charttitle" and "charticon" when they differ from
    /// the defaults, then "seriescount" and six lines for each series when there are series.
    int GetQXFExtraPropertyCount() override;
    void SaveQXFExtraProperties(fw::TStream& stream) override;
    /// "seriescount" makes that many series (held against the lines that remain of the record, not the
    /// editing limit); a series key sets a field of a series that exists; "charticon" takes 0 to 5.
    bool SetExtraCustomProperty(fw::ByteView name, const fw::UnicodeString& value) override;
    bool ReadQXFLine(fw::ByteView s, folian::TCustomQXData* qxData, int& readType, int lineNo, int lineCount,
        fw::UnicodeString& name, folian::TQXFReadMode& readMode, folian::TQXFReadState& readState, bool utf8Strings,
        bool utf8Complete, bool& assStyleNameUsed, int pixelsPerInch) override;

    // --- Painting (fmxQXReportChart.Paint.cpp)
    /// The rectangle item's background, border and selection, then the placeholder in the content box.
    void Paint(float x, float y, folian::TQXFMXCanvas& canvas, folian::TQXItemDrawStates state,
        folian::TQXDrawLineInfo* dli, folian::TCustomQXFormattedData* qxData, bool forMetafile,
        bool noMetafiles) override;
    /// On paper: the placeholder in black (for the colour mode) in the content box inside the border.
    void Print(folian::TQXFMXCanvas& canvas, float x, float y, float x2, bool printing, bool preview, bool correction,
        const folian::TQXScreenAndDevice& sad, int part, folian::TQXColorMode colorMode,
        folian::TCustomQXFormattedData* qxData, int dItemNo, int pageNo, bool forMetafile) override;
    /// The title on top of `r` and the icon of `ChartIconType` in the largest centred square below it, in
    /// `foreground` on `background` (0: none). `sad` describes the printer, null for the screen.
    void DoPaint(fw::TRectF r, folian::TQXFMXCanvas& canvas, folian::TCustomQXData* qxData,
        const folian::TQXScreenAndDevice* sad, float pixelsPerInch, fw::TAlphaColor foreground,
        fw::TAlphaColor background);

    /// Draws the icon of a chart type into `rect` with the pen and brush set; nothing below 20 pixels.
    static void DrawIcon(TQXChartType chartType, folian::TQXGraphicInterface& graphicInterface,
        folian::TQXFMXCanvas* canvas, const fw::TRectF& rect);
    static void DrawBarsIcon(folian::TQXGraphicInterface& gi, folian::TQXFMXCanvas* canvas, const fw::TRectF& rect);
    static void DrawLineIcon(folian::TQXGraphicInterface& gi, folian::TQXFMXCanvas* canvas, const fw::TRectF& rect);
    static void DrawAreaIcon(folian::TQXGraphicInterface& gi, folian::TQXFMXCanvas* canvas, const fw::TRectF& rect);
    static void DrawPointsIcon(folian::TQXGraphicInterface& gi, folian::TQXFMXCanvas* canvas, const fw::TRectF& rect);
    static void DrawPieIcon(folian::TQXGraphicInterface& gi, folian::TQXFMXCanvas* canvas, const fw::TRectF& rect);

private:
    /// The series of a numbered id and its field, or false for an id outside the series.
    bool SeriesField(int prop, TQXReportChartSeriesItem*& series, int& field) const;

    fw::Owned<TQXReportChartSeriesCollection> FSeries = fw::Make<TQXReportChartSeriesCollection>();
    int FQXFLinesLeft = -1; ///< while a record is read: its lines after the current one
};

// --- The catalog

/// A chart kind that a catalog offers.
class TQXReportCustomChartCatalogItem : public fw::TCollectionItem {
    FW_CLASS(TQXReportCustomChartCatalogItem, fw::TCollectionItem)

public:
    using fw::TCollectionItem::TCollectionItem;

    static void Publish(fw::Properties<TQXReportCustomChartCatalogItem>& table);

    /// What chart items name the kind by; case matters.
    const fw::UnicodeString& Name() const { return FName; }
    /// A different name is stored and then `OnRenamed` fires.
    void SetName(fw::UnicodeView value);
    fw::UnicodeString Title; ///< human-readable
    /// How many sample series a preview of the kind shows; the generator does not read it.
    int MaxPreviewSeriesCount = 1;
    fw::TNotifyEvent OnRenamed;

    /// The most series a chart of the kind takes (`GetMaxSeriesCount`).
    int MaxSeriesCount() const { return GetMaxSeriesCount(); }
    /// 1 in the base.
    virtual int GetMaxSeriesCount() const { return 1; }
    /// `qxctOther` in the base.
    virtual TQXChartType GetChartType() const { return qxctOther; }
    /// The type of the series at the index; `qxctOther` in the base.
    virtual TQXChartType GetSeriesChartType(int /*seriesIndex*/) const { return qxctOther; }

    /// "Name (Title)", or "(Title)" without a name, or the name alone when the title is empty or equal.
    fw::UnicodeString DisplayName() const override;
    /// From another catalog item: name (without `OnRenamed`), title and `MaxPreviewSeriesCount`.
    void Assign(const fw::TPersistent* source) override;

private:
    fw::UnicodeString FName;
};

class TQXReportCustomChartCatalog;

/// The chart kinds of a catalog. A descendant collection holds descendant kinds through `GetItemClass`.
class TQXReportChartCatalogCollection : public fw::TCollection {
    FW_CLASS(TQXReportChartCatalogCollection, fw::TCollection)

public:
    using ConstructorArgs = fw::ConstructorArgs<TQXReportCustomChartCatalog*>;

    explicit TQXReportChartCatalogCollection(TQXReportCustomChartCatalog* owner);

    /// The item class of the collection.
    static fw::ClassRef<TQXReportCustomChartCatalogItem> GetItemClass();

    TQXReportCustomChartCatalogItem* Items(int index) const
    {
        return fw::ItemAs<TQXReportCustomChartCatalogItem>(*this, index);
    }
    /// The index of the first kind whose name is `name` exactly, or -1.
    int FindByName(fw::UnicodeView name) const;
    /// That kind, or null.
    TQXReportCustomChartCatalogItem* FindItemByName(fw::UnicodeView name) const;

protected:
    /// For a descendant that holds descendant kinds.
    TQXReportChartCatalogCollection(
        TQXReportCustomChartCatalog* owner, fw::ClassRef<TQXReportCustomChartCatalogItem> itemClass);
};

/// The catalog component: the chart kinds an application offers, and the chart protocol through which the
/// report generator makes one chart. For one chart item the generator calls `InitChartGeneration`; then,
/// for each series in order, `BeginSeries`, any number of `AddValue`, any number of `ChangeLabel` and
/// `EndSeries`; then `DoneChartGeneration`. `EndSeries` follows every `BeginSeries` (unless a refused one
/// stops the generation) and `DoneChartGeneration` every `InitChartGeneration` that answered true, also
/// when generation stops or an exception passes. All calls come from the generating thread.
class TQXReportCustomChartCatalog : public fw::TComponent {
    FW_CLASS(TQXReportCustomChartCatalog, fw::TComponent)

public:
    using fw::TComponent::TComponent;

    /// Never null once made.
    TQXReportChartCatalogCollection* Catalog() const { return FCatalog.get(); }
    /// Copies the kinds of `value`.
    void SetCatalog(const TQXReportChartCatalogCollection* value);

    /// The collection class that `Catalog` is made of.
    virtual fw::ClassRef<TQXReportChartCatalogCollection> GetCatalogClass() const;
    /// Starts a chart of `width` × `height` standard pixels of the kind at `catalogIndex`, titled `title`;
    /// `previewMode` is false for the generator. False refuses the chart.
    virtual bool InitChartGeneration(
        int width, int height, int catalogIndex, const fw::UnicodeString& title, bool previewMode)
        = 0;
    /// A new picture of the whole chart, which the caller then owns, or null.
    virtual fw::Owned<folian::TQXGraphicFM> DoneChartGeneration() = 0;
    /// Appends a value to the current series; the label may be empty.
    virtual void AddValue(double value, const fw::UnicodeString& label) = 0;
    /// Sets the label of the value at `dataIndex` (from 0) of the current series.
    virtual void ChangeLabel(int dataIndex, const fw::UnicodeString& label) = 0;
    /// False refuses the series.
    virtual bool BeginSeries(const fw::UnicodeString& title) = 0;
    virtual void EndSeries() = 0;

protected:
    void Init() override;
    void Dispose() override;
    /// Every name of an owned component is accepted.
    void ValidateRename(const fw::TComponent* component, fw::UnicodeView newName) const override;

private:
    fw::Owned<TQXReportChartCatalogCollection> FCatalog;
};

/// Registers the chart item for its kind with the item factory, once however often it is called;
/// `QXReportChartUnitShutdown` takes it back after as many calls.
void QXReportChartUnitStartup();
void QXReportChartUnitShutdown();

} // namespace tabulon
