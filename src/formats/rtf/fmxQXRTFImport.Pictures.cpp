// Pictures: the item that shows a picture of the document, its size, margins and border, and linked
// pictures asked of the host. The graphic has one owner at a time: the reader's slot, then the item.

#include "formats/rtf/fmxQXRTFImport.h"

#include "document/fmxCQXData.h"
#include "document/fmxQXDataRootPropsEx.h"
#include "graphics/fmxQXGrHandler.h"
#include "graphics/fmxQXGraphicsFM.h"
#include "items/fmxQXItem.List.h"
#include "items/fmxQXItem.Pictures.h"
#include "style/fmxQXStyle.h"

namespace folian {

// Answers the reader's two picture requests. One asks the host's events to load a linked picture
// into the reader's slot; with no root events the slot and the flag stay as passed. The other
// turns the slot's graphic into an item, made by the item factory or by OnCustomImageItem when
// that is assigned. Both ways then share the steps for size, spacing, border and paragraph number
// before the item is inserted. The slot is a reference, so moving or resetting it here empties the
// reader's own slot.
void TQXRTFReaderProperties::ReaderImportPicture(
    fw::TObject* /*sender*/, fw::UnicodeView location, fw::Owned<TQXGraphicFM>& graphic, bool& invalid)
{
    if (TQXDataRootEvents* events = CurrentQXData->GetRootEvents())
        AskHost([&] { graphic = events->ImportPicture(TQXUnicodeString(location), 0, 0, invalid); });
}

void TQXRTFReaderProperties::NewReaderPicture(fw::TObject* /*sender*/, TQXRTFPicture* rtfPicture,
    fw::Owned<TQXGraphicFM>& graphic, TQXRTFPosition position, fw::UnicodeView fileName, bool& inserted)
{
    // Cleared first because several paths return without an item; it turns true after InsertItem.
    inserted = false;
    // Done before the hidden check, so a hidden picture that opens a paragraph also ends the wait
    // of a list marker for its first indent.
    if (position == rtf_ts_NewPara)
        LastMarkerIndex = -1;
    if (SkipsHidden())
        return;
    position = AdjustPosition(position);
    TQXUnicodeString name;
    TQXUnicodeString target, hint, extras;
    const bool hypertext = IsHypertext(target, hint, extras);
    TQXDataRootEvents* events = QXData->GetRootEvents();
    fw::Owned<TCustomQXItemInfo> item;
    if (!OnCustomImageItem) {
        if (!graphic) {
            // A shape's picture is dropped; any other picture that cannot be shown shows as invalid.
            if (rtfPicture && rtfPicture->ShpPict)
                return;
            if (TQXPictureFM* invalid = FQXStyle->InvalidPicture(); invalid && invalid->Graphic())
                graphic = QXGraphicHandler().Clone(invalid->Graphic());
            if (!graphic)
                return;
        }
        // Both calls below get the same kind, tag and name, the merge field last, so what it
        // writes there stands.
        int kind = -3;
        TQXTag tag;
        if (hypertext && events)
            AskHost([&] { events->ReadHyperlink(QXData, target, extras, FDocFormat, kind, tag, name); });
        TQXUnicodeString fieldName;
        if (TQXDataRootEvents* current = CurrentQXData->GetRootEvents();
            current && current->IsOnReadMergeFieldAssigned() && IsMergeField(fieldName))
            AskHost([&] { current->ReadMergeField(fieldName, {}, FDocFormat, kind, tag, name); });
        item = QXItemFactory().CreateItem(kind, CurrentQXData);
        auto* picture = dynamic_cast<TQXGraphicItemInfo*>(item.get());
        // A kind that makes another sort of item cannot hold the graphic. At this point the
        // graphic is still in the reader's slot.
        if (!picture)
            throw fw::EInvalidCast(u"Invalid class typecast");
        // The item takes the graphic over here, which is why the size code below reads it through
        // GetImage() and not from the slot.
        picture->SetImage(std::move(graphic), CurrentQXData);
        picture->Tag = tag;
    } else {
        bool freeGraphic = false;
        AskHost([&] {
            OnCustomImageItem(
                CurrentQXData, graphic, hypertext, item, freeGraphic, rtfPicture, TQXUnicodeString(fileName), name);
        });
        if (freeGraphic)
            graphic.reset();
        // Asked after the handler because the answer goes to the item's own StyleNo and Tag, which
        // exist once the item does.
        if (hypertext && item && events)
            AskHost([&] { events->ReadHyperlink(QXData, target, extras, FDocFormat, item->StyleNo, item->Tag, name); });
    }
    if (!item)
        return;
    // Must come before the sizes and spacings below: those are computed in the sheet's units and
    // would be converted twice.
    item->ConvertToDifferentUnits(FQXStyle, qxstuPixels, FQXStyle->Units(), false);
    auto* picture = dynamic_cast<TQXGraphicItemInfo*>(item.get());
    if (picture && rtfPicture && picture->GetImage()) {
        const TQXGraphicFM& image = *picture->GetImage();
        // A metafile or a scale other than 100 writes both sizes. Otherwise a size is written when
        // the suggested one differs from the graphic's own.
        const bool scaled = QXGraphicHandler().GetGraphicType(&image) == qxgtMetafile || rtfPicture->PicScaleX != 100
            || rtfPicture->PicScaleY != 100;
        if (scaled || rtfPicture->SuggestedWidthTw > 0 || rtfPicture->SuggestedHeightTw > 0) {
            const TQXStyleLength ownWidth = FQXStyle->StandardPixelsToUnits(image.Width());
            const TQXStyleLength ownHeight = FQXStyle->StandardPixelsToUnits(image.Height());
            const TQXStyleLength width
                = rtfPicture->SuggestedWidthTw > 0 ? FQXStyle->TwipsToUnits(rtfPicture->SuggestedWidthTw) : ownWidth;
            const TQXStyleLength height
                = rtfPicture->SuggestedHeightTw > 0 ? FQXStyle->TwipsToUnits(rtfPicture->SuggestedHeightTw) : ownHeight;
            // The suggested size is taken before scaling: a width of 200 with PicScaleX 50 gives
            // 200 / 100.0 * 50 = 100.
            if (scaled || width != ownWidth)
                picture->ImageWidth = fw::Round(width / 100.0 * rtfPicture->PicScaleX);
            if (scaled || height != ownHeight)
                picture->ImageHeight = fw::Round(height / 100.0 * rtfPicture->PicScaleY);
        }
    }
    auto* rect = dynamic_cast<TQXRectItemInfo*>(item.get());
    const bool floating = rtfPicture && rtfPicture->AlignH != rtf_pa_Inline;
    if (rect && rtfPicture) {
        // The item has one spacing for both sides, so the margins are averaged: 10 and 20 units
        // give 15.
        rect->OuterHSpacing
            = (FQXStyle->EMUToUnits(rtfPicture->MarginLeftEMU) + FQXStyle->EMUToUnits(rtfPicture->MarginRightEMU)) / 2;
        rect->OuterVSpacing
            = (FQXStyle->EMUToUnits(rtfPicture->MarginTopEMU) + FQXStyle->EMUToUnits(rtfPicture->MarginBottomEMU)) / 2;
        if (picture)
            picture->Alt = rtfPicture->AltText;
        rect->BackgroundColor = rtfPicture->BackgroundColor;
        if (rtfPicture->AlignH == rtf_pa_Left)
            rect->VAlign = qxvaLeft;
        else if (rtfPicture->AlignH == rtf_pa_Right)
            rect->VAlign = qxvaRight;
    }
    const TQXRTFCharProperties& charProps = *Reader->CurCharProps();
    if (rect && !floating && rect->BackgroundColor == 0)
        rect->BackgroundColor = charProps.BackColor;
    // The character border wins for inline pictures. A floating picture, or one in text without a
    // border, falls back to the picture's own.
    if (charProps.BorderWidthEMU > 0 && charProps.BorderType != rtf_brdr_None && !floating) {
        item->SetExtraIntProperty(qxepBorderWidth, FQXStyle->EMUToUnits(charProps.BorderWidthEMU));
        item->SetExtraIntProperty(qxepBorderColor, static_cast<int>(charProps.BorderColor));
        item->SetExtraIntProperty(qxepSpacing, FQXStyle->TwipsToUnits(charProps.BorderSpacingTw));
    } else if (rtfPicture && rtfPicture->BorderWidthEMU != 0) {
        item->SetExtraIntProperty(qxepBorderWidth, FQXStyle->EMUToUnits(static_cast<int>(rtfPicture->BorderWidthEMU)));
        item->SetExtraIntProperty(qxepBorderColor, static_cast<int>(rtfPicture->BorderColor));
        item->SetExtraIntProperty(qxepSpacing, 0);
    }
    // Asked before InsertItem, because inside a paragraph the number is that of the last item
    // already inserted.
    item->ParaNo = ReturnParaNo(position);
    item->Hint = hint;
    if (QXData->GetOptions().Has(qxoAssignImageFileNames) && events) {
        TQXUnicodeString stored;
        AskHost([&] { stored = events->GetImageFileName(TQXUnicodeString(fileName)); });
        item->SetExtraStrProperty(qxespImageFileName, stored);
    }
    item->BeforeLoading(FDocFormat);
    InsertItem(name, std::move(item), position);
    inserted = true;
}

} // namespace folian
