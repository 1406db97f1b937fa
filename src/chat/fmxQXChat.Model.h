#pragma once

// The conversation model of the chat: users, messages with their quotes and files, the extra content a
// new message can carry, and the groups of settings that describe how the conversation looks.
//
// Messages refer to their users and quotes to their messages through weak links: a user or message that
// is freed while others still name it reads as null from then on.

#include "foundation/fmxQXStyleTypes.h"
#include "foundation/fmxQXTypes.h"
#include "framework/core/fwDateTime.h"
#include "framework/core/fwEnum.h"
#include "framework/core/fwSet.h"
#include "framework/drawing/fwGeometry.h"
#include "framework/drawing/fwImageList.h"
#include "framework/streaming/fwCollection.h"
#include "framework/streaming/fwProperties.h"
#include "graphics/fmxQXGraphicsFM.h"
#include "style/fmxQXStyle.ListStyles.h"

#include <array>
#include <cstdint>
#include <memory>

namespace folian {

/// The kind of an attached file; the order indexes the file icon pictures.
FW_ENUM(TQXChatFileType, std::uint8_t, qxcftDownload, qxcftDocument, qxcftImage, qxcftAudio, qxcftVideo, qxcftArchive)
/// A deleted message shows the deleted-message text and is skipped by text export, search and quoting.
FW_ENUM(TQXChatMessageState, std::uint8_t, qxcmsDefault, qxcmsNew, qxcmsSent, qxcmsRead, qxcmsFailed, qxcmsDeleted)
/// An excerpt made from the quoted message, or a text given by the host.
FW_ENUM(TQXChatQuoteType, std::uint8_t, qxcqtMessage, qxcqtQuotation)
FW_ENUM(TQXChatUITextId, std::uint8_t, qxctidB, qxctidKB, qxctidMB, qxctidGB, qxctidEdited, qxctidDeletedMessage)
FW_ENUM(TQXChatStatusLineItem, std::uint8_t, qxsliTime, qxsliState, qxsliEdited)
using TQXChatStatusLineItems = fw::Set<TQXChatStatusLineItem>;
FW_ENUM(TQXChatStatusLineLocation, std::uint8_t, qxsllBelowInside, qxsllBelowOutside)
/// The shape of a balloon's arrow.
FW_ENUM(TQXCalloutType, std::uint8_t, qxctCurved, qxctStraight)
/// The corner of a balloon that carries the arrow.
FW_ENUM(TQXCalloutCorner, std::uint8_t, qxccTopLeft, qxccTopRight, qxccBottomRight, qxccBottomLeft, qxccNone)
FW_ENUM(TQXChatUserPicturePosition, std::uint8_t, qxcuppBottom, qxcuppTop, qxcuppNone)

// --- Users

/// A participant of the conversation.
class TQXChatUser : public fw::TCollectionItem {
    FW_CLASS(TQXChatUser, fw::TCollectionItem)

public:
    explicit TQXChatUser(fw::TCollection* collection) : TCollectionItem(collection) { }
    static void Publish(fw::Properties<TQXChatUser>& table);

    /// The shown name; "User" for a new user.
    TQXUnicodeString Name = u"User";
    /// The host's identifier; empty for a new user.
    TQXAnsiString Id;
    fw::TAlphaColor NameColor = 0xFF000000;
    fw::TAlphaColor FillColor = 0xFFFFFFFF;
    /// The fill of quotes and file frames; 0 mixes it from the name and fill colours.
    fw::TAlphaColor QuoteFillColor = 0;
    fw::TAlphaColor MessageInfoColor = 0xFF808080;
    bool IsRightSide = false;
    bool ShowNameInMessages = true;
    bool ShowPicture = true;

    TQXPictureFM* Picture() const { return FPicture.get(); }
    /// Copies the picture.
    void SetPicture(TQXPictureFM* value);
    /// The picture fitted into `size` by `size` pixels, kept until the picture or the size changes; null
    /// when the picture is empty or needs no scaling for that size (then the picture itself is drawn).
    TQXRasterGraphicFM* GetThumbnail(int size);

    /// Copies everything from another user but the `Id`; anything else goes to the base.
    void Assign(const fw::TPersistent* source) override;
    /// The name, or the class name for an empty one.
    fw::UnicodeString DisplayName() const override;

