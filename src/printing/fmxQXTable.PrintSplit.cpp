// A table cut into parts, one for each page: rows placed whole as far as they fit, and the row that the page's
// end cuts, alone or with the rows that a spanning cell ties to it, begun on the page when its cells can
// begin there and continued inside its cells.

#include "printing/fmxQXTablePrint.h"

#include "printing/fmxQXTable.PrintLengths.h"
#include "style/fmxQXStyle.h"

#include <algorithm>

namespace folian {

using tableprint::DeviceLengths;
using tableprint::FitTolerance;
using tableprint::GroupEnd;
using tableprint::LengthsOf;
using tableprint::RowAdvance;

bool TQXTablePrintInfo::InitSplit(const TQXScreenAndDevice& /*aSad*/, bool /*ignorePageBreaks*/, float /*minLineWidth*/)
{
    const int rows = FTable.GetRowCount();
    bool pageBreaks = false;
    for (int r = 1; r < rows; ++r)
        pageBreaks = pageBreaks || FTable.Rows()->Get(r)->FPageBreakBefore;
    FPartsList.Clear();
    if (!(FTable.PrintOptions().Has(qxtoRowsSplit) || pageBreaks) || rows <= FHeadingRowCount
        || FTable.GetColCount() == 0 || Fmt->RowStarts.Count() < rows)
        return false;
    // The part that stands for the rest of the table until a page cuts it.
    FPartsList.Add(fw::Make<TQXTablePrintPart>(this));
    return true;
}

/// One call of `SplitAt`: the rows of one part, placed from the top of the part down to `Avail`.
///
/// Rows whose whole height fits (with the footnotes of their cells) are placed whole. The first row that
/// does not fit is cut inside its cells when it may begin on this page (or opens the part): each cell's
/// document places its next page in the room left, and the part's bottom cut line records where each
/// cell goes on. A row continued from the page before (the part's top cut line) is placed the same way.
struct TQXTablePrintInfo::TRowSplitter {
    TQXTablePrintInfo& P;
    TQXTablePrintPart& Part;
    std::unique_ptr<TQXFootnoteRefList>& Notes;
    float& MaxHeight;
    bool FirstOnPage = false;
    bool FootnotesChangeHeight = false;
    bool IgnorePageBreaks = false;
    /// The page has footnotes before the table's own.
    bool PageHasNotes = false;
    float MinLineWidth = 0;
    DeviceLengths L;
    float CellExtra = 0;
    /// The lowest bottom for the part's rows, from the part's top; footnotes placed lower it.
    float Avail = 0;

    TQXTableItemInfo& T() const { return P.FTable; }
    bool PlacedSome() const { return Part.FRowIndices.size() > 1; }
    bool Continuing(int r) const { return Part.FTableTopCutLine.has_value() && r == Part.FirstRow(); }

    float PreferredHeight(TQXTableCellData& cell) const
    {
        TQXStyle* style = T().Rows()->FMainQXData ? T().Rows()->FMainQXData->GetQXStyle() : nullptr;
        if (!style || cell.FBestHeight <= 0)
            return 0;
        return style->GetAsDevicePixelsY(cell.FBestHeight, &P.sad, T().GetPixelsPerInch(), MinLineWidth, false);
    }

    /// The footnotes of the cells of rows `first` .. `last`, as room they would take from the page.
    float NotesHeight(int first, int last) const
    {
        if (!FootnotesChangeHeight)
            return 0;
        float height = 0;
        bool hasNotes = Notes != nullptr;
        P.ForEachCell(first, last, [&](int, int, TCellPtblQXData& doc) { doc.DecHeightByFootnotes(height, hasNotes); });
        return -height;
    }

    void TakeNotes(int first, int last)
    {
        float height = 0;
        P.ForEachCell(first, last,
            [&](int, int, TCellPtblQXData& doc) { doc.AddFootnotes(Notes, height, FootnotesChangeHeight); });
        Avail += height;
        MaxHeight += height;
    }

