// Text styles from the computed style of the current element, and the HTML set of style templates that
// text and paragraph styles link to when the viewer uses templates.

#include "formats/html/fmxQXHtmlLoader.h"

#include "formats/html/fmxQXHtmlLoader.Internal.h"
#include "formats/html/fmxQXHtmlReadProps.h"

#include "document/fmxCQXData.h"
#include "document/fmxQXDataRootPropsEx.h"
#include "foundation/fmxQXFuncs.h"
#include "framework/core/fwFormat.h"
#include "framework/core/fwScopeGuard.h"
#include "style/fmxQXDefReadProps.h"
#include "style/fmxQXStyle.Templates.h"
#include "style/fmxQXStyle.h"

#include <array>
#include <bit>
#include <cstdint>

namespace folian {

namespace {

// One row of the HTML template set. Kind decides whether paragraph properties are computed as well
// as text ones, and Element is the tag opened to compute them.
struct TemplateSource {
    fw::UnicodeView Name;
    TQXStyleTemplateKind Kind;
    fw::UnicodeView Element;
};

/// The HTML templates in the order they are made; "Normal" comes first, and its element stays open while
/// the text templates are made, so that they are computed inside a paragraph.
constexpr std::array<TemplateSource, 21> TemplateSources = {{
    {u"Normal", qxstkPara, u"p"},
    {u"Strong", qxstkText, u"strong"},
    {u"Hyperlink", qxstkText, u"a"},
    {u"Emphasis", qxstkText, u"em"},
    {u"HTML Code", qxstkText, u"code"},
    {u"HTML Acronym", qxstkText, u"acronym"},
    {u"HTML Variable", qxstkText, u"var"},
    {u"HTML Keyboard", qxstkText, u"kbd"},
    {u"HTML Sample", qxstkText, u"samp"},
    {u"HTML Typewriter", qxstkText, u"tt"},
    {u"HTML Definition", qxstkText, u"dfn"},
    {u"HTML Cite", qxstkText, u"cite"},
    {u"heading 1", qxstkParaText, u"h1"},
    {u"heading 2", qxstkParaText, u"h2"},
    {u"heading 3", qxstkParaText, u"h3"},
    {u"heading 4", qxstkParaText, u"h4"},
    {u"heading 5", qxstkParaText, u"h5"},
    {u"heading 6", qxstkParaText, u"h6"},
    {u"HTML Preformatted", qxstkParaText, u"pre"},
    {u"HTML Address", qxstkParaText, u"address"},
    {u"Quote", qxstkParaText, u"blockquote"},
}};

// Pairs an element with the template its content links to. Template has to match a name in
// TemplateSources letter for letter, because templates are later found by name.
struct ElementTemplate {
    fw::UnicodeView Element;
    fw::UnicodeView Template;
};

// Headings are missing here because SetParaStyleTemplate builds their names from the outline
// level.
constexpr std::array<ElementTemplate, 3> ParaTemplates
    = {{{u"address", u"HTML Address"}, {u"blockquote", u"Quote"}, {u"pre", u"HTML Preformatted"}}};

// There is no row for "a": SetTextStyleTemplate picks "Hyperlink" from the Jump flag before it
// consults this table.
constexpr std::array<ElementTemplate, 10> TextTemplates = {{{u"acronym", u"HTML Acronym"}, {u"cite", u"HTML Cite"},
    {u"code", u"HTML Code"}, {u"dfn", u"HTML Definition"}, {u"em", u"Emphasis"}, {u"kbd", u"HTML Keyboard"},
    {u"samp", u"HTML Sample"}, {u"strong", u"Strong"}, {u"tt", u"HTML Typewriter"}, {u"var", u"HTML Variable"}}};

// A linear search with an exact, case-sensitive comparison. An empty result means the element has
// no template of its own, which callers take as a reason to go on to the next element outwards.
template <std::size_t N> fw::UnicodeView TemplateOf(const std::array<ElementTemplate, N>& table, fw::UnicodeView name)
{
    for (const ElementTemplate& entry : table)
        if (entry.Element == name)
            return entry.Template;
    return {};
}

// Double has no thick variant here, so thickness is ignored for it. Wavy ends up as a plain line:
// a thick wavy decoration gives qxutThick, a thin one qxutNormal.
TQXUnderlineType UnderlineKind(TQXHTMLTextDecorationStyle style, bool thick)
{
    switch (style) {
    case htmltdDouble:
        return qxutDouble;
    case htmltdDotted:
        return thick ? qxutThickDotted : qxutDotted;
    case htmltdDashed:
        return thick ? qxutThickDashed : qxutDashed;
    case htmltdSolid:
    case htmltdWavy:
        break;
    }
    return thick ? qxutThick : qxutNormal;
}

// The border counterpart of UnderlineKind. Border styles other than dotted, dashed and double fall
// to the default and become a plain line, thick or normal.
TQXUnderlineType BorderUnderlineKind(TQXHTMLBorderStyle style, bool thick)
{
    switch (style) {
    case htmlbsDotted:
        return thick ? qxutThickDotted : qxutDotted;
    case htmlbsDashed:
        return thick ? qxutThickDashed : qxutDashed;
    case htmlbsDouble:
        return qxutDouble;
    default:
        break;
    }
    return thick ? qxutThick : qxutNormal;
}

} // namespace

// Packs the switches and small enumerations into one word, then mixes in the wider fields. Bits 0
// to 13 are single flags, so a run that is only bold and underlined gives 1 + 8 = 9 there. A field
// added to the key can be left out of the hash at the cost of more collisions, but nothing may be
// hashed that equal keys can differ in.
std::size_t TQXHTMLTextStyleMemo::THash::operator()(const TKey& key) const noexcept
{
    const TQXHTMLTextRun& r = key.Run;
    const std::uint32_t flags = std::uint32_t{r.Bold} | std::uint32_t{r.Italic} << 1 | std::uint32_t{r.StrikeOut} << 2
        | std::uint32_t{r.Underline} << 3 | std::uint32_t{r.Overline} << 4 | std::uint32_t{r.AllCaps} << 5
        | std::uint32_t{r.Hidden} << 6 | std::uint32_t{r.HasBackColor} << 7 | std::uint32_t{r.HasCharSpacing} << 8
        | std::uint32_t{r.HasSubSuperScript} << 9 | std::uint32_t{r.HasUnderlineColor} << 10
        | std::uint32_t{r.HasFontName} << 11 | std::uint32_t{r.HasBiDiMode} << 12 | std::uint32_t{key.Jump} << 13
        | std::uint32_t{r.UnderlineType} << 16 | std::uint32_t{r.SubSuperScriptType} << 22
        | std::uint32_t{r.BiDiMode} << 26;
    // -0 and 0 are equal keys, so they hash alike.
    const float size = r.SizeDouble + 0.0f;
    // Each part is XORed in and the result multiplied, so position matters: the same value in
    // Color and in BackColor affects the hash differently.
    std::uint64_t h = 0xcbf29ce484222325ULL;
    for (const std::uint64_t part :
        {std::uint64_t{flags}, std::uint64_t{r.Color}, std::uint64_t{r.BackColor}, std::uint64_t{r.UnderlineColor},
            std::uint64_t{std::bit_cast<std::uint32_t>(size)}, static_cast<std::uint64_t>(r.CharSpacing),
            static_cast<std::uint64_t>(r.FontNameSerial), static_cast<std::uint64_t>(key.ParaBiDiMode)})
        h = (h ^ part) * 0x100000001b3ULL;
    return static_cast<std::size_t>(h);
}

// Gathers the computed style into a plain value that can serve as a memo key before any TFontInfo
// is made. It also refreshes the cached font name that MakeTextStyle reads, so it is not free of
// side effects.
TQXHTMLTextRun TQXHTMLLoader::CurrentTextRun()
{
    TQXHTMLStylesInfo& style = CurrentStyle();
    TQXHTMLTextRun run;
    // Weight 500 is still regular; 600 and up become bold.
    run.Bold = style.FontWeight > 500;
    run.Italic = style.FontStyle == htmlfsItalic || style.FontStyle == htmlfsOblique;
    run.Color = style.Color;
    // The background goes into the text only when the innermost element on the stack is inline.
    // Otherwise HasBackColor stays false and the text style keeps its default.
    const TQXTagInfo* last = FReader->Context().Last();
    if (last && last->IsInline()) {
        run.HasBackColor = true;
        run.BackColor = style.GetActualNonMainColor(qxhtmlceBackground);
    }
    // The double value is kept for converting relative lengths below; the run itself stores the
    // size narrowed to float.
    const double fontSize = GetFontSizeDouble(style, FProperties->FontSizePrecision());
    run.SizeDouble = static_cast<float>(fontSize);
    TQXStyleLength spacing = 0;
    // If the spacing cannot be converted, the flag stays false and the new style keeps its default
    // spacing.
    if (ConvertAbsSizeToQXSUnits(style.LetterSpacing(), fontSize, *FQXStyle, spacing)) {
        run.HasCharSpacing = true;
        run.CharSpacing = spacing;
    }
    if (style.VerticalAlign == htmlvaSub || style.VerticalAlign == htmlvaSuper) {
        run.HasSubSuperScript = true;
        run.SubSuperScriptType = style.VerticalAlign == htmlvaSub ? qxsssSubscript : qxsssSuperScript;
    }
    run.StrikeOut = style.HasTextDecoration(htmltdLineThrough);

    // A line counts as thick from twice the default underline of the font size.
    const auto thickFrom
        = [&] { return FQXStyle->HTMLPixelsToUnits(static_cast<float>(2 * QXGetDefaultUnderlineWidth(fontSize / 2))); };
    fw::TAlphaColor lineColor = 0;
    TQXHTMLTextDecorationStyle lineStyle = htmltdSolid;
    const TQXHTMLSizeWithAuto* thickness = nullptr;
    if (style.GetTextDecorationProperties(htmltdUnderline, lineColor, lineStyle, thickness)) {
        TQXStyleLength width = 0;
        // The order of the tests matters: width is meaningful only after a successful conversion,
        // and the threshold is worked out only then. A missing, automatic or unconvertible
        // thickness counts as not thick.
        const bool thick = thickness && !thickness->Auto()
            && ConvertAbsSizeToQXSUnits(*thickness, fontSize, *FQXStyle, width) && width >= thickFrom();
        run.Underline = true;
        // A line in the text's own color is recorded as having no color, with zero in the field.
        // Runs that look the same therefore get equal keys, and the style gets no explicit
        // underline color.
        run.HasUnderlineColor = lineColor != style.Color;
        run.UnderlineColor = run.HasUnderlineColor ? lineColor : fw::TAlphaColor{0};
        run.UnderlineType = UnderlineKind(lineStyle, thick);
    } else if (style.IsForInlineTag() && style.HasBorderBottom() && !style.HasBorderTop() && !style.HasBorderLeft()
        && !style.HasBorderRight()) {
        // An inline element with a bottom border and no other side is shown as an underline. A
        // border on any further side rules this out, and a real underline decoration takes
        // precedence because it is tested first.
        TQXStyleLength width = 0;
        const bool thick
            = ConvertAbsSizeToQXSUnits(style.BorderBottomWidth(), fontSize, *FQXStyle, width) && width >= thickFrom();
        run.Underline = true;
        const fw::TAlphaColor borderColor = style.GetActualNonMainColor(qxhtmlceBorderBottom);
        run.HasUnderlineColor = borderColor != style.Color;
        run.UnderlineColor = run.HasUnderlineColor ? borderColor : fw::TAlphaColor{0};
        run.UnderlineType = BorderUnderlineKind(style.BorderBottomStyle, thick);
    }
    run.Overline = style.HasTextDecoration(htmltdOverline);
    // Small caps have no separate flag in the run and are treated as all caps.
    run.AllCaps = style.TextTransform == htmlttUpperCase || style.FontVariant == htmlfvSmallCaps;
    run.Hidden = !style.IsVisible();
    if (QXDefaultLoadProperties != nullptr) {
        // The name is resolved again only when the family list differs from the last one. The run
        // carries just the serial: for lists A, B, A starting at serial n, the runs get n+1, n+2
        // and n+3. The second A misses the memo, but an equal serial always means the same
        // resolved name.
        if (!FLastFontNameKnown || FLastFontFamilies != style.FontFamilies) {
            FLastFontName = QXDefaultLoadProperties->GetFontName(style.FontFamilies);
            FLastFontFamilies = style.FontFamilies;
            FLastFontNameKnown = true;
            ++FLastFontNameSerial;
        }
        run.HasFontName = true;
        run.FontNameSerial = FLastFontNameSerial;
    }
    // Direction is recorded only when the document has a bidirectional mode set; otherwise an RTL
    // page leaves no trace in the text style.
    if (FCurrentQXData->GetBiDiMode() != qxbdUnspecified) {
        run.HasBiDiMode = true;
        run.BiDiMode = style.Direction == htmldRTL ? qxbdRightToLeft : qxbdLeftToRight;
    }
    return run;
}

// Turns a run into a style object owned by the caller. The font name comes from FLastFontName, not
// from the run, so call this before another CurrentTextRun can replace that name.
fw::Owned<TFontInfo> TQXHTMLLoader::MakeTextStyle(const TQXHTMLTextRun& run) const
{
    auto result = FQXStyle->GetTextStyleClass().Create(static_cast<fw::TCollection*>(nullptr));
    if (run.Bold)
        result->Style.Include(fw::fsBold);
    if (run.Italic)
        result->Style.Include(fw::fsItalic);
    // Color and size are always written. The fields behind a flag are written only when it is set,
    // so the defaults of the new object survive elsewhere.
    result->Color = run.Color;
    if (run.HasBackColor)
        result->BackColor = run.BackColor;
    result->SizeDouble = run.SizeDouble;
    if (run.HasCharSpacing)
        result->CharSpacing = run.CharSpacing;
    if (run.HasSubSuperScript)
        result->SubSuperScriptType = run.SubSuperScriptType;
    if (run.StrikeOut)
        result->Style.Include(fw::fsStrikeOut);
    if (run.Underline) {
        result->Style.Include(fw::fsUnderline);
        if (run.HasUnderlineColor)
            result->UnderlineColor = run.UnderlineColor;
        result->UnderlineType = run.UnderlineType;
    }
    if (run.Overline)
        result->StyleEx.Include(qxfsOverline);
    if (run.AllCaps)
        result->StyleEx.Include(qxfsAllCaps);
    // This assigns the whole option set rather than adding to it, so any options the new object
    // started with are replaced.
    if (run.Hidden)
        result->Options = TQXTextOptions{qxteoHidden};
    if (run.HasFontName)
        result->FontName = FLastFontName;
    if (run.HasBiDiMode)
        result->BiDiMode = run.BiDiMode;
    return result;
}

// Gives the plain computed style, with no template link, memo or style list involved.
// AddStyleTemplate relies on this to measure what an element changes.
fw::Owned<TFontInfo> TQXHTMLLoader::GetCurrentQXTextStyle()
{
    return MakeTextStyle(CurrentTextRun());
}

// Returns the index of a matching style in the document's list, adding one if needed. The run is
// computed first and tried against the memo; only on a miss is a style object built, linked to
// templates and looked up in the list.
int TQXHTMLLoader::GetTextStyle(bool hyperlink, int paraNo)
{
    const TQXHTMLTextRun run = CurrentTextRun();
    // A paragraph number outside the list gives null: the text then gets no paragraph template and
    // keeps its own direction.
    const TParaInfo* paraStyle
        = paraNo >= 0 && paraNo < FQXStyle->ParaStyles()->Count() ? FQXStyle->ParaStyles()->Items(paraNo) : nullptr;
    // Templates make the style depend on the elements around it too: those runs are looked up each time.
    TQXHTMLTextStyleMemo* memo = FUseStyleTemplates ? nullptr : FTextStyleMemo.get();
    // The link flag and the paragraph's direction belong to the key because both change the
    // finished style below. -1 stands for no paragraph style.
    const TQXHTMLTextStyleMemo::TKey key{run, hyperlink, paraStyle ? static_cast<int>(paraStyle->BiDiMode) : -1};
    if (memo)
        if (const int found = memo->Find(key, FQXStyle->TextStyles()->Count()); found >= 0)
            return found;
    fw::Owned<TFontInfo> wanted = MakeTextStyle(run);
    wanted->Jump = hyperlink;
    // Jump and ParaStyleTemplateId must be set before SetTextStyleTemplate, which reads both. The
    // paragraph's template id is passed on only if the collection still has that template.
    if (FUseStyleTemplates) {
        if (paraStyle && FQXStyle->StyleTemplates()->FindItemById(paraStyle->StyleTemplateId))
            wanted->ParaStyleTemplateId = paraStyle->StyleTemplateId;
        SetTextStyleTemplate(nullptr, *wanted);
    }
    // A direction equal to the paragraph's is stored as unspecified: RTL text in an RTL paragraph
    // loses its own setting, in an LTR one it keeps it. This has to precede the lookup, which
    // compares the finished style.
    if (paraStyle && wanted->BiDiMode == paraStyle->BiDiMode)
        wanted->BiDiMode = qxbdUnspecified;
    // A new style goes to the end, so an index equal to the old count means it was added. With 5
    // styles, result 5 is new and result 3 is a reused one.
    const int before = FQXStyle->TextStyles()->Count();
    const int result = FTextStyleLookup->FindOrAdopt(*FQXStyle->TextStyles(), wanted);
    if (result == before)
        AskHost([&] { FCurrentQXData->AfterAddStyle(FQXStyle->TextStyles()->Items(result)); });
    else if (memo)
        memo->Remember(key, result);
    return result;
}

// Templates

void TQXHTMLLoader::SetTextStyleTemplate(TQXTagInfo* tagInfo, TFontInfo& textStyle)
{
    TQXStyleTemplateCollection* templates = FQXStyle->StyleTemplates();
    TQXDataRootProperties* root = FQXData->GetRootProperties();
    const TQXStyleTemplateInsertMode mode = root ? root->StyleTemplateInsertMode : qxstimUseTargetFormatting;
    // Links take "Hyperlink" in every insert mode, ahead of the mode check and without looking at
    // the elements around them. If the template does not exist, the style stays unlinked.
    if (textStyle.Jump) {
        if (TQXStyleTemplate* link = templates->FindItemByName(u"Hyperlink"))
            textStyle.StyleTemplateId = link->GetId();
        return;
    }
    if (Inserting() && mode == qxstimIgnoreSourceStyleTemplates)
        return;
    TQXTagInfoStack& context = FReader->Context();
    fw::UnicodeView name;
    // Returns true when the search should stop: either a template name was found, or the element
    // isolates text formatting, in which case name stays empty and outer elements have no say.
    auto look = [&](const TQXTagInfo& tag) {
        name = TemplateOf(TextTemplates, tag.TagName());
        return !name.empty() || tag.IsTextFormattingIsolate();
    };
    // The given tag is tried first, then the stack from the innermost element outwards. For code
    // inside em, "HTML Code" wins and "Emphasis" is not reached.
    if (!tagInfo || !look(*tagInfo))
        for (int i = context.Count() - 1; i >= 0 && name.empty(); --i)
            if (look(context.Item(i)))
                break;
    TQXStyleTemplate* found = name.empty() ? nullptr : templates->FindItemByName(name);
    if (found)
        textStyle.StyleTemplateId = found->GetId();
    // The rest matters only when inserting with the target's formatting, and it needs the HTML set
    // that CreateStyleTemplates keeps for comparison.
    if (!Inserting() || mode != qxstimUseTargetFormatting || !FHTMLStyleTemplates)
        return;
    TQXStyleTemplate* paraTemplate = templates->FindItemById(textStyle.ParaStyleTemplateId);
    if (!found && !paraTemplate)
        return;
    // The two collections are matched by name, since an id belongs to its own collection. Either
    // source may be null.
    TQXStyleTemplate* source = found ? FHTMLStyleTemplates->FindItemByName(found->Name()) : nullptr;
    TQXStyleTemplate* sourcePara = paraTemplate ? FHTMLStyleTemplates->FindItemByName(paraTemplate->Name()) : nullptr;
    // The HTML templates are compared first, while the style still holds the values computed from
    // the page; the target's templates are applied afterwards. Swapping the calls would compare
    // values already changed.
    UpdateModifiedTextStyleProperties(source, textStyle, sourcePara);
    ApplyToTextStyle(found, textStyle, paraTemplate);
}

// Unlike the text version, this falls back to "Normal" when no element names a template.
void TQXHTMLLoader::SetParaStyleTemplate(TQXTagInfo* tagInfo, TParaInfo& paraStyle)
{
    TQXStyleTemplateCollection* templates = FQXStyle->StyleTemplates();
    TQXDataRootProperties* root = FQXData->GetRootProperties();
    const TQXStyleTemplateInsertMode mode = root ? root->StyleTemplateInsertMode : qxstimUseTargetFormatting;
    if (Inserting() && mode == qxstimIgnoreSourceStyleTemplates) {
        if (TQXStyleTemplate* normal = templates->FindItemByName(u"Normal"))
            paraStyle.StyleTemplateId = normal->GetId();
        return;
    }
    TQXUnicodeString name;
    // An outline level takes precedence over the elements: level 2 inside a blockquote gives
    // "heading 2", not "Quote". Levels above 6 have no template in the HTML set and are linked
    // only if the target defines one.
    if (paraStyle.OutlineLevel >= 1)
        name = fw::Format(u"heading %d", paraStyle.OutlineLevel);
    else {
        TQXTagInfoStack& context = FReader->Context();
        auto look = [&](const TQXTagInfo& tag) {
            name = TemplateOf(ParaTemplates, tag.TagName());
            return !name.empty() || tag.IsTextFormattingIsolate();
        };
        if (!tagInfo || !look(*tagInfo))
            for (int i = context.Count() - 1; i >= 0 && name.empty(); --i)
                if (look(context.Item(i)))
                    break;
    }
    TQXStyleTemplate* found = templates->FindItemByName(name.empty() ? fw::UnicodeView(u"Normal") : name);
    if (!found)
        return;
    paraStyle.StyleTemplateId = found->GetId();
    if (!Inserting() || mode != qxstimUseTargetFormatting || !FHTMLStyleTemplates)
        return;
    // If the HTML set has no template of this name there is nothing to compare with, and the
    // paragraph keeps its link and its computed values.
    if (TQXStyleTemplate* source = FHTMLStyleTemplates->FindItemByName(found->Name())) {
        UpdateModifiedParaStyleProperties(source, paraStyle);
        ApplyToParaStyle(found, paraStyle);
    }
}

// Runs at most once to completion of its checks per FStyleTemplatesCreated flag. An early return
// leaves the flag unset, so a later call with a body tag can still do the work.
void TQXHTMLLoader::CreateStyleTemplates(TQXTagInfo* bodyTag)
{
    if (FStyleTemplatesCreated || !FUseStyleTemplates || !bodyTag)
        return;
    TQXDataRootProperties* root = FQXData->GetRootProperties();
    const TQXStyleTemplateInsertMode mode = root ? root->StyleTemplateInsertMode : qxstimUseTargetFormatting;
    TQXStyleTemplateCollection* templates = FQXStyle->StyleTemplates();
    if (Inserting()) {
        if (mode == qxstimIgnoreSourceStyleTemplates)
            return;
        // When inserting, the set is built apart from the document's templates. It is kept in a
        // member because the later style linking compares against it.
        FHTMLStyleTemplates = fw::Make<TQXStyleTemplateCollection>(nullptr);
        templates = FHTMLStyleTemplates.get();
    }
    TQXTagInfoStack& context = FReader->Context();
    const int contextCount = context.Count();
    TQXHTMLStylesInfo* bodyStyle = FReader->CurrentStyle();
    // The templates are computed inside a copy of the body, with the page's rules.
    auto body = fw::Make<TQXTagInfo>(u"body");
    body->Assign(*bodyTag, true);
    FReader->Classify(*body);
    context.Push(std::move(body));
    FStyleTemplatesCreated = true;
    // Undoes the pushed elements and opened styles on every exit, including an exception while the
    // paragraph of "Normal" is still open. Without it the page's own content would be computed
    // inside leftover elements.
    fw::ScopeGuard restore([&] {
        while (context.Count() > contextCount)
            context.Pop();
        while (FReader->CurrentStyle() && FReader->CurrentStyle() != bodyStyle)
            FReader->TagCloseStyle();
    });
    // When not inserting, this empties the document's own collection, so the HTML set replaces
    // what was there.
    templates->Clear();
    for (int i = 0; i < static_cast<int>(TemplateSources.size()); ++i)
        AddStyleTemplate(*templates, i);
    if (Inserting()) {
        // References are updated once all templates exist, and before the set is merged into the
        // document.
        templates->UpdateReferences();
        FQXStyle->StyleTemplates()->MergeWith(*templates, nullptr);
    }
}

// Opens one element in the prepared context, computes its styles and records which properties the
// template sets. Calls must follow the order of TemplateSources, since later entries depend on
// "Normal" and its open paragraph.
void TQXHTMLLoader::AddStyleTemplate(TQXStyleTemplateCollection& templates, int index)
{
    const TemplateSource& source = TemplateSources[static_cast<std::size_t>(index)];
    // Null for index 0, because the collection has just been cleared; "Normal" therefore gets no
    // parent and no base to compare with.
    TQXStyleTemplate* normal = templates.FindItemByName(u"Normal");
    TQXStyleTemplate* result = templates.Add();
    result->SetName(source.Name);
    result->SetKind(source.Kind);
    if (source.Kind == qxstkParaText && normal)
        result->SetParentId(normal->GetId());

    TQXTagInfoStack& context = FReader->Context();
    // The text templates were computed inside the paragraph of "Normal", which now closes.
    if (source.Kind != qxstkText && index > 0 && context.Last() && context.Last()->TagName() == u"p") {
        // Reached once, at "heading 1". Later block elements find the body copy on top, because
        // only the tag of "Normal" is ever pushed. The stack and the style are closed together to
        // stay in step.
        context.Pop();
        FReader->TagCloseStyle();
    }
    auto tag = fw::Make<TQXTagInfo>(source.Element);
    // An anchor counts as a link only with an href, so link rules of the page would not match
    // without one. It must be added before the tag is classified and styled.
    if (source.Element == u"a")
        tag->Attributes().Add(u"href=#");
    tag->FillClassesAndID();
    FReader->Classify(*tag);
    FReader->ApplyStyles(*tag, &FReader->GetParser(*tag));

    fw::Owned<TFontInfo> textStyle = GetCurrentQXTextStyle();
    result->TextStyle()->Assign(textStyle.get());
    // Text and heading-like templates record only their differences from "Normal": if strong
    // differs from the paragraph just in weight, only that property is marked valid.
    const bool textParent = source.Kind == qxstkText || source.Kind == qxstkParaText;
    if (textParent && normal)
        result->ValidTextProperties
            = textStyle->CalculateModifiedProperties(*normal->TextStyle(), QXAllFontInfoProperties);
    else
        result->ValidTextProperties = textStyle->CalculateModifiedProperties2(QXAllFontInfoProperties);
    if (source.Kind != qxstkText) {
        // The tag is passed in because it is not on the stack. The result is a reference that is
        // adjusted in place and still read after ResetLastParaInfo, so that call must leave the
        // object alive.
        TParaInfo* paraStyle = &GetCurrentQXParaStyle(tag.get());
        DoAdjustParaBottom(tag.get(), *paraStyle);
        ResetLastParaInfo();
        result->ParaStyle()->Assign(paraStyle);
        if (source.Kind == qxstkParaText && normal)
            result->ValidParaProperties
                = paraStyle->CalculateModifiedProperties(*normal->ParaStyle(), QXAllParaInfoProperties);
        else
            result->ValidParaProperties = paraStyle->CalculateModifiedProperties2(QXAllParaInfoProperties);
    }
    // The tag of "Normal" moves to the stack with its style left open for the text templates.
    // Other tags were never pushed, so closing the style is enough and the tag is freed on return.
    if (index == 0)
        context.Push(std::move(tag));
    else
        FReader->TagCloseStyle();
}

} // namespace folian
