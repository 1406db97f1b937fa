/*
 * Holds the computed style of one HTML element and fills it from CSS declarations, then answers
 * questions about font size, colours, borders and visibility. Styles form a chain: each owns at
 * most one open child and points up to its parent, from which inherited values are copied at
 * creation and custom properties are looked up on demand. A declaration is first read into a kind,
 * a table index and a text, and then applied through the setter tables. Later declarations
 * overwrite earlier ones, so callers load unimportant rules before important ones. Relative font
 * sizes stay symbolic and are worked out by climbing the parents.
 */
#include "formats/html/fmxQXHtmlTypes.h"

#include "formats/html/fmxQXHtmlTypes.Properties.h"
#include "foundation/fmxQXStrFuncs.h"
#include "framework/core/fwScopeGuard.h"
#include "framework/core/fwStrUtils.h"
#include "framework/streaming/fwFiler.h"
#include "style/fmxQXDefReadProps.h"

#include <algorithm>
#include <array>
#include <functional>
#include <new>
#include <optional>
#include <string_view>
#include <unordered_set>

namespace folian {

namespace {

// The result is a view into the same characters, not a copy, which lets AddProperties find a
// trimmed value's place within its line. A text of blanks alone gives an empty view.
fw::UnicodeView TrimBlanks(fw::UnicodeView text)
{
    while (!text.empty() && IsCSSBlank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && IsCSSBlank(text.back()))
        text.remove_suffix(1);
    return text;
}

/// The default size of imported text, in points.
double DefaultFontSizePt()
{
    // The stored size counts half points, so 24 gives 12.0; without load properties the size is 12
    // points.
    return QXDefaultLoadProperties != nullptr ? QXDefaultLoadProperties->DefaultFontSizeDouble() / 2.0 : 12.0;
}

} // namespace

// Chain

TQXHTMLStylesInfo::TQXHTMLStylesInfo()
{
    InitValues();
}

// Links upward for lookups but takes none of the parent's values, and the parent does not own the
// new style.
TQXHTMLStylesInfo::TQXHTMLStylesInfo(TQXHTMLStylesInfo* parent) : FParent(parent), FDetached(true)
{
    InitValues();
}

TQXHTMLStylesInfo::TQXHTMLStylesInfo(TQXHTMLStylesInfo* parent, bool isForInlineTag)
    : FParent(parent), FIsForInlineTag(isForInlineTag)
{
    // The initial values come first because the Assign below fills in the inherited properties
    // only.
    InitValues();
    if (parent != nullptr)
        Assign(*parent, true);
}

TQXHTMLStylesInfo::~TQXHTMLStylesInfo()
{
    // Deep chains of open and kept styles are freed without recursion: each is unlinked from the styles
    // below it before it goes.
    std::vector<fw::Owned<TQXHTMLStylesInfo>> chain;
    auto unlink = [&chain](TQXHTMLStylesInfo& style) {
        if (style.FChild)
            chain.push_back(std::move(style.FChild));
        if (style.FSpareChild)
            chain.push_back(std::move(style.FSpareChild));
    };
    unlink(*this);
    // The loop goes by index because unlink appends to the vector while it is walked, which may
    // move its storage and would invalidate iterators. The styles themselves do not move.
    for (std::size_t i = 0; i < chain.size(); ++i)
        unlink(*chain[i]);
    // Each style here has already given up its child and its spare, so its own destructor finds
    // nothing further to collect.
    while (!chain.empty())
        chain.pop_back();
}

// A child that is still open is reused before the spare one. A pointer to it from an earlier call
// then sees the values of the new element.
TQXHTMLStylesInfo* TQXHTMLStylesInfo::AddChild(bool isForInlineTag)
{
    // Every element makes a style and frees it at its end: the child freed last is set up anew in its
    // place rather than allocated again, and it keeps its own spare, so that the next paragraph's inline
    // elements find theirs too. Its texts and lists keep their storage.
    fw::Owned<TQXHTMLStylesInfo> reused = FChild ? std::move(FChild) : std::move(FSpareChild);
    if (!reused)
        return SetChild(fw::Make<TQXHTMLStylesInfo>(this, isForInlineTag));
    // Whatever the reused style had below it is only a spare from now on: it must start without an
    // open child, since its element has no content yet.
    fw::Owned<TQXHTMLStylesInfo> spare = reused->FChild ? std::move(reused->FChild) : std::move(reused->FSpareChild);
    reused->FSpareChild = std::move(spare);
    reused->Reinit(this, isForInlineTag);
    return SetChild(std::move(reused));
}

void TQXHTMLStylesInfo::Reinit(TQXHTMLStylesInfo* parent, bool isForInlineTag)
{
    // What the constructor over `parent` gives: the initial values, the parent's inherited properties, no
    // custom properties and no handler.
    static const TQXHTMLStylesInfo initial;
    // Every member outside the value tables has to be reset here by hand, or a reused style would
    // carry over state from the element that had it before.
    FParent = parent;
    FIsForInlineTag = isForInlineTag;
    FDetached = false;
    OnGetBrowserStyles = {};
    FVariables.clear();
    // The second argument supplies the inherited properties and the third all the others, so a
    // style without a parent takes both from the initial style.
    TQXHTMLStyleTables::CopyValues(*this, parent ? *parent : initial, initial);
    if (parent)
        ResolveInheritedFontSize();
}

// Takes ownership and links the child back to this style, whatever parent it had before. The
// returned pointer is only borrowed, and is null when null is passed.
TQXHTMLStylesInfo* TQXHTMLStylesInfo::SetChild(fw::Owned<TQXHTMLStylesInfo> child)
{
    if (child)
        child->FParent = this;
    FChild = std::move(child);
    return FChild.get();
}

// The caller becomes the owner, but the extracted style still points to this one as its parent.
// Lookups that climb from it need this style to be alive.
fw::Owned<TQXHTMLStylesInfo> TQXHTMLStylesInfo::ExtractChild()
{
    return std::move(FChild);
}

// The child is set aside for AddChild rather than destroyed. Without an open child the spare is
// left as it is.
void TQXHTMLStylesInfo::FreeChild()
{
    if (FChild)
        FSpareChild = std::move(FChild);
}

// Values

void TQXHTMLStylesInfo::InitValues()
{
    TextAlign = htmltaStart;
    TextAlignLast = htmltalAuto;
    TextJustify = htmltjAuto;
    Color = 0xFF000000;
    IsDefaultColor = true;
    BreakAfter = htmlbbaAuto;
    BreakBefore = htmlbbaAuto;
    BreakInside = htmlbiAuto;
    TextIndent().SetZero();
    LineHeight().SetValue(120, htmluPercent);
    LetterSpacing().SetZero();
    for (auto index : {qxhtmlseLeft, qxhtmlseTop, qxhtmlseRight, qxhtmlseBottom, qxhtmlseWidth, qxhtmlseHeight,
             qxhtmlseMinWidth, qxhtmlseMinHeight, qxhtmlseMaxWidth, qxhtmlseMaxHeight})
        SizesA[index].SetInitial();
    SetFontDef();
    SetTextDecorationDef();
    SetListStyleDef();
    SetMarginDef();
    SetPaddingDef();
    SetBackgroundDef();
    SetBorderDef();
}

void TQXHTMLStylesInfo::CopyProperty(TQXHTMLStyleProperty property, const TQXHTMLStylesInfo& source)
{
    // The table is indexed by the property's enum value, so its entries must stand in the order of
    // the enum.
    TQXHTMLStyleTables::PublishedProperties()[property].Copy(*this, source);
}

void TQXHTMLStylesInfo::SetGenericInitial(TQXHTMLStyleProperty property)
{
    TQXHTMLStyleTables::PublishedProperties()[property].Initial(*this);
}

void TQXHTMLStylesInfo::Assign(const TQXHTMLStylesInfo& source, bool inheritOnly)
{
    if (&source == this)
        return;
    // With inheritOnly the style is its own source for the properties that are not inherited,
    // which leaves them unchanged.
    TQXHTMLStyleTables::CopyValues(*this, source, inheritOnly ? *this : source);
    // A full copy takes the custom properties along. An inheriting one need not, since
    // GetVariableValue climbs to the parents for them.
    if (!inheritOnly)
        FVariables = source.FVariables;
    else
        ResolveInheritedFontSize();
}

void TQXHTMLStylesInfo::ResolveInheritedFontSize()
{
    // The parent's size is already the result of its factor: apply it once, not again.
    if (DoesFontSizeDependOnParent()) {
        // GetFontSize looks at the predefined size before the units, so it has to be cleared for
        // the 1em to count. Example: the parent has 1.2em over 10 points, which is 12; a copied
        // 1.2em would make 14.4 here, while 1em keeps 12.
        FontSize.SetPredefinedSize(htmlpsNone);
        FontSize.SetValue(1, htmluEM);
    }
}

// Declarations

bool TQXHTMLStylesInfo::CallSetProc(fw::UnicodeView name, fw::UnicodeView value)
{
    // A value without var() needs no lookup in the parents and can be read directly as a view of
    // the caller's text.
    if (!MayReferToVariables(value))
        return ApplyDeclaration(name, ReadPlainDeclaration(name, value));
    TQXUnicodeString substituted;
    std::vector<TQXUnicodeString> visited;
    // A value whose variables cannot be resolved becomes the keyword initial, which resets the
    // property. For a custom property the word itself is stored as its value.
    if (!ProcessVariables(value, substituted, visited))
        substituted = u"initial";
    // The declaration's text is a view into the local string, so it has to be applied before this
    // call returns.
    return ApplyDeclaration(name, ReadDeclaration(name, TrimBlanks(substituted)));
}

std::optional<fw::UnicodeView> TQXHTMLStylesInfo::PlainValue(fw::UnicodeView value)
{
    // The setters see no deeper nesting than the shared limit; a value as written may be of any length.
    if (NestsTooDeep(value))
        return std::nullopt;
    return TrimBlanks(value);
}

TQXHTMLStylesInfo::TDeclaration TQXHTMLStylesInfo::ReadPlainDeclaration(
    fw::UnicodeView name, fw::UnicodeView value) const
{
    // Nesting beyond the limit yields an empty declaration rather than one with an empty text, so
    // no setter runs for it.
    const auto text = PlainValue(value);
    return text ? ReadDeclaration(name, *text) : TDeclaration{};
}

// Changes nothing and looks at no style, only at the name and the text. AddProperties relies on
// this when it uses a result again for another element.
TQXHTMLStylesInfo::TDeclaration TQXHTMLStylesInfo::ReadDeclaration(fw::UnicodeView name, fw::UnicodeView text) const
{
    // Custom properties have no table entry, hence the index -1. Their value is not examined for
    // keywords, so the word inherit is stored like any other text.
    if (name.starts_with(u"--"))
        return {TDeclaration::dkCustom, -1, text};
    const int index = FindSetProc(name);
    if (index < 0)
        return {};

    // The image properties carry the sheet's folder after a mark: the keywords stand before it. The
    // keywords have five to seven letters.
    const fw::UnicodeView beforeMark = TrimBlanks(text.substr(0, std::min(text.find(QXCSSBasePathMark), text.size())));
    // The keywords begin with i, r or u: a text that begins with another ASCII letter is none of them.
    constexpr fw::UnicodeView keywordStarts = u"iIrRuU";
    // A cheap test before lowering the case: "bold" fails on its length and "center" on its first
    // letter. "italic" passes both, matches no keyword and goes on to the setter. Characters
    // beyond ASCII are let through because the list of starting letters does not cover them.
    if (beforeMark.size() >= 5 && beforeMark.size() <= 7
        && (beforeMark[0] >= 0x80 || keywordStarts.find(beforeMark[0]) != fw::UnicodeView::npos)) {
        const TQXLowerCaseKey lowered(beforeMark);
        const fw::UnicodeView keyword = lowered.View();
        if (keyword == u"inherit")
            return {TDeclaration::dkInherit, index, {}};
        if (keyword == u"initial")
            return {TDeclaration::dkInitial, index, {}};
        if (keyword == u"revert")
            return {TDeclaration::dkRevert, index, {}};
        if (keyword == u"unset")
            return {TDeclaration::dkUnset, index, {}};
    }
    // The setter gets the whole text, including the mark and the folder after it, not just the
    // part compared above.
    return {TDeclaration::dkSet, index, text};
}

// Returns whether the declaration was accepted. For the kinds that refer to a property the index
// goes into the table unchecked, so it must come from ReadDeclaration.
bool TQXHTMLStylesInfo::ApplyDeclaration(fw::UnicodeView name, const TDeclaration& declaration)
{
    const int index = declaration.Index;
    switch (declaration.Kind) {
    case TDeclaration::dkCustom:
        AddVariable(name, declaration.Text);
        return true;
    case TDeclaration::dkUnknown:
        return false;
    case TDeclaration::dkInherit:
        if (FParent != nullptr)
            SetInheritProperty(name, index);
        return true;
    case TDeclaration::dkInitial:
        SetInitialProperty(name, index);
        return true;
    case TDeclaration::dkRevert: {
        TQXHTMLStylesInfo* browser = nullptr;
        // The handler hands the browser's style back through its second argument. If there is no
        // handler, or it leaves the pointer null, there is nothing to revert to and the
        // declaration is refused.
        if (OnGetBrowserStyles)
            OnGetBrowserStyles(this, browser);
        if (browser == nullptr)
            return false;
        SetRevertProperty(name, *browser, index);
        return true;
    }
    case TDeclaration::dkUnset:
        SetUnsetProperty(name, index);
        return true;
    case TDeclaration::dkSet:
        break;
    }
    const auto& proc = TQXHTMLStyleTables::SetProcs()[static_cast<std::size_t>(index)];
    // Some entries may have no setter; for these the keywords handled above still work, but a
    // plain value is refused.
    if (proc.Set == nullptr)
        return false;
    return (this->*proc.Set)(declaration.Text);
}

bool TQXHTMLStylesInfo::CallSetDefProc(fw::UnicodeView name)
{
    int index = FindSetProc(name);
    if (index < 0)
        return false;
    SetInitialProperty(name, index);
    return true;
}

void TQXHTMLStylesInfo::SetInitialProperty(fw::UnicodeView name, int index)
{
    // A negative index means that the caller has not looked the name up yet. The other methods
    // that take a name and an index follow the same rule.
    if (index < 0)
        index = FindSetProc(name);
    if (index < 0)
        return;
    const auto& proc = TQXHTMLStyleTables::SetProcs()[static_cast<std::size_t>(index)];
    // An entry's own reset method goes first, then its list of properties. An entry with neither
    // stands for the whole style, so everything returns to its initial value.
    if (proc.Def != nullptr)
        (this->*proc.Def)();
    else if (proc.Properties.Count > 0)
        for (auto property : proc.Properties.View())
            SetGenericInitial(property);
    else
        InitValues();
}

// Returns -1 both for an unknown name and when there is no parent, in which case the property has
// already been set to its initial value. Callers may therefore use FParent without a check once
// the result is not negative.
int TQXHTMLStylesInfo::FindProcFromParent(fw::UnicodeView name, int index)
{
    if (index < 0)
        index = FindSetProc(name);
    if (index >= 0 && FParent == nullptr) {
        SetInitialProperty(name, index);
        return -1;
    }
    return index;
}

// Requires a parent. Returns true for the font size, which the caller must then pass through
// ResolveInheritedFontSize.
bool TQXHTMLStylesInfo::InheritFromParent(TQXHTMLStyleProperty property)
{
    CopyProperty(property, *FParent);
    return property == qxhspFontSize;
}

void TQXHTMLStylesInfo::SetInheritProperty(fw::UnicodeView name, int index)
{
    index = FindProcFromParent(name, index);
    if (index < 0)
        return;
    const auto& proc = TQXHTMLStyleTables::SetProcs()[static_cast<std::size_t>(index)];
    // An entry without properties covers the whole style. The full Assign leaves a relative font
    // size as the parent has it, so it must be resolved afterwards.
    bool fontSize = proc.Properties.Count == 0;
    if (fontSize)
        Assign(*FParent);
    // The call stands before the || so that it runs for every property, even after the font size
    // has been met.
    for (auto property : proc.Properties.View())
        fontSize = InheritFromParent(property) || fontSize;
    if (fontSize)
        ResolveInheritedFontSize();
}

void TQXHTMLStylesInfo::SetUnsetProperty(fw::UnicodeView name, int index)
{
    index = FindProcFromParent(name, index);
    if (index < 0)
        return;
    const auto& proc = TQXHTMLStyleTables::SetProcs()[static_cast<std::size_t>(index)];
    // For the whole style, initial values go in first and the parent's inherited ones over them.
    // That Assign resolves the font size itself.
    if (proc.Properties.Count == 0) {
        InitValues();
        Assign(*FParent, true);
        return;
    }
    bool fontSize = false;
    // Unset means inherit for a property that is inherited by nature, and initial for the others;
    // an entry that covers several properties may contain both sorts.
    for (auto property : proc.Properties.View())
        if (QXHTMLStylePropertyIsInherited(property))
            fontSize = InheritFromParent(property) || fontSize;
        else
            SetGenericInitial(property);
    if (fontSize)
        ResolveInheritedFontSize();
}

void TQXHTMLStylesInfo::SetRevertProperty(fw::UnicodeView name, const TQXHTMLStylesInfo& browserStyle, int index)
{
    if (index < 0)
        index = FindSetProc(name);
    if (index < 0)
        return;
    const auto& proc = TQXHTMLStyleTables::SetProcs()[static_cast<std::size_t>(index)];
    // Values are copied as the browser's style has them. A relative font size is not turned into
    // 1em here, because it comes from a rule for this element and not from the parent's result.
    if (proc.Properties.Count > 0)
        for (auto property : proc.Properties.View())
            CopyProperty(property, browserStyle);
    else
        Assign(browserStyle);
}

void TQXHTMLStylesInfo::AddProperties(const TQXStringList& declarations, int importance)
{
    // The same lines reach element after element (the user-agent rules, a sheet's rules, the attributes of
    // every cell), and what a line without var() asks depends on its text alone: that is kept for the lines
    // seen last, each in the slot of its hash, from its second sighting on, so that lines met once (as most
    // style attributes' are) copy nothing. A slot that another line took costs one more reading.
    struct Kept {
        std::size_t Hash = 0;
        TQXUnicodeString Line;
        // Zero while only the hash has been noted and no line is kept, so that such a slot does
        // not match a list with a real separator.
        char16_t Separator = 0;
        TDeclaration::TKind Kind = TDeclaration::dkUnknown;
        int Index = -1;
        bool TextInLine = false; ///< else the text is empty
        // An offset is kept instead of a view, because the line belongs to the list and may be
        // gone by the next sighting. For "color: red" the text starts at 7 and has length 3.
        std::size_t TextStart = 0;
        std::size_t TextLength = 0;
    };
    // Each thread has a table of its own, so no locking is needed.
    thread_local std::array<Kept, 256> kept;
    const char16_t separator = declarations.NameValueSeparator();
    // Name and value are read in place: nothing that a declaration does changes the list.
    for (int i = 0; i < declarations.Count(); ++i) {
        if (declarations.IntData(i) != importance)
            continue;
        const fw::UnicodeView line = declarations[i];
        const std::size_t at = line.find(separator);
        if (at == fw::UnicodeView::npos) {
            CallSetProc({}, {});
            continue;
        }
        const fw::UnicodeView name = line.substr(0, at);
        const fw::UnicodeView value = line.substr(at + 1);
        const std::size_t hash = std::hash<fw::UnicodeView>{}(line);
        Kept& slot = kept[hash % kept.size()];
        TDeclaration declaration;
        // The hash only picks the slot and rules out most lines quickly; different lines can share
        // a hash, so the text itself decides. The separator is compared too, since it determines
        // where the name ends.
        if (slot.Hash == hash && slot.Separator == separator && slot.Line == line) {
            declaration.Kind = slot.Kind;
            declaration.Index = slot.Index;
            declaration.Text = slot.TextInLine ? line.substr(slot.TextStart, slot.TextLength) : fw::UnicodeView{};
        } else if (MayReferToVariables(value)) {
            // What var() yields depends on the custom properties in reach of this style, so such a
            // line is worked out anew for each element and leaves the slot untouched.
            CallSetProc(name, value);
            continue;
        } else if (slot.Hash != hash) {
            // On the first sighting only the hash is noted, and the zero separator invalidates the
            // line held before. The second sighting stores the result and the third can use it.
            slot.Hash = hash;
            slot.Separator = 0;
            declaration = ReadPlainDeclaration(name, value);
        } else {
            declaration = ReadPlainDeclaration(name, value);
            const fw::UnicodeView text = declaration.Text;
            slot.Line = line;
            slot.Separator = separator;
            slot.Kind = declaration.Kind;
            slot.Index = declaration.Index;
            // The text may be an empty view that does not point into the line. Comparing unrelated
            // pointers with <= has no specified result, whereas std::less_equal gives a consistent
            // order.
            const std::less_equal<const char16_t*> notAfter;
            slot.TextInLine
                = notAfter(line.data(), text.data()) && notAfter(text.data() + text.size(), line.data() + line.size());
            slot.TextStart = slot.TextInLine ? static_cast<std::size_t>(text.data() - line.data()) : 0;
            slot.TextLength = text.size();
        }
        // The slot is read before the declaration runs: applying one may apply others through this table.
        ApplyDeclaration(name, declaration);
    }
}

// Applies the unimportant declarations and appends the rules that also have important ones to
// importantRules, in cascade order. The caller passes these to LoadImportantProperties later, once
// the other unimportant declarations are in.
void TQXHTMLStylesInfo::LoadUnimportantProperties(const TCustomQXTagInfo& tag, const TCustomQXTagInfoStack& context,
    const TQXCSSComplexSelectorList& selectors, std::vector<const TQXCSSItem*>& importantRules)
{
    // A rule applies once, where its most specific matching selector stands: the last one in cascade
    // order. So the list is searched from its end, and what is found applied from the front.
    // The lists are kept for the next element; nothing that applying a rule runs matches selectors, but a
    // call that came in while they are in use gets lists of its own.
    struct Scratch {
        std::vector<int> Candidates;
        std::vector<const TQXCSSItem*> Matched;
        bool InUse = false;
    };
    thread_local Scratch kept;
    Scratch own;
    Scratch& scratch = kept.InUse ? own : kept;
    scratch.InUse = true;
    // Frees the lists on every way out, including the early return below and an exception.
    fw::ScopeGuard release([&] { scratch.InUse = false; });
    std::vector<int>& candidates = scratch.Candidates;
    selectors.GetCandidates(tag, candidates);
    if (candidates.empty())
        return;
    // Few rules match an element: they are looked through in place until a set pays for itself.
    constexpr std::size_t searchedInPlace = 16;
    std::unordered_set<const TQXCSSItem*> seen;
    std::vector<const TQXCSSItem*>& matched = scratch.Matched;
    matched.clear();
    auto wasMatched = [&](const TQXCSSItem* rule) {
        // Both this test and the filling of the set below depend on the same limit: the set holds
        // all matches exactly when there are more than searchedInPlace of them.
        if (matched.size() <= searchedInPlace)
            return std::find(matched.begin(), matched.end(), rule) != matched.end();
        return seen.contains(rule);
    };
    for (auto i = candidates.rbegin(); i != candidates.rend(); ++i) {
        const auto& selector = selectors.Items(*i);
        const auto* rule = selector.CSSItem();
        // The rule is looked up first, which saves matching the weaker selectors of a rule already
        // found. Example: rule A has selectors at places 2 and 9, rule B at 5; the search finds A
        // at 9, B at 5 and skips A at 2, so B is applied before A.
        if (wasMatched(rule) || !selector.IsTagMatched(tag, context))
            continue;
        matched.push_back(rule);
        if (matched.size() > searchedInPlace) {
            // The 17th match brings all the earlier ones into the set at once; after that each new
            // match is added singly.
            if (seen.empty())
                seen.insert(matched.begin(), matched.end());
            else
                seen.insert(rule);
        }
    }
    for (auto it = matched.rbegin(); it != matched.rend(); ++it) {
        AddProperties((*it)->Properties(), 0);
        if ((*it)->HasImportantProperties())
            importantRules.push_back(*it);
    }
}

// Must run after the unimportant declarations, since a later declaration simply overwrites an
// earlier one. The rules are expected in the order in which LoadUnimportantProperties collected
// them.
void TQXHTMLStylesInfo::LoadImportantProperties(std::span<const TQXCSSItem* const> importantRules)
{
    for (const auto* rule : importantRules)
        AddProperties(rule->Properties(), 1);
}

void TQXHTMLStylesInfo::LoadInlineProperties(const TQXCSSList& rules, int importance)
{
    // For the important pass, rules without important declarations are skipped without walking
    // through their lines.
    for (int i = 0; i < rules.Count(); ++i)
        if (importance != 1 || rules[i]->HasImportantProperties())
            AddProperties(rules[i]->Properties(), importance);
}

void TQXHTMLStylesInfo::LoadBrowserProperties(
    const TCustomQXTagInfo& tag, const TCustomQXTagInfoStack& context, const TQXCSSList& rules, int count)
{
    // The rules of the enclosing elements and of the tag all go into this one style, the tag's
    // last, so where they set the same property the tag's own rule wins.
    auto apply = [&](const TCustomQXTagInfo& element) {
        int index = rules.GetItemIndexWithSelector(element.TagName(), count);
        if (index >= 0)
            AddProperties(rules[index]->Properties(), 0);
    };
    for (int i = 0; i < context.Count(); ++i)
        apply(*context.Items(i));
    apply(tag);
}

// Custom properties

void TQXHTMLStylesInfo::AddVariable(fw::UnicodeView name, fw::UnicodeView value)
{
    // Names are lowered here and again on lookup, so --Main and --main are one property. A later
    // value replaces an earlier one in the same style.
    FVariables[QXLowerCaseW(name)] = value;
}

// The nearest style that defines the name wins, so an inner element can redefine a property for
// its content. When nothing is found, value is left unchanged.
bool TQXHTMLStylesInfo::GetVariableValue(fw::UnicodeView name, TQXUnicodeString& value) const
{
    auto key = QXLowerCaseW(name);
    for (const auto* style = this; style != nullptr; style = style->FParent) {
        auto it = style->FVariables.find(key);
        if (it != style->FVariables.end()) {
            value = it->second;
            return true;
        }
    }
    return false;
}

bool TQXHTMLStylesInfo::NestsTooDeep(fw::UnicodeView text)
{
    // So deep a nesting needs more opening parentheses than nearly any value has characters.
    if (text.size() <= static_cast<std::size_t>(fw::MaxNestingDepth))
        return false;
    int level = 0;
    TQXCSSQuotes quotes;
    for (char16_t c : text) {
        // Parentheses inside quotes are plain characters and do not count as nesting.
        if (quotes.Skip(c))
            continue;
        // A closing parenthesis without an opening one is ignored; a negative level would let the
        // parentheses that follow nest deeper than the limit.
        if (c == u'(' && ++level > fw::MaxNestingDepth)
            return true;
        else if (c == u')' && level > 0)
            --level;
    }
    return false;
}

// Only a quick filter, which may say yes too often: "myvar(x)" passes here, but ProcessVariables
// sees the letter before "var(" and copies the text unchanged.
bool TQXHTMLStylesInfo::MayReferToVariables(fw::UnicodeView text)
{
    // "var(" in any case; only ASCII letters lower to these.
    for (std::size_t i = 0; i + 3 < text.size(); ++i)
        if ((text[i] | 0x20) == u'v' && (text[i + 1] | 0x20) == u'a' && (text[i + 2] | 0x20) == u'r'
            && text[i + 3] == u'(')
            return true;
    return false;
}

bool TQXHTMLStylesInfo::ProcessVariables(
    fw::UnicodeView text, TQXUnicodeString& result, std::vector<TQXUnicodeString>& visited) const
{
    // Parentheses nested beyond the shared limit fail at once, before any fallback is read.
    if (NestsTooDeep(text))
        return false;
    return ProcessVariables(text, result, visited, 0);
}

bool TQXHTMLStylesInfo::ProcessVariables(
    fw::UnicodeView text, TQXUnicodeString& result, std::vector<TQXUnicodeString>& visited, int depth) const
{
    // The result is built in one pass; a fallback is processed as a text of its own, which is what
    // scanning it again after inserting it amounts to.
    if (depth > fw::MaxNestingDepth)
        return false;
    result.clear();
    TQXCSSQuotes quotes;
    std::size_t i = 0;
    while (i < text.size()) {
        char16_t c = text[i];
        // The shortest reference, "var(--a)", has eight characters, hence the check on i + 7. The
        // quotes are asked first because they must see each character that is scanned, or their
        // state would be wrong later. A reference must stand at the start or after a blank, an
        // opening parenthesis or a comma.
        if (!quotes.Skip(c) && i + 7 < text.size()
            && (result.empty() || IsCSSBlank(result.back()) || result.back() == u'(' || result.back() == u',')
            && QXLowerCaseW(text.substr(i, 4)) == u"var(") {
            std::vector<TQXUnicodeString> params;
            // For a reference at index 0 the parameters begin at index 4, which is position 5 when
            // counted from one. The position left after the call serves below as the index where
            // scanning goes on.
            int pos = static_cast<int>(i) + 5;
            if (!GetFuncParameters(text, pos, params))
                return false;
            const auto& name = params[0];
            TQXUnicodeString value;
            TQXUnicodeString processed;
            bool found = false;
            // A name that is already being expanded counts as not found. With --a set to var(--b)
            // and --b to var(--a), the second visit to --a ends the circle and turns to the
            // fallback.
            if (name.size() >= 3 && name.starts_with(u"--")
                && std::find(visited.begin(), visited.end(), name) == visited.end() && GetVariableValue(name, value)) {
                // Fewer than three characters cannot contain a reference, so the value is used as
                // it is.
                if (value.size() < 3) {
                    processed = value;
                    found = true;
                } else {
                    // The name stays listed only while its own value is expanded, so one property
                    // may be used several times side by side.
                    visited.push_back(name);
                    found = ProcessVariables(value, processed, visited, depth + 1);
                    visited.pop_back();
                }
            }
            if (!found) {
                // Without a fallback a single unresolved reference makes the whole value fail, not
                // just this part of it.
                if (params.size() < 2)
                    return false;
                // A fallback may itself contain commas: var(--f, Arial, serif) arrives as three
                // parameters, and the last two are joined again into one text.
                TQXUnicodeString fallback;
                for (std::size_t k = 1; k < params.size(); ++k) {
                    if (k > 1)
                        fallback += u',';
                    fallback += params[k];
                }
                if (!ProcessVariables(fallback, processed, visited, depth + 1))
                    return false;
            }
            // The blanks keep the inserted value from merging with its neighbours: with --n set to
            // 10, var(--n)px becomes "10 px" and not the length 10px. They also let a reference
            // that follows directly be recognised.
            result += u' ';
            result += processed;
            result += u' ';
            // Checked after each insertion, because properties that each use another one twice
            // double the text at every level: ten levels already make 1024 copies.
            if (result.size() > QXCSSMaxSubstitutedLength)
                return false;
            i = std::size_t(pos);
            continue;
        }
        result += c;
        ++i;
    }
    return result.size() <= QXCSSMaxSubstitutedLength;
}

// Queries

double TQXHTMLStylesInfo::GetFontSize(double defaultSize) const
{
    // Evaluated only where the size is relative, so an absolute size ends the climb. The topmost
    // style falls back to defaultSize if it is positive, otherwise to the program's default.
    auto parentSize = [&] {
        if (FParent != nullptr)
            return FParent->GetFontSize(defaultSize);
        return defaultSize > 0 ? defaultSize : DefaultFontSizePt();
    };
    auto predefined = FontSize.PredefinedSize();
    if (predefined == htmlpsLarger)
        return parentSize() * 1.1;
    if (predefined == htmlpsSmaller)
        return parentSize() * 0.9;
    if (predefined != htmlpsNone) {
        // Maps one enum to the other by distance from the smallest size, so both must list the
        // sizes in the same order. The table holds half points, hence the division by two.
        auto type = static_cast<TQXFontSizeType>(qxfstXXSmall + (predefined - htmlpsXXSmall));
        return QXDefaultLoadProperties != nullptr ? QXDefaultLoadProperties->DefaultFontSizesDouble(type) / 2.0
                                                  : DefaultFontSizePt();
    }
    double value = FontSize.Value();
    switch (FontSize.Units()) {
    case htmluNone:
    case htmluPX:
        // There are 96 pixels and 72 points to the inch, so 16px gives 12 points. A number without
        // a unit counts as pixels.
        return value * 72 / 96;
    case htmluPT:
        return value;
    case htmluPC:
        return value * 12;
    case htmluIN:
        return value * 72;
    case htmluCM:
        return value * 72 / 2.54;
    case htmluMM:
        return value * 72 / 25.4;
    case htmluQ:
        // One q is a quarter of a millimetre, which makes 101.6 to the inch.
        return value * 72 / 101.6;
    case htmluEM:
        return parentSize() * value;
    case htmluEX:
        // An ex is taken as half an em, whatever the font.
        return parentSize() * value / 2;
    case htmluPercent:
        return parentSize() * value / 100;
    case htmluREM:
        // Based on the program's default size, not on the size of the topmost style or on
        // defaultSize.
        return value * DefaultFontSizePt();
    default:
        return defaultSize >= 0 ? defaultSize : DefaultFontSizePt();
    }
}

int TQXHTMLStylesInfo::GetFontSizePt(float defaultSize) const
{
    return fw::Round(GetFontSize(defaultSize));
}

int TQXHTMLStylesInfo::GetFontSizeHalfPt(int defaultSizeHalfPt) const
{
    // Doubled before rounding, so that half points survive: 10.6 points give 21.2 and thus 21,
    // where rounding first would give 22.
    return fw::Round(GetFontSize(defaultSizeHalfPt / 2.0) * 2);
}

// Must name the same cases for which GetFontSize asks the parent. If one were missing here, a
// child would inherit the factor and apply it a second time.
bool TQXHTMLStylesInfo::DoesFontSizeDependOnParent() const
{
    auto predefined = FontSize.PredefinedSize();
    if (predefined == htmlpsLarger || predefined == htmlpsSmaller)
        return true;
    if (predefined != htmlpsNone)
        return false;
    auto units = FontSize.Units();
    return units == htmluEM || units == htmluEX || units == htmluPercent;
}

fw::TAlphaColor TQXHTMLStylesInfo::GetActualNonMainColor(TQXHTMLColorEnum index) const
{
    const auto& color = Colors[index];
    // The current colour is the text colour of the style that holds the entry, also when the
    // recursion below has climbed to an outer inline element.
    if (color.UseCurrentColor())
        return Color;
    // Zero stands for no colour. An inline element inside another then shows the outer one's
    // colour; the climb stops at the first parent that is not inline.
    if (color.Color() == 0 && FIsForInlineTag && FParent != nullptr && FParent->FIsForInlineTag)
        return FParent->GetActualNonMainColor(index);
    return color.Color();
}

// Colour, style and thickness come from the nearest style that declares the line, not from this
// one. The thickness points into that style, so it is valid only as long as the style lives. On
// false the outputs are left untouched.
bool TQXHTMLStylesInfo::GetTextDecorationProperties(TQXHTMLTextDecorationLine line, fw::TAlphaColor& color,
    TQXHTMLTextDecorationStyle& style, const TQXHTMLSizeWithAuto*& thickness) const
{
    for (const auto* s = this; s != nullptr; s = s->FParent)
        if (s->TextDecorationLines.Has(line)) {
            color = s->GetActualNonMainColor(qxhtmlceTextDecoration);
            style = s->TextDecorationStyle;
            thickness = &s->SizesA[qxhtmlseTextDecorationThickness];
            return true;
        }
    return false;
}

bool TQXHTMLStylesInfo::HasTextDecoration(TQXHTMLTextDecorationLine line) const
{
    for (const auto* s = this; s != nullptr; s = s->FParent)
        if (s->TextDecorationLines.Has(line))
            return true;
    return false;
}

namespace {

bool HasBorderSide(
    TQXHTMLBorderStyle style, const TQXHTMLSize& width, const TQXHTMLColor& color, fw::TAlphaColor textColor)
{
    // All conditions must hold: a width of 3 with the style none makes no side, nor does a solid
    // one whose colour is zero. For the current colour it is the text colour that must not be
    // zero.
    return style != htmlbsNone && style != htmlbsHidden && width.Value() > 0
        && (color.UseCurrentColor() ? textColor : color.Color()) != 0;
}

} // namespace

bool TQXHTMLStylesInfo::HasBorderLeft() const
{
    return HasBorderSide(BorderLeftStyle, Sizes[qxhtmlseBorderLeftWidth], Colors[qxhtmlceBorderLeft], Color);
}

bool TQXHTMLStylesInfo::HasBorderTop() const
{
    return HasBorderSide(BorderTopStyle, Sizes[qxhtmlseBorderTopWidth], Colors[qxhtmlceBorderTop], Color);
}

bool TQXHTMLStylesInfo::HasBorderRight() const
{
    return HasBorderSide(BorderRightStyle, Sizes[qxhtmlseBorderRightWidth], Colors[qxhtmlceBorderRight], Color);
}

bool TQXHTMLStylesInfo::HasBorderBottom() const
{
    return HasBorderSide(BorderBottomStyle, Sizes[qxhtmlseBorderBottomWidth], Colors[qxhtmlceBorderBottom], Color);
}

bool TQXHTMLStylesInfo::IsVisible() const
{
    // One hidden style anywhere up the chain is enough, so an element set to visible inside a
    // hidden one still counts as hidden.
    for (const auto* s = this; s != nullptr; s = s->FParent)
        if (s->Visibility != htmlvVisible || s->Display == htmldNone)
            return false;
    return true;
}

} // namespace folian
