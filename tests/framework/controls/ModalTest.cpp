// Forms that run modally, and the buttons, captions and edits that dialogs are made of.

#include "ControlsFixture.h"

#include "framework/controls/fwStdCtrls.h"
#include "framework/core/fwStringList.h"

#include <functional>

namespace fw::testing {
namespace {

/// A dialog built as a form's design data would be: a label, an edit and OK, Cancel and Help buttons.
class TTestDialog : public TForm {
    FW_CLASS(TTestDialog, TForm)

public:
    using TForm::TForm;
    // Borrowed pointers, set in CreateControls; the dialog owns the controls through AddChild.
    TLabel* Prompt = nullptr;
    TEdit* Answer = nullptr;
    TButton* Ok = nullptr;
    TButton* Cancel = nullptr;
    TButton* Help = nullptr;
    Log* Events = nullptr;
    // Counts OnCreate calls. It has to stay at 1 however often the dialog is shown.
    int Created = 0;

protected:
    void CreateControls() override
    {
        SetBounds(0, 0, 300, 120);
        Prompt = AddChild(Make<TLabel>());
        Prompt->SetBounds(10, 10, 100, 20);
        Prompt->SetText(u"&Name:");
        // Added right after the label, since the label's accelerator focuses the control that
        // follows it.
        Answer = AddChild(Make<TEdit>());
        Answer->SetBounds(110, 10, 150, 22);
        Ok = AddButton(u"OK", 10, mrOk);
        // Enter presses this button from elsewhere in the dialog, provided it is enabled.
        Ok->SetDefault(true);
        Cancel = AddButton(u"Cancel", 100, mrCancel);
        // The flag makes Escape press this button.
        Cancel->Cancel = true;
        // With mrNone a click runs the handler but does not end the modal loop.
        Help = AddButton(u"&Help", 190, mrNone);
        // Assigned while the controls are being built, so the event comes after this method has
        // finished them.
        OnCreate = [this](TObject*) { ++Created; };
    }

private:
    // Places a button at y 80 with size 80 by 24, so its centre is at x + 40, 92. The tests click
    // OK at 50,92, Cancel at 140,92 and Help at 230,92.
    TButton* AddButton(UnicodeView caption, float x, TModalResult result)
    {
        auto* button = AddChild(Make<TButton>());
        button->SetBounds(x, 80, 80, 24);
        button->SetText(caption);
        button->ModalResult = result;
        return button;
    }
};

class ModalTest : public ControlsTest {
protected:
    ModalTest()
    {
        // Shown and activated first, so that there is an active window for the focus to return to
        // when the dialog closes.
        Form->Show();
        Form->HandleActivate();
        Dialog->OnShow = [this](TObject*) { Events.push_back("show"); };
        Dialog->OnActivate = [this](TObject*) { Events.push_back("activate"); };
        // Logs the close and leaves the proposed action as it is.
        Dialog->OnClose = [this](TObject*, TCloseAction&) { Events.push_back("close"); };
    }

    /// Runs the dialog with `drive` as the user inside its loop.
    TModalResult Run(std::function<void(THeadlessDriver&)> drive)
    {
        // The callback stays in Host after Run returns, so it holds its own copy of drive. The
        // host calls it from inside ShowModal, and again if the dialog is still running after a
        // refused close. The checks in it confirm that the right form is modal and showing before
        // any input is sent.
        Host.OnModal = [this, drive](TForm& form) {
            EXPECT_EQ(&form, Dialog.get());
            EXPECT_TRUE(Dialog->IsModal());
            EXPECT_TRUE(Dialog->Showing());
            // Bound to the modal form, since the fixture's Driver would send its input to the form
            // behind it.
            THeadlessDriver user(Host, form);
            drive(user);
        };
        return Dialog->ShowModal();
    }

