#pragma once

// The graphic interface: the one door through which the suite measures text and draws. Formatting,
// painting, printing and the items never touch a framework canvas for these jobs; they open an episode with
// `InitDrawing`, call the operations below on the canvas wrapper it returns, and close it with
// `DoneDrawing`. The interface keeps no per-canvas state: everything that must survive between calls lives
// in the wrapper (fmxQXCanvasFM.h).
//
// Conventions of every operation:
// - Coordinates are canvas units; they compare within 0.001.
// - Text is a pointer to UTF-16 code units and a count of units. Per-unit arrays (advances, edges, carets)
//   are indexed by code unit; a surrogate pair or a character with marks takes several entries.
// - `TextDrawInfo` is a layout that `TextInit` prepared for the same text on the same canvas, or null.
// - An opacity argument is a byte, 0 transparent to 255 opaque. Colour 0 means no colour.
// - U+00AD soft hyphen, U+200B zero-width space and U+2060 word joiner are invisible formatting
//   characters; `TextSize` and its kin take their widths out unless asked otherwise.

#include "foundation/fmxQXClasses.h"
#include "foundation/fmxQXTypes.h"
#include "framework/core/fwObject.h"
#include "framework/drawing/fwCanvas.h"
#include "framework/drawing/fwTextLayout.h"
#include "graphics/fmxQXCanvasFM.h"

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <vector>

namespace fw {
class TControl;
class TImageList;
} // namespace fw

namespace folian {

class TQXGraphicFM;
class TQXRasterGraphicFM;

/// A text layout prepared by `TextInit`, owned by the caller until `TextDone`.
using TQXTextDrawInfo = std::unique_ptr<fw::TTextLayout>;
/// An opaque clip-region handle, made, combined and freed only by the region operations.
using TQXRegionHandle = std::uint64_t;
/// Whatever an implementation must free after a compatible or printer canvas.
using TQXCanvasExtraData = std::shared_ptr<void>;

/// Widths of the three invisible formatting characters on one canvas; -1 until measured.
struct TQXStringAdjRecord {
    float ZWSWidth = -1;
    float SHRWidth = -1;
    float WJWidth = -1;
};

/// The horizontal extent of a character range, relative to the start of the text. A range that
/// bidirectional reordering splits continues in further records, in the order in which their first units
/// occur in the text.
struct TQXCoordRangeRecord {
    float Left = 0;
    float Right = 0;
    std::unique_ptr<TQXCoordRangeRecord> PNext;

    TQXCoordRangeRecord() = default;
    TQXCoordRangeRecord(float left, float right) : Left(left), Right(right) { }
    TQXCoordRangeRecord(TQXCoordRangeRecord&&) = default;
    TQXCoordRangeRecord& operator=(TQXCoordRangeRecord&&) = default;
    /// Frees the chain without recursion.
    ~TQXCoordRangeRecord();
};

/// Glyph data of one run, one entry per code unit: advance, and left and right edge relative to the start
/// of the text (left <= right in both directions). `POrder` maps text order to visual order; null when the
/// order is logical. It belongs to whoever set it.
class TCustomQXGlyphDXData {
public:
    virtual ~TCustomQXGlyphDXData() = default;

    std::vector<float> PDX;
    std::vector<float> PXL;
    std::vector<float> PXR;
    const std::uint32_t* POrder = nullptr;
};

/// One saved clipping state: the clip region when the interface has regions, else a canvas state.
struct TQXRegionSaveState {
    fw::TCanvasSaveState CanvasSaveState;
    TQXRegionHandle Rgn = 0;
};

/// A stack of clipping states saved while a selection region is built; `Index` is the last used entry.
struct TQXRegionSaveStates {
    static constexpr int Capacity = 100;
    int Index = 0;
    std::array<TQXRegionSaveState, Capacity> States;
};

/// The font of a canvas, kept while another canvas's font is copied onto it.
struct TQXCanvasStoreFontParams {
    fw::UnicodeString Family;
    float Size = 0;
    fw::TFontStyles Style;
};

/// A canvas transform kept by `ScaleCanvasTransform`.
struct TQXCanvasStoreTransformParams {
    fw::TMatrix XForm;
};

struct TQXIntPoint {
    std::int32_t X = 0;
    std::int32_t Y = 0;
};

enum TQXLineCap : std::uint8_t { qxlcFlat, qxlcSquare, qxlcRound };
FW_ENUM_NAMES(TQXLineCap, qxlcFlat, qxlcSquare, qxlcRound)

/// Text mode maps user units one to one; anisotropic mode maps the window onto the viewport.
enum TQXMapMode : std::uint8_t { qxMMText, qxMMAnisotropic };
FW_ENUM_NAMES(TQXMapMode, qxMMText, qxMMAnisotropic)

class TQXGraphicInterface : public fw::TObject {
    FW_CLASS(TQXGraphicInterface, fw::TObject)

public:
    bool SupportTabs = false;
    bool SupportHotkeys = false;

