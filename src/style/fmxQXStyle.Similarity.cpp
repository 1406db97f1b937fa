/*
 * Reduces font and paragraph styles to hash keys and scores how alike two font styles are. The key
 * functions feed fields in a fixed order through one running hash, so equal fields give equal keys
 * while an equal key proves nothing. The scoring functions add a weight for each trait that
 * agrees, and the hyperlink-aware version starts from the total of the plain one.
 */
#include "style/fmxQXStyle.h"

#include "style/fmxQXMapWht.h"

namespace folian {

namespace {

/// `weight` when both or neither have `member`.
template <class S, class E> int SameMembership(const S& a, const S& b, E member, int weight)
{
    return a.Has(member) == b.Has(member) ? weight : 0;
}

/// Mixes values into a hash.
class KeyHash {
public:
    template <class T> KeyHash& operator<<(const T& value)
    {
        // The running hash is shifted into each step, so order counts: indents of 10 and 20
        // normally give another key than 20 and 10.
        FHash ^= std::hash<T>()(value) + 0x9E3779B97F4A7C15ull + (FHash << 6) + (FHash >> 2);
        return *this;
    }
    std::size_t Value() const { return FHash; }

private:
    std::size_t FHash = 0;
};

template <class E, int N> std::uint64_t Bits(const fw::Set<E, N>& set)
{
    // Members beyond the first raw word would not reach the key; that costs collisions, not wrong
    // inequality.
    return set.RawWord(0);
}

} // namespace

std::size_t TCustomQXFontInfo::EqualityKey() const
{
    // Font names compare caselessly by full folding, so they stay out of the key.
    KeyHash key;
    // Adding 0.0f turns a negative zero into a positive one, so sizes that compare equal hash
    // alike.
    key << SizeDouble + 0.0f << Charset << Bits(Style) << Bits(StyleEx) << VShift << EmptyWidth << Color << BackColor
        << HoverColor << HoverBackColor << HoverUnderlineColor << JumpCursor << Bits(Protection) << CharScale
        << CharSpacing << int(BiDiMode) << int(SubSuperScriptType) << int(UnderlineType) << UnderlineColor;
    return key.Value();
}

std::size_t TCustomQXParaInfo::EqualityKey() const
{
    KeyHash key;
    key << int(Alignment) << int(LastLineAlignment) << FirstIndent << LeftIndent << RightIndent << SpaceBefore()
        << SpaceAfter() << LineSpacing << int(LineSpacingType) << Bits(Options) << int(BiDiMode) << OutlineLevel;
    return key.Value();
}

int TCustomQXFontInfo::SimilarityValue(const TCustomQXInfo& value) const
{
    // Zero is not the lowest result: differing protection subtracts 100000 and can take a font
    // comparison below it.
    if (!value.InheritsFrom(TCustomQXFontInfo::StaticClass()))
        return 0;
    const auto& v = static_cast<const TCustomQXFontInfo&>(value);
    // A style outside a sheet is weighed as one in pixels; a weight of 0 (lengths too fine to count in
    // EMU) drops the spacing.
    const TQXStyle* sheet = GetQXStyle();
    int wht = QX_GetBaseComparisonWeight(sheet ? sheet->Units() : qxstuPixels);
    // Whole-number division: a base weight of 15 gives 66, and one above 1000 gives 0.
    int spacingWeight = wht > 0 ? 1000 / wht : 0;

    // Scores sum in 64 bits and saturate, since lengths from files can be extreme.
    std::int64_t score = QX_CompareFloat(v.SizeDouble, SizeDouble, 5000);
    score += QX_CompareInts(v.VShift, VShift, 1000);
    score += QX_CompareInts(v.EmptyWidth, EmptyWidth, 50000);
    score += QX_CompareInts(v.CharScale, CharScale, 300);
    score += QX_CompareInts(v.CharSpacing, CharSpacing, spacingWeight);
    score += QX_CompareColors(v.Color, Color, 3333, 3000);
    score += QX_CompareColors(v.BackColor, BackColor, 10000, 50000);
    if (v.BiDiMode == BiDiMode)
        score += 1000;
    if (v.SubSuperScriptType == SubSuperScriptType)
        score += 50000;
    if (fw::SameText(v.FontName, FontName))
        score += 10000;
    for (fw::TFontStyle fs : {fw::fsBold, fw::fsItalic, fw::fsUnderline, fw::fsStrikeOut})
        score += SameMembership(v.Style, Style, fs, 50000);
    score += SameMembership(v.StyleEx, StyleEx, qxfsOverline, 50000);
    score += SameMembership(v.StyleEx, StyleEx, qxfsAllCaps, 50000);
    // Having no style at all is a trait of its own. Bold against plain earns 150000 from the four
    // styles and nothing here; bold against italic earns 100000 there and 50000 here.
    bool plain = Style.IsEmpty() && StyleEx.IsEmpty();
    bool plainV = v.Style.IsEmpty() && v.StyleEx.IsEmpty();
    if (plain == plainV)
        score += 50000;
    if (v.Protection != Protection)
        score -= 100000;
    score += SameMembership(v.Options, Options, qxteoHTMLCode, 50000);
    score += SameMembership(v.Options, Options, qxteoRTFCode, 50000);
    // Both flags must agree to earn this weight once, unlike the HTML and RTF flags above, which
    // score separately.
    if (v.Options.Has(qxteoDocXCode) == Options.Has(qxteoDocXCode)
        && v.Options.Has(qxteoDocXInRunCode) == Options.Has(qxteoDocXInRunCode))
        score += 50000;
    score += SameMembership(v.Options, Options, qxteoHidden, 5000);
    if (v.Charset == Charset)
        score += 50000;
    else if (v.Charset == 1 || Charset == 1)
        score += 12500;
    return int(std::clamp<std::int64_t>(score, INT32_MIN, INT32_MAX));
}

int TFontInfo::SimilarityValue(const TCustomQXInfo& value) const
{
    int score = TCustomQXFontInfo::SimilarityValue(value);
    if (!value.InheritsFrom(TFontInfo::StaticClass()))
        return score;
    const auto& v = static_cast<const TFontInfo&>(value);
    // Hover traits count only between two hyperlinks; otherwise the plain font score stands.
    if (!(v.Jump && Jump))
        return score;
    // The base score may already sit at the limit of int, so the additions go through 64 bits
    // again.
    std::int64_t total = score;
    total += SameMembership(v.HoverEffects, HoverEffects, qxheUnderline, 10000);
    if (v.JumpCursor == JumpCursor)
        total += 5000;
    total += QX_CompareColors(v.HoverColor, HoverColor, 3333, 3000) / 2;
    total += QX_CompareColors(v.HoverBackColor, HoverBackColor, 10000, 50000) / 2;
    return int(std::clamp<std::int64_t>(total, INT32_MIN, INT32_MAX));
}

} // namespace folian
