/*
 * Measures text styles on one canvas and keeps the results, one slot per style index plus a shared
 * entry for indexes outside the sheet. A request runs through `GetItems`: it resolves the style,
 * finds or makes the entry, puts the style on the canvas when the caller's state says it is not
 * there, and measures only an entry that is new, replaced or was measured for another rotation or
 * vertical-font state. Measuring reads the font that the canvas carries, so applying has to come
 * first. The public state fields are set by the caller between requests and are only read here.
 */
#include "graphics/fmxQXFontCache.h"

// The cache measures text styles, so it applies them through the style sheet; the header needs no more
// than the names.
#include "style/fmxQXStyle.h"

#include "foundation/fmxQXFuncs.h"
#include "framework/core/fwStrUtils.h"
#include "graphics/fmxQXGrIn.h"

#include <algorithm>
#include <climits>
#include <cmath>

namespace folian {

namespace {

/// Bit of the outline selection flags: the font asks for its typographic ascent, descent and line gap.
constexpr std::uint64_t UseTypoMetrics = 0x80;

/// A product rounded half to even, without its sign.
float RoundedMagnitude(double value)
{
    return float(std::abs(fw::Round(value)));
}

} // namespace

// --- The cache

TQXFontInfoCache::TQXFontInfoCache(
    TQXStyle& qxStyle, TQXFMXCanvas& qxCanvas, bool toFormatCanvas, bool canUseCustomPPI, float pixelsPerInch)
    : FQXCanvas(&qxCanvas)
    , FToFormatCanvas(toFormatCanvas)
    , FQXStyle(&qxStyle)
    , FCanUseCustomPPI(canUseCustomPPI)
    , FPixelsPerInch(pixelsPerInch)
{
    const int count = qxStyle.TextStyles()->Count();
    FItems.SetCapacity(count);
    // The null slots make an entry's position equal its style index; a null tells `EntryOf` that
    // the style has not been asked for yet.
    for (int i = 0; i < count; ++i)
        FItems.Add(fw::Owned<TQXFontInfoCacheItem>());
}

void TQXFontInfoCache::Clear()
{
    FItems.Clear();
    FInvalidItem.reset();
}

void TQXFontInfoCache::Dispose()
{
    Clear();
    Inherited::Dispose();
}

TQXFMXCanvas& TQXFontInfoCache::QXCanvas() const
{
    if (!FQXCanvas)
        throw EFolianError(fw::UnicodeView(u"The canvas of the font cache has been freed"));
    return *FQXCanvas;
}

TQXStyle& TQXFontInfoCache::QXStyle() const
{
    if (!FQXStyle)
        throw EFolianError(fw::UnicodeView(u"The style sheet of the font cache has been freed"));
    return *FQXStyle;
}

// --- Measuring

/// What one request works with.
struct TQXFontInfoCacheLowResource::Episode {
    TQXStyle& Sheet;
    TQXFMXCanvas& Canvas;
    TQXGraphicInterface& GI;
    int StyleNo; ///< The index as the sheet takes it.
    TFontInfo& FontInfo;
    bool VerticalFont;
    float PixelsPerInch;
};

TQXFontInfoCacheItem* TQXFontInfoCacheLowResource::GetItems(std::int64_t index)
{
    TQXStyle& sheet = QXStyle();
    TQXFMXCanvas& canvas = QXCanvas();
    const TFontInfos& styles = *sheet.TextStyles();
    // Every index outside the collection means the substitute, so one too large for the sheet does as well.
    const int styleNo = index >= INT_MIN && index <= INT_MAX ? int(index) : -1;
    TFontInfo& fontInfo = *styles.Items(styleNo);
    const Episode episode{sheet, canvas, sheet.GetGraphicInterface(), styleNo, fontInfo,
        UseVerticalFonts && CanMakeVerticalFontName(fontInfo.FontName),
        PSaD ? float(PSaD->ppiyScreen) : FPixelsPerInch};

    bool made = false;
    bool replaced = false;
    TQXFontInfoCacheItem& item = EntryOf(index, styles.Count(), made);
    if (!made && item.FontInfo.Get() != &fontInfo) {
        // The style of the entry has gone or been replaced since it was measured; the canvas may still
        // carry the old one whatever the caller's index says.
        item = TQXFontInfoCacheItem();
        made = true;
        replaced = true;
    }
    if (made) {
        // Filled in before `Measure`, which passes `IsSymbolFont` on to the text layout.
        item.Canvas = &canvas;
        item.FontInfo = &fontInfo;
        item.IsSymbolFont = fontInfo.Charset == 2;
    }

    // With `LastTextStyle` 3, index 3 and an unchanged direction nothing is applied, and any
    // measuring below uses the font already on the canvas. A caller that has put another font
    // there must therefore change `LastTextStyle` before asking.
    if (replaced || LastTextStyle != index || item.LastBiDiMode != CurParaBiDiMode) {
        item.LastBiDiMode = CurParaBiDiMode;
        ApplyStyle(episode, false);
    }
    if (made || item.Rotation != Rotation || item.UseVerticalFont != episode.VerticalFont)
        Measure(episode, item);
    return &item;
}

TQXFontInfoCacheItem& TQXFontInfoCacheLowResource::EntryOf(std::int64_t index, int styleCount, bool& made)
{
    // With 5 slots, 8 styles in the sheet and index 6, two null slots are added and the count
    // becomes 7. Index 9 adds none and ends at the shared entry. After `Clear` the same loop
    // rebuilds the list on demand.
    if (index >= FItems.Count() && index < styleCount)
        while (FItems.Count() <= index)
            FItems.Add(fw::Owned<TQXFontInfoCacheItem>());
    made = false;
    if (index < 0 || index >= FItems.Count()) {
        if (!FInvalidItem) {
            FInvalidItem = fw::Make<TQXFontInfoCacheItem>();
            made = true;
        }
        return *FInvalidItem;
    }
    // The range check above bounds the index by the list's int count, so narrowing loses nothing.
    const int i = int(index);
    if (!FItems[i]) {
        FItems.Put(i, fw::Make<TQXFontInfoCacheItem>());
        made = true;
    }
    return *FItems[i];
}

void TQXFontInfoCacheLowResource::ApplyStyle(const Episode& episode, bool ignoreSubSuperScript) const
{
    episode.Sheet.ApplyStyle(episode.Canvas, episode.StyleNo, CurParaBiDiMode, FCanUseCustomPPI, FCanUseCustomPPI,
        nullptr, ignoreSubSuperScript, FToFormatCanvas, episode.VerticalFont, PSaD ? &*PSaD : nullptr,
        episode.PixelsPerInch);
}

void TQXFontInfoCacheLowResource::Measure(const Episode& episode, TQXFontInfoCacheItem& item) const
{
    item.Rotation = Rotation;
    item.UseVerticalFont = episode.VerticalFont;
    // Has to restart from 0 because the vertical shift is added at the end; otherwise each new
    // measurement of a normal style would add it again.
    item.VerticalOffset = 0;
    item.DrawOffsetY = 0;
    if (episode.FontInfo.SubSuperScriptType != qxsssNormal) {
        ApplyStyle(episode, true);
        MeasureScript(episode, item);
        // `MeasureScript` needed the full-size font; the metrics below, and the caller afterwards,
        // need the style as it is drawn.
        ApplyStyle(episode, false);
    }

    // One layout serves both widths: character 0 is the hyphen, character 1 the "X".
    TQXTextDrawInfo layout = episode.GI.TextInit(&episode.Canvas, u"-X", 2, false, item.IsSymbolFont, 0, 0);
    const float lineHeight = layout ? layout->TextRect().Height() : 0;
    TQXFMXTextMetric& tm = item.TextMetric;
    if (auto otm = QX_GetOutlineTextMetrics(episode.GI, &episode.Canvas)) {
        tm = otm->otmTextMetrics;
        item.EmptyLineHeight = lineHeight;
        if (otm->otmfsSelection & UseTypoMetrics) {
            const float ascent = otm->otmAscent + otm->otmLineGap;
            item.DrawOffsetY = tm.tmAscent - ascent;
            item.EmptyLineHeight = otm->otmAscent - otm->otmDescent + otm->otmLineGap;
            tm.tmAscent = ascent;
            tm.tmDescent = -otm->otmDescent;
            tm.tmHeight = otm->otmAscent - otm->otmDescent;
        }
    } else {
        episode.GI.GetTextMetrics(&episode.Canvas, tm, layout.get());
        item.EmptyLineHeight = lineHeight;
    }
    item.HyphenWidth = layout ? episode.Canvas.GetTextRangeWidth(*layout, 0, 1) : 0;
    item.AverageCharWidth = std::max(layout ? episode.Canvas.GetTextRangeWidth(*layout, 1, 1) : 0.0f, 1.0f);
    episode.GI.TextDone(&episode.Canvas, layout);
    // Copied before the conversion below, which changes only `HyphenWidth`.
    item.HyphenWidthFC = item.HyphenWidth;

    if (FToFormatCanvas) {
        tm.tmAscent = QXConvertFromFormatCanvas(tm.tmAscent, true);
        tm.tmHeight = QXConvertFromFormatCanvas(tm.tmHeight, true);
        item.EmptyLineHeight = QXConvertFromFormatCanvas(item.EmptyLineHeight, true);
        item.HyphenWidth = QXConvertFromFormatCanvas(item.HyphenWidth, true);
        // Taken as a difference of converted values, so that ascent plus descent gives exactly the
        // empty-line height.
        tm.tmDescent = item.EmptyLineHeight - tm.tmAscent;
        item.DrawOffsetY = QXConvertFromFormatCanvas(item.DrawOffsetY, true);
    }
    // The shift is a percentage of the converted height, so it follows the conversion: a height of
    // 20 and a `VShift` of 25 raise the text by 5, on top of any script offset.
    item.VerticalOffset += tm.tmHeight * float(episode.FontInfo.VShift) / 100;
}

void TQXFontInfoCacheLowResource::MeasureScript(const Episode& episode, TQXFontInfoCacheItem& item) const
{
    const bool subscript = episode.FontInfo.SubSuperScriptType == qxsssSubscript;
    float& height = item.ExtraFontInfo.ScriptHeight;
    if (auto otm = QX_GetOutlineTextMetrics(episode.GI, &episode.Canvas)) {
        if (subscript) {
            height = otm->otmptSubscriptSize.Y;
            item.VerticalOffset = -otm->otmptSubscriptOffset.Y;
        } else {
            height = otm->otmptSuperscriptSize.Y;
            // With ascent 18, script height 13 and offset 8 the top would be at 21, so the offset
            // is cut to 5.
            item.VerticalOffset = otm->otmptSuperscriptOffset.Y;
            // A superscript does not reach above the ascent of the full-size font.
            if (item.VerticalOffset + height > otm->otmTextMetrics.tmAscent)
                item.VerticalOffset = otm->otmTextMetrics.tmAscent - height;
        }
    } else {
        const double size = episode.GI.GetFont(&episode.Canvas)->Size();
        // Without outline metrics the font size decides. Size 10 gives height 7 (6.67), a drop of
        // 2 (2.5, half to even) or a raise of 4 (4.5).
        height = RoundedMagnitude(size * 2 / 3);
        item.VerticalOffset = subscript ? -RoundedMagnitude(size * 0.25) : RoundedMagnitude(size * 0.45);
    }
    height = QXConvertFromFormatCanvas(height, FToFormatCanvas);
    item.VerticalOffset = QXConvertFromFormatCanvas(item.VerticalOffset, FToFormatCanvas);
}

} // namespace folian
