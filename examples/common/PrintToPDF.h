#pragma once

// Printing a viewer's document into a PDF file through the headless host's printer, as the example
// programs do.

#include "HeaderFooters.h"

#include "document/fmxQXDocParams.h"
#include "framework/core/fwStrUtils.h"
#include "hosts/headless/fwHeadlessHost.h"
#include "hosts/headless/fwHeadlessPrinter.h"
#include "printing/fmxQXPP.h"
#include "viewer/fmxFolian.h"

#include <filesystem>
#include <memory>
#include <string>
#include <system_error>

namespace examples {

/// Prints the document's pages into `fileName` through the host's printer: the paper of the document's
/// parameters (A4 without them), its margins, header and footer distances and its headers and footers. An
/// empty document gives one blank page.
inline bool PrintToPDF(folian::TFolian& viewer, fw::THeadlessHost& host, const std::string& fileName)
{
    fw::Owned<folian::TQXPrint> print = fw::Make<folian::TQXPrint>(nullptr);
    host.PrinterDevice = std::make_unique<fw::THeadlessPrinter>(fw::PaperA4);
    if (viewer.DocParametersAssigned()) {
        folian::AssignDocPaper(*host.PrinterDevice, *viewer.DocParameters());
        print->AssignDocParameters(*viewer.DocParameters());
    }
    host.PrinterDevice->OutputFile = fileName;
    viewer.Format();
    print->AssignSource(&viewer);
    PrintHeadersAndFooters(viewer, *print);
    if (print->FormatPages() > 0)
        print->Print(fw::Utf8ToUnicode(fileName), 1, false, folian::qxpsAll, true);
    else if (viewer.QXData()->GetItemCount() == 0) {
        // A document without items has no pages to lay out; its PDF is one blank page of its paper.
        host.PrinterDevice->Title = fw::Utf8ToUnicode(fileName);
        host.PrinterDevice->BeginDoc();
        host.PrinterDevice->EndDoc();
    } else
        return false;
    std::error_code error;
    return !host.PrinterDevice->Jobs().empty() && std::filesystem::file_size(fileName, error) > 0 && !error;
}

} // namespace examples
