// Questions answered in terms of the caret: the current item and offset, the selection when there is only a
// caret, the single selected item, the word at the caret, where the caret stands in its line and paragraph;
// the selection that Shift moves and searches make; and the horizontal position that Up and Down keep.

#include "editor/fmxQXEditQXData.h"

#include "editor/fmxFolianEdit.h"
#include "items/fmxQXItem.h"
#include "items/fmxQXItemTypes.h"
#include "style/fmxQXStyle.h"

#include <utility>

namespace folian {

// ---- The current item and offset ----

int TQXEditQXData::GetCurItemNo()
{
    // The query may change the document: `PrepareForEdit` gives an empty document one text item,
    // formats it and puts the caret there, so that there is an item to name. `CaretItemNo` is the
    // form that leaves the document as it is.
    PrepareForEdit();
    return CaretItemNo();
}

// A partially selected or chosen item wins over the caret position, because the caret is then
// inside or on that item rather than in the text. The result is -1 when the caret has no draw
// item.
int TQXEditQXData::CaretItemNo()
{
    TCustomQXItemInfo* owner = PartialSelectedItem();
    if (!owner)
        owner = GetChosenItem();
    if (owner) {
        // The caret's own draw item names it unless the records are being rebuilt; the search remembers
        // where it found the item last.
        if (!State.Has(qxstFormattingPart) && CaretDrawItemNo >= 0 && CaretDrawItemNo < DrawItems.Count()) {
            const int itemNo = DrawItems[CaretDrawItemNo]->ItemNo;
            // The items are compared by pointer, so a draw item that names another item, or one
            // past the end of the list, falls through to the search below.
            if (itemNo < GetItemCount() && GetItem(itemNo) == owner)
                return itemNo;
        }
        return GetItemNo(owner);
    }
    if (CaretDrawItemNo < 0 || CaretDrawItemNo >= DrawItems.Count())
        return -1;
    // The caret position names the item: at a boundary between draw items it belongs to the earlier one.
    const int drawItemNo
        = CaretOffs >= 0 && CaretOffs < CharEnds.Count() ? CharEnds.Items(CaretOffs)->DrawItemNo : CaretDrawItemNo;
    return drawItemNo < DrawItems.Count() ? DrawItems[drawItemNo]->ItemNo : -1;
}

int TQXEditQXData::GetOffsetInCurItem()
{
    PrepareForEdit();
    // A partially selected item has no caret position of its own here, so a fixed offset stands
    // for it.
    if (PartialSelectedItem())
        return 1;
    if (CaretDrawItemNo < 0 || CaretDrawItemNo >= DrawItems.Count() || CaretOffs < 0 || CaretOffs >= CharEnds.Count())
        return -1;
    return GetOffsInItem(CaretOffs);
}

// Turns a caret position of the line into an offset in the whole item; -1 means that there is no
// such position or draw item.
int TQXEditQXData::GetOffsInItem(int charOffs)
{
    if (charOffs < 0 || charOffs >= CharEnds.Count())
        return -1;
    const auto* pos = CharEnds.Items(charOffs);
    if (pos->DrawItemNo < 0 || pos->DrawItemNo >= DrawItems.Count())
        return -1;
    const auto* dli = DrawItems[pos->DrawItemNo];
    if (GetItem(dli->ItemNo)->StyleNo < 0)
        return pos->Offset;
    // Both offsets count from 1, hence the -1. If the draw item starts at character 11 of its
    // item, position offset 3 gives 11 + 3 - 1 = 13.
    return dli->Offs + pos->Offset - 1;
}

bool TQXEditQXData::NotFormatted()
{
    return DrawItems.IsEmpty();
}

// ---- The selection when there is only a caret ----

void TQXEditQXData::GetSelStart(int& dINo, int& dIOffs)
{
    Inherited::GetSelStart(dINo, dIOffs);
    // Without a selection the caret serves as its start. The outputs stay as the inherited method
    // left them when the caret is not valid either.
    if (dINo < 0 && CaretIsValid()) {
        const auto* pos = CharEnds.Items(CaretOffs);
        dINo = pos->DrawItemNo;
        dIOffs = pos->Offset;
    }
}

void TQXEditQXData::GetSelBounds(int& startNo, int& endNo, int& startOffs, int& endOffs, bool normalize)
{
    if (FSelStartNo >= 0 && FSelEndNo >= 0) {
        Inherited::GetSelBounds(startNo, endNo, startOffs, endOffs, normalize);
        return;
    }
    // Without a selection both ends collapse to the caret. `normalize` has no effect then, since
    // equal ends have no order.
    startNo = endNo = CaretDrawItemNo;
    startOffs = endOffs = CaretIsValid() ? CharEnds.Items(CaretOffs)->Offset : -1;
}

void TQXEditQXData::GetSelectionBoundsEx(
    int& startItemNo, int& startItemOffs, int& endItemNo, int& endItemOffs, bool normalize)
{
    if (FSelStartNo >= 0 && FSelEndNo >= 0) {
        Inherited::GetSelectionBoundsEx(startItemNo, startItemOffs, endItemNo, endItemOffs, normalize);
        return;
    }
    // The item number is asked for first: that call may add and format an item, and the offset
    // then belongs to the document as it stands afterwards.
    startItemNo = endItemNo = GetCurItemNo();
    startItemOffs = endItemOffs = GetOffsetInCurItem();
}

// Finds the item that the selection covers exactly, or -1. Ends that only touch a neighbour are
// first moved off it: a selection from the end of item 2 to the start of item 4 becomes start to
// end of item 3, and the result is 3.
int TQXEditQXData::GetOneSelectedItemNo()
{
    int startNo = -1;
    int startOffs = 0;
    int endNo = -1;
    int endOffs = 0;
    GetSelectionBoundsEx(startNo, startOffs, endNo, endOffs, true);
    if (startNo < 0 || endNo < 0)
        return -1;
    if (startOffs >= GetOffsAfterItem(startNo)) {
        if (startNo + 1 >= GetItemCount())
            return -1;
        ++startNo;
        startOffs = GetOffsBeforeItem(startNo);
    }
    if (endOffs <= GetOffsBeforeItem(endNo)) {
        if (endNo == 0)
            return -1;
        --endNo;
        endOffs = GetOffsAfterItem(endNo);
    }
    if (startNo == endNo && startOffs <= GetOffsBeforeItem(startNo) && endOffs >= GetOffsAfterItem(startNo))
        return startNo;
    return -1;
}

// ---- Selecting by caret moves ----

void TQXEditQXData::StartShiftMoving()
{
    // An existing selection is kept as it is, so repeated Shift moves go on extending from the
    // same anchor.
    if ((FSelStartNo >= 0 && FSelEndNo >= 0) || !CaretIsValid())
        return;
    const auto* pos = CharEnds.Items(CaretOffs);
    FSelStartNo = FSelEndNo = pos->DrawItemNo;
    FSelStartOffs = FSelEndOffs = pos->Offset;
}

// Moves only the end of the selection to the caret; the start set by `StartShiftMoving` stays as
// the anchor. It must run after the caret has been moved.
void TQXEditQXData::EndShiftMoving()
{
    if (CaretIsValid()) {
        const auto* pos = CharEnds.Items(CaretOffs);
        FSelEndNo = pos->DrawItemNo;
        FSelEndOffs = pos->Offset;
    }
    auto* style = GetQXStyle();
    if (style && style->SelectionMode() == qxsmParagraph)
        ExtendSelectionToParagraphs();
    // The handlers called here may close the editor and free this document, so `alive` is tested
    // before the next member call.
    fw::Weak<TQXEditQXData> alive(this);
    DoOnSelection(true);
    if (alive)
        DoSelect();
}

void TQXEditQXData::ExtendSelectionToParagraphs()
{
    const int count = DrawItems.Count();
    if (FSelStartNo < 0 || FSelEndNo < 0 || FSelStartNo >= count || FSelEndNo >= count)
        return;
    const bool topDown = IsSelectionTopDown();
    // The references name the upper and the lower end in document order while still writing to the
    // original fields. A selection made upwards therefore keeps its direction: its end field grows
    // to the paragraph start and its start field to the paragraph end.
    int& firstNo = topDown ? FSelStartNo : FSelEndNo;
    int& firstOffs = topDown ? FSelStartOffs : FSelEndOffs;
    int& lastNo = topDown ? FSelEndNo : FSelStartNo;
    int& lastOffs = topDown ? FSelEndOffs : FSelStartOffs;
    while (firstNo > 0 && !IsDrawItemParaStart(firstNo))
        --firstNo;
    firstOffs = GetOffsBeforeDrawItem(firstNo);
    while (lastNo + 1 < count && !IsDrawItemParaStart(lastNo + 1))
        ++lastNo;
    lastOffs = GetOffsAfterDrawItem(lastNo);
}

// ---- Searching from the caret ----

void TQXEditQXData::SrchStart(
    bool down, bool fromStart, bool smartStart, bool fromStored, int& startItemNo, int& startOffs)
{
    if (fromStart || fromStored || (smartStart && SelectionExists(false, false))) {
        Inherited::SrchStart(down, fromStart, smartStart, fromStored, startItemNo, startOffs);
        return;
    }
    // With no selection to start from, the search begins at the caret itself.
    startItemNo = GetCurItemNo();
    startOffs = GetOffsetInCurItem();
    if (startItemNo < 0)
        return;
    // A caret at the edge of an item has nothing left to search there, so the start moves to the
    // neighbour in the search direction. At the end of the document `startItemNo` becomes the item
    // count, at its beginning -1, and `startOffs` is left unchanged; the caller has to expect
    // both.
    if (down && startOffs >= GetOffsAfterItem(startItemNo)) {
        ++startItemNo;
        if (startItemNo < GetItemCount())
            startOffs = GetOffsBeforeItem(startItemNo);
    } else if (!down && startOffs <= GetOffsBeforeItem(startItemNo)) {
        --startItemNo;
        if (startItemNo >= 0)
            startOffs = GetOffsAfterItem(startItemNo);
    }
}

void TQXEditQXData::SrchSelectIt(int startItemNo, int startOffs, int endItemNo, int endOffs, bool invert)
{
    LiveSpellingCheckCurrentItem();
    DeselectPartiallySelectedItem(nullptr);
    // Swapping the ends puts the moving end of the selection, where the caret goes, at the start
    // of the match.
    if (invert) {
        std::swap(startItemNo, endItemNo);
        std::swap(startOffs, endOffs);
    }
    // This call takes both item numbers first and then both offsets, unlike the parameters of this
    // method.
    RestoreSelBounds(startItemNo, endItemNo, startOffs, endOffs, false);
    AdjustSelection();
    fw::Weak<TQXEditQXData> alive(this);
    DoOnSelection(true);
    if (alive)
        DoSelect();
    if (alive)
        Invalidate();
}

// ---- The word at the caret ----

bool TQXEditQXData::GetCurrentWordBounds(int& startItemNo, int& startOffs, int& endItemNo, int& endOffs)
{
    // The word is looked for inside the caret's item only and does not run on into neighbouring
    // text items. In "one two" with offset 7, before the last letter, no delimiter follows, so the
    // end is 7 + 1 = 8; going back, the space at 4 makes the start 5. Between two delimiters both
    // bounds equal the caret offset, and the result is still true.
    PrepareForEdit();
    const int itemNo = GetCurItemNo();
    if (itemNo < 0 || GetItem(itemNo)->StyleNo < 0)
        return false;
    const int offs = GetOffsetInCurItem();
    const TQXUnicodeString text = GetItemTextW(itemNo);
    const int length = static_cast<int>(text.size());
    endOffs = length + 1;
    for (int e = offs; e <= length; ++e)
        if (IsDelimiter(text, e)) {
            endOffs = e;
            break;
        }
    startOffs = 1;
    for (int d = offs - 1; d > 0; --d)
        if (IsDelimiter(text, d)) {
            startOffs = d + 1;
            break;
        }
    startItemNo = endItemNo = itemNo;
    return true;
}

TQXUnicodeString TQXEditQXData::GetCurrentWord()
{
    int startItemNo = -1;
    int startOffs = 0;
    int endItemNo = -1;
    int endOffs = 0;
    if (!GetCurrentWordBounds(startItemNo, startOffs, endItemNo, endOffs) || endOffs <= startOffs)
        return {};
    // Offsets count from 1 and the end is exclusive: bounds 5 and 8 take three characters from
    // index 4.
    return GetItemTextW(startItemNo)
        .substr(static_cast<std::size_t>(startOffs - 1), static_cast<std::size_t>(endOffs - startOffs));
}

void TQXEditQXData::SelectCurrentWord()
{
    int startItemNo = -1;
    int startOffs = 0;
    int endItemNo = -1;
    int endOffs = 0;
    if (!GetCurrentWordBounds(startItemNo, startOffs, endItemNo, endOffs))
        return;
    SetSelectionBounds(startItemNo, startOffs, endItemNo, endOffs);
    Invalidate();
}

// ---- Where the caret stands ----

bool TQXEditQXData::CaretAtTheBeginningOfParaSectionEx(bool paragraph, bool allowEmpty)
{
    if (!CaretIsValid())
        return false;
    int caretOffs = CaretOffs;
    // An empty text item that has a position on each side is alone on this line. With `allowEmpty`
    // the position after it counts as the beginning too, since no character lies between them.
    if (allowEmpty && caretOffs == 1 && CharEnds.Count() == 2
        && CharEnds.Items(0)->DrawItemNo == CharEnds.Items(1)->DrawItemNo) {
        const int itemNo = DrawItems[CharEnds.Items(0)->DrawItemNo]->ItemNo;
        if (GetItem(itemNo)->StyleNo >= 0 && GetItemTextLength(itemNo) == 0)
            caretOffs = 0;
    }
    if (caretOffs != 0 || !IsCharOffsAtTheLineStartAndItemStart(0))
        return false;
    const int drawItemNo = CharEnds.Items(0)->DrawItemNo;
    int itemNo = DrawItems[drawItemNo]->ItemNo;
    // Text after a list marker does not start the paragraph itself; the marker does. The question
    // is therefore put to the marker's item.
    if (!DrawItems[drawItemNo]->FromNewLine && drawItemNo > 0
        && GetItem(DrawItems[drawItemNo - 1]->ItemNo)->StyleNo == qxikListMarker)
        itemNo = DrawItems[drawItemNo - 1]->ItemNo;
    return paragraph ? IsParaStartEx(itemNo) : IsFromNewLineEx(itemNo);
}

bool TQXEditQXData::CaretAtTheEndOfParaSectionEx(bool paragraph)
{
    if (!CaretIsValid())
        return false;
    // This query also writes `CaretDrawItemNo`: at a boundary it may name the later draw item,
    // while the position belongs to the earlier one. The tests below need the earlier one.
    CaretDrawItemNo = CharEnds.Items(CaretOffs)->DrawItemNo;
    if (!IsCharOffsAtTheLineEndAndItemEnd(CaretOffs))
        return false;
    if (CaretDrawItemNo == DrawItems.Count() - 1)
        return true;
    // The draw item after the caret exists, because the last one has returned above.
    const int nextItemNo = DrawItems[CaretDrawItemNo + 1]->ItemNo;
    return paragraph ? IsParaStartEx(nextItemNo) : IsFromNewLineEx(nextItemNo);
}

bool TQXEditQXData::CaretInTheLastLine()
{
    // A line without positions counts as the last one.
    return CharEnds.Count() == 0 || CharEnds.Items(CharEnds.Count() - 1)->DrawItemNo >= DrawItems.Count() - 1;
}

bool TQXEditQXData::CaretAtTheBeginningOfLine()
{
    return CaretOffs == 0;
}

bool TQXEditQXData::CaretAtTheEndOfLine()
{
    return CaretOffs == CharEnds.Count() - 1;
}

// ---- Off list markers ----

void TQXEditQXData::AdjustMarkerPos(int& itemNo, int& offs, bool forward)
{
    // Offsets on other items are left alone, and so is a marker that ends the document when the
    // move is forward.
    if (itemNo < 0 || itemNo >= GetItemCount() || GetItem(itemNo)->StyleNo != qxikListMarker)
        return;
    // The first item has nothing before it, so it goes forward whatever the direction asked for.
    // An offset of 1 or more is already past the marker and goes forward too.
    if (itemNo == 0 || forward || offs >= 1) {
        if (itemNo + 1 < GetItemCount()) {
            ++itemNo;
            offs = GetOffsBeforeItem(itemNo);
        }
        return;
    }
    --itemNo;
    offs = GetOffsAfterItem(itemNo);
}

// `offs` is only written, and only when the caret is on a marker. The caret positions are not
// rebuilt here: the caller passes `offs - 2` to `OnChangeCaretLine`, as
// `ResetCaretToDocumentStart` does.
void TQXEditQXData::AdjustMarkerCaret(bool forward, int& offs)
{
    if (CaretDrawItemNo < 0 || CaretDrawItemNo >= DrawItems.Count()
        || GetItem(DrawItems[CaretDrawItemNo]->ItemNo)->StyleNo != qxikListMarker)
        return;
    if (CaretDrawItemNo == 0 || forward) {
        // A marker that ends the document keeps the caret after itself.
        if (CaretDrawItemNo + 1 < DrawItems.Count()) {
            ++CaretDrawItemNo;
            offs = GetOffsBeforeDrawItem(CaretDrawItemNo);
        } else
            offs = GetOffsAfterDrawItem(CaretDrawItemNo);
        return;
    }
    --CaretDrawItemNo;
    offs = GetOffsAfterDrawItem(CaretDrawItemNo);
}

// ---- The remembered horizontal position ----

TQXEditQXData& TQXEditQXData::AbsoluteRootEditData()
{
    // Falls back to this document when the outermost one is not an editing document, so the
    // callers get a valid reference in either case.
    auto* root = dynamic_cast<TQXEditQXData*>(GetAbsoluteRootData());
    return root ? *root : *this;
}

// The value is kept once, in the root document and in its coordinates, so that it survives moves
// between nested documents. Setting 30 in a cell whose origin is 120 stores 150; a cell with
// origin 100 then reads 50. The "none" value is passed through without shifting.
float TQXEditQXData::GetUpDownMovingX()
{
    auto& root = AbsoluteRootEditData();
    float x = root.FUpDownMovingX;
    if (&root != this && x != QXUpDownMovingXNone) {
        float left = 0;
        float top = 0;
        GetOrigin(left, top);
        x -= left;
    }
    return x;
}

void TQXEditQXData::SetUpDownMovingX(float x)
{
    auto& root = AbsoluteRootEditData();
    if (x != QXUpDownMovingXNone && &root != this) {
        // Adding the origin converts only unrotated coordinates, so no position is remembered from
        // rotated content.
        if (GetRealRotation(true) != qxrotNone)
            x = QXUpDownMovingXNone;
        else {
            float left = 0;
            float top = 0;
            GetOrigin(left, top);
            x += left;
        }
    }
    root.FUpDownMovingX = x;
}

void TQXEditQXData::ResetUpDownMovingX()
{
    AbsoluteRootEditData().FUpDownMovingX = QXUpDownMovingXNone;
}

// ---- Clicks and partially selected items ----

void TQXEditQXData::AdjustMouseUpSelection()
{
    const TQXPointerState& pointer = PointerState();
    // Only a press and release over the same draw item, with nothing selected, counts as a click
    // on an item.
    if (SelectionExists(false, false) || pointer.ClickedDrawItemNo < 0
        || pointer.ClickedDrawItemNo != pointer.LastDIMovedAbove || pointer.ClickedDrawItemNo >= DrawItems.Count())
        return;
    if (!IsItemSelectedOnSingleClick(DrawItems[pointer.ClickedDrawItemNo]->ItemNo))
        return;
    FSelStartNo = FSelEndNo = pointer.ClickedDrawItemNo;
    // Offsets 0 and 1 stand before and after a non-text item, so the item is selected whole.
    FSelStartOffs = 0;
    FSelEndOffs = 1;
}

bool TQXEditQXData::IsBeingCleared()
{
    // The walk starts at this document and goes outwards, so a nested document counts as being
    // cleared while one that contains it is.
    for (TCustomQXData* data = this; data; data = data->GetAbsoluteParentData())
        if (data->State.Has(qxstClearing))
            return true;
    return false;
}

void TQXEditQXData::DeselectPartiallySelectedItem(TCustomQXItemInfo* newPartiallySelected)
{
    // Read before the inherited call, which may change the partially selected item.
    const bool hadOne = PartialSelectedItem() != nullptr;
    // Leaving a table closes its cell editor, which the host hears of, and may answer by closing this editor.
    fw::Weak<TQXEditQXData> alive(this);
    Inherited::DeselectPartiallySelectedItem(newPartiallySelected);
    if (alive && hadOne && !IsBeingCleared())
        Editor().AfterCaretMove();
}

void TQXEditQXData::SetPartialSelectedItem(TCustomQXItemInfo* item)
{
    // The old pointer is only compared after the call, never dereferenced, so it does not matter
    // whether that item still exists.
    TCustomQXItemInfo* old = PartialSelectedItem();
    fw::Weak<TQXEditQXData> alive(this);
    Inherited::SetPartialSelectedItem(item);
    if (alive && old != item)
        Editor().AfterCaretMove();
}

// ---- The current styles ----

int TQXEditQXData::GetActualCurStyleNo()
{
    return GetActualStyleEx(FCurTextStyleNo, FCurParaStyleNo);
}

void TQXEditQXData::SetCurParaStyleNo(int value)
{
    // The change goes through the editor rather than straight into the field. Callers such as
    // `SwitchStyle` must allow for the editor being closed during this call.
    Editor().SetCurParaStyleNo(value);
}

void TQXEditQXData::SetCurTextStyleNo(int value)
{
    Editor().SetCurTextStyleNo(value);
}

} // namespace folian
