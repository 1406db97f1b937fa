/*
 * Puts a live GTK host under the tests and collects what its windows deliver. The suite makes one
 * TGtkHost, registers it with SetHost and shares it among its tests. ShownForm opens a form on
 * that host, waits until its X window exists and focuses the Recorder inside. Outside programs
 * then cause input, and the Recorder's event overrides store what arrives before they pass it on
 * to TControl, so tests read its fields once events have been served.
 */
#include "HostFixture.h"

#include "framework/controls/fwDragDrop.h"
#include "framework/core/fwThread.h"
#include "framework/drawing/fwBitmap.h"
#include "framework/drawing/fwCanvas.h"

#include <gtk/gtk.h>
#include <unistd.h>

// Last: X11's macros would otherwise spoil the headers after it.
#include <gdk/gdkx.h>

namespace fw::gtk::test {

void Recorder::KeyDown(std::uint16_t& key, WideChar& keyChar, TShiftState shift)
{
    // Both arguments are references that TControl may change, so they are noted first. A key
    // without a character, such as Ctrl alone, adds to Keys but not to Typed.
    Keys.push_back(key);
    if (keyChar)
        Typed.push_back(keyChar);
    TControl::KeyDown(key, keyChar, shift);
}

void Recorder::MouseDown(TMouseButton button, TShiftState shift, float x, float y)
{
    ++Downs;
    // The second press of a double click counts in both fields: one single click and one double
    // click give Downs 3 and DoubleDowns 1.
    if (shift.Has(ssDouble))
        ++DoubleDowns;
    LastDown = {x, y};
    TControl::MouseDown(button, shift, x, y);
    if (DragText.empty())
        return;
    // A queued drag may run after the control is gone, so the lambda holds a weak reference and
    // then does nothing. DragText is read when the drag starts, not when the press came.
    auto drag = [self = Weak<Recorder>(this)] {
        if (Recorder* recorder = self.Get()) {
            TDragObject data;
            data.Data = recorder->DragText;
            BeginDragDrop(*recorder, std::move(data));
        }
    };
    if (DragLater)
        TThread::Queue(drag);
    else
        drag();
}

void Recorder::Click()
{
    ++Clicks;
    TControl::Click();
}

void Recorder::DblClick()
{
    ++DoubleClicks;
    TControl::DblClick();
}

void Recorder::MouseWheel(TShiftState shift, int delta, bool& handled)
{
    Wheel.push_back(delta);
    handled = true;
    TControl::MouseWheel(shift, delta, handled);
}

void Recorder::DragEnter(const TDragObject& data, TPointF point)
{
    DragEvents.push_back("enter");
    TControl::DragEnter(data, point);
}

void Recorder::DragOver(const TDragObject& data, TPointF point, TDragOperation& operation)
{
    // How many moves arrive depends on timing, so repeats in a row are folded: enter, over, over,
    // drop is stored as enter, over, drop.
    if (DragEvents.empty() || DragEvents.back() != "over")
        DragEvents.push_back("over");
    operation = Answer;
    TControl::DragOver(data, point, operation);
}

void Recorder::DragDrop(const TDragObject& data, TPointF point)
{
    DragEvents.push_back("drop");
    if (const UnicodeString* text = data.String())
        Dropped = *text;
    // The file list is replaced at each drop, with an empty one if need be. Dropped and
    // DroppedBitmap keep their earlier values when a drop brings no text or picture.
    DroppedFiles = data.Files;
    if (const TBitmap* bitmap = data.Bitmap())
        DroppedBitmap = bitmap->Size();
    TControl::DragDrop(data, point);
}

void Recorder::DragLeave()
{
    DragEvents.push_back("leave");
    TControl::DragLeave();
}

void Recorder::DragEnd()
{
    DragEvents.push_back("end");
    TControl::DragEnd();
}

void Recorder::CMGesture(TGestureEventInfo& info, bool& handled)
{
    Gestures.emplace_back(info.GestureID, info.Flags);
    handled = true;
    TControl::CMGesture(info, handled);
}

TTextService* Recorder::GetTextService()
{
    // The service is made at the first request and kept, so FService stays null until someone asks
    // for it; IMEStateUpdated checks for that.
    if (!FService)
        FService = TTextService::Create(*this);
    return FService.get();
}

void Recorder::IMEStateUpdated()
{
    if (FService)
        MarkedTexts.push_back(FService->MarkedText());
}

void Recorder::Paint(TCanvas& canvas, const TRectF&)
{
    canvas.Fill().Color = 0xFF2060C0;
    canvas.FillRect({20, 20, Width() - 20, Height() - 20});
}

void Recorder::Dispose()
{
    // The service was created on this control, so it goes before the control is taken down.
    FService.reset();
    TControl::Dispose();
}

ShownForm::ShownForm(TGtkHost& host, TRectF bounds)
{
    Form->SetCaption(u"Folian test");
    Form->SetBounds(bounds.Left, bounds.Top, bounds.Width(), bounds.Height());
    Control = Form->AddChild(Make<Recorder>());
    Control->SetBounds(0, 0, bounds.Width(), bounds.Height());
    Form->Show();
    Widget = static_cast<GtkWidget*>(host.FormWidget(*Form));
    // Mapping happens through events, so the loop has to be served before there is a window to ask
    // for its X identifier. The identifier is that of the top-level window, which may not be the
    // form widget itself.
    PumpUntil([&] { return gtk_widget_get_mapped(Widget) && gtk_widget_get_window(Widget); });
    Xid = gdk_x11_window_get_xid(gtk_widget_get_window(gtk_widget_get_toplevel(Widget)));
    Control->SetFocus();
    Pump(100);
}

std::string TestProgram()
{
    char self[4096] = {};
    // readlink adds no terminating zero and returns the length, which sets the size of the string.
    // On failure it returns -1, and the result is an empty path.
    ssize_t length = readlink("/proc/self/exe", self, sizeof self - 1);
    return length > 0 ? std::string(self, static_cast<std::size_t>(length)) : std::string();
}

std::string ScreenshotPath(const std::string& name)
{
    return testing::TempDir() + "folian-gtk-" + name + "-" + std::to_string(getpid()) + ".png";
}

TGtkHost* GtkHostTest::host = nullptr;

void GtkHostTest::SetUpTestSuite()
{
    std::string whyNot;
    // Without a display host stays null for the whole suite.
    if (!OpenTestDisplay(whyNot))
        return;
    host = new TGtkHost;
    SetHost(host);
}

void GtkHostTest::TearDownTestSuite()
{
    // Unregistered before it is deleted, so that the registered host never points to a destroyed
    // object. With no host made, deleting null does nothing.
    SetHost(nullptr);
    delete host;
    host = nullptr;
}

void GtkHostTest::SetUp()
{
    FW_REQUIRE_TEST_DISPLAY();
    for (const char* tool : {"xdotool", "xclip"})
        if (!ProgramInstalled(tool))
            GTEST_SKIP() << tool << " is not installed";
}

std::string GtkHostTest::Outside(const std::vector<std::string>& args, const std::string& input)
{
    ChildProcess child;
    // The failure message names the program and its first argument, so args needs at least two
    // entries.
    EXPECT_TRUE(RunOutside(child, args, input)) << args[0] << " " << args[1];
    return child.Output();
}

} // namespace fw::gtk::test
