// Pasting: which clipboard format wins, what a paste does over a selection or in protected text, and the
// checks on what the clipboard holds.

#include "EditingFixture.h"
#include "framework/controls/fwHost.h"
#include "platform/fmxQXClipboard.h"
#include "platform/linux/fmxQXClipboardLinuxFM.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace folian::testing {
namespace {

class PasteTest : public EditingTest {
protected:
    PasteTest() : Previous(QXSetClipboard(fw::Make<TQXFMXLinuxClipboard>())) { }
    ~PasteTest() override { QXSetClipboard(std::move(Previous)); }

    void Offer(std::vector<fw::TClipboardItem> items) { Host.SetClipboard(items, nullptr); }

    fw::Owned<TQXFMXClipboard> Previous;
};

TEST_F(PasteTest, CanPasteAsksForAcceptedFormatsOnly)
{
    LoadEditText(*Editor, u"ab|");
    Offer({});
    EXPECT_FALSE(Editor->CanPaste());
    Offer({{"text/plain;charset=utf-8", "xy"}});
    EXPECT_TRUE(Editor->CanPaste());
    Editor->SetAcceptPasteFormats({qxddQXF, qxddRTF});
    EXPECT_FALSE(Editor->CanPaste());
    Offer({{"text/rtf", R"({\rtf1 x})"}});
    EXPECT_TRUE(Editor->CanPaste());
    EXPECT_TRUE(Editor->CanPasteRTF());
    EXPECT_FALSE(Editor->CanPasteQXF());
    // Read-only, the editor still tells what the clipboard holds.
    Editor->SetReadOnly(true);
    EXPECT_TRUE(Editor->CanPaste());
}

TEST_F(PasteTest, BasePathOfClipboardHtml)
{
    struct Case {
        std::string html;
        const char16_t* path;
    };
    const Case cases[] = {
        {"Version:0.9\r\nSourceURL:file:///home/u/docs/page.html\r\nStartHTML:1", u"/home/u/docs/"},
        {"SourceURL:FILE:////srv/x.html", u"/srv/"},
        {"SourceURL:file:///C:/Docs/page.html\r\n", u"C:/Docs/"},
        {"SourceURL:file://C:\\Docs\\page.html\n", u"C:\\Docs\\"},
        {"SourceURL:https://example.com/a\\b/page.html\r\n", u"https://example.com/a/b/"},
        {std::string("SourceURL:file:///tmp/a.html\0/rest/", 36), u"/tmp/"},
        {"StartHTML:0000000105\r\n", u""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(TCustomFolianEdit::GetBasePathFromHTML(c.html), std::u16string(c.path)) << c.html;
}

} // namespace
} // namespace folian::testing
