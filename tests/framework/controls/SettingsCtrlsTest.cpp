// The controls of settings dialogs: radio group, group box, page control, drop-down list, list view, and the
// file dialogs, driven as a user would through the headless host.

#include "ControlsFixture.h"

#include "framework/controls/fwDialogs.h"
#include "framework/controls/fwExtCtrls.h"
#include "framework/controls/fwListView.h"
#include "framework/controls/fwMenu.h"
#include "framework/controls/fwPageControl.h"
#include "framework/drawing/fwBitmap.h"

#include <filesystem>
#include <fstream>

namespace fw::testing {
namespace {

// Shows and activates the form before each test, so that keys and focus work as in a window in
// use. The helpers find a press in the log and the point to click for a control.
class SettingsCtrlsTest : public ControlsTest {
protected:
    SettingsCtrlsTest()
    {
        Form->Show();
        Form->HandleActivate();
    }

    /// Whether a probe heard a press.
    bool Pressed(const std::string& id) const
    {
        // The text is matched as a prefix, so a press logged as down+double counts too. The whole
        // log is searched, so a test clears it first if an earlier press must not count.
        return std::ranges::any_of(Events, [&](const std::string& e) { return e.starts_with(id + " down"); });
    }

    /// The centre of a control, form coordinates.
    static TPointF Centre(const TControl& control) { return control.AbsoluteRect().Center(); }
};

TEST_F(SettingsCtrlsTest, RadioGroupChoosesOneItemByClickKeysAndCode)
{
    auto* group = Form->AddChild(Make<TRadioGroup>());
    group->SetBounds(10, 10, 200, 100);
    group->SetText(u"Mode");
    group->SetItems({u"One", u"Two", u"Three"});
    std::vector<int> clicks;
    group->OnClick = [&](TObject*) { clicks.push_back(group->ItemIndex()); };

    ASSERT_EQ(group->ItemCount(), 3);
    // -1 stands for no choice, which is how a freshly filled group starts.
    EXPECT_EQ(group->ItemIndex(), -1);
    EXPECT_GE(group->Buttons(0)->Position().Y, group->ContentRect().Top) << "below the caption";
    EXPECT_GT(group->Buttons(1)->Position().Y, group->Buttons(0)->Position().Y);

    Driver.Click(Centre(*group->Buttons(1)));
    EXPECT_EQ(group->ItemIndex(), 1);
    EXPECT_TRUE(group->Buttons(1)->IsChecked());
    EXPECT_TRUE(group->Buttons(1)->IsFocused());
    Driver.Click(Centre(*group->Buttons(1)));
    EXPECT_TRUE(group->Buttons(1)->IsChecked()) << "a click does not uncheck";

    // The arrow moves the choice and the focus together.
    Driver.Press(vk::Down);
    EXPECT_EQ(group->ItemIndex(), 2);
    EXPECT_TRUE(group->Buttons(2)->IsFocused());
    Driver.Press(vk::Down);
    EXPECT_EQ(group->ItemIndex(), 2) << "the last stays";
    Driver.Press(vk::Up);
    EXPECT_FALSE(group->Buttons(2)->IsChecked());

    // An index past the last item clears the choice instead of throwing.
    group->SetItemIndex(7);
    EXPECT_EQ(group->ItemIndex(), -1);
    for (int i = 0; i < 3; ++i)
        EXPECT_FALSE(group->Buttons(i)->IsChecked());
    group->SetItemIndex(0);
    // Focus given to the group goes on to its chosen button.
    group->SetFocus();
    EXPECT_TRUE(group->Buttons(0)->IsFocused());
    // In order: the click on Two, Down, Up, the cleared choice and the set to 0. The second click
    // on Two and the Down on the last item changed nothing and add no entry.
    EXPECT_EQ(clicks, (std::vector<int>{1, 2, 1, -1, 0})) << "once for each change, by user or code";
    // The buttons' events are public; raised for another object, they choose nothing.
    group->Buttons(2)->OnChange(Form.get());
    std::uint16_t key = vk::Down;
    WideChar keyChar = 0;
    // The key is passed by reference, and its unchanged value afterwards shows that the handler
    // left it alone.
    group->Buttons(0)->OnKeyDown(Form.get(), key, keyChar, {});
    EXPECT_EQ(group->ItemIndex(), 0);
    EXPECT_EQ(key, vk::Down) << "not taken";

    // New items drop the old choice and replace the buttons, so index 2, valid a moment ago, now
    // throws.
    group->SetItems({u"A", u"B"});
    EXPECT_EQ(group->ItemIndex(), -1);
    EXPECT_EQ(group->Items(), (std::vector<UnicodeString>{u"A", u"B"}));
    EXPECT_THROW(group->Buttons(2), EListError);
}

TEST_F(SettingsCtrlsTest, RadioButtonsExcludeTheirGroupOnly)
{
    // All buttons share the form as parent, so only GroupName tells the groups apart.
    auto add = [&](UnicodeView group, float y) {
        auto* button = Form->AddChild(Make<TRadioButton>());
        button->GroupName = group;
        button->SetBounds(10, y, 100, 20);
        return button;
    };
    TRadioButton* a1 = add(u"a", 10);
    TRadioButton* a2 = add(u"a", 30);
    TRadioButton* b1 = add(u"b", 50);
    int changes = 0;
    // Counts a1's changes alone: one when it is checked by code, one when a2 takes over.
    a1->OnChange = [&](TObject*) { ++changes; };
    a1->SetIsChecked(true);
    b1->SetIsChecked(true);
    Driver.Press(vk::Space); // nothing focused yet: no change
    a2->SetFocus();
    // Space checks the focused a2, which unchecks a1. b1 keeps its mark, as its group name
    // differs.
    Driver.Press(vk::Space);
    EXPECT_FALSE(a1->IsChecked());
    EXPECT_TRUE(a2->IsChecked());
    EXPECT_TRUE(b1->IsChecked());
    EXPECT_EQ(changes, 2) << "checked, then unchecked by its sibling";
}

TEST_F(SettingsCtrlsTest, PageControlShowsOnePageAndSwitchesByTabsAndKeys)
{
    auto* pages = Form->AddChild(Make<TPageControl>());
    pages->SetBounds(10, 10, 300, 200);
    TTabSheet* first = pages->AddPage(u"Styles");
    TTabSheet* second = pages->AddPage(u" QXF ");
    // Both probes have the same place on their pages, so the one that hears a click tells which
    // page is in front.
    TProbe* onFirst = AddProbe(*first, "first", {10, 10, 50, 50});
    TProbe* onSecond = AddProbe(*second, "second", {10, 10, 50, 50});
    int changes = 0;
    // Attached after the pages were added, so making the first one active is not counted.
    pages->OnChange = [&](TObject*) { ++changes; };

    EXPECT_EQ(pages->ActivePage(), first) << "the first page added";
    EXPECT_TRUE(first->Visible());
    EXPECT_FALSE(second->Visible());
    EXPECT_EQ(second->PageIndex(), 1);
    EXPECT_EQ(first->BoundsRect(), pages->PageRect());
    Driver.Click(Centre(*onFirst));
    EXPECT_TRUE(Pressed("first"));

    // TabRect is in the control's own coordinates, while the driver takes form coordinates.
    Driver.Click(pages->LocalToAbsolute(pages->TabRect(1).Center()));
    EXPECT_EQ(pages->ActivePageIndex(), 1);
    EXPECT_TRUE(pages->IsFocused());
    EXPECT_FALSE(first->Visible());
    // The first page was pressed earlier on; its old entry would make the check below fail.
    Events.clear();
    Driver.Click(Centre(*onSecond));
    EXPECT_TRUE(Pressed("second")) << "the page in front takes the clicks";
    EXPECT_FALSE(Pressed("first"));

    pages->SetFocus();
    Driver.Press(vk::Left);
    EXPECT_EQ(pages->ActivePage(), first);
    Driver.Press(vk::End);
    EXPECT_EQ(pages->ActivePage(), second);
    // Null is ignored: the active page stays and no change is raised.
    pages->SetActivePage(nullptr);
    EXPECT_EQ(pages->ActivePage(), second);
    // The tab click, Left and End make one change each.
    EXPECT_EQ(changes, 3);
    EXPECT_THROW(pages->Pages(2), EListError);
    // An index past the end gives an empty rectangle here, whereas Pages throws for it.
    EXPECT_TRUE(pages->TabRect(2).IsEmpty());
    // Tabs must not overlap; the small margin allows for rounding in the float widths.
    EXPECT_LT(pages->TabRect(0).Right, pages->TabRect(1).Left + 0.01f);
}

TEST_F(SettingsCtrlsTest, ComboBoxDropsItsListDownThroughTheHost)
{
    auto* combo = Form->AddChild(Make<TComboBox>());
    combo->SetBounds(20, 30, 150, 24);
    combo->SetItems({u"save completely", u"save only names"});
    combo->SetItemIndex(0);
    // The first choice was made before the handler is attached, so it is not counted.
    int changes = 0;
    combo->OnChange = [&](TObject*) { ++changes; };
    std::vector<std::pair<UnicodeString, bool>> shown;
    TPointF shownAt;
    // Captured by reference below, so a later assignment changes what the host answers. Below zero
    // stands for a menu closed without a choice.
    int answer = 1;
    Host.OnPopupMenu = [&](TPopupMenu& menu, TPointF at) -> TMenuItem* {
        // Holds the latest menu only, as the list is filled anew each time it drops down.
        shown.clear();
        for (int i = 0; i < menu.ItemsCount(); ++i)
            shown.emplace_back(menu.Items(i)->Text, menu.Items(i)->Checked);
        shownAt = at;
        return answer < 0 ? nullptr : menu.Items(answer);
    };

    Driver.Click(Centre(*combo));
    EXPECT_EQ(
        shown, (std::vector<std::pair<UnicodeString, bool>>{{u"save completely", true}, {u"save only names", false}}));
    // 24 is the combo's height, so the menu opens at its lower left corner.
    EXPECT_EQ(shownAt, combo->LocalToScreen({0, 24})) << "under the control";
    EXPECT_EQ(combo->ItemIndex(), 1);
    EXPECT_EQ(combo->Text(), u"save only names");
    answer = -1;
    // Alt with Down opens the list, where the plain arrows change the choice directly.
    Driver.Press(vk::Down, {ssAlt});
    EXPECT_EQ(combo->ItemIndex(), 1) << "a closed list changes nothing";
    Driver.Press(vk::Up);
    EXPECT_EQ(combo->ItemIndex(), 0);
    // Already at the first item, so this press changes nothing; End then goes to index 1.
    Driver.Press(vk::Up);
    Driver.Press(vk::End);
    EXPECT_EQ(combo->ItemIndex(), 1);
    // Past the last item there is no choice, and the text goes empty with it.
    combo->SetItemIndex(5);
    EXPECT_EQ(combo->Text(), u"");
    // The index went 0 to 1 by the menu, to 0 by Up, to 1 by End, and to none by code.
    EXPECT_EQ(changes, 4);
}

TEST_F(SettingsCtrlsTest, ListViewShowsCellsInColumnsAndChoosesRows)
{
    auto* list = Form->AddChild(Make<TListView>());
    list->SetBounds(0, 0, 300, 150);
    list->AddColumn(u"Property", 100);
    list->AddColumn(u"Old Value", 100);
    list->AddColumn(u"New Value", 100);
    // The first text fills column 0 and the list after it the columns from 1 on.
    list->AddItem({u"A", {u"1", u""}});
    list->AddItem({u"B", {}});
    // The row was added with no further texts. Writing column 2 has to make room for it and leave
    // column 1 empty.
    list->SetCell(1, 2, u"x");
    EXPECT_EQ(list->Cell(1, 0), u"B");
    EXPECT_EQ(list->Cell(1, 1), u"");
    EXPECT_EQ(list->Cell(1, 2), u"x");
    // Reading a column past the end gives an empty text. A missing row throws, and so does writing
    // to a negative column.
    EXPECT_EQ(list->Cell(0, 9), u"");
    EXPECT_THROW(list->Cell(2, 0), EListError);
    EXPECT_THROW(list->SetCell(0, -1, u""), EListError);

    std::vector<int> clickedColumns;
    list->OnColumnClick = [&](TObject*, int column) { clickedColumns.push_back(column); };
    // With this off, the header click is not reported, so the list of clicked columns holds just
    // the later one. x = 150 lies in the second column, from 100 to 200, which is index 1.
    list->ColumnClick = false;
    Driver.Click({150, 5});
    list->ColumnClick = true;
    Driver.Click({150, 5});
    EXPECT_EQ(clickedColumns, std::vector<int>{1});

    Driver.Click(list->ItemRect(1).Center());
    EXPECT_EQ(list->ItemIndex(), 1);
    Driver.Click({150, 140});
    EXPECT_EQ(list->ItemIndex(), 1) << "below the last row";
    Driver.Press(vk::Up);
    EXPECT_EQ(list->ItemIndex(), 0);
    Driver.Press(vk::End);
    EXPECT_EQ(list->ItemIndex(), 1);

    // Grid lines run along the rows' bottoms, in the background of the list's colour.
    list->Color = 0xFFFFFFE1;
    // No row is chosen, so the colour of a selection cannot reach the pixel that is read.
    list->SetItemIndex(-1);
    // The last line of pixels within the first row.
    const float lineY = list->ItemRect(0).Bottom - 1;
    auto pixel = [&](bool grid) {
        list->GridLines = grid;
        TBitmap shot = Host.Render(*Form);
        // x = 250 lies in the third column, whose cell in this row is empty, so no text is drawn
        // at the pixel. The list sits at the form's origin, so its coordinates serve for the
        // picture as well.
        return shot.Pixel(250, static_cast<int>(lineY));
    };
    EXPECT_EQ(pixel(false), 0xFFFFFFE1u);
    EXPECT_NE(pixel(true), 0xFFFFFFE1u);
}

// Works on a real folder in the temporary directory. Answers is a queue of the paths the user
// would choose, and each chooser shown takes one from its front. Requests and Messages keep what
// the dialogs asked for.
class FileDialogTest : public SettingsCtrlsTest {
protected:
    FileDialogTest()
    {
        std::filesystem::create_directories(Folder);
        std::ofstream(Folder / "styles.ini") << "[Style]\n";
        Host.OnFileDialog = [this](TFileDialogRequest& request) -> std::optional<std::filesystem::path> {
            // Copied before FilterIndex is changed below, so the record shows what the dialog
            // sent.
            Requests.push_back(request);
            // A queue that has run out counts as the user cancelling.
            if (Answers.empty())
                return std::nullopt;
            std::filesystem::path answer = Answers.front();
            Answers.erase(Answers.begin());
            // Written into the request to show that the dialog takes the user's filter back from
            // it.
            request.FilterIndex = 2;
            return answer;
        };
        Host.OnMessageDialog = [this](UnicodeView message, TMsgDlgType, TMsgDlgButtons, TMsgDlgBtn) {
            Messages.emplace_back(message);
            return Reply;
        };
    }
    ~FileDialogTest() override { std::filesystem::remove_all(Folder); }

