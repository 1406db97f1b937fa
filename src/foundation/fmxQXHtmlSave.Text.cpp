// Text to HTML: the ANSI and UTF-8 encoders, element content, attribute values and symbol-font text.

#include "foundation/fmxQXHtmlSave.h"
#include "foundation/fmxQXFuncs.h"
#include "foundation/fmxQXStrFuncs.h"
#include "framework/core/fwStrUtils.h"

namespace folian {

namespace {

#include "foundation/fmxQXSymbolHtmlNames.inc"

// Spaces inside a run alternate between plain spaces and "&nbsp;" so that the run keeps its width; a space
// that ends a line, or is followed by one in the next item, is written as "&nbsp;".
struct SpaceState {
    bool afterSpace; ///< the previous unit was a plain space (or the text starts a line)
    bool spaceFollows;

    SpaceState(const TQXHTMLTextFlags& flags)
        : afterSpace(flags.LineStart), spaceFollows(flags.SpaceFollows || flags.LineEnd)
    {
    }
    // True when the space must be written as "&nbsp;"; a plain space sets the state.
    bool NbspFor(bool last, bool keepSpaces)
    {
        if (keepSpaces && (afterSpace || (last && spaceFollows))) {
            afterSpace = false;
            return true;
        }
        afterSpace = true;
        return false;
    }
};

// The characters that HTML text escapes, the blank included.
bool IsSpecial(char16_t c)
{
    return c == u' ' || c == u'"' || c == u'&' || c == u'\'' || c == u'<' || c == u'>' || c == 0xA0;
}

// The entity of a special character other than the blank in the UTF-8 form, or nullptr to keep it.
const char* GetHTMLEntity(char16_t c, const TQXHTMLTextFlags& flags)
{
    switch (c) {
    case u'"':
        return flags.EscapeQuotes ? "&quot;" : nullptr;
    case u'\'':
        return flags.EscapeQuotes ? "&apos;" : nullptr;
    case u'&':
        return "&amp;";
    case u'<':
        return "&lt;";
    case u'>':
        return "&gt;";
    case 0xA0:
        return "&nbsp;";
    default:
        return nullptr;
    }
}

// The ANSI form of a special character other than the blank: the character itself when raw (the no-break
// space as its byte), else its entity.
TQXAnsiString GetCharHTMLCode(char16_t c, const TQXHTMLTextFlags& flags)
{
    const char* entity = flags.Raw ? nullptr : GetHTMLEntity(c, flags);
    return entity ? TQXAnsiString(entity) : TQXAnsiString(1, static_cast<char>(c));
}

void AppendCharRef(TQXAnsiString& out, char32_t ch)
{
    out.append("&#");
    out.append(fw::IntToStrA(static_cast<std::int64_t>(ch)));
    out.push_back(';');
}

// The 8-bit form of symbol text: each byte but the blank through `writeByte`. With `keepSpaces` the blanks
// alternate "&nbsp;" and a plain space, a run at the start of the text opening with "&nbsp;" and a run after
// any other character with a plain space; with `lastSpace` too, a final space becomes "&nbsp;".
template <class WriteByte>
TQXAnsiString SymbolBytesToHTML(fw::ByteView text, bool lastSpace, bool keepSpaces, WriteByte writeByte)
{
    TQXAnsiString out;
    bool nbspNext = true;
    for (char c : text) {
        const auto b = static_cast<unsigned char>(c);
        if (b != 0x20) {
            writeByte(out, b);
            nbspNext = false;
            continue;
        }
        if (keepSpaces && nbspNext)
            out.append("&nbsp;");
        else
            out.push_back(' ');
        nbspNext = !nbspNext;
    }
    if (keepSpaces && lastSpace && !out.empty() && out.back() == ' ') {
        out.pop_back();
        out.append("&nbsp;");
    }
    return out;
}

TQXAnsiString Utf8SymbolText(fw::UnicodeView unicode, bool lastSpace, bool keepSpaces)
{
    return QX_MakeHTMLStr(fw::UnicodeToUtf8(unicode), false, lastSpace, keepSpaces);
}

} // namespace

TQXAnsiString QXUnicodeToEncodedHTML(fw::UnicodeView text, const TQXHTMLTextFlags& flags, bool utf8)
{
    return utf8 ? QXUnicodeToEncodedUTF8HTML(text, flags) : QXUnicodeToEncodedAnsiHTML(text, flags);
}

TQXAnsiString QXUnicodeToEncodedHTMLEx(
    fw::UnicodeView text, const TQXHTMLTextFlags& flags, bool utf8, fw::UnicodeView fontName)
{
    TQXKnownSymbolFont font;
    if (!QX_GetKnownSymbolFont(fontName, font))
        return QXUnicodeToEncodedHTML(text, flags, utf8);
    if (font == qxksfSymbol)
        return QX_MakeHTMLSymbolStrW(text, utf8, flags.SpaceFollows, flags.KeepSpaces);
    return QX_MakeHTMLKnownSymbolFontStrW(text, utf8, flags.SpaceFollows, flags.KeepSpaces, font);
}

TQXAnsiString QXUnicodeToEncodedAnsiHTML(fw::UnicodeView text, const TQXHTMLTextFlags& flags)
{
    TQXAnsiString out;
    out.reserve(text.size());
    SpaceState spaces(flags);
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char16_t c = text[i];
        const bool last = i + 1 == text.size();
        if (c < 0x20) {
            out.push_back('?');
            spaces.afterSpace = false;
            continue;
        }
        if (c == u' ') {
            if (!flags.Raw && spaces.NbspFor(last, flags.KeepSpaces))
                out.append("&nbsp;");
            else {
                out.push_back(' ');
                spaces.afterSpace = true;
            }
            continue;
        }
        spaces.afterSpace = false;
        if (IsSpecial(c)) {
            out.append(GetCharHTMLCode(c, flags));
            continue;
        }
        if (c < 0x80)
            out.push_back(static_cast<char>(c));
        else if (QXU_IsHighSurrogate(c)) {
            if (!last && QXU_IsLowSurrogate(text[i + 1])) {
                AppendCharRef(out, QXU_UTF16ToUnicodeChar(c, text[i + 1]));
                ++i;
            }
        } else if (!QXU_IsLowSurrogate(c))
            AppendCharRef(out, c);
    }
    return out;
}

