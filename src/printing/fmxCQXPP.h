#pragma once

// The base of every component that lays a document out on pages: the print component, and the report
// helper. It owns a hidden printable viewer (`TCustomPrintableQX`, printing/fmxPtblQX.h) whose root data is
// the main printable document; that viewer shares the items of a source document, is formatted into pages
// for a device resolution, and draws single pages onto any canvas.
//
// The base answers page queries (page count, the first and last page of the printed item range, the page
// of an item), lays footnotes and endnotes out around the pagination of the main document, draws pages
// scaled into a rectangle for previews, and offers a hook through which a separately supplied PDF writer
// can save the pages.
//
// Everything runs on the main thread.

#include "foundation/fmxQXStyleTypes.h"
#include "foundation/fmxQXTypes.h"
#include "framework/core/fwDateTime.h"
#include "framework/core/fwEvent.h"
#include "framework/drawing/fwGeometry.h"
#include "framework/streaming/fwComponent.h"

#include <string>

namespace fw {
class TControl;
class TStream;
template <class T> class Properties;
} // namespace fw

namespace folian {

class TCustomPrintableQX;
class TCustomQXData;
class TCustomQXFormattedData;
class TCustomQXItemInfo;
class TCustomQXPrint;
class TCustomFolian;
class TCustomMainPtblQXData;
class TQXFMXCanvas;
class TQXRasterGraphicFM;
struct TQXScreenAndDevice;

/// Lets the host supply the picture of a control item that is printed.
using TQXPrintComponentEvent
    = fw::Event<void(TCustomQXPrint* sender, fw::TControl* printMe, TQXRasterGraphicFM*& componentImage)>;
/// Each hyperlink rectangle of a drawn page, in device pixels of the page.
using TQXDrawHyperlinkEvent
    = fw::Event<void(TCustomQXPrint* sender, TCustomQXData* qxData, int itemNo, const fw::TRectF& r)>;
/// Each checkpoint position of a drawn page, in device pixels of the page. (The style sheet has an event of
/// the checkpoint drawing of its own, hence the name.)
using TQXPrintCheckpointEvent
    = fw::Event<void(TCustomQXPrint* sender, TCustomQXData* qxData, int itemNo, float x, float y)>;
/// After an item was printed through a picture.
using TQXAfterPrintImageEvent = fw::Event<void(TCustomQXPrint* sender, TCustomQXData* aQXData, TCustomQXItemInfo* aItem,
    TQXFMXCanvas* aCanvas, const fw::TRectF& aRect, const TQXScreenAndDevice* aPSaD)>;

/// What a PDF writer may put into the file it writes.
struct TQXPDFMetadata {
    TQXUnicodeString Title;
    TQXUnicodeString Author;
    TQXUnicodeString Subject;
    TQXUnicodeString Keywords;
    TQXUnicodeString Creator;
    TQXUnicodeString Producer;
    fw::TDateTime Creation = 0;
    fw::TDateTime Modified = 0;
    float RasterDPI = 0;
    bool PDFA = false;
    int EncodingQuality = 0;
};
using PQXPDFMetadata = TQXPDFMetadata*;

/// A PDF writer that an application or add-on supplies. Nothing in the suite provides one: printing to a
/// PDF file is the headless printer's job.
class TQXPDFSaver : public fw::TObject {
    FW_CLASS(TQXPDFSaver, fw::TObject)

public:
    /// `pageWidth` and `pageHeight` are -1 when the writer is to take the formatted page size.
    virtual bool SaveToPDF(
        TCustomQXPrint* qxp, const TQXUnicodeString& fileName, int pageWidth, int pageHeight, PQXPDFMetadata pdfInfo)
        = 0;
};

/// The installed PDF writer; null until an application stores one. Not owned.
extern TQXPDFSaver* QXPDFSaver;

class TCustomQXPrint : public fw::TComponent {
    FW_CLASS(TCustomQXPrint, fw::TComponent)

public:
    explicit TCustomQXPrint(fw::TComponent* owner);
    ~TCustomQXPrint() override;
    static void Publish(fw::Properties<TCustomQXPrint>& table);

    /// The printable viewer; made by `CreateFolian` in `Init` and owned as a component.
    TCustomPrintableQX* qx = nullptr;
    /// The printable viewer's root data, the main printable document.
    TCustomMainPtblQXData& MainData() const;

    /// Set when `FormatPages` completed; cleared whenever the pages go.
    bool Ready = false;
    /// Device pixels below the top of the first page's content area at which the content begins.
    float StartAt = 0;
    /// Device pixels from the top of the last page's content area to the end of its content.
    float EndAt = 0;
    /// Changed by every formatting run (0..9999, cycling), so that previews tell that their pages are stale.
    int FormattingID = 0;

    // ---- Settings ----

    bool PreviewCorrection() const { return FPreviewCorrection; }
    void SetPreviewCorrection(bool value) { FPreviewCorrection = value; }
    int MinPrintedItemNo() const { return FMinPrintedItemNo; }
    void SetMinPrintedItemNo(int value) { FMinPrintedItemNo = value; }
    /// Negative: up to the last item.
    int MaxPrintedItemNo() const { return FMaxPrintedItemNo; }
    void SetMaxPrintedItemNo(int value) { FMaxPrintedItemNo = value; }
    bool IgnorePageBreaks() const { return FIgnorePageBreaks; }
    void SetIgnorePageBreaks(bool value) { FIgnorePageBreaks = value; }
    /// The number shown on the first page.
    int PageNoFromNumber() const { return FPageNoFromNumber; }
    void SetPageNoFromNumber(int value) { FPageNoFromNumber = value; }
    bool MetafileCompatibility() const { return FMetafileCompatibility; }
    void SetMetafileCompatibility(bool value) { FMetafileCompatibility = value; }

