#pragma once

// The context of one HTML export, and the pictures written during it.
//
// Files of this unit:
//   fmxQXHtmlSaving.h              `TQXHTMLSavingData`, `TQXSharedImageSaveInfoList`, `TQXPictureFilesMade`,
//                                  background CSS
//     fmxQXHtmlSaving.cpp          settings, attributes, nesting, shared pictures, picture files made
//     fmxQXHtmlSaving.Fonts.cpp    the font tags of the simplified writer
//     fmxQXHtmlSaving.Background.cpp   CSS of background placement
//
// The caller makes one context, fills it from the export settings, hands it to a writer and frees it. The
// same object travels to every nested document, item, list marker and to the style sheet's CSS writer:
// it carries the settings and what must be remembered across documents (indent, nesting level, the open
// lists, the numbering of picture files and the pictures written). The Markdown writer keeps its pictures
// in a `TQXSharedImageSaveInfoList` too, so the list holds nothing that only HTML knows.

#include "foundation/fmxQXClasses.h"
#include "foundation/fmxQXStyleTypes.h"
#include "foundation/fmxQXTypes.h"
#include "framework/core/fwObject.h"
#include "framework/drawing/fwGeometry.h"
#include "style/fmxQXStyle.ListStyles.h"

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <tuple>
#include <vector>

namespace fw {
class TFont;
class TImageList;
} // namespace fw

namespace folian {

class TCustomQXData;
class TCustomQXFontInfo;
class TQXBackgroundProperties;
class TQXGraphicFM;
class TQXHTMLSaveProperties;
class TQXStyle;

/// The indent step and the CSS indent step of every new context (one blank each); a host may change them
/// before saving.
extern TQXAnsiString QXHTMLIndentString;
extern TQXAnsiString QXCSSIndentString;
/// The writer with CSS puts paragraphs into "div" instead of "p" (off by default).
extern bool FolianSaveDivInHTMLEx;
/// The simplified writer puts paragraphs into "p" instead of "div" (on by default).
extern bool FolianSavePInHTML;

// --- Shared pictures

/// One picture written during an export. The picture and the image list are weak links: an entry whose
/// picture is gone never matches, so a new picture at a reused address is written afresh.
struct TQXSharedImageSaveInfo {
    TQXUnicodeString FileName; ///< Not used by the writers.
    fw::Weak<TQXGraphicFM> Graphic;
    fw::Weak<fw::TImageList> ImageList;
    int ImageIndex = -1;
    fw::TAlphaColor BackColor = 0;
    /// Where the picture went, with forward slashes, or its inline data text; empty counts as not written.
    TQXUnicodeString Location;

    /// The same image-list entry or picture object on the same background; a picture that may be
    /// transparent and that the target shows as it is matches on any background.
    bool IsEqual(const fw::TImageList* imageList, int imageIndex, const TQXGraphicFM* graphic,
        fw::TAlphaColor backColor, TQXSaveFormat format) const;
};

/// The pictures written during one export, found by their image list, index and picture in one lookup.
class TQXSharedImageSaveInfoList {
public:
    int Count() const { return static_cast<int>(FItems.size()); }
    /// EListError outside 0 to Count - 1.
    const TQXSharedImageSaveInfo& Items(int index) const;

    void Add(fw::TImageList* imageList, int imageIndex, TQXGraphicFM* graphic, fw::TAlphaColor backColor,
        const TQXUnicodeString& location);
    /// The index of the equal entry, or -1.
    int Find(const fw::TImageList* imageList, int imageIndex, const TQXGraphicFM* graphic, fw::TAlphaColor backColor,
        TQXSaveFormat format) const;
    /// The location of the equal entry, or empty.
    TQXUnicodeString FindImageLocation(const fw::TImageList* imageList, int imageIndex, const TQXGraphicFM* graphic,
        fw::TAlphaColor backColor, TQXSaveFormat format) const;