TQXAnsiString QXUnicodeToEncodedUTF8HTML(fw::UnicodeView text, const TQXHTMLTextFlags& flags)
{
    if (flags.Raw)
        return fw::UnicodeToUtf8(text);
    TQXAnsiString out;
    out.reserve(text.size());
    SpaceState spaces(flags);
    std::size_t runStart = 0; // the ordinary characters not written yet start here
    auto AddUTF8 = [&](std::size_t end) {
        out.append(fw::UnicodeToUtf8(text.substr(runStart, end - runStart)));
        runStart = end + 1;
    };
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char16_t c = text[i];
        const char* entity = nullptr;
        if (c == u' ') {
            if (spaces.NbspFor(i + 1 == text.size(), flags.KeepSpaces))
                entity = "&nbsp;";
        } else {
            spaces.afterSpace = false;
            entity = GetHTMLEntity(c, flags);
        }
        if (entity) {
            AddUTF8(i);
            out.append(entity);
        }
    }
    if (runStart < text.size())
        out.append(fw::UnicodeToUtf8(text.substr(runStart)));
    return out;
}

TQXAnsiString QX_MakeHTMLStr(fw::ByteView text, bool raw, bool lastSpace, bool keepSpaces)
{
    if (raw)
        return TQXAnsiString(text);
    TQXAnsiString s = QX_ReplaceStrA(text, "&", "&amp;");
    s = QX_ReplaceStrA(s, ">", "&gt;");
    s = QX_ReplaceStrA(s, "<", "&lt;");
    if (keepSpaces) {
        s = QX_ReplaceStrA(s, "  ", "&nbsp; ");
        if (lastSpace && !s.empty() && s.back() == ' ') {
            s.pop_back();
            s.append("&nbsp;");
        }
    }
    return QX_ReplaceInvalidXMLCharactersA(s);
}