    bool StoreName() const { return Name != u"User"; }
    bool StoreId() const { return !Id.empty(); }

protected:
    void Init() override;

private:
    fw::Owned<TQXPictureFM> FPicture;
    fw::Owned<TQXRasterGraphicFM> FThumbnail;
    /// The size that the cached thumbnail was asked for; 0 when none is cached.
    int FThumbnailSize = 0;
};

/// The class that the user collection makes its users of; a host may set a derived class before the
/// collection is made.
extern fw::ClassRef<TQXChatUser> QXChatUserClass;

class TQXChatUserCollection : public fw::TCollection {
    FW_CLASS(TQXChatUserCollection, fw::TCollection)

public:
    explicit TQXChatUserCollection(fw::TPersistent* owner = nullptr) : TCollection(QXChatUserClass, owner) { }

    TQXChatUser* Items(int index) const { return fw::ItemAs<TQXChatUser>(*this, index); }
    /// Assigns `value` to the user at the index.
    void SetItem(int index, const TQXChatUser& value);
    TQXChatUser* Add() { return static_cast<TQXChatUser*>(TCollection::Add()); }
    TQXChatUser* Insert(int index) { return static_cast<TQXChatUser*>(TCollection::Insert(index)); }

    /// The index of the first user with exactly this id, or -1.
    int FindById(fw::ByteView id) const;
    TQXChatUser* FindItemById(fw::ByteView id) const;
};

// --- Files

/// A file attached to a message.
class TQXChatFileItem : public fw::TCollectionItem {
    FW_CLASS(TQXChatFileItem, fw::TCollectionItem)

public:
    explicit TQXChatFileItem(fw::TCollection* collection) : TCollectionItem(collection) { }
    static void Publish(fw::Properties<TQXChatFileItem>& table);

    TQXUnicodeString DisplayName;
    TQXUnicodeString FileName;
    /// Bytes; -1 when unknown.
    std::int64_t FileSize = -1;
    TQXChatFileType FileType = qxcftDownload;

    void Assign(const fw::TPersistent* source) override;
};

/// The files of a message (its owner), or of an extra (no owner).
class TQXChatFileCollection : public fw::TCollection {
    FW_CLASS(TQXChatFileCollection, fw::TCollection)

public:
    explicit TQXChatFileCollection(fw::TPersistent* owner = nullptr)
        : TCollection(fw::ClassOf<TQXChatFileItem>(), owner)
    {
    }

    TQXChatFileItem* Items(int index) const { return fw::ItemAs<TQXChatFileItem>(*this, index); }
    void SetItem(int index, const TQXChatFileItem& value);
    TQXChatFileItem* Add() { return static_cast<TQXChatFileItem*>(TCollection::Add()); }
    TQXChatFileItem* Insert(int index) { return static_cast<TQXChatFileItem*>(TCollection::Insert(index)); }
};

// --- Messages

class TQXChatMessage;
class TQXChatMessageExtra;

/// What a message quotes: the quoted message (or nothing once it is gone), its author, and for a
/// quotation the text the host gave.
class TQXChatMessageQuote : public fw::TPersistent {
    FW_CLASS(TQXChatMessageQuote, fw::TPersistent)

public:
    TQXChatMessageQuote() = default;
    TQXChatMessageQuote(TQXChatQuoteType quoteType, TQXChatMessage* msg, TQXChatUser* user, fw::UnicodeView text);

    const TQXUnicodeString& Text() const { return FText; }
    TQXChatQuoteType QuoteType() const { return FQuoteType; }
    /// The quoted message; null when it was never given or has been freed.
    TQXChatMessage* Msg() const;
    TQXChatUser* User() const { return FUser.Get(); }
    /// True when there is no quoted message or it is marked as deleted.
    bool IsMessageDeleted() const;
    /// Forgets the quoted message (it is being deleted) or points the quote at another one.
    void SetMsg(TQXChatMessage* value);

