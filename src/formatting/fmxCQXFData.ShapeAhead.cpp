#include "formatting/fmxCQXFData.ShapeAhead.h"

#include "foundation/fmxQXUni.h"
#include "graphics/fmxQXFontCache.h"
#include "items/fmxQXItem.h"
#include "style/fmxQXStyle.ParaStyles.h"
#include "style/fmxQXStyle.TextStyles.h"
#include "style/fmxQXStyle.h"

#include <algorithm>

namespace folian {

TCustomQXFormattedData::TQXShapeAhead::TQXShapeAhead(
    TCustomQXFormattedData& data, TQXFormatParams& params, int firstItemNo)
    : Data(data)
    , Params(params)
    , ShowHidden(data.GetOptions().Has(qxoShowHiddenText))
    , Ready(firstItemNo)
    , Handed(firstItemNo)
{
    std::size_t text = 0;
    for (int i = firstItemNo; i < Data.GetItemCount() && text < MinText; ++i)
        text += Data.GetItem(i)->ItemText.size();
    Active = fw::TShapeAhead::Enabled() && text >= MinText;
}

void TCustomQXFormattedData::TQXShapeAhead::Reach(int itemNo)
{
    if (!Active || itemNo < Ready)
        return;
    Words.Finish();
    if (Ready == Handed) {
        // Nothing was handed over yet: the first batch is waited for. A first item longer than a batch would
        // be waited for whole, and its words are shaped no sooner on the workers than by the pass itself.
        if (Data.GetItem(itemNo)->ItemText.size() > MaxBatch) {
            Active = false;
            return;
        }
        HandOver();
        Words.Finish();
    }
    Ready = Handed;
    HandOver();
}

void TCustomQXFormattedData::TQXShapeAhead::HandOver()
{
    std::size_t text = 0;
    for (const int count = Data.GetItemCount(); Handed < count && text < Batch; ++Handed)
        text += Queue(Handed);
    Batch = std::min(MaxBatch, 2 * Batch);
    Words.Start();
}

std::size_t TCustomQXFormattedData::TQXShapeAhead::Queue(int itemNo)
{
    TCustomQXItemInfo& item = *Data.GetItem(itemNo);
    if (item.StyleNo < 0 || item.ItemText.empty() || (!ShowHidden && Data.IsHiddenItemInPass(itemNo)))
        return 0;
    TQXStyle& style = *Data.GetQXStyle();
    const int styleNo = Data.GetActualStyle(&item);
    const TFontInfo& textStyle = *style.TextStyles()->Items(styleNo);
    const TQXBiDiMode paraBiDi = style.ParaStyles()->Items(Data.GetItemParaEx(itemNo))->BiDiMode;
    if (textStyle.BiDiMode == qxbdRightToLeft || (textStyle.BiDiMode == qxbdUnspecified && paraBiDi == qxbdRightToLeft))
        return 0;
    const std::optional<fw::TFont>& font = FontOf(styleNo, paraBiDi);
    if (!font)
        return 0;
    const fw::UnicodeView text = item.ItemText;
    // As the lines show it: capitals and hyphens as the style makes them.
    if (textStyle.StyleEx.Has(qxfsAllCaps)
        || std::any_of(text.begin(), text.end(), [](char16_t c) { return c == u'\u00AD' || c == u'\u2011'; }))
        Words.Add(
            *font, QX_ReturnProcessedString(text, textStyle, false, Data.CanShowSpecialCharacters(), false, false));
    else
        Words.Add(*font, text);
    return text.size();
}

const std::optional<fw::TFont>& TCustomQXFormattedData::TQXShapeAhead::FontOf(int styleNo, TQXBiDiMode paraBiDi)
{
    const auto [it, made] = Fonts.try_emplace(std::int64_t(styleNo) * 4 + paraBiDi);
    if (!made)
        return it->second;
    // The style goes on the canvas as the pass puts it there, and the pass is told that the canvas no longer
    // carries the style that it put there last.
    TQXFontInfoCache& cache = *Params.FontInfoCache;
    cache.CurParaBiDiMode = paraBiDi;
    cache.LastTextStyle = -1;
    const TQXFontInfoCacheItem& entry = *cache.Items(styleNo);
    if (TQXFMXCanvas* canvas = entry.Canvas.Get(); canvas && !entry.IsSymbolFont) {
        const auto layout = canvas->CreateTextLayout(u"", 0, 0, false);
        if (!layout->RightToLeft())
            it->second = layout->Font();
    }
    cache.LastTextStyle = -1;
    Params.LastTextStyle = -1;
    return it->second;
}

} // namespace folian
