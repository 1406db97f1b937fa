#pragma once

// Paragraph styles and their parts: per-side lengths and flags (`TQXRect`, `TQXBooleanRect`), borders and
// backgrounds (`TQXBorder`, `TQXBackgroundRect`), tab stops (`TQXTabInfo`, `TQXTabInfos`), the style
// (`TCustomQXParaInfo`, `TParaInfo`, the substitute `TErrParaInfo`) and the collection (`TParaInfos`).
//
// Lengths are `TQXStyleLength` values in the sheet's units. A style owns its border, background and tab
// stops. Included by fmxQXStyle.h; not meant to be included alone.

#include "style/fmxQXStyle.Infos.h"
#include "style/fmxQXStyle.TextStyles.h"

#include "framework/drawing/fwGeometry.h"

#include <functional>

namespace fw {
class TControl;
class TStream;
} // namespace fw

namespace folian {

class TQXGraphicInterface;
class TCustomQXParaInfo;

// --- Per-side lengths and flags (fmxQXStyle.ParaBorders.cpp)

/// Four lengths in style units.
class TQXRect : public fw::TPersistent {
    FW_CLASS(TQXRect, fw::TPersistent)

public:
    explicit TQXRect(fw::TPersistent* owner = nullptr) : FOwner(owner) { }
    static void Publish(fw::Properties<TQXRect>& table);

    TQXStyleLength Top = 0;
    TQXStyleLength Left = 0;
    TQXStyleLength Right = 0;
    TQXStyleLength Bottom = 0;

    void Assign(const fw::TPersistent* source) override;
    fw::TPersistent* GetOwner() const override { return FOwner; }
    void SetAll(TQXStyleLength value) { Left = Top = Right = Bottom = value; }
    TQXStyleLength GetSide(TQXSide side) const;
    /// Copies the sides whose flags are set.
    void AssignValidProperties(const TQXRect& source, bool validLeft, bool validTop, bool validRight, bool validBottom);
    void AssignToRect(TQXIntRect& rect) const;
    /// Each side of `rect` becomes the larger of itself and this side.
    void AssignToRectIfGreater(TQXIntRect& rect) const;

    bool IsEqual(const TQXRect& value) const;
    bool IsAllEqual(TQXStyleLength value) const;
    bool IsEqualEx(const TQXRect& value, bool ignoreLeft, bool ignoreTop, bool ignoreRight, bool ignoreBottom) const;
    /// The similarity of the four sides with `weight`, divided by `divider`.
    int SimilarityValue(const TQXRect& value, int weight, int divider) const;

    /// Grows `rect` by the sides in pixels at `pixelsPerInch`; a non-zero side moves at least one device
    /// pixel, and a negative one counts as 0 unless `allowNegativeValues`.
    void InflateRect(
        fw::TRectF& rect, TQXStyle& style, bool allowNegativeValues, float pixelsPerInch, TQXFMXCanvas& canvas) const;
    void InflateRectSaD(fw::TRectF& rect, TQXStyle& style, const TQXScreenAndDevice& sad, bool allowNegativeValues,
        TQXFMXCanvas& canvas) const;
    void ConvertToDifferentUnits(TQXStyle& style, TQXStyleUnits oldUnits, TQXStyleUnits newUnits);

    /// "Left", "Right", "Top" and "Bottom", each only when its flag is set and it is not the default;
    /// reading takes all four.
    void SaveToINI(fw::TCustomIniFile& ini, fw::UnicodeView section, fw::UnicodeView keyPattern, bool saveLeft,
        bool saveTop, bool saveRight, bool saveBottom) const;
    void LoadFromINI(const fw::TCustomIniFile& ini, fw::UnicodeView section, fw::UnicodeView keyPattern);

private:
    fw::TPersistent* FOwner = nullptr;
};

/// Four flags, one per side.
class TQXBooleanRect : public fw::TPersistent {
    FW_CLASS(TQXBooleanRect, fw::TPersistent)

public:
    explicit TQXBooleanRect(bool defValue = true) : Top(defValue), Left(defValue), Right(defValue), Bottom(defValue) { }
    static void Publish(fw::Properties<TQXBooleanRect>& table);

