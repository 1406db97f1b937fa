// UTF-8 and code-page conversions: UTF-16 to UTF-8 by a loop of our own, the rest through ICU.

#include "framework/core/fwStrUtils.h"
#include "framework/core/fwTextDecoder.h"

#include <unicode/ucnv.h>
#include <unicode/ucnv_cb.h>
#include <unicode/ustring.h>
#include <unicode/utf16.h>

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cstring>
#include <string>
#include <type_traits>
#include <vector>

namespace fw {

namespace {

/// ICU's string functions take 32-bit lengths; longer text goes through in pieces of this many units.
constexpr std::size_t ChunkSize = std::size_t(1) << 26;

/// The end of the next piece of UTF-8 from `begin`: before a lead byte, so that no sequence is cut.
std::size_t Utf8ChunkEnd(ByteView s, std::size_t begin)
{
    if (s.size() - begin <= ChunkSize)
        return s.size();
    std::size_t end = begin + ChunkSize;
    for (int i = 0; i < 3 && (static_cast<unsigned char>(s[end]) & 0xC0) == 0x80; ++i)
        --end;
    return end;
}

/// The length of the run of ASCII that `s` begins with, which reads the same in UTF-8 and UTF-16. Whole
/// words are tested at a time: a word of ASCII has no bit outside the low seven of each unit.
template <class Char> std::size_t AsciiPrefix(std::basic_string_view<Char> s)
{
    constexpr std::uint64_t NotAscii = sizeof(Char) == 1 ? 0x8080808080808080U : 0xFF80FF80FF80FF80U;
    constexpr std::size_t PerWord = sizeof(std::uint64_t) / sizeof(Char);
    std::size_t i = 0;
    for (; i + PerWord <= s.size(); i += PerWord) {
        std::uint64_t word = 0;
        std::memcpy(&word, s.data() + i, sizeof word);
        if (word & NotAscii)
            break;
    }
    while (i < s.size() && static_cast<std::uint32_t>(static_cast<std::make_unsigned_t<Char>>(s[i])) < 0x80)
        ++i;
    return i;
}

} // namespace

UnicodeString Utf8ToUnicode(ByteView s)
{
    UnicodeString out;
    // UTF-16 never needs more units than UTF-8 has bytes.
    out.resize(s.size());
    // The decoder is needed only from the first byte that is not ASCII on.
    const std::size_t ascii = AsciiPrefix(s);
    std::copy(s.begin(), s.begin() + static_cast<std::ptrdiff_t>(ascii), out.begin());
    std::size_t used = ascii;
    for (std::size_t begin = ascii; begin < s.size();) {
        std::size_t end = Utf8ChunkEnd(s, begin);
        int32_t length = 0;
        UErrorCode status = U_ZERO_ERROR;
        u_strFromUTF8WithSub(out.data() + used, int32_t(end - begin), &length, s.data() + begin, int32_t(end - begin),
            0xFFFD, nullptr, &status);
        if (U_FAILURE(status))
            return UnicodeString(s.size(), u'\uFFFD');
        used += std::size_t(length);
        begin = end;
    }
    out.resize(used);
    return out;
}

namespace {

/// Text longer than this is measured before it is converted: a buffer for the worst case would be three
/// times the size of most text, and a large one is memory fetched fresh from the system.
constexpr std::size_t MeasuredSize = 4096;

/// The bytes of `s` in UTF-8, a unit without its partner counting as U+FFFD.
std::size_t Utf8Length(UnicodeView s)
{
    std::size_t length = 0;
    for (std::size_t i = 0; i < s.size();) {
        const std::size_t ascii = AsciiPrefix(s.substr(i));
        length += ascii;
        i += ascii;
        if (i == s.size())
            break;
        const char16_t c = s[i++];
        if (c < 0x800)
            length += 2;
        else if (U16_IS_LEAD(c) && i < s.size() && U16_IS_TRAIL(s[i])) {
            length += 4;
            ++i;
        } else
            length += 3;
    }
    return length;
}

/// Writes `s` as UTF-8 from `out`, a unit without its partner as U+FFFD, as ICU's conversion with that
/// substitute does; `out` has room for `Utf8Length(s)` bytes. Returns the end of what was written.
char* EncodeUtf8(UnicodeView s, char* out)
{
    for (std::size_t i = 0; i < s.size();) {
        const std::size_t ascii = AsciiPrefix(s.substr(i));
        for (const char16_t c : s.substr(i, ascii))
            *out++ = static_cast<char>(c);
        i += ascii;
        if (i == s.size())
            break;
        char32_t c = s[i++];
        if (c < 0x800) {
            *out++ = static_cast<char>(0xC0 | (c >> 6));
            *out++ = static_cast<char>(0x80 | (c & 0x3F));
            continue;
        }
        if (U16_IS_LEAD(c) && i < s.size() && U16_IS_TRAIL(s[i])) {
            c = U16_GET_SUPPLEMENTARY(c, s[i]);
            ++i;
            *out++ = static_cast<char>(0xF0 | (c >> 18));
            *out++ = static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        } else {
            if (U16_IS_SURROGATE(c))
                c = 0xFFFD;
            *out++ = static_cast<char>(0xE0 | (c >> 12));
        }
        *out++ = static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        *out++ = static_cast<char>(0x80 | (c & 0x3F));
    }
    return out;
}

} // namespace

RawByteString UnicodeToUtf8(UnicodeView s)
{
    RawByteString out;
    // Each unit gives at most 3 bytes; a pair gives 4 for its 2 units.
    out.resize(s.size() > MeasuredSize ? Utf8Length(s) : s.size() * 3);
    char* const begin = out.data();
    out.resize(static_cast<std::size_t>(EncodeUtf8(s, begin) - begin));
    return out;
}

// --- Code pages ----------------------------------------------------------------------------------------

namespace {

std::atomic<TCodePage> GAnsiPage{1252};
std::atomic<TCodePage> GOemPage{437};

/// ICU's names for a Windows code page, most likely first.
std::vector<std::string> ConverterNames(TCodePage page)
{
    auto n = std::to_string(page);
    switch (page) {
    case CP_UTF16:
        return {"UTF-16LE"};
    case CP_UTF16BE:
        return {"UTF-16BE"};
    case 10000:
        return {"macintosh"};
    case 10001:
        // ICU has no table of its own for Mac Japanese: it is Shift_JIS but for a few single bytes.
        return {"Shift_JIS"};
    case 20866:
        return {"KOI8-R"};
    case 21866:
        return {"KOI8-U"};
    case 20127:
        return {"US-ASCII"};
    case 54936:
        return {"GB18030"};
    case 20932:
    case 51932:
        return {"EUC-JP"};
    case 51949:
        return {"EUC-KR"};
    case 50220:
    case 50221:
    case 50222:
        return {"ISO-2022-JP"};
    case 50225:
        return {"ISO-2022-KR"};
    case 12000:
        return {"UTF-32LE"};
    case 12001:
        return {"UTF-32BE"};
    case 65000:
        return {"UTF-7"};
    default:
        if (page >= 28591 && page <= 28606)
            return {"ISO-8859-" + std::to_string(page - 28590)};
        return {"windows-" + n, "cp" + n, "ibm-" + n};
    }
}

/// Bytes that the code page does not define become U+FFFD, whatever substitute the page declares.
void ToUnicodeReplacement(const void*, UConverterToUnicodeArgs* args, const char*, int32_t,
    UConverterCallbackReason reason, UErrorCode* status)
{
    if (reason > UCNV_IRREGULAR)
        return;
    static const UChar replacement = 0xFFFD;
    *status = U_ZERO_ERROR;
    ucnv_cbToUWriteUChars(args, &replacement, 1, 0, status);
}

UConverter* OpenConverter(TCodePage page)
{
    for (const auto& name : ConverterNames(page)) {
        UErrorCode status = U_ZERO_ERROR;
        UConverter* conv = ucnv_open(name.c_str(), &status);
        if (U_FAILURE(status) || !conv)
            continue;
        status = U_ZERO_ERROR;
        ucnv_setSubstChars(conv, "?", 1, &status);
        status = U_ZERO_ERROR;
        ucnv_setToUCallBack(conv, &ToUnicodeReplacement, nullptr, nullptr, nullptr, &status);
        ucnv_setFallback(conv, false);
        return conv;
    }
    return nullptr;
}

/// The converters that this thread has opened (ICU converters keep state and are not shared).
class ConverterCache {
public:
    ~ConverterCache()
    {
        for (auto& e : FEntries)
            if (e.Conv)
                ucnv_close(e.Conv);
    }
    /// The converter of a resolved page, or null when ICU does not know the page.
    UConverter* Get(TCodePage page)
    {
        for (auto& e : FEntries)
            if (e.Page == page) {
                if (e.Conv)
                    ucnv_reset(e.Conv);
                return e.Conv;
            }
        FEntries.push_back({page, OpenConverter(page)});
        return FEntries.back().Conv;
    }

private:
    struct Entry {
        TCodePage Page;
        UConverter* Conv;
    };
    std::vector<Entry> FEntries;
};

thread_local ConverterCache GConverters;

/// The converter for a page, falling back to the default ANSI page and then to Windows-1252.
UConverter* ConverterFor(TCodePage page)
{
    if (auto* conv = GConverters.Get(ResolveCodePage(page)))
        return conv;
    if (auto* conv = GConverters.Get(ResolveCodePage(CP_ACP)))
        return conv;
    return GConverters.Get(1252);
}

} // namespace

void SetDefaultCodePages(TCodePage ansi, TCodePage oem)
{
    GAnsiPage = ansi;
    GOemPage = oem;
}

TCodePage DefaultAnsiCodePage()
{
    return GAnsiPage;
}

TCodePage DefaultOemCodePage()
{
    return GOemPage;
}

TCodePage ResolveCodePage(TCodePage page)
{
    switch (page) {
    case CP_ACP:
        return GAnsiPage;
    case CP_OEMCP:
        return GOemPage;
    case CP_MACCP:
        return 10000;
    default:
        return page;
    }
}

bool IsCodePageSupported(TCodePage page)
{
    page = ResolveCodePage(page);
    return page == CP_UTF8 || GConverters.Get(page) != nullptr;
}

namespace {

/// Runs ICU's streaming conversion `step` over the whole source, growing the result until it fits. The
/// streaming interface takes pointers, not 32-bit lengths, so text of any length goes through.
template <class Out, class In, class Step> Out ConvertAll(std::basic_string_view<In> s, Step step)
{
    Out out(s.size() + 16, typename Out::value_type());
    const In* source = s.data();
    auto* target = out.data();
    for (;;) {
        UErrorCode status = U_ZERO_ERROR;
        step(&target, out.data() + out.size(), &source, s.data() + s.size(), &status);
        std::size_t used = std::size_t(target - out.data());
        if (status == U_BUFFER_OVERFLOW_ERROR) {
            out.resize(out.size() * 2);
            target = out.data() + used;
            continue;
        }
        if (U_FAILURE(status))
            return Out(s.size(), typename Out::value_type('?'));
        out.resize(used);
        return out;
    }
}

} // namespace

UnicodeString AnsiToUnicode(ByteView s, TCodePage page)
{
    if (s.empty())
        return {};
    if (ResolveCodePage(page) == CP_UTF8)
        return Utf8ToUnicode(s);
    UConverter* conv = ConverterFor(page);
    if (!conv)
        return UnicodeString(s.size(), u'?');
    return ConvertAll<UnicodeString>(
        s, [conv](UChar** t, UChar* tEnd, const char** src, const char* sEnd, UErrorCode* st) {
            ucnv_toUnicode(conv, t, tEnd, src, sEnd, nullptr, true, st);
        });
}

AnsiString UnicodeToAnsi(UnicodeView s, TCodePage page)
{
    if (s.empty())
        return {};
    if (ResolveCodePage(page) == CP_UTF8)
        return UnicodeToUtf8(s);
    UConverter* conv = ConverterFor(page);
    if (!conv)
        return AnsiString(s.size(), '?');
    return ConvertAll<AnsiString>(
        s, [conv](char** t, char* tEnd, const UChar** src, const UChar* sEnd, UErrorCode* st) {
            ucnv_fromUnicode(conv, t, tEnd, src, sEnd, nullptr, true, st);
        });
}

// --- Hexadecimal text ----------------------------------------------------------------------------------

int HexDigitValue(char32_t c)
{
    if (c >= U'0' && c <= U'9')
        return int(c - U'0');
    if (c >= U'A' && c <= U'F')
        return int(c - U'A') + 10;
    if (c >= U'a' && c <= U'f')
        return int(c - U'a') + 10;
    return -1;
}

AnsiString BinToHex(ByteView bytes)
{
    static constexpr char Digits[] = "0123456789ABCDEF";
    AnsiString text(bytes.size() * 2, '\0');
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        auto b = static_cast<unsigned char>(bytes[i]);
        text[2 * i] = Digits[b >> 4];
        text[2 * i + 1] = Digits[b & 0xF];
    }
    return text;
}

