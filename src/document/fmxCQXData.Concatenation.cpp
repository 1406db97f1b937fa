// Merging neighbouring items (runs of one style, empty text items) and restoring the paragraph invariants
// of a document after a load or an edit.

#include "document/fmxCQXData.h"

#include "items/fmxQXItem.List.h"
#include "items/fmxQXItem.Text.h"
#include "items/fmxQXItem.h"

#include "foundation/fmxQXFuncs.h"
#include "framework/core/fwScopeGuard.h"
#include "style/fmxQXStyle.TextStyles.h"
#include "style/fmxQXStyle.h"

#include <algorithm>
#include <vector>

namespace folian {

namespace {

bool SameAsPrev(const TCustomQXItemInfo* item)
{
    return item->ItemOptions.Has(qxioSameAsPrev);
}

bool AdditionalPropertiesEqual(const TCustomQXItemInfo* item1, const TCustomQXItemInfo* item2)
{
    auto* text1 = dynamic_cast<const TQXTextItemInfo*>(item1);
    auto* text2 = dynamic_cast<const TQXTextItemInfo*>(item2);
    if (text1 && text2)
        return text1->AreAllAdditionalPropertiesEqual(*text2);
    return !text1 && !text2;
}

/// Gives `from`'s checkpoint to `to`, a neighbour without one; the chain order does not change.
void MoveCheckpoint(TCustomQXItemInfo* from, TCustomQXItemInfo* to, int toItemNo)
{
    TQXCPInfo* cp = from->Checkpoint;
    if (!cp || to->Checkpoint)
        return;
    from->Checkpoint = nullptr;
    cp->ItemInfo = to;
    cp->ItemNo = toItemNo;
    to->Checkpoint = cp;
}

template <class Visit> void ForEachSubDocument(TCustomQXItemInfo* item, TCustomQXData* owner, Visit visit)
{
    fw::Owned<TQXStoreSubQXData> store;
    for (TCustomQXData* sub = item->GetSubQXData(store, qxdFirst, owner); sub;
         sub = item->GetSubQXData(store, qxdNext, nullptr))
        visit(sub->GetQXData());
}

} // namespace

namespace {

/// What the rules of merging ask of one item and its effective text style.
struct ConcateTraits {
    bool EmptyWidth = false;
    bool Protect = false;
    bool EmptyText = false;
};

ConcateTraits GetConcateTraits(TCustomQXData& data, TCustomQXItemInfo* item, bool emptyText)
{
    ConcateTraits traits;
    traits.EmptyText = item->StyleNo >= 0 && emptyText;
    if (item->StyleNo < 0)
        return traits;
    TQXStyle* style = data.GetQXStyle();
    int styleNo = data.GetActualStyle(item);
    if (!style || styleNo < 0)
        return traits;
    TFontInfo* textStyle = style->TextStyles()->Items(styleNo);
    traits.EmptyWidth = textStyle->EmptyWidth > 0;
    traits.Protect = textStyle->Protection.Has(qxprModifyProtect) || textStyle->Protection.Has(qxprDeleteProtect)
        || textStyle->Protection.Has(qxprConcateProtect);
    return traits;
}

bool IsEmptyWidthTextItem(TCustomQXData& data, TCustomQXItemInfo* item)
{
    return GetConcateTraits(data, item, false).EmptyWidth;
}

} // namespace

bool TCustomQXData::QX_DoCanConcateItems(TCustomQXItemInfo* item1, TCustomQXItemInfo* item2,
    const TQXUnicodeString& itemText1, const TQXUnicodeString& itemText2, bool ignorePara, bool allowConcateNonText,
    bool ignoreTags)
{
    if (!item1 || !item2)
        return false;
    if (!allowConcateNonText && (item1->StyleNo < 0 || item2->StyleNo < 0))
        return false;
    ConcateTraits t1 = GetConcateTraits(*this, item1, itemText1.empty());
    ConcateTraits t2 = GetConcateTraits(*this, item2, itemText2.empty());
    const bool tagsEqual = QX_CompareTags(item1->Tag, item2->Tag, GetOptions().Has(qxoTagsArePChars));
    // An empty item of an empty-width style is a character of its own: it keeps its style and tag.
    if ((item1->StyleNo != item2->StyleNo || (!ignoreTags && !tagsEqual)) && (t1.EmptyWidth || t2.EmptyWidth))
        return false;
    if ((t1.Protect && t1.EmptyWidth) || (t2.Protect && t2.EmptyWidth))
        return false;
    const bool onOneLine = ignorePara || SameAsPrev(item2);
    // An empty text item next to anything on its line may go, but not the one that keeps a marker's line.
    if ((t1.EmptyText || (t2.EmptyText && item1->StyleNo != qxikListMarker)) && onOneLine)
        return true;
    if (item1->StyleNo < 0 || item2->StyleNo < 0)
        return false;
    return item1->StyleNo == item2->StyleNo && onOneLine && item1->Hint == item2->Hint
        && AdditionalPropertiesEqual(item1, item2) && (ignoreTags || tagsEqual) && !item2->Checkpoint
        && (t1.EmptyText || t2.EmptyText || !t1.Protect);
}

bool TCustomQXData::QX_CanConcateItems(
    int firstItemNo, TCustomQXItemInfo* item1, TCustomQXItemInfo* item2, bool ignorePara, bool allowConcateNonText)
{
    return QX_DoCanConcateItems(
        item1, item2, GetItemTextW(firstItemNo), GetItemTextW(firstItemNo + 1), ignorePara, allowConcateNonText, false);
}

void TCustomQXData::SimpleConcate(int firstItemNo, TCustomQXItemInfo* item1, TCustomQXItemInfo* item2)
{
    if (item2->StyleNo >= 0 && item2->ItemText.empty()) {
        // The bookmark stays where it was: on the item that now ends there.
        MoveCheckpoint(item2, item1, firstItemNo);
        InternalFreeItem(Items()->Extract(firstItemNo + 1), false);
        return;
    }
    if (item1->StyleNo >= 0 && item1->ItemText.empty()) {
        item2->AssignParaProperties(*item1);
        MoveCheckpoint(item1, item2, firstItemNo);
        InternalFreeItem(Items()->Extract(firstItemNo), false);
        return;
    }
    if (item1->StyleNo >= 0 && item2->StyleNo >= 0)
        item1->ItemText += item2->ItemText;
    InternalFreeItem(Items()->Extract(firstItemNo + 1), false);
}

void TCustomQXData::MassSimpleConcate(int firstItemNo, int lastItemNo, bool canProcessNbSp)
{
    firstItemNo = std::max(firstItemNo, 0);
    lastItemNo = std::min(lastItemNo, GetItemCount() - 1);
    if (lastItemNo < firstItemNo)
        return;
    // Merging here never frees an item with nested documents, so those are swept first, while their items
    // still have their places in this document.
    for (int i = lastItemNo; i >= firstItemNo; --i)
        SimpleConcateSubitems(i, true);

    // The sweep works on the items taken out from `firstItemNo` on and puts the survivors back in one go, so
    // that a merge costs neither a list deletion nor a copy of the text gathered so far. Whatever raises,
    // every item not yet freed goes back in order.
    std::vector<fw::Owned<TCustomQXItemInfo>> taken; // the items still to visit, in order
    fw::Owned<TCustomQXItemInfo> left; // item i - 1
    fw::Owned<TCustomQXItemInfo> current; // item i, with the texts it absorbed
    std::vector<TQXUnicodeString> absorbed; // last absorbed at the back
    std::vector<fw::Owned<TCustomQXItemInfo>> right; // survivors after item i, nearest at the back
    auto joinAbsorbed = [&] {
        for (auto it = absorbed.rbegin(); it != absorbed.rend(); ++it)
            current->ItemText += *it;
        absorbed.clear();
    };
    auto append = [this](fw::Owned<TCustomQXItemInfo> item) {
        TQXUnicodeString text = std::move(item->ItemText);
        Items()->AddObject(text, std::move(item));
    };
    fw::ScopeGuard putBack([&] {
        for (auto& item : taken)
            append(std::move(item));
        if (left)
            append(std::move(left));
        if (current) {
            joinAbsorbed();
            append(std::move(current));
        }
        for (auto it = right.rbegin(); it != right.rend(); ++it)
            append(std::move(*it));
    });
    while (GetItemCount() > lastItemNo + 1)
        right.push_back(Items()->Extract(GetItemCount() - 1));
    while (GetItemCount() > firstItemNo)
        taken.push_back(Items()->Extract(GetItemCount() - 1));
    std::reverse(taken.begin(), taken.end());
    current = std::move(taken.back());
    taken.pop_back();

    const bool processNbSp = canProcessNbSp && FolianRemoveNbSpAfterImport;
    for (int i = lastItemNo; i > firstItemNo; --i) {
        left = std::move(taken.back());
        taken.pop_back();
        TCustomQXItemInfo* a = left.get();
        TCustomQXItemInfo* b = current.get();
        // A line that holds only a no-break space after an import becomes an empty line.
        if (processNbSp && (!SameAsPrev(b) || a->StyleNo == qxikListMarker)
            && (right.empty() || !SameAsPrev(right.back().get())) && b->StyleNo >= 0 && absorbed.empty()
            && b->ItemText == u"\u00A0")
            b->ItemText.clear();
        // Absorbed texts are never empty, and only join a text that is not empty: the item's own text says
        // whether its whole text is empty.
        if (QX_DoCanConcateItems(a, b, a->ItemText, b->ItemText, false, true, false)) {
            if (b->StyleNo >= 0 && b->ItemText.empty()) {
                MoveCheckpoint(b, a, i - 1);
                InternalFreeItem(std::move(current), false);
                current = std::move(left);
            } else if (a->StyleNo >= 0 && a->ItemText.empty()) {
                b->AssignParaProperties(*a);
                MoveCheckpoint(a, b, i - 1);
                InternalFreeItem(std::move(left), false);
            } else {
                if (a->StyleNo >= 0 && b->StyleNo >= 0)
                    absorbed.push_back(std::move(b->ItemText));
                else
                    absorbed.clear();
                InternalFreeItem(std::move(current), false);
                current = std::move(left);
            }
        } else {
            joinAbsorbed();
            right.push_back(std::move(current));
            current = std::move(left);
        }
    }
}

void TCustomQXData::SimpleConcateSubitems(int itemNo, bool /*canProcessNbSp*/)
{
    ForEachSubDocument(
        GetItem(itemNo), this, [](TCustomQXData* sub) { sub->MassSimpleConcate(0, sub->GetItemCount() - 1, true); });
}

void TCustomQXData::InsertMarkerLineFiller(int slot, int paraNo, int itemNo)
{
    auto item = QXItemFactory().TextItemClass.Create(this);
    item->StyleNo = 0;
    item->ParaNo = paraNo;
    item->ItemOptions.Include(qxioSameAsPrev);
    TQXUnicodeString text;
    item->Inserting(this, text, false);
    TCustomQXItemInfo* inserted = item.get();
    Items()->InsertObject(slot, text, std::move(item));
    inserted->Inserted(this, itemNo);
}

bool TCustomQXData::JoinsPrevious(TCustomQXItemInfo* prev, TCustomQXItemInfo* item)
{
    return SameAsPrev(item) && item->StyleNo == GetActualStyle(prev) && !item->Checkpoint
        && QX_CompareTags(item->Tag, prev->Tag, GetOptions().Has(qxoTagsArePChars)) && item->Hint == prev->Hint
        && AdditionalPropertiesEqual(item, prev);
}

bool TCustomQXData::FurtherJoinsPrevious(TCustomQXItemInfo* prev, TCustomQXItemInfo* item)
{
    // Once the items before it have joined `prev`, the pass would look at `item` with `prev` before it:
    // nothing would change its line flags, and an empty item would be deleted on its own rather than joined.
    if (item->StyleNo < 0 || item->GetBoolValue(qxbpFullWidth))
        return false;
    if (item->ItemText.empty() && !IsEmptyWidthTextItem(*this, item))
        return false;
    return JoinsPrevious(prev, item);
}

// Each deletion goes through the virtual `DeleteItems`, in order, as the rules ask; but the slots it empties
// stay until the pass ends, so that a deletion costs what it deletes and not a shift of the rest of the
// document. Emptied slots lie only behind the item looked at: `slot` walks the list, `itemNo` (the slot less
// the emptied ones) is the number the item will have, and is what checkpoints and new items are told.
void TCustomQXData::NormalizeDocument(int firstItemNo, bool recursive)
{
    ++FKeepEmptySlots;
    fw::ScopeGuard removeSlots([&] {
        if (--FKeepEmptySlots == 0)
            RemoveEmptySlots(0, GetItemCount());
    });
    bool forceParaStart = true;
    bool itemRequired = false;
    int paraNo = firstItemNo >= 0 && firstItemNo < GetItemCount() ? GetItem(firstItemNo)->ParaNo : 0;
    int slot = std::max(firstItemNo, 0);
    int emptied = 0;
    auto skipEmptied = [&] {
        for (; slot < GetItemCount() && !GetItem(slot); ++slot)
            ++emptied;
    };
    // The nearest surviving item before `slot`.
    int prevSlot = slot - 1;
    auto deleteFrom = [&](int count) {
        FNextDeletionSlotOffset = emptied;
        {
            fw::ScopeGuard unused([&] { FNextDeletionSlotOffset = 0; });
            DeleteItems(slot - emptied, count);
        }
        skipEmptied();
    };
    skipEmptied();
    while (slot < GetItemCount()) {
        TCustomQXItemInfo* item = GetItem(slot);
        const int itemNo = slot - emptied;
        if (forceParaStart || item->GetBoolValue(qxbpFullWidth) || item->StyleNo == qxikListMarker) {
            item->ItemOptions.Exclude(qxioBR);
            item->ItemOptions.Exclude(qxioSameAsPrev);
        }
        if (SameAsPrev(item) || item->ItemOptions.Has(qxioBR))
            item->ParaNo = paraNo;
        else
            paraNo = item->ParaNo;
        if (recursive)
            ForEachSubDocument(item, this, [](TCustomQXData* sub) { sub->NormalizeDocument(0, true); });
        if (itemRequired) {
            if (item->StyleNo == qxikListMarker) {
                InsertMarkerLineFiller(slot, GetItem(prevSlot)->ParaNo, itemNo);
                item = GetItem(slot);
            } else
                item->ItemOptions.Include(qxioSameAsPrev);
        }
        forceParaStart = item->GetBoolValue(qxbpFullWidth);
        itemRequired = item->StyleNo == qxikListMarker;
        if (item->StyleNo < 0) {
            prevSlot = slot++;
            continue;
        }
        const bool hasNext = slot + 1 < GetItemCount();
        TCustomQXItemInfo* next = hasNext ? GetItem(slot + 1) : nullptr;
        TCustomQXItemInfo* prev = prevSlot >= 0 ? GetItem(prevSlot) : nullptr;
        const bool emptyText = item->ItemText.empty();
        // An empty line start before more of its line: the next item takes over the line start.
        if (!SameAsPrev(item) && emptyText && !IsEmptyWidthTextItem(*this, item) && next && SameAsPrev(next)) {
            next->ItemOptions.Exclude(qxioSameAsPrev);
            if (item->ItemOptions.Has(qxioPageBreakBefore))
                next->ItemOptions.Include(qxioPageBreakBefore);
            else
                next->ItemOptions.Exclude(qxioPageBreakBefore);
            if (item->ItemOptions.Has(qxioBR))
                next->ItemOptions.Include(qxioBR);
            else
                next->ItemOptions.Exclude(qxioBR);
            MoveCheckpoint(item, next, itemNo);
            deleteFrom(1);
            continue;
        }
        // An empty item inside a line (not the one that keeps a marker's line).
        if (SameAsPrev(item) && prev && emptyText && !IsEmptyWidthTextItem(*this, item)
            && prev->StyleNo != qxikListMarker) {
            if (item->Checkpoint && next && SameAsPrev(next) && !next->Checkpoint)
                MoveCheckpoint(item, next, itemNo);
            deleteFrom(1);
            continue;
        }
        // A run in the same style as the one before it joins that one, together with the runs after it that
        // would join it next: the text is gathered once and the joined items go in one deletion, in order.
        if (prev && JoinsPrevious(prev, item)) {
            TQXUnicodeString joined = prev->ItemText + item->ItemText;
            int end = slot + 1;
            for (; end < GetItemCount(); ++end) {
                TCustomQXItemInfo* further = GetItem(end);
                if (GetItem(end - 1)->GetBoolValue(qxbpFullWidth) || !FurtherJoinsPrevious(prev, further))
                    break;
                joined += further->ItemText;
            }
            ItemAction(qxiaTextModifying, prev, joined, this);
            prev->ItemText = std::move(joined);
            deleteFrom(end - slot);
            continue;
        }
        prevSlot = slot++;
    }
    if (itemRequired) {
        // The marker is the last item. The filler comes after the emptied slots are gone, when they go here.
        const int markerParaNo = GetItem(prevSlot)->ParaNo;
        if (FKeepEmptySlots == 1) {
            RemoveEmptySlots(0, GetItemCount());
            emptied = 0;
        }
        InsertMarkerLineFiller(GetItemCount(), markerParaNo, GetItemCount() - emptied);
    }
}

void TCustomQXData::NormalizeParas(int startItemNo)
{
    if (GetItemCount() == 0)
        return;
    int first = std::clamp(startItemNo, 0, GetItemCount() - 1);
    while (first > 0 && !GetItem(first)->CanBeBorderStart())
        --first;
    const int paraNo = GetItem(first)->ParaNo;
    for (int i = first + 1; i < GetItemCount() && !GetItem(i)->CanBeBorderStart(); ++i)
        GetItem(i)->ParaNo = paraNo;
}

} // namespace folian
