#pragma once

// The chat component: turns an ordinary viewer into a message history. It keeps the conversation (users,
// messages, quotes, files) beside the viewer's document and writes each message into that document as
// one paragraph of parts, each part on a new line: the author's name, a picture, a quote or files, and
// the text. Date lines between days are paragraphs of their own.
//
//   fmxQXChat.cpp            the component: life, attaching to a viewer, the highlight, searching
//   fmxQXChat.Styles.cpp     the text and paragraph styles it adds, their sizes, picture sizes, layout hooks
//   fmxQXChat.Locate.cpp     reading the document back: messages, parts, excerpts, plain text, copying
//   fmxQXChat.Input.cpp      clicks, the mouse cursor and hover sensitivity
//   fmxQXChat.Building.cpp   writing, inserting, deleting, changing and moving messages
//   fmxQXChat.Paint.cpp      balloons, quote boxes, user pictures, status lines and date backgrounds
//
// The document. The first item of a message paragraph carries the mark "msg=N", where N is the message's
// `MarkId`, unique for the life of the process; a part starts with "part=name", "image", "quote", "file"
// or "text", a date line is "part=date". A mark whose number names no live message of this chat reads as
// no message, so a document loaded or pasted into the viewer cannot reach a freed object. The chat keeps
// each message's first item number in step with every change it makes and checks it before use; a change
// made behind its back costs one scan of the document.

#include "chat/fmxQXChat.Model.h"

#include "document/fmxCQXData.h"
#include "foundation/fmxQXClasses.h"
#include "framework/controls/fwControlTypes.h"
#include "framework/core/fwEvent.h"
#include "framework/streaming/fwComponent.h"
#include "graphics/fmxQXGrIn.h"

#include <cstdint>
#include <memory>
#include <unordered_map>

namespace folian {

class TCustomFolian;
class TCustomQXData;
class TCustomQXFormattedData;
class TQXFMXCanvas;
class TQXGraphicInterface;
class TQXStyle;

class TQXChat;

using TQXClickUserEvent = fw::Event<void(TQXChat* sender, TQXChatUser* user)>;
using TQXClickFileEvent = fw::Event<void(TQXChat* sender, TQXChatMessage* msg, int fileIndex)>;
using TQXClickImageEvent
    = fw::Event<void(TQXChat* sender, TQXChatMessage* msg, TQXGraphicFM* image, const TQXUnicodeString& imageText)>;
using TQXClickLinkEvent = fw::Event<void(TQXChat* sender, TCustomQXFormattedData* qxData, int itemNo)>;
using TQXClickDateEvent = fw::Event<void(TQXChat* sender, fw::TDateTime date)>;

/// The four paragraph styles of one side of the chat.
struct TQXMessageParaStyles {
    int MessageParaNo = 0;
    int MessageNoImageParaNo = 0;
    int FirstMessageParaNo = 0;
    int FirstMessageNoImageParaNo = 0;
};

/// The parts of a chat's items asked for in increasing item order, each found from the one before: a walk
/// down a message costs each item once, where `GetMessagePartName` walks back to the part's first line at
/// every item. A change of the item list, or an item before the last one asked, starts it afresh.
class TQXChatPartWalk {
public:
    explicit TQXChatPartWalk(TQXChat& chat) : FChat(chat) { }
    /// The part of item `itemNo`, as `GetMessagePartName` answers it.
    const TQXUnicodeString& At(int itemNo);
    /// The next item is looked up afresh: for when tags or lines may have changed.
    void Reset() { FItemNo = -1; }

private:
    TQXChat& FChat;
    const TCustomQXData* FData = nullptr;
    std::uint64_t FStamp = 0;
    int FItemNo = -1; ///< the last item asked, whose part is `FName`; -1 for none
    TQXUnicodeString FName;
};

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
    /// Copies the messages, then clears the highlight. The document is not rewritten: the copies have no
    /// paragraphs until the host writes them again.
    void SetMessages(TQXChatMessageCollection* value);