    // A member of the derived fixture, so it is destroyed before the base's Form and Host.
    Owned<TTestDialog> Dialog = Make<TTestDialog>();
};

TEST_F(ModalTest, TheLoopEndsWithTheResultOfWhatTheUserDid)
{
    struct Case {
        const char* What;
        std::function<void(TTestDialog&, THeadlessDriver&)> Drive;
        TModalResult Result;
        bool Closed = true; ///< false: the loop ended undriven, without asking or telling the form
    };
    const Case cases[] = {
        {"clicks OK",
            [](TTestDialog&, THeadlessDriver& user) {
                user.Click({50, 92});
            },
            mrOk},
        {"clicks Cancel",
            [](TTestDialog&, THeadlessDriver& user) {
                user.Click({140, 92});
            },
            mrCancel},
        {"presses Enter in the edit",
            [](TTestDialog&, THeadlessDriver& user) {
                // The point lies in the edit, which spans 110 to 260 by 10 to 32. Enter is not
                // used up there and goes on to the default button.
                user.Click({150, 20}), user.Press(vk::Return);
            },
            mrOk},
        {"presses Escape", [](TTestDialog&, THeadlessDriver& user) { user.Press(vk::Escape); }, mrCancel},
        {"presses Enter on the focused Cancel button",
            [](TTestDialog& d, THeadlessDriver& user) { d.SetFocused(d.Cancel), user.Press(vk::Return); }, mrCancel},
        {"presses Enter with the default button disabled, then clicks OK",
            [](TTestDialog& d, THeadlessDriver& user) {
                d.SetFocused(d.Answer);
                // With OK disabled Enter presses nothing, so the result stays mrNone. It is
                // enabled again because the same dialog serves the cases that follow.
                d.Ok->SetEnabled(false);
                user.Press(vk::Return);
                EXPECT_EQ(d.ModalResult(), mrNone);
                d.Ok->SetEnabled(true);
                user.Click({50, 92});
            },
            mrOk},
        {"closes the window", [](TTestDialog& d, THeadlessDriver&) { d.HandleCloseRequest(); }, mrCancel},
        {"clicks a button without a result, then does nothing",
            [](TTestDialog& d, THeadlessDriver& user) {
                // Help has no result, so the loop goes on until the driving function returns. It
                // then ends as cancelled, with no close event.
                user.Click({230, 92});
                EXPECT_EQ(d.ModalResult(), mrNone);
            },
            mrCancel, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.What);
        // One dialog runs through all the cases, so the log is emptied to hold the events of a
        // single run.
        Events.clear();
        EXPECT_EQ(Run([&](THeadlessDriver& user) { c.Drive(*Dialog, user); }), c.Result);
        EXPECT_FALSE(Dialog->Showing());
        EXPECT_FALSE(Dialog->IsModal());
        // The result can still be read after the dialog has closed.
        EXPECT_EQ(Dialog->ModalResult(), c.Result);
        EXPECT_EQ(Events, c.Closed ? (Log{"show", "activate", "close"}) : (Log{"show", "activate"}));
        EXPECT_TRUE(Form->Active()) << "the focus goes back to the window that had it";
    }
    EXPECT_EQ(Dialog->Created, 1);
    // Both runs click the same spot without moving the clock, which within one dialog would make a
    // double click.
    for (int i = 0; i < 2; ++i)
        EXPECT_EQ(Run([](THeadlessDriver& user) {
            user.Click({50, 92});
        }),
            mrOk)
            << "a click in the dialog shown again is no double click with the last one";
    Host.OnModal = nullptr;
    EXPECT_EQ(Dialog->ShowModal(), mrCancel) << "a loop that nobody drives ends as cancelled";
}

TEST_F(ModalTest, ARefusedCloseKeepsTheDialogRunning)
{
    int asked = 0;
    // The first query gives 1 > 1, a refusal; the second gives 2 > 1 and lets the dialog close.
    Dialog->OnCloseQuery = [&](TObject*, bool& canClose) { canClose = ++asked > 1; };
    int loops = 0;
    EXPECT_EQ(Run([&](THeadlessDriver& user) {
        // The refused OK leaves the dialog running, so the host calls this again, and the second
        // pass clicks Cancel. The result is mrCancel: the refused mrOk does not stick. The log has
        // one show but two activates, one for each pass.
        ++loops;
        user.Click(loops == 1 ? TPointF{50, 92} : TPointF{140, 92});
    }),
        mrCancel);
    EXPECT_EQ(asked, 2);
    EXPECT_EQ(loops, 2);
    EXPECT_EQ(Events, (Log{"show", "activate", "activate", "close"}));

    // An OnClose that says caNone keeps it as well.
    Dialog->OnCloseQuery = nullptr;
    int closes = 0;
    // Replaces the logging handler. The first Escape is answered with caNone, so the loop runs
    // again and the second Escape hides the dialog.
    Dialog->OnClose = [&](TObject*, TCloseAction& action) { action = ++closes == 1 ? caNone : caHide; };
    EXPECT_EQ(Run([](THeadlessDriver& user) { user.Press(vk::Escape); }), mrCancel);
    EXPECT_EQ(closes, 2);
}

TEST_F(ModalTest, ADialogShowsOnceAtATimeAndMayBeFreedFromInside)
{
    // The inner ShowModal throws because the dialog is already running. The outer loop is not
    // harmed and, with no input, ends as cancelled.
    EXPECT_EQ(Run([&](THeadlessDriver&) { EXPECT_THROW(Dialog->ShowModal(), EInvalidOperation); }), mrCancel);

    // Owned by Form as a component, so no smart pointer here keeps it alive after caFree.
    auto* owned = MakeComponent<TTestDialog>(*Form);
    owned->OnClose = [](TObject*, TCloseAction& action) { action = caFree; };
    Weak<TTestDialog> weak(owned);
    Host.OnModal = [&](TForm& form) { THeadlessDriver(Host, form).Click({50, 92}); };
    // The result is still returned although the dialog is on its way out.
    EXPECT_EQ(owned->ShowModal(), mrOk);
    Host.ProcessMessages();
    EXPECT_FALSE(weak) << "freed by its owner once no handler ran";
}

TEST_F(ModalTest, ADialogIsPlacedWhereItsPositionSays)
{
    Host.Screen = {0, 0, 1000, 800};
    Form->SetBounds(100, 100, 400, 300);
    struct Case {
        TFormPosition Position;
        TPointF At;
    };
    // The dialog is 300 by 120. Centred on the screen it stands at (1000 - 300) / 2 = 350 and (800
    // - 120) / 2 = 340; centred on the main form at 100 + (400 - 300) / 2 = 150 and 100 + (300 -
    // 120) / 2 = 190.
    for (const auto& [position, at] :
        {Case{poDesigned, {7, 9}}, Case{poScreenCenter, {350, 340}}, Case{poMainFormCenter, {150, 190}}}) {
        Dialog->FormPosition = position;
        // Set again for each case, so that a place computed in an earlier run cannot be mistaken
        // for the new one.
        Dialog->SetPosition({7, 9});
        Run([](THeadlessDriver&) {});
        EXPECT_EQ(Dialog->Position(), at) << static_cast<int>(position);
    }
    Dialog->SetBorderStyle(bsSingle);
    // With the system menu as the sole icon, the window can be neither minimized nor maximized;
    // the single border above makes it fixed in size.
    Dialog->SetBorderIcons({biSystemMenu});
    const THeadlessWindow* window = Host.WindowOf(*Dialog);
    ASSERT_NE(window, nullptr);
    EXPECT_FALSE(window->Resizable());
    EXPECT_FALSE(window->CanMinimize());
    EXPECT_FALSE(window->CanMaximize());
}

TEST_F(ModalTest, CaptionsMarkTheirAccelerator)
{
    struct Case {
        const char16_t* Caption;
        const char16_t* Shown;
        WideChar Accelerator;
        int Index;
    };
    // A single & marks the next character and is not shown, && shows one &, and a trailing & stays
    // as text. The index counts in the shown text: "&&x&Y" shows "&xY", so Y is at 2. The
    // accelerator is in lower case; 0 and -1 mean there is none.
    const Case cases[] = {
        {u"&Ignore", u"Ignore", u'i', 0},
        {u"I&gnore All", u"Ignore All", u'g', 1},
        {u"Fish && Chips", u"Fish & Chips", 0, -1},
        {u"&&x&Y", u"&xY", u'y', 2},
        {u"trailing&", u"trailing&", 0, -1},
        {u"plain", u"plain", 0, -1},
    };
    auto* label = Form->AddChild(Make<TLabel>());
    for (const Case& c : cases) {
        label->SetText(c.Caption);
        EXPECT_EQ(label->DisplayText(), c.Shown) << fw::UnicodeToUtf8(c.Caption);
        EXPECT_EQ(label->Accelerator(), c.Accelerator) << fw::UnicodeToUtf8(c.Caption);
        EXPECT_EQ(label->AcceleratorIndex(), c.Index) << fw::UnicodeToUtf8(c.Caption);
    }
    auto* edit = Form->AddChild(Make<TEdit>());
    edit->SetText(u"&Text");
    EXPECT_EQ(edit->Accelerator(), 0) << "an edit's text is content";
    EXPECT_EQ(edit->DisplayText(), u"&Text");
}

TEST_F(ModalTest, AltWithAnAcceleratorActsOnItsControl)
{
    int helps = 0;
    Dialog->Help->OnClick = [&](TObject*) { ++helps; };
    EXPECT_EQ(Run([&](THeadlessDriver& user) {
        // The key is sent as 'N' while the label reports a lower-case accelerator, so the match
        // ignores case.
        user.Press(vk::Char('N'), {ssAlt});
        EXPECT_TRUE(Dialog->Answer->IsFocused()) << "a label's accelerator focuses what follows it";
        user.Type(u"n");
        EXPECT_EQ(Dialog->Answer->Text(), u"n") << "without Alt the key types";
        // On a button the accelerator both clicks and focuses.
        user.Press(vk::Char('H'), {ssAlt});
        EXPECT_EQ(helps, 1);
        EXPECT_TRUE(Dialog->Help->IsFocused());
        Dialog->Help->SetVisible(false);
        user.Press(vk::Char('H'), {ssAlt});
        EXPECT_EQ(helps, 1) << "a hidden control has no accelerator";
        // No control has this accelerator, so nothing happens, and Escape then ends the loop.
        user.Press(vk::Char('Q'), {ssAlt});
        user.Press(vk::Escape);
    }),
        mrCancel);
}

TEST_F(ModalTest, AnEditTracksEveryChangeAndAListBoxItsLinesAsStrings)
{
    auto* edit = Form->AddChild(Make<TEdit>());
    edit->SetBounds(0, 0, 200, 22);
    Log changes;
    // Runs before OnChange for each change and already sees the new text.
    edit->OnChangeTracking = [&](TObject*) { changes.push_back("tracking " + fw::UnicodeToUtf8(edit->Text())); };
    edit->OnChange = [&](TObject*) { changes.push_back("change"); };
    // Gives the edit the focus, without which the typed text would not reach it.
    Driver.Click({50, 10});
    Driver.Type(u"ab");
    edit->SetText(u"xy");
    // The text is the same as before, so neither event is raised.
    edit->SetText(u"xy");
    EXPECT_EQ(changes, (Log{"tracking a", "change", "tracking ab", "change", "tracking xy", "change"}));

    auto* list = Form->AddChild(Make<TListBox>());
    list->DefaultItemStyles.ItemStyle = "plain";
    // Works on the list box's own lines: what is added here shows up in Items, and new lines take
    // the default style set above.
    TStrings* lines = list->ItemsStrings();
    int listChanges = 0;
    list->OnChange = [&](TObject*) { ++listChanges; };
    lines->BeginUpdate();
    lines->Add(u"hello");
    lines->Add(u"help");
    lines->Insert(0, u"hell");
    lines->EndUpdate();
    EXPECT_EQ(list->Items(), (std::vector<UnicodeString>{u"hell", u"hello", u"help"}));
    EXPECT_EQ(list->Lines()[0].StyleLookup, "plain");
    EXPECT_EQ(lines->IndexOf(u"HELLO"), 1) << "found without regard to case";
    // The first counted change. Replacing the chosen line's text and deleting a line before it
    // raise no further one.
    list->SetItemIndex(2);
    lines->Put(2, u"helm");
    lines->Delete(0);
    EXPECT_EQ(list->Items(), (std::vector<UnicodeString>{u"hello", u"helm"}));
    EXPECT_EQ(lines->Get(1), u"helm");
    // Two lines are left, so 1 is the last index that can be read; inserting at 3 would leave a
    // gap.
    EXPECT_THROW(lines->Get(2), EListError);
    EXPECT_THROW(lines->Insert(3, u"x"), EListError);
    lines->Clear();
    EXPECT_EQ(list->ItemIndex(), -1);
    EXPECT_EQ(lines->Count(), 0);
    EXPECT_EQ(listChanges, 2) << "chosen, then dropped with the lines";
}

} // namespace
} // namespace fw::testing
