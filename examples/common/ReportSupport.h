#pragma once

// What the report examples share: their messages, the database they build from an SQL script in a folder
// of their own, and the template errors they print while the report goes on.

#include "framework/core/fwStrUtils.h"
#include "report/generator/fmxQXReportErrors.h"
#include "report/generator/fmxQXReportGenerator.h"

#include <sqlite3.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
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

inline std::string ReadFile(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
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

/// Prints each error of the template as "PROGRAM: TYPE: MESSAGE (TEXT)"; the run goes on.
inline void PrintTemplateErrors(tabulon::TQXReportGenerator& generator, const char* program)
{
    generator.OnError = [program](tabulon::TCustomQXReportGenerator*, tabulon::TQXReportGeneratorError code,
                            fw::UnicodeView text, fw::TObject* related, bool&) {
        fw::UnicodeString type, message;
        tabulon::QXReportGetErrorString(code, type, message, related);
        std::fprintf(stderr, "%s: %s: %s (%s)\n", program, fw::UnicodeToUtf8(type).c_str(),
            fw::UnicodeToUtf8(message).c_str(), fw::UnicodeToUtf8(text).c_str());
    };
}

} // namespace examples