    void Assign(const fw::TPersistent* source) override;

private:
    TQXChatQuoteType FQuoteType = qxcqtMessage;
    fw::Weak<TQXChatMessage> FMsg;
    fw::Weak<TQXChatUser> FUser;
    TQXUnicodeString FText;
};

/// Everything needed to create a message again.
struct TQXChatMessageInsertionInfo {
    TQXChatUser* User = nullptr;
    TQXUnicodeString Text;
    fw::TDateTime DateTime = 0;
    TQXChatMessageExtra* Extra = nullptr;
    TQXChatMessageState State = qxcmsDefault;
    TQXAnsiString Id;
    int GlobalIndex = 0;
    int EditCount = 0;
};

/// A message of the conversation. Changing its fields does not change the document that shows it.
class TQXChatMessage : public fw::TCollectionItem {
    FW_CLASS(TQXChatMessage, fw::TCollectionItem)

public:
    explicit TQXChatMessage(fw::TCollection* collection);

    /// The author; null once the user has been freed.
    TQXChatUser* User() const { return FUser.Get(); }
    void SetUser(TQXChatUser* value) { FUser = value; }
    /// Empty for a message of a picture or files alone.
    const TQXUnicodeString& Text() const { return FText; }
    void SetText(fw::UnicodeView value) { FText = value; }
    /// Null when the message has no files.
    TQXChatFileCollection* Files() const { return FFiles.get(); }
    /// Null when the message quotes nothing.
    TQXChatMessageQuote* Quote() const { return FQuote.get(); }

    /// How often the text was changed.
    int EditCount = 0;
    fw::TDateTime DateTime = 0;
    TQXChatMessageState State = qxcmsDefault;
    /// The host's identifier.
    TQXAnsiString Id;
    /// The host's position of the message in the whole conversation.
    int GlobalIndex = 0;

    /// Copies the files into the message's own collection; null frees them.
    void SetFiles(const TQXChatFileCollection* value);
    /// Copies the quote into the message's own quote; null frees it.
    void SetQuote(const TQXChatMessageQuote* value);
    /// The message's files and quote, made on first use.
    TQXChatFileCollection& CreateFileCollection();
    TQXChatMessageQuote& CreateQuote();

    void Assign(const fw::TPersistent* source) override;
    /// Fills every field of the record but `Extra`, which becomes null.
    virtual void AssignToRecord(TQXChatMessageInsertionInfo& data) const;

    /// Unique among the messages made in this process, never reused: the number of the message's mark in
    /// the chat's document.
    std::uint64_t MarkId() const { return FMarkId; }

private:
    friend class TQXChat;
    friend struct TQXChatBuilder;

    /// The first item of the message's paragraph as the chat last knew it; -1 when it has none.
    int FItemNo = -1;
    std::uint64_t FMarkId = 0;
    TQXUnicodeString FText;
    fw::Weak<TQXChatUser> FUser;
    fw::Owned<TQXChatFileCollection> FFiles;
    fw::Owned<TQXChatMessageQuote> FQuote;
};

/// The class that the message collection makes its messages of.
extern fw::ClassRef<TQXChatMessage> QXChatMessageClass;

/// The messages in document order. The chat fills it; it is not published.
class TQXChatMessageCollection : public fw::TCollection {
    FW_CLASS(TQXChatMessageCollection, fw::TCollection)

public:
    explicit TQXChatMessageCollection(fw::TPersistent* owner = nullptr) : TCollection(QXChatMessageClass, owner) { }

    /// The collection takes only items of its message class, so no check of the class is needed here:
    /// the chat reads every message on each change of the document.
    TQXChatMessage* Items(int index) const { return static_cast<TQXChatMessage*>(TCollection::Items(index)); }
    void SetItem(int index, const TQXChatMessage& value);
    TQXChatMessage* Add() { return static_cast<TQXChatMessage*>(TCollection::Add()); }
    TQXChatMessage* Insert(int index) { return static_cast<TQXChatMessage*>(TCollection::Insert(index)); }

    /// The index of the first message with exactly this id, or -1.
    int FindById(fw::ByteView id) const;
    TQXChatMessage* FindItemById(fw::ByteView id) const;
    /// The index of the first message of that global index, or -1.
    int FindByGlobalIndex(int globalIndex) const;
    TQXChatMessage* FindItemByGlobalIndex(int globalIndex) const;
    /// Where a message of that global index goes so that global indexes stay ascending: after every
    /// message with a smaller one, before equal ones that follow it.
    int FindInsertionPlace(int globalIndex) const;
    /// The index of the first message of that day (the time is ignored) or later, or -1.
    int FindByDate(fw::TDateTime date) const;
    TQXChatMessage* FindItemByDate(fw::TDateTime date) const;
};

// --- Extras of a new message

/// Optional content of a message that is being added. With `AutoDestroy` the chat frees the extra once
/// the message is added.
class TQXChatMessageExtra : public fw::TObject {
    FW_CLASS(TQXChatMessageExtra, fw::TObject)

public:
    bool AutoDestroy = true;
};

/// A picture. Without `MustAddCopyOfImage` the document takes the picture over; with it the document gets
/// a copy and the caller keeps the picture.
class TQXChatMessageExtraImage : public TQXChatMessageExtra {
    FW_CLASS(TQXChatMessageExtraImage, TQXChatMessageExtra)

public:
    TQXChatMessageExtraImage(TQXGraphicFM* image, bool mustAddCopyOfImage, fw::UnicodeView imageText)
        : ImageText(imageText), MustAddCopyOfImage(mustAddCopyOfImage), FImage(image)
    {
    }

