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

} // namespace folian
