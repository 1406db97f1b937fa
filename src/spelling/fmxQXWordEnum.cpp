/*
 * Cuts a document into words, hands them one at a time to the `ProcessWord` hook and writes back
 * what the hook changes. `Run` and `RunQXData` both go through `RunWalk`, which sets up a `Walk`
 * and calls its `Work`. `Work` scans the starting item from the given offset, lets `ProcessQXData`
 * take the items after it, and then climbs to the surrounding document. `ProcessText` cuts text
 * items into words, while `ProcessItem` calls `ProcessQXData` again for nested documents. A false
 * result from one of these steps ends the whole walk. Text offsets are 1-based, with an end offset
 * just past the last character.
 */
#include "spelling/fmxQXWordEnum.h"

#include "document/fmxCQXData.h"
#include "editor/fmxFolianEdit.h"
#include "editor/fmxQXEditQXData.h"
#include "formatting/fmxCQXFData.h"
#include "foundation/fmxQXFuncs.h"
#include "framework/controls/fwDialogs.h"
#include "framework/controls/fwHost.h"
#include "framework/core/fwScopeGuard.h"
#include "items/fmxQXItem.h"
#include "spelling/fmxQXThread.h"
#include "style/fmxQXStyle.TextStyles.h"
#include "style/fmxQXStyle.h"

#include <algorithm>

namespace folian {

namespace {

bool IsApostrophe(char16_t ch)
{
    return ch == u'\'' || ch == 0x0092 || ch == 0x2019;
}

/// The document's own delimiter test, and "&".
bool SplitsWords(TCustomQXData* qxData, char16_t ch)
{
    return ch == u'&' || qxData->IsDelimiterW(ch);
}

TCustomQXFormattedData* AsFormatted(TCustomQXData* data)
{
    return dynamic_cast<TCustomQXFormattedData*>(data);
}

/// The text style that the item is drawn with; null without a style sheet.
TFontInfo* ItemTextStyle(TCustomQXData* data, int itemNo)
{
    TQXStyle* style = data->GetQXStyle();
    if (!style)
        return nullptr;
    const TCustomQXItemInfo* item = data->GetItem(itemNo);
    const int styleNo = data->FindActualStyle(item->StyleNo, item->ParaNo);
    // The style number can lie outside the table, so it is checked before it serves as an index;
    // callers must cope with null.
    return styleNo >= 0 && styleNo < style->TextStyles()->Count() ? style->TextStyles()->Items(styleNo) : nullptr;
}

/// The first offset of an item: 1 in a text item, 0 before any other.
int StartOffset(TCustomQXData* data, int itemNo)
{
    return data->GetItem(itemNo)->StyleNo < 0 ? 0 : 1;
}

/// An offset at or beyond this is at the end of the item. An empty text item whose style gives it a width
/// holds one position inside it.
int EndOffset(TCustomQXData* data, int itemNo)
{
    if (data->GetItem(itemNo)->StyleNo < 0)
        return 1;
    // The end is one past the last character: 4 for "cat". An empty item without that width gives
    // 1, so its first position already counts as the end.
    const int length = data->GetItemTextLength(itemNo);
    if (length == 0)
        if (const TFontInfo* font = ItemTextStyle(data, itemNo); font && font->EmptyWidth > 0)
            return 2;
    return length + 1;
}

/// The first 1-based index at which the texts differ, moved back to the delimiter in front of its word in
/// `s1`; one past the shorter text when that one begins the other.
int GetFirstDifChar(TCustomQXData* qxData, const TQXUnicodeString& s1, const TQXUnicodeString& s2)
{
    const std::size_t n = std::min(s1.size(), s2.size());
    std::size_t same = 0;
    while (same < n && s1[same] == s2[same])
        ++same;
    if (same == n)
        return static_cast<int>(n) + 1;
    // With `s1` "the cat sat" and `s2` "the car sat" six characters agree, so the index starts at
    // 7 and moves back to the space at 4. A scan that resumes there meets the changed word whole,
    // not just its tail.
    int index = static_cast<int>(same) + 1;
    while (index > 1 && !IsDelimiterW(qxData, s1, index))
        --index;
    return index;
}

} // namespace

bool IsDelimiterW(TCustomQXData* qxData, const TQXUnicodeString& s, int index)
{
    const int length = static_cast<int>(s.size());
    if (index < 1 || index > length)
        return true;
    const char16_t ch = s[static_cast<std::size_t>(index - 1)];
    if (!FolianApostropheInWord || !IsApostrophe(ch))
        return SplitsWords(qxData, ch);
    // As `index` is 1-based, `s[index]` is the character after the apostrophe and `s[index - 2]`
    // the one before it; the tests for both ends come first to keep these reads inside the text.
    // In "don't" the apostrophe at 4 stands between "n" and "t" and stays in the word. In "dogs'"
    // it is at 5, the last index, and separates.
    if (index == 1 || index == length || SplitsWords(qxData, s[static_cast<std::size_t>(index)]))
        return true;
    return SplitsWords(qxData, s[static_cast<std::size_t>(index - 2)]);
}

const TQXUnicodeString& TQXSharedText::Empty()
{
    static const TQXUnicodeString empty;
    return empty;
}

// The walk keeps the source documents (a table cell, not the cell editor's document, which lives only
// while the editor is open) and reads their items through `GetQXData`, where an open editor keeps them.
struct TQXWordEnumerator::Walk {
    TQXWordEnumerator& E;
    fw::Weak<TCustomFolianEdit> Edit;

