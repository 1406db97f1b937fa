/*
 * Supplies the drawing operations of the base interface for framework canvases; nearly every call
 * names the wrapper it works on, so one object can serve several canvases. InitDrawing opens an
 * episode by turning a framework canvas into an owned wrapper, the text, mapping, clipping, pen,
 * path and picture calls work on that wrapper, and DoneDrawing takes it back. Settings made on a
 * wrapper, such as font, brush or mapping, affect what is later drawn or measured through it, so
 * call order matters. Several operations come in pairs, where one call hands out a state, handle
 * or measurement that a later call consumes.
 */
#pragma once

// The graphic interface on the framework canvas: the class that the graphic-interface factory makes unless
// the host names another. It adds no state of its own: each framework canvas it receives is wrapped, and
// all per-canvas state lives in the wrapper. What the framework canvas lacks is emulated (viewport, window
// and map mode, the stack of clipping states); region operations and logical-to-device conversion raise
// "The method is not implemented", so callers ask `SupportsRegions` first.

#include "graphics/fmxQXGrIn.h"

#include <string_view>

namespace folian {

/// The wrapper class for canvases of the Skia graphics library; null unless a Skia support unit sets it.
extern TQXFMXCanvasClass QXSkiaCanvasClass;

// Nearly all members are marked override, so changing a signature in the base stops compilation
// here instead of quietly leaving an unrelated function behind. When adding a parameter, change
// the base and this class together.
class TQXFMXGraphicInterface : public TQXGraphicInterface {
    FW_CLASS(TQXFMXGraphicInterface, TQXGraphicInterface)

public:
    /// The wrapper class for a framework canvas of the named class on the current platform. Raises
    /// EFolianError for a Skia canvas when no Skia wrapper class is set.
    static TQXFMXCanvasClass CanvasClassFor(std::string_view canvasClassName);
    /// The class name of a framework canvas, as the wrapper choice reads it.
    static std::string_view CanvasClassName(const fw::TCanvas& canvas);

    // Episodes and canvases
    fw::Owned<TQXFMXCanvas> InitDrawing(fw::TCanvas* canvas, bool inPaintMethod) override;
    // Takes the owning handle by value, so the caller gives the wrapper up here. Plain pointers to
    // it kept from the episode must not be used afterwards. The paint flag is passed again, so the
    // caller has to remember the one it gave to InitDrawing.
    void DoneDrawing(fw::Owned<TQXFMXCanvas> qxCanvas, bool inPaintMethod) override;
    fw::TCanvas* GetCanvas(const TQXFMXCanvas* qxCanvas) override;
    std::uint64_t GetCanvasHandle(TQXFMXCanvas* qxCanvas) override;
    void RefreshCanvas(TQXFMXCanvas* qxCanvas) override;
    // The state is returned by value and RestoreCanvasState only reads it, so the caller keeps it
    // for as long as needed. Nested saves can coexist because each has its own state object.
    fw::TCanvasSaveState SaveCanvasState(TQXFMXCanvas* qxCanvas) override;
    void RestoreCanvasState(TQXFMXCanvas* qxCanvas, const fw::TCanvasSaveState& state) override;
    // The canvas comes back through the reference to the pointer. Keep `extraData` together with
    // it, because DestroyCompatibleCanvas expects both.
    void CreateScreenCompatibleCanvas(fw::TCanvas*& canvas, TQXCanvasExtraData& extraData) override;
    // The pointer is passed by value, so the caller's variable still holds the old address
    // afterwards and has to be cleared there if it can be reused.
    void DestroyCompatibleCanvas(fw::TCanvas* canvas, TQXCanvasExtraData& extraData) override;
    void CreatePrinterCanvas(fw::TCanvas*& canvas, TQXCanvasExtraData& extraData) override;
    void PreparePrinterCanvas(fw::TCanvas* canvas) override;
    bool PrinterSupportsCopies(int copies) override;
    void InvalidateRect(fw::TControl* control, const fw::TRectF* rect) override;
    // Each lock needs an UnLockCanvas on the same wrapper. No guard object is returned, so a
    // caller that may leave early or throw has to arrange the unlock itself.
    void LockCanvas(TQXFMXCanvas* qxCanvas) override;
    void UnLockCanvas(TQXFMXCanvas* qxCanvas) override;
    // There is no wrapper argument, so the mode is not tied to one canvas, unlike
    // ShiftCoordsByHalf, which acts on a single wrapper.
    void SetCoordCorrectionMode(bool value) override;
    void ShiftCoordsByHalf(TQXFMXCanvas* qxCanvas, bool value) override;