    // Episodes and canvases ----------------------------------------------------------------------------

    /// Wraps a framework canvas for drawing or measuring; null for a null canvas. Unless `inPaintMethod`,
    /// the implementation opens a scene itself. Every wrapper goes back to `DoneDrawing`.
    virtual fw::Owned<TQXFMXCanvas> InitDrawing(fw::TCanvas* canvas, bool inPaintMethod) = 0;
    /// Ends what `InitDrawing` began and frees the wrapper; nothing for null.
    virtual void DoneDrawing(fw::Owned<TQXFMXCanvas> qxCanvas, bool inPaintMethod);
    /// The framework canvas of the wrapper; null for null.
    virtual fw::TCanvas* GetCanvas(const TQXFMXCanvas* qxCanvas) = 0;
    /// The native device handle; 0 when there is none.
    virtual std::uint64_t GetCanvasHandle(TQXFMXCanvas* qxCanvas) = 0;
    virtual void RefreshCanvas(TQXFMXCanvas* qxCanvas);

    // Text --------------------------------------------------------------------------------------------

    /// Draws the text with its top-left corner at (x, y) in the text colour. When width and height are both
    /// non-zero, the box is first filled with the current brush.
    virtual void TextOut(TQXFMXCanvas* qxCanvas, float x, float y, float width, float height, const char16_t* str,
        int length, bool forMetafile, fw::TTextLayout* textDrawInfo)
        = 0;
    /// The raw size of the first `length` units, invisible characters measured like any other. May replace
    /// the layout by a new one (the old one is freed).
    virtual fw::TSizeF TextSizeBasic(
        TQXFMXCanvas* qxCanvas, const char16_t* str, int length, bool biDi, TQXTextDrawInfo& textDrawInfo)
        = 0;
    /// A layout for measuring many prefixes of one text; the canvas font must not change before `TextDone`.
    virtual TQXTextDrawInfo TextInit(
        TQXFMXCanvas* qxCanvas, const char16_t* str, int length, bool biDi, bool ignoreSpecialChars, float x, float y);
    /// Frees the layout and clears the variable.
    virtual void TextDone(TQXFMXCanvas* qxCanvas, TQXTextDrawInfo& textDrawInfo);
    /// What `TextSize` gives for the first `length` units of `str` on the layout that `TextInit` would make
    /// of its first `bound` units, read from `whole`, a layout that `TextInit` made of a text in which `str`
    /// stands at `start`, without making that layout; nullopt when only that layout can tell.
    virtual std::optional<float> TextPieceWidth(TQXFMXCanvas* qxCanvas, const TQXTextDrawInfo& whole, int start,
        int bound, const char16_t* str, int length, bool ignoreSpecialChars);
    /// Fills the outline metrics of the current font when `potm` is given; the size of the record in bytes.
    virtual std::uint32_t GetOutlineTextMetrics(TQXFMXCanvas* qxCanvas, std::uint32_t bufferSize,
        TQXFMXOutlineTextmetric* potm, const fw::TTextLayout* textDrawInfo)
        = 0;
    virtual bool GetTextMetrics(TQXFMXCanvas* qxCanvas, TQXFMXTextMetric& tm, const fw::TTextLayout* textDrawInfo) = 0;
    /// `qxtaoRTLReading` makes text layouts right-to-left and right-aligned.
    virtual void SetTextAlign(TQXFMXCanvas* qxCanvas, TQXTextAlignOptions options) = 0;
    virtual TQXTextAlignOptions GetTextAlign(TQXFMXCanvas* qxCanvas) = 0;
    /// Extra space after every character.
    virtual float GetTextCharacterExtra(TQXFMXCanvas* qxCanvas) = 0;
    virtual void SetTextCharacterExtra(TQXFMXCanvas* qxCanvas, float value) = 0;
    /// `fit`: the units that fit into `maxExtent`; `size`: the extent of the text. Empty text: 0 and (0, 0).
    virtual void GetTextExtentExPoint(TQXFMXCanvas* qxCanvas, const char16_t* str, int length, float maxExtent,
        bool biDi, bool ignoreSpecialChars, float* pCoords, int& fit, fw::TSizeF& size)
        = 0;

    // Compatible and printer canvases ------------------------------------------------------------------

