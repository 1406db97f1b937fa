// UTF-8 and code-page conversions, through ICU.

#include "framework/core/fwStrUtils.h"

#include <unicode/ucnv.h>
#include <unicode/ucnv_cb.h>
#include <unicode/ustring.h>

#include <atomic>
#include <string>
#include <vector>

namespace fw {

UnicodeString Utf8ToUnicode(ByteView s)
{
    if (s.empty())
        return {};
    // UTF-16 never needs more units than UTF-8 has bytes.
    UnicodeString out(s.size(), u'\0');
    int32_t length = 0;
    UErrorCode status = U_ZERO_ERROR;
    u_strFromUTF8WithSub(
        out.data(), int32_t(out.size()), &length, s.data(), int32_t(s.size()), 0xFFFD, nullptr, &status);
    if (U_FAILURE(status))
        return UnicodeString(s.size(), u'\uFFFD');
    out.resize(std::size_t(length));
    return out;
}

RawByteString UnicodeToUtf8(UnicodeView s)
{
    if (s.empty())
        return {};
    // Each unit gives at most 3 bytes; a pair gives 4 for its 2 units.
    RawByteString out(s.size() * 3, '\0');
    int32_t length = 0;
    UErrorCode status = U_ZERO_ERROR;
    u_strToUTF8WithSub(out.data(), int32_t(out.size()), &length, reinterpret_cast<const UChar*>(s.data()),
        int32_t(s.size()), 0xFFFD, nullptr, &status);
    if (U_FAILURE(status))
        return {};
    out.resize(std::size_t(length));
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
    case 20866:
        return {"KOI8-R"};
    case 21866:
        return {"KOI8-U"};
    case 20127:
        return {"US-ASCII"};
    case 54936:
        return {"GB18030"};
    case 51932:
        return {"EUC-JP"};
    case 50220:
        return {"ISO-2022-JP"};
    }
    if (page >= 28591 && page <= 28606)
        return {"ISO-8859-" + std::to_string(page - 28590)};
    return {"windows-" + n, "cp" + n, "ibm-" + n};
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
    }
    return page;
}

bool IsCodePageSupported(TCodePage page)
{
    page = ResolveCodePage(page);
    return page == CP_UTF8 || GConverters.Get(page) != nullptr;
}

UnicodeString AnsiToUnicode(ByteView s, TCodePage page)
{
    if (s.empty())
        return {};
    if (ResolveCodePage(page) == CP_UTF8)
        return Utf8ToUnicode(s);
    UConverter* conv = ConverterFor(page);
    if (!conv)
        return UnicodeString(s.size(), u'?');
    // A byte gives at most two units, except in stateful pages, which the retry below covers.
    UnicodeString out(s.size() * 2 + 2, u'\0');
    UErrorCode status = U_ZERO_ERROR;
    int32_t length = ucnv_toUChars(conv, out.data(), int32_t(out.size()), s.data(), int32_t(s.size()), &status);
    if (status == U_BUFFER_OVERFLOW_ERROR) {
        out.assign(std::size_t(length), u'\0');
        status = U_ZERO_ERROR;
        ucnv_reset(conv);
        length = ucnv_toUChars(conv, out.data(), int32_t(out.size()), s.data(), int32_t(s.size()), &status);
    }
    if (U_FAILURE(status))
        return UnicodeString(s.size(), u'?');
    out.resize(std::size_t(length));
    return out;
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
    AnsiString out(s.size() * std::size_t(ucnv_getMaxCharSize(conv)) + 8, '\0');
    UErrorCode status = U_ZERO_ERROR;
    int32_t length = ucnv_fromUChars(conv, out.data(), int32_t(out.size()), s.data(), int32_t(s.size()), &status);
    if (status == U_BUFFER_OVERFLOW_ERROR) {
        out.assign(std::size_t(length), '\0');
        status = U_ZERO_ERROR;
        ucnv_reset(conv);
        length = ucnv_fromUChars(conv, out.data(), int32_t(out.size()), s.data(), int32_t(s.size()), &status);
    }
    if (U_FAILURE(status))
        return AnsiString(s.size(), '?');
    out.resize(std::size_t(length));
    return out;
}

} // namespace fw
