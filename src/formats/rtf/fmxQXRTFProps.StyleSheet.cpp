/*
 * Builds the RTF style sheet and resolves its numeric style references into entry indexes. Entries
 * are appended while the sheet is read, filled from the reader state, and then linked by
 * CalculateLinks, which needs the numbers of all entries. Look-ups by number use a hash index that
 * grows with the sheet, with a one-entry cache in front for paragraph and for character styles.
 */
#include "formats/rtf/fmxQXRTFProps.StyleSheet.h"

#include "formats/rtf/fmxQXRTFProps.State.h"
#include "framework/core/fwStrUtils.h"

#include <unordered_map>

namespace folian {

// Entries

TCustomQXRTFStyleSheetEntry::TCustomQXRTFStyleSheetEntry() : FCharProps(RTFCharPropertiesClass.Create()) { }

void TCustomQXRTFStyleSheetEntry::AssignFromState(const TQXRTFReaderState& state)
{
    // The state is const, so its reading getters are chosen and nothing shared is detached.
    FParaProps.Assign(state.ParaProps());
    FCharProps->Assign(state.CharProps());
}

int TCustomQXRTFStyleSheetEntry::GetOutlineLevelFromName() const
{
    constexpr std::u16string_view prefix = u"heading ";
    // The match is exact and case-sensitive: "heading 3" gives 3, while "Heading 3", "heading 7"
    // and "heading 10" give 0. Names padded with spaces match once CalculateLinks has trimmed
    // them.
    if (Name.size() != prefix.size() + 1 || std::u16string_view(Name).substr(0, prefix.size()) != prefix)
        return 0;
    const char16_t digit = Name.back();
    return digit >= u'1' && digit <= u'6' ? digit - u'0' : 0;
}

void TQXRTFStyleSheetEntry::Adjust()
{
    if (StyleType != rtf_sst_Par)
        return;
    // Other names leave the outline level that was read from the document.
    if (int level = GetOutlineLevelFromName(); level > 0)
        ParaProps().OutlineLevel = level;
}

// Sheets

void TCustomQXRTFStyleSheet::Adjust()
{
    for (int i = 0; i < Count(); ++i)
        Get(i)->Adjust();
}

TQXRTFStyleSheetEntry* TQXRTFStyleSheet::AddPara(int number)
{
    auto entry = fw::Make<TQXRTFStyleSheetEntry>();
    entry->Number = number;
    entry->StyleType = rtf_sst_Par;
    TQXRTFStyleSheetEntry* result = entry.get();
    Add(std::move(entry));
    return result;
}

TQXRTFStyleSheetEntry* TQXRTFStyleSheet::GetRTFEntry(int index) const
{
    // The cast is unchecked, so the sheet must hold TQXRTFStyleSheetEntry objects and no other
    // kind.
    return static_cast<TQXRTFStyleSheetEntry*>(Get(index));
}

TQXRTFStyleSheetEntry* TQXRTFStyleSheet::LastRTFEntry() const
{
    return static_cast<TQXRTFStyleSheetEntry*>(Last());
}

std::int64_t TQXRTFStyleSheet::GetEntry(int number) const
{
    if (number < 0)
        return -1;
    // Every entry but the last keeps its number; the last one is asked directly.
    const int settled = Count() - 1;
    // The sheet has shrunk since the last look-up, so the index may name removed entries and is
    // rebuilt.
    if (FIndexedCount > settled) {
        FFirstOfNumber.clear();
        FIndexedCount = 0;
    }
    for (; FIndexedCount < settled; ++FIndexedCount)
        FFirstOfNumber.try_emplace(GetRTFEntry(FIndexedCount)->Number, FIndexedCount);
    if (auto found = FFirstOfNumber.find(number); found != FFirstOfNumber.end())
        return found->second;
    return settled >= 0 && GetRTFEntry(settled)->Number == number ? settled : -1;
}

std::int64_t TQXRTFStyleSheet::CachedEntry(std::int64_t& last, int number) const
{
    // The range check covers an empty or shortened sheet. A remembered -1 fails it too, so a
    // number that was missing is searched again and found once its entry has been added.
    if (last >= 0 && last < Count() && GetRTFEntry(int(last))->Number == number)
        return last;
    last = GetEntry(number);
    return last;
}

std::int64_t TQXRTFStyleSheet::GetCharEntry(int number)
{
    return CachedEntry(FLastCharIndex, number);
}

std::int64_t TQXRTFStyleSheet::GetParaEntry(int number)
{
    return CachedEntry(FLastParaIndex, number);
}

void TQXRTFStyleSheet::CalculateLinks()
{
    // The first entry of each number, as GetEntry finds it, without a scan per link.
    std::unordered_map<int, int> first;
    // Filled completely before any link is resolved, so a style may refer to one declared after
    // it.
    for (int i = 0; i < Count(); ++i)
        first.try_emplace(GetRTFEntry(i)->Number, i);
    auto indexOf = [&](int number) -> std::int64_t {
        if (number < 0)
            return -1;
        auto found = first.find(number);
        return found == first.end() ? -1 : found->second;
    };
    for (int i = 0; i < Count(); ++i) {
        TQXRTFStyleSheetEntry& entry = *GetRTFEntry(i);
        entry.Name = fw::Trim(entry.Name);
        entry.LinkIndex = indexOf(entry.LinkNumber);
        entry.BasedOnIndex = indexOf(entry.BasedOnNumber);
        entry.NextIndex = indexOf(entry.NextNumber);
    }
}

void TQXRTFStyleSheet::Clear()
{
    TCustomQXRTFStyleSheet::Clear();
    FLastParaIndex = 0;
    FLastCharIndex = 0;
    // The map and its count are cleared together; otherwise new entries would be looked up under
    // the old numbers.
    FFirstOfNumber.clear();
    FIndexedCount = 0;
}

} // namespace folian
