/*
 * Maps element names to property enums and attribute text to numbers, flags, colours and enum
 * kinds. The name lookups share one template that turns an array position into an enum member, so
 * those arrays and the enums in the header must change together. Colours are built in layers:
 * HexColor parses the digits, QXOOXML_GetNodeColor adds the theme colour with its shade or tint,
 * and QXOOXML_GetNodeShadeColor blends two such results. Text that is not recognised does not
 * raise an error but ends in a default or the caller's fallback.
 */
#include "formats/docx/fmxQXDocXReadFuncs.h"

#include "foundation/fmxQXColorFuncs.h"
#include "foundation/fmxQXStrFuncs.h"
#include "framework/core/fwStrUtils.h"

#include <algorithm>
#include <array>
#include <charconv>

namespace folian {

namespace {

// The index found is cast straight to the enum, so each array must list its names in enum order
// from the first member. In ParaNames "jc" stands at index 2, which is rppJc. Enum members beyond
// the end of the array, such as rppIndLeft, cannot come from here.
template <class E, std::size_t N>
std::optional<E> LookUpProperty(std::string_view nodeName, const std::array<std::string_view, N>& names)
{
    // Names with another prefix, or none, are refused before the comparison, since the arrays hold
    // bare local names.
    if (!nodeName.starts_with("w:"))
        return std::nullopt;
    nodeName.remove_prefix(2);
    for (std::size_t i = 0; i < N; ++i)
        if (names[i] == nodeName)
            return static_cast<E>(i);
    return std::nullopt;
}

// Covers the members up to rppWordWrap. A new element has to be inserted at the same place in both
// the array and the enum, ahead of the members for single values.
constexpr std::array<std::string_view, 14> ParaNames = {"bidi", "ind", "jc", "keepLines", "keepNext", "numPr",
    "outlineLvl", "pageBreakBefore", "pBdr", "shd", "spacing", "tabs", "widowControl", "wordWrap"};
constexpr std::array<std::string_view, 22> TextNames
    = {"b", "bCs", "bdr", "caps", "color", "cs", "highlight", "i", "iCs", "lang", "position", "rFonts", "rtl", "shd",
        "spacing", "strike", "sz", "szCs", "u", "vanish", "vertAlign", "w"};
constexpr std::array<std::string_view, 8> CellNames
    = {"gridSpan", "hMerge", "shd", "tcBorders", "tcW", "textDirection", "vAlign", "vMerge"};
constexpr std::array<std::string_view, 9> RowNames
    = {"cantSplit", "gridAfter", "gridBefore", "jc", "tblCellSpacing", "tblHeader", "trHeight", "wAfter", "wBefore"};
// Ends at rtbpTblW; the four margin members after it are recorded by QXOOXML_GetNodeCellMargins
// instead.
constexpr std::array<std::string_view, 11> TableNames = {"jc", "shd", "tblBorders", "tblCellMar", "tblCellSpacing",
    "tblInd", "tblLayout", "tblLook", "tblStyleColBandSize", "tblStyleRowBandSize", "tblW"};
constexpr std::array<std::string_view, 10> ListLevelNames
    = {"isLgl", "lvlJc", "lvlPicBulletId", "lvlRestart", "lvlText", "numFmt", "pPr", "rPr", "start", "suff"};

/// A hexadecimal number of the whole text; -1 when it is not one.
int HexValue(std::string_view text)
{
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value, 16);
    // The empty test must come before the calls to front(). "BF" gives 191, while "8G" fails
    // because parsing stops before the end. The minus sign has to be refused explicitly, since
    // from_chars accepts it and a negative number could be mistaken for the -1 that signals
    // failure.
    if (text.empty() || error != std::errc() || end != text.data() + text.size() || text.front() == '-'
        || text.front() == '+')
        return -1;
    return value;
}

/// The colour with its luminance L (0 to 240) replaced by `luminance(L)`, opaque.
template <class F> fw::TAlphaColor WithLuminance(fw::TAlphaColor color, F luminance)
{
    // Hue and saturation pass through unchanged, so only the brightness of the colour moves. The
    // alpha of the input is not carried over.
    std::uint16_t h = 0;
    std::uint16_t l = 0;
    std::uint16_t s = 0;
    QX_ColorRGBToHLS(color, h, l, s);
    return QX_ColorHLSToRGB(h, luminance(static_cast<double>(l)), s, 255);
}

struct TNamedColor {
    std::u16string_view Name;
    fw::TAlphaColor Color;
};

// Every entry has full alpha, so even black (0xFF000000) differs from the 0 that stands for no
// highlight.
constexpr std::array<TNamedColor, 16> HighlightColors = {{
    {u"black", 0xFF000000},
    {u"blue", 0xFF0000FF},
    {u"cyan", 0xFF00FFFF},
    {u"darkBlue", 0xFF00008B},
    {u"darkCyan", 0xFF008B8B},
    {u"darkGray", 0xFFA9A9A9},
    {u"darkGreen", 0xFF006400},
    {u"darkMagenta", 0xFF800080},
    {u"darkRed", 0xFF8B0000},
    {u"darkYellow", 0xFF808000},
    {u"green", 0xFF00FF00},
    {u"lightGray", 0xFFD3D3D3},
    {u"magenta", 0xFFFF00FF},
    {u"red", 0xFFFF0000},
    {u"white", 0xFFFFFFFF},
    {u"yellow", 0xFFFFFF00},
}};

// Fixed values, so a document gets the same colours whatever the settings of the running system
// are. Several names share one colour.
constexpr std::array<TNamedColor, 22> SystemColors = {{
    {u"3dDkShadow", 0xFF696969},
    {u"grayText", 0xFF696969},
    {u"3dLight", 0xFFDCDCDC},
    {u"activeBorder", 0xFFD3D3D3},
    {u"btnFace", 0xFFD3D3D3},
    {u"activeCaption", 0xFF87CEEB},
    {u"window", 0xFFFFFFFF},
    {u"inactiveBorder", 0xFFFFFFFF},
    {u"appWorkspace", 0xFFA9A9A9},
    {u"btnShadow", 0xFFA9A9A9},
    {u"background", 0xFF000000},
    {u"btnText", 0xFF000000},
    {u"captionText", 0xFF000000},
    {u"inactiveCaptionText", 0xFF000000},
    {u"infoText", 0xFF000000},
    {u"btnHighlight", 0xFFF5F5F5},
    {u"gradientActiveCaption", 0xFFADD8E6},
    {u"gradientInactiveCaption", 0xFFB0C4DE},
    {u"inactiveCaption", 0xFFB0C4DE},
    {u"highlight", 0xFF0078FF},
    {u"hotLight", 0xFF1E90FF},
    {u"infoBk", 0xFFFFFFE0},
}};

} // namespace

