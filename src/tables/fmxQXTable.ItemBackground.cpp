// What an item inside a cell sees behind itself, and what the table shows under a cell: layers of the
// item's paragraph, the cell, the table and the document that holds the table.

#include "tables/fmxQXTable.h"

#include "document/fmxQXDataRootPropsEx.h"
#include "formatting/fmxCQXFData.h"
#include "foundation/fmxQXColorFuncs.h"
#include "graphics/fmxQXGrIn.h"
#include "graphics/fmxQXGraphicsFM.h"

#include "framework/core/fwScopeGuard.h"
#include "framework/drawing/fwBitmap.h"

#include <cstdint>

namespace folian {

namespace {

/// How a layer shows: not at all, as a plain colour, opaquely composed in a bitmap, or semi-transparently.
enum LayerKind : std::uint8_t { lkNone, lkColor, lkOpaque, lkSemiTransparent };

// An opacity of 100000 or more counts as full, and a colour of 0 means no colour, so it is never
// opaque. A non-zero colour at 50000 passes `Shows` but not this test.
bool Opaque(fw::TAlphaColor color, TQXOpacity opacity)
{
    return color != 0 && opacity >= 100000;
}

bool Shows(fw::TAlphaColor color, TQXOpacity opacity)
{
    return color != 0 && opacity > 0;
}

/// The background of the table's paragraph in the holding document; null when it is not formatted data.
const TQXBackgroundRect* TableParagraphBackground(TQXTableItemInfo& table)
{
    // Both the cast and the style can come back null, so callers must test the result before
    // reading a colour from it.
    auto* data = dynamic_cast<TCustomQXFormattedData*>(table.Rows()->FMainQXData);
    auto* style = data ? data->GetQXStyle() : nullptr;
    return style ? style->ParaStyles()->Items(table.ParaNo)->Background() : nullptr;
}

/// The composition of one answer of `GetItemBackground`.
struct ItemBackground {
    TQXTableCellData& Cell;
    TQXTableItemInfo& Table;
    TQXStyle& Style;
    TQXGraphicInterface& Gi;
    // Holds the cell colour when `Compose` starts, then becomes the base colour of whatever layer
    // turns out to lie lowest. It refers to the caller's variable, so each change is part of the
    // answer.
    fw::TAlphaColor& Color;
    fw::Owned<TQXRasterGraphicFM>& Bmp;
    bool& UseBitmap;
    bool AllowThumbnails;
    bool Printing;
    int LocalPageNo;
    // The area asked about, in the cell's coordinates. Its size is the bitmap's size, and its
    // corner maps to the bitmap's (0, 0).
    fw::TRectF Rect;
    // Set only when the item's paragraph colour shows but is not opaque, since an opaque one is
    // answered before composition begins.
    const TQXBackgroundRect* ParaLayer = nullptr;
    // Stays empty until a bitmap with a non-zero size exists. The drawing methods return at once
    // while it is empty.
    fw::Owned<TQXFMXCanvas> Canvas;

    // Ends drawing when the composition goes out of scope, so the bitmap is finished by the time
    // `GetItemBackground` returns to its caller.
    ~ItemBackground()
    {
        if (Canvas)
            Gi.DoneDrawing(std::move(Canvas), true);
    }

    fw::TRectF Whole() const { return fw::TRectF(0, 0, Rect.Width(), Rect.Height()); }

    // Starts a new picture filled with `Color`, so `Color` must already hold the base that later
    // layers blend over. Calling it after the holder has delivered a bitmap would wipe that
    // picture, which is why `Compose` tests `UseBitmap` first.
    void MakeBitmap()
    {
        UseBitmap = true;
        if (!Bmp)
            Bmp = fw::Make<TQXRasterGraphicFM>(std::make_unique<fw::TBitmap>());
        auto& bitmap = Bmp->Bitmap();
        // A rectangle with negative width or height gives a size of 0 instead, and `BeginDrawing`
        // then opens no canvas.
        bitmap.SetSize(std::max(fw::Round(Rect.Width()), 0), std::max(fw::Round(Rect.Height()), 0));
        bitmap.Clear(Color);
        BeginDrawing();
    }

    void BeginDrawing()
    {
        // The test of `Canvas` keeps a second call from opening another canvas while one is in
        // use.
        if (!Canvas && Bmp && Bmp->Bitmap().Width() > 0 && Bmp->Bitmap().Height() > 0)
            Canvas = Gi.InitDrawing(&Bmp->Bitmap().Canvas(), true);
    }

