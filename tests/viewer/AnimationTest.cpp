// Animated pictures: grid pictures get animators, one timer of the viewer drives them at the shortest
// interval, and painting shows the current frame.

#include "ViewerFixture.h"

#include "graphics/fmxQXCanvasFM.h"
#include "graphics/fmxQXGrIn.h"
#include "graphics/fmxQXGraphicsFM.h"
#include "items/fmxQXItem.Pictures.h"
#include "viewer/fmxQXAnimator.h"

#include <vector>

namespace folian::testing {
namespace {

constexpr fw::TAlphaColor Red = 0xFFFF0000;
constexpr fw::TAlphaColor Blue = 0xFF0000FF;

// AddGrid builds pictures whose current frame can be told from one pixel, and the tests then move
// a simulated clock with Host.Advance. Intervals are given in hundredths of a second but timers
// and animators count milliseconds, so an interval of 30 is due after 300. The tests observe three
// layers: the animator of one picture, the document's list of animators, and the viewer's single
// timer.
class Animation : public ViewerTest {
protected:
    Animation() { Viewer->SetStyle(Style.get()); }

    /// A picture of `frames` frames of 10 × 10 side by side, red, blue, red, ..., shown every
    /// `interval` hundredths of a second.
    TQXGraphicItemInfo* AddGrid(int frames, int interval, int pictureWidth = 0)
    {
        auto picture = fw::Make<TQXRasterGraphicFM>();
        fw::TBitmap& bitmap = picture->Bitmap();
        // By default the strip has exactly the frames asked for. A given pictureWidth replaces
        // that width, which allows a strip that ends in a partial frame.
        bitmap.SetSize(pictureWidth > 0 ? pictureWidth : frames * 10, 10);
        for (int x = 0; x < bitmap.Width(); ++x)
            for (int y = 0; y < 10; ++y)
                bitmap.SetPixel(x, y, (x / 10) % 2 == 0 ? Red : Blue);
        // The pixels were written directly into the bitmap, so the graphic has to be told that its
        // content is new.
        picture->Changed();
        auto item = fw::Make<TQXGraphicItemInfo>(Viewer->QXData(), std::move(picture), qxvaBaseline);
        // The item's size is that of one frame, and the strip's width over this gives the frames:
        // 40 / 10 = 4.
        item->ImageWidth = 10;
        item->ImageHeight = 10;
        item->Interval = interval;
        TQXGraphicItemInfo* raw = item.get();
        Viewer->AddItem(u"grid", std::move(item));
        return raw;
    }

