// The printing members of the base item, pictures, controls, bullets and hotspots, and list markers.
#include "items/fmxQXItem.h"

#include "document/fmxQXDataRootPropsEx.h"
#include "formatting/fmxCQXFData.h"
#include "formatting/fmxDLines.h"
#include "foundation/fmxQXFuncs.Graphics.h"
#include "framework/controls/fwControl.h"
#include "framework/core/fwScopeGuard.h"
#include "framework/drawing/fwBitmap.h"
#include "framework/drawing/fwImageList.h"
#include "graphics/fmxQXCanvasFM.h"
#include "graphics/fmxQXGrCache.h"
#include "graphics/fmxQXGrIn.h"
#include "graphics/fmxQXGraphicsFM.h"
#include "items/fmxQXItem.Control.h"
#include "items/fmxQXItem.Pictures.h"
#include "items/fmxQXMarker.h"
#include "printing/fmxCQXPP.h"
#include "printing/fmxQXImagePrintInfo.h"
#include "style/fmxQXStyle.h"

#include <algorithm>

namespace folian {

// The base item draws nothing into the bitmap and answers false. Item kinds that can render
// themselves to a bitmap override it.
bool TCustomQXItemInfo::PrintToBitmap(fw::TBitmap& /*bkgnd*/, bool /*preview*/, TCustomQXFormattedData* /*qxData*/,
    int /*dItemNo*/, int /*part*/, TQXColorMode /*colorMode*/, bool /*darkMode*/)
{
    return false;
}

void TCustomQXItemInfo::Print(TQXFMXCanvas& /*canvas*/, float /*x*/, float /*y*/, float /*x2*/, bool /*printing*/,
    bool /*preview*/, bool /*correction*/, const TQXScreenAndDevice& /*sad*/, int /*part*/, TQXColorMode /*colorMode*/,
    TCustomQXFormattedData* /*qxData*/, int /*dItemNo*/, int /*pageNo*/, bool /*forMetafile*/)
{
}

// Takes the record class from the document's standard choice for this item and paragraph style,
// without looking at the device or the line width. The picture and control overrides fall back to
// it when their item is not to be split into parts.
fw::Owned<TQXDrawLineInfo> TCustomQXItemInfo::CreatePrintingDrawItem(TCustomQXFormattedData* qxData,
    const TCustomQXParaInfo& paraStyle, const TQXScreenAndDevice& /*sad*/, float /*minLineWidth*/)
{
    return qxData->GetStandardDrawLineInfoClass(*this, paraStyle).Create();
}

// The width is the one already stored in the drawing record, so the canvas and page arguments play
// no part. Without a record the width is 0.
float TCustomQXItemInfo::GetFinalPrintingWidth(TQXFMXCanvas& /*canvas*/, TQXDrawLineInfo* dli,
    TCustomQXFormattedData* /*qxData*/, int /*pageNo*/, int /*pageCount*/, const TQXScreenAndDevice* /*sad*/)
{
    return dli ? dli->GetObjectWidth() : 0;
}

// ---- Pictures ----

void TQXGraphicItemInfo::Print(TQXFMXCanvas& canvas, float x, float y, float /*x2*/, bool /*printing*/,
    bool /*preview*/, bool /*correction*/, const TQXScreenAndDevice& sad, int /*part*/, TQXColorMode /*colorMode*/,
    TCustomQXFormattedData* qxData, int /*dItemNo*/, int /*pageNo*/, bool /*forMetafile*/)
{
    // Sizes and the graphic interface both come from the style, so without a document or a style
    // nothing is drawn.
    TQXStyle* style = qxData ? qxData->GetQXStyle() : nullptr;
    if (!style)
        return;
    TQXGraphicInterface& gi = style->GetGraphicInterface();
    const float minLineWidth = gi.MinLineWidth(&canvas);
    // Borders are kept in style units and become device pixels here. They only shift the image's
    // top left corner; the image size below is worked out separately and is not reduced by them.
    const float bw = style->GetAsDevicePixelsX(GetBorderWidth(), sad, minLineWidth, false);
    const float bh = style->GetAsDevicePixelsY(GetBorderHeight(), sad, minLineWidth, false);
    const auto w = float(GetImageWidthEx(style, &sad, sad.ppiyScreen));
    const auto h = float(GetImageHeightEx(style, &sad, sad.ppiyScreen));
    bool wasActive = false;
    // The holder reports through wasActive what state the graphic was in, and the same flag has to
    // go back to it afterwards. The guard stands before the null test so that it runs on every way
    // out, including a missing picture or an exception while drawing.
    TQXGraphicFM* picture = GraphicHolder().GetGraphicTemporary(wasActive);
    fw::ScopeGuard park([&] { GraphicHolder().FinalizeGetGraphicTemporary(wasActive); });
    if (!picture)
        return;
    // Raster pictures go through the shared device routine, which also gets the graphic interface.
    // Other kinds draw themselves straight onto the underlying canvas. Both paths fill the same
    // rectangle, inset by the border.
    if (dynamic_cast<TQXRasterGraphicFM*>(picture)) {
        QX_PictureToDevice(&canvas, x + bw, y + bh, w, h, nullptr, picture, true, &gi, SmoothScaling());
        return;
    }
    picture->Draw(*canvas.Canvas(), fw::TRectF(x + bw, y + bh, x + bw + w, y + bh + h), 1, !SmoothScaling());
}

bool TQXGraphicItemInfo::PrintToBitmap(fw::TBitmap& bkgnd, bool preview, TCustomQXFormattedData* qxData, int dItemNo,
    int part, TQXColorMode /*colorMode*/, bool /*darkMode*/)
{
    bool wasActive = false;
    TQXGraphicFM* picture = nullptr;
    // A preview uses the ready image copy when there is one and the item has no thumbnail. That
    // picture does not come from the holder, so the guard below must not hand anything back to the
    // holder in this case.
    const bool fromCopy = preview && ImageCopy() && !HasThumbnail();
    picture = fromCopy ? ImageCopy() : GraphicHolder().GetGraphicTemporary(wasActive);
    fw::ScopeGuard park([&] {
        if (!fromCopy)
            GraphicHolder().FinalizeGetGraphicTemporary(wasActive);
    });
    if (!picture)
        return true;
    const int pw = picture->Width();
    const int ph = picture->Height();
    // Without a background colour the bitmap is fitted to the picture and whitened. It only grows:
    // a 100 by 50 bitmap and a 120 by 40 picture with part -1 give 120 by 50. For a part of 0 or
    // more the height is left alone, because it is the height of the slice and not of the picture.
    if (BackgroundColor == 0 && (bkgnd.Width() != pw || (part < 0 && bkgnd.Height() != ph))) {
        bkgnd.SetSize(std::max(bkgnd.Width(), pw), part < 0 ? std::max(bkgnd.Height(), ph) : bkgnd.Height());
        bkgnd.Clear(fw::claWhite);
    }
    // A background colour fills the bitmap at the size the caller gave it; the fitting above is
    // skipped then.
    if (BackgroundColor != 0)
        bkgnd.Clear(BackgroundColor);
    float top = 0;
    float height = float(bkgnd.Height());
    // For one part of a split picture, the whole picture is drawn shifted up by the part's top,
    // and the bitmap's edges cut out the slice. With ImgTop 300, a picture 1000 high and a bitmap
    // 200 high, it is drawn from -300 to 700, which leaves rows 300 to 499 visible. The index
    // checks keep a stale item or part number from reaching the lists.
    if (qxData && part >= 0 && dItemNo >= 0 && dItemNo < qxData->DrawItems.Count())
        if (auto* multi = dynamic_cast<TQXMultiImagePrintInfo*>(qxData->DrawItems[dItemNo]);
            multi && part < multi->PartCount()) {
            top = -float(multi->ImagePart(part)->ImgTop);
            height = float(ph);
        }
    try {
        fw::TCanvas& c = bkgnd.Canvas();
        if (c.BeginScene()) {
            // The width always stretches to the bitmap. The height is that of the bitmap for a
            // whole picture and the picture's own for a part.
            picture->Draw(c, fw::TRectF(0, top, float(bkgnd.Width()), top + height), 1, !SmoothScaling());
            c.EndScene();
        }
    } catch (const std::exception&) {
        // A picture that cannot draw leaves the bitmap as it is.
    }
    return true;
}

fw::Owned<TQXDrawLineInfo> TQXGraphicItemInfo::CreatePrintingDrawItem(TCustomQXFormattedData* qxData,
    const TCustomQXParaInfo& paraStyle, const TQXScreenAndDevice& sad, float minLineWidth)
{
    TQXStyle* style = qxData->GetQXStyle();
    // Parts are cut in the picture's own pixel rows, so splitting needs a picture shown at its
    // natural height. An ImageHeight of 0 or less sets no other height and passes. Otherwise the
    // height is converted to screen pixels, rounded and compared with the picture's; with no style
    // or no loaded picture the test fails.
    bool sameHeight = ImageHeight <= 0;
    if (!sameHeight && style)
        if (const TQXGraphicFM* picture = GraphicHolder().GetGraphicAsIs())
            sameHeight
                = fw::Round(style->GetAsPixels(ImageHeight, float(sad.ppiyScreen), minLineWidth)) == picture->Height();
    // All four conditions must hold for a record that can be split over pages. A floating picture,
    // or one with a MinHeightOnPage of 0, gets the standard record.
    if (GetBoolValueEx(qxbpPrintToBMP, style) && MinHeightOnPage() != 0 && sameHeight && !GetBoolValue(qxbpFloating)) {
        auto record = fw::Make<TQXMultiImagePrintInfo>(this, qxData);
        // Width and height are measured at the screen resolution from sad, the same one used in
        // the height test above.
        record->Width = GetWidthEx(style, &sad, float(sad.ppiyScreen), minLineWidth);
        record->Height = GetHeightEx(style, &sad, float(sad.ppiyScreen), minLineWidth);
        return record;
    }
    return TCustomQXItemInfo::CreatePrintingDrawItem(qxData, paraStyle, sad, minLineWidth);
}

// ---- Controls ----

fw::Owned<TQXDrawLineInfo> TQXControlItemInfo::CreatePrintingDrawItem(TCustomQXFormattedData* qxData,
    const TCustomQXParaInfo& paraStyle, const TQXScreenAndDevice& sad, float minLineWidth)
{
    TQXStyle* style = qxData->GetQXStyle();
    // A floating control always gets the floating record, which places its box.
    if (GetBoolValueEx(qxbpPrintToBMP, style) && MinHeightOnPage() != 0 && !GetBoolValue(qxbpFloating)) {
        // Unlike a picture, a control needs no test of its natural height before it gets the
        // record that can be split.
        auto record = fw::Make<TQXMultiImagePrintInfo>(this, qxData);
        record->Width = GetWidthEx(style, &sad, float(sad.ppiyScreen), minLineWidth);
        record->Height = GetHeightEx(style, &sad, float(sad.ppiyScreen), minLineWidth);
        return record;
    }
    return TCustomQXItemInfo::CreatePrintingDrawItem(qxData, paraStyle, sad, minLineWidth);
}

bool TQXControlItemInfo::PrintToBitmap(fw::TBitmap& bkgnd, bool /*preview*/, TCustomQXFormattedData* qxData,
    int dItemNo, int part, TQXColorMode /*colorMode*/, bool /*darkMode*/)
{
    fw::TControl* control = Control();
    // A hidden item or one without a control has no image to give, and false tells the caller so.
    if (!FVisible || !control)
        return false;
    fw::Owned<TQXRasterGraphicFM> picture;
    // A handler on the print component may supply the picture itself. The item takes ownership of
    // what it returns, and a null leaves the choice to the screenshot below. The handler runs
    // before the width is changed, so it sees the control at its normal width.
    if (auto* printable = dynamic_cast<TCustomPrintableQXData*>(qxData))
        if (TCustomQXPrint* print = GetQXPrint(*printable); print && print->OnPrintComponent) {
            TQXRasterGraphicFM* given = nullptr;
            print->OnPrintComponent(print, control, given);
            picture.reset(given);
        }
    // The control is a live one, so its width is put back on every way out, even when taking the
    // screenshot throws.
    const float savedWidth = control->Width();
    fw::ScopeGuard restore([&] { control->SetWidth(savedWidth); });
    // A control sized as a percentage takes the width of the bitmap, so that the screenshot is
    // made at the printed width.
    if (PercentWidth > 0)
        control->SetWidth(float(bkgnd.Width()));
    if (!picture) {
        if (auto shot = control->MakeScreenshot())
            picture = fw::Make<TQXRasterGraphicFM>(std::move(shot));
    }
    if (!picture)
        return false;
    float offset = 0;
    // As for pictures, a part is shown by moving the whole image up by the part's top. The offset
    // is used only in the MinHeightOnPage branch below.
    if (part >= 0 && qxData && dItemNo >= 0 && dItemNo < qxData->DrawItems.Count())
        if (auto* multi = dynamic_cast<TQXMultiImagePrintInfo*>(qxData->DrawItems[dItemNo]);
            multi && part < multi->PartCount())
            offset = -float(multi->ImagePart(part)->ImgTop);
    const auto pw = float(picture->Width());
    const auto ph = float(picture->Height());
    // A control that is not split must fit whole, so the bitmap grows to hold it. A split one
    // keeps the slice size it was given.
    if (MinHeightOnPage() <= 0)
        bkgnd.SetSize(std::max(bkgnd.Width(), picture->Width()), std::max(bkgnd.Height(), picture->Height()));
    fw::TCanvas& c = bkgnd.Canvas();
    if (c.BeginScene()) {
        if (MinHeightOnPage() > 0)
            picture->Draw(c, fw::TRectF(0, offset, pw, offset + ph), 1, false);
        else {
            // The image is centred at its own size: 150 by 100 in a bitmap of 200 by 100 lands at
            // left 25, top 0.
            const float left = (float(bkgnd.Width()) - pw) / 2;
            const float top = (float(bkgnd.Height()) - ph) / 2;
            picture->Draw(c, fw::TRectF(left, top, left + pw, top + ph), 1, false);
        }
        c.EndScene();
    }
    return true;
}

// ---- Bullets and hotspots ----

void TQXBulletItemInfo::Print(TQXFMXCanvas& canvas, float x, float y, float /*x2*/, bool /*printing*/, bool /*preview*/,
    bool /*correction*/, const TQXScreenAndDevice& sad, int /*part*/, TQXColorMode /*colorMode*/,
    TCustomQXFormattedData* qxData, int /*dItemNo*/, int /*pageNo*/, bool /*forMetafile*/)
{
    TQXStyle* style = qxData ? qxData->GetQXStyle() : nullptr;
    const fw::TImageList* images = ImageList();
    // The image index is checked against the list on both sides, since an index outside it has no
    // bitmap to draw.
    if (!style || !images || ImageIndex < 0 || ImageIndex >= images->Count())
        return;
    TQXGraphicInterface& gi = style->GetGraphicInterface();
    const int unitsPpi = style->UnitsPixelsPerInch();
    const float minLineWidth = gi.MinLineWidth(&canvas);
    // The image's size at the style sheet's own resolution, through style units to the device.
    const float w = style->GetAsDevicePixelsX(
        style->PixelsToUnits(float(GetImageWidthEx(style, &sad, unitsPpi)), float(unitsPpi)), sad, 1, false);
    // The height goes the same way as the width: pixels at the style's resolution, then style
    // units, then device pixels on the vertical axis.
    const float h = style->GetAsDevicePixelsY(
        style->PixelsToUnits(float(GetImageHeightEx(style, &sad, unitsPpi)), float(unitsPpi)), sad, 1, false);
    if (w <= 0 || h <= 0)
        return;
    const float bw = style->GetAsDevicePixelsX(GetBorderWidth(), sad, minLineWidth, false);
    const float bh = style->GetAsDevicePixelsY(GetBorderHeight(), sad, minLineWidth, false);
    // The bitmap is asked for by its size on the device, which is why the size has to be known
    // first.
    const fw::TBitmap* bitmap = images->BitmapFor(ImageIndex, {w, h});
    if (!bitmap)
        return;
    // The rectangle is aligned to device pixels before drawing, and the aligned position and size
    // are the ones used below.
    const fw::TRectF r = gi.AlignRectToPixel(&canvas, {x + bw, y + bh, x + bw + w, y + bh + h});
    // The list's bitmap is wrapped in a local graphic so that bullets can use the same drawing
    // routine as raster pictures.
    const TQXRasterGraphicFM picture(*bitmap);
    QX_PictureToDevice(&canvas, r.Left, r.Top, r.Width(), r.Height(), nullptr, &picture, true, &gi, true);
}

bool TQXBulletItemInfo::PrintToBitmap(fw::TBitmap& bkgnd, bool /*preview*/, TCustomQXFormattedData* qxData,
    int /*dItemNo*/, int /*part*/, TQXColorMode /*colorMode*/, bool /*darkMode*/)
{
    TQXStyle* style = qxData ? qxData->GetQXStyle() : nullptr;
    if (!style)
        return true;
    if (BackgroundColor != 0)
        bkgnd.Clear(BackgroundColor);
    TQXGraphicInterface& gi = style->GetGraphicInterface();
    // A canvas from InitDrawing has to go back through DoneDrawing on the same interface. The
    // guard sees to that even if drawing throws.
    fw::Owned<TQXFMXCanvas> canvas = gi.InitDrawing(&bkgnd.Canvas(), false);
    fw::ScopeGuard done([&] { gi.DoneDrawing(std::move(canvas), false); });
    // The image is given the whole bitmap as its area, starting at the top left corner; no border
    // is added here.
    if (canvas)
        gi.DrawImageList(canvas.get(), ImageList(), ImageIndex, 0, 0, float(bkgnd.Width()), float(bkgnd.Height()), 0,
            float(style->UnitsPixelsPerInch()));
    return true;
}

// ---- List markers ----

void TQXMarkerItemInfo::Print(TQXFMXCanvas& canvas, float x, float y, float /*x2*/, bool /*printing*/, bool /*preview*/,
    bool /*correction*/, const TQXScreenAndDevice& sad, int /*part*/, TQXColorMode colorMode,
    TCustomQXFormattedData* qxData, int dItemNo, int /*pageNo*/, bool forMetafile)
{
    // The record is fetched by index below, so an item number outside the list ends the call
    // first.
    if (!qxData || dItemNo < 0 || dItemNo >= qxData->DrawItems.Count())
        return;
    TQXDataRootProperties* root = qxData->GetRootProperties();
    // Printing and the bitmap path share DoPaint. Here the device data is passed along, the
    // resolution is the vertical screen one from it, and dark mode comes from the root properties,
    // counting as off when there are none.
    DoPaint(x, y, canvas, {}, qxData->DrawItems[dItemNo], *qxData, colorMode, root && root->DarkMode,
        float(sad.ppiyScreen), ParagraphIsRightToLeft(*qxData), true, forMetafile, &sad);
}

bool TQXMarkerItemInfo::PrintToBitmap(fw::TBitmap& bkgnd, bool /*preview*/, TCustomQXFormattedData* qxData, int dItemNo,
    int /*part*/, TQXColorMode colorMode, bool darkMode)
{
    TQXStyle* style = qxData ? qxData->GetQXStyle() : nullptr;
    // Returns true with the bitmap untouched when there is no style or no such drawing record.
    if (!style || dItemNo < 0 || dItemNo >= qxData->DrawItems.Count())
        return true;
    TQXGraphicInterface& gi = style->GetGraphicInterface();
    fw::Owned<TQXFMXCanvas> canvas = gi.InitDrawing(&bkgnd.Canvas(), false);
    fw::ScopeGuard done([&] { gi.DoneDrawing(std::move(canvas), false); });
    // The marker is painted at the bitmap's corner with no device data, at the style's own
    // resolution. Dark mode is the caller's here and is not read from the root properties.
    if (canvas)
        DoPaint(0, 0, *canvas, {}, qxData->DrawItems[dItemNo], *qxData, colorMode, darkMode,
            float(style->UnitsPixelsPerInch()), ParagraphIsRightToLeft(*qxData), false, false, nullptr);
    return true;
}

} // namespace folian
