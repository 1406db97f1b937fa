// Numbered and bulleted paragraphs: the list marker at the start of each, the list styles that the
// markers use (found or made), and the indents and marker font of a new list style, which follow the
// first paragraph of each level.

#include "formats/rtf/fmxQXRTFImport.h"

#include "document/fmxCQXData.h"
#include "formats/rtf/fmxQXRTF.PropertyValues.h"
#include "foundation/fmxQXSymbolStrFuncs.h"
#include "framework/core/fwStrUtils.h"
#include "items/fmxQXItem.h"
#include "items/fmxQXMarker.h"
#include "style/fmxQXDefReadProps.h"
#include "style/fmxQXStyle.ListStyles.h"
#include "style/fmxQXStyle.h"

#include <algorithm>
#include <climits>

namespace folian {

namespace {

// Old-style levels run from 1 to 11 and are stored at index level - 1, so LevelToListNo holds 11
// entries and the bullet level takes the last one, index 10. Raising BulletLevel alone would index
// past the end of that list.
constexpr int OldStyleLevels = 11;
constexpr int BulletLevel = 11;

// Kinds without a case of their own, rtf_pn_Default among them, come out as decimal. A caller that
// wants a default kind to mean a bullet has to decide so before calling, as ConvMarker does for
// level 10.
TQXListType ListTypeOf(TQXRTFParaListType type)
{
    switch (type) {
    case rtf_pn_DecimalLeadingZero:
        return qxlstDecimalLeadingZero;
    case rtf_pn_LowerLetter:
        return qxlstLowerAlpha;
    case rtf_pn_UpperLetter:
        return qxlstUpperAlpha;
    case rtf_pn_LowerRoman:
        return qxlstLowerRoman;
    case rtf_pn_UpperRoman:
        return qxlstUpperRoman;
    case rtf_pn_Bullet:
        return qxlstBullet;
    default:
        return qxlstDecimal;
    }
}

} // namespace

/// A list level as the document describes it, in the sheet's terms. Both format strings are patterns, of
/// bullets too: document text in them has "%" doubled.
struct TQXRTFReaderProperties::TConvertedMarker {
    TQXListType ListType = qxlstBullet;
    TQXUnicodeString FormatString; ///< As stored.
    TQXUnicodeString FormatString2; ///< With every placeholder numbered, as levels are compared.
    TQXUnicodeString FontName;
    // Filled in by ConvertMarkerFont, and Literal depends on it: text made literal before that
    // call keeps the character codes of the symbol font, while the level may end up with another
    // font.
    TQXFontCharset Charset = 1;
    /// The known symbol font that the document's text is converted from.
    std::optional<TQXKnownSymbolFont> SymbolFont;

