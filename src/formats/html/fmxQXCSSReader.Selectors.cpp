/*
 * Turns CSS selector text into objects that can be matched against elements. The selector list
 * parses the selectors of a rule; a complex selector splits its text into compounds, and
 * TQXCompoundParser reads each compound character by character. Positions passed between parse
 * methods are 1-based, while the code inside uses 0-based indexes. AddFromList keeps the list in
 * cascade order, and an index over the rightmost compounds, built on demand, narrows it to
 * candidates for an element. Matching then starts at the element and works up the stack of its
 * ancestors.
 */
#include "formats/html/fmxQXCSSReader.h"

#include "foundation/fmxQXStrFuncs.h"
#include "foundation/fmxQXUni.h"
#include "framework/core/fwStrUtils.h"

#include <algorithm>
#include <cstdint>
#include <optional>

namespace folian {

namespace {

// Code units from 0x80 up pass, so letters beyond ASCII and both halves of a surrogate pair belong
// to names. A leading digit passes too: `#1a` gives the ID `1a`.
bool IsNameChar(char16_t c)
{
    return c == u'-' || c == u'_' || (c >= u'0' && c <= u'9') || (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z')
        || c >= 0x80;
}

bool IsHex(char16_t c)
{
    return (c >= u'0' && c <= u'9') || (c >= u'A' && c <= u'F') || (c >= u'a' && c <= u'f');
}

/// Removes a universal namespace prefix ("|" or "*|") from a name of two characters or more.
void RemoveUniversalNamespace(TQXUnicodeString& name)
{
    if (name.size() < 2)
        return;
    if (name[0] == u'|')
        name.erase(0, 1);
    else if (name.size() > 2 && name[0] == u'*' && name[1] == u'|')
        name.erase(0, 2);
}

/// Reads the CSS escape whose backslash stands at `at`: its text and the index after it. Nothing for a
/// backslash that escapes nothing (a blank or the end follows, or the code point is 0).
std::optional<TQXUnicodeString> ReadEscape(fw::UnicodeView text, std::size_t at, std::size_t& next)
{
    std::size_t j = at + 1;
    if (j >= text.size() || IsCSSBlank(text[j]))
        return std::nullopt;
    std::uint32_t code = 0;
    int digits = 0;
    // Six hex digits at most form one code point, so `code` can't overflow. In `\41 b` the digits
    // give 0x41, the letter A; the blank that ends them is swallowed and `next` stands at `b`.
    while (j < text.size() && j - (at + 1) < 6) {
        char16_t c = text[j];
        if (IsHex(c)) {
            code = code * 16 + static_cast<std::uint32_t>(fw::HexDigitValue(c));
            ++digits;
            ++j;
        } else if (digits > 0) {
            if (IsCSSBlank(c))
                ++j;
            break;
        } else {
            ++j;
            // A surrogate pair is returned whole, because either half alone would become the
            // replacement character below.
            if (c >= 0xD800 && c < 0xDC00 && j < text.size() && text[j] >= 0xDC00 && text[j] < 0xE000) {
                next = j + 1;
                return TQXUnicodeString(text.substr(at + 1, 2));
            }
            code = c;
            break;
        }
    }
    if (code == 0)
        return std::nullopt;
    if (code > 0x10FFFF || (code >= 0xD800 && code < 0xE000))
        code = 0xFFFD;
    next = j;
    return QXU_UnicodeCharToUTF16(static_cast<char32_t>(code));
}

} // namespace

// Compound selectors

/// The state machine that reads one compound selector.
struct TQXCompoundParser {
    TQXCSSCompoundSelector& Sel;
    fw::UnicodeView Text;
    // Index of the next character to read. When the compound ends at a blank or combinator, it
    // stays on that character for the complex selector to see.
    std::size_t I = 0;
    TQXSelectorReadState State = srsTagName;
    // Text of the ID, class, pseudo-class or attribute value being read, stored in `Sel` when that
    // part ends.
    TQXUnicodeString Value;
    TQXUnicodeString AttrName;
    // The entry that SetRule and StoreValue change. AddAttrName sets it, so it has to succeed
    // first.
    int AttrIndex = -1;
    char16_t Quote = 0;
    // Parentheses open inside a pseudo-class. Above 0, blanks, dots and combinators are plain text
    // of its argument.
    int Level = 0;
    bool Invalid = false;

