// Report templates: the bytes are the UTF-8 text of a template, one paragraph per line, over fixed data.
// A line "@main QUERY" sets the main data query, and "@start", "@before", "@after" or "@end" followed by a
// text adds a line to that script. The template is generated in a viewer, then formatted, painted and
// saved in the native format and as RTF, and the saved report must load again.
//
// The data: "Orders" (text, integer, float, date, Boolean, a PNG picture and an RTF document, Null in the
// last record) and "Lines" (one integer), besides the calendar queries that the add-on serves. Whatever
// the template holds, `Execute` must return (no exception leaves it) and the report must be usable.

#include "FuzzEntry.h"
#include "FuzzViewer.h"

#include "framework/core/fwStrUtils.h"
#include "framework/drawing/fwBitmap.h"
#include "report/data/fmxQXReportDataProvider.h"
#include "report/generator/fmxQXReportDocObject.h"
#include "report/generator/fmxQXReportGenerator.h"
#include "report/generator/fmxQXReportSampleFieldObjects.h"
#include "report/generator/fmxQXReportStartup.h"

#include <cstdlib>
#include <map>
#include <vector>

namespace {

using namespace tabulon;

struct Column {
    fw::UnicodeString Name;
    TQXReportFieldType Type = qxrftText;
};

struct Table {
    std::vector<Column> Columns;
    std::vector<std::vector<fw::Variant>> Rows; ///< a binary value is its bytes as a text of units below 256
};

fw::UnicodeString AsByteText(const std::string& bytes)
{
    fw::UnicodeString text;
    for (char c : bytes)
        text += char16_t(static_cast<unsigned char>(c));
    return text;
}

const std::map<fw::UnicodeString, Table>& Tables()
{
    static const std::map<fw::UnicodeString, Table> tables = [] {
        fw::TBitmap bitmap(8, 4);
        bitmap.Clear(0xFF204080);
        const fw::UnicodeString png = AsByteText(bitmap.SaveToBytes("png"));
        const fw::UnicodeString rtf = AsByteText("{\\rtf1\\ansi {\\b Bold} and {\\i {Name}} plain\\par}");
        std::map<fw::UnicodeString, Table> result;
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
    bool MoveToNextRecord() override { return ++FRow < int(FTable.Rows.size()); }
    bool MoveBy(std::uint32_t distance) override
    {
        FRow = int(std::min<std::int64_t>(std::int64_t(FRow) + distance, std::int64_t(FTable.Rows.size())));
        return FRow < int(FTable.Rows.size());
    }
    TQXReportField GetField(fw::UnicodeView fieldName) override
    {
        for (std::size_t i = 0; i < FTable.Columns.size(); ++i)
            if (fw::SameText(FTable.Columns[i].Name, fieldName))
                return MakeField(i + 1);
        return {};
    }
    TQXReportField GetField(int index) override
    {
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
        for (char16_t c : VarToUStr(Value(field))) {
            const char byte = char(c & 0xFF);
            stream->Write(&byte, 1);
        }
        stream->SetPosition(0);
        return stream;
    }
    bool IsFieldEmpty(TQXReportField field) override { return Value(field).IsUnassignedOrNull(); }

private:
    const Column& Col(TQXReportField field) const { return FTable.Columns.at(FieldKey(field) - 1); }
    fw::Variant Value(TQXReportField field) const
    {
        if (FRow < 0 || FRow >= int(FTable.Rows.size()))
            return fw::Variant::Null();
        return FTable.Rows[std::size_t(FRow)].at(FieldKey(field) - 1);
    }

    const Table& FTable;
    int FRow = 0;
};

class TableProvider : public TQXReportDataProvider {
public:
    using TQXReportDataProvider::TQXReportDataProvider;

    fw::Owned<TQXReportQueryProcessor> CreateQueryProcessor(fw::UnicodeView dataQuery) override
    {
        auto it = Tables().find(fw::UnicodeString(fw::Trim(dataQuery)));
        if (it == Tables().end())
            return nullptr;
        return fw::Make<TableProcessor>(it->second);
    }
};

/// The template of the text, in the viewer of `window`.
void BuildTemplate(folian::TCustomFolian& viewer, fw::UnicodeView text)
{
    static constexpr std::pair<fw::UnicodeView, TQXReportScript> scripts[] = {{u"@start ", qxrsOnStart},
        {u"@before ", qxrsBeforeRecord}, {u"@after ", qxrsAfterRecord}, {u"@end ", qxrsOnEnd}};
    fw::UnicodeString scriptText[4];
    viewer.Clear();
    std::size_t start = 0;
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
        if (!special)
            viewer.AddNL(fw::UnicodeString(line), 0, 0);
        start = end + 1;
    }
    for (auto [prefix, script] : scripts)
        if (!scriptText[script].empty())
            QXReportSetScriptAsString(&viewer, script, scriptText[script], false);
}

void Run(fw::ByteView data)
{
    static const bool started = [] {
        QXReportStartup();
        QXRegisterSampleFieldObjects();
        return true;
    }();
    (void)started;

    folian::fuzz::Window window;
    auto provider = fw::Make<TableProvider>(nullptr);
    auto generator = fw::Make<TQXReportGenerator>(nullptr);
    generator->SetDataProvider(provider.get());
    int errors = 0;
    generator->OnError = [&](TCustomQXReportGenerator*, TQXReportGeneratorError, fw::UnicodeView, fw::TObject*,
                             bool& proceed) { proceed = ++errors < 200; };
    BuildTemplate(*window.Viewer, fw::Utf8ToUnicode(data));
    generator->Execute(window.Viewer, false);

    window.FormatAndPaint();
    fw::TMemoryStream qxf;
    if (!window.Viewer->SaveQXFToStream(qxf, false))
        std::abort();
    fw::TMemoryStream rtf;
    window.Viewer->SaveRTFToStream(rtf, false);
    folian::fuzz::Window again;
    qxf.SetPosition(0);
    if (!again.Viewer->LoadQXFFromStream(qxf))
        std::abort();
}

std::vector<fw::RawByteString> Seeds()
{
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
    };
}

const folian::fuzz::Entry entry("template", Run, Seeds);

} // namespace
