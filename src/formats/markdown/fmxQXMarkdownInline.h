#pragma once

// The inline parser of Markdown: one paragraph, heading or table cell in, pieces of text, pictures and
// custom tags out, each with the formatting in force and where it goes.
//
// Parsing lays a tree of inline objects over the text: code spans, autolinks, comments, custom tags,
// line breaks, links, pictures and emphasis, with delimiter objects standing for runs of `*`, `_`, `[`
// and `![` until emphasis is paired. Text between objects is not stored; it is decoded when output.
// Positions are 1-based, inclusive UTF-16 indices into the text. Objects of one level form a doubly
// linked list in text order, and the delimiters among them a second one, so that pairing removes from
// the middle in constant time.

#include "formats/markdown/fmxQXMarkdown.h"
#include "formats/markdown/fmxQXMarkdownDocument.h"
#include "foundation/fmxQXTypes.h"
#include "framework/core/fwEvent.h"

#include <deque>
#include <unordered_map>
#include <vector>

namespace folian {

FW_ENUM(TQXMDInlineObjectType, std::uint8_t, qxmdiotDelimiter, qxmdiotImage, qxmdiotLink, qxmdiotAutolink, qxmdiotCode,
    qxmdiotComment, qxmdiotLineBreak, qxmdiotEmphasis, qxmdiotStrongEmphasis, qxmdiotCustomHTMLTag)

/// Where a piece of output goes: on in the paragraph, on a new line after a hard break, or starting it.
FW_ENUM(TQXMDPosition, std::uint8_t, qxmdpContinuePara, qxmdpNewLine, qxmdpNewPara)

/// The formatting in force for a piece of output.
struct TQXMDTextInfo {
    bool IsHypertext = false;
    bool IsCode = false;
    int EmphasisCounter = 0;
    int StrongCounter = 0;
    TQXUnicodeString Target; ///< With `mailto:` for an e-mail autolink.
    TQXUnicodeString Hint;
};
using PQXMDTextInfo = const TQXMDTextInfo*;

/// One inline object; the fields that do not belong to its type keep their initial values.
struct TQXMDInlineObject {
    TQXMDInlineObjectType ObjectType = qxmdiotDelimiter;
    int FromIndex = 0;
    int ToIndex = 0;

    // Delimiters: `*`, `_`, `[`, or `!` for the two characters `![`.
    char16_t Delimiter = 0;
    bool Active = true;
    bool CanOpen = false;
    bool CanClose = false;
    int Count() const { return ToIndex - FromIndex + 1; }

    int DelimiterLength = 0; ///< Code spans: characters cut at each end.
    bool IsEmail = false; ///< Autolinks.

    // Links and pictures.
    int ClosingBracketIndex = 0;
    TQXUnicodeString Text, Target, Title, Ref;

    // Emphasis.
    int ContentFromIndex = 0;
    int ContentToIndex = 0;

    // Custom tags.
    TQXUnicodeString TagName, Content;
    std::vector<TQXUnicodeString> Attributes; ///< name=value.
    TQXMarkdownCustomHTMLTagType TagType = qxmdchtmltNone;

    // The tree.
    TQXMDInlineObject* Prev = nullptr;
    TQXMDInlineObject* Next = nullptr;
    TQXMDInlineObject* First = nullptr; ///< Children of a link, picture or emphasis.
    TQXMDInlineObject* Last = nullptr;
    TQXMDInlineObject* PrevDelimiter = nullptr;
    TQXMDInlineObject* NextDelimiter = nullptr;
    int Depth = 0; ///< Containers nested in this one, itself included.

    bool IsContainer() const
    {
        return ObjectType == qxmdiotImage || ObjectType == qxmdiotLink || ObjectType == qxmdiotEmphasis
            || ObjectType == qxmdiotStrongEmphasis;
    }
};

using TQXMDTextEvent
    = fw::Event<void(fw::TObject* sender, const TQXUnicodeString& text, TQXMDPosition position, PQXMDTextInfo info)>;
using TQXMDImageEvent = fw::Event<void(fw::TObject* sender, TQXMDPosition position, const TQXUnicodeString& src,
    const TQXUnicodeString& alt, const TQXUnicodeString& title, PQXMDTextInfo info)>;
using TQXCustomHTMLTagOutputEvent = fw::Event<void(fw::TObject* sender, const TQXUnicodeString& tagName,
    const TQXUnicodeString& content, const std::vector<TQXUnicodeString>& attributes,
    TQXMarkdownCustomHTMLTagType processing, TQXMDPosition position, PQXMDTextInfo info)>;

class TQXMarkdownInlineParser : public fw::TObject {
    FW_CLASS(TQXMarkdownInlineParser, fw::TObject)

public:
    /// Lays the objects over `s`, lines separated by CR, and pairs emphasis.
    void Parse(fw::UnicodeView s);
    /// Reports the parsed text; its first piece starts a paragraph.
    void Output();

    /// The top-level objects of the last parse, for inspection.
    const TQXMDInlineObject* FirstObject() const { return FRoot.First; }

    const TQXMarkdownLinkDefinitionList* LinkDefinitions = nullptr; ///< Not owned.
    TQXMDTextEvent OnText;
    TQXMDImageEvent OnImage;
    TQXMDCustomHTMLTagParseEvent OnCustomHTMLTagParse; ///< Its sender is this parser.
    TQXCustomHTMLTagOutputEvent OnCustomHTMLTagOutput;
    bool CollapseSpacesInText = true;
    bool CollapseSpacesInCode = true;
    bool KeepLineBreaks = false;

private:
    struct TLinkParts;

