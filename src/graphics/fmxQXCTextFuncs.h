#pragma once

// Plain strings (not document text) drawn and measured through the graphic interface: single lines,
// several lines, a selected part, strings cut to a width with "...", line-break positions and caret
// positions. Text is placed by its top-left corner; `rtl` asks for right-to-left reading.
//
// Every routine takes the canvas to work on and a second canvas that it does not use.

#include "graphics/fmxQXGrIn.h"

#include "foundation/fmxQXStyleTypes.h"
#include "foundation/fmxQXTypes.h"

#include <vector>

namespace folian {

/// Draws `s` with its top-left corner at (x, y), without a background box; `flag` goes to `TextOut`.
void QXCTextOut(TQXFMXCanvas* canvas, TQXFMXCanvas* canvas2, float x, float y, fw::UnicodeView s,
    TQXGraphicInterface& graphicInterface, bool flag, bool rtl);
/// Clears `fontParams` and sets the alignment of the plain-text routines.
void QXCPrepareCanvases(TQXFMXCanvas* canvas, TQXFMXCanvas* canvas2, TQXGraphicInterface& graphicInterface,
    TQXTextAlignOptions& textAlign, int& value, TQXCanvasStoreFontParams& fontParams, bool rtl);
/// The counterpart of `QXCPrepareCanvases`; nothing is left to restore.
void QXCRestoreCanvases(TQXFMXCanvas* canvas, TQXFMXCanvas* canvas2, TQXGraphicInterface& graphicInterface,
    TQXTextAlignOptions& textAlign, int& value, TQXCanvasStoreFontParams& fontParams);

/// The size of `s`, without the widths of soft hyphens, zero-width spaces and word joiners.
fw::TSizeF QXCGetTextExtent(
    TQXFMXCanvas* canvas, TQXFMXCanvas* canvas2, fw::UnicodeView s, TQXGraphicInterface& graphicInterface, bool rtl);
float QXCGetTextWidth(
    TQXFMXCanvas* canvas, TQXFMXCanvas* canvas2, fw::UnicodeView s, TQXGraphicInterface& graphicInterface, bool rtl);
/// The height, measured left to right.
float QXCGetTextHeight(
    TQXFMXCanvas* canvas, TQXFMXCanvas* canvas2, fw::UnicodeView s, TQXGraphicInterface& graphicInterface);

/// Text with line breaks (CR, LF or both): the widest line and the sum of the line heights. A line break
/// at the end adds no line.
fw::TSizeF QXCGetMultilineTextExtent(
    TQXFMXCanvas* canvas, TQXFMXCanvas* canvas2, fw::UnicodeView s, TQXGraphicInterface& graphicInterface, bool rtl);
float QXCGetMultilineTextWidth(
    TQXFMXCanvas* canvas, TQXFMXCanvas* canvas2, fw::UnicodeView s, TQXGraphicInterface& graphicInterface, bool rtl);
float QXCGetMultilineTextHeight(
    TQXFMXCanvas* canvas, TQXFMXCanvas* canvas2, fw::UnicodeView s, TQXGraphicInterface& graphicInterface, bool rtl);
/// Draws each line aligned within `width` (left, right or centred; other alignments draw left), one below
/// the other.
void QXCMultilineTextOut(TQXFMXCanvas* canvas, TQXFMXCanvas* canvas2, float x, float y, float width,
    TQXAlignment alignment, fw::UnicodeView s, TQXGraphicInterface& graphicInterface, bool flag, bool rtl);

/// Draws only the characters `fromPos` to `toPos` (1-based) of `s` placed at (x, y) in a box `width` by
/// `height` (a negative height: the height of the string).
void QXCSelectedTextOut(TQXFMXCanvas* canvas, TQXFMXCanvas* canvas2, float x, float y, float width, float height,
    fw::UnicodeView s, TQXGraphicInterface& graphicInterface, bool flag, int fromPos, int toPos, bool rtl);

/// How many of the `length` characters of `s` from the 1-based `startIndex` fit into `width`, and their
/// width. `alignmentSet` says that the caller set the alignment already.
void QXCTextMaxFit(TQXFMXCanvas* canvas, TQXFMXCanvas* canvas2, float width, fw::UnicodeView s, int startIndex,
    int length, TQXGraphicInterface& graphicInterface, int& fit, float& fitWidth, bool alignmentSet, bool rtl);
/// Moves `pos` (a count of characters from the 1-based `startIndex`, of `len` in all) back to the last
/// line-break opportunity at or before it; unchanged when there is none.
void QXCGetLineBreakPosition(fw::UnicodeView s, int startIndex, int len, int& pos);
/// `s` when it fits into `width`, else its longest beginning followed by "..." that fits, else "...".
fw::UnicodeString QXCGetTextToFit(TQXFMXCanvas* canvas, TQXFMXCanvas* canvas2, float width, fw::UnicodeView s,
    TQXGraphicInterface& graphicInterface, bool rtl);
/// The caret positions of `s`: length + 1 values, the caret before each unit and after the last.
void QXCGetCaretPositions(TQXFMXCanvas* canvas, TQXFMXCanvas* canvas2, fw::UnicodeView s, std::vector<float>& positions,
    TQXGraphicInterface& graphicInterface, bool rtl);

} // namespace folian
