/*
 * Copies CSS values between the value objects and parses CSS text into them. Declaration text is
 * first cut up by `QXCSSSplit`, `NextWord` or `GetFuncParameters`, which track quotes and
 * brackets; the `Extract` parsers of `TQXHTMLStylesInfo` then match one piece against keywords
 * and, for lengths, fall through to `ExtractSize`. Those parsers write to their target only on
 * success, so a refused value leaves the earlier one in force. Positions passed as `int& pos` are
 * 1-based, while the loops count from 0. No state is kept between calls.
 */
#include "formats/html/fmxQXHtmlTypes.Values.h"

#include "formats/html/fmxQXHtmlTypes.h"
#include "foundation/fmxQXHtmlLoadFuncs.h"
#include "foundation/fmxQXStrFuncs.h"
#include "framework/core/fwStrUtils.h"

#include <algorithm>
#include <array>

namespace folian {

namespace {

// Lengths beyond this many units (100,000 px is some 26 metres) are cut to it, so that conversions to
// twips and EMU, sums of margins and font sizes stay within what the layout holds.
constexpr double MaxCSSNumber = 100000;

// Gives 0 for a character without a partner, so each character that a caller lists in `brackets`
// should be one of these four.
char16_t ClosingBracket(char16_t c)
{
    switch (c) {
    case u'(':
        return u')';
    case u'[':
        return u']';
    case u'{':
        return u'}';
    case u'<':
        return u'>';
    default:
        return 0;
    }
}

} // namespace

// Value objects

void TQXHTMLSize::SetValue(double value, TQXHTMLUnit units)
{
    FValue = value;
    FUnits = units;
}

void TQXHTMLSize::Assign(const TCustomQXHTMLProperty& source)
{
    // The cast also accepts derived classes, so a font size can hand its number to a margin. The
    // fields are written directly, not through the virtual `SetValue`, which in
    // `TQXHTMLSizeWithAuto` would clear the flag that its `Assign` has just copied.
    if (auto* size = dynamic_cast<const TQXHTMLSize*>(&source)) {
        FValue = size->FValue;
        FUnits = size->FUnits;
    }
}

void TQXHTMLFontSize::Assign(const TCustomQXHTMLProperty& source)
{
    if (auto* size = dynamic_cast<const TQXHTMLFontSize*>(&source))
        FPredefinedSize = size->FPredefinedSize;
    TQXHTMLSize::Assign(source);
}

void TQXHTMLBackgroundSize::Assign(const TCustomQXHTMLProperty& source)
{
    if (auto* size = dynamic_cast<const TQXHTMLBackgroundSize*>(&source))
        FPredefinedSize = size->FPredefinedSize;
    TQXHTMLSize::Assign(source);
}

void TQXHTMLSizeWithAuto::SetValue(double value, TQXHTMLUnit units)
{
    TQXHTMLSize::SetValue(value, units);
    FAuto = false;
}

void TQXHTMLSizeWithAuto::Assign(const TCustomQXHTMLProperty& source)
{
    // The derived class has to be tested first: it is a `TQXHTMLSize` too, and the second branch
    // would clear its flag. A source that is no length, such as a colour, matches neither and
    // leaves the flag alone.
    if (auto* size = dynamic_cast<const TQXHTMLSizeWithAuto*>(&source))
        FAuto = size->FAuto;
    else if (dynamic_cast<const TQXHTMLSize*>(&source))
        FAuto = false;
    TQXHTMLSize::Assign(source);
}

void TQXHTMLColor::Assign(const TCustomQXHTMLProperty& source)
{
    // Both fields travel together: a copy of a colour that follows the text colour goes on
    // following it, with the stored colour kept beside the flag.
    if (auto* color = dynamic_cast<const TQXHTMLColor*>(&source)) {
        FColor = color->FColor;
        FUseCurrentColor = color->FUseCurrentColor;
    }
}

// Text routines

namespace {

bool IsAscii(fw::UnicodeView text)
{
    return std::all_of(text.begin(), text.end(), [](char16_t c) { return c < 0x80; });
}

char16_t LowerAscii(char16_t c)
{
    return c >= u'A' && c <= u'Z' ? char16_t(c + (u'a' - u'A')) : c;
}

} // namespace

TQXLowerCaseKey::TQXLowerCaseKey(fw::UnicodeView name)
{
    // A name of exactly 32 units still fits the buffer, since the view carries its own length and
    // no terminator is needed. In either branch `FView` points into this object, which is why the
    // key cannot be copied.
    if (name.size() <= FBuffer.size() && IsAscii(name)) {
        std::transform(name.begin(), name.end(), FBuffer.begin(), LowerAscii);
        FView = fw::UnicodeView(FBuffer.data(), name.size());
    } else {
        FLowered = QXLowerCaseW(name);
        FView = FLowered;
    }
}

int StringIndexW(std::span<const fw::UnicodeView> strings, fw::UnicodeView text)
{
    // The caseless comparison settles ASCII letter by letter and stops at the first difference: most
    // entries are told apart by their first unit.
    for (std::size_t i = 0; i < strings.size(); ++i)
        if (QXCompareTextsW(strings[i], text) == 0)
            return static_cast<int>(i);
    return -1;
}

int StringIndexCSW(std::span<const fw::UnicodeView> strings, fw::UnicodeView text)
{
    for (std::size_t i = 0; i < strings.size(); ++i)
        if (strings[i] == text)
            return static_cast<int>(i);
    return -1;
}

float StringToFloat(fw::UnicodeView text, float fallback)
{
    return static_cast<float>(QXStrToFloatDefW(text, fallback, u'.'));
}

bool GetFuncParameters(fw::UnicodeView text, int& pos, std::vector<TQXUnicodeString>& params)
{
    TQXUnicodeString param;
    char16_t quote = 0;
    int level = 0;
    // `pos` is 1-based: for `rgb(1, 2)` the caller passes 5, the loop starts at index 4, and the
    // result is "1" and "2" with `pos` 9. A `pos` of 0 or less reads from the start.
    for (std::size_t i = pos > 0 ? std::size_t(pos - 1) : 0; i < text.size(); ++i) {
        char16_t c = text[i];
        if (quote != 0) {
            param += c;
            if (c == quote)
                quote = 0;
        } else if (IsCSSQuote(c)) {
            quote = c;
            param += c;
        } else if (c == u'(') {
            ++level;
            param += c;
        } else if (c == u')') {
            // Only a parenthesis at depth 0 closes the call; deeper ones belong to the argument.
            // The last argument is added even when empty, so `()` yields one empty string.
            if (level == 0) {
                params.push_back(fw::Trim(param));
                pos = static_cast<int>(i) + 1;
                return true;
            }
            --level;
            param += c;
        } else if (c == u',') {
            params.push_back(fw::Trim(param));
            param.clear();
        } else
            param += c;
    }
    // `pos` is unchanged here, but arguments already ended by a comma remain in `params`; the
    // unfinished one is dropped.
    return false;
}

TQXUnicodeString QXCSSUnquote(fw::UnicodeView text)
{
    // The length test keeps a lone quote from counting as both ends of a pair, which would make
    // the length below wrap around. Two quotes alone give an empty text.
    if (text.size() > 1 && IsCSSQuote(text.front()) && text.back() == text.front())
        return TQXUnicodeString(text.substr(1, text.size() - 2));
    return TQXUnicodeString(text);
}

TQXUnicodeString GetBeforeComma(fw::UnicodeView text)
{
    auto comma = text.find(u',');
    if (comma == fw::UnicodeView::npos)
        return TQXUnicodeString(text);
    return fw::Trim(text.substr(0, comma));
}

void ExtractBasePathFromValue(TQXUnicodeString& text, TQXUnicodeString& basePath)
{
    auto mark = text.find(QXCSSBasePathMark);
    if (mark == TQXUnicodeString::npos) {
        basePath.clear();
        return;
    }
    // The base path has to be copied out before `text` is shortened, as the resize discards it.
    // The mark itself goes to neither part.
    basePath = text.substr(mark + 1);
    text.resize(mark);
}

// Keeps a stack of the closing brackets it waits for and cuts at a separator only while that stack
// is empty. With "," and "(", the text `a, url(x,y) ,,` gives "a" and "url(x,y)". Entries are
// appended, so `parts` is not cleared first.
bool QXCSSSplit(
    fw::UnicodeView text, fw::UnicodeView separators, fw::UnicodeView brackets, std::vector<TQXUnicodeString>& parts)
{
    std::vector<char16_t> closers;
    TQXCSSQuotes quotes;
    std::size_t start = 0;
    auto flush = [&](std::size_t end) {
        auto part = fw::Trim(text.substr(start, end - start));
        if (!part.empty())
            parts.push_back(std::move(part));
    };
    for (std::size_t i = 0; i < text.size(); ++i) {
        char16_t c = text[i];
        // Quoted characters are passed over before the bracket and separator tests, so a bracket
        // or comma inside a string has no effect.
        if (quotes.Skip(c))
            continue;
        if (brackets.find(c) != fw::UnicodeView::npos && closers.size() < 100)
            closers.push_back(ClosingBracket(c));
        else if (!closers.empty() && c == closers.back())
            closers.pop_back();
        else if (closers.empty() && separators.find(c) != fw::UnicodeView::npos) {
            flush(i);
            start = i + 1;
        }
    }
    // The last entry has no separator after it. It is added even when a quote or bracket is still
    // open; only the result tells the caller so.
    flush(text.size());
    return quotes.Quote == 0 && closers.empty();
}

// Value parsers

bool TQXHTMLStylesInfo::ExtractSize(fw::UnicodeView text, TQXHTMLSize& size, bool allowNoUnits)
{
    struct UnitName {
        fw::UnicodeView Text;
        TQXHTMLUnit Unit;
    };
    // Names are in lower case because they are compared with the lowered text, and the whole unit
    // must match, so the order of entries is free. The viewport units share one code: which side
    // of the viewport was meant is not kept.
    static constexpr std::array<UnitName, 24> units = {
        {{u"px", htmluPX}, {u"pt", htmluPT}, {u"%", htmluPercent}, {u"em", htmluEM}, {u"ex", htmluEX}, {u"ch", htmluCH},
            {u"pc", htmluPC}, {u"in", htmluIN}, {u"cm", htmluCM}, {u"mm", htmluMM}, {u"rem", htmluREM}, {u"q", htmluQ},
            {u"vw", htmluViewport}, {u"vh", htmluViewport}, {u"vmin", htmluViewport}, {u"vmax", htmluViewport},
            {u"vb", htmluViewport}, {u"vi", htmluViewport}, {u"svw", htmluViewport}, {u"svh", htmluViewport},
            {u"lvw", htmluViewport}, {u"lvh", htmluViewport}, {u"dvw", htmluViewport}, {u"dvh", htmluViewport}}};

    // Has to stay a named local: `lower`, `number` and `unitText` are all views into it.
    const TQXLowerCaseKey lowered(text);
    const fw::UnicodeView lower = lowered.View();
    std::size_t split = 0;
    while (split < lower.size()
        && (lower[split] == u'-' || lower[split] == u'.' || (lower[split] >= u'0' && lower[split] <= u'9')))
        ++split;
    const fw::UnicodeView number = lower.substr(0, split);
    const fw::UnicodeView unitText = lower.substr(split);

    double value = StringToFloat(number, -1000);
    // Unreadable text yields the fallback -1000, then 0 on the second try, and is refused. A real
    // number below -999.999 is refused as well: -1500px fails, -999px passes.
    if (value < -999.999) {
        value = StringToFloat(number, 0);
        if (value < 0.00001)
            return false;
    }
    // The cap applies to the bare number before the unit is looked at: 250000px becomes 100000px,
    // and a percentage is cut at the same figure.
    value = std::min(value, MaxCSSNumber);

    if (!unitText.empty()) {
        for (const auto& unit : units)
            if (unit.Text == unitText) {
                size.SetValue(value, unit.Unit);
                return true;
            }
        return false;
    }
    // A bare 0 needs no unit in CSS and is taken even when `allowNoUnits` is false, whereas a bare
    // 12 is then refused.
    if (allowNoUnits || value < 0.00001) {
        size.SetValue(value, htmluNone);
        return true;
    }
    return false;
}

bool TQXHTMLStylesInfo::ExtractSizeWithAuto(fw::UnicodeView text, TQXHTMLSizeWithAuto& size)
{
    if (QXCompareTextsW(text, u"auto") == 0) {
        size.SetAuto(true);
        return true;
    }
    // `ExtractSize` stores through the virtual `SetValue`, which clears an "auto" left from an
    // earlier declaration.
    return ExtractSize(text, size, false);
}

bool TQXHTMLStylesInfo::ExtractSizeWithNone(fw::UnicodeView text, TQXHTMLSizeWithAuto& size)
{
    if (QXCompareTextsW(text, u"none") == 0) {
        size.SetAuto(true);
        return true;
    }
    return ExtractSize(text, size, false);
}

bool TQXHTMLStylesInfo::ExtractFontSize(fw::UnicodeView text, TQXHTMLFontSize& size)
{
    static constexpr std::array<fw::UnicodeView, 10> keywords = {u"larger", u"smaller", u"xx-small", u"x-small",
        u"small", u"medium", u"large", u"x-large", u"xx-large", u"xxx-large"};
    // Every keyword begins with an ASCII letter, which no other ASCII unit matches in any case: a size
    // written as a number is none of them.
    const char16_t first = text.empty() ? u'a' : text[0];
    const char16_t lower = static_cast<char16_t>(first | 0x20);
    const bool number = first < 0x80 && (lower < u'a' || lower > u'z');
    const int index = number ? -1 : StringIndexW(keywords, text);
    if (index >= 0) {
        // `keywords` must keep the order of the enumeration from `htmlpsLarger` on: "medium" has
        // index 5, and 1 + 5 is `htmlpsMedium`.
        size.SetPredefinedSize(static_cast<TQXHTMLPredefinedFontSize>(htmlpsLarger + index));
        return true;
    }
    if (!ExtractSize(text, size, false))
        return false;
    // Needed after a number is read: a keyword left from an earlier declaration would otherwise
    // still take precedence over it.
    size.SetPredefinedSize(htmlpsNone);
    return true;
}

bool TQXHTMLStylesInfo::ExtractColor(fw::UnicodeView text, TQXHTMLColor& color)
{
    // Stored as a flag, not resolved here, as the text colour is not known to this parser.
    if (QXCompareTextsW(text, u"currentcolor") == 0) {
        color.SetUseCurrentColor(true);
        return true;
    }
    std::uint32_t value = 0;
    std::uint8_t alpha = 255;
    if (!QX_GetHtmlColorAEx(text, value, alpha))
        return false;
    color.SetColor(value);
    return true;
}

// Takes the first `url(...)` among the comma-separated entries, so `linear-gradient(red, blue),
// url(a.png)` gives "a.png". "none" succeeds with an empty address, which sets it apart from a
// value without any address.
bool TQXHTMLStylesInfo::ExtractUrl(fw::UnicodeView text, TQXUnicodeString& url)
{
    if (QXCompareTextsW(text, u"none") == 0) {
        url.clear();
        return true;
    }
    std::vector<TQXUnicodeString> parts;
    QXCSSSplit(text, u",", u"(", parts);
    for (const auto& part : parts) {
        // More than 5 units means that something stands between the parentheses; `url()` is passed
        // over. For `url(a.png)`, 10 units long, 5 are taken from index 4. Trimming comes before
        // unquoting, so that blanks around the quotes do not hide them.
        if (part.size() > 5 && QXLowerCaseW(fw::UnicodeView(part).substr(0, 4)) == u"url(" && part.back() == u')') {
            url = QXCSSUnquote(fw::Trim(fw::UnicodeView(part).substr(4, part.size() - 5)));
            return true;
        }
    }
    return false;
}

bool TQXHTMLStylesInfo::ExtractBorderStyle(fw::UnicodeView text, TQXHTMLBorderStyle& style)
{
    // The index is cast straight to the enumeration, so both lists must keep the same order.
    static constexpr std::array<fw::UnicodeView, 10> names
        = {u"none", u"hidden", u"dotted", u"dashed", u"solid", u"double", u"groove", u"ridge", u"inset", u"outset"};
    int index = StringIndexW(names, text);
    if (index < 0)
        return false;
    style = static_cast<TQXHTMLBorderStyle>(index);
    return true;
}

bool TQXHTMLStylesInfo::ExtractBorderWidth(fw::UnicodeView text, TQXHTMLSize& size)
{
    static constexpr std::array<fw::UnicodeView, 3> names = {u"thin", u"medium", u"thick"};
    int index = StringIndexW(names, text);
    if (index >= 0) {
        // Thin, medium and thick become 1, 3 and 5 px.
        size.SetValue(1 + 2 * index, htmluPX);
        return true;
    }
    return ExtractSize(text, size, false);
}

bool TQXHTMLStylesInfo::ExtractBreakBeforeOrAfter(fw::UnicodeView text, TQXHTMLBreakBeforeOrAfter& value)
{
    static constexpr std::array<fw::UnicodeView, 5> names = {u"auto", u"avoid", u"avoid-page", u"always", u"page"};
    // Runs parallel to `names`, because several keywords share a value: "always" and "page" both
    // give `htmlbbaPage`. A new keyword needs an entry at the same index in both.
    static constexpr std::array<TQXHTMLBreakBeforeOrAfter, 5> values
        = {htmlbbaAuto, htmlbbaAvoid, htmlbbaAvoid, htmlbbaPage, htmlbbaPage};
    int index = StringIndexW(names, text);
    if (index < 0)
        return false;
    value = values[static_cast<std::size_t>(index)];
    return true;
}

// Returns the next blank-separated word and moves the 1-based `pos` past it. Blanks within quotes
// or parentheses do not end a word: `url(a.png) solid` read from 1 gives "url(a.png)" and `pos`
// 12, the "s". An empty word means that the text is used up.
TQXUnicodeString TQXHTMLStylesInfo::NextWord(fw::UnicodeView text, int& pos)
{
    std::size_t i = pos > 0 ? std::size_t(pos - 1) : 0;
    while (i < text.size() && IsCSSBlank(text[i]))
        ++i;
    TQXUnicodeString word;
    char16_t quote = 0;
    int level = 0;
    for (; i < text.size(); ++i) {
        char16_t c = text[i];
        if (quote != 0) {
            word += c;
            if (c == quote)
                quote = 0;
        } else if (IsCSSQuote(c)) {
            quote = c;
            word += c;
        } else if (c == u'(') {
            ++level;
            word += c;
        } else if (c == u')') {
            // A stray closing parenthesis must not take the level below 0, or later blanks would
            // no longer end a word.
            if (level > 0)
                --level;
            word += c;
        } else if (IsCSSBlank(c)) {
            if (level == 0 && !word.empty()) {
                // Steps over the blank that ended the word; any further blanks are skipped at the
                // start of the next call.
                ++i;
                break;
            }
        } else
            word += c;
    }
    pos = static_cast<int>(i) + 1;
    return word;
}

} // namespace folian
