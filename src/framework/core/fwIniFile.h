#pragma once

// INI files: sections in square brackets, each followed by lines of key=value. Sections and keys are found
// without regard to case and keep the spelling they were first given; values are text, and numbers in
// them are written and read with "." whatever the locale. Files are UTF-8 (a byte-order mark is skipped).
//
// Reading is forgiving, so that a damaged file loads as far as it makes sense: blank lines, lines that
// begin with ";", lines before the first section and lines without "=" (or with nothing before it) are
// ignored, a key that appears twice in a section keeps its first value, and bytes that are not UTF-8
// become U+FFFD. Blanks around section names, keys and values are not kept. A line break inside a section
// name, key or value would split the line when the file is written, so it is stored as a blank.

#include "framework/core/fwObject.h"
#include "framework/core/fwString.h"

#include <filesystem>
#include <unordered_map>
#include <vector>

namespace fw {

class TStream;
class TStrings;

/// The operations of every INI file, whatever keeps its data.
class TCustomIniFile : public TObject {
    FW_CLASS(TCustomIniFile, TObject)

public:
    explicit TCustomIniFile(std::filesystem::path fileName) : FFileName(std::move(fileName)) { }

    const std::filesystem::path& FileName() const { return FFileName; }

    /// The value of the key, or `fallback` when the section or the key is missing (a key with an empty
    /// value gives the empty string).
    virtual UnicodeString ReadString(UnicodeView section, UnicodeView ident, UnicodeView fallback) const = 0;
    /// Sets the value of the key, adding the section and the key at their ends when they are missing.
    virtual void WriteString(UnicodeView section, UnicodeView ident, UnicodeView value) = 0;

    /// A decimal integer, optionally signed; `fallback` when missing, not a number or out of range.
    int ReadInteger(UnicodeView section, UnicodeView ident, int fallback) const;
    void WriteInteger(UnicodeView section, UnicodeView ident, int value);
    /// An integer (true unless 0) or "true"/"false" in any case; `fallback` for anything else.
    bool ReadBool(UnicodeView section, UnicodeView ident, bool fallback) const;
    /// Writes "1" or "0".
    void WriteBool(UnicodeView section, UnicodeView ident, bool value);
    /// A number with "." as decimal separator and an optional exponent; `fallback` for anything else.
    double ReadFloat(UnicodeView section, UnicodeView ident, double fallback) const;
    /// Writes the shortest text that reads back as the same number.
    void WriteFloat(UnicodeView section, UnicodeView ident, double value);

    /// True when the file has the section, even without keys.
    virtual bool SectionExists(UnicodeView section) const = 0;
    /// True when the section has the key, even with an empty value.
    virtual bool ValueExists(UnicodeView section, UnicodeView ident) const = 0;
    /// The number of keys in the section; 0 when it is missing.
    virtual int KeyCount(UnicodeView section) const = 0;
    /// Replaces the strings by the keys of the section, in file order.
    virtual void ReadSection(UnicodeView section, TStrings& strings) const = 0;
    /// Replaces the strings by the names of the sections, in file order.
    virtual void ReadSections(TStrings& strings) const = 0;
    /// Replaces the strings by the key=value lines of the section, in file order.
    virtual void ReadSectionValues(UnicodeView section, TStrings& strings) const = 0;
    /// Removes the section with its keys; nothing when it is missing.
    virtual void EraseSection(UnicodeView section) = 0;
    /// Removes the key; nothing when it is missing.
    virtual void DeleteKey(UnicodeView section, UnicodeView ident) = 0;
    /// Writes pending changes to the file; raises EFileError or EWriteError when that fails.
    virtual void UpdateFile() = 0;

protected:
    void SetFileName(std::filesystem::path fileName) { FFileName = std::move(fileName); }

private:
    std::filesystem::path FFileName;
};

/// An INI file held in memory. Given a file name, it loads the file (a missing file gives an empty INI
/// file) and `UpdateFile` writes it back; without one it lives in memory only.
class TMemIniFile : public TCustomIniFile {
    FW_CLASS(TMemIniFile, TCustomIniFile)

public:
    /// Loads the file when it exists; raises EFileError when it exists but cannot be read.
    explicit TMemIniFile(std::filesystem::path fileName = {});

    UnicodeString ReadString(UnicodeView section, UnicodeView ident, UnicodeView fallback) const override;
    void WriteString(UnicodeView section, UnicodeView ident, UnicodeView value) override;
    bool SectionExists(UnicodeView section) const override;
    bool ValueExists(UnicodeView section, UnicodeView ident) const override;
    int KeyCount(UnicodeView section) const override;
    void ReadSection(UnicodeView section, TStrings& strings) const override;
    void ReadSections(TStrings& strings) const override;
    void ReadSectionValues(UnicodeView section, TStrings& strings) const override;
    void EraseSection(UnicodeView section) override;
    void DeleteKey(UnicodeView section, UnicodeView ident) override;
    /// Writes the whole content to the file; does nothing without a file name.
    void UpdateFile() override;

    /// Removes every section.
    void Clear();
    /// Replaces the content by the lines of a file image.
    void SetStrings(const TStrings& lines);
    /// Replaces the strings by the lines of the file image.
    void GetStrings(TStrings& lines) const;
    /// The file image as text, and its replacement.
    UnicodeString Text() const;
    void SetText(UnicodeView text);
    /// Replaces the content by the UTF-8 image that the stream holds from its position to its end.
    void LoadFromStream(TStream& stream);
    /// Writes the UTF-8 image at the stream's position.
    void SaveToStream(TStream& stream) const;
    /// Uses another file from now on, loading it when `reload` says so (a missing file gives an empty
    /// INI file).
    void Rename(std::filesystem::path fileName, bool reload);

    /// True when the content changed since it was loaded or last written.
    bool Modified() const { return FModified; }

protected:
    /// Writes the file image to `FileName`.
    void SaveFile();

private:
    struct Entry {
        UnicodeString Key;
        UnicodeString Value;
    };
    struct Section {
        UnicodeString Name;
        std::vector<Entry> Entries;
        std::unordered_map<UnicodeString, std::size_t> Index; ///< folded key to entry
    };

    const Section* FindSection(UnicodeView name) const;
    Section* FindSection(UnicodeView name);
    void Parse(UnicodeView text);
    void LoadFile();
    RawByteString Image() const;
    void Reindex();

    std::vector<Section> FSections;
    std::unordered_map<UnicodeString, std::size_t> FIndex; ///< folded section name to section
    bool FModified = false;
};

/// An INI file on disk: loaded when made, and written back when it is destroyed if it changed. A
/// destructor cannot report a failure, so a caller that must know the file was written calls
/// `UpdateFile` first.
class TIniFile : public TMemIniFile {
    FW_CLASS(TIniFile, TMemIniFile)

public:
    explicit TIniFile(std::filesystem::path fileName) : TMemIniFile(std::move(fileName)) { }
    ~TIniFile() override;
};

} // namespace fw
