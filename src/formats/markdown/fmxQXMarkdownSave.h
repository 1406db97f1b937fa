#pragma once

// The context of one Markdown save and the text rules of Markdown output: escaping, emphasis markers,
// heading forms, line wrapping and picture references.
//
// The document writer makes one context per save and hands it to every document it writes (table cells
// and notes included) and to every item's `AsMarkdown`. Nested writers change `Level` and `SingleLine`
// and give them back; `NoteIndex`, `imgSaveNo` and `References` accumulate over the whole save.
//
// Positions are 1-based UTF-16 indices. Text passed through `ChangeSpaces` carries the placeholder
// character 1 for its blanks: it is never wrapped, and `EncodeLineBeforeSaving` gives the blanks back.

#include "foundation/fmxQXClasses.h"
#include "foundation/fmxQXStyleTypes.h"
#include "foundation/fmxQXTypes.h"
#include "framework/drawing/fwFont.h"

#include <map>
#include <memory>
#include <tuple>

namespace fw {
class TImageList;
} // namespace fw

namespace folian {

class TCustomQXData;
class TQXGraphicFM;
class TQXMarkdownProperties;
class TQXSharedImageSaveInfoList;
class TQXStyle;
class TQXStyleTemplate;

/// Entity bodies, each written after an "&". A host may change them; they are read at each use.
extern TQXUnicodeString QXMarkdownSmallSpace; ///< "#8202;": between an emphasis marker and punctuation
extern TQXUnicodeString QXMarkdownNonWhitespaceSpace; ///< "nbsp;": for blanks Markdown would drop
extern TQXUnicodeString QXMarkdownDefaultAlt; ///< "Image": the alternative text of pictures without one

/// The bold and italic in force in the paragraph being written; other font styles are never written.
using TQXMDFontStyles = fw::TFontStyles;

class TQXMarkdownSavingData {
public:
    /// Copies the save-side settings.
    explicit TQXMarkdownSavingData(const TQXMarkdownProperties& properties);
    ~TQXMarkdownSavingData();
    TQXMarkdownSavingData(const TQXMarkdownSavingData&) = delete;
    TQXMarkdownSavingData& operator=(const TQXMarkdownSavingData&) = delete;

    int Level = 0; ///< Nesting depth: tables and notes raise it while they write their documents.
    int LineWidth = 80; ///< 0 or less: no wrapping.
    TQXUnicodeString Path; ///< Folder of the written file.
    bool SaveHiddenText = true;
    bool SingleLine = false; ///< Output must stay on one line (table cells, notes).
    int NoteIndex = 1; ///< Number of the next footnote reference.
    TQXUnicodeString CurNoteRefStr; ///< Reference text of the note being written.
    int NoteLevel = 0; ///< Notes being written: a note inside a note writes nothing.
    TQXMarkdownSaveOptions Options;
    TQXMarkdownExtensions Extensions;
    TQXMarkdownTableSyntax TableSyntax = qxmdtsStandard;
    TQXNoteTypes NotesAsReferences;
    TQXUnicodeString imgSavePrefix; ///< File-name prefix of written pictures.
    int imgSaveNo = 0; ///< Counter of written pictures.
    /// Footnote definitions collected during the save, written at its end.
    std::unique_ptr<TQXStringList> References = std::make_unique<TQXStringList>();

    // ---- Escaping ----

    /// A backslash before each of ! & * < > [ \ ] ^ _ ` | and, with `encodeDblQuotes`, ".
    static void Encode(TQXUnicodeString& s, bool encodeDblQuotes);
    /// Keeps a line from starting a list, heading or code block: a digit becomes a character reference,
    /// ASCII whitespace a no-break space, # + - = ~ get a backslash.
    static void EncodeLineStart(TQXUnicodeString& s);
    /// Makes one output line final: a blank start is kept, placeholders become blanks, and an ATX
    /// heading gets its number signs.
    void EncodeLineBeforeSaving(TQXUnicodeString& s, int outlineLevel, bool paraHasMarker, bool aEncodeLineStart,
        bool isParaSectionStart, bool isParaSectionEnd) const;
    /// Every other blank of a run, counted from its end, becomes a no-break space, so that Markdown keeps
    /// the run; a run that ends the text is also kept at its end unless non-blank text follows.
    static void EncodeLineBeforeSplitting(TQXUnicodeString& s, bool nonSpaceAfter);
    /// Blanks become the placeholder character 1: the text is not wrapped.
    static void ChangeSpaces(TQXUnicodeString& s);

