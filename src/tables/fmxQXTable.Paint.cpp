// Drawing a table laid out for the screen: its background, rules and border, then every visible cell
// (background, content, border), page-break marks, and the cell borders that lie above all cells.
//
// Shapes are drawn moved by the negated extra offsets; clip tests use the unmoved coordinates.

#include "tables/fmxQXTable.h"

#include "document/fmxCQXData.h"
#include "document/fmxQXDataRootPropsEx.h"
#include "formatting/fmxCQXFData.h"
#include "foundation/fmxQXColorFuncs.h"
#include "foundation/fmxQXCoordFuncs.h"
#include "foundation/fmxQXFuncs.Graphics.h"
#include "graphics/fmxQXGrIn.h"
#include "graphics/fmxQXGraphicsFM.h"

#include "framework/core/fwScopeGuard.h"
#include "framework/drawing/fwBitmap.h"

#include <algorithm>
#include <limits>

namespace folian {

namespace {

/// The index of the last start at or before `coord`; 0 when none is.
int LastStartAtOrBefore(float coord, const TQXFMXCoordList& starts)
{
    // Binary search, so `starts` must ascend. With starts 0, 20, 40 and coord 25, the middle 20
    // fits and is remembered, then 40 fails, and the result is 1. An empty list also gives 0, so a
    // caller that indexes with the result must check the count itself.
    int low = 0;
    int high = starts.Count() - 1;
    int found = 0;
    while (low <= high) {
        const int mid = (low + high) / 2;
        if (starts[mid] <= coord) {
            found = mid;
            low = mid + 1;
        } else
            high = mid - 1;
    }
    return found;
}

// Rectangles that do not meet give a result with its edges crossed, for example Left 50 and Right
// 30. Callers must test it with IsEmpty before using its width or height.
fw::TRectF Intersection(const fw::TRectF& a, const fw::TRectF& b)
{
    return fw::TRectF(
        std::max(a.Left, b.Left), std::max(a.Top, b.Top), std::min(a.Right, b.Right), std::min(a.Bottom, b.Bottom));
}

// Crossed edges count as empty as well as zero width or height, which is what lets this test the
// result of Intersection.
bool IsEmpty(const fw::TRectF& r)
{
    return r.Right <= r.Left || r.Bottom <= r.Top;
}

fw::TRectF Moved(const fw::TRectF& r, float dx, float dy)
{
    return r.Offset(dx, dy);
}

/// One screen painting of a table.
struct TablePainter {
    // The first twelve fields have no initialisers and are filled by position in PaintTo, so their
    // order must match the list there. The references are borrowed, so the painter must not
    // outlive that call.
    TQXTableItemInfo& T;
    TQXFMXCanvas& Canvas;
    TQXItemDrawStates State;
    TQXStyle& Style;
    TQXTableItemFormattingInfo& Fmt;
    fw::TRectF Clip;
    TQXColorMode ColorMode;
    bool DarkMode;
    float ExtraX;
    float ExtraY;
    bool ForMetafile;
    bool NoMetafiles;

    // From here on the fields initialise themselves from those above them. Members are initialised
    // in declaration order, so Holder has to stay before Control.
    TQXGraphicInterface& Gi = Style.GetGraphicInterface();
    TCustomQXData* Holder = T.Rows()->FMainQXData;
    fw::TControl* Control = Holder ? Holder->GetParentControl() : nullptr;
    // An all-zero clip rectangle means no clipping at all, not an empty area. PaintFullWidth uses
    // this to switch clipping off.
    bool Clipped = !QXIsZeroCoordRect(Clip);
    bool Printing = State.Has(qxidsPrint);
    bool AllowThumbnails = State.Has(qxidsUseWordPainters) && !State.Has(qxidsPrint);
    bool TableSelected = State.Has(qxidsSelected);
    fw::TAlphaColor SelColor = 0;
    // Opacity runs up to 100000, which is treated as fully opaque throughout; anything less counts
    // as translucent.
    TQXOpacity SelOpacity = 100000;
    bool Editable = false;
    float hp = 0, vp = 0, hs = 0, vs = 0, cbx = 0, cby = 0, bwx = 0, bwy = 0, bhs = 0, bvs = 0;
    float Left = 0;
    float Top = 0;
    // The table's rectangle before the extra offsets. LimitToPiece may shrink it, while Left and
    // Top stay put, so rows and cells are placed from Top but the background, border and outermost
    // rules from R.
    fw::TRectF R;
    // Both bounds are inclusive; the initial LastRow of -1 makes the row loops do nothing.
    int FirstRow = 0;
    int LastRow = -1;
    // Has a value only when cell borders must be held back and drawn after all cells; DrawCell
    // fills it and PaintCellBorders draws from it.
    std::optional<TQXCellBorderList> CellBorders;
    /// The cell selection, normalised once for the whole painting; inclusive bounds, empty without one.
    int SelTop = 0;
    int SelLeft = 0;
    int SelBottom = -1;
    int SelRight = -1;
    // Stays at -1 when no cell is being edited, which matches no painted cell.
    int EditedRow = -1;
    int EditedCol = -1;

