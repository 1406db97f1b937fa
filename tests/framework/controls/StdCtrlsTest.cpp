/*
 * Drives the standard controls on a headless host and checks what they report, hold and draw.
 * Clicks and keys go through Driver, and since keys reach whichever control has the focus, a click
 * or SetFocus comes before them. Results are read from the control itself, from the window's log
 * of native events, or from the pixels of a rendered form. Styles and the translator are set
 * through free functions rather than on the form, so the tests that set them also take them back.
 */
#include "ControlsFixture.h"

#include "framework/controls/fwStdCtrls.h"
#include "framework/controls/fwStyle.h"

#include <set>
#include <tuple>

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
    // Home and Delete take the "h"; End and Left then put the caret before the trailing space,
    // which is where the X lands.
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
    // The text holds 6 units here, so only the first of the two z's fits.
    edit->MaxLength = 7;
    Driver.Type(u"zz");
    EXPECT_EQ(edit->Text(), u"\u00e9lloXz ");
    // Eight units typed at first (the emoji counts as two), one Back, one Delete, the X and the
    // single z that fitted make 12. The shortcut, the read-only z and the z over the limit raise
    // no change.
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
    // The click has given the button the focus, so Space and Return each count as one more click.
    Driver.Press(vk::Space);
    Driver.Press(vk::Return);
    EXPECT_EQ(clicks, 3);

    Driver.Click({10, 40});
    EXPECT_TRUE(check->IsChecked());
    Driver.Press(vk::Space);
    EXPECT_FALSE(check->IsChecked());

    // Rows are 20 high and the list starts at 60, so 105 is 45 into it, within the row from 40 to
    // 60.
    Driver.Click({10, 105}); // the third row
    EXPECT_EQ(list->ItemIndex(), 2);
    Driver.Press(vk::Up);
    EXPECT_EQ(list->ItemIndex(), 1);
    // New items drop the choice, and an index past the end, such as 7 in a list of one, leaves
    // nothing chosen.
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
    // The label joined the panel before the panel had a form, so its first event comes when the
    // whole branch is linked, and its last when the branch is unlinked.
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
    // The window's log only grows during the test, so the counts below run on: 1, 2, 3.
    auto removals
        = [&] { return std::ranges::count_if(window->NativeEvents(), [](auto& e) { return e.Change == ncRemoved; }); };
    auto loose = Make<TButton>();
    // SetParent links the button to the form, while the local pointer still owns it and can free
    // it.
    loose->SetParent(Form.get());
    loose.reset();
    EXPECT_EQ(removals(), 1) << "freed by its owner";

    auto panel = Make<TProbe>();
    panel->AddChild(Make<TEdit>());
    panel->SetParent(Form.get());
    // Panel and edit go together but add just one removal, since only the edit is native.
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
    // The shown rows are "a" at 0 to 20, the separator at 20 to 40, "b" at 40 to 60 and "off" at
    // 60 to 80. Indexes still count the hidden line, so 25 gives 2 and "b" is 3.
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

/// The first and last columns of a row of pixels that are not white; {-1, -1} for none.
std::pair<int, int> InkColumns(const TBitmap& shown, int y, int from, int to)
{
    // -1 marks that no ink has been met, which works because columns are never negative here; the
    // column at "to" itself is not looked at.
    int first = -1, last = -1;
    for (int x = from; x < to; ++x)
        if (shown.Pixel(x, y) != 0xFFFFFFFFu) {
            if (first < 0)
                first = x;
            last = x;
        }
    return {first, last};
}

