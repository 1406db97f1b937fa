#pragma once

// The RTF writer. What stands here so far is what the styles need of it while they write their own
// fragments: the tables object, which knows the colour table of the document being written.

#include "framework/core/fwObject.h"
#include "framework/drawing/fwGeometry.h"

namespace folian {

/// The fonts, colours and style-sheet map that the RTF writer collects before it writes styles and
/// paragraphs.
class TCustomQXRTFTables : public fw::TObject {
    FW_CLASS(TCustomQXRTFTables, fw::TObject)

public:
    /// The index of the first entry equal to `color` in the colour table, or -1.
    virtual int GetColorIndex(fw::TAlphaColor color) const = 0;
};

} // namespace folian