    // Held by the main printable document and the printable viewer.
    bool TransparentBackground() const;
    void SetTransparentBackground(bool value);
    TQXColorMode ColorMode() const;
    void SetColorMode(TQXColorMode value);
    bool NoMetafiles() const;
    void SetNoMetafiles(bool value);
    int MetafilePixelsPerInch() const;
    void SetMetafilePixelsPerInch(int value);
    bool IsDestinationReady() const;
    bool DarkMode() const;
    void SetDarkMode(bool value);

    TQXPrintComponentEvent OnPrintComponent;
    TQXDrawHyperlinkEvent OnDrawHyperlink;
    TQXPrintCheckpointEvent OnDrawCheckpoint;
    TQXAfterPrintImageEvent OnAfterPrintImage;

    // ---- Overridable answers ----

    /// The resolution of the source document's style-sheet units; 0 in the base.
    virtual int GetOriginalDocumentPixelsPerInch() { return 0; }
    /// The number printed on page `pageNo`.
    virtual int GetDispPageNo(int pageNo) { return pageNo + FPageNoFromNumber - 1; }
    /// The viewer whose document is printed; the printable viewer itself in the base.
    virtual TCustomFolian* GetSourceFolian();
    /// Endnotes are not laid out when this answers true.
    virtual bool IgnoreEndnotes() { return false; }
    /// Whether the items that the last run laid out still stand; a page is drawn only then, and stays empty
    /// otherwise. True in the base.
    virtual bool SourceIntact() { return true; }

    /// Frees the pages and both note lists; `Ready` becomes false.
    virtual void Clear();

    // ---- Page queries (fmxCQXPP.Pages.cpp) ----

    /// Main pages, and the pages that the endnotes add after them.
    int PagesCount() const;
    int GetPagesCount() const { return PagesCount(); }
    /// The page of a position of the source; -1 when it is not found.
    int GetPageNo(TCustomQXData* qxData, int itemNo, int offsetInItem);
    /// The page where the printed item range starts; `PagesCount` + 1 when it starts past the document.
    int FirstPageNo();
    /// The page where the printed item range ends.
    int LastPageNo();
    /// All three -1 outside 1 .. the main page count.
    void GetFirstItemOnPageEx(int pageNo, int& itemNo, int& offsetInItem, int& extraData);
    void GetFirstItemOnPage(int pageNo, int& itemNo, int& offsetInItem);
    bool IsComplexSoftPageBreak(int pageNo);
    void AssignComplexSoftPageBreakToItem(int pageNo, TCustomQXFormattedData* qxData);
    /// The items of one page, or of the pages from one page on, as a native document; false for a page
    /// outside the document, and for pages laid out before the source (or a table cell in it) was edited.
    bool SavePageAsQXF(fw::TStream& stream, int pageNo);
    bool SaveFromPageAsQXF(fw::TStream& stream, int firstPageNo);

    // ---- Notes around the pagination (printing/fmxPtblQX.Notes.cpp) ----

    /// Makes, formats and sorts a printable document for every footnote of the source.
    void PreformatFootnotes(TQXFMXCanvas& qxCanvas);
    /// Moves the footnotes of each page below its content and separator.
    void PostformatFootnotes();
    /// Lays the endnotes out after the last main page; answers the number of pages they add.
    int FormatEndnotes(TQXFMXCanvas& qxCanvas);

    // ---- Previews (fmxCQXPP.Preview.cpp) ----

    /// The page size in device pixels: the printable viewer's client size plus the normal page's margins.
    float GetPageWidthPix() const;
    float GetPageHeightPix() const;
    /// The page size in pixels of the style sheet's units; 0 before formatting.
    float Preview100PercentWidth() const;
    float Preview100PercentHeight() const;
    /// The page size at `pixelsPerInch`; 0 before formatting.
    float GetPreview100PercentWidth(float pixelsPerInch) const;
    float GetPreview100PercentHeight(float pixelsPerInch) const;
    /// The same at 96 pixels per inch; the control is not consulted.
    float GetPreview100PercentWidth(const fw::TControl* controlForDPI) const;
    float GetPreview100PercentHeight(const fw::TControl* controlForDPI) const;
    /// The printer's unprintable border, in device pixels or, with `screenResolution`, screen pixels.
    void GetMinimalMargins(fw::TRectF& marginsRect, bool screenResolution) const;
    /// Draws page `pgNo` scaled into `pageRect` on a sheet of the page colour; a page outside the document,
    /// or a document not formatted yet, gives the blank sheet.
    void DrawPreview(int pgNo, TQXFMXCanvas& qxCanvas, const fw::TRectF& pageRect);
    /// Outlines the printable area of page `pageNo` scaled into `pageRect`, with the current pen and brush.
    void DrawMarginsRect(TQXFMXCanvas& qxCanvas, const fw::TRectF& pageRect, int pageNo);

    // ---- PDF through the installed writer ----

    static bool CanSavePDF() { return QXPDFSaver != nullptr; }
    bool DoSavePDF(const TQXUnicodeString& fileName, int pageWidth, int pageHeight, PQXPDFMetadata pdfInfo);

protected:
    void Init() override;
    /// Frees the printable viewer while the component is whole: the viewer's notes reach back to it.
    void Dispose() override;

    /// Makes the printable viewer; each descendant makes its own kind.
    virtual fw::Owned<TCustomPrintableQX> CreateFolian() = 0;

private:
    bool FPreviewCorrection = true;
    int FMinPrintedItemNo = 0;
    int FMaxPrintedItemNo = -1;
    bool FIgnorePageBreaks = false;
    int FPageNoFromNumber = 1;
    bool FMetafileCompatibility = false;
};

} // namespace folian
