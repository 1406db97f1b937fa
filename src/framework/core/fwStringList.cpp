/*
 * Implements a string container in two layers: TStrings builds its operations on a few primitives
 * such as Get, Put, InsertObject and Delete, and TStringList supplies these over a vector of
 * entries. Text, delimited text and stream loading all end in Clear followed by Add, so the list's
 * own rules for placing strings still apply. TStringList edits are bracketed by Changing and
 * Changed, which stay silent while an update is open. When the list is sorted, additions get their
 * index from a binary search, and operations that would place text at a chosen index are refused.
 */
#include "framework/core/fwStringList.h"

#include "framework/core/fwList.h"
#include "framework/core/fwScopeGuard.h"
#include "framework/core/fwStrUtils.h"
#include "framework/core/fwStream.h"

#include <algorithm>
#include <numeric>

namespace fw {

// --- TStrings ------------------------------------------------------------------------------------------

void TStrings::RaiseIndexError(int index)
{
    detail::RaiseListIndexError(index);
}

int TStrings::AddObject(UnicodeView s, TObject* obj)
{
    int index = Count();
    InsertObject(index, s, obj);
    return index;
}

void TStrings::AddStrings(const TStrings& source)
{
    InUpdate(*this, [&] {
        for (int i = 0; i < source.Count(); ++i)
            AddObject(source.Get(i), source.GetObject(i));
    });
}

// Copies the text settings as well as the entries. Object pointers are copied, not the objects, so
// both lists then refer to the same ones. A sorted TStringList as the target may end up with
// another order than the source, because its AddObject chooses the place.
void TStrings::Assign(const TStrings& source)
{
    // Without this test Clear would empty the source before it is copied.
    if (&source == this)
        return;
    InUpdate(*this, [&] {
        Clear();
        FLineBreak = source.FLineBreak;
        FNameValueSeparator = source.FNameValueSeparator;
        FDelimiter = source.FDelimiter;
        FQuoteChar = source.FQuoteChar;
        FStrictDelimiter = source.FStrictDelimiter;
        FEncoding = source.FEncoding;
        AddStrings(source);
    });
}

// Equality is what CompareStrings says, so a list that compares without case also finds strings
// without case.
int TStrings::IndexOf(UnicodeView s) const
{
    for (int i = 0; i < Count(); ++i)
        if (CompareStrings(Get(i), s) == 0)
            return i;
    return -1;
}

int TStrings::IndexOfObject(const TObject* obj) const
{
    for (int i = 0; i < Count(); ++i)
        if (GetObject(i) == obj)
            return i;
    return -1;
}

void TStrings::Exchange(int a, int b)
{
    InUpdate(*this, [&] {
        // The string is copied because the first Put overwrites entry `a` before its text is
        // written to `b`.
        UnicodeString s = Get(a);
        TObject* obj = GetObject(a);
        Put(a, Get(b));
        PutObject(a, GetObject(b));
        Put(b, s);
        PutObject(b, obj);
    });
}

void TStrings::Move(int from, int to)
{
    if (from == to)
        return;
    InUpdate(*this, [&] {
        UnicodeString s = Get(from);
        TObject* obj = GetObject(from);
        PutObject(from, nullptr); // the object travels with its string and is not freed
        Delete(from);
        // `to` counts in the list after the removal, so it is the final index: Move(0, 2) on A, B,
        // C, D deletes A, leaving B, C, D, and inserts at 2, giving B, C, A, D.
        InsertObject(to, s, obj);
    });
}

// Compares the strings exactly, code unit by code unit, whatever CompareStrings ignores. Objects
// and settings play no part.
bool TStrings::Equals(const TStrings& other) const
{
    if (Count() != other.Count())
        return false;
    for (int i = 0; i < Count(); ++i)
        if (Get(i) != other.Get(i))
            return false;
    return true;
}

int TStrings::CompareStrings(UnicodeView a, UnicodeView b) const
{
    return CompareText(a, b);
}

// The name ends at the first separator, so with '=' the entry "a=b=c" has the name "a" and the
// value "b=c". An entry without a separator gives an empty name and an empty value.
UnicodeString TStrings::Names(int index) const
{
    const UnicodeString& s = Get(index);
    auto at = s.find(FNameValueSeparator);
    return at == UnicodeString::npos ? UnicodeString() : s.substr(0, at);
}

UnicodeString TStrings::ValueFromIndex(int index) const
{
    const UnicodeString& s = Get(index);
    auto at = s.find(FNameValueSeparator);
    return at == UnicodeString::npos ? UnicodeString() : s.substr(at + 1);
}

// An absent name and a name with an empty value both give an empty string; use IndexOfName to tell
// them apart.
UnicodeString TStrings::Values(UnicodeView name) const
{
    int i = IndexOfName(name);
    return i < 0 ? UnicodeString() : ValueFromIndex(i);
}

// An empty value removes the entry instead of storing "name=". Only the first entry with that name
// is touched; a new name is added. Replacing goes through Put, which a sorted TStringList refuses.
void TStrings::SetValue(UnicodeView name, UnicodeView value)
{
    int i = IndexOfName(name);
    if (value.empty()) {
        if (i >= 0)
            Delete(i);
        return;
    }
    UnicodeString entry(name);
    entry += FNameValueSeparator;
    entry += value;
    if (i < 0)
        Add(entry);
    else
        Put(i, entry);
}

void TStrings::SetValueFromIndex(int index, UnicodeView value)
{
    UnicodeString entry = Names(index);
    entry += FNameValueSeparator;
    entry += value;
    Put(index, entry);
}

int TStrings::IndexOfName(UnicodeView name) const
{
    for (int i = 0; i < Count(); ++i) {
        UnicodeView s = Get(i);
        auto at = s.find(FNameValueSeparator);
        // Entries without a separator are skipped, so they never match, not even an empty name.
        if (at != UnicodeView::npos && CompareStrings(s.substr(0, at), name) == 0)
            return i;
    }
    return -1;
}

// Each string is followed by the line break, the last one included. The length is summed first so
// that the result is allocated once.
UnicodeString TStrings::Text() const
{
    UnicodeString out;
    std::size_t size = 0;
    for (int i = 0; i < Count(); ++i)
        size += Get(i).size() + FLineBreak.size();
    out.reserve(size);
    for (int i = 0; i < Count(); ++i) {
        out += Get(i);
        out += FLineBreak;
    }
    return out;
}

// Breaks at CR, LF or CR LF, whatever FLineBreak holds. A break at the very end starts no further
// line: "a\r\nb\n" gives "a" and "b", while "\n\n" gives two empty strings.
void TStrings::SetText(UnicodeView text)
{
    InUpdate(*this, [&] {
        Clear();
        std::size_t start = 0;
        while (start < text.size()) {
            std::size_t stop = text.find_first_of(u"\r\n", start);
            if (stop == UnicodeView::npos) {
                Add(text.substr(start));
                break;
            }
            Add(text.substr(start, stop - start));
            // CR LF is skipped as one break; taking only the CR would add an empty string for the
            // LF.
            start = stop + (text[stop] == u'\r' && stop + 1 < text.size() && text[stop + 1] == u'\n' ? 2 : 1);
        }
    });
}

UnicodeString TStrings::DelimitedText() const
{
    return JoinDelimited(FDelimiter, FQuoteChar, FStrictDelimiter);
}

void TStrings::SetDelimitedText(UnicodeView text)
{
    SplitDelimited(text, FDelimiter, FQuoteChar, FStrictDelimiter);
}

UnicodeString TStrings::CommaText() const
{
    return JoinDelimited(u',', u'"', false);
}

void TStrings::SetCommaText(UnicodeView text)
{
    SplitDelimited(text, u',', u'"', false);
}

UnicodeString TStrings::JoinDelimited(WideChar delimiter, WideChar quoteChar, bool strict) const
{
    // A single empty string is written as two quote characters, since an empty result would read
    // back as a list with no entries.
    if (Count() == 1 && Get(0).empty())
        return UnicodeString(2, quoteChar);
    UnicodeString out;
    for (int i = 0; i < Count(); ++i) {
        if (i > 0)
            out += delimiter;
        const UnicodeString& s = Get(i);
        // Outside strict mode blanks and control characters also force quotes, because
        // SplitDelimited ends an unquoted entry at them. With ',' and '"', the strings "a b" and
        // "c" become "a b",c with quotes around the first only.
        bool quote = std::any_of(
            s.begin(), s.end(), [=](WideChar c) { return c == delimiter || c == quoteChar || (!strict && c <= u' '); });
        if (!quote) {
            out += s;
            continue;
        }
        out += quoteChar;
        for (WideChar c : s) {
            // A quote character inside the string is doubled, which SplitDelimited turns back into
            // one.
            if (c == quoteChar)
                out += c;
            out += c;
        }
        out += quoteChar;
    }
    return out;
}

void TStrings::SplitDelimited(UnicodeView text, WideChar delimiter, WideChar quoteChar, bool strict)
{
    InUpdate(*this, [&] {
        Clear();
        auto blank = [=](WideChar c) { return !strict && c >= 1 && c <= u' '; };
        std::size_t p = 0;
        while (p < text.size() && blank(text[p]))
            ++p;
        while (p < text.size()) {
            UnicodeString entry;
            if (text[p] == quoteChar) {
                // A quoted entry: doubled quote characters stand for one; it runs to the closing quote or
                // the end of the text.
                ++p;
                while (p < text.size()) {
                    if (text[p] == quoteChar) {
                        if (p + 1 < text.size() && text[p + 1] == quoteChar) {
                            entry += quoteChar;
                            p += 2;
                            continue;
                        }
                        ++p;
                        break;
                    }
                    entry += text[p++];
                }
            } else {
                std::size_t start = p;
                // Strict mode ends an unquoted entry at the delimiter only; otherwise a blank ends
                // it too, so "a b,c" gives three entries, or two when strict.
                while (p < text.size() && text[p] != delimiter && (strict || text[p] > u' '))
                    ++p;
                entry = text.substr(start, p - start);
            }
            Add(entry);
            while (p < text.size() && blank(text[p]))
                ++p;
            if (p < text.size() && text[p] == delimiter) {
                // A delimiter that ends the text still has an empty entry after it, which the
                // outer loop would not reach: "a," gives "a" and an empty string.
                if (p + 1 == text.size())
                    Add(u"");
                ++p;
                while (p < text.size() && blank(text[p]))
                    ++p;
            }
        }
    });
}

namespace {

/// UTF-16 text from bytes of either order; an odd last byte is dropped.
UnicodeString Utf16Text(ByteView bytes, bool bigEndian)
{
    UnicodeString out(bytes.size() / 2, u'\0');
    for (std::size_t i = 0; i < out.size(); ++i) {
        auto a = static_cast<unsigned char>(bytes[2 * i]), b = static_cast<unsigned char>(bytes[2 * i + 1]);
        // The bytes 0x12 0x34 give 0x1234 in big-endian order and 0x3412 in little-endian order.
        // The casts to unsigned char above keep bytes from 0x80 up from spreading sign bits into
        // the other half.
        out[i] = static_cast<char16_t>(bigEndian ? a << 8 | b : b << 8 | a);
    }
    return out;
}

// The reverse of Utf16Text: two bytes for each code unit, with no byte order mark, which
// SaveToStream writes itself.
RawByteString Utf16Bytes(UnicodeView text, bool bigEndian)
{
    RawByteString out(text.size() * 2, '\0');
    for (std::size_t i = 0; i < text.size(); ++i) {
        auto hi = static_cast<char>(text[i] >> 8), lo = static_cast<char>(text[i] & 0xFF);
        out[2 * i] = bigEndian ? hi : lo;
        out[2 * i + 1] = bigEndian ? lo : hi;
    }
    return out;
}

} // namespace

// Reads from the current position to the end. A byte order mark decides the encoding and is
// dropped from the text; `codePage` counts only without one. The encoding found is kept in
// FEncoding for SaveToStream. The list is replaced last, so a failed read leaves its strings
// alone.
void TStrings::LoadFromStream(TStream& stream, TCodePage codePage)
{
    // The position may lie beyond the end after a seek, which would make the difference negative.
    RawByteString bytes = stream.ReadBytes(std::max<std::int64_t>(0, stream.Size() - stream.Position()));
    ByteView view = bytes;
    UnicodeString text;
    if (view.starts_with("\xEF\xBB\xBF")) {
        FEncoding = CP_UTF8;
        text = Utf8ToUnicode(view.substr(3));
    } else if (view.starts_with("\xFF\xFE")) {
        FEncoding = CP_UTF16;
        text = Utf16Text(view.substr(2), false);
    } else if (view.starts_with("\xFE\xFF")) {
        FEncoding = CP_UTF16BE;
        text = Utf16Text(view.substr(2), true);
    } else {
        FEncoding = codePage;
        text = codePage == CP_UTF16 || codePage == CP_UTF16BE ? Utf16Text(view, codePage == CP_UTF16BE)
                                                              : AnsiToUnicode(view, codePage);
    }
    SetText(text);
}

// The three Unicode encodings get a byte order mark, even if the text was loaded without one;
// other code pages get only the converted bytes.
void TStrings::SaveToStream(TStream& stream) const
{
    UnicodeString text = Text();
    switch (ResolveCodePage(FEncoding)) {
    case CP_UTF8:
        stream.WriteBytes("\xEF\xBB\xBF");
        stream.WriteBytes(UnicodeToUtf8(text));
        break;
    case CP_UTF16:
        stream.WriteBytes("\xFF\xFE");
        stream.WriteBytes(Utf16Bytes(text, false));
        break;
    case CP_UTF16BE:
        stream.WriteBytes("\xFE\xFF");
        stream.WriteBytes(Utf16Bytes(text, true));
        break;
    default:
        stream.WriteBytes(UnicodeToAnsi(text, FEncoding));
    }
}

// Updates nest: only the outermost BeginUpdate fires OnChanging and only the matching last
// EndUpdate fires OnChange. An EndUpdate without a BeginUpdate is ignored.
void TStrings::BeginUpdate()
{
    if (FUpdateCount++ == 0)
        SetUpdateState(true);
}

void TStrings::EndUpdate()
{
    if (FUpdateCount == 0)
        return;
    --FUpdateCount;
    if (FUpdateCount == 0)
        SetUpdateState(false);
}

void TStrings::SetUpdateState(bool updating)
{
    if (updating)
        OnChanging(this);
    else
        OnChange(this);
}

void TStrings::Changing()
{
    if (FUpdateCount == 0)
        OnChanging(this);
}

void TStrings::Changed()
{
    if (FUpdateCount == 0)
        OnChange(this);
}

// --- TStringList ---------------------------------------------------------------------------------------

namespace {

[[noreturn]] void RaiseSorted()
{
    throw EListError("Operation not allowed on sorted list");
}

} // namespace

TStringList::~TStringList()
{
    // A list made without Make is never disposed: free what it still owns, without events.
    for (auto& e : FItems)
        FreeObject(std::exchange(e.Obj, nullptr));
}

void TStringList::Dispose()
{
    // The events go first so that no handler runs while the list is being torn down.
    OnChanging = nullptr;
    OnChange = nullptr;
    // The entries leave the list before their objects are freed, so code run by that sees an empty
    // list and the destructor finds nothing to free again.
    std::vector<Entry> gone = std::move(FItems);
    FItems.clear();
    for (auto& e : gone)
        FreeObject(e.Obj);
    Inherited::Dispose();
}

void TStringList::FreeObject(TObject* obj) const
{
    if (FOwnsObjects && obj)
        detail::Disposer()(obj);
}

// Refused on a sorted list because new text could break the order that Find relies on.
void TStringList::Put(int index, UnicodeView s)
{
    if (FSorted)
        RaiseSorted();
    std::size_t i = Check(index);
    Changing();
    FItems[i].Str = s;
    Changed();
}

// The object that was there is not freed, even when the list owns its objects; it is left to the
// caller.
void TStringList::PutObject(int index, TObject* obj)
{
    std::size_t i = Check(index);
    Changing();
    FItems[i].Obj = obj;
    Changed();
}

void TStringList::InsertObject(int index, UnicodeView s, TObject* obj)
{
    if (FSorted)
        RaiseSorted();
    // An index equal to Count() is valid and appends.
    if (index < 0 || index > Count())
        RaiseIndexError(index);
    InsertEntry(index, {UnicodeString(s), obj});
}

// Does the insertion for every way of adding; callers have already settled the index and the
// sorting rules.
void TStringList::InsertEntry(int index, Entry entry, Owned<TObject> owned)
{
    Changing();
    // `owned` keeps the object while the insertion can still throw, so a failure frees it instead
    // of leaking it.
    if (owned)
        entry.Obj = owned.get();
    FItems.insert(FItems.begin() + index, std::move(entry));
    // The list owns the object from here on, whatever the change event does.
    (void)owned.release();
    Changed();
}

void TStringList::Delete(int index)
{
    std::size_t i = Check(index);
    Changing();
    TObject* obj = FItems[i].Obj;
    FItems.erase(FItems.begin() + std::ptrdiff_t(i));
    // Freed only after the entry is gone, so the list never holds a pointer to a freed object.
    FreeObject(obj);
    Changed();
}

void TStringList::Clear()
{
    if (FItems.empty())
        return;
    Changing();
    std::vector<Entry> gone = std::move(FItems);
    FItems.clear();
    for (auto& e : gone)
        FreeObject(e.Obj);
    Changed();
}

// Decides whether and where to add. Unsorted lists take everything at the end without looking for
// duplicates. In a sorted list Find sets `index` even when it finds nothing, so "b" goes to 1
// between "a" and "c". A false result means the duplicate is ignored and `index` is that of the
// existing entry.
bool TStringList::AddPlace(UnicodeView s, int& index) const
{
    index = Count();
    if (!FSorted || !Find(s, index))
        return true;
    if (FDuplicates == dupError)
        throw EListError("String list does not allow duplicates");
    return FDuplicates == dupAccept;
}

// For an ignored duplicate this returns the existing entry's index, and `obj` is not stored and
// stays with the caller.
int TStringList::AddObject(UnicodeView s, TObject* obj)
{
    int index = 0;
    if (AddPlace(s, index))
        InsertEntry(index, {UnicodeString(s), obj});
    return index;
}

int TStringList::AddObject(UnicodeView s, Owned<TObject> obj)
{
    // A list that does not own its objects would never free this one, so it is refused.
    if (!FOwnsObjects)
        throw EListError("The list does not own its objects");
    int index = 0;
    // An ignored duplicate leaves the object with `obj`, which frees it.
    if (AddPlace(s, index))
        InsertEntry(index, {UnicodeString(s), nullptr}, std::move(obj));
    return index;
}

int TStringList::AddWithInt(UnicodeView s, std::int64_t value)
{
    int index = 0;
    if (AddPlace(s, index))
        InsertEntry(index, {UnicodeString(s), nullptr, value});
    else
        FItems[std::size_t(index)].Int = value;
    return index;
}

int TStringList::IndexOf(UnicodeView s) const
{
    if (!FSorted)
        return TStrings::IndexOf(s);
    int index = 0;
    return Find(s, index) ? index : -1;
}

void TStringList::Exchange(int a, int b)
{
    std::size_t i = Check(a), j = Check(b);
    Changing();
    std::swap(FItems[i], FItems[j]);
    Changed();
}

void TStringList::Move(int from, int to)
{
    if (FSorted)
        RaiseSorted();
    std::size_t i = Check(from), j = Check(to);
    if (i == j)
        return;
    Changing();
    detail::MoveWithin(FItems, i, j);
    Changed();
}

// Used by Find, Sort and the name lookups, so case sensitivity changes search, order and what
// counts as a duplicate together.
int TStringList::CompareStrings(UnicodeView a, UnicodeView b) const
{
    return FCaseSensitive ? CompareStr(a, b) : CompareText(a, b);
}

// Binary search for the first entry not less than `s`; the list must be in CompareStrings order.
// Entries before `low` are less than `s`, those from `high` on are not. In a, b, b, d the search
// for "b" gives 1 and true, the one for "c" gives 3 and false, which is where "c" belongs.
bool TStringList::Find(UnicodeView s, int& index) const
{
    int low = 0, high = Count();
    while (low < high) {
        int mid = low + (high - low) / 2;
        if (CompareStrings(FItems[std::size_t(mid)].Str, s) < 0)
            low = mid + 1;
        else
            high = mid;
    }
    index = low;
    return low < Count() && CompareStrings(FItems[std::size_t(low)].Str, s) == 0;
}

void TStringList::Sort()
{
    Changing();
    // Stable, so entries with equal strings keep their relative order.
    std::stable_sort(FItems.begin(), FItems.end(),
        [this](const Entry& a, const Entry& b) { return CompareStrings(a.Str, b.Str) < 0; });
    Changed();
}

void TStringList::CustomSort(int (*compare)(const TStringList& list, int a, int b))
{
    // The comparison reads the list by index, so the order is worked out first and applied after.
    std::vector<int> order(FItems.size());
    std::iota(order.begin(), order.end(), 0);
    // `order` lists old indexes in their new sequence: c, a, b in alphabetical order gives 1, 2,
    // 0. No entry moves until the last comparison is done.
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) { return compare(*this, a, b) < 0; });
    Changing();
    std::vector<Entry> sorted;
    sorted.reserve(FItems.size());
    for (int i : order)
        sorted.push_back(std::move(FItems[std::size_t(i)]));
    FItems = std::move(sorted);
    Changed();
}

void TStringList::SetSorted(bool sorted)
{
    if (sorted == FSorted)
        return;
    // Sorting comes before the flag is set, so if it raises, the list does not claim an order it
    // lacks. Duplicates already present stay, and switching sorting off keeps the current order.
    if (sorted)
        Sort();
    FSorted = sorted;
}

void TStringList::SetCaseSensitive(bool caseSensitive)
{
    if (caseSensitive == FCaseSensitive)
        return;
    // Set before sorting, since Sort compares through this flag; the old order may be wrong under
    // the new comparison and would mislead Find.
    FCaseSensitive = caseSensitive;
    if (FSorted)
        Sort();
}

} // namespace fw
