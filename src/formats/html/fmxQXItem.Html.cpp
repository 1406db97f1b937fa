// What items write to HTML: the base item (nothing), list structure and list items of markers, markers as
// text, horizontal lines, tabs, rectangle items, pictures and image-list bullets as "img" elements, labels
// and the fields built on them, and controls through the host.

#include "items/fmxQXItem.h"
#include "items/fmxQXItem.Break.h"
#include "items/fmxQXItem.Control.h"
#include "items/fmxQXItem.Label.h"
#include "items/fmxQXItem.Pictures.h"
#include "items/fmxQXItem.Rect.h"
#include "items/fmxQXItem.Tab.h"
#include "items/fmxQXMarker.h"

#include "document/fmxCQXData.h"
#include "document/fmxQXDataRootPropsEx.h"
#include "formats/html/fmxQXHtmlSaving.h"
#include "foundation/fmxQXFileFuncs.h"
#include "foundation/fmxQXFuncs.h"
#include "foundation/fmxQXHtmlSave.h"
#include "foundation/fmxQXStrFuncs.h"
#include "framework/core/fwFormat.h"
#include "framework/core/fwScopeGuard.h"
#include "framework/core/fwStream.h"
#include "framework/drawing/fwImageList.h"
#include "graphics/fmxQXGrCache.h"
#include "graphics/fmxQXGrHandler.h"
#include "graphics/fmxQXGrIn.h"
#include "graphics/fmxQXGraphicsFM.h"
#include "style/fmxQXDefReadProps.h"
#include "style/fmxQXStyle.ListStyles.h"
#include "style/fmxQXStyle.h"
#include "viewer/fmxQXAnimator.h"

#include <algorithm>

namespace folian {

namespace {

/// Lets the host place the item's picture: true when the default saving is to run, else `location` is the
/// host's.
bool DefaultImageSaving(
    TCustomQXData& qxData, int itemNo, const TQXHTMLSavingData& savingData, TQXUnicodeString& location)
{
    // Stays true when there are no root events. When the host clears it, its location stands even
    // if empty, and the callers then write no "img".
    bool doDefault = true;
    if (TQXDataRootEvents* events = qxData.GetRootEvents())
        events->HTMLSaveImage(&qxData, itemNo, savingData.Path, savingData.CurrentFileColor, location, doDefault);
    return doDefault;
}

} // namespace

// --- The base item

void TCustomQXItemInfo::SaveToHTML(fw::TStream& /*stream*/, TCustomQXData* /*qxData*/, int /*itemNo*/,
    const TQXUnicodeString& /*text*/, TQXHTMLSavingData& /*savingData*/)
{
}

void TCustomQXItemInfo::InitAdditionalHTMLProperties(TCustomQXData* /*qxData*/, int /*itemNo*/, bool /*css*/,
    TQXHTMLEncoding /*encoding*/, TQXObjectExportProperties& props)
{
    // Leaves nothing from an earlier item in props, so GetHTMLImgIdAttr writes an id only if
    // something sets one afterwards.
    props.Id.clear();
    props.Name.clear();
}

// --- List markers

namespace {

/// The deepest level of list `listNo`, at which a marker past the list's levels is drawn; -1 for no list.
int DeepestLevel(const TQXStyle& style, int listNo)
{
    const TQXListInfos* lists = style.ListStyles();
    if (listNo < 0 || listNo >= lists->Count())
        return -1;
    // Levels count from 0: a list of three levels gives 2, and one without levels gives -1, the
    // same as no list, so nothing is opened for it.
    return std::min(lists->Items(listNo)->Levels()->Count() - 1, QXMaxMarkerLevel);
}

} // namespace

// Moves the open list tags from those of prev to those this marker needs. In the same list only
// the difference is written: from level 0 to 2 opens levels 1 and 2. For another list, everything
// of prev is closed before this list opens from its first level.
void TQXMarkerItemInfo::SaveHTMLSpecial(
    fw::TStream& stream, TQXMarkerItemInfo* prev, TQXStyle& style, TQXHTMLSavingData& savingData)
{
    if (prev && prev->ListNo == ListNo) {
        HTMLOpenOrCloseTags(stream, prev->Level, Level, style, savingData);
        return;
    }
    // Called on prev, not on this marker, since the closing tags and the number of levels come
    // from the list of the object it is called on.
    if (prev)
        prev->HTMLOpenOrCloseTags(stream, prev->Level, -1, style, savingData);
    HTMLOpenOrCloseTags(stream, -1, Level, style, savingData);
}

void TQXMarkerItemInfo::HTMLOpenOrCloseTags(
    fw::TStream& stream, int oldLevel, int newLevel, TQXStyle& style, TQXHTMLSavingData& savingData)
{
    // A list is opened for each level that the list has, and no deeper, as the page must read again.
    const int deepest = DeepestLevel(style, ListNo);
    // Both ends are limited, so opening and closing stay in step. In a list of three levels a move
    // from level 5 to 4 becomes 2 to 2 and writes nothing.
    oldLevel = std::min(oldLevel, deepest);
    newLevel = std::min(newLevel, deepest);
    for (int l = oldLevel; l > newLevel; --l) {
        // The indent is written before it shrinks, so a closing tag lines up with its opening tag.
        // Level 0 changes the indent in neither loop; treating it differently in one of them would
        // make the indent drift from list to list.
        stream.WriteBytes(savingData.Indent);
        if (l != 0)
            savingData.DecIndent();
        if (TQXListLevel* level = GetLevelInfoEx(&style, l)) {
            level->HTMLCloseTag(stream);
            // ListIndexes holds one entry for each open list, added below with the opening tag.
            // Dropping it here brings the count of the enclosing list back to the end for
            // ListValueAttribute.
            if (savingData.ListIndexes.Count() > 0)
                savingData.ListIndexes.DeleteLast();
        }
    }
    TQXBiDiMode bidi = style.ParaStyles()->Items(ParaNo)->BiDiMode;
    // Starts one past the old level: from -1 to 1 opens levels 0 and 1 and adds two zeros to
    // ListIndexes, one counter for each.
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
    // The host is asked first. If it takes over, its location is returned as it is and no image is
    // saved.
    if (!DefaultImageSaving(qxData, itemNo, savingData, location))
        return location;
    if (picture) {
        // The cast is there to reach Picture(); the level is only read.
        auto& editable = const_cast<TQXListLevel&>(level);
        if (level.HasPicture())
            location = savingData.SaveSharedImage(
                nullptr, -1, editable.Picture()->Graphic(), qxData, itemNo, savingData.CurrentFileColor, 0, 0);
        return location;
    }
    fw::TImageList* images = level.ImageList.Get();
    // The index comes from the marker and may lie outside the image list, or the list may be
    // missing. Either gives an empty location, so the marker is written without an image.
    int index = marker.GetImageIndex(level);
    if (!images || index < 0 || index >= images->Count())
        return {};
    int width = 0, height = 0;
    marker.GetImageListSize(style, nullptr, 96, level, width, height);
    return savingData.SaveSharedImage(
        images, index, nullptr, qxData, itemNo, savingData.CurrentFileColor, width, height);
}

} // namespace

