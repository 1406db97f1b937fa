// Pictures as RTF: JPEG and PNG in their own kind where the options allow, everything else as a bitmap
// drawn over white (or as PNG), in hex text or as binary data.

#include "formats/rtf/fmxQXRTFWrite.h"

#include "framework/core/fwFormat.h"
#include "framework/core/fwScopeGuard.h"
#include "framework/core/fwStream.h"
#include "framework/drawing/fwImageList.h"
#include "graphics/fmxQXCanvasFM.h"
#include "graphics/fmxQXFMisc.Objects.h"
#include "graphics/fmxQXGrHandler.h"
#include "graphics/fmxQXGrIn.h"
#include "graphics/fmxQXGraphicsFM.h"
#include "style/fmxQXStyle.h"
#include "viewer/fmxQXAnimator.h"

#include <algorithm>

namespace folian {

namespace {

/// The largest goal size that RTF readers accept.
constexpr std::int64_t kMaxGoal = 31681;
// \dibitmap data starts at the bitmap's info header, so WriteBitmapFull leaves out this many
// leading bytes of the saved BMP.
constexpr int kBitmapFileHeaderSize = 14;
constexpr fw::TAlphaColor kOpaqueWhite = 0xFFFFFFFF;

// Writes the kind keywords and the data of one picture. The braces of the surrounding "{\pict"
// group belong to the caller, which must write the goal size and the tag before it calls any of
// these methods, because the data comes last in the group.
struct PictureWriter {
    fw::TStream& stream;
    TQXRTFOptions options;
    TQXGraphicHandler& handler = QXGraphicHandler();

    void Write(fw::ByteView s) { stream.WriteBytes(s); }
    bool CanWriteBitmaps() const { return handler.CanWriteGraphicType(qxgtBitmap); }

    /// The picture's bytes from `skipBytes` on; its kind is PNG while it is written when `asPng`.
    void WritePicture(TQXGraphicFM& p, int skipBytes, bool asPng)
    {
        // The caller's picture is changed only for the duration of the save; the guard puts the
        // kind back on the early return and on an exception too.
        const TQXGraphicType saved = p.GraphicType;
        fw::ScopeGuard restore([&] { p.GraphicType = saved; });
        if (asPng)
            p.GraphicType = qxgtPNG;
        TQXRawByteString data = QXFSavePictureBinaryWithoutSize(&p, true);
        const auto skip = static_cast<std::size_t>(skipBytes);
        // Data no longer than the skipped header writes nothing. Without this test the unsigned
        // subtractions below would wrap round to a huge size.
        if (skip >= data.size())
            return;
        // The number after \bin must be exactly the count of raw bytes that follow the single
        // space, since a reader takes them blindly, braces included. With 1014 bytes and a skip of
        // 14 it is "{\bin1000 ".
        if (options.Has(qxrtfSavePicturesBinary)) {
            Write(fw::Format("{\\bin%d ", static_cast<long long>(data.size() - skip)));
            Write(fw::ByteView(data).substr(skip));
            Write("}");
            return;
        }
        static constexpr char kHex[] = "0123456789ABCDEF";
        std::string hex;
        hex.reserve((data.size() - skip) * 2);
        // Two digits a byte, high half first: 0x4A becomes "4A".
        for (std::size_t i = skip; i < data.size(); ++i) {
            auto b = static_cast<unsigned char>(data[i]);
            hex += kHex[b >> 4];
            hex += kHex[b & 15];
        }
        Write(hex);
    }

    // False means that no PNG could be made and that nothing has been written, so the caller can
    // still choose another form for the same group.
    bool WriteAsPng(TQXGraphicFM& image)
    {
        // Owns the converted copy until the data is out; `p` only borrows it, or points at `image`
        // when that is already a PNG.
        fw::Owned<TQXRasterGraphicFM> converted;
        TQXGraphicFM* p = &image;
        if (image.GetWritableGraphicType() != qxgtPNG) {
            converted = handler.GraphicToPng(&image);
            p = converted.get();
        }
        if (!p)
            return false;
        Write(fw::Format("\\pngblip\\picw%d\\pich%d ", p->Width(), p->Height()));
        WritePicture(*p, 0, true);
        return true;
    }

