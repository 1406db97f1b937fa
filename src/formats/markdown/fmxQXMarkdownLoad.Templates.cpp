// The loader with style templates: the templates that Markdown's blocks and inline styles map to, and the
// styles made from them.

#include "formats/markdown/fmxQXMarkdownLoad.h"

#include "document/fmxCQXData.h"
#include "document/fmxQXDataRootPropsEx.h"
#include "formats/markdown/fmxQXMarkdown.h"
#include "framework/core/fwFormat.h"
#include "style/fmxQXDefReadProps.h"
#include "style/fmxQXStyle.ParaStyles.h"
#include "style/fmxQXStyle.Templates.h"
#include "style/fmxQXStyle.TextStyles.h"
#include "style/fmxQXStyle.h"
#include "tables/fmxQXTable.h"

namespace folian {

namespace {

/// The indent that the template chain of `styleTemplate` sets; 0 when none of them does.
TQXStyleLength TemplateIndent(const TQXStyleTemplate& styleTemplate, bool rtl)
{
    // Only the side that the text starts from is looked up, so a template that sets just the
    // opposite indent counts as setting none.
    const TQXParaInfoProperty prop = rtl ? qxpiRightIndent : qxpiLeftIndent;
    // The nearest template wins, starting with the given one. A child that sets the indent to 0
    // therefore hides a parent's 24, because the test is on the property being set and not on its
    // value.
    for (const TQXStyleTemplate* t = &styleTemplate; t; t = t->Parent())
        if (t->ValidParaProperties.Has(prop))
            return rtl ? t->ParaStyle()->RightIndent : t->ParaStyle()->LeftIndent;
    return 0;
}

// Copies the application-wide look for `type` onto `style` and flags each property it writes.
// Without global load properties the style stays as it was.
void ApplyLook(TFontInfo& style, TQXFormattingType type)
{
    if (!QXDefaultLoadProperties)
        return;
    const TQXFormattingDefaultItem look = QXDefaultLoadProperties->DefaultProperties(type);
    // An empty font name, a size of 0 and a colour of 0 mean "not given" in a look. Those
    // properties keep the value and flag that `style` already has.
    if (!look.FontName.empty()) {
        style.FontName = look.FontName;
        style.ModifiedProperties.Include(qxfiFontName);
    }
    if (look.FontSizeDouble > 0) {
        style.SizeDouble = static_cast<float>(look.FontSizeDouble);
        style.ModifiedProperties.Include(qxfiSize);
    }
    if (look.Color != 0) {
        style.Color = look.Color;
        style.ModifiedProperties.Include(qxfiColor);
    }
    // Unlike the properties above, the font style is replaced without a test and all four flags
    // are set, so a look without bold also switches bold off.
    style.Style = look.Style;
    style.ModifiedProperties += {qxfiBold, qxfiItalic, qxfiUnderline, qxfiStrikeout};
}

// Changes only the font name, so code inside a heading or link keeps the size and colour it was
// given before.
void SetMonospaced(TFontInfo& style)
{
    style.FontName = QXDefaultLoadProperties ? QXDefaultLoadProperties->DefaultMonoSpacedFontName()
                                             : TQXUnicodeString(u"Courier New");
    style.ModifiedProperties.Include(qxfiFontName);
}

} // namespace

// Looks up the templates once per load and derives the load's defaults from them. InitLoading must
// already have set the style object, the receiving document, the default style numbers and the
// fallback quote indent, because this method uses the first two and replaces the others only when
// a template is found.
void TQXMarkdownLoader::InitStyleTemplates()
{
    // A pointer stays null when the document uses no templates or has none of that name. The later
    // steps test for null and fall back to direct formatting.
    FBlockQuoteStyleTemplate = FCodeBlockStyleTemplate = FCodeSpanStyleTemplate = nullptr;
    FStrongStyleTemplate = FEmphasisStyleTemplate = FHyperlinkStyleTemplate = FNormalStyleTemplate = nullptr;
    TQXDataRootProperties* root = FQXData->GetRootProperties();
    FUseStyleTemplates = root && root->UseStyleTemplates;
    if (FUseStyleTemplates) {
        TQXStyleTemplateCollection& templates = *FQXStyle->StyleTemplates();
        FNormalStyleTemplate = templates.FindItemByName(u"Normal");
        FBlockQuoteStyleTemplate = templates.FindItemByName(u"Quote");
        if (!FBlockQuoteStyleTemplate)
            FBlockQuoteStyleTemplate = templates.FindItemByName(u"Intense Quote");
        FCodeBlockStyleTemplate = templates.FindItemByName(u"HTML Preformatted");
        FCodeSpanStyleTemplate = templates.FindItemByName(u"HTML Code");
        FStrongStyleTemplate = templates.FindItemByName(u"Strong");
        FEmphasisStyleTemplate = templates.FindItemByName(u"Emphasis");
        FHyperlinkStyleTemplate = templates.FindItemByName(u"Hyperlink");
    }
    // A host handler for the default text style takes precedence over "Normal", even when the
    // number it returned was out of range and InitLoading kept 0.
    if (!FProperties->OnGetDefaultTextStyle && FNormalStyleTemplate) {
        auto text = DefQXFontInfoClass.Create(static_cast<fw::TCollection*>(nullptr));
        ApplyToTextStyle(FNormalStyleTemplate, *text, nullptr);
        text->StyleTemplateId = FNormalStyleTemplate->GetId();
        FDefaultStyleNo = FindOrAddTextStyle(*text);
    }
    // This has to precede the quote indent below, which reads the reading direction from
    // `FDefaultParaNo`.
    if (FNormalStyleTemplate) {
        auto para = DefQXParaInfoClass.Create(static_cast<fw::TCollection*>(nullptr));
        ApplyToParaStyle(FNormalStyleTemplate, *para);
        para->StyleTemplateId = FNormalStyleTemplate->GetId();
        FDefaultParaNo = FindOrAddParaStyle(*para);
    }
    // Replaces the indent taken from the list marker settings. A quote template whose chain sets
    // no indent gives 0 here, not that fallback.
    if (FBlockQuoteStyleTemplate)
        FBlockQuoteIndent
            = TemplateIndent(*FBlockQuoteStyleTemplate, FQXData->GetParaBiDiMode(FDefaultParaNo) == qxbdRightToLeft);
}

int TQXMarkdownLoader::FindOrAddParaStyle(TParaInfo& wanted)
{
    // FindParaStyle returns a number whether it found or added the style, so only the growth of
    // the list tells a new style, which must be announced, from an existing one.
    const int before = FQXStyle->ParaStyles()->Count();
    const int result = FQXStyle->FindParaStyle(wanted);
    if (FQXStyle->ParaStyles()->Count() > before)
        FCurrentQXData->AfterAddStyle(FQXStyle->ParaStyles()->Items(result));
    return result;
}

int TQXMarkdownLoader::FindOrAddTextStyle(TFontInfo& wanted)
{
    const int before = FQXStyle->TextStyles()->Count();
    const int result = FQXStyle->FindTextStyle(wanted);
    if (FQXStyle->TextStyles()->Count() > before)
        FCurrentQXData->AfterAddStyle(FQXStyle->TextStyles()->Items(result));
    return result;
}

// The steps run from quote to code block to heading, and each one that applies overwrites the
// template id. A code block inside a quote therefore ends with the code template's id when both
// templates exist.
void TQXMarkdownLoader::ApplyParaStyleTemplates(TParaInfo& wanted, bool isCode, int headingLevel, bool rtl)
{
    const TQXParaInfoProperties indent = {rtl ? qxpiRightIndent : qxpiLeftIndent};
    const bool inQuote = FCurrentBlockQuoteLevel >= 0;
    if (inQuote && FBlockQuoteStyleTemplate) {
        wanted.ModifiedProperties = indent;
        ApplyToParaStyle(FBlockQuoteStyleTemplate, wanted);
        wanted.StyleTemplateId = FBlockQuoteStyleTemplate->GetId();
    }
    if (isCode && FCodeBlockStyleTemplate) {
        // Inside a quote or list the indent stays flagged as modified while the code template is
        // applied; elsewhere no property is flagged.
        wanted.ModifiedProperties = inQuote || FCurrentListLevel >= 0 ? indent : TQXParaInfoProperties{};
        ApplyToParaStyle(FCodeBlockStyleTemplate, wanted);
        wanted.StyleTemplateId = FCodeBlockStyleTemplate->GetId();
    }
    if (headingLevel > 0 && FUseStyleTemplates) {
        // Level 2 looks for "heading 2". When there is no such template, the paragraph keeps the
        // result of the steps above.
        if (TQXStyleTemplate* heading
            = FQXStyle->StyleTemplates()->FindItemByName(fw::Format(u"heading %d", headingLevel))) {
            // The heading starts with no flags, and the indent of the open lists and quotes is
            // added only after the template is applied. If the indent is then 10 and the
            // containers give 24, the heading gets 34.
            wanted.ModifiedProperties = {};
            ApplyToParaStyle(heading, wanted);
            wanted.StyleTemplateId = heading->GetId();
            (rtl ? wanted.RightIndent : wanted.LeftIndent) += TotalIndent();
        }
    }
}

// A text style carries a single text template, so the first match in the order link, code, strong,
// emphasis takes it, and the rest become direct formatting. Code blocks consider only the code
// template.
void TQXMarkdownLoader::ApplyTextStyleTemplates(
    TFontInfo& wanted, bool isCode, bool header, int headingLevel, int paraNo, TQXMarkdownTextStyles styles)
{
    // A paragraph number outside the style list gives no paragraph template.
    const TQXStyleTemplate* paraTemplate = paraNo >= 0 && paraNo < FQXStyle->ParaStyles()->Count()
        ? FQXStyle->StyleTemplates()->FindItemById(FQXStyle->ParaStyles()->Items(paraNo)->StyleTemplateId)
        : nullptr;
    TQXStyleTemplate* textTemplate = nullptr;
    if (isCode) {
        textTemplate = FCodeSpanStyleTemplate;
        if (!textTemplate)
            SetMonospaced(wanted);
    } else {
        // The heading look is set directly only if the paragraph has no template of its own beyond
        // normal or quote text. Level 3 maps to `qxftH1 + 2`.
        if (headingLevel >= 1 && headingLevel <= 6
            && (!paraTemplate || paraTemplate == FNormalStyleTemplate || paraTemplate == FBlockQuoteStyleTemplate))
            ApplyLook(wanted, static_cast<TQXFormattingType>(qxftH1 + headingLevel - 1));
        if (styles.Has(qxmdtsLink)) {
            textTemplate = FHyperlinkStyleTemplate;
            if (!textTemplate)
                ApplyLook(wanted, qxftHyperlink);
            wanted.Jump = true;
            wanted.ModifiedProperties.Include(qxfiJump);
        }
        // For bold italic text with both templates present, "Strong" becomes the text template and
        // italic is set directly. When a candidate is null the slot stays free for the next one.
        auto takeOr = [&](TQXStyleTemplate* candidate, auto direct) {
            if (!textTemplate && candidate)
                textTemplate = candidate;
            else
                direct();
        };
        if (styles.Has(qxmdtsCode))
            takeOr(FCodeSpanStyleTemplate, [&] { SetMonospaced(wanted); });
        if (header || styles.Has(qxmdtsStrongEmphasis))
            takeOr(FStrongStyleTemplate, [&] {
                wanted.Style.Include(fw::fsBold);
                wanted.ModifiedProperties.Include(qxfiBold);
            });
        if (styles.Has(qxmdtsEmphasis))
            takeOr(FEmphasisStyleTemplate, [&] {
                wanted.Style.Include(fw::fsItalic);
                wanted.ModifiedProperties.Include(qxfiItalic);
            });
    }
    if (paraTemplate)
        wanted.ParaStyleTemplateId = FQXStyle->ParaStyles()->Items(paraNo)->StyleTemplateId;
    // Comes last, when the direct formatting and its flags are complete. `textTemplate` may be
    // null here, which the id -1 records.
    ApplyToTextStyle(textTemplate, wanted, paraTemplate);
    wanted.StyleTemplateId = textTemplate ? textTemplate->GetId() : -1;
}

} // namespace folian
