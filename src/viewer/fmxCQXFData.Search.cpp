// Where a text search starts in a formatted document, and how a match is selected.

#include "formatting/fmxCQXFData.h"
#include "document/fmxQXDataRootPropsEx.h"
#include "items/fmxQXItem.h"

namespace folian {

namespace {

/// The stored search result when it belongs to `data` and still names items of it.
bool StoredResultIn(TCustomQXFormattedData& data, int& s, int& so, int& e, int& eo)
{
    TQXDataRootProperties* props = data.GetRootProperties();
    if (!props || props->FoundQXData.Get() != data.GetSourceQXData())
        return false;
    props->GetNormalizedSearchResult(s, so, e, eo);
    const int count = data.GetItemCount();
    return s >= 0 && s < count && e >= 0 && e < count;
}

} // namespace

void TCustomQXFormattedData::SrchStart(
    bool down, bool fromStart, bool smartStart, bool fromStored, int& startItemNo, int& startOffs)
{
    if (fromStart) {
        if (down) {
            startItemNo = GetFirstNonHiddenItemNo();
            startOffs = startItemNo >= 0 ? GetOffsBeforeItem(startItemNo) : 0;
        } else {
            startItemNo = GetLastNonHiddenItemNo();
            startOffs = startItemNo >= 0 ? GetOffsAfterItem(startItemNo) + 1 : 0;
        }
        return;
    }
    int s = -1, so = 0, e = -1, eo = 0;
    const bool stored = fromStored && StoredResultIn(*this, s, so, e, eo);
    if (stored || SelectionExists(true, false)) {
        if (smartStart) {
            if (!stored)
                GetSelectionBoundsEx(s, so, e, eo, true);
            if (down) {
                startItemNo = s;
                if (so < GetOffsAfterItem(s))
                    startOffs = so + 1;
                else if (s + 1 < GetItemCount()) {
                    startItemNo = s + 1;
                    startOffs = GetOffsBeforeItem(startItemNo) + 1;
                } else
                    startOffs = so;
            } else {
                startItemNo = e;
                if (eo > GetOffsBeforeItem(e))
                    startOffs = eo - 1;
                else if (e > 0) {
                    startItemNo = e - 1;
                    startOffs = GetOffsAfterItem(startItemNo) - 1;
                } else
                    startOffs = eo;
            }
        } else if (stored) {
            startItemNo = e;
            startOffs = eo;
        } else {
            // The selection's moving end: the caret in an editor.
            GetSelectionBoundsEx(s, so, e, eo, false);
            startItemNo = e;
            startOffs = eo;
        }
    } else if (down) {
        startItemNo = GetFirstItemVisible();
        startOffs = startItemNo >= 0 ? GetOffsBeforeItem(startItemNo) : 0;
    } else {
        startItemNo = GetLastItemVisible();
        startOffs = startItemNo >= 0 ? GetOffsAfterItem(startItemNo) + 1 : 0;
    }
    startItemNo = std::max(startItemNo, 0);
}

void TCustomQXFormattedData::SrchSelectIt(int startItemNo, int startOffs, int endItemNo, int endOffs, bool invert)
{
    LiveSpellingCheckCurrentItem();
    DeselectPartiallySelectedItem(nullptr);
    if (invert)
        SetSelectionBounds(endItemNo, endOffs, startItemNo, startOffs);
    else
        SetSelectionBounds(startItemNo, startOffs, endItemNo, endOffs);
    int dItemNo = -1, dOffs = 0;
    Item2DrawItem(startItemNo, startOffs, dItemNo, dOffs, qxdpStrict);
    if (dItemNo >= 0 && dItemNo < DrawItems.Count()) {
        const TQXDrawLineInfo& dli = *DrawItems[dItemNo];
        ShowRectangle(dli.Left, GetTransformedDItemTop(dItemNo), dli.Width, dli.Height);
    }
    DoOnSelection(true);
    DoSelect();
    Invalidate();
}

} // namespace folian
