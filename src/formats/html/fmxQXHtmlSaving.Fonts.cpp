// The font tags of the simplified writer: "font" with size, colour and face, then the emphasis tags and
// sub- or superscript. Relative tags say only what differs from the normal style, closing what the normal
// style has and this one has not.

#include "formats/html/fmxQXHtmlSaving.h"

#include "foundation/fmxQXCoordFuncs.h"
#include "foundation/fmxQXHtmlSave.h"
#include "foundation/fmxQXStrFuncs.h"
#include "framework/core/fwStrUtils.h"
#include "framework/drawing/fwFont.h"
#include "style/fmxQXStyle.TextStyles.h"

#include <array>

namespace folian {

namespace {

/// What font tags say of a font.
struct FontLook {
    double Size = 10; ///< Points.
    fw::TAlphaColor Color = 0;
    fw::UnicodeView Name;
    fw::TFontStyles Style;
    int Script = 0; ///< -1 subscript, 1 superscript.
};

FontLook LookOf(const TCustomQXFontInfo& ts)
{
    int script = 0;
    if (ts.SubSuperScriptType == qxsssSubscript)
        script = -1;
    else if (ts.SubSuperScriptType == qxsssSuperScript)
        script = 1;
    else if (ts.VShift != 0)
        script = ts.VShift < 0 ? -1 : 1;
    return {ts.SizeDouble / 2.0, ts.Color, ts.FontName, ts.Style, script};
}

constexpr std::array<std::pair<fw::TFontStyle, char>, 4> Emphases
    = {{{fw::fsBold, 'b'}, {fw::fsItalic, 'i'}, {fw::fsUnderline, 'u'}, {fw::fsStrikeOut, 's'}}};

void AddTag(TQXAnsiString& s, char tag, bool closing)
{
    s += closing ? "</" : "<";
    s += tag;
    s += '>';
}

/// Opening emphases in the order b, i, u, s; closing in the reverse order.
void AddEmphases(TQXAnsiString& s, fw::TFontStyles styles, bool closing)
{
    if (closing) {
        for (auto it = Emphases.rbegin(); it != Emphases.rend(); ++it)
            if (styles.Has(it->first))
                AddTag(s, it->second, true);
    } else
        for (const auto& [style, tag] : Emphases)
            if (styles.Has(style))
                AddTag(s, tag, false);
}

fw::TFontStyles Minus(fw::TFontStyles a, fw::TFontStyles b)
{
    fw::TFontStyles result;
    for (const auto& e : Emphases)
        if (a.Has(e.first) && !b.Has(e.first))
            result.Include(e.first);
    return result;
}

bool SameName(fw::UnicodeView a, fw::UnicodeView b)
{
    return fw::SameText(a, b);
}

bool FontDiffers(const FontLook& f, const FontLook& normal, bool useName)
{
    return !QXEqualFontSizes(f.Size, normal.Size) || f.Color != normal.Color
        || (useName && !SameName(f.Name, normal.Name));
}

TQXUnicodeString OpenTags(const TQXHTMLSavingData& data, const FontLook& f, const FontLook& normal, bool relative,
    bool useName, bool withScript)
{
    TQXUnicodeString attrs;
    if (!relative || !QXEqualFontSizes(f.Size, normal.Size))
        attrs += u" size=" + data.GetIntAttrVal2(QX_HTMLGetFontSize(f.Size));
    if (!relative || f.Color != normal.Color)
        attrs += u" color=" + QXAnsiStringToUnicodeString7(QX_GetHTMLRGBStr(f.Color, true));
    if (useName && (!relative || !SameName(f.Name, normal.Name)))
        attrs += u" face=\"" + QX_MakeHTMLValueStr(f.Name) + u"\"";
    TQXUnicodeString result;
    if (!attrs.empty())
        result = u"<font" + attrs + u">";
    TQXAnsiString tags;
    if (relative) {
        AddEmphases(tags, Minus(normal.Style, f.Style), true);
        AddEmphases(tags, Minus(f.Style, normal.Style), false);
    } else
        AddEmphases(tags, f.Style, false);
    if (withScript && f.Script != 0)
        tags += f.Script < 0 ? "<sub>" : "<sup>";
    return result + QXAnsiStringToUnicodeString7(tags);
}

TQXAnsiString CloseTags(const FontLook& f, const FontLook& normal, bool relative, bool useName, bool withScript)
{
    TQXAnsiString tags;
    if (withScript && f.Script != 0)
        tags += f.Script < 0 ? "</sub>" : "</sup>";
    if (relative) {
        AddEmphases(tags, Minus(f.Style, normal.Style), true);
        AddEmphases(tags, Minus(normal.Style, f.Style), false);
    } else
        AddEmphases(tags, f.Style, true);
    if (!relative || FontDiffers(f, normal, useName))
        tags += "</font>";
    return tags;
}

FontLook LookOf(const fw::TFont& font, fw::TAlphaColor color)
{
    return {font.Size(), color, font.Family(), font.Style(), 0};
}

FontLook LookOf(const TQXMarkerFont& font)
{
    return {font.Size, font.Color, font.Name, font.Style, 0};
}

} // namespace

TQXUnicodeString TQXHTMLSavingData::OpenFontTag(
    const TCustomQXFontInfo& ts, const TCustomQXFontInfo& normal, bool relative) const
{
    return OpenTags(*this, LookOf(ts), LookOf(normal), relative, true, true);
}

TQXAnsiString TQXHTMLSavingData::CloseFontTag(
    const TCustomQXFontInfo& ts, const TCustomQXFontInfo& normal, bool relative) const
{
    return CloseTags(LookOf(ts), LookOf(normal), relative, true, true);
}

TQXUnicodeString TQXHTMLSavingData::OpenFontTag2(
    const fw::TFont& font, fw::TAlphaColor color, const TCustomQXFontInfo& normal, bool useFontName) const
{
    return OpenTags(*this, LookOf(font, color), LookOf(normal), true, useFontName, false);
}

TQXAnsiString TQXHTMLSavingData::CloseFontTag2(
    const fw::TFont& font, fw::TAlphaColor color, const TCustomQXFontInfo& normal, bool useFontName) const
{
    return CloseTags(LookOf(font, color), LookOf(normal), true, useFontName, false);
}

TQXUnicodeString TQXHTMLSavingData::OpenFontTag3(
    const TQXMarkerFont& font, const TCustomQXFontInfo& normal, bool useFontName) const
{
    return OpenTags(*this, LookOf(font), LookOf(normal), true, useFontName, false);
}

TQXAnsiString TQXHTMLSavingData::CloseFontTag3(
    const TQXMarkerFont& font, const TCustomQXFontInfo& normal, bool useFontName) const
{
    return CloseTags(LookOf(font), LookOf(normal), true, useFontName, false);
}

} // namespace folian
