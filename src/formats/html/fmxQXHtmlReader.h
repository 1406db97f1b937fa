#pragma once

// The HTML reader: turns the bytes of an HTML or XHTML page into element start and end notifications,
// text notifications and one computed style per open element. It never builds a tree; it keeps the stack
// of open elements and the chain of their computed styles. What an element does beyond the common rules
// (raw text, presentational attributes, implied end tags) comes from stateless tag parsers chosen by name.
//
// One load runs one pass over the input, or two when the page declares its character set and the first
// pass read it in another: the first pass stops at the declaration and the second starts again from the
// beginning in the declared encoding. A declaration met after content was delivered is ignored.

#include "formats/html/fmxQXCSSReader.h"
#include "formats/html/fmxQXHtmlTypes.h"
#include "foundation/fmxQXClasses.h"
#include "foundation/fmxQXDocumentFiles.h"
#include "foundation/fmxQXTypes.h"
#include "framework/core/fwEvent.h"
#include "framework/core/fwStrUtils.h"

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <unordered_map>
#include <vector>

namespace fw {
class TStream;
class TTextDecoder;
} // namespace fw

namespace folian {

class TQXHTMLReader;
class TQXTagInfo;

/// Hashes element names so that tables keyed by them are searched with views, without copies.
struct TQXTagNameHash {
    using is_transparent = void;
    std::size_t operator()(fw::UnicodeView name) const { return std::hash<fw::UnicodeView>{}(name); }
};
template <class T> using TQXTagNameMap = std::unordered_map<TQXUnicodeString, T, TQXTagNameHash, std::equal_to<>>;
class TQXTagParser;
class TQXStringReader;

inline constexpr fw::UnicodeView errQXXHTMLMustBeClosed = u"XHTML error: tag must be closed: %s";
inline constexpr fw::UnicodeView errQXXHTMLClosingUnopened = u"XHTML error: closing unopened tag: %s";
inline constexpr fw::UnicodeView errQXHTMLContextCleared = u"HTML context was already cleared";
inline constexpr fw::UnicodeView errQXHTMLStyleContext = u"HTML style context does not match the open elements";
inline constexpr fw::UnicodeView errQXHTMLTooDeep = u"HTML elements are nested too deeply";

/// The largest style sheet that a link element or an "@import" reads.
inline constexpr std::int64_t QXMaxExternalCSSSize = std::int64_t{16} * 1024 * 1024;
/// How many sheets deep "@import" may go.
inline constexpr int QXMaxCSSImportDepth = 16;

// Events

FW_ENUM(TQXHTMLProgressStage, std::uint8_t, qxhtmlprStarting, qxhtmlprRunning, qxhtmlprEnding)
FW_ENUM(TQXHTMLStopReason, std::uint8_t, qxhtmlsrUnknown, qxhtmlsrEncoding)

using TQXHTMLProgressEvent
    = fw::Event<void(TQXHTMLReader* sender, TQXHTMLProgressStage stage, std::uint8_t percentDone)>;
using TQXTagHandlerProc = fw::Event<void(TQXHTMLReader* sender, TQXTagInfo* tagInfo)>;
using TQXHTMLTextEvent = fw::Event<void(TQXHTMLReader* sender, const TQXUnicodeString& text)>;
/// Supplies a style sheet by location; the stream returned becomes the reader's.
using TQXHTMLImportFileEvent
    = fw::Event<void(TQXHTMLReader* sender, const TQXUnicodeString& location, fw::Owned<fw::TStream>& content)>;
using TQXBeforeHandlingTableCellEvent
    = fw::Event<void(TQXHTMLReader* sender, TQXTagInfo* tableTagInfo, TQXTagInfo* cellTagInfo)>;

// Element records

/// Per-element data of a tag parser; the element record owns it.
class TQXTagParserData {
public:
    virtual ~TQXTagParserData() = default;
};

/// One element: as read from its tag, classified and given its parser when it is first processed.
class TQXTagInfo : public TCustomQXTagInfo {
public:
    explicit TQXTagInfo(fw::UnicodeView tagName);

