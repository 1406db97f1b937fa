/*
 * Calls the report startup from four threads at once and then once more, and checks that the class
 * registry still finds the query processor and provider classes, in one case by a lower-case name.
 */
#include "report/data/fmxQXReportDataProvider.h"
#include "report/generator/fmxQXReportStartup.h"

#include <gtest/gtest.h>

#include <thread>
#include <vector>

using namespace tabulon;

TEST(ReportStartup, RegistersOnceFromAnyNumberOfCallers)
{
    std::vector<std::thread> callers;
    for (int i = 0; i < 4; ++i)
        callers.emplace_back([] { QXReportStartup(); });
    // The lookups wait for all callers, so they see completed registration and not a race.
    for (auto& caller : callers)
        caller.join();
    QXReportStartup();

    EXPECT_EQ(fw::FindClass("TQXReportQueryProcessor"), TQXReportQueryProcessor::StaticClass());
    EXPECT_EQ(
        fw::FindClass("tqxreportdataprovider", fw::TComponent::StaticClass()), TQXReportDataProvider::StaticClass());
    EXPECT_EQ(fw::FindClassRef<TQXReportStandardQueryProcessor>("TQXReportStandardQueryProcessor").Info(),
        TQXReportStandardQueryProcessor::StaticClass());
    for (auto name : {"TQXReportDBDataProvider", "TQXReportDBMemDataProvider", "TQXReportBindSourceDataProvider"})
        EXPECT_TRUE(fw::FindClassRef<TQXReportDataProvider>(name).Create(nullptr)) << name;
}
