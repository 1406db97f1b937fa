#include "ControlsFixture.h"

#include "framework/controls/fwStdCtrls.h"

namespace fw::testing {
namespace {

using StdCtrlsTest = ControlsTest;

TEST_F(StdCtrlsTest, AnEditTakesTypingAndEditingKeys)
{
    auto* edit = Form->AddChild(Make<TEdit>());
    edit->SetBounds(10, 10, 200, 24);
    int changes = 0;
    edit->OnChange = [&](TObject*) { ++changes; };
    Driver.Click({50, 20});
    ASSERT_TRUE(edit->IsFocused());
    Driver.Type(u"h\u00e9llo \U0001F600");
    EXPECT_EQ(edit->Text(), u"h\u00e9llo \U0001F600");
    Driver.Press(vk::Back); // the pair goes as one
    Driver.Press(vk::Home);
    Driver.Press(vk::Delete);
    Driver.Press(vk::End);
    Driver.Press(vk::Left);
    Driver.Type(u"X");
    EXPECT_EQ(edit->Text(), u"\u00e9lloX ");
    Driver.Press(vk::Char('c'), {ssCtrl});
    EXPECT_EQ(edit->Text(), u"\u00e9lloX ") << "shortcuts type nothing";
    edit->ReadOnly = true;
    Driver.Type(u"z");
    edit->ReadOnly = false;
    edit->MaxLength = 7;
    Driver.Type(u"zz");
    EXPECT_EQ(edit->Text(), u"\u00e9lloXz ");
    EXPECT_EQ(changes, 12) << "each unit typed, each deletion";
    EXPECT_TRUE(edit->GetCaret()->Displayed());
}

TEST_F(StdCtrlsTest, ButtonsCheckBoxesAndListsAnswerMouseAndKeys)
{
    auto* button = Form->AddChild(Make<TButton>());
    button->SetBounds(0, 0, 80, 24);
    auto* check = Form->AddChild(Make<TCheckBox>());
    check->SetBounds(0, 30, 80, 20);
    auto* list = Form->AddChild(Make<TListBox>());
    list->SetBounds(0, 60, 100, 100);
    list->SetItems({u"one", u"two", u"three"});

    int clicks = 0;
    button->OnClick = [&](TObject*) { ++clicks; };
    Driver.Click({10, 10});
    Driver.Press(vk::Space);
    Driver.Press(vk::Return);
    EXPECT_EQ(clicks, 3);

    Driver.Click({10, 40});
    EXPECT_TRUE(check->IsChecked());
    Driver.Press(vk::Space);
    EXPECT_FALSE(check->IsChecked());

    Driver.Click({10, 105}); // the third row
    EXPECT_EQ(list->ItemIndex(), 2);
    Driver.Press(vk::Up);
    EXPECT_EQ(list->ItemIndex(), 1);
    list->SetItems({u"only"});
    EXPECT_EQ(list->ItemIndex(), -1);
    list->SetItemIndex(7);
    EXPECT_EQ(list->ItemIndex(), -1);
}

TEST_F(StdCtrlsTest, HostsHearOfNativeControls)
{
    auto panel = Make<TProbe>();
    auto* label = panel->AddChild(Make<TLabel>());
    panel->AddChild(Make<TProbe>());
    THeadlessWindow* window = Host.WindowOf(*Form);
    auto changes = [&] {
        std::vector<int> kinds;
        for (auto& e : window->NativeEvents())
            if (e.Control == label)
                kinds.push_back(e.Change);
        return kinds;
    };
    panel->SetParent(Form.get());
    label->SetText(u"Name");
    label->SetPosition({5, 5});
    panel->SetParent(nullptr);
    EXPECT_EQ(changes(), (std::vector<int>{ncAdded, ncState, ncBounds, ncRemoved}))
        << "the probe is not native and is not reported";
}

TEST_F(StdCtrlsTest, ANativeControlThatGoesLeavesItsHost)
{
    // A host keeps a widget for each native control until it hears of its removal, whichever way it goes.
    THeadlessWindow* window = Host.WindowOf(*Form);
    auto removals
        = [&] { return std::ranges::count_if(window->NativeEvents(), [](auto& e) { return e.Change == ncRemoved; }); };
    auto loose = Make<TButton>();
    loose->SetParent(Form.get());
    loose.reset();
    EXPECT_EQ(removals(), 1) << "freed by its owner";

    auto panel = Make<TProbe>();
    panel->AddChild(Make<TEdit>());
    panel->SetParent(Form.get());
    panel.reset();
    EXPECT_EQ(removals(), 2) << "freed with its parent";

    Form->AddChild(Make<TCheckBox>())->SetParent(nullptr);
    EXPECT_EQ(removals(), 3) << "unlinked from the parent that owned it";
}

} // namespace
} // namespace fw::testing

#include "framework/controls/fwMenu.h"

namespace fw::testing {
namespace {

TEST_F(StdCtrlsTest, ListLinesThatAreHiddenDisabledOrSeparatorsAreNotChosen)
{
    auto* list = Form->AddChild(Make<TListBox>());
    list->SetBounds(0, 0, 100, 200);
    list->SetLines(
        {{.Text = u"a"}, {.Text = u"hidden", .Visible = false}, {.Text = u"", .Enabled = false, .Selectable = false},
            {.Text = u"b", .Checked = true}, {.Text = u"off", .Enabled = false}});
    EXPECT_EQ(list->ItemAt(25), 2) << "the hidden line takes no room";
    EXPECT_EQ(list->ItemRect(3), (TRectF{0, 40, 100, 60}));
    Driver.Click({10, 25});
    EXPECT_EQ(list->ItemIndex(), -1);
    Driver.Click({10, 45});
    EXPECT_EQ(list->ItemIndex(), 3);
    Driver.Press(vk::Down);
    EXPECT_EQ(list->ItemIndex(), 3) << "nothing below can be chosen";
    Driver.Press(vk::Up);
    EXPECT_EQ(list->ItemIndex(), 0) << "the separator and the hidden line are skipped";
}

TEST_F(StdCtrlsTest, FrameworkCaptionsPassThroughTheTranslator)
{
    EXPECT_EQ(Translate(SEditSelectAll), u"Select All");
    SetTranslator(
        [](UnicodeView text) { return text == SEditCopy ? UnicodeString(u"Kopieren") : UnicodeString(text); });
    EXPECT_EQ(Translate(SEditCopy), u"Kopieren");
    EXPECT_EQ(Translate(SEditPaste), u"Paste");
    SetTranslator({});
    EXPECT_EQ(Translate(SEditCopy), u"Copy");
}

} // namespace
} // namespace fw::testing
