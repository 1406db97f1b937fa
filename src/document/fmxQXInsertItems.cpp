// Inserting items at any index of a document without undo and without formatting.

#include "document/fmxQXInsertItems.h"

#include "document/fmxCQXData.h"
#include "items/fmxQXItem.List.h"
#include "items/fmxQXItem.Pictures.h"
#include "items/fmxQXItem.h"

#include "foundation/fmxQXUni.h"
#include "graphics/fmxQXGrCache.h"
#include "graphics/fmxQXGraphicsFM.h"
#include "style/fmxQXStyle.TextStyles.h"
#include "style/fmxQXStyle.h"

#include <vector>

namespace folian {

namespace {

constexpr fw::UnicodeView errInvalidInsertionIndex = u"Invalid item index for insertion";

// The item count itself is allowed and means appending: with three items, 0 to 3 pass. Callers
// check before they create an item, because `QXInsertItem` uses the index as given.
void CheckInsertionIndex(TCustomQXData* qxData, int itemNo)
{
    if (itemNo < 0 || itemNo > qxData->GetItemCount())
        throw EFolianError(errInvalidInsertionIndex);
}

void SetOption(TCustomQXItemInfo* item, TQXItemOption option, bool value)
{
    if (value)
        item->ItemOptions.Include(option);
    else
        item->ItemOptions.Exclude(option);
}

} // namespace

// The paragraph number decides how the item joins the text: zero or more starts a paragraph, a
// negative one continues the item before and takes its number. At index 0 there is nothing to
// continue, so paragraph 0 is started instead.
void QXInsertItem(TCustomQXData* qxData, int itemNo, TQXUnicodeString& s, fw::Owned<TCustomQXItemInfo> item)
{
    if (item->ParaNo >= 0)
        item->ItemOptions.Exclude(qxioSameAsPrev);
    else if (itemNo > 0) {
        item->ParaNo = qxData->GetItem(itemNo - 1)->ParaNo;
        item->ItemOptions.Include(qxioSameAsPrev);
    } else {
        item->ParaNo = 0;
        item->ItemOptions.Exclude(qxioSameAsPrev);
    }
    // `Inserting` runs before the list takes the item, `Inserted` after it, when the item stands
    // at its index. The raw pointer is needed because the list owns the item by then.
    item->Inserting(qxData, s, true);
    TCustomQXItemInfo* inserted = item.get();
    qxData->Items()->InsertObject(itemNo, s, std::move(item));
    inserted->Inserted(qxData, itemNo);
}

// Moved items do not get the `Inserting` and `Inserted` calls that `QXInsertItem` makes for a new
// one.
void QXMoveItems(TCustomQXData* qxData, int firstItemNo, int count, int toItemNo)
{
    if (count <= 0 || toItemNo == firstItemNo)
        return;
    TQXItemList& items = *qxData->Items();
    std::vector<fw::Owned<TCustomQXItemInfo>> moved;
    moved.reserve(static_cast<std::size_t>(count));
    // Taken out and put back at one place each: the list's gap moves twice, not once per item.
    for (int i = 0; i < count; ++i)
        moved.push_back(items.Extract(firstItemNo));
    // Taking the range out shifts what follows it down by `count`. Moving items 1 and 2 of A B C D
    // E to 5 gives the target 5 - 2 = 3 and the order A D E B C; a target before the range needs
    // no correction.
    const int target = toItemNo > firstItemNo ? toItemNo - count : toItemNo;
    for (int i = 0; i < count; ++i) {
        // The text is copied first, since the next line gives the item away.
        const TQXUnicodeString text = moved[static_cast<std::size_t>(i)]->ItemText;
        items.InsertObject(target + i, text, std::move(moved[static_cast<std::size_t>(i)]));
    }
}

void QXInsertStringW(
    TCustomQXData* qxData, int itemNo, const TQXUnicodeString& s, int styleNo, int paraNo, const TQXTag& tag)
{
    CheckInsertionIndex(qxData, itemNo);
    auto item = QXItemFactory().TextItemClass.Create(qxData);
    item->StyleNo = styleNo;
    item->ParaNo = paraNo;
    item->Tag = tag;
    TQXUnicodeString text = s;
    QXInsertItem(qxData, itemNo, text, std::move(item));
}

void QXInsertStringA(
    TCustomQXData* qxData, int itemNo, const TQXAnsiString& s8, int styleNo, int paraNo, const TQXTag& tag)
{
    CheckInsertionIndex(qxData, itemNo);
    auto item = QXItemFactory().TextItemClass.Create(qxData);
    item->StyleNo = styleNo;
    item->ParaNo = paraNo;
    item->Tag = tag;
    // The item's actual style selects the conversion, so the style number has to be set before
    // this.
    TQXUnicodeString text = QXConvertAnsiStringToItemText(s8, qxData, qxData->GetActualStyle(item.get()));
    QXInsertItem(qxData, itemNo, text, std::move(item));
}

fw::Owned<TQXGraphicItemInfo> QXCreateGraphicItem(
    TCustomQXData* qxData, bool hyperlink, fw::Owned<TQXGraphicFM> graphic, TQXVAlign vAlign)
{
    const TQXItemFactory& factory = QXItemFactory();
    auto itemClass = fw::ClassRef<TQXGraphicItemInfo>::Cast(
        (hyperlink ? factory.HotGraphicItemClass : factory.GraphicItemClass).Info());
    auto item = itemClass.Create(qxData);
    item->GraphicHolder().SetGraphic(std::move(graphic));
    item->VAlign = vAlign;
    return item;
}

void QXInsertGraphic(TCustomQXData* qxData, int itemNo, fw::Owned<TQXGraphicFM> graphic, bool hyperlink, int paraNo,
    TQXVAlign vAlign, const TQXTag& tag, int imageWidth, int imageHeight)
{
    CheckInsertionIndex(qxData, itemNo);
    auto item = QXCreateGraphicItem(qxData, hyperlink, std::move(graphic), vAlign);
    item->Tag = tag;
    item->ParaNo = paraNo;
    item->ImageWidth = imageWidth;
    item->ImageHeight = imageHeight;
    TQXUnicodeString text;
    QXInsertItem(qxData, itemNo, text, std::move(item));
}

TQXUnicodeString QXConvertAnsiStringToItemText(const TQXAnsiString& s8, TQXCodePage codePage, bool symbolCharset)
{
    return symbolCharset ? QXU_SymbolCharsetToUnicode(s8) : QXU_AnsiToUnicode(codePage, s8);
}

TQXUnicodeString QXConvertAnsiStringToItemText(const TQXAnsiString& s8, TCustomQXData* qxData, int styleNo)
{
    TQXStyle* style = qxData->GetQXStyle();
    // A negative style number marks an item that is not text and must not be used as an index into
    // the text styles.
    bool symbol = style && styleNo >= 0 && style->TextStyles()->Items(styleNo)->IsSymbolCharset();
    return QXConvertAnsiStringToItemText(s8, qxData->GetStyleCodePage(styleNo), symbol);
}

// Positions count from 1, so the cut is at `pos` - 1: "Hello" at 3 becomes "He" and "llo". At
// either end nothing is split, yet the result is true, as it tells only whether the item is text.
bool QXSplitTextItem(TCustomQXData* qxData, int itemNo, int pos)
{
    TCustomQXItemInfo* item = qxData->GetItem(itemNo);
    int styleNo = qxData->GetActualStyle(item);
    if (styleNo < 0)
        return false;
    if (qxData->GetOffsBeforeItem(itemNo) < pos && pos < qxData->GetOffsAfterItem(itemNo)) {
        const auto cut = static_cast<std::size_t>(pos - 1);
        // The tail has to be taken before the item's text is shortened. It goes in with paragraph
        // -1 and so continues the line.
        TQXUnicodeString tail = item->ItemText.substr(cut);
        qxData->SetItemTextW(itemNo, item->ItemText.substr(0, cut));
        QXInsertStringW(qxData, itemNo + 1, tail, styleNo, -1, item->Tag);
    }
    return true;
}

// Past the first position, the new item goes behind the text or between its halves and continues
// the line; otherwise it goes in front and takes over the line start. An empty text keeps its own
// index as the target, because the new item replaces it. `QXAfterInsertInTextItem` must follow the
// insertion: a checkpoint taken here is detached from the text item until then.
void QXBeforeInsertInTextItem(
    TCustomQXData* qxData, int itemNo, int pos, TQXInsertInTextItemState& state, bool allowMoveCheckpoint)
{
    TCustomQXItemInfo* item = qxData->GetItem(itemNo);
    state = {};
    state.Hyperlink = item->GetBoolValueEx(qxbpJump, qxData->GetQXStyle());
    state.Tag = item->Tag;
    state.Hint = item->Hint;
    state.ParaNo = -1;
    state.RealParaNo = item->ParaNo;
    state.EmptyString = item->ItemText.empty();
    state.ItemNo = itemNo;
    if (pos > 1) {
        if (!state.EmptyString)
            ++state.ItemNo;
    } else {
        // The inserted item takes over the line start; the checkpoint stays linked where it is, which is
        // the inserted item's place in the chain.
        if (allowMoveCheckpoint && item->Checkpoint) {
            state.CP = item->Checkpoint;
            item->Checkpoint = nullptr;
        }
        state.PageBreak = item->GetPageBreakBefore();
        state.BR = item->GetBR();
        if (!item->GetSameAsPrev())
            state.ParaNo = item->ParaNo;
    }
    // An empty text has no inside to split and is deleted afterwards, so it is left as it is. A
    // text that gets the new item in front becomes the continuation of that item's line.
    if (state.EmptyString || pos > 1)
        QXSplitTextItem(qxData, itemNo, pos);
    else
        item->SetSameAsPrev(true);
}

void QXAfterInsertInTextItem(TCustomQXData* qxData, const TQXInsertInTextItemState& state)
{
    TCustomQXItemInfo* inserted = qxData->GetItem(state.ItemNo);
    // Checkpoint and item refer to each other, so both links and the stored index are set
    // together.
    if (state.CP) {
        state.CP->ItemInfo = inserted;
        state.CP->ItemNo = state.ItemNo;
        inserted->Checkpoint = state.CP;
    }
    // Both options are overwritten, with false as well: after an insertion inside a text, a break
    // that the caller set on the item is cleared.
    SetOption(inserted, qxioBR, state.BR);
    SetOption(inserted, qxioPageBreakBefore, state.PageBreak);
    // The insertion pushed the empty text to `ItemNo` + 1. This counts on exactly one item having
    // been inserted.
    if (state.EmptyString)
        qxData->DeleteItems(state.ItemNo + 1, 1);
}

} // namespace folian
