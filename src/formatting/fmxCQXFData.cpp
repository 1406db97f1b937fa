// The formatted document's own fields and the hooks that it answers itself or through its root.

#include "formatting/fmxCQXFData.h"

#include "document/fmxQXDataRootPropsEx.h"
#include "framework/controls/fwControl.h"
#include "framework/controls/fwHost.h"
#include "framework/core/fwScopeGuard.h"
#include "graphics/fmxQXFontCache.h"
#include "items/fmxQXItem.List.h"
#include "items/fmxQXItem.h"
#include "items/fmxQXItemTypes.h"

namespace folian {

namespace {

// Gives a formatted document its default answers to layout, mouse, selection and event hooks, and
// manages its selection and temporary formatting state. Many hooks are passed to the absolute root
// when that is another formatted document; otherwise they do nothing or return a neutral value
// such as null or false. Selection changes run through Deselect, which empties the state first and
// raises the event last. Changes to the items drop the selection first, because it refers to items
// by number. The formatting records can also be written to a stream and read back in the same
// order.
TCustomQXFormattedData* AsFormatted(TCustomQXData* data)
{
    // The class check guards the static cast, so null or a document of another class gives null.
    if (data && data->InheritsFrom(TCustomQXFormattedData::StaticClass()))
        return static_cast<TCustomQXFormattedData*>(data);
    return nullptr;
}

/// The document's root when that is another formatted document.
TCustomQXFormattedData* FormattedRoot(TCustomQXFormattedData& data)
{
    // A document that is its own root gives null here, which keeps a forwarding hook from calling
    // itself without end.
    auto* root = data.GetRootData();
    return root != &data ? AsFormatted(root) : nullptr;
}

/// The absolute root when that is another formatted document: the one that answers for the whole tree.
TCustomQXFormattedData* FormattedAbsRoot(TCustomQXFormattedData& data)
{
    auto* root = data.GetAbsoluteRootData();
    return root != &data ? AsFormatted(root) : nullptr;
}

} // namespace

// ---- Life ----

void TCustomQXFormattedData::Init()
{
    TCustomQXData::Init();
}

void TCustomQXFormattedData::Dispose()
{
    // Runs while the base class part is still intact, before Dispose takes that apart.
    ClearTemporal();
    TCustomQXData::Dispose();
}

TCustomQXFormattedData::TQXPointerState& TCustomQXFormattedData::Pointer()
{
    // Made on first use, so a document that never needs this state doesn't allocate it. Code that
    // only reads should go through PointerState instead.
    if (!FPointer)
        FPointer = std::make_unique<TQXPointerState>();
    return *FPointer;
}

const TCustomQXFormattedData::TQXPointerState& TCustomQXFormattedData::PointerState() const
{
    // One empty state shared by all documents without their own. It is const because a write to it
    // would show up in each of them.
    static const TQXPointerState none;
    return FPointer ? *FPointer : none;
}

TCustomQXFormattedData::TQXOnDemandState& TCustomQXFormattedData::OnDemand()
{
    if (!FOnDemand)
        FOnDemand = std::make_unique<TQXOnDemandState>();
    return *FOnDemand;
}

void TCustomQXFormattedData::ClearTemporal()
{
    DrawItems.Clear();
    ClearLastJump(false);
    nJmps = 0;
    ResetTemporalMouseFields();
    // Item numbers start at 0, so -1 means that no item has been formatted yet.
    LastItemFormatted = -1;
    DocumentHeight = 0;
}

// ---- Hooks answered here ----

fw::TCanvas* TCustomQXFormattedData::GetCanvas()
{
    // Asks the direct root, not the absolute one, so the question climbs one level at a time.
    auto* root = FormattedRoot(*this);
    return root ? root->GetCanvas() : nullptr;
}

TQXSoftPageBreakList* TCustomQXFormattedData::GetSoftPageBreaks()
{
    return ShownSoftPageBreaks();
}

void TCustomQXFormattedData::Formatted(int firstItemNo, int lastItemNo, bool /*unused*/, bool skippedFormatting)
{
    // A skipped pass raises no AfterFormatting event.
    if (skippedFormatting)
        return;
    if (auto* events = GetRootEvents())
        events->AfterFormatting(this, firstItemNo, lastItemNo);
}

bool TCustomQXFormattedData::GetFirstItemMarker(int& listNo, int& level)
{
    // Both outputs are set even though the answer is no, so a caller never reads stale numbers.
    listNo = -1;
    level = -1;
    return false;
}

void TCustomQXFormattedData::LiveSpellingCheckCurrentItem()
{
    if (GetFlags().Has(qxflRoot))
        return;
    if (auto* root = FormattedAbsRoot(*this))
        root->LiveSpellingCheckCurrentItem();
}

void TCustomQXFormattedData::CreateFontInfoCache(bool /*toFormatCanvas*/, TQXFMXCanvas& /*qxCanvas*/) { }

void TCustomQXFormattedData::DestroyFontInfoCache(TQXFontInfoCache*& /*cache*/)
{
    // Only the document that made a cache frees it; this class makes none.
}

TQXFontInfoCache* TCustomQXFormattedData::GetFontInfoCache(bool toFormatCanvas, TQXFMXCanvas& formatQXCanvas)
{
    // Uses AsFormatted rather than FormattedRoot, so a document that is its own root asks itself.
    // That cannot loop, because the call goes to GetFontInfoCacheFor, which also receives the
    // asking document.
    auto* root = AsFormatted(GetRootData());
    return root ? root->GetFontInfoCacheFor(toFormatCanvas, formatQXCanvas, *this) : nullptr;
}

TQXFontInfoCache* TCustomQXFormattedData::GetFontInfoCacheFor(
    bool /*toFormatCanvas*/, TQXFMXCanvas& /*formatQXCanvas*/, TCustomQXFormattedData& /*askingData*/)
{
    return nullptr;
}

bool TCustomQXFormattedData::AllowAnimation()
{
    auto* root = FormattedAbsRoot(*this);
    return root && root->AllowAnimation();
}

void TCustomQXFormattedData::InsertAnimator(TQXAnimator*& animator)
{
    if (auto* root = FormattedAbsRoot(*this))
        root->InsertAnimator(animator);
}

void TCustomQXFormattedData::ResetAniBackground()
{
    if (auto* root = FormattedAbsRoot(*this))
        root->ResetAniBackground();
}

void TCustomQXFormattedData::GetOrigin(float& left, float& top)
{
    left = 0;
    top = 0;
}

void TCustomQXFormattedData::GetOriginEx(float& left, float& top)
{
    left = 0;
    top = 0;
}

void TCustomQXFormattedData::GetOriginForInsertedControls(float& left, float& top)
{
    left = 0;
    top = 0;
}

float TCustomQXFormattedData::GetAreaWidthRot()
{
    // With vertical text the sides swap: an area 300 wide and 200 high is reported as 200 wide.
    return IsVerticalText() ? GetAreaHeight() : GetAreaWidth();
}

float TCustomQXFormattedData::GetWidthRot()
{
    return IsVerticalText() ? GetHeight() : GetWidth();
}

float TCustomQXFormattedData::GetHeightRot()
{
    return IsVerticalText() ? GetWidth() : GetHeight();
}

void TCustomQXFormattedData::GetPrerotatedSize(float& width, float& height)
{
    // Unlike the Rot methods, this gives the plain sizes whatever the text direction.
    width = GetWidth();
    height = GetHeight();
}

bool TCustomQXFormattedData::AllowChanging()
{
    // A root gets no permission from this default, and a nested document gets it only if its
    // absolute root agrees.
    if (GetFlags().Has(qxflRoot))
        return false;
    auto* root = FormattedAbsRoot(*this);
    return root && root->AllowChanging();
}

// ---- Hooks answered by the absolute root ----

bool TCustomQXFormattedData::IsAssignedQXRightClick()
{
    auto* root = FormattedAbsRoot(*this);
    return root && root->IsAssignedQXRightClick();
}

bool TCustomQXFormattedData::IsAssignedQXDblClick()
{
    auto* root = FormattedAbsRoot(*this);
    return root && root->IsAssignedQXDblClick();
}

void TCustomQXFormattedData::DoGetItemCursor(TCustomQXFormattedData* qxData, int itemNo, fw::TCursor& cursor)
{
    // Without another formatted root the cursor passed in keeps its value.
    if (auto* root = FormattedAbsRoot(*this))
        root->DoGetItemCursor(qxData, itemNo, cursor);
}

void TCustomQXFormattedData::DoCurrentTextStyleConversion(
    int& styleNo, int paraStyleNo, int itemNo, int userData, bool toWholeParagraphs)
{
    // For a root, styleNo stays as the caller passed it.
    if (GetFlags().Has(qxflRoot))
        return;
    if (auto* root = FormattedAbsRoot(*this))
        root->DoCurrentTextStyleConversion(styleNo, paraStyleNo, itemNo, userData, toWholeParagraphs);
}

TQXDragDropCaretInfo* TCustomQXFormattedData::GetDragDropCaretInfo()
{
    auto* root = FormattedAbsRoot(*this);
    return root ? root->GetDragDropCaretInfo() : nullptr;
}

TQXFMXSelectionHandles* TCustomQXFormattedData::GetFMXSelectionHandles()
{
    auto* root = FormattedAbsRoot(*this);
    return root ? root->GetFMXSelectionHandles() : nullptr;
}

void TCustomQXFormattedData::UnassignChosenQXData(TCustomQXFormattedData* /*qxData*/)
{
    // Done whichever document is passed in, as the argument is not looked at.
    State.Include(qxstForceStyleChangeEvent);
}

bool TCustomQXFormattedData::IsMouseResizingPossible()
{
    auto* root = FormattedAbsRoot(*this);
    return root && root->IsMouseResizingPossible();
}

void TCustomQXFormattedData::SetControlHint(const TQXUnicodeString& hint)
{
    if (auto* root = FormattedAbsRoot(*this))
        root->SetControlHint(hint);
}

void TCustomQXFormattedData::DoSelect()
{
    if (auto* root = FormattedAbsRoot(*this))
        root->DoSelect();
}

void TCustomQXFormattedData::DoQXDblClick(const TQXUnicodeString& clickedWord, int styleNo)
{
    if (auto* root = FormattedAbsRoot(*this))
        root->DoQXDblClick(clickedWord, styleNo);
}

void TCustomQXFormattedData::DoQXRightClick(const TQXUnicodeString& clickedWord, int styleNo, float x, float y)
{
    if (auto* root = FormattedAbsRoot(*this))
        root->DoQXRightClick(clickedWord, styleNo, x, y);
}

bool TCustomQXFormattedData::CanStartDragging()
{
    auto* root = FormattedAbsRoot(*this);
    return root && root->CanStartDragging();
}

void TCustomQXFormattedData::CreateSelectionHandlesAfterMultiTap()
{
    if (auto* root = FormattedAbsRoot(*this))
        root->CreateSelectionHandlesAfterMultiTap();
}

void TCustomQXFormattedData::SetClickCoords(float x, float y)
{
    // The parameters are copies, so the conversion affects what the root receives and not the
    // caller's values. It has to come before the forwarding.
    RotateCoordsFromDocToScreen(x, y, qxtrbAbsRoot);
    if (auto* root = FormattedAbsRoot(*this))
        root->SetClickCoords(x, y);
}

bool TCustomQXFormattedData::CanStartDragBecauseMouseMoved(float x, float y)
{
    RotateCoordsFromDocToScreen(x, y, qxtrbAbsRoot);
    auto* root = FormattedAbsRoot(*this);
    return root && root->CanStartDragBecauseMouseMoved(x, y);
}

void TCustomQXFormattedData::SetCursor(fw::TCursor cursor)
{
    // Sets the cursor only when it differs, which spares the control needless updates on repeated
    // mouse moves.
    if (auto* control = GetParentControl(); control && control->Cursor() != cursor)
        control->SetCursor(cursor);
}

void TCustomQXFormattedData::LockSelectionEvents()
{
    // Pair each call with UnlockSelectionEvents. Both act on the root's events object and do
    // nothing when there is none.
    if (auto* events = GetRootEvents())
        events->LockOnSelect();
}

void TCustomQXFormattedData::UnlockSelectionEvents()
{
    if (auto* events = GetRootEvents())
        events->UnlockOnSelect();
}

// ---- Selection state ----

void TCustomQXFormattedData::Deselect(TCustomQXItemInfo* newPartiallySelected, bool makeEvent)
{
    // Clearing focus, deselecting an item or raising the event can lead back here. The nested call
    // returns at once and raises no event of its own, even with makeEvent set.
    if (State.Has(qxstDeselecting))
        return;
    // With nothing selected, focused or partly selected there is nothing to clear and nothing is called
    // before the event, which is the last thing done: no link to this document is needed to outlive it.
    // A table asks this of every cell whenever its own selection changes.
    const bool nothingToClear = FSelStartNo < 0 && FSelEndNo < 0 && FSelStartOffs == 0 && FSelEndOffs == 0
        && !State.Has(qxstMakingSelection) && !State.Has(qxstLineSelection) && FocusedItemNo < 0
        && !PartialSelectedItem();
    // A focused item alone is enough to take the long way: with no selection but FocusedItemNo at
    // 3, that item still has to lose its focus.
    if (nothingToClear) {
        if (makeEvent)
            DoSelect();
        return;
    }
    State.Include(qxstDeselecting);
    // A host's handler may close the editor meanwhile, which frees this document.
    fw::Weak<TCustomQXFormattedData> alive(this);
    // Resets the flag on every way out. The flag lives in the document, so it may be touched only
    // while the document exists.
    fw::ScopeGuard leave([&] {
        if (alive)
            State.Exclude(qxstDeselecting);
    });
    State.Exclude(qxstMakingSelection);
    State.Exclude(qxstLineSelection);
    // The bounds are emptied before any item is called, so code reached from ClearFocus or
    // DeselectPartial already sees no selection.
    FSelStartNo = -1;
    FSelEndNo = -1;
    FSelStartOffs = 0;
    FSelEndOffs = 0;
    // The number is checked against the count too: with 3 items, a FocusedItemNo of 3 reaches no
    // item and is just reset.
    if (FocusedItemNo >= 0 && FocusedItemNo < GetItemCount())
        GetItem(FocusedItemNo)->ClearFocus();
    FocusedItemNo = -1;
    DeselectPartiallySelectedItem(newPartiallySelected);
    // The guard has not run yet, so qxstDeselecting is still set during this event and a handler
    // that calls Deselect gets an immediate return.
    if (makeEvent && alive)
        DoSelect();
}

void TCustomQXFormattedData::DeselectPartiallySelectedItem(TCustomQXItemInfo* newPartiallySelected)
{
    auto* current = PartialSelectedItem();
    // An item that is about to be partly selected again keeps its inner selection.
    if (current && current != newPartiallySelected) {
        // Forgotten before it is told, so that anything DeselectPartial calls no longer finds it
        // as the partly selected item.
        FPointer->PartialSelectedItem = nullptr;
        current->DeselectPartial();
    }
}

void TCustomQXFormattedData::SetPartialSelectedItem(TCustomQXItemInfo* item)
{
    // Choosing the same item again raises no events.
    if (PartialSelectedItem() == item)
        return;
    fw::Weak<TCustomQXFormattedData> alive(this);
    // Going from item A to item B normally raises two events: one from here once A is cleared, and
    // one below when B is in place.
    Deselect(item, true);
    // The event raised by Deselect may have freed this document, so no member may be used before
    // this check.
    if (!alive)
        return;
    Pointer().PartialSelectedItem = item;
    DoSelect();
}

void TCustomQXFormattedData::AdjustFocus(
    int newFocusedItemNo, TCustomQXFormattedData* /*topLevelQXData*/, int /*topLevelItemNo*/)
{
    // Only records the number; it neither focuses the new item nor clears the focus of the old
    // one.
    FocusedItemNo = newFocusedItemNo;
}

// ---- Container operations ----

void TCustomQXFormattedData::Clear()
{
    // Stays set through all the steps below, so code called from them can tell that the document
    // is being emptied.
    State.Include(qxstClearing);
    fw::ScopeGuard leave([&] { State.Exclude(qxstClearing); });
    ClearSoftPageBreaks();
    // Must come before the items go, since the focused and partly selected items are still called
    // here.
    Deselect(nullptr, true);
    // Draw items refer to items by number, so they are dropped before the base class removes the
    // items.
    ClearTemporal();
    TCustomQXData::Clear();
}

void TCustomQXFormattedData::DeleteItems(int firstItemNo, int count)
{
    // Selection and focus are kept as item numbers, which would point at other items after the
    // deletion. No selection event is raised by this step.
    Deselect(nullptr, false);
    // A cell editor hands its items back to the item that it edits: before that item can go.
    DestroyInplaceEditor();
    TCustomQXData::DeleteItems(firstItemNo, count);
}

void TCustomQXFormattedData::InternalFreeItem(fw::Owned<TCustomQXItemInfo> item, bool clearing)
{
    if (item) {
        // Pointer state that was never made holds no references, and it is not created just to be
        // checked. Existing references to the item are dropped before ownership passes to the base
        // class.
        if (FPointer) {
            if (FPointer->CaptureMouseItem.Get() == item.get())
                FPointer->CaptureMouseItem = nullptr;
            if (FPointer->ActiveItem.Get() == item.get())
                FPointer->ActiveItem = nullptr;
            // LastRaisedCP is tested first, so an item without a checkpoint does not match an
            // empty reference.
            if (FPointer->LastRaisedCP && item->Checkpoint == FPointer->LastRaisedCP.Get())
                FPointer->LastRaisedCP = nullptr;
        }
    }
    TCustomQXData::InternalFreeItem(std::move(item), clearing);
}

void TCustomQXFormattedData::QXFGetLimits(TQXFSaveScope scope, int& startItemNo, int& endItemNo, int& startOffs,
    int& endOffs, TQXPaintItemPart*& startPart, TQXPaintItemPart*& endPart, TCustomQXItemInfo*& selectedItem)
{
    // Only the selection scope needs the state kept here; the base class works out the limits for
    // the others.
    if (scope != qxfss_Selection) {
        TCustomQXData::QXFGetLimits(
            scope, startItemNo, endItemNo, startOffs, endOffs, startPart, endPart, selectedItem);
        return;
    }
    startPart = nullptr;
    endPart = nullptr;
    selectedItem = PartialSelectedItem();
    // A partly selected item stands for the whole selection: it is both first and last item, with
    // offsets from before it to after it. A non-null selectedItem tells the caller of this case.
    if (selectedItem) {
        startItemNo = endItemNo = GetItemNo(selectedItem);
        startOffs = GetOffsBeforeItem(startItemNo);
        endOffs = GetOffsAfterItem(endItemNo);
        return;
    }
    StoreSelBounds(startItemNo, endItemNo, startOffs, endOffs, true);
}

// ---- Small operations ----

bool TCustomQXFormattedData::IsItemSelectedOnSingleClick(int itemNo)
{
    // A resizable item counts only while mouse resizing is possible, whereas floating or
    // click-select is enough alone. The item number must be valid, as it is not checked.
    const auto* item = GetItem(itemNo);
    return (item->GetBoolValue(qxbpResizable) && IsMouseResizingPossible()) || item->GetBoolValue(qxbpFloating)
        || item->GetBoolValue(qxbpClickSelect);
}

void TCustomQXFormattedData::Normalize()
{
    // Runs backwards so that a join doesn't shift the pairs still to be visited. With three
    // joinable items, 2 is joined to 1 and then 1 to 0. Fewer than two items leave the loop
    // unentered.
    for (int i = GetItemCount() - 1; i >= 1; --i)
        if (QX_CanConcateItems(i - 1, GetItem(i - 1), GetItem(i), false, false))
            SimpleConcate(i - 1, GetItem(i - 1), GetItem(i));
}

void TCustomQXFormattedData::Hiding()
{
    for (int i = 0; i < GetItemCount(); ++i)
        GetItem(i)->Hiding(this);
}

int TCustomQXFormattedData::GetItemPart(int itemNo, int offsetInItem, bool preferPartAfter)
{
    if (itemNo < 0 || itemNo >= GetItemCount())
        return -1;
    int drawItemNo = -1;
    int drawItemOffs = 0;
    Item2DrawItem(itemNo, offsetInItem, drawItemNo, drawItemOffs, qxdpStrict);
    if (drawItemNo < 0)
        return -1;
    // An offset on the border between two parts belongs to both. If parts 5 and 6 belong to this
    // item, part 6 starts at offset 11 and the lookup for 11 gave 5, preferPartAfter moves on to
    // 6.
    if (preferPartAfter && drawItemNo + 1 < DrawItems.Count() && DrawItems[drawItemNo + 1]->ItemNo == itemNo
        && DrawItems[drawItemNo + 1]->Offs == offsetInItem)
        ++drawItemNo;
    // Turns the document-wide number into one within the item, counted from 0: draw item 6 in an
    // item that starts at 5 gives 1. An item without a draw item gives -1.
    int first = GetItem(itemNo)->DrawItemNo;
    return first < 0 ? -1 : drawItemNo - first;
}

void TCustomQXFormattedData::GetMouseClientCoords(fw::TControl* control, float& x, float& y)
{
    // A host interface answers by itself; the platform's pointer position is only the fallback.
    if (auto* host = GetPaginexInterface()) {
        host->GetMouseClientCoords(control, x, y);
        return;
    }
    fw::TPointF p;
    if (auto* platform = fw::CurrentHost())
        p = platform->PointerPosition();
    // Without a control the position stays in screen coordinates.
    if (control)
        p = control->ScreenToLocal(p);
    x = p.X;
    y = p.Y;
}

void TCustomQXFormattedData::SaveFormattingToStream(fw::TStream& stream)
{
    // Outside printing the user's selection is collapsed while the records are written and put back after.
    TCustomQXFormattedData* chosen = nullptr;
    int startItemNo = -1;
    int startOffs = 0;
    int endItemNo = -1;
    int endOffs = 0;
    if (!GetFlags().Has(qxflPrinting)) {
        // The selection may belong to a nested document, so the bounds are taken from the chosen
        // one, or from this one if none is chosen.
        chosen = AsFormatted(GetAbsoluteRootData()->GetTopLevelChosenQXData());
        if (!chosen)
            chosen = this;
        // Has to read the bounds before they are overwritten below. Note the argument order: each
        // item number is followed by its offset, while RestoreSelBounds takes both item numbers
        // first.
        chosen->GetSelectionBoundsEx(startItemNo, startOffs, endItemNo, endOffs, false);
        if (!DrawItems.IsEmpty()) {
            FSelStartNo = FSelEndNo = 0;
            FSelStartOffs = FSelEndOffs = GetOffsBeforeDrawItem(0);
        }
    }
    // A guard puts the selection back even if a write throws. When printing, chosen stays null and
    // nothing is restored.
    fw::ScopeGuard restore([&] {
        if (!chosen)
            return;
        if (auto* editable = AsFormatted(chosen->Edit()))
            editable->RestoreSelBounds(startItemNo, endItemNo, startOffs, endOffs, false);
    });
    // The values are written without names or tags, so their order and types must match
    // LoadFormattingFromStream. A field added here must be read there at the same place.
    stream.WriteInt32(LastItemFormatted);
    stream.WriteValue(DocumentWidth);
    stream.WriteValue(DocumentHeight);
    stream.WriteValue(TextWidth);
    DrawItems.SaveToStream(stream, *Items());
}

void TCustomQXFormattedData::LoadFormattingFromStream(fw::TStream& stream)
{
    // Replaces the formatting fields directly and formats nothing. The draw items are read against
    // the current item list, so the matching items must already be in the document.
    LastItemFormatted = stream.ReadInt32();
    DocumentWidth = stream.ReadValue<float>();
    DocumentHeight = stream.ReadValue<float>();
    TextWidth = stream.ReadValue<float>();
    DrawItems.LoadFromStream(stream, *Items());
}

} // namespace folian