    // Must run before LimitToPiece and Run, which use the pixel sizes, the row range and R set
    // here. Each style length is converted separately for the horizontal and the vertical axis.
    void Prepare(float left, float top)
    {
        const float minWidth = Gi.MinLineWidth(&Canvas);
        const float ppi = T.GetPixelsPerInch();
        auto x = [&](TQXStyleLength v) { return Style.GetAsDevicePixelsX(v, T.OutputDevice(), ppi, minWidth, false); };
        auto y = [&](TQXStyleLength v) { return Style.GetAsDevicePixelsY(v, T.OutputDevice(), ppi, minWidth, false); };
        hp = x(T.CellHPadding());
        vp = y(T.CellVPadding());
        hs = x(T.CellHSpacing());
        vs = y(T.CellVSpacing());
        cbx = x(T.CellBorderWidth());
        cby = y(T.CellBorderWidth());
        bwx = x(T.BorderWidth());
        bwy = y(T.BorderWidth());
        bhs = x(T.BorderHSpacing());
        bvs = y(T.BorderVSpacing());
        SelColor = Style.GetSelectionColor(State.Has(qxidsControlFocused), true);
        SelOpacity = Style.SelOpacity();
        TCustomQXData* root = Holder ? Holder->GetAbsoluteRootData() : nullptr;
        Editable = root && root->GetFlags().Has(qxflRootEditor);
        Left = left;
        Top = top;
        // With negative spacing neighbouring cells overlap, and a later cell's background would
        // cover the border of an earlier one. Collecting the borders lets them all be drawn on
        // top.
        if ((T.CellHSpacing() < 0 || T.CellVSpacing() < 0) && T.Options().Has(qxtoCellBelowBorders))
            CellBorders.emplace();
        // Row starts are measured from the table's top. With top 100, Clip.Top 150 and bwy 2 the
        // search is for 48, and starts 5, 30, 60 give row 1. Taking off the border width only
        // makes the search start earlier, never later.
        FirstRow = Clipped ? LastStartAtOrBefore(Clip.Top - top - bwy, Fmt.RowStarts) : 0;
        // A table without columns gets an empty row range. Otherwise the clip does not lower
        // LastRow; the loops stop by themselves once they pass the clip's bottom.
        LastRow = T.GetColCount() == 0 ? -1 : T.GetRowCount() - 1;
        R = fw::TRectF(left, top, left + Fmt.FWidth, top + Fmt.FHeight);
        int colSpan = 0;
        int rowSpan = 0;
        // Single cells are highlighted only on screen and only when the table as a whole is not
        // selected. In the other cases the selection keeps its empty bounds and CellSelected is
        // false for each cell.
        if (!TableSelected && !Printing && !State.Has(qxidsDrawPage)
            && T.GetNormalizedSelectionBounds(false, SelTop, SelLeft, colSpan, rowSpan)) {
            // Turns a start and a span into an inclusive end: SelTop 2 with a span of 3 rows gives
            // SelBottom 4.
            SelBottom = SelTop + rowSpan - 1;
            SelRight = SelLeft + colSpan - 1;
        }
        T.GetEditedCell(EditedRow, EditedCol);
    }

    /// Paints only the rows of a page piece. The table's rectangle ends below its last row shown (unless that
    /// is a heading row or the table's last) and begins above its first, less the room of the heading rows.
    void LimitToPiece(const TQXTablePaintItemPart& piece)
    {
        // The layout lists may be shorter than the grid, so the smallest count bounds the indexes
        // used below.
        const int rows = std::min(T.GetRowCount(), std::min(Fmt.RowStarts.Count(), Fmt.RowHeights.Count()));
        // Narrows the range Prepare found and never widens it, so rows above the clip stay skipped
        // inside a piece.
        LastRow = std::min(LastRow, piece.LastRow);
        FirstRow = std::max(FirstRow, piece.StartRow);
        if (rows == 0)
            return;
        auto bottomOf = [&](int r) { return Fmt.RowStarts[r] + Fmt.RowHeights[r]; };
        // Capped at the last row so that RowStarts[headings] stays a valid index even if each row
        // is a heading.
        const int headings = std::min(T.GetRealHeadingRowCount(), rows - 1);
        // Adds a negative distance. With ten rows of height 20 and no gaps, a piece ending at row
        // 4 moves the bottom by 100 - 200 = -100.
        if (piece.LastRow >= headings && piece.LastRow < rows - 1)
            R.Bottom += bottomOf(piece.LastRow) - bottomOf(rows - 1);
        // With the same ten rows, one heading row and a piece starting at row 5, the top moves
        // down by 100 and back up by 20. That leaves a height of one row above the piece's first
        // row.
        if (piece.StartRow > 0 && piece.StartRow < rows) {
            R.Top += Fmt.RowStarts[piece.StartRow] - Fmt.RowStarts[0];
            if (headings > 0)
                R.Top -= Fmt.RowStarts[headings] - Fmt.RowStarts[0];
        }
    }