TEST_F(StdCtrlsTest, ALabelPlacesItsTextByItsAlignment)
{
    auto* label = Form->AddChild(Make<TLabel>());
    label->SetBounds(0, 0, 200, 40);
    label->SetText(u"Files");
    // The ink's extent along rows of the label: the widest of them.
    auto ink = [&] {
        const TBitmap shown = Host.Render(*Form);
        int first = 200, last = -1;
        for (int y = 0; y < 40; ++y) {
            auto [f, l] = InkColumns(shown, y, 0, 200);
            // A row without ink gives -1, which would otherwise pull the minimum below every real
            // column.
            if (f >= 0) {
                first = std::min(first, f);
                last = std::max(last, l);
            }
        }
        // The result is the blank margin on either side, not two columns: ink in columns 0 to 30
        // gives {0, 169}.
        return std::pair{first, 199 - last};
    };
    EXPECT_EQ(label->TextAlign(), taLeading);
    auto [left, right] = ink();
    EXPECT_LE(left, 1);
    EXPECT_GT(right, 100);

    label->SetTextAlign(taCenter);
    std::tie(left, right) = ink();
    EXPECT_GT(left, 50);
    EXPECT_NEAR(left, right, 2);

    label->SetTextAlign(taTrailing);
    std::tie(left, right) = ink();
    EXPECT_GT(left, 100);
    EXPECT_LE(right, 1);
}

TEST_F(StdCtrlsTest, ListLinesTakeTheDefaultItemStyleAndTheFocusFrameCanBeTurnedOff)
{
    RegisterStyle({"greenitem", {{"foreground", srkColor, 0xFF00A000}, {"selection", srkBrush, 0xFFA00000}}});
    auto* list = Form->AddChild(Make<TListBox>());
    list->SetBounds(10, 10, 150, 100);
    list->DefaultItemStyles.ItemStyle = "greenitem";
    // Full blocks give solid areas of the text colour, so an exact colour can be looked for
    // without depending on blended glyph edges.
    list->SetItems({u"███", u"███"});
    EXPECT_EQ(list->Lines()[0].StyleLookup, "greenitem");
    list->SetItemIndex(1);

    // The styled line's text is green; the chosen line's background the style's selection.
    auto colours = [&](int y) {
        std::set<TAlphaColor> seen;
        const TBitmap shown = Host.Render(*Form);
        // The list starts at x 10 and y 10, so rows 20 and 40 cross the middle of its two lines,
        // and starting at 12 keeps clear of the frame on the left edge.
        for (int x = 12; x < 100; ++x)
            seen.insert(shown.Pixel(x, y));
        return seen;
    };
    EXPECT_TRUE(colours(20).contains(0xFF00A000u));
    EXPECT_TRUE(colours(40).contains(0xFFA00000u));
    list->SetLines({{.Text = u"███", .StyleLookup = "unregistered"}});
    EXPECT_TRUE(colours(20).contains(0xFF000000u)) << "an unknown style draws plainly";
    UnregisterStyle("greenitem");

    // This pixel is on the list's left edge and below its only line, so the focus frame alone can
    // change it.
    const TAlphaColor frame = Host.Render(*Form).Pixel(10, 60);
    list->SetFocus();
    ASSERT_TRUE(list->IsFocused());
    const TAlphaColor focused = Host.Render(*Form).Pixel(10, 60);
    EXPECT_NE(focused, frame) << "the frame shows the focus";
    list->DisableFocusEffect = true;
    list->Repaint();
    EXPECT_EQ(Host.Render(*Form).Pixel(10, 60), frame);
}

TEST_F(StdCtrlsTest, FrameworkCaptionsPassThroughTheTranslator)
{
    EXPECT_EQ(Translate(SEditSelectAll), u"Select All");
    SetTranslator(
        [](UnicodeView text) { return text == SEditCopy ? UnicodeString(u"Kopieren") : UnicodeString(text); });
    EXPECT_EQ(Translate(SEditCopy), u"Kopieren");
    EXPECT_EQ(Translate(SEditPaste), u"Paste");
    // An empty translator brings the built-in captions back, and keeps the German one from
    // reaching other tests.
    SetTranslator({});
    EXPECT_EQ(Translate(SEditCopy), u"Copy");
}

} // namespace
} // namespace fw::testing
