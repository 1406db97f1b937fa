#include "report/generator/fmxQXReportStartup.h"

#include "report/data/fmxQXReportBindSourceDataProvider.h"
#include "report/data/fmxQXReportCharCodeCalculator.h"
#include "report/data/fmxQXReportDBDataProvider.h"
#include "report/data/fmxQXReportDataProvider.h"
#include "report/data/fmxQXReportDateTimeQueryProcessor.h"
#include "report/data/fmxQXReportMedianCalculator.h"
#include "report/data/fmxQXReportMemDataProvider.h"
#include "report/data/fmxQXReportPlugins.h"
#include "report/generator/fmxQXReportDocObject.h"
#include "report/generator/fmxQXReportGenerator.h"
#include "report/generator/fmxQXReportLocalize.h"
#include "report/generator/fmxQXReportSampleFieldObjects.h"
#include "report/generator/fmxQXReportTable.h"
#include "report/visuals/fmxQXReportChart.h"
#include "report/visuals/fmxQXReportShapeComponent.h"
#include "report/visuals/fmxQXReportShapeItem.h"
#include "report/visuals/fmxQXReportValueVisualizers.h"

#include <mutex>

namespace tabulon {

namespace {

/// The data providers and query processors, found by class name as component streams and design tools
/// name them.
void RegisterDataClasses()
{
    RegisterTQXReportQueryProcessorClass();
    fw::RegisterClass<TQXReportCustomDBDataProvider>();
    fw::RegisterClass<TQXReportDBDataProvider>();
    fw::RegisterClass<TQXReportDBMemDataProvider>();
    fw::RegisterClass<TQXReportBindSourceDataProvider>();
    fw::RegisterClass<TQXReportDBQueryProcessor>();
    fw::RegisterClass<TQXReportDBQueryProcessorWithConditions>();
    fw::RegisterClass<TQXReportTValueQueryProcessor>();
    fw::RegisterClass<TQXReportBindSourceAdapterQueryProcessor>();
}

/// The start-up list, lowest first: a registry exists before anything registers with it, the plug-in
/// manager before the field objects, all languages before the default is chosen (the last registration),
/// and the languages before any generator is made.
void StartUp()
{
    QXReportPluginManager();
    RegisterDataClasses();
    RegisterCharCodeCalculator();
    RegisterMedianCalculator();
    QXRegisterCalendarQueryProcessor();
    visuals::RegisterShapeItemClass();
    visuals::RegisterShapeControlClass();
    QXReportChartUnitStartup();
    visuals::QXReportVisualizersStartup();
    QXReportTableUnitStartup();
    QXRegisterSampleFieldObjects();
    ZTA_RegisterBuiltInLanguages();
    RegisterReportDocObjectClass();
    RegisterReportGeneratorClasses();
}

} // namespace

void QXReportStartup()
{
    static std::once_flag started;
    std::call_once(started, StartUp);
}

} // namespace tabulon
