// The smart popup button: its size and hover, its place beside an item, what a click opens, its shortcut,
// its settings, and that it goes before the settings it paints with.

#include "ViewerFixture.h"

#include "framework/controls/fwMenu.h"
#include "framework/controls/fwPopup.h"
#include "framework/controls/fwStdCtrls.h"
#include "framework/controls/fwVirtualKeyboard.h"
#include "framework/core/fwPlatform.h"
#include "framework/core/fwStrUtils.h"
#include "items/fmxQXItem.h"
#include "support/MessagePump.h"
#include "viewer/fmxQXSmartPopup.h"

namespace folian::testing {
namespace {

/// An on-screen keyboard that is up until it is put away.
class FakeVirtualKeyboard final : public fw::IVirtualKeyboardService {
public:
    FakeVirtualKeyboard() { fw::SetVirtualKeyboardService(this); }
    // Clears the service instead of restoring an earlier one, so two of these must not overlap.
    ~FakeVirtualKeyboard() { fw::SetVirtualKeyboardService(nullptr); }
    // A copy's destructor would unregister the service while the original is still in use.
    FakeVirtualKeyboard(const FakeVirtualKeyboard&) = delete;
    FakeVirtualKeyboard& operator=(const FakeVirtualKeyboard&) = delete;
    void HideVirtualKeyboard() override { Shown = false; }

    bool Shown = true;
};

// Gives each test a viewer of 300 by 200 with a sheet, and helpers to show the button and click
// it.
class SmartPopupTest : public ViewerTest {
protected:
    SmartPopupTest()
    {
        Viewer->SetStyle(Style.get());
        Viewer->SetBounds(0, 0, 300, 200);
    }

    // Asks the document each time instead of keeping a pointer, since hiding, clearing or
    // replacing settings takes the button away.
    TQXSmartPopupButton* Button() const { return Viewer->QXData()->SmartPopupButton(); }

    /// Shows the button beside item `itemNo` of the root document, as the editor does for the caret's item;
    /// at the top left of the viewer for -1.
    TQXSmartPopupButton* ShowBeside(int itemNo)
    {
        // Comes first, because the lines below need a button to fill in.
        Viewer->ShowSmartPopup();
        if (itemNo < 0)
            return Button();
        TQXSmartPopupButton* button = Button();
        // The document, item and number have to be in place before SetSmartPopupCoords, which
        // finds the draw item by ItemNo.
        button->QXData = Viewer->QXData();
        button->Item = Viewer->GetItem(itemNo);
        button->ItemNo = itemNo;
        Viewer->QXData()->SetSmartPopupCoords();
        // Asked again, because placing the button removes it when its item has no draw items.
        return Button();
    }