// Element names

TOOXMLBorderSideProps QXOOXML_BorderSideProps(int side)
{
    // Relies on TOOXMLBorderProp keeping four members per side, in the order type, width, colour,
    // spacing. Side 2 gives 8 to 11, from rbpBdrTType to rbpBdrTSpacing. The side is not checked
    // and must be 0 to 5.
    const int first = side * 4;
    return {static_cast<TOOXMLBorderProp>(first), static_cast<TOOXMLBorderProp>(first + 1),
        static_cast<TOOXMLBorderProp>(first + 2), static_cast<TOOXMLBorderProp>(first + 3)};
}

std::optional<TOOXMLParaProp> GetParaProperty(std::string_view nodeName)
{
    return LookUpProperty<TOOXMLParaProp>(nodeName, ParaNames);
}

// The caller picks the lookup by the parent element, because the same name can belong to several
// sets: "w:spacing" is rtpSpacing here but rppSpacing in GetParaProperty.
std::optional<TOOXMLTextProp> GetTextProperty(std::string_view nodeName)
{
    return LookUpProperty<TOOXMLTextProp>(nodeName, TextNames);
}

std::optional<TOOXMLCellProp> GetCellProperty(std::string_view nodeName)
{
    return LookUpProperty<TOOXMLCellProp>(nodeName, CellNames);
}

