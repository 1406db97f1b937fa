/*
 * Runs a generator over a template in a report helper's viewer, with data served by a real data
 * provider instead of an event. A test describes tables with typed columns, writes the template
 * and its main query, runs the generator and compares the paragraphs. For each query that reaches
 * it, the provider looks up the table by name and hands out a cursor that reads the table in
 * place. Errors are kept with their code, text and object, in the order they occur, and
 * ProceedOnError decides whether the run goes on.
 */
#pragma once

// Running the generator over a small template in tests: tables of named, typed fields served by a data
// provider, a viewer that holds the template, and the errors of the run in order.
//
//     Tables[u"Main"] = {{{u"Name", qxrftText}}, {{u"Ann"}, {u"Bob"}}};
//     Template({u"Hello {Name}"}, u"Main");
//     EXPECT_TRUE(Run());
//     EXPECT_EQ(Paragraphs(), (Lines{"Hello Ann", "Hello Bob"}));

#include "report/data/fmxQXReportDataProvider.h"
#include "report/generator/fmxQXReportDocObject.h"
#include "report/generator/fmxQXReportGenerationSession.h"
#include "report/generator/fmxQXReportGenerator.h"
#include "report/generator/fmxQXReportSampleFieldObjects.h"
#include "report/generator/fmxQXReportStartup.h"

#include "document/fmxCQXData.h"
#include "framework/core/fwStrUtils.h"
#include "framework/core/fwStream.h"
#include "hosts/headless/fwHeadlessHost.h"
#include "items/fmxQXItem.h"
#include "printing/fmxQXReport.h"
#include "style/fmxQXStyle.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace tabulon::generatortest {

using Lines = std::vector<std::string>;

// The type is declared here and not derived from the values, so a column of nulls or an empty
// table still has the intended type.
struct TestColumn {
    fw::UnicodeString Name;
    TQXReportFieldType Type = qxrftText;
};

/// Rows of values by column; a binary column holds its bytes as a text of code units below 256.
struct TestTable {
    std::vector<TestColumn> Columns;
    std::vector<std::vector<fw::Variant>> Rows;
    bool KnowsCount = true;
};

class TestTableProcessor : public TQXReportQueryProcessor {
    FW_CLASS(TestTableProcessor, TQXReportQueryProcessor)

public:
    // The table is referenced, not copied: it has to outlive the processor and keep its rows
    // unchanged while a cursor is open.
    explicit TestTableProcessor(const TestTable& table) : FTable(table) { }

    bool Execute() override { return true; }
    // A processor without records answers 0 even when it keeps no count.
    int GetRecordCount() override
    {
        return FTable.KnowsCount || FTable.Rows.empty() ? int(FTable.Rows.size()) : QXUnknownRecordCount;
    }
    // Goes back to row 0 and tells whether there is a record to read there.
    bool MoveToFirstRecord() override
    {
        FRow = 0;
        return !FTable.Rows.empty();
    }
    // Past the last record the position equals the row count, and reading a value there throws, so
    // callers must heed a false answer.
    bool MoveToNextRecord() override { return ++FRow < int(FTable.Rows.size()); }
    bool MoveBy(std::uint32_t distance) override
    {
        FRow += int(distance);
        return FRow < int(FTable.Rows.size());
    }
    // Key 0 stands for no field, so the first column gets key 1; Column and Value take the one off
    // again.
    TQXReportField GetField(fw::UnicodeView fieldName) override
    {
        for (std::size_t i = 0; i < FTable.Columns.size(); ++i)
            if (fw::SameText(FTable.Columns[i].Name, fieldName))
                return MakeField(i + 1);
        return {};
    }
    TQXReportField GetField(int index) override { return MakeField(std::uintptr_t(index) + 1); }
    TQXReportFieldType GetFieldType(TQXReportField field) override { return Column(field).Type; }
    fw::UnicodeString GetFieldName(TQXReportField field) override { return Column(field).Name; }
    int GetFieldCount() override { return int(FTable.Columns.size()); }
    fw::UnicodeString GetAsString(TQXReportField field) override { return VarToUStr(Value(field)); }
    std::int64_t GetAsInteger(TQXReportField field) override { return Value(field).AsInt64(); }
    double GetAsFloat(TQXReportField field) override { return Value(field).AsDouble(); }
    bool GetAsBoolean(TQXReportField field) override { return Value(field).AsBoolean(); }
    fw::TDateTime GetAsDateTime(TQXReportField field) override { return Value(field).AsDateTime(); }
    // Each code unit becomes one byte by its low eight bits, so a unit of 0x00FF is written as
    // 0xFF. The stream is rewound before it is handed over, as the reader would otherwise start at
    // the end.
    fw::Owned<fw::TStream> GetAsStream(TQXReportField field) override
    {
        const fw::UnicodeString text = VarToUStr(Value(field));
        auto stream = fw::Make<fw::TMemoryStream>();
        for (char16_t c : text) {
            const char byte = char(c & 0xFF);
            stream->Write(&byte, 1);
        }
        stream->SetPosition(0);
        return stream;
    }
    bool IsFieldEmpty(TQXReportField field) override { return Value(field).IsUnassignedOrNull(); }

private:
    const TestColumn& Column(TQXReportField field) const { return FTable.Columns.at(FieldKey(field) - 1); }
    // A row may be shorter than the column list: with two columns, a row holding only "Ann" gives
    // null for the second. A position outside the table is not tolerated and throws.
    fw::Variant Value(TQXReportField field) const
    {
        const auto& row = FTable.Rows.at(std::size_t(FRow));
        const std::size_t index = FieldKey(field) - 1;
        return index < row.size() ? row[index] : fw::Variant::Null();
    }

