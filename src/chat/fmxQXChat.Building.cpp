// Writing messages into the chat's document and changing them there, so that the document and the
// message collection always agree: one paragraph per message that has one, date lines between days, the
// author's name at the start of a run, and only the touched paragraphs formatted again.
//
// New items are always written at the end of the document, as the viewer's adding operations do, and then
// moved as one range to their place. Every change keeps the first item numbers of the messages after it
// right (`ShiftItemNos`), so that finding a message costs no scan.

#include "chat/fmxQXChat.h"

#include "chat/fmxQXChatFileItem.h"
#include "document/fmxQXInsertItems.h"
#include "formatting/fmxCQXFData.h"
#include "foundation/fmxQXFileFuncs.h"
#include "framework/core/fwDateTimeFormat.h"
#include "framework/core/fwStrUtils.h"
#include "graphics/fmxQXGrHandler.h"
#include "items/fmxQXItem.Pictures.h"
#include "items/fmxQXItemTypes.h"
#include "viewer/fmxFolian.h"

#include <algorithm>
#include <string>
#include <vector>

namespace folian {

// Builds the tag element that ties a document item to its message: a mark id of 12 gives "msg=12".
// It stands on the first item of the message's paragraph, and the same id is the key in `FMarked`
// and `FQuotedBy`.
TQXTag QXChatMark(const TQXChatMessage& msg)
{
    return u"msg=" + fw::Utf8ToUnicode(std::to_string(msg.MarkId()));
}

namespace {

// Compares calendar days and ignores the time, so 23:59 and 00:01 on the next day differ although
// two minutes apart.
bool SameDate(fw::TDateTime a, fw::TDateTime b)
{
    return fw::DecodeDate(a) == fw::DecodeDate(b);
}

/// `element` in front of the tag.
TQXTag PrependTag(fw::UnicodeView element, const TQXTag& tag)
{
    // "msg=7" put before "part=name" gives "msg=7,part=name". An empty tag adds no comma, so the
    // element then stands alone.
    return tag.empty() ? TQXTag(element) : TQXTag(element) + u',' + tag;
}

/// A text shown on one line: line and paragraph breaks become blanks.
TQXUnicodeString OneLine(fw::UnicodeView text)
{
    TQXUnicodeString s(text);
    // Characters are replaced one for one, so the length stays the same and a CR LF pair becomes
    // two blanks.
    for (char16_t& c : s)
        if (c == u'\r' || c == u'\n' || c == u'\v' || c == u'\f' || c == 0x2028 || c == 0x2029)
            c = u' ';
        else if (c == 0)
            c = u'?';
    return s;
}

/// The draw items of a range of whole paragraphs taken before a change, to format exactly that range again.
struct TQXChatReformat {
    // Both ends stay -1 when there is nothing to format again, and `ReformatAfter` then does
    // nothing.
    int FirstD = -1;
    int LastD = -1;
};

// Call this before items are inserted or deleted, while item numbers still match the draw items.
// The result stays unset when the document has no draw items, the range is empty or reversed, or
// it reaches past the last formatted item.
TQXChatReformat RangeBefore(TCustomQXFormattedData& data, int firstItemNo, int lastItemNo)
{
    TQXChatReformat r;
    if (data.DrawItems.IsEmpty() || firstItemNo < 0 || lastItemNo < firstItemNo || lastItemNo > data.LastItemFormatted)
        return r;
    // An item may leave the result negative. The two loops therefore walk inward from both ends
    // until some item yields a draw item.
    for (int i = firstItemNo; i <= lastItemNo && r.FirstD < 0; ++i)
        data.Item2FirstDrawItem(i, r.FirstD);
    for (int i = lastItemNo; i >= firstItemNo && r.LastD < 0; --i)
        data.Item2LastDrawItem(i, r.LastD);
    return r;
}

// Takes the draw item numbers from before the change together with the net change in items.
// `itemsInserted` is negative when more items were deleted than added.
void ReformatAfter(TCustomQXFormattedData& data, const TQXChatReformat& r, int itemsInserted)
{
    if (r.FirstD >= 0 && r.LastD >= r.FirstD && !data.DrawItems.IsEmpty())
        data.FormatParasExact(r.FirstD, r.LastD, itemsInserted, false, false);
}

} // namespace

/// Writes the parts of one message at the end of the document.
struct TQXChatBuilder {
    TQXChat& Chat;
    TCustomFolian& Viewer;
    TCustomQXFormattedData& Data;
    TQXChatMessage& Msg;
    // The paragraph style given to every item of the message that starts a line.
    int ParaNo = 0;
    // The item count when writing of the message began, after any date line. A higher count later
    // proves that something was written, and this number is then the message's first item.
    int FirstItemNo = 0;

    int Count() const { return Data.GetItemCount(); }
    /// A text item: the message's first item starts its paragraph, every other item given `ParaNo` a new
    /// line of it.
    void Add(const TQXUnicodeString& text, int styleNo, bool newLine, const TQXTag& tag = {})
    {
        // A paragraph number of -1 makes the item continue the current line.
        Viewer.AddNLW(text, styleNo, newLine ? ParaNo : -1, tag);
        // With the mode off, a later item that carries `ParaNo` starts a line inside the same
        // paragraph. Without this, each such item would open a paragraph of its own and the
        // message would fall apart.
        Viewer.SetAddParagraphMode(false);
    }

    void WriteName(const TQXChatUser& user) { Add(user.Name, Chat.FUserNameStyleNo, true, u"part=name"); }

