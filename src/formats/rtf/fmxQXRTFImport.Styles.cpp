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
#include "style/fmxQXStyle.Templates.h"
#include "style/fmxQXStyle.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>

namespace folian {

TQXRTFReaderProperties::TStyleMemo& TQXRTFReaderProperties::Memo()
{
    auto& memo = FMemos[FQXStyle];
    if (!memo)
        memo = std::make_unique<TStyleMemo>();
    return *memo;
}

namespace {

constexpr TQXProtectOptions ProtectedText
    = {qxprStyleProtect, qxprModifyProtect, qxprDeleteProtect, qxprDoNotAutoSwitch, qxprSticking};
constexpr TQXParaOptions ForbiddenParaOptions = {qxpaoNoWrap, qxpaoReadOnly, qxpaoStyleProtect, qxpaoDoNotWantReturns};

/// Appends the values to a memo key.
template <class... V> void KeyOf(std::u16string& key, const V&... values)
{
    (
        [&] {
            if constexpr (std::is_convertible_v<V, fw::UnicodeView>) {
                key += fw::UnicodeView(values);
                key += u'\x1f';
            } else {
                const auto v = static_cast<std::int64_t>(values);
                key.append(reinterpret_cast<const char16_t*>(&v), sizeof(v) / sizeof(char16_t));
            }
        }(),
        ...);
}

std::u16string TextKey(const TFontInfo& s)
{
    std::u16string key;
    KeyOf(key, fw::LowerCase(s.FontName), std::lround(s.SizeDouble * 16), s.Color, s.BackColor, s.Style.ToBits(),
        s.StyleEx.ToBits(), s.BiDiMode, s.Charset, s.CharScale, s.CharSpacing, s.SubSuperScriptType, s.VShift,
        s.UnderlineType, s.UnderlineColor, s.Options.Has(qxteoHidden), s.Jump, s.Protection.ToBits());
    return key;
}

/// Mixes values into a bucket number.
std::uint64_t BucketOf(std::initializer_list<std::int64_t> values)
{
    std::uint64_t h = 0xCBF29CE484222325ull;
    for (std::int64_t v : values)
        h = (h ^ static_cast<std::uint64_t>(v)) * 0x100000001B3ull;
    return h;
}

/// Values that `SameTextStyle` compares exactly: styles that it finds the same share the bucket.
std::uint64_t TextBucket(const TFontInfo& s)
{
    return BucketOf({std::lround(s.SizeDouble * 16), s.Color, s.BackColor, std::int64_t(s.Style.ToBits())});
}

/// Values that `SameParaStyle` compares exactly: styles that it finds the same share the bucket.
std::uint64_t ParaBucket(const TParaInfo& s)
{
    return BucketOf({s.Alignment, s.LeftIndent, s.RightIndent, s.FirstIndent, s.SpaceBefore(), s.SpaceAfter()});
}

/// The first of the styles `0 <= i < count` in the bucket of `bucket` for which `matches(i)` holds; -1
/// for none. Styles added since the last search are put in their buckets first.
template <class Buckets, class Bucket, class Matches>
int FindInBuckets(Buckets& buckets, int count, std::uint64_t bucket, Bucket&& bucketOf, Matches&& matches)
{
    if (buckets.Count > count) {
        buckets.Styles.clear();
        buckets.Count = 0;
    }
    for (; buckets.Count < count; ++buckets.Count)
        buckets.Styles[bucketOf(buckets.Count)].push_back(buckets.Count);
    if (auto found = buckets.Styles.find(bucket); found != buckets.Styles.end())
        for (int i : found->second)
            if (matches(i))
                return i;
    return -1;
}

bool SameTextStyle(const TFontInfo& a, const TFontInfo& b)
{
    return a.SameFontName(b) && a.SizeDouble == b.SizeDouble && a.Color == b.Color && a.BackColor == b.BackColor
        && a.Style == b.Style && a.StyleEx == b.StyleEx && a.BiDiMode == b.BiDiMode && a.Charset == b.Charset
        && a.CharScale == b.CharScale && a.CharSpacing == b.CharSpacing && a.SubSuperScriptType == b.SubSuperScriptType
        && a.VShift == b.VShift && a.UnderlineType == b.UnderlineType && a.UnderlineColor == b.UnderlineColor
        && a.Options.Has(qxteoHidden) == b.Options.Has(qxteoHidden) && a.Protection == b.Protection;
}

bool SameTabs(const TQXTabInfos& a, const TQXTabInfos& b)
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

bool SameBorder(const TQXBorder& a, const TQXBorder& b, bool checkBackgroundOffsets, const TQXBackgroundRect& back)
{
    if (b.Style == qxbNone)
        return a.Style == qxbNone;
    if (a.Style != b.Style || a.Width != b.Width || a.Color != b.Color)
        return false;
    if (a.Style != qxbSingle && a.InternalWidth != b.InternalWidth)
        return false;
    const TQXBooleanRect& va = *a.VisibleBorders();
    const TQXBooleanRect& vb = *b.VisibleBorders();
    if (va.Left != vb.Left || va.Top != vb.Top || va.Right != vb.Right || va.Bottom != vb.Bottom)
        return false;
    if (!SameRect(*a.BorderOffsets(), *b.BorderOffsets()))
        return false;
    return !checkBackgroundOffsets || SameRect(*a.BorderOffsets(), *back.BorderOffsets());
}

bool SameParaStyle(const TParaInfo& style, const TParaInfo& wanted, TQXTabInfos* realTabs)
{
    if (style.Alignment != wanted.Alignment || style.LeftIndent != wanted.LeftIndent
        || style.RightIndent != wanted.RightIndent || style.FirstIndent != wanted.FirstIndent
        || style.SpaceBefore() != wanted.SpaceBefore() || style.SpaceAfter() != wanted.SpaceAfter()
        || style.OutlineLevel != wanted.OutlineLevel || style.Background()->Color != wanted.Background()->Color
        || style.Background()->Opacity != 100000 || style.BiDiMode != wanted.BiDiMode
        || !(style.Options * ForbiddenParaOptions).IsEmpty() || style.Options != wanted.Options
        || style.LineSpacingType != wanted.LineSpacingType || style.LineSpacing != wanted.LineSpacing
        || style.LastLineAlignment != wanted.LastLineAlignment)
        return false;
    if (realTabs && !SameTabs(*style.Tabs(), *wanted.Tabs()))
        return false;
    return SameBorder(*style.Border(), *wanted.Border(), style.Background()->Color != 0, *style.Background());
}

std::u16string ParaKey(const TParaInfo& p)
{
    std::u16string key;
    KeyOf(key, p.Alignment, p.LastLineAlignment, p.LeftIndent, p.RightIndent, p.FirstIndent, p.SpaceBefore(),
        p.SpaceAfter(), p.OutlineLevel, p.Background()->Color, p.BiDiMode, p.Options.ToBits(), p.LineSpacingType,
        p.LineSpacing);
    for (int i = 0; i < p.Tabs()->Count(); ++i) {
        const TQXTabInfo& tab = *p.Tabs()->Items(i);
        KeyOf(key, tab.Position(), tab.Align, tab.Leader);
    }
    const TQXBorder& b = *p.Border();
    KeyOf(key, b.Style);
    if (b.Style != qxbNone) {
        const TQXBooleanRect& v = *b.VisibleBorders();
        const TQXRect& o = *b.BorderOffsets();
        KeyOf(
            key, b.Width, b.InternalWidth, b.Color, v.Left, v.Top, v.Right, v.Bottom, o.Left, o.Top, o.Right, o.Bottom);
    }
    return key;
}

fw::UnicodeView TabLeader(TQXRTFTabLeader leader)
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

/// The border width in style units that the lines of a kind take together.
int TotalBorderWidth(TQXBorderStyle style, int width, int internalWidth)
{
    switch (style) {
    case qxbSingle:
        return width;
    case qxbDouble:
        return 2 * width + internalWidth;
    case qxbTriple:
        return 3 * width + 2 * internalWidth;
    case qxbThickInside:
    case qxbThickOutside:
        return 3 * width + internalWidth;
    default:
        return 0;
    }
}

} // namespace

// Border conversion

void BorderRTF2QX(TQXRTFBorderType borderType, int widthEMU, TQXBorderStyle& style, TQXStyleLength& width,
    TQXStyleLength& internalWidth, TQXStyle& qxStyle, bool farSide)
{
    internalWidth = qxStyle.StandardPixelsToUnits(1);
    if (borderType != rtf_brdr_None && widthEMU <= 0)
        widthEMU = 3175;
    const int w = widthEMU;
    auto emu = [&](double value) { return qxStyle.EMUToUnits(fw::Round(value)); };
    const TQXStyleLength t15 = qxStyle.TwipsToUnits(15);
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
    default:
        style = qxbSingle;
        width = emu(w);
        break;
    }
}

