// The tests of the guide's "A chat". The section's samples, which tests/examples/guide-samples.sh takes
// from docs/guide.md as they stand there, come before them in the same source file.

#pragma once

#include "GuideFixture.h"

namespace {

TEST_F(GuideTest, AChatShowsItsMessagesAsBalloons)
{
    auto chat = fw::Make<TQXChat>(nullptr);
    ShowConversation(*chat, *Editor);
    ASSERT_EQ(chat->Messages()->Count(), 3);
    // Three messages, each one paragraph, after one date line.
    for (int i = 0; i < 3; ++i)
        EXPECT_GE(chat->GetMessageItemNo(i), 1);
    EXPECT_EQ(chat->GetAutoQuote(chat->Messages()->Items(0)), u"Did you get the plans?...");
    chat->SetChatFolian(nullptr);
}

} // namespace
