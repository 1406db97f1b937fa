// Undoing and redoing steps: a step's records replayed newest first, the formatting they call for, group
// markers, typing runs one character at a time, and the walk of a list down to the matching group marker.

#include "editor/fmxQXUndo.h"

#include "editor/fmxFolianEdit.h"
#include "editor/fmxQXEditQXData.h"
#include "editor/fmxQXUndoInfos.h"
#include "foundation/fmxQXCoordFuncs.h"
#include "foundation/fmxQXStr.h"
#include "framework/core/fwScopeGuard.h"
#include "items/fmxQXItem.h"

#include <algorithm>
#include <exception>
#include <optional>
#include <utility>
#include <vector>

namespace folian {

namespace {

template <class T> bool Is(const TQXUndoInfos* step)
{
    return step && step->InheritsFrom(T::StaticClass());
}

/// What the records of a step ask of the formatting, and the item range they touch (first pass).
struct UndoScope {
    bool NeedFormat = false;
    bool StylesChanged = false;
    bool SuperFormat = false;
    int MinStart = 0;
    int MaxEnd = 0;
    int ItemsAdded = 0; ///< The total of `ItemsAdded` over the records.
    int FirstDrawItem = 0; ///< The paragraphs to format, in the records before the undo.
    int LastDrawItem = 0;
};

UndoScope Survey(const std::vector<TQXUndoInfo*>& newestFirst, TQXEditQXData& qxData)
{
    UndoScope scope;
    int itemCount = qxData.GetItemCount();
    int startItemNo = -1;
    int endItemNo = -1;
    int removed = 0; ///< By the undo of the newer records.
    bool inserts = false; ///< Some record's undo puts items back.
    bool removes = false; ///< Some record's undo takes items away.
    scope.MinStart = itemCount - 1;
    for (TQXUndoInfo* info : newestFirst) {
        scope.NeedFormat = scope.NeedFormat || info->RequiresFormat();
        scope.StylesChanged = scope.StylesChanged || info->ChangesStyles();
        scope.SuperFormat = scope.SuperFormat || info->RequiresSuperFormat();
        if (scope.ItemsAdded > 0)
            endItemNo += scope.ItemsAdded;
        info->GetItemsRange(startItemNo, endItemNo, qxData);
        int added = info->ItemsAdded();
        if (added > 0)
            endItemNo += added;
        scope.ItemsAdded += added;
        scope.MinStart = std::min(scope.MinStart, startItemNo);
        // The record numbers its items as they stand after the newer records are undone: before the undo,
        // whose records the range is found in, they may stand as many places further on as those removed.
        scope.MaxEnd = std::max(scope.MaxEnd, endItemNo + removed);
        if (added < 0)
            removed -= added;
        inserts = inserts || added > 0;
        removes = removes || added < 0;
    }
    if (scope.MaxEnd < scope.MinStart)
        std::swap(scope.MinStart, scope.MaxEnd);
    scope.MinStart = std::max(scope.MinStart, 0);
    scope.MaxEnd = std::max(scope.MaxEnd, scope.MinStart);
    if (scope.MaxEnd + scope.ItemsAdded < scope.MinStart)
        scope.MaxEnd = scope.MinStart - scope.ItemsAdded;
    if (scope.MaxEnd >= itemCount)
        scope.MaxEnd = itemCount - 1;

    int drawItemCount = qxData.DrawItems.Count();
    if (itemCount > 0 && drawItemCount > 0) {
        int offs = 0;
        // A hidden first item has no record of its own: the one above it begins its paragraph, the one below
        // may begin the next. Items put back at the first, or the items after those taken away there (a list
        // marker that began a paragraph), may continue the line of the item before, whose paragraph is then
        // formatted too.
        const int first = inserts || removes ? std::max(scope.MinStart - 1, 0) : scope.MinStart;
        qxData.Item2DrawItem(first, 1, scope.FirstDrawItem, offs, qxdpBetterAbove);
        qxData.Item2DrawItem(std::max(scope.MaxEnd, 0), 1, scope.LastDrawItem, offs, qxdpBetterBelow);
        if (scope.FirstDrawItem < 0)
            scope.FirstDrawItem = 0;
        if (scope.LastDrawItem < 0)
            scope.LastDrawItem = drawItemCount - 1;
        qxData.GetParaBoundsEx(scope.FirstDrawItem, scope.LastDrawItem, scope.FirstDrawItem, scope.LastDrawItem, false);
    }
    return scope;
}

/// The records are undone newest first. A modification of one item is bracketed by two terminators (the
/// closing one met first): inside the brackets no width is judged, and the opening one is handed the width
/// that the closing one measured before the whole modification.
struct ReplayResult {
    bool FullReformat = false;
    bool Repaginate = false;
    bool Gone = false; ///< A host's handler freed the document, and with it the step and its records.
};

/// The item of a record whose undo changes that one item alone, its place in the line included; -1 for others.
/// Records that insert or remove one item keep the section width through the primitives themselves.
int SingleItemChangeOf(const TQXUndoInfo& info)
{
    const fw::TClassInfo* cls = info.ClassType();
    if (cls == TQXUndoInsertSubstringInfo::StaticClass() || cls == TQXUndoDeleteSubstringInfo::StaticClass()
        || cls == TQXUndoChangeTextInfo::StaticClass() || cls == TQXUndoStyleNoInfo::StaticClass())
        return static_cast<const TQXUndoItemNoInfo&>(info).ItemNo;
    return -1;
}

bool KeepsSectionWidthItself(const TQXUndoInfo& info)
{
    const fw::TClassInfo* cls = info.ClassType();
    return cls == TQXUndoDeleteItemInfo::StaticClass() || cls == TQXUndoInsertItemInfo::StaticClass();
}

ReplayResult Replay(
    const TQXUndoInfos& step, const std::vector<TQXUndoInfo*>& newestFirst, TQXEditQXData& qxData, bool& needFormat)
{
    ReplayResult result;
    fw::Weak<TQXEditQXData> alive(&qxData);
    int depth = 0;
    float outerOldW = 0;
    // The records of a long paragraph's merge ask for the width of its section one by one.
    TQXKeptSectionWidth keep(qxData);
    for (TQXUndoInfo* info : newestFirst) {
        if (depth == 0)
            result.FullReformat = needFormat && (result.FullReformat || info->RequiresFullReformat1(qxData));
        result.Repaginate = result.Repaginate || info->RequiresRepagination(qxData);
        if (TQXUndoModifyItemTerminator* bracket = info->AsModifyItemTerminator()) {
            if (!bracket->Opening) {
                if (depth == 0)
                    outerOldW = bracket->OldW;
                ++depth;
            } else if (--depth == 0) {
                bracket->OldW = outerOldW;
            }
        }
        if (info->RequiresFormattedDocBefore()) {
            qxData.Format(false, false, nullptr);
            needFormat = false;
        }
        const int changedItemNo = SingleItemChangeOf(*info);
        const float widthBefore = changedItemNo >= 0 ? qxData.KeptSectionItemWidth(changedItemNo) : -1.f;
        info->Undo(qxData);
        if (!alive) {
            result.Gone = true;
            return result;
        }
        if (step.Dropped())
            break;
        if (changedItemNo >= 0)
            qxData.SectionItemChanged(changedItemNo, widthBefore);
        else if (!KeepsSectionWidthItself(*info))
            qxData.ForgetSectionWidth();
        if (depth == 0)
            result.FullReformat = needFormat && (result.FullReformat || info->RequiresFullReformat2(qxData));
    }
    return result;
}

/// Formats what the undo changed: the paragraphs, or the whole document when its width may have changed.
void FormatAfterUndo(TQXEditQXData& qxData, const UndoScope& scope, bool fullReformat)
{
    bool partial
        = !fullReformat || QXEqualCoords(qxData.DocumentWidth, qxData.CalculateMinDocWidthPlus(0, nullptr, nullptr));
    if (partial && qxData.DrawItems.Count() > 0 && qxData.GetItemCount() > 0)
        qxData.FormatParas(scope.FirstDrawItem, scope.LastDrawItem, scope.ItemsAdded, false);
    else
        qxData.Format(false, false, nullptr);
}

/// Leaves the document without a caret. While its formatting is held off (a temporary editor replaying the
/// steps of a cell), its lines and the caret's positions on them may still name the items from before the
/// undo, so the step's caret has no line to stand on until the document is formatted again.
void ForgetCaret(TQXEditQXData& qxData)
{
    qxData.CharEnds.Clear();
    qxData.CaretDrawItemNo = -1;
    qxData.CaretOffs = -1;
}

} // namespace

// ---- One step ----

void TQXUndoInfos::Undo(TQXEditQXData& qxData, bool reformat)
{
    qxData.BeginRedoSequence(UndoType, Caption);
    PerformUndo(qxData, reformat);
}

void TQXUndoInfos::Redo(TQXEditQXData& qxData, bool reformat)
{
    qxData.BeginNamedUndoSequence(UndoType, Caption, true);
    PerformUndo(qxData, reformat);
}

void TQXUndoInfos::PerformUndo(TQXEditQXData& qxData, bool reformat)
{
    // A host's handler may close the editor, which frees the document with its history, this step included:
    // then nothing more is done, and nothing of either is touched.
    fw::Weak<TQXEditQXData> alive(&qxData);
    TCustomQXData* absRoot = qxData.GetAbsoluteRootData();
    fw::Weak<TCustomQXData> rootAlive(absRoot);
    bool hadNoAdjustment = absRoot->State.Has(qxstNoStyleTemplateAdjustment);
    absRoot->State.Include(qxstNoStyleTemplateAdjustment);
    fw::ScopeGuard restoreState([&] {
        if (TCustomQXData* root = rootAlive.Get(); root && !hadNoAdjustment)
            root->State.Exclude(qxstNoStyleTemplateAdjustment);
    });
    if (FInfos.empty())
        return;
    qxData.Deselect(nullptr, true);
    if (!alive)
        return;

    // Records only ever reverse their own change; none adds a record to the step that holds it.
    std::vector<TQXUndoInfo*> newestFirst;
    newestFirst.reserve(FInfos.size());
    for (auto it = FInfos.rbegin(); it != FInfos.rend(); ++it)
        newestFirst.push_back(it->get());

    UndoScope scope = Survey(newestFirst, qxData);
    bool needFormat = scope.NeedFormat;
    ReplayResult replay = Replay(*this, newestFirst, qxData, needFormat);
    if (replay.Gone)
        return;
    if (FDropped) {
        // The document these records describe is gone; what the host put in its place is the host's.
        qxData.Invalidate();
        return;
    }

    if (qxData.GetItemCount() > 0) {
        qxData.AdjustInItemsRange(scope.MinStart);
        qxData.AdjustInItemsRange(scope.MaxEnd);
        int first = scope.MinStart;
        int last = scope.MaxEnd;
        qxData.ExpandToParaSection(scope.MinStart, scope.MaxEnd, first, last);
        for (int i = first; i <= last; ++i)
            qxData.GetItem(i)->ClearLiveSpellingResult();
        qxData.LaterSetBackLiveSpellingTo(first, 0, false);
    }
    restoreState.Dismiss();
    if (!hadNoAdjustment)
        absRoot->State.Exclude(qxstNoStyleTemplateAdjustment);

    if (reformat && needFormat)
        FormatAfterUndo(qxData, scope, replay.FullReformat);
    // The step's caret goes first: the host hears of it.
    const int caretItemNo = CaretItemNo;
    const int caretOffs = CaretOffs;
    if (alive && qxData.State.Has(qxstSkipFormatting))
        ForgetCaret(qxData);
    else if (alive && !qxData.GetInplaceEditor())
        qxData.SetSelectionBounds(caretItemNo, caretOffs, caretItemNo, caretOffs);
    if (!alive)
        return;
    qxData.Invalidate();
    if (scope.SuperFormat && absRoot->InheritsFrom(TCustomQXFormattedData::StaticClass())) {
        auto* root = static_cast<TCustomQXFormattedData*>(absRoot);
        root->Format_(true, true, true, 0, root->GetFormatCanvas(), nullptr, false, false, false, false, false);
        if (!alive)
            return;
    }
    if (replay.Repaginate)
        if (IQXPaginexInterface* host = qxData.GetPaginexInterface())
            host->Repaginate();
    if (!alive)
        return;
    qxData.DoAfterFormatAndCaretPositioning(true);
    if (alive && scope.StylesChanged)
        qxData.CallStyleChangeEvents();
}

// ---- Group markers ----

void TQXUndoInfosBegin2::Undo(TQXEditQXData& qxData, bool /*reformat*/)
{
    qxData.EndRedoGroup2(UndoType, Caption);
}

void TQXUndoInfosBegin2::Redo(TQXEditQXData& qxData, bool /*reformat*/)
{
    qxData.EndUndoGroup2(UndoType, Caption);
}

void TQXUndoInfosEnd2::Undo(TQXEditQXData& qxData, bool /*reformat*/)
{
    qxData.BeginRedoGroup2(UndoType, Caption);
}

void TQXUndoInfosEnd2::Redo(TQXEditQXData& qxData, bool /*reformat*/)
{
    qxData.BeginUndoGroup2(UndoType, Caption);
}

bool TQXUndoList::AddBeginGroup2(TQXUndoType undoType, const TQXUnicodeString& caption, int caretItemNo, int caretOffs,
    TCustomFolianEdit* /*editor*/)
{
    if (Limit >= 0 || FClearedDuringWalk)
        return false;
    FSteps.push_back(fw::Make<TQXUndoInfosBegin2>(undoType, caption, caretItemNo, caretOffs));
    return true;
}

bool TQXUndoList::AddEndGroup2(TQXUndoType undoType, const TQXUnicodeString& caption, int caretItemNo, int caretOffs,
    TCustomFolianEdit* /*editor*/)
{
    if (Limit >= 0 || FClearedDuringWalk)
        return false;
    FSteps.push_back(fw::Make<TQXUndoInfosEnd2>(undoType, caption, caretItemNo, caretOffs));
    return true;
}

// ---- Undoing and redoing the newest step or group ----

void TQXUndoList::Undo(TQXEditQXData& qxData)
{
    Walk(qxData, false);
}

void TQXUndoList::Redo(TQXEditQXData& qxData)
{
    Walk(qxData, true);
}

namespace {

/// Where a list stands: an undo that changes nothing leaves it alike.
struct ListMark {
    int Count = 0;
    const TQXUndoInfos* Last = nullptr;
    int CaretOffs = 0;
    friend bool operator==(const ListMark&, const ListMark&) = default;
};

ListMark MarkOf(const TQXUndoList* list)
{
    if (!list)
        return {};
    const TQXUndoInfos* last = list->Last();
    return {list->Count(), last, last ? last->CaretOffs : 0};
}

/// Where the lists of `editor` and of the editors open in place below it stand: an editor's undo may go on
/// in a cell editor that it opens.
std::vector<ListMark> ChainMarkOf(TCustomFolianEdit* editor, bool redo)
{
    std::vector<ListMark> marks;
    for (; editor; editor = editor->GetInplaceEdit()) {
        TQXEditQXData* data = editor->EditData();
        marks.push_back(MarkOf(!data ? nullptr : redo ? data->RedoList.get() : data->UndoList.get()));
    }
    return marks;
}

/// Undoes (or redoes) every open cell editor below `control` completely, the innermost first. An editor whose
/// host refuses the change makes no progress, and is then left as it is.
void UndoInplaceEditors(TCustomFolianEdit& control, bool redo)
{
    std::vector<fw::Weak<TCustomFolianEdit>> chain;
    for (TCustomFolianEdit* editor = control.GetInplaceEdit(); editor; editor = editor->GetInplaceEdit())
        chain.emplace_back(editor);
    for (auto it = chain.rbegin(); it != chain.rend(); ++it)
        for (;;) {
            TCustomFolianEdit* editor = it->Get();
            if (!editor || (redo ? editor->RedoAction() : editor->UndoAction()) == qxutNone)
                break;
            const std::vector<ListMark> before = ChainMarkOf(editor, redo);
            if (redo)
                editor->DoRedo(false);
            else
                editor->DoUndo(false);
            if (!it->Get() || ChainMarkOf(it->Get(), redo) == before)
                break;
        }
}

/// Puts what the open cell editors below `control` recorded into their opposite lists (the redo lists while
/// undoing) into the same list of the editor that holds each, the innermost first. The history that the walk
/// writes then holds the cell's steps where the walk met them, inside the group.
void MergeInplaceHistories(TCustomFolianEdit& control, bool redo)
{
    std::vector<fw::Weak<TCustomFolianEdit>> chain;
    for (TCustomFolianEdit* editor = control.GetInplaceEdit(); editor; editor = editor->GetInplaceEdit())
        chain.emplace_back(editor);
    for (auto it = chain.rbegin(); it != chain.rend(); ++it)
        if (TCustomFolianEdit* editor = it->Get())
            editor->MergeHistoryIntoParent(!redo);
}

} // namespace

void TQXUndoList::Walk(TQXEditQXData& qxData, bool redo)
{
    if (FSteps.empty())
        throw EFolianError(errQXUndoEmptyBuffer);
    // A host's handler may clear the history while a record is undone: neither the list being walked nor
    // those being written (the document's own two, when this one is a cell editor's kept steps) may free a
    // step until the walk is over.
    std::vector<fw::Weak<TQXUndoList>> written;
    for (TQXUndoList* list : {qxData.UndoList.get(), static_cast<TQXUndoList*>(qxData.RedoList.get())})
        if (list && list != this) {
            list->EnterWalk();
            written.emplace_back(list);
        }
    EnterWalk();
    // A host's handler may close the editor, which frees its document and this list with it.
    fw::Weak<TQXUndoList> self(this);
    auto leave = [&] {
        for (auto& link : written)
            if (TQXUndoList* list = link.Get())
                list->LeaveWalk();
        if (self)
            LeaveWalk();
    };
    try {
        WalkSteps(qxData, redo);
    } catch (...) {
        auto error = std::current_exception();
        try {
            leave();
        } catch (...) {
        }
        std::rethrow_exception(error);
    }
    leave();
}

void TQXUndoList::WalkSteps(TQXEditQXData& qxData, bool redo)
{
    TCustomFolianEdit& control = qxData.Editor();
    // Closing the editor frees the document, and this list with it.
    fw::Weak<TCustomFolianEdit> controlAlive(&control);
    fw::Weak<TQXEditQXData> dataAlive(&qxData);
    fw::Weak<TQXUndoList> self(this);
    bool updating = false;
    fw::ScopeGuard resume([&] {
        if (TCustomFolianEdit* editor = controlAlive.Get(); editor && updating)
            editor->EndUpdate();
    });
    // Inside a group, steps that go back to a cell editor are finished here, not by a message later.
    std::optional<TQXEditQXData::TGroupWalk> inGroup;
    int depth = 0;
    // A group whose begin marker is missing ends where the list does.
    while (!FSteps.empty()) {
        TQXUndoInfos* step = Last();
        bool reformat = FReformatLock <= 0;
        try {
            if (redo)
                step->Redo(qxData, reformat);
            else
                step->Undo(qxData, reformat);
        } catch (...) {
            // The step is half undone and its records may have handed their items back: replaying it
            // would corrupt the document, so the history goes.
            auto error = std::current_exception();
            if (dataAlive) {
                if (qxData.UndoList)
                    qxData.UndoList->Clear();
                if (qxData.RedoList)
                    qxData.RedoList->Clear();
                try {
                    qxData.Format(false, false, nullptr);
                    qxData.Invalidate();
                } catch (...) {
                }
            }
            std::rethrow_exception(error);
        }
        if (!self || !dataAlive)
            return;
        // A host's handler cleared the document: the walk has nothing left to stand on.
        if (step->Dropped())
            break;
        if (Is<TQXUndoInfosEnd2>(step)) {
            if (++depth == 1) {
                control.BeginUpdate();
                updating = true;
                if (!inGroup)
                    inGroup.emplace(qxData);
            }
        } else if (Is<TQXUndoInfosBegin2>(step) && depth > 0) {
            --depth;
        }
        Pop();
        if (depth == 0)
            break;
        UndoInplaceEditors(control, redo);
        if (!self || !dataAlive)
            return;
        MergeInplaceHistories(control, redo);
        if (!self || !dataAlive)
            return;
    }
}

} // namespace folian
