// Column widths and row heights: the table's width, every column's width, every row's height, the cells'
// rectangles and pixel alignment, and the narrow pass of a change in the cell editor.

#include "tables/fmxQXTable.LayoutSteps.h"

#include "document/fmxCQXData.h"
#include "foundation/fmxQXCoordFuncs.h"
#include "graphics/fmxQXGrIn.h"
#include "tables/fmxQXTableInplaceEdit.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <unordered_map>
#include <vector>

namespace folian {

using namespace tablelayout;

namespace {

// One layout pass of the column widths, from the target width of the table.
class ColumnPass {
public:
    // The table, lengths, converter and inputs are held by reference, so they must outlive the
    // pass. `width` is the target for the whole table; 0 is passed for a table whose width comes
    // from its columns.
    ColumnPass(TQXTableItemInfo& table, const Lengths& l, const Converter& cv, const PassInputs& in, float width)
        : T(table)
        , L(l)
        , Cv(cv)
        , In(in)
        , F(in.Facts())
        , N(table.GetColCount())
        , M(table.GetRowCount())
        , W(static_cast<std::size_t>(N), 0.f)
        , Level(static_cast<std::size_t>(N), 0)
        , Width(width)
    {
    }

    // One call per object: the widths and `R` are set anew here, but the levels, their counters
    // and `MinSpanDone` keep what an earlier call left in them.
    void Run();
    /// The columns' widths and the table's width, before pixel alignment.
    const std::vector<float>& Widths() const { return W; }
    // The target given to the constructor until `Run` raises it to the minimum or, for a fixed
    // table, replaces it with the sum of the columns.
    float TableWidth() const { return Width; }

private:
    // `W` holds content widths without padding. Shares between columns are worked out on padded
    // widths, so that a column with no content still weighs something.
    float Pad(int c) const { return W[c] + 2 * L.hp; }
    float AbsBest(int c) const { return Cv.X(F.AbsBest[static_cast<std::size_t>(c)]); }
    bool IsPercentColumn(int c) const { return F.PercentColumn[static_cast<std::size_t>(c)] != 0; }
    // Must run again whenever `Width` changes. With a width of 300, a frame of 12, a padding of 4
    // and 3 columns, `Avail` is 288 and `AvailContent` is 288 - 24 = 264.
    void RecomputeAvail()
    {
        Avail = Width - HorzFrame(L, N);
        AvailContent = Avail - 2.0 * L.hp * N;
    }
    void ExpandCols(int first, int span, double width, int maxLevel, bool updateMin);
    void CalcMinWidthsSpan();
    void CalcPercentWidths();
    void CalcSpanningBest(bool percent);
    void CalcFixedWidths();
    void CalcFixedWidths2();
    void CompressColumns();
    void Finish();