    void PushRows(int first, int last)
    {
        float start = Part.FRowStarts.back();
        for (int k = first; k <= last; ++k) {
            start += RowAdvance(*P.Fmt, L, k);
            Part.FRowIndices.push_back(k + 1);
            Part.FRowStarts.push_back(start);
        }
    }

    /// Whether row `r` may begin at `start`: the preferred height and the first lines of every cell fit.
    bool CanBegin(int r, float start) const
    {
        const float left = Avail - start - CellExtra;
        bool fits = left > 0;
        for (int c = 0; fits && c < T().GetColCount(); ++c) {
            TQXTableCellData* cell = T().GetCells(r, c);
            TCellPtblQXData* doc = P.CellData(r, c);
            if (!cell || !doc)
                continue;
            float room = left;
            fits = PreferredHeight(*cell) <= left
                && (!cell->ContentAffectsHeight() || doc->IsLineOrderReversed()
                    || doc->CanPlaceFirstPageHere(
                        room, false, P.sad, PageHasNotes || Notes, FootnotesChangeHeight, MinLineWidth));
        }
        return fits;
    }

    /// How the cells of the cut row `r` did on this page.
    struct TCut {
        std::vector<int> Line;
        bool Finished = true;
        /// The lowest content of a cell, from the row's content top.
        float ContentBottom = 0;
        /// The room left above the footnotes that the cells placed.
        float Left = 0;
    };

    /// Places one page of every cell of row `r` in `room`; the footnotes that a cell places take room
    /// from the cells placed after it.
    TCut PlaceCellPages(int r, float room)
    {
        TCut cut;
        cut.Line.assign(static_cast<std::size_t>(T().GetColCount()), 0);
        cut.Left = room;
        for (int c = T().GetColCount() - 1; c >= 0; --c) {
            TQXTableCellData* cell = T().GetCells(r, c);
            TCellPtblQXData* doc = P.CellData(r, c);
            const int mode = Continuing(r) ? Part.CellPageIn(r, c) : 1;
            if (!cell || !doc || mode <= 0)
                continue;
            float height = mode == 1 ? std::min(PreferredHeight(*cell), cut.Left) : 0;
            if (cell->ContentAffectsHeight() && !doc->IsLineOrderReversed()) {
                doc->FormatNextPage(cut.Left, Notes, FootnotesChangeHeight, MinLineWidth);
                if (doc->Finished())
                    height = std::max(height, doc->EndAt);
                else {
                    // The cell's page ends above the footnotes it placed itself.
                    height = cut.Left;
                    cut.Line[static_cast<std::size_t>(c)] = doc->CurPageNo + 1;
                    cut.Finished = false;
                }
            } else if (mode == 1) {
                // A cell whose content does not set its height is shown whole on the page where it begins.
                if (doc->IsLineOrderReversed() && cell->ContentAffectsHeight())
                    height = std::max(height, doc->DocumentHeight);
                doc->AddFootnotes(Notes, cut.Left, FootnotesChangeHeight);
            }
            cut.ContentBottom = std::max(cut.ContentBottom, height);
        }
        return cut;
    }

    /// Takes back what `PlaceCellPages` placed for row `r`, footnotes included.
    void UnplaceCellPages(int r)
    {
        float released = 0;
        for (int c = 0; c < T().GetColCount(); ++c) {
            TCellPtblQXData* doc = P.CellData(r, c);
            const int mode = Continuing(r) ? Part.CellPageIn(r, c) : 1;
            if (!doc || mode <= 0)
                continue;
            if (mode >= 2)
                doc->UnformatLastPage(Notes, released, FootnotesChangeHeight);
            else
                doc->ResetPages(Notes, released, FootnotesChangeHeight);
        }
    }

