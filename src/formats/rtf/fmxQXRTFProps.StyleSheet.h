#pragma once

// The style sheet that a read document declares: entries with their paragraph and character properties
// and the links between them. The RTF form numbers its entries; the DOCX reader has a form of its own.

#include "formats/rtf/fmxQXRTFProps.Text.h"

#include <unordered_map>

namespace folian {

class TQXRTFReaderState;

// Entries (fmxQXRTFProps.StyleSheet.cpp)

/// One style that the document declares.
class TCustomQXRTFStyleSheetEntry : public fw::TObject {
    FW_CLASS(TCustomQXRTFStyleSheetEntry, fw::TObject)

public:
    TCustomQXRTFStyleSheetEntry();

    /// Settles what the entry derives from its own fields once the sheet is complete.
    virtual void Adjust() = 0;
    /// Copies the state's paragraph and character properties; called when the entry's group ends.
    void AssignFromState(const TQXRTFReaderState& state);
    /// N for a name "heading N" (exactly, N from 1 to 6), otherwise 0.
    int GetOutlineLevelFromName() const;

    TQXRTFParaProperties& ParaProps() { return FParaProps; }
    const TQXRTFParaProperties& ParaProps() const { return FParaProps; }
    TQXRTFCharProperties& CharProps() { return *FCharProps; }
    const TQXRTFCharProperties& CharProps() const { return *FCharProps; }

    bool Additive = false;
    bool Hidden = false;
    TQXRTFStyleSheetType StyleType = rtf_sst_Char;
    TQXUnicodeString Name;
    bool QuickAccess = false; ///< Shown in a quick list of styles.
    /// Indexes in the same sheet of the parent, the style of the next paragraph and the linked style.
    std::int64_t BasedOnIndex = QXRTFNoIndex;
    std::int64_t NextIndex = QXRTFNoIndex;
    std::int64_t LinkIndex = QXRTFNoIndex;

private:
    TQXRTFParaProperties FParaProps;
    fw::Owned<TQXRTFCharProperties> FCharProps;
};

/// The RTF form: entries carry the document's style numbers.
class TQXRTFStyleSheetEntry : public TCustomQXRTFStyleSheetEntry {
    FW_CLASS(TQXRTFStyleSheetEntry, TCustomQXRTFStyleSheetEntry)

public:
    TQXRTFStyleSheetEntry() = default;

    /// A paragraph style named "heading N" takes the outline level N.
    void Adjust() override;

    int Number = 0; ///< "\s", "\cs", "\ds" or "\ts".
    int BasedOnNumber = -1; ///< "\sbasedon".
    int NextNumber = -1; ///< "\snext".
    int LinkNumber = -1; ///< "\slink".
};

// Sheets (fmxQXRTFProps.StyleSheet.cpp)

class TCustomQXRTFStyleSheet : public fw::TObject {
    FW_CLASS(TCustomQXRTFStyleSheet, fw::TObject)

public:
    TCustomQXRTFStyleSheet() = default;

    int Count() const { return FEntries.Count(); }
    TCustomQXRTFStyleSheetEntry* Get(int index) const { return FEntries[index]; }
    void Put(int index, fw::Owned<TCustomQXRTFStyleSheetEntry> entry) { FEntries.Put(index, std::move(entry)); }
    int Add(fw::Owned<TCustomQXRTFStyleSheetEntry> entry) { return FEntries.Add(std::move(entry)); }
    TCustomQXRTFStyleSheetEntry* Last() const { return FEntries.Last(); }
    virtual void Clear() { FEntries.Clear(); }

    /// `Adjust` of every entry, in order.
    void Adjust();
    /// Resolves the links between entries.
    virtual void CalculateLinks() = 0;

private:
    TQXList<TCustomQXRTFStyleSheetEntry> FEntries;
};

class TQXRTFStyleSheet : public TCustomQXRTFStyleSheet {
    FW_CLASS(TQXRTFStyleSheet, TCustomQXRTFStyleSheet)

public:
    TQXRTFStyleSheet() = default;

    /// Appends a paragraph entry with that number; keywords of the entry may change type and number.
    TQXRTFStyleSheetEntry* AddPara(int number);
    TQXRTFStyleSheetEntry* GetRTFEntry(int index) const;
    /// The last entry, or null.
    TQXRTFStyleSheetEntry* LastRTFEntry() const;
    /// The index of the first entry with that number, whatever its type; -1 for none or a negative number.
    /// An entry is numbered while it is the last one; the look-up is by hash once the sheet has grown.
    std::int64_t GetEntry(int number) const;
    /// `GetEntry`, remembering the last answer of each kind.
    std::int64_t GetCharEntry(int number);
    std::int64_t GetParaEntry(int number);
    /// Trims the names and turns the numbers of parent, next and linked style into indexes.
    void CalculateLinks() override;
    void Clear() override;

private:
    std::int64_t CachedEntry(std::int64_t& last, int number) const;

    std::int64_t FLastParaIndex = 0;
    std::int64_t FLastCharIndex = 0;
    /// The first entry of each number among the first `FIndexedCount` entries, but for the last one,
    /// whose number may still change.
    mutable std::unordered_map<int, int> FFirstOfNumber;
    mutable int FIndexedCount = 0;
};

} // namespace folian
