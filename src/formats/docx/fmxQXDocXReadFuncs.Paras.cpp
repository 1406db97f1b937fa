/*
 * Reads paragraph and character formatting from WordprocessingML nodes: spacing, indents, tabs,
 * borders and underlines. Each exported reader overwrites the caller's values just where the node
 * has the matching attribute, so what was inherited from a style survives in the rest. Apart from
 * the tab reader, which fills a tab list, they also add a member to `props` for each setting
 * found, which lets the caller merge levels of formatting. The helpers at the top convert units
 * and border names for both paragraph and character borders, and hold results within int.
 */
#include "formats/docx/fmxQXDocXReadFuncs.h"

#include "foundation/fmxQXStrFuncs.h"
#include "framework/core/fwStrUtils.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <limits>

namespace folian {

namespace {

/// By `TQXRTFBorderType`; the shadow type has no name.
constexpr std::array<std::string_view, 28> BorderTypeNames = {"none", "single", "thick", "", "double", "dotted",
    "dashed", "hair", "dashSmallGap", "dotDash", "dotDotDash", "triple", "thickThinSmallGap", "thinThickSmallGap",
    "thinThickThinSmallGap", "thickThinMediumGap", "thinThickMediumGap", "thinThickThinMediumGap", "thickThinLargeGap",
    "thinThickLargeGap", "thinThickThinLargeGap", "wave", "doubleWave", "dashDotStroked", "threeDEmboss",
    "threeDEngrave", "inset", "outset"};

/// By `TQXRTFUnderlineType`.
constexpr std::array<std::string_view, 13> UnderlineNames = {"single", "thick", "double", "dotted", "dottedHeavy",
    "dash", "dashedHeavy", "dashLong", "dashLongHeavy", "dotDash", "dashDotHeavy", "dotDotDash", "dashDotDotHeavy"};

TQXRTFBorderType BorderTypeOf(std::string_view value)
{
    // The position in the table is the enum value, so "double" at index 4 becomes the border type
    // 4. Entries must therefore keep their places, and the unnamed one is skipped so that an empty
    // value cannot select it. An unknown name gives no border.
    for (std::size_t i = 0; i < BorderTypeNames.size(); ++i)
        if (!BorderTypeNames[i].empty() && BorderTypeNames[i] == value)
            return static_cast<TQXRTFBorderType>(i);
    return rtf_brdr_None;
}

int Saturated(std::int64_t value)
{
    // Callers compute in 64 bits and narrow here, so an extreme number in the document ends at the
    // int limit instead of wrapping to the other sign.
    return static_cast<int>(
        std::clamp<std::int64_t>(value, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

/// Eighths of a point in EMU, rounded halves to even.
int BorderWidthEMU(const TQXXMLNode& node)
{
    // The 4 stands in when the number cannot be read: 4 * 12700 / 8 = 6350 EMU, half a point. An
    // odd size can end on a half: 1 gives 1587.5, stored as 1588.
    const std::int64_t eighths = QXOOXML_GetNodeIntValueEx(node, "w:sz", 4);
    return Saturated(fw::Round64(static_cast<double>(eighths) * 12700 / 8));
}

/// Points in twips.
int BorderSpacingTw(const TQXXMLNode& node)
{
    // A space of 4 points gives 80 twips. The multiplication is done in 64 bits because the
    // attribute may hold any int.
    return Saturated(std::int64_t{QXOOXML_GetNodeIntValueEx(node, "w:space", 1)} * 20);
}

// Each of the four attributes is handled by itself, so a side that gives just a colour keeps the
// type, width and spacing it had. `members` names the flags of this particular side, which lets
// one function serve outer and inner borders.
void ReadBorderSide(const TQXXMLNode& node, TQXRTFBorderSide& side, TOOXMLBorderSideProps members,
    const TQXStringList& colorScheme, TOOXMLBorderProps& props)
{
    if (const std::string_view type = node.AttributeUtf8("w:val"); !type.empty()) {
        side.BorderType = BorderTypeOf(type);
        props.Include(members.Type);
    }
    if (!node.AttributeUtf8("w:color").empty() || !node.AttributeUtf8("w:themeColor").empty()) {
        // Black, not the side's earlier colour, is the fallback for a colour that cannot be
        // resolved.
        side.Color = QXOOXML_GetNodeColor(node, QXRTFBlack, colorScheme);
        props.Include(members.Color);
    }
    if (!node.AttributeUtf8("w:space").empty()) {
        side.SpaceTw = BorderSpacingTw(node);
        props.Include(members.Spacing);
    }
    if (!node.AttributeUtf8("w:sz").empty()) {
        side.WidthEMU = BorderWidthEMU(node);
        props.Include(members.Width);
    }
}

/// The integer attribute, or `value` unchanged when it is not a number; whether it is present.
bool ReadTwips(const TQXXMLNode& node, std::string_view attr, int& value)
{
    const std::string_view text = node.AttributeUtf8(attr);
    if (text.empty())
        return false;
    // An unreadable number keeps the old value but still returns true, so callers mark the
    // property as given.
    value = QXStrToIntDefA(text, value);
    return true;
}

} // namespace

void QXOOXML_GetNodeSpacing(
    const TQXXMLNode& node, int& spaceBefore, int& spaceAfter, int& lineSpacing, bool& multiple, TOOXMLParaProps& props)
{
    // The spaces before and after are settled first, because the line spacing below may return
    // early without being given.
    if (ReadTwips(node, "w:before", spaceBefore))
        props.Include(rppSpBefore);
    if (ReadTwips(node, "w:after", spaceAfter))
        props.Include(rppSpAfter);
    const std::string_view rule = node.AttributeUtf8("w:lineRule");
    // Without a line or a rule the line spacing is not given, and what is inherited stays.
    if (rule.empty() && node.AttributeUtf8("w:line").empty())
        return;
    // An exact height is kept as a negative number, so the inherited value is stripped of its sign
    // before a new rule is applied to it. With an inherited -240, a node that has the rule
    // "atLeast" and no line gives 240. The detour through 64 bits covers the smallest int, whose
    // absolute value does not fit.
    int line = Saturated(std::abs(std::int64_t{lineSpacing}));
    if (rule == "atLeast") {
        ReadTwips(node, "w:line", line);
        lineSpacing = line;
        multiple = false;
    } else if (rule == "exact") {
        ReadTwips(node, "w:line", line);
        // The minus sign is what sets an exact height apart from a minimum one, as `multiple` is
        // false for both: "exact" with 240 is stored as -240.
        lineSpacing = Saturated(-std::int64_t{line});
        multiple = false;
    } else if (rule.empty() || rule == "auto") {
        // A line without a rule counts as "auto": the number is then a multiple of the line
        // height, and 360 is stored as 360 with `multiple` set.
        ReadTwips(node, "w:line", line);
        lineSpacing = line;
        multiple = true;
    } else {
        // An unknown rule leaves the inherited line spacing and its flag alone.
        return;
    }
    props.Include(rppSpLine);
}

void QXOOXML_GetNodeIndents(
    const TQXXMLNode& node, int& leftIndent, int& rightIndent, int& firstIndent, TOOXMLParaProps& props)
{
    if (ReadTwips(node, "w:left", leftIndent))
        props.Include(rppIndLeft);
    if (ReadTwips(node, "w:right", rightIndent))
        props.Include(rppIndRight);
    // "w:firstLine" takes precedence; "w:hanging" is looked at just when it is absent.
    if (ReadTwips(node, "w:firstLine", firstIndent)) {
        props.Include(rppIndFirstLine);
    } else if (const std::string_view hanging = node.AttributeUtf8("w:hanging"); !hanging.empty()) {
        // Stored with the sign turned, so a hanging indent of 360 becomes a first-line indent of
        // -360. Negating in 64 bits keeps the smallest int from overflowing. An unreadable number
        // changes no indent but still counts as given.
        if (const std::optional<int> value = fw::TryStrToInt(hanging))
            firstIndent = Saturated(-std::int64_t{*value});
        props.Include(rppIndFirstLine);
    }
}

void QXOOXML_GetNodeTabs(const TQXXMLNode& node, TQXRTFTabList& tabs)
{
    for (const TQXXMLNode& child : node.Elements()) {
        // A tab is identified by its position, so an entry without one cannot be placed and is
        // skipped.
        if (child.Name() != "w:tab" || !child.HasAttribute("w:pos"))
            continue;
        TQXRTFTab& tab = *tabs.GetTabAt(QXOOXML_GetNodeIntValueEx(child, "w:pos", 0));
        if (const std::string_view value = child.AttributeUtf8("w:val"); !value.empty()) {
            // Both flags are reset before the value is examined, so a stop that an earlier entry
            // cleared comes back when a later one defines it at the same position.
            tab.IsListTab = false;
            tab.IsDeletedTab = false;
            if (value == "left")
                tab.Align = rtf_tab_Left;
            else if (value == "right")
                tab.Align = rtf_tab_Right;
            else if (value == "center")
                tab.Align = rtf_tab_Center;
            else if (value == "decimal")
                tab.Align = rtf_tab_Decimal;
            else if (value == "num") {
                tab.Align = rtf_tab_Decimal;
                tab.IsListTab = true;
            } else if (value == "clear")
                tab.IsDeletedTab = true;
        }
        // Without a leader attribute the stop keeps its leader; a name not listed here sets it to
        // none.
        if (const std::string_view leader = child.AttributeUtf8("w:leader"); !leader.empty()) {
            if (leader == "dot")
                tab.Leader = rtf_tl_Dot;
            else if (leader == "middleDot")
                tab.Leader = rtf_tl_MiddleDot;
            else if (leader == "hyphen")
                tab.Leader = rtf_tl_Hyphen;
            else if (leader == "underscore")
                tab.Leader = rtf_tl_Underline;
            else if (leader == "heavy")
                tab.Leader = rtf_tl_EqualSign;
            else
                tab.Leader = rtf_tl_None;
        }
    }
}

void QXOOXML_GetNodeBorder(const TQXXMLNode& node, TQXRTFParaBorder& border, TQXRTFBorderSide* insideH,
    TQXRTFBorderSide* insideV, const TQXStringList& colorScheme, TOOXMLBorderProps& props)
{
    struct TSideOf {
        std::string_view Name;
        TQXRTFSide Side;
        // Index for `QXOOXML_BorderSideProps`, in the order left, right, top, bottom, inside
        // horizontal, inside vertical. It differs from the order of this table, so the numbers
        // must be kept with their names.
        int Members;
    };
    constexpr std::array<TSideOf, 4> outer = {{
        {"w:top", rtf_side_Top, 2},
        {"w:left", rtf_side_Left, 0},
        {"w:bottom", rtf_side_Bottom, 3},
        {"w:right", rtf_side_Right, 1},
    }};
    for (const TSideOf& side : outer)
        if (const TQXXMLNode child = FindChildNode(node, side.Name, QXOOXML_NS_W))
            ReadBorderSide(
                child, border.GetSides(side.Side), QXOOXML_BorderSideProps(side.Members), colorScheme, props);
    // The inner borders are optional: a caller that has no use for them passes null and the
    // elements are ignored.
    if (insideH)
        if (const TQXXMLNode child = FindChildNode(node, "w:insideH", QXOOXML_NS_W))
            ReadBorderSide(child, *insideH, QXOOXML_BorderSideProps(4), colorScheme, props);
    if (insideV)
        if (const TQXXMLNode child = FindChildNode(node, "w:insideV", QXOOXML_NS_W))
            ReadBorderSide(child, *insideV, QXOOXML_BorderSideProps(5), colorScheme, props);
}

void QXOOXML_GetNodeUnderline(const TQXXMLNode& node, bool& underline, fw::TAlphaColor& underlineColor,
    TQXRTFUnderlineType& underlineType, fw::TAlphaColor defaultColor, const TQXStringList& colorScheme,
    TOOXMLTextProps& props)
{
    if (const std::string_view value = node.AttributeUtf8("w:val"); !value.empty()) {
        // The type is left as it was, but both members are recorded below, so "none" can override
        // an underline that was inherited.
        if (value == "none") {
            underline = false;
        } else {
            underline = true;
            // Set before the search so that a name missing from the table still underlines: "wave"
            // turns the underline on with the normal type, while "double" at index 2 selects the
            // type 2.
            underlineType = rtf_qxut_Normal;
            for (std::size_t i = 0; i < UnderlineNames.size(); ++i)
                if (UnderlineNames[i] == value)
                    underlineType = static_cast<TQXRTFUnderlineType>(i);
        }
        props.Include(rtpU);
        props.Include(rtpUType);
    }
    if (!node.AttributeUtf8("w:color").empty() || !node.AttributeUtf8("w:themeColor").empty()) {
        // The caller's default is used for an unresolvable colour, not the underline colour
        // already in place.
        underlineColor = QXOOXML_GetNodeColor(node, defaultColor, colorScheme);
        props.Include(rtpUColor);
    }
}

void QXOOXML_GetNodeCharBorder(const TQXXMLNode& node, TQXRTFBorderType& borderType, fw::TAlphaColor& color,
    int& widthEMU, int& spacingTw, const TQXStringList& colorScheme, TOOXMLTextProps& props)
{
    // Same attributes and conversions as a paragraph border side, but with the flags of text
    // properties.
    if (!node.AttributeUtf8("w:val").empty()) {
        borderType = BorderTypeOf(node.AttributeUtf8("w:val"));
        props.Include(rtpBdrType);
    }
    if (!node.AttributeUtf8("w:sz").empty()) {
        widthEMU = BorderWidthEMU(node);
        props.Include(rtpBdrWidth);
    }
    if (!node.AttributeUtf8("w:color").empty() || !node.AttributeUtf8("w:themeColor").empty()) {
        // Unlike a paragraph side, which falls back to black, the border keeps its present colour
        // when this one cannot be resolved.
        color = QXOOXML_GetNodeColor(node, color, colorScheme);
        props.Include(rtpBdrColor);
    }
    if (!node.AttributeUtf8("w:space").empty()) {
        spacingTw = BorderSpacingTw(node);
        props.Include(rtpBdrSpacing);
    }
}

} // namespace folian
