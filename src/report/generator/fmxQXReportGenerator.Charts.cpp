// Charts: the series of a chart item fed to the host's chart catalog, which makes the chart's picture.

#include "report/generator/fmxQXReportGenerator.Internal.h"

#include "report/visuals/fmxQXReportChart.h"

#include "document/fmxCQXData.h"
#include "framework/core/fwScopeGuard.h"
#include "graphics/fmxQXGraphicsFM.h"
#include "style/fmxQXStyle.h"

#include <algorithm>
#include <functional>
#include <vector>

namespace tabulon {

namespace {

/// What a series does with each record of one of its queries. `finish` ends the series with the answer.
using TRecordStep = std::function<TQXProceed(int recNo, bool& finish)>;

/// Where a chart and one of its series stand. The host's handlers may change the document and the chart's
/// series while a chart is made, so both are found again by their numbers whenever they are needed.
struct TChartPlace {
    folian::TCustomQXData& QXData;
    int ItemNo = 0;
    int SeriesIndex = -1;

    /// The chart item, or null once a handler has removed it.
    TQXReportChartItemInfo* Chart() const
    {
        return ItemNo < QXData.GetItemCount() ? dynamic_cast<TQXReportChartItemInfo*>(QXData.GetItem(ItemNo)) : nullptr;
    }
    /// The series, or null once a handler has removed it or its chart.
    TQXReportChartSeriesItem* Series() const
    {
        TQXReportChartItemInfo* chart = Chart();
        if (!chart || SeriesIndex < 0 || SeriesIndex >= chart->Series()->Count())
            return nullptr;
        return chart->Series()->Items(SeriesIndex);
    }
};

/// Runs one data query of a series: each record goes to `step`, with progress around the loop.
TQXProceed RunSeriesQuery(TCustomQXReportGenerator& generator, const TChartPlace& place, fw::UnicodeView dataQuery,
    TQXReportGenerationSession& session, const TRecordStep& step)
{
    fw::UnicodeString query(dataQuery);
    if (!generator.ProcessDataQuery(query, session))
        return qxStop;
    fw::Owned<TQXReportQueryProcessor> created;
    if (!generator.CreateQueryProcessor(query, session, created))
        return qxStop;
    if (!created)
        return generator.ShowError(qxrgeNoQueryProcessor, place.Series(), query);
    if (!generator.ShowDataQueryProgress(nullptr, nullptr, qxrpsExecutingQuery, session.Count() + 1, 0))
        return qxStop;
    if (!created->Execute())
        return generator.ShowError(qxrgeQueryExecution, place.Series(), query);
    TQXReportQueryProcessor* queryProcessor = created.get();
    session.Push(std::move(created), nullptr, nullptr, {});
    TQXReportGenerationSessionItem* item = session.Items(session.Count() - 1);
    fw::ScopeGuard pop([&] { session.Pop(false); });

    if (!generator.ShowDataQueryProgress(nullptr, nullptr, qxrpsApplying, session.Count(), 0))
        return qxStop;
    const int count = queryProcessor->GetRecordCount();
    const bool known = count != QXUnknownRecordCount;
    int lastPercent = 0;
    int counter = 0;
    for (int recNo = 0; recNo < count; ++recNo) {
        item->RecNo = recNo;
        if (generator.OnProcessRecord)
            generator.OnProcessRecord(&generator, query, nullptr, nullptr, &session, recNo, queryProcessor);
        bool finish = false;
        if (TQXProceed result = step(recNo, finish); finish)
            return result;
        const int level = session.Count() - session.FinishedItemsCount();
        if (!generator.StepIt(nullptr, nullptr, level, lastPercent, counter, recNo, count, known))
            return qxStop;
        if (!queryProcessor->MoveToNextRecord())
            break;
    }
    if (lastPercent != 100 && !generator.ShowDataQueryProgress(nullptr, nullptr, qxrpsApplying, session.Count(), 100))
        return qxStop;
    const int level = session.Count() - session.FinishedItemsCount();
    return generator.ShowDataQueryProgress(nullptr, nullptr, qxrpsFinished, level, 100);
}

/// The fields of a series between `BeginSeries` and `EndSeries`, as they stood when it began.
struct TSeriesText {
    fw::UnicodeString DataQuery;
    fw::UnicodeString LabelsDataQuery;
    fw::UnicodeString LabelsValueString;
    fw::UnicodeString DataValueString;
    fw::UnicodeString Title;
    std::vector<fw::UnicodeString> Labels;

