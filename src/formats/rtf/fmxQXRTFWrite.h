#pragma once

// What every part of the RTF writer shares: the tables of fonts, colours and style-sheet numbers that are
// collected before anything is written, the record that travels through one save, and the routines that
// turn Unicode text, names and file names into 8-bit RTF.
//
//   fmxQXRTFWrite.Tables.cpp      font table, colour list, style-sheet map
//   fmxQXRTFWrite.Escaping.cpp    8-bit and Unicode escaping, named characters, bookmark names
//   fmxQXRTFWrite.Fonts.cpp       font words of platform fonts and list marker fonts
//   fmxQXRTFWrite.Document.cpp    the document writer
//   fmxQXRTFWrite.Lists.cpp       the list table and the list override table

#include "foundation/fmxQXClasses.h"
#include "foundation/fmxQXStyleTypes.h"
#include "foundation/fmxQXTypes.h"

#include <functional>
#include <string>
#include <unordered_map>
#include <vector>

namespace fw {
class TStream;
class TFont;
class TImageList;
} // namespace fw

namespace folian {

class TCustomQXData;
class TQXAnimator;
class TCustomQXFontInfo;
class TQXFont;
class TQXMarkerItemInfo;
class TQXGraphicFM;
class TQXStyle;
class TQXTableItemInfo;

// ---- Tables (fmxQXRTFWrite.Tables.cpp) ----

/// One font of the font table; its index is its RTF font number.
struct TQXRTFFontTableItem {
    TQXUnicodeString FontName;
    TQXFontCharset Charset = 1; ///< 1: the default charset; 2: symbols; else the platform's number.
};

/// The fonts of one file. Names compare without regard to case; the first entry of a name and charset wins.
class TQXRTFFontTable {
public:
    int Count() const { return static_cast<int>(FItems.size()); }
    const TQXRTFFontTableItem& Items(int index) const { return FItems.at(static_cast<std::size_t>(index)); }
    /// The index of the entry with that name (case-folded) and charset, or -1.
    int Find(fw::UnicodeView fontName, TQXFontCharset charset) const;
    /// `Find`, else a new entry; the index either way.
    int AddUnique(fw::UnicodeView fontName, TQXFontCharset charset);
    void Clear();

private:
    static TQXUnicodeString Key(fw::UnicodeView fontName, TQXFontCharset charset);

    std::vector<TQXRTFFontTableItem> FItems;
    std::unordered_map<TQXUnicodeString, int> FIndex;
};

/// The tables that a writer fills before it writes: fonts, colours and style-sheet numbers. Lookups of
/// what the tables do not hold answer -1; nothing here raises for a missing entry.
class TCustomQXRTFTables {
public:
    virtual ~TCustomQXRTFTables() = default;

    virtual void ClearColors() = 0;
    virtual void ClearFonts() = 0;
    /// Colour 0 (none) and colours already listed are ignored.
    virtual void AddColor(fw::TAlphaColor color) = 0;
    virtual int AddFontFromStyle(const TCustomQXFontInfo& textStyle) = 0;
    /// A template's font: name and charset where `validProperties` define them (which makes it a root),
    /// else Arial and charset 1; -1 without adding when neither is defined and `root` is false.
    virtual int AddFontFromStyleEx(const TCustomQXFontInfo& textStyle, TQXFontInfoProperties validProperties, bool root)
        = 0;
    virtual int AddFont(const fw::TFont& font) = 0;
    virtual int AddMarkerFont(const TQXFont& font) = 0;
    virtual int GetMarkerFontIndex(const TQXFont& font) const = 0;
    /// -1 for a colour that is not listed, always for 0.
    virtual int GetColorIndex(fw::TAlphaColor color) const = 0;
    virtual int GetFontStyleIndex(const TCustomQXFontInfo& textStyle) const = 0;
    virtual int GetFontIndex(const fw::TFont& font) const = 0;
    virtual void ClearStyleSheetMap() { }
    virtual void AddStyleSheetMap(int /*styleTemplateNo*/) { }
    /// The style-sheet number of a template; with `charStyle`, that of its linked character entry when it
    /// has one. -1 when the template is not in the map.
    virtual int GetStyleSheetIndex(int /*styleTemplateNo*/, bool /*charStyle*/) const { return -1; }
};

class TQXRTFTables : public TCustomQXRTFTables {
public:
    const TQXRTFFontTable& FontTable() const { return FFontTable; }
    /// A colour's index is its RTF colour number; index 0 is the empty first entry of the colour table.
    const TQXColorList& ColorList() const { return FColorList; }
    const TQXIntegerList& StyleSheetMap() const { return FStyleSheetMap; }