std::optional<RawByteString> HexToBin(ByteView text)
{
    if (text.size() % 2 != 0)
        return std::nullopt;
    RawByteString bytes(text.size() / 2, '\0');
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        int high = HexDigitValue(char32_t(static_cast<unsigned char>(text[2 * i])));
        int low = HexDigitValue(char32_t(static_cast<unsigned char>(text[2 * i + 1])));
        if (high < 0 || low < 0)
            return std::nullopt;
        bytes[i] = static_cast<char>(high << 4 | low);
    }
    return bytes;
}

// TTextDecoder: a converter of its own, since ICU converters keep the state of a cut sequence.

struct TTextDecoder::Converter {
    explicit Converter(UConverter* conv) : Conv(conv) { }
    Converter(const Converter&) = delete;
    Converter& operator=(const Converter&) = delete;
    ~Converter()
    {
        if (Conv)
            ucnv_close(Conv);
    }
    UConverter* Conv = nullptr;
};

namespace {

/// Johab is in no ICU table; the UTF pages are opened by name even where ICU has no Windows number.
UConverter* OpenDecoder(TCodePage page)
{
    page = ResolveCodePage(page);
    if (page == 1361)
        return nullptr;
    if (page == CP_UTF8) {
        UErrorCode status = U_ZERO_ERROR;
        UConverter* conv = ucnv_open("UTF-8", &status);
        if (U_SUCCESS(status) && conv) {
            status = U_ZERO_ERROR;
            ucnv_setToUCallBack(conv, &ToUnicodeReplacement, nullptr, nullptr, nullptr, &status);
            return conv;
        }
        return nullptr;
    }
    return OpenConverter(page);
}

void DecodePiece(UConverter* conv, ByteView bytes, UnicodeString& out, bool flush)
{
    const char* source = bytes.data();
    const char* sourceEnd = bytes.data() + bytes.size();
    std::size_t used = out.size();
    out.resize(used + bytes.size() + 8);
    for (;;) {
        auto* target = reinterpret_cast<UChar*>(out.data() + used);
        auto* targetEnd = reinterpret_cast<UChar*>(out.data() + out.size());
        UErrorCode status = U_ZERO_ERROR;
        ucnv_toUnicode(conv, &target, targetEnd, &source, sourceEnd, nullptr, flush, &status);
        used = static_cast<std::size_t>(reinterpret_cast<char16_t*>(target) - out.data());
        if (status == U_BUFFER_OVERFLOW_ERROR) {
            out.resize(out.size() * 2 + 8);
            continue;
        }
        out.resize(used);
        if (U_FAILURE(status) && source != sourceEnd)
            out += u'\uFFFD';
        return;
    }
}

} // namespace

TTextDecoder::TTextDecoder(TCodePage page) : FCodePage(page)
{
    UConverter* conv = OpenDecoder(page);
    if (!conv) {
        FCodePage = 1252;
        conv = OpenDecoder(1252);
    }
    FConverter = std::make_unique<Converter>(conv);
}

TTextDecoder::~TTextDecoder() = default;

std::unique_ptr<TTextDecoder> TTextDecoder::Create(TCodePage page)
{
    if (!IsKnown(page))
        return nullptr;
    return std::make_unique<TTextDecoder>(page);
}

bool TTextDecoder::IsKnown(TCodePage page)
{
    UConverter* conv = OpenDecoder(page);
    if (!conv)
        return false;
    ucnv_close(conv);
    return true;
}

void TTextDecoder::Decode(ByteView bytes, UnicodeString& out)
{
    if (FConverter->Conv)
        DecodePiece(FConverter->Conv, bytes, out, false);
}

void TTextDecoder::Finish(UnicodeString& out)
{
    if (!FConverter->Conv)
        return;
    DecodePiece(FConverter->Conv, {}, out, true);
    ucnv_resetToUnicode(FConverter->Conv);
}

} // namespace fw