    TQXUnicodeString ImageText;
    bool MustAddCopyOfImage = false;
    TQXGraphicFM* Image() const { return FImage; }

private:
    TQXGraphicFM* FImage = nullptr;
};

/// A quote of a message (the user is its author), or a quotation of a user's words.
class TQXChatMessageExtraQuote : public TQXChatMessageExtra {
    FW_CLASS(TQXChatMessageExtraQuote, TQXChatMessageExtra)

public:
    /// EFolianError when neither a message nor a user is given.
    TQXChatMessageExtraQuote(TQXChatMessage* msg, fw::UnicodeView text, TQXChatUser* user);

    TQXChatMessage* Msg() const { return FMsg.Get(); }
    const TQXUnicodeString& Text() const { return FText; }
    TQXChatUser* User() const { return FUser.Get(); }

private:
    fw::Weak<TQXChatMessage> FMsg;
    TQXUnicodeString FText;
    fw::Weak<TQXChatUser> FUser;
};

/// Files.
class TQXChatMessageExtraFiles : public TQXChatMessageExtra {
    FW_CLASS(TQXChatMessageExtraFiles, TQXChatMessageExtra)

public:
    TQXChatMessageExtraFiles();

    TQXChatFileCollection* Files() const { return FFiles.get(); }
    /// Copies the files.
    void SetFiles(const TQXChatFileCollection* value);
    /// Appends a file of type download; a negative size is replaced by the size of the named file on disk.
    void AddFile(fw::UnicodeView displayName, fw::UnicodeView fileName, std::int64_t fileSize);
    /// Gives every file the category of its display name.
    void AssignDefaultFileTypes();

private:
    fw::Owned<TQXChatFileCollection> FFiles;
};

// --- Groups of settings. Each names the chat as its owner for the streaming path.

/// A group of settings owned by the chat.
class TQXChatPropertyGroup : public fw::TPersistent {
    FW_CLASS(TQXChatPropertyGroup, fw::TPersistent)

public:
    explicit TQXChatPropertyGroup(fw::TPersistent* owner) : FOwner(owner) { }
    fw::TPersistent* GetOwner() const override { return FOwner; }
    /// From a group of the same class every published value (fonts and pictures as copies); anything
    /// else goes to the base.
    void Assign(const fw::TPersistent* source) override;

private:
    fw::TPersistent* FOwner = nullptr;
};

/// The texts the chat shows: size units, the edited mark and the deleted-message text.
class TQXChatUITexts : public TQXChatPropertyGroup {
    FW_CLASS(TQXChatUITexts, TQXChatPropertyGroup)

public:
    explicit TQXChatUITexts(fw::TPersistent* owner);
    static void Publish(fw::Properties<TQXChatUITexts>& table);

    /// The text an index starts with; empty for a value outside the enumeration.
    static fw::UnicodeString GetInitialText(TQXChatUITextId id);
    const TQXUnicodeString& Text(TQXChatUITextId id) const { return FTexts[id]; }
    void SetText(TQXChatUITextId id, fw::UnicodeView value) { FTexts[id] = value; }