    bool Top = true;
    bool Left = true;
    bool Right = true;
    bool Bottom = true;

    void Assign(const fw::TPersistent* source) override;
    void SetAll(bool value) { Left = Top = Right = Bottom = value; }
    void SetValues(bool left, bool top, bool right, bool bottom);
    void GetValues(bool& left, bool& top, bool& right, bool& bottom) const;
    void AssignValidProperties(
        const TQXBooleanRect& source, bool validLeft, bool validTop, bool validRight, bool validBottom);

    bool IsEqual(const TQXBooleanRect& value) const;
    bool IsEqual2(bool left, bool top, bool right, bool bottom) const;
    bool IsAllEqual(bool value) const;
    bool IsEqualEx(
        const TQXBooleanRect& value, bool ignoreLeft, bool ignoreTop, bool ignoreRight, bool ignoreBottom) const;

    /// "Left", "Right", "Top" and "Bottom", each only when its flag is set and it is not the default;
    /// reading takes all four.
    void SaveToINI(fw::TCustomIniFile& ini, fw::UnicodeView section, fw::UnicodeView keyPattern, bool saveLeft,
        bool saveTop, bool saveRight, bool saveBottom) const;
    void LoadFromINI(const fw::TCustomIniFile& ini, fw::UnicodeView section, fw::UnicodeView keyPattern);
};

// --- Borders and backgrounds (fmxQXStyle.ParaBorders.cpp)

/// The border of a paragraph: one, two or three bands, each side shown or hidden, at offsets outside
/// the text area. The floating boxes of items derive from it and replace the two virtual members.
class TQXBorder : public fw::TPersistent {
    FW_CLASS(TQXBorder, fw::TPersistent)

public:
    explicit TQXBorder(fw::TPersistent* owner = nullptr) : FOwner(owner) { }
    static void Publish(fw::Properties<TQXBorder>& table);

    fw::TAlphaColor Color = 0xFF000000;
    TQXBorderStyle Style = qxbNone;
    TQXStyleLength Width = 1; ///< Of one thin line.
    TQXStyleLength InternalWidth = 1; ///< Of the gap between lines.

    TQXBooleanRect* VisibleBorders() const { return FVisibleBorders.get(); }
    void SetVisibleBorders(TQXBooleanRect* value);
    /// Distance of each side's inner edge from the text area.
    TQXRect* BorderOffsets() const { return FBorderOffsets.get(); }
    void SetBorderOffsets(TQXRect* value);

    void Assign(const fw::TPersistent* source) override;
    fw::TPersistent* GetOwner() const override { return FOwner; }
    void Reset();
    /// The width in style units that the border takes on one side.
    int GetTotalWidth() const;
    /// The sheet of the owning paragraph style, or null.
    TQXStyle* GetQXStyle() const;

    bool IsEqual(const TQXBorder& value) const;
    bool IsEqual_Para(const TQXBorder& value, TQXParaInfoProperties ignoreList) const;
    void AssignValidProperties(const TQXBorder& source, TQXParaInfoProperties validProperties);
    int SimilarityValue(const TQXBorder& value, int wht) const;
    void ConvertToDifferentUnits(TQXStyle& style, TQXStyleUnits oldUnits, TQXStyleUnits newUnits);

    /// On the screen, at `pixelsPerInch`.
    void Draw(fw::TRectF rect, TQXFMXCanvas& canvas, TQXStyle& style, TQXGraphicInterface& graphicInterface,
        TQXColorMode colorMode, bool darkMode, float pixelsPerInch, fw::TControl* control) const;
    /// In device units, for printing.
    void DrawSaD(fw::TRectF rect, TQXFMXCanvas& canvas, TQXStyle& style, const TQXScreenAndDevice& sad,
        TQXColorMode colorMode, bool darkMode, TQXGraphicInterface& graphicInterface, fw::TControl* control) const;

