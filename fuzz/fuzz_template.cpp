// Report templates: the bytes are the UTF-8 text of a template, one paragraph per line, over fixed data.
// A line "@main QUERY" sets the main data query, and "@start", "@before", "@after" or "@end" followed by a
// text adds a line to that script. Report tables: "@table ROWS COLS" adds one (at most 12 × 12), and the
// lines after it fill the last one: "@cell ROW COL TEXT", "@cellquery ROW COL QUERY", "@rule FIRST COUNT
// QUERY", "@copy FIRSTCOL COUNT SPACING MAX", "@essential", "@keys NAMES" and "@script N LINE" (of the last
// rule), "@sub FIRST COUNT LEFT RIGHT MERGE QUERY" (a sub-rule of the last rule; "@subsub" of its last
// sub-rule), "@cross MODE FIRSTROW COLUMN MAXCOLS TEXT", "@level FIELD CAPTION SORT MAXCOLS [MIN MAX STEP]",
// "@levelquery QUERY" (of the last level), "@bar ROW COL VALUE" and "@scale ROW COL VALUE". Numbers are taken as they
// come: the validity tests must hold whatever they are. The template is generated in a viewer, then formatted, painted,
// printed and saved in the native format and as RTF, and the saved report must load again.
//
// The data: "Orders" (text, integer, float, date, Boolean, a PNG picture and an RTF document, Null in the
// last record) and "Lines" (one integer), besides the calendar queries that the add-on serves. Whatever
// the template holds, `Execute` must return (no exception leaves it) and the report must be usable.

#include "FuzzEntry.h"
#include "FuzzPrinting.h"
#include "FuzzViewer.h"

#include "framework/core/fwStrUtils.h"
#include "framework/drawing/fwBitmap.h"
#include "report/data/fmxQXReportDataProvider.h"
#include "report/generator/fmxQXReportDocObject.h"
#include "report/generator/fmxQXReportGenerator.h"
#include "report/generator/fmxQXReportSampleFieldObjects.h"
#include "report/generator/fmxQXReportStartup.h"
#include "report/generator/fmxQXReportTable.h"

#include <charconv>

#include <algorithm>
#include <cstdlib>
#include <map>
#include <vector>

