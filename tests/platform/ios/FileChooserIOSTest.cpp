// The iOS file chooser and its file-list form over a documents folder in the temporary folder.

#include "platform/ios/fmxQXFileOpenFrmFM.h"
#include "platform/ios/fmxQXFileOpenIOSFM.h"

#include "framework/controls/fwStdCtrls.h"
#include "framework/core/fwStrUtils.h"
#include "framework/drawing/fwBitmap.h"
#include "hosts/headless/fwHeadlessHost.h"

#include <gtest/gtest.h>

#include <fstream>
#include <unistd.h>

namespace folian {
namespace {

// Drives the iOS file chooser through its form on a headless host, over a small folder tree built
// for each test. A test calls OpenFile, GetFileContent or CreateFile, works the controls of the
// form that appears, and then reads Opened or Created, where the chooser's two events append what
// they report. A form that closes drops out of Chooser->Forms() at once, so the component count
// tells whether a click was accepted. The mask matching behind the list is also checked by itself,
// without a form.
struct Chosen {
    int RequestCode = 0;
    TQXUnicodeString URL, DisplayName, MimeType, FileName;
    bool HasContent = false;
};

class FileChooserIOSTest : public ::testing::Test {
protected:
    // The members are built before this body runs, so Chooser already exists here. Leftovers of a
    // run with the same process id are removed first, since a stray name would change the lists
    // that the tests compare line by line.
    FileChooserIOSTest()
    {
        std::filesystem::remove_all(Documents);
        std::filesystem::create_directories(Documents / "sub");
        for (const char* name : {"one.rtf", "two.txt", "x.rtf"})
            std::ofstream(Documents / "sub" / name) << "x";
        // A folder whose name fits *.rtf. The tests with that mask expect only one.rtf and x.rtf,
        // so entries are told apart by kind and not by name alone.
        std::filesystem::create_directories(Documents / "sub" / "folder.rtf");
        std::filesystem::create_directories(Documents / "empty");
        Previous = QXDocumentsFolder();
        QXSetDocumentsFolder(Documents);

        Chooser->LocalPath = u"sub";
        Chooser->OnOpenFile
            = [this](fw::TObject* sender, int code, const TQXUnicodeString& url, const TQXUnicodeString& name,
                  const TQXUnicodeString& type, const TQXUnicodeString& fileName, fw::TStream* content) {
                  EXPECT_EQ(sender, Chooser.get());
                  // Only the presence of the stream is kept, not the pointer, so no test reaches
                  // for it after the event has returned.
                  Opened.push_back({code, url, name, type, fileName, content != nullptr});
              };
        Chooser->OnCreateFile
            = [this](fw::TObject*, int code, const TQXUnicodeString& url, const TQXUnicodeString& name,
                  const TQXUnicodeString& type, const TQXUnicodeString& fileName) {
                  Created.push_back({code, url, name, type, fileName, false});
              };
    }
    // The order matters: the chooser goes first, then the deferred frees run while Host is still
    // alive, and the former documents folder is set again before the temporary one disappears.
    ~FileChooserIOSTest() override
    {
        Chooser.reset();
        fw::DeleteDeferred();
        QXSetDocumentsFolder(Previous);
        std::filesystem::remove_all(Documents);
    }

    /// The form that the chooser shows last.
    TfrmChooseFile& Form()
    {
        fw::TComponent& forms = Chooser->Forms();
        EXPECT_GT(forms.ComponentCount(), 0);
        // The newest form has the highest index. A test that opens several in a row calls Form()
        // again after each, because an earlier reference would still mean the older form.
        return static_cast<TfrmChooseFile&>(*forms.Components(forms.ComponentCount() - 1));
    }

    static std::vector<TQXUnicodeString> Lines(const TfrmChooseFile& form) { return form.lstFiles->Items(); }

