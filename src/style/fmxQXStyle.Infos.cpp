/*
 * Implements what text, paragraph and list styles have in common: streaming and INI storage of the
 * shared properties, copying, and the operations on whole collections. Styles refer to one another
 * by index, so merging is built around a mapping from incoming indices to indices here. MergeWith
 * lets one of three strategies fill that mapping, then rewrites the references of the styles that
 * were added. Smart merging and the search for duplicates both narrow the candidates by
 * EqualityKey before the full comparison runs. The margins rectangle at the end stands apart and
 * only copies and rescales four lengths.
 */
#include "style/fmxQXStyle.h"

#include "foundation/fmxQXFuncs.h"
#include "style/fmxQXStyle.Ini.h"

namespace folian {

// --- TCustomQXInfo

void TCustomQXInfo::Publish(fw::Properties<TCustomQXInfo>& table)
{
    // These defaults equal the member initialisers and the values LoadFromINI falls back on;
    // change all three together.
    table.Add("BaseStyleNo", &TCustomQXInfo::BaseStyleNo).Default(-1);
    table.Add("Standard", &TCustomQXInfo::Standard).Default(true);
    table.Add("StyleName", &TCustomQXInfo::StyleName).Stored(&TCustomQXInfo::StoreStyleName);
}

void TCustomQXInfo::Init()
{
    TCollectionItem::Init();
    StyleName = GetDefaultStyleName();
}

TQXStyle* TCustomQXInfo::GetQXStyle() const
{
    const fw::TCollection* collection = Collection();
    if (!collection)
        return nullptr;
    // A collection may be owned by something other than a sheet, so the class is checked before
    // the cast.
    fw::TPersistent* owner = collection->GetOwner();
    return owner && owner->InheritsFrom(TQXStyle::StaticClass()) ? static_cast<TQXStyle*>(owner) : nullptr;
}

void TCustomQXInfo::Assign(const fw::TPersistent* source)
{
    if (source && source->InheritsFrom(TCustomQXInfo::StaticClass())) {
        auto& info = static_cast<const TCustomQXInfo&>(*source);
        StyleName = info.StyleName;
        BaseStyleNo = info.BaseStyleNo;
        Standard = info.Standard;
        return;
    }
    TCollectionItem::Assign(source);
}

fw::UnicodeString TCustomQXInfo::DisplayName() const
{
    return StyleName;
}

bool TCustomQXInfo::IsSimpleEqual(const TCustomQXInfo&, bool, bool) const
{
    return false;
}

bool TCustomQXInfo::IsSimpleEqualEx(TCustomQXInfo&, const TQXIntegerList&) const
{
    return false;
}

int TCustomQXInfo::SimilarityValue(const TCustomQXInfo&) const
{
    return 0;
}

// --- TCustomFontOrParaQXInfo

void TCustomFontOrParaQXInfo::Publish(fw::Properties<TCustomFontOrParaQXInfo>& table)
{
    table.Add("StyleTemplateId", &TCustomFontOrParaQXInfo::StyleTemplateId)
        .Type("TQXStyleTemplateId")
        .Stored(&TCustomFontOrParaQXInfo::StoreStyleTemplateId);
}

// A source that is a style but not a text or paragraph style leaves StyleTemplateId alone and
// still passes on its name, base style and standard flag through the base call.
void TCustomFontOrParaQXInfo::Assign(const fw::TPersistent* source)
{
    if (source && source->InheritsFrom(TCustomFontOrParaQXInfo::StaticClass()))
        StyleTemplateId = static_cast<const TCustomFontOrParaQXInfo&>(*source).StyleTemplateId;
    TCustomQXInfo::Assign(source);
}

bool TCustomFontOrParaQXInfo::StoreStyleTemplateId() const
{
    if (StyleTemplateId <= 0)
        return false;
    const TQXStyle* style = GetQXStyle();
    return !style || !style->IgnoreStyleTemplates;
}

// --- TCustomQXInfos

void TCustomQXInfos::AssignToStrings(fw::TStrings& strings) const
{
    strings.Clear();
    for (int i = 0; i < Count(); ++i)
        strings.Add(InfoItems(i)->DisplayName());
}

void TCustomQXInfos::ConvertToDifferentUnits(TQXStyle& style, TQXStyleUnits oldUnits, TQXStyleUnits newUnits)
{
    for (int i = 0; i < Count(); ++i)
        InfoItems(i)->ConvertToDifferentUnits(style, oldUnits, newUnits);
}

void TCustomQXInfos::MergeWith(
    TCustomQXInfos& styles, TQXStyleMergeMode mode, TQXIntegerList& mapping, const TQXIntegerList* textStyleMapping)
{
    mapping.Clear();
    mapping.SetCapacity(styles.Count());
    // Must be read before a strategy runs: the styles from this index on are the ones the merge
    // added.
    int oldCount = Count();
    switch (mode) {
    case qxs_merge_Append:
        MergeAppend(styles, mapping);
        break;
    case qxs_merge_Map:
        MergeMap(styles, mapping);
        break;
    case qxs_merge_SmartMerge:
        MergeSmart(styles, mapping);
        break;
    }
    // Runs after the whole mapping is filled, because an added style may refer to an incoming
    // style that was merged after it. In map mode nothing was added and this does nothing.
    RenumberAdded(oldCount, mapping, textStyleMapping);
}

void TCustomQXInfos::MergeAppend(TCustomQXInfos& styles, TQXIntegerList& mapping)
{
    // The source may be this collection: what it held at the start is merged.
    for (int i = 0, count = styles.Count(); i < count; ++i) {
        // The count before Add is the index the new style will get. With three styles here and two
        // incoming, the mapping becomes 3, 4.
        mapping.Add(Count());
        static_cast<TCustomQXInfo*>(Add())->Assign(styles.InfoItems(i));
    }
}

// Pairs each incoming style with the most similar one here and adds nothing. Several incoming
// styles may share a target, and an entry is -1 only when this collection is empty.
void TCustomQXInfos::MergeMap(const TCustomQXInfos& styles, TQXIntegerList& mapping) const
{
    for (int i = 0; i < styles.Count(); ++i) {
        const TCustomQXInfo& source = *styles.InfoItems(i);
        // Hypertext styles pair with hypertext styles first, plain ones with plain ones.
        const auto* sourceText = dynamic_cast<const TFontInfo*>(&source);
        auto best = [&](bool sameJump) {
            int bestIndex = -1;
            int bestValue = 0;
            for (int j = 0; j < Count(); ++j) {
                const TCustomQXInfo& target = *InfoItems(j);
                if (sameJump) {
                    const auto* targetText = dynamic_cast<const TFontInfo*>(&target);
                    if (!targetText || targetText->Jump != sourceText->Jump)
                        continue;
                }
                int value = target.SimilarityValue(source);
                // The first candidate is taken whatever its value, even a negative one, and the
                // strict comparison keeps the lowest index on a tie: values -5, 3, 3 give index 1.
                if (bestIndex < 0 || value > bestValue) {
                    bestIndex = j;
                    bestValue = value;
                }
            }
            return bestIndex;
        };
        // The lambda dereferences sourceText when asked for the same Jump, so that pass runs only
        // for text styles. If no style here has the same Jump, the second pass considers all of
        // them.
        int index = sourceText ? best(true) : -1;
        if (index < 0)
            index = best(false);
        mapping.Add(index);
    }
}

TCustomQXInfos::TKeyIndex TCustomQXInfos::IndexByKey() const
{
    TKeyIndex index;
    // Walking in index order keeps each list ascending, which lets the smart merge take the lowest
    // equal index first.
    for (int i = 0; i < Count(); ++i)
        index[InfoItems(i)->EqualityKey()].push_back(i);
    return index;
}

// Reuses an equal style where one is found and appends a copy otherwise. The key index grows along
// with the collection, so an incoming style can also match one that was added earlier in the same
// merge.
void TCustomQXInfos::MergeSmart(TCustomQXInfos& styles, TQXIntegerList& mapping)
{
    auto* lists = dynamic_cast<TQXListInfos*>(this);
    // In a list style collection, a target taken by a numbered list is not taken again in this merge:
    // two numbered lists stay two lists.
    std::vector<bool> used;
    // The vector grows only as far as the highest index taken so far; anything beyond its end
    // counts as free.
    auto isUsed = [&](int index) { return index < int(used.size()) && used[std::size_t(index)]; };
    TKeyIndex byKey = IndexByKey();
    for (int i = 0, count = styles.Count(); i < count; ++i) {
        TCustomQXInfo& source = *styles.InfoItems(i);
        const auto* sourceList = dynamic_cast<const TQXListInfo*>(&source);
        bool numbered = lists && sourceList && sourceList->HasNumbering();
        std::size_t key = source.EqualityKey();
        int target = -1;
        // With FolianDoNotMergeNumbering set, a numbered list skips the search, keeps target -1
        // and is therefore appended.
        if (!(lists && FolianDoNotMergeNumbering && numbered)) {
            // The style at the same index first, then the first equal one from index 0.
            if (i < Count() && !isUsed(i) && InfoItems(i)->EqualityKey() == key
                && InfoItems(i)->IsSimpleEqualEx(source, mapping))
                target = i;
            else if (auto candidates = byKey.find(key); candidates != byKey.end())
                for (int j : candidates->second)
                    if (!isUsed(j) && InfoItems(j)->IsSimpleEqualEx(source, mapping)) {
                        target = j;
                        break;
                    }
        }
        if (target < 0) {
            target = Count();
            auto* added = static_cast<TCustomQXInfo*>(Add());
            added->Assign(&source);
            // The list ID is set explicitly, so the copy has the source's ID whatever Assign does
            // with it. The cast holds because a list collection makes list items.
            if (lists && sourceList)
                static_cast<TQXListInfo*>(added)->SetListID(sourceList->ListID());
            // The key is taken from the finished copy, after Assign and SetListID, so that later
            // lookups see the style as it is stored.
            byKey[added->EqualityKey()].push_back(target);
        }
        mapping.Add(target);
        // Reused and appended targets are both marked. If one numbered list here equals two
        // incoming ones, the first maps to index 0; the second finds 0 taken and is appended as 1.
        if (numbered) {
            if (int(used.size()) <= target)
                used.resize(std::size_t(target) + 1);
            used[std::size_t(target)] = true;
        }
    }
}

namespace {

/// The entry of `mapping` for a reference read from elsewhere: -1 stays -1 and so does a reference that
/// the mapping does not cover.
int Remap(int reference, const TQXIntegerList& mapping)
{
    if (reference < 0)
        return reference;
    // With a mapping of 4, 7, reference 1 becomes 7 and reference 2 becomes -1.
    return reference < mapping.Count() ? mapping[reference] : -1;
}

} // namespace

// Added styles still hold the indices of their source collection, since Assign copies them
// unchanged. Reused styles lie below oldCount and are skipped, because their references already
// point into this collection. Running this twice would map the references twice.
void TCustomQXInfos::RenumberAdded(int oldCount, const TQXIntegerList& mapping, const TQXIntegerList* textStyleMapping)
{
    for (int i = oldCount; i < Count(); ++i) {
        TCustomQXInfo* style = InfoItems(i);
        if (FolianResetStandardFlag)
            style->Standard = false;
        style->BaseStyleNo = Remap(style->BaseStyleNo, mapping);
        if (auto* text = dynamic_cast<TFontInfo*>(style))
            text->NextStyleNo = Remap(text->NextStyleNo, mapping);
        else if (auto* para = dynamic_cast<TParaInfo*>(style)) {
            para->NextParaNo = Remap(para->NextParaNo, mapping);
            // Without a text style mapping, the default text style index stays as it was copied.
            if (textStyleMapping)
                para->DefStyleNo = Remap(para->DefStyleNo, *textStyleMapping);
        }
    }
}

int TCustomQXInfos::FindDuplicate(int index) const
{
    if (index < 0 || index >= Count())
        return -1;
    const TCustomQXInfo* style = InfoItems(index);
    std::size_t key = style->EqualityKey();
    // The static casts rely on every item of a collection having the same item class.
    auto isEqual = [&](const TCustomQXInfo& other) {
        if (const auto* text = dynamic_cast<const TCustomQXFontInfo*>(style))
            return text->IsEqual(static_cast<const TCustomQXFontInfo&>(other), {});
        if (const auto* para = dynamic_cast<const TCustomQXParaInfo*>(style))
            return para->IsEqual(static_cast<const TCustomQXParaInfo&>(other), {});
        return false; // list styles have no duplicates
    };
    // The scan starts at 0 and skips only the style itself, so the result may lie on either side
    // of it: if styles 1 and 4 are equal, asking for 4 gives 1 and asking for 1 gives 4.
    for (int i = 0; i < Count(); ++i)
        if (i != index && InfoItems(i)->EqualityKey() == key && isEqual(*InfoItems(i)))
            return i;
    return -1;
}

// --- TQXUnitsRect

void TQXUnitsRect::Publish(fw::Properties<TQXUnitsRect>& table)
{
    table.Add("Left", &TQXUnitsRect::Left).Type("TQXLength").Default(0.0);
    table.Add("Right", &TQXUnitsRect::Right).Type("TQXLength").Default(0.0);
    table.Add("Top", &TQXUnitsRect::Top).Type("TQXLength").Default(0.0);
    table.Add("Bottom", &TQXUnitsRect::Bottom).Type("TQXLength").Default(0.0);
}

void TQXUnitsRect::Assign(const fw::TPersistent* source)
{
    if (source && source->InheritsFrom(TQXUnitsRect::StaticClass())) {
        auto& rect = static_cast<const TQXUnitsRect&>(*source);
        Left = rect.Left;
        Right = rect.Right;
        Top = rect.Top;
        Bottom = rect.Bottom;
        return;
    }
    TPersistent::Assign(source);
}

// Each length goes through inches: at 96 pixels per inch, 48 pixels become 48 * 1 / 96 = 0.5 inch.
void TQXUnitsRect::ConvertToUnits(TQXUnits oldUnits, TQXUnits newUnits, int pixelsPerInch)
{
    double factor = QX_UnitsPerInch(newUnits, pixelsPerInch);
    double divisor = QX_UnitsPerInch(oldUnits, pixelsPerInch);
    for (TQXLength* side : {&Left, &Right, &Top, &Bottom})
        *side = *side * factor / divisor;
}

} // namespace folian

