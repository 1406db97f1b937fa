// Borders: the table's outer border and the border of a cell, in raised, lowered or coloured styles, and the
// thin grid lines that show an editor where borders are invisible.

#include "tables/fmxQXTable.h"

#include "document/fmxCQXData.h"
#include "foundation/fmxQXColorFuncs.h"
#include "foundation/fmxQXCoordFuncs.h"
#include "graphics/fmxQXGrIn.h"
#include "graphics/fmxQXGraphicFuncsFM.h"

#include <limits>

namespace folian {

namespace {

constexpr fw::TAlphaColor LightGrey = 0xFFF5F5F5;
constexpr fw::TAlphaColor SilverGrey = 0xFFD3D3D3;
constexpr fw::TAlphaColor DarkGrey = 0xFFA9A9A9;

// The sides of an invisible border that a neighbour's visible border covers (negative spacing puts them on
// top of each other). The outer border (a negative row or column) has no neighbours.
struct Neighbours {
    // A set flag means that a neighbour already shows a line there, so DrawBorder leaves its grid
    // line out.
    bool Top = false, Bottom = false, Left = false, Right = false;
};

Neighbours CoveredSides(const TQXTableItemInfo& t, int row, int col)
{
    Neighbours n;
    if (row < 0 || col < 0 || row >= t.GetRowCount() || col >= t.GetColCount())
        return n;
    auto* cell = t.GetCells(row, col);
    if (!cell)
        return n;
    const auto& outer = *t.VisibleBorders();
    // An outer border of zero width covers nothing, whatever its sides say.
    const bool outerDrawn = t.BorderWidth() > 0;
    // The neighbouring position may belong to a merged cell that starts elsewhere, so the borders
    // are read from the main cell that GetMainCell finds. The position it reports in mr and mc is
    // not needed here.
    auto mainAt = [&](int r, int c) -> TQXTableCellData* {
        int mr = 0;
        int mc = 0;
        return t.Rows()->GetMainCell(r, c, mr, mc);
    };
    if (row == 0)
        n.Top = t.BorderVSpacing() < 0 && outerDrawn && outer.Top;
    else if (auto* above = mainAt(row - 1, col))
        n.Top = t.CellVSpacing() < 0 && above->FVisibleBorders->Bottom;
    // The span leads past the cell's own rows: at row 1 with FRowSpan 2 the neighbour below is in
    // row 3. In a table of 3 rows that is past the end, so the outer border is the neighbour, and
    // the border spacing decides instead of the cell spacing.
    const int below = row + cell->FRowSpan;
    if (below < t.GetRowCount()) {
        if (auto* next = mainAt(below, col))
            n.Bottom = t.CellVSpacing() < 0 && next->FVisibleBorders->Top;
    } else
        n.Bottom = t.BorderVSpacing() < 0 && outerDrawn && outer.Bottom;
    if (col == 0)
        n.Left = t.BorderHSpacing() < 0 && outerDrawn && outer.Left;
    else if (auto* left = mainAt(row, col - 1))
        n.Left = t.CellHSpacing() < 0 && left->FVisibleBorders->Right;
    // The neighbour to the right is looked up in the cell's first row, as the one below is in its
    // first column.
    const int after = col + cell->FColSpan;
    if (after < t.GetColCount()) {
        if (auto* next = mainAt(row, after))
            n.Right = t.CellHSpacing() < 0 && next->FVisibleBorders->Left;
    } else
        n.Right = t.BorderHSpacing() < 0 && outerDrawn && outer.Right;
    return n;
}

} // namespace

// Works in a fixed order: leave when the border lies outside the clip, let OnDrawBorder take over,
// draw grid lines on the invisible sides, then draw the border itself. A null visibleBorders means
// that all four sides are visible.
void TQXTableItemInfo::DrawBorder(TQXFMXCanvas& canvas, float left, float top, float right, float bottom,
    TQXStyleLength width, fw::TAlphaColor lightColor, fw::TAlphaColor color, fw::TAlphaColor backgroundColor,
    TQXTableBorderStyle style, bool showGrid, bool editable, bool printing, const fw::TRectF& clipRect,
    const TQXBooleanRect* visibleBorders, int row, int col, TQXColorMode colorMode, bool darkMode, TQXStyle& aStyle)
{
    auto& gi = aStyle.GetGraphicInterface();
    // A clip rectangle of zero coordinates stands for no clipping.
    const bool clipped = !QXIsZeroCoordRect(clipRect);
    fw::TRectF clip = clipRect;
    if (clipped) {
        clip.Left = gi.AlignToPixelHorizontally(&canvas, clip.Left);
        clip.Right = gi.AlignToPixelHorizontally(&canvas, clip.Right);
        clip.Top = gi.AlignToPixelVertically(&canvas, clip.Top);
        clip.Bottom = gi.AlignToPixelVertically(&canvas, clip.Bottom);
        if (QXLessCoords(right, clip.Left) || QXLessCoords(clip.Right, left) || QXLessCoords(bottom, clip.Top)
            || QXLessCoords(clip.Bottom, top))
            return;
    }
    if (OnDrawBorder) {
        bool doDefault = true;
        // The handler gets the coordinates before they are aligned to pixels. Clearing doDefault
        // suppresses the grid lines as well as the border.
        OnDrawBorder(this, &canvas, left, top, right, bottom, width, lightColor, color, backgroundColor, style,
            printing, visibleBorders, row, col, doDefault);
        if (!doDefault)
            return;
    }
    TCustomQXData* holder = FRows->FMainQXData;
    fw::TControl* control = holder ? holder->GetParentControl() : nullptr;

    fw::TAlphaColor gridColor = 0;
    TQXPenStyle gridStyle = qxpsClear;
    aStyle.GetGridAttributes(editable, gridColor, gridStyle);
    TCustomQXData* root = holder ? holder->GetAbsoluteRootData() : nullptr;
    // Without a holding document root is null, which turns the grid off. Printing turns it off
    // whatever the options say.
    const bool grid = showGrid && !printing && gridStyle != qxpsClear && gridColor != 0 && root
        && root->GetOptions().Has(qxoShowGridLines);

    // A brush colour of 0 has no alpha, so the rectangle of the grid is outlined and not filled.
    gi.SetBrush(&canvas, 0, 255);
    const TQXBooleanRect allSides(true);
    const TQXBooleanRect& sides = visibleBorders ? *visibleBorders : allSides;
    if (grid) {
        gi.SetPen(&canvas, QX_GetColor(control, gridColor, colorMode, darkMode), 1, gridStyle);
        const bool noneVisible = !sides.Top && !sides.Left && !sides.Right && !sides.Bottom;
        if (width == 0 || noneVisible) {
            // Half a pixel inward centres a one-pixel pen on a pixel: with left at 10 the line
            // runs along 10.5 and fills 10 to 11. The inside-frame style gets the edges unchanged.
            const float d = gridStyle == qxpsInsideFrame ? 0.f : 0.5f;
            gi.Rectangle(&canvas, left + d, top + d, right - d, bottom - d);
        } else if (!sides.Top || !sides.Left || !sides.Right || !sides.Bottom) {
            const float e = canvas.NeedsLinePatternOffset() ? 0.5f : 0.f;
            const auto covered = CoveredSides(*this, row, col);
            TQXRegionSaveState saved;
            // The clip limits the lines vertically, with one unit of slack, and leaves them free
            // horizontally. A quarter of the largest float on each side keeps the width of the
            // region finite, as the two together make half of that maximum.
            if (clipped)
                gi.IntersectClipRectEx(&canvas, -std::numeric_limits<float>::max() / 4, clip.Top - 1,
                    std::numeric_limits<float>::max() / 4, clip.Bottom + 1, saved);
            if (!sides.Top && !covered.Top)
                gi.Line(&canvas, left + e, top + 0.5f, right - e, top + 0.5f);
            if (!sides.Bottom && !covered.Bottom)
                gi.Line(&canvas, left + e, bottom - 0.5f, right - e, bottom - 0.5f);
            if (!sides.Left && !covered.Left)
                gi.Line(&canvas, left + 0.5f, top + e, left + 0.5f, bottom - e);
            if (!sides.Right && !covered.Right)
                gi.Line(&canvas, right - 0.5f, top + e, right - 0.5f, bottom - e);
            if (clipped)
                gi.RestoreClippingRegion(&canvas, saved);
        }
    }
    // This test has to follow the grid, because a border of zero width still shows grid lines.
    if (width == 0)
        return;

    fw::TAlphaColor color1 = color;
    fw::TAlphaColor color2 = color;
    // On a background that resolves to LightGrey the light edge would vanish, so SilverGrey takes
    // its place.
    const fw::TAlphaColor light
        = QX_GetColor(control, backgroundColor, colorMode, darkMode) == LightGrey ? SilverGrey : LightGrey;
    // Raised and lowered use the same two shades in opposite order and ignore the given colours.
    // The coloured variants replace one of the two with lightColor, and qxtbColor keeps color for
    // both.
    switch (style) {
    case qxtbRaised:
        color1 = light;
        color2 = DarkGrey;
        break;
    case qxtbLowered:
        color1 = DarkGrey;
        color2 = light;
        break;
    case qxtbColor:
        break;
    case qxtbRaisedColor:
        color1 = lightColor;
        break;
    case qxtbLoweredColor:
        color2 = lightColor;
        break;
    }
    fw::TRectF r(gi.AlignToPixelHorizontally(&canvas, left), gi.AlignToPixelVertically(&canvas, top),
        gi.AlignToPixelHorizontally(&canvas, right), gi.AlignToPixelVertically(&canvas, bottom));
    // One thickness for all four sides, measured vertically so that it does not differ between them.
    const float w = aStyle.GetAsDevicePixelsY(width, cursad, GetPixelsPerInch(), gi.MinLineWidth(&canvas), false);
    // The colour mode is applied after the choice above, so that the fixed greys are adapted like
    // the given colours.
    color1 = QX_GetColor(control, color1, colorMode, darkMode);
    color2 = QX_GetColor(control, color2, colorMode, darkMode);
    TQXBorderSides drawn{sides.Left, sides.Top, sides.Right, sides.Bottom};
    if (FOptions.Has(qxtoOverlappingCorners))
        QXDraw3DBorderWithOverlappingCorners(&canvas, r, color1, color2, w, gi, &drawn);
    else
        QXDraw3DBorderWithoutOverlappingCorners(&canvas, r, color1, color2, w, gi, &drawn);
}

} // namespace folian
