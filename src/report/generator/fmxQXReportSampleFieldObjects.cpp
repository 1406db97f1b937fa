// The field objects that come with the add-on.

#include "report/generator/fmxQXReportSampleFieldObjects.h"

#include "foundation/fmxQXColorFuncs.h"
#include "framework/core/fwStrUtils.h"
#include "framework/drawing/fwBitmap.h"
#include "graphics/fmxQXGrHandler.h"
#include "graphics/fmxQXGrIn.h"
#include "graphics/fmxQXGraphicsFM.h"
#include "report/visuals/fmxQXReportShapes.h"
#include "report/visuals/fmxQXReportValueFormat.h"
#include "report/visuals/fmxQXReportValueVisualizers.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <string_view>

namespace tabulon {

namespace {

// Indexed by value minus one: there is no entry for zero, which MagnitudeToWords spells itself at
// its end.
constexpr std::array<std::u16string_view, 9> Units
    = {u"one", u"two", u"three", u"four", u"five", u"six", u"seven", u"eight", u"nine"};
// Indexed by value minus 10, so the entries run from 10 to 19.
constexpr std::array<std::u16string_view, 10> Teens = {u"ten", u"eleven", u"twelve", u"thirteen", u"fourteen",
    u"fifteen", u"sixteen", u"seventeen", u"eighteen", u"nineteen"};
// Indexed by the tens digit minus 2: 20 is entry 0 and 90 is entry 7.
constexpr std::array<std::u16string_view, 8> Tens
    = {u"twenty", u"thirty", u"forty", u"fifty", u"sixty", u"seventy", u"eighty", u"ninety"};

// The scale words end in a comma and a blank, so the blank has to go before the comma can be seen
// at the end. At most one comma is removed.
void TrimTrailingComma(fw::UnicodeString& s)
{
    s = fw::Trim(s);
    if (!s.empty() && s.back() == u',')
        s.pop_back();
}

// The number of billions, millions, thousands or hundreds is spelled by the function itself; each
// such quotient is smaller than `v`, so the recursion ends. 1234 gives "one" + " thousand, ", then
// "two" + " hundred", and the remaining 34 adds " and thirty four". A quotient may need scales of
// its own: 2,000,000,000,000 is "two thousand billion".
fw::UnicodeString MagnitudeToWords(std::uint64_t v)
{
    struct Scale {
        std::uint64_t Value;
        std::u16string_view Word;
    };
    // The scales must stay in descending order, since each one works on the remainder the larger
    // ones left. The last entry brings the remainder below 100, which the table look-ups below
    // depend on.
    static constexpr Scale scales[]
        = {{1000000000, u" billion, "}, {1000000, u" million, "}, {1000, u" thousand, "}, {100, u" hundred"}};
    fw::UnicodeString s;
    for (const Scale& scale : scales)
        if (v >= scale.Value) {
            s += MagnitudeToWords(v / scale.Value);
            s += scale.Word;
            v %= scale.Value;
        }
    // "and" stands only between a scale word and a rest below 100. The comma goes first: 1005 is
    // "one thousand and five", while 5 alone gets no "and".
    if (v > 0 && !s.empty()) {
        TrimTrailingComma(s);
        s += u" and ";
    }
    // Here `v` is below 100. 45 takes Tens[2], "forty", and leaves 5 for the units.
    if (v >= 20) {
        s += Tens[v / 10 - 2];
        s += u' ';
        v %= 10;
    } else if (v >= 10) {
        s += Teens[v - 10];
        // Clearing the rest keeps the units step below from adding a second word.
        v = 0;
    }
    if (v >= 1)
        s += Units[v - 1];
    // Round numbers end in a separator with nothing behind it: 40 is "forty " and 2000 is "two
    // thousand, " up to this point.
    TrimTrailingComma(s);
    // Nothing was appended only when the argument was 0.
    return s.empty() ? fw::UnicodeString(u"zero") : s;
}

/// The words of a float: whole part, then its hundredths after " point ". The value is rounded to
/// hundredths first, so that 1.999 is "two" and not one with a hundred hundredths. Empty for a value
/// whose whole part is no 64-bit integer.
fw::UnicodeString FloatToWords(double v)
{
    // Not-a-number and the infinities have no words; the empty result makes NumberToWordsValue
    // report failure.
    if (!std::isfinite(v))
        return {};
    const double magnitude = std::abs(v);
    // Beyond this the hundredths are no longer held by a double, nor the product by 64 bits.
    constexpr double largest = 9.0e16;
    std::uint64_t whole = 0;
    std::uint64_t cents = 0;
    if (magnitude * 100 < largest) {
        // Rounding the scaled value once and splitting it afterwards carries into the whole part:
        // 1.999 becomes 200, that is whole 2 and cents 0.
        const auto scaled = std::uint64_t(fw::Round64(magnitude * 100));
        whole = scaled / 100;
        cents = scaled % 100;
    } else if (magnitude < 0x1p63 || v == -0x1p63) {
        // The whole part is a 64-bit integer; the smallest one has no positive counterpart.
        whole = v < 0 ? std::uint64_t(0) - std::uint64_t(fw::Trunc64(v)) : std::uint64_t(fw::Trunc64(v));
    } else {
        return {}; // no 64-bit integer part
    }
    // The sign follows the rounded parts, not `v`: -0.001 rounds to nothing and is "zero", without
    // "minus".
    fw::UnicodeString s = (v < 0 && (whole > 0 || cents > 0)) ? u"minus " : u"";
    s += MagnitudeToWords(whole);
    if (cents > 0) {
        // Hundredths below ten need the zero spoken: 3.05 is "three point zero five", 3.5 is
        // "three point fifty".
        s += cents >= 10 ? u" point " : u" point zero ";
        s += MagnitudeToWords(cents);
    }
    return s;
}

bool IsPictureOrBlob(TQXReportFieldType type)
{
    // The range test relies on the picture types standing together in the enumeration, from
    // qxrftGraphic to qxrftMetafile.
    return type == qxrftBlob || (type >= qxrftGraphic && type <= qxrftMetafile);
}

// --- Star options

constexpr std::array<std::u16string_view, 6> ShapePropertyStr
    = {u"size", u"middlepercent", u"rotation", u"color", u"linecolor", u"gradient"};

// Failed spoils the result but lets the following items be read; Stop also ends the reading.
enum class ItemResult : std::uint8_t { Ok, Failed, Stop };

// Reads one keyword=value item. The names compare exactly, which works for any case because
// ProcessShapeItemString lowers the whole string beforehand. "size=48" finds entry 0, becomes
// qxrspiSize and stores 48.
ItemResult ApplyShapeItem(fw::UnicodeView item, TQXReportShapeProperties& props)
{
    const auto eq = item.find(u'=');
    if (eq == fw::UnicodeView::npos)
        return ItemResult::Failed;
    const fw::UnicodeView key = item.substr(0, eq);
    const fw::UnicodeView value = item.substr(eq + 1);
    const auto* found = std::ranges::find(ShapePropertyStr, key);
    if (found == ShapePropertyStr.end())
        return ItemResult::Failed;
    // The position of the name is taken as the enumeration value, so ShapePropertyStr and
    // TQXReportStartPropertyId must keep the same order.
    const auto id = TQXReportStartPropertyId(found - ShapePropertyStr.begin());
    // Both limits are inclusive, and the target is written only after the checks: "size=0" stops
    // the reading and leaves the size as it was.
    const auto number = [&](int low, int high, int& target) {
        const std::optional<int> n = fw::TryStrToInt(value);
        if (!n || *n < low || *n > high)
            return ItemResult::Stop;
        target = *n;
        return ItemResult::Ok;
    };
    const auto color
        = [&](fw::TAlphaColor& target) { return StringToColor(value, target) ? ItemResult::Ok : ItemResult::Stop; };
    constexpr int anyInt = std::numeric_limits<int>::max();
    switch (id) {
    case qxrspiSize:
        // No upper limit here; StarValue bounds the side when it makes the bitmap.
        return number(1, anyInt, props.Size);
    case qxrspiMiddlePercent:
        return number(1, 99, props.MiddlePercent);
    case qxrspiRotationAngle:
        return number(std::numeric_limits<int>::min(), anyInt, props.RotationAngle);
    case qxrspiColor:
        return color(props.Color);
    case qxrspiLineColor:
        return color(props.LineColor);
    case qxrspiGradient:
        // Any value but "0" switches the gradient on, an empty one included, so this option cannot
        // stop the reading.
        props.Gradient = value != u"0";
        return ItemResult::Ok;
    }
    // Each present option returns above; a name added to the list without a case of its own ends
    // here.
    return ItemResult::Failed;
}

// Sets the alpha byte to 255 and keeps the colour: 0x80FF0000 becomes 0xFFFF0000.
fw::TAlphaColor Opaque(fw::TAlphaColor color)
{
    return color | 0xFF000000;
}

// Draws on the canvas of the caller's bitmap. The pen and the brushes are set between InitDrawing
// and DoneDrawing, on the canvas the first returns and the second takes back.
void DrawStar(fw::TBitmap& bitmap, const TQXReportShapeProperties& props, int pointCount)
{
    fw::Owned<folian::TQXGraphicInterface> gi = visuals::TQXReportCustomValueVisualizer::CreateGraphicInterface();
    fw::Owned<folian::TQXFMXCanvas> canvas = gi->InitDrawing(&bitmap.Canvas(), false);
    fw::TAlphaColor line = props.LineColor;
    // An outline colour of 0 is derived: opaque black when the fill colour is 0 too, the fill
    // colour itself with a gradient, otherwise the fill colour at luminance factor 0.5, which sets
    // the line off from a plain fill.
    if (line == 0)
        line = props.Color == 0 ? 0xFF000000
            : props.Gradient    ? props.Color
                                : folian::QX_ChangeColorLuminance(props.Color, 0.5f);
    const auto width = float(bitmap.Width());
    const auto height = float(bitmap.Height());
    gi->SetPen(canvas.get(), line, 1, folian::qxpsSolid);
    gi->SetBrush(canvas.get(), Opaque(props.Color), 255);
    // Set after the plain brush, so that it is the one in force when the star is drawn. It spans
    // the whole bitmap.
    if (props.Gradient)
        gi->SetRectangleGradientBrush(canvas.get(), 0, 0, width, height,
            Opaque(folian::QX_ChangeColorLuminance(props.Color, 2.0f)), Opaque(props.Color), true, 255, 255);
    // The inset of 1 on each side leaves room for the outline, which would otherwise run along the
    // very edge of the bitmap.
    visuals::DrawShape(*gi, canvas.get(), visuals::qxrshStar, fw::TRectF(1, 1, width - 1, height - 1),
        props.MiddlePercent, pointCount, props.RotationAngle, {}, nullptr);
    gi->DoneDrawing(std::move(canvas), false);
}

} // namespace

fw::UnicodeString NumberToWords(std::int64_t value)
{
    // The magnitude in 64 unsigned bits also holds that of the smallest integer.
    const std::uint64_t magnitude = value < 0 ? std::uint64_t(0) - std::uint64_t(value) : std::uint64_t(value);
    fw::UnicodeString words = MagnitudeToWords(magnitude);
    return value < 0 ? u"minus " + words : words;
}

// --- num2words

static TQXReportFieldType NumberToWordsType(TQXReportFieldType inputFieldType, bool)
{
    return inputFieldType == qxrftInteger || inputFieldType == qxrftFloat ? qxrftText : qxrftUnknown;
}

// Replaces the value only when words were found; on false it still holds the input. The format
// string and the stream are not touched.
static bool NumberToWordsValue(fw::UnicodeString&, fw::Variant& value, fw::Owned<fw::TStream>&, bool)
{
    try {
        if (value.IsInteger()) {
            value = NumberToWords(value.AsInt64());
            return true;
        }
        if (value.IsFloat()) {
            fw::UnicodeString words = FloatToWords(value.AsDouble());
            // No words means not finite or too large for a 64-bit whole part.
            if (words.empty())
                return false;
            value = words;
            return true;
        }
    } catch (const fw::Exception&) {
        // An unsigned value beyond 63 bits: not a value of this field type.
    }
    return false;
}

// --- length and uppercase

/// The value made from the input's text form; false when the input has none.
template <class Convert> static bool FromText(fw::Variant& value, Convert convert)
{
    try {
        // An exception from either call comes before the assignment, so a failure leaves the input
        // in place.
        value = convert(value.AsString());
        return true;
    } catch (const fw::Exception&) {
        return false;
    }
}

static TQXReportFieldType TextLengthType(TQXReportFieldType inputFieldType, bool)
{
    return inputFieldType == qxrftText ? qxrftInteger : qxrftUnknown;
}

static bool TextLengthValue(fw::UnicodeString&, fw::Variant& value, fw::Owned<fw::TStream>&, bool)
{
    // Counts code units, not visible characters: a character outside the basic plane takes a
    // surrogate pair and counts as two.
    return FromText(value, [](const fw::UnicodeString& s) { return fw::Variant(std::int64_t(s.size())); });
}

static TQXReportFieldType UpperCaseType(TQXReportFieldType inputFieldType, bool)
{
    return inputFieldType == qxrftText ? qxrftText : qxrftUnknown;
}

static bool UpperCaseValue(fw::UnicodeString&, fw::Variant& value, fw::Owned<fw::TStream>&, bool)
{
    return FromText(value, [](const fw::UnicodeString& s) { return fw::Variant(fw::UpperCase(s)); });
}

// --- star

void ResetShapeProps(TQXReportShapeProperties& props)
{
    // The defaults come from the member initialisers of the structure, so a new option states its
    // default only there.
    props = {};
}

// "size=48 foo rotation=10" gives size 48 and rotation 10 but returns false, as "foo" has no
// equals sign. "size=48 middlepercent=100 rotation=10" stops at the percentage, which may be 99 at
// most, and rotation stays 0.
bool ProcessShapeItemString(fw::UnicodeView formatStr, TQXReportShapeProperties& props)
{
    // Resetting first gives options that are not named their defaults, whatever the caller's
    // structure held.
    ResetShapeProps(props);
    bool ok = true;
    fw::UnicodeString rest = fw::Trim(fw::LowerCase(formatStr));
    while (!rest.empty()) {
        fw::UnicodeString item;
        // The loop ends only because this call takes the item off `rest`. An empty item is skipped
        // and is no error.
        valueformat::ExtractNextItem(rest, item);
        rest = fw::Trim(rest);
        if (item.empty())
            continue;
        const ItemResult result = ApplyShapeItem(item, props);
        if (result != ItemResult::Ok)
            ok = false;
        if (result == ItemResult::Stop)
            break;
    }
    return ok;
}

static TQXReportFieldType StarType(TQXReportFieldType inputFieldType, bool allowBlobs)
{
    // Without pictures the number stays an integer, and StarValue then leaves it alone; the two
    // rules must agree on `allowBlobs`.
    if (inputFieldType != qxrftInteger)
        return qxrftUnknown;
    return allowBlobs ? qxrftBitmap : qxrftInteger;
}

static bool StarValue(fw::UnicodeString& formatStr, fw::Variant& value, fw::Owned<fw::TStream>& stream, bool allowBlobs)
{
    // Success with nothing changed: the value goes on as the integer that StarType promised, with
    // its format string.
    if (!allowBlobs)
        return true;
    TQXReportShapeProperties props;
    const bool parsed = ProcessShapeItemString(formatStr, props);
    // The string held star options and has been read, so it is emptied, also when the options are
    // wrong.
    formatStr.clear();
    if (!parsed)
        return false;
    try {
        const int side = std::min(props.Size, TQXReportStarFieldObject::MaxStarSize);
        fw::TBitmap bitmap(side, side);
        bitmap.Clear(0);
        // Limited in 64 bits before the cast to int, so a huge value cannot wrap: 1000 gives 50
        // points. With 2 or fewer, negative values included, the bitmap stays transparent but is
        // still delivered at full size.
        const std::int64_t points = std::min<std::int64_t>(value.AsInt64(), 50);
        if (points > 2)
            DrawStar(bitmap, props, int(points));
        auto memory = fw::Make<fw::TMemoryStream>();
        bitmap.SaveToStream(*memory, "png");
        // Writing left the position at the end; the reader must find the first byte.
        memory->SetPosition(0);
        // Handed over last, so an exception before this leaves the caller's stream as it was.
        stream = std::move(memory);
        return true;
    } catch (const fw::Exception&) {
        return false;
    }
}

// --- imageinfo

static TQXReportFieldType ImageInfoType(TQXReportFieldType inputFieldType, bool)
{
    return IsPictureOrBlob(inputFieldType) ? qxrftText : qxrftUnknown;
}

static bool ImageInfoValue(fw::UnicodeString&, fw::Variant& value, fw::Owned<fw::TStream>& stream, bool)
{
    if (!stream)
        return false;
    // The stream may have been read before, so loading starts from its beginning.
    stream->SetPosition(0);
    // A null picture means no known image format. That is still a successful answer, with a text
    // of its own; only a missing stream is a failure.
    if (fw::Owned<folian::TQXGraphicFM> picture = folian::QXGraphicHandler().LoadFromStream(*stream))
        value = u"[Image " + fw::IntToStr(picture->Width()) + u"\u00D7" + fw::IntToStr(picture->Height()) + u"]";
    else
        value = u"[Not an image]";
    return true;
}

// --- The instances

TQXReportNumberToWordsFieldObject::TQXReportNumberToWordsFieldObject()
    : TQXReportSampleFieldObject(NumberToWordsType, NumberToWordsValue)
{
}

TQXReportTextLengthFieldObject::TQXReportTextLengthFieldObject()
    : TQXReportSampleFieldObject(TextLengthType, TextLengthValue)
{
}

TQXReportUpperCaseFieldObject::TQXReportUpperCaseFieldObject()
    : TQXReportSampleFieldObject(UpperCaseType, UpperCaseValue)
{
}

TQXReportStarFieldObject::TQXReportStarFieldObject() : TQXReportSampleFieldObject(StarType, StarValue) { }

TQXReportImageInfoFieldObject::TQXReportImageInfoFieldObject()
    : TQXReportSampleFieldObject(ImageInfoType, ImageInfoValue)
{
}

// The object is made at the first call and keeps its address until the process ends, which the
// registry needs because it is given a pointer. The other four accessors work alike.
TQXReportNumberToWordsFieldObject& NumberToWordsFieldObject()
{
    static TQXReportNumberToWordsFieldObject object;
    return object;
}

TQXReportTextLengthFieldObject& TextLengthFieldObject()
{
    static TQXReportTextLengthFieldObject object;
    return object;
}

TQXReportStarFieldObject& StarFieldObject()
{
    static TQXReportStarFieldObject object;
    return object;
}

TQXReportUpperCaseFieldObject& UpperCaseFieldObject()
{
    static TQXReportUpperCaseFieldObject object;
    return object;
}

TQXReportImageInfoFieldObject& ImageInfoFieldObject()
{
    static TQXReportImageInfoFieldObject object;
    return object;
}

namespace {

// Holds a function rather than the object, so building the table makes no field object.
struct SampleEntry {
    std::u16string_view Name;
    TQXReportCustomFieldObject& (*Object)();
};

// The one list behind both registering and unregistering; an object added here is covered by both.
const std::array<SampleEntry, 5>& SampleEntries()
{
    static const std::array<SampleEntry, 5> entries = {{
        {u"num2words", []() -> TQXReportCustomFieldObject& { return NumberToWordsFieldObject(); }},
        {u"length", []() -> TQXReportCustomFieldObject& { return TextLengthFieldObject(); }},
        {u"uppercase", []() -> TQXReportCustomFieldObject& { return UpperCaseFieldObject(); }},
        {u"star", []() -> TQXReportCustomFieldObject& { return StarFieldObject(); }},
        {u"imageinfo", []() -> TQXReportCustomFieldObject& { return ImageInfoFieldObject(); }},
    }};
    return entries;
}

} // namespace

void QXRegisterSampleFieldObjects()
{
    // The registry keeps an object that holds its name already as it is, so a second call changes nothing.
    for (const SampleEntry& entry : SampleEntries())
        QXReportPluginManager().RegisterFieldObject(entry.Name, &entry.Object());
}

// Passes the same names and addresses as the registration did. The objects themselves live on, so
// they can be registered again.
void QXUnregisterSampleFieldObjects()
{
    for (const SampleEntry& entry : SampleEntries())
        QXReportPluginManager().UnRegisterFieldObject(entry.Name, &entry.Object());
}

} // namespace tabulon
