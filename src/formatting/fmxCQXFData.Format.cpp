// The formatting pass: the canvas text is measured on, the resolutions and states handed to items, and
// the record class of a piece.

#include "formatting/fmxCQXFData.h"

#include "framework/core/fwStrUtils.h"
#include "graphics/fmxQXFontCache.h"
#include "graphics/fmxQXGrIn.h"
#include "items/fmxQXItem.h"
#include "items/fmxQXItemTypes.h"
#include "style/fmxQXStyle.ParaStyles.h"
#include "style/fmxQXStyle.h"

namespace folian {

fw::TCanvas* TCustomQXFormattedData::GetFormatCanvas()
{
    return GetFormatCanvasEx(GetCanvas());
}

fw::TCanvas* TCustomQXFormattedData::GetFormatCanvasEx(fw::TCanvas* defCanvas)
{
    // A nested document measures where its root does; a root without a canvas of its own uses the one given.
    auto* root = GetRootData();
    if (root && root != this && root->InheritsFrom(TCustomQXFormattedData::StaticClass()))
        return static_cast<TCustomQXFormattedData*>(root)->GetFormatCanvasEx(defCanvas);
    return defCanvas;
}

fw::Owned<TQXFMXCanvas> TCustomQXFormattedData::InitCanvasForFormatting(fw::TCanvas* canvas)
{
    auto* style = GetQXStyle();
    if (!style || !canvas)
        return nullptr;
    return style->GetGraphicInterface().InitDrawing(canvas, true);
}

void TCustomQXFormattedData::DoneCanvasForFormatting(fw::Owned<TQXFMXCanvas> qxCanvas)
{
    if (auto* style = GetQXStyle())
        style->GetGraphicInterface().DoneDrawing(std::move(qxCanvas), true);
}

TQXDrawLineInfoClass QXStandardDrawLineInfoClass(bool floating, bool listMarker, const TCustomQXParaInfo& para)
{
    if (floating)
        return fw::ClassOf<TQXFloatingDrawLineInfo>();
    switch (para.LineSpacingType) {
    case qxlsLineHeightAtLeast:
    case qxlsLineHeightExact:
        return fw::ClassOf<TQXComplexLineHeightDrawLineInfo>();
    case qxlsPercent:
        if (para.LineSpacing != 100)
            return fw::ClassOf<TQXSimpleLineHeightDrawLineInfo>();
        break;
    case qxlsSpaceBetween:
        if (para.LineSpacing != 0)
            return fw::ClassOf<TQXSimpleLineHeightDrawLineInfo>();
        break;
    }
    if (para.Alignment == qxaJustify || para.Alignment == qxaDistribute || listMarker)
        return fw::ClassOf<TQXJustifyDrawLineInfo>();
    return fw::ClassOf<TQXDrawLineInfo>();
}

TQXDrawLineInfoClass TCustomQXFormattedData::GetStandardDrawLineInfoClass(
    TCustomQXItemInfo& item, const TCustomQXParaInfo& para)
{
    return QXStandardDrawLineInfoClass(item.GetBoolValue(qxbpFloating), item.StyleNo == qxikListMarker, para);
}

void TCustomQXFormattedData::GetSADForFormatting(TQXScreenAndDevice& sad)
{
    if (auto* style = GetQXStyle()) {
        sad.ppixScreen = style->UnitsPixelsPerInch();
        sad.ppiyScreen = style->UnitsPixelsPerInch();
    }
    const int ppi = fw::Round(GetPixelsPerInch());
    sad.ppixDevice = ppi;
    sad.ppiyDevice = ppi;
    sad.ppiDocument = ppi;
}

TQXDocWidthChangeStates TCustomQXFormattedData::GetDocWidthChangeState(const TQXFormatParams& params)
{
    TQXDocWidthChangeStates states;
    if (GetFlags().Has(qxflPrinting))
        states.Include(qxdwcsPrinting);
    if (params.NoCaching)
        states.Include(qxdwcsNoCaching);
    if (params.Reformatting)
        states.Include(qxdwcsReformatting);
    if (params.UseFormatCanvas)
        states.Include(qxdwcsUseFormatCanvas);
    if (params.ThisLevelOnly)
        states.Include(qxdwcsThisLevelOnly);
    return states;
}

void TCustomQXFormattedData::ApplyFontWhileFormatting(
    TQXFormatParams& params, const TQXScreenAndDevice& sad, int itemNo, TQXBiDiMode paraBiDiMode)
{
    DoApplyFontWhileFormatting(params, sad, GetActualStyle(GetItem(itemNo)), paraBiDiMode);
}

void TCustomQXFormattedData::DoApplyFontWhileFormatting(
    TQXFormatParams& params, const TQXScreenAndDevice&, int styleNo, TQXBiDiMode paraBiDiMode)
{
    TQXFontInfoCache* cache = params.FontInfoCache;
    if (!cache)
        return;
    if (styleNo == params.LastTextStyle && styleNo >= 0 && styleNo < cache->Count()) {
        const TQXFontInfoCacheItem* entry = cache->ItemsAsIs(styleNo);
        if (entry && entry->Rotation == cache->Rotation && entry->UseVerticalFont == cache->UseVerticalFonts)
            return;
    }
    cache->CurParaBiDiMode = paraBiDiMode;
    TQXFontInfoCacheItem& entry = *cache->Items(styleNo);
    params.LastTextStyle = styleNo;
    params.IsSymbolFont = entry.IsSymbolFont;
    params.CurParaBiDiMode = paraBiDiMode;
    params.TextMetric = entry.TextMetric;
    params.VerticalOffs = entry.VerticalOffset;
    if (TQXFMXCanvas* canvas = entry.Canvas.Get())
        params.FormatCanvas = canvas;
    cache->LastTextStyle = styleNo;
}

void TCustomQXFormattedData::AdjustLineHeight(TQXFormatLineState& state, float h)
{
    TQXFormatParams& params = *state.Params;
    if (h <= params.prevabove)
        return;
    const float shift = h - params.prevabove;
    const bool recordsOnLine = params.LastDrawItem > 0;
    if (recordsOnLine) {
        // An exact line height keeps the line as it is once it holds something.
        if (state.Para->LineSpacingType == qxlsLineHeightExact)
            return;
        for (int i = params.LastDrawItem - 1; i >= 0; --i) {
            DrawItems[i]->Top += shift;
            if (DrawItems[i]->FromNewLine)
                break;
        }
    }
    params.baseline += shift;
    params.prevabove = h;
}

} // namespace folian
