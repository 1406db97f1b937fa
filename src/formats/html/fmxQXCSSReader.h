#pragma once

// CSS rules and selectors. The rule reader is one forward scan over a style sheet or a declaration list: it
// keeps selectors as text and declarations as name=value lines, and skips what it cannot use without
// reporting it. Selectors are parsed later into compound and complex selectors, sorted into cascade order
// and matched against the elements of the HTML being read, which the reader describes by records derived
// from `TCustomQXTagInfo`.

#include "formats/html/fmxQXHtmlTypes.Values.h"
#include "foundation/fmxQXClasses.h"
#include "foundation/fmxQXTypes.h"
#include "framework/core/fwObject.h"

#include <cstdint>
#include <span>
#include <unordered_map>
#include <vector>

namespace folian {

// Rules

/// One rule, or one declaration block of a `style` attribute.
class TQXCSSItem : public fw::TObject {
public:
    /// Cascade levels: 0 for user-agent rules and rules nested in "@media" or "@layer", 1 for the rules of
    /// style elements and sheets, 2 for a `style` attribute.
    explicit TQXCSSItem(int priority) : FPriority(priority) { }

    /// One selector text per entry, trimmed, case kept.
    TQXStringList& Selectors() { return FSelectors; }
    const TQXStringList& Selectors() const { return FSelectors; }
    /// One line name=value per declaration; the entry's integer is 1 for an important one, else 0.
    TQXStringList& Properties() { return FProperties; }
    const TQXStringList& Properties() const { return FProperties; }
    int Priority() const { return FPriority; }
    /// True for a block read as a declaration list from the start.
    bool IsInline() const { return FIsInline; }
    void SetIsInline(bool value) { FIsInline = value; }
    /// The position in the list that the rule was added to: the last tie-break of the cascade.
    int Index() const { return FIndex; }
    bool HasImportantProperties() const { return FHasImportantProperties; }

private:
    friend class TQXCSSList;
    friend class TQXCSSReader;

    TQXStringList FSelectors;
    TQXStringList FProperties;
    int FPriority = 0;
    bool FIsInline = false;
    int FIndex = 0;
    bool FHasImportantProperties = false;
};

/// A list of rules in reading order. An owning list frees its rules when they leave it; rules keep their
/// addresses while others are added.
class TQXCSSList {
public:
    explicit TQXCSSList(bool ownStyles) : FOwnStyles(ownStyles) { }
    TQXCSSList(const TQXCSSList&) = delete;
    TQXCSSList& operator=(const TQXCSSList&) = delete;

    /// Appends the rule and sets its `Index` to its position. An owning list takes it over; a list that
    /// does not own its rules refuses it with fw::EListError.
    int Add(fw::Owned<TQXCSSItem> item);
    /// Appends a rule owned elsewhere to a list that does not own its rules (fw::EListError for one that
    /// does), and sets its `Index`.
    int Add(TQXCSSItem* item);
    void Delete(int index);
    void Clear();
    /// Frees the rules as `Clear` does, but an owning list keeps one of them for `NewItem`: a list that is
    /// read into again and again then makes no new rule for each reading.
    void ClearKeepingSpare();
    /// A new empty rule of that priority, to be added to this list: the kept one when there is one.
    fw::Owned<TQXCSSItem> NewItem(int priority);
    int IndexOf(const TQXCSSItem* item) const;
    int Count() const { return static_cast<int>(FStyles.size()); }
    /// fw::EListError for a bad index.
    TQXCSSItem* Items(int index) const;
    TQXCSSItem* operator[](int index) const { return Items(index); }
    bool OwnStyles() const { return FOwnStyles; }

    /// The index of the first of the first `maxCount` rules whose selectors hold `selector` (compared
    /// without regard to case), or -1.
    int GetItemIndexWithSelector(fw::UnicodeView selector, int maxCount) const;
    /// In the rule found by `GetItemIndexWithSelector`, sets each name to its value, replacing the
    /// declaration of that name or appending a normal one. Nothing happens when no such rule exists.
    void ReplaceValuesFor(fw::UnicodeView selector, int maxCount, std::span<const fw::UnicodeView> names,
        std::span<const fw::UnicodeView> values);

private:
    int Append(TQXCSSItem* item);

