// The label item: construction, setters, its document, copying, capabilities and extra properties.

#include "items/fmxQXItem.Label.h"

#include "document/fmxCQXData.h"
#include "formatting/fmxCQXFData.h"
#include "foundation/fmxQXStrFuncs.h"
#include "style/fmxQXStyle.h"

#include <array>
#include <string_view>

namespace folian {

// --- Life

TQXLabelItemInfo::TQXLabelItemInfo(TCustomQXData* qxData) : TQXRectItemInfo(qxData), FParentQXData(qxData)
{
    StyleNo = qxikLabel;
    VAlign = qxvaBaseline;
    Spacing = 0;
}

// Only records the style and text. The setters are virtual, and a call from a constructor would
// not reach an override in a derived class, so `Init` makes those calls once it sees
// `FSetTextAndStyleOnInit`.
TQXLabelItemInfo::TQXLabelItemInfo(TCustomQXData* qxData, int textStyleNo, const TQXUnicodeString& text)
    : TQXLabelItemInfo(qxData)
{
    FTextStyleNo = textStyleNo;
    FText = text;
    FSetTextAndStyleOnInit = true;
}

// Needs the parent reference that the constructor stored. It is handed through `SetParentQXData`
// again so that an override sees it too. If the document is already gone the reference reads as
// null, and `FCanUseCustomPPI` becomes false.
void TQXLabelItemInfo::Init()
{
    TQXRectItemInfo::Init();
    TCustomQXData* qxData = FParentQXData.Get();
    SetParentQXData(qxData);
    FCanUseCustomPPI = qxData && qxData->GetFlags().Has(qxflCanUseCustomPPI);
    if (FSetTextAndStyleOnInit) {
        SetTextStyleNo(FTextStyleNo);
        // The argument is the field itself, so an override of `SetText` must cope with `value`
        // being an alias of `FText`.
        SetText(FText);
    }
}

// --- Setters

void TQXLabelItemInfo::SetText(const TQXUnicodeString& value)
{
    FText = value;
    Changed();
}

// Like `SetText`, marks the measurements stale even when the value is the same. The setters below
// return early on an equal value and so keep valid measurements.
void TQXLabelItemInfo::SetTextStyleNo(int value)
{
    FTextStyleNo = value;
    Changed();
}

void TQXLabelItemInfo::SetParentQXData(TCustomQXData* value)
{
    FParentQXData = value;
}

void TQXLabelItemInfo::SetMinWidth(int value)
{
    if (value == FMinWidth)
        return;
    FMinWidth = value;
    Changed();
}

void TQXLabelItemInfo::SetRemoveInternalLeading(bool value)
{
    if (value == FRemoveInternalLeading)
        return;
    FRemoveInternalLeading = value;
    Changed();
}

void TQXLabelItemInfo::SetRemoveSpaceBelow(bool value)
{
    if (value == FRemoveSpaceBelow)
        return;
    FRemoveSpaceBelow = value;
    Changed();
}

void TQXLabelItemInfo::SetUseTypoMetric(bool value)
{
    if (value == FUseTypoMetric)
        return;
    FUseTypoMetric = value;
    Changed();
}

// Looked up through the document on each call, so the result follows the label to another
// document. It is null when there is no document, and callers have to check for that.
TQXStyle* TQXLabelItemInfo::GetQXStyle() const
{
    TCustomQXData* qxData = FParentQXData.Get();
    return qxData ? qxData->GetQXStyle() : nullptr;
}

TQXUnicodeString TQXLabelItemInfo::GetTextForPrinting(
    TCustomQXData* /*qxData*/, TQXDrawLineInfo* /*dli*/, int /*pageNo*/, int /*pageCount*/)
{
    return FText;
}

// Returns the same text as `GetTextForPrinting`, which ignores the page arguments, so the width
// reserved for a plain label fits what is printed on each page. An override of one usually needs a
// matching override of the other.
TQXUnicodeString TQXLabelItemInfo::GetTextForPrintMeasuring(TCustomQXData* /*qxData*/)
{
    return FText;
}

// --- Document events and copying

void TQXLabelItemInfo::Inserted(TCustomQXData* qxData, int itemNo)
{
    // The label may have been made for another document, so both the parent and the flag taken
    // from it are renewed before the base class runs. A null document leaves the earlier values in
    // place.
    if (qxData) {
        SetParentQXData(qxData);
        FCanUseCustomPPI = qxData->GetFlags().Has(qxflCanUseCustomPPI);
    }
    TQXRectItemInfo::Inserted(qxData, itemNo);
}

void TQXLabelItemInfo::AfterLoading(TQXLoadFormat format)
{
    TQXRectItemInfo::AfterLoading(format);
    // Cleared after the base class has finished, so the label is measured afresh at its next use
    // after loading.
    FUpdated = false;
}

// A source that is not a label, or is null, skips the block and goes straight to the base class.
// The parent document and the measured sizes are not copied here: the label keeps its own
// document, and the text and style setters mark its sizes stale.
void TQXLabelItemInfo::Assign(const fw::TPersistent* source)
{
    if (auto* label = dynamic_cast<const TQXLabelItemInfo*>(source)) {
        SetTextStyleNo(label->GetTextStyleNo());
        SetText(label->FText);
        ProtectTextStyleNo = label->ProtectTextStyleNo;
        SetMinWidth(label->FMinWidth);
        SetAlignment(label->FAlignment);
        Cursor = label->Cursor;
        SetRemoveInternalLeading(label->FRemoveInternalLeading);
        SetRemoveSpaceBelow(label->FRemoveSpaceBelow);
        SetUseTypoMetric(label->FUseTypoMetric);
    }
    TQXRectItemInfo::Assign(source);
}

bool TQXLabelItemInfo::ApplyStyleConversion(
    TCustomQXData* qxData, int itemNo, int userData, TQXEStyleConversionType convType, bool recursive)
{
    // Returns before the base class is called, so protection blocks the whole conversion for this
    // label, not just the change of style number.
    if (ProtectTextStyleNo)
        return false;
    bool changed = TQXRectItemInfo::ApplyStyleConversion(qxData, itemNo, userData, convType, recursive);
    // Done whatever the base class reports; the returned value is still the base class's own
    // answer.
    Changed();
    return changed;
}

void TQXLabelItemInfo::ConvertToDifferentUnits(
    TQXStyle* style, TQXStyleUnits oldUnits, TQXStyleUnits newUnits, bool recursive)
{
    TQXRectItemInfo::ConvertToDifferentUnits(style, oldUnits, newUnits, recursive);
    // The minimum width is held in style units, so its number has to change along with the units.
    // Without a style there is nothing to convert with and the number stays as it is.
    if (style)
        SetMinWidth(style->GetAsDifferentUnitsEx(FMinWidth, oldUnits, newUnits));
}

bool TQXLabelItemInfo::MouseMove(fw::TShiftState shift, float x, float y, int itemNo, TCustomQXData* qxData)
{
    bool handled = TQXRectItemInfo::MouseMove(shift, x, y, itemNo, qxData);
    // The base class has already handled the move, and its answer stands when the label has no
    // cursor of its own. The class check must come before the cast below, since `qxData` may be a
    // document that is not a formatted one.
    if (Cursor == 0 || !qxData || !qxData->InheritsFrom(TCustomQXFormattedData::StaticClass()))
        return handled;
    static_cast<TCustomQXFormattedData*>(qxData)->SetCursor(Cursor);
    return true;
}

void TQXLabelItemInfo::Execute(TCustomQXData* qxData)
{
    if (!qxData || !qxData->InheritsFrom(TCustomQXFormattedData::StaticClass()))
        return;
    // `JumpID` counts from the document's `FFirstJumpNo`: with 2 and 10 the jump number passed on
    // is 12. A document without a style sheet gives false here, so nothing is followed.
    if (GetBoolValueEx(qxbpJump, qxData->GetQXStyle()))
        static_cast<TCustomQXFormattedData*>(qxData)->DoJump(JumpID + qxData->FFirstJumpNo);
}

// --- Capabilities

bool TQXLabelItemInfo::GetBoolValue(TQXItemBoolProperty prop) const
{
    switch (prop) {
    case qxbpDrawingChangesFont:
    case qxbpAlwaysInText:
        return true;
    case qxbpSwitchToAssStyleNo:
        return !ProtectTextStyleNo;
    default:
        return TQXRectItemInfo::GetBoolValue(prop);
    }
}

bool TQXLabelItemInfo::GetBoolValueEx(TQXItemBoolPropertyEx prop, TQXStyle* style) const
{
    // The style number is checked against the list before it is used as an index, so a number
    // outside the list means "not a hyperlink". A null style gives the same answer.
    auto isJump = [&] {
        if (!style)
            return false;
        int styleNo = GetActualTextStyleNo(*style);
        return styleNo >= 0 && styleNo < style->TextStyles()->Count() && style->TextStyles()->Items(styleNo)->Jump;
    };
    switch (prop) {
    case qxbpDisplayActiveState:
        return style && style->FieldHighlightType() == qxfhCurrent;
    case qxbpPrintToBMP:
        return false;
    case qxbpJump:
    case qxbpAllowsFocus:
    case qxbpXORFocus:
        return isJump();
    case qxbpHotColdJump:
        // `isJump` has to be tested first: it is false for a null style, which keeps `*style` from
        // being evaluated.
        return isJump() && style->StyleHoverSensitive(GetActualTextStyleNo(*style));
    case qxbpActualPrintSize:
        return true;
    default:
        return TQXRectItemInfo::GetBoolValueEx(prop, style);
    }
}

// --- Extra properties

namespace {

/// The custom native-format names of the integer properties, by id from 200.
constexpr std::array<std::string_view, 7> LabelPropNames
    = {"protect", "removeinternalleading", "cursor", "minwidth", "alignment", "removespacebelow", "usetypometric"};

} // namespace

// The position in `LabelPropNames` is the offset from `LabelPropProtect`: "cursor" at index 2
// gives 202, which is `LabelPropCursor`. The array order and the constants must therefore change
// together.
int TQXLabelItemInfo::GetIntPropertyIdentifier(fw::ByteView name)
{
    for (std::size_t i = 0; i < LabelPropNames.size(); ++i)
        if (name == LabelPropNames[i])
            return LabelPropProtect + static_cast<int>(i);
    return -1;
}

bool TQXLabelItemInfo::SetExtraIntPropertyEx(int prop, int value)
{
    switch (prop) {
    case LabelPropProtect:
        ProtectTextStyleNo = value != 0;
        return true;
    case LabelPropRemoveInternalLeading:
        SetRemoveInternalLeading(value != 0);
        return true;
    case LabelPropCursor:
        Cursor = static_cast<fw::TCursor>(value);
        return true;
    case LabelPropMinWidth:
        SetMinWidth(value);
        return true;
    case LabelPropAlignment:
        // An ordinal that matches no alignment becomes left, and the property still counts as
        // handled.
        SetAlignment(fw::EnumFromOrdinal<TQXAlignment>(value).value_or(qxaLeft));
        return true;
    case LabelPropRemoveSpaceBelow:
        SetRemoveSpaceBelow(value != 0);
        return true;
    case LabelPropUseTypoMetric:
        SetUseTypoMetric(value != 0);
        return true;
    default:
        return TQXRectItemInfo::SetExtraIntPropertyEx(prop, value);
    }
}

// Flags come back as 0 or 1, so a flag set with 5 reads as 1.
bool TQXLabelItemInfo::GetExtraIntPropertyEx(int prop, int& value) const
{
    switch (prop) {
    case LabelPropProtect:
        value = ProtectTextStyleNo ? 1 : 0;
        return true;
    case LabelPropRemoveInternalLeading:
        value = FRemoveInternalLeading ? 1 : 0;
        return true;
    case LabelPropCursor:
        value = Cursor;
        return true;
    case LabelPropMinWidth:
        value = FMinWidth;
        return true;
    case LabelPropAlignment:
        value = FAlignment;
        return true;
    case LabelPropRemoveSpaceBelow:
        value = FRemoveSpaceBelow ? 1 : 0;
        return true;
    case LabelPropUseTypoMetric:
        value = FUseTypoMetric ? 1 : 0;
        return true;
    default:
        return TQXRectItemInfo::GetExtraIntPropertyEx(prop, value);
    }
}

bool TQXLabelItemInfo::SetExtraStrPropertyEx(int prop, const TQXUnicodeString& value)
{
    // String and integer properties are numbered separately: 200 is the text here but the
    // protection flag in `SetExtraIntPropertyEx`.
    if (prop != LabelStrPropText)
        return TQXRectItemInfo::SetExtraStrPropertyEx(prop, value);
    SetText(value);
    return true;
}

bool TQXLabelItemInfo::GetExtraStrPropertyEx(int prop, TQXUnicodeString& value) const
{
    if (prop != LabelStrPropText)
        return TQXRectItemInfo::GetExtraStrPropertyEx(prop, value);
    value = FText;
    return true;
}

// Goes with the setters: properties whose setter calls `Changed` need a normal reformat. Alignment
// only moves the text within the label, so a repaint is enough, and protection and cursor alter
// nothing that is drawn.
TQXReformatType TQXLabelItemInfo::GetExtraIntPropertyReformat(int prop) const
{
    switch (prop) {
    case LabelPropProtect:
    case LabelPropCursor:
        return qxrfNone;
    case LabelPropRemoveInternalLeading:
    case LabelPropMinWidth:
    case LabelPropRemoveSpaceBelow:
    case LabelPropUseTypoMetric:
        return qxrfNormal;
    case LabelPropAlignment:
        return qxrfRepaint;
    default:
        return TQXRectItemInfo::GetExtraIntPropertyReformat(prop);
    }
}

TQXReformatType TQXLabelItemInfo::GetExtraStrPropertyReformat(int prop) const
{
    return prop == LabelStrPropText ? qxrfNormal : TQXRectItemInfo::GetExtraStrPropertyReformat(prop);
}

// Converts the text to a number and uses the integer path: "minwidth" with "40" becomes id 203 and
// ends in `SetMinWidth(40)`. Names the label does not know go to the base class.
bool TQXLabelItemInfo::SetExtraCustomProperty(fw::ByteView name, const TQXUnicodeString& value)
{
    int prop = GetIntPropertyIdentifier(name);
    if (prop < 0)
        return TQXRectItemInfo::SetExtraCustomProperty(name, value);
    return SetExtraIntPropertyEx(prop, QXStrToIntW(value));
}

} // namespace folian
