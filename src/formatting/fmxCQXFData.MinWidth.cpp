// How narrow a document can become: the minimal width of one line, of a paragraph section, of a range of
// items and of the whole document. A wrapping section is as wide as its widest item plus its indents; a
// section that may not wrap is as wide as all its items side by side.

#include "formatting/fmxCQXFData.h"

#include "foundation/fmxQXFuncs.h"
#include "foundation/fmxQXUni.h"
#include "graphics/fmxQXGrIn.h"
#include "items/fmxQXItem.List.h"
#include "items/fmxQXItem.h"
#include "items/fmxQXItemTypes.h"
#include "style/fmxQXStyle.ParaStyles.h"
#include "style/fmxQXStyle.TextStyles.h"
#include "style/fmxQXStyle.h"

#include <algorithm>

namespace folian {

namespace {

/// The thinnest line of `qxCanvas`; without a canvas, that of the screen.
float ThinnestLine(TQXStyle& style, TQXFMXCanvas* qxCanvas)
{
    return qxCanvas ? style.GetGraphicInterface().MinLineWidth(qxCanvas) : 1.f;
}

/// A formatting canvas opened for the length of a measurement when the caller gave none.
class TFormatCanvasScope {
public:
    TFormatCanvasScope(TCustomQXFormattedData& data, TQXFMXCanvas* given) : FData(data), FCanvas(given)
    {
        if (!given) {
            FOwned = data.InitCanvasForFormatting(data.GetFormatCanvas());
            FCanvas = FOwned.get();
        }
    }
    ~TFormatCanvasScope()
    {
        if (FOwned)
            FData.DoneCanvasForFormatting(std::move(FOwned));
    }
    TFormatCanvasScope(const TFormatCanvasScope&) = delete;
    TFormatCanvasScope& operator=(const TFormatCanvasScope&) = delete;

