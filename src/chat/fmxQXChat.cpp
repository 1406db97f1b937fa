/*
 * Creates and tears down the chat's owned objects and connects the chat to one viewer at a time.
 * Setting the viewer runs Attach, which puts the chat's handlers on the viewer and its style sheet
 * and keeps the previous ones in the FStored fields. Detach moves them back. The fields hold a
 * single set, so each attach must be undone before the next. The style sheet can change while the
 * viewer stays, so its handlers are hooked and released by a separate pair of methods. The
 * highlight and the text search work on the message collection.
 */
#include "chat/fmxQXChat.h"

#include "foundation/fmxQXStrFuncs.h"
#include "graphics/fmxQXGrIn.h"
#include "style/fmxQXStyle.h"
#include "viewer/fmxFolian.h"

namespace folian {

namespace {

// The chat's classes join the streaming class group at start-up, so that forms that hold a chat can be read.
const bool registered = [] {
    fw::RegisterClass<TQXChat>();
    fw::RegisterClass<TQXChatUser>();
    fw::RegisterClass<TQXChatMessage>();
    fw::RegisterClass<TQXChatFileItem>();
    return true;
}();

/// The viewer's own copy formats; while the chat is attached, copying goes through the chat alone.
const TQXOptions autoCopyOptions
    = {qxoAutoCopyText, qxoAutoCopyUnicodeText, qxoAutoCopyQXF, qxoAutoCopyImage, qxoAutoCopyRTF};

} // namespace

// Messages are not in this table: only the users and the settings are published. The viewer is
// published through its setter, so assigning that property attaches the chat as well.
void TQXChat::Publish(fw::Properties<TQXChat>& table)
{
    table.Add("Users", &TQXChat::Users, &TQXChat::SetUsers);
    // The default repeats the field's initialiser in the class declaration, and the same holds for
    // LinkColor below; change both places together.
    table.Add("ChatMaxWidth", &TQXChat::ChatMaxWidth).Default(0);
    table.Add("ChatFolian", &TQXChat::ChatFolian, &TQXChat::SetChatFolian);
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
    FGraphicInterface = QXGraphicInterfaceFactory().CreateDrawingGraphicInterface();
    FGraphicInterface->SetCoordCorrectionMode(false);
    FFonts = fw::Make<TQXChatFonts>(this);
    FDateLine = fw::Make<TQXChatDateProperties>(this);
    FCallout = fw::Make<TQXChatCalloutProperties>(this);
    FQuote = fw::Make<TQXChatQuoteProperties>(this);
    FUserPicture = fw::Make<TQXChatUserPictureProperties>(this);
    FTexts = fw::Make<TQXChatUITexts>(this);
    FFileIcons = fw::Make<TQXChatFileIconsProperties>(this);
    // StylesAdded tests for a number of 0 or more, and the field starts at 0, so without this line
    // a new chat would report styles it has not added yet.
    FLeftAlignedParaStyles.MessageParaNo = -1;
}

// If the viewer was destroyed first, Notification has already detached and cleared the pointer,
// and the call below returns at once.
void TQXChat::Dispose()
{
    // Detached first, while the viewer is whole: its handlers and options go back to it.
    SetChatFolian(nullptr);
    FMarked.clear();
    FQuotedBy.clear();
    FMessages.reset();
    FUsers.reset();
    FGraphicInterface.reset();
    TComponent::Dispose();
}

void TQXChat::SetUsers(TQXChatUserCollection* value)
{
    FUsers->Assign(value);
}

void TQXChat::SetMessages(TQXChatMessageCollection* value)
{
    // The copy frees the old messages, and with them the highlighted one: the change is still told.
    const bool wasHighlighted = HighlightedMessage() != nullptr;
    // The highlight is read before this copy because the weak reference reads as null once its
    // message is freed; asked afterwards, the change would go unreported.
    FMessages->Assign(value);
    // The index is keyed by the marks of the replaced messages, so none of its entries applies to
    // the copies.
    FQuotedBy.clear();
    FHighlightedMessage = nullptr;
    if (wasHighlighted && OnHighlightedMessageChange)
        OnHighlightedMessageChange(this);
}

void TQXChat::SetHighlightedMessage(TQXChatMessage* value)
{
    // A highlighted message that was freed compares as null here, so setting null after that
    // raises no event.
    if (value == HighlightedMessage())
        return;
    FHighlightedMessage = value;
    if (OnHighlightedMessageChange)
        OnHighlightedMessageChange(this);
    // Tested after the handler has run, since the handler may itself have detached the viewer.
    if (FChatFolian)
        FChatFolian->FullInvalidate();
}

std::unique_ptr<TQXIntegerList> TQXChat::FindMessages(
    fw::UnicodeView text, int startIndex, int maxCount, bool caseSensitive) const
{
    // Also covers an empty collection when the start is 0. A negative start passes and is raised
    // to 0 by the loop.
    if (startIndex >= FMessages->Count())
        return nullptr;
    // The wanted text is lowered once, before the loop; each message is lowered as it is compared.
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
        // Created at the first hit, which is how a search without hits returns null and not an
        // empty list.
        if (!found)
            found = std::make_unique<TQXIntegerList>();
        found->Add(i);
        // Tested after adding, so the list stops exactly at the limit: with hits at 2, 5 and 9, a
        // start of 3 and a limit of 1, the result holds just 5.
        if (maxCount > 0 && found->Count() >= maxCount)
            break;
    }
    return found;
}

// --- Attaching to a viewer

