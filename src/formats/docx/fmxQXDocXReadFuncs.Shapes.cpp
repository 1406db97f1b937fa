// Floating text boxes of DOCX documents: size, position, border and fill, from the style declarations of a VML shape
// and from the elements of a DrawingML anchor and shape. Lengths are EMU; relative sizes and percentage positions are
// thousandths of a percent.

#include "formats/docx/fmxQXDocXReadFuncs.h"

#include "foundation/fmxQXColorFuncs.h"
#include "foundation/fmxQXHtmlLoadFuncs.h"
#include "foundation/fmxQXStrFuncs.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <limits>
#include <utility>

namespace folian {

namespace {

int SaturatedInt(std::int64_t value)
{
    // Document numbers are read or multiplied in 64 bits and narrowed here, so a value that is too
    // large ends at the int limit and keeps its sign.
    return int(std::clamp<std::int64_t>(value, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

bool HasDeclaration(const TQXStringList& styles, fw::UnicodeView name)
{
    // Tells a declaration that is missing from one whose value is empty, which the value alone
    // does not show.
    return styles.IndexOfUnicodeName(name) >= 0;
}

TQXUnicodeString Declaration(const TQXStringList& styles, fw::UnicodeView name)
{
    return styles.GetUnicodeValue(name);
}

/// The declaration as a length; false, with `emu` untouched, when it is missing or no length.
bool DeclarationLength(const TQXStringList& styles, fw::UnicodeView name, int& emu)
{
    // Parsed into a local first, because the caller's length has to survive a failed conversion.
    std::int64_t value = 0;
    if (!QX_CSSLengthToEMU(Declaration(styles, name), value))
        return false;
    emu = SaturatedInt(value);
    return true;
}

/// The two words for one value: VML's style declarations and DrawingML's attributes name the same
/// anchors, sizes and borders differently.
template <typename T> struct TBoxKeyword {
    // Each row pairs the VML word with the DrawingML word for one value. A table leaves out the
    // words for its default, which `Lookup` supplies through its fallback.
    fw::UnicodeView Shape;
    fw::UnicodeView Drawing;
    T Value;
};

// Selects which of the two words in a row `Lookup` compares.
enum class TBoxVocabulary : std::uint8_t { Shape, Drawing };

/// A value of a keyword table in one vocabulary; `fallback` for any other text.
template <typename T, std::size_t N>
T Lookup(const std::array<TBoxKeyword<T>, N>& table, TBoxVocabulary vocabulary, fw::UnicodeView text, T fallback)
{
    // The first matching row wins and the comparison is exact, including case. An empty text, as
    // from a missing attribute, matches no row and gives the fallback.
    for (const TBoxKeyword<T>& keyword : table)
        if ((vocabulary == TBoxVocabulary::Shape ? keyword.Shape : keyword.Drawing) == text)
            return keyword.Value;
    return fallback;
}

// The margin and the text column both lead to the main text area. Words without a row, such as
// "character", end at the fallback that the callers pass, the character anchor.
constexpr std::array<TBoxKeyword<TQXRTFHorizontalAnchor>, 7> HorizontalAnchors{{
    {u"page", u"page", qxrtfhanPage},
    {u"margin", u"margin", qxrtfhanMainTextArea},
    {u"text", u"column", qxrtfhanMainTextArea},
    {u"left-margin-area", u"leftMargin", qxrtfhanLeftMargin},
    {u"right-margin-area", u"rightMargin", qxrtfhanRightMargin},
    {u"inner-margin-area", u"insideMargin", qxrtfhanInnerMargin},
    {u"outer-margin-area", u"outsideMargin", qxrtfhanOuterMargin},
}};

// Has no row for a paragraph, which is the callers' fallback.
constexpr std::array<TBoxKeyword<TQXRTFVerticalAnchor>, 5> VerticalAnchors{{
    {u"line", u"line", qxrtfvanLine},
    {u"page", u"page", qxrtfvanPage},
    {u"margin", u"margin", qxrtfvanMainTextArea},
    {u"top-margin-area", u"topMargin", qxrtfvanTopMargin},
    {u"bottom-margin-area", u"bottomMargin", qxrtfvanBottomMargin},
}};

// The fallback for these words is the absolute width, so a base that is not listed makes the size
// absolute.
constexpr std::array<TBoxKeyword<TQXRTFBoxWidthType>, 6> WidthTypes{{
    {u"page", u"page", qxrtfbwtRelPage},
    {u"margin", u"margin", qxrtfbwtRelMainTextArea},
    {u"left-margin-area", u"leftMargin", qxrtfbwtRelLeftMargin},
    {u"right-margin-area", u"rightMargin", qxrtfbwtRelRightMargin},
    {u"inner-margin-area", u"insideMargin", qxrtfbwtRelInnerMargin},
    {u"outer-margin-area", u"outsideMargin", qxrtfbwtRelOuterMargin},
}};

// Heights have no inner or outer margin; a shape that is sized by one of them gets an absolute
// height.
constexpr std::array<TBoxKeyword<TQXRTFBoxHeightType>, 4> HeightTypes{{
    {u"page", u"page", qxrtfbhtRelPage},
    {u"margin", u"margin", qxrtfbhtRelMainTextArea},
    {u"top-margin-area", u"topMargin", qxrtfbhtRelTopMargin},
    {u"bottom-margin-area", u"bottomMargin", qxrtfbhtRelBottomMargin},
}};

// A plain single line has no row, because it is what the callers fall back to.
constexpr std::array<TBoxKeyword<TQXRTFBoxBorderType>, 4> BorderTypes{{
    {u"thinThin", u"dbl", qxrtfbbtDouble},
    {u"thickBetweenThin", u"tri", qxrtfbbtTriple},
    {u"thinThick", u"thinThick", qxrtfbbtThickInside},
    {u"thickThin", u"thickThin", qxrtfbbtThickOutside},
}};

// Top is the fallback of both callers and so has no row.
constexpr std::array<TBoxKeyword<TQXTextLayout>, 2> VerticalLayouts{{
    {u"middle", u"ctr", tlCenter},
    {u"bottom", u"b", tlBottom},
}};

/// "mso-...-percent" as thousandths of a percent: a percentage given in tenths of a percent.
int PercentDeclaration(const TQXStringList& styles, fw::UnicodeView name, int fallback)
{
    // The number comes back as written, in tenths of a percent; callers multiply it by 100 to
    // reach thousandths. So 500, which is 50 %, becomes 50000.
    return QXStrToIntDefW(Declaration(styles, name), fallback);
}

/// A relative size from its "mso-...-percent" declaration (1000, the whole, when missing); false, with
/// `size` untouched, when it is below 1, which leaves the size absolute.
bool RelativeSize(const TQXStringList& styles, fw::UnicodeView name, int& size)
{
    // A missing declaration counts as 1000, and 1000 * 100 = 100000 is the whole of the base. Zero
    // or a negative number returns false before `size` is written, so the caller's absolute length
    // is still there.
    const int percent = PercentDeclaration(styles, name, 1000);
    if (percent < 1)
        return false;
    size = SaturatedInt(std::int64_t(percent) * 100);
    return true;
}

} // namespace

// Keyword tables shared by both vocabularies

TQXRTFFloatHorizontalAlignment QXOOXML_GetBoxHAlignment(fw::UnicodeView text)
{
    // "outside" is treated as right; "inside" and unknown words end up left, whatever the page
    // side.
    if (text == u"right" || text == u"outside")
        return qxrtffphalRight;
    return text == u"center" ? qxrtffphalCenter : qxrtffphalLeft;
}

TQXRTFFloatVerticalAlignment QXOOXML_GetBoxVAlignment(fw::UnicodeView text)
{
    // The vertical counterpart: "outside" counts as bottom, and "inside" or an unknown word as
    // top.
    if (text == u"bottom" || text == u"outside")
        return qxrtffpvalBottom;
    return text == u"center" ? qxrtffpvalCenter : qxrtffpvalTop;
}

// VML shapes

namespace {

/// One axis of a box's place: its kind, offset, alignment and anchor.
template <class Alignment, class Anchor> struct TBoxAxis {
    // The members are references into the box's position, so the axis readers write straight into
    // the box. That lets one template serve the horizontal and vertical axes, whose alignment and
    // anchor types differ.
    TQXRTFFloatPositionKind& Kind;
    int& Offset;
    Alignment& Align;
    Anchor& AnchorTo;
};

/// The names of one axis in the style declarations of a shape.
struct TShapeAxisNames {
    // An alignment word, or "absolute" when the margin places the box.
    fw::UnicodeView Position;
    fw::UnicodeView Percent;
    fw::UnicodeView Margin;
    fw::UnicodeView Relative;
};

// Reads one axis from the style declarations. The position word decides first, then the
// percentage, and a shape with neither is placed by its margin. `Offset` changes its unit with the
// kind: EMU for an absolute position, thousandths of a percent for a percentage one.
template <class Alignment, class Anchor, std::size_t N>
void GetShapeAxis(const TQXStringList& styles, const TShapeAxisNames& names, TBoxAxis<Alignment, Anchor> axis,
    Alignment (*alignmentOf)(fw::UnicodeView), const std::array<TBoxKeyword<Anchor>, N>& anchors, Anchor otherAnchor)
{
    if (HasDeclaration(styles, names.Position)) {
        const TQXUnicodeString value = Declaration(styles, names.Position);
        if (value == u"absolute")
            axis.Kind = qxrtffpkAbsPosition;
        else {
            axis.Kind = qxrtffpkAlignment;
            axis.Align = alignmentOf(value);
        }
    } else if (HasDeclaration(styles, names.Percent)) {
        axis.Kind = qxrtffpkPercentPosition;
        // Tenths of a percent become thousandths: 250 gives 25000, a quarter of the base.
        axis.Offset = SaturatedInt(std::int64_t(PercentDeclaration(styles, names.Percent, 100)) * 100);
    } else
        axis.Kind = qxrtffpkAbsPosition;
    // Read for an absolute position alone; otherwise the margin in EMU would replace the
    // percentage just stored in the same field. Without a usable margin the box keeps the offset
    // it had.
    if (axis.Kind == qxrtffpkAbsPosition)
        DeclarationLength(styles, names.Margin, axis.Offset);
    // Assigned in all cases, so a missing or unknown base resets the anchor to `otherAnchor`.
    axis.AnchorTo = Lookup(anchors, TBoxVocabulary::Shape, Declaration(styles, names.Relative), otherAnchor);
}

} // namespace

void QXOOXML_GetBoxHPosProperties_Shape(const TQXStringList& styles, TQXRTFTextBox& box)
{
    // The horizontal axis falls back to the character anchor.
    TQXRTFBoxPosition& pos = box.BoxPosition;
    GetShapeAxis(styles,
        {u"mso-position-horizontal", u"mso-left-percent", u"margin-left", u"mso-position-horizontal-relative"},
        TBoxAxis<TQXRTFFloatHorizontalAlignment, TQXRTFHorizontalAnchor>{
            pos.HorizontalPositionKind, pos.HorizontalOffset, pos.HorizontalAlignment, pos.HorizontalAnchor},
        QXOOXML_GetBoxHAlignment, HorizontalAnchors, qxrtfhanCharacter);
}

void QXOOXML_GetBoxVPosProperties_Shape(const TQXStringList& styles, TQXRTFTextBox& box)
{
    // The vertical axis falls back to the paragraph anchor.
    TQXRTFBoxPosition& pos = box.BoxPosition;
    GetShapeAxis(styles,
        {u"mso-position-vertical", u"mso-top-percent", u"margin-top", u"mso-position-vertical-relative"},
        TBoxAxis<TQXRTFFloatVerticalAlignment, TQXRTFVerticalAnchor>{
            pos.VerticalPositionKind, pos.VerticalOffset, pos.VerticalAlignment, pos.VerticalAnchor},
        QXOOXML_GetBoxVAlignment, VerticalAnchors, qxrtfvanParagraph);
}

void QXOOXML_GetBoxSizeProperties_Shape(const TQXStringList& styles, TQXRTFTextBox& box)
{
    TQXRTFBoxProperties& props = box.BoxProperties;
    // The base is looked up first, then the plain length is stored, and a relative size replaces
    // it last. `Width` is EMU or thousandths of a percent according to `WidthType`, so the two
    // must change together.
    props.WidthType
        = Lookup(WidthTypes, TBoxVocabulary::Shape, Declaration(styles, u"mso-width-relative"), qxrtfbwtAbsolute);
    DeclarationLength(styles, u"width", props.Width);
    // A percentage below 1 brings the type back to absolute, which fits because `Width` still
    // holds the length read above.
    if (props.WidthType != qxrtfbwtAbsolute && !RelativeSize(styles, u"mso-width-percent", props.Width))
        props.WidthType = qxrtfbwtAbsolute;
    // The height goes through the same steps in the same order.
    props.HeightType
        = Lookup(HeightTypes, TBoxVocabulary::Shape, Declaration(styles, u"mso-height-relative"), qxrtfbhtAbsolute);
    DeclarationLength(styles, u"height", props.Height);
    if (props.HeightType != qxrtfbhtAbsolute && props.HeightType != qxrtfbhtAuto
        && !RelativeSize(styles, u"mso-height-percent", props.Height))
        props.HeightType = qxrtfbhtAbsolute;
}

TQXTextLayout QXOOXML_GetVAlign_Shape(fw::UnicodeView text)
{
    // Takes the VML word of the text anchor; anything but "middle" or "bottom" means top.
    return Lookup(VerticalLayouts, TBoxVocabulary::Shape, text, tlTop);
}

TQXRTFBoxBorderType QXOOXML_GetBoxBorderType_Shape(fw::UnicodeView text)
{
    // An empty or unknown line style gives a single border, never none, so whether there is a
    // border at all is for the caller to decide.
    return Lookup(BorderTypes, TBoxVocabulary::Shape, text, qxrtfbbtSingle);
}

// Colours of DrawingML

namespace {

fw::TAlphaColor QXOOXML_GetPresetColor(fw::UnicodeView name, fw::TAlphaColor defaultColor)
{
    // DrawingML shortens the prefixes of some colour names that HTML spells out: "dkBlue" has to
    // become "darkBlue" before it can be looked up. Names without a short prefix are looked up as
    // they are.
    static constexpr std::array<std::pair<fw::UnicodeView, fw::UnicodeView>, 3> prefixes{{
        {u"dk", u"dark"},
        {u"lt", u"light"},
        {u"md", u"medium"},
    }};
    TQXUnicodeString htmlName(name);
    for (const auto& [shortPrefix, longPrefix] : prefixes)
        if (name.starts_with(shortPrefix)) {
            htmlName = TQXUnicodeString(longPrefix) + TQXUnicodeString(name.substr(shortPrefix.size()));
            // A name has one prefix, so the first match ends the search.
            break;
        }
    std::uint32_t color = defaultColor;
    return QX_GetHtmlColorEx(htmlName, color) ? color : defaultColor;
}

} // namespace

// DrawingML anchors and shapes

namespace {

int AttrInt(const TQXXMLNode& node, std::string_view name, int fallback)
{
    return QXStrToIntDefA(node.AttributeUtf8(name), fallback);
}

std::int64_t AttrInt64(const TQXXMLNode& node, std::string_view name, std::int64_t fallback)
{
    // Read in 64 bits, for lengths and colour parts that are scaled or saturated afterwards.
    return QXStrToInt64DefA(node.AttributeUtf8(name), fallback);
}

/// The text of a child element as an integer; `fallback` when it is no number.
int ChildInt(const TQXXMLNode& child, int fallback)
{
    return QXStrToIntDefW(child.Text(), fallback);
}

/// Thousandths of a percent scaled by a factor, saturated.
int Scale(std::int64_t value, std::int64_t numerator, std::int64_t denominator)
{
    // Multiplies before dividing, since dividing first would lose nearly all precision; the
    // quotient is cut towards zero. A hue of 7200000 with 240 over 21600000 gives 80.
    return SaturatedInt(value * numerator / denominator);
}

/// The direct child; else the child of the choice, or of the fallback, of an alternate content child.
TQXXMLNode QXOOXML_FindChildNode(const TQXXMLNode& node, std::string_view name, std::string_view namespaceURI)
{
    if (!node)
        return {};
    // A direct child wins over one inside alternate content.
    if (TQXXMLNode child = node.FindChild(name, namespaceURI))
        return child;
    for (const TQXXMLNode& alternate : node.Elements()) {
        if (alternate.Name() != "mc:AlternateContent")
            continue;
        // The choice holds the newer markup and the fallback its older equivalent, so the fallback
        // is searched just when the choice lacks the element. This is how a percentage position in
        // the choice is preferred to the plain offset in the fallback.
        TQXXMLNode branch = alternate.FindChild("mc:Choice");
        TQXXMLNode child = branch ? branch.FindChild(name, namespaceURI) : TQXXMLNode();
        if (!child)
            if (TQXXMLNode fallback = alternate.FindChild("mc:Fallback"))
                child = fallback.FindChild(name, namespaceURI);
        // Without a hit in either branch the search goes on to the next alternate content.
        if (child)
            return child;
    }
    return {};
}

} // namespace

namespace {

/// One axis of an anchor: its position element's "relativeFrom", then a percentage, an alignment or an
/// offset, the first that is there.
template <class Alignment, class Anchor, std::size_t N>
void GetDrawingAxis(const TQXXMLNode& node, std::string_view positionName, std::string_view percentName,
    TBoxAxis<Alignment, Anchor> axis, Alignment (*alignmentOf)(fw::UnicodeView),
    const std::array<TBoxKeyword<Anchor>, N>& anchors, Anchor otherAnchor)
{
    const TQXXMLNode position = QXOOXML_FindChildNode(node, positionName, QXOOXML_NS_WP);
    // Without the position element the whole axis, anchor included, stays as it was.
    if (!position)
        return;
    axis.AnchorTo = Lookup(anchors, TBoxVocabulary::Drawing, position.Attribute("relativeFrom"), otherAnchor);
    if (TQXXMLNode percent = position.FindChild(percentName)) {
        axis.Kind = qxrtffpkPercentPosition;
        // Already in thousandths of a percent, so unlike the VML percentage it is not multiplied:
        // 25000 is a quarter of the base.
        axis.Offset = ChildInt(percent, 0);
    } else if (TQXXMLNode align = position.FindChild("wp:align")) {
        axis.Kind = qxrtffpkAlignment;
        axis.Align = alignmentOf(align.Text());
    } else if (TQXXMLNode offset = position.FindChild("wp:posOffset")) {
        axis.Kind = qxrtffpkAbsPosition;
        // EMU, and possibly negative, which places the box before its anchor. If none of the three
        // elements is there, the kind and offset stay while the anchor has already been set.
        axis.Offset = SaturatedInt(QXStrToInt64DefW(offset.Text(), 0));
    }
}

} // namespace

void QXOOXML_GetBoxHPosProperties_Drawing(const TQXXMLNode& node, TQXRTFTextBox& box)
{
    // Shares the anchor table and the character fallback with the VML reader, so both notations
    // give the same box.
    TQXRTFBoxPosition& pos = box.BoxPosition;
    GetDrawingAxis(node, "wp:positionH", "wp14:pctPosHOffset",
        TBoxAxis<TQXRTFFloatHorizontalAlignment, TQXRTFHorizontalAnchor>{
            pos.HorizontalPositionKind, pos.HorizontalOffset, pos.HorizontalAlignment, pos.HorizontalAnchor},
        QXOOXML_GetBoxHAlignment, HorizontalAnchors, qxrtfhanCharacter);
}

void QXOOXML_GetBoxVPosProperties_Drawing(const TQXXMLNode& node, TQXRTFTextBox& box)
{
    // Shares the vertical anchor table and the paragraph fallback with the VML reader.
    TQXRTFBoxPosition& pos = box.BoxPosition;
    GetDrawingAxis(node, "wp:positionV", "wp14:pctPosVOffset",
        TBoxAxis<TQXRTFFloatVerticalAlignment, TQXRTFVerticalAnchor>{
            pos.VerticalPositionKind, pos.VerticalOffset, pos.VerticalAlignment, pos.VerticalAnchor},
        QXOOXML_GetBoxVAlignment, VerticalAnchors, qxrtfvanParagraph);
}

void QXOOXML_GetBoxSizeProperties_Drawing(const TQXXMLNode& node, TQXRTFTextBox& box)
{
    TQXRTFBoxProperties& props = box.BoxProperties;
    // The extent comes first because it makes both sizes absolute. The relative sizes below then
    // override it one direction at a time, so a box can have a relative width and an absolute
    // height.
    if (TQXXMLNode extent = QXOOXML_FindChildNode(node, "wp:extent", QXOOXML_NS_WP)) {
        props.WidthType = qxrtfbwtAbsolute;
        props.HeightType = qxrtfbhtAbsolute;
        props.Width = SaturatedInt(AttrInt64(extent, "cx", 0));
        props.Height = SaturatedInt(AttrInt64(extent, "cy", 0));
    }
    if (TQXXMLNode relative = QXOOXML_FindChildNode(node, "wp14:sizeRelH", QXOOXML_NS_WP14))
        if (TQXXMLNode percent = relative.FindChild("wp14:pctWidth"); percent && ChildInt(percent, 0) > 0) {
            props.WidthType
                = Lookup(WidthTypes, TBoxVocabulary::Drawing, relative.Attribute("relativeFrom"), qxrtfbwtAbsolute);
            // `Width` turns from EMU into thousandths of a percent together with the type, 40000
            // being 40 %. For an unknown base the type is absolute and `Width` must keep the EMU
            // of the extent.
            if (props.WidthType != qxrtfbwtAbsolute)
                props.Width = ChildInt(percent, 0);
        }
    // Same rule for the height, with the shorter list of bases: "insideMargin" is not among them
    // and leaves the height absolute.
    if (TQXXMLNode relative = QXOOXML_FindChildNode(node, "wp14:sizeRelV", QXOOXML_NS_WP14))
        if (TQXXMLNode percent = relative.FindChild("wp14:pctHeight"); percent && ChildInt(percent, 0) > 0) {
            props.HeightType
                = Lookup(HeightTypes, TBoxVocabulary::Drawing, relative.Attribute("relativeFrom"), qxrtfbhtAbsolute);
            if (props.HeightType != qxrtfbhtAbsolute)
                props.Height = ChildInt(percent, 0);
        }
}

namespace {

/// A colour with its opacity, 0 to 100000.
struct TQXOOXMLFillColor {
    fw::TAlphaColor Color = 0;
    // Fully opaque unless the colour has an alpha element.
    int Alpha = 100000;
};

// Resolves the colour inside a solid fill by trying the kinds of colour element one after another;
// the first kind found decides. A fill with none of them gives the default colour, fully opaque.
TQXOOXMLFillColor GetSolidFillColor(
    const TQXXMLNode& fill, const TQXStringList& colorScheme, fw::TAlphaColor defaultColor)
{
    TQXOOXMLFillColor result{defaultColor, 100000};
    // Remembers the colour element that was used, because the alpha is its child and not a child
    // of the fill.
    TQXXMLNode found;
    if (TQXXMLNode scheme = fill.FindChild("a:schemeClr")) {
        found = scheme;
        // The scheme list holds each colour as the integer attached to its name; a name that is
        // not in the list gives the default.
        const int index = colorScheme.IndexOfUnicodeString(scheme.Attribute("val"));
        result.Color = index >= 0 ? fw::TAlphaColor(colorScheme.GetIntObject(index)) : defaultColor;
        const TQXXMLNode lumModNode = QXOOXML_FindChildNode(scheme, "a:lumMod", QXOOXML_NS_A);
        const TQXXMLNode lumOffNode = QXOOXML_FindChildNode(scheme, "a:lumOff", QXOOXML_NS_A);
        const std::int64_t lumMod = lumModNode ? AttrInt64(lumModNode, "val", 100000) : 100000;
        const std::int64_t lumOff = lumOffNode ? AttrInt64(lumOffNode, "val", 0) : 0;
        // Without a change of brightness the scheme colour is kept bit for bit, instead of going
        // through the coarser 0..240 scale and back.
        if (lumMod != 100000 || lumOff != 0) {
            std::uint16_t h = 0;
            std::uint16_t l = 0;
            std::uint16_t s = 0;
            QX_ColorRGBToHLS(result.Color, h, l, s);
            // In tenths of a thousandth, rounded half away from zero, then held on the scale.
            const std::int64_t scaled = lumMod * l + lumOff * 240;
            // With l = 100, lumMod 75000 and lumOff 25000, `scaled` is 7500000 + 6000000 =
            // 13500000, and the result is 135. Adding half the divisor with the sign of the value
            // does the rounding, as the division itself cuts towards zero.
            const std::int64_t lum = (scaled >= 0 ? scaled + 50000 : scaled - 50000) / 100000;
            // A modifier can push the brightness past the scale: 200000 on l = 200 makes 400,
            // which is held at 240.
            result.Color = QX_ColorHLSToRGB(h, int(std::clamp<std::int64_t>(lum, 0, 240)), s, 255);
        }
    } else if (TQXXMLNode rgb = fill.FindChild("a:srgbClr")) {
        found = rgb;
        result.Color = QXOOXML_DoGetNodeColor(rgb, defaultColor, "val");
    } else if (TQXXMLNode scrgb = fill.FindChild("a:scrgbClr")) {
        found = scrgb;
        auto part = [&](std::string_view name) {
            // Thousandths of a percent to a byte, cut down: 50000 gives 127. The clamp matters
            // because a part above 255 would spill into the neighbouring channel when it is
            // shifted below.
            return std::uint32_t(std::clamp<std::int64_t>(AttrInt64(scrgb, name, 0) * 255 / 100000, 0, 255));
        };
        // The top byte makes the colour opaque; transparency travels separately in `Alpha`.
        result.Color = 0xFF000000u | (part("r") << 16) | (part("g") << 8) | part("b");
    } else if (TQXXMLNode sys = fill.FindChild("a:sysClr")) {
        found = sys;
        result.Color = QXOOXML_GetSysColor(sys.Attribute("val"), defaultColor);
    } else if (TQXXMLNode preset = fill.FindChild("a:prstClr")) {
        found = preset;
        result.Color = QXOOXML_GetPresetColor(preset.Attribute("val"), defaultColor);
    } else if (TQXXMLNode hsl = fill.FindChild("a:hslClr")) {
        found = hsl;
        // The hue is in 60000ths of a degree, 21600000 for the full circle, and all three parts
        // are brought to 0..240. The call takes brightness before saturation. A hue of 7200000,
        // 120 degrees, becomes 80.
        result.Color = QX_ColorHLSToRGB(Scale(AttrInt64(hsl, "hue", 0), 240, 21600000),
            Scale(AttrInt64(hsl, "lum", 0), 240, 100000), Scale(AttrInt64(hsl, "sat", 0), 240, 100000), 255);
    }
    // Applies to all kinds of colour alike; 50000 is half opaque.
    if (found)
        if (TQXXMLNode alpha = found.FindChild("a:alpha"))
            result.Alpha = AttrInt(alpha, "val", 100000);
    return result;
}

/// The fill of a shape or line: a solid fill, no fill (colour 0), or `current` unchanged.
TQXOOXMLFillColor GetFillColor(const TQXXMLNode& node, const TQXStringList& colorScheme, fw::TAlphaColor current)
{
    // Used for the shape's interior and for its outline, which hold the same fill elements.
    if (TQXXMLNode solid = node.FindChild("a:solidFill"))
        return GetSolidFillColor(solid, colorScheme, current);
    if (node.FindChild("a:noFill"))
        return {0, 100000};
    // Other fills, such as gradients, are not converted: the present colour stays, but its opacity
    // becomes full.
    return {current, 100000};
}

} // namespace

void QXOOXML_GetBoxShapeProperties_Drawing(const TQXXMLNode& node, TQXRTFTextBox& box, const TQXStringList& colorScheme)
{
    if (!node)
        return;
    TQXRTFBoxProperties& props = box.BoxProperties;
    // The box's own colour is passed in, so a shape without a fill element keeps it.
    const TQXOOXMLFillColor fill = GetFillColor(node, colorScheme, props.Color);
    props.Color = fill.Color;
    props.Opacity = fill.Alpha;
    const TQXXMLNode line = node.FindChild("a:ln");
    // Without a line element the border stays as it was, which is different from a line with no
    // fill, which removes it.
    if (!line)
        return;
    const TQXOOXMLFillColor stroke = GetFillColor(line, colorScheme, props.BorderColor);
    // Boxes have an opacity for the fill but none for the border. A fully transparent line is
    // therefore turned into no border, and a partly transparent one is drawn in its plain colour.
    props.BorderColor = stroke.Alpha == 0 ? 0 : stroke.Color;
    // Colour 0 means no border. Opaque black is not mistaken for it, because its alpha byte makes
    // it 0xFF000000.
    if (props.BorderColor != 0) {
        // The width is in EMU, 12700 to the point; a line without one keeps the width the box had.
        props.BorderWidthEMU = AttrInt(line, "w", props.BorderWidthEMU);
        props.BorderType = Lookup(BorderTypes, TBoxVocabulary::Drawing, line.Attribute("cmpd"), qxrtfbbtSingle);
    } else {
        // Type and width are both cleared, so nothing of an earlier border remains.
        props.BorderType = qxrtfbbtNone;
        props.BorderWidthEMU = 0;
    }
}

void QXOOXML_GetBoxBodyProperties_Drawing(const TQXXMLNode& node, TQXRTFTextBox& box)
{
    if (!node)
        return;
    TQXRTFBoxProperties& props = box.BoxProperties;
    // A missing inset keeps the padding that the box already has on the left.
    props.PaddingLeftEMU = AttrInt(node, "lIns", props.PaddingLeftEMU);
    props.PaddingTopEMU = AttrInt(node, "tIns", props.PaddingLeftEMU);
    props.PaddingRightEMU = AttrInt(node, "rIns", props.PaddingLeftEMU);
    props.PaddingBottomEMU = AttrInt(node, "bIns", props.PaddingLeftEMU);
    // Set even when the attribute is missing, in which case the text goes to the top.
    props.VAlign = Lookup(VerticalLayouts, TBoxVocabulary::Drawing, node.Attribute("anchor"), tlTop);
    // Must come after `QXOOXML_GetBoxSizeProperties_Drawing`, which sets the height type to
    // absolute when it finds an extent and would undo this. `Height` itself keeps its value.
    if (node.FindChild("a:spAutoFit"))
        props.HeightType = qxrtfbhtAuto;
}

} // namespace folian
