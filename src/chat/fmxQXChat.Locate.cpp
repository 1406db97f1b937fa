// Reading the chat's document back: which message an item, a point or the selection belongs to, where a
// part of a message begins and ends, the excerpt that quotes a message, the plain text of messages, and
// copying.

#include "chat/fmxQXChat.h"

#include "formats/text/fmxQXGetTextW.h"
#include "formatting/fmxCQXFData.h"
#include "foundation/fmxQXFuncs.h"
#include "framework/core/fwDateTimeFormat.h"
#include "items/fmxQXItem.Pictures.h"
#include "items/fmxQXItemTypes.h"
#include "platform/fmxQXClipboard.h"
#include "viewer/fmxFolian.h"

#include <algorithm>

namespace folian {

namespace {

// The tag of an item is a list of elements parted by commas. A tag such as "msg=12,part=text"
// gives message mark 12 and part "text", while "part=file" alone names a part and no message. The
// mark counts only as the first element, the part only as the first or directly after a mark.
constexpr fw::UnicodeView msgPrefix = u"msg=";
constexpr fw::UnicodeView partPrefix = u"part=";

/// The first element of a tag, up to its first comma.
fw::UnicodeView FirstElement(fw::UnicodeView tag)
{
    // Without a comma find gives npos, and substr then takes the whole tag. The result is a view
    // into the tag, so the tag has to outlive it.
    return tag.substr(0, tag.find(u','));
}

/// The decimal number of a mark element after "msg="; 0 when it is not a number.
std::uint64_t MarkNumber(fw::UnicodeView digits)
{
    // Nineteen digits are the most that cannot overflow: 9999999999999999999 still fits in 64
    // unsigned bits, while twenty digits may not. Zero can stand for failure because
    // TQXChatMessage numbers its marks from 1.
    if (digits.empty() || digits.size() > 19)
        return 0;
    std::uint64_t value = 0;
    for (char16_t c : digits) {
        if (c < u'0' || c > u'9')
            return 0;
        // For "42" the value goes from 0 to 4 and then to 4 * 10 + 2 = 42.
        value = value * 10 + std::uint64_t(c - u'0');
    }
    return value;
}

} // namespace

bool IsColoredPart(fw::UnicodeView partName)
{
    return partName == u"quote" || partName == u"file";
}

// Null while there is no viewer, so callers test the result before they use it.
TCustomQXFormattedData* TQXChat::Data() const
{
    return FChatFolian ? FChatFolian->QXData() : nullptr;
}

// The document holds only a number for a message, never a pointer. The number is looked up in
// FMarked, so a mark that is malformed or no longer listed gives null instead of a dangling
// message.
TQXChatMessage* TQXChat::MessageOfMark(fw::UnicodeView tag) const
{
    const fw::UnicodeView first = FirstElement(tag);
    if (!first.starts_with(msgPrefix))
        return nullptr;
    const std::uint64_t id = MarkNumber(first.substr(msgPrefix.size()));
    if (id == 0)
        return nullptr;
    const auto found = FMarked.find(id);
    return found == FMarked.end() ? nullptr : found->second.Get();
}

// The mark is read from the first item of the paragraph, so any item inside a message leads to
// that message. Null means a bad index or a paragraph without a known mark.
TQXChatMessage* TQXChat::GetMessage(int itemNo)
{
    TCustomQXFormattedData* data = Data();
    if (!data || itemNo < 0 || itemNo >= data->GetItemCount())
        return nullptr;
    return MessageOfMark(data->GetItemTag(data->GetFirstParaItem(itemNo)));
}

// Looks at the item's own tag only. An empty result means that the item opens no part, not that it
// lies outside one; GetMessagePartName adds what is inherited from earlier lines.
TQXUnicodeString TQXChat::GetMessagePartNameFromItem(int itemNo)
{
    TCustomQXFormattedData* data = Data();
    if (!data || itemNo < 0 || itemNo >= data->GetItemCount())
        return {};
    // The views taken below point into this local copy, and the return statement copies the name
    // out before the tag goes away.
    const TQXTag tag = data->GetItemTag(itemNo);
    fw::UnicodeView element = FirstElement(tag);
    if (element.starts_with(msgPrefix)) {
        // In "msg=7,part=quote" the comma is at 5, so the element becomes "part=quote". A mark
        // with nothing after it leaves an empty element and so an empty name.
        const std::size_t comma = tag.find(u',');
        element = comma == TQXTag::npos ? fw::UnicodeView() : FirstElement(fw::UnicodeView(tag).substr(comma + 1));
    }
    return element.starts_with(partPrefix) ? TQXUnicodeString(element.substr(partPrefix.size())) : TQXUnicodeString();
}

// Finds the part an item belongs to by walking back to the start of its line, and from there over
// earlier lines until one names a part.
TQXUnicodeString TQXChat::GetMessagePartName(int itemNo)
{
    TCustomQXFormattedData* data = Data();
    if (!data || itemNo < 0 || itemNo >= data->GetItemCount())
        return {};
    int i = itemNo;
    while (i > 0 && !data->IsFromNewLine(i))
        --i;
    // A line whose first item names no part continues the part of the line above. The walk ends at
    // the start of the paragraph, so a part never carries over from the message before.
    for (;;) {
        TQXUnicodeString name = GetMessagePartNameFromItem(i);
        if (!name.empty() || i == 0 || data->IsParaStart(i))
            return name;
        --i;
        while (i > 0 && !data->IsFromNewLine(i))
            --i;
    }
}

// Gives the same answer as GetMessagePartName, but goes on from the last item asked for, so a
// forward scan does not walk back at each item. The reference is to FName, which the next call may
// change: compare or copy it first.
const TQXUnicodeString& TQXChatPartWalk::At(int itemNo)
{
    TCustomFolian* viewer = FChat.ChatFolian();
    TCustomQXFormattedData* data = viewer ? viewer->QXData() : nullptr;
    if (!data || itemNo < 0 || itemNo >= data->GetItemCount()) {
        // A position of -1 makes the next valid call do a full lookup.
        FItemNo = -1;
        FName.clear();
        return FName;
    }
    const std::uint64_t stamp = data->ItemsStamp();
    // The remembered name holds only for the same document with the same stamp and for items at or
    // after the last one. Anything else starts afresh.
    if (data != FData || stamp != FStamp || FItemNo < 0 || itemNo < FItemNo) {
        FData = data;
        FStamp = stamp;
        FItemNo = itemNo;
        FName = FChat.GetMessagePartName(itemNo);
        return FName;
    }
    // An item inside a line has the part of the item before it; a line takes the part its tag names, and a
    // paragraph starts without one.
    for (int i = FItemNo + 1; i <= itemNo; ++i)
        if (data->IsFromNewLine(i))
            if (TQXUnicodeString name = FChat.GetMessagePartNameFromItem(i); !name.empty() || data->IsParaStart(i))
                FName = std::move(name);
    FItemNo = itemNo;
    return FName;
}

// Refreshes the cached first item of every message in one pass over the document. The reset comes
// first because the pass fills only negative numbers: an old number would otherwise stay, and a
// message without a paragraph would not end at -1.
void TQXChat::RebuildItemNos()
{
    for (int i = 0; i < FMessages->Count(); ++i)
        FMessages->Items(i)->FItemNo = -1;
    TCustomQXFormattedData* data = Data();
    if (!data)
        return;
    // When several paragraphs carry the mark of one message, the first of them wins.
    for (int i = 0; i < data->GetItemCount(); ++i)
        if (data->IsParaStart(i))
            if (TQXChatMessage* msg = MessageOfMark(data->GetItemTag(i)); msg && msg->FItemNo < 0)
                msg->FItemNo = i;
}

// Returns the first item of the message, or -1 when it is null, belongs to another collection, is
// not in the document or starts before startItemNo. The cached number is checked before use, since
// edits shift items. A cached -1 is believed without a search.
int TQXChat::GetMessageItemNo(const TQXChatMessage* msg, int startItemNo)
{
    TCustomQXFormattedData* data = Data();
    if (!msg || !data || msg->Collection() != FMessages.get())
        return -1;
    // A number is good only if it is in range, starts a paragraph and carries the mark of this
    // very message; after items shift, another message may start at the old number.
    const auto valid = [&](int n) {
        return n >= 0 && n < data->GetItemCount() && data->IsParaStart(n) && MessageOfMark(data->GetItemTag(n)) == msg;
    };
    if (msg->FItemNo >= 0 && !valid(msg->FItemNo))
        RebuildItemNos();
    const int n = msg->FItemNo;
    return n >= 0 && n >= startItemNo ? n : -1;
}

int TQXChat::GetMessageItemNo(int msgIndex, int startItemNo)
{
    return GetMessageItemNo(FMessages->Items(msgIndex), startItemNo);
}

int TQXChat::GetMessageTextItemNo(const TQXChatMessage* msg, int startItemNo)
{
    const int itemNo = GetMessageItemNo(msg, startItemNo);
    int first = -1;
    return itemNo >= 0 && GetMessageTextPartFirstItemNo(itemNo, first) ? first : -1;
}

int TQXChat::GetMessageTextItemNo(int msgIndex, int startItemNo)
{
    return GetMessageTextItemNo(FMessages->Items(msgIndex), startItemNo);
}

// On success firstItemNo is the first item of the part. On failure it tells where the message
// ends: the start of the next paragraph, or the item count at the end of the document. It is -1
// only for a bad itemNo or without a document.
bool TQXChat::GetMessagePartFirstItemNo(int itemNo, fw::UnicodeView partName, int& firstItemNo)
{
    TCustomQXFormattedData* data = Data();
    firstItemNo = -1;
    if (!data || itemNo < 0 || itemNo >= data->GetItemCount())
        return false;
    const int first = data->GetFirstParaItem(itemNo);
    const int count = data->GetItemCount();
    TQXChatPartWalk parts(*this);
    for (int i = first; i < count; ++i) {
        if (i > first && data->IsParaStart(i)) {
            firstItemNo = i;
            return false;
        }
        // Items within a line share its part, so testing the first item and the line starts is
        // enough.
        if ((i == first || data->IsFromNewLine(i)) && parts.At(i) == partName) {
            firstItemNo = i;
            return true;
        }
    }
    firstItemNo = count;
    return false;
}

bool TQXChat::GetMessageTextPartFirstItemNo(int itemNo, int& firstItemNo)
{
    return GetMessagePartFirstItemNo(itemNo, u"text", firstItemNo);
}

bool TQXChat::GetMessageQuotePartFirstItemNo(int itemNo, int& firstItemNo)
{
    return GetMessagePartFirstItemNo(itemNo, u"quote", firstItemNo);
}

// The part runs over lines that name no part and ends before the next paragraph or the next line
// that names one, even the same one. If item 4 opens the text, item 5 is an untagged line and item
// 6 has "part=file", asking from 4 gives 5.
int TQXChat::GetMessagePartLastItemNo(int itemNo)
{
    TCustomQXFormattedData* data = Data();
    if (!data || itemNo < 0 || itemNo >= data->GetItemCount())
        return -1;
    const int count = data->GetItemCount();
    int i = itemNo + 1;
    while (i < count && !data->IsParaStart(i) && (!data->IsFromNewLine(i) || GetMessagePartNameFromItem(i).empty()))
        ++i;
    return i - 1;
}

TQXChatMessage* TQXChat::GetMessageAtDocumentCoords(fw::TPointF pt)
{
    TCustomQXFormattedData* data = Data();
    if (!data)
        return nullptr;
    TCustomQXFormattedData* hit = nullptr;
    int itemNo = -1, offs = 0;
    bool inOwner = false;
    data->GetItemAtEx(pt.X, pt.Y, hit, itemNo, offs, false, false, inOwner, false, false);
    // An item number has meaning only within the data that was hit, so a hit in any data other
    // than the chat's own document counts as no message.
    return hit == data ? GetMessage(itemNo) : nullptr;
}

TQXChatMessage* TQXChat::GetMessageAtClientCoords(fw::TPointF pt)
{
    return FChatFolian ? GetMessageAtDocumentCoords(FChatFolian->ClientToDocument(pt)) : nullptr;
}

TQXChatMessage* TQXChat::GetMessageAtScreenCoords(fw::TPointF pt)
{
    return FChatFolian ? GetMessageAtClientCoords(FChatFolian->ScreenToLocal(pt)) : nullptr;
}

// The point passes from screen to viewer to document coordinates, one step in each of the
// functions above.
TQXChatMessage* TQXChat::GetMessageAtCursor()
{
    return GetMessageAtScreenCoords(QXGetCursorPos());
}

TQXGraphicFM* TQXChat::GetImageAtCursor()
{
    if (!FChatFolian)
        return nullptr;
    const fw::TPointF p = FChatFolian->ScreenToLocal(QXGetCursorPos());
    TCustomQXFormattedData* hit = nullptr;
    int itemNo = -1, offs = 0;
    // The item is read from the data that was hit, which need not be the chat's own document,
    // unlike in the message lookups.
    if (!FChatFolian->GetItemAt(p.X, p.Y, hit, itemNo, offs, true) || !hit || itemNo < 0)
        return nullptr;
    TCustomQXItemInfo* item = hit->GetItem(itemNo);
    return item->StyleNo == qxikPicture ? item->AsImage() : nullptr;
}

// Finds the first picture in the message whose own tag names the part "image"; other pictures are
// passed over. Both outputs are cleared first, so they hold nothing old on failure.
bool TQXChat::GetMessageImageEx(const TQXChatMessage* msg, TQXGraphicFM*& image, TQXUnicodeString& imageText)
{
    image = nullptr;
    imageText.clear();
    // A number from 0 up also proves that the document exists, which makes the dereference of
    // Data() below valid.
    const int first = GetMessageItemNo(msg);
    if (first < 0)
        return false;
    TCustomQXFormattedData& data = *Data();
    const int last = data.GetLastParaItem(first);
    for (int i = first; i <= last; ++i) {
        TCustomQXItemInfo* item = data.GetItem(i);
        if (item->StyleNo == qxikPicture && GetMessagePartNameFromItem(i) == u"image") {
            image = item->AsImage();
            imageText = data.GetItemTextW(i);
            return image != nullptr;
        }
    }
    return false;
}

TQXGraphicFM* TQXChat::GetMessageImage(const TQXChatMessage* msg)
{
    TQXGraphicFM* image = nullptr;
    TQXUnicodeString text;
    GetMessageImageEx(msg, image, text);
    return image;
}

void TQXChat::GetMessageAndImage(int itemNo, TQXChatMessage*& msg, TQXGraphicFM*& image, TQXUnicodeString& imageText)
{
    msg = GetMessage(itemNo);
    image = nullptr;
    imageText.clear();
    if (msg)
        GetMessageImageEx(msg, image, imageText);
}

TQXChatMessage* TQXChat::GetFirstVisibleMessage()
{
    TCustomQXFormattedData* data = Data();
    // Without draw items nothing is laid out, so there is no visible item to start from.
    if (!data || data->DrawItems.IsEmpty())
        return nullptr;
    const int top = std::clamp(FChatFolian->GetFirstItemVisible(), 0, data->GetItemCount() - 1);
    // Paragraphs without a message are skipped, downwards first. Only if none follows does the
    // second loop look above the top of the view.
    for (int i = top; i < data->GetItemCount(); i = data->GetLastParaItem(i) + 1)
        if (TQXChatMessage* msg = GetMessage(i))
            return msg;
    for (int i = top; i >= 0; i = data->GetFirstParaItem(i) - 1)
        if (TQXChatMessage* msg = GetMessage(i))
            return msg;
    return nullptr;
}

// Centres the message in the view. With top 1000, bottom 1100 and a view of 500, the position is
// (1000 + 1100 - 500) / 2 = 800, leaving 200 above and below.
void TQXChat::ScrollToMessage(const TQXChatMessage* msg)
{
    const int first = GetMessageItemNo(msg);
    TCustomQXFormattedData* data = Data();
    if (first < 0 || data->DrawItems.IsEmpty())
        return;
    float left = 0, top = 0;
    if (!FChatFolian->GetItemCoords(first, left, top))
        return;
    int lastD = -1;
    data->Item2LastDrawItem(data->GetLastParaItem(first), lastD);
    if (lastD < 0)
        return;
    float bottom = data->DrawItems[lastD]->Top + data->DrawItems[lastD]->Height;
    const float height = FChatFolian->ClientHeight();
    // A message taller than the view is treated as exactly one view high, which makes the position
    // equal to top, so its beginning is shown.
    if (bottom - top > height)
        bottom = top + height;
    FChatFolian->ScrollToPosition((top + bottom - height) / 2, false);
}

void TQXChat::ScrollToMessage(int msgIndex)
{
    ScrollToMessage(FMessages->Items(msgIndex));
}

// --- The selection

TQXChatMessage* TQXChat::GetSelectedMessage()
{
    if (!FChatFolian || !FChatFolian->SelectionExists())
        return nullptr;
    int s = 0, so = 0, e = 0, eo = 0;
    FChatFolian->GetSelectionBounds(s, so, e, eo, true);
    TQXChatMessage* msg = GetMessage(s);
    if (!msg)
        return nullptr;
    // Only the two ends are compared: a selection that starts and ends in one message is taken as
    // lying within it.
    return s == e || GetMessage(e) == msg ? msg : nullptr;
}

// Gives the messages at the two ends of the selection. Paragraphs without a message are skipped
// inwards from each end, so a selection that starts on such a line begins with the next message.
bool TQXChat::GetRangeOfSelectedMessages(int& firstIndex, int& lastIndex)
{
    firstIndex = lastIndex = -1;
    if (!FChatFolian || !FChatFolian->SelectionExists())
        return false;
    TCustomQXFormattedData& data = *Data();
    int s = 0, so = 0, e = 0, eo = 0;
    FChatFolian->GetSelectionBounds(s, so, e, eo, true);
    e = std::min(e, data.GetItemCount() - 1);
    for (int i = s; i >= 0 && i <= e; i = data.GetLastParaItem(i) + 1)
        if (TQXChatMessage* msg = GetMessage(i)) {
            firstIndex = IndexOfMessage(msg);
            break;
        }
    for (int i = e; i >= s && i >= 0; i = data.GetFirstParaItem(i) - 1)
        if (TQXChatMessage* msg = GetMessage(i)) {
            lastIndex = IndexOfMessage(msg);
            break;
        }
    return firstIndex >= 0 && lastIndex >= 0;
}

// Text can be quoted only when both ends of the selection lie in the text part of one message that
// is not marked as deleted.
bool TQXChat::HasSelectedTextForQuote()
{
    TQXChatMessage* msg = GetSelectedMessage();
    if (!msg || msg->State == qxcmsDeleted)
        return false;
    int s = 0, so = 0, e = 0, eo = 0;
    FChatFolian->GetSelectionBounds(s, so, e, eo, true);
    return GetMessagePartName(s) == u"text" && (e == s || GetMessagePartName(e) == u"text");
}

bool TQXChat::GetSelectedTextForQuote(TQXChatMessage*& msg, TQXUnicodeString& text)
{
    msg = nullptr;
    text.clear();
    if (!HasSelectedTextForQuote())
        return false;
    msg = GetSelectedMessage();
    text = FChatFolian->GetSelTextW();
    return true;
}

// Gives -1 for null and for a message that is not in this chat's collection.
int TQXChat::IndexOfMessage(const TQXChatMessage* msg) const
{
    return msg && msg->Collection() == FMessages.get() ? msg->Index() : -1;
}

// --- Excerpts and plain text

TQXUnicodeString TQXChat::GetAutoQuoteFromItemNo(int itemNo, int maxLength)
{
    // The excerpt is the text part if there is one, else the file names, else the dots alone.
    // maxLength limits only the text, and 0 or less returns it whole.
    constexpr fw::UnicodeView dots = u"...";
    TQXChatMessage* msg = GetMessage(itemNo);
    if (!msg)
        return TQXUnicodeString(dots);
    TCustomQXFormattedData& data = *Data();
    const int first = data.GetFirstParaItem(itemNo);
    int textItemNo = -1;
    if (GetMessageTextPartFirstItemNo(first, textItemNo)) {
        TQXUnicodeString text = GetParaSectionText(&data, textItemNo, GetMessagePartLastItemNo(textItemNo));
        if (maxLength <= 0)
            return text;
        bool cut = false;
        // A limited excerpt keeps the first line only, and the dots then show that more follows.
        if (const std::size_t lineEnd = text.find_first_of(u"\r\n"); lineEnd != TQXUnicodeString::npos) {
            text.resize(lineEnd);
            cut = true;
        }
        // The limit is at least 3, so m - 3 cannot wrap below zero. With a limit of 10, a text of
        // 12 keeps 7 characters plus the dots. A first line of 8 with more lines after it is also
        // cut to 7, to make room for the dots.
        const std::size_t m = std::size_t(std::max(maxLength, 3));
        if (text.size() > m || (cut && text.size() > m - 3)) {
            std::size_t keep = m - 3;
            // A surrogate pair stays whole: the cut goes before it.
            if (keep > 0 && text[keep - 1] >= 0xD800 && text[keep - 1] <= 0xDBFF)
                --keep;
            text.resize(keep);
            cut = true;
        }
        if (cut || text.empty())
            text += dots;
        return text;
    }
    if (const TQXChatFileCollection* files = msg->Files(); files && files->Count() > 0) {
        TQXUnicodeString names;
        for (int i = 0; i < files->Count(); ++i)
            names += (i > 0 ? u", " : u"") + files->Items(i)->DisplayName;
        return names;
    }
    return TQXUnicodeString(dots);
}

// An empty result means that the message is not in the document; one that is there but has neither
// text nor files gives the dots.
TQXUnicodeString TQXChat::GetAutoQuote(const TQXChatMessage* msg, int maxLength)
{
    const int itemNo = GetMessageItemNo(msg);
    return itemNo < 0 ? TQXUnicodeString() : GetAutoQuoteFromItemNo(itemNo, maxLength);
}

// Besides the text, reports the span of items from the first message to the last one reached. A
// deleted message widens the span but adds no text. The indices go to Items unchecked, so they
// must be valid.
TQXUnicodeString TQXChat::DoGetMessagesAsText(int fromIndex, int toIndex, int& firstItemNo, int& lastItemNo)
{
    TQXUnicodeString text;
    firstItemNo = lastItemNo = -1;
    int searchFrom = 0;
    const fw::TFormatSettings& settings = fw::TFormatSettings::Default();
    for (int i = fromIndex; i <= toIndex; ++i) {
        TQXChatMessage* msg = FMessages->Items(i);
        // Each message has to start after the one before it; the first that does not, or that is
        // not in the document, ends the text.
        const int itemNo = GetMessageItemNo(msg, searchFrom);
        if (itemNo < 0)
            break;
        if (firstItemNo < 0)
            firstItemNo = itemNo;
        lastItemNo = Data()->GetLastParaItem(itemNo);
        searchFrom = itemNo + 1;
        if (msg->State == qxcmsDeleted)
            continue;
        // The separator depends on the text so far, not on the index, so skipped messages at the
        // start leave no blank lines.
        if (!text.empty())
            text += u"\r\n\r\n";
        const TQXChatUser* user = msg->User();
        text += (user ? user->Name : TQXUnicodeString()) + u", [";
        text += fw::FormatDateTime(settings.ShortDateFormat, msg->DateTime, settings) + u' '
            + fw::FormatDateTime(settings.ShortTimeFormat, msg->DateTime, settings) + u"]\r\n";
        text += GetAutoQuoteFromItemNo(itemNo, 0);
    }
    return text;
}

TQXUnicodeString TQXChat::GetMessagesAsText(int fromIndex, int toIndex)
{
    int first = -1, last = -1;
    return DoGetMessagesAsText(fromIndex, toIndex, first, last);
}

// The first case that applies wins: a selected picture, the highlighted message when nothing is
// selected, whole messages when the selection spans several, and otherwise just the selected text.
void TQXChat::DoCopyToClipboard(bool selectCopiedMessages)
{
    if (!FChatFolian)
        return;
    if (TQXGraphicFM* picture = FChatFolian->GetSelectedImage()) {
        QXSetBitmapToClipboard(picture);
        return;
    }
    if (!FChatFolian->SelectionExists()) {
        if (const int index = IndexOfMessage(HighlightedMessage()); index >= 0)
            QXSetTextToClipboardW(GetMessagesAsText(index, index), qxcbfTextW);
        return;
    }
    int firstIndex = -1, lastIndex = -1;
    if (GetRangeOfSelectedMessages(firstIndex, lastIndex) && firstIndex != lastIndex) {
        int firstItemNo = -1, lastItemNo = -1;
        QXSetTextToClipboardW(DoGetMessagesAsText(firstIndex, lastIndex, firstItemNo, lastItemNo), qxcbfTextW);
        // The copied text holds whole messages, so the selection is widened to match it.
        if (selectCopiedMessages && firstItemNo >= 0) {
            TCustomQXFormattedData& data = *Data();
            FChatFolian->SetSelectionBounds(
                firstItemNo, data.GetOffsBeforeItem(firstItemNo), lastItemNo, data.GetOffsAfterItem(lastItemNo));
            FChatFolian->FullInvalidate();
        }
        return;
    }
    QXSetTextToClipboardW(FChatFolian->GetSelTextW(), qxcbfTextW);
}

void TQXChat::CopyToClipboard(bool selectCopiedMessages)
{
    QXClearClipboard();
    try {
        if (!QXTryOpenClipboard())
            return;
    } catch (const EFolianError&) {
        return; // another program holds the clipboard
    }
    QXCloseClipboardAfter([&] { DoCopyToClipboard(selectCopiedMessages); });
}

// Goes straight to the copying, without the opening and closing of the clipboard that
// CopyToClipboard puts around it.
void TQXChat::DoCopy(fw::TObject* /*sender*/)
{
    DoCopyToClipboard(true);
}

} // namespace folian
