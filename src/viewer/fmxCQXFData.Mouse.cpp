// The mouse in a formatted document: the record under the mouse, hovering over hyperlinks and highlightable
// text, the cursor, making a selection by characters, clicks on hyperlinks, and the events of the root.
// Coordinates arrive as client coordinates of the document area; document points add the scroll offsets
// and the document's rotation.

#include "formatting/fmxCQXFData.h"
#include "foundation/fmxQXFuncs.h"
#include "foundation/fmxQXMessages.h"
#include "framework/controls/fwControl.h"
#include "items/fmxQXItem.h"
#include "style/fmxQXStyle.h"
#include "viewer/fmxQXCtrlData.h"

namespace folian {

namespace {

// MouseMove posts this to the control that shows the root once the pointer has moved far enough
// from a press inside the selection.
constexpr std::uint32_t DragDropMessage = 1040;

/// Reads null once the document is gone: a host handler that the mouse raises may free the viewer, and with
/// it every document, so each step after an event asks this before it touches the document again.
using TAliveLink = fw::Weak<TCustomQXFormattedData>;

/// The text style of a text item as formatted, when it is valid.
TFontInfo* ActualTextStyle(TCustomQXFormattedData& data, TCustomQXItemInfo& item)
{
    // Null covers three cases: no style object, an item that is not text (negative StyleNo), and a
    // style number outside the list. With 5 text styles the numbers 0 to 4 give a style, while 5
    // or -1 gives null, so callers must test the result.
    TQXStyle* style = data.GetQXStyle();
    if (!style || item.StyleNo < 0)
        return nullptr;
    const int no = data.GetActualStyle(&item);
    return no >= 0 && no < style->TextStyles()->Count() ? style->TextStyles()->Items(no) : nullptr;
}

} // namespace

// A text item has no answer of its own: its text style decides, and text without a valid style is
// no hyperlink. Items with a negative StyleNo are asked through their qxbpJump property instead.
bool TCustomQXFormattedData::IsJumpItem(TCustomQXItemInfo& item)
{
    if (item.StyleNo >= 0) {
        TFontInfo* textStyle = ActualTextStyle(*this, item);
        return textStyle && textStyle->Jump;
    }
    return item.GetBoolValueEx(qxbpJump, GetQXStyle());
}

// Keeps LastDIMovedAbove, the draw item under the mouse, up to date for the other handlers. While
// an item holds the capture the index stays frozen, so moves and the release go to that item even
// when the pointer has left it. The offsets are parameters so that MouseUp can pass the scroll
// position it saved at the release.
void TCustomQXFormattedData::SearchHotItem(float x, float y, float hOffs, float vOffs)
{
    if (Pointer().CaptureMouseItem)
        return;
    float px = x + hOffs, py = y + vOffs;
    RotateCoordsFromScreenToDoc(px, py, false, false);
    // The previous hit is tested first, which spares the full search while the pointer stays on
    // one draw item. The index is checked against the count because formatting may have shortened
    // the list since. The box excludes its far edge: Left 10 and Width 50 accept 10 up to, but not
    // including, 60.
    if (Pointer().LastDIMovedAbove >= 0 && Pointer().LastDIMovedAbove < DrawItems.Count()) {
        const TQXDrawLineInfo& dli = *DrawItems[Pointer().LastDIMovedAbove];
        const float top = GetTransformedDItemTop(Pointer().LastDIMovedAbove) - dli.GetExtraSpaceAbove();
        if (px >= dli.Left && px < dli.Left + dli.Width && py >= top && py < top + dli.Height)
            return;
    }
    Pointer().LastDIMovedAbove = FindDrawItemAtPos(px, py);
}

// Starts from LastJumpDIMovedAboveFirst, which the caller has set, and widens the range both ways
// over neighbours with an equal Tag, so a hyperlink made of several items lights up as one. With
// tags a, b, b, b, c and a start at index 2, the range becomes 1 to 3. An empty tag joins nothing
// and leaves the one draw item.
void TCustomQXFormattedData::ExpandLastJumpDIMovedAbove()
{
    Pointer().LastJumpDIMovedAboveLast = Pointer().LastJumpDIMovedAboveFirst;
    if (Pointer().LastJumpDIMovedAboveFirst < 0)
        return;
    const TQXTag tag = GetItem(DrawItems[Pointer().LastJumpDIMovedAboveFirst]->ItemNo)->Tag;
    if (tag.empty())
        return;
    const auto sameTag = [&](int d) { return GetItem(DrawItems[d]->ItemNo)->Tag == tag; };
    while (Pointer().LastJumpDIMovedAboveFirst > 0 && sameTag(Pointer().LastJumpDIMovedAboveFirst - 1))
        --Pointer().LastJumpDIMovedAboveFirst;
    while (
        Pointer().LastJumpDIMovedAboveLast + 1 < DrawItems.Count() && sameTag(Pointer().LastJumpDIMovedAboveLast + 1))
        ++Pointer().LastJumpDIMovedAboveLast;
}

/// The hover over hyperlinks for the hot record; true when it set the cursor.
static bool HoverJump(TCustomQXFormattedData& data, const TAliveLink& alive, int prev, int hot)
{
    // A reference into the pointer state of the document, so it dies with the document: after each
    // event below, alive is tested before this is read or written.
    int& first = data.Pointer().LastJumpDIMovedAboveFirst;
    TCustomQXData* root = data.GetAbsoluteRootData();
    if (!root->GetFlags().Has(qxflUseJumps)) {
        if (root->State.Has(qxstJumpsJustBuilt))
            data.ClearLastJump(true);
        return false;
    }
    TCustomQXItemInfo* item = hot >= 0 ? data.GetItem(data.DrawItems[hot]->ItemNo) : nullptr;
    bool jump = item && data.IsJumpItem(*item);
    if (jump) {
        // The cursor is set on each move over a hyperlink, ahead of the early return below,
        // because MouseMove falls back to other cursors when this function returns false.
        TQXStyle* style = data.GetQXStyle();
        if (item->StyleNo < 0)
            data.SetCursor(item->GetHypertextCursor(style));
        else if (TFontInfo* textStyle = ActualTextStyle(data, *item))
            data.SetCursor(textStyle->JumpCursor);
    }
    // On the same draw item there is nothing to announce or repaint. Just after the hyperlinks
    // were rebuilt the same index may stand for something else, so the whole hover runs again.
    if (hot == prev && !root->State.Has(qxstJumpsJustBuilt))
        return jump;
    // Compares items, not draw items: when item 7 is wrapped over draw items 10 and 11, moving
    // from 10 to 11 does not count as leaving it.
    if (prev >= 0 && prev < data.DrawItems.Count()
        && (hot < 0 || data.DrawItems[hot]->ItemNo != data.DrawItems[prev]->ItemNo))
        data.GetItem(data.DrawItems[prev]->ItemNo)->MouseLeave();
    if (!alive)
        return false;
    // JumpID counts within this document, and FFirstJumpNo shifts it into the numbering the host
    // sees: JumpID 2 with a first number of 10 is reported as 12. The value -1 reports that the
    // pointer left a hyperlink, and is sent only if one was highlighted.
    if (jump)
        data.DoQXMouseMove(item->JumpID + data.FFirstJumpNo);
    else if (first >= 0)
        data.DoQXMouseMove(-1);
    if (!alive)
        return false;
    if (hot >= data.DrawItems.Count()) // the handler formatted the document again
        jump = false;
    // Repaints the old range, so it has to run before the range fields change. The second call,
    // after ExpandLastJumpDIMovedAbove, repaints the new one.
    data.InvalidateHighlightedJump();
    if (jump) {
        first = hot;
        data.ExpandLastJumpDIMovedAbove();
        data.State.Include(qxstDrawHover);
        data.InvalidateHighlightedJump();
    } else {
        first = data.Pointer().LastJumpDIMovedAboveLast = -1;
        data.State.Exclude(qxstDrawHover);
    }
    return jump;
}

/// The hover over text whose style is highlightable; never sets the cursor.
static void HoverHighlightable(TCustomQXFormattedData& data, int prev, int hot)
{
    // Text whose style is not highlightable is treated like empty space, which ends an earlier
    // highlight.
    if (hot >= 0) {
        TFontInfo* textStyle = ActualTextStyle(data, *data.GetItem(data.DrawItems[hot]->ItemNo));
        if (!textStyle || !textStyle->Options.Has(qxteHighlightable))
            hot = -1;
    }
    if (hot == prev && !data.GetAbsoluteRootData()->State.Has(qxstJumpsJustBuilt))
        return;
    // The highlight shares its range fields with hyperlinks, and MouseMove comes here only when
    // HoverJump found no hyperlink, so the two do not overwrite each other. As there, the old
    // range is repainted before the fields change and the new one after. The range here is the
    // single hot draw item, not widened by tag.
    data.InvalidateHighlightedJump();
    data.Pointer().LastJumpDIMovedAboveFirst = data.Pointer().LastJumpDIMovedAboveLast = hot;
    if (hot >= 0)
        data.State.Include(qxstDrawHover);
    else
        data.State.Exclude(qxstDrawHover);
    data.InvalidateHighlightedJump();
}

/// A client point kept within the visible area, unless the document says its points are always right.
static void ClampToArea(TCustomQXFormattedData& data, float& x, float& y)
{
    if (data.GetFlags().Has(qxflMouseXYAlwaysCorrect))
        return;
    // With a height of 300, a y of -20 becomes 0 and a y of 340 becomes 300.
    y = std::clamp(y, 0.0f, data.GetHeight());
    x = std::clamp(x, 0.0f, data.GetWidth());
}

/// Moves the selection's end to a client point as the selection mode says, kept within the visible area.
static void ExtendSelection(TCustomQXFormattedData& data, float x, float y)
{
    // Clamping works in client coordinates, so it must come before the scroll offsets are added.
    // With a height of 300 and a vertical offset of 1000, y 340 becomes 300 and then 1300; in the
    // other order it would end at 300, far above the view.
    ClampToArea(data, x, y);
    x += data.GetHOffs();
    y += data.GetVOffs();
    int startNo = -1, endNo = -1, startOffs = 0, endOffs = 0;
    // The bounds before the change are kept so that the host is told, and the view repainted, only
    // when the selection really moved. Many mouse moves stay within one character and change
    // nothing.
    data.GetSelBounds(startNo, endNo, startOffs, endOffs, false);
    const auto changed = [&] {
        int s = -1, e = -1, so = 0, eo = 0;
        data.GetSelBounds(s, e, so, eo, false);
        return s != startNo || e != endNo || so != startOffs || eo != endOffs;
    };
    // The host hears of the selection, and may close the editor meanwhile.
    const TAliveLink alive(&data);
    // Selecting from the margin works in whole lines and does not go through the character, word
    // or paragraph logic of AdjustSelectionByMode.
    if (data.State.Has(qxstLineSelection)) {
        if (data.AdjustLineSelection(x, y))
            data.ExpandSelectionToLines(false);
        if (changed()) {
            data.DoOnSelection(false);
            if (alive)
                data.Refresh();
        }
        return;
    }
    data.AdjustSelectionByMode(x, y);
    if (changed()) {
        data.DoOnSelection(true);
        if (alive)
            data.Invalidate();
    }
}

// Extends the selection from the current cursor position, since no mouse move arrives while the
// pointer rests and the view scrolls under it. Does nothing unless a selection is being made, and
// leaves a long tap alone.
void TCustomQXFormattedData::OnTimerScroll()
{
    if (!State.Has(qxstMakingSelection) || GetAbsoluteRootData()->State.Has(qxstLongTap))
        return;
    fw::TControl* control = GetParentControl();
    if (!control)
        return;
    fw::TPointF p = control->ScreenToLocal(QXGetCursorPos());
    // The point is relative to the control, while this document may lie inside another one, so it
    // is converted before use.
    AdjustFromClientCoordinates(p.X, p.Y);
    ExtendSelection(*this, p.X, p.Y);
}

// Steps run in a fixed order: find the hot item, let it handle the press, tell the host, and only
// then begin a selection or arm a drag. The item and the host can both free the document, hence
// the repeated tests of alive.
void TCustomQXFormattedData::MouseDown(fw::TMouseButton button, fw::TShiftState shift, float x, float y)
{
    if (shift.Has(fw::ssTouch) && (Pointer().CaptureMouseItem || GetInplaceEditor()))
        return;
    const TAliveLink alive(this);
    LiveSpellingCheckCurrentItem();
    SearchHotItem(x, y, GetHOffs(), GetVOffs());
    // Remembered apart from LastDIMovedAbove, which later moves change.
    Pointer().ClickedDrawItemNo = Pointer().LastDIMovedAbove;
    int clickedItemNo = -1;
    if (Pointer().ClickedDrawItemNo < 0) {
        DestroyInplaceEditor();
        if (!alive)
            return;
    } else {
        const TQXDrawLineInfo& dli = *DrawItems[Pointer().ClickedDrawItemNo];
        clickedItemNo = dli.ItemNo;
        TCustomQXItemInfo* item = GetItem(clickedItemNo);
        // Selection events are held back while the item handles the press. The lock has to be
        // paired on every path where the document survives, so the catch block unlocks before
        // passing the exception on; a freed document has no lock left to release.
        LockSelectionEvents();
        try {
            // A partial selection inside another item ends here. The clicked item keeps its own,
            // as it may need it to handle the press.
            if (item != PartialSelectedItem() && item != GetChosenItem())
                DeselectPartiallySelectedItem(nullptr);
            // An editor is closed by a press elsewhere but kept when the clicked item owns it,
            // since that press belongs to the editor's item.
            if (fw::TControl* editor = GetInplaceEditor(); editor && !item->OwnsInplaceEditor(editor))
                DestroyInplaceEditor();
            float px = x + GetHOffs(), py = y + GetVOffs();
            RotateCoordsFromScreenToDoc(px, py, false, false);
            // Items receive coordinates relative to their own top left corner, after scrolling and
            // rotation are taken into account.
            item->MouseDown(button, shift, px - dli.Left, py - GetTransformedDItemTop(Pointer().ClickedDrawItemNo),
                clickedItemNo, this);
        } catch (...) {
            if (alive)
                UnlockSelectionEvents();
            throw;
        }
        if (!alive)
            return;
        UnlockSelectionEvents();
    }
    if (!GetInplaceEditor() && IsAssignedQXMouseDown())
        DoQXMouseDown(button, shift, clickedItemNo, x, y);
    if (!alive)
        return;

    TCustomQXData* root = GetAbsoluteRootData();
    // Recorded after the handlers have run. MouseUp follows the hyperlink only when the release
    // finds the same draw item, so pressing on one and letting go on another does nothing.
    Pointer().LastJumpDIDowned = -1;
    if (Pointer().LastDIMovedAbove >= 0 && root->GetFlags().Has(qxflUseJumps)
        && IsJumpItem(*GetItem(DrawItems[Pointer().LastDIMovedAbove]->ItemNo)))
        Pointer().LastJumpDIDowned = Pointer().LastDIMovedAbove;

    // The item or its editor has taken over the mouse. This document's own selection collapses to
    // offset 1 of the hot draw item, and no selection by dragging begins here.
    if (Pointer().CaptureMouseItem || GetInplaceEditor()) {
        if (Pointer().LastDIMovedAbove >= 0) {
            FSelStartNo = FSelEndNo = Pointer().LastDIMovedAbove;
            FSelStartOffs = FSelEndOffs = 1;
            DoOnSelection(true);
        }
        return;
    }
    if (button != fw::mbLeft || shift.Has(fw::ssDouble) || root->State.Has(qxstStartingDragDrop)
        || root->State.Has(qxstCaretFollowsMouse))
        return;
    // In single-click mode the press itself raises the double-click event with the word under it.
    // DblClickAt checks the same option, and stays silent unless double clicks also select words.
    if (GetOptions().Has(qxoSingleClick) && IsAssignedQXDblClick()) {
        TQXUnicodeString word;
        int styleNo = 0, itemNo = -1, offs = 0;
        TCustomQXFormattedData* wordData = nullptr;
        FindWordAt(word, x, y, styleNo, itemNo, offs, wordData, true);
        DoQXDblClick(word, styleNo);
        if (!alive)
            return;
    }
    if (!GetOptions().Has(qxoAllowSelection) || !shift.Has(fw::ssLeft))
        return;
    State.Exclude(qxstLineSelection);
    DeselectPartiallySelectedItem(nullptr);
    if (!alive)
        return;
    int startNo = -1, startOffs = 0;
    // Read before the FSel fields are overwritten below, because a press with Shift extends from
    // this old start.
    GetSelStart(startNo, startOffs);

    float px = x + GetHOffs(), py = y + GetVOffs();
    int no = -1, offs = 0;
    FindDrawItemForSel(px, py, no, offs, false, false, false, false);
    // A press inside the selection may be the start of a drag, so the selection must not change
    // yet. Both searches have to land inside it, the second one with the strict flag set, so a
    // press that only the first search attributes to selected text starts a new selection instead.
    if (no >= 0 && DItem_InsideSelection(no, offs, true)) {
        int strictNo = -1, strictOffs = 0;
        FindDrawItemForSel(px, py, strictNo, strictOffs, true, false, false, false);
        if (strictNo >= 0 && !shift.Has(fw::ssShift) && !IsAboveLineSelectMargin(px, py)
            && DItem_InsideSelection(strictNo, strictOffs, true) && CanStartDragging()) {
            // Arms the drag without starting it. MouseMove starts it once the pointer is far
            // enough from these coordinates, and MouseUp collapses the selection if that did not
            // happen. The point is rotated first because MouseMove compares rotated points.
            root->State.Include(qxstStartingDragDrop);
            RotateCoordsFromScreenToDoc(px, py, false, false);
            SetClickCoords(px, py);
            return;
        }
    }
    if (shift.Has(fw::ssTouch))
        return;
    FSelEndNo = no;
    FSelEndOffs = offs;
    // With Shift and an existing start the old start stays and only the end moves: a selection
    // from draw item 2, offset 3, and a press at draw item 5, offset 1, gives 2/3 to 5/1. Without
    // them both ends meet at the press.
    if (!shift.Has(fw::ssShift) || startNo < 0) {
        FSelStartNo = FSelEndNo;
        FSelStartOffs = FSelEndOffs;
    } else {
        FSelStartNo = startNo;
        FSelStartOffs = startOffs;
    }
    if (FSelEndNo < 0)
        State.Exclude(qxstMakingSelection);
    else {
        State.Include(qxstMakingSelection);
        // Anchors left from an earlier gesture are dropped before StartSelectingByMode decides
        // whether this one needs new ones.
        Pointer().SelectingInfo.reset();
        StartSelectingByMode(shift, px, py);
    }
    DoOnSelection(!State.Has(qxstMakingSelection));
    if (alive)
        Invalidate();
}

// Expects FSelStartNo and FSelStartOffs to be set already, as they become the anchor. Character
// mode leaves SelectingInfo null; paragraph and word modes fill it for AdjustSelectionByMode to
// use on later moves.
void TCustomQXFormattedData::StartSelectingByMode(fw::TShiftState shift, float px, float py)
{
    if (!shift.Has(fw::ssShift) && IsAboveLineSelectMargin(px, py)) {
        State.Include(qxstLineSelection);
        ExpandSelectionToLines(true);
        return;
    }
    TQXStyle* style = GetQXStyle();
    const TQXSelectionMode mode = style ? style->SelectionMode() : qxsmChar;
    if (mode == qxsmChar)
        return;
    Pointer().SelectingInfo = std::make_unique<TQXSelectingInfo>();
    TQXSelectingInfo& info = *Pointer().SelectingInfo;
    info.DrawItemSNo = FSelStartNo;
    info.DrawItemSOffs = FSelStartOffs;
    // Outside a word the press itself bounds the start word, so that either side of it is above or below.
    info.DrawItemSWordOffs1 = info.DrawItemSWordOffs2 = FSelStartOffs;
    if (mode == qxsmParagraph) {
        info.InitE(qxsesParaMode);
        if (shift.Has(fw::ssShift))
            AdjustSelectionByMode(px, py);
    } else if (InsideWord(FSelStartNo, FSelStartOffs)) {
        // Replaces the two offsets set above with the real bounds of the word, so moving back and
        // forth within the word can be told from leaving it.
        GetWordBounds(FSelStartNo, FSelStartOffs, info.DrawItemSWordOffs1, info.DrawItemSWordOffs2);
        info.InitE(qxsesInWord);
    } else
        info.InitE(qxsesFreeMode);
}

void TCustomQXFormattedData::MouseMove(fw::TShiftState shift, float x, float y)
{
    TQXStyle* style = GetQXStyle();
    if (!style)
        return;
    // A move without the left button means the release did not reach this document. Ending the
    // selection here keeps it from following a pointer with no button pressed.
    if (State.Has(qxstMakingSelection) && !shift.Has(fw::ssLeft)) {
        State.Exclude(qxstMakingSelection);
        Pointer().SelectingInfo.reset();
    }
    const TAliveLink alive(this);
    // A registered outline (an item being resized) follows the mouse: erased here, drawn again at the end.
    ClearXorDrawing(nullptr);
    TCustomQXData* root = GetAbsoluteRootData();
    const float hOffs = GetHOffs(), vOffs = GetVOffs();
    if (!Pointer().CaptureMouseItem) {
        // A drag was armed by MouseDown. The request is posted rather than handled here, and the
        // move ends at once so that no hover or cursor work follows.
        if (root->State.Has(qxstStartingDragDrop) && !root->State.Has(qxstCaretFollowsMouse)) {
            float px = x + hOffs, py = y + vOffs;
            RotateCoordsFromScreenToDoc(px, py, false, false);
            if (CanStartDragBecauseMouseMoved(px, py)) {
                if (fw::TControl* target = root->GetParentControl())
                    QXPostMessage(target, DragDropMessage, 0, 0, false);
                root->State.Exclude(qxstJumpsJustBuilt);
                return;
            }
        }
        // Both ends are set to the same place, so the caret moves and nothing is selected.
        if (root->State.Has(qxstCaretFollowsMouse)) {
            int no = -1, offs = 0, itemNo = -1, itemOffs = 0;
            FindDrawItemForSel(x + hOffs, y + vOffs, no, offs, false, false, false, false);
            if (no >= 0) {
                DrawItem2Item(no, offs, itemNo, itemOffs);
                SetSelectionBounds(itemNo, itemOffs, itemNo, itemOffs);
            }
        } else if (State.Has(qxstMakingSelection) && !root->State.Has(qxstLongTap))
            ExtendSelection(*this, x, y);
        if (!alive)
            return;
    }
    // The margin wins over items, except while an item has the capture or a selection is being
    // made. The outline is drawn again before this early return too, since it was erased above.
    if (!Pointer().CaptureMouseItem && !State.Has(qxstMakingSelection)
        && IsAboveLineSelectMargin(x + hOffs, y + vOffs)) {
        if (GetOptions().Has(qxoShowItemHints))
            SetControlHint({});
        SetCursor(style->LineSelectCursor());
        XorDrawingEx(x, y, nullptr);
        root->State.Exclude(qxstJumpsJustBuilt);
        return;
    }
    // SearchHotItem overwrites the field, so the old value is saved first; the hover functions
    // compare the two to see what was left and what was entered.
    const int prev = Pointer().LastDIMovedAbove;
    SearchHotItem(x, y, hOffs, vOffs);
    const int hot = Pointer().LastDIMovedAbove;
    bool cursorSet = false;
    const bool hoverCheck = !Pointer().CaptureMouseItem;
    if (hot < 0) {
        // Passing -1 lets the last item hear that the mouse left and removes its highlight.
        if (hoverCheck)
            HoverJump(*this, alive, prev, -1);
        if (alive && !State.Has(qxstMakingSelection) && GetOptions().Has(qxoShowItemHints)) {
            const TQXUnicodeString hint = GetItemHint(this, -1, {});
            if (alive)
                SetControlHint(hint);
        }
        if (!alive)
            return;
    } else {
        const TQXDrawLineInfo& dli = *DrawItems[hot];
        TCustomQXItemInfo* item = GetItem(dli.ItemNo);
        float px = x + hOffs, py = y + vOffs;
        RotateCoordsFromScreenToDoc(px, py, false, false);
        const float ix = px - dli.Left, iy = py - GetTransformedDItemTop(hot);
        // Copied out because dli refers to a draw item that a handler below can destroy by
        // formatting again.
        const int itemNo = dli.ItemNo;
        if (hoverCheck) {
            cursorSet = HoverJump(*this, alive, prev, hot);
            // The host's hyperlink handler may have freed the viewer or changed the items.
            if (!alive || itemNo >= GetItemCount() || hot >= DrawItems.Count())
                return;
            // Fetched again by number, as the handler may have put another item in this place.
            item = GetItem(itemNo);
            if (!cursorSet)
                HoverHighlightable(*this, prev, hot);
        }
        // The item still hears of the move, but its answer is ignored because the hyperlink has
        // already chosen the cursor.
        if (cursorSet)
            item->MouseMove(shift, ix, iy, itemNo, this);
        else {
            cursorSet = item->MouseMove(shift, ix, iy, itemNo, this);
            if (!alive)
                return;
            // Selected text that can be dragged shows an arrow instead of the text cursor. This is
            // tried after the item itself and before the host's choice.
            if (!cursorSet && !shift.Has(fw::ssShift) && CanStartDragging()) {
                int no = -1, offs = 0;
                FindDrawItemForSel(x + hOffs, y + vOffs, no, offs, true, false, false, false);
                if (no >= 0 && DItem_InsideSelection(no, offs, true)) {
                    SetCursor(fw::crArrow);
                    cursorSet = true;
                }
            }
            if (!cursorSet) {
                // -1 stands for no choice by the host, in which case the normal cursor is used
                // below.
                fw::TCursor cursor = -1;
                DoGetItemCursor(this, itemNo, cursor);
                if (!alive)
                    return;
                if (cursor != -1) {
                    SetCursor(cursor);
                    cursorSet = true;
                }
            }
        }
    }
    if (!alive)
        return;
    if (!cursorSet)
        SetCursor(GetNormalCursor());
    XorDrawingEx(x, y, nullptr);
    root->State.Exclude(qxstJumpsJustBuilt);
}

// Returns false when a handler freed the document, and the caller must then leave without touching
// it. Each step is skipped once that has happened.
bool TCustomQXFormattedData::AnnounceMouseSelection()
{
    const TAliveLink alive(this);
    AdjustMouseUpSelection();
    if (alive)
        DoOnSelection(true);
    if (alive && SelectionExists(false, false))
        ChooseMe();
    if (alive)
        DoSelect();
    return static_cast<bool>(alive);
}

// The result tells whether the document still exists, not whether the selection changed. A right
// click passes keepWhenInside, so a click within the selection leaves it; a drag that never
// started passes false, and the selection collapses to the point.
bool TCustomQXFormattedData::CollapseSelectionToPoint(float px, float py, bool keepWhenInside)
{
    int no = -1, offs = 0;
    FindDrawItemForSel(px, py, no, offs, false, false, false, false);
    if ((no == -1 || keepWhenInside) && DItem_InsideSelection(no, offs, true))
        return true;
    if (no == -1)
        return true;
    FSelStartNo = FSelEndNo = no;
    FSelStartOffs = FSelEndOffs = offs;
    if (!AnnounceMouseSelection())
        return false;
    Refresh();
    return true;
}

bool TCustomQXFormattedData::FinishMouseSelection(fw::TMouseButton button, float x, float y, float hOffs, float vOffs)
{
    const TAliveLink alive(this);
    TCustomQXData* root = GetAbsoluteRootData();
    if (root->State.Has(qxstCaretFollowsMouse)) {
        int no = -1, offs = 0, itemNo = -1, itemOffs = 0;
        FindDrawItemForSel(x + hOffs, y + vOffs, no, offs, false, false, false, false);
        if (no >= 0) {
            DrawItem2Item(no, offs, itemNo, itemOffs);
            SetSelectionBounds(itemNo, itemOffs, itemNo, itemOffs);
        }
        return static_cast<bool>(alive);
    }
    if (Pointer().CaptureMouseItem)
        return true;
    if (State.Has(qxstMakingSelection) && button == fw::mbLeft) {
        float cx = x, cy = y;
        // Only the copies are clamped. The search for the hot item below needs the true point,
        // which may lie outside the area.
        ClampToArea(*this, cx, cy);
        if (!root->State.Has(qxstLongTap)) {
            if (State.Has(qxstLineSelection))
                AdjustLineSelection(cx + hOffs, cy + vOffs);
            else
                AdjustSelectionByMode(cx + hOffs, cy + vOffs);
        }
        // Cleared before the host is told, so its handlers find the selection finished, and a move
        // they cause does not extend it.
        State.Exclude(qxstMakingSelection);
        State.Exclude(qxstLineSelection);
        Pointer().SelectingInfo.reset();
        if (!root->State.Has(qxstLongTap)) {
            SearchHotItem(x, y, hOffs, vOffs);
            if (!AnnounceMouseSelection())
                return false;
            Invalidate();
        }
    }
    root->State.Exclude(qxstLongTap);
    return button != fw::mbRight || !GetOptions().Has(qxoRClickDeselects)
        || CollapseSelectionToPoint(x + hOffs, y + vOffs, true);
}

bool TCustomQXFormattedData::ReleaseOverHotItem(
    fw::TMouseButton button, fw::TShiftState shift, float px, float py, int& itemNo)
{
    itemNo = -1;
    if (Pointer().LastDIMovedAbove < 0)
        return true;
    const TAliveLink alive(this);
    const TQXDrawLineInfo& dli = *DrawItems[Pointer().LastDIMovedAbove];
    itemNo = dli.ItemNo;
    RotateCoordsFromScreenToDoc(px, py, false, false);
    TCustomQXItemInfo* item = GetItem(itemNo);
    // The item needs its own weak link: a handler can delete it while the document lives on.
    const fw::Weak<TCustomQXItemInfo> itemAlive(item);
    item->MouseUp(button, shift, px - dli.Left, py - GetTransformedDItemTop(Pointer().LastDIMovedAbove), itemNo, this);
    if (!alive)
        return false;
    // The item's handling let the host change the document: the item may be gone, or elsewhere.
    if (!itemAlive || itemNo >= GetItemCount() || GetItem(itemNo) != item)
        itemNo = -1;
    return true;
}

// Returns true when there is nothing to focus as well as after focusing, and false only when the
// document was freed by the change of focus.
bool TCustomQXFormattedData::FocusClickedItem(int itemNo)
{
    TCustomQXItemInfo* item = GetItem(itemNo);
    auto* controlData = dynamic_cast<TQXControlData*>(GetAbsoluteRootData());
    if (!controlData || controlData->TabNavigation == qxtnNone || !item->GetBoolValueEx(qxbpAllowsFocus, GetQXStyle()))
        return true;
    const TAliveLink alive(this);
    AdjustFocus(itemNo, this, itemNo);
    if (alive)
        item->Focusing();
    return static_cast<bool>(alive);
}

bool TCustomQXFormattedData::RaiseMouseUpEvents(
    fw::TMouseButton button, fw::TShiftState shift, int itemNo, float x, float y)
{
    const TAliveLink alive(this);
    if (IsAssignedQXMouseUp())
        DoQXMouseUp(button, shift, itemNo, x, y);
    if (!alive)
        return false;
    if (button == fw::mbRight && IsAssignedQXRightClick()) {
        TQXUnicodeString word;
        int styleNo = 0, wordItemNo = -1, offs = 0;
        TCustomQXFormattedData* wordData = nullptr;
        FindWordAt(word, x, y, styleNo, wordItemNo, offs, wordData, true);
        // The word is looked up by the client point, but the host is given screen coordinates.
        const fw::TPointF screen = ClientToScreen({x, y});
        DoQXRightClick(word, styleNo, screen.X, screen.Y);
    }
    return static_cast<bool>(alive);
}

void TCustomQXFormattedData::MouseUp(fw::TMouseButton button, fw::TShiftState shift, float x, float y)
{
    TCustomQXData* root = GetAbsoluteRootData();
    // Where the view stood at the release: the handlers below may scroll it.
    const float hOffs = GetHOffs(), vOffs = GetVOffs();
    // The press fell inside the selection and the pointer did not move far enough to drag, so it
    // counts as a plain click and collapses the selection. Touch keeps the selection.
    if (button == fw::mbLeft && root->State.Has(qxstStartingDragDrop)) {
        root->State.Exclude(qxstStartingDragDrop);
        if (!shift.Has(fw::ssTouch) && !CollapseSelectionToPoint(x + hOffs, y + vOffs, false))
            return;
    }
    // Read before FinishMouseSelection, when a selection dragged out by this gesture already
    // exists, so a drag that ends on its starting hyperlink selects text instead of following it.
    bool selectionBefore = SelectionExists(true, true);
    if (!FinishMouseSelection(button, x, y, hOffs, vOffs))
        return;
    SearchHotItem(x, y, hOffs, vOffs);
    int itemNo = -1;
    if (!ReleaseOverHotItem(button, shift, x + hOffs, y + vOffs, itemNo) || Pointer().CaptureMouseItem)
        return;
    if (!selectionBefore && (button == fw::mbLeft || button == fw::mbRight) && itemNo >= 0 && !FocusClickedItem(itemNo))
        return;
    if (!RaiseMouseUpEvents(button, shift, itemNo, x, y))
        return;
    // A picture selected alone does not stop its hyperlink.
    if (selectionBefore && GetSelectedImage())
        selectionBefore = false;
    // The host's handlers above may have formatted the document again.
    if (button == fw::mbLeft && Pointer().LastJumpDIDowned >= 0
        && Pointer().LastJumpDIDowned == Pointer().LastDIMovedAbove && Pointer().LastJumpDIDowned < DrawItems.Count()
        && IsAssignedJump() && !selectionBefore)
        DoJump(GetItem(DrawItems[Pointer().LastJumpDIDowned]->ItemNo)->JumpID + FFirstJumpNo);
    Pointer().LastJumpDIDowned = -1;
    Pointer().ClickedDrawItemNo = -1;
}

void TCustomQXFormattedData::DblClick()
{
    // The word is found from a point of the control that shows the absolute root, in whose coordinates a
    // nested editor's document (a table cell's) has its origin.
    TCustomQXData* root = GetAbsoluteRootData();
    fw::TControl* control = root ? root->GetParentControl() : nullptr;
    if (!control)
        control = GetParentControl();
    if (control)
        DblClickAt(control->ScreenToLocal(QXGetCursorPos()));
}

void TCustomQXFormattedData::DblClickAt(fw::TPointF p)
{
    const TQXOptions options = GetOptions();
    const bool selectsWord = options.Has(qxoDblClickSelectsWord);
    // Stops when a double click has neither an event to raise nor a word to select.
    if ((options.Has(qxoSingleClick) || !IsAssignedQXDblClick()) && !selectsWord)
        return;
    TQXUnicodeString word;
    int styleNo = 0, itemNo = -1, offs = 0;
    TCustomQXFormattedData* wordData = nullptr;
    const bool found = FindWordAt(word, p.X, p.Y, styleNo, itemNo, offs, wordData, false);
    const TAliveLink alive(this);
    if (selectsWord && options.Has(qxoAllowSelection)) {
        if (found && wordData && itemNo >= 0 && itemNo < wordData->GetItemCount()) {
            TCustomQXItemInfo* item = wordData->GetItem(itemNo);
            // The word may lie in a cell, whose editor the host may close on its own.
            const TAliveLink wordAlive(wordData);
            // A word in text is selected by its length: offset 5 and a word of 4 characters give 5
            // to 9. Any other item, or empty text, is selected whole.
            if (item->StyleNo >= 0 && !item->ItemText.empty())
                wordData->SetSelectionBounds(itemNo, offs, itemNo, offs + static_cast<int>(word.size()));
            else
                wordData->SetSelectionBounds(
                    itemNo, wordData->GetOffsBeforeItem(itemNo), itemNo, wordData->GetOffsAfterItem(itemNo));
            if (!alive)
                return;
            // Ends any selecting in the document that holds the word, so that moving the mouse
            // does not stretch the new selection. The same is done for this document below, as the
            // two can differ.
            if (wordAlive)
                wordData->State.Exclude(qxstMakingSelection);
        }
        State.Exclude(qxstMakingSelection);
        CreateSelectionHandlesAfterMultiTap();
        DoQXDblClick(word, styleNo);
        if (alive)
            Invalidate();
        return;
    }
    DoQXDblClick(word, styleNo);
}

void TCustomQXFormattedData::TripleClick()
{
    // Passes the click down to the chosen inner document, which repeats the test, so the innermost
    // one handles it.
    if (auto* chosen = dynamic_cast<TCustomQXFormattedData*>(GetChosenQXData()); chosen && chosen != this) {
        chosen->TripleClick();
        return;
    }
    const TQXOptions options = GetOptions();
    if (!options.Has(qxoDblClickSelectsWord) || !options.Has(qxoAllowSelection))
        return;
    int s = -1, so = 0, e = -1, eo = 0;
    GetSelectionBoundsEx(s, so, e, eo, true);
    if (s < 0 || e < 0)
        return;
    int first = s, last = e;
    // Widens the existing selection to whole paragraphs, so it relies on the word selected by the
    // preceding double click; without selection bounds nothing happens.
    ExpandToParaEx(s, e, first, last);
    const TAliveLink alive(this);
    SetSelectionBounds(first, GetOffsBeforeItem(first), last, GetOffsAfterItem(last));
    if (!alive)
        return;
    CreateSelectionHandlesAfterMultiTap();
    Invalidate();
}

// ---- Capture and temporary state ----

void TCustomQXFormattedData::SetMouseCapture(TCustomQXItemInfo* item, float& left, float& top)
{
    left = 0;
    top = 0;
    if (!item)
        return;
    const bool overItem = Pointer().LastDIMovedAbove >= 0 && Pointer().LastDIMovedAbove < DrawItems.Count()
        && GetItem(DrawItems[Pointer().LastDIMovedAbove]->ItemNo) == item;
    // An item can take the capture while the pointer is elsewhere. The hot index is moved to it
    // first, because SearchHotItem does not change the index during a capture and the following
    // mouse events are sent to the hot draw item.
    if (!overItem)
        Pointer().LastDIMovedAbove = DrawItemNoOf(*item);
    if (Pointer().LastDIMovedAbove >= 0 && Pointer().LastDIMovedAbove < DrawItems.Count()) {
        left = DrawItems[Pointer().LastDIMovedAbove]->Left;
        top = GetTransformedDItemTop(Pointer().LastDIMovedAbove);
    }
    Pointer().CaptureMouseItem = item;
}

void TCustomQXFormattedData::ReleaseMouseCapture(TCustomQXItemInfo* item)
{
    // Only the current holder can release the capture, so a late call from another item changes
    // nothing.
    if (item && FPointer && FPointer->CaptureMouseItem.Get() == item)
        FPointer->CaptureMouseItem = nullptr;
}

void TCustomQXFormattedData::ClearJumps(bool callEvent)
{
    ClearLastJump(callEvent);
}

void TCustomQXFormattedData::ResetTemporalMouseFields()
{
    // Every field of the pointer state goes back to its default but the rubber-band drawing, its mouse
    // position and the pressed hyperlink, which are kept.
    if (FPointer) {
        FPointer->ActiveItem = nullptr;
        FPointer->CaptureMouseItem = nullptr;
        FPointer->LastDIMovedAbove = -1;
        FPointer->LastJumpDIMovedAboveFirst = -1;
        FPointer->LastJumpDIMovedAboveLast = -1;
        FPointer->LastRaisedCP = nullptr;
        FPointer->ClickedDrawItemNo = -1;
        FPointer->SelectingInfo.reset();
    }
    for (TQXState flag : {qxstMakingSelection, qxstCaretFollowsMouse, qxstLineSelection, qxstDrawHover})
        State.Exclude(flag);
    FocusedItemNo = -1;
}

} // namespace folian
