#include "chat/fmxQXChat.h"

#include "foundation/fmxQXStrFuncs.h"

namespace folian {

void TQXChat::Publish(fw::Properties<TQXChat>& table)
{
    table.Add("Users", &TQXChat::Users, &TQXChat::SetUsers);
    table.Add("ChatMaxWidth", &TQXChat::ChatMaxWidth).Default(0);
    table.Add("Texts", &TQXChat::Texts, &TQXChat::SetTexts);
    table.Add("DateLine", &TQXChat::DateLine, &TQXChat::SetDateLine);
    table.Add("FileIcons", &TQXChat::FileIcons, &TQXChat::SetFileIcons);
    table.Add("LinkColor", &TQXChat::LinkColor).Default(0xFF0078FF);
    table.Add("Fonts", &TQXChat::Fonts, &TQXChat::SetFonts);
    table.Add("MessageStatusLine", &TQXChat::MessageStatusLine, &TQXChat::SetMessageStatusLine);
    table.Add("Callout", &TQXChat::Callout, &TQXChat::SetCallout);
    table.Add("Quote", &TQXChat::Quote, &TQXChat::SetQuote);
    table.Add("UserPicture", &TQXChat::UserPicture, &TQXChat::SetUserPicture);
}

void TQXChat::Init()
{
    TComponent::Init();
    FUsers = fw::Make<TQXChatUserCollection>(this);
    FMessages = fw::Make<TQXChatMessageCollection>(this);
    FMessageStatusLine = fw::Make<TQXChatMessageStatusLine>(this);
    FFonts = fw::Make<TQXChatFonts>(this);
    FDateLine = fw::Make<TQXChatDateProperties>(this);
    FCallout = fw::Make<TQXChatCalloutProperties>(this);
    FQuote = fw::Make<TQXChatQuoteProperties>(this);
    FUserPicture = fw::Make<TQXChatUserPictureProperties>(this);
    FTexts = fw::Make<TQXChatUITexts>(this);
    FFileIcons = fw::Make<TQXChatFileIconsProperties>(this);
}

void TQXChat::SetUsers(TQXChatUserCollection* value)
{
    FUsers->Assign(value);
}

void TQXChat::SetMessages(TQXChatMessageCollection* value)
{
    // The copy frees the old messages, and with them the highlighted one: the change is still told.
    const bool wasHighlighted = HighlightedMessage() != nullptr;
    FMessages->Assign(value);
    FHighlightedMessage = nullptr;
    if (wasHighlighted && OnHighlightedMessageChange)
        OnHighlightedMessageChange(this);
}

void TQXChat::SetHighlightedMessage(TQXChatMessage* value)
{
    if (value == HighlightedMessage())
        return;
    FHighlightedMessage = value;
    if (OnHighlightedMessageChange)
        OnHighlightedMessageChange(this);
}

std::unique_ptr<TQXIntegerList> TQXChat::FindMessages(
    fw::UnicodeView text, int startIndex, int maxCount, bool caseSensitive) const
{
    if (startIndex >= FMessages->Count())
        return nullptr;
    const TQXUnicodeString wanted = caseSensitive ? TQXUnicodeString(text) : QXLowerCaseW(text);
    std::unique_ptr<TQXIntegerList> found;
    for (int i = std::max(startIndex, 0); i < FMessages->Count(); ++i) {
        const TQXChatMessage* msg = FMessages->Items(i);
        if (msg->State == qxcmsDeleted)
            continue;
        const bool hit = caseSensitive ? msg->Text().find(wanted) != TQXUnicodeString::npos
                                       : QXLowerCaseW(msg->Text()).find(wanted) != TQXUnicodeString::npos;
        if (!hit)
            continue;
        if (!found)
            found = std::make_unique<TQXIntegerList>();
        found->Add(i);
        if (maxCount > 0 && found->Count() >= maxCount)
            break;
    }
    return found;
}

} // namespace folian
