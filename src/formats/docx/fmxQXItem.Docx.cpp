// The WordprocessingML of items: the base's empty hooks, pictures, image-list pictures, horizontal lines,
// tabs, labels, the fields (sequence, page number and count, table of contents) and controls.

#include "formats/docx/fmxQXDocX.h"

#include "document/fmxCQXData.h"
#include "document/fmxQXDataRootPropsEx.h"
#include "foundation/fmxQXDocXSaveFuncs.h"
#include "foundation/fmxQXHtmlSave.h"
#include "foundation/fmxQXStr.h"
#include "foundation/fmxQXStrFuncs.h"
#include "foundation/fmxQXUni.h"
#include "framework/core/fwFormat.h"
#include "framework/core/fwScopeGuard.h"
#include "framework/core/fwStream.h"
#include "graphics/fmxQXGrCache.h"
#include "graphics/fmxQXGrHandler.h"
#include "graphics/fmxQXGraphicsFM.h"
#include "items/fmxQXFieldItems.h"
#include "items/fmxQXItem.Break.h"
#include "items/fmxQXItem.Control.h"
#include "items/fmxQXItem.Label.h"
#include "items/fmxQXItem.Pictures.h"
#include "items/fmxQXItem.Tab.h"
#include "items/fmxQXTOCItem.h"
#include "style/fmxQXStyle.h"
#include "viewer/fmxQXAnimator.h"

#include <cmath>

