#pragma once

// List styles: bullets and numbering. A list style (`TQXListInfo`) owns its levels (`TQXListLevel` in a
// `TQXListLevelCollection`; level 0 is the outermost); the sheet's `ListStyles` is a `TQXListInfos`.
// `TQXFont` is a small persistent font that streams only what differs from the values it was made with;
// `TQXMarkerFont` is the flavour of list markers. The HTML and CSS of lists collect their class blocks in
// a `TQXHTMLListCSSList`. Included by fmxQXStyle.h; not meant to be included alone.

#include "style/fmxQXStyle.Infos.h"

#include "framework/drawing/fwFont.h"
#include "framework/drawing/fwGeometry.h"

#include <memory>
#include <unordered_map>
#include <vector>

namespace fw {
class TImageList;
class TStream;
} // namespace fw

namespace folian {

class TQXGraphicInterface;
class TQXPictureFM;
class TQXGraphicFM;
class TQXHTMLListCSSList;

// --- Fonts of list markers (fmxQXStyle.ListStyles.cpp)

/// A font of a family, point size, style, colour and charset that remembers the values it was made with.
class TQXFont : public fw::TPersistent {
    FW_CLASS(TQXFont, fw::TPersistent)

public:
    TQXFont(fw::UnicodeView name, float size, fw::TFontStyles style, fw::TAlphaColor color);
    static void Publish(fw::Properties<TQXFont>& table);

    TQXFontCharset Charset = 1;
    TQXUnicodeString Name;
    fw::TFontStyles Style;
    fw::TAlphaColor Color = 0xFF000000;
    float Size = 10; ///< Points.

    /// Minus the size in pixels at 96 per inch; setting it sets the size.
    float Height() const;
    void SetHeight(float value);
    bool StoreName() const { return Name != FDefName; }
    bool StoreStyle() const { return Style != FDefStyle; }

    /// From a `TQXFont` (the made-with values stay) or a text style (its family, point size, style,
    /// colour and charset); anything else goes to the base.
    void Assign(const fw::TPersistent* source) override;
    /// From a framework font: its size taken as points, its style and family.
    void Assign(const fw::TFont& font);
    /// To a framework font: style, family, size in pixels at 96 per inch.
    void AssignToFont(fw::TFont& font) const;
    /// Sets the canvas font's size, style and family (not the colour).
    void ApplyToCanvas(TQXFMXCanvas& canvas, TQXGraphicInterface& graphicInterface, const TQXScreenAndDevice* psad,
        float targetPixelsPerInch, float standardPixelsPerInch) const;
    bool IsEqual(const TQXFont& value) const;
    /// Arial, 8 points, black, no style, charset 1.
    bool IsDefault() const;

protected:
    /// "Color", "ColorOpacity", "Size", "SizeFloat": each only when it differs from the made-with value.
    void DefineProperties(fw::TFiler& filer) override;

private:
    TQXUnicodeString FDefName;
    fw::TAlphaColor FDefColor = 0xFF000000;
    float FDefSize = 10;
    fw::TFontStyles FDefStyle;
};

/// The font of list markers: Arial, 8 points, black.
class TQXMarkerFont : public TQXFont {
    FW_CLASS(TQXMarkerFont, TQXFont)

public:
    TQXMarkerFont() : TQXFont(u"Arial", 8, {}, 0xFF000000) { }
};

// --- List levels (fmxQXStyle.ListStyles.cpp, formats/html/fmxQXStyle.ListCss.cpp, fmxQXStyle.ListIni.cpp)

/// What the list levels ask of the document whose native-format stream carries the list styles: the
/// image list that a stored tag names (the document's root events ask the host). The document data
/// implements it.
class IQXListStylesDocument {
public:
    /// The image list with that tag, or null.
    virtual fw::TImageList* QXFImageListNeeded(int tag) = 0;

protected:
    ~IQXListStylesDocument() = default;
};

/// One level of a list style: the marker kind, its text, font or picture, indents and numbering.
///
/// Image lists are not components here, so the level streams its image list only inside a document,
/// by the list's `Tag` ("ILTag").
class TQXListLevel : public fw::TCollectionItem {
    FW_CLASS(TQXListLevel, fw::TCollectionItem)

public:
    explicit TQXListLevel(fw::TCollection* collection);
    ~TQXListLevel() override;
    static void Publish(fw::Properties<TQXListLevel>& table);

