// The saving context of a DOCX package: catalogs, pictures and image-list pictures.

#include "formats/docx/fmxQXDocX.h"

#include "foundation/fmxQXStr.h"
#include "foundation/fmxQXZip.h"
#include "framework/core/fwFormat.h"
#include "framework/drawing/fwCanvas.h"
#include "framework/drawing/fwImageList.h"
#include "graphics/fmxQXGrHandler.h"
#include "graphics/fmxQXGraphicsFM.h"

#include <algorithm>

namespace folian {

// Supplies header and footer part names, converts pictures to PNG, and keeps the state shared
// while a DOCX package is saved. Image-list pictures are stored in the zip once per list and
// index, while the parts that use them are recorded against CurPart, so CurPart must be set before
// a picture is added. HasImageListImagesFor later answers from those records.
fw::ByteView QXDocXHeaderFooterName(int index)
{
    static constexpr fw::ByteView names[6]
        = {"header", "footer", "headerFirstPage", "footerFirstPage", "headerEvenPages", "footerEvenPages"};
    // Out-of-range indices are clamped: -1 gives "header" and 9 gives "footerEvenPages".
    return names[std::clamp(index, 0, 5)];
}

// Null means no conversion was made: the graphic is neither an icon nor a bitmap, or it is a
// bitmap and no PNG class is assigned.
fw::Owned<TQXGraphicFM> QXDocXConvertGraphic(const TQXGraphicFM& graphic)
{
    const TQXGraphicHandler& handler = QXGraphicHandler();
    const TQXGraphicType type = handler.GetGraphicType(&graphic);
    if (type == qxgtIcon)
        return handler.IconToPng(&graphic);
    if (type == qxgtBitmap && handler.IsPngClassAssigned())
        return handler.GraphicToPng(&graphic);
    return nullptr;
}

void TQXDocXSavingData::AddGraphic(const TQXGraphicFM& graphic, fw::ByteView fileName)
{
    fw::TMemoryStream data;
    graphic.SaveToStream(data, true);
    const TQXRawByteString name = "word/media/" + TQXRawByteString(fileName);
    if (!FZip.Add(name, data.Memory(), static_cast<std::uint32_t>(data.Size())))
        throw EFolianError(TQXUnicodeString(errQXDocXImgSave));
}

// Finds or creates the entry for this list and picture type and returns its position, which
// becomes part of file names, so entries must not be reordered. The index must already be checked
// against the list.
int TQXDocXSavingData::GetImageListImageInfo(
    const fw::TImageList* imageList, int index, TQXDocXImageListPicType picType, bool& store)
{
    for (std::size_t i = 0; i < FImageLists.size(); ++i) {
        TQXDocXImageListItem& item = FImageLists[i];
        if (item.ImageList != imageList || item.PicsType != picType)
            continue;
        TQXDocXParts& parts = item.SavedIndices.at(static_cast<std::size_t>(index));
        // Must be read before Include, which makes the set non-empty. If the document body uses a
        // picture first and a header uses it next, store is true, then false.
        store = parts.IsEmpty();
        parts.Include(CurPart);
        return static_cast<int>(i);
    }
    TQXDocXImageListItem& item = FImageLists.emplace_back();
    item.ImageList = imageList;
    item.PicsType = picType;
    // Sized once, on the list's first use; an index beyond that count makes at() above throw on a
    // later call.
    item.SavedIndices.resize(static_cast<std::size_t>(imageList->Count()));
    item.SavedIndices[static_cast<std::size_t>(index)].Include(CurPart);
    store = true;
    return static_cast<int>(FImageLists.size() - 1);
}

bool TQXDocXSavingData::AddImageListImage(
    const fw::TImageList* imageList, int index, int width, int height, TQXAnsiString& fileName, TQXAnsiString& relId)
{
    fileName.clear();
    relId.clear();
    if (!imageList || index < 0 || index >= imageList->Count())
        return false;
    bool store = false;
    const int list = GetImageListImageInfo(imageList, index, qxdxilptPng, store);
    // List 0, picture 3 gives "bullet0_3.png" and "prId0_3", the same in each part that uses it.
    fileName = fw::Format("bullet%d_%d.png", list, index);
    relId = fw::Format("prId%d_%d", list, index);
    // Drawing happens only on first use, so that call's width and height fix the stored size;
    // later sizes have no effect on the file.
    if (store) {
        fw::Owned<TQXRasterGraphicFM> raster
            = QXGraphicHandler().CreateBitmap(std::max(width, 1), std::max(height, 1), true, 0);
        fw::TCanvas& canvas = raster->Canvas();
        if (canvas.BeginScene()) {
            imageList->Draw(canvas, fw::TRectF(0, 0, float(raster->Width()), float(raster->Height())), index);
            canvas.EndScene();
        }
        raster->Changed();
        raster->GraphicType = qxgtPNG;
        AddGraphic(*raster, fileName);
        HasPng = true;
    }
    return true;
}

bool TQXDocXSavingData::HasImageListImagesFor(TQXDocXPart part) const
{
    for (const TQXDocXImageListItem& item : FImageLists)
        for (const TQXDocXParts& parts : item.SavedIndices)
            if (parts.Has(part))
                return true;
    return false;
}

// Looks the marker up by address, not by content; 0 means no restart number is recorded for it.
int TQXDocXSavingData::RestartNumId(const TQXMarkerItemInfo* marker) const
{
    auto found = FRestartNumIds.find(marker);
    return found == FRestartNumIds.end() ? 0 : found->second;
}

} // namespace folian
