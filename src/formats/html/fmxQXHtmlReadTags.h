#pragma once

// The tag parsers of the elements that behave beyond the common rules: how their content is read, which
// attributes become declarations, which open elements they close, what their start and end do, and the
// data that lists and tables keep while they are open.

#include "formats/html/fmxQXHtmlReader.h"

#include <memory>
#include <optional>
#include <vector>

namespace folian {

// Per-element data

/// A ul or ol: its level among the lists of the same table cell.
class TQXListContainerTagParserData : public TQXTagParserData {
public:
    /// The enclosing list's data; null at the outermost level.
    TQXListContainerTagParserData* Parent = nullptr;
    /// 0 for an outermost list.
    int Level = 0;
    /// The loader's list state; owned.
    fw::Owned<fw::TObject> UserData;
};

/// A col or colgroup: the values its cells inherit.
class TQXCustomColData {
public:
    /// Copies the style's background, alignments and width.
    explicit TQXCustomColData(const TQXHTMLStylesInfo& style, int span);
    virtual ~TQXCustomColData() = default;

    /// Copies the values into a style.
    void Apply(TQXHTMLStylesInfo& style) const;

    int Span = 1;
    TQXHTMLColor BackgroundColor;
    TQXUnicodeString BackgroundImageUrl;
    TQXHTMLTextAlign TextAlign = htmltaStart;
    TQXHTMLVerticalAlign VerticalAlign = htmlvaBaseline;
    TQXHTMLSizeWithAuto Width;
};

class TQXColData : public TQXCustomColData {
public:
    using TQXCustomColData::TQXCustomColData;
};

class TQXColGroupData : public TQXCustomColData {
public:
    using TQXCustomColData::TQXCustomColData;
    std::vector<std::unique_ptr<TQXColData>> Columns;
};

/// A table: its column descriptions, and the column style spliced into the chain while a cell is open.
class TQXTableTagParserData : public TQXTagParserData {
public:
    std::vector<std::unique_ptr<TQXCustomColData>> Columns;
    /// The column of the cell being started; -1 for none. The loader sets it before the cell's style.
    int Column = -1;
    bool IsColGroupOpen = false;
    bool Injected = false;

