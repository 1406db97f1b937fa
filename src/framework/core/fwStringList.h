#pragma once

// String lists. `TStrings` is the interface of every list of lines (its storage is the subclass's) and
// holds the operations built on it: text with line breaks, delimited text, name=value pairs, updates and
// change events. `TStringList` keeps the strings itself, optionally sorted, with an object and an integer
// beside each string. Indexes are 0-based; a bad index raises EListError.

#include "framework/core/fwEnum.h"
#include "framework/core/fwEvent.h"
#include "framework/core/fwObject.h"
#include "framework/core/fwStrUtils.h"
#include "framework/core/fwString.h"

#include <cstdint>
#include <optional>
#include <vector>

namespace fw {

class TStream;

/// What a sorted list does with a string that it already holds.
FW_ENUM(TDuplicates, std::uint8_t, dupIgnore, dupAccept, dupError)

/// A list of strings with an object beside each one.
class TStrings : public TObject {
    FW_CLASS(TStrings, TObject)

public:
    // --- Storage, provided by the subclass -------------------------------------------------------------

    virtual int Count() const = 0;
    virtual const UnicodeString& Get(int index) const = 0;
    /// Replaces the string at the index; its object stays.
    virtual void Put(int index, UnicodeView s) = 0;
    /// The object beside the string; null when none was given.
    virtual TObject* GetObject(int index) const = 0;
    virtual void PutObject(int index, TObject* obj) = 0;
    /// Inserts before the index; an index of Count appends.
    virtual void InsertObject(int index, UnicodeView s, TObject* obj) = 0;
    virtual void Delete(int index) = 0;
    virtual void Clear() = 0;

    // --- Adding and finding ----------------------------------------------------------------------------

    /// Adds the string (at its sorted place in a sorted list) and returns its index.
    int Add(UnicodeView s) { return AddObject(s, nullptr); }
    virtual int AddObject(UnicodeView s, TObject* obj);
    void Insert(int index, UnicodeView s) { InsertObject(index, s, nullptr); }
    /// Adds every string of `source` with its object.
    void AddStrings(const TStrings& source);
    /// Replaces the strings and objects by those of `source`.
    virtual void Assign(const TStrings& source);
    /// The index of the first string equal to `s` (by `CompareStrings`), or -1.
    virtual int IndexOf(UnicodeView s) const;
    int IndexOfObject(const TObject* obj) const;
    virtual void Exchange(int a, int b);
    /// Moves the string and its object from `from` to `to`.
    virtual void Move(int from, int to);
    /// True when both lists hold the same strings in the same order (case-sensitive).
    bool Equals(const TStrings& other) const;
    const UnicodeString& operator[](int index) const { return Get(index); }

    // --- Name=value pairs ------------------------------------------------------------------------------

    WideChar NameValueSeparator() const { return FNameValueSeparator; }
    void SetNameValueSeparator(WideChar c) { FNameValueSeparator = c; }
    /// The part before the first separator; empty when the string has none.
    UnicodeString Names(int index) const;
    /// The part after the first separator; empty when the string has none.
    UnicodeString ValueFromIndex(int index) const;
    /// The value of the first entry named `name`; empty when there is none.
    UnicodeString Values(UnicodeView name) const;
    /// Sets the value of the entry named `name`, adding "name=value" when there is none; an empty value
    /// deletes the entry.
    void SetValue(UnicodeView name, UnicodeView value);
    /// Replaces the value of the entry at the index.
    void SetValueFromIndex(int index, UnicodeView value);
    /// The index of the first entry named `name` (compared as `CompareStrings` does), or -1.
    int IndexOfName(UnicodeView name) const;

    // --- Text ------------------------------------------------------------------------------------------

    /// Every string followed by `LineBreak`.
    UnicodeString Text() const;
    /// Replaces the strings by the lines of `text`; CR LF, LF and CR each end a line, and a break at the
    /// very end adds no empty line.
    void SetText(UnicodeView text);
    /// The line break that `Text` writes: CR LF unless set.
    const UnicodeString& LineBreak() const { return FLineBreak; }
    void SetLineBreak(UnicodeView lineBreak) { FLineBreak = lineBreak; }

    WideChar Delimiter() const { return FDelimiter; }
    void SetDelimiter(WideChar c) { FDelimiter = c; }
    WideChar QuoteChar() const { return FQuoteChar; }
    void SetQuoteChar(WideChar c) { FQuoteChar = c; }
    /// When false (the default) blanks separate entries too and entries with blanks are quoted.
    bool StrictDelimiter() const { return FStrictDelimiter; }
    void SetStrictDelimiter(bool strict) { FStrictDelimiter = strict; }
    /// The strings joined by `Delimiter`; a string holding the delimiter, the quote character or (unless
    /// strict) a blank or control character is quoted with its quote characters doubled. A list of one
    /// empty string gives two quote characters.
    UnicodeString DelimitedText() const;
    /// Replaces the strings by the entries of `text` as `DelimitedText` writes them.
    void SetDelimitedText(UnicodeView text);
    /// `DelimitedText` with a comma, double quotes and blanks as separators.
    UnicodeString CommaText() const;
    void SetCommaText(UnicodeView text);

    // --- Streams ---------------------------------------------------------------------------------------

    /// Replaces the strings by the text from the stream's position to its end, as `SetText` splits it.
    /// A byte order mark (UTF-8, UTF-16 little- or big-endian) decides the encoding and is dropped;
    /// without one the text is in `codePage`. `Encoding` is then the encoding used.
    void LoadFromStream(TStream& stream, TCodePage codePage = CP_ACP);
    /// Writes `Text` in `Encoding` at the stream's position, after a byte order mark when the encoding
    /// is UTF-8 or UTF-16.
    void SaveToStream(TStream& stream) const;
    /// The encoding of the last load, or as set; the default ANSI page (0) at first.
    TCodePage Encoding() const { return FEncoding; }
    void SetEncoding(TCodePage codePage) { FEncoding = codePage; }