// Reports zero for a level without an image. isResized stays false, as a marker has no size set by
// the user, so whether the size is written depends on the image options alone.
void TQXMarkerItemInfo::GetImageSizeForHTML(
    TCustomQXData* qxData, bool& isResized, TQXStyleLength& width, TQXStyleLength& height)
{
    isResized = false;
    width = height = 0;
    TQXStyle* style = qxData ? qxData->GetQXStyle() : nullptr;
    TQXListLevel* level = style ? GetLevelInfo(style) : nullptr;
    if (!level)
        return;
    if (level->ListType == qxlstPicture) {
        if (!level->HasPicture())
            return;
        const TQXGraphicFM* graphic = level->Picture()->Graphic();
        width = style->StandardPixelsToUnits(TQXPixelLength(graphic->Width()));
        height = style->StandardPixelsToUnits(TQXPixelLength(graphic->Height()));
    } else if ((level->ListType == qxlstImageList || level->ListType == qxlstImageListCounter) && level->ImageList) {
        int w = 0, h = 0;
        GetImageListSize(*style, nullptr, 96, *level, w, h);
        width = style->HTMLPixelsToUnits(float(w));
        height = style->HTMLPixelsToUnits(float(h));
    }
}

// Builds the style of an "li" as declarations joined by "; ", without one at the end. noIndent
// comes back true when no margin or padding is among them. Without a level the result is empty and
// noIndent false.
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
    // Here the marker hangs to the left of the text. The first line keeps the level's FirstIndent,
    // and the distance between marker and text becomes padding, less the room kept for the marker.
    // With a unit of one pixel, LeftIndent 60, MarkerIndent 20 and 24 for the marker give 60 - 20
    // - 24 = 16.
    if (level->MarkerIndent < level->LeftIndent) {
        textIndent = level->FirstIndent;
        int markerIndentPix = QXDefaultLoadProperties ? QXDefaultLoadProperties->ListMarkerIndentPix() : 24;
        // Computed in 64 bits because the difference of two lengths may not fit in 32. A negative
        // result, where the marker's room is larger than the distance, becomes 0.
        std::int64_t p
            = std::int64_t(level->LeftIndent) - level->MarkerIndent - style->HTMLPixelsToUnits(float(markerIndentPix));
        padding = TQXStyleLength(std::clamp<std::int64_t>(p, 0, INT32_MAX));
    } else
        textIndent = level->MarkerIndent - level->LeftIndent;
    // Right-to-left items get both declarations even for a padding of 0, so that the right side is
    // set explicitly.
    if (padding != 0 || rtl) {
        parts.push_back(fw::Format("margin-%s: 0", side));
        parts.push_back(fw::Format("padding-%s: %s", side, style->GetCSSSize(padding)));
    } else
        noIndent = true;
    // Written only where it differs from the indent of the item's paragraph style.
    if (textIndent != style->ParaStyles()->Items(ParaNo)->FirstIndent)
        parts.push_back(fw::Format("text-indent: %s", style->GetCSSSize(textIndent)));
    if (Hidden)
        parts.push_back("display : none");
    TQXAnsiString result;
    for (const TQXAnsiString& part : parts) {
        if (!result.empty())
            result += "; ";
        result += part;
    }
    return result;
}

