// Streaming decoding through one ICU converter per decoder.

#include "framework/core/fwTextDecoder.h"

#include <unicode/ucnv.h>
#include <unicode/ucnv_cb.h>

#include <string>
#include <vector>

namespace fw {

namespace {

/// ICU's names for a Windows code page, most likely first; empty for a page we treat as unknown.
std::vector<std::string> DecoderNames(TCodePage page)
{
    switch (page) {
    case CP_UTF8:
        return {"UTF-8"};
    case 65000:
        return {"UTF-7"};
    case CP_UTF16:
        return {"UTF-16LE"};
    case CP_UTF16BE:
        return {"UTF-16BE"};
    case 12000:
        return {"UTF-32LE"};
    case 12001:
        return {"UTF-32BE"};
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
    case 1361:
        // Johab: ICU's tables do not hold it.
        return {};
    default:
        if (page >= 28591 && page <= 28606)
            return {"ISO-8859-" + std::to_string(page - 28590)};
        auto n = std::to_string(page);
        return {"windows-" + n, "cp" + n, "ibm-" + n};
    }
}

/// Bytes that the page does not define become U+FFFD.
void ReplaceIllegal(const void*, UConverterToUnicodeArgs* args, const char*, int32_t, UConverterCallbackReason reason,
    UErrorCode* status)
{
    if (reason > UCNV_IRREGULAR)
        return;
    static const UChar replacement = 0xFFFD;
    *status = U_ZERO_ERROR;
    ucnv_cbToUWriteUChars(args, &replacement, 1, 0, status);
}

UConverter* OpenDecoder(TCodePage page)
{
    for (const auto& name : DecoderNames(ResolveCodePage(page))) {
        UErrorCode status = U_ZERO_ERROR;
        UConverter* conv = ucnv_open(name.c_str(), &status);
        if (U_FAILURE(status) || !conv)
            continue;
        status = U_ZERO_ERROR;
        ucnv_setToUCallBack(conv, &ReplaceIllegal, nullptr, nullptr, nullptr, &status);
        return conv;
    }
    return nullptr;
}

} // namespace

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

namespace {

void Run(UConverter* conv, ByteView bytes, UnicodeString& out, bool flush)
{
    const char* source = bytes.data();
    const char* sourceEnd = bytes.data() + bytes.size();
    std::size_t start = out.size();
    out.resize(start + bytes.size() + 8);
    for (;;) {
        auto* target = reinterpret_cast<UChar*>(out.data() + start);
        auto* targetEnd = reinterpret_cast<UChar*>(out.data() + out.size());
        UErrorCode status = U_ZERO_ERROR;
        ucnv_toUnicode(conv, &target, targetEnd, &source, sourceEnd, nullptr, flush, &status);
        start = static_cast<std::size_t>(reinterpret_cast<char16_t*>(target) - out.data());
        if (status == U_BUFFER_OVERFLOW_ERROR) {
            out.resize(out.size() * 2 + 8);
            continue;
        }
        out.resize(start);
        if (U_FAILURE(status))
            out.append(static_cast<std::size_t>(sourceEnd - source) ? 1 : 0, u'\uFFFD');
        return;
    }
}

} // namespace

void TTextDecoder::Decode(ByteView bytes, UnicodeString& out)
{
    if (FConverter->Conv)
        Run(FConverter->Conv, bytes, out, false);
}

void TTextDecoder::Finish(UnicodeString& out)
{
    if (!FConverter->Conv)
        return;
    Run(FConverter->Conv, {}, out, true);
    ucnv_resetToUnicode(FConverter->Conv);
}

std::size_t ValidUtf8PrefixLength(ByteView bytes)
{
    std::size_t i = 0;
    const std::size_t n = bytes.size();
    while (i < n) {
        auto c = static_cast<unsigned char>(bytes[i]);
        if (c < 0x80) {
            ++i;
            continue;
        }
        int length = 0;
        unsigned char low = 0x80;
        unsigned char high = 0xBF;
        if (c >= 0xC2 && c <= 0xDF)
            length = 2;
        else if (c >= 0xE0 && c <= 0xEF) {
            length = 3;
            if (c == 0xE0)
                low = 0xA0;
            else if (c == 0xED)
                high = 0x9F;
        } else if (c >= 0xF0 && c <= 0xF4) {
            length = 4;
            if (c == 0xF0)
                low = 0x90;
            else if (c == 0xF4)
                high = 0x8F;
        } else
            return i;
        for (int k = 1; k < length; ++k) {
            if (i + static_cast<std::size_t>(k) >= n)
                return n; // cut at the end: allowed
            auto t = static_cast<unsigned char>(bytes[i + static_cast<std::size_t>(k)]);
            if (t < (k == 1 ? low : 0x80) || t > (k == 1 ? high : 0xBF))
                return i;
        }
        i += static_cast<std::size_t>(length);
    }
    return n;
}

} // namespace fw