    /// Copies the flags, the name, the parser, the attributes and the classes; without `copyID` the id is
    /// cleared and the id attribute deleted. Parser data, position and content flags are not copied.
    void Assign(const TQXTagInfo& source, bool copyID);
    /// Takes the id and the classes from the attributes: the first id and the first class attribute count.
    void FillClassesAndID();
    /// Gives the child its position among this element's children; unless `preliminary`, counts it.
    void DoOnInsertChild(TQXTagInfo& child, bool preliminary);
    /// The start tag as markup, with the attribute values escaped.
    TQXUnicodeString GetTagStr() const;
    /// The name of the attribute at `index` as the page wrote it (XML names keep their case).
    TQXUnicodeString AttributeNameAsWritten(int index) const;
    /// Records the written name of the attribute just added; only names with capitals are kept.
    void AddAttributeNameAsWritten(fw::UnicodeView name);

    /// The attributes as lines name=value. Most elements have none: their list is made when first asked
    /// for through this accessor, and until then the const one gives an empty list.
    TQXStringList& Attributes();
    const TQXStringList& Attributes() const;
    /// The value of the attribute, "" when it is absent.
    TQXUnicodeString Attribute(fw::UnicodeView name) const;
    /// The same value in place: valid until the attributes change.
    fw::UnicodeView AttributeView(fw::UnicodeView name) const;
    bool HasAttribute(fw::UnicodeView name) const { return FAttributes && FAttributes->IndexOfName(name) >= 0; }

    bool IsInline() const { return FIsInline; }
    bool IsBlock() const { return FIsBlock; }
    bool IsTextFormatting() const { return FIsTextFormatting; }
    bool IsTextFormattingIsolate() const { return FIsTextFormattingIsolate; }
    const TQXTagParser* TagParser() const { return FTagParser; }
    int CurrentChildIndex() const { return FCurrentChildIndex; }
    /// Content was added inside the element; the loader sets it.
    bool HasContent() const { return FHasContent; }
    void SetHasContent(bool value) { FHasContent = value; }

    /// The parser's data; null until its start operation makes it.
    TQXTagParserData* Data() const { return FData.get(); }
    void SetData(std::unique_ptr<TQXTagParserData> data) { FData = std::move(data); }

private:
    friend class TQXHTMLReader;

    std::unique_ptr<TQXTagParserData> FData;
    /// By attribute index; empty until a name with capitals is read.
    std::vector<TQXUnicodeString> FNamesAsWritten;
    const TQXTagParser* FTagParser = nullptr;
    int FCurrentChildIndex = 0;
    bool FIsInline = false;
    bool FIsBlock = false;
    bool FIsTextFormatting = false;
    bool FIsTextFormattingIsolate = false;
    bool FHasContent = false;
};

/// The names that the open elements count in a fixed array, by their place in it: those the reader asks
/// about for every token and the commonest elements.
inline constexpr std::array<fw::UnicodeView, 20> QXFrequentTagNames{u"a", u"b", u"i", u"p", u"u", u"ol", u"ul", u"li",
    u"em", u"td", u"tr", u"div", u"body", u"head", u"html", u"span", u"style", u"title", u"script", u"strong"};

/// The place of `tagName` in `QXFrequentTagNames`, -1 for another name. Telling the names apart by length and
/// a letter or two is much quicker than a search, and a literal name is placed at compile time; a check beside
/// the stack holds it to the table.
constexpr int QXFrequentTagNameIndex(fw::UnicodeView tagName)
{
    auto at = [&](int index) { return tagName == QXFrequentTagNames[static_cast<std::size_t>(index)] ? index : -1; };
    switch (tagName.size()) {
    case 1:
        switch (tagName[0]) {
        case u'a':
            return 0;
        case u'b':
            return 1;
        case u'i':
            return 2;
        case u'p':
            return 3;
        case u'u':
            return 4;
        default:
            return -1;
        }
    case 2:
        switch (tagName[0]) {
        case u'o':
            return at(5);
        case u'u':
            return at(6);
        case u'l':
            return at(7);
        case u'e':
            return at(8);
        case u't':
            return tagName[1] == u'd' ? 9 : tagName[1] == u'r' ? 10 : -1;
        default:
            return -1;
        }
    case 3:
        return at(11);
    case 4:
        switch (tagName[0]) {
        case u'b':
            return at(12);
        case u'h':
            return at(tagName[1] == u'e' ? 13 : 14);
        case u's':
            return at(15);
        default:
            return -1;
        }
    case 5:
        return at(tagName[0] == u's' ? 16 : 17);
    case 6:
        return at(tagName[1] == u'c' ? 18 : 19);
    default:
        return -1;
    }
}

/// The open elements, outermost first. It owns them, and counts them by name so that the questions the
/// reader asks for every token do not walk the stack.
class TQXTagInfoStack : public TCustomQXTagInfoStack {
public:
    int Count() const override { return static_cast<int>(FList.size()); }
    const TCustomQXTagInfo* Items(int index) const override { return &Item(index); }
    /// fw::EListError for a bad index.
    TQXTagInfo& Item(int index) const;
    TQXTagInfo* Last() const { return FList.empty() ? nullptr : FList.back().get(); }
    TQXUnicodeString LastTagName() const;

