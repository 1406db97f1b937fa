#pragma once

// What a read document has said so far about fonts, colours, text, paragraphs, sections and the whole
// document. Plain property objects: each has defaults (restored by `Reset`) and an `Assign` that copies
// the fields of its kind. Units are in the field names: Tw twips, EMU (635 to the twip), SizeDouble
// half-points, Pt points; shadings are hundredths of a percent. Optional sub-objects (a border, marker
// properties, tab stops) exist only after their creating getter was called; `Reset` frees them again.

#include "formats/rtf/fmxQXRTFProps.Types.h"
#include "foundation/fmxQXClasses.h"
#include "foundation/fmxQXUni.h"
#include "framework/core/fwObject.h"

#include <array>
#include <cstdint>
#include <memory>

namespace folian {

// Fonts and colours (fmxQXRTFProps.Fonts.cpp)

/// One entry of the document's font table.
struct TQXRTFFont {
    int Number = 0; ///< The number that the document uses with "\f".
    TQXUnicodeString Name;
    TQXRTFFontFamily Family = rtf_ff_Default;
    TQXFontCharset Charset = 1; ///< 1 is the default charset.
    TQXCodePage CodePage = 0; ///< The font's own code page; 0 when it names none and its charset decides.
};

/// The font table, in the document's order.
class TQXRTFFontList : public TQXList<TQXRTFFont> {
public:
    /// Appends a font with that number, charset 1 and no name.
    TQXRTFFont* Add(int number);
    TQXRTFFont* Get(int index) const { return (*this)[index]; }
    /// The index of the first font numbered `number`; when there is none, 0 if `number` is `defNumber`,
    /// else the index of the first font numbered `defNumber`, or 0. 0 also for an empty list.
    std::int64_t GetFontIndex(int number, int defNumber) const;
    /// Cuts the charset suffix (" CYR", " Greek", ...) off the names of fonts of those charsets.
    void RemoveChasetFromNames();
    void Clear();

private:
    // First index of each font number; the table is append-only while it is read.
    std::unordered_map<int, int> FIndexOfNumber;
};

/// The colour table, in the document's order; entry 0 is the table's first, automatic entry.
class TQXRTFColorList {
public:
    int Count() const { return static_cast<int>(FColors.size()); }
    fw::TAlphaColor Get(int index) const;
    void Put(int index, fw::TAlphaColor color);
    /// Appends opaque black.
    void Add() { FColors.push_back(QXRTFBlack); }
    /// Replace the red, green or blue byte of the last entry with the low 8 bits of `value`.
    void SetLastRed(int value) { SetLastByte(16, value); }
    void SetLastGreen(int value) { SetLastByte(8, value); }
    void SetLastBlue(int value) { SetLastByte(0, value); }
    /// Drops the entry that the table's last ";" opened.
    void Finalize();
    void Clear() { FColors.clear(); }
    /// True when 0 <= index < Count.
    bool IsValid(std::int64_t index) const { return index >= 0 && index < Count(); }

private:
    void SetLastByte(int shift, int value);

    std::vector<fw::TAlphaColor> FColors;
};

// Character properties (fmxQXRTFProps.Chars.cpp)

/// The formatting of a run of text. The reading state and style sheet entries make their objects from
/// `RTFCharPropertiesClass`, so an application may substitute a descendant that parses keywords of its own.
class TQXRTFCharProperties : public fw::TObject {
    FW_CLASS(TQXRTFCharProperties, fw::TObject)

public:
    /// The defaults of `Reset` (0, 0).
    TQXRTFCharProperties() = default;

    /// The defaults, with that language and font index.
    virtual void Reset(std::uint32_t defLanguage, std::int64_t defFontIndex);
    virtual void Assign(const TQXRTFCharProperties& source);
    /// Extension hook: true when this class parses the keyword that the reader does not know.
    virtual bool CanParseKeyword(fw::ByteView keyword) const;
    virtual void ParseKeyword(fw::ByteView keyword, int param, bool hasParam);

    /// A new object of the same class with the same fields.
    fw::Owned<TQXRTFCharProperties> Clone() const;

    /// The complex-script size when the run is complex-script text and has one, else the normal size.
    int SizeDouble() const;
    /// The normal styles, with the complex-script ones that were given for complex-script text.
    fw::TFontStyles Style() const;
    /// The complex-script font name for complex-script or right-to-left text when there is one, else
    /// `FontNameDef`.
    TQXUnicodeString FontName() const;

