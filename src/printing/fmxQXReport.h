#pragma once

// The report helper: a print component that lays out a document of its own for one width and cuts it into
// pages whose heights the host chooses one page at a time, then draws any page on any canvas at any place.
//
//     helper->Folian()->... fill the document ...
//     helper->Init(&canvas, width);                 // measures on `canvas`, which stays in use until the end
//     while (helper->FormatNextPage(height)) { }    // each call may give its own height
//     helper->DrawPageAt(x, y, 1, &canvas, false, height, false);
//
// Footnotes are placed on the pages, endnotes follow the last page, and page numbers can be changed through
// `OnGetPageNumber`. Lengths are pixels of the target resolution (`TargetPixelsPerInchX` and `...Y`, 96 when
// either is 0).

#include "printing/fmxCQXPP.h"
#include "printing/fmxPtQXData.Main.h"
#include "printing/fmxPtblQX.h"

#include <cstdint>

namespace fw {
class TCanvas;
} // namespace fw

namespace folian {

class TQXReportHelper;

/// Lets a host change the number shown on page `pageNo`.
using TQXGetPageNumberEvent = fw::Event<void(TQXReportHelper* sender, int pageNo, int& dispPageNo)>;

/// The document of a report helper: a main printable document that owns its items and is paginated one
/// page at a time, each page with the height that its call gives.
class TReportQXData : public TCustomMainPtblQXData {
    FW_CLASS(TReportQXData, TCustomMainPtblQXData)

public:
    explicit TReportQXData(TCustomFolian* aFolian);

    /// Where pagination stands: the next draw item, the offsets of the page being filled, and whether an
    /// item is being printed in parts.
    TQXPaginationState Pagination;
    /// The height of the page being laid out or drawn: the last one given.
    float CurHeight = 0;
    /// The least line width that pagination uses: 1, or less on a canvas that is scaled up.
    float FMinLineWidth = 1;
    bool FAllowTransparentDrawing = false;

    int DrawItemNo() const { return Pagination.i; }

    /// Forgets the pages (and the endnote pages) laid out so far; the formatting of the document stays.
    void Reset();
    /// Formats the document for pages `pageWidth` wide, measuring on `qxCanvas`.
    void Init(TQXFMXCanvas& qxCanvas, float pageWidth);
    /// The viewer's top and bottom margins become space kept free on every page (`TmpTMPix`, `TmpBMPix`)
    /// instead of space above and below the whole document; `RestoreMargins` gives them back.
    void StoreMargins();
    void RestoreMargins();
    /// Every draw item is placed (also true for an empty document).
    bool Finished() const;
    /// Lays out the next page, `maxHeight` high; false when the document was finished already.
    bool FormatNextPage(float maxHeight);

    bool ShareItems() const override { return false; }
    void GetSADForFormatting(TQXScreenAndDevice& sad) override;
    float GetContentHeightForPage(int pageNo) override;
    bool AllowTransparentDrawing() override { return FAllowTransparentDrawing; }
    float GetPageWidth() override;
    float GetPageHeight() override { return CurHeight; }
    /// The page's height rather than the hidden viewer's: rotated and vertical layouts measure with it.
    float GetHeight() override { return CurHeight; }

protected:
    using TCustomMainPtblQXData::Init;

private:
    TQXReportHelper& Helper() const;
};

/// The hidden viewer of a report helper. It holds the document itself, and is formatted only through the
/// helper's `Init`.
class TReportFolian : public TCustomPrintableQX {
    FW_CLASS(TReportFolian, TCustomPrintableQX)

public:
    explicit TReportFolian(fw::TComponent* owner);
    static void Publish(fw::Properties<TReportFolian>& table);

    TReportQXData& ReportData() const;
    /// Refused: raises EFolianError. The helper's `Init` formats the document.
    void Format();
    /// The forced formatting of the helper's `Init`, measuring on `canvas`.
    void FormatForPages(fw::TCanvas* canvas);

