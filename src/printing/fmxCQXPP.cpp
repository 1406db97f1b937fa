/*
 * Sets up and takes down the printable viewer that a print component owns, and answers questions
 * about its pages. Most settings and queries pass through to the viewer or its main document, so
 * they can be used only between Init and Dispose. Page numbers count from 1; endnotes can add
 * pages after the main ones, and item queries by page number reject those. Saving pages needs a
 * layout whose source items are still intact, while PDF output is left to a writer that the
 * application installs.
 */
#include "printing/fmxCQXPP.h"

#include "document/fmxQXLayoutInfo.h"
#include "foundation/fmxQXCoordFuncs.h"
#include "foundation/fmxQXFuncs.h"
#include "framework/core/fwScopeGuard.h"
#include "framework/streaming/fwProperties.h"
#include "graphics/fmxQXCanvasFM.h"
#include "graphics/fmxQXGrIn.h"
#include "printing/fmxPtQXData.Main.h"
#include "printing/fmxPtblQX.h"
#include "style/fmxQXStyle.h"
#include "viewer/fmxFolianQXData.h"

namespace folian {

TQXPDFSaver* QXPDFSaver = nullptr;

TCustomQXPrint::TCustomQXPrint(fw::TComponent* owner) : fw::TComponent(owner) { }

TCustomQXPrint::~TCustomQXPrint() = default;

void TCustomQXPrint::Init()
{
    fw::TComponent::Init();
    fw::Owned<TCustomPrintableQX> viewer = CreateFolian();
    // The plain pointer is taken before ownership moves to the component list below; from then on
    // the list keeps the viewer alive.
    qx = viewer.get();
    qx->SetQXPrint(this);
    InsertComponent(std::move(viewer));
    // The colour mode is stored in the viewer's main document, so this cannot run before qx is
    // set.
    SetColorMode(qxcmPrinterColor);
}

void TCustomQXPrint::Dispose()
{
    if (qx) {
        // The viewer is taken out of the component list and qx is cleared before it is destroyed,
        // so code that runs during its destruction finds qx null. The base Dispose follows when
        // the viewer is gone.
        fw::Owned<fw::TComponent> viewer = RemoveComponent(qx);
        qx = nullptr;
        viewer.reset();
    }
    fw::TComponent::Dispose();
}

// The item range, first page number and colour mode have the same defaults here as in the field
// initialisers and Init; change both places together.
void TCustomQXPrint::Publish(fw::Properties<TCustomQXPrint>& table)
{
    table.Add("NoMetafiles", &TCustomQXPrint::NoMetafiles, &TCustomQXPrint::SetNoMetafiles);
    table
        .Add("MetafilePixelsPerInch", &TCustomQXPrint::MetafilePixelsPerInch, &TCustomQXPrint::SetMetafilePixelsPerInch)
        .Default(0);
    table.Add("PreviewCorrection", &TCustomQXPrint::PreviewCorrection, &TCustomQXPrint::SetPreviewCorrection);
    table
        .Add("TransparentBackground", &TCustomQXPrint::TransparentBackground, &TCustomQXPrint::SetTransparentBackground)
        .Default(false);
    table.Add("ColorMode", &TCustomQXPrint::ColorMode, &TCustomQXPrint::SetColorMode).Default(qxcmPrinterColor);
    table.Add("MinPrintedItemNo", &TCustomQXPrint::MinPrintedItemNo, &TCustomQXPrint::SetMinPrintedItemNo).Default(0);
    table.Add("MaxPrintedItemNo", &TCustomQXPrint::MaxPrintedItemNo, &TCustomQXPrint::SetMaxPrintedItemNo).Default(-1);
    table.Add("IgnorePageBreaks", &TCustomQXPrint::IgnorePageBreaks, &TCustomQXPrint::SetIgnorePageBreaks)
        .Default(false);
    table.Add("PageNoFromNumber", &TCustomQXPrint::PageNoFromNumber, &TCustomQXPrint::SetPageNoFromNumber).Default(1);
    table
        .Add("MetafileCompatibility", &TCustomQXPrint::MetafileCompatibility, &TCustomQXPrint::SetMetafileCompatibility)
        .Default(false);
    table.Add("DarkMode", &TCustomQXPrint::DarkMode, &TCustomQXPrint::SetDarkMode).Default(false);
}

TCustomMainPtblQXData& TCustomQXPrint::MainData() const
{
    // Does not test qx, so callers must come after Init and before Dispose.
    return qx->MainData();
}

TCustomFolian* TCustomQXPrint::GetSourceFolian()
{
    return qx;
}

void TCustomQXPrint::Clear()
{
    qx->Clear();
    qx->FreeNotesLists();
    Ready = false;
}

// ---- Settings held by the main printable document and the viewer ----

bool TCustomQXPrint::TransparentBackground() const
{
    return MainData().Transparent;
}

void TCustomQXPrint::SetTransparentBackground(bool value)
{
    MainData().Transparent = value;
}

TQXColorMode TCustomQXPrint::ColorMode() const
{
    return MainData().ColorMode;
}

void TCustomQXPrint::SetColorMode(TQXColorMode value)
{
    MainData().ColorMode = value;
}

bool TCustomQXPrint::NoMetafiles() const
{
    return MainData().FNoMetafiles;
}

void TCustomQXPrint::SetNoMetafiles(bool value)
{
    MainData().FNoMetafiles = value;
}

int TCustomQXPrint::MetafilePixelsPerInch() const
{
    return MainData().FMetafilePixelsPerInch;
}

void TCustomQXPrint::SetMetafilePixelsPerInch(int value)
{
    MainData().FMetafilePixelsPerInch = value;
}

bool TCustomQXPrint::IsDestinationReady() const
{
    return MainData().FIsDestinationReady;
}

bool TCustomQXPrint::DarkMode() const
{
    return qx->DarkMode();
}

void TCustomQXPrint::SetDarkMode(bool value)
{
    qx->SetDarkMode(value);
}

// ---- Page queries ----

int TCustomQXPrint::PagesCount() const
{
    int count = MainData().PageCount();
    // The first endnote page shares the last main page and is not counted again: 5 main pages and
    // 3 endnote pages make 7.
    if (TQXEndnoteList* endnotes = qx->Endnotes(); endnotes && !endnotes->Pages.empty())
        count += static_cast<int>(endnotes->Pages.size()) - 1;
    return count;
}

int TCustomQXPrint::GetPageNo(TCustomQXData* qxData, int itemNo, int offsetInItem)
{
    TCustomFolian* source = GetSourceFolian();
    if (!source)
        return -1;
    // The main document also reports the local page, the local count and the document that holds
    // the position; these are dropped here.
    int pageNo = -1;
    int localPageNo = 0;
    int localPageCount = 0;
    TCustomPrintableQXData* ptQXData = nullptr;
    if (!MainData().GetPageNo(
            qxData, itemNo, offsetInItem, source->QXData(), pageNo, localPageNo, localPageCount, ptQXData))
        return -1;
    return pageNo;
}

int TCustomQXPrint::FirstPageNo()
{
    // A start at item 0 or below is the start of the document, so no lookup is needed.
    if (FMinPrintedItemNo <= 0)
        return 1;
    TCustomFolian* source = GetSourceFolian();
    // Stays in force when the start item does not exist. With 4 pages the answer is 5, one past
    // the last page, and a loop from first to last page does nothing.
    int result = PagesCount() + 1;
    if (source && FMinPrintedItemNo < source->QXData()->GetItemCount())
        result = GetPageNo(source->QXData(), FMinPrintedItemNo, source->QXData()->GetOffsBeforeItem(FMinPrintedItemNo));
    // A position that is not found comes back as -1 and is raised to page 1.
    return std::max(result, 1);
}

int TCustomQXPrint::LastPageNo()
{
    TCustomFolian* source = GetSourceFolian();
    // A negative number, the last item or anything beyond it means the whole document. With 10
    // items, 8 is the highest number that is looked up.
    if (source && FMaxPrintedItemNo >= 0 && FMaxPrintedItemNo < source->QXData()->GetItemCount() - 1) {
        const int page
            = GetPageNo(source->QXData(), FMaxPrintedItemNo, source->QXData()->GetOffsAfterItem(FMaxPrintedItemNo));
        // When the end position is on no page, the last page of the document is used.
        if (page > 0)
            return page;
    }
    return PagesCount();
}

void TCustomQXPrint::GetFirstItemOnPageEx(int pageNo, int& itemNo, int& offsetInItem, int& extraData)
{
    // Pages that exist only because of endnotes lie above the main page count and have no first
    // item here, so they give -1 as well.
    if (pageNo < 1 || pageNo > MainData().PageCount()) {
        itemNo = offsetInItem = extraData = -1;
        return;
    }
    MainData().GetFirstItemOnPageEx(pageNo, itemNo, offsetInItem, extraData);
}

void TCustomQXPrint::GetFirstItemOnPage(int pageNo, int& itemNo, int& offsetInItem)
{
    int extraData = -1;
    GetFirstItemOnPageEx(pageNo, itemNo, offsetInItem, extraData);
}

bool TCustomQXPrint::IsComplexSoftPageBreak(int pageNo)
{
    if (pageNo < 1 || pageNo > MainData().PageCount())
        return false;
    return MainData().IsComplexSoftPageBreak(pageNo);
}

void TCustomQXPrint::AssignComplexSoftPageBreakToItem(int pageNo, TCustomQXFormattedData* qxData)
{
    if (pageNo < 1 || pageNo > MainData().PageCount() || !qxData)
        return;
    MainData().AssignComplexSoftPageBreakToItem(pageNo, qxData);
}

bool TCustomQXPrint::SavePageAsQXF(fw::TStream& stream, int pageNo)
{
    // A layout whose source changed since names items and cells that may be gone.
    if (!qx || !qx->LaidOutSourcesIntact())
        return false;
    // Owned by this method and lent to the save call, so it is freed when the method returns.
    fw::Owned<TQXLayoutInfo> layout = qx->CreateLayoutInfo();
    return MainData().SavePageAsQXF(stream, pageNo, qx->GetColor(), qx->BackgroundProperties(), layout.get());
}

bool TCustomQXPrint::SaveFromPageAsQXF(fw::TStream& stream, int firstPageNo)
{
    if (!qx || !qx->LaidOutSourcesIntact())
        return false;
    fw::Owned<TQXLayoutInfo> layout = qx->CreateLayoutInfo();
    return MainData().SaveFromPageAsQXF(stream, firstPageNo, qx->GetColor(), qx->BackgroundProperties(), layout.get());
}

// ---- PDF through the installed writer ----

bool TCustomQXPrint::DoSavePDF(const TQXUnicodeString& fileName, int pageWidth, int pageHeight, PQXPDFMetadata pdfInfo)
{
    // With no writer installed the answer is false and nothing is written; otherwise the result is
    // the writer's own.
    if (!QXPDFSaver)
        return false;
    return QXPDFSaver->SaveToPDF(this, fileName, pageWidth, pageHeight, pdfInfo);
}

} // namespace folian
