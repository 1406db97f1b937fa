// Minimum widths: what a layout pass reads of the cells (their minimum widths and the columns' best and
// percentage widths), kept while a cell editor is open, and the table's minimum width.

#include "tables/fmxQXTable.LayoutSteps.h"

#include "document/fmxCQXData.h"
#include "foundation/fmxQXCoordFuncs.h"
#include "tables/fmxQXTableInplaceEdit.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <memory>
#include <vector>

namespace folian {
namespace tablelayout {

namespace {

// Minimum widths of the cells as one pass reads them. The pass asks for each cell at most once (the one-column
// cells but the edited one, the spanning cells, then the edited cell), so nothing is kept here: a map of every
// cell of a large table would be the largest thing that laying it out holds.
class MinWidthReader {
public:
    MinWidthReader(TQXTableItemInfo& table, const TQXScreenAndDevice* sad, TQXFMXCanvas* canvas, float minLineWidth)
        : FTable(table), FSad(sad), FCanvas(canvas), FMinLineWidth(minLineWidth)
    {
    }
    float Cell(TQXTableCellData* cell) const
    {
        return cell->KeptMinWidth(FSad, FCanvas, FMinLineWidth, FTable.State().Has(qxtsInplaceIsReformatting));
    }

private:
    TQXTableItemInfo& FTable;
    const TQXScreenAndDevice* FSad;
    TQXFMXCanvas* FCanvas;
    float FMinLineWidth;
};

// Spreads the deficit of a spanning cell over its columns, equalising them (minimum-width pass).
void ExpandColsEqualising(
    TQXTableItemInfo& t, const Lengths& l, std::vector<float>& w, int row, int col, float width, int depth, double& sum)
{
    if (width <= 0)
        return;
    auto* cell = t.GetCells(row, col);
    const int span = cell->FColSpan;
    // A spanning cell has one pair of paddings, while its columns bring a pair each and the
    // separators between them. With contents 10 and 30, padding 2 and separators of 3, the span
    // holds 3 + 14 + 34 = 51.
    const double needed = width + 2.0 * l.hp;
    double spanWidth = (span - 1) * (static_cast<double>(l.hs) + 2.0 * l.cbx);
    double s = 0;
    for (int c = col; c < col + span; ++c) {
        spanWidth += w[c] + 2.0 * l.hp;
        s += w[c] + 2.0 * l.hp;
    }
    // Ends the recursion. Rounding, or columns that equal their share within the tolerance, can
    // leave a small deficit that another round does not remove, so after 31 rounds the rest is
    // spread in proportion to the padded widths.
    if (depth > 30) {
        double deficit = needed - spanWidth;
        if (deficit <= 0)
            return;
        double total = 0;
        for (int c = col; c < col + span; ++c) {
            const double o = w[c] + 2.0 * l.hp;
            // A column of zero padded width counts as 1, so it gains too and the total cannot be
            // zero.
            total += QXIsZeroCoord(o) ? 1 : o;
        }
        for (int c = col; c < col + span && total > 0; ++c) {
            double o = w[c] + 2.0 * l.hp;
            if (QXIsZeroCoord(o))
                o = 1;
            // Deficit and total shrink together, so the last column takes exactly what is left: 6
            // over 10 and 20 gives 2, then 4.
            const double inc = deficit * o / total;
            w[c] = static_cast<float>(w[c] + inc);
            sum += inc;
            deficit -= inc;
            total -= o;
        }
        return;
    }
    if (!(needed > spanWidth) || span <= 0)
        return;
    // The room for the padded columns, separators taken off. Columns that already have an equal
    // share drop out first, and the others divide what these leave. For padded widths 14 and 74
    // and a room of 97, the share is 48.5, so 74 drops out and the first column grows to 23.
    double f = needed - spanWidth + s;
    int k = span;
    std::vector<bool> out(static_cast<std::size_t>(span), false);
    for (int c = col; c < col + span && k > 0 && f > 0; ++c) {
        const double o = w[c] + 2.0 * l.hp;
        if (QXLessOrEqualCoords(f / k, o)) {
            out[static_cast<std::size_t>(c - col)] = true;
            --k;
            f -= o;
        }
    }
    for (int c = col; c < col + span && k > 0 && f > 0; ++c) {
        if (out[static_cast<std::size_t>(c - col)])
            continue;
        const double share = f / k;
        const double o = w[c] + 2.0 * l.hp;
        if (o < share) {
            const float nw = static_cast<float>(share - 2.0 * l.hp);
            // `sum` follows each change of `w`, because the caller takes the table's width from it
            // and does not add the columns up again.
            sum += nw - w[c];
            w[c] = nw;
        }
        f -= share;
        --k;
    }
    ExpandColsEqualising(t, l, w, row, col, width, depth + 1, sum);
}

void GatherFacts(TQXTableItemInfo& t, TQXColumnFacts& f)
{
    const int n = t.GetColCount();
    const int m = t.GetRowCount();
    const TQXTableRows& rows = *t.Rows();
    f = {};
    f.AbsBest.resize(static_cast<std::size_t>(n), 0);
    f.PercentLow.resize(static_cast<std::size_t>(n), 0);
    f.PercentHigh.resize(static_cast<std::size_t>(n), 0);
    f.PercentColumn.resize(static_cast<std::size_t>(n), 0);
    for (int c = 0; c < n; ++c) {
        f.AbsBest[static_cast<std::size_t>(c)] = rows.GetQXSLengthColWidth(c);
        f.PercentColumn[static_cast<std::size_t>(c)] = rows.IsPercentWidthColumn(c) ? 1 : 0;
    }
    for (int r = 0; r < m; ++r)
        for (int c = 0; c < n; ++c) {
            auto* cell = t.GetCells(r, c);
            if (!cell)
                continue;
            if (cell->IsVerticalText())
                f.VerticalText = true;
            if (cell->FColSpan == 1 && cell->FBestWidth < 0) {
                // A stored width may be the least integer, whose percentage is the greatest.
                const auto p = static_cast<TQXHTMLLength>(
                    std::min<std::int64_t>(-std::int64_t{cell->FBestWidth}, std::numeric_limits<TQXHTMLLength>::max()));
                auto& low = f.PercentLow[static_cast<std::size_t>(c)];
                auto& high = f.PercentHigh[static_cast<std::size_t>(c)];
                // A percentage here is at least 1, so 0 can stand for a column that has none yet.
                low = low == 0 ? p : std::min(low, p);
                high = std::max(high, p);
            }
            // The row by row walk fixes the order of this list, and the order matters: each
            // spanning cell is fitted to the widths that the ones before it left. A cell spanning
            // both ways enters both lists.
            if (cell->FColSpan > 1)
                f.ColSpanning.push_back({r, c, cell});
            if (cell->FRowSpan > 1)
                f.RowSpanning.push_back({r, c, cell});
        }
    f.FixedWidth = t.IsFixedWidthTable();
}

void GatherMinimums(TQXTableItemInfo& t, const TQXColumnFacts& f, const MinWidthReader& mins,
    const TQXTableCellData* edited, TQXColumnMinimums& out)
{
    const int n = t.GetColCount();
    const bool ignore = t.Options().Has(qxtoIgnoreContentWidth);
    out.ContentMin.assign(static_cast<std::size_t>(n), 0.f);
    out.SpanningMin.clear();
    if (ignore) {
        // Kept as long as `ColSpanning`, because the two lists are read with the same index.
        out.SpanningMin.resize(f.ColSpanning.size(), 0.f);
        return;
    }
    for (int r = 0; r < t.GetRowCount(); ++r)
        for (int c = 0; c < n; ++c)
            if (auto* cell = t.GetCells(r, c); cell && cell->FColSpan == 1 && cell != edited) {
                float& w = out.ContentMin[static_cast<std::size_t>(c)];
                w = std::max(w, mins.Cell(cell));
            }
    // The edited cell is not left out here. If it spans columns, its minimum is part of this list,
    // which is why `PassInputs` reuses the memo only for an edited cell of one column.
    for (const TQXSpanningCell& s : f.ColSpanning)
        out.SpanningMin.push_back(mins.Cell(s.Cell));
}

} // namespace

EditedCell EditedOf(TQXTableItemInfo& t)
{
    auto* editor = dynamic_cast<TQXTableInplaceEdit*>(t.InplaceEditor());
    // A pass for an output device has no edited cell, so it neither reads nor fills the memo.
    if (!editor || !editor->Cell() || t.OutputDevice())
        return {};
    return {editor->Cell(), editor->Row(), editor->Col()};
}

// A change in the cell editor drives the pass: since the last one only the edited cell's content has changed.
bool EditorDriven(const TQXTableItemInfo& t, const EditedCell& edited)
{
    return edited.Cell && t.State().Has(qxtsInplaceIsReformatting);
}

// The largest percentage width of the column's one-column cells for the base `width`, as
// `TQXTableRows::GetPercentColWidth` answers it: the product is monotonic in the percentage, so the smallest or
// the largest percentage gives it.
float PercentColWidth(const TQXColumnFacts& f, int c, float width)
{
    const auto i = static_cast<std::size_t>(c);
    if (f.PercentHigh[i] == 0)
        return 0;
    // With 20 and 50 percent, a base of 400 gives 80 and 200, so 200. A negative base makes both
    // products negative, and the result is 0.
    return std::max({0.f, MulDivCoords(static_cast<float>(f.PercentLow[i]), width, 100),
        MulDivCoords(static_cast<float>(f.PercentHigh[i]), width, 100)});
}

PassInputs::PassInputs(TQXTableItemInfo& t, TQXTableLayoutMemo& memo, const TQXScreenAndDevice* sad,
    TQXFMXCanvas* canvas, float minLineWidth)
{
    if (!sad)
        FEdited = EditedOf(t);
    TQXStyle* style = TableStyle(t);
    const bool keep = FEdited.Cell != nullptr;
    FStamp = keep ? TQXCellMeasureRound::StyleStamp(style) : 0;
    const int n = t.GetColCount();
    const int m = t.GetRowCount();
    // The memo is taken only if the pass comes from the cell editor and the edited cell, style,
    // style stamp and grid size are those it was filled for. Otherwise the grid is walked again.
    const bool reuse = keep && EditorDriven(t, FEdited) && memo.Valid && memo.Edited == FEdited.Cell
        && memo.Style == style && memo.StyleStamp == FStamp && memo.Rows == m && memo.Cols == n
        && FEdited.Cell->FColSpan == 1;
    // Read before any cell is measured. If measuring drops the memo, the number differs below, and
    // the results serve this pass without being stored.
    const std::uint64_t revision = memo.Revision;
    const MinWidthReader mins(t, sad, canvas, minLineWidth);
    if (reuse)
        FFacts = memo.Facts;
    else
        GatherFacts(t, FFacts);
    int slot = -1;
    if (reuse)
        for (int i = 0; i < 2 && slot < 0; ++i)
            if (memo.Minimums[i].Valid && memo.Minimums[i].Canvas == TQXCanvasMeasureKey::Of(canvas)
                && memo.Minimums[i].MinLineWidth == minLineWidth)
                slot = i;
    if (slot >= 0)
        FMins = memo.Minimums[slot];
    else
        GatherMinimums(t, FFacts, mins, FEdited.Cell, FMins);
    // The edited cell's minimum goes into this copy only. `FMins`, which may be stored, stays
    // without it; otherwise a column could not shrink again when text is deleted from that cell.
    FContentMin = FMins.ContentMin;
    if (FEdited.Cell && FEdited.Cell->FColSpan == 1 && !t.Options().Has(qxtoIgnoreContentWidth) && FEdited.Col >= 0
        && FEdited.Col < n) {
        float& w = FContentMin[static_cast<std::size_t>(FEdited.Col)];
        w = std::max(w, mins.Cell(FEdited.Cell));
    }
    if (!keep || memo.Revision != revision)
        return;
    if (!reuse) {
        memo.Facts = FFacts;
        // Both sets were measured for the earlier facts, so they must go before new facts are
        // marked valid.
        memo.Minimums[0].Valid = memo.Minimums[1].Valid = false;
        memo.Style = style;
        memo.StyleStamp = FStamp;
        memo.Edited = FEdited.Cell;
        memo.Rows = m;
        memo.Cols = n;
        memo.Valid = true;
    }
    // The front set moves back and the one behind it is lost. A set found in either place stays
    // where it is.
    if (slot < 0) {
        memo.Minimums[1] = std::move(memo.Minimums[0]);
        memo.Minimums[0] = FMins;
        memo.Minimums[0].Valid = true;
        memo.Minimums[0].Canvas = TQXCanvasMeasureKey::Of(canvas);
        memo.Minimums[0].MinLineWidth = minLineWidth;
    }
}

// The minimum width of the table (`DoGetMinWidth`) from what the pass read of the cells.
float MinWidthOf(
    TQXTableItemInfo& t, const PassInputs& in, const Lengths& l, const Converter& cv, bool includeBestWidths)
{
    const int n = t.GetColCount();
    // Everything but the column contents. With 2 columns, border and border spacing of 1 each,
    // cell spacing and cell border 1 and padding 2, the frame is 9 and the paddings add 8;
    // contents of 30 and 40 then give 87.
    const double start = HorzFrame(l, n) + 2.0 * l.hp * n;
    const bool ignore = t.Options().Has(qxtoIgnoreContentWidth);
    const TQXColumnFacts& f = in.Facts();
    TQXFMXCoordList widths;
    double sum = 0;
    for (int c = 0; c < n; ++c) {
        float w = ignore ? 0.f : in.ContentMin()[static_cast<std::size_t>(c)];
        // The columns' own best widths count only while the table has no width of its own.
        if (includeBestWidths && t.BestWidth() == 0)
            w = std::max(w, cv.X(f.AbsBest[static_cast<std::size_t>(c)]));
        widths.Add(w);
        sum += w;
    }
    std::unique_ptr<TQXFMXCoordList> fixedWidths;
    std::vector<float> eq;
    for (std::size_t i = 0; i < f.ColSpanning.size(); ++i) {
        const TQXSpanningCell& s = f.ColSpanning[i];
        float mw = in.SpanningMin(i);
        // With a table width, or without best widths, a spanning cell's deficit goes by the
        // columns' set widths; else the columns are made equal. The list of set widths is built at
        // the first such cell and serves the later ones.
        if (t.BestWidth() != 0 || !includeBestWidths) {
            if (!fixedWidths) {
                // As `ExpandColsForMinWidthConstrained` makes them, from the facts rather than the grid.
                fixedWidths = std::make_unique<TQXFMXCoordList>();
                for (int c = 0; c < n; ++c)
                    fixedWidths->Add(f.PercentColumn[static_cast<std::size_t>(c)]
                            ? 0.f
                            : cv.X(f.AbsBest[static_cast<std::size_t>(c)]));
            }
            float extra = 0;
            t.ExpandColsForMinWidthConstrained(s.Row, s.Col, mw, widths, fixedWidths, extra, cv.MinNonZero);
            sum += extra;
        } else {
            if (s.Cell->FBestWidth > 0)
                mw = std::max(mw, cv.X(static_cast<TQXStyleLength>(s.Cell->FBestWidth)));
            eq.assign(widths.begin(), widths.end());
            ExpandColsEqualising(t, l, eq, s.Row, s.Col, mw, 0, sum);
            for (int i2 = 0; i2 < n; ++i2)
                widths.Put(i2, eq[static_cast<std::size_t>(i2)]);
        }
    }
    float result = static_cast<float>(start + sum);
    // Only an absolute table width raises the result; a percentage is negative and has no effect
    // here.
    if (includeBestWidths && t.BestWidth() > 0)
        result = std::max(result, cv.X(static_cast<TQXStyleLength>(t.BestWidth())));
    return result;
}

} // namespace tablelayout

using namespace tablelayout;

// --- Minimum width

namespace {

// Widens the columns under one cell that spans `Span` columns from `Col` until they hold `Needed` pixels,
// padding included. A fixed column is one whose width the table sets in absolute units (`Fixed` non-zero);
// lengths of a column with its padding are "padded".
struct TQXSpanWidening {
    TQXFMXCoordList& Widths;
    const TQXFMXCoordList& Fixed;
    float& Extra; ///< Grows by what the columns gained.
    int Col = 0;
    int Span = 0;
    double Padding = 0; ///< Both paddings of a column.
    // Set anew by the caller before each sharing, since it must leave out the columns that do not
    // take part.
    double Needed = 0;