    /// The highlighted message, or null (also once it is freed).
    TQXChatMessage* HighlightedMessage() const { return FHighlightedMessage.Get(); }
    /// Raises `OnHighlightedMessageChange` and repaints the viewer when the value differs.
    void SetHighlightedMessage(TQXChatMessage* value);
    fw::TNotifyEvent OnHighlightedMessageChange;

    /// The indexes of the messages from `startIndex` on, not deleted, whose text contains `text`; at most
    /// `maxCount` of them (no limit for 0 or less). Null for no hit or a start beyond the last message.
    std::unique_ptr<TQXIntegerList> FindMessages(
        fw::UnicodeView text, int startIndex, int maxCount, bool caseSensitive) const;
    /// A file size in the chat's units; see QXChatFormatFileSize.
    TQXUnicodeString FormatFileSize(std::int64_t size) const { return QXChatFormatFileSize(size, *FTexts); }

    // --- The viewer (fmxQXChat.cpp)

    TCustomFolian* ChatFolian() const { return FChatFolian; }
    /// Detaches from the old viewer, giving back every handler and option it took, and attaches to the new
    /// one: takes over its formatting, cursor, mouse-up and copy events and its style sheet's drawing events,
    /// and switches off its automatic copying.
    void SetChatFolian(TCustomFolian* value);
    void Notification(fw::TComponent* component, fw::TOperation operation) override;

    // --- Styles (fmxQXChat.Styles.cpp)

    /// Adds the chat's paragraph and text styles to the attached viewer's style sheet; nothing without
    /// one. Each call adds a new set.
    void AddStyles();
    /// Copies the fonts and `LinkColor` into the chat's text styles.
    void UpdateTextStyles();
    /// Recomputes the sizes of the chat's paragraph styles from the settings and the viewer's width.
    void UpdateParaStyles();
    /// The paragraph style of a message of `user`; the first-message one when it begins a run.
    int GetMessageParaNoForUser(const TQXChatUser* user, bool firstMessage) const;
    /// The widest content of a message of `user`, in style units.
    TQXStyleLength GetMaxContentWidth(const TQXChatUser* user);
    bool StylesAdded() const { return FLeftAlignedParaStyles.MessageParaNo >= 0; }
    int TextStyleNo() const { return FTextStyleNo; }
    int LinkStyleNo() const { return FLinkStyleNo; }
    int QuoteStyleNo() const { return FQuoteStyleNo; }
    int UserNameStyleNo() const { return FUserNameStyleNo; }
    int FileNameStyleNo() const { return FFileNameStyleNo; }
    int FileInfoStyleNo() const { return FFileInfoStyleNo; }
    int DateStyleNo() const { return FDateStyleNo; }
    int DateParaNo() const { return FDateParaNo; }
    int DeletedMessageStyleNo() const { return FDeletedMessageStyleNo; }
    const TQXMessageParaStyles& LeftAlignedParaStyles() const { return FLeftAlignedParaStyles; }
    const TQXMessageParaStyles& RightAlignedParaStyles() const { return FRightAlignedParaStyles; }
    /// The height kept for a status line, in style units.
    TQXStyleLength MessageStatusLineHeight() const { return FMessageStatusLineHeight; }

    // --- Reading the document back (fmxQXChat.Locate.cpp). Item numbers are those of the viewer's root
    // document; a number outside it answers as for a missing message.

