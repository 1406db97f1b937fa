/*
 * Reads CSS text into a list of rules. ReadCSS calls ReadStyle until the text is used up;
 * ReadStyle gathers selectors up to an opening brace, then declarations up to the closing one, and
 * calls itself for blocks of nested rules. Statements that end in a semicolon outside declarations
 * are checked for imports, which the host loads. A rule list either owns its rules or just points
 * to them, and this decides which form of Add it accepts. Positions passed between the reading
 * methods are 1-based.
 */
#include "formats/html/fmxQXCSSReader.h"

#include "foundation/fmxQXFileFuncs.h"
#include "foundation/fmxQXStrFuncs.h"
#include "framework/core/fwList.h"
#include "framework/core/fwStrUtils.h"
#include "framework/streaming/fwFiler.h"

#include <algorithm>
#include <array>
#include <string_view>

namespace folian {

namespace {

/// The properties whose values may hold image URLs, in lower case.
constexpr std::array<fw::UnicodeView, 4> ImageUrlPropertyNames{
    u"background", u"background-image", u"list-style", u"list-style-image"};

/// `QXLowerCaseW(text) == lowerWord`, without making the lower-case copy when the text is ASCII (which
/// lowers letter by letter).
bool IsLowerCaseOf(fw::UnicodeView text, fw::UnicodeView lowerWord)
{
    if (!std::all_of(text.begin(), text.end(), [](char16_t c) { return c < 0x80; }))
        return QXLowerCaseW(text) == lowerWord;
    // The subtraction wraps in 16 bits, so a character below `A` becomes large and one comparison
    // tests for A to Z. Flipping bit 0x20 then lowers the letter.
    return std::equal(text.begin(), text.end(), lowerWord.begin(), lowerWord.end(),
        [](char16_t c, char16_t lower) { return (char16_t(c - u'A') < 26 ? char16_t(c ^ 0x20) : c) == lower; });
}

/// The end of the run from `at` of characters that the rule reader copies as they stand: all but blanks
/// other than the space, quotes, "/", ":", ";", braces and parentheses.
std::size_t OrdinaryRunEnd(fw::UnicodeView text, std::size_t at)
{
    static constexpr auto special = [] {
        std::array<bool, 128> table{};
        for (char c : std::string_view("\t\n\r\"'/:;{}()"))
            table[static_cast<unsigned char>(c)] = true;
        return table;
    }();
    // Units from 128 up are ordinary, and the size test keeps them from indexing past the table.
    while (at < text.size() && !(text[at] < special.size() && special[text[at]]))
        ++at;
    return at;
}

bool StartsWithLower(fw::UnicodeView text, fw::UnicodeView lowerPrefix)
{
    return text.size() >= lowerPrefix.size() && QXLowerCaseW(text.substr(0, lowerPrefix.size())) == lowerPrefix;
}

bool IsAtRuleWithoutNestedProperties(fw::UnicodeView lowerName)
{
    static constexpr std::array<fw::UnicodeView, 7> names = {u"@color-profile", u"@counter-style", u"@font-face",
        u"@font-palette-values", u"@page", u"@property", u"@styleset"};
    for (auto name : names)
        if (name == lowerName)
            return true;
    return false;
}

// Decides whether the rules inside a block are kept. A `@layer` block is; a `@media` block is when
// the host accepts its queries or there is no host; other at-rules are not.
bool CanProcessSubProperties(IQXCSSHost* host, const TQXStringList& selectors)
{
    if (selectors.Count() == 0)
        return false;
    auto first = QXLowerCaseW(selectors[0]);
    if (first.starts_with(u"@layer"))
        return true;
    if (!first.starts_with(u"@media"))
        return false;
    std::vector<TQXUnicodeString> queries;
    // Cuts off the six characters of `@media`, which leaves the first query.
    queries.push_back(first.substr(6));
    for (int i = 1; i < selectors.Count(); ++i)
        queries.push_back(selectors[i]);
    return host == nullptr || host->CheckMediaQueries(queries);
}

/// The index just after the comment that opens at `at`, or the end of the text when it is not closed.
std::size_t SkipComment(fw::UnicodeView text, std::size_t at)
{
    auto end = text.find(u"*/", at + 2);
    return end == fw::UnicodeView::npos ? text.size() : end + 2;
}

/// The index of the brace that closes a block whose content starts at `at`, or the end of the text.
std::size_t FindBlockEnd(fw::UnicodeView text, std::size_t at)
{
    int level = 0;
    TQXCSSQuotes quotes;
    for (std::size_t i = at; i < text.size(); ++i) {
        char16_t c = text[i];
        if (quotes.Skip(c))
            continue;
        // SkipComment gives the index after the comment, and the loop adds one, hence the minus
        // one.
        if (c == u'/' && i + 1 < text.size() && text[i + 1] == u'*')
            i = SkipComment(text, i) - 1;
        else if (c == u'{')
            ++level;
        else if (c == u'}') {
            if (level == 0)
                return i;
            --level;
        }
    }
    return text.size();
}

/// What `fw::Trim` keeps, in place.
fw::UnicodeView TrimmedView(fw::UnicodeView text, bool left = true)
{
    // The result is a view into the caller's text and lives no longer than that text. Control
    // characters are trimmed as well, since they lie below the space.
    std::size_t b = 0;
    std::size_t e = text.size();
    while (left && b < e && text[b] <= u' ')
        ++b;
    while (e > b && text[e - 1] <= u' ')
        --e;
    return text.substr(b, e - b);
}

void AddProperty(fw::UnicodeView name, fw::UnicodeView rawValue, TQXStringList& properties, bool& hasImportant,
    fw::UnicodeView basePath)
{
    if (name.empty() || name[0] == u'@')
        return;
    fw::UnicodeView value = TrimmedView(rawValue);
    bool important = false;
    // Splits off a closing `!important` in upper or lower case, with blanks allowed after the
    // mark. `red ! important` leaves `red !` and then the value `red`. Without the mark the word
    // stays part of the value.
    if (value.size() >= 9 && IsLowerCaseOf(value.substr(value.size() - 9), u"important")) {
        fw::UnicodeView rest = TrimmedView(value.substr(0, value.size() - 9), false);
        if (!rest.empty() && rest.back() == u'!') {
            rest.remove_suffix(1);
            value = TrimmedView(rest);
            important = true;
            hasImportant = true;
        }
    }
    const bool image = std::any_of(ImageUrlPropertyNames.begin(), ImageUrlPropertyNames.end(),
        [&](auto lower) { return name.size() == lower.size() && IsLowerCaseOf(name, lower); });
    TQXUnicodeString line;
    line.reserve(name.size() + 1 + value.size() + (image ? 1 + basePath.size() : 0));
    line += name;
    line += u'=';
    line += value;
    // A relative URL can't be resolved without its base path, so the path is stored in the same
    // line behind a mark.
    if (image) {
        line += QXCSSBasePathMark;
        line += basePath;
    }
    properties.AddWithInt(line, important ? 1 : 0);
}

void ProcessStatementWithoutProperties(fw::UnicodeView statement, fw::UnicodeView basePath, IQXCSSHost* host)
{
    if (!StartsWithLower(statement, u"@import"))
        return;
    auto rest = statement.substr(7);
    // A blank must follow, so a longer word that begins with `@import` isn't taken for one.
    if (rest.empty() || !IsCSSBlank(rest[0]))
        return;
    std::vector<TQXUnicodeString> parts;
    QXCSSSplit(rest, u" ", u"(", parts);
    if (parts.empty())
        return;
    auto url = GetImportUrl(parts[0]);
    if (url.empty())
        return;
    // The parts after the URL are the conditions, which are tested before the host is asked to
    // load anything.
    parts.erase(parts.begin());
    if (host != nullptr && CanImportExternalStyles(host, parts))
        host->LoadExternalCSS(QXGetFullPath(url, basePath), 0);
}

} // namespace

// Rule lists

int TQXCSSList::Append(TQXCSSItem* item)
{
    FStyles.push_back(item);
    item->FIndex = Count() - 1;
    return item->FIndex;
}

int TQXCSSList::Add(fw::Owned<TQXCSSItem> item)
{
    if (!FOwnStyles)
        throw fw::EListError(u"The list does not own its rules");
    // Room is made first, so that storing the owner can't run out of memory once the raw pointer
    // is in `FStyles`.
    FOwned.reserve(FOwned.size() + 1);
    int index = Append(item.get());
    FOwned.push_back(std::move(item));
    return index;
}

int TQXCSSList::Add(TQXCSSItem* item)
{
    if (FOwnStyles)
        throw fw::EListError(u"The list owns its rules");
    return Append(item);
}

void TQXCSSList::Delete(int index)
{
    // Called for its range check, which raises an error before anything is erased.
    Items(index);
    FStyles.erase(FStyles.begin() + index);
    // In an owning list both vectors run in step, so the same index is erased from each.
    if (FOwnStyles)
        FOwned.erase(FOwned.begin() + index);
}

void TQXCSSList::Clear()
{
    FStyles.clear();
    // The rules are destroyed when this local goes out of scope, at which point the list is
    // already empty.
    auto owned = std::move(FOwned);
    FOwned.clear();
}

void TQXCSSList::ClearKeepingSpare()
{
    // The first rule is emptied and set aside for NewItem to hand out again. Its slot in `FOwned`
    // has been moved from, so Clear must follow.
    if (FOwnStyles && !FSpare && !FOwned.empty()) {
        FSpare = std::move(FOwned.front());
        FSpare->FSelectors.Clear();
        FSpare->FProperties.Clear();
    }
    Clear();
}

fw::Owned<TQXCSSItem> TQXCSSList::NewItem(int priority)
{
    if (!FSpare)
        return fw::Make<TQXCSSItem>(priority);
    // A reused rule has to look new. Its selectors and properties were emptied by
    // ClearKeepingSpare, and the other fields are reset here.
    fw::Owned<TQXCSSItem> item = std::move(FSpare);
    item->FPriority = priority;
    item->FIsInline = false;
    item->FIndex = 0;
    item->FHasImportantProperties = false;
    return item;
}

int TQXCSSList::IndexOf(const TQXCSSItem* item) const
{
    for (std::size_t i = 0; i < FStyles.size(); ++i)
        if (FStyles[i] == item)
            return static_cast<int>(i);
    return -1;
}

TQXCSSItem* TQXCSSList::Items(int index) const
{
    if (index < 0 || index >= Count())
        fw::detail::RaiseListIndexError(index);
    return FStyles[static_cast<std::size_t>(index)];
}

int TQXCSSList::GetItemIndexWithSelector(fw::UnicodeView selector, int maxCount) const
{
    int count = std::min(maxCount, Count());
    for (int i = 0; i < count; ++i) {
        const auto& selectors = FStyles[static_cast<std::size_t>(i)]->Selectors();
        for (int j = 0; j < selectors.Count(); ++j)
            if (QXCompareTextsW(selectors[j], selector) == 0)
                return i;
    }
    return -1;
}

void TQXCSSList::ReplaceValuesFor(fw::UnicodeView selector, int maxCount, std::span<const fw::UnicodeView> names,
    std::span<const fw::UnicodeView> values)
{
    // Just the first rule with this selector is changed, and nothing happens when there is none.
    // Names and values pair up by position, and a surplus in either is ignored.
    int index = GetItemIndexWithSelector(selector, maxCount);
    if (index < 0)
        return;
    auto& properties = Items(index)->Properties();
    for (std::size_t i = 0; i < names.size() && i < values.size(); ++i) {
        TQXUnicodeString line(names[i]);
        line += u'=';
        line += values[i];
        int found = -1;
        for (int j = 0; j < properties.Count() && found < 0; ++j)
            if (QXCompareTextsW(properties.Names(j), names[i]) == 0)
                found = j;
        if (found >= 0)
            properties.Put(found, line);
        else
            properties.AddWithInt(line, 0);
    }
}

// The reader

void TQXCSSReader::ReadCSS(
    fw::UnicodeView text, TQXCSSList& styles, int priority, bool readProps, fw::UnicodeView basePath, IQXCSSHost* host)
{
    int pos = 1;
    // ReadStyle returns false once `pos` is outside the text and otherwise moves it forward, so
    // the loop ends. A true result doesn't mean that a rule was added.
    while (ReadStyle(text, pos, readProps, priority, styles, basePath, host))
        ;
}

bool TQXCSSReader::ReadStyle(fw::UnicodeView text, int& pos, bool readProps, int priority, TQXCSSList& styles,
    fw::UnicodeView basePath, IQXCSSHost* host, int depth)
{
    if (pos < 1 || std::size_t(pos) > text.size())
        return false;
    auto item = styles.NewItem(priority);
    item->FIsInline = readProps;
    auto& selectors = item->FSelectors;
    auto& properties = item->FProperties;

    TQXUnicodeString current;
    TQXUnicodeString name;
    char16_t quote = 0;
    bool valueFlag = false;
    bool done = false;
    // Inline text has no selector or brace in front, so its reading starts with the declarations.
    bool declarations = readProps;
    // Parentheses open in the current value: a semicolon inside them (a data URL) belongs to the value.
    int parentheses = 0;
    auto endDeclaration = [&] {
        if (valueFlag)
            AddProperty(name, current, properties, item->FHasImportantProperties, basePath);
        valueFlag = false;
        parentheses = 0;
        current.clear();
        name.clear();
    };

    std::size_t i = std::size_t(pos - 1);
    while (i < text.size() && !done) {
        if (quote != 0) {
            // A quoted run goes over whole, with its closing quote.
            const std::size_t close = text.find(quote, i);
            const std::size_t stop = close == fw::UnicodeView::npos ? text.size() : close + 1;
            current.append(text.substr(i, stop - i));
            if (close != fw::UnicodeView::npos)
                quote = 0;
            i = stop;
            continue;
        }
        if (const std::size_t stop = OrdinaryRunEnd(text, i); stop > i) {
            current.append(text.substr(i, stop - i));
            i = stop;
            continue;
        }
        char16_t c = text[i];
        switch (c) {
        case u'\t':
        case u'\n':
        case u'\r':
            current += u' ';
            break;
        case u'"':
        case u'\'':
            quote = c;
            current += c;
            break;
        case u'/':
            if (i + 1 < text.size() && text[i + 1] == u'*') {
                i = SkipComment(text, i);
                continue;
            }
            current += c;
            break;
        case u':':
            // The first colon of a declaration ends the name. Later ones, as in a URL, belong to
            // the value, and those before the brace, as in `a:hover`, to the selector.
            if (!declarations || valueFlag)
                current += c;
            else {
                name.assign(TrimmedView(current));
                current.clear();
                valueFlag = true;
                parentheses = 0;
            }
            break;
        case u';':
            if (declarations) {
                if (valueFlag && parentheses > 0)
                    current += c;
                else
                    endDeclaration();
            } else {
                ProcessStatementWithoutProperties(fw::Trim(current), basePath, host);
                current.clear();
            }
            break;
        case u'{': {
            // An opening brace among declarations drops the selectors, so the properties of this
            // rule apply to none.
            if (declarations) {
                selectors.Clear();
                current += c;
                break;
            }
            std::vector<TQXUnicodeString> entries;
            bool ok = QXCSSSplit(current, u",", u"([", entries);
            selectors.Clear();
            // When the selector text can't be split, the brace is taken as part of it and reading
            // goes on to the next brace.
            if (!ok) {
                current += c;
                break;
            }
            for (auto& entry : entries)
                selectors.Add(entry);
            current.clear();
            if (entries.empty() || entries[0][0] != u'@' || IsAtRuleWithoutNestedProperties(QXLowerCaseW(entries[0]))) {
                declarations = true;
                valueFlag = false;
                break;
            }
            // A block of nested rules.
            std::size_t contentStart = i + 1;
            // This bounds the recursion: a block at the limit is skipped by scanning for its end.
            if (depth + 1 >= fw::MaxNestingDepth) {
                i = FindBlockEnd(text, contentStart);
            } else {
                TQXCSSList scratch(true);
                // A rejected block is read as well, into a list that is thrown away, because
                // reading it is what finds its end.
                TQXCSSList& target = CanProcessSubProperties(host, selectors) ? styles : scratch;
                int nested = static_cast<int>(contentStart) + 1;
                while (std::size_t(nested) <= text.size() && !SkipToClosingCurlyBracket(text, nested))
                    ReadStyle(text, nested, false, 0, target, basePath, host, depth + 1);
                i = std::size_t(nested - 1);
            }
            // The same item goes on to read what follows the block, so the at-rule must not stay
            // among its selectors. `i` stands on the closing brace, which its case below passes
            // over because `declarations` is still false.
            selectors.Clear();
            continue;
        }
        case u'}':
            if (declarations) {
                // The last declaration may lack its semicolon, so it is added here. After a
                // semicolon the name is empty and AddProperty ignores the call.
                AddProperty(name, current, properties, item->FHasImportantProperties, basePath);
                done = true;
            }
            break;
        case u'(':
            ++parentheses;
            current += c;
            break;
        case u')':
            if (parentheses > 0)
                --parentheses;
            current += c;
            break;
        default:
            current += c;
            break;
        }
        ++i;
    }
    pos = static_cast<int>(i) + 1;
    // Text may end without a closing brace, as inline styles do, and its last declaration still
    // counts.
    if (declarations && !done && !current.empty())
        AddProperty(name, current, properties, item->FHasImportantProperties, basePath);
    // With no properties, `p {}` is still kept, but leftover text without a selector and an empty
    // at-rule are dropped.
    if (properties.Count() == 0 && (selectors.Count() == 0 || selectors[0].starts_with(u'@')))
        return true;
    styles.Add(std::move(item));
    return true;
}

// Returns true with `pos` on the closing brace or past the end, which stops the loop over nested
// rules. If other content comes first, it returns false and leaves `pos` alone, so ReadStyle
// starts there.
bool TQXCSSReader::SkipToClosingCurlyBracket(fw::UnicodeView text, int& pos)
{
    if (pos < 1 || std::size_t(pos) > text.size())
        return false;
    std::size_t i = std::size_t(pos - 1);
    while (i < text.size()) {
        char16_t c = text[i];
        if (IsCSSBlank(c))
            ++i;
        else if (c == u'/' && i + 1 < text.size() && text[i + 1] == u'*'
            && text.find(u"*/", i + 2) != fw::UnicodeView::npos)
            i = SkipComment(text, i);
        else if (c == u'}') {
            pos = static_cast<int>(i) + 1;
            return true;
        } else
            return false;
    }
    pos = static_cast<int>(text.size()) + 1;
    return true;
}

// Imports

TQXUnicodeString GetImportUrl(fw::UnicodeView text)
{
    // `url("a.css")` has 12 characters, so the 7 from index 4 on are the quoted name between the
    // parentheses.
    if (StartsWithLower(text, u"url(") && text.size() >= 5 && text.back() == u')')
        return QXCSSUnquote(fw::Trim(text.substr(4, text.size() - 5)));
    // A lone quote is both first and last character, so two characters are required.
    if (text.size() > 1 && IsCSSQuote(text.front()) && text.back() == text.front())
        return QXCSSUnquote(text);
    return {};
}

bool MayHaveImageUrl(fw::UnicodeView lowerCaseName)
{
    // The comparison is exact, so the name must be in lower case. AddProperty uses the same table
    // to choose the values that carry a base path.
    return std::find(ImageUrlPropertyNames.begin(), ImageUrlPropertyNames.end(), lowerCaseName)
        != ImageUrlPropertyNames.end();
}

bool CanImportExternalStyles(IQXCSSHost* host, std::span<const TQXUnicodeString> conditions)
{
    if (conditions.empty())
        return true;
    // A layer name doesn't decide whether the sheet is loaded, so it is skipped. This narrows the
    // local view and leaves the caller's list alone.
    if (StartsWithLower(conditions[0], u"layer"))
        conditions = conditions.subspan(1);
    if (conditions.empty())
        return true;
    // An import with a supports condition is refused, also when a layer stands before it.
    if (StartsWithLower(conditions[0], u"supports("))
        return false;
    TQXUnicodeString joined;
    for (const auto& condition : conditions) {
        joined += condition;
        joined += u' ';
    }
    // From `layer(base) screen`, just `screen` and a trailing space reach the host. Without a host
    // the conditions count as met.
    return host == nullptr || host->CheckMediaQueriesStr(joined);
}

} // namespace folian