    TQXTableItemInfo& T;
    const Lengths& L;
    const Converter& Cv;
    const PassInputs& In;
    const TQXColumnFacts& F;
    // Declared before `W` and `Level`, whose initialisers take their size from it.
    int N;
    int M;
    std::vector<float> W;
    // The floor of each column, below which `CompressColumns` does not go. It starts as the
    // content minimum and is raised when a spanning cell's minimum widens the column.
    std::vector<float> MinCopy;
    // What settled each column's width: 0 nothing yet, 1 a spanning cell with an absolute width, 2
    // its own absolute width, 3 a spanning cell with a percentage, 4 its own percentage. Steps
    // that find a level other than 0 leave the column's level as it is.
    std::vector<int> Level;
    float Width;
    // Counts the columns whose level is not 0, so each change of a level from 0 must raise it.
    // `Finish` compares it with `N` to learn whether any column is still open.
    int LevelCount = 0;
    // Counts the columns at level 1 or 2, those settled by an absolute width.
    int AbsCount = 0;
    // Content room not yet given to columns. Below zero the columns are too wide together and
    // `CompressColumns` takes the excess back. For a fixed table it stays 0.
    double R = 0;
    double Avail = 0;
    double AvailContent = 0;
    double SumMin = 0;
    bool Fixed = false;
    // Lets the minima of the spanning cells be applied once in a pass, although `Run` asks for
    // them at two points.
    bool MinSpanDone = false;
};

// Widens a group of adjacent columns until a spanning cell's content of `width` fits, in
// proportion to their padded widths. With padded widths 30 and 10, 2 between them and 62 needed,
// the group has 42 and lacks 20, so the 40 grow to 60 and are split 45 and 15. A group that is
// wide enough is left alone.
void ColumnPass::ExpandCols(int first, int span, double width, int maxLevel, bool updateMin)
{
    if (QXIsZeroCoord(width))
        return;
    // A minimum has to be met whatever settled the columns, so every level is admitted; the
    // highest one assigned is 4.
    if (updateMin)
        maxLevel = 5;
    // Finds the lowest level present in the group, and only columns at that level grow. With
    // levels 4, 2 and 0 the whole increase goes to the third column.
    int useLevel = -1;
    for (int lv = 0; lv <= maxLevel && useLevel < 0; ++lv)
        for (int c = first; c < first + span; ++c)
            if (Level[c] <= lv) {
                useLevel = lv;
                break;
            }
    // Every column was settled by something stronger than this caller may override, so the wish is
    // dropped.
    if (useLevel < 0)
        return;
    // A group of n columns has n - 1 gaps inside it, while the loop adds one per column; starting
    // one gap below zero evens that out.
    double g = -(static_cast<double>(L.hs) + 2.0 * L.cbx);
    for (int c = first; c < first + span; ++c)
        g += Pad(c) + L.hs + 2.0 * L.cbx;
    // The spanning cell has its own padding once, on its outer sides, whatever the number of
    // columns under it.
    const double needed = width + 2.0 * L.hp;
    if (!QXLessCoords(g, needed))
        return;
    double s = 0;
    int z = 0;
    for (int c = first; c < first + span; ++c)
        if (Level[c] <= useLevel) {
            // A column of zero padded width would get a zero share for good, so it is weighed as 1
            // pixel and counted in `z`.
            if (QXIsZeroCoord(Pad(c))) {
                s += 1;
                ++z;
            } else
                s += Pad(c);
        }
    const double d = needed - g;
    // The padded widths grow by `d` and also by the 1 pixel that each zero column was credited
    // with in `s`, so both are charged to the room left.
    if (!Fixed)
        R -= d + z;
    double total = d + s;
    for (int c = first; c < first + span; ++c) {
        if (Level[c] > useLevel)
            continue;
        double o = Pad(c);
        if (QXIsZeroCoord(o))
            o = 1;
        // Both `s` and `total` shrink by what each column took, so the last column gets exactly
        // what remains and rounding errors do not add up.
        const double v = s > 0 ? o * total / s : 0;
        W[c] = static_cast<float>(v - 2.0 * L.hp);
        // Raising the floor too keeps a later `CompressColumns` from taking this width back.
        if (updateMin)
            MinCopy[c] = W[c];
        s -= o;
        total -= v;
    }
}

// Widens columns for the content minima of the spanning cells. `SpanningMin` is indexed in step
// with `F.ColSpanning`. It does nothing when content widths are ignored.
void ColumnPass::CalcMinWidthsSpan()
{
    if (T.Options().Has(qxtoIgnoreContentWidth) || MinSpanDone)
        return;
    MinSpanDone = true;
    for (std::size_t i = 0; i < F.ColSpanning.size(); ++i) {
        const TQXSpanningCell& s = F.ColSpanning[i];
        ExpandCols(s.Col, s.Cell->FColSpan, In.SpanningMin(i), 5, true);
    }
}

// Gives percentage columns their share of `Avail`, but not less than their minimum, and leaves in
// `R` the content room that remains after all columns.
void ColumnPass::CalcPercentWidths()
{
    R = AvailContent - SumMin;
    double p = 0;
    std::vector<double> ps(static_cast<std::size_t>(N), 0);
    for (int c = 0; c < N; ++c) {
        // The percentage covers the column with its padding, so the padding comes off to get a
        // content width; a result below zero counts as no wish.
        double v = PercentColWidth(F, c, static_cast<float>(Avail)) - 2.0 * L.hp;
        if (v < 0)
            v = 0;
        ps[static_cast<std::size_t>(c)] = v;
        // The column's minimum was already taken out of `R`. It is put back here because the final
        // width is subtracted as a whole further down.
        if (v > W[c]) {
            p += v;
            R += W[c];
        }
    }
    // No percentage exceeds its column's minimum: the minima stand, and the levels stay 0, so
    // later steps may still settle these columns.
    if (p == 0)
        return;
    for (int c = 0; c < N; ++c) {
        const double v = ps[static_cast<std::size_t>(c)];
        if (v == 0)
            continue;
        // A percentage too small for the content leaves the minimum in place, yet the column
        // counts as settled so that absolute widths do not claim it.
        if (QXLessOrEqualCoords(v, W[c])) {
            Level[c] = 4;
            ++LevelCount;
            continue;
        }
        if (v > 0) {
            Level[c] = 4;
            ++LevelCount;
        }
        if (QXLessCoords(W[c], v))
            W[c] = static_cast<float>(v);
        R -= W[c];
    }
}

// Spanning cells with a percentage (or, with `percent` false, an absolute) best width, column by column of
// their last column.
void ColumnPass::CalcSpanningBest(bool percent)
{
    // The cells spanning columns by their last column, each column's in row order.
    std::vector<std::size_t> order(F.ColSpanning.size());
    // Indices are sorted instead of the cells themselves, and the sort is stable so that cells
    // ending in the same column keep their row order.
    for (std::size_t i = 0; i < order.size(); ++i)
        order[i] = i;
    auto lastCol = [&](std::size_t i) { return F.ColSpanning[i].Col + F.ColSpanning[i].Cell->FColSpan - 1; };
    std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) { return lastCol(a) < lastCol(b); });
    // The largest wish for each span length, indexed by the length itself; hence `N + 1` entries,
    // with room for a cell across all the columns.
    std::vector<double> bySpan(static_cast<std::size_t>(N + 1), 0);
    // Each turn takes the run of cells that end in column `c`. `from` moves on to `to` before any
    // `continue`, so the loop advances even when the group is skipped.
    for (std::size_t from = 0; from < order.size();) {
        const int c = lastCol(order[from]);
        std::size_t to = from;
        std::fill(bySpan.begin(), bySpan.end(), 0);
        int maxK = 0;
        for (; to < order.size() && lastCol(order[to]) == c; ++to) {
            const TQXTableCellData* main = F.ColSpanning[order[to]].Cell;
            const int k = main->FColSpan;
            double q = 0;
            if (percent) {
                // A best width below zero is a percentage. One on a cell that spans all the
                // columns is passed over, as it has no other columns to share the width with.
                if (main->FBestWidth >= 0 || k >= N)
                    continue;
                // With a best width of -50, an `Avail` of 288 and a padding of 4, the content wish
                // is 144 - 8 = 136.
                q = -static_cast<double>(main->FBestWidth) * Avail / 100 - 2.0 * L.hp;
            } else {
                if (main->FBestWidth <= 0)
                    continue;
                q = Cv.X(static_cast<TQXStyleLength>(main->FBestWidth));
            }
            bySpan[static_cast<std::size_t>(k)] = std::max(bySpan[static_cast<std::size_t>(k)], q);
            maxK = std::max(maxK, k);
        }
        from = to;
        if (c < 0 || c >= N)
            continue;
        // Shorter spans go first, so a longer one sees the widths they produced and adds only what
        // is still lacking. The level limit of 2 keeps absolute wishes from widening columns
        // settled by percentages.
        for (int k = 2; k <= maxK; ++k)
            if (bySpan[static_cast<std::size_t>(k)] > 0)
                ExpandCols(c - k + 1, k, bySpan[static_cast<std::size_t>(k)], percent ? 4 : 2, false);
        // Settles the still open columns under the longest span counted in this group. Columns
        // with a level keep it, and when no cell of the group had a wish `maxK` is 0 and nothing
        // is marked.
        for (int cc = c; cc > c - maxK && cc >= 0; --cc)
            if (Level[cc] == 0) {
                Level[cc] = percent ? 3 : 1;
                ++LevelCount;
                if (!percent)
                    ++AbsCount;
            }
    }
}

// For a table without a target width: each open column gets the larger of its minimum and its
// absolute width. No room is charged, since the table grows to fit.
void ColumnPass::CalcFixedWidths()
{
    for (int c = 0; c < N; ++c) {
        if (Level[c] != 0)
            continue;
        const float w = AbsBest(c);
        if (w > 0) {
            Level[c] = 2;
            ++LevelCount;
            ++AbsCount;
            W[c] = std::max(W[c], w);
        }
    }
}

// Absolute widths within a limited room. Two columns with minimum 20 that ask for 120 and 80 while
// `R` is 60 give their minima back, making 100 to share; they get 120 · 100 / 200 = 60 and then 80
// · 40 / 80 = 40.
void ColumnPass::CalcFixedWidths2()
{
    std::vector<double> noted(static_cast<std::size_t>(N), 0);
    double f = 0;
    for (int c = 0; c < N; ++c) {
        if (Level[c] != 0)
            continue;
        const double fw = AbsBest(c);
        if (!QXIsPositiveCoord(fw))
            continue;
        // The column is settled even when its minimum already exceeds the absolute width; it then
        // keeps the minimum and takes no part in the sharing.
        Level[c] = 2;
        ++LevelCount;
        ++AbsCount;
        if (QXLessCoords(W[c], fw)) {
            noted[static_cast<std::size_t>(c)] = fw;
            R += W[c];
            f += fw;
        }
    }
    // What may be handed out: the full wishes when they fit, otherwise the room there is.
    double y = f > R ? R : f;
    if (!(f > 0))
        return;
    for (int c = 0; c < N; ++c) {
        const double fc = noted[static_cast<std::size_t>(c)];
        if (Level[c] != 2 || fc <= 0)
            continue;
        double v = fc * y / f;
        // The minimum is applied after the limit and so wins over it. `R` can therefore drop below
        // zero here, which the following `CompressColumns` deals with.
        if (v > R)
            v = R;
        if (v < W[c])
            v = W[c];
        R -= v;
        W[c] = static_cast<float>(v);
        // Wishes and room shrink together, so the next column shares what is really left.
        f -= fc;
        y -= v;
    }
}

