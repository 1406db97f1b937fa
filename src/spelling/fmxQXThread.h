#pragma once

// The live-spelling thread: checks the words of a viewer's whole document in the background and marks the
// misspelt ones.
//
// Ownership of the work. The document belongs to the main thread, which keeps the walk: where it stands,
// which item comes next, where to restart after an edit. The worker never sees a document. It asks the
// main thread for work and is handed copies of the texts of a few items, cuts them into words, asks the
// root events about each word, and hands the misspellings back with its next request. The main thread
// gives it the next batch at once and marks the returned results afterwards, a slice at a time from its
// queue, only on items that are still there with the same text; results for anything that changed in the
// meantime are dropped and the item is taken again. So the host may change the document at any time, and
// an edit does not wait for the worker: it keeps its batch, and what the edit touched is checked again.
//
// Working status. working → pause requested → paused → working any number of times, then finish requested
// → finished. Every transition is made under one lock, and "finished" is final: it ends every wait, also
// when the worker ended by an exception. A pause waits only while the worker is in the host's handler and
// the caller needs it out (`Pause` with `ignoreDelayed`); otherwise it is paused at once. While the main
// thread waits for the worker (`Pause`, `Finish`) it serves the worker's requests itself and runs nothing
// else. When the worker pauses at the end of the document every mark of the pass has been applied.
//
// A host's spelling-check handler runs on the worker. It must not wait for the main thread.

#include "foundation/fmxQXTypes.h"
#include "framework/core/fwEnum.h"
#include "framework/core/fwObject.h"
#include "framework/core/fwThread.h"

#include <array>
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <mutex>
#include <utility>
#include <vector>

namespace folian {

class TCustomFolian;
class TCustomQXData;
class TCustomQXItemInfo;
class TQXDataRootEvents;

/// An apostrophe between word characters belongs to the word.
inline bool FolianApostropheInWord = true;

FW_ENUM(TQXThreadWorkingStatus, std::uint8_t, qxtwsWorking, qxtwsPauseRequested, qxtwsPaused, qxtwsFinishRequested,
    qxtwsFinished)

class TQXWordEnumThread : public fw::TThread {
    FW_CLASS(TQXWordEnumThread, fw::TThread)

public:
    /// Made at the lowest priority, which it keeps while it works.
    TQXWordEnumThread() { SetPriority(fw::tpLowest); }
    ~TQXWordEnumThread() override;

    // Every member below runs on the main thread.

    /// A word was changed that had no mark; it is checked again when the caret leaves it.
    bool HasModifiedWord = false;
    /// The next text item is checked even when marked as checked, and only its words without a mark.
    bool CheckUnchecked = false;

    TQXThreadWorkingStatus WorkingStatus() const;
    /// Binds the thread to `viewer` and starts the walk again at the first item of its root document.
    void Reset(TCustomFolian* viewer);
    /// Records a restart point, keeping the earliest one in a document; a point in another document
    /// replaces it. `offs` is 1-based; 0 or 1 takes the item from its start.
    void LaterSetBackTo(TCustomQXData* qxData, int itemNo, int offs);
    /// Before a change at the item, when a modified word is pending: the item is checked again from its
    /// start, unless the walk has not got there yet.
    void SetBackToCurItem(TCustomQXData* qxData, int itemNo);
    /// True when the walk stands at the item or after it.
    bool IsChecked(TCustomQXData* qxData, int itemNo);
    /// `qxData` is about to go: the walk and a restart point in it are dropped at once, and the walk starts
    /// again at the first item of the root document.
    void RemoveQXData(TCustomQXData* qxData);
    /// When working: pauses the worker. With `ignoreDelayed` it waits until the worker is out of the host's
    /// handler. `resetNexts` forgets the restart point, clears the marks of the item being checked and takes
    /// the items handed out again; without it the worker keeps its batch.
    void Pause(bool resetNexts, bool ignoreDelayed);
    /// Stops the worker and returns once no word check is under way, whatever the status, so that what a
    /// check calls (the host's handler, the checker behind it) may change or go. The worker keeps its batch;
    /// true when it was working, and `DoContinueCheck` lets it go on.
    bool Hold();
    /// After an edit: applies the restart point, starts or prolongs the quiet period and lets the worker go.
    void ContinueCheck();
    /// Lets the worker go; starts it the first time.
    void DoContinueCheck();
    /// Applies the restart point and nothing else.
    void ContinueCheckWithoutResuming();
    /// Tells the worker to end and waits until it has; nothing when it has ended.
    void Finish();

protected:
    void Execute() override;
    void Dispose() override;

private:
    /// A text item handed to the worker, as the main thread remembers it.
    struct TTakenItem {
        fw::Weak<TCustomQXData> QXData;
        int ItemNo = 0;
        fw::Weak<TCustomQXItemInfo> Item;
        TQXUnicodeString Text;
        int ScanFrom = 0; ///< 0-based index where the words are taken from.
        bool CheckUnchecked = false;
    };
    /// What the worker gets: copies, and the root events to ask.
    struct TWorkItem {
        TQXUnicodeString Text;
        int StyleNo = 0;
        int ScanFrom = 0;
        bool CheckUnchecked = false;
        std::vector<std::pair<int, int>> Marks; ///< Existing marks (1-based start, length), with CheckUnchecked.
        std::vector<std::pair<int, int>> Found; ///< Misspellings found (1-based start, length).
        bool Done = false;
    };
    struct TWork {
        std::uint32_t BatchNo = 0;
        TQXDataRootEvents* Events = nullptr;
        TQXUnicodeString Delimiters;
        std::array<bool, 256> LatinDelimiters{}; ///< `Delimiters` below U+0100, looked up directly.
        bool ApostropheInWord = true;
        std::vector<TWorkItem> Items;
        std::size_t Current = 0; ///< The item whose words are being taken; on the main thread, the next to apply.
        int Scan = 0; ///< Where the next word is looked for in the current item's text.
        bool Started = false; ///< The current item's scan has begun.
    };
    /// A call of the worker that the main thread runs: takes `Work`'s results and fills it anew (empty at the
    /// end of the document).
    struct TRequest {
        TWork* Work = nullptr;
        bool Taken = false;
        bool Done = false;
    };

