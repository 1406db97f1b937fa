// Loading RTF into a document through the import settings of its root: appending, damaged input, the
// folder of a file as the base of relative links, and documents without settings.

#include "formats/rtf/fmxQXRTFImport.h"

#include "framework/core/fwStrUtils.h"
#include "framework/core/fwStream.h"
#include "style/fmxQXStyle.h"
#include "support/DocBuilder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <string_view>

namespace folian {
namespace {

using testing::Describe;
using testing::DocBuilder;

/// A root document that answers import settings of its own, as a viewer's root data does.
class RTFDocument : public testing::TestDocument {
    FW_CLASS(RTFDocument, testing::TestDocument)

public:
    fw::Owned<TQXRTFReaderProperties> Props = fw::Make<TQXRTFReaderProperties>(this);
    TQXRTFReaderProperties* GetRTFProperties() override { return Props.get(); }
};

fw::Owned<RTFDocument> MakeRTFDocument()
{
    auto doc = fw::Make<RTFDocument>();
    // Replaces the whole flag set, so qxflRoot is the only flag left.
    doc->Flags = TQXFlags{qxflRoot};
    return doc;
}

// Copies the text into a memory stream and rewinds it, because writing leaves the position at the
// end, where a read would find nothing. Answers what the loader answers.
bool LoadFrom(TCustomQXData& doc, std::string_view rtf)
{
    fw::TMemoryStream stream;
    stream.WriteBuffer(rtf.data(), static_cast<std::int64_t>(rtf.size()));
    stream.SetPosition(0);
    return doc.LoadRTFFromStream(stream);
}

TEST(LoadingRTF, AppendsToTheDocument)
{
    auto doc = MakeRTFDocument();
    DocBuilder(*doc).Para().Text(u"old");
    ASSERT_TRUE(LoadFrom(*doc, "{\\rtf1 {\\b bold}\\par next}"));
    // The reader chooses the style numbers, so they are taken from the loaded items and checked by
    // their bold flag. The expected document then reuses them, which makes the two descriptions
    // comparable.
    const int bold = doc->GetItem(1)->StyleNo;
    const int plain = doc->GetItem(2)->StyleNo;
    ASSERT_TRUE(doc->Style->TextStyles()->Items(bold)->Style.Has(fw::fsBold));
    ASSERT_FALSE(doc->Style->TextStyles()->Items(plain)->Style.Has(fw::fsBold));

    auto expected = MakeRTFDocument();
    DocBuilder(*expected).Para().Text(u"old").Para().Text(u"bold", bold).Para().Text(u"next", plain);
    EXPECT_EQ(Describe(*doc), Describe(*expected));
}

// Some clipboards give groups without the header around them: every one of them is read.
TEST(LoadingRTF, AFragmentWithoutTheHeaderIsReadWhole)
{
    auto doc = MakeRTFDocument();
    ASSERT_TRUE(LoadFrom(*doc,
        "{\\pard caption\\par}\n{\\trowd\\cellx2000\\cellx4000\\intbl{{\\pard\\intbl a\\par}\\cell}"
        "{{\\pard\\intbl b\\par}\\cell}\\intbl\\row}\n{\\pard after\\par}"));
    // The three top-level groups give one item each: the caption, the table and the closing text.
    // A reader that stopped at the first closing brace would leave only the caption.
    ASSERT_EQ(doc->GetItemCount(), 3);
    EXPECT_EQ(doc->GetItemText(0), u"caption");
    // A negative style number marks an item that is not text.
    EXPECT_LT(doc->GetItem(1)->StyleNo, 0) << "the table";
    EXPECT_EQ(doc->GetItemText(2), u"after");
}

TEST(LoadingRTF, LinesOfOnlyANoBreakSpaceAreEmptied)
{
    auto doc = MakeRTFDocument();
    ASSERT_TRUE(LoadFrom(*doc, "{\\rtf1 a\\par\\~\\par b}"));
    // The middle paragraph loses its no-break space but stays as an empty item, so the count is
    // still three.
    ASSERT_EQ(doc->GetItemCount(), 3);
    EXPECT_EQ(doc->GetItemText(1), u"");
    EXPECT_EQ(doc->GetItemText(2), u"b");
}

TEST(LoadingRTF, DamagedInputAnswersFalseAndKeepsWhatWasRead)
{
    auto doc = MakeRTFDocument();
    // The outer brace is never closed. "abc" was ended by \par before the input ran out and must
    // be kept; the test leaves open what becomes of "def", hence the lower bound on the count.
    EXPECT_FALSE(LoadFrom(*doc, "{\\rtf1 abc\\par def"));
    EXPECT_EQ(doc->Props->RTFErrorCode, rtf_ec_UnmatchedBrace);
    ASSERT_GE(doc->GetItemCount(), 1);
    EXPECT_EQ(doc->GetItemText(0), u"abc");

    // A stream that is not a DOCX package answers false and adds nothing.
    const int count = doc->GetItemCount();
    fw::TMemoryStream empty;
    EXPECT_FALSE(doc->LoadDocXFromStream(empty));
    EXPECT_EQ(doc->GetItemCount(), count);
}

TEST(LoadingRTF, AFailedReadIsToldInWords)
{
    // Words is a fragment to be found in the message, not the whole message. DocX selects both the
    // loader and the error code that is turned into words.
    struct Case {
        std::string_view Input;
        bool DocX;
        std::u16string_view Words;
    } cases[] = {
        {"{\\rtf1 abc\\par def", false, u"the RTF is truncated"},
        {"{\\rtf1 abc\\", false, u"the RTF is truncated"},
        {"{\\rtf1 \\'zz}", false, u"hexadecimal escape"},
        {"not a package", true, u"is not a DOCX package"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Input);
        auto doc = MakeRTFDocument();
        fw::TByteViewStream stream(c.Input);
        EXPECT_FALSE(c.DocX ? doc->LoadDocXFromStream(stream) : doc->LoadRTFFromStream(stream));
        const fw::UnicodeView words
            = c.DocX ? DocXErrorText(doc->Props->DocXErrorCode) : RTFErrorText(doc->Props->RTFErrorCode);
        EXPECT_NE(words.find(c.Words), fw::UnicodeView::npos) << fw::UnicodeToUtf8(words);
    }
    EXPECT_TRUE(RTFErrorText(rtf_ec_OK).empty());
    EXPECT_TRUE(DocXErrorText(qxdocxreOK).empty());
}

// The plain test document has no import settings, and a nested document has none to take from its
// root. Both loads must answer false and leave the documents empty.
TEST(LoadingRTF, WithoutImportSettingsNothingIsRead)
{
    auto doc = testing::MakeTestDocument();
    auto cell = fw::Make<testing::TestSubDocument>(doc.get());
    EXPECT_EQ(cell->GetRTFProperties(), nullptr);
    EXPECT_FALSE(LoadFrom(*doc, "{\\rtf1 abc}"));
    EXPECT_FALSE(LoadFrom(*cell, "{\\rtf1 abc}"));
    EXPECT_EQ(doc->GetItemCount(), 0);
    EXPECT_EQ(cell->GetItemCount(), 0);
}

TEST(LoadingRTF, NestedDocumentsUseTheSettingsOfTheirRoot)
{
    auto doc = MakeRTFDocument();
    auto cell = fw::Make<testing::TestSubDocument>(doc.get());
    // The nested document answers the very settings object of its root, not a copy. The text still
    // lands in the nested document, and the root stays empty.
    EXPECT_EQ(cell->GetRTFProperties(), doc->Props.get());
    ASSERT_TRUE(LoadFrom(*cell, "{\\rtf1 in cell}"));
    ASSERT_EQ(cell->GetItemCount(), 1);
    EXPECT_EQ(cell->GetItemText(0), u"in cell");
    EXPECT_EQ(doc->GetItemCount(), 0);
}

// Writes a small RTF file with a relative link into a temporary folder and hooks the document's
// hyperlink event. The handler notes the link target and the base path in force during the read,
// which can't be seen once loading has ended, and can throw on request to make the read fail
// midway.
class LoadingRTFFile : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The folder carries the name of the running test, so the tests of this fixture don't
        // delete each other's files.
        Dir = std::filesystem::temp_directory_path()
            / ("folian-load-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        std::filesystem::create_directories(Dir);
        const std::string rtf = "{\\rtf1 {\\field{\\*\\fldinst HYPERLINK \"page.html\"}{\\fldrslt link}} text}";
        std::ofstream(Dir / "letter.rtf", std::ios::binary) << rtf;
        Doc->Events.OnReadHyperlink = [this](fw::TObject*, const TQXUnicodeString& target, const TQXUnicodeString&,
                                          TQXLoadFormat, int&, TQXTag&, TQXUnicodeString&) {
            // Both values are noted before the throw, so the failing case can also check the base
            // path that was in force.
            Target = target;
            BasePathDuringRead = Doc->Props->BasePath;
            if (Throw)
                throw std::runtime_error("host failed");
        };
    }
    void TearDown() override
    {
        // The overload with an error code reports a failed removal there instead of throwing out
        // of the teardown.
        std::error_code error;
        std::filesystem::remove_all(Dir, error);
    }
    TQXUnicodeString FileName() const { return (Dir / "letter.rtf").u16string(); }
    // Appending an empty name makes the path end in a separator, so a file name can be joined to
    // it directly.
    TQXUnicodeString Folder() const { return (Dir / "").u16string(); }

