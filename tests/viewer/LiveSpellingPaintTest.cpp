// Live spelling seen on screen: the marks that the thread makes are painted under the misspelt words.

#include "ViewerFixture.h"

#include "spelling/fmxQXThread.h"

#include <chrono>

namespace folian::testing {
namespace {

TEST_F(ViewerTest, LiveSpellingMarksArePaintedUnderMisspeltWords)
{
    Viewer->SetStyle(Style.get());
    Viewer->SetSpellingCheckEvent(
        [](fw::TObject*, const TQXUnicodeString& word, int, bool& misspelled) { misspelled = word == u"teh"; });
    Viewer->AddNL(u"teh cat", 0, 0);
    Viewer->Format();
    const fw::TBitmap before = Render();
    Viewer->StartLiveSpelling();
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (Viewer->WordEnumThread()->WorkingStatus() != qxtwsPaused && std::chrono::steady_clock::now() < deadline)
        fw::CheckSynchronize(5);
    ASSERT_EQ(Viewer->WordEnumThread()->WorkingStatus(), qxtwsPaused);
    const fw::TBitmap after = Render();

    // The pixels that changed lie below the first word only.
    float wordEnd = 0;
    float top = 0;
    float bottom = 0;
    Viewer->QXData()->GetCoordsOf(0, 4, wordEnd, top, bottom);
    const fw::TPointF origin = Viewer->Position();
    int changed = 0;
    for (int y = 0; y < after.Height(); ++y)
        for (int x = 0; x < after.Width(); ++x)
            if (after.Pixel(x, y) != before.Pixel(x, y)) {
                ++changed;
                EXPECT_LT(static_cast<float>(x), origin.X + wordEnd + 2) << x << "," << y;
                EXPECT_GT(static_cast<float>(y), origin.Y + top + (bottom - top) / 2) << x << "," << y;
            }
    EXPECT_GT(changed, 0);
}

} // namespace
} // namespace folian::testing
