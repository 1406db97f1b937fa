#include "report/generator/fmxQXReportCrossTab.h"

#include "report/data/fmxQXReportDataProvider.h"

#include "framework/core/fwDateTime.h"
#include "framework/core/fwFormat.h"
#include "framework/core/fwStrUtils.h"

#include <unicode/uchar.h>
#include <unicode/ustring.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>
#include <optional>
#include <unordered_map>
#include <utility>

namespace tabulon {

namespace {

template <class Array> std::size_t CheckedIndex(const Array& array, int index)
{
    if (index < 0 || std::size_t(index) >= array.size())
        throw fw::EListError(fw::Format(u"List index out of bounds (%d)", index));
    return std::size_t(index);
}

} // namespace

// --- Result rows

TQXCrossTabRowInfo::TQXCrossTabRowInfo(int keyFieldCount, int crossTabColCount)
    : KeyFieldValues(std::size_t(std::max(keyFieldCount, 0)))
    , CrossTabRecordMap(std::size_t(std::max(crossTabColCount, 0)), 0)
{
}

namespace {

/// A value, or several, as one text that equal values share: the values that compare exactly (texts,
/// integers, Booleans, date-times, which compare by whole milliseconds, and empty values) by value, texts
/// folded when case is ignored; floats, which compare within a tolerance, only by whether they are empty,
/// and the first of them is kept apart so that its neighbours can be found in an ordered map.
struct TQXValueKey {
    fw::UnicodeString Text;
    std::optional<double> Float;
    bool CanMatch = true; ///< false when some value has no such text: unassigned, NaN, or of another type

    static constexpr double FloatTolerance = 1e-8; ///< the float comparisons' own

    static void AppendInt(fw::UnicodeString& text, std::uint64_t value)
    {
        for (int shift = 0; shift < 64; shift += 16)
            text += char16_t((value >> shift) & 0xFFFF);
    }

    static void AppendText(fw::UnicodeString& text, fw::UnicodeView value, bool caseSensitive)
    {
        fw::UnicodeString folded;
        if (!caseSensitive && !value.empty()) {
            // The full default folding, as the caseless comparison of texts uses.
            UErrorCode status = U_ZERO_ERROR;
            folded.resize(value.size() * 3 + 1);
            int32_t length = u_strFoldCase(folded.data(), int32_t(folded.size()), value.data(), int32_t(value.size()),
                U_FOLD_CASE_DEFAULT, &status);
            if (U_SUCCESS(status)) {
                folded.resize(std::size_t(length));
                value = folded;
            }
        }
        AppendInt(text, value.size());
        text += value;
    }

    /// One value as it compares for a field of `type`. With `strictKinds` a value of another kind than the
    /// type's own (an integer for a text field, say) makes no text, since comparisons across kinds convert.
    void Append(TQXReportFieldType type, const fw::Variant& value, bool caseSensitive, bool strictKinds = false)
    {
        if (value.IsUnassigned()) {
            CanMatch = false; // compares as the empty value of the field's type
            return;
        }
        if (value.IsNull()) {
            Text += u'N';
            return;
        }
        switch (type) {
        case qxrftText:
            if (strictKinds && !value.IsText())
                break;
            Text += u'T';
            AppendText(Text, value.IsText() ? value.TextView() : fw::UnicodeView(VarToUStr(value)), caseSensitive);
            return;
        case qxrftInteger:
            if (strictKinds && !value.IsInteger())
                break;
            Text += u'I';
            AppendInt(Text, std::uint64_t(value.AsInt64()));
            return;
        case qxrftBoolean:
            if (strictKinds && !value.IsBoolean())
                break;
            Text += value.AsBoolean() ? u'1' : u'0';
            return;
        case qxrftFloat: {
            if (strictKinds && !value.IsNumber())
                break;
            double d = value.AsDouble();
            Text += u'F';
            if (std::isnan(d))
                CanMatch = false;
            else if (!Float)
                Float = d;
            return;
        }
        default:
            if (IsDateTimeFieldType(type) && (!strictKinds || value.IsDateTime() || value.IsFloat())) {
                Text += u'D';
                AppendInt(Text, std::uint64_t(fw::DateTimeToMilliseconds(value.AsDateTime())));
                return;
            }
        }
        CanMatch = false;
    }
};

/// Keys in buckets of equal texts; a bucket whose keys hold a float orders them by it. Entries are
/// numbered by the caller (a row, a value) and added in that order.
struct TQXKeyBuckets {
    struct Bucket {
        std::vector<int> Entries; ///< in order; used when the keys hold no float
        std::multimap<double, int> ByFloat; ///< by the first float
    };

