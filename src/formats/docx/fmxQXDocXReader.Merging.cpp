/*
 * Copies formatting from one property object onto another, but only the members that a caller's
 * set names; the destination keeps its own value for the rest. Applying several sources in turn
 * therefore builds up layers in which a later source wins where both name a member, as the
 * paragraph loader does with table style parts and the paragraph style. Plain fields go through
 * small tables that pair a set member with a copy function, run by one shared loop. Borders have a
 * set of their own, since each side has four separately settable members, and the last function
 * spreads a table's outer and inside borders over the edges of a cell.
 */
#include "formats/docx/fmxQXDocXReader.h"

#include <array>
#include <utility>

namespace folian {

namespace {

// The order is a contract: the position here is the number passed to QXOOXML_BorderSideProps, so 0
// is left, 1 right, 2 top and 3 bottom. Numbers 4 and 5 are the inside horizontal and vertical
// borders, which are handled apart. Reordering this array alone would put one side's values on
// another.
constexpr std::array<TQXRTFSide, 4> OuterSides = {rtf_side_Left, rtf_side_Right, rtf_side_Top, rtf_side_Bottom};

/// Copies the border values of one side that the set names; the destination side is made when needed.
void AssignSelectedSide(
    const TQXRTFBorderSide* src, TQXRTFBorderSide& dst, TOOXMLBorderSideProps members, const TOOXMLBorderProps& props)
{
    // Stands in for a missing source side. A member that the set names is then reset to the
    // default of a new side instead of keeping the destination's old value.
    const TQXRTFBorderSide none;
    const TQXRTFBorderSide& from = src ? *src : none;
    // The four members are tested one by one, so a source that names only the colour leaves the
    // destination's type, width and spacing as they were.
    if (props.Has(members.Type))
        dst.BorderType = from.BorderType;
    if (props.Has(members.Width))
        dst.WidthEMU = from.WidthEMU;
    if (props.Has(members.Color))
        dst.Color = from.Color;
    if (props.Has(members.Spacing))
        dst.SpaceTw = from.SpaceTw;
}

// Tells whether a side has anything to copy. Callers ask before they fetch the destination side
// with GetSides, because fetching makes the side.
bool AnyOf(const TOOXMLBorderProps& props, TOOXMLBorderSideProps members)
{
    return props.Has(members.Type) || props.Has(members.Width) || props.Has(members.Color)
        || props.Has(members.Spacing);
}

/// The outer sides of one border onto another, as far as the set names them.
void AssignSelectedBorder(const TQXRTFParaBorder* src, TQXRTFParaBorder& dst, const TOOXMLBorderProps& props)
{
    for (std::size_t i = 0; i < OuterSides.size(); ++i) {
        const TOOXMLBorderSideProps members = QXOOXML_BorderSideProps(static_cast<int>(i));
        // Without this test a set that names only the top border would also create left, right and
        // bottom sides in the destination.
        if (AnyOf(props, members))
            AssignSelectedSide(
                src ? src->FindSide(OuterSides[i]) : nullptr, dst.GetSides(OuterSides[i]), members, props);
    }
}

/// Copies one field.
template <auto Field, class R> void CopyField(const R& src, R& dst)
{
    // The field is a template argument, so each instance is an ordinary function whose pointer
    // fits in the tables below.
    dst.*Field = src.*Field;
}

// One row of a table: the set member that selects the copy, and the function that does it. A
// function may move more than one field, as the line spacing and padding copies do.
template <class Member, class R> using TFieldCopies = std::initializer_list<std::pair<Member, void (*)(const R&, R&)>>;

/// The copies of the members in `props`, in the order of the table.
template <class Member, class R, class Set>
void CopySelected(const R& src, R& dst, const Set& props, TFieldCopies<Member, R> copies)
{
    // Later rows run after earlier ones, which matters only where two rows write the same field.
    for (const auto& [member, copy] : copies)
        if (props.Has(member))
            copy(src, dst);
}

template <fw::TFontStyle Style> void CopyStyleBit(const TQXRTFCharProperties& src, TQXRTFCharProperties& dst)
{
    // Passes 0 as well as 1, so a named style that is off in the source switches the destination's
    // off. Bold in a table style can thus be undone by a paragraph style that names bold as off.
    dst.ChangeFontStyleNormal(Style, src.Style().Has(Style) ? 1 : 0);
}

template <fw::TFontStyle Style> void CopyComplexScriptBit(const TQXRTFCharProperties& src, TQXRTFCharProperties& dst)
{
    // Complex script styles have three states: on, off and not defined. An undefined source must
    // clear both sets: if the destination had bold defined and on, leaving either bit would keep a
    // state that the source doesn't have.
    if (src.StyleCSDefined.Has(Style)) {
        dst.ChangeFontStyleCS(Style, src.StyleCS.Has(Style) ? 1 : 0);
    } else {
        dst.StyleCSDefined.Exclude(Style);
        dst.StyleCS.Exclude(Style);
    }
}

void CopyCaps(const TQXRTFCharProperties& src, TQXRTFCharProperties& dst)
{
    dst.ChangeFontStyleEx(rtf_fs_AllCaps, src.StyleEx.Has(rtf_fs_AllCaps) ? 1 : 0);
}

void CopyLineSpacing(const TQXRTFParaProperties& src, TQXRTFParaProperties& dst)
{
    // The value and its multiple flag are one setting under rppSpLine. Copying just one would make
    // the destination read the number by the wrong rule.
    dst.LineSpacing = src.LineSpacing;
    dst.LineSpacingMulti = src.LineSpacingMulti;
}

/// Each tab stop of the source onto the destination's stop at its position, which is added when missing.
void CopyTabs(const TQXRTFParaProperties& src, TQXRTFParaProperties& dst)
{
    // Stops are merged, not replaced. With source stops at 720 and 1440 and destination stops at
    // 720 and 2880, the result has 720 as in the source, 1440 added and 2880 untouched. A source
    // without a tab list changes nothing.
    if (const TQXRTFTabList* tabs = src.FindTabs())
        for (int i = 0; i < tabs->Count(); ++i)
            dst.Tabs().GetTabAt(tabs->Get(i)->PositionTW)->Assign(*tabs->Get(i));
}

template <class R> void CopySpacing(const R& src, R& dst)
{
    // One set member covers the four sides, and each side's value travels with the flag that says
    // whether it is used.
    for (const TQXRTFSide side : {rtf_side_Left, rtf_side_Top, rtf_side_Right, rtf_side_Bottom}) {
        dst.SetSpacingTw(side, src.GetSpacingTw(side));
        dst.SetUseSpacing(side, src.GetUseSpacing(side));
    }
}

template <TQXRTFSide Side> void CopyPadding(const TQXOOXMLDefRowProperties& src, TQXOOXMLDefRowProperties& dst)
{
    // Unlike the spacing, padding has a set member for each side, so a style can change the left
    // cell margin and leave the others alone. The value and its use flag go together.
    dst.SetPaddingTw(Side, src.GetPaddingTw(Side));
    dst.SetUsePadding(Side, src.GetUsePadding(Side));
}

using C = TQXRTFCharProperties;
using P = TQXRTFParaProperties;
using T = TQXOOXMLDefRowProperties;
using R = TQXRTFRowProperties;
using Cell = TQXRTFCellProperties;

} // namespace

void AssignSelectedCharProperties(
    const TQXRTFCharProperties& src, TQXRTFCharProperties& dst, const TOOXMLTextProps& textProps)
{
    // "rtpBdr" names no field of its own; hidden text of a character style or a table style part stays
    // hidden.
    CopySelected<TOOXMLTextProp, C>(src, dst, textProps,
        {{rtpSz, CopyField<&C::SizeDoubleNormal>}, {rtpSzCs, CopyField<&C::SizeDoubleCS>},
            {rtpColor, CopyField<&C::Color>}, {rtpShd, CopyField<&C::BackColor>},
            {rtpRFonts, CopyField<&C::FontNameDef>}, {rtpRFonts_ASCII, CopyField<&C::FontNameASCII>},
            {rtpRFonts_HANSI, CopyField<&C::FontNameHANSI>}, {rtpRFonts_EastAsia, CopyField<&C::FontNameEastAsia>},
            {rtpRFonts_CS, CopyField<&C::FontNameCS>}, {rtpB, CopyStyleBit<fw::fsBold>},
            {rtpI, CopyStyleBit<fw::fsItalic>}, {rtpU, CopyStyleBit<fw::fsUnderline>},
            {rtpStrike, CopyStyleBit<fw::fsStrikeOut>}, {rtpBCs, CopyComplexScriptBit<fw::fsBold>},
            {rtpICs, CopyComplexScriptBit<fw::fsItalic>}, {rtpCaps, CopyCaps}, {rtpW, CopyField<&C::CharScaleX>},
            {rtpVertAlign, CopyField<&C::SScriptType>}, {rtpPosition, CopyField<&C::VShiftPt>},
            {rtpSpacing, CopyField<&C::CharSpacingTw>}, {rtpLang, CopyField<&C::Language>},
            {rtpUType, CopyField<&C::UnderlineType>}, {rtpUColor, CopyField<&C::UnderlineColor>},
            {rtpRtl, CopyField<&C::BiDiMode>}, {rtpHighlight, CopyField<&C::HasHighlight>},
            {rtpBdrType, CopyField<&C::BorderType>}, {rtpBdrWidth, CopyField<&C::BorderWidthEMU>},
            {rtpBdrColor, CopyField<&C::BorderColor>}, {rtpBdrSpacing, CopyField<&C::BorderSpacingTw>},
            {rtpCs, CopyField<&C::IsCS>}, {rtpVanish, CopyField<&C::Hidden>}});
}

// Ordinary properties and borders are selected by two independent sets, so either can be empty
// while the other still copies.
void AssignSelectedParaProperties(const TQXRTFParaProperties& src, TQXRTFParaProperties& dst,
    const TOOXMLParaProps& paraProps, const TOOXMLBorderProps& borderProps)
{
    CopySelected<TOOXMLParaProp, P>(src, dst, paraProps,
        {{rppIndLeft, CopyField<&P::LeftIndentTw>}, {rppIndRight, CopyField<&P::RightIndentTw>},
            {rppIndFirstLine, CopyField<&P::FirstIndentTw>}, {rppSpBefore, CopyField<&P::SpaceBeforeTw>},
            {rppSpAfter, CopyField<&P::SpaceAfterTw>}, {rppOutlineLvl, CopyField<&P::OutlineLevel>},
            {rppJc, CopyField<&P::Alignment>}, {rppShd, CopyField<&P::Color>}, {rppSpLine, CopyLineSpacing},
            {rppPageBreakBefore, CopyField<&P::PageBreakBefore>}, {rppKeepLines, CopyField<&P::KeepLinesTogether>},
            {rppKeepNext, CopyField<&P::KeepWithNext>}, {rppBidi, CopyField<&P::BiDiMode>}, {rppTabs, CopyTabs},
            {rppWidowControl, CopyField<&P::WidowOrphanControl>}, {rppWordWrap, CopyField<&P::WordWrap>},
            {rppListLevel, CopyField<&P::ListLevel>}, {rppListOverrideIndex, CopyField<&P::ListOverrideIndex>}});
    // An empty set leaves the destination's Border() uncalled. With a set that isn't empty, a
    // source without a border counts as four default sides, and the named members are reset.
    if (!borderProps.IsEmpty())
        AssignSelectedBorder(src.FindBorder(), dst.Border(), borderProps);
}

void AssignSelectedTableProperties(const TQXOOXMLDefRowProperties& src, TQXOOXMLDefRowProperties& dst,
    const TOOXMLTableProps& tableProps, const TOOXMLBorderProps& borderProps)
{
    CopySelected<TOOXMLTableProp, T>(src, dst, tableProps,
        {{rtbpJc, CopyField<&T::Alignment>}, {rtbpShd, CopyField<&T::Color>}, {rtbpTblInd, CopyField<&T::LeftTw>},
            {rtbptblLook, CopyField<&T::FLook>}, {rtbpTblStyleColBandSize, CopyField<&T::FColBandSize>},
            {rtbpTblStyleRowBandSize, CopyField<&T::FRowBandSize>}, {rtbpTblW, CopyField<&T::BestWidth>},
            {rtbpTblCellMarL, CopyPadding<rtf_side_Left>}, {rtbpTblCellMarT, CopyPadding<rtf_side_Top>},
            {rtbpTblCellMarR, CopyPadding<rtf_side_Right>}, {rtbpTblCellMarB, CopyPadding<rtf_side_Bottom>},
            {rtbpTblCellSpacing, CopySpacing<T>}});
    AssignSelectedBorder(&src.Border(), dst.Border(), borderProps);
    // The inside borders are plain fields and exist already, so they need no test before the copy;
    // a set that names none of their members changes nothing.
    AssignSelectedSide(&src.FInternalHBorder, dst.FInternalHBorder, QXOOXML_BorderSideProps(4), borderProps);
    AssignSelectedSide(&src.FInternalVBorder, dst.FInternalVBorder, QXOOXML_BorderSideProps(5), borderProps);
}

void AssignSelectedRowProperties(
    const TQXRTFRowProperties& src, TQXRTFRowProperties& dst, const TOOXMLRowProps& rowProps)
{
    CopySelected<TOOXMLRowProp, R>(src, dst, rowProps,
        {{rrcpCantSplit, CopyField<&R::KeepTogether>}, {rrcpJc, CopyField<&R::Alignment>},
            {rrcpTblCellSpacing, CopySpacing<R>}, {rrcpTblHeader, CopyField<&R::Heading>},
            {rrcpTRHeight, CopyField<&R::HeightTw>}, {rrcpHRule, CopyField<&R::ExactHeight>}});
}

void AssignSelectedCellProperties(const TQXRTFCellProperties& src, TQXRTFCellProperties& dst,
    const TOOXMLCellProps& cellProps, const TOOXMLBorderProps& borderProps)
{
    CopySelected<TOOXMLCellProp, Cell>(src, dst, cellProps,
        {{rcpShd, CopyField<&Cell::Color>}, {rcpTCW, CopyField<&Cell::BestWidth>},
            {rcpTextDirection, CopyField<&Cell::TextFlow>}, {rcpVAlign, CopyField<&Cell::VAlign>}});
    AssignSelectedBorder(&src.Border(), dst.Border(), borderProps);
}

// Gives each edge of a cell either the table's outer border or an inside border, never both. In a
// table of three by three, the top left cell takes left and top from the outer border, right from
// the inside vertical and bottom from the inside horizontal one. A single cell with the four flags
// set takes only outer sides.
void AssignSelectedRowPropertiesToCell(const TQXOOXMLDefRowProperties& rowProps, TQXRTFCellProperties& cellProps,
    const TOOXMLBorderProps& borderProps, bool firstColumn, bool lastColumn, bool firstRow, bool lastRow)
{
    TQXRTFParaBorder& border = cellProps.Border();
    const TOOXMLBorderSideProps insideH = QXOOXML_BorderSideProps(4);
    const TOOXMLBorderSideProps insideV = QXOOXML_BorderSideProps(5);
    // The inside sides are applied as the members of the outer side they land on.
    const auto applyInside = [&](const TQXRTFBorderSide& from, TOOXMLBorderSideProps inside, TQXRTFSide side) {
        // Turns the side into its number in the order of OuterSides, since the copy has to be
        // asked for with the members of the side that receives it.
        const TOOXMLBorderSideProps onto = QXOOXML_BorderSideProps(side == rtf_side_Left ? 0
                : side == rtf_side_Right                                                 ? 1
                : side == rtf_side_Top                                                   ? 2
                                                                                         : 3);
        // Translates the selection as well as the values. If the set names only the width of the
        // inside horizontal border, the mapped set for a top edge holds just the top width, and
        // that edge keeps its type and colour.
        TOOXMLBorderProps mapped;
        if (borderProps.Has(inside.Type))
            mapped.Include(onto.Type);
        if (borderProps.Has(inside.Width))
            mapped.Include(onto.Width);
        if (borderProps.Has(inside.Color))
            mapped.Include(onto.Color);
        if (borderProps.Has(inside.Spacing))
            mapped.Include(onto.Spacing);
        // Nothing selected means the side isn't fetched, and so isn't made.
        if (!mapped.IsEmpty())
            AssignSelectedSide(&from, border.GetSides(side), onto, mapped);
    };
    if (!firstRow)
        applyInside(rowProps.FInternalHBorder, insideH, rtf_side_Top);
    if (!lastRow)
        applyInside(rowProps.FInternalHBorder, insideH, rtf_side_Bottom);
    if (!firstColumn)
        applyInside(rowProps.FInternalVBorder, insideV, rtf_side_Left);
    if (!lastColumn)
        applyInside(rowProps.FInternalVBorder, insideV, rtf_side_Right);
    // An outer side lands on the same side of the cell, so its members need no translation and the
    // caller's set is used directly.
    const auto applyOuter = [&](int members, TQXRTFSide side) {
        const TOOXMLBorderSideProps sideMembers = QXOOXML_BorderSideProps(members);
        if (AnyOf(borderProps, sideMembers))
            AssignSelectedSide(rowProps.Border().FindSide(side), border.GetSides(side), sideMembers, borderProps);
    };
    if (firstColumn)
        applyOuter(0, rtf_side_Left);
    if (lastColumn)
        applyOuter(1, rtf_side_Right);
    if (firstRow)
        applyOuter(2, rtf_side_Top);
    if (lastRow)
        applyOuter(3, rtf_side_Bottom);
}

} // namespace folian
