// A report generated on the worker thread into a viewer shown in a real window: the run's end reaches the
// window's event loop, and the filled document is painted there.

#include "HostFixture.h"

#include "report/generator/GeneratorFixture.h"

#include "framework/drawing/fwBitmap.h"
#include "style/fmxQXStyle.h"
#include "viewer/fmxFolian.h"

#include <cstdio>
#include <optional>

namespace fw::gtk::test {
namespace {

using namespace folian;
using namespace tabulon;

TEST_F(GtkHostTest, AReportRunOnTheWorkerFillsTheViewerInItsWindow)
{
    // The style is declared before the form and the generator after it. Locals are destroyed in
    // reverse order, so the generator goes first, then the form with its viewer, and the style
    // they draw with goes last.
    Owned<TQXStyle> style = Make<TQXStyle>(nullptr);
    Owned<TForm> form = Make<TForm>();
    form->SetCaption(u"Report");
    form->SetBounds(40, 30, 420, 220);
    TFolian* viewer = form->AddChild(Make<TFolian>());
    viewer->SetBounds(0, 0, 420, 220);
    viewer->SetStyle(style.get());
    form->Show();
    viewer->AddNL(u"Orders", 0, 0);
    viewer->AddNL(u"{$header}", 0, 0);
    viewer->AddNL(u"{Name} takes {Qty}", 0, 0);
    QXReportStartup();
    QXReportSetRootDataQuery(viewer, u"orders", false);

    Owned<TQXReportGenerator> generator = Make<TQXReportGenerator>(nullptr);
    generator->OnCreateQueryProcessor = [](TCustomQXReportGenerator*, UnicodeView,
                                            Owned<TQXReportQueryProcessor>& processor) {
        // Supplies two fixed rows in place of a database; the values stand in the order of the
        // field names, so Ann has Qty 2 and Bob has Qty 5.
        processor = Make<tabulon::testing::TRowsProcessor>(std::vector<UnicodeString>{u"Name", u"Qty"},
            std::vector<tabulon::testing::Row>{{Variant(u"Ann"), Variant(2)}, {Variant(u"Bob"), Variant(5)}}, true);
    };
    // Empty until OnGenerated is called, which keeps a run that has not ended apart from one that
    // ended with false.
    std::optional<bool> generated;
    generator->OnGenerated = [&](TObject*, bool res) { generated = res; };
    ASSERT_TRUE(generator->Execute(viewer, true));
    ASSERT_TRUE(PumpUntil([&] { return generated.has_value(); }));
    EXPECT_TRUE(*generated);
    // Item 0 is the "Orders" line. The `{$header}` marker leaves no item of its own, and the line
    // after it is repeated for each row, so the rows start at item 1.
    EXPECT_EQ(viewer->QXData()->GetItemTextW(1), u"Ann takes 2");
    EXPECT_EQ(viewer->QXData()->GetItemTextW(2), u"Bob takes 5");

    viewer->Format();
    viewer->Repaint();
    Pump(300);
    if (ProgramInstalled("import")) {
        // The filled lines are painted: some pixels of the viewer are dark.
        const std::string shot = ScreenshotPath("report");
        Outside({"import", "-window", "root", shot});
        TBitmap screen;
        screen.LoadFromFile(shot);
        std::remove(shot.c_str());
        const TPointF origin = form->Window()->ClientToScreen({0, 0});
        int dark = 0;
        for (int y = 0; y < 80; ++y)
            for (int x = 0; x < 200; ++x)
                if ((screen.Pixel(Round(origin.X) + x, Round(origin.Y) + y) & 0xFF) < 0x80)
                    ++dark;
        EXPECT_GT(dark, 50);
    }
}

} // namespace
} // namespace fw::gtk::test
