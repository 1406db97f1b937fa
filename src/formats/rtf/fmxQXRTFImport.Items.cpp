// Text and inline items. Every content handler makes one item with its styles and hands it to
// `InsertItem`, which decides how it starts, attaches a pending bookmark and page break, and puts it in
// the current document.

#include "formats/rtf/fmxQXRTFImport.h"

#include "document/fmxCQXData.h"
#include "document/fmxQXDataRootPropsEx.h"
#include "document/fmxQXHandedCheckpoint.h"
#include "document/fmxQXNote.h"
#include "foundation/fmxQXSymbolStrFuncs.h"
#include "foundation/fmxQXUni.h"
#include "framework/core/fwException.h"
#include "framework/core/fwStrUtils.h"
#include "items/fmxQXFieldItems.h"
#include "items/fmxQXItem.Break.h"
#include "items/fmxQXItem.Label.h"
#include "items/fmxQXItem.List.h"
#include "items/fmxQXItem.Rect.h"
#include "items/fmxQXItem.Tab.h"
#include "items/fmxQXItem.Text.h"
#include "items/fmxQXItem.h"
#include "style/fmxQXStyle.h"

#include <algorithm>
#include <limits>

namespace folian {

namespace {

// A null item counts as not full-width, so callers can pass `LastItemBeforeInsertion()` unchecked.
// Code that must also react to an empty place tests for null itself, as `InsertItem` does.
bool IsFullWidth(const TCustomQXItemInfo* item)
{
    return item && item->GetBoolValue(qxbpFullWidth);
}

bool TagsEqual(const TQXTag& a, const TQXTag& b)
{
    return a == b;
}

/// Whether the converter for `codePage` reads the bytes 0 to 127 as the characters U+0000 to U+007F.
bool KeepsAscii(TQXCodePage codePage)
{
    // A page that the system lacks is read with another one; such text takes the general way.
    const TQXCodePage page = fw::ResolveCodePage(codePage);
    // Pages outside this list, 932 for example, go through the converter even when the run is pure
    // ASCII.
    return page == fw::CP_UTF8 || (page >= 1250 && page <= 1258 && fw::IsCodePageSupported(page));
}

/// Text in `codePage`: ASCII, the usual case, is widened as it stands where the converter would do the same.
TQXUnicodeString DecodeText(TQXCodePage codePage, fw::ByteView bytes)
{
    // The cast matters where `char` is signed: byte 0xE9 would be negative there, pass the test
    // and be widened wrongly. An empty run passes the test too and gives an empty string.
    if (std::all_of(bytes.begin(), bytes.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; })
        && KeepsAscii(codePage))
        return TQXUnicodeString(bytes.begin(), bytes.end());
    return QXU_AnsiToUnicode(codePage, bytes);
}

} // namespace

TQXRTFPosition TQXRTFReaderProperties::AdjustPosition(TQXRTFPosition position) const
{
    // Only a line break is ever changed; the other two positions pass through as they came.
    return FLineBreaksAsParagraphs && position == rtf_ts_NewLine ? rtf_ts_NewPara : position;
}

bool TQXRTFReaderProperties::SkipsHidden() const
{
    // Looks at the formatting in force at the reader's position, so a handler has to ask while its
    // own content is being delivered.
    return FSkipHiddenText && Reader->CurCharProps()->Hidden;
}

// Finds the item that new content would follow, or null when there is none. Nested data is filled
// at its end, so its last item counts. The root document is filled at `InsertPoint`, which may lie
// in the middle: with `InsertPoint` 5 the answer is item 4.
TCustomQXItemInfo* TQXRTFReaderProperties::LastItemBeforeInsertion() const
{
    if (CurrentQXData != QXData) {
        const int count = CurrentQXData->GetItemCount();
        return count > 0 ? CurrentQXData->GetItem(count - 1) : nullptr;
    }
    return InsertPoint > 0 ? QXData->GetItem(InsertPoint - 1) : nullptr;
}

// Text

