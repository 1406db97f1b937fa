#pragma once

// Drawing the selected part of a text through a clip, for applications that paint text themselves.

#include "foundation/fmxQXCoordFuncs.h"
#include "framework/core/fwString.h"

namespace folian {

class TQXFMXCanvas;
class TQXGraphicInterface;

/// Draws the whole text at (left, textTop), in the box from there to (right, bottom) filled with the
/// current brush, clipped to the characters `first` to `last` (1-based) as measured on `refCanvas`; the
/// selection's clip spans top to bottom. Both canvases read left to right, or right to left with
/// `rtlReading`. The clip is restored afterwards; nothing is drawn for an empty selection.
void QXU_DrawSelectedTextEx(TQXCoord left, TQXCoord top, TQXCoord right, TQXCoord bottom, TQXCoord textTop,
    fw::UnicodeView text, TQXFMXCanvas* canvas, TQXFMXCanvas* refCanvas, int first, int last, bool biDi,
    bool ignoreSpecialChars, bool forMetafile, TQXGraphicInterface* gi, bool rtlReading);

} // namespace folian