    void ChangeFontStyleNormal(fw::TFontStyle style, std::int64_t value);
    void ChangeFontStyleCS(fw::TFontStyle style, std::int64_t value);
    void ChangeFontStyleEx(TQXRTFFontStyleEx style, std::int64_t value);

    bool Hidden = false;
    bool IsProtected = false;
    TQXRTFBiDiMode BiDiMode = rtf_bidi_Unspecified;
    fw::TAlphaColor Color = QXRTFBlack;
    fw::TAlphaColor BackColor = 0; ///< 0: no background.
    fw::TAlphaColor UnderlineColor = 0; ///< 0: that of the text.
    fw::TAlphaColor BorderColor = 0;
    std::int64_t FontIndex = 0; ///< Index into the font table (not the document's font number).
    std::int64_t StyleSheetIndex = QXRTFNoIndex; ///< The character style sheet entry ("\cs").
    int SizeDoubleNormal = 24;
    int SizeDoubleCS = 0; ///< 0: not given.
    int CharScaleX = 100;
    int VShiftPt = 0; ///< Positive is up.
    int CharSpacingTw = 0;
    int SkipAnsiCount = 1; ///< Fall-back characters after each Unicode character ("\uc").
    int BorderWidthEMU = 0;
    bool HasHighlight = false; ///< The background came from a highlight.
    int BorderSpacingTw = 0;
    fw::TFontStyles StyleNormal;
    fw::TFontStyles StyleCS;
    fw::TFontStyles StyleCSDefined; ///< Which members of `StyleCS` were given.
    TQXRTFFontStylesEx StyleEx;
    TQXRTFSScriptType SScriptType = rtf_ss_Normal;
    std::uint32_t Language = 0;
    TQXUnicodeString FontNameDef;
    TQXUnicodeString FontNameASCII;
    TQXUnicodeString FontNameHANSI;
    TQXUnicodeString FontNameEastAsia;
    TQXUnicodeString FontNameCS;
    TQXRTFUnderlineType UnderlineType = rtf_qxut_Normal;
    TQXRTFBorderType BorderType = rtf_brdr_None;
    bool IsCS = false; ///< The run is complex-script text.
};

/// The class of the character properties that readers make.
extern fw::ClassRef<TQXRTFCharProperties> RTFCharPropertiesClass;

// Tabs and borders (fmxQXRTFProps.Paras.cpp)

/// One tab stop.
struct TQXRTFTab {
    int PositionTW = 0;
    TQXRTFTabAlign Align = rtf_tab_Left;
    TQXRTFTabLeader Leader = rtf_tl_None;
    bool IsListTab = false; ///< The tab that follows a list marker.
    bool IsDeletedTab = false; ///< A tab that a style clears.

    void Assign(const TQXRTFTab& source) { *this = source; }
};

class TQXRTFTabList : public TQXList<TQXRTFTab> {
public:
    TQXRTFTab* AddNew();
    TQXRTFTab* Get(int index) const { return (*this)[index]; }
    /// The first tab at exactly that position, or a new one appended with it.
    TQXRTFTab* GetTabAt(int positionTw);
    /// Deletes every tab flagged as deleted.
    void RemoveDeletedTabs();
    /// The last tab, or null.
    TQXRTFTab* GetLastTab() const { return Last(); }
    /// Copies of the tabs of `source`; a null source leaves the list empty.
    void Assign(const TQXRTFTabList* source);
};

/// One side of a border.
struct TQXRTFBorderSide {
    TQXRTFBorderType BorderType = rtf_brdr_None;
    int WidthEMU = 0;
    fw::TAlphaColor Color = QXRTFBlack;
    int SpaceTw = 0; ///< Distance from the text.

    void Reset() { *this = TQXRTFBorderSide(); }
    void Assign(const TQXRTFBorderSide& source) { *this = source; }
    /// The width that all lines of the border type take together.
    int GetTotalBorderWidthEMU() const;
    /// 0 for no border; else the total width in twips (truncated) plus the space.
    int GetAdditionalSpaceTw() const;
};

/// The border of a paragraph, row or cell. Its sides are made on first access.
class TQXRTFParaBorder {
public:
    TQXRTFParaBorder() = default;
    TQXRTFParaBorder(const TQXRTFParaBorder& source) { Assign(source); }
    TQXRTFParaBorder& operator=(const TQXRTFParaBorder& source)
    {
        Assign(source);
        return *this;
    }