    void SaveToINI(fw::TCustomIniFile& ini, fw::UnicodeView section, fw::UnicodeView keyPattern,
        TQXParaInfoProperties properties) const;
    void LoadFromINI(const fw::TCustomIniFile& ini, fw::UnicodeView section, fw::UnicodeView keyPattern);

protected:
    /// Makes the offsets (a `TQXRect` owned by the border).
    virtual fw::Owned<TQXRect> CreateBorderOffsets();
    virtual bool AllowNegativeOffsets() const { return true; }
    void Init() override;
    /// "Color" and "ColorOpacity".
    void DefineProperties(fw::TFiler& filer) override;

private:
    fw::Owned<TQXBooleanRect> FVisibleBorders;
    fw::Owned<TQXRect> FBorderOffsets;
    fw::TPersistent* FOwner = nullptr;
};

/// The background of a paragraph: the text area grown by its offsets, filled with a colour.
class TQXBackgroundRect : public fw::TPersistent {
    FW_CLASS(TQXBackgroundRect, fw::TPersistent)

public:
    explicit TQXBackgroundRect(fw::TPersistent* owner = nullptr) : FOwner(owner) { }
    static void Publish(fw::Properties<TQXBackgroundRect>& table);

    fw::TAlphaColor Color = 0; ///< 0: no background.
    TQXOpacity Opacity = 100000;

    /// How far the painted area reaches beyond the text area.
    TQXRect* BorderOffsets() const { return FBorderOffsets.get(); }
    void SetBorderOffsets(TQXRect* value);

    void Assign(const fw::TPersistent* source) override;
    fw::TPersistent* GetOwner() const override { return FOwner; }
    void Reset();
    bool IsSemitransparent() const;

    bool IsEqual(const TQXBackgroundRect& value) const;
    bool IsEqual_Para(const TQXBackgroundRect& value, TQXParaInfoProperties ignoreList) const;
    void AssignValidProperties(const TQXBackgroundRect& source, TQXParaInfoProperties validProperties);
    int SimilarityValue(const TQXBackgroundRect& value, int wht) const;

    /// Grows `rect` by the offsets.
    void PrepareDraw(fw::TRectF& rect, TQXStyle& style, float pixelsPerInch, TQXFMXCanvas& canvas) const;
    void PrepareDrawSaD(fw::TRectF& rect, TQXStyle& style, const TQXScreenAndDevice& sad, TQXFMXCanvas& canvas) const;
    /// Paints `rect`, already grown by `PrepareDraw`.
    void Draw(fw::TRectF rect, TQXFMXCanvas& canvas, bool printing, TQXColorMode colorMode, bool darkMode,
        TQXGraphicInterface& graphicInterface, bool useOpacity, fw::TControl* control) const;

    void SaveToINI(fw::TCustomIniFile& ini, fw::UnicodeView section, fw::UnicodeView keyPattern,
        TQXParaInfoProperties properties) const;
    void LoadFromINI(const fw::TCustomIniFile& ini, fw::UnicodeView section, fw::UnicodeView keyPattern);

protected:
    virtual fw::Owned<TQXRect> CreateBorderOffsets();
    virtual bool AllowNegativeOffsets() const { return true; }
    void Init() override;
    void DefineProperties(fw::TFiler& filer) override;

private:
    fw::Owned<TQXRect> FBorderOffsets;
    fw::TPersistent* FOwner = nullptr;
};

// --- Tab stops (fmxQXStyle.Tabs.cpp)

/// A tab stop of a paragraph style. Its collection keeps the stops sorted by position.
class TQXTabInfo : public fw::TCollectionItem {
    FW_CLASS(TQXTabInfo, fw::TCollectionItem)

public:
    explicit TQXTabInfo(fw::TCollection* collection) : TCollectionItem(collection) { }
    static void Publish(fw::Properties<TQXTabInfo>& table);

    TQXTabAlign Align = qxtaLeft;
    TQXUnicodeString Leader; ///< Fills the gap before the stop; empty for none.

    /// From the left edge of the text area, in style units.
    TQXStyleLength Position() const { return FPosition; }
    /// Moves the stop to its ordered place in its collection.
    void SetPosition(TQXStyleLength value);

