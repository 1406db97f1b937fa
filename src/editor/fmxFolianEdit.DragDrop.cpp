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
#include "framework/drawing/fwBitmap.h"
#include "graphics/fmxQXGrHandler.h"
#include "graphics/fmxQXGraphicsFM.h"
#include "viewer/fmxQXDragDropCaret.h"

#include <filesystem>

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

/// (itemNo, offs) lies strictly inside the selection of `doc`, or in an item nested in a selected one.
bool PositionInsideSelection(TCustomQXData* doc, int itemNo, int offs)
{
    bool wholeItem = false; // the position stands for the whole of item `itemNo`
    while (doc) {
        // A table with cells selected holds the selection itself.
        if (wholeItem && doc->GetItem(itemNo)->PartiallySelected())
            return true;
        if (auto* formatted = dynamic_cast<TCustomQXFormattedData*>(doc);
            formatted && formatted->SelectionExists(false, false)) {
            int startNo = -1, startOffs = 0, endNo = -1, endOffs = 0;
            formatted->GetSelectionBoundsEx(startNo, startOffs, endNo, endOffs, true);
            const int before = wholeItem ? doc->GetOffsBeforeItem(itemNo) : offs;
            const int after = wholeItem ? doc->GetOffsAfterItem(itemNo) : offs;
            const bool afterStart
                = itemNo > startNo || (itemNo == startNo && (wholeItem ? startOffs <= before : startOffs < before));
            const bool beforeEnd
                = itemNo < endNo || (itemNo == endNo && (wholeItem ? endOffs >= after : endOffs > after));
            if (afterStart && beforeEnd)
                return true;
        }
        TCustomQXItemInfo* owner = doc->GetOwnerItem();
        TCustomQXData* parent = doc->GetParentData();
        if (!owner || !parent)
            return false;
        itemNo = parent->GetItemNo(owner);
        if (itemNo < 0)
            return false;
        wholeItem = true;
        doc = parent;
    }
    return false;
}

bool DropCaretInsideSelection(TQXDragDropCaretInfo& caret)
{
    TCustomQXFormattedData* doc = caret.QXData.Get();
    return doc && PositionInsideSelection(doc, caret.ItemNo, caret.ItemOffs);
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
    FinishDropCaret();
    Inherited::DragLeave();
}

