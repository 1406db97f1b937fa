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

namespace folian {

namespace {

using namespace std::chrono_literals;

/// A batch handed to the worker ends after this many items or characters, whichever comes first.
constexpr std::size_t BatchItems = 64;
constexpr std::size_t BatchChars = 16384;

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

/// Removes the item's misspelling marks that start at `fromOffs` or later, repainting where they were.
void RemoveMarks(TCustomQXData* data, int itemNo, TCustomQXItemInfo& item, int fromOffs)
{
    if (!item.WordPaintList)
        return;
    for (int i = item.WordPaintList->Count() - 1; i >= 0; --i) {
        const TQXWordPainter* painter = item.WordPaintList->Get(i);
        if (!IsMisspellMark(painter) || painter->StartOffs < fromOffs)
            continue;
        const int offs = painter->StartOffs;
        const int length = painter->Length;
        item.WordPaintList->Delete(i);
        InvalidateWord(data, itemNo, offs, length);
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
    RemoveMarks(data, itemNo, item, 0);
    item.ClearLiveSpellingResult();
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
    if (!FTaken.empty()) {
        CurQXData = FTaken.front().QXData;
        CurItemNo = FTaken.front().ItemNo;
        FTaken.clear();
    }
    ++FBatchNo;
    FResumeFrom = -1;
}

void TQXWordEnumThread::Reset(TCustomFolian* viewer)
{
    FFolian = viewer;
    if (!viewer)
        return;
    CurQXData = Root();
    CurItemNo = 0;
    FTaken.clear();
    ++FBatchNo;
    FResumeFrom = -1;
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
    FTaken.clear();
    ++FBatchNo;
    FResumeFrom = -1;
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
    DropTaken();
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
    FTaken.clear();
    TCustomQXData* root = Root();
    work.Events = root ? root->GetRootEvents() : nullptr;
    if (!work.Events)
        return;
    const TQXDataRootProperties* props = root->GetRootProperties();
    work.Delimiters = props ? props->Delimiters : TQXUnicodeString(QXDefaultDelimiters);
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
            if (CheckUnchecked)
                break;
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
    if (!taken.CheckUnchecked)
        RemoveMarks(data, itemNo, *item, taken.ScanFrom + 1);
    for (auto [offs, length] : result.Found) {
        item->AddMisspelling(offs, length);
        InvalidateWord(data, itemNo, offs, length);
    }
    item->ItemState += qxisSpellChecked;
    if (taken.CheckUnchecked)
        CheckUnchecked = false;
    return true;
}

void TQXWordEnumThread::ApplyResults(TWork& work)
{
    if (work.BatchNo != FBatchNo)
        return;
    std::size_t applied = 0;
    while (applied < FTaken.size() && applied < work.Items.size() && work.Items[applied].Done) {
        if (!ApplyItem(FTaken[applied], work.Items[applied])) {
            // Changed meanwhile: the walk takes it again.
            CurQXData = FTaken[applied].QXData;
            CurItemNo = FTaken[applied].ItemNo;
            FTaken.clear();
            ++FBatchNo;
            return;
        }
        ++applied;
    }
    FTaken.erase(FTaken.begin(), FTaken.begin() + static_cast<std::ptrdiff_t>(applied));
}

void TQXWordEnumThread::ServeRequest(TRequest& request)
{
    TWork& work = *request.Work;
    try {
        ApplyResults(work);
        if (!request.Last)
            TakeWork(work);
    } catch (const std::exception&) {
        // The worker finds no work and pauses; the walk stays where it was.
        work.Items.clear();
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
    // The worker's request lives on its stack until it sees this.
    request->Done = true;
    FChanged.notify_all();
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
    {
        std::unique_lock lock(FLock);
        if (FThreadWorkingStatus != qxtwsWorking)
            return;
        if (resetNexts) {
            NextQXData = nullptr;
            NextItemNo = -1;
            NextOffs = -1;
        }
        FThreadWorkingStatus = qxtwsPauseRequested;
        FChanged.notify_all();
        // In its quiet period the worker holds no results and pauses by itself when the period ends.
        if (!Delaying || ignoreDelayed) {
            // The main thread waits: the worker gets the processor ahead of the others meanwhile.
            SetPriority(fw::tpHigher);
            ServeUntil(
                lock, [this] { return FThreadWorkingStatus == qxtwsPaused || FThreadWorkingStatus == qxtwsFinished; });
        }
    }
    SetPriority(fw::tpLowest);
    if (resetNexts) {
        auto [posData, posItemNo] = Position();
        ClearItemResults(posData, posItemNo);
    }
    DropTaken();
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
            if (!FWork.Items.empty()) {
                lock.unlock();
                CallMain(FWork, true);
                lock.lock();
            }
            FWork = {};
            if (FThreadWorkingStatus == qxtwsPauseRequested) {
                FThreadWorkingStatus = qxtwsPaused;
                FChanged.notify_all();
            }
            FChanged.wait(lock, [this] { return FThreadWorkingStatus != qxtwsPaused; });
            break;
        case qxtwsFinishRequested:
            Terminate();
            break;
        case qxtwsWorking:
            lock.unlock();
            Step();
            lock.lock();
            break;
        default:
            FChanged.wait_for(lock, 10ms);
            break;
        }
    }
}

void TQXWordEnumThread::CallMain(TWork& work, bool last)
{
    TRequest request;
    request.Work = &work;
    request.Last = last;
    {
        std::lock_guard lock(FLock);
        FRequest = &request;
    }
    FChanged.notify_all();
    fw::TThread::Queue([this] { ServePending(); }, this);
    std::unique_lock lock(FLock);
    FChanged.wait(lock, [&] { return request.Done; });
    FRequest = nullptr;
}

void TQXWordEnumThread::Step()
{
    if (FWork.Current >= FWork.Items.size()) {
        CallMain(FWork, false);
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
    const TQXUnicodeString word
        = item.Text.substr(static_cast<std::size_t>(offs - 1), static_cast<std::size_t>(length));
    if (FWork.Events->IsWordMisspelledInStyle(item.StyleNo, word))
        item.Found.emplace_back(offs, length);
}

bool TQXWordEnumThread::IsDelimiter(const TWork& work, char16_t ch) const
{
    return ch == u'\t' || work.Delimiters.find(ch) != TQXUnicodeString::npos;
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