    void DrawCellBackground()
    {
        if (!Canvas)
            return;
        // The whole cell as seen from the bitmap, so that its picture lines up with what is
        // painted around the item. With `Rect` starting at (30, 10) in a cell of 200 by 100, this
        // is (-30, -10, 170, 90).
        const fw::TRectF owner(-Rect.Left, -Rect.Top, -Rect.Left + Cell.FWidth, -Rect.Top + Cell.FHeight);
        const fw::TAlphaColor cellColor = Cell.GetCellColor();
        if (Cell.FBackgroundProperties && Cell.FBackgroundProperties->IsVisible())
            Cell.FBackgroundProperties->Draw(*Canvas, Whole(), owner, owner, cellColor, Cell.FOpacity, true, false, Gi,
                nullptr, &Cell, AllowThumbnails, Style, Cell.GetPixelsPerInch(), 1, 1);
        else if (Shows(cellColor, Cell.FOpacity))
            Gi.FillRectAlpha(Canvas.get(), Whole(), cellColor, GetPhysicalOpacity(Cell.FOpacity));
        Cell.DrawExtraBackground(*Canvas, Whole(), Printing, false, Table.OutputDevice(), Cell.GetPixelsPerInch(),
            Table.GetFormattingInfo(), false, LocalPageNo);
    }

    void DrawParaLayer()
    {
        if (!Canvas || !ParaLayer)
            return;
        auto* root = Cell.GetRootProperties();
        ParaLayer->Draw(Whole(), *Canvas, Printing, Cell.GetScreenColorMode(), root && root->DarkMode, Gi, true,
            Cell.GetParentControl());
    }

    void DrawTablePicture()
    {
        if (!Canvas)
            return;
        const float width = Table.GetFormattingInfo() ? Table.GetFormattingInfo()->FWidth : 0;
        const float height = Table.GetFormattingInfo() ? Table.GetFormattingInfo()->FHeight : 0;
        // Goes from the bitmap's corner back to the cell's corner and on to the table's. With the
        // cell at 100 and `Rect` at 30, the table starts at -130.
        const float left = -Cell.FLeft - Rect.Left;
        const float top = -Cell.FTop - Rect.Top;
        const fw::TRectF owner(left, top, left + width, top + height);
        Table.BackgroundProperties()->Draw(*Canvas, Whole(), owner, owner, Table.GetColor(qxtcColor), Table.Opacity(),
            true, false, Gi, nullptr, &Table, AllowThumbnails, Style, Cell.GetPixelsPerInch(), 1, 1);
    }

    // Reads the cell colour from `Color`, so it gives the right answer only before another layer's
    // colour is stored there. `Compose` calls it first for that reason.
    LayerKind CellKind() const
    {
        const fw::TAlphaColor cellColor = Color;
        auto* background = Cell.FBackgroundProperties.get();
        if ((background && background->IsVisible()) || ParaLayer || Cell.HasExtraBackground()) {
            // An opaque colour beneath the picture hides everything below the cell, even when the
            // picture itself lets something through.
            if (Opaque(cellColor, Cell.FOpacity))
                return lkOpaque;
            if (background)
                return background->IsSemitransparent() ? lkSemiTransparent : lkOpaque;
            return lkSemiTransparent;
        }
        if (Shows(cellColor, Cell.FOpacity))
            return Cell.FOpacity >= 100000 ? lkColor : lkSemiTransparent;
        return lkNone;
    }

    // Only `lkColor` and `lkOpaque` let `Compose` stop at the table; the other two kinds make it
    // ask the holding document as well.
    LayerKind TableKind() const
    {
        const fw::TAlphaColor tableColor = Table.GetColor(qxtcColor);
        const auto* para = TableParagraphBackground(Table);
        const bool paraOpaque = para && Opaque(para->Color, para->Opacity);
        if (Table.BackgroundProperties() && Table.BackgroundProperties()->IsVisible()) {
            // The paragraph that holds the table lies under the table's picture, so its opaque
            // colour closes the view as well as the table's own would.
            if (Opaque(tableColor, Table.Opacity()) || paraOpaque)
                return lkOpaque;
            return Table.BackgroundProperties()->IsSemitransparent() ? lkSemiTransparent : lkOpaque;
        }
        if (Shows(tableColor, Table.Opacity()) || (para && Shows(para->Color, para->Opacity))) {
            if (Table.Opacity() < 100000)
                return lkSemiTransparent;
            return para && para->Opacity >= 100000 ? lkColor : lkSemiTransparent;
        }
        return lkNone;
    }

