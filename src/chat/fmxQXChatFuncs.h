#pragma once

// The shapes of the chat: the speech balloon behind a message with its arrow and shadow, the rounded box
// of a quote with optional bars at its sides, and the round icon of a file that has no picture of its
// type. They draw through the graphic interface's paths, so they work on every canvas. Lengths are in
// canvas units; radii, arrow sizes and widths are whole units.

#include "chat/fmxQXChat.Model.h"

namespace folian {

class TQXFMXCanvas;
class TQXGraphicInterface;

/// A balloon over `r` with its shadow. The corner `arrowCorner` carries the arrow instead of its rounding;
/// the arrow's tip lies `arrowWidth` outside the rectangle. `shift` lifts the balloon up and left while its
/// shadow moves down and right; `shadowOpacity` runs from 0 (no shadow) to 100000. Colour 0 draws no fill,
/// and no outline unless both `borderColor` and `borderWidth` are set.
void DrawChatCallout(TQXFMXCanvas* qxCanvas, TQXGraphicInterface& graphicInterface, const fw::TRectF& r, int radiusTL,
    int radiusTR, int radiusBR, int radiusBL, int arrowHeight, int arrowWidth, TQXCalloutCorner arrowCorner,
    TQXCalloutType arrowType, fw::TAlphaColor fillColor, fw::TAlphaColor borderColor, int borderWidth,
    int shadowOpacity, int shift);

/// A box of radius `radius` with bars of `lineColor`, at least 1 unit wide, on the chosen sides.
void DrawQuoteRect(TQXFMXCanvas* qxCanvas, TQXGraphicInterface& graphicInterface, const fw::TRectF& r, int radius,
    bool leftLine, bool rightLine, fw::TAlphaColor fillColor, fw::TAlphaColor lineColor);

/// A disc of `backColor` inscribed in `r` with the glyph of the file type in `color`, `padding` inside it.
void DrawFileIcon(TQXFMXCanvas* qxCanvas, TQXGraphicInterface& graphicInterface, TQXChatFileType fileType,
    const fw::TRectF& r, float padding, fw::TAlphaColor color, fw::TAlphaColor backColor);

} // namespace folian