// Takes back the excess in `R` from columns above their floors, in proportion to their widths.
// With `R` -30, widths 100 and 50 and floors 95 and 10, the first round wants 20 and 10 but the
// first column yields just 5, leaving -15; the second round takes that from the other column,
// ending at 95 and 25.
void ColumnPass::CompressColumns()
{
    while (QXIsNegativeCoord(R)) {
        const double before = R;
        double q = 0;
        for (int c = 0; c < N; ++c)
            if (QXLessCoords(MinCopy[c], W[c]))
                q += W[c];
        // Every column is at its floor, so the excess cannot be removed and `R` stays negative.
        if (q <= 0)
            break;
        double b = R;
        // `b` and `q` lose each column's calculated share, not what it actually gave up. What a
        // floor held back stays in `R` for the next round.
        for (int c = 0; c < N; ++c) {
            if (!QXLessCoords(MinCopy[c], W[c]))
                continue;
            const double old = W[c];
            const double d = old * b / q;
            double v = old + d;
            if (v < MinCopy[c])
                v = MinCopy[c];
            R += old - v;
            W[c] = static_cast<float>(v);
            b -= d;
            q -= old;
        }
        // A round that changed nothing measurable would repeat forever, so it ends the loop.
        if (QXEqualCoords(before, R))
            break;
    }
}

// Closes the difference between the columns and the table: a fixed table takes its width from the
// columns, any other one hands its spare room to them.
void ColumnPass::Finish()
{
    if (Fixed) {
        double sum = 0;
        for (float w : W)
            sum += w;
        Width = static_cast<float>(HorzFrame(L, N) + 2.0 * L.hp * N + sum);
        return;
    }
    if (!(R > 0) || QXIsZeroCoord(R))
        return;
    // Open columns take all the spare room in equal parts, and settled ones keep their widths.
    // With 30 left and two open columns, the first gets 30 / 2 and the second 15 / 1.
    if (LevelCount < N) {
        int count = LevelCount;
        for (int c = 0; c < N && R > 0 && count < N; ++c)
            if (Level[c] == 0) {
                const double inc = R / (N - count);
                W[c] = static_cast<float>(W[c] + inc);
                R -= inc;
                ++count;
            }
        return;
    }
    // All columns are settled, so the spare room is shared by weight. A column with weight 0 gets
    // nothing.
    std::vector<double> weight(static_cast<std::size_t>(N), 0);
    double total = 0;
    // Without absolute widths the percentage columns grow in proportion to their percentages; one
    // whose computed width is not positive still weighs 1.
    if (AbsCount == 0) {
        for (int c = 0; c < N; ++c)
            if (IsPercentColumn(c)) {
                double v = PercentColWidth(F, c, static_cast<float>(Avail - 2.0 * L.hp));
                weight[static_cast<std::size_t>(c)] = v > 0 ? v : 1;
            }
    } else {
        // With absolute widths in the table, the first choice is columns with neither a percentage
        // nor an absolute width of their own, such as those settled by a spanning cell.
        for (int c = 0; c < N; ++c)
            if (!IsPercentColumn(c) && F.AbsBest[static_cast<std::size_t>(c)] == 0)
                weight[static_cast<std::size_t>(c)] = 1;
        bool any = std::any_of(weight.begin(), weight.end(), [](double v) { return v > 0; });
        // If there are none, the absolute columns grow in proportion to their own widths, which
        // leaves the percentages untouched.
        if (!any)
            for (int c = 0; c < N; ++c)
                if (!IsPercentColumn(c) && F.AbsBest[static_cast<std::size_t>(c)] > 0)
                    weight[static_cast<std::size_t>(c)] = F.AbsBest[static_cast<std::size_t>(c)];
    }
    for (double v : weight)
        total += v;
    for (int c = 0; c < N && R > 0 && total > 0; ++c) {
        const double wt = weight[static_cast<std::size_t>(c)];
        if (wt <= 0)
            continue;
        // The part is taken from what is left of both room and weight, so the last weighted column
        // receives the rest; the limit guards against rounding past it.
        const double inc = std::min(R * wt / total, R);
        W[c] = static_cast<float>(W[c] + inc);
        R -= inc;
        total -= wt;
    }
}

// The order sets the priority: percentages claim room first, then columns' own absolute widths,
// then spanning cells with absolute widths. Each step may overdraw `R`, so a compression follows
// before the next one judges the room.
void ColumnPass::Run()
{
    Fixed = F.FixedWidth;
    // With no target there is no room to measure. `R` stays 0, and the steps that depend on it
    // either do nothing or are chosen by `Fixed`.
    if (Fixed) {
        Avail = AvailContent = 0;
    } else
        RecomputeAvail();
    R = 0;
    SumMin = 0;
    for (int c = 0; c < N; ++c) {
        W[c] = T.Options().Has(qxtoIgnoreContentWidth) ? 0.f : In.ContentMin()[static_cast<std::size_t>(c)];
        SumMin += W[c];
    }
    if (!Fixed) {
        const float m = MinWidthOf(T, In, L, Cv, false);
        // A target below the minimum is raised to it, and the available widths derived from the
        // old target have to be worked out again.
        if (QXLessOrEqualCoords(Width, m)) {
            Width = m;
            RecomputeAvail();
        }
    }
    // Taken before any wish widens a column, so the floors are the bare content minima.
    MinCopy = W;
    if (!Fixed) {
        CalcPercentWidths();
        CalcSpanningBest(true);
        CompressColumns();
    }
    if (Fixed)
        CalcFixedWidths();
    else if (R > 0)
        CalcFixedWidths2();
    CompressColumns();
    CalcMinWidthsSpan();
    // Absolute wishes of spanning cells are worth applying only while room is left, or when the
    // table may grow freely.
    if (Fixed || R > 0)
        CalcSpanningBest(false);
    CompressColumns();
    CalcMinWidthsSpan();
    CompressColumns();
    Finish();
}

// Rounds to device pixels: round(v·k + 0.0001)/k.
float Snap(double v, double k)
{
    // The small addition lifts values that arithmetic left just under a half: at scale 1, 2.49995
    // becomes 3 and not 2.
    return static_cast<float>(std::round(v * k + 0.0001) / k);
}

// Returns 1 when there is no canvas, no style or no positive scale, so callers can divide by the
// result.
double CanvasScale(TQXTableItemInfo& t, TQXFMXCanvas* canvas)
{
    if (!canvas)
        return 1;
    auto* style = TableStyle(t);
    if (!style)
        return 1;
    const fw::TCanvas* c = style->GetGraphicInterface().GetCanvas(canvas);
    return c && c->Scale() > 0 ? c->Scale() : 1;
}

