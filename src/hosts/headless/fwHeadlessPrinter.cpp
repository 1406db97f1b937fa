#include "hosts/headless/fwHeadlessPrinter.h"

#include "framework/core/fwStream.h"

#include <filesystem>
#include <string>

namespace fw {

THeadlessPrinter::THeadlessPrinter(TSizeF paperSize, std::vector<TPrinterDPI> resolutions, bool deviceCopies)
    : TPrinter(paperSize,
        resolutions.empty() ? std::vector<TPrinterDPI>{{600, 600}, {300, 300}, {150, 150}} : std::move(resolutions),
        deviceCopies)
{
}

std::string THeadlessPrinter::PagePictureFile(int page) const
{
    std::filesystem::path path(OutputFile);
    path.replace_extension();
    return path.string() + "-" + std::to_string(page) + ".png";
}

void THeadlessPrinter::Deliver(TPrintJob job)
{
    auto write = [](const std::string& fileName, const std::string& bytes) {
        TFileStream file(fileName, fmCreate);
        file.WriteBuffer(bytes.data(), std::int64_t(bytes.size()));
        file.Close();
    };
    if (!OutputFile.empty()) {
        write(OutputFile, job.Pdf);
        for (std::size_t i = 0; i < job.PagePictures.size(); ++i)
            write(PagePictureFile(int(i) + 1), job.PagePictures[i]);
    }
    FJobs.push_back(std::move(job));
    if (OnJob)
        OnJob(FJobs.back());
}

} // namespace fw