    char16_t Next() const { return I + 1 < Text.size() ? Text[I + 1] : char16_t(0); }
    bool IsEnd(char16_t c) const
    {
        // A single `|` separates a namespace from a name; two in a row end the compound.
        return IsCSSBlank(c) || c == u'+' || c == u'>' || c == u'~' || (c == u'|' && Next() == u'|');
    }
    static bool StartsPart(char16_t c) { return c == u'#' || c == u'.' || c == u':' || c == u'['; }

    void FinalizeTagName()
    {
        // The prefix goes first, so that `*|*` shrinks to `*` and then to an empty name, which
        // IsTagMatched accepts for any tag.
        RemoveUniversalNamespace(Sel.FTagName);
        if (Sel.FTagName == u"*")
            Sel.FTagName.clear();
    }
    /// Adds the collected ID, class or pseudo-class; false for an empty one.
    bool AddValue()
    {
        if (Value.empty())
            return false;
        // `State` tells what kind of part was collected, so a caller must add the value before
        // EnterPart switches to the next part.
        switch (State) {
        case srsID:
            Sel.FIDs.push_back(Value);
            break;
        case srsClassName:
            Sel.FClasses.Add(Value);
            break;
        default:
            Sel.FPseudoClasses.push_back(Value);
            break;
        }
        Value.clear();
        return true;
    }
    // Stores the name as `name=` with the rule for mere existence. An operator read later replaces
    // the rule, and StoreValue appends the value to the same line, so `[lang|="en"]` ends up as
    // `lang=en`.
    bool AddAttrName()
    {
        if (AttrName.empty())
            return false;
        RemoveUniversalNamespace(AttrName);
        AttrName += u'=';
        AttrIndex = Sel.FAttributes.AddWithInt(AttrName, qxcssamExists);
        AttrName.clear();
        return true;
    }
    void SetRule(TQXCSSAttributeMatchRule rule) { Sel.FAttributes.SetIntData(AttrIndex, rule); }
    void StoreValue()
    {
        auto line = Sel.FAttributes[AttrIndex];
        line += Value;
        Sel.FAttributes.Put(AttrIndex, line);
        Value.clear();
    }
    static std::optional<TQXCSSAttributeMatchRule> RuleOf(char16_t c)
    {
        switch (c) {
        case u'=':
            return qxcssamEqual;
        case u'~':
            return qxcssamHasItem;
        case u'^':
            return qxcssamBeginsWith;
        case u'$':
            return qxcssamEndsWith;
        case u'*':
            return qxcssamContains;
        case u'|':
            return qxcssamLanguageCode;
        default:
            return std::nullopt;
        }
    }
    // Expects a character that passed StartsPart: whatever is not `#`, `.` or `:` is taken as `[`.
    void EnterPart(char16_t c)
    {
        Value.clear();
        State = c == u'#' ? srsID : c == u'.' ? srsClassName : c == u':' ? srsPseudoClass : srsAttributeName;
    }
    bool CollectsText() const
    {
        return State == srsTagName || State == srsID || State == srsClassName || State == srsPseudoClass
            || State == srsAttributeName || State == srsAttributeValue;
    }
    // Escaped text arrives here without the character checks in Step, so `.a\.b` is one class
    // named `a.b` and not two classes.
    void AppendText(fw::UnicodeView piece)
    {
        if (State == srsTagName)
            Sel.FTagName += piece;
        else if (State == srsAttributeName)
            AttrName += piece;
        else
            Value += piece;
    }

