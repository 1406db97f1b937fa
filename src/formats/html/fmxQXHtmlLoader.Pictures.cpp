// The items that are not text: pictures of img elements, inline SVG and math, horizontal lines, and the
// picture loading that list markers and backgrounds share. A location that a page names opens only a
// regular file of bounded size in the page's folder (unless the settings allow any), never a device, a
// pipe or the network.

#include "formats/html/fmxQXHtmlLoader.h"

#include "formats/html/fmxQXHtmlLoader.Internal.h"
#include "formats/html/fmxQXHtmlReadProps.h"

#include "document/fmxCQXData.h"
#include "document/fmxQXDataRootPropsEx.h"
#include "foundation/fmxQXFileFuncs.h"
#include "foundation/fmxQXFuncs.h"
#include "framework/core/fwException.h"
#include "framework/core/fwStream.h"
#include "graphics/fmxQXGrHandler.h"
#include "graphics/fmxQXGraphicsFM.h"
#include "items/fmxQXItem.Break.h"
#include "items/fmxQXItem.List.h"
#include "items/fmxQXItem.Pictures.h"
#include "style/fmxQXStyle.h"

namespace folian {

namespace {

/// The largest picture file that a page may name.
constexpr std::int64_t MaxPictureFileSize = std::int64_t{64} * 1024 * 1024;

// Compares without regard to case and takes only the first five characters, so a long embedded
// picture is not lower-cased as a whole.
bool StartsWithData(fw::UnicodeView location)
{
    return location.size() >= 5 && fw::LowerCase(location.substr(0, 5)) == u"data:";
}

// Reads the whole file into memory, within the size limit, and decodes it from there. An empty
// location or a failed read gives null.
fw::Owned<TQXGraphicFM> LoadRegularFile(const TQXDocumentFiles& files, fw::UnicodeView location)
{
    if (location.empty())
        return nullptr;
    const std::optional<fw::RawByteString> bytes = files.Read(location, MaxPictureFileSize);
    if (!bytes)
        return nullptr;
    fw::TMemoryStream stream;
    stream.WriteBuffer(bytes->data(), static_cast<std::int64_t>(bytes->size()));
    // Writing leaves the position at the end; without this the decoder would find nothing to read.
    stream.SetPosition(0);
    return QXGraphicHandler().LoadFromStream(stream);
}

// A copy, because the style keeps its own picture and the caller becomes the owner of what it
// gets. Null when the style has none.
fw::Owned<TQXGraphicFM> InvalidPicture(TQXStyle& qxStyle)
{
    if (TQXPictureFM* invalid = qxStyle.InvalidPicture(); invalid && invalid->Graphic())
        return QXGraphicHandler().Clone(invalid->Graphic());
    return nullptr;
}

/// The picture in the file at a location already made full: as written, else with its escapes undone;
/// else, with `useInvalid`, a copy of the invalid picture.
fw::Owned<TQXGraphicFM> DoLoadPicture(
    TQXStyle& qxStyle, const TQXDocumentFiles& files, const TQXUnicodeString& location, bool useInvalid)
{
    fw::Owned<TQXGraphicFM> picture = LoadRegularFile(files, QX_DecodeFileURL(location));
    if (!picture && !location.empty()) {
        // The name as written was tried first, so a file really called "a%20b.png" is found before
        // "a b.png". When decoding changes nothing, a second read would only repeat the first.
        const TQXUnicodeString decoded = QX_DecodeURL(QX_DecodeFileURL(location), false);
        if (decoded != QX_DecodeFileURL(location))
            picture = LoadRegularFile(files, decoded);
    }
    if (!picture && useInvalid)
        picture = InvalidPicture(qxStyle);
    return picture;
}

/// The start tag of an XML island with the names as written and the values escaped for XML (in which
/// HTML's named references are not defined).
TQXUnicodeString XMLStartTag(const TQXTagInfo& tag)
{
    TQXUnicodeString result = u"<" + tag.TagName();
    const TQXStringList& attributes = tag.Attributes();
    for (int i = 0; i < attributes.Count(); ++i) {
        result += u' ';
        // XML names are case-sensitive: viewBox must not turn into viewbox, or SVG does not know
        // it.
        result += tag.AttributeNameAsWritten(i);
        result += u"=\"";
        result += QX_MakeHTMLURLStr(attributes.ValueFromIndex(i));
        result += u'"';
    }
    result += u'>';
    return result;
}

} // namespace

// Sources are tried in order: data embedded in the location, the host, then a file. The caller
// owns the result; null means no picture, which with useInvalid happens only when the style has no
// invalid picture to copy either.
fw::Owned<TQXGraphicFM> TQXHTMLLoader::LoadPicture(
    TCustomQXData* qxData, fw::UnicodeView location, TQXStyleLength width, TQXStyleLength height, bool useInvalid)
{
    TQXStyle& qxStyle = *qxData->GetQXStyle();
    if (StartsWithData(location)) {
        fw::Owned<TQXGraphicFM> picture = QXGraphicHandler().DecodeBase64Image(location);
        if (!picture && useInvalid)
            picture = InvalidPicture(qxStyle);
        return picture;
    }
    TQXUnicodeString path(location);
    // The mark at the end says the location is already a full path. It has to go before the path
    // is used; a location without it is resolved against the page's base path.
    if (!path.empty() && path.back() == QXCSSBasePathMark)
        path.pop_back();
    else
        path = QXGetFullPath(path, FReader->BasePath());
    path = QX_DecodeFileURL(path);
    if (path.empty())
        return useInvalid ? InvalidPicture(qxStyle) : nullptr;
    // The host may supply the picture, or mark it invalid.
    if (TQXDataRootEvents* events = qxData->GetRootEvents()) {
        fw::Owned<TQXGraphicFM> picture;
        bool invalid = false;
        AskHost([&] {
            picture = events->ImportPicture(
                path, qxStyle.GetAsStandardPixels(width), qxStyle.GetAsStandardPixels(height), invalid);
        });
        // A picture that the host marks invalid counts only for callers that accept the invalid
        // picture; for others the file is tried.
        if (picture && (!invalid || useInvalid))
            return picture;
    }
    return DoLoadPicture(qxStyle, FReader->DocumentFiles(), path, useInvalid);
}

// Applies what pictures and math have in common. The item has one margin per direction where the
// page has one per side, so the sides are averaged: margins of 10 left and 20 right give 15 on
// both.
void TQXHTMLLoader::DoHandleNonTextItem(TQXTagInfo* tagInfo, TQXRectItemInfo& item, double fontSizeHalfPt)
{
    TQXHTMLStylesInfo& style = CurrentStyle();
    item.ParaNo = ReturnParaNo(tagInfo);
    const TQXHTMLBox padding = GetPadding(style, fontSizeHalfPt, *FQXStyle);
    item.Spacing
        = static_cast<TQXStyleLength>((std::int64_t{padding.Left} + padding.Top + padding.Right + padding.Bottom) / 4);
    const TQXHTMLLineBorder border = GetBorder(style, fontSizeHalfPt, *FQXStyle);
    item.BorderWidth = border.Width;
    item.BorderColor = border.Color;
    const TQXHTMLBox margins = GetMargins(style, fontSizeHalfPt, *FQXStyle);
    item.OuterHSpacing = static_cast<TQXStyleLength>((std::int64_t{margins.Left} + margins.Right) / 2);
    item.OuterVSpacing = static_cast<TQXStyleLength>((std::int64_t{margins.Top} + margins.Bottom) / 2);
    // A floating item is placed at the side; vertical-align is then not read.
    if (style.Float == htmlfLeft)
        item.VAlign = qxvaLeft;
    else if (style.Float == htmlfRight)
        item.VAlign = qxvaRight;
    else
        switch (style.VerticalAlign) {
        case htmlvaBaseline:
            item.VAlign = qxvaBaseline;
            break;
        case htmlvaBottom:
            item.VAlign = qxvaAbsBottom;
            break;
        case htmlvaMiddle:
        case htmlvaTextBottom:
            item.VAlign = qxvaAbsMiddle;
            break;
        case htmlvaTextTop:
        case htmlvaTop:
            item.VAlign = qxvaAbsTop;
            break;
        case htmlvaBaselineMiddle:
            item.VAlign = qxvaMiddle;
            break;
        case htmlvaValue: {
            TQXStyleLength shift = 0;
            // When the value cannot be converted, the item keeps the shift it was made with.
            if (ConvertAbsSizeToQXSUnits(style.VerticalAlignValue(), fontSizeHalfPt, *FQXStyle, shift)) {
                item.VShift = shift;
                item.VShiftAbs = true;
            }
            break;
        }
        case htmlvaSub:
        case htmlvaSuper:
            break;
        }
    ConvertIDToCheckpoint(tagInfo);
}

// Width and height go in and out: a side worked out here is seen by InsertPicture, which then
// tests for missing sizes.
void TQXHTMLLoader::DoHandleImage(TQXTagInfo* tagInfo, TCustomQXItemInfo& item, const TQXGraphicFM& picture,
    TQXStyleLength& width, TQXStyleLength& height, double fontSizeHalfPt)
{
    auto& graphicItem = dynamic_cast<TQXGraphicItemInfo&>(item);
    DoHandleNonTextItem(tagInfo, graphicItem, fontSizeHalfPt);
    const std::int64_t pictureWidth = picture.Width();
    const std::int64_t pictureHeight = picture.Height();
    // One given side scales the other by the picture's proportions: 400 by 200 with a width of 100
    // gets a height of 50. The tests on the picture's sizes keep the division from hitting zero,
    // and 64-bit math holds the product until the limit is applied.
    if ((width > 0) != (height > 0) && pictureWidth > 0 && pictureHeight > 0) {
        if (width > 0)
            height = static_cast<TQXStyleLength>(
                std::min<std::int64_t>(pictureHeight * width / pictureWidth, QXMaxHTMLLength));
        else
            width = static_cast<TQXStyleLength>(
                std::min<std::int64_t>(pictureWidth * height / pictureHeight, QXMaxHTMLLength));
    }
    graphicItem.ImageWidth = width;
    graphicItem.ImageHeight = height;
    graphicItem.SetSmoothScaling(CurrentStyle().ImageRendering != htmlirPixelated, FCurrentQXData);
}

void TQXHTMLLoader::InsertPicture(
    TQXTagInfo* tagInfo, fw::Owned<TQXGraphicFM> picture, TQXStyleLength width, TQXStyleLength height, bool takeTitle)
{
    TQXHTMLStylesInfo& style = CurrentStyle();
    const double fontSize = GetFontSizeDouble(style, FProperties->FontSizePrecision());
    const TQXUnicodeString target = HyperlinkTarget(FReader->GetAHref());
    int kind = qxikPicture;
    TQXTag tag;
    TQXUnicodeString text;
    // Inside a link the item must be of the hot kind, and the factory needs the kind before it
    // makes anything, so the link is read first.
    if (!target.empty()) {
        kind = qxikHotPicture;
        ReadHyperlink(target, kind, tag, text);
    }
    fw::Owned<TCustomQXItemInfo> item = QXItemFactory().CreateItem(kind, FCurrentQXData);
    auto* pictureItem = dynamic_cast<TQXGraphicItemInfo*>(item.get());
    if (!pictureItem)
        throw fw::EInvalidCast(u"Invalid class typecast");
    // Taken before the move empties the pointer. The object has to stay alive in the item, since
    // its sizes are read through this reference afterwards.
    const TQXGraphicFM& image = *picture;
    pictureItem->SetImage(std::move(picture), FCurrentQXData);
    pictureItem->Tag = tag;
    DoHandleImage(tagInfo, *pictureItem, image, width, height, fontSize);
    // An inline drawing with no size of its own and none from the page would have no extent, so it
    // gets 100 by 100 pixels. An img does not, as takeTitle is set for it.
    if (width <= 0 && height <= 0 && image.Width() <= 0 && image.Height() <= 0 && !takeTitle) {
        pictureItem->ImageWidth = FQXStyle->StandardPixelsToUnits(100);
        pictureItem->ImageHeight = FQXStyle->StandardPixelsToUnits(100);
    }
    pictureItem->Hidden = !style.IsVisible();
    pictureItem->BeforeLoading(qxlfHTML);
    if (takeTitle && tagInfo) {
        pictureItem->Hint = tagInfo->Attribute(u"title");
        pictureItem->Alt = tagInfo->Attribute(u"alt");
        const TQXUnicodeString source = tagInfo->Attribute(u"src");
        if (FQXData->GetOptions().Has(qxoAssignImageFileNames) && !StartsWithData(source))
            if (TQXDataRootEvents* events = FQXData->GetRootEvents()) {
                TQXUnicodeString fileName;
                AskHost([&] { fileName = events->GetImageFileName(QXGetFullPath(source, FReader->BasePath())); });
                pictureItem->SetExtraStrProperty(qxespImageFileName, fileName);
            }
    }
    InsertItem(text, std::move(item));
    // Tells the open elements that they hold something, so the next paragraph in them does not
    // repeat their top spacing.
    FReader->Context().SetHasContent();
}

// Zero stands for not given: auto, or a length that cannot be converted. DoHandleImage then works
// the side out from the other one, or leaves both at zero.
void TQXHTMLLoader::GetSize(const TQXHTMLStylesInfo& style, TQXStyleLength& width, TQXStyleLength& height) const
{
    const double fontSize = GetFontSizeDouble(style, FProperties->FontSizePrecision());
    auto side = [&](const TQXHTMLSizeWithAuto& size) {
        TQXStyleLength length = 0;
        if (size.Auto() || !ConvertAbsSizeToQXSUnits(size, fontSize, *FQXStyle, length))
            return TQXStyleLength{0};
        return length;
    };
    width = side(style.GetSizeAProp(qxhtmlseWidth));
    height = side(style.GetSizeAProp(qxhtmlseHeight));
}

void TQXHTMLLoader::TagIMGHandler(TQXHTMLReader* /*sender*/, TQXTagInfo* tagInfo)
{
    TQXHTMLStylesInfo& style = CurrentStyle();
    if (!CanAdd() || SkipsHidden(&style))
        return;
    TQXStyleLength width = 0, height = 0;
    GetSize(style, width, height);
    // The sizes are read first because LoadPicture passes them to the host. With the last argument
    // true, a broken source still shows the invalid picture.
    fw::Owned<TQXGraphicFM> picture = LoadPicture(FCurrentQXData, tagInfo->Attribute(u"src"), width, height, true);
    if (!picture)
        return;
    InsertPicture(tagInfo, std::move(picture), width, height, true);
}

void TQXHTMLLoader::DoOnSVG(TQXHTMLReader* /*sender*/, const TQXUnicodeString& markup)
{
    TQXHTMLStylesInfo& style = CurrentStyle();
    TQXTagInfo* tagInfo = FReader->Context().Last();
    if (!CanAdd() || SkipsHidden(&style) || !tagInfo)
        return;
    TQXStyleLength width = 0, height = 0;
    GetSize(style, width, height);
    // The markup comes without the element's own tags, so the svg element is put together again
    // before the decoder can read it.
    const fw::AnsiString bytes = fw::UnicodeToUtf8(XMLStartTag(*tagInfo) + markup + u"</svg>");
    fw::TMemoryStream stream;
    stream.WriteBuffer(bytes.data(), static_cast<std::int64_t>(bytes.size()));
    stream.SetPosition(0);
    // Drawn once by the picture codecs, from memory: nothing the markup refers to is fetched.
    auto raster = fw::Make<TQXRasterGraphicFM>();
    raster->LoadFromStream(stream, false);
    // Markup that yields no image inserts nothing.
    if (raster->Empty())
        return;
    InsertPicture(tagInfo, std::move(raster), width, height, false);
}

void TQXHTMLLoader::DoOnMath(TQXHTMLReader* /*sender*/, const TQXUnicodeString& markup)
{
    TQXHTMLStylesInfo& style = CurrentStyle();
    TQXTagInfo* tagInfo = FReader->Context().Last();
    // Without a math reader installed the element adds nothing.
    if (!CanAdd() || !QXHTMLMathReadEvent || SkipsHidden(&style) || !tagInfo)
        return;
    const double fontSize = GetFontSizeDouble(style, FProperties->FontSizePrecision());
    fw::Owned<fw::TObject> result = QXHTMLMathReadEvent(XMLStartTag(*tagInfo) + markup + u"</math>", FCurrentQXData,
        style.Color, fontSize, style.MathStyle == htmlmsCompact);
    if (!result)
        return;
    // Tested while result still owns the object, so it is freed when the wrong type makes this
    // throw. After the release item owns it, and rect may be used only until InsertItem takes the
    // item.
    auto* rect = dynamic_cast<TQXRectItemInfo*>(result.get());
    if (!rect)
        throw fw::EInvalidCast(u"Invalid class typecast");
    fw::Owned<TCustomQXItemInfo> item(static_cast<TCustomQXItemInfo*>(result.release()));
    DoHandleNonTextItem(tagInfo, *rect, fontSize);
    rect->Hidden = !style.IsVisible();
    item->BeforeLoading(qxlfHTML);
    // Only display="block" puts the formula in a paragraph of its own: the position is set once
    // before the insert for the formula, and again after it for what follows.
    const bool block = tagInfo->Attribute(u"display") == u"block";
    if (block)
        FContentPosition = qxhtmlcpNewPara;
    TQXUnicodeString text;
    InsertItem(text, std::move(item));
    if (block)
        FContentPosition = qxhtmlcpNewPara;
    FReader->Context().SetHasContent();
}

// Reduces a box with two borders and a height to a single break item with one height, style and
// color.
void TQXHTMLLoader::TagHRHandler(TQXHTMLReader* /*sender*/, TQXTagInfo* tagInfo)
{
    TQXHTMLStylesInfo& style = CurrentStyle();
    if (!CanAdd() || SkipsHidden(&style))
        return;
    // The paragraph before the rule is finished: blocks that close after the rule must not add
    // their bottom spacing to it.
    ResetLastParaInfo();
    const double fontSize = GetFontSizeDouble(style, FProperties->FontSizePrecision());
    const fw::TAlphaColor topColor = style.GetActualNonMainColor(qxhtmlceBorderTop);
    const fw::TAlphaColor bottomColor = style.GetActualNonMainColor(qxhtmlceBorderBottom);
    const fw::TAlphaColor backColor = style.GetActualNonMainColor(qxhtmlceBackground);
    auto sideWidth = [&](TQXHTMLBorderStyle sideStyle, fw::TAlphaColor color, const TQXHTMLSize& size) {
        TQXStyleLength width = 0;
        if (sideStyle == htmlbsNone || sideStyle == htmlbsHidden || color == 0
            || !ConvertAbsSizeToQXSUnits(size, fontSize, *FQXStyle, width))
            return TQXStyleLength{0};
        return std::max(width, 0);
    };
    std::int64_t top = sideWidth(style.BorderTopStyle, topColor, style.BorderTopWidth());
    std::int64_t bottom = sideWidth(style.BorderBottomStyle, bottomColor, style.BorderBottomWidth());
    std::int64_t total = top + bottom;
    TQXStyleLength height = 0;
    if (!style.Height().Auto() && ConvertAbsSizeToQXSUnits(style.Height(), fontSize, *FQXStyle, height))
        total += std::max(height, 0);
    std::int64_t inner = total - top - bottom;
    auto isThreeD = [](TQXHTMLBorderStyle s) {
        return s == htmlbsGroove || s == htmlbsRidge || s == htmlbsInset || s == htmlbsOutset;
    };
    // A flat border in the background color cannot be told from the inside, so its height goes to
    // the inner part. With borders of 1 and 1 and a height of 3, one such border leaves 1 and an
    // inner 4.
    if (!isThreeD(style.BorderTopStyle) && topColor == backColor) {
        inner += top;
        top = 0;
    }
    if (!isThreeD(style.BorderBottomStyle) && bottomColor == backColor) {
        inner += bottom;
        bottom = 0;
    }
    TQXBreakStyle breakStyle = qxbsLine;
    fw::TAlphaColor color = backColor;
    if (top > 0 || bottom > 0) {
        // Flat borders, or a 3D top alone, are drawn after the wider one, the top winning a tie. A
        // 3D bottom style, or a 3D top with both borders visible, gives a 3D rule in opaque black.
        if (((top > 0) != (bottom > 0) || !isThreeD(style.BorderTopStyle)) && !isThreeD(style.BorderBottomStyle)) {
            const bool useTop = top >= bottom;
            const TQXHTMLBorderStyle wider = useTop ? style.BorderTopStyle : style.BorderBottomStyle;
            color = useTop ? topColor : bottomColor;
            switch (wider) {
            case htmlbsDotted:
                breakStyle = qxbsDotted;
                break;
            case htmlbsDashed:
                breakStyle = qxbsDashed;
                break;
            case htmlbsSolid:
            case htmlbsDouble:
                // Without an inner part a solid border is just a line; with one it becomes a
                // rectangle around it.
                breakStyle = inner > 0 ? qxbsRectangle : qxbsLine;
                break;
            default:
                breakStyle = qxbs3d;
                break;
            }
        } else {
            breakStyle = qxbs3d;
            color = 0xFF000000;
        }
    }
    auto item = fw::Make<TQXBreakItemInfo>(
        FCurrentQXData, static_cast<TQXStyleLength>(std::min<std::int64_t>(total, QXMaxHTMLLength)), breakStyle, color);
    item->Hidden = !style.IsVisible();
    item->BeforeLoading(qxlfHTML);
    FContentPosition = qxhtmlcpNewPara;
    ConvertIDToCheckpoint(tagInfo);
    TQXUnicodeString text;
    InsertItem(text, std::move(item));
    // What follows the rule must start a paragraph of its own too.
    FContentPosition = qxhtmlcpNewPara;
    FReader->Context().SetHasContent();
}

} // namespace folian
