// Undo records of item properties, document properties, the background, styles, style templates, nested
// documents and the steps of a cell editor.

#include "editor/fmxQXUndoInfos.h"

#include "editor/fmxQXEditQXData.h"
#include "items/fmxQXItem.h"
#include "style/fmxQXStyle.ParaStyles.h"
#include "style/fmxQXStyle.Templates.h"
#include "style/fmxQXStyle.TextStyles.h"
#include "style/fmxQXStyle.h"
#include "viewer/fmxFolian.h"
#include "viewer/fmxFolianQXData.h"

#include "foundation/fmxQXClasses.h"
#include "foundation/fmxQXCoordFuncs.h"

namespace folian {

// ---- Extra properties of items ----

bool TQXUndoExtraProperty::RequiresFormat()
{
    // Doing nothing and the two repaint modes leave the layout alone. `Undo` below relies on this
    // answer too: it measures the item only when it is true.
    return ReformatType != qxrfNone && ReformatType != qxrfRepaint && ReformatType != qxrfPGXRepaint;
}

bool TQXUndoExtraProperty::RequiresFullReformat2(TQXEditQXData& qxData)
{
    if (ReformatType == qxrfFull)
        return true;
    // This mode asks for the whole document only when a page-layout host is present; without one
    // the decision falls through to the width comparison.
    if (ReformatType == qxrfPGXReformat && qxData.GetPaginexInterface())
        return true;
    // A negative `OldWidth` means that `Undo` took no measurement, so there is nothing to compare.
    if (OldWidth < 0 || ItemNo < 0 || ItemNo >= qxData.GetItemCount())
        return false;
    const float newWidth = qxData.CalculateMinItemWidthPlusEx(ItemNo);
    if (QXEqualCoords(OldWidth, newWidth))
        return false;
    // An item that set the document width may let it shrink, and one that now exceeds it forces it
    // to grow. With a `DocumentWidth` of 500, going from 500 to 300 or from 300 to 600 gives true,
    // from 300 to 450 false.
    return OldWidth >= qxData.DocumentWidth || newWidth > qxData.DocumentWidth;
}

void TQXUndoExtraIntProperty::Undo(TQXEditQXData& qxData)
{
    // Measured before the change, because the old width can't be had afterwards;
    // `RequiresFullReformat2` compares it with the new one. -1 marks "not measured".
    OldWidth = RequiresFormat() && ItemNo >= 0 && ItemNo < qxData.GetItemCount()
        ? qxData.CalculateMinItemWidthPlusEx(ItemNo)
        : -1;
    qxData.Do_ExtraIntProperty(ItemNo, Prop, OldValue, ReformatType);
}

void TQXUndoExtraStrProperty::Undo(TQXEditQXData& qxData)
{
    OldWidth = RequiresFormat() && ItemNo >= 0 && ItemNo < qxData.GetItemCount()
        ? qxData.CalculateMinItemWidthPlusEx(ItemNo)
        : -1;
    qxData.Do_ExtraStrProperty(ItemNo, Prop, OldValue, ReformatType);
}

void TQXUndoChangeVAlignInfo::Undo(TQXEditQXData& qxData)
{
    qxData.Do_ChangeVAlign(ItemNo, VAlign);
}

// ---- Published properties by name ----

fw::ClassRef<TQXUndoModifyItemProps> TQXUndoModifyItemProps::GetOppositeClass() const
{
    // Takes the run-time class, so a derived record asks for an opposite of its own class, not of
    // this base.
    return fw::ClassRef<TQXUndoModifyItemProps>::Cast(ClassType());
}

bool TQXUndoModifyItemProps::RequiresFullReformat1(TQXEditQXData& qxData)
{
    if (!AffectSize || !AffectWidth || ItemNo < 0 || ItemNo >= qxData.GetItemCount())
        return false;
    // Kept in the record as well as tested: `RequiresFullReformat2` reads `OldW` after the undo,
    // so this query has to run first.
    OldW = qxData.CalculateMinItemWidthPlusEx(ItemNo);
    return OldW >= qxData.DocumentWidth;
}

bool TQXUndoModifyItemProps::RequiresFullReformat2(TQXEditQXData& qxData)
{
    if (!AffectSize || !AffectWidth || ItemNo < 0 || ItemNo >= qxData.GetItemCount())
        return false;
    const float newWidth = qxData.CalculateMinItemWidthPlusEx(ItemNo);
    // Only growth past the document width counts here; an item that was already at or over it was
    // reported by `RequiresFullReformat1`. With a width of 500, 300 to 600 gives true, 520 to 300
    // false.
    return !QXEqualCoords(newWidth, OldW) && newWidth > qxData.DocumentWidth;
}

TQXUndoModifyItemTerminator::TQXUndoModifyItemTerminator()
{
    Action = qxuModifyItem;
    AffectWidth = true;
    AffectSize = true;
}

void TQXUndoModifyItemTerminator::Undo(TQXEditQXData& qxData)
{
    // Records are undone newest first, so the closing bracket is met first and has to become the
    // opening one in the opposite list; hence the flipped flag.
    qxData.Do_ItemModifyTerminator(ItemNo, !Opening);
}

void TQXUndoModifyItemIntProperty::Undo(TQXEditQXData& qxData)
{
    // The result may be null; only a returned opposite record has its properties filled in.
    if (TQXUndoModifyItemProps* opposite = qxData.Do_ModifyItemIntProperty(
            ItemNo, SubObject.Get(), PropertyName, Value, AffectSize, AffectWidth, GetOppositeClass()))
        SetOppositeUndoInfoProps(*opposite);
}

void TQXUndoModifyItemStrProperty::Undo(TQXEditQXData& qxData)
{
    if (TQXUndoModifyItemProps* opposite
        = qxData.Do_ModifyItemStrProperty(ItemNo, SubObject.Get(), PropertyName, Value, GetOppositeClass()))
        SetOppositeUndoInfoProps(*opposite);
}

void TQXUndoModifyItemIntProperties::Undo(TQXEditQXData& qxData)
{
    if (TQXUndoModifyItemProps* opposite = qxData.Do_ModifyItemIntProperties(
            ItemNo, SubObject.Get(), PropList, AffectSize, AffectWidth, GetOppositeClass()))
        SetOppositeUndoInfoProps(*opposite);
}

// ---- The steps of a cell editor ----

void TQXCompositeUndo::Undo(TQXEditQXData& qxData)
{
    // `UndoList` is this record's own nested list, not the list that holds the record. The
    // emptiness test matters because `Undo` raises on an empty list.
    if (UndoList && !UndoList->IsEmpty())
        UndoList->Undo(qxData);
}

void TQXCompositeUndo::GetItemsRange(int& startItem, int& endItem, TQXEditQXData& /*qxData*/)
{
    startItem = ItemNo;
    endItem = ItemNo;
}

bool TQXCompositeUndo::IsExhausted() const
{
    // `TQXUndoList::Pop` gets this answer through `CanDelete`, which asks only a step's first
    // record. While nested steps remain, the outer step stays in its list for another undo.
    return !UndoList || UndoList->IsEmpty();
}

// ---- Styles and templates ----

void TQXUndoStyleTemplate::Undo(TQXEditQXData& qxData)
{
    if (OldStyleTemplates)
        qxData.Do_ChangeStyleTemplates(*OldStyleTemplates);
}

void TQXUndoTextParaStyles::Undo(TQXEditQXData& qxData)
{
    TCustomQXData* subDoc = SubDoc.Get();
    if (!subDoc)
        return;
    TQXStyle* style = subDoc->GetQXStyle();
    if (!style)
        return;
    // The current styles must be recorded before the next two calls overwrite them; afterwards the
    // record would hold the restored styles and reversing it would change nothing.
    qxData.Do_RememberStyles(subDoc, qxData.GetUndoList());
    style->SetTextStyles(OldTextStyles.get());
    style->SetParaStyles(OldParaStyles.get());
    // Another document is formatted here if it is the root of a viewer. For `qxData` itself that
    // is left to the end of the step, through `RequiresFullReformat2`.
    if (subDoc != &qxData)
        if (auto* viewerData = dynamic_cast<TFolianQXData*>(subDoc); viewerData && viewerData->IsRoot())
            viewerData->Viewer().Format();
    if (IQXPaginexInterface* host = qxData.GetPaginexInterface())
        host->ReformatAllPages();
}

bool TQXUndoTextParaStyles::RequiresFullReformat2(TQXEditQXData& qxData)
{
    return SubDoc.Get() == &qxData;
}

bool TQXUndoTextParaStyles::RequiresRepagination(TQXEditQXData& qxData)
{
    // The exact opposite of the query above: a change in another document asks for repagination
    // instead of a full format of `qxData`.
    return SubDoc.Get() != &qxData;
}

void TQXUndoChangeAllParasInfo::Undo(TQXEditQXData& qxData)
{
    if (TCustomQXData* subDoc = SubDoc.Get())
        qxData.Do_ChangeAllParas(nullptr, subDoc, qxData.GetUndoList(), &Indices);
}

void TQXUndoChangeAllTextStyleInfo::Undo(TQXEditQXData& qxData)
{
    if (TCustomQXData* subDoc = SubDoc.Get())
        qxData.Do_ChangeAllTextStyles(nullptr, subDoc, qxData.GetUndoList(), &Indices);
}

// ---- Document properties and the background ----

namespace {

/// The properties whose change moves the text area or its direction: the whole document is formatted.
bool ChangesTextArea(TQXIntProperty prop)
{
    // Both format queries of `TQXUndoEditorIntProp` depend on this list; a property left out of it
    // is undone without any formatting on its account.
    switch (prop) {
    case qxipLeftMargin:
    case qxipRightMargin:
    case qxipTopMargin:
    case qxipBottomMargin:
    case qxipMaxTextWidth:
    case qxipMinTextWidth:
    case qxipBiDiMode:
        return true;
    default:
        return false;
    }
}

} // namespace

void TQXUndoEditorIntProp::Undo(TQXEditQXData& qxData)
{
    qxData.Do_SetIntProperty(Prop, OldValue);
}

bool TQXUndoEditorIntProp::RequiresFormat()
{
    // Overrides a default of true, so undoing a property outside the list asks for no formatting.
    return ChangesTextArea(Prop);
}

bool TQXUndoEditorIntProp::RequiresFullReformat2(TQXEditQXData& /*qxData*/)
{
    return ChangesTextArea(Prop);
}

void TQXUndoEditorStrProp::Undo(TQXEditQXData& qxData)
{
    qxData.Do_SetStrProperty(Prop, OldValue);
}

void TQXUndoEditorFloatProp::Undo(TQXEditQXData& qxData)
{
    qxData.Do_SetFloatProperty(Prop, OldValue);
}

void TQXUndoBackgroundImage::Undo(TQXEditQXData& qxData)
{
    // The graphic is only lent to the call; the record goes on owning it.
    qxData.Do_SetBackgroundImage(OldGraphic.get());
}

void TQXUndoBackgroundProperty::Undo(TQXEditQXData& qxData)
{
    qxData.Do_SetBackgroundIntProperty(Prop, OldValue);
}

// ---- Nested documents ----

void TQXUndoChangeSubDoc::Undo(TQXEditQXData& qxData)
{
    // With the target document gone or no saved stream, the undo does nothing.
    if (TCustomQXData* subDoc = SubDoc.Get(); subDoc && Stream)
        qxData.Do_ChangeSubDoc(*Stream, *subDoc);
}

} // namespace folian
