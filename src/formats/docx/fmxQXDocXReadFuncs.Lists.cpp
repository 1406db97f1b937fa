/*
 * Turns the settings of a WordprocessingML list level into the RTF-style level types: indents,
 * number tab, marker font, number format, marker text and what follows the marker. The functions
 * are independent of one another and share no state; the caller hands in the node or attribute
 * text and the values to change. Those with a `props` parameter also record which settings the
 * node gave, so a value that was merely left as it came in can be told from one the document
 * states.
 */
#include "formats/docx/fmxQXDocXReadFuncs.h"

#include "foundation/fmxQXStrFuncs.h"
#include "framework/core/fwStrUtils.h"

#include <algorithm>
#include <array>
#include <limits>

namespace folian {

// The tab is the answer for any other text, including an empty one, so a level that does not say
// what follows its marker gets a tab.
TQXRTFLevelFollow97 QXOOXML_GetListLevelFollow(fw::UnicodeView text)
{
    if (text == u"space")
        return rtf_lf_Space;
    if (text == u"nothing")
        return rtf_lf_None;
    return rtf_lf_Tab;
}

TQXUnicodeString QXOOXML_DecodeListText(fw::UnicodeView text)
{
    // Builds the RTF form of a level text: a count character, then the text with each "%1".."%9"
    // reduced to one character holding the level 0..8. For "%1." the loop leaves the characters 0
    // and ".", and the count 2 goes in front. "%0" and a lone "%" stay as plain text.
    TQXUnicodeString result(text);
    // From the end, so that a placeholder made here is never read as a "%" of another.
    for (std::size_t i = result.size() >= 2 ? result.size() - 1 : 0; i-- > 0;)
        if (result[i] == u'%' && result[i + 1] >= u'1' && result[i + 1] <= u'9') {
            result[i + 1] = static_cast<char16_t>(result[i + 1] - u'1');
            result.erase(i, 1);
        }
    // Taken after the placeholders have shrunk and before the insertion, so it counts neither the
    // "%" signs nor itself. The cap keeps it within one char16_t.
    const auto length = static_cast<char16_t>(std::min<std::size_t>(result.size(), 0xFFFF));
    result.insert(result.begin(), length);
    return result;
}

void QXOOXML_GetListIndents(
    const TQXXMLNode& node, int& leftIndent, int& firstIndent, int& tabPos, TQXRTFMarkerProps97& props)
{
    if (!node)
        return;
    if (const TQXXMLNode ind = FindChildNode(node, "w:ind", QXOOXML_NS_W)) {
        if (ind.HasAttribute("w:left")) {
            leftIndent = QXOOXML_GetNodeIntValueEx(ind, "w:left", leftIndent);
            props.Include(rtfmp_LeftIndent);
        }
        // A first-line indent wins over a hanging one when both are present.
        if (ind.HasAttribute("w:firstLine")) {
            firstIndent = QXOOXML_GetNodeIntValueEx(ind, "w:firstLine", firstIndent);
            props.Include(rtfmp_FirstIndent);
        } else if (ind.HasAttribute("w:hanging")) {
            // A hanging indent is a negative first-line indent: "360" gives -360. The smallest int
            // has no positive counterpart, so it becomes the largest int instead of overflowing.
            // Text that is no number leaves `firstIndent` alone, yet the property still counts as
            // given.
            if (const std::optional<int> hanging = fw::TryStrToInt(ind.AttributeUtf8("w:hanging")))
                firstIndent = *hanging == std::numeric_limits<int>::min() ? std::numeric_limits<int>::max() : -*hanging;
            props.Include(rtfmp_FirstIndent);
        }
    }
    if (const TQXXMLNode tabs = FindChildNode(node, "w:tabs", QXOOXML_NS_W))
        for (const TQXXMLNode& tab : tabs.Elements())
            if (tab.Name() == "w:tab" && tab.AttributeUtf8("w:val") == "num" && tab.HasAttribute("w:pos")) {
                tabPos = QXOOXML_GetNodeIntValueEx(tab, "w:pos", tabPos);
                props.Include(rtfmp_TabPos);
            }
}

void QXOOXML_GetListFont(
    const TQXXMLNode& node, TQXRTFListLevel97& level, const TQXStringList& colorScheme, TQXRTFMarkerProps& props)
{
    struct TStyleElement {
        std::string_view Name;
        fw::TFontStyle Style;
        TQXRTFMarkerProp Member;
    };
    constexpr std::array<TStyleElement, 3> styles = {{
        {"w:b", fw::fsBold, rtfmp_Bold},
        {"w:i", fw::fsItalic, rtfmp_Italic},
        {"w:strike", fw::fsStrikeOut, rtfmp_StrikeOut},
    }};
    for (const TStyleElement& style : styles)
        if (const TQXXMLNode child = FindChildNode(node, style.Name, QXOOXML_NS_W)) {
            // The element may also switch the style off, so a false value has to remove it from
            // the level, not just skip it. A missing element leaves both the style and `props` as
            // they were.
            if (QXOOXML_GetNodeBoolValue(child))
                level.FontStyle.Include(style.Style);
            else
                level.FontStyle.Exclude(style.Style);
            props.Include(style.Member);
        }
    if (const TQXXMLNode underline = FindChildNode(node, "w:u", QXOOXML_NS_W);
        !underline.AttributeUtf8("w:val").empty()) {
        if (underline.AttributeUtf8("w:val") == "none")
            level.FontStyle.Exclude(fw::fsUnderline);
        else
            level.FontStyle.Include(fw::fsUnderline);
        props.Include(rtfmp_Underline);
    }
    // A size that cannot be read sizes nothing, as in a run: the marker keeps the size it would have without it.
    constexpr int unreadable = std::numeric_limits<int>::min();
    if (const int halfPoints = QXOOXML_GetNodeIntValue(FindChildNode(node, "w:sz", QXOOXML_NS_W), unreadable);
        halfPoints != unreadable) {
        // The size is given in half-points: 24 makes 12 points.
        level.FontSize = fw::Round(halfPoints / 2.0);
        level.FontSizeDefined = true;
        props.Include(rtfmp_Size);
    }
    if (const TQXXMLNode color = FindChildNode(node, "w:color", QXOOXML_NS_W);
        !color.AttributeUtf8("w:val").empty() || !color.AttributeUtf8("w:themeColor").empty()) {
        // A colour that cannot be resolved falls back to the one the level already has.
        level.Color = QXOOXML_GetNodeColor(color, level.Color, colorScheme, "w:val");
        props.Include(rtfmp_Color);
    }
}

bool QXOOXML_GetListNumFormat(fw::UnicodeView text, TQXRTFParaListType& type)
{
    // False tells the caller that the level shows no number, and `type` is then untouched. Any
    // format without its own branch is numbered as decimal.
    if (text == u"none")
        return false;
    if (text == u"bullet")
        type = rtf_pn_Bullet;
    else if (text == u"lowerLetter")
        type = rtf_pn_LowerLetter;
    else if (text == u"upperLetter")
        type = rtf_pn_UpperLetter;
    else if (text == u"lowerRoman")
        type = rtf_pn_LowerRoman;
    else if (text == u"upperRoman")
        type = rtf_pn_UpperRoman;
    else if (text == u"decimalZero")
        type = rtf_pn_DecimalLeadingZero;
    else
        type = rtf_pn_Decimal;
    return true;
}

} // namespace folian
