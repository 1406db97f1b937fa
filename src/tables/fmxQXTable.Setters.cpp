#include "tables/fmxQXTable.h"

#include "framework/core/fwScopeGuard.h"
#include "framework/streaming/fwProperties.h"

#include <cmath>

namespace folian {

namespace {

std::string PropertyKey(const TQXUnicodeString& name)
{
    return std::string(name.begin(), name.end());
}

} // namespace

void TQXTableItemInfo::SetPropertyPlain(fw::TObject& object, std::string_view propertyName, std::int64_t value)
{
    auto restore = LeaveInsertedAside();
    auto* prop = fw::FindProperty(object.ClassType(), propertyName);
    if (!prop)
        throw fw::EPropertyError("Unknown property \"" + std::string(propertyName) + "\"");
    prop->SetOrdinal(object, value);
}

// --- Generic setters

void TQXTableItemInfo::SetIntProperty(
    const TQXUnicodeString& propertyName, std::int64_t value, bool /*affectSize*/, bool /*affectWidth*/)
{
    auto changed = fw::ScopeGuard([this] { Changed(); });
    SetPropertyPlain(*this, PropertyKey(propertyName), value);
}

void TQXTableItemInfo::SetCellIntProperty(int /*itemNo*/, const TQXUnicodeString& propertyName, std::int64_t value,
    int row, int col, bool /*affectSize*/, bool /*affectWidth*/)
{
    auto* cell = MainCellAt(row, col);
    if (!cell)
        return;
    auto changed = fw::ScopeGuard([this] { Changed(); });
    SetPropertyPlain(*cell, PropertyKey(propertyName), value);
}

void TQXTableItemInfo::SetCellBackgroundIntProperty(
    int /*itemNo*/, const TQXUnicodeString& propertyName, std::int64_t value, int row, int col)
{
    auto* cell = MainCellAt(row, col);
    if (!cell)
        return;
    cell->BackgroundPropertiesAllocate();
    auto finalize = fw::ScopeGuard([this, cell] {
        cell->BackgroundPropertiesFinalize();
        Changed();
    });
    SetPropertyPlain(*cell->FBackgroundProperties, PropertyKey(propertyName), value);
}

void TQXTableItemInfo::SetCellStrProperty(
    int /*itemNo*/, const TQXUnicodeString& propertyName, const TQXUnicodeString& value, int row, int col)
{
    auto* cell = MainCellAt(row, col);
    if (!cell)
        return;
    auto changed = fw::ScopeGuard([this] { Changed(); });
    auto restore = LeaveInsertedAside();
    fw::SetPropValue(*cell, PropertyKey(propertyName), fw::TPropValue(value));
}

// --- Table properties: while inserted through the generic setter, else stored

#define FOLIAN_TABLE_SETTER(Setter, Type, Field, Name, AffectSize, AffectWidth)                                        \
    void TQXTableItemInfo::Setter(Type value)                                                                          \
    {                                                                                                                  \
        if (FState.Has(qxtsInserted))                                                                                  \
            SetIntProperty(u##Name, static_cast<std::int64_t>(value), AffectSize, AffectWidth);                        \
        else                                                                                                           \
            Field = value;                                                                                             \
    }

FOLIAN_TABLE_SETTER(SetBestWidth, TQXHTMLLength, FBestWidth, "BestWidth", true, true)
FOLIAN_TABLE_SETTER(SetBorderWidth, TQXStyleLength, FBorderWidth, "BorderWidth", true, true)
FOLIAN_TABLE_SETTER(SetBorderHSpacing, TQXStyleLength, FBorderHSpacing, "BorderHSpacing", true, true)
FOLIAN_TABLE_SETTER(SetBorderVSpacing, TQXStyleLength, FBorderVSpacing, "BorderVSpacing", true, false)
FOLIAN_TABLE_SETTER(SetBorderStyle, TQXTableBorderStyle, FBorderStyle, "BorderStyle", false, false)
FOLIAN_TABLE_SETTER(SetCellBorderWidth, TQXStyleLength, FCellBorderWidth, "CellBorderWidth", true, true)
FOLIAN_TABLE_SETTER(SetCellBorderStyle, TQXTableBorderStyle, FCellBorderStyle, "CellBorderStyle", false, false)
FOLIAN_TABLE_SETTER(SetCellHSpacing, TQXStyleLength, FCellHSpacing, "CellHSpacing", true, true)
FOLIAN_TABLE_SETTER(SetCellVSpacing, TQXStyleLength, FCellVSpacing, "CellVSpacing", true, false)
FOLIAN_TABLE_SETTER(SetCellHPadding, TQXStyleLength, FCellHPadding, "CellHPadding", true, true)
FOLIAN_TABLE_SETTER(SetCellVPadding, TQXStyleLength, FCellVPadding, "CellVPadding", true, true)
FOLIAN_TABLE_SETTER(SetHRuleWidth, TQXStyleLength, FHRuleWidth, "HRuleWidth", false, false)
FOLIAN_TABLE_SETTER(SetVRuleWidth, TQXStyleLength, FVRuleWidth, "VRuleWidth", false, false)
FOLIAN_TABLE_SETTER(SetHOutermostRule, bool, FHOutermostRule, "HOutermostRule", false, false)
FOLIAN_TABLE_SETTER(SetVOutermostRule, bool, FVOutermostRule, "VOutermostRule", false, false)
FOLIAN_TABLE_SETTER(SetOpacity, TQXOpacity, FOpacity, "Opacity", false, false)

#undef FOLIAN_TABLE_SETTER

TQXStyleLength TQXTableItemInfo::GetCellPadding() const
{
    const std::int64_t sum = std::int64_t(FCellHPadding) + FCellVPadding;
    // Halves go to the even neighbour.
    return static_cast<TQXStyleLength>(std::nearbyint(static_cast<double>(sum) / 2));
}

void TQXTableItemInfo::SetCellPadding(TQXStyleLength value)
{
    if (FState.Has(qxtsInserted)) {
        SetIntProperty(u"CellHPadding", value, true, true);
        SetIntProperty(u"CellVPadding", value, true, true);
    } else {
        FCellHPadding = value;
        FCellVPadding = value;
    }
}

namespace {

constexpr const char16_t* ColorPropertyNames[QXTableColorCount] = {u"Color_", u"BorderColor_", u"BorderLightColor_",
    u"CellBorderColor_", u"CellBorderLightColor_", u"HeadingRowColor_", u"LastRowColor_", u"OddRowsColor_",
    u"EvenRowsColor_", u"FirstColumnColor_", u"LastColumnColor_", u"OddColumnsColor_", u"EvenColumnsColor_",
    u"VRuleColor_", u"HRuleColor_", u"CellOverrideColor_"};

constexpr const char16_t* IntegerPropertyNames[QXTableIntegerPropertyCount]
    = {u"RowBandSize", u"ColBandSize", u"HeadingRowCount"};

} // namespace

void TQXTableItemInfo::SetColor(TQXTableColorProperty colorType, fw::TAlphaColor value)
{
    if (FState.Has(qxtsInserted))
        SetIntProperty(ColorPropertyNames[colorType], static_cast<std::int64_t>(value), false, false);
    else
        FColors[colorType] = value;
}

void TQXTableItemInfo::SetIntegerProperty(int index, int value)
{
    const auto slot = static_cast<std::size_t>(index);
    (void)FIntegerProperties.at(slot);
    if (FState.Has(qxtsInserted))
        SetIntProperty(IntegerPropertyNames[slot], value, false, false);
    else
        FIntegerProperties[slot] = value;
}

// --- Cell and row setters

void TQXTableItemInfo::SetCellBestWidth_(TQXHTMLLength value, int row, int col, int itemNo)
{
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
}

void TQXTableItemInfo::SetCellColor_(fw::TAlphaColor value, int row, int col, int itemNo)
{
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
    SetCellHint_(value, row, col, -1);
}

void TQXTableItemInfo::SetCellBackgroundImageFileName(const TQXUnicodeString& value, int row, int col)
{
    SetCellBackgroundImageFileName_(value, row, col, -1);
}

void TQXTableItemInfo::SetCellVisibleBorders_(
    bool left, bool top, bool right, bool bottom, int row, int col, int /*itemNo*/)
{
    auto* cell = MainCellAt(row, col);
    if (!cell)
        return;
    auto& sides = *cell->FVisibleBorders;
    if (sides.Left == left && sides.Top == top && sides.Right == right && sides.Bottom == bottom)
        return;
    sides.Left = left;
    sides.Top = top;
    sides.Right = right;
    sides.Bottom = bottom;
    Changed();
}

void TQXTableItemInfo::SetTableVisibleBorders(bool left, bool top, bool right, bool bottom)
{
    auto& sides = *FVisibleBorders;
    if (sides.Left == left && sides.Top == top && sides.Right == right && sides.Bottom == bottom)
        return;
    sides.Left = left;
    sides.Top = top;
    sides.Right = right;
    sides.Bottom = bottom;
    Changed();
}

void TQXTableItemInfo::SetRowVAlign_(TQXCellVAlign value, int row, int /*itemNo*/)
{
    FRows->Get(row)->FVAlign = value;
    if (auto* data = dynamic_cast<TCustomQXFormattedData*>(FRows->FMainQXData))
        data->ResetAniBackground();
}

void TQXTableItemInfo::SetRowPageBreakBefore_(bool value, int row, int /*itemNo*/)
{
    FRows->Get(row)->FPageBreakBefore = value;
}

void TQXTableItemInfo::SetRowKeepTogether_(bool value, int row, int /*itemNo*/)
{
    FRows->Get(row)->FKeepTogether = value;
}

void TQXTableItemInfo::AssignCellAttributes(int /*itemNo*/, int row, int col, const TQXTableCellData& sourceCell,
    bool affectSize, int divColSpan, int divRowSpan)
{
    if (auto* cell = MainCellAt(row, col))
        cell->AssignAttributesFrom(sourceCell, affectSize, divColSpan, divRowSpan);
    Changed();
}

void TQXTableItemInfo::DoAssignCellAttributes(
    int itemNo, int row, int col, const TQXTableCellData& sourceCell, bool affectSize, int divColSpan, int divRowSpan)
{
    auto* cell = MainCellAt(row, col);
    if (!cell)
        return;
    auto& sides = *sourceCell.FVisibleBorders;
    SetCellVisibleBorders_(sides.Left, sides.Top, sides.Right, sides.Bottom, row, col, itemNo);
    SetCellBackgroundImage(sourceCell.GetBackgroundImage(), row, col);
    SetCellBackgroundImageFileName_(sourceCell.FBackgroundImageFileName, row, col, itemNo);
    SetCellHint_(sourceCell.FHint, row, col, itemNo);
    SetCellTag_(sourceCell.FTag, row, col, itemNo);
    cell->FColor = sourceCell.FColor;
    cell->FBorderColor = sourceCell.FBorderColor;
    cell->FBorderLightColor = sourceCell.FBorderLightColor;
    cell->FOpacity = sourceCell.FOpacity;
    cell->FVAlign = sourceCell.FVAlign;
    cell->FRotation = sourceCell.FRotation;
    cell->FOptions = sourceCell.FOptions;
    if (affectSize) {
        cell->FBestWidth = divColSpan != 0 ? sourceCell.FBestWidth / divColSpan : sourceCell.FBestWidth;
        cell->FBestHeight = divRowSpan != 0 ? sourceCell.FBestHeight / divRowSpan : sourceCell.FBestHeight;
    }
    if (cell->FBackgroundProperties || sourceCell.FBackgroundProperties) {
        cell->BackgroundPropertiesAllocate();
        if (sourceCell.FBackgroundProperties)
            cell->FBackgroundProperties->Assign(sourceCell.FBackgroundProperties.get());
        else
            cell->FBackgroundProperties->ResetProperties();
        cell->BackgroundPropertiesFinalize();
    }
    Changed();
}

void TQXTableItemInfo::SetBackgroundProperty(TQXBackgroundPropertyId propId, int value)
{
    FBackgroundProperties->SetPropertyValue(propId, value);
}

} // namespace folian
