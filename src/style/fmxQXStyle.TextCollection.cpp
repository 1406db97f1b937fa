/*
 * Gives access to the text styles of a collection by index, adds new ones and searches for a style
 * that fits. An index outside the collection yields one shared substitute style, built when first
 * needed, so a lookup with a bad index still returns an object. The searches prefer the given base
 * style, then scan from index 0, and return -1 when nothing fits; FindSuchStyleEx appends a new
 * style in that case. The FindStyleWith searches share one template that takes a criterion and the
 * properties in which the result may differ from the base.
 */
#include "style/fmxQXStyle.h"

#include "foundation/fmxQXCoordFuncs.h"

namespace folian {

TFontInfo* TFontInfos::Items(int index) const
{
    if (index >= 0 && index < Count())
        return static_cast<TFontInfo*>(TCollection::Items(index));
    return InvalidItem();
}

void TFontInfos::SetItem(int index, const TFontInfo& value)
{
    // Uses the base class's accessor, so a bad index is not redirected to the substitute style as
    // it would be by Items of this class.
    TCollection::Items(index)->Assign(&value);
}

TFontInfo* TFontInfos::Add()
{
    return static_cast<TFontInfo*>(TCollection::Add());
}

TFontInfo* TFontInfos::AddFont(
    fw::UnicodeView name, float size, fw::TAlphaColor color, fw::TAlphaColor backColor, fw::TFontStyles style)
{
    TFontInfo* result = Add();
    result->FontName = name;
    result->SetSize(size);
    result->Color = color;
    result->BackColor = backColor;
    result->Style = style;
    return result;
}

TFontInfo* TFontInfos::AddFontEx(fw::UnicodeView name, float size, fw::TAlphaColor color, fw::TAlphaColor backColor,
    fw::TFontStyles style, TQXFontCharset charset)
{
    TFontInfo* result = AddFont(name, size, color, backColor, style);
    result->Charset = charset;
    return result;
}

TFontInfo* TFontInfos::InvalidItem() const
{
    // The substitute is kept once built, so later changes to style 0 do not reach it until Dispose
    // drops it.
    if (!FInvalidItem) {
        fw::TPersistent* owner = GetOwner();
        // The static_cast below checks nothing, so an owner of an unrelated class has to raise
        // here. A null owner is accepted.
        if (owner && !owner->InheritsFrom(TQXStyle::StaticClass()))
            fw::RaiseInvalidCast(owner->ClassName(), TQXStyle::StaticClass()->Name);
        auto substitute = fw::Make<TErrFontInfo>(static_cast<TQXStyle*>(owner));
        // Copied before the colours are set, so that the copy cannot overwrite them.
        if (Count() > 0)
            substitute->Assign(TCollection::Items(0));
        // White on red, so that text of a style that does not exist shows.
        substitute->BackColor = 0xFFFF0000;
        substitute->Color = 0xFFFFFFFF;
        FInvalidItem = std::move(substitute);
    }
    return FInvalidItem.get();
}

void TFontInfos::SetInvalidItem(const TFontInfo& value)
{
    // Builds the substitute if there is none yet. The value may be the substitute itself, and then
    // there is nothing to copy.
    TFontInfo* substitute = InvalidItem();
    if (&value != substitute)
        substitute->Assign(&value);
}

void TFontInfos::Dispose()
{
    FInvalidItem.reset();
    TCustomQXInfos::Dispose();
}

// --- Finders

int TFontInfos::FindSuchStyle(int baseStyle, const TCustomQXFontInfo& style, TQXFontInfoProperties mask) const
{
    // The mask names what must match, while IsEqual takes what to ignore. A mask of qxfiSize alone
    // ignores everything but the size.
    const TQXFontInfoProperties ignoreList = QXAllFontInfoProperties - mask;
    // An index outside the collection would be compared through the substitute and could be returned.
    const bool validBase = baseStyle >= 0 && baseStyle < Count();
    if (validBase && style.IsEqual(*Items(baseStyle), ignoreList))
        return baseStyle;
    for (int i = 0; i < Count(); ++i)
        if (i != baseStyle && style.IsEqual(*Items(i), ignoreList))
            return i;
    return -1;
}

int TFontInfos::FindSuchStyleEx(int baseStyle, const TCustomQXFontInfo& style, TQXFontInfoProperties mask)
{
    int result = FindSuchStyle(baseStyle, style, mask);
    if (result >= 0)
        return result;
    TFontInfo* added = Add();
    added->Assign(&style);
    // Cleared after the copy, which may have brought over the flag of the given style.
    added->Standard = false;
    return Count() - 1;
}

/// The base style when it meets the criterion, else the first other style that meets it and equals the
/// base style but for the ignored properties; -1 for none.
template <class Criterion>
static int FindStyleWith(
    const TFontInfos& styles, int baseStyle, TQXFontInfoProperties ignoreList, const Criterion& criterion)
{
    const bool validBase = baseStyle >= 0 && baseStyle < styles.Count();
    // For an index outside the collection this is the substitute style. The candidates are then
    // compared with it, but its index is not returned.
    const TFontInfo& base = *styles.Items(baseStyle);
    if (validBase && criterion(base))
        return baseStyle;
    for (int i = 0; i < styles.Count(); ++i) {
        const TFontInfo& candidate = *styles.Items(i);
        if (i != baseStyle && criterion(candidate) && base.IsEqual(candidate, ignoreList))
            return i;
    }
    return -1;
}

int TFontInfos::FindStyleWithFont(int baseStyle, const fw::TFont& font) const
{
    // Charset and colour are ignored but not tested, so the style found may differ from the base
    // style in both.
    return FindStyleWith(*this, baseStyle,
        {qxfiFontName, qxfiSize, qxfiCharset, qxfiBold, qxfiItalic, qxfiUnderline, qxfiStrikeout, qxfiColor},
        [&](const TFontInfo& s) {
            return QXEqualFontSizes(s.Size(), font.Size()) && s.Style == font.Style() && s.FontName == font.Family();
        });
}

int TFontInfos::FindStyleWithFontSize(int baseStyle, float size) const
{
    return FindStyleWith(
        *this, baseStyle, qxfiSize, [&](const TFontInfo& s) { return QXEqualFontSizes(s.Size(), size); });
}

int TFontInfos::FindStyleWithColor(int baseStyle, fw::TAlphaColor color, fw::TAlphaColor backColor) const
{
    return FindStyleWith(*this, baseStyle, {qxfiColor, qxfiBackColor},
        [&](const TFontInfo& s) { return s.Color == color && s.BackColor == backColor; });
}

int TFontInfos::FindStyleWithFontName(int baseStyle, fw::UnicodeView fontName) const
{
    return FindStyleWith(*this, baseStyle, qxfiFontName, [&](const TFontInfo& s) { return s.FontName == fontName; });
}

int TFontInfos::FindStyleWithCharset(int baseStyle, TQXFontCharset charset) const
{
    return FindStyleWith(*this, baseStyle, qxfiCharset, [&](const TFontInfo& s) { return s.Charset == charset; });
}

int TFontInfos::FindStyleWithFontStyle(int baseStyle, fw::TFontStyles value, fw::TFontStyles mask) const
{
    struct StyleMember {
        fw::TFontStyle Style;
        TQXFontInfoProperty Member;
    };
    static constexpr StyleMember members[] = {{fw::fsBold, qxfiBold}, {fw::fsItalic, qxfiItalic},
        {fw::fsUnderline, qxfiUnderline}, {fw::fsStrikeOut, qxfiStrikeout}};
    // Only the font styles in the mask may differ from the base. With a mask of bold and italic
    // and a value of bold, the result is bold and not italic, and its underline and strikeout
    // equal those of the base.
    TQXFontInfoProperties ignoreList;
    for (const StyleMember& m : members)
        if (mask.Has(m.Style))
            ignoreList.Include(m.Member);
    return FindStyleWith(*this, baseStyle, ignoreList, [&](const TFontInfo& s) {
        for (fw::TFontStyle fs : mask)
            if (s.Style.Has(fs) != value.Has(fs))
                return false;
        return true;
    });
}

} // namespace folian