    // Main thread.
    TCustomQXData* Root() const;
    /// Where the walk stands: the first item handed out whose results are not applied, or the next to take.
    std::pair<TCustomQXData*, int> Position();
    /// Forgets the items handed out and their results; the walk stands again at the first of them.
    void DropTaken();
    /// Forgets the items handed out and their results, and makes the worker's batch stale.
    void ForgetBatches();
    void SetBack();
    /// Takes the returned batch and fills the request's anew; the returned one waits in `FReturned`.
    void ServeRequest(TRequest& request);
    /// Applies returned results in walk order, about `budget` items' worth; a changed item sends the walk back
    /// to it. Returns false when results remain.
    bool ApplyReturned(std::size_t budget);
    /// The rest of the returned results, a slice at a time from the framework's queue of the main thread.
    void ApplyLater();
    bool ApplyItem(const TTakenItem& taken, const TWorkItem& result);
    void TakeWork(TWork& work);
    /// Runs the worker's pending request, if any; `lock` is released meanwhile. True when it ran one.
    bool ServeOne(std::unique_lock<std::mutex>& lock);
    /// The worker's request, from the framework's queue of the main thread.
    void ServePending();
    /// Serves the worker's requests, with `lock` held between them, until `done` holds.
    template <class Pred> void ServeUntil(std::unique_lock<std::mutex>& lock, Pred done);
    /// Starts the worker once, with `lock` released meanwhile; a worker that cannot start leaves the thread
    /// finished, and the error reaches the caller with `lock` held.
    void StartOnce(std::unique_lock<std::mutex>& lock);

    // Worker.
    void Step();
    /// Hands the finished batch back and goes on with the next, which was asked for when this one began.
    void NextBatch();
    /// Asks the main thread to take the results in `FSpare` and to fill it with the next batch.
    void PostRequest();
    void WaitServed();
    bool IsStale(const TWork& work) const;
    /// The next word of the current item: its 1-based offset and length; length 0 at the end.
    std::pair<int, int> GetNextWord(TWork& work);
    static bool IsDelimiter(const TWork& work, char16_t ch);

    TCustomFolian* FFolian = nullptr; ///< The viewer; it finishes the thread before its document goes.
    fw::Weak<TCustomQXData> CurQXData;
    int CurItemNo = 0;
    fw::Weak<TCustomQXData> NextQXData;
    int NextItemNo = -1;
    int NextOffs = -1;
    bool FForceSetBack = false; ///< The walk's document was removed: the next restart compares nothing.
    int FResumeFrom = -1; ///< The next item taken is scanned from here (0-based), not from its start.
    /// Items handed out whose results are not applied yet, in walk order: those of `FReturned`, then those of
    /// the worker's batch.
    std::deque<TTakenItem> FTaken;
    std::deque<TWork> FReturned; ///< Batches handed back whose results wait to be applied.
    bool FApplyQueued = false;
    std::uint32_t FBatchNo = 0; ///< The last batch handed out.

    // Shared with the worker, under FLock.
    mutable std::mutex FLock;
    std::condition_variable FChanged;
    TQXThreadWorkingStatus FThreadWorkingStatus = qxtwsPaused; ///< Made suspended: the first continue starts it.
    bool FStarted = false;
    bool Delaying = false;
    bool EditedWhileDelayed = false;
    bool FInStep = false; ///< The worker takes a word or asks about it, outside the lock.
    TRequest* FRequest = nullptr;
    /// Batches numbered below are stale: the worker drops them, and the main thread their results.
    std::atomic<std::uint32_t> FValidFrom = 0;

    TRequest FOutstanding;

    // Worker only.
    TWork FWork; ///< The batch being checked.
    TWork FSpare; ///< Handed to the main thread with a request: results going back, the next batch coming.
    bool FPosted = false; ///< A request is outstanding.
    TQXUnicodeString FWord;
};

using TQXWordEnumThreadClass = fw::ClassRef<TQXWordEnumThread>;
/// The class from which viewers make their live-spelling thread.
inline TQXWordEnumThreadClass QXWordEnumThreadClass = fw::ClassOf<TQXWordEnumThread>();

} // namespace folian
