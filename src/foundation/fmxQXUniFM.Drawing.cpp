// The selection is clipped and drawn by the graphic interface, so this foundation file includes it; nothing
// in the graphics layer includes this file.

#include "foundation/fmxQXUniFM.Drawing.h"

#include "graphics/fmxQXGrIn.h"

namespace folian {

void QXU_DrawSelectedTextEx(TQXCoord left, TQXCoord top, TQXCoord right, TQXCoord bottom, TQXCoord textTop,
    fw::UnicodeView text, TQXFMXCanvas* canvas, TQXFMXCanvas* refCanvas, int first, int last, bool biDi,
    bool ignoreSpecialChars, bool forMetafile, TQXGraphicInterface* gi, bool rtlReading)
{
    TQXRegionSaveStates states;
    gi->SaveMultiClippingRegions(canvas, states);
    try {
        TQXTextAlignOptions align{qxtaoTop, qxtaoLeft};
        if (rtlReading)
            align.Include(qxtaoRTLReading);
        gi->SetTextAlign(refCanvas, align);
        gi->SetTextAlign(canvas, align);
        const char16_t* str = text.data();
        const int length = int(text.size());
        if (gi->ApplyTextRangeRegion(canvas, refCanvas, str, length, 0, 0, biDi, ignoreSpecialChars, first - 1,
                last - 1, left, left, top, right, bottom, -1, -1, states))
            gi->TextOutRef(canvas, refCanvas, left, textTop, right - left, bottom - textTop, str, length, biDi,
                ignoreSpecialChars, forMetafile, -1, -1);
    } catch (...) {
        gi->RestoreMultiClippingRegions(canvas, states);
        throw;
    }
    gi->RestoreMultiClippingRegions(canvas, states);
}

} // namespace folian