    /// EFolianError when the stack already holds fw::MaxNestingDepth elements.
    void Push(fw::Owned<TQXTagInfo> tagInfo);
    /// Frees the last element and returns its name.
    TQXUnicodeString Pop();
    fw::Owned<TQXTagInfo> Extract();
    void DeleteItem(int index);
    void Clear();

    bool Contains(fw::UnicodeView tagName) const
    {
        const int frequent = QXFrequentTagNameIndex(tagName);
        return frequent >= 0 ? FFrequentCounts[static_cast<std::size_t>(frequent)] > 0 : ContainsOther(tagName);
    }
    /// The index of the nearest open element of that name, -1 for none; with `afterIsolates` the search
    /// ends after an isolate element (td, th) that does not match.
    int IndexOfLastTagWithName(fw::UnicodeView tagName, bool afterIsolates) const;
    TQXTagInfo* GetLastTagWithName(fw::UnicodeView tagName, bool afterIsolates) const;
    /// The nearest open ul or ol of the current table cell.
    TQXTagInfo* GetLastListContainer() const;
    /// Marks the open elements as having content, from the innermost out to the first that has.
    void SetHasContent();

    /// The number of open void elements (pushed in XHTML, where they need "/>").
    int VoidCount() const { return FVoidCount; }

private:
    void CountName(fw::UnicodeView tagName, int delta);
    bool ContainsOther(fw::UnicodeView tagName) const;

    /// How many names of closed elements the counts keep, beyond one for each open element, before those
    /// of closed elements are dropped.
    static constexpr std::size_t MaxClosedNames = 256;

    std::vector<fw::Owned<TQXTagInfo>> FList;
    /// The counts of the commonest names, by their place in a fixed list; the others are counted in `FNameCounts`.
    std::array<int, 20> FFrequentCounts{};
    TQXTagNameMap<int> FNameCounts;
    int FVoidCount = 0;
};

/// The loader's procedures for one element name; either may be empty.
struct TQXTagHandler {
    TQXTagHandlerProc StartTagProc;
    TQXTagHandlerProc EndTagProc;
};

// Input

/// Reads the input in refills of a fixed size and decodes each refill; finds the encoding from a byte
/// order mark when none was given.
class TQXStringReader {
public:
    /// `codePage` 0 with no decoder lets the reader detect the encoding; a decoder given defines it.
    TQXStringReader(TQXHTMLReader* owner, fw::TStream& stream, std::unique_ptr<fw::TTextDecoder> decoder, int bufSize);
    ~TQXStringReader();
    TQXStringReader(const TQXStringReader&) = delete;
    TQXStringReader& operator=(const TQXStringReader&) = delete;

    /// The next UTF-16 unit; false at the end of the input.
    bool ReadChar(char16_t& ch);
    /// Appends to `str`, and consumes, the units of the decoded text that come before the next `quote` or
    /// control unit (tabs and line breaks among them): the run that a quoted attribute value takes as it
    /// stands. Stops at the end of what is decoded, where the caller goes on unit by unit; returns the
    /// units taken.
    /// Reading progress is counted as it is for each unit that `ReadChar` gives.
    std::size_t ReadQuotedRun(char16_t quote, TQXUnicodeString& str);
    /// Reads up to `s` (with it when `include`); false, with the rest of the input in `str`, when it is not
    /// found.
    bool ReadTo(fw::UnicodeView s, bool include, bool caseSensitive, TQXUnicodeString& str);
    /// Reads raw markup up to the end tag `closing` of the element whose content is read, counting nested
    /// `opening` elements and skipping end tags inside comments; the end tag stays unread.
    bool ReadToClosingTag(fw::UnicodeView opening, fw::UnicodeView closing, TQXUnicodeString& str);
    /// Reads up to the end tag that starts with `opening` ("</script", any case) and goes on with a blank,
    /// "/" or ">"; the end tag stays unread. False, with the rest of the input in `str`, when there is none.
    bool ReadToEndTag(fw::UnicodeView opening, TQXUnicodeString& str);
    /// Reads the next refill; false at the end of the input.
    bool FillBuffer();
    /// Counts one step of reading; every 500th reports the part of the input read.
    void UpdateProgress();

