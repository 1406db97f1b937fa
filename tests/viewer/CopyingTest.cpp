// Copying the viewer's selection, the selected text and item, and the internal popup menu.

#include "ViewerFixture.h"

#include "foundation/fmxQXUni.h"
#include "framework/drawing/fwBitmap.h"
#include "graphics/fmxQXGraphicsFM.h"
#include "platform/fmxQXClipboard.h"
#include "platform/linux/fmxQXClipboardLinuxFM.h"

#include <cstdint>

namespace folian::testing {
namespace {

using Names = std::vector<std::string>;

// Each test runs with a Linux clipboard of its own put in place of the current one, so that
// whatever the viewer copies arrives in the fixture's host, where Offered() and Data() read it
// back.
class ViewerCopyingTest : public ViewerTest {
protected:
    // QXSetClipboard hands back the clipboard it replaces, and Previous keeps that until the
    // destructor. The base fixture is already built at this point, so Viewer and Style can be used
    // in the body.
    ViewerCopyingTest() : Previous(QXSetClipboard(fw::Make<TQXFMXLinuxClipboard>()))
    {
        Viewer->SetStyle(Style.get());
        Viewer->SetBounds(0, 0, 300, 200);
    }
    // Puts the earlier clipboard back before the base fixture is torn down, because a derived
    // destructor runs first. Without this the next test would start with this one's clipboard.
    ~ViewerCopyingTest() override { QXSetClipboard(std::move(Previous)); }

    // The names come in the order the host lists them, and the tests compare that order too. A
    // picture has no entry here, so it has to be checked through ClipboardHasImage().
    Names Offered() const
    {
        Names names;
        for (const fw::TClipboardItem& item : Host.ClipboardItems())
            names.push_back(item.MimeType);
        return names;
    }

    // The marker text keeps a format that is not offered apart from one that is offered with empty
    // data.
    std::string Data(std::string_view mime) { return Host.ClipboardData(mime).value_or("<absent>"); }

    // Offsets in a text item count from 1, before the first character, so "before" runs from 1 to
    // 7. A picture has just 0, in front of it, and 1, behind it.
    void Select(int startItemNo, int startOffs, int endItemNo, int endOffs)
    {
        Viewer->QXData()->SetSelectionBounds(startItemNo, startOffs, endItemNo, endOffs);
    }

    /// "before" <picture> "after" in one paragraph.
    void AddPictureBetweenText()
    {
        // Paragraph number 0 starts a paragraph, while the -1 given with the picture continues it.
        // The items are therefore 0 for "before", 1 for the picture and 2 for "after", the numbers
        // that the selections below rely on.
        Viewer->AddNL(u"before", 0, 0);
        fw::TBitmap bitmap(6, 4);
        bitmap.Clear(0xFF0000FF);
        Viewer->AddPictureEx(u"picture", fw::Make<TQXRasterGraphicFM>(bitmap), -1, qxvaBaseline);
        Viewer->Add(u"after", 0);
        Viewer->Format();
    }

