// The tests of the guide's "Events". The section's samples, which tests/examples/guide-samples.sh takes
// from docs/guide.md as they stand there, come before them in the same source file.

#pragma once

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