    TQXHTMLReader* Owner() const { return FOwner; }
    /// An encoding came from the caller or from a byte order mark: declarations in the page are ignored.
    bool IsEncodingDefined() const { return FIsEncodingDefined; }
    /// The code page being decoded; 0 until the first refill when it is detected.
    fw::TCodePage CodePage() const;

private:
    void DetectEncoding(std::size_t& skip, std::size_t count);
    bool ReadCharAfterRefill(char16_t& ch);
    void ReportProgress();
    /// Appends the decoded `bytes` of a refill to `FBufStr`.
    void Decode(fw::ByteView bytes);
    void SetDecoder(std::unique_ptr<fw::TTextDecoder> decoder);
    /// The unit `offset` places after the reading position, refilling as needed; false beyond the end.
    bool PeekChar(std::size_t offset, char16_t& ch);

    TQXHTMLReader* FOwner = nullptr;
    fw::TStream* FStream = nullptr;
    std::unique_ptr<fw::TTextDecoder> FDecoder;
    std::vector<char> FBuffer;
    /// Decoded text of the current refill, and the 1-based position of its next unit.
    TQXUnicodeString FBufStr;
    int FBufPos = 1;
    int FBufSize = 1024;
    int FProgress = 0;
    int FProgressCounter = 500;
    std::int64_t FBufferPositionInStream = 0;
    bool FIsEncodingDefined = false;
    bool FFinished = false;
    /// UTF-8 is decoded here while it is well-formed; from the first ill-formed byte on, the decoder
    /// takes over, with no sequence of its own pending, so the text is what the decoder alone would make.
    bool FDecodesUtf8 = false;
    /// The start of a sequence cut by the end of the last refill, waiting for the next.
    std::string FUtf8Pending;
};

// Tag parsers

/// The behaviour of an element that the reader asks for at fixed points. Parsers hold no state: each is
/// one constant object, and what an element needs to keep lives in its record's `Data`.
class TQXTagParser {
public:
    virtual ~TQXTagParser() = default;

    /// Adds declarations made from presentational attributes; the base converts dir.
    virtual void ConvertAttributesToStyles(const TQXTagInfo& tagInfo, TQXHTMLReader& reader, TQXStringList& list) const;
    /// Reads the content that follows a tag of this element up to the next tag; false at the end of the
    /// input, with what was read.
    virtual bool ReadInnerText(TQXStringReader& reader, TQXUnicodeString& str) const;
    /// The content is read raw up to the element's end tag, not as markup; none here.
    virtual bool ReadsRawText(const TQXHTMLReader&) const { return false; }
    /// Turns raw text into the text delivered: blanks collapsed unless kept, references decoded.
    virtual TQXUnicodeString GetInnerText(TQXHTMLReader& reader, fw::UnicodeView str, bool keepSpaces,
        bool keepLineBreaks, bool afterStart, bool beforeEnd) const;
    /// Runs when the element starts, before it is pushed; false stops the pass.
    virtual bool HandleTagOpen(TQXTagInfo& tagInfo, TQXHTMLReader& reader) const;
    /// Runs when the element is closed, after its end procedure, while it is still open.
    virtual void HandleTagClose(TQXTagInfo& tagInfo, TQXHTMLReader& reader) const;
    /// Runs for every flush of pending text while this element is the innermost.
    virtual void HandleText(fw::UnicodeView text, TQXHTMLReader& reader) const;
    /// Closes the open elements that a start of this element implies closed; true with the name of the
    /// one closed.
    virtual bool ClosePreviousTag(TQXTagInfo& tagInfo, TQXHTMLReader& reader, TQXUnicodeString& closedTagName) const;
    /// The style is computed before the start operation instead of after it.
    virtual bool ApplyStylesBeforeHandling() const { return false; }
    /// Text delivered inside the element when it closes, before its end procedure; none here.
    virtual fw::UnicodeView ClosingText() const { return {}; }

