// Messages written into the viewer's document and changed there.

#include "chat/ChatFixture.h"

namespace folian::testing {
namespace {

TEST_F(ChatTest, Scratch)
{
    Chat->AddMessage(Ann, u"Hello Bob", At(5, 9));
    Chat->AddMessage(Ann, u"Are you there? See www.example.com now", At(5, 10));
    Chat->AddMessage(Bob, u"Yes.\nHere.", At(5, 11));
    Chat->AddMessage(Bob, u"Next day", At(6, 11));
    printf("%s\n", fw::UnicodeToUtf8(Describe()).c_str());
    ExpectConsistent();
    Render("scratch");
}

} // namespace
} // namespace folian::testing
