// The style of each element: the user-agent rules with their quirks-mode changes, the order of the cascade,
// media queries, and the style sheets that pages link and import.

#include "formats/html/fmxQXHtmlReader.h"
#include "foundation/fmxQXFileFuncs.h"
#include "framework/core/fwScopeGuard.h"
#include "framework/core/fwStream.h"

#include <algorithm>
#include <array>
#include <initializer_list>
#include <utility>

namespace folian {

namespace {

// One entry of the user-agent table: all its selectors share all its declarations, which are
// written as name=value strings. The initializer lists don't own their elements. They stay valid
// here because the table has static storage, so don't build a rule from temporaries and keep it.
struct BrowserRule {
    std::initializer_list<fw::UnicodeView> Selectors;
    std::initializer_list<fw::UnicodeView> Declarations;
};

/// The user-agent rules, in cascade order; the first `SimpleBrowserRules` have element names only.
const BrowserRule BrowserRules[] = {
    {{u"b", u"strong"}, {u"font-weight=bold"}},
    {{u"address", u"cite", u"dfn", u"em", u"i", u"var"}, {u"font-style=italic"}},
    {{u"sub"}, {u"vertical-align=sub", u"font-size=smaller"}},
    {{u"sup"}, {u"vertical-align=super", u"font-size=smaller"}},
    {{u"big"}, {u"font-size=larger"}},
    {{u"small"}, {u"font-size=smaller"}},
    {{u"code", u"kbd", u"samp", u"tt"}, {u"font-family=monospace"}},
    {{u"mark"}, {u"background-color=yellow", u"color=black"}},
    {{u"s", u"strike"}, {u"text-decoration=line-through"}},
    {{u"u"}, {u"text-decoration=underline"}},
    {{u"p"}, {u"margin=0.5em 0 0.5em 0"}},
    {{u"h1"}, {u"font-size=2em", u"font-weight=bold", u"margin=0.67em 0 0.67em 0"}},
    {{u"h2"}, {u"font-size=1.5em", u"font-weight=bold", u"margin=0.83em 0 0.83em 0"}},
    {{u"h3"}, {u"font-size=1.17em", u"font-weight=bold", u"margin=1em 0 1em 0"}},
    {{u"h4"}, {u"font-weight=bold", u"margin=1.33em 0 1.33em 0"}},
    {{u"h5"}, {u"font-size=0.83em", u"font-weight=bold", u"margin=1.67em 0 1.67em 0"}},
    {{u"h6"}, {u"font-size=.67em", u"font-weight=bold", u"margin=2.33em 0 2.33em 0"}},
    {{u"table"}, {u"text-indent=0px;", u"border-color=gray", u"border-spacing=2px"}},
    {{u"tbody", u"thead", u"tfoot"}, {u"vertical-align=middle"}},
    {{u"tr"},
        {u"vertical-align=inherit", u"background-image=inherit", u"background-color=inherit", u"border-color=inherit"}},
    {{u"th"},
        {u"vertical-align=inherit", u"background-image=inherit", u"background-color=inherit", u"border-color=inherit",
            u"padding=1px", u"font-weight=bold", u"text-align=center"}},
    {{u"td"},
        {u"vertical-align=inherit", u"background-image=inherit", u"background-color=inherit", u"border-color=inherit",
            u"padding=1px"}},
    {{u"pre"}, {u"white-space=pre", u"font-family=monospace"}},
    {{u"dd"}, {u"margin-left=40px"}},
    {{u"fieldset"}, {u"padding=8px", u"border=gray 1px solid"}},
    {{u"figure", u"blockquote"}, {u"margin=0.5em 40px"}},
    {{u"listing"}, {u"white-space=pre", u"font-family=monospace", u"margin=0.5em 0px"}},
    {{u"nobr"}, {u"white-space=nowrap"}},
    {{u"body"}, {u"margin=8px"}},
    {{u"ul"}, {u"margin=0.5em 0 0.5em 40px", u"list-style-type=disc"}},
    {{u"ol"}, {u"margin=0.5em 0 0.5em 40px", u"list-style-type=decimal"}},
    {{u"ul ul", u"ol ul"}, {u"list-style-type=circle", u"margin-top=0", u"margin-bottom=0"}},
    {{u"ul ol", u"ol ol"}, {u"margin-top=0", u"margin-bottom=0"}},
    {{u"ul ul ul", u"ul ol ul", u"ol ul ul", u"ol ol ul"}, {u"list-style-type=square"}},
    {{u"colgroup>col"}, {u"background=inherit", u"vertical-align=inherit"}},
    {{u"a[href]"}, {u"color=blue", u"text-decoration=underline"}},
};

// Counts table entries, not selectors: the 31st is "ol", and "ul ul" is the first entry that needs
// context. A rule added to or removed from the first part must change this number, because it sets
// FBrowserStyleCount, the range that the quirks replacements and the detached browser style work
// on.
constexpr int SimpleBrowserRules = 31;

/// The open elements around an element whose style is computed: the first `count` of the stack.
class ContextView : public TCustomQXTagInfoStack {
public:
    // Keeps a reference to the stack, so a view must not outlive it. Only Count() is limited;
    // Items() passes the index on unchecked, so callers have to stay below Count().
    ContextView(const TQXTagInfoStack& stack, int count) : FStack(stack), FCount(count) { }
    int Count() const override { return FCount; }
    const TCustomQXTagInfo* Items(int index) const override { return FStack.Items(index); }

private:
    const TQXTagInfoStack& FStack;
    int FCount;
};

/// Splits at commas outside parentheses and quotes; the parts are trimmed.
std::vector<TQXUnicodeString> SplitMediaList(fw::UnicodeView text)
{
    // There is at least one part, even for empty text. For example, "screen and (a, b), print"
    // gives "screen and (a, b)" and "print": the first comma is met at depth 1 and does not split.
    // A closing parenthesis without an opening one is ignored, so the depth can't go negative and
    // hide later commas.
    std::vector<TQXUnicodeString> parts;
    int depth = 0;
    char16_t quote = 0;
    std::size_t start = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char16_t c = text[i];
        if (quote) {
            if (c == quote)
                quote = 0;
        } else if (c == u'"' || c == u'\'')
            quote = c;
        else if (c == u'(')
            ++depth;
        else if (c == u')' && depth > 0)
            --depth;
        else if (c == u',' && depth == 0) {
            parts.push_back(fw::Trim(text.substr(start, i - start)));
            start = i + 1;
        }
    }
    parts.push_back(fw::Trim(text.substr(start)));
    return parts;
}

} // namespace

