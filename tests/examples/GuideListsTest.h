// The tests of the guide's "Lists". The section's samples, which tests/examples/guide-samples.sh takes from
// docs/guide.md as they stand there, come before them in the same source file.

#pragma once

#include "GuideFixture.h"

namespace {

TEST_F(GuideTest, NumbersTheEntriesOfAListOnFromEachOther)
{
    const int listNo = AddNumberedList(*Style);
    Editor->AddNL(u"Before the list.", 0, 0);
    AddEntries(*Editor, listNo, {u"one", u"two"});
    AddEntries(*Editor, listNo, {u"three"});
    Editor->Format();
    EXPECT_EQ(Text(*Editor), "Before the list.\r\n1. one\r\n2. two\r\n3. three");
    for (int itemNo : {1, 3, 5}) {
        int list = -1;
        int level = -1;
        int startFrom = 0;
        bool reset = true;
        Editor->GetListMarkerInfo(itemNo, list, level, startFrom, reset);
        EXPECT_EQ(list, listNo) << itemNo;
        EXPECT_EQ(level, 0) << itemNo;
        EXPECT_FALSE(reset) << itemNo;
    }
}

} // namespace