    // ---- Emphasis ----

    /// Appends `s` (in font styles `style`) to the paragraph buffer, opening and closing "**" and "*"
    /// where Markdown reads them as emphasis. `encodeS` escapes `s` first; `isParaSectionStart` also
    /// guards it as a line start.
    void AppendString(TQXUnicodeString& curS, const TQXUnicodeString& s, TQXMDFontStyles& curStyle,
        TQXMDFontStyles style, bool encodeS, bool isParaSectionStart) const;
    /// Closes open bold and italic at the end of the buffer, before its trailing whitespace.
    static void FinalizeFormatting(TQXUnicodeString& curS, TQXMDFontStyles& curStyle);

    // ---- Headings and lines ----

    bool UseATXHeadingFor(int outlineLevel, bool paraHasMarker) const;
    bool UseSetextHeadingFor(int outlineLevel, bool paraHasMarker) const;
    /// The underline of a Setext heading whose longest line is `textLength`; empty for other paragraphs.
    TQXUnicodeString GetSetextHeadingString(int outlineLevel, int textLength, bool isMarker) const;
    /// Moves the next output line of `curS` into `s`; `indent` is the width already taken on the line.
    void ExtractFirstLine(
        TQXUnicodeString& curS, TQXUnicodeString& s, int indent, int outlineLevel, bool paraHasMarker) const;

    /// The rest of a paragraph being cut into lines: `Head` (the escaped start of the next line, never
    /// blank) followed by `Text` from `Start`. Taking a line moves `Start` instead of cutting the front
    /// of the text, so a paragraph is cut in time linear in its length.
    struct LineCursor {
        TQXUnicodeString Text;
        std::size_t Start = 0;
        TQXUnicodeString Head;

        bool Empty() const { return Head.empty() && Start >= Text.size(); }
        std::size_t Length() const { return Head.size() + Text.size() - Start; }
        /// The rest as one string.
        TQXUnicodeString Rest() const { return Head + Text.substr(Start); }
    };
    /// `ExtractFirstLine` over a cursor.
    void ExtractFirstLine(
        LineCursor& curS, TQXUnicodeString& s, int indent, int outlineLevel, bool paraHasMarker) const;

    // ---- Style templates ----

    static bool IsStrongStyleTemplate(fw::UnicodeView name);
    static bool IsEmphasisStyleTemplate(fw::UnicodeView name);
    static bool IsStrongEmphasisStyleTemplate(fw::UnicodeView name);
    static bool IsBlockQuoteStyleTemplate(fw::UnicodeView name);
    /// Bold and italic where text style `styleNo` of `style` differs from what the paragraph template and
    /// the hyperlink template (either may be null) give it; remembered for the rest of the save.
    fw::TFontStyles TemplateFontStyles(
        TQXStyle& style, int styleNo, const TQXStyleTemplate* paraTemplate, const TQXStyleTemplate* linkTemplate);

    // ---- Pictures ----

    /// A picture reference; empty for an empty location. Final text: it needs no further escaping.
    static TQXUnicodeString GetImageStr(
        const TQXUnicodeString& location, const TQXUnicodeString& alt, const TQXUnicodeString& title);
    /// The location of an image-list entry (drawn on opaque white at the given size) or a picture object,
    /// written once per save beside the output, never inline. File errors raise.
    TQXUnicodeString SaveSharedImage(fw::TImageList* imageList, int imageIndex, TQXGraphicFM* graphic,
        TCustomQXData& qxData, int itemNo, int imageListWidth, int imageListHeight);
    /// The picture reference of `SaveSharedImage`'s location.
    TQXUnicodeString GetSharedImgStr(fw::TImageList* imageList, int imageIndex, TQXGraphicFM* graphic,
        TCustomQXData& qxData, int itemNo, const TQXUnicodeString& alt, const TQXUnicodeString& title,
        int imageListWidth, int imageListHeight);

private:
    /// The pictures written during this save.
    std::unique_ptr<TQXSharedImageSaveInfoList> FSharedImages;
    /// `TemplateFontStyles` by sheet, text style and templates.
    std::map<std::tuple<const TQXStyle*, int, const TQXStyleTemplate*, const TQXStyleTemplate*>, fw::TFontStyles>
        FTemplateFontStyles;
};

} // namespace folian
