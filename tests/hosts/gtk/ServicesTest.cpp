/*
 * Exercises the GTK host's services from both ends: input arrives through xdotool or as hand-made
 * GDK events, and the results are read from the framework's controls as well as from the GTK
 * widgets behind them. Where a test waits for an effect, it pumps the event loop until a condition
 * holds. Calls that block in a loop of their own, such as dialogs and popup menus, need their
 * answer arranged beforehand: DialogKeys and ChooserAnswer poll from a GLib timeout that runs
 * inside that loop, and the menu test starts a delayed xdotool. FindWidget leads from a form's
 * surface to a native child widget.
 */
#include "HostFixture.h"

#include "framework/controls/fwDialogs.h"
#include "framework/controls/fwMenu.h"
#include "framework/controls/fwScrollBox.h"
#include "framework/controls/fwStdCtrls.h"
#include "framework/controls/fwTimer.h"
#include "framework/core/fwStrUtils.h"

#include <gtk/gtk.h>

#include <filesystem>
#include <functional>

// Last: X11's macros would otherwise spoil the headers after it.
#include <gdk/gdkx.h>

namespace fw::gtk::test {
namespace {

/// Runs `keys` (xdotool arguments) against the first dialog that shows while the host blocks in one.
class DialogKeys {
public:
    // Must be constructed before the call that blocks, since nothing after that call runs until
    // the dialog is answered. GLib keeps a plain pointer to this object, so it has to stay where
    // it is until the timeout is gone.
    explicit DialogKeys(std::vector<std::string> keys) : FKeys(std::move(keys))
    {
        FSource = g_timeout_add(50, Poll, this);
    }
    ~DialogKeys()
    {
        // A non-zero id means that no dialog showed and the timeout is still registered; left
        // alone, it would call Poll on a destroyed object.
        if (FSource)
            g_source_remove(FSource);
        // The keys may have closed the dialog while xdotool is still running. Waiting here keeps
        // one answer from running into the next dialog.
        PumpUntil([&] { return FXdotool.Poll(); });
    }

private:
    static gboolean Poll(gpointer self)
    {
        auto* keys = static_cast<DialogKeys*>(self);
        GList* windows = gtk_window_list_toplevels();
        for (GList* w = windows; w; w = w->next) {
            // The list also holds the test's own forms and windows that are not on the screen yet.
            // A mapped widget has a GDK window, so the id can be taken from it.
            if (GTK_IS_DIALOG(w->data) && gtk_widget_get_mapped(GTK_WIDGET(w->data))) {
                std::string xid = std::to_string(gdk_x11_window_get_xid(gtk_widget_get_window(GTK_WIDGET(w->data))));
                std::vector<std::string> args{"xdotool", "windowfocus", "--sync", xid};
                args.insert(args.end(), keys->FKeys.begin(), keys->FKeys.end());
                // Starts xdotool without waiting for it: this callback runs inside the dialog's
                // loop, which must go on to take the focus and the keys. Focus and keys are
                // chained in one command, so the keys follow once the focus has arrived.
                keys->FXdotool.Start(args);
                // Returning G_SOURCE_REMOVE makes GLib drop the source, so the id is cleared to
                // keep the destructor from removing it again.
                keys->FSource = 0;
                g_list_free(windows);
                return G_SOURCE_REMOVE;
            }
        }
        g_list_free(windows);
        return G_SOURCE_CONTINUE;
    }

