// Shape items in HTML, RTF and DOCX: each format gets a picture of the shape, drawn at the format's
// resolution, with the item's border where the format has one for a run.

#include "report/visuals/fmxQXReportShapeItem.h"

#include "document/fmxCQXData.h"
#include "document/fmxQXDataRootPropsEx.h"
#include "formats/docx/fmxQXDocX.h"
#include "formats/html/fmxQXHtmlSaving.h"
#include "formats/rtf/fmxQXRTFWrite.h"
#include "foundation/fmxQXColorFuncs.h"
#include "foundation/fmxQXDocXSaveFuncs.h"
#include "foundation/fmxQXHtmlSave.h"
#include "foundation/fmxQXStrFuncs.h"
#include "framework/core/fwFormat.h"
#include "framework/core/fwStream.h"
#include "graphics/fmxQXGrHandler.h"
#include "graphics/fmxQXGraphicsFM.h"
#include "style/fmxQXStyle.h"

#include <cmath>

namespace tabulon::visuals {

using namespace folian;

namespace {

/// The picture as PNG (or JPEG where PNG cannot be made); null when neither takes it, and the bitmap is
/// used as it is.
fw::Owned<TQXGraphicFM> Compressed(const TQXRasterGraphicFM& bitmap)
{
    TQXGraphicType type = qxgtPNG;
    fw::Owned<TQXGraphicFM> picture = QXGraphicHandler().CreateGraphicByType(type);
    // `type` is changed in the same expression that asks for the JPEG picture, so below it names
    // the format that was really created.
    if (!picture)
        picture = QXGraphicHandler().CreateGraphicByType(type = qxgtJPEG);
    if (!picture)
        return nullptr;
    // A picture that refuses the bitmap counts like a missing format: the caller gets null and
    // falls back on the bitmap. Exceptions of other kinds pass through.
    try {
        picture->Assign(&bitmap);
    } catch (const fw::Exception&) {
        return nullptr;
    }
    // Pictures of every kind share one raster class, and assigning takes the source's kind too.
    picture->GraphicType = type;
    return picture;
}

bool HasBorder(const TQXShapeItemInfo& item)
{
    // The RTF colour table, the RTF run and the DOCX run properties all ask this one test, so they
    // agree on whether there is a border. A width without a colour, or a colour without a width,
    // gives none.
    return item.BorderWidth > 0 && item.BorderColor != 0;
}

} // namespace

// HTML -----------------------------------------------------------------------------------------------

void TQXShapeItemInfo::SaveToHTML(fw::TStream& stream, TCustomQXData* qxData, int itemNo,
    const fw::UnicodeString& /*text*/, TQXHTMLSavingData& savingData)
{
    // Without a document or a style no length can be converted, and the item writes nothing.
    TQXStyle* style = qxData ? qxData->GetQXStyle() : nullptr;
    if (!style)
        return;
    // 96 pixels per inch is the CSS pixel, so the picture has the item's size on the page. The
    // page colour is painted behind the shape in the bitmap itself.
    fw::Owned<TQXRasterGraphicFM> bitmap = GetBitmap(style, savingData.CurrentFileColor, false, 96, nullptr, qxData);
    fw::Owned<TQXGraphicFM> compressed = Compressed(*bitmap);
    // A plain pointer into whichever of the two owners holds the result; both live until the
    // method ends.
    TQXGraphicFM* picture = compressed ? compressed.get() : bitmap.get();
    const fw::UnicodeString location = qxData->DoSavePicture(qxsfHTML, qxData, itemNo, savingData.ImagesPrefix,
        savingData.Path, savingData.ImgSaveNo, savingData.ImageOptions.Has(qxhtmlsioOverrideImages),
        savingData.ImageOptions.Has(qxhtmlsioInlineImages), savingData.CurrentFileColor, picture, false);
    // An empty location means there is no picture to refer to, so no image element is written.
    if (!location.empty())
        stream.WriteBytes(GetImageHTMLString(qxData, itemNo, location, Alt, false, savingData));
}

// RTF ------------------------------------------------------------------------------------------------

void TQXShapeItemInfo::FillRTFTables(TCustomQXRTFTables* rtfTables, TQXIntegerList*, TCustomQXData*)
{
    // Colours are collected before the text is written, because `SaveRTF` refers to the border
    // colour by its index in this table.
    if (rtfTables && HasBorder(*this))
        rtfTables->AddColor(BorderColor);
}

void TQXShapeItemInfo::SaveRTF(fw::TStream& stream, TCustomQXData* qxData, int itemNo, int /*level*/,
    TQXRTFSavingData& savingData, TQXRTFDocType /*docType*/, bool hiddenParent)
{
    TQXStyle* style = qxData ? qxData->GetQXStyle() : nullptr;
    if (!style)
        return;
    const bool hidden = hiddenParent || Hidden;
    // Hidden text gets a group of its own around the item's group, giving {\v{...}}. The test is
    // repeated at the end to close it, so every path between must leave the braces balanced.
    if (hidden)
        stream.WriteBytes("{\\v");
    stream.WriteBytes("{");
    if (HasBorder(*this)) {
        // Without tables, or when the lookup gives a negative index, the border refers to entry 0
        // of the colour table. The width is written in twips, the unit of \brdrw.
        const int colorIndex = savingData.RTFTables ? savingData.RTFTables->GetColorIndex(BorderColor) : 0;
        stream.WriteBytes(
            fw::Format("\\chbrdr\\brdrs\\brdrw%d\\brdrcf%d", style->GetAsTwips(BorderWidth), std::max(colorIndex, 0)));
    }
    TQXDataRootProperties* root = qxData->GetRootProperties();
    const TQXRTFOptions options = root ? root->RTFOptions : TQXRTFOptions{};
    fw::Owned<TQXRasterGraphicFM> bitmap
        = GetBitmap(style, QX_GetColor(nullptr, qxData->GetColor(), qxcmPrinterColor, false), false,
            style->UnitsPixelsPerInch(), nullptr, qxData);
    // Compression is tried when either PNG option is set. Otherwise, or when it fails, the bitmap
    // itself goes to the writer.
    fw::Owned<TQXGraphicFM> compressed
        = options.Has(qxrtfSavePngAsPng) || options.Has(qxrtfPNGInsteadOfBitmap) ? Compressed(*bitmap) : nullptr;
    int id = 0;
    const bool hasId = qxData->GetRTFObjectId(itemNo, id);
    QXSaveImageToRTF(
        stream, *style, compressed ? compressed.get() : bitmap.get(), 0, 0, options, nullptr, 0xFFFFFFFF, id, hasId);
    stream.WriteBytes("}");
    if (hidden)
        stream.WriteBytes("}");
}

// DOCX -----------------------------------------------------------------------------------------------

void TQXShapeItemInfo::SaveOOXML(
    fw::TStream& stream, TCustomQXData* qxData, int itemNo, TQXDocXSavingData& savingData, bool /*hiddenParent*/)
{
    TQXStyle* style = qxData ? qxData->GetQXStyle() : nullptr;
    if (!style)
        return;
    fw::Owned<TQXRasterGraphicFM> bitmap
        = GetBitmap(style, QX_GetColor(nullptr, qxData->GetColor(), qxcmPrinterColor, false), false,
            style->UnitsPixelsPerInch(), nullptr, qxData);
    fw::Owned<TQXGraphicFM> compressed = Compressed(*bitmap);
    const TQXGraphicFM& stored = compressed ? *compressed : *bitmap;
    // The extent comes from the pixels of the stored picture and not from the item's `Width` and
    // `Height`, since the picture also holds the inner spacing and its sides were rounded and
    // limited. DOCX measures in EMU, 914,400 to the inch.
    const std::int64_t width = style->GetAsEMU(style->StandardPixelsToUnits(stored.Width()));
    const std::int64_t height = style->GetAsEMU(style->StandardPixelsToUnits(stored.Height()));

    // Both counters are raised before use: with `ImageIndex` at 2, this picture's file name starts
    // with img3.
    ++savingData.ImageIndex;
    ++savingData.DrawingIndex;
    const TQXAnsiString fileName
        = fw::Format("img%d.%s", savingData.ImageIndex, QXGraphicHandler().GetGraphicExt(&stored));
    std::vector<TQXAnsiString>& images = savingData.CurCatalog().Images;
    // Must come before the relation id is formed, which is the size of this list: the first
    // picture of a catalogue becomes prId1. File names count on through `ImageIndex` instead, so
    // the two numbers can differ.
    images.push_back(fileName);
    savingData.AddGraphic(stored, fileName);

    TQXObjectExportProperties props;
    InitAdditionalOOXMLProperties(qxData, itemNo, savingData, props);
    qxData->GetObjectPropertiesForSaving(itemNo, qxsfDocX, props);
    // A numeric id from the object's properties replaces the counted one, and text that is no
    // number leaves it as it is. The result is stored back, so after an id of 12 the next drawing
    // starts from 13.
    savingData.DrawingIndex = static_cast<int>(QXStrToIntDefW(props.Id, savingData.DrawingIndex));

    TQXDocXImage image;
    image.PictureName = QX_ProcessOOXMLStrA(fileName, true, true);
    image.RelationId = fw::Format("prId%d", int(images.size()));
    image.Name = props.Name;
    image.Width = width;
    image.Height = height;
    image.VAlign = VAlign;
    image.VSpacing = style->GetAsEMU(OuterVSpacing);
    image.HSpacing = style->GetAsEMU(OuterHSpacing);
    image.DrawingId = savingData.DrawingIndex;
    image.BorderExtent = style->GetAsEMU(BorderWidth);
    image.BorderColor = BorderColor;
    QX_SaveDocXImage(stream, image);
}

TQXAnsiString TQXShapeItemInfo::GetAdditionalOOXMLRunProperties(
    TCustomQXData* qxData, int /*itemNo*/, TQXDocXSavingData& /*savingData*/)
{
    TQXStyle* style = qxData ? qxData->GetQXStyle() : nullptr;
    if (!style || !HasBorder(*this))
        return {};
    // The border size w:sz is in eighths of a point and a twip is a twentieth of a point, hence
    // the factor 8 / 20: 20 twips, one point, give 8, and 30 twips give 12. Dividing by 20.0 keeps
    // the fraction for the rounding.
    const int eighths = fw::Round(style->GetAsTwips(BorderWidth) * 8 / 20.0);
    return fw::Format("<w:bdr w:val=\"single\" w:sz=\"%d\" w:space=\"0\" w:color=\"%s\"/>", eighths,
        QX_GetColorHex(BorderColor, true));
}

} // namespace tabulon::visuals
