/*
 * Compares, copies, converts, streams and paints the border and background of paragraphs. Two
 * tables of member rows drive full and partial comparison and selective copying, while two arrays
 * of member pointers let loops treat the four sides alike. A border or background makes its side
 * objects in Init, and the later methods use them unchecked. Drawing a border grows the rectangle
 * by the offsets, turns the widths into canvas units and paints the lines from the innermost
 * outwards; a background grows its rectangle in a separate step before Draw. Lengths stay in style
 * units until then.
 */
#include "style/fmxQXStyle.h"

#include "foundation/fmxQXColorFuncs.h"
#include "foundation/fmxQXCoordFuncs.h"
#include "graphics/fmxQXGraphicFuncsFM.h"
#include "style/fmxQXMapWht.h"

#include <algorithm>
#include <array>

namespace folian {

namespace {

/// The sides of a `TQXRect` and of a `TQXBooleanRect` in the order of the per-side flags of their
/// operations: left, top, right, bottom.
constexpr std::array<TQXStyleLength TQXRect::*, 4> RectSides
    = {&TQXRect::Left, &TQXRect::Top, &TQXRect::Right, &TQXRect::Bottom};
// Index i has to mean the same side here as in RectSides: the similarity score of a border reads
// the flag and the offset of a side with one index.
constexpr std::array<bool TQXBooleanRect::*, 4> FlagSides
    = {&TQXBooleanRect::Left, &TQXBooleanRect::Top, &TQXBooleanRect::Right, &TQXBooleanRect::Bottom};

/// Integer division that treats a divider below 1 as 1 (a weight of units outside the enumeration).
int DivideBy(std::int64_t value, int divider)
{
    // The quotient is truncated toward zero, so 7 / 2 gives 3 and -7 / 2 gives -3. Clamping comes
    // before the cast because the 64-bit sum may not fit an int.
    return int(std::clamp<std::int64_t>(value / std::max(divider, 1), INT32_MIN, INT32_MAX));
}

/// One device pixel of the canvas, in canvas units.
float DevicePixel(TQXGraphicInterface& graphicInterface, TQXFMXCanvas& canvas)
{
    // Without a framework canvas the scale counts as 1.
    const fw::TCanvas* target = graphicInterface.GetCanvas(&canvas);
    float scale = target ? target->Scale() : 1;
    // A scale of 2 gives 0.5 canvas units for each device pixel; a scale of zero or less falls
    // back to 1 instead of dividing by it.
    return scale > 0 ? 1 / scale : 1;
}

// The members of the border and background that comparison, selective copying and the INI writer walk,
// each with the part of the object it stands for.

struct BorderMember {
    // The flag that callers put in a property set, either to leave this part out of a comparison
    // or to have it copied.
    TQXParaInfoProperty Member;
    bool (*Same)(const TQXBorder& a, const TQXBorder& b);
    // The destination comes first, and nothing but this one part of it changes.
    void (*Copy)(TQXBorder& to, const TQXBorder& from);
};

// Side is a template argument, so each side gets a plain function whose address fits the table:
// SameBorderOffset<1> compares the top offsets.
template <int Side> bool SameBorderOffset(const TQXBorder& a, const TQXBorder& b)
{
    return a.BorderOffsets()->*RectSides[Side] == b.BorderOffsets()->*RectSides[Side];
}
template <int Side> void CopyBorderOffset(TQXBorder& to, const TQXBorder& from)
{
    to.BorderOffsets()->*RectSides[Side] = from.BorderOffsets()->*RectSides[Side];
}
template <int Side> bool SameBorderFlag(const TQXBorder& a, const TQXBorder& b)
{
    return a.VisibleBorders()->*FlagSides[Side] == b.VisibleBorders()->*FlagSides[Side];
}
template <int Side> void CopyBorderFlag(TQXBorder& to, const TQXBorder& from)
{
    to.VisibleBorders()->*FlagSides[Side] = from.VisibleBorders()->*FlagSides[Side];
}

// IsEqual, IsEqual_Para and AssignValidProperties see only what has a row here. A new border
// property needs a row, or differences in it go unnoticed and selective copying skips it; Assign
// names its members itself and must be extended as well.
const BorderMember BorderMembers[] = {
    {qxpiBorder_Color, [](const TQXBorder& a, const TQXBorder& b) { return a.Color == b.Color; },
        [](TQXBorder& to, const TQXBorder& from) { to.Color = from.Color; }},
    {qxpiBorder_Style, [](const TQXBorder& a, const TQXBorder& b) { return a.Style == b.Style; },
        [](TQXBorder& to, const TQXBorder& from) { to.Style = from.Style; }},
    {qxpiBorder_Width, [](const TQXBorder& a, const TQXBorder& b) { return a.Width == b.Width; },
        [](TQXBorder& to, const TQXBorder& from) { to.Width = from.Width; }},
    {qxpiBorder_InternalWidth,
        [](const TQXBorder& a, const TQXBorder& b) { return a.InternalWidth == b.InternalWidth; },
        [](TQXBorder& to, const TQXBorder& from) { to.InternalWidth = from.InternalWidth; }},
    {qxpiBorder_BO_Left, SameBorderOffset<0>, CopyBorderOffset<0>},
    {qxpiBorder_BO_Top, SameBorderOffset<1>, CopyBorderOffset<1>},
    {qxpiBorder_BO_Right, SameBorderOffset<2>, CopyBorderOffset<2>},
    {qxpiBorder_BO_Bottom, SameBorderOffset<3>, CopyBorderOffset<3>},
    {qxpiBorder_Vis_Left, SameBorderFlag<0>, CopyBorderFlag<0>},
    {qxpiBorder_Vis_Top, SameBorderFlag<1>, CopyBorderFlag<1>},
    {qxpiBorder_Vis_Right, SameBorderFlag<2>, CopyBorderFlag<2>},
    {qxpiBorder_Vis_Bottom, SameBorderFlag<3>, CopyBorderFlag<3>},
};

// Same scheme as BorderMember, for the parts of a background.
struct BackgroundMember {
    TQXParaInfoProperty Member;
    bool (*Same)(const TQXBackgroundRect& a, const TQXBackgroundRect& b);
    void (*Copy)(TQXBackgroundRect& to, const TQXBackgroundRect& from);
};

template <int Side> bool SameBackOffset(const TQXBackgroundRect& a, const TQXBackgroundRect& b)
{
    return a.BorderOffsets()->*RectSides[Side] == b.BorderOffsets()->*RectSides[Side];
}
template <int Side> void CopyBackOffset(TQXBackgroundRect& to, const TQXBackgroundRect& from)
{
    to.BorderOffsets()->*RectSides[Side] = from.BorderOffsets()->*RectSides[Side];
}

// Offsets have a row per side, so one side can be ignored or copied without the other three. As
// with the border table, a property without a row takes no part in comparison or selective
// copying.
const BackgroundMember BackgroundMembers[] = {
    {qxpiBackground_Color, [](const TQXBackgroundRect& a, const TQXBackgroundRect& b) { return a.Color == b.Color; },
        [](TQXBackgroundRect& to, const TQXBackgroundRect& from) { to.Color = from.Color; }},
    {qxpiBackground_Opacity,
        [](const TQXBackgroundRect& a, const TQXBackgroundRect& b) { return a.Opacity == b.Opacity; },
        [](TQXBackgroundRect& to, const TQXBackgroundRect& from) { to.Opacity = from.Opacity; }},
    {qxpiBackground_BO_Left, SameBackOffset<0>, CopyBackOffset<0>},
    {qxpiBackground_BO_Top, SameBackOffset<1>, CopyBackOffset<1>},
    {qxpiBackground_BO_Right, SameBackOffset<2>, CopyBackOffset<2>},
    {qxpiBackground_BO_Bottom, SameBackOffset<3>, CopyBackOffset<3>},
};

} // namespace

// --- TQXRect

void TQXRect::Publish(fw::Properties<TQXRect>& table)
{
    table.Add("Left", &TQXRect::Left).Type("TQXStyleLength").Default(0);
    table.Add("Right", &TQXRect::Right).Type("TQXStyleLength").Default(0);
    table.Add("Top", &TQXRect::Top).Type("TQXStyleLength").Default(0);
    table.Add("Bottom", &TQXRect::Bottom).Type("TQXStyleLength").Default(0);
}

void TQXRect::Assign(const fw::TPersistent* source)
{
    // Objects of derived classes are accepted too, but only the four sides are taken from them.
    // Null and foreign classes are left to the base.
    if (source && source->InheritsFrom(TQXRect::StaticClass())) {
        const auto& rect = static_cast<const TQXRect&>(*source);
        for (auto side : RectSides)
            this->*side = rect.*side;
        return;
    }
    TPersistent::Assign(source);
}

TQXStyleLength TQXRect::GetSide(TQXSide side) const
{
    switch (side) {
    case qxsdLeft:
        return Left;
    case qxsdTop:
        return Top;
    case qxsdRight:
        return Right;
    case qxsdBottom:
        return Bottom;
    }
    // Reached only when the value is none of the four sides.
    return 0;
}

// Sides whose flag is false keep their present value. The flags go into an array in the order of
// RectSides, so that one index picks both the flag and the side.
void TQXRect::AssignValidProperties(
    const TQXRect& source, bool validLeft, bool validTop, bool validRight, bool validBottom)
{
    const bool valid[] = {validLeft, validTop, validRight, validBottom};
    for (std::size_t i = 0; i < RectSides.size(); ++i)
        if (valid[i])
            this->*RectSides[i] = source.*RectSides[i];
}

// Overwrites all four sides with the lengths as stored; nothing is converted to pixels.
void TQXRect::AssignToRect(TQXIntRect& rect) const
{
    rect = {Left, Top, Right, Bottom};
}

// Raises sides and never lowers them: a rect of 5, 5, 5, 5 against the sides 3, 8, 5, 0 becomes 5,
// 8, 5, 5. Called for several objects in turn, it collects the largest value of each side,
// provided that both use the same units.
void TQXRect::AssignToRectIfGreater(TQXIntRect& rect) const
{
    rect.Left = std::max(rect.Left, Left);
    rect.Top = std::max(rect.Top, Top);
    rect.Right = std::max(rect.Right, Right);
    rect.Bottom = std::max(rect.Bottom, Bottom);
}

bool TQXRect::IsEqual(const TQXRect& value) const
{
    return IsEqualEx(value, false, false, false, false);
}

bool TQXRect::IsAllEqual(TQXStyleLength value) const
{
    return Left == value && Top == value && Right == value && Bottom == value;
}

// An ignored side cannot make the result false, so ignoring all four gives true for any two
// rectangles.
bool TQXRect::IsEqualEx(
    const TQXRect& value, bool ignoreLeft, bool ignoreTop, bool ignoreRight, bool ignoreBottom) const
{
    const bool ignore[] = {ignoreLeft, ignoreTop, ignoreRight, ignoreBottom};
    for (std::size_t i = 0; i < RectSides.size(); ++i)
        if (!ignore[i] && this->*RectSides[i] != value.*RectSides[i])
            return false;
    return true;
}

// Adds up the scores of the four sides in 64 bits and divides only the total, which loses less to
// truncation than dividing each side would.
int TQXRect::SimilarityValue(const TQXRect& value, int weight, int divider) const
{
    std::int64_t sum = 0;
    for (auto side : RectSides)
        sum += QX_CompareInts(value.*side, this->*side, weight);
    return DivideBy(sum, divider);
}

// Grows the rectangle outwards in place: left and top are subtracted, right and bottom added. A
// negative side would move its edge inwards; unless negative values are allowed it counts as 0 and
// the edge stays.
void TQXRect::InflateRect(
    fw::TRectF& rect, TQXStyle& style, bool allowNegativeValues, float pixelsPerInch, TQXFMXCanvas& canvas) const
{
    float minNonZero = style.GetGraphicInterface().MinLineWidth(&canvas);
    auto pixels = [&](TQXStyleLength side) {
        float value = style.GetAsPixels(side, pixelsPerInch, minNonZero);
        return !allowNegativeValues && value < 0 ? 0.f : value;
    };
    rect.Left -= pixels(Left);
    rect.Top -= pixels(Top);
    rect.Right += pixels(Right);
    rect.Bottom += pixels(Bottom);
}

// The counterpart of InflateRect for a rectangle that is already in device pixels. Left and right
// are converted with the horizontal resolution, top and bottom with the vertical one, since the
// two may differ.
void TQXRect::InflateRectSaD(fw::TRectF& rect, TQXStyle& style, const TQXScreenAndDevice& sad, bool allowNegativeValues,
    TQXFMXCanvas& canvas) const
{
    float minNonZero = style.GetGraphicInterface().MinLineWidth(&canvas);
    auto clip = [&](float value) { return !allowNegativeValues && value < 0 ? 0.f : value; };
    rect.Left -= clip(style.GetAsDevicePixelsX(Left, sad, minNonZero, false));
    rect.Top -= clip(style.GetAsDevicePixelsY(Top, sad, minNonZero, false));
    rect.Right += clip(style.GetAsDevicePixelsX(Right, sad, minNonZero, false));
    rect.Bottom += clip(style.GetAsDevicePixelsY(Bottom, sad, minNonZero, false));
}

// Converts in place and keeps no note of the units, so a second call with the same arguments would
// convert the converted values again.
void TQXRect::ConvertToDifferentUnits(TQXStyle& style, TQXStyleUnits oldUnits, TQXStyleUnits newUnits)
{
    for (auto side : RectSides)
        this->*side = style.GetAsDifferentUnitsEx(this->*side, oldUnits, newUnits);
}

// --- TQXBooleanRect

void TQXBooleanRect::Publish(fw::Properties<TQXBooleanRect>& table)
{
    table.Add("Left", &TQXBooleanRect::Left).Default(true);
    table.Add("Right", &TQXBooleanRect::Right).Default(true);
    table.Add("Top", &TQXBooleanRect::Top).Default(true);
    table.Add("Bottom", &TQXBooleanRect::Bottom).Default(true);
}

void TQXBooleanRect::Assign(const fw::TPersistent* source)
{
    if (source && source->InheritsFrom(TQXBooleanRect::StaticClass())) {
        const auto& rect = static_cast<const TQXBooleanRect&>(*source);
        for (auto side : FlagSides)
            this->*side = rect.*side;
        return;
    }
    TPersistent::Assign(source);
}

void TQXBooleanRect::SetValues(bool left, bool top, bool right, bool bottom)
{
    Left = left;
    Top = top;
    Right = right;
    Bottom = bottom;
}

void TQXBooleanRect::GetValues(bool& left, bool& top, bool& right, bool& bottom) const
{
    left = Left;
    top = Top;
    right = Right;
    bottom = Bottom;
}

// Copies only the flags marked valid; a flag of false in the source is copied like any other, as
// validity is told by the arguments alone.
void TQXBooleanRect::AssignValidProperties(
    const TQXBooleanRect& source, bool validLeft, bool validTop, bool validRight, bool validBottom)
{
    const bool valid[] = {validLeft, validTop, validRight, validBottom};
    for (std::size_t i = 0; i < FlagSides.size(); ++i)
        if (valid[i])
            this->*FlagSides[i] = source.*FlagSides[i];
}

bool TQXBooleanRect::IsEqual(const TQXBooleanRect& value) const
{
    return IsEqualEx(value, false, false, false, false);
}

bool TQXBooleanRect::IsEqual2(bool left, bool top, bool right, bool bottom) const
{
    return Left == left && Top == top && Right == right && Bottom == bottom;
}

bool TQXBooleanRect::IsAllEqual(bool value) const
{
    return IsEqual2(value, value, value, value);
}

bool TQXBooleanRect::IsEqualEx(
    const TQXBooleanRect& value, bool ignoreLeft, bool ignoreTop, bool ignoreRight, bool ignoreBottom) const
{
    const bool ignore[] = {ignoreLeft, ignoreTop, ignoreRight, ignoreBottom};
    for (std::size_t i = 0; i < FlagSides.size(); ++i)
        if (!ignore[i] && this->*FlagSides[i] != value.*FlagSides[i])
            return false;
    return true;
}

// --- TQXBorder

void TQXBorder::Publish(fw::Properties<TQXBorder>& table)
{
    // The colour streams as "Color" and "ColorOpacity" (DefineProperties).
    table.Add("AlphaColor", &TQXBorder::Color).Stored(false);
    table.Add("Width", &TQXBorder::Width).Type("TQXStyleLength").Default(1);
    table.Add("InternalWidth", &TQXBorder::InternalWidth).Type("TQXStyleLength").Default(1);
    table.Add("Style", &TQXBorder::Style).Default(qxbNone);
    // Both side objects are published with setters that copy into the existing object, so
    // assigning the property does not replace it.
    table.Add("VisibleBorders", &TQXBorder::VisibleBorders, &TQXBorder::SetVisibleBorders);
    table.Add("BorderOffsets", &TQXBorder::BorderOffsets, &TQXBorder::SetBorderOffsets);
}

// Must run before anything else is called on the border: the other methods dereference both side
// objects without a null check.
void TQXBorder::Init()
{
    TPersistent::Init();
    FVisibleBorders = fw::Make<TQXBooleanRect>(true);
    FBorderOffsets = CreateBorderOffsets();
}

fw::Owned<TQXRect> TQXBorder::CreateBorderOffsets()
{
    return fw::Make<TQXRect>(this);
}

// Copies the values; the border keeps its own object and does not hold on to the one passed in.
void TQXBorder::SetVisibleBorders(TQXBooleanRect* value)
{
    FVisibleBorders->Assign(value);
}

void TQXBorder::SetBorderOffsets(TQXRect* value)
{
    FBorderOffsets->Assign(value);
}

// The side objects are copied by value, so the two borders share nothing afterwards, and the owner
// of this border stays as it was.
void TQXBorder::Assign(const fw::TPersistent* source)
{
    if (source && source->InheritsFrom(TQXBorder::StaticClass())) {
        const auto& border = static_cast<const TQXBorder&>(*source);
        Width = border.Width;
        Style = border.Style;
        Color = border.Color;
        InternalWidth = border.InternalWidth;
        FVisibleBorders->Assign(border.FVisibleBorders.get());
        FBorderOffsets->Assign(border.FBorderOffsets.get());
        return;
    }
    TPersistent::Assign(source);
}

// Leaves a border that draws nothing because its style is none, although all four sides are
// flagged visible. Its colour is the default that DefineProperties compares with, so neither
// colour entry is streamed for it.
void TQXBorder::Reset()
{
    Color = 0xFF000000;
    Style = qxbNone;
    Width = 1;
    InternalWidth = 1;
    FVisibleBorders->SetAll(true);
    FBorderOffsets->SetAll(0);
}

// The thickness of all lines and the gaps between them, without the offsets. With Width 2 and
// InternalWidth 3 a double border takes 2 * 2 + 3 = 7 and a triple one 3 * 2 + 2 * 3 = 12; a thick
// one takes 3 * 2 + 3 = 9, as its thick line counts twice. DrawBorderBands lays out its lines by
// the same sums.
int TQXBorder::GetTotalWidth() const
{
    // In 64 bits and saturated: widths come from files.
    std::int64_t w = Width;
    std::int64_t gap = InternalWidth;
    std::int64_t total = 0;
    switch (Style) {
    case qxbNone:
        break;
    case qxbSingle:
        total = w;
        break;
    case qxbDouble:
        total = 2 * w + gap;
        break;
    case qxbTriple:
        total = 3 * w + 2 * gap;
        break;
    case qxbThickInside:
    case qxbThickOutside:
        total = 3 * w + gap;
        break;
    }
    return int(std::clamp<std::int64_t>(total, INT32_MIN, INT32_MAX));
}

// Null when there is no owner or the owner is not a paragraph style, so callers have to allow for
// it.
TQXStyle* TQXBorder::GetQXStyle() const
{
    if (FOwner && FOwner->InheritsFrom(TCustomQXParaInfo::StaticClass()))
        return static_cast<const TCustomQXParaInfo*>(FOwner)->GetQXStyle();
    return nullptr;
}

bool TQXBorder::IsEqual(const TQXBorder& value) const
{
    return IsEqual_Para(value, {});
}

// Compares stored values, not looks: two borders of style none still differ when their colours do,
// unless the colour is in the ignore list.
bool TQXBorder::IsEqual_Para(const TQXBorder& value, TQXParaInfoProperties ignoreList) const
{
    for (const BorderMember& member : BorderMembers)
        if (!ignoreList.Has(member.Member) && !member.Same(*this, value))
            return false;
    return true;
}

void TQXBorder::AssignValidProperties(const TQXBorder& source, TQXParaInfoProperties validProperties)
{
    for (const BorderMember& member : BorderMembers)
        if (validProperties.Has(member.Member))
            member.Copy(*this, source);
}

// Higher means more alike. Sides visible in both borders earn points for colour, widths and style;
// then each side is scored on its visibility. Two borders of style none get 4 * 20000 = 80000,
// while one without style against one showing all four sides gets -80000.
int TQXBorder::SimilarityValue(const TQXBorder& value, int wht) const
{
    // A larger wht makes differences in length count less: 10 gives the weights 100 and 10. Above
    // 1000 the integer division leaves 0 for widths, and above 100 for offsets.
    int lengthWeight = 1000 / std::max(wht, 1);
    int offsetWeight = 100 / std::max(wht, 1);
    auto shown = [](const TQXBorder& border, std::size_t side) {
        // With style none no side is shown, whatever the flags say.
        return border.Style != qxbNone && border.VisibleBorders()->*FlagSides[side];
    };
    int shownInBoth = 0;
    for (std::size_t side = 0; side < FlagSides.size(); ++side)
        shownInBoth += shown(*this, side) && shown(value, side);
    std::int64_t score = 0;
    if (shownInBoth > 0) {
        // Colour, widths and style belong to the whole border, so they are scored once and
        // multiplied by the number of sides on which both borders show them.
        std::int64_t perSide = QX_CompareColors(value.Color, Color, 3333, 3000)
            + QX_CompareInts(value.Width, Width, lengthWeight)
            + QX_CompareInts(value.InternalWidth, InternalWidth, lengthWeight) + (value.Style == Style ? 1000 : 0);
        score = shownInBoth * perSide;
    }
    // Sides hidden in both count as a match and sides shown in only one as a mismatch. Offsets are
    // compared only where both show the side, as elsewhere they have no visible effect on the
    // border.
    for (std::size_t side = 0; side < FlagSides.size(); ++side) {
        bool mine = shown(*this, side);
        bool theirs = shown(value, side);
        if (!mine && !theirs)
            score += 20000;
        else if (mine != theirs)
            score -= 20000;
        else
            score += QX_CompareInts(
                value.BorderOffsets()->*RectSides[side], BorderOffsets()->*RectSides[side], offsetWeight);
    }
    return int(std::clamp<std::int64_t>(score, INT32_MIN, INT32_MAX));
}

// The offsets and both widths have to change together, or the border would mix two units.
void TQXBorder::ConvertToDifferentUnits(TQXStyle& style, TQXStyleUnits oldUnits, TQXStyleUnits newUnits)
{
    FBorderOffsets->ConvertToDifferentUnits(style, oldUnits, newUnits);
    Width = style.GetAsDifferentUnitsEx(Width, oldUnits, newUnits);
    InternalWidth = style.GetAsDifferentUnitsEx(InternalWidth, oldUnits, newUnits);
}

namespace {

/// What the band drawing of a border needs, in canvas units.
struct BorderBands {
    float LineX = 0; ///< Width of a thin line of the left and right sides.
    float LineY = 0; ///< Of the top and bottom sides.
    // Space between neighbouring lines on the left and right sides.
    float GapX = 0;
    float GapY = 0;
};

/// Draws the lines of `border` around `rect` (already grown by the offsets), innermost first.
void DrawBorderBands(const TQXBorder& border, fw::TRectF rect, const BorderBands& bands, TQXFMXCanvas& canvas,
    TQXGraphicInterface& graphicInterface, TQXColorMode colorMode, bool darkMode, fw::TControl* control)
{
    fw::TAlphaColor color = QX_GetColor(control, border.Color, colorMode, darkMode);
    graphicInterface.SetBrush(&canvas, color, 255);
    // The lines are painted as filled rectangles; the clear pen keeps them from getting an outline
    // of their own.
    graphicInterface.SetPen(&canvas, color, 0, qxpsClear);
    float pixel = DevicePixel(graphicInterface, canvas);
    // Moves the right and bottom edges out by one device pixel before the lines are laid around
    // the rectangle.
    rect.Right += pixel;
    rect.Bottom += pixel;

    int lineCount = 0;
    int thickLine = 0; // 1 is the outermost line
    switch (border.Style) {
    case qxbNone:
        // Draw and DrawSaD have already returned for this style; the case completes the switch.
        return;
    case qxbSingle:
        lineCount = 1;
        break;
    case qxbDouble:
        lineCount = 2;
        break;
    case qxbTriple:
        lineCount = 3;
        break;
    case qxbThickInside:
        lineCount = 2;
        thickLine = 2;
        break;
    case qxbThickOutside:
        lineCount = 2;
        thickLine = 1;
        break;
    }
    const TQXBooleanRect& visible = *border.VisibleBorders();
    for (int n = lineCount; n >= 1; --n) {
        float factor = n == thickLine ? 2.f : 1.f;
        float hy = bands.LineY * factor;
        // When both widths count as equal, the very same number is used for both axes, so rounding
        // cannot make vertical and horizontal lines differ.
        float hx = QXEqualCoords(bands.LineX, bands.LineY) ? hy : bands.LineX * factor;
        // Only the outer edge is aligned to pixels, and the inner edge is derived from it, so the
        // line keeps its exact thickness. The running rectangle stays unaligned, and rounding does
        // not add up from line to line.
        fw::TRectF outer = graphicInterface.AlignRectToPixel(&canvas, rect.Inflate(hx, hy));
        fw::TRectF inner = outer.Inflate(-hx, -hy);
        // Each side spans the full outer length, corners included, so a corner is filled even if
        // only one of its two sides is visible.
        if (visible.Top)
            graphicInterface.FillRect(&canvas, {outer.Left, outer.Top, outer.Right, inner.Top});
        if (visible.Bottom)
            graphicInterface.FillRect(&canvas, {outer.Left, inner.Bottom, outer.Right, outer.Bottom});
        if (visible.Right)
            graphicInterface.FillRect(&canvas, {inner.Right, outer.Top, outer.Right, outer.Bottom});
        if (visible.Left)
            graphicInterface.FillRect(&canvas, {outer.Left, outer.Top, inner.Left, outer.Bottom});
        // Steps over the line just drawn and the gap after it. The step uses the factored width,
        // so a thick line moves the next one out by twice the thin width plus the gap.
        rect = rect.Inflate(bands.GapX + hx, bands.GapY + hy);
    }
}

} // namespace

// The rectangle is taken by value, so growing it by the offsets does not reach the caller.
void TQXBorder::Draw(fw::TRectF rect, TQXFMXCanvas& canvas, TQXStyle& style, TQXGraphicInterface& graphicInterface,
    TQXColorMode colorMode, bool darkMode, float pixelsPerInch, fw::TControl* control) const
{
    if (Style == qxbNone)
        return;
    FBorderOffsets->InflateRect(rect, style, AllowNegativeOffsets(), pixelsPerInch, canvas);
    float minNonZero = graphicInterface.MinLineWidth(&canvas);
    BorderBands bands;
    // There is one resolution for both axes here, so the horizontal and vertical measures are the
    // same.
    bands.LineX = bands.LineY = style.GetAsPixels(Width, pixelsPerInch, minNonZero);
    bands.GapX = bands.GapY = style.GetAsPixels(InternalWidth, pixelsPerInch, minNonZero);
    DrawBorderBands(*this, rect, bands, canvas, graphicInterface, colorMode, darkMode, control);
}

void TQXBorder::DrawSaD(fw::TRectF rect, TQXFMXCanvas& canvas, TQXStyle& style, const TQXScreenAndDevice& sad,
    TQXColorMode colorMode, bool darkMode, TQXGraphicInterface& graphicInterface, fw::TControl* control) const
{
    if (Style == qxbNone)
        return;
    // Scaling has to come first: the offsets are added in device pixels and would otherwise be
    // scaled along with the rectangle.
    rect = ScaleRect(rect, sad);
    FBorderOffsets->InflateRectSaD(rect, style, sad, AllowNegativeOffsets(), canvas);
    float minNonZero = graphicInterface.MinLineWidth(&canvas);
    BorderBands bands;
    // The same length may give different pixel counts on the two axes, so line and gap are
    // converted once for each.
    bands.LineX = style.GetAsDevicePixelsX(Width, sad, minNonZero, false);
    bands.LineY = style.GetAsDevicePixelsY(Width, sad, minNonZero, false);
    bands.GapX = style.GetAsDevicePixelsX(InternalWidth, sad, minNonZero, false);
    bands.GapY = style.GetAsDevicePixelsY(InternalWidth, sad, minNonZero, false);
    DrawBorderBands(*this, rect, bands, canvas, graphicInterface, colorMode, darkMode, control);
}

namespace {

/// "Color", the colour in the desktop form, when it is not `defaultColor`; then "ColorOpacity", its alpha,
/// unless the colour is opaque or none. Reading takes the colour first and then its alpha.
void DefineColorProperties(fw::TFiler& filer, fw::TAlphaColor& color, fw::TAlphaColor defaultColor)
{
    // A colour equal to the default is left out, and a reader then keeps what the object already
    // has. The default passed in must therefore be the colour of a fresh object.
    filer.DefineProperty(
        "Color", [&color](fw::TReader& reader) { color = ReadQXColorAsColor(reader); },
        [&color](fw::TWriter& writer) { WriteQXColorAsColor(color, writer); }, color != defaultColor);
    // A border colour of 0x80FF0000 writes both entries. For 0 only "Color" is written, since it
    // differs from opaque black but has no opacity worth keeping.
    filer.DefineProperty(
        "ColorOpacity", [&color](fw::TReader& reader) { ReadQXColorOpacity(color, reader); },
        [&color](fw::TWriter& writer) { WriteQXColorOpacity(color, writer); }, color != 0 && (color >> 24) != 0xFF);
}

} // namespace

void TQXBorder::DefineProperties(fw::TFiler& filer)
{
    TPersistent::DefineProperties(filer);
    DefineColorProperties(filer, Color, 0xFF000000);
}

// --- TQXBackgroundRect

void TQXBackgroundRect::Publish(fw::Properties<TQXBackgroundRect>& table)
{
    table.Add("AlphaColor", &TQXBackgroundRect::Color).Stored(false);
    table.Add("Opacity", &TQXBackgroundRect::Opacity).Default(100000);
    table.Add("BorderOffsets", &TQXBackgroundRect::BorderOffsets, &TQXBackgroundRect::SetBorderOffsets);
}

void TQXBackgroundRect::Init()
{
    TPersistent::Init();
    FBorderOffsets = CreateBorderOffsets();
}

fw::Owned<TQXRect> TQXBackgroundRect::CreateBorderOffsets()
{
    return fw::Make<TQXRect>(this);
}

// Copies the values into the background's own object, which stays in place.
void TQXBackgroundRect::SetBorderOffsets(TQXRect* value)
{
    FBorderOffsets->Assign(value);
}

void TQXBackgroundRect::Assign(const fw::TPersistent* source)
{
    if (source && source->InheritsFrom(TQXBackgroundRect::StaticClass())) {
        const auto& back = static_cast<const TQXBackgroundRect&>(*source);
        Color = back.Color;
        FBorderOffsets->Assign(back.FBorderOffsets.get());
        Opacity = back.Opacity;
        return;
    }
    TPersistent::Assign(source);
}

// Colour 0 means no background, and Draw returns at once for it; 100000 is full opacity.
void TQXBackgroundRect::Reset()
{
    Color = 0;
    Opacity = 100000;
    FBorderOffsets->SetAll(0);
}

bool TQXBackgroundRect::IsSemitransparent() const
{
    // Both ends are excluded: 50000 is semitransparent, while 0 paints nothing and 100000 covers
    // fully.
    return Color != 0 && Opacity > 0 && Opacity < 100000;
}

bool TQXBackgroundRect::IsEqual(const TQXBackgroundRect& value) const
{
    return IsEqual_Para(value, {});
}

bool TQXBackgroundRect::IsEqual_Para(const TQXBackgroundRect& value, TQXParaInfoProperties ignoreList) const
{
    for (const BackgroundMember& member : BackgroundMembers)
        if (!ignoreList.Has(member.Member) && !member.Same(*this, value))
            return false;
    return true;
}

void TQXBackgroundRect::AssignValidProperties(const TQXBackgroundRect& source, TQXParaInfoProperties validProperties)
{
    for (const BackgroundMember& member : BackgroundMembers)
        if (validProperties.Has(member.Member))
            member.Copy(*this, source);
}

// Here wht divides the summed offset score, whereas the border lowers its weights by it
// beforehand. A wht below 1 divides by 1.
int TQXBackgroundRect::SimilarityValue(const TQXBackgroundRect& value, int wht) const
{
    std::int64_t score = QX_CompareColors(value.Color, Color, 10000, 50000);
    score += QX_CompareInts(value.Opacity, Opacity, 1000);
    score += FBorderOffsets->SimilarityValue(*value.BorderOffsets(), 100, wht);
    return int(std::clamp<std::int64_t>(score, INT32_MIN, INT32_MAX));
}

// Adds the offsets to the caller's rectangle. Draw does not add them, so this has to come first
// when the background should extend beyond the text area.
void TQXBackgroundRect::PrepareDraw(fw::TRectF& rect, TQXStyle& style, float pixelsPerInch, TQXFMXCanvas& canvas) const
{
    FBorderOffsets->InflateRect(rect, style, AllowNegativeOffsets(), pixelsPerInch, canvas);
}

// Expects the rectangle in device pixels already; unlike TQXBorder::DrawSaD it does no scaling.
void TQXBackgroundRect::PrepareDrawSaD(
    fw::TRectF& rect, TQXStyle& style, const TQXScreenAndDevice& sad, TQXFMXCanvas& canvas) const
{
    FBorderOffsets->InflateRectSaD(rect, style, sad, AllowNegativeOffsets(), canvas);
}

void TQXBackgroundRect::Draw(fw::TRectF rect, TQXFMXCanvas& canvas, bool /*printing*/, TQXColorMode colorMode,
    bool darkMode, TQXGraphicInterface& graphicInterface, bool useOpacity, fw::TControl* control) const
{
    // Both black modes skip the fill entirely, as do a missing colour and zero opacity.
    if (Color == 0 || Opacity == 0 || colorMode == qxcmBlackAndWhite || colorMode == qxcmBlackOnWhite)
        return;
    fw::TAlphaColor color = QX_GetBackColor(control, Color, colorMode, darkMode);
    graphicInterface.SetPen(&canvas, color, 0, qxpsClear);
    float pixel = DevicePixel(graphicInterface, canvas);
    // Extended by a device pixel at the right and bottom, as in DrawBorderBands, and only then
    // aligned, so that the fill and the border start from matching edges.
    rect.Right += pixel;
    rect.Bottom += pixel;
    rect = graphicInterface.AlignRectToPixel(&canvas, rect);
    // With useOpacity off the fill is painted at 255, whatever partial opacity is set.
    graphicInterface.FillRectAlpha(&canvas, rect, color, useOpacity ? GetPhysicalOpacity(Opacity) : 255);
}

void TQXBackgroundRect::DefineProperties(fw::TFiler& filer)
{
    TPersistent::DefineProperties(filer);
    // The default is 0, no colour, so any colour that is set gets written, opaque black included.
    DefineColorProperties(filer, Color, 0);
}

} // namespace folian