// The alignment of one direction: starts, sizes, the table size, padding, cell border and spacing.
void AlignToPixels(
    TQXFMXCoordList& starts, TQXFMXCoordList& sizes, float& total, float pad, float border, float spacing, double k)
{
    // With nothing to place, or fewer sizes than starts, all values stay as they are, the total
    // included.
    const int n = starts.Count();
    if (n == 0 || sizes.Count() < n)
        return;
    // A start is where the padding area begins, so it is the outer edge of the border before it
    // that is put on a pixel; the start moves by the same amount.
    for (int i = 0; i < n; ++i) {
        const double x = starts[i] - static_cast<double>(border);
        starts.Put(i, static_cast<float>(starts[i] + (Snap(x, k) - x)));
    }
    // Rounded before the last size is worked out from it.
    total = Snap(total, k);
    const double gap = Snap(static_cast<double>(border) + spacing, k);
    // The old size cancels out: the new one is whatever lies between the aligned starts. At scale
    // 1, with border 1, padding 2, spacing 3 and starts 5 and 33, it is 33 - 4 - 5 - 4 - 1 = 19.
    for (int i = 0; i + 1 < n; ++i) {
        const double w = sizes[i];
        sizes.Put(i, static_cast<float>(w + (starts[i + 1] - gap) - (starts[i] + w + 2.0 * pad + border)));
    }
    // The last column or row has no next start. It ends as far from the table's far edge as the
    // first one begins from the near edge.
    sizes.Put(n - 1, static_cast<float>(total - starts[n - 1] - (starts[0] + 2.0 * pad)));
}

// The style sheet's stamp that the cells formatted now carry: taken only while the table has a cell editor,
// whose changes alone compare it (see `KeptMinWidth`).
std::uint64_t FormattingStamp(TQXTableItemInfo& t)
{
    // 0 stands for "not stamped"; `KeepsLines` refuses it, so nothing is reused while there is no
    // editor.
    return t.InplaceEditor() ? TQXCellMeasureRound::StyleStamp(TableStyle(t)) : 0;
}

// Marks the root document as formatting a part of itself while it lives.
class FormattingPart {
public:
    explicit FormattingPart(TQXTableItemInfo& t)
        : FRoot(t.Rows()->FMainQXData ? t.Rows()->FMainQXData->GetAbsoluteRootData() : nullptr)
        , FHad(FRoot && FRoot->State.Has(qxstFormattingPart))
    {
        if (FRoot)
            FRoot->State.Include(qxstFormattingPart);
    }
    ~FormattingPart()
    {
        // A state that was already set belongs to an outer formatting and is left for that one to
        // clear.
        if (FRoot && !FHad)
            FRoot->State.Exclude(qxstFormattingPart);
    }
    FormattingPart(const FormattingPart&) = delete;
    FormattingPart& operator=(const FormattingPart&) = delete;

private:
    // Declared before `FHad`, whose initialiser reads it. It is null when the table's rows have no
    // main document, and then both ends do nothing.
    TCustomQXData* FRoot;
    bool FHad;
};

// Formats one cell and records the width and stamp it was done with, which `KeepsLines` compares
// later. `FWidth` must already be set.
void FormatCell(TQXTableCellData& cell, bool vertical, bool noCaching, std::uint64_t styleStamp)
{
    cell.State.Include(qxstDoNotMoveChildren);
    // The guard clears the state on every way out, also when formatting throws.
    fw::ScopeGuard restoreCell([&cell] { cell.State.Exclude(qxstDoNotMoveChildren); });
    cell.Format(noCaching, false, nullptr);
    // Turned text is laid out along the cell's height: its lines do not follow from the width.
    cell.FFormattedWidth = vertical ? -1 : cell.FWidth;
    cell.FFormattedStyleStamp = styleStamp;
}

// A cell that a pass keeping its width need not format again: formatted at that width under `styleStamp`.
bool KeepsLines(TQXTableCellData& cell, std::uint64_t styleStamp)
{
    // Widths are compared exactly: any difference could break the lines elsewhere. The cell must
    // also hold its own content and have been laid out at least once.
    return styleStamp != 0 && cell.FFormattedWidth == cell.FWidth && cell.FFormattedStyleStamp == styleStamp
        && cell.GetQXData() == &cell && cell.DrawItems.Count() > 0;
}

// Formats the cells with (or without) vertical text at their widths, with the root and cell states of a
// partial pass. While a change in the cell editor lays the table out again, only the content of the edited
// cell has changed, and that cell's editor has formatted it: a cell that keeps its width keeps its lines.
void FormatCells(TQXTableItemInfo& t, bool vertical, bool noCaching, bool reformatting, bool& hasVerticalCells)
{
    const bool onlyResized = t.State().Has(qxtsInplaceIsReformatting) && !noCaching;
    const std::uint64_t styleStamp = FormattingStamp(t);
    FormattingPart part(t);
    for (int r = 0; r < t.GetRowCount(); ++r)
        for (int c = 0; c < t.GetColCount(); ++c) {
            auto* cell = t.GetCells(r, c);
            if (!cell)
                continue;
            // The horizontal pass reports vertical cells to the caller, who formats them once the
            // rows have their heights. The flag is only ever raised here, so the caller has to
            // clear it first.
            if (cell->IsVerticalText() != vertical) {
                if (!vertical)
                    hasVerticalCells = true;
                continue;
            }
            if (onlyResized && !vertical && KeepsLines(*cell, styleStamp))
                continue;
            FormatCell(*cell, vertical, noCaching, styleStamp);
        }
    // The edited cell's content is in its editor, whose lines give the row its height.
    if (!vertical)
        t.FitInplaceEditorToCell(reformatting);
}

// The edited cell formatted as `FormatCells` formats it, when every other cell keeps its lines.
void FormatEditedCell(TQXTableItemInfo& t, TQXTableCellData& cell, std::uint64_t styleStamp, bool reformatting)
{
    {
        FormattingPart part(t);
        FormatCell(cell, false, false, styleStamp);
    }
    t.FitInplaceEditorToCell(reformatting);
}

// Every horizontal cell but `edited` keeps its lines under `styleStamp`.
bool OthersFormattedUnder(TQXTableItemInfo& t, const TQXTableCellData* edited, std::uint64_t styleStamp)
{
    // A vertical cell counts as not kept, since its recorded width is -1, so one such cell other
    // than `edited` makes the answer false. Places without a cell are passed over.
    for (int r = 0; r < t.GetRowCount(); ++r)
        for (int c = 0; c < t.GetColCount(); ++c)
            if (auto* cell = t.GetCells(r, c);
                cell && cell != edited && (cell->IsVerticalText() || !KeepsLines(*cell, styleStamp)))
                return false;
    return true;
}

// Starts from `first`, each next one after the size and an equal share of the gaps still to place.
void PlaceStarts(TQXFMXCoordList& starts, const TQXFMXCoordList& sizes, double first, double gap, int count)
{
    // `sizes` must hold at least `count` entries. From 5, with sizes 20 and 30 and a gap of 4, the
    // starts are 5 and 29.
    starts.Clear();
    double pos = first;
    double gaps = gap * count;
    for (int i = 0; i < count; ++i) {
        starts.Add(static_cast<float>(pos));
        const double share = gaps / (count - i);
        gaps -= share;
        pos += sizes[i] + share;
    }
}

