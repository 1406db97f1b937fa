/*
 * Reads the table attributes of WordprocessingML nodes into widths, cell margins, look flags and
 * conditional style parts. The readers share no mutable state; what they share are constant tables
 * that pair attribute names or "w:type" names with masks and enum members. The look and
 * "w:cnfStyle" readers work alike: they first check whether any separate attribute is present, and
 * read the packed "w:val" only when there is none. Percentages, "nil" and unreadable text are
 * turned into plain numbers or flags here, so callers get a usable value without parsing.
 */
#include "formats/docx/fmxQXDocXReadFuncs.h"

#include <array>
#include <charconv>
#include <limits>

namespace folian {

namespace {

/// An on/off attribute that is off when absent.
bool AttributeOn(const TQXXMLNode& node, std::string_view name)
{
    // The presence test is needed because QXOOXML_IsOn takes empty text as on, so a missing
    // attribute would otherwise switch its flag on.
    return node.HasAttribute(name) && QXOOXML_IsOn(node.AttributeUtf8(name));
}

// QXOOXML_GetTableLook addresses the entries by index 0 to 5, so the order of LookBits must stay
// in step with the Include calls there.
struct TLookBit {
    std::string_view Attribute;
    int Mask;
};

/// "w:tblLook": the attributes and the bits of the "w:val" mask that stand for them.
constexpr std::array<TLookBit, 6> LookBits = {{
    {"w:firstRow", 0x20},
    {"w:lastRow", 0x40},
    {"w:firstColumn", 0x80},
    {"w:lastColumn", 0x100},
    {"w:noHBand", 0x200},
    {"w:noVBand", 0x400},
}};

// The position of an entry in ConditionalParts is also its digit position in "w:val", so moving a
// row changes what the packed form means.
struct TConditionalPart {
    std::string_view Attribute;
    TQXRTFTableStyleOverrideType Type;
};

/// "w:cnfStyle": the attributes in the order of the digits of its "w:val".
constexpr std::array<TConditionalPart, 12> ConditionalParts = {{
    {"w:firstRow", rtf_tsot_HeadingRow},
    {"w:lastRow", rtf_tsot_LastRow},
    {"w:firstColumn", rtf_tsot_FirstCol},
    {"w:lastColumn", rtf_tsot_LastCol},
    {"w:oddVBand", rtf_tsot_Band1Vert},
    {"w:evenVBand", rtf_tsot_Band2Vert},
    {"w:oddHBand", rtf_tsot_Band1Horz},
    {"w:evenHBand", rtf_tsot_Band2Horz},
    {"w:firstRowFirstColumn", rtf_tsot_nwCell},
    {"w:firstRowLastColumn", rtf_tsot_neCell},
    {"w:lastRowFirstColumn", rtf_tsot_swCell},
    {"w:lastRowLastColumn", rtf_tsot_seCell},
}};

// Searched by exact, case-sensitive name, so the order is free here. Unlike ConditionalParts it
// also has the whole table as a part.
constexpr std::array<std::pair<std::string_view, TQXRTFTableStyleOverrideType>, 13> PartTypes = {{
    {"band1Horz", rtf_tsot_Band1Horz},
    {"band1Vert", rtf_tsot_Band1Vert},
    {"band2Horz", rtf_tsot_Band2Horz},
    {"band2Vert", rtf_tsot_Band2Vert},
    {"firstCol", rtf_tsot_FirstCol},
    {"firstRow", rtf_tsot_HeadingRow},
    {"lastCol", rtf_tsot_LastCol},
    {"lastRow", rtf_tsot_LastRow},
    {"neCell", rtf_tsot_neCell},
    {"nwCell", rtf_tsot_nwCell},
    {"seCell", rtf_tsot_seCell},
    {"swCell", rtf_tsot_swCell},
    {"wholeTable", rtf_tsot_WholeTable},
}};

} // namespace

// The sign of the result carries the unit. With "pct" and "w:w" of 2500 it gives -2500, which is
// 50 percent; any type other than "nil" and "pct", or none at all, passes the number through as it
// stands.
int QXOOXML_GetNodeCellWidth(const TQXXMLNode& node, bool percentAllowed)
{
    const std::string_view type = node.AttributeUtf8("w:type");
    if (type == "nil")
        return 0;
    const int width = QXOOXML_GetNodeIntValueEx(node, "w:w", 0);
    // The smallest int has no positive counterpart, and negating it would overflow, so it becomes
    // 0.
    if (type == "pct")
        return percentAllowed && width != std::numeric_limits<int>::min() ? -width : 0;
    return width;
}

// The value is set on every path, even when the result is false. A percentage returns true with 0,
// so the caller can tell "given, but not in twips" from "nil".
bool QXOOXML_GetNodeSize(const TQXXMLNode& node, int& value)
{
    const std::string_view type = node.AttributeUtf8("w:type");
    value = 0;
    if (type == "nil")
        return false;
    if (type != "pct")
        value = QXOOXML_GetNodeIntValueEx(node, "w:w", 0);
    return true;
}

void QXOOXML_GetNodeCellMargins(const TQXXMLNode& node, TQXRTFRowProperties& rowProps, TOOXMLTableProps& props)
{
    struct TMargin {
        std::string_view Name;
        TQXRTFSide Side;
        TOOXMLTableProp Member;
    };
    constexpr std::array<TMargin, 4> margins = {{
        {"w:left", rtf_side_Left, rtbpTblCellMarL},
        {"w:top", rtf_side_Top, rtbpTblCellMarT},
        {"w:right", rtf_side_Right, rtbpTblCellMarR},
        {"w:bottom", rtf_side_Bottom, rtbpTblCellMarB},
    }};
    // Children with other names are skipped, and a repeated side overwrites the earlier one. A
    // side given as "nil" or as a percentage is still recorded in props, with padding 0, so it
    // counts as specified when properties are merged.
    for (const TQXXMLNode& child : node.Elements())
        for (const TMargin& margin : margins)
            if (child.Name() == margin.Name) {
                rowProps.SetPaddingTw(margin.Side, QXOOXML_GetNodeCellWidth(child, false));
                rowProps.SetUsePadding(margin.Side, true);
                props.Include(margin.Member);
            }
}

TQXOOXMLTableLooks QXOOXML_GetTableLook(const TQXXMLNode& node)
{
    std::array<bool, LookBits.size()> on{};
    bool anyAttribute = false;
    // A single separate attribute is enough to make the mask irrelevant; the two sources are never
    // mixed.
    for (const TLookBit& bit : LookBits)
        anyAttribute = anyAttribute || node.HasAttribute(bit.Attribute);
    if (anyAttribute) {
        for (std::size_t i = 0; i < LookBits.size(); ++i)
            on[i] = AttributeOn(node, LookBits[i].Attribute);
    } else {
        const std::string_view text = node.AttributeUtf8("w:val");
        int mask = 0;
        // On failure from_chars leaves the mask at 0. As an example, "04A0" holds 0x400, 0x80 and
        // 0x20, which gives first row, first column and horizontal bands, but no vertical bands.
        std::from_chars(text.data(), text.data() + text.size(), mask, 16);
        for (std::size_t i = 0; i < LookBits.size(); ++i)
            on[i] = (mask & LookBits[i].Mask) != 0;
    }
    TQXOOXMLTableLooks looks;
    if (on[0])
        looks.Include(qxooxmltlFirstRow);
    if (on[1])
        looks.Include(qxooxmltlLastRow);
    if (on[2])
        looks.Include(qxooxmltlFirstColumn);
    if (on[3])
        looks.Include(qxooxmltlLastColumn);
    // The last two entries are negative ("no band"), so a band is included when its flag is off. A
    // node without any of these attributes therefore yields both bands and nothing else.
    if (!on[4])
        looks.Include(qxooxmltlHBand);
    if (!on[5])
        looks.Include(qxooxmltlVBand);
    return looks;
}

// Only the exact text "fixed" turns auto fit off; a missing attribute leaves it on.
bool QXOOXML_GetTableAutoFit(const TQXXMLNode& node)
{
    return node.AttributeUtf8("w:type") != "fixed";
}

// When no name matches, the type keeps its former content, so the result must be tested before the
// type is used.
bool QXOOXML_GetTableStyleOverrideType(const TQXXMLNode& node, TQXRTFTableStyleOverrideType& type)
{
    const std::string_view value = node.AttributeUtf8("w:type");
    for (const auto& [name, partType] : PartTypes)
        if (name == value) {
            type = partType;
            return true;
        }
    return false;
}

TQXRTFTableStyleOverrideTypes QXOOXML_GetTableStyleOverrideTypes(const TQXXMLNode& node)
{
    TQXRTFTableStyleOverrideTypes types;
    if (!node)
        return types;
    bool anyAttribute = false;
    for (const TConditionalPart& part : ConditionalParts)
        anyAttribute = anyAttribute || node.HasAttribute(part.Attribute);
    const std::string_view digits = node.AttributeUtf8("w:val");
    // Digits are counted from the left, and the length is tested before the digit is read, so a
    // short or empty string leaves the remaining parts off. "100000000000" gives the heading row
    // alone.
    for (std::size_t i = 0; i < ConditionalParts.size(); ++i) {
        const bool on
            = anyAttribute ? AttributeOn(node, ConditionalParts[i].Attribute) : i < digits.size() && digits[i] == '1';
        if (on)
            types.Include(ConditionalParts[i].Type);
    }
    return types;
}

} // namespace folian
