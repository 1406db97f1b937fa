/*
 * Lets a viewer carry a collection of SVG paths in one of its document objects. The class is
 * registered at start-up so that streams can create it, its collection is published as a property,
 * and two lookup functions lead from a viewer to the object and on to its paths.
 */
#include "viewer/fmxQXSVGPathDocObject.h"

#include "viewer/fmxFolian.h"

namespace folian {

namespace {

// Component streams make document objects by class name.
const bool registered = [] {
    fw::RegisterClass<TQXSVGPathsDocObject>();
    return true;
}();

} // namespace

TQXSVGPathsDocObject::TQXSVGPathsDocObject(fw::TCollection* collection)
    : TQXDocObject(collection), FPaths(fw::Make<TQXSVGPathCollection>(this))
{
}

void TQXSVGPathsDocObject::Publish(fw::Properties<TQXSVGPathsDocObject>& table)
{
    table.Add("Paths", &TQXSVGPathsDocObject::Paths, &TQXSVGPathsDocObject::SetPaths);
}

void TQXSVGPathsDocObject::SetPaths(const TQXSVGPathCollection* value)
{
    FPaths->Assign(value);
}

void TQXSVGPathsDocObject::Assign(const fw::TPersistent* source)
{
    // A source of another class, or null, fails the cast and is left to the inherited method.
    if (auto* other = dynamic_cast<const TQXSVGPathsDocObject*>(source)) {
        FPaths->Assign(other->Paths());
        return;
    }
    Inherited::Assign(source);
}

TQXSVGPathsDocObject* GetSVGPathDocObject(TCustomFolian* viewer, bool allowCreate)
{
    if (!viewer)
        return nullptr;
    // A plain lookup must not make the collection either, so without `allowCreate` a missing one
    // ends the search.
    TQXDocObjectCollection* objects = allowCreate ? viewer->DocObjects() : viewer->DocObjectsIfMade();
    if (!objects)
        return nullptr;
    return static_cast<TQXSVGPathsDocObject*>(
        objects->GetFirstObject(fw::ClassOf<TQXSVGPathsDocObject>(), allowCreate));
}

TQXSVGPathCollection* GetSVGCollectionFromDocObject(TCustomFolian* viewer)
{
    TQXSVGPathsDocObject* object = GetSVGPathDocObject(viewer, false);
    return object ? object->Paths() : nullptr;
}

} // namespace folian