    void WriteImage(TQXChatMessageExtraImage& extra)
    {
        TQXGraphicFM* image = extra.Image();
        if (!image)
            return;
        // Ownership depends on the flag: with `MustAddCopyOfImage` a clone is written and the
        // image given stays with its owner, otherwise the graphic itself is taken over and later
        // moved into the document item.
        fw::Owned<TQXGraphicFM> graphic
            = extra.MustAddCopyOfImage ? QXGraphicHandler().Clone(image) : fw::Owned<TQXGraphicFM>(image);
        if (!graphic)
            return;
        int width = 0, height = 0;
        // The size must be found here, because `graphic` is empty once it has been moved into the
        // picture item.
        Chat.GetPictureSize(Msg.User(), graphic.get(), width, height);
        Viewer.AddPicture(extra.ImageText, std::move(graphic), ParaNo, qxvaBaseline, u"part=image", width, height);
        Viewer.SetAddParagraphMode(false);
        Data.GetItem(Count() - 1)->SetExtraIntProperty(qxepSpacing, 0);
    }

    // Writes the quote as a fixed sequence that `ChangeMessageQuote` depends on: an empty opening
    // item tagged as the quote part, the name, the quoted text and an empty closing item. A
    // quotation has its marks around the text as separate items. For a quoted message the text is
    // therefore two items after the opening one.
    void WriteQuote(TQXChatMessageExtraQuote& extra)
    {
        const bool quotation = !extra.Text().empty();
        const TQXChatMessageQuote quote(quotation ? qxcqtQuotation : qxcqtMessage, extra.Msg(), extra.User(),
            quotation ? fw::UnicodeView(extra.Text()) : fw::UnicodeView());
        Msg.SetQuote(&quote);
        // Registers this message under the id of the one it quotes, so that `MessagesThatQuote`
        // can find it without a scan. A message quoting itself is not registered.
        if (const TQXChatMessage* quoted = extra.Msg(); quoted && quoted != &Msg)
            Chat.FQuotedBy[quoted->MarkId()].emplace_back(&Msg);
        const bool deleted = quote.IsMessageDeleted();
        // A quotation keeps its own wording even if the quoted message is deleted, and only its
        // style shows the deletion. Otherwise the text is the notice for deleted messages or an
        // excerpt of the quoted message.
        TQXUnicodeString shown = quotation ? extra.Text()
            : deleted                      ? Chat.FTexts->Text(qxctidDeletedMessage)
                                           : Chat.GetAutoQuote(extra.Msg());
        shown = OneLine(shown);
        const int style = deleted ? Chat.FDeletedMessageStyleNo : Chat.FQuoteStyleNo;
        const int nameStyle = Chat.FUserNameStyleNo;
        const TQXChatUser* user = extra.User();
        const TQXUnicodeString name = user ? OneLine(user->Name) : TQXUnicodeString();
        Add({}, style, true, u"part=quote");
        if (Chat.FQuote->CompactQuotes) {
            // In the compact form the name, a colon and the text share one line. Otherwise the
            // name has a line of its own and the text begins the next.
            Add(name + u": " + (quotation ? u"\u201C" : u""), nameStyle, true);
            Add(shown, style, false);
            if (quotation)
                Add(u"\u201D", nameStyle, false);
        } else {
            Add(name, nameStyle, true);
            if (quotation) {
                Add(u"\u201C", nameStyle, true);
                Add(shown, style, false);
                Add(u"\u201D", nameStyle, false);
            } else
                Add(shown, style, true);
        }
        // The closing item carries no part tag, so it still belongs to the quote part. The message
        // text after it starts on its own line.
        Add({}, style, true);
    }

    void WriteFiles(TQXChatMessageExtraFiles& extra)
    {
        const TQXChatFileCollection* files = extra.Files();
        if (!files || files->Count() == 0)
            return;
        // The list is set on the message before the items are made, since each item is given only
        // the message and an index.
        Msg.SetFiles(files);
        Add({}, Chat.FQuoteStyleNo, true, u"part=file");
        for (int i = 0; i < files->Count(); ++i) {
            auto item = fw::Make<TQXChatFileItemInfo>(&Data, &Msg, i);
            item->ParaNo = ParaNo;
            Viewer.AddItem({}, std::move(item));
        }
        Add({}, Chat.FQuoteStyleNo, true);
    }

