// Live spelling seen on screen: the marks that the thread makes are painted under the misspelt words.

#include "ViewerFixture.h"

#include "spelling/fmxQXThread.h"

#include <chrono>

namespace folian::testing {
namespace {

TEST_F(ViewerTest, LiveSpellingMarksArePaintedUnderMisspeltWords)
{
    // Two marks on one line, measured together: each lies under its own word, none under the word between.
    Viewer->SetStyle(Style.get());
    Viewer->SetSpellingCheckEvent([](fw::TObject*, const TQXUnicodeString& word, int, bool& misspelled) {
        misspelled = word == u"teh" || word == u"wrd";
    });
    Viewer->AddNL(u"teh cat wrd", 0, 0);
    Viewer->Format();
    const fw::TBitmap before = Render();
    Viewer->StartLiveSpelling();
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (Viewer->WordEnumThread()->WorkingStatus() != qxtwsPaused && std::chrono::steady_clock::now() < deadline)
        fw::CheckSynchronize(5);
    ASSERT_EQ(Viewer->WordEnumThread()->WorkingStatus(), qxtwsPaused);
    const fw::TBitmap after = Render();

    // The pixels that changed lie below the misspelt words only.
    float firstEnd = 0;
    float secondStart = 0;
    float secondEnd = 0;
    float top = 0;
    float bottom = 0;
    Viewer->QXData()->GetCoordsOf(0, 4, firstEnd, top, bottom);
    Viewer->QXData()->GetCoordsOf(0, 9, secondStart, top, bottom);
    Viewer->QXData()->GetCoordsOf(0, 12, secondEnd, top, bottom);
    const fw::TPointF origin = Viewer->Position();
    int changedFirst = 0;
    int changedSecond = 0;
    for (int y = 0; y < after.Height(); ++y)
        for (int x = 0; x < after.Width(); ++x)
            if (after.Pixel(x, y) != before.Pixel(x, y)) {
                const auto fx = static_cast<float>(x) - origin.X;
                const bool underFirst = fx < firstEnd + 2;
                const bool underSecond = fx > secondStart - 2 && fx < secondEnd + 2;
                ++(underFirst ? changedFirst : changedSecond);
                EXPECT_TRUE(underFirst || underSecond) << x << "," << y;
                EXPECT_GT(static_cast<float>(y), origin.Y + top + (bottom - top) / 2) << x << "," << y;
            }
    EXPECT_GT(changedFirst, 0);
    EXPECT_GT(changedSecond, 0);
}

} // namespace
} // namespace folian::testing