void TQXChat::SetChatFolian(TCustomFolian* value)
{
    if (value == FChatFolian)
        return;
    if (FChatFolian) {
        // Must run while FChatFolian still points to the old viewer, because Detach reaches the
        // viewer through that field.
        Detach();
        FChatFolian->RemoveFreeNotification(this);
    }
    // Set before Attach, which dereferences the field and hooks the style sheet through it.
    FChatFolian = value;
    if (FChatFolian) {
        FChatFolian->FreeNotification(this);
        Attach();
    }
}

void TQXChat::Notification(fw::TComponent* component, fw::TOperation operation)
{
    TComponent::Notification(component, operation);
    if (operation == fw::opRemove && component != nullptr && component == FChatFolian) {
        // The viewer is being destroyed but is still whole: its handlers go back before it goes.
        Detach();
        FChatFolian = nullptr;
    }
}

void TQXChat::Attach()
{
    TCustomFolian& v = *FChatFolian;
    v.RegisterBeforeResizeHandler(this, fw::TNotifyEvent(this, &TQXChat::DoBeforeResize));
    // Each exchange installs the chat's handler and saves the former one in a single step. A
    // handler that someone else assigns to one of these events while the chat is attached is
    // overwritten when Detach restores the saved one.
    FStoredOnAfterFormatting = std::exchange(v.Events.OnAfterFormatting, {this, &TQXChat::DoAfterFormatting});
    FStoredOnAdjustIndentsOnFormatting
        = std::exchange(v.Events.OnAdjustIndentsOnFormatting, {this, &TQXChat::DoAdjustIndentsOnFormatting});
    FStoredOnGetItemCursor = std::exchange(v.OnGetItemCursor, {this, &TQXChat::DoGetItemCursor});
    FStoredOnMouseUp = std::exchange(v.OnQXMouseUp, {this, &TQXChat::DoQXMouseUp});
    FStoredOnCopy = std::exchange(v.Events.OnCopy, {this, &TQXChat::DoCopy});
    // These two events carry the chat from one style sheet to another: the first releases the old
    // sheet before the change, the second hooks the new one after it.
    FStoredBeforeQXStyleChanged
        = std::exchange(v.OnBeforeQXStyleChanged, fw::TNotifyEvent(this, &TQXChat::RestoreEventsForQXStyle));
    FStoredAfterQXStyleChanged
        = std::exchange(v.OnAfterQXStyleChanged, fw::TNotifyEvent(this, &TQXChat::SetEventsToQXStyle));
    if (v.Style())
        SetEventsToQXStyle();
    const TQXOptions options = v.Options();
    // Keeps just the copy formats that were on. With text and RTF on, those two are stored and
    // switched off, and Detach switches the same two on again.
    FStoredCopyOptions = options * autoCopyOptions;
    v.SetOptions(options - autoCopyOptions);
}

void TQXChat::Detach()
{
    // The remembered part belongs to the old viewer's document, so the walk has to start afresh
    // for the next one.
    FFormattingParts.Reset();
    TCustomFolian& v = *FChatFolian;
    v.UnregisterBeforeResizeHandler(this);
    v.Events.OnAfterFormatting = std::move(FStoredOnAfterFormatting);
    v.Events.OnAdjustIndentsOnFormatting = std::move(FStoredOnAdjustIndentsOnFormatting);
    v.OnGetItemCursor = std::move(FStoredOnGetItemCursor);
    v.OnQXMouseUp = std::move(FStoredOnMouseUp);
    v.Events.OnCopy = std::move(FStoredOnCopy);
    v.OnBeforeQXStyleChanged = std::move(FStoredBeforeQXStyleChanged);
    v.OnAfterQXStyleChanged = std::move(FStoredAfterQXStyleChanged);
    RestoreEventsForQXStyle();
    // Works from the current options, so other options changed during attachment survive. The five
    // copy formats go back to their state at attaching, whatever was done to them since.
    v.SetOptions((v.Options() - autoCopyOptions) + FStoredCopyOptions);
    FStoredCopyOptions = {};
}

void TQXChat::SetEventsToQXStyle(fw::TObject* /*sender*/)
{
    TQXStyle* style = FChatFolian ? FChatFolian->Style() : nullptr;
    // Called both by Attach and after a style change, so it may find no style sheet or one that is
    // already hooked; neither needs work.
    if (!style || style == FHookedStyle.Get())
        return;
    // Has to come before the exchanges: they overwrite the stored handlers, and those of the
    // previously hooked style sheet would be lost.
    RestoreEventsForQXStyle();
    FHookedStyle = style;
    FStoredOnDrawParaBack = std::exchange(style->OnDrawParaBack, {this, &TQXChat::DoDrawParaBack});
    FStoredOnApplyStyleColor = std::exchange(style->OnApplyStyleColor, {this, &TQXChat::DoApplyStyleColor});
    FStoredOnStyleHoverSensitive = std::exchange(style->OnStyleHoverSensitive, {this, &TQXChat::DoStyleHoverSensitive});
    FStoredParaBackAroundContent = style->ParaBackAroundContent();
    style->SetParaBackAroundContent(true);
}

void TQXChat::RestoreEventsForQXStyle(fw::TObject* /*sender*/)
{
    // The weak reference reads as null if the style sheet has been freed, and then there is
    // nothing to restore. Clearing it makes a second call do nothing, so Detach can call this
    // whether or not a style sheet is hooked.
    TQXStyle* style = FHookedStyle.Get();
    FHookedStyle = nullptr;
    if (!style)
        return;
    style->OnDrawParaBack = std::move(FStoredOnDrawParaBack);
    style->OnApplyStyleColor = std::move(FStoredOnApplyStyleColor);
    style->OnStyleHoverSensitive = std::move(FStoredOnStyleHoverSensitive);
    style->SetParaBackAroundContent(FStoredParaBackAroundContent);
}

} // namespace folian