    /// The location of a picture written once per export: an image-list entry (drawn on a bitmap of
    /// `backColor`) or a picture object, written through the document's `DoSavePicture`. `imgSaveNo` is the
    /// running picture number. File errors raise.
    TQXUnicodeString SaveSharedImage(fw::TImageList* imageList, int imageIndex, TQXGraphicFM* graphic,
        fw::TAlphaColor backColor, TCustomQXData& qxData, int itemNo, const TQXUnicodeString& path,
        const TQXUnicodeString& imagesPrefix, int& imgSaveNo, bool overrideFiles, bool inlineImages,
        TQXSaveFormat format, int imageListWidth, int imageListHeight);

private:
    using Key = std::tuple<const void*, int, const void*>;
    std::vector<TQXSharedImageSaveInfo> FItems;
    std::multimap<Key, int> FIndex;
};

// --- Picture files made by a save

/// The picture files that pages and Markdown files write beside themselves on this thread while the record
/// lives, so that a save that fails takes them away again instead of leaving them without their page. Only
/// files that did not exist before count: one that an export overwrote is left. Records nest: one made while
/// another lives hands what it recorded to the outer one when it goes, so the outermost save decides.
class TQXPictureFilesMade {
public:
    TQXPictureFilesMade();
    ~TQXPictureFilesMade();
    TQXPictureFilesMade(const TQXPictureFilesMade&) = delete;
    TQXPictureFilesMade& operator=(const TQXPictureFilesMade&) = delete;

    /// Deletes the files recorded so far and forgets them; one that cannot be deleted stays.
    void Remove() noexcept;

    /// Records `file`, which the picture writer is about to create, in the thread's innermost record; nothing
    /// when none lives.
    static void Add(const std::filesystem::path& file);

private:
    std::vector<std::filesystem::path> FFiles;
    TQXPictureFilesMade* FOuter = nullptr;
};

// --- The saving context

/// Everything one HTML export reads and remembers. Plain data with a few operations.
///
/// Invariants: `Level`, `Indent` and `CSSSavingType` are back to their values at the start of a document
/// when its writer returns, also when an exception passes; `ListIndexes` has one counter per list element
/// open in the output, innermost last.
class TQXHTMLSavingData {
public:
    TQXHTMLSavingData();

    TQXSharedImageSaveInfoList SharedImages;
    /// List-level CSS registered during this export; a level found here gets the class "list" and its index.
    TQXHTMLListCSSList ListBullets;
    /// For each open "ol" or "ul", the number of "li" written in it.
    TQXIntegerList ListIndexes;

    TQXUnicodeString Path; ///< The folder of the output; picture files are written relative to it.
    TQXUnicodeString ImagesPrefix;
    TQXUnicodeString CheckpointsPrefix;
    TQXUnicodeString Title;
    TQXUnicodeString Description;
    TQXUnicodeString Author;
    TQXUnicodeString ExtraStyles;
    TQXUnicodeString ExternalCSSFileName;
    TQXUnicodeString EncodingStr;
    TQXHTMLEncoding Encoding = qxhtmleUTF8;
    TQXHTMLVersion HTMLVersion = qxhtmlvHTML;
    TQXHTMLSavingType HTMLSavingType = qxhtmlstNormal;
    TQXHTMLSaveImageOptions ImageOptions;
    TQXCSSSavingType CSSSavingType = qxcssstStyleSheet;
    TQXHTMLCSSSaveOptions CSSOptions;
    TQXHTMLListMarkerSavingType ListMarkerSavingType = qxhtmlmstNormal;
    bool Default0Style = false;
    bool UseCheckpointNames = false;
    bool SaveHeaderAndFooter = false;
    /// Margins of the page body, in standard pixels.
    TQXPixelLength LeftMargin = 0, TopMargin = 0, RightMargin = 0, BottomMargin = 0;
    int ImgSaveNo = 0; ///< The number of the last picture file name taken.
    /// The colour behind what is being written; pictures are flattened against it.
    fw::TAlphaColor CurrentFileColor = 0;
    TQXAnsiString Indent;
    TQXAnsiString IndentStep;
    TQXAnsiString CSSIndentStep;
    int Level = 0; ///< Nested documents around the current one; 0 for the outermost.

    // Settings

    /// Copies the export settings (not the page data, margins or counters).
    void AssignProps(const TQXHTMLSaveProperties& props);
    /// The legacy option set; every field it names is set, present or not.
    void AssignHTMLOptions(TQXSaveOptions options);

    // Questions

    /// The CSS writer, or the simplified one told to write CSS for non-text objects.
    bool UseCSS() const { return HTMLSavingType == qxhtmlstNormal || CSSOptions.Has(qxcsssoForceNonTextCSS); }
    /// Only then the strict document type is declared.
    bool IsStrict() const { return HTMLSavingType == qxhtmlstNormal && ListMarkerSavingType == qxhtmlmstAsText; }
    bool IsXHTML() const { return HTMLVersion == qxhtmlvXHTML; }
    /// Simplified XHTML declares no document type, so named entities other than XML's are written as
    /// numeric references.
    bool NumericEntities() const { return IsXHTML() && HTMLSavingType == qxhtmlstSimplified; }
    TQXSaveCSSOptions GetCSSOptions() const;
    /// `EncodingStr`, else the charset of text style 0 for ANSI output, else "utf-8".
    TQXAnsiString GetHTMLEncoding(const TQXStyle& style) const;
    /// " /" for XHTML.
    TQXAnsiString GetEndingSlash() const { return IsXHTML() ? " /" : ""; }
    /// A minimized attribute: the bare name, or name="name" in XHTML.
    TQXAnsiString GetNoValueAttribute(fw::ByteView name) const;
    /// A decimal attribute value, quoted in XHTML.
    TQXAnsiString GetIntAttrVal(long long value) const;
    TQXUnicodeString GetIntAttrVal2(long long value) const;
    /// "&nbsp;", or its numeric form where entities are numeric.
    TQXAnsiString NbSp() const { return NumericEntities() ? "&#160;" : "&nbsp;"; }