    /// The main cell at (row, col) is one of the selected cells.
    bool CellSelected(const TQXTableCellData& cell, int row, int col) const
    {
        // Tests whether two inclusive ranges overlap on both axes, so a merged cell counts when
        // any part of it is selected. A cell at column 1 spanning 3 covers 1 to 3 and meets a
        // selection of columns 3 to 4.
        return SelLeft <= col + cell.FColSpan - 1 && col <= SelRight && SelTop <= row + cell.FRowSpan - 1
            && row <= SelBottom;
    }

    fw::TAlphaColor BackColor(fw::TAlphaColor color) const
    {
        return QX_GetBackColor(Control, color, ColorMode, DarkMode);
    }

    // Aligns each edge on its own rather than an origin and a size, so two rectangles that share
    // an edge coordinate also share the aligned edge, without a gap or overlap between them.
    fw::TRectF AlignedToPixels(const fw::TRectF& r) const
    {
        return fw::TRectF(Gi.AlignToPixelHorizontally(&Canvas, r.Left), Gi.AlignToPixelVertically(&Canvas, r.Top),
            Gi.AlignToPixelHorizontally(&Canvas, r.Right), Gi.AlignToPixelVertically(&Canvas, r.Bottom));
    }

    /// The part of `r` that the clip, inflated by 1, leaves to paint.
    fw::TRectF Painted(const fw::TRectF& r) const
    {
        // Takes and returns unmoved coordinates, because Clip is unmoved. Callers still have to
        // subtract the extra offsets before drawing the result, and to expect an empty one.
        if (!Clipped)
            return r;
        return Intersection(r, Clip.Inflate(1, 1));
    }

    // Neither moves nor aligns `r`: the caller passes final canvas coordinates.
    void Fill(const fw::TRectF& r, fw::TAlphaColor color, TQXOpacity opacity)
    {
        Gi.FillRectAlpha(&Canvas, r, color, GetPhysicalOpacity(opacity));
    }

    // --- The table's own layers

    /// A background that lets what is behind it show through, as a printer gets it: neither an opaque
    /// colour nor, with a picture, a picture that covers everything.
    static bool SemiTransparent(TQXBackgroundProperties* background, fw::TAlphaColor color, TQXOpacity opacity)
    {
        // A colour of 0 means no colour. Without a visible picture, a set colour at opacity 50000
        // is semi-transparent, while opacity 0 or 100000 is not. With one, the picture must let
        // something through and the colour behind it must be absent or translucent.
        if (background && background->IsVisible())
            return background->IsSemitransparent() && (!color || opacity < 100000);
        return color && opacity > 0 && opacity < 100000;
    }

    /// Composes `painted` in a bitmap over what lies behind the table, lets `drawLayers` draw into it (in
    /// the coordinates of the table's painting, before the extra offsets), and outputs it.
    template <class F> void DrawComposed(const fw::TRectF& painted, F&& drawLayers)
    {
        // The bitmap needs whole pixels, so an area that rounds to zero in either direction is not
        // drawn at all.
        const int width = fw::Round(painted.Width());
        const int height = fw::Round(painted.Height());
        if (width <= 0 || height <= 0)
            return;
        // The cast gives null when there is no holder or it is of another class; the layers are
        // then composed over plain white.
        auto* holder = dynamic_cast<TCustomQXFormattedData*>(Holder);
        fw::TAlphaColor color = holder ? holder->GetActualColor(holder->GetColor()) : 0xFFFFFFFF;
        fw::Owned<TQXRasterGraphicFM> bitmap;
        bool useBitmap = false;
        if (const int itemNo = T.GetMyItemNo(); holder && itemNo >= 0) {
            float x = 0;
            float y = 0;
            holder->GetItemCoords(itemNo, x, y);
            // Translates the area from painting coordinates to the document's: the distance from
            // the table's corner is added to the item's own position. With painted.Left 130, Left
            // 100 and x 10 the area starts at 40.
            holder->GetItemBackground(itemNo, Moved(painted, x - Left, y - Top), false, color, bitmap, useBitmap, Gi,
                AllowThumbnails, false, 0);
            // Done before the layers are drawn, so that only the document's background is turned
            // and not the table's.
            if (useBitmap)
                QXRotateBitmapBackward(bitmap, holder->GetRotation(), &Gi);
        }
        if (!useBitmap || !bitmap) {
            bitmap = fw::Make<TQXRasterGraphicFM>(std::make_unique<fw::TBitmap>());
            bitmap->Bitmap().SetSize(width, height);
            // A document without a colour of its own shows white paper, as it prints.
            bitmap->Bitmap().Clear(color ? color : 0xFFFFFFFF);
        }
        {
            // The inner block ends the drawing on the bitmap before the bitmap is output below.
            // Moving the output inside it would read the bitmap while its canvas is still open.
            auto canvas = Gi.InitDrawing(&bitmap->Bitmap().Canvas(), true);
            if (!canvas)
                return;
            fw::ScopeGuard done([&] { Gi.DoneDrawing(std::move(canvas), true); });
            // These offsets bring the corner of `painted` to the bitmap's origin: with
            // painted.Left 130, a shape at 150 lands at 20.
            drawLayers(*canvas, -painted.Left, -painted.Top);
        }
        // The extra offsets are applied only here, at output; the layers inside the bitmap must
        // not subtract them again.
        const fw::TRectF moved = Moved(painted, -ExtraX, -ExtraY);
        QX_PictureToDevice(&Canvas, moved.Left, moved.Top, 0, 0, nullptr, bitmap.get(), false, &Gi, false);
    }

