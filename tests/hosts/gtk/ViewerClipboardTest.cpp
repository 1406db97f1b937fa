// What other programs see of the viewer's copies on the desktop's clipboard.

#include "HostFixture.h"

#include "framework/drawing/fwBitmap.h"
#include "graphics/fmxQXGraphicsFM.h"
#include "platform/fmxQXClipboard.h"
#include "style/fmxQXStyle.h"
#include "viewer/fmxFolian.h"

#include <gtk/gtk.h>

#include <cstdint>

namespace fw::gtk::test {
namespace {

using namespace folian;

class ViewerClipboardTest : public GtkHostTest {
protected:
    void SetUp() override
    {
        GtkHostTest::SetUp();
        // A skip in the base SetUp only returns from that function, so without this check the GTK
        // calls below would run with no display.
        if (IsSkipped())
            return;
        // Empties what an earlier test may have left, so the formats found later come from this
        // test's copies.
        gtk_clipboard_clear(gtk_clipboard_get(GDK_SELECTION_CLIPBOARD));
        Form->SetBounds(40, 30, 320, 200);
        Viewer = Form->AddChild(Make<TFolian>());
        Viewer->SetBounds(0, 0, 300, 180);
        Viewer->SetStyle(Style.get());
        Form->Show();
    }

    // TARGETS is the X selection convention by which the clipboard's owner answers with the names
    // of the formats it offers; xclip prints them one to a line.
    std::string Targets() { return Outside({"xclip", "-o", "-selection", "clipboard", "-t", "TARGETS"}); }
    std::string Read(const std::string& target)
    {
        return Outside({"xclip", "-o", "-selection", "clipboard", "-t", target});
    }

    // Declared before Form and therefore destroyed after it, so the style outlives the viewer in
    // the form that uses it.
    Owned<TQXStyle> Style = Make<TQXStyle>(nullptr);
    Owned<TForm> Form = Make<TForm>();
    TFolian* Viewer = nullptr;
};

bool Lists(const std::string& targets, const std::string& name)
{
    // Matches whole lines: "text/plain" is not found in "text/plain;charset=utf-8", where a
    // semicolon follows and not a line break. The break put in front lets the first line match
    // too.
    return ("\n" + targets).find("\n" + name + "\n") != std::string::npos;
}

TEST_F(ViewerClipboardTest, ACopyIsOneOfferOfEveryFormat)
{
    Viewer->AddNL(u"abc", 0, 0);
    Viewer->Format();
    Viewer->SelectAll();
    ASSERT_TRUE(Viewer->CopyDef());

    const std::string targets = Targets();
    for (const char* name : {"application/qxf", "text/plain;charset=utf-8", "text/rtf", "UTF8_STRING", "text/plain"})
        EXPECT_TRUE(Lists(targets, name)) << name << " missing from\n" << targets;
    const std::string qxf = Read("application/qxf");
    ASSERT_GE(qxf.size(), 4u);
    // The data starts with the length of the rest, low byte first: 10 01 00 00 in hex is 16 + 256
    // = 272, in a block of 276 bytes. The top byte is widened before its shift, as shifting it by
    // 24 as an int could reach the sign bit.
    const std::uint32_t length = std::uint8_t(qxf[0]) | std::uint8_t(qxf[1]) << 8 | std::uint8_t(qxf[2]) << 16
        | std::uint32_t(std::uint8_t(qxf[3])) << 24;
    EXPECT_EQ(length, qxf.size() - 4);
    EXPECT_EQ(Read("text/plain;charset=utf-8"), "abc");
    EXPECT_EQ(Read("UTF8_STRING"), "abc");
    EXPECT_TRUE(Read("text/rtf").starts_with("{\\rtf1"));

    // A copy of one format replaces the whole offer.
    Viewer->CopyText();
    const std::string textOnly = Targets();
    EXPECT_TRUE(Lists(textOnly, "UTF8_STRING")) << textOnly;
    EXPECT_FALSE(Lists(textOnly, "application/qxf")) << textOnly;
    EXPECT_EQ(Read("UTF8_STRING"), "abc");
}

TEST_F(ViewerClipboardTest, ACopiedPictureStaysBesideTheDocumentFormats)
{
    // Width and height differ, so an exchange of the two on the way through the clipboard would
    // show.
    TBitmap bitmap(5, 3);
    bitmap.Clear(0xFFFF2000);
    Viewer->AddPictureEx(u"picture", Make<TQXRasterGraphicFM>(bitmap), 0, qxvaBaseline);
    Viewer->Format();
    Viewer->SelectAll();
    ASSERT_NE(Viewer->GetSelectedImage(), nullptr);
    ASSERT_TRUE(Viewer->CopyDef());

    const std::string targets = Targets();
    for (const char* name : {"application/qxf", "text/rtf", "image/png"})
        EXPECT_TRUE(Lists(targets, name)) << name << " missing from\n" << targets;
    EXPECT_FALSE(Lists(targets, "UTF8_STRING")) << targets;
    // Read back through the viewer's own clipboard code, whereas the list above is what another
    // program sees.
    Owned<TQXGraphicFM> pasted = QXGetBitmapFromClipboard();
    ASSERT_NE(pasted, nullptr);
    EXPECT_EQ(pasted->Width(), 5);
    EXPECT_EQ(pasted->Height(), 3);
}

TEST_F(ViewerClipboardTest, NestedOpensPublishAtTheLastClose)
{
    Viewer->CopyText(); // nothing selected: nothing happens
    ASSERT_TRUE(QXTryOpenClipboard());
    ASSERT_TRUE(QXTryOpenClipboard());
    QXSetTextToClipboardW(u"first", qxcbfTextW);
    QXSetTextToClipboardW(u"second", qxcbfTextW);
    // Closes one of two opens, so nothing may be published yet; the clipboard was emptied in
    // SetUp, which is why the check for no text means something.
    QXCloseClipboard();
    EXPECT_FALSE(QXClipboardHasTextW());
    QXCloseClipboard();
    // Both texts were set in the same format before the last close, and the later one wins.
    EXPECT_EQ(Read("UTF8_STRING"), "second");
    UnicodeString text;
    EXPECT_TRUE(QXGetTextFromClipboardW(text, qxcbfTextW));
    EXPECT_EQ(text, u"second");
}

} // namespace
} // namespace fw::gtk::test
