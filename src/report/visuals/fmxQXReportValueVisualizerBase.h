#pragma once

// What a report table's value-driven cell decorations share: a value expression, a value range that
// follows the generated values, and a persistent id by which cells name the item; the collection that
// finds items by id; and the colour scale that sets a cell's background from its value.
//
// Invariant: an id, once an item has one (above 0), is unique within its collection unless a stream
// brought duplicates, and never one of the collection's `ForbiddenIds` when the collection made it.

#include "foundation/fmxQXClasses.h"
#include "foundation/fmxQXStyleTypes.h"
#include "framework/core/fwVariant.h"
#include "framework/drawing/fwGeometry.h"
#include "framework/streaming/fwCollection.h"
#include "framework/streaming/fwProperties.h"

#include <cstdint>
#include <initializer_list>
#include <memory>
#include <unordered_map>

namespace fw {
class TCanvas;
}
namespace folian {
class TQXGraphicInterface;
}

namespace tabulon::visuals {

/// Valid ids run from 1 to 2147483646; 0 or less means none assigned yet.
using TQXValueVisualizerId = std::int32_t;

class TQXReportCustomValueVisualizerCollection;

/// The base of value visualizers and colour scales.
class TQXReportCustomValueVisualizerBase : public fw::TCollectionItem {
    FW_CLASS(TQXReportCustomValueVisualizerBase, fw::TCollectionItem)

public:
    using fw::TCollectionItem::TCollectionItem;
    static void Publish(fw::Properties<TQXReportCustomValueVisualizerBase>& table);

    fw::UnicodeString Name; ///< display name
    fw::UnicodeString ValueString; ///< the template expression whose result for a cell is shown
    bool AutoMinValue = true; ///< `MinValue` gathers the smallest generated value
    bool AutoMaxValue = true; ///< `MaxValue` gathers the largest generated value
    fw::Variant MinValue = fw::Variant::Null();
    fw::Variant MaxValue = fw::Variant::Null();

    /// The id, made first when there is none: random, unique in the collection and not forbidden by it.
    TQXValueVisualizerId GetId();
    TQXValueVisualizerId Id() { return GetId(); }
    /// Takes the id of `source` (made first when the source has none).
    void AssignIdFrom(TQXReportCustomValueVisualizerBase& source);

    /// Widens the automatic ends of the range by one generated value; Unassigned and Null are skipped.
    /// Values compare as they come (texts as texts); values that cannot be compared leave the range.
    void ProcessValue(const fw::Variant& value);
    /// A value as a number: text through the report's number conversion (0 when it is no number), a
    /// Boolean as 1 or 0, anything else by the variant conversion (0 when that fails). Null is excluded
    /// by callers.
    static double GetFloat(const fw::Variant& value);

    /// From another item of this base: the name, range, expression and automatic flags, not the id.
    void Assign(const fw::TPersistent* source) override;

protected:
    /// "IDProp" (always written, so that a saved item has its id).
    void DefineProperties(fw::TFiler& filer) override;

private:
    friend class TQXReportCustomValueVisualizerCollection;
    void SetIdInternal(TQXValueVisualizerId id);
    TQXReportCustomValueVisualizerCollection* OwnerCollection() const;

    TQXValueVisualizerId FId = -1;
};

/// A collection of items that cells name by id.
class TQXReportCustomValueVisualizerCollection : public fw::TCollection {
    FW_CLASS(TQXReportCustomValueVisualizerCollection, fw::TCollection)

public:
    TQXReportCustomValueVisualizerCollection(
        fw::ClassRef<fw::TCollectionItem> itemClass, fw::TPersistent* owner = nullptr);

    /// The index of the first item with that id, or -1 (at once for a negative id). Items without an
    /// id get one first, in index order.
    int FindById(TQXValueVisualizerId id);
    /// The item at `FindById`, or null.
    TQXReportCustomValueVisualizerBase* FindItemById(TQXValueVisualizerId id);
    /// `Assign`, then every item takes the id of the source's item at its index, so that cells keep
    /// naming the copies.
    void AssignWithId(TQXReportCustomValueVisualizerCollection& source);
    /// Ids that the collection must not make; filled by the owner.
    folian::TQXIntegerList& ForbiddenIds();

protected:
    void Notify(fw::TCollectionItem* item, fw::TCollectionNotification action) override;
    void Update(fw::TCollectionItem* item) override;

private:
    friend class TQXReportCustomValueVisualizerBase;
    /// Gives every item without an id one, in index order.
    void EnsureIds();
    /// The index of the first item of each id; rebuilt after a change.
    const std::unordered_map<TQXValueVisualizerId, int>& IdIndex();
    /// Whether an item other than the one that has just taken `id` has it too, or it is forbidden.
    bool IdTaken(TQXValueVisualizerId id);
    /// Keeps the id counts when an item's id changes (0 or less: none), or an item comes or goes.
    void CountId(TQXValueVisualizerId id, int delta);
    void IdChanged(TQXValueVisualizerId oldId, TQXValueVisualizerId newId);