    fw::Owned<TQXFMXClipboard> Previous;
};

TEST_F(ViewerCopyingTest, DefaultCopyOffersQxfTextAndRtfAfterTheHostsFormats)
{
    Viewer->AddNL(u"abc", 0, 0);
    Viewer->Format();
    Viewer->SelectAll();
    int handlerCalls = 0;
    // The handler puts its HTML on the clipboard while CopyDef is running. CopyDef must add its
    // own formats to that rather than replace it, which is why text/html is expected first in the
    // list.
    Viewer->Events.OnCopy = [&](fw::TObject*) {
        ++handlerCalls;
        TQXMemoryStream html;
        html.WriteBuffer("<p>abc</p>", 10);
        QXSetDataToClipboard(qxcbfHTML, html);
    };

    EXPECT_TRUE(Viewer->CopyDef());
    EXPECT_EQ(handlerCalls, 1);
    EXPECT_EQ(Offered(), (Names{"text/html", "application/qxf", "text/plain;charset=utf-8", "text/rtf"}));
    EXPECT_EQ(Data("text/plain;charset=utf-8"), "abc");
    EXPECT_TRUE(Data("text/rtf").starts_with("{\\rtf1")) << Data("text/rtf");

    // The native block: its length, then a document that loads back.
    const std::string qxf = Data("application/qxf");
    // Stops the test here if the block is too short, since the next statement reads its first four
    // bytes.
    ASSERT_GE(qxf.size(), 4u);
    // The length is stored with its low byte first: 2C 01 00 00 would give 0x2C + 0x100 = 300.
    // Each char goes through uint8_t, as a signed char of 0x80 or more would otherwise spread ones
    // over the higher bits. The last byte is widened before the shift so that it cannot run into
    // the sign bit of an int.
    const std::uint32_t length = std::uint8_t(qxf[0]) | std::uint8_t(qxf[1]) << 8 | std::uint8_t(qxf[2]) << 16
        | std::uint32_t(std::uint8_t(qxf[3])) << 24;
    EXPECT_EQ(length, qxf.size() - 4);
    // The four length bytes are skipped. Cutting a view, not the string itself, makes no temporary
    // copy, so the bytes live as long as qxf does.
    fw::TByteViewStream native(std::string_view(qxf).substr(4));
    auto other = Form->AddChild(fw::Make<TFolian>());
    other->SetStyle(Style.get());
    ASSERT_TRUE(other->LoadQXFFromStream(native));
    EXPECT_EQ(other->GetItemText(0), u"abc");
}

// Asked tells whether a handler or a copy option wanted a copy, Copied whether one was made. They
// differ in both directions of interest: an image option with text selected is asked but not
// copied, and a handler that puts nothing still counts as copied.
TEST_F(ViewerCopyingTest, WhatCopyDefIsAskedForAndWhatItPuts)
{
    Viewer->AddNL(u"text", 0, 0);
    Viewer->Format();
    Viewer->SelectAll();
    struct Case {
        TQXOptions Formats;
        bool HostHandler;
        bool Asked;
        bool Copied;
        Names Offered;
    };
    const Case cases[] = {
        {{}, false, false, false, {}},
        {{}, true, true, true, {}},
        {{qxoAutoCopyImage}, false, true, false, {}}, // asked, but text has no picture
        {{qxoAutoCopyRTF}, false, true, true, {"text/rtf"}},
        {{qxoAutoCopyUnicodeText}, false, true, true, {"text/plain;charset=utf-8"}},
        // 8-bit text goes only in place of Unicode text, and Linux has no name for it.
        {{qxoAutoCopyText, qxoAutoCopyUnicodeText}, false, true, true, {"text/plain;charset=utf-8"}},
        {{qxoAutoCopyText}, false, true, false, {}},
    };
    const TQXOptions copyOptions
        = {qxoAutoCopyText, qxoAutoCopyUnicodeText, qxoAutoCopyQXF, qxoAutoCopyImage, qxoAutoCopyRTF};
    for (const Case& c : cases) {
        // Takes out the five copy options before adding those of the row, so nothing is carried
        // over from the row before and the viewer's other options stay as they are.
        Viewer->SetOptions((Viewer->Options() - copyOptions) + c.Formats);
        Viewer->Events.OnCopy = c.HostHandler ? fw::TNotifyEvent([](fw::TObject*) {}) : fw::TNotifyEvent();
        // Seeds the clipboard with a format that no row of the table produces, so an untouched
        // clipboard can be told from one that was overwritten.
        Host.SetClipboard(std::vector<fw::TClipboardItem>{{"text/html", "earlier"}}, nullptr);
        const TQXCopyDefResult result = Viewer->CopyDefEx();
        EXPECT_EQ(result.Asked, c.Asked) << ::testing::PrintToString(Offered());
        EXPECT_EQ(result.Copied, c.Copied) << ::testing::PrintToString(Offered());
        // A copy that puts nothing leaves the clipboard as it was: clearing drops only what is pending.
        EXPECT_EQ(Offered(), c.Offered.empty() ? Names{"text/html"} : c.Offered);
    }

    // Without a selection the answer still follows the options, and the clipboard is left alone.
    Viewer->SetOptions(Viewer->Options() + copyOptions);
    // The last row's handler goes too, so that Asked can come from the options alone.
    Viewer->Events.OnCopy = {};
    Viewer->Deselect();
    Host.SetClipboard(std::vector<fw::TClipboardItem>{{"text/html", "earlier"}}, nullptr);
    const TQXCopyDefResult result = Viewer->CopyDefEx();
    EXPECT_TRUE(result.Asked);
    EXPECT_FALSE(result.Copied);
    EXPECT_EQ(Offered(), Names{"text/html"});
}

// Each call replaces what the call before it put there, so the list shows just the newest copy. A
// call that has nothing to copy leaves the previous formats in place.
TEST_F(ViewerCopyingTest, SingleFormatCopiesPublishAtOnce)
{
    Viewer->AddNL(u"first", 0, 0);
    Viewer->AddNL(u"second", 0, 0);
    Viewer->Format();
    Viewer->SelectAll();

    Viewer->CopyText();
    EXPECT_EQ(Offered(), Names{"text/plain;charset=utf-8"});
    // A line break stands between the two paragraphs and none follows the last.
    EXPECT_EQ(Data("text/plain;charset=utf-8"), "first\r\nsecond");
    Viewer->CopyRTF();
    EXPECT_EQ(Offered(), Names{"text/rtf"});
    Viewer->CopyQXF();
    EXPECT_EQ(Offered(), Names{"application/qxf"});
    Viewer->Copy();
    EXPECT_EQ(Offered(), (Names{"application/qxf", "text/plain;charset=utf-8", "text/rtf"}));
    EXPECT_FALSE(Viewer->CopyImage()); // text is no picture
    EXPECT_EQ(Offered(), (Names{"application/qxf", "text/plain;charset=utf-8", "text/rtf"}));

    // Without a selection nothing happens at all.
    Viewer->Deselect();
    Viewer->CopyText();
    Viewer->Copy();
    EXPECT_EQ(Offered(), (Names{"application/qxf", "text/plain;charset=utf-8", "text/rtf"}));
}

TEST_F(ViewerCopyingTest, ASelectedPictureIsCopiedAsAPictureWithoutText)
{
    AddPictureBetweenText();
    // From the end of "before" to the start of "after": the picture alone.
    Select(0, 7, 2, 1);
    // Both ends touch text without covering a character of it, so the picture still counts as the
    // selected image, and the copy below offers no plain text.
    ASSERT_NE(Viewer->GetSelectedImage(), nullptr);
    EXPECT_TRUE(Viewer->CopyDef());
    EXPECT_EQ(Offered(), (Names{"application/qxf", "text/rtf"}));
    // Must hold before the image is dereferenced on the next line. The width of 6 is that of the 6
    // by 4 bitmap added above.
    ASSERT_TRUE(Host.ClipboardHasImage());
    EXPECT_EQ(Host.ClipboardImage()->Width(), 6);

    // Empties the clipboard so that the picture found afterwards can only come from CopyImage().
    Host.SetClipboard({}, nullptr);
    EXPECT_TRUE(Viewer->CopyImage());
    EXPECT_TRUE(Offered().empty());
    EXPECT_TRUE(Host.ClipboardHasImage());
}

TEST_F(ViewerCopyingTest, TheSingleSelectedItem)
{
    AddPictureBetweenText();
    struct Case {
        int StartNo, StartOffs, EndNo, EndOffs;
        int Item; ///< -1: none
    };
    // Text touched at its edge with no character selected does not count. Offset 7 is behind the
    // last letter of "before", so {0, 7, 1, 1} gives item 1, whereas offset 6 takes in the "e" and
    // gives -1. The last row is an empty selection.
    const Case cases[] = {
        {1, 0, 1, 1, 1}, // the picture itself
        {0, 7, 1, 1, 1}, // with the end of the text before it
        {1, 0, 2, 1, 1}, // with the start of the text after it
        {0, 7, 2, 1, 1}, // with both
        {0, 6, 1, 1, -1}, // a character of the text too
        {1, 0, 2, 2, -1},
        {0, 1, 0, 7, 0}, // a whole text item counts, but has no picture
        {0, 2, 0, 7, -1},
        {0, 1, 2, 6, -1},
        {1, 0, 1, 0, -1},
    };
    for (const Case& c : cases) {
        Select(c.StartNo, c.StartOffs, c.EndNo, c.EndOffs);
        TCustomQXFormattedData* qxData = nullptr;
        // Starts at a value that no row expects, so a result of -1 proves that the method sets the
        // number even when it finds nothing.
        int itemNo = -2;
        const bool found = Viewer->QXData()->GetSingleSelectedItem(qxData, itemNo);
        const std::string where = ::testing::PrintToString(std::vector{c.StartNo, c.StartOffs, c.EndNo, c.EndOffs});
        EXPECT_EQ(found, c.Item >= 0) << where;
        EXPECT_EQ(itemNo, c.Item) << where;
        EXPECT_EQ(qxData, found ? Viewer->QXData() : nullptr) << where;
        EXPECT_EQ(Viewer->GetSelectedImage() != nullptr, c.Item == 1) << where;
    }
}

TEST_F(ViewerCopyingTest, SelectedText)
{
    Viewer->AddNL(u"Grüße", 0, 0);
    Viewer->AddNL(u"zwei €", 0, 0);
    Viewer->Format();
    EXPECT_EQ(Viewer->GetSelText(), u"");
    // Offset 4 lies before the "ß" and offset 6 behind the blank of "zwei ", which leaves out the
    // euro sign.
    Select(0, 4, 1, 6);
    EXPECT_EQ(Viewer->GetSelTextW(), u"ße\r\nzwei ");
    Viewer->SelectAll();
    EXPECT_EQ(Viewer->GetSelText(), u"Grüße\r\nzwei €");
    // In the default code page, Windows-1252.
    EXPECT_EQ(Viewer->GetSelTextA(),
        "Gr\xFC\xDF"
        "e\r\nzwei \x80");
}

TEST_F(ViewerCopyingTest, CopyShortcutsCopyTheSelection)
{
    Viewer->AddNL(u"keys", 0, 0);
    Viewer->Format();
    Viewer->SelectAll();
    // Key presses go to the focused control, so the viewer needs the focus before the driver
    // types.
    Viewer->SetFocus();
    struct Case {
        std::uint16_t Key;
        fw::TShiftState Shift;
        bool Copies;
    };
    const Case cases[] = {
        {'C', {fw::ssCtrl}, true},
        {fw::vk::Insert, {fw::ssCtrl}, true},
        {'C', {fw::ssCtrl, fw::ssShift}, false},
        {'C', {fw::ssCtrl, fw::ssAlt}, false},
        {fw::vk::Insert, {}, false},
    };
    for (const Case& c : cases) {
        // Starts every key from an empty clipboard; otherwise the formats of an earlier row would
        // look like a copy made by this one.
        Host.SetClipboard({}, nullptr);
        Driver.Press(c.Key, c.Shift);
        EXPECT_EQ(!Offered().empty(), c.Copies) << c.Key << " " << ::testing::PrintToString(Offered());
    }
}

TEST_F(ViewerCopyingTest, InternalPopupMenu)
{
    Viewer->AddNL(u"menu", 0, 0);
    Viewer->Format();
    std::vector<std::pair<std::string, bool>> shown;
    fw::TMenuItem* choose = nullptr;
    std::string chooseName;
    // Plays the user: it notes each entry with its enabled state, then picks the one whose
    // StyleName equals chooseName. A null result closes the menu without a choice.
    Host.OnPopupMenu = [&](fw::TPopupMenu& menu, fw::TPointF) -> fw::TMenuItem* {
        shown.clear();
        choose = nullptr;
        for (int i = 0; i < menu.ItemsCount(); ++i) {
            fw::TMenuItem* item = menu.Items(i);
            shown.emplace_back(item->StyleName, item->Enabled);
            if (item->StyleName == chooseName)
                choose = item;
        }
        return choose;
    };

    chooseName = "selectall";
    Driver.Click({20, 12}, fw::mbRight);
    // Nothing is selected yet, so "copy" is disabled. Choosing "selectall" then makes the
    // selection that the second half of the test copies.
    EXPECT_EQ(shown, (std::vector<std::pair<std::string, bool>>{{"copy", false}, {"selectall", true}}));
    EXPECT_EQ(Viewer->InternalPopupMenu()->Items(0)->Text, u"Copy");
    EXPECT_EQ(Viewer->InternalPopupMenu()->Items(1)->Text, u"Select All");
    ASSERT_TRUE(Viewer->SelectionExists());
    EXPECT_EQ(Viewer->GetSelText(), u"menu");

    // With this option off, the right click keeps the selection, so "copy" is enabled the next
    // time the menu opens.
    Viewer->SetOptions(Viewer->Options() - TQXOptions{qxoRClickDeselects});
    chooseName = "copy";
    Driver.Click({20, 12}, fw::mbRight);
    EXPECT_EQ(shown, (std::vector<std::pair<std::string, bool>>{{"copy", true}, {"selectall", true}}));
    EXPECT_EQ(Data("text/plain;charset=utf-8"), "menu");

    // A menu of the host's own is shown in its place.
    auto hostMenu = fw::Make<fw::TPopupMenu>();
    auto entry = fw::Make<fw::TMenuItem>(u"Own");
    entry->StyleName = "own";
    hostMenu->AddItem(std::move(entry));
    Viewer->SetPopupMenu(hostMenu.get());
    chooseName = {};
    Driver.Click({20, 12}, fw::mbRight);
    EXPECT_EQ(shown, (std::vector<std::pair<std::string, bool>>{{"own", true}}));
    EXPECT_EQ(hostMenu->PopupComponent(), Viewer);
    // The menu is a local object and goes at the end of the test, while the viewer belongs to the
    // fixture, so the viewer must let go of it first.
    Viewer->SetPopupMenu(nullptr);
}

} // namespace
} // namespace folian::testing

