#pragma once

// The Markdown settings of a document. The root properties make one on first request and own it; the
// viewer's `MarkdownProperties` reads and assigns that same object. The loader reads the load-side
// settings and events at the start of every load, the saving context copies the save-side settings when a
// save starts: nothing is cached between two loads or saves.

#include "foundation/fmxQXStyleTypes.h"
#include "foundation/fmxQXTypes.h"
#include "framework/core/fwEvent.h"
#include "framework/core/fwObject.h"
#include "framework/drawing/fwGeometry.h"
#include "framework/streaming/fwPersistent.h"

namespace fw {
class TStringList;
}

namespace folian {

class TCustomQXItemInfo;
class TQXMarkdownProperties;

/// How the host wants a raw HTML tag treated: not specially, as an item that it makes, as text with a
/// text style, or as an item that takes a text style like text.
FW_ENUM(
    TQXMarkdownCustomHTMLTagType, std::uint8_t, qxmdchtmltNone, qxmdchtmltItem, qxmdchtmltText, qxmdchtmltTextLikeItem)

/// Asked when the inline parser meets an HTML tag: the host chooses its treatment and whether a closing
/// tag belongs to it. `attributes` holds name=value lines.
using TQXMDCustomHTMLTagParseEvent = fw::Event<void(fw::TObject* sender, const TQXUnicodeString& tagName,
    const fw::TStringList& attributes, TQXMarkdownCustomHTMLTagType& processing, bool& needCloseTag)>;
/// Asked when such a tag is output. The host may set `itemText`, or make the item to insert in `item`,
/// which then belongs to the loader. The levels are 0-based, -1 outside any list or quote and in tables.
using TQXMDCustomHTMLTagOutputEvent = fw::Event<void(fw::TObject* sender, bool isCodeBlock, int headingLevel,
    int listLevel, int blockQuoteLevel, TQXMarkdownTextStyles textStyles, int aParaNo, int aStyleNo,
    const TQXUnicodeString& tagName, const TQXUnicodeString& content, const fw::TStringList& attributes,
    TQXMarkdownCustomHTMLTagType processing, TQXUnicodeString& itemText, fw::Owned<TCustomQXItemInfo>& item)>;

/// The looks that the loader gives to the items it makes. Lengths are pixels at 96 pixels per inch,
/// converted to the style sheet's units when used.
class TQXMarkdownDefaultItemProperties : public fw::TPersistent {
    FW_CLASS(TQXMarkdownDefaultItemProperties, fw::TPersistent)

public:
    /// `owner` is told of every change and outlives this object.
    explicit TQXMarkdownDefaultItemProperties(TQXMarkdownProperties* owner = nullptr) : FOwner(owner) { }
    static void Publish(fw::Properties<TQXMarkdownDefaultItemProperties>& table);

    /// The colour of break items made from thematic breaks.
    fw::TAlphaColor BreakColor() const { return FBreakColor; }
    void SetBreakColor(fw::TAlphaColor value);
    /// The vertical alignment of picture items.
    TQXVAlign ImageVAlign() const { return FImageVAlign; }
    void SetImageVAlign(TQXVAlign value);
    /// The marker indent of a list level beyond its container; also the indent of a quote level when no
    /// quote style template gives one.
    TQXPixel96Length ListMarkerIndentPix() const { return FListMarkerIndentPix; }
    void SetListMarkerIndentPix(TQXPixel96Length value);
    /// From the marker indent to the text of a list level.
    TQXPixel96Length ListLeftIndentPix() const { return FListLeftIndentPix; }
    void SetListLeftIndentPix(TQXPixel96Length value);
    /// Paragraph background of quotes.
    fw::TAlphaColor BlockQuoteBackColor() const { return FBlockQuoteBackColor; }
    void SetBlockQuoteBackColor(fw::TAlphaColor value);
    /// Paragraph background of code blocks.
    fw::TAlphaColor CodeBlockBackColor() const { return FCodeBlockBackColor; }
    void SetCodeBlockBackColor(fw::TAlphaColor value);
    /// Preferred width of every table cell: 0 leaves it automatic, a negative value is a percentage.
    TQXPixel96Length TableCellWidthPix() const { return FTableCellWidthPix; }
    void SetTableCellWidthPix(TQXPixel96Length value);

    /// Copies every value of another instance, both back colours included; other sources go to the base.
    void Assign(const fw::TPersistent* source) override;
    fw::TPersistent* GetOwner() const override;

private:
    template <class T> void Store(T& field, T value);

