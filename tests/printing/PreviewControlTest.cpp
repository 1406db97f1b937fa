// The preview control on its own: zoom modes, clicks, pinches, paging and painting, with a descendant that
// shows a sheet of A4 at 96 dpi (794 x 1123) whose printable part is filled with one colour.

#include "graphics/fmxQXCanvasFM.h"
#include "graphics/fmxQXGrIn.h"
#include "hosts/headless/fwHeadlessDriver.h"
#include "hosts/headless/fwHeadlessHost.h"
#include "printing/fmxQXCustomPreview.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>

namespace folian::testing {
namespace {

// Drives a print preview control inside a 500 x 500 headless form and checks its zoom, cursor,
// scroll position, page number and painted pixels. A descendant answers the control's questions
// about sheet size, page count and readiness from plain fields, so a test changes a field to
// change what the control sees; its drawing overrides record what they were given. Clicks and
// pinches go through the headless driver. Two helpers convert between sheet points and control
// points with the current page rectangle and zoom, so a point taken before a zoom can be looked up
// after it.
constexpr fw::TAlphaColor ContentColor = 0xFF00A000;

class TSheetPreview : public TCustomQXPrintPreview {
    FW_CLASS(TSheetPreview, TCustomQXPrintPreview)

public:
    explicit TSheetPreview(fw::TComponent* owner = nullptr) : TCustomQXPrintPreview(owner) { }

    bool Ready = true;
    float SheetWidth = 794;
    float SheetHeight = 1123;
    int Pages = 3;
    // Holds the rectangle of the latest DrawContents call and is not reset between renders; a test
    // that wants to prove no call came has to clear it first.
    fw::TRectF Drawn{-1, -1, -1, -1};
    int MarginsDrawn = 0;

    using TCustomQXPrintPreview::FPageHeight;
    using TCustomQXPrintPreview::FPhysPageWidth;

protected:
    bool CanDrawContents() override { return Ready; }
    float GetPreview100PercentWidth() override { return SheetWidth; }
    float GetPreview100PercentHeight() override { return SheetHeight; }
    int GetPageCount() override { return Pages; }
    void DrawContents(TQXFMXCanvas* qxCanvas, const fw::TRectF& r) override
    {
        Drawn = r;
        // Far beyond the printable part: the clip keeps it inside.
        GraphicInterface()->SetBrush(qxCanvas, ContentColor, 255);
        GraphicInterface()->FillRect(qxCanvas, {r.Left - 50, r.Top - 50, r.Right + 50, r.Bottom + 50});
    }
    void DrawMargins(TQXFMXCanvas* qxCanvas, const fw::TRectF& r, int pageNo) override
    {
        // The base drawing still runs, so counting the calls does not change what is painted.
        Inherited::DrawMargins(qxCanvas, r, pageNo);
        ++MarginsDrawn;
    }
};

class PreviewControlTest : public ::testing::Test {
protected:
    PreviewControlTest()
    {
        Form->SetBounds(0, 0, 500, 500);
        Preview = Form->AddChild(fw::Make<TSheetPreview>());
        Preview->SetBounds(0, 0, 500, 500);
        Form->Show();
    }

    fw::TBitmap Render()
    {
        // With FOLIAN_PAINT_PNG_DIR set, the picture is also saved under the test's name; renders
        // within one test share that name.
        fw::TBitmap bitmap = Host.Render(*Form);
        if (const char* dir = std::getenv("FOLIAN_PAINT_PNG_DIR"))
            bitmap.SaveToFile(
                std::string(dir) + "/" + ::testing::UnitTest::GetInstance()->current_test_info()->name() + ".png",
                "png");
        return bitmap;
    }

    /// Where a sheet point (at 100 %) shows in the control.
    fw::TPointF OnScreen(fw::TPointF sheetPoint)
    {
        // The page rectangle already contains scrolling and centring, so only the zoom is left to
        // apply: with Left at -20 and 75 %, sheet x 100 shows at -20 + 75 = 55.
        fw::TRectF page = Preview->GetPageRect(nullptr, false);
        float z = Preview->ZoomPercent() / 100;
        return {page.Left + sheetPoint.X * z, page.Top + sheetPoint.Y * z};
    }

    /// The sheet point (at 100 %) under a control point.
    fw::TPointF OnSheet(fw::TPointF point)
    {
        // The inverse of OnScreen: with Left at -20 and 75 %, control x 55 gives 75 / 0.75 = 100.
        // The zoom is the divisor, so it must not be zero here.
        fw::TRectF page = Preview->GetPageRect(nullptr, false);
        float z = Preview->ZoomPercent() / 100;
        return {(point.X - page.Left) / z, (point.Y - page.Top) / z};
    }

