/*
 * Lays out and paints documents that occupy part of a printed page: rectangles such as headers and
 * footers, and endnotes. A rectangle shares the items of its source document instead of holding
 * its own, and keeps a stamp of them so that painting can detect later edits. Resolution, canvas
 * and color mode come from the main print document, reached through the viewer, so that document
 * must be prepared before these are formatted. Other questions climb the chain of parent print
 * documents. Vertical positions are shifted so that each document lands at its place on the page.
 */
#include "printing/fmxPtQXData.Rect.h"

#include "document/fmxQXNote.h"
#include "formatting/fmxCQXFData.h"
#include "printing/fmxPtQXData.Main.h"
#include "printing/fmxPtblQX.h"
#include "viewer/fmxFolian.h"

namespace folian {

// ---- A document in a rectangle of a page ----

TRectPtblQXData::TRectPtblQXData(
    TCustomFolian* aFolian, TCustomQXData* sourceDataForPrinting, TCustomPrintableQXData* parentPrintData)
    : TCustomMultiPagePtblQXData(aFolian)
    , FSourceDataForPrinting(sourceDataForPrinting)
    , FParentPrintData(parentPrintData)
{
}

// Second step of construction, which must run before the first layout: it links the items and
// takes the first stamp. If the source is already gone, FItemsHolder stays unset and SourceIntact
// answers false.
void TRectPtblQXData::Init()
{
    TCustomMultiPagePtblQXData::Init();
    // Sharing asks `ShareItems`, which only answers as a printable document once the object is whole. A
    // cell whose editor is open keeps its items in the editor's document, which the screen shows.
    if (TCustomQXData* source = FSourceDataForPrinting.Get()) {
        TCustomQXData* holder = source->GetQXData();
        FItemsHolder = holder;
        ShareItemsFrom(holder);
    }
    NoteSourceLaidOut();
}

// Records the state of the items that a layout was made from. It has to be called again after each
// new layout, as Prepare does after Format; otherwise an edit made before that layout would still
// count as a change and keep the document from being painted.
void TRectPtblQXData::NoteSourceLaidOut()
{
    if (TCustomQXData* holder = FItemsHolder.Get())
        FSourceStamp = holder->ItemsStamp();
}

// False if the source or the holder was freed, if the items now live in another document, or if
// the stamp has moved on: a layout made at stamp 12 is stale once the holder reports 13.
bool TRectPtblQXData::SourceIntact() const
{
    TCustomQXData* source = FSourceDataForPrinting.Get();
    TCustomQXData* holder = FItemsHolder.Get();
    // A cell editor opened or closed since moves the items to another document.
    return source && holder && source->GetQXData() == holder && holder->ItemsStamp() == FSourceStamp;
}

// The cast is unchecked: the viewer's own document must be a main print document.
TCustomMainPtblQXData& TRectPtblQXData::RootPrintData() const
{
    return static_cast<TCustomMainPtblQXData&>(*Viewer().QXData());
}

// Styles belong to the source, whose items refer to them; the viewer's style serves only when the
// source is gone.
TQXStyle* TRectPtblQXData::GetQXStyle()
{
    TCustomQXData* source = FSourceDataForPrinting.Get();
    return source ? source->GetQXStyle() : TCustomMultiPagePtblQXData::GetQXStyle();
}

TCustomQXData* TRectPtblQXData::GetParentData()
{
    return FParentPrintData;
}

// Climbs through the parents to the top document, or returns this one when it has no parent.
TCustomQXData* TRectPtblQXData::GetRootData()
{
    return FParentPrintData ? FParentPrintData->GetRootData() : this;
}

TCustomQXData* TRectPtblQXData::GetAbsoluteParentData()
{
    return FParentPrintData;
}

TCustomQXData* TRectPtblQXData::GetAbsoluteRootData()
{
    return FParentPrintData ? FParentPrintData->GetRootData() : this;
}

TQXDocRotation TRectPtblQXData::GetRotation()
{
    TCustomQXData* source = FSourceDataForPrinting.Get();
    return source ? source->GetRotation() : qxrotNone;
}

bool TRectPtblQXData::UseVerticalFonts()
{
    auto* formatted = dynamic_cast<TCustomQXFormattedData*>(FSourceDataForPrinting.Get());
    return formatted && formatted->UseVerticalFonts();
}

// Copies the main document's resolutions, so nested text is measured at the same scale as the
// body. PrnSad must be filled in before formatting starts.
void TRectPtblQXData::GetSADForFormatting(TQXScreenAndDevice& sad)
{
    sad = RootPrintData().PrnSad;
}

TQXFontInfoCache* TRectPtblQXData::GetFontInfoCache(bool toFormatCanvas, TQXFMXCanvas& formatQXCanvas)
{
    return GetFontInfoCacheFor(toFormatCanvas, formatQXCanvas, *this);
}

// Passes the request up the parents until a document answers from its own cache. The asking
// document is handed on unchanged, so the one that answers knows whom the cache is for.
TQXFontInfoCache* TRectPtblQXData::GetFontInfoCacheFor(
    bool toFormatCanvas, TQXFMXCanvas& formatQXCanvas, TCustomQXFormattedData& askingData)
{
    if (!FParentPrintData)
        return nullptr;
    return FParentPrintData->GetFontInfoCacheFor(toFormatCanvas, formatQXCanvas, askingData);
}

fw::TCanvas* TRectPtblQXData::GetCanvas()
{
    return RootPrintData().PrinterCanvas.Get();
}

// The rectangle's offset on the page is negated and the start of the page added: with Top 50 and
// DY 5 a single-page document gives -55, and a page that starts at 300 gives 245.
float TRectPtblQXData::GetTopCoord(int pageNo, int globalPageNo)
{
    float y = -(Top + DY);
    if (Pages)
        y += TCustomMultiPagePtblQXData::GetTopCoord(pageNo, globalPageNo);
    return y;
}

float TRectPtblQXData::GetTopCoord2(int pageNo, int globalPageNo)
{
    float y = -(Top + DY);
    if (Pages)
        y += TCustomMultiPagePtblQXData::GetTopCoord2(pageNo, globalPageNo);
    return y;
}

TQXColorMode TRectPtblQXData::GetColorMode()
{
    return RootPrintData().ColorMode;
}

void TRectPtblQXData::DoOnHyperlink(TCustomQXData* qxData, int itemNo, const fw::TRectF& r)
{
    if (FParentPrintData)
        FParentPrintData->DoOnHyperlink(qxData, itemNo, r);
}

void TRectPtblQXData::DoOnCheckpoint(TCustomQXData* qxData, int itemNo, float x, float y)
{
    if (FParentPrintData)
        FParentPrintData->DoOnCheckpoint(qxData, itemNo, x, y);
}

bool TRectPtblQXData::IgnoreFootnotes()
{
    return FParentPrintData && FParentPrintData->IgnoreFootnotes();
}

// The comparison with this matters: without a parent the root is this very document, and asking it
// again would recurse without end.
bool TRectPtblQXData::NoMetafiles()
{
    auto* root = dynamic_cast<TCustomPrintableQXData*>(GetAbsoluteRootData());
    return root && root != this ? root->NoMetafiles() : false;
}

int TRectPtblQXData::MetafilePixelsPerInch()
{
    auto* root = dynamic_cast<TCustomPrintableQXData*>(GetAbsoluteRootData());
    return root && root != this ? root->MetafilePixelsPerInch() : 0;
}

// Borrows the main document's canvas and creates nothing, so there is no extra data to release.
void TRectPtblQXData::InitPrinterCanvas(fw::TCanvas*& canvas, void*& extraData)
{
    canvas = GetCanvas();
    extraData = nullptr;
}

bool TRectPtblQXData::AllowTransparentDrawing()
{
    return FParentPrintData && FParentPrintData->AllowTransparentDrawing();
}

// ---- Headers and footers ----

TQXHeaderFooterQXData::TQXHeaderFooterQXData(
    TCustomFolian* aFolian, TCustomQXData* sourceDataForPrinting, TCustomPrintableQXData* parentPrintData)
    : TRectPtblQXData(aFolian, sourceDataForPrinting, parentPrintData)
{
    FColor = 0;
}

TQXHeaderFooterQXData::~TQXHeaderFooterQXData() = default;

void TQXHeaderFooterQXData::CreateFontInfoCache(bool toFormatCanvas, TQXFMXCanvas& qxCanvas)
{
    // The old cache is released before the new one is built; assignment alone would keep both
    // alive for a while.
    FOwnFontInfoCache.reset();
    FOwnFontInfoCache = DoCreateFontInfoCache(toFormatCanvas, qxCanvas, *this);
}

// Frees the cache only if it is this document's own; one owned elsewhere is left alone. The
// caller's pointer is cleared in either case.
void TQXHeaderFooterQXData::DestroyFontInfoCache(TQXFontInfoCache*& cache)
{
    if (cache && cache == FOwnFontInfoCache.get())
        FOwnFontInfoCache.reset();
    cache = nullptr;
}

TQXFontInfoCache* TQXHeaderFooterQXData::GetFontInfoCache(bool toFormatCanvas, TQXFMXCanvas& formatQXCanvas)
{
    return GetFontInfoCacheFor(toFormatCanvas, formatQXCanvas, *this);
}

// Ends the climb of TRectPtblQXData::GetFontInfoCacheFor: documents nested in a header or footer
// get its cache, not that of the main document.
TQXFontInfoCache* TQXHeaderFooterQXData::GetFontInfoCacheFor(
    bool /*toFormatCanvas*/, TQXFMXCanvas& /*formatQXCanvas*/, TCustomQXFormattedData& /*askingData*/)
{
    // Without a cache of its own the asking pass makes and frees one.
    return FOwnFontInfoCache.get();
}

// The cache and sidenotes are released first, while the document they were made for is still
// whole.
void TQXHeaderFooterQXData::Dispose()
{
    FOwnFontInfoCache.reset();
    Sidenotes.reset();
    TRectPtblQXData::Dispose();
}

// ---- Endnotes ----

TQXEndnotePtblQXData::TQXEndnotePtblQXData(TCustomFolian* aFolian) : TCustomMultiPagePtblQXData(aFolian)
{
    ParentDrawsBack = true;
}

// The page list exists from the start, even if empty, because the coordinate methods below index
// into it without a null check.
void TQXEndnotePtblQXData::Init()
{
    TCustomMultiPagePtblQXData::Init();
    Pages = fw::Make<TQXPageCollection>();
}

TCustomMainPtblQXData& TQXEndnotePtblQXData::RootPrintData() const
{
    return static_cast<TCustomMainPtblQXData&>(*Viewer().QXData());
}

TCustomQXData* TQXEndnotePtblQXData::GetParentData()
{
    return &RootPrintData();
}

TCustomQXData* TQXEndnotePtblQXData::GetRootData()
{
    return &RootPrintData();
}

TCustomQXData* TQXEndnotePtblQXData::GetAbsoluteParentData()
{
    return &RootPrintData();
}

TCustomQXData* TQXEndnotePtblQXData::GetAbsoluteRootData()
{
    return &RootPrintData();
}

// Null until an endnote is assigned.
TCustomQXData* TQXEndnotePtblQXData::GetSourceQXDataForPrinting()
{
    return Endnote ? Endnote->Document() : nullptr;
}

void TQXEndnotePtblQXData::GetSADForFormatting(TQXScreenAndDevice& sad)
{
    sad = RootPrintData().PrnSad;
}

fw::TCanvas* TQXEndnotePtblQXData::GetCanvas()
{
    return RootPrintData().PrinterCanvas.Get();
}

float TQXEndnotePtblQXData::GetPrintableAreaLeft(int pageNo)
{
    return RootPrintData().GetPrintableAreaLeft(pageNo);
}

float TQXEndnotePtblQXData::GetPrintableAreaTop(int pageNo)
{
    return RootPrintData().GetPrintableAreaTop(pageNo);
}

// Here pageNo counts within the endnote and globalPageNo within the printout, where it selects the
// margins. The first page starts at StartAt, later ones at NextStartAt: with StartY 1000, a top
// margin of 200, TmpTMPix 20 and NextStartAt 30, page 2 gives 750.
float TQXEndnotePtblQXData::GetTopCoord(int pageNo, int globalPageNo)
{
    if (pageNo < 1 || pageNo > PageCount())
        return 0;
    TCustomMainPtblQXData& root = RootPrintData();
    return Pages->Items(pageNo - 1)->StartY - root.GetTmpMForPage(globalPageNo)->Top - root.TmpTMPix
        - (pageNo == 1 ? StartAt : NextStartAt);
}

// The same shift as in GetTopCoord, applied to StartY2; the two must stay in step.
float TQXEndnotePtblQXData::GetTopCoord2(int pageNo, int globalPageNo)
{
    if (pageNo < 1 || pageNo > PageCount())
        return 0;
    TCustomMainPtblQXData& root = RootPrintData();
    return Pages->Items(pageNo - 1)->StartY2 - root.GetTmpMForPage(globalPageNo)->Top - root.TmpTMPix
        - (pageNo == 1 ? StartAt : NextStartAt);
}

} // namespace folian
