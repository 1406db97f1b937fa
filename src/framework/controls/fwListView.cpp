/*
 * Keeps columns and rows in two vectors and derives all geometry from HeaderHeight, ItemHeight and
 * the column widths. ItemRect turns a row into a rectangle and ItemAt turns a point back into a
 * row, so the two formulas must change together. Mouse and keyboard both end in SetItemIndex,
 * which repaints and then raises OnChange. FItemIndex is either -1 or a valid row. The input
 * methods hold a weak reference to the list and test it after calls during which it may be
 * destroyed.
 */
#include "framework/controls/fwListView.h"

#include "framework/controls/fwPlainLook.h"
#include "framework/core/fwException.h"
#include "framework/drawing/fwCanvas.h"
#include "framework/drawing/fwTextLayout.h"

#include <algorithm>
#include <cmath>

namespace fw {

using look::ChosenColor;
using look::DisabledColor;
using look::FrameColor;
using look::TextIndent;

namespace {

constexpr TAlphaColor GridColor = 0xFFD8D8D8;
constexpr TAlphaColor HeaderColor = 0xFFF2F2F2;

} // namespace

TListView::TListView(TComponent* owner) : TControl(owner)
{
    CanFocus = true;
    ClipChildren = true;
    Font.SetSize(12);
}

void TListView::AddColumn(UnicodeView caption, float width)
{
    FColumns.push_back({UnicodeString(caption), width});
    Repaint();
}

// Appending leaves existing row numbers alone, so the chosen index needs no adjustment here.
int TListView::AddItem(TListItem item)
{
    FItems.push_back(std::move(item));
    Repaint();
    return static_cast<int>(FItems.size()) - 1;
}

void TListView::ClearItems()
{
    FItems.clear();
    // The old index would point past the emptied vector. It is reset directly, not through
    // SetItemIndex, so OnChange is not raised.
    FItemIndex = -1;
    Repaint();
}

void TListView::CheckRow(int row) const
{
    if (row < 0 || row >= static_cast<int>(FItems.size()))
        throw EListError("List index out of bounds (" + std::to_string(row) + ")");
}

UnicodeString TListView::Cell(int row, int column) const
{
    CheckRow(row);
    const TListItem& item = FItems[static_cast<std::size_t>(row)];
    if (column == 0)
        return item.Caption;
    // Column n lives in SubItems[n - 1], so a column equal to the size is still valid: with two
    // sub-items, column 2 reads SubItems[1] and column 3 gives an empty text.
    if (column < 0 || column > static_cast<int>(item.SubItems.size()))
        return {};
    return item.SubItems[static_cast<std::size_t>(column - 1)];
}

void TListView::SetCell(int row, int column, UnicodeView text)
{
    CheckRow(row);
    if (column < 0)
        throw EListError("List index out of bounds (" + std::to_string(column) + ")");
    TListItem& item = FItems[static_cast<std::size_t>(row)];
    if (column == 0) {
        item.Caption = text;
    } else {
        // Grows the row just far enough: setting column 3 on a row without sub-items makes three,
        // leaves the first two empty and writes SubItems[2].
        if (static_cast<int>(item.SubItems.size()) < column)
            item.SubItems.resize(static_cast<std::size_t>(column));
        item.SubItems[static_cast<std::size_t>(column - 1)] = text;
    }
    InvalidateRect(ItemRect(row));
}

void TListView::SetItemIndex(int index)
{
    // Folding bad values into -1 comes before the comparison, so passing 99 to a short list with
    // no choice counts as no change and raises nothing.
    if (index < 0 || index >= static_cast<int>(FItems.size()))
        index = -1;
    if (index == FItemIndex)
        return;
    FItemIndex = index;
    Repaint();
    // The handler runs last, when the new index is already stored; no member is touched after it
    // returns.
    if (OnChange)
        OnChange(this);
}

TRectF TListView::ItemRect(int index) const
{
    if (index < 0 || index >= static_cast<int>(FItems.size()))
        return {};
    // With the default heights of 22 and 20, row 2 spans from 62 to 82.
    const float top = HeaderHeight + static_cast<float>(index) * ItemHeight;
    return {0, top, Width(), top + ItemHeight};
}

int TListView::ItemAt(TPointF point) const
{
    if (point.Y < HeaderHeight || point.X < 0 || point.X >= Width())
        return -1;
    // The inverse of ItemRect: with the default heights, y = 61 gives 39 / 20 = 1.95, which is row
    // 1. The range check is done in float before the cast, so a quotient too large for int is
    // never converted.
    const float row = std::floor((point.Y - HeaderHeight) / ItemHeight);
    return row < static_cast<float>(FItems.size()) ? static_cast<int>(row) : -1;
}

int TListView::ColumnAt(float x) const
{
    float left = 0;
    for (std::size_t i = 0; i < FColumns.size(); ++i) {
        left += FColumns[i].Width;
        // A column's right edge belongs to the next one: with widths 50 and 80, x = 50 is column 1
        // and x = 130 is past the last.
        if (x < left)
            return static_cast<int>(i);
    }
    return -1;
}

void TListView::MouseDown(TMouseButton button, TShiftState shift, float x, float y)
{
    Weak<TListView> self(this);
    Inherited::MouseDown(button, shift, x, y);
    if (!self || button != mbLeft)
        return;
    SetFocus();
    // Moving the focus can run other code too, so the list is tested again before its members are
    // read.
    if (!self)
        return;
    if (y < HeaderHeight) {
        if (const int column = ColumnAt(x); ColumnClick && column >= 0 && OnColumnClick)
            OnColumnClick(this, column);
        // A press on the header ends here even if no column was hit or no handler is set; it never
        // changes the chosen row.
        return;
    }
    // A press below the last row keeps the current choice instead of clearing it.
    if (const int row = ItemAt({x, y}); row >= 0)
        SetItemIndex(row);
}

void TListView::KeyDown(std::uint16_t& key, WideChar& keyChar, TShiftState shift)
{
    Weak<TListView> self(this);
    Inherited::KeyDown(key, keyChar, shift);
    // Keys pressed with any shift state set are left unhandled, as are all keys while the list is
    // empty.
    if (!self || FItems.empty() || !shift.IsEmpty())
        return;
    const int last = static_cast<int>(FItems.size()) - 1;
    switch (key) {
    case vk::Up:
        // With nothing chosen, Up starts at the last row, while Down starts at the first because
        // -1 + 1 is 0. At either end the index stays put, but the key still counts as handled.
        SetItemIndex(FItemIndex < 0 ? last : std::max(FItemIndex - 1, 0));
        break;
    case vk::Down:
        SetItemIndex(std::min(FItemIndex + 1, last));
        break;
    case vk::Home:
        SetItemIndex(0);
        break;
    case vk::End:
        SetItemIndex(last);
        break;
    default:
        return;
    }
    // Zero marks the key as used. This writes to the caller's variable, not to the list, so it
    // holds even if an OnChange handler destroyed the list.
    key = 0;
}

// Paints from back to front: background, header, rows, column lines, border. Only the rows are
// limited to the area; the rest is drawn in full each time.
void TListView::Paint(TCanvas& canvas, const TRectF& area)
{
    canvas.Fill() = TBrush(bkSolid, Color);
    canvas.FillRect(LocalRect());
    const TAlphaColor text = AbsoluteEnabled() ? FontColor : DisabledColor;
    auto cellText = [&](UnicodeView value, const TRectF& cell, TAlphaColor color) {
        if (value.empty())
            return;
        TTextLayout layout(Font, value);
        layout.SetColor(color);
        layout.SetTopLeft({cell.Left + TextIndent * 2, cell.Top + (cell.Height() - layout.Height()) / 2});
        auto state = canvas.SaveState();
        // The clip is inset by one TextIndent and the text starts at two, so a long caption is cut
        // one indent before the cell's right edge. The saved state is restored so that the next
        // cell does not inherit this clip.
        canvas.IntersectClipRect(cell.Inflate(-TextIndent, 0));
        layout.Draw(canvas);
        canvas.RestoreState(state);
    };

    // The header: each column's caption on a face, raised when the columns can be clicked.
    canvas.Fill() = TBrush(bkSolid, HeaderColor);
    canvas.FillRect({0, 0, Width(), HeaderHeight});
    canvas.Stroke() = TStrokeBrush(bkSolid, ColumnClick ? FrameColor : GridColor);
    canvas.DrawLine({0, HeaderHeight - 0.5f}, {Width(), HeaderHeight - 0.5f});
    float x = 0;
    for (const TListColumn& column : FColumns) {
        const TRectF cell{x, 0, x + column.Width, HeaderHeight};
        cellText(column.Caption, cell, text);
        canvas.Stroke() = TStrokeBrush(bkSolid, GridColor);
        canvas.DrawLine({cell.Right - 0.5f, 2}, {cell.Right - 0.5f, HeaderHeight - 2});
        x = cell.Right;
    }

    const float firstWidth = FColumns.empty() ? Width() : FColumns.front().Width;
    for (int row = 0; row < static_cast<int>(FItems.size()); ++row) {
        const TRectF rect = ItemRect(row);
        // Rows run downwards, so the first one below the bottom edge ends the loop, whereas a row
        // merely outside the area is skipped.
        if (rect.Top >= Height())
            break;
        if (rect.Intersect(area).IsEmpty())
            continue;
        const bool chosen = row == FItemIndex;
        if (chosen) {
            canvas.Fill() = TBrush(bkSolid, IsFocused() ? ChosenColor : 0xFFD0D0D0);
            canvas.FillRect(RowSelect ? rect : TRectF{rect.Left, rect.Top, firstWidth, rect.Bottom});
        }
        x = 0;
        for (std::size_t column = 0; column < FColumns.size(); ++column) {
            const TRectF cell{x, rect.Top, x + FColumns[column].Width, rect.Bottom};
            // White text is used only on the focused fill. Without focus the choice is light grey
            // and its text keeps the normal colour.
            const bool marked = chosen && (RowSelect || column == 0) && IsFocused();
            // The string that Cell returns lives until this call ends, which is long enough for
            // the view passed to cellText.
            cellText(Cell(row, static_cast<int>(column)), cell, marked ? 0xFFFFFFFF : text);
            x = cell.Right;
        }
        if (GridLines) {
            canvas.Stroke() = TStrokeBrush(bkSolid, GridColor);
            canvas.DrawLine({0, rect.Bottom - 0.5f}, {Width(), rect.Bottom - 0.5f});
        }
    }
    if (GridLines) {
        // The column lines stop at the last row or the bottom edge, whichever is higher: three
        // rows with default heights end at 22 + 60 = 82.
        const float bottom = std::min(Height(), HeaderHeight + static_cast<float>(FItems.size()) * ItemHeight);
        canvas.Stroke() = TStrokeBrush(bkSolid, GridColor);
        x = 0;
        for (const TListColumn& column : FColumns) {
            x += column.Width;
            canvas.DrawLine({x - 0.5f, HeaderHeight}, {x - 0.5f, bottom});
        }
    }
    canvas.Stroke() = TStrokeBrush(bkSolid, IsFocused() ? ChosenColor : FrameColor);
    // Drawn last, since row fills and grid lines reach the control's edges and would cover it.
    canvas.DrawRect(LocalRect().Inflate(-0.5f, -0.5f));
}

} // namespace fw