std::optional<TOOXMLRowProp> GetRowProperty(std::string_view nodeName)
{
    return LookUpProperty<TOOXMLRowProp>(nodeName, RowNames);
}

std::optional<TOOXMLTableProp> GetTableProperty(std::string_view nodeName)
{
    return LookUpProperty<TOOXMLTableProp>(nodeName, TableNames);
}

std::optional<TOOXMLListLevelProp> GetListLevelProperty(std::string_view nodeName)
{
    return LookUpProperty<TOOXMLListLevelProp>(nodeName, ListLevelNames);
}

// Plain values

bool QXOOXML_IsOn(std::string_view value)
{
    // Empty text counts as on because an on/off element without "w:val", such as a bare "w:b",
    // switches its property on. The comparison is case-sensitive.
    return value != "0" && value != "false" && value != "off";
}

TQXUnicodeString QXOOXML_GetAttrNodeValue(
    const TQXXMLNode& node, std::string_view childName, std::string_view namespaceURI)
{
    return FindChildNode(node, childName, namespaceURI).Attribute("w:val");
}

bool QXOOXML_GetAttrNodeBoolValue(const TQXXMLNode& node, std::string_view childName, std::string_view namespaceURI)
{
    const TQXXMLNode child = FindChildNode(node, childName, namespaceURI);
    // The child is tested first, as a missing one would read as empty text and so count as on.
    return child && QXOOXML_IsOn(child.AttributeUtf8("w:val"));
}

TQXUnicodeString QXOOXML_GetNodeValue(const TQXXMLNode& node)
{
    return node.Attribute("w:val");
}

int QXOOXML_GetNodeIntValue(const TQXXMLNode& node, int fallback)
{
    return QXOOXML_GetNodeIntValueEx(node, "w:val", fallback);
}

// Absent, empty and malformed text all end in the fallback, so a caller that must tell them apart
// has to look at the attribute itself.
int QXOOXML_GetNodeIntValueEx(const TQXXMLNode& node, std::string_view attrName, int fallback)
{
    const std::string_view value = node.AttributeUtf8(attrName);
    return value.empty() ? fallback : QXStrToIntDefA(value, fallback);
}

bool QXOOXML_GetNodeBoolValue(const TQXXMLNode& node, std::string_view attrName)
{
    return QXOOXML_IsOn(node.AttributeUtf8(attrName));
}

// Colours

namespace {

/// Six hexadecimal digits as an opaque colour; `fallback` for any other text.
template <typename Char> fw::TAlphaColor HexColor(std::basic_string_view<Char> text, fw::TAlphaColor fallback)
{
    // The length test alone rejects "auto" and empty text. It also limits the number to 24 bits,
    // which leaves the alpha byte free for the final OR.
    if (text.size() != 6)
        return fallback;
    std::uint32_t rgb = 0;
    // The character constants are ASCII, so the same comparisons serve both UTF-8 attributes and
    // UTF-16 text. "1F4E79" is shifted in four bits at a time and ends as 0xFF1F4E79.
    for (const Char c : text) {
        int digit = -1;
        if (c >= u'0' && c <= u'9')
            digit = c - u'0';
        else if (c >= u'a' && c <= u'f')
            digit = c - u'a' + 10;
        else if (c >= u'A' && c <= u'F')
            digit = c - u'A' + 10;
        if (digit < 0)
            return fallback;
        rgb = rgb << 4 | static_cast<std::uint32_t>(digit);
    }
    return 0xFF000000 | rgb;
}

} // namespace

fw::TAlphaColor QX_OOXMLColorToColor(fw::UnicodeView text, fw::TAlphaColor fallback)
{
    return HexColor(text, fallback);
}

fw::TAlphaColor QXOOXML_DoGetNodeColor(const TQXXMLNode& node, fw::TAlphaColor fallback, std::string_view attrName)
{
    return HexColor(node.AttributeUtf8(attrName), fallback);
}

