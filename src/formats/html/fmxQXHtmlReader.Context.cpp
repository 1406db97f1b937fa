// The open elements: element records, the stack, the element-name tables, the processing of one start or
// end tag with its implied starts and ends, and the loader's tag handlers.

#include "formats/html/fmxQXHtmlReader.h"
#include "foundation/fmxQXHtmlSave.h"
#include "framework/core/fwException.h"
#include "framework/core/fwFormat.h"
#include "framework/core/fwList.h"
#include "framework/core/fwScopeGuard.h"
#include "framework/streaming/fwFiler.h"

#include <algorithm>
#include <array>
#include <utility>

namespace folian {

namespace {

// The element count is written out for each table: a name too many does not compile, while a name
// too few leaves an empty view at the end, which TagKinds would enter as a name of its own.
template <std::size_t N> using NameTable = std::array<fw::UnicodeView, N>;

// The order inside the tables carries no meaning, because TagKinds merges them into one hash
// table. A name may stand in several of them.
constexpr NameTable<30> InlineTags{u"a", u"abbr", u"acronym", u"b", u"bdo", u"big", u"br", u"cite", u"code", u"dfn",
    u"em", u"font", u"i", u"input", u"kbd", u"label", u"mark", u"q", u"s", u"samp", u"select", u"small", u"span",
    u"strike", u"strong", u"sub", u"sup", u"tt", u"u", u"var"};
constexpr NameTable<14> VoidTags{u"area", u"base", u"basefont", u"br", u"col", u"embed", u"hr", u"img", u"input",
    u"link", u"meta", u"source", u"track", u"wbr"};
constexpr NameTable<49> BlockTags{u"address", u"article", u"aside", u"blockquote", u"body", u"center", u"col",
    u"colgroup", u"dd", u"details", u"dialog", u"dir", u"div", u"dl", u"dt", u"fieldset", u"figcaption", u"figure",
    u"footer", u"h1", u"h2", u"h3", u"h4", u"h5", u"h6", u"head", u"header", u"hgroup", u"html", u"li", u"listing",
    u"main", u"menu", u"nav", u"noscript", u"ol", u"p", u"pre", u"section", u"summary", u"table", u"tbody", u"td",
    u"tfoot", u"th", u"thead", u"tr", u"ul", u"video"};
constexpr NameTable<14> FormattingTags{
    u"a", u"b", u"big", u"code", u"em", u"font", u"i", u"nobr", u"s", u"small", u"strike", u"strong", u"tt", u"u"};
constexpr NameTable<7> IsolateTags{u"applet", u"caption", u"marquee", u"object", u"td", u"template", u"th"};
constexpr NameTable<11> HeadContentTags{
    u"?xml", u"base", u"basefont", u"bgsound", u"body", u"head", u"link", u"meta", u"script", u"style", u"title"};

/// The kinds of element that the name tables give a name.
enum TagKind : std::uint8_t {
    // Each kind is one bit, so the kinds of a name add up: br is inline and void, 1 + 2 = 3; td is
    // block and isolate, 4 + 16 = 20; body is block and head content, 4 + 32 = 36.
    tkInline = 1,
    tkVoid = 2,
    tkBlock = 4,
    tkFormatting = 8,
    tkIsolate = 16,
    tkHeadContent = 32,
};

/// The name tables merged into one hash table, so that a name is looked up once for all its kinds: the
/// reader asks for every tag, and again for the open elements it walks.
const TQXNameTable<std::uint8_t, 256>& TagKinds()
{
    // Built on the first call and constant from then on, so the pointers that Find returns into it
    // stay valid.
    static const auto table = [] {
        TQXNameTable<std::uint8_t, 256> kinds;
        auto add = [&kinds](std::span<const fw::UnicodeView> names, TagKind kind) {
            // The bits are or-ed in, so a later table adds to what an earlier one gave: br holds 1
            // after the inline table and 3 after the void table.
            for (fw::UnicodeView name : names)
                kinds.Entry(name) |= kind;
        };
        add(InlineTags, tkInline);
        add(VoidTags, tkVoid);
        add(BlockTags, tkBlock);
        add(FormattingTags, tkFormatting);
        add(IsolateTags, tkIsolate);
        add(HeadContentTags, tkHeadContent);
        return kinds;
    }();
    return table;
}

// A name that is in none of the tables has no kind, so the answer is false for every kind asked.
// The name is looked up as it is given; IsHeadContentTag is the one query here that lowers its
// case first.
bool HasKind(fw::UnicodeView name, TagKind kind)
{
    const std::uint8_t* kinds = TagKinds().Find(name);
    return kinds && (*kinds & kind) != 0;
}

// Checked at compile time: each frequent name must map to its own position in the list. CountName
// uses that position as the index of a counter, so a wrong mapping would mix the counts of two
// elements.
constexpr bool FrequentNamesAllFound()
{
    for (std::size_t i = 0; i < QXFrequentTagNames.size(); ++i)
        if (QXFrequentTagNameIndex(QXFrequentTagNames[i]) != static_cast<int>(i))
            return false;
    return true;
}
static_assert(FrequentNamesAllFound());

// Covers names such as ?xml and those that start with an exclamation mark. These never go onto the
// stack and imply no html or body.
bool IsMarkupDeclaration(fw::UnicodeView name)
{
    return !name.empty() && (name[0] == u'!' || name[0] == u'?');
}

} // namespace

// TQXTagInfo

TQXTagInfo::TQXTagInfo(fw::UnicodeView tagName)
{
    FTagName = tagName;
}

// Creates the list on first use, so that an element without attributes costs no list. Code that
// only reads should go through the const overload, which creates nothing for the element.
TQXStringList& TQXTagInfo::Attributes()
{
    if (!FAttributes)
        FAttributes = fw::Make<TQXStringList>();
    return *FAttributes;
}

const TQXStringList& TQXTagInfo::Attributes() const
{
    // Shared by every element without attributes, and never changed.
    static const fw::Owned<TQXStringList> none = fw::Make<TQXStringList>();
    return FAttributes ? *FAttributes : *none;
}

TQXUnicodeString TQXTagInfo::Attribute(fw::UnicodeView name) const
{
    return TQXUnicodeString(AttributeView(name));
}

// The result points into the attribute list and lasts only as long as that line is unchanged;
// Attribute gives a copy instead. A missing attribute and one with an empty value both come back
// empty.
fw::UnicodeView TQXTagInfo::AttributeView(fw::UnicodeView name) const
{
    const int i = FAttributes ? FAttributes->IndexOfName(name) : -1;
    if (i < 0)
        return {};
    const fw::UnicodeView line = (*FAttributes)[i];
    // Only the first separator splits the line, so with an equals sign as separator, href=x?a=1
    // gives x?a=1.
    const std::size_t at = line.find(FAttributes->NameValueSeparator());
    return at == fw::UnicodeView::npos ? fw::UnicodeView() : line.substr(at + 1);
}

// FNamesAsWritten runs parallel to the attribute list but may be shorter, and an empty entry means
// that nothing was recorded. In both cases the name in the list is already the written one.
TQXUnicodeString TQXTagInfo::AttributeNameAsWritten(int index) const
{
    const auto i = static_cast<std::size_t>(index);
    if (i < FNamesAsWritten.size() && !FNamesAsWritten[i].empty())
        return FNamesAsWritten[i];
    return std::as_const(*this).Attributes().Names(index);
}

// Must be called right after the attribute was added, since the name is recorded for the last
// entry of the list. The list must therefore exist and not be empty.
void TQXTagInfo::AddAttributeNameAsWritten(fw::UnicodeView name)
{
    const auto index = static_cast<std::size_t>(FAttributes->Count() - 1);
    // A name written in lower case, as nearly all are, needs no record.
    const bool ascii = std::all_of(name.begin(), name.end(), [](char16_t c) { return c < 0x80; });
    // Plain ASCII names are tested character by character, which spares making a lower-case copy
    // just to compare it.
    if (ascii ? std::none_of(name.begin(), name.end(), [](char16_t c) { return c >= u'A' && c <= u'Z'; })
              : fw::LowerCase(name) == name)
        return;
    // Attributes skipped before this one get empty entries: if only the third of three names has
    // capitals, the size goes from 0 to 3 and entries 0 and 1 stay empty.
    FNamesAsWritten.resize(index + 1);
    FNamesAsWritten[index] = name;
}

// Copies what describes the element: flags, name, parser, attributes and classes. The child
// counter, the index in the parent and the content mark are not taken over, so a re-created
// element starts with its own.
void TQXTagInfo::Assign(const TQXTagInfo& source, bool copyID)
{
    FIsInline = source.FIsInline;
    FIsBlock = source.FIsBlock;
    FIsTextFormatting = source.FIsTextFormatting;
    FIsTextFormattingIsolate = source.FIsTextFormattingIsolate;
    FTagName = source.FTagName;
    FTagParser = source.FTagParser;
    if (source.FAttributes)
        Attributes().Assign(*source.FAttributes);
    else if (FAttributes)
        FAttributes->Clear();
    FNamesAsWritten = source.FNamesAsWritten;
    // The old classes are dropped first, so that a source without classes leaves none behind here.
    FClasses.reset();
    if (source.FClasses) {
        FClasses = fw::Make<TQXStringList>();
        FClasses->Assign(*source.FClasses);
    }
    if (copyID)
        FID = source.FID;
    else {
        // Without copyID the id goes from both the field and the attribute list, so that a copy
        // made by CloseOtherTag does not repeat the id of the element it continues.
        FID.clear();
        // Runs backwards so that a deletion does not shift entries still to be visited.
        for (int i = FAttributes ? FAttributes->Count() - 1 : -1; i >= 0; --i)
            if (fw::SameText(FAttributes->Names(i), u"id")) {
                FAttributes->Delete(i);
                // The written names are erased in step with the attributes. With id at 0 and Class
                // at 1, deleting 0 moves both the attribute and its written form to 0.
                if (static_cast<std::size_t>(i) < FNamesAsWritten.size())
                    FNamesAsWritten.erase(FNamesAsWritten.begin() + i);
            }
    }
}

// The first id and the first class attribute win; later ones of the same name are ignored, and the
// walk ends once both are found.
void TQXTagInfo::FillClassesAndID()
{
    bool idFound = false;
    bool classFound = false;
    for (int i = 0; FAttributes && i < FAttributes->Count() && !(idFound && classFound); ++i) {
        const TQXUnicodeString name = FAttributes->Names(i);
        if (!idFound && fw::SameText(name, u"id")) {
            FID = FAttributes->ValueFromIndex(i);
            idFound = true;
        } else if (!classFound && fw::SameText(name, u"class")) {
            classFound = true;
            FClasses = fw::Make<TQXStringList>();
            const TQXUnicodeString value = FAttributes->ValueFromIndex(i);
            std::size_t start = 0;
            // The value is cut at each blank and empty pieces are dropped, so two blanks in a row
            // add no class. For "a b", of size 3, the pieces start at 0 and 2, and start = 4 ends
            // the loop; an empty value gives one empty piece and no class.
            while (start <= value.size()) {
                std::size_t end = value.find(u' ', start);
                if (end == TQXUnicodeString::npos)
                    end = value.size();
                TQXUnicodeString item = fw::Trim(fw::UnicodeView(value).substr(start, end - start));
                if (!item.empty())
                    FClasses->Add(item);
                start = end + 1;
            }
        }
    }
}

// Called on the parent. A preliminary call numbers the child without using the number up: with the
// counter at 2, the preliminary and the final call both give 2, and only the final one moves the
// counter to 3.
void TQXTagInfo::DoOnInsertChild(TQXTagInfo& child, bool preliminary)
{
    child.FIndexInParent = FCurrentChildIndex;
    if (!preliminary)
        ++FCurrentChildIndex;
}

// Uses the names as the list holds them, not as they were written, and passes each value through
// QX_MakeHTMLValueStr before it goes between the quotes.
TQXUnicodeString TQXTagInfo::GetTagStr() const
{
    TQXUnicodeString s = u"<" + FTagName;
    for (int i = 0; FAttributes && i < FAttributes->Count(); ++i) {
        s += u' ';
        s += FAttributes->Names(i);
        s += u"=\"";
        s += QX_MakeHTMLValueStr(FAttributes->ValueFromIndex(i));
        s += u'"';
    }
    s += u'>';
    return s;
}

// TQXTagInfoStack

TQXTagInfo& TQXTagInfoStack::Item(int index) const
{
    // An index outside the stack raises the list index error, so callers such as DeleteItem fail
    // before they change anything.
    if (index < 0 || index >= Count())
        fw::detail::RaiseListIndexError(index);
    return *FList[static_cast<std::size_t>(index)];
}

TQXUnicodeString TQXTagInfoStack::LastTagName() const
{
    return FList.empty() ? TQXUnicodeString() : FList.back()->TagName();
}

// Keeps the number of open elements per name, with delta 1 on opening and -1 on closing. Contains
// and the searches trust these counts to skip a walk, so every change of FList must be matched by
// a call here or by Clear.
void TQXTagInfoStack::CountName(fw::UnicodeView tagName, int delta)
{
    static_assert(std::tuple_size_v<decltype(FFrequentCounts)> == QXFrequentTagNames.size());
    // Frequent names use a plain array and return before FVoidCount is reached. A void name added
    // to the frequent names would not be counted as void, and the base ClosePreviousTag would not
    // look for it.
    if (const int frequent = QXFrequentTagNameIndex(tagName); frequent >= 0) {
        int& count = FFrequentCounts[static_cast<std::size_t>(frequent)];
        count = std::max(0, count + delta);
        return;
    }
    // A name keeps its entry at zero: the same few elements open and close all through a page, and an
    // entry made anew each time would cost a copy of the name. A page of many names drops the closed ones
    // now and then, so that the table holds little more than the open elements.
    auto it = FNameCounts.find(tagName);
    if (it == FNameCounts.end()) {
        // Only entries at zero go, so no open element loses its count. A name dropped here simply
        // starts again from 0 when it next opens.
        if (FNameCounts.size() >= FList.size() + MaxClosedNames)
            std::erase_if(FNameCounts, [](const auto& entry) { return entry.second == 0; });
        it = FNameCounts.emplace(TQXUnicodeString(tagName), 0).first;
    }
    it->second = std::max(0, it->second + delta);
    if (TQXHTMLReader::IsEmptyTag2(tagName))
        FVoidCount += delta;
}

// Takes ownership. The depth is checked before the name is counted, so a refused element leaves
// the counts as they were.
void TQXTagInfoStack::Push(fw::Owned<TQXTagInfo> tagInfo)
{
    if (Count() >= fw::MaxNestingDepth)
        throw EFolianError(errQXHTMLTooDeep);
    CountName(tagInfo->TagName(), 1);
    FList.push_back(std::move(tagInfo));
}

// The name is returned as a copy because the element is freed on return; on an empty stack the
// result is an empty string.
TQXUnicodeString TQXTagInfoStack::Pop()
{
    fw::Owned<TQXTagInfo> last = Extract();
    return last ? last->TagName() : TQXUnicodeString();
}

// Hands the innermost element to the caller together with its ownership, or null when nothing is
// open.
fw::Owned<TQXTagInfo> TQXTagInfoStack::Extract()
{
    if (FList.empty())
        return nullptr;
    fw::Owned<TQXTagInfo> last = std::move(FList.back());
    FList.pop_back();
    CountName(last->TagName(), -1);
    return last;
}

// Removes an element from any position, and those above it move down by one. The name is counted
// off first, since erasing frees the record that holds it.
void TQXTagInfoStack::DeleteItem(int index)
{
    CountName(Item(index).TagName(), -1);
    FList.erase(FList.begin() + index);
}

// The list and all its counts are reset together; a count left over would make Contains report an
// element that is no longer open.
void TQXTagInfoStack::Clear()
{
    FList.clear();
    FFrequentCounts.fill(0);
    FNameCounts.clear();
    FVoidCount = 0;
}

// Serves names outside the frequent ones, which CountName never enters in this table. An entry at
// zero belongs to a closed element and counts as absent.
bool TQXTagInfoStack::ContainsOther(fw::UnicodeView tagName) const
{
    const auto it = FNameCounts.find(tagName);
    return it != FNameCounts.end() && it->second > 0;
}

// Finds the innermost open element of the name. With afterIsolates the walk ends at an isolate:
// for html, body, b, table, tr, td, looking for b gives -1, and without it 2.
int TQXTagInfoStack::IndexOfLastTagWithName(fw::UnicodeView tagName, bool afterIsolates) const
{
    if (!Contains(tagName))
        return -1;
    for (int i = Count() - 1; i >= 0; --i) {
        const TQXTagInfo& tag = *FList[static_cast<std::size_t>(i)];
        // The name is compared before the isolate test, so an isolate can itself be found.
        if (tag.TagName() == tagName)
            return i;
        if (afterIsolates && tag.IsTextFormattingIsolate())
            return -1;
    }
    return -1;
}

// The stack keeps ownership: the pointer is good only while the element stays open.
TQXTagInfo* TQXTagInfoStack::GetLastTagWithName(fw::UnicodeView tagName, bool afterIsolates) const
{
    const int i = IndexOfLastTagWithName(tagName, afterIsolates);
    return i >= 0 ? FList[static_cast<std::size_t>(i)].get() : nullptr;
}

// Gives the innermost ul or ol, but does not look out of an isolate: inside a table cell, a list
// that surrounds the table is not found.
TQXTagInfo* TQXTagInfoStack::GetLastListContainer() const
{
    if (!Contains(u"ul") && !Contains(u"ol"))
        return nullptr;
    for (int i = Count() - 1; i >= 0; --i) {
        TQXTagInfo& tag = *FList[static_cast<std::size_t>(i)];
        if (tag.TagName() == u"ul" || tag.TagName() == u"ol")
            return &tag;
        if (tag.IsTextFormattingIsolate())
            return nullptr;
    }
    return nullptr;
}

void TQXTagInfoStack::SetHasContent()
{
    for (int i = Count() - 1; i >= 0; --i) {
        TQXTagInfo& tag = *FList[static_cast<std::size_t>(i)];
        // An element with content has ancestors that are already marked, so the walk can stop at
        // the first mark. Marking an element in any other way, without its ancestors, would break
        // this.
        if (tag.HasContent())
            break;
        tag.SetHasContent(true);
    }
}

// Name tables

bool TQXHTMLReader::IsInlineTag(fw::UnicodeView tagName)
{
    return HasKind(tagName, tkInline);
}

bool TQXHTMLReader::IsBlockTag(fw::UnicodeView tagName)
{
    return HasKind(tagName, tkBlock);
}

bool TQXHTMLReader::IsFormattingTag(fw::UnicodeView tagName)
{
    return HasKind(tagName, tkFormatting);
}

bool TQXHTMLReader::IsFormattingIsolateTag(fw::UnicodeView tagName)
{
    return HasKind(tagName, tkIsolate);
}

bool TQXHTMLReader::IsHeadContentTag(fw::UnicodeView tagName)
{
    return HasKind(TQXLowerCaseKey(tagName).View(), tkHeadContent);
}

// In XHTML the void names are not empty by name alone; there only markup declarations are, and
// other elements must be closed in the markup.
bool TQXHTMLReader::IsEmptyTag(fw::UnicodeView tagName) const
{
    return IsMarkupDeclaration(tagName) || (!FIsXHTML && HasKind(tagName, tkVoid));
}

// Unlike IsEmptyTag, this ignores the XHTML mode. It therefore recognizes a br left open on the
// stack in XHTML, which is what the void count and ClosePreviousTag need.
bool TQXHTMLReader::IsEmptyTag2(fw::UnicodeView tagName)
{
    return IsMarkupDeclaration(tagName) || HasKind(tagName, tkVoid);
}

// Parsers and handlers

const TQXTagParser& TQXHTMLReader::GetParser(const TQXTagInfo& tagInfo) const
{
    if (tagInfo.FTagParser)
        return *tagInfo.FTagParser;
    if (const TQXTagParser* registered = RegisteredParser(tagInfo.TagName()))
        return *registered;
    if (IsBlockTag(tagInfo.TagName()))
        return TQXBlockTagParser::Default();
    return TQXTagParser::Default();
}

// The same choice for a caller that has already looked up the kinds, which saves a second search
// of the name table.
const TQXTagParser& TQXHTMLReader::GetParser(const TQXTagInfo& tagInfo, std::uint8_t kinds) const
{
    if (tagInfo.FTagParser)
        return *tagInfo.FTagParser;
    if (const TQXTagParser* registered = RegisteredParser(tagInfo.TagName()))
        return *registered;
    if ((kinds & tkBlock) != 0)
        return TQXBlockTagParser::Default();
    return TQXTagParser::Default();
}

const TQXTagParser* TQXHTMLReader::RegisteredParser(fw::UnicodeView tagName) const
{
    // The sorted table is searched by hash: the first entry of a name is the one a binary search finds.
    // Entries registered after the sort leave the table unsorted; it is then searched as it stands.
    if (FParserIndexCount != FTagParsers.size()) {
        // The index is rebuilt only when the number of registered parsers has changed. Replacing
        // an entry in place would keep the number and go unnoticed.
        FParserIndex.clear();
        FParserIndexCount = FTagParsers.size();
        FParserIndexSorted = std::is_sorted(FTagParsers.begin(), FTagParsers.end(),
            [](const ParserEntry& x, const ParserEntry& y) { return x.Name < y.Name; });
        // try_emplace keeps the first entry of a name and ignores later ones.
        if (FParserIndexSorted)
            for (const ParserEntry& entry : FTagParsers)
                FParserIndex.try_emplace(entry.Name, entry.Parser);
    }
    if (FParserIndexSorted) {
        const auto found = FParserIndex.find(tagName);
        return found != FParserIndex.end() ? found->second : nullptr;
    }
    auto it = std::lower_bound(FTagParsers.begin(), FTagParsers.end(), tagName,
        [](const ParserEntry& e, fw::UnicodeView name) { return e.Name < name; });
    return it != FTagParsers.end() && it->Name == tagName ? it->Parser : nullptr;
}

const TQXTagParser& TQXHTMLReader::GetParser() const
{
    const TQXTagInfo* last = FContext.Last();
    return last ? GetParser(*last) : TQXTagParser::Default();
}

// Only the address is kept, so the parser must live as long as the reader uses it. Entries are
// appended and replace nothing.
void TQXHTMLReader::RegisterTagParser(fw::UnicodeView tagName, const TQXTagParser& parser)
{
    FTagParsers.push_back({TQXUnicodeString(tagName), &parser});
}

void TQXHTMLReader::RegisterTagsParser(std::span<const fw::UnicodeView> tagNames, const TQXTagParser& parser)
{
    for (auto name : tagNames)
        RegisterTagParser(name, parser);
}

// The key is stored in lower case. A second registration replaces both procedures, even when one
// of the new ones is empty.
void TQXHTMLReader::RegisterTagHandler(
    fw::UnicodeView tagName, TQXTagHandlerProc startTagProc, TQXTagHandlerProc endTagProc)
{
    FTagHandlers[fw::LowerCase(tagName)] = TQXTagHandler{std::move(startTagProc), std::move(endTagProc)};
}

void TQXHTMLReader::RegisterTagsHandler(std::span<const fw::UnicodeView> tagNames,
    const TQXTagHandlerProc& startTagProc, const TQXTagHandlerProc& endTagProc)
{
    for (auto name : tagNames)
        RegisterTagHandler(name, startTagProc, endTagProc);
}

void TQXHTMLReader::UnRegisterTagHandler(fw::UnicodeView tagName)
{
    FTagHandlers.erase(fw::LowerCase(tagName));
}

// Parsers registered with RegisterTagParser stay; only the handlers and the event procedures go.
void TQXHTMLReader::ClearHandlers()
{
    FTagHandlers.clear();
    OnText = nullptr;
    OnTitle = nullptr;
    OnScript = nullptr;
    OnSVG = nullptr;
    OnMath = nullptr;
    OnCloseTag = nullptr;
    OnImportFile = nullptr;
    OnBeforeHandlingTableCell = nullptr;
    OnProgress = nullptr;
}

// The pointer leads into the handler table and ends with its entry, which is why HandleTag copies
// the procedures before it calls one.
const TQXTagHandler* TQXHTMLReader::GetTagHandler(fw::UnicodeView tagName) const
{
    auto it = FTagHandlers.find(tagName);
    return it != FTagHandlers.end() ? &it->second : nullptr;
}

// An opening calls the start procedure, a closing the end procedure, and an empty element gets
// both in one call, as no end tag will follow for it.
void TQXHTMLReader::HandleTag(TQXTagInfo* tagInfo, bool empty, bool closing)
{
    const TQXTagHandler* handler = GetTagHandler(tagInfo->TagName());
    if (!handler)
        return;
    // Copies: a procedure may register or remove handlers.
    TQXTagHandlerProc start = handler->StartTagProc;
    TQXTagHandlerProc end = handler->EndTagProc;
    if (!closing && start) {
        // Set before the start procedure runs, so that the procedure already sees the flag.
        NoteContentDelivered(*tagInfo);
        start(this, tagInfo);
    }
    if ((empty || closing) && end)
        end(this, tagInfo);
}

// Goes from false to true at the first element that is real page content. Declarations, html and
// the names of the head table, which include head and body, do not count.
void TQXHTMLReader::NoteContentDelivered(const TQXTagInfo& tagInfo)
{
    if (FContentDelivered)
        return;
    const fw::UnicodeView name = tagInfo.TagName();
    if (IsMarkupDeclaration(name) || IsHeadContentTag(name) || name == u"html")
        return;
    FContentDelivered = true;
}

// Processing one tag

void TQXHTMLReader::Classify(TQXTagInfo& tagInfo) const
{
    const std::uint8_t* found = TagKinds().Find(tagInfo.TagName());
    Classify(tagInfo, found ? *found : 0);
}

// An inline element can be text formatting, and a block can be an isolate; no other pairing is
// set. So b with 1 + 8 = 9 is inline and formatting, td with 20 is block and isolate, and caption,
// in the isolate table only, gets no flag. Flags outside the chosen branch are not reset, so a
// fresh record is expected.
void TQXHTMLReader::Classify(TQXTagInfo& tagInfo, std::uint8_t kinds) const
{
    tagInfo.FIsInline = (kinds & tkInline) != 0;
    if (tagInfo.FIsInline)
        tagInfo.FIsTextFormatting = (kinds & tkFormatting) != 0;
    else {
        tagInfo.FIsBlock = (kinds & tkBlock) != 0;
        if (tagInfo.FIsBlock)
            tagInfo.FIsTextFormattingIsolate = (kinds & tkIsolate) != 0;
    }
}

// Returns false only when the parser refuses a start tag; the record is then freed here. An end
// tag gives true even when it closes nothing.
bool TQXHTMLReader::ProcessInfo(fw::Owned<TQXTagInfo> tagInfo, bool empty, bool closed)
{
    TQXTagInfo& tag = *tagInfo;
    // The name is looked up once for all that this asks of its kinds.
    const std::uint8_t* found = TagKinds().Find(tag.TagName());
    const std::uint8_t kinds = found ? *found : 0;
    Classify(tag, kinds);
    const TQXTagParser& parser = GetParser(tag, kinds);
    tag.FTagParser = &parser;

    if (!closed) {
        // Elements that this start tag ends by implication are closed before anything else is done
        // with it. Strict XHTML forbids such omissions, so there the name of the closed element
        // goes into the error.
        TQXUnicodeString closedName;
        if (parser.ClosePreviousTag(tag, *this, closedName) && FIsXHTML && FStrictXHTMLCheck)
            throw EFolianError(fw::Format(errQXXHTMLMustBeClosed, closedName));
    }
    // A picture stands in the line as a word does: the blank before it is kept, as before an inline element.
    // So is the blank before an end tag that closes nothing and so leaves the line as it was; words in a head
    // go to the body that they open, which closes the head before its end tag comes.
    const bool closesNothing
        = closed && (FindOpenTagToClose(tag) < 0 || (tag.TagName() == u"head" && !fw::Trim(FInnerText).empty()));
    // Must come after the implied closings and before the tag takes effect, so that the pending
    // text belongs to the place in front of the tag.
    FlushText(tag.IsInline() || tag.TagName() == u"img" || closesNothing);

    if (closed) {
        // An end tag without a matching open element changes neither flag, so the spacing goes on
        // as if the tag were not there.
        if (TagCloseContext(tag)) {
            FBlockTagOpenedOrClosed = tag.IsBlock() || tag.TagName() == u"br";
            if (tag.IsBlock())
                FLastTextEndedWithSpace = false;
        }
        CheckStyleContext();
        return true;
    }

    // An element is empty when the markup says so, when it is a declaration, or, outside XHTML,
    // when its name is void. In XHTML a br that is not closed in its own tag is pushed like others
    // and stays open until something closes it.
    bool isEmpty = empty || IsMarkupDeclaration(tag.TagName()) || (!FIsXHTML && (kinds & tkVoid) != 0);
    if (!ProcessStartTag(tag, parser, isEmpty))
        return false;
    if (isEmpty) {
        if (!IsMarkupDeclaration(tag.TagName()))
            TagCloseStyle();
    } else
        FContext.Push(std::move(tagInfo));
    CheckStyleContext();
    return true;
}

bool TQXHTMLReader::ProcessStartTag(TQXTagInfo& tag, const TQXTagParser& parser, bool& empty)
{
    // The start operations may close the parent (a body closes the head): it is held weakly.
    const fw::Weak<TQXTagInfo> parent(FContext.Last());
    bool ok = false;
    if (parser.ApplyStylesBeforeHandling()) {
        // The implied html and body come first, so that the level computed now stays this element's.
        TQXTagParser::Default().HandleTagOpen(tag, *this);
        // The index has to be known while the styles are computed, but the parser may still refuse
        // the element. The counter therefore moves only after HandleTagOpen succeeds.
        if (parent)
            parent->DoOnInsertChild(tag, true);
        ApplyStyles(tag, &parser);
        ok = parser.HandleTagOpen(tag, *this);
        if (ok && parent)
            parent->DoOnInsertChild(tag, false);
    } else {
        // Here the parser decides first, so a refused element gets neither a child index nor a
        // style level.
        ok = parser.HandleTagOpen(tag, *this);
        if (ok) {
            if (parent)
                parent->DoOnInsertChild(tag, false);
            ApplyStyles(tag, &parser);
        }
    }
    if (!ok)
        return false;
    // The start procedure runs with the styles applied but before the element is on the stack:
    // FContext.Last() is still what surrounds it.
    HandleTag(&tag, empty, false);
    // After a block or br the text begins a new line. Another empty element, such as img, stands
    // in the line and clears both flags, while a start tag such as b leaves them alone, so that
    // spacing carries on through it.
    if (tag.IsBlock() || tag.TagName() == u"br") {
        FBlockTagOpenedOrClosed = true;
        FLastTextEndedWithSpace = false;
    } else if (empty) {
        FBlockTagOpenedOrClosed = false;
        FLastTextEndedWithSpace = false;
    }
    return true;
}

// Each open element owns exactly one style level. Code that pushes, pops or deletes an element
// must do the same to the styles before this check is reached.
void TQXHTMLReader::CheckStyleContext() const
{
    if (FStyleContextCount != FContext.Count())
        throw EFolianError(errQXHTMLStyleContext);
}

bool TQXHTMLReader::TagOpen(fw::Owned<TQXTagInfo> tagInfo)
{
    return ProcessInfo(std::move(tagInfo), false, false);
}

bool TQXHTMLReader::TagOpenWithoutText(fw::UnicodeView tagName)
{
    // The pending text is put aside because ProcessInfo flushes it; otherwise opening an implied
    // html would deliver text that belongs inside the body.
    TQXUnicodeString parked = std::move(FInnerText);
    // A moved-from string has no defined content, so it is emptied explicitly.
    FInnerText.clear();
    // The guard gives the text back even when opening the element throws.
    fw::ScopeGuard restore([&] { FInnerText = std::move(parked); });
    return ProcessInfo(fw::Make<TQXTagInfo>(tagName), false, false);
}

void TQXHTMLReader::TagClose(fw::UnicodeView tagName)
{
    // The name is copied: the record it may come from is freed by the closing.
    ProcessInfo(fw::Make<TQXTagInfo>(TQXUnicodeString(tagName)), false, true);
}

// The index only supplies the name. TagClose then searches anew for the innermost open element of
// that name, within the limits for its kind.
void TQXHTMLReader::TagAutoCloseToIndex(int index)
{
    TagClose(TQXUnicodeString(FContext.Item(index).TagName()));
}

// Stops at isolates, so text in a table cell does not inherit a link opened outside the table.
TQXUnicodeString TQXHTMLReader::GetAHref() const
{
    const TQXTagInfo* a = FContext.GetLastTagWithName(u"a", true);
    return a ? a->Attribute(u"href") : TQXUnicodeString();
}

// End tags

int TQXHTMLReader::FindOpenTagForBlock(fw::UnicodeView tagName) const
{
    return FContext.IndexOfLastTagWithName(tagName, false);
}

// Stops at an isolate: an end tag for b inside a cell cannot close a b opened outside the table.
int TQXHTMLReader::FindOpenTagForTextFormatting(fw::UnicodeView tagName) const
{
    return FContext.IndexOfLastTagWithName(tagName, true);
}

// Stops at the nearest block: with span, div open, an end tag for span finds nothing, while with
// div, span it finds the span.
int TQXHTMLReader::FindOpenTagForMiscTag(fw::UnicodeView tagName) const
{
    if (!FContext.Contains(tagName))
        return -1;
    for (int i = FContext.Count() - 1; i >= 0; --i) {
        const TQXTagInfo& tag = FContext.Item(i);
        if (tag.TagName() == tagName)
            return i;
        if (tag.IsBlock())
            return -1;
    }
    return -1;
}

// Relies on the flags set by Classify. Inline elements that are not formatting, and unknown names,
// take the last way.
int TQXHTMLReader::FindOpenTagToClose(const TQXTagInfo& tagInfo) const
{
    const fw::UnicodeView name = tagInfo.TagName();
    if (tagInfo.IsBlock())
        return FindOpenTagForBlock(name);
    if (tagInfo.IsTextFormatting())
        return FindOpenTagForTextFormatting(name);
    return FindOpenTagForMiscTag(name);
}

// Returns false when there is nothing to close. Formatting elements cut off by the closing are
// opened again after it, except after a block isolate such as td, where formatting ends with the
// cell.
bool TQXHTMLReader::TagCloseContext(const TQXTagInfo& tagInfo)
{
    const fw::UnicodeView name = tagInfo.TagName();
    const int index = FindOpenTagToClose(tagInfo);
    if (index < 0) {
        if (FIsXHTML && FStrictXHTMLCheck)
            throw EFolianError(fw::Format(errQXXHTMLClosingUnopened, name));
        return false;
    }
    // Closing the outermost element leaves nothing for re-created formatting elements to go into.
    const bool recreate = !(tagInfo.IsBlock() && tagInfo.IsTextFormattingIsolate()) && index > 0;
    if (tagInfo.IsTextFormatting())
        CloseTextFormattingTag(index, recreate);
    else
        CloseOtherTag(index, recreate);
    return true;
}

// Closes every element from the top down to index, and index itself. With html, body, div, b and
// index 2, b and then div are closed, and a copy of b is opened in the body.
void TQXHTMLReader::CloseOtherTag(int index, bool recreate)
{
    std::vector<fw::Owned<TQXTagInfo>> copies; // innermost first
    while (FContext.Count() > index) {
        const int top = FContext.Count() - 1;
        TQXTagInfo* tag = &FContext.Item(top);
        // The copy is taken before any handler runs, since a handler may close the element and
        // free it.
        if (tag->IsTextFormatting() && recreate) {
            auto copy = fw::Make<TQXTagInfo>(tag->TagName());
            copy->Assign(*tag, false);
            copies.push_back(std::move(copy));
        }
        // Formatting opened inside an isolate ends there: closing a table with an open td and b in
        // it collects b, then drops it at td, so that it does not leak out behind the table.
        if (tag->IsTextFormattingIsolate())
            copies.clear();
        // Delivered as it stands: opening implied elements here would close this one again.
        const fw::UnicodeView closingText = GetParser(*tag).ClosingText();
        if (!closingText.empty()) {
            HandleText(TQXUnicodeString(closingText));
            FBlockTagOpenedOrClosed = false;
            FLastTextEndedWithSpace = false;
        }
        // A handler may close elements itself: the element is followed weakly, and only popped when it is
        // still the innermost.
        const fw::Weak<TQXTagInfo> alive(tag);
        // While the handler, the parser and OnCloseTag run, the element is still on the stack with
        // its styles in force; each later step needs it to be still alive.
        HandleTag(tag, false, true);
        if (alive)
            GetParser(*tag).HandleTagClose(*tag, *this);
        if (alive && OnCloseTag)
            OnCloseTag(this, tag);
        // If a handler has changed the top of the stack, nothing is popped here, and the loop goes
        // on with whatever is innermost now.
        if (alive && FContext.Count() - 1 == top && FContext.Last() == tag) {
            FContext.Pop();
            TagCloseStyle();
        }
    }
    RecreateTextFormatting(copies);
}

void TQXHTMLReader::RecreateTextFormatting(std::vector<fw::Owned<TQXTagInfo>>& copies)
{
    // The copies were collected innermost first, so walking them backwards restores the nesting: i
    // inside b was collected as i, b and is opened as b, i.
    for (auto it = copies.rbegin(); it != copies.rend(); ++it) {
        TQXTagInfo& copy = **it;
        // This does not pass through ProcessInfo, so it implies no closings, flushes no text and
        // takes no child index. The parser is the one that Assign copied.
        ApplyStyles(copy, copy.FTagParser);
        HandleTag(&copy, false, false);
        FContext.Push(std::move(*it));
    }
    copies.clear();
}

// Takes one formatting element out of the stack while blocks opened inside it stay open.
void TQXHTMLReader::CloseTextFormattingTag(int index, bool recreate)
{
    // The limit is the innermost block above the element, or the element itself when there is
    // none. Only what lies above the limit is closed and opened again: for html, body, b, div, i
    // with b at 2, the limit is 3 and just i is renewed.
    int limit = index;
    for (int i = FContext.Count() - 1; i > index; --i)
        if (FContext.Item(i).IsBlock()) {
            limit = i;
            break;
        }
    CloseOtherTag(limit + 1, recreate);
    // Styles can only be taken off from the top, so all levels down to the element go. In the
    // example above those are 4, 3 and 2; after the deletion div and i stand at 2 and 3 and get
    // new levels.
    for (int i = FContext.Count() - 1; i >= index; --i)
        TagCloseStyle();
    FContext.DeleteItem(index);
    ReapplyStylesFrom(index);
}

// Needs the style levels from index upward to be removed already. It adds one level per element,
// outermost first, and calls no handlers, since the elements themselves stay open.
void TQXHTMLReader::ReapplyStylesFrom(int index)
{
    for (int i = index; i < FContext.Count(); ++i) {
        TQXTagInfo& tag = FContext.Item(i);
        ApplyStyles(tag, tag.FTagParser, nullptr, i);
    }
}

// Base parser operations of the element context

const TQXTagParser& TQXTagParser::Default()
{
    // One shared object that lasts to the end of the program, so elements may keep its address.
    static const TQXTagParser parser;
    return parser;
}

// Supplies the elements that markup may leave out: a p on an empty stack first opens html and
// body, a title html and head. Declarations may stand before html and so open nothing.
bool TQXTagParser::HandleTagOpen(TQXTagInfo& tagInfo, TQXHTMLReader& reader) const
{
    const TQXUnicodeString& name = tagInfo.TagName();
    if (IsMarkupDeclaration(name))
        return true;
    if (!reader.Context().Contains(u"html") && name != u"html")
        reader.TagOpenWithoutText(u"html");
    if (!reader.Context().Contains(u"body") && !reader.Context().Contains(u"head"))
        reader.TagOpenWithoutText(TQXHTMLReader::IsHeadContentTag(name) ? u"head" : u"body");
    return true;
}

void TQXTagParser::HandleTagClose(TQXTagInfo&, TQXHTMLReader&) const { }

void TQXTagParser::HandleText(fw::UnicodeView text, TQXHTMLReader& reader) const
{
    // Neither blank text nor a title opens the body: the page's head (its sheets) must come first.
    const bool blank = std::all_of(text.begin(), text.end(), [](char16_t c) { return c <= u' '; });
    // Blank means characters up to U+0020, and empty text counts too. A no-break space, U+00A0, is
    // not blank and does open the body.
    if (blank || reader.Context().Contains(u"title"))
        return;
    if (!reader.Context().Contains(u"html"))
        reader.TagOpenWithoutText(u"html");
    if (!reader.Context().Contains(u"body"))
        reader.TagOpenWithoutText(u"body");
}

// Closes at most one element, the innermost void one still open, such as an XHTML br without an
// end tag. The name is also returned for the strict check in ProcessInfo.
bool TQXTagParser::ClosePreviousTag(TQXTagInfo&, TQXHTMLReader& reader, TQXUnicodeString& closedTagName) const
{
    TQXTagInfoStack& context = reader.Context();
    // Usually no void element is open, and the count spares the walk for each start tag.
    if (context.VoidCount() == 0)
        return false;
    for (int i = context.Count() - 1; i >= 0; --i) {
        if (TQXHTMLReader::IsEmptyTag2(context.Item(i).TagName())) {
            closedTagName = context.Item(i).TagName();
            reader.TagClose(closedTagName);
            return true;
        }
    }
    return false;
}

const TQXBlockTagParser& TQXBlockTagParser::Default()
{
    static const TQXBlockTagParser parser;
    return parser;
}

// The start of a block ends an open paragraph, whose end tag may be left out, and likewise the
// head.
bool TQXBlockTagParser::CanClose(fw::UnicodeView tagName) const
{
    return tagName == u"p" || tagName == u"head";
}

// Any other block bars the way: in p, div a new block does not close the p, because the div lies
// between.
bool TQXBlockTagParser::BreakCanClose(fw::UnicodeView tagName) const
{
    return tagName != u"p" && TQXHTMLReader::IsBlockTag(tagName);
}

bool TQXBlockTagParser::ClosePreviousTag(
    TQXTagInfo& tagInfo, TQXHTMLReader& reader, TQXUnicodeString& closedTagName) const
{
    return DoClosePreviousTag(tagInfo, reader, closedTagName, true, 0);
}

bool TQXBlockTagParser::DoClosePreviousTag(
    TQXTagInfo&, TQXHTMLReader& reader, TQXUnicodeString& closedTagName, bool checkBreak, int minIndex) const
{
    TQXTagInfoStack& context = reader.Context();
    int candidate = -1;
    // The walk goes outward and keeps overwriting the candidate, so the outermost closable element
    // before the barrier is chosen. For html, body, div, p, b and a new div: b is passed, p at 3
    // becomes the candidate, and div at 2 ends the walk. A negative minIndex counts as 0.
    for (int i = context.Count() - 1; i >= std::max(minIndex, 0); --i) {
        const fw::UnicodeView name = context.Item(i).TagName();
        // CanClose is asked before the barrier test, so head, itself a block, is closed instead of
        // ending the walk.
        if (CanClose(name) || TQXHTMLReader::IsEmptyTag2(name))
            candidate = i;
        else if (checkBreak && BreakCanClose(name))
            break;
    }
    if (candidate < 0)
        return false;
    // Stored before the closing, which frees the record that holds the name.
    closedTagName = context.Item(candidate).TagName();
    reader.TagAutoCloseToIndex(candidate);
    return true;
}

} // namespace folian
