#pragma once

// The designer's settings store on every platform: an INI file in the user's configuration folder, where the
// XDG Base Directory rule puts it ($XDG_CONFIG_HOME/Folian/designer.ini, else ~/.config/Folian/designer.ini).
// A key is a section of the file ("Software\TFolian" is "[Software\TFolian]"); integers are written in
// decimal, Booleans as "1" and "0". Every write reaches the file at once, through a file beside it that then
// replaces it, so that a failed write leaves the file as it was.

#include "viewer/fmxQXDesignRegistry.h"

#include <filesystem>
#include <memory>

namespace fw {
class TMemIniFile;
}

namespace folian {

class TQXDesignIniStore final : public IQXDesignRegistry {
public:
    /// The store's file where the environment puts it; empty when neither XDG_CONFIG_HOME nor HOME is set.
    static std::filesystem::path DefaultFileName();

    explicit TQXDesignIniStore(std::filesystem::path fileName = DefaultFileName());
    ~TQXDesignIniStore() override;
    TQXDesignIniStore(const TQXDesignIniStore&) = delete;
    TQXDesignIniStore& operator=(const TQXDesignIniStore&) = delete;

    const std::filesystem::path& FileName() const { return FFileName; }

    /// True when the file exists, can be read and has the key's section; the file is not created.
    bool OpenKeyReadOnly(std::u16string_view key) override;
    /// Creates the folder (for the user alone, as the XDG rule asks) and the file when they are missing; false
    /// when either cannot be made or opened.
    bool OpenKey(std::u16string_view key) override;
    void CloseKey() override;
    /// A decimal integer, optionally signed; nothing when missing, foreign or out of range.
    std::optional<int> ReadInteger(std::u16string_view name) override;
    /// An integer, true unless 0, as the store writes them; nothing for anything else.
    std::optional<bool> ReadBool(std::u16string_view name) override;
    /// Write the value and the file; `fw::EFileError` or `fw::EWriteError` when the file cannot be written.
    /// `fw::EInvalidOperation` when no key was opened for writing.
    void WriteInteger(std::u16string_view name, int value) override;
    void WriteBool(std::u16string_view name, bool value) override;

private:
    void Save();

    std::filesystem::path FFileName;
    std::unique_ptr<fw::TMemIniFile> FIni; ///< the open key's file, or null
    std::u16string FSection;
    bool FWritable = false;
};

/// Installs a store over the default file as the viewer's design registry, once; FolianDesign's start-up
/// calls it. `QXUninstallDesignStore` removes and frees it again (shut-down).
void QXInstallDesignStore();
void QXUninstallDesignStore();

} // namespace folian