    /// The table's own background into a composing bitmap whose origin lies at (-dx, -dy).
    void DrawTableLayer(TQXFMXCanvas& canvas, float dx, float dy)
    {
        // A clip large enough to take in any bitmap used here, so that drawing is limited by the
        // bitmap's own bounds.
        const fw::TRectF whole(0, 0, 1e6f, 1e6f);
        auto* background = T.BackgroundProperties();
        const fw::TAlphaColor color = T.GetColor(qxtcColor) ? BackColor(T.GetColor(qxtcColor)) : 0;
        if (background && background->IsVisible()) {
            // The full table rectangle, not just the composed part, so that a picture is placed
            // and sized by the table whatever piece of it is being composed.
            const fw::TRectF owner = Moved(R, dx, dy);
            background->Draw(canvas, whole, owner, owner, color, T.Opacity(), true, true, Gi,
                dynamic_cast<IQXBackgroundDocument*>(Holder), &T, false, Style, T.GetPixelsPerInch(), 1, 1);
        } else if (color)
            Gi.FillRectAlpha(&canvas, Moved(R, dx, dy), color, GetPhysicalOpacity(T.Opacity()));
    }

    void PaintTableBackground()
    {
        const fw::TRectF painted = Painted(R);
        if (IsEmpty(painted))
            return;
        const fw::TRectF owner = Moved(R, -ExtraX, -ExtraY);
        // The host is asked before anything is filled and may cancel the default drawing. Row and
        // column -1 tell it that this is the table itself and not a cell.
        if (T.OnDrawBackground) {
            bool doDefault = true;
            T.OnDrawBackground(&T, &Canvas, owner.Left, owner.Top, owner.Right, owner.Bottom, TableSelected, false,
                Printing, -1, -1, doDefault);
            if (!doDefault)
                return;
        }
        const fw::TAlphaColor tableColor = T.GetColor(qxtcColor);
        const fw::TAlphaColor color = tableColor ? BackColor(tableColor) : 0;
        auto* background = T.BackgroundProperties();
        // Composing draws everything behind and in the background into one bitmap, so the direct
        // drawing below must be skipped afterwards.
        if (State.Has(qxidsPrintSimulation) && SemiTransparent(background, tableColor, T.Opacity())) {
            DrawComposed(painted, [this](TQXFMXCanvas& canvas, float dx, float dy) { DrawTableLayer(canvas, dx, dy); });
            return;
        }
        if (background && background->IsVisible()) {
            background->Draw(Canvas, Clipped ? Clip : owner, AlignedToPixels(owner), owner, color, T.Opacity(), true,
                State.Has(qxidsPrintSimulation), Gi, dynamic_cast<IQXBackgroundDocument*>(Holder), &T, AllowThumbnails,
                Style, T.GetPixelsPerInch(), 1, 1);
            return;
        }
        if (color)
            Fill(AlignedToPixels(Moved(painted, -ExtraX, -ExtraY)), color, T.Opacity());
    }

