// Moving between items, characters, paragraphs and nested documents: paragraph and line ranges, caret
// steps, hidden items, searches across the document tree, comparing positions, enumeration, and the text
// direction and rotation of items and documents.

#include "document/fmxCQXData.h"

#include "items/fmxQXItem.Rect.h"
#include "items/fmxQXItem.h"

#include "foundation/fmxQXStr.h"
#include "foundation/fmxQXUni.h"
#include "foundation/fmxQXUniFM.h"
#include "style/fmxQXStyle.ParaStyles.h"
#include "style/fmxQXStyle.TextStyles.h"
#include "style/fmxQXStyle.h"

#include <algorithm>
#include <vector>

namespace folian {

namespace {

// Both flags tie an item to the paragraph of the item before it, so a break inside a paragraph
// (qxioBR) does not start a new one. The section functions further down test qxioSameAsPrev alone
// and therefore stop at such a break.
bool ContinuesParagraph(const TCustomQXItemInfo* item)
{
    return item->ItemOptions.Has(qxioSameAsPrev) || item->ItemOptions.Has(qxioBR);
}

/// The nested documents of an item, in the order the item lists them (last to first with `backwards`),
/// starting after `from` when it is given.
template <class Visit>
bool WalkSubDocuments(
    TCustomQXItemInfo* item, TCustomQXData* owner, bool backwards, fw::Owned<TQXStoreSubQXData> from, Visit visit)
{
    // The store carries the position of the walk from one GetSubQXData call to the next, so one
    // object has to serve the whole loop. When it arrives empty, the walk begins at the first or
    // last nested document.
    fw::Owned<TQXStoreSubQXData> store = std::move(from);
    TQXSubQXDataPos step = backwards ? qxdPrev : qxdNext;
    // The walk's state object tells where it stands; a document given with the next and previous steps
    // would be taken for the nested document shown now.
    TCustomQXData* sub = store ? item->GetSubQXData(store, step, nullptr)
                               : item->GetSubQXData(store, backwards ? qxdLast : qxdFirst, owner);
    while (sub) {
        // A visitor that answers true ends the walk, and that answer is passed on to the caller.
        // False means the walk ran out of nested documents or found none.
        if (visit(sub->GetQXData()))
            return true;
        sub = item->GetSubQXData(store, step, nullptr);
    }
    return false;
}

/// The nearest item of the class at or before `itemNo` of `data`, nested documents searched last to first.
TCustomQXItemInfo* SearchBackward(TCustomQXData* data, int itemNo, const fw::TClassInfo* itemClass)
{
    // A number past the end is cut to the last item. The -1 that an empty document yields skips
    // the loop and gives null.
    for (int i = std::min(itemNo, data->GetItemCount() - 1); i >= 0; --i) {
        TCustomQXItemInfo* item = data->GetItem(i);
        // The item is tested before its nested documents, so a holder of the wanted class wins
        // over a match inside it.
        if (item->InheritsFrom(itemClass))
            return item;
        TCustomQXItemInfo* found = nullptr;
        WalkSubDocuments(item, data, true, nullptr, [&](TCustomQXData* sub) {
            found = SearchBackward(sub, sub->GetItemCount() - 1, itemClass);
            return found != nullptr;
        });
        if (found)
            return found;
    }
    return nullptr;
}

bool ContainsItem(TCustomQXData* data, const TCustomQXItemInfo* itemToFind)
{
    // The search goes depth first and compares addresses, so it finds that very object and not
    // another item with equal content.
    for (int i = 0; i < data->GetItemCount(); ++i) {
        TCustomQXItemInfo* item = data->GetItem(i);
        if (item == itemToFind)
            return true;
        if (WalkSubDocuments(
                item, data, false, nullptr, [&](TCustomQXData* sub) { return ContainsItem(sub, itemToFind); }))
            return true;
    }
    return false;
}

int RotationDegrees(TQXDocRotation rotation)
{
    switch (rotation) {
    case qxrot90:
        return 90;
    case qxrot180:
        return 180;
    case qxrot270:
        return 270;
    default:
        return 0;
    }
}

} // namespace

// ---- Paragraph and line ranges ----

int TCustomQXData::GetFirstParaItem(int itemNo) const
{
    // Item 0 ends the walk whatever its flags are. With the flags start, same, break, start, items
    // 1 and 2 both give 0 and item 3 gives 3.
    while (itemNo > 0 && ContinuesParagraph(GetItem(itemNo)))
        --itemNo;
    return itemNo;
}

int TCustomQXData::GetLastParaItem(int itemNo) const
{
    // The test looks one item ahead and checks the count first, so the last item of the document
    // returns itself.
    while (itemNo + 1 < GetItemCount() && ContinuesParagraph(GetItem(itemNo + 1)))
        ++itemNo;
    return itemNo;
}

int TCustomQXData::GetFirstParaSectionItem(int itemNo) const
{
    // With the flags start, same, break, same, item 3 gives 2 here, while GetFirstParaItem gives
    // 0.
    while (itemNo > 0 && GetItem(itemNo)->ItemOptions.Has(qxioSameAsPrev))
        --itemNo;
    return itemNo;
}

void TCustomQXData::ExpandToPara(int itemNo1, int itemNo2, int& firstItemNo, int& lastItemNo) const
{
    firstItemNo = GetFirstParaItem(itemNo1);
    // The scan starts behind itemNo2 and runs to the next paragraph start, then steps back by one.
    // With paragraphs starting at 0, 3 and 5 in a document of seven items, the range 1 to 3
    // becomes 0 to 4. The numbers are not swapped, so itemNo1 must not exceed itemNo2.
    lastItemNo = itemNo2 + 1;
    while (lastItemNo < GetItemCount() && ContinuesParagraph(GetItem(lastItemNo)))
        ++lastItemNo;
    --lastItemNo;
}

void TCustomQXData::ExpandToParaSection(int itemNo1, int itemNo2, int& firstItemNo, int& lastItemNo) const
{
    firstItemNo = GetFirstParaSectionItem(itemNo1);
    lastItemNo = itemNo2 + 1;
    while (lastItemNo < GetItemCount() && GetItem(lastItemNo)->ItemOptions.Has(qxioSameAsPrev))
        ++lastItemNo;
    --lastItemNo;
}

// ---- Characters ----

int TCustomQXData::NextCharStr(fw::UnicodeView s, int index)
{
    const char16_t* start = s.data();
    const char16_t* end = start + s.size();
    // Indexes count from 1, so index - 1 is the offset, held between the start and the end of the
    // text. For a step of one unit, index 2 becomes offset 1, moves to offset 2 and comes back as
    // 3.
    const char16_t* p = start + std::clamp(index - 1, 0, static_cast<int>(s.size()));
    return static_cast<int>(GetNextChar(p, end) - start) + 1;
}

int TCustomQXData::PrevCharStr(fw::UnicodeView s, int index)
{
    if (index <= 1)
        return 1;
    const char16_t* start = s.data();
    // An index beyond the text is drawn back to its end, so the step starts from the last
    // character.
    const char16_t* p = start + std::min(index - 1, static_cast<int>(s.size()));
    return static_cast<int>(GetPrevChar(start, p) - start) + 1;
}

int TCustomQXData::NextChar(int itemNo, int index) const
{
    return NextCharStr(GetItem(itemNo)->ItemText, index);
}

int TCustomQXData::PrevChar(int itemNo, int index) const
{
    return PrevCharStr(GetItem(itemNo)->ItemText, index);
}

// ---- Hidden items ----

bool TCustomQXData::IsHiddenItem(int itemNo)
{
    TCustomQXItemInfo* item = GetItem(itemNo);
    if (item->StyleNo >= 0) {
        int styleNo = GetActualStyle(item);
        TQXStyle* style = GetQXStyle();
        // Without a style sheet or a valid style number there is no hidden option to look up, and
        // the text counts as visible.
        return style && styleNo >= 0 && style->TextStyles()->Items(styleNo)->Options.Has(qxteoHidden);
    }
    // An item's own Hidden flag decides first, so a list marker that carries it is hidden whatever
    // follows it.
    if (auto* nonText = dynamic_cast<TQXNonTextItemInfo*>(item); nonText && nonText->Hidden)
        return true;
    if (item->StyleNo != qxikListMarker)
        return false;
    // A marker shows only with something visible after it on its line.
    for (int i = itemNo + 1; i < GetItemCount() && GetItem(i)->ItemOptions.Has(qxioSameAsPrev); ++i)
        if (!IsHiddenItem(i))
            return false;
    // This is also reached when nothing follows on the line, so a marker standing alone counts as
    // hidden.
    return true;
}

// ---- Finding items across the tree ----

TCustomQXItemInfo* TCustomQXData::FindPreviousItem(int itemNo, const fw::TClassInfo* itemClass)
{
    TCustomQXData* data = this;
    int from = itemNo;
    for (;;) {
        if (TCustomQXItemInfo* found = SearchBackward(data, from, itemClass))
            return found;
        int parentItemNo = -1;
        fw::Owned<TQXStoreSubQXData> location;
        data->GetParentInfo(parentItemNo, location);
        if (parentItemNo < 0)
            return nullptr;
        // The parent item number belongs to the absolute parent document, so the move up must come
        // before the holder is fetched.
        data = data->GetAbsoluteParentData();
        TCustomQXItemInfo* holder = data->GetItem(parentItemNo);
        TCustomQXItemInfo* found = nullptr;
        // The location names the nested document just left. Walking backwards from it visits the
        // holder's earlier nested documents, each from its last item, without searching the same
        // one again.
        if (location)
            WalkSubDocuments(holder, data, true, std::move(location), [&](TCustomQXData* sub) {
                found = SearchBackward(sub, sub->GetItemCount() - 1, itemClass);
                return found != nullptr;
            });
        if (found)
            return found;
        // The search goes on with the items before the holder. A holder at 0 gives -1, which finds
        // nothing, and the loop climbs another level.
        from = parentItemNo - 1;
    }
}

int TCustomQXData::FindItemLocalLocationFrom(int startItemNo, const TCustomQXItemInfo* itemToFind)
{
    // A negative start means the first item. The result is always an index in this document: an
    // item nested at any depth inside item 4 gives 4.
    for (int i = std::max(startItemNo, 0); i < GetItemCount(); ++i) {
        TCustomQXItemInfo* item = GetItem(i);
        if (item == itemToFind)
            return i;
        if (WalkSubDocuments(
                item, this, false, nullptr, [&](TCustomQXData* sub) { return ContainsItem(sub, itemToFind); }))
            return i;
    }
    return -1;
}

int TCustomQXData::GetAbsoluteRootItemNo(int itemNo)
{
    TCustomQXData* data = this;
    for (;;) {
        int parentItemNo = -1;
        fw::Owned<TQXStoreSubQXData> location;
        data->GetParentInfo(parentItemNo, location);
        if (parentItemNo < 0)
            return itemNo;
        // The number is replaced by that of the holder at each level. Item 7 of a document inside
        // item 2, whose own document sits in item 5 of the root, gives 2 and then 5.
        itemNo = parentItemNo;
        data = data->GetAbsoluteParentData();
    }
}

int QXCompareLocations(TCustomQXData* qxData1, int itemNo1, TCustomQXData* qxData2, int itemNo2)
{
    // Source documents are compared, so two documents that share one source count as the same
    // place.
    TCustomQXData* data1 = qxData1->GetSourceQXData();
    TCustomQXData* data2 = qxData2->GetSourceQXData();
    int item1 = itemNo1;
    int item2 = itemNo2;
    fw::Owned<TQXStoreSubQXData> store1;
    fw::Owned<TQXStoreSubQXData> store2;
    // Position 2 climbs to the top; when that finds no common document, position 1 climbs one level and
    // position 2 starts again from its own document.
    while (data1 != data2) {
        int parentItemNo = -1;
        fw::Owned<TQXStoreSubQXData> location;
        data2->GetParentInfo(parentItemNo, location);
        if (parentItemNo < 0) {
            parentItemNo = -1;
            location.reset();
            data1->GetParentInfo(parentItemNo, location);
            // Position 1 is at its top as well, so the two share no document and have no order.
            if (parentItemNo < 0)
                throw EFolianError(errQXCompare);
            item1 = parentItemNo;
            store1 = std::move(location);
            data1 = data1->GetAbsoluteParentData()->GetSourceQXData();
            data2 = qxData2->GetSourceQXData();
            item2 = itemNo2;
            store2.reset();
        } else {
            item2 = parentItemNo;
            store2 = std::move(location);
            data2 = data2->GetAbsoluteParentData()->GetSourceQXData();
        }
    }
    // Both numbers now refer to the same document, and a negative result puts position 1 first.
    // Item 3 against something nested in item 5 gives -2.
    int result = item1 - item2;
    if (result != 0)
        return result;
    // Both positions meet at the same item. The one without a store is the item itself, which
    // comes before anything nested in it.
    if (!store1)
        return store2 ? -1 : 0;
    if (!store2)
        return 1;
    return store1->Compare(store2.get());
}

// ---- Enumeration ----

bool TCustomQXData::EnumItems(const TQXEnumItemsProc& proc, int& userData1, const TQXUnicodeString& userData2)
{
    bool result = true;
    for (int i = 0; i < GetItemCount(); ++i) {
        // userData1 goes by reference into the nested calls too, so the callback can keep one
        // running value for the whole tree.
        proc(this, i, userData1, userData2, result);
        if (!result)
            return false;
        TCustomQXItemInfo* item = GetItem(i);
        // The walk stops on true while EnumItems reports a stop as false, hence the negation. A
        // stop deep inside thus ends all outer levels.
        if (WalkSubDocuments(item, this, false, nullptr,
                [&](TCustomQXData* sub) { return !sub->EnumItems(proc, userData1, userData2); }))
            return false;
    }
    return result;
}

bool TCustomQXData::EnumItemsEx(const TQXEnumItemsProcEx& proc, void* userData, int firstItemNo)
{
    bool result = true;
    int i = firstItemNo;
    while (i < GetItemCount()) {
        bool goInside = true;
        bool itemDeleted = false;
        proc(this, i, userData, goInside, result, itemDeleted);
        // The index stays where it is, because the item after the deleted one has moved into its
        // place.
        if (itemDeleted)
            continue;
        if (!result)
            return false;
        // The callback may have changed the list, so the index is checked again and the item is
        // fetched only now.
        if (goInside && i >= 0 && i < GetItemCount()) {
            TCustomQXItemInfo* item = GetItem(i);
            if (WalkSubDocuments(item, this, false, nullptr,
                    [&](TCustomQXData* sub) { return !sub->EnumItemsEx(proc, userData, 0); }))
                return false;
        }
        ++i;
    }
    return result;
}

// ---- Direction and rotation ----

TQXBiDiMode TCustomQXData::GetParaBiDiMode(int paraNo)
{
    if (TQXStyle* style = GetQXStyle()) {
        // An unspecified paragraph direction falls back to that of the document.
        TQXBiDiMode mode = style->ParaStyles()->Items(paraNo)->BiDiMode;
        if (mode != qxbdUnspecified)
            return mode;
    }
    return GetBiDiMode();
}

TQXBiDiMode TCustomQXData::GetItemBiDiMode(int itemNo)
{
    return GetItemBiDiMode2(GetItem(itemNo));
}

TQXBiDiMode TCustomQXData::GetItemBiDiMode2(TCustomQXItemInfo* item)
{
    TQXStyle* style = GetQXStyle();
    // Items that are not text take part only when they have an associated text style. The order is
    // text style, then paragraph, then document.
    if (style && (item->StyleNo >= 0 || item->GetAssociatedTextStyleNo() >= 0)) {
        int styleNo = GetActualTextStyle(item);
        if (styleNo >= 0) {
            TQXBiDiMode mode = style->TextStyles()->Items(styleNo)->BiDiMode;
            if (mode != qxbdUnspecified)
                return mode;
        }
    }
    return GetParaBiDiMode(item->ParaNo);
}

void TCustomQXData::GetItemBiDiModeEx(int itemNo, TQXBiDiMode& start, TQXBiDiMode& ending)
{
    start = GetItemBiDiMode(itemNo);
    ending = start;
    TCustomQXItemInfo* item = GetItem(itemNo);
    // Items without text keep the same direction at both ends, and so does text without a strong
    // character.
    if (item->StyleNo < 0 || item->ItemText.empty())
        return;
    std::vector<std::uint16_t> classes(item->ItemText.size());
    QXU_GetStringCharBiDiClasses(GetItemCodePage2(item), item->ItemText, classes);
    // Class 1 is read as left to right and class 2 as right to left; other classes are passed
    // over. Classes 2, 0, 1 give a right-to-left start and a left-to-right ending.
    auto direction = [](std::uint16_t cls) { return cls == 1 ? qxbdLeftToRight : qxbdRightToLeft; };
    auto isStrong = [](std::uint16_t cls) { return cls == 1 || cls == 2; };
    if (auto first = std::find_if(classes.begin(), classes.end(), isStrong); first != classes.end())
        start = direction(*first);
    if (auto last = std::find_if(classes.rbegin(), classes.rend(), isStrong); last != classes.rend())
        ending = direction(*last);
}

TQXDocRotation TCustomQXData::GetRealRotation(bool fromAbsRoot)
{
    // The document's own rotation is enough only when the caller did not ask for the absolute root
    // and a parent exists. Otherwise the rotations are added up through the absolute parents.
    if (!fromAbsRoot && GetParentData())
        return GetRotation();
    int degrees = 0;
    for (TCustomQXData* data = this; data; data = data->GetAbsoluteParentData()) {
        degrees += RotationDegrees(data->GetRotation());
        // One subtraction is enough, since a sum of at most 360 grows by at most 270. Two
        // documents at 270 give 540, then 180. A sum of exactly 360 is kept and ends in the
        // default case as no rotation.
        if (degrees > 360)
            degrees -= 360;
    }
    switch (degrees) {
    case 90:
        return qxrot90;
    case 180:
        return qxrot180;
    case 270:
        return qxrot270;
    default:
        return qxrotNone;
    }
}

bool TCustomQXData::IsVerticalText()
{
    TQXDocRotation rotation = GetRotation();
    return rotation == qxrot90 || rotation == qxrot270;
}

bool TCustomQXData::IsReallyVerticalText()
{
    TQXDocRotation rotation = GetRealRotation(true);
    return rotation == qxrot90 || rotation == qxrot270;
}

bool TCustomQXData::IsRotationUsed()
{
    // This asks whether any level is rotated, not what the sum is. A document at 90 inside one at
    // 270 answers true here, although GetRealRotation(true) gives none.
    for (TCustomQXData* data = this; data; data = data->GetAbsoluteParentData())
        if (data->GetRotation() != qxrotNone)
            return true;
    return false;
}

} // namespace folian