    /// Handles the character at `I`; advances `I` itself.
    void Step()
    {
        char16_t c = Text[I];
        if (c == u'\\') {
            std::size_t next = 0;
            // Escapes are resolved before the state is looked at, so an escaped quote or bracket
            // can't close anything.
            if (auto escape = ReadEscape(Text, I, next)) {
                if (!CollectsText()) {
                    Invalid = true;
                    return;
                }
                AppendText(*escape);
                I = next;
                return;
            }
            // A backslash that escapes nothing is an error in plain text, but inside quotes or
            // parentheses it goes on as an ordinary character.
            if (Quote == 0 && Level == 0) {
                Invalid = true;
                return;
            }
        }
        // A `return` in these cases leaves `I` where it is, while a `break` reaches the `++I` at
        // the end. A character that ends the compound must not be skipped.
        switch (State) {
        case srsTagName:
            if (IsNameChar(c) || c == u'*' || (c == u'|' && Next() != u'|'))
                Sel.FTagName += c;
            else if (IsEnd(c)) {
                FinalizeTagName();
                State = srsFinished;
                return;
            } else if (StartsPart(c)) {
                FinalizeTagName();
                EnterPart(c);
            } else
                Invalid = true;
            break;
        case srsID:
        case srsClassName:
            if (IsNameChar(c))
                Value += c;
            else if (IsEnd(c)) {
                Invalid = !AddValue();
                State = srsFinished;
                return;
            } else if (StartsPart(c)) {
                Invalid = !AddValue();
                EnterPart(c);
            } else
                Invalid = true;
            break;
        case srsPseudoClass:
            StepPseudoClass(c);
            if (State == srsFinished)
                return;
            break;
        case srsAttributeName:
            if (IsCSSBlank(c)) {
                if (!AttrName.empty()) {
                    AddAttrName();
                    State = srsAfterAttributeName;
                }
            } else if (c == u'=') {
                Invalid = !AddAttrName();
                // Without a name no attribute entry was made, and the rule would have nothing to
                // change.
                SetRuleSafe(qxcssamEqual);
                State = srsAttributeValue;
            } else if (c == u'$' || c == u'*' || c == u'^' || c == u'~' || c == u'|') {
                if (!AddAttrName()) {
                    Invalid = true;
                    return;
                }
                auto rule = RuleOf(c);
                if (rule && Next() == u'=') {
                    SetRule(*rule);
                    State = srsAttributeValue;
                    // Steps over the first character of the operator; the shared `++I` below steps
                    // over the `=`.
                    ++I;
                } else if (c == u'*' || c == u'|')
                    AttrName = c;
                else
                    Invalid = true;
            } else if (c == u']') {
                Invalid = !AddAttrName();
                State = srsAfterAttribute;
            } else if (IsNameChar(c))
                AttrName += c;
            else
                Invalid = true;
            break;
        case srsAfterAttributeName:
            if (IsCSSBlank(c))
                break;
            if (c == u'=') {
                SetRule(qxcssamEqual);
                State = srsAttributeValue;
            } else if (auto rule = RuleOf(c); rule && Next() == u'=') {
                SetRule(*rule);
                State = srsAttributeValue;
                ++I;
            } else if (c == u']')
                State = srsAfterAttribute;
            else
                Invalid = true;
            break;
        case srsAttributeValue:
            // Inside quotes, blanks and brackets are part of the value until the same quote
            // character returns.
            if (Quote != 0) {
                if (c == Quote) {
                    Quote = 0;
                    StoreValue();
                    State = srsAfterAttributeValue;
                } else
                    Value += c;
            } else if (IsCSSQuote(c)) {
                // A quote may open a value but not stand in the middle of an unquoted one.
                if (Value.empty())
                    Quote = c;
                else
                    Invalid = true;
            } else if (IsCSSBlank(c)) {
                if (!Value.empty()) {
                    StoreValue();
                    State = srsAfterAttributeValue;
                }
            } else if (c == u']') {
                StoreValue();
                State = srsAfterAttribute;
            } else if (IsNameChar(c))
                Value += c;
            else
                Invalid = true;
            break;
        case srsAfterAttributeValue:
            if (IsCSSBlank(c))
                break;
            if (c == u']')
                State = srsAfterAttribute;
            else if ((c == u'i' || c == u's') && Next() == u']') {
                // One integer holds both the rule and the case flag. The modulo removes the flag,
                // and `i` adds it again on top of the rule; IsTagMatched takes the two apart in
                // the same way.
                auto rule = Sel.FAttributes.IntData(AttrIndex) % QXCSSAttributeIgnoreCase;
                Sel.FAttributes.SetIntData(AttrIndex, c == u'i' ? rule + QXCSSAttributeIgnoreCase : rule);
                State = srsAfterAttribute;
                ++I;
            } else
                Invalid = true;
            break;
        case srsAfterAttribute:
            // After `]` either another part or the end must follow, so `[a]b` is refused.
            if (StartsPart(c))
                EnterPart(c);
            else if (IsEnd(c)) {
                State = srsFinished;
                return;
            } else
                Invalid = true;
            break;
        case srsFinished:
            return;
        }
        ++I;
    }

