#pragma once

// The font-metric cache: for one canvas and one style sheet, the metrics of each text style once it has
// been used (text metrics, empty-line height, average character width, hyphen width, the raise or drop of
// sub- and superscripts and the vertical shift). Asking for a style also puts it on the canvas when the
// caller says the canvas does not carry it yet, so that the caller can measure or draw right away.
//
// One cache serves one formatting or drawing pass; a changed style sheet needs a new cache. The cache keeps
// its canvas wrapper, its sheet and the text style of each entry as weak links: once the episode has
// ended or a style has gone, nothing dangles. An entry whose style has been replaced is measured anew.

#include "foundation/fmxQXClasses.h"
#include "foundation/fmxQXStyleTypes.h"
#include "framework/core/fwObject.h"
#include "graphics/fmxQXCanvasFM.h"

#include <cstdint>
#include <optional>

namespace folian {

class TFontInfo;
class TQXStyle;

/// The metrics of one text style on the cache's canvas. On the formatting canvas the lengths that are
/// said to be converted are in screen units; the others stay in formatting-canvas units.
struct TQXFontInfoCacheItem {
    TQXBiDiMode LastBiDiMode = qxbdUnspecified; ///< The paragraph direction the style was last applied with.
    fw::Weak<TQXFMXCanvas> Canvas; ///< The cache's canvas; not owned.
    /// tmAscent, tmHeight and tmDescent converted; tmInternalLeading and tmExternalLeading as measured.
    TQXFMXTextMetric TextMetric;
    TQXExtraFontInfo ExtraFontInfo; ///< `ScriptHeight`: the font height of a sub- or superscript, converted.
    fw::Weak<TFontInfo> FontInfo; ///< The text style; not owned.
    /// How far the text is raised (positive) or lowered (negative) from the base line: the sub- or
    /// superscript offset plus the style's vertical shift; converted.
    float VerticalOffset = 0;
    float EmptyLineHeight = 0; ///< The height of an empty line in this style; converted.
    float AverageCharWidth = 0; ///< The width of "X", at least 1; as measured.
    float HyphenWidth = 0; ///< The width of "-"; converted.
    float HyphenWidthFC = 0; ///< The width of "-" as measured on the canvas.
    TQXDocRotation Rotation = qxrotNone; ///< The rotation the metrics were measured for.
    bool UseVerticalFont = false; ///< Whether they were measured with the vertical font.
    bool IsSymbolFont = false; ///< The style's charset is the symbol charset.
    /// The vertical correction for drawing when the font's typographic metrics are used, else 0; converted.
    float DrawOffsetY = 0;
};

/// One entry per text style of the sheet, null until first asked for; made through `fw::Make`.
class TQXFontInfoCache : public fw::TObject {
    FW_CLASS(TQXFontInfoCache, fw::TObject)

public:
    /// One null entry per text style of `qxStyle`. `toFormatCanvas`: `qxCanvas` is the high-resolution
    /// formatting canvas, and lengths are converted to screen units. `canUseCustomPPI` goes to the sheet
    /// (custom resolution and font quality) whenever a style is applied. `pixelsPerInch`: the resolution of
    /// the document being measured, used while `PSaD` is not set.
    TQXFontInfoCache(
        TQXStyle& qxStyle, TQXFMXCanvas& qxCanvas, bool toFormatCanvas, bool canUseCustomPPI, float pixelsPerInch);

    /// The paragraph direction with which the next style is applied; set by the caller before asking.
    TQXBiDiMode CurParaBiDiMode = qxbdUnspecified;
    /// Kept for the callers; the cache itself does not read it.
    bool IgnoreParaBiDiMode = false;
    /// The style index the canvas carries now; the caller keeps it (the cache never sets it).
    int LastTextStyle = -1;
    /// The rotation and vertical-font state of the document being measured; a change measures anew.
    TQXDocRotation Rotation = qxrotNone;
    bool UseVerticalFonts = false;
    /// The screen and device resolutions of a device pass; while set, its vertical screen resolution
    /// replaces the document's pixels per inch.
    std::optional<TQXScreenAndDevice> PSaD;

    /// The entry of the text style at `index`, made and measured on first use; an index outside the sheet's
    /// styles shares one entry for the substitute style. The style is put on the canvas when `LastTextStyle`
    /// differs from `index` or the entry was last applied with another direction than `CurParaBiDiMode`.
    /// The entry belongs to the cache and stays valid until `Clear`. Raises EFolianError once the canvas
    /// or the sheet is gone.
    TQXFontInfoCacheItem* Items(std::int64_t index) { return GetItems(index); }
    virtual TQXFontInfoCacheItem* GetItems(std::int64_t index) = 0;
    /// Frees every entry and the entry of the substitute style; the list is empty afterwards.
    virtual void Clear();

    /// The number of entries; it grows when a style added to the sheet since is asked for.
    int Count() const { return FItems.Count(); }
    /// The entry at the index as it is: null until that style has been asked for. EListError outside
    /// 0 to Count - 1.
    TQXFontInfoCacheItem* ItemsAsIs(int index) const { return FItems[index]; }

protected:
    void Dispose() override;

    /// The canvas and the sheet; EFolianError when either is gone.
    TQXFMXCanvas& QXCanvas() const;
    TQXStyle& QXStyle() const;

    fw::Weak<TQXFMXCanvas> FQXCanvas;
    bool FToFormatCanvas = false;
    fw::Weak<TQXStyle> FQXStyle;
    bool FCanUseCustomPPI = false;
    float FPixelsPerInch = 96;
    TQXList<TQXFontInfoCacheItem> FItems;
    fw::Owned<TQXFontInfoCacheItem> FInvalidItem; ///< The entry of indexes outside the list.
};

/// The cache that keeps every entry it has measured until `Clear`.
class TQXFontInfoCacheLowResource : public TQXFontInfoCache {
    FW_CLASS(TQXFontInfoCacheLowResource, TQXFontInfoCache)

public:
    using TQXFontInfoCache::TQXFontInfoCache;

    TQXFontInfoCacheItem* GetItems(std::int64_t index) override;

private:
    struct Episode;

    /// The entry for the index, made when there is none; the list grows to the index when the sheet has
    /// that style.
    TQXFontInfoCacheItem& EntryOf(std::int64_t index, int styleCount, bool& made);
    void ApplyStyle(const Episode& episode, bool ignoreSubSuperScript) const;
    void Measure(const Episode& episode, TQXFontInfoCacheItem& item) const;
    /// The script height and offset; the canvas holds the full-size font.
    void MeasureScript(const Episode& episode, TQXFontInfoCacheItem& item) const;
};

} // namespace folian
