/*
 * Stores paragraph, character, table and numbering styles and resolves the ids by which they refer
 * to each other. A style sheet entry or table style item pairs its values with masks that say
 * which values it sets, and applying a style sheet entry hands both to a selective copy, so the
 * masks must travel with the values. The style sheet and the table style sheet are filled first;
 * CalculateLinks then builds an id lookup and turns ids into indices. Clearing a sheet drops that
 * lookup together with the items, since its indices mean nothing without them.
 */
#include "formats/docx/fmxQXDocXReader.h"

namespace folian {

namespace {

/// N for a name "heading N", N from 1 to 9; else 0.
int HeadingLevelOf(fw::UnicodeView name)
{
    constexpr std::u16string_view prefix = u"heading ";
    // The length test admits exactly one character after the prefix: "heading 1" has 9 characters
    // and passes, "heading 10" has 10 and gives 0. The comparison is case-sensitive, so "Heading
    // 1" gives 0 too.
    if (name.size() != prefix.size() + 1 || !name.starts_with(prefix))
        return 0;
    const char16_t digit = name.back();
    return digit >= u'1' && digit <= u'9' ? digit - u'0' : 0;
}

} // namespace

// Theme fonts

void TQXOOXMLThemeFont::Clear()
{
    FFonts.Clear();
    FLatin.clear();
    FCS.clear();
    FEA.clear();
}

// Style sheet entries

TQXOOXMLStyleSheetEntry::TQXOOXMLStyleSheetEntry()
{
    ParaProps().TabsReady = true;
}

// Derives the outline level from the style name, replacing any level already stored. It needs
// StyleType and Name to be set beforehand; "heading 3" stores 3, and a name that gives 0 leaves
// the entry unchanged.
void TQXOOXMLStyleSheetEntry::Adjust()
{
    if (StyleType != rtf_sst_Par)
        return;
    if (const int level = HeadingLevelOf(Name); level > 0) {
        ParaProps().OutlineLevel = level;
        // The level must also be marked as set, because DoApplyToPara passes this mask along to
        // select what is copied.
        FValidParaProperties.Include(rppOutlineLvl);
    }
}

// Copies formatting and its masks only. The entry keeps its own id, name, type and links, so its
// place in the style sheet does not change.
void TQXOOXMLStyleSheetEntry::Assign(const TQXOOXMLStyleSheetEntry& source)
{
    FValidCharProperties = source.FValidCharProperties;
    FValidParaProperties = source.FValidParaProperties;
    FValidParaBorderProperties = source.FValidParaBorderProperties;
    CharProps().Assign(source.CharProps());
    ParaProps().Assign(source.ParaProps());
}

// The style sheet

TQXOOXMLStyleSheetEntry* TQXOOXMLStyleSheet::AddEntry()
{
    // The sheet takes ownership of the new entry; the caller gets a plain pointer to it, fetched
    // by the index that Add returns.
    return static_cast<TQXOOXMLStyleSheetEntry*>(Get(Add(fw::Make<TQXOOXMLStyleSheetEntry>())));
}

TQXOOXMLStyleSheetEntry* TQXOOXMLStyleSheet::GetOOXMLEntry(int index) const
{
    // The cast is unchecked and relies on entries being created as this type, as AddEntry does.
    return static_cast<TQXOOXMLStyleSheetEntry*>(Get(index));
}

void TQXOOXMLStyleSheet::Clear()
{
    TCustomQXRTFStyleSheet::Clear();
    FFirstOfId.Clear();
    FLastParaIndex = 0;
    FLastCharIndex = 0;
}

// Call this once the entries and their ids are in place. The lookup is built before the loop, so a
// style can refer to one that stands later in the sheet.
void TQXOOXMLStyleSheet::CalculateLinks()
{
    FFirstOfId.Build(Count(), [this](int i) -> fw::UnicodeView { return GetOOXMLEntry(i)->FStyleId; });
    for (int i = 0; i < Count(); ++i) {
        TQXOOXMLStyleSheetEntry& entry = *GetOOXMLEntry(i);
        entry.LinkIndex = GetEntry(entry.FLinkId);
        entry.BasedOnIndex = GetEntry(entry.FBasedOnId);
        entry.NextIndex = GetEntry(entry.FNextId);
    }
}

int TQXOOXMLStyleSheet::GetEntry(fw::UnicodeView styleId) const
{
    return FFirstOfId.Find(styleId, Count(), [this](int i) -> fw::UnicodeView { return GetOOXMLEntry(i)->FStyleId; });
}

namespace {

// Finds a style by id, trying the entry found last time first, since neighbouring text often
// repeats a style. The caller owns the remembered index, which is updated here.
int RememberedEntry(const TQXOOXMLStyleSheet& sheet, int& last, fw::UnicodeView styleId)
{
    // The remembered index is only a hint, so its range and id are checked again before use. An
    // empty id always takes the full lookup, even if the remembered entry has an empty id as well.
    if (last >= 0 && last < sheet.Count() && sheet.GetOOXMLEntry(last)->FStyleId == styleId && !styleId.empty())
        return last;
    const int index = sheet.GetEntry(styleId);
    // A negative result is stored too; it fails the range test above, so the next call searches
    // again.
    last = index;
    return index;
}

} // namespace

int TQXOOXMLStyleSheet::GetCharEntry(fw::UnicodeView styleId)
{
    // Character and paragraph styles remember separate indices, so alternating between the two
    // kinds does not displace either hint.
    return RememberedEntry(*this, FLastCharIndex, styleId);
}

int TQXOOXMLStyleSheet::GetParaEntry(fw::UnicodeView styleId)
{
    return RememberedEntry(*this, FLastParaIndex, styleId);
}

void TQXOOXMLStyleSheet::ApplyToChars(int index, TQXRTFCharProperties& charProps) const
{
    DoApplyToChars(index, charProps);
}

void TQXOOXMLStyleSheet::ApplyToPara(int index, TQXRTFParaProperties& paraProps) const
{
    DoApplyToPara(index, paraProps);
}

// Applies this entry's own values only and does not follow BasedOnIndex; a caller that wants
// inherited formatting has to apply the base styles itself. The index must belong to an existing
// entry.
void TQXOOXMLStyleSheet::DoApplyToChars(int index, TQXRTFCharProperties& charProps) const
{
    const TQXOOXMLStyleSheetEntry& entry = *GetOOXMLEntry(index);
    AssignSelectedCharProperties(entry.CharProps(), charProps, entry.FValidCharProperties);
}

void TQXOOXMLStyleSheet::DoApplyToPara(int index, TQXRTFParaProperties& paraProps) const
{
    const TQXOOXMLStyleSheetEntry& entry = *GetOOXMLEntry(index);
    // Borders have a mask of their own, so both masks are needed to select the paragraph values.
    AssignSelectedParaProperties(
        entry.ParaProps(), paraProps, entry.FValidParaProperties, entry.FValidParaBorderProperties);
}

TOOXMLTextProps TQXOOXMLStyleSheet::GetValidCharProperties(int index) const
{
    return GetOOXMLEntry(index)->FValidCharProperties;
}

TOOXMLParaProps TQXOOXMLStyleSheet::GetValidParaProperties(int index) const
{
    return GetOOXMLEntry(index)->FValidParaProperties;
}

// Table records

void TQXOOXMLDefRowProperties::Reset()
{
    TQXRTFRowProperties::Reset();
    FColBandSize = 1;
    FRowBandSize = 1;
    FLook = {};
    // Set after the base reset, so that the base cannot overwrite it.
    AutoFit = true;
}

void TQXOOXMLDefRowProperties::Assign(const TQXRTFRowProperties& source, bool assignCells)
{
    // The source may be a plain base record. Then the fields added here keep their values and only
    // the base part is copied.
    if (const auto* def = dynamic_cast<const TQXOOXMLDefRowProperties*>(&source)) {
        FColBandSize = def->FColBandSize;
        FRowBandSize = def->FRowBandSize;
        FInternalHBorder = def->FInternalHBorder;
        FInternalVBorder = def->FInternalVBorder;
        FValidBorderProperties = def->FValidBorderProperties;
        FLook = def->FLook;
    }
    TQXRTFRowProperties::Assign(source, assignCells);
}

void TQXOOXMLRowProperties::Reset()
{
    TQXOOXMLDefRowProperties::Reset();
    FGridAfter = 0;
    FWidthBeforeTw = 0;
    FWidthAfterTw = 0;
    FGridBefore = 0;
}

void TQXOOXMLRowProperties::Assign(const TQXRTFRowProperties& source, bool assignCells)
{
    // Each level copies its own fields and passes the source down. A TQXOOXMLDefRowProperties
    // source thus skips this block but still supplies band sizes, look and internal borders one
    // level below.
    if (const auto* row = dynamic_cast<const TQXOOXMLRowProperties*>(&source)) {
        FGridAfter = row->FGridAfter;
        FWidthBeforeTw = row->FWidthBeforeTw;
        FWidthAfterTw = row->FWidthAfterTw;
        FGridBefore = row->FGridBefore;
    }
    TQXOOXMLDefRowProperties::Assign(source, assignCells);
}

// Table styles

TQXOOXMLTableStyleItem::TQXOOXMLTableStyleItem(fw::TCollection* collection) : TQXRTFTableStyleItem(collection) { }

// Overrides the record type that the item creates; the unchecked cast in DefRowProperties depends
// on it.
fw::Owned<TQXRTFRowProperties> TQXOOXMLTableStyleItem::CreateRowProperties()
{
    return fw::Make<TQXOOXMLDefRowProperties>();
}

TQXOOXMLDefRowProperties& TQXOOXMLTableStyleItem::DefRowProperties()
{
    return static_cast<TQXOOXMLDefRowProperties&>(RowProperties());
}

void TQXOOXMLTableStyleItem::Assign(const fw::TPersistent* source)
{
    // The masks are copied only from an item of this same type. The base call below runs for any
    // source.
    if (const auto* item = dynamic_cast<const TQXOOXMLTableStyleItem*>(source)) {
        FValidCellProperties = item->FValidCellProperties;
        FValidRowProperties = item->FValidRowProperties;
        FValidTableProperties = item->FValidTableProperties;
        FValidCellBorderProperties = item->FValidCellBorderProperties;
        FValidTableBorderProperties = item->FValidTableBorderProperties;
        FValidCharProperties = item->FValidCharProperties;
        FValidParaProperties = item->FValidParaProperties;
        FValidParaBorderProperties = item->FValidParaBorderProperties;
    }
    TQXRTFTableStyleItem::Assign(source);
}

// Passing the item class to the base makes new items of that type, which the casts in GetOOXMLItem
// and FindOOXMLItem rely on.
TQXOOXMLTableStyleItemsCollection::TQXOOXMLTableStyleItemsCollection(fw::TPersistent* owner)
    : TQXRTFTableStyleItemsCollection(fw::ClassOf<TQXOOXMLTableStyleItem>(), owner)
{
}

TQXOOXMLTableStyleItem* TQXOOXMLTableStyleItemsCollection::GetOOXMLItem(int index) const
{
    return static_cast<TQXOOXMLTableStyleItem*>(GetItem(index));
}

TQXOOXMLTableStyleItem* TQXOOXMLTableStyleItemsCollection::FindOOXMLItem(
    TQXRTFTableStyleOverrideType overrideType, bool allowAdd)
{
    // A null result passes through the cast unchanged.
    return static_cast<TQXOOXMLTableStyleItem*>(FindItemObj(overrideType, allowAdd));
}

TQXOOXMLTableStyle::TQXOOXMLTableStyle(fw::TCollection* collection) : TQXRTFTableStyle(collection) { }

// The style's items are created as the derived collection, so that OOXMLItems can cast to it.
fw::Owned<TQXRTFTableStyleItemsCollection> TQXOOXMLTableStyle::CreateItems()
{
    return fw::Make<TQXOOXMLTableStyleItemsCollection>(this);
}

TQXOOXMLTableStyleItemsCollection& TQXOOXMLTableStyle::OOXMLItems()
{
    return static_cast<TQXOOXMLTableStyleItemsCollection&>(Items());
}

TQXOOXMLTableStyleSheet::TQXOOXMLTableStyleSheet(fw::TPersistent* owner)
    : TQXRTFTableStyleSheet(fw::ClassOf<TQXOOXMLTableStyle>(), owner)
{
}

TQXOOXMLTableStyle* TQXOOXMLTableStyleSheet::GetOOXMLItem(int index) const
{
    return static_cast<TQXOOXMLTableStyle*>(GetItem(index));
}

TQXOOXMLTableStyle* TQXOOXMLTableStyleSheet::AddStyle()
{
    return static_cast<TQXOOXMLTableStyle*>(Add());
}

void TQXOOXMLTableStyleSheet::Clear()
{
    TQXRTFTableStyleSheet::Clear();
    FFirstOfId.Clear();
}

void TQXOOXMLTableStyleSheet::CalculateLinks()
{
    // Built before any base style is resolved, because GetEntry searches through it.
    FFirstOfId.Build(Count(), [this](int i) -> fw::UnicodeView { return GetOOXMLItem(i)->FStyleId; });
    for (int i = 0; i < Count(); ++i) {
        TQXOOXMLTableStyle& style = *GetOOXMLItem(i);
        style.SetBasedOnIndex(GetEntry(style.FBasedOnId));
    }
}

int TQXOOXMLTableStyleSheet::GetEntry(fw::UnicodeView styleId) const
{
    return FFirstOfId.Find(styleId, Count(), [this](int i) -> fw::UnicodeView { return GetOOXMLItem(i)->FStyleId; });
}

// Turns a negative index into null, so callers can test the pointer. The style still belongs to
// the sheet.
TQXOOXMLTableStyle* TQXOOXMLTableStyleSheet::GetEntryObj(fw::UnicodeView styleId) const
{
    const int index = GetEntry(styleId);
    return index < 0 ? nullptr : GetOOXMLItem(index);
}

// Numbering styles and picture bullets

void TQXOOXMLListStyleSheet::Clear()
{
    FItems.clear();
    FFirstOfId.clear();
}

TQXOOXMLListStyle& TQXOOXMLListStyleSheet::Add(fw::UnicodeView styleId)
{
    // Count() is read before the item is appended, so it equals the new item's index: with two
    // styles present, the third is stored under 2. try_emplace keeps an existing key, so a
    // repeated id still adds an item, but lookups go on finding the first one.
    FFirstOfId.try_emplace(TQXUnicodeString(styleId), Count());
    TQXOOXMLListStyle& style = FItems.emplace_back();
    style.FStyleId = styleId;
    return style;
}

int TQXOOXMLListStyleSheet::GetEntry(fw::UnicodeView styleId) const
{
    const auto found = FFirstOfId.find(TQXUnicodeString(styleId));
    // An unknown id gives -1, which callers must rule out before using the result as an index.
    return found == FFirstOfId.end() ? -1 : found->second;
}

void TQXOOXMLNumPicBulletCollection::Clear()
{
    FItems.clear();
}

TQXOOXMLNumPicBullet& TQXOOXMLNumPicBulletCollection::Add()
{
    return FItems.emplace_back();
}

// Searches in order, so the first of several bullets with the same id wins; -1 means none matched.
int TQXOOXMLNumPicBulletCollection::GetEntry(fw::UnicodeView id) const
{
    for (int i = 0; i < Count(); ++i)
        if (FItems[static_cast<std::size_t>(i)].FId == id)
            return i;
    return -1;
}

} // namespace folian
