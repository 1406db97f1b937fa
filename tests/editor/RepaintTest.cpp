// What a key repaints: only the region it invalidated, which must hold all that the key changed on the screen.

#include "EditorFixture.h"

#include "spelling/fmxQXThread.h"

#include "style/fmxQXStyle.ParaStyles.h"

#include <chrono>
#include <ostream>
#include <string>
#include <vector>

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

/// One document that keys are typed into: its paragraphs, how far it is scrolled, where the caret stands.
struct RepaintCase {
    const char* Name;
    std::vector<std::u16string> Paragraphs;
    float Scroll = 0;
    int CaretItemNo = 0;
    bool FramedParagraphs = false; ///< every second paragraph has a border and a background
};

void PrintTo(const RepaintCase& c, std::ostream* out)
{
    *out << c.Name;
}

std::vector<std::u16string> ManyParagraphs()
{
    std::vector<std::u16string> paragraphs;
    for (int i = 0; i < 40; ++i)
        paragraphs.push_back(u"paragraph of tne document with enough wrds to wrap onto a second line here");
    return paragraphs;
}

class RepaintTest : public EditorTest, public ::testing::WithParamInterface<RepaintCase> { };

TEST_P(RepaintTest, AKeyRepaintsAllThatItChangedAndNoMore)
{
    const RepaintCase& c = GetParam();
    Form->SetBounds(0, 0, 300, 200);
    Editor->SetBounds(0, 0, 300, 200);
    Editor->SetSpellingCheckEvent(
        [](fw::TObject*, const TQXUnicodeString& word, int, bool& misspelled) { misspelled = word.size() % 2 == 1; });
    int framed = 0;
    if (c.FramedParagraphs) {
        TParaInfo* para = Style->ParaStyles()->Add();
        para->Assign(Style->ParaStyles()->Items(0));
        para->Standard = false;
        para->Border()->Style = qxbSingle;
        para->Background()->Color = 0xFFFFFF00;
        framed = Style->ParaStyles()->Count() - 1;
    }
    Editor->SetStyle(Style.get());
    for (std::size_t i = 0; i < c.Paragraphs.size(); ++i)
        Editor->AddNL(c.Paragraphs[i], 0, i % 2 == 1 ? framed : 0);
    Editor->Format();
    Editor->SetFocus();
    Editor->StartLiveSpelling();
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (Editor->WordEnumThread()->WorkingStatus() != qxtwsPaused && std::chrono::steady_clock::now() < deadline)
        fw::CheckSynchronize(5);
    Editor->SetVScrollPos(c.Scroll);
    Data().SetSelectionBounds(c.CaretItemNo, 10, c.CaretItemNo, 10);
    if (c.Scroll > 0) {
        ASSERT_LT(Data().GetFirstItemVisible(), c.CaretItemNo) << "paragraphs above the caret's stay on the screen";
        ASSERT_GT(Data().GetLastItemVisible(), c.CaretItemNo) << "and paragraphs below it";
    }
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

// Below the first screen the key's area lies between lines that it leaves alone, above and below.
INSTANTIATE_TEST_SUITE_P(Documents, RepaintTest,
    ::testing::Values(RepaintCase{.Name = "ThreeParagraphs",
                          .Paragraphs = {u"teh cat wrd and a paragraph long enough to wrap onto a second line of this "
                                         u"editor",
                              u"a second paragraph with sme marks", u"the last one"}},
        RepaintCase{.Name = "ScrolledToTheMiddle", .Paragraphs = ManyParagraphs(), .Scroll = 600, .CaretItemNo = 19},
        RepaintCase{.Name = "FramedParagraphs",
            .Paragraphs = ManyParagraphs(),
            .Scroll = 600,
            .CaretItemNo = 20,
            .FramedParagraphs = true}),
    [](const ::testing::TestParamInfo<RepaintCase>& param) { return std::string(param.param.Name); });

} // namespace
} // namespace folian::testing