    /// A hatched-looking brush for marking cells.
    virtual void SetDiagonalBrush(
        TQXFMXCanvas* qxCanvas, fw::TAlphaColor backColor, fw::TAlphaColor foreColor, float x, float y)
        = 0;
    /// A small off-screen canvas like the screen's, for measuring.
    virtual void CreateScreenCompatibleCanvas(fw::TCanvas*& canvas, TQXCanvasExtraData& extraData) = 0;
    virtual void DestroyCompatibleCanvas(fw::TCanvas* canvas, TQXCanvasExtraData& extraData) = 0;
    /// The canvas of the current printer, prepared; null when there is no printer.
    virtual void CreatePrinterCanvas(fw::TCanvas*& canvas, TQXCanvasExtraData& extraData) = 0;
    virtual void PreparePrinterCanvas(fw::TCanvas* canvas);
    /// Whether the current printer prints several copies itself.
    virtual bool PrinterSupportsCopies(int copies) = 0;

    // Mapping and transforms ---------------------------------------------------------------------------

    virtual void GetViewportExtEx(TQXFMXCanvas* qxCanvas, fw::TSizeF& size) = 0;
    virtual void GetViewportOrgEx(TQXFMXCanvas* qxCanvas, fw::TPointF& point) = 0;
    virtual void GetWindowExtEx(TQXFMXCanvas* qxCanvas, fw::TSizeF& size) = 0;
    virtual void GetWindowOrgEx(TQXFMXCanvas* qxCanvas, fw::TPointF& point) = 0;
    /// Stores the previous extents in `size` when given, then sets them.
    virtual void SetViewportExtEx(TQXFMXCanvas* qxCanvas, float xExt, float yExt, fw::TSizeF* size) = 0;
    /// Stores the previous origin in `point` when given, then moves the rectangle keeping its size.
    virtual void SetViewportOrgEx(TQXFMXCanvas* qxCanvas, float x, float y, fw::TPointF* point) = 0;
    virtual void SetWindowExtEx(TQXFMXCanvas* qxCanvas, float xExt, float yExt, fw::TSizeF* size) = 0;
    virtual void SetWindowOrgEx(TQXFMXCanvas* qxCanvas, float x, float y, fw::TPointF* point) = 0;
    /// Moves the drawing origin through the world transform.
    virtual void MoveWindowOrgAdvanced(TQXFMXCanvas* qxCanvas, float dx, float dy) = 0;
    /// Makes the window-to-viewport mapping take effect.
    virtual void ApplyWindowViewportTransform(TQXFMXCanvas* qxCanvas);
    virtual TQXMapMode GetMapMode(TQXFMXCanvas* qxCanvas) = 0;
    /// Returns the previous mode.
    virtual TQXMapMode SetMapMode(TQXFMXCanvas* qxCanvas, TQXMapMode mode) = 0;
    virtual bool SetGraphicsMode(TQXFMXCanvas* qxCanvas, bool advanced) = 0;
    virtual bool IsAdvancedGraphicsMode(TQXFMXCanvas* qxCanvas) = 0;
    virtual bool GetWorldTransform(TQXFMXCanvas* qxCanvas, fw::TMatrix& xForm) = 0;
    virtual bool SetWorldTransform(TQXFMXCanvas* qxCanvas, const fw::TMatrix& xForm) = 0;
    /// Multiplies the transform by `xForm` (applied first).
    virtual bool ModifyWorldTransform(TQXFMXCanvas* qxCanvas, const fw::TMatrix& xForm) = 0;
    /// Repaints the rectangle of the control, or the whole control for null.
    virtual void InvalidateRect(fw::TControl* control, const fw::TRectF* rect) = 0;

    // Clipping and regions -----------------------------------------------------------------------------

    virtual void IntersectClipRect(TQXFMXCanvas* qxCanvas, float x1, float y1, float x2, float y2) = 0;
    virtual void ExcludeClipRect(TQXFMXCanvas* qxCanvas, float x1, float y1, float x2, float y2) = 0;
    /// Whether the region operations work; ask before using them.
    virtual bool SupportsRegions() = 0;
    /// Logical to device points, in place.
    virtual void LPtoDP(TQXFMXCanvas* qxCanvas, std::span<fw::TPointF> points) = 0;
    virtual void GetClipRgn(TQXFMXCanvas* qxCanvas, TQXRegionHandle& rgn) = 0;
    /// Hands out the clip region and removes clipping.
    virtual void RemoveClipRgn(TQXFMXCanvas* qxCanvas, TQXRegionHandle& rgn) = 0;
    virtual void RestoreClipRgn(TQXFMXCanvas* qxCanvas, TQXRegionHandle rgn) = 0;
    virtual void IntersectClipRgn(TQXFMXCanvas* qxCanvas, TQXRegionHandle rgn) = 0;
    virtual void ExcludeClipRgn(TQXFMXCanvas* qxCanvas, TQXRegionHandle rgn) = 0;
    virtual void UnionClipRgn(TQXFMXCanvas* qxCanvas, TQXRegionHandle rgn) = 0;
    virtual TQXRegionHandle CreatePolygonRgn(TQXFMXCanvas* qxCanvas, std::span<const fw::TPointF> points) = 0;
    virtual TQXRegionHandle CreateEllipticRgn(TQXFMXCanvas* qxCanvas, float x1, float y1, float x2, float y2) = 0;
    virtual TQXRegionHandle CreateRectRgn(TQXFMXCanvas* qxCanvas, float x1, float y1, float x2, float y2) = 0;
    virtual void FreeClipRgn(TQXRegionHandle rgn) = 0;
    /// The whole canvas state: transform, clip, fill, stroke and font.
    virtual fw::TCanvasSaveState SaveCanvasState(TQXFMXCanvas* qxCanvas) = 0;
    virtual void RestoreCanvasState(TQXFMXCanvas* qxCanvas, const fw::TCanvasSaveState& state) = 0;

