#include "hosts/headless/fwHeadlessPrinter.h"

#include "framework/core/fwStream.h"

namespace fw {

THeadlessPrinter::THeadlessPrinter(TSizeF paperSize, std::vector<TPrinterDPI> resolutions, bool deviceCopies)
    : TPrinter(paperSize,
        resolutions.empty() ? std::vector<TPrinterDPI>{{600, 600}, {300, 300}, {150, 150}} : std::move(resolutions),
        deviceCopies)
{
}

void THeadlessPrinter::Deliver(TPrintJob job)
{
    if (!OutputFile.empty()) {
        TFileStream file(OutputFile, fmCreate);
        file.WriteBuffer(job.Pdf.data(), std::int64_t(job.Pdf.size()));
        file.Close();
    }
    FJobs.push_back(std::move(job));
    if (OnJob)
        OnJob(FJobs.back());
}

} // namespace fw
