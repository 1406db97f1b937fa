/*
 * Puts a viewer or an editor on a shown form of the headless host and connects a generator to
 * tables held in memory. A test fills the tables, the paragraphs and the root query first and then
 * runs the generator. During the run each data query arrives at the generator's event, which logs
 * it and answers with a cursor over a copy of the matching rows. Errors arrive at a second event,
 * which logs them and decides whether the run goes on. The result is then read back from the same
 * control as plain text.
 */
#pragma once

// Report runs for tests: a generator beside a viewer (or an editor) on a form of the headless host, data
// queries answered from tables that the test writes, and the document as text to compare.
//
//     Table(u"people", {u"Name", u"Qty"}, {{u"A", 1}, {u"B", 2}});
//     Lines({u"{$header}", u"{Name}"});
//     SetRootQuery(u"people");
//     EXPECT_TRUE(Run());
//     EXPECT_EQ(Text(), u"A\nB");

#include "report/generator/fmxQXReportDocObject.h"
#include "report/generator/fmxQXReportGenerator.h"
#include "report/generator/fmxQXReportStartup.h"

#include "editor/fmxFolianEdit.h"
#include "hosts/headless/fwHeadlessDriver.h"
#include "hosts/headless/fwHeadlessHost.h"
#include "style/fmxQXStyle.h"
#include "viewer/fmxFolian.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace tabulon::testing {

using Row = std::vector<fw::Variant>;

/// A cursor over rows that a test wrote; the field types follow the first row's values.
class TRowsProcessor : public TQXReportQueryProcessor {
    FW_CLASS(TRowsProcessor, TQXReportQueryProcessor)

public:
    // Each row needs a value for each name, because the readers below index the rows without a
    // check.
    TRowsProcessor(std::vector<fw::UnicodeString> names, std::vector<Row> rows, bool knowsCount)
        : FNames(std::move(names)), FRows(std::move(rows)), FKnowsCount(knowsCount)
    {
    }

    bool Execute() override { return true; }
    // A processor without records answers 0 even when it keeps no count.
    int GetRecordCount() override { return FKnowsCount || FRows.empty() ? int(FRows.size()) : QXUnknownRecordCount; }
    // False means that there is no record at all; the position is set to 0 even then.
    bool MoveToFirstRecord() override
    {
        FRow = 0;
        return !FRows.empty();
    }
    // The position advances even when the answer is false, so after the last record it stands one
    // past the end, where Value gives null.
    bool MoveToNextRecord() override { return ++FRow < int(FRows.size()); }
    // The distance counts from the current record: from row 1 of five, a distance of 2 lands on
    // row 3, and 4 runs past the end and gives false.
    bool MoveBy(std::uint32_t distance) override
    {
        FRow += int(distance);
        return FRow < int(FRows.size());
    }
    // A field handle is the column number plus one, so column 0 has key 1 and the empty handle is
    // left to mean that no such name exists. Names are compared without regard to case.
    TQXReportField GetField(fw::UnicodeView name) override
    {
        for (std::size_t i = 0; i < FNames.size(); ++i)
            if (fw::SameText(FNames[i], name))
                return MakeField(i + 1);
        return {};
    }
    TQXReportField GetField(int index) override { return MakeField(std::uintptr_t(index) + 1); }
    // Rows with a null in this column are passed over, so {null, 5} takes its type from the 5. A
    // column without a single value counts as text.
    TQXReportFieldType GetFieldType(TQXReportField field) override
    {
        for (const Row& row : FRows)
            if (!row[Index(field)].IsUnassignedOrNull())
                return GetVariantType(row[Index(field)]);
        return qxrftText;
    }
    fw::UnicodeString GetFieldName(TQXReportField field) override { return FNames[Index(field)]; }
    int GetFieldCount() override { return int(FNames.size()); }
    fw::UnicodeString GetAsString(TQXReportField field) override { return Value(field).AsString(); }
    std::int64_t GetAsInteger(TQXReportField field) override { return Value(field).AsInt64(); }
    double GetAsFloat(TQXReportField field) override { return Value(field).AsDouble(); }
    bool GetAsBoolean(TQXReportField field) override { return Value(field).AsBoolean(); }
    // A date is read as the number it is stored as, not parsed from text.
    fw::TDateTime GetAsDateTime(TQXReportField field) override { return Value(field).AsDouble(); }
    bool IsFieldEmpty(TQXReportField field) override { return Value(field).IsUnassignedOrNull(); }

private:
    // Undoes the plus one of GetField; an empty handle must not get here, as 0 - 1 wraps round to
    // a huge index.
    std::size_t Index(TQXReportField field) const { return FieldKey(field) - 1; }
    fw::Variant Value(TQXReportField field) const
    {
        if (FRow < 0 || FRow >= int(FRows.size()))
            return fw::Variant::Null();
        return FRows[FRow][Index(field)];
    }

