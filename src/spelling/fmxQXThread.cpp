#include "spelling/fmxQXThread.h"

#include "document/fmxCQXData.h"
#include "document/fmxQXDataRootPropsEx.h"
#include "formatting/fmxCQXFData.h"
#include "foundation/fmxQXFileFuncs.h"
#include "foundation/fmxQXUni.h"
#include "framework/core/fwScopeGuard.h"
#include "items/fmxQXItem.h"
#include "items/fmxQXWordPainters.h"
#include "style/fmxQXStyle.h"
#include "viewer/fmxFolian.h"

#include <algorithm>
#include <chrono>
#include <limits>

namespace folian {

namespace {

using namespace std::chrono_literals;

/// A batch handed to the worker ends after this many items or characters, whichever comes first.
constexpr std::size_t BatchItems = 64;
constexpr std::size_t BatchChars = 16384;
/// Returned results are marked this many items at a time, so that a key waits for no more than a slice.
constexpr std::size_t ApplySlice = 16;

bool IsMisspellMark(const TQXWordPainter* painter)
{
    return painter->InheritsFrom(TQXWordMisspellPainter::StaticClass());
}

TCustomQXFormattedData* AsFormattedData(TCustomQXData* data)
{
    return data && data->InheritsFrom(TCustomQXFormattedData::StaticClass())
        ? static_cast<TCustomQXFormattedData*>(data)
        : nullptr;
}

/// Repaints the lines that show characters `offs .. offs + length` of the item; a failure to find them
/// only costs the repaint.
void InvalidateWord(TCustomQXData* data, int itemNo, int offs, int length)
{
    TCustomQXFormattedData* formatted = AsFormattedData(data);
    if (!formatted || formatted->DrawItems.Count() == 0)
        return;
    try {
        int first = -1;
        int last = -1;
        int drawOffs = 0;
        formatted->Item2DrawItem(itemNo, offs, first, drawOffs, qxdpStrict);
        formatted->Item2DrawItem(itemNo, offs + length, last, drawOffs, qxdpStrict);
        if (first < 0 || last >= formatted->DrawItems.Count())
            return;
        for (int i = first; i <= last; ++i)
            formatted->InvalidateDrawItem(i, 6, true);
    } catch (const std::exception&) {
    }
}

/// The characters of an item whose marks changed, repainted once for all of them.
struct TChangedSpan {
    int From = std::numeric_limits<int>::max(); ///< 1-based
    int To = 0; ///< 1-based, past the end