    // The order matters: the driver is built from the host and the form, so both stand before it,
    // and destruction runs backwards, driver first.
    fw::THeadlessHost Host;
    fw::Owned<fw::TForm> Form = fw::Make<fw::TForm>();
    fw::THeadlessDriver Driver{Host, *Form};
    TSheetPreview* Preview = nullptr;
};

TEST_F(PreviewControlTest, FittingModesFollowTheClientArea)
{
    Preview->SetZoomMode(qxzmFullPage);
    // The height is the tighter side: of the 500 pixels 40 stay free, and 460 / 1123 allows 40.96
    // % where 460 / 794 would allow 57.9 %. Full-page mode then takes off one more percent.
    EXPECT_NEAR(Preview->ZoomPercent(), 460.0f / 1123 * 100 - 1, 0.01);
    EXPECT_NEAR(Preview->ZoomPercent(), 39.96, 0.01);
    // The whole-page area is the client area: nothing scrolls.
    EXPECT_FLOAT_EQ(Preview->GetVScrollMax(), 0);

    Preview->SetBounds(0, 0, 800, 400);
    Preview->SetZoomMode(qxzmPageWidth);
    const float bar = Preview->VScrollBar() ? Preview->VScrollBar()->Width() : 0;
    // The sheet is taller than the client, so the vertical bar's width is kept free in either bar mode.
    EXPECT_NEAR(Preview->ZoomPercent(), (800 - bar - 40) * 100.0f / 794, 0.01);
    EXPECT_GT(Preview->GetVScrollMax(), 0);

    // A new size of the control fits the zoom again.
    Preview->SetZoomMode(qxzmFullPage);
    // Only the bounds change here, not the mode. The size is the sheet plus the 40 free pixels, so
    // the fit is exactly 100 % before the one percent comes off.
    Preview->SetBounds(0, 0, 794 + 40, 1123 + 40);
    EXPECT_NEAR(Preview->ZoomPercent(), 100 - 1, 0.001);
}

TEST_F(PreviewControlTest, ClickSwitchesBetweenHundredAndTheSavedZoom)
{
    Preview->SetZoomInCursor(fw::crCross);
    Preview->SetZoomOutCursor(fw::crHandPoint);
    Preview->SetZoom(100);
    EXPECT_NEAR(Preview->SavedZoomPercent, 39.96, 0.01) << "the fitted zoom before 100 %";
    // The field is written directly, so the cursor is refreshed by hand before it is read.
    Preview->SavedZoomPercent = 50;
    Preview->UpdateCursor();
    EXPECT_EQ(Preview->Cursor(), fw::crHandPoint) << "a click at 100 % zooms out to 50 %";

    const fw::TPointF point{300, 200};
    const fw::TPointF under = OnSheet(point);
    Driver.Click(point);
    EXPECT_FLOAT_EQ(Preview->ZoomPercent(), 50);
    EXPECT_EQ(Preview->ZoomMode(), qxzmCustom);
    // The sheet is smaller than the client at 50 %, so it is centred; at 75 % it is not.
    Preview->SetZoom(75);
    EXPECT_EQ(Preview->Cursor(), fw::crCross);
    const fw::TPointF under75 = OnSheet(point);
    Host.Advance(1000);
    Driver.Click(point);
    EXPECT_FLOAT_EQ(Preview->ZoomPercent(), 100);
    // Zooming in to 100 % stores the zoom it left, which is what the next click returns to: 75,
    // 100, 75.
    EXPECT_FLOAT_EQ(Preview->SavedZoomPercent, 75);
    const fw::TPointF back = OnScreen(under75);
    EXPECT_NEAR(back.X, point.X, 1);
    EXPECT_NEAR(back.Y, point.Y, 1);
    Host.Advance(1000);
    Driver.Click(point);
    EXPECT_FLOAT_EQ(Preview->ZoomPercent(), 75);
    (void)under;

    Preview->SetClickMode(qxcmNone);
    EXPECT_EQ(Preview->Cursor(), fw::crDefault);
    Host.Advance(1000);
    Driver.Click(point);
    EXPECT_FLOAT_EQ(Preview->ZoomPercent(), 75);
}

TEST_F(PreviewControlTest, PinchZoomsFromTheStartAroundTheFingers)
{
    Preview->SetZoom(100);
    const fw::TPointF centre{250, 250};
    const fw::TPointF under = OnSheet(centre);
    auto pinch = [&](float distance, bool begin) {
        // Only the first event carries the begin flag; it fixes the distance and the zoom that
        // later events are measured against.
        fw::TGestureEventInfo info;
        info.GestureID = fw::igiZoom;
        info.Location = centre;
        info.Distance = distance;
        if (begin)
            info.Flags.Include(fw::gfBegin);
        Driver.Gesture(info);
    };
    pinch(100, true);
    pinch(150, false);
    EXPECT_FLOAT_EQ(Preview->ZoomPercent(), 150);
    // The zoom follows from the start of the pinch: 200 / 100 of the initial 100 % is 200.
    // Applying the same ratio to the current 150 % would give 300.
    pinch(200, false);
    EXPECT_FLOAT_EQ(Preview->ZoomPercent(), 200);
    const fw::TPointF back = OnScreen(under);
    EXPECT_NEAR(back.X, centre.X, 1);
    EXPECT_NEAR(back.Y, centre.Y, 1);
    pinch(133, false);
    EXPECT_FLOAT_EQ(Preview->ZoomPercent(), 133) << "rounded to whole percents";

    Preview->SetClickMode(qxcmNone);
    // If this pinch were handled, tripling the distance would take 133 % to 399 %.
    pinch(100, true);
    pinch(300, false);
    EXPECT_FLOAT_EQ(Preview->ZoomPercent(), 133);
}

TEST_F(PreviewControlTest, ZoomFromNothingSkipsTheScrollCorrection)
{
    // A zero or negative zoom is applied unchanged; zooming away from it must not divide by it.
    for (int start : {0, -5}) {
        Preview->SetZoom(start);
        EXPECT_FLOAT_EQ(Preview->ZoomPercent(), static_cast<float>(start));
        EXPECT_FLOAT_EQ(Preview->FPhysPageWidth, 794.0f * static_cast<float>(start) / 100);
        Preview->ZoomAt(100, 100, 200);
        EXPECT_FLOAT_EQ(Preview->ZoomPercent(), 200);
        // Scaling the scroll position by new zoom over old would give infinity or NaN from 0, and
        // a factor of 200 / -5 = -40 from -5, hence the checks for finite values and for the sign.
        EXPECT_TRUE(std::isfinite(Preview->GetHPos()) && std::isfinite(Preview->GetVPos()));
        EXPECT_GE(Preview->GetHPos(), 0);
    }
    // A control too small for its background margins fits a negative zoom.
    Preview->SetBounds(0, 0, 20, 20);
    // 20 pixels less the 40 kept free leave -20, so the fit is negative whichever side of the
    // sheet decides.
    Preview->SetZoomMode(qxzmFullPage);
    EXPECT_LT(Preview->ZoomPercent(), 0);
    // No pixel is checked; painting just has to get through with a negative zoom.
    Render();
}

TEST_F(PreviewControlTest, PagingStopsAtTheEnds)
{
    EXPECT_EQ(Preview->PageNo(), 1);
    Preview->Prev();
    EXPECT_EQ(Preview->PageNo(), 1);
    Preview->Next();
    Preview->Next();
    Preview->Next();
    EXPECT_EQ(Preview->PageNo(), 3);
    Preview->First();
    Preview->Last();
    EXPECT_EQ(Preview->PageNo(), 3);
    Preview->SetPageNo(7);
    EXPECT_EQ(Preview->PageNo(), 7) << "no range check: an empty sheet";

    Preview->Ready = false;
    // Without contents First still leaves page 7 for page 1, but Next and Last stay there;
    // otherwise the result would be 2 or 3.
    Preview->First();
    Preview->Next();
    Preview->Last();
    EXPECT_EQ(Preview->PageNo(), 1);
}

TEST_F(PreviewControlTest, PaintsSheetShadowBorderAndClippedContent)
{
    // At 40 % the sheet is about 318 x 449 pixels, so it fits the client with background, border
    // and shadow visible around it.
    Preview->SetZoom(40);
    fw::TBitmap b = Render();
    const fw::TRectF page = Preview->GetPageRect(nullptr, false);
    EXPECT_NEAR(page.Width(), 794 * 0.4f, 0.01);
    // The contents get the rectangle of the whole sheet, not of the printable part; the clip does
    // the narrowing.
    EXPECT_EQ(Preview->Drawn.Width(), Preview->FPhysPageWidth);
    auto at = [&](float x, float y) { return b.Pixel(static_cast<int>(x), static_cast<int>(y)); };
    EXPECT_EQ(at(2, 2), 0xFFA9A9A9u) << "the background";
    EXPECT_EQ(at(page.Left + 20, page.Top + 20), ContentColor) << "the printable part";
    EXPECT_EQ(at(page.Right + 3, page.Top + 40), 0xFF696969u) << "the shadow at the right";
    EXPECT_EQ(at(page.Left - 3, page.Top + 40), 0xFFA9A9A9u) << "no shadow at the left";
    EXPECT_EQ(at(page.Left - 0.5f, page.Top + 40), 0xFF0078FFu) << "the border outside the sheet";
    EXPECT_EQ(Preview->MarginsDrawn, 0) << "outlines wait for a stroke kind";

    Preview->SetShadowWidth(0);
    Preview->SetPageBorderColor(0);
    Preview->MarginsStroke()->SetKind(fw::bkSolid);
    Preview->PrintableAreaStroke()->SetKind(fw::bkSolid);
    b = Render();
    EXPECT_EQ(at(page.Right + 3, page.Top + 40), 0xFFA9A9A9u);
    EXPECT_EQ(at(page.Left - 0.5f, page.Top + 40), 0xFFFF0000u) << "the printable-area outline, no border";
    // The first render added nothing to the counter, so 1 means a single call for the second.
    EXPECT_EQ(Preview->MarginsDrawn, 1);

    Preview->SetDarkModeUI(true);
    b = Render();
    EXPECT_NE(at(2, 2), 0xFFA9A9A9u) << "the background follows the dark interface";

    // Nothing to show: the background alone.
    Preview->Ready = false;
    // Clears the rectangle left by the earlier renders; a width that stays 0 shows that
    // DrawContents was not called.
    Preview->Drawn = {};
    b = Render();
    EXPECT_EQ(Preview->Drawn.Width(), 0);
}

} // namespace
} // namespace folian::testing
