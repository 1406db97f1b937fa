#pragma once

// The print component. The host assigns a source viewer, sets margins in a unit of its choice, assigns
// header and footer documents per kind (normal, first page, even pages), formats the pages for the
// platform printer or for a virtual printer of fixed size, and prints them with a page set, a number of
// copies, collation and an order; it also draws pages onto any canvas and into bitmaps.
//
// The page layout settings live in the printable viewer (`TPrintableQX`) and the header and footer offsets
// and documents in its main printable document (`TPrintableQXData`); this component publishes them.

#include "printing/fmxCQXPP.h"

#include "framework/core/fwEnum.h"
#include "framework/drawing/fwPrinter.h"
#include "framework/streaming/fwPersistent.h"
#include "viewer/fmxFolian.h"
#include "viewer/fmxQXScroll.h"

#include <cstdint>

namespace fw {
class TBitmap;
class TCanvas;
} // namespace fw

namespace folian {

class TPrintableQX;
class TPrintableQXData;
class TQXDocParameters;
class TQXPrint;
class TQXUnitsRect;

/// Margins that the printer's unprintable border makes negative are clamped to 0, or kept.
FW_ENUM(TQXFixMarginsMode, std::uint8_t, qxfmmAutoCorrect, qxfmmIgnore)

/// Progress of formatting and of sending pages to the printer; the sender is the printable viewer.
using TQXPrintingEvent = fw::Event<void(TCustomFolian* sender, int pageCompleted, TQXPrintingStep step)>;
/// Before and after the content of a page: the whole page and its content area, in device pixels.
using TQXPagePrepaintEvent = fw::Event<void(TQXPrint* sender, int pageNo, TQXFMXCanvas* aCanvas, bool preview,
    const fw::TRectF& pageRect, const fw::TRectF& printAreaRect)>;

/// A printer of fixed page size that needs no device: formatting, previews and page drawing work with it,
/// printing does not.
class TQXVirtualPrinterProperties : public fw::TPersistent {
    FW_CLASS(TQXVirtualPrinterProperties, fw::TPersistent)

public:
    static void Publish(fw::Properties<TQXVirtualPrinterProperties>& table);

    bool Active = false;
    /// In pixels of the virtual printer.
    int PageWidth = 794;
    int PageHeight = 1123;
    /// Not positive: 96.
    int PixelsPerInch = 0;
    /// The canvas to measure on; null: a screen-compatible one. Not owned, not copied by `Assign`.
    fw::TCanvas* Canvas = nullptr;

    int GetActualPixelsPerInchX() const { return PixelsPerInch > 0 ? PixelsPerInch : 96; }
    int GetActualPixelsPerInchY() const { return GetActualPixelsPerInchX(); }
    void Assign(const fw::TPersistent* source) override;
};

/// The resolution asked of a printer that has none chosen yet.
class TQXPrinterDPI : public fw::TPersistent {
    FW_CLASS(TQXPrinterDPI, fw::TPersistent)

public:
    static void Publish(fw::Properties<TQXPrinterDPI>& table);

    int X = 600;
    int Y = 600;

    void Assign(const fw::TPersistent* source) override;
};

class TQXPrint : public TCustomQXPrint {
    FW_CLASS(TQXPrint, TCustomQXPrint)

public:
    explicit TQXPrint(fw::TComponent* owner);
    ~TQXPrint() override;
    static void Publish(fw::Properties<TQXPrint>& table);

    TPrintableQX& Viewer() const;
    TPrintableQXData& PrintData() const;

    // ---- Source and layout ----

    /// Makes `printMe` the source: the printable viewer shares its items, margins, style sheet and
    /// background. Raises EFolianError when it has no style sheet.
    void AssignSource(TCustomFolian* printMe);
    /// Margins, header and footer offsets and the mirroring, facing and title-page switches of the
    /// document; the page size comes from the printer.
    void AssignDocParameters(const TQXDocParameters& docParameters);
    /// A header or footer of a kind over `qxData` (the root data of another viewer, not owned); null removes it.
    void SetHeader(TCustomQXFormattedData* qxData, TQXHFType headerType);
    void SetFooter(TCustomQXFormattedData* qxData, TQXHFType footerType);
    /// Frees the sidenotes laid out in the headers and footers; the documents stay.
    void ClearHeaderFooter();
    void Clear() override;
    /// Converts the margins and the header and footer offsets; `SetUnits` only relabels them.
    void ConvertToUnits(TQXUnits aUnits);
    /// The header (footer) of page `pageNo` as bounds; empty without a normal header (footer), or without
    /// one for that page.
    fw::TRectF GetHeaderRect(int pageNo) const;
    fw::TRectF GetFooterRect(int pageNo) const;

    TCustomFolian* GetSourceFolian() override;
    /// The source lives and its items are unchanged since the last `FormatPages`.
    bool SourceIntact() override;
    int GetOriginalDocumentPixelsPerInch() override { return FPrintMePixelsPerInch; }