    /// Reads one tag from its "<". False at the end of the input (nothing is returned then). A tag with a
    /// name gives a record; a dropped comment gives nothing; "<" that starts no tag gives fallback text.
    bool ReadTag(TQXStringReader& reader, TQXUnicodeString& tagName, bool& empty, bool& closed,
        fw::Owned<TQXTagInfo>& tagInfo, TQXUnicodeString& fallBackInnerText) const;
    /// Decodes a character reference given with its "&" and ";".
    static bool GetSpecChar(fw::UnicodeView entity, TQXUnicodeString& text);
    static void AddIfNotEmpty(TQXStringList& list, fw::UnicodeView name, fw::UnicodeView value);
    static void ConvertDirAttributeToStyle(const TQXTagInfo& tagInfo, TQXStringList& list);

    /// The parser of elements that register none.
    static const TQXTagParser& Default();
};

/// The parser of block elements: a start closes an open p (or head) of the current block.
class TQXBlockTagParser : public TQXTagParser {
public:
    bool ClosePreviousTag(TQXTagInfo& tagInfo, TQXHTMLReader& reader, TQXUnicodeString& closedTagName) const override;
    /// An open element of that name is closed by this element's start.
    virtual bool CanClose(fw::UnicodeView tagName) const;
    /// An open element of that name ends the search for elements to close.
    virtual bool BreakCanClose(fw::UnicodeView tagName) const;

    /// Walks the open elements from the innermost down to `minIndex` and closes the lowest closable one
    /// found before a stop (with `checkBreak`).
    bool DoClosePreviousTag(TQXTagInfo& tagInfo, TQXHTMLReader& reader, TQXUnicodeString& closedTagName,
        bool checkBreak, int minIndex) const;

    static const TQXBlockTagParser& Default();
};

// The reader

class TQXHTMLReader : public fw::TObject, private IQXCSSHost {
    FW_CLASS(TQXHTMLReader, fw::TObject)

public:
    TQXHTMLReader();
    ~TQXHTMLReader() override;
    /// Registers the tag parsers.
    void Init() override;
    /// Fills the table of tag parsers by element name (fmxQXHtmlReadTags.cpp).
    virtual void RegisterTagParsers();

    // Loading (fmxQXHtmlReader.cpp)

    /// Reads from the stream's position to its end. `codePage` 0 lets the reader detect the encoding.
    /// True when the reading finished, also after a restart; failures raise.
    bool LoadFromStream(fw::TStream& stream, fw::UnicodeView basePath, bool strictXHTMLCheck, fw::TCodePage codePage);
    /// Records a code page that the page declares; the tag parser that calls it then stops the pass. A
    /// page that ICU does not know, or one met after content was delivered, changes nothing. False then.
    bool SetNewEncoding(fw::TCodePage codePage);
    /// A declaration may still restart the reading: the encoding is not defined and nothing was delivered.
    bool CanChangeEncoding() const;

    bool IsXHTML() const { return FIsXHTML; }
    /// True also ends quirks mode.
    void SetXHTML(bool value);
    bool IsQuirksMode() const { return FIsQuirksMode; }
    void SetQuirksMode(bool value) { FIsQuirksMode = value; }
    bool StrictXHTMLCheck() const { return FStrictXHTMLCheck; }

    const TQXUnicodeString& BasePath() const { return FBasePath; }
    void SetBasePath(fw::UnicodeView value) { FBasePath = value; }
    /// The local files that the page may have read: those in the folder of the load's base path, which a
    /// base element does not move, or any when `AnyLocalFile` is set.
    const TQXDocumentFiles& DocumentFiles() const { return FDocumentFiles; }
    void SetReadAnyLocalFile(bool value) { FDocumentFiles.AnyLocalFile = value; }

    TQXTagInfoStack& Context() { return FContext; }
    TQXHTMLStylesInfo* CurrentStyle() const { return FCurrentStyle; }
    TQXCSSList& Styles() { return FStyles; }
    TQXCSSComplexSelectorList& HTMLSelectorList() { return FHTMLSelectorList; }
    /// The input of the running pass; null outside one.
    TQXStringReader* StringReader() const { return FReader.get(); }
    TQXHTMLStopReason StopReason() const { return FStopReason; }

    int HtmlTagOpenCounter = 0;
    int BodyTagOpenCounter = 0;
    int HeadTagOpenCounter = 0;
    /// A body element was opened in this pass.
    bool WasBodyOpen = false;