// User-agent rules

void TQXHTMLReader::ResetStyles()
{
    // Page sheets are appended to this same list later, so the browser rules have to come first:
    // FBrowserStyleCount is a count from the start of the list.
    FStyles.Clear();
    int n = 0;
    for (const BrowserRule& rule : BrowserRules) {
        auto item = fw::Make<TQXCSSItem>(0);
        for (auto selector : rule.Selectors)
            item->Selectors().Add(selector);
        for (auto declaration : rule.Declarations)
            item->Properties().Add(declaration);
        FStyles.Add(std::move(item));
        // Taken right after the last simple rule is added, so it covers that rule and none of the
        // contextual ones that follow.
        if (++n == SimpleBrowserRules)
            FBrowserStyleCount = FStyles.Count();
    }
    FBrowserSelectorList.Clear();
    FBrowserSelectorList.AddFromList(FStyles, 0);
}

// Names and values pair up by index, so both arrays must keep the same order and length. Only the
// "table" rule among the simple browser rules is changed, which makes a table start from these
// values instead of those of the text around it.
void TQXHTMLReader::SetQuirksStyles()
{
    static constexpr std::array<fw::UnicodeView, 8> names{u"font-size", u"text-indent", u"white-space", u"line-height",
        u"font-weight", u"font-style", u"font-variant", u"text-align"};
    static constexpr std::array<fw::UnicodeView, 8> values{
        u"medium", u"0px", u"normal", u"normal", u"normal", u"normal", u"normal", u"start"};
    FStyles.ReplaceValuesFor(u"table", FBrowserStyleCount, names, values);
}