void TQXMarkerItemInfo::SaveToHTML(fw::TStream& stream, TCustomQXData* qxData, int itemNo,
    const TQXUnicodeString& /*text*/, TQXHTMLSavingData& savingData)
{
    // In the other modes markers become list tags through SaveHTMLSpecial, and writing them here
    // too would show each marker twice.
    if (savingData.ListMarkerSavingType != qxhtmlmstAsText || !qxData)
        return;
    TQXStyle* style = qxData->GetQXStyle();
    TQXListLevel* level = style ? GetLevelInfo(style) : nullptr;
    if (!level)
        return;
    bool simplified = savingData.HTMLSavingType == qxhtmlstSimplified;
    // The distance from the marker to the start of the first line's text: LeftIndent 48,
    // FirstIndent 0 and MarkerIndent 24 give 24. The marker gets a box of this width so that the
    // text lines up after it; zero or less means no box.
    TQXStyleLength width = level->LeftIndent + level->FirstIndent - level->MarkerIndent;
    if (level->ListType == qxlstPicture || level->ListType == qxlstImageList
        || level->ListType == qxlstImageListCounter) {
        TQXUnicodeString location = MarkerImageLocation(*this, *level, *qxData, itemNo, savingData, *style);
        bool span = !simplified && width > 0;
        if (span)
            stream.WriteBytes(fw::Format("<span style=\"width : %s; text-indent : 0;%s\">", style->GetCSSSize(width),
                Hidden ? " display : none;" : " display : inline-block;"));
        // An empty location drops the image but keeps the box around it, so the text stays where
        // it was.
        if (!location.empty())
            stream.WriteBytes(GetImageHTMLString(qxData, itemNo, location, {}, NoHTMLImageSize, savingData));
        if (span)
            stream.WriteBytes("</span>");
        return;
    }
    // Stands in when the level has no font of its own, so that the reference below has an object
    // to bind to for the rest of the method.
    const TQXMarkerFont defaultFont;
    const TQXFont& font = level->HasFont() ? *level->FontAsIs() : defaultFont;
    TQXMarkerFont markerFont;
    markerFont.Assign(&font);
    // Text style 0 is the base for the simplified writer's font tags. Opening and closing must be
    // given the same two fonts to match.
    const TFontInfo& normal = *style->TextStyles()->Items(0);
    if (simplified)
        stream.WriteBytes(
            StringToHTMLStringW(savingData.OpenFontTag3(markerFont, normal, true), savingData.Encoding, *style));
    else {
        TQXAnsiString css = StringToHTMLStringW(QX_GetHTMLFontCSS2(font, true), savingData.Encoding, *style);
        if (width > 0)
            css += fw::Format(" display: inline-block; text-indent: %s; min-width: %s;", style->GetCSSSize(0),
                style->GetCSSSize(width));
        // The lookup goes by the whole text of the declarations, so they have to be spelled just
        // as they were when the bullet was registered. That is why Hidden is added only after the
        // lookup; sooner, a hidden marker would miss its class.
        int classNo = savingData.ListBullets.Find(css);
        if (classNo < 0) {
            if (Hidden) {
                std::size_t at = css.find("display: inline-block; ");
                // "display: inline-block; " is 23 characters long with its blank. It is taken out
                // so that the element does not carry two display declarations; with no box width
                // it is not there to find.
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
    // A Unicode bullet shows the level's format string itself, while other kinds show the text
    // already worked out for this marker in DisplayString.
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
    // A line thinner than one pixel would vanish, so one standard pixel is the least.
    TQXStyleLength v = std::max(LineWidth, style->StandardPixelsToUnits(1));
    TQXAnsiString title;
    if (!Hint.empty()) {
        // The title ends with a blank because the format strings below put it directly before the
        // next attribute; without a hint it adds nothing.
        title = StringToHTMLStringW(QX_GetHintStr(qxsfHTML, Hint), savingData.Encoding, *style) + " ";
        QXFixEntitiesForXML(savingData, title);
    }
    // A Color of 0 means none of its own, and the line takes that of text style 0.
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
            // The border adds one pixel above and one below, so two are taken off the height: a
            // line of 5 pixels has 3 inside and 5 in all. Lines thinner than the two borders stop
            // at 0.
            list = "height : " + style->GetCSSSize(std::max(v - style->StandardPixelsToUnits(2), 0))
                + "; background-color : transparent; border-width : 1px; border-style : "
                + (Style == qxbsRectangle ? "solid" : "inset") + "; border-color : " + k + ";";
            break;
        case qxbsDotted:
        case qxbsDashed:
            // The pattern is drawn by the top border, which carries the whole width. The element
            // itself has no height, or the line would become thicker.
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
    // Without CSS a browser draws "hr" sunken, so each style but qxbs3d asks for a flat line.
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
    // A tab has no width in HTML and is written as a run of characters instead; a count of zero or
    // less in the style falls back to 8.
    int spaces = style->SpacesInTab();
    if (spaces <= 0)
        spaces = 8;
    TQXAnsiString piece;
    int length = 2;
    if (!Leader.empty()) {
        piece = QX_MakeHTMLStr(
            StringToHTMLStringW(Leader, savingData.Encoding, *style), false, qxData->NextItemFromSpace(itemNo), true);
        // Counts the characters of Leader, not of piece, which may have grown by entities or
        // encoding. An empty Leader takes the other branch, so the division below has no zero
        // divisor.
        length = int(Leader.size());
    } else
        piece = " " + savingData.NbSp();
    QXFixEntitiesForXML(savingData, piece);
    bool hidden = Hidden && savingData.UseCSS();
    if (hidden)
        stream.WriteBytes("<span style=\"display: none;\">");
    // Rounds up to whole pieces so that the tab is not narrower than asked: 8 spaces take four
    // pairs, and a leader of three characters takes (8 + 3 - 1) / 3 = 3 pieces, nine characters.
    for (int n = (spaces + length - 1) / length; n > 0; --n)
        stream.WriteBytes(piece);
    if (hidden)
        stream.WriteBytes("</span>");
}

// --- Rectangle items as "img" elements

void TQXSimpleRectItemInfo::GetImageSizeForHTML(
    TCustomQXData* qxData, bool& isResized, TQXStyleLength& width, TQXStyleLength& height)
{
    int w = 0, h = 0;
    // A property that is missing or cannot be read counts as 0, which stands for "not set" in the
    // tests below.
    if (!GetExtraIntProperty(qxepImageWidth, w))
        w = 0;
    if (!GetExtraIntProperty(qxepImageHeight, h))
        h = 0;
    // One size set is enough to count as resized, and the callers then write both sizes whatever
    // the image options say.
    isResized = w > 0 || h > 0;
    TQXStyle* style = qxData ? qxData->GetQXStyle() : nullptr;
    width = w;
    height = h;
    if (!style)
        return;
    // A side left open is filled in from the item's own image size, not in proportion: a width set
    // to 200 does not change the height taken here.
    if (width <= 0)
        width = style->HTMLPixelsToUnits(float(GetImageWidth(style, 96)));
    if (height <= 0)
        height = style->HTMLPixelsToUnits(float(GetImageHeight(style, 96)));
}

// Joins the attributes for an "img": alt, which is written even when empty, then title, size and
// id. qxData must have a style, as it is used without a test. Derived classes add their own by
// passing false for addEndingSpace and appending.
TQXAnsiString TQXSimpleRectItemInfo::GetExtraHTMLImgAttributes(TCustomQXData* qxData, int itemNo,
    const TQXUnicodeString& alt, bool noHTMLImageSize, TQXHTMLSavingData& savingData, bool addEndingSpace)
{
    TQXStyle& style = *qxData->GetQXStyle();
    TQXAnsiString result = "alt=\"" + StringToHTMLStringW(QX_MakeHTMLValueStr(alt), savingData.Encoding, style) + "\"";
    if (!Hint.empty())
        QX_AddStrA(result, StringToHTMLStringW(QX_GetHintStr(qxsfHTML, Hint), savingData.Encoding, style));
    // With CSS, the size goes either here or into GetCSS, chosen by qxhtmlsioImageSizeAttributes.
    // Without CSS this is the one place for it, since GetCSSAttr then returns nothing.
    if (!savingData.UseCSS() || savingData.ImageOptions.Has(qxhtmlsioImageSizeAttributes)) {
        bool resized = false;
        TQXStyleLength w = 0, h = 0;
        GetImageSizeForHTML(qxData, resized, w, h);
        if (resized || (savingData.ImageOptions.Has(qxhtmlsioImageSizes) && !noHTMLImageSize))
            QX_AddStrA(result,
                fw::Format("width=%s height=%s", savingData.GetIntAttrVal(style.GetAsHTMLPixels(w)),
                    savingData.GetIntAttrVal(style.GetAsHTMLPixels(h))));
    }
    TQXAnsiString id = qxData->GetHTMLImgIdAttr(itemNo, savingData.UseCSS(), savingData.Encoding);
    // The id arrives with a leading blank, which is cut off because QX_AddStrA does the joining.
    // An empty id is passed as it is, since substr(1) on an empty string would throw.
    QX_AddStrA(result, id.empty() ? id : id.substr(1));
    QXFixEntitiesForXML(savingData, result);
    if (addEndingSpace && !result.empty())
        result += ' ';
    return result;
}

TQXAnsiString TQXSimpleRectItemInfo::GetCSS(TCustomQXData* qxData, bool /*noPadding*/, bool /*noColor*/,
    bool noHTMLImageSize, bool /*noVAlign*/, TQXHTMLSavingData& savingData)
{
    TQXAnsiString result;
    if (Hidden)
        result = "display : none;";
    // The other half of the choice in GetExtraHTMLImgAttributes: sizes become declarations when
    // they are not written as attributes. A resized item gets them even if noHTMLImageSize is set.
    if (!savingData.ImageOptions.Has(qxhtmlsioImageSizeAttributes)) {
        bool resized = false;
        TQXStyleLength w = 0, h = 0;
        GetImageSizeForHTML(qxData, resized, w, h);
        if (resized || (savingData.ImageOptions.Has(qxhtmlsioImageSizes) && !noHTMLImageSize)) {
            TQXStyle& style = *qxData->GetQXStyle();
            QX_AddStrA(result, fw::Format("width : %s; height : %s;", style.GetCSSSize(w), style.GetCSSSize(h)));
        }
    }
    return result;
}

TQXAnsiString TQXSimpleRectItemInfo::GetCSSAttr(TCustomQXData* qxData, bool noPadding, bool noColor,
    bool noHTMLImageSize, bool noVAlign, TQXHTMLSavingData& savingData)
{
    if (!savingData.UseCSS())
        return {};
    TQXAnsiString css = GetCSS(qxData, noPadding, noColor, noHTMLImageSize, noVAlign, savingData);
    // The ending blank belongs to the result, because GetImageHTMLString writes the next attribute
    // directly after it. No declarations give no attribute at all.
    return css.empty() ? css : "style=\"" + css + "\" ";
}

TQXAnsiString TQXSimpleRectItemInfo::GetImageHTMLString(TCustomQXData* qxData, int itemNo,
    const TQXUnicodeString& location, const TQXUnicodeString& alt, bool noHTMLImageSize, TQXHTMLSavingData& savingData)
{
    TQXStyle& style = *qxData->GetQXStyle();
    // From the inside out: the path is put in its HTML form, percent-encoded, escaped for the
    // attribute and last converted to the output encoding.
    TQXAnsiString source
        = StringToHTMLStringW(QX_MakeHTMLURLStr(QX_EncodeURL(QXGetHTMLPath(location))), savingData.Encoding, style);
    // Converted but not escaped, and placed directly after the closing quote of src, so this text
    // must be markup and bring its own leading blank.
    TQXAnsiString more = StringToHTMLStringW(
        GetMoreImgAttributes(qxData, itemNo, savingData.Path, savingData.UseCSS()), savingData.Encoding, style);
    return fw::Format("<img %s%ssrc=\"%s\"%s%s>",
        GetExtraHTMLImgAttributes(qxData, itemNo, alt, noHTMLImageSize, savingData, true),
        GetCSSAttr(qxData, false, false, noHTMLImageSize, false, savingData), source, more,
        savingData.GetEndingSlash());
}

TQXAnsiString TQXRectItemInfo::GetVShiftCSS(TQXStyle& style)
{
    int height = GetImageHeight(&style, 96);
    // Only a baseline item is shifted. GetVAlignCSS returns nothing for that alignment, so GetCSS
    // can add both results without writing two vertical-align declarations.
    if (VShift == 0 || height == 0 || VAlign != qxvaBaseline)
        return {};
    if (VShiftAbs)
        return fw::Format("vertical-align : %s;", style.GetCSSSize(VShift));
    // VShift is a percentage of the image height here: 25 with a height of 40 gives 10px. The
    // product is formed in 64 bits, as it may not fit in 32 before the division.
    return fw::Format("vertical-align : %dpx;", int(std::int64_t(height) * VShift / 100));
}

// Left and right are floats in CSS, not vertical alignments. Baseline falls to the default and
// gives nothing, as it is what browsers do anyway.
TQXAnsiString TQXRectItemInfo::GetVAlignCSS() const
{
    switch (VAlign) {
    case qxvaMiddle:
        return "vertical-align: -webkit-baseline-middle;";
    case qxvaAbsTop:
        return "vertical-align: top;";
    case qxvaAbsBottom:
        return "vertical-align: bottom;";
    case qxvaAbsMiddle:
        return "vertical-align: middle;";
    case qxvaLeft:
        return "float: left;";
    case qxvaRight:
        return "float: right;";
    default:
        return {};
    }
}

// The counterpart of GetVAlignCSS for output without CSS. Each value begins with a blank, which
// GetExtraHTMLImgAttributes cuts off before joining.
TQXAnsiString TQXRectItemInfo::GetHTMLImageAlign(TQXVAlign align)
{
    switch (align) {
    case qxvaMiddle:
        return " align=\"middle\"";
    case qxvaAbsTop:
        return " align=\"top\"";
    case qxvaAbsBottom:
        return " align=\"absbottom\"";
    case qxvaAbsMiddle:
        return " align=\"absmiddle\"";
    case qxvaLeft:
        return " align=\"left\"";
    case qxvaRight:
        return " align=\"right\"";
    default:
        return {};
    }
}

TQXAnsiString TQXRectItemInfo::GetExtraHTMLImgAttributes(TCustomQXData* qxData, int itemNo, const TQXUnicodeString& alt,
    bool noHTMLImageSize, TQXHTMLSavingData& savingData, bool addEndingSpace)
{
    // Asked for without the ending blank, since more attributes may follow; it is added once at
    // the end.
    TQXAnsiString result
        = TQXSimpleRectItemInfo::GetExtraHTMLImgAttributes(qxData, itemNo, alt, noHTMLImageSize, savingData, false);
    if (!savingData.UseCSS()) {
        TQXStyle& style = *qxData->GetQXStyle();
        TQXAnsiString align = GetHTMLImageAlign(VAlign);
        QX_AddStrA(result, align.empty() ? align : align.substr(1));
        if (BorderWidth > 0)
            QX_AddStrA(result, "border=" + savingData.GetIntAttrVal(style.GetAsHTMLPixels(BorderWidth)));
        // Without CSS there is no padding, so the inner and outer spacing are added together:
        // Spacing 5 and OuterHSpacing 10 give 15. The sum is formed in 64 bits and cut to the
        // largest 32-bit value before conversion.
        std::int64_t h = std::int64_t(Spacing) + OuterHSpacing, v = std::int64_t(Spacing) + OuterVSpacing;
        if (h > 0 || v > 0)
            QX_AddStrA(result,
                fw::Format("hspace=%s vspace=%s",
                    savingData.GetIntAttrVal(
                        style.GetAsHTMLPixels(TQXStyleLength(std::min<std::int64_t>(h, INT32_MAX)))),
                    savingData.GetIntAttrVal(
                        style.GetAsHTMLPixels(TQXStyleLength(std::min<std::int64_t>(v, INT32_MAX))))));
    }
    if (addEndingSpace && !result.empty())
        result += ' ';
    return result;
}

TQXAnsiString TQXRectItemInfo::GetCSS(TCustomQXData* qxData, bool noPadding, bool noColor, bool noHTMLImageSize,
    bool noVAlign, TQXHTMLSavingData& savingData)
{
    TQXAnsiString result
        = TQXSimpleRectItemInfo::GetCSS(qxData, noPadding, noColor, noHTMLImageSize, noVAlign, savingData);
    TQXStyle& style = *qxData->GetQXStyle();
    // The three flags let a caller leave out what it expresses elsewhere; TQXLabelItemInfo sets
    // noVAlign because it writes its float on a "div" of its own.
    if (!noVAlign) {
        QX_AddStrA(result, GetVShiftCSS(style));
        QX_AddStrA(result, GetVAlignCSS());
    }
    if (Spacing > 0 && !noPadding)
        QX_AddStrA(result, fw::Format("padding : %s;", style.GetCSSSize(Spacing)));
    if (BackgroundColor != 0 && !noColor)
        QX_AddStrA(result, fw::Format("background-color : %s;", QX_GetCSSColor(BackgroundColor)));
    if (BorderWidth > 0)
        QX_AddStrA(
            result, fw::Format("border : %s solid %s;", QX_GetCSSColor(BorderColor), style.GetCSSSize(BorderWidth)));
    // One value above 0 is enough to write both. The vertical one comes first, the order in which
    // the two-value margin is read.
    if (OuterHSpacing > 0 || OuterVSpacing > 0)
        QX_AddStrA(
            result, fw::Format("margin : %s %s;", style.GetCSSSize(OuterVSpacing), style.GetCSSSize(OuterHSpacing)));
    return result;
}

// --- Pictures

TQXAnsiString TQXGraphicItemInfo::GetCSS(TCustomQXData* qxData, bool noPadding, bool noColor, bool noHTMLImageSize,
    bool noVAlign, TQXHTMLSavingData& savingData)
{
    TQXAnsiString result = TQXRectItemInfo::GetCSS(qxData, noPadding, noColor, noHTMLImageSize, noVAlign, savingData);
    // Browsers smooth scaled pictures by default, so a declaration is needed only to turn that
    // off.
    if (!FSmoothScaling)
        QX_AddStrA(result, "image-rendering : pixelated;");
    return result;
}

void TQXGraphicItemInfo::SaveToHTML(fw::TStream& stream, TCustomQXData* qxData, int itemNo,
    const TQXUnicodeString& /*text*/, TQXHTMLSavingData& savingData)
{
    TQXStyle* style = qxData ? qxData->GetQXStyle() : nullptr;
    if (!style)
        return;
    TQXUnicodeString location;
    if (DefaultImageSaving(*qxData, itemNo, savingData, location)) {
        // The item's own file is linked by a path relative to the page, and no picture is written,
        // so that file has to stay in place for the page to show it.
        if (!ImageFileName.empty() && savingData.ImageOptions.Has(qxhtmlsioUseItemImageFileNames))
            location = QXExtractRelativePathW(savingData.Path, ImageFileName);
        else {
            bool wasActive = false;
            TQXGraphicFM* graphic = GraphicHolder().GetGraphicTemporary(wasActive);
            // The graphic is only borrowed and has to be given back with the same wasActive, also
            // when saving the picture throws.
            fw::ScopeGuard giveBack([&] { GraphicHolder().FinalizeGetGraphicTemporary(wasActive); });
            // For an animation a single frame is saved in place of the graphic. It is owned here
            // and declared after the guard, so it lives through DoSavePicture and is freed before
            // the graphic is given back.
            fw::Owned<TQXRasterGraphicFM> frame = GetAnimationFrame(graphic, *style);
            location = qxData->DoSavePicture(qxsfHTML, qxData, itemNo, savingData.ImagesPrefix, savingData.Path,
                savingData.ImgSaveNo, savingData.ImageOptions.Has(qxhtmlsioOverrideImages),
                savingData.ImageOptions.Has(qxhtmlsioInlineImages),
                BackgroundColor != 0 ? BackgroundColor : savingData.CurrentFileColor, frame ? frame.get() : graphic,
                false);
        }
    }
    // An empty location comes from a host that took the picture over without naming a place, or
    // from a save that gave none; an "img" without a source would show as broken.
    if (!location.empty())
        stream.WriteBytes(GetImageHTMLString(qxData, itemNo, location, Alt, NoHTMLImageSize, savingData));
}

// --- Bullets and hotspots

void TQXBulletItemInfo::GetImageSizeForHTML(
    TCustomQXData* qxData, bool& isResized, TQXStyleLength& width, TQXStyleLength& height)
{
    isResized = false;
    width = height = 0;
    TQXStyle* style = qxData ? qxData->GetQXStyle() : nullptr;
    if (!style)
        return;
    int w = 0, h = 0;
    // SaveToHTML measures with the same call, so the size written in the tag agrees with the size
    // the shared image is saved at.
    DoGetImageSize(w, h, style, 96, nullptr);
    width = style->HTMLPixelsToUnits(float(w));
    height = style->HTMLPixelsToUnits(float(h));
}

void TQXBulletItemInfo::SaveToHTML(fw::TStream& stream, TCustomQXData* qxData, int itemNo,
    const TQXUnicodeString& /*text*/, TQXHTMLSavingData& savingData)
{
    TQXStyle* style = qxData ? qxData->GetQXStyle() : nullptr;
    if (!style)
        return;
    TQXUnicodeString location;
    if (DefaultImageSaving(*qxData, itemNo, savingData, location)) {
        fw::TAlphaColor fill = BackgroundColor != 0 ? BackgroundColor : savingData.CurrentFileColor;
        int w = 0, h = 0;
        DoGetImageSize(w, h, style, 96, nullptr);
        // Items that show the same list image can share one saved picture, which is why the index,
        // fill colour and size are handed over with the list.
        location = savingData.SaveSharedImage(ImageList(), ImageIndex, nullptr, *qxData, itemNo, fill, w, h);
    }
    // Without a list, or when the host took the picture without giving a place, there is nothing to show.
    if (!location.empty())
        stream.WriteBytes(GetImageHTMLString(qxData, itemNo, location, Alt, NoHTMLImageSize, savingData));
}

// --- Labels, and the sequences, fields and notes that show one

void TQXLabelItemInfo::GetImageSizeForHTML(
    TCustomQXData* /*qxData*/, bool& isResized, TQXStyleLength& width, TQXStyleLength& height)
{
    // A label is text and takes its size from it. Zero with isResized false keeps the base GetCSS
    // from writing a width and height when noHTMLImageSize is set, as SaveToHTML does.
    isResized = false;
    width = height = 0;
}

TQXAnsiString TQXLabelItemInfo::GetCSS(TCustomQXData* qxData, bool noPadding, bool noColor, bool noHTMLImageSize,
    bool noVAlign, TQXHTMLSavingData& savingData)
{
    TQXAnsiString result = TQXRectItemInfo::GetCSS(qxData, noPadding, noColor, noHTMLImageSize, noVAlign, savingData);
    // The text is aligned only where a minimum width can leave room around it. Alignments other
    // than right and center are written as left.
    if (FMinWidth > 0) {
        const char* align = FAlignment == qxaRight ? "right" : FAlignment == qxaCenter ? "center" : "left";
        QX_AddStrA(
            result, fw::Format("min-width : %s; text-align : %s;", qxData->GetQXStyle()->GetCSSSize(FMinWidth), align));
    }
    // The box is added only when some declaration needs one; otherwise the result stays empty and
    // SaveToHTML writes bare text. text-indent is inherited, so without the reset the paragraph's
    // indent would apply again inside the box.
    if (!result.empty())
        result = "display : inline-block; text-indent : 0; " + result;
    return result;
}

void TQXLabelItemInfo::SaveToHTML(fw::TStream& stream, TCustomQXData* qxData, int itemNo,
    const TQXUnicodeString& /*text*/, TQXHTMLSavingData& savingData)
{
    TQXStyle* style = qxData ? qxData->GetQXStyle() : nullptr;
    if (!style)
        return;
    bool normal = savingData.HTMLSavingType == qxhtmlstNormal;
    bool floating = normal && (VAlign == qxvaLeft || VAlign == qxvaRight);
    // Vertical alignment is left out here, and with it the float, which goes on the "div" below.
    // Simplified output gets neither element.
    TQXAnsiString css = normal ? GetCSSAttr(qxData, false, false, true, true, savingData) : TQXAnsiString();
    if (floating)
        stream.WriteBytes(fw::Format("<div style=\"float: %s;\">", VAlign == qxvaLeft ? "left" : "right"));
    if (!css.empty())
        stream.WriteBytes("<span " + css + ">");
    int styleNo = qxData->GetActualTextStyle(this);
    // A style number outside the list falls back to text style 0, since the font name is read from
    // it below.
    if (styleNo < 0 || styleNo >= style->TextStyles()->Count())
        styleNo = 0;
    TQXHTMLTextFlags flags{.SpaceFollows = qxData->NextItemFromSpace(itemNo),
        .LineStart = !GetSameAsPrev(),
        .LineEnd = qxData->IsLineEnd(itemNo),
        .KeepSpaces = true};
    TQXAnsiString encoded = QXUnicodeToEncodedHTMLEx(
        FText, flags, savingData.Encoding == qxhtmleUTF8, style->TextStyles()->Items(styleNo)->FontName);
    QXFixEntitiesForXML(savingData, encoded);
    stream.WriteBytes(encoded);
    // The elements close in the reverse order of their opening, by the same two conditions.
    if (!css.empty())
        stream.WriteBytes("</span>");
    if (floating)
        stream.WriteBytes("</div>");
}

// --- Controls

void TQXControlItemInfo::SaveToHTML(fw::TStream& stream, TCustomQXData* qxData, int itemNo,
    const TQXUnicodeString& /*text*/, TQXHTMLSavingData& savingData)
{
    TQXStyle* style = qxData ? qxData->GetQXStyle() : nullptr;
    TQXDataRootEvents* events = qxData ? qxData->GetRootEvents() : nullptr;
    if (!style || !events)
        return;
    // A control has no HTML form of its own, so the host supplies it. The text is taken as markup
    // and only converted; if it is empty, or there are no root events, the control leaves no trace
    // in the page.
    TQXUnicodeString hostText = events->SaveComponentToFile(savingData.Path, Control(), qxData, itemNo, qxsfHTML);
    if (!hostText.empty())
        stream.WriteBytes(StringToHTMLStringW(hostText, savingData.Encoding, *style));
}

} // namespace folian
