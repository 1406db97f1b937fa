#pragma once

// Decoding of text that arrives in pieces. A multi-byte sequence cut at the end of one piece is kept and
// completed by the next, in every code page ICU knows; `Finish` turns a sequence that never completed
// into U+FFFD.

#include "framework/core/fwStrUtils.h"

#include <memory>

namespace fw {

class TTextDecoder {
public:
    /// A decoder for a Windows code page number (0 and 1 stand for the default ANSI and OEM pages). Pages
    /// that ICU does not know fall back to Windows-1252; `Create` tells them apart.
    explicit TTextDecoder(TCodePage page);
    TTextDecoder(const TTextDecoder&) = delete;
    TTextDecoder& operator=(const TTextDecoder&) = delete;
    ~TTextDecoder();

    /// A decoder for the page, or null when ICU has no converter for it.
    static std::unique_ptr<TTextDecoder> Create(TCodePage page);
    /// True when a converter exists for the page.
    static bool IsKnown(TCodePage page);

    TCodePage CodePage() const { return FCodePage; }
    /// Decodes the next piece and appends it to `out`; an incomplete last sequence waits for the next call.
    void Decode(ByteView bytes, UnicodeString& out);
    /// Ends the text: a sequence still waiting becomes U+FFFD. The decoder can then start a new text.
    void Finish(UnicodeString& out);

private:
    struct Converter;
    std::unique_ptr<Converter> FConverter;
    TCodePage FCodePage = 0;
};

/// The length of the longest prefix of `bytes` that is well-formed UTF-8 when an incomplete sequence at
/// the very end is allowed; equal to the size when all of it is.
std::size_t ValidUtf8PrefixLength(ByteView bytes);

} // namespace fw
