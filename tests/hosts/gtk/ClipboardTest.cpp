/*
 * Tries SystemClipboard against the real X clipboard, with xclip as the other program. In one
 * direction Board offers and a fresh xclip reads; in the other a running xclip holds the clipboard
 * and Board asks it. The picture helpers turn a small pixbuf into PNG bytes and back so that
 * images can make the same trips. References move with the pictures: MakePicture and
 * PictureFromBytes hand one to the caller, and ExpectRedPicture uses up the one it is given.
 */
#include "hosts/gtk/fwGtkClipboard.h"

#include "TestDisplay.h"

#include <gtest/gtest.h>
#include <gtk/gtk.h>

#include <memory>

namespace fw::gtk::test {
namespace {

// A small picture whose pixels show whether it survived the trip.
GdkPixbuf* MakePicture()
{
    GdkPixbuf* picture = gdk_pixbuf_new(GDK_COLORSPACE_RGB, FALSE, 8, 5, 3);
    // The fill colour is packed as RGBA: red 0xff, green 0x20, blue 0, alpha 0. The picture has no
    // alpha channel, so the last byte has no effect and the first pixel starts with 0xff, 0x20.
    gdk_pixbuf_fill(picture, 0xff200000);
    return picture;
}

std::string PngOf(GdkPixbuf* picture)
{
    gchar* buffer = nullptr;
    gsize size = 0;
    gdk_pixbuf_save_to_buffer(picture, &buffer, &size, "png", nullptr, nullptr);
    // The size has to be passed along, because PNG data contains zero bytes. The buffer itself
    // belongs to the caller and is freed with g_free once copied.
    std::string bytes(buffer, size);
    g_free(buffer);
    return bytes;
}

GdkPixbuf* PictureFromBytes(const std::string& bytes)
{
    GdkPixbufLoader* loader = gdk_pixbuf_loader_new();
    gdk_pixbuf_loader_write(loader, reinterpret_cast<const guchar*>(bytes.data()), bytes.size(), nullptr);
    // Closing tells the loader that no more bytes follow, so decoding is finished before the
    // picture is fetched.
    gdk_pixbuf_loader_close(loader, nullptr);
    GdkPixbuf* picture = gdk_pixbuf_loader_get_pixbuf(loader);
    // The picture belongs to the loader, and dropping the loader would take it along without this
    // extra reference. If the bytes gave no picture the result is null, which ExpectRedPicture
    // reports.
    if (picture)
        g_object_ref(picture);
    g_object_unref(loader);
    return picture;
}

// Takes over the caller's reference and drops it at the end; a null picture fails and returns
// before it is touched. PNG keeps pixels exactly, so the colour bytes can be compared for
// equality.
void ExpectRedPicture(GdkPixbuf* picture)
{
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(gdk_pixbuf_get_width(picture), 5);
    EXPECT_EQ(gdk_pixbuf_get_height(picture), 3);
    const guchar* pixel = gdk_pixbuf_get_pixels(picture);
    EXPECT_EQ(pixel[0], 0xff);
    EXPECT_EQ(pixel[1], 0x20);
    g_object_unref(picture);
}

class SystemClipboardTest : public testing::Test {
protected:
    void SetUp() override
    {
        FW_REQUIRE_TEST_DISPLAY();
        if (!ProgramInstalled("xclip"))
            GTEST_SKIP() << "xclip is not installed";
        // Nothing that an earlier test offered stays on the clipboard.
        gtk_clipboard_clear(gtk_clipboard_get(GDK_SELECTION_CLIPBOARD));
        // Made only once both requirements are met. A skip in SetUp keeps the test body from
        // running, so no body meets a null Board.
        Board = std::make_unique<SystemClipboard>();
    }

    // What another program reads of the clipboard.
    std::string ReadOutside(const std::string& target)
    {
        ChildProcess xclip;
        // When Board owns the clipboard, this very process has to answer xclip's request, so its
        // events must be served while xclip runs. A plain blocking wait would leave both sides
        // waiting for each other.
        EXPECT_TRUE(RunOutside(xclip, {"xclip", "-o", "-selection", "clipboard", "-t", target})) << target;
        return xclip.Output();
    }

    // Another program takes the clipboard with one format; it keeps serving it until `xclip` is stopped.
    void OfferOutside(ChildProcess& xclip, const std::string& target, const std::string& bytes)
    {
        // With -quiet xclip stays in the foreground instead of forking away, so the ChildProcess
        // remains the owner of the clipboard. The caller's object therefore has to live as long as
        // the offer is needed.
        ASSERT_TRUE(xclip.Start({"xclip", "-quiet", "-i", "-selection", "clipboard", "-t", target}, bytes));
        // Starting the program does not mean it has the clipboard yet. The wait needs both signs:
        // this process has lost ownership, and the new format can be seen.
        ASSERT_TRUE(PumpUntil([&] { return !Board->Owned() && Board->Has(target); })) << target;
    }

