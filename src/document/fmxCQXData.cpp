// The item container: life, the forwarding virtual operations, item access, deletion and the services that
// every document answers through its root.

#include "document/fmxCQXData.h"

#include "document/fmxQXDataRootPropsEx.h"
#include "document/fmxQXDocParams.h"
#include "items/fmxQXItem.Control.h"
#include "items/fmxQXItem.List.h"
#include "items/fmxQXItem.h"

#include "foundation/fmxQXColorFuncs.h"
#include "foundation/fmxQXStr.h"
#include "framework/controls/fwDialogs.h"
#include "framework/core/fwFormat.h"
#include "framework/core/fwScopeGuard.h"
#include "graphics/fmxQXThumbCache.h"
#include "style/fmxQXStyle.ParaStyles.h"
#include "style/fmxQXStyle.TextStyles.h"
#include "style/fmxQXStyle.h"

#include <algorithm>
#include <charconv>
#include <utility>

namespace folian {

// Holds the items of one document in FItems, a list that is either its own (FOwnItems) or borrowed
// from another document when ShareItems() says so, and hands document-wide questions up the chain
// of parents or to the root. An item is removed by FreeItem, which tells the handlers, empties the
// slot and passes the item to InternalFreeItem; taking out the emptied slots is a separate step.
// Bulk removal first sweeps the range out of the special-item lists and notes what has left in
// FSweptItems. Checkpoint records form a chain from FirstCP to LastCP, while one waiting in
// NotAddedCP stands outside the chain but is counted in CPCount. Init has to run before items are
// added, and Dispose ends the document's use of its list.
TCustomQXData::TCustomQXData() = default;
TCustomQXData::~TCustomQXData() = default;

// A document that shares items gets no list here, so FItems stays null until a source is given.
// That is why several accessors below test FItems before using it.
void TCustomQXData::Init()
{
    Inherited::Init();
    if (!ShareItems()) {
        FOwnItems.reset(new TQXItemList);
        FItems = FOwnItems.get();
    }
}

void TCustomQXData::Dispose()
{
    // Clear comes first because it frees the items through FItems. The plain pointer is then
    // nulled before its owner goes, so it does not dangle while the inherited part is disposed.
    Clear();
    FItems = nullptr;
    FOwnItems.reset();
    Inherited::Dispose();
}

// ---- Forwarding operations. A base document with no parent answers for itself; so does a nested one
// whose root is gone (a note outliving its document). ----

TQXDataRootProperties* TCustomQXData::GetRootProperties()
{
    auto* root = GetAbsoluteRootData();
    // The test against `this` ends the forwarding: a root that reaches this base version would
    // otherwise call itself without end. The forwarding methods below that ask a root use the same
    // test, each with its own fallback value.
    return root && root != this ? root->GetRootProperties() : nullptr;
}

TQXDataRootEvents* TCustomQXData::GetRootEvents()
{
    auto* root = GetAbsoluteRootData();
    return root && root != this ? root->GetRootEvents() : nullptr;
}

bool TCustomQXData::IsWordWrapAllowed()
{
    auto* root = GetAbsoluteRootData();
    return root && root != this ? root->IsWordWrapAllowed() : true;
}

TQXOptions TCustomQXData::GetOptions()
{
    auto* root = GetRootData();
    return root && root != this ? root->GetOptions() : TQXOptions();
}

void TCustomQXData::SetOptions(TQXOptions value)
{
    if (auto* root = GetRootData(); root && root != this)
        root->SetOptions(value);
}

int TCustomQXData::GetMaxLength()
{
    auto* root = GetAbsoluteRootData();
    return root && root != this ? root->GetMaxLength() : 0;
}

// Climbs one parent at a time, so the nearest ancestor that overrides this method supplies the
// style sheet. With no such ancestor the result is null, which callers have to expect.
TQXStyle* TCustomQXData::GetQXStyle()
{
    auto* parent = GetParentData();
    return parent ? parent->GetQXStyle() : nullptr;
}

fw::TControl* TCustomQXData::GetParentControl()
{
    auto* root = GetRootData();
    return root && root != this ? root->GetParentControl() : nullptr;
}

void TCustomQXData::GetParentInfo(int& parentItemNo, fw::Owned<TQXStoreSubQXData>& location)
{
    parentItemNo = -1;
    location.reset();
}

TQXUnicodeString TCustomQXData::GetNoteText()
{
    // The question climbs to the topmost parent before any properties are read. The "?" is what
    // remains when that document has no root properties.
    if (auto* parent = GetAbsoluteParentData())
        return parent->GetNoteText();
    auto* props = GetRootProperties();
    return props ? props->NoteText : TQXUnicodeString(u"?");
}

TQXBiDiMode TCustomQXData::GetBiDiMode()
{
    auto* root = GetRootData();
    return root && root != this ? root->GetBiDiMode() : qxbdUnspecified;
}

void TCustomQXData::ItemAction(
    TQXItemAction action, TCustomQXItemInfo* item, TQXUnicodeString& text, TCustomQXData* qxData)
{
    if (auto* root = GetAbsoluteRootData(); root && root != this)
        root->ItemAction(action, item, text, qxData);
}

void TCustomQXData::DoBeforeSaving()
{
    // Nested documents stop here, so the host is told for the document that carries the root flag
    // and not for the parts inside it.
    if (!GetFlags().Has(qxflRoot))
        return;
    if (auto* host = GetPaginexInterface())
        host->BeforeSaving(GetParentControl());
}

void TCustomQXData::AfterReadNote(TCustomQXData* qxData, int itemNo)
{
    if (auto* host = GetPaginexInterface())
        host->AfterReadNote(qxData, itemNo);
}

void TCustomQXData::ControlAction2(
    TCustomQXData* /*qxData*/, TQXControlAction /*action*/, int /*itemNo*/, fw::TControl*& /*control*/)
{
}

TQXDocParameters* TCustomQXData::GetDocParameters()
{
    auto* root = GetAbsoluteRootData();
    return root && root != this ? root->GetDocParameters() : nullptr;
}

TQXUnicodeString TCustomQXData::GetItemHint(TCustomQXData* qxData, int itemNo, const TQXUnicodeString& upperHint)
{
    auto* parent = GetAbsoluteParentData();
    return parent ? parent->GetItemHint(qxData, itemNo, upperHint) : upperHint;
}

void TCustomQXData::ControlAction(TCustomQXData* qxData, TQXControlAction action, int itemNo, TCustomQXItemInfo* item)
{
    // The class test is what makes the static_cast below valid; items that hold no control end
    // here.
    if (!item || !item->InheritsFrom(TQXControlItemInfo::StaticClass()))
        return;
    fw::TControl* control = static_cast<TQXControlItemInfo*>(item)->Control();
    // No test against `this` is needed: ControlAction2 is a different method, so a root can call
    // it on itself without recursion. `control` is a local copy, so a handler that replaces the
    // pointer does not change the item.
    if (auto* root = GetAbsoluteRootData())
        root->ControlAction2(qxData, action, itemNo, control);
}

IQXPaginexInterface* TCustomQXData::GetPaginexInterface()
{
    auto* root = GetAbsoluteRootData();
    return root && root != this ? root->GetPaginexInterface() : nullptr;
}

void TCustomQXData::DoStyleTemplatesChange()
{
    if (auto* root = GetAbsoluteRootData(); root && root != this)
        root->DoStyleTemplatesChange();
}

void TCustomQXData::ModifyStyleNoByTemplate(TCustomQXItemInfo* item, int newStyleNo)
{
    // A negative StyleNo tells what kind of item this is, not which text style it has. Overwriting
    // it would turn the item into text, so the new number goes to the associated text style
    // instead.
    if (item->StyleNo < 0)
        item->SetAssociatedTextStyleNo(newStyleNo);
    else
        item->StyleNo = newStyleNo;
}

void TCustomQXData::AfterAddStyle(TCustomQXInfo* styleInfo)
{
    if (auto* root = GetAbsoluteRootData(); root && root != this)
        root->AfterAddStyle(styleInfo);
}

void TCustomQXData::ChangeParagraphStyles(
    const TQXIntegerList* paraMapList, const TQXIntegerList* newIndices, TQXIntegerList* oldIndices, int& index)
{
    // `index` travels by reference through the items in list order, so what one item does to it is
    // seen by the next. Changing the order of the walk would change which entries the items meet.
    // ChangeTextStyles works the same way.
    for (auto* item : *FItems)
        item->ChangeParagraphStyles(paraMapList, newIndices, oldIndices, index);
}

void TCustomQXData::ChangeTextStyles(
    const TQXIntegerList* textMapList, const TQXIntegerList* newIndices, TQXIntegerList* oldIndices, int& index)
{
    for (auto* item : *FItems)
        item->ChangeTextStyles(textMapList, newIndices, oldIndices, index);
}

void TCustomQXData::ConvertToDifferentUnits(TQXStyleUnits oldUnits, TQXStyleUnits newUnits, bool convertItems)
{
    if (!convertItems)
        return;
    auto* data = GetQXData();
    auto* style = GetQXStyle();
    for (auto* item : *data->Items())
        item->ConvertToDifferentUnits(style, oldUnits, newUnits, true);
}

void TCustomQXData::InitStyleMappings(TQXIntegerList*& pTextStylesMapping, TQXIntegerList*& pParaStylesMapping,
    TQXIntegerList*& pListStylesMapping, TQXStyleUnits*& pUnits, int*& pPixelsPerInch)
{
    // The topmost parent decides what the five references are set to. Without a parent all of them
    // become null, so a caller must test the pointers before using them.
    if (auto* parent = GetParentData()) {
        parent->InitStyleMappings(pTextStylesMapping, pParaStylesMapping, pListStylesMapping, pUnits, pPixelsPerInch);
        return;
    }
    pTextStylesMapping = nullptr;
    pParaStylesMapping = nullptr;
    pListStylesMapping = nullptr;
    pUnits = nullptr;
    pPixelsPerInch = nullptr;
}

void TCustomQXData::DoneStyleMappings(TQXIntegerList* pTextStylesMapping, TQXIntegerList* pParaStylesMapping,
    TQXIntegerList* pListStylesMapping, bool asSubDoc)
{
    if (auto* parent = GetParentData())
        parent->DoneStyleMappings(pTextStylesMapping, pParaStylesMapping, pListStylesMapping, asSubDoc);
}

void TCustomQXData::SetQXFUseUnits(bool value)
{
    if (auto* parent = GetParentData())
        parent->SetQXFUseUnits(value);
}

TQXSeqList* TCustomQXData::GetSeqList(bool allowCreate)
{
    auto* parent = GetAbsoluteParentData();
    return parent ? parent->GetSeqList(allowCreate) : nullptr;
}

TQXMarkerList* TCustomQXData::GetMarkers(bool allowCreate)
{
    auto* parent = GetAbsoluteParentData();
    return parent ? parent->GetMarkers(allowCreate) : nullptr;
}

TQXPrintFieldList* TCustomQXData::GetPrintFieldList(bool allowCreate)
{
    auto* parent = GetAbsoluteParentData();
    return parent ? parent->GetPrintFieldList(allowCreate) : nullptr;
}

void TCustomQXData::DestroySeqList()
{
    if (auto* parent = GetAbsoluteParentData())
        parent->DestroySeqList();
}

void TCustomQXData::DestroyMarkers()
{
    if (auto* parent = GetAbsoluteParentData())
        parent->DestroyMarkers();
}

void TCustomQXData::DestroyPrintFieldList()
{
    if (auto* parent = GetAbsoluteParentData())
        parent->DestroyPrintFieldList();
}

// The default limits cover the whole document whatever the scope. For a document holding just the
// text item "abc" they are items 0 to 0 and offsets 1 to 4. In an empty document endItemNo becomes
// -1 and both offsets keep the values the caller gave them, so endItemNo has to be looked at
// first.
void TCustomQXData::QXFGetLimits(TQXFSaveScope /*scope*/, int& startItemNo, int& endItemNo, int& startOffs,
    int& endOffs, TQXPaintItemPart*& startPart, TQXPaintItemPart*& endPart, TCustomQXItemInfo*& selectedItem)
{
    startItemNo = 0;
    endItemNo = GetItemCount() - 1;
    if (GetItemCount() > 0) {
        startOffs = GetOffsBeforeItem(0);
        endOffs = GetOffsAfterItem(endItemNo);
    }
    startPart = nullptr;
    endPart = nullptr;
    selectedItem = nullptr;
}

// ---- Item access ----

TCustomQXItemInfo* TCustomQXData::GetItem(int itemNo) const
{
    // There is no check of the list or the range here; callers with an index of unknown origin use
    // CheckItemIndex first.
    return FItems->GetObject(itemNo);
}

void TCustomQXData::ShiftDrawItemNos(int firstItemNo, int shift)
{
    if (FItems)
        FItems->ShiftDrawItemNos(firstItemNo, shift);
}

bool TCustomQXData::HasControlPlacers() const
{
    return FItems && FItems->ControlPlacerCount() > 0;
}

int TCustomQXData::DrawItemNoOf(const TCustomQXItemInfo& item) const
{
    // Shifts given to ShiftDrawItemNos may still be waiting in the list, so they are applied
    // before the field is read. Reading DrawItemNo straight from the item could give the number
    // from before a shift.
    if (FItems)
        FItems->ApplyDrawItemShifts();
    return item.DrawItemNo;
}

int TCustomQXData::GetItemCount() const
{
    return FItems ? FItems->Count() : 0;
}

// Callers walk documents in order, so the last answer or a neighbour of it is nearly always right; the
// hint is checked before it is trusted.
int TCustomQXData::GetItemNo(const TCustomQXItemInfo* item) const
{
    if (!FItems || !item)
        return -1;
    const int count = FItems->Count();
    // Relaxed order is enough because the hint is just a guess compared with the list before use:
    // an outdated value costs a search, not a wrong answer.
    const int hint = FItemNoHint.load(std::memory_order_relaxed);
    // After Clear the hint is -1, so the candidates are -1, 0 and -2; the range test leaves item
    // 0, which suits a walk that starts from the beginning.
    for (int candidate : {hint, hint + 1, hint - 1})
        if (candidate >= 0 && candidate < count && FItems->GetObject(candidate) == item) {
            FItemNoHint.store(candidate, std::memory_order_relaxed);
            return candidate;
        }
    const int index = FItems->IndexOfObject(item);
    if (index >= 0)
        FItemNoHint.store(index, std::memory_order_relaxed);
    return index;
}

int TCustomQXData::GetItemPara(int itemNo) const
{
    return GetItem(itemNo)->ParaNo;
}

TQXItemOptions TCustomQXData::GetItemOptions(int itemNo) const
{
    return GetItem(itemNo)->ItemOptions;
}

TParaInfo* TCustomQXData::GetItemParaStyle(int itemNo)
{
    auto* style = GetQXStyle();
    return style ? style->ParaStyles()->Items(GetItemPara(itemNo)) : nullptr;
}

TQXUnicodeString TCustomQXData::GetItemTextW(int itemNo) const
{
    return FItems->GetItem(itemNo);
}

void TCustomQXData::SetItemTextW(int itemNo, const TQXUnicodeString& s)
{
    FItems->SetItem(itemNo, s);
}

bool TCustomQXData::IsWideEmptyTextItem(int itemNo)
{
    if (!GetItem(itemNo)->ItemText.empty())
        return false;
    // Asking for the effective text style can store a template-adjusted number in the item and
    // even add a style to the sheet. That is why this method, and the lengths and offsets built on
    // it, are not const.
    auto* textStyle = GetItemTextStyle(itemNo);
    return textStyle && textStyle->EmptyWidth > 0;
}

// Counts positions rather than characters: a non-text item is 1, "abc" is 3, and an empty text
// item is 1 if its style gives it a width, otherwise 0. GetItemTextLength differs in that last
// case, giving 0 for an empty text item of any style.
int TCustomQXData::GetItemLength(int itemNo)
{
    auto* item = GetItem(itemNo);
    if (item->StyleNo < 0)
        return 1;
    if (item->ItemText.empty())
        return IsWideEmptyTextItem(itemNo) ? 1 : 0;
    return static_cast<int>(item->ItemText.size());
}

int TCustomQXData::GetItemTextLength(int itemNo) const
{
    auto* item = GetItem(itemNo);
    return item->StyleNo < 0 ? 1 : static_cast<int>(item->ItemText.size());
}

// The effective kind of an item is negative exactly when its stored kind is: the default text style and
// style templates only ever map a text style to a text style.
int TCustomQXData::GetOffsBeforeItem(int itemNo)
{
    // Offsets in text start at 1, before the first character. A non-text item has just two places,
    // 0 before it and 1 after it.
    return GetItem(itemNo)->StyleNo >= 0 ? 1 : 0;
}

// The offset after an item minus the offset before it equals GetItemLength: "abc" runs from 1 to
// 4, an empty item with a width from 1 to 2, and a plain empty one from 1 to 1. A change to one of
// the three methods must keep this relation.
int TCustomQXData::GetOffsAfterItem(int itemNo)
{
    auto* item = GetItem(itemNo);
    if (item->StyleNo < 0)
        return 1;
    if (item->ItemText.empty())
        return IsWideEmptyTextItem(itemNo) ? 2 : 1;
    return static_cast<int>(item->ItemText.size()) + 1;
}

bool TCustomQXData::IsFromNewLine(int itemNo) const
{
    return !GetItem(itemNo)->GetSameAsPrev();
}

bool TCustomQXData::IsParaStart(int itemNo) const
{
    auto* item = GetItem(itemNo);
    // An item with the BR mark begins a new line but stays in the same paragraph, so IsFromNewLine
    // is true for it and this is false.
    return !item->GetSameAsPrev() && !item->GetBR();
}

bool TCustomQXData::IsLineEnd(int itemNo) const
{
    // A line end is known from the item that follows, and the last item ends its line because
    // nothing follows it.
    return itemNo + 1 >= GetItemCount() || !GetItem(itemNo + 1)->GetSameAsPrev();
}

bool TCustomQXData::IsEmpty()
{
    const int count = GetItemCount();
    if (count == 0)
        return true;
    if (count > 1)
        return false;
    auto* item = GetItem(0);
    // A single empty text item still counts as an empty document; a lone non-text item does not.
    return item->StyleNo >= 0 && item->ItemText.empty();
}

int TCustomQXData::FindControlItemNo(const fw::TControl* control) const
{
    for (int i = 0; i < GetItemCount(); ++i)
        if (GetItem(i)->OwnsControl(const_cast<fw::TControl*>(control)))
            return i;
    return -1;
}

void TCustomQXData::CheckItemIndex(int index) const
{
    if (index < 0 || index >= GetItemCount())
        throw EFolianError(errQXItemRangeError);
}

void TCustomQXData::CheckItemClass(int itemNo, const fw::TClassInfo* itemClass) const
{
    // The index is used unchecked here, so it must already be known to lie in the range.
    if (!GetItem(itemNo)->InheritsFrom(itemClass))
        throw EFolianError(errQXTypesMismatch);
}

void TCustomQXData::AdjustInItemsRange(int& itemNo) const
{
    // With 5 items, 9 becomes 4 and -3 becomes 0. In an empty document the result is also 0, which
    // is no valid item, so the caller still has to test the count.
    itemNo = std::max(0, std::min(itemNo, GetItemCount() - 1));
}

void TCustomQXData::SetParagraphStyleToAll(int paraNo)
{
    for (auto* item : *FItems)
        if (item->StyleNo != qxikBreak)
            item->ParaNo = paraNo;
}

TCustomQXData* TCustomQXData::GetTopLevelChosenQXData()
{
    TCustomQXData* data = this;
    while (auto* chosen = data->GetChosenQXData())
        data = chosen;
    return data;
}

// ---- Deletion ----

void TCustomQXData::FreeItem(int itemNo, bool clearing)
{
    auto* item = FItems->GetObject(itemNo);
    if (!item)
        return;
    // The handler gets a copy of the text by reference, so its edits are dropped. Both
    // notifications run while the item is alive and still in its slot, so a handler can look it up
    // by number.
    TQXUnicodeString text = item->ItemText;
    ItemAction(qxiaDestroying, item, text, this);
    ControlAction(this, qxcaDestroy, itemNo, item);
    // The slot is emptied before the item goes, so that nothing reaches a freed item through the list.
    InternalFreeItem(FItems->SetObject(itemNo, nullptr), clearing);
}

void TCustomQXData::InternalFreeItem(fw::Owned<TCustomQXItemInfo> item, bool clearing)
{
    if (!item)
        return;
    DoOnDeleteSpecialItem(item.get(), clearing);
    if (item->Checkpoint) {
        TQXCPInfo* cp = item->Checkpoint;
        // The item lets go of its record before the record is freed, so it never points to a
        // checkpoint that is gone.
        item->Checkpoint = nullptr;
        FreeCheckpoint(cp, true, true);
    }
    // The thumbnail is looked up by the item's address, so it has to leave the cache while the
    // item exists; a later item could be given the same address. The test of StyleNo spares text
    // items the dynamic_cast.
    if (item->StyleNo < 0 && dynamic_cast<IQXThumbnailOwner*>(item.get()))
        if (auto* props = GetRootProperties())
            props->GetThumbnailCache()->RemoveThumbnail(item.get());
    item.reset();
}

void TCustomQXData::RemoveEmptySlots(int firstItemNo, int count) noexcept
{
    // A handler may have shortened the list meanwhile; what remains of the range is compacted in one erase.
    count = std::min(count, FItems->Count() - firstItemNo);
    // If the list has shrunk to end before the range, the count has become zero or negative and
    // nothing is erased. This runs from a scope guard during unwinding, hence the noexcept.
    if (firstItemNo >= 0 && count > 0)
        FItems->RemoveEmptySlots(firstItemNo, count);
}

void TCustomQXData::DeleteItems(int firstItemNo, int count)
{
    // The offset is taken and reset in one step, so it moves this one deletion and not the next,
    // even when the method returns early on the line below.
    firstItemNo += std::exchange(FNextDeletionSlotOffset, 0);
    if (ShareItems() || firstItemNo >= GetItemCount() || count <= 0)
        return;
    // With 10 items, a request for 5 from item 8 is cut to 2.
    count = std::min(count, GetItemCount() - firstItemNo);
    // Sequences and lists are numbered once for the whole range, when its slots are gone; the range leaves
    // them in one sweep before its items are freed.
    DeferRecounts();
    std::unordered_set<const TCustomQXItemInfo*> swept;
    // FSweptItems will point to a local set of this call. The former pointer is kept for a
    // deletion that runs inside another, and it is put back on both the normal and the failing
    // path.
    const auto* outerSwept = FSweptItems;
    try {
        try {
            SweepSpecialItems(firstItemNo, count, false, swept);
        } catch (...) {
            // Each item then leaves what lists it is still in as it is freed.
            swept.clear();
        }
        FSweptItems = &swept;
        {
            // Whatever raises, the slots of the items already freed go, and the others stay with their items.
            fw::ScopeGuard removeSlots([&] {
                // While FKeepEmptySlots is not zero the emptied slots stay, so the numbers of the
                // items behind the range do not move during the work.
                if (FKeepEmptySlots == 0)
                    RemoveEmptySlots(firstItemNo, count);
            });
            for (int i = firstItemNo; i < firstItemNo + count; ++i)
                FreeItem(i, false);
        }
        FSweptItems = outerSwept;
    } catch (...) {
        FSweptItems = outerSwept;
        // Items that left the lists but were not freed are still part of the document, so they are
        // entered again before the recount. The recount runs on this path too, to match the
        // DeferRecounts above.
        ReenterSwept(swept, firstItemNo, count);
        RecountDeferred();
        throw;
    }
    RecountDeferred();
}

void TCustomQXData::ReenterSwept(
    const std::unordered_set<const TCustomQXItemInfo*>& swept, int firstItemNo, int count) noexcept
{
    const int end = std::min(firstItemNo + count, GetItemCount());
    // Suppose items 5 to 9 are being deleted and a handler raises at 7 before it leaves its slot.
    // Slots 5 and 6 are gone, so the old 7 to 9 now stand at 5 to 7. The loop still runs to 9, and
    // the items from behind the range that moved into 8 and 9 are passed over because they are not
    // in the set.
    for (int i = std::max(firstItemNo, 0); i < end && !swept.empty(); ++i) {
        try {
            // The set is searched by address alone; pointers in it to items already freed are
            // never followed.
            if (const auto* item = FItems->GetObject(i); item && swept.contains(item))
                DoOnAddSpecialItem(i);
        } catch (...) {
        }
    }
}

void TCustomQXData::Clear()
{
    // A Clear called while another is running leaves the flag set for the outer one.
    const bool wasClearing = State.Has(qxstClearing);
    State.Include(qxstClearing);
    fw::ScopeGuard restoreState([&] {
        if (!wasClearing)
            State.Exclude(qxstClearing);
    });
    State.Exclude(qxstFirstParaAborted);
    State.Exclude(qxstLastParaAborted);
    FFirstParaListNo = -1;
    FFirstParaLevel = -1;
    // Shared items belong to another document, so none of them is freed here.
    if (!ShareItems() && FItems) {
        std::unordered_set<const TCustomQXItemInfo*> swept;
        try {
            SweepSpecialItems(0, FItems->Count(), true, swept);
        } catch (...) {
            // Each item then leaves what lists it is still in as it is freed.
            swept.clear();
        }
        const auto* outerSwept = std::exchange(FSweptItems, &swept);
        // The guard is declared after the set and therefore runs before the set is destroyed, so
        // FSweptItems is not left pointing to it.
        fw::ScopeGuard endSweep([&] { FSweptItems = outerSwept; });
        // An item that raises while it goes does not stop the others from being freed.
        for (int i = 0; i < FItems->Count(); ++i) {
            try {
                FreeItem(i, true);
            } catch (...) {
            }
        }
        // A handler that raised in the first pass left its item in the slot. This pass frees such
        // items without calling the handlers again; slots already empty do nothing.
        for (int i = 0; i < FItems->Count(); ++i) {
            try {
                InternalFreeItem(FItems->SetObject(i, nullptr), true);
            } catch (...) {
            }
        }
        FItems->Clear();
        FItemNoHint.store(-1, std::memory_order_relaxed);
        // Records of items that failed to free themselves are still linked; they belong to the document.
        while (FirstCP) {
            TQXCPInfo* cp = FirstCP;
            // The chain moves on before the record is destroyed, because its Next cannot be read
            // afterwards.
            FirstCP = cp->Next;
            fw::Owned<TQXCPInfo> gone(cp);
        }
        // The chain is empty now, so the count can be just the one record waiting outside it.
        CPCount = NotAddedCP ? 1 : 0;
    }
    if (NotAddedCP)
        FreeCheckpoint(NotAddedCP, false, true);
    FirstCP = nullptr;
    LastCP = nullptr;
    // A nested document reaches the same properties through its root, so without this test
    // clearing one part would wipe the properties of the whole document.
    if (GetFlags().Has(qxflRoot))
        if (auto* props = GetRootProperties())
            props->ClearDocProperties();
    if (auto* objects = GetDocObjects())
        objects->Clear();
}

// ---- Moving items between containers ----

void TCustomQXData::DrainFrom(TCustomQXData* victim)
{
    if (!victim)
        return;
    // The victim's chain is dissolved first: each record stays with its item and, when the item is added
    // here, becomes a request for a checkpoint of this chain. A failure part way leaves no record linked to
    // one that has gone.
    for (auto* cp = victim->FirstCP; cp;) {
        auto* next = cp->Next;
        cp->Prev = nullptr;
        cp->Next = nullptr;
        cp = next;
    }
    victim->FirstCP = nullptr;
    victim->LastCP = nullptr;
    victim->CPCount = victim->NotAddedCP ? 1 : 0;
    // Items of a document whose special items are listed elsewhere leave those lists as they go, so that
    // they keep no item of this document, and enter the lists of this tree; within one tree the entries
    // stay.
    TQXPrintFieldList* victimFields = victim->GetPrintFieldList(false);
    // The lists are asked for without creating them. If the victim has none there is nothing to
    // leave, and if both documents answer with the same list the entries remain valid after the
    // move.
    const bool otherFieldList = victimFields && victimFields != GetPrintFieldList(false);
    TQXSeqList* victimSeqs = victim->GetSeqList(false);
    const bool otherSeqList = victimSeqs && victimSeqs != GetSeqList(false);
    TQXMarkerList* victimMarkers = victim->GetMarkers(false);
    const bool otherMarkerList = victimMarkers && victimMarkers != GetMarkers(false);
    TQXItemList* from = victim->FItems;
    auto moveItems = [&] {
        for (int i = 0; i < from->Count(); ++i) {
            // Taking the item out leaves an empty slot, so the count and the numbers of the items
            // still to come do not change during the loop.
            auto item = from->SetObject(i, nullptr);
            if (!item)
                continue;
            if (otherFieldList)
                victim->DeletePrintFieldFromList(item.get());
            if (otherSeqList)
                victim->DeleteSeqFromList(item.get(), false);
            if (otherMarkerList)
                victim->DeleteMarkerFromList(item.get(), false);
            // The old paragraph number is dropped for an item that continues the line of the one
            // before it; AddItem receives -1 in its place. AppendFrom prepares its copies in the
            // same way.
            if (item->GetSameAsPrev())
                item->ParaNo = -1;
            // The text is copied first because the next call moves the item away; reading it in
            // the same argument list would depend on the order in which arguments are evaluated.
            const TQXUnicodeString text = item->ItemText;
            AddItem(text, std::move(item));
            if (otherMarkerList)
                AddMarkerInList(GetItemCount() - 1);
        }
    };
    // What stays in the victim's lists is numbered once.
    victim->DeferRecounts();
    try {
        moveItems();
    } catch (...) {
        victim->RecountDeferred();
        throw;
    }
    victim->RecountDeferred();
    if (victim->NotAddedCP) {
        // A document has room for one waiting checkpoint. If this one already has its own, the
        // victim's is freed; otherwise it changes owner and is counted here.
        if (NotAddedCP)
            victim->FreeCheckpoint(victim->NotAddedCP, false, true);
        else {
            NotAddedCP = victim->NotAddedCP;
            victim->NotAddedCP = nullptr;
            ++CPCount;
        }
    }
    from->Clear();
    victim->NotAddedCP = nullptr;
    victim->CPCount = 0;
    const bool preserved = victim->State.Has(qxstPreserveSoftPageBreaks);
    // The flag is set for the length of the victim's Clear and taken off again even if that
    // raises, unless it was set beforehand.
    victim->State.Include(qxstPreserveSoftPageBreaks);
    fw::ScopeGuard restore([&] {
        if (!preserved)
            victim->State.Exclude(qxstPreserveSoftPageBreaks);
    });
    victim->Clear();
}

void TCustomQXData::AppendFrom(TCustomQXData* source)
{
    for (int i = 0; i < source->GetItemCount(); ++i) {
        auto copy = QX_DuplicateItem(*source->GetItem(i), this, true);
        // A copy that reports itself invalid is not added, so the result may have fewer items than
        // the source, which itself stays unchanged.
        if (!copy->GetBoolValue(qxbpValid)) {
            // The copy's checkpoint was never linked or counted here: it goes with the copy, and the chain
            // and the count stay as they are.
            fw::Owned<TQXCPInfo> carried(copy->Checkpoint);
            copy->Checkpoint = nullptr;
            InternalFreeItem(std::move(copy), false);
            continue;
        }
        if (copy->GetSameAsPrev())
            copy->ParaNo = -1;
        AddItem(source->GetItemTextW(i), std::move(copy));
        // The item enters the special lists by its number, so this has to follow AddItem.
        DoOnAddSpecialItem(GetItemCount() - 1);
    }
}

// A document that shares items drops what it showed and shows the items of `source`; null: none, as
// before the first source.
void TCustomQXData::ShareItemsFrom(TCustomQXData* source)
{
    if (!ShareItems())
        return;
    Clear();
    // The list is borrowed, not copied, so it must outlive its use here; passing null lets go of
    // it. An item hint left from the former source does no harm, since GetItemNo compares it with
    // the new list.
    FItems = source ? source->FItems : nullptr;
}

std::uint64_t TCustomQXData::ItemsStamp() const
{
    return FItems ? FItems->Stamp() : 0;
}

void TCustomQXData::NoteItemTextChange()
{
    if (FItems)
        FItems->NoteTextChange();
}

void TCustomQXData::AssignItemsFrom(TCustomQXData* source)
{
    // Just the pointer is taken, so both documents then work on one list and its ownership does
    // not move. Unlike ShareItemsFrom, nothing is cleared first.
    FItems = source->FItems;
}

void TCustomQXData::Inserting(TCustomQXData* qxData, bool safe)
{
    for (auto* item : *FItems) {
        TQXUnicodeString text = item->ItemText;
        item->Inserting(qxData, text, safe);
        item->ItemText = std::move(text);
    }
    // The texts were written straight into the items, past the list, so the list is told once
    // after the loop.
    NoteItemTextChange();
}

void TCustomQXData::Inserted(TCustomQXData* qxData)
{
    for (int i = 0; i < GetItemCount(); ++i)
        GetItem(i)->Inserted(qxData, i);
}

// ---- Progress ----

bool TCustomQXData::SaveProgressInit(int& progress, int max, TQXLongOperation operation)
{
    progress = 0;
    auto* events = GetRootEvents();
    // False means that no starting event was sent, because the work is 1000 steps or fewer or
    // nobody listens. The caller has to remember this, as the two methods below do not repeat the
    // test.
    if (max <= 1000 || !events || !events->IsOnProgressAssigned())
        return false;
    events->DoProgress(operation, qxpstgStarting, 0);
    return true;
}

void TCustomQXData::SaveProgressRun(int& progress, int position, int max, TQXLongOperation operation)
{
    if (max <= 0)
        return;
    // The product is formed in 64 bits because position * 100 passes the range of a 32-bit int
    // from 21474837 on. With max 3000, positions 30 to 59 all give 1, so the handler is called
    // once for them.
    const int percent = static_cast<int>(static_cast<std::int64_t>(position) * 100 / max);
    if (percent == progress)
        return;
    progress = percent;
    if (auto* events = GetRootEvents())
        events->DoProgress(operation, qxpstgRunning, percent);
}

void TCustomQXData::SaveProgressDone(TQXLongOperation operation)
{
    if (auto* events = GetRootEvents())
        events->DoProgress(operation, qxpstgEnding, 0);
}

// ---- Services answered through the root ----

float TCustomQXData::GetPixelsPerInch()
{
    auto* props = GetRootProperties();
    return props ? props->GetRealDocumentPixelsPerInch() : 96.0f;
}

void TCustomQXData::Beep()
{
    auto* style = GetQXStyle();
    if (style && style->UseSound())
        fw::Beep();
}

bool TCustomQXData::IsDelimiterW(TQXUnicodeChar ch)
{
    // A tab separates words even when the document's own delimiter list leaves it out.
    if (ch == u'\t')
        return true;
    auto* props = GetRootProperties();
    const fw::UnicodeView delimiters = props ? fw::UnicodeView(props->Delimiters) : QXDefaultDelimiters;
    return delimiters.find(ch) != fw::UnicodeView::npos;
}

bool TCustomQXData::IsDelimiter(fw::UnicodeView s, int index)
{
    if (index < 1 || index > static_cast<int>(s.size()))
        return false;
    // The index counts from 1, so index 2 in "a b" looks at the space. Indexes outside the string
    // were answered with false above.
    return IsDelimiterW(s[static_cast<std::size_t>(index - 1)]);
}

fw::TAlphaColor TCustomQXData::GetActualColor(fw::TAlphaColor color)
{
    auto* props = GetRootProperties();
    const bool darkMode = props && props->DarkMode;
    // A host, where there is one, settles the colour alone and is given the dark mode as an
    // argument. Without it dark mode comes before themes, and a theme replaces just opaque black;
    // other colours pass unchanged.
    if (auto* host = GetPaginexInterface())
        return QX_GetColor(host->GetControl(), color, host->GetColorMode(), darkMode);
    if (darkMode)
        return QX_InvertLuminance(color);
    if (props && props->UseThemes && color == 0xFF000000)
        return props->TextColor;
    return color;
}

TQXColorMode TCustomQXData::GetScreenColorMode()
{
    if (auto* host = GetPaginexInterface())
        return host->GetColorMode();
    auto* props = GetRootProperties();
    return props && props->UseThemes ? qxcmFMXThemeColor : qxcmColor;
}

void TCustomQXData::GetObjectPropertiesForSaving(int itemNo, TQXSaveFormat format, TQXObjectExportProperties& props)
{
    if (auto* events = GetRootEvents())
        events->GetObjectPropertiesForSaving(this, itemNo, format, props);
    // The handler above may fill in or change the Id, so the check follows it. RTF accepts an
    // empty Id, while DocX needs a number: "-12" passes, and "+", "1a" or an empty string raises.
    if (!((format == qxsfRTF && !props.Id.empty()) || format == qxsfDocX))
        return;
    // A decimal integer: an optional sign and at least one digit, nothing else.
    fw::UnicodeView id = props.Id;
    if (!id.empty() && (id.front() == u'-' || id.front() == u'+'))
        id.remove_prefix(1);
    const bool digits
        = !id.empty() && std::all_of(id.begin(), id.end(), [](char16_t c) { return c >= u'0' && c <= u'9'; });
    if (!digits)
        throw EFolianError(errQXIntegerIdExpected);
}

bool TCustomQXData::ShouldSaveTextToFormat(int styleNo, TQXTextOption allowedCode)
{
    auto* style = GetQXStyle();
    if (!style)
        return true;
    // The product of two option sets is their intersection, leaving the marks for raw code. Text
    // with no such mark goes to all formats; marked text goes out just where its single mark is
    // the allowed one, so text marked for both HTML and RTF is saved to neither.
    const TQXTextOptions codes = style->TextStyles()->Items(styleNo)->Options
        * TQXTextOptions{qxteoHTMLCode, qxteoRTFCode, qxteoDocXCode, qxteoDocXInRunCode};
    return codes.IsEmpty() || codes == TQXTextOptions{allowedCode};
}

void TCustomQXData::Replace0(TQXAnsiString& s)
{
    // Replacing rather than removing keeps the length, so positions in the string stay valid.
    std::replace(s.begin(), s.end(), '\0', '?');
}

} // namespace folian