    /// Places row `r` cut by the page end, or continued from the page before; true when it ends here.
    bool CutRow(int r)
    {
        const float start = Part.FRowStarts.back();
        const float room = std::max(Avail - start - CellExtra, 0.0f);
        TCut cut = PlaceCellPages(r, room);
        if (cut.ContentBottom > cut.Left + FitTolerance) {
            // A cell placed before the footnotes of a later one reaches into their room: all are placed again
            // above them.
            UnplaceCellPages(r);
            cut = PlaceCellPages(r, std::max(cut.Left, 0.0f));
        }
        Avail -= room - cut.Left;
        MaxHeight -= room - cut.Left;
        Part.FRowIndices.push_back(r + 1);
        Part.FRowStarts.push_back(cut.Finished ? start + cut.ContentBottom + CellExtra : std::max(Avail, start));
        Part.FRowFinished = cut.Finished;
        if (cut.Finished)
            Part.FTableBottomCutLine.reset();
        else
            Part.FTableBottomCutLine = std::move(cut.Line);
        return cut.Finished;
    }

    /// A cell of rows tied by a row-spanning cell, as one part shows it.
    struct TTiedCell {
        int Row = 0;
        int Col = 0;
        /// The row of the part where the cell's shown rectangle begins, from the group's first row.
        int From = 0;
        /// The group's row where the cell ends, from the group's first row.
        int To = 0;
        /// The cell's page shown here; 0 when its content ended on an earlier page.
        int Mode = 1;
        TQXTableCellData* Cell = nullptr;
        TCellPtblQXData* Doc = nullptr;
        /// A page of the cell's own was placed in this part.
        bool Paged = false;
        bool Continues = false;
        /// Where the page placed ends, from the part's top: the content's end, or the room's for a cell that
        /// goes on.
        float Bottom = 0;
    };

    /// The last row of the rows tied to row `r`: by cells that begin in it or later, or reach into it from above.
    int TiedEnd(int r) const
    {
        int end = GroupEnd(T(), r);
        for (int c = 0; c < T().GetColCount(); ++c) {
            int mr = 0;
            int mc = 0;
            if (TQXTableCellData* cell = T().Rows()->GetMainCell(r, c, mr, mc))
                end = std::max(end, std::min(mr + cell->FRowSpan - 1, T().GetRowCount() - 1));
        }
        return end;
    }

    /// A cell that begins above row `r` reaches into it.
    bool ReachedFromAbove(int r) const
    {
        for (int c = 0; c < T().GetColCount(); ++c) {
            int mr = r;
            int mc = c;
            if (T().Rows()->GetMainCell(r, c, mr, mc) && mr < r)
                return true;
        }
        return false;
    }

    /// The cells that the part shows in rows `first` .. `last`: those reaching into `first` from above with
    /// their cut values, and those beginning in the rows; from the last column to the first in each row.
    std::vector<TTiedCell> TiedCells(int first, int last) const
    {
        std::vector<TTiedCell> cells;
        for (int r = first; r <= last; ++r)
            for (int c = T().GetColCount() - 1; c >= 0; --c) {
                int mr = r;
                int mc = c;
                TQXTableCellData* cell = r == first ? T().Rows()->GetMainCell(r, c, mr, mc) : T().GetCells(r, c);
                TCellPtblQXData* doc = cell && mc == c ? P.CellData(mr, mc) : nullptr;
                if (!doc || (mr < r && !Continuing(r)))
                    continue;
                const int end = std::min(mr + cell->FRowSpan - 1, last);
                cells.push_back({.Row = mr,
                    .Col = mc,
                    .From = r - first,
                    .To = end - first,
                    .Mode = Continuing(r) ? Part.CellPageIn(r, c) : 1,
                    .Cell = cell,
                    .Doc = doc});
            }
        return cells;
    }

    /// The height of a cell shown from its beginning, as the layout gives it without spreading.
    float NaturalHeight(const TTiedCell& t) const
    {
        float h = PreferredHeight(*t.Cell);
        if (t.Cell->ContentAffectsHeight())
            h = std::max(h, t.Doc->DocumentHeight);
        return h;
    }

