/*
 * Converts lengths between a sheet's own units (pixels, twips or EMU), device and HTML pixels,
 * user units, points and CSS text. Each conversion goes by units per inch, and the sheet's pixels,
 * called standard pixels here, count `UnitsPixelsPerInch()` to the inch, while HTML pixels count
 * 96. Where a converter switches on the style unit, a value outside the three gives 0. Rounding
 * differs between the routines: some keep a non-zero length from vanishing, others round plainly.
 * The conversion of a whole sheet rewrites its stored lengths with these routines and changes the
 * unit itself last.
 */
#include "style/fmxQXStyle.h"

#include "foundation/fmxQXFuncs.h"
#include "foundation/fmxQXHtmlSave.h"
#include "framework/core/fwStrUtils.h"
#include "style/fmxQXStyle.Storage.h"

#include <cmath>

namespace folian {

namespace {

constexpr double twipsPerInch = 1440;
constexpr double emuPerInch = 914400;
// Follows from the two constants above: 914400 / 1440 = 635. The integer paths below repeat it as
// the literal 635 to stay in 64-bit arithmetic.
constexpr double emuPerTwip = 635;

/// A non-zero `value` gives at least `minimum` in magnitude, with its sign.
float ApplyMinimum(float result, double value, float minimum)
{
    // The test and the sign use `value`, the length before conversion, so a true 0 stays 0. With a
    // minimum of 1, -5 twips at 96 pixels per inch come to -0.33 and give -1. A minimum of 0
    // leaves the result alone.
    if (value != 0 && minimum > std::fabs(result))
        return value > 0 ? minimum : -minimum;
    return result;
}

/// Rounded; a non-zero `value` never gives 0.
int RoundNonZero(double x, double value)
{
    int result = fw::Round(x);
    // Keeps thin lengths visible: 5 twips at 96 pixels per inch are 0.33 pixel, which rounds to 0
    // and is returned as 1; -5 twips give -1.
    if (result == 0 && value != 0)
        return value > 0 ? 1 : -1;
    return result;
}

/// A product of file values in 64 bits, saturated to the 32-bit range.
int Saturate(std::int64_t value)
{
    return int(std::clamp<std::int64_t>(value, INT32_MIN, INT32_MAX));
}

/// Units per inch of a style unit; 0 for a value outside the units.
double StyleUnitsPerInch(TQXStyleUnits units, double unitsPixelsPerInch)
{
    switch (units) {
    case qxstuPixels:
        return unitsPixelsPerInch;
    case qxstuTwips:
        return twipsPerInch;
    case qxstuEMU:
        return emuPerInch;
    default:
        // Callers that divide by this result must test for 0 first.
        return 0;
    }
}

} // namespace

// --- Style units to coordinates

float TQXStyle::GetAsPixels(TQXStyleLength value, float pixelsPerInch, float minNonZeroValue) const
{
    return LengthToDevicePixels(value, pixelsPerInch, minNonZeroValue, false);
}

// The common path of the `GetAsPixels` and `GetAsDevicePixels` families, which differ only in the
// resolution and alignment they pass. The length becomes inches, then device pixels: 30 twips at
// 192 pixels per inch are 30 / 1440 * 192 = 4.
float TQXStyle::LengthToDevicePixels(
    TQXStyleLength value, double devicePixelsPerInch, float minNonZeroValue, bool aligned) const
{
    // Every length that formatting converts comes here: the sheet's settings are looked up once.
    const TQXStylePropertyStorage& storage = GetPropertyStorage();
    const double perInch = StyleUnitsPerInch(storage.Units, storage.UnitsPixelsPerInch);
    if (perInch == 0)
        return 0;
    // The minimum counts in device pixels and is applied before rounding, so an aligned length
    // with a minimum of 1 cannot round down to 0: 5 twips at 96 pixels per inch give 0.33, then 1.
    float result = ApplyMinimum(float(value / perInch * devicePixelsPerInch), value, minNonZeroValue);
    // Aligned: whole device pixels, as a grid of lines wants.
    return aligned ? float(fw::Round(result)) : result;
}

// A given `psad` decides the resolution and `pixelsPerInch` is ignored; the latter serves only
// when `psad` is null. The Y versions read the vertical resolution instead, because the two may
// differ on a device.
float TQXStyle::GetAsDevicePixelsX(TQXStyleLength value, const TQXScreenAndDevice* psad, float pixelsPerInch,
    float minNonZeroValue, bool aligned) const
{
    return LengthToDevicePixels(value, psad ? psad->ppixDevice : pixelsPerInch, minNonZeroValue, aligned);
}

float TQXStyle::GetAsDevicePixelsX(
    TQXStyleLength value, const TQXScreenAndDevice& sad, float minNonZeroValue, bool aligned) const
{
    return LengthToDevicePixels(value, sad.ppixDevice, minNonZeroValue, aligned);
}

float TQXStyle::GetAsDevicePixelsY(TQXStyleLength value, const TQXScreenAndDevice* psad, float pixelsPerInch,
    float minNonZeroValue, bool aligned) const
{
    return LengthToDevicePixels(value, psad ? psad->ppiyDevice : pixelsPerInch, minNonZeroValue, aligned);
}

float TQXStyle::GetAsDevicePixelsY(
    TQXStyleLength value, const TQXScreenAndDevice& sad, float minNonZeroValue, bool aligned) const
{
    return LengthToDevicePixels(value, sad.ppiyDevice, minNonZeroValue, aligned);
}

// The value counts as standard pixels whatever `Units()` is, so a length stored in twips or EMU
// must be converted before it comes here.
float TQXStyle::StandardPixelsToDevicePixelsX(
    TQXStyleLength value, const TQXScreenAndDevice& sad, float minNonZeroValue) const
{
    return ApplyMinimum(StandardPixelsToPixels(value, float(sad.ppixDevice)), value, minNonZeroValue);
}

float TQXStyle::StandardPixelsToDevicePixelsX(
    TQXStyleLength value, const TQXScreenAndDevice* psad, float pixelsPerInch, float minNonZeroValue) const
{
    return psad ? StandardPixelsToDevicePixelsX(value, *psad, minNonZeroValue)
                : StandardPixelsToPixels(value, pixelsPerInch);
}

float TQXStyle::StandardPixelsToDevicePixelsY(
    TQXStyleLength value, const TQXScreenAndDevice& sad, float minNonZeroValue) const
{
    return ApplyMinimum(StandardPixelsToPixels(value, float(sad.ppiyDevice)), value, minNonZeroValue);
}

float TQXStyle::StandardPixelsToDevicePixelsY(
    TQXStyleLength value, const TQXScreenAndDevice* psad, float pixelsPerInch, float minNonZeroValue) const
{
    return psad ? StandardPixelsToDevicePixelsY(value, *psad, minNonZeroValue)
                : StandardPixelsToPixels(value, pixelsPerInch);
}

// Scales from the sheet's resolution to the given one without rounding: 10 pixels of a 120 per
// inch sheet are 8 at 96 per inch. The cast to double keeps the division from being done in
// integers.
float TQXStyle::StandardPixelsToPixels(TQXStyleLength value, float pixelsPerInch) const
{
    return float(double(value) / UnitsPixelsPerInch() * pixelsPerInch);
}

float TQXStyle::HTMLPixelsToPixels(TQXStyleLength value, float pixelsPerInch)
{
    return float(value / 96.0 * pixelsPerInch);
}

// --- Style units to integers

namespace {

/// A fractional length below one pixel counts as one, then it is rounded.
int AtLeastOne(double x, double value)
{
    // The test is made before rounding and the sign comes from the original length, so even a
    // length whose pixel value is far below one half gives 1 or -1, while 0 goes on to plain
    // rounding and stays 0.
    if (value != 0 && std::fabs(x) < 1)
        return value > 0 ? 1 : -1;
    return fw::Round(x);
}

} // namespace

TQXPixelLength TQXStyle::GetAsStandardPixels(TQXStyleLength value) const
{
    switch (Units()) {
    case qxstuPixels:
        return value;
    case qxstuTwips:
        return AtLeastOne(value / twipsPerInch * UnitsPixelsPerInch(), value);
    case qxstuEMU:
        return AtLeastOne(value / emuPerInch * UnitsPixelsPerInch(), value);
    default:
        return 0;
    }
}

// Pixel lengths are rescaled too, as the sheet's resolution need not be 96: 10 pixels of a 120 per
// inch sheet become 8. A non-zero length gives at least one pixel.
TQXPixelLength TQXStyle::GetAsHTMLPixels(TQXStyleLength value) const
{
    const TQXStylePropertyStorage& storage = GetPropertyStorage();
    const double perInch = StyleUnitsPerInch(storage.Units, storage.UnitsPixelsPerInch);
    if (perInch == 0)
        return 0;
    return AtLeastOne(value / perInch * 96, value);
}

// Takes the unit from the caller, not from the sheet, but still uses the sheet's resolution for
// pixels. Lengths already in pixels return unchanged, without regard to the minimum.
TQXPixelLength TQXStyle::GetAsStandardPixelsEx(TQXStyleLength value, TQXStyleUnits units, int minNonZeroValue) const
{
    int result;
    switch (units) {
    case qxstuPixels:
        return value;
    case qxstuTwips:
        result = fw::Round(value / twipsPerInch * UnitsPixelsPerInch());
        break;
    case qxstuEMU:
        result = fw::Round(value / emuPerInch * UnitsPixelsPerInch());
        break;
    default:
        return 0;
    }
    // The minimum replaces only a result that rounded to 0; it is no lower bound for the others.
    // With a minimum of 3, 5 twips at 96 pixels per inch give 3, but 15 twips still give 1.
    if (result == 0 && value != 0)
        return value > 0 ? minNonZeroValue : -minNonZeroValue;
    return result;
}

int TQXStyle::GetAsTwips(TQXStyleLength value) const
{
    return GetAsTwipsEx(value, Units());
}

// Rounds plainly, so a small EMU length can become 0: 300 EMU are 0.47 twip. One pixel at 96 per
// inch is 15 twips.
int TQXStyle::GetAsTwipsEx(TQXStyleLength value, TQXStyleUnits units) const
{
    switch (units) {
    case qxstuPixels:
        return fw::Round(double(value) / UnitsPixelsPerInch() * twipsPerInch);
    case qxstuTwips:
        return value;
    case qxstuEMU:
        return fw::Round(value / emuPerTwip);
    default:
        return 0;
    }
}

int TQXStyle::GetAsEMU(TQXStyleLength value) const
{
    return GetAsEMUEx(value, Units());
}

int TQXStyle::GetAsEMUEx(TQXStyleLength value, TQXStyleUnits units) const
{
    switch (units) {
    case qxstuPixels:
        return fw::Round(double(value) / UnitsPixelsPerInch() * emuPerInch);
    case qxstuTwips:
        // Multiplying in 64 bits avoids 32-bit overflow; from 3381865 twips upwards the product
        // exceeds the range and is held at INT32_MAX.
        return Saturate(std::int64_t(value) * 635);
    case qxstuEMU:
        return value;
    default:
        return 0;
    }
}

double TQXStyle::GetAsPoints(TQXStyleLength value) const
{
    switch (Units()) {
    case qxstuPixels:
        return double(value) / UnitsPixelsPerInch() * 72;
    case qxstuTwips:
        // A point is 1/72 inch, so the divisors here are 1440 / 72 = 20 and 914400 / 72 = 12700.
        // The result keeps its fraction: 30 twips are 1.5 points.
        return value / 20.0;
    case qxstuEMU:
        return value / 12700.0;
    default:
        return 0;
    }
}

// --- Between style units

TQXStyleLength TQXStyle::GetAsDifferentUnits(TQXStyleLength value, TQXStyleUnits units) const
{
    switch (units) {
    case qxstuPixels:
        return GetAsStandardPixels(value);
    case qxstuTwips:
        return GetAsTwipsEx(value, Units());
    case qxstuEMU:
        return GetAsEMUEx(value, Units());
    default:
        return 0;
    }
}

TQXStyleLength TQXStyle::GetAsDifferentUnitsEx(
    TQXStyleLength value, TQXStyleUnits oldUnits, TQXStyleUnits newUnits) const
{
    // Equal units return the value untouched, with no rounding. The validity test keeps two equal
    // values outside the enum from passing as a match; they fall through to 0.
    if (oldUnits == newUnits && fw::IsValidOrdinal<TQXStyleUnits>(oldUnits))
        return value;
    switch (oldUnits) {
    case qxstuPixels:
        if (newUnits == qxstuTwips)
            return StandardPixelsToTwips(value);
        // Goes through whole twips, unlike `StandardPixelsToEMU`, so the two can differ: at 110
        // pixels per inch one pixel is 13 twips and gives 8255 EMU here, against 8313 directly.
        if (newUnits == qxstuEMU)
            return Saturate(std::int64_t(StandardPixelsToTwips(value)) * 635);
        break;
    case qxstuTwips:
        if (newUnits == qxstuPixels)
            return TwipsToStandardPixels(value);
        if (newUnits == qxstuEMU)
            return Saturate(std::int64_t(value) * 635);
        break;
    case qxstuEMU:
        if (newUnits == qxstuTwips)
            return fw::Round(value / emuPerTwip);
        if (newUnits == qxstuPixels)
            return TwipsToStandardPixels(fw::Round(value / emuPerTwip));
        break;
    default:
        break;
    }
    return 0;
}

TQXStyleLength TQXStyle::DifferentUnitsToUnits(TQXStyleLength value, TQXStyleUnits units) const
{
    switch (units) {
    case qxstuPixels:
        return StandardPixelsToUnits(value);
    case qxstuTwips:
        return TwipsToUnits(value);
    case qxstuEMU:
        return EMUToUnits(value);
    default:
        return 0;
    }
}

TQXStyleLength TQXStyle::StandardPixelsToUnits(TQXPixelLength value) const
{
    switch (Units()) {
    case qxstuPixels:
        return value;
    case qxstuTwips:
        return StandardPixelsToTwips(value);
    case qxstuEMU:
        return StandardPixelsToEMU(value);
    default:
        return 0;
    }
}

int TQXStyle::StandardPixelsToTwips(TQXPixelLength value) const
{
    return fw::Round(double(value) / UnitsPixelsPerInch() * twipsPerInch);
}

int TQXStyle::StandardPixelsToEMU(TQXPixelLength value) const
{
    return fw::Round(double(value) / UnitsPixelsPerInch() * emuPerInch);
}

// Never loses a non-zero length, unlike the opposite direction's plain rounding. A round trip is
// not exact: 20 twips at 96 pixels per inch become 1 pixel, which is 15 twips.
TQXPixelLength TQXStyle::TwipsToStandardPixels(int value) const
{
    return RoundNonZero(value / twipsPerInch * UnitsPixelsPerInch(), value);
}

TQXPixelLength TQXStyle::EMUToStandardPixels(int value) const
{
    return RoundNonZero(value / emuPerInch * UnitsPixelsPerInch(), value);
}

TQXStyleLength TQXStyle::TwipsToUnits(int value) const
{
    return TwipsToUnitsExEx(value, Units(), UnitsPixelsPerInch());
}

TQXStyleLength TQXStyle::TwipsToUnitsEx(int value, TQXStyleUnits units) const
{
    return TwipsToUnitsExEx(value, units, UnitsPixelsPerInch());
}

// Static, with the resolution as an argument, so it can convert without a sheet; the two shorter
// forms above fill in the sheet's values.
TQXStyleLength TQXStyle::TwipsToUnitsExEx(int value, TQXStyleUnits units, int unitsPixelsPerInch)
{
    switch (units) {
    case qxstuPixels:
        return RoundNonZero(value / twipsPerInch * unitsPixelsPerInch, value);
    case qxstuTwips:
        return value;
    case qxstuEMU:
        return Saturate(std::int64_t(value) * 635);
    default:
        return 0;
    }
}

TQXStyleLength TQXStyle::EMUToUnits(int value) const
{
    return EMUToUnitsExEx(value, Units(), UnitsPixelsPerInch());
}

TQXStyleLength TQXStyle::EMUToUnitsEx(int value, TQXStyleUnits units) const
{
    return EMUToUnitsExEx(value, units, UnitsPixelsPerInch());
}

TQXStyleLength TQXStyle::EMUToUnitsExEx(int value, TQXStyleUnits units, int unitsPixelsPerInch)
{
    switch (units) {
    case qxstuPixels:
        return RoundNonZero(value / emuPerInch * unitsPixelsPerInch, value);
    case qxstuTwips:
        return fw::Round(value / emuPerTwip);
    case qxstuEMU:
        return value;
    default:
        return 0;
    }
}

// --- Coordinates to style units

TQXStyleLength TQXStyle::PixelsToUnits(float value, float pixelsPerInch) const
{
    return PixelsToUnitsEx(value, pixelsPerInch, Units());
}

// `pixelsPerInch` is a divisor and must not be 0. Small lengths may round to 0, as no minimum
// applies: 0.3 pixel at 96 per inch is 0 in a pixel sheet of that resolution, but 5 in twips.
TQXStyleLength TQXStyle::PixelsToUnitsEx(float value, float pixelsPerInch, TQXStyleUnits units) const
{
    double perInch = StyleUnitsPerInch(units, UnitsPixelsPerInch());
    if (perInch == 0)
        return 0;
    return fw::Round(double(value) / pixelsPerInch * perInch);
}

TQXStyleLength TQXStyle::HTMLPixelsToUnits(float value) const
{
    return PixelsToUnitsEx(value, 96, Units());
}

TQXPixelLength TQXStyle::PixelsToStandardPixels(float value, float pixelsPerInch) const
{
    return fw::Round(double(value) / pixelsPerInch * UnitsPixelsPerInch());
}

TQXPixelLength TQXStyle::HTMLPixelsToStandardPixels(float value) const
{
    return PixelsToStandardPixels(value, 96);
}

TQXPixelLength TQXStyle::StandardPixelsToHTMLPixels(TQXPixelLength value) const
{
    return fw::Round(StandardPixelsToPixels(value, 96));
}

// --- User units

TQXLength TQXStyle::GetAsQXUnits(TQXStyleLength value, TQXUnits qxUnits) const
{
    return GetAsQXUnitsEx(value, Units(), qxUnits);
}

TQXLength TQXStyle::GetAsQXUnitsEx(TQXStyleLength value, TQXStyleUnits units, TQXUnits qxUnits) const
{
    if (units == qxstuPixels && qxUnits == qxuPixels)
        return value;
    double perInch = QX_UnitsPerInch(qxUnits, UnitsPixelsPerInch());
    // EMU are scaled directly, since a detour through twips would round away their finer steps.
    if (units == qxstuEMU)
        return value * perInch / emuPerInch;
    // Pixel lengths pass through whole twips.
    return GetAsTwipsEx(value, units) * perInch / twipsPerInch;
}

TQXStyleLength TQXStyle::QXUnitsToUnits(TQXLength value, TQXUnits qxUnits, int qxUnitsPixelsPerInch) const
{
    return QXUnitsToUnitsEx(value, qxUnits, Units(), qxUnitsPixelsPerInch);
}

TQXStyleLength TQXStyle::QXUnitsToUnitsEx(
    TQXLength value, TQXUnits qxUnits, TQXStyleUnits units, int qxUnitsPixelsPerInch) const
{
    // Zero or a negative resolution means that pixels of the user unit are the sheet's own.
    if (qxUnitsPixelsPerInch <= 0)
        qxUnitsPixelsPerInch = UnitsPixelsPerInch();
    // Pixels may still need scaling between the two resolutions: 8 pixels at 96 per inch become 10
    // in a sheet of 120 per inch.
    if (units == qxstuPixels && qxUnits == qxuPixels)
        return fw::Round(value / qxUnitsPixelsPerInch * UnitsPixelsPerInch());
    double perInch = QX_UnitsPerInch(qxUnits, qxUnitsPixelsPerInch);
    if (units == qxstuEMU)
        return fw::Round(value * emuPerInch / perInch);
    // Rounded to whole twips first. When the target is pixels, any length that is at least one
    // twip after that rounding gives at least one pixel.
    return TwipsToUnitsEx(fw::Round(value * twipsPerInch / perInch), units);
}

TQXStyleLength TQXStyle::HTMLQXUnitsToUnits(TQXLength value, TQXUnits qxUnits) const
{
    return QXUnitsToUnitsEx(value, qxUnits, Units(), 96);
}

TQXPixelLength TQXStyle::QXUnitsToStandardPixels(TQXLength value, TQXUnits qxUnits) const
{
    if (qxUnits == qxuPixels)
        return fw::Round(value);
    double perInch = QX_UnitsPerInch(qxUnits, UnitsPixelsPerInch());
    // At 96 pixels per inch whole twips are exact enough; at other resolutions EMU are finer.
    double fine = UnitsPixelsPerInch() == 96 ? twipsPerInch : emuPerInch;
    int t = fw::Round(value * fine / perInch);
    // The non-zero rule looks at the rounded `t`, not at `value`: a length too small for one fine
    // unit stays 0, and a larger one gives at least a pixel. With `perInch` 1 and 96 pixels per
    // inch, 0.01 is 14 twips, or 0.93 pixel, and gives 1.
    return RoundNonZero(t / fine * UnitsPixelsPerInch(), t);
}

TQXLength TQXStyle::StandardPixelsToQXUnits(TQXPixelLength value, TQXUnits qxUnits) const
{
    if (qxUnits == qxuPixels)
        return value;
    double perInch = QX_UnitsPerInch(qxUnits, UnitsPixelsPerInch());
    double fine = UnitsPixelsPerInch() == 96 ? twipsPerInch : emuPerInch;
    int t = fw::Round(double(value) / UnitsPixelsPerInch() * fine);
    return t * perInch / fine;
}

// --- CSS sizes

fw::AnsiString TQXStyle::GetCSSSize(TQXStyleLength value) const
{
    // Pixel sheets write whole HTML pixels; twips and EMU are written in points, which keep
    // fractions. For example, 10 pixels at 120 per inch give "8px", and 240 twips are 12 points.
    if (Units() == qxstuPixels)
        return fw::IntToStrA(GetAsHTMLPixels(value)) + "px";
    return GetCSSSizeInPoints(value);
}

fw::UnicodeString TQXStyle::GetCSSSizeW(TQXStyleLength value) const
{
    fw::AnsiString size = GetCSSSize(value);
    // Widens byte by byte, which is correct as long as the size text is ASCII.
    return fw::UnicodeString(size.begin(), size.end());
}

fw::AnsiString TQXStyle::GetCSSSizeInPoints(TQXStyleLength value) const
{
    return QX_GetCSSPointsSize(GetAsPoints(value));
}

// --- The whole sheet

void TQXStyle::ConvertToDifferentUnits(TQXStyleUnits newUnits)
{
    TQXStyleUnits oldUnits = Units();
    if (newUnits == oldUnits)
        return;
    // What the storage holds is converted once; the styles of every sheet on the chain of main sheets
    // are read in the storage's units, so they convert along with it.
    SetDefTabWidth(GetAsDifferentUnits(DefTabWidth(), newUnits));
    // Starts with this sheet and follows `FMainQXStyle` until it is null, so a sheet's own styles
    // are converted even when it has no main sheet.
    for (TQXStyle* sheet = this; sheet; sheet = sheet->FMainQXStyle)
        sheet->ConvertOwnStyles(oldUnits, newUnits);
    StyleTemplates()->ConvertToDifferentUnits(*this, oldUnits, newUnits);
    // Must stay last: `GetAsDifferentUnits` above takes `Units()` as the source unit, and with the
    // new unit already set it would leave the tab width unconverted.
    SetUnits(newUnits);
}

void TQXStyle::ConvertOwnStyles(TQXStyleUnits oldUnits, TQXStyleUnits newUnits)
{
    // The text substitute belongs to no collection, so it is converted separately. The test keeps
    // `InvalidItem()` from creating one just for this; a substitute made later copies style 0 as
    // it is by then, already converted.
    if (FTextStyles->InvalidItemExists())
        FTextStyles->InvalidItem()->ConvertToDifferentUnits(*this, oldUnits, newUnits);
    if (FParaStyles->InvalidItemExists())
        FParaStyles->InvalidItem()->ConvertToDifferentUnits(*this, oldUnits, newUnits);
    FTextStyles->ConvertToDifferentUnits(*this, oldUnits, newUnits);
    FParaStyles->ConvertToDifferentUnits(*this, oldUnits, newUnits);
    FListStyles->ConvertToDifferentUnits(*this, oldUnits, newUnits);
}

// --- Unit-level routines

float QXConvertToFormatCanvas(float value, bool toFormatCanvas)
{
    // `QXConvertFromFormatCanvas` is the inverse and must be called with the same flag, or the
    // value stays scaled by the factor.
    return toFormatCanvas ? value * QXFORMATCANVASFACTOR : value;
}

float QXConvertFromFormatCanvas(float value, bool fromFormatCanvas)
{
    return fromFormatCanvas ? value / QXFORMATCANVASFACTOR : value;
}

fw::AnsiString QXGetQXStyleUnitsName(TQXStyleUnits units)
{
    switch (units) {
    case qxstuPixels:
        return "px";
    case qxstuTwips:
        return "tw";
    case qxstuEMU:
        return "emu";
    default:
        return "?";
    }
}

} // namespace folian
