/*
 * Converts between UTF-16 and the 8-bit parts of ISO 8859, one unit to one byte in either
 * direction. Part 1 is computed directly, while the other parts look up the bytes A0..FF in a
 * constant table on the way to Unicode. On the way back they search a sorted reverse list that
 * BuildPairList derives from the same table. These lists are shared between threads, so they are
 * reached through AllocateISO8859Table, whose once-flag guards the build.
 */
#include "foundation/fmxQXISO8859.h"

#include <algorithm>
#include <array>
#include <memory>
#include <mutex>
#include <vector>

namespace folian {

namespace {

// Code points of the bytes A0..FF of each part; 0 where the part leaves the byte undefined.
using PartTable = std::array<char16_t, 96>;

// The include file expands to one constant per part; a row with fewer than 96 values would end in
// zeros, which count as undefined bytes.
#define QX_ISO8859_PART(part, ...) constexpr PartTable Part##part = {__VA_ARGS__};
#include "foundation/fmxQXISO8859Tables.inc"
#undef QX_ISO8859_PART

// The index is the part number; 0, 1 and 12 hold null, which is also the result for a part out of
// range.
const PartTable* TableOf(int part)
{
    static const std::array<const PartTable*, 17> tables = {nullptr, nullptr, &Part2, &Part3, &Part4, &Part5, &Part6,
        &Part7, &Part8, &Part9, &Part10, &Part11, nullptr, &Part13, &Part14, &Part15, &Part16};
    return part >= 0 && part <= 16 ? tables[static_cast<std::size_t>(part)] : nullptr;
}

struct TPair {
    char16_t uni = 0;
    unsigned char iso = 0;
};

/// The pairs of a part, sorted ascending by code point.
using TPairList = std::vector<TPair>;

// The reverse tables, sorted by code point, built once on demand (under a flag, so that converting threads
// may race) and kept for the life of the process.
std::array<std::unique_ptr<TPairList>, 17> PairLists;
std::array<std::once_flag, 17> PairListsBuilt;

void BuildPairList(int part, const PartTable& table)
{
    auto list = std::make_unique<TPairList>();
    list->reserve(
        static_cast<std::size_t>(std::count_if(table.begin(), table.end(), [](char16_t c) { return c != 0; })));
    for (std::size_t i = 0; i < table.size(); ++i)
        if (table[i] != 0)
            list->push_back({table[i], static_cast<unsigned char>(0xA0 + i)});
    // Should two bytes share a code point, the stable sort keeps the lower byte first, and that is
    // the one Find returns.
    std::stable_sort(list->begin(), list->end(), [](const TPair& a, const TPair& b) { return a.uni < b.uni; });
    PairLists[static_cast<std::size_t>(part)] = std::move(list);
}

// The part must have a table, otherwise the list pointer is null; ConvertISO8859AndUnicode checks
// this before the call.
const TPairList& PairListOf(int part)
{
    AllocateISO8859Table(part);
    return *PairLists[static_cast<std::size_t>(part)];
}

// The byte of a code point, or 0 when the part lacks it.
unsigned char Find(const TPairList& list, char16_t uni)
{
    auto it = std::lower_bound(
        list.begin(), list.end(), uni, [](const TPair& pair, char16_t value) { return pair.uni < value; });
    return it != list.end() && it->uni == uni ? it->iso : 0;
}

} // namespace

void AllocateISO8859Table(int part)
{
    // If a build throws, call_once leaves the flag unset and a later call tries again.
    if (const PartTable* table = TableOf(part))
        std::call_once(PairListsBuilt[static_cast<std::size_t>(part)], BuildPairList, part, *table);
}

bool ConvertISO8859AndUnicode(TQXRawByteString& raw, TQXUnicodeString& text, int part, bool toUnicode)
{
    bool complete = true;
    if (part == 1) {
        if (toUnicode) {
            text.assign(raw.size(), u'\0');
            std::transform(
                raw.begin(), raw.end(), text.begin(), [](char c) { return char16_t(static_cast<unsigned char>(c)); });
        } else {
            raw.assign(text.size(), '\0');
            for (std::size_t i = 0; i < text.size(); ++i) {
                // A surrogate pair is two units above FF and so becomes two question marks.
                if (text[i] < 0x100)
                    raw[i] = static_cast<char>(text[i]);
                else {
                    raw[i] = '?';
                    complete = false;
                }
            }
        }
        return complete;
    }
    const PartTable* table = TableOf(part);
    // Returns before the output is touched, so it keeps its old contents.
    if (!table)
        return false;
    if (toUnicode) {
        text.assign(raw.size(), u'\0');
        for (std::size_t i = 0; i < raw.size(); ++i) {
            auto byte = static_cast<unsigned char>(raw[i]);
            char16_t uni = byte < 0xA0 ? byte : (*table)[byte - 0xA0];
            if (uni == 0) {
                uni = u'?';
                complete = false;
            }
            text[i] = uni;
        }
    } else {
        const TPairList& list = PairListOf(part);
        raw.assign(text.size(), '\0');
        for (std::size_t i = 0; i < text.size(); ++i) {
            unsigned char byte = text[i] < 0xA0 ? static_cast<unsigned char>(text[i]) : Find(list, text[i]);
            if (text[i] >= 0xA0 && byte == 0) {
                byte = '?';
                complete = false;
            }
            raw[i] = static_cast<char>(byte);
        }
    }
    return complete;
}

} // namespace folian
