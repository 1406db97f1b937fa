// One copy and paste through the clipboard of each platform: the same document comes back from every
// clipboard, by each format, and each clipboard holds its platform's names and bytes.

#include "EditingFixture.h"
#include "platform/fmxQXClipboard.h"
#include "support/PlatformStandIns.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace folian::testing {
namespace {

// Copies from an editor that poses as one platform after another, checks what that platform's
// clipboard then holds, and pastes it back one format at a time. Windows, macOS and iOS each have
// a clipboard store in Pose, while Linux and Android use the host's; Names and TextBytes hide that
// difference from the tests. Two smaller fixtures follow: one fills Windows clipboard blocks by
// hand to paste links and read an HTML source path, the other presses macOS shortcuts.
class PastePlatformsTest : public EditingTest, public ::testing::WithParamInterface<fw::TOSPlatform> {
protected:
    /// The names of the formats that the platform's clipboard holds.
    std::vector<std::string> Names()
    {
        switch (GetParam()) {
        case fw::pfWindows:
            return Pose.Windows.FormatNames();
        case fw::pfMacOS: {
            std::vector<std::string> names;
            for (const auto& [type, bytes] : Pose.Mac.Types)
                names.push_back(type);
            return names;
        }
        // Plain text and the picture have slots of their own here and no format name, so they are
        // listed first under fixed words. The order matters, because the whole list is compared
        // with the expected one.
        case fw::pfIOS: {
            std::vector<std::string> names;
            if (Pose.IOS.PlainText)
                names.push_back("plain text");
            if (Pose.IOS.Picture)
                names.push_back("image");
            for (const auto& [name, bytes] : Pose.IOS.Custom)
                names.push_back(name);
            return names;
        }
        default: {
            std::vector<std::string> names;
            for (const fw::TClipboardItem& item : Host.ClipboardItems())
                names.push_back(item.MimeType);
            // The host keeps the image apart from its items, so it is added under the same word as
            // on iOS.
            if (Host.ClipboardHasImage())
                names.push_back("image");
            return names;
        }
        }
    }

    /// The bytes of the copied text as the platform stores "bc".
    std::string TextBytes()
    {
        switch (GetParam()) {
        case fw::pfWindows:
            return Pose.Windows.BlockOf(qxwcfUnicodeText);
        case fw::pfMacOS:
            for (const auto& [type, bytes] : Pose.Mac.Types)
                if (type == qxptString)
                    return bytes;
            return {};
        case fw::pfIOS:
            // The text is held here as UTF-16 and is converted so that it compares with the same
            // bytes as elsewhere. If there is none, the result is empty and the comparison fails
            // without a crash.
            return fw::UnicodeToUtf8(Pose.IOS.PlainText.value_or(u""));
        default:
            return Host.ClipboardData("text/plain;charset=utf-8").value_or("");
        }
    }

    /// Pastes into "xy|z" with only the given format accepted.
    std::u16string PasteBy(TQXDragDropFormat format)
    {
        // With one accepted format, Paste cannot fall back on another and hide a failure. Loading
        // a document leaves the clipboard alone, so one copy serves several calls.
        Editor->SetAcceptPasteFormats({format});
        LoadEditText(*Editor, u"xy|z");
        Editor->Paste();
        return EditText(*Editor);
    }

