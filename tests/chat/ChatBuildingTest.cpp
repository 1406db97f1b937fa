// Messages written into the viewer's document and changed there: runs, names and date lines, quotes,
// files, pictures and links, and the document kept in step with the collection.

#include "chat/ChatFixture.h"

#include "chat/fmxQXChatFileItem.h"
#include "framework/drawing/fwBitmap.h"
#include "items/fmxQXItem.Pictures.h"

#include <vector>

namespace folian::testing {
namespace {

/// A picture of `width` by `height` pixels.
fw::Owned<TQXGraphicFM> Picture(int width, int height)
{
    fw::TBitmap bitmap(width, height);
    bitmap.Clear(0xFF3070C0);
    return fw::Make<TQXRasterGraphicFM>(bitmap);
}

TEST_F(ChatTest, RunsOfOneUserShareTheNameAndTheDateLine)
{
    Chat->AddMessage(Ann, u"one", At(5, 9));
    Chat->AddMessage(Ann, u"two", At(5, 10));
    Chat->AddMessage(Ann, u"three", At(6, 10));
    EXPECT_EQ(Describe(), u"|March 5, 2025#date|Ann#name /one#text|two#text|March 6, 2025#date|Ann#name /three#text");
    const TQXMessageParaStyles& left = Chat->LeftAlignedParaStyles();
    // The first message of a run without a date line before it alone takes the first-message style.
    EXPECT_EQ(Data().GetItemPara(Chat->GetMessageItemNo(0)), left.MessageParaNo);
    EXPECT_EQ(Data().GetItemPara(Chat->GetMessageItemNo(1)), left.MessageParaNo);
    EXPECT_EQ(Data().GetItemPara(Chat->GetMessageItemNo(2)), left.MessageParaNo);

    // Bob between Ann's two messages of the 5th: Ann's second gets her name back, in the first-message style.
    Chat->InsertMessage(1, Bob, u"bob", At(5, 9));
    EXPECT_EQ(Describe(),
        u"|March 5, 2025#date|Ann#name /one#text|Bob#name /bob#text|Ann#name /two#text|March 6, 2025#date|Ann#name "
        u"/three#text");
    EXPECT_EQ(Data().GetItemPara(Chat->GetMessageItemNo(1)), Chat->RightAlignedParaStyles().FirstMessageParaNo);
    EXPECT_EQ(Data().GetItemPara(Chat->GetMessageItemNo(2)), left.FirstMessageParaNo);
    ExpectConsistent();

    Chat->DeleteMessage(1);
    EXPECT_EQ(Describe(), u"|March 5, 2025#date|Ann#name /one#text|two#text|March 6, 2025#date|Ann#name /three#text");
    EXPECT_EQ(Data().GetItemPara(Chat->GetMessageItemNo(1)), left.MessageParaNo);
    // The only message of a day goes with its date line.
    Chat->DeleteMessage(2);
    EXPECT_EQ(Describe(), u"|March 5, 2025#date|Ann#name /one#text|two#text");
    ExpectConsistent();
    // Two months, both on the 5th.
    Chat->AddMessage(Ann, u"april", fw::EncodeDate(2025, 4, 5));
    EXPECT_EQ(Chat->GetMessagePartNameFromItem(Chat->GetMessageItemNo(2) - 1), u"date");
}

TEST_F(ChatTest, InsertingAtTheFrontTakesOverTheDateLine)
{
    Chat->AddMessage(Ann, u"later", At(5, 12));
    Chat->InsertMessage(0, Ann, u"earlier", At(5, 9));
    EXPECT_EQ(Describe(), u"|March 5, 2025#date|Ann#name /earlier#text|later#text");
    Chat->InsertMessage(0, Bob, u"the day before", At(4, 9));
    EXPECT_EQ(Describe(),
        u"|March 4, 2025#date|Bob#name /the day before#text|March 5, 2025#date|Ann#name /earlier#text|later#text");
    ExpectConsistent();
}

TEST_F(ChatTest, TextsWithAddressesAndBreaks)
{
    const struct {
        std::u16string_view Text;
        std::u16string_view Expected;
    } cases[] = {
        {u"see www.example.com now", u"|see #text+www.example.com+ now"},
        {u"look:\nwww.example.com", u"|look:#text /www.example.com"},
        // Paragraph and page breaks are line breaks of the one message paragraph.
        {u"a\u2029b\fc", u"|a#text /b /c"},
        // A leading byte-order mark is text.
        {u"\uFFFEab", u"|\uFFFEab#text"},
    };
    for (const auto& c : cases) {
        Chat->ClearMessages();
        Chat->AddMessage(Ann, u"x", At(5));
        const int before = Data().GetItemCount();
        Chat->AddMessage(Ann, c.Text, At(5));
        // Only the second message's paragraph is compared.
        std::u16string tail;
        for (int i = before; i < Data().GetItemCount(); ++i) {
            tail += Data().IsParaStart(i) ? u"|" : Data().IsFromNewLine(i) ? u" /" : u"+";
            tail += Data().GetItemTextW(i);
            if (const std::u16string part = Chat->GetMessagePartNameFromItem(i); !part.empty())
                tail += u"#" + part;
        }
        EXPECT_EQ(tail, c.Expected) << fw::UnicodeToUtf8(c.Text);
        const int linkItem = before + 1;
        if (c.Text.starts_with(u"see")) {
            EXPECT_EQ(Data().GetItem(linkItem)->StyleNo, Chat->LinkStyleNo());
        }
        ExpectConsistent();
    }
}

TEST_F(ChatTest, MessagesThatWouldShowNothingAreRefused)
{
    EXPECT_EQ(Chat->AddMessage(Ann, u"", At(5)), nullptr);
    TQXChatMessage* source = Chat->AddMessage(Ann, u"source", At(5));
    auto quote = fw::Make<TQXChatMessageExtraQuote>(source, u"", nullptr);
    EXPECT_EQ(Chat->AddMessage(Bob, u"", At(5), quote.get()), nullptr); // a quote alone is no message
    auto noFiles = fw::Make<TQXChatMessageExtraFiles>();
    noFiles->AutoDestroy = false;
    EXPECT_EQ(Chat->AddMessage(Bob, u"", At(5), noFiles.get()), nullptr);
    EXPECT_EQ(Chat->Messages()->Count(), 1);
    ExpectConsistent();
}

TEST_F(ChatTest, ExcerptsFollowTheirSource)
{
    TQXChatMessage* longLine = Chat->AddMessage(Ann, u"This first line is rather long indeed", At(5));
    TQXChatMessage* twoLines = Chat->AddMessage(Ann, u"Short\nsecond line", At(5));
    auto files = fw::Make<TQXChatMessageExtraFiles>();
    files->AddFile(u"a.txt", u"", 10);
    files->AddFile(u"b.zip", u"", 2048);
    TQXChatMessage* withFiles = Chat->AddMessage(Ann, u"", At(5), files.release());
    EXPECT_EQ(Chat->GetAutoQuote(longLine), u"This first line is rat...");
    EXPECT_EQ(Chat->GetAutoQuote(longLine).size(), 25u);
    EXPECT_EQ(Chat->GetAutoQuote(twoLines), u"Short...");
    EXPECT_EQ(Chat->GetAutoQuote(withFiles), u"a.txt, b.zip");
    EXPECT_EQ(Chat->GetAutoQuote(longLine, 0), u"This first line is rather long indeed");

    Chat->AddMessage(Bob, u"reply", At(5), fw::Make<TQXChatMessageExtraQuote>(longLine, u"", nullptr).release());
    Chat->AddMessage(
        Bob, u"words", At(5), fw::Make<TQXChatMessageExtraQuote>(longLine, u"rather long", nullptr).release());
    const auto quoteText = [&](int index) {
        int first = -1;
        Chat->GetMessageQuotePartFirstItemNo(Chat->GetMessageItemNo(index), first);
        return Data().GetItemTextW(first + 2) + Data().GetItemTextW(first + 3);
    };
    EXPECT_EQ(quoteText(3), u"This first line is rat...");
    EXPECT_EQ(quoteText(4), u"\u201Crather long");

    // Moving the source keeps both quotes' links; the quotation keeps its words.
    ASSERT_TRUE(Chat->MoveMessage(0, 2));
    TQXChatMessage* moved = Msg(2);
    EXPECT_EQ(Msg(3)->Quote()->Msg(), moved);
    EXPECT_EQ(Msg(4)->Quote()->Msg(), moved);
    EXPECT_EQ(quoteText(4), u"\u201Crather long");
    // A quoter moved away and back is rebuilt and still follows its source.
    ASSERT_TRUE(Chat->MoveMessage(3, 0));
    ASSERT_TRUE(Chat->MoveMessage(0, 3));
    EXPECT_EQ(Msg(3)->Quote()->Msg(), moved);
    ExpectConsistent();

    // A changed source changes the excerpt; a deleted one turns it into the deleted-message text.
    ASSERT_TRUE(Chat->ChangeMessageText(moved, u"Changed", -1));
    EXPECT_EQ(quoteText(3), u"Changed");
    Chat->DeleteMessage(moved);
    EXPECT_EQ(quoteText(2), u"Deleted message");
    int first = -1;
    Chat->GetMessageQuotePartFirstItemNo(Chat->GetMessageItemNo(2), first);
    EXPECT_EQ(Data().GetItem(first + 2)->StyleNo, Chat->DeletedMessageStyleNo());
    // The quotation is restyled, its words stay.
    Chat->GetMessageQuotePartFirstItemNo(Chat->GetMessageItemNo(3), first);
    EXPECT_EQ(Data().GetItemTextW(first + 3), u"rather long");
    EXPECT_EQ(Data().GetItem(first + 3)->StyleNo, Chat->DeletedMessageStyleNo());
    EXPECT_EQ(Msg(2)->Quote()->Msg(), nullptr);
    ExpectConsistent();
}

TEST_F(ChatTest, ChangingMovingAndMarkingMessages)
{
    for (int i = 0; i < 4; ++i)
        Chat->AddMessage(i % 2 ? Bob : Ann, u"message " + std::u16string(1, char16_t(u'0' + i)), At(5, 9 + i));
    EXPECT_TRUE(Chat->MoveMessage(2, 2));
    EXPECT_FALSE(Chat->MoveMessage(2, 4));
    EXPECT_TRUE(Chat->ChangeMessageText(Msg(1), u"message 1", -1));
    EXPECT_EQ(Msg(1)->EditCount, 0);
    EXPECT_TRUE(Chat->ChangeMessageText(Msg(1), u"first line\nsecond", -1));
    EXPECT_EQ(Msg(1)->EditCount, 1);
    EXPECT_FALSE(Chat->ChangeMessageText(Msg(1), u"", -1)); // it would show nothing

    EXPECT_TRUE(Chat->MoveMessage(3, 0));
    EXPECT_EQ(Msg(0)->Text(), u"message 3");
    Chat->MarkMessageAsDeleted(2);
    EXPECT_EQ(Msg(2)->State, qxcmsDeleted);
    EXPECT_EQ(Chat->GetMessagePartName(Chat->GetMessageTextItemNo(2)), u"text");
    EXPECT_EQ(Data().GetItemTextW(Chat->GetMessageTextItemNo(2)), u"Deleted message");
    // A deleted message moves as a deleted message.
    EXPECT_TRUE(Chat->MoveMessage(2, 3));
    EXPECT_EQ(Msg(3)->State, qxcmsDeleted);
    EXPECT_EQ(Data().GetItemTextW(Chat->GetMessageTextItemNo(3)), u"Deleted message");
    // So does a deleted message of a picture alone, which comes back without its picture.
    TQXChatMessage* picture = Chat->AddMessage(
        Ann, u"", At(5, 20), fw::Make<TQXChatMessageExtraImage>(Picture(40, 20).release(), false, u"").release());
    Chat->MarkMessageAsDeleted(picture);
    EXPECT_TRUE(Chat->MoveMessage(4, 0));
    EXPECT_EQ(Chat->Messages()->Count(), 5);
    EXPECT_EQ(Msg(0)->State, qxcmsDeleted);
    EXPECT_EQ(Chat->GetMessageImage(Msg(0)), nullptr);
    EXPECT_EQ(Data().GetItemTextW(Chat->GetMessageTextItemNo(0)), u"Deleted message");
    ExpectConsistent();
}

TEST_F(ChatTest, PicturesAndFiles)
{
    auto image = fw::Make<TQXChatMessageExtraImage>(Picture(2000, 1000).release(), false, u"wide");
    TQXChatMessage* wide = Chat->AddMessage(Ann, u"", At(5), image.release());
    auto files = fw::Make<TQXChatMessageExtraFiles>();
    files->AddFile(u"report.pdf", u"", 1024);
    files->AddFile(u"song.mp3", u"", 5);
    files->AssignDefaultFileTypes();
    TQXChatMessage* withFiles = Chat->AddMessage(Bob, u"two files", At(5), files.release());
    EXPECT_EQ(Describe(), u"|March 5, 2025#date|Ann#name /wide#image|Bob#name /#file / / / /two files#text");
    ASSERT_NE(Chat->GetMessageImage(wide), nullptr);
    // A picture wider than the balloon is scaled to it, keeping its proportions.
    const int pictureItem = Chat->GetMessageItemNo(wide) + 1;
    auto* picture = static_cast<TQXGraphicItemInfo*>(Data().GetItem(pictureItem));
    EXPECT_EQ(picture->ImageWidth, Chat->GetMaxContentWidth(Ann));
    EXPECT_EQ(picture->ImageHeight, picture->ImageWidth / 2);
    // A narrower viewer scales it again.
    const int before = picture->ImageWidth;
    Form->SetBounds(0, 0, 400, 500);
    EXPECT_LT(picture->ImageWidth, before);
    EXPECT_EQ(picture->ImageWidth, Chat->GetMaxContentWidth(Ann));
    EXPECT_EQ(picture->ImageHeight, picture->ImageWidth / 2);
    Form->SetBounds(0, 0, 600, 500);
    int filePart = -1;
    ASSERT_TRUE(Chat->GetMessagePartFirstItemNo(Chat->GetMessageItemNo(withFiles), u"file", filePart));
    auto* file = dynamic_cast<TQXChatFileItemInfo*>(Data().GetItem(filePart + 2));
    ASSERT_NE(file, nullptr);
    EXPECT_EQ(file->FileIndex(), 1);
    EXPECT_EQ(withFiles->Files()->Items(1)->FileType, qxcftAudio);
    EXPECT_GT(Data().DrawItems.Count(), 0);
    Render();
    ExpectConsistent();

    // Once its message is gone, a file item measures nothing.
    auto orphan = fw::Make<TQXChatFileItemInfo>(&Data(), withFiles, 0);
    Chat->DeleteMessage(withFiles);
    EXPECT_EQ(orphan->Msg(), nullptr);
}

// Walking down the items finds each one's part from the one before; it must answer as the lookup that walks
// back from each item does, also where items are skipped, and afresh after going back or a change.
TEST_F(ChatTest, APartWalkAnswersAsTheLookupOfEachItem)
{
    TQXChatMessage* source = Chat->AddMessage(Ann, u"first line\nsecond www.example.com\nthird", At(5));
    auto files = fw::Make<TQXChatMessageExtraFiles>();
    files->AddFile(u"report.pdf", u"", 1024);
    files->AssignDefaultFileTypes();
    Chat->AddMessage(Bob, u"with a file\nand two lines", At(5), files.release());
    Chat->AddMessage(
        Ann, u"a reply\nover lines", At(6), fw::Make<TQXChatMessageExtraQuote>(source, u"", nullptr).release());
    Viewer->Format();
    const int count = Data().GetItemCount();
    for (const int step : {1, 2, 3}) {
        SCOPED_TRACE(step);
        TQXChatPartWalk parts(*Chat);
        for (int i = 0; i < count; i += step)
            EXPECT_EQ(parts.At(i), Chat->GetMessagePartName(i)) << i;
        EXPECT_EQ(parts.At(1), Chat->GetMessagePartName(1));
    }
    TQXChatPartWalk parts(*Chat);
    EXPECT_EQ(parts.At(count - 1), Chat->GetMessagePartName(count - 1));
    Chat->AddMessage(Bob, u"one more", At(6));
    for (int i = count - 1; i < Data().GetItemCount(); ++i)
        EXPECT_EQ(parts.At(i), Chat->GetMessagePartName(i)) << i;
    EXPECT_EQ(parts.At(Data().GetItemCount()), u"");
}

TEST_F(ChatTest, ForeignMarksNameNoMessage)
{
    TQXChatMessage* msg = Chat->AddMessage(Ann, u"hello", At(5));
    // A document of the host brings marks of its own: none of them reaches a message.
    for (const char16_t* tag :
        {u"msg=1", u"msg=99999999999", u"msg=-5", u"msg=abc", u"msg=", u"msg=123456789012345678901234"}) {
        Viewer->AddNLW(u"foreign", 0, 0, tag);
        EXPECT_EQ(Chat->GetMessage(Data().GetItemCount() - 1), nullptr) << fw::UnicodeToUtf8(tag);
    }
    Viewer->Format();
    EXPECT_EQ(Chat->GetMessage(Chat->GetMessageItemNo(msg)), msg);
    EXPECT_EQ(Chat->GetMessage(-1), nullptr);
    EXPECT_EQ(Chat->GetMessage(100000), nullptr);
    EXPECT_EQ(Chat->GetAutoQuoteFromItemNo(100000), u"...");
    // The host's own edits of the document are found again.
    Viewer->Clear();
    EXPECT_EQ(Chat->GetMessageItemNo(msg), -1);
    EXPECT_FALSE(Chat->ChangeMessageText(msg, u"new", -1));
}

} // namespace
} // namespace folian::testing

