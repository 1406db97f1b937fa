// The tokenizer: tags with their attributes, comments and declarations, and the conversion of raw text
// (blank collapsing and character references). These are the base operations of the tag parsers.

#include "formats/html/fmxQXHtmlReader.h"
#include "formats/html/fmxQXHtmlTextScan.h"
#include "foundation/fmxQXHtmlLoadFuncs.h"

namespace folian {

namespace {

bool IsTagBlank(char16_t c)
{
    return c == u'\t' || c == u'\n' || c == u'\r' || c == u' ';
}

/// References longer than this are no reference: the longest name of the list is far shorter.
constexpr std::size_t MaxReferenceLength = 64;

/// A tag or attribute name in lower case. Nearly every name is ASCII, which is lowered here letter by
/// letter; any other name goes through the full case mapping.
TQXUnicodeString LowerName(fw::UnicodeView name)
{
    TQXUnicodeString out(name);
    for (char16_t& c : out) {
        if (c >= 0x80)
            return fw::LowerCase(name);
        if (c >= u'A' && c <= u'Z')
            c = static_cast<char16_t>(c + (u'a' - u'A'));
    }
    return out;
}

/// True when the only blanks of `str` are spaces, none next to another, and it holds no other control
/// character: text that collapsing leaves as it is.
bool HasOnlyLoneSpaces(fw::UnicodeView str)
{
    using namespace textscan;
    constexpr std::uint64_t LowBits = ~LaneHighBits;
    const char16_t* p = str.data();
    const std::size_t n = str.size();
    std::size_t i = 0;
    // A block against the block one unit on also sees the pair of units that straddles the next block.
    for (; i + BlockUnits < n; i += BlockUnits) {
        const Block block = LoadBlock(p + i);
        if (AnyLane(block < u' ') || AnyLane((block == u' ') & (LoadBlock(p + i + 1) == u' ')))
            return false;
    }
    bool lastWasSpace = i > 0 && p[i - 1] == u' ';
    for (; i + 4 <= n; i += 4) {
        const std::uint64_t word = LoadUnits(p + i);
        if (HasLaneBelow(word, u' '))
            return false;
        // A lane's high bit for each space, exactly: no borrow crosses lanes.
        const std::uint64_t x = word ^ (Lanes * u' ');
        const std::uint64_t spaces = ~(((x & LowBits) + LowBits) | x) & LaneHighBits;
        if ((spaces & (spaces << 16)) != 0 || (lastWasSpace && p[i] == u' '))
            return false;
        lastWasSpace = p[i + 3] == u' ';
    }
    for (; i < n; ++i) {
        if (p[i] < u' ' || (lastWasSpace && p[i] == u' '))
            return false;
        lastWasSpace = p[i] == u' ';
    }
    return true;
}

} // namespace

// Text

TQXUnicodeString TrimLeftSpacesAndTabs(fw::UnicodeView str)
{
    std::size_t i = 0;
    while (i < str.size() && (str[i] == u' ' || str[i] == u'\t'))
        ++i;
    return TQXUnicodeString(str.substr(i));
}

TQXUnicodeString TrimRightSpacesAndTabs(fw::UnicodeView str)
{
    std::size_t n = str.size();
    while (n > 0 && (str[n - 1] == u' ' || str[n - 1] == u'\t'))
        --n;
    return TQXUnicodeString(str.substr(0, n));
}

TQXUnicodeString RemoveExtraSpaces(fw::UnicodeView str, bool afterStart, bool beforeEnd, bool keepLineBreaks)
{
    // One pass: what needs no change (words with single spaces between them) is copied in pieces, and the
    // ends are trimmed in place.
    const auto isBlank = [keepLineBreaks](char16_t c) {
        return c == u' ' || c == u'\t' || (!keepLineBreaks && (c == u'\n' || c == u'\r'));
    };
    TQXUnicodeString out;
    out.reserve(str.size());
    std::size_t kept = 0;
    const std::size_t size = str.size();
    std::size_t i = HasOnlyLoneSpaces(str) ? size : 0;
    while (i < size) {
        // Every blank is a control character or the space.
        i = textscan::SkipAbove(str, u' ', i);
        if (i == size)
            break;
        if (!isBlank(str[i])) {
            ++i;
            continue;
        }
        std::size_t end = i + 1;
        while (end < size && str[end] <= u' ' && isBlank(str[end]))
            ++end;
        // A run of blanks becomes one space; a lone space stays where it is.
        if (str[i] != u' ' || end > i + 1) {
            out.append(str.substr(kept, i - kept));
            out += u' ';
            kept = end;
        }
        i = end;
    }
    out.append(str.substr(kept));
    // Without line breaks kept, every control character counts as blank at the ends.
    const auto trimmed = [keepLineBreaks](char16_t c) {
        return keepLineBreaks ? c == u' ' || c == u'\t' : static_cast<std::uint32_t>(c) <= 0x20;
    };
    if (beforeEnd) {
        std::size_t n = out.size();
        while (n > 0 && trimmed(out[n - 1]))
            --n;
        out.resize(n);
    }
    if (afterStart) {
        std::size_t n = 0;
        while (n < out.size() && trimmed(out[n]))
            ++n;
        out.erase(0, n);
    }
    return out;
}

TQXUnicodeString DecodeCharacterReferences(fw::UnicodeView str)
{
    TQXUnicodeString out;
    out.reserve(str.size());
    std::size_t semicolon = str.find(u';');
    std::size_t i = 0;
    while (i < str.size()) {
        const std::size_t amp = str.find(u'&', i);
        if (amp == fw::UnicodeView::npos) {
            out.append(str.substr(i));
            break;
        }
        out.append(str.substr(i, amp - i));
        if (semicolon != fw::UnicodeView::npos && semicolon < amp)
            semicolon = str.find(u';', amp);
        if (semicolon == fw::UnicodeView::npos) {
            out.append(str.substr(amp));
            break;
        }
        TQXUnicodeString decoded;
        if (semicolon - amp <= MaxReferenceLength)
            TQXTagParser::GetSpecChar(str.substr(amp, semicolon - amp + 1), decoded);
        if (!decoded.empty()) {
            out += decoded;
            i = semicolon + 1;
        } else {
            // Not a reference: the "&" stays, and the scan goes on right after it.
            out += u'&';
            i = amp + 1;
        }
    }
    return out;
}

// TQXTagParser: text

bool TQXTagParser::GetSpecChar(fw::UnicodeView entity, TQXUnicodeString& text)
{
    text.clear();
    if (entity.size() < 3)
        return false;
    text = QX_DecodeHTMLEntity(entity.substr(1, entity.size() - 2));
    return !text.empty();
}

bool TQXTagParser::ReadInnerText(TQXStringReader& reader, TQXUnicodeString& str) const
{
    return reader.ReadTo(u"<", false, true, str);
}

TQXUnicodeString TQXTagParser::GetInnerText(
    TQXHTMLReader&, fw::UnicodeView str, bool keepSpaces, bool keepLineBreaks, bool afterStart, bool beforeEnd) const
{
    if (keepSpaces)
        return DecodeCharacterReferences(str);
    TQXUnicodeString collapsed = RemoveExtraSpaces(str, afterStart, beforeEnd, keepLineBreaks);
    if (textscan::Find(collapsed, u'&', 0) == fw::UnicodeView::npos)
        return collapsed;
    return DecodeCharacterReferences(collapsed);
}

void TQXTagParser::AddIfNotEmpty(TQXStringList& list, fw::UnicodeView name, fw::UnicodeView value)
{
    if (value.empty())
        return;
    TQXUnicodeString line(name);
    line += u'=';
    line += value;
    list.Add(line);
}

void TQXTagParser::ConvertDirAttributeToStyle(const TQXTagInfo& tagInfo, TQXStringList& list)
{
    AddIfNotEmpty(list, u"direction", tagInfo.AttributeView(u"dir"));
}

// TQXTagParser: tags

namespace {

/// What one attribute read ended with.
enum TAttributeEnd : std::uint8_t { aeNext, aeTagEnd, aeInputEnd };

struct TagScanner {
    TQXStringReader& Reader;
    const TQXTagParser& Parser;
    TQXTagInfo* Record;
    bool& Empty;
    bool HasHeld = false;
    char16_t Held = 0;

