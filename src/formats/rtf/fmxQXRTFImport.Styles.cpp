// Text and paragraph styles for what the reader delivers: by the importer's two modes, the style given,
// the most similar existing style, or an equal style that is added when the sheet has none.
//
// The exact searches are memoised per style sheet by the properties that decide them: a read only
// appends styles, so the first equal style of a set of properties stays the first. A style comparer is
// a host's hook and is asked every time.

#include "formats/rtf/fmxQXRTFImport.h"

#include "document/fmxCQXData.h"
#include "document/fmxQXDataRootPropsEx.h"
#include "foundation/fmxQXFileFuncs.h"
#include "foundation/fmxQXFuncs.h"
#include "foundation/fmxQXSymbolStrFuncs.h"
#include "framework/core/fwStrUtils.h"
#include "items/fmxQXItem.h"
#include "style/fmxQXDefReadProps.h"
#include "style/fmxQXMapWht.h"
#include "style/fmxQXStyle.ParaReset.h"
#include "style/fmxQXStyle.Templates.h"
#include "style/fmxQXStyle.h"

#include <unicode/uchar.h>
#include <unicode/ustring.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <type_traits>

namespace folian {

// Turns the reader's current character and paragraph properties into style numbers of the sheet
// FQXStyle. ReturnStyleNo and ReturnParaNo take a fixed number, score the existing styles, or
// convert the properties to a wanted style, search for its equal and add one if needed. The search
// goes from stored keys to buckets of candidates to a full comparison. Memo() makes the store of a
// sheet on first use; the numbers in it are list positions, so styles must not be reordered or
// changed during a read. The last part reads hyperlink and merge field codes.
TQXRTFReaderProperties::TStyleMemo& TQXRTFReaderProperties::Memo()
{
    auto& memo = FMemos[FQXStyle];
    if (!memo)
        memo = std::make_unique<TStyleMemo>();
    return *memo;
}

namespace {

// Given to a run whose characters are protected. For a note reference MakeTextStyle replaces the
// whole set with qxprDoNotAutoSwitch.
constexpr TQXProtectOptions ProtectedText
    = {qxprStyleProtect, qxprModifyProtect, qxprDeleteProtect, qxprDoNotAutoSwitch, qxprSticking};
// The conversion sets none of these options. SameParaStyle rejects a style that has one, and
// FindBestParaNo takes 100000 off its score.
constexpr TQXParaOptions ForbiddenParaOptions = {qxpaoNoWrap, qxpaoReadOnly, qxpaoStyleProtect, qxpaoDoNotWantReturns};

/// Appends the values to a memo key, as bytes: keys are compared often, and bytes compare fastest.
template <class... V> void KeyOf(std::string& key, const V&... values)
{
    (
        [&] {
            if constexpr (std::is_convertible_v<V, fw::UnicodeView>) {
                const fw::UnicodeView text(values);
                key.append(reinterpret_cast<const char*>(text.data()), text.size() * sizeof(char16_t));
                // Marks where a text of varying length stops. Without it a text and the value
                // after it could give the same bytes as a longer text.
                key.append("\x1f\0", sizeof(char16_t));
            } else {
                // Widened to eight bytes whatever the type, so a bool, an enum and a colour take
                // the same room and later values keep their places.
                const auto v = static_cast<std::int64_t>(values);
                key.append(reinterpret_cast<const char*>(&v), sizeof(v));
            }
        }(),
        ...);
}

/// The memo's key: a font name spelt otherwise is another key, and the search finds the same style for it.
std::string TextKey(const TFontInfo& s)
{
    std::string key;
    key.reserve((s.FontName.size() + 1) * sizeof(char16_t) + 16 * sizeof(std::int64_t));
    // The size is keyed in sixteenths: 10.5 gives 168. Jump belongs in this key although
    // SameTextStyle leaves it out, because FindStyleNo accepts different styles for hypertext and
    // for plain text.
    KeyOf(key, s.FontName, std::lround(s.SizeDouble * 16), s.Color, s.BackColor, s.Style.ToBits(), s.StyleEx.ToBits(),
        s.BiDiMode, s.Charset, s.CharScale, s.CharSpacing, s.SubSuperScriptType, s.VShift, s.UnderlineType,
        s.UnderlineColor, s.Options.Has(qxteoHidden), s.Jump, s.Protection.ToBits());
    return key;
}

/// Appends values that an equal style has equal: floating-point ones by their bits, with -0 as 0.
template <class... V> void ExactKeyOf(std::string& key, const V&... values)
{
    (
        [&] {
            if constexpr (std::is_floating_point_v<V>) {
                // Adding zero turns -0.0 into +0.0. The two compare equal but differ in the sign
                // bit, so without this an equal style could sit under another key and be missed.
                const V v = values + V(0);
                key.append(reinterpret_cast<const char*>(&v), sizeof(v));
            } else {
                const auto v = static_cast<std::int64_t>(values);
                key.append(reinterpret_cast<const char*>(&v), sizeof(v));
            }
        }(),
        ...);
}

/// The font name case-folded, as font names are compared.
void AppendFoldedName(std::string& key, const TQXUnicodeString& name)
{
    // Plain ASCII names skip the library call: "Arial" becomes "arial" by adding 32 to the
    // capital. For these characters the full folding gives the same result, so the two paths
    // agree.
    if (std::all_of(name.begin(), name.end(), [](char16_t c) { return c < 0x80; })) {
        const std::size_t at = key.size();
        key.resize(at + name.size() * sizeof(char16_t));
        char* out = key.data() + at;
        for (char16_t c : name) {
            const char16_t folded = c >= u'A' && c <= u'Z' ? char16_t(c + 32) : c;
            std::memcpy(out, &folded, sizeof(folded));
            out += sizeof(folded);
        }
        return;
    }
    // Folding can lengthen a name, as when a sharp s becomes "ss". Three units for each unit of
    // the name hold the longest folding, and one more leaves room for the terminator.
    TQXUnicodeString folded(name.size() * 3 + 1, u'\0');
    UErrorCode status = U_ZERO_ERROR;
    const int32_t length = u_strFoldCase(
        folded.data(), int32_t(folded.size()), name.data(), int32_t(name.size()), U_FOLD_CASE_DEFAULT, &status);
    // If folding fails, the name goes in as spelt, and the style is still found for the same
    // spelling.
    if (U_FAILURE(status))
        folded = name;
    else
        folded.resize(std::size_t(length));
    key.append(reinterpret_cast<const char*>(folded.data()), folded.size() * sizeof(char16_t));
}

/// What a text style equal to `s` shares with it, in every property that `SameTextStyle` compares.
std::string TextCandidateKey(const TFontInfo& s)
{
    std::string key;
    key.reserve(s.FontName.size() * sizeof(char16_t) + 15 * sizeof(std::int64_t));
    // This key may hold no property that SameTextStyle does not compare. A key finer than the
    // comparison would hide equal styles, while a coarser one just costs more comparisons, so
    // change the two together.
    ExactKeyOf(key, s.SizeDouble, s.Color, s.BackColor, s.Style.ToBits(), s.StyleEx.ToBits(), s.BiDiMode, s.Charset,
        s.CharScale, s.CharSpacing, s.SubSuperScriptType, s.VShift, s.UnderlineType, s.UnderlineColor,
        s.Options.Has(qxteoHidden), s.Protection.ToBits());
    // The name comes last and needs no terminator, since the values before it always take the same
    // number of bytes.
    AppendFoldedName(key, s.FontName);
    return key;
}

// Jump, the template links and the options other than qxteoHidden are not compared. A caller for
// whom Jump matters tests it itself, as FindStyleNo and AddedAsWanted do.
bool SameTextStyle(const TFontInfo& a, const TFontInfo& b)
{
    return a.SameFontName(b) && a.SizeDouble == b.SizeDouble && a.Color == b.Color && a.BackColor == b.BackColor
        && a.Style == b.Style && a.StyleEx == b.StyleEx && a.BiDiMode == b.BiDiMode && a.Charset == b.Charset
        && a.CharScale == b.CharScale && a.CharSpacing == b.CharSpacing && a.SubSuperScriptType == b.SubSuperScriptType
        && a.VShift == b.VShift && a.UnderlineType == b.UnderlineType && a.UnderlineColor == b.UnderlineColor
        && a.Options.Has(qxteoHidden) == b.Options.Has(qxteoHidden) && a.Protection == b.Protection;
}

// Kept at namespace scope because SideOf hands out references to it, which have to outlive the
// call.
const TQXRTFBorderSide NoSide;

/// The side of a border, or a side without a line when the border has none.
const TQXRTFBorderSide& SideOf(const TQXRTFParaBorder& border, TQXRTFSide side)
{
    const TQXRTFBorderSide* found = border.FindSide(side);
    return found ? *found : NoSide;
}

// On these sides inside and outside lie the other way round, so BorderRTF2QX exchanges its two
// thick kinds for them.
bool IsFarSide(TQXRTFSide side)
{
    return side == rtf_side_Right || side == rtf_side_Bottom;
}

// The views point at literals and stay valid after the return. A tab without a leader gives an
// empty view, which CompareTabs can match with an empty leader in the style.
fw::UnicodeView GetTabLeaderChar(TQXRTFTabLeader leader)
{
    switch (leader) {
    case rtf_tl_Dot:
        return u".";
    case rtf_tl_MiddleDot:
        return u"\u00B7";
    case rtf_tl_Hyphen:
        return u"-";
    case rtf_tl_Underline:
        return u"_";
    case rtf_tl_EqualSign:
        return u"=";
    default:
        return {};
    }
}

// A plain cast, so the two enums must number their alignments alike. The casts to TQXAlignment,
// TQXBiDiMode, TQXUnderlineType and TQXSubSuperScriptType in this file rest on the same rule.
TQXTabAlign GetQXTabAlign(TQXRTFTabAlign align)
{
    return TQXTabAlign(align);
}

/// The width in style units that the lines of a border kind take together.
int GetQXBorderTotalWidth(TQXBorderStyle style, int width, int internalWidth)
{
    switch (style) {
    case qxbSingle:
        return width;
    case qxbDouble:
        return 2 * width + internalWidth;
    case qxbTriple:
        return 3 * width + 2 * internalWidth;
    // Counted as three line widths round one gap: width 2 and internal width 1 give 3 * 2 + 1 = 7,
    // where a triple border gives 6 + 2 = 8.
    case qxbThickInside:
    case qxbThickOutside:
        return 3 * width + internalWidth;
    default:
        return 0;
    }
}

/// A border with offsets stays inside the indents and the spacing.
void AdjustIndents(TCustomQXParaInfo& style, const TQXRTFStyleBorder& border, const TQXRTFStyleBorder::TOffsets& o)
{
    // With a single line of width 3, d is 2. An offset of 5 then raises an indent of 4 to 7, while
    // an indent of 10 stays: the values only grow.
    const int d = GetQXBorderTotalWidth(border.Style, border.Width, border.InternalWidth) - 1;
    style.LeftIndent = std::max(style.LeftIndent, o.Left + d);
    style.RightIndent = std::max(style.RightIndent, o.Right + d);
    style.SetSpaceBefore(std::max(style.SpaceBefore(), o.Top + d));
    style.SetSpaceAfter(std::max(style.SpaceAfter(), o.Bottom + d));
}

// Equal paragraph styles. The wanted style is what the conversion makes of the paragraph, so a style made
// for a paragraph is found again for the same paragraph.

/// The last-line alignment only matters for justified and distributed text.
bool IsDefaultLastLineAlign(const TParaInfo& style)
{
    // The accepted values are those that ConvertParaStyleFromRTF writes: qxllaJustify for
    // distributed text and qxllaDefault for justified text.
    switch (style.Alignment) {
    case qxaJustify:
        return style.LastLineAlignment == qxllaDefault;
    case qxaDistribute:
        return style.LastLineAlignment == qxllaJustify;
    default:
        return true;
    }
}

// LineSpacing is a percentage or a length depending on its type, so equal numbers mean the same
// only when the types are equal too.
bool EqualLS(const TParaInfo& style, const TParaInfo& wanted)
{
    return style.LineSpacingType == wanted.LineSpacingType && style.LineSpacing == wanted.LineSpacing;
}

// Stops are paired by index, so the same stops in another order count as different. The count test
// first makes sure that Items(i) exists in both lists.
bool EqualTabs(const TQXTabInfos& a, const TQXTabInfos& b)
{
    if (a.Count() != b.Count())
        return false;
    for (int i = 0; i < a.Count(); ++i)
        if (a.Items(i)->Position() != b.Items(i)->Position() || a.Items(i)->Align != b.Items(i)->Align
            || a.Items(i)->Leader != b.Items(i)->Leader)
            return false;
    return true;
}

bool SameRect(const TQXRect& a, const TQXRect& b)
{
    return a.Left == b.Left && a.Top == b.Top && a.Right == b.Right && a.Bottom == b.Bottom;
}

bool EqualBorders(const TParaInfo& style, const TParaInfo& wanted)
{
    const TQXBorder& a = *style.Border();
    const TQXBorder& b = *wanted.Border();
    // When no border is wanted, widths, colours and offsets left in either style do not matter.
    if (b.Style == qxbNone)
        return a.Style == qxbNone;
    if (a.Style != b.Style || a.Width != b.Width || a.Color != b.Color)
        return false;
    // A single line has no gap. BorderRTF2QX still fills the internal width for it, so that value
    // must not split styles.
    if (a.Style != qxbSingle && a.InternalWidth != b.InternalWidth)
        return false;
    const TQXBooleanRect& va = *a.VisibleBorders();
    const TQXBooleanRect& vb = *b.VisibleBorders();
    if (va.Left != vb.Left || va.Top != vb.Top || va.Right != vb.Right || va.Bottom != vb.Bottom)
        return false;
    if (!SameRect(*a.BorderOffsets(), *b.BorderOffsets()))
        return false;
    // The background's offsets matter when the background has a colour. The conversion gives it
    // the offsets of the border, hence the comparison with the wanted border's offsets.
    return style.Background()->Color == 0 || SameRect(*b.BorderOffsets(), *style.Background()->BorderOffsets());
}

// Tabs, border, opacity and last-line alignment are tested here and not in ParaCandidateKey, so
// sharing a bucket is not yet equality. Opacity and last-line alignment are held against fixed
// values, as they are not taken from `wanted`.
bool SameParaStyle(const TParaInfo& style, const TParaInfo& wanted, bool realTabs)
{
    if (style.Alignment != wanted.Alignment || style.LeftIndent != wanted.LeftIndent
        || style.RightIndent != wanted.RightIndent || style.FirstIndent != wanted.FirstIndent
        || style.SpaceBefore() != wanted.SpaceBefore() || style.SpaceAfter() != wanted.SpaceAfter()
        || style.OutlineLevel != wanted.OutlineLevel || style.Background()->Color != wanted.Background()->Color
        || style.Background()->Opacity != 100000 || style.BiDiMode != wanted.BiDiMode
        || !(style.Options * ForbiddenParaOptions).IsEmpty() || style.Options != wanted.Options)
        return false;
    if (!EqualLS(style, wanted) || !IsDefaultLastLineAlign(style))
        return false;
    // With SpacesInTab() above 0 FindParaNo passes false, and a difference in tab stops alone does
    // not call for another style.
    if (realTabs && !EqualTabs(*style.Tabs(), *wanted.Tabs()))
        return false;
    return EqualBorders(style, wanted);
}

// Holds what decides the search in SameParaStyle, so equal keys have the same answer. It may be
// finer than the comparison: tabs are in the key even where the sheet ignores them, which costs a
// second search but gives the same style.
std::string ParaKey(const TParaInfo& p)
{
    std::string key;
    key.reserve(128);
    KeyOf(key, p.Alignment, p.LeftIndent, p.RightIndent, p.FirstIndent, p.SpaceBefore(), p.SpaceAfter(), p.OutlineLevel,
        p.Background()->Color, p.BiDiMode, p.Options.ToBits(), p.LineSpacingType, p.LineSpacing);
    for (int i = 0; i < p.Tabs()->Count(); ++i) {
        const TQXTabInfo& tab = *p.Tabs()->Items(i);
        KeyOf(key, tab.Position(), tab.Align, tab.Leader);
    }
    const TQXBorder& b = *p.Border();
    KeyOf(key, b.Style);
    // For a paragraph without a border ConvertParaStyleFromRTF leaves width, colour and offsets as
    // they were. Putting them in the key would tell equal paragraphs apart.
    if (b.Style != qxbNone) {
        const TQXBooleanRect& v = *b.VisibleBorders();
        const TQXRect& o = *b.BorderOffsets();
        KeyOf(
            key, b.Width, b.InternalWidth, b.Color, v.Left, v.Top, v.Right, v.Bottom, o.Left, o.Top, o.Right, o.Bottom);
    }
    return key;
}

/// What a paragraph style that `SameParaStyle` finds equal to `p` shares with it.
std::string ParaCandidateKey(const TParaInfo& p)
{
    std::string key;
    key.reserve(12 * sizeof(std::int64_t));
    // Tabs and border are left out because SameParaStyle compares them under conditions, and a
    // bucket has to contain each style that could match. SameParaStyle settles the rest.
    ExactKeyOf(key, p.Alignment, p.LeftIndent, p.RightIndent, p.FirstIndent, p.SpaceBefore(), p.SpaceAfter(),
        p.OutlineLevel, p.Background()->Color, p.BiDiMode, p.Options.ToBits(), p.LineSpacingType, p.LineSpacing);
    return key;
}

/// The styles of `list` that share `key`, in list order, after indexing those added since the last call;
/// null when none does. A list that became shorter is indexed anew.
template <class List, class KeyOfStyle>
const std::vector<int>* Candidates(std::unordered_map<std::string, std::vector<int>>& index, int& indexed,
    const List& list, KeyOfStyle keyOf, const std::string& key)
{
    // After a removal the stored numbers could name other styles or none, so the buckets are
    // thrown away as a whole.
    if (indexed > list.Count()) {
        index.clear();
        indexed = 0;
    }
    // `indexed` is the number of styles already in the buckets: at 3, with 5 in the list, styles 3
    // and 4 are added. Going upwards keeps each bucket sorted, so the first match found is the
    // lowest number.
    for (; indexed < list.Count(); ++indexed)
        index[keyOf(*list.Items(indexed))].push_back(indexed);
    // The result points into the map. Callers walk it at once, before another call could append to
    // the same vector.
    const auto found = index.find(key);
    return found == index.end() ? nullptr : &found->second;
}

// The closest paragraph style: scores in twips against the paragraph properties.

/// Line spacing given as a multiple of single spacing (240) in percent; in 64 bits, as it comes from the file.
int LineSpacingPercent(int lineSpacing)
{
    // 360 gives 36000 / 240 = 150. The division drops the fraction, so 250 gives 104.
    return int(std::int64_t(lineSpacing) * 100 / 240);
}

int CompareLS(const TParaInfo& style, const TQXRTFParaProperties& p, TQXStyle& qx)
{
    // Percent for a multiple, twips otherwise. A style whose line spacing is of the other sort
    // cannot be measured against this and gets -20000.
    const int lineSpacing = p.LineSpacingMulti ? LineSpacingPercent(p.LineSpacing) : p.LineSpacing;
    switch (style.LineSpacingType) {
    case qxlsPercent:
        return p.LineSpacingMulti ? QX_CompareInts(lineSpacing, style.LineSpacing, 5000) : -20000;
    case qxlsLineHeightAtLeast:
        if (p.LineSpacingMulti)
            return -20000;
        // The sign tells the kind: a negative value is an exact height, a positive one a minimum.
        // The wrong kind costs 15000, and the exact case below flips the sign, so -240 is compared
        // as 240 twips. Zero passes both tests.
        return lineSpacing < 0 ? -15000 : QX_CompareInts(lineSpacing, qx.GetAsTwips(style.LineSpacing), 333);
    case qxlsLineHeightExact:
        if (p.LineSpacingMulti)
            return -20000;
        return lineSpacing > 0 ? -15000 : QX_CompareInts(-lineSpacing, qx.GetAsTwips(style.LineSpacing), 333);
    default:
        return -20000;
    }
}

/// One side of the paragraph's border, converted on its own, against the style's border.
int CompareBorderSide(
    const TQXBorder& styleBorder, bool visible, const TQXRTFBorderSide& side, bool farSide, TQXStyle& qx)
{
    TQXBorderStyle kind = qxbNone;
    TQXStyleLength width = 0;
    TQXStyleLength internalWidth = 0;
    // The same conversion as for a new style, far side included, so a thick-thin line on the right
    // is compared with the kind that the import would give it there.
    BorderRTF2QX(side.BorderType, side.WidthEMU, kind, width, internalWidth, qx, farSide);
    const bool styleHasSide = styleBorder.Style != qxbNone && visible;
    // Where the paragraph has no line, a style without one gets 20000 and a style with one gets
    // nothing.
    if (kind == qxbNone)
        return styleHasSide ? 0 : 20000;
    if (!styleHasSide)
        return 0;
    // The 5000 is for having a line at all. Width, gap and colour then count by nearness, and an
    // equal kind adds 1000 more.
    int score = 5000 + QX_CompareInts(qx.GetAsTwips(width), qx.GetAsTwips(styleBorder.Width), 66)
        + QX_CompareInts(qx.GetAsTwips(internalWidth), qx.GetAsTwips(styleBorder.InternalWidth), 1000)
        + QX_CompareColors(styleBorder.Color, side.Color, 3333, 3000);
    if (kind == styleBorder.Style)
        score += 1000;
    return score;
}

/// Tab stops pair by position in the list; only a sheet that keeps real tabs compares them.
int CompareTabs(const TQXTabInfos& styleTabs, const TQXRTFTabList* tabs, TQXStyle& qx)
{
    if (qx.SpacesInTab() > 0)
        return 0;
    const int count = tabs ? tabs->Count() : 0;
    const int n = std::min(styleTabs.Count(), count);
    int score = 0;
    for (int i = 0; i < n; ++i) {
        const TQXRTFTab& tab = *tabs->Get(i);
        const TQXTabInfo& styleTab = *styleTabs.Items(i);
        score += QX_CompareInts(tab.PositionTW, qx.GetAsTwips(styleTab.Position()), 13);
        if (styleTab.Align == GetQXTabAlign(tab.Align))
            score += 100;
        if (styleTab.Leader == GetTabLeaderChar(tab.Leader))
            score += 50;
    }
    // A stop without a partner costs 400, on either side: 5 stops in the style against 3 in the
    // paragraph take off 800. A missing list counts as no stops.
    return score - 400 * (std::max(styleTabs.Count(), count) - n);
}

/// The border of a bordered paragraph against a style: the sides' spaces against the style's border and
/// background offsets, each side, and the tabs.
int CompareBorder(const TParaInfo& style, const TQXRTFParaProperties& p, TQXStyle& qx)
{
    // Called only for a paragraph with HasBorder(), so the pointer is used without a test.
    const TQXRTFParaBorder& sides = *p.FindBorder();
    int score = 0;
    // The spaces are scored twice, against the border and against the background, because the
    // conversion writes the same offsets to both.
    for (const TQXRect* offsets : {style.Border()->BorderOffsets(), style.Background()->BorderOffsets()}) {
        score += QX_CompareInts(SideOf(sides, rtf_side_Left).SpaceTw, qx.GetAsTwips(offsets->Left), 66);
        score += QX_CompareInts(SideOf(sides, rtf_side_Top).SpaceTw, qx.GetAsTwips(offsets->Top), 66);
        score += QX_CompareInts(SideOf(sides, rtf_side_Right).SpaceTw, qx.GetAsTwips(offsets->Right), 66);
        score += QX_CompareInts(SideOf(sides, rtf_side_Bottom).SpaceTw, qx.GetAsTwips(offsets->Bottom), 66);
    }
    const TQXBorder& border = *style.Border();
    const TQXBooleanRect& v = *border.VisibleBorders();
    const std::array<std::pair<TQXRTFSide, bool>, 4> order
        = {{{rtf_side_Left, v.Left}, {rtf_side_Top, v.Top}, {rtf_side_Right, v.Right}, {rtf_side_Bottom, v.Bottom}}};
    for (auto [side, visible] : order)
        score += CompareBorderSide(border, visible, SideOf(sides, side), IsFarSide(side), qx);
    return score + CompareTabs(*style.Tabs(), p.FindTabs(), qx);
}
} // namespace

// Border conversion

void BorderRTF2QX(TQXRTFBorderType borderType, int widthEMU, TQXBorderStyle& style, TQXStyleLength& width,
    TQXStyleLength& internalWidth, TQXStyle& qxStyle, bool farSide)
{
    // Set before the switch because the cases for no line and for a single line do not write it.
    internalWidth = qxStyle.StandardPixelsToUnits(1);
    // A kind without a width would convert to a line of no width. 3175 EMU is a quarter of a
    // point, at 12700 EMU to the point.
    if (borderType != rtf_brdr_None && widthEMU <= 0)
        widthEMU = 3175;
    const int w = widthEMU;
    auto emu = [&](double value) { return qxStyle.EMUToUnits(fw::Round(value)); };
    const TQXStyleLength t15 = qxStyle.TwipsToUnits(15);
    // The thick kinds are exchanged on the far sides: rtf_brdr_ThickThinSmall gives qxbThickInside
    // on the left and qxbThickOutside on the right.
    const TQXBorderStyle thickInside = farSide ? qxbThickOutside : qxbThickInside;
    const TQXBorderStyle thickOutside = farSide ? qxbThickInside : qxbThickOutside;
    switch (borderType) {
    case rtf_brdr_None:
        style = qxbNone;
        width = 0;
        break;
    case rtf_brdr_DoubleThickness:
        style = qxbSingle;
        width = emu(2.0 * w);
        break;
    case rtf_brdr_Hairline:
        style = qxbSingle;
        width = 1;
        break;
    case rtf_brdr_Double:
    case rtf_brdr_DoubleWavy:
        style = qxbDouble;
        width = internalWidth = emu(w);
        break;
    case rtf_brdr_Triple:
        style = qxbTriple;
        width = internalWidth = emu(w);
        break;
    case rtf_brdr_ThickThinSmall:
        style = thickInside;
        // `width` is the unit from which the lines are built, not the total. A w of 28575 gives
        // (28575 + 9525) / 3 = 12700 EMU, and the gap is fixed at 15 twips.
        width = emu((w + 9525) / 3.0);
        internalWidth = t15;
        break;
    case rtf_brdr_ThinThickSmall:
        style = thickOutside;
        width = emu((w + 9525) / 3.0);
        internalWidth = t15;
        break;
    case rtf_brdr_ThinThickThinSmall:
        style = qxbTriple;
        width = emu((w + 19050) / 3.0);
        internalWidth = t15;
        break;
    case rtf_brdr_ThickThinMed:
        style = thickInside;
        // In this size the gap grows with the border: a w of 25400 gives 12700 EMU for the line
        // and for the gap.
        width = internalWidth = emu(w / 2.0);
        break;
    case rtf_brdr_ThinThickMed:
        style = thickOutside;
        width = internalWidth = emu(w / 2.0);
        break;
    case rtf_brdr_ThinThickThinMed:
        style = qxbTriple;
        width = emu(2.0 * w / 3.0);
        internalWidth = emu(w);
        break;
    case rtf_brdr_ThickThinLarge:
        style = thickInside;
        // In the large kinds it is the other way round: the lines are fixed at 15 twips and the
        // width from the file becomes the gap.
        width = t15;
        internalWidth = emu(w);
        break;
    case rtf_brdr_ThinThickLarge:
        style = thickOutside;
        width = t15;
        internalWidth = emu(w);
        break;
    case rtf_brdr_ThinThickThinLarge:
        style = qxbTriple;
        width = t15;
        internalWidth = emu(w);
        break;
    // A kind not listed above still shows, as a single line of its own width.
    default:
        style = qxbSingle;
        width = emu(w);
        break;
    }
}

// Text styles

bool TQXRTFReaderProperties::AllowUseStyle(int styleNo, bool textStyle)
{
    // Without a handler each style is allowed. FindBestStyleNo and FindBestParaNo ask this; the
    // searches for an equal style do not.
    bool allow = true;
    if (OnAllowUseStyle)
        AskHost([&] { OnAllowUseStyle(styleNo, textStyle, allow); });
    return allow;
}

// Expects a freshly made style: qxteoHidden is included when needed but not taken away, and Jump,
// Standard and the template links are left to the caller. The result in symbolFontName is empty
// unless a symbol font was replaced.
void TQXRTFReaderProperties::ConvertTextStyleFromRTF(
    const TQXRTFCharProperties& charProps, TCustomQXFontInfo& textStyle, TQXUnicodeString& symbolFontName)
{
    textStyle.Style = charProps.Style();
    // A size of 0 becomes 1, because the vertical shift below is divided by it.
    textStyle.SizeDouble = static_cast<float>(charProps.SizeDouble() == 0 ? 1 : charProps.SizeDouble());
    textStyle.Color = charProps.Color;
    textStyle.BackColor = charProps.BackColor;
    TQXUnicodeString fontName;
    TQXFontCharset charset = 1;
    Reader->GetFontFromCharProps(charProps, fontName, charset);
    symbolFontName.clear();
    TQXKnownSymbolFont known;
    // When symbol fonts are converted, the default Unicode font takes the place of the font and
    // the old name goes out in symbolFontName. Otherwise the font stays and gets the symbol
    // charset, and FCharsetForUnicode is not applied to it.
    if (QX_GetKnownSymbolFont(fontName, known)) {
        if (FConvertSymbolFonts) {
            symbolFontName = fontName;
            fontName = QXDefaultLoadProperties->DefaultUnicodeSymbolFontName();
            charset = 0;
        } else
            charset = 2;
    } else {
        if (charset == 254 || charset == 77)
            charset = 0;
        if (FUseCharsetForUnicode)
            charset = FCharsetForUnicode;
    }
    textStyle.FontName = fontName;
    textStyle.Charset = charset;
    textStyle.CharScale = charProps.CharScaleX;
    // On a sheet in pixels, spacing of up to 6 twips in either direction becomes 0. From 7 twips
    // on, or in other units, it is converted.
    textStyle.CharSpacing = std::abs(charProps.CharSpacingTw) > 6 || FQXStyle->Units() != qxstuPixels
        ? FQXStyle->TwipsToUnits(charProps.CharSpacingTw)
        : 0;
    textStyle.SubSuperScriptType = TQXSubSuperScriptType(charProps.SScriptType);
    // The shift becomes a percentage of the size: 6 on a size of 24 gives 6 * 100 / 24 = 25.
    textStyle.VShift = fw::Round(charProps.VShiftPt * 100.0 / textStyle.SizeDouble);
    textStyle.StyleEx = {};
    if (charProps.StyleEx.Has(rtf_fs_AllCaps))
        textStyle.StyleEx.Include(qxfsAllCaps);
    textStyle.UnderlineType = TQXUnderlineType(charProps.UnderlineType);
    textStyle.UnderlineColor = charProps.UnderlineColor;
    if (charProps.Hidden)
        textStyle.Options.Include(qxteoHidden);
    // A document without a direction ignores the run's own, so runs that differ in nothing else
    // share a style.
    textStyle.BiDiMode = QXData->GetBiDiMode() != qxbdUnspecified ? TQXBiDiMode(charProps.BiDiMode) : qxbdUnspecified;
    textStyle.Protection = charProps.IsProtected ? ProtectedText : TQXProtectOptions{};
    // Called last, so the comparer gets a style with all the conversions above already made.
    if (StyleComparer)
        StyleComparer->AssignFromRTF(textStyle, charProps);
}

// ReturnStyleNo runs this for the wanted style and again for the added one. The protection of a
// note reference has to follow the conversion, which sets Protection itself, and the template link
// comes last.
void TQXRTFReaderProperties::MakeTextStyle(
    TFontInfo& textStyle, bool hypertext, bool noteRef, int paraNo, TQXUnicodeString& symbolFontName)
{
    textStyle.Standard = false;
    textStyle.Jump = hypertext;
    ConvertTextStyleFromRTF(*Reader->CurCharProps(), textStyle, symbolFontName);
    if (noteRef)
        textStyle.Protection = {qxprDoNotAutoSwitch};
    LinkTextStyleToTemplates(textStyle, hypertext, paraNo);
}

// Returns the position of the first matching style, or -1. The keys built on the way stay in
// `keys`, so that AddTextStyleToMemo can store an added style without building them again.
int TQXRTFReaderProperties::FindStyleNo(const TFontInfo& wanted, bool hypertext, TTextStyleKeys& keys)
{
    const bool byText = keys.ByText;
    auto matches = [&](int i) {
        const TFontInfo& style = *FQXStyle->TextStyles()->Items(i);
        if (!SameTextStyle(style, wanted))
            return false;
        // Hypertext needs a style with Jump. Plain text takes such a style only when
        // FUseHypertextStyles is on.
        if (!(hypertext ? style.Jump : (!style.Jump || FUseHypertextStyles)))
            return false;
        return !StyleComparer || StyleComparer->AreMatched(style, *Reader->CurCharProps());
    };
    const int count = FQXStyle->TextStyles()->Count();
    // The comparer judges by the reader's character properties and not by `wanted` alone, so its
    // answer cannot be stored under a key made from `wanted`. The keys stay empty on this path.
    if (StyleComparer) {
        for (int i = 0; i < count; ++i)
            if (matches(i))
                return i;
        return -1;
    }
    TStyleMemo& memo = Memo();
    // ByText is off when the run's own key already serves as the memo; a second entry for the same
    // run would gain nothing.
    if (byText) {
        keys.Text = TextKey(wanted);
        if (auto found = memo.TextStyles.find(keys.Text); found != memo.TextStyles.end())
            return found->second;
    }
    keys.Candidate = TextCandidateKey(wanted);
    const auto* candidates
        = Candidates(memo.TextCandidates, memo.TextIndexed, *FQXStyle->TextStyles(), TextCandidateKey, keys.Candidate);
    if (candidates)
        for (int i : *candidates)
            if (matches(i)) {
                if (byText)
                    memo.TextStyles.emplace(keys.Text, i);
                return i;
            }
    return -1;
}

// Converts the run to a temporary style and scores each allowed style against it. Nothing is added
// to the sheet or stored in the memo, so the whole list is walked for each call.
int TQXRTFReaderProperties::FindBestStyleNo(
    bool hypertext, bool noteRef, int /*paraNo*/, TQXUnicodeString& symbolFontName)
{
    const TQXRTFCharProperties& cp = *Reader->CurCharProps();
    auto text = fw::Make<TFontInfo>(nullptr);
    ConvertTextStyleFromRTF(cp, *text, symbolFontName);
    const int s = cp.SizeDouble() == 0 ? 1 : cp.SizeDouble();
    const bool hasDirection = QXData->GetBiDiMode() != qxbdUnspecified;
    // Style 0 is the answer when no style is allowed or none scores above 0. The test for a
    // greater score at the end lets the earlier style win a tie.
    int best = 0;
    int bestScore = 0;
    for (int i = 0; i < FQXStyle->TextStyles()->Count(); ++i) {
        const TFontInfo& style = *FQXStyle->TextStyles()->Items(i);
        if (!AllowUseStyle(i, true))
            continue;
        if (hypertext ? !style.Jump : (style.Jump && !FUseHypertextStyles))
            continue;
        int score = 0;
        if (style.SameFontName(*text))
            score += 10000;
        // An equal charset is worth 50000. If one of the two is 1, the default charset, it counts
        // as a partial match worth a quarter of that.
        if (style.Charset == text->Charset)
            score += 50000;
        else if (style.Charset == 1 || text->Charset == 1)
            score += 12500;
        if (hasDirection && style.BiDiMode == text->BiDiMode)
            score += 1000;
        if (style.Protection.Has(qxprModifyProtect) == cp.IsProtected)
            score += 90000;
        score += QX_CompareInts(s, fw::Round(style.SizeDouble), 5000);
        score += QX_CompareColors(style.Color, text->Color, 3333, 3000);
        score += QX_CompareColors(style.BackColor, text->BackColor, 10000, 50000);
        score += QX_CompareColors(style.UnderlineColor, text->UnderlineColor, 10000, 50000);
        if (style.StyleEx.Has(qxfsAllCaps) == text->StyleEx.Has(qxfsAllCaps))
            score += 50000;
        // Each of the four attributes is worth 50000 when equal, so a style that differs in bold
        // loses more than one with another font name, which is worth 10000.
        for (fw::TFontStyle fs : {fw::fsBold, fw::fsItalic, fw::fsUnderline, fw::fsStrikeOut})
            if (style.Style.Has(fs) == text->Style.Has(fs))
                score += 50000;
        if (style.Style.Has(fw::fsUnderline) && text->Style.Has(fw::fsUnderline)
            && style.UnderlineType != text->UnderlineType)
            score -= 25000;
        if (style.Style.IsEmpty() == text->Style.IsEmpty())
            score += 50000;
        // An equal scale gives 300, a difference of 50 gives 150, and a difference above 100
        // becomes negative.
        score += fw::Round((1 - std::abs(style.CharScale - text->CharScale) / 100.0) * 300);
        score += QX_CompareInts(cp.CharSpacingTw, FQXStyle->GetAsTwips(style.CharSpacing), 10000);
        if (style.Options.Has(qxteoHidden) == cp.Hidden)
            score += 5000;
        if (style.SubSuperScriptType == text->SubSuperScriptType)
            score += 50000;
        // The signs are those of the style's shift and of the text's shift in points: a shift too small
        // to make a percent still counts as a shift.
        if ((style.VShift > 0) == (cp.VShiftPt > 0) && (style.VShift < 0) == (cp.VShiftPt < 0))
            score += QX_CompareInts(style.VShift, fw::Round(cp.VShiftPt * 100.0 / s), 50000);
        else
            score -= 50000;
        // The division takes in what has been scored so far: 400000 becomes 100000. The points for
        // protection and the comparer's value are added afterwards and count in full.
        if (!style.StyleEx.IsEmpty())
            score /= 4;
        if (style.Protection == (noteRef ? TQXProtectOptions{qxprDoNotAutoSwitch} : TQXProtectOptions{}))
            score += 100000;
        if (StyleComparer)
            score += StyleComparer->SimilarityValue(style, cp);
        if (score > bestScore) {
            bestScore = score;
            best = i;
        }
    }
    return best;
}

bool TQXRTFReaderProperties::AddedAsWanted(int styleNo, const TFontInfo& wanted) const
{
    // The host's handler has run since the style was added and may have left a shorter list.
    if (styleNo >= FQXStyle->TextStyles()->Count())
        return false;
    const TFontInfo& added = *FQXStyle->TextStyles()->Items(styleNo);
    // The exact font name and Jump are tested on top of SameTextStyle because the memo key made
    // from `wanted` contains both.
    return added.FontName == wanted.FontName && added.Jump == wanted.Jump && SameTextStyle(added, wanted);
}

void TQXRTFReaderProperties::AddTextStyleToMemo(TTextStyleKeys keys, int styleNo)
{
    TStyleMemo& memo = Memo();
    if (keys.ByText)
        memo.TextStyles.emplace(std::move(keys.Text), styleNo);
    // The style may be put in its bucket directly only if it is the next one to index. Otherwise
    // styles before it would be skipped, so it is left to Candidates, which indexes the list from
    // TextIndexed on.
    if (memo.TextIndexed == styleNo) {
        memo.TextCandidates[std::move(keys.Candidate)].push_back(styleNo);
        ++memo.TextIndexed;
    }
}

bool TQXRTFReaderProperties::RunKey(bool hypertext, bool noteRef)
{
    TQXDataRootProperties* root = QXData->GetRootProperties();
    // A comparer can look at further character properties, and templates bring in the paragraph.
    // The values below would then not decide the style, so the caller falls back on the text key.
    if (StyleComparer || FStyleTemplateMap || (root && root->UseStyleTemplates))
        return false;
    // What `MakeTextStyle` reads without templates: the font as the reader resolves it and the
    // properties that `ConvertTextStyleFromRTF` converts. The settings it also reads hold for the read.
    const TQXRTFCharProperties& cp = *Reader->CurCharProps();
    TQXFontCharset charset = 1;
    Reader->GetFontFromCharProps(cp, FRunFontName, charset);
    // Every value fits 32 bits (colours as their bit patterns); one append keeps the key cheap to make.
    const std::int32_t values[] = {charset, std::int32_t(cp.Style().ToBits()), cp.SizeDouble(), std::int32_t(cp.Color),
        std::int32_t(cp.BackColor), cp.CharScaleX, cp.CharSpacingTw, cp.SScriptType, cp.VShiftPt,
        cp.StyleEx.Has(rtf_fs_AllCaps), cp.UnderlineType, std::int32_t(cp.UnderlineColor), cp.Hidden, cp.BiDiMode,
        cp.IsProtected, QXData->GetBiDiMode() != qxbdUnspecified, hypertext, noteRef};
    FRunKey.assign(reinterpret_cast<const char*>(values), sizeof(values));
    // The font name follows an array of fixed length, so it needs no mark of its own.
    FRunKey.append(reinterpret_cast<const char*>(FRunFontName.data()), FRunFontName.size() * sizeof(char16_t));
    return true;
}

int TQXRTFReaderProperties::ReturnStyleNo(bool noteRef, int paraNo, TQXUnicodeString& symbolFontName)
{
    if (FTextStyleMode == qxrsUseSpecified) {
        // No conversion runs in this mode, so a name left from an earlier call has to be cleared
        // here.
        symbolFontName.clear();
        return FStyleNo;
    }
    const bool hypertext = Reader->IsCurHypertext();
    if (FTextStyleMode == qxrsUseClosest)
        return FindBestStyleNo(hypertext, noteRef, paraNo, symbolFontName);
    TQXDataRootProperties* root = QXData->GetRootProperties();
    if (root && root->UseStyleTemplates) {
        auto wanted = DefQXFontInfoClass.Create(static_cast<fw::TCollection*>(nullptr));
        MakeTextStyle(*wanted, hypertext, noteRef, paraNo, symbolFontName);
        // FindTextStyle can add the style itself. A larger count afterwards is the sign that the
        // result is new and the host must be told.
        const int before = FQXStyle->TextStyles()->Count();
        const int result = FQXStyle->FindTextStyle(*wanted);
        if (FQXStyle->TextStyles()->Count() > before)
            AskHost([&] { CurrentQXData->AfterAddStyle(FQXStyle->TextStyles()->Items(result)); });
        return result;
    }
    const bool byRun = RunKey(hypertext, noteRef);
    if (byRun) {
        const auto& runs = Memo().RunStyles;
        if (auto found = runs.find(FRunKey); found != runs.end()) {
            // Stored next to the number because a hit skips the conversion that would otherwise
            // report the font name.
            symbolFontName = found->second.SymbolFontName;
            return found->second.StyleNo;
        }
    }
    auto wanted = fw::Make<TFontInfo>(nullptr);
    MakeTextStyle(*wanted, hypertext, noteRef, paraNo, symbolFontName);
    TTextStyleKeys keys;
    keys.ByText = !byRun;
    int result = FindStyleNo(*wanted, hypertext, keys);
    if (result < 0) {
        TFontInfo* added = FQXStyle->TextStyles()->Add();
        // The properties are converted again straight into the list's own item, whose class may be
        // another than that of `wanted`.
        MakeTextStyle(*added, hypertext, noteRef, paraNo, symbolFontName);
        result = FQXStyle->TextStyles()->Count() - 1;
        AskHost([&] { CurrentQXData->AfterAddStyle(added); });
        // The host's style class or its handler may have made the style otherwise than wanted; then the
        // next such run searches again, and the style is indexed by what it has become.
        if (!AddedAsWanted(result, *wanted))
            return result;
        // With a comparer FindStyleNo has built no keys, so there is nothing to store.
        if (!StyleComparer)
            AddTextStyleToMemo(std::move(keys), result);
    }
    // Reached for found and added styles alike, so the next run with this key skips both the
    // conversion and the search.
    if (byRun)
        Memo().RunStyles.emplace(FRunKey, TStyleMemo::TRunStyle{result, symbolFontName});
    return result;
}

// Paragraph styles

TQXRTFStyleBorder GetRTFBorder(const TQXRTFParaProperties& paraProps, TQXStyle& qxStyle)
{
    // Offsets stays unset when the paragraph has no border, and ConvertParaStyleFromRTF uses that
    // as its test before it touches FindBorder().
    TQXRTFStyleBorder result;
    if (!paraProps.HasBorder())
        return result;
    const TQXRTFParaBorder& sides = *paraProps.FindBorder();
    TQXRTFSide leading = rtf_side_Top;
    // A style has one kind, width and colour for the whole border, so the first side with a line
    // supplies them, in this order. With lines on the left and at the bottom, the left one leads;
    // the bottom one gives just its space and its visibility.
    for (TQXRTFSide side : {rtf_side_Top, rtf_side_Left, rtf_side_Bottom, rtf_side_Right})
        if (SideOf(sides, side).BorderType != rtf_brdr_None) {
            leading = side;
            break;
        }
    const TQXRTFBorderSide& lead = SideOf(sides, leading);
    BorderRTF2QX(
        lead.BorderType, lead.WidthEMU, result.Style, result.Width, result.InternalWidth, qxStyle, IsFarSide(leading));
    result.Color = lead.Color;
    result.Offsets = TQXRTFStyleBorder::TOffsets{qxStyle.TwipsToUnits(SideOf(sides, rtf_side_Left).SpaceTw),
        qxStyle.TwipsToUnits(SideOf(sides, rtf_side_Top).SpaceTw),
        qxStyle.TwipsToUnits(SideOf(sides, rtf_side_Right).SpaceTw),
        qxStyle.TwipsToUnits(SideOf(sides, rtf_side_Bottom).SpaceTw)};
    return result;
}

// The style may be one used for an earlier paragraph, so options and tabs are emptied before they
// are filled. AdjustIndents has to come last, as it needs the finished indents, spacing and
// offsets.
void TQXRTFReaderProperties::ConvertParaStyleFromRTF(const TQXRTFParaProperties& p, TCustomQXParaInfo& style)
{
    TQXStyle& qx = *FQXStyle;
    const TQXRTFStyleBorder border = GetRTFBorder(p, qx);
    style.Alignment = TQXAlignment(p.Alignment);
    style.LastLineAlignment = p.Alignment == rtf_al_Distribute ? qxllaJustify : qxllaDefault;
    style.LeftIndent = qx.TwipsToUnits(p.LeftIndentTw);
    style.RightIndent = qx.TwipsToUnits(p.RightIndentTw);
    // While a list marker waits, its level gives the first indent.
    style.FirstIndent = LastMarkerIndex >= 0 ? LastMarkerFirstIndent : qx.TwipsToUnits(p.FirstIndentTw);
    int spaceBefore = p.SpaceBeforeTw;
    int spaceAfter = p.SpaceAfterTw;
    // The extra space of the top and bottom lines is added in twips, so the sum is rounded once.
    // FindBestParaNo adds the same amounts.
    if (border.Offsets) {
        spaceBefore += SideOf(*p.FindBorder(), rtf_side_Top).GetAdditionalSpaceTw();
        spaceAfter += SideOf(*p.FindBorder(), rtf_side_Bottom).GetAdditionalSpaceTw();
    }
    style.SetSpaceBefore(qx.TwipsToUnits(spaceBefore));
    style.SetSpaceAfter(qx.TwipsToUnits(spaceAfter));
    style.OutlineLevel = p.OutlineLevel;
    style.BiDiMode = QXData->GetBiDiMode() != qxbdUnspecified ? TQXBiDiMode(p.BiDiMode) : qxbdUnspecified;
    if (p.LineSpacingMulti) {
        style.LineSpacingType = qxlsPercent;
        style.LineSpacing = LineSpacingPercent(p.LineSpacing);
    } else if (p.LineSpacing <= 0) {
        // A value of zero or below is an exact height with its sign turned: -480 means 480 twips.
        // Zero, or a height of no more than 3 pixels, becomes single spacing of 100 percent.
        const TQXStyleLength value = qx.TwipsToUnits(-p.LineSpacing);
        if (value > qx.StandardPixelsToUnits(3)) {
            style.LineSpacingType = qxlsLineHeightExact;
            style.LineSpacing = value;
        } else {
            style.LineSpacingType = qxlsPercent;
            style.LineSpacing = 100;
        }
    } else {
        style.LineSpacingType = qxlsLineHeightAtLeast;
        style.LineSpacing = qx.TwipsToUnits(p.LineSpacing);
    }
    style.Background()->Color = p.Color;
    style.Options = {};
    if (p.KeepLinesTogether)
        style.Options.Include(qxpaoKeepLinesTogether);
    if (p.KeepWithNext)
        style.Options.Include(qxpaoKeepWithNext);
    if (Reader->GetWidowOrphanControl(p))
        style.Options.Include(qxpaoWidowOrphanControl);
    style.Tabs()->Clear();
    if (const TQXRTFTabList* tabs = p.FindTabs())
        for (int i = 0; i < tabs->Count(); ++i) {
            const TQXRTFTab& rtfTab = *tabs->Get(i);
            TQXTabInfo* tab = style.Tabs()->Add();
            tab->Align = GetQXTabAlign(rtfTab.Align);
            tab->Leader = TQXUnicodeString(GetTabLeaderChar(rtfTab.Leader));
            tab->SetPosition(qx.TwipsToUnits(rtfTab.PositionTW));
        }
    TQXBorder& b = *style.Border();
    // Written without a border too, so that a reused style loses its old one. The width, colour
    // and offsets that remain are ignored by EqualBorders and ParaKey.
    b.Style = border.Style;
    if (!border.Offsets)
        return;
    b.Width = border.Width;
    b.InternalWidth = border.InternalWidth;
    b.Color = border.Color;
    const TQXRTFParaBorder& sides = *p.FindBorder();
    TQXBooleanRect& visible = *b.VisibleBorders();
    visible.Left = SideOf(sides, rtf_side_Left).BorderType != rtf_brdr_None;
    visible.Top = SideOf(sides, rtf_side_Top).BorderType != rtf_brdr_None;
    visible.Right = SideOf(sides, rtf_side_Right).BorderType != rtf_brdr_None;
    visible.Bottom = SideOf(sides, rtf_side_Bottom).BorderType != rtf_brdr_None;
    TQXRect& offsets = *b.BorderOffsets();
    offsets.Left = border.Offsets->Left;
    offsets.Top = border.Offsets->Top;
    offsets.Right = border.Offsets->Right;
    offsets.Bottom = border.Offsets->Bottom;
    // EqualBorders counts on the background having the same offsets as the border.
    style.Background()->BorderOffsets()->Assign(&offsets);
    AdjustIndents(style, border, *border.Offsets);
}

void TQXRTFReaderProperties::MakeParaStyle(TParaInfo& paraStyle)
{
    paraStyle.Standard = false;
    ConvertParaStyleFromRTF(*Reader->CurParaProps(), paraStyle);
    LinkParaStyleToTemplates(paraStyle);
}

// Looks in the memo, then in the bucket of candidates, and returns -1 if both fail; the caller
// then adds the style and stores its number.
int TQXRTFReaderProperties::FindParaNo(const TParaInfo& wanted)
{
    const bool realTabs = FQXStyle->SpacesInTab() <= 0;
    TStyleMemo& memo = Memo();
    const std::string key = ParaKey(wanted);
    // A hit is not compared again, so it holds only as long as the style keeps the properties it
    // was stored with.
    if (auto found = memo.ParaStyles.find(key); found != memo.ParaStyles.end())
        return found->second;
    const auto* candidates = Candidates(
        memo.ParaCandidates, memo.ParaIndexed, *FQXStyle->ParaStyles(), ParaCandidateKey, ParaCandidateKey(wanted));
    if (candidates)
        for (int i : *candidates)
            if (SameParaStyle(*FQXStyle->ParaStyles()->Items(i), wanted, realTabs)) {
                memo.ParaStyles.emplace(key, i);
                return i;
            }
    return -1;
}

// Scores the styles against the paragraph's own values in twips, without making a wanted style.
// Style 0 is returned when none is allowed or none scores above 0, and the earlier style wins a
// tie.
int TQXRTFReaderProperties::FindBestParaNo()
{
    const TQXRTFParaProperties& p = *Reader->CurParaProps();
    const TQXAlignment alignment = TQXAlignment(p.Alignment);
    const TQXBiDiMode direction = TQXBiDiMode(p.BiDiMode);
    const bool hasDirection = QXData->GetBiDiMode() != qxbdUnspecified;
    const bool border = p.HasBorder();
    const int spaceBeforeTw
        = p.SpaceBeforeTw + (border ? SideOf(*p.FindBorder(), rtf_side_Top).GetAdditionalSpaceTw() : 0);
    const int spaceAfterTw
        = p.SpaceAfterTw + (border ? SideOf(*p.FindBorder(), rtf_side_Bottom).GetAdditionalSpaceTw() : 0);
    const bool widowControl = Reader->GetWidowOrphanControl(p);
    TQXStyle& qx = *FQXStyle;
    int best = 0;
    int bestScore = 0;
    for (int i = 0; i < qx.ParaStyles()->Count(); ++i) {
        const TParaInfo& style = *qx.ParaStyles()->Items(i);
        if (!AllowUseStyle(i, false))
            continue;
        int score = 0;
        if (style.Alignment == alignment) {
            score += 50000;
            // The extra points go to the last-line alignment that the conversion would write for
            // these two alignments.
            if ((alignment == qxaJustify && style.LastLineAlignment == qxllaDefault)
                || (alignment == qxaDistribute && style.LastLineAlignment == qxllaJustify))
                score += 16666;
        }
        if (hasDirection && style.BiDiMode == direction)
            score += 10000;
        // This outweighs an equal alignment and an equal outline level together, 50000 each up to
        // here and below, but does not exclude the style if the others score lower still.
        if (!(style.Options * ForbiddenParaOptions).IsEmpty())
            score -= 100000;
        score += QX_CompareInts(p.LeftIndentTw, qx.GetAsTwips(style.LeftIndent), 66);
        score += QX_CompareInts(p.RightIndentTw, qx.GetAsTwips(style.RightIndent), 66);
        score += QX_CompareInts(p.FirstIndentTw, qx.GetAsTwips(style.FirstIndent), 66);
        score += QX_CompareInts(spaceBeforeTw, qx.GetAsTwips(style.SpaceBefore()), 66);
        score += QX_CompareInts(spaceAfterTw, qx.GetAsTwips(style.SpaceAfter()), 66);
        if (style.OutlineLevel == p.OutlineLevel)
            score += 50000;
        score += QX_CompareColors(style.Background()->Color, p.Color, 10000, 50000);
        if (style.Options.Has(qxpaoKeepLinesTogether) == p.KeepLinesTogether)
            score += 500;
        if (style.Options.Has(qxpaoKeepWithNext) == p.KeepWithNext)
            score += 500;
        if (style.Options.Has(qxpaoWidowOrphanControl) == widowControl)
            score += 500;
        score += CompareLS(style, p, qx);
        if (!border)
            score += style.Border()->Style == qxbNone ? 20000 : 0;
        else
            score += CompareBorder(style, p, qx);
        if (score > bestScore) {
            bestScore = score;
            best = i;
        }
    }
    return best;
}

// The object is held in FWantedPara and not made for each paragraph, so the reference must not be
// kept past the next call.
TParaInfo& TQXRTFReaderProperties::WantedParaStyle()
{
    return QXReuseNewParaStyle(FWantedPara, DefQXParaInfoClass);
}

int TQXRTFReaderProperties::ReturnParaNo_()
{
    if (FParaStyleMode == qxrsUseSpecified)
        return FParaNo;
    if (FParaStyleMode == qxrsUseClosest)
        return FindBestParaNo();
    TParaInfo* wanted = &WantedParaStyle();
    MakeParaStyle(*wanted);
    TQXDataRootProperties* root = QXData->GetRootProperties();
    if (root && root->UseStyleTemplates) {
        const int before = FQXStyle->ParaStyles()->Count();
        const int result = FQXStyle->FindParaStyle(*wanted);
        // As for text styles, a larger count shows that FindParaStyle has added the style and the
        // host has to hear of it.
        if (FQXStyle->ParaStyles()->Count() > before)
            AskHost([&] { CurrentQXData->AfterAddStyle(FQXStyle->ParaStyles()->Items(result)); });
        return result;
    }
    int result = FindParaNo(*wanted);
    if (result >= 0)
        return result;
    TParaInfo* added = FQXStyle->ParaStyles()->Add();
    added->Assign(wanted);
    added->Standard = false;
    result = FQXStyle->ParaStyles()->Count() - 1;
    // The key is made from the added style, so it describes what Assign produced. The buckets need
    // no update here: ParaIndexed is still below the count, and the next search indexes the new
    // style.
    Memo().ParaStyles.emplace(ParaKey(*added), result);
    AskHost([&] { CurrentQXData->AfterAddStyle(added); });
    return result;
}

int TQXRTFReaderProperties::GetEmptyParaNo(TQXAlignment alignment, int leftIndentTw)
{
    const bool plain = alignment == qxaLeft && leftIndentTw == 0;
    TStyleMemo& memo = Memo();
    // The memo has one slot, for left alignment without an indent. Other combinations are searched
    // each time.
    if (plain && memo.EmptyPara >= 0)
        return memo.EmptyPara;
    if (FParaStyleMode == qxrsUseSpecified)
        return FParaNo;
    if (FParaStyleMode == qxrsUseClosest)
        return 0;
    auto wanted = DefQXParaInfoClass.Create(static_cast<fw::TCollection*>(nullptr));
    wanted->Alignment = alignment;
    wanted->LeftIndent = FQXStyle->TwipsToUnits(leftIndentTw);
    wanted->RightIndent = 0;
    wanted->FirstIndent = 0;
    // The template is set before the search, so a style added below carries it as well.
    if (TQXDataRootProperties* root = QXData->GetRootProperties(); root && root->UseStyleTemplates)
        if (TQXStyleTemplate* normal = FQXStyle->StyleTemplates()->NormalStyleTemplate())
            wanted->StyleTemplateId = normal->GetId();
    const int result = FQXStyle->ParaStyles()->FindSuchStyle(0, *wanted, QXAllParaInfoProperties);
    int paraNo = result;
    if (paraNo < 0) {
        TParaInfo* added = FQXStyle->ParaStyles()->Add();
        added->Assign(wanted.get());
        added->Standard = false;
        paraNo = FQXStyle->ParaStyles()->Count() - 1;
        AskHost([&] { CurrentQXData->AfterAddStyle(added); });
    }
    if (plain)
        memo.EmptyPara = paraNo;
    return paraNo;
}

// Text style 0 serves unless templates are in use and the paragraph's template differs from the
// one style 0 is linked to. Then a copy of style 0 linked to that template is found or added.
// paraNo must be a valid position in the list.
int TQXRTFReaderProperties::GetEmptyStyleNo(int paraNo)
{
    if (FTextStyleMode == qxrsUseSpecified)
        return FStyleNo;
    if (FTextStyleMode == qxrsUseClosest)
        return 0;
    TQXDataRootProperties* root = QXData->GetRootProperties();
    if (!root || !root->UseStyleTemplates)
        return 0;
    const TQXStyleTemplateId paraTemplate = FQXStyle->ParaStyles()->Items(paraNo)->StyleTemplateId;
    if (FQXStyle->TextStyles()->Items(0)->ParaStyleTemplateId == paraTemplate)
        return 0;
    auto wanted = DefQXFontInfoClass.Create(static_cast<fw::TCollection*>(nullptr));
    wanted->Assign(FQXStyle->TextStyles()->Items(0));
    wanted->ParaStyleTemplateId = paraTemplate;
    const int before = FQXStyle->TextStyles()->Count();
    const int result = FQXStyle->FindTextStyle(*wanted);
    if (FQXStyle->TextStyles()->Count() > before)
        AskHost([&] { CurrentQXData->AfterAddStyle(FQXStyle->TextStyles()->Items(result)); });
    return result;
}

// A new paragraph gets a style of its own. At any other position the paragraph of the last item
// continues, or style 0 if there is no item yet.
int TQXRTFReaderProperties::ReturnParaNo(TQXRTFPosition position)
{
    if (position == rtf_ts_NewPara)
        return ReturnParaNo_();
    const TCustomQXItemInfo* last = LastItemBeforeInsertion();
    return last ? last->ParaNo : 0;
}

// Hyperlinks and merge fields

namespace {

/// The value of the switch `\letter` of a field instruction: quoted (to the next quotation mark that no
/// backslash escapes) or up to the next blank; none when the switch is missing. What stands between quotes
/// is a value, never a switch.
std::optional<TQXUnicodeString> SwitchValue(fw::UnicodeView extras, char16_t letter)
{
    bool quoted = false;
    // A switch needs a backslash, its letter and a blank, three characters, so one that ends the
    // text without a blank is not found.
    for (std::size_t i = 0; i + 2 < extras.size(); ++i) {
        // Skips the escaped character, so that an escaped quotation mark does not end the quoted
        // text.
        if (extras[i] == u'\\' && quoted) {
            ++i;
            continue;
        }
        if (extras[i] == u'"')
            quoted = !quoted;
        if (quoted || extras[i] != u'\\' || extras[i + 1] != letter || extras[i + 2] != u' ')
            continue;
        // In \l "a b" \o tip the letter l gives a b and the letter o gives tip.
        std::size_t j = i + 3;
        while (j < extras.size() && extras[j] == u' ')
            ++j;
        TQXUnicodeString result;
        if (j < extras.size() && extras[j] == u'"') {
            for (++j; j < extras.size() && extras[j] != u'"'; ++j) {
                // The backslash goes only before a quotation mark or another backslash; in "a\b"
                // it stays. If the closing mark is missing, the value runs to the end of the text.
                if (extras[j] == u'\\' && j + 1 < extras.size() && (extras[j + 1] == u'"' || extras[j + 1] == u'\\'))
                    ++j;
                result += extras[j];
            }
        } else
            for (; j < extras.size() && extras[j] != u' '; ++j)
                result += extras[j];
        // A switch with nothing after it gives an empty text, which callers can tell from a
        // missing switch.
        return result;
    }
    return std::nullopt;
}

/// "HYPERLINK target \l location \o tip": the target with the location appended after "#", as written.
void ExtractFieldsFromHyperlink(
    fw::UnicodeView code, TQXUnicodeString& target, TQXUnicodeString& hint, TQXUnicodeString& extras)
{
    // Appends to `target`, so the caller has to clear it first, as IsHypertext does.
    const TQXFieldCommandValue value = TCustomQXMSWordReader::GetFieldCommandValueEx(code, false);
    TQXUnicodeString rest(code);
    // StartIndex counts from 1, so 1 is taken off for erase. Cutting the target out keeps
    // SwitchValue from finding a switch inside it.
    if (value.StartIndex > 0)
        rest.erase(static_cast<std::size_t>(value.StartIndex - 1), static_cast<std::size_t>(value.Len));
    // Drops the nine letters of HYPERLINK; the minimum keeps substr in range when less is left.
    extras = fw::Trim(fw::UnicodeView(rest).substr(std::min<std::size_t>(9, rest.size())));
    // A backslash before a backslash or a quotation mark escapes it: the backslash goes.
    for (std::size_t i = 0; i < value.Value.size(); ++i) {
        const char16_t c = value.Value[i];
        if (c == u'\\' && i + 1 < value.Value.size() && (value.Value[i + 1] == u'\\' || value.Value[i + 1] == u'"'))
            target += value.Value[++i];
        else
            target += c;
    }
    if (auto tip = SwitchValue(extras, u'o'))
        hint = *tip;
    if (auto location = SwitchValue(extras, u'l')) {
        // With the target a.htm, the locations intro and #intro both give a.htm#intro.
        if (!location->starts_with(u"#"))
            location->insert(0, u"#");
        target += *location;
    }
}

/// "REF bookmark" and "PAGEREF bookmark" link to the bookmark.
void ExtractFieldsFromRef(fw::UnicodeView code, TQXUnicodeString& target)
{
    target = u"#" + TCustomQXMSWordReader::GetFieldCommandValue(code);
}

} // namespace

bool TQXRTFReaderProperties::IsHypertext(TQXUnicodeString& target, TQXUnicodeString& hint, TQXUnicodeString& extras)
{
    target.clear();
    hint.clear();
    extras.clear();
    TQXUnicodeString code;
    if (!Reader->GetCurHypertextFieldCode(code))
        return false;
    code = fw::Trim(code);
    if (!code.empty() && code[0] == u'\\')
        code.erase(0, 1);
    if (code.empty())
        return false;
    // Nine characters cover the longest keyword. Only this copy is put in upper case, so the
    // target and the bookmark keep their spelling.
    const TQXUnicodeString upper = fw::UpperCase(fw::UnicodeView(code).substr(0, 9));
    if (upper.starts_with(u"HYPERLINK")) {
        ExtractFieldsFromHyperlink(code, target, hint, extras);
        // Decoded before the base path is joined on, so BasePath itself is not decoded.
        if (!CurrentQXData->GetOptions().Has(qxoPercentEncodedURL))
            target = QX_DecodeURL(target, false);
        if (FBasePathLinks && !BasePath.empty())
            target = QXGetFullPath(target, BasePath);
        return true;
    }
    // Just the target is set here; hint and extras stay empty, and the base path is not applied to
    // a bookmark.
    if (upper.starts_with(u"REF") || upper.starts_with(u"PAGEREF")) {
        ExtractFieldsFromRef(code, target);
        return true;
    }
    return false;
}

bool TQXRTFReaderProperties::IsMergeField(TQXUnicodeString& fieldName)
{
    fieldName.clear();
    TQXUnicodeString code;
    if (!Reader->GetCurMergeFieldCode(code))
        return false;
    fieldName = TCustomQXMSWordReader::GetFieldCommandValue(fw::Trim(code));
    // A field without a name counts as no merge field, so NewReaderPicture does not ask the host
    // for an empty name.
    return !fieldName.empty();
}

} // namespace folian
