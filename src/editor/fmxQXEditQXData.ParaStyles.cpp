// Applying a paragraph style to the selected paragraphs: one fixed style or one computed per paragraph by
// the editor's conversion handler, recorded for undo, optionally descending into the nested documents of
// the selected items.

#include "editor/fmxQXEditQXData.h"

#include "editor/fmxFolianEdit.h"
#include "framework/core/fwScopeGuard.h"
#include "items/fmxQXItem.h"

namespace folian {

namespace {

/// The item range that the selection (or the caret) covers, with the draw-item bounds it came from.
struct TParaRange {
    int FirstItemNo = -1;
    int LastItemNo = -1;
    int SubFirstNo = -1; ///< The items whose nested documents are converted.
    int SubLastNo = -2;
};

} // namespace

bool TQXEditQXData::ApplyParaStyle(int paraNo, TQXEStyleConversionType convType, bool recursive, bool callChange)
{
    if (TCustomQXItemInfo* partial = PartialSelectedItem())
        return partial->ApplyStyleConversionToSubQXDatas(paraNo, true, convType);
    if (DrawItems.IsEmpty())
        return false;

    int caretItemNo = -1;
    int caretItemOffs = 0;
    const bool hasCaret = GetCaretItemPosition(caretItemNo, caretItemOffs);
    TParaRange range;
    int startOffs = caretItemOffs;
    int endOffs = caretItemOffs;
    range.FirstItemNo = caretItemNo;
    range.LastItemNo = caretItemNo;
    const bool selection = SelectionExists(false, false);
    if (selection) {
        int startDrawNo = -1;
        int endDrawNo = -1;
        int startDrawOffs = 0;
        int endDrawOffs = 0;
        GetSelBounds(startDrawNo, endDrawNo, startDrawOffs, endDrawOffs, true);
        if (startDrawNo < 0 || endDrawNo < 0 || startDrawNo >= DrawItems.Count() || endDrawNo >= DrawItems.Count())
            return false;
        DrawItem2Item(startDrawNo, startDrawOffs, range.FirstItemNo, startOffs);
        DrawItem2Item(endDrawNo, endDrawOffs, range.LastItemNo, endOffs);
    }
    if (range.FirstItemNo < 0 || range.LastItemNo < 0)
        return false;

    int selStartNo = -1;
    int selEndNo = -1;
    int selStartOffs = 0;
    int selEndOffs = 0;
    StoreSelBounds(selStartNo, selEndNo, selStartOffs, selEndOffs, false);

    range.SubFirstNo = range.FirstItemNo;
    range.SubLastNo = range.LastItemNo;
    if (selection) {
        if (startOffs >= GetOffsAfterItem(range.FirstItemNo))
            ++range.SubFirstNo;
        if (endOffs <= GetOffsBeforeItem(range.LastItemNo))
            --range.SubLastNo;
    }
    ExpandToParaEx(range.FirstItemNo, range.LastItemNo, range.FirstItemNo, range.LastItemNo);
    // Hidden items at the ends of the paragraphs are theirs too: a paragraph keeps one style throughout, which
    // undoing a later change of its lines relies on.
    while (range.FirstItemNo > 0 && !IsParaStart(range.FirstItemNo))
        --range.FirstItemNo;
    while (range.LastItemNo + 1 < GetItemCount() && !IsParaStart(range.LastItemNo + 1))
        ++range.LastItemNo;

    bool fullReformat = false;
    bool changed = false;
    if (convType == qxscParaStyle)
        changed = Do_Para(range.FirstItemNo, range.LastItemNo, paraNo, fullReformat);
    else {
        auto& editor = Editor();
        TQXIntegerList paraList;
        paraList.SetCapacity(range.LastItemNo - range.FirstItemNo + 1);
        // The host is asked for each paragraph, and may close the editor meanwhile: then nothing changes.
        const fw::Weak<TQXEditQXData> alive(this);
        for (int i = range.FirstItemNo; i <= range.LastItemNo; ++i) {
            const int oldParaNo = GetItemPara(i);
            int newParaNo = oldParaNo;
            if (editor.FCurStyleConversion)
                editor.FCurStyleConversion(&editor, oldParaNo, oldParaNo, paraNo, false, newParaNo);
            if (!alive)
                return false;
            paraList.Add(newParaNo);
        }
        changed = Do_ParaList(range.FirstItemNo, paraList, fullReformat);
    }
    if (recursive)
        for (int i = range.SubFirstNo; i <= range.SubLastNo; ++i)
            if (GetItem(i)->ApplyStyleConversionToSubQXDatas(paraNo, false, convType))
                changed = true;
    if (!changed)
        return false;

    int firstDrawNo = 0;
    int lastDrawNo = 0;
    int drawOffs = 0;
    Item2DrawItem(range.FirstItemNo, GetOffsBeforeItem(range.FirstItemNo), firstDrawNo, drawOffs, qxdpBetterBelow);
    Item2DrawItem(range.LastItemNo, GetOffsAfterItem(range.LastItemNo), lastDrawNo, drawOffs, qxdpBetterBelow);
    DestroyResizer();
    {
        State.Include(qxstInvalidSelection);
        fw::ScopeGuard valid([this] { State.Exclude(qxstInvalidSelection); });
        if (fullReformat) {
            Format_(true, true, false, 0, GetFormatCanvas(), nullptr, false, false, false, false, false);
            Invalidate();
        } else
            FormatParas(firstDrawNo, lastDrawNo, 0, !recursive);
    }

    RestoreSelBounds(selStartNo, selEndNo, selStartOffs, selEndOffs, false);
    if (hasCaret)
        PlaceCaretAtItem(caretItemNo, caretItemOffs);
    // The host hears of the caret and of the change, and may close the editor from its handlers.
    fw::Weak<TQXEditQXData> alive(this);
    ChangeCaret(false, true, false, true);
    if (alive)
        DoAfterFormatAndCaretPositioning(false);
    if (alive && callChange)
        Change();
    if (alive)
        Invalidate();
    return true;
}

} // namespace folian