// Gives tables the body's text color in quirks mode. It must run after the body's style is
// complete, while FCurrentStyle is still that style. The alpha byte is dropped: 0xFF336699 becomes
// "#336699".
void TQXHTMLReader::SetQuirksStyles_Body()
{
    const fw::TAlphaColor c = FCurrentStyle->Color;
    TQXUnicodeString color = u"#";
    color += fw::IntToHex(static_cast<int>((c >> 16) & 0xFF), 2);
    color += fw::IntToHex(static_cast<int>((c >> 8) & 0xFF), 2);
    color += fw::IntToHex(static_cast<int>(c & 0xFF), 2);
    color = fw::UpperCase(color);
    const std::array<fw::UnicodeView, 1> names{u"color"};
    // The array only holds a view of `color`, so the string must have its final text by now and
    // live until the replacement is done.
    const std::array<fw::UnicodeView, 1> values{color};
    FStyles.ReplaceValuesFor(u"table", FBrowserStyleCount, names, values);
}

// Computes, at most once per element, the style that the simple browser rules alone would give it.
// The result is kept in one object that is reset and reused for the next element.
void TQXHTMLReader::CreateBrowerStyles(const TQXTagInfo& tag)
{
    if (FBrowserStylesCreatedForTag)
        return;
    // The detached style is told its parent anew each time; it never writes to it.
    TQXHTMLStylesInfo* parent = FCurrentStyle && FCurrentStyle->Parent() ? FCurrentStyle->Parent() : FCurrentStyle;
    if (!FBrowserStyle)
        FBrowserStyle = fw::Make<TQXHTMLStylesInfo>(parent);
    else {
        FBrowserStyle->SetDetachedParent(parent);
        FBrowserStyle->InitValues();
    }
    // Uses the tag and context count that ApplyStyles stored, so this is meaningful only while
    // that method is running.
    FBrowserStyle->LoadBrowserProperties(tag, ContextView(FContext, FCurrentContextCount), FStyles, FBrowserStyleCount);
    FBrowserStylesCreatedForTag = true;
}

// The callback through which a style level asks for the browser values of its element. It yields
// null when no element is being styled. The object returned stays with the reader and is
// overwritten for the next element, so it must not be freed or kept.
void TQXHTMLReader::DoGetBrowserStyles(TQXHTMLStylesInfo*, TQXHTMLStylesInfo*& browserStyle)
{
    browserStyle = nullptr;
    if (!FCurrentTag)
        return;
    CreateBrowerStyles(*FCurrentTag);
    browserStyle = FBrowserStyle.get();
}

// The cascade

void TQXHTMLReader::ApplyStyles(
    TQXTagInfo& tagInfo, const TQXTagParser* parser, TQXHTMLStylesInfo* styleInfo, int contextCount)
{
    // Declarations and processing instructions, such as "!doctype" or "?xml", get no style level.
    const fw::UnicodeView name = tagInfo.TagName();
    if (!name.empty() && (name[0] == u'!' || name[0] == u'?'))
        return;
    // Done on the first styled element after quirks mode is known, and once only, because the
    // replacement edits the shared rules in place.
    if (FIsQuirksMode && !FQuirksApplied) {
        SetQuirksStyles();
        FQuirksApplied = true;
    }
    FCurrentTag = &tagInfo;
    // A negative count means the whole stack of open elements. A larger count than the stack holds
    // is cut down to it.
    FCurrentContextCount = contextCount < 0 ? FContext.Count() : std::min(contextCount, FContext.Count());
    FBrowserStylesCreatedForTag = false;
    {
        // The tag belongs to the caller, so the pointer is cleared even when styling throws.
        fw::ScopeGuard clear([&] { FCurrentTag = nullptr; });
        DoApplyStyles(tagInfo, parser, styleInfo, FCurrentContextCount);
    }
    if (FIsQuirksMode && name == u"body")
        SetQuirksStyles_Body();
}

