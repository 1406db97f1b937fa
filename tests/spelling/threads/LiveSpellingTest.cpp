// Live spelling: the viewer's thread walks the document, asks the host about each word on the worker and
// marks misspellings on the main thread.

#include "document/fmxQXDataRootPropsEx.h"
#include "editor/fmxFolianEdit.h"
#include "editor/fmxQXEditQXData.h"
#include "editor/fmxQXEditRootProps.h"
#include "framework/core/fwPlatformServices.h"
#include "items/fmxQXWordPainters.h"
#include "spelling/fmxQXThread.h"
#include "style/fmxQXStyle.ParaStyles.h"
#include "style/fmxQXStyle.Templates.h"
#include "tables/fmxQXTable.h"
#include "viewer/ViewerFixture.h"

#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <mutex>
#include <set>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace folian::testing {
namespace {

using Clock = std::chrono::steady_clock;
using Marks = std::vector<std::pair<int, int>>;

std::string Narrow(const TQXUnicodeString& s)
{
    return {s.begin(), s.end()};
}

Marks MarksOf(const TCustomQXItemInfo& item)
{
    Marks marks;
    if (item.WordPaintList)
        for (const TQXWordPainter* painter : *item.WordPaintList)
            if (painter->InheritsFrom(TQXWordMisspellPainter::StaticClass()))
                marks.emplace_back(painter->StartOffs, painter->Length);
    return marks;
}

class LiveSpelling : public ViewerTest {
protected:
    LiveSpelling()
    {
        Viewer->SetStyle(Style.get());
        CheckAgainstWrong();
    }

    /// The handler that notes each word asked and answers from `Wrong`.
    void CheckAgainstWrong()
    {
        Viewer->SetSpellingCheckEvent([this](fw::TObject*, const TQXUnicodeString& word, int, bool& misspelled) {
            std::lock_guard lock(Lock);
            Asked.push_back(Narrow(word));
            misspelled = Wrong.contains(Narrow(word));
        });
    }

    TQXWordEnumThread* Thread() { return Viewer->WordEnumThread(); }

    /// Runs the main thread's queued calls until the thread has paused itself at the end of the document.
    bool WaitUntilPaused()
    {
        auto deadline = Clock::now() + std::chrono::seconds(10);
        while (!Thread() || Thread()->WorkingStatus() != qxtwsPaused) {
            if (Clock::now() > deadline)
                return false;
            fw::CheckSynchronize(5);
        }
        return true;
    }

    Marks ItemMarks(int itemNo) { return MarksOf(*Viewer->GetItem(itemNo)); }

    std::vector<std::string> TakeAsked()
    {
        std::lock_guard lock(Lock);
        return std::exchange(Asked, {});
    }

