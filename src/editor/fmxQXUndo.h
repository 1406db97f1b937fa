#pragma once

// The undo and redo history of an editor.
//
// A list holds steps, the oldest first; a step holds records, in the order in which they were made. Undoing a
// step replays its records from the newest to the oldest; each record calls the opposite recording primitive
// of the editor's data, which records into the redo list, so undo and redo are mirror images of each other.
//
// Invariants:
// - A record belongs to exactly one step, and its `UndoList` names the list that holds that step.
// - A step whose first record is a typing record holds nothing else: typing always has a step of its own.
// - Group markers (a begin and an end step around the steps of a group) exist only in an unlimited list.
// - A list with `Limit` N > 0 holds at most N steps, except while group mode adds to the newest one.
//
// Ownership: the list owns its steps, a step its records, and a record the items, checkpoints and copies
// that it keeps (see fmxQXUndoInfos.h). Freeing a record may raise the document's item events, so records
// free what they keep in `Dispose`, never in a destructor.

#include "foundation/fmxQXTypes.h"
#include "framework/core/fwEnum.h"
#include "framework/core/fwObject.h"

#include <cstdint>
#include <deque>
#include <utility>
#include <vector>

namespace folian {

class TCustomFolianEdit;
class TCustomQXFormattedData;
class TQXEditQXData;
class TQXUndoList;
class TQXUndoModifyItemTerminator;

/// The kind of an undo step, and the answer of the editor's undo-action and redo-action queries.
FW_ENUM(TQXUndoType, std::uint8_t, qxutNone, qxutDelete, qxutInsert, qxutPara, qxutMiscTyping, qxutInsertPageBreak,
    qxutRemovePageBreak, qxutTyping, qxutTag, qxutStyleNo, qxutAddCheckpoint, qxutRemoveCheckpoint,
    qxutModifyCheckpoint, qxutModifyItem, qxutToHypertext, qxutFromHypertext, qxutTextFlow, qxutList, qxutProperty,
    qxutLayout, qxutBackground, qxutStyleTemplate, qxutSubDoc, qxutResize, qxutTableCell, qxutTableRow, qxutTable,
    qxutTableInsertRows, qxutTableInsertCols, qxutTableDeleteRows, qxutTableDeleteCols, qxutTableMoveRows,
    qxutTableMoveCols, qxutTableMerge, qxutTableSplit, qxutCustom)

/// The kind of an undo record. Only `qxuTyping` is looked at by the lists.
FW_ENUM(TQXUndoAction, std::uint8_t, qxuMisc, qxuDeleteItem, qxuDeleteItems, qxuDeleteSubstring, qxuInsertItem,
    qxuInsertItems, qxuInsertSubstring, qxuNewLine, qxuBR, qxuPara, qxuPageBreak, qxuTyping, qxuTag, qxuStyleNo,
    qxuCheckpoint, qxuModifyItem, qxuChangeText, qxuChangeVAlign, qxuChangeListMarker, qxuProperty)

/// Which list the recording primitives of an editor's data write to.
FW_ENUM(TQXUndoDest, std::uint8_t, udNone, udUndo, udRedo)

/// One elementary change, with what is needed to reverse it. The record classes are in fmxQXUndoInfos.h.
///
/// The queries tell the undo of a step how much must be formatted afterwards: `RequiresFormat` at all;
/// `RequiresFullReformat1` (asked before the record's undo) and `RequiresFullReformat2` (after it) the whole
/// document, because its width may change; `RequiresSuperFormat` the absolute root again; `RequiresRepagination`
/// the page-layout host; `RequiresFormattedDocBefore` the whole document before this record is undone;
/// `ChangesStyles` the current-style events.
class TQXUndoInfo : public fw::TObject {
    FW_CLASS(TQXUndoInfo, fw::TObject)

public:
    TQXUndoInfo() = default;

    TQXUndoAction Action = qxuMisc;

    /// The list that holds the record's step; null until the record is added.
    TQXUndoList* UndoList() const { return FUndoList.Get(); }
    void SetUndoList(TQXUndoList* list) { FUndoList = list; }
    /// The document that owns that list; items freed by the record are announced to it.
    TCustomQXFormattedData* GetUndoListOwnerQXData() const;