void TQXRTFReaderProperties::NewReaderText(fw::TObject* /*sender*/, fw::ByteView text, TQXRTFPosition position)
{
    // Tests the position as delivered, before `AdjustPosition`, and runs ahead of the hidden
    // check, so a hidden paragraph still ends the reach of the last marker.
    if (position == rtf_ts_NewPara)
        LastMarkerIndex = -1;
    if (SkipsHidden())
        return;
    // Adjusted before the tests for empty text, so that a line break turned into a paragraph is
    // judged as a paragraph.
    position = AdjustPosition(position);
    // The empty paragraph that carries a page break makes no item, nor does the empty paragraph after a
    // nested table at the end of a cell.
    if (text.empty() && position == rtf_ts_NewPara && Reader->CurParaProps()->PageBreakPara)
        return;
    if (text.empty() && CurrentQXData != QXData && Reader->EndingCell() && IsFullWidth(LastItemBeforeInsertion()))
        return;
    // The same steps as `StartContent`, taken only now so that dropped empty text asks for no
    // paragraph or style. The paragraph comes first because the style lookup takes its number.
    TContentStart start;
    start.Position = position;
    start.ParaNo = ReturnParaNo(position);
    start.StyleNo = ReturnStyleNo(false, start.ParaNo, start.SymbolFontName);
    InsertText(text, {}, false, start);
}

void TQXRTFReaderProperties::NewReaderUnicodeText(
    fw::TObject* /*sender*/, fw::UnicodeView text, TQXRTFPosition position)
{
    // No value comes back for hidden text, which is then dropped.
    if (const auto start = StartContent(position))
        InsertText({}, text, true, *start);
}

// Exactly one of the two texts counts, chosen by `unicode`; callers pass the other one empty.
void TQXRTFReaderProperties::InsertText(
    fw::ByteView ansiText, fw::UnicodeView wideText, bool unicode, const TContentStart& start)
{
    // True only when the run is a single tab. A tab inside a longer run, such as "a", tab, "b",
    // stays in the text and is replaced in `CreateTextItem`.
    const bool tab = unicode ? wideText == u"\t" : ansiText == "\t";
    TQXUnicodeString itemText;
    fw::Owned<TCustomQXItemInfo> item;
    // A lone tab becomes a tab item unless the style asks for spaces; without a style it becomes a
    // tab item as well.
    if ((FQXStyle && FQXStyle->SpacesInTab() != 0) || !tab)
        item = CreateTextItem(ansiText, wideText, start.StyleNo, start.ParaNo, unicode, itemText, start.SymbolFontName);
    else {
        item = QXItemFactory().TabItemClass.Create(CurrentQXData);
        item->StyleNo = -12;
        // `StyleNo` already holds the negative number of the item kind, so the text style is kept
        // as the associated style.
        item->SetAssociatedTextStyleNo(start.StyleNo);
        item->ParaNo = start.ParaNo;
    }
    InsertItem(itemText, std::move(item), start.Position);
}