    std::mutex Lock;
    std::vector<std::string> Asked;
    std::set<std::string> Wrong{"teh", "mistke", "wrd"};
};

TEST_F(LiveSpelling, MarksMisspeltWordsOfEveryItem)
{
    Viewer->AddNL(u"teh cat sat", 0, 0);
    Viewer->AddNL(u"", 0, 0);
    Viewer->AddNL(u"no mistke, teh end", 0, 0);
    Viewer->StartLiveSpelling();
    ASSERT_TRUE(WaitUntilPaused());
    EXPECT_EQ(ItemMarks(0), (Marks{{1, 3}}));
    EXPECT_EQ(ItemMarks(1), Marks{});
    EXPECT_EQ(ItemMarks(2), (Marks{{4, 6}, {12, 3}}));
    for (int i = 0; i < 3; ++i)
        EXPECT_TRUE(Viewer->GetItem(i)->ItemState.Has(qxisSpellChecked));

    // Checked items are not asked again by a later pass.
    TakeAsked();
    Viewer->ResumeLiveSpelling();
    ASSERT_TRUE(WaitUntilPaused());
    EXPECT_TRUE(TakeAsked().empty());
}

TEST_F(LiveSpelling, CutsWordsAtDelimitersAmpersandsAndOuterApostrophes)
{
    struct Case {
        const char16_t* Text;
        bool ApostropheInWord;
        std::vector<std::string> Words;
    };
    const Case cases[] = {
        {u"don't stop", true, {"don't", "stop"}},
        {u"'tis the dogs' bone", true, {"tis", "the", "dogs", "bone"}},
        {u"salt&pepper", true, {"salt", "pepper"}},
        {u"rock'&roll", true, {"rock", "roll"}},
        {u"a;b (c)", true, {"a", "b", "c"}},
        {u"don't", false, {"don't"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(Narrow(c.Text));
        FolianApostropheInWord = c.ApostropheInWord;
        Viewer->Clear();
        Viewer->AddNL(c.Text, 0, 0);
        TakeAsked();
        Viewer->StartLiveSpelling();
        ASSERT_TRUE(WaitUntilPaused());
        EXPECT_EQ(TakeAsked(), c.Words);
    }
    FolianApostropheInWord = true;
}

TEST_F(LiveSpelling, SkipsAddressesInHyperlinksAndSymbolText)
{
    const int link = Style->AddTextStyle();
    Style->TextStyles()->Items(link)->Jump = true;
    const int symbols = Style->AddTextStyle();
    Style->TextStyles()->Items(symbols)->Charset = 2;
    Viewer->AddNL(u"http://teh.example", link, 0);
    Viewer->AddNL(u"teh", symbols, 0);
    Viewer->AddNL(u"teh link", link, 0);
    Viewer->StartLiveSpelling();
    ASSERT_TRUE(WaitUntilPaused());
    EXPECT_EQ(TakeAsked(), (std::vector<std::string>{"teh", "link"}));
    EXPECT_EQ(ItemMarks(2), (Marks{{1, 3}}));
}

// The host hears the text style that is drawn: under style templates, the one that the paragraph's template
// makes of the paragraph's default.
TEST_F(LiveSpelling, TheHostHearsTheStyleThatIsDrawn)
{
    TQXStyleTemplate* heading = Style->StyleTemplates()->Add();
    heading->SetName(u"Heading");
    Style->ParaStyles()->Items(1)->StyleTemplateId = heading->GetId();
    Style->ParaStyles()->Items(1)->DefStyleNo = 0;
    Viewer->RootProperties()->UseStyleTemplates = true;
    Viewer->AddNL(u"teh", QXDefaultTextStyleNo, 1);
    Viewer->Format();
    const int drawn = Viewer->QXData()->GetItemStyle(0);
    ASSERT_NE(drawn, 0);
    std::vector<int> heard;
    Viewer->SetSpellingCheckEvent([&](fw::TObject*, const TQXUnicodeString&, int styleNo, bool& misspelled) {
        std::lock_guard lock(Lock);
        heard.push_back(styleNo);
        misspelled = false;
    });
    Viewer->StartLiveSpelling();
    ASSERT_TRUE(WaitUntilPaused());
    std::lock_guard lock(Lock);
    EXPECT_EQ(heard, std::vector<int>{drawn});
}

TEST_F(LiveSpelling, WalksTableCellsInOrder)
{
    Viewer->AddNL(u"before", 0, 0);
    auto table = fw::Make<TQXTableItemInfo>(1, 2, Viewer->QXData());
    table->GetCells(0, 0)->Clear();
    table->GetCells(0, 0)->AddNL(u"teh left", 0, 0);
    table->GetCells(0, 1)->Clear();
    table->GetCells(0, 1)->AddNL(u"right", 0, 0);
    TQXTableCellData* left = table->GetCells(0, 0);
    Viewer->AddItem(u"", std::move(table));
    Viewer->AddNL(u"after", 0, 0);
    Viewer->StartLiveSpelling();
    ASSERT_TRUE(WaitUntilPaused());
    EXPECT_EQ(TakeAsked(), (std::vector<std::string>{"before", "teh", "left", "right", "after"}));
    EXPECT_EQ(MarksOf(*left->GetItem(0)), (Marks{{1, 3}}));
    EXPECT_TRUE(Thread()->IsChecked(left, 0));

    // A table that changed has the walk come back to it.
    left->GetItem(0)->ClearLiveSpellingResult();
    static_cast<TQXTableItemInfo*>(Viewer->GetItem(1))->ResetLiveSpell();
    Viewer->ResumeLiveSpelling();
    ASSERT_TRUE(WaitUntilPaused());
    EXPECT_EQ(TakeAsked(), (std::vector<std::string>{"teh", "left"}));
}

TEST_F(LiveSpelling, StartsOnlyOnARootViewerWithAStyleSheetAndAChecker)
{
    Viewer->AddNL(u"teh", 0, 0);
    Viewer->SetSpellingCheckEvent({});
    EXPECT_FALSE(Viewer->IsLiveSpellingCheckEventAssigned());
    Viewer->StartLiveSpelling();
    EXPECT_EQ(Thread(), nullptr);

    Viewer->SetSpellingCheckEvent([](fw::TObject*, const TQXUnicodeString&, int, bool& m) { m = true; });
    Viewer->SetStyle(nullptr);
    Viewer->StartLiveSpelling();
    EXPECT_EQ(Thread(), nullptr);

    Viewer->SetStyle(Style.get());
    Viewer->Flags.Exclude(qxflRoot);
    Viewer->StartLiveSpelling();
    EXPECT_EQ(Thread(), nullptr);
    Viewer->Flags.Include(qxflRoot);
}

TEST_F(LiveSpelling, RestartingAndClearingRemoveEarlierMarks)
{
    Viewer->AddNL(u"teh wrd", 0, 0);
    // Marks that live spelling did not make stay while it never ran.
    Viewer->GetItem(0)->AddMisspelling(5, 3);
    Viewer->ClearLiveSpellingResults();
    EXPECT_EQ(ItemMarks(0), (Marks{{5, 3}}));

    Viewer->StartLiveSpelling();
    ASSERT_TRUE(WaitUntilPaused());
    EXPECT_EQ(ItemMarks(0), (Marks{{1, 3}, {5, 3}}));

    Wrong = {"wrd"};
    Viewer->StartLiveSpelling();
    ASSERT_TRUE(WaitUntilPaused());
    EXPECT_EQ(ItemMarks(0), (Marks{{5, 3}}));

    Viewer->ClearLiveSpellingResults();
    EXPECT_EQ(Thread(), nullptr);
    EXPECT_EQ(ItemMarks(0), Marks{});
    EXPECT_FALSE(Viewer->GetItem(0)->ItemState.Has(qxisSpellChecked));

    // Clearing the document ends live spelling too; it starts again only when asked.
    Viewer->StartLiveSpelling();
    ASSERT_TRUE(WaitUntilPaused());
    Viewer->Clear();
    EXPECT_EQ(Thread(), nullptr);
}

TEST_F(LiveSpelling, ValidatingAWordRemovesItsExactMarks)
{
    Viewer->AddNL(u"teh Teh teh", 0, 0);
    Wrong = {"teh", "Teh"};
    Viewer->StartLiveSpelling();
    ASSERT_TRUE(WaitUntilPaused());
    Viewer->LiveSpellingValidateWord(u"TEH");
    EXPECT_EQ(ItemMarks(0).size(), 3u);
    Viewer->LiveSpellingValidateWord(u"teh");
    EXPECT_EQ(ItemMarks(0), (Marks{{5, 3}}));
}

TEST_F(LiveSpelling, MarksFollowTypingAndDeleting)
{
    Viewer->AddNL(u"teh cat", 0, 0);
    Viewer->StartLiveSpelling();
    ASSERT_TRUE(WaitUntilPaused());
    TCustomQXData* data = Viewer->QXData();

    // A letter typed into a marked word drops the mark; the word is checked again when the thread goes on.
    Wrong = {"tech"};
    Viewer->SetItemTextW(0, u"tech cat");
    Viewer->AdjustLiveSpellingOnKeyPress(data, 0, 3, u'c');
    EXPECT_EQ(ItemMarks(0), Marks{});
    EXPECT_FALSE(Thread()->HasModifiedWord);
    EXPECT_TRUE(Thread()->CheckUnchecked);
    TakeAsked();
    Viewer->ResumeLiveSpelling();
    ASSERT_TRUE(WaitUntilPaused());
    EXPECT_EQ(ItemMarks(0), (Marks{{1, 4}}));
    EXPECT_EQ(TakeAsked(), (std::vector<std::string>{"tech", "cat"}));

    // A letter typed into an unmarked word waits until the caret leaves the word.
    Wrong = {"tech", "cats"};
    Viewer->SetItemTextW(0, u"tech cats");
    Viewer->AdjustLiveSpellingOnKeyPress(data, 0, 9, u's');
    EXPECT_TRUE(Thread()->HasModifiedWord);
    Viewer->LiveSpellingCheckCurrentItem(data, 0);
    ASSERT_TRUE(WaitUntilPaused());
    EXPECT_EQ(ItemMarks(0), (Marks{{1, 4}, {6, 4}}));

    // Deleting inside a mark drops it and moves the marks behind it.
    Viewer->SetItemTextW(0, u"th cats");
    Viewer->AdjustLiveSpellingOnDelete(data, 0, 2, 2);
    EXPECT_EQ(ItemMarks(0), (Marks{{4, 4}}));
}

TEST_F(LiveSpelling, AChangeWhileAWordIsCheckedDiscardsTheStaleResult)
{
    Viewer->AddNL(u"teh", 0, 0);
    std::atomic<bool> entered = false;
    std::atomic<bool> release = false;
    Viewer->SetSpellingCheckEvent([&](fw::TObject*, const TQXUnicodeString& word, int, bool& misspelled) {
        if (!entered.exchange(true))
            while (!release)
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
        misspelled = Wrong.contains(Narrow(word));
    });
    Viewer->StartLiveSpelling();
    auto deadline = Clock::now() + std::chrono::seconds(10);
    while (!entered && Clock::now() < deadline)
        fw::CheckSynchronize(1);
    ASSERT_TRUE(entered);
    // The host changes the document without pausing anything: the worker holds only its own copy.
    Viewer->SetItemTextW(0, u"fine wrd");
    release = true;
    ASSERT_TRUE(WaitUntilPaused());
    EXPECT_EQ(ItemMarks(0), (Marks{{6, 3}}));
}

TEST_F(LiveSpelling, AnEditPausesWithoutWaitingAndTheWorkerKeepsItsBatch)
{
    for (int i = 0; i < 20; ++i)
        Viewer->AddNL(i == 5 ? u"one teh" : u"plain words", 0, 0);
    std::atomic<bool> entered = false;
    std::atomic<bool> release = false;
    Viewer->SetSpellingCheckEvent([&](fw::TObject*, const TQXUnicodeString& word, int, bool& misspelled) {
        if (!entered.exchange(true))
            while (!release)
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
        std::lock_guard lock(Lock);
        Asked.push_back(Narrow(word));
        misspelled = Wrong.contains(Narrow(word));
    });
    Viewer->StartLiveSpelling();
    auto deadline = Clock::now() + std::chrono::seconds(10);
    while (!entered && Clock::now() < deadline)
        fw::CheckSynchronize(1);
    ASSERT_TRUE(entered);
    // The worker is in the handler; an edit's pause does not wait for it.
    std::thread releaser([&] {
        std::this_thread::sleep_for(std::chrono::seconds(2));
        release = true;
    });
    const auto start = Clock::now();
    Thread()->Pause(false, false);
    const auto waited = Clock::now() - start;
    release = true;
    releaser.join();
    EXPECT_LT(waited, std::chrono::seconds(1));
    EXPECT_EQ(Thread()->WorkingStatus(), qxtwsPaused);
    Viewer->ResumeLiveSpelling();
    ASSERT_TRUE(WaitUntilPaused());
    // Each word was asked once: the batch in hand was kept over the pause.
    EXPECT_EQ(TakeAsked().size(), 40U);
    EXPECT_EQ(ItemMarks(5), (Marks{{5, 3}}));
}

TEST_F(LiveSpelling, RemovingTheWalkedDocumentRestartsFromTheRoot)
{
    auto table = fw::Make<TQXTableItemInfo>(1, 1, Viewer->QXData());
    table->GetCells(0, 0)->Clear();
    table->GetCells(0, 0)->AddNL(u"teh", 0, 0);
    TQXTableCellData* cell = table->GetCells(0, 0);
    Viewer->AddNL(u"start", 0, 0);
    Viewer->AddItem(u"", std::move(table));
    Viewer->StartLiveSpelling();
    ASSERT_TRUE(WaitUntilPaused());
    TQXWordEnumThread& thread = *Thread();

    // The walk goes back into the cell, which then is about to go, with a restart point in it.
    thread.LaterSetBackTo(cell, 0, 0);
    thread.ContinueCheckWithoutResuming();
    EXPECT_TRUE(thread.IsChecked(Viewer->QXData(), 0));
    EXPECT_FALSE(thread.IsChecked(cell, 1));
    thread.LaterSetBackTo(cell, 0, 0);
    Viewer->RemoveQXDataFromLiveSpelling(cell);
    EXPECT_TRUE(thread.IsChecked(Viewer->QXData(), 0));
    EXPECT_FALSE(thread.IsChecked(Viewer->QXData(), 1));
    Viewer->GetItem(0)->ClearLiveSpellingResult();
    TakeAsked();
    Viewer->ResumeLiveSpelling();
    ASSERT_TRUE(WaitUntilPaused());
    EXPECT_EQ(TakeAsked(), (std::vector<std::string>{"start"}));
}

TEST_F(LiveSpelling, ACellDeletedInAnEditorLeavesTheWalk)
{
    auto* editor = Form->AddChild(fw::Make<TFolianEdit>());
    editor->SetStyle(Style.get());
    editor->SetSpellingCheckEvent([](fw::TObject*, const TQXUnicodeString&, int, bool&) {});
    auto owned = fw::Make<TQXTableItemInfo>(2, 1, editor->QXData());
    TQXTableItemInfo* table = owned.get();
    TQXTableCellData* cell = table->GetCells(1, 0);
    cell->Clear();
    cell->AddNL(u"teh", 0, 0);
    editor->AddNL(u"start", 0, 0);
    editor->AddItem(u"", std::move(owned));
    editor->Format();
    editor->StartLiveSpelling();
    auto deadline = Clock::now() + std::chrono::seconds(10);
    while ((!editor->WordEnumThread() || editor->WordEnumThread()->WorkingStatus() != qxtwsPaused)
        && Clock::now() < deadline)
        fw::CheckSynchronize(5);
    TQXWordEnumThread* thread = editor->WordEnumThread();
    ASSERT_TRUE(thread && thread->WorkingStatus() == qxtwsPaused);

    thread->LaterSetBackTo(cell, 0, 0);
    thread->ContinueCheckWithoutResuming();
    ASSERT_FALSE(thread->IsChecked(cell, 1));
    ASSERT_TRUE(thread->IsChecked(editor->QXData(), 1)) << "the walk stands in the table";
    table->DeleteRows(1, 1, false, false);
    ASSERT_EQ(table->GetRowCount(), 1);
    EXPECT_FALSE(thread->IsChecked(editor->QXData(), 1)) << "the walk starts again at the root";
    EXPECT_TRUE(thread->IsChecked(editor->QXData(), 0));
}

TEST_F(LiveSpelling, RestartPointsKeepTheEarliestOfADocument)
{
    for (const char16_t* text : {u"one", u"two", u"teh", u"four"})
        Viewer->AddNL(text, 0, 0);
    Viewer->StartLiveSpelling();
    ASSERT_TRUE(WaitUntilPaused());
    TQXWordEnumThread& thread = *Thread();
    TCustomQXData* data = Viewer->QXData();
    EXPECT_TRUE(thread.IsChecked(data, 3));

    thread.LaterSetBackTo(data, 2, 0);
    thread.LaterSetBackTo(data, 3, 0);
    thread.CheckUnchecked = true;
    TakeAsked();
    Viewer->ResumeLiveSpelling();
    ASSERT_TRUE(WaitUntilPaused());
    // Item 2 was taken again keeping its mark, so nothing was asked: its only word is marked.
    EXPECT_TRUE(TakeAsked().empty());
    EXPECT_FALSE(thread.CheckUnchecked);
    EXPECT_EQ(ItemMarks(2), (Marks{{1, 3}}));

    // A point behind the walk's position restarts there.
    Viewer->GetItem(1)->ClearLiveSpellingResult();
    thread.LaterSetBackTo(data, 1, 0);
    Viewer->ResumeLiveSpelling();
    ASSERT_TRUE(WaitUntilPaused());
    EXPECT_EQ(TakeAsked(), (std::vector<std::string>{"two"}));
}

// An edit while the worker checks an item from a restart point in its middle: the item is checked again
// from its start, so that the marks in front of the restart point come back.
TEST_F(LiveSpelling, AnItemTakenAgainWhileItsBatchIsOutIsCheckedFromItsStart)
{
    struct Case {
        const char* Name;
        std::function<void()> Edit;
        Marks Item0; ///< marks of item 0 afterwards
        Marks Item1 = {{1, 6}, {25, 6}, {43, 8}}; ///< marks of item 1 afterwards
    };
    const Case cases[] = {
        {"a pause that forgets the restart point", [this] { Thread()->Pause(true, false); }, Marks{{1, 7}}},
        {"a restart at that very item",
            [this] {
                Viewer->LaterSetBackLiveSpellingTo(Viewer->QXData(), 1, 0);
                Viewer->ResumeLiveSpelling();
            },
            Marks{{1, 7}}},
        {"a restart at an item in front of it",
            [this] {
                {
                    std::lock_guard lock(Lock);
                    Wrong.insert("wrongo");
                }
                Viewer->SetItemTextW(0, u"wrongo");
                Viewer->GetItem(0)->ClearLiveSpellingResult();
                Viewer->LaterSetBackLiveSpellingTo(Viewer->QXData(), 0, 0);
                Viewer->ResumeLiveSpelling();
            },
            Marks{{1, 6}}},
        {"a change of the item in front of the restart point",
            [this] {
                {
                    std::lock_guard lock(Lock);
                    Wrong.insert("badfour");
                }
                Viewer->SetItemTextW(1, u"badone plain words badfour here badtwo more words badthree");
                Viewer->ResumeLiveSpelling();
            },
            Marks{{1, 7}}, Marks{{1, 6}, {20, 7}, {33, 6}, {51, 8}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        Viewer->Clear();
        Wrong = {"badzero", "badone", "badtwo", "badthree"};
        Viewer->AddNL(u"badzero", 0, 0);
        Viewer->AddNL(u"badone plain words here badtwo more words badthree", 0, 0);
        Viewer->StartLiveSpelling();
        ASSERT_TRUE(WaitUntilPaused());
        const Marks all{{1, 6}, {25, 6}, {43, 8}};
        ASSERT_EQ(ItemMarks(1), all);

        // The worker checks item 1 from offset 30 and stands in the handler at "badtwo".
        std::atomic<bool> held = false;
        std::atomic<bool> release = false;
        Viewer->SetSpellingCheckEvent([&](fw::TObject*, const TQXUnicodeString& word, int, bool& misspelled) {
            if (Narrow(word) == "badtwo" && !held.exchange(true))
                while (!release)
                    std::this_thread::sleep_for(std::chrono::milliseconds(1));
            std::lock_guard lock(Lock);
            misspelled = Wrong.contains(Narrow(word));
        });
        // As an edit at offset 30 leaves it.
        Viewer->GetItem(1)->ClearWordPainters(29);
        Viewer->LaterSetBackLiveSpellingTo(Viewer->QXData(), 1, 30);
        Viewer->ResumeLiveSpelling();
        const auto deadline = Clock::now() + std::chrono::seconds(10);
        while (!held && Clock::now() < deadline)
            fw::CheckSynchronize(1);
        ASSERT_TRUE(held);

        c.Edit();
        release = true;
        Viewer->ResumeLiveSpelling();
        ASSERT_TRUE(WaitUntilPaused());
        EXPECT_EQ(ItemMarks(0), c.Item0);
        EXPECT_EQ(ItemMarks(1), c.Item1);
        // The next round's walk must not reach this round's flags.
        CheckAgainstWrong();
    }
}

// A recheck that keeps the item's marks (as after a typed character that hit one) is under way when the item
// changes: the item is checked again as it was asked to be, rather than skipped as checked.
TEST_F(LiveSpelling, AnItemRecheckedWithItsMarksKeptIsTakenAgainWhenItChanges)
{
    Wrong = {"badone", "badtwo", "badfour"};
    Viewer->AddNL(u"badone plain badtwo more", 0, 0);
    Viewer->StartLiveSpelling();
    ASSERT_TRUE(WaitUntilPaused());
    ASSERT_EQ(ItemMarks(0), (Marks{{1, 6}, {14, 6}}));
    TakeAsked();

    std::atomic<bool> held = false;
    std::atomic<bool> release = false;
    Viewer->SetSpellingCheckEvent([&](fw::TObject*, const TQXUnicodeString& word, int, bool& misspelled) {
        if (Narrow(word) == "more" && !held.exchange(true))
            while (!release)
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
        std::lock_guard lock(Lock);
        Asked.push_back(Narrow(word));
        misspelled = Wrong.contains(Narrow(word));
    });
    Thread()->CheckUnchecked = true;
    Viewer->LaterSetBackLiveSpellingTo(Viewer->QXData(), 0, 0);
    Viewer->ResumeLiveSpelling();
    const auto deadline = Clock::now() + std::chrono::seconds(10);
    while (!held && Clock::now() < deadline)
        fw::CheckSynchronize(1);
    ASSERT_TRUE(held);

    Viewer->SetItemTextW(0, u"badone plain badtwo more badfour");
    Viewer->ResumeLiveSpelling();
    release = true;
    ASSERT_TRUE(WaitUntilPaused());
    EXPECT_EQ(ItemMarks(0), (Marks{{1, 6}, {14, 6}, {26, 7}}));
    EXPECT_EQ(TakeAsked(), (std::vector<std::string>{"plain", "more", "plain", "more", "badfour"}));
    CheckAgainstWrong();
}

// Inside a group of changes an edit leaves the thread paused without waiting for the worker, which may still
// be in the handler; the host then changes the handler and frees the checker behind the old one.
TEST_F(LiveSpelling, ChangingTheHandlerWaitsForTheCallUnderWay)
{
    auto* editor = Form->AddChild(fw::Make<TFolianEdit>());
    editor->SetStyle(Style.get());
    editor->AddNL(u"one two", 0, 0);
    editor->Format();
    auto checker = std::make_unique<std::set<std::string>>(std::set<std::string>{"one", "two"});
    std::atomic<bool> inHandler = false;
    std::atomic<bool> release = false;
    editor->SetSpellingCheckEvent(
        [&, words = checker.get()](fw::TObject*, const TQXUnicodeString& word, int, bool& misspelled) {
            inHandler = true;
            while (!release)
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            misspelled = !words->contains(Narrow(word));
            inHandler = false;
        });
    editor->StartLiveSpelling();
    const auto deadline = Clock::now() + std::chrono::seconds(10);
    while (!inHandler && Clock::now() < deadline)
        fw::CheckSynchronize(1);
    ASSERT_TRUE(inHandler);

    editor->SetUndoGroupMode(true);
    editor->InsertTextW(u"x", false);
    ASSERT_EQ(editor->WordEnumThread()->WorkingStatus(), qxtwsPaused);
    std::thread releaser([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        release = true;
    });
    editor->SetSpellingCheckEvent({});
    const bool callEnded = !inHandler;
    checker.reset();
    releaser.join();
    editor->SetUndoGroupMode(false);
    EXPECT_TRUE(callEnded) << "the old handler was still running when it was replaced";
    EXPECT_FALSE(editor->IsLiveSpellingCheckEventAssigned());
}

// An editor freed while its worker is in the handler, after an edit paused it without waiting: what the
// handler uses may go as soon as the editor has.
TEST_F(LiveSpelling, FreeingTheEditorWaitsForTheCallUnderWay)
{
    auto editor = fw::Make<TFolianEdit>();
    editor->SetStyle(Style.get());
    editor->AddNL(u"one two", 0, 0);
    editor->Format();
    std::atomic<bool> inHandler = false;
    std::atomic<bool> release = false;
    editor->SetSpellingCheckEvent([&](fw::TObject*, const TQXUnicodeString&, int, bool&) {
        inHandler = true;
        while (!release)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        inHandler = false;
    });
    editor->StartLiveSpelling();
    const auto deadline = Clock::now() + std::chrono::seconds(10);
    while (!inHandler && Clock::now() < deadline)
        fw::CheckSynchronize(1);
    ASSERT_TRUE(inHandler);
    editor->SetUndoGroupMode(true);
    editor->InsertTextW(u"x", false);

    std::thread releaser([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        release = true;
    });
    editor.reset();
    const bool callEnded = !inHandler;
    releaser.join();
    EXPECT_TRUE(callEnded) << "the editor went while its worker was in the handler";
}

/// A spelling service whose check waits for `Release`; it notes whether it was freed during a check.
struct BlockingService : fw::IFMXSpellCheckerService {
    std::atomic<bool>& InCall;
    std::atomic<bool>& Release;
    bool& FreedInCall;
    BlockingService(std::atomic<bool>& inCall, std::atomic<bool>& release, bool& freedInCall)
        : InCall(inCall), Release(release), FreedInCall(freedInCall)
    {
    }
    ~BlockingService() override { FreedInCall = InCall; }
    std::vector<fw::UnicodeString> CheckSpelling(const fw::UnicodeString&) override
    {
        InCall = true;
        while (!Release)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        InCall = false;
        return {};
    }
    std::vector<fw::UnicodeString> GuessCompletions(const fw::UnicodeString&) override { return {}; }
};

// Turning spelling off drops the spelling service of the root events; the root's worker may be inside it,
// whether spelling is turned off on the root editor or on the editor of a table cell open in it.
TEST_F(LiveSpelling, TurningSpellingOffFreesTheServiceOnlyAfterTheCallUnderWay)
{
    for (const bool inCell : {false, true}) {
        SCOPED_TRACE(inCell ? "on the cell's editor" : "on the root editor");
        std::atomic<bool> inCall = false;
        std::atomic<bool> release = false;
        bool freedInCall = false;
        auto* editor = Form->AddChild(fw::Make<TFolianEdit>());
        editor->SetBounds(0, 0, 400, 300);
        editor->SetStyle(Style.get());
        editor->AddNL(u"one two", 0, 0);
        auto owned = fw::Make<TQXTableItemInfo>(1, 1, editor->QXData());
        TQXTableItemInfo* table = owned.get();
        table->GetCells(0, 0)->Clear();
        table->GetCells(0, 0)->AddNL(u"cell", 0, 0);
        editor->AddItem(u"", std::move(owned));
        editor->Format();
        TCustomFolianEdit* target = editor;
        if (inCell) {
            editor->SetFocus();
            table->EditCell(0, 0);
            target = editor->GetInplaceEdit();
            ASSERT_NE(target, nullptr);
        }
        // As a host that brings its own service.
        editor->EditData()->GetRootEvents()->SpellService
            = std::make_shared<BlockingService>(inCall, release, freedInCall);
        editor->GetRootEditProperties()->CheckSpelling = true;
        editor->StartLiveSpelling();
        const auto deadline = Clock::now() + std::chrono::seconds(10);
        while (!inCall && Clock::now() < deadline)
            fw::CheckSynchronize(1);
        ASSERT_TRUE(inCall);

        std::thread releaser([&] {
            std::this_thread::sleep_for(std::chrono::milliseconds(200));
            release = true;
        });
        target->SetCheckSpelling(false);
        releaser.join();
        EXPECT_FALSE(freedInCall) << "the service went while the worker was in it";
        EXPECT_EQ(editor->EditData()->GetRootEvents()->SpellService, nullptr);
        EXPECT_FALSE(editor->GetCheckSpelling());
    }
}

TEST(LiveSpellingThread, StatusChangesEndEveryWait)
{
    // Pausing a thread that does not work returns at once; finishing one never started starts it first.
    auto idle = QXWordEnumThreadClass.Create();
    idle->Pause(true, false);
    EXPECT_EQ(idle->WorkingStatus(), qxtwsPaused);
    idle->Finish();
    EXPECT_EQ(idle->WorkingStatus(), qxtwsFinished);
    // Finished is final.
    idle->DoContinueCheck();
    idle->Pause(false, false);
    EXPECT_EQ(idle->WorkingStatus(), qxtwsFinished);
}

TEST_F(LiveSpelling, AHandlerThatRaisesEndsTheThreadAndItsWaits)
{
    AddLines(3, u"words here");
    Viewer->SetSpellingCheckEvent(
        [](fw::TObject*, const TQXUnicodeString&, int, bool&) { throw std::runtime_error("checker failed"); });
    Viewer->StartLiveSpelling();
    auto deadline = Clock::now() + std::chrono::seconds(10);
    while (Thread()->WorkingStatus() != qxtwsFinished && Clock::now() < deadline)
        fw::CheckSynchronize(5);
    EXPECT_EQ(Thread()->WorkingStatus(), qxtwsFinished);
    Thread()->Pause(true, true);
    Viewer->ResumeLiveSpelling();
    Thread()->Finish();

    // Starting again makes a new thread.
    Wrong = {"here"};
    Viewer->SetSpellingCheckEvent([this](fw::TObject*, const TQXUnicodeString& word, int, bool& misspelled) {
        misspelled = Wrong.contains(Narrow(word));
    });
    Viewer->StartLiveSpelling();
    ASSERT_TRUE(WaitUntilPaused());
    EXPECT_EQ(ItemMarks(2), (Marks{{7, 4}}));
    Viewer->ClearLiveSpellingResults();
    EXPECT_EQ(Thread(), nullptr);
}

TEST_F(LiveSpelling, PausingRunsNoOtherQueuedCalls)
{
    AddLines(200, u"teh words");
    Viewer->StartLiveSpelling();
    Viewer->ResumeLiveSpelling();
    bool ran = false;
    fw::TThread::Queue([&ran] { ran = true; });
    Thread()->Pause(false, true);
    EXPECT_FALSE(ran);
    Viewer->ResumeLiveSpelling();
    ASSERT_TRUE(WaitUntilPaused());
    EXPECT_TRUE(ran);
}

TEST_F(LiveSpelling, PausesAndResumesWhileWorking)
{
    // Pauses in the middle of a walk, as every edit makes them, leave the marks as one undisturbed walk would.
    for (int i = 0; i < 300; ++i)
        Viewer->AddNL(i % 3 == 0 ? u"one teh two" : u"plain words only", 0, 0);
    Viewer->StartLiveSpelling();
    for (int i = 0; i < 40; ++i) {
        fw::CheckSynchronize(1);
        Thread()->Pause(i % 2 == 0, false);
        EXPECT_NE(Thread()->WorkingStatus(), qxtwsWorking);
        Viewer->ResumeLiveSpelling();
    }
    ASSERT_TRUE(WaitUntilPaused());
    for (int i = 0; i < 300; ++i)
        ASSERT_EQ(ItemMarks(i), i % 3 == 0 ? (Marks{{5, 3}}) : Marks{}) << i;
}

} // namespace
} // namespace folian::testing

namespace folian::testing {
namespace {

TEST_F(LiveSpelling, ChangingTheHandlerWhileCheckingLeavesTheOldOneUncalled)
{
    for (int i = 0; i < 200; ++i)
        Viewer->AddNL(u"one two three four five six seven eight nine ten", 0, 0);
    Viewer->Format();
    std::atomic<int> oldCalls = 0;
    Viewer->SetSpellingCheckEvent([&](fw::TObject*, const TQXUnicodeString&, int, bool& misspelled) {
        std::this_thread::sleep_for(std::chrono::microseconds(200));
        misspelled = false;
        ++oldCalls; // a call still running when the handler changed would count after the change
    });
    Viewer->StartLiveSpelling();
    const auto deadline = Clock::now() + std::chrono::seconds(10);
    while (oldCalls < 20 && Clock::now() < deadline)
        fw::CheckSynchronize(1);
    ASSERT_GE(oldCalls, 20);
    ASSERT_EQ(Thread()->WorkingStatus(), qxtwsWorking);

    std::atomic<int> newCalls = 0;
    Viewer->SetSpellingCheckEvent([&](fw::TObject*, const TQXUnicodeString&, int, bool&) { ++newCalls; });
    const int callsAtSwap = oldCalls;
    ASSERT_TRUE(WaitUntilPaused());
    EXPECT_EQ(oldCalls, callsAtSwap);
    EXPECT_GT(newCalls, 0);
}

} // namespace
} // namespace folian::testing
