// Plain text put in at the caret as a whole: separators become paragraphs and lines, tabs become tab items
// or spaces, and the new text merges with the text around it, all in the step the caller opened.

#include "EditingFixture.h"
#include "foundation/fmxQXMessages.h"
#include "framework/core/fwStream.h"
#include "style/fmxQXStyle.ListStyles.h"
#include "support/DocBuilder.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

namespace folian::testing {
namespace {

class BulkTextTest : public EditingTest {
protected:
    /// Inserts `text` at the caret inside one undo step, as the control's text operations do.
    static void InsertText(TQXEditQXData& data, const TQXUnicodeString& text, bool caretBefore = false)
    {
        data.BeginUndoSequence(qxutInsert, true);
        data.InsertTextW(text, true, caretBefore);
        data.EndUndoSequence();
    }

    /// The kinds of the items in order: "t" text, "T" tab, "M" list marker, other kinds as "#".
    std::string Kinds()
    {
        std::string out;
        for (int i = 0; i < Data().GetItemCount(); ++i) {
            const int kind = Data().GetItem(i)->StyleNo;
            out += kind >= 0 ? 't' : kind == qxikTab ? 'T' : kind == qxikListMarker ? 'M' : '#';
        }
        return out;
    }

    std::filesystem::path TempFile(const std::string& bytes)
    {
        const auto path = std::filesystem::temp_directory_path()
            / ("folian-bulktext-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-"
                + std::to_string(++FFileCount) + ".txt");
        std::ofstream(path, std::ios::binary) << bytes;
        FFiles.push_back(path);
        return path;
    }

