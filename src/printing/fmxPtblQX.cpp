/*
 * Holds the laid-out main document and its notes for one print run and draws single pages of them.
 * A run starts in InitFormatPages, which drops the notes and pages of the run before, goes through
 * FormatPages, and closes with FinalizeFormatPages. The main data does the formatting, while this
 * viewer finds footnote documents, stacks them on their page and draws the note separators.
 * DrawPage first checks that the source items still stand, then draws the main page and, from the
 * last main page on, the endnotes.
 */
#include "printing/fmxPtblQX.h"

#include "document/fmxQXLayoutInfo.h"
#include "foundation/fmxQXFuncs.h"
#include "framework/drawing/fwCanvas.h"
#include "graphics/fmxQXCanvasFM.h"
#include "graphics/fmxQXGrIn.h"
#include "items/fmxQXItem.List.h"
#include "printing/fmxCQXPP.h"
#include "printing/fmxPtQXData.Main.h"
#include "printing/fmxPtQXData.Rect.h"
#include "style/fmxQXStyle.Infos.h"
#include "style/fmxQXStyle.h"

#include <algorithm>
#include <functional>

namespace folian {

namespace {

constexpr fw::TAlphaColor SeparatorColor = 0xFF808080;

/// One total order on footnote items, shared by sorting and searching.
int CompareFootnotes(const TQXFootnoteItemInfo* a, const TQXFootnoteItemInfo* b)
{
    // std::less gives a total order even for pointers to unrelated objects, which the built-in
    // operator does not promise. The order follows addresses, not places in the text.
    if (std::less<const TQXFootnoteItemInfo*>()(a, b))
        return -1;
    return a == b ? 0 : 1;
}

} // namespace

// ---- Note lists ----

void TQXFootnoteList::SortByFootnotes()
{
    Sort([](const TQXFootnotePtblQXData* a, const TQXFootnotePtblQXData* b) {
        return CompareFootnotes(a->Footnote, b->Footnote) < 0;
    });
}

TQXFootnotePtblQXData* TQXFootnoteList::FindByFootnote(const TQXFootnoteItemInfo* footnote) const
{
    // The search needs the list sorted by the same comparison; after an Add, SortByFootnotes must
    // run first. A negative index means that no document belongs to the item.
    const int index = Find(footnote, [](const TQXFootnotePtblQXData* item, const TQXFootnoteItemInfo* find) {
        return CompareFootnotes(item->Footnote, find);
    });
    return index < 0 ? nullptr : (*this)[index];
}

// ---- The printable viewer ----

TCustomPrintableQX::TCustomPrintableQX(fw::TComponent* owner) : TCustomFolian(owner)
{
    Flags.Exclude(qxflUseJumps);
    Flags.Exclude(qxflCanUseCustomPPI);
    Flags.Exclude(qxflCanProcessGetText);
    Flags.Include(qxflShareContents);
    Flags.Include(qxflAllowCustomDrawItems);
    Flags.Include(qxflPrinting);
    TopMargin = 0;
    BottomMargin = 0;
}

TCustomPrintableQX::~TCustomPrintableQX() = default;

void TCustomPrintableQX::Init()
{
    TCustomFolian::Init();
    SetVisible(false);
}

void TCustomPrintableQX::Dispose()
{
    // Comes before the inherited disposal because it still reaches the root data and its pages.
    FreeNotesLists();
    TCustomFolian::Dispose();
}

TCustomMainPtblQXData& TCustomPrintableQX::MainData() const
{
    // The cast is unchecked: the root data must exist and be a main printable document, which the
    // class returned by GetDataClass has to ensure.
    return static_cast<TCustomMainPtblQXData&>(*QXData());
}

void TCustomPrintableQX::FreeNotesLists()
{
    // Pages hold links to the footnote documents: they go first, and the pages are no longer ready.
    if (QXData() && MainData().Pages)
        MainData().Pages->Clear();
    if (FQXPrint)
        FQXPrint->Ready = false;
    FEndnotes.reset();
    FFootnotes.reset();
}

fw::Owned<TQXFMXCanvas> TCustomPrintableQX::InitFormatPages(fw::TPrinterDPI dpi)
{
    MainData().State.Exclude(qxstSkipFormatting);
    // The old notes go before the main document is prepared, so no page of the new run can refer
    // to a footnote document of the last one.
    FreeNotesLists();
    return MainData().InitFormatPages(dpi);
}

int TCustomPrintableQX::FormatPages(float minLineWidth)
{
    return MainData().FormatPages(minLineWidth);
}

void TCustomPrintableQX::FinalizeFormatPages()
{
    MainData().FinalizeFormatPages();
}

TQXFootnotePtblQXData* TCustomPrintableQX::GetFootnoteQXData(const TQXFootnoteItemInfo* footnote) const
{
    return FFootnotes ? FFootnotes->FindByFootnote(footnote) : nullptr;
}

void TCustomPrintableQX::CalcFootnotesCoords(TQXFootnoteRefList* references, int pageNo)
{
    if (!references)
        return;
    // Sorted first, because both the stacking order and IndexOnPage follow the position in the
    // list.
    references->Sort();
    TCustomMainPtblQXData& data = MainData();
    const fw::TRectF* margins = data.GetTmpMForPage(pageNo);
    // Without margins for the page, the stack starts at the very bottom of the sheet.
    float y = data.GetPageHeight() - (margins ? margins->Bottom : 0);
    const float left = data.GetPrintableAreaLeft(pageNo) + QX_XToDevice(static_cast<float>(LeftMargin), data.PrnSad);
    // Goes from the last footnote to the first, each sitting on the one below. On a page 1000 high
    // with a bottom margin of 100, heights of 30 and 50 put the second at 850 and the first at
    // 820; their numbers on the page are 1 and 2.
    for (int n = references->Count() - 1; n >= 0; --n) {
        TQXFootnotePtblQXData& footnote = *references->Get(n);
        y -= footnote.DocumentHeight;
        footnote.Top = y;
        footnote.Left = left;
        footnote.IndexOnPage = n + 1;
    }
}

void TCustomPrintableQX::DrawNoteSeparatorAbove(int pageNo, float y, TQXFMXCanvas& aQXCanvas, bool fullSize)
{
    TQXStyle* style = Style();
    if (!style)
        return;
    TCustomMainPtblQXData& data = MainData();
    float x = data.GetPrintableAreaLeft(pageNo) + QX_XToDevice(static_cast<float>(LeftMargin), data.PrnSad);
    const float yc = y - FNoteSeparatorHeight / 2;
    float w = ClientWidth() - QX_XToDevice(static_cast<float>(LeftMargin + RightMargin), data.PrnSad);
    if (!fullSize) {
        // The shift uses the full width, so it precedes the division: a width of 900 moves the
        // line right by 600 and leaves it 300 long.
        if (BiDiMode() == qxbdRightToLeft)
            x += w * 2 / 3;
        w /= 3;
    }
    TQXGraphicInterface& gi = style->GetGraphicInterface();
    gi.SetBrush(&aQXCanvas, SeparatorColor, 255);
    fw::TRectF r{
        x + FNoteSeparatorHeight / 2, yc - FNoteLineWidth / 2, x + w - FNoteSeparatorHeight, yc + FNoteLineWidth / 2};
    gi.FillRect(&aQXCanvas, gi.AlignRectToPixel(&aQXCanvas, r));
}

bool TCustomPrintableQX::LaidOutSourcesIntact()
{
    if (!FQXPrint || !FQXPrint->SourceIntact())
        return false;
    // The grids of tables change outside any item list, so their shapes are held against the layout on every
    // page; the items are read only when some item list has changed since they were last found intact.
    const std::uint64_t changes = TQXItemList::ThreadChanges();
    // Before the first successful check the stored count is empty, which differs from any number,
    // so the items are read.
    const bool checkItems = FNestedIntactAt != changes;
    if (!MainData().NestedSourcesIntact(checkItems) || (checkItems && !NotesIntact()))
        return false;
    // Stored only after a full success; a failed check leaves the old count, and the next call
    // looks again.
    FNestedIntactAt = changes;
    return true;
}

// A list that was not made counts as intact.
bool TCustomPrintableQX::NotesIntact() const
{
    // A note's own document may be edited without a change to the item that holds the note.
    if (FFootnotes)
        for (int i = 0; i < FFootnotes->Count(); ++i) {
            TQXFootnotePtblQXData* note = (*FFootnotes)[i];
            if (!note->SourceIntact() || !note->NestedSourcesIntact(true))
                return false;
        }
    if (FEndnotes)
        for (int i = 0; i < FEndnotes->Count(); ++i) {
            TQXEndnotePtblQXData* note = (*FEndnotes)[i];
            if (!note->SourceIntact() || !note->NestedSourcesIntact(true))
                return false;
        }
    return true;
}

void TCustomPrintableQX::DrawPage(int pageNo, TQXFMXCanvas& aQXCanvas, bool printing, bool preview, bool correction)
{
    if (!FQXPrint || pageNo < FQXPrint->FirstPageNo() || pageNo > FQXPrint->LastPageNo())
        return;
    // The shared items of an edited or freed source may be gone: the sheet stays empty.
    if (!LaidOutSourcesIntact())
        return;
    TCustomMainPtblQXData& data = MainData();
    // Borrowed only when the data has no printer canvas yet, and given back on both the normal and
    // the throwing path. One that was already there is left alone.
    const bool temporaryCanvas = !data.PrinterCanvas && data.InheritsFrom(TPrintableQXData::StaticClass());
    if (temporaryCanvas)
        data.AcquirePrinterCanvas();
    auto release = [&] {
        if (temporaryCanvas)
            data.ReleasePrinterCanvas();
    };
    try {
        data.DrawPage(pageNo, pageNo, aQXCanvas, printing, preview, correction);
        const int mainPages = data.PageCount();
        // The last main page is included, since endnotes may begin below its text: there the
        // record number is pageNo - mainPages = 0.
        if (FEndnotes && pageNo >= mainPages) {
            const int count = data.GetItemCount();
            const int maxItemNo = FQXPrint->MaxPrintedItemNo();
            // Endnotes belong to the end of the document, so they appear only if its last item is
            // in the printed range. With 50 items, a maximum of 30 hides them, while 49 or a
            // negative maximum, meaning no limit, shows them.
            if (count - 1 >= FQXPrint->MinPrintedItemNo() && (maxItemNo < 0 || maxItemNo >= count - 1))
                FEndnotes->DrawPage(pageNo, FQXPrint->PagesCount(), FQXPrint->PageNoFromNumber(), pageNo - mainPages,
                    aQXCanvas, printing, preview, correction);
        }
    } catch (...) {
        release();
        throw;
    }
    release();
}

void TCustomPrintableQX::ApplyLayoutInfo(const TQXLayoutInfo& layout)
{
    TCustomFolian::ApplyLayoutInfo(layout);
    TCustomMainPtblQXData& data = MainData();
    if (layout.FirstParaAborted != 0) {
        data.State.Include(qxstFirstParaAborted);
        data.FFirstParaListNo = layout.FirstMarkerListNo;
        data.FFirstParaLevel = layout.FirstMarkerLevel;
    } else {
        // Both outcomes are written out, so nothing remains from a layout applied earlier.
        data.State.Exclude(qxstFirstParaAborted);
        data.FFirstParaListNo = -1;
        data.FFirstParaLevel = -1;
    }
    if (layout.LastParaAborted != 0)
        data.State.Include(qxstLastParaAborted);
    else
        data.State.Exclude(qxstLastParaAborted);
}

// ---- The printable viewer of the print component ----

TPrintableQX::TPrintableQX(fw::TComponent* owner)
    : TCustomPrintableQX(owner), FMargins(fw::Make<TQXUnitsRect>(this)) { }

TPrintableQX::~TPrintableQX() = default;

// Names the data class that DrawPage tests for before it borrows a printer canvas.
fw::ClassRef<TFolianQXData> TPrintableQX::GetDataClass()
{
    return fw::ClassOf<TPrintableQXData>();
}

} // namespace folian