    std::unique_ptr<SystemClipboard> Board;
};

TEST_F(SystemClipboardTest, OtherProgramsReadEveryFormatOfOneOffer)
{
    // The length is given because the data holds zero bytes: four bytes, "QXF", a zero and "!"
    // make 9. Without it the string would end after the first byte.
    const std::string qxf("\x05\x00\x00\x00QXF\x00!", 9);
    GdkPixbuf* picture = MakePicture();
    Board->Offer({{std::string(TextMime), "Grüße"}, {"text/html", "<b>fett</b>"}, {"application/qxf", qxf},
                     {"text/rtf", "{\\rtf1 x}"}, {"text/html", "<i>second</i>"}},
        picture);
    // The test lets go of the picture before anyone reads it, so the image/png read further down
    // depends on what the clipboard itself kept.
    g_object_unref(picture);
    ASSERT_TRUE(Board->Owned());

    // TARGETS is the X request for the list of offered formats. The single text entry is expected
    // there under two names, and the pixbuf as image/png.
    std::string targets = ReadOutside("TARGETS");
    for (const char* name :
        {"UTF8_STRING", "text/plain;charset=utf-8", "text/html", "application/qxf", "text/rtf", "image/png"})
        EXPECT_NE(targets.find(name), std::string::npos) << name << " missing from\n" << targets;

    EXPECT_EQ(ReadOutside("UTF8_STRING"), "Grüße");
    EXPECT_EQ(ReadOutside("text/html"), "<i>second</i>"); // the later entry of a name wins
    EXPECT_EQ(ReadOutside("application/qxf"), qxf);
    EXPECT_EQ(ReadOutside("text/rtf"), "{\\rtf1 x}");
    ExpectRedPicture(PictureFromBytes(ReadOutside("image/png")));

    // This process answers its own questions without a trip through the server.
    EXPECT_TRUE(Board->Has("application/qxf"));
    EXPECT_FALSE(Board->Has("text/markdown"));
    EXPECT_EQ(Board->Read(TextMime), "Grüße");
    EXPECT_TRUE(Board->HasImage());
}

TEST_F(SystemClipboardTest, ReadsWhatOtherProgramsOffer)
{
    {
        ChildProcess xclip;
        OfferOutside(xclip, "UTF8_STRING", "naïve café");
        // The X name UTF8_STRING has to be recognised as the text format. A format that is not
        // offered reads as nullopt, which differs from an empty text.
        EXPECT_TRUE(Board->Has(TextMime));
        EXPECT_EQ(Board->Read(TextMime), "naïve café");
        EXPECT_FALSE(Board->Has("text/html"));
        EXPECT_EQ(Board->Read("text/html"), std::nullopt);
        EXPECT_FALSE(Board->HasImage());
    }
    {
        ChildProcess xclip;
        OfferOutside(xclip, "text/html", "<p>från</p>");
        EXPECT_EQ(Board->Read("text/html"), "<p>från</p>");
        auto formats = Board->Formats();
        EXPECT_NE(std::find(formats.begin(), formats.end(), "text/html"), formats.end());
    }
    {
        GdkPixbuf* picture = MakePicture();
        std::string png = PngOf(picture);
        g_object_unref(picture);
        ChildProcess xclip;
        OfferOutside(xclip, "image/png", png);
        EXPECT_TRUE(Board->HasImage());
        ExpectRedPicture(Board->ReadImage());
        // Read hands over the PNG bytes exactly as offered, while ReadImage above decodes them.
        EXPECT_EQ(Board->Read("image/png"), png);
    }
}

TEST_F(SystemClipboardTest, TakingTheClipboardBackAndClearing)
{
    ChildProcess xclip;
    OfferOutside(xclip, "text/html", "outside");
    Board->Offer({{"text/html", "inside"}}, nullptr);
    EXPECT_TRUE(Board->Owned());
    EXPECT_TRUE(PumpUntil([&] { return xclip.Poll(); })); // xclip ends once it has lost the clipboard
    EXPECT_EQ(ReadOutside("text/html"), "inside");

    Board->Clear();
    EXPECT_FALSE(Board->Owned());
    EXPECT_FALSE(Board->Has("text/html"));
    // Nothing is owned at this point, so this also shows that an offer without entries or picture
    // does not claim the clipboard.
    Board->Offer({}, nullptr); // an empty offer clears too
    EXPECT_FALSE(Board->Owned());
}

} // namespace
} // namespace fw::gtk::test