    /// The message of the paragraph holding the item, or null.
    TQXChatMessage* GetMessage(int itemNo);
    /// The part named by the item's own tag, or empty.
    TQXUnicodeString GetMessagePartNameFromItem(int itemNo);
    /// The part the item lies in: that of its line, or of the nearest line above in its paragraph.
    TQXUnicodeString GetMessagePartName(int itemNo);
    /// The first item of the message's paragraph from `startItemNo` on, or -1.
    int GetMessageItemNo(const TQXChatMessage* msg, int startItemNo = 0);
    int GetMessageItemNo(int msgIndex, int startItemNo = 0);
    /// The first item of the message's text part, or -1.
    int GetMessageTextItemNo(const TQXChatMessage* msg, int startItemNo = 0);
    int GetMessageTextItemNo(int msgIndex, int startItemNo = 0);
    /// The first item of the named part of the message of `itemNo`. False when the paragraph has none;
    /// `firstItemNo` is then the first item of the next paragraph (or the item count).
    bool GetMessagePartFirstItemNo(int itemNo, fw::UnicodeView partName, int& firstItemNo);
    bool GetMessageTextPartFirstItemNo(int itemNo, int& firstItemNo);
    bool GetMessageQuotePartFirstItemNo(int itemNo, int& firstItemNo);
    /// The last item of the part that the line of `itemNo` begins.
    int GetMessagePartLastItemNo(int itemNo);
    TQXChatMessage* GetMessageAtDocumentCoords(fw::TPointF pt);
    TQXChatMessage* GetMessageAtClientCoords(fw::TPointF pt);
    TQXChatMessage* GetMessageAtScreenCoords(fw::TPointF pt);
    TQXChatMessage* GetMessageAtCursor();
    /// The picture under the mouse cursor, whatever message it belongs to; null for none.
    TQXGraphicFM* GetImageAtCursor();
    TQXGraphicFM* GetMessageImage(const TQXChatMessage* msg);
    bool GetMessageImageEx(const TQXChatMessage* msg, TQXGraphicFM*& image, TQXUnicodeString& imageText);
    /// The message of the item and the picture of that message.
    void GetMessageAndImage(int itemNo, TQXChatMessage*& msg, TQXGraphicFM*& image, TQXUnicodeString& imageText);
    /// The first message at or below the top of the view, else the nearest above; null for none.
    TQXChatMessage* GetFirstVisibleMessage();
    /// Centres the message in the view, or shows its top when it is taller than the view.
    void ScrollToMessage(const TQXChatMessage* msg);
    void ScrollToMessage(int msgIndex);

    /// The message of the selection when it lies inside one; null without a selection or across messages.
    TQXChatMessage* GetSelectedMessage();
    /// The indexes of the first and last message the selection touches; false for none (both -1).
    bool GetRangeOfSelectedMessages(int& firstIndex, int& lastIndex);
    /// The selection lies in the text part of one message that is not deleted.
    bool HasSelectedTextForQuote();
    bool GetSelectedTextForQuote(TQXChatMessage*& msg, TQXUnicodeString& text);

    /// The excerpt of the message of the item: its first line cut to `maxLength` with "..." (the whole
    /// text for 0 or less), the names of its files, or "...".
    TQXUnicodeString GetAutoQuoteFromItemNo(int itemNo, int maxLength);
    TQXUnicodeString GetAutoQuoteFromItemNo(int itemNo)
    {
        return GetAutoQuoteFromItemNo(itemNo, FQuote->MaxAutoQuoteLength);
    }
    /// Empty when the message has no paragraph.
    TQXUnicodeString GetAutoQuote(const TQXChatMessage* msg, int maxLength);
    TQXUnicodeString GetAutoQuote(const TQXChatMessage* msg) { return GetAutoQuote(msg, FQuote->MaxAutoQuoteLength); }

    /// "Name, [date time]", a line break and the text of each message from `fromIndex` to `toIndex` that
    /// has a paragraph and is not deleted, the entries separated by an empty line.
    virtual TQXUnicodeString GetMessagesAsText(int fromIndex, int toIndex);
    /// Copies the selected picture, the messages the selection spans (widening the selection to them when
    /// `selectCopiedMessages`), the selected text, or without a selection the highlighted message.
    void CopyToClipboard(bool selectCopiedMessages);

