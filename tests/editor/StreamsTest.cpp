// Formatted fragments inserted at the caret: where they go, how they merge with their neighbours, what
// protection refuses, and what undo takes back when a reader gives up half-way.

#include "EditingFixture.h"
#include "framework/core/fwStream.h"

#include <gtest/gtest.h>

#include <string_view>
#include <vector>

namespace folian::testing {
namespace {

class StreamsTest : public EditingTest {
protected:
    /// The native format of a whole document written in the notation.
    fw::Owned<fw::TMemoryStream> Fragment(std::u16string_view text)
    {
        LoadEditText(*Editor, text);
        auto stream = fw::Make<fw::TMemoryStream>();
        Data().SaveQXFToStream(*stream, false, 0, nullptr, nullptr, false);
        stream->SetPosition(0);
        return stream;
    }

    static fw::Owned<fw::TMemoryStream> Bytes(std::string_view bytes)
    {
        auto stream = fw::Make<fw::TMemoryStream>();
        stream->WriteBuffer(bytes.data(), static_cast<std::int64_t>(bytes.size()));
        stream->SetPosition(0);
        return stream;
    }
};

TEST_F(StreamsTest, NativeFragmentsMergeAtBothSeams)
{
    struct Case {
        const char16_t* fragment;
        EditCase edit;
    };
    const Case cases[] = {
        {u"xy", {u"ab|cd", u"abxy|cd"}},
        {u"xy", {u"|", u"xy|"}},
        {u"xy", {u"ab|", u"abxy|"}},
        {u"<3>xy", {u"ab|cd", u"ab<3>xy|·cd"}},
        {u"x\ny", {u"ab|cd", u"abx\ny|cd"}},
        {u"x\ny\nz", {u"ab|cd", u"abx\ny\nz|cd"}},
        {u"x·y\nz·w", {u"ab|cd", u"abxy\nzw|cd"}},
        // Style 3 is protected: its items stay apart.
        {u"x<3>y<3>z·w", {u"ab|cd", u"abx<3>y<3>z·w|cd"}},
        {u"#", {u"ab|cd", u"ab#|cd"}},
        {u"x#y", {u"ab|", u"abx#y|"}},
        {u"x\n#", {u"ab|cd", u"abx\n#|cd"}},
        // Over the end of a paragraph the rest of the line stays with the fragment's last paragraph.
        {u"x\ny", {u"ab|\ncd", u"abx\ny|\ncd"}},
        // Text does not go on in the line of a full-width item that ends the fragment.
        {u"x\n=", {u"ab|cd", u"abx\n=|\ncd"}},
    };
    for (const auto& c : cases) {
        auto stream = Fragment(c.fragment);
        ExpectEdit(*Editor, c.edit, [&](TQXEditQXData& d) {
            stream->SetPosition(0);
            EXPECT_TRUE(d.InsertQXFFromStreamEd_(*stream));
        });
    }
}

// At the seam before the inserted items an empty text item that goes on in the line and joins nothing before
// it (an empty item of a style that is wide when empty) is removed, and the counts follow.
TEST_F(StreamsTest, AnEmptyFirstItemThatJoinsNothingGoes)
{
    Style->TextStyles()->Add();
    LoadEditText(*Editor, u"<4>\u00B7\u00B7<6>\nz|");
    ASSERT_EQ(Data().GetItemCount(), 3);
    int first = 1;
    int last = 1;
    int added = 1;
    int offs = 1;
    Data().BeginUndoSequence(qxutInsert, true);
    Data().ConcateAfterAdding(first, last, added, offs, false);
    Data().EndUndoSequence();
    ASSERT_EQ(Data().GetItemCount(), 2);
    EXPECT_EQ(Data().GetItem(0)->StyleNo, 4);
    EXPECT_EQ(Data().GetItemTextW(1), u"z");
    EXPECT_EQ(std::vector({first, last, added}), std::vector({1, 0, 0}));
}

TEST_F(StreamsTest, ProtectionRefusesAFragment)
{
    auto stream = Fragment(u"x\ny");
    const EditCase refused[] = {
        {u"{1}ab|cd", u"{1}ab|cd"},
        {u"<1>ab|cd", u"<1>ab|cd"},
    };
    for (const auto& c : refused)
        ExpectEdit(*Editor, c, [&](TQXEditQXData& d) {
            stream->SetPosition(0);
            EXPECT_FALSE(d.InsertQXFFromStreamEd_(*stream));
        });
}

TEST_F(StreamsTest, AReaderThatGivesUpHalfWayIsUndoneWhole)
{
    auto whole = Fragment(u"x\ny\nz");
    const std::string bytes(reinterpret_cast<const char*>(whole->Memory()), static_cast<std::size_t>(whole->Size()));
    auto broken = Bytes(bytes.substr(0, bytes.size() * 2 / 3) + "\r\n-77 garbage\r\n");

    LoadEditText(*Editor, u"ab|cd");
    EXPECT_FALSE(Data().InsertQXFFromStreamEd_(*broken));
    EXPECT_NE(EditText(*Editor), u"ab|cd") << "the reader placed nothing";
    Editor->Undo();
    EXPECT_EQ(EditText(*Editor), u"ab|cd");
    EXPECT_EQ(Data().GetItemCount(), 1);
}

TEST_F(StreamsTest, RtfFragments)
{
    struct Case {
        std::string_view rtf;
        EditCase edit;
    };
    const Case cases[] = {
        // The reader adds text style 6 for the document's default font.
        {R"({\rtf1 xy})", {u"ab|cd", u"ab<6>xy|·cd"}},
        {R"({\rtf1 x\par y})", {u"ab|cd", u"ab<6>x\n<6>y|·cd"}},
        // A paragraph holding only a no-break space arrives empty; beside other text it stays.
        {R"({\rtf1 x\par \~\par y})", {u"ab|cd", u"ab<6>x\n<6>\n<6>y|·cd"}},
        {R"({\rtf1 x\par \~})", {u"ab|cd", u"ab<6>x\n|cd"}},
        {R"({\rtf1 \~})", {u"ab|cd", u"ab<6>?|·cd"}},
    };
    for (const auto& c : cases) {
        auto stream = Bytes(c.rtf);
        ExpectEdit(*Editor, c.edit, [&](TQXEditQXData& d) {
            stream->SetPosition(0);
            EXPECT_TRUE(d.InsertRTFOrDocXFromStreamEd(*stream, qxlfRTF));
        });
    }
    // An empty stream is a successful insertion of nothing.
    auto empty = Bytes("");
    ExpectEdit(*Editor, {u"ab|cd", u"ab|cd"},
        [&](TQXEditQXData& d) { EXPECT_TRUE(d.InsertRTFOrDocXFromStreamEd(*empty, qxlfRTF)); });
    auto rtf = Bytes(R"({\rtf1 x\par y})");
    ExpectEdit(*Editor, {u"{1}ab|cd", u"{1}ab|cd"},
        [&](TQXEditQXData& d) { EXPECT_FALSE(d.InsertRTFOrDocXFromStreamEd(*rtf, qxlfRTF)); });
}

TEST_F(StreamsTest, RtfWithATableMidDocumentKeepsTheTextAfterIt)
{
    LoadEditText(*Editor, u"ab|cd");
    auto stream = Bytes(R"({\rtf1 x\par\trowd\cellx1000\intbl t\cell\row y})");
    EXPECT_TRUE(Data().InsertRTFOrDocXFromStreamEd(*stream, qxlfRTF));
    const TQXUnicodeString text = Data().GetItemTextW(Data().GetItemCount() - 1);
    EXPECT_TRUE(text.ends_with(u"cd"));
    const int count = Data().GetItemCount();
    Editor->Undo();
    EXPECT_EQ(EditText(*Editor), u"ab|cd");
    Editor->Redo();
    EXPECT_EQ(Data().GetItemCount(), count);
}

} // namespace
} // namespace folian::testing
