// folian-report FOLDER OUT.pdf OUT.qxf: a report over an SQLite database, without a display. FOLDER holds
// the report, each part in a file that a user changes without building the program again:
//
//   orders.sql              an SQL script that makes the database
//   template.rtf            the template: a title, a header marker, one paragraph per order and a footer
//   template.query          the template's data query, an SQL SELECT: the part between the markers is
//                           repeated once per record, with its fields ({customer}) filled from the record
//   template.on-start       scripts of the template (each optional, a statement a line): before the
//   template.before-record  first record, before and after each record and after the last; here they
//   template.after-record   sum the total that the header shows
//   template.on-end
//
// The program builds the database in a temporary file, fills the template and writes the report as PDF and
// in the native format. Errors of the template (an unknown field, a query that fails) are printed and marked
// in the report, which is written all the same, and the exit status is then 1. Exit status: 0 when done,
// 1 when something fails, 2 on wrong usage.

#include "../common/PrintToPDF.h"
#include "../common/ProgramOptions.h"
#include "../common/ReportSupport.h"

#include "framework/core/fwStrUtils.h"
#include "framework/data/fwSQLiteDataSet.h"
#include "hosts/headless/fwHeadlessHost.h"
#include "report/generator/fmxQXReportDocObject.h"
#include "report/generator/fmxQXReportGenerator.h"
#include "report/generator/fmxQXReportStartup.h"
#include "style/fmxQXStyle.h"
#include "viewer/fmxFolian.h"

#include <cstdio>
#include <exception>
#include <filesystem>
#include <string>
#include <utility>

using namespace folian;
using namespace tabulon;
namespace fs = std::filesystem;

namespace {

constexpr const char* Program = "folian-report";

int Failure(const std::string& message)
{
    return examples::Failure(Program, message);
}

/// The files of the template's scripts, each optional.
constexpr std::pair<TQXReportScript, const char*> ScriptFiles[]
    = {{qxrsOnStart, "template.on-start"}, {qxrsBeforeRecord, "template.before-record"},
        {qxrsAfterRecord, "template.after-record"}, {qxrsOnEnd, "template.on-end"}};

/// Gives the template its data query and its scripts from their files in the folder.
void ReadReportSettings(TFolian& viewer, const fs::path& folder)
{
    QXReportSetRootDataQuery(
        &viewer, fw::Trim(fw::Utf8ToUnicode(examples::ReadFile(folder / "template.query"))), false);
    for (const auto& [script, name] : ScriptFiles)
        if (fs::exists(folder / name))
            QXReportSetScriptAsString(&viewer, script, fw::Utf8ToUnicode(examples::ReadFile(folder / name)), false);
}

int Report(const fs::path& folder, const std::string& pdf, const std::string& qxf)
{
    // The database lives as long as the run, in a folder of its own.
    const examples::TWorkFolder work(Program);
    for (const char* name : {"orders.sql", "template.rtf", "template.query"})
        if (!fs::is_regular_file(folder / name))
            return Failure((folder / name).string() + ": no such file");
    const fs::path dbFile = work.Path() / "orders.db";
    if (std::string problem = examples::BuildDatabase(dbFile, examples::ReadFile(folder / "orders.sql"));
        !problem.empty())
        return Failure((folder / "orders.sql").string() + ": " + problem);

    QXReportStartup();
    fw::THeadlessHost host;
    fw::Owned<fw::TForm> form = fw::Make<fw::TForm>();
    form->SetBounds(0, 0, 800, 100);
    fw::Owned<TQXStyle> style = fw::Make<TQXStyle>(nullptr);
    TFolian* viewer = form->AddChild(fw::Make<TFolian>());
    viewer->SetAlign(fw::alClient);
    viewer->SetStyle(style.get());
    form->Show();
    if (!viewer->LoadRTF(fw::Utf8ToUnicode((folder / "template.rtf").string())))
        return Failure((folder / "template.rtf").string() + ": the template could not be read");

    ReadReportSettings(*viewer, folder);

    fw::Owned<fw::TSQLiteDatabase> database = fw::Make<fw::TSQLiteDatabase>();
    database->SetFileName(dbFile);
    fw::Owned<TQXReportGenerator> generator = fw::Make<TQXReportGenerator>(nullptr);
    examples::AnswerQueriesWithSQL(*generator, *database);
    const examples::TTemplateErrors errors(*generator, Program);
    if (!generator->Execute(viewer, false))
        return Failure("the report could not be generated");

    // The report keeps no settings of its template (data query, scripts), so that any program that reads
    // the native format opens it, also one without the report add-on.
    if (TQXReportDocObject* settings = GetQXReportDocObject(viewer, false))
        viewer->DocObjects()->Delete(settings->Index());
    if (!viewer->SaveQXF(fw::Utf8ToUnicode(qxf), false))
        return Failure(qxf + ": the report could not be written");
    if (!examples::PrintToPDF(*viewer, host, pdf))
        return Failure(pdf + ": the report could not be printed");
    if (errors.Count() > 0)
        return Failure(errors.Summary());
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    constexpr const char* usage = "usage: folian-report FOLDER OUT.pdf OUT.qxf\n";
    if (examples::AnswerHelpOrVersion(argc, argv, "folian-report", usage))
        return 0;
    if (argc != 4) {
        std::fputs(usage, stderr);
        return 2;
    }
    try {
        return Report(argv[1], argv[2], argv[3]);
    } catch (const std::exception& e) {
        return Failure(e.what());
    }
}
