// The chat on its viewer: what attaching takes and detaching gives back, copying, clicks and the cursor.

#include "chat/ChatFixture.h"

#include "chat/fmxQXChatFileItem.h"
#include "framework/core/fwDateTimeFormat.h"
#include "platform/fmxQXClipboard.h"
#include "platform/linux/fmxQXClipboardLinuxFM.h"

namespace folian::testing {
namespace {

TEST(ChatAttaching, DetachingGivesBackWhatAttachingTook)
{
    fw::THeadlessHost host;
    auto form = fw::Make<fw::TForm>();
    auto* viewer = form->AddChild(fw::Make<TFolian>());
    auto style = fw::Make<TQXStyle>(nullptr);
    auto second = fw::Make<TQXStyle>(nullptr);
    viewer->SetOptions({qxoAllowSelection, qxoAutoCopyText, qxoAutoCopyRTF});
    int hostCopies = 0, hostParaBacks = 0;
    viewer->Events.OnCopy = [&](fw::TObject*) { ++hostCopies; };
    style->OnDrawParaBack = [&](TQXStyle*, TQXFMXCanvas*, int, const fw::TRectF&, bool&) { ++hostParaBacks; };
    auto chat = fw::Make<TQXChat>(nullptr);

    // Attached without a style sheet, the sheet assigned later is hooked.
    chat->SetChatFolian(viewer);
    EXPECT_EQ(viewer->Options(), TQXOptions{qxoAllowSelection});
    viewer->SetStyle(style.get());
    EXPECT_TRUE(style->ParaBackAroundContent());
    bool doDefault = true;
    style->OnDrawParaBack(style.get(), nullptr, 0, {}, doDefault);
    EXPECT_EQ(hostParaBacks, 0);
    // Replacing the sheet gives the old one back its handler and setting, and hooks the new one.
    viewer->SetStyle(second.get());
    EXPECT_FALSE(style->ParaBackAroundContent());
    style->OnDrawParaBack(style.get(), nullptr, 0, {}, doDefault);
    EXPECT_EQ(hostParaBacks, 1);
    EXPECT_TRUE(second->ParaBackAroundContent());
    EXPECT_TRUE(bool(second->OnStyleHoverSensitive));

    chat->SetChatFolian(nullptr);
    EXPECT_EQ(viewer->Options(), (TQXOptions{qxoAllowSelection, qxoAutoCopyText, qxoAutoCopyRTF}));
    EXPECT_FALSE(second->ParaBackAroundContent());
    EXPECT_FALSE(bool(second->OnStyleHoverSensitive));
    viewer->Events.OnCopy(viewer);
    EXPECT_EQ(hostCopies, 1);
    EXPECT_FALSE(bool(viewer->OnQXMouseUp));

    // A viewer freed while attached detaches first.
    chat->SetChatFolian(viewer);
    form.reset();
    EXPECT_EQ(chat->ChatFolian(), nullptr);
}

class ChatUse : public ChatTest {
protected:
    ChatUse() : Previous(QXSetClipboard(fw::Make<TQXFMXLinuxClipboard>())) { }
    ~ChatUse() override { QXSetClipboard(std::move(Previous)); }

    std::string Clipboard() { return Host.ClipboardData("text/plain;charset=utf-8").value_or("<absent>"); }
    void Click(int itemNo) { Viewer->OnQXMouseUp(Viewer, fw::mbLeft, {}, itemNo, 0, 0); }