// The padding area of a cell spanning `span` columns (rows) from `index`.
float SpanSize(const TQXFMXCoordList& sizes, int index, int span, double pad, double gap)
{
    // `gap` already contains the padding on both sides of an inner boundary, so just the outer
    // padding is added. Sizes 20 and 30 with padding 2 and gap 7 give 24 + 37 = 61.
    double size = sizes[index] + 2.0 * pad;
    for (int k = 1; k < span; ++k)
        size += sizes[index + k] + gap;
    return static_cast<float>(size);
}

// The height of row `r` from its cells that span no rows; 10 when that is zero.
float RowHeightOfOwnCells(TQXTableItemInfo& t, TQXTableItemFormattingInfo& info, const Converter& cv, int r)
{
    // A record with `Rows` is a print record, whose heights are measured through it; otherwise the
    // height comes from the formatted cell, so the cells must be formatted first. Cells spanning
    // rows are left to `ExpandRows`.
    float h = 0;
    for (int c = 0; c < t.GetColCount(); ++c)
        if (auto* cell = t.GetCells(r, c); cell && cell->FRowSpan <= 1)
            h = std::max(h, info.Rows ? t.PrintCellHeight(info, r, c, cv.Y(cell->FBestHeight)) : cell->GetCellHeight());
    return QXIsZeroCoord(h) ? 10 : h;
}

// Collected in row order, then column order, which is the order in which `ExpandRows` lets them
// widen rows. Used when no `PassInputs` was made, as with stored column widths.
std::vector<TQXSpanningCell> RowSpanningCells(TQXTableItemInfo& t)
{
    std::vector<TQXSpanningCell> cells;
    for (int r = 0; r < t.GetRowCount(); ++r)
        for (int c = 0; c < t.GetColCount(); ++c)
            if (auto* cell = t.GetCells(r, c); cell && cell->FRowSpan > 1)
                cells.push_back({r, c, cell});
    return cells;
}

// Widens the rows under each cell spanning rows that needs more room than they give, in the order of `cells`.
void ExpandRows(TQXTableItemInfo& t, TQXTableItemFormattingInfo& info, std::vector<float>& heights, const Lengths& l,
    const Converter& cv, float minLineWidth, const std::vector<TQXSpanningCell>& cells)
{
    auto* style = TableStyle(t);
    const int n = t.GetColCount();
    const double sep = static_cast<double>(l.vs) + 2.0 * l.cby;
    for (const TQXSpanningCell& s : cells) {
        auto* cell = s.Cell;
        const int r = s.Row;
        const int c = s.Col;
        // A span that reaches past the last row is cut off at the end of the table.
        const int last = std::min(r + cell->FRowSpan - 1, t.GetRowCount() - 1);
        const double needed = info.Rows ? t.PrintCellHeight(info, r, c, cv.Y(cell->FBestHeight)) + 2.0 * l.vp
                                        : cell->GetCellHeight()
                + 2.0
                    * (style ? style->GetAsPixels(t.CellVPadding(), t.GetPixelsPerInch(), minLineWidth)
                             : t.CellVPadding());
        // `e` becomes the height the rows offer the cell: contents, paddings and the separations
        // between them, one fewer than there are rows.
        double e = -sep;
        double total = 0;
        double sum = 0;
        std::vector<bool> freeRow(static_cast<std::size_t>(last - r + 1), true);
        for (int rr = r; rr <= last; ++rr) {
            e += heights[static_cast<std::size_t>(rr)] + 2.0 * l.vp + sep;
            for (int cc = 0; cc < n; ++cc)
                if (auto* other = t.GetCells(rr, cc); other && rr + other->FRowSpan - 1 <= last) {
                    freeRow[static_cast<std::size_t>(rr - r)] = false;
                    break;
                }
            sum += heights[static_cast<std::size_t>(rr)];
            if (freeRow[static_cast<std::size_t>(rr - r)])
                total += heights[static_cast<std::size_t>(rr)];
        }
        if (!(needed > e))
            continue;
        double f = needed - e;
        // The table's height grows along with the rows, so the caller must have summed the
        // unexpanded heights into it beforehand.
        info.FHeight = static_cast<float>(info.FHeight + f);
        const bool anyFree = std::find(freeRow.begin(), freeRow.end(), true) != freeRow.end();
        // Without a free row all the spanned rows share the lack by height: 30 more for rows of 10
        // and 20 makes them 20 and 40. If the heights sum to zero, the first row takes everything.
        double g = anyFree ? total : sum;
        for (int rr = r; rr <= last; ++rr) {
            if (anyFree && !freeRow[static_cast<std::size_t>(rr - r)])
                continue;
            auto& h = heights[static_cast<std::size_t>(rr)];
            const double inc = g > 0 ? h * f / g : f;
            g -= h;
            f -= inc;
            h = static_cast<float>(h + inc);
        }
    }
}

// The tops and heights of the cells that start in rows `first` to `last`, from the screen record.
void PlaceCellsY(TQXTableItemInfo& t, TQXTableItemFormattingInfo& info, const Lengths& l, int first, int last)
{
    // The distance between the contents of two adjacent rows: spacing, two paddings and two
    // borders.
    const double g = static_cast<double>(l.vs) + 2.0 * l.vp + 2.0 * l.cby;
    for (int r = std::max(first, 0); r <= last && r < t.GetRowCount(); ++r)
        for (int c = 0; c < t.GetColCount(); ++c)
            if (auto* cell = t.GetCells(r, c)) {
                cell->FTop = info.RowStarts[r];
                cell->FHeight = SpanSize(info.RowHeights, r, cell->FRowSpan, l.vp, g);
            }
}

} // namespace

// --- Queries

float TQXTableItemInfo::GetHorzExtraPix(float minNonZeroValue)
{
    // Borders and spacing for the current number of columns; the cells' padding is not part of it,
    // as `ColumnPass` subtracts that separately.
    const auto l = GetLengths(*this, MakeConverter(*this, minNonZeroValue));
    return HorzFrame(l, GetColCount());
}

// True when the columns alone determine the width: the table has no best width, no cell has a
// percentage, and each column has both a cell starting in it and an absolute width ending in it.
bool TQXTableItemInfo::IsFixedWidthTable()
{
    if (FBestWidth != 0)
        return false;
    const int n = GetColCount();
    const int m = GetRowCount();
    if (n == 0 || m == 0)
        return false;
    for (int c = 0; c < n; ++c) {
        bool hasAbsolute = false;
        bool ownCell = false;
        // Goes through all rows even after both conditions are met, since a percentage in a later
        // row still makes the answer false.
        for (int r = 0; r < m; ++r) {
            int mRow = 0;
            int mCol = 0;
            auto* main = FRows->GetMainCell(r, c, mRow, mCol);
            if (!main)
                continue;
            if (main->FBestWidth < 0)
                return false;
            if (mCol == c)
                ownCell = true;
            // A spanning cell's width counts for its last column. A 200 wide cell over two
            // columns, above cells with 80 and no width, gives both columns an absolute width.
            if (mCol + main->FColSpan - 1 == c && main->FBestWidth > 0)
                hasAbsolute = true;
        }
        if (!hasAbsolute || !ownCell)
            return false;
    }
    return true;
}

// --- The layout