    // The published properties, one per index; each is stored when it differs from its initial text.
    template <TQXChatUITextId I> const TQXUnicodeString& TextAt() const { return FTexts[I]; }
    template <TQXChatUITextId I> void SetTextAt(const TQXUnicodeString& value) { FTexts[I] = value; }
    template <TQXChatUITextId I> bool StoreTextAt() const { return FTexts[I] != GetInitialText(I); }

private:
    std::array<TQXUnicodeString, 6> FTexts;
};

/// The fonts of message parts.
FW_ENUM(TQXChatFontId, std::uint8_t, qxcfMessage, qxcfUserName, qxcfQuote, qxcfDate, qxcfTime, qxcfFileName,
    qxcfFileInfo, qxcfDeletedMessage)

class TQXChatFonts : public TQXChatPropertyGroup {
    FW_CLASS(TQXChatFonts, TQXChatPropertyGroup)

public:
    explicit TQXChatFonts(fw::TPersistent* owner) : TQXChatPropertyGroup(owner) { }
    ~TQXChatFonts() override;
    static void Publish(fw::Properties<TQXChatFonts>& table);

    TQXFont* Font(TQXChatFontId id) const { return FFonts[id].get(); }
    /// Copies into the owned font.
    void SetFont(TQXChatFontId id, const TQXFont* value);
    TQXFont* MessageFont() const { return Font(qxcfMessage); }
    TQXFont* UserNameFont() const { return Font(qxcfUserName); }
    TQXFont* QuoteFont() const { return Font(qxcfQuote); }
    TQXFont* DateFont() const { return Font(qxcfDate); }
    TQXFont* TimeFont() const { return Font(qxcfTime); }
    TQXFont* FileNameFont() const { return Font(qxcfFileName); }
    TQXFont* FileInfoFont() const { return Font(qxcfFileInfo); }
    TQXFont* DeletedMessageFont() const { return Font(qxcfDeletedMessage); }

    /// Gives all eight fonts one face.
    void SetFontName(fw::UnicodeView fontName);
    /// Gives all eight fonts the default face of the reading settings.
    void SetDefautlFontName();

    template <TQXChatFontId I> TQXFont* FontAt() const { return Font(I); }
    template <TQXChatFontId I> void SetFontAt(TQXFont* value) { SetFont(I, value); }

protected:
    void Init() override;

private:
    std::array<fw::Owned<TQXFont>, 8> FFonts;
};

/// The line of time, state picture and edited mark under each message.
class TQXChatMessageStatusLine : public TQXChatPropertyGroup {
    FW_CLASS(TQXChatMessageStatusLine, TQXChatPropertyGroup)

public:
    explicit TQXChatMessageStatusLine(fw::TPersistent* owner) : TQXChatPropertyGroup(owner) { }
    static void Publish(fw::Properties<TQXChatMessageStatusLine>& table);

    /// Image indexes of the states new, sent, read and failed.
    int NewImageIndex = -1;
    int SentImageIndex = -1;
    int ReadImageIndex = -1;
    int FailedImageIndex = -1;
    TQXPixel96Length ImagesWidth = 16;
    TQXPixel96Length ImagesHeight = 16;
    TQXPixel96Length MinStatusLineHeight = 16;
    TQXChatStatusLineItems StatusLineContent = {qxsliTime, qxsliState, qxsliEdited};
    TQXChatStatusLineLocation StatusLineLocation = qxsllBelowInside;

    /// The state pictures; null once the list is freed.
    fw::TImageList* Images() const { return FImages.Get(); }
    void SetImages(fw::TImageList* value) { FImages = value; }

    /// The stored index of the four states that have a picture; -1 for the default and deleted states.
    int GetImageIndexForState(TQXChatMessageState state) const;

    /// The published values and the image list.
    void Assign(const fw::TPersistent* source) override;

private:
    fw::Weak<fw::TImageList> FImages;
};

/// The date lines between days.
class TQXChatDateProperties : public TQXChatPropertyGroup {
    FW_CLASS(TQXChatDateProperties, TQXChatPropertyGroup)

public:
    explicit TQXChatDateProperties(fw::TPersistent* owner) : TQXChatPropertyGroup(owner) { }
    static void Publish(fw::Properties<TQXChatDateProperties>& table);

    /// Date patterns for other years and for the current year.
    TQXUnicodeString DateFormatOld = u"mmmm d, yyyy";
    TQXUnicodeString DateFormatNew = u"mmmm d";
    TQXPixel96Length PaddingVertical = 6;
    TQXPixel96Length PaddingHorizontal = 15;
    TQXPixel96Length MarginAbove = 5;
    TQXPixel96Length MarginBelow = 3;
    fw::TAlphaColor BackColor = 0xFF808080;