    /// Resets the sides that exist (it does not free them).
    void Reset();
    /// Copies side by side, making or freeing sides as the source has them.
    void Assign(const TQXRTFParaBorder& source);
    /// The side, made on first access.
    TQXRTFBorderSide& GetSides(TQXRTFSide side);
    /// The side when it exists, or null.
    const TQXRTFBorderSide* FindSide(TQXRTFSide side) const;

private:
    std::array<std::unique_ptr<TQXRTFBorderSide>, QXRTFSideCount> FSides;
};

// List markers (fmxQXRTFProps.Markers.cpp)

/// Marker properties shared by old-style paragraph numbering and Word 97 list levels.
class TQXRTFCustomMarkerProperties : public fw::TObject {
    FW_CLASS(TQXRTFCustomMarkerProperties, fw::TObject)

public:
    TQXRTFCustomMarkerProperties() = default;

    /// The defaults; descendants extend it.
    virtual void Reset();
    /// Copies the ten common fields, the defined set too.
    void Assign(const TQXRTFCustomMarkerProperties& source);
    /// Copies what `source` defines, and its defined set.
    void AssignDefinedProperties(const TQXRTFCustomMarkerProperties& source);
    /// Fills what was not defined from the text's properties (never the underline).
    void UpdateFrom(const TQXRTFCharProperties& charProps);
    /// Sets or clears the style as `value` is or is not 0, and marks `prop` as defined.
    void ChangeFontStyle(fw::TFontStyle style, std::int64_t value, TQXRTFMarkerProp prop);

    TQXRTFParaListType ListType = rtf_pn_Default;
    std::int64_t FontIndex = QXRTFNoIndex; ///< Index into the font table.
    int IndentTw = 0;
    int SpaceTw = 0; ///< The least distance from marker to text.
    int Start = 0;
    fw::TFontStyles FontStyle;
    fw::TAlphaColor Color = QXRTFBlack;
    TQXRTFAlignment Alignment = rtf_al_Left;
    TQXRTFMarkerProps DefinedProperties;
    int FontSize = 12; ///< Points.
};

/// Old-style paragraph numbering ("\pn").
class TQXRTFMarkerProperties : public TQXRTFCustomMarkerProperties {
    FW_CLASS(TQXRTFMarkerProperties, TQXRTFCustomMarkerProperties)

public:
    TQXRTFMarkerProperties() = default;

    void Reset() override;
    /// The common fields plus level, texts and hanging flag.
    void Assign(const TQXRTFMarkerProperties& source);

    /// 1 to 9 numbering levels, 10 simple numbering ("\pnlvlbody"), 11 bullets ("\pnlvlblt").
    int Level = 0;
    bool Hanging = false;
    TQXUnicodeString TextAfter;
    TQXUnicodeString TextBefore;
};

// Paragraphs (fmxQXRTFProps.Paras.cpp)

/// The formatting of a paragraph.
class TQXRTFParaProperties {
public:
    TQXRTFParaProperties() = default;
    TQXRTFParaProperties(const TQXRTFParaProperties& source) { Assign(source); }
    TQXRTFParaProperties& operator=(const TQXRTFParaProperties& source)
    {
        Assign(source);
        return *this;
    }

    /// The defaults; nesting level and table flag stay when `NoResetLev` was set. Clears both private flags.
    void Reset();
    /// Copies every field; the tab list only when the source has a tab.
    void Assign(const TQXRTFParaProperties& source);
    /// Mixes the shading into the colour and settles the tab list; repeating it changes nothing.
    void Finalize();
    /// `Finalize` would change nothing.
    bool IsFinal() const { return Shading == 0 && (!HasTabs() || TabsReady); }

    /// The tab list, made on first access.
    TQXRTFTabList& Tabs();
    const TQXRTFTabList* FindTabs() const { return FTabs.get(); }
    bool HasTabs() const { return FTabs && FTabs->Count() > 0; }
    /// The border, made on first access.
    TQXRTFParaBorder& Border();
    const TQXRTFParaBorder* FindBorder() const { return FBorder.get(); }
    /// True when a side of the border exists with a type other than none.
    bool HasBorder() const;
    /// The old-style marker, made on first access.
    TQXRTFMarkerProperties& MarkerProps();
    const TQXRTFMarkerProperties* FindMarkerProps() const { return FMarkerProps.get(); }
    bool HasMarker() const { return FMarkerProps != nullptr; }
    /// Frees the old-style marker.
    void FreeMarkerProps() { FMarkerProps.reset(); }