void TQXTableItemInfo::OnDocWidthChange(float docWidth, TQXDrawLineInfo* dli, TQXFMXCanvas& canvas,
    TCustomQXData* /*qxData*/, const TQXScreenAndDevice* /*sad*/, float& hShift, float& desc,
    TQXDocWidthChangeStates state)
{
    hShift = 0;
    desc = 0;
    if (state.Has(qxdwcsPrinting)) {
        // Printing lays out the record belonging to the line, not the screen's `Fmt`, and hands
        // its size back through `dli`.
        const TQXScreenAndDevice* recordSad = nullptr;
        TQXTableItemFormattingInfo* record = PrintRecordOf(dli, recordSad);
        auto* style = TableStyle(*this);
        if (!record || !style)
            return;
        const TQXScreenAndDevice* savedSad = cursad;
        // The layout measures for `cursad` while it is set. The guard puts the former value back
        // however the pass ends.
        cursad = recordSad;
        fw::ScopeGuard restoreSad([&] { cursad = savedSad; });
        state.Exclude(qxdwcsNoCaching);
        state.Exclude(qxdwcsReformatting);
        state.Exclude(qxdwcsUseFormatCanvas);
        InternalOnDocWidthChange(docWidth, *record, canvas, state, style->GetGraphicInterface());
        dli->Width = record->FWidth;
        dli->Height = record->FHeight;
        TCustomQXData* root = Rows()->FMainQXData ? Rows()->FMainQXData->GetAbsoluteRootData() : nullptr;
        // The print layout is copied into the screen record. The memo describes the previous
        // screen layout and would no longer match it, so it is dropped.
        if (root && root->GetFlags().Has(qxflCanReUsePrintFormatting)) {
            Fmt->Assign(*record);
            ForgetLayout();
        }
        return;
    }
    // A zero width defeats the comparisons that would skip the layout, and a modified table has to
    // be laid out even when just the outer level was asked for.
    if (FState.Has(qxtsModified)) {
        FState.Exclude(qxtsModified);
        Fmt->FWidth = 0;
        state.Exclude(qxdwcsThisLevelOnly);
    }
    if (state.Has(qxdwcsThisLevelOnly))
        return;
    auto* style = TableStyle(*this);
    if (!style)
        return;
    auto& gi = style->GetGraphicInterface();
    FMinLineWidth = gi.MinLineWidth(&canvas);
    InternalOnDocWidthChange(docWidth, *Fmt, canvas, state, gi);
}

void TQXTableItemInfo::InternalOnDocWidthChange(float docWidth, TQXTableItemFormattingInfo& info, TQXFMXCanvas& canvas,
    TQXDocWidthChangeStates state, TQXGraphicInterface& graphicInterface)
{
    TQXCellMeasureRound round;
    const float mnz = graphicInterface.MinLineWidth(&canvas);
    const auto cv = MakeConverter(*this, mnz);
    const auto l = GetLengths(*this, cv);
    const int n = GetColCount();
    const int m = GetRowCount();
    // Only the screen's own record, laid out with no print device set, may use and fill the memo.
    const bool screen = &info == Fmt.get() && !info.Rows && !cursad;
    if (!screen || n == 0 || m == 0)
        FRowsToAdjust = {};
    if (n == 0 || m == 0) {
        if (screen)
            ForgetLayout();
        info.QuickClear();
        // An empty table still has its outer border and spacing, and measures at least 1 each way.
        info.FWidth = std::max(2 * (l.bwx + l.bhs), 1.f);
        info.FHeight = std::max(2 * (l.bwy + l.bvs), 1.f);
        return;
    }
    const bool noCaching = state.Has(qxdwcsNoCaching);
    const bool reformatting = state.Has(qxdwcsReformatting);
    // Noted before any cell is formatted: if something calls `ForgetLayout` during the pass, the
    // number differs at the end and the result is not kept. The call also creates the memo that is
    // dereferenced further down.
    const std::uint64_t revision = LayoutMemo().Revision;
    std::optional<PassInputs> inputs;
    std::vector<float> passWidths;
    float passWidth = 0;
    // Stored widths decide only when they were measured at a known resolution and still match the grid.
    const bool useStored
        = FStoredColWidths && FStoredColWidths->ppxDevice > 0 && FStoredColWidths->ColWidths.Count() == n;
    if (useStored) {
        FRowsToAdjust = {};
        info.QuickClear();
        const auto& s = *FStoredColWidths;
        if (cursad) {
            // Stored pixels are converted between resolutions: 200 stored at 96 becomes 200 · 300
            // / 96 = 625 at 300.
            auto scale
                = [&](int v) { return static_cast<float>(static_cast<double>(v) * cursad->ppixDevice / s.ppxDevice); };
            info.FWidth = scale(s.TableWidth);
            for (int c = 0; c < n; ++c)
                info.ColWidths.Add(scale(s.ColWidths[c]));
        } else {
            info.FWidth = static_cast<float>(s.TableWidth);
            for (int c = 0; c < n; ++c)
                info.ColWidths.Add(static_cast<float>(s.ColWidths[c]));
        }
    } else if (screen && !noCaching && KeepsFixedLayout(info, l, canvas)) {
        return;
    } else {
        inputs.emplace(*this, *FLayoutMemo, cursad, &canvas, mnz);
        // A positive best width is absolute, a negative one a percentage of the document's width:
        // -50 of 600 gives 300. Without one the table fills the document but not below its
        // minimum. A fixed table leaves the target at 0 and `ColumnPass` sums its columns.
        float target = 0;
        if (FBestWidth > 0)
            target = cv.X(static_cast<TQXStyleLength>(FBestWidth));
        else if (FBestWidth < 0)
            target = static_cast<float>(-static_cast<double>(FBestWidth) * docWidth / 100);
        else if (!inputs->Facts().FixedWidth)
            target = std::max(docWidth, MinWidthOf(*this, *inputs, l, cv, true));
        // The record already has this width, and a change in the table would have zeroed it, so
        // the layout stands.
        if (target != 0 && target == info.FWidth && !noCaching)
            return;
        ColumnPass pass(*this, l, cv, *inputs, target);
        pass.Run();
        const TQXTableLayoutMemo& memo = *FLayoutMemo;
        // While typing in the editor leaves the column widths exactly as they were, relaying the
        // edited row is enough. If `RelayoutEditedRow` declines, it has changed nothing and the
        // full layout follows.
        if (screen && !noCaching && EditorDriven(*this, inputs->Edited()) && memo.Laid && memo.Widths == pass.Widths()
            && memo.Width == pass.TableWidth()
            && RelayoutEditedRow(info, inputs->Facts(), inputs->StyleStamp(), l, docWidth, mnz, canvas, reformatting)) {
            AfterFormatting(info);
            FLayoutChange = {};
            return;
        }
        FRowsToAdjust = {};
        info.QuickClear();
        info.FWidth = pass.TableWidth();
        for (float w : pass.Widths())
            info.ColWidths.Add(w);
        // Kept as the pass computed them, because `UpdateCellXCoords` aligns the ones in the
        // record to pixels. The next pass compares its unaligned widths with these.
        passWidths = pass.Widths();
        passWidth = pass.TableWidth();
    }
    bool hasVerticalCells = false;
    // Also formats the cells, so it must come before the row heights are read from them.
    UpdateCellXCoords(info, noCaching, reformatting, hasVerticalCells, mnz, canvas);

    // Row heights from the formatted cells.
    info.RowHeights.Clear();
    // Everything in the height except the rows' contents: paddings, outer borders and spacing,
    // cell borders and the spacing between rows.
    info.FHeight = 2 * (l.vp * static_cast<float>(m) + l.bwy + l.bvs) + l.vs * static_cast<float>(m - 1)
        + 2 * static_cast<float>(m) * l.cby;
    std::vector<float> heights(static_cast<std::size_t>(m), 0.f);
    for (int r = 0; r < m; ++r) {
        heights[static_cast<std::size_t>(r)] = RowHeightOfOwnCells(*this, info, cv, r);
        info.FHeight += heights[static_cast<std::size_t>(r)];
    }
    // Kept from before `ExpandRows`, so that `RelayoutEditedRow` can replace one row's height and
    // expand from the start.
    std::vector<float> baseHeights;
    if (screen)
        baseHeights = heights;
    ExpandRows(*this, info, heights, l, cv, mnz, inputs ? inputs->Facts().RowSpanning : RowSpanningCells(*this));
    for (float h : heights)
        info.RowHeights.Add(h);
    UpdateCellYCoords(info, mnz, canvas);
    // Turned text is laid out along the cell's height, which is known only now.
    if (hasVerticalCells)
        FormatVerticalCells(info, noCaching, reformatting);
    if (screen && inputs && FLayoutMemo->Revision == revision) {
        TQXTableLayoutMemo& memo = *FLayoutMemo;
        memo.Laid = true;
        memo.DocWidth = docWidth;
        memo.Scale = CanvasScale(*this, &canvas);
        memo.Lengths = l;
        memo.Widths = std::move(passWidths);
        memo.Width = passWidth;
        // Taken after alignment, to match what the record holds when `KeepsFixedLayout` compares
        // them.
        memo.AlignedWidth = info.FWidth;
        memo.BaseHeights = std::move(baseHeights);
        memo.LaidStamp = inputs->StyleStamp();
        memo.OthersKept = memo.LaidStamp != 0 && OthersFormattedUnder(*this, inputs->Edited().Cell, memo.LaidStamp);
    }
    AfterFormatting(info);
}

