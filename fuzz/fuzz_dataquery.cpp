// Data queries as templates and files bring them. The first byte chooses what the rest is:
//   0  the condition text of a dataset query (Orders,<text>), parsed and run over a small dataset, then the
//      main query of a report over that dataset, which is generated and shown the whole way out;
//   1  a calendar query, executed and walked, every field of every record read, then the main query of a
//      report that is generated and shown;
//   2  a database image, opened read-only; each of its tables is walked through the dataset query
//      processor, every value read as a report reads it, and the first is the main query of a report
//      that is generated and shown.
// Raising the framework's errors is a fine answer to bad input; anything else is a finding.

#include "FuzzEntry.h"
#include "FuzzReports.h"

#include "framework/core/fwStrUtils.h"
#include "framework/data/fwMemDataSet.h"
#include "framework/data/fwSQLiteDataSet.h"
#include "report/data/fmxQXReportDateTimeQueryProcessor.h"
#include "report/data/fmxQXReportMemDataProvider.h"

#include <sqlite3.h>

#include <algorithm>

namespace {

using namespace tabulon;

/// A provider whose in-memory datasets take conditions; the processor holds them without applying them.
class TConditionsProvider : public TQXReportDBMemDataProvider {
    FW_CLASS(TConditionsProvider, TQXReportDBMemDataProvider)

public:
    using TQXReportDBMemDataProvider::TQXReportDBMemDataProvider;

protected:
    bool DoesDataSetSupportConditions(fw::TDataSet& dataSet) override
    {
        return dynamic_cast<fw::TMemDataSet*>(&dataSet) != nullptr;
    }
};

constexpr int MaxRecords = 300;
constexpr int MaxTables = 16;

/// Reads every field of up to `MaxRecords` records, each as the report would.
void Walk(TQXReportQueryProcessor& p)
{
    int count = p.GetFieldCount();
    std::vector<TQXReportField> fields;
    for (int i = 0; i < count; ++i) {
        fields.push_back(p.GetField(i));
        p.GetFieldName(fields.back());
        p.GetFieldType(fields.back());
    }
    if (p.GetRecordCount() == 0)
        return;
    int records = 0;
    do {
        for (TQXReportField field : fields) {
            folian::fuzz::Tolerate([&] { p.GetAsVariant(field, true); });
            folian::fuzz::Tolerate([&] { p.GetAsString(field); });
            if (p.GetFieldType(field) >= qxrftBlob)
                if (auto stream = p.GetAsStream(field))
                    stream->Size();
        }
    } while (++records < MaxRecords && p.MoveToNextRecord());
}

void RunConditions(fw::ByteView text)
{
    fw::UnicodeString conditions = fw::Utf8ToUnicode(text);
    TQXReportConditions parsed;
    ParseConditions(conditions, parsed);

    auto orders = folian::fuzz::OrdersDataSet();
    auto provider = fw::Make<TConditionsProvider>(nullptr);
    provider->DataSets()->Add()->SetDataSet(orders.get());
    if (auto p = provider->CreateQueryProcessor(u"Orders," + conditions)) {
        auto* withConditions = static_cast<TQXReportDBQueryProcessorWithConditions*>(p.get());
        if (p->Execute())
            for (const auto& c : withConditions->Conditions())
                folian::fuzz::Tolerate([&] { p->IsEqual(p->GetField(c.FieldName), c.Value, false); });
    }
    const fw::UnicodeString lines[] = {u"{CustNo} {Name} {Price \"0.00\"}"};
    folian::fuzz::GenerateAndShow(*provider, u"Orders," + conditions, lines);
}

void RunCalendar(fw::ByteView text)
{
    const fw::UnicodeString query = fw::Utf8ToUnicode(text);
    auto provider = fw::Make<TQXReportDBMemDataProvider>(nullptr);
    const fw::UnicodeString lines[] = {u"{day} {day_of_week} {week} {month} {name} {short_name} {'=recno(0)'}"};
    folian::fuzz::GenerateAndShow(*provider, u"calendar:" + query, lines);

    TQXReportCalendarQueryProcessor p(query);
    if (!p.Execute())
        return;
    for (bool more = p.MoveToFirstRecord(); more; more = p.MoveToNextRecord())
        for (int i = 0; i < p.GetFieldCount(); ++i) {
            TQXReportField field = p.GetField(i);
            folian::fuzz::Tolerate([&] { p.GetAsVariant(field, false); });
        }
}

/// The table as the main query of a report whose template names each of its first fields.
void ShowTable(fw::TSQLiteDatabase& database, TQXReportDBDataProvider& provider, fw::UnicodeView name)
{
    auto query = fw::Make<fw::TSQLiteQuery>();
    query->SetDatabase(&database);
    query->SetSQL(u"SELECT * FROM " + provider.GetSQLIdentifier(name));
    fw::UnicodeString line;
    folian::fuzz::Tolerate([&] {
        query->Open();
        for (int i = 0; i < std::min(query->FieldCount(), folian::fuzz::MaxShown); ++i)
            line += u"{" + query->Fields(i)->FieldName() + u"} ";
        query->Close();
    });
    auto reportProvider = fw::Make<TQXReportDBDataProvider>(nullptr);
    TQXDataSetItem* item = reportProvider->DataSets()->Add();
    item->SetName(u"Rows");
    item->SetDataSet(query.get());
    const fw::UnicodeString lines[] = {line};
    folian::fuzz::GenerateAndShow(*reportProvider, u"Rows", lines);
}

void RunDatabase(fw::ByteView image)
{
    auto database = fw::Make<fw::TSQLiteDatabase>();
    try {
        database->OpenImage(image);
    } catch (const fw::Exception&) {
        return;
    }
    auto tables = fw::Make<fw::TSQLiteQuery>();
    tables->SetDatabase(database.get());
    tables->SetSQL(u"SELECT name FROM sqlite_master WHERE type = 'table'");
    std::vector<fw::UnicodeString> names;
    folian::fuzz::Tolerate([&] {
        for (tables->Open(); !tables->Eof() && names.size() < MaxTables; tables->Next())
            names.push_back(tables->Fields(0)->AsString());
    });
    auto provider = fw::Make<TQXReportDBDataProvider>(nullptr);
    for (const auto& name : names) {
        auto query = fw::Make<fw::TSQLiteQuery>();
        query->SetDatabase(database.get());
        query->SetSQL(u"SELECT * FROM " + provider->GetSQLIdentifier(name));
        auto p = fw::Make<TQXReportDBQueryProcessor>(TQXQueryDataSet(std::move(query)), qxrrcmUseIfAvailable);
        if (p->Execute())
            folian::fuzz::Tolerate([&] { Walk(*p); });
    }
    if (!names.empty())
        ShowTable(*database, *provider, names.front());
}

void Run(fw::ByteView data)
{
    if (data.empty())
        return;
    fw::ByteView rest = data.substr(1);
    switch (static_cast<unsigned char>(data[0]) % 3) {
    case 0:
        RunConditions(rest);
        break;
    case 1:
        RunCalendar(rest);
        break;
    default:
        RunDatabase(rest);
        break;
    }
}

/// A database of every storage class, as an image.
fw::RawByteString DatabaseImage()
{
    sqlite3* db = nullptr;
    sqlite3_open(":memory:", &db);
    sqlite3_exec(db,
        "CREATE TABLE \"Order Lines\"(i INTEGER, r REAL, s TEXT, b BLOB, d DATE, t BOOLEAN);"
        "INSERT INTO \"Order Lines\" VALUES (9223372036854775807, 1.5, 'O''Brien', X'00ff', '2024-02-29', 1);"
        "INSERT INTO \"Order Lines\" VALUES (NULL, NULL, NULL, NULL, NULL, NULL);"
        "CREATE TABLE x(a);",
        nullptr, nullptr, nullptr);
    sqlite3_int64 size = 0;
    unsigned char* bytes = sqlite3_serialize(db, "main", &size, 0);
    fw::RawByteString image(reinterpret_cast<const char*>(bytes), std::size_t(size));
    sqlite3_free(bytes);
    sqlite3_close(db);
    return image;
}

std::vector<fw::RawByteString> Seeds()
{
    return {
        fw::RawByteString(1, '\0') + "CustNo=5, Name='O''Brien', Paid=TRUE, Price=1.5",
        fw::RawByteString(1, '\0') + "Total=-" + fw::RawByteString(400, '9') + ", Code=" + fw::RawByteString(20, '9'),
        "\1days in month 2 of 2024",
        "\1DAYS  OF  MONTH 1 IN 2023",
        "\1months",
        "\1week",
        "\2" + DatabaseImage(),
    };
}

const folian::fuzz::Entry entry("dataquery", Run, Seeds);

} // namespace