    void Assign(const fw::TPersistent* source) override;
    bool IsEqual(const TQXTabInfo& value) const;
    int SimilarityValue(const TQXTabInfo& value, int wht) const;
    /// "left at 100 (......)".
    fw::UnicodeString DisplayName() const override;

    void SaveToINI(fw::TCustomIniFile& ini, fw::UnicodeView section, fw::UnicodeView keyPattern) const;
    void LoadFromINI(const fw::TCustomIniFile& ini, fw::UnicodeView section, fw::UnicodeView keyPattern);

private:
    friend class TQXTabInfos;
    TQXStyleLength FPosition = 0;
};

/// The tab stops of a paragraph style, in ascending order of position (equal positions in no particular
/// order).
class TQXTabInfos : public fw::TCollection {
    FW_CLASS(TQXTabInfos, fw::TCollection)

public:
    explicit TQXTabInfos(fw::TPersistent* owner = nullptr) : TCollection(fw::ClassOf<TQXTabInfo>(), owner) { }

    TQXTabInfo* Items(int index) const { return fw::ItemAs<TQXTabInfo>(*this, index); }
    void SetItem(int index, const TQXTabInfo& value);
    /// A new stop at position 0; setting its position puts it in order.
    TQXTabInfo* Add();

    void SortTabs();
    /// The collection copy; the stops come in the source's order.
    void Assign(const fw::TPersistent* source) override;
    bool IsEqual(const TQXTabInfos& value) const;
    /// The index of a stop at exactly `position`, or -1; a binary search.
    int Find(TQXStyleLength position) const;
    /// Removes the stops that have no equal stop in `value`.
    void Intersect(const TQXTabInfos& value);
    /// Merges the stops of `source` in; a stop at a position already present takes its look.
    void AddFrom(const TQXTabInfos& source);
    /// Removes the stop at each position listed.
    void DeleteList(const TQXIntegerList& positions);
    int SimilarityValue(const TQXTabInfos& value, int wht) const;
    void ConvertToDifferentUnits(TQXStyle& style, TQXStyleUnits oldUnits, TQXStyleUnits newUnits);

    void SaveToINI(fw::TCustomIniFile& ini, fw::UnicodeView section, fw::UnicodeView keyPattern) const;
    void LoadFromINI(const fw::TCustomIniFile& ini, fw::UnicodeView section, fw::UnicodeView keyPattern);

private:
    friend class TQXTabInfo;
    /// Moves `tab`, whose position has just been set, to its ordered place: the stop alone when the others
    /// are in order, else every stop.
    void PlaceTab(TQXTabInfo& tab);
    /// Runs `fill`, which sets many positions, and then sorts once: placing each stop as it comes costs
    /// the length of the list per stop.
    void FillThenSort(const std::function<void()>& fill);

    bool FPlacingDeferred = false;
};

// --- Paragraph style properties (fmxQXStyle.ParaStyles.cpp)

/// The properties of a paragraph style.
class TCustomQXParaInfo : public TCustomFontOrParaQXInfo {
    FW_CLASS(TCustomQXParaInfo, TCustomFontOrParaQXInfo)

public:
    explicit TCustomQXParaInfo(fw::TCollection* collection);
    static void Publish(fw::Properties<TCustomQXParaInfo>& table);

    TQXStyleLength FirstIndent = 0; ///< Relative to the left indent; negative for a hanging line.
    TQXStyleLength LeftIndent = 0;
    TQXStyleLength RightIndent = 0;
    TQXAlignment Alignment = qxaLeft;
    TQXLastLineAlignment LastLineAlignment = qxllaDefault;
    TQXLineSpacingValue LineSpacing = 100; ///< Percent for `qxlsPercent`, else a length.
    TQXLineSpacingType LineSpacingType = qxlsPercent;
    TQXParaOptions Options;
    TQXBiDiMode BiDiMode = qxbdUnspecified;
    int OutlineLevel = 0; ///< 0 for body text; a heading level otherwise.