    std::vector<std::string> FKeys;
    ChildProcess FXdotool;
    guint FSource = 0;
};

TEST_F(GtkHostTest, CompositionReachesTheTextServiceAndCommitsAsKeys)
{
    ShownForm shown(*host);
    Recorder& recorder = *shown.Control;
    Outside({"xdotool", "windowfocus", "--sync", shown.Window()});
    // The simple input method composes a character from its code after Ctrl+Shift+U.
    Outside({"xdotool", "key", "--delay", "40", "ctrl+shift+u", "e", "9"});
    // While composing, the marked text shows the `u` that stands for the shortcut and the digits
    // typed so far. Nothing counts as typed yet, which is checked below.
    EXPECT_TRUE(PumpUntil([&] { return !recorder.MarkedTexts.empty() && recorder.MarkedTexts.back() == u"ue9"; }));
    EXPECT_EQ(recorder.Compositions, 1);
    ASSERT_NE(recorder.GetTextService(), nullptr);
    EXPECT_TRUE(recorder.GetTextService()->Composing());
    // One attribute for each UTF-16 unit of "ue9".
    EXPECT_EQ(recorder.GetTextService()->MarkedTextAttributes().size(), 3u);
    EXPECT_TRUE(recorder.Typed.empty());
    // Space ends the code, and hexadecimal e9 is the code point of é.
    Outside({"xdotool", "key", "space"});
    EXPECT_TRUE(PumpUntil([&] { return recorder.Typed == u"é"; }));
    EXPECT_FALSE(recorder.GetTextService()->Composing());
    EXPECT_EQ(recorder.Keys.back(), 0); // composed text arrives as key presses without a key code
}

TEST_F(GtkHostTest, PopupMenuBlocksAndAnswersTheChosenItem)
{
    ShownForm shown(*host);
    auto menu = Make<TPopupMenu>();
    TMenuItem* copy = menu->AddItem(Make<TMenuItem>(u"&Copy"));
    copy->Bold = true;
    menu->AddItem(Make<TMenuItem>(u"-"));
    menu->AddItem(Make<TMenuItem>(u"Cut"))->Enabled = false;
    TMenuItem* paste = menu->AddItem(Make<TMenuItem>(u"Paste"));
    // The menu opens at a screen position, so the point inside the form is converted first.
    TPointF at = shown.Form->Window()->ClientToScreen({50, 50});

    ChildProcess keys;
    // Down, Down passes the separator and the disabled item.
    ASSERT_TRUE(keys.Start({"xdotool", "sleep", "0.4", "key", "--delay", "60", "Down", "Down", "Return"}));
    // The 0.4 second sleep in the command lets this call open its menu before the first key comes.
    // The first Down selects Copy and the second goes on to Paste, the item Return chooses.
    EXPECT_EQ(host->PopupMenu(shown.Form.get(), *menu, at), paste);
    // The same ChildProcess is started again below, so the first xdotool has to be finished.
    PumpUntil([&] { return keys.Poll(); });

    ASSERT_TRUE(keys.Start({"xdotool", "sleep", "0.4", "key", "Escape"}));
    EXPECT_EQ(host->PopupMenu(shown.Form.get(), *menu, at), nullptr);
    PumpUntil([&] { return keys.Poll(); });
}

TEST_F(GtkHostTest, DialogsBlockUntilAnswered)
{
    ShownForm shown(*host);
    {
        // The block ends the helper's life before the next dialog opens; a poller left over could
        // otherwise send its keys there.
        DialogKeys keys({"key", "Return"});
        // No is the default here and Yes comes first, so mrNo shows that Return follows the
        // default button and not the order.
        EXPECT_EQ(host->MessageDialog(u"Save the changes?", mtConfirmation, {mbYes, mbNo, mbCancel}, mbNo), mrNo);
    }
    {
        DialogKeys keys({"key", "Escape"});
        // With Yes as the default, mrCancel can only come from Escape having been taken as Cancel.
        EXPECT_EQ(host->MessageDialog(u"Save the changes?", mtConfirmation, {mbYes, mbNo, mbCancel}, mbYes), mrCancel);
    }
    {
        // Without a Cancel button, closing answers the default button.
        DialogKeys keys({"key", "Escape"});
        EXPECT_EQ(host->MessageDialog(u"Done.", mtInformation, {mbOK}, mbOK), mrOk);
    }
    const UnicodeString prompts[] = {u"Name:"};
    std::vector<UnicodeString> values{u"old"};
    {
        DialogKeys keys({"type", "--delay", "30", "Zoë"});
        // Both helpers find the same dialog. This one sleeps 0.8 seconds first, so that Return
        // comes after the three characters typed 30 ms apart.
        DialogKeys confirm({"sleep", "0.8", "key", "Return"});
        EXPECT_TRUE(host->InputQuery(u"Rename", prompts, values));
    }
    // The old value is gone without having been deleted by key: the field opens with its text
    // selected, and typing replaces it.
    EXPECT_EQ(values, std::vector<UnicodeString>{u"Zoë"});
    {
        // End drops that selection and puts the caret behind the text, so the `x` is added to
        // "Zoë" instead of replacing it.
        DialogKeys keys({"key", "--delay", "30", "End", "x", "Escape"});
        EXPECT_FALSE(host->InputQuery(u"Rename", prompts, values));
    }
    EXPECT_EQ(values, std::vector<UnicodeString>{u"Zoëx"}); // written back as edited, also on cancel
}

// A drag started in the press itself, and one started from the main-thread queue after the press, as a
// viewer starts it. GTK keeps the release of the button for the drag: the press ends with the drag, and the
// source form routes the next press by the pointer again.
void DragBetweenForms(TGtkHost& host, bool later)
{
    ShownForm source(host, {40, 300, 240, 460});
    ShownForm target(host, {400, 300, 600, 460});
    // Makes room for a second control on the same form: the first ends at 140 and the other covers
    // 150 to 200. The last part of the test needs both, to see which one a press reaches.
    source.Control->SetWidth(140);
    auto* other = source.Form->AddChild(Make<Recorder>());
    other->SetBounds(150, 0, 50, 160);
    source.Control->DragText = u"dragged text";
    source.Control->DragLater = later;
    TPointF from = source.Form->Window()->ClientToScreen({50, 50});
    TPointF to = target.Form->Window()->ClientToScreen({60, 70});
    auto x = [](TPointF p) { return std::to_string(Round(p.X)); };
    auto y = [](TPointF p) { return std::to_string(Round(p.Y)); };
    auto xdotool = [](const std::vector<std::string>& args) {
        ChildProcess child;
        std::vector<std::string> all{"xdotool"};
        all.insert(all.end(), args.begin(), args.end());
        EXPECT_TRUE(RunOutside(child, all)) << args[0];
    };
    xdotool({"mousemove", "--sync", x(from), y(from), "mousedown", "1"});
    // Lets the press be handled before the pointer moves, including a drag start that waits in the
    // main-thread queue.
    Pump(100);
    // A drag needs movement that GTK can see: the pointer has to pass the drag threshold, leave
    // the first form and enter the second. If the windows stand 360 apart as their bounds say, the
    // way is 370 across and 20 down, so a step is 46.25 by 2.5. Pumping after each step lets the
    // drag take it in.
    for (int step = 1; step <= 8; ++step) {
        TPointF p{from.X + (to.X - from.X) * static_cast<float>(step) / 8,
            from.Y + (to.Y - from.Y) * static_cast<float>(step) / 8};
        xdotool({"mousemove", x(p), y(p)});
        Pump(60);
    }
    xdotool({"mouseup", "1"});
    auto& events = source.Control->DragEvents;
    // The source's "end" closes the sequence, so the target's list is compared after it.
    EXPECT_TRUE(PumpUntil([&] { return !events.empty() && events.back() == "end"; }));
    EXPECT_EQ(target.Control->DragEvents, (std::vector<std::string>{"enter", "over", "drop"}));
    EXPECT_EQ(target.Control->Dropped, u"dragged text");
    // The drag passed over its own form on the way out.
    EXPECT_EQ(events, (std::vector<std::string>{"enter", "over", "leave", "end"}));

    EXPECT_EQ(source.Form->Captured(), nullptr);
    source.Control->DragText.clear();
    // The point (170, 50) lies in the second control. A capture left from the drag would send this
    // press to the first control instead, and its Downs would rise to 2.
    TPointF press = source.Form->Window()->ClientToScreen({170, 50});
    xdotool({"mousemove", "--sync", x(press), y(press), "click", "1"});
    EXPECT_TRUE(PumpUntil([&] { return other->Clicks == 1; }));
    EXPECT_EQ(source.Control->Downs, 1);
}

TEST_F(GtkHostTest, DragBetweenFormsDropsWithoutLeaving)
{
    DragBetweenForms(*host, false);
}

TEST_F(GtkHostTest, DragStartedAfterThePressDropsToo)
{
    DragBetweenForms(*host, true);
}

// Returns the first direct child of the given GTK type or of a type derived from it, or null when
// there is none. Grandchildren are not searched, so a list box inside a scrolled window has to be
// reached through that window. The result carries no reference of its own, and freeing the list
// leaves the widgets alone.
GtkWidget* FindWidget(GtkWidget* container, GType type)
{
    GtkWidget* found = nullptr;
    GList* children = gtk_container_get_children(GTK_CONTAINER(container));
    for (GList* c = children; c && !found; c = c->next)
        if (G_TYPE_CHECK_INSTANCE_TYPE(c->data, type))
            found = GTK_WIDGET(c->data);
    g_list_free(children);
    return found;
}

TEST_F(GtkHostTest, ScrollBarsAreNativeWidgets)
{
    ShownForm shown(*host);
    auto* bar = shown.Form->AddChild(Make<TScrollBar>());
    bar->SetBounds(300, 0, 16, 200);
    bar->SetRange(0, 1000, 200);
    // Set before OnChange is attached, so the count below starts with the change made through the
    // widget.
    bar->SetValue(100);
    bar->SmallChange = 10;
    int changes = 0;
    bar->OnChange = [&](TObject*) { ++changes; };

    GtkWidget* widget = FindWidget(shown.Widget, GTK_TYPE_SCROLLBAR);
    ASSERT_NE(widget, nullptr);
    GtkAdjustment* adjustment = gtk_range_get_adjustment(GTK_RANGE(widget));
    // A GTK adjustment holds its value to at most upper less page size, here 1000 - 200 = 800, so
    // the positions 100, 350 and 500 used in this test all pass unclamped.
    EXPECT_EQ(gtk_adjustment_get_value(adjustment), 100);
    EXPECT_EQ(gtk_adjustment_get_upper(adjustment), 1000);
    EXPECT_EQ(gtk_adjustment_get_page_size(adjustment), 200);

    // The user moves the native bar: the model follows at once.
    gtk_adjustment_set_value(adjustment, 350);
    EXPECT_EQ(bar->Value(), 350);
    EXPECT_EQ(changes, 1);
    bar->SetValue(500);
    EXPECT_EQ(gtk_adjustment_get_value(adjustment), 500);
    EXPECT_EQ(changes, 2); // the model's own change, not echoed back by the widget

    // GTK assigns allocations when it lays the window out, which happens in the event loop.
    // Visibility, checked below, changes at once and needs no pumping.
    Pump(100);
    GtkAllocation allocation;
    gtk_widget_get_allocation(widget, &allocation);
    EXPECT_EQ(allocation.x, 300);
    EXPECT_EQ(allocation.height, 200);
    bar->SetVisible(false);
    EXPECT_FALSE(gtk_widget_get_visible(widget));
    bar->Release();
    Pump(20);
    EXPECT_EQ(FindWidget(shown.Widget, GTK_TYPE_SCROLLBAR), nullptr);
}

TEST_F(GtkHostTest, FormAsAWidgetOfTheApplication)
{
    GtkWidget* application = gtk_window_new(GTK_WINDOW_TOPLEVEL);
    gtk_window_set_default_size(GTK_WINDOW(application), 300, 180);
    auto form = Make<TForm>();
    auto* recorder = form->AddChild(Make<Recorder>());
    recorder->SetBounds(0, 0, 300, 180);
    // The form's widget comes without a parent, as gtk_container_add requires of a widget it is to
    // take in.
    auto* widget = static_cast<GtkWidget*>(host->EmbedForm(*form));
    ASSERT_NE(widget, nullptr);
    EXPECT_EQ(gtk_widget_get_parent(widget), nullptr);
    gtk_container_add(GTK_CONTAINER(application), widget);
    form->Show();
    gtk_widget_show(application);
    // The form was given no size, so 300 by 180 has come from the application's window through
    // GTK's layout.
    EXPECT_TRUE(PumpUntil([&] { return form->Width() == 300 && form->Height() == 180; }));
    EXPECT_EQ(gtk_widget_get_toplevel(widget), application);

    form->Window()->SetCursor(crIBeam);
    EXPECT_NE(gdk_window_get_cursor(gtk_widget_get_window(widget)), nullptr);
    form->Window()->SetCursor(crDefault);
    // Without a cursor of its own, a GDK window shows its parent's, so the default cursor leaves
    // the choice to the application.
    EXPECT_EQ(gdk_window_get_cursor(gtk_widget_get_window(widget)), nullptr);

    form.reset(); // the form's widget leaves the application's window with the form
    EXPECT_EQ(gtk_bin_get_child(GTK_BIN(application)), nullptr);
    gtk_widget_destroy(application);
}

// The application's widgets beside an embedded form keep their own look, also when the form shows native
// widgets of its own.
TEST_F(GtkHostTest, EmbeddedFormPaintsOnlyItsOwnArea)
{
    if (!ProgramInstalled("import"))
        GTEST_SKIP() << "no import to take a screenshot";
    GtkWidget* application = gtk_window_new(GTK_WINDOW_TOPLEVEL);
    gtk_window_set_default_size(GTK_WINDOW(application), 300, 200);
    GtkWidget* box = gtk_box_new(GTK_ORIENTATION_VERTICAL, 0);
    GtkWidget* above = gtk_label_new("above");
    gtk_widget_set_size_request(above, 300, 60);
    gtk_box_pack_start(GTK_BOX(box), above, FALSE, FALSE, 0);
    auto form = Make<TForm>();
    form->Fill = 0xFFE02020;
    form->AddChild(Make<TButton>())->SetBounds(10, 10, 80, 30);
    auto* widget = static_cast<GtkWidget*>(host->EmbedForm(*form));
    gtk_box_pack_start(GTK_BOX(box), widget, TRUE, TRUE, 0);
    gtk_container_add(GTK_CONTAINER(application), box);
    gtk_widget_show_all(application);
    form->Show();
    // The label asks for 60 of the window's 200 pixels and the form is packed to take the rest,
    // 140. Reaching that height shows that the layout is done.
    ASSERT_TRUE(PumpUntil([&] { return form->Height() == 140; }));
    Pump(100);

    std::string shot = ScreenshotPath("embedded");
    Outside({"import", "-window", "root", shot});
    TBitmap screen;
    screen.LoadFromFile(shot);
    std::remove(shot.c_str());
    int x = 0;
    int y = 0;
    // The screenshot is in root window coordinates, so the window's origin is added to each point.
    gdk_window_get_origin(gtk_widget_get_window(application), &x, &y);
    EXPECT_NE(screen.Pixel(x + 200, y + 30), 0xFFE02020u); // the label's area
    // At 100 the point is 40 below the form's top, and at 200 it is well to the right of the
    // button, which ends at 90. It therefore shows the form's own fill.
    EXPECT_EQ(screen.Pixel(x + 200, y + 100), 0xFFE02020u); // the form's
    form.reset();
    gtk_widget_destroy(application);
}

TEST_F(GtkHostTest, DesktopServices)
{
    auto families = host->FontFamilies();
    ASSERT_FALSE(families.empty());
    EXPECT_NE(std::find(families.begin(), families.end(), u"DejaVu Sans"), families.end());
    // Starts at the second name to compare neighbours. Both are lowered first, so the order must
    // hold without regard to case.
    for (std::size_t i = 1; i < families.size(); ++i)
        EXPECT_LE(LowerCase(families[i - 1]), LowerCase(families[i]));
    THostMetrics metrics = host->Metrics();
    EXPECT_GT(metrics.DoubleClickTime, 0);
    TRectF screen = host->ScreenBounds();
    EXPECT_EQ(screen.Width(), 1024);
    Outside({"xdotool", "mousemove", "123", "234"});
    EXPECT_EQ(host->PointerPosition(), (TPointF{123, 234}));
    host->Beep();
}

TEST_F(GtkHostTest, NothingRunsWhileAClipboardReadWaits)
{
    ShownForm shown(*host);
    // Another process owns the clipboard, so its data has to come through the X server. The host
    // must wait for that answer, and other events could slip in during the wait.
    ChildProcess xclip;
    ASSERT_TRUE(xclip.Start({"xclip", "-quiet", "-i", "-selection", "clipboard", "-t", "text/html"}, "<p>x</p>"));
    ASSERT_TRUE(PumpUntil([&] { return host->ClipboardHasFormat("text/html"); }));
    int ticks = 0;
    std::uint64_t timer = host->StartTimer(1, [&] { ++ticks; });
    Pump(20);
    // Keys that arrive during the read wait for its end too.
    GdkEvent* key = gdk_event_new(GDK_KEY_PRESS);
    // gdk_event_free drops a reference to the event's window, so the event is given one of its own
    // here.
    key->key.window = GDK_WINDOW(g_object_ref(gtk_widget_get_window(shown.Widget)));
    key->key.keyval = GDK_KEY_z;
    key->key.hardware_keycode = 52;
    gdk_event_set_device(key, gdk_seat_get_keyboard(gdk_display_get_default_seat(gdk_display_get_default())));
    // Queues the event with no delay, so it is due as soon as a loop runs, which would be during
    // the read. The timeout keeps a plain pointer, and the event is therefore freed at the very
    // end of the test.
    g_timeout_add(
        0,
        [](gpointer event) -> gboolean {
            gtk_main_do_event(static_cast<GdkEvent*>(event));
            return G_SOURCE_REMOVE;
        },
        key);
    // And so does the user's asking to close the window.
    int closeQueries = 0;
    shown.Form->OnCloseQuery = [&](TObject*, bool& canClose) {
        ++closeQueries;
        // Refuses to close, so the form is still there for the checks that follow.
        canClose = false;
    };
    GdkEvent* close = gdk_event_new(GDK_DELETE);
    close->any.window = GDK_WINDOW(g_object_ref(gtk_widget_get_window(gtk_widget_get_toplevel(shown.Widget))));
    g_timeout_add(
        0,
        [](gpointer event) -> gboolean {
            gtk_main_do_event(static_cast<GdkEvent*>(event));
            return G_SOURCE_REMOVE;
        },
        close);
    // Taken immediately before the reads: the 1 ms timer is due again and again during them, so a
    // single tick let through would show as a difference.
    int before = ticks;
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(host->ClipboardData("text/html"), "<p>x</p>");
    EXPECT_EQ(ticks, before);
    EXPECT_TRUE(shown.Control->Typed.empty());
    EXPECT_EQ(closeQueries, 0);
    // What was held back is delayed and not dropped: the tick, the key and the close query arrive
    // once the loop runs normally again.
    EXPECT_TRUE(PumpUntil([&] { return ticks > before && shown.Control->Typed == u"z" && closeQueries == 1; }));
    host->StopTimer(timer);
    gdk_event_free(key);
    gdk_event_free(close);
}

TEST_F(GtkHostTest, SmoothScrollingKeepsPreciseDeltas)
{
    ShownForm shown(*host);
    auto scroll = [&](double dx, double dy) {
        GdkEvent* event = gdk_event_new(GDK_SCROLL);
        event->scroll.window = GDK_WINDOW(g_object_ref(gtk_widget_get_window(shown.Widget)));
        event->scroll.direction = GDK_SCROLL_SMOOTH;
        event->scroll.delta_x = dx;
        event->scroll.delta_y = dy;
        event->scroll.x = 50;
        event->scroll.y = 50;
        gdk_event_set_device(event, gdk_seat_get_pointer(gdk_display_get_default_seat(gdk_display_get_default())));
        // Delivers the event to the widget directly, so the results can be compared without
        // pumping the loop.
        gtk_widget_event(shown.Widget, event);
        gdk_event_free(event);
    };
    scroll(0, 0.25);
    scroll(0, -1.5);
    scroll(0, 0.004); // less than a 120th waits for more
    scroll(0, 0.005);
    // A delta of 1 makes 120 wheel units with the sign turned: 0.25 gives -30 and -1.5 gives 180.
    // Then 0.004 makes 0.48 of a unit and reports nothing; with 0.005 more the sum is 1.08, so -1
    // is reported.
    EXPECT_EQ(shown.Control->Wheel, (std::vector<int>{-30, 180, -1}));
}

TEST_F(GtkHostTest, FormFreedFromItsOwnHandler)
{
    auto shown = std::make_unique<ShownForm>(*host);
    std::string window = shown->Window();
    // Destroys the form, the control and this very handler while the click is still being
    // delivered, so the host must not touch them once the handler returns.
    shown->Control->OnClick = [&](TObject*) { shown.reset(); };
    Outside({"xdotool", "mousemove", "--window", window, "60", "60", "click", "1"});
    EXPECT_TRUE(PumpUntil([&] { return shown == nullptr; }));
    // Gives events still queued for the closed window time to arrive.
    Pump(100);
}

TEST_F(GtkHostTest, SimpleControlsAreNativeWidgets)
{
    auto form = Make<TForm>();
    form->SetCaption(u"Controls");
    form->SetBounds(600, 20, 300, 200);
    auto* label = form->AddChild(Make<TLabel>());
    label->SetBounds(10, 10, 200, 24);
    label->SetText(u"Straße:");
    auto* edit = form->AddChild(Make<TEdit>());
    edit->SetBounds(10, 40, 200, 30);
    int edits = 0;
    edit->OnChange = [&](TObject*) { ++edits; };
    auto* button = form->AddChild(Make<TButton>());
    button->SetBounds(10, 80, 120, 32);
    button->SetText(u"Press");
    int presses = 0;
    button->OnClick = [&](TObject*) { ++presses; };
    auto* check = form->AddChild(Make<TCheckBox>());
    check->SetBounds(10, 120, 200, 24);
    check->SetText(u"Check");
    auto* list = form->AddChild(Make<TListBox>());
    list->SetBounds(220, 10, 70, 130);
    list->SetItems({u"one", u"two", u"three"});
    int choices = 0;
    list->OnChange = [&](TObject*) { ++choices; };
    form->Show();
    auto* surface = static_cast<GtkWidget*>(host->FormWidget(*form));
    GtkWidget* top = gtk_widget_get_toplevel(surface);
    ASSERT_TRUE(PumpUntil([&] { return gtk_widget_get_mapped(top); }));
    Pump(150);
    std::string window = std::to_string(gdk_x11_window_get_xid(gtk_widget_get_window(top)));
    Outside({"xdotool", "windowfocus", "--sync", window});
    // Takes positions relative to the window, which match the bounds given to the controls above.
    // For example, (60, 96) falls inside the button, which covers 10 to 130 across and 80 to 112
    // down.
    auto click = [&](int x, int y) {
        Outside({"xdotool", "mousemove", "--window", window, std::to_string(x), std::to_string(y), "click", "1"});
        Pump(150);
    };

    GtkWidget* shownLabel = FindWidget(surface, GTK_TYPE_LABEL);
    ASSERT_NE(shownLabel, nullptr);
    EXPECT_STREQ(gtk_label_get_text(GTK_LABEL(shownLabel)), "Straße:");
    label->SetText(u"Weg:");
    EXPECT_STREQ(gtk_label_get_text(GTK_LABEL(shownLabel)), "Weg:");
    EXPECT_EQ(gtk_label_get_xalign(GTK_LABEL(shownLabel)), 0.0f);
    label->SetTextAlign(taCenter);
    EXPECT_EQ(gtk_label_get_xalign(GTK_LABEL(shownLabel)), 0.5f);

    click(60, 96);
    EXPECT_TRUE(PumpUntil([&] { return presses == 1; }));

    click(20, 132);
    EXPECT_TRUE(PumpUntil([&] { return check->IsChecked(); }));
    // Set from the model this time. The widget is read in the next line without pumping, so it has
    // to follow at once.
    check->SetIsChecked(false);
    EXPECT_FALSE(gtk_toggle_button_get_active(GTK_TOGGLE_BUTTON(FindWidget(surface, GTK_TYPE_CHECK_BUTTON))));

    click(60, 55);
    EXPECT_EQ(form->Focused(), edit);
    Outside({"xdotool", "type", "--delay", "30", "añb"});
    EXPECT_TRUE(PumpUntil([&] { return edit->Text() == u"añb"; }));
    // One change for each character typed. The caret stands at 3 although ñ takes two bytes in
    // GTK's UTF-8 text, so positions are not byte offsets.
    EXPECT_EQ(edits, 3);
    EXPECT_EQ(edit->CaretPosition(), 3);
    edit->SetText(u"xyz");
    EXPECT_STREQ(gtk_entry_get_text(GTK_ENTRY(FindWidget(surface, GTK_TYPE_ENTRY))), "xyz");

    click(250, 45); // the second row
    EXPECT_TRUE(PumpUntil([&] { return list->ItemIndex() == 1; }));
    EXPECT_EQ(choices, 1);
    EXPECT_EQ(form->Focused(), list);
    list->SetItemIndex(2);
    GtkWidget* rows = gtk_bin_get_child(GTK_BIN(FindWidget(surface, GTK_TYPE_SCROLLED_WINDOW)));
    // A GtkListBox cannot scroll by itself, so a scrolled window may wrap it in a viewport; the
    // list is then one level further down.
    if (GTK_IS_VIEWPORT(rows))
        rows = gtk_bin_get_child(GTK_BIN(rows));
    GtkListBoxRow* selected = gtk_list_box_get_selected_row(GTK_LIST_BOX(rows));
    ASSERT_NE(selected, nullptr);
    EXPECT_EQ(gtk_list_box_row_get_index(selected), 2);
}

TEST_F(GtkHostTest, NativeListsShowTheStateOfTheirLines)
{
    ShownForm shown(*host);
    auto* list = shown.Form->AddChild(Make<TListBox>());
    list->SetBounds(10, 10, 120, 100);
    // One line for each state: ordinary, disabled, hidden, and shown but not selectable.
    std::vector<TListBoxItem> lines(4);
    lines[0].Text = u"one";
    lines[1].Text = u"off";
    lines[1].Enabled = false;
    lines[2].Text = u"gone";
    lines[2].Visible = false;
    lines[3].Text = u"-";
    lines[3].Selectable = false;
    list->SetLines(lines);
    Pump(50);
    GtkWidget* rows = gtk_bin_get_child(GTK_BIN(FindWidget(shown.Widget, GTK_TYPE_SCROLLED_WINDOW)));
    if (GTK_IS_VIEWPORT(rows))
        rows = gtk_bin_get_child(GTK_BIN(rows));
    // Looks the row up by index at each call, so the checks after the second SetLines also hold if
    // the rows were built anew.
    auto row = [&](int i) { return gtk_list_box_get_row_at_index(GTK_LIST_BOX(rows), i); };
    // The hidden line keeps its row, so a row's index is the same as its line's.
    ASSERT_NE(row(3), nullptr);
    EXPECT_TRUE(gtk_list_box_row_get_selectable(row(0)));
    EXPECT_FALSE(gtk_widget_get_sensitive(GTK_WIDGET(row(1))));
    // Disabling a line takes away selection too, although Selectable was not set for it.
    EXPECT_FALSE(gtk_list_box_row_get_selectable(row(1)));
    EXPECT_FALSE(gtk_widget_get_visible(GTK_WIDGET(row(2))));
    EXPECT_FALSE(gtk_list_box_row_get_selectable(row(3)));

    // A line that becomes choosable is shown so at once.
    lines[1].Enabled = true;
    list->SetLines(lines);
    EXPECT_TRUE(gtk_widget_get_sensitive(GTK_WIDGET(row(1))));
    EXPECT_TRUE(gtk_list_box_row_get_selectable(row(1)));
}

TEST_F(GtkHostTest, KeysFollowTheFocusFromNativeToPaintedControls)
{
    ShownForm shown(*host);
    Recorder& recorder = *shown.Control;
    // Moves the painted control down to 100, which leaves the top of the form to the edit: a click
    // at 25 meets the edit and one at 150 the recorder.
    recorder.SetBounds(0, 100, 320, 100);
    auto* edit = shown.Form->AddChild(Make<TEdit>());
    edit->SetBounds(10, 10, 200, 30);
    Pump(100);
    auto click = [&](int x, int y) {
        Outside(
            {"xdotool", "mousemove", "--window", shown.Window(), std::to_string(x), std::to_string(y), "click", "1"});
        Pump(100);
    };
    Outside({"xdotool", "windowfocus", "--sync", shown.Window()});
    click(50, 25);
    ASSERT_EQ(shown.Form->Focused(), edit);
    Outside({"xdotool", "type", "a"});
    EXPECT_TRUE(PumpUntil([&] { return edit->Text() == u"a"; }));

    click(50, 150);
    EXPECT_EQ(shown.Form->Focused(), &recorder);
    Outside({"xdotool", "type", "b"});
    EXPECT_TRUE(PumpUntil([&] { return recorder.Typed == u"b"; }));
    // Both sides are compared after each change of focus: a key delivered twice, or to the control
    // focused before, would show up in the other text.
    EXPECT_EQ(edit->Text(), u"a");

    click(50, 25);
    Outside({"xdotool", "type", "c"});
    EXPECT_TRUE(PumpUntil([&] { return edit->Text() == u"ac"; }));
    EXPECT_EQ(recorder.Typed, u"b");
}

TEST_F(GtkHostTest, TouchGestures)
{
    ShownForm shown(*host);
    auto& gestures = shown.Control->Gestures;
    GdkDevice* device = gdk_seat_get_pointer(gdk_display_get_default_seat(gdk_display_get_default()));
    // Stands for the finger's identity. Each touch begin takes a new number, and the updates and
    // the end that follow carry the same one, which is how GTK joins them into one sequence.
    std::uintptr_t finger = 0;
    auto touch = [&](GdkEventType type, double x, double y) {
        if (type == GDK_TOUCH_BEGIN)
            ++finger;
        GdkEvent* event = gdk_event_new(type);
        event->touch.window = GDK_WINDOW(g_object_ref(gtk_widget_get_window(shown.Widget)));
        event->touch.x = x;
        event->touch.y = y;
        // Event times are in milliseconds while the monotonic clock counts microseconds. They have
        // to be real times, because the speed of a flick is worked out from them.
        event->touch.time = static_cast<guint32>(g_get_monotonic_time() / 1000);
        event->touch.sequence = reinterpret_cast<GdkEventSequence*>(finger);
        event->touch.emulating_pointer = TRUE;
        gdk_event_set_device(event, device);
        gdk_event_set_source_device(event, device);
        gtk_main_do_event(event);
        gdk_event_free(event);
        Pump(15);
    };
    auto has = [&](int id, TInteractiveGestureFlag flag) {
        return std::any_of(
            gestures.begin(), gestures.end(), [&](auto& g) { return g.first == id && g.second.Has(flag); });
    };

    // A quick flick pans, with inertia at its end.
    touch(GDK_TOUCH_BEGIN, 50, 150);
    // Five updates at 140, 120, 100, 80 and 60, about 15 ms apart. The finger is still moving fast
    // when it lifts, and that is what gives the pan its inertia.
    for (int y = 140; y >= 60; y -= 20)
        touch(GDK_TOUCH_UPDATE, 50, y);
    touch(GDK_TOUCH_END, 50, 60);
    ASSERT_FALSE(gestures.empty());
    EXPECT_EQ(gestures.front(), std::make_pair(igiPan, TInteractiveGestureFlags{gfBegin}));
    EXPECT_EQ(gestures.back(), std::make_pair(igiPan, TInteractiveGestureFlags{gfEnd}));
    EXPECT_TRUE(has(igiPan, gfInertia));
    // Waits before the list is cleared, so that late events of the flick do not get into the next
    // gesture's list. It also keeps the next touch from counting as a second tap.
    Pump(600);

    gestures.clear();
    touch(GDK_TOUCH_BEGIN, 80, 80);
    // Holds the finger still for longer than a long press takes.
    Pump(1500);
    touch(GDK_TOUCH_END, 80, 80);
    EXPECT_TRUE(has(igiLongTap, gfBegin));
    EXPECT_TRUE(has(igiLongTap, gfEnd));
    Pump(600);

    gestures.clear();
    touch(GDK_TOUCH_BEGIN, 120, 90);
    touch(GDK_TOUCH_END, 120, 90);
    // The second tap comes shortly after the first and one pixel beside it, near enough to count
    // as a double tap.
    touch(GDK_TOUCH_BEGIN, 121, 90);
    touch(GDK_TOUCH_END, 121, 90);
    EXPECT_TRUE(has(igiDoubleTap, gfBegin));
    EXPECT_TRUE(has(igiDoubleTap, gfEnd));
    EXPECT_FALSE(has(igiLongTap, gfBegin));
}

TEST_F(GtkHostTest, NativeWidgetsScrollWithTheirBox)
{
    ShownForm shown(*host);
    auto* box = shown.Form->AddChild(Make<TCustomScrollBox>());
    box->SetBounds(0, 0, 200, 150);
    auto* edit = box->AddChild(Make<TEdit>());
    edit->SetBounds(10, 10, 150, 30);
    box->AddChild(Make<TControl>())->SetBounds(0, 0, 10, 600); // makes the content tall
    Pump(100);
    GtkWidget* entry = FindWidget(shown.Widget, GTK_TYPE_ENTRY);
    ASSERT_NE(entry, nullptr);
    auto entryTop = [&] {
        GtkAllocation allocation;
        gtk_widget_get_allocation(entry, &allocation);
        return allocation.y;
    };
    EXPECT_EQ(entryTop(), 10);
    // The box's bar is a native one beside its content.
    ASSERT_NE(box->VScrollBar(), nullptr);
    GtkWidget* bar = FindWidget(shown.Widget, GTK_TYPE_SCROLLBAR);
    ASSERT_NE(bar, nullptr);

    box->SetViewportPosition({0, 25});
    // The entry stands at 10 in the content, and scrolling by 25 puts it at 10 - 25 = -15. With a
    // height of 30 its lower half still shows, so it stays visible.
    EXPECT_TRUE(PumpUntil([&] { return entryTop() == -15; }));
    EXPECT_EQ(gtk_range_get_value(GTK_RANGE(bar)), 25);
    EXPECT_TRUE(gtk_widget_get_visible(entry));
    // At 100 the entry would cover -90 to -60, wholly above the box. It is then hidden, and
    // scrolling back has to show it again in its old place.
    box->SetViewportPosition({0, 100});
    EXPECT_TRUE(PumpUntil([&] { return !gtk_widget_get_visible(entry); })); // out of sight
    box->SetViewportPosition({0, 0});
    EXPECT_TRUE(PumpUntil([&] { return gtk_widget_get_visible(entry) && entryTop() == 10; }));
}

TEST_F(GtkHostTest, NativeBarsFollowTheWindowWhenItIsResized)
{
    ShownForm shown(*host);
    auto* box = shown.Form->AddChild(Make<TCustomScrollBox>());
    box->SetAlign(alClient);
    // Taller than both window sizes used below, so the box needs its vertical bar throughout.
    box->AddChild(Make<TControl>())->SetBounds(0, 0, 10, 2000); // makes the content tall
    Pump(100);
    ASSERT_NE(box->VScrollBar(), nullptr);
    GtkWidget* bar = FindWidget(shown.Widget, GTK_TYPE_SCROLLBAR);
    ASSERT_NE(bar, nullptr);
    const auto placed = [&] {
        GtkAllocation allocation;
        gtk_widget_get_allocation(bar, &allocation);
        // Worked out anew at each call, so the widget is compared with where the model has its bar
        // after the latest resize.
        const TRectF wanted = box->VScrollBar()->AbsoluteRect();
        return gtk_widget_get_mapped(bar) && allocation.x == Round(wanted.Left) && allocation.y == Round(wanted.Top)
            && allocation.height == Round(wanted.Height());
    };
    // Smaller, then larger than at first, as a user drags the window's corner.
    for (const auto& [width, height] : {std::pair{260, 180}, std::pair{520, 390}}) {
        SCOPED_TRACE(testing::Message() << width << " x " << height);
        Outside({"xdotool", "windowsize", "--sync", shown.Window(), std::to_string(width), std::to_string(height)});
        EXPECT_TRUE(PumpUntil([&] { return Round(shown.Form->Width()) == width; }));
        Pump(100);
        // The box fills the form, so the bar's right edge has to lie on the window's edge: 260
        // first, then 520.
        EXPECT_EQ(Round(box->VScrollBar()->AbsoluteRect().Right), width);
        EXPECT_TRUE(placed());
    }
}

/// Answers the file chooser that shows while the host blocks in it, as its buttons would; again and again,
/// since a chooser still busy with its folder lets an early answer pass.
class ChooserAnswer {
public:
    explicit ChooserAnswer(gint response) : FResponse(response) { FSource = g_timeout_add(100, Poll, this); }
    // Poll keeps the source alive after it has answered, so the id stays valid until here. This
    // object must be destroyed before another dialog opens, or it would answer that one too.
    ~ChooserAnswer() { g_source_remove(FSource); }
    // GLib holds the address of this object, and a copy would remove the same source a second
    // time.
    ChooserAnswer(const ChooserAnswer&) = delete;
    ChooserAnswer& operator=(const ChooserAnswer&) = delete;

private:
    static gboolean Poll(gpointer self)
    {
        auto* answer = static_cast<ChooserAnswer*>(self);
        GList* windows = gtk_window_list_toplevels();
        for (GList* w = windows; w; w = w->next) {
            if (GTK_IS_FILE_CHOOSER_DIALOG(w->data) && gtk_widget_get_mapped(GTK_WIDGET(w->data))) {
                gtk_dialog_response(GTK_DIALOG(w->data), answer->FResponse);
                // The answer may close the chooser and so change the set of windows, so the walk
                // does not go on through a list taken before it.
                break;
            }
        }
        g_list_free(windows);
        return G_SOURCE_CONTINUE;
    }

