// Reading and changing the properties of one item by index, without undo: 8-bit text in the item's code
// page, tags, paragraph flags, per-kind information and extra properties. They change stored values only;
// the caller formats afterwards.

#include "document/fmxCQXData.h"

#include "items/fmxQXItem.Break.h"
#include "items/fmxQXItem.Control.h"
#include "items/fmxQXItem.Label.h"
#include "items/fmxQXItem.Pictures.h"
#include "items/fmxQXItem.Rect.h"
#include "items/fmxQXItem.h"

#include "foundation/fmxQXStr.h"
#include "foundation/fmxQXSymbolStrFuncs.h"
#include "foundation/fmxQXUni.h"
#include "graphics/fmxQXGraphicsFM.h"
#include "style/fmxQXStyle.TextStyles.h"
#include "style/fmxQXStyle.h"

#include <utility>

namespace folian {

// ---- Text and code pages ----

TQXAnsiString TCustomQXData::GetItemTextA(int itemNo)
{
    // The item's own code page is used, so the bytes depend on its style and, through that, on the
    // style sheet.
    return GetItemTextExA(itemNo, GetItemCodePage(itemNo));
}

TQXAnsiString TCustomQXData::GetItemTextExA(int itemNo, TQXCodePage codePage)
{
    const TQXUnicodeString& text = GetItem(itemNo)->ItemText;
    // Text in an ordinary font is converted directly to the requested code page; the steps below
    // are for symbol fonts.
    if (!IsSymbolCharset(itemNo))
        return QXU_UnicodeToAnsi(codePage, text);
    // Symbol text goes back to the font's bytes; another code page reads those bytes as code page 0.
    TQXAnsiString bytes = QX_SymbolCharsetToAnsiCharset(text, true);
    // For code page 0 the font's bytes are already the answer and are returned as they are.
    if (codePage != 0)
        bytes = QXU_UnicodeToAnsi(codePage, QXU_AnsiToUnicode(0, bytes));
    return bytes;
}

void TCustomQXData::SetItemTextA(int itemNo, const TQXAnsiString& s8)
{
    // The bytes are read in the code page of the item's current style, so a style change has to
    // come before this call if the bytes were written for the new style.
    SetItemTextW(itemNo, QXU_AnsiToUnicode(GetItemCodePage(itemNo), s8));
}

TQXCodePage TCustomQXData::GetItemCodePage(int itemNo)
{
    return GetItemCodePage2(GetItem(itemNo));
}

TQXCodePage TCustomQXData::GetItemCodePage2(TCustomQXItemInfo* item)
{
    // The actual style is used rather than the stored StyleNo, so both text and other items pass
    // through the same lookup.
    return GetStyleCodePage(GetActualStyle(item));
}

TQXCodePage TCustomQXData::GetStyleCodePage(int styleNo)
{
    TQXStyle* style = GetQXStyle();
    if (!style)
        return 0;
    // A negative number names no text style and takes the default code page of the sheet. Without
    // a sheet the answer is 0.
    if (styleNo < 0)
        return style->DefCodePage();
    return GetCodePageByCharset(style->TextStyles()->Items(styleNo)->Charset);
}

TQXCodePage TCustomQXData::GetCodePageByCharset(TQXFontCharset charset)
{
    TQXStyle* style = GetQXStyle();
    if (!style)
        return 0;
    // Charset 1 does not settle a code page here, so the sheet's default stands in for it.
    return charset == 1 ? style->DefCodePage() : QXU_Charset2CodePage(charset);
}

TQXCodePage TCustomQXData::GetDefaultCodePage()
{
    TQXStyle* style = GetQXStyle();
    return style ? style->DefCodePage() : 0;
}

bool TCustomQXData::IsSymbolCharset(int itemNo)
{
    TCustomQXItemInfo* item = GetItem(itemNo);
    // Items that are not text are never symbol text, which keeps GetItemTextExA on its ordinary
    // path for them.
    if (item->StyleNo < 0)
        return false;
    int styleNo = GetActualStyle(item);
    TQXStyle* style = GetQXStyle();
    return style && styleNo >= 0 && style->TextStyles()->Items(styleNo)->IsSymbolCharset();
}

void TCustomQXData::GetTextInfo(int itemNo, TQXUnicodeString& aText, TQXTag& aTag)
{
    TCustomQXItemInfo* item = GetItem(itemNo);
    // The kind is checked before anything is assigned, so the caller's variables keep their values
    // when this throws.
    if (item->StyleNo < 0)
        throw EFolianError(errQXTypesMismatch);
    aText = item->ItemText;
    aTag = item->Tag;
}

// ---- Tags, options and flags ----

TQXTag TCustomQXData::GetItemTag(int itemNo) const
{
    return GetItem(itemNo)->Tag;
}

void TCustomQXData::SetItemTag(int itemNo, const TQXTag& aTag)
{
    TCustomQXItemInfo* item = GetItem(itemNo);
    if (item->Tag != aTag)
        item->Tag = aTag;
}

void TCustomQXData::SetGrouped(int itemNo, bool grouped)
{
    TCustomQXItemInfo* item = GetItem(itemNo);
    // The flag sits on the first item of a pair, so a run of three grouped items needs it on the
    // first two. Neighbouring items are not touched.
    if (grouped)
        item->ItemOptions.Include(qxioGroupWithNext);
    else
        item->ItemOptions.Exclude(qxioGroupWithNext);
}

bool TCustomQXData::GetPageBreaksBeforeItems(int index) const
{
    CheckItemIndex(index);
    return GetItem(index)->GetPageBreakBefore();
}

void TCustomQXData::SetPageBreaksBeforeItems(int index, bool value)
{
    // The check uses the index as the caller gave it, before the step back to a marker.
    CheckItemIndex(index);
    // A list marker starts its paragraph, so the break belongs to it.
    if (index > 0 && GetItem(index - 1)->StyleNo == qxikListMarker)
        --index;
    // With a marker at 4, a call for item 5 changes item 4.
    GetItem(index)->SetPageBreakBefore(value);
}

bool TCustomQXData::GetClearLeft(int index) const
{
    CheckItemIndex(index);
    return GetItem(index)->GetClearLeft();
}

bool TCustomQXData::GetClearRight(int index) const
{
    CheckItemIndex(index);
    return GetItem(index)->GetClearRight();
}

void TCustomQXData::SetClearLeft(int index, bool value)
{
    CheckItemIndex(index);
    GetItem(index)->SetClearLeft(value);
}

void TCustomQXData::SetClearRight(int index, bool value)
{
    CheckItemIndex(index);
    GetItem(index)->SetClearRight(value);
}

// ---- Per-kind information ----

void TCustomQXData::GetBreakInfo(int itemNo, int& aWidth, TQXBreakStyle& aStyle, fw::TAlphaColor& aColor, TQXTag& aTag)
{
    // The class check has to come before the cast, because static_cast does not test the kind and
    // another item would be read as a break. The other per-kind functions keep the same order.
    CheckItemClass(itemNo, TQXBreakItemInfo::StaticClass());
    auto* item = static_cast<TQXBreakItemInfo*>(GetItem(itemNo));
    aWidth = item->LineWidth;
    aStyle = item->Style;
    aColor = item->Color;
    aTag = item->Tag;
}

void TCustomQXData::SetBreakInfo(
    int itemNo, int aWidth, TQXBreakStyle aStyle, fw::TAlphaColor aColor, const TQXTag& aTag)
{
    CheckItemClass(itemNo, TQXBreakItemInfo::StaticClass());
    auto* item = static_cast<TQXBreakItemInfo*>(GetItem(itemNo));
    item->Color = aColor;
    item->LineWidth = aWidth;
    item->Style = aStyle;
    item->Tag = aTag;
}

void TCustomQXData::GetBulletInfo(int itemNo, TQXUnicodeString& aName, int& aImageIndex, fw::TImageList*& aImageList,
    TQXTag& aTag, int& aImageWidth, int& aImageHeight)
{
    CheckItemClass(itemNo, TQXBulletItemInfo::StaticClass());
    auto* item = static_cast<TQXBulletItemInfo*>(GetItem(itemNo));
    aImageIndex = item->ImageIndex;
    // The caller receives the item's list pointer, not a list of its own.
    aImageList = item->ImageList();
    aImageWidth = item->ImageWidth;
    aImageHeight = item->ImageHeight;
    aTag = item->Tag;
    aName = GetItemTextW(itemNo);
}

// The image list stays the item's: a document names its lists by tag, and the host hands them back.
void TCustomQXData::SetBulletInfo(int itemNo, const TQXUnicodeString& aName, int aImageIndex,
    fw::TImageList* /*aImageList*/, const TQXTag& aTag, int aImageWidth, int aImageHeight)
{
    CheckItemClass(itemNo, TQXBulletItemInfo::StaticClass());
    auto* item = static_cast<TQXBulletItemInfo*>(GetItem(itemNo));
    item->ImageIndex = aImageIndex;
    item->ImageWidth = aImageWidth;
    item->ImageHeight = aImageHeight;
    item->Tag = aTag;
    // The name of a bullet is stored as the item's text, so it goes through the same setter as
    // ordinary text.
    SetItemTextW(itemNo, aName);
}

void TCustomQXData::GetHotspotInfo(int itemNo, TQXUnicodeString& aName, int& aImageIndex, int& aHotImageIndex,
    fw::TImageList*& aImageList, TQXTag& aTag, int& aImageWidth, int& aImageHeight)
{
    CheckItemClass(itemNo, TQXHotspotItemInfo::StaticClass());
    // The shared fields are read by the bullet function, which makes its own class check. This
    // works only as long as hotspot items also pass as bullets.
    GetBulletInfo(itemNo, aName, aImageIndex, aImageList, aTag, aImageWidth, aImageHeight);
    aHotImageIndex = static_cast<TQXHotspotItemInfo*>(GetItem(itemNo))->HotImageIndex;
}

void TCustomQXData::SetHotspotInfo(int itemNo, const TQXUnicodeString& aName, int aImageIndex, int aHotImageIndex,
    fw::TImageList* aImageList, const TQXTag& aTag, int aImageWidth, int aImageHeight)
{
    CheckItemClass(itemNo, TQXHotspotItemInfo::StaticClass());
    // Only the hot image index is particular to a hotspot. It is set here, and the bullet function
    // stores the rest.
    static_cast<TQXHotspotItemInfo*>(GetItem(itemNo))->HotImageIndex = aHotImageIndex;
    SetBulletInfo(itemNo, aName, aImageIndex, aImageList, aTag, aImageWidth, aImageHeight);
}

void TCustomQXData::GetPictureInfo(
    int itemNo, TQXUnicodeString& aName, TQXGraphicFM*& aPicture, TQXVAlign& aVAlign, TQXTag& aTag)
{
    CheckItemClass(itemNo, TQXGraphicItemInfo::StaticClass());
    auto* item = static_cast<TQXGraphicItemInfo*>(GetItem(itemNo));
    // The pointer refers to the picture held by the item. A later SetPictureInfo replaces that
    // picture, so the pointer should not be kept across such a call.
    aPicture = item->GetImage();
    aVAlign = item->VAlign;
    aTag = item->Tag;
    aName = GetItemTextW(itemNo);
}

bool TCustomQXData::SetPictureInfo(
    int itemNo, const TQXUnicodeString& aName, fw::Owned<TQXGraphicFM> aPicture, TQXVAlign aVAlign, const TQXTag& aTag)
{
    CheckItemClass(itemNo, TQXGraphicItemInfo::StaticClass());
    auto* item = static_cast<TQXGraphicItemInfo*>(GetItem(itemNo));
    // A missing picture counts as 0 by 0, so adding or removing a picture of any real size shows
    // up as a size change.
    auto size = [](const TQXGraphicFM* graphic) {
        return graphic ? std::pair(graphic->Width(), graphic->Height()) : std::pair(0, 0);
    };
    // This must be worked out before the new picture and alignment are stored, since afterwards
    // there is nothing left to compare. Replacing 100 by 50 with another 100 by 50 at the same
    // alignment gives false; 100 by 60 gives true.
    const bool reformat = size(aPicture.get()) != size(item->GetImage()) || aVAlign != item->VAlign;
    // Ownership of the picture passes to the item here, and aPicture is empty from this point on.
    item->SetImage(std::move(aPicture), this);
    item->VAlign = aVAlign;
    item->Tag = aTag;
    SetItemTextW(itemNo, aName);
    // True tells the caller that the layout is affected. A new name or tag alone does not count.
    return reformat;
}

void TCustomQXData::GetControlInfo(
    int itemNo, TQXUnicodeString& aName, fw::TControl*& aControl, TQXVAlign& aVAlign, TQXTag& aTag)
{
    CheckItemClass(itemNo, TQXControlItemInfo::StaticClass());
    auto* item = static_cast<TQXControlItemInfo*>(GetItem(itemNo));
    aControl = item->Control();
    aVAlign = item->VAlign;
    aTag = item->Tag;
    aName = GetItemTextW(itemNo);
}

bool TCustomQXData::SetControlInfo(int itemNo, const TQXUnicodeString& aName, TQXVAlign aVAlign, const TQXTag& aTag)
{
    CheckItemClass(itemNo, TQXControlItemInfo::StaticClass());
    auto* item = static_cast<TQXControlItemInfo*>(GetItem(itemNo));
    // The control itself is not replaced here, so alignment is the one change that calls for
    // formatting. It is compared before the new value overwrites the old.
    const bool reformat = aVAlign != item->VAlign;
    item->VAlign = aVAlign;
    item->Tag = aTag;
    SetItemTextW(itemNo, aName);
    return reformat;
}

TQXVAlign TCustomQXData::GetItemVAlign(int itemNo)
{
    // Vertical alignment is a field of rectangular items, so text items do not pass this check.
    CheckItemClass(itemNo, TQXRectItemInfo::StaticClass());
    return static_cast<TQXRectItemInfo*>(GetItem(itemNo))->VAlign;
}

void TCustomQXData::SetItemVAlign(int itemNo, TQXVAlign aVAlign)
{
    CheckItemClass(itemNo, TQXRectItemInfo::StaticClass());
    static_cast<TQXRectItemInfo*>(GetItem(itemNo))->VAlign = aVAlign;
}

// ---- Extra properties ----

bool TCustomQXData::GetItemExtraIntProperty(int itemNo, TQXExtraItemProperty prop, int& value)
{
    return GetItem(itemNo)->GetExtraIntProperty(prop, value);
}

bool TCustomQXData::GetItemExtraIntPropertyEx(int itemNo, int prop, int& value)
{
    return GetItem(itemNo)->GetExtraIntPropertyEx(prop, value);
}

bool TCustomQXData::GetItemExtraStrProperty(int itemNo, TQXExtraItemStrProperty prop, TQXUnicodeString& value)
{
    // The value is emptied first, so text left over from the caller does not survive a lookup that
    // stores nothing.
    value.clear();
    return GetItem(itemNo)->GetExtraStrProperty(prop, value);
}

bool TCustomQXData::GetItemExtraStrPropertyEx(int itemNo, int prop, TQXUnicodeString& value)
{
    value.clear();
    return GetItem(itemNo)->GetExtraStrPropertyEx(prop, value);
}

bool TCustomQXData::SetItemExtraIntProperty(int itemNo, TQXExtraItemProperty prop, int value)
{
    // This goes through the Ex form, so the animation and sequence updates made there also happen
    // for properties given by the enumeration.
    return SetItemExtraIntPropertyEx(itemNo, static_cast<int>(prop), value);
}

namespace {

TQXSeqItemInfo* AsSeq(TCustomQXItemInfo* item)
{
    // Null stands for any item outside the sequence classes, which lets the setters below test and
    // cast in one step.
    return item->InheritsFrom(TQXSeqItemInfo::StaticClass()) ? static_cast<TQXSeqItemInfo*>(item) : nullptr;
}

/// Numbers every sequence again from the item's place; an item in no list has nothing to recount.
void RecountFrom(TCustomQXData& data, TQXSeqItemInfo& seq)
{
    TQXSeqList* list = data.GetSeqList(false);
    const int index = seq.GetIndexInList(list);
    // The list is used only behind a valid index. Counting starts at this item's place, because a
    // change here can alter the numbers that follow but not those before it.
    if (index >= 0)
        list->RecalcCounters(index, data.GetQXStyle(), true);
}

} // namespace

bool TCustomQXData::SetItemExtraIntPropertyEx(int itemNo, int prop, int value)
{
    TCustomQXItemInfo* item = GetItem(itemNo);
    // The value is stored before the updates below, which work from the item's new state.
    bool result = item->SetExtraIntPropertyEx(prop, value);
    // Picture animation follows a new interval or size.
    if ((result && prop == qxepAnimationInterval) || prop == qxepImageWidth || prop == qxepImageHeight)
        item->UpdateAnimator(this);
    if (TQXSeqItemInfo* seq = AsSeq(item)) {
        // A new start value or reset alters the counters of later items, so they are counted
        // again. A new number type changes only how this item's number is written, so rebuilding
        // its own display string is enough.
        if (prop == SeqPropStartFrom || prop == SeqPropReset)
            RecountFrom(*this, *seq);
        else if (prop == SeqPropNumberType)
            seq->CalcDisplayString(GetSeqList(false));
    }
    return result;
}

bool TCustomQXData::SetItemExtraStrProperty(int itemNo, TQXExtraItemStrProperty prop, const TQXUnicodeString& value)
{
    return GetItem(itemNo)->SetExtraStrProperty(prop, value);
}

bool TCustomQXData::SetItemExtraStrPropertyEx(int itemNo, int prop, const TQXUnicodeString& value)
{
    TCustomQXItemInfo* item = GetItem(itemNo);
    bool result = item->SetExtraStrPropertyEx(prop, value);
    if (TQXSeqItemInfo* seq = AsSeq(item)) {
        // The name decides which items are counted together, so a new one calls for a recount. A
        // new format affects only this item's display string.
        if (prop == SeqStrPropName)
            RecountFrom(*this, *seq);
        else if (prop == SeqStrPropFormat)
            seq->CalcDisplayString(GetSeqList(false));
    }
    return result;
}

} // namespace folian