    // The table's colour wins because it lies above the paragraph's. With neither, the result is 0
    // and the bitmap is cleared to that.
    fw::TAlphaColor TableOrParagraphColor() const
    {
        if (const auto tableColor = Table.GetColor(qxtcColor))
            return tableColor;
        const auto* para = TableParagraphBackground(Table);
        return para ? para->Color : 0;
    }

    /// Asks the holding document for what lies under the table over the rectangle.
    void AskHolder()
    {
        auto* holder = dynamic_cast<TCustomQXFormattedData*>(Table.Rows()->FMainQXData);
        if (!holder)
            return;
        // Without a place among the holder's items there are no coordinates to ask about, so the
        // holder's plain colour has to do.
        const int itemNo = Table.GetMyItemNo();
        if (itemNo < 0) {
            Color = holder->GetActualColor(holder->GetColor());
            return;
        }
        float x = 0;
        float y = 0;
        holder->GetItemCoords(itemNo, x, y);
        // Moves the rectangle from cell to holder coordinates. With the table at x = 20, the cell
        // at 100 and `Rect.Left` at 30, the holder is asked about 150.
        const fw::TRectF r = Rect.Offset(x + Cell.FLeft, y + Cell.FTop);
        // The holder writes straight into the same colour, bitmap and flag, replacing the cell
        // colour kept there until now. If it is itself a table cell, the question goes on outwards
        // in the same way.
        holder->GetItemBackground(itemNo, r, false, Color, Bmp, UseBitmap, Gi, AllowThumbnails, Printing, LocalPageNo);
        if (UseBitmap)
            BeginDrawing();
    }