namespace folian {

// The base

void TCustomQXItemInfo::SaveOOXML(fw::TStream&, TCustomQXData*, int, TQXDocXSavingData&, bool) { }

// The hooks before and after the run are empty here, so an item without a wrapper adds nothing
// around its run. The field items override both as a pair, one opening an element and the other
// closing it.
void TCustomQXItemInfo::SaveOOXMLBeforeRun(fw::TStream&, TCustomQXData*, int, TQXDocXSavingData&, bool) { }

void TCustomQXItemInfo::SaveOOXMLAfterRun(fw::TStream&, TCustomQXData*, int, TQXDocXSavingData&, bool) { }

// Returns elements to be added to the run's properties; empty means none. Pictures and labels
// override it to give their border.
TQXAnsiString TCustomQXItemInfo::GetAdditionalOOXMLRunProperties(TCustomQXData*, int, TQXDocXSavingData&)
{
    return {};
}

// Supplies the default id and name from the drawing counter, so the counter must be advanced
// first. At 7 the result is the id "7" and the name "Pic 7", which the host may then replace.
void TCustomQXItemInfo::InitAdditionalOOXMLProperties(
    TCustomQXData*, int, TQXDocXSavingData& savingData, TQXObjectExportProperties& props)
{
    props.Id = fw::Format(u"%d", savingData.DrawingIndex);
    props.Name = fw::Format(u"Pic %d", savingData.DrawingIndex);
}

namespace {

/// Advances the drawing counter and lets the item and then the host name the drawing; the counter takes
/// the host's id.
TQXObjectExportProperties DrawingProperties(
    TCustomQXItemInfo& item, TCustomQXData* qxData, int itemNo, TQXDocXSavingData& savingData)
{
    // The order matters: the counter moves on, the item fills in defaults from it, the host may
    // change them, and the counter is read back. If the host sets the id to 50, this drawing is 50
    // and the next default is 51. Callers must read DrawingIndex only after this call.
    ++savingData.DrawingIndex;
    TQXObjectExportProperties props;
    item.InitAdditionalOOXMLProperties(qxData, itemNo, savingData, props);
    qxData->GetObjectPropertiesForSaving(itemNo, qxsfDocX, props);
    savingData.DrawingIndex = static_cast<int>(QXStrToIntW(props.Id));
    return props;
}

/// "<w:bdr .../>" of a border `sizeEighths` wide, `space` points from the content.
TQXAnsiString BorderElement(std::int64_t sizeEighths, int space, fw::TAlphaColor color)
{
    return fw::Format("<w:bdr w:val=\"single\" w:sz=\"%d\" w:space=\"%d\" w:color=\"%s\"/>", sizeEighths, space,
        QX_GetColorHex(color, true));
}

/// `Spacing` in whole points.
int SpacingPoints(TQXStyle& style, TQXStyleLength spacing)
{
    // A point is 20 twips. Dividing by 20.0 keeps the fraction for rounding, so 30 twips become
    // 1.5 and then 2 points.
    return static_cast<int>(std::lround(style.GetAsTwips(spacing) / 20.0));
}

/// The text of a label: one symbol element per character in a symbol font, else a text element.
void WriteLabelText(fw::TStream& stream, TCustomQXData* qxData, int textStyleNo, const TQXUnicodeString& text)
{
    TQXStyle& style = *qxData->GetQXStyle();
    // A style number outside the list is tolerated and takes the plain text path.
    if (textStyleNo >= 0 && textStyleNo < style.TextStyles()->Count()
        && style.TextStyles()->Items(textStyleNo)->IsSymbolCharset()) {
        const TQXAnsiString font = QX_MakeOOXMLStrW(style.TextStyles()->Items(textStyleNo)->FontName);
        // Each UTF-16 unit becomes one element with at least four uppercase hex digits, so the
        // character 0xB7 is written as 00B7.
        for (char16_t c : text)
            stream.WriteBytes(fw::Format("<w:sym w:font=\"%s\" w:char=\"%s\"/>", font, fw::Format("%.4X", int(c))));
        return;
    }
    QX_WriteXMLString(stream, "w:t", QX_MakeOOXMLStrW(text));
}

} // namespace

// Pictures

void TQXGraphicItemInfo::SaveOOXML(
    fw::TStream& stream, TCustomQXData* qxData, int itemNo, TQXDocXSavingData& savingData, bool)
{
    TQXStyle& style = *qxData->GetQXStyle();
    bool wasActive = false;
    TQXGraphicFM* graphic = GraphicHolder().GetGraphicTemporary(wasActive);
    // Returns the graphic to its holder on every way out, including the early return and
    // exceptions. Being declared before frame and converted, it runs after those two are
    // destroyed.
    fw::ScopeGuard giveBack([&] { GraphicHolder().FinalizeGetGraphicTemporary(wasActive); });
    if (!graphic)
        return;
    // An animation frame is preferred, then a converted copy, then the graphic itself. The
    // reference stored may point into either owner, so both must live until the end of the method.
    fw::Owned<TQXGraphicFM> frame = GetAnimationFrame(graphic, style);
    fw::Owned<TQXGraphicFM> converted = frame ? nullptr : QXDocXConvertGraphic(*graphic);
    const TQXGraphicFM& stored = frame ? *frame : converted ? *converted : *graphic;
    int width = ImageWidth, height = ImageHeight;
    // The item's own size applies only when it is positive and no frame is used; otherwise the
    // size comes from the stored graphic. Width and height are decided separately, so one can be
    // set and the other natural.
    if (frame || width <= 0)
        width = style.StandardPixelsToUnits(stored.Width());
    if (frame || height <= 0)
        height = style.StandardPixelsToUnits(stored.Height());
    // File names are numbered across the whole package, relation ids within one part. If a header
    // saves img1 and the body then saves its first picture, that one is img2 but has the id prId1
    // in the body's relationships.
    ++savingData.ImageIndex;
    const TQXAnsiString fileName
        = fw::Format("img%d.%s", savingData.ImageIndex, QXGraphicHandler().GetGraphicExt(&stored));
    std::vector<TQXAnsiString>& images = savingData.CurCatalog().Images;
    images.push_back(fileName);
    savingData.AddGraphic(stored, fileName);
    const TQXObjectExportProperties props = DrawingProperties(*this, qxData, itemNo, savingData);
    TQXDocXImage image;
    image.PictureName = QX_ProcessOOXMLStrA(fileName, true, true);
    // Taken after the push, so the size is the one-based position that SaveDocRelations also uses
    // for its ids.
    image.RelationId = fw::Format("prId%d", int(images.size()));
    image.Title = Alt;
    image.Name = props.Name;
    image.Width = style.GetAsEMU(width);
    image.Height = style.GetAsEMU(height);
    image.VAlign = VAlign;
    image.VSpacing = style.GetAsEMU(OuterVSpacing);
    image.HSpacing = style.GetAsEMU(OuterHSpacing);
    image.DrawingId = savingData.DrawingIndex;
    image.BorderExtent = style.GetAsEMU(BorderWidth);
    image.BorderColor = BorderColor;
    image.BackgroundColor = BackgroundColor;
    image.SVG = QXGraphicHandler().GetGraphicType(&stored) == qxgtSVG;
    QX_SaveDocXImage(stream, image);
}

TQXAnsiString TQXGraphicItemInfo::GetAdditionalOOXMLRunProperties(TCustomQXData* qxData, int, TQXDocXSavingData&)
{
    // A zero colour means no border, just as a width of zero or less does.
    if (BorderWidth <= 0 || BorderColor == 0)
        return {};
    TQXStyle& style = *qxData->GetQXStyle();
    // A point is 12700 EMU and the border size is in eighths of a point, so a width of 19050 EMU,
    // or 1.5 points, gives 12.
    return BorderElement(
        std::llround(style.GetAsEMU(BorderWidth) * 8.0 / 12700.0), SpacingPoints(style, Spacing), BorderColor);
}

// Image-list pictures are registered with the saving data, which hands back the file name and
// relation id, instead of being added to the part's catalog as ordinary pictures are.
void TQXBulletItemInfo::SaveOOXML(
    fw::TStream& stream, TCustomQXData* qxData, int itemNo, TQXDocXSavingData& savingData, bool)
{
    TQXStyle& style = *qxData->GetQXStyle();
    ++savingData.DrawingIndex;
    const float ppi = qxData->GetPixelsPerInch();
    int width = 0, height = 0;
    DoGetImageSize(width, height, &style, ppi, nullptr);
    TQXAnsiString fileName, relId;
    savingData.AddImageListImage(ImageList(), GetImageIndex(false), width, height, fileName, relId);
    // No relation id means there is no picture to refer to, so an empty text element takes its
    // place in the run.
    if (relId.empty()) {
        stream.WriteBytes("<w:t/>");
        return;
    }
    // Undoes the increment made at the top, because DrawingProperties advances the counter itself;
    // without this each such picture would use up two numbers.
    --savingData.DrawingIndex;
    const TQXObjectExportProperties props = DrawingProperties(*this, qxData, itemNo, savingData);
    TQXDocXImage image;
    image.PictureName = QX_ProcessOOXMLStrA(fileName, true, true);
    image.RelationId = relId;
    image.Title = Alt;
    image.Name = props.Name;
    // The size is in pixels at the document's resolution, so it is turned into style units with
    // the same ppi before the conversion to EMU.
    image.Width = style.GetAsEMU(style.PixelsToUnits(float(width), ppi));
    image.Height = style.GetAsEMU(style.PixelsToUnits(float(height), ppi));
    image.VAlign = VAlign;
    image.VSpacing = style.GetAsEMU(OuterVSpacing);
    image.HSpacing = style.GetAsEMU(OuterHSpacing);
    image.DrawingId = savingData.DrawingIndex;
    QX_SaveDocXImage(stream, image);
}

// Horizontal line

void TQXBreakItemInfo::SaveOOXML(fw::TStream& stream, TCustomQXData* qxData, int, TQXDocXSavingData& savingData, bool)
{
    TQXStyle& style = *qxData->GetQXStyle();
    // The height has a floor of 5 twips, a quarter of a point, so that a line of zero width still
    // shows.
    const TQXAnsiString height = style.GetCSSSize(std::max(LineWidth, style.TwipsToUnits(5)));
    TQXAnsiString noShade, fill;
    // The 3D style has a fixed grey fill and keeps the shading; other styles switch it off and use
    // their own colour. The quotes are part of fill, since the format string below adds none.
    if (Style == qxbs3d)
        fill = "\"#a0a0a0\"";
    else {
        noShade = " o:hrnoshade=\"t\"";
        // A zero colour is drawn as black. The alpha byte is dropped, so 0xFF3366CC becomes
        // "#3366cc".
        const fw::TAlphaColor c = Color == 0 ? 0xFF000000 : Color;
        fill = fw::Format("\"#%.2x%.2x%.2x\"", int((c >> 16) & 0xFF), int((c >> 8) & 0xFF), int(c & 0xFF));
    }
    // The counter is raised with each line written, which keeps the shape ids distinct within the
    // save.
    stream.WriteBytes(fw::Format("<w:pict><v:rect id=\"hr%d\" style=\"width:0;height:%s\" o:hralign=\"center\" "
                                 "o:hrstd=\"t\"%s o:hr=\"t\" fillcolor=%s stroked=\"f\"/></w:pict>",
        savingData.BreakIndex++, height, noShade, fill));
}

// Tab

void TQXTabItemInfo::SaveOOXML(fw::TStream& stream, TCustomQXData*, int, TQXDocXSavingData&, bool)
{
    stream.WriteBytes("<w:tab/>");
}

// Label

void TQXLabelItemInfo::SaveOOXML(fw::TStream& stream, TCustomQXData* qxData, int, TQXDocXSavingData&, bool)
{
    WriteLabelText(stream, qxData, GetTextStyleNo(), Text());
}

// Works like the picture border but goes through twips: 20 twips make a point, so a width of 10
// twips gives 4 eighths.
TQXAnsiString TQXLabelItemInfo::GetAdditionalOOXMLRunProperties(TCustomQXData* qxData, int, TQXDocXSavingData&)
{
    if (BorderWidth <= 0 || BorderColor == 0)
        return {};
    TQXStyle& style = *qxData->GetQXStyle();
    return BorderElement(
        std::llround(style.GetAsTwips(BorderWidth) * 8.0 / 20.0), SpacingPoints(style, Spacing), BorderColor);
}

// Fields

namespace {

// Each switch begins with its own space so that it can be joined straight to the field name. The
// case of the keyword selects the case of the result, and other types add no switch.
const char* SeqSwitch(TQXSeqType type)
{
    switch (type) {
    case qxseqLowerAlpha:
        return " \\* alphabetic";
    case qxseqUpperAlpha:
        return " \\* ALPHABETIC";
    case qxseqLowerRoman:
        return " \\* roman";
    case qxseqUpperRoman:
        return " \\* ROMAN";
    default:
        return "";
    }
}

// Shared by the page number and page count fields. Unlike SeqSwitch it also names the decimal
// format explicitly.
const char* PageSwitch(TQXPageNumberType type)
{
    switch (type) {
    case qxpntDecimal:
        return " \\* Arabic";
    case qxpntDecimalDash:
        return " \\* ArabicDash";
    case qxpntLowerAlpha:
        return " \\* alphabetic";
    case qxpntUpperAlpha:
        return " \\* ALPHABETIC";
    case qxpntLowerRoman:
        return " \\* roman";
    case qxpntUpperRoman:
        return " \\* ROMAN";
    default:
        return "";
    }
}

// Closes the element opened by the SaveOOXMLBeforeRun methods of the field items below. Both sides
// write unconditionally, so the tags stay balanced.
constexpr fw::ByteView kFieldEnd = "</w:fldSimple>";

} // namespace

// The field element has to enclose the run, so it opens here and closes after it. A sequence
// "Figure" in lower roman restarted at 5 gives SEQ Figure \* roman \r 5 \* MERGEFORMAT; without
// Reset the \r part is left out and the count runs on.
void TQXSeqItemInfo::SaveOOXMLBeforeRun(fw::TStream& stream, TCustomQXData*, int, TQXDocXSavingData&, bool)
{
    stream.WriteBytes(fw::Format("<w:fldSimple w:instr=\" SEQ %s%s%s \\* MERGEFORMAT \">", QX_MakeOOXMLStrW(SeqName),
        SeqSwitch(GetNumberType()), Reset ? fw::Format(" \\r %d", StartFrom) : TQXAnsiString()));
}

void TQXSeqItemInfo::SaveOOXMLAfterRun(fw::TStream& stream, TCustomQXData*, int, TQXDocXSavingData&, bool)
{
    stream.WriteBytes(kFieldEnd);
}

void TQXPageNumberItemInfo::SaveOOXMLBeforeRun(fw::TStream& stream, TCustomQXData*, int, TQXDocXSavingData&, bool)
{
    stream.WriteBytes(fw::Format("<w:fldSimple w:instr=\" PAGE %s \\* MERGEFORMAT \">", PageSwitch(NumberType)));
}

// The text stored inside the field is the one for page 1, a provisional result until the reading
// program works out the real page.
void TQXPageNumberItemInfo::SaveOOXML(fw::TStream& stream, TCustomQXData*, int, TQXDocXSavingData&, bool)
{
    QX_WriteXMLString(stream, "w:t", QX_MakeOOXMLStrW(GetPageNumberText(1)));
}

void TQXPageNumberItemInfo::SaveOOXMLAfterRun(fw::TStream& stream, TCustomQXData*, int, TQXDocXSavingData&, bool)
{
    stream.WriteBytes(kFieldEnd);
}

void TQXPageCountItemInfo::SaveOOXMLBeforeRun(fw::TStream& stream, TCustomQXData*, int, TQXDocXSavingData&, bool)
{
    stream.WriteBytes(fw::Format("<w:fldSimple w:instr=\" NUMPAGES %s \\* MERGEFORMAT \">", PageSwitch(NumberType)));
}

// The number of pages is not computed here; the question mark stands until the field is updated.
void TQXPageCountItemInfo::SaveOOXML(fw::TStream& stream, TCustomQXData*, int, TQXDocXSavingData&, bool)
{
    stream.WriteBytes("<w:t>?</w:t>");
}

void TQXPageCountItemInfo::SaveOOXMLAfterRun(fw::TStream& stream, TCustomQXData*, int, TQXDocXSavingData&, bool)
{
    stream.WriteBytes(kFieldEnd);
}

void TQXTOCItemInfo::SaveOOXMLBeforeRun(fw::TStream& stream, TCustomQXData*, int, TQXDocXSavingData&, bool)
{
    stream.WriteBytes(fw::Format("<w:fldSimple w:instr=\" TOC \\o &quot;1-%d&quot; \\h \\z \\u \">", MaxLevel));
}

// Writes a fixed text as the field's content; the entries themselves appear when the field is
// updated.
void TQXTOCItemInfo::SaveOOXML(fw::TStream& stream, TCustomQXData*, int, TQXDocXSavingData&, bool)
{
    QX_WriteXMLString(stream, "w:t", QX_MakeOOXMLStrW(QXTOCSaveTextStr));
}

void TQXTOCItemInfo::SaveOOXMLAfterRun(fw::TStream& stream, TCustomQXData*, int, TQXDocXSavingData&, bool)
{
    stream.WriteBytes(kFieldEnd);
}

// Controls

void TQXControlItemInfo::SaveOOXML(
    fw::TStream& stream, TCustomQXData* qxData, int itemNo, TQXDocXSavingData& savingData, bool hiddenParent)
{
    // The host is asked first, and any text it returns replaces the control's own export. The text
    // is only encoded to UTF-8, not escaped, so it must already be valid markup for this place.
    TQXUnicodeString hostText;
    if (TQXDataRootEvents* events = qxData->GetRootEvents())
        hostText = events->SaveComponentToFile(u"", Control(), qxData, itemNo, qxsfDocX);
    if (!hostText.empty()) {
        stream.WriteBytes(QXUtf8Encode(hostText));
        return;
    }
    // A control that does not implement the export interface, or a null one, yields null here and
    // writes nothing.
    if (auto* exporter = dynamic_cast<IQXControlExport*>(Control()))
        exporter->ExportDocX(stream, qxData, itemNo, savingData, hiddenParent);
}

} // namespace folian