    // Declared first, so it is built before the chooser and destroyed after it.
    fw::THeadlessHost Host;
    // The process id keeps test processes that run side by side out of each other's folders.
    const std::filesystem::path Documents
        = std::filesystem::temp_directory_path() / ("chooser-documents-" + std::to_string(getpid()));
    std::filesystem::path Previous;
    fw::Owned<TQXFileChooserIOS> Chooser = fw::Make<TQXFileChooserIOS>();
    std::vector<Chosen> Opened;
    std::vector<Chosen> Created;
};

TEST_F(FileChooserIOSTest, OpeningListsTheMasksInTurnAndReportsTheChosenFile)
{
    Chooser->OpenFile(u"text/rtf", u"*.rtf;*.TXT;x*", u"Pick a file", 9);
    TfrmChooseFile& form = Form();
    EXPECT_TRUE(form.Showing());
    EXPECT_EQ(form.ToolBarLabel->Text(), u"Pick a file");
    EXPECT_EQ(form.btnOk->Text(), u"Open");
    EXPECT_FALSE(form.txtFileName->Visible());
    EXPECT_EQ(form.Path(), (Documents / "sub").u16string());

    // The first mask's files, then the second's, then the third's: a file that matches two is listed twice.
    std::vector<TQXUnicodeString> lines = Lines(form);
    ASSERT_EQ(lines.size(), 4u);
    // Only the two files of the first mask are sorted, so their order within the mask is left open
    // while the order of the masks is still checked.
    std::sort(lines.begin(), lines.begin() + 2);
    EXPECT_EQ(lines, (std::vector<TQXUnicodeString>{u"one.rtf", u"x.rtf", u"two.txt", u"x.rtf"}));
    EXPECT_TRUE(form.lstFiles->Enabled());
    EXPECT_EQ(form.lstFiles->ItemIndex(), 0);

    form.lstFiles->SetItemIndex(2);
    form.btnOk->Click();
    ASSERT_EQ(Opened.size(), 1u);
    EXPECT_EQ(Opened[0].RequestCode, 9);
    EXPECT_EQ(Opened[0].URL, u"");
    EXPECT_EQ(Opened[0].DisplayName, u"two.txt");
    // The text/rtf passed to OpenFile does not come back: the event carries an empty type, and the
    // file is named by its full path alone.
    EXPECT_EQ(Opened[0].MimeType, u"");
    EXPECT_EQ(Opened[0].FileName, (Documents / "sub" / "two.txt").u16string());
    EXPECT_FALSE(Opened[0].HasContent);
    // The form closed and frees itself.
    EXPECT_EQ(Chooser->Forms().ComponentCount(), 0);
    fw::DeleteDeferred();
}

TEST_F(FileChooserIOSTest, TheFormShowsACentredCaptionOverPlainLines)
{
    Chooser->OpenFile(u"", u"*.rtf", u"Pick", 1);
    TfrmChooseFile& form = Form();
    EXPECT_EQ(form.Caption(), u"Open");
    // The bar is 337 wide and 44 high. The label takes what the buttons leave, from 65 to 337 - 44
    // = 293, and the list takes the rest down to 480.
    EXPECT_EQ(form.btnOk->BoundsRect(), (fw::TRectF{0, 0, 65, 44}));
    EXPECT_EQ(form.btnCancel1->BoundsRect(), (fw::TRectF{293, 0, 337, 44}));
    EXPECT_EQ(form.ToolBarLabel->BoundsRect(), (fw::TRectF{65, 0, 293, 44}));
    EXPECT_EQ(form.lstFiles->BoundsRect(), (fw::TRectF{0, 44, 337, 480})) << "the hidden edit takes no room";
    for (const fw::TListBoxItem& line : form.lstFiles->Lines())
        EXPECT_EQ(line.StyleLookup, "");
    // The frame comparison at the end means something only if the list really has the focus now.
    ASSERT_TRUE(form.lstFiles->IsFocused());

    // The caption's ink stands in the middle of the tool bar's label.
    const fw::TBitmap shown = Host.Render(form);
    // Both start beyond the opposite edge, so a label without ink leaves last below first and the
    // assertion after the loop fails.
    int first = 337, last = -1;
    // The scan stays a little inside the label, so that the edges of the bar and its neighbours
    // are not taken for ink.
    for (int y = 2; y < 42; ++y)
        for (int x = 66; x < 292; ++x)
            if (shown.Pixel(x, y) != 0xFFFFFFFFu) {
                first = std::min(first, x);
                last = std::max(last, x);
            }
    ASSERT_GE(last, first);
    // The middle of the label is (65 + 293) / 2 = 179, and the ink may be off by up to 2 pixels.
    EXPECT_NEAR((first + last) / 2.0, (65 + 293) / 2.0, 2);
    // The focused list keeps its plain frame, as an unfocused one has.
    const fw::TAlphaColor frame = shown.Pixel(0, 300);
    form.lstFiles->ResetFocus();
    EXPECT_EQ(Host.Render(form).Pixel(0, 300), frame);
}

TEST_F(FileChooserIOSTest, SavingFollowsTheTypedName)
{
    Chooser->CreateFile(u"", u"*.rtf", u"Save as", u"x.rtf", 3);
    TfrmChooseFile& form = Form();
    EXPECT_EQ(form.btnOk->Text(), u"Save");
    EXPECT_TRUE(form.txtFileName->Visible());
    EXPECT_EQ(form.txtFileName->Text(), u"x.rtf");
    const std::vector<TQXUnicodeString> lines = Lines(form);
    // The mask leaves two lines, so x is 0 or 1 and 1 - x is the line of one.rtf, whatever order
    // the folder was listed in.
    const int x = static_cast<int>(std::find(lines.begin(), lines.end(), u"x.rtf") - lines.begin());
    EXPECT_EQ(form.lstFiles->ItemIndex(), x);

    // A typed name selects the entry of that name, another name none; choosing an entry names it.
    form.txtFileName->SetText(u"new.rtf");
    EXPECT_EQ(form.lstFiles->ItemIndex(), -1);
    form.lstFiles->SetItemIndex(1 - x);
    EXPECT_EQ(form.txtFileName->Text(), u"one.rtf");

    // No name, no choice: the form stays.
    form.txtFileName->SetText(u"");
    form.btnOk->Click();
    EXPECT_TRUE(Created.empty());
    EXPECT_EQ(Chooser->Forms().ComponentCount(), 1);

    form.txtFileName->SetText(u"new.rtf");
    form.btnOk->Click();
    ASSERT_EQ(Created.size(), 1u);
    EXPECT_EQ(Created[0].RequestCode, 3);
    EXPECT_EQ(Created[0].DisplayName, u"new.rtf");
    // The name need not exist yet: the path is the listed folder joined with the typed name.
    EXPECT_EQ(Created[0].FileName, (Documents / "sub" / "new.rtf").u16string());
    fw::DeleteDeferred();
}

TEST_F(FileChooserIOSTest, CancellingAndFoldersWithoutFiles)
{
    // No name fits the mask, so a message stands in the list as its only line. The list is
    // disabled, and Open leaves the form up instead of reporting the message as a file name.
    Chooser->OpenFile(u"", u"*.doc", u"Pick", 1);
    EXPECT_EQ(Lines(Form()), std::vector<TQXUnicodeString>{u"(No files found)"});
    EXPECT_FALSE(Form().lstFiles->Enabled());
    Form().btnOk->Click();
    EXPECT_EQ(Chooser->Forms().ComponentCount(), 1);
    Form().btnCancel1->Click();
    EXPECT_EQ(Chooser->Forms().ComponentCount(), 0);

    Chooser->LocalPath = u"missing";
    Chooser->GetFileContent(u"", u"*", u"Pick", 2);
    EXPECT_EQ(Lines(Form()), std::vector<TQXUnicodeString>{u"(Invalid path)"});
    EXPECT_FALSE(Form().lstFiles->Enabled());
    Form().btnOk->Click();

    // Nor can a name be given to save under in a folder that does not exist.
    Chooser->CreateFile(u"", u"*", u"Save as", u"new.rtf", 4);
    EXPECT_EQ(Lines(Form()), std::vector<TQXUnicodeString>{u"(Invalid path)"});
    Form().btnOk->Click();
    EXPECT_TRUE(Created.empty());

    // The documents folder itself, with its subfolders left out.
    Chooser->LocalPath = u"";
    // The mask fits every name, yet the folder holds only subfolders, and the files inside them
    // are not listed.
    Chooser->GetFileContent(u"", u"*", u"Pick", 3);
    EXPECT_EQ(Form().Path(), Documents.u16string());
    EXPECT_EQ(Lines(Form()), std::vector<TQXUnicodeString>{u"(No files found)"});
    EXPECT_TRUE(Opened.empty());
    fw::DeleteDeferred();
}

TEST(FileMasks, MatchLetterCaseAside)
{
    struct Case {
        const char16_t* Name;
        const char16_t* Mask;
        bool Matches;
    };
    // The mask must cover the whole name, so a.rtf.txt fails *.rtf, and ? stands for exactly one
    // character. For abcbc against a*bc the star has to take the first bc as well, since stopping
    // at the earliest fit would leave two characters over.
    const Case cases[] = {
        {u"a.rtf", u"*.rtf", true},
        {u"A.RTF", u"*.rtf", true},
        {u"a.rtf.txt", u"*.rtf", false},
        {u"a.rtf", u"?.rtf", true},
        {u"ab.rtf", u"?.rtf", false},
        {u"abc", u"a*c", true},
        {u"abcbc", u"a*bc", true},
        {u"abc", u"", false},
        {u"abc", u"*", true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(QXMatchesFileMask(c.Name, c.Mask), c.Matches)
            << fw::UnicodeToUtf8(c.Name) << " " << fw::UnicodeToUtf8(c.Mask);
}

} // namespace
} // namespace folian