    int LeftIndentTw = 0;
    int RightIndentTw = 0;
    int FirstIndentTw = 0; ///< Relative to the left indent.
    int MarkerTabTw = -1000; ///< The tab stop after a list marker; -1000 for none.
    int OutlineLevel = 0; ///< 0 is body text.
    bool WordWrap = true;
    int SpaceBeforeTw = 0;
    int SpaceAfterTw = 0;
    TQXRTFAlignment Alignment = rtf_al_Left;
    TQXRTFBiDiMode BiDiMode = rtf_bidi_Unspecified;
    TQXRTFSideEx CurBorderSide = rtf_side_Left; ///< The side that border keywords describe; All: none.
    int LineSpacing = 240; ///< Twips, or 240ths of a line when `LineSpacingMulti`.
    bool LineSpacingMulti = true;
    bool PageBreakBefore = false;
    fw::TAlphaColor Color = 0; ///< Background.
    int NestingLevel = 1;
    bool InTable = false;
    int Shading = 0;
    fw::TAlphaColor ForeColor = QXRTFBlack; ///< Pattern colour of the shading.
    std::int64_t ListOverrideIndex = QXRTFNoIndex;
    std::int64_t StyleSheetIndex = QXRTFNoIndex;
    int ListLevel = 0;
    bool KeepLinesTogether = false;
    bool KeepWithNext = false;
    bool NoTableEv = false; ///< The next table check of this paragraph closes no tables.
    bool NoResetLev = false; ///< The next `Reset` keeps the nesting level and the table flag.
    TQXRTFParaWidowOrphanControl WidowOrphanControl = rtf_woc_Default;
    bool PageBreakPara = false; ///< The paragraph was started by a page break.
    bool TabsReady = false; ///< `Finalize` has settled the tab list.

private:
    std::unique_ptr<TQXRTFParaBorder> FBorder;
    std::unique_ptr<TQXRTFMarkerProperties> FMarkerProps;
    std::unique_ptr<TQXRTFTabList> FTabs;
};

/// The background mixed with the pattern colour by the shading, byte by byte, opaque; white stands for
/// no background.
fw::TAlphaColor QXRTFMixShading(fw::TAlphaColor background, fw::TAlphaColor pattern, int shading);

// Sections and the document (fmxQXRTFProps.Paras.cpp)

/// The number of old-style numbering defaults of a section ("\pnseclvl" 1 to 11).
inline constexpr int QXRTFSectionLevelCount = 11;

class TQXRTFSectionProperties {
public:
    TQXRTFSectionProperties() = default;
    TQXRTFSectionProperties(const TQXRTFSectionProperties& source) { Assign(source); }
    TQXRTFSectionProperties& operator=(const TQXRTFSectionProperties& source)
    {
        Assign(source);
        return *this;
    }

    void Reset();
    /// Copies all but the header and footer distances, which groups do not scope; the numbering defaults
    /// when the source has them.
    void Assign(const TQXRTFSectionProperties& source);
    /// Makes the eleven default markers unless they exist.
    void InitListDefaults();
    bool HasListDefaults() const { return FDefMarkerPropsList != nullptr; }
    /// The default marker of level 1 to 11; the defaults must exist.
    TQXRTFMarkerProperties& DefMarkerProps(int level);

    int ColumnCount = 1;
    TQXRTFSectionBreakType SectionBreakType = rtf_sbk_Page;
    int PageNumberXTw = 720;
    int PageNumberYTw = 720;
    TQXRTFPageNumberType PageNumberType = rtf_pntDecimal;
    int HeaderYTw = 720;
    int FooterYTw = 720;
    bool HasTitlePage = false;

private:
    std::unique_ptr<TQXList<TQXRTFMarkerProperties>> FDefMarkerPropsList;
};

/// Page set-up, information and note numbering of the whole document.
struct TQXRTFDocProperties {
    void Reset() { *this = TQXRTFDocProperties(); }
    void Assign(const TQXRTFDocProperties& source) { *this = source; }

    int PaperWidthTw = 12240;
    int PaperHeightTw = 15840;
    int LeftMarginTw = 1800;
    int TopMarginTw = 1440;
    int RightMarginTw = 1800;
    int BottomMarginTw = 1440;
    int PageNumberStart = 1;
    bool FacingPages = false;
    bool MirrorMargins = false;
    bool Landscape = false;
    int ViewScale = 100;
    TQXRTFZoomKind ZoomKind = rtf_zk_None;
    bool FootnotePageRestart = false;
    TQXUnicodeString Author;
    TQXUnicodeString Comments;
    TQXUnicodeString Title;
    TQXRTFSeqType FootnoteNumbering = rtf_seqDecimal;
    TQXRTFSeqType EndnoteNumbering = rtf_seqLowerRoman;
};

} // namespace folian
