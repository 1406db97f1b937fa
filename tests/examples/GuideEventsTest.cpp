// The sample of the guide's "Events", word for word (tests/examples/samples.sh checks that), after the
// headers it includes, and the test that runs it as a reader would.

#include "editor/fmxFolianEdit.h"

using namespace folian;

/// Counts what a window counts to keep its title and commands in step with the editor.
struct EditorWatch {
    int Changes = 0;
    int CaretMoves = 0;

    void Attach(TFolianEdit& editor)
    {
        editor.OnChange = [this](fw::TObject*) { ++Changes; };
        editor.OnCaretMove = [this](fw::TObject*) { ++CaretMoves; };
    }
};

// ---- The tests ----

#include "GuideFixture.h"

namespace {

TEST_F(GuideTest, EventsFollowTypingAndUndo)
{
    Editor->AddNL(u"abc", 0, 0);
    Editor->Format();
    EditorWatch watch;
    watch.Attach(*Editor);
    Editor->SetFocus();
    Driver.Type(u"x");
    EXPECT_EQ(watch.Changes, 1);
    EXPECT_GE(watch.CaretMoves, 1);
    EXPECT_EQ(Text(*Editor), "xabc");
    Editor->Undo();
    EXPECT_EQ(Text(*Editor), "abc");
    EXPECT_EQ(watch.Changes, 2);
}

} // namespace