// Builds the item but returns its characters through `text`, because the insertion takes them
// separately. Decoding comes first, then tab replacement, then the host's hyperlink and merge
// field events, so the host is given text in its final form.
fw::Owned<TCustomQXItemInfo> TQXRTFReaderProperties::CreateTextItem(fw::ByteView ansiText, fw::UnicodeView wideText,
    int styleNo, int paraNo, bool unicode, TQXUnicodeString& text, const TQXUnicodeString& symbolFontName)
{
    fw::Owned<TCustomQXItemInfo> item = QXItemFactory().TextItemClass.Create(CurrentQXData);
    item->BeforeLoading(FDocFormat);
    if (unicode)
        text = symbolFontName.empty() ? TQXUnicodeString(wideText)
                                      : QX_MakeKnownSymbolFontStr2W(wideText, symbolFontName);
    else if (!symbolFontName.empty())
        text = QX_MakeKnownSymbolFontStr2A(ansiText, symbolFontName);
    else {
        // The document's code page holds also when its font table is empty.
        TQXCodePage codePage = 0;
        // With a reader of another format the cast gives null and the code page stays 0.
        if (auto* rtfReader = dynamic_cast<TQXRTFReader*>(Reader))
            codePage = rtfReader->GetCurrentCodePage();
        text = DecodeText(codePage, ansiText);
    }
    if (text.find(u'\t') != TQXUnicodeString::npos)
        text = CurrentQXData->ReplaceTabs(text);
    TQXTag tag;
    TQXUnicodeString target, hint, extras;
    if (IsHypertext(target, hint, extras))
        if (TQXDataRootEvents* events = CurrentQXData->GetRootEvents()) {
            // The host works on a copy: a negative answer leaves the style as it was, so a text
            // item cannot take the number of a non-text kind here.
            int newStyleNo = styleNo;
            AskHost([&] { events->ReadHyperlink(CurrentQXData, target, extras, FDocFormat, newStyleNo, tag, text); });
            if (newStyleNo >= 0)
                styleNo = newStyleNo;
        }
    TQXUnicodeString fieldName;
    // The handler is checked before `IsMergeField`, which saves the lookup when nobody listens.
    // This step starts from the style and tag that the hyperlink step left, so a merge field
    // inside a hyperlink can refine both.
    if (TQXDataRootEvents* events = CurrentQXData->GetRootEvents();
        events && events->IsOnReadMergeFieldAssigned() && IsMergeField(fieldName)) {
        int newStyleNo = styleNo;
        AskHost([&] { events->ReadMergeField(fieldName, {}, FDocFormat, newStyleNo, tag, text); });
        if (newStyleNo >= 0)
            styleNo = newStyleNo;
    }
    item->StyleNo = styleNo;
    item->ParaNo = paraNo;
    item->Tag = tag;
    item->Hint = hint;
    return item;
}

// Other inline items

void TQXRTFReaderProperties::NewReaderHorizontalLine(
    fw::TObject* /*sender*/, fw::TAlphaColor color, bool threeD, int widthEMU)
{
    LastMarkerIndex = -1;
    if (SkipsHidden())
        return;
    // Without a style there is nothing to convert with, and the EMU value is used as it is.
    auto item = fw::Make<TQXBreakItemInfo>(
        QXData, FQXStyle ? FQXStyle->EMUToUnits(widthEMU) : widthEMU, threeD ? qxbs3d : qxbsLine, color);
    // The line break needs no adjusting here: `PrepareReadItem` itself treats it as a paragraph
    // when line breaks count as paragraphs.
    InsertNonTextItem(std::move(item), rtf_ts_NewLine, false);
}

void TQXRTFReaderProperties::NewReaderMathObject(
    fw::TObject* /*sender*/, fw::Owned<fw::TObject>& item, TQXRTFPosition position)
{
    LastMarkerIndex = -1;
    if (SkipsHidden())
        return;
    // The type is checked before ownership is taken, so an object that is no item stays with the
    // caller.
    auto* raw = dynamic_cast<TCustomQXItemInfo*>(item.get());
    if (!raw)
        return;
    (void)item.release(); // now held through `raw`
    InsertNonTextItem(fw::Owned<TCustomQXItemInfo>(raw), AdjustPosition(position), false);
}

// The common opening of the inline content handlers: ends the reach of the last marker at a new
// paragraph, then settles position, paragraph and style. An empty result means hidden content, and
// the handler must insert nothing.
std::optional<TQXRTFReaderProperties::TContentStart> TQXRTFReaderProperties::StartContent(TQXRTFPosition position)
{
    if (position == rtf_ts_NewPara)
        LastMarkerIndex = -1;
    if (SkipsHidden())
        return std::nullopt;
    TContentStart start;
    start.Position = AdjustPosition(position);
    start.ParaNo = ReturnParaNo(start.Position);
    start.StyleNo = ReturnStyleNo(false, start.ParaNo, start.SymbolFontName);
    return start;
}