    /// A rule of thickness `w` centred on `at`, from `from` to `to`, on whole device pixels: a thin rule keeps
    /// at least the thinnest line of the canvas instead of rounding away.
    void Rule(bool vertical, float at, float w, float from, float to, fw::TAlphaColor color)
    {
        auto align = [&](bool horizontally, float v) {
            return horizontally ? Gi.AlignToPixelHorizontally(&Canvas, v) : Gi.AlignToPixelVertically(&Canvas, v);
        };
        // Moves across the rule; the rule's two ends are moved by the other axis' offset.
        const float shift = vertical ? ExtraX : ExtraY;
        const float start = align(vertical, at - w / 2 - shift);
        // Measured from the aligned start. With one-pixel alignment to the nearest pixel, a
        // minimum of 1 and no extra offset, a rule of 0.4 at 50 starts at 50, its end also rounds
        // to 50, and the minimum makes it 51.
        const float end = std::max(align(vertical, start + w), start + Gi.MinLineWidth(&Canvas));
        const float a = align(!vertical, from - (vertical ? ExtraY : ExtraX));
        const float b = align(!vertical, to - (vertical ? ExtraY : ExtraX));
        Fill(vertical ? fw::TRectF(start, a, end, b) : fw::TRectF(a, start, b, end), color, 100000);
    }

    void PaintRules()
    {
        const auto vColor = T.GetColor(qxtcVRuleColor);
        const auto hColor = T.GetColor(qxtcHRuleColor);
        // A rule needs both a width and a colour; with either at zero that direction is skipped
        // and does not shorten the rules of the other one.
        const bool vRules = T.VRuleWidth() != 0 && vColor != 0;
        const bool hRules = T.HRuleWidth() != 0 && hColor != 0;
        const float minWidth = Gi.MinLineWidth(&Canvas);
        const float ppi = T.GetPixelsPerInch();
        if (vRules) {
            const float w = Style.GetAsDevicePixelsX(T.VRuleWidth(), T.OutputDevice(), ppi, minWidth, false);
            const fw::TAlphaColor color = QX_GetColor(Control, vColor, ColorMode, DarkMode);
            // Ends the vertical rules on the centre line of the outermost horizontal ones, so they
            // meet at the corners instead of running into the border. With bwy 2 and bvs 6 they
            // stop 5 short of the table's edge.
            const float d = hRules && T.HOutermostRule() ? bwy + bvs / 2 : 0;
            float top = R.Top + d;
            float bottom = R.Bottom - d;
            if (Clipped) {
                // Cuts long rules down to the clip, with 1 to spare so that the cut ends lie
                // outside it.
                top = std::max(top, Clip.Top - 1);
                bottom = std::min(bottom, Clip.Bottom + 1);
            }
            auto rule = [&](float x) { Rule(true, x, w, top, bottom, color); };
            // The first column worth checking; the left outermost rule is skipped once this is
            // past column 0.
            const int first = Clipped ? LastStartAtOrBefore(Clip.Left - Left - (bwx + hs + bhs), Fmt.ColStarts) : 0;
            if (T.VOutermostRule() && first == 0)
                rule(Left + bwx + bhs / 2);
            for (int c = std::max(first, 1); c < Fmt.ColStarts.Count(); ++c) {
                // Column starts lie inside the cell border, so the rule sits halfway back across
                // the gap and both borders. With hs 4 and cbx 1 it is 3 to the left of the start.
                const float x = Left + Fmt.ColStarts[c] - (hs + 2 * cbx) / 2;
                // Starts ascend, so once one rule is past the clip the rest are too. The right
                // outermost rule is outside the loop and is still drawn.
                if (Clipped && x - w > Clip.Right)
                    break;
                rule(x);
            }
            if (T.VOutermostRule())
                rule(Left + Fmt.FWidth - (bwx + bhs / 2));
        }
        if (hRules) {
            const float w = Style.GetAsDevicePixelsY(T.HRuleWidth(), T.OutputDevice(), ppi, minWidth, false);
            const fw::TAlphaColor color = QX_GetColor(Control, hColor, ColorMode, DarkMode);
            const float d = vRules && T.VOutermostRule() ? bwx + bhs / 2 : 0;
            auto rule = [&](float y) { Rule(false, y, w, Left + d, Left + Fmt.FWidth - d, color); };
            if (T.HOutermostRule() && FirstRow < 2)
                rule(R.Top + bwy + bvs / 2);
            // Draws the rule above row r, hence the start at one past the first row. PaintRules
            // runs before Run compares the layout with the grid, so the loop has to check the
            // count of starts itself.
            for (int r = std::max(FirstRow, 0) + 1; r <= LastRow && r < Fmt.RowStarts.Count(); ++r) {
                // Placed from Top, as the rows are, whereas the outermost rules follow R and so
                // close off a page piece.
                const float y = Top + Fmt.RowStarts[r] - (vs + 2 * cby) / 2;
                if (Clipped && y - w > Clip.Bottom)
                    break;
                rule(y);
            }
            if (T.HOutermostRule())
                rule(R.Bottom - (bwy + bvs / 2));
        }
    }