    // --- Writing and changing messages (fmxQXChat.Building.cpp). The viewer must be attached and the
    // styles added. `extra` is freed by the chat when its `AutoDestroy` is set and the message was added.

    /// Appends a message; null (the extra untouched) for an empty text without a picture or files. A
    /// date-time of 0 is now.
    TQXChatMessage* AddMessage(TQXChatUser* user, fw::UnicodeView text, fw::TDateTime dateTime,
        TQXChatMessageExtra* extra = nullptr, TQXChatMessageState state = qxcmsDefault);
    TQXChatMessage* AddMessage(const TQXChatMessageInsertionInfo& data);
    /// Inserts before the message at `index` (0 to the count); the count appends.
    TQXChatMessage* InsertMessage(int index, TQXChatUser* user, fw::UnicodeView text, fw::TDateTime dateTime,
        TQXChatMessageExtra* extra = nullptr, TQXChatMessageState state = qxcmsDefault);
    TQXChatMessage* InsertMessage(int index, const TQXChatMessageInsertionInfo& data);
    void DeleteMessage(TQXChatMessage* msg);
    void DeleteMessage(int index);
    /// True when the text was equal or is replaced; false without a paragraph, or for an empty text of a
    /// message with neither files nor a picture. A negative `editCount` counts one more edit.
    bool ChangeMessageText(TQXChatMessage* msg, fw::UnicodeView text, int editCount = -1);
    /// The picture item takes over `image`; false (and `image` freed) when the message shows no picture.
    bool ChangeMessageImage(TQXChatMessage* msg, fw::Owned<TQXGraphicFM> image, fw::UnicodeView imageText);
    void MarkMessageAsDeleted(TQXChatMessage* msg);
    void MarkMessageAsDeleted(int index);
    /// True when the indexes are equal or the message moved; false for a target outside the collection.
    bool MoveMessage(int indexFrom, int indexTo);
    void ClearMessages();
    /// The record and a new extra (with `AutoDestroy`) that make the message again; always true.
    bool GetMessageCopy(const TQXChatMessage* msg, TQXChatMessageInsertionInfo& data);
    /// Writes a message text at the end of the document in `textStyleNo`, its web addresses in
    /// `linkStyleNo`; the first item with `firstParaNo` (-1 continues the line), later lines with
    /// `otherParaNo`.
    virtual void AddMessageTextToChatFolian(
        fw::UnicodeView text, int textStyleNo, int linkStyleNo, int firstParaNo, int otherParaNo);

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

    // --- Events. A handler may delete its message or clear the chat.

    TQXClickUserEvent OnClickUser;
    TQXClickFileEvent OnClickFile;
    TQXClickImageEvent OnClickImage;
    TQXClickLinkEvent OnClickLink;
    TQXClickDateEvent OnClickDate;

    /// The drawing interface of balloons, quote boxes and date backgrounds.
    TQXGraphicInterface* GraphicInterface() const { return FGraphicInterface.get(); }
    /// The measured height of a status line text, in pixels.
    float MessageStatusLineTextHeight() const { return FMessageStatusLineTextHeight; }

protected:
    void Init() override;
    void Dispose() override;

    // Interaction (fmxQXChat.Input.cpp).
    virtual void DoGetItemCursor(fw::TObject* sender, TCustomQXData* qxData, int itemNo, fw::TCursor& cursor);
    virtual void DoQXMouseUp(
        fw::TObject* sender, fw::TMouseButton button, fw::TShiftState shift, int itemNo, float x, float y);
    virtual void DoClickUser(TQXChatUser* user);
    virtual void DoClickFile(TQXChatMessage* msg, int fileIndex);
    virtual void DoClickImage(TQXChatMessage* msg, TQXGraphicFM* image, const TQXUnicodeString& imageText);
    virtual void DoClickDate(fw::TDateTime date);
    void DoClickLink(TCustomQXFormattedData* qxData, int itemNo);
    void DoStyleHoverSensitive(TQXStyle* sender, int styleNo, bool& sensitive);
    void DoCopy(fw::TObject* sender);

private:
    friend struct TQXChatBuilder;

