/*
 * Draws small forms without a screen and checks the pixels, the invalid regions and the answers of
 * the host. A drawing test makes a THeadlessHost, then a form with swatches or other controls, and
 * reads either the picture that host.Render returns or, once the form is shown, the window that
 * host.WindowOf finds. WindowScale says how many pixels a unit takes and is set before the render
 * that is to use it. In these tests the host is declared before the form, so the form goes first;
 * the last test turns that order round.
 */
#include "framework/controls/fwScrollBox.h"
#include "framework/drawing/fwCanvas.h"
#include "hosts/headless/fwHeadlessDriver.h"

#include "framework/core/fwThread.h"

#include <gtest/gtest.h>

#include <thread>

namespace fw {
namespace {

/// A control that fills itself with one colour.
class TSwatch : public TControl {
    FW_CLASS(TSwatch, TControl)

public:
    // A plain field: writing it asks for no repaint, and AnUpdateRepaintsOnlyTheInvalidRegion
    // relies on that.
    TAlphaColor Color = 0xFF000000;

protected:
    void Paint(TCanvas& canvas, const TRectF&) override
    {
        canvas.Fill() = TBrush(bkSolid, Color);
        canvas.FillRect(LocalRect());
    }
};

// The position counts from the parent's top left corner. The parent owns the swatch, so the
// returned pointer is for use only while the parent keeps it.
TSwatch* AddSwatch(TControl& parent, TAlphaColor color, float x, float y, float w, float h)
{
    auto* swatch = parent.AddChild(Make<TSwatch>());
    swatch->Color = color;
    swatch->SetBounds(x, y, w, h);
    return swatch;
}

/// What a form of 40 x 30 should look like: white, a red square 10..20 with a blue one over its lower right
/// quarter, and a box at 0,20 of 20 x 10 showing rows 5.. of a green band that starts at 8.
TAlphaColor Expected(int x, int y)
{
    // The order of the tests is the painting order from the top down: blue lies over red, so it
    // has to be asked for first.
    if (x >= 15 && x < 25 && y >= 15 && y < 20)
        return 0xFF0000FF;
    if (x >= 10 && x < 20 && y >= 10 && y < 20)
        return 0xFFFF0000;
    // Row 22 of the form shows row 22 - 20 + 5 = 7 of the page, still yellow; row 23 shows row 8,
    // the first green one.
    if (x < 20 && y >= 20 && y < 30)
        return y - 20 + 5 >= 8 ? 0xFF00AA00 : 0xFFFFFF00;
    return 0xFFFFFFFF;
}

TEST(RenderTest, APaintedFormMatchesItsPixels)
{
    THeadlessHost host;
    auto form = Make<TForm>();
    form->SetBounds(0, 0, 40, 30);
    auto* red = AddSwatch(*form, 0xFFFF0000, 10, 10, 10, 10);
    // A child that reaches beyond its parent shows fully: the parent does not clip...
    AddSwatch(*red, 0xFF0000FF, 5, 5, 10, 10);
    // Cuts the blue square to rows 15..20 of the form. At its full height it would also show at x
    // 20..25 below row 20, right of the box, where Expected wants white.
    red->Children().front()->SetHeight(5);
    // ...but a scroll box does, to its viewport.
    auto box = form->AddChild(Make<TCustomScrollBox>());
    box->SetShowScrollBars(false);
    box->SetBounds(0, 20, 20, 10);
    // The page is larger than the viewport of 20 x 10 both ways, so missing clipping would show to
    // the right of the box.
    auto* page = AddSwatch(*box, 0xFFFFFF00, 0, 0, 30, 40);
    AddSwatch(*page, 0xFF00AA00, 0, 8, 30, 32);
    box->SetViewportPosition({0, 5});

    for (float scale : {1.0f, 2.0f}) {
        host.WindowScale = scale;
        TBitmap shown = host.Render(*form);
        ASSERT_EQ(shown.Width(), int(40 * scale));
        int wrong = 0;
        // Each pixel is mapped back to the unit it lies in: at scale 2 the pixels 30 and 31 both
        // give 15. The count goes up for mismatches alone, since && stops at a match, and only the
        // first five are printed.
        for (int y = 0; y < shown.Height(); ++y)
            for (int x = 0; x < shown.Width(); ++x)
                if (shown.Pixel(x, y) != Expected(int(x / scale), int(y / scale)) && wrong++ < 5)
                    ADD_FAILURE() << "scale " << scale << " pixel " << x << "," << y << " is " << std::hex
                                  << shown.Pixel(x, y);
        EXPECT_EQ(wrong, 0);
    }
}

TEST(RenderTest, AScreenshotShowsOneControl)
{
    THeadlessHost host;
    auto form = Make<TForm>();
    form->SetBounds(0, 0, 100, 100);
    auto* panel = AddSwatch(*form, 0xFF808080, 30, 30, 20, 10);
    AddSwatch(*panel, 0xFF000000, 15, 0, 5, 10);
    auto shot = panel->MakeScreenshot();
    ASSERT_EQ(shot->Width(), 20);
    EXPECT_EQ(shot->Pixel(0, 0), 0xFF808080u);
    // The picture starts at the panel's own corner, not the form's: the child covers columns
    // 15..20 of it, though it stands at 45 on the form.
    EXPECT_EQ(shot->Pixel(16, 5), 0xFF000000u);

    // Fractional sizes round to the nearest pixel, halves to even.
    panel->SetSize({20.5f, 11.5f});
    shot = panel->MakeScreenshot();
    EXPECT_EQ(shot->Width(), 20);
    EXPECT_EQ(shot->Height(), 12);
}

TEST(RenderTest, OnlyWhatChangedIsInvalidated)
{
    THeadlessHost host;
    auto form = Make<TForm>();
    form->SetBounds(0, 0, 100, 100);
    auto* swatch = AddSwatch(*form, 0xFF808080, 10, 10, 20, 20);
    form->Show();
    THeadlessWindow* window = host.WindowOf(*form);
    ASSERT_TRUE(window && window->Shown());
    // Painting first uses up what Show() made invalid, so that the next region read comes from the
    // move alone.
    window->Render();
    swatch->SetPosition({50, 10});
    // One rectangle spans the old place, 10..30, and the new one, 50..70: both need painting, or
    // the swatch would stay visible where it was.
    EXPECT_EQ(window->TakeInvalid(), (TRectF{10, 10, 70, 30}));
    swatch->SetVisible(false);
    // The old place at 10 is no longer included, so TakeInvalid also empties the region it
    // returns.
    EXPECT_EQ(window->TakeInvalid(), (TRectF{50, 10, 70, 30}));
    swatch->Repaint();
    EXPECT_TRUE(window->TakeInvalid().IsEmpty()) << "hidden controls ask for nothing";
}

TEST(RenderTest, AnUpdateRepaintsOnlyTheInvalidRegion)
{
    THeadlessHost host;
    host.WindowScale = 1.5f;
    auto form = Make<TForm>();
    form->SetBounds(0, 0, 100, 100);
    auto* still = AddSwatch(*form, 0xFF808080, 0, 0, 20, 20);
    auto* moved = AddSwatch(*form, 0xFF0000FF, 30, 30, 20, 20);
    form->Show();
    THeadlessWindow* window = host.WindowOf(*form);
    const TBitmap first = window->Update();
    EXPECT_EQ(first.Width(), 150);
    EXPECT_EQ(first.Pixel(10, 10), 0xFF808080u);

    // A colour changed without asking for a repaint stays as it was painted; the moved swatch is repainted at
    // its new place, on pixel edges that a fractional scale does not blur.
    still->Color = 0xFFFF0000;
    // At scale 1.5 the left edge falls on 40.3 * 1.5 = 60.45, between two pixels.
    moved->SetPosition({40.3f, 30});
    const TBitmap& updated = window->Update();
    EXPECT_EQ(updated.Pixel(10, 10), 0xFF808080u);
    // The grey has to be back before the full render, which paints everything and would otherwise
    // differ from the update in the whole still swatch.
    still->Color = 0xFF808080;
    const TBitmap full = window->Render();
    int wrong = 0;
    for (int y = 0; y < full.Height(); ++y)
        for (int x = 0; x < full.Width(); ++x)
            if (updated.Pixel(x, y) != full.Pixel(x, y) && wrong++ < 5)
                ADD_FAILURE() << "pixel " << x << "," << y << " is " << std::hex << updated.Pixel(x, y);
    EXPECT_EQ(wrong, 0);

    // A new size repaints the whole surface.
    still->Color = 0xFFFF0000;
    form->SetSize({120, 100});
    EXPECT_EQ(window->Update().Width(), 180);
    // Red shows although nobody asked the swatch to repaint: the change of size did it.
    EXPECT_EQ(window->Update().Pixel(10, 10), 0xFFFF0000u);
}

TEST(RenderTest, HostPosesAsEachPlatform)
{
    THeadlessHost host;
    for (TOSPlatform platform : {pfWindows, pfMacOS, pfLinux, pfIOS, pfAndroid}) {
        host.PoseAs(platform);
        EXPECT_EQ(Platform(), platform);
        EXPECT_EQ(ShortCutModifier(), platform == pfMacOS || platform == pfIOS ? ssCommand : ssCtrl);
    }
}

TEST(RenderTest, ThreadsCallsAreServedByTheClockAndTheLoop)
{
    THeadlessHost host;
    int served = 0;
    // The join makes sure that the call is queued before the clock is advanced; without it, served
    // could still be 0 at the check.
    std::thread worker([&] { TThread::Queue([&] { ++served; }); });
    worker.join();
    host.Advance(0);
    EXPECT_EQ(served, 1);
    // Not joined before Run(), so the call may arrive before the loop starts or while it is
    // running. Run() has to return in both cases, otherwise the test hangs.
    std::thread stopper([&] { TThread::Queue([&] { host.Terminate(); }); });
    host.Run();
    stopper.join();
}

} // namespace
} // namespace fw

