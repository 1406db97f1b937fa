// Plain text put in at the caret as a whole: split at line, paragraph and page separators and at tabs into
// text items, tab items and paragraphs, recorded in the undo step that the caller opened, and merged with its
// neighbours afterwards. The first item goes through the insertion engine, which may split the text item
// at the caret; the later ones follow it directly.

#include "editor/fmxQXEditQXData.h"

#include "foundation/fmxQXFuncs.h"
#include "foundation/fmxQXUni.h"
#include "framework/core/fwPlatform.h"
#include "framework/core/fwStream.h"
#include "items/fmxQXItem.List.h"
#include "items/fmxQXItem.h"
#include "style/fmxQXStyle.h"

#include <algorithm>
#include <exception>
#include <filesystem>
#include <utility>

namespace folian {

namespace {

constexpr char16_t NoPartner = 0;
constexpr TQXCodePage DefaultOemCodePage = 1;

/// The scan of one bulk insertion: the text, where the pending chunk starts, and how the next item starts.
struct TBulkText {
    TQXEditQXData& Data;
    TQXUnicodeString Text;
    bool AutoTag = false;
    bool TabsAsItems = false;
    std::size_t ChunkStart = 0;
    bool ParaBreak = true; ///< The pending new line is a paragraph (else a line inside the paragraph).
    TQXUnicodeString OldText;
    TQXEditQXData::TQXTextInsertion State;

    /// Places the text from the chunk start up to `end` (not included) as a text item; the chunk then
    /// starts after `end`.
    bool InsertTextItem(std::size_t end)
    {
        TQXUnicodeString chunk = Text.substr(ChunkStart, end - ChunkStart);
        ChunkStart = end + 1;
        if (!TabsAsItems)
            chunk = Data.ReplaceTabs(chunk);
        if (chunk.empty() && !State.NewPara && !State.FirstTime)
            return true;
        auto item = Data.CreateTextItem({}, Data.GetCurParaStyleNo(), Data.CurTextStyleNo(), false, false);
        return Data.InsertItemFromTextFile(chunk, OldText, std::move(item), AutoTag, !ParaBreak, State);
    }

    bool InsertTabItem()
    {
        auto tab = QXItemFactory().TabItemClass.Create(&Data);
        tab->SetAssociatedTextStyleNo(Data.CurTextStyleNo());
        tab->ParaNo = Data.GetCurParaStyleNo();
        TQXUnicodeString empty;
        if (!Data.InsertItemFromTextFile(empty, OldText, std::move(tab), AutoTag, !ParaBreak, State))
            return false;
        State.NewPara = false;
        return true;
    }