namespace folian {

// --- INI keys of every style

void TCustomQXInfo::SaveToINI(fw::TCustomIniFile& ini, fw::UnicodeView section, fw::UnicodeView keyPattern) const
{
    // An empty name writes no key, so it reads back as the defName given to LoadFromINI.
    WriteUnicodeStringToIni(ini, section, QXIniKey(keyPattern, u"StyleName"), StyleName, u"");
    WriteIntToIniIfNE(ini, section, QXIniKey(keyPattern, u"BaseStyleNo"), BaseStyleNo, -1);
    WriteIntToIniIfNE(ini, section, QXIniKey(keyPattern, u"Standard"), Standard ? 1 : 0, 1);
}

void TCustomQXInfo::LoadFromINI(
    const fw::TCustomIniFile& ini, fw::UnicodeView section, fw::UnicodeView keyPattern, fw::UnicodeView defName)
{
    StyleName = ReadUnicodeStringFromIni(ini, section, QXIniKey(keyPattern, u"StyleName"), defName);
    BaseStyleNo = IniReadInt(ini, section, QXIniKey(keyPattern, u"BaseStyleNo"), -1);
    // Any number other than 0 reads as true.
    Standard = IniReadInt(ini, section, QXIniKey(keyPattern, u"Standard"), 1) != 0;
}

// The INI methods are not virtual: the static type of the caller's object picks the version, and
// each level calls its base explicitly.
void TCustomFontOrParaQXInfo::SaveToINI(
    fw::TCustomIniFile& ini, fw::UnicodeView section, fw::UnicodeView keyPattern) const
{
    TCustomQXInfo::SaveToINI(ini, section, keyPattern);
    const TQXStyle* style = GetQXStyle();
    if (!style || !style->IgnoreStyleTemplates)
        WriteIntToIniIfNE(ini, section, QXIniKey(keyPattern, u"StyleTemplateId"), StyleTemplateId, -1);
}

void TCustomFontOrParaQXInfo::LoadFromINI(
    const fw::TCustomIniFile& ini, fw::UnicodeView section, fw::UnicodeView keyPattern, fw::UnicodeView defName)
{
    TCustomQXInfo::LoadFromINI(ini, section, keyPattern, defName);
    // Read whether or not the sheet ignores templates; a key that was left out gives -1.
    StyleTemplateId = IniReadInt(ini, section, QXIniKey(keyPattern, u"StyleTemplateId"), -1);
}

} // namespace folian