    void PaintTableBorder()
    {
        // Uses R after LimitToPiece, so a page piece gets a border around its own rows.
        const fw::TRectF r = Moved(R, -ExtraX, -ExtraY);
        T.DrawBorder(Canvas, r.Left, r.Top, r.Right, r.Bottom, T.BorderWidth(), T.GetColor(qxtcBorderLightColor),
            T.GetColor(qxtcBorderColor), Holder ? Holder->GetColor() : 0, T.BorderStyle(),
            !T.Options().Has(qxtoHideGridLines), Editable, Printing, Clip, T.VisibleBorders(), -1, -1, ColorMode,
            DarkMode, Style);
    }

    // --- Cells

    /// The cell background; false when the host's event took over the whole cell.
    bool DrawCellBackground(TQXTableCellData& cell, int row, int col, const fw::TRectF& cellRect, int partNo)
    {
        // An area wholly outside the clip counts as done and returns true, because the cell's
        // border lies outside this rectangle and may still be visible.
        const fw::TRectF painted = Painted(cellRect);
        if (IsEmpty(painted))
            return true;
        const fw::TRectF owner = Moved(cellRect, -ExtraX, -ExtraY);
        fw::TAlphaColor color = 0;
        TQXOpacity opacity = 100000;
        bool normal = true;
        // The mark tells code that draws during this painting that the cell is selected; DrawCell
        // takes it off again. An opaque selection colour replaces the cell's own background.
        if (TableSelected) {
            cell.State.Include(qxstCompletelySelected);
            if (SelOpacity >= 100000) {
                color = SelColor;
                normal = false;
            }
        } else if (SelOpacity >= 100000 && CellSelected(cell, row, col)) {
            // A semi-transparent selection is painted over the normal background instead.
            color = SelColor;
            normal = false;
        }
        if (T.OnDrawBackground) {
            bool doDefault = true;
            T.OnDrawBackground(&T, &Canvas, owner.Left, owner.Top, owner.Right, owner.Bottom, TableSelected,
                cell.State.Has(qxstCompletelySelected), Printing, row, col, doDefault);
            if (!doDefault)
                return false;
        }
        // A selection without a colour has nothing to show, so the cell falls back to its normal
        // background.
        if (!normal && !SelColor)
            normal = true;
        // Also reached for a translucent selection, which DrawCell adds later on top of the
        // content.
        if (!color) {
            color = T.GetCellColor(row, col, false, false);
            opacity = cell.FOpacity;
        }
        auto* background = cell.FBackgroundProperties.get();
        if (!color && !background) {
            // A subclass may draw over a cell of no background of its own, too.
            if (normal && partNo == 1)
                T.AfterDrawCellBackground(Canvas, owner, row, col, true, AllowThumbnails, T.OutputDevice(), Fmt);
            return true;
        }
        if (color)
            color = BackColor(color);
        if (normal && State.Has(qxidsPrintSimulation) && SemiTransparent(background, color, opacity)) {
            DrawComposed(painted, [&](TQXFMXCanvas& canvas, float dx, float dy) {
                // The composed bitmap covers what was already painted under the cell, so the
                // table's own background has to be drawn into it again before the cell's.
                DrawTableLayer(canvas, dx, dy);
                const fw::TRectF ownRect = Moved(cellRect, dx, dy);
                if (background && background->IsVisible())
                    background->Draw(canvas, ownRect, ownRect, ownRect, color, opacity, true, true, Gi,
                        dynamic_cast<IQXBackgroundDocument*>(Holder), &cell, false, Style, T.GetPixelsPerInch(), 1, 1);
                else
                    Gi.FillRectAlpha(&canvas, ownRect, color, GetPhysicalOpacity(opacity));
            });
            return true;
        }
        if (normal && background) {
            background->Draw(Canvas, Clipped ? Clip : owner, AlignedToPixels(owner), owner, color, opacity, true,
                State.Has(qxidsPrintSimulation), Gi, dynamic_cast<IQXBackgroundDocument*>(Holder), &cell,
                AllowThumbnails, Style, T.GetPixelsPerInch(), 1, 1);
        } else if (color)
            Fill(AlignedToPixels(Moved(painted, -ExtraX, -ExtraY)), color, opacity);
        // The hook runs over a normal background only; a cell filled with the opaque selection
        // colour does not get it.
        if (normal && partNo == 1)
            T.AfterDrawCellBackground(Canvas, owner, row, col, true, AllowThumbnails, T.OutputDevice(), Fmt);
        return true;
    }

    void PaintCellContent(TQXTableCellData& cell, const fw::TRectF& movedRect)
    {
        // The guards unwind in reverse order: the transform is undone first and then the clip
        // region, mirroring how they were set. The clip keeps overlong content inside the cell.
        TQXRegionSaveState clipState;
        Gi.IntersectClipRectEx(&Canvas, movedRect.Left, movedRect.Top, movedRect.Right, movedRect.Bottom, clipState);
        fw::ScopeGuard restoreClip([&] { Gi.RestoreClippingRegion(&Canvas, clipState); });
        TQXStoreDocTransform transform;
        cell.PrepareTransform(Canvas, transform, ExtraX, ExtraY, qxtrbLocal, -1);
        fw::ScopeGuard restoreTransform([&] { cell.RestoreTransform(Canvas, transform); });
        // Paints all draw items by inclusive index; a cell without any passes -1 as the last one.
        cell.PaintTo(Canvas, Clip, false, false, false, false, State.Has(qxidsUseWordPainters), ExtraX, ExtraY, 0,
            cell.DrawItems.Count() - 1, nullptr, nullptr, ForMetafile, NoMetafiles);
    }