#include "framework/controls/fwShapes.h"

namespace fw {
namespace {

TEST(RenderTest, ARectangleFillsAndOutlines)
{
    THeadlessHost host;
    auto form = Make<TForm>();
    form->SetBounds(0, 0, 40, 40);
    auto* frame = form->AddChild(Make<TRectangle>());
    frame->SetBounds(10, 10, 20, 20);
    frame->Fill.Color = 0xFFFFFF00;
    frame->Stroke = TStrokeBrush(bkSolid, 0xFF0000FF, 2);
    TBitmap shown = host.Render(*form);
    // The outline of 2 lies inside the bounds: column 10 is blue already, while column 9 is still
    // the form's white.
    EXPECT_EQ(shown.Pixel(10, 20), 0xFF0000FFu);
    EXPECT_EQ(shown.Pixel(20, 20), 0xFFFFFF00u);
    EXPECT_EQ(shown.Pixel(9, 20), 0xFFFFFFFFu);

    // A dashed frame without fill leaves gaps and shows what lies below.
    frame->Fill.Kind = bkNone;
    frame->Stroke = TStrokeBrush(bkSolid, 0xFF000000, 1);
    frame->Stroke.SetDash(sdDash);
    shown = host.Render(*form);
    EXPECT_EQ(shown.Pixel(20, 20), 0xFFFFFFFFu);
    // The top edge is 20 pixels long. A solid line would make nearly all of them black and a
    // missing one none, so 5 to 15 black pixels mean dashes with gaps. Blended pixels do not
    // count.
    int black = 0;
    for (int x = 10; x < 30; ++x)
        black += shown.Pixel(x, 10) == 0xFF000000u;
    EXPECT_GT(black, 4);
    EXPECT_LT(black, 16);
}

} // namespace
} // namespace fw