    // Fills and shapes ---------------------------------------------------------------------------------

    /// Fills with the current brush; nothing when it is invisible.
    virtual void FillRect(TQXFMXCanvas* qxCanvas, const fw::TRectF& r) = 0;
    /// Nothing for colour 0 or opacity 0.
    virtual void FillRectAlpha(TQXFMXCanvas* qxCanvas, const fw::TRectF& r, fw::TAlphaColor color, std::uint8_t opacity)
        = 0;
    virtual void FillColorRect(TQXFMXCanvas* qxCanvas, const fw::TRectF& r, fw::TAlphaColor color) = 0;
    /// Connected lines with the pen.
    virtual void Polyline(TQXFMXCanvas* qxCanvas, std::span<const fw::TPointF> points) = 0;
    /// Filled with the brush, outlined with the pen.
    virtual void Polygon(TQXFMXCanvas* qxCanvas, std::span<const fw::TPointF> points) = 0;
    virtual void Ellipse(TQXFMXCanvas* qxCanvas, float x1, float y1, float x2, float y2) = 0;
    virtual void Rectangle(TQXFMXCanvas* qxCanvas, float x1, float y1, float x2, float y2) = 0;
    /// A two-colour gradient, top to bottom when vertical, else left to right.
    virtual void RectangleGradient(TQXFMXCanvas* qxCanvas, float x1, float y1, float x2, float y2,
        fw::TAlphaColor color1, fw::TAlphaColor color2, bool vertical)
        = 0;
    /// Makes such a gradient, anchored to the rectangle, the current brush.
    virtual void SetRectangleGradientBrush(TQXFMXCanvas* qxCanvas, float x1, float y1, float x2, float y2,
        fw::TAlphaColor color1, fw::TAlphaColor color2, bool vertical, std::uint8_t opacity1, std::uint8_t opacity2)
        = 0;
    virtual void MoveTo(TQXFMXCanvas* qxCanvas, float x, float y) = 0;
    virtual void LineTo(TQXFMXCanvas* qxCanvas, float x, float y) = 0;
    virtual void Line(TQXFMXCanvas* qxCanvas, float x1, float y1, float x2, float y2);
    /// A horizontal line in the current pen, whose style is taken to be `qxpsDot`; an interface may draw the
    /// dots more cheaply than by dashing a stroke.
    virtual void DottedLine(TQXFMXCanvas* qxCanvas, float x1, float x2, float y);
    /// Angles in degrees, clockwise on screen from the right.
    virtual void Pie(
        TQXFMXCanvas* qxCanvas, float x1, float y1, float x2, float y2, double startAngle, double sweepAngle)
        = 0;
    virtual void Arc(
        TQXFMXCanvas* qxCanvas, float x1, float y1, float x2, float y2, double startAngle, double sweepAngle)
        = 0;
    virtual void Arc2(TQXFMXCanvas* qxCanvas, float x, float y, float r, double startAngle, double sweepAngle);
    virtual void DrawFocusRect(TQXFMXCanvas* qxCanvas, const fw::TRectF& rect) = 0;

    // Pictures -----------------------------------------------------------------------------------------