namespace folian::testing {
namespace {

// The viewer is removed from inside its own OnSelect, while the menu command that changed the
// selection is still being carried out. The click must come through that without touching a viewer
// that is gone.
TEST_F(ViewerCopyingTest, AViewerMayGoFromAClickOnItsOwnMenu)
{
    Viewer->AddNL(u"gone", 0, 0);
    Viewer->Format();
    bool chosen = false;
    Host.OnPopupMenu = [&](fw::TPopupMenu& menu, fw::TPointF) {
        // Set before Items(1), "Select All", is returned, so that OnSelect removes the viewer for
        // the menu's choice and not for a selection change made by the click itself.
        chosen = true;
        return menu.Items(1);
    };
    // Becomes null when the viewer is destroyed, which the raw Viewer pointer does not. It guards
    // against removing the viewer twice and shows afterwards that it is gone.
    fw::Weak<TFolian> viewer(Viewer);
    Viewer->OnSelect = [&](fw::TObject*) {
        // Extracting takes the viewer off the form at once, while DeleteLater puts off its
        // destruction so that the calls still running inside it can return.
        if (chosen && viewer)
            fw::DeleteLater(Form->ExtractChild(viewer.Get()));
    };
    Driver.Click({20, 12}, fw::mbRight);
    EXPECT_FALSE(viewer);
    // The fixture's pointer would otherwise keep the address of a destroyed object.
    Viewer = nullptr;
}

} // namespace
} // namespace folian::testing
