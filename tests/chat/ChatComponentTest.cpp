// The chat component's own side: the conversation it holds, its highlight and the search of message texts.

#include "chat/fmxQXChat.h"

#include <gtest/gtest.h>

#include <vector>

namespace folian {
namespace {

// Flattens a search result into message indices that can be compared directly. A search that finds
// nothing must answer null rather than an empty list, hence the check on `Count()`; null becomes
// an empty vector.
std::vector<int> Found(const TQXChat& chat, std::u16string_view text, int start, int maxCount, bool caseSensitive)
{
    std::vector<int> result;
    if (auto list = chat.FindMessages(text, start, maxCount, caseSensitive)) {
        EXPECT_GT(list->Count(), 0);
        for (int i = 0; i < list->Count(); ++i)
            result.push_back(list->Get(i));
    }
    return result;
}

// Holds five messages of one user, indices 0 to 4, without a viewer. The search cases name these
// indices, so reordering or adding texts changes what they expect; index 2 is empty and index 4 is
// deleted.
class ChatComponent : public ::testing::Test {
protected:
    ChatComponent() : Chat(fw::Make<TQXChat>(nullptr))
    {
        TQXChatUser* ann = Chat->Users()->Add();
        ann->Name = u"Ann";
        for (std::u16string_view text : {u"Hello World", u"hello again", u"", u"Bye, world", u"HELLO"}) {
            TQXChatMessage* msg = Chat->Messages()->Add();
            msg->SetUser(ann);
            msg->SetText(text);
        }
        Chat->Messages()->Items(4)->State = qxcmsDeleted;
    }

    fw::Owned<TQXChat> Chat;
};

TEST_F(ChatComponent, FindMessagesSearchesLiveTexts)
{
    using V = std::vector<int>;
    // A `MaxCount` of 0 sets no limit, while 2 stops "o" at {0, 1} although message 3 matches too.
    // A negative `Start` searches from the first message, and 5, one past the last index, finds
    // nothing.
    const struct {
        std::u16string_view Text;
        int Start;
        int MaxCount;
        bool CaseSensitive;
        V Expected;
    } cases[] = {
        {u"hello", 0, 0, false, V{0, 1}}, // the deleted "HELLO" is skipped
        {u"hello", 0, 0, true, V{1}},
        {u"WORLD", 0, 0, false, V{0, 3}},
        {u"world", 1, 0, false, V{3}},
        {u"o", 0, 1, false, V{0}},
        {u"o", 0, 2, false, V{0, 1}},
        {u"o", -3, 0, false, V{0, 1, 3}},
        {u"Ann", 0, 0, false, V{}}, // names are not searched
        {u"hello", 5, 0, false, V{}},
        {u"zzz", 0, 0, false, V{}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Found(*Chat, c.Text, c.Start, c.MaxCount, c.CaseSensitive), c.Expected)
            << std::string(c.Text.begin(), c.Text.end()) << " from " << c.Start;
}

TEST_F(ChatComponent, HighlightRaisesItsEventOnlyOnChange)
{
    int changes = 0;
    // Counts the changes: the repeated `SetHighlightedMessage(second)` leaves the count at 1, and
    // replacing the messages below brings it to 2.
    Chat->OnHighlightedMessageChange = [&](fw::TObject* sender) {
        EXPECT_EQ(sender, Chat.get());
        ++changes;
    };
    TQXChatMessage* second = Chat->Messages()->Items(1);
    Chat->SetHighlightedMessage(second);
    Chat->SetHighlightedMessage(second);
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(Chat->HighlightedMessage(), second);

    // Copying messages in clears the highlight; a freed message reads as no highlight.
    auto copy = fw::Make<TQXChatMessageCollection>();
    // The messages go through a separate collection, so the chat is not assigned its own list. The
    // count of 5 afterwards shows that the incoming messages replace the old ones instead of being
    // appended.
    copy->Assign(Chat->Messages());
    Chat->SetMessages(copy.get());
    EXPECT_EQ(Chat->HighlightedMessage(), nullptr);
    EXPECT_EQ(changes, 2);
    EXPECT_EQ(Chat->Messages()->Count(), 5);
    Chat->SetHighlightedMessage(Chat->Messages()->Items(0));
    Chat->Messages()->Delete(0);
    EXPECT_EQ(Chat->HighlightedMessage(), nullptr);
}

TEST_F(ChatComponent, SettingsBelongToTheChat)
{
    for (const fw::TPersistent* group :
        std::initializer_list<const fw::TPersistent*>{Chat->Texts(), Chat->DateLine(), Chat->FileIcons(), Chat->Fonts(),
            Chat->MessageStatusLine(), Chat->Callout(), Chat->Quote(), Chat->UserPicture()})
        EXPECT_EQ(group->GetOwner(), Chat.get()) << group->ClassName();
    EXPECT_EQ(Chat->Users()->GetOwner(), Chat.get());
    EXPECT_EQ(Chat->Messages()->GetOwner(), Chat.get());

    auto texts = fw::Make<TQXChatUITexts>(nullptr);
    texts->SetText(qxctidGB, u"GiB");
    // The chat takes over the contents and keeps its own object, so the changed "GiB" shows up in
    // the formatted size: 1073741824 is 1024 cubed, giving "1.00 GiB". A negative size formats as
    // empty text.
    Chat->SetTexts(texts.get());
    EXPECT_NE(Chat->Texts(), texts.get());
    EXPECT_EQ(Chat->FormatFileSize(1073741824), u"1.00 GiB");
    EXPECT_EQ(Chat->FormatFileSize(-1), u"");
}

} // namespace
} // namespace folian