void TQXRTFReaderProperties::NewReaderSeq(fw::TObject* /*sender*/, TQXRTFPosition position, fw::UnicodeView seqName,
    TQXRTFSeqType numberingType, bool reset, int startFrom)
{
    const auto start = StartContent(position);
    if (!start)
        return;
    TQXUnicodeString name(seqName);
    // The note items number themselves in sequences of these names.
    if (fw::SameText(name, u"@footnote@") || fw::SameText(name, u"@endnote@"))
        name.insert(0, u"_");
    // The numbering type is cast by value, so both enumerations must keep the same order. The page
    // number and page count handlers depend on this in the same way.
    auto item
        = fw::Make<TQXSeqItemInfo>(CurrentQXData, name, TQXSeqType(numberingType), start->StyleNo, startFrom, reset);
    item->ParaNo = start->ParaNo;
    InsertNonTextItem(std::move(item), start->Position, true);
}

void TQXRTFReaderProperties::NewReaderPageNumber(
    fw::TObject* /*sender*/, TQXRTFPosition position, TQXRTFPageNumberType numberingType)
{
    const auto start = StartContent(position);
    if (!start)
        return;
    auto item = fw::Make<TQXPageNumberItemInfo>(CurrentQXData, TQXPageNumberType(numberingType), start->StyleNo);
    item->ParaNo = start->ParaNo;
    InsertNonTextItem(std::move(item), start->Position, true);
}

void TQXRTFReaderProperties::NewReaderPageCount(
    fw::TObject* /*sender*/, TQXRTFPosition position, TQXRTFPageNumberType numberingType)
{
    const auto start = StartContent(position);
    if (!start)
        return;
    auto item = fw::Make<TQXPageCountItemInfo>(CurrentQXData, TQXPageNumberType(numberingType), start->StyleNo);
    item->ParaNo = start->ParaNo;
    InsertNonTextItem(std::move(item), start->Position, true);
}

// Prepares an item that carries no text of its own and passes it on. `checkHyperlink` is set for
// fields that can stand inside a link; rules and equations leave it off.
void TQXRTFReaderProperties::InsertNonTextItem(
    fw::Owned<TCustomQXItemInfo> item, TQXRTFPosition position, bool checkHyperlink)
{
    item->BeforeLoading(FDocFormat);
    TQXUnicodeString text;
    TQXUnicodeString target, hint, extras;
    if (checkHyperlink && IsHypertext(target, hint, extras)) {
        item->Hint = hint;
        // The item's own style and tag are handed over, with no check for a negative style as in
        // `CreateTextItem`, since they are not copied back afterwards.
        if (TQXDataRootEvents* events = QXData->GetRootEvents())
            AskHost([&] { events->ReadHyperlink(QXData, target, extras, FDocFormat, item->StyleNo, item->Tag, text); });
    }
    InsertItem(text, std::move(item), position);
}

// Fields, bookmarks and page breaks