    // Attaching (fmxQXChat.cpp).
    void Attach();
    void Detach();
    void SetEventsToQXStyle(fw::TObject* sender = nullptr);
    void RestoreEventsForQXStyle(fw::TObject* sender = nullptr);

    // Sizes (fmxQXChat.Styles.cpp).
    void UpdateParaStylesVert();
    void UpdateParaStylesHorz();
    void UpdateImageSizes();
    float GetMessageStatusLineTextHeight();
    TQXStyleLength GetChatWidth();
    void DoBeforeResize(fw::TObject* sender);
    void DoAdjustIndentsOnFormatting(
        fw::TObject* sender, TCustomQXData* qxData, int itemNo, float& leftIndent, float& rightIndent);
    void DoAfterFormatting(fw::TObject* sender, TCustomQXData* qxData, int firstItemNo, int lastItemNo);
    /// The picture width rule: the size to give a picture of `graphic` in a message of `user`.
    void GetPictureSize(const TQXChatUser* user, const TQXGraphicFM* graphic, int& width, int& height);
    /// The same rule for a picture of that natural size in pixels (0 for an empty picture).
    void GetPictureSize(const TQXChatUser* user, int graphicWidth, int graphicHeight, int& width, int& height);

    // Painting (fmxQXChat.Paint.cpp).
    void DoDrawParaBack(TQXStyle* sender, TQXFMXCanvas* canvas, int paraNo, const fw::TRectF& rect, bool& doDefault);
    void DoApplyStyleColor(TQXStyle* sender, TQXFMXCanvas* canvas, int styleNo, TQXTextDrawStates drawState,
        TQXColoredParts applyTo, bool printing, TQXColorMode colorMode, bool darkMode, bool& doDefault);

    // Locating (fmxQXChat.Locate.cpp).
    TCustomQXFormattedData* Data() const;
    /// The message whose mark `tag` holds, or null.
    TQXChatMessage* MessageOfMark(fw::UnicodeView tag) const;
    /// Scans the document once and renumbers every message's first item.
    void RebuildItemNos();
    TQXUnicodeString DoGetMessagesAsText(int fromIndex, int toIndex, int& firstItemNo, int& lastItemNo);
    void DoCopyToClipboard(bool selectCopiedMessages);
    /// The message's index in the collection, or -1.
    int IndexOfMessage(const TQXChatMessage* msg) const;

    // Writing (fmxQXChat.Building.cpp).
    /// Writes a message at the end of the document after `previous`, and inserts it into the collection at
    /// `index`; null when it would show nothing.
    TQXChatMessage* DoAddMessage(int index, TQXChatUser* user, fw::UnicodeView text, fw::TDateTime dateTime,
        TQXChatMessageExtra* extra, TQXChatMessageState state, const TQXChatMessage* previous);
    /// Gives the message whose first item is `itemNo` its name line or takes it away; the change in items.
    int UpdateUserNoLine(int itemNo, TQXChatMessage* msg, bool showName);
    void DoDeleteMessage(TQXChatMessage* msg, bool noQuoteUpdate);
    /// The quotes of `msg` after it changed or, with `deleting`, before it goes.
    void ChangeAllMessagesThatQuote(TQXChatMessage* msg, bool deleting);
    /// The live messages that quote `msg`, from the quote index.
    std::vector<TQXChatMessage*> MessagesThatQuote(const TQXChatMessage* msg);
    void ChangeMessageQuote(TQXChatMessage* msg, const TQXUnicodeString& text);