// Applies the sources from weakest to strongest, later values replacing earlier ones: browser
// rules, declarations made from attributes, page sheets, the style attribute, then the important
// declarations of the sheets and last those of the style attribute. Changing the order of these
// calls changes which declaration wins.
void TQXHTMLReader::DoApplyStyles(
    TQXTagInfo& tagInfo, const TQXTagParser* parser, TQXHTMLStylesInfo* styleInfo, int contextCount)
{
    if (!FCurrentStyle)
        throw EFolianError(errQXHTMLContextCleared);
    TQXHTMLStylesInfo* level = styleInfo;
    // Without a style from the caller, a new level is added and counted, and TagCloseStyle must
    // remove it later. A style passed in is filled as it is, without a new level or a change of
    // the count.
    if (!level) {
        level = FCurrentStyle->AddChild(tagInfo.IsInline());
        ++FStyleContextCount;
    }
    FCurrentStyle = level;
    level->OnGetBrowserStyles = FGetBrowserStyles;

    const ContextView context(FContext, contextCount);
    // Filled by both the browser and the page passes and applied in one go after the normal inline
    // declarations, so important rules can override those.
    std::vector<const TQXCSSItem*> important;
    level->LoadUnimportantProperties(tagInfo, context, FBrowserSelectorList, important);
    if (parser) {
        TQXStringList styles;
        parser->ConvertAttributesToStyles(tagInfo, *this, styles);
        if (styles.Count() > 0)
            level->AddProperties(styles, 0);
    }
    level->LoadUnimportantProperties(tagInfo, context, FHTMLSelectorList, important);
    const TQXStringList& attributes = std::as_const(tagInfo).Attributes();
    const int styleIndex = attributes.IndexOfName(u"style");
    const TQXCSSList* inlineRules = nullptr;
    if (styleIndex >= 0) {
        // Read in place: nothing here changes the attributes.
        const fw::UnicodeView line = attributes[styleIndex];
        // The value is what follows the first separator; with "=" as separator, "style=color:red"
        // gives "color:red". An attribute without a separator gives an empty declaration list.
        const std::size_t at = line.find(attributes.NameValueSeparator());
        inlineRules = &InlineRules(at == fw::UnicodeView::npos ? fw::UnicodeView() : line.substr(at + 1));
        level->LoadInlineProperties(*inlineRules, 0);
    }
    level->LoadImportantProperties(important);
    if (inlineRules)
        level->LoadInlineProperties(*inlineRules, 1);
}

// The reference returned is good only until the next call, which may refill the scratch rules or
// empty the cache.
const TQXCSSList& TQXHTMLReader::InlineRules(fw::UnicodeView styleAttribute)
{
    // A declaration list neither imports nor asks media queries, so its rules serve every element that
    // carries the same text. A text is kept from its second sighting on; one met once is read into scratch
    // rules, so that a page of ever-new attributes keeps nothing and pays only a hash. A slot that another
    // text took over costs one more reading, never a wrong rule.
    constexpr std::size_t maxKept = 4096;
    const std::size_t hash = TQXTagNameHash{}(styleAttribute);
    // Each slot remembers the hash of the last text that fell into it. A text seen three times in
    // a row is read into scratch, then read and kept, then found in the map.
    std::size_t& seen = FInlineRulesSeen[hash % FInlineRulesSeen.size()];
    if (seen != hash) {
        seen = hash;
        FScratchInlineRules.ClearKeepingSpare();
        TQXCSSReader::ReadCSS(styleAttribute, FScratchInlineRules, 2, true, u"", this);
        return FScratchInlineRules;
    }
    // The lookup compares the text itself, so two texts with equal hashes still get their own
    // rules.
    if (auto it = FInlineRules.find(styleAttribute); it != FInlineRules.end())
        return *it->second;
    // A full cache is emptied as a whole; texts still in use are read and kept again at their next
    // sighting.
    if (FInlineRules.size() >= maxKept)
        FInlineRules.clear();
    auto rules = std::make_unique<TQXCSSList>(true);
    TQXCSSReader::ReadCSS(styleAttribute, *rules, 2, true, u"", this);
    return *FInlineRules.emplace(TQXUnicodeString(styleAttribute), std::move(rules)).first->second;
}