void TQXRTFReaderProperties::DoReaderField(fw::TObject* /*sender*/, fw::UnicodeView /*fieldCode*/,
    fw::UnicodeView fieldResult, TQXRTFPosition& position, bool firstTime, TQXRTFFieldResultMode& resultMode)
{
    TQXFieldResultData result;
    // Marks the style as not chosen; if the host leaves it so, the current text style is used
    // below.
    result.StyleNo = -1;
    const int paraNo = ReturnParaNo(position);
    TQXFieldContext context;
    context.FirstTime = firstTime;
    context.ParaNo = paraNo;
    context.FieldResultText = TQXUnicodeString(fieldResult);
    bool doDefault = true;
    TQXDataRootEvents* events = QXData->GetRootEvents();
    if (events)
        AskHost(
            [&] { events->ReadField(fw::Trim(Reader->GetCurFieldCode()), context, FDocFormat, result, doDefault); });
    if (doDefault) {
        resultMode = rtf_frm_Insert;
        return;
    }
    // Collecting is accepted only on the first call. The field then comes again with its result in
    // `fieldResult`, and that second answer has to be an item, a text or nothing.
    if (firstTime && result.FieldResultAction == qxrtffraCollectText) {
        resultMode = rtf_frm_CollectText;
        return;
    }
    // From here the host's answer stands in for the field's own result, which the reader skips.
    resultMode = rtf_frm_Skip;
    position = AdjustPosition(position);
    // A second mark for "no style", besides negative numbers: an item or text carrying it gets the
    // style in force at the field.
    constexpr int unset = std::numeric_limits<int>::max();
    if (result.Item) {
        auto* raw = dynamic_cast<TCustomQXItemInfo*>(result.Item.get());
        if (!raw)
            return;
        // The new owner takes the item before the old one lets go, with nothing in between that
        // could free it twice. If the cast fails, `result` still owns the object and frees it.
        fw::Owned<TCustomQXItemInfo> item(raw);
        (void)result.Item.release();
        item->ParaNo = paraNo;
        if (item->GetAssociatedTextStyleNo() == unset) {
            TQXUnicodeString symbolFontName;
            item->SetAssociatedTextStyleNo(ReturnStyleNo(false, paraNo, symbolFontName));
        }
        InsertItem(result.Text, std::move(item), position);
        // The position goes back to the reader, so what follows the field joins the item's
        // paragraph.
        position = rtf_ts_ContinuePara;
        return;
    }
    if (result.Text.empty())
        return;
    int styleNo = result.StyleNo;
    if (styleNo < 0 || styleNo == unset) {
        TQXUnicodeString symbolFontName;
        styleNo = ReturnStyleNo(false, paraNo, symbolFontName);
    }
    // Pairs are replaced before single returns; the other way round, one "\r\n" would turn into
    // two breaks.
    TQXUnicodeString text = fw::StringReplace(result.Text, u"\r\n", u"\n", {fw::rfReplaceAll});
    text = fw::StringReplace(text, u"\r", u"\n", {fw::rfReplaceAll});
    std::size_t start = 0;
    // One item per line. "a\n\nb" gives "a", an empty paragraph and "b". "a\n" gives only "a",
    // since the empty rest after the last break is skipped, but `position` stays at a new
    // paragraph, so the content after the field starts one. The `<=` admits that empty rest.
    while (start <= text.size()) {
        const std::size_t end = std::min(text.find(u'\n', start), text.size());
        const bool lineBreak = end < text.size();
        const fw::UnicodeView piece(text.data() + start, end - start);
        if (!piece.empty() || lineBreak) {
            TQXUnicodeString itemText;
            auto item = CreateTextItem({}, piece, styleNo, paraNo, true, itemText, {});
            // A tag from the field handler takes precedence over one set by the hyperlink or merge
            // field events.
            if (!result.Tag.empty())
                item->Tag = result.Tag;
            InsertItem(itemText, std::move(item), position);
            position = lineBreak ? rtf_ts_NewPara : rtf_ts_ContinuePara;
        }
        if (!lineBreak)
            break;
        start = end + 1;
    }
}

void TQXRTFReaderProperties::ReaderBookmarkStart(fw::TObject* /*sender*/, fw::UnicodeView bookmarkName)
{
    // Held until the next item is prepared. A further bookmark before that replaces the name, so
    // one item receives one bookmark.
    FBookmarkName = TQXUnicodeString(bookmarkName);
    FHasBookmark = true;
}

void TQXRTFReaderProperties::ReaderPageBreak(fw::TObject* /*sender*/)
{
    PageBreak = true;
    // The break waits for an item of the same data; content of a nested cell or note in between
    // does not use it up.
    PageBreakQXData = CurrentQXData;
}

// Takes the last character off the text before the insertion place and returns it with its style.
// When there is no such text, `ch` is 0 and `styleNo` is left untouched.
void TQXRTFReaderProperties::ExtractLastChar(TQXUnicodeChar& ch, int& styleNo)
{
    ch = 0;
    NoteCharTextStyleNo = -1;
    TCustomQXItemInfo* item = nullptr;
    if (CurrentQXData != QXData)
        item = LastItemBeforeInsertion();
    else if (!FirstTime)
        item = LastItemBeforeInsertion();
    if (!item || item->StyleNo < 0 || item->ItemText.empty())
        return;
    styleNo = item->StyleNo;
    ch = item->ItemText.back();
    item->ItemText.pop_back();
}