    gint FResponse;
    guint FSource = 0;
};

TEST_F(GtkHostTest, FileDialogsAnswerWhatTheChooserAccepts)
{
    // The process id keeps test runs at the same time out of each other's folder.
    const std::filesystem::path folder
        = std::filesystem::temp_directory_path() / ("fw-gtk-chooser-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    TSaveDialog save;
    save.Filter = u"INI files (*.ini)|*.ini|All files (*.*)|*.*";
    // Counts from one: 2 is the "All files" entry, which puts no extension on the name by itself,
    // so the `.ini` expected below comes from DefaultExt.
    save.FilterIndex = 2;
    save.DefaultExt = u".ini";
    save.FileName = folder / "styles";
    {
        ChooserAnswer accept(GTK_RESPONSE_ACCEPT);
        ASSERT_TRUE(save.Execute());
    }
    EXPECT_EQ(save.FileName, folder / "styles.ini") << "the proposed name, with the default extension";
    EXPECT_EQ(save.FilterIndex, 2) << "the filter offered first stayed in use";
    {
        ChooserAnswer cancel(GTK_RESPONSE_CANCEL);
        TOpenDialog open;
        open.FileName = folder;
        // Cancelling must come back as false even though FileName already held a path.
        EXPECT_FALSE(open.Execute());
    }
    std::filesystem::remove_all(folder);
}

} // namespace
} // namespace fw::gtk::test
