// The pieces both writers share besides the walk: the head, checkpoint anchors, the note sections, the
// background picture, and picture files or inline data with their names.

#include "formats/html/fmxQXHtmlWriter.h"

#include "document/fmxQXDataRootPropsEx.h"
#include "document/fmxQXNote.h"
#include "foundation/fmxQXFileFuncs.h"
#include "foundation/fmxQXFuncs.h"
#include "foundation/fmxQXHtmlSave.h"
#include "framework/core/fwException.h"
#include "framework/core/fwFormat.h"
#include "framework/core/fwPlatform.h"
#include "framework/core/fwStrUtils.h"
#include "graphics/fmxQXGrHandler.h"
#include "graphics/fmxQXGraphicsFM.h"
#include "items/fmxQXItem.Label.h"
#include "style/fmxQXStyle.h"

#include <filesystem>
#include <system_error>

namespace folian {

namespace {

constexpr fw::TAlphaColor kOpaqueWhite = 0xFFFFFFFF;

HTMLDocOutput OutputFor(TCustomQXData& doc, fw::TStream& stream, TQXHTMLSavingData& data)
{
    return {doc, stream, data, *doc.GetQXStyle(), data.HTMLSavingType == qxhtmlstNormal};
}

bool IsWebFormat(TQXSaveFormat format)
{
    return format == qxsfHTML || format == qxsfMarkdown;
}

char16_t PathDelimiter()
{
    return fw::Platform() == fw::pfWindows ? u'\\' : u'/';
}

bool IsAbsolutePrefix(fw::UnicodeView prefix)
{
    return prefix.find(u':') != fw::UnicodeView::npos
        || (fw::Platform() != fw::pfWindows && !prefix.empty() && prefix.front() == u'/');
}

/// The picture drawn on `backColor` (0 counts as white): JPEG when a JPEG class is registered, else a
/// bitmap. An empty picture becomes one pixel of that colour.
fw::Owned<TQXRasterGraphicFM> ConvertedPicture(const TQXGraphicFM* graphic, fw::TAlphaColor backColor)
{
    const TQXGraphicHandler& handler = QXGraphicHandler();
    if (backColor == 0)
        backColor = kOpaqueWhite;
    fw::Owned<TQXRasterGraphicFM> bmp;
    if (!graphic || graphic->Empty())
        bmp = handler.CreateBitmap(1, 1, true, backColor);
    else
        bmp = handler.ToBitmap(graphic, backColor, true);
    if (bmp)
        bmp->GraphicType = handler.IsJpegClassAssigned() ? qxgtJPEG : qxgtBitmap;
    return bmp;
}

TQXAnsiString DataURL(const TQXGraphicFM& graphic)
{
    TQXAnsiString mime = TQXGraphicHandler::GetMimeByType(graphic.GraphicType);
    if (mime.empty())
        return {};
    fw::TMemoryStream encoded;
    graphic.SaveToStream(encoded, false);
    return "data:" + mime + ";base64, " + QX_EncodeBase64(encoded.View());
}

bool IsReadOnly(const std::filesystem::path& file)
{
    std::error_code ec;
    auto perms = std::filesystem::status(file, ec).permissions();
    return ec || (perms & std::filesystem::perms::owner_write) == std::filesystem::perms::none;
}

} // namespace

// --- Head and anchors

void TCustomQXData::SaveHTMLHead(fw::TStream& stream, TQXHTMLSavingData& savingData)
{
    HTMLDocOutput out = OutputFor(*this, stream, savingData);
    if (!savingData.IsXHTML()) {
        TQXAnsiString charset = savingData.GetHTMLEncoding(out.style);
        if (!charset.empty())
            out.Line(fw::Format("<meta http-equiv=\"Content-Type\" content=\"text/html; charset=%s\"%s>", charset,
                savingData.GetEndingSlash()));
    }
    out.Line("<title>" + out.Escaped(savingData.Title) + "</title>");
    if (TQXAnsiString d = out.Escaped(savingData.Description); !d.empty())
        out.Line(fw::Format("<meta name=\"description\" content=\"%s\"%s>", d, savingData.GetEndingSlash()));
    if (TQXAnsiString a = out.Escaped(savingData.Author); !a.empty())
        out.Line(fw::Format("<meta name=\"author\" content=\"%s\"%s>", a, savingData.GetEndingSlash()));
}

void TCustomQXData::SaveHTMLCheckpoint(fw::TStream& stream, TQXCPInfo* cp, int& cpIndex, TQXHTMLSavingData& savingData)
{
    if (!cp)
        return;
    TQXUnicodeString name = savingData.UseCheckpointNames && !cp->Name.empty()
        ? cp->Name
        : savingData.CheckpointsPrefix + fw::IntToStr(cpIndex);
    HTMLDocOutput out = OutputFor(*this, stream, savingData);
    out.Write("<a name=\"" + out.Escaped(name) + "\"></a>");
    ++cpIndex;
}

// --- Notes

void TCustomQXData::SaveHTMLNotes(fw::TStream& stream, const fw::TClassInfo* noteClass, int styleNoFilter,
    fw::TAlphaColor color, TQXHTMLSavingData& savingData)
{
    if (!GetFlags().Has(qxflRoot) || dynamic_cast<TQXNoteData*>(this))
        return;
    auto next = [&](TCustomQXNoteItemInfo* after) {
        TCustomQXNoteItemInfo* note = GetNextNote(this, after, noteClass, false);
        while (note && styleNoFilter != 0 && note->StyleNo != styleNoFilter)
            note = GetNextNote(this, note, noteClass, false);
        return note;
    };
    TCustomQXNoteItemInfo* note = next(nullptr);
    if (!note)
        return;
    HTMLDocOutput out = OutputFor(*this, stream, savingData);
    TQXAnsiString silver = QX_GetCSSColor(0xFFC0C0C0);
    TQXAnsiString look
        = savingData.UseCSS() ? "style= \"color: " + silver + "; border-width: 0px\"" : "color=\"" + silver + "\"";
    out.Line(fw::Format("<hr %s %s width=\"30%%\" align=\"left\" size=\"2\" %s>",
        savingData.GetNoValueAttribute("noshade"), look, savingData.GetEndingSlash()));
    bool simplified = savingData.HTMLSavingType == qxhtmlstSimplified;
    for (; note; note = next(note)) {
        out.Write("<a name=\"" + out.Escaped(note->GetHTMLAnchorName()) + "\"></a>");
        QXSaveNestedHTML(*note->Document(), stream, color, savingData, true, simplified);
    }
}

// --- Background

TQXUnicodeString TCustomQXData::SaveBackgroundToHTML(
    TQXGraphicFM* graphic, fw::TAlphaColor color, TQXHTMLSavingData& savingData)
{
    if (TQXDataRootEvents* events = GetRootEvents()) {
        TQXUnicodeString location;
        bool doDefault = true;
        events->HTMLSaveImage(this, -1, savingData.Path, color, location, doDefault);
        if (!doDefault)
            return location;
    }
    if (!graphic || graphic->Empty())
        return {};
    return QXGetHTMLPath(DoSavePicture(qxsfHTML, this, -1, savingData.ImagesPrefix, savingData.Path,
        savingData.ImgSaveNo, savingData.ImageOptions.Has(qxhtmlsioOverrideImages),
        savingData.ImageOptions.Has(qxhtmlsioInlineImages), color, graphic, true));
}

// --- Pictures

TQXUnicodeString TCustomQXData::DoSavePicture(TQXSaveFormat saveFormat, TCustomQXData* qxData, int itemNo,
    const TQXUnicodeString& imagesPrefix, const TQXUnicodeString& path, int& imgSaveNo, bool overrideFiles,
    bool inlineImage, fw::TAlphaColor backColor, TQXGraphicFM* graphic, bool isBackground)
{
    if (TQXDataRootEvents* events = GetRootEvents()) {
        TQXUnicodeString location;
        bool doDefault = true;
        events->SaveImage2(qxData, itemNo, graphic, saveFormat, path, imagesPrefix, imgSaveNo, location, doDefault);
        if (!doDefault)
            return location;
    }
    return SavePicture(
        saveFormat, imagesPrefix, path, imgSaveNo, overrideFiles, inlineImage, backColor, graphic, isBackground);
}

TQXUnicodeString TCustomQXData::SavePicture(TQXSaveFormat saveFormat, const TQXUnicodeString& imagesPrefix,
    const TQXUnicodeString& path, int& imgSaveNo, bool overrideFiles, bool inlineImage, fw::TAlphaColor backColor,
    TQXGraphicFM* graphic, bool isBackground)
{
    const TQXGraphicHandler& handler = QXGraphicHandler();
    bool web = IsWebFormat(saveFormat);
    if (inlineImage && web)
        return fw::Utf8ToUnicode(GetAsBase64StringForHTML(graphic, backColor, isBackground));
    bool empty = !graphic || graphic->Empty();
    if (isBackground && empty)
        return {};
    bool convert = empty || (web && !handler.IsHTMLGraphic(graphic));
    TQXAnsiString ext = "." + (empty ? TQXAnsiString() : handler.GetGraphicExt(graphic));
    if (convert)
        ext = handler.IsJpegClassAssigned() ? ".jpg" : ".bmp";
    TQXUnicodeString fileName = GetNextFileName(imagesPrefix, path, ext, imgSaveNo, overrideFiles);
    TQXUnicodeString folder = QXExtractFilePathW(imagesPrefix);
    if (!folder.empty() && folder.back() != u'/' && folder.back() != u'\\')
        folder += PathDelimiter();
    TQXUnicodeString location = folder + QXExtractFileNameW(fileName);
    const std::filesystem::path file(fileName);
    // A link that leads nowhere is there too: it is the user's, not ours to take away after a failure.
    if (std::error_code error; !std::filesystem::exists(std::filesystem::symlink_status(file, error)))
        TQXPictureFilesMade::Add(file);
    if (convert) {
        fw::Owned<TQXRasterGraphicFM> bmp = ConvertedPicture(empty ? nullptr : graphic, backColor);
        TQXGraphicHandler::SaveToFile(*bmp, file);
    } else
        TQXGraphicHandler::SaveToFile(*graphic, file);
    return location;
}

TQXUnicodeString TCustomQXData::GetNextFileName(const TQXUnicodeString& imagesPrefix, const TQXUnicodeString& path,
    fw::ByteView ext, int& imgSaveNo, bool overrideFiles)
{
    TQXUnicodeString base = IsAbsolutePrefix(imagesPrefix) ? imagesPrefix : path + imagesPrefix;
    TQXUnicodeString extension = fw::Utf8ToUnicode(ext);
    for (;;) {
        ++imgSaveNo;
        TQXUnicodeString name = base;
        name += fw::IntToStr(imgSaveNo);
        name += extension;
        std::filesystem::path file(name);
        std::error_code ec;
        if (!std::filesystem::exists(file, ec) || (overrideFiles && !IsReadOnly(file)))
            return name;
    }
}

TQXAnsiString TCustomQXData::GetAsBase64StringForHTML(
    TQXGraphicFM* graphic, fw::TAlphaColor backColor, bool isBackground)
{
    bool empty = !graphic || graphic->Empty();
    if (isBackground && empty)
        return {};
    if (!empty && QXGraphicHandler().IsHTMLGraphic(graphic)) {
        // A kind that cannot be written here as it is goes as a converted picture.
        TQXAnsiString url;
        try {
            url = DataURL(*graphic);
        } catch (const fw::Exception&) {
        }
        if (!url.empty())
            return url;
    }
    fw::Owned<TQXRasterGraphicFM> bmp = ConvertedPicture(empty ? nullptr : graphic, backColor);
    return bmp ? DataURL(*bmp) : TQXAnsiString();
}

} // namespace folian
