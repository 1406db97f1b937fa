// Values of CSS declarations and HTML attributes, and the split of link targets.

#include "foundation/fmxQXHtmlSave.h"

#include "foundation/fmxQXCoordFuncs.h"
#include "foundation/fmxQXStrFuncs.h"
#include "framework/core/fwStrUtils.h"
#include "framework/drawing/fwFont.h"

#include <algorithm>

namespace folian {

namespace {

struct TFontFamily {
    fw::UnicodeView font;
    fw::UnicodeView family;
};

constexpr TFontFamily FontFamilies[] = {
    {u"Arial", u"'Arial', 'Helvetica', sans-serif"},
    {u"Trebuchet MS", u"'Trebuchet MS', 'Helvetica', sans-serif"},
    {u"Times New Roman", u"'Times New Roman', 'Times', serif"},
    {u"Verdana", u"'Verdana', 'Geneva', sans-serif"},
    {u"Tahoma", u"'Tahoma', 'Geneva', sans-serif"},
    {u"MS Sans Serif", u"'MS Sans Serif', 'Geneva', sans-serif"},
    {u"Arial Black", u"'Arial Black', 'Gadget', sans-serif"},
    {u"MS Serif", u"'MS Serif', 'New York', serif"},
    {u"Book Antiqua", u"'Book Antiqua', 'Palatino', serif"},
    {u"Palatino Linotype", u"'Palatino Linotype', 'Palatino', serif"},
    {u"Georgia", u"'Georgia', serif"},
    {u"Lucida Console", u"'Lucida Console', 'Monaco', monospace"},
    {u"Courier New", u"'Courier New', 'Courier', monospace"},
    {u"Comic Sans MS", u"'Comic Sans MS', cursive"},
    {u"Impact", u"'Impact', 'Charcoal', fantasy"},
    {u"Arial Unicode MS", u"'Arial Unicode MS', 'Arial', 'Helvetica', sans-serif"},
};

struct CharsetName {
    TQXFontCharset charset;
    const char* name;
};

// QX_CharSet2HTMLLang scans the rows in order; a charset with no row, such as 1 or 2, yields an
// empty string.
constexpr CharsetName CharsetNames[] = {
    {0, "Windows-1252"},
    {128, "shift_jis"},
    {129, "EUC-KR"},
    {130, "CP1361"},
    {134, "gb2312"},
    {136, "big5"},
    {161, "Windows-1253"},
    {162, "Windows-1254"},
    {163, "Windows-1258"},
    {177, "Windows-1255"},
    {178, "Windows-1256"},
    {186, "Windows-1257"},
    {204, "Windows-1251"},
    {222, "Windows-874"},
    {238, "Windows-1250"},
    {255, "ascii"},
};

unsigned Red(std::uint32_t color)
{
    return (color >> 16) & 0xFF;
}

unsigned Green(std::uint32_t color)
{
    return (color >> 8) & 0xFF;
}

unsigned Blue(std::uint32_t color)
{
    return color & 0xFF;
}

// The mask drops alpha and the width of 6 keeps leading zeros: 0xFF0000FF gives 0000FF, or 0000ff
// in lower case.
TQXAnsiString Hex6(std::uint32_t color, bool lowerCase)
{
    TQXAnsiString hex = QXStringToAnsiString7(fw::IntToHex(color & 0xFFFFFFu, 6));
    return lowerCase ? fw::LowerCase(hex) : hex;
}

} // namespace

TQXAnsiString QX_CharSet2HTMLLang(TQXFontCharset charset)
{
    for (const CharsetName& row : CharsetNames)
        if (row.charset == charset)
            return row.name;
    return {};
}

TQXUnicodeString QX_EscapeCSSStringText(fw::UnicodeView text)
{
    TQXUnicodeString escaped;
    // A lower bound only, since an escaped character grows to three or four units.
    escaped.reserve(text.size());
    for (char16_t c : text) {
        if (c < 0x20 || c == 0x7F || c == u'\'' || c == u'"' || c == u'\\' || c == u'<' || c == u'>' || c == u'&') {
            escaped.push_back(u'\\');
            escaped.append(fw::LowerCase(fw::IntToHex(static_cast<std::uint32_t>(c), 1)));
            // The space ends the escape. Without it a hexadecimal digit in the text would join the
            // code: an apostrophe followed by b would read as the single code 27b instead of 27
            // and then b.
            escaped.push_back(u' ');
        } else
            escaped.push_back(c);
    }
    return escaped;
}

// A font in the table returns its fixed list as it stands; another name becomes a single quoted
// family with no generic fallback.
TQXUnicodeString QX_GetHTMLFontFamily(fw::UnicodeView fontName)
{
    for (const TFontFamily& row : FontFamilies)
        if (fw::SameText(row.font, fontName))
            return TQXUnicodeString(row.family);
    // The name comes from a document and ends up in style elements and attributes.
    return u"'" + QX_EscapeCSSStringText(fontName) + u"'";
}

// Declarations are joined by single spaces, and size and colour are present whatever the style.
// Bold 12 pt text in 0xFFFF0000 without the family gives "font-weight: bold; font-size: 12pt;
// color: #ff0000;".
TQXUnicodeString QX_GetHTMLFontCSS(const fw::TFont& font, std::uint32_t color, bool withFamily)
{
    TQXUnicodeString css;
    auto add = [&css](fw::UnicodeView piece) {
        if (!css.empty())
            css.push_back(u' ');
        css.append(piece);
    };
    const fw::TFontStyles style = font.Style();
    if (style.Has(fw::fsBold))
        add(u"font-weight: bold;");
    if (style.Has(fw::fsItalic))
        add(u"font-style: italic;");
    add(fw::Format(u"font-size: %dpt;", FontSizeToInt(font.Size())));
    if (withFamily) {
        const TQXUnicodeString family = QX_IsKnownSymbolFont(font.Family())
            ? TQXUnicodeString(u"Symbola, 'Lucida Sans Unicode', 'Arial', 'Helvetica', sans-serif")
            : QX_GetHTMLFontFamily(font.Family());
        add(fw::Format(u"font-family: %s;", family));
    }
    const bool underline = style.Has(fw::fsUnderline);
    const bool strikeOut = style.Has(fw::fsStrikeOut);
    // Both lines go into one declaration, because a second text-decoration would override the
    // first rather than add to it.
    if (underline || strikeOut) {
        const fw::UnicodeView decoration
            = underline && strikeOut ? u"underline line-through" : (underline ? u"underline" : u"line-through");
        add(fw::Format(u"text-decoration: %s;", decoration));
    }
    add(fw::Format(u"color: %s;", QX_GetCSSColor(color)));
    return css;
}

// Works on a whole count of hundredths, from which the digits are taken one by one. 10.5 becomes
// 1050, split into 10 and 50, and the last zero is dropped. 0.05 becomes 5, and the zero before it
// is kept.
TQXAnsiString GetCSSFloat(double value)
{
    const std::int64_t rounded = fw::Round64(value * 100);
    TQXAnsiString text;
    // The sign is tested after rounding, so -0.004 gives 0 and not -0.
    if (rounded < 0)
        text.push_back('-');
    // The magnitude in unsigned arithmetic, which also holds that of the most negative count.
    const std::uint64_t hundredths
        = rounded < 0 ? std::uint64_t(0) - static_cast<std::uint64_t>(rounded) : static_cast<std::uint64_t>(rounded);
    text.append(fw::IntToStrA(static_cast<std::int64_t>(hundredths / 100)));
    if (const std::uint64_t fraction = hundredths % 100) {
        text.push_back('.');
        text.push_back(static_cast<char>('0' + fraction / 10));
        if (fraction % 10 != 0)
            text.push_back(static_cast<char>('0' + fraction % 10));
    }
    return text;
}

TQXAnsiString QX_GetCSSPointsSize(double size)
{
    return GetCSSFloat(size) + "pt";
}

TQXAnsiString QX_GetColorHex(std::uint32_t color, bool autoColor)
{
    // Just these two values count as automatic; without autoColor both give 000000.
    if (autoColor && (color == 0 || color == 0xFF000000u))
        return "auto";
    return Hex6(color, false);
}

TQXAnsiString QX_GetHTMLRGBStr(std::uint32_t color, bool quoted)
{
    // Only the exact value 0 means no colour, and it gets no quotes either. Opaque black,
    // 0xFF000000, gives #000000; the alpha of other colours is dropped.
    if (color == 0)
        return {};
    TQXAnsiString text = "#" + Hex6(color, true);
    return quoted ? "\"" + text + "\"" : text;
}

TQXUnicodeString QX_GetHTMLRGBStr2(std::uint32_t color, bool quoted)
{
    return QXAnsiStringToUnicodeString7(QX_GetHTMLRGBStr(color, quoted));
}

TQXAnsiString QX_GetCSSColor(std::uint32_t color)
{
    return color == 0 ? TQXAnsiString("transparent") : QX_GetHTMLRGBStr(color, false);
}

TQXAnsiString QX_GetCSSRGBAStr(std::uint32_t color, int opacity)
{
    // Dividing by 100000.0 keeps the whole product in floating point. Opacity 50000 with alpha
    // 0xFF gives 0.5; full opacity with alpha 0x80 gives 128 / 255, about 0.502, which GetCSSFloat
    // also writes as 0.5.
    const double alpha = opacity / 100000.0 * ((color >> 24) & 0xFF) / 255.0;
    return fw::Format("rgba(%d,%d,%d,%s)", int(Red(color)), int(Green(color)), int(Blue(color)), GetCSSFloat(alpha));
}

TQXAnsiString QX_GetCSSRGBAColorStr(std::uint32_t color, int opacity)
{
    if (color == 0)
        return "transparent";
    // Opacity and alpha must both be full, since the short form has no place for alpha. 0x00FF0000
    // is not the colour 0, so it ends up as rgba(255,0,0,0).
    if (opacity == 100000 && (color >> 24) == 0xFF)
        return QX_GetCSSColor(color);
    return QX_GetCSSRGBAStr(color, opacity);
}

int QX_HTMLGetFontSize(double pointSize)
{
    // Held to a range that a font size holds before it is narrowed to one.
    const int size = FontSizeToInt(static_cast<TQXFontSize>(std::clamp(pointSize, -1e6, 1e6)));
    // The limits are inclusive and tested upwards, so the first match wins: 12 gives 3, 13 gives
    // 4, and zero or negative sizes give 1.
    if (size <= 8)
        return 1;
    if (size <= 10)
        return 2;
    if (size <= 12)
        return 3;
    if (size <= 14)
        return 4;
    if (size <= 18)
        return 5;
    if (size <= 24)
        return 6;
    return 7;
}

TQXAnsiString QXGetHTMLDirection(TQXBiDiMode mode)
{
    switch (mode) {
    case qxbdLeftToRight:
        return "ltr";
    case qxbdRightToLeft:
        return "rtl";
    default:
        return "inherit";
    }
}

void CalcLocalURL(TQXUnicodeString& target, TQXUnicodeString& anchor)
{
    // Cleared first, so that a target without a split leaves no earlier value in the anchor.
    anchor.clear();
    if (target.starts_with(u"#")) {
        anchor = target.substr(1);
        target.clear();
        return;
    }
    // The split is at the first "#" whose part since the previous "#" (or the start) holds a ".".
    std::size_t partStart = 0;
    for (;;) {
        const std::size_t hash = target.find(u'#', partStart);
        if (hash == TQXUnicodeString::npos)
            return;
        // In a#b.c#d the first part, a, has no dot; the search resumes at 2, finds b.c and splits
        // at 5 into a#b.c and d.
        if (fw::UnicodeView(target).substr(partStart, hash - partStart).find(u'.') != fw::UnicodeView::npos) {
            // The anchor has to be copied before the resize cuts it off.
            anchor = target.substr(hash + 1);
            target.resize(hash);
            return;
        }
        partStart = hash + 1;
    }
}

} // namespace folian