    /// Places the next page of a cell in the room below `top` and above the footnotes, those that earlier cells
    /// placed (`taken`) or at least `reserve`; answers the height of what it placed.
    float PageCell(TTiedCell& t, float top, float& taken, float reserve)
    {
        float room = std::max(Avail - std::max(taken, reserve) - top - CellExtra, 0.0f);
        const float before = room;
        t.Doc->FormatNextPage(room, Notes, FootnotesChangeHeight, MinLineWidth);
        taken += before - room;
        t.Paged = true;
        t.Continues = !t.Doc->Finished();
        const float height = t.Continues ? room : t.Doc->EndAt;
        t.Bottom = top + height + CellExtra;
        return height;
    }

    /// Takes back the pages and footnotes that one try of `TiedRows` placed.
    void UntieCells(std::vector<TTiedCell>& cells)
    {
        float released = 0;
        for (TTiedCell& t : cells) {
            if (t.Paged && t.Mode >= 2)
                t.Doc->UnformatLastPage(Notes, released, FootnotesChangeHeight);
            else if (t.Mode == 1)
                t.Doc->ResetPages(Notes, released, FootnotesChangeHeight);
            t.Paged = false;
            t.Continues = false;
        }
    }

    /// One try of placing tied rows above `Avail` less the footnotes placed (`taken`): rows begin where the
    /// lowest cell ending above them ends, as far as they begin on the page; the last row begun is cut, every
    /// cell reaching into it placing its own page down to the page's end. Answers the index of the cut row
    /// from `first`, or -1 when all rows end on the page.
    int TryTiedRows(
        std::vector<TTiedCell>& cells, std::vector<float>& starts, int first, int last, float& taken, float reserve)
    {
        auto limit = [&] { return Avail - std::max(taken, reserve); };
        const int n = last - first + 1;
        starts.assign(static_cast<std::size_t>(n) + 1, Part.FRowStarts.back());
        auto at = [&](int i) -> float& { return starts[static_cast<std::size_t>(i)]; };
        int cut = -1;
        for (int i = 0; i < n && cut < 0; ++i) {
            if (i > 0) {
                at(i) = std::max(at(i), at(i - 1));
                if (at(i) + CellExtra >= limit() - 1) {
                    cut = i - 1;
                    break;
                }
            }
            for (TTiedCell& t : cells)
                if (t.From == i && t.Mode > 0) {
                    // A continued cell places its next page now: its end decides where the rows after it begin.
                    const float h = t.Mode >= 2 ? PageCell(t, at(i), taken, reserve) : NaturalHeight(t);
                    at(t.To + 1) = std::max(at(t.To + 1), at(i) + h + CellExtra);
                }
        }
        at(n) = std::max(at(n), at(n - 1));
        const bool continues = std::ranges::any_of(cells, [](const TTiedCell& t) { return t.Continues; });
        if (cut < 0 && !continues) {
            float notes = 0;
            bool hasNotes = Notes != nullptr;
            for (TTiedCell& t : cells)
                if (t.Mode == 1 && FootnotesChangeHeight)
                    t.Doc->DecHeightByFootnotes(notes, hasNotes);
            if (at(n) - notes <= limit() + FitTolerance)
                return -1;
        }
        if (cut < 0)
            cut = n - 1;
        for (TTiedCell& t : cells)
            if (t.From <= cut && t.To >= cut && t.Mode == 1 && !t.Paged && t.Cell->ContentAffectsHeight()
                && !t.Doc->IsLineOrderReversed())
                PageCell(t, at(t.From), taken, reserve);
        return cut;
    }