    double Padded(int c) const { return static_cast<double>(Widths[c]) + Padding; }
    double PaddedFixed(int c) const { return Fixed[c] + Padding; }
    bool IsFixed(int c) const { return Fixed[c] != 0; }
    std::size_t Slot(int c) const { return static_cast<std::size_t>(c - Col); }

    void Widen(int c, double share)
    {
        // A share includes the padding, while `Widths` holds content alone. The gain is added
        // before the old width is overwritten.
        const float nw = static_cast<float>(share - Padding);
        Extra += nw - Widths[c];
        Widths.Put(c, nw);
    }

    void Proportionally(double fixedcur, double fixedsum, bool limit);
    void Equally(double cur, double sumw);
};

// Shares the room among the fixed columns in proportion to their fixed widths (with `limit`, none beyond its
// fixed width). A column already wider than its share leaves the sharing, and the rest share again.
void TQXSpanWidening::Proportionally(double fixedcur, double fixedsum, bool limit)
{
    std::vector<bool> part(static_cast<std::size_t>(Span), false);
    for (int c = Col; c < Col + Span; ++c)
        part[Slot(c)] = IsFixed(c);
    const double fixedsumAll = fixedsum;
    // `fixedcur` includes separators and `fixedsum` does not, so this is the room for the padded
    // fixed columns alone.
    double b = Needed - fixedcur + fixedsum;
    double y = b;
    auto cut = [&](int c, double share) {
        const double cap = PaddedFixed(c);
        return limit && QXLessCoords(cap, share) ? cap : share;
    };
    // Take padded set widths 20 and 60, present ones 50 and 30, and a room of 120. The shares are
    // 30 and 90, so the first column leaves with its 50; the second now has all of the remaining
    // 70 and stays, which ends the rounds.
    for (;;) {
        const double d = fixedsum;
        y = b;
        bool left = false;
        int remaining = 0;
        for (int c = Col; c < Col + Span; ++c) {
            if (!part[Slot(c)])
                continue;
            const double share = d > 0 ? cut(c, PaddedFixed(c) * b / d) : 0;
            if (QXLessCoords(share, Padded(c))) {
                part[Slot(c)] = false;
                fixedsum -= PaddedFixed(c);
                y -= Padded(c);
                left = true;
            } else
                ++remaining;
        }
        // When every column has left, all of them rejoin with the full sum, so the loop below
        // still has columns to go through.
        if (remaining == 0) {
            for (int c = Col; c < Col + Span; ++c)
                part[Slot(c)] = IsFixed(c);
            fixedsum = fixedsumAll;
            break;
        }
        if (!left)
            break;
        b = y;
    }
    int count = 0;
    for (bool p : part)
        count += p ? 1 : 0;
    for (int c = Col; c < Col + Span && count > 0; ++c) {
        if (!part[Slot(c)])
            continue;
        const double share = fixedsum > 0 ? cut(c, PaddedFixed(c) * y / fixedsum) : 0;
        if (QXLessCoords(Padded(c), share)) {
            Widen(c, share);
            fixedsum -= PaddedFixed(c);
            if (count == 1)
                break;
        }
        y -= share;
        --count;
    }
}

// Shares the room equally among the other columns; a column already wider than its share leaves the
// sharing. `cur` and `sumw` are the span's padded width with and without the separators, before any widening.
void TQXSpanWidening::Equally(double cur, double sumw)
{
    std::vector<bool> part(static_cast<std::size_t>(Span), false);
    int k = 0;
    for (int c = Col; c < Col + Span; ++c)
        if (!IsFixed(c)) {
            part[Slot(c)] = true;
            ++k;
        }
    if (k == 0)
        return;
    // The difference of `cur` and `sumw` is the separators, which stay the same however the
    // columns are widened.
    const double a0 = Needed - cur + sumw;
    double a = a0;
    double share = a / k;
    bool leftAny = true;
    // A room of 90 for padded widths 50, 10 and 20 gives a share of 30. The 50 leaves, the share
    // falls to 20, and nobody else is wider, so only the 10 grows.
    while (leftAny && k > 0) {
        leftAny = false;
        for (int c = Col; c < Col + Span; ++c)
            if (part[Slot(c)] && QXLessCoords(share, Padded(c))) {
                part[Slot(c)] = false;
                a -= Padded(c);
                --k;
                leftAny = true;
            }
        if (leftAny && k > 0)
            share = a / k;
    }
    // With no column left in the sharing, all rejoin at the first room and share. There is at
    // least one, as a span without such columns returned above.
    if (k == 0) {
        for (int c = Col; c < Col + Span; ++c)
            if (!IsFixed(c)) {
                part[Slot(c)] = true;
                ++k;
            }
        a = a0;
        share = a / k;
    }
    for (int c = Col; c < Col + Span && k > 0; ++c) {
        if (!part[Slot(c)])
            continue;
        if (QXLessCoords(Padded(c), share))
            Widen(c, share);
        // Stops before `k` reaches 0 and becomes a divisor.
        if (k == 1)
            break;
        a -= share;
        --k;
        share = a / k;
    }
}

} // namespace

void TQXTableItemInfo::ExpandColsForMinWidthConstrained(int row, int col, float minWidth, TQXFMXCoordList& widths,
    std::unique_ptr<TQXFMXCoordList>& fixedWidths, float& extra, float minNonZeroValue)
{
    if (QXIsZeroCoord(minWidth))
        return;
    const auto cv = MakeConverter(*this, minNonZeroValue);
    const auto l = GetLengths(*this, cv);
    const int span = GetCells(row, col)->FColSpan;
    const double sep = static_cast<double>(l.hs) + 2.0 * l.cbx;
    const double padding = 2.0 * l.hp;
    const double needed = minWidth + padding;
    // Starting one separator below zero leaves separators only between columns: padded widths 14
    // and 34 with separators of 3 give 51.
    double cur = -sep;
    double sumw = 0;
    for (int c = col; c < col + span; ++c) {
        const double padded = static_cast<double>(widths[c]) + padding;
        cur += padded + sep;
        sumw += padded;
    }
    if (QXLessOrEqualCoords(needed, cur))
        return;
    // The list is handed back to the caller, so it is built once for several spanning cells.
    // `MinWidthOf` passes a filled one and avoids this walk over the grid.
    if (!fixedWidths) {
        fixedWidths = std::make_unique<TQXFMXCoordList>();
        for (int c = 0; c < GetColCount(); ++c)
            fixedWidths->Add(FRows->IsPercentWidthColumn(c) ? 0.f : cv.X(FRows->GetQXSLengthColWidth(c)));
    }
    TQXSpanWidening widening{widths, *fixedWidths, extra, col, span, padding, needed};
    double fixedcur = -sep;
    double fixedsum = 0;
    double other = 0;
    int kf = 0;
    for (int c = col; c < col + span; ++c)
        if (widening.IsFixed(c)) {
            fixedcur += widening.PaddedFixed(c) + sep;
            fixedsum += widening.PaddedFixed(c);
            ++kf;
        } else
            other += widening.Padded(c) + sep;

    // The fixed columns take the whole growth if the span has no others, or if at their set widths
    // they would hold the cell by themselves. The others keep their present widths.
    if (kf > 0 && (kf == span || QXLessOrEqualCoords(needed, fixedcur))) {
        widening.Needed = needed - other;
        widening.Proportionally(fixedcur, fixedsum, false);
        return;
    }
    // Here the fixed columns grow first, at most to their set widths, and the others share the
    // rest. Without padding and separators, a column set to 50 but now 20 wide and another of 10
    // must hold 100: the first stops at 50, which leaves 50 for the second.
    if (kf > 0) {
        widening.Needed = needed - other;
        widening.Proportionally(fixedcur, fixedsum, true);
        widening.Needed += other;
        // The others make up what the fixed columns, as widened now, leave.
        for (int c = col; c < col + span; ++c)
            if (widening.IsFixed(c))
                widening.Needed -= widening.Padded(c);
    }
    widening.Equally(cur, sumw);
}

float TQXTableItemInfo::DoGetMinWidth(const TQXScreenAndDevice* sad, TQXFMXCanvas* canvas, bool includeBestWidths)
{
    const auto* savedSad = cursad;
    // `cursad` holds the device of this call while the lengths are converted and the cells
    // measured. The guard puts the earlier value back, on the early return as well.
    cursad = sad;
    fw::ScopeGuard restore([&] { cursad = savedSad; });
    TQXCellMeasureRound round;
    auto* style = TableStyle(*this);
    const float mnz = style ? style->GetGraphicInterface().MinLineWidth(canvas) : 1;
    const auto cv = MakeConverter(*this, mnz);
    const auto l = GetLengths(*this, cv);
    // Without columns, `HorzFrame` would count minus one cell spacing, so an empty table gets its
    // outer border and border spacing directly.
    if (GetColCount() == 0 || GetRowCount() == 0)
        return 2 * (l.bwx + l.bhs);
    const PassInputs in(*this, LayoutMemo(), sad, canvas, mnz);
    return MinWidthOf(*this, in, l, cv, includeBestWidths);
}

float TQXTableItemInfo::GetMinWidth(const TQXScreenAndDevice* sad, TQXFMXCanvas* canvas, TCustomQXData* /*qxData*/)
{
    return DoGetMinWidth(sad, canvas, true);
}

} // namespace folian
