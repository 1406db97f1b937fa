#pragma once

// Small vector icons as SVG path data with a view box: the data is turned into a path of the graphic
// interface, scaled into a target rectangle and optionally rotated; the caller fills or strokes it. Named
// collections of such paths, and a persistent property for one path.
//
// The path data understood: M m L l H h V v C c Q q T t Z z, numbers of digits and "." with an optional
// "-", separated by blanks or commas. Reading stops at anything else (arcs and smooth cubic curves
// included); what was read before stays in the path.

#include "graphics/fmxQXGrIn.h"

#include "foundation/fmxQXClasses.h"
#include "foundation/fmxQXTypes.h"
#include "framework/streaming/fwCollection.h"
#include "framework/streaming/fwPersistent.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace folian {

/// Path data read once into segments in view-box units, so that a figure drawn again and again (in every
/// cell of a report table) is not read again each time.
class TQXSVGPathFigure {
public:
    struct TPoint {
        double X = 0;
        double Y = 0;
    };
    struct TSegment {
        enum TKind : std::uint8_t { Move, Line, Curve, Close, StartFigure };
        TKind Kind = Move;
        TPoint Points[3]; ///< one for Move and Line, the two control points and the end for Curve
    };

    /// Reads `path` in `viewBox`; a view box without width or height reads nothing.
    TQXSVGPathFigure(fw::UnicodeView path, const TQXIntRect& viewBox);

    const TQXIntRect& ViewBox() const { return FViewBox; }
    /// Builds the path on the canvas: rotated by `angle` radians about the view box's centre, then mapped
    /// onto `rect`. A view box without width or height leaves the path empty.
    void MakePath(
        TQXFMXCanvas* canvas, TQXGraphicInterface& graphicInterface, const fw::TRectF& rect, double angle) const;

private:
    class TMap;
    static bool MakeSegment(
        TQXFMXCanvas* canvas, TQXGraphicInterface& graphicInterface, const TMap& map, const TSegment& segment);

    TQXIntRect FViewBox;
    std::vector<TSegment> FSegments;
};

/// Builds the path of `path` (in view-box units) on the canvas, as `TQXSVGPathFigure::MakePath` does.
void MakePathFromSVGPath(TQXFMXCanvas* canvas, TQXGraphicInterface& graphicInterface, const fw::TRectF& rect,
    fw::UnicodeView path, const TQXIntRect& viewBox, double angle);

/// The figure of the path data last asked for; other data or another view box is read anew.
class TQXSVGPathFigureCache {
public:
    const TQXSVGPathFigure& Get(fw::UnicodeView path, const TQXIntRect& viewBox);

private:
    std::u16string FPath;
    std::optional<TQXSVGPathFigure> FFigure;
};

/// One named path.
class TQXSVGPathCollectionItem : public fw::TCollectionItem {
    FW_CLASS(TQXSVGPathCollectionItem, fw::TCollectionItem)

public:
    explicit TQXSVGPathCollectionItem(fw::TCollection* collection);
    static void Publish(fw::Properties<TQXSVGPathCollectionItem>& table);

    TQXUnicodeString Path;
    TQXUnicodeString Name;
    TQXIntegerRect* ViewBox() const { return FViewBox.get(); }

    /// Copies path, name and view box of another item.
    void Assign(const fw::TPersistent* source) override;
    /// The name, or the default when it is empty.
    fw::UnicodeString DisplayName() const override;

private:
    bool IsPathStored() const { return !Path.empty(); }
    bool IsNameStored() const { return !Name.empty(); }

    fw::Owned<TQXIntegerRect> FViewBox = fw::Make<TQXIntegerRect>();
};

class TQXSVGPathCollection : public fw::TCollection {
    FW_CLASS(TQXSVGPathCollection, fw::TCollection)

public:
    explicit TQXSVGPathCollection(fw::TPersistent* owner = nullptr);

    TQXSVGPathCollectionItem* Add();
    TQXSVGPathCollectionItem* Items(int index) const;
    void SetItems(int index, const TQXSVGPathCollectionItem* value);
    /// The index of the first item whose name is `name` (case counts); -1 when there is none.
    int Find(fw::UnicodeView name) const;
    TQXSVGPathCollectionItem* FindItem(fw::UnicodeView name) const;
    /// Adds the items of `collection` whose names are new here; items of a name that exists replace it
    /// only with `overrideExistingItems`.
    void AddFrom(const TQXSVGPathCollection& collection, bool overrideExistingItems);
};

/// One path as a property.
class TCustomQXSVGProperty : public fw::TPersistent {
    FW_CLASS(TCustomQXSVGProperty, fw::TPersistent)

public:
    static void Publish(fw::Properties<TCustomQXSVGProperty>& table);

    TQXUnicodeString Path;
    TQXIntegerRect* ViewBox() const { return FViewBox.get(); }
    bool Active() const { return FActive; }
    void SetActive(bool value) { FActive = value; }

    /// Copies path, activity and view box of another property.
    void Assign(const fw::TPersistent* source) override;

private:
    bool IsPathStored() const { return !Path.empty(); }

    fw::Owned<TQXIntegerRect> FViewBox = fw::Make<TQXIntegerRect>();
    bool FActive = true;
};

/// The published form: it also publishes `Active`.
class TQXSVGProperty : public TCustomQXSVGProperty {
    FW_CLASS(TQXSVGProperty, TCustomQXSVGProperty)

public:
    static void Publish(fw::Properties<TQXSVGProperty>& table);
};

} // namespace folian