    // Keeping first item numbers right (fmxQXChat.Building.cpp).
    /// Every message whose first item is at `itemNo` or later moves by `delta` items.
    void ShiftItemNos(int itemNo, int delta);
    /// A new message of the collection at `index`, known by its mark; a date-time of 0 is now.
    TQXChatMessage* NewMessage(
        int index, TQXChatUser* user, fw::UnicodeView text, fw::TDateTime dateTime, TQXChatMessageState state);

    fw::Owned<TQXGraphicInterface> FGraphicInterface;
    fw::Owned<TQXChatUserCollection> FUsers;
    fw::Owned<TQXChatMessageCollection> FMessages;
    TQXMessageParaStyles FLeftAlignedParaStyles;
    TQXMessageParaStyles FRightAlignedParaStyles;
    int FTextStyleNo = 0;
    int FLinkStyleNo = 0;
    int FQuoteStyleNo = 0;
    int FUserNameStyleNo = 0;
    int FFileNameStyleNo = 0;
    int FFileInfoStyleNo = 0;
    int FDateStyleNo = 0;
    int FDateParaNo = 0;
    int FDeletedMessageStyleNo = 0;
    TCustomFolian* FChatFolian = nullptr;
    /// The style sheet whose events the chat holds.
    fw::Weak<TQXStyle> FHookedStyle;
    fw::TNotifyEvent FStoredBeforeQXStyleChanged;
    fw::TNotifyEvent FStoredAfterQXStyleChanged;
    TQXDrawParaRectEvent FStoredOnDrawParaBack;
    fw::Event<void(fw::TObject*, TCustomQXData*, int, int)> FStoredOnAfterFormatting;
    fw::Event<void(fw::TObject*, TCustomQXData*, int, float&, float&)> FStoredOnAdjustIndentsOnFormatting;
    TQXApplyStyleColorEvent FStoredOnApplyStyleColor;
    fw::Event<void(fw::TObject*, TCustomQXData*, int, fw::TCursor&)> FStoredOnGetItemCursor;
    fw::Event<void(fw::TObject*, fw::TMouseButton, fw::TShiftState, int, float, float)> FStoredOnMouseUp;
    TQXStyleHoverSensitiveEvent FStoredOnStyleHoverSensitive;
    fw::TNotifyEvent FStoredOnCopy;
    bool FStoredParaBackAroundContent = false;
    TQXOptions FStoredCopyOptions;
    TQXStyleLength FMessageStatusLineHeight = 0;
    float FMessageStatusLineTextHeight = 0;
    fw::Weak<TQXChatMessage> FHighlightedMessage;
    /// The live messages that have a mark, by `MarkId`.
    std::unordered_map<std::uint64_t, fw::Weak<TQXChatMessage>> FMarked;
    /// The messages whose quote part was written from a message, by the quoted message's `MarkId`. A
    /// quoter that is gone or quotes another message by now is dropped when the list is read.
    std::unordered_map<std::uint64_t, std::vector<fw::Weak<TQXChatMessage>>> FQuotedBy;
    fw::Owned<TQXChatUITexts> FTexts;
    fw::Owned<TQXChatDateProperties> FDateLine;
    fw::Owned<TQXChatFonts> FFonts;
    fw::Owned<TQXChatMessageStatusLine> FMessageStatusLine;
    fw::Owned<TQXChatFileIconsProperties> FFileIcons;
    fw::Owned<TQXChatCalloutProperties> FCallout;
    fw::Owned<TQXChatQuoteProperties> FQuote;
    fw::Owned<TQXChatUserPictureProperties> FUserPicture;
    /// The parts of the lines that formatting asks about, one after the other; forgotten after each pass.
    TQXChatPartWalk FFormattingParts{*this};
};

/// The mark of a message's first item: "msg=" and its `MarkId`.
TQXTag QXChatMark(const TQXChatMessage& msg);

/// True for the parts drawn on a coloured box inside the balloon: "quote" and "file".
bool IsColoredPart(fw::UnicodeView partName);

} // namespace folian