    TQXHTMLTextEvent OnText;
    TQXHTMLTextEvent OnTitle;
    TQXHTMLTextEvent OnScript;
    TQXHTMLTextEvent OnSVG;
    TQXHTMLTextEvent OnMath;
    /// Raised for an element closed by an end tag or an implied end, after its end procedure.
    TQXTagHandlerProc OnCloseTag;
    TQXHTMLImportFileEvent OnImportFile;
    TQXBeforeHandlingTableCellEvent OnBeforeHandlingTableCell;
    /// Raised only for inputs of more than 20480 bytes.
    TQXHTMLProgressEvent OnProgress;

    // Elements (fmxQXHtmlReader.Context.cpp)

    static bool IsInlineTag(fw::UnicodeView tagName);
    /// Marks the record as inline, block, formatting or isolating by its name, as the reader does for the
    /// elements it reads.
    void Classify(TQXTagInfo& tagInfo) const;
    static bool IsBlockTag(fw::UnicodeView tagName);
    static bool IsFormattingTag(fw::UnicodeView tagName);
    static bool IsFormattingIsolateTag(fw::UnicodeView tagName);
    static bool IsHeadContentTag(fw::UnicodeView tagName);
    /// "!" and "?" names, and outside XHTML the void elements.
    bool IsEmptyTag(fw::UnicodeView tagName) const;
    /// "!" and "?" names and the void elements, whatever the mode.
    static bool IsEmptyTag2(fw::UnicodeView tagName);

    /// The record's parser, else the one registered for its name, else the block or base parser.
    const TQXTagParser& GetParser(const TQXTagInfo& tagInfo) const;
    /// The parser of the innermost open element.
    const TQXTagParser& GetParser() const;
    TQXUnicodeString GetLastTagName() const { return FContext.LastTagName(); }

    void RegisterTagParser(fw::UnicodeView tagName, const TQXTagParser& parser);
    void RegisterTagsParser(std::span<const fw::UnicodeView> tagNames, const TQXTagParser& parser);

    /// Replaces the procedures of a name, or adds them. The table is ready for lookups at once.
    void RegisterTagHandler(fw::UnicodeView tagName, TQXTagHandlerProc startTagProc, TQXTagHandlerProc endTagProc);
    void RegisterTagsHandler(std::span<const fw::UnicodeView> tagNames, const TQXTagHandlerProc& startTagProc,
        const TQXTagHandlerProc& endTagProc);
    void UnRegisterTagHandler(fw::UnicodeView tagName);
    /// Drops every element procedure and event: nothing more reaches whoever set them, also while the
    /// running pass closes its elements.
    void ClearHandlers();
    const TQXTagHandler* GetTagHandler(fw::UnicodeView tagName) const;
    /// The start procedure unless `closing`; then, when `empty` or `closing`, the end procedure.
    void HandleTag(TQXTagInfo* tagInfo, bool empty, bool closing);

    /// Processes the record as a start tag; false stops the pass.
    bool TagOpen(fw::Owned<TQXTagInfo> tagInfo);
    /// An implied start: the pending text waits and then goes into the new element.
    bool TagOpenWithoutText(fw::UnicodeView tagName);
    /// Processes an end tag of that name.
    void TagClose(fw::UnicodeView tagName);
    /// Closes the element at `index` by its name.
    void TagAutoCloseToIndex(int index);
    /// The href of the nearest open a of the current table cell, "" for none.
    TQXUnicodeString GetAHref() const;

    /// Adds text to the pending text, delivered at the next flush.
    void AddPendingText(fw::UnicodeView text) { FInnerText += text; }
    /// Delivers the pending text now, as before a tag of that kind.
    void FlushText(bool inlineTag);

    // Styles (fmxQXHtmlReader.Cascade.cpp)

    /// Rebuilds the user-agent rules and drops the author rules.
    void ResetStyles();
    /// Computes the element's style and makes it the current level. `styleInfo`, when given, is the new
    /// level instead of a new style: a style already made as a child in the chain, not counted.
    /// `contextCount` is the number of open elements around the element, -1 for all: less when a pushed
    /// element's style is computed again.
    void ApplyStyles(
        TQXTagInfo& tagInfo, const TQXTagParser* parser, TQXHTMLStylesInfo* styleInfo = nullptr, int contextCount = -1);
    /// Makes `style` the innermost level (a level of the chain, after the levels above it were replaced).
    void SetCurrentStyle(TQXHTMLStylesInfo* style) { FCurrentStyle = style; }
    /// Drops the innermost style level.
    void TagCloseStyle();
    /// The number of style levels becomes the number of open elements.
    void AdjustStyleContextCount() { FStyleContextCount = FContext.Count(); }
    int StyleContextCount() const { return FStyleContextCount; }
    /// Reads a style sheet's text into the author rules.
    void AddStyleSheet(fw::UnicodeView text, fw::UnicodeView basePath);

