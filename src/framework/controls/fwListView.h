#pragma once

// A list view in the report look: rows of cells under a header of captioned columns. The user chooses a
// row by clicking it or with Up, Down, Home and End; the cells are shown, never edited. It does not
// scroll: rows below its bottom edge are cut off.

#include "framework/controls/fwControl.h"
#include "framework/drawing/fwFont.h"

#include <vector>

namespace fw {

struct TListColumn {
    UnicodeString Caption;
    float Width = 50;
};

/// A row: its caption stands in the first column, its sub-items in the following ones.
struct TListItem {
    UnicodeString Caption;
    std::vector<UnicodeString> SubItems;
};

class TListView : public TControl {
    FW_CLASS(TListView, TControl)

public:
    explicit TListView(TComponent* owner = nullptr);

    const std::vector<TListColumn>& Columns() const { return FColumns; }
    void AddColumn(UnicodeView caption, float width);
    const std::vector<TListItem>& Items() const { return FItems; }
    /// Adds a row; answers its index.
    int AddItem(TListItem item);
    void ClearItems();
    /// The text of a cell: column 0 is the row's caption, column n its sub-item n - 1. Empty for a
    /// cell that the row lacks; EListError for a bad row.
    UnicodeString Cell(int row, int column) const;
    /// Sets a cell, adding empty sub-items up to it; EListError for a bad row or a negative column.
    void SetCell(int row, int column, UnicodeView text);

    /// The chosen row, or -1; out-of-range values become -1.
    int ItemIndex() const { return FItemIndex; }
    /// Raises OnChange when the choice changes.
    void SetItemIndex(int index);
    /// The row at a point (local coordinates), or -1 for the header and below the last row.
    int ItemAt(TPointF point) const;
    /// A row's rectangle, local coordinates; empty for a bad index.
    TRectF ItemRect(int index) const;

    /// Lines between the rows and between the columns.
    bool GridLines = false;
    /// The choice is marked across the whole row, not only in its first cell.
    bool RowSelect = false;
    /// The column captions act as buttons and raise OnColumnClick; otherwise they are plain headings.
    bool ColumnClick = true;
    TAlphaColor Color = 0xFFFFFFFF;
    TAlphaColor FontColor = 0xFF000000;
    TFont Font;
    float ItemHeight = 20;
    float HeaderHeight = 22;
    TNotifyEvent OnChange;
    Event<void(TObject* Sender, int Column)> OnColumnClick;

    void MouseDown(TMouseButton button, TShiftState shift, float x, float y) override;
    void KeyDown(std::uint16_t& key, WideChar& keyChar, TShiftState shift) override;

protected:
    void Paint(TCanvas& canvas, const TRectF& area) override;

private:
    void CheckRow(int row) const;
    /// The column at a horizontal position, or -1 right of the last.
    int ColumnAt(float x) const;

    std::vector<TListColumn> FColumns;
    std::vector<TListItem> FItems;
    int FItemIndex = -1;
};

} // namespace fw
