/*
 * Checks how a focused control, its text service and its caret work with a headless host. A probe
 * control implements the text input interface and notes the calls it gets in the fixture's event
 * log. Composition is sent through Driver, the window counts the text input changes it is told of,
 * and the host's clock is advanced by hand to make the caret blink.
 */
#include "ControlsFixture.h"

#include "framework/controls/fwCaret.h"
#include "framework/controls/fwTextInput.h"

namespace fw::testing {
namespace {

/// A probe that takes text from input methods and shows a caret.
class TTextProbe : public TProbe, public ITextInput {
    FW_CLASS(TTextProbe, TProbe)

public:
    Owned<TTextService> Service;
    Owned<TCaret> Caret;

    ITextInput* TextInput() override { return this; }
    TCaret* GetCaret() override { return Caret.get(); }

    TTextService* GetTextService() override { return Service.get(); }
    TPointF GetTargetClausePointF() override
    {
        // The point just under the caret, in absolute coordinates: with the probe at {20, 20} and
        // a caret at {10, 5} that is 16 high, it is {30, 41}.
        return LocalToAbsolute(Caret->Pos() + TPointF{0, Caret->Size().Height});
    }
    void StartIMEInput() override { Note("start"); }
    void EndIMEInput() override { Note("end"); }
    UnicodeString GetSelection() override { return {}; }
    TRectF GetSelectionRect() override { return Caret->Rect(); }
    TRectF GetSelectionBounds() override { return {}; }
    TSizeF GetSelectionPointSize() override { return {}; }
    bool HasText() override { return true; }
    void IMEStateUpdated() override
    {
        // Each UTF-16 unit is narrowed to one char, so marked text has to be ASCII for the log to
        // be readable.
        std::string marked(Service->MarkedText().begin(), Service->MarkedText().end());
        std::string attributes;
        for (auto a : Service->MarkedTextAttributes())
            attributes += char('0' + a);
        Note("marked '" + marked + "' " + attributes + " " + std::to_string(Service->MarkedTextCursor()));
    }

protected:
    void Init() override
    {
        Inherited::Init();
        // Create gives null when the host offers no text input, so a test that needs the service
        // checks for it first.
        Service = TTextService::Create(*this);
        Caret = Make<TCaret>(*this);
    }
};

class TextInputTest : public ControlsTest {
protected:
    TextInputTest()
    {
        editor = Form->AddChild(Make<TTextProbe>());
        editor->Id = "ed";
        editor->Events = &Events;
        editor->SetBounds(20, 20, 200, 100);
        editor->SetFocus();
        // Drops what focusing has logged, so that a test compares only its own events.
        Events.clear();
    }
    // Owned by the form.
    TTextProbe* editor;
};

TEST_F(TextInputTest, CompositionReachesTheFocusedControlAndCommitsAsKeys)
{
    ASSERT_NE(editor->Service, nullptr);
    const TMarkedTextAttribute attributes[] = {mtaTargetConverted, mtaConverted};
    Driver.Compose(u"ka");
    Driver.Compose(u"KA", attributes, 1);
    Driver.Commit(u"\u304b");
    // Without attributes or a cursor, each unit is marked 0 and the cursor stands at the end. The
    // commit comes as a key with code 0 and the character, 0x304B being 12363, before the
    // composition ends; the last entry has no text and no attributes, hence its two spaces.
    EXPECT_EQ(Events,
        (Log{"ed start", "ed marked 'ka' 00 2", "ed marked 'KA' 12 1", "ed key 0 12363", "ed end", "ed marked ''  0"}));
    EXPECT_FALSE(editor->Service->Composing());
}

TEST_F(TextInputTest, ServiceChangesTellTheHostOnlyWhenSettled)
{
    THeadlessWindow* window = Host.WindowOf(*Form);
    int before = window->TextInputChanges();
    editor->Service->SetText(u"hello");
    editor->Service->SetCaretPosition({0, 5});
    EXPECT_EQ(window->TextInputChanges(), before + 2);
    // Between Begin and End the two caret moves are held back, and End tells the host once for
    // both.
    editor->Service->BeginSelectionChange();
    editor->Service->SetCaretPosition({0, 1});
    editor->Service->SetCaretPosition({0, 2});
    EXPECT_EQ(window->TextInputChanges(), before + 2);
    editor->Service->EndSelectionChange();
    EXPECT_EQ(window->TextInputChanges(), before + 3);
    editor->ResetFocus();
    EXPECT_EQ(window->TextInputChanges(), before + 4) << "the input method loses its control";

    Host.TextInputAvailable = false;
    EXPECT_EQ(TTextService::Create(*editor), nullptr);
}

TEST_F(TextInputTest, TheCaretBlinksOnTheClockWhileFocused)
{
    TCaret& caret = *editor->Caret;
    caret.SetPos({10, 5});
    caret.SetSize({TCaret::PlatformWidth(), 16});
    EXPECT_TRUE(caret.Displayed());
    int blink = Host.HostMetrics.CaretBlinkTime;
    Host.Advance(blink);
    EXPECT_FALSE(caret.Displayed());
    Host.Advance(blink);
    EXPECT_TRUE(caret.Displayed());
    Host.Advance(blink - 1);
    caret.SetPos({12, 5}); // moving shows it at once and starts again
    // Nearly two blink times have now passed since the caret last appeared, so it would be hidden
    // had the move not restarted the interval.
    Host.Advance(blink - 1);
    EXPECT_TRUE(caret.Displayed());

    caret.SetReadOnly(true);
    EXPECT_FALSE(caret.Displayed());
    caret.SetReadOnly(false);
    editor->ResetFocus();
    EXPECT_FALSE(caret.Displayed());
    EXPECT_EQ(Host.RunningTimers(), 0) << "no blinking without the focus";
}

TEST_F(TextInputTest, TheCaretIsPaintedOverTheFocusedControl)
{
    editor->Caret->SetPos({10, 5});
    editor->Caret->SetSize({2, 16});
    editor->Caret->SetDefaultColor(0xFFFF0000);
    TBitmap shown = Host.Render(*Form);
    // The probe is at {20, 20}, so the caret covers x 30 to 32 and y 25 to 41: column 31 is inside
    // it and 33 is past it.
    EXPECT_EQ(shown.Pixel(31, 30), 0xFFFF0000u);
    EXPECT_EQ(shown.Pixel(33, 30), 0xFFFFFFFFu);
    editor->Caret->SetColor(0xFF0000FF);
    EXPECT_EQ(Host.Render(*Form).Pixel(31, 30), 0xFF0000FFu);

    // A caret scrolled out of its control does not show over what lies around the control.
    editor->Caret->SetPos({10, -10});
    // The caret now spans y 10 to 26, but the control begins at 20, so row 15 stays white and row
    // 22 shows the caret.
    TBitmap clipped = Host.Render(*Form);
    EXPECT_EQ(clipped.Pixel(31, 15), 0xFFFFFFFFu);
    EXPECT_EQ(clipped.Pixel(31, 22), 0xFF0000FFu);

    editor->ResetFocus();
    EXPECT_EQ(Host.Render(*Form).Pixel(31, 22), 0xFFFFFFFFu);
}

} // namespace
} // namespace fw::testing