namespace {

using namespace tabulon;

// Turns a text into a report template inside a viewer, runs the report generator over two fixed
// in-memory tables and checks that the saved result loads again. `Run` drives it: `BuildTemplate`
// splits the text into lines and hands the "@" lines it does not handle itself to `TableBuilder`,
// which remembers the last table, rule and sub-rule between lines. During generation the provider
// looks up a table by its query text and hands out a processor, a cursor over rows that are shared
// and never change. Failures of the native round trip end in `abort`, which is how a fuzzer
// notices them.
struct Column {
    fw::UnicodeString Name;
    TQXReportFieldType Type = qxrftText;
};

// Each row needs one value per column, in the order of `Columns`: a field key found through the
// columns also indexes the row, and `at` throws if the row is shorter.
struct Table {
    std::vector<Column> Columns;
    std::vector<std::vector<fw::Variant>> Rows; ///< a binary value is its bytes as a text of units below 256
};

// The cast to `unsigned char` keeps each unit below 256. The first byte of a PNG, 0x89, becomes
// 0x0089, where a signed `char` would be sign-extended to 0xFF89. `TableProcessor::GetAsStream` is
// the way back.
fw::UnicodeString AsByteText(const std::string& bytes)
{
    fw::UnicodeString text;
    for (char c : bytes)
        text += char16_t(static_cast<unsigned char>(c));
    return text;
}

// Built on the first call and kept until the program ends. Processors hold references into this
// map, so it must stay unchanged once it is built.
const std::map<fw::UnicodeString, Table>& Tables()
{
    static const std::map<fw::UnicodeString, Table> tables = [] {
        fw::TBitmap bitmap(8, 4);
        bitmap.Clear(0xFF204080);
        const fw::UnicodeString png = AsByteText(bitmap.SaveToBytes("png"));
        const fw::UnicodeString rtf = AsByteText("{\\rtf1\\ansi {\\b Bold} and {\\i {Name}} plain\\par}");
        std::map<fw::UnicodeString, Table> result;
        // The values are picked to be awkward: an apostrophe, a name that itself looks like a
        // field code, a negative quantity, a price that rounds near zero, an empty document and a
        // record of Nulls only. The values follow the column order Name, Qty, Price, Day, Paid,
        // Photo, Notes.
        result[u"Orders"] = {{{u"Name", qxrftText}, {u"Qty", qxrftInteger}, {u"Price", qxrftFloat}, {u"Day", qxrftDate},
                                 {u"Paid", qxrftBoolean}, {u"Photo", qxrftPng}, {u"Notes", qxrftRTF}},
            {{u"O'Brien", std::int64_t(90), 2.5, fw::Variant::FromDateTime(45000), true, png, rtf},
                {u"{Name} %Total", std::int64_t(-1440), -0.005, fw::Variant::FromDateTime(0), false, png, u""},
                {fw::Variant::Null(), fw::Variant::Null(), fw::Variant::Null(), fw::Variant::Null(),
                    fw::Variant::Null(), fw::Variant::Null(), fw::Variant::Null()}}};
        result[u"Lines"] = {{{u"Amount", qxrftInteger}}, {{std::int64_t(1)}, {std::int64_t(2)}, {std::int64_t(3)}}};
        return result;
    }();
    return tables;
}

// A cursor over one table. `FRow` is the current record, and any position outside the rows reads
// as Null instead of failing. Fields are passed around as one-based column keys, so the first
// column has key 1 and a key of 0 names no column.
class TableProcessor : public TQXReportQueryProcessor {
public:
    explicit TableProcessor(const Table& table) : FTable(table) { }

    bool Execute() override { return true; }
    int GetRecordCount() override { return int(FTable.Rows.size()); }
    bool MoveToFirstRecord() override
    {
        FRow = 0;
        return !FTable.Rows.empty();
    }
    // Steps first and tests afterwards, so the call that answers false leaves the cursor behind
    // the last row, where `Value` gives Null.
    bool MoveToNextRecord() override { return ++FRow < int(FTable.Rows.size()); }
    bool MoveBy(std::uint32_t distance) override
    {
        // The sum is taken in 64 bits because `distance` can exceed an `int`. With 3 rows and the
        // cursor on 1, a distance of 4294967295 is cut to 3, which is behind the last row, and the
        // answer is false.
        FRow = int(std::min<std::int64_t>(std::int64_t(FRow) + distance, std::int64_t(FTable.Rows.size())));
        return FRow < int(FTable.Rows.size());
    }
    TQXReportField GetField(fw::UnicodeView fieldName) override
    {
        for (std::size_t i = 0; i < FTable.Columns.size(); ++i)
            if (fw::SameText(FTable.Columns[i].Name, fieldName))
                return MakeField(i + 1);
        // An unknown name is answered with a default field, while an index out of range throws in
        // the overload below.
        return {};
    }
    TQXReportField GetField(int index) override
    {
        // Tested before the conversion to unsigned, which would turn a negative index into a huge
        // key.
        if (index < 0 || index >= int(FTable.Columns.size()))
            throw fw::EListError("no such field");
        return MakeField(std::uintptr_t(index) + 1);
    }
    TQXReportFieldType GetFieldType(TQXReportField field) override { return Col(field).Type; }
    fw::UnicodeString GetFieldName(TQXReportField field) override { return Col(field).Name; }
    int GetFieldCount() override { return int(FTable.Columns.size()); }
    fw::UnicodeString GetAsString(TQXReportField field) override { return VarToUStr(Value(field)); }
    std::int64_t GetAsInteger(TQXReportField field) override { return Value(field).AsInt64(); }
    double GetAsFloat(TQXReportField field) override { return Value(field).AsDouble(); }
    bool GetAsBoolean(TQXReportField field) override { return Value(field).AsBoolean(); }
    fw::TDateTime GetAsDateTime(TQXReportField field) override { return Value(field).AsDateTime(); }
    fw::Owned<fw::TStream> GetAsStream(TQXReportField field) override
    {
        auto stream = fw::Make<fw::TMemoryStream>();
        // One unit gives one byte, undoing `AsByteText`. This suits the picture and the RTF text,
        // whose units are all below 256; of larger units only the low byte would remain.
        for (char16_t c : VarToUStr(Value(field))) {
            const char byte = char(c & 0xFF);
            stream->Write(&byte, 1);
        }
        // Writing leaves the position at the end, so without this a reader would find nothing.
        stream->SetPosition(0);
        return stream;
    }
    // Only a missing value counts as empty. The Notes of the second order are a text of length
    // zero, not Null, and so do not count.
    bool IsFieldEmpty(TQXReportField field) override { return Value(field).IsUnassignedOrNull(); }

private:
    // A key of 0 wraps around to the largest index when 1 is subtracted, and `at` then throws
    // instead of reading outside the columns.
    const Column& Col(TQXReportField field) const { return FTable.Columns.at(FieldKey(field) - 1); }
    fw::Variant Value(TQXReportField field) const
    {
        if (FRow < 0 || FRow >= int(FTable.Rows.size()))
            return fw::Variant::Null();
        return FTable.Rows[std::size_t(FRow)].at(FieldKey(field) - 1);
    }