    void WriteBitmapFull(TQXGraphicFM& image)
    {
        // The kind must be bitmap before the data is fetched, as WritePicture with `asPng` false
        // saves the picture in whatever kind it has at that moment.
        const TQXGraphicType saved = image.GraphicType;
        fw::ScopeGuard restore([&] { image.GraphicType = saved; });
        image.GraphicType = qxgtBitmap;
        Write(fw::Format("\\dibitmap0\\wbmwidthbytes%d\\picw%d\\pich%d ", handler.GetBitmapScanLineWidth(&image),
            image.Width(), image.Height()));
        WritePicture(image, kBitmapFileHeaderSize, false);
    }

    void WritePotentiallyTransparentBitmap(TQXRasterGraphicFM& raster)
    {
        // Bitmap when PNG is not preferred and bitmaps can be written, and also whenever there is
        // no PNG class, even if the option asks for PNG. The rest goes out as PNG, without the
        // white backing.
        if ((!options.Has(qxrtfPNGInsteadOfBitmap) && CanWriteBitmaps()) || !handler.IsPngClassAssigned()) {
            auto backed = handler.CreateBitmap(raster.Width(), raster.Height(), false, kOpaqueWhite);
            handler.AssignToBitmap(&raster, *backed, kOpaqueWhite, true);
            WriteBitmapFull(*backed);
        } else
            WriteAsPng(raster);
    }
};

} // namespace

void QXSaveImageToRTF(fw::TStream& stream, TQXStyle& style, TQXGraphicFM* image, TQXStyleLength imageWidth,
    TQXStyleLength imageHeight, TQXRTFOptions options, TQXAnimator* animator, fw::TAlphaColor, int id, bool saveId)
{
    // Returns before the group is opened, so a null picture leaves no empty "{\pict}" behind.
    if (!image)
        return;
    PictureWriter w{stream, options};
    w.Write("{\\pict");
    std::int64_t width = style.StandardPixelsToTwips(image->Width());
    std::int64_t height = style.StandardPixelsToTwips(image->Height());
    // Here `imageWidth` and `imageHeight` serve only as switches: a positive one makes the frame's
    // pixel size count, otherwise the size computed from the picture's own pixels stays. An
    // animator that keeps the scale takes the other branch, like a still picture.
    if (animator && animator->ExportIgnoresScale()) {
        int cx = 0, cy = 0;
        animator->GetExportImageSize(cx, cy);
        if (imageWidth > 0 && cx > 0)
            width = style.StandardPixelsToTwips(cx);
        if (imageHeight > 0 && cy > 0)
            height = style.StandardPixelsToTwips(cy);
    } else {
        if (imageWidth > 0 && image->Width() > 0)
            width = style.GetAsTwips(imageWidth);
        if (imageHeight > 0 && image->Height() > 0)
            height = style.GetAsTwips(imageHeight);
    }
    const std::int64_t largest = std::max(width, height);
    // Both sides shrink by the same factor, so the proportions hold: 40000 x 20000 becomes 31681 x
    // 15840. Multiplying first keeps the precision and needs the 64-bit type, as 70000 * 31681 no
    // longer fits in 32 bits.
    if (largest > kMaxGoal) {
        width = width * kMaxGoal / largest;
        height = height * kMaxGoal / largest;
    }
    w.Write(fw::Format("\\picwgoal%d\\pichgoal%d", width, height));
    if (saveId)
        w.Write(fw::Format("\\bliptag%d", id));

    const TQXGraphicType type = GetWritableGraphicType(image);
    // An animator leads into this branch even for a bitmap, because its frame is written and not
    // the picture itself.
    if (type != qxgtBitmap || animator) {
        if (type == qxgtJPEG && options.Has(qxrtfSaveJpegAsJpeg) && !animator) {
            w.Write(fw::Format("\\jpegblip\\picw%d\\pich%d ", image->Width(), image->Height()));
            w.WritePicture(*image, 0, false);
        } else if (animator) {
            int cx = 0, cy = 0;
            animator->GetExportImageSize(cx, cy);
            // An export size of zero still gives a bitmap of at least 1 x 1 pixel.
            auto frame = w.handler.CreateBitmap(std::max(cx, 1), std::max(cy, 1), false, 0);
            // The canvas is handed back to DoneDrawing before the frame is read. If no canvas can
            // be had, the frame is written as it was created.
            if (fw::Owned<TQXFMXCanvas> canvas = style.GetGraphicInterface().InitDrawing(&frame->Canvas(), false)) {
                animator->DrawForExport(*canvas);
                style.GetGraphicInterface().DoneDrawing(std::move(canvas), false);
            }
            frame->Changed();
            // Taken by every kind other than PNG that got this far, and by PNG when the option to
            // keep it is off and bitmaps can be written. A PNG that fails either condition is
            // written as it is, in the last branch.
            w.WritePotentiallyTransparentBitmap(*frame);
        } else if (type != qxgtPNG || (!options.Has(qxrtfSavePngAsPng) && w.CanWriteBitmaps())) {
            const bool pngFirst = options.Has(qxrtfPNGInsteadOfBitmap) || !w.CanWriteBitmaps();
            // PNG is tried from the original picture first; a failed conversion has written
            // nothing, so the bitmap can follow in the same group.
            if (!pngFirst || !w.WriteAsPng(*image)) {
                auto raster = w.handler.CreateBitmap(image->Width(), image->Height(), false, 0);
                w.handler.AssignToBitmap(image, *raster, kOpaqueWhite, false);
                w.WritePotentiallyTransparentBitmap(*raster);
            }
        } else
            w.WriteAsPng(*image);
    } else if (options.Has(qxrtfPNGInsteadOfBitmap) && w.handler.IsPngClassAssigned()) {
        w.WriteAsPng(*image);
    } else
        w.WriteBitmapFull(*image);
    w.Write("}");
}

void QXSaveImageListImageToRTF(fw::TStream& stream, const fw::TImageList* imageList, int imageIndex,
    TQXRTFOptions options, fw::TAlphaColor, int id, bool saveId, int imageWidth, int imageHeight)
{
    // Tested before anything is written, so a bad index leaves the stream untouched.
    if (!imageList || imageIndex < 0 || imageIndex >= imageList->Count())
        return;
    PictureWriter w{stream, options};
    w.Write("{\\pict");
    if (saveId)
        w.Write(fw::Format("\\bliptag%d", id));
    // A zero or negative size becomes one pixel; a 16-pixel side later gives a goal of 16 * 15 =
    // 240 twips.
    imageWidth = std::max(imageWidth, 1);
    imageHeight = std::max(imageHeight, 1);
    auto raster = w.handler.CreateBitmap(imageWidth, imageHeight, true, 0);
    fw::TCanvas& canvas = raster->Canvas();
    // If the scene cannot begin, the drawing is skipped but the group is still completed, with the
    // raster as it was created.
    if (canvas.BeginScene()) {
        imageList->Draw(canvas, fw::TRectF(0, 0, float(imageWidth), float(imageHeight)), imageIndex);
        canvas.EndScene();
    }
    raster->Changed();
    // A list image has no resolution of its own: 15 twips a pixel, whatever the sheet's.
    w.Write(fw::Format("\\picwgoal%d\\pichgoal%d", raster->Width() * 15, raster->Height() * 15));
    w.WritePotentiallyTransparentBitmap(*raster);
    w.Write("}");
}

} // namespace folian
