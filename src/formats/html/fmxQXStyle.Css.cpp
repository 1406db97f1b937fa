/*
 * Writes a style sheet object as CSS: text styles become span or link rules, paragraph styles
 * become class rules, and the list styles add theirs last. SaveCSS opens a file and hands over to
 * SaveCSSToStream, which picks a selector and a base for a style, lets the style write its
 * declarations against that base, and calls SaveHoverCSS for links. The numbers in the selectors
 * are positions in the style collections, so HTML that names these classes must come from the same
 * sheet with its styles in the same order.
 */
#include "style/fmxQXStyle.h"

#include "foundation/fmxQXHtmlSave.h"
#include "framework/core/fwFormat.h"
#include "framework/core/fwStream.h"

namespace folian {

namespace {

/// Replaces every `from` in `s` by `to`.
void ReplaceAll(fw::AnsiString& s, std::string_view from, std::string_view to)
{
    // The search resumes behind the inserted text, so a replacement that contains the pattern is
    // not replaced again. The pattern must not be empty: it would match at every step and the loop
    // would not end.
    for (std::size_t at = s.find(from); at != fw::AnsiString::npos; at = s.find(from, at + to.size()))
        s.replace(at, from.size(), to);
}

/// A style name as the comment after its selector; empty for a style that is not standard. A name may
/// hold anything, so it can neither end the comment nor the style element around it.
fw::AnsiString NameComment(
    const TCustomQXInfo& style, TQXHTMLEncoding encoding, TQXCodePage codePage, bool requireName = false)
{
    // A standard text style without a name still gets a comment, just an empty one; paragraph
    // styles pass requireName and then get none.
    if (!style.Standard || (requireName && style.StyleName.empty()))
        return {};
    fw::AnsiString name = StringToHTMLString2(style.StyleName, encoding, codePage);
    ReplaceAll(name, "*/", "* /");
    ReplaceAll(name, "<", "&lt;");
    return fw::Format(" /* %s */", name);
}

} // namespace

void TQXStyle::SaveCSSToStream(
    fw::TStream& stream, TQXSaveCSSOptions options, TQXHTMLEncoding encoding, fw::ByteView indent)
{
    const TFontInfos& text = *FTextStyles;
    const TParaInfos& paras = *FParaStyles;
    bool noDefault = options.Has(qxcssNoDefCSSStyle);
    bool onlyDifference = options.Has(qxcssOnlyDifference);

    QXWriteLn(stream, "/* ========== Text Styles ========== */");
    QXWriteLn(stream, "hr { color: " + QX_GetCSSColor(text.Items(0)->Color) + "}");
    const TFontInfo& text0 = *text.Items(0);
    // As the page-wide rule, style 0 also selects body and table, so it must not be a link or
    // carry a background. When it qualifies, the spans inherit from it and later styles can be
    // written as differences.
    bool text0IsBase = !text0.Jump && text0.BackColor == 0 && !noDefault;
    for (int i = 0; i < text.Count(); ++i) {
        if (i == 0 && options.Has(qxcssDefault0Style))
            continue;
        const TFontInfo& style = *text.Items(i);
        fw::AnsiString comment = NameComment(style, encoding, DefCodePage());
        if (i == 0 && text0IsBase)
            QXWriteLn(stream, "body, table, span.qxts0" + comment);
        else if (style.Jump)
            QXWriteLn(stream, fw::Format("a.qxts%d, span.qxts%d", i, i) + comment);
        else
            QXWriteLn(stream, fw::Format("span.qxts%d", i) + comment);

        // With onlyDifference set and BaseStyleNo 2 in a sheet of five, style 4 is compared with
        // style 2. With BaseStyleNo -1 it falls back to style 0 if that is the page-wide rule, and
        // otherwise has no base.
        const TFontInfo* base = nullptr;
        if (onlyDifference && style.BaseStyleNo >= 0 && style.BaseStyleNo < text.Count())
            base = text.Items(style.BaseStyleNo);
        else if (i > 0 && text0IsBase)
            base = &text0;
        QXWriteLn(stream, "{");
        style.SaveCSSToStream(stream, base, true, style.Jump, encoding, indent);
        QXWriteLn(stream, "}");
        if (style.Jump)
            SaveHoverCSS(stream, style, base, indent);
    }

    QXWriteLn(stream, "/* ========== Para Styles ========== */");
    for (int i = 0; i < paras.Count(); ++i) {
        const TParaInfo& style = *paras.Items(i);
        fw::AnsiString comment = NameComment(style, encoding, DefCodePage(), true);
        if (i == 0 && !noDefault)
            QXWriteLn(stream, "p,ul,ol" + comment);
        else
            QXWriteLn(stream, fw::Format(".qxps%d", i) + comment);
        const TParaInfo* base = nullptr;
        if (onlyDifference && style.BaseStyleNo >= 0 && style.BaseStyleNo < paras.Count())
            base = paras.Items(style.BaseStyleNo);
        else if (i > 0 && !noDefault)
            base = paras.Items(0);
        // This must follow the choice above, because it overrides it. The p,ul,ol rule does not
        // select heading tags, so values left out as equal to style 0 could be lost there.
        if (style.IsHeading(6)) // headings are written in full
            base = nullptr;
        QXWriteLn(stream, "{");
        style.SaveCSSToStream(
            stream, base, true, options.Has(qxcssIgnoreLeftAlignment), false, qxbdUnspecified, indent);
        QXWriteLn(stream, "}");
    }

    TQXHTMLListCSSList lists;
    FListStyles->SaveCSSToStream(stream, lists, options, encoding, "/* ========== Lists ========== */");
}

void TQXStyle::SaveHoverCSS(
    fw::TStream& stream, const TFontInfo& style, const TFontInfo* base, fw::ByteView indent) const
{
    fw::TAlphaColor hover = GetHoverColorByColor(style.HoverColor);
    bool underlinedOnHover = style.HoverEffects.Has(qxheUnderline);
    if (hover == 0 && style.HoverBackColor == 0 && style.HoverEffects.IsEmpty())
        return;
    // Without a link as base there is no earlier hover rule to differ from, so values are tested
    // against "not set". With one, a value equal to the base's is left out, which can leave the
    // braces empty.
    bool plain = !base || !base->Jump;
    QXWriteLn(stream, fw::Format("a.qxts%d:hover", style.Index()));
    QXWriteLn(stream, "{");
    auto line = [&](const fw::AnsiString& declaration) { QXWriteLn(stream, fw::AnsiString(indent) + declaration); };
    if (plain ? hover != 0 : hover != GetHoverColorByColor(base->HoverColor))
        line(fw::Format("color: %s;", QX_GetCSSColor(hover)));
    if (plain ? style.HoverBackColor != 0 : style.HoverBackColor != base->HoverBackColor)
        line(fw::Format("background-color: %s;", QX_GetCSSColor(style.HoverBackColor)));
    fw::AnsiString decoration = GetTextDecoration(style, true);
    if (!decoration.empty() && (plain ? underlinedOnHover : underlinedOnHover != base->HoverEffects.Has(qxheUnderline)))
        line(fw::Format("text-decoration: %s;", decoration));
    fw::AnsiString underline = GetCustomUnderlineCSS(style, true);
    if (!underline.empty() && (underlinedOnHover || style.Style.Has(fw::fsUnderline)) && style.HoverUnderlineColor != 0)
        line(underline + ";");
    QXWriteLn(stream, "}");
}

bool TQXStyle::SaveCSS(const std::filesystem::path& fileName, TQXSaveCSSOptions options, TQXHTMLEncoding encoding)
{
    // Close stands inside the try so that an error it throws also gives false. A failure midway
    // can leave a partly written file behind.
    try {
        fw::TFileStream stream(fileName, fw::fmCreate);
        SaveCSSToStream(stream, options, encoding, " ");
        stream.Close();
        return true;
    } catch (...) {
        return false;
    }
}

} // namespace folian