    std::unordered_map<fw::UnicodeString, Bucket> Buckets;
    /// Entries whose keys have no such text, tried one by one.
    std::vector<int> Unindexed;

    void Add(const TQXValueKey& key, int entry)
    {
        if (!key.CanMatch) {
            Unindexed.push_back(entry);
            return;
        }
        Bucket& bucket = Buckets[key.Text];
        if (key.Float)
            bucket.ByFloat.emplace(*key.Float, entry);
        else
            bucket.Entries.push_back(entry);
    }

    /// The lowest entry that could equal `key` and for which `matches` holds, or -1. `count` is the number
    /// of entries, all of which are tried when `key` makes no text.
    template <class Matches> int FindFirst(const TQXValueKey& key, int count, Matches&& matches) const
    {
        if (!key.CanMatch) {
            for (int entry = 0; entry < count; ++entry)
                if (matches(entry))
                    return entry;
            return -1;
        }
        int best = -1;
        auto consider = [&](int entry) {
            if ((best < 0 || entry < best) && matches(entry))
                best = entry;
        };
        for (int entry : Unindexed)
            consider(entry);
        auto found = Buckets.find(key.Text);
        if (found == Buckets.end())
            return best;
        const Bucket& bucket = found->second;
        if (!key.Float) {
            for (int entry : bucket.Entries) {
                if (best >= 0 && entry > best)
                    break;
                if (matches(entry))
                    return entry;
            }
            return best;
        }
        auto last = bucket.ByFloat.upper_bound(*key.Float + TQXValueKey::FloatTolerance);
        for (auto it = bucket.ByFloat.lower_bound(*key.Float - TQXValueKey::FloatTolerance); it != last; ++it)
            consider(it->second);
        return best;
    }
};

} // namespace

// The index of the rows by key: each row's keys as one `TQXValueKey`. Every candidate is then held against
// the record by the processor's own `IsEqual`, and the lowest matching row wins, so the index only narrows
// the linear search and never changes its answer.
struct TQXCrossTabRowList::Index {
    /// What the index was built for; a lookup with other settings builds it again.
    std::vector<std::int32_t> KeyFieldIndexes;
    std::vector<TQXReportFieldType> FieldTypes;
    const TQXReportQueryProcessor* Processor = nullptr;
    bool CaseSensitive = false;

    TQXKeyBuckets Keys;
    int IndexedCount = 0;

    TQXValueKey RowKey(const TQXCrossTabRowInfo& row) const
    {
        TQXValueKey key;
        for (std::size_t i = 0; i < KeyFieldIndexes.size(); ++i) {
            if (KeyFieldIndexes[i] < 0)
                continue;
            key.Append(
                FieldTypes[i], i < row.KeyFieldValues.size() ? row.KeyFieldValues[i] : fw::Variant(), CaseSensitive);
        }
        return key;
    }

