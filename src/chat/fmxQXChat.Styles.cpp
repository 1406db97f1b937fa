// The styles the chat adds to its viewer's style sheet, and the sizes that follow the settings and the
// viewer's width: balloon spacing and padding, the centred chat column, picture sizes, quote and file
// indents, and the common left edge of the lines of right-side balloons.

#include "chat/fmxQXChat.h"

#include "formatting/fmxCQXFData.h"
#include "graphics/fmxQXCTextFuncs.h"
#include "graphics/fmxQXCanvasFM.h"
#include "graphics/fmxQXGrCache.h"
#include "graphics/fmxQXGrIn.h"
#include "items/fmxQXItem.Pictures.h"
#include "items/fmxQXItemTypes.h"
#include "style/fmxQXStyle.ParaStyles.h"
#include "style/fmxQXStyle.TextStyles.h"
#include "style/fmxQXStyle.h"
#include "viewer/fmxFolian.h"

#include <algorithm>

namespace folian {

namespace {

/// Makes a paragraph style of `base` + `suffix` and gives its number.
int AddParaStyle(TQXStyle& style, const TQXUnicodeString& name)
{
    TParaInfo* para = style.ParaStyles()->Add();
    para->StyleName = name;
    return style.ParaStyles()->Count() - 1;
}

int AddTextStyle(TQXStyle& style, const TQXUnicodeString& name)
{
    TFontInfo* text = style.TextStyles()->Add();
    text->StyleName = name;
    return style.TextStyles()->Count() - 1;
}

/// All properties of `source` but the name.
void CopyParaStyle(TParaInfo& target, const TParaInfo& source)
{
    const TQXUnicodeString name = target.StyleName;
    target.Assign(&source);
    target.StyleName = name;
}

} // namespace

void TQXChat::AddStyles()
{
    TQXStyle* style = FChatFolian ? FChatFolian->Style() : nullptr;
    if (!style)
        return;
    for (TQXMessageParaStyles* side : {&FLeftAlignedParaStyles, &FRightAlignedParaStyles}) {
        const TQXUnicodeString suffix = side == &FLeftAlignedParaStyles ? u"- Left" : u"- Right";
        side->MessageNoImageParaNo = AddParaStyle(*style, u"Message no image" + suffix);
        side->MessageParaNo = AddParaStyle(*style, u"Message" + suffix);
        side->FirstMessageNoImageParaNo = AddParaStyle(*style, u"First message no image" + suffix);
        side->FirstMessageParaNo = AddParaStyle(*style, u"First message" + suffix);
    }
    FDateParaNo = AddParaStyle(*style, u"Date");
    UpdateParaStyles();

    FTextStyleNo = AddTextStyle(*style, u"Message");
    FLinkStyleNo = AddTextStyle(*style, u"Link");
    FUserNameStyleNo = AddTextStyle(*style, u"User Name");
    FQuoteStyleNo = AddTextStyle(*style, u"Quote");
    FFileNameStyleNo = AddTextStyle(*style, u"File Name");
    FFileInfoStyleNo = AddTextStyle(*style, u"File Info");
    FDateStyleNo = AddTextStyle(*style, u"Date");
    FDeletedMessageStyleNo = AddTextStyle(*style, u"Deleted Message");
    UpdateTextStyles();
}

void TQXChat::UpdateTextStyles()
{
    TQXStyle* style = FChatFolian ? FChatFolian->Style() : nullptr;
    if (!style || !StylesAdded())
        return;
    const struct {
        int StyleNo;
        const TQXFont* Font;
    } table[] = {
        {FTextStyleNo, FFonts->MessageFont()},
        {FLinkStyleNo, FFonts->MessageFont()},
        {FUserNameStyleNo, FFonts->UserNameFont()},
        {FQuoteStyleNo, FFonts->QuoteFont()},
        {FFileNameStyleNo, FFonts->FileNameFont()},
        {FFileInfoStyleNo, FFonts->FileInfoFont()},
        {FDateStyleNo, FFonts->DateFont()},
        {FDeletedMessageStyleNo, FFonts->DeletedMessageFont()},
    };
    for (const auto& entry : table)
        if (entry.StyleNo >= 0 && entry.StyleNo < style->TextStyles()->Count())
            style->TextStyles()->Items(entry.StyleNo)->Assign(entry.Font);
    if (FLinkStyleNo >= 0 && FLinkStyleNo < style->TextStyles()->Count()) {
        TFontInfo* link = style->TextStyles()->Items(FLinkStyleNo);
        link->Color = LinkColor;
        link->HoverEffects = {qxheUnderline};
        link->Options = {qxteHighlightable};
    }
}

int TQXChat::GetMessageParaNoForUser(const TQXChatUser* user, bool firstMessage) const
{
    const TQXMessageParaStyles& side = user && user->IsRightSide ? FRightAlignedParaStyles : FLeftAlignedParaStyles;
    const bool picture = !user || user->ShowPicture;
    if (picture)
        return firstMessage ? side.FirstMessageParaNo : side.MessageParaNo;
    return firstMessage ? side.FirstMessageNoImageParaNo : side.MessageNoImageParaNo;
}

// --- Sizes of the paragraph styles

void TQXChat::UpdateParaStyles()
{
    if (!FChatFolian || !FChatFolian->Style() || !StylesAdded())
        return;
    UpdateParaStylesVert();
    UpdateParaStylesHorz();
}

float TQXChat::GetMessageStatusLineTextHeight()
{
    TQXStyle& style = *FChatFolian->Style();
    TQXGraphicInterface& gi = style.GetGraphicInterface();
    fw::TCanvas* canvas = nullptr;
    TQXCanvasExtraData extra;
    gi.CreateScreenCompatibleCanvas(canvas, extra);
    float height = 0;
    if (canvas) {
        fw::Owned<TQXFMXCanvas> qx = gi.InitDrawing(canvas, false);
        const float ppi = FChatFolian->RealDocumentPixelsPerInch();
        FFonts->TimeFont()->ApplyToCanvas(*qx, gi, nullptr, ppi, 96);
        height = QXCGetTextHeight(qx.get(), nullptr, u"Wg", gi);
        gi.DoneDrawing(std::move(qx), false);
        gi.DestroyCompatibleCanvas(canvas, extra);
    }
    FMessageStatusLineTextHeight = height;
    return height;
}

void TQXChat::UpdateParaStylesVert()
{
    TQXStyle& style = *FChatFolian->Style();
    const auto units = [&style](TQXPixel96Length v) { return style.HTMLPixelsToUnits(float(v)); };
    TQXStyleLength statusHeight = 0;
    if (!FMessageStatusLine->StatusLineContent.IsEmpty()) {
        const float ppi = FChatFolian->RealDocumentPixelsPerInch();
        statusHeight = std::max(
            style.PixelsToUnits(GetMessageStatusLineTextHeight(), ppi), units(FMessageStatusLine->MinStatusLineHeight));
        if (FMessageStatusLine->StatusLineContent.Has(qxsliState) && FMessageStatusLine->Images())
            statusHeight = std::max(statusHeight, units(FMessageStatusLine->ImagesHeight));
    }
    FMessageStatusLineHeight = statusHeight;

    for (const TQXMessageParaStyles* side : {&FLeftAlignedParaStyles, &FRightAlignedParaStyles}) {
        TParaInfos& paras = *style.ParaStyles();
        TParaInfo& noImage = *paras.Items(side->MessageNoImageParaNo);
        const TQXStyleLength before = units(FCallout->Margin) + units(FCallout->Padding);
        noImage.SetSpaceBefore(before);
        noImage.SetSpaceAfter(std::max(noImage.SpaceAfter(), before / 2 + statusHeight));
        TQXRect& offsets = *noImage.Background()->BorderOffsets();
        offsets.SetAll(units(FCallout->Padding));
        if (FMessageStatusLine->StatusLineLocation == qxsllBelowInside)
            offsets.Bottom = std::max(offsets.Bottom, offsets.Bottom / 2 + statusHeight);
        noImage.Alignment = side == &FLeftAlignedParaStyles ? qxaLeft : qxaRight;
        TParaInfo& message = *paras.Items(side->MessageParaNo);
        TParaInfo& firstNoImage = *paras.Items(side->FirstMessageNoImageParaNo);
        TParaInfo& first = *paras.Items(side->FirstMessageParaNo);
        CopyParaStyle(message, noImage);
        CopyParaStyle(firstNoImage, noImage);
        CopyParaStyle(first, message);
        firstNoImage.SetSpaceBefore(firstNoImage.SpaceBefore() + units(FCallout->Spacing));
        first.SetSpaceBefore(first.SpaceBefore() + units(FCallout->Spacing));
    }

    TParaInfo& date = *style.ParaStyles()->Items(FDateParaNo);
    date.Alignment = qxaCenter;
    date.SetSpaceBefore(units(FDateLine->PaddingVertical) + units(FDateLine->MarginAbove));
    date.SetSpaceAfter(units(FDateLine->PaddingVertical) + units(FDateLine->MarginBelow));
    TQXRect& offsets = *date.Background()->BorderOffsets();
    offsets.Left = offsets.Right = units(FDateLine->PaddingHorizontal);
    offsets.Top = offsets.Bottom = units(FDateLine->PaddingVertical);
}

TQXStyleLength TQXChat::GetChatWidth()
{
    TQXStyle& style = *FChatFolian->Style();
    TCustomFolian& v = *FChatFolian;
    const float ppi = v.RealDocumentPixelsPerInch();
    TQXStyleLength width = style.PixelsToUnits(v.ClientWidth(), ppi) - style.HTMLPixelsToUnits(float(v.LeftMargin))
        - style.HTMLPixelsToUnits(float(v.RightMargin));
    if (v.MaxTextWidth > 0)
        width = std::min(width, style.HTMLPixelsToUnits(float(v.MaxTextWidth)));
    if (v.MinTextWidth > 0)
        width = std::max(width, style.HTMLPixelsToUnits(float(v.MinTextWidth)));
    return width;
}

void TQXChat::UpdateParaStylesHorz()
{
    TQXStyle& style = *FChatFolian->Style();
    const auto units = [&style](TQXPixel96Length v) { return style.HTMLPixelsToUnits(float(v)); };
    const TQXStyleLength w = style.PixelsToUnits(FChatFolian->ClientWidth(), FChatFolian->RealDocumentPixelsPerInch());
    TQXStyleLength b = GetChatWidth();
    if (ChatMaxWidth > 0)
        b = std::min(b, units(ChatMaxWidth));
    const TQXStyleLength c = std::max((w - b) / 2, 0);
    const TQXStyleLength f = std::max(c + b - units(FCallout->MaxWidth), units(FCallout->MinOppositeMargin));
    const TQXStyleLength arrowSide = c + units(FCallout->Padding) + units(FCallout->ArrowWidth);
    const TQXStyleLength oppositeSide = f + units(FCallout->Padding);
    for (const TQXMessageParaStyles* side : {&FLeftAlignedParaStyles, &FRightAlignedParaStyles}) {
        const bool left = side == &FLeftAlignedParaStyles;
        const auto setIndents = [left](TParaInfo& para, TQXStyleLength arrow, TQXStyleLength opposite) {
            (left ? para.LeftIndent : para.RightIndent) = arrow;
            (left ? para.RightIndent : para.LeftIndent) = opposite;
        };
        TParaInfos& paras = *style.ParaStyles();
        const TQXStyleLength picture = units(FUserPicture->Size);
        setIndents(*paras.Items(side->MessageNoImageParaNo), arrowSide, oppositeSide);
        setIndents(*paras.Items(side->MessageParaNo), arrowSide + picture, oppositeSide);
        setIndents(*paras.Items(side->FirstMessageNoImageParaNo), arrowSide, oppositeSide);
        setIndents(*paras.Items(side->FirstMessageParaNo), arrowSide + picture, oppositeSide);
    }
}

TQXStyleLength TQXChat::GetMaxContentWidth(const TQXChatUser* user)
{
    if (!FChatFolian || !FChatFolian->Style() || !StylesAdded())
        return 1;
    const TParaInfo& para = *FChatFolian->Style()->ParaStyles()->Items(GetMessageParaNoForUser(user, false));
    // A viewer narrower than the indents still leaves a width to scale pictures to.
    return std::max(GetChatWidth() - para.LeftIndent - para.RightIndent - 1, 1);
}

void TQXChat::GetPictureSize(const TQXChatUser* user, const TQXGraphicFM* graphic, int& width, int& height)
{
    const bool empty = !graphic || graphic->Empty();
    GetPictureSize(user, empty ? 0 : graphic->Width(), empty ? 0 : graphic->Height(), width, height);
}

void TQXChat::GetPictureSize(const TQXChatUser* user, int graphicWidth, int graphicHeight, int& width, int& height)
{
    width = height = 0;
    if (graphicWidth <= 0 || graphicHeight <= 0)
        return;
    const TQXStyle& style = *FChatFolian->Style();
    const std::int64_t maxWidth = GetMaxContentWidth(user);
    const std::int64_t naturalWidth = style.StandardPixelsToUnits(graphicWidth);
    const std::int64_t naturalHeight = style.StandardPixelsToUnits(graphicHeight);
    if (naturalWidth <= maxWidth || naturalWidth <= 0)
        return;
    width = int(maxWidth);
    height = int(std::clamp<std::int64_t>(maxWidth * naturalHeight / naturalWidth, 1, INT32_MAX));
}

void TQXChat::UpdateImageSizes()
{
    TCustomQXFormattedData* data = Data();
    if (!data)
        return;
    // Pictures are few: the message is looked up for them alone.
    for (int i = 0; i < data->GetItemCount(); ++i) {
        TCustomQXItemInfo* item = data->GetItem(i);
        if (item->StyleNo != qxikPicture)
            continue;
        TQXChatMessage* msg = GetMessage(i);
        if (!msg)
            continue;
        // The recorded size serves: a picture parked by the cache is not decoded for it.
        auto* picture = static_cast<TQXGraphicItemInfo*>(item);
        const TQXGraphicHolder& holder = picture->GraphicHolder();
        const bool empty = holder.IsEmpty();
        GetPictureSize(msg->User(), empty ? 0 : holder.Width(), empty ? 0 : holder.Height(), picture->ImageWidth,
            picture->ImageHeight);
    }
}

void TQXChat::DoBeforeResize(fw::TObject* /*sender*/)
{
    if (!FChatFolian || !FChatFolian->Style() || !StylesAdded())
        return;
    UpdateParaStylesHorz();
    UpdateImageSizes();
}

// --- Formatting hooks

void TQXChat::DoAdjustIndentsOnFormatting(
    fw::TObject* /*sender*/, TCustomQXData* qxData, int itemNo, float& leftIndent, float& rightIndent)
{
    if (!FChatFolian || qxData != FChatFolian->QXData() || !FChatFolian->Style())
        return;
    if (!IsColoredPart(FFormattingParts.At(itemNo)))
        return;
    const float padding = FChatFolian->Style()->HTMLPixelsToUnits(float(FQuote->Padding));
    leftIndent += padding;
    rightIndent += padding;
}

void TQXChat::DoAfterFormatting(fw::TObject* /*sender*/, TCustomQXData* qxData, int firstItemNo, int lastItemNo)
{
    FFormattingParts.Reset();
    TCustomQXFormattedData* data = Data();
    if (!data || qxData != data || data->DrawItems.IsEmpty() || firstItemNo < 0)
        return;
    TQXStyle& style = *FChatFolian->Style();
    lastItemNo = std::min(lastItemNo, data->GetItemCount() - 1);
    if (firstItemNo > lastItemNo)
        return;
    data->ExpandToPara(firstItemNo, lastItemNo, firstItemNo, lastItemNo);
    const float d = TQXStyle::HTMLPixelsToPixels(FQuote->Padding, FChatFolian->RealDocumentPixelsPerInch());
    for (int first = firstItemNo; first <= lastItemNo;) {
        const int last = data->GetLastParaItem(first);
        const int paraNo = data->GetItemPara(first);
        if (paraNo >= 0 && paraNo < style.ParaStyles()->Count()
            && style.ParaStyles()->Items(paraNo)->Alignment == qxaRight) {
            int firstD = -1, lastD = -1;
            data->Item2FirstDrawItem(first, firstD);
            data->Item2LastDrawItem(last, lastD);
            if (firstD >= 0 && lastD >= firstD) {
                // The lines of the paragraph: their first records and their offsets.
                float e = 0;
                bool any = false;
                TQXChatPartWalk parts(*this);
                for (int k = firstD; k <= lastD; ++k) {
                    if (!data->DrawItems[k]->FromNewLine && k != firstD)
                        continue;
                    const float shift = IsColoredPart(parts.At(data->DrawItems[k]->ItemNo)) ? d : 0;
                    const float lineLeft = data->DrawItems[k]->Left - shift;
                    e = any ? std::min(e, lineLeft) : lineLeft;
                    any = true;
                }
                float dx = 0;
                parts.Reset();
                for (int k = firstD; k <= lastD; ++k) {
                    if (data->DrawItems[k]->FromNewLine || k == firstD) {
                        const float shift = IsColoredPart(parts.At(data->DrawItems[k]->ItemNo)) ? d : 0;
                        dx = e + shift - data->DrawItems[k]->Left;
                    }
                    data->DrawItems[k]->Left += dx;
                }
            }
        }
        first = last + 1;
    }
}

} // namespace folian
