#pragma once

// Drag and drop: what is dragged, and how a control starts a drag. Targets are told through TControl's
// DragEnter, DragOver, DragDrop and DragLeave; a drop comes after an over, never after a leave.

#include "framework/controls/fwControlTypes.h"
#include "framework/core/fwObject.h"

#include <memory>
#include <variant>
#include <vector>

namespace fw {

class TBitmap;
class TControl;

struct TDragObject {
    /// The control where the drag started; null when it came from another program or the control is gone.
    Weak<TObject> Source;
    /// Full names of dragged files.
    std::vector<UnicodeString> Files;
    /// A string or a bitmap, or nothing.
    std::variant<std::monostate, UnicodeString, std::shared_ptr<const TBitmap>> Data;

    bool HasString() const { return std::holds_alternative<UnicodeString>(Data); }
    const UnicodeString* String() const { return std::get_if<UnicodeString>(&Data); }
    const TBitmap* Bitmap() const
    {
        auto* b = std::get_if<std::shared_ptr<const TBitmap>>(&Data);
        return b ? b->get() : nullptr;
    }
};

/// Starts dragging from a control in a form: answers at once; the control's DragEnd follows when the drag is
/// over. Nothing without a host or a form.
void BeginDragDrop(TControl& source, TDragObject data, const TBitmap* preview = nullptr);

} // namespace fw
