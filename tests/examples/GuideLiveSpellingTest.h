// The tests of the guide's "Live spelling". The section's samples, which tests/examples/guide-samples.sh takes
// from docs/guide.md as they stand there, come before them in the same source file.

#pragma once

#include "GuideFixture.h"
#include "items/fmxQXWordPainters.h"
#include "spelling/fmxQXThread.h"

#include <chrono>
#include <utility>
#include <vector>

namespace {

using Marks = std::vector<std::pair<int, int>>;

class GuideSpelling : public GuideTest {
protected:
    /// Lets the main thread take the checking thread's results until it has reached the document's end.
    bool WaitForMarks()
    {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        auto paused
            = [this] { return Editor->WordEnumThread() && Editor->WordEnumThread()->WorkingStatus() == qxtwsPaused; };
        do {
            fw::CheckSynchronize(5);
            if (std::chrono::steady_clock::now() > deadline)
                return false;
        } while (!paused());
        return true;
    }

    Marks MarksOf(int itemNo)
    {
        Marks marks;
        const TCustomQXItemInfo& item = *Editor->GetItem(itemNo);
        if (item.WordPaintList)
            for (const TQXWordPainter* painter : *item.WordPaintList)
                if (painter->InheritsFrom(TQXWordMisspellPainter::StaticClass()))
                    marks.emplace_back(painter->StartOffs, painter->Length);
        return marks;
    }

    fw::Owned<TQXSpellChecker> Checker = fw::Make<TQXSpellChecker>(nullptr);
};

TEST_F(GuideSpelling, MisspeltWordsAreMarkedAndTypingIsCheckedAgain)
{
    Editor->AddNL(u"The qick brown fox", 0, 0);
    Editor->Format();
    Editor->SetFocus();
    ASSERT_TRUE(StartSpelling(*Checker, *Editor)) << "libhunspell-1.7.so.0 or /usr/share/hunspell/en_US.dic missing";
    ASSERT_TRUE(WaitForMarks());
    EXPECT_EQ(MarksOf(0), (Marks{{5, 4}})); // "qick", from its first character

    Editor->SetSelectionBounds(0, Editor->GetOffsAfterItem(0), 0, Editor->GetOffsAfterItem(0));
    Driver.Type(u" jumsp over");
    ASSERT_TRUE(WaitForMarks());
    EXPECT_EQ(MarksOf(0), (Marks{{5, 4}, {20, 5}}));
}

} // namespace