    TQXMarkdownProperties* FOwner = nullptr;
    fw::TAlphaColor FBreakColor = 0;
    TQXVAlign FImageVAlign = qxvaBaseline;
    TQXPixel96Length FListLeftIndentPix = 24;
    TQXPixel96Length FListMarkerIndentPix = 24;
    fw::TAlphaColor FCodeBlockBackColor = 0;
    fw::TAlphaColor FBlockQuoteBackColor = 0;
    TQXPixel96Length FTableCellWidthPix = 150;
};

/// Reading and writing settings of Markdown, with the loader's hooks.
class TQXMarkdownProperties : public fw::TPersistent {
    FW_CLASS(TQXMarkdownProperties, fw::TPersistent)

public:
    /// `preferInlineImages` selects the default of `SaveOptions`: with it, pictures are embedded.
    explicit TQXMarkdownProperties(bool preferInlineImages = false);
    static void Publish(fw::Properties<TQXMarkdownProperties>& table);

    /// The save options of a new object made with that flag.
    static TQXMarkdownSaveOptions DefaultSaveOptions(bool preferInlineImages);

    /// Used by the loader and the writer.
    TQXMarkdownExtensions Extensions() const { return FExtensions; }
    void SetExtensions(TQXMarkdownExtensions value);
    TQXMarkdownSaveOptions SaveOptions() const { return FSaveOptions; }
    void SetSaveOptions(TQXMarkdownSaveOptions value);
    /// The file-name prefix of pictures that the writer saves as files.
    const TQXUnicodeString& ImagesPrefix() const { return FImagesPrefix; }
    void SetImagesPrefix(const TQXUnicodeString& value);
    /// Kinds of notes written as footnote references with definitions at the end.
    TQXNoteTypes NotesSavedAsFootnotes() const { return FNotesSavedAsFootnotes; }
    void SetNotesSavedAsFootnotes(TQXNoteTypes value);
    /// The longest written line; 0 or less writes paragraphs unwrapped.
    int LineWidth() const { return FLineWidth; }
    void SetLineWidth(int value);
    bool SaveHiddenText() const { return FSaveHiddenText; }
    void SetSaveHiddenText(bool value);
    TQXMarkdownLoadOptions LoadOptions() const { return FLoadOptions; }
    void SetLoadOptions(TQXMarkdownLoadOptions value);
    /// Pictures that a file names are read from any local path, not only from the file's folder and below
    /// it. For applications that trust the files they read.
    bool ReadAnyLocalFile() const { return FReadAnyLocalFile; }
    void SetReadAnyLocalFile(bool value);
    /// The owned object; setting copies the values of `value` into it and always notifies.
    TQXMarkdownDefaultItemProperties* DefaultItemProperties() const { return FDefaultItemProperties.get(); }
    void SetDefaultItemProperties(TQXMarkdownDefaultItemProperties* value);
    /// The syntax of tables, read and written. Set without notification.
    TQXMarkdownTableSyntax TableSyntax = qxmdtsStandard;
    bool PreferInlineImages() const { return FPreferInlineImages; }

    /// The loader's hooks, all with the viewer that owns the document as sender.
    TQXMDCustomHTMLTagParseEvent OnCustomHTMLTagParse;
    TQXMDCustomHTMLTagOutputEvent OnCustomHTMLTagOutput;
    TQXMarkdownGetTextStyleEvent OnGetTextStyle;
    TQXMarkdownGetParaStyleEvent OnGetParaStyle;
    TQXMarkdownGetDefaultTextStyleEvent OnGetDefaultTextStyle;

    /// Copies every setting of another instance, `PreferInlineImages` included; events stay.
    void Assign(const fw::TPersistent* source) override;

    /// Called by the setters after a change; nothing here.
    virtual void Changed() { }

private:
    template <class T> void Store(T& field, const T& value);
    bool StoreSaveOptions() const;
    bool StoreImagesPrefix() const;

    TQXUnicodeString FImagesPrefix = u"img";
    int FLineWidth = 80;
    TQXMarkdownSaveOptions FSaveOptions;
    TQXMarkdownExtensions FExtensions = {qxmdeTables, qxmdeFootnotes};
    bool FSaveHiddenText = true;
    TQXNoteTypes FNotesSavedAsFootnotes = {qxntFootnote, qxntEndnote, qxntSidenote};
    TQXMarkdownLoadOptions FLoadOptions
        = {qxmdloBasePathLinks, qxmdloCollapseWhitespace, qxmdloCollapseWhitespaceInCodeSpans, qxmdloEnforceListLevels};
    fw::Owned<TQXMarkdownDefaultItemProperties> FDefaultItemProperties;
    bool FPreferInlineImages = false;
    bool FReadAnyLocalFile = false;
};

} // namespace folian
