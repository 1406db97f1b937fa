/*
 * Keeps the font and colour tables of a document. Fonts are found by their RTF number through a
 * map to list positions, which Add fills and Clear empties together with the list. Colours are
 * built in place: SetLastByte changes one component of the newest entry, and Finalize drops that
 * entry at the end.
 */
#include "formats/rtf/fmxQXRTFProps.Text.h"

#include "framework/core/fwStrUtils.h"

#include <string_view>

namespace folian {

namespace {

/// Charsets whose fonts come with the charset's name after their own.
struct TCharsetSuffix {
    TQXFontCharset Charset;
    std::u16string_view Suffix;
};

// Suffixes are in lower case because they are compared with a lowercased ending, and a charset may
// appear once only, since the search stops at its first entry.
constexpr TCharsetSuffix CharsetSuffixes[] = {
    {161, u"greek"},
    {162, u"tur"},
    {163, u"(vietnamese)"},
    {177, u"(hebrew)"},
    {178, u"(arabic)"},
    {186, u"baltic"},
    {204, u"cyr"},
    {238, u"ce"},
};

} // namespace

// Font table

TQXRTFFont* TQXRTFFontList::Add(int number)
{
    auto font = fw::Make<TQXRTFFont>();
    font->Number = number;
    // The raw pointer is taken before the move; the list owns the font afterwards.
    TQXRTFFont* result = font.get();
    int index = TQXList::Add(std::move(font));
    // A repeated number keeps pointing to the first font that had it, though the later font is
    // still in the list.
    FIndexOfNumber.try_emplace(number, index);
    return result;
}

std::int64_t TQXRTFFontList::GetFontIndex(int number, int defNumber) const
{
    if (auto found = FIndexOfNumber.find(number); found != FIndexOfNumber.end())
        return found->second;
    // The default number has just been looked up without success, so a second search is pointless.
    if (number == defNumber)
        return 0;
    if (auto found = FIndexOfNumber.find(defNumber); found != FIndexOfNumber.end())
        return found->second;
    // 0 is also returned for an empty table, so the result does not prove that a font exists.
    return 0;
}

// Needs both Name and Charset of each font to be filled in already.
void TQXRTFFontList::RemoveChasetFromNames()
{
    for (int i = 0; i < Count(); ++i) {
        TQXRTFFont& font = *Get(i);
        for (const auto& entry : CharsetSuffixes) {
            if (entry.Charset != font.Charset)
                continue;
            // The extra character is the space before the suffix. For charset 161, "Sample Greek"
            // has 12 characters and a tail of 6, " greek", which leaves "Sample".
            std::size_t tail = entry.Suffix.size() + 1;
            if (font.Name.size() <= entry.Suffix.size() || font.Name.size() < tail)
                break;
            TQXUnicodeString ending = fw::LowerCase(std::u16string_view(font.Name).substr(font.Name.size() - tail));
            if (ending[0] == u' ' && std::u16string_view(ending).substr(1) == entry.Suffix)
                font.Name.resize(font.Name.size() - tail);
            break;
        }
    }
}

void TQXRTFFontList::Clear()
{
    TQXList::Clear();
    FIndexOfNumber.clear();
}

// Colour table

fw::TAlphaColor TQXRTFColorList::Get(int index) const
{
    if (index < 0 || index >= Count())
        fw::detail::RaiseListIndexError(index);
    return FColors[std::size_t(index)];
}

void TQXRTFColorList::Put(int index, fw::TAlphaColor color)
{
    if (index < 0 || index >= Count())
        fw::detail::RaiseListIndexError(index);
    FColors[std::size_t(index)] = color;
}

void TQXRTFColorList::Finalize()
{
    // Each call removes one more entry, so this must run once per table.
    if (!FColors.empty())
        FColors.pop_back();
}

void TQXRTFColorList::SetLastByte(int shift, int value)
{
    if (FColors.empty())
        return;
    fw::TAlphaColor& color = FColors.back();
    // Clears the byte at `shift`, then puts in the low 8 bits of `value`: shift 8 and value 0x12
    // turn 0xFF000000 into 0xFF001200. Other bytes stay, and a value of 256 wraps to 0.
    color = (color & ~(fw::TAlphaColor(0xFF) << shift)) | (fw::TAlphaColor(value & 0xFF) << shift);
}

} // namespace folian
