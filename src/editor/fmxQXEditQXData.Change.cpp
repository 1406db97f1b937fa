// How every edit ends: the changed paragraphs (or the whole document) are formatted again, the caret goes back
// to where it was in item terms, the editor hears of the change; and the editor's hooks of painting and of
// formatting results.

#include "editor/fmxQXEditQXData.h"

#include "editor/fmxFolianEdit.h"
#include "framework/core/fwScopeGuard.h"
#include "items/fmxQXItem.h"
#include "style/fmxQXStyle.TextStyles.h"
#include "style/fmxQXStyle.h"
#include "viewer/fmxQXDragDropCaret.h"

namespace folian {

// ---- The change notification ----

void TQXEditQXData::ChangeEx(bool clearRedo)
{
    if (FResizer)
        CreateResizer();
    ResetUpDownMovingX();
    auto& editor = Editor();
    editor.SetModified(true);
    if (!State.Has(qxstDoNotClearCurTag))
        ClearCurTag();
    if (FPointer && !CaptureMouseItem())
        FPointer->LastDIMovedAbove = -1;
    // The editor is told last, when the modified flag, the resizer and the current tag are already
    // up to date for whatever it runs.
    editor.DoChange(clearRedo);
}

// ---- Reformatting after an edit ----

bool TQXEditQXData::NeedsFullReformat(float oldMinWidth, float newMinWidth) const
{
    // An item that kept its minimal width never needs the whole document. In a document 500 wide,
    // a change from 500 to 400 does, as the item may have been what held that width; so does 200
    // to 600, which no longer fits. A change from 200 to 400 touches neither limit, and its
    // paragraph is enough.
    return oldMinWidth != newMinWidth && (DocumentWidth <= oldMinWidth || DocumentWidth < newMinWidth);
}

// On failure itemNo is -1, except where the item conversion itself sets it, and PlaceCaretAtItem
// answers a negative number by going to the document start. ReformatEx can therefore ignore the
// result.
bool TQXEditQXData::GetCaretItemPosition(int& itemNo, int& itemOffs)
{
    itemNo = -1;
    itemOffs = 0;
    if (!CaretIsValid())
        return false;
    const auto* pos = CharEnds.Items(CaretOffs);
    // Draw items keep the item numbers of the last formatting, so after a deletion one may point
    // past the end of the items.
    if (DrawItems[pos->DrawItemNo]->ItemNo >= GetItemCount())
        return false;
    DrawItem2Item(pos->DrawItemNo, pos->Offset, itemNo, itemOffs);
    return itemNo >= 0;
}

void TQXEditQXData::PlaceCaretAtItem(int itemNo, int itemOffs)
{
    if (itemNo < 0 || itemNo >= GetItemCount() || DrawItems.IsEmpty()) {
        ResetCaretToDocumentStart();
        return;
    }
    int offs = 0;
    Item2DrawItem(itemNo, itemOffs, CaretDrawItemNo, offs, qxdpBetterBelow);
    // The item may have no draw item to stand on; the caret then goes to the start rather than
    // keep a negative draw item number.
    if (CaretDrawItemNo < 0) {
        ResetCaretToDocumentStart();
        return;
    }
    OnChangeCaretLine(offs - 2);
}

void TQXEditQXData::Reformat(
    bool fullFormat, bool forceFormat, bool noScroll, int itemNo, bool updateView, bool thisLevelOnly)
{
    int selStartNo = -1;
    int selEndNo = -1;
    int selStartOffs = 0;
    int selEndOffs = 0;
    // The bounds are taken in item terms, because formatting rebuilds the draw items and their
    // numbers would not survive it.
    StoreSelBounds(selStartNo, selEndNo, selStartOffs, selEndOffs, false);
    ReformatEx(fullFormat, forceFormat, noScroll, itemNo, updateView, thisLevelOnly, selStartNo, selStartOffs, selEndNo,
        selEndOffs);
}

void TQXEditQXData::ReformatEx(bool fullFormat, bool forceFormat, bool noScroll, int itemNo, bool updateView,
    bool thisLevelOnly, int selStartNo, int selStartOffs, int selEndNo, int selEndOffs)
{
    int caretItemNo = -1;
    int caretItemOffs = 0;
    // This must come before any formatting, while CharEnds and the draw items still describe where
    // the caret stands.
    GetCaretItemPosition(caretItemNo, caretItemOffs);

    bool formatted = false;
    if (fullFormat) {
        formatted
            = Format_(true, forceFormat, noScroll, 0, GetFormatCanvas(), nullptr, false, false, false, false, false);
        Invalidate();
    }
    // A full format that reports false falls back to formatting the paragraph, so the edit still
    // shows.
    if ((!fullFormat || !formatted) && !DrawItems.IsEmpty()) {
        int drawItemNo = -1;
        // An item wrapped over several lines has several draw items. When the caret is in the
        // edited item, its own draw item is used instead of looking one up.
        if (itemNo >= 0 && itemNo == caretItemNo && CaretDrawItemNo >= 0 && CaretDrawItemNo < DrawItems.Count())
            drawItemNo = CaretDrawItemNo;
        else if (itemNo >= 0 && itemNo < GetItemCount()) {
            int offs = 0;
            Item2DrawItem(itemNo, GetOffsBeforeItem(itemNo), drawItemNo, offs, qxdpBetterAbove);
        }
        // With no usable item the number is still -1 and becomes 0, so the first paragraph is
        // formatted. The check for empty draw items above keeps the upper limit from falling below
        // 0.
        drawItemNo = std::clamp(drawItemNo, 0, DrawItems.Count() - 1);
        FormatParas(drawItemNo, drawItemNo, 0, thisLevelOnly);
    }

    PlaceCaretAtItem(caretItemNo, caretItemOffs);
    // The selection comes back only if both of its end items still exist.
    if (selStartNo >= 0 && selEndNo >= 0 && selStartNo < GetItemCount() && selEndNo < GetItemCount())
        RestoreSelBounds(selStartNo, selEndNo, selStartOffs, selEndOffs, false);
    // Moving the caret may run handlers that destroy this object, so nothing of it may be touched
    // afterwards without asking the weak pointer.
    fw::Weak<TQXEditQXData> alive(this);
    ChangeCaret(false, updateView, false, updateView);
    if (alive)
        DoAfterFormatAndCaretPositioning(true);
}

// Call this before changing the item and hand the stored width to EndItemModify afterwards: the
// two widths together decide how much is formatted again.
void TQXEditQXData::BeginItemModify(int itemNo, float& modifyData)
{
    modifyData = CalculateMinItemWidthPlusEx(itemNo);
}

void TQXEditQXData::EndItemModify(int itemNo, float modifyData)
{
    int selStartNo = -1;
    int selEndNo = -1;
    int selStartOffs = 0;
    int selEndOffs = 0;
    StoreSelBounds(selStartNo, selEndNo, selStartOffs, selEndOffs, false);
    EndItemModifyEx(itemNo, modifyData, selStartNo, selStartOffs, selEndNo, selEndOffs);
}

void TQXEditQXData::EndItemModifyEx(
    int itemNo, float modifyData, int selStartNo, int selStartOffs, int selEndNo, int selEndOffs)
{
    const bool fullReformat = NeedsFullReformat(modifyData, CalculateMinItemWidthPlusEx(itemNo));
    ReformatEx(fullReformat, true, false, itemNo, false, false, selStartNo, selStartOffs, selEndNo, selEndOffs);
}

// ---- The selection, and the end of formatting ----

void TQXEditQXData::DoOnSelection(bool allowScrolling)
{
    Editor().Selecting();
    const int count = DrawItems.Count();
    // A selection that ends on a list marker is moved to the start of the draw item after it, so
    // that the caret taken from it below does not stand on the marker. The offset is read after
    // the number has moved, since it belongs to the new draw item.
    if (FSelEndNo >= 0 && FSelEndNo + 1 < count && GetItem(DrawItems[FSelEndNo]->ItemNo)->StyleNo == qxikListMarker) {
        ++FSelEndNo;
        FSelEndOffs = GetOffsBeforeDrawItem(FSelEndNo);
    }
    if (FSelEndNo >= 0 && FSelEndNo < count) {
        CaretDrawItemNo = FSelEndNo;
        OnChangeCaretLine(FSelEndOffs - 2);
    }
    CreateResizer();
    fw::Weak<TQXEditQXData> alive(this);
    ChangeCaret(false, allowScrolling, false, false);
    if (alive)
        ResetAniBackground();
}

void TQXEditQXData::DoAfterFormatAndCaretPositioning(bool updateControl)
{
    // Only the outermost document reports the placed caret to the host; nested ones just update
    // the view.
    if (GetAbsoluteRootData() == this)
        if (auto* host = GetPaginexInterface())
            host->CaretPlaced(this);
    if (updateControl)
        UpdateView();
}

void TQXEditQXData::LockSelectionEvents()
{
    Inherited::LockSelectionEvents();
    if (auto* events = GetRootEditEvents())
        events->LockOnCaretMove();
}

void TQXEditQXData::UnlockSelectionEvents()
{
    Inherited::UnlockSelectionEvents();
    if (auto* events = GetRootEditEvents())
        events->UnlockOnCaretMove();
}

void TQXEditQXData::Formatted(int firstItemNo, int lastItemNo, bool unused, bool skippedFormatting)
{
    Inherited::Formatted(firstItemNo, lastItemNo, unused, skippedFormatting);
    // The line is given only when nothing is drawn and no item is visible. This also ends the
    // recursion: the Format call below comes back here, but the new line has a visible style by
    // then.
    if (!DrawItems.IsEmpty() || GetFirstNonHiddenItemNo() >= 0)
        return;
    // An editor always shows a line to type in. When every text style is hidden there is none to give it.
    if (const int styleNo = LineToTypeInStyle(); styleNo >= 0) {
        AddLineToTypeIn(styleNo);
        Format(false, false, nullptr);
    }
}

int TQXEditQXData::LineToTypeInStyle()
{
    auto* style = GetQXStyle();
    auto* textStyles = style ? style->TextStyles() : nullptr;
    for (int styleNo = 0; textStyles && styleNo < textStyles->Count(); ++styleNo)
        if (!textStyles->Items(styleNo)->Options.Has(qxteoHidden))
            return styleNo;
    return -1;
}

void TQXEditQXData::AddLineToTypeIn(int styleNo)
{
    // The edit (or its undo) that hid the last visible item owns the step being recorded: the line joins it,
    // so that undoing the edit takes the line away again.
    TQXUndoList* list = GetUndoList();
    // With no undo step to join, the line is added directly and reported through
    // LineToTypeInGiven.
    if (!list || !list->CanAddInfo()) {
        AddNLW({}, styleNo, 0, {}, false);
        LineToTypeInGiven(*GetItem(GetItemCount() - 1));
        return;
    }
    auto item = QXItemFactory().TextItemClass.Create(this);
    item->StyleNo = styleNo;
    item->ParaNo = 0;
    item->SetSameAsPrev(false);
    TQXUnicodeString text;
    bool fullReformat = false;
    // The reformat answer is dropped because Formatted calls Format as soon as this returns.
    Do_InsertItem(GetItemCount(), text, std::move(item), false, fullReformat);
}

bool TQXEditQXData::TakeBackLineToTypeIn(const TCustomQXItemInfo* line)
{
    const int last = GetItemCount() - 1;
    // The line is compared by address before anything is read from it, so a pointer to an item
    // that is no longer last is not followed. A line that is the only item stays.
    if (!line || last < 1 || GetItem(last) != line)
        return false;
    // Only the line as it was given: anything done to it since is the user's, and stays.
    const bool asGiven = line->StyleNo >= 0 && line->StyleNo == LineToTypeInStyle() && GetItemTextW(last).empty()
        && line->ParaNo == 0 && IsParaStart(last) && !line->GetPageBreakBefore() && !line->Checkpoint
        && line->Tag.empty();
    if (!asGiven)
        return false;
    // One visible item among the others is enough to keep the line.
    for (int i = 0; i < last; ++i)
        if (!IsHidden(i))
            return false;
    DeleteItems(last, 1);
    return true;
}

void TQXEditQXData::LoadFormattingFromStream(fw::TStream& stream)
{
    Inherited::LoadFormattingFromStream(stream);
    State.Exclude(qxstEditorUnformatted);
    if (DrawItems.IsEmpty()) {
        CharEnds.Clear();
        CaretDrawItemNo = -1;
        CaretOffs = -1;
        return;
    }
    CaretDrawItemNo = 0;
    OnChangeCaretLine(GetOffsBeforeDrawItem(0) - 2);
    // CaretOffs is an index into CharEnds, not an item offset. It is set after the line change so
    // that the caret ends at the first position of the line.
    CaretOffs = 0;
    ChangeCaret(false, false, false, false);
}

// ---- Painting hooks ----

void TQXEditQXData::PostPaintTo(TQXFMXCanvas& qxCanvas, float xShift, float yShift, int firstDrawItemNo,
    int lastDrawItemNo, bool printMode, bool strictTop, bool strictBottom, const TQXFMXCoordList* yCoords)
{
    Inherited::PostPaintTo(
        qxCanvas, xShift, yShift, firstDrawItemNo, lastDrawItemNo, printMode, strictTop, strictBottom, yCoords);
    PaintResizer(qxCanvas, xShift, yShift, firstDrawItemNo, lastDrawItemNo, printMode);
    auto& editor = Editor();
    if (printMode || !editor.OnDrawCurrentLine || GetInplaceEditor() || CaretDrawItemNo < firstDrawItemNo
        || CaretDrawItemNo > lastDrawItemNo || CaretDrawItemNo >= DrawItems.Count() || firstDrawItemNo < 0)
        return;
    int startItemNo = -1;
    int startOffs = 0;
    int endItemNo = -1;
    int endOffs = 0;
    // The handler gets the item range of everything painted in this pass, not of the caret's line;
    // only the rectangle describes that line.
    DrawItem2Item(firstDrawItemNo, GetOffsBeforeDrawItem(firstDrawItemNo), startItemNo, startOffs);
    DrawItem2Item(lastDrawItemNo, GetOffsAfterDrawItem(lastDrawItemNo), endItemNo, endOffs);
    float lineTop = 0;
    float lineBottom = 0;
    int lineFirst = 0;
    int lineLast = 0;
    GetLineVerticalBoundsOrigEx(CaretDrawItemNo, lineTop, lineBottom, lineFirst, lineLast);
    if (yCoords && lineFirst < yCoords->Count()) {
        // Lines drawn in another order: the line's top and bottom as painted.
        const float top = GetTransformedY(lineTop, lineTop, lineBottom);
        const float bottom = GetTransformedY(lineBottom, lineTop, lineBottom);
        // The transformation may turn the line over, so the smaller value becomes the top.
        lineTop = std::min(top, bottom);
        lineBottom = std::max(top, bottom);
    }
    // Document coordinates become canvas ones by taking off the shift: a line from 120 to 140 with
    // yShift 100 is handed over as 20 to 40.
    const fw::TRectF rect(-xShift, lineTop - yShift, GetAreaWidth() - xShift, lineBottom - yShift);
    auto* root = editor.GetRootEditor();
    editor.OnDrawCurrentLine(
        root ? root : &editor, qxCanvas, this, startItemNo, startOffs, endItemNo, endOffs, rect, false);
}

void TQXEditQXData::DoMeasureCaret(fw::TRectF& r)
{
    // The handler starts from the stored rectangle and may alter it; without a handler that
    // rectangle is the answer.
    r = FCustomCaretRect;
    auto& editor = Editor();
    if (editor.OnMeasureCustomCaret) {
        auto* root = editor.GetRootEditor();
        editor.OnMeasureCustomCaret(root ? root : &editor, r);
    }
}

// ---- Live spelling ----

void TQXEditQXData::LaterSetBackLiveSpellingTo(int itemNo, int offs, bool clearPainters)
{
    // A deletion that leaves no items passes -1 here. The range check then skips the painters, but
    // the viewer is still told.
    if (clearPainters && itemNo >= 0 && itemNo < GetItemCount())
        GetItem(itemNo)->ClearWordPainters(offs - 1);
    Viewer().LaterSetBackLiveSpellingTo(this, itemNo, offs);
}

void TQXEditQXData::LiveSpellingCheckCurrentItem()
{
    // The check starts from the top-level editor's data, which may be that of a nested editor
    // rather than this one.
    TCustomFolianEdit* top = Editor().GetTopLevelEditor();
    TQXEditQXData* data = top ? top->EditData() : nullptr;
    if (!data)
        return;
    Viewer().LiveSpellingCheckCurrentItem(data, data->GetCurItemNo());
}

// ---- The drop caret ----

TQXDragDropCaretInfo* TQXEditQXData::GetDragDropCaretInfo()
{
    if (IsRoot())
        return FDragDropCaretInfo.get();
    auto* root = dynamic_cast<TQXEditQXData*>(GetAbsoluteRootData());
    // The root keeps the one drop caret for all nested documents. Comparing with this object stops
    // the call from recursing into itself.
    return root && root != this ? root->GetDragDropCaretInfo() : nullptr;
}

void TQXEditQXData::CreateDragDropCaretInfo()
{
    if (!IsRoot()) {
        if (auto* root = dynamic_cast<TQXEditQXData*>(GetAbsoluteRootData()); root && root != this)
            root->CreateDragDropCaretInfo();
        return;
    }
    if (!FDragDropCaretInfo) {
        FDragDropCaretInfo = fw::Make<TQXDragDropCaretInfo>();
        fw::TRectangle& shape = FDragDropCaretInfo->Rectangle();
        if (auto* style = GetQXStyle()) {
            shape.Stroke.Color = style->SelColor();
            shape.Fill = fw::TBrush(fw::bkSolid, style->SelTextColor());
        }
        shape.SetParent(&Viewer());
    }
    // Each create needs its own release: after two creates the count is 2, the first release
    // leaves the shape in place and the second destroys it.
    ++FDragDropCaretInfo->RefCount;
}

void TQXEditQXData::ReleaseDragDropCaretInfo()
{
    if (!IsRoot()) {
        if (auto* root = dynamic_cast<TQXEditQXData*>(GetAbsoluteRootData()); root && root != this)
            root->ReleaseDragDropCaretInfo();
        return;
    }
    if (FDragDropCaretInfo && --FDragDropCaretInfo->RefCount <= 0)
        FDragDropCaretInfo.reset();
}

// ---- Answers to the formatted data ----

bool TQXEditQXData::GetForceFieldHighlight()
{
    if (IsRoot())
        return Editor().FForceFieldHighlight;
    auto* root = dynamic_cast<TCustomQXFormattedData*>(GetAbsoluteRootData());
    // The root need only be formatted data here, not editor data, so the cast is wider than the
    // one used for the drop caret.
    return root && root != this && root->GetForceFieldHighlight();
}

fw::TCursor TQXEditQXData::GetNormalCursor()
{
    return IsReallyVerticalText() ? fw::crIBeam : Inherited::GetNormalCursor();
}

} // namespace folian