    explicit TSeriesText(const TQXReportChartSeriesItem& series)
        : DataQuery(series.DataQuery)
        , LabelsDataQuery(series.LabelsDataQuery)
        , LabelsValueString(series.LabelsValueString)
        , DataValueString(series.DataValueString)
        , Title(series.Title)
    {
        const folian::TQXStringList& fixed = *series.Labels();
        for (int k = 0; k < fixed.Count(); ++k)
            Labels.push_back(fixed.Get(k));
    }
};

/// Feeds the values and labels of a series that the catalog has begun.
TQXProceed FeedChartSeries(TCustomQXReportGenerator& generator, TQXReportCustomChartCatalog& catalog,
    const TChartPlace& place, const TSeriesText& series, fw::UnicodeView title, TQXReportGenerationSession& session)
{
    if (series.DataQuery.empty())
        return generator.ShowError(qxrgeChartNoDataQuery, place.Chart(), title);
    if (series.DataValueString.empty())
        return generator.ShowError(qxrgeChartNoValueString, place.Chart(), series.Title);

    const bool labelPerValue = series.LabelsDataQuery.empty() && !series.LabelsValueString.empty();
    const TQXProceed values = RunSeriesQuery(generator, place, series.DataQuery, session, [&](int, bool& finish) {
        fw::Variant value;
        bool success = false;
        TQXProceed result = generator.CalculateValueString(series.DataValueString, session, value, success, true);
        if (!result || !success) {
            finish = true;
            return result;
        }
        if (!VarToNumber(value, false)) {
            finish = true;
            return generator.ShowError(qxrgeFieldUnsupportedType, place.Series(), series.DataValueString);
        }
        fw::UnicodeString label;
        if (labelPerValue) {
            fw::Variant labelValue;
            result = generator.CalculateValueString(series.LabelsValueString, session, labelValue, success, false);
            if (!result || !success) {
                finish = true;
                return result;
            }
            label = VarToUStr(labelValue);
        }
        catalog.AddValue(value.AsDouble(), label);
        return qxGoOn;
    });
    if (!values)
        return values;

    if (!series.LabelsDataQuery.empty() && !series.LabelsValueString.empty()) {
        const TQXProceed labels
            = RunSeriesQuery(generator, place, series.LabelsDataQuery, session, [&](int recNo, bool& finish) {
                  fw::Variant labelValue;
                  bool success = false;
                  const TQXProceed result
                      = generator.CalculateValueString(series.LabelsValueString, session, labelValue, success, false);
                  if (!result || !success) {
                      finish = true;
                      return result;
                  }
                  catalog.ChangeLabel(recNo, VarToUStr(labelValue));
                  return qxGoOn;
              });
        if (!labels)
            return labels;
    } else if (series.LabelsValueString.empty()) {
        for (int k = 0; k < int(series.Labels.size()); ++k)
            catalog.ChangeLabel(k, series.Labels[k]);
    }
    return qxGoOn;
}

} // namespace

TQXProceed TCustomQXReportGenerator::ProcessChartSeries(
    folian::TCustomQXData& qxData, int itemNo, int seriesIndex, TQXReportGenerationSession& session)
{
    const TChartPlace place{qxData, itemNo, seriesIndex};
    TQXReportCustomChartCatalog& catalog = *FChartCatalog;
    const TSeriesText series(*place.Series());
    fw::UnicodeString title = series.Title;
    if (!ProcessString(title, session))
        return qxStop;
    if (!catalog.BeginSeries(title)) {
        if (!ShowError(qxrgeChartCannotAddSeries, place.Chart(), title))
            return qxStop;
        // A series the catalog refused gets no values and no labels.
        catalog.EndSeries();
        return qxGoOn;
    }
    // The catalog is the host's code: its EndSeries may raise, so it runs here and not from a destructor.
    return fw::ThenCleanUp(
        [&] { return FeedChartSeries(*this, catalog, place, series, title, session); }, [&] { catalog.EndSeries(); });
}

TQXProceed TCustomQXReportGenerator::DoProcessChart(folian::TCustomQXData& qxData, int itemNo,
    TQXReportGenerationSession& session, fw::Owned<folian::TQXGraphicFM>& picture)
{
    picture.reset();
    const TChartPlace place{qxData, itemNo};
    TQXReportCustomChartCatalog* catalog = FChartCatalog;
    if (!catalog || catalog->Catalog()->Count() == 0)
        return ShowError(qxrgeChartNoCatalog, place.Chart(), {});
    fw::UnicodeString kindName = place.Chart()->CatalogItemName;
    int kindIndex = catalog->Catalog()->FindByName(kindName);
    if (kindIndex < 0) {
        if (!ShowError(qxrgeChartNotInCatalog, place.Chart(), kindName))
            return qxStop;
        kindIndex = 0;
    }
    TQXReportChartItemInfo* chart = place.Chart();
    if (!chart)
        return qxGoOn;
    // A kind whose limit is negative takes no series at all.
    const int maxSeries = std::max(catalog->Catalog()->Items(kindIndex)->MaxSeriesCount(), 0);
    const int seriesCount = std::min(chart->Series()->Count(), maxSeries);
    const folian::TQXStyle& style = *qxData.GetQXStyle();
    const int width = style.GetAsStandardPixels(chart->ContentWidth);
    const int height = style.GetAsStandardPixels(chart->ContentHeight);
    fw::UnicodeString title = chart->ChartTitle;
    if (seriesCount < chart->Series()->Count()
        && !ShowError(qxrgeChartCannotAddSeries, chart, chart->Series()->Items(seriesCount)->Title))
        return qxStop;
    if (!ProcessString(title, session))
        return qxStop;
    if (!catalog->InitChartGeneration(width, height, kindIndex, title, false))
        return ShowError(qxrgeChartCannotInitialize, place.Chart(), title);

    bool stopped = false;
    try {
        // A handler may remove series, or the chart itself, while the earlier ones are made.
        for (int i = 0; i < seriesCount && !stopped; ++i) {
            if (!TChartPlace{qxData, itemNo, i}.Series())
                break;
            stopped = !ProcessChartSeries(qxData, itemNo, i, session);
        }
    } catch (...) {
        // The catalog ends every chart it started; its picture is of no use now.
        try {
            (void)catalog->DoneChartGeneration();
        } catch (...) {
            // The exception that passes is the first one.
        }
        throw;
    }
    fw::Owned<folian::TQXGraphicFM> made = catalog->DoneChartGeneration();
    if (stopped)
        return qxStop;
    if (!made)
        return ShowError(qxrgeChartCannotCreatePicture, place.Chart(), title);
    picture = std::move(made);
    return qxGoOn;
}

} // namespace tabulon
