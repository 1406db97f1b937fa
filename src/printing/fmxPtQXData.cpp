// The printable document base: what every printed document answers unless its class knows better, and the
// links from a printable document to its print component and printable viewer.
#include "printing/fmxPtQXData.h"

#include "document/fmxQXNote.h"
#include "formatting/fmxCQXFData.h"
#include "printing/fmxCQXPP.h"
#include "printing/fmxPtQXData.Main.h"
#include "printing/fmxPtQXData.Rect.h"
#include "printing/fmxPtblQX.h"

#include <algorithm>

namespace folian {

// Supplies the defaults that treat a printable document as one page holding all its draw items,
// and finds the print component and printable viewer through run-time casts that may yield null.
// Post-formatting turns a job page number into the displayed number and count, then asks the
// virtual `GetDrawItemsRange` which draw items to adjust, so an override of the range also changes
// what is adjusted. Paginated documents at any nesting depth look up footnotes through the viewer
// of their absolute root and so share one set. The page lists differ in ownership: footnote
// entries are links, sidenote entries are owned.
TCustomPrintableQXData::TCustomPrintableQXData(TCustomFolian* aFolian) : TFolianQXData(aFolian) { }

// Null when the viewer is not a printable one as well as when that viewer has no print component,
// so callers test the result before use.
TCustomQXPrint* GetQXPrint(TCustomPrintableQXData& qxData)
{
    auto* viewer = dynamic_cast<TCustomPrintableQX*>(&qxData.Viewer());
    return viewer ? viewer->QXPrint() : nullptr;
}

// Only adds to the states of the base class; a state set there is kept.
TQXDocWidthChangeStates TCustomPrintableQXData::GetDocWidthChangeState(const TQXFormatParams& params)
{
    TQXDocWidthChangeStates states = TFolianQXData::GetDocWidthChangeState(params);
    if (NoMetafiles())
        states.Include(qxdwcsNoMetafiles);
    if (TCustomQXPrint* print = GetQXPrint(*this); print && print->MetafileCompatibility())
        states.Include(qxdwcsMetafileCompatibility);
    return states;
}

// The whole document counts as one page, whatever `pageNo` is. With 5 draw items the range is 0 to
// 4; with none it is 0 to -1, which `PostFormatPage` takes as nothing to do.
void TCustomPrintableQXData::GetDrawItemsRange(int /*pageNo*/, int& startNo, int& endNo, int& part)
{
    startNo = 0;
    endNo = DrawItems.Count() - 1;
    part = -1;
}

void TCustomPrintableQXData::GetPrintableItemsRange(int& minItemNo, int& maxItemNo)
{
    minItemNo = 0;
    maxItemNo = GetItemCount() - 1;
}

float TCustomPrintableQXData::GetContentHeightForPage(int /*pageNo*/)
{
    return Viewer().Height();
}

void TCustomPrintableQXData::InitPrinterCanvas(fw::TCanvas*& canvas, void*& extraData)
{
    canvas = nullptr;
    extraData = nullptr;
}

int TCustomPrintableQXData::DisplayedPageNo(int globalPageNo)
{
    TCustomQXPrint* print = GetQXPrint(*this);
    return print ? print->GetDispPageNo(globalPageNo) : globalPageNo;
}

int TCustomPrintableQXData::DisplayedPageCount()
{
    TCustomQXPrint* print = GetQXPrint(*this);
    return print ? print->GetPagesCount() : 1;
}

void TCustomPrintableQXData::PostFormat(int globalPageNo)
{
    PostFormatPage(1, DisplayedPageNo(globalPageNo), DisplayedPageCount());
}

void TCustomPrintableQXData::PostFormatPage(int pageNo, int dispPageNo, int pageCount)
{
    // Starting from -1 makes an override that leaves the range untouched count as an empty page.
    int startNo = -1;
    int endNo = -1;
    int part = -1;
    GetDrawItemsRange(pageNo, startNo, endNo, part);
    if (startNo < 0 || endNo < startNo)
        return;
    TQXScreenAndDevice sad;
    GetSADForFormatting(sad);
    AdjustItemsPrintingWidth(startNo, endNo, part, dispPageNo, pageCount, &sad);
}

// The class test is on this document but the viewer is the root's. When either test fails,
// `references` is left as it was and nothing is reported.
void TCustomPrintableQXData::CalcFootnoteCoords(TQXFootnoteRefList* references, int pageNo)
{
    if (!dynamic_cast<TCustomMainPtblQXData*>(this))
        return;
    auto* root = dynamic_cast<TFolianQXData*>(GetAbsoluteRootData());
    if (!root)
        return;
    if (auto* viewer = dynamic_cast<TCustomPrintableQX*>(&root->Viewer()))
        viewer->CalcFootnotesCoords(references, pageNo);
}

// ---- Footnotes met by pagination ----

namespace {

/// The printable viewer of the absolute root document, which holds the footnote documents of the run.
TCustomPrintableQX* RootPrintableViewer(TCustomQXData& doc)
{
    auto* root = dynamic_cast<TCustomMainPtblQXData*>(doc.GetAbsoluteRootData());
    return root ? dynamic_cast<TCustomPrintableQX*>(&root->Viewer()) : nullptr;
}

} // namespace

bool TCustomMultiPagePtblQXData::IsMainPrintable()
{
    return dynamic_cast<TCustomMainPtblQXData*>(this) != nullptr;
}

TQXFootnotePtblQXData* TCustomMultiPagePtblQXData::GetFootnoteQXData(TQXFootnoteItemInfo* footnote)
{
    TCustomPrintableQX* viewer = RootPrintableViewer(*this);
    return viewer && footnote ? viewer->GetFootnoteQXData(footnote) : nullptr;
}

float TCustomMultiPagePtblQXData::GetNoteSeparatorHeight()
{
    TCustomPrintableQX* viewer = RootPrintableViewer(*this);
    return viewer ? viewer->NoteSeparatorHeight() : 0;
}

// `drawItemNo` counts draw items, not items; `ItemNo` leads from one to the other. It must be a
// valid index, as no range check is made here.
TQXFootnotePtblQXData* TCustomMultiPagePtblQXData::PrintableFootnoteOf(int drawItemNo)
{
    auto* footnote = dynamic_cast<TQXFootnoteItemInfo*>(GetItem(DrawItems[drawItemNo]->ItemNo));
    return footnote ? GetFootnoteQXData(footnote) : nullptr;
}

// `footnote` must not be null, so a result of `PrintableFootnoteOf` is tested first. The stored
// number is an index into the present `DrawItems` and means nothing once they are laid out anew.
void TCustomMultiPagePtblQXData::AttachFootnote(TQXFootnotePtblQXData* footnote, int drawItemNo)
{
    if (auto* d = dynamic_cast<TQXFootnoteDrawItem*>(DrawItems[drawItemNo]))
        d->DocumentQXData = footnote;
    footnote->FootnoteItemQXData = this;
    footnote->FootnoteDItemNo = drawItemNo;
}

float TCustomMultiPagePtblQXData::FootnoteHeight(TQXFootnotePtblQXData* footnote)
{
    return footnote->DocumentHeight;
}

TQXSidenoteList* TCustomMultiPagePtblQXData::GetSidenoteList(int pageNo)
{
    // Pages count from 1 and the collection from 0: with 3 pages, page 3 reads item 2, while pages
    // 0 and 4 give null. The page keeps ownership of the returned list.
    if (!Pages || pageNo < 1 || pageNo > Pages->Count())
        return nullptr;
    return Pages->Items(pageNo - 1)->Sidenotes.get();
}

// ---- Lists of a page that name other documents ----

void TQXFootnoteRefList::Sort()
{
    std::ranges::stable_sort(FItems, [](const TQXFootnotePtblQXData* a, const TQXFootnotePtblQXData* b) {
        return a->Footnote->Counter < b->Footnote->Counter;
    });
}

// Matches the footnote object itself, not its number. The search runs from the end: if entries 0
// and 2 print the same footnote, the result is 2.
int TQXFootnoteRefList::GetFootnoteIndex(const TQXFootnoteItemInfo* footnote) const
{
    for (int i = Count() - 1; i >= 0; --i)
        if (FItems[std::size_t(i)]->Footnote == footnote)
            return i;
    return -1;
}

// Does nothing when the footnote is not listed; with duplicates, one call removes one entry.
void TQXFootnoteRefList::DeleteByFootnote(const TQXFootnoteItemInfo* footnote)
{
    if (const int i = GetFootnoteIndex(footnote); i >= 0)
        Delete(i);
}

TQXSidenotePtblQXData* TQXSidenoteList::GetItems(int index) const
{
    // The list is declared for the base class, so this unchecked cast relies on `Add` and
    // `SetItems` accepting sidenote documents only.
    return static_cast<TQXSidenotePtblQXData*>(FItems[index]);
}

void TQXSidenoteList::SetItems(int index, fw::Owned<TQXSidenotePtblQXData> value)
{
    FItems.Put(index, std::move(value));
}

void TQXSidenoteList::Add(fw::Owned<TQXSidenotePtblQXData> value)
{
    FItems.Add(std::move(value));
}

} // namespace folian
