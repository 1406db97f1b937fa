// What items write to HTML: the base item (nothing), list structure and list items of markers, markers as
// text, horizontal lines and tabs.

#include "items/fmxQXItem.h"
#include "items/fmxQXItem.Break.h"
#include "items/fmxQXItem.Tab.h"
#include "items/fmxQXMarker.h"

#include "document/fmxCQXData.h"
#include "document/fmxQXDataRootPropsEx.h"
#include "formats/html/fmxQXHtmlSaving.h"
#include "foundation/fmxQXFuncs.h"
#include "foundation/fmxQXHtmlSave.h"
#include "foundation/fmxQXStrFuncs.h"
#include "framework/core/fwFormat.h"
#include "framework/core/fwStream.h"
#include "framework/drawing/fwImageList.h"
#include "graphics/fmxQXGraphicsFM.h"
#include "style/fmxQXDefReadProps.h"
#include "style/fmxQXStyle.h"

#include <algorithm>

namespace folian {

// --- The base item

void TCustomQXItemInfo::SaveToHTML(fw::TStream& /*stream*/, TCustomQXData* /*qxData*/, int /*itemNo*/,
    const TQXUnicodeString& /*text*/, TQXHTMLSavingData& /*savingData*/)
{
}

void TCustomQXItemInfo::InitAdditionalHTMLProperties(TCustomQXData* /*qxData*/, int /*itemNo*/, bool /*css*/,
    TQXHTMLEncoding /*encoding*/, TQXObjectExportProperties& props)
{
    props.Id.clear();
    props.Name.clear();
}

// --- List markers

void TQXMarkerItemInfo::SaveHTMLSpecial(
    fw::TStream& stream, TQXMarkerItemInfo* prev, TQXStyle& style, TQXHTMLSavingData& savingData)
{
    if (prev && prev->ListNo == ListNo) {
        HTMLOpenOrCloseTags(stream, prev->Level, Level, style, savingData);
        return;
    }
    if (prev)
        prev->HTMLOpenOrCloseTags(stream, prev->Level, -1, style, savingData);
    HTMLOpenOrCloseTags(stream, -1, Level, style, savingData);
}

void TQXMarkerItemInfo::HTMLOpenOrCloseTags(
    fw::TStream& stream, int oldLevel, int newLevel, TQXStyle& style, TQXHTMLSavingData& savingData)
{
    oldLevel = std::min(oldLevel, QXMaxMarkerLevel);
    newLevel = std::min(newLevel, QXMaxMarkerLevel);
    for (int l = oldLevel; l > newLevel; --l) {
        stream.WriteBytes(savingData.Indent);
        if (l != 0)
            savingData.DecIndent();
        if (TQXListLevel* level = GetLevelInfoEx(&style, l)) {
            level->HTMLCloseTag(stream);
            if (savingData.ListIndexes.Count() > 0)
                savingData.ListIndexes.DeleteLast();
        }
    }
    TQXBiDiMode bidi = style.ParaStyles()->Items(ParaNo)->BiDiMode;
    for (int l = oldLevel + 1; l <= newLevel; ++l) {
        if (l != 0)
            savingData.IncIndent();
        stream.WriteBytes(savingData.Indent);
        if (TQXListLevel* level = GetLevelInfoEx(&style, l)) {
            level->HTMLOpenTag(stream, savingData.HTMLSavingType, savingData.HTMLVersion, savingData.UseCSS(), style,
                savingData.Encoding, &savingData.ListBullets, bidi);
            savingData.ListIndexes.Add(0);
        }
    }
}

namespace {

/// The location of a picture or image-list marker's image, saved once per export; empty for other levels.
TQXUnicodeString MarkerImageLocation(TQXMarkerItemInfo& marker, const TQXListLevel& level, TCustomQXData& qxData,
    int itemNo, TQXHTMLSavingData& savingData, const TQXStyle& style)
{
    bool picture = level.ListType == qxlstPicture;
    bool imageList = level.ListType == qxlstImageList || level.ListType == qxlstImageListCounter;
    if (!picture && !imageList)
        return {};
    TQXUnicodeString location;
    bool doDefault = true;
    if (TQXDataRootEvents* events = qxData.GetRootEvents())
        events->HTMLSaveImage(&qxData, itemNo, savingData.Path, savingData.CurrentFileColor, location, doDefault);
    if (!doDefault)
        return location;
    if (picture) {
        auto& editable = const_cast<TQXListLevel&>(level);
        if (level.HasPicture())
            location = savingData.SaveSharedImage(
                nullptr, -1, editable.Picture()->Graphic(), qxData, itemNo, savingData.CurrentFileColor, 0, 0);
        return location;
    }
    fw::TImageList* images = level.ImageList.Get();
    int index = marker.GetImageIndex(level);
    if (!images || index < 0 || index >= images->Count())
        return {};
    int width = 0, height = 0;
    marker.GetImageListSize(style, nullptr, 96, level, width, height);
    return savingData.SaveSharedImage(
        images, index, nullptr, qxData, itemNo, savingData.CurrentFileColor, width, height);
}

} // namespace

TQXAnsiString TQXMarkerItemInfo::GetLICSS(
    TCustomQXData* qxData, int itemNo, TQXHTMLSavingData& savingData, TQXBiDiMode bidiMode, bool& noIndent)
{
    noIndent = false;
    TQXStyle* style = qxData ? qxData->GetQXStyle() : nullptr;
    TQXListLevel* level = style ? GetLevelInfo(style) : nullptr;
    if (!level)
        return {};
    std::vector<TQXAnsiString> parts;
    TQXUnicodeString location = MarkerImageLocation(*this, *level, *qxData, itemNo, savingData, *style);
    if (!location.empty())
        parts.push_back("list-style-image: url('"
            + StringToHTMLStringW(QX_EscapeCSSStringText(location), savingData.Encoding, *style) + "')");
    bool rtl = bidiMode == qxbdRightToLeft;
    const char* side = rtl ? "right" : "left";
    TQXStyleLength textIndent = 0, padding = 0;
    if (level->MarkerIndent < level->LeftIndent) {
        textIndent = level->FirstIndent;
        int markerIndentPix = QXDefaultLoadProperties ? QXDefaultLoadProperties->ListMarkerIndentPix() : 24;
        std::int64_t p
            = std::int64_t(level->LeftIndent) - level->MarkerIndent - style->HTMLPixelsToUnits(float(markerIndentPix));
        padding = TQXStyleLength(std::clamp<std::int64_t>(p, 0, INT32_MAX));
    } else
        textIndent = level->MarkerIndent - level->LeftIndent;
    if (padding != 0 || rtl) {
        parts.push_back(fw::Format("margin-%s: 0", side));
        parts.push_back(fw::Format("padding-%s: %s", side, style->GetCSSSize(padding)));
    } else
        noIndent = true;
    if (textIndent != style->ParaStyles()->Items(ParaNo)->FirstIndent)
        parts.push_back(fw::Format("text-indent: %s", style->GetCSSSize(textIndent)));
    if (Hidden)
        parts.push_back("display : none");
    TQXAnsiString result;
    for (const TQXAnsiString& part : parts)
        result = result.empty() ? part : result + "; " + part;
    return result;
}

void TQXMarkerItemInfo::SaveToHTML(fw::TStream& stream, TCustomQXData* qxData, int /*itemNo*/,
    const TQXUnicodeString& /*text*/, TQXHTMLSavingData& savingData)
{
    if (savingData.ListMarkerSavingType != qxhtmlmstAsText || !qxData)
        return;
    TQXStyle* style = qxData->GetQXStyle();
    TQXListLevel* level = style ? GetLevelInfo(style) : nullptr;
    if (!level || level->ListType == qxlstPicture || level->ListType == qxlstImageList
        || level->ListType == qxlstImageListCounter)
        return;
    const TQXMarkerFont defaultFont;
    const TQXFont& font = level->HasFont() ? *level->FontAsIs() : defaultFont;
    TQXMarkerFont markerFont;
    markerFont.Assign(&font);
    const TFontInfo& normal = *style->TextStyles()->Items(0);
    bool simplified = savingData.HTMLSavingType == qxhtmlstSimplified;
    TQXStyleLength width = level->LeftIndent + level->FirstIndent - level->MarkerIndent;
    if (simplified)
        stream.WriteBytes(
            StringToHTMLStringW(savingData.OpenFontTag3(markerFont, normal, true), savingData.Encoding, *style));
    else {
        TQXAnsiString css = StringToHTMLStringW(QX_GetHTMLFontCSS2(font, true), savingData.Encoding, *style);
        if (width > 0)
            css += fw::Format(" display: inline-block; text-indent: %s; min-width: %s;", style->GetCSSSize(0),
                style->GetCSSSize(width));
        int classNo = savingData.ListBullets.Find(css);
        if (classNo < 0) {
            if (Hidden) {
                std::size_t at = css.find("display: inline-block; ");
                if (at != TQXAnsiString::npos)
                    css.erase(at, 23);
                css += " display: none;";
            }
            stream.WriteBytes(fw::Format("<span style=\"%s\">", css));
        } else
            stream.WriteBytes(fw::Format("<span class=\"bullet%d\"%s>", classNo,
                Hidden ? TQXAnsiString(" style=\"display: none;\"") : TQXAnsiString()));
    }
    bool unicodeBullet = level->ListType == qxlstUnicodeBullet;
    TQXHTMLTextFlags flags{.LineStart = !GetSameAsPrev(), .KeepSpaces = true};
    TQXAnsiString markerText = QXUnicodeToEncodedHTMLEx(unicodeBullet ? level->FormatStringW : DisplayString, flags,
        savingData.Encoding == qxhtmleUTF8, level->FontName());
    QXFixEntitiesForXML(savingData, markerText);
    stream.WriteBytes(markerText);
    if (simplified)
        stream.WriteBytes(savingData.CloseFontTag3(markerFont, normal, true) + " ");
    else
        stream.WriteBytes("</span>");
}

// --- Horizontal lines

void TQXBreakItemInfo::SaveToHTML(fw::TStream& stream, TCustomQXData* qxData, int /*itemNo*/,
    const TQXUnicodeString& /*text*/, TQXHTMLSavingData& savingData)
{
    TQXStyle* style = qxData ? qxData->GetQXStyle() : nullptr;
    if (!style)
        return;
    TQXStyleLength v = std::max(LineWidth, style->StandardPixelsToUnits(1));
    TQXAnsiString title;
    if (!Hint.empty()) {
        title = StringToHTMLStringW(QX_GetHintStr(qxsfHTML, Hint), savingData.Encoding, *style) + " ";
        QXFixEntitiesForXML(savingData, title);
    }
    fw::TAlphaColor color = Color != 0 ? Color : style->TextStyles()->Items(0)->Color;
    bool css = savingData.UseCSS();
    TQXAnsiString list;
    if (css) {
        TQXAnsiString k = QX_GetCSSColor(color);
        switch (Style) {
        case qxbsLine:
            list = "height : " + style->GetCSSSize(v) + "; background-color : " + k + "; border-style : none;";
            break;
        case qxbsRectangle:
        case qxbs3d:
            list = "height : " + style->GetCSSSize(std::max(v - style->StandardPixelsToUnits(2), 0))
                + "; background-color : transparent; border-width : 1px; border-style : "
                + (Style == qxbsRectangle ? "solid" : "inset") + "; border-color : " + k + ";";
            break;
        case qxbsDotted:
        case qxbsDashed:
            list = TQXAnsiString("height : 0px; border-style : none; border-top-style : ")
                + (Style == qxbsDotted ? "dotted" : "dashed") + "; border-top-width : " + style->GetCSSSize(v)
                + "; border-top-color : " + k + ";";
            break;
        default:
            list = fw::Format("height: %s;", style->GetCSSSize(v)) + " color : " + k + ";";
            break;
        }
        if (Hidden)
            list += " display: none;";
    }
    TQXAnsiString noShade = !css && Style != qxbs3d ? savingData.GetNoValueAttribute("noshade") + " " : "";
    if (css && !list.empty())
        stream.WriteBytes(fw::Format(
            "%s<hr %s%sstyle=\"%s\"%s>", savingData.Indent, noShade, title, list, savingData.GetEndingSlash()));
    else
        stream.WriteBytes(fw::Format("%s<hr %ssize=%s %scolor=%s%s>", savingData.Indent, noShade,
            savingData.GetIntAttrVal(style->GetAsHTMLPixels(v)), title, QX_GetHTMLRGBStr(color, true),
            savingData.GetEndingSlash()));
}

// --- Tabs

void TQXTabItemInfo::SaveToHTML(fw::TStream& stream, TCustomQXData* qxData, int itemNo,
    const TQXUnicodeString& /*text*/, TQXHTMLSavingData& savingData)
{
    TQXStyle* style = qxData ? qxData->GetQXStyle() : nullptr;
    if (!style)
        return;
    int spaces = style->SpacesInTab();
    if (spaces <= 0)
        spaces = 8;
    TQXAnsiString piece;
    int length = 2;
    if (!Leader.empty()) {
        piece = QX_MakeHTMLStr(
            StringToHTMLStringW(Leader, savingData.Encoding, *style), false, qxData->NextItemFromSpace(itemNo), true);
        length = int(Leader.size());
    } else
        piece = " " + savingData.NbSp();
    QXFixEntitiesForXML(savingData, piece);
    bool hidden = Hidden && savingData.UseCSS();
    if (hidden)
        stream.WriteBytes("<span style=\"display: none;\">");
    for (int n = (spaces + length - 1) / length; n > 0; --n)
        stream.WriteBytes(piece);
    if (hidden)
        stream.WriteBytes("</span>");
}

} // namespace folian
