/*
 * Turns a paragraph style into text for two formats: RTF control words, written straight to a
 * stream, and OOXML property elements, returned as one string. Both paths read the same fields and
 * share the helpers for percentage line spacing, thick borders and the space left outside a
 * border. Lengths are held in the units of the style sheet, so the sheet passed in converts them
 * to twips or EMU at the moment of writing. The RTF path writes the style as a whole, while the
 * OOXML path writes just what the given property set names, so a style based on a template can be
 * saved as its differences.
 */
#include "style/fmxQXStyle.h"

#include "foundation/fmxQXDocXSaveFuncs.h"
#include "foundation/fmxQXFMisc.h"
#include "foundation/fmxQXHtmlSave.h"
#include "framework/core/fwFormat.h"
#include "framework/core/fwStrUtils.h"

#include <algorithm>

namespace folian {

namespace {

// Narrows a 64-bit result to int by pinning it to the nearest limit. The callers multiply or add
// in 64 bits first, so 3 * 1000000000 ends as 2147483647 and does not wrap to a negative width.
int Saturate(std::int64_t value)
{
    return int(std::clamp<std::int64_t>(value, INT32_MIN, INT32_MAX));
}

/// The line of a percentage spacing in 240ths of a line.
int PercentLine(TQXLineSpacingValue percent)
{
    // Both formats count a single line as 240, so 100 percent gives 240 and 150 gives 360. The
    // division drops the fraction: 33 percent is 7920 / 100, which gives 79.
    return Saturate(std::int64_t(percent) * 240 / 100);
}

/// The thick kinds draw their thick line twice as wide as a thin one.
bool IsThick(TQXBorderStyle style)
{
    return style == qxbThickInside || style == qxbThickOutside;
}

/// The space left between the paragraph and its border on one side: the space less what the border
/// takes there.
int SpaceOutsideBorder(const TQXBorder* border, TQXStyleLength space, TQXStyleLength offset, bool sideVisible)
{
    // With no border drawn on this side nothing is taken, and the full space is returned. A border
    // of zero width counts as not drawn, whatever its style.
    if (!border || border->Style == qxbNone || border->Width <= 0 || !sideVisible)
        return space;
    // A negative offset counts as 0, so it cannot enlarge the space. With a space of 10, an offset
    // of 3 and a total width of 2, the result is 5; with a space of 4 the difference is -1 and the
    // result is 0.
    std::int64_t taken = std::max<std::int64_t>(offset, 0) + border->GetTotalWidth();
    return Saturate(std::max<std::int64_t>(std::int64_t(space) - taken, 0));
}

/// The RTF leader word of a tab stop, by the first character of its leader.
fw::ByteView RTFLeaderWord(const TQXUnicodeString& leader)
{
    // No leader means no word at all, which RTF reads as a plain gap. Any non-empty leader gives
    // some word: a character without a case of its own falls back to dots.
    if (leader.empty())
        return {};
    switch (leader[0]) {
    case u'-':
        return "\\tlhyph";
    case u'=':
        return "\\tleq";
    case u'_':
        return "\\tlul";
    case u'\u00B7':
        return "\\tlmdot";
    default:
        return "\\tldot";
    }
}

// Looks at the first character without testing the length, so the leader must not be empty;
// OOXMLTab checks that before it calls. The cases match those of RTFLeaderWord, and a new leader
// character belongs in both.
fw::ByteView OOXMLLeaderName(const TQXUnicodeString& leader)
{
    switch (leader[0]) {
    case u'-':
        return "hyphen";
    case u'=':
        return "heavy";
    case u'_':
        return "underscore";
    case u'\u00B7':
        return "middleDot";
    default:
        return "dot";
    }
}

} // namespace

// --- Space and border widths

int TCustomQXParaInfo::GetSpaceBeforeForRTF() const
{
    // The border's offset and width go into the border words or elements themselves. They are
    // taken off here so that the same distance is not counted twice, once in the border and once
    // in the paragraph spacing.
    return SpaceOutsideBorder(Border(), FSpaceBefore, Border()->BorderOffsets()->Top, Border()->VisibleBorders()->Top);
}

int TCustomQXParaInfo::GetSpaceAfterForRTF() const
{
    return SpaceOutsideBorder(
        Border(), FSpaceAfter, Border()->BorderOffsets()->Bottom, Border()->VisibleBorders()->Bottom);
}

// The width of the whole border, counted in units of one thin line, with gaps as wide as that
// line. A double border is line, gap, line, so 3; a triple one has three lines and two gaps, so 5;
// a thick one is 2 for the thick line, 1 for the gap and 1 for the thin line, so 4.
int TCustomQXParaInfo::GetBorderWidthForRTF() const
{
    const TQXBorder* border = Border();
    if (!border)
        return 0;
    std::int64_t width = border->Width;
    switch (border->Style) {
    case qxbNone:
        return 0;
    case qxbSingle:
        return Saturate(width);
    case qxbDouble:
        return Saturate(3 * width);
    case qxbTriple:
        return Saturate(5 * width);
    case qxbThickInside:
    case qxbThickOutside:
        return Saturate(4 * width);
    }
    return 0;
}

// --- RTF

namespace {

/// The border words of the visible sides, in the order left, top, right, bottom.
fw::AnsiString RTFBorderText(const TQXBorder& border, const TQXRTFColorIndex& colorIndex, TQXStyle& style)
{
    fw::AnsiString kind;
    fw::AnsiString kind2; // of the right and bottom sides, where the thick line swaps places
    switch (border.Style) {
    case qxbSingle:
        kind = "\\brdrs";
        break;
    case qxbDouble:
        kind = "\\brdrdb";
        break;
    case qxbTriple:
        kind = "\\brdrtriple";
        break;
    case qxbThickInside:
        kind = "\\brdrthtnmg";
        kind2 = "\\brdrtnthmg";
        break;
    case qxbThickOutside:
        kind = "\\brdrtnthmg";
        kind2 = "\\brdrthtnmg";
        break;
    case qxbNone:
        return {};
    }
    // Kinds that look the same from both directions set just the first word, so the right and
    // bottom sides take it over. This has to happen before the colour and width are appended, or
    // the second word would lack its kind.
    if (kind2.empty())
        kind2 = kind;
    // Doubled in 64 bits before Saturate narrows it, so a very large border width cannot overflow
    // on the way.
    std::int64_t width = IsThick(border.Style) ? 2 * std::int64_t(border.Width) : border.Width;
    fw::AnsiString colorAndWidth
        = fw::Format("\\brdrcf%d\\brdrw%d", colorIndex(border.Color), style.GetAsTwips(Saturate(width)));
    kind += colorAndWidth;
    kind2 += colorAndWidth;

    const TQXBooleanRect& visible = *border.VisibleBorders();
    const TQXRect& offsets = *border.BorderOffsets();
    // Builds one side as side word, distance, kind, colour and width, for example
    // \brdrl\brsp60\brdrs\brdrcf2\brdrw15. The side word comes first because the words after it
    // describe the side named last. A negative offset is written as 0.
    auto side = [&](fw::ByteView word, TQXStyleLength offset, const fw::AnsiString& sideKind) {
        return fw::Format("%s\\brsp%d", word, std::max(style.GetAsTwips(offset), 0)) + sideKind;
    };
    fw::AnsiString text;
    if (visible.Left)
        text += side("\\brdrl", offsets.Left, kind);
    if (visible.Top)
        text += side("\\brdrt", offsets.Top, kind);
    if (visible.Right)
        text += side("\\brdrr", offsets.Right, kind2);
    if (visible.Bottom)
        text += side("\\brdrb", offsets.Bottom, kind2);
    return text;
}

} // namespace

// Writes just the words that depart from the RTF defaults for direction, line spacing and the keep
// options: an unset option or a spacing of 100 percent leaves no trace. The output therefore means
// the right thing only where the reader stands at default paragraph properties, as after \pard.
// Indents, alignment and spacing are written in every case.
void TCustomQXParaInfo::SaveRTFToStream(fw::TStream& stream, const TQXRTFColorIndex& colorIndex, int minAllowedTabPos,
    fw::ByteView filiText, TQXStyle& style) const
{
    if (BiDiMode == qxbdLeftToRight)
        QXFWrite(stream, "\\ltrpar");
    else if (BiDiMode == qxbdRightToLeft)
        QXFWrite(stream, "\\rtlpar");

    switch (LineSpacingType) {
    case qxlsPercent:
        if (LineSpacing != 100)
            QXFWrite(stream, fw::Format("\\sl%d\\slmult1", PercentLine(LineSpacing)));
        break;
    case qxlsLineHeightAtLeast:
        QXFWrite(stream, fw::Format("\\sl%d\\slmult0", style.GetAsTwips(LineSpacing)));
        break;
    case qxlsLineHeightExact:
        // RTF marks an exact line height by a negative \sl value and an "at least" height by a
        // positive one, so the sign is the sole difference from the case above. The value is
        // widened before it is negated, as the lowest int has no positive counterpart.
        QXFWrite(stream, fw::Format("\\sl%d\\slmult0", -std::int64_t(style.GetAsTwips(LineSpacing))));
        break;
    case qxlsSpaceBetween:
        break;
    }

    if (Options.Has(qxpaoKeepLinesTogether))
        QXFWrite(stream, "\\keep");
    if (Options.Has(qxpaoKeepWithNext))
        QXFWrite(stream, "\\keepn");
    if (Options.Has(qxpaoWidowOrphanControl))
        QXFWrite(stream, "\\widctlpar");

    // Text from the caller takes the place of both the first-line and the left indent, so it has
    // to carry both words itself if both are wanted.
    if (!filiText.empty())
        QXFWrite(stream, filiText);
    else
        QXFWrite(stream, fw::Format("\\fi%d\\li%d", style.GetAsTwips(FirstIndent), style.GetAsTwips(LeftIndent)));

    static constexpr fw::ByteView TabAlignWords[] = {"", "\\tqr", "\\tqc", "\\tqdec"};
    for (int i = 0; i < FTabs->Count(); ++i) {
        const TQXTabInfo& tab = *FTabs->Items(i);
        // Stops at or before the limit are left out altogether here, whereas GetOOXMLStr writes
        // them as cleared stops.
        if (tab.Position() <= minAllowedTabPos)
            continue;
        // Alignment and leader words apply to the next \tx, so they must come before the position.
        // The table is indexed by the enum value, and its first entry is empty because RTF has no
        // word for a left-aligned stop.
        if (std::size_t(tab.Align) < std::size(TabAlignWords))
            QXFWrite(stream, TabAlignWords[tab.Align]);
        QXFWrite(stream, RTFLeaderWord(tab.Leader));
        QXFWrite(stream, fw::Format("\\tx%d", style.GetAsTwips(tab.Position())));
    }

    // Indexed by the value of Alignment, so the letters must keep the order of that enum; they
    // complete \ql, \qr, \qc, \qj and \qd.
    static constexpr fw::ByteView AlignmentLetters[] = {"l", "r", "c", "j", "d"};
    fw::ByteView letter = std::size_t(Alignment) < std::size(AlignmentLetters) ? AlignmentLetters[Alignment] : "";
    QXFWrite(stream, fw::Format("\\q%s\\ri%d", letter, style.GetAsTwips(RightIndent)));

    // RTF counts outline levels from 0, so level 1 is written as \outlinelevel0.
    if (IsHeading(9))
        QXFWrite(stream, fw::Format("\\outlinelevel%d", OutlineLevel - 1));
    if (FBackground->Color != 0)
        QXFWrite(stream, fw::Format("\\cbpat%d", colorIndex(FBackground->Color)));
    if (FBorder->Style != qxbNone && FBorder->Color != 0) {
        QXFWrite(stream, "\\brdrbtw");
        QXFWrite(stream, RTFBorderText(*FBorder, colorIndex, style));
    }
    QXFWrite(stream,
        fw::Format("\\sb%d\\sa%d", style.GetAsTwips(GetSpaceBeforeForRTF()), style.GetAsTwips(GetSpaceAfterForRTF())));
}

// --- OOXML

namespace {

/// A length as the twips value in double quotes.
fw::AnsiString Twips(TQXStyle& style, std::int64_t value)
{
    return fw::Format("\"%d\"", style.GetAsTwips(Saturate(value)));
}

fw::AnsiString Quoted(fw::ByteView value)
{
    return fw::Format("\"%s\"", value);
}

/// One side element of the border block ("top", "left", "bottom", "right" or "between"), empty when
/// `properties` hold nothing for it.
fw::AnsiString OOXMLBorderSide(const TQXBorder& border, TQXStyle& style, TQXParaInfoProperties properties,
    fw::ByteView name, TQXParaInfoProperty offsetMember, bool visible, TQXStyleLength offset, bool rightOrBottom)
{
    // With none of the shared border properties and not this side's offset in the set, the side
    // stays out, which leaves it to be inherited. One of them is enough to write the element, and
    // then w:val is written too, as the element needs it.
    if (!properties.Has(qxpiBorder_Style) && !properties.Has(qxpiBorder_Width) && !properties.Has(qxpiBorder_Color)
        && !properties.Has(offsetMember))
        return {};
    fw::ByteView value = "none";
    if (visible)
        switch (border.Style) {
        case qxbNone:
            break;
        case qxbSingle:
            value = "single";
            break;
        case qxbDouble:
            value = "double";
            break;
        case qxbTriple:
            value = "triple";
            break;
        case qxbThickInside:
            value = rightOrBottom ? "thinThickMediumGap" : "thickThinMediumGap";
            break;
        case qxbThickOutside:
            value = rightOrBottom ? "thickThinMediumGap" : "thinThickMediumGap";
            break;
        }
    fw::AnsiString element = fw::Format("<w:%s w:val=", name) + Quoted(value);
    // One point is 12700 EMU, so a line of 12700 EMU gives 8, and 16 for the thick kinds, whose
    // thick line is twice as wide.
    if (properties.Has(qxpiBorder_Width)) {
        // Eighths of a point.
        double emu = double(style.GetAsEMU(border.Width)) * (IsThick(border.Style) ? 2 : 1);
        element += " w:sz=" + Quoted(fw::IntToStrA(fw::Round(emu * 8 / 12700)));
    }
    // The space is given in whole points and a point is 20 twips, so 110 twips gives 5; the
    // fraction is dropped.
    if (properties.Has(offsetMember))
        element += " w:space=" + Quoted(fw::IntToStrA(std::max(style.GetAsTwips(offset), 0) / 20));
    if (properties.Has(qxpiBorder_Color))
        element += " w:color=" + Quoted(QX_GetColorHex(border.Color, true));
    return element + "/>";
}

fw::AnsiString OOXMLBorderBlock(const TQXBorder& border, TQXStyle& style, TQXParaInfoProperties properties)
{
    const TQXBooleanRect& visible = *border.VisibleBorders();
    const TQXRect& offsets = *border.BorderOffsets();
    // The schema fixes the order top, left, bottom, right, between. The "between" line has no
    // settings of its own: it copies the top side when that is visible and the bottom side
    // otherwise, including which way round a thick kind is drawn.
    fw::AnsiString sides
        = OOXMLBorderSide(border, style, properties, "top", qxpiBorder_BO_Top, visible.Top, offsets.Top, false)
        + OOXMLBorderSide(border, style, properties, "left", qxpiBorder_BO_Left, visible.Left, offsets.Left, false)
        + OOXMLBorderSide(
            border, style, properties, "bottom", qxpiBorder_BO_Bottom, visible.Bottom, offsets.Bottom, true)
        + OOXMLBorderSide(border, style, properties, "right", qxpiBorder_BO_Right, visible.Right, offsets.Right, true)
        + OOXMLBorderSide(border, style, properties, "between", qxpiCustom, visible.Top || visible.Bottom,
            visible.Top ? offsets.Top : offsets.Bottom, !visible.Top);
    return sides.empty() ? sides : "<w:pBdr>" + sides + "</w:pBdr>";
}

// A clearing element removes an inherited stop at that position, so it needs the position but
// neither alignment nor leader. An alignment outside the table is written as "left".
fw::AnsiString OOXMLTab(const TQXTabInfo& tab, TQXStyle& style, bool clearing)
{
    if (clearing)
        return "<w:tab w:val=\"clear\" w:pos=" + Twips(style, tab.Position()) + "/>";
    static constexpr fw::ByteView AlignNames[] = {"left", "right", "center", "decimal"};
    fw::ByteView align = std::size_t(tab.Align) < std::size(AlignNames) ? AlignNames[tab.Align] : "left";
    fw::AnsiString element = "<w:tab w:val=" + Quoted(align) + " w:pos=" + Twips(style, tab.Position());
    if (!tab.Leader.empty())
        element += " w:leader=" + Quoted(OOXMLLeaderName(tab.Leader));
    return element + "/>";
}

} // namespace

// Gives the elements without an enclosing w:pPr. A property missing from the set is not written,
// so the reader takes it from the parent style; an option in the set is written even when off,
// since it may have to switch off an inherited one. An empty set gives an empty string.
fw::AnsiString TCustomQXParaInfo::GetOOXMLStr(
    TQXStyle& style, int minAllowedTabPos, const TQXTabInfos* parentTabs, TQXParaInfoProperties properties) const
{
    fw::AnsiString result;

    if (properties.Has(qxpiAlignment)) {
        static constexpr fw::ByteView AlignNames[] = {"left", "right", "center", "both", "distribute"};
        if (std::size_t(Alignment) < std::size(AlignNames))
            result += QX_GetXMLStrPropElement("jc", AlignNames[Alignment]);
    }
    if (properties.Has(qxpiOutlineLevel) && IsHeading(9))
        result += QX_GetXMLIntPropElement("outlineLvl", OutlineLevel - 1);
    if (properties.Has(qxpiKeepLinesTogether))
        result += QX_GetXMLBoolPropElement("keepLines", Options.Has(qxpaoKeepLinesTogether));
    if (properties.Has(qxpiKeepWithNext))
        result += QX_GetXMLBoolPropElement("keepNext", Options.Has(qxpaoKeepWithNext));
    if (properties.Has(qxpiWidowOrphanControl))
        result += QX_GetXMLBoolPropElement("widowControl", Options.Has(qxpaoWidowOrphanControl));

    if (properties.Has(qxpiFirstIndent) || properties.Has(qxpiLeftIndent) || properties.Has(qxpiRightIndent)) {
        result += "<w:ind";
        if (properties.Has(qxpiLeftIndent))
            result += " w:left=" + Twips(style, LeftIndent);
        if (properties.Has(qxpiRightIndent))
            result += " w:right=" + Twips(style, RightIndent);
        if (properties.Has(qxpiFirstIndent)) {
            // A hanging indent has its own attribute with a positive value, so a first indent of
            // -360 twips becomes w:hanging="360" and not a negative w:firstLine.
            if (FirstIndent < 0)
                result += " w:hanging=" + Twips(style, -std::int64_t(FirstIndent));
            else
                result += " w:firstLine=" + Twips(style, FirstIndent);
        }
        result += "/>";
    }

    if (properties.Has(qxpiBiDiMode))
        result += QX_GetXMLBoolPropElement("bidi", BiDiMode == qxbdRightToLeft);

    // Rule and value are written together even if just one of them is in the set, because the
    // number is read in 240ths of a line or in twips depending on the rule.
    bool lineSpacing = properties.Has(qxpiLineSpacing) || properties.Has(qxpiLineSpacingType);
    if (properties.Has(qxpiSpaceBefore) || properties.Has(qxpiSpaceAfter) || lineSpacing) {
        result += "<w:spacing";
        if (properties.Has(qxpiSpaceBefore))
            result += " w:before=" + Twips(style, GetSpaceBeforeForRTF());
        if (properties.Has(qxpiSpaceAfter))
            result += " w:after=" + Twips(style, GetSpaceAfterForRTF());
        if (lineSpacing)
            switch (LineSpacingType) {
            case qxlsPercent:
                result += " w:lineRule=\"auto\" w:line=" + Quoted(fw::IntToStrA(PercentLine(LineSpacing)));
                break;
            case qxlsLineHeightAtLeast:
                result += " w:lineRule=\"atLeast\" w:line=" + Twips(style, LineSpacing);
                break;
            case qxlsLineHeightExact:
                result += " w:lineRule=\"exact\" w:line=" + Twips(style, LineSpacing);
                break;
            case qxlsSpaceBetween:
                break;
            }
        result += "/>";
    }

    if (properties.Has(qxpiBackground_Color))
        result += "<w:shd w:val=\"clear\" w:color=\"auto\" w:fill=" + Quoted(QX_GetColorHex(FBackground->Color, true))
            + "/>";

    result += OOXMLBorderBlock(*FBorder, style, properties);

    if (properties.Has(qxpiTabs)) {
        fw::AnsiString tabs;
        if (!parentTabs) {
            for (int i = 0; i < FTabs->Count(); ++i) {
                const TQXTabInfo& tab = *FTabs->Items(i);
                tabs += OOXMLTab(tab, style, tab.Position() <= minAllowedTabPos);
            }
        } else {
            // The template's stops with the own ones over them; a template stop that the style has not
            // got is cleared.
            auto merged = fw::Make<TQXTabInfos>();
            // With template stops at 100 and 200 and own stops at 200 and 300, the merged list
            // holds 100, 200 and 300. Position 100 is not among the own stops and is written as
            // clear, 200 is written with the style's own settings, and 300 is added.
            merged->Assign(parentTabs);
            merged->AddFrom(*FTabs);
            for (int i = 0; i < merged->Count(); ++i) {
                const TQXTabInfo& tab = *merged->Items(i);
                tabs += OOXMLTab(tab, style, tab.Position() <= minAllowedTabPos || FTabs->Find(tab.Position()) < 0);
            }
        }
        if (!tabs.empty())
            result += "<w:tabs>" + tabs + "</w:tabs>";
    }
    return result;
}

} // namespace folian