    TQXListType ListType = qxlstBullet;
    /// Not owned; reads as null once the image list is freed (`RemoveImageList` drops it while it lives).
    fw::Weak<fw::TImageList> ImageList;
    int ImageIndex = 0;
    TQXUnicodeString FormatString = u"\u00B7"; ///< A format pattern ("%0:s." …) or the bullet text.
    TQXUnicodeString FormatStringW; ///< The bullet text of `qxlstUnicodeBullet`.
    TQXStyleLength LeftIndent = 0;
    TQXStyleLength FirstIndent = 10; ///< Relative to the left indent.
    TQXStyleLength MarkerIndent = 0;
    TQXMarkerAlignment MarkerAlignment = qxmaLeft;
    TQXListLevelOptions Options = {qxloContinuous, qxloLevelReset};
    int StartFrom = 1;
    TQXStyleLength ImageWidth = 0; ///< Of image-list images; 0 or less draws them 16 wide.
    TQXStyleLength ImageHeight = 0;

    /// Made empty on first request.
    TQXPictureFM* Picture();
    /// Copies `value`; null, or a picture without a graphic, frees the level's picture. The level's own
    /// picture changes nothing.
    void SetPicture(TQXPictureFM* value);
    /// A picture object with a graphic exists.
    bool HasPicture() const;
    /// Both absent, or both present and equal.
    bool IsTheSamePicture(const TQXGraphicFM* graphic) const;
    /// Made with the marker defaults on first request.
    TQXFont* Font();
    /// Copies `value`; null frees the level's font.
    void SetFont(TQXFont* value);
    bool HasFont() const { return FFont != nullptr; }
    /// The font object, or null; asking makes none.
    const TQXFont* FontAsIs() const { return FFont.get(); }
    const TQXPictureFM* PictureAsIs() const { return FPicture.get(); }
    /// The family of the marker font; that of the default marker font when the level has none.
    TQXUnicodeString FontName() const;

    bool UsesFont() const;
    bool HasNumbering() const;
    bool HasVariableWidth() const;
    bool AreFontsEqual(const TQXListLevel& value) const;
    bool AreFormatStringsAndFontsEqual(const TQXListLevel& value) const;
    /// With `ignoreStartFrom`, numbered levels differing only in `StartFrom` are equal.
    bool IsSimpleEqual(const TQXListLevel& value, bool ignoreStartFrom) const;
    int SimilarityValue(const TQXListLevel& value) const;
    /// The kind of marker and the indents: "bullet 0/0/10" (left, marker, first).
    fw::UnicodeString DisplayName() const override;
    /// From another level: every property, the picture and the font copied.
    void Assign(const fw::TPersistent* source) override;
    void ConvertToDifferentUnits(TQXStyle& style, TQXStyleUnits oldUnits, TQXStyleUnits newUnits);

    // HTML and CSS (formats/html/fmxQXStyle.ListCss.cpp)

    /// A bullet of one character that is a known disc, circle or square shape in the marker font.
    bool IsDiscBullet() const;
    bool IsCircleBullet() const;
    bool IsRectBullet() const;
    /// "ol" for a numbered level, else "ul".
    fw::AnsiString GetHTMLOpenTagForCSS() const;
    /// The list-style type (with `onlyListType`), or the indents, margins and marker position as well.
    fw::AnsiString GetHTMLOpenCSS(
        const TQXStyle& style, TQXBiDiMode bidiMode, bool onlyListType, TQXHTMLEncoding encoding) const;
    /// The indents of a paragraph whose marker is written as text.
    fw::AnsiString GetIndentCSSForTextVersion(const TQXStyle& style, TQXBiDiMode bidiMode) const;
    /// The line of the opening list tag; `cssList` (or null) holds the classes already written.
    void HTMLOpenTag(fw::TStream& stream, TQXHTMLSavingType savingType, TQXHTMLVersion version, bool useCSS,
        const TQXStyle& style, TQXHTMLEncoding encoding, const TQXHTMLListCSSList* cssList, TQXBiDiMode bidiMode) const;
    void HTMLCloseTag(fw::TStream& stream) const;

    // INI keys (fmxQXStyle.ListIni.cpp)

