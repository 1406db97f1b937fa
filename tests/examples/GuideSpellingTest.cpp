// The sample of the guide's "Live spelling", word for word (tests/examples/samples.sh checks that), after
// the headers it includes, and the test that types a misspelt word into an editor.

#include "editor/fmxFolianEdit.h"
#include "spelling/fmxQXSpellChecker.h"

using namespace folian;

/// Underlines the misspelt words of the editor in American English, and again as the user types; false
/// when the hunspell library or the dictionary is missing, and the editor goes on without marks.
bool StartSpelling(TQXSpellChecker& checker, TFolianEdit& editor)
{
    checker.SetLanguage(u"en_US"); // a dictionary of /usr/share/hunspell/
    if (!checker.IsAvailable())
        return false;
    checker.RegisterEditor(&editor); // the checker answers the editor's questions about words
    editor.SetCheckSpelling(true); // the context menu offers suggestions for a marked word
    checker.StartLiveSpelling(); // a thread goes through the document; its marks come on the main thread
    return true;
}

// ---- The test ----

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
