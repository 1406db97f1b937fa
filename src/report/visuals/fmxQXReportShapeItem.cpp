/*
 * Keeps the state of a shape drawn inline in text and gives access to it by number, by name, in
 * pixels and as native-format lines. A table of get and set functions serves both the numbered and
 * the named integer properties, so a line read from a file ends in the same setter as a call by
 * number. The size methods turn the stored lengths into pixels and add the frame around the shape.
 * Saving rests on one walk over the values that differ from their defaults: it is run once to
 * count the lines for the item header and again to write them. RegisterShapeItemClass ties the
 * item kind to the class.
 */
#include "report/visuals/fmxQXReportShapeItem.h"

#include "document/fmxCQXData.h"
#include "document/fmxQXFMisc.Items.h"
#include "foundation/fmxQXColorFuncs.h"
#include "foundation/fmxQXCoordFuncs.h"
#include "foundation/fmxQXStrFuncs.h"
#include "framework/core/fwStrUtils.h"
#include "items/fmxQXItem.List.h"
#include "style/fmxQXStyle.Storage.h"
#include "style/fmxQXStyle.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <mutex>

namespace tabulon::visuals {

using namespace folian;

// Construction and copying ---------------------------------------------------------------------------

TQXShapeItemInfo::TQXShapeItemInfo(TCustomQXData* qxData) : TQXRectItemInfo(qxData)
{
    // The same kind number is written to the item header by SaveQXF and registered for this class
    // by RegisterShapeItemClass, so the three places have to agree.
    StyleNo = qxikReportShape;
}

// The values here repeat the member initialisers of the class and the comparisons in
// ForEachOwnLine. A default changed in one place but not the others would make a skipped line load
// as a different value. The parameters held in FShapeProperties keep what they had.
void TQXShapeItemInfo::Init()
{
    Alt.clear();
    Color = 0xFF638EC6;
    StartColor = 0xFFFFFFFF;
    LineColor = 0xFF000000;
    LineWidth = 1;
    Width = 48;
    Height = 48;
    LineUsesFillColor = false;
    EqualSides = true;
    GradientType = qxgtNone;
    BackgroundOpacity = 100000;
    Opacity = 100000;
}

void TQXShapeItemInfo::SetShapeProperties(const TQXReportShapeProperties* value)
{
    // Values are copied into the existing object, which is not replaced, so a pointer obtained
    // earlier from ShapeProperties() stays valid.
    FShapeProperties->Assign(value);
}

fw::Owned<TQXGraphicInterface> TQXShapeItemInfo::CreateGraphicInterface()
{
    return QXGraphicInterfaceFactory().CreateDrawingGraphicInterface();
}

// A source of another class fails the cast, leaves the shape's own fields as they were and is
// handed on to the base class.
void TQXShapeItemInfo::Assign(const fw::TPersistent* source)
{
    if (const auto* item = dynamic_cast<const TQXShapeItemInfo*>(source)) {
        Color = item->Color;
        StartColor = item->StartColor;
        LineColor = item->LineColor;
        LineWidth = item->LineWidth;
        LineUsesFillColor = item->LineUsesFillColor;
        EqualSides = item->EqualSides;
        GradientType = item->GradientType;
        BackgroundOpacity = item->BackgroundOpacity;
        Opacity = item->Opacity;
        // The parameters are copied by value because each item owns its object; sharing the
        // pointer would let a change in one item alter the other.
        FShapeProperties->Assign(item->FShapeProperties.get());
        Width = item->Width;
        Height = item->Height;
        Alt = item->Alt;
    }
    TQXRectItemInfo::Assign(source);
}

bool TQXShapeItemInfo::GetBoolValue(TQXItemBoolProperty prop) const
{
    if (prop == qxbpResizable || prop == qxbpItemPrintsBackground)
        return true;
    return TQXRectItemInfo::GetBoolValue(prop);
}

// The three answers belong together: neither a bitmap nor a metafile is asked for in the normal
// case, and a bitmap is accepted where metafiles are not to be had. The style matters only to the
// base class.
bool TQXShapeItemInfo::GetBoolValueEx(TQXItemBoolPropertyEx prop, TQXStyle* style) const
{
    switch (prop) {
    case qxbpPrintToBMP:
    case qxbpPrintSupportsMetafiles:
        return false;
    case qxbpPrintToBMPIfNoMetafiles:
        return true;
    default:
        return TQXRectItemInfo::GetBoolValueEx(prop, style);
    }
}

void TQXShapeItemInfo::ConvertToDifferentUnits(
    TQXStyle* style, TQXStyleUnits oldUnits, TQXStyleUnits newUnits, bool recursive)
{
    TQXRectItemInfo::ConvertToDifferentUnits(style, oldUnits, newUnits, recursive);
    // Without a style there is nothing to convert with, so the three own lengths keep their old
    // numbers. A new length field of the shape has to join this list, or it would keep its number
    // while the unit changes.
    if (style)
        for (TQXStyleLength* length : {&LineWidth, &Width, &Height})
            *length = style->GetAsDifferentUnitsEx(*length, oldUnits, newUnits);
}

// Extra properties -----------------------------------------------------------------------------------

namespace {

// Replaces the top byte and keeps the RGB part: 0xFF638EC6 with alpha 128 gives 0x80638EC6. Only
// the low byte of `alpha` counts, so 256 acts as 0 and 300 as 44.
fw::TAlphaColor WithAlpha(fw::TAlphaColor color, int alpha)
{
    return (color & 0x00FFFFFFu) | (static_cast<fw::TAlphaColor>(alpha & 0xFF) << 24);
}

int AlphaOf(fw::TAlphaColor color)
{
    return static_cast<int>(color >> 24);
}

// Keeps the bit pattern rather than the numeric value, so opaque colours come out negative:
// 0xFF638EC6 becomes -10252602. The colour setters cast back and regain the same 32 bits.
int ColorAsInt(fw::TAlphaColor color)
{
    return static_cast<int>(static_cast<std::int32_t>(color));
}

/// An own integer property: its number, its native-format name and its access.
struct TIntProperty {
    // An entry's number must be qxsipColor plus its position in the table, because the lookup by
    // number indexes the table directly.
    int Number;
    fw::ByteView Name;
    int (*Get)(const TQXShapeItemInfo& item);
    /// False when the value is refused.
    bool (*Set)(TQXShapeItemInfo& item, int value);
};

using TItem = TQXShapeItemInfo;

/// Every own integer property in number order.
const std::array<TIntProperty, 16>& IntProperties()
{
    // clang-format off
    static const std::array<TIntProperty, 16> table {{
        {qxsipColor, "shapecolor",
            [](const TItem& i) { return ColorAsInt(i.Color); },
            [](TItem& i, int v) { i.Color = static_cast<fw::TAlphaColor>(v); return true; }},
        {qxsipStartColor, "startshapecolor",
            [](const TItem& i) { return ColorAsInt(i.StartColor); },
            [](TItem& i, int v) { i.StartColor = static_cast<fw::TAlphaColor>(v); return true; }},
        {qxsipLineColor, "linecolor",
            [](const TItem& i) { return ColorAsInt(i.LineColor); },
            [](TItem& i, int v) { i.LineColor = static_cast<fw::TAlphaColor>(v); return true; }},
        {qxsipLineWidth, "linewidth",
            [](const TItem& i) { return i.LineWidth; },
            [](TItem& i, int v) { i.LineWidth = v; return true; }},
        {qxsipLineUsesFillColor, "lineusesfillcolor",
            [](const TItem& i) { return int(i.LineUsesFillColor); },
            [](TItem& i, int v) { i.LineUsesFillColor = v != 0; return true; }},
        {qxsipEqualSides, "equalsides",
            [](const TItem& i) { return int(i.EqualSides); },
            [](TItem& i, int v) { i.EqualSides = v != 0; return true; }},
        {qxsipGradientType, "gradienttype",
            [](const TItem& i) { return int(i.GradientType); },
            [](TItem& i, int v) {
                // An integer with no matching enumerator yields an empty result; the gradient type
                // then stays as it was and the caller gets false.
                auto type = fw::EnumFromOrdinal<TQXGradientType>(v);
                if (type)
                    i.GradientType = *type;
                return type.has_value();
            }},
        {qxsipBackgroundOpacity, "backgroundopacity",
            [](const TItem& i) { return i.BackgroundOpacity; },
            [](TItem& i, int v) { i.BackgroundOpacity = v; return true; }},
        {qxsipOpacity, "shapeopacity",
            [](const TItem& i) { return i.Opacity; },
            [](TItem& i, int v) { i.Opacity = v; return true; }},
        {qxsipShape, "shape",
            [](const TItem& i) { return int(i.ShapeProperties()->Shape()); },
            [](TItem& i, int v) {
                // Checked like the gradient type, so a shape ordinal from a file cannot put a
                // value outside the enumeration into the parameters.
                auto shape = fw::EnumFromOrdinal<TQXReportShape>(v);
                if (shape)
                    i.ShapeProperties()->SetShape(*shape);
                return shape.has_value();
            }},
        {qxsipPointCount, "pointcount",
            [](const TItem& i) { return i.ShapeProperties()->PointCount(); },
            [](TItem& i, int v) { i.ShapeProperties()->SetPointCount(v); return true; }},
        {qxsipMiddlePercent, "middlepercent",
            [](const TItem& i) { return i.ShapeProperties()->MiddlePercent(); },
            [](TItem& i, int v) { i.ShapeProperties()->SetMiddlePercent(v); return true; }},
        {qxsipStartAngle, "startangle",
            [](const TItem& i) { return fw::Round(i.ShapeProperties()->StartAngle() * 100); },
            [](TItem& i, int v) { i.ShapeProperties()->SetStartAngle(v / 100.0); return true; }},
        {qxsipColorOpacity, "shapecoloropacity",
            [](const TItem& i) { return AlphaOf(i.Color); },
            [](TItem& i, int v) { i.Color = WithAlpha(i.Color, v); return true; }},
        {qxsipStartColorOpacity, "startshapecoloropacity",
            [](const TItem& i) { return AlphaOf(i.StartColor); },
            [](TItem& i, int v) { i.StartColor = WithAlpha(i.StartColor, v); return true; }},
        {qxsipLineColorOpacity, "linecoloropacity",
            [](const TItem& i) { return AlphaOf(i.LineColor); },
            [](TItem& i, int v) { i.LineColor = WithAlpha(i.LineColor, v); return true; }},
    }};
    // clang-format on
    return table;
}

// The custom shape name is text, so it has no entry in the integer table and is matched separately
// when lines are read.
constexpr fw::ByteView CustomShapeNameLine = "customshapename";

/// The own property of that number; null for a number that is not the item's.
const TIntProperty* FindIntProperty(int prop)
{
    // The range test comes before the subtraction is used as an index. Number 209, qxsipShape,
    // gives index 9; 199 and 216 fall outside the 16 entries and give null, which sends callers to
    // the base class.
    const auto& table = IntProperties();
    if (prop < qxsipColor || prop >= qxsipColor + int(table.size()))
        return nullptr;
    return &table[static_cast<std::size_t>(prop - qxsipColor)];
}

const TIntProperty* FindIntProperty(fw::ByteView name)
{
    // A linear search by the name used in the file; null tells the caller that the line is not one
    // of the integer properties listed here.
    for (const TIntProperty& p : IntProperties())
        if (p.Name == name)
            return &p;
    return nullptr;
}

} // namespace

bool TQXShapeItemInfo::SetExtraIntProperty(TQXExtraItemProperty prop, int value)
{
    switch (prop) {
    // Width and height go by the general image property numbers instead of numbers of their own,
    // and SaveQXFExtraProperties writes them under those same numbers.
    case qxepImageWidth:
        Width = value;
        return true;
    case qxepImageHeight:
        Height = value;
        return true;
    default:
        return TQXRectItemInfo::SetExtraIntProperty(prop, value);
    }
}

bool TQXShapeItemInfo::GetExtraIntProperty(TQXExtraItemProperty prop, int& value) const
{
    switch (prop) {
    case qxepImageWidth:
        value = Width;
        return true;
    case qxepImageHeight:
        value = Height;
        return true;
    default:
        return TQXRectItemInfo::GetExtraIntProperty(prop, value);
    }
}

bool TQXShapeItemInfo::SetExtraStrProperty(TQXExtraItemStrProperty prop, const fw::UnicodeString& value)
{
    if (prop != qxespAlt)
        return TQXRectItemInfo::SetExtraStrProperty(prop, value);
    Alt = value;
    return true;
}

bool TQXShapeItemInfo::GetExtraStrProperty(TQXExtraItemStrProperty prop, fw::UnicodeString& value) const
{
    if (prop != qxespAlt)
        return TQXRectItemInfo::GetExtraStrProperty(prop, value);
    value = Alt;
    return true;
}

bool TQXShapeItemInfo::SetExtraIntPropertyEx(int prop, int value)
{
    // Once the number is found in the table the setter's answer is final: a refused ordinal
    // returns false and the base class is not asked.
    if (const TIntProperty* p = FindIntProperty(prop))
        return p->Set(*this, value);
    return TQXRectItemInfo::SetExtraIntPropertyEx(prop, value);
}

bool TQXShapeItemInfo::GetExtraIntPropertyEx(int prop, int& value) const
{
    if (const TIntProperty* p = FindIntProperty(prop)) {
        value = p->Get(*this);
        return true;
    }
    return TQXRectItemInfo::GetExtraIntPropertyEx(prop, value);
}

bool TQXShapeItemInfo::SetExtraStrPropertyEx(int prop, const fw::UnicodeString& value)
{
    // This number is 200, the same as qxsipColor. They do not clash because string and integer
    // properties are reached through separate pairs of methods.
    if (prop != qxsipCustomShapeName)
        return TQXRectItemInfo::SetExtraStrPropertyEx(prop, value);
    FShapeProperties->SetCustomShapeName(value);
    return true;
}

bool TQXShapeItemInfo::GetExtraStrPropertyEx(int prop, fw::UnicodeString& value) const
{
    if (prop != qxsipCustomShapeName)
        return TQXRectItemInfo::GetExtraStrPropertyEx(prop, value);
    value = FShapeProperties->CustomShapeName();
    return true;
}

TQXReformatType TQXShapeItemInfo::GetExtraIntPropertyReformat(int prop) const
{
    // The properties from the fill colour to the start angle are not read by the size methods, the
    // outline width included, so changing them leaves the line layout valid.
    if (prop >= qxsipColor && prop <= qxsipStartAngle)
        return qxrfRepaint;
    return TQXRectItemInfo::GetExtraIntPropertyReformat(prop);
}

bool TQXShapeItemInfo::SetExtraCustomProperty(fw::ByteView name, const fw::UnicodeString& value)
{
    if (const TIntProperty* p = FindIntProperty(name)) {
        int number = QXStrToIntDefW(value, 0);
        // The three colours have the lowest numbers, so one comparison picks them out. Their lines
        // hold platform colours, which must become ARGB before the setter stores them; other
        // numbers pass through unchanged.
        if (p->Number <= qxsipLineColor)
            number = ColorAsInt(QX_TColorToQXColor(number));
        return SetExtraIntPropertyEx(p->Number, number);
    }
    if (name == CustomShapeNameLine) {
        SetExtraStrPropertyEx(qxsipCustomShapeName, value);
        return TQXRectItemInfo::SetExtraCustomProperty(name, value);
    }
    return TQXRectItemInfo::SetExtraCustomProperty(name, value);
}

// Sizes ----------------------------------------------------------------------------------------------

namespace {

/// A sum of lengths from a file, held in the range of a length.
TQXStyleLength Saturated(std::int64_t value)
{
    return static_cast<TQXStyleLength>(std::clamp<std::int64_t>(
        value, std::numeric_limits<TQXStyleLength>::min(), std::numeric_limits<TQXStyleLength>::max()));
}

} // namespace

// Takes a 64-bit value so that callers can pass a sum of several lengths without overflow. A null
// style gives 0.
float TQXShapeItemInfo::Pixels(TQXStyle* style, std::int64_t value, float pixelsPerInch)
{
    return style ? style->GetAsPixels(Saturated(value), pixelsPerInch, 1) : 0;
}

int TQXShapeItemInfo::GetImageWidth(TQXStyle* style, int pixelsPerInch)
{
    // Measures the shape alone; GetWidth adds the frame around it.
    return CoordToInt(Pixels(style, Width, float(pixelsPerInch)));
}

int TQXShapeItemInfo::GetImageHeight(TQXStyle* style, int pixelsPerInch)
{
    return CoordToInt(Pixels(style, Height, float(pixelsPerInch)));
}

int TQXShapeItemInfo::GetImageWidthEx(TQXStyle* style, const TQXScreenAndDevice* sad, int pixelsPerInch)
{
    return style ? CoordToInt(style->GetAsDevicePixelsX(Width, sad, float(pixelsPerInch), 1, false)) : 0;
}

int TQXShapeItemInfo::GetImageHeightEx(TQXStyle* style, const TQXScreenAndDevice* sad, int pixelsPerInch)
{
    return style ? CoordToInt(style->GetAsDevicePixelsY(Height, sad, float(pixelsPerInch), 1, false)) : 0;
}

float TQXShapeItemInfo::GetWidth(TQXStyle* style, float pixelsPerInch, float /*minLineWidth*/)
{
    // The first operand is widened before adding, so the whole sum is done in 64 bits. Where one
    // unit is one pixel, a width of 48 with spacing 1, border 1 and outer spacing 3 gives 48 + 2 *
    // 5 = 58.
    const std::int64_t frame = std::int64_t(Spacing) + BorderWidth + OuterHSpacing;
    return Pixels(style, Width, pixelsPerInch) + 2 * Pixels(style, frame, pixelsPerInch);
}

float TQXShapeItemInfo::GetHeight(TQXStyle* style, float pixelsPerInch, float /*minLineWidth*/)
{
    const std::int64_t frame = std::int64_t(Spacing) + BorderWidth + OuterVSpacing;
    return Pixels(style, Height, pixelsPerInch) + 2 * Pixels(style, frame, pixelsPerInch);
}

float TQXShapeItemInfo::GetWidthEx(
    TQXStyle* style, const TQXScreenAndDevice* sad, float pixelsPerInch, float /*minLineWidth*/)
{
    if (!style)
        return 0;
    // The style's conversion takes a length, not a 64-bit sum, so the frame is clamped first. It
    // is converted once and then doubled, which gives both sides the same number of device pixels.
    const TQXStyleLength frame = Saturated(std::int64_t(Spacing) + BorderWidth + OuterHSpacing);
    return style->GetAsDevicePixelsX(Width, sad, pixelsPerInch, 1, false)
        + 2 * style->GetAsDevicePixelsX(frame, sad, pixelsPerInch, 1, false);
}

float TQXShapeItemInfo::GetHeightEx(
    TQXStyle* style, const TQXScreenAndDevice* sad, float pixelsPerInch, float /*minLineWidth*/)
{
    if (!style)
        return 0;
    const TQXStyleLength frame = Saturated(std::int64_t(Spacing) + BorderWidth + OuterVSpacing);
    // Heights go through the Y conversion and widths through the X one, since a device may have
    // different resolutions along its two axes.
    return style->GetAsDevicePixelsY(Height, sad, pixelsPerInch, 1, false)
        + 2 * style->GetAsDevicePixelsY(frame, sad, pixelsPerInch, 1, false);
}

// Native format --------------------------------------------------------------------------------------

namespace {

/// The lines that are no integer property of the item's own: the custom shape name and the ordinary size and
/// alternative-text lines.
enum : std::int8_t { NameLine = -1, WidthLine = -2, HeightLine = -3, AltLine = -4 };

/// Walks the own lines that differ from their defaults, in file order, handing each to `line`; the
/// number of lines.
template <class Line> int ForEachOwnLine(const TQXShapeItemInfo& item, Line line)
{
    const TQXReportShapeProperties& shape = *item.ShapeProperties();
    // Rounded once, before the comparison, so the test and the written value agree. An angle of
    // 0.004 degrees rounds to 0 hundredths and produces no line.
    const int startAngle = fw::Round(shape.StartAngle() * 100);
    int count = 0;
    // Counting and calling `line` happen together here, so the returned total matches the number
    // of calls.
    auto custom = [&](int prop, bool differs, int value) {
        if (!differs)
            return;
        ++count;
        line(prop, value);
    };
    auto platformColor = [](fw::TAlphaColor color) { return int(QX_QXColorToTColor(color)); };
    // The comparison covers the alpha byte too. A fill of 0x80638EC6 differs from the default by
    // alpha alone, yet it gives a colour line here and an opacity line of 128 further down.
    custom(qxsipColor, item.Color != 0xFF638EC6, platformColor(item.Color));
    custom(qxsipStartColor, item.StartColor != 0xFFFFFFFF, platformColor(item.StartColor));
    custom(qxsipLineColor, item.LineColor != 0xFF000000, platformColor(item.LineColor));
    custom(qxsipLineWidth, item.LineWidth != 1, item.LineWidth);
    custom(qxsipLineUsesFillColor, item.LineUsesFillColor, 1);
    custom(qxsipEqualSides, !item.EqualSides, 0);
    custom(qxsipGradientType, item.GradientType != qxgtNone, int(item.GradientType));
    custom(qxsipBackgroundOpacity, item.BackgroundOpacity != 100000, item.BackgroundOpacity);
    custom(qxsipOpacity, item.Opacity != 100000, item.Opacity);
    // The values compared in these four lines must equal those a new TQXReportShapeProperties
    // starts with, because a value left out of the file is whatever the freshly made item holds.
    custom(qxsipShape, shape.Shape() != qxrshCircle, int(shape.Shape()));
    custom(qxsipPointCount, shape.PointCount() != 5, shape.PointCount());
    custom(qxsipMiddlePercent, shape.MiddlePercent() != 50, shape.MiddlePercent());
    custom(qxsipStartAngle, startAngle != 0, startAngle);
    // Text does not fit the integer argument, so 0 is passed and the visitor fetches the string
    // itself. The negative markers cannot collide with property numbers, which start at 200.
    custom(NameLine, !shape.CustomShapeName().empty(), 0);
    custom(WidthLine, item.Width != 48, item.Width);
    custom(HeightLine, item.Height != 48, item.Height);
    custom(AltLine, !item.Alt.empty(), 0);
    // Opacity lines have to follow the colour lines: setting a colour replaces all 32 bits, while
    // setting its opacity changes just the top byte. In the reverse order the alpha would be lost.
    // Neither an opaque colour nor the value 0, meaning no colour, needs a line.
    auto alpha = [](fw::TAlphaColor color) { return color != 0 && AlphaOf(color) != 255; };
    custom(qxsipColorOpacity, alpha(item.Color), AlphaOf(item.Color));
    custom(qxsipStartColorOpacity, alpha(item.StartColor), AlphaOf(item.StartColor));
    custom(qxsipLineColorOpacity, alpha(item.LineColor), AlphaOf(item.LineColor));
    return count;
}

} // namespace

void TQXShapeItemInfo::SaveQXF(fw::TStream& stream, TCustomQXData* qxData, int /*itemNo*/, int aParaNo,
    const fw::UnicodeString& /*name*/, TQXMultiDrawItemPart* /*part*/, bool forceSameAsPrev,
    const TQXScreenAndDevice* /*sad*/)
{
    // The header states the number of lines before they are written, so the item must not change
    // between this call and SaveQXFExtraProperties.
    QXFWriteItemHeader(stream, *this, qxData, aParaNo,
        {.Kind = qxikReportShape, .LineCount = GetQXFExtraPropertyCount(), .OptionsSameAsPrev = forceSameAsPrev},
        SaveQXFHeaderTail(qxData));
    SaveQXFExtraProperties(stream);
}

int TQXShapeItemInfo::GetQXFExtraPropertyCount()
{
    // Runs the same walk as the writer with a visitor that does nothing, so a property added to
    // ForEachOwnLine is counted and written without a second list to maintain.
    return TQXRectItemInfo::GetQXFExtraPropertyCount() + ForEachOwnLine(*this, [](int, int) {});
}

void TQXShapeItemInfo::SaveQXFExtraProperties(fw::TStream& stream)
{
    TQXRectItemInfo::SaveQXFExtraProperties(stream);
    ForEachOwnLine(*this, [&](int prop, int value) {
        switch (prop) {
        case NameLine:
            WriteQXFExtraCustomPropertyStr(stream, CustomShapeNameLine, FShapeProperties->CustomShapeName());
            break;
        case WidthLine:
            WriteQXFExtraIntPropertyStr(stream, qxepImageWidth, value);
            break;
        case HeightLine:
            WriteQXFExtraIntPropertyStr(stream, qxepImageHeight, value);
            break;
        case AltLine:
            WriteQXFExtraStrPropertyStr(stream, qxespAlt, Alt);
            break;
        default:
            // The lookup cannot give null here: the walk passes either a number from the table or
            // one of the four markers handled above. A new marker needs its own case before this
            // one.
            WriteQXFExtraCustomPropertyInt(stream, FindIntProperty(prop)->Name, value);
            break;
        }
    });
}

// Registration ---------------------------------------------------------------------------------------

void RegisterShapeItemClass()
{
    static std::once_flag registered;
    // Later calls do nothing, and a thread arriving during the first call waits until both
    // registrations are done.
    std::call_once(registered, [] {
        fw::RegisterClass<TQXShapeItemInfo>();
        RegisterFolianItemClass(qxikReportShape, fw::ClassOf<TQXShapeItemInfo>());
    });
}

} // namespace tabulon::visuals
