// Typing runs: one undo step for a run of characters typed one after another in one item, undone and redone
// one character at a time.

#include "editor/fmxQXUndo.h"

#include "editor/fmxQXEditQXData.h"
#include "editor/fmxQXUndoInfos.h"
#include "foundation/fmxQXCoordFuncs.h"

namespace folian {

namespace {

template <class T> T* As(TQXUndoInfo* info)
{
    return info && info->InheritsFrom(T::StaticClass()) ? static_cast<T*>(info) : nullptr;
}

/// The width rule: a changed minimal width asks for a full reformat when the old one filled the document or
/// the new one exceeds it.
bool WidthCallsForFullReformat(TQXEditQXData& qxData, int itemNo, float oldWidth)
{
    float newWidth = qxData.CalculateMinItemWidthPlusEx(itemNo);
    if (QXEqualCoords(oldWidth, newWidth))
        return false;
    return QXLessOrEqualCoords(qxData.DocumentWidth, oldWidth) || QXLessCoords(qxData.DocumentWidth, newWidth);
}

} // namespace

// ---- The records: one character per undo ----

void TQXUndoTypingInfo::Undo(TQXEditQXData& qxData)
{
    OldWidth = QXWidthBefore(qxData, ItemNo);
    TQXUnicodeString text = qxData.GetItemTextW(ItemNo);
    const int at = Index + Length - 2; // the run's last character, 0-based
    if (Length <= 0 || at < 0 || at >= static_cast<int>(text.size())) {
        // The text was changed without undo and the run is gone: the step ends here, so that an undo of a
        // group does not come back to it for ever.
        Length = 0;
        return;
    }
    TQXUnicodeString c = text.substr(static_cast<std::size_t>(at), 1);
    text.erase(static_cast<std::size_t>(at), 1);
    --Length;
    qxData.SetItemTextW(ItemNo, text);
    if (qxData.RedoList)
        qxData.RedoList->AddUntyping(c, ItemNo, Index + Length + 1, &qxData.Editor());
}

void TQXRedoTypingInfo::Undo(TQXEditQXData& qxData)
{
    OldWidth = qxData.CalculateMinItemWidthPlusEx(ItemNo);
    TQXUnicodeString text = qxData.GetItemTextW(ItemNo);
    const int kept = static_cast<int>(s.size());
    const int at = Index - kept - 1; // where the character stood, 0-based
    if (kept == 0 || at < 0 || at > static_cast<int>(text.size())) {
        s.clear(); // as above: nothing of the run can go back any more
        return;
    }
    text.insert(static_cast<std::size_t>(at), 1, s.back());
    s.pop_back();
    qxData.SetItemTextW(ItemNo, text);
    if (qxData.UndoList)
        qxData.UndoList->AddTyping(ItemNo, Index - kept, &qxData.Editor());
}

bool TQXRedoTypingInfo::RequiresFullReformat2(TQXEditQXData& qxData)
{
    return WidthCallsForFullReformat(qxData, ItemNo, OldWidth);
}

// ---- The lists ----

void TQXUndoList::AddTyping(int caretItemNo, int caretOffs, TCustomFolianEdit* editor)
{
    if (Limit == 0 || FClearedDuringWalk)
        return;
    if (TQXUndoInfos* last = Last(); last && last->IsEmpty())
        FSteps.pop_back();
    if (TQXUndoInfos* last = Last())
        if (auto* run = As<TQXUndoTypingInfo>(last->First());
            run && run->ItemNo == caretItemNo && caretOffs == run->Index + run->Length) {
            ++run->Length;
            ++last->CaretOffs;
            return;
        }
    // Typing opens a step of its own even in group mode: a typing record never shares a step.
    OpenStep(qxutTyping, {}, caretItemNo, caretOffs, editor);
    auto& run = Add<TQXUndoTypingInfo>(editor);
    run.Action = qxuTyping;
    run.ItemNo = caretItemNo;
    run.Index = caretOffs;
    run.Length = 1;
}

void TQXUndoList::AddUntyping(const TQXUnicodeString& c, int caretItemNo, int caretOffs, TCustomFolianEdit* editor)
{
    if (FClearedDuringWalk)
        return;
    if (TQXUndoInfos* last = Last(); last && last->IsEmpty())
        FSteps.pop_back();
    if (TQXUndoInfos* last = Last())
        if (auto* run = As<TQXRedoTypingInfo>(last->First());
            run && run->ItemNo == caretItemNo && run->Index - static_cast<int>(run->s.size()) == caretOffs) {
            run->s += c;
            --last->CaretOffs;
            return;
        }
    if (Limit == 0)
        return;
    OpenStep(qxutTyping, {}, caretItemNo, caretOffs, editor);
    auto& run = Add<TQXRedoTypingInfo>(editor);
    run.Action = qxuTyping;
    run.ItemNo = caretItemNo;
    run.Index = caretOffs;
    run.s = c;
}

} // namespace folian
