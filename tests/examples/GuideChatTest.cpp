// The sample of the guide's "A chat", word for word (tests/examples/samples.sh checks that), after the
// headers it includes, and the test that runs it as a reader would.

#include "chat/fmxQXChat.h"
#include "viewer/fmxFolian.h"

using namespace folian;

/// Turns a viewer into a conversation of two people, one message of them with a file.
void ShowConversation(TQXChat& chat, TCustomFolian& viewer)
{
    chat.SetChatFolian(&viewer); // the viewer needs its style sheet already
    chat.AddStyles();
    TQXChatUser* ann = chat.Users()->Add();
    ann->Name = u"Ann";
    TQXChatUser* me = chat.Users()->Add();
    me->Name = u"Me";
    me->IsRightSide = true;
    me->FillColor = 0xFFDCF8C6;

    const fw::TDateTime now = fw::Now();
    TQXChatMessage* question = chat.AddMessage(ann, u"Did you get the plans? See www.example.com", now);
    auto files = fw::Make<TQXChatMessageExtraFiles>(); // the chat frees it once the message is added
    files->AddFile(u"plans.pdf", u"/home/me/plans.pdf", 48213);
    files->AssignDefaultFileTypes();
    chat.AddMessage(me, u"Here they are.", now, files.release());
    chat.AddMessage(me, u"Yes!", now, fw::Make<TQXChatMessageExtraQuote>(question, u"", nullptr).release());

    chat.OnClickFile = [](TQXChat*, TQXChatMessage* msg, int index) {
        const TQXChatFileItem* file = msg->Files()->Items(index);
        (void)file; // open file->FileName, say
    };
}

// ---- The test ----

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