    // Text
    void TextOut(TQXFMXCanvas* qxCanvas, float x, float y, float width, float height, const char16_t* str, int length,
        bool forMetafile, fw::TTextLayout* textDrawInfo) override;
    // `length` counts char16_t units, not visible characters: a letter followed by one character
    // outside the basic plane has length 3, because the latter takes a surrogate pair.
    fw::TSizeF TextSizeBasic(
        TQXFMXCanvas* qxCanvas, const char16_t* str, int length, bool biDi, TQXTextDrawInfo& textDrawInfo) override;
    // Begins a measuring sequence: the returned information is what TextPieceWidth reads as
    // `whole` and what TextDone finally receives. Measure pieces before calling TextDone.
    TQXTextDrawInfo TextInit(TQXFMXCanvas* qxCanvas, const char16_t* str, int length, bool biDi,
        bool ignoreSpecialChars, float x, float y) override;
    void TextDone(TQXFMXCanvas* qxCanvas, TQXTextDrawInfo& textDrawInfo) override;
    // An empty result is different from a width of 0, so test the optional before using it and be
    // ready to measure the piece another way.
    std::optional<float> TextPieceWidth(TQXFMXCanvas* qxCanvas, const TQXTextDrawInfo& whole, int start, int bound,
        const char16_t* str, int length, bool ignoreSpecialChars) override;
    std::uint32_t GetOutlineTextMetrics(TQXFMXCanvas* qxCanvas, std::uint32_t bufferSize, TQXFMXOutlineTextmetric* potm,
        const fw::TTextLayout* textDrawInfo) override;
    bool GetTextMetrics(TQXFMXCanvas* qxCanvas, TQXFMXTextMetric& tm, const fw::TTextLayout* textDrawInfo) override;
    void SetTextAlign(TQXFMXCanvas* qxCanvas, TQXTextAlignOptions options) override;
    TQXTextAlignOptions GetTextAlign(TQXFMXCanvas* qxCanvas) override;
    float GetTextCharacterExtra(TQXFMXCanvas* qxCanvas) override;
    void SetTextCharacterExtra(TQXFMXCanvas* qxCanvas, float value) override;
    // `fit` and `size` are results passed by reference. `pCoords` is a bare pointer without a
    // capacity, so the caller has to provide a large enough array.
    void GetTextExtentExPoint(TQXFMXCanvas* qxCanvas, const char16_t* str, int length, float maxExtent, bool biDi,
        bool ignoreSpecialChars, float* pCoords, int& fit, fw::TSizeF& size) override;
    // The caller owns the result and can hand it to TextOutWithDX. Use the same string, space
    // count and extra space width in both calls, otherwise the drawn text no longer matches the
    // measured positions.
    std::unique_ptr<TCustomQXGlyphDXData> GetGlyphDX(TQXFMXCanvas* qxCanvas, const char16_t* str, int length,
        int spaceCount, float extraSpaceWidth, bool biDi, bool ignoreSpecialChars, bool needDX, bool needCoords,
        int leftNoExpIndex, int rightNoExpIndex) override;
    // Only reads `data`, which stays with the caller, so one measurement can serve several draws.
    void TextOutWithDX(TQXFMXCanvas* qxCanvas, float x, float y, float width, float height, const char16_t* str,
        int length, int spaceCount, float extraSpaceWidth, bool forMetafile, const TCustomQXGlyphDXData* data) override;
    // Useful for sharing out spare width: 12 units over 4 expandable characters give 3 each. A
    // caller that divides by the count has to handle 0 first.
    int GetExpandableCharCount(
        TQXFMXCanvas* qxCanvas, const char16_t* str, int length, bool biDi, bool ignoreSpecialChars) override;
    // Call this before GetGlyphDX or GetCaretPositions: the two indices it returns are their
    // `leftNoExpIndex` and `rightNoExpIndex` arguments.
    void GetOutermostNonExpandableCharacters(TQXFMXCanvas* qxCanvas, const char16_t* str, int length, bool biDi,
        bool ignoreSpecialChars, bool lineStart, bool lineEnd, int& leftIndex, int& rightIndex) override;
    // Pass the same spacing and index arguments as for GetGlyphDX, so that the caret positions
    // agree with the glyph positions. `pcp` has no capacity argument; the caller allocates it.
    // Check the result before reading the array.
    bool GetCaretPositions(TQXFMXCanvas* qxCanvas, const char16_t* str, int length, int spaceCount,
        float extraSpaceWidth, bool biDi, bool ignoreSpecialChars, float* pcp, int leftNoExpIndex,
        int rightNoExpIndex) override;
    bool DoesTextOutSupportSpacing(int spacing, bool value) override;
    // `availableWidth` is an integer although other widths here are floats, so a width of 99.7
    // passed directly arrives as 99.
    bool PreferMaxFit(
        TQXFMXCanvas* qxCanvas, bool biDi, bool formattingCanvas, int length, int availableWidth) override;
    /// Draws the text with each space widened by `extraSpaceWidth` through the wrapper; false when the
    /// wrapper cannot draw justified text (nothing is drawn then but the background).
    bool TextOutJustified(TQXFMXCanvas* qxCanvas, float x, float y, float width, float height, const char16_t* str,
        int length, bool forMetafile, float extraSpaceWidth);

