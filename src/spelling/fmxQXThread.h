#pragma once

// The live-spelling thread: checks the words of a viewer's whole document in the background and marks the
// misspelt ones.
//
// Ownership of the work. The document belongs to the main thread, which keeps the walk: where it stands,
// which item comes next, where to restart after an edit. The worker never sees a document. It asks the
// main thread for work and is handed copies of the texts of a few items, cuts them into words, asks the
// root events about each word, and hands the misspellings back with its next request. The main thread
// marks them only on items that are still there with the same text; results for anything that changed
// in the meantime are dropped and the item is taken again. So the host may change the document at any
// time; pausing is needed only for the walk to stand still at a known item.
//
// Working status. working → pause requested → paused → working any number of times, then finish requested
// → finished. Every transition is made under one lock, and "finished" is final: it ends every wait, also
// when the worker ended by an exception. While the main thread waits for the worker (`Pause`, `Finish`) it
// serves the worker's requests itself and runs nothing else.
//
// A host's spelling-check handler runs on the worker. It must not wait for the main thread.

#include "foundation/fmxQXTypes.h"
#include "framework/core/fwEnum.h"
#include "framework/core/fwObject.h"
#include "framework/core/fwThread.h"

#include <condition_variable>
#include <cstdint>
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
    /// When working: asks the worker to pause and, unless it is in its quiet period after an edit (and
    /// `ignoreDelayed` is off), waits until it has. `resetNexts` forgets the restart point and clears the
    /// marks of the item being checked. The item being checked is taken again from its start.
    void Pause(bool resetNexts, bool ignoreDelayed);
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
        bool ApostropheInWord = true;
        std::vector<TWorkItem> Items;
        std::size_t Current = 0; ///< The item whose words are being taken.
        int Scan = 0; ///< Where the next word is looked for in the current item's text.
        bool Started = false; ///< The current item's scan has begun.
    };
    /// A call of the worker that the main thread runs: hands back `Work`'s results and, unless `Last`, fills
    /// it anew (empty at the end of the document).
    struct TRequest {
        TWork* Work = nullptr;
        bool Last = false;
        bool Taken = false;
        bool Done = false;
    };

    // Main thread.
    TCustomQXData* Root() const;
    /// Where the walk stands: the item being checked, or the next one to take.
    std::pair<TCustomQXData*, int> Position();
    /// Forgets the items handed out; the walk stands again at the first of them.
    void DropTaken();
    void SetBack();
    void ServeRequest(TRequest& request);
    void ApplyResults(TWork& work);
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
    void CallMain(TWork& work, bool last);
    /// The next word of the current item: its 1-based offset and length; length 0 at the end.
    std::pair<int, int> GetNextWord(TWork& work);
    bool IsDelimiter(const TWork& work, char16_t ch) const;

    TCustomFolian* FFolian = nullptr; ///< The viewer; it finishes the thread before its document goes.
    fw::Weak<TCustomQXData> CurQXData;
    int CurItemNo = 0;
    fw::Weak<TCustomQXData> NextQXData;
    int NextItemNo = -1;
    int NextOffs = -1;
    bool FForceSetBack = false; ///< The walk's document was removed: the next restart compares nothing.
    int FResumeFrom = -1; ///< The next item taken is scanned from here (0-based), not from its start.
    std::vector<TTakenItem> FTaken;
    std::uint32_t FBatchNo = 0; ///< Results of another batch are stale.

    // Shared with the worker, under FLock.
    mutable std::mutex FLock;
    std::condition_variable FChanged;
    TQXThreadWorkingStatus FThreadWorkingStatus = qxtwsPaused; ///< Made suspended: the first continue starts it.
    bool FStarted = false;
    bool Delaying = false;
    bool EditedWhileDelayed = false;
    TRequest* FRequest = nullptr;

    // Worker only.
    TWork FWork;
};

using TQXWordEnumThreadClass = fw::ClassRef<TQXWordEnumThread>;
/// The class from which viewers make their live-spelling thread.
inline TQXWordEnumThreadClass QXWordEnumThreadClass = fw::ClassOf<TQXWordEnumThread>();

} // namespace folian
