/*
 * Parses INI text into sections and entries kept in file order, each list paired with a hash index
 * from folded name to position, and writes the text back from those lists. The typed reads and
 * writes convert their values and go through the virtual ReadString and WriteString. Loading runs
 * from bytes through UTF-8 decoding to Parse; saving runs from Text through Image to the stream. A
 * change to a list must be matched in its index, and FModified decides whether TIniFile's
 * destructor writes.
 */
#include "framework/core/fwIniFile.h"

#include "framework/core/fwPlatform.h"
#include "framework/core/fwScopeGuard.h"
#include "framework/core/fwStrUtils.h"
#include "framework/core/fwStream.h"
#include "framework/core/fwStringList.h"

#include <unicode/uchar.h>
#include <unicode/utf16.h>

#include <charconv>
#include <system_error>

namespace fw {

namespace {

// Covers every UTF-16 unit up to the space, so tabs, line breaks and NUL count, but a no-break
// space (U+00A0) does not.
bool IsBlank(WideChar c)
{
    return c <= u' ';
}

UnicodeView TrimView(UnicodeView s)
{
    while (!s.empty() && IsBlank(s.front()))
        s.remove_prefix(1);
    while (!s.empty() && IsBlank(s.back()))
        s.remove_suffix(1);
    return s;
}

/// The form under which names are looked up: trimmed and case-folded, code point by code point.
UnicodeString Fold(UnicodeView name)
{
    name = TrimView(name);
    UnicodeString folded;
    folded.reserve(name.size());
    for (std::size_t i = 0; i < name.size();) {
        UChar32 c = 0;
        // U16_NEXT advances i by one or two units; an unpaired surrogate comes out as itself and
        // is stored back unchanged.
        U16_NEXT(name.data(), i, name.size(), c);
        // Simple folding maps one code point to one, so "STRASSE" and "straße" stay different
        // names.
        c = u_foldCase(c, U_FOLD_CASE_DEFAULT);
        if (U_IS_BMP(c)) {
            folded.push_back(static_cast<WideChar>(c));
        } else {
            folded.push_back(static_cast<WideChar>(U16_LEAD(c)));
            folded.push_back(static_cast<WideChar>(U16_TRAIL(c)));
        }
    }
    return folded;
}

/// What is stored for a name or value given by a caller: trimmed, as the file would give it back, with
/// any line break made a blank so that it cannot start a line of its own.
UnicodeString Stored(UnicodeView s)
{
    UnicodeString result(TrimView(s));
    // Trimming came first, so only inner breaks are left; a CR LF pair becomes two blanks.
    for (auto& c : result)
        if (c == u'\r' || c == u'\n')
            c = u' ';
    return result;
}

/// The ASCII text of a number, or nothing when the value holds other characters.
std::optional<std::string> NumberText(UnicodeView value)
{
    value = TrimView(value);
    std::string text;
    text.reserve(value.size());
    for (auto c : value) {
        if (c > 0x7F)
            return std::nullopt;
        text.push_back(static_cast<char>(c));
    }
    return text;
}

template <class T> std::optional<T> ParseNumber(UnicodeView value)
{
    auto text = NumberText(value);
    if (!text || text->empty())
        return std::nullopt;
    const char* first = text->data();
    const char* last = first + text->size();
    // from_chars takes a minus sign but no plus sign.
    if (*first == '+' && last - first > 1 && first[1] != '-')
        ++first;
    T result{};
    std::from_chars_result parsed;
    if constexpr (std::is_floating_point_v<T>)
        parsed = std::from_chars(first, last, result, std::chars_format::general);
    else
        parsed = std::from_chars(first, last, result, 10);
    // The second test refuses trailing text: "12" passes, but "12px" stops at the "p". A value out
    // of range for T fails by its error code.
    if (parsed.ec != std::errc() || parsed.ptr != last)
        return std::nullopt;
    return result;
}

// to_chars writes no terminator, so the end comes from result.ptr. For a double it picks the
// shortest text that from_chars reads back exactly.
template <class T> UnicodeString NumberToText(T value)
{
    char buffer[64];
    auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return UnicodeString(buffer, result.ptr);
}

UnicodeView LineBreak()
{
    return Platform() == pfWindows ? u"\r\n" : u"\n";
}

} // namespace

// TCustomIniFile

int TCustomIniFile::ReadInteger(UnicodeView section, UnicodeView ident, int fallback) const
{
    return ParseNumber<int>(ReadString(section, ident, u"")).value_or(fallback);
}

void TCustomIniFile::WriteInteger(UnicodeView section, UnicodeView ident, int value)
{
    WriteString(section, ident, NumberToText(value));
}

bool TCustomIniFile::ReadBool(UnicodeView section, UnicodeView ident, bool fallback) const
{
    auto value = ReadString(section, ident, u"");
    // Numbers are tried first and in 64 bits, so "5000000000" is true here although ReadInteger
    // gives its fallback for it.
    if (auto number = ParseNumber<std::int64_t>(value))
        return *number != 0;
    auto folded = Fold(value);
    if (folded == u"true")
        return true;
    if (folded == u"false")
        return false;
    return fallback;
}

void TCustomIniFile::WriteBool(UnicodeView section, UnicodeView ident, bool value)
{
    WriteString(section, ident, value ? u"1" : u"0");
}

double TCustomIniFile::ReadFloat(UnicodeView section, UnicodeView ident, double fallback) const
{
    return ParseNumber<double>(ReadString(section, ident, u"")).value_or(fallback);
}

void TCustomIniFile::WriteFloat(UnicodeView section, UnicodeView ident, double value)
{
    WriteString(section, ident, NumberToText(value));
}

// TMemIniFile

TMemIniFile::TMemIniFile(std::filesystem::path fileName) : TCustomIniFile(std::move(fileName))
{
    LoadFile();
}

void TMemIniFile::LoadFile()
{
    Clear();
    // Clear has just set the flag. A missing file must still count as unmodified, or TIniFile's
    // destructor would create it.
    FModified = false;
    if (FileName().empty())
        return;
    std::error_code error;
    if (!std::filesystem::exists(FileName(), error))
        return;
    TMemoryStream stream;
    stream.LoadFromFile(FileName());
    LoadFromStream(stream);
    FModified = false;
}

// Without a reload the content and the modified flag stay as they are; with one, unsaved changes
// are dropped.
void TMemIniFile::Rename(std::filesystem::path fileName, bool reload)
{
    SetFileName(std::move(fileName));
    if (reload)
        LoadFile();
}

// The pointer goes into FSections, so adding or erasing a section can make it invalid.
const TMemIniFile::Section* TMemIniFile::FindSection(UnicodeView name) const
{
    auto found = FIndex.find(Fold(name));
    return found == FIndex.end() ? nullptr : &FSections[found->second];
}

TMemIniFile::Section* TMemIniFile::FindSection(UnicodeView name)
{
    return const_cast<Section*>(std::as_const(*this).FindSection(name));
}

// Needed after an erase, which shifts later positions: when section 1 of 0 to 3 goes, 2 and 3
// become 1 and 2.
void TMemIniFile::Reindex()
{
    FIndex.clear();
    for (std::size_t i = 0; i < FSections.size(); ++i)
        FIndex.emplace(Fold(FSections[i].Name), i);
}

UnicodeString TMemIniFile::ReadString(UnicodeView section, UnicodeView ident, UnicodeView fallback) const
{
    if (auto* s = FindSection(section)) {
        auto found = s->Index.find(Fold(ident));
        if (found != s->Index.end())
            return s->Entries[found->second].Value;
    }
    return UnicodeString(fallback);
}

void TMemIniFile::WriteString(UnicodeView section, UnicodeView ident, UnicodeView value)
{
    auto* s = FindSection(section);
    if (s == nullptr) {
        FSections.push_back({Stored(section), {}, {}});
        FIndex.emplace(Fold(section), FSections.size() - 1);
        // Taken after push_back, which may move the sections to new storage.
        s = &FSections.back();
    }
    auto key = Fold(ident);
    auto found = s->Index.find(key);
    if (found != s->Index.end()) {
        s->Entries[found->second].Value = Stored(value);
    } else {
        s->Entries.push_back({Stored(ident), Stored(value)});
        s->Index.emplace(std::move(key), s->Entries.size() - 1);
    }
    FModified = true;
}

bool TMemIniFile::SectionExists(UnicodeView section) const
{
    return FindSection(section) != nullptr;
}

bool TMemIniFile::ValueExists(UnicodeView section, UnicodeView ident) const
{
    auto* s = FindSection(section);
    return s != nullptr && s->Index.contains(Fold(ident));
}

int TMemIniFile::KeyCount(UnicodeView section) const
{
    const Section* s = FindSection(section);
    return s ? static_cast<int>(s->Entries.size()) : 0;
}

void TMemIniFile::ReadSection(UnicodeView section, TStrings& strings) const
{
    InUpdate(strings, [&] {
        strings.Clear();
        if (auto* s = FindSection(section))
            for (auto& entry : s->Entries)
                strings.Add(entry.Key);
    });
}

void TMemIniFile::ReadSections(TStrings& strings) const
{
    InUpdate(strings, [&] {
        strings.Clear();
        for (auto& s : FSections)
            strings.Add(s.Name);
    });
}

void TMemIniFile::ReadSectionValues(UnicodeView section, TStrings& strings) const
{
    InUpdate(strings, [&] {
        strings.Clear();
        if (auto* s = FindSection(section))
            for (auto& entry : s->Entries)
                strings.Add(entry.Key + u"=" + entry.Value);
    });
}

void TMemIniFile::EraseSection(UnicodeView section)
{
    auto found = FIndex.find(Fold(section));
    if (found == FIndex.end())
        return;
    // The iterator points into FIndex, so its position must be used before Reindex clears that
    // map.
    FSections.erase(FSections.begin() + static_cast<std::ptrdiff_t>(found->second));
    Reindex();
    FModified = true;
}

void TMemIniFile::DeleteKey(UnicodeView section, UnicodeView ident)
{
    auto* s = FindSection(section);
    if (s == nullptr)
        return;
    auto found = s->Index.find(Fold(ident));
    if (found == s->Index.end())
        return;
    s->Entries.erase(s->Entries.begin() + static_cast<std::ptrdiff_t>(found->second));
    // Keys after the removed one moved down by one, so this section's index is rebuilt; FIndex
    // holds section positions and stays valid.
    s->Index.clear();
    for (std::size_t i = 0; i < s->Entries.size(); ++i)
        s->Index.emplace(Fold(s->Entries[i].Key), i);
    FModified = true;
}

void TMemIniFile::Clear()
{
    FSections.clear();
    FIndex.clear();
    FModified = true;
}

// The text must not view a string held by this object, since Clear frees those first. FModified is
// left true, and LoadFile resets it.
void TMemIniFile::Parse(UnicodeView text)
{
    Clear();
    Section* current = nullptr;
    while (!text.empty()) {
        auto end = text.find_first_of(u"\r\n");
        auto line = TrimView(text.substr(0, end));
        if (end == UnicodeView::npos) {
            text = {};
        } else {
            // A CR LF pair is one break of two units: in "a", CR, LF, "b", end is 1 and next is 3.
            // A lone CR or LF takes one.
            auto next = end + (text[end] == u'\r' && end + 1 < text.size() && text[end + 1] == u'\n' ? 2 : 1);
            text.remove_prefix(next);
        }
        if (line.empty() || line.front() == u';')
            continue;
        if (line.front() == u'[' && line.back() == u']' && line.size() >= 2) {
            auto name = TrimView(line.substr(1, line.size() - 2));
            // A section that appears twice is one section: its later keys join the first.
            current = FindSection(name);
            if (current == nullptr) {
                FSections.push_back({UnicodeString(name), {}, {}});
                FIndex.emplace(Fold(name), FSections.size() - 1);
                current = &FSections.back();
            }
            continue;
        }
        // The first "=" splits the line, so "a=b=c" gives the key "a" and the value "b=c".
        auto equals = line.find(u'=');
        if (current == nullptr || equals == UnicodeView::npos)
            continue;
        auto key = TrimView(line.substr(0, equals));
        if (key.empty())
            continue;
        // The size is the position that the new entry is about to take. For a key already present
        // emplace changes nothing and the entry is skipped, so list and index stay in step.
        if (current->Index.emplace(Fold(key), current->Entries.size()).second)
            current->Entries.push_back({UnicodeString(key), UnicodeString(TrimView(line.substr(equals + 1)))});
    }
}

// Comment lines are not written back, as Parse does not store them. A section A with x=1 and an
// empty section B give "[A]", "x=1", a blank line and "[B]".
UnicodeString TMemIniFile::Text() const
{
    auto lineBreak = LineBreak();
    UnicodeString text;
    for (std::size_t i = 0; i < FSections.size(); ++i) {
        if (i > 0)
            text += lineBreak;
        text += u'[';
        text += FSections[i].Name;
        text += u']';
        text += lineBreak;
        for (auto& entry : FSections[i].Entries) {
            text += entry.Key;
            text += u'=';
            text += entry.Value;
            text += lineBreak;
        }
    }
    return text;
}

void TMemIniFile::SetText(UnicodeView text)
{
    Parse(text);
}

// Builds the same lines as Text, so a change of layout has to be made in both.
void TMemIniFile::GetStrings(TStrings& lines) const
{
    InUpdate(lines, [&] {
        lines.Clear();
        for (std::size_t i = 0; i < FSections.size(); ++i) {
            if (i > 0)
                lines.Add(u"");
            lines.Add(u"[" + FSections[i].Name + u"]");
            for (auto& entry : FSections[i].Entries)
                lines.Add(entry.Key + u"=" + entry.Value);
        }
    });
}

void TMemIniFile::SetStrings(const TStrings& lines)
{
    UnicodeString text;
    for (int i = 0; i < lines.Count(); ++i) {
        text += lines[i];
        text += u'\n';
    }
    Parse(text);
}

RawByteString TMemIniFile::Image() const
{
    return UnicodeToUtf8(Text());
}

void TMemIniFile::LoadFromStream(TStream& stream)
{
    // Read to the end rather than by Size, which not every stream knows.
    RawByteString bytes;
    char buffer[1 << 14];
    // All bytes are gathered before decoding, so a UTF-8 sequence split between two reads is whole
    // again.
    for (std::int64_t n; (n = stream.Read(buffer, sizeof buffer)) > 0;)
        bytes.append(buffer, static_cast<std::size_t>(n));
    ByteView view = bytes;
    // A mark left in place would stand before the first "[", so that line would not be taken as a
    // section header and its keys would be lost.
    if (view.starts_with("\xEF\xBB\xBF"))
        view.remove_prefix(3);
    Parse(Utf8ToUnicode(view));
}

void TMemIniFile::SaveToStream(TStream& stream) const
{
    stream.WriteBytes(Image());
}

void TMemIniFile::SaveFile()
{
    TFileStream file(FileName(), fmCreate);
    SaveToStream(file);
    file.Close();
    // Reached only when writing and closing did not throw, so a failed save leaves the changes
    // pending.
    FModified = false;
}

// Writes even when nothing is modified, unlike the destructor of TIniFile.
void TMemIniFile::UpdateFile()
{
    if (!FileName().empty())
        SaveFile();
}

// TIniFile

TIniFile::~TIniFile()
{
    if (!Modified() || FileName().empty())
        return;
    // An exception that left the destructor would end the program.
    try {
        SaveFile();
    } catch (...) {
        // Nothing can be reported from here; UpdateFile reports the same failure to a caller that asks.
    }
}

} // namespace fw