    virtual bool RequiresFullReformat1(TQXEditQXData& /*qxData*/) { return false; }
    virtual bool RequiresFullReformat2(TQXEditQXData& /*qxData*/) { return false; }
    virtual bool RequiresFormat() { return true; }
    virtual bool RequiresSuperFormat() { return false; }
    virtual bool RequiresRepagination(TQXEditQXData& /*qxData*/) { return false; }
    virtual bool RequiresFormattedDocBefore() { return false; }
    virtual bool ChangesStyles() { return false; }
    /// Reverses the change through the opposite primitive of `qxData`, which records the opposite record.
    virtual void Undo(TQXEditQXData& /*qxData*/) { }
    /// Widens the range of items that the undo touches; a record that knows none leaves both unchanged.
    virtual void GetItemsRange(int& /*startItem*/, int& /*endItem*/, TQXEditQXData& /*qxData*/) { }
    /// How many items undoing the record adds; negative when it removes items.
    virtual int ItemsAdded() { return 0; }
    /// Whether the step may be dropped after one undo. A typing record with characters left, an un-typing
    /// record with text left and a composite record whose list still holds steps say no.
    virtual bool IsExhausted() const { return true; }
    /// How far the caret of a step that stays after one undo moves: right by one here, left for typing.
    virtual int KeptStepCaretShift() const { return 1; }
    /// The bracket around the records of one item modification, when this record is one.
    virtual TQXUndoModifyItemTerminator* AsModifyItemTerminator() { return nullptr; }

private:
    fw::Weak<TQXUndoList> FUndoList;
};

/// One undo step: records that are undone together, and where the caret goes afterwards.
class TQXUndoInfos : public fw::TObject {
    FW_CLASS(TQXUndoInfos, fw::TObject)

public:
    TQXUndoInfos() = default;
    TQXUndoInfos(TQXUndoType undoType, TQXUnicodeString caption, int caretItemNo, int caretOffs)
        : Caption(std::move(caption)), UndoType(undoType), CaretItemNo(caretItemNo), CaretOffs(caretOffs)
    {
    }

    /// Shown by the editor's undo and redo names; empty unless a named sequence or group gave one.
    TQXUnicodeString Caption;
    TQXUndoType UndoType = qxutNone;
    /// Where the caret goes after the step is undone.
    int CaretItemNo = 0;
    int CaretOffs = 0;

    int Count() const { return static_cast<int>(FInfos.size()); }
    /// The record at `index`, the oldest at 0. fw::EListError outside 0 to Count - 1.
    TQXUndoInfo* Items(int index) const;
    /// The oldest record, or null.
    TQXUndoInfo* First() const { return FInfos.empty() ? nullptr : FInfos.front().get(); }
    /// Appends a record; the step owns it from then on.
    void Add(fw::Owned<TQXUndoInfo> info) { FInfos.push_back(std::move(info)); }

    /// True when the step holds no record; a group marker is never empty.
    virtual bool IsEmpty() const { return FInfos.empty(); }
    /// True when the step may be removed after one undo (see `TQXUndoInfo::IsExhausted`).
    bool CanDelete() const;
    /// Points every record at `list`.
    void ChangeUndoList(TQXUndoList* list);

    /// Opens a redo step of this kind in `qxData`, then undoes the records.
    virtual void Undo(TQXEditQXData& qxData, bool reformat);
    /// Opens an undo step of this kind in `qxData`, then undoes the records (of a redo step).
    virtual void Redo(TQXEditQXData& qxData, bool reformat);
    /// Undoes every record, newest first, then formats what they changed and puts the caret back. When a
    /// record raises, the step is left half undone: the caller empties both lists. When the list is cleared
    /// meanwhile (a host's handler cleared the document), the records after the one undone stay untouched.
    void PerformUndo(TQXEditQXData& qxData, bool reformat);

    /// True once the list was cleared while this step was being undone or redone: the step is kept alive
    /// until the walk ends, but describes a document that is gone.
    bool Dropped() const { return FDropped; }

private:
    friend class TQXUndoList;

