#pragma once

// The common ground of every style: the item base `TCustomQXInfo` (a name, a base style and the standard
// flag), `TCustomFontOrParaQXInfo` for text and paragraph styles (the style template they follow), the
// collection base `TCustomQXInfos` with the operations on whole collections (merging, duplicates, units),
// and `TQXUnitsRect`, four lengths in user units.
//
// Styles are collection items: the collection makes them from its item class, owns them and frees them.
// Documents refer to styles by index, so the index of a style is part of the contract with documents.
// Included by fmxQXStyle.h; not meant to be included alone.

#include "foundation/fmxQXClasses.h"
#include "foundation/fmxQXStyleTypes.h"
#include "framework/controls/fwControlTypes.h"
#include "framework/core/fwIniFile.h"
#include "framework/core/fwStringList.h"
#include "framework/streaming/fwCollection.h"
#include "framework/streaming/fwProperties.h"

#include <unordered_map>
#include <vector>

namespace folian {

class TQXStyle;

// --- Style items (fmxQXStyle.Infos.cpp)

/// The base of every style item. A new item is named by `GetDefaultStyleName` once it is made (`Init`),
/// so that a descendant's name is the one it gets.
class TCustomQXInfo : public fw::TCollectionItem {
    FW_CLASS(TCustomQXInfo, fw::TCollectionItem)

public:
    explicit TCustomQXInfo(fw::TCollection* collection) : TCollectionItem(collection) { }
    static void Publish(fw::Properties<TCustomQXInfo>& table);

    int BaseStyleNo = -1; ///< The style of the same collection that this one is based on; -1 for none.
    TQXUnicodeString StyleName; ///< Streamed only when it differs from `GetDefaultStyleName`.
    bool Standard = true; ///< Belongs to the sheet's standard set; added styles are not standard.

    /// The name a new style gets: empty here, "Font Style", "Paragraph Style" or "List Style" below.
    virtual TQXUnicodeString GetDefaultStyleName() const { return {}; }
    /// The sheet that owns the item's collection; null for an item outside a collection or a collection
    /// that no sheet owns.
    virtual TQXStyle* GetQXStyle() const;

    /// From another style item: `StyleName`, `BaseStyleNo` and `Standard`; anything else goes to the base.
    void Assign(const fw::TPersistent* source) override;
    /// `StyleName` as shown in collection editors.
    fw::UnicodeString DisplayName() const override;
    bool StoreStyleName() const { return StyleName != GetDefaultStyleName(); }

    // Comparison, similarity and units: the descendants give them their meaning.

    /// Equal for merging. False here.
    virtual bool IsSimpleEqual(const TCustomQXInfo& value, bool ignoreReferences, bool ignoreID) const;
    /// `IsSimpleEqual` for a merge in progress: `mapping` maps the incoming collection's indices to this
    /// one's. May reset a forward reference of `value` that the mapping cannot answer yet. False here.
    virtual bool IsSimpleEqualEx(TCustomQXInfo& value, const TQXIntegerList& mapping) const;
    /// How close `value` (the style being matched) is to this candidate; larger is closer. 0 here.
    virtual int SimilarityValue(const TCustomQXInfo& value) const;
    /// A hash of properties that both equality tests (`IsSimpleEqual` and a full comparison with nothing
    /// ignored) always compare: styles whose keys differ are never equal. Merging and the search for
    /// duplicates compare only styles of one key. 0 here, which puts every style under one key.
    virtual std::size_t EqualityKey() const { return 0; }
    /// Back to the defaults of a new style; the name and the standard flag stay.
    virtual void Reset() { BaseStyleNo = -1; }
    /// Converts every length of the style from `oldUnits` to `newUnits` with the sheet's conversions.
    virtual void ConvertToDifferentUnits(TQXStyle& style, TQXStyleUnits oldUnits, TQXStyleUnits newUnits) = 0;

    // INI keys "StyleName", "BaseStyleNo" and "Standard"; the descendants add theirs. `keyPattern` holds
    // one "%s" for the key name.
    void SaveToINI(fw::TCustomIniFile& ini, fw::UnicodeView section, fw::UnicodeView keyPattern) const;
    void LoadFromINI(
        const fw::TCustomIniFile& ini, fw::UnicodeView section, fw::UnicodeView keyPattern, fw::UnicodeView defName);

protected:
    void Init() override;
};

/// A text or paragraph style: one that may follow a style template.
class TCustomFontOrParaQXInfo : public TCustomQXInfo {
    FW_CLASS(TCustomFontOrParaQXInfo, TCustomQXInfo)

public:
    using TCustomQXInfo::TCustomQXInfo;
    static void Publish(fw::Properties<TCustomFontOrParaQXInfo>& table);