    // Read-only views for streaming and the designer: the client size and the place.
    float PublishedWidth() const { return ClientWidth(); }
    float PublishedHeight() const { return ClientHeight(); }
    float PublishedLeft() const { return Position().X; }
    float PublishedTop() const { return Position().Y; }

protected:
    void Init() override;
    fw::ClassRef<TFolianQXData> GetDataClass() override;
    /// Only stores the mode: nothing is formatted again.
    void SetBiDiModeQX(TQXBiDiMode value) override;
};

class TQXReportHelper : public TCustomQXPrint {
    FW_CLASS(TQXReportHelper, TCustomQXPrint)

public:
    explicit TQXReportHelper(fw::TComponent* owner = nullptr);
    static void Publish(fw::Properties<TQXReportHelper>& table);

    TReportFolian* Folian() const;
    TReportQXData& ReportData() const;

    /// Makes a fresh layout for pages `pageWidth` wide, measuring on `canvas`, which must stay valid until the
    /// last page has been laid out. EFolianError when the document has no style sheet.
    void Init(fw::TCanvas* canvas, float pageWidth);
    /// Lays out the next page with a content height of `maxHeight`; false when nothing was left (or before
    /// `Init`, or after an edit of the document since). The call that places the last page also places the
    /// footnotes and lays out the endnotes.
    bool FormatNextPage(float maxHeight);
    bool Finished() const;
    /// Forgets the pages; the next `FormatNextPage` starts at the top of the document again.
    void Reset();
    /// Draws page `pageNo` at the canvas's current origin, `height` high. EFolianError without a style sheet.
    void DrawPage(int pageNo, fw::TCanvas* canvas, bool preview, float height);
    /// Draws page `pageNo` with its top-left corner at (left, top), relative to the canvas's window origin
    /// when `relativeToCurrentOrigin`. Nothing without a style sheet.
    void DrawPageAt(float left, float top, int pageNo, fw::TCanvas* canvas, bool preview, float height,
        bool relativeToCurrentOrigin);
    /// The height used on the last page, with the space kept free above and below it.
    float GetLastPageHeight() const;
    /// Measures page-number fields again for every page; call it after changing `PageNoFromNumber` or
    /// `OnGetPageNumber`.
    void UpdatePageNumbers();
    /// Through the installed PDF writer; false when there is none.
    bool SavePDF(const TQXUnicodeString& fileName, int pageWidth, int pageHeight, PQXPDFMetadata pdfInfo);

    int GetDispPageNo(int pageNo) override;
    int GetOriginalDocumentPixelsPerInch() override { return FOriginalDocumentPixelsPerInch; }
    /// The document's items are as `Init` laid them out; after an edit nothing is drawn until the next `Init`.
    bool SourceIntact() override;

    bool AllowTransparentDrawing() const;
    void SetAllowTransparentDrawing(bool value);
    /// The resolution of the document's style-sheet units.
    int OriginalDocumentPixelsPerInch() const { return FOriginalDocumentPixelsPerInch; }
    void SetOriginalDocumentPixelsPerInch(int value) { FOriginalDocumentPixelsPerInch = value; }
    /// The resolution of the output; 0 means 96, and both must be set for either to count.
    int TargetPixelsPerInchX() const { return FTargetPixelsPerInchX; }
    void SetTargetPixelsPerInchX(int value) { FTargetPixelsPerInchX = value; }
    int TargetPixelsPerInchY() const { return FTargetPixelsPerInchY; }
    void SetTargetPixelsPerInchY(int value) { FTargetPixelsPerInchY = value; }
    TQXGetPageNumberEvent OnGetPageNumber;

protected:
    void Init() override;
    fw::Owned<TCustomPrintableQX> CreateFolian() override;
    void DoDrawPage(int pageNo, TQXFMXCanvas& qxCanvas, bool preview, float height);

private:
    TQXStyle& CheckedStyle() const;
    /// Places the footnotes and lays out the endnotes once the last page is placed.
    void CompleteLayout();

    /// The stamp of the document's items when `Init` laid them out.
    std::uint64_t FLaidStamp = 0;
    int FOriginalDocumentPixelsPerInch = 96;
    int FTargetPixelsPerInchX = 0;
    int FTargetPixelsPerInchY = 0;
};

} // namespace folian
