// Drag and drop into the editor. While something is dragged over it a drop caret shows where it would land
// and the view scrolls near the top and bottom edges; on the drop the content goes in at the drop caret and
// becomes the selection. A drag inside one document moves its selection, from elsewhere it copies.
//
// The drop caret lives in the root document and is counted: entering makes (or reuses) it, leaving and
// dropping give it back.

#include "editor/fmxFolianEdit.h"

#include "foundation/fmxQXFileFuncs.h"
#include "foundation/fmxQXStrFuncs.h"
#include "framework/controls/fwDragDrop.h"
#include "framework/core/fwScopeGuard.h"
#include "framework/core/fwStream.h"
#include "framework/core/fwStringList.h"
#include "graphics/fmxQXGrHandler.h"
#include "graphics/fmxQXGraphicsFM.h"
#include "viewer/fmxQXDragDropCaret.h"

namespace folian {

namespace {

constexpr float AutoscrollMargin = 20;

TCustomFolian* SuiteSource(const fw::TDragObject& data)
{
    return dynamic_cast<TCustomFolian*>(data.Source.Get());
}

bool SameDocument(TCustomFolian& source, TCustomFolianEdit& target)
{
    return source.QXData() && target.QXData()
        && source.QXData()->GetAbsoluteRootData() == target.QXData()->GetAbsoluteRootData();
}

} // namespace

// ---- Entering, moving over, leaving ----

void TCustomFolianEdit::DragEnter(const fw::TDragObject& data, fw::TPointF point)
{
    TQXEditQXData* edit = EditData();
    if (ComponentState().Has(fw::csDesigning) || !Style() || !edit || !edit->AllowChanging())
        return;
    edit->CreateDragDropCaretInfo();
    ActivateScrollTimer(false);
    RefreshTopLevelCaret();
    Inherited::DragEnter(data, point);
}

void TCustomFolianEdit::DragOver(const fw::TDragObject& data, fw::TPointF point, fw::TDragOperation& operation)
{
    Inherited::DragOver(data, point, operation);
    if (TQXEditRootProperties* props = GetRootEditProperties())
        props->LastUserDragOverOperation = operation;
    if (operation == fw::doNone) {
        if (TCustomFolian* source = SuiteSource(data)) {
            TQXDragDropFormat format = qxddQXF;
            if (GetBestAcceptableQXFormat(format, *source))
                operation = SameDocument(*source, *this) ? fw::doMove : fw::doCopy;
        } else if (!data.Files.empty() || data.HasString() || data.Bitmap())
            operation = fw::doCopy;
    }
    VScrollDelta = point.Y < AutoscrollMargin ? -1 : point.Y > ClientHeight() - AutoscrollMargin ? 1 : 0;

    TQXEditQXData* edit = EditData();
    if (!edit)
        return;
    if (!edit->GetDragDropCaretInfo())
        DragEnter(data, point);
    TQXDragDropCaretInfo* caret = edit->GetDragDropCaretInfo();
    if (!caret) {
        operation = fw::doNone;
        return;
    }
    edit->SetDragDropCaretTo(point.X, point.Y);
    TCustomQXFormattedData* target = caret->QXData.Get();
    if (!target || !target->CanInsertHere(caret->ItemNo, caret->ItemOffs))
        operation = fw::doNone;
}

void TCustomFolianEdit::DragLeave()
{
    DeactivateScrollTimer();
    if (TQXEditQXData* edit = EditData()) {
        if (TQXDragDropCaretInfo* caret = edit->GetDragDropCaretInfo())
            HideDropCaret(*caret);
        edit->ReleaseDragDropCaretInfo();
        if (!edit->GetDragDropCaretInfo())
            RefreshTopLevelCaret();
    }
    Inherited::DragLeave();
}

void TCustomFolianEdit::HideDropCaret(TQXDragDropCaretInfo& caret)
{
    caret.Rectangle().SetVisible(false);
    caret.QXData = nullptr;
}

void TCustomFolianEdit::RefreshTopLevelCaret()
{
    if (TQXEditQXData* top = GetTopLevelEditor()->EditData())
        top->ChangeCaret(false, false, true, false);
}

bool TCustomFolianEdit::GetBestAcceptableQXFormat(TQXDragDropFormat& format, TCustomFolian& source)
{
    const TQXDragDropFormats accepted = FAcceptDragDropFormats;
    if (accepted.Has(qxddQXF))
        format = qxddQXF;
    else if (accepted.Has(qxddRTF))
        format = qxddRTF;
    else if (accepted.Has(qxddBitmap) && source.GetSelectedImage())
        format = qxddBitmap;
    else if (accepted.Has(qxddUnicodeText))
        format = qxddUnicodeText;
    else
        return false;
    return true;
}

// ---- Files ----

void TCustomFolianEdit::DoDropFile(const TQXUnicodeString& fileName, bool& doDefault)
{
    doDefault = true;
    if (OnDropFile)
        OnDropFile(this, fileName, doDefault);
}

} // namespace folian