    void DrawCell(TQXTableCellData& cell, int row, int col, int partNo, bool content)
    {
        const float width = cell.FWidth;
        const float height = cell.FHeight;
        // This is the cell inside its border; the border is drawn around it by cbx and cby.
        const fw::TRectF cellRect(
            Left + cell.FLeft, Top + cell.FTop, Left + cell.FLeft + width, Top + cell.FTop + height);
        // Only cells left of the clip are dropped here. The callers' loops stop at the right edge,
        // and PaintRows also at the bottom.
        if (Clipped && Clip.Left > cellRect.Right + cbx)
            return;
        // A completely selected table marks its cells only while they are painted.
        const bool wasSelected = cell.State.Has(qxstCompletelySelected);
        // Declared before any painting so that the mark is removed on each way out, including the
        // early return below. A mark the cell had before is kept.
        fw::ScopeGuard restoreMark([&] {
            if (!wasSelected)
                cell.State.Exclude(qxstCompletelySelected);
        });
        if (!DrawCellBackground(cell, row, col, cellRect, partNo))
            return;
        const fw::TRectF moved = Moved(cellRect, -ExtraX, -ExtraY);
        if (content && partNo >= 1)
            PaintCellContent(cell, moved);
        // A cell's own border colours win; 0 means it has none and takes the table's.
        const fw::TAlphaColor dark = cell.FBorderColor ? cell.FBorderColor : T.GetColor(qxtcCellBorderColor);
        const fw::TAlphaColor light
            = cell.FBorderLightColor ? cell.FBorderLightColor : T.GetColor(qxtcCellBorderLightColor);
        const fw::TRectF border(moved.Left - cbx, moved.Top - cby, moved.Right + cbx, moved.Bottom + cby);
        // The recorded rectangle already has the extra offsets taken off, so PaintCellBorders must
        // not move it again.
        if (CellBorders)
            CellBorders->AddItem(row, col, border.Left, border.Top, border.Right, border.Bottom, light, dark);
        else
            T.DrawBorder(Canvas, border.Left, border.Top, border.Right, border.Bottom, T.CellBorderWidth(), light, dark,
                T.GetColor(qxtcColor), T.CellBorderStyle(), !T.Options().Has(qxtoHideGridLines), Editable, Printing,
                Clip, cell.FVisibleBorders.get(), row, col, ColorMode, DarkMode, Style);
        T.DrawExtraInCell(row, col, moved.Left, moved.Top, width, height, Canvas);
        // A translucent selection goes over the finished cell so that its content shows through.
        // The cell being edited is left out.
        if (SelOpacity < 100000 && CellSelected(cell, row, col) && (row != EditedRow || col != EditedCol))
            Fill(AlignedToPixels(moved), SelColor, SelOpacity);
    }

    /// Cells that start above the first painted row and reach into it, each from its own row.
    void PaintCellsFromAbove()
    {
        for (int c = 0; c < T.GetColCount(); ++c) {
            if (Clipped && c < Fmt.ColStarts.Count() && Left + Fmt.ColStarts[c] - cbx > Clip.Right)
                break;
            int mr = 0;
            int mc = 0;
            auto* main = T.Rows()->GetMainCell(FirstRow, c, mr, mc);
            // A merged cell is found from each column it covers but drawn only from its first.
            // With FirstRow 5, a cell at (3, 1) spanning 3 rows and 2 columns is drawn at c = 1
            // and skipped at c = 2.
            if (main && mr < FirstRow && mc == c)
                DrawCell(*main, mr, mc, 1, true);
        }
    }

    void PaintRows()
    {
        auto* formatted = dynamic_cast<TCustomQXFormattedData*>(Holder);
        const bool pageBreaks = formatted && formatted->GetOptions().Has(qxoShowPageBreaks);
        for (int r = FirstRow; r <= LastRow; ++r) {
            const float y = Top + Fmt.RowStarts[r];
            // Rows ascend, so the first one whose upper border lies below the clip ends the
            // painting.
            if (Clipped && y - cby > Clip.Bottom)
                break;
            for (int c = 0; c < T.GetColCount(); ++c) {
                if (Clipped && Left + Fmt.ColStarts[c] - cbx > Clip.Right)
                    break;
                // A position with no cell of its own, such as one covered by a merged cell, is
                // skipped.
                if (auto* cell = T.GetCells(r, c))
                    DrawCell(*cell, r, c, 1, true);
            }
            // Row 0 has no row of this table above it, so no mark is drawn there. The mark comes
            // after the row's cells and lies on top of them.
            if (r >= 1 && pageBreaks && T.Rows()->Get(r)->FPageBreakBefore)
                Style.DrawPageBreak(
                    Canvas, y, formatted->GetHOffs(), qxpbPageBreak, Control, formatted, T.GetMyItemNo());
        }
    }