    /// Draws the picture at its own size; nothing for null.
    virtual void DrawBitmap(TQXFMXCanvas* qxCanvas, float x, float y, const TQXGraphicFM* picture, bool smoothScaling)
        = 0;
    /// Draws the picture scaled into the rectangle.
    virtual void StretchDrawBitmap(
        TQXFMXCanvas* qxCanvas, const fw::TRectF& r, const TQXGraphicFM* picture, bool smoothScaling)
        = 0;
    /// Whether scaled picture drawing is cheap on this canvas.
    virtual bool FastImageScaling(TQXFMXCanvas* qxCanvas);
    virtual void DrawGraphic(TQXFMXCanvas* qxCanvas, float x, float y, const TQXGraphicFM* picture, bool smoothScaling)
        = 0;
    virtual void StretchDrawGraphic(
        TQXFMXCanvas* qxCanvas, const fw::TRectF& r, const TQXGraphicFM* picture, bool smoothScaling)
        = 0;
    /// One image of the list, centred in the box.
    virtual void DrawImageList(TQXFMXCanvas* qxCanvas, const fw::TImageList* images, int imageIndex, float x, float y,
        float width, float height, std::int32_t reserved, float pixelsPerInch)
        = 0;
    /// The best size of one image for the requested size.
    virtual void GetImageListSize(
        const fw::TImageList* images, int imageIndex, float pixelsPerInch, float& width, float& height)
        = 0;
    /// Draws a picture on a printer canvas.
    virtual void PrintBitmap(
        TQXFMXCanvas* qxCanvas, const fw::TRectF& r, const TQXGraphicFM* picture, bool smoothDrawing);
    /// Copies the pixels of `source` of one raster picture to (destX, destY) of another.
    virtual void CopyRect(TQXRasterGraphicFM* destBitmap, int destX, int destY, const TQXRasterGraphicFM* sourceBitmap,
        const TQXIntRect& source)
        = 0;

    // Glyphs, carets and justification -----------------------------------------------------------------

    /// Advances and edges of every unit, after spreading `extraSpaceWidth` over `spaceCount` spaces. The
    /// indexes (0-based, -1 for none) name units that justification must not widen.
    virtual std::unique_ptr<TCustomQXGlyphDXData> GetGlyphDX(TQXFMXCanvas* qxCanvas, const char16_t* str, int length,
        int spaceCount, float extraSpaceWidth, bool biDi, bool ignoreSpecialChars, bool needDX, bool needCoords,
        int leftNoExpIndex, int rightNoExpIndex)
        = 0;
    /// Draws like `TextOut`, widening the spaces by `extraSpaceWidth` in total. `data` is `GetGlyphDX` of the
    /// same text and canvas; it is required when spaces are widened.
    virtual void TextOutWithDX(TQXFMXCanvas* qxCanvas, float x, float y, float width, float height, const char16_t* str,
        int length, int spaceCount, float extraSpaceWidth, bool forMetafile, const TCustomQXGlyphDXData* data)
        = 0;
    /// Characters that justification may widen besides spaces (0: only spaces).
    virtual int GetExpandableCharCount(
        TQXFMXCanvas* qxCanvas, const char16_t* str, int length, bool biDi, bool ignoreSpecialChars)
        = 0;
    /// Units at the two ends that justification must not widen; -1 for none.
    virtual void GetOutermostNonExpandableCharacters(TQXFMXCanvas* qxCanvas, const char16_t* str, int length, bool biDi,
        bool ignoreSpecialChars, bool lineStart, bool lineEnd, int& leftIndex, int& rightIndex)
        = 0;
    /// Entry i of `pcp` (length + 1 entries) gets the x of the caret before unit i, entry `length` the caret
    /// after the last unit. An empty text gives entry 0 = 0.
    virtual bool GetCaretPositions(TQXFMXCanvas* qxCanvas, const char16_t* str, int length, int spaceCount,
        float extraSpaceWidth, bool biDi, bool ignoreSpecialChars, float* pcp, int leftNoExpIndex, int rightNoExpIndex)
        = 0;
    /// Whether text output applies character spacing by itself.
    virtual bool DoesTextOutSupportSpacing(int spacing, bool value) = 0;
    /// Saves the transform and scales drawing down by 1 / `scaleFactor`.
    virtual void ScaleCanvasTransform(TQXFMXCanvas* qxCanvas, TQXCanvasStoreTransformParams& oldState, int scaleFactor)
        = 0;
    virtual void RestoreCanvasTransform(TQXFMXCanvas* qxCanvas, const TQXCanvasStoreTransformParams& oldState) = 0;
    /// Whether line breaking should ask `MaxFit` instead of measuring prefixes itself.
    virtual bool PreferMaxFit(TQXFMXCanvas* qxCanvas, bool biDi, bool formattingCanvas, int length, int availableWidth)
        = 0;

    // Fonts --------------------------------------------------------------------------------------------

    /// The canvas font that styles are applied to.
    virtual fw::TFont* GetFont(TQXFMXCanvas* qxCanvas) = 0;
    virtual void SetFontColor(TQXFMXCanvas* qxCanvas, fw::TAlphaColor color) = 0;
    virtual fw::TAlphaColor GetFontColor(TQXFMXCanvas* qxCanvas) = 0;
    virtual void SetFontPixelsPerInch(TQXFMXCanvas* qxCanvas, float value) = 0;
    virtual void SetFontPixelsPerInch2(fw::TCanvas* canvas, float value) = 0;
    /// The resolution that font sizes are converted with.
    virtual float GetFontPixelsPerInch(TQXFMXCanvas* qxCanvas) = 0;
    virtual std::uint64_t GetFontHandle(TQXFMXCanvas* qxCanvas) = 0;
    virtual std::uint64_t SetFontHandle(TQXFMXCanvas* qxCanvas, std::uint64_t handle) = 0;