    /// Where the scan of one text item stands.
    struct TextScan {
        fw::Weak<TCustomQXData> Source;
        int ItemNo = 0;
        // The index alone does not identify the item: it must still lead to this very object. Null
        // after a write that left the scan on a non-text item.
        fw::Weak<TCustomQXItemInfo> Item;
        // Shared with the hook through `FText`, and compared with the item's present text in
        // `Resync`.
        std::shared_ptr<const TQXUnicodeString> Text;
        int I = 0; ///< the 1-based index being looked at
    };

    bool GetStartLocation(TQXEnumScope scope, TCustomQXData*& qxData, int& itemNo, int& offs);
    void Work(TCustomQXData* qxData, int itemNo, int offs, bool thisDataOnly);
    bool ProcessQXData(const fw::Weak<TCustomQXData>& source, int startItemNo);
    bool ProcessItem(const fw::Weak<TCustomQXData>& parent, int itemNo, fw::Owned<TQXStoreSubQXData> position);
    bool ProcessText(const fw::Weak<TCustomQXData>& source, int& itemNo, int offs);
    bool ProcessWord_(TextScan& scan, int startOffs, int endOffs);
    bool WriteChange(TextScan& scan, int startOffs, int endOffs);
    bool Resync(TextScan& scan, int startOffs);
};

// Finds where the walk begins; false means that there is nothing to walk. From the caret it uses
// the document of `GetTopLevelEditor`, which is `edit` itself when no nested editor is in use.
bool TQXWordEnumerator::Walk::GetStartLocation(TQXEnumScope scope, TCustomQXData*& qxData, int& itemNo, int& offs)
{
    TCustomFolianEdit* edit = Edit.Get();
    TCustomQXFormattedData* root = edit ? edit->QXData() : nullptr;
    if (!root)
        return false;
    const auto fromStart = [&] {
        qxData = root;
        itemNo = 0;
        offs = root->GetItemCount() > 0 ? StartOffset(root, 0) : 0;
        return root->GetItemCount() > 0;
    };
    if (scope == qxesFromStart)
        return fromStart();
    TCustomFolianEdit* top = edit->GetTopLevelEditor();
    TQXEditQXData* data = top ? top->EditData() : nullptr;
    // An empty main document leaves nothing to walk. An empty nested one says nothing about the
    // rest, so the walk then begins at the start of the main document.
    if (!data || data->GetItemCount() == 0)
        return top == edit ? false : fromStart();
    int endNo = -1;
    int endOffs = 0;
    // Starts at -1 so that an index left unset fails the range check below.
    itemNo = -1;
    data->GetSelectionBoundsEx(itemNo, offs, endNo, endOffs, true);
    if (itemNo < 0 || itemNo >= data->GetItemCount())
        return fromStart();
    const int last = data->GetItemCount() - 1;
    // A caret at the end of an item counts as being before the next one: at offset 4 of "cat" the
    // walk begins with the item that follows.
    if (itemNo < last && offs >= EndOffset(data, itemNo)) {
        ++itemNo;
        offs = StartOffset(data, itemNo);
    }
    // At the very end of the main document nothing lies ahead, so the walk begins again at the
    // start. The end of a nested document is kept, because `Work` can still climb out of it.
    if (top == edit && itemNo == last && offs >= EndOffset(data, itemNo))
        return fromStart();
    qxData = data->GetSourceQXData();
    return true;
}

void TQXWordEnumerator::Walk::Work(TCustomQXData* qxData, int itemNo, int offs, bool thisDataOnly)
{
    fw::Weak<TCustomQXData> current = qxData->GetSourceQXData();
    TCustomQXData* data = current->GetQXData();
    const int count = data->GetItemCount();
    if (itemNo < 0 || itemNo >= count)
        return;
    if (offs >= EndOffset(data, itemNo)) {
        // At the very end of a nested document the walk goes on in the documents around it.
        if (itemNo == count - 1) {
            if (thisDataOnly)
                return;
            // With `count` as the index, `ProcessQXData` finds no item and returns true, so the
            // loop below goes straight to the parent.
            itemNo = count;
        } else {
            ++itemNo;
            offs = StartOffset(data, itemNo);
        }
    }
    if (itemNo < count && data->GetItem(itemNo)->StyleNo >= 0) {
        if (TCustomQXFormattedData* formatted = AsFormatted(data))
            E.AdjustToWord(itemNo, offs, formatted);
        if (!ProcessText(current, itemNo, offs))
            return;
        // `ProcessText` moves `itemNo` when a change adds or removes items, so this steps on from
        // where the scan really ended.
        ++itemNo;
    }
    while (current) {
        if (!ProcessQXData(current, itemNo) || thisDataOnly)
            return;
        TCustomQXData* source = current.Get();
        if (!source)
            return;
        int parentItemNo = -1;
        fw::Owned<TQXStoreSubQXData> position;
        source->GetParentInfo(parentItemNo, position);
        TCustomQXData* parent = source->GetAbsoluteParentData();
        if (parentItemNo < 0 || !parent)
            return;
        fw::Weak<TCustomQXData> parentSource = parent->GetSourceQXData();
        // Handing over the position makes `ProcessItem` ask for the next nested document, so the
        // one just finished is not walked twice. The rest of the parent item comes before the
        // items behind it.
        if (!ProcessItem(parentSource, parentItemNo, std::move(position)))
            return;
        current = parentSource;
        itemNo = parentItemNo + 1;
    }
}

// Fetches the document and its item count anew in each round, since the hook may have changed
// both. `ProcessText` gets `i` by reference and may move it, so the loop goes on after the item
// where the scan ended.
bool TQXWordEnumerator::Walk::ProcessQXData(const fw::Weak<TCustomQXData>& source, int startItemNo)
{
    for (int i = std::max(startItemNo, 0);; ++i) {
        TCustomQXData* current = source.Get();
        if (!current)
            return false;
        TCustomQXData* data = current->GetQXData();
        if (i >= data->GetItemCount())
            return true;
        const bool goOn = data->GetItem(i)->StyleNo < 0 ? ProcessItem(source, i, nullptr) : ProcessText(source, i, 1);
        if (!goOn)
            return false;
    }
}

// Walks the documents nested in one item, from the first when `position` is null, else from the
// one after it. An item that has none is passed over with true.
bool TQXWordEnumerator::Walk::ProcessItem(
    const fw::Weak<TCustomQXData>& parent, int itemNo, fw::Owned<TQXStoreSubQXData> position)
{
    TCustomQXData* data = parent->GetQXData();
    if (itemNo >= data->GetItemCount())
        return false;
    if (data->IsHiddenItem(itemNo) && !data->GetOptions().Has(qxoShowHiddenText))
        return true;
    const fw::Weak<TCustomQXItemInfo> item = data->GetItem(itemNo);
    TQXSubQXDataPos which = position ? qxdNext : qxdFirst;
    for (;;) {
        // The user may have changed the document meanwhile: go on only while the item is where it was.
        TCustomQXData* owner = parent.Get();
        if (!owner || !item)
            return false;
        data = owner->GetQXData();
        if (itemNo >= data->GetItemCount() || data->GetItem(itemNo) != item.Get())
            return false;
        TCustomQXData* sub = item->GetSubQXData(position, which, nullptr);
        which = qxdNext;
        if (!sub)
            return true;
        if (!ProcessQXData(sub->GetSourceQXData(), 0))
            return false;
    }
}

bool TQXWordEnumerator::Walk::ProcessText(const fw::Weak<TCustomQXData>& source, int& itemNo, int offs)
{
    TCustomQXData* data = source->GetQXData();
    TCustomQXFormattedData* formatted = AsFormatted(data);
    if (!formatted || !E.CanProcessTextItem(formatted, itemNo))
        return true;
    TextScan scan{source, itemNo, data->GetItem(itemNo),
        std::make_shared<const TQXUnicodeString>(data->GetItemTextW(itemNo)), std::max(offs, 1)};
    // Hands the final item index back on every way out, including a stopped scan.
    fw::ScopeGuard done([&] { itemNo = scan.ItemNo; });
    int start = 0;
    for (;; ++scan.I) {
        const int length = static_cast<int>(scan.Text->size());
        if (scan.I > length + 1)
            return true;
        // The index runs to length + 1 so that a word at the end of the text is closed as well: "a
        // cat" gives the ranges 1 to 2 and 3 to 6. `start` is 0 outside a word.
        if (scan.I > length || IsDelimiterW(data, *scan.Text, scan.I)) {
            if (start == 0)
                continue;
            if (!ProcessWord_(scan, start, scan.I))
                return false;
            start = 0;
            // A cell editor may have been opened or closed during the word, and then the items are
            // kept in another document than before.
            data = source->GetQXData();
        } else if (start == 0)
            start = scan.I;
    }
}

// Hands one word to the hook, applies its changes and sets `scan.I` one before the next index to
// look at, because the loop in `ProcessText` increments it afterwards.
bool TQXWordEnumerator::Walk::ProcessWord_(TextScan& scan, int startOffs, int endOffs)
{
    TCustomQXData* data = scan.Source->GetQXData();
    E.FQXData = AsFormatted(data);
    E.FItemNo = scan.ItemNo;
    E.FStartOffs = startOffs;
    E.FEndOffs = endOffs;
    E.FWord = scan.Text->substr(static_cast<std::size_t>(startOffs - 1), static_cast<std::size_t>(endOffs - startOffs));
    E.FText = TQXSharedText(scan.Text);
    // The flags are how the hook reports a change, so one left over from the last word would cause
    // a second write.
    E.FTextChanged = false;
    E.FWordChanged = false;
    E.FWordStyleChanged = false;
    E.FFontStyle = ItemTextStyle(data, scan.ItemNo);
    E.FSelected = false;
    const int count = data->GetItemCount();
    if (!E.ProcessWord())
        return false;
    if (!scan.Source || !Edit)
        return false;
    data = scan.Source->GetQXData();
    if (E.FTextChanged || E.FWordChanged || E.FWordStyleChanged) {
        if (!WriteChange(scan, startOffs, endOffs))
            return false;
        data = scan.Source->GetQXData();
        // While the item count stays the same, the next index follows from the change. A new item
        // text is scanned again from the first difference, or from the current word if that comes
        // earlier. A changed word is passed over: when the word at 5 becomes "these", `scan.I` is
        // 5 + 5 = 10, just behind it, and the hook does not get the replacement.
        if (data->GetItemCount() != count) {
            // Items went or came: the walk goes on right behind what was written.
            TQXEditQXData* top = Edit->GetTopLevelEditor()->EditData();
            scan.ItemNo = top ? top->GetCurItemNo() : -1;
            if (scan.ItemNo < 0 || scan.ItemNo >= data->GetItemCount())
                return false;
            // The loop's increment brings the scan to the caret offset itself.
            scan.I = top->GetOffsetInCurItem() - 1;
            // Behind a non-text item the scan ends and the caller goes on after it; before one, at it.
            if (data->GetItem(scan.ItemNo)->StyleNo < 0 && top->GetOffsetInCurItem() == 0)
                --scan.ItemNo;
        } else if (E.FTextChanged)
            scan.I = std::min(GetFirstDifChar(data, E.FText, *scan.Text), startOffs) - 1;
        else
            scan.I = startOffs + static_cast<int>(E.FWord.size());
        const bool isText
            = scan.ItemNo >= 0 && scan.ItemNo < data->GetItemCount() && data->GetItem(scan.ItemNo)->StyleNo >= 0;
        // Offsets from here on refer to the text after the write. The empty text for a non-text
        // item makes the scan run out without finding a word.
        scan.Text
            = std::make_shared<const TQXUnicodeString>(isText ? data->GetItemTextW(scan.ItemNo) : TQXUnicodeString());
        scan.Item = isText ? data->GetItem(scan.ItemNo) : nullptr;
    } else {
        // This is the delimiter behind the word, which the loop's increment then skips.
        scan.I = endOffs;
        if (E.FSelected && !Resync(scan, startOffs))
            return false;
    }
    if (--E.FCounter <= 0) {
        E.FCounter = E.FCounterMax;
        if (fw::Host* host = fw::CurrentHost())
            host->ProcessMessages();
        // Serving messages can free the documents or edit the item, so everything the scan relies
        // on is checked again before the next word.
        if (!scan.Source || !Edit || (scan.Item && !Resync(scan, startOffs)))
            return false;
    }
    return true;
}

// Writes the hook's change through the editor that `Edit` provides. A style change alone has
// nothing to insert and returns true at once; a new item text takes precedence over a changed
// word.
bool TQXWordEnumerator::Walk::WriteChange(TextScan& scan, int startOffs, int endOffs)
{
    if (!E.FTextChanged && !E.FWordChanged)
        return true;
    TCustomQXFormattedData* editable = AsFormatted(scan.Source->Edit());
    auto* editor = editable ? dynamic_cast<TCustomFolianEdit*>(editable->GetParentControl()) : nullptr;
    if (!editor || scan.ItemNo >= editable->GetItemCount())
        return false;
    if (E.FTextChanged) {
        editable->SetSelectionBounds(
            scan.ItemNo, StartOffset(editable, scan.ItemNo), scan.ItemNo, EndOffset(editable, scan.ItemNo));
        editor->InsertTextW(E.FText, false);
    } else {
        editable->SetSelectionBounds(scan.ItemNo, startOffs, scan.ItemNo, endOffs);
        editor->InsertTextW(E.FWord, false);
    }
    // `ProcessWord_` uses both links right after this call, so they are tested again after the
    // insertion.
    return scan.Source && Edit;
}

// Checks the item against the scan's copy. If another object now stands at the index, for example
// after an item was inserted in front, the walk ends.
bool TQXWordEnumerator::Walk::Resync(TextScan& scan, int startOffs)
{
    TCustomQXData* data = scan.Source->GetQXData();
    if (scan.ItemNo >= data->GetItemCount() || data->GetItem(scan.ItemNo) != scan.Item.Get())
        return false;
    // Typed into while a dialog or the host's messages ran: the scan goes on where the text first differs.
    TQXUnicodeString text = data->GetItemTextW(scan.ItemNo);
    if (text != *scan.Text) {
        // With the current word at 9 and the first difference at 4, `I` becomes 3 and the scan
        // resumes at 4.
        scan.I = std::min(GetFirstDifChar(data, text, *scan.Text), startOffs) - 1;
        scan.Text = std::make_shared<const TQXUnicodeString>(std::move(text));
    }
    return true;
}

// ---- The enumerator ----

template <class Body> void TQXWordEnumerator::RunWalk(TCustomFolianEdit* edit, Body body)
{
    FDialogShown = false;
    // The form may be gone when the walk ends; the weak link then keeps the guard from writing to
    // it.
    const fw::Weak<fw::TForm> form = edit ? GetParentForm(edit) : nullptr;
    if (form) {
        FOldOnCloseQuery = form->OnCloseQuery;
        form->OnCloseQuery = fw::TCloseQueryEvent(this, &TQXWordEnumerator::DoOnCloseQuery);
    }
    FCounter = FCounterMax;
    FWorking = true;
    // Set up before the early return below, so that the form gets its handler back even when there
    // is no document. The saved handler and the counter exist once per enumerator, which therefore
    // runs one walk at a time.
    fw::ScopeGuard restore([&] {
        FWorking = false;
        if (form)
            form->OnCloseQuery = FOldOnCloseQuery;
        FOldOnCloseQuery = {};
    });
    if (!edit || !edit->QXData())
        return;
    Walk walk{*this, edit};
    body(walk);
}

void TQXWordEnumerator::Run(TCustomFolianEdit* edit, TQXEnumScope scope)
{
    RunWalk(edit, [scope](Walk& walk) {
        TCustomQXData* qxData = nullptr;
        int itemNo = 0;
        int offs = 0;
        if (walk.GetStartLocation(scope, qxData, itemNo, offs))
            walk.Work(qxData, itemNo, offs, false);
    });
}

void TQXWordEnumerator::RunQXData(TCustomFolianEdit* edit, TCustomQXFormattedData* qxData, int itemNo, int offs)
{
    RunWalk(edit, [&](Walk& walk) {
        if (qxData)
            walk.Work(qxData, itemNo, offs, true);
    });
}

void TQXWordEnumerator::SelectCurrentWord()
{
    if (!FQXData)
        return;
    TCustomQXFormattedData* editable = AsFormatted(FQXData->Edit());
    if (!editable)
        return;
    FQXData = editable;
    // Tells `ProcessWord_` to compare the item with its copy after the hook returns, since the
    // user may type while the word is on show.
    FSelected = true;
    editable->SetSelectionBounds(FItemNo, FStartOffs, FItemNo, FEndOffs);
    if (auto* edited = dynamic_cast<TQXEditQXData*>(editable))
        edited->ScrollToShowCaret();
    editable->Refresh();
}

bool TQXWordEnumerator::CanProcessTextItem(TCustomQXFormattedData* qxData, int itemNo)
{
    const TFontInfo* font = ItemTextStyle(qxData, itemNo);
    // Without a style nothing marks the text as hidden or as symbols, so it is walked.
    if (!font)
        return true;
    if (font->Charset == 2)
        return false;
    return qxData->GetOptions().Has(qxoShowHiddenText) || !font->Options.Has(qxteoHidden);
}

void TQXWordEnumerator::AdjustToWord(int& itemNo, int& offs, TCustomQXFormattedData* qxData)
{
    if (!qxData || itemNo < 0 || itemNo >= qxData->GetItemCount() || qxData->GetItem(itemNo)->StyleNo < 0
        || !CanProcessTextItem(qxData, itemNo))
        return;
    const TQXUnicodeString text = qxData->GetItemTextW(itemNo);
    // In "the cat" offset 6 moves back to the space at 4, and the scan then finds "cat" from its
    // first letter. A caret right behind "the" is already at 4 and stays there, so "the" is not
    // walked.
    while (offs > 1 && !IsDelimiterW(qxData, text, offs))
        --offs;
}

// Takes the place of the form's own handler, which is not asked while the walk runs.
void TQXWordEnumerator::DoOnCloseQuery(fw::TObject*, bool& canClose)
{
    fw::Beep();
    canClose = false;
}

} // namespace folian
