/*
 * Turns the attributes of a text style into CSS declarations, in full or, when a base style is
 * given, as the differences from it. SaveCSSToStream compares values as CSS will show them, such
 * as the reduced size of a subscript, and not only the stored fields. Underlines are split between
 * two functions: GetTextDecoration handles the plain one, and GetCustomUnderlineCSS draws coloured
 * or patterned ones as a bottom border. Both must test the same conditions, or a text would get
 * two underlines or none.
 */
#include "style/fmxQXStyle.h"

#include "foundation/fmxQXFuncs.h"
#include "foundation/fmxQXHtmlSave.h"
#include "foundation/fmxQXSymbolStrFuncs.h"
#include "framework/core/fwFormat.h"

namespace folian {

namespace {

/// The family list for text in a known symbol font: fonts that have its characters at their Unicode places.
constexpr fw::ByteView symbolFontFamily = "Symbola, 'Lucida Sans Unicode', 'Arial', 'Helvetica', sans-serif";

/// The point size of the text as CSS gives it (two thirds for sub- and superscript).
float CSSPointSize(const TCustomQXFontInfo& style)
{
    float size = style.Size();
    return style.SubSuperScriptType == qxsssNormal ? size : QX_GetDefSubSuperScriptSize(size);
}

/// "sub", "super", or empty for text on the baseline.
fw::ByteView VerticalAlign(const TCustomQXFontInfo& style)
{
    switch (style.SubSuperScriptType) {
    case qxsssSubscript:
        return "sub";
    case qxsssSuperScript:
        return "super";
    default:
        // The script type takes precedence. A shift contributes only its sign here, so its amount
        // does not reach the CSS.
        return style.VShift > 0 ? "super" : (style.VShift < 0 ? "sub" : "");
    }
}

// Hovering can add an underline but does not take away one that the style has anyway.
bool UnderlinedFor(const TCustomQXFontInfo& style, bool hover)
{
    return style.Style.Has(fw::fsUnderline) || (hover && style.HoverEffects.Has(qxheUnderline));
}

/// Writes declarations: the first after `first`, each later one after `indent`.
class DeclarationWriter {
public:
    // In a single line the first declaration gets no prefix, since there is nothing before it to
    // be separated from.
    DeclarationWriter(fw::TStream& stream, bool multiline, fw::ByteView indent)
        : FStream(stream), FMultiline(multiline), FIndent(indent), FPrefix(multiline ? indent : fw::ByteView())
    {
    }
    void Write(fw::ByteView declaration)
    {
        // Prefix and declaration are joined first, so that QXWriteX receives one complete line.
        fw::AnsiString line(FPrefix);
        line += declaration;
        QXWriteX(FStream, line, FMultiline);
        FPrefix = FIndent;
    }

private:
    fw::TStream& FStream;
    bool FMultiline;
    fw::ByteView FIndent;
    fw::ByteView FPrefix;
};

} // namespace

fw::AnsiString TCustomQXFontInfo::GetCSSTextSizeStr() const
{
    return QX_GetCSSPointsSize(CSSPointSize(*this));
}

// A null base asks for the full set, in which italic, bold, colour and decoration are written even
// at their plain values. With a base, equal attributes are left out.
void TCustomQXFontInfo::SaveCSSToStream(fw::TStream& stream, const TCustomQXFontInfo* baseStyle, bool multiline,
    bool jump, TQXHTMLEncoding encoding, fw::ByteView indent) const
{
    const TCustomQXFontInfo* b = baseStyle;
    const TQXStyle* sheet = GetQXStyle();
    DeclarationWriter out(stream, multiline, indent);

    // The sizes are compared after the reduction for scripts, so text of 12 points that differs
    // from its base only by being a subscript still gets its smaller size.
    if (!b || CSSPointSize(*this) != CSSPointSize(*b))
        out.Write(fw::Format("font-size: %s;", GetCSSTextSizeStr()));
    if (Options.Has(qxteoHidden) && (!b || !b->Options.Has(qxteoHidden)))
        out.Write("display: none;");
    if (b ? BiDiMode != b->BiDiMode : BiDiMode != qxbdUnspecified)
        out.Write(fw::Format(" direction: %s;", QXGetHTMLDirection(BiDiMode)));
    if (!b || !SameFontName(*b)) {
        // A known symbol font is replaced by the fixed family list above. Other names are
        // converted to the output encoding with the sheet's code page, or 0 without a sheet.
        TQXKnownSymbolFont known;
        fw::AnsiString family = QX_GetKnownSymbolFont(FontName, known)
            ? fw::AnsiString(symbolFontFamily)
            : StringToHTMLString2(QX_GetHTMLFontFamily(FontName), encoding, sheet ? sheet->DefCodePage() : 0);
        out.Write(fw::Format("font-family: %s;", family));
    }
    if (!b || Style.Has(fw::fsItalic) != b->Style.Has(fw::fsItalic))
        out.Write(fw::Format("font-style: %s;", Style.Has(fw::fsItalic) ? "italic" : "normal"));
    if (!b || Style.Has(fw::fsBold) != b->Style.Has(fw::fsBold))
        out.Write(fw::Format("font-weight: %s;", Style.Has(fw::fsBold) ? "bold" : "normal"));
    if (!b || Color != b->Color)
        out.Write(fw::Format("color: %s;", QX_GetCSSColor(Color)));
    // Zero spacing is the CSS default and is omitted without a base, but must be written to cancel
    // a base's spacing.
    if (b ? CharSpacing != b->CharSpacing : CharSpacing != 0) {
        // A style outside a sheet has its lengths in pixels.
        fw::AnsiString spacing = sheet ? sheet->GetCSSSize(CharSpacing) : fw::Format("%dpx", CharSpacing);
        out.Write(fw::Format("letter-spacing: %s;", spacing));
    }
    // Capitals need a declaration in both directions, because text-transform would otherwise carry
    // over from the base.
    const bool caps = StyleEx.Has(qxfsAllCaps);
    if (caps && (!b || !b->StyleEx.Has(qxfsAllCaps)))
        out.Write("text-transform: uppercase;");
    else if (!caps && b && b->StyleEx.Has(qxfsAllCaps))
        out.Write("text-transform: none;");
    // Without a base, the single-line form writes the background even for colour 0, while the
    // multi-line form leaves that out.
    if (b ? BackColor != b->BackColor : BackColor != 0 || !multiline)
        out.Write(fw::Format("background-color: %s;", QX_GetCSSColor(BackColor)));
    const fw::ByteView align = VerticalAlign(*this);
    // "baseline" is written only to bring text back from a base that is raised or lowered.
    if (b ? align != VerticalAlign(*b) : !align.empty())
        out.Write(fw::Format("vertical-align: %s;", align.empty() ? fw::ByteView("baseline") : align));
    const fw::AnsiString decoration = GetTextDecoration(*this, false);
    // Browsers underline links by themselves, so for a jump "none" is written even when the base
    // has the same decoration.
    if (!b || decoration != GetTextDecoration(*b, false) || (jump && decoration == "none"))
        out.Write(fw::Format("text-decoration: %s;", decoration));
    const fw::AnsiString underline = GetCustomUnderlineCSS(*this, false);
    if (!underline.empty() && (!b || underline != GetCustomUnderlineCSS(*b, false)))
        out.Write(underline + ";");
}

// Up to three lines can be combined, as in "underline line-through". The hover argument asks for
// the look under the pointer.
fw::AnsiString GetTextDecoration(const TCustomQXFontInfo& textStyle, bool hover)
{
    bool underlined = UnderlinedFor(textStyle, hover);
    // A coloured or patterned underline is drawn as a bottom border instead.
    if (underlined
        && (textStyle.UnderlineType != qxutNormal || textStyle.UnderlineColor != 0
            || textStyle.HoverUnderlineColor != 0))
        underlined = false;
    TQXAnsiString result;
    if (underlined)
        QX_AddStrA(result, "underline");
    if (textStyle.Style.Has(fw::fsStrikeOut))
        QX_AddStrA(result, "line-through");
    if (textStyle.StyleEx.Has(qxfsOverline))
        QX_AddStrA(result, "overline");
    return result.empty() ? "none" : result;
}

// The result is empty for text that is not underlined and for a plain underline, which
// GetTextDecoration covers. It carries no final semicolon; the caller adds it.
fw::AnsiString GetCustomUnderlineCSS(const TCustomQXFontInfo& textStyle, bool hover)
{
    if (!UnderlinedFor(textStyle, hover))
        return {};
    // The hover colour replaces the normal one only while hovering and only when it is set.
    fw::TAlphaColor color = textStyle.UnderlineColor;
    if (hover && textStyle.HoverUnderlineColor != 0)
        color = textStyle.HoverUnderlineColor;
    TQXAnsiString result;
    // The line's width follows the full font size, not the reduced size of a script. With colour 0
    // no colour is appended and CSS draws the border in the text's colour: a dotted line of width
    // 1 gives "border-bottom: dotted 1px".
    if (textStyle.UnderlineType != qxutNormal || color != 0 || textStyle.HoverUnderlineColor != 0)
        result = GetCSSUnderlineBorder(textStyle.UnderlineType, textStyle.Size());
    if (color != 0)
        QX_AddStrA(result, QX_GetCSSColor(color));
    return result.empty() ? result : "border-bottom: " + result;
}

// CSS borders have a single dashed pattern, so the long-dashed and dash-dot types share it. Thick
// types double the width, so a width of 2 gives "solid 4px" for a thick line.
fw::AnsiString GetCSSUnderlineBorder(TQXUnderlineType underlineType, float fontSize)
{
    // Twice the rounded width, in 64 bits: a size from a file can saturate the width itself.
    const std::int64_t w = CoordToInt(QXGetDefaultUnderlineWidth(fontSize));
    switch (underlineType) {
    case qxutThick:
        return fw::Format("solid %dpx", 2 * w);
    case qxutDouble:
        // No width is given for a double line, which leaves it at the CSS default, "medium".
        return "double";
    case qxutDotted:
        return fw::Format("dotted %dpx", w);
    case qxutThickDotted:
        return fw::Format("dotted %dpx", 2 * w);
    case qxutDashed:
    case qxutLongDashed:
    case qxutDashDotted:
    case qxutDashDotDotted:
        return fw::Format("dashed %dpx", w);
    case qxutThickDashed:
    case qxutThickLongDashed:
    case qxutThickDashDotted:
    case qxutThickDashDotDotted:
        return fw::Format("dashed %dpx", 2 * w);
    default:
        return fw::Format("solid %dpx", w);
    }
}

} // namespace folian
