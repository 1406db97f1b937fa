// Forms that run modally in real windows: keys from the X server end the loop, and the spelling dialogs
// show on the screen as they are laid out.

#include "HostFixture.h"

#include "editor/fmxFolianEdit.h"
#include "framework/controls/fwStdCtrls.h"
#include "framework/core/fwStringList.h"
#include "framework/drawing/fwBitmap.h"
#include "spelling/fmxQXSpellFormUtils.h"
#include "spelling/fmxQXSpellWordFrmFM.h"
#include "style/fmxQXStyle.h"

#include <gdk/gdkx.h>
#include <gtk/gtk.h>

#include <cstdio>
#include <cstdlib>
#include <functional>

namespace fw::gtk::test {
namespace {

// Lets a test act as the user of a form whose ShowModal call does not return until the form has a
// result. RunModal puts the acting code into a host timer that fires inside the modal loop, and
// the tests pass that code in as a lambda, which receives the X window id that xdotool needs.
// Screenshot gives the tests the pixels that really reached the screen.
class GtkModalTest : public GtkHostTest {
protected:
    /// Runs `form` modally; once it is on the screen and focused, `user` acts on its X window.
    TModalResult RunModal(TForm& form, const std::function<void(const std::string& window)>& user)
    {
        bool acted = false;
        std::uint64_t timer = 0;
        // ShowModal below blocks, so this timer has to be running before it is called. It fires
        // every 50 ms until the window is ready, because the X window does not exist yet when the
        // timer starts.
        timer = host->StartTimer(50, [&] {
            auto* widget = static_cast<GtkWidget*>(host->FormWidget(form));
            GdkWindow* window = gtk_widget_get_window(gtk_widget_get_toplevel(widget));
            // The window is null until GTK has realized the form, and keys sent before it is
            // mapped would be lost. Both cases return and leave the work to a later tick.
            if (acted || !window || !gtk_widget_get_mapped(widget))
                return;
            // Both steps come before Pump and `user`, which run the event loop themselves: a
            // further tick in there must not start the user's actions a second time.
            acted = true;
            host->StopTimer(timer);
            const std::string xid = std::to_string(gdk_x11_window_get_xid(window));
            Outside({"xdotool", "windowfocus", "--sync", xid});
            Pump(100);
            user(xid);
            // A dialog that the keys did not end must not hold the tests.
            if (form.ModalResult() == mrNone)
                form.SetModalResult(mrClose);
        });
        TModalResult result = form.ShowModal();
        // Needed when the loop ended before the timer acted: the callback refers to locals of this
        // function and must not fire after the return. The check on `acted` then reports that the
        // user never had a turn.
        host->StopTimer(timer);
        EXPECT_TRUE(acted);
        return result;
    }