// Placing an item

void TQXRTFReaderProperties::InsertItem(
    TQXUnicodeString& text, fw::Owned<TCustomQXItemInfo> item, TQXRTFPosition position)
{
    // Must come first: it may insert a list marker ahead of the item, so `FirstTime`,
    // `InsertPoint` and the preceding item are looked at only afterwards.
    PrepareReadItem(*item, position);
    if (CurrentQXData != QXData) {
        InsertIntoCurrentData(text, std::move(item));
        return;
    }
    if (FirstTime) {
        InsertFirstItem(text, std::move(item));
        return;
    }

    TCustomQXItemInfo* prev = InsertPoint > 0 ? QXData->GetItem(InsertPoint - 1) : nullptr;
    // Nothing can continue the line of a full-width item or of an empty place, so the item has to
    // start a line of its own.
    if (!prev || IsFullWidth(prev))
        if (item->GetSameAsPrev())
            item->SetSameAsPrev(false);
    // Runs of one style in one paragraph join: the text is appended where it stands.
    if (prev && item->GetSameAsPrev() && item->StyleNo >= 0 && prev->StyleNo == item->StyleNo && !item->Checkpoint
        && TagsEqual(prev->Tag, item->Tag) && dynamic_cast<TQXTextItemInfo*>(prev)
        && dynamic_cast<TQXTextItemInfo*>(item.get())) {
        // The new item is freed on return and only its characters live on, which is why an item
        // with a bookmark is never joined. `InsertPoint` stays, as no item was added.
        prev->ItemText += text;
        QXData->NoteItemTextChange();
        return;
    }
    // Kept because ownership moves into the document with the next call.
    TCustomQXItemInfo* added = item.get();
    QXData->InsertQXFItem(InsertPoint, text, std::move(item));
    if (!EditFlag)
        QXData->LinkReadCheckpoint(added, InsertPoint);
    added->AfterLoading(FDocFormat);
    QXData->DoOnAddSpecialItem(InsertPoint);
    // The index is remembered together with its data, as it means nothing alone. Any other item
    // inserted here clears it, so it holds only while the reference is the last item.
    if (added->StyleNo == -205) {
        LastNoteRefIndex = InsertPoint;
        LastNoteRefData = QXData;
    } else
        LastNoteRefIndex = -1;
    if (added->StyleNo == -11)
        LastMarkerIndex = InsertPoint;
    ++InsertPoint;
    ++NonFirstItemsAdded;
}

void TQXRTFReaderProperties::PrepareReadItem(TCustomQXItemInfo& item, TQXRTFPosition position)
{
    // A value of 0 means that no table item kind is registered, and the comparisons with it below
    // are switched off.
    const int tableStyleNo = QXItemFactory().TableStyleNo;
    switch (position) {
    case rtf_ts_ContinuePara:
        item.SetSameAsPrev(true);
        break;
    case rtf_ts_NewLine:
        if (!FLineBreaksAsParagraphs) {
            item.SetSameAsPrev(false);
            item.SetBR(true);
            break;
        }
        [[fallthrough]];
    case rtf_ts_NewPara:
        item.SetSameAsPrev(false);
        item.SetBR(false);
        // A numbered paragraph begins with its marker, which the item then follows.
        if (item.StyleNo != -11 && item.StyleNo != -1 && (tableStyleNo == 0 || item.StyleNo != tableStyleNo)
            && !IgnoreLists && InsertMarker(item.ParaNo))
            item.SetSameAsPrev(true);
        break;
    }
    // For items other than text and tables, these flags come from the current formatting. They are
    // only switched on, so an item that was built hidden or protected stays so.
    if (item.StyleNo < 0 && (tableStyleNo == 0 || item.StyleNo != tableStyleNo)) {
        const TQXRTFCharProperties& charProps = *Reader->CurCharProps();
        if (auto* rect = dynamic_cast<TQXNonTextItemInfo*>(&item)) {
            if (charProps.Hidden)
                rect->Hidden = true;
            if (charProps.IsProtected)
                rect->DeleteProtect = true;
        }
    }
    if (FHasBookmark) {
        auto cp = fw::Make<TQXCPInfo>();
        cp->Name = FBookmarkName;
        cp->ItemNo = InsertPoint;
        cp->ItemInfo = &item;
        // The item takes over the bookmark from here on; clearing the flag below keeps the next
        // item from receiving it again.
        item.Checkpoint = cp.release();
        FBookmarkName.clear();
        FHasBookmark = false;
    }
    if (PageBreak && PageBreakQXData == CurrentQXData) {
        item.SetPageBreakBefore(true);
        PageBreak = false;
        PageBreakQXData = nullptr;
    }
}

