// Footnotes and endnotes around the pagination of the main document.
//
// Footnote documents are made and formatted for every footnote before pagination; pagination collects the
// footnotes of each page and the printable viewer stacks them from the bottom of the content area. After
// pagination they move down below the page's content and separator. Endnotes are laid out after the last
// main page: each begins where the previous one ended, or on a new page when its first lines do not fit.

#include "printing/fmxPtblQX.h"

#include "document/fmxQXNote.h"
#include "foundation/fmxQXFuncs.h"
#include "graphics/fmxQXCanvasFM.h"
#include "graphics/fmxQXGrIn.h"
#include "printing/fmxCQXPP.h"
#include "printing/fmxPtQXData.Main.h"
#include "printing/fmxPtQXData.Rect.h"
#include "style/fmxQXStyle.h"
#include "viewer/fmxQXViewerNotes.h"

#include <algorithm>

namespace folian {

namespace {

// Puts style 0 on the canvas at the given resolution, so that text measured on it afterwards has
// the size of the notes' base font. The data must have a style.
void ApplyNoteFont(TQXFMXCanvas& qxCanvas, TCustomMainPtblQXData& data, float documentPPI)
{
    TQXStyle& style = *data.GetQXStyle();
    style.ApplyStyle(
        qxCanvas, 0, qxbdUnspecified, false, false, nullptr, false, false, false, &data.PrnSad, documentPPI);
}

} // namespace

void TCustomQXPrint::PreformatFootnotes(TQXFMXCanvas& qxCanvas)
{
    TCustomMainPtblQXData& data = MainData();
    TQXStyle* style = data.GetQXStyle();
    if (!style)
        return;
    ApplyNoteFont(qxCanvas, data, static_cast<float>(GetOriginalDocumentPixelsPerInch()));
    // Measured even when the source holds no footnotes, because FormatEndnotes and the separator
    // drawing read the same two values. The style has to be on the canvas first.
    qx->FNoteSeparatorHeight = style->GetGraphicInterface().TextHeight(&qxCanvas, u"-", false, false);
    qx->FNoteLineWidth = QX_YToDevice(1, data.PrnSad);

    TCustomFolian* source = GetSourceFolian();
    if (!source)
        return;
    TQXFootnoteItemInfo* footnote = QXGetFirstFootnote(*source, true);
    if (!footnote)
        return;
    // The list is made once a first footnote is known, so a run without footnotes leaves it null
    // and GetFootnoteQXData answers null.
    qx->FFootnotes = fw::Make<TQXFootnoteList>(this);
    const float left = data.TmpMNormal.Left;
    const float width = data.GetPageWidth() - (data.TmpMNormal.Left + data.TmpMNormal.Right);
    for (; footnote; footnote = QXGetNextFootnote(*source, footnote, true)) {
        auto document = fw::Make<TQXFootnotePtblQXData>(qx, footnote->Document(), &data);
        document->Footnote = footnote;
        document->ParentDrawsBack = true;
        document->Transparent = true;
        document->FColor = 0;
        document->Left = left;
        document->Width = width;
        // Top is provisional: CalcFootnotesCoords sets it, and Left, once the footnote's page is
        // known.
        document->Top = 0;
        document->Height = 1;
        document->Format(true, false, &qxCanvas);
        qx->FFootnotes->Add(std::move(document));
    }
    // Sorting waits until the last document is in, because FindByFootnote relies on this order
    // during pagination.
    qx->FFootnotes->SortByFootnotes();
}

void TCustomQXPrint::PostformatFootnotes()
{
    TCustomMainPtblQXData& data = MainData();
    for (int p = 1; p <= data.PageCount(); ++p) {
        TQXPageInfo& page = *data.Pages->Items(p - 1);
        TQXFootnoteRefList* footnotes = page.FootnoteQXDataList.get();
        if (!footnotes || footnotes->Count() == 0)
            continue;
        // Measured from the top of the page, like the Top of a footnote, so the two can be
        // compared.
        const float contentEnd = data.GetTmpMForPage(p)->Top + data.TmpTMPix + page.DocumentHeight;
        // CalcFootnotesCoords sorts the references and stacks them from the last one upwards, so
        // entry 0 is the highest on the page.
        const float firstTop = footnotes->Get(0)->Top;
        // With content ending at 900, a separator of 20 and the first footnote at 880, the overlap
        // is 40 and the page's footnotes all move down by 40, keeping their spacing. A stack that
        // starts lower stays where it is.
        const float overlap = contentEnd + qx->FNoteSeparatorHeight - firstTop;
        if (overlap > 0)
            for (TQXFootnotePtblQXData* footnote : *footnotes)
                footnote->Top += overlap;
    }
}

// Lays the endnotes out one after another and returns how many pages they add after the main ones.
// EndAt goes in as the end of the main content and comes out as the end of the last endnote.
int TCustomQXPrint::FormatEndnotes(TQXFMXCanvas& qxCanvas)
{
    TCustomMainPtblQXData& data = MainData();
    const int mainPages = data.PageCount();
    if (mainPages == 0)
        return 0;
    const float pageHeight = data.GetPageHeight();
    const float separator = qx->FNoteSeparatorHeight;
    // The height between the margins of page p. It is also asked for pages beyond the last main
    // page.
    auto avail = [&](int p) {
        const fw::TRectF& m = *data.GetTmpMForPage(p);
        return pageHeight - (data.TmpTMPix + data.TmpBMPix + m.Top + m.Bottom);
    };
    int p = mainPages;
    TQXFootnoteRefList* lastFootnotes = data.Pages->Items(mainPages - 1)->FootnoteQXDataList.get();
    const bool lastHasFootnotes = lastFootnotes && lastFootnotes->Count() > 0;
    // Footnotes on the last main page shorten the room: endnotes must stop one separator above the
    // highest footnote.
    float maxH = lastHasFootnotes
        ? lastFootnotes->Get(0)->Top - separator - data.GetTmpMForPage(p)->Top - (data.TmpTMPix + data.TmpBMPix)
        : avail(p);

    TCustomFolian* source = GetSourceFolian();
    const bool allowHidden = data.GetOptions().Has(qxoShowHiddenText);
    TQXEndnoteItemInfo* endnote = IgnoreEndnotes() || !source ? nullptr : QXGetFirstEndnote(*source, allowHidden);
    if (!endnote) {
        // Footnotes reach towards the bottom of the page, so the document is taken to end at the
        // full content height.
        if (lastHasFootnotes)
            EndAt = avail(mainPages);
        return 0;
    }
    // MinLineWidth below measures with the font that is on the canvas.
    ApplyNoteFont(qxCanvas, data, static_cast<float>(GetOriginalDocumentPixelsPerInch()));

    float s = EndAt + separator;
    qx->FEndnotes = fw::Make<TQXEndnoteList>(this);
    TQXEndnoteList& list = *qx->FEndnotes;
    // The record that will open the next page, held back until its endnote is known to fit. If
    // endnote 0 fits on the last main page, record 0 is {0, 1}; if not, record 0 becomes {-1, -1}
    // and {0, 1} opens the page after it.
    TQXEndnotePage pending{0, 1};
    bool hasPending = true;
    const float minLineWidth = data.GetQXStyle()->GetGraphicInterface().MinLineWidth(&qxCanvas);
    for (; endnote; endnote = QXGetNextEndnote(*source, endnote, allowHidden)) {
        auto document = fw::Make<TQXEndnotePtblQXData>(qx);
        document->ShareItemsFrom(endnote->Document());
        document->NoteSourceLaidOut();
        document->Endnote = endnote;
        document->Format_(
            false, true, false, 0, data.PrinterCanvas.Get(), &qxCanvas, false, false, false, false, false);

        float h = maxH - s;
        if (!document->CanPlaceFirstPageHere(h, false, data.PrnSad, false, false, minLineWidth)) {
            ++p;
            maxH = avail(p);
            s = separator;
            document->FromNewPage = true;
            if (hasPending)
                list.Pages.push_back({-1, -1});
            pending = {list.Count(), 1};
            hasPending = true;
        }
        if (hasPending) {
            list.Pages.push_back(pending);
            hasPending = false;
        }
        // The first page of an endnote begins where the previous endnote ended; its continuation
        // pages begin one separator below the top.
        document->StartAt = s;
        document->NextStartAt = separator;

        // An endnote without items takes no room: it ends where it starts.
        document->EndAt = s;
        TQXPaginationState state;
        // Each pass lays out one page of this endnote and moves state.i past the items placed. The
        // document is added to the list only after the loop, so list.Count() is already its future
        // index in the records pushed here.
        for (int local = 1; state.i < document->DrawItems.Count(); ++local) {
            if (local > 1) {
                ++p;
                maxH = avail(p);
                list.Pages.push_back({list.Count(), local});
            }
            state.MaxHeight = maxH;
            state.FootnoteQXDataList.reset();
            const int before = state.i;
            const int pagesBefore = document->PageCount();
            document->FormatNextPage(state, false, minLineWidth);
            // A pass that places no item and makes no page would repeat forever, so the endnote
            // ends there.
            if (state.i == before && document->PageCount() == pagesBefore)
                break;
        }
        // Read before the document is moved into the list.
        s = document->EndAt;
        list.Add(std::move(document));
    }
    EndAt = s;
    // Record 0 shares the last main page and adds none: three records mean two new pages.
    return static_cast<int>(list.Pages.size()) - 1;
}

// ---- The endnote list ----

void TQXEndnoteList::DrawPage(int globalPageNo, int /*globalPageCount*/, int /*globalFirstPageNumber*/, int pageNo,
    TQXFMXCanvas& qxCanvas, bool printing, bool preview, bool correction)
{
    if (pageNo < 0 || pageNo >= static_cast<int>(Pages.size()))
        return;
    const TQXEndnotePage& record = Pages[pageNo];
    if (record.Index < 0 || record.Index >= Count())
        return;
    TCustomPrintableQX& viewer = *FOwner->qx;
    TCustomMainPtblQXData& data = viewer.MainData();
    TQXEndnotePtblQXData& first = *(*this)[record.Index];
    // The separator runs the full width when the page opens with a continued endnote or one moved
    // to a new page, and a third of it below the main text.
    if (pageNo == 0 || record.Page > 1 || first.FromNewPage) {
        const float y = (record.Page > 1 ? first.NextStartAt : first.StartAt) + data.GetTmpMForPage(globalPageNo)->Top
            + data.TmpTMPix;
        viewer.DrawNoteSeparatorAbove(globalPageNo, y, qxCanvas, record.Page > 1 || first.FromNewPage);
    }
    first.DrawPage(record.Page, globalPageNo, qxCanvas, printing, preview, correction);
    // An endnote with further pages takes the rest of this one, so no other can follow it here.
    if (first.PageCount() > record.Page)
        return;
    // Later endnotes share the page until one starts on a new page. One that runs over still shows
    // its first page here, then ends the loop.
    for (int k = record.Index + 1; k < Count(); ++k) {
        TQXEndnotePtblQXData& next = *(*this)[k];
        if (next.FromNewPage)
            break;
        next.DrawPage(1, globalPageNo, qxCanvas, printing, preview, correction);
        if (next.PageCount() > 1)
            break;
    }
}

void TQXEndnoteList::PostFormat()
{
    // The last main page: with 12 pages in total and 3 records, 12 - 3 + 1 = 10.
    int g = FOwner->PagesCount() - static_cast<int>(Pages.size()) + 1;
    for (int k = 0; k < Count(); ++k) {
        TQXEndnotePtblQXData& endnote = *(*this)[k];
        endnote.PostFormat(endnote.FromNewPage ? g + 1 : g);
        // Moves g to the page where this endnote ends, which is where the next may begin. From g =
        // 10, a three-page endnote on a new page covers 11 to 13 and adds 1 + 2. An endnote
        // without pages counts as one, so g never steps back.
        g += (endnote.FromNewPage ? 1 : 0) + std::max(endnote.PageCount(), 1) - 1;
    }
}

} // namespace folian