    /// The screen as it is now; saved beside the other screenshots when FOLIAN_PAINT_PNG_DIR is set.
    TBitmap Screenshot(const std::string& name)
    {
        std::string shot = ScreenshotPath(name);
        Outside({"import", "-window", "root", shot});
        TBitmap screen;
        screen.LoadFromFile(shot);
        // The copy is written from the loaded bitmap, so the temporary shot can be removed whether
        // or not the variable is set.
        if (const char* dir = std::getenv("FOLIAN_PAINT_PNG_DIR"))
            screen.SaveToFile(std::string(dir) + "/" + name + ".png", "png");
        std::remove(shot.c_str());
        return screen;
    }
};

class TDialog : public TForm {
    FW_CLASS(TDialog, TForm)

public:
    using TForm::TForm;
    TEdit* Answer = nullptr;
    TButton* Ok = nullptr;

protected:
    // Sets up one way out for each key under test: the default button answers Return, the button
    // with Cancel set answers Escape, and the `&R` in the caption makes Alt+R press Retry.
    // AddButton gives each button its own result, so the value returned by the loop tells which
    // one was pressed.
    void CreateControls() override
    {
        SetBounds(0, 0, 300, 120);
        SetCaption(u"Question");
        Answer = AddChild(Make<TEdit>());
        Answer->SetBounds(10, 10, 200, 24);
        Ok = AddButton(u"&OK", 10, mrOk);
        Ok->SetDefault(true);
        AddButton(u"Cancel", 100, mrCancel)->Cancel = true;
        AddButton(u"&Retry", 190, mrRetry);
    }

private:
    TButton* AddButton(UnicodeView caption, float x, TModalResult result)
    {
        auto* button = AddChild(Make<TButton>());
        button->SetBounds(x, 80, 80, 26);
        button->SetText(caption);
        button->ModalResult = result;
        return button;
    }
};

TEST_F(GtkModalTest, KeysOfTheXServerEndTheLoop)
{
    ShownForm owner(*host);
    auto dialog = Make<TDialog>();
    dialog->FormPosition = poMainFormCenter;
    struct Case {
        const char* Keys;
        TModalResult Result;
    };
    const Case cases[] = {{"Escape", mrCancel}, {"Return", mrOk}, {"alt+r", mrRetry}};
    // One dialog serves all three runs, so a result left from the run before must not linger: it
    // would satisfy the wait below before the new key had arrived, and the Return case would
    // report mrCancel.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Keys);
        EXPECT_EQ(RunModal(*dialog,
                      [&](const std::string& window) {
                          // The keys start in the edit, so Return and Escape have to get from a
                          // focused text field to the form's buttons.
                          dialog->SetFocused(dialog->Answer);
                          Pump(50);
                          Outside({"xdotool", "key", "--window", window, c.Keys});
                          // Waits inside the modal loop for the key to take effect. Without it
                          // RunModal would find mrNone straight after xdotool ended and close the
                          // dialog with mrClose.
                          PumpUntil([&] { return dialog->ModalResult() != mrNone; });
                      }),
            c.Result);
        EXPECT_FALSE(dialog->Showing());
    }
}

TEST_F(GtkModalTest, TheSpellingDialogsShowTheWordOnTheScreen)
{
    if (!ProgramInstalled("import"))
        GTEST_SKIP() << "import is not installed";
    auto sheet = Make<folian::TQXStyle>(nullptr);
    for (folian::TQXSpellFormStyle style : {folian::qxspellfrmClassic, folian::qxspellfrmMSWord}) {
        SCOPED_TRACE(static_cast<int>(style));
        Owned<folian::TfrmQXCustomSpell> form;
        folian::CreateSpellForm(style, form);
        for (const char16_t* s : {u"spelling", u"spieling", u"spilling"})
            form->GetStringsForSuggestions()->Add(s);
        folian::BeforeShowSpellForm(u"speling", u"I have a speling eror", 10, 17, form.get(),
            *sheet->TextStyles()->Items(0), true, true, false);
        const bool sentence = style == folian::qxspellfrmMSWord;
        EXPECT_EQ(RunModal(*form,
                      [&](const std::string& window) {
                          Pump(300);
                          TBitmap screen = Screenshot(sentence ? "spelling-sentence" : "spelling-classic");
                          if (sentence) {
                              // The word stands out in red in the editor.
                              auto& words = dynamic_cast<folian::TfrmQXSpellWord&>(*form);
                              TRectF area = words.qxe->AbsoluteRect();
                              // The screenshot covers the whole root window, so the editor's place
                              // in the form has to be turned into screen coordinates before its
                              // pixels can be read.
                              TPointF origin = form->Window()->ClientToScreen(area.TopLeft());
                              int red = 0;
                              for (int y = 0; y < Round(area.Height()); ++y)
                                  for (int x = 0; x < Round(area.Width()); ++x) {
                                      TAlphaColor c = screen.Pixel(Round(origin.X) + x, Round(origin.Y) + y);
                                      // Adds one for a clearly red pixel. The wide limits also
                                      // admit the softened edges of letters, while black text and
                                      // a white background fail them.
                                      red += RedOf(c) > 180 && GreenOf(c) < 80 && BlueOf(c) < 80;
                                  }
                              EXPECT_GT(red, 20);
                          }
                          Outside({"xdotool", "key", "--window", window, "Escape"});
                          PumpUntil([&] { return form->ModalResult() != mrNone; });
                      }),
            mrCancel);
    }
}

} // namespace
} // namespace fw::gtk::test