namespace folian::testing {
namespace {

TEST_F(ChatTest, TheLinesOfARightSideBalloonShareOneLeftEdge)
{
    Chat->AddMessage(Bob, u"short\na much longer line of text\nmid line", At(5));
    Viewer->Format();
    const int first = Chat->GetMessageItemNo(0);
    std::vector<float> lefts;
    for (int i = first; i < Data().GetItemCount(); ++i)
        if (Data().IsFromNewLine(i)) {
            int d = -1;
            Data().Item2FirstDrawItem(i, d);
            lefts.push_back(Data().DrawItems[d]->Left);
        }
    ASSERT_EQ(lefts.size(), 4u); // the name and three lines
    for (float left : lefts)
        EXPECT_EQ(left, lefts[0]);
    // And they stay so after a partial reformatting.
    Chat->ChangeMessageText(Msg(0), u"one\nand a second, longer line", -1);
    int d1 = -1, d2 = -1;
    Data().Item2FirstDrawItem(Chat->GetMessageTextItemNo(0), d1);
    Data().Item2FirstDrawItem(Chat->GetMessageTextItemNo(0) + 1, d2);
    EXPECT_EQ(Data().DrawItems[d1]->Left, Data().DrawItems[d2]->Left);
}

} // namespace
} // namespace folian::testing
