// The cell editor's document: the edited cell's content, placed and painted as the cell.

#include "tables/fmxQXTableInplaceEdit.h"

#include "foundation/fmxQXColorFuncs.h"
#include "framework/core/fwScopeGuard.h"
#include "graphics/fmxQXGrIn.h"
#include "tables/fmxQXTable.h"
#include "viewer/fmxFolianQXData.h"

namespace folian {

namespace {

/// A table padding in pixels of `cell`'s document, as the cell converts it.
float PaddingPixels(TQXTableCellData& cell, bool horizontal)
{
    // Both the table and the style are needed for the conversion. If either is null the padding
    // counts as 0, so the callers below then place the document exactly at the cell's own offsets.
    TQXTableItemInfo* table = cell.GetTable();
    TQXStyle* style = cell.GetQXStyle();
    if (!table || !style)
        return 0;
    // The result depends on the cell's own pixel density, and the table's minimum line width goes
    // into the conversion too. The flag picks the table's horizontal or vertical padding.
    return style->GetAsPixels(
        horizontal ? table->CellHPadding() : table->CellVPadding(), cell.GetPixelsPerInch(), table->MinLineWidth());
}

} // namespace

TQXTableInplaceQXData::TQXTableInplaceQXData(TCustomFolian* editor) : TQXEditQXData(editor) { }

TQXTableInplaceEdit* TQXTableInplaceQXData::InplaceEditor() const
{
    // The cast gives null when the viewer is some other kind of editor, so callers must test the
    // result.
    return dynamic_cast<TQXTableInplaceEdit*>(&Viewer());
}

// Looked up again on each call rather than stored here, so the answer follows the editor's current
// cell. Null means there is no in-place editor or it has no cell, and the methods below then fall
// back to the inherited behaviour or a neutral value.
TQXTableCellData* TQXTableInplaceQXData::Cell() const
{
    TQXTableInplaceEdit* editor = InplaceEditor();
    return editor ? editor->Cell() : nullptr;
}

void TQXTableInplaceQXData::LineToTypeInGiven(TCustomQXItemInfo& line)
{
    // The cell receives the address of the caller's item, not a copy made here.
    if (TQXTableCellData* cell = Cell())
        cell->SetLineToTypeIn(&line);
}

// ---- Place in the document tree ----

TCustomQXData* TQXTableInplaceQXData::GetSourceQXData()
{
    TQXTableCellData* cell = Cell();
    // The cast gives both branches of the conditional a common base type, since the cell and this
    // document are different classes. Without a cell the document is its own source.
    return cell ? static_cast<TCustomQXData*>(cell) : this;
}

void TQXTableInplaceQXData::GetParentInfo(int& parentItemNo, fw::Owned<TQXStoreSubQXData>& location)
{
    if (TQXTableCellData* cell = Cell()) {
        cell->GetParentInfo(parentItemNo, location);
        return;
    }
    // With no cell there is no parent: item number -1 and an emptied location, so nothing the
    // caller passed in survives.
    parentItemNo = -1;
    location.reset();
}

TCustomQXData* TQXTableInplaceQXData::GetAbsoluteParentData()
{
    TQXTableCellData* cell = Cell();
    return cell ? cell->GetAbsoluteParentData() : nullptr;
}

TCustomQXData* TQXTableInplaceQXData::GetAbsoluteRootData()
{
    TQXTableCellData* cell = Cell();
    return cell ? cell->GetAbsoluteRootData() : nullptr;
}

TCustomQXItemInfo* TQXTableInplaceQXData::GetOwnerItem()
{
    TQXTableCellData* cell = Cell();
    return cell ? cell->GetOwnerItem() : nullptr;
}

// ---- The cell's properties ----

TQXDocRotation TQXTableInplaceQXData::GetRotation()
{
    TQXTableCellData* cell = Cell();
    return cell ? cell->GetRotation() : qxrotNone;
}

bool TQXTableInplaceQXData::UseVerticalFonts()
{
    TQXTableCellData* cell = Cell();
    return cell && cell->UseVerticalFonts();
}

bool TQXTableInplaceQXData::IsLineOrderReversed()
{
    TQXTableCellData* cell = Cell();
    return cell && cell->IsLineOrderReversed();
}

void TQXTableInplaceQXData::GetPrerotatedSize(float& width, float& height)
{
    if (TQXTableCellData* cell = Cell()) {
        // The size comes straight from the cell's fields, not from this document's own width and
        // height.
        width = cell->FWidth;
        height = cell->FHeight;
        return;
    }
    Inherited::GetPrerotatedSize(width, height);
}

TQXSoftPageBreakList* TQXTableInplaceQXData::GetSoftPageBreaks()
{
    TQXTableCellData* cell = Cell();
    return cell ? cell->GetSoftPageBreaks() : Inherited::GetSoftPageBreaks();
}

TQXUnicodeString TQXTableInplaceQXData::GetItemHint(
    TCustomQXData* qxData, int itemNo, const TQXUnicodeString& upperHint)
{
    if (TQXTableCellData* cell = Cell())
        return cell->GetItemHint(qxData, itemNo, upperHint);
    return Inherited::GetItemHint(qxData, itemNo, upperHint);
}

void TQXTableInplaceQXData::GetItemBackground(int itemNo, fw::TRectF r, bool makeImageRect, fw::TAlphaColor& color,
    fw::Owned<TQXRasterGraphicFM>& bmp, bool& useBitmap, TQXGraphicInterface& graphicInterface, bool allowThumbnails,
    bool printing, int localPageNo)
{
    if (TQXTableCellData* cell = Cell()) {
        cell->GetItemBackground(
            itemNo, r, makeImageRect, color, bmp, useBitmap, graphicInterface, allowThumbnails, printing, localPageNo);
        return;
    }
    Inherited::GetItemBackground(
        itemNo, r, makeImageRect, color, bmp, useBitmap, graphicInterface, allowThumbnails, printing, localPageNo);
}

TQXBackgroundProperties* TQXTableInplaceQXData::GetBackground()
{
    // While the whole cell shows as selected (the mark is on this document), the editor paints its own colour.
    TQXTableCellData* cell = Cell();
    // The cell keeps ownership of the properties; only a plain pointer is handed out, valid as
    // long as the cell holds them.
    if (cell && !State.Has(qxstCompletelySelected) && cell->FBackgroundProperties)
        return cell->FBackgroundProperties.get();
    return Inherited::GetBackground();
}

// The empty override keeps the inherited background drawing from running for this document,
// whatever the arguments.
void TQXTableInplaceQXData::DrawBackground(TQXFMXCanvas& /*qxCanvas*/, TQXGraphicInterface& /*graphicInterface*/,
    bool /*allowThumbnails*/, bool /*printing*/, fw::TRectF /*rect*/, fw::TPointF /*origin*/)
{
}

// ---- Sizes and placement ----

float TQXTableInplaceQXData::GetAreaWidthRot()
{
    // For vertical text the sides swap: a document 200 wide and 50 high reports an area width of
    // 50.
    return IsReallyVerticalText() ? GetHeight() : GetWidth();
}

float TQXTableInplaceQXData::GetWidthRot()
{
    return IsReallyVerticalText() ? GetHeight() : GetWidth();
}

float TQXTableInplaceQXData::GetHeightRot()
{
    return IsReallyVerticalText() ? GetWidth() : GetHeight();
}

void TQXTableInplaceQXData::SetDocumentAreaSize(float width, float height, bool updateH, bool allowEvents)
{
    Inherited::SetDocumentAreaSize(width, height, updateH, allowEvents);
    // Set on every call, even when the new size equals the old one.
    resized = true;
}

float TQXTableInplaceQXData::GetHOffs()
{
    TQXTableCellData* cell = Cell();
    // The padding is added only while drawing on the parent's canvas. A cell offset of 10 with a
    // padding of 3 then gives 13; otherwise the inherited offset stands alone.
    if (!DrawOnParentMode || !cell)
        return Inherited::GetHOffs();
    return cell->GetHOffs() + PaddingPixels(*cell, true);
}

float TQXTableInplaceQXData::GetVOffs()
{
    TQXTableCellData* cell = Cell();
    if (!DrawOnParentMode || !cell)
        return Inherited::GetVOffs();
    return cell->GetVOffs() + PaddingPixels(*cell, false);
}

void TQXTableInplaceQXData::GetOriginEx(float& left, float& top)
{
    TQXTableCellData* cell = Cell();
    if (!cell) {
        Inherited::GetOriginEx(left, top);
        return;
    }
    cell->GetOriginEx(left, top);
    // Here the padding is subtracted, while GetHOffs and GetVOffs add it, and this happens
    // whatever DrawOnParentMode says. A cell origin of 100 with a padding of 4 gives 96.
    left -= PaddingPixels(*cell, true);
    top -= PaddingPixels(*cell, false);
}

void TQXTableInplaceQXData::ShowRectangle(float left, float top, float width, float height)
{
    TQXTableInplaceEdit* editor = InplaceEditor();
    auto* root = dynamic_cast<TCustomQXFormattedData*>(GetAbsoluteRootData());
    // The document scrolls itself when the editor uses normal scrolling or no other root can take
    // the request. The test against this also stops the call below from re-entering this method
    // without end.
    if ((editor && editor->NormalScrolling) || !root || root == this) {
        Inherited::ShowRectangle(left, top, width, height);
        return;
    }
    fw::TRectF r{left, top, left + width, top + height};
    // The rectangle must be in the root's coordinates before the root sees it. Width and height
    // are read back afterwards because a rotation can exchange them.
    RotateRectFromDocToScreen(r, qxtrbAbsRoot);
    root->ShowRectangle(r.Left, r.Top, r.Width(), r.Height());
}

// ---- Reversed line order ----

float TQXTableInplaceQXData::GetTransformedY(float y, float lineTopY, float lineBottomY)
{
    if (!IsLineOrderReversed())
        return y;
    TQXStyle* style = GetQXStyle();
    const float ppi = GetPixelsPerInch();
    const float topMargin = style ? style->StandardPixelsToPixels(GetTopMargin(), ppi) : 0;
    const float bottomMargin = style ? style->StandardPixelsToPixels(GetBottomMargin(), ppi) : 0;
    // Mirrors the line's position but keeps the offset inside the line, so the line itself is not
    // flipped. With a height of 100 and both margins 5, a line from 5 to 25 moves to 75 to 95: y =
    // 5 gives 100 - 5 - 25 + 0 + 5 = 75.
    return DocumentHeight - bottomMargin - lineBottomY + (y - lineTopY) + topMargin;
}

// ---- Painting ----

void TQXTableInplaceQXData::PaintTo(TQXFMXCanvas& qxCanvas, fw::TRectF clipRect, bool strictTop, bool strictBottom,
    bool inplaceOnMainCanvas, bool printMode, bool useWordPainters, float extraXOffs, float extraYOffs, int minDItemNo,
    int maxDItemNo, TQXPaintItemPart* minItemPart, TQXPaintItemPart* maxItemPart, bool forMetafile, bool noMetafiles)
{
    {
        // Declared before the guard, which holds it by reference, so it still exists when the
        // guard restores the canvas. The inner block ends before the selection fill, which
        // therefore runs without this transform, even if painting throws in between.
        TQXStoreDocTransform transform;
        if (!DrawOnParentMode)
            PrepareTransform(qxCanvas, transform, 0, 0, qxtrbAbsRoot, -1);
        fw::ScopeGuard restore([&] {
            if (!DrawOnParentMode)
                RestoreTransform(qxCanvas, transform);
        });
        Inherited::PaintTo(qxCanvas, clipRect, strictTop, strictBottom, inplaceOnMainCanvas, printMode, useWordPainters,
            extraXOffs, extraYOffs, minDItemNo, maxDItemNo, minItemPart, maxItemPart, forMetafile, noMetafiles);
    }
    TQXStyle* style = GetQXStyle();
    if (!State.Has(qxstCompletelySelected) || !style || style->SelOpacity() >= 100000)
        return;
    // A fully opaque selection changed the editor's colour instead (SelectCompletely).
    const bool focused = Viewer().FocusedEx();
    // Painted after the content, so the translucent colour lies over the text. It covers the whole
    // clip rectangle, and the colour depends on whether the editor has focus.
    style->GetGraphicInterface().FillRectAlpha(
        &qxCanvas, clipRect, style->GetSelectionColor(focused, true), GetPhysicalOpacity(style->SelOpacity()));
}

// ---- Events and jumps ----

void TQXTableInplaceQXData::DoQXDblClick(const TQXUnicodeString& clickedWord, int styleNo)
{
    if (TQXTableInplaceEdit* editor = InplaceEditor())
        editor->PostDblClick(clickedWord, styleNo);
}

int TQXTableInplaceQXData::BuildJumpsInfo(bool ignoreReadOnly)
{
    TQXTableInplaceEdit* editor = InplaceEditor();
    TCustomQXFormattedData* parent = editor ? editor->ParentQXData() : nullptr;
    // Jumps are built by the parent document when it is an editing one, so nested cells pass the
    // request outwards. Only without such a parent does this document build its own list, and
    // ignoreReadOnly then has no effect.
    if (auto* parentEdit = dynamic_cast<TQXEditQXData*>(parent))
        return parentEdit->BuildJumpsInfo(ignoreReadOnly);
    return ReallyBuildJumpsInfo();
}

void TQXTableInplaceQXData::ClearJumpsInfo()
{
    TQXTableInplaceEdit* editor = InplaceEditor();
    // Unlike building, clearing acts on both levels: first the parent's jumps, then this
    // document's own.
    if (auto* parentEdit = dynamic_cast<TQXEditQXData*>(editor ? editor->ParentQXData() : nullptr))
        parentEdit->ClearJumpsInfo();
    Inherited::ClearJumpsInfo();
}

int TQXTableInplaceQXData::ReallyBuildJumpsInfo()
{
    // The qualified call skips the override above, which would send the request back to the
    // parent. Read-only state is always ignored here.
    return Inherited::BuildJumpsInfo(true);
}

} // namespace folian