    // Searches downwards from the cell for the first layer that hides the rest, then paints
    // upwards from there. The order of drawing is holder, table, cell, paragraph, and a bitmap is
    // made only when a plain colour cannot express the result.
    void Compose()
    {
        const LayerKind cell = CellKind();
        if (cell == lkColor)
            return;
        if (cell == lkOpaque) {
            MakeBitmap();
            DrawCellBackground();
            DrawParaLayer();
            return;
        }
        const LayerKind table = TableKind();
        if (table == lkColor || table == lkOpaque) {
            Color = TableOrParagraphColor();
            if (table == lkOpaque) {
                MakeBitmap();
                // Must come before the cell's background, which blends over it.
                DrawTablePicture();
            } else if (cell != lkNone)
                MakeBitmap();
            if (cell != lkNone)
                DrawCellBackground();
            // Does nothing when no bitmap was made: a paragraph layer makes the cell's kind differ
            // from `lkNone`, so a missing canvas never loses one here.
            DrawParaLayer();
            return;
        }
        AskHolder();
        if (table == lkSemiTransparent) {
            // A bitmap from the holder is kept and painted over; otherwise a new one starts from
            // the holder's colour.
            if (!UseBitmap)
                MakeBitmap();
            if (Table.BackgroundProperties() && Table.BackgroundProperties()->IsVisible())
                DrawTablePicture();
            else if (Canvas && Shows(Table.GetColor(qxtcColor), Table.Opacity()))
                Gi.FillRectAlpha(Canvas.get(), Whole(), Table.GetColor(qxtcColor), GetPhysicalOpacity(Table.Opacity()));
        }
        if (cell == lkSemiTransparent) {
            if (!UseBitmap)
                MakeBitmap();
            DrawCellBackground();
            DrawParaLayer();
        }
    }
};

} // namespace

void TQXTableCellData::GetItemBackground(int itemNo, fw::TRectF r, bool makeImageRect, fw::TAlphaColor& color,
    fw::Owned<TQXRasterGraphicFM>& bmp, bool& useBitmap, TQXGraphicInterface& graphicInterface, bool allowThumbnails,
    bool printing, int localPageNo)
{
    // Cleared before the early returns, so a caller never sees a stale flag. With a bad item
    // number, `color` and `bmp` stay as they were passed.
    useBitmap = false;
    auto* style = GetQXStyle();
    auto* table = GetTable();
    if (!style || !table || itemNo < 0 || itemNo >= GetItemCount())
        return;
    auto* item = GetItem(itemNo);
    const auto* paraBack = style->ParaStyles()->Items(GetItemParaEx(itemNo))->Background();
    // The paragraph lies directly behind the item, so an opaque colour there settles the answer
    // without looking at the cell or the table.
    if (Opaque(paraBack->Color, paraBack->Opacity)) {
        color = GetActualColor(paraBack->Color);
        return;
    }
    // Selection counts only on screen. When the selection colour is 0 the search goes on, and
    // `color` is overwritten with the cell's colour.
    if (!printing && (State.Has(qxstCompletelySelected) || table->CompletelySelected())
        && style->SelOpacity() >= 100000) {
        color = style->GetColorProperty(qxscpSelColor);
        if (color)
            return;
    }
    color = GetCellColor();

    // Replaces the passed rectangle by the item's image without its border. An item drawn at 10
    // with a border of 2 pixels and an image 50 wide gives 12 to 62.
    if (makeImageRect && item->DrawItemNo >= 0 && item->DrawItemNo < DrawItems.Count()) {
        const auto* dli = DrawItems[item->DrawItemNo];
        const float ppi = GetPixelsPerInch();
        const float x = dli->Left + style->GetAsPixels(item->GetBorderWidth(), ppi, 1);
        const float y = dli->Top + style->GetAsPixels(item->GetBorderHeight(), ppi, 1);
        r = fw::TRectF(x, y, x + float(item->GetImageWidth(style, fw::Round(ppi))),
            y + float(item->GetImageHeight(style, fw::Round(ppi))));
    }
    if (GetQXData() != this)
        r = r.Offset(0, GetExtraVOffs());
    // Grows the rectangle by one on each side, so 50 by 20 becomes 52 by 22 before it is turned.
    if (FRotation != qxrotNone)
        r = r.Inflate(1, 1);
    RotateRectFromDocToScreen(r, qxtrbLocal);
    if (GetQXData() == this) {
        const float ppi = GetPixelsPerInch();
        r = r.Offset(
            style->GetAsPixels(table->CellHPadding(), ppi, 1), style->GetAsPixels(table->CellVPadding(), ppi, 1));
    }

    // The initialisers follow the order of the fields, so a field added or moved in
    // `ItemBackground` must be matched here.
    ItemBackground composition{*this, *table, *style, graphicInterface, color, bmp, useBitmap, allowThumbnails,
        printing, localPageNo, r, Shows(paraBack->Color, paraBack->Opacity) ? paraBack : nullptr};
    composition.Compose();
}

void TQXTableItemInfo::DrawBackgroundUnderCell(TQXFMXCanvas& qxCanvas, TQXTableCellData& cell, const fw::TRectF& rect,
    TQXGraphicInterface& graphicInterface, bool allowThumbnails, const fw::TPointF& aOrigin)
{
    auto* holder = dynamic_cast<TCustomQXFormattedData*>(FRows->FMainQXData);
    auto* style = holder ? holder->GetQXStyle() : nullptr;
    const fw::TRectF moved = rect.Offset(aOrigin.X, aOrigin.Y);
    const fw::TAlphaColor tableColor = FColors[qxtcColor];
    // The paragraph is drawn first, and only when the table's colour is missing or lets it
    // through.
    if (holder && (tableColor == 0 || FOpacity < 100000))
        if (const auto* para = TableParagraphBackground(*this)) {
            auto* root = holder->GetRootProperties();
            para->Draw(moved, qxCanvas, false, holder->GetScreenColorMode(), root && root->DarkMode, graphicInterface,
                true, holder->GetParentControl());
        }
    const fw::TAlphaColor shown = holder ? holder->GetActualColor(tableColor) : tableColor;
    // `style` comes from `holder`, so testing it also guarantees that `holder` is not null in the
    // call below.
    if (FBackgroundProperties && FBackgroundProperties->IsVisible() && style) {
        // The table's corner relative to `rect`, so that neighbouring cells show adjoining parts
        // of one picture. A cell at 100 with `rect.Left` at 5 gives -105.
        const float left = -cell.FLeft - rect.Left;
        const float top = -cell.FTop - cell.GetExtraVOffs() - rect.Top;
        const fw::TRectF owner(left, top, left + Fmt->FWidth, top + Fmt->FHeight);
        FBackgroundProperties->Draw(qxCanvas, moved, owner, owner, shown, FOpacity, true, false, graphicInterface,
            dynamic_cast<IQXBackgroundDocument*>(holder), this, allowThumbnails, *style, holder->GetPixelsPerInch(), 1,
            1);
    } else if (shown)
        graphicInterface.FillRectAlpha(&qxCanvas, moved, shown, GetPhysicalOpacity(FOpacity));
}

} // namespace folian