    void SetRuleSafe(TQXCSSAttributeMatchRule rule)
    {
        if (!Invalid)
            SetRule(rule);
    }

    void StepPseudoClass(char16_t c)
    {
        // Parentheses in quotes are not counted, so a `)` in a string can't close the argument.
        if (Quote != 0) {
            Value += c;
            if (c == Quote)
                Quote = 0;
        } else if (c == u'(') {
            Value += c;
            ++Level;
        } else if (c == u')') {
            if (Level == 0)
                Invalid = true;
            else {
                Value += c;
                --Level;
            }
        } else if (IsCSSQuote(c)) {
            if (Level == 0)
                Invalid = true;
            else {
                Quote = c;
                Value += c;
            }
        } else if (IsEnd(c) || c == u'#' || c == u'.' || c == u'[') {
            // Inside parentheses these characters belong to the argument, so `:not(.a > b)` is
            // collected whole.
            if (Level > 0)
                Value += c;
            else {
                Invalid = !AddValue();
                if (IsEnd(c))
                    State = srsFinished;
                else
                    EnterPart(c);
            }
        } else if (c == u':') {
            // A colon straight after the first is kept: `::before` is stored as `:before`, which
            // ApplyPseudoClasses doesn't recognise, so the selector counts as unsupported. In
            // `:root:first-child` the third part's colon comes after text and stores `root` first.
            if (!Value.empty() && Level == 0)
                Invalid = !AddValue();
            else
                Value += c;
        } else if (c == u'|') {
            if (Level > 0)
                Value += c;
            else
                Invalid = true;
        } else if (IsNameChar(c) || Level > 0)
            Value += c;
        else
            Invalid = true;
    }