    std::vector<fw::Owned<TQXUndoInfo>> FInfos;
    bool FDropped = false;
};

/// The common base of the group markers: a marker holds no records and is never dropped as empty.
class TQXUndoInfosBeginOrEnd2 : public TQXUndoInfos {
    FW_CLASS(TQXUndoInfosBeginOrEnd2, TQXUndoInfos)

public:
    using TQXUndoInfos::TQXUndoInfos;
    bool IsEmpty() const override { return false; }
};

/// Opens a group. Undoing it closes the group in the redo list; redoing it closes the group in the undo list.
class TQXUndoInfosBegin2 : public TQXUndoInfosBeginOrEnd2 {
    FW_CLASS(TQXUndoInfosBegin2, TQXUndoInfosBeginOrEnd2)

public:
    using TQXUndoInfosBeginOrEnd2::TQXUndoInfosBeginOrEnd2;
    void Undo(TQXEditQXData& qxData, bool reformat) override;
    void Redo(TQXEditQXData& qxData, bool reformat) override;
};

/// Closes a group. Undoing it opens the group in the redo list; redoing it opens the group in the undo list.
class TQXUndoInfosEnd2 : public TQXUndoInfosBeginOrEnd2 {
    FW_CLASS(TQXUndoInfosEnd2, TQXUndoInfosBeginOrEnd2)

public:
    using TQXUndoInfosBeginOrEnd2::TQXUndoInfosBeginOrEnd2;
    void Undo(TQXEditQXData& qxData, bool reformat) override;
    void Redo(TQXEditQXData& qxData, bool reformat) override;
};

/// The undo list of an editor: steps, the oldest at index 0. Bound to the absolute root document of the
/// editor that made it; it reads null once that document is gone.
class TQXUndoList : public fw::TObject {
    FW_CLASS(TQXUndoList, fw::TObject)

public:
    explicit TQXUndoList(TCustomQXFormattedData* qxData);
    ~TQXUndoList() override;

    /// Negative: unlimited; 0: nothing is recorded; N > 0: at most N steps.
    int Limit = -1;
    /// Above 0: group mode, every change goes into the newest step.
    int GroupModeCount = 0;

    TCustomQXFormattedData* QXData() const { return FQXData.Get(); }
    int Count() const { return static_cast<int>(FSteps.size()); }
    bool IsEmpty() const { return FSteps.empty(); }
    /// The step at `index`. fw::EListError outside 0 to Count - 1.
    TQXUndoInfos* Items(int index) const;
    /// The newest step, or null.
    TQXUndoInfos* Last() const { return FSteps.empty() ? nullptr : FSteps.back().get(); }
    /// Frees every step with its records and the items they keep, the newest first. While an undo or redo
    /// walk reads or writes the list, the steps are only marked dropped and freed when that walk ends, and
    /// the list takes nothing more until then: the rest of the walk records into a history that is gone.
    void Clear();
    /// True from a `Clear` during a walk until the walk ends; the editor's data then records nothing here.
    bool ClearedDuringWalk() const { return FClearedDuringWalk; }
    /// Frees the step at `index`.
    void Delete(int index);
    /// Removes the newest step and hands it to the caller.
    fw::Owned<TQXUndoInfos> ExtractLast();

    /// Opens a step; false, with nothing changed, when `Limit` is 0. In group mode a new step is opened only
    /// after a typing step. An empty newest step is replaced, lending the new one its caret and caption.
    bool BeginItem(TQXUndoType undoType, const TQXUnicodeString& caption, int caretItemNo, int caretOffs,
        TCustomFolianEdit* editor);
    /// Drops the newest step when it stayed empty.
    void EndItem(TCustomFolianEdit* editor);
    /// `qxutNone` and an empty caption for an empty list.
    TQXUndoType CurrentUndoType() const;
    TQXUnicodeString CurrentUndoCaption() const;

    /// Records one character about to be typed at (`caretItemNo`, `caretOffs`): it extends the newest typing
    /// run when it follows it in the same item, and opens a typing step of its own otherwise.
    void AddTyping(int caretItemNo, int caretOffs, TCustomFolianEdit* editor);
    /// Records on the redo list one character `c`, removed by undoing typing, that stood before `caretOffs`.
    void AddUntyping(const TQXUnicodeString& c, int caretItemNo, int caretOffs, TCustomFolianEdit* editor);
    /// Appends a group marker when the list is unlimited; false otherwise.
    bool AddBeginGroup2(TQXUndoType undoType, const TQXUnicodeString& caption, int caretItemNo, int caretOffs,
        TCustomFolianEdit* editor);
    bool AddEndGroup2(TQXUndoType undoType, const TQXUnicodeString& caption, int caretItemNo, int caretOffs,
        TCustomFolianEdit* editor);

