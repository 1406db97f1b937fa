/*
 * Turns the attributes of a paragraph style into CSS declarations on a stream, in full or, when a
 * base style is given, mainly as differences from it. SaveCSSToStream takes the attributes in a
 * fixed order and sends each declaration through CSSWriter, which places the prefixes and converts
 * lengths. Padding is worked out before margins, because an indent in the model reaches to the
 * text while a CSS margin stops at the border. The same helpers run on the base style, so that the
 * resulting boxes can be compared.
 */
#include "style/fmxQXStyle.h"

#include "foundation/fmxQXHtmlSave.h"
#include "framework/core/fwFormat.h"
#include "framework/core/fwStrUtils.h"

#include <algorithm>

namespace folian {

namespace {

/// Four lengths in style units, in the order of CSS shorthands.
struct CSSBox {
    // The sides have 64 bits because offsets, indents and border widths are added and subtracted
    // before CSSWriter::Size clamps the result.
    std::int64_t Top = 0;
    std::int64_t Right = 0;
    std::int64_t Bottom = 0;
    std::int64_t Left = 0;

    friend bool operator==(const CSSBox&, const CSSBox&) = default;
};

// A border counts as shown only with both a style and a colour; colour 0 stands for none.
bool BorderShown(const TCustomQXParaInfo& para)
{
    return para.Border()->Style != qxbNone && para.Border()->Color != 0;
}

bool IsRightToLeft(const TCustomQXParaInfo& para, TQXBiDiMode mainBiDiMode)
{
    // The paragraph's own direction wins over the document's. When both are unspecified the result
    // is left to right.
    TQXBiDiMode mode = para.BiDiMode != qxbdUnspecified ? para.BiDiMode : mainBiDiMode;
    return mode == qxbdRightToLeft;
}

/// The room between the border (or the painted background) and the text.
CSSBox PaddingOf(const TCustomQXParaInfo& para, TQXBiDiMode mainBiDiMode)
{
    CSSBox box;
    const TQXRect& offsets = *para.Border()->BorderOffsets();
    if (BorderShown(para))
        box = {offsets.Top, offsets.Right, offsets.Bottom, offsets.Left};
    if (para.Background()->Color != 0) {
        box.Top = std::max<std::int64_t>(box.Top, offsets.Top);
        box.Right = std::max<std::int64_t>(box.Right, offsets.Right);
        box.Bottom = std::max<std::int64_t>(box.Bottom, offsets.Bottom);
        box.Left = std::max<std::int64_t>(box.Left, offsets.Left);
    }
    // A hanging first line hangs into the padding on the side where lines start.
    if (para.FirstIndent < 0) {
        // The reference picks the side to widen. FirstIndent is negative here, so subtracting it
        // adds room: a left offset of 5 and a first indent of -20 give a left padding of 25.
        std::int64_t& start = IsRightToLeft(para, mainBiDiMode) ? box.Right : box.Left;
        start -= para.FirstIndent;
    }
    // CSS rejects negative padding. The clamp comes after the hanging indent so that a negative
    // offset still counts against it: -10 with an indent of -20 gives 10, not 20.
    for (std::int64_t* side : {&box.Top, &box.Right, &box.Bottom, &box.Left})
        *side = std::max<std::int64_t>(*side, 0);
    return box;
}

/// The margins outside the border, from the padding.
CSSBox MarginsOf(const TCustomQXParaInfo& para, const CSSBox& padding)
{
    std::int64_t border = para.Border()->Color != 0 ? para.Border()->GetTotalWidth() : 0;
    // Spacing and indents are measured up to the text, so what padding and border already take up
    // is subtracted. A left indent of 40 with padding 25 and border 2 leaves a margin of 13.
    CSSBox box = {std::int64_t(para.SpaceBefore()) - padding.Top - border,
        std::int64_t(para.RightIndent) - padding.Right - border,
        std::int64_t(para.SpaceAfter()) - padding.Bottom - border,
        std::int64_t(para.LeftIndent) - padding.Left - border};
    // CSS would accept a negative margin and pull the box outwards, so a padding larger than the
    // indent ends at margin 0 instead.
    for (std::int64_t* side : {&box.Top, &box.Right, &box.Bottom, &box.Left})
        *side = std::max<std::int64_t>(*side, 0);
    return box;
}

/// Writes declarations: each after a prefix (the indent, but none before the first one of a single
/// line), and ended by a line break when `Multiline`.
class CSSWriter {
public:
    // The stream, the sheet and the bytes behind the indent are referred to, not copied, and must
    // outlive the writer.
    CSSWriter(fw::TStream& stream, const TQXStyle* sheet, bool multiline, fw::ByteView indent)
        : FStream(stream), FSheet(sheet), FMultiline(multiline), FIndent(indent)
    {
    }

