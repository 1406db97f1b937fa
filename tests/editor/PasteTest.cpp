// Pasting: which clipboard format wins, what a paste does over a selection or in protected text, and the
// checks on what the clipboard holds.

#include "EditingFixture.h"
#include "framework/controls/fwHost.h"
#include "framework/core/fwStream.h"
#include "framework/drawing/fwBitmap.h"
#include "platform/fmxQXClipboard.h"
#include "platform/linux/fmxQXClipboardLinuxFM.h"
#include "style/fmxQXStyle.ListStyles.h"
#include "support/DocBuilder.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace folian::testing {
namespace {

class PasteTest : public EditingTest {
protected:
    PasteTest() : Previous(QXSetClipboard(fw::Make<TQXFMXLinuxClipboard>())) { }
    ~PasteTest() override { QXSetClipboard(std::move(Previous)); }

    void Offer(std::vector<fw::TClipboardItem> items) { Host.SetClipboard(items, nullptr); }

    /// The native format of a document in the notation, as a clipboard block: its 32-bit little-endian
    /// length, then the bytes.
    std::string NativeBlock(std::u16string_view text)
    {
        LoadEditText(*Editor, text);
        fw::TMemoryStream stream;
        Data().SaveQXFToStream(stream, false, 0, nullptr, nullptr, false);
        const auto size = static_cast<std::uint32_t>(stream.Size());
        std::string block;
        for (int shift = 0; shift < 32; shift += 8)
            block += static_cast<char>((size >> shift) & 0xFF);
        return block + std::string(reinterpret_cast<const char*>(stream.Memory()), size);
    }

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

TEST_F(PasteTest, TheNativeBlockIsCheckedBeforeItIsRead)
{
    const std::string block = NativeBlock(u"<3>xy");
    // Bytes after the announced block are not read.
    Offer({{"application/qxf", block + "trailing bytes"}});
    ExpectEdit(*Editor, {u"ab|cd", u"ab<3>xy|·cd"}, [&](TQXEditQXData&) { Editor->PasteQXF(); });
    ExpectEdit(*Editor, {u"a[bc]d", u"a<3>xy|·d"}, [&](TQXEditQXData&) { Editor->PasteQXF(); });
    const std::string hostile[] = {"", "\x01\x00", std::string("\xff\xff\xff\x7f", 4) + block.substr(4),
        std::string("\x10\x00\x00\x00", 4) + "short"};
    for (const std::string& bad : hostile) {
        Offer({{"application/qxf", bad}, {"text/plain;charset=utf-8", "text"}});
        ExpectEdit(*Editor, {u"ab|cd", u"ab|cd"}, [&](TQXEditQXData&) { Editor->PasteQXF(); });
    }
}

TEST_F(PasteTest, ClipboardRtf)
{
    Offer({{"text/rtf", std::string("{\\rtf1 xy}\0{\\rtf1 zz}", 21)}});
    ExpectEdit(*Editor, {u"ab|cd", u"ab<6>xy|·cd"}, [&](TQXEditQXData&) { EXPECT_TRUE(Editor->PasteRTF()); });
    // Protected text refuses: nothing changes and the answer is false.
    ExpectEdit(*Editor, {u"{1}ab|cd", u"{1}ab|cd"}, [&](TQXEditQXData&) { EXPECT_FALSE(Editor->PasteRTF()); });
    // A reader that gives up after placing something has done the paste, and undo takes all of it back.
    Offer({{"text/rtf", R"({\rtf1 x\par y\'zz})"}});
    LoadEditText(*Editor, u"ab|cd");
    EXPECT_TRUE(Editor->PasteRTF());
    EXPECT_NE(EditText(*Editor), u"ab|cd");
    Editor->Undo();
    EXPECT_EQ(EditText(*Editor), u"ab|cd");
    EXPECT_EQ(Data().GetItemCount(), 1);
    Offer({});
    EXPECT_FALSE(Editor->PasteRTF());
}

// RTF that splits a paragraph and holds a list paragraph: the reader gives that paragraph its style when its
// marker is read, but not the rest of the paragraph that the paste split, which the editor gives the last
// pasted paragraph's style under undo, so that undo gives it back its own.
TEST_F(PasteTest, PastedRtfListLeavesTheSplitParagraphToUndo)
{
    Offer({{"text/rtf", R"({\rtf1 r\par{\*\pn\pnlvlbody\pndec\pnstart1{\pntxta .}}\fi-360\li720 l\par\pard c})"}});
    ExpectEdit(*Editor, {u"{2}t|<4>x", u"{2}t<6>r\n{5}#<6>l\n<6>c|<4>x"}, [&](TQXEditQXData&) { Editor->Paste(); });
}

// The later lines of the first pasted paragraph are lines of the paragraph that the paste went into, and
// take its style rather than that of the paragraph that they were copied from.
TEST_F(PasteTest, LaterLinesOfTheFirstPastedParagraphTakeTheStyleOfTheParagraphAtTheCaret)
{
    Offer({{"application/qxf", NativeBlock(u"{3}a\r#\n{3}c")}});
    ExpectEdit(*Editor, {u"{2}x|y", u"{2}xa\r#\n{3}c|y"}, [&](TQXEditQXData&) { Editor->Paste(); });
}

TEST_F(PasteTest, PasteTakesTheBestAcceptedFormat)
{
    const std::string native = NativeBlock(u"<3>xy");
    const std::vector<fw::TClipboardItem> all
        = {{"application/qxf", native}, {"text/rtf", R"({\rtf1 rt})"}, {"text/plain;charset=utf-8", "tx"}};
    Offer(all);
    ExpectEdit(*Editor, {u"a[bc]d", u"a<3>xy|·d"}, [&](TQXEditQXData&) { Editor->Paste(); });
    Editor->SetAcceptPasteFormats({qxddRTF, qxddUnicodeText});
    ExpectEdit(*Editor, {u"ab|", u"ab<6>rt|"}, [&](TQXEditQXData&) { Editor->Paste(); });
    Editor->SetAcceptPasteFormats({qxddUnicodeText});
    ExpectEdit(*Editor, {u"ab|", u"abtx|"}, [&](TQXEditQXData&) { Editor->Paste(); });
    // Unreadable RTF gives way to the text; a damaged native block ends the paste.
    Editor->SetAcceptPasteFormats({qxddQXF, qxddRTF, qxddUnicodeText});
    Offer({{"text/rtf", "}not rtf"}, {"text/plain;charset=utf-8", "tx"}});
    ExpectEdit(*Editor, {u"ab|", u"abtx|"}, [&](TQXEditQXData&) { Editor->Paste(); });
    Offer({{"application/qxf", "\x01"}, {"text/plain;charset=utf-8", "tx"}});
    ExpectEdit(*Editor, {u"ab|", u"ab|"}, [&](TQXEditQXData&) { Editor->Paste(); });
}

// The checkpoints of the pasted items enter the chain once, so that undo takes them out of it.
TEST_F(PasteTest, PastedCheckpointsJoinTheChainOnce)
{
    Offer({{"application/qxf", NativeBlock(u"x\n@y\n@z")}});
    ExpectEdit(*Editor, {u"@a|b\n@c", u"@ax\n@y\n@z|b\n@c"}, [&](TQXEditQXData&) { Editor->Paste(); });
    EXPECT_EQ(CheckpointChain(Data()), (std::vector<std::string>{"cp@0", "cp@1", "cp@2", "cp@3"}));
    Editor->Undo();
    EXPECT_EQ(CheckpointChain(Data()), (std::vector<std::string>{"cp@0", "cp@1"}));
    Editor->Clear();
}

TEST_F(PasteTest, RefusedPastesChangeNothing)
{
    Offer({{"text/plain;charset=utf-8", "tx"}});
    bool doDefault = false;
    Editor->OnPaste = [&](fw::TObject*, bool& value) { value = doDefault; };
    ExpectEdit(*Editor, {u"ab|", u"ab|"}, [&](TQXEditQXData&) { Editor->Paste(); });
    Editor->OnPaste = {};
    ExpectEdit(*Editor, {u"{1}ab|", u"{1}ab|"}, [&](TQXEditQXData&) { Editor->Paste(); });
    ExpectEdit(*Editor, {u"ab|", u"ab|"}, [&](TQXEditQXData&) {
        Editor->SetReadOnly(true);
        Editor->Paste();
        EXPECT_FALSE(Editor->PasteTextW());
        Editor->SetReadOnly(false);
    });
}

TEST_F(PasteTest, PicturesAndLinks)
{
    fw::TBitmap bitmap(6, 4);
    bitmap.Clear(0xFF0000FF);
    const std::vector<fw::TClipboardItem> name = {{"text/plain;charset=utf-8", "name"}};
    Host.SetClipboard(name, &bitmap);
    ExpectEdit(*Editor, {u"ab|cd", u"ab#|cd"}, [&](TQXEditQXData&) { Editor->PasteBitmap(true); });
    EXPECT_EQ(Data().GetItemTextW(1), u"name");

    // Without a hyperlink reader the address goes in as text; with one, as the item the host makes.
    ExpectEdit(
        *Editor, {u"ab|", u"abhttp://x.org|"}, [&](TQXEditQXData&) { Editor->InsertURL(u"http://x.org", u"Title"); });
    Editor->Events.OnReadHyperlink = [](fw::TObject*, const TQXUnicodeString& target, const TQXUnicodeString&,
                                         TQXLoadFormat format, int& styleNo, TQXTag& tag, TQXUnicodeString& text) {
        EXPECT_EQ(format, qxlfURL);
        EXPECT_EQ(text, u"Title");
        styleNo = 5;
        tag = target;
    };
    ExpectEdit(
        *Editor, {u"ab|", u"ab<5>Title|"}, [&](TQXEditQXData&) { Editor->InsertURL(u"http://x.org", u"Title"); });
}

TEST_F(PasteTest, CutThenPasteRestoresTheText)
{
    LoadEditText(*Editor, u"a[bc]d");
    Editor->CutToClipboard();
    EXPECT_EQ(Data().GetItemTextW(0), u"ad");
    EXPECT_EQ(Host.ClipboardData("text/plain;charset=utf-8").value_or(""), "bc");
    Editor->PasteFromClipboard();
    EXPECT_EQ(Data().GetItemTextW(0), u"abcd");
    EXPECT_EQ(Data().UndoList->Count(), 2);
}

// A copy that begins after the last item of a list paragraph holds nothing of that paragraph, so it brings
// no marker along: a marker pasted alone would stand before the next paragraph with nothing on its line.
TEST_F(PasteTest, ACopyFromTheEndOfAListParagraphPastesNoLoneMarker)
{
    Style->ListStyles()->Add()->Levels()->Add()->ListType = qxlstDecimal;
    LoadEditText(*Editor, u"[#\nab]\ncd");
    Data().ApplyListStyle(0, 0, 1, false, false, qxplopChange);
    Editor->Format();
    ASSERT_EQ(Data().GetItem(2)->StyleNo, qxikListMarker);
    Editor->SetSelectionBounds(1, 1, 3, 3);
    Editor->CopyDef();
    Editor->SetSelectionBounds(4, 1, 4, 1);
    Editor->Paste();
    auto& d = Data();
    for (int i = 0; i < d.GetItemCount(); ++i) {
        if (d.GetItem(i)->StyleNo == qxikListMarker) {
            EXPECT_TRUE(i + 1 < d.GetItemCount() && !d.IsFromNewLine(i + 1)) << "a lone marker at " << i;
        }
    }
    // The list paragraph copied goes in before "cd" and takes it in.
    ASSERT_EQ(d.GetItemCount(), 6);
    EXPECT_EQ(d.GetItem(4)->StyleNo, qxikListMarker);
    EXPECT_EQ(d.GetItemTextW(5), u"abcd");
}

// The mirror case: a copy that ends right after the marker of a paragraph that opens with a picture holds
// nothing of that paragraph, so it leaves the marker behind.
TEST_F(PasteTest, ACopyThatEndsRightAfterAMarkerPastesNoLoneMarker)
{
    Style->ListStyles()->Add()->Levels()->Add()->ListType = qxlstDecimal;
    LoadEditText(*Editor, u"[ab\n#z]\ncd");
    Data().ApplyListStyle(0, 0, 1, false, false, qxplopChange);
    Editor->Format();
    ASSERT_EQ(Data().GetItem(2)->StyleNo, qxikListMarker);
    Editor->SetSelectionBounds(1, 3, 3, 0);
    Editor->CopyDef();
    Editor->SetSelectionBounds(5, 3, 5, 3);
    Editor->Paste();
    auto& d = Data();
    for (int i = 0; i < d.GetItemCount(); ++i) {
        if (d.GetItem(i)->StyleNo == qxikListMarker) {
            EXPECT_TRUE(i + 1 < d.GetItemCount() && !d.IsFromNewLine(i + 1)) << "a lone marker at " << i;
        }
    }
    EXPECT_EQ(d.GetItemTextW(d.GetItemCount() - 1), u"cd");
}

} // namespace
} // namespace folian::testing
