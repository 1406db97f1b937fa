/*
 * Builds the table item, registers its class, publishes its properties by name, and handles its
 * background and its entry into a document. A constructor only notes the size; Init makes the
 * grid, the default colours and the background object. The flags in FState steer much of the rest:
 * with qxtsInserted set, changes can go through undo, and with it cleared they are simply stored.
 * Inserting sets or clears that flag and prepares the cells, and Inserted then reports the items
 * of a new table's cells once. Dispose drops temporary state first, while the grid and its link to
 * the document still exist.
 */
#include "tables/fmxQXTable.h"
#include "tables/fmxQXTable.GridAccess.h"

#include "document/fmxQXDataRootPropsEx.h"
#include "graphics/fmxQXGrCache.h"
#include "graphics/fmxQXGraphicsFM.h"
#include "graphics/fmxQXThumbCache.h"
#include "items/fmxQXItem.List.h"

#include "framework/core/fwScopeGuard.h"
#include "framework/streaming/fwProperties.h"

#include <algorithm>

namespace folian {

// --- Companions

TQXTableBackgroundProperties::TQXTableBackgroundProperties(TQXTableItemInfo* table)
    : TQXUndoableBackgroundProperties(false, nullptr), FTable(table)
{
}

// The flag is read on each call, so the answer follows the table: LeaveInsertedAside clears the
// flag for a while, and the background then stores its changes without recording them.
bool TQXTableBackgroundProperties::GetIsUndoableMode() const
{
    return FTable->State().Has(qxtsInserted);
}

void TQXTableBackgroundProperties::SetIntProperty(std::string_view propName, int value)
{
    FTable->SetTableBackgroundIntProperty(propName, value);
}

TQXTableItemFormattingInfo::TQXTableItemFormattingInfo(bool createRows)
{
    if (createRows)
        Rows.emplace();
}

void TQXTableItemFormattingInfo::Assign(const TQXTableItemFormattingInfo& source)
{
    ColWidths = source.ColWidths;
    RowHeights = source.RowHeights;
    ColStarts = source.ColStarts;
    RowStarts = source.RowStarts;
    FWidth = source.FWidth;
    FHeight = source.FHeight;
}

// FWidth, FHeight and Rows stay as they are, so GetWidth and GetHeight still answer with the last
// size after ClearTemporal has emptied the lists.
void TQXTableItemFormattingInfo::Clear()
{
    ColWidths.Clear();
    RowHeights.Clear();
    ColStarts.Clear();
    RowStarts.Clear();
}

fw::Owned<TQXStoreSubQXData> TQXTableStoreSubQXData::Duplicate() const
{
    return fw::Make<TQXTableStoreSubQXData>(Row, Col);
}

// Orders addresses row by row, then by column: (2, 5) against (3, 0) gives -1, and (2, 5) against
// (2, 1) gives 4. A null `other` fails the cast as well and is reported as "nil".
int TQXTableStoreSubQXData::Compare(const TQXStoreSubQXData* other) const
{
    auto* address = dynamic_cast<const TQXTableStoreSubQXData*>(other);
    if (!address)
        fw::RaiseInvalidCast(other ? other->ClassName() : "nil", StaticClass()->Name);
    return Row != address->Row ? Row - address->Row : Col - address->Col;
}

// --- Construction

TQXTableItemInfo::TQXTableItemInfo(TCustomQXData* qxData) : TQXFullLineItemInfo(qxData), FInitData(qxData) { }

// Only the size and the document are noted here. The grid waits for Init because it needs the
// virtual GetFormattingInfoClass, and a virtual call made in this constructor would not reach a
// subclass's override.
TQXTableItemInfo::TQXTableItemInfo(int nRows, int nCols, TCustomQXData* aMainQXData)
    : TQXFullLineItemInfo(aMainQXData), FInitRows(nRows), FInitCols(nCols), FInitData(aMainQXData)
{
}

TQXTableItemInfo::~TQXTableItemInfo() = default;

void TQXTableItemInfo::Init()
{
    TQXFullLineItemInfo::Init();
    // FBackgroundProperties is still null while the grid is made, so nothing called from InitGrid
    // may touch the background.
    InitGrid(FInitRows, FInitCols, FInitData);
    // Inserted looks for this flag to report the cells' items, and clears it once that is done.
    FState.Include(qxtsJustCreated);
    FState.Include(qxtsModified);
    FBackgroundProperties = fw::Make<TQXTableBackgroundProperties>(this);
}

void TQXTableItemInfo::InitGrid(int nRows, int nCols, TCustomQXData* mainQXData)
{
    // The screen record is made without `Rows`, which belongs to print records.
    Fmt = GetFormattingInfoClass().Create(false);
    StyleNo = qxikTable;
    FRows = fw::Make<TQXTableRows>(mainQXData, this);
    // Negative counts become 0, so a size of (-1, 3) gives a grid without rows.
    FRows->Reset(std::max(nRows, 0), std::max(nCols, 0));
    // The colours are written straight into the array rather than through SetColor, so a new table
    // has them without any property change taking place.
    for (int i = 0; i < QXTableColorCount; ++i)
        FColors[std::size_t(i)] = GetDefaultColorValue(TQXTableColorProperty(i));
}

void TQXTableItemInfo::Dispose()
{
    // This has to come before the grid goes: ClearTemporal reaches the document through FRows to
    // take back the drawing handler and the mouse capture, which would otherwise still refer to
    // this table.
    ClearTemporal();
    // Rows and cells go while the table is whole.
    if (FRows)
        FRows->Reset(0, 0);
    // From here on GetMyItemNo answers -1, as it tests FRows before using it.
    FRows.reset();
    Fmt.reset();
    FBackgroundProperties.reset();
    FStoredColWidths.reset();
    TQXFullLineItemInfo::Dispose();
}

// Makes the table from whatever class the factory holds, so a registered subclass is what the
// caller gets. Negative sizes count as 0.
fw::Owned<TQXTableItemInfo> QXCreateTableItem(TCustomQXData* qxData, int nRows, int nCols)
{
    auto& factory = QXItemFactory();
    // Static objects of different source files have no fixed order of construction, so this also
    // covers a call made before TableRegistration has run.
    if (!factory.TableItemClass)
        factory.RegisterTableClass(qxikTable, fw::ClassOf<TQXTableItemInfo>());
    auto item = factory.TableItemClass.Create(qxData);
    // `item` keeps ownership until the cast has succeeded, so a wrong class is freed when the
    // error is raised. The release further down and the new owner in the return statement hand
    // over the same object, leaving one owner.
    auto* table = dynamic_cast<TQXTableItemInfo*>(item.get());
    if (!table)
        fw::RaiseInvalidCast(item->ClassName(), TQXTableItemInfo::StaticClass()->Name);
    // The item factory makes a table of one cell; the grid is made again at the size asked for.
    TQXTableGridAccess::Grid(*table).Reset(std::max(nRows, 0), std::max(nCols, 0));
    (void)item.release(); // now held through `table`
    return fw::Owned<TQXTableItemInfo>(table);
}

namespace {
// Startups not yet matched by a shutdown. The constant initial value is in place before any static
// constructor runs, so TableRegistration can count on it.
int TableUnitEntries = 0;
} // namespace

// Only the step from 0 to 1 registers the class. After two startups and one shutdown the count is
// 1 and the class stays registered; the second shutdown removes it.
void QXTableUnitStartup()
{
    if (TableUnitEntries++ > 0)
        return;
    QXItemFactory().RegisterTableClass(qxikTable, fw::ClassOf<TQXTableItemInfo>());
}

void QXTableUnitShutdown()
{
    // A shutdown without a startup is ignored, which keeps the count from going below 0 and a
    // later startup from being miscounted.
    if (TableUnitEntries == 0)
        return;
    if (--TableUnitEntries > 0)
        return;
    // A null factory is passed over, as there is then nothing to remove the class from.
    if (auto* factory = QXItemFactoryAsIs())
        factory->UnregisterTableClass(fw::ClassOf<TQXTableItemInfo>());
}

namespace {

/// Documents read from files may hold tables, so the table class is registered at start-up, for the life of
/// the library.
struct TQXTableRegistration {
    TQXTableRegistration() { QXTableUnitStartup(); }
    ~TQXTableRegistration() { QXTableUnitShutdown(); }
};
const TQXTableRegistration TableRegistration;

} // namespace

// --- Published properties

void TQXTableItemInfo::Publish(fw::Properties<TQXTableItemInfo>& table)
{
    using T = TQXTableItemInfo;
    // The colours are marked as not stored here because DefineProperties handles them under the
    // table's path. The entries still make each colour reachable by name, through SetColor.
    table.Add("Color_", &T::ColorOf<qxtcColor>, &T::SetColorOf<qxtcColor>).Stored(false);
    table.Add("BorderColor_", &T::ColorOf<qxtcBorderColor>, &T::SetColorOf<qxtcBorderColor>).Stored(false);
    table.Add("BorderLightColor_", &T::ColorOf<qxtcBorderLightColor>, &T::SetColorOf<qxtcBorderLightColor>)
        .Stored(false);
    table.Add("CellBorderColor_", &T::ColorOf<qxtcCellBorderColor>, &T::SetColorOf<qxtcCellBorderColor>).Stored(false);
    table.Add("CellBorderLightColor_", &T::ColorOf<qxtcCellBorderLightColor>, &T::SetColorOf<qxtcCellBorderLightColor>)
        .Stored(false);
    table.Add("VRuleColor_", &T::ColorOf<qxtcVRuleColor>, &T::SetColorOf<qxtcVRuleColor>).Stored(false);
    table.Add("HRuleColor_", &T::ColorOf<qxtcHRuleColor>, &T::SetColorOf<qxtcHRuleColor>).Stored(false);
    table.Add("HeadingRowColor_", &T::ColorOf<qxtcHeadingRowColor>, &T::SetColorOf<qxtcHeadingRowColor>).Stored(false);
    table.Add("LastRowColor_", &T::ColorOf<qxtcLastRowColor>, &T::SetColorOf<qxtcLastRowColor>).Stored(false);
    table.Add("OddRowsColor_", &T::ColorOf<qxtcOddRowsColor>, &T::SetColorOf<qxtcOddRowsColor>).Stored(false);
    table.Add("EvenRowsColor_", &T::ColorOf<qxtcEvenRowsColor>, &T::SetColorOf<qxtcEvenRowsColor>).Stored(false);
    table.Add("FirstColumnColor_", &T::ColorOf<qxtcFirstColumnColor>, &T::SetColorOf<qxtcFirstColumnColor>)
        .Stored(false);
    table.Add("LastColumnColor_", &T::ColorOf<qxtcLastColumnColor>, &T::SetColorOf<qxtcLastColumnColor>).Stored(false);
    table.Add("OddColumnsColor_", &T::ColorOf<qxtcOddColumnsColor>, &T::SetColorOf<qxtcOddColumnsColor>).Stored(false);
    table.Add("EvenColumnsColor_", &T::ColorOf<qxtcEvenColumnsColor>, &T::SetColorOf<qxtcEvenColumnsColor>)
        .Stored(false);
    table.Add("CellOverrideColor_", &T::ColorOf<qxtcCellOverrideColor>, &T::SetColorOf<qxtcCellOverrideColor>)
        .Stored(false);
    table.Add("HeadingRowCount", &T::IntegerOf<qxtipHeadingRowCount>, &T::SetIntegerOf<qxtipHeadingRowCount>)
        .Default(0);
    table.Add("RowBandSize", &T::IntegerOf<qxtipRowBandSize>, &T::SetIntegerOf<qxtipRowBandSize>).Default(1);
    table.Add("ColBandSize", &T::IntegerOf<qxtipColBandSize>, &T::SetIntegerOf<qxtipColBandSize>).Default(1);
    table.Add("Opacity", &T::FOpacity, &T::SetOpacity).Default(100000);
    // The picture is stored by the table's own "BackgroundImg" entry.
    table.Add("BackgroundImage", &T::GetBackgroundImage, &T::SetBackgroundImage).Stored(false);
    // SetBackgroundStyle passes this same name to SetIntProperty when the table is inserted, so
    // the two spellings must stay equal.
    table.Add("BackgroundStyle", &T::GetBackgroundStyle, &T::SetBackgroundStyle).Stored(false);
    table.Add("BackgroundProperties", &T::FBackgroundProperties);
    // Options and PrintOptions are bound to their fields without a setter, so a change by name
    // stores the value and does nothing else.
    table.Add("Options", &T::FOptions).Default(QXTableDefaultOptions);
    table.Add("PrintOptions", &T::FPrintOptions).Default(QXTableDefaultPrintOptions);
    table.Add("BestWidth", &T::FBestWidth, &T::SetBestWidth).Default(0);
    table.Add("TextRowSeparator", &T::FTextRowSeparator).Default(TQXUnicodeString());
    table.Add("TextColSeparator", &T::FTextColSeparator).Default(TQXUnicodeString());
    table.Add("BorderWidth", &T::FBorderWidth, &T::SetBorderWidth).Default(0);
    table.Add("BorderStyle", &T::FBorderStyle, &T::SetBorderStyle).Default(qxtbRaised);
    table.Add("BorderVSpacing", &T::FBorderVSpacing, &T::SetBorderVSpacing).Default(2);
    table.Add("BorderHSpacing", &T::FBorderHSpacing, &T::SetBorderHSpacing).Default(2);
    table.Add("VisibleBorders", &T::FVisibleBorders, &T::SetVisibleBorders).Stored(&T::StoreVisibleBorders);
    // The three padding entries share the work: equal paddings are stored as CellPadding alone,
    // different ones as CellHPadding and CellVPadding. See the Store methods for the exact
    // conditions.
    table.Add("CellHPadding", &T::FCellHPadding, &T::SetCellHPadding).Stored(&T::StoreCellHPadding);
    table.Add("CellVPadding", &T::FCellVPadding, &T::SetCellVPadding).Stored(&T::StoreCellVPadding);
    table.Add("CellPadding", &T::GetCellPadding, &T::SetCellPadding).Stored(&T::StoreCellPadding);
    table.Add("CellBorderStyle", &T::FCellBorderStyle, &T::SetCellBorderStyle).Default(qxtbLowered);
    table.Add("CellBorderWidth", &T::FCellBorderWidth, &T::SetCellBorderWidth).Default(0);
    table.Add("CellVSpacing", &T::FCellVSpacing, &T::SetCellVSpacing).Default(2);
    table.Add("CellHSpacing", &T::FCellHSpacing, &T::SetCellHSpacing).Default(2);
    table.Add("VRuleWidth", &T::FVRuleWidth, &T::SetVRuleWidth).Default(0);
    table.Add("HRuleWidth", &T::FHRuleWidth, &T::SetHRuleWidth).Default(0);
    table.Add("VOutermostRule", &T::FVOutermostRule, &T::SetVOutermostRule).Default(false);
    table.Add("HOutermostRule", &T::FHOutermostRule, &T::SetHOutermostRule).Default(false);
}

// --- Item operations

bool TQXTableItemInfo::GetBoolValue(TQXItemBoolProperty prop) const
{
    switch (prop) {
    case qxbpDrawingChangesFont:
    case qxbpAlwaysInText:
    case qxbpHasSubQXData:
    case qxbpNoHTML_P:
    case qxbpNeedFormatForRTFSaving:
        return true;
    case qxbpDocXInRun:
        return false;
    default:
        return TQXFullLineItemInfo::GetBoolValue(prop);
    }
}

bool TQXTableItemInfo::GetBoolValueEx(TQXItemBoolPropertyEx prop, TQXStyle* style) const
{
    if (prop == qxbpPrintToBMP)
        return false;
    return TQXFullLineItemInfo::GetBoolValueEx(prop, style);
}

float TQXTableItemInfo::GetWidth(TQXStyle* /*style*/, float /*pixelsPerInch*/, float /*minLineWidth*/)
{
    // The arguments play no part, since the layout has already worked out the size. Before the
    // first layout the answer is 0.
    return Fmt->FWidth;
}

float TQXTableItemInfo::GetHeight(TQXStyle* /*style*/, float /*pixelsPerInch*/, float /*minLineWidth*/)
{
    return Fmt->FHeight;
}

void TQXTableItemInfo::ConvertToDifferentUnits(
    TQXStyle* style, TQXStyleUnits oldUnits, TQXStyleUnits newUnits, bool recursive)
{
    TQXFullLineItemInfo::ConvertToDifferentUnits(style, oldUnits, newUnits, recursive);
    for (int r = 0; r < GetRowCount(); ++r)
        for (int c = 0; c < GetColCount(); ++c)
            if (auto* cell = GetCells(r, c))
                cell->ConvertToDifferentUnits(oldUnits, newUnits, recursive);
    // Cells are converted even without a style, but the table's own lengths need the style's
    // conversion, so they keep their values when it is null.
    if (!style)
        return;
    // With qxtsInserted set aside, the setters below store the converted lengths instead of
    // recording an undo step for each. The guard puts the flag back on leaving, also after an
    // exception.
    auto restore = LeaveInsertedAside();
    auto convert = [&](TQXStyleLength value) { return style->GetAsDifferentUnitsEx(value, oldUnits, newUnits); };
    SetBorderWidth(convert(FBorderWidth));
    SetBorderVSpacing(convert(FBorderVSpacing));
    SetBorderHSpacing(convert(FBorderHSpacing));
    SetCellBorderWidth(convert(FCellBorderWidth));
    SetCellHPadding(convert(FCellHPadding));
    SetCellVPadding(convert(FCellVPadding));
    SetVRuleWidth(convert(FVRuleWidth));
    SetHRuleWidth(convert(FHRuleWidth));
    SetCellVSpacing(convert(FCellVSpacing));
    SetCellHSpacing(convert(FCellHSpacing));
    // A best width of 0 or less is left alone; only a positive one is converted as a length.
    if (FBestWidth > 0)
        SetBestWidth(convert(FBestWidth));
}

// --- Grid access and table-wide queries

void TQXTableItemInfo::SetCells(int row, int col, const TQXTableCellData* value)
{
    if (auto* cell = GetCells(row, col))
        cell->Assign(value);
}

float TQXTableItemInfo::GetPixelsPerInch()
{
    // A table that is in no document falls back to 96 pixels per inch.
    return FRows->FMainQXData ? FRows->FMainQXData->GetPixelsPerInch() : 96.f;
}

void TQXTableItemInfo::GetCellPosition(const TQXTableCellData* cell, int& row, int& col) const
{
    FRows->GetCellPositionOf(cell, row, col);
}

// InitGrid fills new tables from these values and StoreColorProperty compares with them, so a
// change here alters both how a new table looks and which colours count as changed.
fw::TAlphaColor TQXTableItemInfo::GetDefaultColorValue(TQXTableColorProperty colorType)
{
    switch (colorType) {
    case qxtcColor:
        return 0xFFFFFFFF;
    case qxtcBorderColor:
    case qxtcCellBorderColor:
    case qxtcVRuleColor:
    case qxtcHRuleColor:
        return 0xFF000000;
    case qxtcBorderLightColor:
    case qxtcCellBorderLightColor:
        return 0xFFF5F5F5;
    case qxtcHeadingRowColor:
    case qxtcLastRowColor:
    case qxtcOddRowsColor:
    case qxtcEvenRowsColor:
    case qxtcFirstColumnColor:
    case qxtcLastColumnColor:
    case qxtcOddColumnsColor:
    case qxtcEvenColumnsColor:
    case qxtcCellOverrideColor:
        break;
    }
    return 0;
}

bool TQXTableItemInfo::CanUseHeadingRowCount() const
{
    // A count of 0 or less, as a setter or a stored stream may give, means no heading rows.
    const int h = std::min(FIntegerProperties[qxtipHeadingRowCount], GetRowCount());
    if (h <= 0)
        return false;
    // Walks the last heading row, jumping from one main cell to the column after it. With h = 2, a
    // cell starting in row 1 with a row span of 2 gives 1 + 2 = 3 > 2, so it crosses into the body
    // and the heading cannot repeat. One starting in row 0 with the same span gives 2 and fits.
    for (int c = 0; c < GetColCount();) {
        int mRow = 0;
        int mCol = 0;
        auto* cell = FRows->GetMainCell(h - 1, c, mRow, mCol);
        if (!cell)
            return false;
        if (mRow + cell->FRowSpan > h)
            return false;
        c = mCol + cell->FColSpan;
    }
    return true;
}

int TQXTableItemInfo::GetRealHeadingRowCount() const
{
    // The count is limited to the rows present: 5 heading rows asked of a table with 3 rows give
    // 3.
    return CanUseHeadingRowCount() ? std::min(FIntegerProperties[qxtipHeadingRowCount], GetRowCount()) : 0;
}

bool TQXTableItemInfo::RowsHavePageBreaksBefore(int fromRow, int toRow) const
{
    // With one heading row, row 1 is the first body row and the search starts at row 2, so a break
    // before the first body row does not count.
    if (fromRow < 0)
        fromRow = GetRealHeadingRowCount() + 1;
    if (toRow < 0)
        toRow = GetRowCount() - 1;
    for (int r = std::max(fromRow, 0); r <= toRow && r < GetRowCount(); ++r)
        if (FRows->Get(r)->FPageBreakBefore)
            return true;
    return false;
}

bool TQXTableItemInfo::StoreVisibleBorders() const
{
    // A new table shows all four sides, so the entry is stored once at least one side is off.
    return !(FVisibleBorders->Left && FVisibleBorders->Top && FVisibleBorders->Right && FVisibleBorders->Bottom);
}

bool TQXTableItemInfo::StoreCellPadding() const
{
    // The padding fields start at 1, which needs no storing. Paddings 3 and 3 store only
    // CellPadding, 3 and 4 store both single entries, 1 and 4 store only CellVPadding, and 1 and 1
    // store nothing.
    return FCellHPadding == FCellVPadding && FCellHPadding != 1;
}

bool TQXTableItemInfo::StoreCellHPadding() const
{
    return FCellHPadding != FCellVPadding && FCellHPadding != 1;
}

bool TQXTableItemInfo::StoreCellVPadding() const
{
    return FCellVPadding != FCellHPadding && FCellVPadding != 1;
}

// Climbs from document to document, keeping the index of the item that holds the one below. For a
// table at index 0 of a cell whose own table is item 7 of the root, the result goes from 0 to 7,
// and the root's negative parent index ends the loop. Outside any document the answer is -1.
int TQXTableItemInfo::GetItemNoInRootDocument()
{
    int result = GetMyItemNo();
    TCustomQXData* data = FRows->FMainQXData;
    while (data) {
        int parentItemNo = -1;
        fw::Owned<TQXStoreSubQXData> location;
        data->GetParentInfo(parentItemNo, location);
        if (parentItemNo < 0)
            break;
        result = parentItemNo;
        data = data->GetAbsoluteParentData();
    }
    return result;
}

void TQXTableItemInfo::ClearTemporal()
{
    DestroyInplace(false);
    // Both calls need the document that holds the table. In a document that is not a formatted
    // one, or in none, they are skipped and the rest is still cleared.
    if (auto* data = FRows ? dynamic_cast<TCustomQXFormattedData*>(FRows->FMainQXData) : nullptr) {
        data->UnAssignXorDrawing(TQXXorDrawingEvent(this, &TQXTableItemInfo::XorDrawing), nullptr);
        data->ReleaseMouseCapture(this);
    }
    FreeResizingLine();
    ForgetLayout();
    if (Fmt)
        Fmt->Clear();
}

int TQXTableItemInfo::GetMyItemNo()
{
    auto* data = FRows ? FRows->FMainQXData : nullptr;
    if (!data)
        return -1;
    // Items added or removed before the table shift its index, so the cached one counts only if
    // the item found there is this table. If the cache says 4 and an item was put in before it,
    // item 4 is now another one and the search finds 5.
    if (CachedItemNo >= 0 && CachedItemNo < data->GetItemCount() && data->GetItem(CachedItemNo) == this)
        return CachedItemNo;
    CachedItemNo = data->GetItemNo(this);
    return CachedItemNo;
}

// --- Background

TQXGraphicFM* TQXTableItemInfo::GetBackgroundImage() const
{
    return FBackgroundProperties->GetImage();
}

TQXGraphicHolder* TQXTableItemInfo::GetBackgroundImageGraphicHolder() const
{
    return FBackgroundProperties->GraphicHolder();
}

void TQXTableItemInfo::SetBackgroundImage(const TQXGraphicFM* value)
{
    // Pointers are compared, not pictures: passing the graphic already in use does nothing, while
    // another object with the same picture is taken as a change.
    if (value == GetBackgroundImage())
        return;
    // The old picture must be recorded before it is replaced, or undo would have nothing to bring
    // back.
    RecordTableBackgroundImage();
    SetBackgroundImage_(value, true);
}

// The form without undo: it replaces the picture, repaints an open cell editor and resets the
// document's animated background.
void TQXTableItemInfo::SetBackgroundImage_(const TQXGraphicFM* value, bool /*copy*/)
{
    if (value == GetBackgroundImage())
        return;
    FBackgroundProperties->AssignImage(value, dynamic_cast<IQXBackgroundDocument*>(FRows->FMainQXData), this);
    RepaintInplaceEditor();
    if (auto* data = dynamic_cast<TCustomQXFormattedData*>(FRows->FMainQXData))
        data->ResetAniBackground();
}

void TQXTableItemInfo::SetBackgroundProperties(const TQXBackgroundProperties* value)
{
    FBackgroundProperties->Assign(value);
}

TQXItemBackgroundStyle TQXTableItemInfo::GetBackgroundStyle() const
{
    return FBackgroundProperties->GetItemBackgroundStyle();
}

void TQXTableItemInfo::SetBackgroundStyle(TQXItemBackgroundStyle value)
{
    if (value == GetBackgroundStyle())
        return;
    // An inserted table takes the route by name, which comes back to this setter through the
    // published entry. The flag has to be cleared by then, since otherwise the call would turn
    // round here again instead of reaching the code below.
    if (FState.Has(qxtsInserted)) {
        SetIntProperty(u"BackgroundStyle", value, false, false);
        return;
    }
    // A thumbnail made for the old style is dropped, first from the document's cache and then from
    // the properties, before the new style is set.
    if (FBackgroundProperties->HasThumbnail()) {
        if (auto* data = FRows->FMainQXData)
            if (auto* props = data->GetRootProperties())
                if (auto* cache = props->GetThumbnailCache())
                    cache->RemoveThumbnail(this);
        FBackgroundProperties->FreeThumbnail();
    }
    FBackgroundProperties->SetItemBackgroundStyle(value);
    RepaintInplaceEditor();
    if (auto* data = dynamic_cast<TCustomQXFormattedData*>(FRows->FMainQXData))
        data->ResetAniBackground();
}

void TQXTableItemInfo::SetVisibleBorders(const TQXBooleanRect* value)
{
    FVisibleBorders->Assign(value);
}

void TQXTableItemInfo::SetCellBackgroundImage(const TQXGraphicFM* value, int row, int col)
{
    // A covered position stands for the cell that covers it.
    auto* cell = MainCellAt(row, col);
    // A position outside the grid gives no cell and is ignored without an error.
    if (!cell || value == cell->GetBackgroundImage())
        return;
    RecordCellBackgroundImage(*cell);
    cell->SetBackgroundImage_(value, true);
}

TQXTableCellData* TQXTableItemInfo::MainCellAt(int row, int col)
{
    int mRow = 0;
    int mCol = 0;
    return FRows->GetMainCell(row, col, mRow, mCol);
}

// --- Copying properties

void TQXTableItemInfo::AssignProperties(const TQXTableItemInfo& source)
{
    // Members assigned directly in this method take the new value with no further effect, while
    // those set through setters act as any other change of the table, including undo when it is
    // inserted in an editor document.
    FOptions = source.FOptions;
    FPrintOptions = source.FPrintOptions;
    SetBestWidth(source.FBestWidth);
    SetBackgroundImage(source.GetBackgroundImage());
    FBackgroundProperties->Assign(source.BackgroundProperties());
    FBackgroundImageFileName = source.FBackgroundImageFileName;
    SetIntegerProperty(qxtipHeadingRowCount, source.FIntegerProperties[qxtipHeadingRowCount]);
    FTextRowSeparator = source.FTextRowSeparator;
    FTextColSeparator = source.FTextColSeparator;
    SetBorderWidth(source.FBorderWidth);
    SetBorderStyle(source.BorderStyle());
    SetBorderVSpacing(source.BorderVSpacing());
    SetBorderHSpacing(source.BorderHSpacing());
    SetCellBorderWidth(source.CellBorderWidth());
    SetOpacity(source.FOpacity);
    SetCellHPadding(source.CellHPadding());
    SetCellVPadding(source.CellVPadding());
    SetCellBorderStyle(source.CellBorderStyle());
    SetVRuleWidth(source.VRuleWidth());
    SetHRuleWidth(source.HRuleWidth());
    SetCellVSpacing(source.CellVSpacing());
    SetCellHSpacing(source.CellHSpacing());
    SetVOutermostRule(source.VOutermostRule());
    SetHOutermostRule(source.HOutermostRule());
    SetIntegerProperty(qxtipRowBandSize, source.FIntegerProperties[qxtipRowBandSize]);
    SetIntegerProperty(qxtipColBandSize, source.FIntegerProperties[qxtipColBandSize]);
    // Goes by index, so a new entry in the colour enumeration is copied without a change here, as
    // long as QXTableColorCount covers it.
    for (int i = 0; i < QXTableColorCount; ++i)
        SetColor(TQXTableColorProperty(i), source.FColors[std::size_t(i)]);
}

} // namespace folian