    // Members are built after the base classes and destroyed before them, so the pose begins once
    // the base fixture is constructed and ends before it goes.
    PlatformPose Pose{GetParam()};
};

TEST_P(PastePlatformsTest, TextQXFAndRTFComeBackTheSame)
{
    LoadEditText(*Editor, u"a[b<3>c]d");
    ASSERT_TRUE(Editor->CopyDef());

    struct Expected {
        fw::TOSPlatform Platform;
        std::vector<std::string> Names;
        std::string Text;
    };
    // Windows text is two UTF-16 units, low byte first, and a zero unit: 6 bytes. The length is
    // given because the literal contains zeros. Predefined Windows formats have no registered
    // name, so the text is listed by its number.
    const Expected table[] = {
        {fw::pfLinux, {"application/qxf", "text/plain;charset=utf-8", "text/rtf"}, "bc"},
        {fw::pfWindows, {"13", "Folian Format", "Rich Text Format"}, std::string("b\0c\0\0\0", 6)},
        {fw::pfMacOS, {"Folian Format", "public.utf8-plain-text", "public.rtf"}, "bc"},
        {fw::pfIOS, {"plain text", "public.qxf", "public.rtf"}, "bc"},
        // Android reaches the host's clipboard through the framework, as Linux does.
        {fw::pfAndroid, {"application/qxf", "text/plain;charset=utf-8", "text/rtf"}, "bc"},
    };
    // The search result is dereferenced at once, so every platform in the instantiation at the end
    // needs a row in the table.
    const Expected& expected
        = *std::find_if(std::begin(table), std::end(table), [](const Expected& e) { return e.Platform == GetParam(); });
    EXPECT_EQ(Names(), expected.Names);
    EXPECT_EQ(TextBytes(), expected.Text);

    // By the native format "b" joins "xy" and "c" keeps style 3. By RTF the "c" comes back in
    // style 6, and by plain text both letters take the style at the caret and form one item.
    EXPECT_EQ(PasteBy(qxddQXF), u"xyb<3>c|·z");
    EXPECT_EQ(PasteBy(qxddRTF), u"xyb<6>c|·z");
    EXPECT_EQ(PasteBy(qxddUnicodeText), u"xybc|z");
}

TEST_P(PastePlatformsTest, APictureComesBackTheSame)
{
    LoadEditText(*Editor, u"a[#]b");
    // Checked before copying, so that a failure below concerns the clipboard and not the
    // selection.
    ASSERT_NE(Data().GetSelectedImage(), nullptr);
    ASSERT_TRUE(Editor->CopyDef());
    const std::vector<std::string> names = Names();
    const std::string image = GetParam() == fw::pfWindows ? "8" : GetParam() == fw::pfMacOS ? "public.png" : "image";
    EXPECT_NE(std::find(names.begin(), names.end(), image), names.end());

    EXPECT_EQ(PasteBy(qxddBitmap), u"xy#|z");
}

/// A file group descriptor of one file in UTF-16: a 32-bit count, then the descriptor, whose name begins
/// 72 bytes in.
std::string LinkFileDescriptor(std::u16string_view name)
{
    std::string block(4 + 72, '\0');
    // The count is stored low byte first, so setting the first byte alone makes it 1. For "a.ur"
    // the whole block is 76 + 8 + 2 = 86 bytes.
    block[0] = 1;
    for (char16_t c : name) {
        block += static_cast<char>(c & 0xFF);
        block += static_cast<char>(c >> 8);
    }
    return block + std::string(2, '\0');
}

class WindowsPasteTest : public EditingTest {
protected:
    PlatformPose Pose{fw::pfWindows};
    // This refers into Pose and therefore has to be declared after it, since members are
    // initialised in order of declaration.
    TestNumberedClipboard& System = Pose.Windows;
};

TEST_F(WindowsPasteTest, ALinkFromABrowserIsTitledAfterItsLinkFile)
{
    QXClipboard(); // registers the suite's names
    System.Blocks[System.NumberOf("UniformResourceLocatorW")] = std::string("h\0t\0t\0p\0:\0/\0/\0x\0\0\0", 18);
    System.Blocks[System.NumberOf("FileGroupDescriptorW")] = LinkFileDescriptor(u"Example Page.url");
    Editor->SetAcceptPasteFormats({qxddURL, qxddUnicodeText});
    // No hyperlink reader is set yet, so the address goes in as plain text and the link file's
    // name is not used.
    ExpectEdit(*Editor, {u"ab|", u"abhttp://x|"}, [&](TQXEditQXData&) { Editor->Paste(); });

    std::vector<TQXUnicodeString> titles;
    Editor->Events.OnReadHyperlink = [&](fw::TObject*, const TQXUnicodeString& target, const TQXUnicodeString&,
                                         TQXLoadFormat, int& styleNo, TQXTag& tag, TQXUnicodeString& text) {
        titles.push_back(text);
        styleNo = 5;
        tag = target;
    };
    // The title is the file name without its last four characters, ".url". The style and the text
    // come from what the handler left in its reference parameters.
    ExpectEdit(*Editor, {u"ab|", u"ab<5>Example Page|"}, [&](TQXEditQXData&) { Editor->Paste(); });
    // A name too short to carry an extension leaves the address as the title.
    System.Blocks[System.NumberOf("FileGroupDescriptorW")] = LinkFileDescriptor(u"a.ur");
    ExpectEdit(*Editor, {u"ab|", u"ab<5>http://x|"}, [&](TQXEditQXData&) { Editor->Paste(); });
    // Just two titles: the paste made before the handler was set is not among them.
    EXPECT_EQ(titles, (std::vector<TQXUnicodeString>{u"Example Page", u"http://x"}));

    // Elsewhere a URL is never pasted as a link.
    fw::SetPlatform(fw::pfMacOS);
    // The blocks still hold the link, so the refusal comes from the change of platform alone.
    EXPECT_FALSE(Editor->PasteURL());
}

TEST_F(WindowsPasteTest, TheBasePathOfHTMLComesFromItsSourceLine)
{
    QXClipboard();
    System.Blocks[System.NumberOf("HTML Format")]
        = std::string("Version:0.9\r\nSourceURL:file:///C:/Docs/page.html\r\nStartHTML:0\0", 62);
    EXPECT_EQ(Editor->GetBasePathFromHTMLInClipboard(), u"C:/Docs/");
    fw::SetPlatform(fw::pfLinux);
    EXPECT_EQ(Editor->GetBasePathFromHTMLInClipboard(), u"");
}

class MacShortcutsTest : public EditingTest {
protected:
    PlatformPose Pose{fw::pfMacOS};
};

TEST_F(MacShortcutsTest, CopyPasteUndoAndRedoUseCommand)
{
    // The driver's key presses are meant for the editor, so it takes the focus first.
    Editor->SetFocus();
    LoadEditText(*Editor, u"a[bc]d");
    // Ctrl is tried while the clipboard is still empty, so what is found there afterwards can only
    // come from Command.
    Driver.Press(fw::vk::Char('C'), {fw::ssCtrl});
    EXPECT_TRUE(Pose.Mac.Types.empty());
    Driver.Press(fw::vk::Char('C'), {fw::ssCommand});
    ASSERT_FALSE(Pose.Mac.Types.empty());
    EXPECT_EQ(Pose.Mac.Types[1], (std::pair<std::string, std::string>{"public.utf8-plain-text", "bc"}));

    LoadEditText(*Editor, u"x|y");
    // The clipboard already holds "bc", so the unchanged text shows that Ctrl+V is ignored and not
    // that there was nothing to paste.
    Driver.Press(fw::vk::Char('V'), {fw::ssCtrl});
    EXPECT_EQ(EditText(*Editor), u"x|y");
    Driver.Press(fw::vk::Char('V'), {fw::ssCommand});
    EXPECT_EQ(EditText(*Editor), u"xbc|y");
    Driver.Press(fw::vk::Char('Z'), {fw::ssCommand});
    EXPECT_EQ(EditText(*Editor), u"x|y");
    // Redo is the undo shortcut with Shift added.
    Driver.Press(fw::vk::Char('Z'), {fw::ssCommand, fw::ssShift});
    EXPECT_EQ(EditText(*Editor), u"xbc|y");
}

std::string PlatformName(const ::testing::TestParamInfo<fw::TOSPlatform>& param)
{
    // The platform's value is the index, so the names have to follow the order of the enumerators.
    // GoogleTest accepts only letters, digits and underscores in such names.
    constexpr const char* names[] = {"Windows", "macOS", "Linux", "iOS", "Android"};
    return names[param.param];
}

// Both parameterised tests run once for each of the five platforms, ten in all.
INSTANTIATE_TEST_SUITE_P(Platforms, PastePlatformsTest,
    ::testing::Values(fw::pfLinux, fw::pfWindows, fw::pfMacOS, fw::pfIOS, fw::pfAndroid), PlatformName);

} // namespace
} // namespace folian::testing