    bool CheckMediaQueries(std::span<const TQXUnicodeString> queries) override;
    bool CheckMediaQueriesStr(fw::UnicodeView queries) override;
    /// Reads an external sheet into the author rules. A sheet already being read is skipped, "@import"
    /// goes at most `QXMaxCSSImportDepth` deep, and only regular files up to `QXMaxExternalCSSSize` are read.
    void LoadExternalCSS(fw::UnicodeView fileName, std::uint32_t defaultCodePage) override;

private:
    struct Token;

    /// As `Classify` and `GetParser`, with the kinds that the name table gives the tag's name.
    void Classify(TQXTagInfo& tagInfo, std::uint8_t kinds) const;
    const TQXTagParser& GetParser(const TQXTagInfo& tagInfo, std::uint8_t kinds) const;

    // Loading
    bool DoLoadFromStream(fw::TStream& stream, std::unique_ptr<fw::TTextDecoder> decoder);
    void InitLoading();
    void FinishPass(bool atEnd, bool textReadLast, TQXUnicodeString& lastText);
    void DoneLoading();
    bool ReadNext(Token& token);
    bool ProcessToken(Token& token);
    void HandleText(const TQXUnicodeString& text);
    void RaiseProgress(TQXHTMLProgressStage stage, int percent);
    friend class TQXStringReader;

    // Elements
    bool ProcessInfo(fw::Owned<TQXTagInfo> tagInfo, bool empty, bool closed);
    bool ProcessStartTag(TQXTagInfo& tagInfo, const TQXTagParser& parser, bool& empty);
    bool TagCloseContext(const TQXTagInfo& tagInfo);
    /// The index of the open element that an end tag closes, or -1 when it closes nothing.
    int FindOpenTagToClose(const TQXTagInfo& tagInfo) const;
    int FindOpenTagForBlock(fw::UnicodeView tagName) const;
    int FindOpenTagForTextFormatting(fw::UnicodeView tagName) const;
    int FindOpenTagForMiscTag(fw::UnicodeView tagName) const;
    void CloseOtherTag(int index, bool recreate);
    void CloseTextFormattingTag(int index, bool recreate);
    void RecreateTextFormatting(std::vector<fw::Owned<TQXTagInfo>>& copies);
    void ReapplyStylesFrom(int index);
    void CheckStyleContext() const;
    /// The parser registered for the name, null for none.
    const TQXTagParser* RegisteredParser(fw::UnicodeView tagName) const;
    void NoteContentDelivered(const TQXTagInfo& tagInfo);

    // Styles
    void DoApplyStyles(TQXTagInfo& tagInfo, const TQXTagParser* parser, TQXHTMLStylesInfo* styleInfo, int contextCount);
    void SetQuirksStyles();
    void SetQuirksStyles_Body();
    void CreateBrowerStyles(const TQXTagInfo& tag);
    void DoGetBrowserStyles(TQXHTMLStylesInfo* sender, TQXHTMLStylesInfo*& browserStyle);
    bool CheckMediaQuery(fw::UnicodeView query) const;
    const TQXCSSList& InlineRules(fw::UnicodeView styleAttribute);
    fw::Owned<fw::TStream> DoImportFile(fw::UnicodeView location);
    std::optional<TQXRawByteString> ReadExternalSheet(fw::UnicodeView location);