    /// True when `AddInfo` would take a record: a newest step exists that is neither a marker nor a typing step.
    bool CanAddInfo() const;
    /// Appends a record to the newest step. Raises EFolianError "Can't modify empty undo list" without a step
    /// or after a marker, and "Incorrect adding into undo list" after typing; the record then stays the
    /// caller's (`info` is moved from only on success).
    TQXUndoInfo& AddInfo(fw::Owned<TQXUndoInfo>&& info, TCustomFolianEdit* editor);
    /// Makes a record of class T from `args` and appends it, raising as `AddInfo` does before anything is made,
    /// so that an item handed to the record is never lost to a refused add.
    template <class T, class... A> T& Add(TCustomFolianEdit* editor, A&&... args)
    {
        CheckAddInfo();
        fw::Owned<TQXUndoInfo> info = fw::Make<T>(std::forward<A>(args)...);
        return static_cast<T&>(AddInfo(std::move(info), editor));
    }
    /// Appends the record when a step can take it; otherwise frees it. Never raises.
    void AddInfoIfPossible(fw::Owned<TQXUndoInfo> info, TCustomFolianEdit* editor);
    /// Appends a step made elsewhere (a cell editor's) and points its records at this list.
    void AddInfos(fw::Owned<TQXUndoInfos> infos, TCustomFolianEdit* editor);
    /// Outside group mode, drops the newest step when it is empty.
    void PopIfEmpty();
    /// After the newest step was undone or redone: drops it when it may go, else moves its caret by one
    /// character (left for typing, right otherwise).
    void Pop();

    /// Undoes the newest step, or the newest group down to its begin marker, with every open cell editor
    /// below it. The steps that those editors record meanwhile join the redo list inside the group, so that
    /// one `Redo` takes the whole group back. Raises EFolianError "Undo buffer is empty" for an empty list.
    /// When a record raises, both lists are emptied and the document formatted before the exception passes on.
    void Undo(TQXEditQXData& qxData);
    /// The same with the steps' redo.
    void Redo(TQXEditQXData& qxData);

    /// While locked, undo and redo change the document without formatting it.
    void LockRFR() { ++FReformatLock; }
    void UnlockRFR() { --FReformatLock; }
    bool ReformatLocked() const { return FReformatLock > 0; }
    /// Counts group mode up (`groupUndo`) or down; no bound is applied.
    void SetUndoGroupMode(bool groupUndo, TCustomFolianEdit* editor);

private:
    /// Raises as `AddInfo` does when no step can take a record.
    void CheckAddInfo() const;
    /// Appends a new step, replacing an empty newest one and trimming the list to its limit.
    void OpenStep(TQXUndoType undoType, const TQXUnicodeString& caption, int caretItemNo, int caretOffs,
        TCustomFolianEdit* editor);
    void Walk(TQXEditQXData& qxData, bool redo);
    void WalkSteps(TQXEditQXData& qxData, bool redo);
    /// Counts a walk that reads or writes the list in or out; the last one out frees what `Clear` set aside.
    void EnterWalk() { ++FWalks; }
    void LeaveWalk();

    int FReformatLock = 0;
    /// Walks in progress that read or write the list; a host's handler may start one inside another.
    int FWalks = 0;
    bool FClearedDuringWalk = false;
    /// Steps cleared during a walk: the record being undone must outlive its own undo.
    std::vector<fw::Owned<TQXUndoInfos>> FDropped;
    fw::Weak<TCustomQXFormattedData> FQXData;
    std::deque<fw::Owned<TQXUndoInfos>> FSteps;
};

/// The redo list: an undo list that the editor never limits.
class TQXRedoList : public TQXUndoList {
    FW_CLASS(TQXRedoList, TQXUndoList)

public:
    using TQXUndoList::TQXUndoList;
};

} // namespace folian
