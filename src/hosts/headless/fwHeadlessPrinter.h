#pragma once

// The printer of the headless host: a job becomes a PDF file that the application names. Every finished job is also
// kept, so that a caller can look at what was sent.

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

    /// Each finished job is written to this file; empty: kept only in `Jobs`.
    std::string OutputFile;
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
