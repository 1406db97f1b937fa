// Painting a formatted document: the frame of the pass, paragraph and text backgrounds and the non-text
// items. Text and special characters are painted in fmxCQXFData.PaintText.cpp.

#include "formatting/fmxCQXFData.h"

#include "document/fmxQXDataRootPropsEx.h"
#include "foundation/fmxQXColorFuncs.h"
#include "foundation/fmxQXFuncs.Graphics.h"
#include "framework/controls/fwControl.h"
#include "framework/core/fwScopeGuard.h"
#include "framework/drawing/fwBitmap.h"
#include "graphics/fmxQXGrIn.h"
#include "graphics/fmxQXGraphicsFM.h"
#include "items/fmxQXItem.h"
#include "style/fmxQXStyle.h"

#include <algorithm>

namespace folian {

namespace {

/// The pass paints a line band behind selected records when the style sheet selects whole lines.
bool UseLineSelection(TQXStyle& style, int selStartNo)
{
    // A negative start number means nothing is selected, so the style's line setting counts only
    // with a selection present.
    return selStartNo >= 0 && style.SelectionStyle() == qxssLines;
}

} // namespace

// Tops come from the transformed list when the pass has one, else from the record itself.
// ChoosePaintedRecords fills YCoords, so the result can be relied on only after it has run. The
// value is in document coordinates; callers subtract yshift to reach the canvas.
float TCustomQXFormattedData::GetDItemTop(const TQXPaintPassState& pass, int i)
{
    return pass.YCoords ? (*pass.YCoords)[i] : DrawItems[i]->Top;
}

// Expects `first` to be the first record of its line, because it looks forward and not back.
// Records on a line may differ in top and height, so both bounds are widened record by record:
// tops 100 and 95 with heights 20 and 30 and no extra space give 95 to 125. Extra space below
// counts, extra space above does not. The bounds stay in document coordinates.
void TCustomQXFormattedData::GetLineVerticalBounds(
    const TQXPaintPassState& pass, int first, float& lineTopY, float& lineBottomY)
{
    const auto* dli = DrawItems[first];
    lineTopY = GetDItemTop(pass, first);
    lineBottomY = lineTopY + dli->Height + dli->GetExtraSpaceBelow();
    for (int i = first + 1; i < DrawItems.Count() && !DrawItems[i]->FromNewLine; ++i) {
        const float top = GetDItemTop(pass, i);
        lineTopY = std::min(lineTopY, top);
        lineBottomY = std::max(lineBottomY, top + DrawItems[i]->Height + DrawItems[i]->GetExtraSpaceBelow());
    }
}

// Accepts any record of a line, unlike GetLineVerticalBounds: it first steps back to the line's
// start, stopping at record 0, then takes the smallest top up to the next line.
float TCustomQXFormattedData::GetLineTopY(const TQXPaintPassState& pass, int i)
{
    int first = i;
    while (first > 0 && !DrawItems[first]->FromNewLine)
        --first;
    float top = GetDItemTop(pass, first);
    for (int j = first + 1; j < DrawItems.Count() && !DrawItems[j]->FromNewLine; ++j)
        top = std::min(top, GetDItemTop(pass, j));
    return top;
}

// Moves FirstDLine on to the first line that has a record starting at or below the top of the
// clip. With a clip top of 100 and lines at 80, 110 and 130, it is set to the line at 80, then to
// the one at 110, which marks a visible record, and the line at 130 ends the search. FirstDLine
// thus stays on the first record of a line.
void TCustomQXFormattedData::AdjustFirstDLine(TQXPaintPassState& pass)
{
    bool foundVisible = false;
    for (int i = pass.FirstDLine; i <= pass.LastDLine; ++i) {
        const auto* dli = DrawItems[i];
        if (dli->FromNewLine) {
            if (foundVisible)
                return;
            pass.FirstDLine = i;
        }
        if (pass.UseClipRect && dli->Top >= pass.ShiftedClipRect.Top)
            foundVisible = true;
    }
}

// Does nothing for an opaque selection, which is shown by other means before or while the item is
// painted. The rectangle is in canvas coordinates, and the fill has to come after the item, since
// it tints what is already there.
void TCustomQXFormattedData::DrawTransparentSelectionRect(TQXPaintPassState& pass, const fw::TRectF& r)
{
    if (pass.SemitransparentSelection)
        pass.GraphicInterface->FillRectAlpha(
            pass.QXCanvas, r, pass.SelectionFillColor, pass.SelectionFillPhysicalOpacity);
}

void TCustomQXFormattedData::PaintTo(TQXFMXCanvas& qxCanvas, fw::TRectF clipRect, bool strictTop, bool strictBottom,
    bool inplaceOnMainCanvas, bool printMode, bool useWordPainters, float extraXOffs, float extraYOffs, int minDItemNo,
    int maxDItemNo, TQXPaintItemPart* minItemPart, TQXPaintItemPart* maxItemPart, bool forMetafile, bool noMetafiles)
{
    // Without a style there is nothing to measure or paint with; the helpers below use
    // pass.LQXStyle without testing it.
    auto* style = GetQXStyle();
    if (!style)
        return;
    TQXPaintPassState pass;
    pass.QXCanvas = &qxCanvas;
    pass.LQXStyle = style;
    pass.PrintMode = printMode;
    pass.UseWordPainters = useWordPainters;
    pass.ForMetafile = forMetafile;
    pass.NoMetafiles = noMetafiles;
    pass.InplaceOnMainCanvas = inplaceOnMainCanvas;
    pass.StrictBottom = strictBottom;
    pass.ExtraXOffs = extraXOffs;
    pass.ExtraYOffs = extraYOffs;
    pass.MinDItemNo = minDItemNo;
    pass.MaxDItemNo = maxDItemNo;
    pass.MinItemPart = minItemPart;
    pass.MaxItemPart = maxItemPart;
    // Reads QXCanvas and LQXStyle from the pass, so it has to follow the assignments above.
    InitPaintPass(pass);

    // Text is drawn with the glyphs measured while formatting: on the formatting canvas when it is another.
    fw::Owned<TQXFMXCanvas> ownFormatCanvas;
    pass.FormatQXCanvas = &qxCanvas;
    if (auto* formatCanvas = GetFormatCanvasEx(nullptr);
        formatCanvas && formatCanvas != pass.GraphicInterface->GetCanvas(&qxCanvas)) {
        ownFormatCanvas = InitCanvasForFormatting(formatCanvas);
        if (ownFormatCanvas) {
            pass.FormatQXCanvas = ownFormatCanvas.get();
            pass.FormatCanvasBegun = true;
        }
    }
    // Hands the formatting canvas back on leaving the method, including the early return when no
    // record is chosen. The guard does nothing if no separate canvas was set up.
    fw::ScopeGuard endFormatCanvas([&] {
        if (ownFormatCanvas)
            DoneCanvasForFormatting(std::move(ownFormatCanvas));
    });

    GetSelBounds(pass.StartNo, pass.EndNo, pass.StartOffs, pass.EndOffs, true);
    // The steps from here build on each other: the clip decides which records are chosen, and the
    // chosen range bounds the painting that follows.
    PlacePaintClip(pass, clipRect);
    pass.GraphicInterface->SetBrush(&qxCanvas, 0, 255);
    SetPaintDrawStates(pass);
    if (!ChoosePaintedRecords(pass, strictTop))
        return;

    // Runs before the other drawing for two reasons: backgrounds must lie under the content, and
    // the background walk lowers LastDLine to where the clip ends, which the later loops use as
    // their limit.
    DrawUnderRecords(pass);
    const TQXOptions options = GetOptions();
    if (ShownSoftPageBreaks() && options.Has(qxoShowPageBreaks))
        DrawSoftPageBreaks(pass);
    const float controlWidth = pass.LControl ? pass.LControl->Width() : 0;
    // DrawRecords overwrites pass.LastDLine with the last record it drew, so the end of the range
    // is kept here for the placeholder walk.
    const int lastDLine = pass.LastDLine;
    DrawRecords(pass, options, controlWidth);
    // The flag may have been raised during DrawRecords, so it is tested after it. Placeholders
    // painted now lie over the records.
    if (pass.Placeholders && !printMode)
        DrawPlaceholders(pass, lastDLine);
    if (!printMode && useWordPainters)
        DrawWordPainters(pass);
    if (!printMode && NotAddedCP && options.Has(qxoShowCheckpoints) && minDItemNo < DrawItems.Count())
        DrawCheckpointAtTheEnd(pass, controlWidth);
    // FirstDLine and LastDLine now span the records that were drawn, as DrawRecords left them, and
    // no longer the range chosen at the start.
    if (!printMode && useWordPainters)
        PaintSelectionHandles(qxCanvas, pass.XShift, pass.yshift, inplaceOnMainCanvas, pass.FirstDLine, pass.LastDLine);
    DrawMarkedText(qxCanvas, pass.XShift, pass.yshift);
    // A host's handler may close the editor from the painting that follows.
    const fw::Weak<TCustomQXFormattedData> alive(this);
    PostPaintTo(qxCanvas, pass.XShift, pass.yshift, pass.FirstDLine, pass.LastDLine, printMode, strictTop, strictBottom,
        pass.YCoords);
    // The test must stay ahead of PointerState(), which would otherwise be read from a destroyed
    // object.
    if (!alive)
        return;
    // A rubber-band image that is shown stays over the repainted document.
    if (PointerState().XorImageDrawn && PointerState().XORDrawing && !printMode)
        DrawXorOverlay(qxCanvas, true);
}

// Fills the parts of the pass that depend on the document, its style and the canvas. Margins and
// the text width are converted from standard pixels with PixelsPerInch, so that must be set before
// them, just as GraphicInterface must be set before MinLineWidth is asked for.
void TCustomQXFormattedData::InitPaintPass(TQXPaintPassState& pass)
{
    TQXStyle* style = pass.LQXStyle;
    pass.LControl = GetParentControl();
    pass.LColorMode = GetScreenColorMode();
    auto* rootProps = GetRootProperties();
    // A document without root properties is painted in light mode.
    pass.LDarkMode = rootProps && rootProps->DarkMode;
    pass.PixelsPerInch = GetPixelsPerInch();
    pass.LeftMargin = style->StandardPixelsToPixels(GetLeftMargin(), pass.PixelsPerInch);
    pass.RightMargin = style->StandardPixelsToPixels(GetRightMargin(), pass.PixelsPerInch);
    pass.MaxTextWidth = style->StandardPixelsToPixels(GetMaxTextWidth(), pass.PixelsPerInch);
    pass.GraphicInterface = &style->GetGraphicInterface();
    pass.MinLineWidth = pass.GraphicInterface->MinLineWidth(pass.QXCanvas);
}

// Sets two shifts in turn: one that brings the clip into document coordinates, then the one that
// brings records onto the canvas. For a clip of 10, 20, 110, 220 with a vertical offset of 300, no
// horizontal offset and no extra offsets, ShiftedClipRect becomes 0, 300, 100, 500; XShift ends at
// 0 and yshift at 300. A record with its top at 310 is then painted at 10.
void TCustomQXFormattedData::PlacePaintClip(TQXPaintPassState& pass, fw::TRectF clipRect)
{
    // A rectangle of four zeros stands for no clip at all, not for an empty one.
    const bool noClip = clipRect.Left == 0 && clipRect.Top == 0 && clipRect.Right == 0 && clipRect.Bottom == 0;
    // With rotation or reversed line order the clip is not used to choose records, so the pass
    // starts from the first record and is not cut off at the bottom.
    pass.UseClipRect = !noClip && !IsRotationUsed() && !IsLineOrderReversed();
    pass.ShiftedClipRect = clipRect;
    pass.Placeholders = QXAlwaysShowPlaceholders;
    pass.yshift = GetVOffs() - clipRect.Top;
    pass.XShift = GetHOffs() - clipRect.Left;
    // The clip is where the shown part of the document lies on the canvas; the caller has moved the canvas's
    // origin to its corner. Records are chosen by the shown part in document coordinates.
    if (pass.UseClipRect)
        pass.ShiftedClipRect = pass.ShiftedClipRect.Offset(pass.XShift, pass.yshift);
    // Must follow the offset of ShiftedClipRect above, which needs the shift still reduced by the
    // clip's corner. Adding the corner back leaves the scroll offset plus the extra offset.
    pass.yshift += clipRect.Top + pass.ExtraYOffs;
    pass.XShift += clipRect.Left + pass.ExtraXOffs;
    pass.ClipRect = clipRect.Offset(-clipRect.Left, -clipRect.Top);
}

// Collects the states that hold for the whole pass; each item's painting starts from a copy and
// adds its own. Printing shows special characters only if PGXPrintSpecialCharacters allows it.
void TCustomQXFormattedData::SetPaintDrawStates(TQXPaintPassState& pass)
{
    TQXStyle* style = pass.LQXStyle;
    pass.ShowSpecialCharacters = CanShowSpecialCharacters() && (PGXPrintSpecialCharacters || !pass.PrintMode);
    if (pass.UseWordPainters)
        pass.DefaultDrawState.Include(qxidsUseWordPainters);
    if (pass.LControl && pass.LControl->IsFocused()) {
        pass.DefaultTextDrawState.Include(qxtsControlFocused);
        pass.DefaultDrawState.Include(qxidsControlFocused);
    }
    if (pass.LControl && !pass.LControl->AbsoluteEnabled()) {
        pass.DefaultTextDrawState.Include(qxtstControlDisabled);
        pass.DefaultDrawState.Include(qxidsControlDisabled);
    }
    // The colour depends on the focus state, so it is asked for after that state has been included
    // above.
    pass.SelectionFillColor
        = GetActualColor(style->GetSelectionColor(pass.DefaultDrawState.Has(qxidsControlFocused), true));
    // An opacity of 100000 is fully opaque; a value below it switches the pass from filling behind
    // items to tinting over them.
    pass.SemitransparentSelection = style->SelOpacity() < 100000;
    pass.SelectionFillPhysicalOpacity = GetPhysicalOpacity(style->SelOpacity());
}

// Sets the range FirstDLine to LastDLine and the paragraph number at its start. Returns false when
// there is no record to paint, so that the code after it may index DrawItems with FirstDLine.
bool TCustomQXFormattedData::ChoosePaintedRecords(TQXPaintPassState& pass, bool strictTop)
{
    if (pass.UseClipRect)
        pass.FirstDLine = GetFirstVisible(pass.ShiftedClipRect.Top);
    else
        pass.FirstDLine = DrawItems.Count() > 0 ? 0 : -1;
    if (pass.FirstDLine < 0)
        return false;
    // The end is left at the last record for now; DrawParagraphsBacks lowers it once it has passed
    // the bottom of the clip.
    pass.LastDLine = DrawItems.Count() - 1;
    pass.YCoords = GetTransformedYCoords();
    if (strictTop)
        AdjustFirstDLine(pass);
    // Taken after AdjustFirstDLine, which may move the first record into another paragraph. The
    // walks over the records carry the paragraph number forward from this one.
    pass.FirstParaNo = GetItemParaEx(DrawItems[pass.FirstDLine]->ItemNo);
    return true;
}

void TCustomQXFormattedData::DrawUnderRecords(TQXPaintPassState& pass)
{
    DrawParagraphsBacks(pass);
    // Floating items that belong to records above the range are painted here, as DrawRecords
    // starts at FirstDLine. The false argument leaves out the line to their anchor, and -1 makes
    // DrawNonText look the paragraph up itself.
    if (pass.FirstDLine >= 1) {
        TQXIntegerList floatingAbove;
        DrawItems.AssignFloatingAboveDrawItem(pass.FirstDLine, floatingAbove);
        for (int k = 0; k < floatingAbove.Count(); ++k)
            if (floatingAbove[k] >= pass.MinDItemNo && floatingAbove[k] <= pass.MaxDItemNo)
                DrawNonText(pass, false, floatingAbove[k], -1);
    }
    // Comes after the paragraph backgrounds so that text backgrounds lie over them. With the
    // simple kind and no handler this extra walk is skipped.
    if (pass.LQXStyle->OnDrawTextBack || pass.LQXStyle->TextBackgroundKind() != qxtbkSimple)
        DrawTextBacks(pass);
}

void TCustomQXFormattedData::DrawRecords(TQXPaintPassState& pass, TQXOptions options, float controlWidth)
{
    TQXStyle* style = pass.LQXStyle;
    // The limit is copied because the loop writes pass.LastDLine for each record it draws.
    const int lastLine = pass.LastDLine;
    int paraNo = pass.FirstParaNo;
    for (int i = pass.FirstDLine; i <= lastLine; ++i) {
        auto* dli = DrawItems[i];
        // The paragraph is followed through the records that are not drawn too.
        if (i > pass.FirstDLine)
            paraNo = GetItemParaEx2(dli->ItemNo, paraNo);
        // A record that would be cut by the bottom edge is left out: with the clip ending at 500,
        // a top of 480 and a height of 30 reach 510. The loop goes on, since a lower record beside
        // it on the same line may still fit.
        if (pass.StrictBottom && pass.UseClipRect && dli->Top + dli->Height > pass.ShiftedClipRect.Bottom)
            continue;
        if (i < pass.MinDItemNo)
            continue;
        if (i > pass.MaxDItemNo)
            break;
        pass.LastDLine = i;
        // Measured at the first record of a line and kept in the pass, where the line's other
        // records find the band for their selection.
        if (dli->FromNewLine && UseLineSelection(*style, FSelStartNo))
            GetLineVerticalBounds(pass, i, pass.LineTopY, pass.LineBottomY);
        pass.dli = dli;
        pass.li = GetItem(dli->ItemNo);
        const int styleNo = GetActualStyle(pass.li);
        // An item can be spread over several records. Its page break and checkpoint belong to the
        // first of them, or they would be repeated on each line the item takes.
        const bool itemStart = i == 0 || DrawItems[i - 1]->ItemNo != dli->ItemNo;
        if (itemStart && pass.li->GetPageBreakBefore() && options.Has(qxoShowPageBreaks)) {
            style->DrawPageBreak(*pass.QXCanvas, GetLineTopY(pass, i) - pass.yshift - 1, pass.XShift, qxpbPageBreak,
                pass.LControl, this, dli->ItemNo);
            // Text styles are numbered from 0, so -1 matches none and the next text does not count
            // on a style left over from before this drawing.
            pass.LastDrawnStyleNo = -1;
        }
        if (itemStart && !pass.PrintMode && pass.li->Checkpoint && options.Has(qxoShowCheckpoints)) {
            style->DrawCheckpoint(*pass.QXCanvas, dli->Left - pass.XShift, GetDItemTop(pass, i) - pass.yshift, 0,
                controlWidth, this, dli->ItemNo, pass.XShift, pass.li->Checkpoint->RaiseEvent, pass.LControl);
            pass.LastDrawnStyleNo = -1;
        }
        // The handler gets the link's rectangle in document coordinates, without the shift, once
        // for each record of the item.
        if (pass.li->GetBoolValueEx(qxbpJump, style))
            if (auto* events = GetRootEvents())
                events->DoDrawHyperlink(this, dli->ItemNo,
                    fw::TRectF(
                        dli->Left, GetDItemTop(pass, i), dli->Left + dli->Width, GetDItemTop(pass, i) + dli->Height));
        if (styleNo >= 0) {
            DrawTextItem(pass, i, paraNo);
            continue;
        }
        // Placeholders are not painted in this walk. It just notes whether at least one has to be
        // shown, and DrawPlaceholders then paints them over the finished records.
        if (pass.li->GetBoolValue(qxbpPlaceholder)) {
            pass.Placeholders = pass.Placeholders
                || (pass.ShowSpecialCharacters && QXVisibleSpecialCharacters.Has(qxscPlaceholders))
                || pass.li == ActiveItem();
        } else
            DrawNonText(pass, true, i, paraNo);
        if (pass.ShowSpecialCharacters && QXVisibleSpecialCharacters.Has(qxscParagraph))
            DrawParaMark(pass, i, paraNo, true);
        // An item whose painting changes the canvas font makes the remembered text style stale.
        if (pass.li->GetBoolValue(qxbpDrawingChangesFont))
            pass.LastDrawnStyleNo = -1;
    }
}

// Walks the range again with the end that PaintTo saved. The paragraph number is followed through
// each record, skipped ones too, as in DrawRecords.
void TCustomQXFormattedData::DrawPlaceholders(TQXPaintPassState& pass, int lastDLine)
{
    int paraNo = pass.FirstParaNo;
    for (int i = pass.FirstDLine; i <= lastDLine; ++i) {
        auto* item = GetItem(DrawItems[i]->ItemNo);
        if (i > pass.FirstDLine)
            paraNo = GetItemParaEx2(DrawItems[i]->ItemNo, paraNo);
        if (item->StyleNo >= 0 || !item->GetBoolValue(qxbpPlaceholder))
            continue;
        // Tested again for each item, because pass.Placeholders tells only that some item
        // qualified; when the active item alone raised it, the others must stay hidden.
        if (QXAlwaysShowPlaceholders || (pass.ShowSpecialCharacters && QXVisibleSpecialCharacters.Has(qxscPlaceholders))
            || item == ActiveItem()) {
            pass.dli = DrawItems[i];
            pass.li = item;
            DrawNonText(pass, true, i, paraNo);
        }
    }
}

// Draws the checkpoint that is not attached to an item. NotAddedCP must be set and DrawItems must
// not be empty; PaintTo makes sure of both.
void TCustomQXFormattedData::DrawCheckpointAtTheEnd(TQXPaintPassState& pass, float controlWidth)
{
    const int lastItemNo = GetItemCount() - 1;
    // The limits may lie outside the records, so they are brought into range before indexing: with
    // 40 records and a MaxDItemNo of 1000, record 39 is used. The checkpoint is drawn only if the
    // last item is within the painted range.
    const int maxItemNo = DrawItems[std::clamp(pass.MaxDItemNo, 0, DrawItems.Count() - 1)]->ItemNo;
    if (DrawItems[std::max(pass.MinDItemNo, 0)]->ItemNo > lastItemNo || lastItemNo > maxItemNo)
        return;
    TQXStyle* style = pass.LQXStyle;
    // The mark sits at the end of the content, above the bottom margin: a height of 1000, a shift
    // of 300 and a margin of 5 give 695. No item owns it, hence the item number -1.
    style->DrawCheckpoint(*pass.QXCanvas, -1,
        DocumentHeight - pass.yshift - style->StandardPixelsToPixels(GetBottomMargin(), pass.PixelsPerInch), 0,
        controlWidth, this, -1, pass.XShift, NotAddedCP->RaiseEvent, pass.LControl);
}

// Measures a whole paragraph once and keeps the result under the number of its first record, so
// that painting the middle of a long paragraph need not walk the records above the view each time.
// `paraStart` must be the first record of a paragraph. The reference points into the cache, which
// is cleared when the records change, so it should not be held across formatting.
const TCustomQXFormattedData::TQXParaExtent& TCustomQXFormattedData::GetParaExtent(int paraStart)
{
    TQXParaExtentCache& extents = OnDemand().ParaExtents;
    // Record numbers mean something else after the records change, so a different generation drops
    // all kept extents.
    if (extents.Generation != DrawItems.Generation()) {
        extents.ByFirstDrawItemNo.clear();
        extents.Generation = DrawItems.Generation();
    }
    auto [it, added] = extents.ByFirstDrawItemNo.try_emplace(paraStart);
    TQXParaExtent& e = it->second;
    if (!added)
        return e;
    const int count = DrawItems.Count();
    for (int j = paraStart; j < count; ++j) {
        const auto* dli = DrawItems[j];
        // Further records of the same item do not end the paragraph, even if that item starts one;
        // it takes a new item that does.
        if (j > paraStart && dli->ItemNo != DrawItems[j - 1]->ItemNo && IsParaStartEx(dli->ItemNo))
            break;
        // These are untransformed tops, which is why the extent is not used in a pass that has
        // YCoords.
        const float top = dli->Top - dli->GetExtraSpaceAbove();
        const float bottom = dli->Top + dli->Height + dli->GetExtraSpaceBelow();
        const bool first = j == paraStart;
        e.LastDrawItemNo = j;
        e.Top = first ? top : std::min(e.Top, top);
        e.Bottom = first ? bottom : std::max(e.Bottom, bottom);
        // Right has to be updated before Left. With records at left 50, width 100 and at left 20,
        // width 120, Right goes from 150 to 170, since the second width is counted from 50, and
        // only then does Left become 20. TakeParaRecords widens its rectangle in the same order,
        // so both ways give the same background.
        e.MaxWidth = first ? dli->Width : std::max(e.MaxWidth, dli->Width);
        // As the records' own extent is taken record by record, from the left edge found so far.
        e.Right = first ? dli->Left + dli->Width : std::max({e.Right, e.Left + dli->Width, dli->Left + dli->Width});
        e.Left = first ? dli->Left : std::min(e.Left, dli->Left);
    }
    return e;
}

namespace {

// The record lies below the clip of the pass.
bool BelowClip(const TCustomQXFormattedData& data, const TQXPaintPassState& pass, int k)
{
    // False for each record when the pass has no clip, so such a pass is not cut short. A top
    // exactly on the clip's bottom edge does not count as below.
    return pass.UseClipRect && data.DrawItems[k]->Top > pass.ShiftedClipRect.Bottom;
}

// The horizontal bounds of a paragraph's background before its records widen them.
fw::TRectF ParaBackBounds(
    TCustomQXFormattedData& data, const TQXPaintPassState& pass, const TCustomQXParaInfo& para, bool clientTextWidth)
{
    // Sets the left and right sides only; top and bottom come from the paragraph's records later.
    // The result is in document coordinates.
    const TQXStyle& style = *pass.LQXStyle;
    const auto px = [&](TQXStyleLength v) { return style.GetAsPixels(v, pass.PixelsPerInch, pass.MinLineWidth); };
    fw::TRectF r;
    r.Left = pass.LeftMargin + px(para.LeftIndent);
    // A hanging first line starts further left than the rest, and the background has to cover it:
    // a margin of 10, an indent of 30 and a first indent of -20 put the left side at 20. A
    // positive first indent changes nothing, as the other lines still reach the left indent.
    if (para.FirstIndent < 0)
        r.Left += px(para.FirstIndent);
    // The right side follows the width the text is laid out to: the client width if the option
    // asks for it, else a set maximum text width, else the whole area. With a left margin of 10, a
    // maximum of 600 and a right indent of 15 the second case gives 595.
    if (clientTextWidth)
        r.Right = data.GetWidthRot() - (pass.RightMargin + px(para.RightIndent));
    else if (pass.MaxTextWidth > 0)
        r.Right = pass.LeftMargin + pass.MaxTextWidth - px(para.RightIndent);
    else
        r.Right = data.GetAreaWidthRot() - (pass.RightMargin + px(para.RightIndent));
    return r;
}

} // namespace

/// The walk of `DrawParagraphsBacks` over the records, and the rectangle of the paragraph at hand.
struct TCustomQXFormattedData::TQXParaBackWalk {
    bool BelowBottom = false; ///< A record below the clip was passed: painting ends at the next line.
    // Held in document coordinates; DrawParaBackAndBorder shifts a copy onto the canvas.
    fw::TRectF R;
    bool First = true; ///< No record of the paragraph has been taken into `R` yet.
    int End = 0; ///< The record after those of the paragraph that were taken.
    // The last record found to belong to the paragraph, counting those skipped for lying before
    // MinDItemNo. Its item is the one named to the style when the background is painted.
    int LastOfPara = 0;
};

// Does two jobs in one walk: paints the backgrounds and borders of the paragraphs in range, and
// finds where the clip ends, lowering pass.LastDLine. The second is needed even if no paragraph
// has a background, so the walk must not be skipped for that.
void TCustomQXFormattedData::DrawParagraphsBacks(TQXPaintPassState& pass)
{
    auto& style = *pass.LQXStyle;
    // Back to the paragraph's first record, an item at a time.
    int i = pass.FirstDLine;
    while (i >= 1 && !IsDrawItemParaStart(i)) {
        // Jumps to the item's first record when the item's stored number checks out: not negative,
        // before `i` and of the same item. Otherwise it steps back by one, so `i` gets smaller in
        // either case and the loop ends.
        const int itemFirst = GetItem(DrawItems[i]->ItemNo)->DrawItemNo;
        i = itemFirst >= 0 && itemFirst < i && DrawItems[itemFirst]->ItemNo == DrawItems[i]->ItemNo ? itemFirst : i - 1;
    }
    int paraNo = pass.FirstParaNo;
    TQXParaBackWalk walk;
    const bool clientTextWidth = GetOptions().Has(qxoClientTextWidth);
    const int count = DrawItems.Count();
    while (i < count) {
        // Stops at the start of the next line and not at the record below the clip itself, so that
        // the line holding that record is still painted whole.
        if (walk.BelowBottom && DrawItems[i]->FromNewLine) {
            pass.LastDLine = std::min(pass.LastDLine, i);
            return;
        }
        const int itemNo = DrawItems[i]->ItemNo;
        if (!IsParaStartEx(itemNo)) {
            ++i;
            continue;
        }
        // Records before FirstDLine belong to the paragraph of FirstParaNo, since the walk went
        // back no further than its start; the number is advanced only past that point.
        if (i > pass.FirstDLine)
            paraNo = GetItemParaEx2(itemNo, paraNo);
        auto* para = style.ParaStyles()->Items(paraNo);
        // A handler may paint where the style has neither border nor colour, so its presence alone
        // keeps the paragraph in.
        const bool nothingToPaint
            = para->Border()->Style == qxbNone && para->Background()->Color == 0 && !style.OnDrawParaBack;
        // Such a paragraph is not painted, but its first record is still tested against the clip,
        // or the search for the end of the range would run on through plain paragraphs.
        if (i > pass.MaxDItemNo || GetItem(itemNo)->StyleNo == qxikBreak || nothingToPaint) {
            if (BelowClip(*this, pass, i) && GetRotation() == qxrotNone)
                walk.BelowBottom = true;
            ++i;
            continue;
        }

        walk.R = ParaBackBounds(*this, pass, *para, clientTextWidth);
        walk.First = true;
        walk.End = i;
        walk.LastOfPara = i;
        // Records above the view are taken from the paragraph's kept extent.
        if (!(i < pass.FirstDLine && !pass.YCoords && i >= pass.MinDItemNo && TakeParaExtent(pass, walk, i)))
            TakeParaRecords(pass, walk, i);
        // First is still set when all the records taken lie before MinDItemNo; the rectangle has
        // no top or bottom then.
        if (!walk.First)
            DrawParaBackAndBorder(pass, walk, paraNo);
        if (BelowClip(*this, pass, i) && GetRotation() == qxrotNone)
            walk.BelowBottom = true;
        // A painted paragraph is left behind whole: its later records do not start it again.
        i = std::max(walk.End, i + 1);
    }
}

// Returns false before it touches `walk`, so the caller can fall back to TakeParaRecords with the
// same state.
bool TCustomQXFormattedData::TakeParaExtent(TQXPaintPassState& pass, TQXParaBackWalk& walk, int i)
{
    const TQXParaExtent& e = GetParaExtent(i);
    if (e.LastDrawItemNo > pass.MaxDItemNo)
        return false;
    fw::TRectF& r = walk.R;
    r.Top = e.Top;
    r.Bottom = e.Bottom;
    // The widest record decides here, because the left side is the same for all of them. Around
    // content, both sides are replaced by those of the records.
    r.Right = std::max(r.Right, r.Left + e.MaxWidth);
    if (pass.LQXStyle->ParaBackAroundContent()) {
        r.Left = e.Left;
        r.Right = e.Right;
    }
    walk.First = false;
    walk.LastOfPara = e.LastDrawItemNo;
    // The extent spares the records above the view, but those from FirstDLine on are still visited
    // to find the bottom of the clip. The loop does not stop at the first hit; the minimum keeps
    // the earliest line start.
    for (int k = pass.FirstDLine; k <= e.LastDrawItemNo; ++k) {
        if (walk.BelowBottom && DrawItems[k]->FromNewLine)
            pass.LastDLine = std::min(pass.LastDLine, k);
        if (BelowClip(*this, pass, k) && pass.MaxTextWidth == 0)
            walk.BelowBottom = true;
    }
    walk.End = walk.LastOfPara + 1;
    return true;
}

void TCustomQXFormattedData::TakeParaRecords(TQXPaintPassState& pass, TQXParaBackWalk& walk, int i)
{
    // The paragraph's records: up to the first record of another item that starts a paragraph.
    fw::TRectF& r = walk.R;
    const bool aroundContent = pass.LQXStyle->ParaBackAroundContent();
    // A reference, so when the loop ends walk.End already holds the first record that was not
    // taken, and the caller goes on from there.
    int& j = walk.End;
    for (; j < DrawItems.Count() && j <= pass.MaxDItemNo; ++j) {
        const auto* dli = DrawItems[j];
        if (j > i && dli->ItemNo != DrawItems[j - 1]->ItemNo && IsParaStartEx(dli->ItemNo))
            break;
        walk.LastOfPara = j;
        // The record counts as part of the paragraph but adds nothing to the rectangle, which
        // covers the painted range only.
        if (j < pass.MinDItemNo)
            continue;
        const float top = GetDItemTop(pass, j);
        // Uses the left side found so far and must come before it is moved below; GetParaExtent
        // keeps to the same order.
        r.Right = std::max(r.Right, r.Left + dli->Width);
        if (walk.First) {
            r.Top = top - dli->GetExtraSpaceAbove();
            r.Bottom = top + dli->Height + dli->GetExtraSpaceBelow();
        } else {
            r.Top = std::min(r.Top, top - dli->GetExtraSpaceAbove());
            r.Bottom = std::max(r.Bottom, top + dli->Height + dli->GetExtraSpaceBelow());
        }
        if (aroundContent) {
            if (walk.First) {
                r.Left = dli->Left;
                r.Right = dli->Left + dli->Width;
            } else {
                r.Left = std::min(r.Left, dli->Left);
                r.Right = std::max(r.Right, dli->Left + dli->Width);
            }
        }
        walk.First = false;
        if (walk.BelowBottom && dli->FromNewLine)
            pass.LastDLine = std::min(pass.LastDLine, j);
        if (BelowClip(*this, pass, j) && pass.MaxTextWidth == 0)
            walk.BelowBottom = true;
    }
}

void TCustomQXFormattedData::DrawParaBackAndBorder(TQXPaintPassState& pass, const TQXParaBackWalk& walk, int paraNo)
{
    auto& style = *pass.LQXStyle;
    auto* para = style.ParaStyles()->Items(paraNo);
    // From here on the rectangle is in canvas coordinates. Background and border start from the
    // same one, but PrepareDraw adjusts a copy, so the border keeps its own bounds.
    fw::TRectF r = walk.R.Offset(-pass.XShift, -pass.yshift);
    r.Right -= 1;
    r.Bottom -= 1;
    fw::TRectF backRect = r;
    para->Background()->PrepareDraw(backRect, style, pass.PixelsPerInch, *pass.QXCanvas);
    const int itemNo = DrawItems[walk.LastOfPara]->ItemNo;
    // DrawParaBack has no parameters for the item, the document or the shifts, so they are set on
    // the style first, for this paragraph.
    style.ItemNo = itemNo;
    style.QXData = this;
    style.XShiftParam = pass.XShift;
    style.YShiftParam = pass.yshift;
    const auto* back = para->Background();
    // A translucent colour in print, for example with an opacity of 50000, goes through a composed
    // bitmap; opaque colours and the screen use the style's own drawing.
    if (pass.PrintMode && back->Color != 0 && back->Opacity < 100000)
        PrintParaBack(pass, backRect, itemNo);
    else
        style.DrawParaBack(
            *pass.QXCanvas, paraNo, backRect, false, pass.LColorMode, pass.LDarkMode, true, pass.LControl);
    // Drawn after the background, which would otherwise cover it.
    para->Border()->Draw(r, *pass.QXCanvas, style, *pass.GraphicInterface, pass.LColorMode, pass.LDarkMode,
        pass.PixelsPerInch, pass.LControl);
}

// Paints text backgrounds in runs: neighbouring records on one line with the same item style share
// one rectangle, so there are no seams between them.
void TCustomQXFormattedData::DrawTextBacks(TQXPaintPassState& pass)
{
    auto& style = *pass.LQXStyle;
    const bool byLines = style.TextBackgroundKind() == qxtbkLines;
    int i = pass.FirstDLine;
    // Line bounds can be measured only from a line's first record, which may lie before the range.
    // The records passed on the way back are measured but not painted.
    if (byLines)
        while (i > 0 && !DrawItems[i]->FromNewLine)
            --i;
    float lineTop = 0, lineBottom = 0;
    while (i <= pass.LastDLine) {
        auto* dli = DrawItems[i];
        if (byLines && dli->FromNewLine)
            GetLineVerticalBounds(pass, i, lineTop, lineBottom);
        auto* item = GetItem(dli->ItemNo);
        if (i < pass.FirstDLine || item->StyleNo < 0 || i < pass.MinDItemNo || i > pass.MaxDItemNo) {
            ++i;
            continue;
        }
        const int styleNo = GetActualStyle(item);
        TQXTextDrawStates drawState;
        // Hover is decided by the first record of the run and holds for the whole rectangle.
        if (State.Has(qxstDrawHover) && PointerState().LastJumpDIMovedAboveFirst >= 0
            && i >= PointerState().LastJumpDIMovedAboveFirst && i <= PointerState().LastJumpDIMovedAboveLast)
            drawState.Include(qxtsHover);
        fw::TRectF r(dli->Left - pass.XShift, GetDItemTop(pass, i) - pass.yshift, dli->Left - pass.XShift + dli->Width,
            GetDItemTop(pass, i) - pass.yshift + dli->Height);
        const int itemStyle = GetItemStyle(dli->ItemNo);
        int next = i + 1;
        // The run ends at a new line, at another style or at the end of the range. Records at left
        // 0, width 40 and at left 40, width 60 become one rectangle from 0 to 100.
        while (next <= pass.LastDLine && !DrawItems[next]->FromNewLine
            && GetItemStyle(DrawItems[next]->ItemNo) == itemStyle && next <= pass.MaxDItemNo) {
            const auto* nd = DrawItems[next];
            r.Left = std::min(r.Left, nd->Left - pass.XShift);
            r.Right = std::max(r.Right, nd->Left - pass.XShift + nd->Width);
            ++next;
        }
        // In line mode the rectangle takes the full height of the line; otherwise it keeps the top
        // and height of the run's first record.
        if (byLines) {
            r.Top = lineTop - pass.yshift;
            r.Bottom = lineBottom - pass.yshift;
        }
        style.DrawTextBack(*pass.QXCanvas, dli->ItemNo, styleNo, this, r.Left, r.Top, r.Width(), r.Height(), drawState,
            false, pass.LColorMode, pass.LDarkMode, pass.LControl);
        i = next;
    }
}

// Needs ShownSoftPageBreaks() to be set, which PaintTo tests. The early exit relies on the page
// breaks being in document order.
void TCustomQXFormattedData::DrawSoftPageBreaks(TQXPaintPassState& pass)
{
    const int firstItemNo = DrawItems[pass.FirstDLine]->ItemNo;
    bool started = false;
    for (const auto& pageBreak : *ShownSoftPageBreaks()) {
        // Passes over breaks above the range and those whose item number is no longer within the
        // document.
        if (pageBreak.ItemNo < firstItemNo || pageBreak.ItemNo >= GetItemCount())
            continue;
        int d = -1;
        int offs = 0;
        Item2DrawItem(pageBreak.ItemNo, pageBreak.Offset, d, offs, qxdpBetterBelow);
        const bool inRange = d >= 0 && d >= pass.MinDItemNo && d <= pass.MaxDItemNo;
        // Breaks are skipped until the first one in range; after that, one beyond LastDLine ends
        // the loop.
        if (!started && !inRange)
            continue;
        started = true;
        if (d > pass.LastDLine)
            break;
        // A break before the very first record has nothing above it to separate, so it is not
        // drawn.
        if (!inRange || IsHidden(pageBreak.ItemNo) || (d == 0 && pageBreak.ExtraData < 0))
            continue;
        // A negative ExtraData puts the break above the whole line. Otherwise it falls inside the
        // item, which tells how far below its top.
        const float y = pageBreak.ExtraData < 0
            ? GetLineTopY(pass, d)
            : GetDItemTop(pass, d) + GetItem(pageBreak.ItemNo)->GetSoftPageBreakDY(pageBreak.ExtraData);
        pass.LQXStyle->DrawPageBreak(
            *pass.QXCanvas, y - pass.yshift - 1, pass.XShift, qxpbSoftPageBreak, pass.LControl, this, pageBreak.ItemNo);
        pass.LastDrawnStyleNo = -1;
    }
}

void TCustomQXFormattedData::PrintParaBack(TQXPaintPassState& pass, fw::TRectF r, int itemNo)
{
    // Output without alpha blending gets the translucent colour already composed over what lies under it.
    if (r.IsEmpty())
        return;
    fw::TAlphaColor color = 0;
    fw::Owned<TQXRasterGraphicFM> bmp;
    bool useBitmap = false;
    // The background is looked up by its place in the document, while `r` is on the canvas, so the
    // shift is added back.
    fw::TRectF under = r;
    under = under.Offset(pass.XShift, pass.yshift);
    GetItemBackground(itemNo, under, false, color, bmp, useBitmap, *pass.GraphicInterface, false, true, 0);
    if (!bmp)
        bmp = fw::Make<TQXRasterGraphicFM>(std::make_unique<fw::TBitmap>());
    // When the background came as a plain colour, a bitmap of the rectangle's rounded size is
    // filled with it; a width of 100.4 gives 100 pixels. A bitmap that was already composed is
    // used as it is.
    if (!useBitmap) {
        bmp->Bitmap().SetSize(std::max(fw::Round(r.Width()), 0), std::max(fw::Round(r.Height()), 0));
        bmp->Bitmap().Clear(color);
    }
    QXRotateBitmapBackward(bmp, GetRotation(), pass.GraphicInterface);
    if (bmp && !bmp->Bitmap().IsEmpty())
        pass.GraphicInterface->DrawBitmap(pass.QXCanvas, r.Left, r.Top, bmp.get(), false);
}

// Paints one record of a non-text item: gathers its states, then takes one of three ways, namely
// full width, through a bitmap, or directly. Selection is laid behind the item if opaque and over
// it if translucent. A negative `paraNo` means the caller does not know the paragraph.
void TCustomQXFormattedData::DrawNonText(TQXPaintPassState& pass, bool allowDrawFloatLines, int i, int paraNo)
{
    auto& style = *pass.LQXStyle;
    auto& gi = *pass.GraphicInterface;
    auto* dli = DrawItems[i];
    auto* item = GetItem(dli->ItemNo);
    TQXItemDrawStates drawState = pass.DefaultDrawState;
    bool selected = false;
    if (!pass.PrintMode) {
        // An item has offset 0 before it and 1 after it. A selection from record 3 at offset 1 to
        // record 5 at offset 0 therefore covers record 4 alone.
        selected = (i >= pass.StartNo && i <= pass.EndNo && pass.StartNo >= 0 && !(i == pass.EndNo && pass.EndOffs == 0)
                       && !(i == pass.StartNo && pass.StartOffs == 1))
            || (State.Has(qxstCompletelySelected) && !pass.SemitransparentSelection);
        if (selected)
            drawState.Include(qxidsSelected);
    } else
        drawState += {qxidsPrint, qxidsPrintSimulation};
    const TQXPointerState& pointer = PointerState();
    if (State.Has(qxstDrawHover) && pointer.LastJumpDIMovedAboveFirst >= 0 && i >= pointer.LastJumpDIMovedAboveFirst
        && i <= pointer.LastJumpDIMovedAboveLast && item->GetBoolValueEx(qxbpJump, &style))
        drawState.Include(qxidsHover);
    if (paraNo < 0)
        paraNo = GetItemParaEx(dli->ItemNo);
    if (GetParaBiDiMode(paraNo) == qxbdRightToLeft)
        drawState.Include(qxidsRTL);
    if (pass.ShowSpecialCharacters)
        drawState.Include(qxidsShowSpecialCharacters);
    if (item == ActiveItem())
        drawState.Include(qxidsCurrent);
    if (GetFlags().Has(qxflCanUseCustomPPI))
        drawState.Include(qxidsCanUseCustomPPI);
    if (pass.InplaceOnMainCanvas)
        drawState.Include(qxidsDrawInplaceOnMainCanvas);

    const float top = GetDItemTop(pass, i);
    if (item->GetBoolValue(qxbpFullWidth)) {
        if (GetOptions().Has(qxoClientTextWidth))
            pass.fullwidth = GetWidthRot();
        else {
            // The area's width is limited to the text width plus both margins: an area of 800 with
            // a maximum of 600 and margins of 10 gives 620.
            pass.fullwidth = GetAreaWidthRot();
            if (pass.MaxTextWidth > 0)
                pass.fullwidth = std::min(pass.fullwidth, pass.MaxTextWidth + pass.LeftMargin + pass.RightMargin);
        }
        // Only the first and last records of the range can be painted in part. If they are the
        // same record, MinItemPart is the one used.
        TQXPaintItemPart* part = i == pass.MinDItemNo ? pass.MinItemPart
            : i == pass.MaxDItemNo                    ? pass.MaxItemPart
                                                      : nullptr;
        // XShift and yshift already contain the extra offsets, so adding them here takes them out
        // again; the item receives them as separate arguments.
        item->PaintFullWidth(dli->Left - pass.XShift + pass.ExtraXOffs,
            pass.fullwidth - pass.RightMargin - pass.XShift + pass.ExtraXOffs, top - pass.yshift + pass.ExtraYOffs,
            *pass.QXCanvas, drawState, style, pass.ClipRect, this, i, pass.ExtraXOffs, pass.ExtraYOffs, part,
            pass.ForMetafile, pass.NoMetafiles);
        if (selected && pass.SemitransparentSelection) {
            const float l = dli->Left - pass.XShift + pass.ExtraXOffs;
            DrawTransparentSelectionRect(
                pass, fw::TRectF(l, dli->Top - pass.yshift, l + dli->Width, dli->Top - pass.yshift + dli->Height));
        }
        return;
    }

    const bool lineSelection = UseLineSelection(style, FSelStartNo);
    const bool marker = item->StyleNo == qxikListMarker;
    // As wide as the record but as high as its line. LineTopY and LineBottomY are filled only for
    // line selection, so the band is used only then.
    const fw::TRectF lineBand(dli->Left - pass.XShift, pass.LineTopY - pass.yshift,
        dli->Left - pass.XShift + dli->Width, pass.LineBottomY - pass.yshift);
    // An opaque band has to be filled before the item, or it would hide it. List markers get no
    // band.
    if (selected && lineSelection && !pass.SemitransparentSelection && !marker) {
        gi.SetBrush(pass.QXCanvas, pass.SelectionFillColor, 255);
        if (pass.SelectionFillColor != 0)
            gi.FillRect(pass.QXCanvas, lineBand);
        // Puts back the brush that PaintTo set for the pass, so that the item does not paint with
        // the selection colour.
        gi.SetBrush(pass.QXCanvas, 0, 255);
    }
    auto* floating = dynamic_cast<TQXFloatingDrawLineInfo*>(dli);
    float x = dli->Left - pass.XShift;
    float y = top - pass.yshift;
    // A floating item is painted at its own place, while its record stays in the text as the
    // anchor. The joining line is for the screen only, and for the active item or when floating
    // lines are among the visible special characters.
    if (floating) {
        x = floating->FloatLeft - pass.XShift;
        y = GetTransformedDItemObjectTop(i) - pass.yshift;
        const auto lineColor = style.GetColorProperty(qxscpFloatingLineColor);
        if (allowDrawFloatLines && !pass.PrintMode && lineColor != 0
            && (item == ActiveItem()
                || (pass.ShowSpecialCharacters && QXVisibleSpecialCharacters.Has(qxcFloatingLines)))) {
            gi.SetPen(pass.QXCanvas, GetActualColor(lineColor), 1, qxpsSolid);
            const float anchorX = dli->Left - pass.XShift;
            const float anchorY = top - pass.yshift;
            gi.Line(pass.QXCanvas, anchorX, anchorY, anchorX, anchorY + dli->Height);
            QXDrawLineBetweenRects(
                x, y, floating->FloatWidth, floating->FloatHeight, anchorX, anchorY, dli->Width, 0, pass.QXCanvas, &gi);
        }
    }
    // Output paints through a bitmap the items that cannot paint to it themselves, unless the page-layout
    // host prints them.
    const bool throughBitmap = pass.PrintMode
        && ((!pass.NoMetafiles && item->GetBoolValueEx(qxbpPrintToBMP, &style))
            || (pass.NoMetafiles && item->GetBoolValueEx(qxbpPrintToBMPIfNoMetafiles, &style))
            || (pass.ForMetafile && !item->GetBoolValueEx(qxbpPrintSupportsMetafiles, &style)));
    IQXPaginexInterface* host = GetPaginexInterface();
    // An item that the host prints itself is not turned into a bitmap and goes to its own Paint.
    if (throughBitmap && !(host && host->PrintsItem(this, dli->ItemNo)))
        PrintItemAsBitmap(pass, x, y, i, *item, drawState);
    else {
        item->Paint(x, y, *pass.QXCanvas, drawState, dli, this, pass.ForMetafile, pass.NoMetafiles);
        if (item->StyleNo == qxikControl && host) {
            host->PaintControl(pass.QXCanvas, x, y, this, i);
            pass.LastDrawnStyleNo = -1;
            gi.GetCanvasHandle(pass.QXCanvas);
        }
    }
    // The translucent tint comes last so that it lies over the painted item.
    if (selected && pass.SemitransparentSelection && !marker)
        DrawTransparentSelectionRect(pass,
            lineSelection ? lineBand
                          : fw::TRectF(dli->Left - pass.XShift, dli->Top - pass.yshift,
                              dli->Left - pass.XShift + dli->Width, dli->Top - pass.yshift + dli->Height));
}

} // namespace folian
