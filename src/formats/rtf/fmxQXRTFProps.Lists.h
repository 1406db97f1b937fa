#pragma once

// The Word 97 list table and list override table of a read document.

#include "formats/rtf/fmxQXRTFProps.Text.h"
#include "graphics/fmxQXGraphicsFM.h"

#include <algorithm>
#include <unordered_map>

namespace folian {

/// The first entry of a list for each key, so that a paragraph's "\ls" or an override's "\listid" is
/// found without a scan. Entries are indexed as the list grows past them: a key may change only while
/// its entry is the last one, as the reader fills the last list or override. A hit is checked against its
/// entry, and a list that shrank is indexed again.
class TQXRTFFirstByKey {
public:
    template <class List, class KeyOf> std::int64_t Find(const List& list, int key, KeyOf keyOf)
    {
        const int count = list.Count();
        for (int pass = 0; pass < 2; ++pass) {
            if (FIndexed > std::max(count - 1, 0))
                Clear();
            for (; FIndexed < count - 1; ++FIndexed)
                FFirst.try_emplace(keyOf(*list[FIndexed]), FIndexed);
            const auto found = FFirst.find(key);
            if (found == FFirst.end())
                return count > 0 && keyOf(*list[count - 1]) == key ? count - 1 : QXRTFNoIndex;
            if (keyOf(*list[found->second]) == key)
                return found->second;
            Clear();
        }
        return QXRTFNoIndex;
    }
    void Clear()
    {
        FFirst.clear();
        FIndexed = 0;
    }

private:
    std::unordered_map<int, int> FFirst;
    int FIndexed = 0; ///< Entries below this are in `FFirst`.
};

// Lists (fmxQXRTFProps.Lists.cpp)

/// The most levels a list has.
inline constexpr int QXRTFMaxListLevels = 9;

/// One level of a Word 97 list.
class TQXRTFListLevel97 : public TQXRTFCustomMarkerProperties {
    FW_CLASS(TQXRTFListLevel97, TQXRTFCustomMarkerProperties)

public:
    TQXRTFListLevel97();
    ~TQXRTFListLevel97() override;

    /// The defaults; the indents and the font name keep their values.
    void Reset() override;
    /// All fields but `FontSizeDefined`; the picture is cloned.
    void Assign(const TQXRTFListLevel97& source);
    /// The common properties that `source` defines, then those of `DefinedProperties97`.
    void AssignDefinedProperties(const TQXRTFListLevel97& source);
    /// Unless the level is a bullet.
    bool IsNumbered() const { return ListType != rtf_pn_Bullet; }

    TQXGraphicFM* Graphic() const { return FGraphic.get(); }
    void SetGraphic(fw::Owned<TQXGraphicFM> graphic);

    TQXRTFMarkerProps97 DefinedProperties97;
    bool OldStyle = false;
    bool Legal = false;
    bool NoRestart = false;
    /// As stored: the first character is the length, then literal characters and placeholders whose
    /// codes are level numbers.
    TQXUnicodeString Text;
    TQXAnsiString Numbers; ///< One byte per placeholder: its 1-based position in `Text`.
    TQXRTFLevelFollow97 Follow = rtf_lf_Tab;
    int LeftIndentTw = 0;
    int FirstIndentTw = 0;
    int TabPosTw = -1000; ///< -1000: none.
    TQXUnicodeString FontName;
    bool FontSizeDefined = false;
    bool IndentsUpdated = false;

private:
    fw::Owned<TQXGraphicFM> FGraphic;
};

/// One list of the list table: up to nine levels.
class TQXRTFList97 : public TQXList<TQXRTFListLevel97> {
public:
    TQXRTFList97() = default;
    /// A format's reader may keep lists of a class of its own in the table.
    virtual ~TQXRTFList97() = default;

    /// Appends `count` default levels.
    void AddNew(int count);
    /// The level; an index past the last level (below 9) first grows the list by copies of the last level,
    /// each indented 720 twips more. fw::EListError for 9 or more, or on a list without levels.
    TQXRTFListLevel97* Get(int index);
    void Put(int index, fw::Owned<TQXRTFListLevel97> level) { TQXList::Put(index, std::move(level)); }
    TQXRTFListLevel97* GetLastLevel() const { return Last(); }
    /// Some level is numbered.
    bool HasNumbering() const;

    int Id = 0; ///< "\listid".
    bool Simple = false; ///< "\listsimple".
    TQXAnsiString Name; ///< The bytes of "\listname".
};

class TQXRTFListTable97 : public TQXList<TQXRTFList97> {
public:
    TQXRTFList97* AddNew();
    TQXRTFList97* Get(int index) const { return (*this)[index]; }
    void Clear();
    /// The index of the first list with that id, or -1.
    std::int64_t FindList(int id) const;
    TQXRTFList97* GetLastList() const { return Last(); }

private:
    mutable TQXRTFFirstByKey FIds;
};

// Overrides (fmxQXRTFProps.Lists.cpp)

class TQXRTFListOverrideLevel97 {
public:
    /// The overriding formatting, made on first access.
    TQXRTFListLevel97& GetListLevel();
    const TQXRTFListLevel97* FindListLevel() const { return FListLevel.get(); }

    bool UseStart = false;
    bool OverrideFormat = false;
    int Start = 1;
    bool Used = false; ///< The importer has applied the start override.

private:
    fw::Owned<TQXRTFListLevel97> FListLevel;
};

class TQXRTFListOverride97 : public TQXList<TQXRTFListOverrideLevel97> {
public:
    TQXRTFListOverrideLevel97* AddNew();
    TQXRTFListOverrideLevel97* Get(int index) const { return (*this)[index]; }
    /// Some level override changes formatting.
    bool HasFormatOverride() const;
    TQXRTFListOverrideLevel97* GetLastLevel() const { return Last(); }

    std::int64_t ListIndex = QXRTFNoIndex; ///< The overridden list; -1 when its id is unknown.
    int Number = 0; ///< The number that paragraphs give with "\ls".
    int OverrideCount = 0;
};

class TQXRTFListOverrideTable97 : public TQXList<TQXRTFListOverride97> {
public:
    TQXRTFListOverride97* AddNew();
    TQXRTFListOverride97* Get(int index) const { return (*this)[index]; }
    void Clear();
    /// The index of the first override with that number, or -1.
    std::int64_t FindListOverride(int number) const;
    TQXRTFListOverride97* GetLastListOverride() const { return Last(); }

private:
    mutable TQXRTFFirstByKey FNumbers;
};

} // namespace folian
