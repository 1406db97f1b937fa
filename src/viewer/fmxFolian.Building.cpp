// The document-building and item-access API: thin forwards to the root document, with the defaults that the
// short forms supply. None formats or repaints, except where a page break is shown.

#include "viewer/fmxFolian.h"

#include "graphics/fmxQXGraphicsFM.h"
#include "items/fmxQXItem.h"

namespace folian {

// Passes calls for adding, reading, changing and deleting items straight to the root document,
// which holds the items, checkpoints and selection; the viewer keeps no copy of them. The root
// must exist, because FQXData is used without a test. Items, pictures and controls are moved into
// the document, while image lists travel as plain pointers. Getters with several outputs clear
// their strings and tags first and then let the root fill them. Item numbers and checkpoint
// handles from one call serve as arguments for others, so they are meaningful only against the
// same document.
void TCustomFolian::AddItem(const TQXUnicodeString& text, fw::Owned<TCustomQXItemInfo> item)
{
    FQXData->AddItem(text, std::move(item));
}

void TCustomFolian::AddNLW(const TQXUnicodeString& s, int styleNo, int paraNo, const TQXTag& tag)
{
    // AddNL, AddNLTag, Add and AddTag all come through here, so the fixed last argument is set for
    // them in this one place. AddNLWTag goes to the root itself and has to pass the same value.
    FQXData->AddNLW(s, styleNo, paraNo, tag, true);
}

void TCustomFolian::AddNL(const TQXUnicodeString& s, int styleNo, int paraNo, const TQXTag& tag)
{
    // The text is Unicode already, so no conversion takes place; AddNLA is the entry for ANSI
    // text.
    AddNLW(s, styleNo, paraNo, tag);
}

void TCustomFolian::AddNLTag(const TQXUnicodeString& s, int styleNo, int paraNo, const TQXTag& tag)
{
    AddNLW(s, styleNo, paraNo, tag);
}

void TCustomFolian::AddNLWTag(const TQXUnicodeString& s, int styleNo, int paraNo, const TQXTag& tag)
{
    FQXData->AddNLW(s, styleNo, paraNo, tag, true);
}

void TCustomFolian::Add(const TQXUnicodeString& s, int styleNo)
{
    // The short form fixes the paragraph number at -1 and the tag as empty. AddTag differs only in
    // passing on the caller's tag.
    AddNLW(s, styleNo, -1, {});
}

void TCustomFolian::AddTag(const TQXUnicodeString& s, int styleNo, const TQXTag& tag)
{
    AddNLW(s, styleNo, -1, tag);
}

void TCustomFolian::AddNLA(const TQXAnsiString& s, int styleNo, int paraNo, const TQXTag& tag)
{
    // No code page can be given on this path; AddTextNLA is the ANSI call that accepts one.
    FQXData->AddNLA(s, styleNo, paraNo, tag);
}

void TCustomFolian::AddNLATag(const TQXAnsiString& s, int styleNo, int paraNo, const TQXTag& tag)
{
    FQXData->AddNLA(s, styleNo, paraNo, tag);
}

void TCustomFolian::AddTextNL(
    const TQXUnicodeString& s, int styleNo, int firstParaNo, int otherParaNo, bool asSingleParagraph, const TQXTag& tag)
{
    // Makes the same root call as AddTextNLW, with the arguments in the same order, so the two
    // names are interchangeable.
    FQXData->AddTextNLW(s, styleNo, firstParaNo, otherParaNo, asSingleParagraph, tag);
}

void TCustomFolian::AddTextNLW(const TQXUnicodeString& s, int styleNo, int firstParaNo, int otherParaNo,
    bool defAsSingleParagraph, const TQXTag& tag)
{
    FQXData->AddTextNLW(s, styleNo, firstParaNo, otherParaNo, defAsSingleParagraph, tag);
}

void TCustomFolian::AddTextNLA(const TQXAnsiString& s, int styleNo, int firstParaNo, int otherParaNo,
    bool asSingleParagraph, const TQXTag& tag, TQXCodePage codePage)
{
    // The code page reaches the root as given; AddTextBlockNLA is the short form that fixes it at
    // 0.
    FQXData->AddTextNLA(s, styleNo, firstParaNo, otherParaNo, asSingleParagraph, tag, codePage);
}

void TCustomFolian::AddTextBlockNLA(const TQXAnsiString& s, int styleNo, int paraNo)
{
    // The one paragraph number serves as both the first and the following one, and the text is
    // forced into a single paragraph. With paraNo 3 the root gets 3, 3 and true, together with an
    // empty tag and code page 0.
    FQXData->AddTextNLA(s, styleNo, paraNo, paraNo, true, {}, 0);
}

void TCustomFolian::AddTab(int textStyleNo, int paraNo)
{
    FQXData->AddTab(textStyleNo, paraNo);
}

void TCustomFolian::AddBreak(int width, TQXBreakStyle style, fw::TAlphaColor color, const TQXTag& tag)
{
    FQXData->AddBreak(width, style, color, tag);
}

void TCustomFolian::AddBreakEx(int width, TQXBreakStyle style, fw::TAlphaColor color)
{
    // Same call as AddBreak with an empty tag; AddBreakExTag is the form that keeps the tag.
    FQXData->AddBreak(width, style, color, {});
}

void TCustomFolian::AddBreakExTag(int width, TQXBreakStyle style, fw::TAlphaColor color, const TQXTag& tag)
{
    FQXData->AddBreak(width, style, color, tag);
}

void TCustomFolian::AddBreakTag(const TQXTag& tag)
{
    // Only the tag comes from the caller: the width is 0, the style qxbsLine and the colour 0. Use
    // AddBreak to choose any of these.
    FQXData->AddBreak(0, qxbsLine, 0, tag);
}

int TCustomFolian::AddCheckpoint(const TQXUnicodeString& cpName, bool raiseEvent, const TQXTag& cpTag)
{
    return FQXData->AddCheckpoint(cpName, raiseEvent, cpTag);
}

int TCustomFolian::AddNamedCheckpoint(const TQXUnicodeString& cpName)
{
    // Fixes raiseEvent at false and the tag as empty. AddNamedCheckpointEx opens up the first of
    // these and AddNamedCheckpointExTag both.
    return FQXData->AddCheckpoint(cpName, false, {});
}

int TCustomFolian::AddNamedCheckpointEx(const TQXUnicodeString& cpName, bool raiseEvent)
{
    return FQXData->AddCheckpoint(cpName, raiseEvent, {});
}

int TCustomFolian::AddNamedCheckpointExTag(const TQXUnicodeString& cpName, bool raiseEvent, const TQXTag& tag)
{
    return FQXData->AddCheckpoint(cpName, raiseEvent, tag);
}

int TCustomFolian::AddCheckpointTag(const TQXTag& tag)
{
    // The checkpoint gets no name, so a caller who wants it back later should look it up by tag
    // with FindCheckpointByTag.
    return FQXData->AddCheckpoint({}, false, tag);
}

void TCustomFolian::AddPicture(const TQXUnicodeString& name, fw::Owned<TQXGraphicFM> gr, int paraNo, TQXVAlign vAlign,
    const TQXTag& tag, int imageWidth, int imageHeight)
{
    // Ownership of the picture passes to the document with this move. The caller must not free it
    // afterwards and can reach it again through GetPictureInfo, which gives a plain pointer.
    FQXData->AddPicture(name, std::move(gr), paraNo, vAlign, tag, imageWidth, imageHeight);
}

void TCustomFolian::AddHotPicture(const TQXUnicodeString& name, fw::Owned<TQXGraphicFM> gr, int paraNo,
    TQXVAlign vAlign, const TQXTag& tag, int imageWidth, int imageHeight)
{
    FQXData->AddHotPicture(name, std::move(gr), paraNo, vAlign, tag, imageWidth, imageHeight);
}

void TCustomFolian::AddPictureEx(const TQXUnicodeString& name, fw::Owned<TQXGraphicFM> gr, int paraNo, TQXVAlign vAlign)
{
    // Passes 0 for both image width and height; only the full form AddPicture lets the caller set
    // them. AddPictureExTag and AddHotPictureTag do the same.
    FQXData->AddPicture(name, std::move(gr), paraNo, vAlign, {}, 0, 0);
}

void TCustomFolian::AddPictureExTag(
    const TQXUnicodeString& name, fw::Owned<TQXGraphicFM> gr, int paraNo, TQXVAlign vAlign, const TQXTag& tag)
{
    FQXData->AddPicture(name, std::move(gr), paraNo, vAlign, tag, 0, 0);
}

void TCustomFolian::AddHotPictureTag(
    const TQXUnicodeString& name, fw::Owned<TQXGraphicFM> gr, int paraNo, TQXVAlign vAlign, const TQXTag& tag)
{
    FQXData->AddHotPicture(name, std::move(gr), paraNo, vAlign, tag, 0, 0);
}

void TCustomFolian::AddBullet(const TQXUnicodeString& name, int imageIndex, fw::TImageList* imageList, int paraNo,
    TQXVAlign vAlign, const TQXTag& tag, int imageWidth, int imageHeight)
{
    // The image list is handed over as a plain pointer, so unlike a picture it does not change
    // owner in this call.
    FQXData->AddBullet(name, imageIndex, imageList, paraNo, vAlign, tag, imageWidth, imageHeight);
}

void TCustomFolian::AddBulletEx(const TQXUnicodeString& name, int imageIndex, fw::TImageList* imageList, int paraNo)
{
    // The size is fixed at 16 by 16 and the alignment at the baseline; neither is taken from the
    // image list. For a list of 24 by 24 images the root still receives 16 and 16, so call
    // AddBullet to pass another size.
    FQXData->AddBullet(name, imageIndex, imageList, paraNo, qxvaBaseline, {}, 16, 16);
}

void TCustomFolian::AddBulletExTag(
    const TQXUnicodeString& name, int imageIndex, fw::TImageList* imageList, int paraNo, const TQXTag& tag)
{
    FQXData->AddBullet(name, imageIndex, imageList, paraNo, qxvaBaseline, tag, 16, 16);
}

void TCustomFolian::AddHotspot(const TQXUnicodeString& name, int imageIndex, int hotImageIndex,
    fw::TImageList* imageList, int paraNo, TQXVAlign vAlign, const TQXTag& tag, int imageWidth, int imageHeight)
{
    FQXData->AddHotspot(name, imageIndex, hotImageIndex, imageList, paraNo, vAlign, tag, imageWidth, imageHeight);
}

void TCustomFolian::AddHotspotEx(
    const TQXUnicodeString& name, int imageIndex, int hotImageIndex, fw::TImageList* imageList, int paraNo)
{
    // Uses the same fixed 16 by 16 size and baseline alignment as AddBulletEx; change them
    // together, and in the two tagged forms, to keep the short calls consistent.
    FQXData->AddHotspot(name, imageIndex, hotImageIndex, imageList, paraNo, qxvaBaseline, {}, 16, 16);
}

void TCustomFolian::AddHotspotExTag(const TQXUnicodeString& name, int imageIndex, int hotImageIndex,
    fw::TImageList* imageList, int paraNo, const TQXTag& tag)
{
    FQXData->AddHotspot(name, imageIndex, hotImageIndex, imageList, paraNo, qxvaBaseline, tag, 16, 16);
}

void TCustomFolian::AddControl(
    const TQXUnicodeString& name, fw::Owned<fw::TControl> ctrl, int paraNo, TQXVAlign vAlign, const TQXTag& tag)
{
    // The control now belongs to the document. GetControlInfo returns it later as a plain pointer
    // that the caller does not own.
    FQXData->AddControl(name, std::move(ctrl), paraNo, vAlign, tag);
}

void TCustomFolian::AddControlEx(
    const TQXUnicodeString& name, fw::Owned<fw::TControl> ctrl, int paraNo, TQXVAlign vAlign)
{
    FQXData->AddControl(name, std::move(ctrl), paraNo, vAlign, {});
}

void TCustomFolian::AddControlExTag(
    const TQXUnicodeString& name, fw::Owned<fw::TControl> ctrl, int paraNo, TQXVAlign vAlign, const TQXTag& tag)
{
    FQXData->AddControl(name, std::move(ctrl), paraNo, vAlign, tag);
}

void TCustomFolian::AppendFrom(TCustomFolian& source)
{
    // Hands over the root document of the other viewer, not the viewer itself, so the source's own
    // settings outside its document play no part here.
    FQXData->AppendFrom(source.QXData());
}

void TCustomFolian::SetAddParagraphMode(bool allowNewPara)
{
    FQXData->SetAddParagraphMode(allowNewPara);
}

// ---- Item properties ----

int TCustomFolian::GetItemStyle(int itemNo)
{
    return FQXData->GetItemStyle(itemNo);
}

int TCustomFolian::GetItemPara(int itemNo)
{
    return FQXData->GetItemPara(itemNo);
}

bool TCustomFolian::IsParaStart(int itemNo)
{
    return FQXData->IsParaStart(itemNo);
}

bool TCustomFolian::IsFromNewLine(int itemNo)
{
    return FQXData->IsFromNewLine(itemNo);
}

int TCustomFolian::GetOffsBeforeItem(int itemNo)
{
    return FQXData->GetOffsBeforeItem(itemNo);
}

int TCustomFolian::GetOffsAfterItem(int itemNo)
{
    return FQXData->GetOffsAfterItem(itemNo);
}

void TCustomFolian::GetBreakInfo(int itemNo, int& aWidth, TQXBreakStyle& aStyle, fw::TAlphaColor& aColor, TQXTag& aTag)
{
    // Only the tag is emptied beforehand. Width, style and colour hold whatever the root writes,
    // so a caller should not count on a default for them.
    aTag.clear();
    FQXData->GetBreakInfo(itemNo, aWidth, aStyle, aColor, aTag);
}

void TCustomFolian::SetBreakInfo(
    int itemNo, int aWidth, TQXBreakStyle aStyle, fw::TAlphaColor aColor, const TQXTag& aTag)
{
    FQXData->SetBreakInfo(itemNo, aWidth, aStyle, aColor, aTag);
}

void TCustomFolian::GetBulletInfo(int itemNo, TQXUnicodeString& aName, int& aImageIndex, fw::TImageList*& aImageList,
    TQXTag& aTag, int& imageWidth, int& imageHeight)
{
    // Name and tag are emptied so that no text from an earlier call survives in a reused variable.
    // The image index, list pointer and sizes are not reset here.
    aName.clear();
    aTag.clear();
    FQXData->GetBulletInfo(itemNo, aName, aImageIndex, aImageList, aTag, imageWidth, imageHeight);
}

void TCustomFolian::SetBulletInfo(int itemNo, const TQXUnicodeString& aName, int aImageIndex,
    fw::TImageList* aImageList, const TQXTag& aTag, int aImageWidth, int aImageHeight)
{
    FQXData->SetBulletInfo(itemNo, aName, aImageIndex, aImageList, aTag, aImageWidth, aImageHeight);
}

void TCustomFolian::GetHotspotInfo(int itemNo, TQXUnicodeString& aName, int& aImageIndex, int& aHotImageIndex,
    fw::TImageList*& aImageList, TQXTag& aTag, int& imageWidth, int& imageHeight)
{
    // As in GetBulletInfo, only name and tag are reset; both image indexes, the list and the sizes
    // depend on what the root writes.
    aName.clear();
    aTag.clear();
    FQXData->GetHotspotInfo(itemNo, aName, aImageIndex, aHotImageIndex, aImageList, aTag, imageWidth, imageHeight);
}

void TCustomFolian::SetHotspotInfo(int itemNo, const TQXUnicodeString& aName, int aImageIndex, int aHotImageIndex,
    fw::TImageList* aImageList, const TQXTag& aTag, int aImageWidth, int aImageHeight)
{
    FQXData->SetHotspotInfo(itemNo, aName, aImageIndex, aHotImageIndex, aImageList, aTag, aImageWidth, aImageHeight);
}

void TCustomFolian::GetPictureInfo(
    int itemNo, TQXUnicodeString& aName, TQXGraphicFM*& agr, TQXVAlign& aVAlign, TQXTag& aTag)
{
    aName.clear();
    aTag.clear();
    // The picture comes back as a plain pointer and stays the property of the document. To replace
    // it, pass a new one to SetPictureInfo.
    FQXData->GetPictureInfo(itemNo, aName, agr, aVAlign, aTag);
}

bool TCustomFolian::SetPictureInfo(
    int itemNo, const TQXUnicodeString& aName, fw::Owned<TQXGraphicFM> agr, TQXVAlign aVAlign, const TQXTag& aTag)
{
    // The picture is given up by the caller whatever the result: even when this returns false, the
    // caller's owning pointer has already been emptied.
    return FQXData->SetPictureInfo(itemNo, aName, std::move(agr), aVAlign, aTag);
}

void TCustomFolian::GetControlInfo(
    int itemNo, TQXUnicodeString& aName, fw::TControl*& actrl, TQXVAlign& aVAlign, TQXTag& aTag)
{
    aName.clear();
    aTag.clear();
    FQXData->GetControlInfo(itemNo, aName, actrl, aVAlign, aTag);
}

bool TCustomFolian::SetControlInfo(int itemNo, const TQXUnicodeString& aName, TQXVAlign aVAlign, const TQXTag& aTag)
{
    // Takes no control, so it can change the name, alignment and tag but cannot swap the control
    // itself.
    return FQXData->SetControlInfo(itemNo, aName, aVAlign, aTag);
}

void TCustomFolian::GetTextInfo(int itemNo, TQXUnicodeString& aText, TQXTag& aTag)
{
    aText.clear();
    aTag.clear();
    FQXData->GetTextInfo(itemNo, aText, aTag);
}

TQXTag TCustomFolian::GetItemTag(int itemNo)
{
    return FQXData->GetItemTag(itemNo);
}

void TCustomFolian::SetItemTag(int itemNo, const TQXTag& aTag)
{
    FQXData->SetItemTag(itemNo, aTag);
}

TQXVAlign TCustomFolian::GetItemVAlign(int itemNo)
{
    return FQXData->GetItemVAlign(itemNo);
}

void TCustomFolian::SetItemVAlign(int itemNo, TQXVAlign aVAlign)
{
    FQXData->SetItemVAlign(itemNo, aVAlign);
}

TQXUnicodeString TCustomFolian::GetItemTextW(int itemNo)
{
    return FQXData->GetItemTextW(itemNo);
}

TQXAnsiString TCustomFolian::GetItemTextA(int itemNo)
{
    return FQXData->GetItemTextA(itemNo);
}

void TCustomFolian::SetItemTextW(int itemNo, const TQXUnicodeString& s)
{
    FQXData->SetItemTextW(itemNo, s);
}

void TCustomFolian::SetItemTextA(int itemNo, const TQXAnsiString& s)
{
    FQXData->SetItemTextA(itemNo, s);
}

TCustomQXItemInfo* TCustomFolian::GetItem(int itemNo)
{
    // The pointer is not owned by the caller, since AddItem gave the item to the document. Do not
    // keep it across calls that delete items.
    return FQXData->GetItem(itemNo);
}

int TCustomFolian::GetItemNo(const TCustomQXItemInfo* item)
{
    // The inverse of GetItem: it turns an item pointer back into its number, which can shift when
    // items before it are deleted.
    return FQXData->GetItemNo(item);
}

bool TCustomFolian::GetPageBreaksBeforeItems(int index)
{
    return FQXData->GetPageBreaksBeforeItems(index);
}

void TCustomFolian::SetPageBreaksBeforeItems(int index, bool value)
{
    // The value is stored before the repaint so that the redraw can show it. Without
    // qxoShowPageBreaks there is no mark to draw, and the repaint is skipped.
    FQXData->SetPageBreaksBeforeItems(index, value);
    if (FOptions.Has(qxoShowPageBreaks))
        RepaintControl(true);
}

bool TCustomFolian::GetClearLeft(int index)
{
    return FQXData->GetClearLeft(index);
}

bool TCustomFolian::GetClearRight(int index)
{
    return FQXData->GetClearRight(index);
}

void TCustomFolian::SetClearLeft(int index, bool value)
{
    FQXData->SetClearLeft(index, value);
}

void TCustomFolian::SetClearRight(int index, bool value)
{
    FQXData->SetClearRight(index, value);
}

// ---- Checkpoints ----

TCheckpointData TCustomFolian::GetFirstCheckpoint()
{
    return FQXData->GetFirstCheckpoint();
}

TCheckpointData TCustomFolian::GetLastCheckpoint()
{
    return FQXData->GetLastCheckpoint();
}

TCheckpointData TCustomFolian::GetNextCheckpoint(TCheckpointData checkpointData)
{
    // Continues a walk begun with GetFirstCheckpoint: the handle from each step is the argument of
    // the next. GetPrevCheckpoint does the same backwards from GetLastCheckpoint.
    return FQXData->GetNextCheckpoint(checkpointData);
}

TCheckpointData TCustomFolian::GetPrevCheckpoint(TCheckpointData checkpointData)
{
    return FQXData->GetPrevCheckpoint(checkpointData);
}

void TCustomFolian::GetCheckpointInfo(
    TCheckpointData checkpointData, TQXTag& aTag, TQXUnicodeString& aName, bool& raiseEvent)
{
    // Tag and name are emptied before the root fills them; raiseEvent is not reset here.
    aTag.clear();
    aName.clear();
    FQXData->GetCheckpointInfo(checkpointData, aTag, aName, raiseEvent);
}

void TCustomFolian::SetCheckpointInfo(int itemNo, const TQXTag& aTag, const TQXUnicodeString& aName, bool aRaiseEvent)
{
    // Addressed by item number, whereas GetCheckpointInfo takes a handle. To change a checkpoint
    // found by name or tag, first turn its handle into an item number with GetCheckpointItemNo.
    FQXData->SetCheckpointInfo(itemNo, aTag, aName, aRaiseEvent);
}

bool TCustomFolian::RemoveCheckpoint(int itemNo)
{
    return FQXData->RemoveCheckpoint(itemNo);
}

TCheckpointData TCustomFolian::FindCheckpointByName(const TQXUnicodeString& aName)
{
    return FQXData->FindCheckpointByName(aName);
}

TCheckpointData TCustomFolian::FindCheckpointByTag(const TQXTag& aTag)
{
    return FQXData->FindCheckpointByTag(aTag);
}

TCheckpointData TCustomFolian::GetCheckpointByNo(int no)
{
    // The number is a checkpoint's own, not an item's; for an item number use GetItemCheckpoint.
    // GetCheckpointNo gives the number for a handle.
    return FQXData->GetCheckpointByNo(no);
}

TCheckpointData TCustomFolian::GetItemCheckpoint(int itemNo)
{
    return FQXData->GetItemCheckpoint(itemNo);
}

int TCustomFolian::GetCheckpointNo(TCheckpointData checkpointData)
{
    return FQXData->GetCheckpointNo(checkpointData);
}

int TCustomFolian::GetCheckpointItemNo(TCheckpointData checkpointData)
{
    return FQXData->GetCheckpointItemNo(checkpointData);
}

// ---- Selection ----

void TCustomFolian::SelectAll()
{
    FQXData->SelectAll();
}

bool TCustomFolian::SelectionExists()
{
    return FQXData->SelectionExists(true, true);
}

void TCustomFolian::Deselect()
{
    FQXData->Deselect(nullptr, true);
}

// ---- Coordinates, focus, deletion, small queries ----

bool TCustomFolian::GetItemCoords(int itemNo, float& aLeft, float& aTop)
{
    return FQXData->GetItemCoords(itemNo, aLeft, aTop);
}

bool TCustomFolian::GetItemClientCoords(int itemNo, float& aLeft, float& aTop)
{
    return FQXData->GetItemClientCoords(itemNo, aLeft, aTop);
}

bool TCustomFolian::GetItemCoordsEx(
    TCustomQXFormattedData& aQXData, int itemNo, int part, bool allowFloating, fw::TRectF& r)
{
    // Asks the document that was passed in, not the viewer's root, so itemNo must be a number
    // within aQXData. This lets the call serve items of nested documents too.
    return aQXData.GetItemCoordsAbsRoot(itemNo, part, allowFloating, r);
}

void TCustomFolian::GetFocusedItem(TCustomQXFormattedData*& aQXData, int& aItemNo)
{
    // The two results belong together: the item number is to be used with the document returned
    // beside it, which need not be the root.
    aQXData = FQXData->TopLevelFocusedQXData();
    aItemNo = FQXData->TopLevelFocusedItemNo();
}

void TCustomFolian::DeleteSection(const TQXUnicodeString& cpName)
{
    FQXData->DeleteSection(cpName);
}

void TCustomFolian::DeleteItems(int firstItemNo, int count)
{
    // Takes a start and a count, unlike DeleteParas, which takes the first and last item numbers.
    // Items 5 to 7 are given here as 5 and 3, but there as 5 and 7.
    FQXData->DeleteItems(firstItemNo, count);
}

void TCustomFolian::DeleteParas(int firstItemNo, int lastItemNo)
{
    FQXData->DeleteParas(firstItemNo, lastItemNo);
}

int TCustomFolian::GetLineCount()
{
    // The result is the number of items in the root, not of lines on the screen: one long text
    // item that wraps over several lines counts once.
    return FQXData->GetItemCount();
}

float TCustomFolian::GetDocumentHeight()
{
    // This must run before the height is read, so that the result includes any change the call
    // makes to DocumentHeight.
    FQXData->FormatLinesOfEarlierWidth();
    return FQXData->DocumentHeight;
}

} // namespace folian