    // --- Updates ---------------------------------------------------------------------------------------

    /// Holds back change events until the matching `EndUpdate`; pairs nest. The outermost
    /// `BeginUpdate` raises OnChanging and the outermost `EndUpdate` raises OnChange.
    void BeginUpdate();
    void EndUpdate();
    int UpdateCount() const { return FUpdateCount; }

    /// Raised before and after each change made outside an update.
    TNotifyEvent OnChanging;
    TNotifyEvent OnChange;

    /// How the list compares strings: caseless unless the subclass says otherwise.
    virtual int CompareStrings(UnicodeView a, UnicodeView b) const;

protected:
    /// Called by the outermost BeginUpdate (true) and EndUpdate (false).
    virtual void SetUpdateState(bool updating);
    /// Raise the events unless an update is running.
    void Changing();
    void Changed();
    [[noreturn]] static void RaiseIndexError(int index);

private:
    UnicodeString JoinDelimited(WideChar delimiter, WideChar quoteChar, bool strict) const;
    void SplitDelimited(UnicodeView text, WideChar delimiter, WideChar quoteChar, bool strict);

    UnicodeString FLineBreak = u"\r\n";
    WideChar FNameValueSeparator = u'=';
    WideChar FDelimiter = u',';
    WideChar FQuoteChar = u'"';
    bool FStrictDelimiter = false;
    int FUpdateCount = 0;
    TCodePage FEncoding = CP_ACP;
};

/// A list that keeps its strings, optionally sorted, with an object and an integer beside each string.
/// With `OwnsObjects` the list frees the objects of the strings that it deletes or clears, and those it
/// still holds when it goes.
class TStringList : public TStrings {
    FW_CLASS(TStringList, TStrings)

public:
    TStringList() = default;
    ~TStringList() override;

    int Count() const override { return static_cast<int>(FItems.size()); }
    const UnicodeString& Get(int index) const override { return FItems[Check(index)].Str; }
    /// EListError on a sorted list.
    void Put(int index, UnicodeView s) override;
    TObject* GetObject(int index) const override { return FItems[Check(index)].Obj; }
    /// Never frees the object that was there: setting null is how an owned object is taken out.
    void PutObject(int index, TObject* obj) override;
    /// EListError on a sorted list.
    void InsertObject(int index, UnicodeView s, TObject* obj) override;
    void Delete(int index) override;
    void Clear() override;
    /// In a sorted list: at the sorted place; an equal string is then ignored (its index returned),
    /// accepted or refused with EListError, as `Duplicates` says.
    int AddObject(UnicodeView s, TObject* obj) override;
    using TStrings::AddObject;
    /// Adds a string with an object that the list then owns; EListError when it does not own objects.
    int AddObject(UnicodeView s, Owned<TObject> obj);
    int IndexOf(UnicodeView s) const override;
    void Exchange(int a, int b) override;
    /// EListError on a sorted list.
    void Move(int from, int to) override;
    int CompareStrings(UnicodeView a, UnicodeView b) const override;

    /// The integer kept beside the string; 0 unless set.
    std::int64_t IntData(int index) const { return FItems[Check(index)].Int; }
    void SetIntData(int index, std::int64_t value) { FItems[Check(index)].Int = value; }
    /// Adds the string with the integer; an ignored duplicate gives the integer to the equal string.
    int AddWithInt(UnicodeView s, std::int64_t value);

    /// Binary search of a sorted list: true and the index of the first equal string when found, else
    /// false and the index where it would go. On an unsorted list the result is undefined.
    bool Find(UnicodeView s, int& index) const;
    /// Sorts by `CompareStrings`, keeping equal strings in their order.
    virtual void Sort();
    /// Sorts by `compare(list, a, b)`; leaves `Sorted` as it was.
    void CustomSort(int (*compare)(const TStringList& list, int a, int b));

    bool Sorted() const { return FSorted; }
    /// Turning sorting on sorts the list.
    void SetSorted(bool sorted);
    TDuplicates Duplicates() const { return FDuplicates; }
    void SetDuplicates(TDuplicates duplicates) { FDuplicates = duplicates; }
    bool CaseSensitive() const { return FCaseSensitive; }
    /// Re-sorts a sorted list.
    void SetCaseSensitive(bool caseSensitive);
    bool OwnsObjects() const { return FOwnsObjects; }
    void SetOwnsObjects(bool owns) { FOwnsObjects = owns; }

protected:
    void Dispose() override;

private:
    struct Entry {
        UnicodeString Str;
        TObject* Obj = nullptr;
        std::int64_t Int = 0;
    };

    std::size_t Check(int index) const
    {
        if (index < 0 || index >= Count())
            RaiseIndexError(index);
        return static_cast<std::size_t>(index);
    }
    /// Inserts the entry; with `owned`, the entry holds that object, which the list then owns.
    void InsertEntry(int index, Entry entry, Owned<TObject> owned = {});
    /// Where `Add` puts `s`: the end of an unsorted list, the sorted place in a sorted one. False when
    /// the duplicates rule ignores it (`index` is then the equal string's); EListError when it refuses it.
    bool AddPlace(UnicodeView s, int& index) const;
    void FreeObject(TObject* obj) const;

    std::vector<Entry> FItems;
    TDuplicates FDuplicates = dupIgnore;
    bool FSorted = false;
    bool FCaseSensitive = false;
    bool FOwnsObjects = false;
};

} // namespace fw
