#pragma once

// The state of one painting pass, and the canvas transform that draws a document in its place.

#include "foundation/fmxQXFuncs.h"
#include "foundation/fmxQXStyleTypes.h"
#include "foundation/fmxQXTypes.h"
#include "framework/drawing/fwGeometry.h"

#include <cstdint>

namespace fw {
class TControl;
} // namespace fw

namespace folian {

class TCustomQXItemInfo;
class TQXDrawLineInfo;
class TQXFMXCanvas;
class TQXFMXCoordList;
class TQXGraphicInterface;
class TQXPaintItemPart;
class TQXStyle;

// The rotation of a point inside one document's box of width `w` and height `h` whose content is `docHeight`
// high and aligned by `align`; the members of the formatted document choose the sizes and walk the parents.

/// From screen orientation to the document's own coordinates.
void QXRotatePointFromScreenToDoc(
    TQXDocRotation rotation, float w, float h, float docHeight, TQXVerticalAlign align, float& x, float& y);
/// From the document's coordinates to screen orientation; `applyUnrotatedAlign` decides whether an
/// unrotated document is moved by its alignment.
void QXRotatePointFromDocToScreen(TQXDocRotation rotation, float w, float h, float docHeight, TQXVerticalAlign align,
    bool applyUnrotatedAlign, float& x, float& y);

/// What preparing a document's canvas transform changed, so that it can be undone.
struct TQXStoreDocTransform {
    bool Used = false; ///< A transform was applied.
    bool AdvancedMode = false; ///< The canvas was in advanced mode before, and `XForm` holds its transform.
    fw::TMatrix XForm;
};

/// The state of one painting pass, shared by its routines and those that paint text.
struct TQXPaintPassState {
    bool SemitransparentSelection = false; ///< The selection opacity is below 100000.
    TQXGraphicInterface* GraphicInterface = nullptr;
    TQXFMXCanvas* QXCanvas = nullptr; ///< Painted on.
    fw::TAlphaColor SelectionFillColor = 0;
    std::uint8_t SelectionFillPhysicalOpacity = 255;
    /// Transformed tops of all records when the line order is reversed; else null.
    const TQXFMXCoordList* YCoords = nullptr;
    int FirstDLine = -1; ///< First and last record painted.
    int LastDLine = -1;
    bool UseClipRect = false;
    fw::TRectF ShiftedClipRect; ///< The clip rectangle in document coordinates.
    /// Document-to-canvas shift: a document X becomes X - `XShift` on the canvas.
    float XShift = 0;
    float yshift = 0;
    TQXStyle* LQXStyle = nullptr;
    float PixelsPerInch = 96;
    TQXColorMode LColorMode = qxcmColor;
    bool LDarkMode = false;
    float MinLineWidth = 1;
    int FirstParaNo = 0; ///< Paragraph style of the item of `FirstDLine`.
    float LeftMargin = 0; ///< Margins and maximal text width in pixels.
    float RightMargin = 0;
    float MaxTextWidth = 0;
    fw::TControl* LControl = nullptr; ///< The parent control.
    TQXTextDrawStates DefaultTextDrawState;
    TQXItemDrawStates DefaultDrawState;
    bool HoverNow = false; ///< The current text item is a highlighted hyperlink.
    bool LastDrawnHoverNow = false;
    /// The formatting canvas: the painting canvas unless the document formats on another one.
    TQXFMXCanvas* FormatQXCanvas = nullptr;
    bool FormatCanvasBegun = false; ///< `FormatQXCanvas` was begun by the pass and is ended by it.
    TQXDrawLineInfo* dli = nullptr; ///< The current record and its item.
    TCustomQXItemInfo* li = nullptr;
    bool ShowSpecialCharacters = false;
    float LineTopY = 0; ///< Vertical bounds of the current screen line (line selection).
    float LineBottomY = 0;
    TQXBiDiMode BiDiMode = qxbdUnspecified; ///< Of the current text item.
    int LastDrawnStyleNo = -1; ///< -1 forces the next text piece to apply its style.
    TQXBiDiMode LastUsedTextDefBiDiMode = qxbdUnspecified;
    int StartNo = -1; ///< The selection in record coordinates, normalised.
    int StartOffs = 0;
    int EndNo = -1;
    int EndOffs = 0;
    bool Placeholders = false; ///< Some place-holder item is painted in the final pass.
    float fullwidth = 0; ///< Right bound of full-width items.
    bool PrintMode = false;
    bool UseWordPainters = false;
    bool ForMetafile = false;
    bool NoMetafiles = false;
    bool InplaceOnMainCanvas = false;
    bool StrictBottom = false;
    fw::TRectF ClipRect; ///< Moved to the origin; handed to full-width items.
    float ExtraXOffs = 0;
    float ExtraYOffs = 0;
    int MinDItemNo = 0; ///< The range of records painted.
    int MaxDItemNo = -1;
    TQXPaintItemPart* MinItemPart = nullptr;
    TQXPaintItemPart* MaxItemPart = nullptr;
};

} // namespace folian