    void SaveToINI(fw::TCustomIniFile& ini, fw::UnicodeView section, fw::UnicodeView keyPattern) const;
    /// EFolianError for a "FormatStringW" of an odd number of bytes; a picture that does not load leaves
    /// the level without one.
    void LoadFromINI(const fw::TCustomIniFile& ini, fw::UnicodeView section, fw::UnicodeView keyPattern);

protected:
    /// "ILTag" (inside a document), "FormatStringWCode", "FormatStringCodeW", "FormatStringCode" (read only).
    void DefineProperties(fw::TFiler& filer) override;

private:
    // The streaming form of Picture and Font: reading a property needs an object to read into, so
    // asking makes it; the writer asks only when one exists.
    TQXPictureFM* StreamedPicture() const;
    TQXFont* StreamedFont() const;
    bool StorePicture() const { return FPicture != nullptr; }
    bool StoreFont() const { return FFont != nullptr; }
    /// The document that the list styles are streamed with, or null.
    IQXListStylesDocument* StreamingDocument() const;
    void CopyPicture(const TQXListLevel& source);

    mutable fw::Owned<TQXPictureFM> FPicture;
    mutable fw::Owned<TQXFont> FFont;
};

/// The levels of a list style; its owner is the list style.
class TQXListLevelCollection : public fw::TCollection {
    FW_CLASS(TQXListLevelCollection, fw::TCollection)

public:
    explicit TQXListLevelCollection(fw::TPersistent* owner = nullptr) : TCollection(fw::ClassOf<TQXListLevel>(), owner)
    {
    }

    TQXListLevel* Items(int index) const { return fw::ItemAs<TQXListLevel>(*this, index); }
    /// Assigns `value` to the level at the index.
    void SetItem(int index, const TQXListLevel& value);
    TQXListLevel* Add();
    TQXListLevel* Insert(int index);
    /// As many levels, pairwise simply equal (the start numbers compared).
    bool IsSimpleEqual(const TQXListLevelCollection& value) const;
    void ConvertToDifferentUnits(TQXStyle& style, TQXStyleUnits oldUnits, TQXStyleUnits newUnits);
};

// --- List styles (fmxQXStyle.ListStyles.cpp)

/// A pseudo-random value uniform in 0 … 2147483646: the source of list and template ids.
int QXRandomStyleId();

/// A list style of a sheet.
class TQXListInfo : public TCustomQXInfo {
    FW_CLASS(TQXListInfo, TCustomQXInfo)

public:
    explicit TQXListInfo(fw::TCollection* collection);
    static void Publish(fw::Properties<TQXListInfo>& table);

    bool OneLevelPreview = false;

    TQXListLevelCollection* Levels() const { return FLevels.get(); }
    /// Copies the given levels.
    void SetLevels(TQXListLevelCollection* value);

    TQXUnicodeString GetDefaultStyleName() const override { return u"List Style"; }
    /// From another list style: the levels and `OneLevelPreview`, the id only into a collection that
    /// allows it (`FolianAllowAssignListID`), then the common fields.
    void Assign(const fw::TPersistent* source) override;
    /// The references flag has no meaning for lists; with `ignoreID` lists of other ids can be equal.
    bool IsSimpleEqual(const TCustomQXInfo& value, bool ignoreReferences, bool ignoreID) const override;
    /// `IsSimpleEqual` with the ids compared.
    bool IsSimpleEqualEx(TCustomQXInfo& value, const TQXIntegerList& mapping) const override;
    int SimilarityValue(const TCustomQXInfo& value) const override;
    void ConvertToDifferentUnits(TQXStyle& style, TQXStyleUnits oldUnits, TQXStyleUnits newUnits) override;

    /// The id, drawn from the pseudo-random generator first when there is none; so comparing lists by id
    /// or streaming one gives it its id.
    int GetListID() const;
    /// The id as stored; 0 when none was drawn yet.
    int ListID() const { return FListID; }
    void SetListID(int value) { FListID = value; }
    bool HasNumbering() const;
    /// Every level has numbering; true for a list without levels.
    bool AllNumbered() const;
    bool HasVariableWidth() const;

    /// Adds the CSS classes of the levels to `cssList`; those that are new are written to the stream when
    /// one is given, numbered from `classNo` on, the title line before the first (formats/html/fmxQXStyle.ListCss.cpp).
    void SaveCSSToStream(fw::TStream* stream, TQXHTMLListCSSList& cssList, TQXSaveCSSOptions options,
        TQXHTMLEncoding encoding, int& classNo, fw::ByteView titleLine, TQXBiDiMode bidiMode) const;