// Undoes one level added by DoApplyStyles. The root level has no parent and is never removed here.
void TQXHTMLReader::TagCloseStyle()
{
    if (!FCurrentStyle || !FCurrentStyle->Parent())
        return;
    TQXHTMLStylesInfo* parent = FCurrentStyle->Parent();
    // Step to the parent before its child is freed, so that FCurrentStyle doesn't point to a
    // deleted style.
    FCurrentStyle = parent;
    parent->FreeChild();
    --FStyleContextCount;
}

// Style sheets

void TQXHTMLReader::AddStyleSheet(fw::UnicodeView text, fw::UnicodeView basePath)
{
    // Remembers where this sheet's rules begin. If an outer sheet starts at 36 and an import adds
    // four rules, the outer call still indexes from 36 and covers them, in the order they were
    // read.
    const int first = FStyles.Count();
    ++FStyleSheetReadDepth;
    {
        // The inner block ends before the depth is tested, so the outermost call sees 0 again. The
        // guard also restores the depth when reading throws.
        fw::ScopeGuard leave([&] { --FStyleSheetReadDepth; });
        TQXCSSReader::ReadCSS(text, FStyles, 1, false, basePath, this);
    }
    // Sheets read by "@import" inside this one are added with it.
    if (FStyleSheetReadDepth == 0)
        FHTMLSelectorList.AddFromList(FStyles, first);
}

bool TQXHTMLReader::CheckMediaQueriesStr(fw::UnicodeView queries)
{
    if (queries.empty())
        return true;
    const auto parts = SplitMediaList(queries);
    return CheckMediaQueries(parts);
}

bool TQXHTMLReader::CheckMediaQueries(std::span<const TQXUnicodeString> queries)
{
    if (queries.empty())
        return true;
    // The queries are alternatives: one that passes is enough.
    return std::any_of(queries.begin(), queries.end(), [&](const auto& q) { return CheckMediaQuery(q); });
}

bool TQXHTMLReader::CheckMediaQuery(fw::UnicodeView query) const
{
    if (query.empty())
        return true;
    const TQXUnicodeString lower = fw::LowerCase(query);
    std::vector<TQXUnicodeString> parts;
    std::size_t start = 0;
    while (start <= lower.size()) {
        std::size_t end = lower.find(u' ', start);
        if (end == TQXUnicodeString::npos)
            end = lower.size();
        TQXUnicodeString part = fw::Trim(fw::UnicodeView(lower).substr(start, end - start));
        if (!part.empty())
            parts.push_back(std::move(part));
        start = end + 1;
    }
    if (parts.empty() || parts[0][0] == u'(')
        return true;
    // "not print" passes and "not screen" fails; "not" with nothing after it fails as well.
    std::size_t i = 0;
    bool negate = false;
    if (parts[0] == u"not") {
        negate = true;
        i = 1;
    }
    if (i >= parts.size())
        return false;
    const bool passes = parts[i] == u"screen" || parts[i] == u"all";
    return negate ? !passes : passes;
}