namespace fw {
namespace {

TEST(RenderTest, ControlsMeasureOnTheirFormsCanvas)
{
    THeadlessHost host;
    auto form = Make<TForm>();
    form->SetBounds(0, 0, 20, 20);
    auto* swatch = AddSwatch(*form, 0xFF000000, 0, 0, 10, 10);
    TCanvas* during = nullptr;
    // Runs inside host.Render below and notes which canvas the control names as its own while it
    // is being painted.
    swatch->OnPaint = [&](TObject* sender, TCanvas& canvas, const TRectF&) {
        during = &static_cast<TControl*>(sender)->Canvas();
        EXPECT_EQ(during, &canvas);
    };
    TCanvas& outside = swatch->Canvas();
    host.WindowScale = 2;
    host.Render(*form);
    ASSERT_NE(during, nullptr);
    EXPECT_NE(during, &outside);
    // After painting, the control is back on the very canvas it had before, so the one used for
    // painting does not stick.
    EXPECT_EQ(&swatch->Canvas(), &outside);
}

} // namespace
} // namespace fw

namespace fw {
namespace {

TEST(RenderTest, AGlowShowsAroundAControlAndIsRepaintedWithIt)
{
    THeadlessHost host;
    auto form = Make<TForm>();
    form->SetBounds(0, 0, 60, 60);
    auto* swatch = AddSwatch(*form, 0xFF0000FF, 20, 20, 20, 20);
    swatch->Glow = TGlowEffect{0xFF000000, 1.0f, 0.4f};
    TBitmap shown = host.Render(*form);
    EXPECT_EQ(shown.Pixel(30, 30), 0xFF0000FFu);
    // Two pixels outside the swatch's left edge at 20; the far one is ten outside. The red channel
    // tells how dark the glow is, because the form's white has it at full and the black glow
    // lowers it.
    TAlphaColor near = shown.Pixel(18, 30);
    TAlphaColor far = shown.Pixel(10, 30);
    EXPECT_LT(RedOf(near), 0xF0) << "dark near the control";
    EXPECT_EQ(far, 0xFFFFFFFFu) << "nothing beyond its reach";
    EXPECT_GT(RedOf(shown.Pixel(16, 30)), RedOf(near)) << "fading outwards";

    form->Show();
    // Drops the region left by Show(), so that the next one read is the swatch's own.
    host.WindowOf(*form)->TakeInvalid();
    swatch->Repaint();
    // The swatch covers 20..40 and its glow reaches 4 further on each side. With the bare bounds,
    // a repaint would leave the old glow standing.
    EXPECT_EQ(host.WindowOf(*form)->TakeInvalid(), (TRectF{16, 16, 44, 44}));
}

} // namespace
} // namespace fw