    // Refers into the static map of `Tables`, which outlives the processors.
    const Table& FTable;
    int FRow = 0;
};

class TableProvider : public TQXReportDataProvider {
public:
    using TQXReportDataProvider::TQXReportDataProvider;

    // Blanks around the name are dropped before the lookup. Any query that is not a table name,
    // including the calendar ones, gives a null result.
    fw::Owned<TQXReportQueryProcessor> CreateQueryProcessor(fw::UnicodeView dataQuery) override
    {
        auto it = Tables().find(fw::UnicodeString(fw::Trim(dataQuery)));
        if (it == Tables().end())
            return nullptr;
        return fw::Make<TableProcessor>(it->second);
    }
};

/// The next word of `line` (blanks before it skipped); `line` moves behind it.
fw::UnicodeString Word(fw::UnicodeView& line)
{
    while (!line.empty() && line.front() == u' ')
        line.remove_prefix(1);
    // Without a further blank `find` gives `npos`, and `min` turns that into the length, so the
    // last word runs to the end. From " 12 34" the word is "12" and " 34" remains; at the end of
    // the line the word is empty.
    const std::size_t end = std::min(line.find(u' '), line.size());
    fw::UnicodeString word(line.substr(0, end));
    line.remove_prefix(end);
    return word;
}

/// The next word of `line` as a number; 0 when it is none.
int Number(fw::UnicodeView& line)
{
    std::string digits;
    // Only the low seven bits are kept, so that `from_chars` gets plain ASCII. A character above
    // that range may therefore turn into a digit.
    for (char16_t c : Word(line))
        digits += char(c & 0x7F);
    int value = 0;
    // Reading stops at the first character that does not fit, so "12x" gives 12. A number too
    // large for `int` leaves `value` at 0, as 2147483648 does. The word is used up in either case,
    // which keeps the following arguments in step.
    std::from_chars(digits.data(), digits.data() + digits.size(), value);
    return value;
}

/// The rest of `line` after one blank.
fw::UnicodeString Rest(fw::UnicodeView line)
{
    // Only one blank is the separator; further ones belong to the text and are kept.
    if (!line.empty() && line.front() == u' ')
        line.remove_prefix(1);
    return fw::UnicodeString(line);
}

/// Report tables described by "@" lines of the template.
struct TableBuilder {
    // The viewer owns the table items, and the pointers below only borrow from it. They hold as
    // long as the viewer is not cleared while lines are being applied.
    folian::TCustomFolian& Viewer;
    TQXReportTableItemInfo* Table = nullptr;
    TQXRowGenerationRule* Rule = nullptr;
    TQXRowGenerationNestedRule* SubRule = nullptr;