    bool StoreDateFormatOld() const { return DateFormatOld != u"mmmm d, yyyy"; }
    bool StoreDateFormatNew() const { return DateFormatNew != u"mmmm d"; }
};

/// The icons of attached files: a picture for each file type, or a drawn circle.
class TQXChatFileIconsProperties : public TQXChatPropertyGroup {
    FW_CLASS(TQXChatFileIconsProperties, TQXChatPropertyGroup)

public:
    explicit TQXChatFileIconsProperties(fw::TPersistent* owner) : TQXChatPropertyGroup(owner) { }
    ~TQXChatFileIconsProperties() override;
    static void Publish(fw::Properties<TQXChatFileIconsProperties>& table);

    TQXPictureFM* Picture(TQXChatFileType fileType) const { return FPictures[fileType].get(); }
    /// Copies the picture.
    void SetPicture(TQXChatFileType fileType, TQXPictureFM* value);

    TQXPixel96Length IconSize = 50;
    fw::TAlphaColor IconColor = 0xFFFFFFFF;
    TQXPixel96Length IconPadding = 10;
    bool ScalePictures = false;

    /// The picture of that type, or null.
    TQXGraphicFM* GetFileGraphic(TQXChatFileType fileType) const;
    /// The type of a file by the extension of its name; never `qxcftDownload`.
    static TQXChatFileType GetFileCategory(fw::UnicodeView fileName);

    template <TQXChatFileType I> TQXPictureFM* PictureAt() const { return Picture(I); }
    template <TQXChatFileType I> void SetPictureAt(TQXPictureFM* value) { SetPicture(I, value); }

protected:
    void Init() override;

private:
    std::array<fw::Owned<TQXPictureFM>, 6> FPictures;
};

/// The speech balloons.
class TQXChatCalloutProperties : public TQXChatPropertyGroup {
    FW_CLASS(TQXChatCalloutProperties, TQXChatPropertyGroup)

public:
    explicit TQXChatCalloutProperties(fw::TPersistent* owner) : TQXChatPropertyGroup(owner) { }
    static void Publish(fw::Properties<TQXChatCalloutProperties>& table);

    TQXPixel96Length CornerRadiusLarge = 10;
    TQXPixel96Length CornerRadiusSmall = 5;
    TQXPixel96Length Padding = 10;
    TQXPixel96Length ArrowHeight = 10;
    TQXPixel96Length ArrowWidth = 10;
    TQXPixel96Length Margin = 3;
    TQXPixel96Length Spacing = 2;
    TQXPixel96Length MaxWidth = 440;
    TQXPixel96Length MinWidth = 100;
    /// The margin on the side opposite to the arrow.
    TQXPixel96Length MinOppositeMargin = 50;
    TQXCalloutType CalloutType = qxctCurved;
    /// 0 to 100000.
    TQXOpacity ShadowOpacity = 35000;
};

/// Quotes inside messages.
class TQXChatQuoteProperties : public TQXChatPropertyGroup {
    FW_CLASS(TQXChatQuoteProperties, TQXChatPropertyGroup)

public:
    explicit TQXChatQuoteProperties(fw::TPersistent* owner) : TQXChatPropertyGroup(owner) { }
    static void Publish(fw::Properties<TQXChatQuoteProperties>& table);

    /// The length of an excerpt, the three dots included.
    int MaxAutoQuoteLength = 25;
    /// The quoted name and the text on one line.
    bool CompactQuotes = false;
    TQXPixel96Length Padding = 10;
    TQXPixel96Length CornerRadius = 5;
};

/// The users' pictures beside the balloons.
class TQXChatUserPictureProperties : public TQXChatPropertyGroup {
    FW_CLASS(TQXChatUserPictureProperties, TQXChatPropertyGroup)

public:
    explicit TQXChatUserPictureProperties(fw::TPersistent* owner) : TQXChatPropertyGroup(owner) { }
    static void Publish(fw::Properties<TQXChatUserPictureProperties>& table);

    TQXChatUserPicturePosition Position = qxcuppBottom;
    TQXPixel96Length Size = 34;
};

/// A file size as the chat shows it: "1023 B", "1.00 KB" (with the process's decimal separator), up to
/// GB, in the units of `texts`; empty for an unknown (negative) size.
TQXUnicodeString QXChatFormatFileSize(std::int64_t size, const TQXChatUITexts& texts);

} // namespace folian
