// The control's insertion operations: items and text replace the selection in one step, refusals leave
// everything as it was, and text from streams and files is read before anything changes. Also the code and
// character toggle, which inserts through them.

#include "EditingFixture.h"
#include "framework/controls/fwControl.h"
#include "framework/core/fwStream.h"
#include "items/fmxQXItem.Control.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace folian::testing {
namespace {

class InsertAtCaretTest : public EditingTest {
protected:
    static fw::Owned<TQXGraphicFM> Bitmap()
    {
        fw::TBitmap bitmap(8, 8);
        bitmap.Clear(0xFF0000FF);
        return fw::Make<TQXRasterGraphicFM>(bitmap);
    }

    std::u16string Selected() { return Data().GetSelTextW(false); }

    std::filesystem::path TempFile(const std::string& bytes)
    {
        const auto path = std::filesystem::temp_directory_path()
            / ("folian-insert-" + std::to_string(reinterpret_cast<std::uintptr_t>(this)) + "-"
                + std::to_string(FFiles.size()) + ".txt");
        std::ofstream(path, std::ios::binary) << bytes;
        FFiles.push_back(path);
        return path;
    }

    ~InsertAtCaretTest() override
    {
        for (const auto& path : FFiles)
            std::filesystem::remove(path);
    }

private:
    std::vector<std::filesystem::path> FFiles;
};

TEST_F(InsertAtCaretTest, ItemsAndTextReplaceTheSelection)
{
    ExpectEdit(*Editor, {u"a[bc]d", u"a#|d"},
        [&](TQXEditQXData&) { EXPECT_TRUE(Editor->InsertPicture(u"p", Bitmap(), qxvaBaseline, 0, 0)); });
    ExpectEdit(*Editor, {u"a]bc[d", u"a#|d"},
        [&](TQXEditQXData&) { EXPECT_TRUE(Editor->InsertHotPicture(u"p", Bitmap(), qxvaBaseline, 0, 0)); });
    ExpectEdit(
        *Editor, {u"ab|cd", u"ab\n=|\ncd"}, [&](TQXEditQXData&) { EXPECT_TRUE(Editor->InsertBreak(2, qxbsLine, 0)); });
    ExpectEdit(*Editor, {u"[ab]\ncd", u"x\ny|\ncd"}, [&](TQXEditQXData&) { Editor->InsertTextW(u"x\ny", false); });
    ExpectEdit(*Editor, {u"ab|cd", u"ab|xycd"}, [&](TQXEditQXData&) { Editor->InsertTextW(u"xy", true); });
    ExpectEdit(*Editor, {u"ab|cd", u"abx\u00E9|cd"}, [&](TQXEditQXData&) { Editor->InsertTextA("x\xE9", false); });
    Style->SetSpacesInTab(3);
    ExpectEdit(*Editor, {u"a[b]c", u"a·x   y|·c"},
        [&](TQXEditQXData&) { EXPECT_TRUE(Editor->InsertStringWTag(u"x\ty", u"t")); });
    EXPECT_EQ(Data().GetItem(1)->Tag, u"t");

    Style->SetSpacesInTab(0);
    ExpectEdit(*Editor, {u"<4>a[b]", u"<4>a#|"}, [&](TQXEditQXData&) { EXPECT_TRUE(Editor->InsertTab()); });
    EXPECT_EQ(Data().GetItem(1)->StyleNo, qxikTab);
    EXPECT_EQ(Data().GetItem(1)->GetAssociatedTextStyleNo(), 4);
}

// What is put at the end of a full-width item goes on the line below it that continues the item's paragraph,
// and that line is laid out again with it.
TEST_F(InsertAtCaretTest, WhatIsPutAfterAFullWidthItemJoinsTheLineBelowIt)
{
    const EditCase pictures[] = {
        {u"a\n=|\u00B7<4>x\nb", u"a\n=\n#|<4>x\nb"},
        {u"a=|\u00B7x", u"a=\n#|x"},
    };
    for (const auto& c : pictures)
        ExpectEdit(*Editor, c,
            [&](TQXEditQXData&) { EXPECT_TRUE(Editor->InsertPicture(u"p", Bitmap(), qxvaBaseline, 0, 0)); });
    ExpectEdit(*Editor, {u"a\n=|\u00B7<4>\n=", u"a\n=\nk|<4>\n="}, [&](TQXEditQXData& d) {
        fw::WideChar key = u'k';
        d.KeyPress(key);
    });
}

TEST_F(InsertAtCaretTest, TextTakesTheTagOfAHyperlinkOnlyInAKindredStyle)
{
    // Style 6 is a hyperlink as style 5 is; style 0 is not.
    Style->TextStyles()->Add()->Jump = true;
    for (int styleNo : {0, 6}) {
        LoadEditText(*Editor, u"<5>ab|");
        Data().GetItem(0)->Tag = u"url";
        Editor->SetCurTextStyleNo(styleNo);
        Editor->InsertTextW(u"x", false);
        ASSERT_EQ(Data().GetItemCount(), 2);
        EXPECT_EQ(Data().GetItem(1)->StyleNo, styleNo);
        EXPECT_EQ(Data().GetItem(1)->Tag, styleNo == 6 ? u"url" : u"") << "style " << styleNo;
    }
}

TEST_F(InsertAtCaretTest, EightBitTextTakesTheCodePageOfTheCurrentStyle)
{
    Style->TextStyles()->Items(4)->Charset = 204; // Cyrillic
    LoadEditText(*Editor, u"<4>ab|");
    EXPECT_TRUE(Editor->InsertStringATag("\xC0", u""));
    EXPECT_EQ(Data().GetItemTextW(1), u"\u0410");
}

TEST_F(InsertAtCaretTest, DeletingTheSelection)
{
    ExpectEdit(*Editor, {u"a[bc]d", u"a|d"}, [&](TQXEditQXData&) { Editor->DeleteSelection(); });
    ExpectEdit(*Editor, {u"ab|cd", u"ab|cd"}, [&](TQXEditQXData&) { Editor->DeleteSelection(); });
    // The paragraph break goes with a hidden item that started the second paragraph; undo gives the text after
    // that item its own paragraph style back, not the first paragraph's.
    Style->TextStyles()->Add()->Options = {qxteoHidden};
    ASSERT_EQ(Style->TextStyles()->Count(), 7);
    ExpectEdit(*Editor, {u"{2}mn[\n<6>op·]qr", u"{2}mn|qr"}, [&](TQXEditQXData&) { Editor->DeleteSelection(); });
    LoadEditText(*Editor, u"a[bc]d");
    Editor->SetReadOnly(true);
    Editor->DeleteSelection();
    EXPECT_EQ(EditText(*Editor), u"abc|d");
    Editor->SetReadOnly(false);
}

TEST_F(InsertAtCaretTest, AControlIsHiddenAndGivenToTheEditor)
{
    LoadEditText(*Editor, u"ab|");
    auto control = fw::Make<fw::TControl>();
    fw::TControl* raw = control.get();
    raw->SetBounds(0, 0, 20, 10);
    ASSERT_TRUE(Editor->InsertControl(u"c", std::move(control), qxvaBaseline));
    auto* item = dynamic_cast<TQXControlItemInfo*>(Data().GetItem(1));
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->Control(), raw);
    // The document shows it once formatted.
    EXPECT_NE(raw->Parent(), nullptr);
    EXPECT_TRUE(raw->Visible());
    EXPECT_EQ(Data().GetItemTextW(1), u"c");
}