// Appends to a cell, header, footer or note. Unlike in the root document, runs of one style are
// not joined here.
void TQXRTFReaderProperties::InsertIntoCurrentData(TQXUnicodeString& text, fw::Owned<TCustomQXItemInfo> item)
{
    const int count = CurrentQXData->GetItemCount();
    if (count == 0 || IsFullWidth(CurrentQXData->GetItem(count - 1)))
        if (item->GetSameAsPrev())
            item->SetSameAsPrev(false);
    TCustomQXItemInfo* added = item.get();
    CurrentQXData->InsertQXFItem(count, text, std::move(item));
    CurrentQXData->LinkReadCheckpoint(added, count);
    // Items of a table cell in the main text do not get this call here; those of headers, footers
    // and notes do.
    if (HFType != rtf_hf_MainText || CurrentIsNoteData())
        added->AfterLoading(FDocFormat);
    CurrentQXData->DoOnAddSpecialItem(count);
    if (added->StyleNo == -205) {
        LastNoteRefIndex = count;
        LastNoteRefData = CurrentQXData;
    }
    if (added->StyleNo == -11)
        LastMarkerIndex = count;
    CellContentAdded(count == 0);
}

void TQXRTFReaderProperties::InsertFirstItem(TQXUnicodeString& text, fw::Owned<TCustomQXItemInfo> item)
{
    // Cleared before the host is asked, and set again below if the item did not stay in the
    // document.
    FirstTime = false;
    // When inserting into a document being edited, the start of the item is left to
    // `InsertFirstQXFItem`.
    if (!EditFlag && (InsertPoint == 0 || IsFullWidth(QXData->GetItem(InsertPoint - 1))))
        if (item->GetSameAsPrev())
            item->SetSameAsPrev(false);
    // Read now, because the item may no longer exist after the call.
    const int kind = item->StyleNo;
    int newListNo = -1;
    // The editor may free the item (merged or dropped) and make new ones, which may take its address:
    // whether it went in is asked through a weak link.
    const fw::Weak<TCustomQXItemInfo> first(item.get());
    // The editor asks its host whether the item may go there.
    bool placed = false;
    {
        const TQXHandedCheckpoint handed(*QXData, *item);
        AskHost(
            [&] { placed = QXData->InsertFirstQXFItem(InsertPoint, text, item, EditFlag, FullReformat, newListNo); });
    }
    // The flag tells the importer why the read ended, as the exception carries no message.
    if (!placed) {
        FailedBecauseOfProtect = true;
        throw fw::EAbort(u"");
    }
    TCustomQXItemInfo* added = first.Get();
    // The item was merged or dropped, so there is no index to record, and the next item takes the
    // first-item path again.
    if (!added || QXData->GetItemNo(added) < 0) {
        FirstTime = true;
        return;
    }
    added->AfterLoading(FDocFormat);
    // `Index` keeps the place of the first item, while `InsertPoint` moves on past it.
    Index = InsertPoint;
    ++InsertPoint;
    if (kind == -11)
        LastMarkerIndex = Index;
    if (kind == -205) {
        LastNoteRefIndex = Index;
        LastNoteRefData = QXData;
    } else
        LastNoteRefIndex = -1;
}

} // namespace folian
