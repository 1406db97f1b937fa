#pragma once

// Named SVG paths that a document carries among its document objects, so that the icons a document
// draws travel with it.

#include "document/fmxQXDocParams.h"
#include "graphics/fmxQXSVGPath.h"

namespace folian {

class TCustomFolian;

/// A document object holding a collection of named paths.
class TQXSVGPathsDocObject : public TQXDocObject {
    FW_CLASS(TQXSVGPathsDocObject, TQXDocObject)

public:
    explicit TQXSVGPathsDocObject(fw::TCollection* collection);
    static void Publish(fw::Properties<TQXSVGPathsDocObject>& table);

    TQXSVGPathCollection* Paths() const { return FPaths.get(); }
    /// Takes copies of the items of `value`.
    void SetPaths(const TQXSVGPathCollection* value);

    /// Copies the paths of another object of this class.
    void Assign(const fw::TPersistent* source) override;

private:
    fw::Owned<TQXSVGPathCollection> FPaths;
};

/// The viewer's first paths object; one is added to its document objects when there is none and
/// `allowCreate` is set, else null.
TQXSVGPathsDocObject* GetSVGPathDocObject(TCustomFolian* viewer, bool allowCreate);

/// The paths of the viewer's paths object; null when it has none (none is made).
TQXSVGPathCollection* GetSVGCollectionFromDocObject(TCustomFolian* viewer);

} // namespace folian
