// The tests of the guide's "A chat". The section's samples, which tests/examples/guide-samples.sh takes
// from docs/guide.md as they stand there, come before them in the same source file.

#pragma once

#include "GuideFixture.h"

#include "chat/fmxQXChatFileItem.h"
#include "items/fmxQXItemTypes.h"

#include <string>
#include <vector>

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

TEST_F(GuideTest, AClickOnAFileInTheChatReachesItsHandler)
{
    auto chat = fw::Make<TQXChat>(nullptr);
    ShowConversation(*chat, *Editor);
    // The file of the second message, clicked, comes to the guide's handler as that file.
    int file = -1;
    ASSERT_TRUE(chat->GetMessagePartFirstItemNo(chat->GetMessageItemNo(1), u"file", file));
    while (file < Editor->QXData()->GetItemCount() && Editor->QXData()->GetItem(file)->StyleNo != qxikChatFile)
        ++file;
    ASSERT_LT(file, Editor->QXData()->GetItemCount()) << "no file item";
    fw::TCursor cursor = fw::crDefault;
    Editor->OnGetItemCursor(Editor, Editor->QXData(), file, cursor);
    EXPECT_EQ(cursor, fw::crHandPoint) << "a file can be clicked";
    ASSERT_TRUE(chat->OnClickFile);
    const TQXClickFileEvent guide = chat->OnClickFile;
    std::vector<std::u16string> clicked;
    chat->OnClickFile = [&](TQXChat* sender, TQXChatMessage* msg, int index) {
        clicked.push_back(std::u16string(msg->Files()->Items(index)->FileName));
        guide(sender, msg, index);
    };
    EXPECT_NO_THROW(Editor->OnQXMouseUp(Editor, fw::mbLeft, {}, file, 0, 0));
    EXPECT_EQ(clicked, std::vector<std::u16string>{u"/home/me/plans.pdf"});
    chat->SetChatFolian(nullptr);
}

} // namespace