void TCustomFolianEdit::FinishDropCaret()
{
    DeactivateScrollTimer();
    TQXEditQXData* edit = EditData();
    if (!edit)
        return;
    if (TQXDragDropCaretInfo* caret = edit->GetDragDropCaretInfo()) {
        caret->Rectangle().SetVisible(false);
        caret->QXData = nullptr;
    }
    edit->ReleaseDragDropCaretInfo();
    if (!edit->GetDragDropCaretInfo())
        RefreshTopLevelCaret();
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

// ---- The drop ----

void TCustomFolianEdit::DragDrop(const fw::TDragObject& data, fw::TPointF point)
{
    TQXEditQXData* edit = EditData();
    if (!edit) {
        Inherited::DragDrop(data, point);
        return;
    }
    TQXEditRootProperties* props = GetRootEditProperties();
    const fw::TDragOperation hostOperation = props ? props->LastUserDragOverOperation : fw::doNone;
    FDropStart = {};
    fw::Weak<TCustomFolianEdit> self(this);
    const auto take = [&] {
        if (hostOperation != fw::doNone) {
            // The host inserts from its OnDragDrop at the caret that the drop prepared.
            PrepareDrop(SuiteSource(data), hostOperation);
            Inherited::DragDrop(data, point);
            return;
        }
        Inherited::DragDrop(data, point);
        if (!self || !EditData())
            return;
        EditData()->SetDragDropCaretTo(point.X, point.Y);
        FDropStart.ItemNo = -1;
        if (auto* source = dynamic_cast<TCustomFolianEdit*>(SuiteSource(data)))
            DropFromEditor(*source);
        else if (!data.Files.empty())
            DropFiles(data.Files, SuiteSource(data));
        else if (const fw::UnicodeString* text = data.String()) {
            PrepareDrop(SuiteSource(data), fw::doCopy);
            InsertTextW(*text, false);
        } else if (const fw::TBitmap* bitmap = data.Bitmap()) {
            PrepareDrop(SuiteSource(data), fw::doCopy);
            InsertPicture({}, fw::Make<TQXRasterGraphicFM>(*bitmap), GetDefaultPictureVAlign(), 0, 0);
        }
    };
    // The closing steps raise the host's selection and caret handlers, which may raise, so they run here and
    // not from a destructor; the drop caret goes also when selecting the dropped content failed.
    fw::ThenCleanUp(take, [&] {
        if (!self)
            return;
        fw::ThenCleanUp([&] { SelectDroppedContent(); },
            [&] {
                if (self)
                    FinishDropCaret();
            });
    });
}

void TCustomFolianEdit::PrepareDrop(TCustomFolian* source, fw::TDragOperation operation)
{
    TQXEditQXData* edit = EditData();
    TQXDragDropCaretInfo* caret = edit ? edit->GetDragDropCaretInfo() : nullptr;
    // A move takes the selection away first; a drop into the selection itself moves nothing.
    if (source && operation == fw::doMove && SameDocument(*source, *this)
        && !(caret && DropCaretInsideSelection(*caret)))
        DeleteSelection();
    caret = EditData() ? EditData()->GetDragDropCaretInfo() : nullptr;
    TCustomQXFormattedData* target = caret ? caret->QXData.Get() : nullptr;
    if (!target)
        return;
    if (auto* edited = dynamic_cast<TQXEditQXData*>(target->Edit())) {
        // The host may close the editor from its selection handler, which frees the drop caret.
        fw::Weak<TQXEditQXData> alive(edited);
        const int itemNo = caret->ItemNo;
        const int offs = caret->ItemOffs;
        edited->SetSelectionBounds(itemNo, offs, itemNo, offs);
        if (!alive)
            return;
        edited->PlaceCaretAtItem(itemNo, offs);
    }
    TQXEditQXData* top = GetTopLevelEditor()->EditData();
    if (!top)
        return;
    FDropStart.ItemNo = top->GetCurItemNo();
    FDropStart.Offs = top->GetOffsetInCurItem();
    if (FDropStart.ItemNo < 0)
        return;
    FDropStart.AtItemStart = FDropStart.Offs <= top->GetOffsBeforeItem(FDropStart.ItemNo);
    if (FDropStart.AtItemStart)
        FDropStart.WasText = top->GetItem(FDropStart.ItemNo)->StyleNo >= 0;
}

void TCustomFolianEdit::SelectDroppedContent()
{
    if (FDropStart.ItemNo < 0)
        return;
    TQXEditQXData* top = GetTopLevelEditor()->EditData();
    if (!top || FDropStart.ItemNo >= top->GetItemCount())
        return;
    int startOffs = FDropStart.Offs;
    if (FDropStart.AtItemStart) {
        const bool isText = top->GetItem(FDropStart.ItemNo)->StyleNo >= 0;
        if (FDropStart.WasText && !isText)
            startOffs = 0;
        else if (isText && startOffs == 0)
            startOffs = 1;
    }
    const int endNo = top->GetCurItemNo();
    const int endOffs = top->GetOffsetInCurItem();
    if (endNo < 0)
        return;
    top->SetSelectionBounds(FDropStart.ItemNo, startOffs, endNo, endOffs);
    top->Invalidate();
}

void TCustomFolianEdit::DropFromEditor(TCustomFolianEdit& source)
{
    TQXDragDropFormat format = qxddQXF;
    if (!GetBestAcceptableQXFormat(format, source))
        return;
    TQXDragDropCaretInfo* caret = EditData()->GetDragDropCaretInfo();
    if (!caret || !caret->QXData || DropCaretInsideSelection(*caret))
        return;
    // The content is taken before the drop is prepared: a move deletes the source selection only once its
    // copy exists.
    switch (format) {
    case qxddQXF:
    case qxddRTF: {
        fw::TMemoryStream stream;
        if (format == qxddQXF)
            source.SaveQXFToStream(stream, true);
        else
            source.SaveRTFToStream(stream, true);
        PrepareDrop(&source, fw::doMove);
        stream.SetPosition(0);
        if (format == qxddQXF)
            InsertQXFFromStreamEd(stream);
        else
            InsertRTFFromStreamEd(stream);
        break;
    }
    case qxddUnicodeText: {
        const TQXUnicodeString text = source.GetSelTextW();
        PrepareDrop(&source, fw::doMove);
        InsertTextW(text, false);
        break;
    }
    case qxddBitmap:
        if (fw::Owned<TQXGraphicFM> picture = QXGraphicHandler().Clone(source.GetSelectedImage())) {
            PrepareDrop(&source, fw::doMove);
            InsertPicture({}, std::move(picture), GetDefaultPictureVAlign(), 0, 0);
        }
        break;
    default:
        break;
    }
}

void TCustomFolianEdit::DropFiles(const std::vector<fw::UnicodeString>& files, TCustomFolian* source)
{
    PrepareDrop(source, fw::doCopy);
    fw::TStringList list;
    for (const fw::UnicodeString& file : files)
        list.Add(file);
    TCustomFolianEdit* top = GetTopLevelEditor();
    top->BeginUndoGroup(qxutInsert);
    top->SetUndoGroupMode(true);
    // The host's handlers may close the editor: then no file is offered or inserted any more.
    const fw::Weak<TCustomFolianEdit> self(this);
    const fw::Weak<TCustomFolianEdit> topAlive(top);
    // Closing the group may tell a page-layout host that an empty step was dropped; the host may raise, so
    // the group is closed here and not from a destructor.
    fw::ThenCleanUp(
        [&] {
            TQXDropFileAction fileAction = qxdfNone;
            bool doDefault = true;
            if (OnDropFiles)
                OnDropFiles(GetRootEditor(), list, fileAction, doDefault);
            for (int i = 0; doDefault && self && i < list.Count(); ++i)
                InsertDroppedFile(list[i]);
        },
        [&] {
            if (!topAlive)
                return;
            top->SetUndoGroupMode(false);
            top->EndChangeStep();
        });
}

// ---- Files ----

void TCustomFolianEdit::DoDropFile(const TQXUnicodeString& fileName, bool& doDefault)
{
    doDefault = true;
    if (OnDropFile)
        OnDropFile(this, fileName, doDefault);
}

bool TCustomFolianEdit::InsertDroppedFile(const TQXUnicodeString& fileName)
{
    bool result = false;
    try {
        bool doDefault = true;
        DoDropFile(fileName, doDefault);
        if (!doDefault)
            return true;
        if (fw::Owned<TQXGraphicFM> picture = QXGraphicHandler().LoadFromFile(std::filesystem::path(fileName))) {
            result = InsertPicture({}, std::move(picture), GetDefaultPictureVAlign(), 0, 0);
            if (result && Options().Has(qxoAssignImageFileNames))
                StoreImageFileName(fileName);
            return result;
        }
        const TQXUnicodeString ext = QXLowerCaseW(QXExtractFileExtW(fileName));
        if (ext == u".docx")
            result = InsertDocXFromFileEd(fileName);
        else if (ext == u".rtf")
            result = InsertRTFFromFileEd(fileName);
        else if (ext == u".qxf")
            result = InsertQXFFromFileEd(fileName);
        else if (ext == u".txt")
            result = InsertTextFileAuto(fileName);
    } catch (...) {
    }
    return result;
}

} // namespace folian
