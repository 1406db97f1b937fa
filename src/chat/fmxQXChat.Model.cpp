/*
 * Holds the chat's users, messages, attached files and quotes, with copying, lookup and the extras
 * that carry a quote or files. Assign copies values into an existing object, and a source of
 * another class goes to the base class. A message creates its files and quote on demand and drops
 * them when null is set. Lookups scan their collection from one end, giving an index or an item,
 * with -1 or null for no match. Each message gets a mark number on construction, by which the
 * chat's document refers to it.
 */
#include "chat/fmxQXChat.Model.h"

#include "foundation/fmxQXFileFuncs.h"
#include "framework/drawing/fwBitmap.h"
#include "graphics/fmxQXGraphicsFM.h"
#include "graphics/fmxQXThumbMaker.h"

#include <algorithm>
#include <atomic>

namespace folian {

fw::ClassRef<TQXChatUser> QXChatUserClass = fw::ClassOf<TQXChatUser>();
fw::ClassRef<TQXChatMessage> QXChatMessageClass = fw::ClassOf<TQXChatMessage>();

// --- TQXChatUser

void TQXChatUser::Publish(fw::Properties<TQXChatUser>& table)
{
    table.Add("Name", &TQXChatUser::Name).Stored(&TQXChatUser::StoreName);
    table.Add("Picture", &TQXChatUser::Picture, &TQXChatUser::SetPicture);
    table.Add("NameColor", &TQXChatUser::NameColor).Default(0xFF000000);
    table.Add("FillColor", &TQXChatUser::FillColor).Default(0xFFFFFFFF);
    table.Add("QuoteFillColor", &TQXChatUser::QuoteFillColor).Default(0);
    table.Add("MessageInfoColor", &TQXChatUser::MessageInfoColor).Default(0xFF808080);
    table.Add("IsRightSide", &TQXChatUser::IsRightSide).Default(false);
    table.Add("ShowNameInMessages", &TQXChatUser::ShowNameInMessages).Default(true);
    table.Add("ShowPicture", &TQXChatUser::ShowPicture).Default(true);
    table.Add("Id", &TQXChatUser::Id).Stored(&TQXChatUser::StoreId);
}

void TQXChatUser::Init()
{
    TCollectionItem::Init();
    FPicture = fw::Make<TQXPictureFM>();
    // A change made directly to the picture also has to drop the thumbnail. The handler holds a
    // bare this, so it must not be called after the user is gone.
    FPicture->OnChange = [this](fw::TObject*) {
        FThumbnail.reset();
        FThumbnailSize = 0;
    };
}

// Copies the contents into the user's own picture object, which stays in place together with its
// OnChange handler; the caller keeps its own.
void TQXChatUser::SetPicture(TQXPictureFM* value)
{
    FPicture->Assign(value);
    FThumbnail.reset();
    FThumbnailSize = 0;
}

// The result belongs to the user and stays valid only until the picture changes or another size is
// asked for. Null means that there is nothing to scale or that no thumbnail was made.
TQXRasterGraphicFM* TQXChatUser::GetThumbnail(int size)
{
    // The cache is keyed by the size asked for: a portrait picture fitted into a square is narrower than
    // the square, so its own width would never match.
    if (FThumbnail && FThumbnailSize == size)
        return FThumbnail.get();
    // The old thumbnail goes before any check can return, so a failed call leaves none of the
    // wrong size behind.
    FThumbnail.reset();
    FThumbnailSize = 0;
    const TQXGraphicFM* graphic = FPicture->Graphic();
    if (!graphic || graphic->Empty() || size <= 0 || graphic->Width() <= 0 || graphic->Height() <= 0)
        return nullptr;
    // The longer side gets the full size and the other is scaled: 300 by 400 at size 48 gives 48 *
    // 300 / 400 = 36 by 48. The products are taken in 64 bits so they do not overflow int, and a
    // very thin picture keeps at least 1 pixel: 1000 by 10 would otherwise get height 0.
    const std::int64_t w = graphic->Width(), h = graphic->Height();
    const int width = int(std::max<std::int64_t>(1, w >= h ? size : size * w / h));
    const int height = int(std::max<std::int64_t>(1, h >= w ? size : size * h / w));
    // The maker gives nothing when the picture has that size already: the picture itself is drawn then.
    std::unique_ptr<fw::TBitmap> bitmap = QXThumbnailMaker().MakeThumbnail(*graphic, width, height);
    if (!bitmap)
        return nullptr;
    FThumbnail = fw::Make<TQXRasterGraphicFM>(std::move(bitmap));
    FThumbnailSize = size;
    return FThumbnail.get();
}

void TQXChatUser::Assign(const fw::TPersistent* source)
{
    auto* user = dynamic_cast<const TQXChatUser*>(source);
    if (!user) {
        TCollectionItem::Assign(source);
        return;
    }
    // Id is not among the copied values, so the target keeps its own.
    Name = user->Name;
    FPicture->Assign(user->FPicture.get());
    NameColor = user->NameColor;
    FillColor = user->FillColor;
    QuoteFillColor = user->QuoteFillColor;
    MessageInfoColor = user->MessageInfoColor;
    IsRightSide = user->IsRightSide;
    ShowNameInMessages = user->ShowNameInMessages;
    ShowPicture = user->ShowPicture;
}

fw::UnicodeString TQXChatUser::DisplayName() const
{
    return Name.empty() ? TCollectionItem::DisplayName() : Name;
}

// --- Collections

namespace {

// With duplicate ids the lowest index wins.
template <class Collection> int IndexOfId(const Collection& collection, fw::ByteView id)
{
    for (int i = 0; i < collection.Count(); ++i)
        if (collection.Items(i)->Id == id)
            return i;
    return -1;
}

// Items is not called with the -1 of a failed search; that becomes null here.
template <class Collection> auto* ItemOrNull(const Collection& collection, int index)
{
    return index < 0 ? nullptr : collection.Items(index);
}

} // namespace

// Copies into the item already at this index, so pointers to that item stay good.
void TQXChatUserCollection::SetItem(int index, const TQXChatUser& value)
{
    Items(index)->Assign(&value);
}

int TQXChatUserCollection::FindById(fw::ByteView id) const
{
    return IndexOfId(*this, id);
}

TQXChatUser* TQXChatUserCollection::FindItemById(fw::ByteView id) const
{
    return ItemOrNull(*this, FindById(id));
}

void TQXChatFileItem::Publish(fw::Properties<TQXChatFileItem>& table)
{
    table.Add("DisplayName", &TQXChatFileItem::DisplayName);
    table.Add("FileName", &TQXChatFileItem::FileName).Default(u"");
    table.Add("FileSize", &TQXChatFileItem::FileSize).Default(-1);
    table.Add("FileType", &TQXChatFileItem::FileType).Default(qxcftDownload);
}

void TQXChatFileItem::Assign(const fw::TPersistent* source)
{
    auto* file = dynamic_cast<const TQXChatFileItem*>(source);
    if (!file) {
        TCollectionItem::Assign(source);
        return;
    }
    DisplayName = file->DisplayName;
    FileName = file->FileName;
    FileSize = file->FileSize;
    FileType = file->FileType;
}

void TQXChatFileCollection::SetItem(int index, const TQXChatFileItem& value)
{
    Items(index)->Assign(&value);
}

// --- Quotes and messages

TQXChatMessageQuote::TQXChatMessageQuote(
    TQXChatQuoteType quoteType, TQXChatMessage* msg, TQXChatUser* user, fw::UnicodeView text)
    : FQuoteType(quoteType), FMsg(msg), FUser(user), FText(text)
{
}

TQXChatMessage* TQXChatMessageQuote::Msg() const
{
    return FMsg.Get();
}

// True both when the link to the message gives null and when the message is still there but marked
// as deleted. The quote holds its own user and text, which do not depend on the message.
bool TQXChatMessageQuote::IsMessageDeleted() const
{
    TQXChatMessage* msg = Msg();
    return !msg || msg->State == qxcmsDeleted;
}

// Changes the link alone; the user and the text of the quote stay as they were.
void TQXChatMessageQuote::SetMsg(TQXChatMessage* value)
{
    FMsg = value;
}

void TQXChatMessageQuote::Assign(const fw::TPersistent* source)
{
    auto* quote = dynamic_cast<const TQXChatMessageQuote*>(source);
    if (!quote) {
        TPersistent::Assign(source);
        return;
    }
    FQuoteType = quote->FQuoteType;
    FMsg = quote->FMsg;
    FUser = quote->FUser;
    FText = quote->FText;
}

TQXChatMessage::TQXChatMessage(fw::TCollection* collection) : TCollectionItem(collection)
{
    // Numbers start at 1, which leaves 0 free to mean an unreadable mark. The counter is shared by
    // all messages of the process, and being atomic it gives no number twice even when messages
    // are constructed on several threads.
    static std::atomic<std::uint64_t> lastMarkId{0};
    FMarkId = ++lastMarkId;
}

// Later calls return the same collection. The reference is good until SetFiles is given null.
TQXChatFileCollection& TQXChatMessage::CreateFileCollection()
{
    if (!FFiles)
        FFiles = fw::Make<TQXChatFileCollection>(this);
    return *FFiles;
}

TQXChatMessageQuote& TQXChatMessage::CreateQuote()
{
    if (!FQuote)
        FQuote = fw::Make<TQXChatMessageQuote>();
    return *FQuote;
}

void TQXChatMessage::SetFiles(const TQXChatFileCollection* value)
{
    if (value)
        CreateFileCollection().Assign(value);
    else
        FFiles.reset();
}

// A value is copied into the message's own quote, so the caller keeps its object; null removes the
// quote.
void TQXChatMessage::SetQuote(const TQXChatMessageQuote* value)
{
    if (value)
        CreateQuote().Assign(value);
    else
        FQuote.reset();
}

// The mark number is not copied: with two messages sharing one, a mark in the document could not
// tell them apart.
void TQXChatMessage::Assign(const fw::TPersistent* source)
{
    auto* msg = dynamic_cast<const TQXChatMessage*>(source);
    if (!msg) {
        TCollectionItem::Assign(source);
        return;
    }
    FUser = msg->FUser;
    FText = msg->FText;
    DateTime = msg->DateTime;
    EditCount = msg->EditCount;
    State = msg->State;
    Id = msg->Id;
    GlobalIndex = msg->GlobalIndex;
    // If the source has no files or no quote, null is passed on, and the target loses those it
    // had.
    SetFiles(msg->FFiles.get());
    SetQuote(msg->FQuote.get());
}

// Overwrites the whole record. Extra is left null, so files and the quote do not travel with it.
void TQXChatMessage::AssignToRecord(TQXChatMessageInsertionInfo& data) const
{
    data = TQXChatMessageInsertionInfo{.User = User(),
        .Text = FText,
        .DateTime = DateTime,
        .Extra = nullptr,
        .State = State,
        .Id = Id,
        .GlobalIndex = GlobalIndex,
        .EditCount = EditCount};
}

void TQXChatMessageCollection::SetItem(int index, const TQXChatMessage& value)
{
    Items(index)->Assign(&value);
}

int TQXChatMessageCollection::FindById(fw::ByteView id) const
{
    return IndexOfId(*this, id);
}

TQXChatMessage* TQXChatMessageCollection::FindItemById(fw::ByteView id) const
{
    return ItemOrNull(*this, FindById(id));
}

int TQXChatMessageCollection::FindByGlobalIndex(int globalIndex) const
{
    for (int i = 0; i < Count(); ++i)
        if (Items(i)->GlobalIndex == globalIndex)
            return i;
    return -1;
}

TQXChatMessage* TQXChatMessageCollection::FindItemByGlobalIndex(int globalIndex) const
{
    return ItemOrNull(*this, FindByGlobalIndex(globalIndex));
}

// Gives the place after the last message with a smaller index. With 10, 20, 30 in the list, 25
// goes to place 2 and 5 to place 0. An equal index is put before its equals: 20 goes to place 1.
// The list has to be in ascending order for the result to keep it so.
int TQXChatMessageCollection::FindInsertionPlace(int globalIndex) const
{
    for (int i = Count() - 1; i >= 0; --i)
        if (Items(i)->GlobalIndex < globalIndex)
            return i + 1;
    return 0;
}

// Finds the first message of that day or a later one, comparing days without their times. With
// messages on the 3rd and the 5th, asking for the 4th gives the one on the 5th; asking for the 6th
// gives -1.
int TQXChatMessageCollection::FindByDate(fw::TDateTime date) const
{
    const fw::TDateTime day = fw::DateOf(date);
    for (int i = 0; i < Count(); ++i)
        if (fw::DateOf(Items(i)->DateTime) >= day)
            return i;
    return -1;
}

TQXChatMessage* TQXChatMessageCollection::FindItemByDate(fw::TDateTime date) const
{
    return ItemOrNull(*this, FindByDate(date));
}

// --- Extras

TQXChatMessageExtraQuote::TQXChatMessageExtraQuote(TQXChatMessage* msg, fw::UnicodeView text, TQXChatUser* user)
    : FMsg(msg), FText(text), FUser(msg ? msg->User() : user)
{
    // When a message is given, its user is taken and the user argument is ignored; the argument
    // counts only for a quote without a source message.
    if (!msg && !user)
        throw EFolianError("A quote requires either a source message or its user");
}

TQXChatMessageExtraFiles::TQXChatMessageExtraFiles() : FFiles(fw::Make<TQXChatFileCollection>()) { }

void TQXChatMessageExtraFiles::SetFiles(const TQXChatFileCollection* value)
{
    FFiles->Assign(value);
}

void TQXChatMessageExtraFiles::AddFile(fw::UnicodeView displayName, fw::UnicodeView fileName, std::int64_t fileSize)
{
    TQXChatFileItem* file = FFiles->Add();
    file->DisplayName = displayName;
    file->FileName = fileName;
    // A negative size asks for the size of the file itself; 0 is kept as a real size.
    file->FileSize = fileSize < 0 ? QXGetFileSize(fileName) : fileSize;
}

// The type comes from the display name, not from the path. Types set earlier are overwritten, and
// files added afterwards are not covered, so call it after the last AddFile and before setting
// types by hand.
void TQXChatMessageExtraFiles::AssignDefaultFileTypes()
{
    for (int i = 0; i < FFiles->Count(); ++i) {
        TQXChatFileItem* file = FFiles->Items(i);
        file->FileType = TQXChatFileIconsProperties::GetFileCategory(file->DisplayName);
    }
}

} // namespace folian