    std::vector<TQXCSSItem*> FStyles;
    /// In an owning list, the rules of `FStyles` at the same positions.
    std::vector<fw::Owned<TQXCSSItem>> FOwned;
    fw::Owned<TQXCSSItem> FSpare;
    bool FOwnStyles = false;
};

/// What the rule reader asks of the HTML reader that runs it: media queries and external sheets.
class IQXCSSHost {
public:
    /// True when any query of the list passes (an empty list passes).
    virtual bool CheckMediaQueries(std::span<const TQXUnicodeString> queries) = 0;
    /// The same for a comma-separated query list in one text.
    virtual bool CheckMediaQueriesStr(fw::UnicodeView queries) = 0;
    /// Reads the named sheet and adds its rules to the reader's rules; code page 0 lets the sheet decide.
    virtual void LoadExternalCSS(fw::UnicodeView fileName, std::uint32_t defaultCodePage) = 0;

protected:
    virtual ~IQXCSSHost() = default;
};

/// Reads CSS text into rules. Nothing raises and nothing is reported.
class TQXCSSReader {
public:
    /// Reads `text` from its start into `styles`, a list that owns its rules: a style sheet, or with
    /// `readProps` a bare declaration list. Relative URLs resolve against `basePath`. Without a host, media queries
    /// pass and "@import" loads nothing.
    static void ReadCSS(fw::UnicodeView text, TQXCSSList& styles, int priority, bool readProps,
        fw::UnicodeView basePath, IQXCSSHost* host);
    /// Reads one rule or statement from the 1-based `pos` and leaves `pos` after it; adds at most one rule.
    /// False only when `pos` was past the end on entry. At-rule blocks nested deeper than
    /// fw::MaxNestingDepth are skipped whole.
    static bool ReadStyle(fw::UnicodeView text, int& pos, bool readProps, int priority, TQXCSSList& styles,
        fw::UnicodeView basePath, IQXCSSHost* host, int depth = 0);
    /// Skips blanks and comments: true with `pos` on a closing brace or at the end; false, with `pos` as
    /// it was, at anything else.
    static bool SkipToClosingCurlyBracket(fw::UnicodeView text, int& pos);
};

/// The URL of an "@import": the inside of url(...) or of a quoted text, unquoted; empty for anything else.
TQXUnicodeString GetImportUrl(fw::UnicodeView text);
/// True for the lower-case names of the properties whose values may hold image URLs.
bool MayHaveImageUrl(fw::UnicodeView lowerCaseName);
/// Whether an "@import" with these conditions after its URL applies: layers are skipped, "supports("
/// refuses, media queries decide.
bool CanImportExternalStyles(IQXCSSHost* host, std::span<const TQXUnicodeString> conditions);

// Elements

/// One element of the HTML being read, as the selectors see it. The reader's element records derive from
/// it and fill these fields.
class TCustomQXTagInfo : public fw::TObject {
public:
    /// Lower-case.
    const TQXUnicodeString& TagName() const { return FTagName; }
    const TQXUnicodeString& ID() const { return FID; }
    /// The class names; null without a class attribute.
    const TQXStringList* Classes() const { return FClasses.get(); }
    /// Lines name=value with lower-case names; may be null when the element has none.
    const TQXStringList* Attributes() const { return FAttributes.get(); }
    /// The 0-based position among the parent's child elements.
    int IndexInParent() const { return FIndexInParent; }

protected:
    TQXUnicodeString FTagName;
    TQXUnicodeString FID;
    fw::Owned<TQXStringList> FClasses;
    fw::Owned<TQXStringList> FAttributes;
    int FIndexInParent = 0;
};

/// The open elements around the element being styled: index 0 is the root, `Count` - 1 the parent.
class TCustomQXTagInfoStack : public fw::TObject {
public:
    virtual int Count() const = 0;
    virtual const TCustomQXTagInfo* Items(int index) const = 0;
};

// Selectors

FW_ENUM(TQXCSSSelectorCombinator, std::uint8_t, qxssscDescendant, qxssscChild, qxssscGeneralSibling,
    qxssscAdjacentSibling, qxssscColumn)
/// The rules of [a], [a=v], [a~=v], [a^=v], [a$=v], [a*=v] and [a|=v].
FW_ENUM(TQXCSSAttributeMatchRule, std::uint8_t, qxcssamExists, qxcssamEqual, qxcssamHasItem, qxcssamBeginsWith,
    qxcssamEndsWith, qxcssamContains, qxcssamLanguageCode)
FW_ENUM(TQXSelectorReadState, std::uint8_t, srsTagName, srsID, srsClassName, srsPseudoClass, srsAttributeName,
    srsAfterAttributeName, srsAttributeValue, srsAfterAttributeValue, srsAfterAttribute, srsFinished)
FW_ENUM(TAnBParseState, std::uint8_t, anbItem1, anbItem2)

/// An attribute condition's integer holds the rule plus this flag when case is ignored.
inline constexpr std::int64_t QXCSSAttributeIgnoreCase = 256;

/// One An+B formula.
struct TQXNthChildItem {
    int A = 0;
    int B = 0;
};

/// One compound selector: a type, classes, IDs, attribute conditions and the supported pseudo-classes.
class TQXCSSCompoundSelector {
public:
    explicit TQXCSSCompoundSelector(TQXCSSSelectorCombinator combinator) : FCombinator(combinator) { }