    // INI keys (fmxQXStyle.ListIni.cpp)

    void SaveToINI(fw::TCustomIniFile& ini, fw::UnicodeView section, fw::UnicodeView keyPattern) const;
    /// Fails (EFolianError) before anything changes when the level count is out of bounds.
    void LoadFromINI(const fw::TCustomIniFile& ini, fw::UnicodeView section, fw::UnicodeView keyPattern);

protected:
    /// "LstID", unless `QXNoLstIDProperty` is on.
    void DefineProperties(fw::TFiler& filer) override;

private:
    fw::Owned<TQXListLevelCollection> FLevels;
    mutable int FListID = 0;
};

/// The list styles of a sheet.
class TQXListInfos : public TCustomQXInfos {
    FW_CLASS(TQXListInfos, TCustomQXInfos)

public:
    TQXListInfos(TQXListInfoClass itemClass, fw::TPersistent* owner) : TCustomQXInfos(itemClass, owner) { }

    /// While true, assigning a list style into this collection also copies its id.
    bool FolianAllowAssignListID = false;
    /// The document that the native format streams the list styles with, set only while it does.
    IQXListStylesDocument* QXData = nullptr;

    /// EListError outside 0 to Count - 1.
    TQXListInfo* Items(int index) const { return fw::ItemAs<TQXListInfo>(*this, index); }
    void SetItem(int index, const TQXListInfo& value);
    TQXListInfo* Add();
    TQXListInfo* Insert(int index);

    /// Clears every level's reference to `imageList`.
    void RemoveImageList(const fw::TImageList* imageList);
    /// The index of the first list style equal to `style` but for the id, or -1; with `addIfNotFound`,
    /// the index of a copy added instead.
    int FindSuchStyle(const TQXListInfo& style, bool addIfNotFound);
    /// The index of the first list style with levels equal to `levels`, or -1; with `addIfNotFound`, the
    /// index of a one-level-preview style of those levels added under the name.
    int FindStyleWithLevels(
        const TQXListLevelCollection& levels, fw::UnicodeView styleNameForAdding, bool addIfNotFound);

    /// The CSS classes of all list styles; the title line comes before the first. Without a stream only
    /// `cssList` is filled (formats/html/fmxQXStyle.ListCss.cpp).
    void SaveCSSToStream(fw::TStream* stream, TQXHTMLListCSSList& cssList, TQXSaveCSSOptions options,
        TQXHTMLEncoding encoding, fw::ByteView titleLine) const;
    void SaveCSSToStream(fw::TStream& stream, TQXHTMLListCSSList& cssList, TQXSaveCSSOptions options,
        TQXHTMLEncoding encoding, fw::ByteView titleLine) const
    {
        SaveCSSToStream(&stream, cssList, options, encoding, titleLine);
    }

    void SaveToINI(fw::TCustomIniFile& ini, fw::UnicodeView section) const;
    /// Fails (EFolianError) before anything is cleared when the count is out of bounds.
    void LoadFromINI(const fw::TCustomIniFile& ini, fw::UnicodeView section);
};

// --- The CSS blocks of lists in one HTML file (formats/html/fmxQXStyle.ListCss.cpp)

/// One CSS declaration block.
class TQXHTMLListCSSItem {
public:
    explicit TQXHTMLListCSSItem(fw::AnsiString text) : Text(std::move(text)) { }
    fw::AnsiString Text;
};

/// The distinct list CSS blocks of one HTML file, in the order of their class numbers.
class TQXHTMLListCSSList {
public:
    int Count() const { return static_cast<int>(FItems.size()); }
    /// EListError outside 0 to Count - 1.
    const TQXHTMLListCSSItem& Items(int index) const;
    /// The index of the first item whose text equals `text`, or -1.
    int Find(fw::ByteView text) const;
    /// Appends `text` unless it is there; true when it was added.
    bool Add(fw::ByteView text);

private:
    std::vector<std::unique_ptr<TQXHTMLListCSSItem>> FItems;
    std::unordered_map<fw::AnsiString, int> FIndex; ///< text to its first index
};

} // namespace folian
