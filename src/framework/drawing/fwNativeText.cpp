/*
 * Looks up the Pango context of the calling thread's engine and the description in the layout's
 * face, without adding references.
 */
#include "framework/drawing/fwNativeText.h"

#include "framework/drawing/fwTextEngine.h"

namespace fw {

TNativeTextObjects NativeTextObjects(const TTextLayout& layout)
{
    TNativeTextObjects objects;
    objects.Context = drawing::TEngine::Get().Context(layout.RightToLeft());
    objects.FontDescription = layout.Font().Face().Description;
    return objects;
}

} // namespace fw
