#pragma once

// What the report examples share: their messages, the database they build from an SQL script in a folder
// of their own, the data queries and scripts they read from the example's folder, and the template errors
// they print while the report goes on.

#include "framework/core/fwException.h"
#include "framework/core/fwFormat.h"
#include "framework/core/fwStrUtils.h"
#include "framework/data/fwSQLiteDataSet.h"
#include "report/data/fmxQXReportDBDataProvider.h"
#include "report/generator/fmxQXReportErrors.h"
#include "report/generator/fmxQXReportGenerator.h"

#include <sqlite3.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <system_error>

#include <unistd.h>

namespace examples {

/// Prints "PROGRAM: MESSAGE" and answers the exit status of a failure.
inline int Failure(const char* program, const std::string& message)
{
    std::fprintf(stderr, "%s: %s\n", program, message.c_str());
    return 1;
}

/// The whole content of a file; raises when it cannot be read.
inline std::string ReadFile(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    if (!in && !in.eof())
        throw std::runtime_error(path.string() + ": the file could not be read");
    return text.str();
}

/// Makes the database file from the script; an empty text when that worked, else SQLite's message.
inline std::string BuildDatabase(const std::filesystem::path& file, const std::string& script)
{
    sqlite3* db = nullptr;
    std::string problem;
    if (sqlite3_open(file.c_str(), &db) != SQLITE_OK)
        problem = sqlite3_errmsg(db);
    char* message = nullptr;
    if (problem.empty() && sqlite3_exec(db, script.c_str(), nullptr, nullptr, &message) != SQLITE_OK) {
        problem = message ? message : "the script failed";
        sqlite3_free(message);
    }
    sqlite3_close(db);
    return problem;
}

/// A folder of the program's own in the temporary folder, removed with everything in it at the end.
class TWorkFolder {
public:
    explicit TWorkFolder(const std::string& program)
        : FPath(std::filesystem::temp_directory_path() / (program + "-" + std::to_string(::getpid())))
    {
        std::filesystem::create_directories(FPath);
    }
    TWorkFolder(const TWorkFolder&) = delete;
    TWorkFolder& operator=(const TWorkFolder&) = delete;
    ~TWorkFolder()
    {
        std::error_code error;
        std::filesystem::remove_all(FPath, error);
    }

    const std::filesystem::path& Path() const { return FPath; }

private:
    std::filesystem::path FPath;
};

/// Answers every data query of the generator as SQL over the database: the text of the query is the
/// statement, and the values of the master fields that it names are bound as its parameters, never spliced
/// into it. So the queries of a report stand in its files, not in the program.
inline void AnswerQueriesWithSQL(tabulon::TQXReportGenerator& generator, fw::TSQLiteDatabase& database)
{
    generator.BindsQueryParameters = true;
    generator.OnCreateQueryProcessor = [&database](tabulon::TCustomQXReportGenerator* sender, fw::UnicodeView query,
                                           fw::Owned<tabulon::TQXReportQueryProcessor>& processor) {
        auto dataSet = fw::Make<fw::TSQLiteQuery>();
        dataSet->SetDatabase(&database);
        dataSet->SetSQL(query);
        dataSet->SetParams(sender->QueryParameters());
        processor = fw::Make<tabulon::TQXReportDBQueryProcessor>(
            tabulon::TQXQueryDataSet(std::move(dataSet)), tabulon::qxrrcmUseAlways);
    };
}

/// An error of the template in words: its type and its message with the error's text in the message's place
/// for it ("Data field error: unknown field city"). A message without such a place, or one the text does not
/// fit, gets the text after it in parentheses, so that no error loses what it is about.
inline std::string TemplateErrorText(
    tabulon::TQXReportGeneratorError code, fw::UnicodeView text, const fw::TObject* related)
{
    fw::UnicodeString type, message;
    tabulon::QXReportGetErrorString(code, type, message, related);
    fw::UnicodeString filled;
    if (message.find(u"%s") != fw::UnicodeString::npos) {
        try {
            filled = fw::Format(message, text);
        } catch (const fw::EConvertError&) {
            filled.clear();
        }
    }
    if (filled.empty()) {
        filled = message;
        if (!text.empty())
            filled += u" (" + fw::UnicodeString(text) + u")";
    }
    return fw::UnicodeToUtf8(type.empty() ? filled : type + u": " + filled);
}

/// Prints each error of the template as "PROGRAM: TYPE: MESSAGE" while the report goes on, and counts them:
/// a report with errors in its template is no success.
class TTemplateErrors {
public:
    TTemplateErrors(tabulon::TQXReportGenerator& generator, const char* program)
    {
        generator.OnError = [this, program](tabulon::TCustomQXReportGenerator*, tabulon::TQXReportGeneratorError code,
                                fw::UnicodeView text, fw::TObject* related, bool&) {
            ++FCount;
            std::fprintf(stderr, "%s: %s\n", program, TemplateErrorText(code, text, related).c_str());
        };
    }
    TTemplateErrors(const TTemplateErrors&) = delete;
    TTemplateErrors& operator=(const TTemplateErrors&) = delete;

    int Count() const { return FCount; }
    /// What ends a run that had errors: "the template has N errors, marked in the report".
    std::string Summary() const
    {
        return "the template has " + std::to_string(FCount) + (FCount == 1 ? " error" : " errors")
            + ", marked in the report";
    }

private:
    int FCount = 0;
};

} // namespace examples
