// The frame of one formatted fragment inserted at the caret, shared by the readers of every format.

#pragma once

#include "editor/fmxFolianEdit.h"
#include "editor/fmxQXEditQXData.h"

#include <algorithm>

namespace folian {

/// One fragment inserted at the caret: the paragraphs around the caret, which are formatted again, where
/// the fragment goes (the reader may move it), and the undo step that holds it.
class FragmentInsertion {
public:
    explicit FragmentInsertion(TQXEditQXData& data) : FData(data)
    {
        data.DoBeforeInsertingFromStream(FDiStartNo, FDiEndNo, InsertPoint);
        data.BeginUndoSequence(qxutInsert, true);
        FCountBefore = data.GetItemCount();
    }

    /// Records the items that the reader placed after its first one; true when that asks for a full
    /// reformat.
    bool RecordLaterItems(int nonFirstItemsAdded)
    {
        // The later lines of the fragment's first paragraph belong to the paragraph that its first item went
        // into, and take its style; they are the reader's own items, not yet recorded.
        if (InsertPoint >= 0 && InsertPoint < FData.GetItemCount()) {
            const int paraNo = FData.GetItem(InsertPoint)->ParaNo;
            const int end = std::min(InsertPoint + nonFirstItemsAdded, FData.GetItemCount() - 1);
            for (int i = InsertPoint + 1; i <= end && !FData.IsParaStart(i); ++i)
                FData.GetItem(i)->ParaNo = paraNo;
        }
        bool fullReformat = false;
        TQXUndoInsertItemsInfo* ui = FData.Do_InsertItems_1(InsertPoint + 1, nonFirstItemsAdded);
        FData.Do_InsertItems_2(InsertPoint + 1, nonFirstItemsAdded, ui, fullReformat);
        return fullReformat;
    }

    /// A reader that failed part-way leaves a document that is formatted whole again.
    void Failed()
    {
        FData.Editor().Format();
        FData.Invalidate();
        FData.Beep();
    }

    /// Joins, formats and puts the caret after the fragment, which ends with item `lastInserted`; formats the
    /// whole document when `fullReformat` or when the fragment is wider than the document.
    void Finish(int lastInserted, bool fullReformat, bool canProcessNbSp)
    {
        const int caretOffs = FData.GetOffsAfterItem(lastInserted);
        InsertPoint = std::max(InsertPoint, 0);
        const bool fullFormat
            = fullReformat || FData.CalculateMinItemsWidthPlusEx(InsertPoint, lastInserted) > FData.DocumentWidth;
        FData.DoAfterInsertingFromStream(FDiStartNo, FDiEndNo, InsertPoint, lastInserted,
            FData.GetItemCount() - FCountBefore, caretOffs, fullFormat, canProcessNbSp);
    }

    /// The item after which the fragment goes, -1 before the first.
    int InsertPoint = 0;

private:
    TQXEditQXData& FData;
    int FDiStartNo = -1;
    int FDiEndNo = -1;
    int FCountBefore = 0;
};

/// Runs `read` (taking the insertion point by reference, answering the reader's result) in a fragment frame
/// of `data`, then records, joins and formats what it placed. `reader` tells what happened: its
/// `FailedBecauseOfProtect`, `NonFirstItemsAdded` and `FullReformat`. Items placed by a reader that fails
/// part-way are recorded too, so that undo takes them away. A host that closes the editor from a handler
/// ends it with false.
template <class Reader, class Read> bool InsertFragment(TQXEditQXData& data, const Reader& reader, Read&& read)
{
    FragmentInsertion insertion(data);
    const fw::Weak<TQXEditQXData> alive(&data);
    const bool ok = read(insertion.InsertPoint);
    if (!alive)
        return false;
    if (reader.FailedBecauseOfProtect || insertion.InsertPoint < 0) {
        data.EndUndoSequence();
        return ok;
    }
    const bool recordedFull = insertion.RecordLaterItems(reader.NonFirstItemsAdded);
    if (!ok) {
        insertion.Failed();
        return false;
    }
    insertion.Finish(insertion.InsertPoint + reader.NonFirstItemsAdded, reader.FullReformat || recordedFull, true);
    return true;
}

} // namespace folian
