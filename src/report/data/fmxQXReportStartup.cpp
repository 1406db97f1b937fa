#include "report/data/fmxQXReportStartup.h"

#include "report/data/fmxQXReportDataProvider.h"
#include "report/data/fmxQXReportDateTimeQueryProcessor.h"

#include <mutex>

namespace tabulon {

namespace {

/// The start-up list, lowest first: a registry exists before anything registers with it.
void StartUp()
{
    RegisterTQXReportQueryProcessorClass();
    QXRegisterCalendarQueryProcessor();
}

} // namespace

void QXReportStartup()
{
    static std::once_flag started;
    std::call_once(started, StartUp);
}

} // namespace tabulon