// Text styles

bool TQXRTFReaderProperties::AllowUseStyle(int styleNo, bool textStyle)
{
    bool allow = true;
    if (OnAllowUseStyle)
        OnAllowUseStyle(styleNo, textStyle, allow);
    return allow;
}

void TQXRTFReaderProperties::ConvertTextStyleFromRTF(
    const TQXRTFCharProperties& charProps, TCustomQXFontInfo& textStyle, TQXUnicodeString& symbolFontName)
{
    textStyle.Style = charProps.Style();
    textStyle.SizeDouble = static_cast<float>(charProps.SizeDouble() == 0 ? 1 : charProps.SizeDouble());
    textStyle.Color = charProps.Color;
    textStyle.BackColor = charProps.BackColor;
    TQXUnicodeString fontName;
    TQXFontCharset charset = 1;
    Reader->GetFontFromCharProps(charProps, fontName, charset);
    symbolFontName.clear();
    TQXKnownSymbolFont known;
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
    textStyle.CharSpacing = std::abs(charProps.CharSpacingTw) > 6 || FQXStyle->Units() != qxstuPixels
        ? FQXStyle->TwipsToUnits(charProps.CharSpacingTw)
        : 0;
    textStyle.SubSuperScriptType = TQXSubSuperScriptType(charProps.SScriptType);
    textStyle.VShift = fw::Round(charProps.VShiftPt * 100.0 / textStyle.SizeDouble);
    textStyle.StyleEx = {};
    if (charProps.StyleEx.Has(rtf_fs_AllCaps))
        textStyle.StyleEx.Include(qxfsAllCaps);
    textStyle.UnderlineType = TQXUnderlineType(charProps.UnderlineType);
    textStyle.UnderlineColor = charProps.UnderlineColor;
    if (charProps.Hidden)
        textStyle.Options.Include(qxteoHidden);
    textStyle.BiDiMode = QXData->GetBiDiMode() != qxbdUnspecified ? TQXBiDiMode(charProps.BiDiMode) : qxbdUnspecified;
    textStyle.Protection = charProps.IsProtected ? ProtectedText : TQXProtectOptions{};
    if (StyleComparer)
        StyleComparer->AssignFromRTF(textStyle, charProps);
}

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