    /// Splits the whole text; false when an item was refused, and then nothing after it went in.
    bool Scan()
    {
        char16_t partner = NoPartner;
        for (std::size_t i = 0; i < Text.size(); ++i) {
            const char16_t c = Text[i];
            // CR LF and LF CR are one break each; whatever follows the first of them ends the pair.
            const bool skipped = c == partner && partner != NoPartner;
            partner = NoPartner;
            if (skipped) {
                ChunkStart = i + 1;
                continue;
            }
            switch (c) {
            case u'\0':
                Text[i] = u'?';
                break;
            case u'\t':
                if (TabsAsItems && (!InsertTextItem(i) || !InsertTabItem()))
                    return false;
                break;
            case u'\n':
            case u'\r':
            case u'\u2029':
                if (!InsertTextItem(i))
                    return false;
                ParaBreak = true;
                State.NewPara = true;
                partner = c == u'\n' ? u'\r' : c == u'\r' ? u'\n' : NoPartner;
                break;
            case u'\v':
            case u'\u2028':
                if (!InsertTextItem(i))
                    return false;
                ParaBreak = false;
                State.NewPara = true;
                break;
            case u'\f':
                if (!InsertTextItem(i))
                    return false;
                State.PageBreak = Data.SupportsPageBreaks();
                State.NewPara = true;
                break;
            default:
                break;
            }
        }
        return InsertTextItem(Text.size());
    }
};

bool IsFullWidth(const TCustomQXItemInfo& item)
{
    return item.GetBoolValue(qxbpFullWidth);
}

TQXUnicodeString WithoutByteOrderMark(const TQXUnicodeString& text)
{
    TQXUnicodeString s = text;
    const char16_t* start = QXU_ProcessByteOrderMark(s);
    return start ? s.substr(static_cast<std::size_t>(start - s.data())) : s;
}

} // namespace

// ---- Bulk insertion ----

void TQXEditQXData::InsertTextW(const TQXUnicodeString& text, bool autoTag, bool caretBefore)
{
    if (!CaretIsValid())
        return;
    TQXStyle* style = GetQXStyle();
    TBulkText bulk{*this, WithoutByteOrderMark(text)};
    bulk.AutoTag = autoTag;
    bulk.TabsAsItems = style && style->SpacesInTab() <= 0;
    int diStartNo = -1;
    int diEndNo = -1;
    GetParaBoundsEx(CaretDrawItemNo, CaretDrawItemNo, diStartNo, diEndNo, true);

    if (bulk.Text.empty()) {
        // Only at the end of a full-width item is there something to do: an empty paragraph after it.
        const int itemNo = DrawItems[CharEnds.Items(CaretOffs)->DrawItemNo]->ItemNo;
        if (!IsFullWidth(*GetItem(itemNo)) || GetOffsInItem(CaretOffs) < GetOffsAfterItem(itemNo)) {
            Invalidate();
            return;
        }
    }
    // Text put into the text item at the caret, as typing puts it, is an edit of that item alone.
    const int caretItemNo = GetCurItemNo();
    const TCustomQXItemInfo& caretItem = *GetItem(caretItemNo);
    TQXTextEdit edit{
        .ItemNo = caretItemNo, .Offs = GetOffsetInCurItem(), .StyleNo = caretItem.StyleNo, .ParaNo = caretItem.ParaNo};
    const int lengthBefore = static_cast<int>(caretItem.ItemText.size());
    if (!bulk.Scan() || bulk.State.InsertPoint < 0)
        return;
    const bool oneText = bulk.State.FirstItemNo == bulk.State.InsertPoint && edit.StyleNo >= 0;
    if (oneText)
        edit.NewLength = GetItemTextLength(bulk.State.FirstItemNo);
    AfterAddingText(bulk.OldText, bulk.State.FirstItemNo, bulk.State.InsertPoint, bulk.State.ItemsAdded, diStartNo,
        diEndNo, bulk.State.FullReformat, caretBefore, oneText ? &edit : nullptr, lengthBefore);
}

void TQXEditQXData::InsertTextA(const TQXAnsiString& text, bool autoTag, bool caretBefore, TQXCodePage codePage)
{
    InsertTextW(QXU_AnsiToUnicode(codePage, text), autoTag, caretBefore);
}

bool TQXEditQXData::InsertTextFromStreamW(fw::TStream& stream, bool autoTag)
{
    // An odd byte count raises here, before anything changes.
    const TQXUnicodeString text = QXU_UnicodeStreamToUnicodeString(stream);
    try {
        InsertTextW(text, autoTag, false);
    } catch (const std::exception&) {
        return false;
    }
    return true;
}

bool TQXEditQXData::InsertTextFromStream(fw::TStream& stream, bool oem, bool autoTag, TQXCodePage codePage)
{
    TQXAnsiString text = QXU_AnsiStreamToAnsiString(stream);
    std::replace(text.begin(), text.end(), '\0', '?');
    // Only Windows keeps text in an OEM page besides the ANSI one.
    if (oem && fw::Platform() == fw::pfWindows)
        text = QXU_UnicodeToAnsi(codePage, QXU_AnsiToUnicode(DefaultOemCodePage, text));
    try {
        InsertTextA(text, autoTag, false, codePage);
    } catch (const std::exception&) {
        return false;
    }
    return true;
}

bool TQXEditQXData::InsertTextFromFileW(const TQXUnicodeString& fileName, bool autoTag)
{
    try {
        fw::TFileStream stream(std::filesystem::path(fileName), fw::fmOpenRead | fw::fmShareDenyWrite);
        return InsertTextFromStreamW(stream, autoTag);
    } catch (const std::exception&) {
        return false;
    }
}

bool TQXEditQXData::InsertTextFromFile(const TQXUnicodeString& fileName, bool oem, bool autoTag, TQXCodePage codePage)
{
    try {
        fw::TFileStream stream(std::filesystem::path(fileName), fw::fmOpenRead | fw::fmShareDenyWrite);
        return InsertTextFromStream(stream, oem, autoTag, codePage);
    } catch (const std::exception&) {
        return false;
    }
}

// ---- Placing the items ----

bool TQXEditQXData::InsertItemFromTextFile(TQXUnicodeString& s, TQXUnicodeString& oldText,
    fw::Owned<TCustomQXItemInfo> item, bool autoTag, bool breakIsLine, TQXTextInsertion& state)
{
    if (state.PageBreak) {
        item->SetPageBreakBefore(true);
        state.PageBreak = false;
    }
    if (state.FirstTime) {
        oldText.clear();
        TCustomQXItemInfo* placed = item.get();
        bool fullReformat = false;
        int newListNo = -1;
        // The host is asked whether the item may go there, and may close the editor meanwhile.
        const fw::Weak<TQXEditQXData> alive(this);
        const bool inserted = InsSomething(item, s, oldText, autoTag, false, state.InsertPoint, state.ItemsAdded,
            fullReformat, newListNo, state.NewPara, true);
        if (!alive)
            return false;
        if (!inserted || GetItemNo(placed) != state.InsertPoint) {
            Beep();
            return false;
        }
        state.FullReformat = state.FullReformat || fullReformat;
        state.FirstItemNo = state.InsertPoint;
        const int paraStart = GetFirstParaItem(state.InsertPoint);
        state.MarkerItemNo = GetItem(paraStart)->StyleNo == qxikListMarker ? paraStart : -1;
        state.FirstTime = false;
        state.NewPara = false;
        return true;
    }

    ++state.InsertPoint;
    ++state.ItemsAdded;
    if (!state.NewPara || breakIsLine || state.MarkerItemNo < 0) {
        item->SetSameAsPrev(!state.NewPara);
        if (state.NewPara && breakIsLine)
            item->SetBR(true);
    } else {
        // A new paragraph of a list gets a marker of its own; the page break goes to the marker.
        const bool pageBreak = item->GetPageBreakBefore();
        bool fullReformat = false;
        const bool replicated = ReplicateMarker(state.MarkerItemNo, state.InsertPoint, fullReformat, false, false);
        state.FullReformat = state.FullReformat || fullReformat;
        if (replicated) {
            if (pageBreak)
                GetItem(state.InsertPoint)->SetPageBreakBefore(true);
            ++state.InsertPoint;
            ++state.ItemsAdded;
        }
        item->SetSameAsPrev(replicated);
    }
    // An item that continues a line or begins a later line of a paragraph is in the paragraph of the item before
    // it (a replicated marker's, say), even where the current paragraph style is another.
    if (item->GetSameAsPrev() || item->GetBR())
        item->ParaNo = GetItem(state.InsertPoint - 1)->ParaNo;
    if (autoTag && item->Tag.empty() && ShouldCopyCurTag(item->StyleNo, FCurTagStyleNo))
        item->Tag = QX_CopyTag(FCurTag, GetOptions().Has(qxoTagsArePChars));
    EnterDocument(state.InsertPoint, s, std::move(item), false);
    state.NewPara = false;
    return true;
}

void TQXEditQXData::AfterAddingText(const TQXUnicodeString& oldText, int firstItemNo, int lastItemNo, int itemsAdded,
    int diStartNo, int diEndNo, bool fullReformat, bool caretBefore, const TQXTextEdit* edit, int lengthBefore)
{
    int first = firstItemNo;
    int last = lastItemNo;
    bool fr = false;
    const int count = last - first;
    // The host hears of the edited text, the caret and the styles at it, and may close the editor meanwhile.
    const fw::Weak<TQXEditQXData> alive(this);
    Do_InsertItems_2(first + 1, count, Do_InsertItems_1(first + 1, count), fr);
    fullReformat = fullReformat || fr;

    int caretOffs = caretBefore ? GetOffsBeforeItem(first) : GetOffsAfterItem(last);
    const bool mergesWithPrevious
        = first == last && first > 0 && QX_CanConcateItems(first - 1, GetItem(first - 1), GetItem(first), false, true);

    // With the item after the last one.
    if (last + 1 < GetItemCount() && QX_CanConcateItems(last, GetItem(last), GetItem(last + 1), false, true)) {
        const TQXUnicodeString reported = !oldText.empty() ? oldText : GetItemTextW(last + 1);
        Do_Concate(last);
        --itemsAdded;
        TCustomQXItemInfo* merged = GetItem(last);
        if (merged->StyleNo < 0) {
            if (!caretBefore)
                caretOffs = 0;
        } else {
            merged->ClearWordPainters(0);
            if (!mergesWithPrevious)
                DoItemTextEdit(reported, last);
        }
    } else if (!oldText.empty() && last + 1 < GetItemCount())
        DoItemTextEdit(oldText, last + 1);
    if (!alive)
        return;

    // With the item before the first one.
    int restartOffs = 0;
    if (first > 0 && QX_CanConcateItems(first - 1, GetItem(first - 1), GetItem(first), false, true)) {
        const bool caretInMerged = caretBefore || first == last;
        if (GetItem(first - 1)->StyleNo >= 0 && caretInMerged)
            caretOffs += GetItemTextLength(first - 1);
        restartOffs = GetItemTextLength(first - 1);
        const TQXUnicodeString reported = !oldText.empty() ? oldText : GetItemTextW(first - 1);
        Do_Concate(first - 1);
        if (GetItem(first - 1)->StyleNo >= 0) {
            DoItemTextEdit(reported, first - 1);
            if (!alive)
                return;
        } else if (caretInMerged)
            caretOffs = 1;
        --itemsAdded;
        --last;
        --first;
        GetItem(first)->ClearWordPainters(restartOffs);
    } else if (!oldText.empty() && first > 0) {
        DoItemTextEdit(oldText, first - 1);
        if (!alive)
            return;
    }

    first = std::clamp(first, 0, GetItemCount() - 1);
    last = std::clamp(last, 0, GetItemCount() - 1);
    if (CalculateMinItemsWidthPlusEx(first, last) > DocumentWidth)
        fullReformat = true;
    // The text merged into the item at the caret on both sides, and the host's text-edit event left it so.
    const bool alone = edit && itemsAdded == 0 && first == last && first == edit->ItemNo
        && GetItemTextLength(first) == lengthBefore + edit->NewLength;
    Reformat_(fullReformat, diStartNo, diEndNo, itemsAdded, false, alone ? edit : nullptr);
    if (!fullReformat && GetItem(GetFirstParaItem(first))->StyleNo == qxikListMarker)
        UpdateRangeAfterMarkersOrSeq(first, last);

    const int caretItemNo = caretBefore ? first : last;
    PlaceCaretAtItem(caretItemNo, std::min(caretOffs, GetOffsAfterItem(caretItemNo)));
    ChangeCaret(false, true, false, false);
    if (!alive)
        return;
    LaterSetBackLiveSpellingTo(first, restartOffs + 1, false);
    DoAfterFormatAndCaretPositioning(true);
}

} // namespace folian
