// Drops from another program: this test program, run again as a plain GTK program that offers files or a
// picture by drag and drop.

#include "HostFixture.h"

#include "framework/core/fwStrUtils.h"

#include <gtk/gtk.h>

#include <cstdlib>
#include <cstring>

namespace fw::gtk::test {
namespace {

// The link between the two processes: the other program gives its window this title, and DragOnto
// finds the window by it.
constexpr const char* sourceTitle = "folian drag source";

// GTK passes back in info the number under which the requested target was registered below: 1 for
// files, 2 for pictures, 3 for text. The text is a decoy; a drop that asks for it instead of the
// richer format fails the tests.
void OfferData(GtkWidget*, GdkDragContext*, GtkSelectionData* data, guint info, guint, gpointer)
{
    if (info == 1) {
        // The list ends with a null pointer. The %20 is URI escaping, so the first file must
        // arrive as "/tmp/folian dropped.txt".
        const gchar* uris[] = {"file:///tmp/folian%20dropped.txt", "file:///tmp/second.rtf", nullptr};
        gtk_selection_data_set_uris(data, const_cast<gchar**>(uris));
    } else if (info == 2) {
        GdkPixbuf* picture = gdk_pixbuf_new(GDK_COLORSPACE_RGB, TRUE, 8, 7, 5);
        // RGBA again, this time with an alpha channel. The tests compare only the size, 7 by 5.
        gdk_pixbuf_fill(picture, 0x3080f0ff);
        gtk_selection_data_set_pixbuf(data, picture);
        g_object_unref(picture);
    } else {
        gtk_selection_data_set_text(data, "not this", -1);
    }
}

// The other program: a window that drags what FOLIAN_GTK_DRAG_SOURCE names, until the drag ends.
TEST(GtkDragSource, OtherProgram)
{
    // The variable separates the two roles of this program. In an ordinary run it is absent and
    // the test skips; DragOnto sets it for the child process.
    const char* offer = std::getenv("FOLIAN_GTK_DRAG_SOURCE");
    if (!offer)
        GTEST_SKIP() << "only run by the drop tests";
    ASSERT_TRUE(gtk_init_check(nullptr, nullptr));
    GtkWidget* window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
    gtk_window_set_title(GTK_WINDOW(window), sourceTitle);
    gtk_window_set_default_size(GTK_WINDOW(window), 160, 120);
    gtk_window_move(GTK_WINDOW(window), 700, 500);
    GtkWidget* area = gtk_event_box_new();
    gtk_container_add(GTK_CONTAINER(window), area);
    GtkTargetList* targets = gtk_target_list_new(nullptr, 0);
    if (std::strcmp(offer, "files") == 0)
        gtk_target_list_add_uri_targets(targets, 1);
    else
        gtk_target_list_add_image_targets(targets, 2, TRUE);
    // Text is offered beside either kind, after the richer targets, so the receiver always has a
    // choice to make.
    gtk_target_list_add_text_targets(targets, 3);
    // The widget must be a drag source before it can be given a target list, so it starts with
    // none. It keeps its own reference to the list, which allows the unref afterwards.
    gtk_drag_source_set(area, GDK_BUTTON1_MASK, nullptr, 0, GDK_ACTION_COPY);
    gtk_drag_source_set_target_list(area, targets);
    gtk_target_list_unref(targets);
    g_signal_connect(area, "drag-data-get", G_CALLBACK(OfferData), nullptr);
    g_signal_connect(
        area, "drag-end", G_CALLBACK(+[](GtkWidget*, GdkDragContext*, gpointer) { gtk_main_quit(); }), nullptr);
    // A way out when no drag ever ends: after 20 seconds the loop quits and the process does not
    // linger.
    g_timeout_add_seconds(
        20,
        [](gpointer) -> gboolean {
            gtk_main_quit();
            return G_SOURCE_REMOVE;
        },
        nullptr);
    gtk_widget_show_all(window);
    gtk_main();
}

class DropFromOtherProgram : public GtkHostTest {
protected:
    // Starts the other program and drags from its window onto the form.
    void DragOnto(ShownForm& target, const std::string& offer)
    {
        std::string variable = "FOLIAN_GTK_DRAG_SOURCE=" + offer;
        ASSERT_TRUE(FSource.Start({"env", variable, TestProgram(), "--gtest_filter=GtkDragSource.OtherProgram"}));
        std::string found = Outside({"xdotool", "search", "--sync", "--name", sourceTitle});
        // xdotool prints one window per line; the first match is taken.
        std::string window = found.substr(0, found.find('\n'));
        ASSERT_FALSE(window.empty());
        Pump(300);
        // Presses in the middle of the 160 by 120 window and keeps the button down.
        Outside({"xdotool", "mousemove", "--window", window, "80", "60", "mousedown", "1"});
        TPointF to = target.Form->Window()->ClientToScreen({100, 80});
        // GTK starts a drag only after the pointer has moved some way with the button held, hence
        // small steps. The coordinates are relative to the source window: step 1 is (40, 35), step
        // 10 is (-320, -190). From a window at (700, 500) that ends near (380, 310) on the screen,
        // over the form. Pumping lets the form answer each move.
        for (int step = 1; step <= 10; ++step) {
            Outside({"xdotool", "mousemove", "--window", window, std::to_string(80 - 40 * step),
                std::to_string(60 - 25 * step)});
            Pump(40);
        }
        // The last move uses screen coordinates and ends on the chosen point of the form. The form
        // needs time to accept the drag there before the button is released, or the release would
        // not count as a drop.
        Outside({"xdotool", "mousemove", std::to_string(Round(to.X)), std::to_string(Round(to.Y))});
        Pump(100);
        Outside({"xdotool", "mouseup", "1"});
        // The child's drag-end handler quits its loop, so its end shows that the drag was
        // completed on both sides.
        EXPECT_TRUE(PumpUntil([&] { return FSource.Poll(); }, 10000)) << "the other program did not end";
    }

    ChildProcess FSource;
};

TEST_F(DropFromOtherProgram, Files)
{
    ShownForm target(*host, {300, 200, 640, 460});
    DragOnto(target, "files");
    // The many moves show up as one "over" because Recorder folds repeats. No "leave" may come
    // before the drop.
    EXPECT_EQ(target.Control->DragEvents, (std::vector<std::string>{"enter", "over", "drop"}));
    EXPECT_EQ(
        target.Control->DroppedFiles, (std::vector<UnicodeString>{u"/tmp/folian dropped.txt", u"/tmp/second.rtf"}));
}

TEST_F(DropFromOtherProgram, Picture)
{
    ShownForm target(*host, {300, 200, 640, 460});
    DragOnto(target, "image");
    EXPECT_EQ(target.Control->DragEvents, (std::vector<std::string>{"enter", "over", "drop"}));
    EXPECT_EQ(target.Control->DroppedBitmap, (TSizeF{7, 5}));
}

} // namespace
} // namespace fw::gtk::test