    /// Never negative: a negative value is stored as 0.
    TQXStyleLength SpaceBefore() const { return FSpaceBefore; }
    void SetSpaceBefore(TQXStyleLength value);
    TQXStyleLength SpaceAfter() const { return FSpaceAfter; }
    void SetSpaceAfter(TQXStyleLength value);
    TQXBorder* Border() const { return FBorder.get(); }
    void SetBorder(TQXBorder* value);
    TQXBackgroundRect* Background() const { return FBackground.get(); }
    void SetBackground(TQXBackgroundRect* value);
    TQXTabInfos* Tabs() const { return FTabs.get(); }
    void SetTabs(TQXTabInfos* value);

    TQXUnicodeString GetDefaultStyleName() const override { return u"Paragraph Style"; }
    void Assign(const fw::TPersistent* source) override;
    void AssignSelectedProperties(const TCustomQXParaInfo& source, TQXParaInfoProperties props);
    void Reset() override;
    void ResetMainProperties();
    void ResetBorderAndBackProperties();

    bool IsSimpleEqual(const TCustomQXInfo& value, bool ignoreReferences, bool ignoreID) const override;
    virtual bool IsEqual(const TCustomQXParaInfo& value, TQXParaInfoProperties ignoreList) const;
    int SimilarityValue(const TCustomQXInfo& value) const override;
    /// Of the properties compared by every equality test (fmxQXStyle.Similarity.cpp).
    std::size_t EqualityKey() const override;
    virtual TQXParaInfoProperties CalculateModifiedProperties(
        const TCustomQXParaInfo& source, TQXParaInfoProperties possibleProps) const;
    virtual TQXParaInfoProperties CalculateModifiedProperties2(TQXParaInfoProperties possibleProps) const;
    void ConvertToDifferentUnits(TQXStyle& style, TQXStyleUnits oldUnits, TQXStyleUnits newUnits) override;
    /// The line spacing differs from single spacing.
    bool ExtraLineSpacing() const;
    bool IsHeading(int maxLevel) const { return OutlineLevel >= 1 && OutlineLevel <= maxLevel; }

    // RTF and OOXML fragments (formats/rtf/fmxQXStyle.ParaRtf.cpp, formats/docx/fmxQXStyle.ParaOoxml.cpp)

    /// The paragraph's RTF control words, written piece by piece. `colorIndex` gives the index of a colour
    /// in the colour table of the document being written. Stops at or before `minAllowedTabPos` are left
    /// out; a non-empty `filiText` stands for the first-line and left indent words (a list level's own).
    virtual void SaveRTFToStream(fw::TStream& stream, const TQXRTFColorIndex& colorIndex, int minAllowedTabPos,
        fw::ByteView filiText, TQXStyle& style) const;
    /// The space before and after less what a visible border takes on that side; never negative.
    int GetSpaceBeforeForRTF() const;
    int GetSpaceAfterForRTF() const;
    /// The width of the border as RTF counts it: the thin line times the lines of the kind.
    int GetBorderWidthForRTF() const;
    /// The paragraph-property elements of the members of `properties`, without the enclosing element.
    virtual fw::AnsiString GetOOXMLStr(
        TQXStyle& style, int minAllowedTabPos, const TQXTabInfos* parentTabs, TQXParaInfoProperties properties) const;

    // CSS (formats/html/fmxQXStyle.ParaCss.cpp)

    virtual void SaveCSSToStream(fw::TStream& stream, const TParaInfo* baseStyle, bool multiline,
        bool ignoreLeftAlignment, bool ignoreStartIndents, TQXBiDiMode mainBiDiMode, fw::ByteView indent) const;

    // INI keys (fmxQXStyle.ParaIni.cpp)

    virtual void SaveToINI(fw::TCustomIniFile& ini, fw::UnicodeView section, fw::UnicodeView keyPattern,
        TQXParaInfoProperties properties) const;
    virtual void LoadFromINI(const fw::TCustomIniFile& ini, fw::UnicodeView section, fw::UnicodeView keyPattern);
    /// The key under which the style read with `keyPattern` counts its tab stops.
    static fw::UnicodeString TabCountIniKey(fw::UnicodeView keyPattern);

private:
    TQXStyleLength FSpaceBefore = 0;
    TQXStyleLength FSpaceAfter = 0;
    fw::Owned<TQXBorder> FBorder;
    fw::Owned<TQXBackgroundRect> FBackground;
    fw::Owned<TQXTabInfos> FTabs;
};

/// A paragraph style of a sheet.
class TParaInfo : public TCustomQXParaInfo {
    FW_CLASS(TParaInfo, TCustomQXParaInfo)

public:
    explicit TParaInfo(fw::TCollection* collection) : TCustomQXParaInfo(collection) { }
    static void Publish(fw::Properties<TParaInfo>& table);

