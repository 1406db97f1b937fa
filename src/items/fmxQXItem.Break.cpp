// The horizontal line: its size, its screen painting in five looks, the 3D edge, and its native-format
// record.

#include "items/fmxQXItem.Break.h"

#include "document/fmxCQXData.h"
#include "document/fmxQXDataRootPropsEx.h"
#include "document/fmxQXFMisc.Items.h"
#include "formatting/fmxCQXFData.h"
#include "formatting/fmxDLines.h"
#include "foundation/fmxQXColorFuncs.h"
#include "foundation/fmxQXFMisc.h"
#include "foundation/fmxQXFuncs.Lines.h"
#include "foundation/fmxQXFuncs.h"
#include "foundation/fmxQXStrFuncs.h"
#include "framework/core/fwFormat.h"
#include "graphics/fmxQXGrIn.h"
#include "style/fmxQXStyle.h"

#include <array>
#include <charconv>

namespace folian {

namespace {

// The two shades of the qxbs3d look, dark for the top and left, light for the bottom and right.
// That look ignores the break's own Color.
constexpr fw::TAlphaColor DarkGray = 0xFFA9A9A9;
constexpr fw::TAlphaColor LightGray = 0xFFD3D3D3;

/// The colour of text style 0, which a break of colour 0 takes.
fw::TAlphaColor DefaultLineColor(TQXStyle& style)
{
    return style.TextStyles()->Items(0)->Color;
}

} // namespace

// --- Life and properties

TQXBreakItemInfo::TQXBreakItemInfo(TCustomQXData* qxData) : TQXFullLineItemInfo(qxData)
{
    // The other constructor delegates to this one, so both set the item kind.
    StyleNo = qxikBreak;
}

TQXBreakItemInfo::TQXBreakItemInfo(
    TCustomQXData* qxData, TQXStyleLength lineWidth, TQXBreakStyle style, fw::TAlphaColor color)
    : TQXBreakItemInfo(qxData)
{
    LineWidth = lineWidth;
    Style = style;
    Color = color;
}

void TQXBreakItemInfo::Assign(const fw::TPersistent* source)
{
    // Only another break supplies width, colour and look. The base call below runs for any source,
    // so the properties shared with other items are copied there.
    if (auto* item = dynamic_cast<const TQXBreakItemInfo*>(source)) {
        LineWidth = item->LineWidth;
        Color = item->Color;
        Style = item->Style;
    }
    TQXFullLineItemInfo::Assign(source);
}

bool TQXBreakItemInfo::GetBoolValue(TQXItemBoolProperty prop) const
{
    // These two are always true for a break; every other property is answered by the base class.
    return prop == qxbpIgnorePara || prop == qxbpSavesHintToHTML || TQXFullLineItemInfo::GetBoolValue(prop);
}

bool TQXBreakItemInfo::GetBoolValueEx(TQXItemBoolPropertyEx prop, TQXStyle* style) const
{
    switch (prop) {
    case qxbpPrintToBMP:
        return false; // printed directly
    case qxbpActualPrintSize:
        return true;
    default:
        return TQXFullLineItemInfo::GetBoolValueEx(prop, style);
    }
}

bool TQXBreakItemInfo::GetExtraIntPropertyEx(int prop, int& value) const
{
    // The numbers 200 to 202 belong to the break, and others go on to the base class.
    // SetExtraIntPropertyEx must keep the same numbering.
    switch (prop) {
    case 200:
        value = LineWidth;
        return true;
    case 201:
        value = Style;
        return true;
    case 202:
        // The colour keeps its 32 bits but may turn negative as an int: opaque black, 0xFF000000,
        // is reported as -16777216. The setter's cast restores it.
        value = static_cast<int>(Color);
        return true;
    default:
        return TQXFullLineItemInfo::GetExtraIntPropertyEx(prop, value);
    }
}

bool TQXBreakItemInfo::SetExtraIntPropertyEx(int prop, int value)
{
    switch (prop) {
    case 200:
        LineWidth = value;
        return true;
    case 201:
        // An ordinal outside TQXBreakStyle gives a plain line instead of a look that
        // PaintFullWidth has no case for.
        Style = fw::EnumFromOrdinal<TQXBreakStyle>(value).value_or(qxbsLine);
        return true;
    case 202:
        Color = static_cast<fw::TAlphaColor>(value);
        return true;
    default:
        return TQXFullLineItemInfo::SetExtraIntPropertyEx(prop, value);
    }
}

void TQXBreakItemInfo::ConvertToDifferentUnits(
    TQXStyle* style, TQXStyleUnits oldUnits, TQXStyleUnits newUnits, bool recursive)
{
    // Without a style there is nothing to convert with, so the width keeps its number; the base
    // class is called either way.
    if (style)
        LineWidth = style->GetAsDifferentUnitsEx(LineWidth, oldUnits, newUnits);
    TQXFullLineItemInfo::ConvertToDifferentUnits(style, oldUnits, newUnits, recursive);
}

// --- Size

void TQXBreakItemInfo::OnDocWidthChange(float docWidth, TQXDrawLineInfo* dli, TQXFMXCanvas& canvas,
    TCustomQXData* qxData, const TQXScreenAndDevice* sad, float& hShift, float& desc, TQXDocWidthChangeStates /*state*/)
{
    hShift = 0;
    // Margins of 5 pixels on each side, scaled to the device when `sad` is given. Without a style
    // they also decide the height alone.
    float hMargin = sad ? QX_XToDevice(5, *sad) : 5;
    float vMargin = sad ? QX_YToDevice(5, *sad) : 5;
    TQXStyle* style = qxData ? qxData->GetQXStyle() : nullptr;
    if (style) {
        // The resolution comes from `sad` if given, else from the document's root, else it is 96.
        // The thickness is thus in screen pixels and is scaled to the device only afterwards.
        float pixelsPerInch = 96;
        if (sad)
            pixelsPerInch = static_cast<float>(sad->ppiyScreen);
        else if (TQXDataRootProperties* root = qxData->GetRootProperties())
            pixelsPerInch = root->GetRealDocumentPixelsPerInch();
        float thickness
            = style->GetAsPixels(LineWidth, pixelsPerInch, style->GetGraphicInterface().MinLineWidth(&canvas));
        // Beyond 10 pixels half the thickness exceeds the margin of 5, so the margin grows with
        // the line. Without `sad`, a thickness of 20 gives a margin of 10 and a height of 21; one
        // of 8 keeps 5 and 11.
        if (thickness > 10)
            vMargin = sad ? QX_YToDevice(thickness / 2, *sad) : thickness / 2;
    }
    if (dli) {
        dli->Height = 2 * vMargin + 1;
        dli->Width = docWidth - 2 * hMargin;
    }
    desc = vMargin;
}

// --- Screen painting

void TQXBreakItemInfo::PaintFullWidth(float left, float /*right*/, float top, TQXFMXCanvas& canvas,
    TQXItemDrawStates state, TQXStyle& style, const fw::TRectF& /*clipRect*/, TCustomQXFormattedData* qxData,
    int drawItemNo, float extraX, float extraY, TQXPaintItemPart* /*paintPart*/, bool /*forMetafile*/,
    bool /*noMetafiles*/)
{
    // The size and place of the line come from its draw item, so without formatted data or with an
    // index out of range nothing is painted.
    if (!qxData || drawItemNo < 0 || drawItemNo >= qxData->DrawItems.Count())
        return;
    TQXDrawLineInfo* dli = qxData->DrawItems[drawItemNo];
    TQXGraphicInterface& gi = style.GetGraphicInterface();
    TQXDataRootProperties* root = qxData->GetRootProperties();
    float minLineWidth = gi.MinLineWidth(&canvas);
    float pixelsPerInch = root ? root->GetRealDocumentPixelsPerInch() : 96;

    // Colour 0 is a marker for "as text style 0", so the line follows later changes of that style.
    fw::TAlphaColor lineColor = QXGetItemDrawingColor(qxData, Color ? Color : DefaultLineColor(style));
    float lineWidth = style.GetAsPixels(LineWidth, pixelsPerInch, minLineWidth);
    float middle = top - extraY + dli->Height / 2;
    float l = gi.AlignToPixelHorizontally(&canvas, left - extraX);
    // The right edge follows from the formatted width, in which OnDocWidthChange has already left
    // out both side margins.
    float r = gi.AlignToPixelHorizontally(&canvas, left - extraX + dli->Width);
    if (Style == qxbsLine || Style == qxbsDotted || Style == qxbsDashed) {
        lineWidth = gi.AlignToPixelVertically(&canvas, lineWidth);
        float y1 = gi.AlignToPixelVertically(&canvas, middle - lineWidth / 2);
        float y2 = gi.AlignToPixelVertically(&canvas, y1 + lineWidth);
        middle = (y1 + y2) / 2;
    }

    // The empty brush keeps gi.Rectangle from filling the qxbsRectangle look, so that only its
    // frame is drawn.
    gi.SetBrush(&canvas, 0, 0);
    switch (Style) {
    case qxbsLine:
        QXDrawCustomHLine(&canvas, lineColor, qxlsNormal, lineWidth, l, r, middle, 0, &gi);
        break;
    case qxbsDotted:
        QXDrawCustomHLine(&canvas, lineColor, qxlsRoundDotted, lineWidth, l, r, middle, 0, &gi);
        break;
    case qxbsDashed:
        QXDrawCustomHLine(&canvas, lineColor, qxlsDashed, lineWidth, l, r, middle, 0, &gi);
        break;
    case qxbsRectangle:
    case qxbs3d: {
        // In the framed looks LineWidth is the height of the box, while the frame itself is one
        // style unit thick whatever LineWidth is.
        float frameWidth = gi.AlignToPixelVertically(&canvas, style.GetAsPixels(1, pixelsPerInch, minLineWidth));
        float y1 = gi.AlignToPixelVertically(&canvas, middle - lineWidth / 2);
        float y2 = gi.AlignToPixelVertically(&canvas, y1 + lineWidth);
        if (Style == qxbsRectangle) {
            gi.SetPen(&canvas, lineColor, frameWidth, qxpsInsideFrame);
            gi.Rectangle(&canvas, l, y1, r, y2);
        } else
            QXDrawEdge(canvas, fw::TRectF{l, y1, r, y2}, QXGetItemDrawingColor(qxData, DarkGray, false),
                QXGetItemDrawingColor(qxData, LightGray, false), frameWidth, gi);
        break;
    }
    }

    gi.SetBrush(&canvas, 0, 0);
    // The selection appears here as a frame, one pixel above and below the line, and only at a
    // SelOpacity of exactly 100000. A selection colour of 0 draws none.
    if (state.Has(qxidsSelected) && style.SelOpacity() == 100000) {
        fw::TAlphaColor selection
            = QXGetItemDrawingColor(qxData, style.GetSelectionColor(state.Has(qxidsControlFocused), true));
        if (selection != 0) {
            gi.SetPen(&canvas, selection, 1, qxpsSolid);
            gi.Rectangle(&canvas, l, middle - lineWidth / 2 - 1, r, middle - lineWidth / 2 + lineWidth + 1);
        }
    }
    // The mark of hidden text goes one pixel below the line, at the height of the selection
    // frame's lower edge, and in the default text colour even if the break has its own.
    if (Hidden)
        QXDrawHiddenUnderline(canvas, QXGetItemDrawingColor(qxData, DefaultLineColor(style)), l, r,
            middle - lineWidth / 2 + lineWidth + 1, gi);
}

void QXDrawEdge(TQXFMXCanvas& canvas, const fw::TRectF& rect, fw::TAlphaColor topLeftColor,
    fw::TAlphaColor bottomRightColor, float lineWidth, TQXGraphicInterface& graphicInterface)
{
    // A width of zero or less is drawn as 1, so the edge does not vanish.
    float w = lineWidth > 0 ? lineWidth : 1;
    // In a rectangle lower than the edge is thick, the bottom and right sides are left out and
    // only the top and left ones are drawn.
    bool fitsHeight = w <= rect.Height();
    if (w <= 1) {
        graphicInterface.SetPen(&canvas, topLeftColor, w, qxpsSolid);
        // A pen is centred on its path, so the half-pixel inset keeps a line of width 1 inside the
        // rectangle. For 0, 0, 10, 4 the path is (0.5, 3.5), (0.5, 0.5), (9.5, 0.5).
        const std::array<fw::TPointF, 3> topLeft = {fw::TPointF{rect.Left + 0.5f, rect.Bottom - 0.5f},
            fw::TPointF{rect.Left + 0.5f, rect.Top + 0.5f}, fw::TPointF{rect.Right - 0.5f, rect.Top + 0.5f}};
        graphicInterface.Polyline(&canvas, topLeft);
        if (fitsHeight) {
            graphicInterface.SetPen(&canvas, bottomRightColor, w, qxpsSolid);
            const std::array<fw::TPointF, 3> bottomRight = {fw::TPointF{rect.Right - 0.5f, rect.Top + 0.5f},
                fw::TPointF{rect.Right - 0.5f, rect.Bottom - 0.5f}, fw::TPointF{rect.Left + 0.5f, rect.Bottom - 0.5f}};
            graphicInterface.Polyline(&canvas, bottomRight);
        }
        return;
    }
    // Thick edges are filled shapes; with the pen cleared the polygon gets no outline that would
    // widen it.
    graphicInterface.SetPen(&canvas, 0, 0, qxpsClear);
    if (fitsHeight) {
        graphicInterface.FillColorRect(
            &canvas, fw::TRectF{rect.Left, rect.Bottom - w, rect.Right, rect.Bottom}, bottomRightColor);
        graphicInterface.FillColorRect(
            &canvas, fw::TRectF{rect.Right - w, rect.Top, rect.Right, rect.Bottom}, bottomRightColor);
    }
    // An L-shaped band along the left and top, cut diagonally at its two ends. It must come after
    // the strips, since it covers half of the corners they share. For 0, 0, 100, 10 and a width of
    // 2, the inner corners are (98, 2), (2, 2) and (2, 8).
    const std::array<fw::TPointF, 6> band = {fw::TPointF{rect.Left, rect.Bottom}, fw::TPointF{rect.Left, rect.Top},
        fw::TPointF{rect.Right, rect.Top}, fw::TPointF{rect.Right - w, rect.Top + w},
        fw::TPointF{rect.Left + w, rect.Top + w}, fw::TPointF{rect.Left + w, rect.Bottom - w}};
    graphicInterface.SetBrush(&canvas, topLeftColor, 255);
    graphicInterface.Polygon(&canvas, band);
    graphicInterface.SetBrush(&canvas, 0, 0);
}

// --- Native format

TQXRawByteString TQXBreakItemInfo::SaveQXFHeaderTail(TCustomQXData* /*qxData*/)
{
    // Fields are separated by spaces, in the order colour, look, width, which ReadQXFHeaderTail
    // relies on.
    TQXRawByteString tail = QXIntToStrA(QX_QXColorToTColor(Color));
    tail += ' ';
    tail += QXIntToStrA(Style);
    tail += ' ';
    tail += QXIntToStrA(LineWidth);
    std::uint8_t alpha = static_cast<std::uint8_t>(Color >> 24);
    // The opacity follows as a fourth field only when it is needed: 0x80FF0000 adds 128, while
    // opaque colours and the marker 0 add nothing.
    if (Color != 0 && alpha != 255) {
        tail += ' ';
        tail += QXIntToStrA(alpha);
    }
    return tail;
}

bool TQXBreakItemInfo::ReadQXFHeaderTail(
    const char*& p, TCustomQXData* qxData, bool /*utf8Strings*/, bool& /*assStyleNameUsed*/)
{
    // An empty tail is valid and stands for a plain line in the default colour, one standard pixel
    // thick, or 1 unit thick without a style.
    if (QXFAtLineEnd(p)) {
        TQXStyle* style = qxData ? qxData->GetQXStyle() : nullptr;
        Color = 0;
        Style = qxbsLine;
        LineWidth = style ? style->StandardPixelsToUnits(1) : 1;
        return true;
    }
    int color = 0;
    int lineStyle = 0;
    int lineWidth = 0;
    // The values go to locals first, so if one of these three fields can't be read the item is
    // left unchanged.
    if (!QXFReadIntegerA(p, color) || !QXFReadIntegerA(p, lineStyle) || !QXFReadIntegerA(p, lineWidth))
        return false;
    Color = QX_TColorToQXColor(static_cast<TQXBGRColor>(color));
    Style = fw::EnumFromOrdinal<TQXBreakStyle>(lineStyle).value_or(qxbsLine);
    LineWidth = lineWidth;
    if (!QXFAtLineEnd(p)) {
        int alpha = 0;
        // A failure here also returns false, but by then colour, look and width have been set.
        if (!QXFReadIntegerA(p, alpha))
            return false;
        // Replaces only the top byte of the colour. The mask keeps the low 8 bits of the number,
        // so 128 stays 128 and 300 becomes 44.
        Color = (Color & 0x00FFFFFF) | (static_cast<fw::TAlphaColor>(alpha & 0xFF) << 24);
    }
    return true;
}

void TQXBreakItemInfo::SaveQXF(fw::TStream& stream, TCustomQXData* qxData, int /*itemNo*/, int aParaNo,
    const TQXUnicodeString& /*name*/, TQXMultiDrawItemPart* /*part*/, bool /*forceSameAsPrev*/,
    const TQXScreenAndDevice* /*sad*/)
{
    // The header announces how many property lines follow, so GetQXFExtraPropertyCount must agree
    // with what SaveQXFExtraProperties writes next. Colour, look and width travel in the header's
    // tail.
    QXFWriteItemHeader(stream, *this, qxData, aParaNo, {.Kind = qxikBreak, .LineCount = GetQXFExtraPropertyCount()},
        SaveQXFHeaderTail(qxData));
    SaveQXFExtraProperties(stream);
}

} // namespace folian
