// Entry points, the handler table, text, line breaks, block elements and the one routine that places
// every item.

#include "formats/html/fmxQXHtmlLoader.h"

#include "formats/html/fmxQXHtmlLoader.Internal.h"
#include "formats/html/fmxQXHtmlReadProps.h"
#include "formats/html/fmxQXHtmlReader.h"
#include "formats/html/fmxQXHtmlTextScan.h"

#include "document/fmxCQXData.h"
#include "document/fmxQXDataRootPropsEx.h"
#include "document/fmxQXHandedCheckpoint.h"
#include "framework/core/fwException.h"
#include "framework/core/fwStream.h"
#include "items/fmxQXItem.List.h"
#include "items/fmxQXItem.Placing.h"
#include "items/fmxQXItem.h"
#include "style/fmxQXStyle.h"

#include <algorithm>
#include <array>

namespace folian {

// Global hook for formulas. RegisterTagHandlers looks at it at the start of each load, so one that
// is set during a load takes effect with the next.
TQXHTMLMathReadEvent QXHTMLMathReadEvent;

namespace {

// The size must match the number of names, because a larger one would leave empty names at the
// end. table, td and th are listed here as well, but RegisterTagHandlers registers them again with
// handlers of their own.
constexpr std::array<fw::UnicodeView, 35> BlockTagNames
    = {u"address", u"article", u"aside", u"blockquote", u"center", u"dd", u"details", u"dir", u"div", u"dl", u"dt",
        u"fieldset", u"figcaption", u"figure", u"footer", u"h1", u"h2", u"h3", u"h4", u"h5", u"h6", u"head", u"header",
        u"hgroup", u"listing", u"main", u"menu", u"nav", u"p", u"pre", u"section", u"summary", u"table", u"td", u"th"};

// False for null. The insertion methods use it on the preceding item: after one of full width, the
// next item has to start on a new line.
bool IsFullWidth(const TCustomQXItemInfo* item)
{
    return item && item->GetBoolValue(qxbpFullWidth);
}

} // namespace

TQXHTMLLoader::TQXHTMLLoader(TQXHTMLReaderProperties* properties)
    : FProperties(properties)
    , FTextStyleLookup(std::make_unique<TQXStyleLookup>())
    , FParaStyleLookup(std::make_unique<TQXStyleLookup>())
    , FTextStyleMemo(std::make_unique<TQXHTMLTextStyleMemo>())
{
}

TQXHTMLLoader::~TQXHTMLLoader() = default;

// Entry points

bool TQXHTMLLoader::SkipBOM(fw::TStream& stream, fw::TCodePage codePage) const
{
    // Returns false only when a mark contradicts the requested code page. Code pages other than
    // UTF-8 and the two byte orders of UTF-16 are not examined, and nothing is read for them.
    if (codePage != fw::CP_UTF8 && codePage != 1200 && codePage != 1201)
        return true;
    const std::int64_t start = stream.Position();
    std::array<unsigned char, 3> bytes{};
    // May return fewer than 3 bytes at the end of a short stream, so each comparison below checks
    // the count first.
    const auto count = stream.Read(bytes.data(), 3);
    fw::TCodePage found = 0;
    std::int64_t length = 0;
    if (count >= 3 && bytes[0] == 0xEF && bytes[1] == 0xBB && bytes[2] == 0xBF) {
        found = fw::CP_UTF8;
        length = 3;
    } else if (count >= 2 && bytes[0] == 0xFF && bytes[1] == 0xFE) {
        found = 1200;
        length = 2;
    } else if (count >= 2 && bytes[0] == 0xFE && bytes[1] == 0xFF) {
        found = 1201;
        length = 2;
    }
    if (found == 0) {
        // The bytes read were content, not a mark, and have to be handed back to the reader.
        stream.SetPosition(start);
        return true;
    }
    // For example, a request for UTF-8 on a stream that starts with FF FE is refused. The callers
    // then return before they change any state of the loader.
    if (found != codePage)
        return false;
    // Three bytes were read in any case, so after a mark of two bytes this steps back by one.
    stream.SetPosition(start + length);
    return true;
}

bool TQXHTMLLoader::LoadFromStream(fw::TStream& stream, TCustomQXData* qxData, bool insertMode,
    fw::UnicodeView basePath, bool xhtmlExt, fw::TCodePage codePage)
{
    if (!SkipBOM(stream, codePage))
        return false;
    FQXData = qxData;
    // Loading appends: the insertion point is the end of what the document already holds.
    FInsertPoint = qxData->GetItemCount();
    FEditFlag = false;
    // Counts as insertion when the caller asks for it, when the target already has items, or when
    // it is not a root document.
    FInsertFlag = insertMode || qxData->GetItemCount() > 0 || !qxData->GetFlags().Has(qxflRoot);
    FBasePath = basePath;
    FCanAddContent = true;
    FFragmentMarkers = false;
    return RunLoad(stream, xhtmlExt, codePage, nullptr);
}

bool TQXHTMLLoader::InsertFromStreamEd(fw::TStream& stream, TCustomQXData* qxData, int& index, fw::UnicodeView basePath,
    bool xhtmlExt, fw::TCodePage codePage)
{
    if (!SkipBOM(stream, codePage)) {
        index = -1; // nothing inserted
        return false;
    }
    FQXData = qxData;
    // index works in both directions: on entry it is the place to insert at, on return the number
    // of the first inserted item or -1.
    FInsertPoint = index;
    FEditFlag = true;
    FInsertFlag = true;
    FBasePath = basePath;
    FCanAddContent = true;
    FFragmentMarkers = false;
    return RunLoad(stream, xhtmlExt, codePage, &index);
}

bool TQXHTMLLoader::RunLoad(fw::TStream& stream, bool xhtmlExt, fw::TCodePage codePage, int* index)
{
    // Host code called during the load may free this loader. After Load, no member may be read
    // until this link has been checked; only locals and the caller's index may be used.
    const fw::Weak<TQXHTMLLoader> alive(this);
    const bool result = Load(stream, xhtmlExt, codePage);
    if (!alive) {
        if (index)
            *index = -1;
        return false;
    }
    // FIndex is still -1 if nothing went in. It is written before the notification below, because
    // that runs host code which may free the loader.
    if (index)
        *index = FIndex;
    // Raised through AskHost like other host calls. If the handler frees the loader or the
    // document, the exception ends here, and the load still reports the result it had before.
    if (FStyleTemplatesCreated && FQXData)
        try {
            AskHost([&] { FQXData->DoStyleTemplatesChange(); });
        } catch (const EQXHTMLLoadAbandoned&) {
        }
    return result;
}

bool TQXHTMLLoader::Load(fw::TStream& stream, bool xhtmlExt, fw::TCodePage codePage)
{
    const fw::Weak<TQXHTMLLoader> alive(this);
    if (!FOwnedReader)
        FOwnedReader = fw::Make<TQXHTMLReader>();
    // The reader moves into a local so that it survives if a handler frees the loader in the
    // middle of parsing. FReader is only a plain pointer to it for the duration of the load.
    fw::Owned<TQXHTMLReader> reader = std::move(FOwnedReader);
    FReader = reader.get();
    bool result = false;
    try {
        InitLoading();
        bool strict = xhtmlExt;
        // An explicit yes or no in the properties overrides what the caller derived for xhtmlExt;
        // any other setting leaves the caller's value in force.
        if (FProperties->XHTMLCheck() == qxxhtmlcYes)
            strict = true;
        else if (FProperties->XHTMLCheck() == qxxhtmlcNo)
            strict = false;
        result = reader->LoadFromStream(stream, FBasePath, strict, codePage);
    } catch (...) {
        // Also a load that a host's handler abandoned (EQXHTMLLoadAbandoned).
        result = false;
    }
    // The loader is gone, so the method leaves without touching a member, and the local frees the
    // reader.
    if (!alive)
        return false;
    // Kept for the next load together with its registered handlers, which is why
    // FTagHandlersRegistered can stay set.
    FOwnedReader = std::move(reader);
    // A host's handler freed the document: nothing of the load is left to finish.
    if (!FQXData) {
        // The links to the document must be cut before the tables are destroyed in the next step.
        if (FTables)
            FTables->ForgetDocument();
        FTables.reset();
        FHTMLStyleTemplates.reset();
        return false;
    }
    try {
        DoneLoading();
    } catch (...) {
        result = false;
    }
    return result;
}

// Wrapper for calls into host code, which may free the document, this loader or both. If it
// returns normally, both still exist and the caller can go on using members; otherwise it throws
// and the load unwinds to the handler in Load.
void TQXHTMLLoader::AskHost(const std::function<void()>& raise)
{
    const fw::Weak<TQXHTMLLoader> alive(this);
    const fw::Weak<TCustomQXData> target(FQXData);
    // The load holds the reader, so it outlives this loader.
    TQXHTMLReader* reader = FReader;
    raise();
    if (alive && target)
        return;
    // Nothing more may reach a freed loader or document, also not while the reader closes its elements.
    if (reader)
        reader->ClearHandlers();
    if (alive) {
        // The reader has just lost its handlers, so the next load has to register the full set
        // again.
        FTagHandlersRegistered = false;
        // Also the signal to Load that it should discard the unfinished tables and skip
        // DoneLoading.
        FQXData = nullptr;
        FCurrentQXData = nullptr;
    }
    throw EQXHTMLLoadAbandoned(u"");
}

// Puts all state of a single load back to its start, since the same loader may run several times.
// It needs FQXData and FReader to be set already.
void TQXHTMLLoader::InitLoading()
{
    TCustomQXData* root = FQXData->GetAbsoluteRootData();
    FFolian = root->GetParentControl();
    TQXDataRootProperties* rootProps = FQXData->GetRootProperties();
    FUseStyleTemplates = rootProps && rootProps->UseStyleTemplates;
    FStyleTemplatesCreated = false;
    FSpaceBelowTags.clear();
    FBorderBottomTags.clear();
    FBackgroundBottomTags.clear();
    FLastParaNo = -1;
    FLastParaStyleWasNew = false;
    FCurrentQXData = FQXData;
    FQXStyle = FQXData->GetQXStyle();
    // What an earlier load left unfinished must not reach this one.
    FCheckpointName.clear();
    FTables.reset();
    FTextStyleLookup->Reset();
    FParaStyleLookup->Reset();
    FTextStyleMemo->Clear();
    FLastFontFamilies.clear();
    FLastFontNameKnown = false;
    TQXDataRootEvents* events = FQXData->GetRootEvents();
    // Progress is connected only when the host listens, and disconnected otherwise, because the
    // reader is reused and may still hold the handler from an earlier load.
    if (events && events->IsOnProgressAssigned())
        FReader->OnProgress = {this, &TQXHTMLLoader::DoOnProgress};
    else
        FReader->OnProgress = nullptr;
    FReader->SetReadAnyLocalFile(FProperties && FProperties->ReadAnyLocalFile());
    RegisterTagHandlers();
    FContentPosition = qxhtmlcpNewPara;
    FFirstTime = true;
    FIndex = -1;
    FClearLeft = false;
    FClearRight = false;
    FailedBecauseOfProtect = false;
    NonFirstItemsAdded = 0;
    FullReformat = false;
}

void TQXHTMLLoader::DoneLoading()
{
    FSpaceBelowTags.clear();
    FBorderBottomTags.clear();
    FBackgroundBottomTags.clear();
    FHTMLStyleTemplates.reset();
    FTables.reset();
    // At this point it may still refer to a cell of an unfinished table, which went away with
    // FTables.
    FCurrentQXData = FQXData;
}

void TQXHTMLLoader::RegisterTagHandlers()
{
    TQXHTMLReader& reader = *FReader;
    // The part up to the early return depends on the settings of this load and is redone each
    // time, including the removal of handlers that an earlier load left in the reader.
    if (Inserting()) {
        reader.OnTitle = nullptr;
        reader.UnRegisterTagHandler(u"meta");
    } else if (FProperties->ReadDocParameters()) {
        reader.OnTitle = {this, &TQXHTMLLoader::DoOnReaderTitle};
        reader.RegisterTagHandler(u"meta", {this, &TQXHTMLLoader::TagMetaHandler}, nullptr);
    } else {
        reader.OnTitle = nullptr;
        reader.UnRegisterTagHandler(u"meta");
    }
    if (!FFragmentMarkers) {
        reader.UnRegisterTagHandler(u"!--startfragment--");
        reader.UnRegisterTagHandler(u"!--endfragment--");
    } else {
        reader.RegisterTagHandler(u"!--startfragment--", {this, &TQXHTMLLoader::CommentStartFragmentHandler}, nullptr);
        reader.RegisterTagHandler(u"!--endfragment--", {this, &TQXHTMLLoader::CommentEndFragmentHandler}, nullptr);
    }
    if (QXHTMLMathReadEvent)
        reader.OnMath = {this, &TQXHTMLLoader::DoOnMath};
    else
        reader.OnMath = nullptr;
    // The remaining handlers are the same for each load, so they are set once per reader and again
    // only after AskHost has cleared them.
    if (FTagHandlersRegistered)
        return;
    FTagHandlersRegistered = true;
    reader.OnImportFile = {this, &TQXHTMLLoader::DoOnImportFile};
    reader.OnText = {this, &TQXHTMLLoader::DoOnReaderText};
    reader.OnSVG = {this, &TQXHTMLLoader::DoOnSVG};
    reader.OnCloseTag = {this, &TQXHTMLLoader::DoOnCloseTag};
    reader.OnBeforeHandlingTableCell = {this, &TQXHTMLLoader::BeforeHandlingTableCell};
    using Proc = TQXTagHandlerProc;
    const Proc none;
    reader.RegisterTagHandler(u"body", {this, &TQXHTMLLoader::TagBodyHandler}, none);
    reader.RegisterTagHandler(u"br", {this, &TQXHTMLLoader::TagBRHandler}, none);
    reader.RegisterTagHandler(u"img", {this, &TQXHTMLLoader::TagIMGHandler}, none);
    reader.RegisterTagHandler(u"hr", {this, &TQXHTMLLoader::TagHRHandler}, none);
    // The general block handlers come first, and table, td and th then receive their own further
    // down. Keep this order, or those names could end up with the general ones.
    reader.RegisterTagsHandler(
        BlockTagNames, Proc(this, &TQXHTMLLoader::BlockTagHandler), Proc(this, &TQXHTMLLoader::BlockTagHandlerCl));
    reader.RegisterTagHandler(u"li", {this, &TQXHTMLLoader::TagLIHandler}, {this, &TQXHTMLLoader::TagLIHandlerCl});
    const Proc listStart(this, &TQXHTMLLoader::TagListContainerHandler);
    const Proc blockEnd(this, &TQXHTMLLoader::BlockTagHandlerCl);
    reader.RegisterTagHandler(u"ul", listStart, blockEnd);
    reader.RegisterTagHandler(u"ol", listStart, blockEnd);
    reader.RegisterTagHandler(u"wbr", {this, &TQXHTMLLoader::TagWBRHandler}, none);
    reader.RegisterTagHandler(
        u"table", {this, &TQXHTMLLoader::TagTableHandler}, {this, &TQXHTMLLoader::TagTableHandlerCl});
    reader.RegisterTagHandler(u"tbody", {this, &TQXHTMLLoader::TagTBodyHandler}, none);
    reader.RegisterTagHandler(u"thead", {this, &TQXHTMLLoader::TagTHeadHandler}, none);
    reader.RegisterTagHandler(u"tfoot", {this, &TQXHTMLLoader::TagTFootHandler}, none);
    reader.RegisterTagHandler(u"tr", {this, &TQXHTMLLoader::TagTRHandler}, {this, &TQXHTMLLoader::TagTRHandlerCl});
    const Proc cellStart(this, &TQXHTMLLoader::TagTDHandler);
    const Proc cellEnd(this, &TQXHTMLLoader::TagTDHandlerCl);
    reader.RegisterTagHandler(u"td", cellStart, cellEnd);
    reader.RegisterTagHandler(u"th", cellStart, cellEnd);
    reader.RegisterTagHandler(u"a", {this, &TQXHTMLLoader::TagAHandler}, none);
}

// Shared questions

bool TQXHTMLLoader::CanAdd() const
{
    return FCanAddContent;
}

bool TQXHTMLLoader::SkipsHidden(const TQXHTMLStylesInfo* style) const
{
    // Without a style the element counts as visible.
    return FProperties->SkipHiddenText() && style && !style->IsVisible();
}

TQXHTMLStylesInfo& TQXHTMLLoader::CurrentStyle() const
{
    // Dereferences both pointers without a test, so it is only for calls made while the reader is
    // at work on an element.
    return *FReader->CurrentStyle();
}

// Reader events

void TQXHTMLLoader::DoOnProgress(TQXHTMLReader* /*sender*/, TQXHTMLProgressStage stage, std::uint8_t percentDone)
{
    if (TQXDataRootEvents* events = FQXData->GetRootEvents())
        AskHost([&] { events->DoProgress(qxloHTMLRead, TQXProgressStage(stage), percentDone); });
}

void TQXHTMLLoader::DoOnImportFile(
    TQXHTMLReader* /*sender*/, const TQXUnicodeString& location, fw::Owned<fw::TStream>& content)
{
    if (TQXDataRootEvents* events = FQXData->GetRootEvents())
        AskHost([&] { content = events->ImportFile(location); });
}

void TQXHTMLLoader::DoOnCloseTag(TQXHTMLReader* /*sender*/, TQXTagInfo* tagInfo)
{
    AdjustParaBottom(tagInfo);
    // The record is freed after this: no list may keep it.
    for (auto* list : {&FSpaceBelowTags, &FBorderBottomTags, &FBackgroundBottomTags})
        std::erase(*list, tagInfo);
}

void TQXHTMLLoader::DoOnReaderText(TQXHTMLReader* /*sender*/, const TQXUnicodeString& text)
{
    // Each line break of the delivered text starts a paragraph; CR LF, CR and LF count as one break each.
    // Both breaks are below U+000E, and nearly no text holds anything that low.
    if (!textscan::HasUnitBelow(text, u'\x0E')
        || std::none_of(text.begin(), text.end(), [](char16_t c) { return c == u'\r' || c == u'\n'; })) {
        // The usual case: text without line breaks goes on in one piece.
        DoOnText(TQXUnicodeString(text), nullptr);
        return;
    }
    std::size_t start = 0;
    // The index runs up to the size itself, so that the piece after the last break is delivered as
    // well. "a" CR LF "b" gives the pieces "a" and "b"; "a" LF LF "b" gives "a", an empty piece
    // and "b", and the empty one becomes an empty paragraph.
    for (std::size_t i = 0; i <= text.size(); ++i) {
        if (i < text.size() && text[i] != u'\r' && text[i] != u'\n')
            continue;
        DoOnText(text.substr(start, i - start), nullptr);
        if (i == text.size())
            break;
        if (text[i] == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n')
            ++i;
        start = i + 1;
        // InsertItem has set the position to continue the paragraph, so each break has to set it
        // anew.
        FContentPosition = qxhtmlcpNewPara;
    }
}

void TQXHTMLLoader::DoOnText(TQXUnicodeString itemText, TQXTagInfo* tagInfo)
{
    // Text outside the body is not part of the document's content.
    if (FReader->BodyTagOpenCounter <= 0 || !FCanAddContent)
        return;
    if (SkipsHidden(&CurrentStyle()))
        return;
    // A raw NUL of the page is no character of the text; a reference to it was read as U+FFFD already.
    // Text holds neither a NUL nor a tab nearly always: one look for both.
    const bool special = textscan::HasUnitBelow(itemText, u'\x0A')
        && std::any_of(itemText.begin(), itemText.end(), [](char16_t c) { return c == u'\0' || c == u'\t'; });
    if (special)
        std::erase(itemText, u'\0');
    // An empty text is worth an item only where it opens a paragraph or line, or follows a list
    // marker. In the middle of a paragraph it would add nothing.
    if (itemText.empty() && FContentPosition == qxhtmlcpContinuePara && GetLastInsertedItemNo() >= 0
        && !LastInsertedIsMarker())
        return;
    const TQXUnicodeString target = HyperlinkTarget(FReader->GetAHref());
    // Comes before the text style, which is chosen with the paragraph style in view.
    const int paraNo = ReturnParaNo(tagInfo);
    const int styleNo = GetTextStyle(!target.empty(), paraNo);
    fw::Owned<TCustomQXItemInfo> item = QXItemFactory().TextItemClass.Create(FCurrentQXData);
    item->StyleNo = styleNo;
    item->ParaNo = paraNo;
    // special is also true for a text that had only NULs, so the tab is looked for once more.
    if (special && itemText.find(u'\t') != TQXUnicodeString::npos)
        itemText = FCurrentQXData->ReplaceTabs(itemText);
    if (!target.empty()) {
        int newStyleNo = item->StyleNo;
        ReadHyperlink(target, newStyleNo, item->Tag, itemText);
        // ReadHyperlink may change the style, tag and text. A negative style number is not taken
        // over, and the item keeps the one from GetTextStyle.
        if (newStyleNo >= 0)
            item->StyleNo = newStyleNo;
        item->Hint = GetHint();
    }
    item->BeforeLoading(qxlfHTML);
    InsertItem(itemText, std::move(item));
    FReader->Context().SetHasContent();
}

// Line breaks and blocks

void TQXHTMLLoader::CheckClear()
{
    // Only sets flags and does not clear any, so several elements without content add up: left
    // from one and right from the next clear both sides of the next item inserted.
    switch (CurrentStyle().Clear) {
    case htmlcLeft:
        FClearLeft = true;
        break;
    case htmlcRight:
        FClearRight = true;
        break;
    case htmlcBoth:
        FClearLeft = true;
        FClearRight = true;
        break;
    case htmlcNone:
        break;
    }
}

void TQXHTMLLoader::TagBRHandler(TQXHTMLReader* /*sender*/, TQXTagInfo* tagInfo)
{
    if (!CanAdd())
        return;
    CheckClear();
    // A break on a line that is still empty needs an empty item to hold that line. In "a", br, br,
    // "b" the first break only sets the position, the second inserts the empty item, and "b" lands
    // on the third line.
    if (FContentPosition != qxhtmlcpContinuePara)
        DoOnText({}, tagInfo);
    // Set after DoOnText, because inserting the empty item moves the position back to continuing
    // the paragraph.
    FContentPosition = qxhtmlcpNewLine;
}

void TQXHTMLLoader::TagWBRHandler(TQXHTMLReader* /*sender*/, TQXTagInfo* tagInfo)
{
    // A zero-width space has no width of its own but allows a line to break there.
    if (CanAdd())
        DoOnText(u"\u200B", tagInfo);
}

void TQXHTMLLoader::BlockTagHandler(TQXHTMLReader* /*sender*/, TQXTagInfo* tagInfo)
{
    // A block that opens a list item goes on in the marker's paragraph.
    if (FFirstTime || !LastInsertedIsMarker())
        FContentPosition = qxhtmlcpNewPara;
    if (!CanAdd())
        return;
    ConvertIDToCheckpoint(tagInfo);
    CheckClear();
}

void TQXHTMLLoader::BlockTagHandlerCl(TQXHTMLReader* /*sender*/, TQXTagInfo* /*tagInfo*/)
{
    // Only the position changes, so several nested blocks that end together lead to one new
    // paragraph and not to empty ones in between.
    FContentPosition = qxhtmlcpNewPara;
}

// Items

int TQXHTMLLoader::ReturnParaNo(TQXTagInfo* tagInfo)
{
    // Only the start of a paragraph gets a new style. Anything else repeats the number of the item
    // before it, so that one paragraph does not mix styles. In the document this may be an item
    // that was there before the load; with no item before, the result is 0.
    if (FContentPosition == qxhtmlcpNewPara)
        return GetParaStyle(tagInfo);
    if (FCurrentQXData != FQXData) {
        const int count = FCurrentQXData->GetItemCount();
        return count > 0 ? FCurrentQXData->GetItem(count - 1)->ParaNo : 0;
    }
    if (FInsertPoint <= 0 || FInsertPoint > FQXData->GetItemCount())
        return 0;
    return FQXData->GetItem(FInsertPoint - 1)->ParaNo;
}

int TQXHTMLLoader::GetLastInsertedItemNo() const
{
    if (FCurrentQXData != FQXData)
        return FCurrentQXData->GetItemCount() - 1;
    // Before the first insertion the answer is -1, even when older content precedes the insertion
    // point, so that content is not mistaken for something this load has put in. In a cell, an
    // empty one gives -1.
    return FFirstTime ? -1 : FInsertPoint - 1;
}

TCustomQXItemInfo* TQXHTMLLoader::GetLastInsertedItem() const
{
    const int itemNo = GetLastInsertedItemNo();
    if (itemNo < 0 || itemNo >= FCurrentQXData->GetItemCount())
        return nullptr;
    return FCurrentQXData->GetItem(itemNo);
}

bool TQXHTMLLoader::LastInsertedIsMarker() const
{
    const TCustomQXItemInfo* item = GetLastInsertedItem();
    return item && item->StyleNo == qxikListMarker;
}

void TQXHTMLLoader::InsertItem(TQXUnicodeString& text, fw::Owned<TCustomQXItemInfo> item)
{
    QXPlaceAfterPrevious(*item, FContentPosition == qxhtmlcpContinuePara, FContentPosition == qxhtmlcpNewLine);
    // A pending name goes to the first item placed after it and is then cleared, so that no second
    // item gets the same checkpoint. The release hands ownership of the checkpoint to the item.
    if (!FCheckpointName.empty()) {
        auto cp = fw::Make<TQXCPInfo>();
        cp->Name = FCheckpointName;
        cp->ItemInfo = item.get();
        item->Checkpoint = cp.release();
        FCheckpointName.clear();
    }
    // The flags apply to one item only and are reset right after it has taken them.
    item->SetClearLeft(FClearLeft);
    item->SetClearRight(FClearRight);
    FClearLeft = false;
    FClearRight = false;
    // Content of a cell goes to the cell's end. In the document, the first item takes a separate
    // path through the editor's own insertion, and later ones follow it directly.
    if (FCurrentQXData != FQXData)
        InsertIntoCell(text, std::move(item));
    else if (FFirstTime)
        InsertFirstItem(text, std::move(item));
    else
        InsertNextItem(text, std::move(item));
    // Callers that want a break after the item have to set the position again after this method
    // returns.
    FContentPosition = qxhtmlcpContinuePara;
}

void TQXHTMLLoader::InsertIntoCell(TQXUnicodeString& text, fw::Owned<TCustomQXItemInfo> item)
{
    const int count = FCurrentQXData->GetItemCount();
    // The first item of a cell, and one that follows an item of full width, cannot share a line
    // with what precedes it.
    if (count == 0 || IsFullWidth(FCurrentQXData->GetItem(count - 1)))
        item->SetSameAsPrev(false);
    // Kept as a plain pointer, because item is empty after the move below.
    TCustomQXItemInfo* added = item.get();
    FCurrentQXData->InsertQXFItem(count, text, std::move(item));
    FCurrentQXData->LinkReadCheckpoint(added, count);
    FCurrentQXData->DoOnAddSpecialItem(count);
}

void TQXHTMLLoader::InsertFirstItem(TQXUnicodeString& text, fw::Owned<TCustomQXItemInfo> item)
{
    // Cleared before the insertion and set again further down if the item did not stay in the
    // document.
    FFirstTime = false;
    // In edit mode this adjustment is not made here; InsertFirstQXFItem is told about that mode
    // through FEditFlag.
    if (!FEditFlag && (FInsertPoint == 0 || IsFullWidth(FQXData->GetItem(FInsertPoint - 1))))
        item->SetSameAsPrev(false);
    int newListNo = -1;
    // The editor may free the item (merged or dropped): whether it went in is asked through a weak link.
    const fw::Weak<TCustomQXItemInfo> first(item.get());
    bool placed = false;
    {
        const TQXHandedCheckpoint handed(*FQXData, *item);
        AskHost([&] {
            placed = FQXData->InsertFirstQXFItem(FInsertPoint, text, item, FEditFlag, FullReformat, newListNo);
        });
    }
    // The document refused the item. The flag keeps the reason for the caller, and the exception
    // ends the load, which Load reports as false.
    if (!placed) {
        FailedBecauseOfProtect = true;
        throw fw::EAbort(u"");
    }
    TCustomQXItemInfo* added = first.Get();
    // The item was merged or dropped, so there is nothing to follow: the next item is again
    // treated as the first, and FIndex and the insertion point stay as they are.
    if (!added || FQXData->GetItemNo(added) < 0) {
        FFirstTime = true;
        return;
    }
    added->AfterLoading(qxlfHTML);
    if (!FEditFlag)
        FQXData->LinkReadCheckpoint(added, FInsertPoint);
    // The number of the first item that went in, which RunLoad passes to the caller. Inserting at
    // 5 gives FIndex 5, and the next item goes to 6.
    FIndex = FInsertPoint;
    ++FInsertPoint;
}

void TQXHTMLLoader::InsertNextItem(TQXUnicodeString& text, fw::Owned<TCustomQXItemInfo> item)
{
    if (FInsertPoint == 0 || IsFullWidth(FQXData->GetItem(FInsertPoint - 1)))
        item->SetSameAsPrev(false);
    TCustomQXItemInfo* added = item.get();
    // Later items go in without the protection check of the first one and without AskHost,
    // directly behind the previous item.
    FQXData->InsertQXFItem(FInsertPoint, text, std::move(item));
    if (!FEditFlag)
        FQXData->LinkReadCheckpoint(added, FInsertPoint);
    added->AfterLoading(qxlfHTML);
    FQXData->DoOnAddSpecialItem(FInsertPoint);
    ++FInsertPoint;
    // Leaves out the first item: a load that placed four items ends with 3.
    ++NonFirstItemsAdded;
}

} // namespace folian
