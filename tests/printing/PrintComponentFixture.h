#pragma once

// A source viewer on a form of the headless host and a print component over it. Pages are laid out on the
// virtual printer unless a test installs a printer in the host (`InstallPrinter`).

#include "hosts/headless/fwHeadlessHost.h"
#include "hosts/headless/fwHeadlessPrinter.h"
#include "printing/fmxPtQXData.Main.h"
#include "printing/fmxPtQXData.Rect.h"
#include "printing/fmxPtblQX.h"
#include "printing/fmxQXPP.h"
#include "style/fmxQXStyle.h"
#include "viewer/fmxFolian.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace folian::testing {

class PrintComponentTest : public ::testing::Test {
protected:
    PrintComponentTest()
    {
        Form->SetBounds(0, 0, 500, 500);
        Viewer = Form->AddChild(fw::Make<TFolian>());
        Viewer->SetStyle(Style.get());
        Form->Show();
        Print->VirtualPrinter().Active = true;
    }

    /// Lines of text, each its own paragraph of style 0.
    void AddLines(int count, const char16_t* text = u"Line of text")
    {
        for (int i = 0; i < count; ++i)
            Viewer->AddNL(text, 0, 0);
    }

    /// Formats the source and the pages; answers the page count.
    int FormatPages()
    {
        Viewer->Format();
        Print->AssignSource(Viewer);
        return Print->FormatPages();
    }

    TPrintableQXData& Data() const { return Print->PrintData(); }

    /// A4 at 600 or 300 pixels per inch, none chosen yet.
    fw::THeadlessPrinter& InstallPrinter(bool deviceCopies = false)
    {
        Host.PrinterDevice = std::make_unique<fw::THeadlessPrinter>(
            fw::PaperA4, std::vector<fw::TPrinterDPI>{{600, 600}, {300, 300}}, deviceCopies);
        return *Host.PrinterDevice;
    }

    fw::THeadlessHost Host;
    fw::Owned<fw::TForm> Form = fw::Make<fw::TForm>();
    fw::Owned<TQXStyle> Style = fw::Make<TQXStyle>(nullptr);
    TFolian* Viewer = nullptr;
    fw::Owned<TQXPrint> Print = fw::Make<TQXPrint>(nullptr);
};

} // namespace folian::testing