    std::vector<fw::UnicodeString> FNames;
    std::vector<Row> FRows;
    bool FKnowsCount;
    int FRow = 0;
};

// What a query name stands for. Each processor gets its own copy, so the same query can be open
// twice with independent positions.
struct QueryRows {
    std::vector<fw::UnicodeString> Names;
    std::vector<Row> Rows;
    bool KnowsCount = true;
};

template <class Control> class GeneratorFixture : public ::testing::Test {
protected:
    GeneratorFixture()
    {
        QXReportStartup();
        Form->SetBounds(0, 0, 500, 500);
        // The form owns the control from here on; View is only a pointer to it.
        View = Form->AddChild(fw::Make<Control>());
        View->SetStyle(Style.get());
        Form->Show();
        // A query without a table is still logged but leaves the processor untouched, so the
        // generator sees that this event supplied none.
        Generator->OnCreateQueryProcessor = [this](TCustomQXReportGenerator*, fw::UnicodeView query,
                                                fw::Owned<TQXReportQueryProcessor>& processor) {
            Queries.emplace_back(query);
            auto found = Tables.find(fw::UnicodeString(query));
            if (found != Tables.end())
                processor = fw::Make<TRowsProcessor>(found->second.Names, found->second.Rows, found->second.KnowsCount);
        };
        // An entry is the code's name, a space and the text, as in "qxrgeFieldUnknown Price".
        // Setting ProceedOnError to false makes the next error refuse to go on.
        Generator->OnError = [this](TCustomQXReportGenerator*, TQXReportGeneratorError code, fw::UnicodeView text,
                                 fw::TObject*, bool& proceed) {
            Errors.push_back(
                std::string(fw::EnumNames<TQXReportGeneratorError>()[code]) + " " + fw::UnicodeToUtf8(text));
            proceed = ProceedOnError;
        };
    }

    // A second call with the same query replaces the earlier rows.
    void Table(
        fw::UnicodeView query, std::vector<fw::UnicodeString> names, std::vector<Row> rows, bool knowsCount = true)
    {
        Tables[fw::UnicodeString(query)] = {std::move(names), std::move(rows), knowsCount};
    }
    /// One paragraph of style 0 for each text.
    void Lines(std::initializer_list<const char16_t*> paragraphs)
    {
        for (const char16_t* text : paragraphs)
            View->AddNL(text, 0, 0);
    }
    void SetRootQuery(fw::UnicodeView query) { QXReportSetRootDataQuery(View, query, false); }
    void SetScript(TQXReportScript index, fw::UnicodeView text) { QXReportSetScriptAsString(View, index, text, false); }
    bool Run() { return Generator->Execute(View, false); }

    /// The document: paragraphs on lines of their own, a page break as "<PB>", other items as "[item]".
    std::u16string Text() const
    {
        folian::TCustomQXData& data = *View->QXData();
        std::u16string text;
        for (int i = 0; i < data.GetItemCount(); ++i) {
            // The first item starts a paragraph too, and the check on i keeps the text from
            // opening with an empty line. A break before a second paragraph gives "A\n<PB>B".
            if (i > 0 && data.IsParaStart(i))
                text += u"\n";
            if (data.GetPageBreaksBeforeItems(i))
                text += u"<PB>";
            text += data.GetItemStyle(i) >= 0 ? data.GetItemTextW(i) : u"[item]";
        }
        return text;
    }

    // Members are built in this order: the host comes before the form, and both before the driver
    // that refers to them. Destruction runs the other way.
    fw::THeadlessHost Host;
    fw::Owned<fw::TForm> Form = fw::Make<fw::TForm>();
    fw::THeadlessDriver Driver{Host, *Form};
    fw::Owned<folian::TQXStyle> Style = fw::Make<folian::TQXStyle>(nullptr);
    Control* View = nullptr;
    fw::Owned<TQXReportGenerator> Generator = fw::Make<TQXReportGenerator>(nullptr);
    std::map<fw::UnicodeString, QueryRows> Tables;
    std::vector<fw::UnicodeString> Queries;
    std::vector<std::string> Errors;
    bool ProceedOnError = true;
};

using ViewerGeneratorTest = GeneratorFixture<folian::TFolian>;
using EditorGeneratorTest = GeneratorFixture<folian::TFolianEdit>;

} // namespace tabulon::testing
