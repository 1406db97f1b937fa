// Measures how a cross tab finds the result row of each record: 100,000 records keyed by a customer name
// and a date, 20,000 distinct keys, each record looked up among the rows made so far and a row added for
// a new key. Against it, on 2,000 records, the scan of every row with the query processor's `IsEqual`,
// whose cost grows with records times rows. Prints the fastest of five runs and checks that both find
// the same rows.

#include "BenchTiming.h"
#include "report/data/fmxQXReportDataProvider.h"
#include "report/generator/fmxQXReportCrossTab.h"

#include "framework/core/fwFormat.h"

#include <cstdio>
#include <vector>

using namespace tabulon;
using folian::bench::FastestMs;

namespace {

/// Records of a text, a date and an integer, held in memory; `Record` is the current one.
class MemoryProcessor : public TQXReportQueryProcessor {
public:
    explicit MemoryProcessor(int count)
    {
        for (int i = 0; i < count; ++i) {
            int key = (i * 7919) % 20000;
            FNames.push_back(fw::Format(u"Customer %d", key % 500));
            FDates.push_back(45000.0 + key / 500);
            FAmounts.push_back(i);
        }
    }

    int Record = 0;

    bool Execute() override { return true; }
    int GetRecordCount() override { return int(FNames.size()); }
    bool MoveToFirstRecord() override { return true; }
    bool MoveToNextRecord() override { return ++Record < int(FNames.size()); }
    bool MoveBy(std::uint32_t) override { return false; }
    TQXReportField GetField(fw::UnicodeView) override { return {}; }
    TQXReportField GetField(int index) override { return MakeField(std::uintptr_t(index) + 1); }
    TQXReportFieldType GetFieldType(TQXReportField f) override
    {
        static constexpr TQXReportFieldType types[] = {qxrftText, qxrftDate, qxrftInteger};
        return types[FieldKey(f) - 1];
    }
    fw::UnicodeString GetFieldName(TQXReportField) override { return {}; }
    int GetFieldCount() override { return 3; }
    fw::UnicodeString GetAsString(TQXReportField) override { return FNames[std::size_t(Record)]; }
    fw::TDateTime GetAsDateTime(TQXReportField) override { return FDates[std::size_t(Record)]; }
    std::int64_t GetAsInteger(TQXReportField) override { return FAmounts[std::size_t(Record)]; }
    bool IsFieldEmpty(TQXReportField) override { return false; }

private:
    std::vector<fw::UnicodeString> FNames;
    std::vector<double> FDates;
    std::vector<std::int64_t> FAmounts;
};

const std::vector<std::int32_t> Keys = {0, 1};

std::vector<int> ByIndex(MemoryProcessor& query)
{
    TQXCrossTabRowList rows;
    std::vector<int> found;
    for (query.Record = 0; query.Record < query.GetRecordCount(); ++query.Record) {
        int row = rows.GetIndexOfRecord(Keys, query, false);
        if (row < 0) {
            row = rows.Count();
            rows.AddItem(Keys, query, 0, query.Record);
        }
        found.push_back(row);
    }
    return found;
}

std::vector<int> ByScan(MemoryProcessor& query)
{
    TQXCrossTabRowList rows;
    std::vector<int> found;
    for (query.Record = 0; query.Record < query.GetRecordCount(); ++query.Record) {
        int row = -1;
        for (int r = 0; r < rows.Count() && row < 0; ++r) {
            const TQXCrossTabRowInfo& info = *rows.GetItem(r);
            if (query.IsEqual(query.GetField(0), info.KeyFieldValues[0], false)
                && query.IsEqual(query.GetField(1), info.KeyFieldValues[1], false))
                row = r;
        }
        if (row < 0) {
            row = rows.Count();
            rows.AddItem(Keys, query, 0, query.Record);
        }
        found.push_back(row);
    }
    return found;
}

} // namespace

int main()
{
    MemoryProcessor all(100000);
    MemoryProcessor few(2000);
    std::vector<int> indexed, scanned, indexedFew;
    double indexMs = FastestMs([&] { indexed = ByIndex(all); });
    double indexFewMs = FastestMs([&] { indexedFew = ByIndex(few); });
    double scanMs = FastestMs([&] { scanned = ByScan(few); });
    if (indexedFew != scanned) {
        std::printf("the index and the scan found different rows\n");
        return 1;
    }
    std::printf("rows of 100,000 records by index: %.1f ms\n", indexMs);
    std::printf("rows of 2,000 records by index: %.1f ms; by scanning every row: %.1f ms\n", indexFewMs, scanMs);
    return 0;
}
