// The viewer settings dialog in a real window: clicked through both pages with the X server's pointer, a
// mode chosen and OK pressed; screenshots of both pages are kept when FOLIAN_PAINT_PNG_DIR is set.

#include "HostFixture.h"

#include "design/folian/fmxQXDsgn.h"
#include "formats/rtf/fmxQXRTFImport.h"
#include "framework/controls/fwExtCtrls.h"
#include "framework/controls/fwListView.h"
#include "framework/controls/fwPageControl.h"
#include "framework/controls/fwStdCtrls.h"
#include "framework/drawing/fwBitmap.h"
#include "viewer/fmxFolian.h"
#include "viewer/fmxQXDesignRegistry.h"

#include <gdk/gdkx.h>
#include <gtk/gtk.h>

#include <cstdio>
#include <cstdlib>

namespace fw::gtk::test {
namespace {

// The clicks and pictures come from outside programs, so a test of this class covers the whole way
// from the X server through GTK to the controls. ScreenshotPath, Outside and Pump come from the
// base fixture's surroundings, and points have to be in screen pixels before they are handed over.
class GtkSettingsDialogTest : public GtkHostTest {
protected:
    /// Clicks the middle of a control with the X server's pointer.
    void ClickOn(const TControl& control)
    {
        const TForm& form = *control.Form();
        // The centre is taken in the form's coordinates and then moved to the screen's, since
        // xdotool counts from the corner of the root window.
        const TPointF at = form.WindowIfMade()->ClientToScreen(control.AbsoluteRect().Center());
        Outside(
            {"xdotool", "mousemove", "--sync", std::to_string(Round(at.X)), std::to_string(Round(at.Y)), "click", "1"});
        // The click reaches the control as an X event, so the main loop has to run before a caller
        // can check the effect.
        Pump(150);
    }

    // The picture takes in the whole root window, so a point from ClientToScreen can be used
    // directly as a pixel position in the bitmap.
    TBitmap Screenshot(const std::string& name)
    {
        const std::string shot = ScreenshotPath(name);
        Outside({"import", "-window", "root", shot});
        TBitmap screen;
        screen.LoadFromFile(shot);
        if (const char* dir = std::getenv("FOLIAN_PAINT_PNG_DIR"))
            screen.SaveToFile(std::string(dir) + "/" + name + ".png", "png");
        std::remove(shot.c_str());
        return screen;
    }
};

TEST_F(GtkSettingsDialogTest, ClickedThroughBothPagesSetsTheChosenMode)
{
    if (!ProgramInstalled("xdotool") || !ProgramInstalled("import"))
        GTEST_SKIP() << "xdotool or import is not installed";
    auto viewer = Make<folian::TFolian>();
    viewer->SetDesigning(true);
    viewer->SetUseStyleTemplates(false);
    // The option is taken out first so that finding it at the end proves that the dialog put it
    // there.
    viewer->SetQXFOptions(viewer->QXFOptions() - folian::TQXFOptions{folian::qxfoSaveBack});

    auto dialog = Make<folian::TfrmQXDesign>();
    dialog->SetFolian(viewer.get());
    bool acted = false;
    std::uint64_t timer = 0;
    // ShowModal below doesn't return until the dialog closes, so the clicks must come from a timer
    // that is started before it and fires inside its loop.
    timer = host->StartTimer(50, [&] {
        auto* widget = static_cast<GtkWidget*>(host->FormWidget(*dialog));
        GdkWindow* window = gtk_widget_get_window(gtk_widget_get_toplevel(widget));
        if (acted || !window || !gtk_widget_get_mapped(widget))
            return;
        // This is set before the first Pump, because pumping runs the main loop inside this
        // callback and the timer must not begin the clicks a second time.
        acted = true;
        host->StopTimer(timer);
        Outside({"xdotool", "windowfocus", "--sync", std::to_string(gdk_x11_window_get_xid(window))});
        Pump(300);

        ClickOn(*dialog->rg->Buttons(2));
        EXPECT_EQ(dialog->rg->ItemIndex(), 2);
        EXPECT_EQ(dialog->lv->Cell(6, 2), u"True");
        ClickOn(*dialog->cbStylesDefault);
        Pump(200);
        TBitmap styles = Screenshot("settings-styles");
        // The list view shows in the colour of a tooltip (right of its last column).
        const TPointF inList = dialog->WindowIfMade()->ClientToScreen(
            dialog->lv->LocalToAbsolute({dialog->lv->Width() - 6, dialog->lv->ItemRect(6).Center().Y}));
        EXPECT_EQ(styles.Pixel(Round(inList.X), Round(inList.Y)), 0xFFFFFFE1u);

        // ClickOn aims at the middle of a control, but this click has to land in the middle of
        // TabRect(1), so the point is worked out by hand.
        const TPointF tab = dialog->pc->LocalToAbsolute(dialog->pc->TabRect(1).Center());
        const TPointF tabOnScreen = dialog->WindowIfMade()->ClientToScreen(tab);
        Outside({"xdotool", "mousemove", "--sync", std::to_string(Round(tabOnScreen.X)),
            std::to_string(Round(tabOnScreen.Y)), "click", "1"});
        Pump(200);
        EXPECT_EQ(dialog->pc->ActivePage(), dialog->TabSheet2);
        ClickOn(*dialog->cbQXFSaveBackground);
        EXPECT_TRUE(dialog->cbQXFSaveBackground->IsChecked());
        Pump(200);
        Screenshot("settings-qxf");
        ClickOn(*dialog->btnOk);
        PumpUntil([&] { return dialog->ModalResult() != mrNone; });
        // If the click on OK had no effect within the five seconds of PumpUntil, this closes the
        // dialog, so the test fails at the mrOk check and doesn't hang in ShowModal.
        if (dialog->ModalResult() == mrNone)
            dialog->SetModalResult(mrClose);
    });
    // Nothing is stored as the designer's defaults here.
    folian::QXSetDesignRegistry(nullptr);
    EXPECT_EQ(dialog->ShowModal(), mrOk);
    host->StopTimer(timer);
    EXPECT_TRUE(acted);
    // The results are read from the viewer, not from the dialog's controls, which shows that OK
    // carried them over.
    EXPECT_TRUE(viewer->UseStyleTemplates());
    EXPECT_EQ(viewer->QXFTextStylesReadMode(), folian::qxf_sInsertMerge);
    EXPECT_EQ(viewer->GetRTFReadProperties()->ParaStyleMode(), folian::qxrsAddIfNeeded);
    EXPECT_TRUE(viewer->QXFOptions().Has(folian::qxfoSaveBack));
}

} // namespace
} // namespace fw::gtk::test