    fw::Owned<TQXFMXClipboard> Previous;
};

TEST_F(ChatUse, CopyingMessages)
{
    const fw::TDateTime t = At(5, 9);
    Chat->AddMessage(Ann, u"Hello there", t);
    Chat->AddMessage(Bob, u"General Kenobi", t);
    const fw::TFormatSettings& f = fw::TFormatSettings::Default();
    const std::string stamp = fw::UnicodeToUtf8(
        fw::FormatDateTime(f.ShortDateFormat, t, f) + u" " + fw::FormatDateTime(f.ShortTimeFormat, t, f));

    // Without a selection the highlighted message is copied.
    Chat->SetHighlightedMessage(Msg(1));
    Chat->CopyToClipboard(true);
    EXPECT_EQ(Clipboard(), "Bob, [" + stamp + "]\r\nGeneral Kenobi");

    // A selection inside one message: its text alone.
    const int text = Chat->GetMessageTextItemNo(0);
    Viewer->SetSelectionBounds(text, 1, text, 6);
    Chat->CopyToClipboard(true);
    EXPECT_EQ(Clipboard(), "Hello");

    // Across two messages: both entries, and the selection grows to their paragraphs.
    const int second = Chat->GetMessageTextItemNo(1);
    Viewer->SetSelectionBounds(text, 3, second, 3);
    Chat->CopyToClipboard(true);
    EXPECT_EQ(Clipboard(), "Ann, [" + stamp + "]\r\nHello there\r\n\r\nBob, [" + stamp + "]\r\nGeneral Kenobi");
    int s = 0, so = 0, e = 0, eo = 0;
    Viewer->GetSelectionBounds(s, so, e, eo, true);
    EXPECT_EQ(s, Chat->GetMessageItemNo(0));
    EXPECT_EQ(e, Data().GetItemCount() - 1);
    EXPECT_EQ(Chat->GetSelectedMessage(), nullptr);
    int first = -1, last = -1;
    EXPECT_TRUE(Chat->GetRangeOfSelectedMessages(first, last));
    EXPECT_EQ(first, 0);
    EXPECT_EQ(last, 1);
}

TEST_F(ChatUse, ClicksReachTheirEvents)
{
    TQXChatMessage* source = Chat->AddMessage(Ann, u"see www.example.com", At(5, 9));
    auto files = fw::Make<TQXChatMessageExtraFiles>();
    files->AddFile(u"a.txt", u"", 1);
    files->AddFile(u"b.txt", u"", 2);
    Chat->AddMessage(Bob, u"files", At(5, 10), files.release());
    Chat->AddMessage(Ann, u"reply", At(5, 11), fw::Make<TQXChatMessageExtraQuote>(source, u"", nullptr).release());
    std::vector<std::string> events;
    Chat->OnClickUser = [&](TQXChat*, TQXChatUser* user) { events.push_back("user " + fw::UnicodeToUtf8(user->Name)); };
    Chat->OnClickFile
        = [&](TQXChat*, TQXChatMessage*, int index) { events.push_back("file " + std::to_string(index)); };
    Chat->OnClickLink = [&](TQXChat*, TCustomQXFormattedData*, int) { events.push_back("link"); };
    Chat->OnClickDate = [&](TQXChat*, fw::TDateTime date) {
        events.push_back(date == fw::EncodeDate(2025, 3, 5) ? "date" : "wrong date");
    };

    const int annFirst = Chat->GetMessageItemNo(0);
    Click(annFirst - 1); // the date line
    Click(annFirst); // Ann's name
    Click(annFirst + 2); // the address
    int filePart = -1;
    Chat->GetMessagePartFirstItemNo(Chat->GetMessageItemNo(1), u"file", filePart);
    Click(filePart + 2);
    EXPECT_EQ(events, (std::vector<std::string>{"date", "user Ann", "link", "file 1"}));

    // The quoted name scrolls to the quoted message instead of raising the user event.
    int quote = -1;
    Chat->GetMessageQuotePartFirstItemNo(Chat->GetMessageItemNo(2), quote);
    events.clear();
    Click(quote + 1);
    EXPECT_TRUE(events.empty());
    fw::TCursor cursor = fw::crDefault;
    Viewer->OnGetItemCursor(Viewer, &Data(), quote + 1, cursor);
    EXPECT_EQ(cursor, fw::crHandPoint);

    // With a selection a click does nothing.
    Viewer->SelectAll();
    Click(annFirst);
    EXPECT_TRUE(events.empty());
    Viewer->Deselect();

    // A handler may delete its message: the chat touches nothing of it afterwards.
    Chat->OnClickUser = [&](TQXChat* chat, TQXChatUser*) { chat->DeleteMessage(0); };
    Click(Chat->GetMessageItemNo(0));
    EXPECT_EQ(Chat->Messages()->Count(), 2);
    EXPECT_EQ(Msg(1)->Quote()->Msg(), nullptr);
    Chat->OnClickUser = [&](TQXChat* chat, TQXChatUser*) { chat->ClearMessages(); };
    Click(Chat->GetMessageItemNo(0));
    EXPECT_EQ(Chat->Messages()->Count(), 0);
    EXPECT_EQ(Data().GetItemCount(), 0);
}

} // namespace
} // namespace folian::testing

namespace folian::testing {
namespace {

TEST_F(ChatTest, ScrollingToMessages)
{
    for (int i = 0; i < 30; ++i)
        Chat->AddMessage(i % 2 ? Bob : Ann, u"message", At(5));
    TQXUnicodeString tall;
    for (int i = 0; i < 60; ++i)
        tall += u"line\n";
    TQXChatMessage* big = Chat->InsertMessage(10, Ann, tall, At(5));
    Viewer->Format();
    // A message taller than the view shows its top at the top.
    Chat->ScrollToMessage(big);
    float left = 0, top = 0;
    Viewer->GetItemClientCoords(Chat->GetMessageItemNo(big), left, top);
    EXPECT_NEAR(top, 0, 30);
    // The first visible message is the tall one, or the one whose end shows above it.
    const TQXChatMessage* firstVisible = Chat->GetFirstVisibleMessage();
    EXPECT_TRUE(firstVisible == big || firstVisible == Msg(9));
    // One that fits is centred.
    Chat->ScrollToMessage(25);
    Viewer->GetItemClientCoords(Chat->GetMessageItemNo(25), left, top);
    EXPECT_GT(top, Viewer->ClientHeight() / 4);
    EXPECT_LT(top, Viewer->ClientHeight() / 2);

    // A copy of a message makes it again, with its settings.
    TQXChatMessageInsertionInfo data;
    Msg(3)->Id = "host-3";
    Msg(3)->GlobalIndex = 33;
    ASSERT_TRUE(Chat->GetMessageCopy(Msg(3), data));
    EXPECT_EQ(data.Extra, nullptr);
    TQXChatMessage* again = Chat->AddMessage(data);
    EXPECT_EQ(again->Id, "host-3");
    EXPECT_EQ(again->GlobalIndex, 33);
    EXPECT_EQ(again->Text(), u"message");
    ExpectConsistent();
}

} // namespace
} // namespace folian::testing
