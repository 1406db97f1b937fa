#pragma once

// The printer of the headless host: a job becomes a PDF file that the application names, and on request a PNG
// picture of every page beside it. Every finished job is also kept, so that a caller can look at what was sent.

#include "framework/drawing/fwPrinter.h"

#include <functional>
#include <string>
#include <vector>

namespace fw {

/// A4 in points.
inline constexpr TSizeF PaperA4{595.2756f, 841.8898f};

class THeadlessPrinter final : public TPrinter {
public:
    /// Paper of `paperSize` points offering `resolutions` (600, 300 and 150 per inch unless given).
    explicit THeadlessPrinter(
        TSizeF paperSize = PaperA4, std::vector<TPrinterDPI> resolutions = {}, bool deviceCopies = false);

    /// Each finished job is written to this file; empty: kept only in `Jobs`. With `PagePicturesPerInch`
    /// set, page n is also written beside it, as the file's name without its extension, "-n" and ".png".
    std::string OutputFile;
    /// The file that page `page` (from 1) of a job is pictured in.
    std::string PagePictureFile(int page) const;
    /// Told of every finished job after it was written.
    std::function<void(const TPrintJob& job)> OnJob;

    /// The finished jobs, oldest first.
    const std::vector<TPrintJob>& Jobs() const { return FJobs; }
    void ClearJobs() { FJobs.clear(); }

protected:
    void Deliver(TPrintJob job) override;

private:
    std::vector<TPrintJob> FJobs;
};

} // namespace fw
