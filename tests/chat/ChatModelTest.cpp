// The conversation model: users, messages, files and quotes, their searches, the extras of a new message,
// the groups of settings and what each streams.

#include "chat/fmxQXChat.Model.h"

#include "foundation/fmxQXStrFuncs.h"
#include "framework/core/fwScopeGuard.h"
#include "framework/drawing/fwBitmap.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace folian {
namespace {

/// The names of the published properties that a stream would write: stored and not at their default.
/// Object properties are left out; their own properties decide what they write.
std::vector<std::string> WrittenProperties(const fw::TPersistent& obj)
{
    // The class is taken from the object at run time, so a group passed as a plain TPersistent
    // still lists its own properties. Names come out in the order of the class's published list,
    // not in the order they were set, and the comparisons below depend on that order.
    std::vector<std::string> names;
    for (const fw::TPropInfo* prop : fw::detail::PublishedOf(obj.ClassType())->List)
        if (prop->Kind() != fw::pkObject && prop->IsStored(obj) && !prop->IsDefault(obj))
            names.emplace_back(prop->Name());
    return names;
}

using Names = std::vector<std::string>;

TEST(ChatModel, NewObjectsStreamNoneOfTheirDefaults)
{
    auto users = fw::Make<TQXChatUserCollection>();
    TQXChatUser* user = users->Add();
    EXPECT_EQ(WrittenProperties(*user), Names{});
    user->Name = u"Ann";
    user->Id = "a1";
    user->IsRightSide = true;
    // Id was set before IsRightSide but is published after it, so it comes last here.
    EXPECT_EQ(WrittenProperties(*user), (Names{"Name", "IsRightSide", "Id"}));

    auto texts = fw::Make<TQXChatUITexts>(nullptr);
    EXPECT_EQ(texts->Text(qxctidEdited), u"edited");
    EXPECT_EQ(WrittenProperties(*texts), Names{});
    texts->SetText(qxctidDeletedMessage, u"Removed");
    texts->SetText(qxctidKB, u"kB");
    EXPECT_EQ(WrittenProperties(*texts), (Names{"KB", "DeletedMessage"}));
    // Giving a text its default value again takes it out of the stream: what counts is the present
    // value, not whether a setter ever ran.
    texts->SetText(qxctidKB, u"KB");
    EXPECT_EQ(WrittenProperties(*texts), Names{"DeletedMessage"});

    auto date = fw::Make<TQXChatDateProperties>(nullptr);
    auto line = fw::Make<TQXChatMessageStatusLine>(nullptr);
    auto callout = fw::Make<TQXChatCalloutProperties>(nullptr);
    auto quote = fw::Make<TQXChatQuoteProperties>(nullptr);
    auto icons = fw::Make<TQXChatFileIconsProperties>(nullptr);
    auto picture = fw::Make<TQXChatUserPictureProperties>(nullptr);
    // Going through the base class lets one loop check six unrelated groups; the class name in the
    // message tells which one failed.
    for (const fw::TPersistent* group : std::initializer_list<const fw::TPersistent*>{
             date.get(), line.get(), callout.get(), quote.get(), icons.get(), picture.get()})
        EXPECT_EQ(WrittenProperties(*group), Names{}) << group->ClassName();
    date->DateFormatNew = u"d mmmm";
    line->StatusLineContent = {qxsliTime};
    EXPECT_EQ(WrittenProperties(*date), Names{"DateFormatNew"});
    EXPECT_EQ(WrittenProperties(*line), Names{"StatusLineContent"});

    auto files = fw::Make<TQXChatFileCollection>();
    // A file differs from the other objects here: an untouched one still writes its DisplayName,
    // so the name is present in the stream even when nobody set it.
    EXPECT_EQ(WrittenProperties(*files->Add()), Names{"DisplayName"});
}

TEST(ChatModel, GroupsNameTheirOwnerAndCopyEveryValue)
{
    auto owner = fw::Make<TQXChatUITexts>(nullptr);
    auto callout = fw::Make<TQXChatCalloutProperties>(owner.get());
    EXPECT_EQ(callout->GetOwner(), owner.get());
    callout->ShadowOpacity = 0;
    callout->CalloutType = qxctStraight;
    callout->MinOppositeMargin = 7;
    auto copy = fw::Make<TQXChatCalloutProperties>(nullptr);
    copy->Assign(callout.get());
    // Walking the published list means that a property added later is compared without a change
    // here. One that has the same value in both objects passes with or without a copy, so give it
    // a differing value above if its copying matters.
    for (const fw::TPropInfo* prop : fw::detail::PublishedOf(copy->ClassType())->List)
        EXPECT_TRUE(prop->SameValue(*copy, *callout)) << prop->Name();

    auto fonts = fw::Make<TQXChatFonts>(nullptr);
    EXPECT_EQ(fonts->DateFont()->Color, 0xFFFFFFFFu);
    EXPECT_TRUE(fonts->QuoteFont()->Style.Has(fw::fsItalic));
    EXPECT_FLOAT_EQ(fonts->TimeFont()->Size, 9);
    fonts->SetFontName(u"DejaVu Sans");
    auto fontsCopy = fw::Make<TQXChatFonts>(nullptr);
    fontsCopy->Assign(fonts.get());
    // The loop relies on the font ids being consecutive from qxcfMessage to qxcfDeletedMessage.
    // For each id the name must have arrived while the font object stays a separate one, so that a
    // later change to one group cannot reach the other.
    for (int id = qxcfMessage; id <= qxcfDeletedMessage; ++id) {
        EXPECT_EQ(fontsCopy->Font(TQXChatFontId(id))->Name, u"DejaVu Sans");
        EXPECT_NE(fontsCopy->Font(TQXChatFontId(id)), fonts->Font(TQXChatFontId(id)));
    }

    auto icons = fw::Make<TQXChatFileIconsProperties>(nullptr);
    // Picture() gives a picture to fill even when none was set for the type. The video type is
    // never asked for that way, which is why GetFileGraphic still returns null for it in the copy.
    icons->Picture(qxcftAudio)->Bitmap().SetSize(8, 6);
    icons->IconPadding = 4;
    auto iconsCopy = fw::Make<TQXChatFileIconsProperties>(nullptr);
    iconsCopy->Assign(icons.get());
    EXPECT_EQ(iconsCopy->IconPadding, 4);
    ASSERT_NE(iconsCopy->GetFileGraphic(qxcftAudio), nullptr);
    EXPECT_NE(iconsCopy->GetFileGraphic(qxcftAudio), icons->GetFileGraphic(qxcftAudio));
    EXPECT_EQ(iconsCopy->GetFileGraphic(qxcftAudio)->Width(), 8);
    EXPECT_EQ(iconsCopy->GetFileGraphic(qxcftVideo), nullptr);

    // Another group's class is not taken for this one.
    EXPECT_ANY_THROW(copy->Assign(icons.get()));
}

// Only the part after the last dot counts, in any letter case: "a.tar.gz" is judged by "gz" and is
// an archive, while "archive.gz.txt" is judged by "txt" and is a document. A name with no
// extension, an empty one or one of no other category falls back to document.
TEST(ChatModel, FileCategoryFollowsTheLastExtension)
{
    const struct {
        std::u16string_view Name;
        TQXChatFileType Type;
    } cases[] = {
        {u"A.JPG", qxcftImage},
        {u"song.Opus", qxcftAudio},
        {u"clip.ts", qxcftVideo},
        {u"a.tar.gz", qxcftArchive},
        {u"backup.zst", qxcftArchive},
        {u"README", qxcftDocument},
        {u"report.pdf", qxcftDocument},
        {u"trailing.", qxcftDocument},
        {u"archive.gz.txt", qxcftDocument},
    };
    // The failure text narrows each UTF-16 unit to a char, which works because the names above are
    // plain ASCII.
    for (const auto& c : cases)
        EXPECT_EQ(TQXChatFileIconsProperties::GetFileCategory(c.Name), c.Type)
            << std::string(c.Name.begin(), c.Name.end());
}

// Units step by 1024, bytes have no decimals and larger units have two. The unit is chosen before
// rounding: 1048575 is still below 1 MB, and 1048575 / 1024 = 1023.999 prints as "1024.00 KB". GB
// is the last unit, so INT64_MAX, about 2^63, gives 2^63 / 2^30 = 8589934592 GB.
TEST(ChatModel, FileSizeTexts)
{
    auto texts = fw::Make<TQXChatUITexts>(nullptr);
    const struct {
        std::int64_t Size;
        std::u16string_view Text;
    } cases[] = {
        {0, u"0 B"},
        {1023, u"1023 B"},
        {1024, u"1.00 KB"},
        {1536, u"1.50 KB"},
        {1048575, u"1024.00 KB"},
        {1048576, u"1.00 MB"},
        {1073741824, u"1.00 GB"},
        {INT64_MAX, u"8589934592.00 GB"},
        // Unknown sizes show no text.
        {-1, u""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(QXChatFormatFileSize(c.Size, *texts), c.Text) << c.Size;

    const char16_t separator = QXFormatSettings().DecimalSeparator;
    // The format settings are shared by the whole process. The guard puts the separator back on
    // every way out of the test, so that later tests don't see the comma.
    auto restore = fw::ScopeGuard([&] { QXFormatSettings().DecimalSeparator = separator; });
    QXFormatSettings().DecimalSeparator = u',';
    texts->SetText(qxctidKB, u"KiB");
    EXPECT_EQ(QXChatFormatFileSize(1024, *texts), u"1,00 KiB");
}

TEST(ChatModel, MessageSearches)
{
    auto messages = fw::Make<TQXChatMessageCollection>();
    EXPECT_EQ(messages->FindInsertionPlace(5), 0);
    EXPECT_EQ(messages->FindByDate(fw::EncodeDate(2024, 1, 1)), -1);
    // The rows ascend by index and by date, but repeat index 20 and id "b", so the checks below
    // also show that the first match wins: "b" is found at 1, not 3.
    const struct {
        int GlobalIndex;
        const char* Id;
        fw::TDateTime Date;
    } rows[] = {
        {10, "a", fw::EncodeDate(2024, 3, 5) + 0.75},
        {20, "b", fw::EncodeDate(2024, 4, 5) + 0.25},
        {20, "c", fw::EncodeDate(2024, 4, 5) + 0.5},
        {30, "b", fw::EncodeDate(2024, 4, 7)},
    };
    for (const auto& row : rows) {
        TQXChatMessage* msg = messages->Add();
        msg->GlobalIndex = row.GlobalIndex;
        msg->Id = row.Id;
        msg->DateTime = row.Date;
    }
    EXPECT_EQ(messages->FindById("b"), 1);
    EXPECT_EQ(messages->FindItemById("z"), nullptr);
    EXPECT_EQ(messages->FindByGlobalIndex(20), 1);
    EXPECT_EQ(messages->FindItemByGlobalIndex(25), nullptr);

    const struct {
        int GlobalIndex;
        int Place;
    } places[] = {{5, 0}, {10, 0}, {11, 1}, {20, 1}, {21, 3}, {31, 4}};
    // The place is that of the first message whose index is not below the given one. An equal
    // index therefore goes before its duplicates (20 gives 1), 21 goes after both (3), and an
    // index above them all gives the count (4), which appends.
    for (const auto& p : places)
        EXPECT_EQ(messages->FindInsertionPlace(p.GlobalIndex), p.Place) << p.GlobalIndex;

    // The time of day of the argument is dropped.
    EXPECT_EQ(messages->FindByDate(fw::EncodeDate(2024, 3, 5) + 0.9), 0);
    // Both messages of that day are earlier than 0.9, so this finds the first of them only because
    // the search starts from midnight. A day without messages yields the next later one, as 6
    // April does with row 3; past the last message the result is -1.
    EXPECT_EQ(messages->FindByDate(fw::EncodeDate(2024, 4, 5) + 0.9), 1);
    EXPECT_EQ(messages->FindItemByDate(fw::EncodeDate(2024, 4, 6)), messages->Items(3));
    EXPECT_EQ(messages->FindByDate(fw::EncodeDate(2024, 4, 8)), -1);
}

TEST(ChatModel, AssigningAMessageCopiesItsFilesAndQuoteIntoItsOwn)
{
    auto users = fw::Make<TQXChatUserCollection>();
    TQXChatUser* ann = users->Add();
    ann->Id = "ann";
    auto messages = fw::Make<TQXChatMessageCollection>();
    TQXChatMessage* quoted = messages->Add();
    quoted->SetUser(ann);
    TQXChatMessage* source = messages->Add();
    source->SetUser(ann);
    source->SetText(u"see this");
    source->EditCount = 2;
    source->State = qxcmsRead;
    source->CreateFileCollection().Add()->DisplayName = u"a.png";
    // The quote made here is a temporary that is freed at the end of the statement, so SetQuote
    // has to keep a copy of its own.
    source->SetQuote(fw::Make<TQXChatMessageQuote>(qxcqtMessage, quoted, ann, u"").get());

    TQXChatMessage* target = messages->Add();
    target->Assign(source);
    ASSERT_NE(target->Files(), nullptr);
    EXPECT_NE(target->Files(), source->Files());
    // The copied collection must name the target as its owner, not the message it was copied from.
    EXPECT_EQ(target->Files()->GetOwner(), target);
    EXPECT_EQ(target->Files()->Items(0)->DisplayName, u"a.png");
    ASSERT_NE(target->Quote(), nullptr);
    EXPECT_NE(target->Quote(), source->Quote());
    // The quote object is duplicated, but its link is not followed: both quotes refer to the same
    // quoted message.
    EXPECT_EQ(target->Quote()->Msg(), quoted);
    EXPECT_EQ(target->Text(), u"see this");
    EXPECT_EQ(target->EditCount, 2);

    TQXChatMessageInsertionInfo record;
    // A deliberately wrong, non-null pointer, so that the null found afterwards proves that
    // AssignToRecord writes the field. It must never be followed or freed as an extra.
    record.Extra = reinterpret_cast<TQXChatMessageExtra*>(target);
    target->AssignToRecord(record);
    EXPECT_EQ(record.Extra, nullptr);
    EXPECT_EQ(record.User, ann);
    EXPECT_EQ(record.State, qxcmsRead);

    // A message without files or quote frees the target's.
    target->Assign(quoted);
    EXPECT_EQ(target->Files(), nullptr);
    EXPECT_EQ(target->Quote(), nullptr);

    // A user's copy keeps its own id.
    TQXChatUser* bob = users->Add();
    bob->Id = "bob";
    ann->Name = u"Ann";
    ann->FillColor = 0xFF112233;
    bob->Assign(ann);
    EXPECT_EQ(bob->Name, u"Ann");
    EXPECT_EQ(bob->FillColor, 0xFF112233u);
    EXPECT_EQ(bob->Id, "bob");
    EXPECT_EQ(users->FindItemById("bob"), bob);
    EXPECT_EQ(users->FindById("nobody"), -1);
}

TEST(ChatModel, LinksToFreedUsersAndMessagesReadAsNull)
{
    auto users = fw::Make<TQXChatUserCollection>();
    auto messages = fw::Make<TQXChatMessageCollection>();
    TQXChatUser* ann = users->Add();
    TQXChatMessage* first = messages->Add();
    first->SetUser(ann);
    first->State = qxcmsRead;
    TQXChatMessage* reply = messages->Add();
    reply->SetUser(ann);
    reply->SetQuote(fw::Make<TQXChatMessageQuote>(qxcqtMessage, first, ann, u"").get());
    auto extra = fw::Make<TQXChatMessageExtraQuote>(first, u"", nullptr);
    // The extra was made with a null last argument, and its user is then the author of the quoted
    // message.
    EXPECT_EQ(extra->User(), ann);
    EXPECT_FALSE(reply->Quote()->IsMessageDeleted());

    // This frees the quoted message while the quote and the extra still refer to it. Both objects
    // live on and just their links become null; the local pointer first must not be used from here
    // on.
    messages->Delete(0);
    EXPECT_EQ(reply->Quote()->Msg(), nullptr);
    EXPECT_TRUE(reply->Quote()->IsMessageDeleted());
    EXPECT_EQ(extra->Msg(), nullptr);
    // The users go before the messages that name them, so both the message's own link and the one
    // in its quote have to be cleared; ann is dangling afterwards.
    users->Clear();
    EXPECT_EQ(reply->User(), nullptr);
    EXPECT_EQ(reply->Quote()->User(), nullptr);
}

TEST(ChatModel, Extras)
{
    EXPECT_THROW(TQXChatMessageExtraQuote(nullptr, u"words", nullptr), EFolianError);

    const auto path = std::filesystem::temp_directory_path() / "chat-extra-file.bin";
    // The stream is a temporary, closed at the end of this statement, so all 1500 bytes are on
    // disk before AddFile asks for the size.
    std::ofstream(path, std::ios::binary) << std::string(1500, 'x');
    auto remove = fw::ScopeGuard([&] { std::filesystem::remove(path); });
    const std::u16string fileName = path.u16string();

    auto extra = fw::Make<TQXChatMessageExtraFiles>();
    EXPECT_TRUE(extra->AutoDestroy);
    // A negative size means that the size is read from the file: the first call gets 1500, while
    // the second finds no file and stores -1, whatever negative number was passed. Zero is a real
    // size and is kept, even though that path doesn't exist either.
    extra->AddFile(u"Photo.JPEG", fileName, -1);
    extra->AddFile(u"notes", u"/no/such/file", -5);
    extra->AddFile(u"movie.mkv", u"/no/such/file", 0);
    EXPECT_EQ(extra->Files()->Items(0)->FileSize, 1500);
    EXPECT_EQ(extra->Files()->Items(1)->FileSize, -1);
    EXPECT_EQ(extra->Files()->Items(2)->FileSize, 0);
    EXPECT_EQ(extra->Files()->Items(0)->FileType, qxcftDownload);
    // Until this call an added file has the download type. The category then follows the display
    // name, not the path: "Photo.JPEG" becomes an image although the file on disk ends in ".bin".
    extra->AssignDefaultFileTypes();
    EXPECT_EQ(extra->Files()->Items(0)->FileType, qxcftImage);
    EXPECT_EQ(extra->Files()->Items(1)->FileType, qxcftDocument);
    EXPECT_EQ(extra->Files()->Items(2)->FileType, qxcftVideo);
    EXPECT_EQ(extra->Files()->GetOwner(), nullptr);
}

TEST(ChatModel, StateImagesOnlyForTheFourStatesWithOne)
{
    auto line = fw::Make<TQXChatMessageStatusLine>(nullptr);
    line->NewImageIndex = 1;
    line->SentImageIndex = 2;
    line->ReadImageIndex = 3;
    line->FailedImageIndex = 4;
    // Indexed directly by the state's value, from qxcmsDefault at 0 to qxcmsDeleted at 5. A new
    // state needs an entry at its position here, or the loop would read the wrong element or run
    // past the end.
    const int expected[] = {-1, 1, 2, 3, 4, -1};
    for (int state = qxcmsDefault; state <= qxcmsDeleted; ++state)
        EXPECT_EQ(line->GetImageIndexForState(TQXChatMessageState(state)), expected[state]) << state;
}

} // namespace
} // namespace folian

namespace folian {
namespace {

TEST(ChatModel, ThumbnailIsCachedBySizeAndNullWhenThePictureServesAsIs)
{
    auto users = fw::Make<TQXChatUserCollection>();
    TQXChatUser* user = users->Add();
    EXPECT_EQ(user->GetThumbnail(34), nullptr);

    // A portrait picture: fitted into 34 x 34 it is narrower than 34.
    user->Picture()->Bitmap().SetSize(60, 120);
    user->Picture()->Bitmap().Clear(0xFF336699);
    TQXRasterGraphicFM* thumbnail = user->GetThumbnail(34);
    ASSERT_NE(thumbnail, nullptr);
    // The longer side is fitted and the proportions are kept: 60 * 34 / 120 = 17.
    EXPECT_EQ(thumbnail->Width(), 17);
    EXPECT_EQ(thumbnail->Height(), 34);
    EXPECT_EQ(user->GetThumbnail(34), thumbnail);
    EXPECT_NE(user->GetThumbnail(40), nullptr);
    EXPECT_EQ(user->GetThumbnail(40)->Height(), 40);

    // At its own size the picture needs no thumbnail: nothing is made, so the picture itself is drawn.
    EXPECT_EQ(user->GetThumbnail(120), nullptr);

    // A changed picture frees the cache.
    TQXRasterGraphicFM* before = user->GetThumbnail(34);
    ASSERT_NE(before, nullptr);
    // The bitmap is changed directly, with no call on the user, so the news has to reach the
    // user's cache through the picture. The old thumbnail is freed by this, and before must not be
    // followed any more. Comparing the two pointers would prove nothing, since new memory may
    // reuse the old address; the new size does: 50 * 34 / 100 = 17 high.
    user->Picture()->Bitmap().SetSize(100, 50);
    TQXRasterGraphicFM* after = user->GetThumbnail(34);
    ASSERT_NE(after, nullptr);
    EXPECT_EQ(after->Width(), 34);
    EXPECT_EQ(after->Height(), 17);
}

} // namespace
} // namespace folian
