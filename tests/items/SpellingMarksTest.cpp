#include "ItemFixtures.h"

#include "framework/core/fwThread.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

namespace folian {
namespace {

using testing::PlainItem;

/// The marks of an item as (start, length) pairs; misspellings only unless `all`.
std::vector<std::pair<int, int>> Marks(const TCustomQXItemInfo& item)
{
    std::vector<std::pair<int, int>> marks;
    if (item.WordPaintList)
        for (const TQXWordPainter* p : *item.WordPaintList)
            marks.emplace_back(p->StartOffs, p->Length);
    return marks;
}

void AddHighlight(TCustomQXItemInfo& item, int start, int length)
{
    if (!item.WordPaintList)
        item.WordPaintList = fw::Make<TQXWordPainterList>();
    item.WordPaintList->Add(fw::Make<TQXWordRectPainter>(start, length, 0xFFFFFF00, 50000, qxwpvPrint));
}

TEST(SpellingMarks, FindingMarks)
{
    auto item = fw::Make<PlainItem>(nullptr);
    EXPECT_FALSE(item->IsMisspelled(1));
    item->AddMisspelling(3, 4); // characters 3 to 6
    AddHighlight(*item, 1, 10);
    EXPECT_FALSE(item->IsMisspelled(2));
    EXPECT_TRUE(item->IsMisspelled(3));
    EXPECT_TRUE(item->IsMisspelled(6));
    EXPECT_FALSE(item->IsMisspelled(7)); // just after the word
    int offs = 0, length = 0;
    EXPECT_TRUE(item->GetMisspelling(7, offs, length)); // the position after the word counts
    EXPECT_EQ(offs, 3);
    EXPECT_EQ(length, 4);
    EXPECT_FALSE(item->GetMisspelling(8, offs, length));
    EXPECT_FALSE(item->GetMisspelling(2, offs, length)); // the highlight is no misspelling
}

TEST(SpellingMarks, ClearingKeepsOrDropsHighlights)
{
    for (int index : {0, 1}) {
        auto item = fw::Make<PlainItem>(nullptr);
        item->AddMisspelling(1, 3);
        AddHighlight(*item, 5, 2);
        item->ItemState += qxisSpellChecked;
        item->ClearWordPainters(index);
        EXPECT_EQ(item->WordPaintList, nullptr) << index;
        EXPECT_FALSE(item->ItemState.Has(qxisSpellChecked));
    }

    auto item = fw::Make<PlainItem>(nullptr);
    item->AddMisspelling(1, 3);
    item->AddMisspelling(8, 2);
    AddHighlight(*item, 5, 2);
    item->ClearWordPainters(6); // drops the marks that reach beyond offset 6
    EXPECT_EQ(Marks(*item), (std::vector<std::pair<int, int>>{{1, 3}}));

    AddHighlight(*item, 5, 2);
    item->ItemState += qxisSpellChecked;
    item->ClearLiveSpellingResult();
    EXPECT_EQ(Marks(*item), (std::vector<std::pair<int, int>>{{5, 2}}));
    EXPECT_FALSE(item->ItemState.Has(qxisSpellChecked));
    item->ClearWordPainters(9);
    ASSERT_NE(item->WordPaintList, nullptr);
    item->ClearWordPainters(2);
    EXPECT_EQ(item->WordPaintList, nullptr); // the list goes with its last painter
}

// A worker is refused at once: it does not wait for a main thread that may be waiting for it, as in the
// live-spelling thread's pause.
TEST(SpellingMarks, AWorkerCannotClearTheMarks)
{
    auto item = fw::Make<PlainItem>(nullptr);
    item->AddMisspelling(1, 3);
    std::atomic<bool> done = false;
    bool refused = false;
    std::thread worker([&] {
        try {
            item->ClearLiveSpellingResult();
        } catch (const EFolianError&) {
            refused = true;
        }
        done = true;
    });
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (!done && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    const bool returnedAlone = done;
    while (!done) // let a worker that waits for the main thread go
        fw::CheckSynchronize(10);
    worker.join();
    EXPECT_TRUE(returnedAlone);
    EXPECT_TRUE(refused);
    EXPECT_TRUE(item->IsMisspelled(1));
}

TEST(SpellingMarks, AcceptedWordsAreCaseSensitive)
{
    auto item = fw::Make<PlainItem>(nullptr);
    const TQXUnicodeString text = u"Teh teh Teh";
    item->AddMisspelling(1, 3);
    item->AddMisspelling(5, 3);
    item->AddMisspelling(9, 3);
    item->AddMisspelling(20, 3); // beyond the text: never matches
    item->AddMisspelling(9, 5); // reaches beyond the text: its cut-off "Teh" is no match
    EXPECT_TRUE(item->ValidateMisspelledWord(text, u"Teh"));
    EXPECT_EQ(Marks(*item), (std::vector<std::pair<int, int>>{{5, 3}, {20, 3}, {9, 5}}));
    EXPECT_FALSE(item->ValidateMisspelledWord(text, u"TEH"));
}

TEST(SpellingMarks, TypingText)
{
    struct Case {
        int MarkStart;
        int MarkLength;
        const char16_t* Text; // after typing
        int Index;
        std::vector<std::pair<int, int>> After;
        bool Recheck;
    };
    const Case cases[] = {
        {1, 4, u"wordx", 5, {}, true}, // a letter right after the word joins it
        {1, 4, u"word ", 5, {{1, 4}}, true}, // a blank keeps the mark; the blank itself asks for a check
        {3, 4, u"xa word", 1, {{4, 4}}, false}, // typing before the mark moves it
        {1, 3, u"abc'x", 5, {}, true}, // after an apostrophe the word reaches one further
        {1, 3, u"abc x", 5, {{1, 3}}, false}, // but not after a blank
        {1, 3, u"abcd", 2, {}, true}, // inside the word
    };
    for (const Case& c : cases) {
        auto item = fw::Make<PlainItem>(nullptr);
        item->AddMisspelling(c.MarkStart, c.MarkLength);
        TQXUnicodeString text = c.Text;
        EXPECT_EQ(item->AdjustWordPaintersOnInsert(c.Index, text, text[c.Index - 1], nullptr), c.Recheck) << c.Index;
        EXPECT_EQ(Marks(*item), c.After) << c.Index;
    }
}

TEST(SpellingMarks, DeletingText)
{
    struct Case {
        int Index;
        int Count;
        std::vector<std::pair<int, int>> After;
        bool Dropped;
    };
    // One mark over characters 5 to 7.
    const Case cases[] = {
        {4, 1, {}, true}, // just before it: the word changes
        {2, 1, {{4, 3}}, false}, // well before it: it moves left
        {6, 1, {}, true}, // inside it
        {8, 1, {}, true}, // just after it
        {9, 1, {{5, 3}}, false}, // after it
        {1, 3, {{2, 3}}, false}, // characters 1 to 3
        {2, 6, {}, true}, // a range over the whole mark
        {6, 10, {}, true}, // a range starting inside the mark
        {3, 3, {}, true}, // a range ending inside it
    };
    for (const Case& c : cases) {
        auto item = fw::Make<PlainItem>(nullptr);
        item->AddMisspelling(5, 3);
        EXPECT_EQ(item->AdjustWordPaintersOnDelete(c.Index, c.Count), c.Dropped) << c.Index << "," << c.Count;
        EXPECT_EQ(Marks(*item), c.After) << c.Index << "," << c.Count;
        EXPECT_EQ(item->WordPaintList == nullptr, c.After.empty());
    }
}

} // namespace
} // namespace folian