    TQXStyleTemplateId StyleTemplateId = -1; ///< The template the style follows; -1 for none.

    /// Copies `StyleTemplateId` from another text or paragraph style, then the base assignment.
    void Assign(const fw::TPersistent* source) override;
    /// Streamed when it is an id (above 0) and the owning sheet, if any, does not ignore templates.
    bool StoreStyleTemplateId() const;

    /// The base keys and "StyleTemplateId" (left out while the sheet ignores templates).
    void SaveToINI(fw::TCustomIniFile& ini, fw::UnicodeView section, fw::UnicodeView keyPattern) const;
    void LoadFromINI(
        const fw::TCustomIniFile& ini, fw::UnicodeView section, fw::UnicodeView keyPattern, fw::UnicodeView defName);
};

// --- Style collections (fmxQXStyle.Infos.cpp)

/// The base of the text, paragraph and list style collections. Its owner is the sheet (or template)
/// that made it.
class TCustomQXInfos : public fw::TCollection {
    FW_CLASS(TCustomQXInfos, fw::TCollection)

public:
    TCustomQXInfos(fw::ClassRef<fw::TCollectionItem> itemClass, fw::TPersistent* owner) : TCollection(itemClass, owner)
    {
    }

    /// The style at the index as a style item; EListError outside the collection.
    TCustomQXInfo* InfoItems(int index) const { return static_cast<TCustomQXInfo*>(TCollection::Items(index)); }

    /// The display names of the styles, in index order; the list is cleared first.
    void AssignToStrings(fw::TStrings& strings) const;

    /// Merges the styles of `styles` into this collection and fills `mapping` so that entry i is the index
    /// here that incoming style i corresponds to (-1 for none). The styles added are renumbered through
    /// the mapping (base and next styles; the default text style of paragraph styles through
    /// `textStyleMapping` when it is given); a reference that the mapping cannot answer becomes -1.
    /// Incoming styles may have their forward references reset (see `IsSimpleEqualEx`).
    void MergeWith(TCustomQXInfos& styles, TQXStyleMergeMode mode, TQXIntegerList& mapping,
        const TQXIntegerList* textStyleMapping);

    /// Every style's `ConvertToDifferentUnits`, in index order.
    void ConvertToDifferentUnits(TQXStyle& style, TQXStyleUnits oldUnits, TQXStyleUnits newUnits);

    /// The index of the first other style equal to style `index` in every property, or -1; always -1 for
    /// list styles.
    int FindDuplicate(int index) const;

private:
    /// The indices of the styles of each key, ascending.
    using TKeyIndex = std::unordered_map<std::size_t, std::vector<int>>;
    TKeyIndex IndexByKey() const;
    void MergeAppend(TCustomQXInfos& styles, TQXIntegerList& mapping);
    void MergeMap(const TCustomQXInfos& styles, TQXIntegerList& mapping) const;
    void MergeSmart(TCustomQXInfos& styles, TQXIntegerList& mapping);
    void RenumberAdded(int oldCount, const TQXIntegerList& mapping, const TQXIntegerList* textStyleMapping);
};

// --- Lengths in user units (fmxQXStyle.Infos.cpp)

/// Four lengths in user units (`TQXUnits`); the print component's margins.
class TQXUnitsRect : public fw::TPersistent {
    FW_CLASS(TQXUnitsRect, fw::TPersistent)

public:
    explicit TQXUnitsRect(fw::TPersistent* owner = nullptr) : FOwner(owner) { }
    static void Publish(fw::Properties<TQXUnitsRect>& table);

    TQXLength Left = 0;
    TQXLength Right = 0;
    TQXLength Top = 0;
    TQXLength Bottom = 0;

    void Assign(const fw::TPersistent* source) override;
    fw::TPersistent* GetOwner() const override { return FOwner; }
    void SetAll(TQXLength value) { Left = Right = Top = Bottom = value; }
    /// Rescales every length from `oldUnits` to `newUnits`; pixels are at `pixelsPerInch`.
    void ConvertToUnits(TQXUnits oldUnits, TQXUnits newUnits, int pixelsPerInch);

private:
    fw::TPersistent* FOwner = nullptr;
};

} // namespace folian