// Asks the application's handler for the sheet. A handler that throws counts as one that supplied
// nothing, and a stream it had already set is dropped.
fw::Owned<fw::TStream> TQXHTMLReader::DoImportFile(fw::UnicodeView location)
{
    fw::Owned<fw::TStream> stream;
    if (OnImportFile) {
        try {
            OnImportFile(this, TQXUnicodeString(location), stream);
        } catch (...) {
            stream.reset();
        }
    }
    return stream;
}

std::optional<TQXRawByteString> TQXHTMLReader::ReadExternalSheet(fw::UnicodeView location)
{
    // A stream from the handler is final: if it is too large or can't be read, the sheet is given
    // up and the document's files are not tried. They are used only when the handler gives no
    // stream.
    if (fw::Owned<fw::TStream> stream = DoImportFile(location)) {
        try {
            // Reading starts at the stream's current position, so only the bytes after it count
            // toward the limit.
            const std::int64_t left = stream->Size() - stream->Position();
            if (left < 0 || left > QXMaxExternalCSSSize)
                return std::nullopt;
            return stream->ReadBytes(left);
        } catch (...) {
            return std::nullopt;
        }
    }
    return FDocumentFiles.Read(location, QXMaxExternalCSSSize);
}

// Loads a linked or imported sheet and adds its rules; a sheet that can't be loaded is skipped
// silently. The character set comes from the first of these that gives one: byte order mark,
// "@charset" rule, `defaultCodePage`, UTF-8.
void TQXHTMLReader::LoadExternalCSS(fw::UnicodeView fileName, std::uint32_t defaultCodePage)
{
    const TQXUnicodeString key(fileName);
    // Stops sheets that import each other and chains that grow too deep. Only sheets still being
    // loaded are compared, by name as written, so the same sheet can be loaded again once it has
    // finished.
    if (static_cast<int>(FSheetsBeingLoaded.size()) >= QXMaxCSSImportDepth
        || std::find(FSheetsBeingLoaded.begin(), FSheetsBeingLoaded.end(), key) != FSheetsBeingLoaded.end())
        return;
    std::optional<TQXRawByteString> content = ReadExternalSheet(fileName);
    if (!content)
        return;
    fw::ByteView bytes = *content;
    fw::TCodePage codePage = 0;
    auto startsWith = [&](fw::ByteView prefix) { return bytes.substr(0, prefix.size()) == prefix; };
    if (startsWith("\xEF\xBB\xBF")) {
        codePage = fw::CP_UTF8;
        bytes.remove_prefix(3);
    } else if (startsWith("\xFF\xFE")) {
        codePage = fw::CP_UTF16;
        bytes.remove_prefix(2);
    } else if (startsWith("\xFE\xFF")) {
        codePage = fw::CP_UTF16BE;
        bytes.remove_prefix(2);
    }
    // The mark is already gone here, so the rule is found behind it too. It is removed in any
    // case, but its name counts only when there was no mark. In `@charset "utf-8";a{}` ten bytes
    // go first, the end is found at 5, and seven more bytes leave `a{}`.
    if (startsWith("@charset \"")) {
        bytes.remove_prefix(10);
        const std::size_t end = bytes.find("\";");
        if (end == fw::ByteView::npos)
            return;
        if (!codePage)
            codePage = GetEncodingCodepage(fw::AnsiToUnicode(bytes.substr(0, end)));
        bytes.remove_prefix(end + 2);
    }
    if (!codePage)
        codePage = defaultCodePage;
    if (!codePage)
        codePage = fw::CP_UTF8;
    const TQXUnicodeString text = HTMLBytesToUnicodeString(codePage, bytes);
    // The name must be listed before the text is read, because an "@import" in it can come back to
    // this method.
    FSheetsBeingLoaded.push_back(key);
    fw::ScopeGuard leave([&] { FSheetsBeingLoaded.pop_back(); });
    // Passes the sheet's own folder as the base path, not the document's, for resolving what the
    // sheet refers to.
    AddStyleSheet(text, QXExtractPathW(fileName));
}

} // namespace folian