    // Fonts
    fw::TFont* GetFont(TQXFMXCanvas* qxCanvas) override;
    void SetFontColor(TQXFMXCanvas* qxCanvas, fw::TAlphaColor color) override;
    fw::TAlphaColor GetFontColor(TQXFMXCanvas* qxCanvas) override;
    void SetFontPixelsPerInch(TQXFMXCanvas* qxCanvas, float value) override;
    // Takes the framework canvas itself, so it can be used where no wrapper exists, unlike
    // SetFontPixelsPerInch.
    void SetFontPixelsPerInch2(fw::TCanvas* canvas, float value) override;
    float GetFontPixelsPerInch(TQXFMXCanvas* qxCanvas) override;
    std::uint64_t GetFontHandle(TQXFMXCanvas* qxCanvas) override;
    std::uint64_t SetFontHandle(TQXFMXCanvas* qxCanvas, std::uint64_t handle) override;

    // Mapping and transforms
    void GetViewportExtEx(TQXFMXCanvas* qxCanvas, fw::TSizeF& size) override;
    void GetViewportOrgEx(TQXFMXCanvas* qxCanvas, fw::TPointF& point) override;
    void GetWindowExtEx(TQXFMXCanvas* qxCanvas, fw::TSizeF& size) override;
    void GetWindowOrgEx(TQXFMXCanvas* qxCanvas, fw::TPointF& point) override;
    void SetViewportExtEx(TQXFMXCanvas* qxCanvas, float xExt, float yExt, fw::TSizeF* size) override;
    void SetViewportOrgEx(TQXFMXCanvas* qxCanvas, float x, float y, fw::TPointF* point) override;
    void SetWindowExtEx(TQXFMXCanvas* qxCanvas, float xExt, float yExt, fw::TSizeF* size) override;
    void SetWindowOrgEx(TQXFMXCanvas* qxCanvas, float x, float y, fw::TPointF* point) override;
    void MoveWindowOrgAdvanced(TQXFMXCanvas* qxCanvas, float dx, float dy) override;
    // Brings together the origins and extents given to the setters above. In the usual window and
    // viewport mapping, device x is (x - window origin) * viewport extent / window extent +
    // viewport origin. With window origin 10 and extent 100, viewport origin 5 and extent 200,
    // logical 60 becomes 50 * 2 + 5 = 105. A window extent of 0 has no meaning in this formula.
    void ApplyWindowViewportTransform(TQXFMXCanvas* qxCanvas) override;
    TQXMapMode GetMapMode(TQXFMXCanvas* qxCanvas) override;
    TQXMapMode SetMapMode(TQXFMXCanvas* qxCanvas, TQXMapMode mode) override;
    bool SetGraphicsMode(TQXFMXCanvas* qxCanvas, bool advanced) override;
    bool IsAdvancedGraphicsMode(TQXFMXCanvas* qxCanvas) override;
    bool GetWorldTransform(TQXFMXCanvas* qxCanvas, fw::TMatrix& xForm) override;
    bool SetWorldTransform(TQXFMXCanvas* qxCanvas, const fw::TMatrix& xForm) override;
    // Combining transforms depends on order: doubling and then shifting by 10 sends 5 to 20, while
    // shifting first sends it to 30. Keep the sequence of calls when rearranging code.
    bool ModifyWorldTransform(TQXFMXCanvas* qxCanvas, const fw::TMatrix& xForm) override;
    // `oldState` is filled for the matching RestoreCanvasTransform, so keep it until then and use
    // one per nested call. The factor is an integer: 1.5 would arrive as 1.
    void ScaleCanvasTransform(
        TQXFMXCanvas* qxCanvas, TQXCanvasStoreTransformParams& oldState, int scaleFactor) override;
    void RestoreCanvasTransform(TQXFMXCanvas* qxCanvas, const TQXCanvasStoreTransformParams& oldState) override;
    // The span is writable because the interface converts points in place. Here the call ends in
    // an exception, so shared code cannot count on device coordinates.
    void LPtoDP(TQXFMXCanvas* qxCanvas, std::span<fw::TPointF> points) override;