    // Scanning
    TQXMDInlineObject* NewObject(TQXMDInlineObjectType type, int from, int to);
    void Append(TQXMDInlineObject* obj);
    TQXMDInlineObject* PushDelimiter(char16_t delimiter, int from, int count);
    int ProcessCode(int pos);
    int ProcessHTMLOrAutolink(int pos);
    int ProcessCustomTag(int pos, int gt);
    int ProcessLinkOrImage(int pos);
    bool ParseHyperlink(int open, int close, TLinkParts& parts);
    bool ParseInlineLink(int pos, TLinkParts& parts) const;
    bool ParseReferenceLink(int pos, fw::UnicodeView text, TLinkParts& parts, bool& tryShortcut) const;
    bool IsLinkTextBalanced(int from, int to) const;
    void RemoveObject(TQXMDInlineObject* obj);
    void MakeContainer(TQXMDInlineObject* opener, TQXMDInlineObject* container, int lastInside);

    // Emphasis
    void ProcessEmphasis(TQXMDInlineObject* parent);
    TQXMDInlineObject* InsertEmphasis(TQXMDInlineObject* parent, TQXMDInlineObject* opener, TQXMDInlineObject* closer);

    // Output
    void DoOutput(const TQXMDInlineObject* first, int from, int to);
    void OutputPlain(int from, int to);
    void OutputText(const TQXUnicodeString& text, bool splitTabs);
    void OutputPendingPosition();
    TQXUnicodeString MakeStringFromItems(const TQXMDInlineObject* first, int from, int to) const;
    TQXUnicodeString DecodeString(int from, int to) const;

    fw::UnicodeView Slice(int from, int to) const;
    /// 0 outside the text.
    char16_t At(int index) const
    {
        return index >= 1 && index <= static_cast<int>(FFullText.size())
            ? FFullText[static_cast<std::size_t>(index - 1)]
            : u'\0';
    }

    TQXUnicodeString FFullText;
    std::deque<TQXMDInlineObject> FPool;
    std::size_t FPoolUsed = 0; ///< Objects of `FPool` in use by this parse.
    TQXMDInlineObject FRoot; ///< The top level, as a container without a range.
    std::vector<TQXMDInlineObject*> FBrackets; ///< Open `[` and `![` delimiters, innermost last.
    std::size_t FInactiveBelow = 0; ///< Every `[` below this index of `FBrackets` is inactive.
    int FDeepFrom = 0; ///< Start of the last link or picture at the depth limit; 0 for none.
    TQXMDTextInfo FTextInfo;
    TQXMDPosition FPosition = qxmdpNewPara;

    // Searches remembered for one parse, so that no opener rescans the rest of the text.
    std::unordered_map<int, std::vector<int>> FBacktickRuns; ///< Run length to run starts, ascending.
    std::unordered_map<int, std::size_t> FBacktickCursor;
    int FNextGreater = 0; ///< Position of the next `>` at or after the last search; -1 none.
    int FNextLess = 0;
    int FNextBlank = 0;
    int FCommentEnd = 0;
    std::unordered_map<TQXUnicodeString, int> FClosingTags;
    void PrepareTargetTables() const;
    /// Bracket depth after each position (index 0 before the text) and the first later position that is
    /// shallower than each; made on first need.
    void PrepareBracketTables() const;
    /// Depth of `open`/`close` nesting after each position (unescaped ones count) and, for each, the first
    /// later position that is shallower.
    void DepthTables(char16_t open, char16_t close, std::vector<int>& depths, std::vector<int>& nextShallower) const;
    static void NextShallowerTable(const std::vector<int>& depths, std::vector<int>& nextShallower);
    mutable std::vector<int> FBracketDepth, FBracketNextShallower;
    /// Parenthesis depth after each position (index 0 before the text), the first later position that
    /// is shallower than each, and the first blank at or after each; made on first need.
    mutable std::vector<int> FParenDepth, FNextShallower, FNextSpace;
};

/// Flanking of a delimiter run at positions `first` to `last` of `s`; the ends of the text count as
/// whitespace.
bool QX_IsLeftFlankingDelimiterRun(fw::UnicodeView s, int first, int last);
bool QX_IsRightFlankingDelimiterRun(fw::UnicodeView s, int first, int last);
/// For `*` the flanking; for `_` also not flanking on the other side unless punctuation is there.
bool QX_CanBeOpeningDelimiterRun(fw::UnicodeView s, int first, int last);
bool QX_CanBeClosingDelimiterRun(fw::UnicodeView s, int first, int last);

/// Decodes backslash escapes (unless `noEscapes`) and character references; CR becomes a space.
TQXUnicodeString QXMD_DecodeString(fw::UnicodeView s, bool noEscapes);
/// With `collapse`, runs of two or more blanks become one space; without, line ends become spaces.
void QXMD_CollapseWhiteSpace(TQXUnicodeString& s, bool collapse);
bool QXMD_IsURLAutoLink(fw::UnicodeView s);
bool QXMD_IsEmailAutoLink(fw::UnicodeView s);
/// The name and `name=value` attributes of the text between `<` and `>`; false when it is no tag.
bool QXMD_ParseHTMLTag(fw::UnicodeView s, TQXUnicodeString& tagName, std::vector<TQXUnicodeString>& attributes);
/// Trims blanks and line ends and turns inner CRs into spaces.
TQXUnicodeString QXMD_ProcessRef(fw::UnicodeView s);

} // namespace folian