    ~BulkTextTest() override
    {
        for (const auto& path : FFiles)
            std::filesystem::remove(path);
    }

private:
    int FFileCount = 0;
    std::vector<std::filesystem::path> FFiles;
};

struct TextCase {
    const char16_t* before;
    const char16_t* text;
    const char16_t* after;
};

TEST_F(BulkTextTest, SeparatorsMakeParagraphsAndLines)
{
    const TextCase cases[] = {
        {u"ab|cd", u"xy", u"abxy|cd"},
        {u"ab|", u"x\r\ny", u"abx\ny|"},
        {u"ab|", u"x\n\ry", u"abx\ny|"},
        {u"|", u"x\r\ry", u"x\n\ny|"},
        {u"|", u"x\n\n\ny", u"x\n\n\ny|"},
        {u"a|", u"x\n", u"ax\n|"},
        {u"ab|cd", u"x\ny", u"abx\ny|cd"},
        {u"ab|", u"x\u2029y", u"abx\ny|"},
        {u"ab|", u"x\u2028y\vz", u"abx\ry\rz|"},
        {u"ab|", u"\uFEFFxy", u"abxy|"},
        {u"ab\n|cd", u"x\n", u"ab\nx\n|cd"},
        // Nothing to insert but next to a full-width item, where an empty paragraph follows.
        {u"ab|", u"", u"ab|"},
        {u"=|", u"", u"=\n|"},
        // The insertion engine refuses the first chunk: nothing at all goes in.
        {u"{1}ab|cd", u"x\ny", u"{1}ab|cd"},
        {u"<1>ab|cd", u"x\ny", u"<1>ab|cd"},
    };
    for (const auto& c : cases)
        ExpectEdit(*Editor, {c.before, c.after}, [&](TQXEditQXData& d) { InsertText(d, c.text); });

    ExpectEdit(*Editor, {u"ab|", u"abx?y|"}, [&](TQXEditQXData& d) { InsertText(d, TQXUnicodeString(u"x\0y", 3)); });
    ExpectEdit(*Editor, {u"ab|cd", u"ab|xycd"}, [&](TQXEditQXData& d) { InsertText(d, u"xy", true); });
    ExpectEdit(*Editor, {u"ab|cd", u"ab|x\nycd"}, [&](TQXEditQXData& d) { InsertText(d, u"x\ny", true); });
}

TEST_F(BulkTextTest, FormFeedsBreakPages)
{
    LoadEditText(*Editor, u"ab|");
    InsertText(Data(), u"x\fy");
    EXPECT_EQ(EditText(*Editor), u"abx\ny|");
    EXPECT_TRUE(Data().GetItem(1)->GetPageBreakBefore());
    Editor->Undo();
    EXPECT_EQ(EditText(*Editor), u"ab|");
}

TEST_F(BulkTextTest, TabsBecomeItemsOrSpaces)
{
    // A break right after a tab item is still a break of its own.
    ExpectEdit(*Editor, {u"ab|", u"ab#\n#\nx|"}, [&](TQXEditQXData& d) { InsertText(d, u"\t\r\t\nx"); });
    EXPECT_EQ(Kinds(), "tTtTt");
    ExpectEdit(*Editor, {u"ab|cd", u"abx#y|cd"}, [&](TQXEditQXData& d) { InsertText(d, u"x\ty"); });
    EXPECT_EQ(Kinds(), "tTt");
    EXPECT_EQ(Data().GetItem(1)->GetAssociatedTextStyleNo(), 0);

    Style->SetSpacesInTab(4);
    ExpectEdit(*Editor, {u"ab|", u"abx    y|"}, [&](TQXEditQXData& d) { InsertText(d, u"x\ty"); });
}

// Next to an item that the host makes stick, the first piece is refused and nothing after it goes in.
TEST_F(BulkTextTest, TextRefusedNextToAStickingItemPlacesNothing)
{
    Editor->OnCheckStickingItems = [](fw::TObject*, TCustomQXData*, int, bool& sticking) { sticking = true; };
    for (const char16_t* before : {u"#|", u"|#"})
        ExpectEdit(*Editor, {before, before}, [&](TQXEditQXData& d) { InsertText(d, u"x\ty\nz"); });
}

TEST_F(BulkTextTest, NewParagraphsOfAListGetMarkers)
{
    Style->ListStyles()->Add()->Levels()->Add()->ListType = qxlstDecimal;
    LoadEditText(*Editor, u"ab|");
    Editor->SetListMarkerInfo(0, 0, 0, 1, 0, false);
    Editor->Format();
    Data().PlaceCaretAtItem(1, 3);
    const auto before = Describe(Data());

    InsertText(Data(), u"x\ny\u2028z\nw\fv");
    EXPECT_EQ(Kinds(), "MtMttMtMt");
    EXPECT_EQ(Data().GetItemTextW(1), u"abx");
    EXPECT_TRUE(Data().GetItem(4)->GetBR());
    // The page break belongs to the paragraph, so it goes on its marker.
    EXPECT_TRUE(Data().GetItem(7)->GetPageBreakBefore());
    EXPECT_EQ(std::make_pair(Data().GetCurItemNo(), Data().GetOffsetInCurItem()), std::make_pair(8, 2));
    const auto after = Describe(Data());
    Editor->Undo();
    EXPECT_EQ(Describe(Data()), before);
    Editor->Redo();
    EXPECT_EQ(Describe(Data()), after);
}

// The current paragraph style may be another than the caret's paragraph (left there by a deletion whose
// paragraph is gone, say): a new paragraph of a list still has one style, that of the marker it gets, and a
// later line of a paragraph that of its paragraph.
TEST_F(BulkTextTest, WhatFollowsAMarkerOrBeginsALineIsInThatParagraphsStyle)
{
    Style->ListStyles()->Add()->Levels()->Add()->ListType = qxlstDecimal;
    LoadEditText(*Editor, u"{2}ab|");
    Editor->SetListMarkerInfo(0, 0, 0, 1, 0, false);
    Editor->Format();
    Data().PlaceCaretAtItem(1, 3);
    Data().SetCurParaStyleNo(3);
    InsertText(Data(), u"x\ny\tz\u2028w");
    EXPECT_EQ(Kinds(), "MtMtTtt");
    for (int i = 0; i < Data().GetItemCount(); ++i)
        EXPECT_EQ(Data().GetItem(i)->ParaNo, 2) << "item " << i << " of " << ::testing::PrintToString(Describe(Data()));
    // Without a list, a new paragraph takes the current style and its later line goes with it.
    ExpectEdit(*Editor, {u"{2}ab|", u"{2}abx\n{3}y\rw|"}, [&](TQXEditQXData& d) {
        d.SetCurParaStyleNo(3);
        InsertText(d, u"x\ny\u2028w");
        EXPECT_EQ(d.GetItem(d.GetItemCount() - 1)->ParaNo, 3);
    });
}

TEST_F(BulkTextTest, StreamsAndFilesAreReadWhole)
{
    // UTF-16 little-endian, with a byte order mark; an odd byte count raises before anything changes.
    LoadEditText(*Editor, u"ab|");
    const std::string utf16("\xFF\xFEx\0\n\0y\0", 8);
    fw::TMemoryStream stream;
    stream.WriteBytes(utf16);
    stream.SetPosition(0);
    Data().BeginUndoSequence(qxutInsert, true);
    EXPECT_TRUE(Data().InsertTextFromStreamW(stream, true));
    EXPECT_EQ(EditText(*Editor), u"abx\ny|");

    fw::TMemoryStream odd;
    odd.WriteBytes(std::string("x\0y", 3));
    odd.SetPosition(0);
    EXPECT_THROW(Data().InsertTextFromStreamW(odd, true), EFolianError);
    EXPECT_FALSE(Data().InsertTextFromFileW(TempFile(std::string("x\0y", 3)).u16string(), true));
    EXPECT_FALSE(Data().InsertTextFromFileW(u"/nonexistent/folian.txt", true));
    EXPECT_FALSE(Data().InsertTextFromFile(u"/nonexistent/folian.txt", false, true, 0));
    EXPECT_EQ(EditText(*Editor), u"abx\ny|");

    // 8-bit text in its code page; zero bytes arrive as "?".
    EXPECT_TRUE(Data().InsertTextFromFile(TempFile(std::string("\xE9\0z", 3)).u16string(), false, true, 1252));
    EXPECT_EQ(EditText(*Editor), u"abx\ny\u00E9?z|");
    EXPECT_TRUE(Data().InsertTextFromFile(TempFile("\x82").u16string(), true, true, 437));
    EXPECT_EQ(EditText(*Editor), u"abx\ny\u00E9?z\u00E9|");
    fw::TMemoryStream empty;
    EXPECT_TRUE(Data().InsertTextFromStream(empty, false, true, 0));
    Data().EndUndoSequence();
    EXPECT_EQ(EditText(*Editor), u"abx\ny\u00E9?z\u00E9|");
}

} // namespace
} // namespace folian::testing
