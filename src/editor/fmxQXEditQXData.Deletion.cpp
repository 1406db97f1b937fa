// Whether the selection may be deleted. Protection comes from the text styles (modify, delete and
// paragraph-start protection), from read-only paragraph styles and from the items themselves; a persistent
// checkpoint must keep starting its paragraph; and the host has the last word.

#include "editor/fmxQXEditQXData.h"

#include "editor/fmxFolianEdit.h"
#include "foundation/fmxQXCoordFuncs.h"
#include "items/fmxQXItem.h"
#include "style/fmxQXStyle.TextStyles.h"
#include "style/fmxQXStyle.h"

namespace folian {

namespace {

/// The host's `OnDeleting` may still refuse what the rules allow.
bool AskHostToDelete(TQXEditQXData& data, bool canDelete)
{
    auto& editor = data.Editor();
    if (canDelete && editor.OnDeleting) {
        auto* root = editor.GetRootEditor();
        editor.OnDeleting(root ? root : &editor, canDelete);
    }
    return canDelete;
}

} // namespace

void TQXEditQXData::AdjustSelectionBeforeDeletion(int& startNo, int& endNo, int& startOffs, int& endOffs)
{
    if (!Editor().EditorOptions().Has(qxoFastDeleteProtectedText) || startNo < 0 || endNo < 0)
        return;
    if (IsProtected(startNo, qxprModifyProtect))
        startOffs = GetOffsBeforeItem(startNo);
    if (IsProtected(endNo, qxprModifyProtect))
        endOffs = GetOffsAfterItem(endNo);
}

bool TQXEditQXData::CanDelete(bool isBackspace)
{
    if (!SelectionExists(false, false)) {
        TCustomQXItemInfo* partial = PartialSelectedItem();
        if (!partial)
            return true;
        return AskHostToDelete(*this, partial->CanDeletePartiallySelected(isBackspace));
    }
    if (TCustomQXData* chosen = GetChosenQXData(); chosen && chosen != this) {
        auto* edit = dynamic_cast<TQXEditQXData*>(chosen);
        return edit && edit->CanDelete(isBackspace);
    }
    int startNo = -1;
    int startOffs = 0;
    int endNo = -1;
    int endOffs = 0;
    GetSelectionBoundsEx(startNo, startOffs, endNo, endOffs, true);
    if (startNo < 0 || endNo < 0)
        return false;
    AdjustSelectionBeforeDeletion(startNo, endNo, startOffs, endOffs);

    // A wide text item selected alone is emptied rather than deleted: only its text is at stake, and the
    // paragraph it stands in.
    if (startNo == endNo && startOffs <= GetOffsBeforeItem(startNo) && endOffs >= GetOffsAfterItem(startNo)
        && GetItem(startNo)->StyleNo >= 0 && !GetItem(startNo)->ItemText.empty() && IsWideEmptyTextItem(startNo))
        return !IsProtected(startNo, qxprModifyProtect) && !IsItemParaProtected(startNo);

    for (int i = startNo + 1; i < endNo; ++i)
        if (IsProtected(i, qxprDeleteProtect))
            return false;
    if (startNo == endNo) {
        if (!CanDeleteItemRange(startNo, startOffs, endOffs))
            return false;
    } else if (!CanDeleteItemRange(startNo, startOffs, GetOffsAfterItem(startNo))
        || !CanDeleteItemRange(endNo, GetOffsBeforeItem(endNo), endOffs))
        return false;

    const bool empty = startNo == endNo && startOffs == endOffs;
    if (IsItemParaProtected(startNo) && (!IsParaStart(startNo) || startOffs > GetOffsBeforeItem(startNo) || empty))
        return false;
    if (IsItemParaProtected(endNo)
        && (endOffs < GetOffsAfterItem(endNo) || (endNo + 1 < GetItemCount() && !IsParaStart(endNo + 1))))
        return false;

    if (IsParaProtected(FCurParaStyleNo, qxpaoReadOnly) || JoinsParagraphsAroundPersistentCheckpoint(startNo, endNo))
        return false;
    return AskHostToDelete(*this, true);
}

bool TQXEditQXData::CanDeleteItemRange(int itemNo, int fromOffs, int toOffs)
{
    const int before = GetOffsBeforeItem(itemNo);
    const int after = GetOffsAfterItem(itemNo);
    if (fromOffs >= toOffs || toOffs <= before || fromOffs >= after)
        return true;
    if (GetItem(itemNo)->StyleNo < 0)
        return !IsProtected(itemNo, qxprDeleteProtect);
    const bool whole = fromOffs <= before && toOffs >= after;
    if (whole)
        return !IsProtected(itemNo, qxprDeleteProtect);
    return !IsProtected(itemNo, qxprModifyProtect);
}

// Deleting across a paragraph start joins the paragraphs; a persistent checkpoint of the later one (up to
// the end of the selection, or past it up to the next paragraph) would then no longer start a paragraph.
bool TQXEditQXData::JoinsParagraphsAroundPersistentCheckpoint(int startNo, int endNo)
{
    int firstParaStart = -1;
    for (int i = startNo + 1; i <= endNo && firstParaStart < 0; ++i)
        if (IsParaStart(i))
            firstParaStart = i;
    if (firstParaStart < 0)
        return false;
    for (int i = firstParaStart; i <= endNo; ++i)
        if (ItemHasPersistentCheckpoint(i))
            return true;
    for (int i = endNo + 1; i < GetItemCount() && !IsParaStart(i); ++i)
        if (ItemHasPersistentCheckpoint(i))
            return true;
    return false;
}

// ---- Formatting after a deletion or a break ----

void TQXEditQXData::Reformat_(bool fullFormat, int startDrawItem, int endDrawItem, int itemsAdded, bool thisLevelOnly)
{
    if (fullFormat && !QXEqualCoords(DocumentWidth, CalculateMinDocWidthPlus(0, nullptr, nullptr))) {
        Format_(true, true, false, 0, GetFormatCanvas(), nullptr, false, false, false, false, false);
        Invalidate();
        return;
    }
    FormatParas(startDrawItem, endDrawItem, itemsAdded, thisLevelOnly);
}

} // namespace folian
