#include "items/fmxQXFloatingBox.h"

#include "foundation/fmxQXColorFuncs.h"
#include "foundation/fmxQXFMisc.h"
#include "foundation/fmxQXFuncs.h"
#include "foundation/fmxQXStrFuncs.h"
#include "graphics/fmxQXGraphicFuncsFM.h"
#include "items/fmxQXFloatingBox.Lines.h"

#include "framework/streaming/fwFiler.h"

#include <algorithm>
#include <string>

namespace folian {

void WriteFloatingProperty(fw::TStream& stream, fw::ByteView suffix, int value)
{
    QXFWriteLine(stream, "box" + fw::AnsiString(suffix) + "=" + std::to_string(value));
}

// --- TQXBoxPaddingRect

TQXBoxPaddingRect::TQXBoxPaddingRect(fw::TPersistent* owner) : TQXRect(owner)
{
    Left = 10;
    Right = 10;
    Top = 5;
    Bottom = 5;
}

void TQXBoxPaddingRect::Publish(fw::Properties<TQXBoxPaddingRect>& table)
{
    table.Add("Left", &TQXRect::Left).Default(10);
    table.Add("Right", &TQXRect::Right).Default(10);
    table.Add("Top", &TQXRect::Top).Default(5);
    table.Add("Bottom", &TQXRect::Bottom).Default(5);
}

// --- TQXBoxBorder

void TQXBoxBorder::Publish(fw::Properties<TQXBoxBorder>& table)
{
    table.Add("Style", &TQXBorder::Style).Default(qxbSingle);
}

fw::Owned<TQXRect> TQXBoxBorder::CreateBorderOffsets()
{
    return fw::Make<TQXBoxPaddingRect>(this);
}

// --- TQXBoxBackgroundRect

void TQXBoxBackgroundRect::Publish(fw::Properties<TQXBoxBackgroundRect>& /*table*/)
{
    // The colour streams through DefineProperties, with its own default.
}

fw::Owned<TQXRect> TQXBoxBackgroundRect::CreateBorderOffsets()
{
    return fw::Make<TQXBoxPaddingRect>(this);
}

void TQXBoxBackgroundRect::DefineProperties(fw::TFiler& filer)
{
    // In place of the paragraph background's definitions, whose colour defaults to none.
    fw::TPersistent::DefineProperties(filer); // NOLINT(bugprone-parent-virtual-call)
    filer.DefineProperty(
        "Color", [this](fw::TReader& reader) { Color = ReadQXColorAsColor(reader); },
        [this](fw::TWriter& writer) { WriteQXColorAsColor(Color, writer); }, Color != 0xFFFFFFFF);
    filer.DefineProperty(
        "ColorOpacity", [this](fw::TReader& reader) { ReadQXColorOpacity(Color, reader); },
        [this](fw::TWriter& writer) { WriteQXColorOpacity(Color, writer); }, Color != 0 && (Color >> 24) != 0xFF);
}

// --- TQXBoxProperties

TQXBoxProperties::TQXBoxProperties()
    : FBorder(fw::Make<TQXBoxBorder>(this)), FBackground(fw::Make<TQXBoxBackgroundRect>(this))
{
}

void TQXBoxProperties::Publish(fw::Properties<TQXBoxProperties>& table)
{
    using C = TQXBoxProperties;
    table.Add("Border", &C::Border, &C::SetBorder);
    table.Add("Background", &C::Background, &C::SetBackground);
    table.Add("Width", &C::Width).Default(100);
    table.Add("Height", &C::Height).Default(100);
    table.Add("WidthType", &C::WidthType).Default(qxbwtAbsolute);
    table.Add("HeightType", &C::HeightType).Default(qxbhtAuto);
    table.Add("VAlign", &C::VAlign).Default(tlTop);
}

void TQXBoxProperties::SetBorder(TQXBoxBorder* value)
{
    FBorder->Assign(value);
}

void TQXBoxProperties::SetBackground(TQXBoxBackgroundRect* value)
{
    FBackground->Assign(value);
}

void TQXBoxProperties::Assign(const fw::TPersistent* source)
{
    if (source && source->InheritsFrom(TQXBoxProperties::StaticClass())) {
        const auto& box = static_cast<const TQXBoxProperties&>(*source);
        FBorder->Assign(box.FBorder.get());
        FBackground->Assign(box.FBackground.get());
        Width = box.Width;
        Height = box.Height;
        WidthType = box.WidthType;
        HeightType = box.HeightType;
        VAlign = box.VAlign;
        return;
    }
    TPersistent::Assign(source);
}

// --- Extra properties

namespace {

using Box = TQXBoxProperties;

constexpr fw::TAlphaColor DefaultBorderColor = 0xFF000000;
constexpr fw::TAlphaColor DefaultBackColor = 0xFFFFFFFF;

int AlphaOf(fw::TAlphaColor color)
{
    return int(color >> 24);
}

fw::TAlphaColor WithAlpha(fw::TAlphaColor color, int alpha)
{
    return (color & 0x00FFFFFF) | (fw::TAlphaColor(std::clamp(alpha, 0, 255)) << 24);
}

template <class E> E OrdinalOr(int value, E fallback)
{
    return fw::EnumFromOrdinal<E>(value).value_or(fallback);
}

/// One side of a `TQXRect` or a `TQXBooleanRect`.
template <class Rect> auto& SideOf(Rect& rect, TQXSide side)
{
    switch (side) {
    case qxsdLeft:
        return rect.Left;
    case qxsdTop:
        return rect.Top;
    case qxsdRight:
        return rect.Right;
    case qxsdBottom:
        break;
    }
    return rect.Bottom;
}

/// One extra property of the box: its number and name, how to read and write it, and its default in the
/// form it is written in.
struct BoxProperty {
    int Number;
    fw::ByteView Suffix;
    int (*Get)(const Box& box);
    void (*Set)(Box& box, int value);
    TQXReformatType Reformat;
};

template <TQXSide Side> int GetVisible(const Box& b)
{
    return SideOf(*b.Border()->VisibleBorders(), Side);
}
template <TQXSide Side> void SetVisible(Box& b, int v)
{
    SideOf(*b.Border()->VisibleBorders(), Side) = v != 0;
}
template <TQXSide Side> int GetBorderOffset(const Box& b)
{
    return SideOf(*b.Border()->BorderOffsets(), Side);
}
template <TQXSide Side> void SetBorderOffset(Box& b, int v)
{
    SideOf(*b.Border()->BorderOffsets(), Side) = v;
}
template <TQXSide Side> int GetPadding(const Box& b)
{
    return SideOf(*b.Background()->BorderOffsets(), Side);
}
template <TQXSide Side> void SetPadding(Box& b, int v)
{
    SideOf(*b.Background()->BorderOffsets(), Side) = v;
}

const BoxProperty BoxProperties[] = {
    {600, "width", [](const Box& b) { return b.Width; }, [](Box& b, int v) { b.Width = v; }, qxrfPGXReformat},
    {601, "height", [](const Box& b) { return b.Height; }, [](Box& b, int v) { b.Height = v; }, qxrfPGXReformat},
    {602, "widthtype", [](const Box& b) { return int(b.WidthType); },
        [](Box& b, int v) { b.WidthType = OrdinalOr(v, qxbwtAbsolute); }, qxrfPGXReformat},
    {603, "heighttype", [](const Box& b) { return int(b.HeightType); },
        [](Box& b, int v) { b.HeightType = OrdinalOr(v, qxbhtAuto); }, qxrfPGXReformat},
    {604, "bordercolor", [](const Box& b) { return int(b.Border()->Color); },
        [](Box& b, int v) { b.Border()->Color = fw::TAlphaColor(v); }, qxrfPGXRepaint},
    {605, "borderwidth", [](const Box& b) { return b.Border()->Width; }, [](Box& b, int v) { b.Border()->Width = v; },
        qxrfPGXReformat},
    {606, "borderiwidth", [](const Box& b) { return b.Border()->InternalWidth; },
        [](Box& b, int v) { b.Border()->InternalWidth = v; }, qxrfPGXReformat},
    {607, "borderstyle", [](const Box& b) { return int(b.Border()->Style); },
        [](Box& b, int v) { b.Border()->Style = OrdinalOr(v, qxbSingle); }, qxrfPGXReformat},
    {608, "vb_left", GetVisible<qxsdLeft>, SetVisible<qxsdLeft>, qxrfPGXRepaint},
    {609, "vb_top", GetVisible<qxsdTop>, SetVisible<qxsdTop>, qxrfPGXRepaint},
    {610, "vb_right", GetVisible<qxsdRight>, SetVisible<qxsdRight>, qxrfPGXRepaint},
    {611, "vb_bottom", GetVisible<qxsdBottom>, SetVisible<qxsdBottom>, qxrfPGXRepaint},
    {612, "bo_left", GetBorderOffset<qxsdLeft>, SetBorderOffset<qxsdLeft>, qxrfPGXReformat},
    {613, "bo_top", GetBorderOffset<qxsdTop>, SetBorderOffset<qxsdTop>, qxrfPGXReformat},
    {614, "bo_right", GetBorderOffset<qxsdRight>, SetBorderOffset<qxsdRight>, qxrfPGXReformat},
    {615, "bo_bottom", GetBorderOffset<qxsdBottom>, SetBorderOffset<qxsdBottom>, qxrfPGXReformat},
    {616, "color", [](const Box& b) { return int(b.Background()->Color); },
        [](Box& b, int v) { b.Background()->Color = fw::TAlphaColor(v); }, qxrfPGXRepaint},
    {617, "padding_left", GetPadding<qxsdLeft>, SetPadding<qxsdLeft>, qxrfPGXReformat},
    {618, "padding_top", GetPadding<qxsdTop>, SetPadding<qxsdTop>, qxrfPGXReformat},
    {619, "padding_right", GetPadding<qxsdRight>, SetPadding<qxsdRight>, qxrfPGXReformat},
    {620, "padding_bottom", GetPadding<qxsdBottom>, SetPadding<qxsdBottom>, qxrfPGXReformat},
    {621, "contentvalign", [](const Box& b) { return int(b.VAlign); },
        [](Box& b, int v) { b.VAlign = OrdinalOr(v, tlTop); }, qxrfPGXReformat},
    {622, "opacity", [](const Box& b) { return b.Background()->Opacity; },
        [](Box& b, int v) { b.Background()->Opacity = v; }, qxrfPGXRepaint},
    {623, "bordercoloropacity", [](const Box& b) { return AlphaOf(b.Border()->Color); },
        [](Box& b, int v) { b.Border()->Color = WithAlpha(b.Border()->Color, v); }, qxrfPGXRepaint},
    {624, "coloropacity", [](const Box& b) { return AlphaOf(b.Background()->Color); },
        [](Box& b, int v) { b.Background()->Color = WithAlpha(b.Background()->Color, v); }, qxrfPGXRepaint},
};

constexpr int FirstNumber = 600;
constexpr int LastNumber = 624;

const BoxProperty* FindProperty(int prop)
{
    if (prop < FirstNumber || prop > LastNumber)
        return nullptr;
    return &BoxProperties[prop - FirstNumber];
}

/// The defaults of what is written, in the written form (colours in their stored form).
int DefaultOf(int prop)
{
    switch (prop) {
    case 600:
    case 601:
        return 100;
    case 603:
        return qxbhtAuto;
    case 604:
        return QX_QXColorToTColor(DefaultBorderColor);
    case 605:
    case 606:
    case 607:
    case 608:
    case 609:
    case 610:
    case 611:
        return 1;
    case 612:
    case 614:
    case 617:
    case 619:
        return 10;
    case 613:
    case 615:
    case 618:
    case 620:
        return 5;
    case 616:
        return QX_QXColorToTColor(DefaultBackColor);
    case 622:
        return 100000;
    case 623:
    case 624:
        return 255;
    default:
        return 0;
    }
}

/// The order in which the properties are written.
constexpr int WriteOrder[] = {600, 601, 621, 602, 603, 604, 605, 606, 607, 608, 609, 610, 611, 612, 613, 614, 615, 616,
    622, 617, 618, 619, 620, 623, 624};

/// The value as written: the colours in their stored form.
int WrittenValue(const Box& box, int prop)
{
    int value = FindProperty(prop)->Get(box);
    if (prop == 604 || prop == 616)
        return QX_QXColorToTColor(fw::TAlphaColor(value));
    return value;
}

/// An opacity line stands only for a colour that is not none.
bool IsWritten(const Box& box, int prop)
{
    if (prop == 623 && box.Border()->Color == 0)
        return false;
    if (prop == 624 && box.Background()->Color == 0)
        return false;
    return WrittenValue(box, prop) != DefaultOf(prop);
}

} // namespace

bool TQXBoxProperties::GetExtraIntPropertyEx(int prop, int& value) const
{
    const BoxProperty* property = FindProperty(prop);
    if (!property)
        return false;
    value = property->Get(*this);
    return true;
}

bool TQXBoxProperties::SetExtraIntPropertyEx(int prop, int value)
{
    const BoxProperty* property = FindProperty(prop);
    if (!property)
        return false;
    property->Set(*this, value);
    return true;
}

int TQXBoxProperties::GetPropertyIdentifier(fw::ByteView propName)
{
    return FindFloatingPropertyNumber(propName, BoxProperties);
}

bool TQXBoxProperties::SetExtraCustomProperty(fw::ByteView propName, fw::UnicodeView value)
{
    int prop = GetPropertyIdentifier(propName);
    if (prop < 0)
        return false;
    int v = QXStrToIntW(value);
    if (prop == 604 || prop == 616)
        v = int(QX_TColorToQXColor(v));
    return SetExtraIntPropertyEx(prop, v);
}

bool TQXBoxProperties::GetExtraIntPropertyReformat(int prop, TQXReformatType& reformatType) const
{
    const BoxProperty* property = FindProperty(prop);
    if (!property)
        return false;
    reformatType = property->Reformat;
    return true;
}

int TQXBoxProperties::GetChangedPropertyCount() const
{
    int count = 0;
    for (int prop : WriteOrder)
        count += IsWritten(*this, prop);
    return count;
}

void TQXBoxProperties::SaveQXFExtraProperties(fw::TStream& stream) const
{
    for (int prop : WriteOrder)
        if (IsWritten(*this, prop))
            WriteFloatingProperty(stream, FindProperty(prop)->Suffix, WrittenValue(*this, prop));
}

void TQXBoxProperties::ConvertToDifferentUnits(TQXStyle& style, TQXStyleUnits oldUnits, TQXStyleUnits newUnits)
{
    if (WidthType == qxbwtAbsolute)
        Width = style.GetAsDifferentUnitsEx(Width, oldUnits, newUnits);
    if (HeightType == qxbhtAbsolute)
        Height = style.GetAsDifferentUnitsEx(Height, oldUnits, newUnits);
    FBorder->ConvertToDifferentUnits(style, oldUnits, newUnits);
    FBackground->BorderOffsets()->ConvertToDifferentUnits(style, oldUnits, newUnits);
}

// --- Padding

float TQXBoxProperties::TotalPadding(
    TQXSide side, TQXStyle& style, const TQXScreenAndDevice* psad, float pixelsPerInch, float minLineWidth) const
{
    bool horizontal = side == qxsdLeft || side == qxsdRight;
    auto toDevice = [&](TQXStyleLength value) {
        return horizontal ? style.GetAsDevicePixelsX(value, psad, pixelsPerInch, minLineWidth, false)
                          : style.GetAsDevicePixelsY(value, psad, pixelsPerInch, minLineWidth, false);
    };
    float padding = QXGetPositiveCoordValue(toDevice(SideOf(*FBackground->BorderOffsets(), side)));
    float offset = QXGetPositiveCoordValue(toDevice(SideOf(*FBorder->BorderOffsets(), side)));
    float border = toDevice(FBorder->GetTotalWidth());
    return std::max(padding, offset + border);
}

float TQXBoxProperties::GetTotalLeftPadding(TQXStyle& style, float pixelsPerInch, float minLineWidth) const
{
    return TotalPadding(qxsdLeft, style, nullptr, pixelsPerInch, minLineWidth);
}

float TQXBoxProperties::GetTotalRightPadding(TQXStyle& style, float pixelsPerInch, float minLineWidth) const
{
    return TotalPadding(qxsdRight, style, nullptr, pixelsPerInch, minLineWidth);
}

float TQXBoxProperties::GetTotalTopPadding(TQXStyle& style, float pixelsPerInch, float minLineWidth) const
{
    return TotalPadding(qxsdTop, style, nullptr, pixelsPerInch, minLineWidth);
}

float TQXBoxProperties::GetTotalBottomPadding(TQXStyle& style, float pixelsPerInch, float minLineWidth) const
{
    return TotalPadding(qxsdBottom, style, nullptr, pixelsPerInch, minLineWidth);
}

float TQXBoxProperties::GetTotalLeftPaddingSaD(TQXStyle& style, const TQXScreenAndDevice& sad, float minLineWidth) const
{
    return TotalPadding(qxsdLeft, style, &sad, 0, minLineWidth);
}

float TQXBoxProperties::GetTotalRightPaddingSaD(
    TQXStyle& style, const TQXScreenAndDevice& sad, float minLineWidth) const
{
    return TotalPadding(qxsdRight, style, &sad, 0, minLineWidth);
}

float TQXBoxProperties::GetTotalTopPaddingSaD(TQXStyle& style, const TQXScreenAndDevice& sad, float minLineWidth) const
{
    return TotalPadding(qxsdTop, style, &sad, 0, minLineWidth);
}

float TQXBoxProperties::GetTotalBottomPaddingSaD(
    TQXStyle& style, const TQXScreenAndDevice& sad, float minLineWidth) const
{
    return TotalPadding(qxsdBottom, style, &sad, 0, minLineWidth);
}

float TQXBoxProperties::GetMinWidth(TQXStyle& style, float pixelsPerInch, float minLineWidth) const
{
    return GetTotalLeftPadding(style, pixelsPerInch, minLineWidth)
        + GetTotalRightPadding(style, pixelsPerInch, minLineWidth);
}

float TQXBoxProperties::GetMinHeight(TQXStyle& style, float pixelsPerInch, float minLineWidth) const
{
    return GetTotalTopPadding(style, pixelsPerInch, minLineWidth)
        + GetTotalBottomPadding(style, pixelsPerInch, minLineWidth);
}

fw::TRectF TQXBoxProperties::GetInternalRect(
    const fw::TRectF& externalRect, TQXStyle& style, float pixelsPerInch, float minLineWidth) const
{
    return {externalRect.Left + GetTotalLeftPadding(style, pixelsPerInch, minLineWidth),
        externalRect.Top + GetTotalTopPadding(style, pixelsPerInch, minLineWidth),
        externalRect.Right - GetTotalRightPadding(style, pixelsPerInch, minLineWidth),
        externalRect.Bottom - GetTotalBottomPadding(style, pixelsPerInch, minLineWidth)};
}

} // namespace folian
