// Code pages, charsets and string conversions.

#include "foundation/fmxQXUni.h"
#include "foundation/fmxQXStr.h"
#include "foundation/fmxQXStrFuncs.h"
#include "framework/core/fwPlatform.h"
#include "framework/core/fwStrUtils.h"

#include <unicode/uloc.h>

#include <bit>
#include <cstring>
#include <string_view>

namespace folian {

// The switches are true from their initialization, so code that reads them before QXCheckNT sees
// the same values. While QXVista is true, the display text keeps U+200B and U+2060 even when
// hyphens are removed.
bool QXNT = true;
bool QXVista = true;
bool QXWin10 = true;

void QXCheckNT()
{
    // Nothing is queried from the system: a call only puts the three switches back to true if
    // something changed them.
    QXNT = true;
    QXVista = true;
    QXWin10 = true;
}

namespace {

struct CharsetRow {
    TQXFontCharset charset;
    TQXCodePage codePage;
    // A Windows language identifier. Here 0 is a real answer for a known charset, while 1024 is
    // also what QXU_Charset2Language gives for a charset without a row.
    int language;
};

// Charsets with their code pages and languages. The two maps are not inverses of each other: several
// charsets share a code page, and the language of some is 0 (neutral).
constexpr CharsetRow CharsetRows[] = {
    {0, 1252, 0},
    {1, 0, 0},
    {2, 0, 1024},
    {77, 2, 1024},
    {78, 10001, 1041},
    {128, 932, 1041},
    {129, 949, 1042},
    {130, 1361, 2066},
    {134, 936, 2052},
    {136, 950, 1028},
    {161, 1253, 1032},
    {162, 1254, 1055},
    {163, 1258, 1066},
    {177, 1255, 1037},
    {178, 1256, 0},
    {186, 1257, 0},
    {204, 1251, 1049},
    {222, 874, 1054},
    {238, 1250, 0},
    {254, 1252, 1024},
    {255, 1, 1024},
};

// The pointer refers to the constant table, so it stays valid and the caller does not free it. A
// charset without a row gives null, which both callers turn into their own default.
const CharsetRow* FindCharset(TQXFontCharset charset)
{
    for (const CharsetRow& row : CharsetRows)
        if (row.charset == charset)
            return &row;
    return nullptr;
}

// The ANSI code pages of the scripts that have one.
struct ScriptCodePage {
    // Matched exactly, case included, against the script code that ICU returns.
    std::string_view script;
    TQXCodePage codePage;
};

constexpr ScriptCodePage ScriptCodePages[] = {
    {"Arab", 1256},
    {"Cyrl", 1251},
    {"Grek", 1253},
    {"Hans", 936},
    {"Hant", 950},
    {"Hebr", 1255},
    {"Jpan", 932},
    {"Kore", 949},
    {"Thai", 874},
};

// Languages written in the Latin script whose ANSI code page is not Windows-1252.
struct LanguageCodePage {
    std::string_view language;
    TQXCodePage codePage;
};

// Consulted only after the script has been found to be Latin. So "sr" gives 1250 for Serbian in
// Latin letters, while Serbian in Cyrillic takes 1251 from the script table.
constexpr LanguageCodePage LatinLanguageCodePages[] = {
    {"az", 1254},
    {"bs", 1250},
    {"cs", 1250},
    {"et", 1257},
    {"hr", 1250},
    {"hu", 1250},
    {"lt", 1257},
    {"lv", 1257},
    {"pl", 1250},
    {"ro", 1250},
    {"sk", 1250},
    {"sl", 1250},
    {"sq", 1250},
    {"sr", 1250},
    {"tk", 1250},
    {"tr", 1254},
    {"uz", 1254},
    {"vi", 1258},
};

// Code page 0 when the system does not know the page.
TQXCodePage UsableCodePage(TQXCodePage codePage)
{
    return fw::IsCodePageSupported(codePage) ? codePage : 0;
}

} // namespace

TQXCodePage QXU_Charset2CodePage(TQXFontCharset charset)
{
    const CharsetRow* row = FindCharset(charset);
    // 0 is also the code page in the rows of charsets 1 and 2, so the result alone does not tell
    // an unknown charset from those.
    return row ? row->codePage : 0;
}

// The first matching row wins, and the trip through both maps can change a charset: 204 gives 1251
// and comes back as 204, but 254 gives 1252 and comes back as 0.
TQXFontCharset QXU_CodePage2Charset(TQXCodePage codePage)
{
    // Charsets 1, 2 and 254 share their code pages with others and are never the answer.
    for (const CharsetRow& row : CharsetRows)
        if (row.codePage == codePage && row.charset != 1 && row.charset != 2 && row.charset != 254)
            return row.charset;
    // Code page 0 ends here too, since the only rows that hold it are the skipped charsets 1 and
    // 2.
    return 1;
}

int QXU_Charset2Language(TQXFontCharset charset)
{
    const CharsetRow* row = FindCharset(charset);
    return row ? row->language : 1024;
}

namespace {

// Borrowed, not owned: the interface's protected destructor rules out deleting through this
// pointer. The host must keep the object alive until it sets another one or null.
IQXWindowsLocaleInfo* GWindowsLocaleInfo = nullptr;

} // namespace

void QXSetWindowsLocaleInfo(IQXWindowsLocaleInfo* info)
{
    GWindowsLocaleInfo = info;
}

// A Windows host with locale information answers directly. Otherwise ICU names the locale, its
// likely script is filled in, and the tables map script and language to a page: 1049 becomes
// ru_Cyrl_RU and gives 1251, 1045 becomes pl_Latn_PL and gives 1250.
TQXCodePage QXU_GetLocaleCodePage(std::uint32_t localeId)
{
    // Both conditions are needed: on other platforms a registered object is ignored, and on
    // Windows without one the tables below answer.
    if (fw::Platform() == fw::pfWindows && GWindowsLocaleInfo) {
        const TQXCodePage system = GWindowsLocaleInfo->AnsiCodePage();
        // The system's ANSI page is handed over as the default for the case that the locale has no
        // page text.
        return TQXCodePage(QXStrToIntDefW(GWindowsLocaleInfo->DefaultAnsiCodePageText(localeId), int(system)));
    }
    // The locale with its likely script filled in ("sr_Cyrl_CS", "ru_Cyrl_RU").
    char locale[ULOC_FULLNAME_CAPACITY] = {};
    // The buffers are zeroed and ICU is told one byte less than their size, so the last byte stays
    // 0 and each string is terminated even when it fills the room it was given.
    char full[ULOC_FULLNAME_CAPACITY] = {};
    char language[ULOC_LANG_CAPACITY] = {};
    char script[ULOC_SCRIPT_CAPACITY] = {};
    // ICU functions do nothing when the status already holds a failure, so one check can cover
    // several calls in a row.
    UErrorCode status = U_ZERO_ERROR;
    uloc_getLocaleForLCID(localeId, locale, sizeof locale - 1, &status);
    uloc_getLanguage(locale, language, sizeof language - 1, &status);
    // This must come before the likely subtags are added, because ICU can supply a language and
    // script for a locale that names none, and the neutral locale would then look like a real one.
    if (U_FAILURE(status) || language[0] == 0)
        return fw::DefaultAnsiCodePage();
    uloc_addLikelySubtags(locale, full, sizeof full - 1, &status);
    uloc_getScript(full, script, sizeof script - 1, &status);
    if (U_FAILURE(status))
        return fw::DefaultAnsiCodePage();
    // Wrapped in a string_view so that the characters are compared, not two addresses.
    if (std::string_view(script) == "Latn") {
        for (const LanguageCodePage& row : LatinLanguageCodePages)
            if (row.language == language)
                return row.codePage;
        // Latin-script languages without a row, such as German, use Windows-1252.
        return 1252;
    }
    for (const ScriptCodePage& row : ScriptCodePages)
        if (row.script == script)
            return row.codePage;
    // Reached for scripts outside the table, such as Devanagari. Used as a code page, 0 means the
    // default ANSI page, so callers that care must test for it.
    return 0;
}

TQXCodePage QX_UnicodeEncodingToCodePage(TQXUnicodeEncoding encoding)
{
    switch (encoding) {
    case qxueUTF8:
        return 65001;
    case qxueUTF16:
        return 1200;
    case qxueUTF16BE:
        return 1201;
    default:
        // The same number as the default ANSI page, so text without a recognised mark is converted
        // by that page if the result is passed on.
        return 0;
    }
}

int QX_UnicodeEncodingBOMLength(TQXUnicodeEncoding encoding)
{
    // Lengths are in bytes, and an unknown encoding gives 0, so skipping by the result leaves
    // unmarked text whole.
    switch (encoding) {
    case qxueUTF8:
        return 3;
    case qxueUTF16:
    case qxueUTF16BE:
        return 2;
    default:
        return 0;
    }
}

TQXUnicodeString QXU_AnsiToUnicode(TQXCodePage codePage, fw::ByteView text)
{
    if (text.empty())
        return {};
    return fw::AnsiToUnicode(text, UsableCodePage(codePage));
}

TQXAnsiString QXU_UnicodeToAnsi(TQXCodePage codePage, fw::UnicodeView text)
{
    if (text.empty())
        return {};
    return fw::UnicodeToAnsi(text, UsableCodePage(codePage));
}

bool QXU_UnicodeToAnsiEx(TQXCodePage codePage, fw::UnicodeView text, TQXAnsiString& result)
{
    if (text.empty()) {
        // The caller's string may still hold earlier text.
        result.clear();
        return true;
    }
    // The page is settled once, so that both directions use the same one. With U+0416 and page
    // 1252 the result is "?", which comes back different and gives false, while a "?" that was in
    // the text comes back equal and counts as converted.
    codePage = UsableCodePage(codePage);
    result = fw::UnicodeToAnsi(text, codePage);
    // The conversion substitutes no look-alikes, so the text comes back whole exactly when every character
    // had a byte of its own.
    return fw::AnsiToUnicode(result, codePage) == text;
}

bool QXU_CanBeConvertedToAnsi(TQXCodePage, fw::UnicodeView)
{
    return false;
}

TQXUnicodeString QXU_SymbolCharsetToUnicode(fw::ByteView text)
{
    TQXUnicodeString result(text.size(), u'\0');
    // The cast to unsigned char matters where char is signed: byte B7 must give U+F0B7, but as a
    // negative number it would give U+EFB7.
    for (std::size_t i = 0; i < text.size(); ++i)
        result[i] = static_cast<char16_t>(0xF000 + static_cast<unsigned char>(text[i]));
    return result;
}

TQXRawByteString QXU_AnsiToUTF8(TQXCodePage codePage, fw::ByteView text)
{
    // Goes through UTF-16, so the fallback for an unknown code page applies here as well.
    return fw::UnicodeToUtf8(QXU_AnsiToUnicode(codePage, text));
}

TQXRawByteString QXUtf8Encode(fw::UnicodeView text)
{
    return fw::UnicodeToUtf8(text);
}

TQXUnicodeString QXU_UTF8ToUnicode(fw::ByteView text)
{
    return fw::Utf8ToUnicode(text);
}

TQXUnicodeString QXU_UTF8ToString(fw::ByteView text)
{
    return fw::Utf8ToUnicode(text);
}

TQXUnicodeString QXU_AnsiToString(fw::ByteView text, bool utf8)
{
    return utf8 ? fw::Utf8ToUnicode(text) : QXU_AnsiToUnicode(0, text);
}

TQXAnsiString QXU_StringToAnsi(fw::UnicodeView text, bool utf8)
{
    return utf8 ? fw::UnicodeToUtf8(text) : QXU_UnicodeToAnsi(0, text);
}

TQXUnicodeString QXU_UnicodeToString(fw::UnicodeView text)
{
    return TQXUnicodeString(text);
}

TQXUnicodeString QXU_StringToUnicode(fw::UnicodeView text, bool)
{
    return TQXUnicodeString(text);
}

TQXUnicodeString QXU_UnicodeToUIString(fw::UnicodeView text)
{
    return TQXUnicodeString(text);
}

TQXUnicodeString QXU_UIStringToUnicode(fw::UnicodeView text)
{
    return TQXUnicodeString(text);
}

TQXRawByteString QXU_GetRawUnicode(fw::UnicodeView text)
{
    TQXRawByteString raw(text.size() * 2, '\0');
    // An empty view may have no data at all, which memcpy may not be given.
    if (text.empty())
        return raw;
    // Chosen at compile time. A little-endian host already holds the units in the wanted byte
    // order; other hosts take the loop, which writes U+20AC as AC 20.
    if constexpr (std::endian::native == std::endian::little) {
        std::memcpy(raw.data(), text.data(), raw.size());
        return raw;
    }
    for (std::size_t i = 0; i < text.size(); ++i) {
        raw[2 * i] = static_cast<char>(text[i] & 0xFF);
        raw[2 * i + 1] = static_cast<char>(text[i] >> 8);
    }
    return raw;
}

TQXUnicodeString QXU_RawUnicodeToWideString(fw::ByteView raw)
{
    // Checked before the size is halved, which would otherwise drop the last byte silently.
    if (raw.size() % 2 != 0)
        QXRaiseUni();
    TQXUnicodeString text(raw.size() / 2, u'\0');
    if (raw.empty())
        return text;
    if constexpr (std::endian::native == std::endian::little) {
        std::memcpy(text.data(), raw.data(), raw.size());
        return text;
    }
    // The low byte comes first, so AC 20 gives U+20AC. Without the unsigned casts a byte such as
    // AC could be sign-extended and overwrite the high byte with ones.
    for (std::size_t i = 0; i < text.size(); ++i)
        text[i] = static_cast<char16_t>(
            static_cast<unsigned char>(raw[2 * i]) | (static_cast<unsigned char>(raw[2 * i + 1]) << 8));
    return text;
}

void QXU_SwapWordBytes(char16_t* buffer, int count)
{
    // A null buffer or a count of zero or less does nothing. The cast cuts the shifted value back
    // to 16 bits, so 0x4100 becomes 0x0041.
    for (int i = 0; buffer && i < count; ++i)
        buffer[i] = static_cast<char16_t>((buffer[i] >> 8) | (buffer[i] << 8));
}

// The result points into the string, so changing or destroying the string invalidates it. The
// string's size still counts the mark, so the text from the returned pointer is one unit shorter
// when a mark was found.
char16_t* QXU_ProcessByteOrderMark(TQXUnicodeString& text)
{
    if (text.empty())
        return text.data();
    if (text[0] == 0xFEFF)
        return text.data() + 1;
    // U+FFFE is the mark read in the wrong byte order. The mark itself is left as it is, so a
    // second call on the same string would swap the text back; call this once per string.
    if (text[0] == 0xFFFE) {
        QXU_SwapWordBytes(text.data() + 1, static_cast<int>(text.size()) - 1);
        return text.data() + 1;
    }
    return text.data();
}

} // namespace folian
