// What a key repaints: only the region it invalidated, which must hold all that the key changed on the screen.

#include "EditorFixture.h"

#include "spelling/fmxQXThread.h"

#include <chrono>

namespace folian::testing {
namespace {

/// How many pixels of the two differ; the first few are reported.
int DifferentPixels(const fw::TBitmap& shown, const fw::TBitmap& expected, const char* step)
{
    int wrong = 0;
    for (int y = 0; y < expected.Height(); ++y)
        for (int x = 0; x < expected.Width(); ++x)
            if (shown.Pixel(x, y) != expected.Pixel(x, y) && wrong++ < 3)
                ADD_FAILURE() << step << ": pixel " << x << "," << y;
    return wrong;
}

TEST_F(EditorTest, AKeyRepaintsAllThatItChangedAndNoMore)
{
    Form->SetBounds(0, 0, 300, 200);
    Editor->SetBounds(0, 0, 300, 200);
    Editor->SetSpellingCheckEvent(
        [](fw::TObject*, const TQXUnicodeString& word, int, bool& misspelled) { misspelled = word.size() % 2 == 1; });
    Load({u"teh cat wrd and a paragraph long enough to wrap onto a second line of this editor",
        u"a second paragraph with sme marks", u"the last one"});
    Editor->SetFocus();
    Editor->StartLiveSpelling();
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (Editor->WordEnumThread()->WorkingStatus() != qxtwsPaused && std::chrono::steady_clock::now() < deadline)
        fw::CheckSynchronize(5);
    Data().SetSelectionBounds(0, 10, 0, 10);
    fw::THeadlessWindow& window = *Host.WindowOf(*Form);
    window.Render();

    struct Step {
        const char* Name;
        std::uint16_t Key;
    };
    // A letter and a space rewrap the line, Enter moves every line below, Backspace joins them again.
    constexpr Step steps[] = {{"a letter", u'X'}, {"a space", fw::vk::Space}, {"Enter", fw::vk::Return},
        {"Backspace", fw::vk::Back}, {"Delete", fw::vk::Delete}, {"an arrow", fw::vk::Right}};
    for (const Step& step : steps) {
        Driver.Press(step.Key);
        for (int wait = 0; wait < 10; ++wait)
            fw::CheckSynchronize(5);
        const fw::TBitmap updated = window.Update();
        EXPECT_EQ(DifferentPixels(updated, window.Render(), step.Name), 0) << step.Name;
    }
}

} // namespace
} // namespace folian::testing