    // Clipping
    void IntersectClipRect(TQXFMXCanvas* qxCanvas, float x1, float y1, float x2, float y2) override;
    void ExcludeClipRect(TQXFMXCanvas* qxCanvas, float x1, float y1, float x2, float y2) override;
    // Needs no wrapper, so code can choose between region and rectangle clipping before it has a
    // canvas.
    bool SupportsRegions() override;
    void GetClipRgn(TQXFMXCanvas* qxCanvas, TQXRegionHandle& rgn) override;
    void RemoveClipRgn(TQXFMXCanvas* qxCanvas, TQXRegionHandle& rgn) override;
    void RestoreClipRgn(TQXFMXCanvas* qxCanvas, TQXRegionHandle rgn) override;
    void IntersectClipRgn(TQXFMXCanvas* qxCanvas, TQXRegionHandle rgn) override;
    void ExcludeClipRgn(TQXFMXCanvas* qxCanvas, TQXRegionHandle rgn) override;
    void UnionClipRgn(TQXFMXCanvas* qxCanvas, TQXRegionHandle rgn) override;
    // Region handles are passed by value, and FreeClipRgn is the counterpart that gives them up.
    // Shared code that creates one has to free it explicitly.
    TQXRegionHandle CreatePolygonRgn(TQXFMXCanvas* qxCanvas, std::span<const fw::TPointF> points) override;
    TQXRegionHandle CreateEllipticRgn(TQXFMXCanvas* qxCanvas, float x1, float y1, float x2, float y2) override;
    TQXRegionHandle CreateRectRgn(TQXFMXCanvas* qxCanvas, float x1, float y1, float x2, float y2) override;
    void FreeClipRgn(TQXRegionHandle rgn) override;
    // Start with this call, add further levels to the same `state` through
    // SaveAdditionalMultiClippingRegion, and finish with RestoreMultiClippingRegions. The restore
    // takes the state by non-const reference, so do not assume it is unchanged afterwards.
    void SaveMultiClippingRegions(TQXFMXCanvas* qxCanvas, TQXRegionSaveStates& state) override;
    void SaveAdditionalMultiClippingRegion(TQXFMXCanvas* qxCanvas, TQXRegionSaveStates& state) override;
    void RestoreMultiClippingRegions(TQXFMXCanvas* qxCanvas, TQXRegionSaveStates& state) override;