// The document's width is not compared, because a table that takes its width from its columns does
// not depend on it.
bool TQXTableItemInfo::KeepsFixedLayout(
    const TQXTableItemFormattingInfo& info, const TQXTableLengths& l, TQXFMXCanvas& canvas)
{
    // A change in the table zeroes the record's width or drops the memo; either lays the table out again.
    const TQXTableLayoutMemo* memo = FLayoutMemo.get();
    return info.FWidth != 0 && memo && memo->Laid && memo->AlignedWidth == info.FWidth && memo->Lengths == l
        && memo->Scale == CanvasScale(*this, &canvas) && IsFixedWidthTable();
}

// Lays out again after an edit that left the column widths unchanged: formats the edited cell,
// works out its row and moves what follows. The caller has compared the widths. It returns false,
// before touching anything, unless the memo still describes this table and the edited cell spans
// nothing.
bool TQXTableItemInfo::RelayoutEditedRow(TQXTableItemFormattingInfo& info, const TQXColumnFacts& facts,
    std::uint64_t styleStamp, const TQXTableLengths& l, float docWidth, float minLineWidth, TQXFMXCanvas& canvas,
    bool reformatting)
{
    TQXTableLayoutMemo& memo = LayoutMemo();
    const EditedCell edited = EditedOf(*this);
    const int m = GetRowCount();
    const int n = GetColCount();
    TQXTableCellData* cell = edited.Cell;
    if (!cell || !memo.OthersKept || styleStamp == 0 || memo.LaidStamp != styleStamp || memo.DocWidth != docWidth
        || memo.Scale != CanvasScale(*this, &canvas) || !(memo.Lengths == l) || facts.VerticalText
        || cell->FColSpan != 1 || cell->FRowSpan != 1 || edited.Row < 0 || edited.Row >= m
        || GetCells(edited.Row, edited.Col) != cell || static_cast<int>(memo.BaseHeights.size()) != m
        || info.ColWidths.Count() != n || info.ColStarts.Count() != n || info.RowHeights.Count() != m
        || info.RowStarts.Count() != m)
        return false;
    const std::uint64_t revision = memo.Revision;
    const auto cv = MakeConverter(*this, minLineWidth);

    // The columns keep their widths, so every cell keeps its left and width, and every other cell its lines.
    info.FWidth = memo.AlignedWidth;
    FormatEditedCell(*this, *cell, styleStamp, reformatting);
    // Starts from the unexpanded heights: the expanded ones would keep room that a spanning cell
    // needed before the edit, and the rows could not shrink again.
    std::vector<float> heights = memo.BaseHeights;
    const float own = RowHeightOfOwnCells(*this, info, cv, edited.Row);
    heights[static_cast<std::size_t>(edited.Row)] = own;
    info.FHeight = 2 * (l.vp * static_cast<float>(m) + l.bwy + l.bvs) + l.vs * static_cast<float>(m - 1)
        + 2 * static_cast<float>(m) * l.cby;
    for (float h : heights)
        info.FHeight += h;
    ExpandRows(*this, info, heights, l, cv, minLineWidth, facts.RowSpanning);

    // Copied before the record is overwritten, to find out below which rows moved or changed size.
    const std::vector<float> oldStarts(info.RowStarts.begin(), info.RowStarts.end());
    const std::vector<float> oldHeights(info.RowHeights.begin(), info.RowHeights.end());
    info.RowHeights.Clear();
    for (float h : heights)
        info.RowHeights.Add(h);
    PlaceStarts(info.RowStarts, info.RowHeights, l.bwy + l.bvs + l.cby,
        static_cast<double>(l.vs) + 2.0 * l.vp + 2.0 * l.cby, m);
    AlignFmtToPixelsVertically(info, canvas);

    int first = edited.Row;
    int last = edited.Row;
    // An empty range, with the first row after the last, until a resized row is found.
    int firstResized = m;
    int lastResized = -1;
    for (int r = 0; r < m; ++r) {
        const bool resized = info.RowHeights[r] != oldHeights[static_cast<std::size_t>(r)];
        if (resized || info.RowStarts[r] != oldStarts[static_cast<std::size_t>(r)]) {
            first = std::min(first, r);
            last = std::max(last, r);
        }
        if (resized) {
            firstResized = std::min(firstResized, r);
            lastResized = r;
        }
    }
    // A cell spanning rows from above the first changed row changes with it.
    for (const TQXSpanningCell& s : facts.RowSpanning) {
        const int bottom = s.Row + s.Cell->FRowSpan - 1;
        if (s.Row < first && bottom >= first)
            first = s.Row;
        if (s.Row < firstResized && bottom >= firstResized && lastResized >= 0)
            firstResized = s.Row;
    }
    PlaceCellsY(*this, info, l, first, last);
    // If the memo was dropped while the cell was formatted, its heights no longer belong to this
    // table, and clearing `Laid` makes the next pass a full one.
    if (memo.Revision == revision)
        memo.BaseHeights[static_cast<std::size_t>(edited.Row)] = own;
    else
        memo.Laid = false;
    // With no resized row `firstResized` is still `m`, so it is limited to the last row.
    FLayoutChange = {false, first, last, lastResized >= 0, std::min(firstResized, m - 1), lastResized};
    // Rows still waiting to be adjusted are merged with the new ones: 2 to 3 pending and 5 changed
    // gives 2 to 5. A last row before the first means that none were waiting.
    if (!FRowsToAdjust.Whole) {
        const bool none = FRowsToAdjust.LastRow < FRowsToAdjust.FirstRow;
        FRowsToAdjust.FirstRow = none ? first : std::min(FRowsToAdjust.FirstRow, first);
        FRowsToAdjust.LastRow = none ? last : std::max(FRowsToAdjust.LastRow, last);
    }
    return true;
}