    // Pens and brushes ---------------------------------------------------------------------------------

    virtual void SetPenColor(TQXFMXCanvas* qxCanvas, fw::TAlphaColor color) = 0;
    virtual void SetPenWidth(TQXFMXCanvas* qxCanvas, float width) = 0;
    virtual void SetPen(TQXFMXCanvas* qxCanvas, const fw::TStrokeBrush& pen) = 0;
    virtual void SetPen(TQXFMXCanvas* qxCanvas, fw::TAlphaColor color, float width, TQXPenStyle style) = 0;
    virtual void GetPen(TQXFMXCanvas* qxCanvas, fw::TAlphaColor& color, float& width, TQXPenStyle& style) = 0;
    /// An inverting pen for rubber-band drawing.
    virtual void SetPenXorMode(TQXFMXCanvas* qxCanvas, bool value) = 0;
    virtual void SetStartCap(TQXFMXCanvas* qxCanvas, TQXLineCap lineCap);
    virtual void SetEndCap(TQXFMXCanvas* qxCanvas, TQXLineCap lineCap);
    virtual void SetPenAntiAliasing(TQXFMXCanvas* qxCanvas, int value);
    /// The anti-aliasing mode as an opaque value for `RestorePenAntiAliasing`.
    virtual int GetPenAntiAliasing(TQXFMXCanvas* qxCanvas);
    virtual void RestorePenAntiAliasing(TQXFMXCanvas* qxCanvas, int value);
    virtual void SetBrush(TQXFMXCanvas* qxCanvas, const fw::TBrush& brush, std::uint8_t opacity) = 0;
    /// A solid brush of the colour at the opacity; colour 0 means no brush.
    virtual void SetBrush(TQXFMXCanvas* qxCanvas, fw::TAlphaColor color, std::uint8_t opacity) = 0;
    virtual void SetBrushSolidStyle(TQXFMXCanvas* qxCanvas) = 0;
    virtual bool IsBrushVisible(TQXFMXCanvas* qxCanvas) = 0;
    /// 0 for an invisible brush.
    virtual fw::TAlphaColor GetBrushColor(TQXFMXCanvas* qxCanvas) = 0;

    // Paths --------------------------------------------------------------------------------------------
    // An interface without paths inherits defaults that draw each shape at once.

    virtual void BeginPath(TQXFMXCanvas* qxCanvas) = 0;
    virtual void EndPath(TQXFMXCanvas* qxCanvas) = 0;
    /// Fills the path with the brush when `aBack` (even-odd, so that a figure inside another is a hole),
    /// then strokes it with the pen when `aLine`.
    virtual void FillPath(TQXFMXCanvas* qxCanvas, bool aLine, bool aBack) = 0;
    virtual void PathAddEllipse(TQXFMXCanvas* qxCanvas, float x1, float y1, float x2, float y2);
    virtual void PathAddArc(
        TQXFMXCanvas* qxCanvas, float x1, float y1, float x2, float y2, double startAngle, double sweepAngle);
    virtual void PathAddArc2(TQXFMXCanvas* qxCanvas, float x, float y, float r, double startAngle, double sweepAngle);
    /// Whether arcs of any sweep are drawn correctly.
    virtual bool IsArcSupportedCompletely();
    virtual void PathAddLine(TQXFMXCanvas* qxCanvas, float x1, float y1, float x2, float y2);
    virtual void PathMoveTo(TQXFMXCanvas* qxCanvas, float x, float y);
    virtual void PathAddLineTo(TQXFMXCanvas* qxCanvas, float x, float y);
    virtual void PathAddRect(TQXFMXCanvas* qxCanvas, float x1, float y1, float x2, float y2);
    /// An open polygon outline.
    virtual void PathAddPolygon(TQXFMXCanvas* qxCanvas, std::span<const fw::TPointF> points);
    /// A cubic curve from the current point.
    virtual void PathAddBezierTo(TQXFMXCanvas* qxCanvas, fw::TPointF pt1, fw::TPointF pt2, fw::TPointF endPt) = 0;
    virtual void PathCloseFigure(TQXFMXCanvas* qxCanvas) = 0;
    virtual void PathStartFigure(TQXFMXCanvas* qxCanvas) = 0;
    /// A solid brush of the pen colour, or no brush when there is no pen.
    virtual void SetPenColorToBrush(TQXFMXCanvas* qxCanvas) = 0;
    /// A copy of the current brush, to be handed back to `SetQXBrush`.
    virtual std::unique_ptr<fw::TBrush> CloneBrush(TQXFMXCanvas* qxCanvas) = 0;
    /// Makes the copy the current brush again and frees it.
    virtual void SetQXBrush(TQXFMXCanvas* qxCanvas, std::unique_ptr<fw::TBrush> brush) = 0;
    virtual void SetCoordCorrectionMode(bool value);
    /// Brackets drawing that must not interleave with drawing on another thread.
    virtual void LockCanvas(TQXFMXCanvas* qxCanvas) = 0;
    virtual void UnLockCanvas(TQXFMXCanvas* qxCanvas) = 0;
    /// Starts a stack of clipping states with the current one as entry 0.
    virtual void SaveMultiClippingRegions(TQXFMXCanvas* qxCanvas, TQXRegionSaveStates& state) = 0;
    /// Pushes the current clipping state; nothing once the stack is full.
    virtual void SaveAdditionalMultiClippingRegion(TQXFMXCanvas* qxCanvas, TQXRegionSaveStates& state) = 0;
    /// Restores the entries from the last to the first; the clip of entry 0 is in force afterwards.
    virtual void RestoreMultiClippingRegions(TQXFMXCanvas* qxCanvas, TQXRegionSaveStates& state) = 0;

