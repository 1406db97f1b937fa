#pragma once

// The canvas wrapper: one framework canvas for the length of a drawing or measuring episode of the graphic
// interface. It keeps the state that a device-context style interface needs and the canvas lacks (current
// point and path, text alignment and colour, viewport and window, saved states, gradient anchors), makes the
// single-line text layouts through which all text is measured and drawn, and answers font metrics.
// Platform and canvas-kind variants override its virtual members.

#include "foundation/fmxQXTypes.h"
#include "framework/core/fwObject.h"
#include "framework/core/fwSet.h"
#include "framework/drawing/fwCanvas.h"
#include "framework/drawing/fwTextLayout.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

namespace folian {

/// Vertical metrics of the current font, in canvas units.
struct TQXFMXTextMetric {
    float tmHeight = 0;
    float tmAscent = 0;
    float tmDescent = 0;
    float tmInternalLeading = 0;
    float tmExternalLeading = 0;
};

/// Outline metrics of the current font, in canvas units. `otmDescent` is negative (below the baseline);
/// `otmsUnderscorePosition` is measured from the baseline, negative below it.
struct TQXFMXOutlineTextmetric {
    TQXFMXTextMetric otmTextMetrics;
    fw::TPointF otmptSubscriptSize;
    fw::TPointF otmptSubscriptOffset;
    fw::TPointF otmptSuperscriptSize;
    fw::TPointF otmptSuperscriptOffset;
    std::uint64_t otmfsSelection = 0;
    float otmAscent = 0;
    float otmDescent = 0;
    float otmLineGap = 0;
    float otmsUnderscorePosition = 0;
    float otmsUnderscoreSize = 0;
    float otmsStrikeoutPosition = 0;
    float otmsStrikeoutSize = 0;
};

/// Flags of text output on a framework canvas.
enum TQXFillTextFlag : std::uint8_t { qxfftRightToLeft };
using TQXFillTextFlags = fw::Set<TQXFillTextFlag>;

class TQXFMXCanvas : public fw::TObject {
    FW_CLASS(TQXFMXCanvas, fw::TObject)

public:
    /// Wrappers are made through class references with the canvas and the text colour.
    using ConstructorArgs = fw::ConstructorArgs<fw::TCanvas*, fw::TAlphaColor>;

    /// The canvas is not owned; the window and viewport start as the unit square.
    TQXFMXCanvas(fw::TCanvas* canvas, fw::TAlphaColor fontColor);
    ~TQXFMXCanvas() override;

    // State of the episode
    fw::TCanvas* Canvas() const { return FCanvas; }
    fw::TAlphaColor FontColor() const { return FFontColor; }
    void SetFontColor(fw::TAlphaColor value) { FFontColor = value; }
    /// The current point of MoveTo and LineTo.
    fw::TPointF DrawingPoint() const { return FDrawingPoint; }
    void SetDrawingPoint(fw::TPointF value) { FDrawingPoint = value; }
    /// The current path; null until the first `NewPath`.
    fw::TPathData* Path() const { return FPath.get(); }
    /// Drops the current path and starts an empty one.
    void NewPath() { FPath = std::make_unique<fw::TPathData>(); }
    /// `qxtaoRTLReading` makes new layouts right-to-left.
    TQXTextAlignOptions TextAlignOptions() const { return FTextAlignOptions; }
    void SetTextAlignOptions(TQXTextAlignOptions value) { FTextAlignOptions = value; }
    /// The pen draws outlines inside the shape.
    bool IsInsideFrame() const { return FIsInsideFrame; }
    void SetIsInsideFrame(bool value) { FIsInsideFrame = value; }
    /// Absolute anchors of the current gradient brush.
    fw::TPointF StartGradientPoint() const { return FStartGradientPoint; }
    void SetStartGradientPoint(fw::TPointF value) { FStartGradientPoint = value; }
    fw::TPointF EndGradientPoint() const { return FEndGradientPoint; }
    void SetEndGradientPoint(fw::TPointF value) { FEndGradientPoint = value; }

    fw::TRectF ViewPortRect{0, 0, 1, 1};
    fw::TRectF WindowRect{0, 0, 1, 1};
    /// Scenes that the graphic interface opened for this wrapper.
    int BeginSceneCounter = 0;

    /// The right-to-left flag exactly when the text alignment reads right to left.
    TQXFillTextFlags GetFillTextFlags() const;

