// The viewer's side of animated pictures: the animation mode, playing and stopping, and the one timer
// that serves every animator of the document. The animators themselves are in fmxQXAnimator.

#include "viewer/fmxFolian.h"

#include "items/fmxQXItem.h"
#include "viewer/fmxQXAnimator.h"

namespace folian {

// ---- The root document's list ----

bool TFolianQXData::AllowAnimation()
{
    return IsRoot() ? FFolian->AnimationMode() != qxaniDisabled : Inherited::AllowAnimation();
}

void TFolianQXData::InsertAnimator(TQXAnimator*& animator)
{
    if (!IsRoot()) {
        Inherited::InsertAnimator(animator);
        return;
    }
    if (!FAnimatorList)
        FAnimatorList = std::make_unique<TQXAnimatorList>();
    // The list is created on the first insertion, so a document without animated pictures has
    // none. StartAnimation returns early if the list is already active; a shorter interval that
    // comes with the new animator is then picked up on the next timer tick.
    FAnimatorList->Add(animator);
    if (PlayingAnimation)
        FFolian->StartAnimation();
}

void TFolianQXData::ResetAniBackground()
{
    if (!IsRoot())
        Inherited::ResetAniBackground();
    else if (FAnimatorList)
        FAnimatorList->ResetBackground();
}

void TFolianQXData::FreeAnimators()
{
    // InsertAnimator creates the list for a root document alone, so for a nested document this
    // returns here.
    if (!FAnimatorList)
        return;
    FAnimatorList->FreeAnimators();
    FAnimatorList.reset();
}

// ---- The viewer ----

void TCustomFolian::SetAnimationMode(TQXAnimationMode value)
{
    if (value == FAnimationMode)
        return;
    // The mode is stored before the items are walked, because AllowAnimation reads it from the
    // viewer and must see the new value.
    FAnimationMode = value;
    if (value == qxaniDisabled) {
        KillAnimators();
        return;
    }
    int unused = 0;
    FQXData->EnumItems([](TCustomQXData* data, int itemNo, int&, const TQXUnicodeString&,
                           bool&) { data->GetItem(itemNo)->UpdateAnimator(data); },
        unused, {});
}

void TCustomFolian::StartAnimation()
{
    if (!FQXData)
        return;
    // The request is recorded before the list is checked. With no animators yet nothing starts,
    // but InsertAnimator sees the flag and calls back here when the first one arrives.
    FQXData->PlayingAnimation = true;
    TQXAnimatorList* list = FQXData->AnimatorList();
    if (!list || list->IsEmpty() || list->Active)
        return;
    list->Active = true;
    // Remembers the interval the timer is about to get, so that the first tick re-arms it only if
    // the interval has changed since.
    list->LastMinInterval = list->MinInterval;
    ActivateAnimationTimer();
}

void TCustomFolian::StopAnimation()
{
    if (!FQXData)
        return;
    FQXData->PlayingAnimation = false;
    TQXAnimatorList* list = FQXData->AnimatorList();
    if (!list || !list->Active)
        return;
    list->Active = false;
    DeactivateAnimationTimer();
}

void TCustomFolian::KillAnimators()
{
    // Stopping must come first: StopAnimation needs the list to clear Active and drop the timer.
    // With the list already freed it would return before reaching the timer.
    StopAnimation();
    if (FQXData)
        FQXData->FreeAnimators();
}

void TCustomFolian::ResetAnimation()
{
    if (TQXAnimatorList* list = FQXData ? FQXData->AnimatorList() : nullptr)
        list->Reset();
}

void TCustomFolian::ActivateAnimationTimer()
{
    TQXAnimatorList* list = FQXData ? FQXData->AnimatorList() : nullptr;
    if (!FAnimationTimer) {
        FAnimationTimer = fw::Make<fw::TTimer>();
        FAnimationTimer->OnTimer = fw::TNotifyEvent(this, &TCustomFolian::DoOnAnimationTimer);
    }
    // An existing timer is reused and only gets the new interval. Without a list it gets the
    // largest int, which in practice means no tick.
    FAnimationTimer->SetInterval(list ? list->MinInterval : INT_MAX);
    FAnimationTimer->SetEnabled(true);
}

void TCustomFolian::DeactivateAnimationTimer()
{
    // May run inside the timer's own tick: the tick touches nothing of the timer after it returns.
    if (FAnimationTimer)
        fw::DeleteLater(fw::Owned<fw::TObject>(FAnimationTimer.release()));
}

void TCustomFolian::DoOnAnimationTimer(fw::TObject* /*sender*/)
{
    TQXAnimatorList* list = FQXData ? FQXData->AnimatorList() : nullptr;
    if (!list || list->IsEmpty()) {
        DeactivateAnimationTimer();
        return;
    }
    list->TimerEvent();
    // A tick can change the shortest interval. If the timer was armed with 100 and MinInterval is
    // now 40, it is re-armed with 40 and 40 is remembered, so the next tick leaves it alone unless
    // the value moves again.
    if (list->LastMinInterval != list->MinInterval) {
        ActivateAnimationTimer();
        list->LastMinInterval = list->MinInterval;
    }
}

} // namespace folian