    /// Places rows `first` .. `last`, tied by cells that span them, in this part: whole when they end on the
    /// page, else down to the page's end with the row that the end cuts. Answers the row the next part begins
    /// with.
    int TiedRows(int first, int last)
    {
        std::vector<TTiedCell> cells = TiedCells(first, last);
        std::vector<float> starts;
        float taken = 0;
        float reserve = 0;
        int cut = TryTiedRows(cells, starts, first, last, taken, reserve);
        auto bottomOf = [&](const TTiedCell& t) {
            const float top = starts[static_cast<std::size_t>(t.From)];
            if (t.Mode <= 0)
                return top;
            return t.Paged ? t.Bottom : top + CellExtra + NaturalHeight(t);
        };
        // Footnotes that later cells placed may lie under what earlier ones placed: once more above them.
        const bool overlap = cut >= 0 && std::ranges::any_of(cells, [&](const TTiedCell& t) {
            return t.From <= cut && bottomOf(t) > Avail - taken + FitTolerance;
        });
        if (overlap && taken > 0) {
            UntieCells(cells);
            reserve = taken;
            taken = 0;
            cut = TryTiedRows(cells, starts, first, last, taken, reserve);
        }
        const int shown = cut < 0 ? last - first : cut;
        std::vector<int> line(static_cast<std::size_t>(T().GetColCount()), 0);
        bool finished = true;
        float bottom = starts[static_cast<std::size_t>(shown)];
        for (TTiedCell& t : cells) {
            if (t.From > shown)
                continue;
            if (t.Mode == 1 && !t.Paged)
                t.Doc->AddFootnotes(Notes, taken, FootnotesChangeHeight);
            if (cut >= 0 && t.To < cut)
                continue;
            if (t.Continues) {
                line[static_cast<std::size_t>(t.Col)] = t.Doc->CurPageNo + 1;
                finished = false;
            } else
                bottom = std::max(bottom, bottomOf(t));
        }
        Avail -= taken;
        MaxHeight -= taken;
        for (int i = 1; i <= shown; ++i) {
            Part.FRowIndices.push_back(first + i);
            Part.FRowStarts.push_back(starts[static_cast<std::size_t>(i)]);
        }
        Part.FRowIndices.push_back(first + shown + 1);
        Part.FRowStarts.push_back(cut < 0 ? starts.back() : finished ? bottom : std::max(Avail, bottom));
        Part.FRowFinished = finished;
        if (finished)
            Part.FTableBottomCutLine.reset();
        else
            Part.FTableBottomCutLine = std::move(line);
        return finished ? first + shown + 1 : first + shown;
    }

    /// Where the part goes on after placing a cut row: the row to place next, or the one to answer.
    struct TNext {
        int Row = 0;
        bool PartEnds = false;
    };

    /// Places row `r`, cut by the page's end or continued from the page before, with the rows up to `last`
    /// when a spanning cell ties them to it.
    TNext PlaceCut(int r, int last, bool tied)
    {
        if (tied) {
            const int next = TiedRows(r, last);
            return {next, !Part.FRowFinished || next <= last};
        }
        const bool finished = CutRow(r);
        return {finished ? r + 1 : r, !finished};
    }