    /// Empty for any element.
    const TQXUnicodeString& TagName() const { return FTagName; }
    const std::vector<TQXUnicodeString>& IDs() const { return FIDs; }
    const TQXStringList& Classes() const { return FClasses; }
    /// Lines name=value; the integer is the match rule plus `QXCSSAttributeIgnoreCase` for the i flag.
    const TQXStringList& Attributes() const { return FAttributes; }
    const std::vector<TQXUnicodeString>& PseudoClasses() const { return FPseudoClasses; }
    /// How this compound relates to the one on its left.
    TQXCSSSelectorCombinator Combinator() const { return FCombinator; }
    const std::vector<TQXNthChildItem>& NthChildList() const { return FNthChildList; }
    bool IsFirstChild() const { return FIsFirstChild; }
    void SetIsFirstChild(bool value) { FIsFirstChild = value; }
    bool IsRoot() const { return FIsRoot; }
    void SetIsRoot(bool value) { FIsRoot = value; }

    void Clear();
    /// Reads one compound selector from the 1-based `pos` after leading blanks; `pos` is left on the
    /// character that ended it, or past the end. False for anything that is not one.
    bool Parse(fw::UnicodeView text, int& pos);
    /// Turns root, first-child and nth-child into flags and formulas.
    void ApplyPseudoClasses();
    /// False when another pseudo-class (or a pseudo-element) is left, or with two IDs or more.
    bool IsSupported();
    /// 1 for a type, 256 for each class and attribute condition, 65536 for each ID.
    std::uint32_t GetSpecificity() const;
    bool IsTagMatched(const TCustomQXTagInfo& tag, int depth) const;
    void AddNthChild(int a, int b) { FNthChildList.push_back({a, b}); }

private:
    friend struct TQXCompoundParser;

    TQXUnicodeString FTagName;
    TQXStringList FClasses;
    TQXStringList FAttributes;
    std::vector<TQXUnicodeString> FIDs;
    std::vector<TQXUnicodeString> FPseudoClasses;
    TQXCSSSelectorCombinator FCombinator = qxssscDescendant;
    bool FIsFirstChild = false;
    bool FIsRoot = false;
    std::vector<TQXNthChildItem> FNthChildList;
};

/// A complex selector: compounds joined by descendant and child combinators, leftmost first.
class TQXCSSComplexSelector {
public:
    explicit TQXCSSComplexSelector(const TQXCSSItem* item) : FCSSItem(item) { }

    std::uint32_t Specificity() const { return FSpecificity; }
    /// The rule the selector came from; not owned.
    const TQXCSSItem* CSSItem() const { return FCSSItem; }
    int Count() const { return static_cast<int>(FItems.size()); }
    const TQXCSSCompoundSelector& Items(int index) const { return *FItems[static_cast<std::size_t>(index)]; }

    /// False for an empty text and for anything outside the supported grammar.
    bool Parse(fw::UnicodeView text);
    void CalcSpecificity();
    /// The rightmost compound matches `tag` at depth `context.Count()`, the others its ancestors.
    bool IsTagMatched(const TCustomQXTagInfo& tag, const TCustomQXTagInfoStack& context) const;

private:
    std::vector<fw::Owned<TQXCSSCompoundSelector>> FItems;
    std::uint32_t FSpecificity = 0;
    const TQXCSSItem* FCSSItem = nullptr;
};

/// Selectors in cascade order: by the rule's priority, then specificity, then the rule's index.
class TQXCSSComplexSelectorList {
public:
    int Count() const { return static_cast<int>(FItems.size()); }
    const TQXCSSComplexSelector& Items(int index) const { return *FItems[static_cast<std::size_t>(index)]; }
    void Clear()
    {
        FItems.clear();
        FIndexValid = false;
    }

    /// Adds a selector for every selector text of the rule that parses; others are dropped.
    void AddFromItem(const TQXCSSItem& item);
    /// `AddFromItem` for the rules from `firstIndex` to the end, then restores cascade order.
    void AddFromList(const TQXCSSList& list, int firstIndex);
    /// The indexes, ascending, of the selectors that may match the element: those whose rightmost compound
    /// names its id, one of its classes or its type, and those that name none of these.
    void GetCandidates(const TCustomQXTagInfo& tag, std::vector<int>& indexes) const;

private:
    /// Hashes keys so that views find them.
    struct KeyHash {
        using is_transparent = void;
        std::size_t operator()(fw::UnicodeView key) const { return std::hash<fw::UnicodeView>{}(key); }
    };
    using Buckets = std::unordered_map<TQXUnicodeString, std::vector<int>, KeyHash, std::equal_to<>>;

    void BuildIndex() const;

    std::vector<fw::Owned<TQXCSSComplexSelector>> FItems;
    // The selectors by the lower-case id, first class or type of their rightmost compound, each ascending;
    // the others, which any element may match, in `FUniversal`.
    mutable Buckets FByID;
    mutable Buckets FByClass;
    mutable Buckets FByType;
    mutable std::vector<int> FUniversal;
    mutable bool FIndexValid = false;
};

/// The formula of a lower-case "nth-child(...)" pseudo-class; false when it is not one.
bool ProcessNthChild(fw::UnicodeView pseudoClass, int& a, int& b);
/// True when the 1-based position is A×n+B for some n ≥ 0.
bool IsAnBMatch(int a, int b, int position);

} // namespace folian