    void Add(int offs, int length)
    {
        From = std::min(From, offs);
        To = std::max(To, offs + length);
    }
    void Invalidate(TCustomQXData* data, int itemNo) const
    {
        if (From < To)
            InvalidateWord(data, itemNo, From, To - From);
    }
};

/// Removes the item's misspelling marks that start at `fromOffs` or later; `changed` takes where they were.
void RemoveMarks(TCustomQXItemInfo& item, int fromOffs, TChangedSpan& changed)
{
    if (!item.WordPaintList)
        return;
    for (int i = item.WordPaintList->Count() - 1; i >= 0; --i) {
        const TQXWordPainter* painter = item.WordPaintList->Get(i);
        if (!IsMisspellMark(painter) || painter->StartOffs < fromOffs)
            continue;
        changed.Add(painter->StartOffs, painter->Length);
        item.WordPaintList->Delete(i);
    }
    if (item.WordPaintList->IsEmpty())
        item.WordPaintList.reset();
}

/// Clears the item's live-spelling result (its marks and its checked state) and repaints the marks.
void ClearItemResults(TCustomQXData* qxData, int itemNo)
{
    if (!qxData)
        return;
    TCustomQXData* data = qxData->GetQXData();
    if (itemNo < 0 || itemNo >= data->GetItemCount())
        return;
    TCustomQXItemInfo& item = *data->GetItem(itemNo);
    TChangedSpan changed;
    RemoveMarks(item, 0, changed);
    item.ClearLiveSpellingResult();
    changed.Invalidate(data, itemNo);
}

} // namespace

TQXWordEnumThread::~TQXWordEnumThread() = default;

void TQXWordEnumThread::Dispose()
{
    // A paused worker waits for our word, not for the termination flag.
    try {
        Finish();
    } catch (const std::exception&) {
    }
    Inherited::Dispose();
}

TQXThreadWorkingStatus TQXWordEnumThread::WorkingStatus() const
{
    std::lock_guard lock(FLock);
    return FThreadWorkingStatus;
}

// ---- The walk (main thread) ----

TCustomQXData* TQXWordEnumThread::Root() const
{
    return FFolian ? FFolian->QXData() : nullptr;
}

std::pair<TCustomQXData*, int> TQXWordEnumThread::Position()
{
    if (!FTaken.empty() && FTaken.front().QXData)
        return {FTaken.front().QXData.Get(), FTaken.front().ItemNo};
    if (!CurQXData) {
        CurQXData = Root();
        CurItemNo = 0;
    }
    return {CurQXData.Get(), CurItemNo};
}

void TQXWordEnumThread::DropTaken()
{
    if (FTaken.empty()) {
        ForgetBatches();
        return;
    }
    const TTakenItem first = std::move(FTaken.front());
    ForgetBatches();
    CurQXData = first.QXData;
    CurItemNo = first.ItemNo;
    FResumeFrom = first.ScanFrom > 0 ? first.ScanFrom : -1;
}

void TQXWordEnumThread::ForgetBatches()
{
    FTaken.clear();
    FReturned.clear();
    FValidFrom = FBatchNo + 1;
    FResumeFrom = -1;
}

void TQXWordEnumThread::Reset(TCustomFolian* viewer)
{
    FFolian = viewer;
    if (!viewer)
        return;
    CurQXData = Root();
    CurItemNo = 0;
    ForgetBatches();
    FForceSetBack = false;
    CheckUnchecked = false;
    HasModifiedWord = false;
    NextQXData = nullptr;
    NextItemNo = -1;
}

void TQXWordEnumThread::LaterSetBackTo(TCustomQXData* qxData, int itemNo, int offs)
{
    if (qxData != NextQXData.Get() || NextItemNo < 0 || itemNo < NextItemNo
        || (itemNo == NextItemNo && offs < NextOffs)) {
        NextQXData = qxData;
        NextItemNo = itemNo;
        NextOffs = offs;
    }
}

void TQXWordEnumThread::SetBackToCurItem(TCustomQXData* qxData, int itemNo)
{
    if (!HasModifiedWord)
        return;
    HasModifiedWord = false;
    auto [posData, posItemNo] = Position();
    if (!posData || !qxData)
        return;
    int order = 0;
    try {
        order = QXCompareLocations(posData, posItemNo, qxData, itemNo);
    } catch (const EFolianError&) {
        return;
    }
    if (order < 0)
        return;
    if (order > 0)
        ClearItemResults(qxData, itemNo);
    NextQXData = qxData;
    NextItemNo = itemNo;
    NextOffs = 0;
    CheckUnchecked = false;
    SetBack();
}

bool TQXWordEnumThread::IsChecked(TCustomQXData* qxData, int itemNo)
{
    auto [posData, posItemNo] = Position();
    if (!posData || !qxData)
        return false;
    try {
        return QXCompareLocations(posData, posItemNo, qxData, itemNo) >= 0;
    } catch (const EFolianError&) {
        return false;
    }
}

void TQXWordEnumThread::RemoveQXData(TCustomQXData* qxData)
{
    if (!qxData)
        return;
    if (NextQXData.Get() == qxData) {
        NextQXData = nullptr;
        NextItemNo = -1;
        NextOffs = -1;
    }
    bool inWalk = CurQXData.Get() == qxData;
    for (const TTakenItem& taken : FTaken)
        inWalk = inWalk || taken.QXData.Get() == qxData;
    if (!inWalk)
        return;
    ForgetBatches();
    CurQXData = Root();
    CurItemNo = 0;
    FForceSetBack = true;
}

void TQXWordEnumThread::SetBack()
{
    if (NextItemNo < 0 || !NextQXData) {
        NextQXData = nullptr;
        NextItemNo = -1;
        NextOffs = -1;
        if (FForceSetBack)
            Reset(FFolian);
        FForceSetBack = false;
        return;
    }
    TCustomQXData* qxData = NextQXData.Get();
    const int itemNo = NextItemNo;
    const int offs = NextOffs;
    NextQXData = nullptr;
    NextItemNo = -1;
    NextOffs = -1;
    int order = 1;
    if (!FForceSetBack) {
        auto [posData, posItemNo] = Position();
        try {
            order = posData ? QXCompareLocations(posData, posItemNo, qxData, itemNo) : 1;
        } catch (const EFolianError&) {
            order = -1; // a point outside the viewer's documents is never reached
        }
    }
    FForceSetBack = false;
    if (order < 0)
        return;
    // The walk goes to the point: where a handed-out item was to resume no longer applies.
    ForgetBatches();
    CurQXData = qxData;
    CurItemNo = itemNo;
    if (order == 0) {
        if (!CheckUnchecked)
            ClearItemResults(qxData, itemNo);
        return;
    }
    // Past the point: the scan resumes at the delimiter in front of the word that holds the character
    // before `offs`; the marks in front of it stay.
    TCustomQXData* data = qxData->GetQXData();
    if (offs <= 1 || itemNo < 0 || itemNo >= data->GetItemCount() || data->GetItem(itemNo)->StyleNo < 0)
        return;
    const TQXUnicodeString text = data->GetItemTextW(itemNo);
    if (text.empty())
        return;
    int p = std::clamp(offs - 2, 0, static_cast<int>(text.size()) - 1);
    while (p > 0 && !data->IsDelimiterW(text[static_cast<std::size_t>(p)]))
        --p;
    FResumeFrom = p;
}

void TQXWordEnumThread::TakeWork(TWork& work)
{
    work.Items.clear();
    work.Current = 0;
    work.Scan = 0;
    work.Started = false;
    work.BatchNo = ++FBatchNo;
    TCustomQXData* root = Root();
    work.Events = root ? root->GetRootEvents() : nullptr;
    if (!work.Events)
        return;
    const TQXDataRootProperties* props = root->GetRootProperties();
    work.Delimiters = props ? props->Delimiters : TQXUnicodeString(QXDefaultDelimiters);
    work.LatinDelimiters.fill(false);
    work.LatinDelimiters[u'\t'] = true;
    for (const char16_t ch : work.Delimiters)
        if (ch < work.LatinDelimiters.size())
            work.LatinDelimiters[ch] = true;
    work.ApostropheInWord = FolianApostropheInWord;
    std::size_t chars = 0;
    while (work.Items.size() < BatchItems && chars < BatchChars) {
        if (!CurQXData) {
            CurQXData = root;
            CurItemNo = 0;
        }
        TCustomQXData* cur = CurQXData.Get();
        TCustomQXData* data = cur->GetQXData();
        CurItemNo = std::max(CurItemNo, 0);
        if (CurItemNo < data->GetItemCount()) {
            TCustomQXItemInfo* item = data->GetItem(CurItemNo);
            const int scanFrom = std::max(FResumeFrom, 0);
            FResumeFrom = -1;
            if (item->StyleNo < 0 || (!CheckUnchecked && item->ItemState.Has(qxisSpellChecked))) {
                fw::Owned<TQXStoreSubQXData> store;
                if (TCustomQXData* sub = item->GetSubQXData(store, qxdFirst, nullptr)) {
                    CurQXData = sub;
                    CurItemNo = 0;
                } else
                    ++CurItemNo;
                continue;
            }
            TQXUnicodeString text = data->GetItemTextW(CurItemNo);
            int styleNo = 0;
            const TFontInfo* font = nullptr;
            if (TQXStyle* style = data->GetQXStyle()) {
                // The style that is drawn, which a paragraph's template may make of the item's own.
                styleNo = std::max(data->FindActualStyle(item->StyleNo, item->ParaNo), 0);
                font = style->TextStyles()->Items(styleNo);
            }
            // Addresses in hyperlinks and text in symbol fonts hold no words.
            if (font && ((font->Jump && (QXIsURL(text) || QXIsEmail(text))) || font->Charset == 2)) {
                ClearItemResults(cur, CurItemNo);
                item->ItemState += qxisSpellChecked;
                CheckUnchecked = false;
                ++CurItemNo;
                continue;
            }
            TWorkItem& w = work.Items.emplace_back();
            w.Text = text;
            w.StyleNo = styleNo;
            w.ScanFrom = scanFrom;
            w.CheckUnchecked = CheckUnchecked;
            if (CheckUnchecked && item->WordPaintList)
                for (const TQXWordPainter* painter : *item->WordPaintList)
                    if (IsMisspellMark(painter))
                        w.Marks.emplace_back(painter->StartOffs, painter->Length);
            chars += text.size();
            FTaken.push_back({CurQXData, CurItemNo, item, std::move(text), scanFrom, CheckUnchecked});
            ++CurItemNo;
            // Only the next item is checked with the existing marks kept.
            if (CheckUnchecked) {
                CheckUnchecked = false;
                break;
            }
            continue;
        }
        if (cur == root)
            break;
        // Past the end of a nested document: its owner's next document, or the item after the owner.
        int parentItemNo = -1;
        fw::Owned<TQXStoreSubQXData> store;
        cur->GetParentInfo(parentItemNo, store);
        TCustomQXData* parent = cur->GetAbsoluteParentData();
        if (parentItemNo < 0 || !parent || parentItemNo >= parent->GetItemCount()) {
            CurQXData = root;
            CurItemNo = root->GetItemCount();
            break;
        }
        TCustomQXItemInfo* owner = parent->GetItem(parentItemNo);
        if (TCustomQXData* next = owner->GetSubQXData(store, qxdNext, nullptr)) {
            CurQXData = next->GetSourceQXData();
            CurItemNo = 0;
        } else {
            CurQXData = parent->GetSourceQXData();
            CurItemNo = parentItemNo + 1;
        }
    }
}

bool TQXWordEnumThread::ApplyItem(const TTakenItem& taken, const TWorkItem& result)
{
    TCustomQXData* qxData = taken.QXData.Get();
    TCustomQXItemInfo* item = taken.Item.Get();
    if (!qxData || !item)
        return false;
    TCustomQXData* data = qxData->GetQXData();
    const int itemNo = taken.ItemNo;
    if (itemNo < 0 || itemNo >= data->GetItemCount() || data->GetItem(itemNo) != item
        || data->GetItemTextW(itemNo) != taken.Text)
        return false;
    TChangedSpan changed;
    if (!taken.CheckUnchecked)
        RemoveMarks(*item, taken.ScanFrom + 1, changed);
    for (auto [offs, length] : result.Found) {
        item->AddMisspelling(offs, length);
        changed.Add(offs, length);
    }
    item->ItemState += qxisSpellChecked;
    changed.Invalidate(data, itemNo);
    return true;
}

bool TQXWordEnumThread::ApplyReturned(std::size_t budget)
{
    while (!FReturned.empty()) {
        TWork& work = FReturned.front();
        if (work.BatchNo < FValidFrom || work.Current >= work.Items.size()) {
            FReturned.pop_front();
            continue;
        }
        if (budget == 0)
            return false;
        --budget;
        if (FTaken.empty()) {
            DropTaken();
            return true;
        }
        // Marking repaints, which may reach the host: what it needs is taken out of the lists first.
        const std::uint32_t batchNo = work.BatchNo;
        const TWorkItem result = std::move(work.Items[work.Current++]);
        TTakenItem taken = std::move(FTaken.front());
        FTaken.pop_front();
        const bool applied = result.Done && ApplyItem(taken, result);
        if (batchNo < FValidFrom)
            return true; // the walk was sent elsewhere meanwhile
        if (!applied) {
            // Changed meanwhile: the walk takes it again, and what was handed out after it. It is scanned from
            // its start, since an offset into its old text says nothing of the new one, and with its marks
            // kept when that was asked.
            taken.ScanFrom = 0;
            CheckUnchecked = CheckUnchecked || taken.CheckUnchecked;
            FTaken.push_front(std::move(taken));
            DropTaken();
            return true;
        }
    }
    return true;
}

void TQXWordEnumThread::ApplyLater()
{
    FApplyQueued = false;
    try {
        if (ApplyReturned(ApplySlice))
            return;
    } catch (const std::exception&) {
        // The document refused a mark: the walk takes those items again.
        DropTaken();
        return;
    }
    FApplyQueued = true;
    fw::TThread::Queue([this] { ApplyLater(); }, this);
}

void TQXWordEnumThread::ServeRequest(TRequest& request)
{
    TWork& work = *request.Work;
    TWork returned = std::move(work);
    work = {};
    try {
        TakeWork(work);
        if (!returned.Items.empty() && returned.BatchNo >= FValidFrom) {
            returned.Current = 0;
            FReturned.push_back(std::move(returned));
        }
        if (work.Items.empty()) {
            // The worker pauses at the end of the document with every mark of the pass applied; an item that
            // changed meanwhile is taken again at once.
            ApplyReturned(std::numeric_limits<std::size_t>::max());
            TakeWork(work);
        }
    } catch (const std::exception&) {
        // The worker finds no work and pauses; the walk goes back to the first item not marked.
        work.Items.clear();
        DropTaken();
    }
}

bool TQXWordEnumThread::ServeOne(std::unique_lock<std::mutex>& lock)
{
    if (!FRequest || FRequest->Taken)
        return false;
    TRequest* request = FRequest;
    request->Taken = true;
    lock.unlock();
    ServeRequest(*request);
    lock.lock();
    // The worker touches the batch of its request again only once it sees this.
    request->Done = true;
    FChanged.notify_all();
    if (!FReturned.empty() && !FApplyQueued) {
        FApplyQueued = true;
        fw::TThread::Queue([this] { ApplyLater(); }, this);
    }
    return true;
}

template <class Pred> void TQXWordEnumThread::ServeUntil(std::unique_lock<std::mutex>& lock, Pred done)
{
    while (!done())
        if (!ServeOne(lock))
            FChanged.wait(lock);
}

void TQXWordEnumThread::ServePending()
{
    std::unique_lock lock(FLock);
    ServeOne(lock);
}

// ---- Status changes (main thread) ----

void TQXWordEnumThread::Pause(bool resetNexts, bool ignoreDelayed)
{
    bool waited = false;
    {
        std::unique_lock lock(FLock);
        if (FThreadWorkingStatus != qxtwsWorking)
            return;
        if (resetNexts) {
            NextQXData = nullptr;
            NextItemNo = -1;
            NextOffs = -1;
        }
        // The worker holds copies only, so an edit needs no wait: it pauses at its next look at the status.
        // Only a caller that needs it out of the host's handler waits for it.
        if (ignoreDelayed && FInStep) {
            FThreadWorkingStatus = qxtwsPauseRequested;
            FChanged.notify_all();
            // The main thread waits: the worker gets the processor ahead of the others meanwhile.
            SetPriority(fw::tpHigher);
            waited = true;
            ServeUntil(
                lock, [this] { return FThreadWorkingStatus == qxtwsPaused || FThreadWorkingStatus == qxtwsFinished; });
        } else {
            FThreadWorkingStatus = qxtwsPaused;
            FChanged.notify_all();
        }
    }
    if (waited)
        SetPriority(fw::tpLowest);
    if (resetNexts) {
        // The item being checked loses all its marks, so it is checked again from its start.
        auto [posData, posItemNo] = Position();
        ClearItemResults(posData, posItemNo);
        DropTaken();
        FResumeFrom = -1;
    }
}

bool TQXWordEnumThread::Hold()
{
    std::unique_lock lock(FLock);
    const bool working = FThreadWorkingStatus == qxtwsWorking;
    if (working) {
        FThreadWorkingStatus = qxtwsPaused;
        FChanged.notify_all();
    }
    // An edit may have paused the worker without waiting for it: it can still be in the handler.
    if (!FInStep)
        return working;
    SetPriority(fw::tpHigher);
    ServeUntil(lock, [this] { return !FInStep; });
    lock.unlock();
    SetPriority(fw::tpLowest);
    return working;
}

void TQXWordEnumThread::ContinueCheck()
{
    if (NextItemNo >= 0 || FForceSetBack)
        SetBack();
    {
        std::lock_guard lock(FLock);
        Delaying = true;
        EditedWhileDelayed = true;
    }
    DoContinueCheck();
}

void TQXWordEnumThread::ContinueCheckWithoutResuming()
{
    if (NextItemNo >= 0 || FForceSetBack)
        SetBack();
}

void TQXWordEnumThread::DoContinueCheck()
{
    std::unique_lock lock(FLock);
    if (FThreadWorkingStatus == qxtwsFinished || FThreadWorkingStatus == qxtwsFinishRequested)
        return;
    FThreadWorkingStatus = qxtwsWorking;
    FChanged.notify_all();
    StartOnce(lock);
}

void TQXWordEnumThread::Finish()
{
    std::unique_lock lock(FLock);
    if (FThreadWorkingStatus == qxtwsFinished)
        return;
    FThreadWorkingStatus = qxtwsFinishRequested;
    FChanged.notify_all();
    StartOnce(lock);
    SetPriority(fw::tpHigher);
    ServeUntil(lock, [this] { return FThreadWorkingStatus == qxtwsFinished; });
}

void TQXWordEnumThread::StartOnce(std::unique_lock<std::mutex>& lock)
{
    if (FStarted)
        return;
    FStarted = true;
    lock.unlock();
    try {
        Start();
    } catch (...) {
        lock.lock();
        FThreadWorkingStatus = qxtwsFinished;
        throw;
    }
    lock.lock();
}

// ---- The worker ----

void TQXWordEnumThread::Execute()
{
    fw::ScopeGuard finished([this] {
        {
            std::lock_guard lock(FLock);
            FThreadWorkingStatus = qxtwsFinished;
            FInStep = false;
        }
        FChanged.notify_all();
    });
    std::unique_lock lock(FLock);
    while (!Terminated()) {
        if (Delaying) {
            // The quiet period ends after 50 ms in which no further edit came.
            EditedWhileDelayed = false;
            FChanged.wait_for(lock, 50ms, [this] { return FThreadWorkingStatus == qxtwsFinishRequested; });
            Delaying = EditedWhileDelayed && FThreadWorkingStatus != qxtwsFinishRequested;
            continue;
        }
        switch (FThreadWorkingStatus) {
        case qxtwsPauseRequested:
            FThreadWorkingStatus = qxtwsPaused;
            FChanged.notify_all();
            [[fallthrough]];
        case qxtwsPaused:
            // The batch is kept: after the pause the worker goes on with it.
            FChanged.wait(lock, [this] { return FThreadWorkingStatus != qxtwsPaused; });
            break;
        case qxtwsFinishRequested:
            Terminate();
            break;
        case qxtwsWorking:
            FInStep = true;
            lock.unlock();
            Step();
            lock.lock();
            FInStep = false;
            FChanged.notify_all(); // for `Hold`
            break;
        default:
            FChanged.wait_for(lock, 10ms);
            break;
        }
    }
}

void TQXWordEnumThread::PostRequest()
{
    {
        std::lock_guard lock(FLock);
        FOutstanding = {&FSpare, false, false};
        FRequest = &FOutstanding;
    }
    FPosted = true;
    FChanged.notify_all();
    fw::TThread::Queue([this] { ServePending(); }, this);
}

void TQXWordEnumThread::WaitServed()
{
    std::unique_lock lock(FLock);
    FChanged.wait(lock, [this] { return FOutstanding.Done; });
    FRequest = nullptr;
    FPosted = false;
}

bool TQXWordEnumThread::IsStale(const TWork& work) const
{
    return work.BatchNo < FValidFrom.load(std::memory_order_relaxed);
}

void TQXWordEnumThread::NextBatch()
{
    // The batch after this one was asked for when this one began; it is usually there already.
    if (FPosted)
        WaitServed();
    else
        FSpare = {};
    std::swap(FWork, FSpare);
    // `FSpare` holds the finished results: they go back with the request for the batch after `FWork`.
    PostRequest();
    if (!FWork.Items.empty() && !IsStale(FWork))
        return;
    WaitServed();
    std::swap(FWork, FSpare);
    if (!FWork.Items.empty()) {
        FSpare = {};
        PostRequest();
    }
}

void TQXWordEnumThread::Step()
{
    if (FWork.Current >= FWork.Items.size() || IsStale(FWork)) {
        NextBatch();
        if (FWork.Items.empty()) {
            // The end of the document: the worker pauses itself.
            std::lock_guard lock(FLock);
            if (FThreadWorkingStatus == qxtwsWorking)
                FThreadWorkingStatus = qxtwsPauseRequested;
        }
        return;
    }
    TWorkItem& item = FWork.Items[FWork.Current];
    auto [offs, length] = GetNextWord(FWork);
    if (length == 0) {
        item.Done = true;
        ++FWork.Current;
        FWork.Started = false;
        return;
    }
    FWord.assign(item.Text, static_cast<std::size_t>(offs - 1), static_cast<std::size_t>(length));
    if (FWork.Events->IsWordMisspelledInStyle(item.StyleNo, FWord))
        item.Found.emplace_back(offs, length);
}

bool TQXWordEnumThread::IsDelimiter(const TWork& work, char16_t ch)
{
    if (ch < work.LatinDelimiters.size())
        return work.LatinDelimiters[ch];
    return work.Delimiters.find(ch) != TQXUnicodeString::npos;
}

std::pair<int, int> TQXWordEnumThread::GetNextWord(TWork& work)
{
    const TWorkItem& item = work.Items[work.Current];
    const TQXUnicodeString& text = item.Text;
    const int n = static_cast<int>(text.size());
    if (!work.Started) {
        work.Scan = std::clamp(item.ScanFrom, 0, n);
        work.Started = true;
    }
    auto isApostrophe = [&](char16_t ch) { return work.ApostropheInWord && QXU_IsApostrophe(ch); };
    auto isSeparator = [&](char16_t ch) { return isApostrophe(ch) || IsDelimiter(work, ch) || ch == u'&'; };
    auto endsWord = [&](int j) {
        const char16_t ch = text[static_cast<std::size_t>(j)];
        // An apostrophe in front of a delimiter or "&" stands at the word's end and is not part of it.
        if (isApostrophe(ch)) {
            if (j + 1 >= n)
                return true;
            const char16_t next = text[static_cast<std::size_t>(j) + 1];
            return IsDelimiter(work, next) || next == u'&';
        }
        return IsDelimiter(work, ch) || ch == u'&';
    };
    auto marked = [&](int offs) {
        return std::any_of(item.Marks.begin(), item.Marks.end(),
            [&](const std::pair<int, int>& m) { return m.first <= offs && offs < m.first + m.second; });
    };
    int i = work.Scan;
    for (;;) {
        while (i < n && isSeparator(text[static_cast<std::size_t>(i)]))
            ++i;
        if (i >= n) {
            work.Scan = n;
            return {0, 0};
        }
        int j = i;
        while (j < n && !endsWord(j))
            ++j;
        work.Scan = j;
        // With the existing marks kept, a marked word is neither asked again nor marked twice.
        if (item.CheckUnchecked && marked(i + 1)) {
            i = j;
            continue;
        }
        return {i + 1, j - i};
    }
}

} // namespace folian