    int NextParaNo = -1; ///< The style of a new paragraph after this one, without templates; -1 for none.
    int DefStyleNo = -1; ///< The default text style of its paragraphs; -1 for none.
    TQXParaInfoProperties ModifiedProperties; ///< Where the style overrides its template.

    void Assign(const fw::TPersistent* source) override;
    void Reset() override;
    bool IsSimpleEqual(const TCustomQXInfo& value, bool ignoreReferences, bool ignoreID) const override;
    bool IsSimpleEqualEx(TCustomQXInfo& value, const TQXIntegerList& mapping) const override;
    bool IsEqual(const TCustomQXParaInfo& value, TQXParaInfoProperties ignoreList) const override;
    void IncludeModifiedProperties(const TCustomQXParaInfo& source, TQXParaInfoProperties possibleProps);
    void IncludeModifiedProperties2(TQXParaInfoProperties possibleProps);

    void SaveToINI(fw::TCustomIniFile& ini, fw::UnicodeView section, fw::UnicodeView keyPattern,
        TQXParaInfoProperties properties) const override;
    void LoadFromINI(const fw::TCustomIniFile& ini, fw::UnicodeView section, fw::UnicodeView keyPattern) override;

protected:
    /// "ModifiedProps".
    void DefineProperties(fw::TFiler& filer) override;
};

/// The substitute for an index outside a paragraph style collection.
class TErrParaInfo : public TParaInfo {
    FW_CLASS(TErrParaInfo, TParaInfo)

public:
    explicit TErrParaInfo(TQXStyle* style) : TParaInfo(nullptr), FQXStyle(style) { }
    TQXStyle* GetQXStyle() const override { return FQXStyle; }

private:
    TQXStyle* FQXStyle = nullptr;
};

// --- Paragraph style collection (fmxQXStyle.ParaCollection.cpp)

/// The paragraph styles of a sheet. Reading a style by index never fails.
class TParaInfos : public TCustomQXInfos {
    FW_CLASS(TParaInfos, TCustomQXInfos)

public:
    TParaInfos(TQXParaInfoClass itemClass, fw::TPersistent* owner) : TCustomQXInfos(itemClass, owner) { }

    /// The style at the index, or the substitute outside 0 to Count - 1.
    TParaInfo* Items(int index) const;
    void SetItem(int index, const TParaInfo& value);
    TParaInfo* Add();

    /// Whether the substitute has been made.
    bool InvalidItemExists() const { return FInvalidItem != nullptr; }
    /// Made on first need from style 0 as it is then; kept until the collection goes.
    TParaInfo* InvalidItem() const;
    void SetInvalidItem(const TParaInfo& value);

    /// An index, or -1; `baseStyle` is tried first, and an invalid one is skipped.
    int FindSuchStyle(int baseStyle, const TCustomQXParaInfo& style, TQXParaInfoProperties mask) const;
    /// `FindSuchStyle`, or the index of a copy of `style` added (not standard).
    int FindSuchStyleEx(int baseStyle, const TCustomQXParaInfo& style, TQXParaInfoProperties mask);
    int FindStyleWithAlignment(int paraNo, TQXAlignment alignment) const;

    void SaveToINI(fw::TCustomIniFile& ini, fw::UnicodeView section) const;
    /// Fails (EFolianError) and leaves the styles as they were when a count is out of bounds.
    void LoadFromINI(const fw::TCustomIniFile& ini, fw::UnicodeView section);

protected:
    void Dispose() override;

private:
    mutable fw::Owned<TParaInfo> FInvalidItem;
};

} // namespace folian