fw::TAlphaColor QXOOXML_GetNodeColor(const TQXXMLNode& node, fw::TAlphaColor fallback, const TQXStringList& colorScheme,
    std::string_view colorAttr, std::string_view themeColorAttr, std::string_view themeShadeAttr,
    std::string_view themeTintAttr)
{
    fw::TAlphaColor color = QXOOXML_DoGetNodeColor(node, fallback, colorAttr);
    const std::string_view themeColor = node.AttributeUtf8(themeColorAttr);
    // Shade and tint modify theme colours only; without a theme name they are ignored and the
    // direct colour stands.
    if (themeColor.empty())
        return color;
    // The scheme keeps each colour as the integer attached to its name. A name it lacks leaves the
    // direct colour in place, and the shade or tint below is then applied to that.
    if (const int index = colorScheme.IndexOfUnicodeString(fw::Utf8ToUnicode(themeColor)); index >= 0)
        color = static_cast<fw::TAlphaColor>(colorScheme.GetIntObject(index));
    // A shade wins over a tint, even one outside 0 to 255, which changes nothing.
    if (const std::string_view shade = node.AttributeUtf8(themeShadeAttr); !shade.empty()) {
        // Scales the luminance towards 0. Shade "BF" is 191, so a luminance of 120 becomes 191 *
        // 120 / 255, rounded to 90.
        const int v = HexValue(shade);
        if (v >= 0 && v <= 255)
            color = WithLuminance(color, [v](double l) { return fw::Round(v * l / 255); });
    } else if (const std::string_view tint = node.AttributeUtf8(themeTintAttr); !tint.empty()) {
        // Moves the luminance towards 240, which is white. Tint "33" is 51, so 120 becomes 24 +
        // 0.8 * 240 = 216; "FF" changes nothing and "00" gives white.
        const int v = HexValue(tint);
        if (v >= 0 && v <= 255)
            color = WithLuminance(color, [v](double l) { return fw::Round(v * l / 255 + (1 - v / 255.0) * 240); });
    }
    return color;
}

fw::TAlphaColor QXOOXML_GetNodeShadeColor(const TQXXMLNode& node, const TQXStringList& colorScheme)
{
    const std::string_view pattern = node.AttributeUtf8("w:val");
    // An automatic pattern colour falls back to black, while an automatic fill falls back to 0,
    // meaning no colour. The zero tests further down depend on this difference.
    const auto patternColor = [&] { return QXOOXML_GetNodeColor(node, QXRTFBlack, colorScheme); };
    const auto fillColor = [&] {
        return QXOOXML_GetNodeColor(
            node, 0, colorScheme, "w:fill", "w:themeFill", "w:themeFillShade", "w:themeFillTint");
    };
    if (pattern == "nil")
        return 0;
    if (pattern == "solid")
        return patternColor();
    // Every other pattern name, and a missing one, shows just the fill, which may be 0.
    if (!pattern.starts_with("pct"))
        return fillColor();
    // Text after "pct" that is not a number counts as 0 percent and so shows only the background.
    // The clamp keeps the blend below within one byte per channel.
    const int percent = std::clamp(QXStrToIntDefA(pattern.substr(3), 0), 0, 100);
    const fw::TAlphaColor a = patternColor();
    fw::TAlphaColor b = fillColor();
    // A pattern over an automatic fill lies on the white page.
    if (b == 0)
        b = 0xFFFFFFFF;
    if (a == 0)
        return b;
    fw::TAlphaColor result = 0xFF000000;
    // Each channel is a weighted mean, rounded down. 25 percent black over white gives 75 * 255 /
    // 100 = 191, so the result is 0xFFBFBFBF. The alpha byte is left out of the loop and stays
    // opaque.
    for (const int shift : {16, 8, 0}) {
        const auto ca = static_cast<int>(a >> shift & 0xFF);
        const auto cb = static_cast<int>(b >> shift & 0xFF);
        result |= static_cast<fw::TAlphaColor>((percent * ca + (100 - percent) * cb) / 100) << shift;
    }
    return result;
}

fw::TAlphaColor QXOOXML_GetHighlightColor(fw::UnicodeView text)
{
    for (const TNamedColor& entry : HighlightColors)
        if (entry.Name == text)
            return entry.Color;
    return 0;
}

