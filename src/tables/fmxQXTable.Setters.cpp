/*
 * Changes properties of a table, its rows and its cells, recording undo when the table is inserted
 * in an editor document and storing the value directly otherwise. Inserted setters go through
 * SetIntProperty, DoSetCellIntProperty or SetCellStrProperty, which let the document write by
 * property name. Such a write can lead back into the same setters, so the inserted flag is held
 * aside meanwhile and they take their storing branch. Order matters: the cell editor's undo steps
 * are merged first, then a sequence is opened, and old values are recorded before they are
 * overwritten. Finally an open cell editor is refreshed where the change concerns it.
 */
#include "tables/fmxQXTable.h"

#include "tables/fmxQXTableInplaceEdit.h"
#include "tables/fmxQXTableUndo.h"

#include "graphics/fmxQXGrHandler.h"

#include "framework/core/fwScopeGuard.h"
#include "framework/streaming/fwProperties.h"

#include <cmath>

namespace folian {

namespace {

// Converts character by character, which is right for plain ASCII names such as the property names
// used here, not for arbitrary text.
std::string PropertyKey(const TQXUnicodeString& name)
{
    return std::string(name.begin(), name.end());
}

/// The editor document that records changes of `table`; null while the table is not inserted in one.
TQXEditQXData* RecordingEditor(TQXTableItemInfo& table)
{
    // The flag decides before the class of the document does. Callers therefore fetch the editor
    // before they set the flag aside; asked afterwards, this would answer null and the change
    // would go unrecorded.
    if (!table.State().Has(qxtsInserted))
        return nullptr;
    return dynamic_cast<TQXEditQXData*>(table.Rows()->FMainQXData);
}

/// The position of the cell that covers (row, col): the setters act on it.
bool MainPosition(TQXTableItemInfo& table, int& row, int& col)
{
    // On false row and col are unchanged. On true they name the main cell: for a cell at (1, 1)
    // that spans 2 by 2, the position (2, 2) becomes (1, 1). A main position maps to itself, so a
    // second call does no harm.
    if (row < 0 || col < 0 || row >= table.GetRowCount() || col >= table.GetColCount())
        return false;
    int mRow = 0;
    int mCol = 0;
    if (!table.Rows()->GetMainCell(row, col, mRow, mCol))
        return false;
    row = mRow;
    col = mCol;
    return true;
}

} // namespace

// Writes a property by name without undo. An unknown name throws before anything is written, and
// the guard puts the flag back in that case too.
void TQXTableItemInfo::SetPropertyPlain(fw::TObject& object, std::string_view propertyName, std::int64_t value)
{
    // Needed for the setters below: with the inserted flag on, a setter reached through the
    // property would call SetIntProperty again and never store the value.
    auto restore = LeaveInsertedAside();
    auto* prop = fw::FindProperty(object.ClassType(), propertyName);
    if (!prop)
        throw fw::EPropertyError("Unknown property \"" + std::string(propertyName) + "\"");
    prop->SetOrdinal(object, value);
}

// --- Generic setters

void TQXTableItemInfo::SetIntProperty(
    const TQXUnicodeString& propertyName, std::int64_t value, bool affectSize, bool affectWidth)
{
    // Declared first, so it runs last: on every way out, the early return included, Changed is
    // called after the later guard has given the flag back.
    auto changed = fw::ScopeGuard([this] { Changed(); });
    auto* data = RecordingEditor(*this);
    // Taken also by a table inserted in a document that is not an editor: the setters come here on
    // the flag alone, and the value is then stored without a record.
    if (!data) {
        SetPropertyPlain(*this, PropertyKey(propertyName), value);
        return;
    }
    // Steps made in the cell editor so far come first in the main history.
    MergeInplaceUndo(false);
    auto restore = LeaveInsertedAside();
    // The sequence must be open before the document makes the change, so that the record made by
    // the change falls into it.
    data->BeginUndoSequence(qxutTable, true);
    data->Do_ModifyItemIntProperty(GetMyItemNo(), this, propertyName, static_cast<int>(value), affectSize, affectWidth,
        fw::ClassOf<TQXUndoModifyItemIntProperty>());
    data->Invalidate();
}

// The shared route for integer properties of a cell or of an object that belongs to it. A null
// object stands for the cell itself, and undoInfoClass chooses the record that the document
// creates. A position outside the table is ignored without an error; one inside a merged cell acts
// on its main cell.
void TQXTableItemInfo::DoSetCellIntProperty(int itemNo, const TQXUnicodeString& propertyName, std::int64_t value,
    int row, int col, bool affectSize, bool affectWidth, fw::TObject* object,
    fw::ClassRef<TQXUndoModifyItemProps> undoInfoClass)
{
    if (!MainPosition(*this, row, col))
        return;
    if (!object)
        object = FRows->Cell(row, col);
    // The cell is formatted again at the next layout, also at an unchanged width.
    FRows->Cell(row, col)->FFormattedWidth = -1;
    auto changed = fw::ScopeGuard([this] { Changed(); });
    auto* data = RecordingEditor(*this);
    if (!data) {
        SetPropertyPlain(*object, PropertyKey(propertyName), value);
        return;
    }
    MergeInplaceUndo(false);
    auto restore = LeaveInsertedAside();
    // Item number -1 means that the caller does not know it, and the table looks up its own. It is
    // needed only for the record, so the plain path above does not ask for it.
    if (itemNo == -1)
        itemNo = GetMyItemNo();
    data->BeginUndoSequence(qxutTableCell, true);
    auto* ui = data->Do_ModifyItemIntProperty(
        itemNo, object, propertyName, static_cast<int>(value), affectSize, affectWidth, undoInfoClass);
    // Undo must find the cell again, so the record gets the main position found above, not the one
    // the caller passed. The cast also accepts classes derived from this record and gives null
    // when no record was made.
    if (auto* cellRecord = dynamic_cast<TQXUndoModifyCellIntProperty*>(ui)) {
        cellRecord->Row = row;
        cellRecord->Col = col;
    }
}

void TQXTableItemInfo::SetCellIntProperty(int itemNo, const TQXUnicodeString& propertyName, std::int64_t value, int row,
    int col, bool affectSize, bool affectWidth)
{
    DoSetCellIntProperty(itemNo, propertyName, value, row, col, affectSize, affectWidth, nullptr,
        fw::ClassOf<TQXUndoModifyCellIntProperty>());
}

void TQXTableItemInfo::SetCellBackgroundIntProperty(
    int itemNo, const TQXUnicodeString& propertyName, std::int64_t value, int row, int col)
{
    // Resolved here although DoSetCellIntProperty does it again: the cell is needed now, to have a
    // background object to pass on.
    if (!MainPosition(*this, row, col))
        return;
    auto* cell = FRows->Cell(row, col);
    cell->BackgroundPropertiesAllocate();
    // The counterpart of the allocation above. As a guard it runs only after the value has been
    // written, and also when the write throws.
    auto finalize = fw::ScopeGuard([cell] { cell->BackgroundPropertiesFinalize(); });
    DoSetCellIntProperty(itemNo, propertyName, value, row, col, false, false, cell->FBackgroundProperties.get(),
        fw::ClassOf<TQXUndoModifyBackgroundIntProperty>());
}

// The string counterpart of DoSetCellIntProperty. It always acts on the cell itself and leaves the
// formatted width alone, so a new string does not by itself make the cell format again.
void TQXTableItemInfo::SetCellStrProperty(
    int itemNo, const TQXUnicodeString& propertyName, const TQXUnicodeString& value, int row, int col)
{
    if (!MainPosition(*this, row, col))
        return;
    auto* cell = FRows->Cell(row, col);
    auto changed = fw::ScopeGuard([this] { Changed(); });
    auto* data = RecordingEditor(*this);
    if (data)
        MergeInplaceUndo(false);
    // Set aside for both paths here, since the plain string write does not go through
    // SetPropertyPlain. The merge comes earlier, while the flag is still on.
    auto restore = LeaveInsertedAside();
    if (!data) {
        fw::SetPropValue(*cell, PropertyKey(propertyName), fw::TPropValue(value));
        return;
    }
    if (itemNo == -1)
        itemNo = GetMyItemNo();
    data->BeginUndoSequence(qxutTableCell, true);
    auto* ui = data->Do_ModifyItemStrProperty(
        itemNo, cell, propertyName, value, fw::ClassOf<TQXUndoModifyCellStrProperty>());
    if (auto* cellRecord = dynamic_cast<TQXUndoModifyCellStrProperty*>(ui)) {
        cellRecord->Row = row;
        cellRecord->Col = col;
    }
}

// --- Table properties: while inserted through the generic setter, else stored

#define FOLIAN_TABLE_SETTER(Setter, Type, Field, Name, AffectSize, AffectWidth)                                        \
    void TQXTableItemInfo::Setter(Type value)                                                                          \
    {                                                                                                                  \
        if (FState.Has(qxtsInserted))                                                                                  \
            SetIntProperty(u##Name, static_cast<std::int64_t>(value), AffectSize, AffectWidth);                        \
        else                                                                                                           \
            (Field) = value;                                                                                           \
    }

// The two last arguments tell the document whether the change affects the table's size and whether
// it affects the width: vertical spacings pass true and false, border styles and rules pass false
// twice. The quoted name is looked up at run time, so a misspelt one compiles and fails only when
// the setter is used on an inserted table.
FOLIAN_TABLE_SETTER(SetBestWidth, TQXHTMLLength, FBestWidth, "BestWidth", true, true)
FOLIAN_TABLE_SETTER(SetBorderWidth, TQXStyleLength, FBorderWidth, "BorderWidth", true, true)
FOLIAN_TABLE_SETTER(SetBorderHSpacing, TQXStyleLength, FBorderHSpacing, "BorderHSpacing", true, true)
FOLIAN_TABLE_SETTER(SetBorderVSpacing, TQXStyleLength, FBorderVSpacing, "BorderVSpacing", true, false)
FOLIAN_TABLE_SETTER(SetBorderStyle, TQXTableBorderStyle, FBorderStyle, "BorderStyle", false, false)
FOLIAN_TABLE_SETTER(SetCellBorderWidth, TQXStyleLength, FCellBorderWidth, "CellBorderWidth", true, true)
FOLIAN_TABLE_SETTER(SetCellBorderStyle, TQXTableBorderStyle, FCellBorderStyle, "CellBorderStyle", false, false)
FOLIAN_TABLE_SETTER(SetCellHSpacing, TQXStyleLength, FCellHSpacing, "CellHSpacing", true, true)
FOLIAN_TABLE_SETTER(SetCellVSpacing, TQXStyleLength, FCellVSpacing, "CellVSpacing", true, false)
FOLIAN_TABLE_SETTER(SetHRuleWidth, TQXStyleLength, FHRuleWidth, "HRuleWidth", false, false)
FOLIAN_TABLE_SETTER(SetVRuleWidth, TQXStyleLength, FVRuleWidth, "VRuleWidth", false, false)
FOLIAN_TABLE_SETTER(SetHOutermostRule, bool, FHOutermostRule, "HOutermostRule", false, false)
FOLIAN_TABLE_SETTER(SetVOutermostRule, bool, FVOutermostRule, "VOutermostRule", false, false)

#undef FOLIAN_TABLE_SETTER

void TQXTableItemInfo::SetCellHPadding(TQXStyleLength value)
{
    if (!FState.Has(qxtsInserted)) {
        FCellHPadding = value;
        return;
    }
    SetIntProperty(u"CellHPadding", value, true, true);
    // An open cell editor sits inside the padding, so its margins are set again once the new value
    // is stored. A table that is not inserted returns before this point.
    UpdateInplaceMargins();
}

void TQXTableItemInfo::SetCellVPadding(TQXStyleLength value)
{
    if (!FState.Has(qxtsInserted)) {
        FCellVPadding = value;
        return;
    }
    SetIntProperty(u"CellVPadding", value, true, true);
    UpdateInplaceMargins();
}

void TQXTableItemInfo::SetOpacity(TQXOpacity value)
{
    if (FState.Has(qxtsInserted))
        SetIntProperty(u"Opacity", value, false, false);
    else
        FOpacity = value;
    UpdateInplaceEditorAfterChangingColor();
}

TQXStyleLength TQXTableItemInfo::GetCellPadding() const
{
    // Added in 64 bits, so two large paddings cannot overflow. Under the default rounding mode,
    // paddings 3 and 4 give 3.5 and the answer 4, while 2 and 3 give 2.5 and the answer 2.
    const std::int64_t sum = std::int64_t(FCellHPadding) + FCellVPadding;
    // Halves go to the even neighbour.
    return static_cast<TQXStyleLength>(std::nearbyint(static_cast<double>(sum) / 2));
}

void TQXTableItemInfo::SetCellPadding(TQXStyleLength value)
{
    if (FState.Has(qxtsInserted)) {
        // One undo step for both paddings: the second property joins the step that the first opened.
        auto* data = RecordingEditor(*this);
        // Null when the table is inserted in a document that keeps no undo; the two values are
        // then set without a group, and the guard below has nothing to end.
        if (data) {
            data->BeginUndoSequence(qxutTable, true);
            data->SetUndoGroupMode(true);
        }
        // Ends the group on every way out, also by an exception, since later changes would
        // otherwise be drawn into this undo step.
        auto group = fw::ScopeGuard([data] {
            if (data)
                data->SetUndoGroupMode(false);
        });
        // Calls the generic setter twice instead of the two padding setters, so the editor's
        // margins are computed once, when both values are in place.
        SetIntProperty(u"CellHPadding", value, true, true);
        SetIntProperty(u"CellVPadding", value, true, true);
        UpdateInplaceMargins();
    } else {
        FCellHPadding = value;
        FCellVPadding = value;
    }
}

namespace {

// Indexed by TQXTableColorProperty, so the order must follow that enumeration, and FColors is
// indexed the same way. A missing name at the end would compile and leave a null pointer.
constexpr const char16_t* ColorPropertyNames[QXTableColorCount] = {u"Color_", u"BorderColor_", u"BorderLightColor_",
    u"CellBorderColor_", u"CellBorderLightColor_", u"HeadingRowColor_", u"LastRowColor_", u"OddRowsColor_",
    u"EvenRowsColor_", u"FirstColumnColor_", u"LastColumnColor_", u"OddColumnsColor_", u"EvenColumnsColor_",
    u"VRuleColor_", u"HRuleColor_", u"CellOverrideColor_"};

// The position is the index that SetIntegerProperty receives and the slot in FIntegerProperties,
// so names and slots must keep the same order.
constexpr const char16_t* IntegerPropertyNames[QXTableIntegerPropertyCount]
    = {u"RowBandSize", u"ColBandSize", u"HeadingRowCount"};

} // namespace

// Stores or records one colour by its index. The test for refreshing the cell editor compares a
// range, so it depends on the row and column colours standing together in the enumeration, from
// the heading row to the even columns.
void TQXTableItemInfo::SetColor(TQXTableColorProperty colorType, fw::TAlphaColor value)
{
    if (FState.Has(qxtsInserted))
        SetIntProperty(ColorPropertyNames[colorType], static_cast<std::int64_t>(value), false, false);
    else
        FColors[colorType] = value;
    // Only the colours that can show behind a cell change the cell editor.
    if (colorType == qxtcColor || (colorType >= qxtcHeadingRowColor && colorType <= qxtcEvenColumnsColor))
        UpdateInplaceEditorAfterChangingColor();
}

void TQXTableItemInfo::SetIntegerProperty(int index, int value)
{
    // A negative index turns into a very large unsigned number, so the one check by at() on the
    // next line covers both ends. It throws before the name table is read or anything is changed.
    const auto slot = static_cast<std::size_t>(index);
    (void)FIntegerProperties.at(slot);
    if (FState.Has(qxtsInserted))
        SetIntProperty(IntegerPropertyNames[slot], value, false, false);
    else
        FIntegerProperties[slot] = value;
    UpdateInplaceEditorAfterChangingColor();
}

// --- Cell and row setters

void TQXTableItemInfo::SetCellBestWidth_(TQXHTMLLength value, int row, int col, int itemNo)
{
    // A preferred width can move the columns, so both size and width are reported as affected. The
    // height setters that follow report the size but not the width.
    SetCellIntProperty(itemNo, u"BestWidth", value, row, col, true, true);
}

void TQXTableItemInfo::SetCellBestHeight_(TQXStyleLength value, int row, int col, int itemNo)
{
    SetCellIntProperty(itemNo, u"BestHeight", value, row, col, true, false);
}

void TQXTableItemInfo::SetCellIgnoreContentHeight_(bool value, int row, int col, int itemNo)
{
    SetCellIntProperty(itemNo, u"IgnoreContentHeight", value, row, col, true, false);
}

void TQXTableItemInfo::SetCellVAlign_(TQXCellVAlign value, int row, int col, int itemNo)
{
    SetCellIntProperty(itemNo, u"VAlign", value, row, col, true, false);
    // The editor shows the cell in its place while it is edited, so it has to take over the new
    // alignment as well.
    UpdateInplaceVerticalAlignment();
    if (auto* data = dynamic_cast<TCustomQXFormattedData*>(FRows->FMainQXData))
        data->ResetAniBackground();
}

void TQXTableItemInfo::SetCellRotation_(TQXDocRotation value, int row, int col, int itemNo)
{
    SetCellIntProperty(itemNo, u"Rotation", value, row, col, true, true);
    // Turning the cell changes how its content lies in it, so margins and alignment of an editor
    // open on this very cell are brought up to date after the write.
    AfterEditedCellGeometryChange(row, col);
}

void TQXTableItemInfo::SetCellOptions_(TQXTableCellOptions value, int row, int col, int itemNo)
{
    // The set of options travels as its bits, since the generic route carries integers. One call
    // therefore replaces all options of the cell, not just one.
    SetCellIntProperty(itemNo, u"Options", static_cast<std::int64_t>(value.ToBits()), row, col, true, true);
    AfterEditedCellGeometryChange(row, col);
}

void TQXTableItemInfo::AfterEditedCellGeometryChange(int row, int col)
{
    int editedRow = -1;
    int editedCol = -1;
    // Goes on only if a cell is being edited and it is the one changed. The position is first
    // moved to the main cell, so a change named by a covered position still matches: with a cell
    // at (1, 1) that spans 2 by 2 being edited, (2, 2) counts as the same cell.
    if (!GetEditedCell(editedRow, editedCol) || !MainPosition(*this, row, col) || row != editedRow || col != editedCol)
        return;
    UpdateInplaceMargins();
    UpdateInplaceVerticalAlignment();
    if (auto* data = dynamic_cast<TCustomQXFormattedData*>(FRows->FMainQXData))
        data->ResetAniBackground();
}

void TQXTableItemInfo::SetCellBackgroundProperty_(
    TQXBackgroundPropertyId propId, int value, int row, int col, int itemNo)
{
    // The name comes from the background class itself, so the identifier and the property looked
    // up by name cannot drift apart.
    const std::string_view name = TQXBackgroundProperties::GetPropertyName(propId);
    SetCellBackgroundIntProperty(itemNo, TQXUnicodeString(name.begin(), name.end()), value, row, col);
}

// Does nothing unless a cell is being edited. The editor takes the cell's computed colour, which
// may come from table, row or column settings, so setters of those colours call this and not only
// setters of the cell.
void TQXTableItemInfo::UpdateInplaceEditorAfterChangingColor()
{
    int row = -1;
    int col = -1;
    if (TCustomFolianEdit* editor = GetEditedCell(row, col)) {
        editor->SetColor(GetCellColor(row, col, true, true));
        if (auto* cellEditor = dynamic_cast<TQXTableInplaceEdit*>(editor))
            cellEditor->FTransparent = CanSeeBackgroundThroughCell(row, col);
        if (auto* data = dynamic_cast<TCustomQXFormattedData*>(FRows->FMainQXData))
            data->ResetAniBackground();
    }
}

void TQXTableItemInfo::SetCellColor_(fw::TAlphaColor value, int row, int col, int itemNo)
{
    // Colours, opacity and background style change only the look, so this setter and the next ones
    // report neither size nor width as affected.
    SetCellIntProperty(itemNo, u"Color_", value, row, col, false, false);
}

void TQXTableItemInfo::SetCellBorderColor_(fw::TAlphaColor value, int row, int col, int itemNo)
{
    SetCellIntProperty(itemNo, u"BorderColor_", value, row, col, false, false);
}

void TQXTableItemInfo::SetCellBorderLightColor_(fw::TAlphaColor value, int row, int col, int itemNo)
{
    SetCellIntProperty(itemNo, u"BorderLightColor_", value, row, col, false, false);
}

void TQXTableItemInfo::SetCellOpacity_(TQXOpacity value, int row, int col, int itemNo)
{
    SetCellIntProperty(itemNo, u"Opacity", value, row, col, false, false);
}

void TQXTableItemInfo::SetCellBackgroundStyle_(TQXItemBackgroundStyle value, int row, int col, int itemNo)
{
    SetCellIntProperty(itemNo, u"BackgroundStyle", value, row, col, false, false);
}

void TQXTableItemInfo::SetCellTag_(const TQXTag& value, int row, int col, int itemNo)
{
    // Tag, hint and picture file name are text and take the string route, which keeps its own kind
    // of undo record.
    SetCellStrProperty(itemNo, u"Tag", value, row, col);
}

void TQXTableItemInfo::SetCellHint_(const TQXUnicodeString& value, int row, int col, int itemNo)
{
    SetCellStrProperty(itemNo, u"Hint", value, row, col);
}

void TQXTableItemInfo::SetCellBackgroundImageFileName_(const TQXUnicodeString& value, int row, int col, int itemNo)
{
    SetCellStrProperty(itemNo, u"BackgroundImageFileName", value, row, col);
}

void TQXTableItemInfo::SetCellHint(const TQXUnicodeString& value, int row, int col)
{
    // Passes -1 so that the item number is looked up only if a record is made;
    // SetCellBackgroundImageFileName does the same.
    SetCellHint_(value, row, col, -1);
}

void TQXTableItemInfo::SetCellBackgroundImageFileName(const TQXUnicodeString& value, int row, int col)
{
    SetCellBackgroundImageFileName_(value, row, col, -1);
}

namespace {

/// Records the old sides (row and column -1 for the table's own) when the table is in an editor document.
void RecordVisibleBorders(
    TQXTableItemInfo& table, const TQXBooleanRect& sides, int row, int col, int itemNo, TQXUndoType undoType)
{
    auto* data = RecordingEditor(table);
    if (!data)
        return;
    // The caller has not changed the sides yet: they come in by reference and are copied into the
    // record here, so this must run before SetSides.
    data->BeginUndoSequence(undoType, true);
    if (itemNo == -1)
        itemNo = table.GetMyItemNo();
    // The record may be null, and then there is nothing to fill in; the change itself still goes
    // ahead in the caller.
    if (auto* ui = AddTableUndoInfo<TQXUndoModifyVisibleBorders>(*data, itemNo, false, false)) {
        ui->Row = row;
        ui->Col = col;
        ui->Left = sides.Left;
        ui->Right = sides.Right;
        ui->Top = sides.Top;
        ui->Bottom = sides.Bottom;
    }
}

// The parameters go left, top, right, bottom, here and in HasSides and the public setters. All
// four are plain booleans, so the compiler does not notice a swapped pair.
void SetSides(TQXBooleanRect& sides, bool left, bool top, bool right, bool bottom)
{
    sides.Left = left;
    sides.Top = top;
    sides.Right = right;
    sides.Bottom = bottom;
}

// Lets the border setters return early when nothing would change, so that no empty undo step is
// made and Changed is not called.
bool HasSides(const TQXBooleanRect& sides, bool left, bool top, bool right, bool bottom)
{
    return sides.Left == left && sides.Top == top && sides.Right == right && sides.Bottom == bottom;
}

/// Opens the step of a row setter and answers the item number for its record; null data when nothing records.
TQXEditQXData* BeginRowChange(TQXTableItemInfo& table, int& itemNo)
{
    auto* data = RecordingEditor(table);
    if (!data)
        return nullptr;
    // Merged before the sequence is opened, so that what was typed in the cell editor stands
    // before the row change in the history.
    table.MergeInplaceUndo(false);
    data->BeginUndoSequence(qxutTableRow, true);
    // Written back through the reference: the caller hands the same variable to AddTableUndoInfo
    // afterwards.
    if (itemNo == -1)
        itemNo = table.GetMyItemNo();
    return data;
}

} // namespace

void TQXTableItemInfo::SetCellVisibleBorders_(
    bool left, bool top, bool right, bool bottom, int row, int col, int itemNo)
{
    if (!MainPosition(*this, row, col))
        return;
    // A reference to the sides in use, not a copy: the comparison and the record read the old
    // values through it, and SetSides then overwrites them.
    auto& sides = *FRows->Cell(row, col)->FVisibleBorders;
    if (HasSides(sides, left, top, right, bottom))
        return;
    RecordVisibleBorders(*this, sides, row, col, itemNo, qxutTableCell);
    SetSides(sides, left, top, right, bottom);
    Changed();
}

void TQXTableItemInfo::SetTableVisibleBorders(bool left, bool top, bool right, bool bottom)
{
    auto& sides = *FVisibleBorders;
    if (HasSides(sides, left, top, right, bottom))
        return;
    // Row and column -1 mark the record as the table's own border, and the item number -1 is
    // looked up when the record is made.
    RecordVisibleBorders(*this, sides, -1, -1, -1, qxutTable);
    SetSides(sides, left, top, right, bottom);
    Changed();
}

void TQXTableItemInfo::SetRowVAlign_(TQXCellVAlign value, int row, int itemNo)
{
    auto* target = FRows->Get(row);
    // An unchanged value returns before BeginRowChange, so it neither opens an undo sequence nor
    // merges the cell editor's steps.
    if (target->FVAlign == value)
        return;
    if (auto* data = BeginRowChange(*this, itemNo))
        if (auto* ui = AddTableUndoInfo<TQXUndoRowVAlign>(*data, itemNo, true, false)) {
            ui->Row = row;
            // Read before the assignment below, which would leave undo with the new value. The
            // assignment itself is made with or without a record.
            ui->OldVAlign = target->FVAlign;
        }
    target->FVAlign = value;
    UpdateInplaceVerticalAlignment();
    if (auto* data = dynamic_cast<TCustomQXFormattedData*>(FRows->FMainQXData))
        data->ResetAniBackground();
}

void TQXTableItemInfo::SetRowPageBreakBefore_(bool value, int row, int itemNo)
{
    auto* target = FRows->Get(row);
    if (target->FPageBreakBefore == value)
        return;
    // Same scheme as SetRowVAlign_, but a page break does not touch the cell editor, so nothing is
    // refreshed afterwards.
    if (auto* data = BeginRowChange(*this, itemNo))
        if (auto* ui = AddTableUndoInfo<TQXUndoRowPageBreakBefore>(*data, itemNo, true, false)) {
            ui->Row = row;
            ui->OldValue = target->FPageBreakBefore;
        }
    target->FPageBreakBefore = value;
}

void TQXTableItemInfo::SetRowKeepTogether_(bool value, int row, int itemNo)
{
    auto* target = FRows->Get(row);
    if (target->FKeepTogether == value)
        return;
    // The item number may be replaced inside BeginRowChange, so the record must be added after it
    // and not in the same expression.
    if (auto* data = BeginRowChange(*this, itemNo))
        if (auto* ui = AddTableUndoInfo<TQXUndoRowKeepTogether>(*data, itemNo, true, false)) {
            ui->Row = row;
            ui->OldValue = target->FKeepTogether;
        }
    target->FKeepTogether = value;
}

// Copies the attributes of another cell: in an editor document property by property with undo,
// otherwise in one call on the main cell. The divisors share out the source's size when its area
// is split among several cells.
void TQXTableItemInfo::AssignCellAttributes(
    int itemNo, int row, int col, const TQXTableCellData& sourceCell, bool affectSize, int divColSpan, int divRowSpan)
{
    if (RecordingEditor(*this)) {
        if (itemNo == -1)
            itemNo = GetMyItemNo();
        DoAssignCellAttributes(itemNo, row, col, sourceCell, affectSize, divColSpan, divRowSpan);
        // The editor route is entered only with this flag on, so it is made sure to be on again
        // when the steps are done.
        FState.Include(qxtsInserted);
    } else if (auto* cell = MainCellAt(row, col))
        cell->AssignAttributesFrom(sourceCell, affectSize, divColSpan, divRowSpan);
    Changed();
}

// Makes the copy as a series of recorded changes: borders, picture and strings through their own
// setters, the integers as one list, and last the background properties. The position is resolved
// once at the top, so all the records name the same main cell.
void TQXTableItemInfo::DoAssignCellAttributes(
    int itemNo, int row, int col, const TQXTableCellData& sourceCell, bool affectSize, int divColSpan, int divRowSpan)
{
    if (!MainPosition(*this, row, col))
        return;
    auto* cell = FRows->Cell(row, col);
    auto* data = RecordingEditor(*this);
    auto& sides = *sourceCell.FVisibleBorders;
    SetCellVisibleBorders_(sides.Left, sides.Top, sides.Right, sides.Bottom, row, col, itemNo);
    SetCellBackgroundImage(sourceCell.GetBackgroundImage(), row, col);
    SetCellBackgroundImageFileName_(sourceCell.BackgroundImageFileName(), row, col, itemNo);
    SetCellHint_(sourceCell.Hint(), row, col, itemNo);
    SetCellTag_(sourceCell.Tag(), row, col, itemNo);
    // Divisor 0 means that the size is not shared out. A width of 300 over 3 columns gives 100
    // each; 100 over 3 gives 33, as the remainder is dropped.
    auto divided = [](std::int64_t value, int divisor) { return divisor != 0 ? value / divisor : value; };
    TQXIntPropertyValues values = {{u"Color_", static_cast<int>(sourceCell.FColor)},
        {u"BorderColor_", static_cast<int>(sourceCell.FBorderColor)},
        {u"BorderLightColor_", static_cast<int>(sourceCell.FBorderLightColor)},
        {u"Opacity", static_cast<int>(sourceCell.FOpacity)}, {u"VAlign", static_cast<int>(sourceCell.FVAlign)},
        {u"Rotation", static_cast<int>(sourceCell.FRotation)}};
    values.push_back({u"Options", static_cast<int>(sourceCell.FOptions.ToBits())});
    // Copied as outside an editor, so that a cell made under undo is the cell made without it.
    values.push_back({u"IgnoreContentHeight", sourceCell.FIgnoreContentHeight ? 1 : 0});
    // Without affectSize the target keeps its own preferred width and height. The same flag is
    // handed to the document below for both size and width.
    if (affectSize) {
        values.push_back({u"BestWidth", static_cast<int>(divided(sourceCell.FBestWidth, divColSpan))});
        values.push_back({u"BestHeight", static_cast<int>(divided(sourceCell.FBestHeight, divRowSpan))});
    }
    // Writes a whole list to one object, the cell or its background. With an editor the list
    // becomes one record; without one the values are set one by one.
    auto modify = [&](fw::TObject& object, const TQXIntPropertyValues& list,
                      fw::ClassRef<TQXUndoModifyItemProps> undoInfoClass) {
        auto restore = LeaveInsertedAside();
        if (!data) {
            for (const auto& value : list)
                SetPropertyPlain(object, PropertyKey(value.Name), value.Value);
            return;
        }
        data->BeginUndoSequence(qxutTableCell, true);
        auto* ui = data->Do_ModifyItemIntProperties(itemNo, &object, list, affectSize, affectSize, undoInfoClass);
        if (auto* cellRecord = dynamic_cast<TQXUndoModifyCellIntProperties*>(ui)) {
            cellRecord->Row = row;
            cellRecord->Col = col;
        }
    };
    modify(*cell, values, fw::ClassOf<TQXUndoModifyCellIntProperties>());
    // Entered also when only the target has background properties, in which case the source
    // pointer handed to FillPropertyList is null. With none on either side, the cell is not given
    // an object it does not need.
    if (cell->FBackgroundProperties || sourceCell.FBackgroundProperties) {
        cell->BackgroundPropertiesAllocate();
        // Runs at the end of this block, after the list has been written into the allocated
        // object.
        auto finalize = fw::ScopeGuard([cell] { cell->BackgroundPropertiesFinalize(); });
        fw::TStringList strings;
        FillPropertyList(sourceCell.FBackgroundProperties.get(), strings);
        TQXIntPropertyValues background;
        for (int i = 0; i < strings.Count(); ++i)
            background.push_back({strings[i], static_cast<int>(strings.IntData(i))});
        modify(*cell->FBackgroundProperties, background, fw::ClassOf<TQXUndoModifyBackgroundIntProperties>());
    }
    Changed();
}

void TQXTableItemInfo::RecordCellBackgroundImage(const TQXTableCellData& cell)
{
    auto* data = RecordingEditor(*this);
    if (!data)
        return;
    int row = -1;
    int col = -1;
    // The caller knows only the cell, so its position is searched for. A cell that is not in this
    // table gives a negative row, and nothing is recorded for it.
    GetCellPosition(&cell, row, col);
    if (row < 0)
        return;
    data->BeginUndoSequence(qxutTableCell, true);
    if (auto* ui = AddTableUndoInfo<TQXUndoModifyBackgroundImage>(*data, GetMyItemNo(), false, false)) {
        ui->Row = row;
        ui->Col = col;
        // The record gets its own copy, because the cell's picture is about to be replaced and
        // undo may come much later. With no picture before, OldGraphic is left as the new record
        // has it.
        if (const TQXGraphicFM* old = cell.GetBackgroundImage())
            ui->OldGraphic = QXGraphicHandler().Clone(old);
    }
}

void TQXTableItemInfo::RepaintInplaceEditor()
{
    if (auto* editor = InplaceEditor())
        editor->Repaint();
}

// To be called before the table's picture is replaced, as it copies the one in use. Unlike the
// version for cells, it merges the cell editor's undo steps itself.
void TQXTableItemInfo::RecordTableBackgroundImage()
{
    auto* data = RecordingEditor(*this);
    if (!data)
        return;
    MergeInplaceUndo(false);
    data->BeginUndoSequence(qxutTable, true);
    if (auto* ui = AddTableUndoInfo<TQXUndoModifyBackgroundImage>(*data, GetMyItemNo(), false, false)) {
        // The cell and the table share one record class; -1 for both tells undo that the picture
        // belongs to the table.
        ui->Row = -1;
        ui->Col = -1;
        if (const TQXGraphicFM* old = GetBackgroundImage())
            ui->OldGraphic = QXGraphicHandler().Clone(old);
    }
}

// The counterpart of SetCellBackgroundIntProperty for the table's own background. That object is
// used as it is, with no allocation before the write and no finalising after it.
void TQXTableItemInfo::SetTableBackgroundIntProperty(std::string_view propName, int value)
{
    auto changed = fw::ScopeGuard([this] { Changed(); });
    auto* data = RecordingEditor(*this);
    if (!data) {
        SetPropertyPlain(*FBackgroundProperties, propName, value);
        return;
    }
    MergeInplaceUndo(false);
    auto restore = LeaveInsertedAside();
    data->BeginUndoSequence(qxutTable, true);
    auto* ui = data->Do_ModifyItemIntProperty(GetMyItemNo(), FBackgroundProperties.get(),
        TQXUnicodeString(propName.begin(), propName.end()), value, false, false,
        fw::ClassOf<TQXUndoModifyBackgroundIntProperty>());
    // The same record class serves cells and table; the cast reaches its row and column through
    // the base class.
    if (auto* record = dynamic_cast<TQXUndoModifyCellIntProperty*>(ui)) {
        // The table's own background, not a cell's.
        record->Row = -1;
        record->Col = -1;
    }
    // Cells may let the table's background show through, so an open editor has its colour and
    // transparency worked out again once the value is written.
    UpdateInplaceEditorAfterChangingColor();
    data->Invalidate();
}

void TQXTableItemInfo::SetBackgroundProperty(TQXBackgroundPropertyId propId, int value)
{
    FBackgroundProperties->SetPropertyValue(propId, value);
}

} // namespace folian
