// Misspelling marks and other word painters of an item, kept on the right characters while text is
// typed and deleted.

#include "items/fmxQXItem.h"

#include "document/fmxCQXData.h"
#include "foundation/fmxQXUni.h"
#include "framework/core/fwThread.h"

namespace folian {

namespace {

bool IsMisspelling(const TQXWordPainter* painter)
{
    return painter->InheritsFrom(TQXWordMisspellPainter::StaticClass());
}

} // namespace

void TCustomQXItemInfo::DropEmptyWordPaintList()
{
    if (WordPaintList && WordPaintList->IsEmpty())
        WordPaintList.reset();
}

void TCustomQXItemInfo::AddMisspelling(int startOffs, int length)
{
    if (!WordPaintList)
        WordPaintList = fw::Make<TQXWordPainterList>();
    WordPaintList->Add(fw::Make<TQXWordMisspellPainter>(startOffs, length));
}

bool TCustomQXItemInfo::IsMisspelled(int index) const
{
    if (!WordPaintList)
        return false;
    for (const TQXWordPainter* painter : *WordPaintList)
        if (IsMisspelling(painter) && painter->StartOffs <= index && index < painter->StartOffs + painter->Length)
            return true;
    return false;
}

bool TCustomQXItemInfo::GetMisspelling(int offs, int& misOffs, int& misLength) const
{
    if (!WordPaintList)
        return false;
    for (int i = WordPaintList->Count() - 1; i >= 0; --i) {
        const TQXWordPainter* painter = WordPaintList->Get(i);
        if (IsMisspelling(painter) && painter->StartOffs <= offs && offs <= painter->StartOffs + painter->Length) {
            misOffs = painter->StartOffs;
            misLength = painter->Length;
            return true;
        }
    }
    return false;
}

bool TCustomQXItemInfo::ValidateMisspelledWord(fw::UnicodeView itemText, fw::UnicodeView word)
{
    if (!WordPaintList)
        return false;
    bool removed = false;
    for (int i = WordPaintList->Count() - 1; i >= 0; --i) {
        const TQXWordPainter* painter = WordPaintList->Get(i);
        if (!IsMisspelling(painter) || painter->StartOffs < 1 || painter->Length < 0)
            continue;
        // A mark that reaches beyond the text covers no word of it.
        auto start = static_cast<std::size_t>(painter->StartOffs - 1);
        auto length = static_cast<std::size_t>(painter->Length);
        if (start > itemText.size() || length > itemText.size() - start)
            continue;
        if (itemText.substr(start, length) == word) {
            WordPaintList->Delete(i);
            removed = true;
        }
    }
    DropEmptyWordPaintList();
    return removed;
}

void TCustomQXItemInfo::ClearLiveSpellingResult()
{
    // The main thread may be painting the marks, and a worker that waited here for the main thread would
    // wait for ever while the main thread waits for it.
    if (!fw::IsMainThread())
        throw EFolianError(u"Misspelling marks change on the main thread only");
    ItemState -= qxisSpellChecked;
    if (!WordPaintList)
        return;
    for (int i = WordPaintList->Count() - 1; i >= 0; --i)
        if (IsMisspelling(WordPaintList->Get(i)))
            WordPaintList->Delete(i);
    DropEmptyWordPaintList();
}

void TCustomQXItemInfo::ClearWordPainters(int index)
{
    ItemState -= qxisSpellChecked;
    if (!WordPaintList)
        return;
    if (index <= 1) {
        WordPaintList.reset();
        return;
    }
    for (int i = WordPaintList->Count() - 1; i >= 0; --i) {
        const TQXWordPainter* painter = WordPaintList->Get(i);
        if (painter->StartOffs + painter->Length > index)
            WordPaintList->Delete(i);
    }
    DropEmptyWordPaintList();
}

bool TCustomQXItemInfo::AdjustWordPaintersOnInsert(
    int index, fw::UnicodeView text, TQXUnicodeChar ch, TCustomQXData* qxData)
{
    bool delimiter = qxData ? qxData->IsDelimiterW(ch) : ch == u'\t' || ch == u' ';
    bool result = delimiter;
    if (!WordPaintList)
        return result;
    // A letter typed inside or right after a word joins it; after an apostrophe that follows the word it
    // still does, one character further on.
    int joins = delimiter ? 0 : 1;
    int reach = joins;
    if (!delimiter && index >= 2 && static_cast<std::size_t>(index - 1) <= text.size()
        && QXU_IsApostrophe(text[static_cast<std::size_t>(index - 2)]))
        reach = 2;
    for (int i = WordPaintList->Count() - 1; i >= 0; --i) {
        TQXWordPainter* painter = WordPaintList->Get(i);
        if (painter->StartOffs + painter->Length + reach <= index)
            continue;
        if (painter->StartOffs < index + joins) {
            WordPaintList->Delete(i);
            result = true;
        } else
            ++painter->StartOffs;
    }
    DropEmptyWordPaintList();
    return result;
}

bool TCustomQXItemInfo::AdjustWordPaintersOnDelete(int index, int count)
{
    // Characters index .. index + count - 1 are gone. A mark that overlaps them or touches them on either
    // side is dropped (its word changed); a mark after them moves left.
    bool dropped = false;
    if (!WordPaintList)
        return dropped;
    for (int i = WordPaintList->Count() - 1; i >= 0; --i) {
        TQXWordPainter* painter = WordPaintList->Get(i);
        if (painter->StartOffs + painter->Length < index)
            continue;
        if (painter->StartOffs > index + count)
            painter->StartOffs -= count;
        else {
            WordPaintList->Delete(i);
            dropped = true;
        }
    }
    DropEmptyWordPaintList();
    return dropped;
}

} // namespace folian