    /// Document text as a literal part of the format strings.
    TQXUnicodeString Literal(fw::UnicodeView text) const
    {
        // The symbol conversion goes first, so that a percent sign it produces is doubled too. A
        // text of "5%" is stored as "5%%" and shows as "5%" once the pattern is formatted.
        const TQXUnicodeString unicode
            = SymbolFont ? QX_MakeKnownSymbolFontStrW(text, *SymbolFont) : TQXUnicodeString(text);
        return fw::StringReplace(unicode, u"%", u"%%", {fw::rfReplaceAll});
    }
};

// Expects FontName to be set already and works on it in place. Name, charset and SymbolFont change
// together: the text becomes Unicode, so it needs a font that is not tied to the symbol codes.
// With conversion switched off or a font that is not known, all three stay as they were.
void TQXRTFReaderProperties::ConvertMarkerFont(TConvertedMarker& result)
{
    TQXKnownSymbolFont known;
    if (FConvertSymbolFonts && QX_GetKnownSymbolFont(result.FontName, known)) {
        result.SymbolFont = known;
        result.Charset = 0;
        result.FontName = QXDefaultLoadProperties->DefaultBulletFontName();
    }
}

TQXRTFReaderProperties::TConvertedMarker TQXRTFReaderProperties::ConvMarker(const TQXRTFMarkerProperties& marker)
{
    TConvertedMarker result;
    result.FontName = Reader->GetMarkerFontName(marker);
    result.Charset = Reader->GetMarkerCharset(marker);
    ConvertMarkerFont(result);
    // Level 10 counts as a bullet only while no numbering kind was given; with a kind it is
    // numbered like the levels below it. A bullet has no number to stand between two texts, so
    // only TextBefore is used.
    if (marker.Level == BulletLevel || (marker.Level == 10 && marker.ListType == rtf_pn_Default)) {
        result.ListType = qxlstBullet;
        result.FormatString = result.FormatString2 = result.Literal(marker.TextBefore);
    } else {
        result.ListType = ListTypeOf(marker.ListType);
        const TQXUnicodeString before = result.Literal(marker.TextBefore);
        const TQXUnicodeString after = result.Literal(marker.TextAfter);
        // With "(" before and ")" after, the stored pattern is "(%s)" and the numbered one
        // "(%0:s)". Both mean the same marker, and GetMarkerIndex accepts a style that has either.
        result.FormatString = before + u"%s" + after;
        result.FormatString2 = before + u"%0:s" + after;
    }
    return result;
}

TQXRTFReaderProperties::TConvertedMarker TQXRTFReaderProperties::ConvMarker97(const TQXRTFListLevel97& level)
{
    TConvertedMarker result;
    // A picture takes precedence over the numbering kind, so a level with a graphic is never
    // tested or stored as a bullet or number.
    result.ListType = level.Graphic() ? qxlstPicture : ListTypeOf(level.ListType);
    result.FontName = Reader->GetMarkerFontName(level);
    result.Charset = Reader->GetMarkerCharset(level);
    ConvertMarkerFont(result);
    // The first character of an RTF level text is its length and not part of the marker, so it is
    // skipped; an empty text has nothing to skip and gives empty patterns.
    const fw::UnicodeView text = level.Text.empty() ? fw::UnicodeView() : fw::UnicodeView(level.Text).substr(1);
    // A placeholder takes the first argument that is not numbered; only the first one in the string may
    // stand without a number.
    bool placeholderSeen = false;
    for (char16_t c : text) {
        // Codes 0 to 9 are placeholders for the number of the level with that zero-based index;
        // anything above is literal text. The characters 0, ".", 1, ")" give "%s.%1:s)" in
        // FormatString and "%0:s.%1:s)" in FormatString2.
        if (c > 9) {
            const TQXUnicodeString literal = result.Literal(fw::UnicodeView(&c, 1));
            result.FormatString += literal;
            result.FormatString2 += literal;
            continue;
        }
        // A bullet shows no numbers, so its placeholders are dropped and only the literal
        // characters remain.
        if (result.ListType == qxlstBullet)
            continue;
        const TQXUnicodeString numbered = u"%" + fw::IntToStr(c) + u":s";
        // When the text starts with the placeholder 1 and has 0 later, the second stays "%0:s":
        // unnumbered, it would no longer refer to level 0.
        result.FormatString += c == 0 && !placeholderSeen ? TQXUnicodeString(u"%s") : numbered;
        result.FormatString2 += numbered;
        placeholderSeen = true;
    }
    return result;
}

// Markers

bool TQXRTFReaderProperties::InsertMarker(int paraNo)
{
    // Returns true when a marker item was inserted. Markers need list styles, and those may be
    // added only in the qxrsAddIfNeeded mode; in any other mode the paragraph gets no marker.
    if (FParaStyleMode != qxrsAddIfNeeded)
        return false;
    const TQXRTFParaProperties& p = *Reader->CurParaProps();
    TQXIntegerList& levelToListNo = Memo().LevelToListNo;
    // A paragraph without a marker ends the run of old-style numbering. With the map empty, the
    // next marker of any level looks up its list again and restarts its count.
    if (!p.HasMarker())
        levelToListNo.Clear();
    if (p.ListOverrideIndex < 0) {
        const TQXRTFMarkerProperties* marker = p.FindMarkerProps();
        // Levels outside 1 to 11 are refused here, because level - 1 is used as an index just
        // below.
        if (!marker || marker->Level <= 0 || marker->Level > OldStyleLevels)
            return false;
        if (levelToListNo.Count() == 0)
            levelToListNo.InitWith(-1, OldStyleLevels);
        // List and level are still unknown and go in as -1; ReaderUpdateMarker fills them in
        // later. The last argument asks for a restart at Start while no list is recorded for the
        // level. Of three level 1 paragraphs in a row, the first restarts; GetMarkerIndex then
        // records its list, and the other two go on counting.
        auto item = QXCreateMarkerItem(CurrentQXData, -1, -1, marker->Start, levelToListNo[marker->Level - 1] == -1);
        item->ParaNo = paraNo;
        item->BeforeLoading(FDocFormat);
        IsLastMarkerWord97 = false;
        TQXUnicodeString text;
        InsertItem(text, std::move(item), rtf_ts_NewPara);
        return true;
    }
    // InsertMarker97 reads the map that this call builds, so the order matters. Once the map of
    // the current part exists the call returns at once, which makes it cheap to repeat for every
    // list paragraph.
    MergeListTable97();
    InsertMarker97(paraNo);
    return true;
}

// Inserts the marker with its final list and level, unlike the old-style branch. Requires that the
// map for the current HFType has been built.
void TQXRTFReaderProperties::InsertMarker97(int paraNo)
{
    const TQXRTFParaProperties& p = *Reader->CurParaProps();
    const int level = p.ListLevel;
    TQXRTFListOverride97& listOverride = *Reader->ListOverrideTable().Get(static_cast<int>(p.ListOverrideIndex));
    int start = 1;
    bool reset = false;
    if (level >= 0 && level < listOverride.Count()) {
        TQXRTFListOverrideLevel97& levelOverride = *listOverride.Get(level);
        // The start value of an override counts once, for the first paragraph that uses the level.
        // With a start of 5, that paragraph restarts at 5 and sets Used; the later ones pass no
        // reset and so do not fall back to 5.
        if (!levelOverride.Used && levelOverride.UseStart) {
            start = levelOverride.Start;
            reset = true;
            levelOverride.Used = true;
        }
    }
    // An override whose list id is unknown has no list style: the read fails here.
    const int listNo = (*ListMap())[static_cast<int>(listOverride.ListIndex)];
    auto item = QXCreateMarkerItem(CurrentQXData, listNo, level, start, reset);
    // Stays 0 when the mapped style or the level does not exist, so the indent of an earlier
    // marker cannot linger.
    LastMarkerFirstIndent = 0;
    if (listNo >= 0 && listNo < FQXStyle->ListStyles()->Count()) {
        const TQXListInfo& list = *FQXStyle->ListStyles()->Items(listNo);
        if (level >= 0 && level < list.Levels()->Count())
            LastMarkerFirstIndent = list.Levels()->Items(level)->FirstIndent;
    }
    item->ParaNo = paraNo;
    item->BeforeLoading(FDocFormat);
    // Tells ReaderUpdateMarker which of its two branches completes this marker.
    IsLastMarkerWord97 = true;
    TQXUnicodeString text;
    InsertItem(text, std::move(item), rtf_ts_NewPara);
}

// List styles of Word 97 lists

namespace {

/// Where the text after a marker starts, in twips. The marker, at `marker`, is followed by a tab, which goes
/// to the first of these that lies after the marker's start: the list's tab position `tab` (-1000 for
/// none), the left indent, the next default stop (`defTabTw`). A tab position at or before the marker is
/// behind the pen and passed over, as a paragraph's tab stop there would be.
int ListTextStartTw(std::int64_t left, std::int64_t marker, int tab, int defTabTw)
{
    // The comparison is strict: a tab position exactly at the marker start does not move the pen
    // and is passed over.
    if (tab != -1000 && tab > marker)
        return tab;
    // The usual hanging indent ends here, with the text at the left indent. A default tab width of
    // zero or less also ends here, which keeps the division below from dividing by zero.
    if (left > marker || defTabTw <= 0)
        return static_cast<int>(std::clamp<std::int64_t>(left, INT_MIN, INT_MAX));
    // The quotient is rounded towards minus infinity, also for negative positions, so that adding
    // one step gives the first stop strictly after the marker. With stops every 720 twips, a
    // marker at 1000 gives 1440, one at 720 gives 1440 and one at -100 gives 0.
    const std::int64_t steps = marker >= 0 ? marker / defTabTw : -((-marker + defTabTw - 1) / defTabTw);
    return static_cast<int>(std::clamp<std::int64_t>((steps + 1) * defTabTw, INT_MIN, INT_MAX));
}

/// The same for a level of a list table.
int ListTextStartTw(const TQXRTFListLevel97& level, int defTabTw)
{
    // The first indent is relative to the left indent, and the sum is made in 64 bits because two
    // extreme int values would overflow. A left indent of 720 and a first indent of -360 without a
    // tab put the marker at 360 and the text at 720.
    return ListTextStartTw(
        level.LeftIndentTw, std::int64_t{level.LeftIndentTw} + level.FirstIndentTw, level.TabPosTw, defTabTw);
}

} // namespace

// Each part, the main text or one kind of header or footer, has a map of its own from list table
// index to list style index. The pointer is null until MergeListTable97 has run for that part, and
// the map stays owned by ListTableMaps97.
TQXIntegerList* TQXRTFReaderProperties::ListMap()
{
    return ListTableMaps97[HFType].get();
}

// Meant for a level that was just added: options are only switched away from their defaults, never
// back. AreListStylesEqual97 repeats these conversions field by field, so a change here needs the
// same change there, or styles made from a list would no longer be recognised as equal to it.
void TQXRTFReaderProperties::CopyListLevel97(TQXListLevel& target, const TQXRTFListLevel97& level)
{
    const TConvertedMarker converted = ConvMarker97(level);
    target.ListType = converted.ListType;
    target.FormatString = converted.FormatString;
    // Alignment values beyond centre are treated as centre, so the cast cannot give an alignment
    // outside the enumeration's upper end.
    target.MarkerAlignment = TQXMarkerAlignment(std::min<int>(level.Alignment, qxmaCenter));
    target.Font()->Name = converted.FontName;
    target.Font()->Charset = converted.Charset;
    target.Font()->Style = level.FontStyle;
    target.Font()->Color = level.Color;
    target.Font()->Size = static_cast<float>(level.FontSize);
    target.LeftIndent = FQXStyle->TwipsToUnits(level.LeftIndentTw);
    // LeftIndent has to be set before this line and the next. MarkerIndent is measured from the
    // margin, FirstIndent from LeftIndent: left 720, first -360 and a tab at 1080 give a marker at
    // 360 twips and a FirstIndent of 1080 - 720 = 360 twips.
    target.MarkerIndent = FQXStyle->TwipsToUnits(level.FirstIndentTw) + target.LeftIndent;
    target.FirstIndent = FQXStyle->TwipsToUnits(ListTextStartTw(level, FQXStyle->GetAsTwips(FQXStyle->DefTabWidth())))
        - target.LeftIndent;
    target.StartFrom = level.Start;
    if (level.NoRestart)
        target.Options.Exclude(qxloLevelReset);
    if (level.Legal)
        target.Options.Include(qxloLegalStyleNumbering);
    if (level.Graphic()) {
        auto picture = fw::Make<TQXPictureFM>();
        picture->SetGraphic(level.Graphic());
        target.SetPicture(picture.get());
    } else
        target.SetPicture(nullptr);
}

bool TQXRTFReaderProperties::AreListStylesEqual97(const TQXListInfo& style, TQXRTFList97& list)
{
    // A style with more levels than the list can still match, since the surplus levels are not
    // looked at; one with fewer cannot.
    if (style.Levels()->Count() < list.Count())
        return false;
    for (int i = 0; i < list.Count(); ++i) {
        const TQXRTFListLevel97& level = *list.Get(i);
        const TQXListLevel& s = *style.Levels()->Items(i);
        const TConvertedMarker converted = ConvMarker97(level);
        if (s.ListType != converted.ListType
            || s.MarkerAlignment != TQXMarkerAlignment(std::min<int>(level.Alignment, qxmaCenter)))
            return false;
        // Lengths are compared after conversion to the style's units, with the same rounding as
        // when a level is copied. Comparing in twips could tell a style apart from the very list
        // it was made from.
        const TQXStyleLength left = FQXStyle->TwipsToUnits(level.LeftIndentTw);
        if (s.LeftIndent != left || s.LeftIndent + FQXStyle->TwipsToUnits(level.FirstIndentTw) != s.MarkerIndent)
            return false;
        const TQXStyleLength first
            = FQXStyle->TwipsToUnits(ListTextStartTw(level, FQXStyle->GetAsTwips(FQXStyle->DefTabWidth())))
            - s.LeftIndent;
        if (s.FirstIndent != first)
            return false;
        // Start value, restart and legal numbering mean nothing for a level without numbers, so
        // differences in them do not prevent a match there.
        if (s.HasNumbering()
            && (s.StartFrom != level.Start || level.NoRestart != !s.Options.Has(qxloLevelReset)
                || level.Legal != s.Options.Has(qxloLegalStyleNumbering)))
            return false;
        if (s.UsesFont()) {
            // Font() is not available on a const level; the cast serves reading only, and nothing
            // is changed through it.
            TQXListLevel& mutableLevel = const_cast<TQXListLevel&>(s);
            const TQXFont& font = *mutableLevel.Font();
            if (font.Style != level.FontStyle || font.Color != level.Color
                || font.Size != static_cast<float>(level.FontSize) || !fw::SameText(font.Name, converted.FontName)
                || (s.FormatString != converted.FormatString && s.FormatString != converted.FormatString2))
                return false;
        }
        if (s.ListType == qxlstPicture && !s.IsTheSamePicture(level.Graphic()))
            return false;
    }
    return true;
}

// Indexes in `used` are already taken by earlier lists of the same table. Skipping them keeps two
// lists that look alike on two styles, so that their numbering does not run together.
int TQXRTFReaderProperties::FindListStyle97(TQXRTFList97& list, const std::vector<int>& used)
{
    if (FParaStyleMode != qxrsAddIfNeeded)
        return -1;
    for (int i = 0; i < FQXStyle->ListStyles()->Count(); ++i)
        if (std::find(used.begin(), used.end(), i) == used.end()
            && AreListStylesEqual97(*FQXStyle->ListStyles()->Items(i), list))
            return i;
    return -1;
}

void TQXRTFReaderProperties::MergeListTable97()
{
    // Does its work once for each part; a map that exists marks the part as done.
    if (FParaStyleMode != qxrsAddIfNeeded || ListTableMaps97[HFType])
        return;
    // Overrides that change formatting become lists of their own once per read: every part maps the
    // same table.
    if (!FOverridesExpanded) {
        Reader->CreateListsFromOverrides();
        FOverridesExpanded = true;
    }
    // Styles from this index on are the ones added below. ReaderUpdateMarker adjusts only those to
    // the document's paragraphs and leaves the look of styles that were there before alone, so the
    // count must be taken before the first Add.
    ListStylesCountBefore = FQXStyle->ListStyles()->Count();
    auto map = std::make_unique<TQXIntegerList>();
    std::vector<int> used;
    TQXRTFListTable97& table = Reader->ListTable();
    for (int i = 0; i < table.Count(); ++i) {
        TQXRTFList97& list = *table.Get(i);
        int found = -1;
        // A list without numbering may share an existing style at any time. One with numbering
        // does so only when both flags hold, as sharing a numbered style also means sharing its
        // count.
        if ((FCanReuseNumberedLists && InsertFlag2) || !list.HasNumbering())
            found = FindListStyle97(list, used);
        if (found < 0) {
            TQXListInfo* style = FQXStyle->ListStyles()->Add();
            style->Standard = false;
            found = FQXStyle->ListStyles()->Count() - 1;
            for (int k = 0; k < list.Count(); ++k)
                CopyListLevel97(*style->Levels()->Add(), *list.Get(k));
            // The host is told only after the levels are in place, so it sees the complete style.
            AskHost([&] { CurrentQXData->AfterAddStyle(style); });
        }
        // Exactly one entry is added for each list, found or made, because the position in the map
        // is the index in the list table.
        map->Add(found);
        used.push_back(found);
    }
    ListTableMaps97[HFType] = std::move(map);
}

// Old-style numbering

int TQXRTFReaderProperties::GetMarkerIndex(const TQXRTFMarkerProperties& marker)
{
    // Gives the index of the list style for an old-style marker, or -1 when there is none to give.
    // A list recorded for the level is reused, then a matching style is searched for, and last a
    // new one is made.
    if (FParaStyleMode != qxrsAddIfNeeded || !Reader->IsMarkerValid(marker) || marker.Level > OldStyleLevels)
        return -1;
    TQXIntegerList& levelToListNo = Memo().LevelToListNo;
    if (levelToListNo.Count() == 0)
        levelToListNo.InitWith(-1, OldStyleLevels);
    const int known = levelToListNo[marker.Level - 1];
    // Numbered levels keep their list until the map is cleared, even if the marker's format
    // changes meanwhile. Bullets share the single level 11, where neighbouring paragraphs may have
    // different bullets, so they are compared afresh each time.
    if (marker.Level < BulletLevel && known >= 0)
        return known;
    const TConvertedMarker converted = ConvMarker(marker);
    const TQXMarkerAlignment alignment
        = marker.Level == BulletLevel ? qxmaLeft : TQXMarkerAlignment(std::min<int>(marker.Alignment, qxmaCenter));
    const TQXRTFParaProperties& p = *Reader->CurParaProps();
    const TQXStyleLength left = FQXStyle->TwipsToUnits(p.LeftIndentTw);
    const TQXStyleLength first = FQXStyle->TwipsToUnits(p.FirstIndentTw);
    const TQXStyleLength indent = FQXStyle->TwipsToUnits(marker.IndentTw);
    const TQXStyleLength space = FQXStyle->TwipsToUnits(marker.SpaceTw);
    // Distance from the left indent to the text. With a first indent of -360, an indent of 360 and
    // a space of 108, a hanging marker gives max(108, 0) = 108, and another one max(0, 360 - 360)
    // = 0.
    const TQXStyleLength firstIndent
        = marker.Hanging ? std::max(space, first + indent) : std::max(0, std::max(indent, space) + first);
    // The marker position is its left edge, right edge or middle, depending on the alignment. With
    // left 720, first -360 and firstIndent 0, it is 360 for left, 720 for right and (360 + 720) /
    // 2 = 540 for centre.
    const TQXStyleLength markerIndent = alignment == qxmaLeft ? left + first
        : alignment == qxmaRight                              ? firstIndent + left
                                                              : (left + first + firstIndent + left) / 2;
    for (int i = 0; i < FQXStyle->ListStyles()->Count(); ++i) {
        TQXListInfo& list = *FQXStyle->ListStyles()->Items(i);
        // Only the first level is compared, since old-style markers use no other; a style without
        // levels has nothing to compare.
        if (list.Levels()->Count() == 0)
            continue;
        TQXListLevel& level = *list.Levels()->Items(0);
        if (level.ListType != converted.ListType || level.MarkerAlignment != alignment || level.LeftIndent != left
            || level.FirstIndent != firstIndent || level.MarkerIndent != markerIndent)
            continue;
        const TQXFont& font = *level.Font();
        if (font.Size != static_cast<float>(marker.FontSize) || font.Style != marker.FontStyle
            || font.Color != marker.Color || !fw::SameText(font.Name, converted.FontName)
            || (level.FormatString != converted.FormatString && level.FormatString != converted.FormatString2))
            continue;
        // Recording the index also tells InsertMarker that the level's numbering is under way, so
        // the next marker does not restart it.
        levelToListNo.Put(marker.Level - 1, i);
        return i;
    }
    TQXListInfo* list = FQXStyle->ListStyles()->Add();
    list->Standard = false;
    // Each old-style level gets a list of its own with a single level, which is why
    // ReaderUpdateMarker sets the marker's level to 0 whatever the document's level was.
    TQXListLevel& level = *list->Levels()->Add();
    level.ListType = converted.ListType;
    level.LeftIndent = left;
    level.FirstIndent = firstIndent;
    level.MarkerIndent = markerIndent;
    level.MarkerAlignment = alignment;
    level.Font()->Size = static_cast<float>(marker.FontSize);
    level.Font()->Style = marker.FontStyle;
    level.Font()->Color = marker.Color;
    level.Font()->Name = converted.FontName;
    level.Font()->Charset = converted.Charset;
    level.FormatString = converted.FormatString;
    const int result = FQXStyle->ListStyles()->Count() - 1;
    levelToListNo.Put(marker.Level - 1, result);
    AskHost([&] { CurrentQXData->AfterAddStyle(list); });
    return result;
}

// Completing the waiting marker

void TQXRTFReaderProperties::ReaderUpdateMarker(fw::TObject* /*sender*/, TQXUpdateMarkerParts parts)
{
    // Runs when the paragraph's formatting is known, after the marker was inserted. A negative
    // LastMarkerIndex means that no marker is waiting.
    if (FParaStyleMode != qxrsAddIfNeeded || LastMarkerIndex < 0 || LastMarkerIndex >= CurrentQXData->GetItemCount())
        return;
    auto* marker = dynamic_cast<TQXMarkerItemInfo*>(CurrentQXData->GetItem(LastMarkerIndex));
    if (!marker)
        throw fw::EInvalidCast(u"Invalid class typecast");
    TQXRTFParaProperties& p = *Reader->CurParaProps();
    if (IsLastMarkerWord97) {
        if (p.ListOverrideIndex >= 0) {
            p.Finalize();
            TQXRTFListOverride97& listOverride
                = *Reader->ListOverrideTable().Get(static_cast<int>(p.ListOverrideIndex));
            TQXRTFList97& list = *Reader->ListTable().Get(static_cast<int>(listOverride.ListIndex));
            TQXRTFListLevel97& r = *list.Get(p.ListLevel);
            // False for a style that was found instead of made; its indents and font then stay
            // untouched.
            const bool madeHere = marker->ListNo >= ListStylesCountBefore;
            // Appends the levels that the list has and the style lacks, starting at the style's
            // own count. A style that is already complete is returned unchanged.
            auto addLevels = [&] {
                TQXListInfo& style = *FQXStyle->ListStyles()->Items(marker->ListNo);
                for (int k = style.Levels()->Count(); k < list.Count(); ++k)
                    CopyListLevel97(*style.Levels()->Add(), *list.Get(k));
                return &style;
            };
            if (!r.IndentsUpdated) {
                TQXListInfo* style = addLevels();
                if (madeHere && parts.Has(rtf_ump_Indents) && marker->Level < style->Levels()->Count()) {
                    TQXListLevel& t = *style->Levels()->Items(marker->Level);
                    // In right-to-left paragraphs the leading side is the right one, so its indent
                    // plays the part of the left indent.
                    const int s = p.BiDiMode == rtf_bidi_RTL ? p.RightIndentTw : p.LeftIndentTw;
                    // The distance from marker to text has to be taken before the three values it
                    // is made of are overwritten.
                    const TQXStyleLength offset = t.LeftIndent + t.FirstIndent - t.MarkerIndent;
                    t.MarkerIndent = FQXStyle->TwipsToUnits(s + p.FirstIndentTw);
                    t.LeftIndent = FQXStyle->TwipsToUnits(s);
                    // A hanging paragraph without a marker tab starts its text at the indent. This
                    // is written to the paragraph's properties as well, not just used for the
                    // style.
                    if (p.FirstIndentTw < 0 && p.MarkerTabTw == -1000)
                        p.MarkerTabTw = s;
                    // Without a tab the old distance is kept. A level with left 720, marker 360
                    // and first 0 has an offset of 360; a paragraph at 1440 without a first indent
                    // gives 1440 - 1440 + 360 = 360, so the text again starts 360 twips after the
                    // marker.
                    LastMarkerFirstIndent = p.MarkerTabTw == -1000
                        ? t.MarkerIndent - t.LeftIndent + offset
                        : FQXStyle->TwipsToUnits(ListTextStartTw(s, std::int64_t{s} + p.FirstIndentTw, p.MarkerTabTw,
                              FQXStyle->GetAsTwips(FQXStyle->DefTabWidth())))
                            - t.LeftIndent;
                    t.FirstIndent = LastMarkerFirstIndent;
                }
                // Set even when nothing was changed, so that only the first paragraph of a level
                // can shape its indents.
                r.IndentsUpdated = true;
            }
            if (!r.FontSizeDefined && madeHere) {
                TQXListInfo* style = addLevels();
                if (marker->Level < style->Levels()->Count()) {
                    TQXListLevel& t = *style->Levels()->Items(marker->Level);
                    const TQXRTFCharProperties& q = *Reader->CurCharProps();
                    if (parts.Has(rtf_ump_FontSize))
                        t.Font()->Size = static_cast<float>(rtfvalues::HalfPointsToPoints(q.SizeDouble()));
                    const std::array<std::pair<TQXUpdateMarkerPart, fw::TFontStyle>, 4> styles
                        = {{{rtf_ump_Bold, fw::fsBold}, {rtf_ump_Italic, fw::fsItalic},
                            {rtf_ump_Underline, fw::fsUnderline}, {rtf_ump_StrikeOut, fw::fsStrikeOut}}};
                    // Styles are only switched on here; a paragraph without bold leaves a bold
                    // marker bold.
                    for (auto [part, fs] : styles)
                        if (parts.Has(part) && q.Style().Has(fs))
                            t.Font()->Style.Include(fs);
                    if (parts.Has(rtf_ump_Color))
                        t.Font()->Color = q.Color;
                    // The list table follows the style, so that levels copied or compared later,
                    // for another header or footer for instance, use this size. A size of 24
                    // half-points is stored as 12.
                    if (parts.Has(rtf_ump_FontSize))
                        r.FontSize = rtfvalues::HalfPointsToPoints(q.SizeDouble());
                }
                r.FontSizeDefined = true;
            }
        }
    } else {
        const int listNo = GetMarkerIndex(p.MarkerProps());
        if (listNo >= 0) {
            marker->ListNo = listNo;
            marker->Level = 0;
            // The marker needs its list and level before it can be recalculated. When no list was
            // given, it keeps the -1 it was inserted with.
            CurrentQXData->RecalcMarker(LastMarkerIndex, true);
            LastMarkerFirstIndent = FQXStyle->ListStyles()->Items(listNo)->Levels()->Items(0)->FirstIndent;
        }
    }
    // The marker was inserted before the paragraph's formatting was complete, so the items read so
    // far get the final paragraph style now.
    RecheckParaUp(CurrentQXData, CurrentQXData->GetFirstParaItem(LastMarkerIndex));
    // The marker no longer waits; a further call for the same paragraph does nothing.
    LastMarkerIndex = -1;
}

// Gives the current paragraph style to the items from itemNo to the end of that paragraph. The
// first item stands for all of them: if it has the style already, nothing is done.
void TQXRTFReaderProperties::RecheckParaUp(TCustomQXData* qxData, int itemNo)
{
    const int paraNo = ReturnParaNo_();
    if (qxData->GetItem(itemNo)->ParaNo == paraNo)
        return;
    // In the document read into, the items after the insertion point are not the reader's: the rest of the
    // paragraph that the fragment split, which the editor gives the fragment's last paragraph style itself,
    // under undo.
    const int count = qxData == QXData ? std::min(InsertPoint, qxData->GetItemCount()) : qxData->GetItemCount();
    for (int i = itemNo; i < count; ++i) {
        // The first item normally starts the paragraph itself, so only a start found after it ends
        // the loop.
        if (i > itemNo && qxData->IsParaStart(i))
            break;
        qxData->GetItem(i)->ParaNo = paraNo;
    }
}

} // namespace folian