    void PaintCellBorders(const TQXCellBorderList& borders)
    {
        // Keeps the order in which the cells were painted, so where borders overlap the later cell
        // still wins.
        for (int i = 0; i < borders.Count(); ++i) {
            const auto& item = borders[i];
            auto* cell = T.GetCells(item.Row, item.Col);
            T.DrawBorder(Canvas, item.Left, item.Top, item.Right, item.Bottom, T.CellBorderWidth(), item.LightColor,
                item.Color, T.GetColor(qxtcColor), T.CellBorderStyle(), !T.Options().Has(qxtoHideGridLines), Editable,
                Printing, Clip, cell ? cell->FVisibleBorders.get() : nullptr, item.Row, item.Col, ColorMode, DarkMode,
                Style);
        }
    }

    void Run()
    {
        // The calls are in stacking order, each layer covering the ones before it.
        PaintTableBackground();
        PaintRules();
        PaintTableBorder();
        // The layout may lag behind the grid; what it does not describe is not painted.
        if (Fmt.RowStarts.Count() < T.GetRowCount() || Fmt.ColStarts.Count() < T.GetColCount())
            return;
        // With FirstRow at 0 no cell can start above it. Otherwise these cells come first, so the
        // rows below are painted over them where they overlap.
        if (FirstRow > 0)
            PaintCellsFromAbove();
        PaintRows();
        // The sums are the distances between the contents of neighbouring cells: both paddings,
        // the spacing and two borders. With vp 3, vs 4 and cby 1 that is 12.
        T.DrawExtra(Left - ExtraX, Top - ExtraY, Canvas, FirstRow, LastRow, vp + vs + vp + 2 * cby,
            hp + hs + hp + 2 * cbx, vp, hp);
        if (CellBorders)
            PaintCellBorders(*CellBorders);
    }
};

} // namespace

void TQXTableItemInfo::PaintTo(float left, float /*right*/, float top, TQXFMXCanvas& canvas, TQXItemDrawStates state,
    TQXStyle& style, TQXTableItemFormattingInfo& fmt, bool /*drawHeadingRows*/, const fw::TRectF& clipRect,
    TQXColorMode colorMode, TCustomQXFormattedData* /*qxData*/, fw::TObject* /*part*/, TQXPaintItemPart* paintPart,
    float extraX, float extraY, int /*pageNo*/, bool forMetafile, bool noMetafiles, bool darkMode, int /*drawItemNo*/)
{
    // The values go to the fields by position, so a field added to TablePainter among the first
    // ones must be added here in the same place.
    TablePainter painter{
        *this, canvas, state, style, fmt, clipRect, colorMode, darkMode, extraX, extraY, forMetafile, noMetafiles};
    MyClientLeft = left;
    MyClientTop = top;
    painter.Prepare(left, top);
    // The cast gives null both without a part and for a part of another kind, and the whole table
    // is then painted. It has to follow Prepare, whose row range and rectangle it narrows.
    if (const auto* piece = dynamic_cast<const TQXTablePaintItemPart*>(paintPart))
        painter.LimitToPiece(*piece);
    painter.Run();
}

void TQXTableItemInfo::PaintFullWidth(float left, float right, float top, TQXFMXCanvas& canvas, TQXItemDrawStates state,
    TQXStyle& style, const fw::TRectF& clipRect, TCustomQXFormattedData* qxData, int drawItemNo, float extraX,
    float extraY, TQXPaintItemPart* paintPart, bool forMetafile, bool noMetafiles)
{
    BeginDraw(state.Has(qxidsPrintSimulation));
    // A rotated document is clipped in its own coordinates, which the table's do not match.
    const fw::TRectF clip = qxData && qxData->IsRotationUsed() ? fw::TRectF() : clipRect;
    // Without a document or root properties the table is painted in the normal, not the dark,
    // mode.
    auto* root = qxData ? qxData->GetRootProperties() : nullptr;
    PaintTo(left, right, top, canvas, state, style, *Fmt, false, clip,
        qxData ? qxData->GetScreenColorMode() : TQXColorMode{}, nullptr, nullptr, paintPart, extraX, extraY, 0,
        forMetafile, noMetafiles, root && root->DarkMode, drawItemNo);
}

} // namespace folian