    std::unique_ptr<folian::TQXIntegerList> FForbiddenIds;
    std::unordered_map<TQXValueVisualizerId, int> FIdCounts; ///< items of each id
    int FWithoutId = 0; ///< items that have no id yet
    std::unordered_map<TQXValueVisualizerId, int> FIdIndex;
    bool FIdIndexValid = false;
    bool FEnsuringIds = false;
};

/// A colour that streams as a classic colour when it differs from its default, followed (after all
/// colours of the list) by its alpha byte under "<Name>Opacity" when it is a colour that is not opaque.
struct TQXStreamedColor {
    const char* Name;
    fw::TAlphaColor* Color;
    fw::TAlphaColor Default;
    const char* OpacityName = nullptr; ///< null: the name followed by "Opacity"
};
/// Defines the colour properties, then their opacity properties, in the order given.
void DefineColorProperties(fw::TFiler& filer, std::initializer_list<TQXStreamedColor> colors);

// --- Colour scales

/// A colour scale: the cell's background colour and opacity from where its value lies in the range,
/// between two colours or, with a middle colour, three.
class TQXReportColorChangerItem : public TQXReportCustomValueVisualizerBase {
    FW_CLASS(TQXReportColorChangerItem, TQXReportCustomValueVisualizerBase)

public:
    using TQXReportCustomValueVisualizerBase::TQXReportCustomValueVisualizerBase;
    static void Publish(fw::Properties<TQXReportColorChangerItem>& table);

    static constexpr fw::TAlphaColor DefaultColorBegin = 0xFF63BE7B;
    static constexpr fw::TAlphaColor DefaultColorMiddle = 0xFFFFEB84;
    static constexpr fw::TAlphaColor DefaultColorEnd = 0xFFF8696B;

    fw::TAlphaColor ColorBegin = DefaultColorBegin;
    fw::TAlphaColor ColorMiddle = DefaultColorMiddle; ///< 0 makes a two-colour scale
    fw::TAlphaColor ColorEnd = DefaultColorEnd;
    folian::TQXOpacity OpacityBegin = 100000;
    folian::TQXOpacity OpacityMiddle = 100000;
    folian::TQXOpacity OpacityEnd = 100000;

    /// Where the middle colour sits, in percent of the range; kept within 0..100.
    float PercentMiddle() const { return FPercentMiddle; }
    void SetPercentMiddle(float value);

    /// The colour (opaque) and opacity for a value; false, leaving both alone, when the value or an end
    /// of the range is Null. An empty range gives `ColorBegin` as stored and `OpacityBegin`.
    bool GetColor(const fw::Variant& value, fw::TAlphaColor& color, folian::TQXOpacity& opacity) const;
    /// The colour (opaque) and opacity at a relative position, 0 the minimum and 1 the maximum; outside
    /// that the end colours.
    void DoGetColor(float position, fw::TAlphaColor& color, folian::TQXOpacity& opacity) const;
    /// Paints the scale as a horizontal strip over `backgroundColor`, one line a pixel; a strip one pixel
    /// wide shows the begin colour.
    void DrawGradient(fw::TCanvas* canvas, const fw::TRectF& rect, fw::TAlphaColor backgroundColor,
        folian::TQXGraphicInterface& graphicInterface) const;

    /// From another colour scale: the colours, opacities, midpoint and the base's properties.
    void Assign(const fw::TPersistent* source) override;

protected:
    void DefineProperties(fw::TFiler& filer) override;

private:
    bool StorePercentMiddle() const;
    float FPercentMiddle = 50;
};

/// The colour scales of a report table.
class TQXReportColorChangers : public TQXReportCustomValueVisualizerCollection {
    FW_CLASS(TQXReportColorChangers, TQXReportCustomValueVisualizerCollection)

public:
    explicit TQXReportColorChangers(fw::TPersistent* owner = nullptr)
        : TQXReportCustomValueVisualizerCollection(fw::ClassOf<TQXReportColorChangerItem>(), owner)
    {
    }

    TQXReportColorChangerItem* Add() { return static_cast<TQXReportColorChangerItem*>(TCollection::Add()); }
    TQXReportColorChangerItem* Items(int index) const { return fw::ItemAs<TQXReportColorChangerItem>(*this, index); }
    void SetItems(int index, const TQXReportColorChangerItem* value) { Items(index)->Assign(value); }
};

} // namespace tabulon::visuals