    // The process id keeps test programs that run side by side out of each other's folder. As a
    // member initializer this is set before the constructor's body creates the folder.
    std::filesystem::path Folder
        = std::filesystem::temp_directory_path() / ("fw-file-dialog-" + std::to_string(::getpid()));
    std::vector<std::filesystem::path> Answers;
    std::vector<TFileDialogRequest> Requests;
    std::vector<UnicodeString> Messages;
    TModalResult Reply = mrOk;
};

TEST_F(FileDialogTest, OpenDialogTakesAnExistingFileWithItsDefaultExtension)
{
    TOpenDialog dialog;
    dialog.DefaultExt = u".ini";
    dialog.Filter = u"INI Files (*.ini)|*.ini|All Files (*.*)|*.*";
    dialog.Options = {ofFileMustExist};
    dialog.FileName = Folder / "old.ini";
    // Both lack an extension and get .ini. missing.ini does not exist, so a message is shown and
    // the chooser comes up again; styles.ini was written by the fixture and is accepted.
    Answers = {Folder / "missing", Folder / "styles"};

    ASSERT_TRUE(dialog.Execute());
    EXPECT_EQ(dialog.FileName, Folder / "styles.ini");
    EXPECT_EQ(dialog.FilterIndex, 2);
    ASSERT_EQ(Requests.size(), 2u) << "a missing file is refused and the chooser shown again";
    EXPECT_FALSE(Requests[0].Save);
    EXPECT_EQ(Requests[0].Filter, dialog.Filter);
    EXPECT_EQ(Requests[0].FileName, Folder / "old.ini");
    ASSERT_EQ(Messages.size(), 1u);
    EXPECT_NE(Messages[0].find(u"File not found."), UnicodeString::npos);

    // Both answers are used up, so this run is cancelled, and the name from the last run must
    // stay.
    EXPECT_FALSE(dialog.Execute()) << "cancelled";
    EXPECT_EQ(dialog.FileName, Folder / "styles.ini");
}

TEST_F(FileDialogTest, SaveDialogAsksBeforeReplacingAndNeedsAnExistingFolder)
{
    TSaveDialog dialog;
    // Given without a dot here and with one in the open dialog's test; either way the name gets a
    // single dot.
    dialog.DefaultExt = u"qxst";
    dialog.Options = {ofOverwritePrompt, ofPathMustExist};
    // The first fails because its folder is missing. The second exists and replacing it is
    // declined, the third is the same file and is accepted. That ends the first run and leaves the
    // fourth for the second.
    Answers = {Folder / "nowhere" / "a.qxst", Folder / "styles.ini", Folder / "styles.ini", Folder / "new"};
    Reply = mrNo;
    // Takes the place of the fixture's callback, since the answer has to depend on how many
    // messages came before.
    Host.OnMessageDialog = [this](UnicodeView message, TMsgDlgType, TMsgDlgButtons buttons, TMsgDlgBtn) {
        Messages.emplace_back(message);
        // The second question about the same file is answered yes.
        return buttons.Has(mbYes) && Messages.size() == 3 ? mrYes : Reply;
    };

    ASSERT_TRUE(dialog.Execute());
    EXPECT_EQ(dialog.FileName, Folder / "styles.ini");
    EXPECT_TRUE(Requests.front().Save);
    ASSERT_EQ(Messages.size(), 3u);
    EXPECT_NE(Messages[0].find(u"Path does not exist."), UnicodeString::npos);
    EXPECT_NE(Messages[1].find(u"already exists."), UnicodeString::npos);

    ASSERT_TRUE(dialog.Execute());
    // The extension is added before the check for an existing file. new.qxst is not there yet, so
    // the count of messages stays at three.
    EXPECT_EQ(dialog.FileName, Folder / "new.qxst") << "a new file needs no question";
    EXPECT_EQ(Messages.size(), 3u);
}

} // namespace
} // namespace fw::testing
