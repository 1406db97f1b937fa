#pragma once

// The printer: a device with a paper size and a choice of resolutions, and a print job drawn onto it.
//
// A job is push-style. `BeginDoc` opens a PDF document; pages are drawn in device pixels on `Canvas()` (a
// `TPdfCanvas` scaled from device pixels to points), `NewPage` closes a page and opens the next, and `EndDoc`
// finishes the document and hands it, with its title and copies, to `Deliver`. What delivering means is the
// host's: the headless host writes a file, the GTK host sends it to the print system. Outside a job `Canvas()`
// is the measuring canvas, on which a document can be formatted for the printer without printing.
//
// Who owns what. The host owns its printer (`Host::Printer()`); the printer owns the canvas of a running job,
// which lives from `BeginDoc` to `EndDoc` or `Abort`. Everything here runs on the main thread.

#include "framework/core/fwException.h"
#include "framework/drawing/fwGeometry.h"
#include "framework/drawing/fwPrinterTypes.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace fw {

class TCanvas;
class TPdfCanvas;

/// A printer operation out of order (a page outside a job, a second `BeginDoc`), or no printer at all.
class EPrinter : public Exception {
    using Exception::Exception;
};

/// A resolution that a printer offers, in device pixels per inch.
struct TPrinterDPI {
    int X = 0;
    int Y = 0;
    friend bool operator==(const TPrinterDPI&, const TPrinterDPI&) = default;
};

/// A finished print job as the printer hands it over.
struct TPrintJob {
    UnicodeString Title;
    int Copies = 1; ///< Copies the device is to make of each page; 1 when the caller sent the copies itself.
    int PageCount = 0;
    std::string Pdf; ///< The whole document.
    /// PNG pictures of the pages in order, when the printer was asked for them (`PagePicturesPerInch`).
    std::vector<std::string> PagePictures;
};

class TPrinter {
public:
    /// A printer for paper of `paperSize` points (1/72 inch) offering `resolutions`; none is active yet.
    /// `deviceCopies` tells whether the device makes copies of a page itself.
    TPrinter(TSizeF paperSize, std::vector<TPrinterDPI> resolutions, bool deviceCopies);
    TPrinter(const TPrinter&) = delete;
    TPrinter& operator=(const TPrinter&) = delete;
    virtual ~TPrinter();

    // ---- Device ----

    /// The paper in points as it lies (landscape swaps the sides).
    TSizeF PaperSize() const;
    void SetPaperSize(TSizeF points);
    TPrinterOrientation Orientation() const { return FOrientation; }
    void SetOrientation(TPrinterOrientation value);
    /// The page in device pixels at the active resolution (72 per inch while none is active); at least 1.
    int PageWidth() const;
    int PageHeight() const;

    int DPICount() const { return static_cast<int>(FResolutions.size()); }
    /// The resolution at `index` (0-based); `EPrinter` outside 0 .. `DPICount()` - 1.
    TPrinterDPI DPI(int index) const;
    /// -1 while no resolution is active.
    int ActiveDPIIndex() const { return FActiveDPI; }
    /// Makes a resolution active; -1 makes none active. `EPrinter` for any other index outside the list.
    void SetActiveDPIIndex(int index);
    /// The active resolution; 72 x 72 while none is active.
    TPrinterDPI ActiveDPI() const;
    /// Makes the offered resolution (x, y) active; false, changing nothing, when the device does not offer it.
    bool SelectDPI(int x, int y);

    // ---- Job settings ----

    UnicodeString Title;
    /// Above 0: each job also holds a PNG picture of every page at this many pixels per inch.
    float PagePicturesPerInch = 0;
    /// Copies of each page that the device is asked for; at least 1.
    int Copies() const { return FCopies; }
    void SetCopies(int value);
    /// Whether the device makes the copies of a page itself (else a caller sends every copy).
    bool SupportsCopies() const { return FDeviceCopies; }

    // ---- The job ----

    /// Opens a job on its first page; `EPrinter` while one runs.
    void BeginDoc();
    /// Closes the current page and opens the next; `EPrinter` outside a job.
    void NewPage();
    /// Finishes the job and delivers it; `EPrinter` outside a job. The job is closed also when delivering
    /// fails, and the failure propagates.
    void EndDoc();
    /// Drops a running job without delivering it; nothing outside a job.
    void Abort();
    bool Printing() const { return FCanvas != nullptr; }
    /// Pages opened so far in the running job, or of the last job.
    int PageNumber() const { return FPageNumber; }

    /// The canvas of the running job in device pixels, else the measuring canvas.
    TCanvas& Canvas();

protected:
    /// Takes a finished job; the printer is no longer printing when it is called.
    virtual void Deliver(TPrintJob job) = 0;

private:
    TSizeF PagePoints() const;
    void OpenPageTransform();

    TSizeF FPaper;
    TPrinterOrientation FOrientation = poPortrait;
    std::vector<TPrinterDPI> FResolutions;
    int FActiveDPI = -1;
    int FCopies = 1;
    bool FDeviceCopies = false;
    int FPageNumber = 0;
    std::string FBuffer;
    std::vector<std::string> FPagePictures;
    std::unique_ptr<TPdfCanvas> FCanvas;
};

} // namespace fw
