// Labels on paper, and with them every field: sequences, page numbers and counts, note numbers and tables
// of contents. A label prints the text that its page gives it, measured when the page is known.
#include "items/fmxQXItem.Label.h"

#include "document/fmxQXDataRootPropsEx.h"
#include "document/fmxQXNote.h"
#include "formatting/fmxCQXFData.h"
#include "formatting/fmxDLines.h"
#include "graphics/fmxQXCanvasFM.h"
#include "graphics/fmxQXGrIn.h"
#include "printing/fmxCQXPP.h"
#include "printing/fmxPtQXData.Rect.h"
#include "printing/fmxPtQXData.h"
#include "printing/fmxPtblQX.h"
#include "style/fmxQXStyle.h"

namespace folian {

namespace {

/// The print component of the printable document `qxData`; null for any other document.
TCustomQXPrint* PrintOf(TCustomQXData* qxData)
{
    // The cast also yields null for a null `qxData`, so callers need only test the result.
    auto* printable = dynamic_cast<TCustomPrintableQXData*>(qxData);
    return printable ? GetQXPrint(*printable) : nullptr;
}

/// The nearest printable footnote document at or above `qxData`; null outside one.
TQXFootnotePtblQXData* EnclosingFootnoteDocument(TCustomQXData* qxData)
{
    // The walk starts at `qxData` itself, so text directly in the note and text nested deeper, as
    // in a table cell, find the same document.
    for (TCustomQXData* d = qxData; d; d = d->GetAbsoluteParentData())
        if (auto* footnote = dynamic_cast<TQXFootnotePtblQXData*>(d))
            return footnote;
    return nullptr;
}

/// The number a footnote shows on its page when numbers restart on every page; empty when it has none.
TQXUnicodeString PageLocalNumber(TQXFootnoteItemInfo& footnote, const TQXFootnotePtblQXData* document)
{
    // An index of 0 or less means that no place on the page is known; the empty result tells
    // callers to fall back to the ordinary number.
    if (!document || document->IndexOnPage <= 0)
        return {};
    // The sequence list comes from the document that holds the footnote, not from the note's own
    // text in `document`.
    TCustomQXData* holder = footnote.ParentQXData();
    return footnote.GetDisplayString(holder ? holder->GetSeqList(false) : nullptr, document->IndexOnPage);
}

} // namespace

// Draws the label inside its borders with the text for this page. `dItemNo` must index a draw item
// of `qxData`; with a bad index, no style or no document nothing is painted.
void TQXLabelItemInfo::Print(TQXFMXCanvas& canvas, float x, float y, float /*x2*/, bool /*printing*/, bool /*preview*/,
    bool /*correction*/, const TQXScreenAndDevice& sad, int /*part*/, TQXColorMode colorMode,
    TCustomQXFormattedData* qxData, int dItemNo, int pageNo, bool forMetafile)
{
    TQXStyle* style = GetQXStyle();
    if (!style || !qxData || dItemNo < 0 || dItemNo >= qxData->DrawItems.Count())
        return;
    TQXDrawLineInfo* dli = qxData->DrawItems[dItemNo];
    const float minLineWidth = style->GetGraphicInterface().MinLineWidth(&canvas);
    const float bw = style->GetAsDevicePixelsX(GetBorderWidth(), sad, minLineWidth, false);
    const float bh = style->GetAsDevicePixelsY(GetBorderHeight(), sad, minLineWidth, false);
    // The draw item's size includes the borders, so each side moves inwards: at `x` = 100 with
    // object width 50 and `bw` = 2, the content runs from 102 to 148.
    const fw::TRectF r{x + bw, y + bh, x + dli->GetObjectWidth() - bw, y + dli->GetObjectHeight() - bh};
    TQXItemDrawStates state;
    if (qxData->GetFlags().Has(qxflCanUseCustomPPI))
        state.Include(qxidsCanUseCustomPPI);
    // Outside a printable document there is no print component to ask, so the page number stays as
    // passed and the count is 1.
    int displayed = pageNo;
    int pageCount = 1;
    if (TCustomQXPrint* print = PrintOf(qxData)) {
        displayed = print->GetDispPageNo(pageNo);
        pageCount = print->GetPagesCount();
    }
    const TQXUnicodeString text = GetTextForPrinting(qxData, dli, displayed, pageCount);
    TQXDataRootProperties* root = qxData->GetRootProperties();
    DoPaint(r, canvas, state, dli, colorMode, root && root->DarkMode, text, qxData, forMetafile, bw, bh, &sad);
}

// Measures the label with the text it will show on a given page, and returns the width with both
// side borders. `pageNo` goes into the text as passed, whereas `Print` first maps its own through
// `GetDispPageNo`.
float TQXLabelItemInfo::GetFinalPrintingWidth(TQXFMXCanvas& canvas, TQXDrawLineInfo* dli,
    TCustomQXFormattedData* qxData, int pageNo, int pageCount, const TQXScreenAndDevice* sad)
{
    TQXStyle* style = GetQXStyle();
    if (!style || !dli)
        return dli ? dli->GetObjectWidth() : 0;
    // The measuring starts from the draw item's sizes but works on this local set, and only the
    // resulting width is used.
    TQXLabelMetrics m{dli->Width, dli->Height, 0, 0, dli->DrawOffsY};
    const bool canUseCustomPPI = qxData && qxData->GetFlags().Has(qxflCanUseCustomPPI);
    DoUpdateMe(m, canUseCustomPPI, true, qxData, GetTextForPrinting(qxData, dli, pageNo, pageCount), &canvas, sad);
    const float minLineWidth = style->GetGraphicInterface().MinLineWidth(&canvas);
    TQXDataRootProperties* root = qxData ? qxData->GetRootProperties() : nullptr;
    // Without root properties the document resolution is taken as 96 pixels per inch.
    const float pixelsPerInch = root ? root->GetRealDocumentPixelsPerInch() : 96;
    return m.Width + 2 * style->GetAsDevicePixelsX(GetBorderWidth(), sad, pixelsPerInch, minLineWidth, false);
}

// ---- Footnote numbers that restart on every page ----

fw::Owned<TQXDrawLineInfo> TQXFootnoteItemInfo::CreatePrintingDrawItem(TCustomQXFormattedData* qxData,
    const TCustomQXParaInfo& paraStyle, const TQXScreenAndDevice& sad, float minLineWidth)
{
    // Numbers that restart on each page need a draw item that can lead to the note's document,
    // because `GetTextForPrinting` reads `DocumentQXData` from it. Other numbering keeps the
    // inherited kind.
    TQXStyle* style = GetQXStyle();
    if (style && style->FootnotePageReset())
        return fw::Make<TQXFootnoteDrawItem>();
    return Inherited::CreatePrintingDrawItem(qxData, paraStyle, sad, minLineWidth);
}

TQXUnicodeString TQXFootnoteItemInfo::GetTextForPrinting(
    TCustomQXData* qxData, TQXDrawLineInfo* dli, int pageNo, int pageCount)
{
    // The kind of draw item decides here, not the style: one of another kind, or null, gets the
    // inherited text, and so does a note without a place on its page.
    if (auto* record = dynamic_cast<TQXFootnoteDrawItem*>(dli)) {
        TQXUnicodeString number = PageLocalNumber(*this, record->DocumentQXData);
        if (!number.empty())
            return number;
    }
    return Inherited::GetTextForPrinting(qxData, dli, pageNo, pageCount);
}

TQXUnicodeString TQXNoteReferenceItemInfo::GetTextForPrinting(
    TCustomQXData* qxData, TQXDrawLineInfo* /*dli*/, int /*pageNo*/, int /*pageCount*/)
{
    TQXStyle* style = GetQXStyle();
    // The reference inside a note takes its number from the enclosing footnote through the same
    // `PageLocalNumber` as the mark in the main text, so the two agree on the page. Outside a
    // footnote, or without a page number, the code below supplies the text.
    if (style && style->FootnotePageReset())
        if (TQXFootnotePtblQXData* document = EnclosingFootnoteDocument(qxData); document && document->Footnote) {
            TQXUnicodeString number = PageLocalNumber(*document->Footnote, document);
            if (!number.empty())
                return number;
        }
    // The item's own parent document is preferred and `qxData` only stands in when there is none.
    // A note document has a separate text for printing; any other gives its plain note text, and
    // no document at all gives an empty string.
    TCustomQXData* holder = ParentQXData() ? ParentQXData() : qxData;
    if (auto* note = dynamic_cast<TQXNoteData*>(holder))
        return note->GetNoteTextForPrinting();
    return holder ? holder->GetNoteText() : TQXUnicodeString();
}

} // namespace folian
