// HiDPI: with a window scale of 2 the canvas draws in logical units on twice as many device pixels. GTK
// takes its scale when it starts, so this runs in a process of its own.

#include "HostFixture.h"

#include "framework/core/fwStrUtils.h"
#include "framework/drawing/fwBitmap.h"
#include "framework/drawing/fwCanvas.h"

#include <gtk/gtk.h>

#include <cstdio>
#include <cstdlib>

// Last: X11's macros would otherwise spoil the headers after it.
#include <gdk/gdkx.h>

namespace fw::gtk::test {
namespace {

class Square : public TControl {
    FW_CLASS(Square, TControl)

public:
    float SeenScale = 0;

protected:
    void Paint(TCanvas& canvas, const TRectF&) override
    {
        SeenScale = canvas.Scale();
        canvas.Fill().Color = 0xFFE02020;
        canvas.FillRect({10, 10, 20, 20});
    }
};

TEST(GtkHostScaled, PaintsAtTheScale)
{
    if (!std::getenv("FOLIAN_GTK_SCALE_CHILD"))
        GTEST_SKIP() << "only run by GtkHostTest.HiDpi";
    TGtkHost host;
    SetHost(&host);
    {
        auto form = Make<TForm>();
        form->SetBounds(50, 50, 100, 80);
        auto* square = form->AddChild(Make<Square>());
        square->SetBounds(0, 0, 100, 80);
        form->Show();
        auto* widget = static_cast<GtkWidget*>(host.FormWidget(*form));
        ASSERT_TRUE(PumpUntil([&] { return square->SeenScale > 0; }));
        Pump(100);
        EXPECT_EQ(form->Window()->Scale(), 2);
        EXPECT_EQ(square->SeenScale, 2);
        std::string xid = std::to_string(gdk_x11_window_get_xid(gtk_widget_get_window(widget)));
        std::string shot = ScreenshotPath("scaled");
        ChildProcess import;
        ASSERT_TRUE(RunOutside(import, {"import", "-window", xid, shot}));
        TBitmap screen;
        screen.LoadFromFile(shot);
        std::remove(shot.c_str());
        EXPECT_EQ(screen.Width(), 200);
        EXPECT_EQ(screen.Pixel(30, 30), 0xFFE02020u); // logical (15, 15)
        EXPECT_EQ(screen.Pixel(19, 30), 0xFFFFFFFFu); // logical (9.5, 15)
        EXPECT_EQ(screen.Pixel(41, 30), 0xFFFFFFFFu); // logical (20.5, 15)
    }
    SetHost(nullptr);
}

TEST_F(GtkHostTest, HiDpi)
{
    if (!ProgramInstalled("import"))
        GTEST_SKIP() << "import (ImageMagick) is not installed";
    ChildProcess child;
    ASSERT_TRUE(RunOutside(child,
        {"env", "GDK_SCALE=2", "FOLIAN_GTK_SCALE_CHILD=1", TestProgram(), "--gtest_filter=GtkHostScaled.*"}, {},
        30000));
    EXPECT_EQ(child.ExitCode(), 0) << child.Output();
}

} // namespace
} // namespace fw::gtk::test
