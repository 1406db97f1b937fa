// The editor's document data: making it, clearing it, and reaching the editing state that the root editor
// shares with its cell editors.

#include "editor/fmxQXEditQXData.h"

#include "editor/fmxFolianEdit.h"
#include "viewer/fmxQXDragDropCaret.h"

#include <algorithm>
#include <utility>

namespace folian {

void TQXCharPos::Assign(const fw::TPersistent* source)
{
    if (const auto* pos = dynamic_cast<const TQXCharPos*>(source)) {
        X = pos->X;
        DrawItemNo = pos->DrawItemNo;
        Offset = pos->Offset;
    }
}

TQXEditQXData::TQXEditQXData(TCustomFolian* editor) : TFolianQXData(editor) { }

TQXEditQXData::~TQXEditQXData() = default;

TCustomFolianEdit& TQXEditQXData::Editor() const
{
    // Only an editor makes this data (its `GetDataClass`), so the control is one.
    return static_cast<TCustomFolianEdit&>(Viewer());
}

void TQXEditQXData::Init()
{
    Inherited::Init();
    FRootEditEvents = fw::Make<TQXEditRootEvents>();
    FRootEditProperties = fw::Make<TQXEditRootProperties>(&Viewer());
    // The lists are bound to the outermost document, which a cell editor's records free their items into.
    auto* root = dynamic_cast<TCustomQXFormattedData*>(GetAbsoluteRootData());
    if (!root)
        root = this;
    UndoList = fw::Make<TQXUndoList>(root);
    RedoList = fw::Make<TQXRedoList>(root);
    TabNavigation = qxtnNone;
}

void TQXEditQXData::Dispose()
{
    // The steps free the items they keep into this document, which must still stand.
    CharEnds.Clear();
    FResizer.reset();
    FDragDropCaretInfo.reset();
    UndoList.reset();
    RedoList.reset();
    Inherited::Dispose();
    FRootEditEvents.reset();
    FRootEditProperties.reset();
}

TQXEditRootProperties* TQXEditQXData::GetRootEditProperties()
{
    if (IsRoot())
        return FRootEditProperties.get();
    auto* root = dynamic_cast<TQXEditQXData*>(GetAbsoluteRootData());
    return root && root != this ? root->GetRootEditProperties() : FRootEditProperties.get();
}

TQXEditRootEvents* TQXEditQXData::GetRootEditEvents()
{
    if (IsRoot())
        return FRootEditEvents.get();
    auto* root = dynamic_cast<TQXEditQXData*>(GetAbsoluteRootData());
    return root && root != this ? root->GetRootEditEvents() : FRootEditEvents.get();
}

void TQXEditQXData::Clear()
{
    const bool destroying = Viewer().ComponentState().Has(fw::csDestroying);
    FPrevTextStyleNo = 0;
    if (!destroying) {
        SetCurTextStyleNo(0);
        SetCurParaStyleNo(0);
    }
    Inherited::Clear();
    Editor().SetModified(false);
    if (UndoList)
        UndoList->Clear();
    if (RedoList)
        RedoList->Clear();
    // The inherited clearing may have let a style be taken from the emptied document.
    if (!destroying) {
        SetCurTextStyleNo(0);
        SetCurParaStyleNo(0);
    }
    State.Include(qxstEditorUnformatted);
}

void TQXEditQXData::ClearTemporal()
{
    CharEnds.Clear();
    CaretDrawItemNo = -1;
    CaretOffs = -1;
    FResizer.reset();
    FParaChangedFirst = -1;
    FParaChangedLast = -1;
    if (!State.Has(qxstDoNotClearCurTag))
        ClearCurTag();
    State.Exclude(qxstDoNotClearCurTag);
    auto* root = GetAbsoluteRootData();
    if (!State.Has(qxstPreserveSoftPageBreaks) && !(root && root->State.Has(qxstCreatingInplace)))
        ResetUpDownMovingX();
    Inherited::ClearTemporal();
}

void TQXEditQXData::StartPartialFormatting()
{
    FResizer.reset();
}

// The records after the range carry the numbers from before the edit. The edit's insertions may have come
// after a change and moved its items on, which a record's old number allows for; each removal may have
// moved them back, which `itemsInserted` tells.
void TQXEditQXData::WidenPartialRange(int& startDrawItemNo, int& endDrawItemNo, int itemsInserted)
{
    const int first = std::exchange(FParaChangedFirst, -1);
    const int last = std::exchange(FParaChangedLast, -1) + std::max(0, -itemsInserted);
    const int count = DrawItems.Count();
    if (first < 0 || count == 0)
        return;
    int unused = 0;
    while (endDrawItemNo + 1 < count && DrawItems[endDrawItemNo + 1]->ItemNo <= last)
        GetParaBoundsEx(endDrawItemNo + 1, endDrawItemNo + 1, unused, endDrawItemNo, false);
    while (startDrawItemNo > 0 && DrawItems[startDrawItemNo - 1]->ItemNo >= first)
        GetParaBoundsEx(startDrawItemNo - 1, startDrawItemNo - 1, startDrawItemNo, unused, false);
}

void TQXEditQXData::NoteParaChanged(int firstItemNo, int lastItemNo)
{
    FParaChangedFirst = FParaChangedFirst < 0 ? firstItemNo : std::min(FParaChangedFirst, firstItemNo);
    FParaChangedLast = std::max(FParaChangedLast, lastItemNo);
}

} // namespace folian
