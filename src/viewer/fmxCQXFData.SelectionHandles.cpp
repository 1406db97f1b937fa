// Painting the self-drawn touch selection handles of a formatted document.

#include "formatting/fmxCQXFData.h"

#include "document/fmxQXDataRootPropsEx.h"
#include "viewer/fmxQXSelHandles.h"

#include <algorithm>

namespace folian {

// Draws the touch handles when the root's handle object is attached to this very document. In
// place on the main canvas, each handle appears only if its record is in the painted range: for a
// selection from record 3 to 9 and a range of 5 to 12, only the end handle does.
void TCustomQXFormattedData::PaintSelectionHandles(
    TQXFMXCanvas& qxCanvas, float xShift, float yShift, bool inplaceOnMainCanvas, int firstDLine, int lastDLine)
{
    TQXDataRootProperties* props = GetRootProperties();
    TQXStyle* style = GetQXStyle();
    if (!props || !style || !props->SelectionHandles || props->SelectionHandles->QXData.Get() != this)
        return;
    bool showStart = true;
    bool showEnd = true;
    if (inplaceOnMainCanvas) {
        const int first = std::min(FSelStartNo, FSelEndNo);
        const int last = std::max(FSelStartNo, FSelEndNo);
        showStart = first >= firstDLine && first <= lastDLine;
        showEnd = last >= firstDLine && last <= lastDLine;
    }
    props->SelectionHandles->Draw(qxCanvas, xShift, yShift, *style, showStart, showEnd);
}

} // namespace folian