    void WriteText(fw::UnicodeView text)
    {
        // Remembers where the text begins, so that the part tag goes on its first item. Empty text
        // writes no items, and then no item is tagged.
        const int start = Count();
        if (Msg.State == qxcmsDeleted)
            Add(Chat.FTexts->Text(qxctidDeletedMessage), Chat.FDeletedMessageStyleNo, true);
        else
            Chat.AddMessageTextToChatFolian(text, Chat.FTextStyleNo, Chat.FLinkStyleNo, ParaNo, ParaNo);
        if (Count() > start)
            Data.SetItemTag(start, PrependTag(u"part=text", Data.GetItemTag(start)));
    }
};

namespace {

/// True when a message of this text and extra would show nothing: no text and no picture or files.
bool ShowsNothing(fw::UnicodeView text, const TQXChatMessageExtra* extra, TQXChatMessageState state)
{
    // A deleted message has its notice to show, so it counts as visible even without text.
    if (!text.empty() || state == qxcmsDeleted)
        return false;
    if (auto* image = dynamic_cast<const TQXChatMessageExtraImage*>(extra))
        return image->Image() == nullptr;
    if (auto* files = dynamic_cast<const TQXChatMessageExtraFiles*>(extra))
        return !files->Files() || files->Files()->Count() == 0;
    return true; // none, or a quote alone
}

/// Frees an extra that the chat was given to free.
void Release(TQXChatMessageExtra* extra)
{
    if (extra && extra->AutoDestroy)
        fw::Owned<TQXChatMessageExtra> gone(extra);
}

} // namespace

// --- Keeping first item numbers

void TQXChat::ShiftItemNos(int itemNo, int delta)
{
    if (delta == 0)
        return;
    // Adds `delta` to each first item number at or after `itemNo`. After 3 items are inserted at
    // 10, a message at 12 moves to 15 and one at 9 stays. Messages without a paragraph hold -1 and
    // are left alone, as `itemNo` is not negative.
    for (int i = 0; i < FMessages->Count(); ++i)
        if (int& n = FMessages->Items(i)->FItemNo; n >= itemNo)
            n += delta;
}

// Changes the collection and the id map but not the document. The map entry must go before the
// message is freed, which `DoDeleteMessage` and `ClearMessages` see to.
TQXChatMessage* TQXChat::NewMessage(
    int index, TQXChatUser* user, fw::UnicodeView text, fw::TDateTime dateTime, TQXChatMessageState state)
{
    TQXChatMessage* msg = FMessages->Insert(index);
    msg->SetUser(user);
    msg->SetText(text);
    // Zero stands for "now", so a message cannot be stored with a time of exactly zero.
    msg->DateTime = dateTime == 0 ? fw::Now() : dateTime;
    msg->State = state;
    FMarked[msg->MarkId()] = msg;
    return msg;
}

// --- Writing

void TQXChat::AddMessageTextToChatFolian(
    fw::UnicodeView text, int textStyleNo, int linkStyleNo, int firstParaNo, int otherParaNo)
{
    if (text.empty() || !FChatFolian)
        return;
    TCustomFolian& viewer = *FChatFolian;
    TCustomQXFormattedData& data = *Data();
    // One paragraph with line breaks. Paragraph and page breaks of the text become line breaks too, and
    // a leading byte-order mark is text like any other.
    const auto addLines = [&](fw::UnicodeView s, int styleNo, int& paraNo) {
        TQXUnicodeString segment;
        // `paraNo` tells how the piece begins: zero or more starts a line with that paragraph
        // style, while -1 continues the current line. It is passed by reference so that the next
        // piece knows where this one ended.
        bool fromNewLine = paraNo >= 0;
        const auto flush = [&] {
            // An empty segment is written only if it begins a line. That keeps blank lines: "a",
            // two breaks and "b" give three items, the middle one empty.
            if (segment.empty() && !fromNewLine)
                return;
            viewer.AddNLW(segment, styleNo, fromNewLine ? paraNo : -1);
            viewer.SetAddParagraphMode(false);
            segment.clear();
            fromNewLine = false;
        };
        for (std::size_t i = 0; i < s.size(); ++i) {
            const char16_t c = s[i];
            if (c == u'\r' || c == u'\n' || c == u'\v' || c == u'\f' || c == 0x2028 || c == 0x2029) {
                // CR LF counts as a single break, so the LF is skipped.
                if (c == u'\r' && i + 1 < s.size() && s[i + 1] == u'\n')
                    ++i;
                // The text collected so far belongs to the line before the break, so it is written
                // before the state changes to a new line.
                flush();
                paraNo = otherParaNo;
                fromNewLine = true;
            } else
                segment += c == 0 ? u'?' : c;
        }
        // Text that ends in a break leaves an empty item here that begins the next line. If an
        // address follows, the loop below removes that item again.
        flush();
        paraNo = -1;
    };

    TQXURLMatchArray addresses;
    QXFindAllURLs(text, addresses);
    int paraNo = firstParaNo;
    std::size_t p = 0;
    for (const TQXURLMatch& address : addresses) {
        // Positions count from 1, so an address at position 5 starts at offset 4. The loop relies
        // on the matches coming in ascending order without overlap, `p` being the end of the last
        // one.
        const std::size_t start = std::size_t(address.Position - 1);
        if (start > p)
            addLines(text.substr(p, start - p), textStyleNo, paraNo);
        // An address right after a line break begins that line itself.
        if (start > 0 && data.GetItemCount() > 0) {
            const int last = data.GetItemCount() - 1;
            // For "see", a break and an address, the piece before the address leaves "see" and an
            // empty item. That empty item is deleted and its paragraph number reused, so the
            // address starts the line with no empty item before it. The test `start > 0` keeps
            // this away from items written before this text, such as the name.
            if (data.GetItem(last)->StyleNo >= 0 && data.GetItemTextLength(last) == 0 && data.IsFromNewLine(last)
                && !data.IsParaStart(last)) {
                paraNo = data.GetItemPara(last);
                data.DeleteItems(last, 1);
            }
        }
        addLines(text.substr(start, std::size_t(address.Length)), linkStyleNo, paraNo);
        p = start + std::size_t(address.Length);
    }
    if (p < text.size())
        addLines(text.substr(p), textStyleNo, paraNo);
}

namespace {

TQXUnicodeString DateLineText(const TQXChatDateProperties& dateLine, fw::TDateTime dateTime)
{
    try {
        // Dates in the current year use `DateFormatNew`, all others `DateFormatOld`. The choice is
        // made when the line is written and depends on today's date.
        const bool thisYear = fw::DecodeDate(dateTime).Year == fw::DecodeDate(fw::Date()).Year;
        return fw::FormatDateTime(thisYear ? dateLine.DateFormatNew : dateLine.DateFormatOld, dateTime);
    } catch (const fw::Exception&) {
        return {}; // no valid date
    }
}

} // namespace

// Writes a date line if needed, then name, extra and text at the end of the document, and sets the
// message's first item number. `previous` is the neighbour in the collection, passed in because on
// insertion the last paragraph of the document belongs to another message. Formatting and moving
// the items are left to the caller.
TQXChatMessage* TQXChat::DoAddMessage(int index, TQXChatUser* user, fw::UnicodeView text, fw::TDateTime dateTime,
    TQXChatMessageExtra* extra, TQXChatMessageState state, const TQXChatMessage* previous)
{
    // On this null return the extra has not been freed and still belongs to the caller, as
    // `MoveMessage` takes into account.
    if (ShowsNothing(text, extra, state))
        return nullptr;
    TQXChatMessage* msg = NewMessage(index, user, text, dateTime, state);
    TCustomQXFormattedData* data = Data();
    // Without a document or styles the message exists in the collection alone and gets no item
    // number.
    if (!data || !FChatFolian->Style() || !StylesAdded()) {
        Release(extra);
        return msg;
    }

    TQXChatBuilder b{*this, *FChatFolian, *data, *msg};
    bool beginsRun = !previous || previous->User() != user;
    const bool dateLine = !previous || !SameDate(previous->DateTime, msg->DateTime);
    if (dateLine) {
        FChatFolian->SetAddParagraphMode(true);
        FChatFolian->AddNLW(DateLineText(*FDateLine, msg->DateTime), FDateStyleNo, FDateParaNo, u"part=date");
        // A date line breaks the run, so the author's name is shown again even if the same person
        // wrote the message before it.
        beginsRun = true;
    }
    FChatFolian->SetAddParagraphMode(true);
    // Taken after the date line, which is a paragraph of its own and not part of the message.
    b.FirstItemNo = b.Count();
    // A change of author is reported only when no date line already separates the messages.
    // `InsertMessage` and `DoDeleteMessage` apply the same rule to the message that follows.
    b.ParaNo = GetMessageParaNoForUser(user, beginsRun && !dateLine);
    if (beginsRun && user && user->ShowNameInMessages)
        b.WriteName(*user);
    if (state != qxcmsDeleted) {
        if (auto* image = dynamic_cast<TQXChatMessageExtraImage*>(extra))
            b.WriteImage(*image);
        else if (auto* quote = dynamic_cast<TQXChatMessageExtraQuote*>(extra))
            b.WriteQuote(*quote);
        else if (auto* files = dynamic_cast<TQXChatMessageExtraFiles*>(extra))
            b.WriteFiles(*files);
    }
    // The extra may be freed only now, after the writers have read from it.
    Release(extra);
    b.WriteText(text);
    // The mark goes on whichever item came first, for example "msg=3,part=name" or, within a run,
    // "msg=3,part=text". If nothing was written, no item number is set.
    if (b.Count() > b.FirstItemNo) {
        data->SetItemTag(b.FirstItemNo, PrependTag(QXChatMark(*msg), data->GetItemTag(b.FirstItemNo)));
        msg->FItemNo = b.FirstItemNo;
    }
    FChatFolian->SetAddParagraphMode(true);
    return msg;
}

TQXChatMessage* TQXChat::AddMessage(TQXChatUser* user, fw::UnicodeView text, fw::TDateTime dateTime,
    TQXChatMessageExtra* extra, TQXChatMessageState state)
{
    const int count = FMessages->Count();
    const TQXChatMessage* previous = count > 0 ? FMessages->Items(count - 1) : nullptr;
    TCustomFolian* viewer = FChatFolian;
    // Scrolled to the end, the view follows the new message; elsewhere it stays where the user is.
    const bool atEnd = viewer && viewer->GetVPos() >= viewer->GetVScrollMax() - 1;
    TQXChatMessage* msg = DoAddMessage(count, user, text, dateTime, extra, state, previous);
    if (msg && viewer && viewer->Style() && StylesAdded()) {
        const TQXOptions options = viewer->Options();
        // The option is switched for this one formatting call and put back afterwards, so the
        // viewer's own setting is unchanged.
        viewer->SetOptions(atEnd ? options + TQXOptions{qxoScrollToEnd} : options - TQXOptions{qxoScrollToEnd});
        viewer->FormatTail();
        viewer->SetOptions(options);
    }
    return msg;
}

TQXChatMessage* TQXChat::AddMessage(const TQXChatMessageInsertionInfo& data)
{
    TQXChatMessage* msg = AddMessage(data.User, data.Text, data.DateTime, data.Extra, data.State);
    if (msg) {
        // These fields have no parameter in the other overload, so they are filled in after the
        // message exists. Null means that nothing was added.
        msg->EditCount = data.EditCount;
        msg->GlobalIndex = data.GlobalIndex;
        msg->Id = data.Id;
    }
    return msg;
}

TQXChatMessage* TQXChat::InsertMessage(int index, TQXChatUser* user, fw::UnicodeView text, fw::TDateTime dateTime,
    TQXChatMessageExtra* extra, TQXChatMessageState state)
{
    if (index == FMessages->Count())
        return AddMessage(user, text, dateTime, extra, state);
    TQXChatMessage* next = FMessages->Items(index);
    // Checked before the next message is touched. With the same arguments `DoAddMessage` then
    // cannot return null further down, where its result is used at once.
    if (ShowsNothing(text, extra, state))
        return nullptr;
    TQXChatMessage* previous = index > 0 ? FMessages->Items(index - 1) : nullptr;
    TCustomQXFormattedData* data = Data();
    const int nextFirst = GetMessageItemNo(next);
    if (nextFirst < 0) {
        // The next message has no paragraph: the collection alone changes.
        TQXChatMessage* msg = NewMessage(index, user, text, dateTime, state);
        Release(extra);
        return msg;
    }
    const int previousFirst = GetMessageItemNo(previous);
    // The time is fixed once, so that the date comparison below and the time stored in the message
    // agree.
    const fw::TDateTime when = dateTime == 0 ? fw::Now() : dateTime;
    int first = nextFirst;
    int last = data->GetLastParaItem(first);
    // The range runs from the previous message, or the document start, to the end of the next one,
    // since both neighbours can change their look. It is taken before the first change.
    const TQXChatReformat range = RangeBefore(*data, previousFirst >= 0 ? previousFirst : 0, last);
    int delta = 0;

    const bool sameDate = SameDate(next->DateTime, when);
    // The inserted message becomes the new predecessor of `next`, so the paragraph style and name
    // of `next` are decided again. If `next` continued a run of its author and someone else's
    // message comes between, it now gets its name line.
    const int paraNo = GetMessageParaNoForUser(next->User(), sameDate && next->User() != user);
    for (int i = first; i <= last; ++i)
        data->GetItem(i)->ParaNo = paraNo;
    delta += UpdateUserNoLine(first, next, !sameDate || next->User() != user);
    last = data->GetLastParaItem(first);
    int insertAt = first;
    if (first > 0 && GetMessagePartNameFromItem(first - 1) == u"date") {
        // A date line here means that the previous message is from another day. If the inserted
        // message shares the day of `next`, `DoAddMessage` writes a date line above it and the old
        // one must go. Otherwise the old line stays with `next` and the message is put in front of
        // it.
        if (sameDate) {
            data->DeleteItems(first - 1, 1);
            ShiftItemNos(first, -1);
            --delta;
            --first;
            insertAt = first;
        } else
            insertAt = first - 1;
    }

    const int oldCount = data->GetItemCount();
    TQXChatMessage* msg = DoAddMessage(index, user, text, when, extra, state, previous);
    const int added = data->GetItemCount() - oldCount;
    // The number of items written before the message's own first item, which is 1 if a date line
    // was written. With 20 old items, a date line, a name and a text, the first item is 21. Moved
    // to place 8, the message starts at 9.
    const int offset = msg->FItemNo - oldCount;
    QXMoveItems(data, oldCount, added, insertAt);
    ShiftItemNos(insertAt, added);
    // Set after the shift, which also changed this message's number while it still pointed to the
    // end of the document. A message without items keeps -1.
    msg->FItemNo = msg->FItemNo >= 0 ? insertAt + offset : -1;
    delta += added;
    ReformatAfter(*data, range, delta);
    FChatFolian->FullInvalidate();
    return msg;
}

TQXChatMessage* TQXChat::InsertMessage(int index, const TQXChatMessageInsertionInfo& data)
{
    TQXChatMessage* msg = InsertMessage(index, data.User, data.Text, data.DateTime, data.Extra, data.State);
    if (msg) {
        msg->EditCount = data.EditCount;
        msg->GlobalIndex = data.GlobalIndex;
        msg->Id = data.Id;
    }
    return msg;
}

// Adds or removes the name at the start of a message whose first item is `itemNo`. Returns the
// change in items, 1, -1 or 0, which callers add to their delta for formatting.
int TQXChat::UpdateUserNoLine(int itemNo, TQXChatMessage* msg, bool showName)
{
    TCustomQXFormattedData& data = *Data();
    const bool hasName = GetMessagePartNameFromItem(itemNo) == u"name";
    const TQXChatUser* user = msg->User();
    const TQXTag mark = QXChatMark(*msg);
    // The mark belongs on the first item only, so it is taken off the item that will follow the
    // name: "msg=7,part=text" becomes "part=text".
    const auto removeMark = [&](int i) {
        const TQXTag tag = data.GetItemTag(i);
        if (tag.starts_with(u"msg=")) {
            const std::size_t comma = tag.find(u',');
            data.SetItemTag(i, comma == TQXTag::npos ? TQXTag() : tag.substr(comma + 1));
        }
    };
    if (!hasName && showName && user && user->ShowNameInMessages) {
        const int paraNo = data.GetItem(itemNo)->ParaNo;
        removeMark(itemNo);
        // The former first item must now begin a line of its own below the name, within the same
        // paragraph.
        data.GetItem(itemNo)->SetBR(true);
        QXInsertStringW(&data, itemNo, OneLine(user->Name), FUserNameStyleNo, paraNo, PrependTag(mark, u"part=name"));
        // The name takes over the place `itemNo`, so this message keeps its number and only those
        // after it move. The removal below counts the same way.
        ShiftItemNos(itemNo + 1, 1);
        return 1;
    }
    // The name is removed only if another item follows in the same paragraph. Otherwise the
    // message would lose its only item, and with it its place in the document.
    if (hasName && !showName && itemNo + 1 < data.GetItemCount() && !data.IsParaStart(itemNo + 1)) {
        data.DeleteItems(itemNo, 1);
        TCustomQXItemInfo* item = data.GetItem(itemNo);
        item->SetBR(false);
        // The item that followed the name now opens the paragraph, so it is neither a line break
        // nor a continuation of the item before it. It also inherits the mark.
        item->SetSameAsPrev(false);
        data.SetItemTag(itemNo, PrependTag(mark, data.GetItemTag(itemNo)));
        ShiftItemNos(itemNo + 1, -1);
        return -1;
    }
    return 0;
}

// --- Deleting

void TQXChat::DoDeleteMessage(TQXChatMessage* msg, bool noQuoteUpdate)
{
    const int index = IndexOfMessage(msg);
    if (index < 0)
        return;
    TQXChatMessage* previous = index > 0 ? FMessages->Items(index - 1) : nullptr;
    TQXChatMessage* next = index + 1 < FMessages->Count() ? FMessages->Items(index + 1) : nullptr;
    TCustomQXFormattedData* data = Data();
    const int first = GetMessageItemNo(msg);
    if (data && first >= 0) {
        const int last = data->GetLastParaItem(first);
        const bool dateFollows = last + 1 < data->GetItemCount() && GetMessagePartNameFromItem(last + 1) == u"date";
        const bool dateBefore = first > 0 && GetMessagePartNameFromItem(first - 1) == u"date";
        // The date line goes too if this message was the only one under it. With a date at 4, the
        // message at 5 to 6 and another date at 7, deletion starts at 4. If another message
        // follows directly, the line stays for it.
        const int deleteFrom = dateBefore && (!next || dateFollows) ? first - 1 : first;
        const int previousFirst = GetMessageItemNo(previous);
        const int nextFirst = GetMessageItemNo(next);
        const int rangeFirst = previousFirst >= 0 ? previousFirst : deleteFrom;
        const int rangeLast = nextFirst >= 0 ? data->GetLastParaItem(nextFirst) : last;
        const TQXChatReformat range = RangeBefore(*data, rangeFirst, rangeLast);
        int delta = 0;
        // The next message is adjusted before the deletion. Its items lie after `last`, so
        // `deleteFrom` and `last` remain valid.
        if (nextFirst >= 0) {
            const bool sameDate = previous && SameDate(previous->DateTime, next->DateTime);
            const bool otherUser = previous && previous->User() != next->User();
            const int paraNo = GetMessageParaNoForUser(next->User(), sameDate && otherUser);
            for (int i = nextFirst, nextLast = data->GetLastParaItem(nextFirst); i <= nextLast; ++i)
                data->GetItem(i)->ParaNo = paraNo;
            delta += UpdateUserNoLine(nextFirst, next, !previous || !sameDate || otherUser);
            // If the messages on both sides are from the same day, the date line above the next
            // one is no longer needed. This happens when dates are out of order, as with a message
            // of the 2nd between two of the 1st.
            if (sameDate && nextFirst > 0 && GetMessagePartNameFromItem(nextFirst - 1) == u"date"
                && nextFirst - 1 > last) {
                data->DeleteItems(nextFirst - 1, 1);
                ShiftItemNos(nextFirst, -1);
                --delta;
            }
        }
        const int count = last - deleteFrom + 1;
        data->DeleteItems(deleteFrom, count);
        msg->FItemNo = -1;
        ShiftItemNos(last + 1, -count);
        delta -= count;
        // An empty document has no paragraphs left to format singly, so it is formatted as a
        // whole.
        if (data->GetItemCount() == 0)
            FChatFolian->Format();
        else
            ReformatAfter(*data, range, delta);
    }
    // Must run while the message and its `FQuotedBy` entry still exist, because the quoting
    // messages are found through both.
    if (!noQuoteUpdate)
        ChangeAllMessagesThatQuote(msg, true);
    if (HighlightedMessage() == msg) {
        FHighlightedMessage = nullptr;
        if (OnHighlightedMessageChange)
            OnHighlightedMessageChange(this);
    }
    // Both erasures read the id from the message, so they come before it is freed.
    FMarked.erase(msg->MarkId());
    FQuotedBy.erase(msg->MarkId());
    FMessages->Delete(IndexOfMessage(msg));
}

void TQXChat::DeleteMessage(TQXChatMessage* msg)
{
    if (IndexOfMessage(msg) < 0)
        return;
    DoDeleteMessage(msg, false);
    if (FChatFolian)
        FChatFolian->FullInvalidate();
}

void TQXChat::DeleteMessage(int index)
{
    DeleteMessage(FMessages->Items(index));
}

void TQXChat::ClearMessages()
{
    if (FChatFolian) {
        FChatFolian->Clear();
        FChatFolian->Format();
    }
    // Noted before the messages are freed. The event fires last, when the handler finds the chat
    // already empty.
    const bool wasHighlighted = HighlightedMessage() != nullptr;
    FMessages->Clear();
    FMarked.clear();
    FQuotedBy.clear();
    FHighlightedMessage = nullptr;
    if (wasHighlighted && OnHighlightedMessageChange)
        OnHighlightedMessageChange(this);
}

// --- Changing

bool TQXChat::ChangeMessageText(TQXChatMessage* msg, fw::UnicodeView text, int editCount)
{
    const int first = GetMessageItemNo(msg);
    if (first < 0)
        return false;
    // Equal text counts as success but not as an edit, so the edit count stays.
    if (msg->Text() == text)
        return true;
    const bool hasFiles = msg->Files() && msg->Files()->Count() > 0;
    // A message may lose its text only if files or a picture remain to be shown. A quote alone is
    // not enough.
    if (text.empty() && !hasFiles && !GetMessageImage(msg))
        return false;
    TCustomQXFormattedData& data = *Data();
    const int last = data.GetLastParaItem(first);
    const int paraNo = data.GetItem(first)->ParaNo;
    const TQXChatReformat range = RangeBefore(data, first, last);
    // Without a text part the new text goes to the end of the paragraph. Otherwise it takes the
    // place of the old part, as set below.
    int place = last + 1;
    bool textFirst = false;
    int removed = 0;
    if (int textItemNo = -1; GetMessageTextPartFirstItemNo(first, textItemNo)) {
        place = textItemNo;
        textFirst = textItemNo == first;
        removed = GetMessagePartLastItemNo(textItemNo) - textItemNo + 1;
        data.DeleteItems(textItemNo, removed);
    }
    const int oldCount = data.GetItemCount();
    FChatFolian->SetAddParagraphMode(true);
    AddMessageTextToChatFolian(text, FTextStyleNo, FLinkStyleNo, paraNo, paraNo);
    FChatFolian->SetAddParagraphMode(true);
    const int added = data.GetItemCount() - oldCount;
    if (added > 0) {
        // If the old text was the first item, the mark was deleted with it and is put on the new
        // text. Otherwise the text must begin a line in the existing paragraph, since it was
        // written as the start of one.
        TQXTag tag = PrependTag(u"part=text", data.GetItemTag(oldCount));
        if (textFirst)
            tag = PrependTag(QXChatMark(*msg), tag);
        else
            data.GetItem(oldCount)->SetBR(true);
        data.SetItemTag(oldCount, tag);
        QXMoveItems(&data, oldCount, added, place);
    }
    // Counting from `first + 1` leaves this message's own number alone. If 2 items were removed
    // and 3 added, later messages move by 1.
    ShiftItemNos(first + 1, added - removed);
    msg->SetText(text);
    // A negative count means one more edit, any other value replaces the stored count.
    msg->EditCount = editCount < 0 ? msg->EditCount + 1 : editCount;
    ReformatAfter(data, range, added - removed);
    // Quoting messages are updated after the text is set, because their excerpt is taken from the
    // message.
    ChangeAllMessagesThatQuote(msg, false);
    FChatFolian->FullInvalidate();
    return true;
}

bool TQXChat::ChangeMessageImage(TQXChatMessage* msg, fw::Owned<TQXGraphicFM> image, fw::UnicodeView imageText)
{
    const int first = GetMessageItemNo(msg);
    if (first < 0 || !image)
        return false;
    TCustomQXFormattedData& data = *Data();
    const int last = data.GetLastParaItem(first);
    for (int i = first; i <= last; ++i) {
        TCustomQXItemInfo* item = data.GetItem(i);
        if (item->StyleNo != qxikPicture || GetMessagePartNameFromItem(i) != u"image")
            continue;
        // Reached only for the message's first picture item tagged as the image part, after which
        // the method returns. If there is none, nothing changes and the result is false.
        const TQXChatReformat range = RangeBefore(data, first, last);
        auto* picture = static_cast<TQXGraphicItemInfo*>(item);
        data.SetItemTextW(i, TQXUnicodeString(imageText));
        picture->SetImage(std::move(image), &data);
        GetPictureSize(msg->User(), picture->GetImage(), picture->ImageWidth, picture->ImageHeight);
        // The picture is replaced inside its item, so the number of items is unchanged.
        ReformatAfter(data, range, 0);
        FChatFolian->FullInvalidate();
        return true;
    }
    return false;
}

void TQXChat::MarkMessageAsDeleted(TQXChatMessage* msg)
{
    const int first = GetMessageItemNo(msg);
    if (first < 0 || msg->State == qxcmsDeleted)
        return;
    TCustomQXFormattedData& data = *Data();
    const int last = data.GetLastParaItem(first);
    const int paraNo = data.GetItem(first)->ParaNo;
    const TQXChatReformat range = RangeBefore(data, first, last);
    const bool hasName = GetMessagePartNameFromItem(first) == u"name";
    // The name line survives and everything after it is replaced by a single notice. With a name
    // at 10 and items up to 14, 4 items go and 1 comes in, so later messages move by -3.
    const int from = hasName ? first + 1 : first;
    const int removed = last - from + 1;
    if (removed > 0)
        data.DeleteItems(from, removed);
    TQXTag tag = u"part=text";
    // Without a name line the deleted range held the mark, so the notice has to carry it.
    if (!hasName)
        tag = PrependTag(QXChatMark(*msg), tag);
    QXInsertStringW(&data, from, FTexts->Text(qxctidDeletedMessage), FDeletedMessageStyleNo, paraNo, tag);
    if (hasName)
        data.GetItem(from)->SetBR(true);
    ShiftItemNos(first + 1, 1 - removed);
    // The state is set before the quotes are updated, because `ChangeAllMessagesThatQuote` checks
    // it and then asks for no excerpt.
    msg->State = qxcmsDeleted;
    ReformatAfter(data, range, 1 - removed);
    ChangeAllMessagesThatQuote(msg, false);
    FChatFolian->FullInvalidate();
}

void TQXChat::MarkMessageAsDeleted(int index)
{
    MarkMessageAsDeleted(FMessages->Items(index));
}

bool TQXChat::GetMessageCopy(const TQXChatMessage* msg, TQXChatMessageInsertionInfo& data)
{
    msg->AssignToRecord(data);
    // The record holds one extra, chosen in the order files, quote, picture. It is handed over as
    // a released pointer, so whoever takes the record must pass it on or free it.
    if (const TQXChatFileCollection* files = msg->Files(); files && files->Count() > 0) {
        auto extra = fw::Make<TQXChatMessageExtraFiles>();
        extra->SetFiles(files);
        data.Extra = extra.release();
    } else if (const TQXChatMessageQuote* quote = msg->Quote(); quote && (quote->Msg() || quote->User())) {
        data.Extra = fw::Make<TQXChatMessageExtraQuote>(quote->Msg(),
            quote->QuoteType() == qxcqtQuotation ? fw::UnicodeView(quote->Text()) : fw::UnicodeView(), quote->User())
                         .release();
    } else {
        TQXGraphicFM* image = nullptr;
        TQXUnicodeString imageText;
        if (GetMessageImageEx(msg, image, imageText))
            if (fw::Owned<TQXGraphicFM> copy = QXGraphicHandler().Clone(image))
                data.Extra = fw::Make<TQXChatMessageExtraImage>(copy.release(), false, imageText).release();
    }
    return true;
}

// A message with a paragraph is copied, deleted and inserted again, so it becomes another object
// with its own mark id, and pointers to the old one are no longer valid. One without a paragraph
// just changes its index.
bool TQXChat::MoveMessage(int indexFrom, int indexTo)
{
    if (indexFrom == indexTo)
        return true;
    if (indexTo < 0 || indexTo >= FMessages->Count())
        return false;
    TQXChatMessage* msg = FMessages->Items(indexFrom);
    if (GetMessageItemNo(msg) < 0) {
        msg->SetIndex(indexTo);
        return true;
    }
    // The quotes of the message are found now: once it is freed they read as quoting nothing.
    std::vector<fw::Weak<TQXChatMessage>> quoting;
    for (TQXChatMessage* other : MessagesThatQuote(msg))
        quoting.emplace_back(other);
    TQXChatMessageInsertionInfo data;
    if (msg->State == qxcmsDeleted)
        msg->AssignToRecord(data); // a deleted message comes back deleted, without its extras
    else
        GetMessageCopy(msg, data);
    const bool highlighted = HighlightedMessage() == msg;
    // The quotes are not updated here, or the quoting messages would show a deleted message for
    // one that only moves.
    DoDeleteMessage(msg, true);
    // `indexTo` applies to the list without the message. Moving 1 to 4 among 5 messages leaves 4,
    // so the index equals the count and the message is appended.
    TQXChatMessage* moved = InsertMessage(indexTo, data);
    if (!moved && data.Extra)
        Release(data.Extra);
    for (const fw::Weak<TQXChatMessage>& other : quoting)
        if (TQXChatMessage* quoter = other.Get(); quoter && quoter->Quote()) {
            quoter->Quote()->SetMsg(moved);
            // The old entry was erased along with the old id, so each quoting message is
            // registered again under the new one.
            if (moved)
                FQuotedBy[moved->MarkId()].emplace_back(quoter);
        }
    // Deleting the message cleared the highlight, so it is set again on its successor.
    if (highlighted && moved)
        SetHighlightedMessage(moved);
    FChatFolian->FullInvalidate();
    return true;
}

// --- Quotes of a changed message

std::vector<TQXChatMessage*> TQXChat::MessagesThatQuote(const TQXChatMessage* msg)
{
    std::vector<TQXChatMessage*> result;
    const auto found = FQuotedBy.find(msg->MarkId());
    if (found == FQuotedBy.end())
        return result;
    std::vector<fw::Weak<TQXChatMessage>>& quoters = found->second;
    std::size_t kept = 0;
    // Also tidies the entry: quoting messages that are gone, or whose quote now points elsewhere,
    // are dropped by moving the valid ones to the front. The result is a separate list, so callers
    // may change `FQuotedBy` while they walk it.
    for (const fw::Weak<TQXChatMessage>& entry : quoters)
        if (TQXChatMessage* other = entry.Get(); other && other->Quote() && other->Quote()->Msg() == msg) {
            result.push_back(other);
            quoters[kept++] = entry;
        }
    quoters.erase(quoters.begin() + static_cast<std::ptrdiff_t>(kept), quoters.end());
    if (quoters.empty())
        FQuotedBy.erase(found);
    return result;
}

void TQXChat::ChangeAllMessagesThatQuote(TQXChatMessage* msg, bool deleting)
{
    TQXUnicodeString excerpt;
    bool excerptMade = false;
    for (TQXChatMessage* other : MessagesThatQuote(msg)) {
        TQXChatMessageQuote* quote = other->Quote();
        // The link is cleared for both kinds of quote, so that none still points to the message
        // about to be freed.
        if (deleting)
            quote->SetMsg(nullptr);
        // A quotation has its own wording, so a mere change of the quoted message does not affect
        // it.
        if (quote->QuoteType() != qxcqtMessage && !deleting)
            continue;
        if (!deleting && !excerptMade) {
            // Built at most once and only when a quote needs it. It stays empty for a deleted
            // message.
            excerpt = msg->State == qxcmsDeleted ? TQXUnicodeString() : GetAutoQuote(msg);
            excerptMade = true;
        }
        ChangeMessageQuote(other, excerpt);
    }
}

void TQXChat::ChangeMessageQuote(TQXChatMessage* msg, const TQXUnicodeString& text)
{
    const int first = GetMessageItemNo(msg);
    const TQXChatMessageQuote* quote = msg->Quote();
    int quoteFirst = -1;
    // A message marked as deleted keeps its quote but shows no quote part: nothing changes then.
    if (first < 0 || !quote || !GetMessageQuotePartFirstItemNo(first, quoteFirst))
        return;
    TCustomQXFormattedData& data = *Data();
    const int quoteLast = GetMessagePartLastItemNo(quoteFirst);
    const int last = data.GetLastParaItem(first);
    const TQXChatReformat range = RangeBefore(data, first, last);
    const bool deleted = quote->IsMessageDeleted();
    int delta = 0;
    // A quotation keeps its text. On deletion its items in the quote style change to the deleted
    // style, while the name and quotation marks keep theirs.
    if (quote->QuoteType() == qxcqtQuotation) {
        if (!deleted)
            return;
        for (int i = quoteFirst; i <= quoteLast; ++i)
            if (data.GetItem(i)->StyleNo == FQuoteStyleNo)
                data.GetItem(i)->StyleNo = FDeletedMessageStyleNo;
    } else {
        // Skips the opening item and the name, as laid out by `WriteQuote`. With the quote at 10
        // to 13, the text is at 12 and the closing item at 13.
        const int textFirst = quoteFirst + 2;
        if (quoteLast < textFirst)
            return;
        // Read before the text is deleted, so a quote keeps its layout even if `CompactQuotes` has
        // changed since. The setting decides only when no text item is left to ask.
        const bool continuesLine = textFirst < quoteLast ? !data.IsFromNewLine(textFirst) : FQuote->CompactQuotes;
        const int removed = quoteLast - textFirst;
        if (removed > 0)
            data.DeleteItems(textFirst, removed);
        const int paraNo = data.GetItem(first)->ParaNo;
        QXInsertStringW(&data, textFirst, deleted ? FTexts->Text(qxctidDeletedMessage) : OneLine(text),
            deleted ? FDeletedMessageStyleNo : FQuoteStyleNo, continuesLine ? -1 : paraNo, {});
        if (!continuesLine)
            data.GetItem(textFirst)->SetBR(true);
        // After the insertion the closing item stands right behind the text. It and the opening
        // item take the style of the text, and the name between them is left as it is.
        for (int i : {quoteFirst, textFirst + 1})
            data.GetItem(i)->StyleNo = deleted ? FDeletedMessageStyleNo : FQuoteStyleNo;
        // One item replaces `removed` items, so the usual exchange of one for one gives 0 and
        // later messages stay where they are.
        delta = 1 - removed;
        ShiftItemNos(first + 1, delta);
    }
    ReformatAfter(data, range, delta);
}

} // namespace folian