    // Pens and brushes
    void SetPenColor(TQXFMXCanvas* qxCanvas, fw::TAlphaColor color) override;
    void SetPenWidth(TQXFMXCanvas* qxCanvas, float width) override;
    void SetPen(TQXFMXCanvas* qxCanvas, const fw::TStrokeBrush& pen) override;
    void SetPen(TQXFMXCanvas* qxCanvas, fw::TAlphaColor color, float width, TQXPenStyle style) override;
    // Returns the three values that the SetPen overload above accepts, so a caller can read them,
    // change the pen and set them back. Anything else a stroke brush holds is not carried by this
    // round trip.
    void GetPen(TQXFMXCanvas* qxCanvas, fw::TAlphaColor& color, float& width, TQXPenStyle& style) override;
    void SetPenXorMode(TQXFMXCanvas* qxCanvas, bool value) override;
    void SetStartCap(TQXFMXCanvas* qxCanvas, TQXLineCap lineCap) override;
    void SetEndCap(TQXFMXCanvas* qxCanvas, TQXLineCap lineCap) override;
    void SetPenAntiAliasing(TQXFMXCanvas* qxCanvas, int value) override;
    int GetPenAntiAliasing(TQXFMXCanvas* qxCanvas) override;
    // Takes the value read earlier with GetPenAntiAliasing, so read it before calling
    // SetPenAntiAliasing.
    void RestorePenAntiAliasing(TQXFMXCanvas* qxCanvas, int value) override;
    // Opacity is one byte, from 0 to 255. A larger integer wraps, so 256 would arrive as 0; clamp
    // computed values first.
    void SetBrush(TQXFMXCanvas* qxCanvas, const fw::TBrush& brush, std::uint8_t opacity) override;
    void SetBrush(TQXFMXCanvas* qxCanvas, fw::TAlphaColor color, std::uint8_t opacity) override;
    void SetBrushSolidStyle(TQXFMXCanvas* qxCanvas) override;
    bool IsBrushVisible(TQXFMXCanvas* qxCanvas) override;
    fw::TAlphaColor GetBrushColor(TQXFMXCanvas* qxCanvas) override;
    void SetPenColorToBrush(TQXFMXCanvas* qxCanvas) override;
    // Gives the caller its own copy of the brush, which can be put back with SetQXBrush after
    // temporary changes.
    std::unique_ptr<fw::TBrush> CloneBrush(TQXFMXCanvas* qxCanvas) override;
    // Takes ownership, so the caller's pointer is empty after the move. Restoring the same brush
    // twice needs two clones.
    void SetQXBrush(TQXFMXCanvas* qxCanvas, std::unique_ptr<fw::TBrush> brush) override;
    void SetDiagonalBrush(
        TQXFMXCanvas* qxCanvas, fw::TAlphaColor backColor, fw::TAlphaColor foreColor, float x, float y) override;
    void SetRectangleGradientBrush(TQXFMXCanvas* qxCanvas, float x1, float y1, float x2, float y2,
        fw::TAlphaColor color1, fw::TAlphaColor color2, bool vertical, std::uint8_t opacity1,
        std::uint8_t opacity2) override;

    // Fills and shapes
    void FillRect(TQXFMXCanvas* qxCanvas, const fw::TRectF& r) override;
    void FillRectAlpha(
        TQXFMXCanvas* qxCanvas, const fw::TRectF& r, fw::TAlphaColor color, std::uint8_t opacity) override;
    // The colour comes as an argument, whereas FillRect has none and depends on the brush set
    // beforehand.
    void FillColorRect(TQXFMXCanvas* qxCanvas, const fw::TRectF& r, fw::TAlphaColor color) override;
    void Rectangle(TQXFMXCanvas* qxCanvas, float x1, float y1, float x2, float y2) override;
    void RectangleGradient(TQXFMXCanvas* qxCanvas, float x1, float y1, float x2, float y2, fw::TAlphaColor color1,
        fw::TAlphaColor color2, bool vertical) override;
    void DrawFocusRect(TQXFMXCanvas* qxCanvas, const fw::TRectF& rect) override;
    void Ellipse(TQXFMXCanvas* qxCanvas, float x1, float y1, float x2, float y2) override;
    // The second angle is an extent, not an end position: start 30 with sweep 90 ends at 120. Arc
    // and the path arcs use the same pair.
    void Pie(
        TQXFMXCanvas* qxCanvas, float x1, float y1, float x2, float y2, double startAngle, double sweepAngle) override;
    void Arc(
        TQXFMXCanvas* qxCanvas, float x1, float y1, float x2, float y2, double startAngle, double sweepAngle) override;
    void Polygon(TQXFMXCanvas* qxCanvas, std::span<const fw::TPointF> points) override;
    void Polyline(TQXFMXCanvas* qxCanvas, std::span<const fw::TPointF> points) override;
    void MoveTo(TQXFMXCanvas* qxCanvas, float x, float y) override;
    // Gives only the end point; the line starts at the current position, so a MoveTo or an earlier
    // LineTo has to come first.
    void LineTo(TQXFMXCanvas* qxCanvas, float x, float y) override;
    // The arguments are two x values and then one y, so the line is horizontal. Passing them in
    // the x1, y1, x2 order of the other calls compiles but draws elsewhere.
    void DottedLine(TQXFMXCanvas* qxCanvas, float x1, float x2, float y) override;

