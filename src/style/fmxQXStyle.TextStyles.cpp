/*
 * Gives text styles their value behaviour: copying, resetting, comparing, streaming and working
 * out which properties differ from another style. A table pairs property members with a comparison
 * and a copy function, and the operations that take a property set walk through it. Whole
 * assignment, reset and simple equality name the fields one by one instead, so a new field has to
 * be added to them as well as to the table. Streaming is split between published properties and
 * DefineProperties, where later entries correct the values that earlier ones have read. TFontInfo
 * builds on the base operations and adds its jump flag, next style reference and set of modified
 * properties.
 */
#include "style/fmxQXStyle.h"

#include "foundation/fmxQXCoordFuncs.h"
#include "foundation/fmxQXStr.h"
#include "framework/core/fwFormat.h"
#include "graphics/fmxQXGraphicFuncsFM.h"

#include <unicode/uchar.h>
#include <unicode/ustring.h>

#include <cmath>
#include <functional>

namespace folian {

namespace {

// --- The properties that the members of TQXFontInfoProperty cover

using Info = TCustomQXFontInfo;

// The member pointer is a template argument, so each instance is an ordinary function whose
// address fits the function pointers of CoveredProperty.
template <auto F> bool SameField(const Info& a, const Info& b)
{
    return a.*F == b.*F;
}
template <auto F> void CopyField(Info& a, const Info& b)
{
    a.*F = b.*F;
}
// Compares one member of a set field and disregards the rest: two styles that differ just in
// italic still count as the same for fw::fsBold.
template <auto S, auto M> bool SameMember(const Info& a, const Info& b)
{
    return (a.*S).Has(M) == (b.*S).Has(M);
}
template <auto S, auto M> void CopyMember(Info& a, const Info& b)
{
    // Both branches are needed: a member that the source lacks has to be removed here, while the
    // other members of the set keep their state.
    if ((b.*S).Has(M))
        (a.*S).Include(M);
    else
        (a.*S).Exclude(M);
}

// One property member stands for two options here, so both have to agree, and CopyDocXCode carries
// both across.
bool SameDocXCode(const Info& a, const Info& b)
{
    return SameMember<&Info::Options, qxteoDocXCode>(a, b) && SameMember<&Info::Options, qxteoDocXInRunCode>(a, b);
}
void CopyDocXCode(Info& a, const Info& b)
{
    CopyMember<&Info::Options, qxteoDocXCode>(a, b);
    CopyMember<&Info::Options, qxteoDocXInRunCode>(a, b);
}
// Wraps the method as a free function with the signature that the table expects, so that names
// compare by case folding there too.
bool SameFontName(const Info& a, const Info& b)
{
    return a.SameFontName(b);
}

// One row ties a property member to the way it is compared and copied. Copy writes into its first
// argument and touches nothing outside the property, which lets callers combine rows freely.
struct CoveredProperty {
    TQXFontInfoProperty Member;
    bool (*Same)(const Info&, const Info&);
    void (*Copy)(Info&, const Info&);
};

// In the order in which full equality compares them (cheap tests first). Members without an entry
// (Unicode, Jump, NextStyleNo, BaseStyleNo and the custom ones) belong to the descendants or to nobody.
constexpr CoveredProperty coveredProperties[] = {
    {qxfiSize, SameField<&Info::SizeDouble>, CopyField<&Info::SizeDouble>},
    {qxfiCharset, SameField<&Info::Charset>, CopyField<&Info::Charset>},
    {qxfiBold, SameMember<&Info::Style, fw::fsBold>, CopyMember<&Info::Style, fw::fsBold>},
    {qxfiItalic, SameMember<&Info::Style, fw::fsItalic>, CopyMember<&Info::Style, fw::fsItalic>},
    {qxfiUnderline, SameMember<&Info::Style, fw::fsUnderline>, CopyMember<&Info::Style, fw::fsUnderline>},
    {qxfiStrikeout, SameMember<&Info::Style, fw::fsStrikeOut>, CopyMember<&Info::Style, fw::fsStrikeOut>},
    {qxfiOverline, SameMember<&Info::StyleEx, qxfsOverline>, CopyMember<&Info::StyleEx, qxfsOverline>},
    {qxfiAllCaps, SameMember<&Info::StyleEx, qxfsAllCaps>, CopyMember<&Info::StyleEx, qxfsAllCaps>},
    {qxfiFontName, SameFontName, CopyField<&Info::FontName>},
    {qxfiVShift, SameField<&Info::VShift>, CopyField<&Info::VShift>},
    {qxfiEmptyWidth, SameField<&Info::EmptyWidth>, CopyField<&Info::EmptyWidth>},
    {qxfiColor, SameField<&Info::Color>, CopyField<&Info::Color>},
    {qxfiBackColor, SameField<&Info::BackColor>, CopyField<&Info::BackColor>},
    {qxfiHoverColor, SameField<&Info::HoverColor>, CopyField<&Info::HoverColor>},
    {qxfiHoverBackColor, SameField<&Info::HoverBackColor>, CopyField<&Info::HoverBackColor>},
    {qxfiHoverUnderline, SameMember<&Info::HoverEffects, qxheUnderline>,
        CopyMember<&Info::HoverEffects, qxheUnderline>},
    {qxfiJumpCursor, SameField<&Info::JumpCursor>, CopyField<&Info::JumpCursor>},
    {qxfiProtection, SameField<&Info::Protection>, CopyField<&Info::Protection>},
    {qxfiHidden, SameMember<&Info::Options, qxteoHidden>, CopyMember<&Info::Options, qxteoHidden>},
    {qxfiRTFCode, SameMember<&Info::Options, qxteoRTFCode>, CopyMember<&Info::Options, qxteoRTFCode>},
    {qxfiHTMLCode, SameMember<&Info::Options, qxteoHTMLCode>, CopyMember<&Info::Options, qxteoHTMLCode>},
    {qxfiDocXCode, SameDocXCode, CopyDocXCode},
    {qxfiCharScale, SameField<&Info::CharScale>, CopyField<&Info::CharScale>},
    {qxfiCharSpacing, SameField<&Info::CharSpacing>, CopyField<&Info::CharSpacing>},
    {qxfiBiDiMode, SameField<&Info::BiDiMode>, CopyField<&Info::BiDiMode>},
    {qxfiSubSuperScriptType, SameField<&Info::SubSuperScriptType>, CopyField<&Info::SubSuperScriptType>},
    {qxfiUnderlineType, SameField<&Info::UnderlineType>, CopyField<&Info::UnderlineType>},
    {qxfiUnderlineColor, SameField<&Info::UnderlineColor>, CopyField<&Info::UnderlineColor>},
    {qxfiHoverUnderlineColor, SameField<&Info::HoverUnderlineColor>, CopyField<&Info::HoverUnderlineColor>},
};

bool SameTextAscii(fw::UnicodeView a, fw::UnicodeView b)
{
    // Only a to z are raised, by 32 (u'a' is 97 and becomes 65). "arial" therefore equals "ARIAL",
    // whereas an accented small letter and its capital stay different.
    auto upper = [](char16_t c) { return c >= u'a' && c <= u'z' ? char16_t(c - 32) : c; };
    return a.size() == b.size()
        && std::equal(a.begin(), a.end(), b.begin(), [&](char16_t x, char16_t y) { return upper(x) == upper(y); });
}

/// A text style with the values of a new one, to compare with.
const TFontInfo& DefaultTextStyle()
{
    // Built on the first call and then shared by later ones, so it is handed out as const: a
    // change to it would shift the baseline of CalculateModifiedProperties2.
    static const fw::Owned<TFontInfo> defaults = fw::Make<TFontInfo>(nullptr);
    return *defaults;
}

// --- Component-stream values

/// The six colours in the order of the "AllColorsOpacity" bytes.
constexpr fw::TAlphaColor Info::*opacityColors[] = {&Info::Color, &Info::BackColor, &Info::HoverColor,
    &Info::HoverBackColor, &Info::UnderlineColor, &Info::HoverUnderlineColor};

} // namespace

// --- TCustomQXFontInfo

void TCustomQXFontInfo::Publish(fw::Properties<TCustomQXFontInfo>& table)
{
    // The point size and the colours stream through DefineProperties, which keeps older streams readable.
    table.Add("FontSize", &TCustomQXFontInfo::Size, &TCustomQXFontInfo::SetSize).Stored(false);
    table.Add("AlphaColor", &TCustomQXFontInfo::Color).Stored(false);
    table.Add("BackAlphaColor", &TCustomQXFontInfo::BackColor).Stored(false);
    table.Add("HoverBackAlphaColor", &TCustomQXFontInfo::HoverBackColor).Stored(false);
    table.Add("HoverAlphaColor", &TCustomQXFontInfo::HoverColor).Stored(false);
    table.Add("UnderlineAlphaColor", &TCustomQXFontInfo::UnderlineColor).Stored(false);
    table.Add("HoverUnderlineAlphaColor", &TCustomQXFontInfo::HoverUnderlineColor).Stored(false);
    // The defaults from Charset to UnderlineType repeat what ResetMainProperties and
    // ResetHoverProperties set, such as Charset 1 and CharScale 100. A change on one side calls
    // for the same change on the other.
    table.Add("Charset", &TCustomQXFontInfo::Charset).Default(TQXFontCharset(1));
    table.Add("FontName", &TCustomQXFontInfo::FontName).Type("TFontName");
    table.Add("Style", &TCustomQXFontInfo::Style).Default({});
    table.Add("VShift", &TCustomQXFontInfo::VShift).Default(0);
    table.Add("HoverEffects", &TCustomQXFontInfo::HoverEffects).Default({});
    table.Add("StyleEx", &TCustomQXFontInfo::StyleEx).Default({});
    table.Add("JumpCursor", &TCustomQXFontInfo::JumpCursor).Default(fw::crHandPoint);
    table.Add("CharScale", &TCustomQXFontInfo::CharScale).Default(100);
    table.Add("CharSpacing", &TCustomQXFontInfo::CharSpacing).Type("TQXStyleLength").Default(0);
    table.Add("BiDiMode", &TCustomQXFontInfo::BiDiMode).Default(qxbdUnspecified);
    table.Add("SubSuperScriptType", &TCustomQXFontInfo::SubSuperScriptType).Default(qxsssNormal);
    table.Add("Protection", &TCustomQXFontInfo::Protection).Default({});
    table.Add("Options", &TCustomQXFontInfo::Options).Default({});
    table.Add("UnderlineType", &TCustomQXFontInfo::UnderlineType).Default(qxutNormal);
    table.Add("ParaStyleTemplateId", &TCustomQXFontInfo::ParaStyleTemplateId).Type("TQXStyleTemplateId").Default(-1);
    table.Add("EmptyWidth", &TCustomQXFontInfo::EmptyWidth).Type("TQXStyleLength").Default(0);
}

float TCustomQXFontInfo::Size() const
{
    return DivFontSizes(SizeDouble, 2);
}

// Sizes are held in half points: 10.5 pt is stored as 21. The field is a float and nothing is
// rounded here, so finer fractions survive as well.
void TCustomQXFontInfo::SetSize(float value)
{
    SizeDouble = value * 2;
}

void TCustomQXFontInfo::Assign(const fw::TPersistent* source)
{
    // The class of the source decides how much is copied: another text style hands over all the
    // fields below, a TQXFont just its five font attributes. Anything else, null included, goes to
    // the inherited method.
    if (source && source->InheritsFrom(TCustomQXFontInfo::StaticClass())) {
        const auto& s = static_cast<const TCustomQXFontInfo&>(*source);
        FontName = s.FontName;
        SizeDouble = s.SizeDouble;
        Color = s.Color;
        BackColor = s.BackColor;
        HoverColor = s.HoverColor;
        HoverBackColor = s.HoverBackColor;
        UnderlineColor = s.UnderlineColor;
        HoverUnderlineColor = s.HoverUnderlineColor;
        HoverEffects = s.HoverEffects;
        Style = s.Style;
        StyleEx = s.StyleEx;
        Charset = s.Charset;
        JumpCursor = s.JumpCursor;
        Protection = s.Protection;
        Options = s.Options;
        VShift = s.VShift;
        EmptyWidth = s.EmptyWidth;
        CharScale = s.CharScale;
        CharSpacing = s.CharSpacing;
        BiDiMode = s.BiDiMode;
        SubSuperScriptType = s.SubSuperScriptType;
        UnderlineType = s.UnderlineType;
        ParaStyleTemplateId = s.ParaStyleTemplateId;
        // The inherited part of the source is copied by the base class, after the fields of this
        // class.
        TCustomFontOrParaQXInfo::Assign(source);
        return;
    }
    if (source && source->InheritsFrom(TQXFont::StaticClass())) {
        const auto& font = static_cast<const TQXFont&>(*source);
        FontName = font.Name;
        // The source size is in points, so it goes through SetSize, which doubles it.
        SetSize(font.Size);
        Style = font.Style;
        Color = font.Color;
        Charset = font.Charset;
        return;
    }
    TCustomFontOrParaQXInfo::Assign(source);
}

void TCustomQXFontInfo::Assign(const fw::TFont& font)
{
    FontName = font.Family();
    SetSize(font.Size());
    Style = font.Style();
}

void TCustomQXFontInfo::AssignToFont(fw::TFont& font) const
{
    font.SetFamily(FontName);
    // Converts points, 72 to the inch, into units of 1/96 inch: 12 pt becomes 12 * 96 / 72 = 16.
    font.SetSize(Size() * 96 / 72);
    font.SetStyle(Style);
}

// Copies the requested properties and leaves the others as they are. A requested member without a
// row in the table, such as qxfiJump, is passed over without an error.
void TCustomQXFontInfo::AssignSelectedProperties(const TCustomQXFontInfo& source, TQXFontInfoProperties props)
{
    for (const CoveredProperty& p : coveredProperties)
        if (props.Has(p.Member))
            p.Copy(*this, source);
}

void TCustomQXFontInfo::Reset()
{
    TCustomFontOrParaQXInfo::Reset();
    ResetMainProperties();
    ResetHoverProperties();
}

// Leaves the hover attributes alone, so a caller that wants the whole style back at its defaults
// uses Reset.
void TCustomQXFontInfo::ResetMainProperties()
{
    FontName = u"Arial";
    // Half points, which makes the default size 10 pt.
    SizeDouble = 20;
    // Opaque black. The alpha byte matters: a plain 0 stands for "no colour", as in BackColor
    // below, and the RTF writer leaves such a background out.
    Color = 0xFF000000;
    BackColor = 0;
    Style = {};
    StyleEx = {};
    Charset = 1;
    JumpCursor = fw::crHandPoint;
    Protection = {};
    Options = {};
    VShift = 0;
    EmptyWidth = 0;
    CharScale = 100;
    CharSpacing = 0;
    BiDiMode = qxbdUnspecified;
    SubSuperScriptType = qxsssNormal;
    UnderlineType = qxutNormal;
    UnderlineColor = 0;
}

void TCustomQXFontInfo::ResetHoverProperties()
{
    HoverBackColor = 0;
    HoverColor = 0;
    HoverUnderlineColor = 0;
    HoverEffects = {};
}

// Font names compare by full case folding. Finding and merging styles compare one name with many, so each
// style keeps its name folded, with a hash that rules out most unequal names at once; the fold is made
// again whenever the name has changed since.
const TCustomQXFontInfo::FoldedName& TCustomQXFontInfo::FoldedFontName() const
{
    // The stored source name is compared on every call because FontName is a plain field that can
    // change without notice. The method is const yet rewrites the cache, so threads that compare
    // the same style need a lock, and a returned reference shows new contents after a rename and
    // another call.
    if (!FFolded.Valid || FFolded.Source != FontName) {
        FFolded.Source = FontName;
        // Full case folding can turn one UTF-16 unit into as many as three, so a name of 5 units
        // gets room for 16. The extra unit leaves space for a terminator and keeps the buffer from
        // being empty for an empty name.
        FFolded.Text.resize(FontName.size() * 3 + 1);
        UErrorCode status = U_ZERO_ERROR;
        int32_t length = u_strFoldCase(FFolded.Text.data(), int32_t(FFolded.Text.size()), FontName.data(),
            int32_t(FontName.size()), U_FOLD_CASE_DEFAULT, &status);
        // If folding fails, the name itself takes its place, and the comparison then depends on
        // exact case instead of on a half-filled buffer.
        if (U_FAILURE(status))
            FFolded.Text = FontName;
        else
            FFolded.Text.resize(std::size_t(length));
        // Hashed after folding, since names that differ just in case must get the same hash;
        // otherwise SameFontName would reject them before it looks at the text.
        FFolded.Hash = std::hash<std::u16string>()(FFolded.Text);
        FFolded.Valid = true;
    }
    return FFolded;
}

bool TCustomQXFontInfo::SameFontName(const TCustomQXFontInfo& value) const
{
    // Identical names are settled here without filling either cache.
    if (FontName == value.FontName)
        return true;
    const FoldedName& a = FoldedFontName();
    const FoldedName& b = value.FoldedFontName();
    // Different hashes prove the names unequal, but equal hashes prove nothing, so the folded text
    // has the last word.
    return a.Hash == b.Hash && a.Text == b.Text;
}

// The two flags have no effect at this level; TFontInfo uses the one for references. A value of an
// unrelated class is unequal, and that test has to come before the cast.
bool TCustomQXFontInfo::IsSimpleEqual(const TCustomQXInfo& value, bool, bool) const
{
    if (!value.InheritsFrom(TCustomQXFontInfo::StaticClass()))
        return false;
    const auto& v = static_cast<const TCustomQXFontInfo&>(value);
    // Set fields are compared whole and sizes exactly, without a tolerance. The name of the style
    // itself counts only while FolianCompareStyleNames is on.
    return SizeDouble == v.SizeDouble && Charset == v.Charset && Style == v.Style && StyleEx == v.StyleEx
        && SameFontName(v) && VShift == v.VShift && EmptyWidth == v.EmptyWidth && Color == v.Color
        && BackColor == v.BackColor && HoverColor == v.HoverColor && HoverEffects == v.HoverEffects
        && HoverBackColor == v.HoverBackColor && HoverUnderlineColor == v.HoverUnderlineColor
        && JumpCursor == v.JumpCursor && Protection == v.Protection && Options == v.Options && CharScale == v.CharScale
        && CharSpacing == v.CharSpacing && BiDiMode == v.BiDiMode && SubSuperScriptType == v.SubSuperScriptType
        && UnderlineType == v.UnderlineType && UnderlineColor == v.UnderlineColor
        && (!FolianCompareStyleNames || StyleName == v.StyleName);
}

// Compares row by row, so a single member of a set can be ignored: with qxfiBold in ignoreList, a
// difference in italic still makes the styles unequal. BaseStyleNo has no row and is tested
// separately.
bool TCustomQXFontInfo::IsEqual(const TCustomQXFontInfo& value, TQXFontInfoProperties ignoreList) const
{
    for (const CoveredProperty& p : coveredProperties)
        if (!ignoreList.Has(p.Member) && !p.Same(*this, value))
            return false;
    if (!ignoreList.Has(qxfiBaseStyleNo) && BaseStyleNo != value.BaseStyleNo)
        return false;
    return !FolianCompareStyleNames || StyleName == value.StyleName;
}

// The result is a subset of possibleProps: a property that was not asked about is not reported,
// even when it differs.
TQXFontInfoProperties TCustomQXFontInfo::CalculateModifiedProperties(
    const TCustomQXFontInfo& source, TQXFontInfoProperties possibleProps) const
{
    TQXFontInfoProperties result;
    for (const CoveredProperty& p : coveredProperties) {
        if (!possibleProps.Has(p.Member))
            continue;
        // Templates name fonts as files do: the case of ASCII letters does not count.
        bool same = p.Member == qxfiFontName ? SameTextAscii(FontName, source.FontName) : p.Same(*this, source);
        if (!same)
            result.Include(p.Member);
    }
    return result;
}

TQXFontInfoProperties TCustomQXFontInfo::CalculateModifiedProperties2(TQXFontInfoProperties possibleProps) const
{
    // The qualified call stays with the base version even when the object is a TFontInfo, whose
    // own override adds the jump flag afterwards.
    return TCustomQXFontInfo::CalculateModifiedProperties(DefaultTextStyle(), possibleProps);
}

// Only these two fields are lengths in the style's units; VShift is a percentage and the font size
// is in half points, so neither changes with the unit. The values are replaced in place, so a
// second call would convert them again.
void TCustomQXFontInfo::ConvertToDifferentUnits(TQXStyle& style, TQXStyleUnits oldUnits, TQXStyleUnits newUnits)
{
    CharSpacing = style.GetAsDifferentUnitsEx(CharSpacing, oldUnits, newUnits);
    EmptyWidth = style.GetAsDifferentUnitsEx(EmptyWidth, oldUnits, newUnits);
}

void TCustomQXFontInfo::DefineProperties(fw::TFiler& filer)
{
    TCustomFontOrParaQXInfo::DefineProperties(filer);

    struct ColorProperty {
        std::string_view Name;
        fw::TAlphaColor TCustomQXFontInfo::*Field;
        fw::TAlphaColor Default;
    };
    // The defaults repeat those of the reset methods. A colour equal to its default is not
    // written, which means that the reader has to start from the same value.
    static constexpr ColorProperty colors[] = {
        {"Color", &TCustomQXFontInfo::Color, 0xFF000000},
        {"BackColor", &TCustomQXFontInfo::BackColor, 0},
        {"HoverColor", &TCustomQXFontInfo::HoverColor, 0},
        {"HoverBackColor", &TCustomQXFontInfo::HoverBackColor, 0},
        {"UnderlineColor", &TCustomQXFontInfo::UnderlineColor, 0},
        {"HoverUnderlineColor", &TCustomQXFontInfo::HoverUnderlineColor, 0},
    };
    for (const ColorProperty& c : colors) {
        // The lambdas capture the member pointer by value together with this, so each one works on
        // its own colour field of this object.
        auto field = c.Field;
        filer.DefineProperty(
            c.Name, [this, field](fw::TReader& reader) { this->*field = ReadQXColorAsColor(reader); },
            [this, field](fw::TWriter& writer) { WriteQXColorAsColor(this->*field, writer); },
            this->*field != c.Default);
    }

    // Streams leave an empty string out, and a missing name reads as "Arial": an empty one is written here.
    filer.DefineProperty(
        "FontName", [this](fw::TReader& reader) { FontName = reader.ReadString(); },
        [this](fw::TWriter& writer) { writer.WriteString(FontName); }, FontName.empty());

    // The colour properties carry no alpha; these bytes, read after them, put it back.
    bool translucent = false;
    // A colour needs the extra bytes when it is set and not fully opaque: 0x80FF0000 has alpha
    // 0x80 and qualifies, whereas 0xFF0000FF and 0 do not. One such colour is enough to have all
    // six bytes written.
    for (auto field : opacityColors)
        translucent = translucent || (this->*field != 0 && (this->*field >> 24) != 0xFF);
    filer.DefineBinaryProperty(
        "AllColorsOpacity",
        [this](fw::TStream& stream) {
            // Exactly one byte per entry of opacityColors is read, so the length and order of that
            // array are part of the stream format.
            std::uint8_t alpha[std::size(opacityColors)] = {};
            stream.ReadBuffer(alpha, sizeof alpha);
            // Replaces the top byte and keeps the colour below it: 0xFF123456 with alpha 0x80
            // becomes 0x80123456. Read before the colours, the bytes would be applied to values
            // that are then overwritten.
            for (std::size_t i = 0; i < std::size(opacityColors); ++i)
                this->*opacityColors[i] = (this->*opacityColors[i] & 0x00FFFFFF) | std::uint32_t(alpha[i]) << 24;
        },
        [this](fw::TStream& stream) {
            std::uint8_t alpha[std::size(opacityColors)];
            for (std::size_t i = 0; i < std::size(opacityColors); ++i)
                alpha[i] = std::uint8_t(this->*opacityColors[i] >> 24);
            stream.WriteBuffer(alpha, sizeof alpha);
        },
        translucent);

    // Read but never written: there is no writer, and the last argument is false. A true value
    // becomes two protection flags, added to those already present; false changes nothing.
    filer.DefineProperty(
        "SingleSymbols",
        [this](fw::TReader& reader) {
            if (reader.ReadBoolean())
                Protection += TQXProtectOptions{qxprStyleProtect, qxprDoNotAutoSwitch};
        },
        nullptr, false);

    // Whole half points as "Size" (even) or "SizeDouble" (odd); a fraction follows and overrides them.
    bool odd = FontSizeToInt(SizeDouble) % 2 != 0;
    // Holds whole points: SizeDouble 20 is even and is written as "Size" 10. With 21 the value
    // would be 10.5 pt, so the entry "SizeDouble" takes it as 21 instead.
    filer.DefineProperty(
        "Size", [this](fw::TReader& reader) { SetSize(float(reader.ReadInteger())); },
        [this](fw::TWriter& writer) { writer.WriteInteger(FontSizeToInt(Size())); }, !odd);
    filer.DefineProperty(
        "SizeDouble", [this](fw::TReader& reader) { SizeDouble = float(reader.ReadInteger()); },
        [this](fw::TWriter& writer) { writer.WriteInteger(FontSizeToInt(SizeDouble)); }, odd);
    // The threshold keeps tiny float errors out of the stream: 20.5 has a fraction of 0.5 and is
    // written here, while 20.004 is left to the whole-number entries.
    filer.DefineProperty(
        "SizeDoubleFloat", [this](fw::TReader& reader) { SizeDouble = reader.ReadSingle(); },
        [this](fw::TWriter& writer) { writer.WriteSingle(SizeDouble); },
        std::abs(SizeDouble - std::trunc(SizeDouble)) > 0.01f);
}

// --- TFontInfo

void TFontInfo::Publish(fw::Properties<TFontInfo>& table)
{
    // A style number, with -1 for no next style; Reset sets the same value.
    table.Add("NextStyleNo", &TFontInfo::NextStyleNo).Default(-1);
    table.Add("Unicode", &TFontInfo::Unicode);
    table.Add("Jump", &TFontInfo::Jump).Default(false);
}

void TFontInfo::Assign(const fw::TPersistent* source)
{
    // A source of a broader class has none of these fields, so they keep their present values
    // while the base class copies the rest.
    if (source && source->InheritsFrom(TFontInfo::StaticClass())) {
        const auto& s = static_cast<const TFontInfo&>(*source);
        NextStyleNo = s.NextStyleNo;
        Jump = s.Jump;
        ModifiedProperties = s.ModifiedProperties;
    }
    TCustomQXFontInfo::Assign(source);
}

void TFontInfo::Reset()
{
    TCustomQXFontInfo::Reset();
    NextStyleNo = -1;
    Jump = false;
}

bool TFontInfo::IsSimpleEqual(const TCustomQXInfo& value, bool ignoreReferences, bool ignoreID) const
{
    if (!TCustomQXFontInfo::IsSimpleEqual(value, ignoreReferences, ignoreID))
        return false;
    // The base values already match at this point, so a plain TCustomQXFontInfo counts as equal
    // although it has no jump flag or next style to compare.
    if (!value.InheritsFrom(TFontInfo::StaticClass()))
        return true;
    const auto& v = static_cast<const TFontInfo&>(value);
    // NextStyleNo is an index into a list of styles, and the same number can mean another style in
    // another list. Callers comparing across lists therefore set ignoreReferences.
    return Jump == v.Jump && StyleTemplateId == v.StyleTemplateId && ParaStyleTemplateId == v.ParaStyleTemplateId
        && (ignoreReferences || NextStyleNo == v.NextStyleNo);
}

bool TFontInfo::IsSimpleEqualEx(TCustomQXInfo& value, const TQXIntegerList& mapping) const
{
    // The references are left out of this first test because the raw numbers belong to different
    // lists; they are compared through the mapping below.
    if (!IsSimpleEqual(value, true, false))
        return false;
    if (!value.InheritsFrom(TFontInfo::StaticClass()))
        return true;
    auto& v = static_cast<TFontInfo&>(value);
    if (v.NextStyleNo < 0)
        return true;
    // The mapping translates the value's numbers into those of this style's list: if v.NextStyleNo
    // is 2 and mapping[2] is 5, the styles match only when NextStyleNo here is 5. An index past
    // the end has no entry yet, and in that case the argument itself is changed, which is why it
    // is not const.
    if (v.NextStyleNo < mapping.Count())
        return mapping[v.NextStyleNo] == NextStyleNo;
    // A forward reference that the merge cannot answer yet is dropped.
    v.NextStyleNo = -1;
    return true;
}

bool TFontInfo::IsEqual(const TCustomQXFontInfo& value, TQXFontInfoProperties ignoreList) const
{
    if (!TCustomQXFontInfo::IsEqual(value, ignoreList))
        return false;
    if (!value.InheritsFrom(TFontInfo::StaticClass()))
        return true;
    const auto& v = static_cast<const TFontInfo&>(value);
    // The style template ids are compared whatever ignoreList contains, unlike the jump flag and
    // the next style, which can be left out.
    return (ignoreList.Has(qxfiJump) || Jump == v.Jump)
        && (ignoreList.Has(qxfiNextStyleNo) || NextStyleNo == v.NextStyleNo) && StyleTemplateId == v.StyleTemplateId
        && ParaStyleTemplateId == v.ParaStyleTemplateId;
}

TQXFontInfoProperties TFontInfo::CalculateModifiedProperties(
    const TCustomQXFontInfo& source, TQXFontInfoProperties possibleProps) const
{
    TQXFontInfoProperties result = TCustomQXFontInfo::CalculateModifiedProperties(source, possibleProps);
    // Jump has no row in the table, so it is handled here, and the class test keeps the cast valid
    // for a source that has no such field.
    if (possibleProps.Has(qxfiJump) && source.InheritsFrom(TFontInfo::StaticClass())
        && static_cast<const TFontInfo&>(source).Jump != Jump)
        result.Include(qxfiJump);
    return result;
}

TQXFontInfoProperties TFontInfo::CalculateModifiedProperties2(TQXFontInfoProperties possibleProps) const
{
    TQXFontInfoProperties result = TCustomQXFontInfo::CalculateModifiedProperties2(possibleProps);
    // A new style has Jump false, so a true value is by itself a difference from the defaults.
    if (possibleProps.Has(qxfiJump) && Jump)
        result.Include(qxfiJump);
    return result;
}

void TFontInfo::IncludeModifiedProperties(const TCustomQXFontInfo& source, TQXFontInfoProperties possibleProps)
{
    // Adds to the set and removes nothing: a property marked earlier stays marked even if its
    // value now equals that of the source.
    ModifiedProperties += CalculateModifiedProperties(source, possibleProps);
}

void TFontInfo::IncludeModifiedProperties2(TQXFontInfoProperties possibleProps)
{
    ModifiedProperties += CalculateModifiedProperties2(possibleProps);
}

void TFontInfo::DefineProperties(fw::TFiler& filer)
{
    TCustomQXFontInfo::DefineProperties(filer);
    // Without a style sheet the set is still written when it is not empty; a sheet that ignores
    // style templates suppresses it. Reading is set up in either case.
    const TQXStyle* sheet = GetQXStyle();
    filer.DefineProperty(
        "ModifiedProps", [this](fw::TReader& reader) { ReadModifiedProps(reader); },
        [this](fw::TWriter& writer) { writer.WriteSet(ModifiedProperties); },
        !ModifiedProperties.IsEmpty() && (!sheet || !sheet->IgnoreStyleTemplates));
}

void TFontInfo::ReadModifiedProps(fw::TReader& reader)
{
    // The set tag has to be consumed first, as the loop below expects nothing but member names
    // closed by an empty string. Another kind of value is rejected before ModifiedProperties is
    // touched.
    if (reader.ReadValue() != fw::vaSet)
        throw EFolianError(fw::Format(errQXInvalidPropertyValue, u"ModifiedProps (text)"));
    ModifiedProperties = {};
    try {
        // A name that the enum does not know is skipped, so one unfamiliar member does not keep
        // the others from loading.
        for (std::string name = reader.ReadStr(); !name.empty(); name = reader.ReadStr())
            if (auto member = fw::EnumValue<TQXFontInfoProperty>(name))
                ModifiedProperties.Include(*member);
    } catch (...) {
        // The rest of the set is passed over before the error goes on, so that the stream stays in step
        // for a reader that handles it.
        try {
            // Reads up to the empty string that closes the set. A second failure while doing so is
            // swallowed, so that the throw below passes on the first error.
            while (!reader.ReadStr().empty()) { }
        } catch (...) {
        }
        throw;
    }
}

} // namespace folian