    TQXFMXCanvas* Get() const { return FCanvas; }

private:
    TCustomQXFormattedData& FData;
    TQXFMXCanvas* FCanvas;
    fw::Owned<TQXFMXCanvas> FOwned;
};

/// A section that may not wrap: its paragraph says so, or the document never wraps.
bool IsNoWrapSection(TCustomQXFormattedData& data, int firstItemNo)
{
    if (!data.IsWordWrapAllowed())
        return true;
    return data.GetQXStyle()->ParaStyles()->Items(data.GetItemPara(firstItemNo))->Options.Has(qxpaoNoWrap);
}

} // namespace

float TCustomQXFormattedData::CalculateMinItemsWidthNoWrap(int startItemNo, int endItemNo,
    const TQXScreenAndDevice* sad, TQXFMXCanvas* qxCanvas, bool ignoreFloating, bool ignoreMarkers)
{
    TQXStyle* style = GetQXStyle();
    TQXGraphicInterface& gi = style->GetGraphicInterface();
    const float ppi = GetPixelsPerInch();
    const float minLine = ThinnestLine(*style, qxCanvas);
    const bool useFormatCanvas = GetCanvas() != GetFormatCanvas();
    const bool showSpecial = GetOptions().Has(qxoShowSpecialCharacters);
    float result = 0;
    float floatWidth = 0;
    bool tabsCalculated = false;
    bool hasTab = false;
    TQXScreenAndDevice localSad;
    float leftIndent = 0;
    float rightIndent = 0;
    float lineStartX = 0;
    float lastTabPos = 0;
    float lastTabWidth = 0;
    TQXTabAlign tabAlign = qxtaLeft;

    // The text after an aligned tab slides back under it, never by more than the tab's own width.
    auto updateLastTab = [&] {
        if (!hasTab)
            return;
        float w = 0;
        switch (tabAlign) {
        case qxtaRight:
        case qxtaDecimal:
            w = result - lastTabPos;
            break;
        case qxtaCenter:
            w = (result - lastTabPos) / 2;
            break;
        default:
            break;
        }
        result -= std::min(w, lastTabWidth);
    };

    for (int i = startItemNo; i <= endItemNo; ++i) {
        TCustomQXItemInfo& item = *GetItem(i);
        if (IsHidden(i)) {
            if (!ShareItems())
                item.DrawItemNo = -1;
            continue;
        }
        if (item.StyleNo == qxikListMarker && ignoreMarkers)
            continue;
        if (item.StyleNo == qxikTab) {
            if (!tabsCalculated) {
                int firstParaItemNo = -1;
                int l = 0;
                int r = 0;
                int f = 0;
                GetIndents(startItemNo, true, firstParaItemNo, l, r, f);
                if (!sad) {
                    GetSADForFormatting(localSad);
                    sad = &localSad;
                }
                leftIndent = style->GetAsDevicePixelsX(l, sad, ppi, minLine, false);
                rightIndent = style->GetAsDevicePixelsX(r, sad, ppi, minLine, false);
                const float firstIndent = style->GetAsDevicePixelsX(f, sad, ppi, minLine, false);
                lineStartX = QX_XToDevice(TQXCoord(GetLeftMargin()), *sad) + leftIndent + firstIndent;
                tabsCalculated = true;
            }
            updateLastTab();
            lastTabWidth = result;
            TQXUnicodeString leader;
            style->GetNextTab(item.ParaNo, lineStartX + result, *sad, result, leader, tabAlign, GetBiDiMode(),
                leftIndent, rightIndent, QX_XToDevice(TQXCoord(GetLeftMargin()), *sad));
            result -= lineStartX;
            lastTabPos = result;
            lastTabWidth = result - lastTabWidth;
            hasTab = true;
        } else if (item.StyleNo < 0) {
            if (!item.GetBoolValue(qxbpFloating))
                result += item.GetMinWidth(sad, qxCanvas, this);
            else if (!ignoreFloating)
                floatWidth = std::max(floatWidth, item.GetMinWidth(sad, qxCanvas, this));
        } else if (IsWideEmptyTextItem(i)) {
            result += style->GetAsDevicePixelsX(
                style->TextStyles()->Items(GetActualStyle(&item))->EmptyWidth, sad, ppi, minLine, false);
        } else if (qxCanvas) {
            // Text is measured only on a canvas; a caller without one learns the widths of objects alone.
            TFontInfo& textStyle = *style->TextStyles()->Items(GetActualStyle(&item));
            textStyle.Apply(*qxCanvas, GetParaBiDiMode(GetItemParaEx(i)), true, true, nullptr, false, useFormatCanvas,
                UseVerticalFonts(), sad, *style, ppi);
            const TQXUnicodeString stored = GetItemText(i);
            const TQXUnicodeString shown
                = QX_ReturnProcessedString(stored, textStyle, false, showSpecial, false, textStyle.IsSymbolCharset());
            // The shown text keeps the stored length; never read past it should it come out shorter.
            TQXTextDrawInfo drawInfo;
            const fw::TSizeF size = gi.TextSize(qxCanvas, shown.data(), int(std::min(stored.size(), shown.size())),
                GetItemBiDiMode(i) != qxbdUnspecified, textStyle.IsSymbolCharset(), drawInfo);
            result += QXConvertFromFormatCanvas(size.Width, useFormatCanvas);
        }
    }
    updateLastTab();
    return std::max(result, floatWidth);
}

float TCustomQXFormattedData::CalculateMinItemWidthWrap(
    int itemNo, const TQXScreenAndDevice* sad, TQXFMXCanvas* qxCanvas, bool ignoreFloating, bool ignoreMarkers)
{
    if (IsHidden(itemNo))
        return 0;
    TCustomQXItemInfo& item = *GetItem(itemNo);
    if (ignoreFloating && item.GetBoolValue(qxbpFloating))
        return 0;
    float result = 0;
    if (IsWideEmptyTextItem(itemNo)) {
        TQXStyle* style = GetQXStyle();
        result = style->GetAsDevicePixelsX(style->TextStyles()->Items(GetActualStyle(&item))->EmptyWidth, sad,
            GetPixelsPerInch(), ThinnestLine(*style, qxCanvas), false);
    } else {
        result = item.GetMinWidth(sad, qxCanvas, this);
    }
    // A marker shares its line with the item after it.
    if (!ignoreMarkers && itemNo > 0 && item.GetSameAsPrev()) {
        const int prev = GetPrevNonHiddenItemNo(itemNo);
        if (prev >= 0 && GetItem(prev)->StyleNo == qxikListMarker)
            result += GetItem(prev)->GetMinWidth(sad, qxCanvas, this);
    }
    return result;
}

float TCustomQXFormattedData::CalculateEmptyParaSectionWidth(int itemNo, int& firstParaItemNo,
    const TQXScreenAndDevice* sad, TQXFMXCanvas* qxCanvas, bool evenNegativeFirstIndent)
{
    const int first = GetFirstParaSectionItemEx(itemNo);
    if (IsParaSectionHidden(first))
        return 0;
    return GetMaxIndent(first, firstParaItemNo, sad, qxCanvas, evenNegativeFirstIndent);
}

float TCustomQXFormattedData::CalculateMinItemsWidthPlusWrap(
    int startItemNo, int endItemNo, int& firstParaItemNo, const TQXScreenAndDevice* sad, TQXFMXCanvas* qxCanvas)
{
    if (endItemNo < startItemNo)
        return 0;
    TFormatCanvasScope canvas(*this, qxCanvas);
    float epsw = std::max(0.f, CalculateEmptyParaSectionWidth(startItemNo, firstParaItemNo, sad, canvas.Get(), false));
    float result = 0;
    for (int i = startItemNo; i <= endItemNo; ++i) {
        if (IsParaStartEx(i) && !IsHidden(i))
            firstParaItemNo = i;
        if (i != startItemNo && IsFromNewLineEx(i))
            epsw = std::max(0.f, CalculateEmptyParaSectionWidth(i, firstParaItemNo, sad, canvas.Get(), false));
        const float w = GetItem(i)->StyleNo == qxikListMarker
            ? epsw
            : epsw + CalculateMinItemWidthWrap(i, sad, canvas.Get(), false, true);
        result = std::max(result, w);
    }
    return result;
}

float TCustomQXFormattedData::CalculateParaSectionMinWidth(
    int startItemNo, int& firstParaItemNo, const TQXScreenAndDevice* sad, TQXFMXCanvas* qxCanvas)
{
    TFormatCanvasScope canvas(*this, qxCanvas);
    int s = 0;
    int e = 0;
    ExpandToParaSectionEx(startItemNo, startItemNo, s, e);
    if (IsNoWrapSection(*this, s))
        // Not clamped: a hanging first-line indent narrows the line.
        return CalculateEmptyParaSectionWidth(s, firstParaItemNo, sad, canvas.Get(), true)
            + CalculateMinItemsWidthNoWrap(s, e, sad, canvas.Get(), false, true);
    return CalculateMinItemsWidthPlusWrap(s, e, firstParaItemNo, sad, canvas.Get());
}

float TCustomQXFormattedData::CalculateParaSectionMinWidthDef(int startItemNo)
{
    int firstParaItemNo = -1;
    return CalculateParaSectionMinWidth(startItemNo, firstParaItemNo, nullptr, nullptr);
}

float TCustomQXFormattedData::CalculateParaSectionsMinWidth(
    int startItemNo, int endItemNo, int& firstParaItemNo, const TQXScreenAndDevice* sad, TQXFMXCanvas* qxCanvas)
{
    if (endItemNo < startItemNo || GetItemCount() == 0)
        return 0;
    int s = 0;
    int e = 0;
    ExpandToParaSectionEx(startItemNo, endItemNo, s, e);
    // One formatting canvas for all the sections, not one each.
    TFormatCanvasScope canvas(*this, qxCanvas);
    float result = 0;
    for (int i = s; i <= e; ++i) {
        if (IsHidden(i))
            continue;
        if (IsParaStartEx(i))
            firstParaItemNo = i;
        if (IsFromNewLineEx(i))
            result = std::max(result, CalculateParaSectionMinWidth(i, firstParaItemNo, sad, canvas.Get()));
    }
    return result;
}

float TCustomQXFormattedData::CalculateParaSectionsMinWidthDef(int startItemNo, int endItemNo)
{
    int firstParaItemNo = -1;
    return CalculateParaSectionsMinWidth(startItemNo, endItemNo, firstParaItemNo, nullptr, nullptr);
}

float TCustomQXFormattedData::CalculateMinLineWidth(
    int firstItemNo, const TQXScreenAndDevice* sad, TQXFMXCanvas* qxCanvas)
{
    int itemNo = firstItemNo;
    float result = 0;
    int s = 0;
    int e = 0;
    ExpandToParaSectionEx(firstItemNo, firstItemNo, s, e);
    if (IsNoWrapSection(*this, s)) {
        result = CalculateMinItemsWidthNoWrap(s, e, sad, qxCanvas, true, false);
        itemNo = s;
    } else {
        if (GetItem(firstItemNo)->StyleNo == qxikListMarker && firstItemNo + 1 < GetItemCount())
            itemNo = firstItemNo + 1;
        result = CalculateMinItemWidthWrap(itemNo, sad, qxCanvas, true, false);
    }
    // List paragraphs and lines that do not begin their paragraph get no first-line indent.
    const int p = GetFirstParaItemEx(itemNo);
    if (!GetListLevelForItem(p) && p == firstItemNo && !IsHidden(p)
        && !GetItem(firstItemNo)->GetBoolValue(qxbpFullWidth)) {
        TQXStyle* style = GetQXStyle();
        result += style->GetAsDevicePixelsX(style->ParaStyles()->Items(GetItemPara(p))->FirstIndent, sad,
            GetPixelsPerInch(), ThinnestLine(*style, qxCanvas), false);
    }
    return result;
}

float TCustomQXFormattedData::CalculateMinItemWidthPlusEx(int itemNo)
{
    int firstParaItemNo = -1;
    return CalculateParaSectionMinWidth(itemNo, firstParaItemNo, nullptr, nullptr);
}

float TCustomQXFormattedData::CalculateMinItemsWidthPlusEx(int startItemNo, int endItemNo)
{
    int firstParaItemNo = -1;
    if (endItemNo < startItemNo)
        return 0;
    int s = 0;
    int eno = 0;
    ExpandToParaSectionEx(startItemNo, startItemNo, s, eno);
    float result = 0;
    if (IsNoWrapSection(*this, s)) {
        result = CalculateParaSectionMinWidthDef(startItemNo);
    } else {
        eno = std::min(eno, endItemNo);
        result = CalculateMinItemsWidthPlusWrap(startItemNo, eno, firstParaItemNo, nullptr, nullptr);
    }
    if (eno >= endItemNo)
        return result;
    int sno = 0;
    int e = 0;
    ExpandToParaSectionEx(endItemNo, endItemNo, sno, e);
    // The last section, and the walk from the first one, may lie in other paragraphs than the walk before
    // them ended in: each looks its paragraph up afresh rather than take another paragraph's indents.
    firstParaItemNo = -1;
    const float w = IsNoWrapSection(*this, sno)
        ? CalculateParaSectionMinWidth(endItemNo, firstParaItemNo, nullptr, nullptr)
        : CalculateMinItemsWidthPlusWrap(sno, endItemNo, firstParaItemNo, nullptr, nullptr);
    result = std::max(result, w);
    firstParaItemNo = -1;
    if (sno > eno)
        result = std::max(result, CalculateParaSectionsMinWidth(eno, sno, firstParaItemNo, nullptr, nullptr));
    return result;
}

float TCustomQXFormattedData::CalculateMinDocWidthPlus(
    int firstItemNo, const TQXScreenAndDevice* sad, TQXFMXCanvas* qxCanvas)
{
    if (sad && sad->ppixScreen == sad->ppixDevice && sad->ppiyScreen == sad->ppiyDevice)
        sad = nullptr;
    // Unknown until the walk meets a paragraph start: a tail may begin inside a paragraph, whose first item
    // then lies before `firstItemNo`.
    int firstParaItemNo = -1;
    return CalculateParaSectionsMinWidth(firstItemNo, GetItemCount() - 1, firstParaItemNo, sad, qxCanvas);
}

TCustomQXFormattedData::TQXMinWidthKey TCustomQXFormattedData::MinWidthKeyOf(
    const TQXScreenAndDevice& sad, TQXFMXCanvas& canvas)
{
    return {.PpixScreen = sad.ppixScreen,
        .PpiyScreen = sad.ppiyScreen,
        .PpixDevice = sad.ppixDevice,
        .PpiyDevice = sad.ppiyDevice,
        .PpiDocument = sad.ppiDocument,
        .Canvas = TQXCanvasMeasureKey::Of(&canvas),
        .PixelsPerInch = GetPixelsPerInch(),
        .Options = GetOptions(),
        .WordWrap = IsWordWrapAllowed(),
        .BiDiMode = GetBiDiMode(),
        .LeftMargin = GetLeftMargin(),
        .RightMargin = GetRightMargin(),
        .Style = GetQXStyle(),
        .ItemCount = GetItemCount(),
        .FirstParaAborted = State.Has(qxstFirstParaAborted),
        .ItemChanges = TQXItemList::ThreadChanges(),
        .LayoutChanges = TQXDrawLines::ThreadChanges()};
}

float TCustomQXFormattedData::MinDocWidthForPass(
    const TQXScreenAndDevice& sad, TQXFMXCanvas& canvas, bool widthChangeOnly)
{
    // Styles and the sizes of items are changed before a pass that is asked for (a forced one or a whole
    // format), which measures; an edit changes an item list or a list of records somewhere on the thread.
    if (widthChangeOnly && FOnDemand)
        if (const std::optional<TQXKeptMinWidth>& kept = FOnDemand->MinWidth;
            kept.has_value() && kept->Key == MinWidthKeyOf(sad, canvas))
            return kept->Width;
    return CalculateMinDocWidthPlus(0, &sad, &canvas);
}

void TCustomQXFormattedData::KeepMinDocWidth(const TQXScreenAndDevice& sad, TQXFMXCanvas& canvas, float width)
{
    OnDemand().MinWidth = TQXKeptMinWidth{.Key = MinWidthKeyOf(sad, canvas), .Width = width};
}

float TCustomQXFormattedData::CalculateMinWidthAfterInsert(TCustomQXItemInfo& item, int insertItemNo)
{
    float result = IsHiddenItem(item) ? 0.f : item.GetMinWidth(nullptr, nullptr, this);
    if (insertItemNo >= 0 && insertItemNo < GetItemCount()) {
        int s = 0;
        int e = 0;
        ExpandToParaSectionEx(insertItemNo, insertItemNo, s, e);
        if (IsNoWrapSection(*this, s))
            result += CalculateParaSectionMinWidthDef(insertItemNo);
    }
    return result;
}

} // namespace folian