void TQXTableItemInfo::UpdateCellXCoords(TQXTableItemFormattingInfo& info, bool noCaching, bool reformatting,
    bool& hasVerticalCells, float minNonZeroValue, TQXFMXCanvas& canvas)
{
    const auto l = GetLengths(*this, MakeConverter(*this, minNonZeroValue));
    const int n = GetColCount();
    PlaceStarts(
        info.ColStarts, info.ColWidths, l.bwx + l.bhs + l.cbx, static_cast<double>(l.hs) + 2.0 * l.hp + 2.0 * l.cbx, n);
    // Alignment comes before the cells get their widths, so that the text is broken at the width
    // the cell will really have.
    AlignFmtToPixelsHorizontally(info, canvas);
    const double g = static_cast<double>(l.hs) + 2.0 * l.hp + 2.0 * l.cbx;
    hasVerticalCells = false;
    // A print pass places its own record and must not reach the code below, which would overwrite
    // the screen cells' positions and lines.
    if (info.Rows) {
        PlacePrintCellsX(info, l.hp, g, noCaching);
        return;
    }
    for (int r = 0; r < GetRowCount(); ++r)
        for (int c = 0; c < n; ++c)
            if (auto* cell = GetCells(r, c)) {
                cell->FLeft = info.ColStarts[c];
                cell->FWidth = SpanSize(info.ColWidths, c, cell->FColSpan, l.hp, g);
            }
    hasVerticalCells = false;
    FormatCells(*this, false, noCaching, reformatting, hasVerticalCells);
}

// Needs the final row heights, since it derives the starts from them and then aligns both. Print
// records are placed separately, leaving the screen cells as they are.
void TQXTableItemInfo::UpdateCellYCoords(TQXTableItemFormattingInfo& info, float minNonZeroValue, TQXFMXCanvas& canvas)
{
    const auto l = GetLengths(*this, MakeConverter(*this, minNonZeroValue));
    const int m = GetRowCount();
    PlaceStarts(info.RowStarts, info.RowHeights, l.bwy + l.bvs + l.cby,
        static_cast<double>(l.vs) + 2.0 * l.vp + 2.0 * l.cby, m);
    AlignFmtToPixelsVertically(info, canvas);
    if (info.Rows) {
        PlacePrintCellsY(info, l.vp, static_cast<double>(l.vs) + 2.0 * l.vp + 2.0 * l.cby);
        return;
    }
    PlaceCellsY(*this, info, l, 0, m - 1);
}

void TQXTableItemInfo::AlignFmtToPixelsHorizontally(TQXTableItemFormattingInfo& info, TQXFMXCanvas& canvas)
{
    const double k = CanvasScale(*this, &canvas);
    // The smallest non-zero length is one device pixel: at scale 1.5 it is 1 / 1.5, about 0.667.
    const auto l = GetLengths(*this, MakeConverter(*this, static_cast<float>(1 / k)));
    AlignToPixels(info.ColStarts, info.ColWidths, info.FWidth, l.hp, l.cbx, l.hs, k);
}

void TQXTableItemInfo::AlignFmtToPixelsVertically(TQXTableItemFormattingInfo& info, TQXFMXCanvas& canvas)
{
    const double k = CanvasScale(*this, &canvas);
    const auto l = GetLengths(*this, MakeConverter(*this, static_cast<float>(1 / k)));
    AlignToPixels(info.RowStarts, info.RowHeights, info.FHeight, l.vp, l.cby, l.vs, k);
}

// Made on first use, so a table that has not been laid out yet carries none.
TQXTableLayoutMemo& TQXTableItemInfo::LayoutMemo()
{
    if (!FLayoutMemo)
        FLayoutMemo = std::make_unique<TQXTableLayoutMemo>();
    return *FLayoutMemo;
}

void TQXTableItemInfo::ForgetLayout()
{
    // A memo not made yet holds nothing to forget, and no pass that began before it was made is running.
    if (FLayoutMemo) {
        FLayoutMemo->Valid = false;
        FLayoutMemo->Laid = false;
        // Tells a pass that is already running that its result is out of date and must not be
        // recorded.
        ++FLayoutMemo->Revision;
    }
    FRowsToAdjust = {};
}

void TQXTableItemInfo::StampCellsForEditing()
{
    const EditedCell edited = EditedOf(*this);
    if (!edited.Cell)
        return;
    TQXCellMeasureRound round;
    TQXStyle* style = TableStyle(*this);
    const std::uint64_t stamp = TQXCellMeasureRound::StyleStamp(style);
    // What was formatted and measured without an editor is taken as formatted and measured under the styles
    // that the table was last laid out with, which are the styles now: a change of a style is followed by a
    // formatting of the documents that use it.
    for (int r = 0; r < GetRowCount(); ++r)
        for (int c = 0; c < GetColCount(); ++c) {
            TQXTableCellData* cell = GetCells(r, c);
            // The edited cell is left out because its content is in the editor and is formatted
            // again with each change.
            if (!cell || cell == edited.Cell)
                continue;
            // A cell whose width has changed since it was formatted stays unstamped and will be
            // formatted again; so will vertical cells, which record -1.
            if (cell->FFormattedStyleStamp == 0 && cell->FFormattedWidth == cell->FWidth)
                cell->FFormattedStyleStamp = stamp;
            cell->FKeptMinWidths.ForEach([&](TQXTableCellData::TKeptMinWidth& kept) {
                if (kept.Valid && kept.StyleStamp == 0 && kept.Style == style)
                    kept.StyleStamp = stamp;
            });
        }
    TQXTableLayoutMemo& memo = LayoutMemo();
    // A stamp of 0 means the layout was made without an editor. The check of the other cells has
    // to follow the loop that stamps them, and its result lets the first change in the editor take
    // the short way through `RelayoutEditedRow`.
    if (memo.Laid && (memo.LaidStamp == 0 || memo.LaidStamp == stamp)) {
        memo.LaidStamp = stamp;
        memo.OthersKept = OthersFormattedUnder(*this, edited.Cell, stamp);
    }
}

// Runs once the cells have their heights and does not feed back into them. The flag it passes is
// not raised in a vertical pass.
void TQXTableItemInfo::FormatVerticalCells(TQXTableItemFormattingInfo& /*info*/, bool noCaching, bool reformatting)
{
    bool unused = false;
    FormatCells(*this, true, noCaching, reformatting, unused);
}

} // namespace folian