    bool Next(char16_t& ch)
    {
        if (HasHeld) {
            HasHeld = false;
            ch = Held;
            return true;
        }
        return Reader.ReadChar(ch);
    }

    void Store(const TQXUnicodeString& name, const TQXUnicodeString& value)
    {
        if (!Record || name.empty())
            return;
        const TQXUnicodeString text = Parser.GetInnerText(*Reader.Owner(), value, true, true, false, false);
        TQXUnicodeString line;
        line.reserve(name.size() + 1 + text.size());
        line += LowerName(name);
        line += u'=';
        line += text;
        Record->Attributes().Add(line);
        Record->AddAttributeNameAsWritten(name);
    }

    /// The state machine of one attribute.
    TAttributeEnd ReadAttribute()
    {
        enum : std::uint8_t { Name, AfterName, Value } state = Name;
        char16_t quote = 0;
        TQXUnicodeString name;
        TQXUnicodeString value;
        char16_t ch = 0;
        for (;;) {
            // A quoted value takes every unit but its quote and the blanks that become spaces as it stands.
            if (state == Value && quote)
                Reader.ReadQuotedRun(quote, value);
            if (!Next(ch))
                return aeInputEnd;
            // Inside a quoted value ">" is text; everywhere else it ends the tag.
            if (ch == u'>' && !(state == Value && quote)) {
                Store(name, value);
                return aeTagEnd;
            }
            switch (state) {
            case Name:
                if (!quote && ch == u'/') {
                    Empty = true;
                    Store(name, value);
                    return aeNext;
                }
                if (quote && ch == quote) {
                    name += ch;
                    Store(name, value);
                    return aeNext;
                }
                if (ch == u'"' || ch == u'\'') {
                    if (!quote)
                        quote = ch;
                    name += ch;
                } else if (IsTagBlank(ch)) {
                    if (quote)
                        name += ch;
                    else if (!name.empty())
                        state = AfterName;
                } else if (ch == u'=') {
                    if (quote)
                        name += ch;
                    else
                        state = Value;
                } else
                    name += ch;
                break;
            case AfterName:
                if (ch == u'/') {
                    Empty = true;
                    Store(name, value);
                    return aeNext;
                }
                if (IsTagBlank(ch))
                    break;
                if (ch == u'=') {
                    state = Value;
                    break;
                }
                Store(name, value);
                HasHeld = true;
                Held = ch;
                return aeNext;
            case Value:
                if (quote && ch == quote) {
                    Store(name, value);
                    return aeNext;
                }
                if (IsTagBlank(ch)) {
                    if (quote)
                        value += u' ';
                    else if (!value.empty()) {
                        Store(name, value);
                        return aeNext;
                    }
                } else if ((ch == u'"' || ch == u'\'') && !quote)
                    quote = ch;
                else
                    value += ch;
                break;
            }
        }
    }
};

} // namespace

bool TQXTagParser::ReadTag(TQXStringReader& reader, TQXUnicodeString& tagName, bool& empty, bool& closed,
    fw::Owned<TQXTagInfo>& tagInfo, TQXUnicodeString& fallBackInnerText) const
{
    tagName.clear();
    empty = false;
    closed = false;
    tagInfo.reset();
    fallBackInnerText.clear();
    char16_t ch = 0;
    if (!reader.ReadChar(ch) || ch != u'<')
        return false;

    bool ended = false;
    TQXUnicodeString name;
    for (;;) {
        if (!reader.ReadChar(ch))
            return false;
        if (ch == u'>') {
            ended = true;
            break;
        }
        if (IsTagBlank(ch))
            break;
        if (ch == u'/') {
            if (name.empty())
                closed = true;
            else
                empty = true;
        } else
            name += ch;
    }
    if (name.empty()) {
        fallBackInnerText = closed ? u"</" : u"<";
        fallBackInnerText += ch;
        closed = false;
        empty = false;
        return true;
    }
    tagName = LowerName(name);

    // Comments and declarations
    if (tagName[0] == u'!' && tagName != u"!doctype"
        && !(ended && (tagName == u"!--startfragment--" || tagName == u"!--endfragment--"))) {
        TQXUnicodeString skipped;
        if (tagName.starts_with(u"!--")) {
            if (!(ended && tagName.size() >= 3 && tagName.ends_with(u"--")))
                reader.ReadTo(u"-->", true, true, skipped);
        } else if (!ended)
            reader.ReadTo(u">", true, true, skipped);
        tagName.clear();
        empty = false;
        closed = false;
        return true;
    }

    tagInfo = fw::Make<TQXTagInfo>(tagName);
    if (!ended) {
        TagScanner scanner{reader, *this, closed ? nullptr : tagInfo.get(), empty};
        for (;;) {
            const TAttributeEnd end = scanner.ReadAttribute();
            if (end == aeInputEnd) {
                tagInfo.reset();
                return false;
            }
            if (end == aeTagEnd)
                break;
        }
    }
    tagInfo->FillClassesAndID();
    return true;
}

} // namespace folian