    TQXTagInfoStack FContext;
    /// The root style, which lives as long as the reader, and the innermost level of its chain.
    fw::Owned<TQXHTMLStylesInfo> FRootStyle;
    TQXHTMLStylesInfo* FCurrentStyle = nullptr;
    /// The user-agent values of the element being computed, for "revert"; a detached style.
    fw::Owned<TQXHTMLStylesInfo> FBrowserStyle;
    TQXCSSList FStyles{true};
    TQXCSSComplexSelectorList FHTMLSelectorList;
    TQXCSSComplexSelectorList FBrowserSelectorList;
    /// The declarations of the `style` attributes of this load met more than once, read once each: a
    /// declaration list depends on nothing but its text.
    TQXTagNameMap<std::unique_ptr<TQXCSSList>> FInlineRules;
    /// The hashes of the attributes met lately, by slot; an attribute is kept when its slot holds its hash.
    std::array<std::size_t, 1024> FInlineRulesSeen{};
    /// The rules of an attribute met once, for the element being styled.
    TQXCSSList FScratchInlineRules{true};
    /// The handler that every computed style is given, made once and shared.
    TQXGetBrowserStylesEvent FGetBrowserStyles{this, &TQXHTMLReader::DoGetBrowserStyles};

    struct ParserEntry {
        TQXUnicodeString Name;
        const TQXTagParser* Parser;
    };
    /// Sorted by name once filled.
    std::vector<ParserEntry> FTagParsers;
    /// The first parser of each name in `FTagParsers`, made again when parsers were registered since.
    mutable TQXTagNameMap<const TQXTagParser*> FParserIndex;
    mutable std::size_t FParserIndexCount = 0;
    mutable bool FParserIndexSorted = false;
    TQXTagNameMap<TQXTagHandler> FTagHandlers;

    std::unique_ptr<TQXStringReader> FReader;
    TQXUnicodeString FInnerText;
    TQXUnicodeString FBasePath;
    TQXDocumentFiles FDocumentFiles;
    /// The code page of the restart that a declaration asked for.
    fw::TCodePage FReadCodePage = 0;
    TQXTagInfo* FCurrentTag = nullptr;
    /// The open elements around `FCurrentTag`.
    int FCurrentContextCount = 0;
    /// The external sheets being read, outermost first: an import of one of them is skipped.
    std::vector<TQXUnicodeString> FSheetsBeingLoaded;
    /// Style sheets being read, nested by "@import"; only the outermost adds the selectors.
    int FStyleSheetReadDepth = 0;
    std::int64_t FStreamSize = 0;
    std::int64_t FStreamInitialPosition = 0;
    int FBrowserStyleCount = 0;
    int FStyleContextCount = 0;
    TQXHTMLStopReason FStopReason = qxhtmlsrUnknown;
    bool FBlockTagOpenedOrClosed = true;
    bool FLastTextEndedWithSpace = false;
    bool FIsXHTML = false;
    bool FIsQuirksMode = true;
    bool FQuirksApplied = false;
    bool FBrowserStylesCreatedForTag = false;
    bool FCallProgress = false;
    bool FStrictXHTMLCheck = false;
    /// Text or an element of the body reached the handlers in this pass.
    bool FContentDelivered = false;
};

// The string reader's steps for each character, defined here so that the tokenizer's loops inline them.

inline bool TQXStringReader::ReadChar(char16_t& ch)
{
    if (FBufPos > static_cast<int>(FBufStr.size()))
        return ReadCharAfterRefill(ch);
    ch = FBufStr[static_cast<std::size_t>(FBufPos - 1)];
    ++FBufPos;
    if (FOwner && FOwner->FCallProgress)
        UpdateProgress();
    return true;
}

inline void TQXStringReader::UpdateProgress()
{
    if (--FProgressCounter <= 0)
        ReportProgress();
}

// Unit routines (fmxQXHtmlReader.Decoding.cpp)

/// The code page of a character-set name, compared without regard to case; 0 for a name not listed.
fw::TCodePage GetEncodingCodepage(fw::UnicodeView name);
/// A decoder for the code page, or null when the page is not known.
std::unique_ptr<fw::TTextDecoder> CreateEncoding(fw::TCodePage codePage);
TQXUnicodeString HTMLBytesToUnicodeString(fw::TCodePage codePage, fw::ByteView bytes);
/// Collapses runs of blanks to one space (with `keepLineBreaks` line breaks are no blanks); `afterStart`
/// and `beforeEnd` trim the start and the end.
TQXUnicodeString RemoveExtraSpaces(fw::UnicodeView str, bool afterStart, bool beforeEnd, bool keepLineBreaks);
TQXUnicodeString TrimLeftSpacesAndTabs(fw::UnicodeView str);
TQXUnicodeString TrimRightSpacesAndTabs(fw::UnicodeView str);
/// Decodes every character reference once, from left to right; a "&" that starts none stays as written.
TQXUnicodeString DecodeCharacterReferences(fw::UnicodeView str);

} // namespace folian