TEST_F(InsertAtCaretTest, RefusedInsertionsChangeNothing)
{
    // A read-only paragraph refuses inside the engine: the document, the undo and redo lists and the
    // modified flag stay as they were.
    LoadEditText(*Editor, u"{1}ab|cd");
    Editor->SetModified(false);
    const int beeps = Host.BeepCount();
    Editor->InsertTextW(u"x", false);
    EXPECT_FALSE(Editor->InsertPicture(u"p", Bitmap(), qxvaBaseline, 0, 0));
    EXPECT_FALSE(Editor->InsertItem(u"t", Text(Data(), 0)));
    EXPECT_EQ(EditText(*Editor), u"{1}ab|cd");
    EXPECT_EQ(Data().UndoList->Count(), 0);
    EXPECT_FALSE(Editor->Modified());
    EXPECT_EQ(Host.BeepCount(), beeps + 3);

    // A selection that reaches into a read-only paragraph may not be deleted, so nothing replaces it.
    LoadEditText(*Editor, u"{2}[#\n{3}x\n{1}y]hi");
    EXPECT_FALSE(Editor->InsertPicture(u"p", Bitmap(), qxvaBaseline, 0, 0));
    EXPECT_EQ(EditText(*Editor), u"{2}#\n{3}x\n{1}y|hi");
    EXPECT_EQ(Data().UndoList->Count(), 0);
    EXPECT_EQ(Host.BeepCount(), beeps + 4);

    // A read-only editor refuses before anything starts; a refused file insertion still answers true.
    LoadEditText(*Editor, u"a[bc]d");
    Editor->SetReadOnly(true);
    const auto file = TempFile("xy");
    EXPECT_FALSE(Editor->InsertTab());
    EXPECT_FALSE(Editor->InsertItem(u"p", Picture(Data())));
    EXPECT_TRUE(Editor->InsertTextFromFile(file.u16string(), 0));
    EXPECT_TRUE(Editor->InsertOEMTextFromFile(file.u16string()));
    Editor->InsertTextW(u"z", false);
    EXPECT_EQ(EditText(*Editor), u"abc|d");
    EXPECT_EQ(Selected(), u"bc");
    EXPECT_EQ(Data().UndoList->Count(), 0);
    Editor->SetReadOnly(false);
}

