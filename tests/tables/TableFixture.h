#pragma once

// Tables in a formatted root document for tests, with cells named by their text, and a check of the grid's
// invariants.

#include "formatting/FormattedTestData.h"
#include "framework/drawing/fwBitmap.h"
#include "graphics/fmxQXGrIn.h"
#include "items/FormattedFixture.h"
#include "tables/fmxQXTable.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace folian::testing {

struct TableFixture {
    TestFormattedDocument Doc;

    /// A table of `rows` × `cols` whose cells hold one line each, "r,c" for their position.
    fw::Owned<TQXTableItemInfo> MakeFilled(int rows, int cols)
    {
        auto table = fw::Make<TQXTableItemInfo>(rows, cols, &Doc);
        for (int r = 0; r < rows; ++r)
            for (int c = 0; c < cols; ++c)
                SetText(*table->GetCells(r, c), Name(r, c));
        return table;
    }

    /// Tells the table that `doc` took it, as a document does when the table is inserted; null takes it out.
    static void MarkInserted(TQXTableItemInfo& table, TCustomQXData* doc)
    {
        TQXUnicodeString text;
        table.Inserting(doc, text, false);
    }

    /// Lays the table out for a document width, which ends its need of a new layout.
    void LayOut(TQXTableItemInfo& table, float docWidth)
    {
        fw::TBitmap bitmap{static_cast<int>(docWidth), 100};
        TQXGraphicInterface& gi = Doc.Style->GetGraphicInterface();
        fw::Owned<TQXFMXCanvas> canvas = gi.InitDrawing(&bitmap.Canvas(), true);
        float hShift = 0;
        float desc = 0;
        table.OnDocWidthChange(docWidth, nullptr, *canvas, &Doc, nullptr, hShift, desc, {});
        gi.DoneDrawing(std::move(canvas), true);
    }

    static TQXUnicodeString Name(int r, int c)
    {
        auto s = std::to_string(r) + "," + std::to_string(c);
        return TQXUnicodeString(s.begin(), s.end());
    }

    static void SetText(TQXTableCellData& cell, const TQXUnicodeString& text)
    {
        cell.Clear();
        cell.AddNL(text, 0, 0);
    }

    /// Every slot as "text" or "text[rs x cs]", "-" where covered; rows separated by "/".
    static std::string Grid(const TQXTableItemInfo& table)
    {
        std::string result;
        for (int r = 0; r < table.GetRowCount(); ++r) {
            if (r > 0)
                result += '/';
            for (int c = 0; c < table.GetColCount(); ++c) {
                if (c > 0)
                    result += ' ';
                auto* cell = table.GetCells(r, c);
                if (!cell) {
                    result += '-';
                    continue;
                }
                result += Texts(*cell->GetQXData()); // the cell editor's document while one is open
                if (cell->FRowSpan != 1 || cell->FColSpan != 1)
                    result += "[" + std::to_string(cell->FRowSpan) + "x" + std::to_string(cell->FColSpan) + "]";
            }
        }
        return result;
    }

    /// The texts of the cell's items, joined by "|".
    static std::string Texts(TCustomQXData& data)
    {
        std::string result;
        for (int i = 0; i < data.GetItemCount(); ++i) {
            if (i > 0)
                result += '|';
            for (auto ch : data.GetItemTextW(i))
                result += static_cast<char>(ch);
        }
        return result;
    }
};

/// Every position is covered by exactly one cell, every cell lies inside the grid and has its row.
inline ::testing::AssertionResult GridIsSound(const TQXTableItemInfo& table)
{
    const int rows = table.GetRowCount();
    const int cols = table.GetColCount();
    std::vector<int> cover(static_cast<std::size_t>(rows * cols), 0);
    for (int r = 0; r < rows; ++r) {
        if (table.Rows()->Get(r)->Count() != cols)
            return ::testing::AssertionFailure() << "row " << r << " has " << table.Rows()->Get(r)->Count() << " slots";
        for (int c = 0; c < cols; ++c) {
            auto* cell = table.GetCells(r, c);
            if (!cell)
                continue;
            if (cell->GetRow() != table.Rows()->Get(r))
                return ::testing::AssertionFailure() << "cell " << r << "," << c << " is not in its row";
            if (cell->FRowSpan < 1 || cell->FColSpan < 1 || r + cell->FRowSpan > rows || c + cell->FColSpan > cols)
                return ::testing::AssertionFailure() << "cell " << r << "," << c << " leaves the grid";
            for (int i = r; i < r + cell->FRowSpan; ++i)
                for (int k = c; k < c + cell->FColSpan; ++k)
                    ++cover[static_cast<std::size_t>(i * cols + k)];
        }
    }
    for (int i = 0; i < rows * cols; ++i)
        if (cover[static_cast<std::size_t>(i)] != 1)
            return ::testing::AssertionFailure()
                << "position " << i / cols << "," << i % cols << " is covered " << cover[std::size_t(i)] << " times";
    return ::testing::AssertionSuccess();
}

} // namespace folian::testing