TQXUnicodeString QX_MakeHTMLValueStr(fw::UnicodeView text)
{
    TQXUnicodeString s = QX_ReplaceStrW(text, u"&", u"&amp;");
    s = QX_ReplaceStrW(s, u">", u"&gt;");
    s = QX_ReplaceStrW(s, u"<", u"&lt;");
    s = QX_ReplaceStrW(s, u"  ", u"&nbsp; ");
    s = QX_ReplaceStrW(s, u"\"", u"&quot;");
    s = QX_ReplaceStrW(s, u"'", u"&apos;");
    return QX_ReplaceInvalidXMLCharactersW(s);
}

TQXAnsiString QX_MakeHTMLSymbolStrA(fw::ByteView text, bool utf8, bool lastSpace, bool keepSpaces)
{
    if (utf8)
        return Utf8SymbolText(QX_MakeKnownSymbolFontStrA(text, qxksfSymbol), lastSpace, keepSpaces);
    return SymbolBytesToHTML(text, lastSpace, keepSpaces, [](TQXAnsiString& out, unsigned char b) {
        fw::ByteView name = b < 0x20 || b == 0xFF ? fw::ByteView() : fw::ByteView(SymbolHtmlNames[b - 0x20]);
        if (name.empty())
            out.push_back('?');
        else if (name.size() == 1)
            out.append(name);
        else {
            out.push_back('&');
            out.append(name);
            out.push_back(';');
        }
    });
}

TQXAnsiString QX_MakeHTMLSymbolStrW(fw::UnicodeView text, bool utf8, bool lastSpace, bool keepSpaces)
{
    if (utf8)
        return Utf8SymbolText(QX_MakeKnownSymbolFontStrW(text, qxksfSymbol), lastSpace, keepSpaces);
    return QX_MakeHTMLSymbolStrA(QX_SymbolCharsetToAnsiCharset(text, true), false, lastSpace, keepSpaces);
}

TQXAnsiString QX_MakeHTMLKnownSymbolFontStrA(
    fw::ByteView text, bool utf8, bool lastSpace, bool keepSpaces, TQXKnownSymbolFont font)
{
    if (utf8)
        return Utf8SymbolText(QX_MakeKnownSymbolFontStrA(text, font), lastSpace, keepSpaces);
    return SymbolBytesToHTML(text, lastSpace, keepSpaces, [font](TQXAnsiString& out, unsigned char b) {
        const char32_t ch = QX_KnownSymbolFontToUnicode(b, font);
        if (ch >= 0x80)
            AppendCharRef(out, ch);
        else
            out.push_back(static_cast<char>(ch));
    });
}

TQXAnsiString QX_MakeHTMLKnownSymbolFontStrW(
    fw::UnicodeView text, bool utf8, bool lastSpace, bool keepSpaces, TQXKnownSymbolFont font)
{
    if (utf8)
        return Utf8SymbolText(QX_MakeKnownSymbolFontStrW(text, font), lastSpace, keepSpaces);
    return QX_MakeHTMLKnownSymbolFontStrA(
        QX_SymbolCharsetToAnsiCharset(text, true), false, lastSpace, keepSpaces, font);
}

TQXAnsiString StringToHTMLString2(fw::UnicodeView text, TQXHTMLEncoding encoding, TQXCodePage codePage)
{
    return StringToHTMLString3(text, encoding != qxhtmleANSI, codePage);
}

TQXAnsiString StringToHTMLStringW2(fw::UnicodeView text, TQXHTMLEncoding encoding, TQXCodePage codePage)
{
    return StringToHTMLString2(text, encoding, codePage);
}

TQXAnsiString StringToHTMLString3(fw::UnicodeView text, bool utf8, TQXCodePage codePage)
{
    return utf8 ? fw::UnicodeToUtf8(text) : QXU_UnicodeToAnsi(codePage, text);
}

TQXAnsiString StringToHTMLStringW3(fw::UnicodeView text, bool utf8, TQXCodePage codePage)
{
    return StringToHTMLString3(text, utf8, codePage);
}

} // namespace folian