    bool Run()
    {
        // IsEnd counts blanks, so leading ones, as after a `>`, would finish the compound before
        // it began.
        while (I < Text.size() && IsCSSBlank(Text[I]))
            ++I;
        while (I < Text.size() && !Invalid && State != srsFinished)
            Step();
        if (Invalid || Quote != 0 || Level != 0)
            return false;
        // The text may end in the middle of a part, so the last name is completed here. An
        // attribute that lacks its `]` is refused.
        switch (State) {
        case srsTagName:
            FinalizeTagName();
            return true;
        case srsID:
        case srsClassName:
        case srsPseudoClass:
            return AddValue();
        case srsAttributeName:
        case srsAfterAttributeName:
        case srsAttributeValue:
        case srsAfterAttributeValue:
            return false;
        default:
            return true;
        }
    }
};

void TQXCSSCompoundSelector::Clear()
{
    FTagName.clear();
    FClasses.Clear();
    FAttributes.Clear();
    FIDs.clear();
    FPseudoClasses.clear();
    FNthChildList.clear();
    FIsFirstChild = false;
    FIsRoot = false;
}

bool TQXCSSCompoundSelector::Parse(fw::UnicodeView text, int& pos)
{
    Clear();
    // `pos` is 1-based on entry and on return, and a value below 1 starts at the first character.
    TQXCompoundParser parser{*this, text, pos > 0 ? std::size_t(pos - 1) : 0};
    bool ok = parser.Run();
    pos = static_cast<int>(parser.I) + 1;
    return ok;
}

void TQXCSSCompoundSelector::ApplyPseudoClasses()
{
    // Goes backwards, so that erasing an entry doesn't shift those still to be visited.
    for (std::size_t k = FPseudoClasses.size(); k-- > 0;) {
        auto lower = QXLowerCaseW(FPseudoClasses[k]);
        int a = 0;
        int b = 0;
        if (lower == u"root")
            FIsRoot = true;
        else if (lower == u"first-child")
            FIsFirstChild = true;
        else if (lower.starts_with(u"nth-child(") && ProcessNthChild(lower, a, b))
            AddNthChild(a, b);
        else
            continue;
        // A recognised pseudo-class now lives on as a flag or an An+B pair. What stays in the list
        // is unsupported.
        FPseudoClasses.erase(FPseudoClasses.begin() + static_cast<std::ptrdiff_t>(k));
    }
}

bool TQXCSSCompoundSelector::IsSupported()
{
    // This has to run before matching, since IsTagMatched refuses a compound with entries left in
    // this list. More than one ID is refused because matching compares just the first.
    ApplyPseudoClasses();
    return FPseudoClasses.empty() && FIDs.size() < 2;
}

std::uint32_t TQXCSSCompoundSelector::GetSpecificity() const
{
    // The weights keep the three kinds apart: `div.note#x` gives 1 + 256 + 65536 = 65793. This
    // holds while classes and attributes together number fewer than 256.
    std::uint32_t result = FTagName.empty() ? 0 : 1;
    result += 256u * static_cast<std::uint32_t>(FClasses.Count() + FAttributes.Count());
    result += 65536u * static_cast<std::uint32_t>(FIDs.size());
    return result;
}

bool TQXCSSCompoundSelector::IsTagMatched(const TCustomQXTagInfo& tag, int depth) const
{
    if (!FPseudoClasses.empty())
        return false;
    // Depth is the number of ancestors on the stack, so it is 0 for the outermost element.
    if (FIsRoot && depth != 0)
        return false;
    if (FIsFirstChild && tag.IndexInParent() != 0)
        return false;
    // IndexInParent counts from 0, while An+B positions count from 1.
    for (const auto& nth : FNthChildList)
        if (!IsAnBMatch(nth.A, nth.B, tag.IndexInParent() + 1))
            return false;
    if (!FTagName.empty() && !fw::SameText(FTagName, tag.TagName()))
        return false;
    if (!FIDs.empty() && !fw::SameText(FIDs[0], tag.ID()))
        return false;
    if (FClasses.Count() > 0) {
        const auto* classes = tag.Classes();
        if (classes == nullptr)
            return false;
        for (int i = 0; i < FClasses.Count(); ++i)
            if (classes->IndexOf(FClasses[i]) < 0)
                return false;
    }
    if (FAttributes.Count() == 0)
        return true;
    const auto* attributes = tag.Attributes();
    if (attributes == nullptr)
        return false;
    for (int i = 0; i < FAttributes.Count(); ++i) {
        // The attribute must be present whatever the rule; the rule then judges its value.
        int index = attributes->IndexOfName(FAttributes.Names(i));
        if (index < 0)
            return false;
        auto rule = static_cast<TQXCSSAttributeMatchRule>(FAttributes.IntData(i) % QXCSSAttributeIgnoreCase);
        bool ignoreCase = FAttributes.IntData(i) >= QXCSSAttributeIgnoreCase;
        auto wanted = FAttributes.ValueFromIndex(i);
        auto actual = attributes->ValueFromIndex(index);
        if (ignoreCase) {
            wanted = QXLowerCaseW(wanted);
            actual = QXLowerCaseW(actual);
        }
        bool ok = true;
        switch (rule) {
        case qxcssamExists:
            break;
        case qxcssamEqual:
            ok = actual == wanted;
            break;
        case qxcssamHasItem:
            if (!wanted.empty()) {
                // The value is split at spaces and a whole item must match, so `note` isn't found
                // in `footnote`.
                TQXStringList items;
                items.ExtractFrom(QXAnsiCharSet(" "), {}, actual, {});
                ok = items.IndexOf(wanted) >= 0;
            }
            break;
        case qxcssamBeginsWith:
            ok = actual.starts_with(wanted);
            break;
        case qxcssamEndsWith:
            ok = actual.ends_with(wanted);
            break;
        case qxcssamContains:
            // Each string contains the empty text, so that case is ruled out first and matches
            // nothing.
            ok = !wanted.empty() && actual.find(wanted) != TQXUnicodeString::npos;
            break;
        case qxcssamLanguageCode:
            // `en` matches `en` and `en-GB` but not `eng`, because a hyphen has to follow the
            // prefix.
            ok = actual == wanted
                || (actual.size() > wanted.size() && actual.starts_with(wanted) && actual[wanted.size()] == u'-');
            break;
        default:
            ok = false;
            break;
        }
        if (!ok)
            return false;
    }
    return true;
}

// Complex selectors

bool TQXCSSComplexSelector::Parse(fw::UnicodeView text)
{
    FItems.clear();
    if (text.empty())
        return false;
    // True where a compound may begin without a combinator: at the start and after a blank.
    bool startNew = true;
    std::size_t i = 0;
    while (i < text.size()) {
        char16_t c = text[i];
        if (IsCSSBlank(c)) {
            startNew = true;
            ++i;
            continue;
        }
        if (c == u'+' || c == u'~' || c == u'|')
            return false;
        TQXCSSSelectorCombinator combinator = qxssscDescendant;
        int pos = static_cast<int>(i) + 1;
        // The combinator is kept by the compound on its right: in `ul > li` the entry for `li`
        // holds the child link.
        if (c == u'>') {
            if (FItems.empty())
                return false;
            combinator = qxssscChild;
            ++pos;
        } else if (!startNew)
            return false;
        auto compound = fw::Make<TQXCSSCompoundSelector>(combinator);
        // Compounds read earlier stay in `FItems` after a failure, so the caller should drop the
        // object, as AddFromItem does.
        if (!compound->Parse(text, pos) || !compound->IsSupported())
            return false;
        FItems.push_back(std::move(compound));
        startNew = false;
        // `pos` is 1-based. Taking the maximum moves on by at least one character, so the loop
        // ends whatever the compound consumed.
        i = std::max<std::size_t>(std::size_t(pos - 1), i + 1);
    }
    if (FItems.empty())
        return false;
    CalcSpecificity();
    return true;
}

void TQXCSSComplexSelector::CalcSpecificity()
{
    FSpecificity = 0;
    for (const auto& item : FItems)
        FSpecificity += item->GetSpecificity();
}

bool TQXCSSComplexSelector::IsTagMatched(const TCustomQXTagInfo& tag, const TCustomQXTagInfoStack& context) const
{
    if (FItems.empty() || !FItems.back()->IsTagMatched(tag, context.Count()))
        return false;
    int parentIndex = context.Count() - 1;
    // `link` is the combinator between the compound matched last and the one to its left.
    auto link = FItems.back()->Combinator();
    // Works from right to left. For `ul li a` with the stack html, ul, li, the element matches
    // `a`, index 2 matches `li`, and the search for `ul` begins at index 1 and ends there.
    for (std::size_t k = FItems.size() - 1; k-- > 0;) {
        const auto& compound = *FItems[k];
        int matched = -1;
        if (link == qxssscChild) {
            if (parentIndex >= 0 && compound.IsTagMatched(*context.Items(parentIndex), parentIndex))
                matched = parentIndex;
        } else {
            for (int j = parentIndex; j >= 0 && matched < 0; --j)
                if (compound.IsTagMatched(*context.Items(j), j))
                    matched = j;
        }
        if (matched < 0)
            return false;
        // Compounds further left must match above this ancestor, so no element is used twice.
        parentIndex = matched - 1;
        link = compound.Combinator();
    }
    return true;
}

// Selector lists

namespace {

// Orders by priority, then specificity, then position of the rule, lowest first. Two selectors of
// one rule with equal specificity compare as equal, so a stable sort is needed to keep their
// written order.
bool ComesBefore(const fw::Owned<TQXCSSComplexSelector>& a, const fw::Owned<TQXCSSComplexSelector>& b)
{
    const auto* itemA = a->CSSItem();
    const auto* itemB = b->CSSItem();
    if (itemA->Priority() != itemB->Priority())
        return itemA->Priority() < itemB->Priority();
    if (a->Specificity() != b->Specificity())
        return a->Specificity() < b->Specificity();
    return itemA->Index() < itemB->Index();
}

} // namespace

// Appends without sorting; AddFromList does that afterwards. A selector that can't be parsed is
// left out, while the others of the rule are still used. Sorting reads the rule through the
// selector, so `item` must outlive the entries.
void TQXCSSComplexSelectorList::AddFromItem(const TQXCSSItem& item)
{
    const auto& selectors = item.Selectors();
    for (int i = 0; i < selectors.Count(); ++i) {
        auto selector = fw::Make<TQXCSSComplexSelector>(&item);
        if (selector->Parse(selectors[i])) {
            FItems.push_back(std::move(selector));
            FIndexValid = false;
        }
    }
}

void TQXCSSComplexSelectorList::AddFromList(const TQXCSSList& list, int firstIndex)
{
    auto oldCount = static_cast<std::ptrdiff_t>(FItems.size());
    for (int i = std::max(firstIndex, 0); i < list.Count(); ++i)
        AddFromItem(*list[i]);
    // The old entries are in order already: sort the new ones and merge.
    std::stable_sort(FItems.begin() + oldCount, FItems.end(), ComesBefore);
    // On ties the old entries stay in front. Merging may move entries, so indexes from an earlier
    // GetCandidates call no longer hold.
    std::inplace_merge(FItems.begin(), FItems.begin() + oldCount, FItems.end(), ComesBefore);
    FIndexValid = false;
}

// Files each selector under one key of its rightmost compound: the ID, else the first class, else
// the tag, else the universal bucket. An element without that key can't match, so leaving out the
// other buckets loses nothing. Keys are in lower case, like those GetCandidates looks up.
void TQXCSSComplexSelectorList::BuildIndex() const
{
    FByID.clear();
    FByClass.clear();
    FByType.clear();
    FUniversal.clear();
    FIndexValid = true;
    for (std::size_t i = 0; i < FItems.size(); ++i) {
        // Parse refuses a selector without compounds, so there is a last one to take.
        const auto& rightmost = FItems[i]->Items(FItems[i]->Count() - 1);
        const int index = static_cast<int>(i);
        if (!rightmost.IDs().empty())
            FByID[QXLowerCaseW(rightmost.IDs()[0])].push_back(index);
        else if (rightmost.Classes().Count() > 0)
            FByClass[QXLowerCaseW(rightmost.Classes()[0])].push_back(index);
        else if (!rightmost.TagName().empty())
            FByType[QXLowerCaseW(rightmost.TagName())].push_back(index);
        else
            FUniversal.push_back(index);
    }
}

// Gives the indexes of selectors that may match, in ascending order. IsTagMatched still has to
// confirm them, since the index looks at a single key of a single compound.
void TQXCSSComplexSelectorList::GetCandidates(const TCustomQXTagInfo& tag, std::vector<int>& indexes) const
{
    indexes.clear();
    if (!FIndexValid)
        BuildIndex();
    if (FItems.empty())
        return;
    // Each bucket is ascending and a selector stands in one bucket only: one bucket needs no sorting, and
    // only a class named twice on the element gives an index twice.
    int buckets = 0;
    auto add = [&](const std::vector<int>& bucket) {
        if (bucket.empty())
            return;
        indexes.insert(indexes.end(), bucket.begin(), bucket.end());
        ++buckets;
    };
    auto addFrom = [&](const Buckets& map, fw::UnicodeView name) {
        if (map.empty())
            return;
        const TQXLowerCaseKey key(name);
        if (auto it = map.find(key.View()); it != map.end())
            add(it->second);
    };
    add(FUniversal);
    if (!tag.TagName().empty())
        addFrom(FByType, tag.TagName());
    if (!tag.ID().empty())
        addFrom(FByID, tag.ID());
    if (const auto* classes = tag.Classes())
        for (int i = 0; i < classes->Count() && !FByClass.empty(); ++i)
            addFrom(FByClass, (*classes)[i]);
    // Joined buckets are out of order: 2, 5 from the universal bucket and 0, 3 from the tag arrive
    // as 2, 5, 0, 3 and leave as 0, 2, 3, 5.
    if (buckets > 1) {
        std::sort(indexes.begin(), indexes.end());
        indexes.erase(std::unique(indexes.begin(), indexes.end()), indexes.end());
    }
}

// An+B

bool ProcessNthChild(fw::UnicodeView pseudoClass, int& a, int& b)
{
    // The prefix, the keywords and `n` are compared as they stand, so the text must be in lower
    // case; ApplyPseudoClasses sees to that.
    constexpr fw::UnicodeView prefix = u"nth-child(";
    if (!pseudoClass.starts_with(prefix))
        return false;
    std::vector<TQXUnicodeString> params;
    int pos = static_cast<int>(prefix.size()) + 1;
    if (!GetFuncParameters(pseudoClass, pos, params) || params.size() != 1)
        return false;
    const auto& formula = params[0];
    if (formula == u"odd") {
        a = 2;
        b = 1;
        return true;
    }
    if (formula == u"even") {
        a = 2;
        b = 0;
        return true;
    }
    auto onlySign = [](const TQXUnicodeString& s) { return s.size() == 1 && (s[0] == u'+' || s[0] == u'-'); };
    // Empty text counts as 0. The limit is checked before the sign is applied, so the result fits
    // an int either way, and -2147483648 is refused.
    auto toInt = [](const TQXUnicodeString& s, int& value) {
        if (s.empty()) {
            value = 0;
            return true;
        }
        fw::UnicodeView digits = s;
        bool negative = false;
        if (digits[0] == u'+' || digits[0] == u'-') {
            negative = digits[0] == u'-';
            digits.remove_prefix(1);
        }
        auto parsed = fw::TryStrToInt64(digits);
        if (!parsed || *parsed > 2147483647LL)
            return false;
        value = static_cast<int>(negative ? -*parsed : *parsed);
        return true;
    };
    // Text before `n` goes to `aText`, and text after it stays in `buffer`. `2n+1` gives a = 2 and
    // b = 1. A plain `5` has no `n`, so `aText` stays empty, a is 0 and b is 5.
    TAnBParseState state = anbItem1;
    TQXUnicodeString buffer;
    TQXUnicodeString aText;
    for (char16_t c : formula) {
        bool digit = c >= u'0' && c <= u'9';
        bool sign = c == u'+' || c == u'-';
        if (state == anbItem1) {
            if ((sign && buffer.empty()) || digit)
                buffer += c;
            else if (c == u'n') {
                // A missing number before `n` means 1 with the sign kept, so `-n` gives -1.
                aText = buffer.empty() ? TQXUnicodeString(u"1") : onlySign(buffer) ? buffer + u"1" : buffer;
                buffer.clear();
                state = anbItem2;
            } else
                return false;
        } else {
            // Blanks may stand around the sign, as in `2n + 1`, but not after the digits have
            // begun.
            if (IsCSSBlank(c) && (buffer.empty() || onlySign(buffer)))
                continue;
            if ((sign && buffer.empty()) || digit)
                buffer += c;
            else
                return false;
        }
    }
    // A sign without digits, as in `2n+`, is not a number.
    if (onlySign(buffer))
        return false;
    return toInt(aText, a) && toInt(buffer, b);
}

bool IsAnBMatch(int a, int b, int position)
{
    // 64 bits keep the subtraction from overflowing when `b` is a large negative number.
    std::int64_t offset = std::int64_t(position) - b;
    // With no step, only position `b` matches. Returning here also avoids a division by zero.
    if (a == 0)
        return offset == 0;
    // The number of steps must be whole and not negative. For `-n+3`, position 2 gives -1 / -1 = 1
    // and matches, while position 4 gives 1 / -1 = -1 and doesn't.
    return offset % a == 0 && offset / a >= 0;
}

} // namespace folian