    /// A click of its own, not the second of a double click.
    void ClickButton()
    {
        Host.Advance(1000);
        // Half way down but 5 from the left, a point inside the button both at its normal width of
        // 20 and at its hot width of 30.
        const fw::TPointF centre = Button()->LocalToAbsolute({5, Button()->Height() / 2});
        Driver.Click(centre);
    }
};

TEST_F(SmartPopupTest, ButtonSizeAndHover)
{
    struct Case {
        TQXSmartPopupType Type;
        float HotWidth;
    };
    // The first two types grow from 20 to 30 when hot, while the simple one keeps its width.
    // Hiding the button at the end of a pass makes the next type start from a fresh show.
    for (const Case& c : {Case{qxsptDropDown, 30}, Case{qxsptShowDialog, 30}, Case{qxsptSimple, 20}}) {
        Viewer->SmartPopupProperties()->ButtonType = c.Type;
        Viewer->ShowSmartPopup();
        TQXSmartPopupButton* button = Button();
        ASSERT_TRUE(button);
        EXPECT_EQ(button->Size(), (fw::TSizeF{20, 20}));
        Viewer->SmartPopupProperties()->SetButtonState(true);
        EXPECT_TRUE(button->Hot());
        EXPECT_EQ(button->Width(), c.HotWidth);
        // Runs the hot painting of this type; no pixels are compared.
        Render();
        Viewer->SmartPopupProperties()->SetButtonState(false);
        EXPECT_FALSE(button->Hot());
        EXPECT_EQ(button->Width(), 20);
        Viewer->HideSmartPopup();
        EXPECT_FALSE(Viewer->SmartPopupVisible());
    }
}

TEST_F(SmartPopupTest, ButtonStandsAtTheCornerOfItsItemInsideTheDocument)
{
    Viewer->AddNL(u"short", 0, 0);
    Viewer->AddNL(u"a line long enough to reach the right edge of the viewer and wrap", 0, 0);
    Viewer->Format();
    TQXSmartPopupButton* button = ShowBeside(0);
    ASSERT_TRUE(button);
    TFolianQXData& data = *Viewer->QXData();
    int d = -1;
    data.Item2LastDrawItem(0, d);
    const TQXDrawLineInfo* di = data.DrawItems[d];
    // Takes a document point to client coordinates and rounds it, as the button's position is
    // expected in whole numbers.
    auto placed = [&](float x, float y) {
        const fw::TPointF p = Viewer->DocumentToClient({x, y});
        return fw::TPointF{static_cast<float>(fw::Round(p.X)), static_cast<float>(fw::Round(p.Y))};
    };
    // With the settings untouched, the button's top left corner meets the item's bottom right one.
    EXPECT_EQ(button->Position(), placed(di->Left + di->Width, di->Top + di->Height));

    Viewer->SmartPopupProperties()->Position = qxsppTopLeft;
    data.SetSmartPopupCoords();
    // The button's own size of 20 is taken off, but not below 0: an item starting at 5 would give
    // -15 and ends up at 0.
    EXPECT_EQ(button->Position(), placed(std::max(di->Left - 20, 0.f), std::max(di->Top - 20, 0.f)));

    // At the right edge the button is pulled back so that it ends with the document.
    Viewer->SmartPopupProperties()->Position = qxsppBottomRight;
    // `button` is still used after this call, so showing again while visible has to keep the same
    // object.
    ShowBeside(1);
    EXPECT_LE(button->Position().X + button->Width(), std::max(data.GetAreaWidth(), data.GetWidth()) + 5);

    // An item without draw items takes the button with it.
    button->ItemNo = 5;
    data.SetSmartPopupCoords();
    EXPECT_FALSE(Viewer->SmartPopupVisible());
}

TEST_F(SmartPopupTest, InAPageLayoutHostTheButtonStandsOnTheHostsControlWithItsSettings)
{
    // Declared before the page, so that on an early exit, too, the page and its button are
    // destroyed before the settings.
    auto settings = fw::Make<TQXSmartPopupProperties>(Viewer);
    auto page = fw::Make<fw::TControl>();
    struct PageHost final : IQXPaginexInterface {
        fw::TControl* Page = nullptr;
        TQXSmartPopupProperties* Settings = nullptr;
        fw::TControl* GetControl() override { return Page; }
        TQXSmartPopupProperties* GetSmartPopupProperties() override { return Settings; }
        fw::TPointF SmartPopupPosition(TCustomQXData*, fw::TPointF point) override
        {
            // Different offsets for the two axes, so that a swap would show.
            return {point.X + 1000, point.Y + 2000};
        }
    } host;
    host.Page = page.get();
    host.Settings = settings.get();
    Viewer->AddNL(u"short", 0, 0);
    Viewer->Format();
    Viewer->OnGetPaginexInterface = [&](fw::TObject*, IQXPaginexInterface*& given) { given = &host; };
    TQXSmartPopupButton* button = ShowBeside(0);
    ASSERT_TRUE(button);
    EXPECT_EQ(button->Parent(), page.get());
    // The link runs both ways: the button uses the host's settings instead of the viewer's, and
    // those settings know the button.
    EXPECT_EQ(button->SmartPopupProperties(), settings.get());
    EXPECT_EQ(settings->Button(), button);
    TFolianQXData& data = *Viewer->QXData();
    int d = -1;
    data.Item2LastDrawItem(0, d);
    const TQXDrawLineInfo* di = data.DrawItems[d];
    // The host's answer is used as it is: a corner at (60, 25) gives (1060, 2025), with no
    // rounding or scrolling applied.
    EXPECT_EQ(button->Position(), (fw::TPointF{di->Left + di->Width + 1000, di->Top + di->Height + 2000}))
        << "the host places the button in its control";
    // The handler refers to the local host, so it goes before anything else is taken down.
    Viewer->OnGetPaginexInterface = nullptr;
    page.reset(); // the button goes with the page, before the settings it uses
}

// Popup, menu and handler are all set for the first click and then removed one by one, so each
// later click shows what is next in line.
TEST_F(SmartPopupTest, ClickOpensPopupElseMenuElseRaisesTheEvent)
{
    Viewer->AddNL(u"item with options", 0, 0);
    Viewer->Format();
    auto menu = fw::Make<fw::TPopupMenu>();
    int chosen = 0;
    fw::TMenuItem* option = menu->AddItem(fw::Make<fw::TMenuItem>(u"Option"));
    option->OnClick = [&](fw::TObject*) { ++chosen; };
    fw::TPointF menuAt;
    // Stands in for the user: it notes where the menu was to appear and picks its first item.
    Host.OnPopupMenu = [&](fw::TPopupMenu& m, fw::TPointF at) {
        menuAt = at;
        EXPECT_TRUE(Button() && Button()->Hot()) << "hot while the menu is shown";
        return m.Items(0);
    };
    auto popup = fw::Make<fw::TPopup>();
    int clicks = 0;
    Viewer->OnSmartPopupClick = [&](fw::TObject* sender, fw::TControl* button) {
        EXPECT_EQ(sender, Viewer);
        EXPECT_EQ(button, Button());
        ++clicks;
    };

    ShowBeside(0);
    TQXSmartPopupProperties& props = *Viewer->SmartPopupProperties();
    props.Menu = menu.get();
    props.Popup = popup.get();
    ClickButton();
    EXPECT_FALSE(popup->IsOpen()) << "the click acts once the framework's click returned";
    // The click has only queued its action; pumping carries it out.
    PumpUntilIdle(Host);
    EXPECT_TRUE(popup->IsOpen());
    EXPECT_EQ(popup->PlacementTarget(), Button());
    EXPECT_EQ(chosen, 0);
    // Closed by hand, so the next click starts with nothing open.
    popup->ClosePopup();

    props.Popup = nullptr;
    ClickButton();
    PumpUntilIdle(Host);
    EXPECT_EQ(chosen, 1);
    // The menu hangs from the button's bottom left corner, in screen coordinates.
    EXPECT_EQ(menuAt, Button()->LocalToScreen({0, Button()->Height()}));
    // The button is held hot only for as long as the menu is up.
    EXPECT_FALSE(Button()->AlwaysHot());

    props.Menu = nullptr;
    ClickButton();
    PumpUntilIdle(Host);
    // Exactly 1 also proves that neither the popup nor the menu click raised the event.
    EXPECT_EQ(clicks, 1);

    // With nothing left to open or call, a click has no effect.
    Viewer->OnSmartPopupClick = nullptr;
    ClickButton();
    PumpUntilIdle(Host);
    EXPECT_EQ(clicks, 1);
}

TEST_F(SmartPopupTest, ShortcutClicksTheButton)
{
    ShowBeside(-1);
    int clicks = 0;
    Viewer->OnSmartPopupClick = [&](fw::TObject*, fw::TControl*) { ++clicks; };
    // The shortcut is typed into the viewer, not the button, so the viewer needs the focus.
    Viewer->SetFocus();
    Driver.Press(fw::vk::Down, {fw::ssShift, fw::ssCtrl});
    PumpUntilIdle(Host);
    EXPECT_EQ(clicks, 1);
    // Ctrl+Down alone lacks Shift and must not count as the shortcut.
    Driver.Press(fw::vk::Down, {fw::ssCtrl});
    PumpUntilIdle(Host);
    EXPECT_EQ(clicks, 1);

    // The button answers to the shortcut of the settings it shows.
    TQXSmartPopupProperties other(nullptr);
    // scAlt combined with key code 0x28 is the Alt+Down pressed below.
    other.ShortCut = fw::scAlt | 0x28;
    Button()->SetSmartPopupProperties(&other);
    Driver.Press(fw::vk::Down, {fw::ssShift, fw::ssCtrl});
    PumpUntilIdle(Host);
    EXPECT_EQ(clicks, 1);
    Driver.Press(fw::vk::Down, {fw::ssAlt});
    PumpUntilIdle(Host);
    EXPECT_EQ(clicks, 2);
    // `other` is a local that the button points to, so the button has to go before the test
    // returns.
    Viewer->HideSmartPopup();
}

TEST_F(SmartPopupTest, AssignCopiesAllButThePopup)
{
    auto menu = fw::Make<fw::TPopupMenu>();
    auto popup = fw::Make<fw::TPopup>();
    // The four colours differ from one another, so a value copied into the wrong field is caught.
    TQXSmartPopupProperties source(nullptr);
    source.SetImageIndex(3);
    source.SetColor(0xFF112233);
    source.SetHoverColor(0xFF223344);
    source.SetLineColor(0xFF334455);
    source.SetHoverLineColor(0xFF445566);
    source.SetHint(u"More");
    source.ShortCut = 0x4041;
    source.ButtonType = qxsptShowDialog;
    source.Position = qxsppTopRight;
    source.Menu = menu.get();
    source.Popup = popup.get();
    // The viewer copies the values and does not adopt the object: `source` lives on the stack, and
    // the viewer's own settings still name it as owner.
    Viewer->SetSmartPopupProperties(&source);
    const TQXSmartPopupProperties& p = *Viewer->SmartPopupProperties();
    EXPECT_EQ(p.ImageIndex(), 3);
    EXPECT_EQ(p.Color(), 0xFF112233u);
    EXPECT_EQ(p.HoverColor(), 0xFF223344u);
    EXPECT_EQ(p.LineColor(), 0xFF334455u);
    EXPECT_EQ(p.HoverLineColor(), 0xFF445566u);
    EXPECT_EQ(p.Hint(), u"More");
    EXPECT_EQ(p.ShortCut, 0x4041);
    EXPECT_EQ(p.ButtonType, qxsptShowDialog);
    EXPECT_EQ(p.Position, qxsppTopRight);
    EXPECT_EQ(p.Menu.Get(), menu.get());
    EXPECT_EQ(p.Popup.Get(), nullptr);
    EXPECT_EQ(p.OwnerFolian(), Viewer);
}

TEST_F(SmartPopupTest, ButtonGoesBeforeItsSettingsAndWithTheDocument)
{
    Viewer->AddNL(u"text", 0, 0);
    Viewer->Format();
    ShowBeside(0);
    ASSERT_TRUE(Viewer->SmartPopupVisible());
    // Null takes the settings away, so a button that paints with them has to be gone first.
    Viewer->SetSmartPopupProperties(nullptr);
    EXPECT_FALSE(Viewer->SmartPopupVisible());
    Render(); // nothing paints with freed settings

    // Showing works again after the null, which the next part needs.
    ShowBeside(0);
    ASSERT_TRUE(Viewer->SmartPopupVisible());
    // Clearing removes the item the button refers to, so the button cannot stay.
    Viewer->Clear();
    EXPECT_FALSE(Viewer->SmartPopupVisible());
    Render();
}

// On this platform the menu's items are shown in a list box in a popup. An item with the caption
// "-" becomes a line with no text that is disabled.
TEST_F(SmartPopupTest, MenuIsAListOnIos)
{
    fw::SetPlatform(fw::pfIOS);
    auto menu = fw::Make<fw::TPopupMenu>();
    int chosen = 0;
    menu->AddItem(fw::Make<fw::TMenuItem>(u"First"))->OnClick = [&](fw::TObject*) { ++chosen; };
    menu->AddItem(fw::Make<fw::TMenuItem>(u"-"));
    ShowBeside(-1);
    TQXSmartPopupProperties& props = *Viewer->SmartPopupProperties();
    props.Menu = menu.get();
    ClickButton();
    PumpUntilIdle(Host);
    // The list is looked up after pumping, since the click alone does not build it yet.
    fw::TListBox* list = Button()->MenuList();
    ASSERT_TRUE(list);
    ASSERT_EQ(list->Lines().size(), 2u);
    EXPECT_EQ(list->Lines()[0].Text, u"First");
    EXPECT_TRUE(list->Lines()[1].Text.empty());
    EXPECT_FALSE(list->Lines()[1].Enabled);
    EXPECT_TRUE(props.IsMenuPopupOpen());
    EXPECT_TRUE(Button()->Hot());

    list->SetItemIndex(1); // a separator cannot be chosen
    PumpUntilIdle(Host);
    EXPECT_EQ(chosen, 0);
    // Tried after the separator, because a valid choice closes the list and ends the hot state.
    list->SetItemIndex(0);
    PumpUntilIdle(Host);
    EXPECT_EQ(chosen, 1);
    EXPECT_FALSE(props.IsMenuPopupOpen());
    EXPECT_FALSE(Button()->Hot());
    fw::SetPlatform(fw::pfLinux);
}

TEST_F(SmartPopupTest, TheOnScreenKeyboardGoesBeforeAPopupOrTheMenuListOpens)
{
    auto popup = fw::Make<fw::TPopup>();
    auto menu = fw::Make<fw::TPopupMenu>();
    fw::TMenuItem* checked = menu->AddItem(fw::Make<fw::TMenuItem>(u"Checked"));
    checked->Checked = true;
    menu->AddItem(fw::Make<fw::TMenuItem>(u"Plain"));
    ShowBeside(-1);
    TQXSmartPopupProperties& props = *Viewer->SmartPopupProperties();

    struct Case {
        fw::TOSPlatform platform;
        bool withPopup;
        float screenWidth;
        float listWidth; ///< of the iOS menu list: the smaller of the limit and 0.8 of the screen
    };
    // The limit is 200. A screen of 1920 gives 0.8 * 1920 = 1536, so the limit wins; a screen of
    // 200 gives 160, which is smaller. The popup rows leave the width at 0, as it is not compared
    // there.
    const Case cases[] = {
        {fw::pfAndroid, true, 1920, 0},
        {fw::pfIOS, true, 1920, 0},
        {fw::pfIOS, false, 1920, 200},
        {fw::pfIOS, false, 200, 160},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << int(c.platform) << " popup " << c.withPopup << " " << c.screenWidth);
        fw::SetPlatform(c.platform);
        Host.Screen = {0, 0, c.screenWidth, 800};
        // Made anew in each pass, so the keyboard starts out shown every time.
        FakeVirtualKeyboard keyboard;
        // Starts as true, so the check below also fails if the menu's event is not raised at all.
        bool shownWhenTheMenuWasAsked = true;
        // Refers to locals of this pass; the next pass replaces the handler before it clicks.
        menu->OnPopup = [&](fw::TObject*) { shownWhenTheMenuWasAsked = keyboard.Shown; };
        // The menu is set in every case, so a popup has to win over it, and a null popup leads to
        // the list.
        props.Popup = c.withPopup ? popup.get() : nullptr;
        props.Menu = menu.get();
        ClickButton();
        PumpUntilIdle(Host);
        EXPECT_FALSE(keyboard.Shown);
        if (c.withPopup) {
            EXPECT_TRUE(popup->IsOpen());
            popup->ClosePopup();
            continue;
        }
        EXPECT_FALSE(shownWhenTheMenuWasAsked) << "the keyboard goes before the menu's own popup event";
        ASSERT_TRUE(Button()->MenuPopup());
        EXPECT_FLOAT_EQ(Button()->MenuPopup()->Width(), c.listWidth);
        // The check marks of the menu items carry over to the lines of the list.
        EXPECT_TRUE(Button()->MenuList()->Lines()[0].Checked);
        EXPECT_FALSE(Button()->MenuList()->Lines()[1].Checked);
        props.SetIsMenuPopupOpen(true); // assigning closes it, whatever the value
        EXPECT_FALSE(props.IsMenuPopupOpen());
    }
    fw::SetPlatform(fw::pfLinux);
}

} // namespace
} // namespace folian::testing