    // Text layouts and metrics
    /// A layout of the text at (left, top) in the canvas font and the text colour, one line, leading
    /// aligned (trailing and right-to-left when reading right to left). With `adjustCoord` it is moved so
    /// that its glyphs start exactly at `left`.
    std::unique_ptr<fw::TTextLayout> CreateTextLayout(fw::UnicodeView s, float left, float top, bool adjustCoord);
    /// The width of the first `length` units of the layout that `CreateTextLayout(s, 0, 0, true)` would make,
    /// read from `whole`, a layout that it made of a text in which `s` stands at `start`; nullopt when only
    /// that layout can tell (another font or direction since, or a piece that `whole` cannot measure).
    std::optional<float> GetTextPieceWidth(const fw::TTextLayout& whole, int start, fw::UnicodeView s, int length);
    /// The same with `adjustCoord`, for drawing at once: layouts of texts drawn lately are kept, so that a
    /// text painted again is not shaped again. The reference holds until the next call.
    fw::TTextLayout& DrawingTextLayout(fw::UnicodeView s, float left, float top);
    /// The metrics of the layout's font, or of a line "Wg" in the canvas font when no layout is given.
    virtual void GetTextMetrics(TQXFMXTextMetric& textMetric, const fw::TTextLayout* textLayout);
    virtual void GetOutlineTextMetrics(TQXFMXOutlineTextmetric& otm, const fw::TTextLayout* textLayout);
    /// The size of the whole text, on the layout when one is given.
    fw::TSizeF GetTextSize(fw::UnicodeView s, const fw::TTextLayout* textLayout);
    /// The size of the first `length` units of the layout's text. When bidirectional reordering splits
    /// that prefix, the layout is replaced by a layout of the prefix alone and measured again.
    fw::TSizeF GetTextStartSize(std::unique_ptr<fw::TTextLayout>& textLayout, int length);
    /// The total width of the glyph boxes of the range; 0 for an empty range.
    float GetTextRangeWidth(const fw::TTextLayout& textLayout, int pos, int length) const;
    /// How far the layout must move so that its glyphs start at its left edge.
    float GetTextXShift(const fw::TTextLayout& textLayout) const;

    // States
    /// Pushes the canvas state.
    void SaveState();
    /// Restores and pops the last pushed state; raises EFolianError when there is none.
    void RestoreState();

    // Capabilities and their hooks
    virtual void SetPenAntiAliasing(int value);
    /// Draws the laid-out text with each space widened; false when this canvas cannot.
    virtual bool DrawJustifiedText(fw::TTextLayout& textLayout, float extraSpaceWidth);
    virtual int GetPenAntiAliasing();
    virtual void RestorePenAntiAliasing(int value);
    virtual bool FastImageScaling();
    /// Dotted lines are moved by half a unit so that their dots hit whole pixels.
    virtual bool NeedsLinePatternOffset();
    virtual bool SupportsJustifiedText();
    virtual bool CanBeAssignedToBitmap();

    /// Places the gradient of the fill, anchored at the absolute gradient points, relative to the bounds of
    /// the shape about to be filled. Only a gradient fill changes.
    void AdjustGradientFor(const fw::TRectF& r);
    void AdjustGradientFor(const fw::TPolygon& p);

protected:
    /// A new, empty layout for this canvas.
    virtual std::unique_ptr<fw::TTextLayout> DoCreateTextLayout();
    /// What font metrics are read from: a font, the direction of its line and the height of that line.
    struct TQXMetricsSource {
        fw::TFont Font;
        bool RightToLeft = false;
        float LineHeight = 0;
    };
    /// The given layout's; without one, those of a line "Wg" in the canvas font, measured once per font
    /// and direction.
    TQXMetricsSource MetricsSource(const fw::TTextLayout* given);
    /// Fills sub- and superscript, selection, ascent, descent and line gap from the text metrics.
    static void FillOutlineFromTextMetrics(TQXFMXOutlineTextmetric& otm, float fontSize);

private:
    fw::TCanvas* FCanvas = nullptr;
    fw::TAlphaColor FFontColor = fw::claBlack;
    fw::TPointF FDrawingPoint;
    fw::TPointF FStartGradientPoint;
    fw::TPointF FEndGradientPoint;
    std::unique_ptr<fw::TPathData> FPath;
    TQXTextAlignOptions FTextAlignOptions{qxtaoTop, qxtaoLeft};
    bool FIsInsideFrame = false;
    std::vector<fw::TCanvasSaveState> FSaveStates;
};

using TQXFMXCanvasClass = fw::ClassRef<TQXFMXCanvas>;

/// Merges rectangles that touch horizontally (within 0.001) into the earlier one; vertical extents are not
/// compared.
void AdjustRegion(std::vector<fw::TRectF>& rects);
/// Turns a canvas font of the family "Courier" (any case) into "Courier New".
void ChooseTrueTypeFont(fw::TCanvas& canvas);

} // namespace folian
