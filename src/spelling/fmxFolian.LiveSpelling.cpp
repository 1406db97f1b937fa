// Live spelling as the viewer drives it: when its thread is made, restarted, paused, resumed, redirected
// and finished, and how the marks of items follow typing. The thread itself is in fmxQXThread.cpp.

#include "viewer/fmxFolian.h"

#include "framework/core/fwMemory.h"
#include "items/fmxQXItem.h"
#include "items/fmxQXWordPainters.h"
#include "spelling/fmxQXThread.h" // the viewer makes and owns the thread

namespace folian {

void TCustomFolian::TWordEnumThreadFree::operator()(TQXWordEnumThread* thread) const noexcept
{
    fw::Owned<TQXWordEnumThread> owned(thread);
}

namespace {

bool HasMisspellMark(const TCustomQXItemInfo& item)
{
    if (!item.WordPaintList)
        return false;
    for (const TQXWordPainter* painter : *item.WordPaintList)
        if (painter->InheritsFrom(TQXWordMisspellPainter::StaticClass()))
            return true;
    return false;
}

/// Items with marks above which clearing them all joins the freed blocks at once (`fw::JoinFreedBlocks`),
/// rather than leave that to the next key.
constexpr int ManyMarkedItems = 1000;

/// Clears the live-spelling result of every item, nested documents included; true when a mark went.
bool ClearAllResults(TCustomQXData& qxData)
{
    int removed = 0;
    qxData.EnumItems(
        [](TCustomQXData* data, int itemNo, int& count, const TQXUnicodeString&, bool&) {
            TCustomQXItemInfo* item = data->GetItem(itemNo);
            if (HasMisspellMark(*item))
                ++count;
            item->ClearLiveSpellingResult();
        },
        removed, {});
    if (removed > ManyMarkedItems)
        fw::JoinFreedBlocks();
    return removed > 0;
}

} // namespace

void TCustomFolian::StartLiveSpelling()
{
    TQXDataRootEvents* events = FQXData->GetRootEvents();
    if (!Flags.Has(qxflRoot) || !FStyle || !events || !events->CanCheckSpelling())
        return;
    // A thread that ended (its checker raised) cannot go on: a new one takes over.
    if (FWordEnumThread && FWordEnumThread->WorkingStatus() == qxtwsFinished)
        FWordEnumThread.reset();
    if (FWordEnumThread)
        FWordEnumThread->Pause(true, true);
    else
        FWordEnumThread.reset(QXWordEnumThreadClass.Create().release());
    if (ClearAllResults(*FQXData))
        FullInvalidate();
    FWordEnumThread->Reset(this);
    FWordEnumThread->DoContinueCheck();
}

void TCustomFolian::ClearLiveSpellingResults()
{
    if (!FWordEnumThread)
        return;
    DisposeLiveSpelling();
    ClearAllResults(*FQXData);
    FullInvalidate();
}

void TCustomFolian::DisposeLiveSpelling()
{
    if (!FWordEnumThread)
        return;
    // A thread that could not be finished was never started: freeing it is safe all the same.
    try {
        FWordEnumThread->Finish();
    } catch (const std::exception&) {
    }
    FWordEnumThread.reset();
}

void TCustomFolian::ResumeLiveSpelling()
{
    if (!FWordEnumThread)
        return;
    FWordEnumThread->Pause(false, false);
    FWordEnumThread->ContinueCheck();
}

void TCustomFolian::LiveSpellingValidateWord(const TQXUnicodeString& aWord)
{
    int removed = 0;
    FQXData->EnumItems(
        [&aWord](TCustomQXData* data, int itemNo, int& count, const TQXUnicodeString&, bool&) {
            if (data->GetItemStyle(itemNo) >= 0
                && data->GetItem(itemNo)->ValidateMisspelledWord(data->GetItemTextW(itemNo), aWord))
                ++count;
        },
        removed, {});
    if (removed > 0)
        FullInvalidate();
}

void TCustomFolian::AdjustLiveSpellingOnKeyPress(TCustomQXData* qxData, int itemNo, int index, TQXUnicodeChar ch)
{
    TQXWordEnumThread* thread = GetRootWordEnumThread();
    if (!thread || !qxData || !thread->IsChecked(qxData->GetSourceQXData(), itemNo))
        return;
    const TQXUnicodeString text = qxData->GetItemTextW(itemNo);
    if (qxData->GetItem(itemNo)->AdjustWordPaintersOnInsert(index, text, ch, qxData)) {
        thread->HasModifiedWord = false;
        thread->CheckUnchecked = true;
        thread->LaterSetBackTo(qxData->GetSourceQXData(), itemNo, 0);
    } else
        thread->HasModifiedWord = true;
}

void TCustomFolian::AdjustLiveSpellingOnDelete(TCustomQXData* qxData, int itemNo, int index, int count)
{
    TQXWordEnumThread* thread = GetRootWordEnumThread();
    if (!thread || !qxData || !thread->IsChecked(qxData->GetSourceQXData(), itemNo))
        return;
    if (qxData->GetItem(itemNo)->AdjustWordPaintersOnDelete(index, count)) {
        thread->HasModifiedWord = false;
        thread->CheckUnchecked = true;
        thread->LaterSetBackTo(qxData->GetSourceQXData(), itemNo, 0);
    } else
        thread->HasModifiedWord = true;
}

void TCustomFolian::LiveSpellingCheckCurrentItem(TCustomQXData* qxData, int itemNo)
{
    TQXWordEnumThread* thread = GetRootWordEnumThread();
    if (!thread || !qxData || !thread->HasModifiedWord)
        return;
    thread->Pause(true, false);
    thread->HasModifiedWord = false;
    thread->CheckUnchecked = true;
    thread->LaterSetBackTo(qxData->GetSourceQXData(), itemNo, 0);
    thread->ContinueCheck();
}

void TCustomFolian::LaterSetBackLiveSpellingTo(TCustomQXData* qxData, int itemNo, int offs)
{
    if (TQXWordEnumThread* thread = GetRootWordEnumThread(); thread && qxData)
        thread->LaterSetBackTo(qxData->GetSourceQXData(), itemNo, offs);
}

void TCustomFolian::RemoveQXDataFromLiveSpelling(TCustomQXData* qxData)
{
    if (TQXWordEnumThread* thread = GetRootWordEnumThread())
        thread->RemoveQXData(qxData);
}

void TCustomFolian::SetSpellingCheckEvent(const TQXSpellingCheckEvent& event)
{
    ChangeSpellingCheck([&] { Events.OnSpellingCheck = event; });
}

void TCustomFolian::ChangeSpellingCheck(const std::function<void()>& change)
{
    // The worker asks at every word: it stands still during the change, and a call under way ends first,
    // since what it calls may go as soon as this returns. It is the worker of the whole document, which a
    // table cell's editor shares.
    TQXWordEnumThread* thread = GetRootWordEnumThread();
    const bool working = thread && thread->Hold();
    try {
        change();
    } catch (...) {
        if (working)
            thread->DoContinueCheck();
        throw;
    }
    if (working)
        thread->DoContinueCheck();
}

bool TCustomFolian::IsLiveSpellingCheckEventAssigned()
{
    return static_cast<bool>(Events.OnSpellingCheck);
}

TQXWordEnumThread* TCustomFolian::GetRootWordEnumThread()
{
    if (!FQXData)
        return nullptr;
    auto* root = dynamic_cast<TFolianQXData*>(FQXData->GetAbsoluteRootData());
    return root ? root->Viewer().FWordEnumThread.get() : nullptr;
}

} // namespace folian