    // Paths
    void BeginPath(TQXFMXCanvas* qxCanvas) override;
    void EndPath(TQXFMXCanvas* qxCanvas) override;
    // Comes after the figures have been added between BeginPath and EndPath. The two flags have
    // the same type, so swapping them compiles without a warning.
    void FillPath(TQXFMXCanvas* qxCanvas, bool aLine, bool aBack) override;
    void PathAddEllipse(TQXFMXCanvas* qxCanvas, float x1, float y1, float x2, float y2) override;
    void PathAddArc(
        TQXFMXCanvas* qxCanvas, float x1, float y1, float x2, float y2, double startAngle, double sweepAngle) override;
    // Takes a centre and radius instead of corners: centre (50, 50) with radius 20 covers the box
    // from (30, 30) to (70, 70) that PathAddArc would be given.
    void PathAddArc2(TQXFMXCanvas* qxCanvas, float x, float y, float r, double startAngle, double sweepAngle) override;
    void PathAddLine(TQXFMXCanvas* qxCanvas, float x1, float y1, float x2, float y2) override;
    void PathMoveTo(TQXFMXCanvas* qxCanvas, float x, float y) override;
    void PathAddLineTo(TQXFMXCanvas* qxCanvas, float x, float y) override;
    void PathAddRect(TQXFMXCanvas* qxCanvas, float x1, float y1, float x2, float y2) override;
    void PathAddPolygon(TQXFMXCanvas* qxCanvas, std::span<const fw::TPointF> points) override;
    // A cubic curve with two control points and an end point. Its start is the path's current
    // point, so position the path first.
    void PathAddBezierTo(TQXFMXCanvas* qxCanvas, fw::TPointF pt1, fw::TPointF pt2, fw::TPointF endPt) override;
    void PathCloseFigure(TQXFMXCanvas* qxCanvas) override;
    void PathStartFigure(TQXFMXCanvas* qxCanvas) override;

    // Pictures
    void DrawBitmap(TQXFMXCanvas* qxCanvas, float x, float y, const TQXGraphicFM* picture, bool smoothScaling) override;
    void StretchDrawBitmap(
        TQXFMXCanvas* qxCanvas, const fw::TRectF& r, const TQXGraphicFM* picture, bool smoothScaling) override;
    void DrawGraphic(
        TQXFMXCanvas* qxCanvas, float x, float y, const TQXGraphicFM* picture, bool smoothScaling) override;
    void StretchDrawGraphic(
        TQXFMXCanvas* qxCanvas, const fw::TRectF& r, const TQXGraphicFM* picture, bool smoothScaling) override;
    // Works directly between two bitmaps in whole pixels, without a wrapper. The destination has
    // only a position, so the size comes from `source`.
    void CopyRect(TQXRasterGraphicFM* destBitmap, int destX, int destY, const TQXRasterGraphicFM* sourceBitmap,
        const TQXIntRect& source) override;
    bool FastImageScaling(TQXFMXCanvas* qxCanvas) override;
    void DrawImageList(TQXFMXCanvas* qxCanvas, const fw::TImageList* images, int imageIndex, float x, float y,
        float width, float height, std::int32_t reserved, float pixelsPerInch) override;
    // Returns the size through the last two references. Ask with the same image index and pixels
    // per inch that DrawImageList will receive, so the layout matches the drawn image.
    void GetImageListSize(
        const fw::TImageList* images, int imageIndex, float pixelsPerInch, float& width, float& height) override;

    // Pixel alignment
    fw::TPointF AlignPointToPixel(TQXFMXCanvas* qxCanvas, fw::TPointF value) override;
    // Alignment needs the wrapper because whole logical values need not fall on pixels: at a scale
    // of 1.5, 10 lands on pixel 15 but 11 on 16.5. The result is a new rectangle; the argument
    // stays unchanged.
    fw::TRectF AlignRectToPixel(TQXFMXCanvas* qxCanvas, const fw::TRectF& rect) override;
    float AlignToPixelVertically(TQXFMXCanvas* qxCanvas, float value) override;
    float AlignToPixelHorizontally(TQXFMXCanvas* qxCanvas, float value) override;

private:
    // Has no spacing argument, so the caller must include widened spaces in `x`. After a word 40
    // wide, a space of 5 widened by 3 puts the next word 48 further on. MeasureWordsAlone has to
    // follow the same placement, so change the two together.
    void DrawWord(TQXFMXCanvas* qxCanvas, float x, float y, const char16_t* str, int length);
    /// Replaces the entries of each word of widened glyph data by the word measured alone, placed where
    /// the word-by-word drawing puts it.
    void MeasureWordsAlone(TQXFMXCanvas* qxCanvas, const char16_t* str, int length, bool biDi, bool ignoreSpecialChars,
        bool needDX, bool needCoords, TCustomQXGlyphDXData& data);
};

} // namespace folian
