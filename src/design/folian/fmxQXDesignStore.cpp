/*
 * Keeps the designer's settings in an INI file, with a key standing for a section. Opening a key
 * loads the whole file into memory, reads are answered from that copy, and each write changes the
 * copy and saves it at once. One shared instance can be installed as the design registry. Opening
 * and reading report trouble through their results, while writing throws.
 */
#include "design/folian/fmxQXDesignStore.h"

#include "framework/core/fwException.h"
#include "framework/core/fwIniFile.h"
#include "framework/core/fwStrUtils.h"
#include "framework/core/fwStream.h"

#include <charconv>
#include <cstdlib>

namespace folian {

namespace {

/// The folder of user settings that the XDG Base Directory rule names: XDG_CONFIG_HOME when it is an
/// absolute path (the rule ignores others), else ~/.config.
std::filesystem::path ConfigFolder()
{
    if (const char* config = std::getenv("XDG_CONFIG_HOME"); config && *config) {
        std::filesystem::path folder(config);
        if (folder.is_absolute())
            return folder;
    }
    if (const char* home = std::getenv("HOME"); home && *home)
        return std::filesystem::path(home) / ".config";
    // An empty path means that no folder is known; DefaultFileName passes it on, and both ways of
    // opening a key refuse it.
    return {};
}

/// The file's content, or null when it is missing, not a plain file, or cannot be read.
std::unique_ptr<fw::TMemIniFile> LoadIni(const std::filesystem::path& file)
{
    std::error_code error;
    if (!std::filesystem::is_regular_file(file, error))
        return nullptr;
    try {
        fw::TMemoryStream stream;
        stream.LoadFromFile(file);
        auto ini = std::make_unique<fw::TMemIniFile>();
        ini->LoadFromStream(stream);
        return ini;
    } catch (const std::exception&) {
        return nullptr;
    }
}

/// Makes a folder and its missing parents, each readable by the user alone, as the XDG rule asks of the
/// folders it makes; false when one cannot be made or something else stands in its place.
bool MakeFolder(const std::filesystem::path& folder)
{
    std::error_code error;
    if (std::filesystem::is_directory(folder, error))
        return true;
    // Climbs until it meets an existing folder, then creates downwards. The comparison ends the
    // climb at the root, which is its own parent.
    const std::filesystem::path parent = folder.parent_path();
    if (!parent.empty() && parent != folder && !MakeFolder(parent))
        return false;
    // True only when this call made the folder, so the permissions of existing folders are left
    // alone.
    if (std::filesystem::create_directory(folder, error))
        std::filesystem::permissions(folder, std::filesystem::perms::owner_all, error);
    // Looks again instead of trusting the result above, so a folder that another process made in
    // the meantime counts as success.
    return std::filesystem::is_directory(folder, error);
}

std::unique_ptr<TQXDesignIniStore>& InstalledStore()
{
    static std::unique_ptr<TQXDesignIniStore> store;
    return store;
}

} // namespace

std::filesystem::path TQXDesignIniStore::DefaultFileName()
{
    std::filesystem::path folder = ConfigFolder();
    return folder.empty() ? folder : folder / "Folian" / "designer.ini";
}

TQXDesignIniStore::TQXDesignIniStore(std::filesystem::path fileName) : FFileName(std::move(fileName)) { }

TQXDesignIniStore::~TQXDesignIniStore() = default;

// Changes nothing on disk and fails when the section is missing. FWritable stays false, so the
// write methods throw.
bool TQXDesignIniStore::OpenKeyReadOnly(std::u16string_view key)
{
    CloseKey();
    if (FFileName.empty())
        return false;
    std::unique_ptr<fw::TMemIniFile> ini = LoadIni(FFileName);
    if (!ini || !ini->SectionExists(key))
        return false;
    FIni = std::move(ini);
    FSection = key;
    return true;
}

bool TQXDesignIniStore::OpenKey(std::u16string_view key)
{
    CloseKey();
    if (FFileName.empty())
        return false;
    if (FFileName.has_parent_path() && !MakeFolder(FFileName.parent_path()))
        return false;
    std::error_code error;
    // An empty file is created first because LoadIni accepts only an existing one. The section
    // itself need not exist yet, unlike in OpenKeyReadOnly.
    if (!std::filesystem::exists(FFileName, error)) {
        try {
            fw::TFileStream created(FFileName, fw::fmCreate);
            created.Close();
        } catch (const std::exception&) {
            return false;
        }
    }
    FIni = LoadIni(FFileName);
    if (!FIni)
        return false;
    FSection = key;
    FWritable = true;
    return true;
}

void TQXDesignIniStore::CloseKey()
{
    FIni.reset();
    FSection.clear();
    FWritable = false;
}

std::optional<int> TQXDesignIniStore::ReadInteger(std::u16string_view name)
{
    if (!FIni || !FIni->ValueExists(FSection, name))
        return std::nullopt;
    std::string text = fw::UnicodeToUtf8(FIni->ReadString(FSection, name, u""));
    const char* first = text.data();
    const char* last = first + text.size();
    // A sign of its own is allowed before the digits.
    if (last - first > 1 && *first == '+' && first[1] >= '0' && first[1] <= '9')
        ++first;
    // The whole text must be a number within the range of int: "+12" and "-12" are read, while
    // "12px", "+-5", an empty text or an overflowing value give no result.
    int value = 0;
    const auto [end, error] = std::from_chars(first, last, value);
    if (error != std::errc() || end != last || first == last)
        return std::nullopt;
    return value;
}

std::optional<bool> TQXDesignIniStore::ReadBool(std::u16string_view name)
{
    const std::optional<int> value = ReadInteger(name);
    if (!value)
        return std::nullopt;
    // Any number but 0 counts as true; a text such as "true" is not a number and gives no result.
    return *value != 0;
}

void TQXDesignIniStore::WriteInteger(std::u16string_view name, int value)
{
    // Refuses both a closed store and one opened for reading only.
    if (!FIni || !FWritable)
        throw fw::EInvalidOperation("The designer's settings are not open for writing");
    FIni->WriteInteger(FSection, name, value);
    Save();
}

void TQXDesignIniStore::WriteBool(std::u16string_view name, bool value)
{
    if (!FIni || !FWritable)
        throw fw::EInvalidOperation("The designer's settings are not open for writing");
    FIni->WriteBool(FSection, name, value);
    Save();
}

// Writes the full content to a neighbouring file and renames it over the real one, so a failure
// halfway leaves the old settings intact. The neighbour shares the folder because a rename cannot
// cross file systems.
void TQXDesignIniStore::Save()
{
    std::filesystem::path written = FFileName;
    written += ".new";
    try {
        fw::TFileStream file(written, fw::fmCreate);
        FIni->SaveToStream(file);
        // Closed before the rename, so that the file taking the place of the old one is complete.
        file.Close();
    } catch (...) {
        // The error code overload keeps a failed removal from replacing the exception being passed
        // on.
        std::error_code ignored;
        std::filesystem::remove(written, ignored);
        throw;
    }
    std::error_code error;
    std::filesystem::rename(written, FFileName, error);
    if (error) {
        std::error_code ignored;
        std::filesystem::remove(written, ignored);
        throw fw::EFileError("Cannot write " + FFileName.string() + ": " + error.message());
    }
}

void QXInstallDesignStore()
{
    std::unique_ptr<TQXDesignIniStore>& store = InstalledStore();
    // A repeated call keeps the installed store and any key open in it.
    if (store)
        return;
    store = std::make_unique<TQXDesignIniStore>();
    QXSetDesignRegistry(store.get());
}

void QXUninstallDesignStore()
{
    std::unique_ptr<TQXDesignIniStore>& store = InstalledStore();
    // The registry is cleared only if it still points to this store, so one set by other code
    // stays. This must come before the reset, which would leave the pointer dangling.
    if (store && QXDesignRegistry() == store.get())
        QXSetDesignRegistry(nullptr);
    store.reset();
}

} // namespace folian
