// Sending pages to the printer: ranges, page sets, copies, collation and order.

#include "PrintComponentFixture.h"

#include "foundation/fmxQXClasses.h"

namespace folian::testing {
namespace {

// Sends laid-out documents to a headless printer and checks which pages went out, in what order,
// and what the printer recorded as jobs. The callback sorts progress into page numbers in one list
// and the other steps in a second; both keep growing from job to job unless a test clears them.
// The virtual printer is switched off up front, because printing with it active throws once a real
// printer is installed.
class PrintJobTest : public PrintComponentTest {
protected:
    PrintJobTest()
    {
        Print->VirtualPrinter().Active = false;
        Print->OnSendingToPrinter = [this](TCustomFolian*, int page, TQXPrintingStep step) {
            if (step == qxpsProceeding)
                Sent.push_back(page);
            else
                Steps.push_back(step);
        };
    }

    /// A document of `pages` pages on a new printer.
    fw::THeadlessPrinter& Paginate(int pages, bool deviceCopies = false)
    {
        fw::THeadlessPrinter& printer = InstallPrinter(deviceCopies);
        // The run comes before any text is added, so a document that is already long enough stays
        // as it is; later cases reuse it on a new printer.
        for (int tries = 0; tries < 50 && FormatPages() < pages; ++tries)
            AddLines(20);
        EXPECT_EQ(Print->PagesCount(), pages);
        return printer;
    }

    std::vector<int> Sent;
    std::vector<TQXPrintingStep> Steps;
};

TEST_F(PrintJobTest, PageSetsCopiesCollationAndOrder)
{
    struct Case {
        const char* name;
        int first;
        int last;
        int copies;
        bool collate;
        TQXPageSet pageSet;
        bool ascending;
        bool deviceCopies;
        std::vector<int> sent;
        int sheets;
        int deviceCopiesAsked;
    };
    // An empty selection, such as the even pages of 3..3, starts no job, marked by -1 sheets. Zero
    // copies do start one, with one sheet and no page sent. Uncollated copies are repeated page by
    // page, 2 pages x 3 = 6 sheets, unless the device copies: then each page goes once and the
    // device is asked for 3.
    const Case cases[] = {
        {"odd of 2..7", 2, 7, 1, false, qxpsOdd, true, false, {3, 5, 7}, 3, 1},
        {"even of 3..3", 3, 3, 1, false, qxpsEven, true, false, {}, -1, 1},
        {"collated copies", 1, 3, 3, true, qxpsAll, true, false, {1, 2, 3, 1, 2, 3, 1, 2, 3}, 9, 1},
        {"uncollated, device cannot copy", 1, 2, 3, false, qxpsAll, true, false, {1, 1, 1, 2, 2, 2}, 6, 1},
        {"uncollated, device copies", 1, 3, 3, false, qxpsAll, true, true, {1, 2, 3}, 3, 3},
        {"descending", 1, 3, 1, false, qxpsAll, false, false, {3, 2, 1}, 3, 1},
        {"no copies", 1, 3, 0, false, qxpsAll, true, false, {}, 1, 1},
        {"range narrowed to the document", -4, 99, 1, false, qxpsAll, true, false, {1, 2, 3, 4, 5, 6, 7}, 7, 1},
    };
    for (const Case& c : cases) {
        fw::THeadlessPrinter& printer = Paginate(7, c.deviceCopies);
        Sent.clear();
        Steps.clear();
        Print->PrintPages(c.first, c.last, u"Job", c.copies, c.collate, c.pageSet, c.ascending);
        EXPECT_EQ(Sent, c.sent) << c.name;
        if (c.sheets < 0) {
            EXPECT_TRUE(printer.Jobs().empty()) << c.name;
            EXPECT_TRUE(Steps.empty()) << c.name;
            continue;
        }
        ASSERT_EQ(printer.Jobs().size(), 1u) << c.name;
        // A sheet per page sent, with no page opened after the last.
        EXPECT_EQ(printer.Jobs()[0].PageCount, c.sheets) << c.name;
        EXPECT_EQ(printer.Jobs()[0].Copies, c.deviceCopiesAsked) << c.name;
        EXPECT_EQ(printer.Jobs()[0].Title, u"Job") << c.name;
        EXPECT_EQ(printer.Copies(), 1) << c.name << ": the host's copies are back";
        EXPECT_EQ(Steps, (std::vector<TQXPrintingStep>{qxpsStarting, qxpsFinished})) << c.name;
    }
}

TEST_F(PrintJobTest, NothingWithoutAPrinterAndAnErrorOnTheVirtualOne)
{
    AddLines(3);
    Print->VirtualPrinter().Active = true;
    FormatPages();
    Print->Print(u"Job", 1, false, qxpsAll, true);
    EXPECT_TRUE(Sent.empty());
    EXPECT_TRUE(Steps.empty());

    // The virtual printer is still active and the pages were laid out on it; with a printer
    // present the same call now throws before a job starts.
    fw::THeadlessPrinter& printer = InstallPrinter();
    EXPECT_THROW(Print->Print(u"Job", 1, false, qxpsAll, true), EFolianError);
    EXPECT_TRUE(printer.Jobs().empty());
}

TEST_F(PrintJobTest, ThePdfHoldsTheSentPages)
{
    fw::THeadlessPrinter& printer = Paginate(3);
    Print->Print(u"Job", 1, false, qxpsAll, true);
    ASSERT_EQ(printer.Jobs().size(), 1u);
    const std::string& pdf = printer.Jobs()[0].Pdf;
    // Searching backwards from position 0 can match only at the very start, so this tests the
    // prefix.
    EXPECT_EQ(pdf.rfind("%PDF", 0), 0u);
    EXPECT_NE(pdf.find("/Count 3"), std::string::npos);
}

TEST_F(PrintJobTest, BestDPIOnlyWhenThePrinterHasNoResolutionYet)
{
    fw::THeadlessPrinter& printer = InstallPrinter();
    Print->BestDPI().X = 300;
    Print->BestDPI().Y = 300;
    AddLines(2);
    FormatPages();
    EXPECT_EQ(printer.ActiveDPI(), (fw::TPrinterDPI{300, 300}));
    EXPECT_EQ(Data().PrnSad.ppixDevice, 300);

    fw::THeadlessPrinter& chosen = InstallPrinter();
    // Index 0 is 600 x 600 in the fixture's list. The preferred 300 is still set but must not
    // replace a resolution already chosen.
    chosen.SetActiveDPIIndex(0);
    FormatPages();
    EXPECT_EQ(chosen.ActiveDPI(), (fw::TPrinterDPI{600, 600}));
}

} // namespace
} // namespace folian::testing