    void ClearColors() override;
    void ClearFonts() override { FFontTable.Clear(); }
    void AddColor(fw::TAlphaColor color) override;
    int AddFontFromStyle(const TCustomQXFontInfo& textStyle) override;
    int AddFontFromStyleEx(
        const TCustomQXFontInfo& textStyle, TQXFontInfoProperties validProperties, bool root) override;
    int AddFont(const fw::TFont& font) override;
    int AddMarkerFont(const TQXFont& font) override;
    int GetMarkerFontIndex(const TQXFont& font) const override;
    int GetColorIndex(fw::TAlphaColor color) const override;
    int GetFontStyleIndex(const TCustomQXFontInfo& textStyle) const override;
    int GetFontIndex(const fw::TFont& font) const override;
    void ClearStyleSheetMap() override { FStyleSheetMap.Clear(); }
    void AddStyleSheetMap(int styleTemplateNo) override { FStyleSheetMap.Add(styleTemplateNo); }
    int GetStyleSheetIndex(int styleTemplateNo, bool charStyle) const override;

    /// The counted restarting markers, in the order in which the pre-pass met them, which is the order in
    /// which they are written; each gets an override of its own.
    void AddRestartingMarker(const TQXMarkerItemInfo* marker) { FRestartingMarkers.push_back(marker); }
    const std::vector<const TQXMarkerItemInfo*>& RestartingMarkers() const { return FRestartingMarkers; }

private:
    TQXRTFFontTable FFontTable;
    TQXColorList FColorList;
    std::unordered_map<fw::TAlphaColor, int> FColorIndex; // first index of each colour
    TQXIntegerList FStyleSheetMap;
    std::vector<const TQXMarkerItemInfo*> FRestartingMarkers;
};

/// What travels by reference through one save, into nested documents and every item. The top-level
/// writer makes the tables and lists and frees them when the save ends; the record only points at them.
struct TQXRTFSavingData {
    TQXUnicodeString Path; ///< Directory of the target file, with its trailing delimiter.
    TCustomQXRTFTables* RTFTables = nullptr;
    TQXIntegerList* StyleToFont = nullptr; ///< Font number of each text style.
    /// Per list style: the override counts, then the number of the list's first override ("\ls").
    TQXIntegerList* ListOverrideOffsetsList1 = nullptr;
    /// Copy of list 1 taken after the list table; markers that do not restart read their number here.
    TQXIntegerList* ListOverrideOffsetsList2 = nullptr;
    /// The next paragraph written gets "\pagebb".
    bool SavePageBreakBeforePara = false;
    /// Set by any call of the save that failed, so that the top-level call answers false.
    bool Failed = false;
};

// ---- Document (fmxQXRTFWrite.Document.cpp) ----

/// Gives every item of `doc` and of its nested documents the text style that the style templates ask for,
/// adding styles where needed. The writer does this before it makes its tables; a caller that counts the
/// styles of the sheet to remove those that a save adds does it before counting.
void QXSettleTemplateTextStyles(TCustomQXData* doc);

/// Lays a table out when it has no current layout, for the width of the document that holds it (600
/// without one), so that the writers of RTF and DOCX have its column and cell widths (fmxQXTable.Rtf.cpp).
void QXPrepareTableLayout(TQXTableItemInfo& table, TQXStyle& style);

/// Creates the file `fileName` and lets `write` fill it. The writer emits many small pieces, so they are
/// gathered in memory and reach the file in one transfer. Answers what `write` answers, false when the file
/// cannot be created or written; an exception from `write` leaves the file empty and answers false.
bool QXSaveRTFFile(const TQXUnicodeString& fileName, const std::function<bool(fw::TStream&)>& write);

// ---- List overrides (fmxQXRTFWrite.Lists.cpp) ----

/// For a nested document that an item leaves unwritten: its restarting markers were counted and listed,
/// so the markers written after them take the overrides that follow theirs.
void QXSkipListOverrides(TCustomQXData* doc, TQXRTFSavingData& savingData);

// ---- Escaping (fmxQXRTFWrite.Escaping.cpp) ----

/// 8-bit text as RTF. Unless `specialCode` or `rtfControlsToCodes`, backslashes and braces get a backslash
/// and, with `encodeDblQuotes`, a double quote two. Bytes below 32 or above 127 become "\'hh" (a
/// non-breaking space "\~" with `useNamedEntities`); with `rtfControlsToCodes` backslash and braces too.
TQXAnsiString QXMakeRTFStr(
    fw::ByteView s, bool specialCode, bool useNamedEntities, bool rtfControlsToCodes, bool encodeDblQuotes);

/// Unicode text as RTF: ASCII through `QXMakeRTFStr`, other characters by name (`allowNamedCharacters`)
/// or as "\u%d " with the code page's form after it when `saveAnsi` or `forceSaveAnsi`. "\uc" follows
/// the fall-back length and is put back at the end. The text is written in one piece.
void QXWriteUnicodeRTFStr(fw::TStream& stream, fw::UnicodeView s, TQXCodePage codePage, bool saveAnsi,
    bool forceSaveAnsi, bool specialCode, bool doubleBSlashes, bool rtfControlsToCodes, bool encodeDblQuotes,
    bool allowNamedCharacters);
/// As `QXWriteUnicodeRTFStr` into a string.
void QXAppendUnicodeRTFStr(TQXAnsiString& out, fw::UnicodeView s, TQXCodePage codePage, bool saveAnsi,
    bool forceSaveAnsi, bool specialCode, bool doubleBSlashes, bool rtfControlsToCodes, bool encodeDblQuotes,
    bool allowNamedCharacters);

TQXAnsiString QXMakeRTFStrW(fw::UnicodeView s, TQXCodePage codePage, bool saveAnsi, bool forceSaveAnsi,
    bool specialCode, bool rtfControlsToCodes, bool allowNamedCharacters);
/// File names and URLs inside field instructions: backslashes four times, double quotes escaped.
TQXAnsiString QXMakeRTFFileNameStr(fw::UnicodeView s, TQXCodePage codePage, bool saveAnsi);
/// Font, style, bookmark and list names.
TQXAnsiString MakeRTFIdentifierStr(fw::UnicodeView s, TQXCodePage codePage, bool saveAnsi);

/// A name that RTF readers accept as a bookmark: "bmk" before a first character that may not start one,
/// "_" for other characters that may not appear, at most 43 characters. Empty stays empty.
TQXUnicodeString MakeRTFBookmarkNameStr(fw::UnicodeView s);
bool IsRTFBookmarkNameValid(fw::UnicodeView s);
bool Bookmark_IsAllowedFirstCharacter(TQXUnicodeChar c);
bool Bookmark_IsAllowedCharacter(TQXUnicodeChar c);

// ---- Font words (fmxQXRTFWrite.Fonts.cpp) ----

/// "\f%d" when the table holds the font, "\b", "\i", "\ul", "\strike", then "\fs%d".
void QXSaveFontToRTF(fw::TStream& stream, const fw::TFont& font, const TCustomQXRTFTables& rtfTables, TQXStyle& style);
/// As `QXSaveFontToRTF` for a list marker font, with "\lang%d" for a charset other than the text's and
/// "\cf%d" for a colour other than black.
void QXSaveMarkerFontToRTF(
    fw::TStream& stream, const TQXFont& font, const TCustomQXRTFTables& rtfTables, TQXStyle& style);

// ---- Pictures (fmxQXRTFWrite.Pictures.cpp) ----

/// A "{\\pict" group: the goal size in twips (from `imageWidth`/`imageHeight` in style units when they
/// are positive, else from the pixels; the larger side at most 31681), "\\bliptag" with `saveId`, then the
/// picture as JPEG, PNG or a white-backed bitmap as `options` allow, in hex or binary. Nothing for null.
/// With an `animator` (may be null) the picture is the animator's export frame, written as a bitmap, and
/// an animator that ignores the scale gives the goal size in pixels.
void QXSaveImageToRTF(fw::TStream& stream, TQXStyle& style, TQXGraphicFM* image, TQXStyleLength imageWidth,
    TQXStyleLength imageHeight, TQXRTFOptions options, TQXAnimator* animator, fw::TAlphaColor backgroundColor, int id,
    bool saveId);

/// A "{\\pict" group of image `imageIndex` of the list drawn at `imageWidth` x `imageHeight` pixels: the id
/// first with `saveId`, then the goal size at a fixed 15 twips a pixel, then the picture as a white-backed
/// bitmap (or PNG). Nothing without a list or for an index outside it.
void QXSaveImageListImageToRTF(fw::TStream& stream, const fw::TImageList* imageList, int imageIndex,
    TQXRTFOptions options, fw::TAlphaColor backgroundColor, int id, bool saveId, int imageWidth, int imageHeight);

} // namespace folian