int TQXRTFReaderProperties::FindStyleNo(bool hypertext, bool noteRef, int paraNo, TQXUnicodeString& symbolFontName)
{
    auto wanted = fw::Make<TFontInfo>(nullptr);
    MakeTextStyle(*wanted, hypertext, noteRef, paraNo, symbolFontName);
    auto matches = [&](int i) {
        const TFontInfo& style = *FQXStyle->TextStyles()->Items(i);
        if (!SameTextStyle(style, *wanted))
            return false;
        if (!(hypertext ? style.Jump : (!style.Jump || FUseHypertextStyles)))
            return false;
        return !StyleComparer || StyleComparer->AreMatched(style, *Reader->CurCharProps());
    };
    const int count = FQXStyle->TextStyles()->Count();
    if (StyleComparer) {
        for (int i = 0; i < count; ++i)
            if (matches(i))
                return i;
        return -1;
    }
    TStyleMemo& memo = Memo();
    const std::u16string key = TextKey(*wanted);
    if (auto found = memo.TextStyles.find(key); found != memo.TextStyles.end())
        return found->second;
    const int found = FindInBuckets(
        memo.TextBuckets, count, TextBucket(*wanted),
        [&](int i) { return TextBucket(*FQXStyle->TextStyles()->Items(i)); }, matches);
    if (found >= 0)
        memo.TextStyles.emplace(key, found);
    return found;
}

