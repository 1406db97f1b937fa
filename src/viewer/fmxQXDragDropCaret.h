#pragma once

// The drop caret of an editor: where a dragged object would land while it is dragged over the editor. One
// record per editor, kept by its root document; a plain viewer has none and never shows a drop caret.

#include "formatting/fmxCQXFData.h"
#include "framework/controls/fwShapes.h"
#include "framework/core/fwObject.h"

#include <cstdint>

namespace folian {

class TQXDragDropCaretInfo : public fw::TObject {
    FW_CLASS(TQXDragDropCaretInfo, fw::TObject)

public:
    /// Makes the caret rectangle, hidden and not hit-testable.
    TQXDragDropCaretInfo();

    float X = 0; ///< Left edge of the caret line, in coordinates of the document that holds it.
    float Y = 0; ///< Top of the caret line.
    float Height = 0;
    std::int32_t ItemNo = -1;
    std::int32_t ItemOffs = 0;
    /// The (possibly nested) document that holds the caret; null while no caret is placed.
    fw::Weak<TCustomQXFormattedData> QXData;
    std::int32_t RefCount = 0; ///< Users of the record; the editor keeps it.

    /// The visible caret; the record owns it and links it to the control it is shown on.
    fw::TRectangle& Rectangle() const { return *FRectangle; }

private:
    fw::Owned<fw::TRectangle> FRectangle;
};

} // namespace folian