    // Pixel alignment ----------------------------------------------------------------------------------

    virtual fw::TPointF AlignPointToPixel(TQXFMXCanvas* qxCanvas, fw::TPointF value);
    virtual fw::TRectF AlignRectToPixel(TQXFMXCanvas* qxCanvas, const fw::TRectF& rect);
    virtual float AlignToPixelVertically(TQXFMXCanvas* qxCanvas, float value);
    virtual float AlignToPixelHorizontally(TQXFMXCanvas* qxCanvas, float value);
    virtual void ShiftCoordsByHalf(TQXFMXCanvas* qxCanvas, bool value);

    // Shared operations --------------------------------------------------------------------------------

    /// True when both wrappers hold the same framework canvas.
    bool SameCanvas(const TQXFMXCanvas* qxCanvas1, const TQXFMXCanvas* qxCanvas2);
    void SaveClippingRegion(TQXFMXCanvas* qxCanvas, TQXRegionSaveState& state);
    void RestoreClippingRegion(TQXFMXCanvas* qxCanvas, TQXRegionSaveState& state);
    /// Saves the clip into `rgnSaveState`, then narrows it; undone by `RestoreClippingRegion`.
    void IntersectClipRectEx(
        TQXFMXCanvas* qxCanvas, float x1, float y1, float x2, float y2, TQXRegionSaveState& rgnSaveState);
    /// The thinnest visible line: 1 / scale on a canvas scaled up, else 1.
    float MinLineWidth(TQXFMXCanvas* qxCanvas);
    /// A dotted vertical drop caret: short marks at every even y from y1 to y2 rounded.
    void LineDragDropCaret(TQXFMXCanvas* qxCanvas, float x, float y1, float y2);
    /// A dashed vertical guide in groups of three 1-unit segments every 8 units.
    void DrawTableResizeVLine(TQXFMXCanvas* qxCanvas, float x, float y1, float y2);
    void DrawTableResizeHLine(TQXFMXCanvas* qxCanvas, float x1, float x2, float y);
    /// Raises fw::Exception "The method is not implemented".
    [[noreturn]] static void RaiseNotImplemented();

    // Invisible characters and measuring ---------------------------------------------------------------

    float GetSHRWidth(TQXFMXCanvas* qxCanvas);
    float GetZWSWidth(TQXFMXCanvas* qxCanvas);
    float GetWJWidth(TQXFMXCanvas* qxCanvas);
    static void InitQXStringAdjRecord(TQXStringAdjRecord& rec);
    /// What to add to a raw width to take the invisible characters out (zero or negative). Each kind is
    /// measured at most once per record.
    float GetTextWidthAdjustingDeltaEx(
        TQXFMXCanvas* qxCanvas, const char16_t* str, int length, TQXStringAdjRecord& rec);
    float GetTextWidthAdjustingDelta(TQXFMXCanvas* qxCanvas, const char16_t* str, int length);
    /// Takes invisible characters out of cumulative right edges.
    static void AdjustCoordArray(const char16_t* str, int length, float* pCoords);
    /// Takes invisible characters out of left and right edges: each ends with zero width and what lies
    /// right of it closes the gap.
    static void AdjustCoordArrayBiDi(const char16_t* str, int length, float* pxl, float* pxr);
    fw::TSizeF TextSize(TQXFMXCanvas* qxCanvas, const char16_t* str, int length, bool biDi, bool ignoreSpecialChars,
        TQXTextDrawInfo& textDrawInfo);
    float TextWidth(TQXFMXCanvas* qxCanvas, fw::UnicodeView s, bool biDi, bool ignoreSpecialChars);
    float TextHeight(TQXFMXCanvas* qxCanvas, fw::UnicodeView s, bool biDi, bool ignoreSpecialChars);
    /// How many units fit into `width`, and the size of the text.
    void MaxFit(TQXFMXCanvas* qxCanvas, const char16_t* str, int length, float width, bool biDi,
        bool ignoreSpecialChars, int& fit, fw::TSizeF& size);

