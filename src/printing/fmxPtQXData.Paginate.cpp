// Cutting a formatted document into pages. One call of `FormatNextPage` decides where the current page ends
// and opens the next: whole lines that fit, the paragraphs' keep rules, explicit page breaks, floating boxes
// that must not be cut, footnotes that take room at the page bottom, and items printed in parts.
//
// Every page start chosen is a line start after the page's own first line, unless the page is a first page
// that may stay empty because the document begins below other content: so each call makes progress.
#include "printing/fmxPtQXData.h"

#include "formatting/fmxCQXFData.h"
#include "items/fmxQXItem.h"
#include "style/fmxQXStyle.ParaStyles.h"
#include "style/fmxQXStyle.h"

#include <algorithm>

namespace folian {

namespace {

/// How much a bottom may exceed the page before it counts as not fitting.
constexpr float FitTolerance = 0.001f;

} // namespace

// The working data of one `FormatNextPage` call. Whatever must survive until the next call lives
// in `S` and in the document's `Pages`, so these two have to be kept and reset together.
struct TCustomMultiPagePtblQXData::TPaginator {
    TCustomMultiPagePtblQXData& D;
    TQXPaginationState& S;
    bool FootnotesChangeHeight = false;
    float MinLineWidth = 0;
    bool IgnorePageBreaks = false;
    bool NotesOn = false; ///< Footnotes are collected on the pages.
    TQXScreenAndDevice Sad;
    TQXStyle* Style = nullptr;
    int CurPageNo = 0;
    // Tells `Run` that the current page was already closed by opening its successor, so the
    // closing steps for the last page are skipped.
    bool PageAdded = false;
    // Bottom of the page's content: first a document coordinate, then, after `ProcessEndAt`, a
    // height measured from the page's start.
    float EndAt = 0;

    int Count() const { return D.DrawItems.Count(); }
    TQXDrawLineInfo& Di(int k) const { return *D.DrawItems[k]; }
    TCustomQXItemInfo& ItemOf(int k) const { return *D.GetItem(Di(k).ItemNo); }
    TParaInfo* ParaOf(int k) const { return Style->ParaStyles()->Items(ItemOf(k).ParaNo); }
    float SpaceBefore(const TParaInfo* p) const
    {
        return p ? Style->GetAsDevicePixelsY(p->SpaceBefore(), Sad, MinLineWidth, false) : 0;
    }
    float SpaceAfter(const TParaInfo* p) const
    {
        return p ? Style->GetAsDevicePixelsY(p->SpaceAfter(), Sad, MinLineWidth, false) : 0;
    }
    static TQXMultiDrawItemInfo* Multi(TQXDrawLineInfo& d) { return dynamic_cast<TQXMultiDrawItemInfo*>(&d); }
    TQXPageInfo& Page(int pageNo) const { return *D.Pages->Items(pageNo - 1); }
    TQXPageInfo& CurPage() const { return Page(CurPageNo); }
    // Document coordinate that content on this page may not pass. With `StartY` 500, `MaxHeight`
    // 1000 and `StartAt` 200 it is 1300. Footnotes lower `MaxHeight` while the page fills, so the
    // value must be asked for anew after each one.
    float PageBottom() const { return S.StartY + S.MaxHeight - S.StartAt; }
    /// The page may stay without content of its own: a first page below other content.
    bool EmptyPageAllowed() const { return CurPageNo == 1 && S.StartAt > 0 && D.AllowEmptyFirstPage(); }
    // An item wrapped over several lines has several draw items; only its first one counts as new,
    // and draw item 0 does not.
    bool NewItemAt(int k) const { return k > 0 && Di(k - 1).ItemNo != Di(k).ItemNo; }

    // Appends the next page but leaves `CurPageNo` alone: afterwards `CurPage()` is still the page
    // being closed, and the new one is `Page(CurPageNo + 1)`. The callers rely on this to fill in
    // the height and footnotes of the old page.
    TQXPageInfo& AddPage(int startDrawItemNo, float startY, int startPart)
    {
        TQXPageInfo* page = D.Pages->Add();
        page->StartDrawItemNo = startDrawItemNo;
        page->StartY = startY;
        page->StartPart = startPart;
        PageAdded = true;
        return *page;
    }

