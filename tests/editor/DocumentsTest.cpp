// Whole documents inserted at the caret through the control: over the selection in one step, refused in a
// read-only editor, and from files.

#include "EditingFixture.h"
#include "formats/rtf/fmxQXRTFImport.h"
#include "framework/core/fwStream.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string_view>

namespace folian::testing {
namespace {

// Feeds QXF and RTF documents to the control's insertion calls, from memory streams and temporary
// files, and compares the results as marked text. Fragment has the fixture's editor write a
// document, Bytes wraps literal bytes; both return a stream at position 0, and a stream used again
// is rewound first. ExpectEdit runs the successful insertions, while refusals and failures are
// checked through the undo list, the modified flag and a change counter.
class DocumentsTest : public EditingTest {
protected:
    // Replaces the document of Editor with `text` before saving it, so a test has to call this
    // before it loads the text it wants to edit.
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

    static std::filesystem::path WriteFile(const char* name, std::string_view bytes)
    {
        const auto path = std::filesystem::temp_directory_path() / name;
        // The temporary stream closes at the end of this statement, so the bytes are written
        // before the path is used; a file left from an earlier run is overwritten.
        std::ofstream(path, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        return path;
    }
};

TEST_F(DocumentsTest, ADocumentReplacesTheSelectionInOneStep)
{
    auto qxf = Fragment(u"x\ny");
    // The document's first paragraph joins the text before the selection and its last takes the
    // text after it: x goes behind a, and d follows y. In the second case the caret is at the
    // start of the selection, which makes no difference.
    const EditCase cases[] = {
        {u"a[bc]d", u"ax\ny|d"},
        {u"]ab\nc[d", u"x\ny|d"},
        {u"ab|", u"abx\ny|"},
    };
    for (const auto& c : cases)
        ExpectEdit(*Editor, c, [&](TQXEditQXData&) {
            qxf->SetPosition(0);
            EXPECT_TRUE(Editor->InsertQXFFromStreamEd(*qxf));
        });
    auto rtf = Bytes(R"({\rtf1 x\par y})");
    // Unlike the QXF text, the RTF text arrives in text style 6, so x does not merge with a, nor y
    // with d.
    ExpectEdit(*Editor, {u"a[bc]d", u"a<6>x\n<6>y|·d"}, [&](TQXEditQXData&) {
        rtf->SetPosition(0);
        EXPECT_TRUE(Editor->InsertRTFFromStreamEd(*rtf));
    });
}

TEST_F(DocumentsTest, RefusalsAnswerTrueAndChangeNothing)
{
    auto qxf = Fragment(u"xy");
    int changes = 0;
    Editor->OnChange = [&](fw::TObject*) { ++changes; };
    const auto expectRefused = [&](std::u16string_view before) {
        LoadEditText(*Editor, before);
        const std::u16string text = EditText(*Editor);
        qxf->SetPosition(0);
        // True comes back though nothing went in, so a caller cannot tell a refusal from an
        // insertion by the answer alone.
        EXPECT_TRUE(Editor->InsertQXFFromStreamEd(*qxf));
        EXPECT_EQ(EditText(*Editor), text);
        EXPECT_EQ(Data().UndoList->Count(), 0);
    };
    Editor->SetReadOnly(true);
    expectRefused(u"a[bc]d");
    Editor->SetReadOnly(false);
    // The selection may not be deleted: delete-protected text.
    expectRefused(u"a[<3>bc]·d");
    EXPECT_EQ(changes, 0);
}

// A document that cannot be read places nothing: the modified flag, the undo and redo lists stay as they were.
TEST_F(DocumentsTest, AnUnreadableDocumentReportsNoChange)
{
    int changes = 0;
    Editor->OnChange = [&](fw::TObject*) { ++changes; };
    LoadEditText(*Editor, u"ab|");
    // Typing and undoing puts an insertion on the redo list; with the flag and the counter then
    // cleared, a trace of the failed insertions would show.
    Editor->InsertTextW(u"c", false);
    Editor->Undo();
    Editor->SetModified(false);
    changes = 0;
    auto garbage = Bytes("not a document");
    EXPECT_FALSE(Editor->InsertQXFFromStreamEd(*garbage));
    EXPECT_EQ(changes, 0);
    auto empty = Bytes("");
    Editor->InsertRTFFromStreamEd(*empty);
    EXPECT_EQ(EditText(*Editor), u"ab|");
    EXPECT_FALSE(Editor->Modified());
    EXPECT_EQ(changes, 0);
    EXPECT_EQ(Editor->UndoAction(), qxutNone);
    EXPECT_EQ(Editor->RedoAction(), qxutInsert);
}

// A document that fails inside a host's group leaves the group's step open: what follows in the group is
// undone with it, apart from the step before.
TEST_F(DocumentsTest, AFailedDocumentKeepsTheGroupsStep)
{
    LoadEditText(*Editor, u"ab|");
    Editor->InsertTextW(u"c", false);
    Editor->BeginUndoGroup(qxutInsert);
    Editor->SetUndoGroupMode(true);
    auto garbage = Bytes("not a document");
    Editor->InsertQXFFromStreamEd(*garbage);
    // If d were added to the step of c instead of the group's, the undo below would give ab and
    // not abc.
    Editor->InsertTextW(u"d", false);
    Editor->SetUndoGroupMode(false);
    EXPECT_EQ(EditText(*Editor), u"abcd|");
    Editor->Undo();
    EXPECT_EQ(EditText(*Editor), u"abc|");
}

TEST_F(DocumentsTest, Files)
{
    auto qxf = Fragment(u"xy");
    const auto qxfPath = WriteFile("edpaste-fragment.qxf",
        std::string_view(reinterpret_cast<const char*>(qxf->Memory()), static_cast<std::size_t>(qxf->Size())));
    ExpectEdit(*Editor, {u"ab|", u"abxy|"},
        [&](TQXEditQXData&) { EXPECT_TRUE(Editor->InsertQXFFromFileEd(qxfPath.u16string())); });

    const auto rtfPath = WriteFile("edpaste-fragment.rtf", R"({\rtf1 xy})");
    ExpectEdit(*Editor, {u"ab|", u"ab<6>xy|"},
        [&](TQXEditQXData&) { EXPECT_TRUE(Editor->InsertRTFFromFileEd(rtfPath.u16string())); });
    EXPECT_TRUE(Editor->GetRTFReadProperties()->BasePath.empty());

    const std::u16string missing = (std::filesystem::temp_directory_path() / "edpaste-missing.rtf").u16string();
    ExpectEdit(*Editor, {u"ab|", u"ab|"}, [&](TQXEditQXData&) {
        EXPECT_FALSE(Editor->InsertRTFFromFileEd(missing));
        EXPECT_FALSE(Editor->InsertQXFFromFileEd(missing));
    });
    // RTF was tried first, so this also shows that the failed QXF insertion leaves the RTF error
    // code as it was.
    EXPECT_EQ(Editor->GetRTFReadProperties()->RTFErrorCode, rtf_ec_FileOpenError);
    std::filesystem::remove(qxfPath);
    std::filesystem::remove(rtfPath);
}

} // namespace
} // namespace folian::testing