    /// Places the rows from `r` on; answers the first row not placed, or the cut row.
    int Run(int r)
    {
        const int rows = T().GetRowCount();
        while (r < rows) {
            TNext next;
            if (Continuing(r)) {
                const int end = TiedEnd(r);
                next = PlaceCut(r, end, end > r || ReachedFromAbove(r));
            } else {
                if (PlacedSome() && !IgnorePageBreaks && T().Rows()->Get(r)->FPageBreakBefore)
                    return r;
                const int last = GroupEnd(T(), r);
                const float start = Part.FRowStarts.back();
                float bottom = start;
                for (int k = r; k <= last; ++k)
                    bottom += RowAdvance(*P.Fmt, L, k);
                if (bottom + NotesHeight(r, last) <= Avail) {
                    PushRows(r, last);
                    TakeNotes(r, last);
                    r = last + 1;
                    continue;
                }
                // A row that the page's end cuts, alone or tied to others by a cell that spans them, begins
                // here when its cells can begin here, and is cut where the page ends; else it goes to the next
                // page.
                if (PlacedSome() && !CanBegin(r, start))
                    return r;
                next = PlaceCut(r, last, last > r);
            }
            if (next.PartEnds)
                return next.Row;
            r = next.Row;
        }
        return r;
    }
};

bool TQXTablePrintInfo::CanSplitFirst(float y, const TQXScreenAndDevice& /*aSad*/, bool firstOnPage,
    bool pageHasFootnotes, bool footnotesChangeHeight, bool /*ignorePageBreaks*/, float minLineWidth)
{
    if (PartCount() == 0)
        return false;
    if (firstOnPage)
        return true;
    const DeviceLengths l = LengthsOf(FTable, sad, 0);
    const int index = HeadIndex(true);
    const int first = FHeadingRowCount;
    const int last = GroupEnd(FTable, first);
    const float top = Fmt->RowStarts[index] - l.cby;
    float bottom = top;
    for (int r = first; r <= last; ++r)
        bottom += RowAdvance(*Fmt, l, r);
    if (bottom + BottomExtra() <= y)
        return true;
    // The first body row, alone or tied to others, may begin here when its cells may be cut.
    std::unique_ptr<TQXFootnoteRefList> none;
    float maxHeight = 0;
    TRowSplitter splitter{*this, *TablePart(PartCount() - 1), none, maxHeight};
    splitter.FootnotesChangeHeight = footnotesChangeHeight;
    splitter.MinLineWidth = minLineWidth;
    splitter.L = l;
    splitter.CellExtra = 2 * (l.vp + l.cby) + l.vs;
    splitter.Avail = y - BottomExtra();
    float heading = 0;
    bool notes = pageHasFootnotes;
    if (footnotesChangeHeight)
        ForEachCell(0, index - 1, [&](int, int, TCellPtblQXData& doc) { doc.DecHeightByFootnotes(heading, notes); });
    splitter.Avail += heading;
    splitter.PageHasNotes = notes;
    return splitter.CanBegin(first, top);
}

bool TQXTablePrintInfo::SplitAt(float y, const TQXScreenAndDevice& /*aSad*/, bool firstOnPage,
    std::unique_ptr<TQXFootnoteRefList>& footnoteList, float& maxHeight, bool footnotesChangeHeight,
    bool ignorePageBreaks, float minLineWidth)
{
    const int rows = FTable.GetRowCount();
    if (PartCount() == 0)
        return false;
    TQXTablePrintPart* previous = TablePart(PartCount() - 2);
    int r = FHeadingRowCount;
    if (previous)
        r = previous->FRowFinished ? previous->FRowIndices.back() : previous->LastRow();
    TQXTablePrintPart& part = *TablePart(PartCount() - 1);
    if (r >= rows) {
        FPartsList.Delete(PartCount() - 1);
        FTable.AfterPageSplitting(*Fmt, this, &sad);
        return false;
    }
    const DeviceLengths l = LengthsOf(FTable, sad, 0);
    const int headIndex = HeadIndex(previous == nullptr);
    TRowSplitter splitter{*this, part, footnoteList, maxHeight};
    splitter.FirstOnPage = firstOnPage;
    splitter.FootnotesChangeHeight = footnotesChangeHeight;
    splitter.IgnorePageBreaks = ignorePageBreaks;
    splitter.MinLineWidth = minLineWidth;
    splitter.L = l;
    splitter.CellExtra = 2 * (l.vp + l.cby) + l.vs;
    splitter.Avail = y - BottomExtra();
    // The heading rows' footnotes are placed once, with the first part.
    if (!previous && headIndex > 0)
        splitter.TakeNotes(0, headIndex - 1);
    part.FHeadingHeight = Fmt->RowStarts[headIndex] - Fmt->RowStarts[0];
    part.FRowIndices = {r};
    part.FRowStarts = {Fmt->RowStarts[headIndex] - l.cby};
    part.FRowFinished = true;
    part.FTableBottomCutLine.reset();
    part.FTableTopCutLine.reset();
    if (previous && !previous->FRowFinished) {
        part.FTableTopCutLine = std::move(previous->FTableBottomCutLine);
        previous->FTableBottomCutLine.reset();
    }
    r = splitter.Run(r);
    part.Height = part.FRowStarts.back() + BottomExtra();
    if (r >= rows && part.FRowFinished) {
        FTable.AfterPageSplitting(*Fmt, this, &sad);
        return false;
    }
    FPartsList.Add(fw::Make<TQXTablePrintPart>(this));
    return true;
}

} // namespace folian
