#include "formats/html/fmxQXHtmlSaving.h"

#include "document/fmxCQXData.h"
#include "formats/html/fmxQXHtmlSaveProps.h"
#include "foundation/fmxQXFileFuncs.h"
#include "foundation/fmxQXHtmlSave.h"
#include "foundation/fmxQXStrFuncs.h"
#include "framework/core/fwException.h"
#include "framework/core/fwStrUtils.h"
#include "framework/drawing/fwImageList.h"
#include "graphics/fmxQXGrHandler.h"
#include "graphics/fmxQXGrIn.h"
#include "graphics/fmxQXGraphicsFM.h"
#include "style/fmxQXStyle.h"

#include <filesystem>
#include <system_error>

namespace folian {

TQXAnsiString QXHTMLIndentString = " ";
TQXAnsiString QXCSSIndentString = " ";
bool FolianSaveDivInHTMLEx = false;
bool FolianSavePInHTML = true;

// --- Shared pictures

bool TQXSharedImageSaveInfo::IsEqual(const fw::TImageList* imageList, int imageIndex, const TQXGraphicFM* graphic,
    fw::TAlphaColor backColor, TQXSaveFormat format) const
{
    if (ImageList.Get() != imageList || ImageIndex != imageIndex || Graphic.Get() != graphic)
        return false;
    if (BackColor == backColor)
        return true;
    if (!graphic)
        return false;
    const TQXGraphicHandler& handler = QXGraphicHandler();
    if (!handler.IsTransparent(graphic))
        return false;
    return (format != qxsfHTML && format != qxsfMarkdown) || handler.IsHTMLGraphic(graphic);
}

const TQXSharedImageSaveInfo& TQXSharedImageSaveInfoList::Items(int index) const
{
    if (index < 0 || index >= Count())
        throw fw::EListError(u"List index out of bounds");
    return FItems[std::size_t(index)];
}

void TQXSharedImageSaveInfoList::Add(fw::TImageList* imageList, int imageIndex, TQXGraphicFM* graphic,
    fw::TAlphaColor backColor, const TQXUnicodeString& location)
{
    FItems.push_back({.Graphic = graphic,
        .ImageList = imageList,
        .ImageIndex = imageIndex,
        .BackColor = backColor,
        .Location = location});
    FIndex.emplace(Key{imageList, imageIndex, graphic}, Count() - 1);
}

int TQXSharedImageSaveInfoList::Find(const fw::TImageList* imageList, int imageIndex, const TQXGraphicFM* graphic,
    fw::TAlphaColor backColor, TQXSaveFormat format) const
{
    // A live entry is one whose objects are still there: a freed picture's address may come back.
    if (!imageList && !graphic)
        return -1;
    auto [first, last] = FIndex.equal_range(Key{imageList, imageIndex, graphic});
    for (auto it = first; it != last; ++it)
        if (FItems[std::size_t(it->second)].IsEqual(imageList, imageIndex, graphic, backColor, format))
            return it->second;
    return -1;
}

TQXUnicodeString TQXSharedImageSaveInfoList::FindImageLocation(const fw::TImageList* imageList, int imageIndex,
    const TQXGraphicFM* graphic, fw::TAlphaColor backColor, TQXSaveFormat format) const
{
    auto [first, last] = FIndex.equal_range(Key{imageList, imageIndex, graphic});
    for (auto it = first; it != last; ++it) {
        const TQXSharedImageSaveInfo& info = FItems[std::size_t(it->second)];
        if (!info.Location.empty() && info.IsEqual(imageList, imageIndex, graphic, backColor, format))
            return info.Location;
    }
    return {};
}

TQXUnicodeString TQXSharedImageSaveInfoList::SaveSharedImage(fw::TImageList* imageList, int imageIndex,
    TQXGraphicFM* graphic, fw::TAlphaColor backColor, TCustomQXData& qxData, int itemNo, const TQXUnicodeString& path,
    const TQXUnicodeString& imagesPrefix, int& imgSaveNo, bool overrideFiles, bool inlineImages, TQXSaveFormat format,
    int imageListWidth, int imageListHeight)
{
    TQXUnicodeString location = FindImageLocation(imageList, imageIndex, graphic, backColor, format);
    if (!location.empty())
        return location;
    if (imageList) {
        TQXStyle* style = qxData.GetQXStyle();
        if (!style)
            return {};
        TQXGraphicInterface& gi = style->GetGraphicInterface();
        float ppi = float(style->UnitsPixelsPerInch());
        float width = float(imageListWidth), height = float(imageListHeight);
        gi.GetImageListSize(imageList, imageIndex, ppi, width, height);
        fw::Owned<TQXRasterGraphicFM> bmp
            = QXGraphicHandler().CreateBitmap(fw::Round(width), fw::Round(height), true, backColor);
        if (bmp && !bmp->Empty()) {
            if (fw::Owned<TQXFMXCanvas> canvas = gi.InitDrawing(&bmp->Canvas(), false)) {
                gi.DrawImageList(canvas.get(), imageList, imageIndex, 0, 0, width, height, 0, ppi);
                gi.DoneDrawing(std::move(canvas), false);
            }
            location = qxData.DoSavePicture(format, &qxData, itemNo, imagesPrefix, path, imgSaveNo, overrideFiles,
                inlineImages, backColor, bmp.get(), false);
        }
    } else if (graphic)
        location = qxData.DoSavePicture(format, &qxData, itemNo, imagesPrefix, path, imgSaveNo, overrideFiles,
            inlineImages, backColor, graphic, false);
    location = QXGetHTMLPath(location);
    Add(imageList, imageIndex, graphic, backColor, location);
    return location;
}

// --- Picture files made by a save

namespace {

thread_local TQXPictureFilesMade* tPictureFilesMade = nullptr;

} // namespace

TQXPictureFilesMade::TQXPictureFilesMade() : FOuter(tPictureFilesMade)
{
    tPictureFilesMade = this;
}

TQXPictureFilesMade::~TQXPictureFilesMade()
{
    tPictureFilesMade = FOuter;
    if (FOuter)
        FOuter->FFiles.insert(FOuter->FFiles.end(), FFiles.begin(), FFiles.end());
}

void TQXPictureFilesMade::Remove() noexcept
{
    for (const std::filesystem::path& file : FFiles) {
        std::error_code error;
        std::filesystem::remove(file, error);
    }
    FFiles.clear();
}

void TQXPictureFilesMade::Add(const std::filesystem::path& file)
{
    if (tPictureFilesMade)
        tPictureFilesMade->FFiles.push_back(file);
}

// --- The saving context

TQXHTMLSavingData::TQXHTMLSavingData() : IndentStep(QXHTMLIndentString), CSSIndentStep(QXCSSIndentString) { }

void TQXHTMLSavingData::AssignProps(const TQXHTMLSaveProperties& props)
{
    Encoding = props.Encoding();
    EncodingStr = props.EncodingStr();
    HTMLVersion = props.HTMLVersion();
    HTMLSavingType = props.HTMLSavingType();
    ImageOptions = props.ImageOptions();
    CSSSavingType = props.CSSSavingType();
    CSSOptions = props.CSSOptions();
    ListMarkerSavingType = props.ListMarkerSavingType();
    Default0Style = props.Default0Style();
    UseCheckpointNames = props.UseCheckpointNames();
    SaveHeaderAndFooter = props.SaveHeaderAndFooter();
    ImagesPrefix = props.ImagesPrefix();
    CheckpointsPrefix = props.CheckpointsPrefix();
    ExtraStyles = props.ExtraStyles();
    ExternalCSSFileName = props.ExternalCSSFileName();
}

void TQXHTMLSavingData::AssignHTMLOptions(TQXSaveOptions options)
{
    struct ImageOption {
        TQXSaveOption From;
        TQXHTMLSaveImageOption To;
    };
    static constexpr ImageOption imageOptions[]
        = {{qxsoOverrideImages, qxhtmlsioOverrideImages}, {qxsoImageSizes, qxhtmlsioImageSizes},
            {qxsoUseItemImageFileNames, qxhtmlsioUseItemImageFileNames}, {qxsoInlineImages, qxhtmlsioInlineImages}};
    ImageOptions = {};
    for (const ImageOption& o : imageOptions)
        if (options.Has(o.From))
            ImageOptions.Include(o.To);
    CSSOptions = {};
    if (options.Has(qxsoForceNonTextCSS))
        CSSOptions.Include(qxcsssoForceNonTextCSS);
    if (options.Has(qxsoNoDefCSSStyle))
        CSSOptions.Include(qxcsssoNoDefCSSStyle);
    Default0Style = options.Has(qxsoDefault0Style);
    UseCheckpointNames = options.Has(qxsoUseCheckpointsNames);
    ListMarkerSavingType = options.Has(qxsoMarkersAsText) ? qxhtmlmstAsText : qxhtmlmstNormal;
    CSSSavingType = options.Has(qxsoInlineCSS) ? qxcssstInline : qxcssstStyleSheet;
    HTMLVersion = options.Has(qxsoXHTML) ? qxhtmlvXHTML : qxhtmlvHTML;
    Encoding = options.Has(qxsoUTF8) ? qxhtmleUTF8 : qxhtmleANSI;
    SaveHeaderAndFooter = options.Has(qxsoHeaderFooter);
}

TQXSaveCSSOptions TQXHTMLSavingData::GetCSSOptions() const
{
    TQXSaveCSSOptions result;
    if (CSSOptions.Has(qxcsssoNoDefCSSStyle))
        result.Include(qxcssNoDefCSSStyle);
    if (Default0Style)
        result.Include(qxcssDefault0Style);
    if (ListMarkerSavingType == qxhtmlmstAsText)
        result.Include(qxcssMarkersAsText);
    return result;
}

TQXAnsiString TQXHTMLSavingData::GetHTMLEncoding(const TQXStyle& style) const
{
    if (!EncodingStr.empty())
        return fw::UnicodeToUtf8(EncodingStr);
    if (Encoding == qxhtmleANSI)
        return QX_CharSet2HTMLLang(style.TextStyles()->Items(0)->Charset);
    return "utf-8";
}

TQXAnsiString TQXHTMLSavingData::GetNoValueAttribute(fw::ByteView name) const
{
    TQXAnsiString result(name);
    if (IsXHTML())
        result.append("=\"").append(name).append("\"");
    return result;
}

TQXAnsiString TQXHTMLSavingData::GetIntAttrVal(long long value) const
{
    TQXAnsiString number = fw::IntToStrA(value);
    return IsXHTML() ? "\"" + number + "\"" : number;
}

TQXUnicodeString TQXHTMLSavingData::GetIntAttrVal2(long long value) const
{
    return QXAnsiStringToUnicodeString7(GetIntAttrVal(value));
}

TQXAnsiString TQXHTMLSavingData::AddAttribute(fw::ByteView name, fw::ByteView value, fw::ByteView defValue)
{
    if (value.empty() || value == defValue)
        return {};
    TQXAnsiString result(" ");
    result.append(name).append("=\"").append(value).append("\"");
    return result;
}

TQXAnsiString TQXHTMLSavingData::AddIntAttribute(fw::ByteView name, long long value, long long defValue)
{
    return AddAttribute(name, fw::IntToStrA(value), fw::IntToStrA(defValue));
}

TQXAnsiString TQXHTMLSavingData::AddColorAttribute(fw::ByteView name, fw::TAlphaColor color)
{
    if (color == 0)
        return {};
    TQXAnsiString result(" ");
    result.append(name).append("=").append(QX_GetHTMLRGBStr(color, true));
    return result;
}

TQXAnsiString TQXHTMLSavingData::AddColorAttributeDef(
    fw::ByteView name, fw::TAlphaColor color, fw::TAlphaColor defColor)
{
    return color == defColor ? TQXAnsiString() : AddColorAttribute(name, color);
}

TQXAnsiString TQXHTMLSavingData::AddStrAttribute(
    const TQXStyle& style, fw::ByteView name, fw::UnicodeView value, fw::UnicodeView defValue) const
{
    if (value == defValue)
        return {};
    TQXAnsiString result(" ");
    result.append(name).append("=\"");
    result.append(StringToHTMLStringW(QX_MakeHTMLValueStr(value), Encoding, style));
    result.append("\"");
    return result;
}

// --- Nesting and indent

void TQXHTMLSavingData::BeginSavingSubDoc(bool changeIndent)
{
    ++Level;
    if (changeIndent)
        IncIndent();
}

void TQXHTMLSavingData::EndSavingSubDoc(bool changeIndent)
{
    --Level;
    if (changeIndent)
        DecIndent();
}

TQXCSSSavingType TQXHTMLSavingData::BeginInlineStyles()
{
    TQXCSSSavingType old = CSSSavingType;
    CSSSavingType = qxcssstInline;
    return old;
}

void TQXHTMLSavingData::DecIndent()
{
    Indent.resize(Indent.size() > IndentStep.size() ? Indent.size() - IndentStep.size() : 0);
}

void TQXHTMLSavingData::IncLastListIndex()
{
    if (int n = ListIndexes.Count(); n > 0)
        ListIndexes.Put(n - 1, ListIndexes[n - 1] + 1);
}

TQXUnicodeString TQXHTMLSavingData::SaveSharedImage(fw::TImageList* imageList, int imageIndex, TQXGraphicFM* graphic,
    TCustomQXData& qxData, int itemNo, fw::TAlphaColor backColor, int imageListWidth, int imageListHeight)
{
    return SharedImages.SaveSharedImage(imageList, imageIndex, graphic, backColor, qxData, itemNo, Path, ImagesPrefix,
        ImgSaveNo, ImageOptions.Has(qxhtmlsioOverrideImages), ImageOptions.Has(qxhtmlsioInlineImages), qxsfHTML,
        imageListWidth, imageListHeight);
}

void QXFixEntitiesForXML(const TQXHTMLSavingData& data, TQXAnsiString& s)
{
    if (!data.NumericEntities())
        return;
    for (std::size_t at = s.find("&nbsp;"); at != TQXAnsiString::npos; at = s.find("&nbsp;", at))
        s.replace(at, 6, "&#160;");
}

} // namespace folian