    float LineBottom(int k) const;
    float LineTop(int k) const;
    void ProcessEndAt();
    void GiveFootnotes(int pageNo);
    void TakeFootnoteOf(int k);
    void DropNotesAndParts(int b, int o, bool ignoreLastFootnote, bool fromSplit);
    bool AllowedBreak(int k, const TParaInfo* p, bool keepTogether);
    int ChooseBreak(int b, TParaInfo* pi, bool& testPageBottom);
    bool FindFirstItemOnPage(bool multiItem, bool ignoreLastFootnote, bool onlyIfExceedPage, TParaInfo* pi);
    bool ContinueSplit();
    bool StartSplit(int i, TParaInfo* p, bool breakBefore);
    void Run();
};

float TCustomMultiPagePtblQXData::TPaginator::LineBottom(int k) const
{
    // Happens when the break lies before draw item 0, that is, when the first page stays empty.
    if (k < 0)
        return 0;
    float bottom = Di(k).Top + Di(k).Height + Di(k).GetExtraSpaceBelow();
    for (int j = k; j >= 0; --j) {
        TQXDrawLineInfo& d = Di(j);
        bottom = std::max(bottom, d.Top + d.Height + d.GetExtraSpaceBelow());
        if (auto* f = dynamic_cast<TQXFloatingDrawLineInfo*>(&d))
            bottom = std::max(bottom, f->GetFloatBottom());
        // The walk back normally ends at the start of the line, but a line start with
        // `FloatingAboveUsed` set lets it go on into the line above, so that floating boxes there
        // count too.
        if (d.FromNewLine && !d.FloatingAboveUsed)
            break;
    }
    return bottom + SpaceAfter(ParaOf(k));
}

// Expects `k` to be a line start, since it looks only forward to the end of the line. With tops
// 100 and 96, no extra space and 10 before the paragraph, the result is 86.
float TCustomMultiPagePtblQXData::TPaginator::LineTop(int k) const
{
    float top = Di(k).Top - Di(k).GetExtraSpaceAbove();
    for (int j = k + 1; j < Count() && !Di(j).FromNewLine; ++j)
        top = std::min(top, Di(j).Top - Di(j).GetExtraSpaceAbove());
    return top - SpaceBefore(ParaOf(k));
}

void TCustomMultiPagePtblQXData::TPaginator::ProcessEndAt()
{
    TQXPageInfo& page = CurPage();
    // Turns the document coordinate into a height, so `EndAt` must be set afresh before each call.
    // For example, 1480 on a page starting at 1000 gives 480. A page that opens inside a divided
    // item is measured from `StartY2` instead.
    EndAt -= page.StartPart != 0 ? page.StartY2 : page.StartY;
    page.DocumentHeight = EndAt;
}

void TCustomMultiPagePtblQXData::TPaginator::GiveFootnotes(int pageNo)
{
    if (!NotesOn || !D.IsMainPrintable())
        return;
    TQXPageInfo& page = Page(pageNo);
    // A list is handed over once; a second hand-over of the same page keeps what it has.
    if (S.FootnoteQXDataList)
        page.FootnoteQXDataList = std::move(S.FootnoteQXDataList);
    D.CalcFootnoteCoords(page.FootnoteQXDataList.get(), pageNo);
}

void TCustomMultiPagePtblQXData::TPaginator::TakeFootnoteOf(int k)
{
    TQXFootnotePtblQXData* f = D.PrintableFootnoteOf(k);
    // A footnote already on the page must not take its room a second time.
    if (!f || (S.FootnoteQXDataList && S.FootnoteQXDataList->Contains(f)))
        return;
    D.AttachFootnote(f, k);
    if (FootnotesChangeHeight)
        S.MaxHeight -= D.FootnoteHeight(f);
    // The separator is charged once, with the page's first footnote. From a `MaxHeight` of 1000, a
    // note of 40 and a separator of 10 leave 950; a second note of 30 leaves 920.
    if (!S.FootnoteQXDataList) {
        S.FootnoteQXDataList = std::make_unique<TQXFootnoteRefList>();
        if (FootnotesChangeHeight)
            S.MaxHeight -= D.GetNoteSeparatorHeight();
    }
    S.FootnoteQXDataList->Add(f);
}

/// Takes the footnotes of the draw items from the overflowing one `o` down to the break `b` off the page
/// (they move to the next one), and forgets the parts of items printed in parts among them.
void TCustomMultiPagePtblQXData::TPaginator::DropNotesAndParts(int b, int o, bool ignoreLastFootnote, bool fromSplit)
{
    // When every draw item was placed, `o` is one past the end and cannot be looked up.
    const int last = o == Count() ? o - 1 : o;
    float released = 0;
    if (!S.FootnoteQXDataList || !NotesOn) {
        if (b != o)
            for (int k = last; k >= b; --k)
                if (auto* m = Multi(Di(k)))
                    m->ResetPages(S.FootnoteQXDataList, released, FootnotesChangeHeight);
        return;
    }
    for (int k = last; k >= b; --k) {
        // The caller found the overflow before taking this draw item's footnote, so there is
        // nothing of it to give back.
        if (k == o && ignoreLastFootnote)
            continue;
        if (S.FootnoteQXDataList)
            if (TQXFootnotePtblQXData* f = D.PrintableFootnoteOf(k); f && S.FootnoteQXDataList->Contains(f)) {
                S.FootnoteQXDataList->Remove(f);
                if (S.FootnoteQXDataList->Count() == 0)
                    S.FootnoteQXDataList.reset();
            }
        // With the break at the divided item itself, the item stays where it is and its parts must
        // survive.
        if (auto* m = Multi(Di(k)); m && !(b == o && fromSplit))
            m->ResetPages(S.FootnoteQXDataList, released, FootnotesChangeHeight);
    }
}

// Whether a page may begin at line start `k` of a paragraph with settings `p`. A paragraph start
// is accepted here even under keep rules; `ChooseBreak` handles the tie to the paragraph above.
// Widow and orphan control bars the second and the last line: five lines may be cut only before
// the third or fourth, and three lines not at all.
bool TCustomMultiPagePtblQXData::TPaginator::AllowedBreak(int k, const TParaInfo* p, bool keepTogether)
{
    if (D.IsDrawItemParaStart(k))
        return true;
    if (keepTogether || !p)
        return false;
    if (p->Options.Has(qxpaoKeepLinesTogether) || p->Options.Has(qxpaoKeepWithNext))
        return false;
    return !p->Options.Has(qxpaoWidowOrphanControl)
        || (!D.IsDrawItemStartsTheSecondParaLine(k) && !D.IsDrawItemStartsTheLastParaLine(k));
}

/// Steps 3 and 4 of the choice: the nearest allowed line start at or before `b`, with keep-with-next and
/// floating boxes taken into account.
int TCustomMultiPagePtblQXData::TPaginator::ChooseBreak(int b, TParaInfo* pi, bool& testPageBottom)
{
    const int s = CurPage().StartDrawItemNo;
    TCustomQXData* source = D.GetSourceQXDataForPrinting();
    const bool keepTogether = source && source->KeepTogether();
    // The page's first line stays on it in any case, so floating boxes are looked for only after
    // its last draw item.
    int firstLineEnd = s;
    for (int k = s + 1; k <= Count(); ++k)
        if (k == Count() || Di(k).FromNewLine) {
            firstLineEnd = k - 1;
            break;
        }
    for (;;) {
        if (!testPageBottom) {
            int previous = -1;
            for (;;) {
                int nearest = -1;
                int chosen = -1;
                // The scan stops at the page's start: a break before it leaves the page empty anyway.
                for (int k = std::min(b, Count() - 1); k >= s; --k) {
                    if (!Di(k).FromNewLine)
                        continue;
                    if (nearest < 0)
                        nearest = k;
                    if (AllowedBreak(k, pi, keepTogether)) {
                        chosen = k;
                        break;
                    }
                }
                // No permitted line start was found on the page, so the page's own start stands
                // for "none".
                b = chosen >= 0 ? chosen : s;
                // The keep rules cannot be met without emptying the page, so they give way. Say
                // the page starts at 10 and paragraphs starting at 10 and 14 are both kept with
                // the next: a break at 18 retreats to 14, then to 10, and finally returns to 18,
                // held in `previous`.
                if (b <= s && !EmptyPageAllowed() && nearest >= 0) {
                    b = previous >= 0 ? previous : nearest;
                    break;
                }
                if (b > 0 && (EmptyPageAllowed() || b > s)) {
                    TParaInfo* p = ParaOf(b - 1);
                    if (b < Count() && D.IsDrawItemParaStart(b)
                        && (keepTogether || (p && p->Options.Has(qxpaoKeepWithNext)))) {
                        // An explicit page break at this paragraph outranks the wish of the one
                        // above to stay with it.
                        if (!IgnorePageBreaks && ItemOf(b).GetPageBreakBefore())
                            break;
                        if (previous < 0)
                            previous = b;
                        // Continues the search from the last line of the paragraph above, under
                        // that paragraph's own rules.
                        b = b - 1;
                        pi = p;
                        continue;
                    }
                }
                break;
            }
        }
        // A floating box anchored above the break and reaching below it moves the break before its anchor.
        int t = b;
        if (b < Count()) {
            int lineStart = b;
            while (lineStart > 0 && !Di(lineStart).FromNewLine)
                --lineStart;
            // Draw items of one line can have different tops; the highest one marks where the next
            // page really begins.
            for (int k = lineStart; k < Count() && (k == lineStart || !Di(k).FromNewLine); ++k)
                if (Di(k).Top < Di(t).Top - FitTolerance)
                    t = k;
        }
        const float bottom = testPageBottom ? PageBottom() + 1 : (t < Count() ? Di(t).Top : PageBottom() + 1);
        const int g = D.DrawItems.FindFirstFloatingAboveDrawItem(t, firstLineEnd + 1, bottom, testPageBottom);
        if (g < 0 || g >= b)
            return b;
        // The break has moved up to the anchor, which may be in the middle of a line or a kept
        // paragraph, so the rules above are applied again. Since `g` is less than `b`, each round
        // moves the break up and the loop ends.
        testPageBottom = false;
        b = g;
        if (g == 0)
            return b;
        pi = ParaOf(g - 1);
    }
}

// Chooses the start of the next page, opens that page if one is needed and leaves the choice in
// `S.i`. True means that the break is not at the draw item the caller stopped at. With
// `onlyIfExceedPage`, only floating boxes that pass the page bottom can move the break.
bool TCustomMultiPagePtblQXData::TPaginator::FindFirstItemOnPage(
    bool multiItem, bool ignoreLastFootnote, bool onlyIfExceedPage, TParaInfo* pi)
{
    const int o = S.i;
    const int s = CurPage().StartDrawItemNo;
    bool testPageBottom = onlyIfExceedPage;
    if (!testPageBottom && o > 0) {
        // A floating box on the overflowing line that reaches below the page takes its line along.
        int lineStart = o - 1;
        while (lineStart > 0 && !Di(lineStart).FromNewLine)
            --lineStart;
        for (int k = o - 1; k >= lineStart; --k)
            if (auto* f = dynamic_cast<TQXFloatingDrawLineInfo*>(&Di(k));
                f && f->GetFloatBottom() > PageBottom() && lineStart > s) {
                S.i = lineStart;
                break;
            }
    }
    int b = ChooseBreak(S.i, pi, testPageBottom);
    if (!testPageBottom && !EmptyPageAllowed() && b <= s) {
        // Never an empty page: the page takes at least its first line.
        int next = Count();
        for (int k = b + 1; k < Count(); ++k)
            if (Di(k).FromNewLine) {
                next = k;
                break;
            }
        // Prefers the next paragraph start before the overflow to cutting the paragraph after its
        // first line. With line starts 1 and 2, a paragraph start at 3 and the overflow at 5, the
        // break goes to 3.
        if (next < o && !D.IsDrawItemParaStart(next))
            for (int k = next + 1; k < o; ++k)
                if (D.IsDrawItemParaStart(k)) {
                    next = k;
                    break;
                }
        b = next;
    }
    // Must come before `GiveFootnotes`: notes whose draw items move to the next page have to leave
    // the list before it is handed to this one.
    DropNotesAndParts(b, o, ignoreLastFootnote, multiItem);
    // No page is opened when everything was placed, or when the break falls on a divided item,
    // which `StartSplit` then deals with itself.
    if (b != Count() && (b != o || !multiItem)) {
        S.StartY = LineTop(b);
        AddPage(b, S.StartY, 0);
        GiveFootnotes(CurPageNo);
        S.StartAt = D.GetFurtherStartAt();
        EndAt = LineBottom(b - 1);
        S.Splitting = false;
        ProcessEndAt();
        if (multiItem) {
            // The item now begins on a later page, so parts made for this one no longer hold.
            if (auto* m = Multi(Di(o)))
                m->FPartsList.Clear();
            D.DoFormatting(CurPageNo, qxpsProceeding);
        }
    }
    S.i = b;
    return S.i != o;
}

/// Continues an item printed in parts on the current page; true when the page is done.
bool TCustomMultiPagePtblQXData::TPaginator::ContinueSplit()
{
    const int i = S.i;
    TQXDrawLineInfo& d = Di(i);
    auto* m = Multi(d);
    TParaInfo* p = ParaOf(i);
    // `S.Y` arrives as the room for the item less one page height; adding the current `MaxHeight`
    // gives the room on this page.
    S.Y += S.MaxHeight;
    if (m
        && m->SplitAt(S.Y, Sad, CurPage().StartDrawItemNo == i, S.FootnoteQXDataList, S.MaxHeight,
            FootnotesChangeHeight, IgnorePageBreaks, MinLineWidth)) {
        AddPage(i, d.Top - SpaceBefore(p), m->PartCount());
        GiveFootnotes(CurPageNo);
        // A successful split leaves the part for the next page last in the list, so the one placed
        // on the current page is the last but one.
        const TQXMultiDrawItemPart& placed = *m->Part(m->PartCount() - 2);
        if (CurPage().StartDrawItemNo == i) {
            // Puts the page's start so that this part ends at the item's bottom in document
            // coordinates.
            CurPage().StartY2 = d.Top + d.Height - placed.Height - SpaceBefore(p);
            CurPage().DocumentHeight = placed.Height + SpaceBefore(p) + SpaceAfter(p);
        } else {
            EndAt = d.Top + placed.Height + SpaceBefore(p) + SpaceAfter(p);
            ProcessEndAt();
        }
        D.DoFormatting(CurPageNo, qxpsProceeding);
        S.StartAt = D.GetFurtherStartAt();
        S.StartY = 0;
        // As the new page starts at the item's top less the space before, this comes to minus
        // `StartAt` and both paragraph spaces. With 0, 10 and 15 it is -25, and a `MaxHeight` of
        // 1000 then leaves 975 for the next part.
        S.Y = S.StartY - S.StartAt + Page(CurPageNo + 1).StartY - d.Top - SpaceAfter(p);
        return true;
    }
    if (CurPage().StartDrawItemNo == i && m && m->PartCount() > 0) {
        // Later lines have coordinates below the item's full height, so the page start is shifted
        // to put them right under the last part. An item from 2600 to 5000 with a last part of 300
        // and 10 before gives 4690; a line at 5000 then lies 310 down the page.
        S.StartY = d.Top + d.Height - m->Part(m->PartCount() - 1)->Height - SpaceBefore(p);
        CurPage().StartY2 = S.StartY;
    }
    ++S.i;
    S.Splitting = false;
    return false;
}

/// Step 6.2: an item that can be printed in parts. True when the call is done.
bool TCustomMultiPagePtblQXData::TPaginator::StartSplit(int i, TParaInfo* p, bool breakBefore)
{
    TQXDrawLineInfo& d = Di(i);
    TQXMultiDrawItemInfo& m = *Multi(d);
    const bool opensPage = CurPage().StartDrawItemNo == i;
    if (opensPage) {
        CurPage().StartPart = 1;
        CurPage().StartY = d.Top - SpaceBefore(p);
    }
    // Room left for the item on this page: `StartY` 2000, `MaxHeight` 1000, `StartAt` 0, a top of
    // 2600 and 15 after the paragraph leave 385.
    S.Y = S.StartY + S.MaxHeight - S.StartAt - d.Top - SpaceAfter(p);
    // An item that already opens the page is divided without asking, because moving it to another
    // page would gain no room.
    if (!breakBefore
        && (opensPage
            || m.CanSplitFirst(S.Y, Sad, opensPage, S.FootnoteQXDataList != nullptr, FootnotesChangeHeight,
                IgnorePageBreaks, MinLineWidth))) {
        if (FindFirstItemOnPage(true, false, true, p))
            return true;
        S.Splitting = true;
        // `ContinueSplit` adds the page height again, so it is taken off first: 385 becomes -615
        // and then 385 once more.
        S.Y -= S.MaxHeight;
        // Runs again on the same page, as none was added; `Splitting` sends that run into
        // `ContinueSplit`, and it also closes the page.
        D.FormatNextPage(S, FootnotesChangeHeight, MinLineWidth);
        return true;
    }
    if (!breakBefore && FindFirstItemOnPage(true, false, false, p))
        return true;
    AddPage(i, d.Top - SpaceBefore(p), 1);
    EndAt = LineBottom(i - 1);
    ProcessEndAt();
    D.DoFormatting(CurPageNo, qxpsProceeding);
    // Stays 0 while the item runs over whole pages; `ContinueSplit` sets the real start once the
    // last part is placed.
    S.StartY = 0;
    S.StartAt = D.GetFurtherStartAt();
    S.Y = S.StartY - S.StartAt + Page(CurPageNo + 1).StartY - d.Top - SpaceAfter(p);
    S.Splitting = true;
    GiveFootnotes(CurPageNo);
    return true;
}

void TCustomMultiPagePtblQXData::TPaginator::Run()
{
    if (D.GetItemCount() == 0)
        return;
    IgnorePageBreaks = D.IgnorePageBreaks();
    NotesOn = !D.IgnoreFootnotes();
    D.GetSADForFormatting(Sad);
    Style = D.GetQXStyle();
    if (!Style)
        throw EFolianError(u"Style of printable TFolian component is not assigned");
    if (!D.Pages)
        D.Pages = fw::Make<TQXPageCollection>();
    // An empty page collection means a new pagination, so the state is reset here; otherwise the
    // call goes on from what the previous one left.
    if (D.Pages->Count() == 0) {
        D.FMultiPartGeneration.reset();
        AddPage(0, 0, 0);
        // Page 1 is being opened, not closed, so it must not count as the end of this call.
        PageAdded = false;
        S.StartY = 0;
        S.i = 0;
        S.StartAt = D.GetInitialStartAt();
        S.Splitting = false;
    }
    CurPageNo = D.Pages->Count();
    if (Count() == 0) {
        S.i = 0;
        return;
    }
    if (S.Splitting && S.i < Count()) {
        if (ContinueSplit())
            return;
    }
    while (S.i < Count()) {
        const int i = S.i;
        TQXDrawLineInfo& d = Di(i);
        TParaInfo* p = ParaOf(i);
        // The last condition keeps a page break from firing again on the page it has just opened,
        // which would add pages without end.
        const bool breakBefore = i > 0 && NewItemAt(i) && !IgnorePageBreaks && ItemOf(i).GetPageBreakBefore()
            && CurPage().StartDrawItemNo != i;
        if (auto* m = Multi(d); m && m->InitSplit(Sad, IgnorePageBreaks, MinLineWidth)) {
            StartSplit(i, p, breakBefore);
            return;
        }
        S.Y = d.Top + d.Height + d.GetExtraSpaceBelow() + (breakBefore ? 0 : SpaceAfter(p));
        if (breakBefore || S.Y - PageBottom() > FitTolerance) {
            // The draw item's footnote has not been taken yet, hence `ignoreLastFootnote` is true
            // here and false in the call further down.
            FindFirstItemOnPage(false, true, false, p);
            break;
        }
        if (NotesOn) {
            TakeFootnoteOf(i);
            if (auto* m = Multi(d))
                m->AddAllFootnotes(S.FootnoteQXDataList, S.MaxHeight, FootnotesChangeHeight);
            // The footnotes just taken may have raised the page bottom above a line that fitted
            // before. With the bottom at 1000 and a line ending at 970, a note of 40 and its
            // separator of 10 bring the bottom to 950, and the line moves on together with its
            // note.
            if (S.Y > PageBottom()) {
                FindFirstItemOnPage(false, false, false, p);
                break;
            }
        }
        ++S.i;
    }
    if (PageAdded)
        return;
    // All draw items fitted, but a floating box may still reach below the page and force another
    // one. No paragraph is needed, as the keep rules are skipped until such a box is found.
    FindFirstItemOnPage(false, false, true, nullptr);
    GiveFootnotes(CurPageNo);
    EndAt = LineBottom(S.i - 1);
    ProcessEndAt();
    // Receives the height within the page, because `ProcessEndAt` has already subtracted the
    // page's start.
    D.SetEndAt(EndAt);
    D.IncEndAtByStartAt(CurPageNo);
    D.DoFormatting(CurPageNo, qxpsProceeding);
}

void TCustomMultiPagePtblQXData::FormatNextPage(
    TQXPaginationState& state, bool footnotesChangeHeight, float minLineWidth)
{
    TPaginator paginator{*this, state};
    paginator.FootnotesChangeHeight = footnotesChangeHeight;
    paginator.MinLineWidth = minLineWidth;
    paginator.Run();
}

} // namespace folian