TEST_F(InsertAtCaretTest, SourcesAreReadBeforeTheSelectionGoes)
{
    LoadEditText(*Editor, u"a[bc]d");
    EXPECT_FALSE(Editor->InsertTextFromFile(u"/nonexistent/folian.txt", 0));
    EXPECT_FALSE(Editor->InsertTextFromFileW(u"/nonexistent/folian.txt"));
    EXPECT_FALSE(Editor->InsertOEMTextFromFile(u"/nonexistent/folian.txt"));
    EXPECT_FALSE(Editor->InsertTextFromFileUTF8(u"/nonexistent/folian.txt"));
    EXPECT_FALSE(Editor->InsertTextFromFileW(TempFile(std::string("x\0y", 3)).u16string()));
    fw::TMemoryStream odd;
    odd.WriteBytes(std::string("x\0y", 3));
    odd.SetPosition(0);
    EXPECT_FALSE(Editor->InsertTextFromStreamW(odd));
    EXPECT_EQ(Selected(), u"bc");
    EXPECT_EQ(Data().UndoList->Count(), 0);

    fw::TMemoryStream utf16;
    utf16.WriteBytes(std::string("x\0\r\0\n\0y\0", 8));
    utf16.SetPosition(0);
    EXPECT_TRUE(Editor->InsertTextFromStreamW(utf16));
    EXPECT_EQ(EditText(*Editor), u"ax\ny|d");
    EXPECT_EQ(Data().UndoList->Count(), 1);
    Editor->Undo();
    EXPECT_EQ(Data().GetItemTextW(0), u"abcd");
    EXPECT_EQ(Data().UndoList->Count(), 0);
}

TEST_F(InsertAtCaretTest, TextFilesInTheirEncodings)
{
    struct FileCase {
        std::string bytes;
        const char16_t* after;
    };
    const FileCase files[] = {
        {std::string("\xFF\xFEx\0\xE9\0", 6), u"abx\u00E9|"},
        {"\xEF\xBB\xBFx\xC3\xA9", u"abx\u00E9|"},
        {"x\xE9", u"abx\u00E9|"},
    };
    for (const auto& f : files) {
        const auto path = TempFile(f.bytes);
        ExpectEdit(*Editor, {u"ab|", f.after},
            [&](TQXEditQXData&) { EXPECT_TRUE(Editor->InsertTextFileAuto(path.u16string())); });
    }
    const auto oem = TempFile("x\x82");
    ExpectEdit(*Editor, {u"ab|", u"abx\u00E9|"},
        [&](TQXEditQXData&) { EXPECT_TRUE(Editor->InsertOEMTextFromFile(oem.u16string())); });
    const auto utf8 = TempFile("x\n\xE2\x82\xAC");
    ExpectEdit(*Editor, {u"ab|", u"abx\n\u20AC|"},
        [&](TQXEditQXData&) { EXPECT_TRUE(Editor->InsertTextFromFileUTF8(utf8.u16string())); });
}

TEST_F(InsertAtCaretTest, CodesAndCharactersToggle)
{
    struct ToggleCase {
        const char16_t* before;
        const char16_t* after;
        bool replaced;
    };
    const ToggleCase cases[] = {
        {u"x41|", u"xA|", true},
        {u"x 41|", u"x A|", true},
        {u"x A|", u"x 0041|", true},
        {u"\u00E9|", u"00E9|", true},
        {u"a\U0001F600|", u"a1F600|", true},
        {u"a[1F600]", u"a\U0001F600|", true},
        {u"[\U0001F600]b", u"1F600|b", true},
        {u"a[b]c", u"a0062|c", true},
        // Above U+10FFFF and the surrogates are no characters.
        {u"decade|", u"decade|", false},
        {u"xD800|", u"xD800|", false},
        {u"x110000|", u"x110000|", false},
        {u"|", u"|", false},
    };
    for (const auto& c : cases)
        ExpectEdit(*Editor, {c.before, c.after}, [&](TQXEditQXData& d) { EXPECT_EQ(d.ReplaceCharCode(), c.replaced); });

    // Digits only when each selected character is one, and a pair only when it is a surrogate pair.
    for (const char16_t* text : {u"[1234567]", u"[12g4]", u"[ab]"}) {
        LoadEditText(*Editor, text);
        const auto selected = Selected();
        EXPECT_FALSE(Data().ReplaceCharCode()) << std::string(selected.begin(), selected.end());
        EXPECT_EQ(Selected(), selected);
        EXPECT_EQ(Data().UndoList->Count(), 0);
    }
}

} // namespace
} // namespace folian::testing
