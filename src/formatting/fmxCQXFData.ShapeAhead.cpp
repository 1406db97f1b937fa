#include "formatting/fmxCQXFData.ShapeAhead.h"

#include "foundation/fmxQXUni.h"
#include "graphics/fmxQXFontCache.h"
#include "items/fmxQXItem.h"
#include "style/fmxQXStyle.ParaStyles.h"
#include "style/fmxQXStyle.TextStyles.h"
#include "style/fmxQXStyle.h"

#include <algorithm>

namespace folian {

TQXShapeAhead::TQXShapeAhead(TCustomQXFormattedData& data, TQXFormatParams& params, int firstItemNo)
    : Data(data)
    , Params(params)
    , ShowHidden(data.GetOptions().Has(qxoShowHiddenText))
    , Ready(firstItemNo)
    , Handed(firstItemNo)
{
    // A host that hears of each style put on the canvas would hear of them out of their order.
    const TQXStyle& style = *Data.GetQXStyle();
    if (!fw::TShapeAhead::Enabled() || style.OnApplyStyle || style.OnAfterApplyStyle)
        return;
    std::size_t text = 0;
    for (int i = firstItemNo; i < Data.GetItemCount() && text < MinText; ++i)
        text += Data.GetItem(i)->ItemText.size();
    Active = text >= MinText;
}

void TQXShapeAhead::Reach(int itemNo)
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
        if (Words.Known()) {
            Active = false;
            return;
        }
    }
    Ready = Handed;
    HandOver();
}

void TQXShapeAhead::HandOver()
{
    std::size_t text = 0;
    for (const int count = Data.GetItemCount(); Handed < count && text < Batch; ++Handed)
        text += Queue(Handed);
    Batch = std::min(MaxBatch, 2 * Batch);
    Words.Start();
}

std::size_t TQXShapeAhead::Queue(int itemNo)
{
    TCustomQXItemInfo& item = *Data.GetItem(itemNo);
    if (item.StyleNo < 0 || item.ItemText.empty() || (!ShowHidden && Data.IsHiddenItemInPass(itemNo)))
        return 0;
    TQXStyle& style = *Data.GetQXStyle();
    const int styleNo = Data.GetActualStyle(&item);
    const TFontInfo& textStyle = *style.TextStyles()->Items(styleNo);
    TQXBiDiMode paraBiDi = qxbdUnspecified;
    if (textStyle.BiDiMode == qxbdRightToLeft)
        return 0;
    if (textStyle.BiDiMode == qxbdUnspecified) {
        paraBiDi = style.ParaStyles()->Items(Data.GetItemParaEx(itemNo))->BiDiMode;
        if (paraBiDi == qxbdRightToLeft)
            return 0;
    }
    const TStyleWords& words = WordsOf(styleNo, paraBiDi);
    if (!words.Font)
        return 0;
    const fw::UnicodeView text = item.ItemText;
    // As the lines show it: capitals and hyphens as the style makes them.
    if (words.Processed
        || std::any_of(text.begin(), text.end(), [](char16_t c) { return c == u'\u00AD' || c == u'\u2011'; }))
        Words.Add(*words.Font,
            QX_ReturnProcessedString(text, textStyle, false, Data.CanShowSpecialCharacters(), false, false));
    else
        Words.Add(*words.Font, text);
    return text.size();
}

std::size_t TQXShapeAhead::TFontKeyHash::operator()(const TFontKey& key) const
{
    return std::hash<TQXUnicodeString>()(key.Name) ^ (std::hash<float>()(key.Size) * 31) ^ std::size_t(key.Script);
}

const TQXShapeAhead::TStyleWords& TQXShapeAhead::WordsOf(int styleNo, TQXBiDiMode paraBiDi)
{
    if (std::size_t(styleNo) >= Styles.size())
        Styles.resize(std::size_t(styleNo) + 1);
    TStyleWords& words = Styles[std::size_t(styleNo)];
    if (words.Known)
        return words;
    words.Known = true;
    const TFontInfo& textStyle = *Data.GetQXStyle()->TextStyles()->Items(styleNo);
    words.Processed = textStyle.StyleEx.Has(qxfsAllCaps);
    // Styles that differ in colours or paragraph marks share their font, which is looked up once.
    TFontKey key{textStyle.FontName, textStyle.SizeDouble, textStyle.Style, textStyle.SubSuperScriptType};
    auto it = Fonts.find(key);
    if (it == Fonts.end())
        it = Fonts.emplace(std::move(key), FontOf(styleNo, paraBiDi)).first;
    const std::optional<fw::TFont>& font = it->second;
    words.Font = font ? &*font : nullptr;
    return words;
}

std::optional<fw::TFont> TQXShapeAhead::FontOf(int styleNo, TQXBiDiMode paraBiDi)
{
    // The style goes on the canvas as the pass puts it there, and the pass is told that the canvas no longer
    // carries the style that it put there last.
    TQXFontInfoCache& cache = *Params.FontInfoCache;
    cache.CurParaBiDiMode = paraBiDi;
    cache.LastTextStyle = -1;
    const TQXFontInfoCacheItem& entry = *cache.Items(styleNo);
    std::optional<fw::TFont> font;
    if (TQXFMXCanvas* canvas = entry.Canvas.Get(); canvas && !entry.IsSymbolFont) {
        const auto layout = canvas->CreateTextLayout(u"", 0, 0, false);
        if (!layout->RightToLeft())
            font = layout->Font();
    }
    cache.LastTextStyle = -1;
    Params.LastTextStyle = -1;
    return font;
}

} // namespace folian