    void Write(fw::ByteView declaration)
    {
        if (FMultiline || !FFirst)
            QXWrite(FStream, FIndent);
        FFirst = false;
        QXWriteX(FStream, declaration, FMultiline);
    }

    /// A length as CSS; a style outside a sheet counts as measured in pixels.
    fw::AnsiString Size(std::int64_t value) const
    {
        // Clamping before the cast keeps a sum beyond 32 bits at the nearest limit instead of
        // letting it wrap to the other sign.
        auto length = TQXStyleLength(std::clamp<std::int64_t>(value, INT32_MIN, INT32_MAX));
        return FSheet ? FSheet->GetCSSSize(length) : fw::IntToStrA(length) + "px";
    }

private:
    fw::TStream& FStream;
    const TQXStyle* FSheet;
    bool FMultiline;
    fw::ByteView FIndent;
    bool FFirst = true;
};

fw::AnsiString LineHeightPercent(TQXLineSpacingValue percent)
{
    // The normal line is 1.2 times the font size. CSS knows no negative line height.
    std::int64_t v = std::max<std::int64_t>(std::int64_t(percent) * 12 / 10, 0);
    // The value is in hundredths and the fraction is padded to two digits: 90 percent gives 108
    // and "1.08", where an unpadded fraction would read "1.8".
    return fw::Format("line-height: %d.%.2d;", v / 100, v % 100);
}

} // namespace

// Without a base, declarations are judged against defaults; with one, an attribute that returns to
// its default must be written out to cancel the base's. The paragraph's sheet, which may be null,
// decides the unit of lengths.
void TCustomQXParaInfo::SaveCSSToStream(fw::TStream& stream, const TParaInfo* baseStyle, bool multiline,
    bool ignoreLeftAlignment, bool ignoreStartIndents, TQXBiDiMode mainBiDiMode, fw::ByteView indent) const
{
    // Both tables are indexed by the enumerator's value, so their order must follow the
    // enumerations. The last two alignments share "justify" and are told apart by text-justify
    // below.
    static constexpr fw::ByteView AlignNames[] = {"left", "right", "center", "justify", "justify"};
    static constexpr fw::ByteView LastLineNames[] = {"auto", "left", "right", "center", "justify"};
    const TCustomQXParaInfo* base = baseStyle;
    CSSWriter css(stream, GetQXStyle(), multiline, indent);

    bool justified = Alignment == qxaJustify || Alignment == qxaDistribute;
    if (base ? base->Alignment != Alignment : !ignoreLeftAlignment || Alignment != qxaLeft) {
        // The conversion to an unsigned type turns a negative value into a huge one, so this
        // single test rejects values on both sides of the table.
        if (std::size_t(Alignment) < std::size(AlignNames))
            css.Write(fw::Format("text-align: %s;", AlignNames[Alignment]));
        // The inter-word form is needed only over a base, which may have set inter-character
        // spacing; without a base there is nothing to undo.
        if (Alignment == qxaJustify && base)
            css.Write("text-justify: inter-word;");
        else if (Alignment == qxaDistribute)
            css.Write("text-justify: inter-character;");
    }
    // The last line's alignment matters only in justified text. A change of the alignment itself
    // also triggers it, since a base that was not justified wrote no such declaration even if its
    // LastLineAlignment is equal.
    if (justified && (!base || base->Alignment != Alignment || base->LastLineAlignment != LastLineAlignment)
        && std::size_t(LastLineAlignment) < std::size(LastLineNames))
        css.Write(fw::Format("text-align-last: %s;", LastLineNames[LastLineAlignment]));
    if (base ? base->BiDiMode != BiDiMode : BiDiMode != qxbdUnspecified)
        css.Write(fw::Format("direction: %s;", QXGetHTMLDirection(BiDiMode)));
    // With ignoreStartIndents the first-line indent is left out here, and the margin on the start
    // side is left out at the end.
    if (!ignoreStartIndents && (!base || base->FirstIndent != FirstIndent))
        css.Write(fw::Format("text-indent: %s;", css.Size(FirstIndent)));

    bool lineSpacingDiffers = !base || base->LineSpacingType != LineSpacingType || base->LineSpacing != LineSpacing;
    switch (LineSpacingType) {
    case qxlsPercent:
        // Without a base, 100 percent is the default and is omitted. Over a base of 150 percent it
        // has to be written, as "line-height: 1.20;".
        if (base ? lineSpacingDiffers : LineSpacing != 100)
            css.Write(LineHeightPercent(LineSpacing));
        break;
    case qxlsLineHeightAtLeast:
    case qxlsLineHeightExact:
        if (lineSpacingDiffers)
            css.Write(fw::Format("line-height: %s;", css.Size(LineSpacing)));
        break;
    case qxlsSpaceBetween:
        break;
    }

    // A set option is written even when the base has it too. The unset form appears only to cancel
    // an option of the base.
    auto option = [&](TQXParaOption member, std::initializer_list<fw::ByteView> set,
                      std::initializer_list<fw::ByteView> unset) {
        if (Options.Has(member))
            for (fw::ByteView declaration : set)
                css.Write(declaration);
        else if (base && base->Options.Has(member))
            for (fw::ByteView declaration : unset)
                css.Write(declaration);
    };
    option(qxpaoNoWrap, {"white-space: nowrap;"}, {"white-space: normal;"});
    option(qxpaoKeepLinesTogether, {"break-inside: avoid;"}, {"break-inside: auto;"});
    option(qxpaoKeepWithNext, {"break-after: avoid;"}, {"break-after: auto;"});
    option(qxpaoWidowOrphanControl, {"widows: 2;", "orphans: 2;"}, {"widows: 1;", "orphans: 1;"});

    // A shown border is written whole, without comparing it to the base's.
    if (BorderShown(*this)) {
        css.Write(fw::Format("border-color: %s;", QX_GetCSSColor(FBorder->Color)));
        css.Write(fw::Format("border-style: %s;", FBorder->Style == qxbSingle ? "solid" : "double"));
        css.Write(fw::Format("border-width: %s;", css.Size(FBorder->GetTotalWidth())));
        // The hidden sides must follow the three declarations for the whole border, because in CSS
        // the later declaration wins; placed earlier they would be overridden.
        const TQXBooleanRect& visible = *FBorder->VisibleBorders();
        if (!visible.Top)
            css.Write("border-top: none;");
        if (!visible.Right)
            css.Write("border-right: none;");
        if (!visible.Bottom)
            css.Write("border-bottom: none;");
        if (!visible.Left)
            css.Write("border-left: none;");
    } else if (base && BorderShown(*base))
        css.Write("border: none;");

    const TQXBackgroundRect& back = *FBackground;
    // Over a coloured base, colour 0 counts as a difference and is written too, so that the base's
    // colour does not show through.
    bool colorWritten = base ? base->Background()->Color != back.Color : back.Color != 0;
    if (colorWritten)
        css.Write(fw::Format("background: %s;", QX_GetCSSColor(back.Color)));
    // A translucent colour needs its rgba form wherever the colour itself is written, even when the
    // opacity is the base's; otherwise "background" alone would make it opaque.
    bool opacityDiffers = base ? base->Background()->Opacity != back.Opacity : back.Opacity != 100000;
    if (back.Color != 0 && (opacityDiffers || (colorWritten && back.Opacity != 100000)))
        css.Write(fw::Format("background-color: %s;", QX_GetCSSRGBAColorStr(back.Color, back.Opacity)));

    CSSBox padding = PaddingOf(*this, mainBiDiMode);
    if (back.Color != 0) {
        const TQXRect& offsets = *back.BorderOffsets();
        padding.Top = std::max<std::int64_t>(padding.Top, offsets.Top);
        padding.Right = std::max<std::int64_t>(padding.Right, offsets.Right);
        padding.Bottom = std::max<std::int64_t>(padding.Bottom, offsets.Bottom);
        padding.Left = std::max<std::int64_t>(padding.Left, offsets.Left);
    }
    // The empty box only stands in for a missing base; padding is then written even if all four
    // sides are 0.
    CSSBox basePadding = base ? PaddingOf(*base, mainBiDiMode) : CSSBox{};
    if (!base || basePadding != padding)
        css.Write(fw::Format("padding: %s %s %s %s;", css.Size(padding.Top), css.Size(padding.Right),
            css.Size(padding.Bottom), css.Size(padding.Left)));

    CSSBox margins = MarginsOf(*this, padding);
    // Equal margins end the method, so a declaration added after this point would be skipped in
    // that case.
    if (base && MarginsOf(*base, basePadding) == margins)
        return;
    if (!ignoreStartIndents)
        css.Write(fw::Format("margin: %s %s %s %s;", css.Size(margins.Top), css.Size(margins.Right),
            css.Size(margins.Bottom), css.Size(margins.Left)));
    else if (IsRightToLeft(*this, mainBiDiMode)) {
        css.Write(fw::Format("margin-left: %s;", css.Size(margins.Left)));
        css.Write(fw::Format("margin-top: %s;", css.Size(margins.Top)));
        css.Write(fw::Format("margin-bottom: %s;", css.Size(margins.Bottom)));
    } else {
        css.Write(fw::Format("margin-top: %s;", css.Size(margins.Top)));
        css.Write(fw::Format("margin-right: %s;", css.Size(margins.Right)));
        css.Write(fw::Format("margin-bottom: %s;", css.Size(margins.Bottom)));
    }
}

} // namespace folian
