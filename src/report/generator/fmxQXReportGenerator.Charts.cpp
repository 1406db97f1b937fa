// Charts: the series of a chart item fed to the host's chart catalog, which makes the chart's picture.

#include "report/generator/fmxQXReportGenerator.Internal.h"

#include "report/visuals/fmxQXReportChart.h"

#include "document/fmxCQXData.h"
#include "framework/core/fwScopeGuard.h"
#include "graphics/fmxQXGraphicsFM.h"
#include "style/fmxQXStyle.h"

#include <algorithm>
#include <functional>

namespace tabulon {

namespace {

/// What a series does with each record of one of its queries. `finish` ends the series with the answer.
using TRecordStep = std::function<TQXProceed(int recNo, bool& finish)>;

/// Runs one data query of a series: each record goes to `step`, with progress around the loop.
TQXProceed RunSeriesQuery(TCustomQXReportGenerator& generator, TQXReportChartSeriesItem& series,
    fw::UnicodeView dataQuery, TQXReportGenerationSession& session, const TRecordStep& step)
{
    fw::UnicodeString query(dataQuery);
    if (!generator.ProcessDataQuery(query, session))
        return qxStop;
    fw::Owned<TQXReportQueryProcessor> created;
    if (!generator.CreateQueryProcessor(query, session, created))
        return qxStop;
    if (!created)
        return generator.ShowError(qxrgeNoQueryProcessor, &series, query);
    if (!generator.ShowDataQueryProgress(nullptr, nullptr, qxrpsExecutingQuery, session.Count() + 1, 0))
        return qxStop;
    if (!created->Execute())
        return generator.ShowError(qxrgeQueryExecution, &series, query);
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

} // namespace

TQXProceed TCustomQXReportGenerator::ProcessChartSeries(
    TQXReportChartItemInfo& item, TQXReportChartSeriesItem& series, TQXReportGenerationSession& session)
{
    TQXReportCustomChartCatalog& catalog = *FChartCatalog;
    fw::UnicodeString title = series.Title;
    if (!ProcessString(title, session))
        return qxStop;
    if (!catalog.BeginSeries(title)) {
        if (!ShowError(qxrgeChartCannotAddSeries, &item, title))
            return qxStop;
        // A series the catalog refused gets no values and no labels.
        catalog.EndSeries();
        return qxGoOn;
    }
    fw::ScopeGuard endSeries([&] { catalog.EndSeries(); });
    if (series.DataQuery.empty())
        return ShowError(qxrgeChartNoDataQuery, &item, title);
    if (series.DataValueString.empty())
        return ShowError(qxrgeChartNoValueString, &item, series.Title);

    const bool labelPerValue = series.LabelsDataQuery.empty() && !series.LabelsValueString.empty();
    const TQXProceed values = RunSeriesQuery(*this, series, series.DataQuery, session, [&](int, bool& finish) {
        fw::Variant value;
        bool success = false;
        TQXProceed result = CalculateValueString(series.DataValueString, session, value, success, true);
        if (!result || !success) {
            finish = true;
            return result;
        }
        if (!VarToNumber(value, false)) {
            finish = true;
            return ShowError(qxrgeFieldUnsupportedType, &series, series.DataValueString);
        }
        fw::UnicodeString label;
        if (labelPerValue) {
            fw::Variant labelValue;
            result = CalculateValueString(series.LabelsValueString, session, labelValue, success, false);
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
            = RunSeriesQuery(*this, series, series.LabelsDataQuery, session, [&](int recNo, bool& finish) {
                  fw::Variant labelValue;
                  bool success = false;
                  const TQXProceed result
                      = CalculateValueString(series.LabelsValueString, session, labelValue, success, false);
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
        const folian::TQXStringList& fixed = *series.Labels();
        for (int k = 0; k < fixed.Count(); ++k)
            catalog.ChangeLabel(k, fixed.Get(k));
    }
    return qxGoOn;
}

TQXProceed TCustomQXReportGenerator::DoProcessChart(TQXReportChartItemInfo& item, folian::TCustomQXData& qxData,
    TQXReportGenerationSession& session, fw::Owned<folian::TQXGraphicFM>& picture)
{
    picture.reset();
    TQXReportCustomChartCatalog* catalog = FChartCatalog;
    if (!catalog || catalog->Catalog()->Count() == 0)
        return ShowError(qxrgeChartNoCatalog, &item, {});
    int kindIndex = catalog->Catalog()->FindByName(item.CatalogItemName);
    if (kindIndex < 0) {
        if (!ShowError(qxrgeChartNotInCatalog, &item, item.CatalogItemName))
            return qxStop;
        kindIndex = 0;
    }
    const TQXReportCustomChartCatalogItem& kind = *catalog->Catalog()->Items(kindIndex);
    TQXReportChartSeriesCollection& allSeries = *item.Series();
    int seriesCount = allSeries.Count();
    if (seriesCount > kind.MaxSeriesCount()) {
        seriesCount = std::max(kind.MaxSeriesCount(), 0);
        if (!ShowError(qxrgeChartCannotAddSeries, &item, allSeries.Items(seriesCount)->Title))
            return qxStop;
    }
    const folian::TQXStyle& style = *qxData.GetQXStyle();
    const int width = style.GetAsStandardPixels(item.ContentWidth);
    const int height = style.GetAsStandardPixels(item.ContentHeight);
    fw::UnicodeString title = item.ChartTitle;
    if (!ProcessString(title, session))
        return qxStop;
    if (!catalog->InitChartGeneration(width, height, kindIndex, title, false))
        return ShowError(qxrgeChartCannotInitialize, &item, title);

    bool stopped = false;
    try {
        for (int i = 0; i < seriesCount && !stopped; ++i)
            stopped = !ProcessChartSeries(item, *allSeries.Items(i), session);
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
        return ShowError(qxrgeChartCannotCreatePicture, &item, title);
    picture = std::move(made);
    return qxGoOn;
}

} // namespace tabulon
