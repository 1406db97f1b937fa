/*
 * Drives a TGtkHost from outside and from within: real keyboard and mouse input through xdotool,
 * clipboard exchange with xclip, timers, queued calls and the event loop. Effects arrive only
 * while events are served, so most checks first wait with PumpUntil. The Recorder's counts run on
 * through the input test, which means that each expected number includes the steps before it. The
 * last test uses no fixture and runs this program again as a child without a display.
 */
#include "HostFixture.h"

#include "framework/core/fwStrUtils.h"
#include "framework/core/fwThread.h"
#include "framework/drawing/fwBitmap.h"
#include "framework/drawing/fwCanvas.h"

#include <gtk/gtk.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>
#include <unistd.h>

namespace fw::gtk::test {
namespace {

TEST_F(GtkHostTest, RealWindowTakesTypingClicksAndTheWheel)
{
    ShownForm shown(*host);
    Recorder& recorder = *shown.Control;
    ASSERT_NE(shown.Xid, 0u);

    // The window is on the screen with what the control painted.
    if (ProgramInstalled("import")) {
        std::string shot = ScreenshotPath("window");
        Outside({"import", "-window", "root", shot});
        TBitmap screen;
        screen.LoadFromFile(shot);
        std::remove(shot.c_str());
        // The screenshot covers the whole screen, so the form's client origin is added to each
        // point. The form is 320 by 200, which puts (160, 100) in its middle, inside the
        // Recorder's fill. That fill leaves a margin of 20, so (5, 5) shows the white of the form.
        TPointF origin = shown.Form->Window()->ClientToScreen({0, 0});
        EXPECT_EQ(screen.Pixel(Round(origin.X) + 160, Round(origin.Y) + 100), 0xFF2060C0u);
        EXPECT_EQ(screen.Pixel(Round(origin.X) + 5, Round(origin.Y) + 5), 0xFFFFFFFFu);
    }

    Outside({"xdotool", "windowfocus", "--sync", shown.Window()});
    Outside({"xdotool", "type", "--delay", "30", "Hé!"});
    // Typed holds UTF-16 units, and "Hé!" makes three of them. Keys holds key codes instead, where
    // the letter H appears as 'H'.
    EXPECT_TRUE(PumpUntil([&] { return recorder.Typed.size() >= 3; }));
    EXPECT_EQ(recorder.Typed, u"Hé!");
    EXPECT_NE(std::find(recorder.Keys.begin(), recorder.Keys.end(), 'H'), recorder.Keys.end());
    Outside({"xdotool", "key", "ctrl"}); // Ctrl alone comes down too
    // 17 is the virtual key code of Ctrl. The typing before has filled Keys, so back() has an
    // element to return.
    EXPECT_TRUE(PumpUntil([&] { return recorder.Keys.back() == 17; }));

    Outside({"xdotool", "mousemove", "--window", shown.Window(), "100", "80", "click", "1"});
    EXPECT_TRUE(PumpUntil([&] { return recorder.Clicks == 1; }));
    EXPECT_EQ(recorder.Downs, 1);
    EXPECT_EQ(recorder.LastDown, (TPointF{100, 80}));

    // Two more presses after the single click: Downs goes from 1 to 3, and only the second of the
    // pair counts as double.
    Outside({"xdotool", "click", "--repeat", "2", "--delay", "60", "1"});
    EXPECT_TRUE(PumpUntil([&] { return recorder.DoubleClicks == 1; }));
    EXPECT_EQ(recorder.Downs, 3);
    EXPECT_EQ(recorder.DoubleDowns, 1);

    // A triple click brings no second double click: GTK's extra events don't reach the form.
    Pump(600);
    // The pause before this keeps the series apart from the previous double click. Three presses
    // take Downs from 3 to 6, while DoubleClicks rises only from 1 to 2.
    Outside({"xdotool", "click", "--repeat", "3", "--delay", "60", "1"});
    Pump(300);
    EXPECT_EQ(recorder.Downs, 6);
    EXPECT_EQ(recorder.DoubleClicks, 2);

    // On X the wheel is a pair of buttons: 5 turns down, 4 turns up. One notch is a delta of 120,
    // negative for down.
    Outside({"xdotool", "click", "5", "click", "4"});
    EXPECT_TRUE(PumpUntil([&] { return recorder.Wheel.size() >= 2; }));
    ASSERT_EQ(recorder.Wheel.size(), 2u);
    EXPECT_EQ(recorder.Wheel[0], -120);
    EXPECT_EQ(recorder.Wheel[1], 120);
}

TEST_F(GtkHostTest, ClipboardFormatsBothWays)
{
    TBitmap picture(6, 4);
    picture.Clear(0xFF10A040);
    // The explicit length 3 keeps the zero byte in the last item; a bare literal would end after
    // "Q".
    const TClipboardItem items[] = {{"text/plain;charset=utf-8", "Zürich"}, {"text/html", "<b>Zürich</b>"},
        {"application/qxf", std::string("Q\0F", 3)}};
    host->SetClipboard(items, &picture);
    std::string targets = Outside({"xclip", "-o", "-selection", "clipboard", "-t", "TARGETS"});
    EXPECT_NE(targets.find("image/png"), std::string::npos);
    EXPECT_EQ(Outside({"xclip", "-o", "-selection", "clipboard", "-t", "UTF8_STRING"}), "Zürich");
    EXPECT_EQ(Outside({"xclip", "-o", "-selection", "clipboard", "-t", "text/html"}), "<b>Zürich</b>");
    EXPECT_EQ(Outside({"xclip", "-o", "-selection", "clipboard", "-t", "application/qxf"}), std::string("Q\0F", 3));
    TBitmap copied;
    std::string png = Outside({"xclip", "-o", "-selection", "clipboard", "-t", "image/png"});
    copied.LoadFromBytes({reinterpret_cast<const std::uint8_t*>(png.data()), png.size()});
    // PNG loses nothing, so the picture must come back with equal pixels.
    EXPECT_TRUE(copied.SameAs(picture));

    ChildProcess xclip;
    ASSERT_TRUE(xclip.Start({"xclip", "-quiet", "-i", "-selection", "clipboard", "-t", "text/rtf"}, "{\\rtf1 ö}"));
    ASSERT_TRUE(PumpUntil([&] { return host->ClipboardHasFormat("text/rtf"); }));
    EXPECT_EQ(host->ClipboardData("text/rtf"), "{\\rtf1 ö}");
    // A new owner replaces the whole offer: the HTML and picture that the host set above must no
    // longer be found.
    EXPECT_FALSE(host->ClipboardHasFormat("text/html"));
    EXPECT_FALSE(host->ClipboardHasImage());
    // The same ChildProcess object is started again below with the picture, so the first program
    // is stopped first.
    xclip.Stop();

    std::string picturePng = picture.SaveToBytes("png");
    ASSERT_TRUE(xclip.Start({"xclip", "-quiet", "-i", "-selection", "clipboard", "-t", "image/png"}, picturePng));
    ASSERT_TRUE(PumpUntil([&] { return host->ClipboardHasImage(); }));
    auto image = host->ClipboardImage();
    ASSERT_NE(image, nullptr);
    EXPECT_TRUE(image->SameAs(picture));
}

TEST_F(GtkHostTest, EventLoopTimersAndCallsFromOtherThreads)
{
    int ticks = 0;
    std::uint64_t id = 0;
    // The callback reads id through a reference. Ticks come from the event loop, so StartTimer has
    // returned and id is set before the first one.
    id = host->StartTimer(10, [&] {
        if (++ticks == 3)
            host->StopTimer(id); // from inside its own tick
    });
    EXPECT_TRUE(PumpUntil([&] { return ticks == 3; }));
    // Time enough for several more ticks of 10 ms; the count staying at 3 shows that the timer
    // really stopped.
    Pump(60);
    EXPECT_EQ(ticks, 3);

    bool ran = false;
    std::thread worker([&] { TThread::Queue([&] { ran = true; }); });
    // The worker ends before the loop is served, so Queue must not wait for the call to run. The
    // call then runs on the main thread, where a plain bool is enough.
    worker.join();
    EXPECT_TRUE(PumpUntil([&] { return ran; }));

    // Run serves until Terminate; one that came first ends it at once.
    std::uint64_t stopper = host->StartTimer(20, [&] { host->Terminate(); });
    host->Run();
    // The timer repeats, and left running it could also end the later calls of Run.
    host->StopTimer(stopper);
    host->Terminate();
    host->Run();

    // What a handler raises comes out of the loop, not through GTK.
    std::uint64_t failing = host->StartTimer(5, [] { throw Exception("from a tick"); });
    EXPECT_THROW(host->Run(), Exception);
    host->StopTimer(failing);
}

// Without a display the host says so, in a process of its own so that no test's display is in the way.
TEST(GtkHostWithoutDisplay, SaysSo)
{
    // The test plays both parts. The variable marks the child, whose environment has lost both
    // display variables; without it the code below starts that child.
    if (std::getenv("FOLIAN_GTK_NO_DISPLAY_CHILD")) {
        EXPECT_FALSE(TGtkHost::Available());
        try {
            TGtkHost host;
            ADD_FAILURE() << "a host without a display";
        } catch (const EHostError& error) {
            EXPECT_NE(std::string(error.what()).find("no display"), std::string::npos) << error.what();
        }
        // Ends the child's part here, or it would start a child of its own.
        return;
    }
    ChildProcess child;
    ASSERT_TRUE(RunOutside(child,
        {"env", "-u", "DISPLAY", "-u", "WAYLAND_DISPLAY", "FOLIAN_GTK_NO_DISPLAY_CHILD=1", TestProgram(),
            "--gtest_filter=GtkHostWithoutDisplay.SaysSo"}));
    // The test program exits with 0 only if its tests did not fail, so a failed expectation in the
    // child shows up here along with its output.
    EXPECT_EQ(child.ExitCode(), 0) << child.Output();
}

} // namespace
} // namespace fw::gtk::test