    TQXValueKey RecordKey(TQXReportQueryProcessor& processor) const
    {
        TQXValueKey key;
        for (std::size_t i = 0; i < KeyFieldIndexes.size() && key.CanMatch; ++i) {
            if (KeyFieldIndexes[i] < 0)
                continue;
            TQXReportField field = processor.GetField(KeyFieldIndexes[i]);
            key.Append(FieldTypes[i], processor.GetAsVariant(field, true), CaseSensitive);
        }
        return key;
    }
};

TQXCrossTabRowList::TQXCrossTabRowList() = default;
TQXCrossTabRowList::~TQXCrossTabRowList() = default;

void TQXCrossTabRowList::SetItem(int index, fw::Owned<TQXCrossTabRowInfo> row)
{
    FRows.Put(index, std::move(row));
    FIndex.reset();
}

void TQXCrossTabRowList::Clear()
{
    FRows.Clear();
    FIndex.reset();
}

void TQXCrossTabRowList::AddItem(std::span<const std::int32_t> keyFieldIndexes, TQXReportQueryProcessor& queryProcessor,
    int crossTabColCount, int firstRecord)
{
    auto row = fw::Make<TQXCrossTabRowInfo>(int(keyFieldIndexes.size()), crossTabColCount);
    row->FirstRecord = firstRecord;
    for (std::size_t i = 0; i < keyFieldIndexes.size(); ++i)
        if (keyFieldIndexes[i] >= 0)
            row->KeyFieldValues[i] = queryProcessor.GetAsVariant(queryProcessor.GetField(keyFieldIndexes[i]), true);
    std::fill(row->CrossTabRecordMap.begin(), row->CrossTabRecordMap.end(), -1);
    FRows.Add(std::move(row));
}

int TQXCrossTabRowList::GetIndexOfRecord(
    std::span<const std::int32_t> keyFieldIndexes, TQXReportQueryProcessor& queryProcessor, bool caseSensitive)
{
    if (FRows.Count() == 0)
        return -1;

    // The texts of the keys depend on the fields' types; another processor may type them otherwise.
    std::vector<TQXReportFieldType> fieldTypes;
    fieldTypes.reserve(keyFieldIndexes.size());
    for (std::int32_t fieldIndex : keyFieldIndexes)
        fieldTypes.push_back(
            fieldIndex < 0 ? qxrftUnknown : queryProcessor.GetFieldType(queryProcessor.GetField(fieldIndex)));
    if (!FIndex || FIndex->Processor != &queryProcessor || FIndex->CaseSensitive != caseSensitive
        || FIndex->FieldTypes != fieldTypes || !std::ranges::equal(FIndex->KeyFieldIndexes, keyFieldIndexes)) {
        FIndex = std::make_unique<Index>();
        FIndex->KeyFieldIndexes.assign(keyFieldIndexes.begin(), keyFieldIndexes.end());
        FIndex->Processor = &queryProcessor;
        FIndex->CaseSensitive = caseSensitive;
        FIndex->FieldTypes = std::move(fieldTypes);
    }
    Index& index = *FIndex;
    for (; index.IndexedCount < FRows.Count(); ++index.IndexedCount)
        if (const TQXCrossTabRowInfo* row = FRows[index.IndexedCount])
            index.Keys.Add(index.RowKey(*row), index.IndexedCount);

    auto matches = [&](int rowIndex) {
        const TQXCrossTabRowInfo* row = FRows[rowIndex];
        if (!row)
            return false;
        for (std::size_t i = 0; i < keyFieldIndexes.size(); ++i) {
            if (keyFieldIndexes[i] < 0)
                continue;
            const fw::Variant& value = i < row->KeyFieldValues.size() ? row->KeyFieldValues[i] : fw::Variant();
            if (!queryProcessor.IsEqual(queryProcessor.GetField(keyFieldIndexes[i]), value, caseSensitive))
                return false;
        }
        return true;
    };
    return index.Keys.FindFirst(index.RecordKey(queryProcessor), FRows.Count(), matches);
}

// --- Column tree

struct TQXCrossTabValueIndex::Impl {
    TQXKeyBuckets Keys;
    int IndexedCount = 0;
};

TQXCrossTabValueIndex::TQXCrossTabValueIndex(TQXReportFieldType fieldType, bool caseSensitive)
    : FFieldType(fieldType), FCaseSensitive(caseSensitive), FImpl(std::make_unique<Impl>())
{
}

TQXCrossTabValueIndex::~TQXCrossTabValueIndex() = default;

void TQXCrossTabValueIndex::Extend(std::span<const fw::Variant> values)
{
    if (std::size_t(FImpl->IndexedCount) > values.size())
        FImpl = std::make_unique<Impl>();
    for (; std::size_t(FImpl->IndexedCount) < values.size(); ++FImpl->IndexedCount) {
        TQXValueKey key;
        key.Append(FFieldType, values[std::size_t(FImpl->IndexedCount)], FCaseSensitive, true);
        FImpl->Keys.Add(key, FImpl->IndexedCount);
    }
}

int TQXCrossTabValueIndex::FindEqual(std::span<const fw::Variant> values, const fw::Variant& v)
{
    Extend(values);
    TQXValueKey key;
    key.Append(FFieldType, v, FCaseSensitive);
    return FImpl->Keys.FindFirst(key, int(values.size()), [&](int i) {
        return TQXReportQueryProcessor::AreEqualVariants(FFieldType, v, values[std::size_t(i)], FCaseSensitive);
    });
}

int TQXCrossTabValueIndex::FindEqualToField(
    std::span<const fw::Variant> values, TQXReportQueryProcessor& queryProcessor, TQXReportField field)
{
    Extend(values);
    TQXValueKey key;
    key.Append(FFieldType, queryProcessor.GetAsVariant(field, true), FCaseSensitive);
    return FImpl->Keys.FindFirst(key, int(values.size()),
        [&](int i) { return queryProcessor.IsEqual(field, values[std::size_t(i)], FCaseSensitive); });
}

TQXCrossTabColumn::TQXCrossTabColumn() = default;
TQXCrossTabColumn::~TQXCrossTabColumn() = default;

TQXCrossTabColumns& TQXCrossTabColumn::GetChildren()
{
    TQXCrossTabColumn* source = GetChildrenSource();
    if (!source->FChildren)
        source->FChildren = std::make_unique<TQXCrossTabColumns>();
    return *source->FChildren;
}

TQXCrossTabColumn* TQXCrossTabColumn::GetChildrenSource()
{
    TQXCrossTabColumn* node = this;
    while (node->ChildrenSource)
        node = node->ChildrenSource;
    return node;
}

const TQXCrossTabColumn* TQXCrossTabColumn::GetChildrenSource() const
{
    return const_cast<TQXCrossTabColumn*>(this)->GetChildrenSource();
}

bool TQXCrossTabColumn::HasChildren() const
{
    const TQXCrossTabColumn* source = GetChildrenSource();
    return source->FChildren && source->FChildren->Count() > 0;
}

namespace {

/// The leaves under `node`, up to the largest `int`. Nodes that share children have the count of the node
/// that keeps them, so each list is counted once: a tree of shared children holds far more leaves than nodes.
std::int64_t CountLeaves(TQXCrossTabColumn& node, std::unordered_map<const TQXCrossTabColumn*, std::int64_t>& counted)
{
    constexpr std::int64_t limit = std::numeric_limits<int>::max();
    TQXCrossTabColumn* source = node.GetChildrenSource();
    if (!source->HasChildren())
        return 1;
    if (auto found = counted.find(source); found != counted.end())
        return found->second;
    std::int64_t count = 0;
    for (TQXCrossTabColumn* child : source->GetChildren())
        if (child)
            count = std::min(count + CountLeaves(*child, counted), limit);
    counted.emplace(source, count);
    return count;
}

} // namespace

int TQXCrossTabColumn::GetFinalDescendantCount()
{
    std::unordered_map<const TQXCrossTabColumn*, std::int64_t> counted;
    return int(CountLeaves(*this, counted));
}

int TQXCrossTabColumn::GetValueInsertionIndex(TQXReportFieldType fieldType, const fw::Variant& v,
    TQXReportSortType sortType, bool caseSensitive, bool forInsertionOnly, bool& insertion) const
{
    insertion = true;
    if (FieldValues.empty())
        return 0;
    auto found = [&](int index) {
        if (forInsertionOnly)
            return -1;
        insertion = false;
        return index;
    };
    auto compare = [&](const fw::Variant& a, const fw::Variant& b) {
        return TQXReportQueryProcessor::CompareVariants(fieldType, a, b, caseSensitive);
    };

    int lo = 0;
    int hi = int(FieldValues.size()) - 1;
    switch (sortType) {
    case qxrstNoSort:
        for (int i = 0; i <= hi; ++i)
            if (TQXReportQueryProcessor::AreEqualVariants(fieldType, v, FieldValues[std::size_t(i)], caseSensitive))
                return found(i);
        return hi + 1;
    case qxrstAscending:
    case qxrstCaptionsAscending:
    case qxrstDescending:
    case qxrstCaptionsDescending: {
        // Halving keeps lo at or before V's place and hi after it; the last two candidates decide.
        int sign = sortType == qxrstAscending || sortType == qxrstCaptionsAscending ? 1 : -1;
        while (hi - lo > 1) {
            int mid = (lo + hi) / 2;
            if (sign > 0 ? compare(FieldValues[std::size_t(mid)], v) <= 0
                         : compare(FieldValues[std::size_t(mid)], v) >= 0)
                lo = mid;
            else
                hi = mid;
        }
        int c1 = sign * compare(v, FieldValues[std::size_t(lo)]);
        int c2 = sign * compare(v, FieldValues[std::size_t(hi)]);
        if (c1 == 0)
            return found(lo);
        if (c2 == 0)
            return found(hi);
        if (c1 < 0)
            return lo;
        if (c2 < 0)
            return hi;
        return hi + 1;
    }
    default:
        return -1;
    }
}

void TQXCrossTabColumn::InsertValue(int index, const fw::Variant& v, bool insertCaption)
{
    if (index < 0 || std::size_t(index) > FieldValues.size())
        throw fw::EListError(fw::Format(u"List index out of bounds (%d)", index));
    if (std::size_t(index) < FieldValues.size())
        FValueIndex.reset(); // an appended value joins the index at the next lookup
    FieldValues.insert(FieldValues.begin() + index, v);
    if (!insertCaption)
        return;
    auto at = std::size_t(index);
    if (at < FieldCaptions.size())
        FieldCaptions.insert(FieldCaptions.begin() + index, FieldCaptions[at]);
    else
        FieldCaptions.resize(at + 1);
}

void TQXCrossTabColumn::SortByCaptions(bool sortChildren, TQXReportSortType sortType, bool caseSensitive)
{
    int count = int(std::min(FieldValues.size(), FieldCaptions.size()));
    if (count == 0)
        return;
    FValueIndex.reset();
    // A leaf, or a node whose children are shared, has no children of its own to move.
    bool swapChildren = sortChildren && !ChildrenSource && FChildren && FChildren->Count() >= count;
    DoSortByCaptions(swapChildren, sortType == qxrstCaptionsDescending, caseSensitive, 0, count - 1);
}

void TQXCrossTabColumn::DoSortByCaptions(bool swapChildren, bool descending, bool caseSensitive, int l, int r)
{
    auto compare = [&](fw::UnicodeView a, fw::UnicodeView b) {
        int order = caseSensitive ? fw::CompareStr(a, b) : fw::CompareText(a, b);
        return descending ? -order : order;
    };
    // The two parts are sorted apart, so their order does not matter: the smaller is sorted by a call and the
    // larger in this loop, which keeps the depth of calls logarithmic whatever order the captions come in.
    while (l < r) {
        int i = l;
        int j = r;
        const int middle = (l + r) / 2;
        fw::UnicodeString pivot = FieldCaptions[std::size_t(middle)];
        do {
            while (compare(FieldCaptions[std::size_t(i)], pivot) < 0)
                ++i;
            while (compare(FieldCaptions[std::size_t(j)], pivot) > 0)
                --j;
            if (i <= j) {
                std::swap(FieldCaptions[std::size_t(i)], FieldCaptions[std::size_t(j)]);
                std::swap(FieldValues[std::size_t(i)], FieldValues[std::size_t(j)]);
                if (swapChildren)
                    FChildren->Exchange(i, j);
                ++i;
                --j;
            }
        } while (i <= j);
        if (j - l < r - i) {
            if (l < j)
                DoSortByCaptions(swapChildren, descending, caseSensitive, l, j);
            l = i;
        } else {
            if (i < r)
                DoSortByCaptions(swapChildren, descending, caseSensitive, i, r);
            r = j;
        }
    }
}

int TQXCrossTabColumn::FindValue(TQXReportQueryProcessor& queryProcessor, TQXReportField field, bool caseSensitive)
{
    TQXReportFieldType fieldType = queryProcessor.GetFieldType(field);
    if (!FValueIndex || FValueIndex->FieldType() != fieldType || FValueIndex->CaseSensitive() != caseSensitive)
        FValueIndex = std::make_unique<TQXCrossTabValueIndex>(fieldType, caseSensitive);
    return FValueIndex->FindEqualToField(FieldValues, queryProcessor, field);
}

int TQXCrossTabColumn::FindEqualValue(TQXReportFieldType fieldType, const fw::Variant& v, bool caseSensitive)
{
    if (!FValueIndex || FValueIndex->FieldType() != fieldType || FValueIndex->CaseSensitive() != caseSensitive)
        FValueIndex = std::make_unique<TQXCrossTabValueIndex>(fieldType, caseSensitive);
    return FValueIndex->FindEqual(FieldValues, v);
}

// --- Value matrix

void TQXCrossTabValues::AllocateValuesArray(int recordCount)
{
    FieldValues.assign(FieldNames.size(), TQXReportVariantArray(std::size_t(std::max(recordCount, 0))));
}

void TQXCrossTabValues::FillRecord(TQXReportQueryProcessor& queryProcessor, int recNo)
{
    for (std::size_t i = 0; i < FieldValues.size() && i < FieldIndexes.size(); ++i) {
        TQXReportVariantArray& values = FieldValues[i];
        values[CheckedIndex(values, recNo)]
            = queryProcessor.GetAsVariant(queryProcessor.GetField(FieldIndexes[i]), true);
    }
}

void TQXCrossTabValues::GetRange(int& r1, int& r2, int& c1, int& c2)
{
    if (RowIndex < 0) {
        r1 = 0;
        r2 = Rows ? Rows->Count() - 1 : -1;
    } else {
        r1 = r2 = RowIndex;
    }
    c1 = RangeStart;
    c2 = RangeEnd;
}

std::span<const int> TQXCrossTabValues::GetIndexes(int r)
{
    if (!Rows)
        throw fw::EListError(fw::Format(u"List index out of bounds (%d)", r));
    return Rows->GetItem(r)->CrossTabRecordMap;
}

std::span<const fw::Variant> TQXCrossTabValues::GetValues(int valueID)
{
    return FieldValues[CheckedIndex(FieldValues, valueID)];
}

TQXReportFieldType TQXCrossTabValues::GetFieldType(int valueID)
{
    return FieldTypes[CheckedIndex(FieldTypes, valueID)];
}

int TQXCrossTabValues::GetValueID(fw::UnicodeView valueName)
{
    for (std::size_t i = 0; i < FieldNames.size(); ++i)
        if (fw::SameText(FieldNames[i], valueName))
            return int(i);
    return -1;
}

} // namespace tabulon
