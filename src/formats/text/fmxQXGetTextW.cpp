// The plain text of parts of a document.

#include "formats/text/fmxQXGetTextW.h"
#include "formats/text/fmxQXGetText.h"
#include "formats/text/fmxQXTextSavingData.h"

#include "document/fmxCQXData.h"
#include "editor/fmxFolianEdit.h"
#include "editor/fmxQXEditQXData.h"
#include "foundation/fmxQXUni.h"
#include "framework/core/fwStrUtils.h"
#include "items/fmxQXItem.h"
#include "viewer/fmxFolian.h"

namespace folian {

namespace {

/// The text of one item: a text item's text, the plain text of an item that is always part of the text,
/// nothing for other items.
TQXUnicodeString ItemText(TCustomQXData& qxData, int itemNo, TQXTextSavingData& savingData)
{
    TCustomQXItemInfo* item = qxData.GetItem(itemNo);
    // Goes by the resolved style, not by the item's own StyleNo.
    if (qxData.GetActualStyle(item) >= 0)
        return qxData.GetItemTextW(itemNo);
    if (item->GetBoolValue(qxbpAlwaysInText))
        return item->AsText(&qxData, itemNo, item->ItemText, savingData);
    return {};
}

TQXTextSavingData TextOnlySavingData(bool forANSI)
{
    // Path and LineWidth keep their defaults. With TextOnly set, notes answer with an empty text
    // instead of writing their documents.
    TQXTextSavingData savingData;
    savingData.TextOnly = true;
    savingData.ForANSI = forANSI;
    return savingData;
}

/// Items `first` to `last`, a CR LF before each that starts a line.
TQXUnicodeString JoinItems(TCustomQXData& qxData, int first, int last, bool forANSI)
{
    TQXTextSavingData savingData = TextOnlySavingData(forANSI);
    TQXUnicodeString result;
    for (int i = first; i <= last; ++i) {
        // The first item gets no CR LF even when it starts a paragraph, so the result never opens
        // with a line end made here. A range with `last` below `first` gives an empty string.
        if (i > first && !qxData.GetItem(i)->GetSameAsPrev())
            result += u"\r\n";
        result += ItemText(qxData, i, savingData);
    }
    return result;
}

/// The document of the innermost open cell editor; null without one.
TQXEditQXData* CaretData(TCustomFolianEdit* editor)
{
    TCustomFolianEdit* top = editor ? editor->GetTopLevelEditor() : nullptr;
    return top ? top->EditData() : nullptr;
}

bool IsTextItem(TCustomQXData& qxData, int itemNo)
{
    return qxData.GetActualStyle(qxData.GetItem(itemNo)) >= 0;
}

/// The normalised selection of the innermost editor as an item range; false without one.
bool SelectedItems(TCustomFolianEdit* editor, TQXEditQXData*& data, int& first, int& last)
{
    // `first` and `last` count only when the result is true; `data` may be null when it is false.
    data = CaretData(editor);
    if (!data)
        return false;
    int firstOffs = 0, lastOffs = 0;
    data->GetSelectionBoundsEx(first, firstOffs, last, lastOffs, true);
    return first >= 0 && last >= first;
}

} // namespace

TQXUnicodeString GetQXDataText(TCustomQXData* qxData, bool forANSI)
{
    if (!qxData || qxData->GetItemCount() == 0)
        return {};
    return JoinItems(*qxData, 0, qxData->GetItemCount() - 1, forANSI);
}

TQXUnicodeString GetParaText(TCustomQXData* qxData, int itemNo1, int itemNo2, bool forANSI)
{
    int first = 0, last = 0;
    // `qxData` must not be null here, unlike in GetQXDataText. The range only ever grows, to
    // paragraph borders on both sides.
    qxData->ExpandToPara(itemNo1, itemNo2, first, last);
    return JoinItems(*qxData, first, last, forANSI);
}

TQXUnicodeString GetParaSectionText(TCustomQXData* qxData, int itemNo1, int itemNo2, bool forANSI)
{
    int first = 0, last = 0;
    qxData->ExpandToParaSection(itemNo1, itemNo2, first, last);
    return JoinItems(*qxData, first, last, forANSI);
}

TQXUnicodeString GetAllText(TCustomFolian* viewer, bool forANSI)
{
    return viewer ? GetQXDataText(viewer->QXData(), forANSI) : TQXUnicodeString();
}

TQXUnicodeString GetVisibleText(TCustomFolian* viewer, bool forANSI)
{
    if (!viewer)
        return {};
    // A negative number means that no item is visible. Items only partly in view are still taken
    // whole.
    int first = viewer->GetFirstItemVisible();
    if (first < 0)
        return {};
    return JoinItems(*viewer->QXData(), first, viewer->GetLastItemVisible(), forANSI);
}

TQXUnicodeString GetCurrentParaText(TCustomFolianEdit* editor, bool forANSI)
{
    TQXEditQXData* data = nullptr;
    int first = 0, last = 0;
    // The selection only chooses the paragraphs; its offsets are dropped, so a selection of one
    // word gives the whole paragraph.
    if (!SelectedItems(editor, data, first, last))
        return {};
    return GetParaText(data, first, last, forANSI);
}

TQXUnicodeString GetCurrentParaSectionText(TCustomFolianEdit* editor, bool forANSI)
{
    TQXEditQXData* data = nullptr;
    int first = 0, last = 0;
    if (!SelectedItems(editor, data, first, last))
        return {};
    return GetParaSectionText(data, first, last, forANSI);
}

TQXUnicodeString GetCurrentLineText(TCustomFolianEdit* editor, bool forANSI)
{
    TQXEditQXData* data = CaretData(editor);
    // Covers a caret that no draw item holds, and keeps the indexing below within bounds.
    if (!data || data->CaretDrawItemNo < 0 || data->CaretDrawItemNo >= data->DrawItems.Count())
        return {};
    const TQXDrawLines& lines = data->DrawItems;
    int firstDrawItem = data->CaretDrawItemNo;
    // Draw items are the laid-out pieces of items, and one with FromNewLine opens a screen line.
    // With lines opening at 0, 3 and 6 and the caret in 4, this stops at 3; the forward walk stops
    // at 6 and steps back to 5.
    while (firstDrawItem > 0 && !lines[firstDrawItem]->FromNewLine)
        --firstDrawItem;
    int lastDrawItem = data->CaretDrawItemNo + 1;
    while (lastDrawItem < lines.Count() && !lines[lastDrawItem]->FromNewLine)
        ++lastDrawItem;
    --lastDrawItem;

    int firstItem = 0, firstOffs = 0, lastItem = 0, lastOffs = 0;
    // A wrapped item has pieces on several lines, so the line's ends are mapped back to an item
    // and an offset within it.
    data->DrawItem2Item(firstDrawItem, data->GetOffsBeforeDrawItem(firstDrawItem), firstItem, firstOffs);
    data->DrawItem2Item(lastDrawItem, data->GetOffsAfterDrawItem(lastDrawItem), lastItem, lastOffs);

    TQXTextSavingData savingData = TextOnlySavingData(forANSI);
    if (firstItem == lastItem) {
        if (!IsTextItem(*data, firstItem))
            return ItemText(*data, firstItem, savingData);
        // If "Hello world" wraps before "world", the offsets are 7 and 12, and 5 characters from
        // position 7 are copied.
        return fw::Copy(data->GetItemTextW(firstItem), firstOffs, lastOffs - firstOffs);
    }
    TQXUnicodeString result;
    int i = firstItem;
    // A text item gives only its part from `firstOffs` on and is stepped over. A non-text first
    // item is left for the loop, which takes it whole.
    if (IsTextItem(*data, i)) {
        TQXUnicodeString text = data->GetItemTextW(i);
        result += fw::Copy(text, firstOffs, static_cast<int>(text.size()));
        ++i;
    }
    for (; i < lastItem; ++i)
        result += ItemText(*data, i, savingData);
    // `lastOffs` is the position after the last character on the line: 4 means characters 1 to 3.
    if (IsTextItem(*data, lastItem))
        result += fw::Copy(data->GetItemTextW(lastItem), 1, lastOffs - 1);
    else
        result += ItemText(*data, lastItem, savingData);
    return result;
}

TQXUnicodeString GetCurrentWord(TCustomFolianEdit* editor)
{
    TQXEditQXData* data = CaretData(editor);
    if (!data)
        return {};
    int itemNo = data->GetCurItemNo();
    if (itemNo < 0 || !IsTextItem(*data, itemNo))
        return {};
    int offs = data->GetOffsetInCurItem();
    TQXUnicodeString text = data->GetItemTextW(itemNo);
    int length = static_cast<int>(text.size());
    // Positions are 1-based and must lie within the text, as the copied character is indexed at
    // once. Both loops therefore test their bound before calling this.
    auto isDelimiter = [&](int pos) { return data->IsDelimiterW(fw::Copy(text, pos, 1)[0]); };
    // In "one two" with the caret at offset 6, `end` runs from 6 to 8, past the last letter, and
    // `start` from 5 back to the space at 4. One step forward makes it 5, and 3 characters give
    // "two".
    int end = std::max(offs, 1);
    while (end <= length && !isDelimiter(end))
        ++end;
    int start = std::min(offs - 1, length);
    while (start >= 1 && !isDelimiter(start))
        --start;
    ++start;
    return fw::Copy(text, start, end - start);
}

TQXUnicodeString GetCurrentChar(TCustomFolianEdit* editor)
{
    TQXEditQXData* data = CaretData(editor);
    if (!data)
        return {};
    int itemNo = data->GetCurItemNo();
    if (itemNo < 0)
        return {};
    int offs = data->GetOffsetInCurItem();
    // Two items on one line share this caret place, and the character before it belongs to the
    // earlier item.
    if (offs == data->GetOffsBeforeItem(itemNo) && itemNo > 0 && data->GetItem(itemNo)->GetSameAsPrev()) {
        --itemNo;
        offs = data->GetOffsAfterItem(itemNo);
    }
    // Tested after the step back, because the item before may not be text.
    if (!IsTextItem(*data, itemNo))
        return {};
    // Offset 4 means character 3. Offset 1 has no character before it and falls back to the first;
    // an empty text then fails the length test below.
    int pos = std::max(offs - 1, 1);
    TQXUnicodeString text = data->GetItemTextW(itemNo);
    if (static_cast<int>(text.size()) < pos)
        return {};
    // The whole character that ends at `pos`: a surrogate pair or a letter with its marks.
    const char16_t* begin = text.data();
    // For a letter followed by a surrogate pair and `pos` 3, the step back lands on the pair's
    // first unit and the step forward after its second, so both units are returned.
    const char16_t* charStart = QXU_PrevChar(begin, begin + pos);
    const char16_t* charEnd = QXU_NextChar(charStart);
    return TQXUnicodeString(charStart, charEnd);
}

namespace ansi {

TQXAnsiString GetQXDataText(TCustomQXData* qxData, TQXCodePage codePage)
{
    // The qualified name picks the UTF-16 form, since this function has the same name and stands
    // nearer in scope. True for `forANSI` lets list markers be converted before the code page is
    // applied.
    return QXU_UnicodeToAnsi(codePage, folian::GetQXDataText(qxData, true));
}

TQXAnsiString GetAllText(TCustomFolian* viewer, TQXCodePage codePage)
{
    // A null viewer gives an empty text, which is then converted like any other.
    return QXU_UnicodeToAnsi(codePage, folian::GetAllText(viewer, true));
}

TQXAnsiString GetVisibleText(TCustomFolian* viewer, TQXCodePage codePage)
{
    return QXU_UnicodeToAnsi(codePage, folian::GetVisibleText(viewer, true));
}

TQXAnsiString GetCurrentParaText(TCustomFolianEdit* editor, TQXCodePage codePage)
{
    return QXU_UnicodeToAnsi(codePage, folian::GetCurrentParaText(editor, true));
}

TQXAnsiString GetCurrentParaSectionText(TCustomFolianEdit* editor, TQXCodePage codePage)
{
    return QXU_UnicodeToAnsi(codePage, folian::GetCurrentParaSectionText(editor, true));
}

TQXAnsiString GetCurrentLineText(TCustomFolianEdit* editor, TQXCodePage codePage)
{
    // A list marker on the line already comes converted for 8-bit output; the text of text items
    // is left to the code page conversion alone.
    return QXU_UnicodeToAnsi(codePage, folian::GetCurrentLineText(editor, true));
}

TQXAnsiString GetCurrentWord(TCustomFolianEdit* editor, TQXCodePage codePage)
{
    // There is no `forANSI` to pass: the word comes from a text item only, so no marker can be in
    // it.
    return QXU_UnicodeToAnsi(codePage, folian::GetCurrentWord(editor));
}

TQXAnsiString GetCurrentChar(TCustomFolianEdit* editor, TQXCodePage codePage)
{
    // As with the word, only a text item can supply the character.
    return QXU_UnicodeToAnsi(codePage, folian::GetCurrentChar(editor));
}

} // namespace ansi

} // namespace folian