namespace folian {

// --- Insertion into a document

void TQXTableItemInfo::Inserting(TCustomQXData* qxData, TQXUnicodeString& text, bool safe)
{
    // A null `qxData` means the table is in no document: qxtsInserted and qxtsEditMode are then
    // both cleared, and the pictures keep the cache they have.
    FRows->FMainQXData = qxData;
    TQXGraphicCache* cache = nullptr;
    if (qxData) {
        FState.Include(qxtsInserted);
        if (auto* props = qxData->GetRootProperties())
            cache = props->GetGraphicCache();
        // The picture moves to the graphic cache of the document that now holds the table; the
        // cells' pictures follow in the loop below.
        if (auto* holder = GetBackgroundImageGraphicHolder(); holder && cache)
            holder->ChangeCache(cache);
    } else
        FState.Exclude(qxtsInserted);
    // The outermost document decides, so a table nested in cells also gets qxtsEditMode when the
    // root is an editor.
    auto* root = qxData ? qxData->GetAbsoluteRootData() : nullptr;
    if (FState.Has(qxtsInserted) && root && root->GetFlags().Has(qxflRootEditor))
        FState.Include(qxtsEditMode);
    else
        FState.Exclude(qxtsEditMode);
    for (int r = 0; r < GetRowCount(); ++r)
        for (int c = 0; c < GetColCount(); ++c) {
            auto* cell = GetCells(r, c);
            if (!cell)
                continue;
            // A cell's document should not be without items, so an empty one gets an empty text
            // item before its items are visited.
            if (cell->GetItemCount() == 0)
                cell->AddNL({}, 0, 0);
            cell->SetRow(FRows->Get(r));
            // The cell's items (a nested table among them) are inserted into the cell, not into the document
            // that holds this table.
            cell->Inserting(cell, safe);
            if (auto* holder = cell->GetBackgroundImageGraphicHolder(); holder && cache)
                holder->ChangeCache(cache);
        }
    TQXFullLineItemInfo::Inserting(qxData, text, safe);
}

void TQXTableItemInfo::Inserted(TCustomQXData* qxData, int itemNo)
{
    TQXFullLineItemInfo::Inserted(qxData, itemNo);
    // Later insertions of the same table, such as one brought back by undo, stop here, so the
    // items of its cells are reported only once.
    if (!FState.Has(qxtsJustCreated))
        return;
    // A table inside a cell whose own table is not yet in a document has no parent index. It
    // returns with qxtsJustCreated still set, and is reached again when the outer table runs the
    // loop below and calls Inserted on its cells' items.
    if (qxData && !qxData->GetFlags().Has(qxflRoot)) {
        int parentItemNo = -1;
        fw::Owned<TQXStoreSubQXData> location;
        qxData->GetParentInfo(parentItemNo, location);
        if (parentItemNo < 0)
            return;
    }
    for (int r = 0; r < GetRowCount(); ++r)
        for (int c = 0; c < GetColCount(); ++c)
            if (auto* cell = GetCells(r, c)) {
                // The live document is asked for rather than the cell itself, and its items are
                // announced in order. A nested table among them repeats these steps for its own
                // cells.
                auto* live = cell->GetQXData();
                for (int i = 0; i < live->GetItemCount(); ++i) {
                    live->DoOnAddSpecialItem(i);
                    live->GetItem(i)->Inserted(live, i);
                }
            }
    FState.Exclude(qxtsJustCreated);
}

} // namespace folian
