// The label item: measuring its text, its sizes for formatting, painting, and its block of the formatting
// cache.

#include "items/fmxQXItem.Label.h"

#include "document/fmxCQXData.h"
#include "document/fmxQXDataRootPropsEx.h"
#include "formatting/fmxCQXFData.h"
#include "formatting/fmxDLines.h"
#include "foundation/fmxQXCoordFuncs.h"
#include "foundation/fmxQXFuncs.h"
#include "framework/core/fwScopeGuard.h"
#include "framework/core/fwStream.h"
#include "graphics/fmxQXCanvasFM.h"
#include "graphics/fmxQXGrIn.h"
#include "style/fmxQXStyle.TextStyles.h"
#include "style/fmxQXStyle.h"

#include <algorithm>
#include <climits>

namespace folian {

namespace {

constexpr float StandardPixelsPerInch = 96;

// Never fails: without a document, or for a document without root properties, the resolution is
// 96.
float RealPixelsPerInch(TCustomQXData* qxData)
{
    TQXDataRootProperties* root = qxData ? qxData->GetRootProperties() : nullptr;
    return root ? root->GetRealDocumentPixelsPerInch() : StandardPixelsPerInch;
}

// A checked downcast: null for a null document and for one that isn't a formatted document. The
// label can only be measured with a formatted one, as that supplies the canvas.
TCustomQXFormattedData* AsFormatted(TCustomQXData* qxData)
{
    if (!qxData || !qxData->InheritsFrom(TCustomQXFormattedData::StaticClass()))
        return nullptr;
    return static_cast<TCustomQXFormattedData*>(qxData);
}

/// Bit 7 of the selection flags: the font asks for its typographic ascender, descender and line gap.
constexpr std::uint64_t UseTypoMetricsFlag = 0x80;

} // namespace

// --- Measuring

int TQXLabelItemInfo::GetTextStyleForDrawing(TCustomQXData* qxData)
{
    return QXGetTextStyleForDrawing(*this, GetAssociatedTextStyleNo(), qxData);
}

// Measures the text with the label's text style and puts the bare sizes, without borders, into
// `m`. On false `m` is untouched, so callers can pass in their present values and keep them.
// UpdateMe uses it for the cached sizes, OnDocWidthChange for printing.
bool TQXLabelItemInfo::DoUpdateMe(TQXLabelMetrics& m, bool canUseCustomPPI, bool compareMinWidth, TCustomQXData* qxData,
    const TQXUnicodeString& text, TQXFMXCanvas* defCanvas, const TQXScreenAndDevice* psad)
{
    TCustomQXFormattedData* data = AsFormatted(qxData);
    TQXStyle* style = GetQXStyle();
    if (!style || !data)
        return false;
    int styleNo = GetTextStyleForDrawing(qxData);
    // With a format canvas the text is measured in that canvas's units, and all five lengths are
    // converted back at the end.
    bool useFormatCanvas = data->GetFormatCanvasEx(nullptr) != nullptr;
    fw::Owned<TQXFMXCanvas> ownCanvas;
    TQXFMXCanvas* canvas = defCanvas;
    // A canvas passed in is used as it is and stays with the caller. Otherwise one is prepared by
    // the document, and the guard below hands it back on every way out, including an exception.
    if (!canvas) {
        ownCanvas = data->InitCanvasForFormatting(data->GetFormatCanvas());
        canvas = ownCanvas.get();
    }
    if (!canvas)
        return false;
    fw::ScopeGuard done([&] {
        if (ownCanvas)
            data->DoneCanvasForFormatting(std::move(ownCanvas));
    });
    float pixelsPerInch = RealPixelsPerInch(qxData);
    style->ApplyStyle(*canvas, styleNo, qxbdUnspecified, canUseCustomPPI, canUseCustomPPI, nullptr, false,
        useFormatCanvas, data->UseVerticalFonts(), psad, pixelsPerInch);
    TQXGraphicInterface& gi = style->GetGraphicInterface();

    // All work is done on a copy; `m` is assigned once, at the end.
    TQXLabelMetrics r = m;
    TQXFMXTextMetric tm;
    gi.GetTextMetrics(canvas, tm, nullptr);
    r.Descend = tm.tmDescent;
    r.Height = tm.tmHeight;
    r.YOffs = 0;
    std::optional<TQXFMXOutlineTextmetric> otm = QX_GetOutlineTextMetrics(gi, canvas);
    bool typoFont = otm && (otm->otmfsSelection & UseTypoMetricsFlag) != 0;
    if (otm) {
        if (typoFont) {
            // The outline descender is negative below the baseline, hence the subtraction and the
            // sign change. With ascender 12, descender -4 and line gap 2 the height is 12 + 4 + 2
            // = 18 and the descent 4; with FRemoveInternalLeading the gap is left out and the
            // height is 16.
            r.Height = otm->otmAscent - otm->otmDescent + (FRemoveInternalLeading ? 0 : otm->otmLineGap);
            r.Descend = -otm->otmDescent;
            // The vertical correction between the ascent the canvas draws with and the one used
            // for the height. DoPaint subtracts it: with a canvas ascent of 13 and the numbers
            // above it is 13 - 12 - 2 = -1, so the text is drawn one pixel lower.
            r.DrawOffsY = tm.tmAscent - otm->otmAscent - (FRemoveInternalLeading ? 0 : otm->otmLineGap);
        } else if (FUseTypoMetric) {
            // Cuts the space between the canvas ascent and the typographic one. With ascents 15
            // and 12 the height shrinks by 3 and YOffs becomes -3, which makes DoPaint draw the
            // text 3 higher so that it still fits the smaller box.
            if (FRemoveInternalLeading) {
                r.Height -= tm.tmAscent - otm->otmAscent;
                r.YOffs = -(tm.tmAscent - otm->otmAscent);
            }
            // The same for the space below the letters. The sum is a difference, as the outline
            // value is negative: 5 + (-3) takes 2 from both height and descent, so the baseline
            // keeps its distance from the top.
            if (FRemoveSpaceBelow) {
                r.Height -= tm.tmDescent + otm->otmDescent;
                r.Descend -= tm.tmDescent + otm->otmDescent;
            }
        }
    }
    // Without typographic metrics the font's internal leading is what gets removed, again from the
    // height and, through YOffs, from the drawing position.
    if (FRemoveInternalLeading && !FUseTypoMetric && !typoFont) {
        r.Height -= tm.tmInternalLeading;
        r.YOffs = -tm.tmInternalLeading;
    }
    r.Width = gi.TextWidth(canvas, text, false, false);
    if (useFormatCanvas)
        for (float* value : {&r.Width, &r.Height, &r.YOffs, &r.Descend, &r.DrawOffsY})
            *value = QXConvertFromFormatCanvas(*value, true);
    // UpdateMe asks for the minimum width here, in document pixels. The printing path passes false
    // and applies it afterwards in device pixels.
    if (compareMinWidth)
        r.Width = std::max(r.Width, style->GetAsPixels(FMinWidth, pixelsPerInch, 1.0f));
    m = r;
    return true;
}

// Refreshes the cached sizes when they are stale. Code that changes the text or anything else the
// sizes depend on has to clear FUpdated, or the old sizes stay in use.
void TQXLabelItemInfo::UpdateMe()
{
    if (FUpdated)
        return;
    TQXLabelMetrics m{Width, Height, YOffs, Descend, DrawOffsY};
    // Without a style sheet, a formatted document or a canvas the old measurements stay and stay stale, so
    // that the next use in a document measures.
    if (!DoUpdateMe(m, FCanUseCustomPPI, true, FParentQXData.Get(), FText, nullptr, nullptr))
        return;
    Width = m.Width;
    Height = m.Height;
    YOffs = m.YOffs;
    Descend = m.Descend;
    DrawOffsY = m.DrawOffsY;
    // Remembered with the sizes: ToDevice scales from this resolution, and OnDocWidthChange
    // compares it to see whether the document's has changed.
    FLastUsedDPI = RealPixelsPerInch(FParentQXData.Get());
    FUpdated = true;
}

// --- Sizes for formatting

float TQXLabelItemInfo::GetWidth(TQXStyle* style, float pixelsPerInch, float minLineWidth)
{
    // Measuring comes first because the cached Width may be stale. It holds the bare text, so the
    // border is added on both sides; without a style the border can't be converted and is left
    // out.
    UpdateMe();
    return Width + (style ? 2 * style->GetAsPixels(GetBorderWidth(), pixelsPerInch, minLineWidth) : 0);
}

float TQXLabelItemInfo::GetHeight(TQXStyle* style, float pixelsPerInch, float minLineWidth)
{
    UpdateMe();
    return Height + (style ? 2 * style->GetAsPixels(GetBorderHeight(), pixelsPerInch, minLineWidth) : 0);
}

float TQXLabelItemInfo::GetDescend(TQXStyle* style, float pixelsPerInch, float minLineWidth)
{
    UpdateMe();
    // The border counts once here, not twice as in the height, because only the lower one lies
    // below the baseline.
    return Descend + (style ? style->GetAsPixels(GetBorderHeight(), pixelsPerInch, minLineWidth) : 0);
}

namespace {

/// A measured length in device pixels, scaled by the device's vertical resolution over the resolution of
/// the measurement (the document's when nothing was measured yet), with `times` the border of `border`
/// style units along the axis.
float ToDevice(float value, const TQXScreenAndDevice& sad, float lastUsedDPI, float pixelsPerInch, TQXStyle* style,
    TQXStyleLength border, int times, bool horizontal, float minLineWidth)
{
    // A width of 50 measured at 96 and sent to a device of 600 becomes 50 * 600 / 96 = 312.5. If
    // neither resolution is positive the value stays unscaled, which also avoids a division by
    // zero. The border isn't scaled along with it; the style converts it straight to device
    // pixels.
    float from = lastUsedDPI > 0 ? lastUsedDPI : pixelsPerInch;
    float scaled = from > 0 ? MulDivCoords(value, sad.ppiyDevice, from) : value;
    if (!style)
        return scaled;
    float borderPixels = horizontal ? style->GetAsDevicePixelsX(border, &sad, pixelsPerInch, minLineWidth, false)
                                    : style->GetAsDevicePixelsY(border, &sad, pixelsPerInch, minLineWidth, false);
    return scaled + static_cast<float>(times) * borderPixels;
}

} // namespace

float TQXLabelItemInfo::GetWidthEx(
    TQXStyle* style, const TQXScreenAndDevice* sad, float pixelsPerInch, float minLineWidth)
{
    // Without a device the answer is in document pixels, borders included; the same holds for the
    // height and the descent below.
    if (!sad)
        return GetWidth(style, pixelsPerInch, minLineWidth);
    UpdateMe();
    return ToDevice(Width, *sad, FLastUsedDPI, pixelsPerInch, style, GetBorderWidth(), 2, true, minLineWidth);
}

float TQXLabelItemInfo::GetHeightEx(
    TQXStyle* style, const TQXScreenAndDevice* sad, float pixelsPerInch, float minLineWidth)
{
    if (!sad)
        return GetHeight(style, pixelsPerInch, minLineWidth);
    UpdateMe();
    return ToDevice(Height, *sad, FLastUsedDPI, pixelsPerInch, style, GetBorderHeight(), 2, false, minLineWidth);
}

float TQXLabelItemInfo::GetDescendEx(
    TQXStyle* style, const TQXScreenAndDevice* sad, float pixelsPerInch, float minLineWidth)
{
    if (!sad)
        return GetDescend(style, pixelsPerInch, minLineWidth);
    UpdateMe();
    return ToDevice(Descend, *sad, FLastUsedDPI, pixelsPerInch, style, GetBorderHeight(), 1, false, minLineWidth);
}

// The narrowest space the label needs, borders included. The result is in device pixels when `sad`
// is given, otherwise in the units of the cached sizes.
float TQXLabelItemInfo::GetMinWidth(const TQXScreenAndDevice* sad, TQXFMXCanvas* canvas, TCustomQXData* qxData)
{
    UpdateMe();
    TQXStyle* style = GetQXStyle();
    float width = sad ? QX_XToDevice(Width, *sad) : Width;
    if (!style)
        return width;
    // The document passed in takes precedence; the label's own parent is used only when there is
    // none.
    float pixelsPerInch = RealPixelsPerInch(qxData ? qxData : FParentQXData.Get());
    float minLineWidth = canvas ? style->GetGraphicInterface().MinLineWidth(canvas) : 1;
    // The minimum width applies to the content and the borders are added outside it: text 30,
    // minimum 50 and border 2 give 50 + 4 = 54.
    width = std::max(width, style->GetAsDevicePixelsX(FMinWidth, sad, pixelsPerInch, 1, false));
    return width + 2 * style->GetAsDevicePixelsX(GetBorderWidth(), sad, pixelsPerInch, minLineWidth, false);
}

// Fills the line's draw info with sizes that include the borders. On screen the cached sizes
// serve; for printing the text is measured again on the given canvas, and the item's cached sizes
// aren't replaced.
void TQXLabelItemInfo::OnDocWidthChange(float docWidth, TQXDrawLineInfo* dli, TQXFMXCanvas& canvas,
    TCustomQXData* qxData, const TQXScreenAndDevice* sad, float& hShift, float& desc, TQXDocWidthChangeStates state)
{
    // The inherited method runs first, and its values stand when there is no style. The sizes set
    // below then replace them.
    TQXRectItemInfo::OnDocWidthChange(docWidth, dli, canvas, qxData, sad, hShift, desc, state);
    TQXStyle* style = GetQXStyle();
    if (!style || !dli)
        return;
    float pixelsPerInch = RealPixelsPerInch(qxData);
    float minLineWidth = style->GetGraphicInterface().MinLineWidth(&canvas);
    if (!state.Has(qxdwcsPrinting)) {
        // Sizes measured at another resolution don't fit this document, so they are marked stale
        // before UpdateMe looks at the flag.
        if (FLastUsedDPI != pixelsPerInch)
            FUpdated = false;
        UpdateMe();
        float bw = style->GetAsPixels(GetBorderWidth(), pixelsPerInch, minLineWidth);
        float bh = style->GetAsPixels(GetBorderHeight(), pixelsPerInch, minLineWidth);
        dli->Width = Width + 2 * bw;
        dli->Height = Height + 2 * bh;
        dli->DrawOffsY = DrawOffsY;
        desc = Descend + bh;
        return;
    }
    // Starts from what the line already holds, so if measuring fails those values remain and only
    // the minimum width and borders are applied to them.
    TQXLabelMetrics m{dli->Width, dli->Height, 0, desc, dli->DrawOffsY};
    bool canUseCustomPPI = qxData && qxData->GetFlags().Has(qxflCanUseCustomPPI);
    // The text measured for printing comes from GetTextForPrintMeasuring and may differ from
    // FText; DoPaint copes with a width that doesn't match the text it draws.
    if (DoUpdateMe(m, canUseCustomPPI, false, qxData, GetTextForPrintMeasuring(qxData), &canvas, sad)) {
        dli->Width = m.Width;
        dli->Height = m.Height;
        dli->DrawOffsY = m.DrawOffsY;
        desc = m.Descend;
    }
    // The minimum must be applied before the borders are added, as it limits the content alone.
    dli->Width = std::max(dli->Width, style->GetAsDevicePixelsX(FMinWidth, sad, pixelsPerInch, 1, false));
    float bw = style->GetAsDevicePixelsX(GetBorderWidth(), sad, pixelsPerInch, minLineWidth, false);
    float bh = style->GetAsDevicePixelsY(GetBorderHeight(), sad, pixelsPerInch, minLineWidth, false);
    dli->Width += 2 * bw;
    dli->Height += 2 * bh;
    desc += bh;
}

// --- Painting

void TQXLabelItemInfo::Paint(float x, float y, TQXFMXCanvas& canvas, TQXItemDrawStates state, TQXDrawLineInfo* dli,
    TCustomQXFormattedData* qxData, bool forMetafile, bool /*noMetafiles*/)
{
    // The sizes are used directly below, so they must be fresh before the text rectangle is built.
    UpdateMe();
    TQXStyle* style = GetQXStyle();
    if (!style || !dli)
        return;
    TQXGraphicInterface& gi = style->GetGraphicInterface();
    float pixelsPerInch = RealPixelsPerInch(qxData);
    float minLineWidth = gi.MinLineWidth(&canvas);
    float bw = style->GetAsPixels(GetBorderWidth(), pixelsPerInch, minLineWidth);
    float bh = style->GetAsPixels(GetBorderHeight(), pixelsPerInch, minLineWidth);
    // Below this opacity the item is painted as if it weren't selected. That also lets DoPaint
    // consider the field highlight, which it skips for selected items.
    if (style->SelOpacity() < 100000)
        state -= qxidsSelected;
    // The frame lies inside the outer spacing: its rectangle is the item's full size less
    // OuterHSpacing and OuterVSpacing on each side. A zero width or colour means no frame.
    if (BorderWidth > 0 && BorderColor != 0) {
        float hs = style->GetAsPixels(OuterHSpacing, pixelsPerInch, minLineWidth);
        float vs = style->GetAsPixels(OuterVSpacing, pixelsPerInch, minLineWidth);
        gi.SetPen(&canvas, BorderColor, style->GetAsPixels(BorderWidth, pixelsPerInch, minLineWidth), qxpsInsideFrame);
        gi.SetBrush(&canvas, 0, 0);
        fw::TRectF frame = gi.AlignRectToPixel(
            &canvas, {x + hs, y + vs, x + dli->GetObjectWidth() - hs, y + dli->GetObjectHeight() - vs});
        gi.Rectangle(&canvas, frame.Left, frame.Top, frame.Right, frame.Bottom);
    }
    TQXDataRootProperties* root = qxData ? qxData->GetRootProperties() : nullptr;
    TQXColorMode colorMode = root && root->UseThemes ? qxcmFMXThemeColor : qxcmColor;
    // The host's colour mode, when there is a host, overrides the choice made from the document's
    // theme setting.
    if (IQXPaginexInterface* host = qxData ? qxData->GetPaginexInterface() : nullptr)
        colorMode = host->GetColorMode();
    // The rectangle covers the text alone. The border sizes are passed separately so that DoPaint
    // can widen its clipping by them.
    fw::TRectF r{x + bw, y + bh, x + bw + Width, y + bh + Height};
    DoPaint(r, canvas, state, dli, colorMode, root && root->DarkMode, FText, qxData, forMetafile, bw, bh, nullptr);
}

namespace {

/// Draws `text` from `left` with the advances of `dx`, one cluster (a unit with an advance and the units
/// without one after it) at a time; right to left from `right` when `rtl`.
void DrawWithAdvances(TQXGraphicInterface& gi, TQXFMXCanvas& canvas, const TQXUnicodeString& text,
    const std::vector<float>& dx, float left, float right, float top, bool rtl, bool forMetafile)
{
    // Bounded by the shorter of the two, so neither the text nor the advances are read past their
    // end.
    int length = static_cast<int>(std::min(text.size(), dx.size()));
    float x = rtl ? right : left;
    for (int i = 0; i < length;) {
        int end = i + 1;
        // Units with a zero advance go out in the same call as the one before them, so that a
        // cluster isn't torn apart. With advances 7, 0, 5 and left 10, two units are drawn at 10
        // and the third at 17.
        while (end < length && dx[static_cast<std::size_t>(end)] == 0)
            ++end;
        float advance = dx[static_cast<std::size_t>(i)];
        // TextOut takes the left edge, so right to left the position moves before drawing and left
        // to right after it. From a right edge of 100, advances 7 and 5 draw at 93 and 88.
        if (rtl)
            x -= advance;
        gi.TextOut(&canvas, x, top, 0, 0, text.c_str() + i, end - i, forMetafile, nullptr);
        if (!rtl)
            x += advance;
        i = end;
    }
}

} // namespace

// Draws the text into `r`, which excludes the borders. The rectangle's width decides how: aligned
// inside it, or with the spacing adjusted until the text fills it.
void TQXLabelItemInfo::DoPaint(const fw::TRectF& r, TQXFMXCanvas& canvas, TQXItemDrawStates state, TQXDrawLineInfo* dli,
    TQXColorMode colorMode, bool darkMode, const TQXUnicodeString& text, TCustomQXData* qxData, bool forMetafile,
    float spacingX, float spacingY, const TQXScreenAndDevice* psad)
{
    TQXStyle* style = GetQXStyle();
    if (!style || !qxData)
        return;
    TQXGraphicInterface& gi = style->GetGraphicInterface();
    TQXRegionSaveState clip;
    // Nothing is drawn beyond the text rectangle and its borders. The saved clipping is put back
    // by the guard on every way out, so the items painted next aren't cut.
    gi.IntersectClipRectEx(&canvas, r.Left - spacingX, r.Top - spacingY, r.Right + spacingX, r.Bottom + spacingY, clip);
    fw::ScopeGuard restoreClip([&] { gi.RestoreClippingRegion(&canvas, clip); });

    int styleNo = GetTextStyleForDrawing(qxData);
    const TQXTextDrawStates textState = QXTextDrawStatesOf(state);
    bool canUseCustomPPI = state.Has(qxidsCanUseCustomPPI);
    style->ApplyStyle(canvas, styleNo, qxbdUnspecified, canUseCustomPPI, canUseCustomPPI, nullptr, false, false,
        qxData->UseVerticalFonts(), psad, RealPixelsPerInch(qxData));
    style->ApplyStyleColor(
        canvas, styleNo, textState, psad != nullptr, colorMode, darkMode, qxData->GetParentControl());

    TCustomQXFormattedData* formatted = AsFormatted(qxData);
    bool current = state.Has(qxidsCurrent);
    TQXFieldHighlightType highlightType = style->FieldHighlightType();
    // A selected label never gets the highlight. Others get it when the style says so for all
    // fields, when the style highlights the current field and this one is current in a focused
    // control, or when a formatted document forces it for the current item.
    bool highlighted = !state.Has(qxidsSelected)
        && (highlightType == qxfhAlways || (highlightType == qxfhCurrent && current && state.Has(qxidsControlFocused))
            || (current && formatted && formatted->GetForceFieldHighlight()));
    if (highlighted)
        gi.SetBrush(&canvas, style->GetColorProperty(qxscpFieldHighlightColor), 255);
    // A brush colour of 0 counts as no background; the fill is then skipped unless the highlight
    // has just set a brush.
    if (highlighted || gi.GetBrushColor(&canvas) != 0)
        gi.FillRect(&canvas, r);
    // Hidden text gets its own underline at the end of this method, so the font's underline is
    // switched off first, or both would show.
    if (Hidden)
        if (fw::TFont* font = gi.GetFont(&canvas)) {
            fw::TFontStyles fontStyle = font->Style();
            fontStyle.Exclude(fw::fsUnderline);
            font->SetStyle(fontStyle);
        }

    float textWidth = gi.TextWidth(&canvas, text, false, false);
    // Applies both corrections found in measuring: a rectangle top of 10 with DrawOffsY 0 and
    // YOffs -3 puts the text at 7.
    float top = r.Top - (dli ? dli->DrawOffsY : 0) + YOffs;
    int length = static_cast<int>(text.size());
    // With a minimum width the rectangle may be wider than the text, so the text is aligned and
    // its spacing is left alone. When the widths are equal, every alignment gives the same
    // position, the left edge.
    if (FMinWidth > 0 || textWidth == r.Width()) {
        float left = r.Left;
        if (FAlignment == qxaRight)
            left = r.Right - textWidth;
        else if (FAlignment == qxaCenter)
            left = (r.Left + r.Right - textWidth) / 2;
        gi.TextOut(&canvas, left, top, 0, 0, text.c_str(), length, forMetafile, nullptr);
    } else if (length > 0) {
        // The printed text differs from the measured one: spread or squeeze it over the rectangle.
        TQXBiDiMode biDi = styleNo >= 0 && styleNo < style->TextStyles()->Count()
            ? style->TextStyles()->Items(styleNo)->BiDiMode
            : qxbdUnspecified;
        if (biDi == qxbdUnspecified)
            biDi = qxData->GetParaBiDiMode(ParaNo);
        bool rtl = biDi == qxbdRightToLeft;
        std::unique_ptr<TCustomQXGlyphDXData> dx
            = gi.GetGlyphDX(&canvas, text.c_str(), length, 0, 0, rtl, false, true, false, -1, -1);
        // Each character unit needs an advance. If the graphic interface can't supply them, the
        // text is drawn from the left edge with its natural spacing.
        if (dx && static_cast<int>(dx->PDX.size()) >= length) {
            // The difference is spread over the advances: a rectangle of 100 and text of 110 pass
            // -10, which squeezes the text.
            TQXGraphicInterface::DistributeSpacingToDX(
                text.c_str(), length, dx->PDX.data(), r.Width() - textWidth, -1, -1, dx->POrder);
            DrawWithAdvances(gi, canvas, text, dx->PDX, r.Left, r.Right, top, rtl, forMetafile);
        } else
            gi.TextOut(&canvas, r.Left, top, 0, 0, text.c_str(), length, forMetafile, nullptr);
    }
    if (Hidden)
        QXDrawHiddenUnderline(canvas, gi.GetFontColor(&canvas), r.Left, r.Right, r.Bottom, gi);
    // Clears the brush so that the highlight or style background doesn't carry over to what is
    // drawn next.
    gi.SetBrush(&canvas, 0, 0);
}

// --- The formatting cache

void TQXLabelItemInfo::SaveFormattingToStream(fw::TStream& stream, TQXDrawLineInfo* /*dli*/)
{
    // LoadFormattingFromStream starts with the width, so this leading number has to be read from
    // the stream before that method is called.
    stream.WriteValue<std::int32_t>(-1);
    // The order must stay the same as in LoadFormattingFromStream. The values carry no names, so a
    // swap would load without an error and give wrong sizes.
    for (float value : {Width, Height, Descend, YOffs, DrawOffsY})
        stream.WriteValue<float>(value);
    stream.WriteValue<std::uint8_t>(FUpdated ? 1 : 0);
}

void TQXLabelItemInfo::LoadFormattingFromStream(fw::TStream& stream)
{
    for (float* value : {&Width, &Height, &Descend, &YOffs, &DrawOffsY})
        *value = stream.ReadValue<float>();
    // The flag is restored with the sizes, so a label saved while stale is measured again at its
    // next use.
    FUpdated = stream.ReadValue<std::uint8_t>() != 0;
    // The block holds no resolution: the sizes were measured at the document's.
    FLastUsedDPI = RealPixelsPerInch(FParentQXData.Get());
}

} // namespace folian