fw::TAlphaColor QXOOXML_GetSysColor(fw::UnicodeView name, fw::TAlphaColor fallback)
{
    for (const TNamedColor& entry : SystemColors)
        if (entry.Name == name)
            return entry.Color;
    return fallback;
}

// Names of kinds

TQXRTFSScriptType QXOOXML_GetNodeSScriptType(const TQXXMLNode& node)
{
    const std::string_view value = node.AttributeUtf8("w:val");
    // Any other value, including a missing one, means normal text.
    return value == "subscript" ? rtf_ss_Subscript : value == "superscript" ? rtf_ss_Superscript : rtf_ss_Normal;
}

TQXRTFVAlign QXOOXML_GetNodeCellVAlign(const TQXXMLNode& node)
{
    const std::string_view value = node.AttributeUtf8("w:val");
    // Top is the default, so it also covers a missing attribute and names without a counterpart
    // here.
    return value == "bottom" ? rtf_val_Bottom : value == "center" ? rtf_val_Center : rtf_val_Top;
}

TQXRTFParaWidowOrphanControl QXOOXML_GetWidowOrphanControl(const TQXXMLNode& node)
{
    // An element without "w:val" turns the control on, by the rule in QXOOXML_IsOn.
    return QXOOXML_GetNodeBoolValue(node) ? rtf_woc_On : rtf_woc_Off;
}

TQXUnicodeString QXOOXML_GetNodeFontName(const TQXXMLNode& node)
{
    for (const std::string_view attr : {"w:ascii", "w:hAnsi", "w:cs"})
        if (TQXUnicodeString name = node.Attribute(attr); !name.empty())
            return name;
    return {};
}

bool QXOOXML_GetPageNumFormat(fw::UnicodeView text, TQXRTFPageNumberType& type)
{
    // "none" has to be handled ahead of the chain, whose last branch would otherwise turn it into
    // decimal numbering.
    if (text == u"none")
        return false;
    if (text == u"lowerLetter")
        type = rtf_pntLowerAlpha;
    else if (text == u"upperLetter")
        type = rtf_pntUpperAlpha;
    else if (text == u"lowerRoman")
        type = rtf_pntLowerRoman;
    else if (text == u"upperRoman")
        type = rtf_pntUpperRoman;
    else if (text == u"numberInDash")
        type = rtf_pntDecimalDash;
    else
        type = rtf_pntDecimal;
    return true;
}

TQXRTFHeaderFooterType QXOOXML_GetHFType(fw::UnicodeView text, bool isHeader)
{
    if (text == u"first")
        return isHeader ? rtf_hf_HeaderF : rtf_hf_FooterF;
    if (text == u"even")
        return isHeader ? rtf_hf_HeaderL : rtf_hf_FooterL;
    // "default", empty and unknown text all select the general header or footer.
    return isHeader ? rtf_hf_Header : rtf_hf_Footer;
}

TQXUnicodeString QXOOXML_GetStringBeforeSpace(fw::UnicodeView text)
{
    // Without a blank, find returns npos and substr then takes the whole text. A leading blank
    // gives an empty result.
    return TQXUnicodeString(text.substr(0, text.find(u' ')));
}

TQXRTFAlignment GetParaAlignment(fw::UnicodeView text)
{
    if (text == u"right")
        return rtf_al_Right;
    if (text == u"center")
        return rtf_al_Center;
    // "both" means flush with both margins, hence justified. Names not listed here end as left
    // alignment.
    if (text == u"both")
        return rtf_al_Justify;
    if (text == u"distribute")
        return rtf_al_Distribute;
    return rtf_al_Left;
}

bool GetExactHeight(fw::UnicodeView text)
{
    // Other height rules, and empty text, give false, so the height is then not treated as exact.
    return text == u"exact";
}

TQXUnicodeString RemoveLeadingSlash(fw::UnicodeView text)
{
    // Removes one slash at most: "/word/document.xml" becomes "word/document.xml", and text
    // without a leading slash, even empty text, is returned as it is.
    return TQXUnicodeString(text.starts_with(u'/') ? text.substr(1) : text);
}

} // namespace folian
