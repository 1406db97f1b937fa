// The paragraph style's RTF control words.

#include "style/fmxQXStyle.h"
#include "style/fmxQXStyle.Output.h"
#include "style/fmxQXStyle.ParaStyles.h"

#include "foundation/fmxQXFMisc.h"
#include "framework/core/fwFormat.h"
#include "framework/core/fwStrUtils.h"

#include <algorithm>

namespace folian {

using namespace styleoutput;

namespace {

/// The space left between the paragraph and its border on one side: the space less what the border
/// takes there.
int SpaceOutsideBorder(const TQXBorder* border, TQXStyleLength space, TQXStyleLength offset, bool sideVisible)
{
    // The space stays whole when no border is drawn on this side, whether through the style, a
    // width of zero or less, or the side being hidden.
    if (!border || border->Style == qxbNone || border->Width <= 0 || !sideVisible)
        return space;
    // A negative offset counts as nothing, and the sum is taken in 64 bits so that two large
    // lengths cannot overflow. With a space of 10, an offset of 2 and a total width of 3, 5 is
    // left; with a space of 4 the result would be -1 and becomes 0.
    std::int64_t taken = std::max<std::int64_t>(offset, 0) + border->GetTotalWidth();
    return Saturate(std::max<std::int64_t>(std::int64_t(space) - taken, 0));
}

/// The RTF leader word of a tab stop, by the first character of its leader.
fw::ByteView RTFLeaderWord(const TQXUnicodeString& leader)
{
    // An empty leader yields an empty view, so no leader word is written for the tab, and the
    // check has to come before `leader[0]` is read.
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

} // namespace

// --- Space and border widths

int TCustomQXParaInfo::GetSpaceBeforeForRTF() const
{
    // The result is still in style units; SaveRTFToStream converts it to twips when it writes
    // `\sb`.
    return SpaceOutsideBorder(Border(), FSpaceBefore, Border()->BorderOffsets()->Top, Border()->VisibleBorders()->Top);
}

int TCustomQXParaInfo::GetSpaceAfterForRTF() const
{
    return SpaceOutsideBorder(
        Border(), FSpaceAfter, Border()->BorderOffsets()->Bottom, Border()->VisibleBorders()->Bottom);
}

// The width over all lines of the border, as a multiple of the width of one: with a Width of 2,
// single gives 2, double 6, triple 10 and either thick style 8. The products are formed in 64 bits
// and saturated, so a huge Width ends at the limit of `int`.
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
    // Stays empty for the styles that look alike on all four sides; those take `kind` for the
    // right and bottom too.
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
        // The two words name the lines in opposite orders, so each thick style uses one for left
        // and top and the other for right and bottom. The two styles differ only in which comes
        // first.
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
    if (kind2.empty())
        kind2 = kind;
    // Styles that IsThick accepts are written at twice their Width, so 3 becomes 6. Widening
    // before doubling keeps the product from overflowing, and Saturate brings it back to `int`.
    std::int64_t width = IsThick(border.Style) ? 2 * std::int64_t(border.Width) : border.Width;
    fw::AnsiString colorAndWidth
        = fw::Format("\\brdrcf%d\\brdrw%d", colorIndex(border.Color), style.GetAsTwips(Saturate(width)));
    // Colour and width qualify the border kind, so they are appended after it, to both variants.
    kind += colorAndWidth;
    kind2 += colorAndWidth;

    const TQXBooleanRect& visible = *border.VisibleBorders();
    const TQXRect& offsets = *border.BorderOffsets();
    // The side word has to come first, because the words after it describe the side it opened. A
    // negative offset is written as `\brsp0`.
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

void TCustomQXParaInfo::SaveRTFToStream(fw::TStream& stream, const TQXRTFColorIndex& colorIndex, int minAllowedTabPos,
    fw::ByteView filiText, TQXStyle& style) const
{
    if (BiDiMode == qxbdLeftToRight)
        QXFWrite(stream, "\\ltrpar");
    else if (BiDiMode == qxbdRightToLeft)
        QXFWrite(stream, "\\rtlpar");

    switch (LineSpacingType) {
    case qxlsPercent:
        // Single spacing is the RTF default, so 100 percent needs no word.
        if (LineSpacing != 100)
            QXFWrite(stream, fw::Format("\\sl%d\\slmult1", PercentLine(LineSpacing)));
        break;
    case qxlsLineHeightAtLeast:
        QXFWrite(stream, fw::Format("\\sl%d\\slmult0", style.GetAsTwips(LineSpacing)));
        break;
    case qxlsLineHeightExact:
        // RTF tells an exact height from a minimum by the sign: 240 twips are written as `\sl-240`
        // here and as `\sl240` in the case above. The negation is done in 64 bits because the most
        // negative `int` has no positive counterpart.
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

    // A caller that supplies its own indent words replaces both the first-line and the left
    // indent; the right indent below still comes from this style.
    if (!filiText.empty())
        QXFWrite(stream, filiText);
    else
        QXFWrite(stream, fw::Format("\\fi%d\\li%d", style.GetAsTwips(FirstIndent), style.GetAsTwips(LeftIndent)));

    // Indexed by the value of the tab's Align, so the order must follow that enumeration. The
    // first entry is empty because RTF tabs are left-aligned by default.
    static constexpr fw::ByteView TabAlignWords[] = {"", "\\tqr", "\\tqc", "\\tqdec"};
    for (int i = 0; i < FTabs->Count(); ++i) {
        const TQXTabInfo& tab = *FTabs->Items(i);
        // Both positions are compared in style units, before conversion; a tab exactly at the
        // limit is dropped too.
        if (tab.Position() <= minAllowedTabPos)
            continue;
        // The cast turns a negative value into a huge one, so a single comparison keeps the index
        // within the table.
        if (std::size_t(tab.Align) < std::size(TabAlignWords))
            QXFWrite(stream, TabAlignWords[tab.Align]);
        QXFWrite(stream, RTFLeaderWord(tab.Leader));
        // `\tx` completes the tab stop, so the alignment and leader words have to precede it.
        QXFWrite(stream, fw::Format("\\tx%d", style.GetAsTwips(tab.Position())));
    }

    static constexpr fw::ByteView AlignmentLetters[] = {"l", "r", "c", "j", "d"};
    fw::ByteView letter = std::size_t(Alignment) < std::size(AlignmentLetters) ? AlignmentLetters[Alignment] : "";
    QXFWrite(stream, fw::Format("\\q%s\\ri%d", letter, style.GetAsTwips(RightIndent)));

    // RTF counts outline levels from 0, so a paragraph at level 1 is written as `\outlinelevel0`.
    if (IsHeading(9))
        QXFWrite(stream, fw::Format("\\outlinelevel%d", OutlineLevel - 1));
    if (FBackground->Color != 0)
        QXFWrite(stream, fw::Format("\\cbpat%d", colorIndex(FBackground->Color)));
    // A border colour of 0 suppresses the border words even when a style is set.
    if (FBorder->Style != qxbNone && FBorder->Color != 0) {
        QXFWrite(stream, "\\brdrbtw");
        QXFWrite(stream, RTFBorderText(*FBorder, colorIndex, style));
    }
    // The border words carry their own distance through `\brsp`, so the spacing written here is
    // what remains after the border has taken its share.
    QXFWrite(stream,
        fw::Format("\\sb%d\\sa%d", style.GetAsTwips(GetSpaceBeforeForRTF()), style.GetAsTwips(GetSpaceAfterForRTF())));
}

} // namespace folian
