// One item read or changed: the item at the caret (forwarded to an open cell editor) or an item of this
// editor's own document by index. Every change is one undo step and ends with `Change`.

#include "editor/fmxFolianEdit.h"

#include "editor/fmxQXEditQXData.h"
#include "foundation/fmxQXUni.h"
#include "framework/core/fwScopeGuard.h"
#include "graphics/fmxQXGrHandler.h"
#include "items/fmxQXItem.Break.h"
#include "items/fmxQXItem.Control.h"
#include "items/fmxQXItem.List.h"
#include "items/fmxQXItem.Pictures.h"
#include "items/fmxQXItem.h"

#include <utility>

namespace folian {

namespace {

/// A new item of the class of `item`, with all its properties: what a change by `Do_ModifyItem` starts from.
fw::Owned<TCustomQXItemInfo> CopyOfItem(const TCustomQXItemInfo& item, TQXEditQXData& data)
{
    // The class is taken from the item at run time, so a derived item is copied as its own class
    // and keeps the fields that class adds.
    auto copy = fw::ClassRef<TCustomQXItemInfo>::Cast(item.ClassType()).Create(&data);
    // The setters overwrite single fields of the copy afterwards; whatever they don't name stays
    // as the old item had it.
    copy->Assign(&item);
    return copy;
}

} // namespace

// ---- The item at the caret ----

int TCustomFolianEdit::GetCurItemNo()
{
    // Looks only at this editor's own document, even while a cell editor is open; -1 also stands
    // for having no document. Callers therefore test for `>= 0` before they use the number as an
    // index.
    TQXEditQXData* data = EditData();
    return data ? data->GetCurItemNo() : -1;
}

// Like `GetCurItemNo`, this does not go into an open cell editor, so the two answers belong to the
// same document and may be used as a pair.
int TCustomFolianEdit::GetOffsetInCurItem()
{
    TQXEditQXData* data = EditData();
    return data ? data->GetOffsetInCurItem() : -1;
}

// Tests the caret offset of this editor's own document against 0; without a document the answer is
// false.
bool TCustomFolianEdit::IsCaretAtTheBeginningOfLine()
{
    TQXEditQXData* data = EditData();
    return data && data->CaretOffs == 0;
}

// Each editor hands the question to its own cell editor, so the answer comes from the innermost
// open one. Its index is meaningful only in that editor's document, not in this one;
// `GetCurrentItemEx` also returns the editor for that reason.
TCustomQXItemInfo* TCustomFolianEdit::GetCurrentItem()
{
    if (TCustomFolianEdit* inner = GetInplaceEdit())
        return inner->GetCurrentItem();
    TQXEditQXData* data = EditData();
    const int itemNo = data ? data->GetCurItemNo() : -1;
    return itemNo >= 0 ? data->GetItem(itemNo) : nullptr;
}

// Finds the deepest item at the caret that is of the required class. This level is tried first and
// a match in the cell editor replaces it, so an outer match survives when the inner levels have
// none. With the caret on text inside a table cell, asking for the table's class gives the table
// and this editor, while asking for a text class gives the inner item and the inner editor.
bool TCustomFolianEdit::GetCurrentItemEx(
    fw::ClassRef<TCustomQXItemInfo> requiredClass, TCustomFolianEdit*& itemEditor, TCustomQXItemInfo*& item)
{
    // Both results are reset first, so a false answer leaves them null whatever the caller passed
    // in.
    itemEditor = nullptr;
    item = nullptr;
    TQXEditQXData* data = EditData();
    const int itemNo = data ? data->GetCurItemNo() : -1;
    // `InheritsFrom` also accepts classes derived from the required one. The index is tested first
    // because -1 must not reach `GetItem`.
    if (itemNo >= 0 && data->GetItem(itemNo)->InheritsFrom(requiredClass.Info())) {
        item = data->GetItem(itemNo);
        itemEditor = this;
    }
    if (TCustomFolianEdit* inner = GetInplaceEdit(); inner && inner->GetCurItemNo() >= 0) {
        // The recursive call starts by setting its results to null. With locals of their own, a
        // failed inner search can't wipe out the match already found at this level.
        TCustomFolianEdit* innerEditor = nullptr;
        TCustomQXItemInfo* innerItem = nullptr;
        if (inner->GetCurrentItemEx(requiredClass, innerEditor, innerItem)) {
            itemEditor = innerEditor;
            item = innerItem;
        }
    }
    return item != nullptr;
}

namespace {

/// The item at the caret after the document was prepared for editing; -1 when there is none.
int PreparedCurItemNo(TCustomFolianEdit& editor)
{
    TQXEditQXData* data = editor.EditData();
    if (!data)
        return -1;
    // Preparation comes before the index is read, so that the number fits the document as the
    // following `GetItem...` or `SetItem...` call will find it.
    data->PrepareForEdit();
    return data->GetCurItemNo();
}

} // namespace

// The innermost cell editor answers if one is open. Without an item the answer is 0, so a caller
// that must know whether there is an item has to ask for the item number as well.
int TCustomFolianEdit::GetCurItemStyle()
{
    if (TCustomFolianEdit* inner = GetInplaceEdit())
        return inner->GetCurItemStyle();
    const int itemNo = PreparedCurItemNo(*this);
    return itemNo >= 0 ? GetItemStyle(itemNo) : 0;
}

// Without an item the answer is a default-constructed tag, the same as for an item whose tag was
// never set.
TQXTag TCustomFolianEdit::GetCurrentTag()
{
    if (TCustomFolianEdit* inner = GetInplaceEdit())
        return inner->GetCurrentTag();
    const int itemNo = PreparedCurItemNo(*this);
    return itemNo >= 0 ? GetItemTag(itemNo) : TQXTag();
}

// `qxvaBaseline` is the fallback when there is no item, so the answer alone does not prove that an
// item is there.
TQXVAlign TCustomFolianEdit::GetCurrentItemVAlign()
{
    if (TCustomFolianEdit* inner = GetInplaceEdit())
        return inner->GetCurrentItemVAlign();
    const int itemNo = PreparedCurItemNo(*this);
    return itemNo >= 0 ? GetItemVAlign(itemNo) : qxvaBaseline;
}

// Reads the item number through `PreparedCurItemNo`, as the matching setter `SetCurrentItemTextW`
// does, so both work on the same item.
TQXUnicodeString TCustomFolianEdit::GetCurrentItemTextW()
{
    if (TCustomFolianEdit* inner = GetInplaceEdit())
        return inner->GetCurrentItemTextW();
    const int itemNo = PreparedCurItemNo(*this);
    return itemNo >= 0 ? GetItemTextW(itemNo) : TQXUnicodeString();
}

TQXAnsiString TCustomFolianEdit::GetCurrentItemTextA()
{
    if (TCustomFolianEdit* inner = GetInplaceEdit())
        return inner->GetCurrentItemTextA();
    const int itemNo = PreparedCurItemNo(*this);
    return itemNo >= 0 ? GetItemTextA(itemNo) : TQXAnsiString();
}

// Without an item at the caret none of the four results is written, so the caller should give them
// values beforehand. The document is not prepared for editing here, unlike in the getters above
// that return a value.
void TCustomFolianEdit::GetCurrentBreakInfo(int& width, TQXBreakStyle& style, fw::TAlphaColor& color, TQXTag& tag)
{
    if (TCustomFolianEdit* inner = GetInplaceEdit()) {
        inner->GetCurrentBreakInfo(width, style, color, tag);
        return;
    }
    if (const int itemNo = GetCurItemNo(); itemNo >= 0)
        GetBreakInfo(itemNo, width, style, color, tag);
}

void TCustomFolianEdit::GetCurrentBulletInfo(
    TQXUnicodeString& name, int& imageIndex, fw::TImageList*& imageList, TQXTag& tag, int& imageWidth, int& imageHeight)
{
    // Only the name is reset. Without an item the other results keep what the caller put in them,
    // so an empty name together with unchanged values is what "no item" looks like here.
    name.clear();
    if (TCustomFolianEdit* inner = GetInplaceEdit()) {
        inner->GetCurrentBulletInfo(name, imageIndex, imageList, tag, imageWidth, imageHeight);
        return;
    }
    if (const int itemNo = GetCurItemNo(); itemNo >= 0)
        GetBulletInfo(itemNo, name, imageIndex, imageList, tag, imageWidth, imageHeight);
}

void TCustomFolianEdit::GetCurrentHotspotInfo(TQXUnicodeString& name, int& imageIndex, int& hotImageIndex,
    fw::TImageList*& imageList, TQXTag& tag, int& imageWidth, int& imageHeight)
{
    name.clear();
    if (TCustomFolianEdit* inner = GetInplaceEdit()) {
        inner->GetCurrentHotspotInfo(name, imageIndex, hotImageIndex, imageList, tag, imageWidth, imageHeight);
        return;
    }
    // The index is of this editor's own document, which is right here because the branch above has
    // already returned if a cell editor is open.
    if (const int itemNo = GetCurItemNo(); itemNo >= 0)
        GetHotspotInfo(itemNo, name, imageIndex, hotImageIndex, imageList, tag, imageWidth, imageHeight);
}

void TCustomFolianEdit::GetCurrentPictureInfo(
    TQXUnicodeString& name, TQXGraphicFM*& picture, TQXVAlign& vAlign, TQXTag& tag)
{
    name.clear();
    if (TCustomFolianEdit* inner = GetInplaceEdit()) {
        inner->GetCurrentPictureInfo(name, picture, vAlign, tag);
        return;
    }
    // As with bullets, `picture`, `vAlign` and `tag` stay unwritten when no item is at the caret;
    // the caller must not read an uninitialised pointer afterwards.
    if (const int itemNo = GetCurItemNo(); itemNo >= 0)
        GetPictureInfo(itemNo, name, picture, vAlign, tag);
}

void TCustomFolianEdit::GetCurrentControlInfo(
    TQXUnicodeString& name, fw::TControl*& control, TQXVAlign& vAlign, TQXTag& tag)
{
    name.clear();
    if (TCustomFolianEdit* inner = GetInplaceEdit()) {
        inner->GetCurrentControlInfo(name, control, vAlign, tag);
        return;
    }
    // `control` is written only past this test, so it needs a starting value of null from the
    // caller to be tested afterwards.
    if (const int itemNo = GetCurItemNo(); itemNo >= 0)
        GetControlInfo(itemNo, name, control, vAlign, tag);
}

void TCustomFolianEdit::GetCurrentTextInfo(TQXUnicodeString& text, TQXTag& tag)
{
    text.clear();
    if (TCustomFolianEdit* inner = GetInplaceEdit()) {
        inner->GetCurrentTextInfo(text, tag);
        return;
    }
    if (const int itemNo = GetCurItemNo(); itemNo >= 0)
        GetTextInfo(itemNo, text, tag);
}

bool TCustomFolianEdit::GetCurrentItemExtraIntProperty(TQXExtraItemProperty prop, int& value)
{
    if (TCustomFolianEdit* inner = GetInplaceEdit())
        return inner->GetCurrentItemExtraIntProperty(prop, value);
    const int itemNo = GetCurItemNo();
    // False covers both "no item" and a refusal by `GetItemExtraIntProperty`; without an item
    // `value` is left as it was.
    return itemNo >= 0 && GetItemExtraIntProperty(itemNo, prop, value);
}

bool TCustomFolianEdit::GetCurrentItemExtraIntPropertyEx(int prop, int& value)
{
    if (TCustomFolianEdit* inner = GetInplaceEdit())
        return inner->GetCurrentItemExtraIntPropertyEx(prop, value);
    const int itemNo = GetCurItemNo();
    return itemNo >= 0 && GetItemExtraIntPropertyEx(itemNo, prop, value);
}

bool TCustomFolianEdit::GetCurrentItemExtraStrProperty(TQXExtraItemStrProperty prop, TQXUnicodeString& value)
{
    // Cleared before forwarding, so that without an item the caller gets an empty string and not
    // its old contents.
    value.clear();
    if (TCustomFolianEdit* inner = GetInplaceEdit())
        return inner->GetCurrentItemExtraStrProperty(prop, value);
    const int itemNo = GetCurItemNo();
    return itemNo >= 0 && GetItemExtraStrProperty(itemNo, prop, value);
}

bool TCustomFolianEdit::GetCurrentItemExtraStrPropertyEx(int prop, TQXUnicodeString& value)
{
    value.clear();
    if (TCustomFolianEdit* inner = GetInplaceEdit())
        return inner->GetCurrentItemExtraStrPropertyEx(prop, value);
    const int itemNo = GetCurItemNo();
    return itemNo >= 0 && GetItemExtraStrPropertyEx(itemNo, prop, value);
}

// ---- Items by index ----

void TCustomFolianEdit::SetBreakInfoEd(
    int itemNo, int width, TQXBreakStyle style, fw::TAlphaColor color, const TQXTag& tag)
{
    TQXEditQXData* data = EditData();
    // `BeforeChange` may refuse the edit. It is asked before the undo sequence is begun, so a
    // refusal leaves no step behind.
    if (!data || !BeforeChange(false))
        return;
    // The casts below are unchecked and rely on this test of the index's item.
    data->CheckItemClass(itemNo, TQXBreakItemInfo::StaticClass());
    auto& old = static_cast<TQXBreakItemInfo&>(*data->GetItem(itemNo));
    // Only a new width calls for a new layout; style, colour and tag are served by the repaint at
    // the end. The comparison is made now because `old` must not be used once the item has been
    // replaced.
    const bool resized = old.LineWidth != width;
    // The changes go into a copy and the item in the document stays untouched, so that
    // `Do_ModifyItem` can exchange the two as one undoable change.
    auto temp = CopyOfItem(old, *data);
    auto& item = static_cast<TQXBreakItemInfo&>(*temp);
    item.LineWidth = width;
    item.Style = style;
    item.Color = color;
    item.Tag = tag;
    data->BeginUndoSequence(qxutModifyItem, true);
    float modifyData = 0;
    // `BeginItemModify` fills `modifyData` from the state before the change and `EndItemModify`
    // takes it back afterwards. Both calls hang on the same `resized`, so they run as a pair or
    // not at all.
    if (resized)
        data->BeginItemModify(itemNo, modifyData);
    // A break has no name parameter here, so the present text is passed on unchanged. Ownership of
    // the copy moves to the document, and `item` should not be touched after this call.
    data->Do_ModifyItem(itemNo, data->GetItemTextW(itemNo), std::move(temp));
    if (resized)
        data->EndItemModify(itemNo, modifyData);
    Change();
    // Needed even if nothing was laid out again: a new colour or style alone shows only through
    // this repaint.
    RefreshAll();
}

namespace {

/// The common course of the image-list picture and hotspot setters; `hotImageIndex` only for hotspots.
void SetImageListItemEd(TCustomFolianEdit& editor, const fw::TClassInfo* itemClass, int itemNo,
    const TQXUnicodeString& name, int imageIndex, const int* hotImageIndex, const TQXTag& tag, int imageWidth,
    int imageHeight)
{
    TQXEditQXData* data = editor.EditData();
    if (!data || !editor.BeforeChange(false))
        return;
    // `itemClass` must be the hotspot class whenever `hotImageIndex` is given, since the cast to
    // `TQXHotspotItemInfo` below depends on it. The two callers keep these arguments in step.
    data->CheckItemClass(itemNo, itemClass);
    auto& old = static_cast<TQXBulletItemInfo&>(*data->GetItem(itemNo));
    // The image list stays the item's own: documents name their lists, and the host hands them back.
    auto temp = CopyOfItem(old, *data);
    auto& item = static_cast<TQXBulletItemInfo&>(*temp);
    item.ImageIndex = imageIndex;
    // A null pointer means "not a hotspot"; a pointer is used and not a special number, so that
    // any index can be set.
    if (hotImageIndex)
        static_cast<TQXHotspotItemInfo&>(item).HotImageIndex = *hotImageIndex;
    item.ImageWidth = imageWidth;
    item.ImageHeight = imageHeight;
    item.Tag = tag;
    // The hot image index is left out on purpose of the test for a new layout: changing it from 4
    // to 5 with all else equal gives false and only repaints. Changing the image index from 2 to 3
    // gives true even if width and height stay the same.
    const bool resized = old.ImageIndex != imageIndex || old.ImageWidth != imageWidth || old.ImageHeight != imageHeight;
    data->BeginUndoSequence(qxutModifyItem, true);
    float modifyData = 0;
    if (resized)
        data->BeginItemModify(itemNo, modifyData);
    // The name is passed along as the item's text, so name, images and tag are undone together.
    data->Do_ModifyItem(itemNo, name, std::move(temp));
    if (resized)
        data->EndItemModify(itemNo, modifyData);
    editor.Change();
    editor.RefreshAll();
}

} // namespace

void TCustomFolianEdit::SetBulletInfoEd(int itemNo, const TQXUnicodeString& name, int imageIndex,
    fw::TImageList* /*imageList*/, const TQXTag& tag, int imageWidth, int imageHeight)
{
    // The null in place of a hot index tells the common code to leave hotspot fields alone.
    SetImageListItemEd(
        *this, TQXBulletItemInfo::StaticClass(), itemNo, name, imageIndex, nullptr, tag, imageWidth, imageHeight);
}

void TCustomFolianEdit::SetHotspotInfoEd(int itemNo, const TQXUnicodeString& name, int imageIndex, int hotImageIndex,
    fw::TImageList* /*imageList*/, const TQXTag& tag, int imageWidth, int imageHeight)
{
    // The address of a parameter is enough here, since the common code reads it before it returns
    // and does not keep it.
    SetImageListItemEd(*this, TQXHotspotItemInfo::StaticClass(), itemNo, name, imageIndex, &hotImageIndex, tag,
        imageWidth, imageHeight);
}

void TCustomFolianEdit::SetPictureInfoEd(
    int itemNo, const TQXUnicodeString& name, fw::Owned<TQXGraphicFM> picture, TQXVAlign vAlign, const TQXTag& tag)
{
    TQXEditQXData* data = EditData();
    if (!data || !BeforeChange(false))
        return;
    // As in `SetBreakInfoEd`, the class is checked before the cast and before an undo sequence is
    // begun.
    data->CheckItemClass(itemNo, TQXGraphicItemInfo::StaticClass());
    auto& old = static_cast<TQXGraphicItemInfo&>(*data->GetItem(itemNo));
    data->BeginUndoSequence(qxutModifyItem, true);
    old.DoFreeThumbnail();
    float modifyData = 0;
    data->BeginItemModify(itemNo, modifyData);
    // Borrowed from the old item, which goes on owning it. It is used for the clone and the size
    // comparison, both before the item is exchanged.
    TQXGraphicFM* current = old.GetImage();
    // The record keeps the picture that was there: the item's own picture (or none) comes in as a copy.
    if (!picture || picture.get() == current) {
        // The caller has handed over the very picture the item owns. Assigning to `picture` would
        // destroy it while the item still points to it, so the pointer is let go first without
        // deleting.
        if (picture)
            (void)picture.release();
        // A null argument thus means "keep the present picture", not "remove it": the new item
        // gets a copy of its own.
        picture = QXGraphicHandler().Clone(current);
    }
    // No picture counts as 0 by 0, so putting a picture of 40 by 30 into an empty item differs and
    // is laid out again.
    auto sizeOf = [](const TQXGraphicFM* graphic) {
        return graphic ? std::pair(graphic->Width(), graphic->Height()) : std::pair(0, 0);
    };
    // Has to be worked out before `picture` is moved away and the old item replaced. A picture of
    // 100 by 50 exchanged for another of 100 by 50 at the same alignment gives false, and the
    // repaint alone shows it.
    const bool resized = sizeOf(current) != sizeOf(picture.get()) || old.VAlign != vAlign;
    auto temp = CopyOfItem(old, *data);
    auto& item = static_cast<TQXGraphicItemInfo&>(*temp);
    item.SetImage(std::move(picture), data);
    item.VAlign = vAlign;
    // Set from the old item explicitly, so the replacement keeps its paragraph number whatever the
    // steps before left in the copy.
    item.ParaNo = old.ParaNo;
    item.Tag = tag;
    data->Do_ModifyItem(itemNo, name, std::move(temp));
    if (resized)
        data->EndItemModify(itemNo, modifyData);
    Change();
    RefreshAll();
}

void TCustomFolianEdit::SetControlInfoEd(int itemNo, const TQXUnicodeString& name, TQXVAlign vAlign, const TQXTag& tag)
{
    TQXEditQXData* data = EditData();
    if (!data || !BeforeChange(false))
        return;
    data->CheckItemClass(itemNo, TQXControlItemInfo::StaticClass());
    // Read before the change, because `Do_ChangeVAlign` overwrites it and the choice to reformat
    // below compares old with new.
    const TQXVAlign oldVAlign = static_cast<TQXControlItemInfo*>(data->GetItem(itemNo))->VAlign;
    data->BeginUndoSequence(qxutModifyItem, true);
    {
        // `SetItemTagEd` begins an undo sequence of its own. Group mode keeps it together with the
        // name and the alignment, so one undo takes back all three.
        data->SetUndoGroupMode(true);
        // The guard ends group mode at the closing brace, also when one of the calls throws;
        // otherwise later edits would be added to this group.
        fw::ScopeGuard group([data] { data->SetUndoGroupMode(false); });
        data->Do_ChangeText(itemNo, name, false);
        data->Do_ChangeVAlign(itemNo, vAlign);
        SetItemTagEd(itemNo, tag);
    }
    // Name and tag don't alter the layout of a control, so only a new alignment leads to a
    // reformat.
    if (oldVAlign != vAlign)
        data->Reformat(false, true, false, itemNo, true, false);
    Change();
}

void TCustomFolianEdit::SetItemTextEdA(int itemNo, const TQXAnsiString& text)
{
    TQXEditQXData* data = EditData();
    if (!data)
        return;
    // The bytes are read in the code page of the item itself, then the Unicode setter does the
    // whole change, including the `BeforeChange` test and the undo step.
    SetItemTextEdW(itemNo, QXU_AnsiToUnicode(data->GetItemCodePage(itemNo), text));
}

void TCustomFolianEdit::SetItemTextEdW(int itemNo, const TQXUnicodeString& text)
{
    TQXEditQXData* data = EditData();
    if (!data || !BeforeChange(false))
        return;
    data->CheckItemIndex(itemNo);
    data->BeginUndoSequence(qxutModifyItem, true);
    int selStartNo = -1;
    int selEndNo = -1;
    int selStartOffs = 0;
    int selEndOffs = 0;
    // The selection is saved before the text changes, since its offsets refer to the old text; it
    // is fitted to the new text further down.
    data->StoreSelBounds(selStartNo, selEndNo, selStartOffs, selEndOffs, false);
    float modifyData = 0;
    data->BeginItemModify(itemNo, modifyData);
    // Must be taken before `Do_ChangeText`, as the handler called below is given the former text.
    const TQXUnicodeString oldText = data->GetItemTextW(itemNo);
    data->Do_ChangeText(itemNo, text, true);
    // The host may close the editor from its text-edit handler.
    const fw::Weak<TQXEditQXData> alive(data);
    data->DoItemTextEdit(oldText, itemNo);
    // Nothing of the editor or the document may be touched once the document is gone, so even
    // `Change` is skipped.
    if (!alive)
        return;
    // The new text may be shorter than the saved offsets. If the item now ends at offset 5, a
    // saved offset of 12 becomes 5 and one of 3 stays. Ends of the selection in other items are
    // left alone, because their text did not change.
    const int end = data->GetOffsAfterItem(itemNo);
    if (selStartNo == itemNo && selStartOffs > end)
        selStartOffs = end;
    if (selEndNo == itemNo && selEndOffs > end)
        selEndOffs = end;
    data->LaterSetBackLiveSpellingTo(itemNo, data->GetOffsBeforeItem(itemNo), true);
    // This variant takes the fitted selection bounds, which the plain `EndItemModify` used by the
    // other setters does not.
    data->EndItemModifyEx(itemNo, modifyData, selStartNo, selStartOffs, selEndNo, selEndOffs);
    Change();
}

void TCustomFolianEdit::SetItemTagEd(int itemNo, const TQXTag& tag)
{
    TQXEditQXData* data = EditData();
    if (!data)
        return;
    data->CheckItemIndex(itemNo);
    // An equal tag ends here without asking `BeforeChange` and without an undo step. The index
    // check above has to come first, because the comparison already reads the item.
    if (data->GetItemTag(itemNo) == tag || !BeforeChange(false))
        return;
    data->BeginUndoSequence(qxutTag, true);
    data->Do_Tag(itemNo, tag, true);
    // A tag has no effect on layout or drawing here, so neither a reformat nor a repaint is made.
    Change();
}

void TCustomFolianEdit::SetItemVAlignEd(int itemNo, TQXVAlign vAlign)
{
    TQXEditQXData* data = EditData();
    if (!data)
        return;
    // Needed before the cast in the next test, which reads `VAlign` directly from the item.
    data->CheckItemClass(itemNo, TQXRectItemInfo::StaticClass());
    if (static_cast<TQXRectItemInfo*>(data->GetItem(itemNo))->VAlign == vAlign || !BeforeChange(false))
        return;
    data->BeginUndoSequence(qxutModifyItem, true);
    float modifyData = 0;
    // Needs no `resized` test as in the other setters: past the comparison above the alignment is
    // known to differ.
    data->BeginItemModify(itemNo, modifyData);
    data->Do_ChangeVAlign(itemNo, vAlign);
    data->EndItemModify(itemNo, modifyData);
    Change();
}

void TCustomFolianEdit::SetItemExtraIntPropertyEd(int itemNo, TQXExtraItemProperty prop, int value, bool autoReformat)
{
    // The named properties are numbered within the same range as the integer ones, so the cast is
    // enough and all the logic stays in the `Ex` setter.
    SetItemExtraIntPropertyExEd(itemNo, static_cast<int>(prop), value, autoReformat);
}

void TCustomFolianEdit::SetItemExtraStrPropertyEd(
    int itemNo, TQXExtraItemStrProperty prop, const TQXUnicodeString& value, bool autoReformat)
{
    SetItemExtraStrPropertyExEd(itemNo, static_cast<int>(prop), value, autoReformat);
}

namespace {

/// The common course of the extra-property setters, once the value is known to change. `set` records and
/// applies the value with the item's reformat type.
template <class Set>
void ChangeExtraPropertyEd(
    TCustomFolianEdit& editor, TQXEditQXData& data, int itemNo, TQXReformatType reformat, bool autoReformat, Set set)
{
    data.BeginUndoSequence(qxutModifyItem, true);
    float modifyData = 0;
    // Only `qxrfNormal` is dealt with by laying out around the one item. The other types act on
    // the whole document, on the host or not at all, and need no state from before the change.
    const bool bracket = autoReformat && reformat == qxrfNormal;
    if (bracket)
        data.BeginItemModify(itemNo, modifyData);
    set(reformat);
    // Without `autoReformat` the value is recorded and set but nothing is laid out, repainted or
    // announced through `Change`. A caller that sets several properties in a row has to do that
    // itself after the last one.
    if (!autoReformat)
        return;
    switch (reformat) {
    case qxrfNormal:
        data.EndItemModify(itemNo, modifyData);
        break;
    case qxrfFull:
        editor.Format();
        break;
    case qxrfRepaint:
        editor.RefreshAll();
        break;
    case qxrfPGXRepaint:
        // Only the rectangle of this item is invalidated through the host. Without a host, or when
        // the item's coordinates can't be had, the repaint is left out and `Change` still follows.
        if (IQXPaginexInterface* host = data.GetPaginexInterface()) {
            fw::TRectF r;
            if (data.GetItemCoordsAbsRoot(itemNo, 0, true, r))
                host->InvalidateRect(r, false);
        }
        break;
    case qxrfPGXReformat:
        if (IQXPaginexInterface* host = data.GetPaginexInterface())
            host->ReformatAllPages();
        break;
    // Nothing to lay out or draw, yet the document did change, so control still goes on to
    // `Change`.
    case qxrfNone:
        break;
    }
    editor.Change();
}

} // namespace

void TCustomFolianEdit::SetItemExtraIntPropertyExEd(int itemNo, int prop, int value, bool autoReformat)
{
    TQXEditQXData* data = EditData();
    int current = 0;
    // The order of the tests matters: an item that doesn't answer for the property, or already has
    // the value, ends here before `BeforeChange` is asked. Such a call leaves no undo step.
    if (!data || !data->GetItemExtraIntPropertyEx(itemNo, prop, current) || current == value || !BeforeChange(false))
        return;
    // The item itself decides how much has to be done again for this property; that answer steers
    // both the undo record and the switch in `ChangeExtraPropertyEd`.
    const TQXReformatType reformat = data->GetItem(itemNo)->GetExtraIntPropertyReformat(prop);
    ChangeExtraPropertyEd(*this, *data, itemNo, reformat, autoReformat,
        [&](TQXReformatType type) { data->Do_ExtraIntProperty(itemNo, prop, value, type); });
}

void TCustomFolianEdit::SetItemExtraStrPropertyExEd(
    int itemNo, int prop, const TQXUnicodeString& value, bool autoReformat)
{
    TQXEditQXData* data = EditData();
    TQXUnicodeString current;
    // `current` is filled by the second test and compared in the third, so these tests can't be
    // reordered.
    if (!data || !data->GetItemExtraStrPropertyEx(itemNo, prop, current) || current == value || !BeforeChange(false))
        return;
    const TQXReformatType reformat = data->GetItem(itemNo)->GetExtraStrPropertyReformat(prop);
    ChangeExtraPropertyEd(*this, *data, itemNo, reformat, autoReformat,
        [&](TQXReformatType type) { data->Do_ExtraStrProperty(itemNo, prop, value, type); });
}

// ---- The same changes at the caret ----

namespace {

/// The item at the caret of `editor`'s own document, -1 when there is none.
int CaretItemNo(TCustomFolianEdit& editor)
{
    // Unlike `PreparedCurItemNo`, this leaves the document as it is and only reads the number.
    TQXEditQXData* data = editor.EditData();
    return data ? data->GetCurItemNo() : -1;
}

} // namespace

void TCustomFolianEdit::SetCurrentBreakInfo(int width, TQXBreakStyle style, fw::TAlphaColor color, const TQXTag& tag)
{
    // The open cell editor takes the whole call and this editor then does nothing more, so the
    // change is checked, recorded and announced by the editor whose document holds the item.
    if (TCustomFolianEdit* inner = GetInplaceEdit()) {
        inner->SetCurrentBreakInfo(width, style, color, tag);
        return;
    }
    // Without an item at the caret the call quietly does nothing.
    if (const int itemNo = CaretItemNo(*this); itemNo >= 0)
        SetBreakInfoEd(itemNo, width, style, color, tag);
}

void TCustomFolianEdit::SetCurrentBulletInfo(const TQXUnicodeString& name, int imageIndex, fw::TImageList* imageList,
    const TQXTag& tag, int imageWidth, int imageHeight)
{
    if (TCustomFolianEdit* inner = GetInplaceEdit()) {
        inner->SetCurrentBulletInfo(name, imageIndex, imageList, tag, imageWidth, imageHeight);
        return;
    }
    if (const int itemNo = CaretItemNo(*this); itemNo >= 0)
        SetBulletInfoEd(itemNo, name, imageIndex, imageList, tag, imageWidth, imageHeight);
}

void TCustomFolianEdit::SetCurrentHotspotInfo(const TQXUnicodeString& name, int imageIndex, int hotImageIndex,
    fw::TImageList* imageList, const TQXTag& tag, int imageWidth, int imageHeight)
{
    if (TCustomFolianEdit* inner = GetInplaceEdit()) {
        inner->SetCurrentHotspotInfo(name, imageIndex, hotImageIndex, imageList, tag, imageWidth, imageHeight);
        return;
    }
    if (const int itemNo = CaretItemNo(*this); itemNo >= 0)
        SetHotspotInfoEd(itemNo, name, imageIndex, hotImageIndex, imageList, tag, imageWidth, imageHeight);
}

void TCustomFolianEdit::SetCurrentPictureInfo(
    const TQXUnicodeString& name, fw::Owned<TQXGraphicFM> picture, TQXVAlign vAlign, const TQXTag& tag)
{
    // The picture is moved either here or in the call below, never both. If neither runs because
    // no item is at the caret, it is destroyed together with the parameter.
    if (TCustomFolianEdit* inner = GetInplaceEdit()) {
        inner->SetCurrentPictureInfo(name, std::move(picture), vAlign, tag);
        return;
    }
    if (const int itemNo = CaretItemNo(*this); itemNo >= 0)
        SetPictureInfoEd(itemNo, name, std::move(picture), vAlign, tag);
}

void TCustomFolianEdit::SetCurrentControlInfo(const TQXUnicodeString& name, TQXVAlign vAlign, const TQXTag& tag)
{
    if (TCustomFolianEdit* inner = GetInplaceEdit()) {
        inner->SetCurrentControlInfo(name, vAlign, tag);
        return;
    }
    if (const int itemNo = CaretItemNo(*this); itemNo >= 0)
        SetControlInfoEd(itemNo, name, vAlign, tag);
}

void TCustomFolianEdit::SetCurrentItemExtraIntProperty(TQXExtraItemProperty prop, int value, bool autoReformat)
{
    SetCurrentItemExtraIntPropertyEx(static_cast<int>(prop), value, autoReformat);
}

void TCustomFolianEdit::SetCurrentItemExtraIntPropertyEx(int prop, int value, bool autoReformat)
{
    if (TCustomFolianEdit* inner = GetInplaceEdit()) {
        inner->SetCurrentItemExtraIntPropertyEx(prop, value, autoReformat);
        return;
    }
    if (const int itemNo = CaretItemNo(*this); itemNo >= 0)
        SetItemExtraIntPropertyExEd(itemNo, prop, value, autoReformat);
}

void TCustomFolianEdit::SetCurrentItemExtraStrProperty(
    TQXExtraItemStrProperty prop, const TQXUnicodeString& value, bool autoReformat)
{
    SetCurrentItemExtraStrPropertyEx(static_cast<int>(prop), value, autoReformat);
}

void TCustomFolianEdit::SetCurrentItemExtraStrPropertyEx(int prop, const TQXUnicodeString& value, bool autoReformat)
{
    if (TCustomFolianEdit* inner = GetInplaceEdit()) {
        inner->SetCurrentItemExtraStrPropertyEx(prop, value, autoReformat);
        return;
    }
    if (const int itemNo = CaretItemNo(*this); itemNo >= 0)
        SetItemExtraStrPropertyExEd(itemNo, prop, value, autoReformat);
}

void TCustomFolianEdit::SetCurrentItemTextW(const TQXUnicodeString& text)
{
    if (TCustomFolianEdit* inner = GetInplaceEdit()) {
        inner->SetCurrentItemTextW(text);
        return;
    }
    // The text setters use the prepared number, in line with the text getters, whereas the info
    // setters above take the number as it stands.
    if (const int itemNo = PreparedCurItemNo(*this); itemNo >= 0)
        SetItemTextEdW(itemNo, text);
}

void TCustomFolianEdit::SetCurrentItemTextA(const TQXAnsiString& text)
{
    if (TCustomFolianEdit* inner = GetInplaceEdit()) {
        inner->SetCurrentItemTextA(text);
        return;
    }
    if (const int itemNo = PreparedCurItemNo(*this); itemNo >= 0)
        SetItemTextEdA(itemNo, text);
}

void TCustomFolianEdit::SetCurrentTag(const TQXTag& tag)
{
    if (TCustomFolianEdit* inner = GetInplaceEdit()) {
        inner->SetCurrentTag(tag);
        return;
    }
    // Asked before the item number is read, so the number fits the document as this call leaves
    // it. `SetItemTagEd` asks again on its own if the tag differs.
    if (!BeforeChange(false))
        return;
    if (const int itemNo = CaretItemNo(*this); itemNo >= 0)
        SetItemTagEd(itemNo, tag);
}

void TCustomFolianEdit::SetCurrentItemVAlign(TQXVAlign vAlign)
{
    if (TCustomFolianEdit* inner = GetInplaceEdit()) {
        inner->SetCurrentItemVAlign(vAlign);
        return;
    }
    // The same order as in `SetCurrentTag`: permission first, then the index, then the setter with
    // its own checks.
    if (!BeforeChange(false))
        return;
    if (const int itemNo = CaretItemNo(*this); itemNo >= 0)
        SetItemVAlignEd(itemNo, vAlign);
}

// ---- Conversions and controls ----

namespace {

/// Replaces a picture of kind `fromKind` by an item of class `toClass` with the same picture and properties.
void ConvertPicture(
    TCustomFolianEdit& editor, int itemNo, int fromKind, TCustomQXItemInfoClass toClass, TQXUndoType undoType)
{
    TQXEditQXData* data = editor.EditData();
    // The range is tested before the kind is read, which also catches the -1 that `CaretItemNo`
    // gives for "no item". An item of another kind, such as one already converted, is passed over
    // without an undo step.
    if (!data || itemNo < 0 || itemNo >= data->GetItemCount() || data->GetItemStyle(itemNo) != fromKind
        || !editor.BeforeChange(false))
        return;
    data->BeginUndoSequence(undoType, true);
    {
        data->SetUndoGroupMode(true);
        fw::ScopeGuard group([data] { data->SetUndoGroupMode(false); });
        // The new item comes bare from its class; taking over the picture and the properties is
        // left to `Do_ReplaceItem`.
        data->Do_ReplaceItem(itemNo, toClass.Create(data));
    }
    editor.Change();
    // The picture is the same as before, so a repaint is enough and no reformat is made.
    editor.RefreshAll();
}

} // namespace

void TCustomFolianEdit::ConvertToHotPicture(int itemNo)
{
    // A negative number stands for the item at the caret and is passed on unchanged, so each inner
    // editor resolves it anew. A number from 0 up is an index in this editor's own document, even
    // while a cell editor is open.
    if (itemNo < 0) {
        if (TCustomFolianEdit* inner = GetInplaceEdit()) {
            inner->ConvertToHotPicture(itemNo);
            return;
        }
        itemNo = CaretItemNo(*this);
    }
    // The class is asked of the item factory and not named here, so the new item is of whatever
    // class is set there.
    ConvertPicture(*this, itemNo, qxikPicture, QXItemFactory().HotGraphicItemClass, qxutToHypertext);
}

void TCustomFolianEdit::ConvertToPicture(int itemNo)
{
    // Reads the index by the same rule as `ConvertToHotPicture` and undoes its effect, with the
    // kinds and classes exchanged.
    if (itemNo < 0) {
        if (TCustomFolianEdit* inner = GetInplaceEdit()) {
            inner->ConvertToPicture(itemNo);
            return;
        }
        itemNo = CaretItemNo(*this);
    }
    ConvertPicture(*this, itemNo, qxikHotPicture, QXItemFactory().GraphicItemClass, qxutFromHypertext);
}

void TCustomFolianEdit::ResizeControl(int itemNo, float newWidth, float newHeight)
{
    TQXEditQXData* data = EditData();
    if (!data)
        return;
    data->BeginUndoSequence(qxutModifyItem, true);
    try {
        data->Do_Resize(itemNo, newWidth, newHeight, true);
    } catch (...) {
        // The step begun above must be closed on this path too, or later changes would fall into
        // it. The result is ignored because the exception goes on to the caller.
        EndChangeStep();
        throw;
    }
    // The size it already has records nothing, and the redo history stays.
    if (EndChangeStep())
        Change();
}

void TCustomFolianEdit::ResizeCurrentControl(float newWidth, float newHeight)
{
    if (TCustomFolianEdit* inner = GetInplaceEdit()) {
        inner->ResizeCurrentControl(newWidth, newHeight);
        return;
    }
    // The index is taken from this document only after the cell editor was ruled out, as
    // `ResizeControl` does no forwarding.
    if (const int itemNo = CaretItemNo(*this); itemNo >= 0)
        ResizeControl(itemNo, newWidth, newHeight);
}

void TCustomFolianEdit::AdjustControlPlacement(int itemNo)
{
    if (TQXEditQXData* data = EditData())
        data->AdjustControlPlacement(itemNo);
}

void TCustomFolianEdit::AdjustControlPlacement2(fw::TControl* control)
{
    // There is no return after this call, unlike in the other forwarding methods: the caller names
    // a control, not the caret, and it may stand in this document while a cell editor is open.
    // Each level therefore searches its own document.
    if (TCustomFolianEdit* inner = GetInplaceEdit())
        inner->AdjustControlPlacement2(control);
    TQXEditQXData* data = EditData();
    if (!data || !control)
        return;
    const int itemNo = data->FindControlItemNo(control);
    // The search may answer with a negative number for a control not in this document. The class
    // test then keeps other kinds of item out of the placement.
    if (itemNo >= 0 && data->GetItem(itemNo)->InheritsFrom(TQXControlItemInfo::StaticClass()))
        data->AdjustControlPlacement(itemNo);
}

} // namespace folian
