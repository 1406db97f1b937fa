#include "editor/fmxQXUndo.h"

#include "editor/fmxFolianEdit.h"

#include "formatting/fmxCQXFData.h"
#include "foundation/fmxQXStr.h"
#include "framework/core/fwList.h"

namespace folian {

namespace {

IQXPaginexInterface* PaginexOf(TCustomQXFormattedData* qxData)
{
    return qxData ? qxData->GetPaginexInterface() : nullptr;
}

fw::TControl* AsControl(TCustomFolianEdit* editor)
{
    return editor;
}

bool IsMarker(const TQXUndoInfos* step)
{
    return step && step->InheritsFrom(TQXUndoInfosBeginOrEnd2::StaticClass());
}

/// A step that holds one typing record and must take nothing else.
bool IsTypingStep(const TQXUndoInfos* step)
{
    return step && step->Count() == 1 && step->First()->Action == qxuTyping;
}

} // namespace

// ---- TQXUndoInfo ----

TCustomQXFormattedData* TQXUndoInfo::GetUndoListOwnerQXData() const
{
    TQXUndoList* list = UndoList();
    return list ? list->QXData() : nullptr;
}

// ---- TQXUndoInfos ----

TQXUndoInfo* TQXUndoInfos::Items(int index) const
{
    if (index < 0 || index >= Count())
        fw::detail::RaiseListIndexError(index);
    return FInfos[static_cast<std::size_t>(index)].get();
}

bool TQXUndoInfos::CanDelete() const
{
    TQXUndoInfo* first = First();
    return !first || first->IsExhausted();
}

void TQXUndoInfos::ChangeUndoList(TQXUndoList* list)
{
    for (auto& info : FInfos)
        info->SetUndoList(list);
}

// ---- TQXUndoList ----

TQXUndoList::TQXUndoList(TCustomQXFormattedData* qxData) : FQXData(qxData) { }

TQXUndoList::~TQXUndoList() = default;

TQXUndoInfos* TQXUndoList::Items(int index) const
{
    if (index < 0 || index >= Count())
        fw::detail::RaiseListIndexError(index);
    return FSteps[static_cast<std::size_t>(index)].get();
}

void TQXUndoList::Clear()
{
    if (FWalks > 0) {
        FClearedDuringWalk = true;
        while (!FSteps.empty()) {
            FSteps.back()->FDropped = true;
            FDropped.push_back(std::move(FSteps.back()));
            FSteps.pop_back();
        }
        return;
    }
    // Newest first, as the steps were made; a record's clean-up may still look at the list.
    while (!FSteps.empty())
        FSteps.pop_back();
}

void TQXUndoList::LeaveWalk()
{
    if (--FWalks > 0)
        return;
    FClearedDuringWalk = false;
    // Moved out first: freeing a record raises item events, whose handler may clear the list again.
    auto dropped = std::move(FDropped);
    FDropped.clear();
    while (!dropped.empty())
        dropped.pop_back();
}

void TQXUndoList::Delete(int index)
{
    Items(index);
    FSteps.erase(FSteps.begin() + index);
}

fw::Owned<TQXUndoInfos> TQXUndoList::ExtractLast()
{
    if (FSteps.empty())
        return nullptr;
    auto step = std::move(FSteps.back());
    FSteps.pop_back();
    return step;
}

bool TQXUndoList::BeginItem(
    TQXUndoType undoType, const TQXUnicodeString& caption, int caretItemNo, int caretOffs, TCustomFolianEdit* editor)
{
    if (Limit == 0 || FClearedDuringWalk)
        return false;
    // In group mode the records go on into the newest step, unless that step is typing.
    if (GroupModeCount > 0 && !FSteps.empty() && !IsTypingStep(Last()))
        return true;
    OpenStep(undoType, caption, caretItemNo, caretOffs, editor);
    return true;
}

void TQXUndoList::OpenStep(
    TQXUndoType undoType, const TQXUnicodeString& caption, int caretItemNo, int caretOffs, TCustomFolianEdit* editor)
{
    TQXUnicodeString stepCaption = caption;
    // An empty newest step is replaced first, lending the new one its caret and caption; only then is the
    // list trimmed, so that a step that merely replaces an empty one drops nothing.
    if (TQXUndoInfos* last = Last(); last && last->IsEmpty()) {
        caretItemNo = last->CaretItemNo;
        caretOffs = last->CaretOffs;
        stepCaption = last->Caption;
        FSteps.pop_back();
    }
    if (Limit > 0)
        while (Count() >= Limit && !FSteps.empty())
            FSteps.pop_front();
    FSteps.push_back(fw::Make<TQXUndoInfos>(undoType, std::move(stepCaption), caretItemNo, caretOffs));
    if (IQXPaginexInterface* host = PaginexOf(QXData()))
        host->UndoStepAdded(AsControl(editor));
}

void TQXUndoList::EndItem(TCustomFolianEdit* editor)
{
    // In group mode the step belongs to the group: dropped while empty, the group's later records would join
    // the step before it.
    if (GroupModeCount > 0)
        return;
    if (TQXUndoInfos* last = Last(); last && last->IsEmpty()) {
        FSteps.pop_back();
        if (IQXPaginexInterface* host = PaginexOf(QXData()))
            host->UndoStepDropped(AsControl(editor));
    }
}

TQXUndoType TQXUndoList::CurrentUndoType() const
{
    TQXUndoInfos* last = Last();
    return last ? last->UndoType : qxutNone;
}

TQXUnicodeString TQXUndoList::CurrentUndoCaption() const
{
    TQXUndoInfos* last = Last();
    return last ? last->Caption : TQXUnicodeString();
}

bool TQXUndoList::CanAddInfo() const
{
    TQXUndoInfos* last = Last();
    return last && !FClearedDuringWalk && !IsMarker(last) && !IsTypingStep(last);
}

void TQXUndoList::CheckAddInfo() const
{
    TQXUndoInfos* last = Last();
    if (!last || IsMarker(last))
        throw EFolianError(errQXUndoEmpty);
    if (IsTypingStep(last))
        throw EFolianError(errQXUndoAdd);
}

TQXUndoInfo& TQXUndoList::AddInfo(fw::Owned<TQXUndoInfo>&& info, TCustomFolianEdit* /*editor*/)
{
    CheckAddInfo();
    TQXUndoInfo& added = *info;
    added.SetUndoList(this);
    Last()->Add(std::move(info));
    return added;
}

void TQXUndoList::AddInfoIfPossible(fw::Owned<TQXUndoInfo> info, TCustomFolianEdit* /*editor*/)
{
    // A refused record is simply freed with `info`; a marker takes no records either.
    if (!info || !CanAddInfo())
        return;
    info->SetUndoList(this);
    Last()->Add(std::move(info));
}

void TQXUndoList::AddInfos(fw::Owned<TQXUndoInfos> infos, TCustomFolianEdit* /*editor*/)
{
    if (!infos || FClearedDuringWalk)
        return;
    infos->ChangeUndoList(this);
    FSteps.push_back(std::move(infos));
}

void TQXUndoList::PopIfEmpty()
{
    if (GroupModeCount <= 0)
        if (TQXUndoInfos* last = Last(); last && last->IsEmpty())
            FSteps.pop_back();
}

void TQXUndoList::Pop()
{
    TQXUndoInfos* last = Last();
    if (!last)
        return;
    if (last->CanDelete())
        FSteps.pop_back();
    else
        last->CaretOffs += last->First()->KeptStepCaretShift();
}

void TQXUndoList::SetUndoGroupMode(bool groupUndo, TCustomFolianEdit* /*editor*/)
{
    GroupModeCount += groupUndo ? 1 : -1;
}

} // namespace folian
