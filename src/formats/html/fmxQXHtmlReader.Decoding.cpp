// The input of the HTML reader: character-set names, refills and their decoding, and searches for end
// strings across refills.

#include "formats/html/fmxQXHtmlReader.h"
#include "formats/html/fmxQXHtmlTextScan.h"
#include "framework/core/fwPlatform.h"
#include "framework/core/fwStream.h"
#include "framework/core/fwTextDecoder.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <string>

namespace folian {

namespace {

struct NamedPage {
    fw::UnicodeView Name;
    fw::TCodePage Page;
};

constexpr std::array<NamedPage, 11> NamedPages{{
    {u"koi8-r", 20866},
    {u"koi8-u", 21866},
    {u"big5", 950},
    {u"euc-jp", 20932},
    {u"euc-kr", 51949},
    {u"gb18030", 54936},
    {u"iso-2022-jp", 50222},
    {u"iso-2022-kr", 50225},
    {u"shift_jis", 932},
    {u"tis-620", 874},
    {u"us-ascii", 20127},
}};

constexpr std::array<NamedPage, 6> UtfPages{{
    {u"utf-8", 65001},
    {u"utf-7", 65000},
    {u"utf-16", 1200},
    {u"utf-16le", 1200},
    {u"utf-16be", 1201},
    {u"utf-32", 12000},
}};

bool StartsWith(fw::UnicodeView s, fw::UnicodeView prefix)
{
    return s.size() >= prefix.size() && s.substr(0, prefix.size()) == prefix;
}

/// Decimal digits only; 0 for anything else.
fw::TCodePage PageNumber(fw::UnicodeView digits)
{
    if (digits.empty() || !std::all_of(digits.begin(), digits.end(), [](char16_t c) { return c >= u'0' && c <= u'9'; }))
        return 0;
    auto n = fw::TryStrToInt64(digits);
    return n && *n > 0 && *n <= 65535 ? static_cast<fw::TCodePage>(*n) : 0;
}

char16_t AsciiLower(char16_t c)
{
    return c >= u'A' && c <= u'Z' ? static_cast<char16_t>(c + 32) : c;
}

/// The 0-based position of `s` in `text` from `from`, with ASCII letters compared without regard to case
/// when `caseSensitive` is off; npos when absent.
std::size_t FindFrom(fw::UnicodeView text, fw::UnicodeView s, std::size_t from, bool caseSensitive)
{
    if (caseSensitive && s.size() == 1)
        return from <= text.size() ? textscan::Find(text, s[0], from) : fw::UnicodeView::npos;
    if (caseSensitive)
        return text.find(s, from);
    if (s.empty())
        return from <= text.size() ? from : fw::UnicodeView::npos;
    const char16_t first = AsciiLower(s[0]);
    for (std::size_t i = from; i + s.size() <= text.size(); ++i) {
        if (AsciiLower(text[i]) != first)
            continue;
        std::size_t k = 1;
        while (k < s.size() && AsciiLower(text[i + k]) == AsciiLower(s[k]))
            ++k;
        if (k == s.size())
            return i;
    }
    return fw::UnicodeView::npos;
}

} // namespace

fw::TCodePage GetEncodingCodepage(fw::UnicodeView name)
{
    const TQXUnicodeString lower = fw::LowerCase(name);
    const fw::UnicodeView n = lower;
    if (StartsWith(n, u"utf-")) {
        for (const auto& e : UtfPages)
            if (e.Name == n)
                return e.Page;
        return 0;
    }
    if (StartsWith(n, u"windows-")) {
        fw::UnicodeView rest = n.substr(8);
        if (rest == u"31j")
            return 932;
        return rest.size() == 4 ? PageNumber(rest) : 0;
    }
    if (StartsWith(n, u"iso-8859-")) {
        fw::TCodePage part = PageNumber(n.substr(9));
        return part >= 1 && part <= 16 ? 28590 + part : 0;
    }
    if (StartsWith(n, u"cp"))
        return PageNumber(n.substr(2));
    if (StartsWith(n, u"x-cp"))
        return PageNumber(n.substr(4));
    for (const auto& e : NamedPages)
        if (e.Name == n)
            return e.Page;
    return 0;
}

std::unique_ptr<fw::TTextDecoder> CreateEncoding(fw::TCodePage codePage)
{
    return fw::TTextDecoder::Create(codePage);
}

TQXUnicodeString HTMLBytesToUnicodeString(fw::TCodePage codePage, fw::ByteView bytes)
{
    fw::TTextDecoder decoder(codePage);
    TQXUnicodeString result;
    decoder.Decode(bytes, result);
    decoder.Finish(result);
    return result;
}

// TQXStringReader

namespace {

/// The bytes of a refill once the encoding is known.
constexpr std::size_t QXLargeRefillSize = std::size_t{64} * 1024;

constexpr bool IsContinuation(unsigned char c)
{
    return (c & 0xC0) == 0x80;
}

/// Sixteen bytes, and the sixteen units that they widen to, lane by lane: vectors of the compiler's.
using ByteBlock = unsigned char __attribute__((vector_size(16)));
using UnitBlock = std::uint16_t __attribute__((vector_size(32)));

/// Appends the decoded longest prefix of `bytes` that consists of whole well-formed UTF-8 sequences (no
/// overlong form, no surrogate, nothing past U+10FFFF) and returns its length in bytes.
std::size_t AppendWellFormedUtf8(fw::ByteView bytes, TQXUnicodeString& out)
{
    const auto* s = reinterpret_cast<const unsigned char*>(bytes.data());
    const std::size_t n = bytes.size();
    const std::size_t used = out.size();
    // No sequence gives more units than it has bytes.
    out.resize(used + n);
    char16_t* d = out.data() + used;
    std::size_t i = 0;
    while (i < n) {
        if (i + sizeof(ByteBlock) <= n) {
            ByteBlock block;
            std::memcpy(&block, s + i, sizeof block);
            std::uint64_t halves[2];
            std::memcpy(halves, &block, sizeof halves);
            if (((halves[0] | halves[1]) & 0x8080808080808080u) == 0) {
                const UnitBlock units = __builtin_convertvector(block, UnitBlock);
                std::memcpy(d, &units, sizeof units);
                d += sizeof(ByteBlock);
                i += sizeof(ByteBlock);
                continue;
            }
        }
        if (i + 8 <= n) {
            std::uint64_t word = 0;
            std::memcpy(&word, s + i, 8);
            if ((word & 0x8080808080808080u) == 0) {
                for (int k = 0; k < 8; ++k)
                    d[k] = s[i + static_cast<std::size_t>(k)];
                d += 8;
                i += 8;
                continue;
            }
        }
        const unsigned char c = s[i];
        if (c < 0x80) {
            *d++ = c;
            ++i;
        } else if (c >= 0xC2 && c <= 0xDF) {
            if (i + 1 >= n || !IsContinuation(s[i + 1]))
                break;
            *d++ = static_cast<char16_t>((c & 0x1F) << 6 | (s[i + 1] & 0x3F));
            i += 2;
        } else if (c >= 0xE0 && c <= 0xEF) {
            const unsigned char low = c == 0xE0 ? 0xA0 : 0x80;
            const unsigned char high = c == 0xED ? 0x9F : 0xBF;
            if (i + 2 >= n || s[i + 1] < low || s[i + 1] > high || !IsContinuation(s[i + 2]))
                break;
            *d++ = static_cast<char16_t>((c & 0x0F) << 12 | (s[i + 1] & 0x3F) << 6 | (s[i + 2] & 0x3F));
            i += 3;
        } else if (c >= 0xF0 && c <= 0xF4) {
            const unsigned char low = c == 0xF0 ? 0x90 : 0x80;
            const unsigned char high = c == 0xF4 ? 0x8F : 0xBF;
            if (i + 3 >= n || s[i + 1] < low || s[i + 1] > high || !IsContinuation(s[i + 2])
                || !IsContinuation(s[i + 3]))
                break;
            const char32_t cp = static_cast<char32_t>(
                (c & 0x07) << 18 | (s[i + 1] & 0x3F) << 12 | (s[i + 2] & 0x3F) << 6 | (s[i + 3] & 0x3F));
            *d++ = static_cast<char16_t>(0xD800 + ((cp - 0x10000) >> 10));
            *d++ = static_cast<char16_t>(0xDC00 + ((cp - 0x10000) & 0x3FF));
            i += 4;
        } else
            break;
    }
    out.resize(static_cast<std::size_t>(d - out.data()));
    return i;
}

/// The bytes at the end of `bytes` that begin a sequence which they do not complete; `bytes` is
/// well-formed up to them.
std::size_t IncompleteTail(fw::ByteView bytes)
{
    for (std::size_t k = 1; k <= std::min<std::size_t>(3, bytes.size()); ++k) {
        const auto c = static_cast<unsigned char>(bytes[bytes.size() - k]);
        if (IsContinuation(c))
            continue;
        const std::size_t length = c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : c >= 0xC0 ? 2 : 1;
        return length > k ? k : 0;
    }
    return 0;
}

/// Whether a page is UTF-8 throughout: `first`, the refill already read, and all that `stream` still
/// holds, which is read ahead and left where it was. A sequence cut off by the end of the input does
/// not count against it; the decoder makes it one replacement character.
bool RestIsUtf8(fw::ByteView first, fw::TStream& stream)
{
    std::string pending;
    auto wellFormed = [&pending](fw::ByteView bytes) {
        pending.append(bytes);
        if (fw::ValidUtf8PrefixLength(pending) != pending.size())
            return false;
        pending.erase(0, pending.size() - IncompleteTail(pending));
        return true;
    };
    if (!wellFormed(first))
        return false;
    const std::int64_t start = stream.Position();
    std::string chunk(QXLargeRefillSize, '\0');
    bool result = true;
    for (;;) {
        const auto n = static_cast<std::size_t>(stream.Read(chunk.data(), static_cast<std::int64_t>(chunk.size())));
        if (n == 0)
            break;
        if (!wellFormed({chunk.data(), n})) {
            result = false;
            break;
        }
    }
    stream.SetPosition(start);
    return result;
}

} // namespace

TQXStringReader::TQXStringReader(
    TQXHTMLReader* owner, fw::TStream& stream, std::unique_ptr<fw::TTextDecoder> decoder, int bufSize)
    : FOwner(owner), FStream(&stream), FBufSize(bufSize), FIsEncodingDefined(decoder != nullptr)
{
    FBuffer.resize(static_cast<std::size_t>(FBufSize));
    SetDecoder(std::move(decoder));
}

void TQXStringReader::SetDecoder(std::unique_ptr<fw::TTextDecoder> decoder)
{
    FDecoder = std::move(decoder);
    FDecodesUtf8 = FDecoder && FDecoder->CodePage() == fw::CP_UTF8;
    FUtf8Pending.clear();
}

TQXStringReader::~TQXStringReader() = default;

fw::TCodePage TQXStringReader::CodePage() const
{
    return FDecoder ? FDecoder->CodePage() : 0;
}

void TQXStringReader::DetectEncoding(std::size_t& skip, std::size_t count)
{
    const auto* b = reinterpret_cast<const unsigned char*>(FBuffer.data());
    fw::TCodePage page = 0;
    if (count >= 3 && b[0] == 0xEF && b[1] == 0xBB && b[2] == 0xBF) {
        page = fw::CP_UTF8;
        skip = 3;
    } else if (count >= 2 && b[0] == 0xFF && b[1] == 0xFE) {
        page = fw::CP_UTF16;
        skip = 2;
    } else if (count >= 2 && b[0] == 0xFE && b[1] == 0xFF) {
        page = fw::CP_UTF16BE;
        skip = 2;
    }
    FIsEncodingDefined = page != 0;
    if (!page) {
        // Windows takes its ANSI page. Elsewhere a page is UTF-8 when all its bytes are: one accent in the
        // ANSI page far down a page of ASCII makes it an ANSI page from its start.
        if (fw::Platform() == fw::pfWindows)
            page = fw::CP_ACP;
        else
            page = RestIsUtf8({FBuffer.data(), count}, *FStream) ? fw::CP_UTF8 : fw::CP_ACP;
    }
    SetDecoder(std::make_unique<fw::TTextDecoder>(page));
}

void TQXStringReader::Decode(fw::ByteView bytes)
{
    if (!FDecodesUtf8) {
        FDecoder->Decode(bytes, FBufStr);
        return;
    }
    std::string joined;
    if (!FUtf8Pending.empty()) {
        joined = std::move(FUtf8Pending);
        FUtf8Pending.clear();
        joined.append(bytes);
        bytes = joined;
    }
    const std::size_t done = AppendWellFormedUtf8(bytes, FBufStr);
    const fw::ByteView rest = bytes.substr(done);
    if (rest.empty())
        return;
    if (rest.size() < 4 && fw::ValidUtf8PrefixLength(rest) == rest.size()) {
        FUtf8Pending.assign(rest);
        return;
    }
    FDecodesUtf8 = false;
    FDecoder->Decode(rest, FBufStr);
}

bool TQXStringReader::FillBuffer()
{
    FBufferPositionInStream = FStream->Position();
    FBufPos = 1;
    FBufStr.clear();
    // The first refill, which may decide the encoding, has the reader's size; once the decoder is known
    // the text comes in larger pieces.
    const std::size_t size = FDecoder ? std::max(static_cast<std::size_t>(FBufSize), QXLargeRefillSize)
                                      : static_cast<std::size_t>(FBufSize);
    if (FBuffer.size() < size)
        FBuffer.resize(size);
    const auto n = static_cast<std::size_t>(FStream->Read(FBuffer.data(), static_cast<std::int64_t>(size)));
    if (n == 0) {
        // The end: a sequence still waiting for its last bytes becomes one replacement character.
        if (FFinished || !FDecoder)
            return false;
        FFinished = true;
        if (!FUtf8Pending.empty()) {
            FDecoder->Decode(FUtf8Pending, FBufStr);
            FUtf8Pending.clear();
        }
        FDecoder->Finish(FBufStr);
        return !FBufStr.empty();
    }
    std::size_t skip = 0;
    if (!FDecoder)
        DetectEncoding(skip, n);
    Decode({FBuffer.data() + skip, n - skip});
    return true;
}

bool TQXStringReader::ReadCharAfterRefill(char16_t& ch)
{
    while (FBufPos > static_cast<int>(FBufStr.size()))
        if (!FillBuffer())
            return false;
    ch = FBufStr[static_cast<std::size_t>(FBufPos - 1)];
    ++FBufPos;
    if (FOwner && FOwner->FCallProgress)
        UpdateProgress();
    return true;
}

std::size_t TQXStringReader::ReadQuotedRun(char16_t quote, TQXUnicodeString& str)
{
    const auto from = static_cast<std::size_t>(FBufPos - 1);
    std::size_t end = from;
    const std::size_t size = FBufStr.size();
    const bool counted = FOwner && FOwner->FCallProgress;
    // A report falls due on the unit that brings the counter to 0: the run stops short of it, so that the
    // report comes from `ReadChar` at the same unit as it would unit by unit.
    const std::size_t most = counted ? static_cast<std::size_t>(std::max(FProgressCounter - 1, 0)) : size;
    const std::size_t limit = from + std::min(size - std::min(from, size), most);
    // Any control unit ends the run too: the caller sees it unit by unit, as it does the blanks.
    const char16_t* p = FBufStr.data();
    using namespace textscan;
    while (end + BlockUnits <= limit) {
        const Block block = LoadBlock(p + end);
        if (AnyLane((block == quote) | (block < u' ')))
            break;
        end += BlockUnits;
    }
    while (end < limit && p[end] != quote && p[end] >= u' ')
        ++end;
    const std::size_t taken = end - from;
    str.append(FBufStr, from, taken);
    FBufPos += static_cast<int>(taken);
    if (counted)
        FProgressCounter -= static_cast<int>(taken);
    return taken;
}

bool TQXStringReader::ReadTo(fw::UnicodeView s, bool include, bool caseSensitive, TQXUnicodeString& str)
{
    // Between two tags the next unit is mostly the "<" looked for.
    if (caseSensitive && s.size() == 1 && FBufPos <= static_cast<int>(FBufStr.size())
        && FBufStr[static_cast<std::size_t>(FBufPos - 1)] == s[0]) {
        if (include) {
            str += s[0];
            ++FBufPos;
        }
        if (FOwner && FOwner->FCallProgress)
            UpdateProgress();
        return true;
    }
    bool result = false;
    for (;;) {
        if (FBufPos > static_cast<int>(FBufStr.size())) {
            bool refilled = FillBuffer();
            while (refilled && FBufStr.empty())
                refilled = FillBuffer();
            if (!refilled)
                break;
        }
        const auto from = static_cast<std::size_t>(FBufPos - 1);
        const std::size_t p = FindFrom(FBufStr, s, from, caseSensitive);
        if (p != fw::UnicodeView::npos) {
            const std::size_t end = include ? p + s.size() : p;
            str.append(FBufStr, from, end - from);
            FBufPos = static_cast<int>(end) + 1;
            result = true;
            break;
        }
        // Keep a tail that may hold the start of `s`; the rest of the unread text is read.
        const std::size_t tailStart = std::max(from, FBufStr.size() >= s.size() ? FBufStr.size() - s.size() : 0);
        str.append(FBufStr, from, tailStart - from);
        TQXUnicodeString tail = FBufStr.substr(tailStart);
        bool refilled = FillBuffer();
        while (refilled && FBufStr.empty())
            refilled = FillBuffer();
        if (!refilled) {
            str += tail;
            FBufStr.clear();
            FBufPos = 1;
            break;
        }
        FBufStr.insert(0, tail);
        FBufPos = 1;
    }
    if (FOwner && FOwner->FCallProgress)
        UpdateProgress();
    return result;
}

bool TQXStringReader::ReadToClosingTag(fw::UnicodeView opening, fw::UnicodeView closing, TQXUnicodeString& str)
{
    auto readClosing = [&] {
        char16_t ch = 0;
        for (std::size_t i = 0; i < closing.size() && ReadChar(ch); ++i)
            str += ch;
    };
    int depth = 0;
    bool inComment = false;
    for (;;) {
        TQXUnicodeString chunk;
        const bool found = ReadTo(closing, false, false, chunk);
        str += chunk;
        if (!found)
            return false;
        std::size_t pos = 0;
        if (inComment) {
            const std::size_t end = chunk.find(u"-->");
            if (end == TQXUnicodeString::npos) {
                readClosing();
                continue;
            }
            inComment = false;
            pos = end + 3;
        }
        bool next = false;
        while (!next) {
            const std::size_t o = opening.empty() ? TQXUnicodeString::npos : FindFrom(chunk, opening, pos, false);
            const std::size_t c = chunk.find(u"<!--", pos);
            if (o != TQXUnicodeString::npos && (c == TQXUnicodeString::npos || o < c)) {
                ++depth;
                pos = o + opening.size();
            } else if (c != TQXUnicodeString::npos) {
                const std::size_t end = chunk.find(u"-->", c + 4);
                if (end != TQXUnicodeString::npos)
                    pos = end + 3;
                else {
                    readClosing();
                    inComment = true;
                    next = true;
                }
            } else if (depth > 0) {
                readClosing();
                --depth;
                next = true;
            } else
                return true;
        }
    }
}

bool TQXStringReader::PeekChar(std::size_t offset, char16_t& ch)
{
    std::size_t at = static_cast<std::size_t>(FBufPos - 1) + offset;
    while (at >= FBufStr.size()) {
        // The unread part is kept in front of the next refill.
        TQXUnicodeString unread = FBufStr.substr(std::min(static_cast<std::size_t>(FBufPos - 1), FBufStr.size()));
        const bool refilled = FillBuffer();
        FBufStr.insert(0, unread);
        FBufPos = 1;
        if (!refilled)
            return false;
        at = offset;
    }
    ch = FBufStr[at];
    return true;
}

bool TQXStringReader::ReadToEndTag(fw::UnicodeView opening, TQXUnicodeString& str)
{
    for (;;) {
        if (!ReadTo(opening, false, false, str))
            return false;
        char16_t next = 0;
        if (PeekChar(opening.size(), next)
            && (next == u'>' || next == u'/' || next == u'\t' || next == u'\n' || next == u'\r' || next == u' '))
            return true;
        // Not this element's end tag ("</scripts", or the end of the input): it is text.
        if (!ReadTo(opening, true, false, str))
            return false;
    }
}

void TQXStringReader::ReportProgress()
{
    FProgressCounter = 500;
    const std::int64_t total = FOwner->FStreamSize - FOwner->FStreamInitialPosition;
    if (total <= 0)
        return;
    const std::int64_t done = FBufferPositionInStream + FBufPos - FOwner->FStreamInitialPosition;
    const int percent = static_cast<int>(std::clamp<std::int64_t>(done * 100 / total, 0, 100));
    if (percent == FProgress)
        return;
    FProgress = percent;
    FOwner->RaiseProgress(qxhtmlprRunning, percent);
}

} // namespace folian