    // Needs `Table` to be set. Both numbers are consumed even when the result is null, so the
    // caller can still take the rest of the line as its text.
    TQXReportTableCellData* Cell(fw::UnicodeView& line) const
    {
        const int row = Number(line);
        const int col = Number(line);
        if (row < 0 || col < 0 || row >= Table->GetRowCount() || col >= Table->GetColCount())
            return nullptr;
        return Table->GetReportCells(row, col);
    }

    // The statements read the line from left to right, so their order is the syntax. "0 1 -1
    // 2147483647 1 Lines" gives first row 0, one row, -1 and 2147483647 columns to skip, merging
    // on and the query "Lines".
    static TQXRowGenerationNestedRule* AddSubRule(TQXRowGenerationCustomRule& parent, fw::UnicodeView line)
    {
        TQXRowGenerationNestedRule* rule = parent.SubRules()->Add();
        rule->FirstRow = Number(line);
        rule->RowCount = Number(line);
        rule->SkipLeftColCount = Number(line);
        rule->SkipRightColCount = Number(line);
        rule->MergeWithPrevious = Number(line) != 0;
        rule->DataQuery = Rest(line);
        return rule;
    }

    /// Applies the line; false when it is no table line.
    bool Apply(fw::UnicodeView line)
    {
        const fw::UnicodeString keyword = Word(line);
        if (keyword == u"@table") {
            // The limits keep the table small and never empty: "@table 0 99" makes 1 row and 12
            // columns.
            const int rows = std::clamp(Number(line), 1, 12);
            const int cols = std::clamp(Number(line), 1, 12);
            auto table = fw::Make<TQXReportTableItemInfo>(rows, cols, Viewer.QXData());
            // Taken before the item is moved into the viewer, after which `table` no longer holds
            // it. The rule pointers are reset because they belong to the previous table.
            Table = table.get();
            Rule = nullptr;
            SubRule = nullptr;
            Viewer.AddItem({}, std::move(table));
            return true;
        }
        // Before the first "@table" the other table lines are refused, and the caller then adds
        // them as ordinary paragraphs.
        if (!Table)
            return false;
        if (keyword == u"@cell") {
            if (TQXReportTableCellData* cell = Cell(line)) {
                // Emptied first, so a second "@cell" for the same cell replaces its text instead
                // of adding to it.
                cell->Clear();
                cell->AddNL(Rest(line), 0, 0);
            }
        } else if (keyword == u"@cellquery") {
            if (TQXReportTableCellData* cell = Cell(line))
                cell->DataQuery = Rest(line);
        } else if (keyword == u"@rule") {
            Rule = Table->RowGenerationRules()->Add();
            // A sub-rule belongs to the rule before; "@subsub" must not reach it once a new rule
            // has begun.
            SubRule = nullptr;
            Rule->FirstRow = Number(line);
            Rule->RowCount = Number(line);
            Rule->DataQuery = Rest(line);
        } else if (Rule && keyword == u"@copy") {
            Rule->CopyFirstCol = Number(line);
            Rule->CopyColCount = Number(line);
            Rule->CopySpacingColCount = Number(line);
            Rule->CopyMaxCount = Number(line);
        } else if (Rule && keyword == u"@essential") {
            Rule->Essential = true;
        } else if (Rule && keyword == u"@keys") {
            Rule->KeyFieldNames = Rest(line);
        } else if (Rule && keyword == u"@script") {
            // Limited before the cast to the enumeration, so "@script 9 x" adds its line to script
            // 3.
            const int index = std::clamp(Number(line), 0, 3);
            Rule->GetScript(TQXReportScript(index))->Add(Rest(line));
        } else if (Rule && keyword == u"@sub") {
            // Only "@sub" moves this pointer. Several "@subsub" lines in a row thus become
            // siblings under the same sub-rule, not ever deeper levels.
            SubRule = AddSubRule(*Rule, line);
        } else if (SubRule && keyword == u"@subsub") {
            (void)AddSubRule(*SubRule, line);
        } else if (keyword == u"@cross") {
            TQXCrossTab& crossTab = *Table->GetCrossTabulation();
            crossTab.ColumnGenerationType = TQXColGenerationType(std::clamp(Number(line), 0, 4));
            crossTab.FirstRow = Number(line);
            crossTab.Column = Number(line);
            crossTab.MaxColCount = Number(line);
            crossTab.TextForEmptyCells = Rest(line);
        } else if (keyword == u"@level") {
            TQXCrossTabLevel& level = *Table->GetCrossTabulation()->Levels()->Add();
            level.FieldName = Word(line);
            level.CaptionFieldName = Word(line);
            // Words cannot be empty in the middle of a line, so "-" stands for no caption field.
            if (level.CaptionFieldName == u"-")
                level.CaptionFieldName.clear();
            level.SortType = TQXReportSortType(std::clamp(Number(line), 0, fw::EnumCount<TQXReportSortType>() - 1));
            level.MaxColCount = Number(line);
            // The range is optional, and its first word decides. "@level Qty - 0 100 1 10 3" sets
            // 1, 10 and 3, while "@level Name - 0 100" leaves the three values as they were
            // created. That word has already left `line`, so it is converted through a view of its
            // own.
            if (fw::UnicodeString min = Word(line); !min.empty()) {
                fw::UnicodeView view = min;
                level.MinValue = std::int64_t(Number(view));
                level.MaxValue = std::int64_t(Number(line));
                level.Step = std::int64_t(Number(line));
            }
        } else if (keyword == u"@levelquery") {
            TQXCrossTabLevels& levels = *Table->GetCrossTabulation()->Levels();
            // With no level yet the line has no effect, but it still counts as handled and does
            // not become text.
            if (levels.Count() > 0) {
                levels.Items(levels.Count() - 1)->DataQuery = Rest(line);
                levels.Items(levels.Count() - 1)->DataQueryFieldName = u"Amount";
            }
        } else if (keyword == u"@bar" || keyword == u"@scale") {
            // Read before the branches because the row and column precede the value in the line.
            // If the cell does not exist, the bar or scale is still added to the table, only no
            // cell refers to it.
            TQXReportTableCellData* cell = Cell(line);
            if (keyword == u"@bar") {
                auto* bar = Table->BackgroundVisualizers()->Add<visuals::TQXReportBarVisualizer>();
                bar->ValueString = Rest(line);
                if (cell)
                    cell->VisualizerId = bar->GetId();
            } else {
                visuals::TQXReportColorChangerItem* scale = Table->BackgroundColorChangers()->Add();
                scale->ValueString = Rest(line);
                if (cell)
                    cell->ColorChangerId = scale->GetId();
            }
        } else
            return false;
        // Also reached when a cell was out of range: a known keyword is swallowed even if it
        // changed nothing.
        return true;
    }
};

/// The template of the text, in the viewer of `window`.
void BuildTemplate(folian::TCustomFolian& viewer, fw::UnicodeView text)
{
    // The blank is part of each prefix, so a bare "@start" is not a script line; it goes to
    // `Apply` and, refused there, ends up as text.
    static constexpr std::pair<fw::UnicodeView, TQXReportScript> scripts[] = {{u"@start ", qxrsOnStart},
        {u"@before ", qxrsBeforeRecord}, {u"@after ", qxrsAfterRecord}, {u"@end ", qxrsOnEnd}};
    // Indexed by the script enumerators themselves, so the four used here must have values from 0
    // to 3.
    fw::UnicodeString scriptText[4];
    viewer.Clear();
    TableBuilder tables{viewer};
    std::size_t start = 0;
    // The comparison includes the end, so a text that ends in a line break yields a last empty
    // paragraph, and an empty text yields one. For "a\n" the lines start at 0 and 2, and `start`
    // becomes 3, which ends the loop.
    while (start <= text.size()) {
        std::size_t end = text.find(u'\n', start);
        if (end == fw::UnicodeView::npos)
            end = text.size();
        fw::UnicodeView line = text.substr(start, end - start);
        bool special = false;
        if (line.starts_with(u"@main ")) {
            QXReportSetRootDataQuery(&viewer, line.substr(6), false);
            special = true;
        }
        for (auto [prefix, script] : scripts)
            if (!special && line.starts_with(prefix)) {
                scriptText[script] += fw::UnicodeString(line.substr(prefix.size())) + u"\r\n";
                special = true;
            }
        if (!special && line.starts_with(u"@"))
            special = tables.Apply(line);
        if (!special)
            viewer.AddNL(fw::UnicodeString(line), 0, 0);
        start = end + 1;
    }
    // Set only after the whole text is read, since lines of one script may be scattered among
    // others. Scripts without lines are not touched.
    for (auto [prefix, script] : scripts)
        if (!scriptText[script].empty())
            QXReportSetScriptAsString(&viewer, script, scriptText[script], false);
}

void Run(fw::ByteView data)
{
    // A static initializer, so that the registrations happen once per process however many inputs
    // are run.
    static const bool started = [] {
        QXReportStartup();
        QXRegisterSampleFieldObjects();
        return true;
    }();
    (void)started;

    folian::fuzz::Window window;
    // Declared before the generator, which gets only a bare pointer to it: locals are destroyed in
    // reverse order, so the provider goes last.
    auto provider = fw::Make<TableProvider>(nullptr);
    auto generator = fw::Make<TQXReportGenerator>(nullptr);
    generator->SetDataProvider(provider.get());
    int errors = 0;
    // The first 199 errors let the generation go on and the 200th stops it, which bounds the work
    // on a template that fails in record after record.
    generator->OnError = [&](TCustomQXReportGenerator*, TQXReportGeneratorError, fw::UnicodeView, fw::TObject*,
                             bool& proceed) { proceed = ++errors < 200; };
    BuildTemplate(*window.Viewer, fw::Utf8ToUnicode(data));
    // The result is not looked at, because a report that was given up half way must still be
    // formatted, printed and saved.
    generator->Execute(window.Viewer, false);

    window.FormatAndPaint();
    folian::fuzz::PrintPages(*window.Viewer);
    fw::TMemoryStream qxf;
    if (!window.Viewer->SaveQXFToStream(qxf, false))
        std::abort();
    fw::TMemoryStream rtf;
    window.Viewer->SaveRTFToStream(rtf, false);
    folian::fuzz::Window again;
    // Saving left the position at the end of the stream; loading must begin at its start.
    qxf.SetPosition(0);
    if (!again.Viewer->LoadQXFFromStream(qxf))
        std::abort();
}

std::vector<fw::RawByteString> Seeds()
{
    // Neighbouring literals join into one seed and only a comma ends it, so a lost comma would
    // silently merge two templates. Besides well-formed reports there are unbalanced braces and
    // unknown fields, a variable whose query expands the variable itself, rules with extreme row
    // numbers, and cross tabs in modes 0 to 4.
    return {
        "@main Orders\nOrder {Name} of {Qty} at {Price \"0.00\"} on {Day \"yyyy-mm-dd\"}, paid {Paid}\n"
        "{Photo} {Notes rtf} {=Qty*2} {Qty minutes} {Photo imageinfo} {Qty star} {Qty num2words}",
        "@main Orders\n@start set %Total = 0\n@after set %Total = tonumber(%Total) + Qty\n@before if Paid\n"
        "@before set %P = \"yes\"\n@before else\n@before set %P = \"no\"\n@before endif\n"
        "Total {%Total} {%P}\n{$if Paid}paid{$else}open{$endif}\n{Name html} {$listreset} {$set %V = Name}{%V rtf}",
        "@main calendar:days in month 2 of 2024\nDay {'=recno(0)'}\n"
        "{'=query(\"Lines\", \"{=Amount}}\", \", \")'} {'=\"x\" + query(\"Lines\", \"{=Amount}}\", \"\")'}",
        "@main Orders\n{{Name} {^:Qty} {Unknown} {'=1 +'} {=a+b)} {$if 1}A{$endif x} {$set %T to 5}\n"
        "{$ifdef %T}t{$endif}{$ifndef Name}n{$endif} {%Missing} {#x} {sum(Qty)} {Name text} {=spellnumber(21)}",
        "@main Orders\n@start set %Q = \"{'=query(\\\"Orders\\\", %Q, \\\"\\\")'}\"\n{%Q} {'=query(\"Orders\", %Q, "
        "\"\")'}",
        // Report tables: rules with scripts, sub-rules, column copies, cell queries, diagrams, colour scales.
        "Before\n@table 4 3\n@cell 0 0 {Name}\n@cell 0 1 {Qty}\n@cell 1 1 {Amount}\n@cell 2 0 {Name}\n@cell 3 2 "
        "{Price}\n"
        "@rule 0 2 Orders\n@script 0 set %T = 0\n@script 2 set %T = tonumber(%T) + Qty\n@sub 1 1 1 0 1 Lines\n"
        "@subsub 0 1 1 0 0 Lines\n@rule 2 1 Lines\n@essential\n@cellquery 3 2 Orders\n@bar 0 1 Qty\n"
        "@scale 1 1 =Amount*2\nAfter {%T}",
        "@table 2 7\n@cell 0 0 {Name}\n@cell 0 1 {Name}\n@cell 0 2 {Qty}\n@cell 0 6 e{Name}\n@rule 0 1 Orders\n"
        "@copy 1 2 1 0\n@table 1 2\n@rule 0 1 Orders\n@copy 0 1 -1 0\n@table 2 2\n@rule -1 2147483647 Orders\n"
        "@sub 0 1 -1 2147483647 1 Lines",
        // Cross tabs in each mode.
        "@table 3 3\n@cell 0 1 {#Name}\n@cell 1 0 {Paid}\n@cell 1 1 {Qty}\n@cell 1 2 {sum(Qty)}\n@cell 2 1 {sum(Qty)}\n"
        "@rule 1 1 Orders\n@keys Paid\n@cross 0 0 1 1000 -\n@level Name - 0 100",
        "@table 4 3\n@cell 0 1 {#Name}\n@cell 1 1 {#Day}\n@cell 2 1 {Qty}\n@rule 2 1 Orders\n@cross 1 0 1 1000 x\n"
        "@level Name - 2 100\n@level Day - 1 2",
        "@table 3 2\n@cell 0 1 {#Amount}\n@cell 1 1 {Qty}\n@rule 1 1 Orders\n@cross 2 0 1 10 -\n@level Qty - 0 100\n"
        "@levelquery Lines\n@table 3 2\n@cell 0 1 {#Amount}\n@rule 1 1 Orders\n@cross 3 0 1 10 -\n@level Amount - 0 "
        "100\n"
        "@levelquery Lines\n"
        "@table 3 2\n@cell 0 1 {#Qty}\n@cell 1 1 {Qty}\n@rule 1 1 Orders\n@cross 4 0 1 1000 -\n@level Qty - 0 100 1 10 "
        "3",
    };
}

// `Run` and `Seeds` are local to this file, so this object is their only link to the fuzzing
// harness.
const folian::fuzz::Entry entry("template", Run, Seeds);

} // namespace
