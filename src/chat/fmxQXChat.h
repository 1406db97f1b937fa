#pragma once

// The chat component: a conversation of users and messages with the settings that describe how it looks.

#include "chat/fmxQXChat.Model.h"

#include "foundation/fmxQXClasses.h"
#include "framework/core/fwEvent.h"
#include "framework/streaming/fwComponent.h"

#include <memory>

namespace folian {

class TQXChat : public fw::TComponent {
    FW_CLASS(TQXChat, fw::TComponent)

public:
    explicit TQXChat(fw::TComponent* owner) : TComponent(owner) { }
    static void Publish(fw::Properties<TQXChat>& table);

    // --- The conversation

    TQXChatUserCollection* Users() const { return FUsers.get(); }
    /// Copies the users. Messages of users that are gone draw without name, colours and picture.
    void SetUsers(TQXChatUserCollection* value);
    TQXChatMessageCollection* Messages() const { return FMessages.get(); }
    /// Copies the messages, then clears the highlight.
    void SetMessages(TQXChatMessageCollection* value);

    /// The highlighted message, or null (also once it is freed).
    TQXChatMessage* HighlightedMessage() const { return FHighlightedMessage.Get(); }
    /// Raises `OnHighlightedMessageChange` when the value differs.
    void SetHighlightedMessage(TQXChatMessage* value);
    fw::TNotifyEvent OnHighlightedMessageChange;

    /// The indexes of the messages from `startIndex` on, not deleted, whose text contains `text`; at most
    /// `maxCount` of them (no limit for 0 or less). Null for no hit or a start beyond the last message.
    std::unique_ptr<TQXIntegerList> FindMessages(
        fw::UnicodeView text, int startIndex, int maxCount, bool caseSensitive) const;
    /// A file size in the chat's units; see QXChatFormatFileSize.
    TQXUnicodeString FormatFileSize(std::int64_t size) const { return QXChatFormatFileSize(size, *FTexts); }

    // --- Settings. Each setter copies.

    /// The widest the chat column may be, in pixels at 96 per inch; 0 for no limit.
    TQXPixel96Length ChatMaxWidth = 0;
    fw::TAlphaColor LinkColor = 0xFF0078FF;

    TQXChatUITexts* Texts() const { return FTexts.get(); }
    void SetTexts(TQXChatUITexts* value) { FTexts->Assign(value); }
    TQXChatDateProperties* DateLine() const { return FDateLine.get(); }
    void SetDateLine(TQXChatDateProperties* value) { FDateLine->Assign(value); }
    TQXChatFileIconsProperties* FileIcons() const { return FFileIcons.get(); }
    void SetFileIcons(TQXChatFileIconsProperties* value) { FFileIcons->Assign(value); }
    TQXChatFonts* Fonts() const { return FFonts.get(); }
    void SetFonts(TQXChatFonts* value) { FFonts->Assign(value); }
    TQXChatMessageStatusLine* MessageStatusLine() const { return FMessageStatusLine.get(); }
    void SetMessageStatusLine(TQXChatMessageStatusLine* value) { FMessageStatusLine->Assign(value); }
    TQXChatCalloutProperties* Callout() const { return FCallout.get(); }
    void SetCallout(TQXChatCalloutProperties* value) { FCallout->Assign(value); }
    TQXChatQuoteProperties* Quote() const { return FQuote.get(); }
    void SetQuote(TQXChatQuoteProperties* value) { FQuote->Assign(value); }
    TQXChatUserPictureProperties* UserPicture() const { return FUserPicture.get(); }
    void SetUserPicture(TQXChatUserPictureProperties* value) { FUserPicture->Assign(value); }

protected:
    void Init() override;

private:
    fw::Owned<TQXChatUserCollection> FUsers;
    fw::Owned<TQXChatMessageCollection> FMessages;
    fw::Weak<TQXChatMessage> FHighlightedMessage;
    fw::Owned<TQXChatUITexts> FTexts;
    fw::Owned<TQXChatDateProperties> FDateLine;
    fw::Owned<TQXChatFonts> FFonts;
    fw::Owned<TQXChatMessageStatusLine> FMessageStatusLine;
    fw::Owned<TQXChatFileIconsProperties> FFileIcons;
    fw::Owned<TQXChatCalloutProperties> FCallout;
    fw::Owned<TQXChatQuoteProperties> FQuote;
    fw::Owned<TQXChatUserPictureProperties> FUserPicture;
};

} // namespace folian