int TQXRTFReaderProperties::FindBestStyleNo(
    bool hypertext, bool noteRef, int /*paraNo*/, TQXUnicodeString& symbolFontName)
{
    const TQXRTFCharProperties& cp = *Reader->CurCharProps();
    auto text = fw::Make<TFontInfo>(nullptr);
    ConvertTextStyleFromRTF(cp, *text, symbolFontName);
    const int s = cp.SizeDouble() == 0 ? 1 : cp.SizeDouble();
    const bool hasDirection = QXData->GetBiDiMode() != qxbdUnspecified;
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
        for (fw::TFontStyle fs : {fw::fsBold, fw::fsItalic, fw::fsUnderline, fw::fsStrikeOut})
            if (style.Style.Has(fs) == text->Style.Has(fs))
                score += 50000;
        if (style.Style.Has(fw::fsUnderline) && text->Style.Has(fw::fsUnderline)
            && style.UnderlineType != text->UnderlineType)
            score -= 25000;
        if (style.Style.IsEmpty() == text->Style.IsEmpty())
            score += 50000;
        score += fw::Round((1 - std::abs(style.CharScale - text->CharScale) / 100.0) * 300);
        score += QX_CompareInts(cp.CharSpacingTw, FQXStyle->GetAsTwips(style.CharSpacing), 10000);
        if (style.Options.Has(qxteoHidden) == cp.Hidden)
            score += 5000;
        if (style.SubSuperScriptType == text->SubSuperScriptType)
            score += 50000;
        const int shift = fw::Round(cp.VShiftPt * 100.0 / s);
        if ((style.VShift > 0) == (shift > 0) && (style.VShift < 0) == (shift < 0))
            score += QX_CompareInts(style.VShift, shift, 50000);
        else
            score -= 50000;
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

int TQXRTFReaderProperties::ReturnStyleNo(bool noteRef, int paraNo, TQXUnicodeString& symbolFontName)
{
    if (FTextStyleMode == qxrsUseSpecified) {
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
        const int before = FQXStyle->TextStyles()->Count();
        const int result = FQXStyle->FindTextStyle(*wanted);
        if (FQXStyle->TextStyles()->Count() > before)
            CurrentQXData->AfterAddStyle(FQXStyle->TextStyles()->Items(result));
        return result;
    }
    int result = FindStyleNo(hypertext, noteRef, paraNo, symbolFontName);
    if (result >= 0)
        return result;
    TFontInfo* added = FQXStyle->TextStyles()->Add();
    MakeTextStyle(*added, hypertext, noteRef, paraNo, symbolFontName);
    result = FQXStyle->TextStyles()->Count() - 1;
    if (!StyleComparer)
        Memo().TextStyles.emplace(TextKey(*added), result);
    CurrentQXData->AfterAddStyle(added);
    return result;
}

// Paragraph styles

void TQXRTFReaderProperties::ConvertParaStyleFromRTF(const TQXRTFParaProperties& p, TCustomQXParaInfo& style)
{
    TQXStyle& qx = *FQXStyle;
    style.Alignment = TQXAlignment(p.Alignment);
    style.LastLineAlignment = p.Alignment == rtf_al_Distribute ? qxllaJustify : qxllaDefault;
    style.LeftIndent = qx.TwipsToUnits(p.LeftIndentTw);
    style.RightIndent = qx.TwipsToUnits(p.RightIndentTw);
    // While a list marker waits, its level gives the first indent.
    style.FirstIndent = LastMarkerIndex >= 0 ? LastMarkerFirstIndent : qx.TwipsToUnits(p.FirstIndentTw);
    int spaceBefore = p.SpaceBeforeTw;
    int spaceAfter = p.SpaceAfterTw;
    const bool border = p.HasBorder();
    if (border) {
        TQXRTFParaBorder copy = *p.FindBorder();
        spaceBefore += copy.GetSides(rtf_side_Top).GetAdditionalSpaceTw();
        spaceAfter += copy.GetSides(rtf_side_Bottom).GetAdditionalSpaceTw();
    }
    style.SetSpaceBefore(qx.TwipsToUnits(spaceBefore));
    style.SetSpaceAfter(qx.TwipsToUnits(spaceAfter));
    style.OutlineLevel = p.OutlineLevel;
    style.BiDiMode = QXData->GetBiDiMode() != qxbdUnspecified ? TQXBiDiMode(p.BiDiMode) : qxbdUnspecified;
    if (p.LineSpacingMulti) {
        style.LineSpacingType = qxlsPercent;
        style.LineSpacing = p.LineSpacing * 100 / 240;
    } else if (p.LineSpacing <= 0) {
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
            tab->Align = TQXTabAlign(rtfTab.Align);
            tab->Leader = TQXUnicodeString(TabLeader(rtfTab.Leader));
            tab->SetPosition(qx.TwipsToUnits(rtfTab.PositionTW));
        }
    TQXBorder& b = *style.Border();
    b.Style = qxbNone;
    if (!border)
        return;
    // The leading side gives the kind, width and colour; each side with a line is visible.
    TQXRTFParaBorder sides = *p.FindBorder();
    TQXRTFSide leading = rtf_side_Top;
    for (TQXRTFSide side : {rtf_side_Top, rtf_side_Left, rtf_side_Bottom, rtf_side_Right})
        if (sides.GetSides(side).BorderType != rtf_brdr_None) {
            leading = side;
            break;
        }
    const TQXRTFBorderSide& lead = sides.GetSides(leading);
    TQXBorderStyle borderStyle = qxbNone;
    TQXStyleLength width = 0;
    TQXStyleLength internalWidth = 0;
    BorderRTF2QX(lead.BorderType, lead.WidthEMU, borderStyle, width, internalWidth, qx,
        leading == rtf_side_Right || leading == rtf_side_Bottom);
    b.Style = borderStyle;
    b.Width = width;
    b.InternalWidth = internalWidth;
    b.Color = lead.Color;
    TQXBooleanRect& visible = *b.VisibleBorders();
    visible.Left = sides.GetSides(rtf_side_Left).BorderType != rtf_brdr_None;
    visible.Top = sides.GetSides(rtf_side_Top).BorderType != rtf_brdr_None;
    visible.Right = sides.GetSides(rtf_side_Right).BorderType != rtf_brdr_None;
    visible.Bottom = sides.GetSides(rtf_side_Bottom).BorderType != rtf_brdr_None;
    TQXRect& offsets = *b.BorderOffsets();
    offsets.Left = qx.TwipsToUnits(sides.GetSides(rtf_side_Left).SpaceTw);
    offsets.Top = qx.TwipsToUnits(sides.GetSides(rtf_side_Top).SpaceTw);
    offsets.Right = qx.TwipsToUnits(sides.GetSides(rtf_side_Right).SpaceTw);
    offsets.Bottom = qx.TwipsToUnits(sides.GetSides(rtf_side_Bottom).SpaceTw);
    style.Background()->BorderOffsets()->Assign(&offsets);
    // The border fits inside the indents and spacing.
    const int d = TotalBorderWidth(borderStyle, width, internalWidth) - 1;
    style.LeftIndent = std::max(style.LeftIndent, offsets.Left + d);
    style.RightIndent = std::max(style.RightIndent, offsets.Right + d);
    style.SetSpaceBefore(std::max(style.SpaceBefore(), offsets.Top + d));
    style.SetSpaceAfter(std::max(style.SpaceAfter(), offsets.Bottom + d));
}

int TQXRTFReaderProperties::FindParaNo(const TParaInfo& wanted)
{
    TQXTabInfos* realTabs = FQXStyle->SpacesInTab() <= 0 ? wanted.Tabs() : nullptr;
    TStyleMemo& memo = Memo();
    const std::u16string key = ParaKey(wanted);
    if (auto found = memo.ParaStyles.find(key); found != memo.ParaStyles.end())
        return found->second;
    TParaInfos& styles = *FQXStyle->ParaStyles();
    const int found = FindInBuckets(
        memo.ParaBuckets, styles.Count(), ParaBucket(wanted), [&](int i) { return ParaBucket(*styles.Items(i)); },
        [&](int i) { return SameParaStyle(*styles.Items(i), wanted, realTabs); });
    if (found >= 0)
        memo.ParaStyles.emplace(key, found);
    return found;
}

int TQXRTFReaderProperties::FindBestParaNo()
{
    const TQXRTFParaProperties& p = *Reader->CurParaProps();
    auto wanted = fw::Make<TParaInfo>(nullptr);
    ConvertParaStyleFromRTF(p, *wanted);
    const int lineSpacing = p.LineSpacingMulti ? p.LineSpacing * 100 / 240 : p.LineSpacing;
    const bool hasDirection = QXData->GetBiDiMode() != qxbdUnspecified;
    const bool border = p.HasBorder();
    TQXStyle& qx = *FQXStyle;
    int best = 0;
    int bestScore = 0;
    for (int i = 0; i < qx.ParaStyles()->Count(); ++i) {
        const TParaInfo& style = *qx.ParaStyles()->Items(i);
        if (!AllowUseStyle(i, false))
            continue;
        int score = 0;
        if (style.Alignment == wanted->Alignment) {
            score += 50000;
            if ((style.Alignment == qxaJustify && style.LastLineAlignment == qxllaDefault)
                || (style.Alignment == qxaDistribute && style.LastLineAlignment == qxllaJustify))
                score += 16666;
        }
        if (hasDirection && style.BiDiMode == wanted->BiDiMode)
            score += 10000;
        if (!(style.Options * ForbiddenParaOptions).IsEmpty())
            score -= 100000;
        score += QX_CompareInts(p.LeftIndentTw, qx.GetAsTwips(style.LeftIndent), 66);
        score += QX_CompareInts(p.RightIndentTw, qx.GetAsTwips(style.RightIndent), 66);
        score += QX_CompareInts(p.FirstIndentTw, qx.GetAsTwips(style.FirstIndent), 66);
        score += QX_CompareInts(qx.GetAsTwips(wanted->SpaceBefore()), qx.GetAsTwips(style.SpaceBefore()), 66);
        score += QX_CompareInts(qx.GetAsTwips(wanted->SpaceAfter()), qx.GetAsTwips(style.SpaceAfter()), 66);
        if (style.OutlineLevel == p.OutlineLevel)
            score += 50000;
        score += QX_CompareColors(style.Background()->Color, p.Color, 10000, 50000);
        if (style.Options.Has(qxpaoKeepLinesTogether) == p.KeepLinesTogether)
            score += 500;
        if (style.Options.Has(qxpaoKeepWithNext) == p.KeepWithNext)
            score += 500;
        if (style.Options.Has(qxpaoWidowOrphanControl) == Reader->GetWidowOrphanControl(p))
            score += 500;
        switch (style.LineSpacingType) {
        case qxlsPercent:
            score += p.LineSpacingMulti ? QX_CompareInts(lineSpacing, style.LineSpacing, 5000) : -20000;
            break;
        case qxlsLineHeightAtLeast:
            score += p.LineSpacingMulti ? -20000
                : lineSpacing < 0       ? -15000
                                        : QX_CompareInts(lineSpacing, qx.GetAsTwips(style.LineSpacing), 333);
            break;
        case qxlsLineHeightExact:
            score += p.LineSpacingMulti ? -20000
                : lineSpacing > 0       ? -15000
                                        : QX_CompareInts(-lineSpacing, qx.GetAsTwips(style.LineSpacing), 333);
            break;
        default:
            score -= 20000;
            break;
        }
        if (!border) {
            if (style.Border()->Style == qxbNone)
                score += 20000;
        } else {
            const TQXRect& offsets = *wanted->Border()->BorderOffsets();
            const TQXRect& so = *style.Border()->BorderOffsets();
            const TQXRect& bo = *style.Background()->BorderOffsets();
            for (const TQXRect* other : {&so, &bo}) {
                score += QX_CompareInts(qx.GetAsTwips(offsets.Left), qx.GetAsTwips(other->Left), 66);
                score += QX_CompareInts(qx.GetAsTwips(offsets.Top), qx.GetAsTwips(other->Top), 66);
                score += QX_CompareInts(qx.GetAsTwips(offsets.Right), qx.GetAsTwips(other->Right), 66);
                score += QX_CompareInts(qx.GetAsTwips(offsets.Bottom), qx.GetAsTwips(other->Bottom), 66);
            }
            TQXRTFParaBorder sides = *p.FindBorder();
            const TQXBorder& sb = *style.Border();
            const TQXBooleanRect& v = *sb.VisibleBorders();
            const std::array<std::pair<TQXRTFSide, bool>, 4> order = {{{rtf_side_Left, v.Left}, {rtf_side_Top, v.Top},
                {rtf_side_Right, v.Right}, {rtf_side_Bottom, v.Bottom}}};
            for (auto [side, visible] : order) {
                const TQXRTFBorderSide& s = sides.GetSides(side);
                TQXBorderStyle bs = qxbNone;
                TQXStyleLength w = 0;
                TQXStyleLength iw = 0;
                BorderRTF2QX(
                    s.BorderType, s.WidthEMU, bs, w, iw, qx, side == rtf_side_Right || side == rtf_side_Bottom);
                if (bs != qxbNone) {
                    if (sb.Style != qxbNone && visible) {
                        score += 5000 + QX_CompareInts(qx.GetAsTwips(w), qx.GetAsTwips(sb.Width), 66)
                            + QX_CompareInts(qx.GetAsTwips(iw), qx.GetAsTwips(sb.InternalWidth), 1000)
                            + QX_CompareColors(sb.Color, s.Color, 3333, 3000);
                        if (bs == sb.Style)
                            score += 1000;
                    }
                } else if (sb.Style == qxbNone || !visible)
                    score += 20000;
            }
            if (qx.SpacesInTab() <= 0) {
                const TQXTabInfos& a = *style.Tabs();
                const TQXTabInfos& b = *wanted->Tabs();
                const int n = std::min(a.Count(), b.Count());
                for (int t = 0; t < n; ++t) {
                    score += QX_CompareInts(
                        qx.GetAsTwips(b.Items(t)->Position()), qx.GetAsTwips(a.Items(t)->Position()), 13);
                    if (a.Items(t)->Align == b.Items(t)->Align)
                        score += 100;
                    if (a.Items(t)->Leader == b.Items(t)->Leader)
                        score += 50;
                }
                score -= 400 * (std::max(a.Count(), b.Count()) - n);
            }
        }
        if (score > bestScore) {
            bestScore = score;
            best = i;
        }
    }
    return best;
}

int TQXRTFReaderProperties::ReturnParaNo_()
{
    if (FParaStyleMode == qxrsUseSpecified)
        return FParaNo;
    if (FParaStyleMode == qxrsUseClosest)
        return FindBestParaNo();
    auto wanted = DefQXParaInfoClass.Create(static_cast<fw::TCollection*>(nullptr));
    wanted->Standard = false;
    ConvertParaStyleFromRTF(*Reader->CurParaProps(), *wanted);
    LinkParaStyleToTemplates(*wanted);
    TQXDataRootProperties* root = QXData->GetRootProperties();
    if (root && root->UseStyleTemplates) {
        const int before = FQXStyle->ParaStyles()->Count();
        const int result = FQXStyle->FindParaStyle(*wanted);
        if (FQXStyle->ParaStyles()->Count() > before)
            CurrentQXData->AfterAddStyle(FQXStyle->ParaStyles()->Items(result));
        return result;
    }
    int result = FindParaNo(*wanted);
    if (result >= 0)
        return result;
    TParaInfo* added = FQXStyle->ParaStyles()->Add();
    added->Assign(wanted.get());
    added->Standard = false;
    result = FQXStyle->ParaStyles()->Count() - 1;
    Memo().ParaStyles.emplace(ParaKey(*added), result);
    CurrentQXData->AfterAddStyle(added);
    return result;
}

int TQXRTFReaderProperties::GetEmptyParaNo(TQXAlignment alignment, int leftIndentTw)
{
    const bool plain = alignment == qxaLeft && leftIndentTw == 0;
    TStyleMemo& memo = Memo();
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
        CurrentQXData->AfterAddStyle(added);
    }
    if (plain)
        memo.EmptyPara = paraNo;
    return paraNo;
}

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
        CurrentQXData->AfterAddStyle(FQXStyle->TextStyles()->Items(result));
    return result;
}