    const TestTable& FTable;
    int FRow = 0;
};

/// Serves the tables by name; any other query has no processor.
class TestTableProvider : public TQXReportDataProvider {
    FW_CLASS(TestTableProvider, TQXReportDataProvider)

public:
    using TQXReportDataProvider::TQXReportDataProvider;
    // A map keeps its entries in place when others are added, so open processors stay valid as
    // long as their own table is neither removed nor changed.
    std::map<fw::UnicodeString, TestTable> Tables;
    std::vector<fw::UnicodeString> Queries; ///< as the provider got them

    // The name is matched exactly, case included, and logged even when no table answers to it.
    fw::Owned<TQXReportQueryProcessor> CreateQueryProcessor(fw::UnicodeView dataQuery) override
    {
        Queries.emplace_back(dataQuery);
        auto it = Tables.find(fw::UnicodeString(dataQuery));
        if (it == Tables.end())
            return nullptr;
        return fw::Make<TestTableProcessor>(it->second);
    }
};

// The object is borrowed from the generator and may be gone after the run, so it is fit for use
// only while its owner is known to live.
struct ReportedError {
    TQXReportGeneratorError Code = qxrgeInternalError;
    fw::UnicodeString Text;
    fw::TObject* Object = nullptr;
};

class GeneratorTest : public ::testing::Test {
protected:
    GeneratorTest()
    {
        QXReportStartup();
        // Makes the sample field objects available to the templates, which a plain start-up call
        // is followed by here and not in the other fixture.
        QXRegisterSampleFieldObjects();
        Helper->Folian()->SetStyle(Style.get());
        // The provider is a member declared before the generator, so it exists by now and is
        // destroyed after it.
        Generator->SetDataProvider(Provider.get());
        Generator->OnError = [this](TCustomQXReportGenerator*, TQXReportGeneratorError code, fw::UnicodeView text,
                                 fw::TObject* object, bool& proceed) {
            Errors.push_back({code, fw::UnicodeString(text), object});
            proceed = ProceedOnError;
        };
    }

    folian::TCustomFolian* Viewer() const { return Helper->Folian(); }
    folian::TCustomQXData& Data() const { return *Viewer()->QXData(); }
    std::map<fw::UnicodeString, TestTable>& Tables() { return Provider->Tables; }

    /// One paragraph per text; the main data query when one is given.
    void Template(std::initializer_list<fw::UnicodeView> paragraphs, fw::UnicodeView mainQuery = {})
    {
        Viewer()->Clear();
        for (fw::UnicodeView p : paragraphs)
            Viewer()->AddNL(fw::UnicodeString(p), 0, 0);
        QXReportSetRootDataQuery(Viewer(), mainQuery, false);
    }

    bool Run() { return Generator->Execute(Viewer(), false); }

    /// The text of each paragraph; items that are not text show as their class name in brackets.
    Lines Paragraphs() const
    {
        Lines lines;
        folian::TCustomQXData& data = Data();
        for (int i = 0; i < data.GetItemCount(); ++i) {
            folian::TCustomQXItemInfo* item = data.GetItem(i);
            // The check for the first item guarantees that a line exists before the code below
            // appends to the last one. Items that continue a paragraph join its line, so "Hello "
            // and "Ann" in two styles give "Hello Ann".
            if (i == 0 || data.IsParaStart(i))
                lines.emplace_back();
            if (item->StyleNo >= 0)
                lines.back() += fw::UnicodeToUtf8(item->ItemText);
            else
                lines.back() += "[" + std::string(item->ClassName()) + "]";
        }
        return lines;
    }

    // For tests that care which errors occur and in what order, but not about their texts or
    // objects.
    std::vector<TQXReportGeneratorError> ErrorCodes() const
    {
        std::vector<TQXReportGeneratorError> codes;
        for (const ReportedError& e : Errors)
            codes.push_back(e.Code);
        return codes;
    }

    fw::THeadlessHost Host;
    fw::Owned<folian::TQXStyle> Style = fw::Make<folian::TQXStyle>(nullptr);
    fw::Owned<folian::TQXReportHelper> Helper = fw::Make<folian::TQXReportHelper>(nullptr);
    fw::Owned<TestTableProvider> Provider = fw::Make<TestTableProvider>(nullptr);
    fw::Owned<TQXReportGenerator> Generator = fw::Make<TQXReportGenerator>(nullptr);
    std::vector<ReportedError> Errors;
    bool ProceedOnError = true;
};

} // namespace tabulon::generatortest