    TQXAnimatorList* List() { return Viewer->QXData()->AnimatorList(); }
    // Gives 0 when there is no timer, so a test can compare intervals without a null check.
    int TimerInterval() { return Viewer->AnimationTimer() ? Viewer->AnimationTimer()->Interval() : 0; }
};

TEST_F(Animation, OneTimerTicksAtTheShortestTimeUntilAFrameIsDue)
{
    TQXGraphicItemInfo* fast = AddGrid(4, 30);
    TQXGraphicItemInfo* slow = AddGrid(4, 50);
    Viewer->Format();
    ASSERT_TRUE(fast->Animator() && slow->Animator());
    // Formatting gives the pictures animators, but in the viewer's starting mode nothing runs
    // until StartAnimation.
    EXPECT_EQ(Viewer->AnimationTimer(), nullptr);

    Viewer->StartAnimation();
    EXPECT_EQ(TimerInterval(), 300);
    Host.Advance(300);
    EXPECT_EQ(fast->Animator()->FrameIndex, 1);
    EXPECT_EQ(slow->Animator()->FrameIndex, 0);
    // At 300 ms the slow picture, due at 500, has 200 left, less than the 300 the fast one now
    // waits.
    EXPECT_EQ(TimerInterval(), 200);
    Host.Advance(200);
    EXPECT_EQ(slow->Animator()->FrameIndex, 1);
    // At 500 ms the fast picture, due at 600, is next.
    EXPECT_EQ(TimerInterval(), 100);
    // 300 ms after the first frame change the fast picture changes again; frames wrap after the last.
    Host.Advance(100);
    EXPECT_EQ(fast->Animator()->FrameIndex, 2);
    Host.Advance(900);
    // From 600 to 1500 ms there are three changes, at 900, 1200 and 1500, taking the frame from 2
    // through 3 and 0 to 1.
    EXPECT_EQ(fast->Animator()->FrameIndex, 1);

    Viewer->StopAnimation();
    EXPECT_EQ(Viewer->AnimationTimer(), nullptr);
    EXPECT_FALSE(List()->Active);
    Viewer->ResetAnimation();
    EXPECT_EQ(fast->Animator()->FrameIndex, 0);
    EXPECT_EQ(List()->MinInterval, 300);
}

TEST_F(Animation, PaintingShowsTheCurrentFrame)
{
    AddGrid(2, 10);
    Viewer->Format();
    float left = 0;
    float top = 0;
    ASSERT_TRUE(Viewer->GetItemClientCoords(0, left, top));
    // The item's place is relative to the viewer's client area, so the viewer's own position is
    // added. Five more pixels reach the middle of the 10 × 10 frame, clear of its edges.
    const int x = fw::Round(Viewer->Position().X + left) + 5;
    const int y = fw::Round(Viewer->Position().Y + top) + 5;
    EXPECT_EQ(Render().Pixel(x, y), Red);
    Viewer->StartAnimation();
    Host.Advance(100);
    EXPECT_EQ(Render().Pixel(x, y), Blue);
}

TEST_F(Animation, OnlyGridsOfSeveralFramesWithAnIntervalAreAnimated)
{
    // A strip 15 wide holds one whole frame of 10, and the remaining 5 do not count as a second.
    TQXGraphicItemInfo* narrow = AddGrid(1, 30, 15);
    TQXGraphicItemInfo* still = AddGrid(4, 0);
    TQXGraphicItemInfo* grid = AddGrid(2, 30);
    EXPECT_EQ(narrow->Animator(), nullptr);
    EXPECT_EQ(still->Animator(), nullptr);
    ASSERT_NE(grid->Animator(), nullptr);
    // An animated grid cannot be resized, since its size is what divides the strip into frames.
    EXPECT_FALSE(grid->GetBoolValue(qxbpResizable));
    EXPECT_TRUE(grid->GetBoolValue(qxbpResizeHandlesOutside));
    // A new interval reaches the animator through the document.
    Viewer->QXData()->SetItemExtraIntPropertyEx(1, qxepAnimationInterval, 20);
    ASSERT_NE(still->Animator(), nullptr);
    EXPECT_EQ(still->Animator()->Interval, 200);
    // Hundredths of a second from a file can exceed what milliseconds hold: the wait saturates.
    Viewer->QXData()->SetItemExtraIntPropertyEx(1, qxepAnimationInterval, INT_MAX / 4);
    ASSERT_NE(still->Animator(), nullptr);
    // INT_MAX / 4 hundredths times 10 is about 2.5 times INT_MAX, so a plain product would
    // overflow.
    EXPECT_EQ(still->Animator()->Interval, INT_MAX);
}

TEST_F(Animation, DisablingFreesAnimatorsAndTimerAndEnablingMakesThemAgain)
{
    TQXGraphicItemInfo* grid = AddGrid(3, 30);
    Viewer->Format();
    Viewer->StartAnimation();
    ASSERT_NE(Viewer->AnimationTimer(), nullptr);

    Viewer->SetAnimationMode(qxaniDisabled);
    EXPECT_EQ(grid->Animator(), nullptr);
    EXPECT_EQ(List(), nullptr);
    EXPECT_EQ(Viewer->AnimationTimer(), nullptr);
    // Time runs on with the animators freed, which would reach them if a timer still held on to
    // them.
    Host.Advance(1000);

    Viewer->SetAnimationMode(qxaniManualStart);
    ASSERT_NE(grid->Animator(), nullptr);
    EXPECT_EQ(List()->Count(), 1);
    // Manual mode rebuilds the animators but does not resume the playing that was under way before
    // they were freed.
    EXPECT_EQ(Viewer->AnimationTimer(), nullptr);
}

TEST_F(Animation, FormattingStartsAndClearingStopsInOnFormatMode)
{
    Viewer->SetAnimationMode(qxaniOnFormat);
    AddGrid(2, 30);
    Viewer->Format();
    EXPECT_EQ(TimerInterval(), 300);
    Viewer->Clear();
    EXPECT_EQ(Viewer->AnimationTimer(), nullptr);
    EXPECT_FALSE(Viewer->QXData()->PlayingAnimation);
}

TEST_F(Animation, AnimatorsLeaveTheirListAndAnEmptyListStopsTheTimer)
{
    for (int i = 0; i < 5; ++i)
        AddGrid(2, 30 + i);
    Viewer->Format();
    Viewer->StartAnimation();
    // Items 1 to 3 go, leaving the pictures with intervals of 30 and 34.
    Viewer->DeleteItems(1, 3);
    EXPECT_EQ(List()->Count(), 2);
    // The first picture is due at 300 ms and the last at 340, so the frame of item 0 is the one to
    // look at.
    Host.Advance(300);
    EXPECT_EQ(static_cast<TQXGraphicItemInfo*>(Viewer->GetItem(0))->Animator()->FrameIndex, 1);
    Viewer->DeleteItems(0, 2);
    EXPECT_TRUE(List()->IsEmpty());
    // The clock moves before the timer is checked, so the test allows the timer to be dropped at
    // its next tick rather than at the deletion.
    Host.Advance(1000);
    EXPECT_EQ(Viewer->AnimationTimer(), nullptr);
    // An animator inserted while playing starts the timer again.
    AddGrid(2, 40);
    EXPECT_EQ(TimerInterval(), 400);
}

TEST_F(Animation, APictureBeyondTheLimitIsNotAnimated)
{
    // The limit is global to the program. It is put back before the checks, and it matters only
    // while pictures are added, because that is when animators are made.
    const int limit = QXMaxAnimations;
    QXMaxAnimations = 1;
    TQXGraphicItemInfo* first = AddGrid(2, 30);
    TQXGraphicItemInfo* second = AddGrid(2, 30);
    QXMaxAnimations = limit;
    EXPECT_NE(first->Animator(), nullptr);
    EXPECT_EQ(second->Animator(), nullptr);
}

TEST_F(Animation, APictureAboveTheViewportAdvancesWithoutBeingShown)
{
    TQXGraphicItemInfo* grid = AddGrid(2, 10);
    AddLines(100);
    Viewer->Format();
    // The picture is the first item with 100 lines after it, so at the end of the document it lies
    // above the client area.
    Viewer->ScrollToPosition(Viewer->GetDocumentHeight(), false);
    Viewer->StartAnimation();
    Host.Advance(100);
    EXPECT_EQ(grid->Animator()->FrameIndex, 1);
    EXPECT_FALSE(grid->Animator()->IsVisible());
    Viewer->ScrollToPosition(0, false);
    EXPECT_TRUE(grid->Animator()->IsVisible());
}

TEST_F(Animation, APageLayoutHostDecidesWhereAPictureShowsAndAtWhatZoom)
{
    // The host shows every page at half size on its own control, so a picture below the viewer's client
    // area still shows there.
    struct LayoutHost final : IQXPaginexInterface {
        std::vector<bool> Asked;
        // The visible argument is what the viewer found, and the return value overrides it. The
        // rectangle and the zoom are changed in place.
        bool AdjustAnimation(TCustomQXData*, fw::TRectF& clientRect, float& zoomPercent, bool visible) override
        {
            Asked.push_back(visible);
            clientRect
                = fw::TRectF{clientRect.Left / 2, clientRect.Top / 2, clientRect.Right / 2, clientRect.Bottom / 2};
            zoomPercent = 50;
            return true;
        }
    } host;
    TQXGraphicItemInfo* grid = AddGrid(2, 10);
    AddLines(100);
    Viewer->Format();
    Viewer->ScrollToPosition(Viewer->GetDocumentHeight(), false);
    Viewer->OnGetPaginexInterface = [&](fw::TObject*, IQXPaginexInterface*& given) { given = &host; };

    TQXAnimator& animator = *grid->Animator();
    // This call asks the host and also stores the rectangles and the zoom that the checks below
    // read, so it must come first.
    EXPECT_TRUE(animator.IsVisible());
    EXPECT_EQ(host.Asked, std::vector<bool>{false}) << "the viewer's own answer is offered";
    EXPECT_FLOAT_EQ(animator.FZoomPercent, 50);
    EXPECT_FLOAT_EQ(animator.FPGXClientRect.Top, animator.FQXClientRect.Top / 2);
    EXPECT_FLOAT_EQ(animator.FPGXClientRect.Right, animator.FQXClientRect.Right / 2);
    // Without a host the viewer's own answer counts again, and the picture is scrolled out of
    // view.
    Viewer->OnGetPaginexInterface = nullptr;
    EXPECT_FALSE(animator.IsVisible());
}

TEST_F(Animation, TheBackgroundUnderAPictureIsItsOwnColourOrTheDocuments)
{
    TQXGraphicItemInfo* grid = AddGrid(2, 10);
    Viewer->SetColor(0xFF00FF00);
    Viewer->Format();
    // Starts out non-null so that the check for null shows MakeBackground clearing it: a plain
    // colour needs no bitmap.
    fw::Owned<TQXRasterGraphicFM> bitmap = fw::Make<TQXRasterGraphicFM>();
    fw::TAlphaColor color = 0;
    grid->Animator()->MakeBackground(bitmap, color);
    EXPECT_EQ(color, 0xFF00FF00);
    EXPECT_EQ(bitmap, nullptr);
    grid->BackgroundColor = 0xFF123456;
    grid->Animator()->MakeBackground(bitmap, color);
    EXPECT_EQ(color, 0xFF123456);
}

TEST_F(Animation, TheExportFrameIsTheFirstOne)
{
    TQXGraphicItemInfo* grid = AddGrid(2, 10);
    Viewer->Format();
    Viewer->StartAnimation();
    Host.Advance(100);
    TQXAnimator& animator = *grid->Animator();
    // The picture must stand on its second, blue frame, or a red export would prove nothing.
    ASSERT_EQ(animator.FrameIndex, 1);
    int w = 0;
    int h = 0;
    animator.GetExportImageSize(w, h);
    EXPECT_EQ(w, 10);
    EXPECT_EQ(h, 10);
    EXPECT_TRUE(animator.SpecialDocXSaving() && animator.SpecialHTMLSaving() && animator.ExportIgnoresScale());
    auto frame = fw::Make<TQXRasterGraphicFM>();
    frame->Bitmap().SetSize(w, h);
    TQXGraphicInterface& gi = Style->GetGraphicInterface();
    fw::Owned<TQXFMXCanvas> canvas = gi.InitDrawing(&frame->Canvas(), false);
    animator.DrawForExport(*canvas);
    // Drawing is closed and the canvas handed back before the pixel is read.
    gi.DoneDrawing(std::move(canvas), false);
    EXPECT_EQ(frame->Bitmap().Pixel(5, 5), Red);
    // Exporting must not disturb the animation that is playing on screen.
    EXPECT_EQ(animator.FrameIndex, 1);
}

TEST_F(Animation, APictureBelowAParagraphThatGrowsIsFoundWhereItNowStands)
{
    Viewer->AddNL(u"first", 0, 0);
    Viewer->AddNL(u"second", 0, 0);
    TQXGraphicItemInfo* grid = AddGrid(2, 10);
    Viewer->AddNL(u"third", 0, 0);
    Viewer->Format();
    ASSERT_NE(grid->Animator(), nullptr);
    std::u16string longText;
    for (int i = 0; i < 60; ++i)
        longText += u"word ";
    Viewer->QXData()->SetItemTextW(0, longText);
    // Formats the first paragraph alone, so the items below it are moved and not laid out again.
    Viewer->QXData()->FormatParas(0, 0, 0, false);

    // Called for its effect: it refreshes the stored rectangle, and its answer is not needed.
    grid->Animator()->IsVisible();
    const fw::TRectF after = grid->Animator()->FQXQXDataRect;
    // A full layout gives the reference position, which the partial one must match.
    Viewer->Format();
    grid->Animator()->IsVisible();
    EXPECT_EQ(after.Left, grid->Animator()->FQXQXDataRect.Left);
    EXPECT_FLOAT_EQ(after.Top, grid->Animator()->FQXQXDataRect.Top);
}

} // namespace
} // namespace folian::testing