#include "framework/controls/fwLoupe.h"

namespace fw {
namespace {

TEST(RenderTest, TheLoupeOfTouchPlatformsEnlargesItsContent)
{
    THeadlessHost host;
    EXPECT_EQ(TLoupe::Create(), nullptr) << "no loupe on the desktop";
    host.PoseAs(pfIOS);
    Owned<TLoupe> loupe = TLoupe::Create();
    ASSERT_NE(loupe, nullptr);

    auto form = Make<TForm>();
    form->SetBounds(0, 0, 300, 300);
    auto* content = AddSwatch(*form, 0xFFFFFFFF, 0, 0, 300, 300);
    AddSwatch(*content, 0xFFFF0000, 100, 100, 10, 10);
    loupe->SetMode(lmRectangle);
    EXPECT_EQ(loupe->Size(), (TSizeF{160, 60}));
    loupe->SetContent(content);
    // The middle of the red square, which therefore lands in the middle of the loupe: 160 / 2 = 80
    // across and 200 + 60 / 2 = 230 down.
    loupe->SetZoomRegionCenter({105, 105});
    loupe->SetLoupeScale(2);
    loupe->SetPosition({0, 200});
    loupe->ShowLoupe();
    // The test never sets a parent: the loupe finds the form through its content.
    EXPECT_EQ(loupe->Parent(), form.get());

    TBitmap shown = host.Render(*form);
    // The red square, 20 units wide in the loupe, centred at (80, 230).
    EXPECT_EQ(shown.Pixel(80, 230), 0xFFFF0000u);
    // At scale 2 the square's 10 units span 70..90, so 71 is just inside and 68 just outside.
    EXPECT_EQ(shown.Pixel(71, 230), 0xFFFF0000u);
    EXPECT_EQ(shown.Pixel(68, 230), 0xFFFFFFFFu);
    EXPECT_EQ(shown.Pixel(105, 105), 0xFFFF0000u) << "the content itself is unchanged";
    loupe->HideLoupe();
    EXPECT_EQ(host.Render(*form).Pixel(80, 230), 0xFFFFFFFFu);
    loupe.reset();
    // The test owns the loupe, not the form. Destroying it takes it off the form, which keeps the
    // content alone.
    EXPECT_EQ(form->ChildrenCount(), 1);
}

} // namespace
} // namespace fw

namespace fw {
namespace {

TEST(RenderTest, AFormMayOutliveItsHost)
{
    // Declared outside the block so that it outlives the host. The resize and the destruction
    // below then run with no host, and a form still holding on to its window would reach freed
    // memory.
    auto form = Make<TForm>();
    {
        THeadlessHost host;
        form->Show();
        ASSERT_NE(host.WindowOf(*form), nullptr);
    }
    EXPECT_EQ(CurrentHost(), nullptr);
    form->SetSize({10, 10});
    form.reset();
}

} // namespace
} // namespace fw