    // Character ranges ---------------------------------------------------------------------------------

    /// Collects the extent of units `charIndex1` to `charIndex2` (clamped to the data) into the chain.
    static void DoGetTextRangeCoords(int charIndex1, int charIndex2, const TCustomQXGlyphDXData& glyphDXData,
        TQXCoordRangeRecord& coords, bool fromBeginning);
    void GetTextRangeCoords(TQXFMXCanvas* qxCanvas, const char16_t* str, int length, int spaceCount,
        float extraSpaceWidth, bool biDi, bool ignoreSpecialChars, int charIndex1, int charIndex2,
        TQXCoordRangeRecord& coords, int leftNoExpIndex, int rightNoExpIndex);
    /// The extent of everything outside the range.
    void GetTextRangeOutsideCoords(TQXFMXCanvas* qxCanvas, const char16_t* str, int length, int spaceCount,
        float extraSpaceWidth, bool biDi, bool ignoreSpecialChars, int charIndex1, int charIndex2,
        TQXCoordRangeRecord& coords, int leftNoExpIndex, int rightNoExpIndex);
    static void FreeAdditionalCoordRangeRecords(TQXCoordRangeRecord& coords);
    /// Narrows the clip to the selected part of a text item; false when nothing is selected. Without
    /// regions, `saveState` must have been started with `SaveMultiClippingRegions`.
    bool ApplyTextRangeRegion(TQXFMXCanvas* qxCanvas, TQXFMXCanvas* refCanvas, const char16_t* str, int length,
        int spaceCount, float extraSpaceWidth, bool biDi, bool ignoreSpecialChars, int charIndex1, int charIndex2,
        float left, float textLeft, float top, float right, float bottom, int leftNoExpIndex, int rightNoExpIndex,
        TQXRegionSaveStates& saveState);
    /// Paints the background of the selected range with a colour and opacity.
    void FillTextRangeRegion(TQXFMXCanvas* qxCanvas, TQXFMXCanvas* refCanvas, const char16_t* str, int length,
        int spaceCount, float extraSpaceWidth, bool biDi, bool ignoreSpecialChars, int charIndex1, int charIndex2,
        float left, float textLeft, float top, float right, float bottom, int leftNoExpIndex, int rightNoExpIndex,
        fw::TAlphaColor color, std::uint8_t opacity);
    /// Draws text on one canvas at the glyph positions measured on another.
    void TextOutRef(TQXFMXCanvas* qxCanvas, TQXFMXCanvas* refCanvas, float x, float y, float width, float height,
        const char16_t* str, int length, bool biDi, bool ignoreSpecialChars, bool forMetafile, int leftNoExpIndex,
        int rightNoExpIndex);
    void CopyCanvasFont(TQXFMXCanvas* sourceCanvas, TQXFMXCanvas* destCanvas, TQXCanvasStoreFontParams& oldState);
    void FinalizeCopyCanvasFont(TQXFMXCanvas* destCanvas, const TQXCanvasStoreFontParams& oldState);

    // Justification arithmetic (in place) -------------------------------------------------------------

    /// Adds `spacing` to the advances of character starts (of every unit when `str` is null); a shrinking
    /// spacing never takes a visible glyph below 1.
    static void ExpandCharAdvanceWidths(const char16_t* str, int length, float* pdx, int spacing);
    /// The total change that `ExpandCharAdvanceWidths` would make.
    static float GetCharAdvanceWidthsIncrement(const char16_t* str, int length, const float* pdx, float spacing);
    /// Spreads the extra equally over the glyphs with an advance.
    static void DistributeSpacingToDX(const char16_t* str, int length, float* pdx, float extraSpacing,
        int leftNoExpIndex, int rightNoExpIndex, const std::uint32_t* pOrder);
    /// Spreads the extra over the first `spaceCount` spaces.
    static void ExpandSpacesInDX(
        const char16_t* str, int length, float* pdx, int spaceCount, float extraSpacing, const std::uint32_t* pOrder);
    /// The same on edges: each widened space pushes what lies right of it.
    static void ExpandSpacesInCoords(const char16_t* str, int length, float* pCoordsL, float* pCoordsR, float* pcp,
        int spaceCount, float extraSpacing);
    static void DistributeSpacingInCoords(const char16_t* str, int length, float* pCoordsL, float* pCoordsR, float* pcp,
        float extraSpacing, int leftNoExpIndex, int rightNoExpIndex);
};

using TQXGraphicInterfaceClass = fw::ClassRef<TQXGraphicInterface>;

} // namespace folian