int TQXRTFReaderProperties::ReturnParaNo(TQXRTFPosition position)
{
    if (position == rtf_ts_NewPara)
        return ReturnParaNo_();
    const TCustomQXItemInfo* last = LastItemBeforeInsertion();
    return last ? last->ParaNo : 0;
}

// Hyperlinks and merge fields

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
    const TQXUnicodeString upper = fw::UpperCase(fw::UnicodeView(code).substr(0, 9));
    if (upper.starts_with(u"HYPERLINK")) {
        const TQXFieldCommandValue value = TCustomQXMSWordReader::GetFieldCommandValueEx(code, false);
        TQXUnicodeString rest = code;
        if (value.StartIndex > 0)
            rest.erase(static_cast<std::size_t>(value.StartIndex - 1), static_cast<std::size_t>(value.Len));
        extras = fw::Trim(fw::UnicodeView(rest).substr(std::min<std::size_t>(9, rest.size())));
        // A backslash before a backslash or a quotation mark escapes it: the backslash goes.
        for (std::size_t i = 0; i < value.Value.size(); ++i) {
            const char16_t c = value.Value[i];
            if (c == u'\\' && i + 1 < value.Value.size() && (value.Value[i + 1] == u'\\' || value.Value[i + 1] == u'"'))
                target += value.Value[++i];
            else
                target += c;
        }
        // The switches \o (screen tip) and \l (location).
        auto switchValue = [&](char16_t letter) -> std::optional<TQXUnicodeString> {
            for (std::size_t i = 0; i + 2 < extras.size(); ++i) {
                if (extras[i] != u'\\' || extras[i + 1] != letter || extras[i + 2] != u' ')
                    continue;
                std::size_t j = i + 3;
                while (j < extras.size() && extras[j] == u' ')
                    ++j;
                TQXUnicodeString result;
                if (j < extras.size() && extras[j] == u'"') {
                    for (++j; j < extras.size() && extras[j] != u'"'; ++j) {
                        if (extras[j] == u'\\' && j + 1 < extras.size()
                            && (extras[j + 1] == u'"' || extras[j + 1] == u'\\'))
                            ++j;
                        result += extras[j];
                    }
                } else
                    for (; j < extras.size() && extras[j] != u' '; ++j)
                        result += extras[j];
                return result;
            }
            return std::nullopt;
        };
        if (auto tip = switchValue(u'o'))
            hint = *tip;
        if (auto location = switchValue(u'l')) {
            if (!location->starts_with(u"#"))
                location->insert(0, u"#");
            target += *location;
        }
        if (!CurrentQXData->GetOptions().Has(qxoPercentEncodedURL))
            target = QX_DecodeURL(target, false);
        if (FBasePathLinks && !BasePath.empty())
            target = QXGetFullPath(target, BasePath);
        return true;
    }
    if (upper.starts_with(u"REF") || upper.starts_with(u"PAGEREF")) {
        target = u"#" + TCustomQXMSWordReader::GetFieldCommandValue(code);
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
    return !fieldName.empty();
}

} // namespace folian
