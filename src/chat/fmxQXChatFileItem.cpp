/*
 * Measures a file entry in one pass and paints it in a later one. OnDocWidthChange works out the
 * width, height and vertical text offset, keeps them in the item and copies the size into the line
 * record. Paint takes the size from that record and the offset from the item, so it relies on an
 * earlier formatting. Both look up the chat and the file anew through the weak message link, and
 * both take resolution, padding and icon size from the same sources, which keeps drawing in step
 * with measuring.
 */
#include "chat/fmxQXChatFileItem.h"

#include "chat/fmxQXChatFuncs.h"
#include "document/fmxCQXData.h"
#include "document/fmxQXDataRootPropsEx.h"
#include "formatting/fmxCQXFData.h"
#include "formatting/fmxDLines.h"
#include "graphics/fmxQXCTextFuncs.h"
#include "graphics/fmxQXCanvasFM.h"
#include "graphics/fmxQXGrIn.h"
#include "style/fmxQXStyle.ListStyles.h"
#include "style/fmxQXStyle.h"

#include <algorithm>

namespace folian {

namespace {

float RealPixelsPerInch(TCustomQXData* qxData)
{
    TQXDataRootProperties* root = qxData ? qxData->GetRootProperties() : nullptr;
    return root ? root->GetRealDocumentPixelsPerInch() : 96;
}

bool RightToLeft(TCustomQXData* qxData)
{
    return qxData && qxData->GetBiDiMode() == qxbdRightToLeft;
}

/// Sets the canvas font to `font`, in pixels at `ppi`, with `color`.
void ApplyFont(TQXFMXCanvas& canvas, TQXGraphicInterface& gi, const TQXFont& font, float ppi, fw::TAlphaColor color)
{
    font.ApplyToCanvas(canvas, gi, nullptr, ppi, 96);
    gi.SetFontColor(&canvas, color);
}

} // namespace

TQXChatFileItemInfo::TQXChatFileItemInfo(TCustomQXData* qxData) : TQXRectItemInfo(qxData)
{
    StyleNo = qxikChatFile;
}

TQXChatFileItemInfo::TQXChatFileItemInfo(TCustomQXData* qxData, TQXChatMessage* msg, int fileIndex)
    : TQXChatFileItemInfo(qxData)
{
    FMsg = msg;
    FFileIndex = fileIndex;
}

void TQXChatFileItemInfo::Assign(const fw::TPersistent* source)
{
    TQXRectItemInfo::Assign(source);
    // Only the link and the index are copied here; the measured fields keep their values until the
    // next OnDocWidthChange.
    if (auto* file = dynamic_cast<const TQXChatFileItemInfo*>(source)) {
        FMsg = file->FMsg;
        FFileIndex = file->FFileIndex;
    }
}

TQXChat* TQXChatFileItemInfo::Chat() const
{
    // Null at any step gives null: the message is gone, it has no collection, or the collection's
    // owner is not a chat.
    const TQXChatMessage* msg = FMsg.Get();
    const fw::TCollection* messages = msg ? msg->Collection() : nullptr;
    return messages ? dynamic_cast<TQXChat*>(messages->GetOwner()) : nullptr;
}

const TQXChatFileItem* TQXChatFileItemInfo::File() const
{
    const TQXChatMessage* msg = FMsg.Get();
    const TQXChatFileCollection* files = msg ? msg->Files() : nullptr;
    // The index is checked on every call, because the file list may have become shorter since the
    // item was made.
    return files && FFileIndex >= 0 && FFileIndex < files->Count() ? files->Items(FFileIndex) : nullptr;
}

bool TQXChatFileItemInfo::GetBoolValue(TQXItemBoolProperty prop) const
{
    // Paint leaves the canvas with the font and colour of a file's text, so the caller must not
    // rely on the font it had set before.
    return prop == qxbpDrawingChangesFont || TQXRectItemInfo::GetBoolValue(prop);
}

float TQXChatFileItemInfo::GetMinWidth(const TQXScreenAndDevice*, TQXFMXCanvas*, TCustomQXData*)
{
    // No minimum is claimed, since Paint shortens the name to the room it gets.
    return 0;
}

float TQXChatFileItemInfo::GetWidth(TQXStyle*, float, float)
{
    // The arguments play no part: this is the result of the last OnDocWidthChange, and 0 before
    // the first.
    return FWidth;
}

float TQXChatFileItemInfo::GetHeight(TQXStyle*, float, float)
{
    return FHeight;
}

// Callers must have checked that File() is not null. A picture keeps its own proportions unless
// pictures are scaled; scaled pictures and drawn icons get a square with the side IconSize.
fw::TSizeF TQXChatFileItemInfo::IconSize(const TQXChat& chat, const TQXStyle& style, float ppi) const
{
    const TQXChatFileIconsProperties& icons = *chat.FileIcons();
    const TQXChatFileType type = File()->FileType;
    if (const TQXGraphicFM* picture = icons.GetFileGraphic(type); picture && !icons.ScalePictures)
        return {
            style.StandardPixelsToPixels(picture->Width(), ppi), style.StandardPixelsToPixels(picture->Height(), ppi)};
    const float size = TQXStyle::HTMLPixelsToPixels(icons.IconSize, ppi);
    return {size, size};
}

void TQXChatFileItemInfo::OnDocWidthChange(float docWidth, TQXDrawLineInfo* dli, TQXFMXCanvas& canvas,
    TCustomQXData* qxData, const TQXScreenAndDevice* /*sad*/, float& hShift, float& desc,
    TQXDocWidthChangeStates /*state*/)
{
    hShift = 0;
    desc = 0;
    // Cleared first, so that an item whose message, file or style is gone reports a size of zero
    // instead of its previous one.
    FWidth = FHeight = FTextYOffs = 0;
    TQXChat* chat = Chat();
    const TQXChatFileItem* file = File();
    TQXStyle* style = qxData ? qxData->GetQXStyle() : nullptr;
    if (chat && file && style) {
        TQXGraphicInterface& gi = style->GetGraphicInterface();
        const float ppi = RealPixelsPerInch(qxData);
        const bool rtl = RightToLeft(qxData);
        const float padding = TQXStyle::HTMLPixelsToPixels(chat->Quote()->Padding, ppi);
        const fw::TSizeF icon = IconSize(*chat, *style, ppi);
        const TQXFont& nameFont = *chat->Fonts()->FileNameFont();
        // Measuring uses the font currently set on the canvas, so each font must be applied before
        // its own text is measured.
        ApplyFont(canvas, gi, nameFont, ppi, nameFont.Color);
        const fw::TSizeF name = QXCGetTextExtent(&canvas, nullptr, file->DisplayName, gi, rtl);
        // With a padding of 10, an icon of 40 and a name of 200, the entry wants 250; a document
        // width of 180 limits it to 160.
        FWidth = std::min(docWidth - 2 * padding, icon.Width + padding + name.Width);
        const TQXFont& infoFont = *chat->Fonts()->FileInfoFont();
        ApplyFont(canvas, gi, infoFont, ppi, infoFont.Color);
        // Only the height of this sample is used. The width of the size text does not count
        // towards the width of the item.
        const fw::TSizeF info = QXCGetTextExtent(&canvas, nullptr, u"Wg", gi, rtl);
        const float textHeight = name.Height + info.Height;
        // A document narrower than the two paddings gives a negative width: 15 - 2 * 10 = -5
        // becomes 0.
        FWidth = std::max(FWidth, 0.0f);
        // The taller of text and icon sets the height. Text of 16 + 12 = 28 beside an icon of 40
        // with a padding of 10 gives a height of 50 and a text offset of 11.
        FHeight = std::max(textHeight, icon.Height) + padding;
        FTextYOffs = (FHeight - textHeight) / 2;
    }
    if (dli) {
        dli->Width = FWidth;
        dli->Height = FHeight;
    }
}

void TQXChatFileItemInfo::Paint(float x, float y, TQXFMXCanvas& canvas, TQXItemDrawStates state, TQXDrawLineInfo* dli,
    TCustomQXFormattedData* qxData, bool /*forMetafile*/, bool /*noMetafiles*/)
{
    PaintDef(x, y, canvas, state, dli, qxData, true);
    TQXChat* chat = Chat();
    const TQXChatFileItem* file = File();
    TQXStyle* style = qxData ? qxData->GetQXStyle() : nullptr;
    if (!chat || !file || !style || !dli)
        return;
    TQXGraphicInterface& gi = style->GetGraphicInterface();
    const float ppi = RealPixelsPerInch(qxData);
    const bool rtl = RightToLeft(qxData);
    const float padding = TQXStyle::HTMLPixelsToPixels(chat->Quote()->Padding, ppi);
    const fw::TSizeF icon = IconSize(*chat, *style, ppi);
    // Centres the icon vertically in the line: a height of 50 and an icon of 40 leave 5 above and
    // below.
    const fw::TRectF box{x, y + (dli->Height - icon.Height) / 2, x + icon.Width, y + (dli->Height + icon.Height) / 2};
    const TQXChatFileIconsProperties& icons = *chat->FileIcons();
    if (const TQXGraphicFM* picture = icons.GetFileGraphic(file->FileType))
        gi.StretchDrawGraphic(&canvas, box, picture, true);
    else {
        // The drawn icon goes through a separate graphic interface opened on the same underlying
        // canvas. DoneDrawing must close it on both ways out, hence the catch that finishes the
        // drawing and throws again.
        fw::Owned<TQXGraphicInterface> drawing = QXGraphicInterfaceFactory().CreateDrawingGraphicInterface();
        fw::Owned<TQXFMXCanvas> qx = drawing->InitDrawing(canvas.Canvas(), true);
        try {
            // The message needs no null check here, as Chat() could not have found a chat without
            // it. A message with no user gets a black disc.
            const TQXChatUser* user = FMsg.Get()->User();
            DrawFileIcon(qx.get(), *drawing, file->FileType, box, TQXStyle::HTMLPixelsToPixels(icons.IconPadding, ppi),
                icons.IconColor, user ? user->NameColor : 0xFF000000);
        } catch (...) {
            drawing->DoneDrawing(std::move(qx), true);
            throw;
        }
        drawing->DoneDrawing(std::move(qx), true);
    }

    const float textLeft = x + icon.Width + padding;
    gi.SetBrush(&canvas, fw::TAlphaColor(0), 255);
    // The selection's text colour is used only at a selection opacity of exactly 100000; at other
    // values the text keeps the colour of its font.
    const bool selected = state.Has(qxidsSelected) && style->SelOpacity() == 100000;
    const auto colorOf = [&](const TQXFont& font) {
        return selected ? style->GetSelectionColor(state.Has(qxidsControlFocused), false) : font.Color;
    };
    const TQXFont& nameFont = *chat->Fonts()->FileNameFont();
    ApplyFont(canvas, gi, nameFont, ppi, colorOf(nameFont));
    // The extra unit leaves slack for rounding: an item of 250 with 50 taken by icon and padding
    // offers 201 to a name measured at 200, so it is not cut.
    const fw::UnicodeString name
        = QXCGetTextToFit(&canvas, nullptr, dli->Width - (icon.Width + padding) + 1, file->DisplayName, gi, rtl);
    // The shortened name is measured while its font is still set; its height places the size line
    // below it.
    const fw::TSizeF nameSize = QXCGetTextExtent(&canvas, nullptr, name, gi, rtl);
    QXCTextOut(&canvas, nullptr, textLeft, y + FTextYOffs, name, gi, false, rtl);
    const TQXFont& infoFont = *chat->Fonts()->FileInfoFont();
    ApplyFont(canvas, gi, infoFont, ppi, colorOf(infoFont));
    QXCTextOut(&canvas, nullptr, textLeft, y + nameSize.Height + FTextYOffs, chat->FormatFileSize(file->FileSize), gi,
        false, rtl);
}

} // namespace folian