    /// The description that covers `Column`; null for none.
    const TQXCustomColData* GetCurrentColData() const;
    /// Makes the row group's style start from the current column's values, when a cell starts.
    void Inject(TQXHTMLReader& reader);
    /// Takes the column's values out again, when the cell ends.
    void Restore(TQXHTMLReader& reader);
};

// Parsers

class TQXMetaTagParser : public TQXTagParser {
public:
    bool HandleTagOpen(TQXTagInfo& tagInfo, TQXHTMLReader& reader) const override;

protected:
    /// Asks for a restart in the named character set; false when the pass must stop.
    static bool UpdateEncoding(TQXHTMLReader& reader, fw::UnicodeView charset);
};

class TQXXMLTagParser : public TQXMetaTagParser {
public:
    bool HandleTagOpen(TQXTagInfo& tagInfo, TQXHTMLReader& reader) const override;
};

class TQXDocTypeTagParser : public TQXMetaTagParser {
public:
    bool HandleTagOpen(TQXTagInfo& tagInfo, TQXHTMLReader& reader) const override;
};

class TQXScriptTagParser : public TQXTagParser {
public:
    bool ReadsRawText(const TQXHTMLReader&) const override { return true; }
    bool ReadInnerText(TQXStringReader& reader, TQXUnicodeString& str) const override;
    TQXUnicodeString GetInnerText(TQXHTMLReader& reader, fw::UnicodeView str, bool keepSpaces, bool keepLineBreaks,
        bool afterStart, bool beforeEnd) const override;
    void HandleText(fw::UnicodeView text, TQXHTMLReader& reader) const override;
};

class TQXStyleTagParser : public TQXTagParser {
public:
    bool ReadsRawText(const TQXHTMLReader&) const override { return true; }
    bool ReadInnerText(TQXStringReader& reader, TQXUnicodeString& str) const override;
    TQXUnicodeString GetInnerText(TQXHTMLReader& reader, fw::UnicodeView str, bool keepSpaces, bool keepLineBreaks,
        bool afterStart, bool beforeEnd) const override;
    void HandleText(fw::UnicodeView text, TQXHTMLReader& reader) const override;
};

class TQXLinkTagParser : public TQXTagParser {
public:
    bool HandleTagOpen(TQXTagInfo& tagInfo, TQXHTMLReader& reader) const override;
};

class TQXBaseTagParser : public TQXTagParser {
public:
    bool HandleTagOpen(TQXTagInfo& tagInfo, TQXHTMLReader& reader) const override;
};

class TQXImgTagParser : public TQXTagParser {
public:
    void ConvertAttributesToStyles(
        const TQXTagInfo& tagInfo, TQXHTMLReader& reader, TQXStringList& list) const override;
};

class TQXSvgTagParser : public TQXTagParser {
public:
    bool ReadsRawText(const TQXHTMLReader&) const override { return true; }
    void ConvertAttributesToStyles(
        const TQXTagInfo& tagInfo, TQXHTMLReader& reader, TQXStringList& list) const override;
    bool ReadInnerText(TQXStringReader& reader, TQXUnicodeString& str) const override;
    TQXUnicodeString GetInnerText(TQXHTMLReader& reader, fw::UnicodeView str, bool keepSpaces, bool keepLineBreaks,
        bool afterStart, bool beforeEnd) const override;
};

/// With a math handler the markup is read raw; without one MathML elements are read as unknown ones.
class TQXMathTagParser : public TQXTagParser {
public:
    bool ReadsRawText(const TQXHTMLReader& reader) const override;
    void ConvertAttributesToStyles(
        const TQXTagInfo& tagInfo, TQXHTMLReader& reader, TQXStringList& list) const override;
    bool ReadInnerText(TQXStringReader& reader, TQXUnicodeString& str) const override;
    TQXUnicodeString GetInnerText(TQXHTMLReader& reader, fw::UnicodeView str, bool keepSpaces, bool keepLineBreaks,
        bool afterStart, bool beforeEnd) const override;
};

class TQXHRTagParser : public TQXTagParser {
public:
    void ConvertAttributesToStyles(
        const TQXTagInfo& tagInfo, TQXHTMLReader& reader, TQXStringList& list) const override;
};

class TQXFontTagParser : public TQXTagParser {
public:
    void ConvertAttributesToStyles(
        const TQXTagInfo& tagInfo, TQXHTMLReader& reader, TQXStringList& list) const override;
};

/// One pair of quotation marks around the whole element, in the element's style.
class TQXQTagParser : public TQXTagParser {
public:
    bool HandleTagOpen(TQXTagInfo& tagInfo, TQXHTMLReader& reader) const override;
    fw::UnicodeView ClosingText() const override { return u"\u201D"; }
};

class TQXATagParser : public TQXTagParser {
public:
    bool ClosePreviousTag(TQXTagInfo& tagInfo, TQXHTMLReader& reader, TQXUnicodeString& closedTagName) const override;
};

/// Options are written without end tags: an option ends the option just before it.
class TQXOptionTagParser : public TQXTagParser {
public:
    bool ClosePreviousTag(TQXTagInfo& tagInfo, TQXHTMLReader& reader, TQXUnicodeString& closedTagName) const override;
};

/// An option group ends the option just before it, and then the option group just before it.
class TQXOptGroupTagParser : public TQXTagParser {
public:
    bool ClosePreviousTag(TQXTagInfo& tagInfo, TQXHTMLReader& reader, TQXUnicodeString& closedTagName) const override;
};

class TQXBRTagParser : public TQXTagParser {
public:
    void ConvertAttributesToStyles(
        const TQXTagInfo& tagInfo, TQXHTMLReader& reader, TQXStringList& list) const override;
};

class TQXHTagParser : public TQXBlockTagParser {
public:
    bool CanClose(fw::UnicodeView tagName) const override;
};

class TQXDDDTTagParser : public TQXBlockTagParser {
public:
    bool CanClose(fw::UnicodeView tagName) const override;
};

class TQXPDivTagParser : public TQXBlockTagParser {
public:
    void ConvertAttributesToStyles(
        const TQXTagInfo& tagInfo, TQXHTMLReader& reader, TQXStringList& list) const override;
};

class TQXBodyTagParser : public TQXBlockTagParser {
public:
    void ConvertAttributesToStyles(
        const TQXTagInfo& tagInfo, TQXHTMLReader& reader, TQXStringList& list) const override;
    bool HandleTagOpen(TQXTagInfo& tagInfo, TQXHTMLReader& reader) const override;
    void HandleTagClose(TQXTagInfo& tagInfo, TQXHTMLReader& reader) const override;
    bool CanClose(fw::UnicodeView tagName) const override;
};

class TQXHeadTagParser : public TQXBlockTagParser {
public:
    bool HandleTagOpen(TQXTagInfo& tagInfo, TQXHTMLReader& reader) const override;
    void HandleTagClose(TQXTagInfo& tagInfo, TQXHTMLReader& reader) const override;
};

class TQXHtmlTagParser : public TQXBlockTagParser {
public:
    bool HandleTagOpen(TQXTagInfo& tagInfo, TQXHTMLReader& reader) const override;
    void HandleTagClose(TQXTagInfo& tagInfo, TQXHTMLReader& reader) const override;
};

class TQXLITagParser : public TQXBlockTagParser {
public:
    void ConvertAttributesToStyles(
        const TQXTagInfo& tagInfo, TQXHTMLReader& reader, TQXStringList& list) const override;
    bool CanClose(fw::UnicodeView tagName) const override;
};

class TQXTableTagParser : public TQXBlockTagParser {
public:
    void ConvertAttributesToStyles(
        const TQXTagInfo& tagInfo, TQXHTMLReader& reader, TQXStringList& list) const override;
    bool HandleTagOpen(TQXTagInfo& tagInfo, TQXHTMLReader& reader) const override;
    bool ClosePreviousTag(TQXTagInfo& tagInfo, TQXHTMLReader& reader, TQXUnicodeString& closedTagName) const override;
    bool CanClose(fw::UnicodeView tagName) const override;
};

class TQXCustomListContainerTagParser : public TQXBlockTagParser {
public:
    bool HandleTagOpen(TQXTagInfo& tagInfo, TQXHTMLReader& reader) const override;
};

class TQXULTagParser : public TQXCustomListContainerTagParser {
public:
    void ConvertAttributesToStyles(
        const TQXTagInfo& tagInfo, TQXHTMLReader& reader, TQXStringList& list) const override;
};

class TQXOLTagParser : public TQXCustomListContainerTagParser {
public:
    void ConvertAttributesToStyles(
        const TQXTagInfo& tagInfo, TQXHTMLReader& reader, TQXStringList& list) const override;
};

/// The elements inside a table.
class TQXCustomTableInsideTagParser : public TQXBlockTagParser { };

class TQXTDTHTagParser : public TQXCustomTableInsideTagParser {
public:
    void ConvertAttributesToStyles(
        const TQXTagInfo& tagInfo, TQXHTMLReader& reader, TQXStringList& list) const override;
    bool HandleTagOpen(TQXTagInfo& tagInfo, TQXHTMLReader& reader) const override;
    void HandleTagClose(TQXTagInfo& tagInfo, TQXHTMLReader& reader) const override;
    bool CanClose(fw::UnicodeView tagName) const override;
    bool BreakCanClose(fw::UnicodeView tagName) const override;
};

/// tr, row groups, colgroup and col: they take the cell-container attributes.
class TQXCustomTableCellContainerTagParser : public TQXCustomTableInsideTagParser {
public:
    void ConvertAttributesToStyles(
        const TQXTagInfo& tagInfo, TQXHTMLReader& reader, TQXStringList& list) const override;
};

class TQXTRTagParser : public TQXCustomTableCellContainerTagParser {
public:
    bool HandleTagOpen(TQXTagInfo& tagInfo, TQXHTMLReader& reader) const override;
    bool CanClose(fw::UnicodeView tagName) const override;
    bool BreakCanClose(fw::UnicodeView tagName) const override;
};

class TQXColTagParser : public TQXCustomTableCellContainerTagParser {
public:
    void ConvertAttributesToStyles(
        const TQXTagInfo& tagInfo, TQXHTMLReader& reader, TQXStringList& list) const override;
    bool HandleTagOpen(TQXTagInfo& tagInfo, TQXHTMLReader& reader) const override;
    bool ApplyStylesBeforeHandling() const override { return true; }
    bool CanClose(fw::UnicodeView tagName) const override;
    bool BreakCanClose(fw::UnicodeView tagName) const override;
};

class TQXCustomTableBodyTagParser : public TQXCustomTableCellContainerTagParser {
public:
    bool CanClose(fw::UnicodeView tagName) const override;
    bool BreakCanClose(fw::UnicodeView tagName) const override;
};

class TQXColGroupTagParser : public TQXCustomTableBodyTagParser {
public:
    bool HandleTagOpen(TQXTagInfo& tagInfo, TQXHTMLReader& reader) const override;
    void HandleTagClose(TQXTagInfo& tagInfo, TQXHTMLReader& reader) const override;
    bool ApplyStylesBeforeHandling() const override { return true; }
};

// Unit routines

/// An align attribute as a text-align value: the attribute form, which the property reads as such.
TQXUnicodeString GetBlockAlign(fw::UnicodeView value);
/// The property and value of an img align attribute; false for an unknown one.
bool GetImgAlign(fw::UnicodeView align, TQXUnicodeString& name, TQXUnicodeString& value);
/// The CSS size of a font size attribute: 1 to 7, or a signed size relative to 3 and clamped to 1..7.
std::optional<TQXUnicodeString> GetFontSizeValue(fw::UnicodeView value);
/// disc, circle or square as written; nothing for anything else.
std::optional<TQXUnicodeString> GetCSSBulletStyleType(fw::UnicodeView value);
/// The numbering of an ol or li type character.
std::optional<TQXUnicodeString> GetCSSNumberingStyleType(char16_t ch);

} // namespace folian