    // Attribute builders; an empty result writes no attribute.

    /// ` name="value"`, unless the value is empty or the default. The value is written as it stands.
    static TQXAnsiString AddAttribute(fw::ByteView name, fw::ByteView value, fw::ByteView defValue);
    static TQXAnsiString AddIntAttribute(fw::ByteView name, long long value, long long defValue);
    /// ` name="#rrggbb"`; empty for the colour 0.
    static TQXAnsiString AddColorAttribute(fw::ByteView name, fw::TAlphaColor color);
    static TQXAnsiString AddColorAttributeDef(fw::ByteView name, fw::TAlphaColor color, fw::TAlphaColor defColor);
    /// ` name="value"` with the value escaped and converted, unless it equals the default.
    TQXAnsiString AddStrAttribute(
        const TQXStyle& style, fw::ByteView name, fw::UnicodeView value, fw::UnicodeView defValue) const;

    // Font tags of the simplified writer (fmxQXHtmlSaving.Fonts.cpp). Relative tags say only what differs
    // from `normal`.

    TQXUnicodeString OpenFontTag(const TCustomQXFontInfo& ts, const TCustomQXFontInfo& normal, bool relative) const;
    TQXAnsiString CloseFontTag(const TCustomQXFontInfo& ts, const TCustomQXFontInfo& normal, bool relative) const;
    TQXUnicodeString OpenFontTag2(
        const fw::TFont& font, fw::TAlphaColor color, const TCustomQXFontInfo& normal, bool useFontName) const;
    TQXAnsiString CloseFontTag2(
        const fw::TFont& font, fw::TAlphaColor color, const TCustomQXFontInfo& normal, bool useFontName) const;
    TQXUnicodeString OpenFontTag3(const TQXMarkerFont& font, const TCustomQXFontInfo& normal, bool useFontName) const;
    TQXAnsiString CloseFontTag3(const TQXMarkerFont& font, const TCustomQXFontInfo& normal, bool useFontName) const;

    // Nesting and indent

    void BeginSavingSubDoc(bool changeIndent);
    void EndSavingSubDoc(bool changeIndent);
    /// Switches to inline CSS and returns the saving type to restore.
    TQXCSSSavingType BeginInlineStyles();
    void EndInlineStyles(TQXCSSSavingType oldValue) { CSSSavingType = oldValue; }
    void IncIndent() { Indent += IndentStep; }
    void DecIndent();
    /// Counts a new "li" in the innermost open list.
    void IncLastListIndex();

    // Pictures

    /// The location of an image-list entry or picture written once per export for HTML.
    TQXUnicodeString SaveSharedImage(fw::TImageList* imageList, int imageIndex, TQXGraphicFM* graphic,
        TCustomQXData& qxData, int itemNo, fw::TAlphaColor backColor, int imageListWidth, int imageListHeight);
};

/// Turns the named entities that an XML parser does not know into numeric references when the context
/// declares no document type.
void QXFixEntitiesForXML(const TQXHTMLSavingData& data, TQXAnsiString& s);

// --- CSS of background placement (fmxQXHtmlSaving.Background.cpp)
//
// `valueOnly` gives the value without the property name and ";"; `forced` writes the keyword of the
// default too. Empty when there is nothing to say.

TQXAnsiString QX_GetBackgroundPositionX(
    const TQXBackgroundProperties& bg, const TQXStyle& style, bool valueOnly, bool forced);
TQXAnsiString QX_GetBackgroundPositionY(
    const TQXBackgroundProperties& bg, const TQXStyle& style, bool valueOnly, bool forced);
TQXAnsiString QX_GetBackgroundRepeat(const TQXBackgroundProperties& bg, bool valueOnly, bool forced);
TQXAnsiString QX_GetBackgroundSize(
    const TQXBackgroundProperties& bg, const TQXStyle& style, bool valueOnly, bool forced);

} // namespace folian