    // ---- Formatting ----

    /// Formats all pages; answers the page count, 0 when nothing could be formatted. The options are not read.
    int FormatPages(TQXDisplayOptions printOptions = {});
    /// The platform printer; null when the framework has none.
    static fw::TPrinter* GetPrinter();
    /// Gives a printer without a chosen resolution `BestDPI`, or its first one.
    void AdjustPrinterDPI();

    // ---- Printing and drawing pages (fmxQXPP.Printing.cpp) ----

    void Print(const TQXUnicodeString& title, int copies, bool collate, TQXPageSet pageSet, bool ascending);
    void PrintPages(int firstPgNo, int lastPgNo, const TQXUnicodeString& title, int copies, bool collate,
        TQXPageSet pageSet, bool ascending);
    /// Draws every page onto the printer inside a job that the host opened.
    void ContinuousPrint();
    /// Raises EFolianError with the virtual printer active.
    void ErrorIfVirtual() const;
    void DrawPage(int aPageNo, TQXFMXCanvas& aQXCanvas, bool aPreview);
    /// Draws the page with its top-left corner at (`left`, `top`) of the canvas.
    void DrawPageAt(float left, float top, int aPageNo, TQXFMXCanvas& aQXCanvas, bool aPreview);
    /// Draws the page scaled to the whole bitmap.
    void MakeScaledPreview(int pgNo, fw::TBitmap& bmp);
    /// Sizes the bitmap to the page at 96 pixels per inch and draws the page into it.
    void MakePreview(int pgNo, fw::TBitmap& bmp, const fw::TControl* aControlForDPI = nullptr);

    // ---- PDF through the installed writer ----

    bool SavePDF(const TQXUnicodeString& fileName, PQXPDFMetadata pdfInfo = nullptr);

    // ---- Settings ----

    TQXUnitsRect& Margins() const;
    void SetMargins(const TQXUnitsRect& value);
    TQXLength HeaderY() const;
    void SetHeaderY(TQXLength value);
    TQXLength FooterY() const;
    void SetFooterY(TQXLength value);
    TQXUnits Units() const;
    void SetUnits(TQXUnits value);
    bool MirrorMargins() const;
    void SetMirrorMargins(bool value);
    bool FacingPages() const;
    void SetFacingPages(bool value);
    bool TitlePage() const;
    void SetTitlePage(bool value);
    bool ClipMargins = false;
    TQXFixMarginsMode FixMarginsMode = qxfmmAutoCorrect;
    TQXVirtualPrinterProperties& VirtualPrinter() const { return *FVirtualPrinter; }
    void SetVirtualPrinter(const TQXVirtualPrinterProperties& value) { FVirtualPrinter->Assign(&value); }
    TQXPrinterDPI& BestDPI() const { return *FBestDPI; }
    void SetBestDPI(const TQXPrinterDPI& value) { FBestDPI->Assign(&value); }
    int UnitsPixelsPerInch() const { return FUnitsPixelsPerInch; }

    /// Margins and offsets in whole millimetres.
    int LeftMarginMM() const;
    void SetLeftMarginMM(int value);
    int RightMarginMM() const;
    void SetRightMarginMM(int value);
    int TopMarginMM() const;
    void SetTopMarginMM(int value);
    int BottomMarginMM() const;
    void SetBottomMarginMM(int value);
    int HeaderYMM() const;
    void SetHeaderYMM(int value);
    int FooterYMM() const;
    void SetFooterYMM(int value);

    TQXPrintingEvent OnFormatting;
    TQXPrintingEvent OnSendingToPrinter;
    TQXPagePrepaintEvent OnPagePrepaint;
    TQXPagePrepaintEvent OnPagePostpaint;

protected:
    void Init() override;
    fw::Owned<TCustomPrintableQX> CreateFolian() override;

private:
    /// Formats at `dpi` once the resolution is known: the canvas, notes, pagination, sidenotes, page numbers.
    int RunFormatting(fw::TPrinterDPI dpi);
    int ToMM(TQXLength value) const;
    TQXLength FromMM(int value) const;

    fw::Weak<TCustomFolian> FPrintMe;
    /// The source's item stamp when its pages were last laid out.
    std::uint64_t FPrintMeStamp = 0;
    int FPrintMePixelsPerInch = 96;
    int FUnitsPixelsPerInch = 96;
    fw::Owned<TQXVirtualPrinterProperties> FVirtualPrinter;
    fw::Owned<TQXPrinterDPI> FBestDPI;
};

/// Gives `printer` the page of `docParameters`, size and orientation, so that a document prints on the paper it
/// names: a Letter document on Letter, a landscape one across. Parameters without a page size leave the printer's
/// paper as it is. Call it before the pages are formatted; `TQXPrint::AssignDocParameters` gives the margins.
void AssignDocPaper(fw::TPrinter& printer, const TQXDocParameters& docParameters);

} // namespace folian