    std::filesystem::path Dir;
    fw::Owned<RTFDocument> Doc = MakeRTFDocument();
    TQXUnicodeString Target;
    TQXUnicodeString BasePathDuringRead;
    bool Throw = false;
};

TEST_F(LoadingRTFFile, TheFileFolderIsTheBasePathWhileReading)
{
    ASSERT_TRUE(Doc->LoadRTF(FileName()));
    EXPECT_EQ(BasePathDuringRead, Folder());
    // The handler already receives the relative "page.html" joined to the folder of the file.
    EXPECT_EQ(Target, Folder() + u"page.html");
    // The base path belongs to this one load; left in place, it would apply to later loads from a
    // stream as well.
    EXPECT_TRUE(Doc->Props->BasePath.empty());
    ASSERT_EQ(Doc->GetItemCount(), 2);
    EXPECT_EQ(Doc->GetItemText(1), u" text");
}

TEST_F(LoadingRTFFile, BasePathIsResetAfterAFailure)
{
    Throw = true;
    // The exception of the handler doesn't reach the caller: the load answers false, and the base
    // path is cleared on that way out too.
    EXPECT_FALSE(Doc->LoadRTF(FileName()));
    EXPECT_EQ(BasePathDuringRead, Folder());
    EXPECT_TRUE(Doc->Props->BasePath.empty());

    Throw = false;
    BasePathDuringRead.clear();
    // Two more failures that must leave no base path behind: a file that doesn't exist, and an RTF
    // file given to the DOCX loader.
    EXPECT_FALSE(Doc->LoadRTF((Dir / "missing.rtf").u16string()));
    EXPECT_TRUE(Doc->Props->BasePath.empty());
    EXPECT_FALSE(Doc->LoadDocX(FileName()));
    EXPECT_TRUE(Doc->Props->BasePath.empty());
}

} // namespace
} // namespace folian
