/*
 * Measures, draws and shortens text on a canvas through a `TQXGraphicInterface`, for single lines
 * and for texts with line breaks. The extent of a single line is the base: the width, height and
 * multi-line functions are built on it, and the fitting functions use it to check their
 * candidates. No state is kept here between calls, but the text alignment of the canvas is shared:
 * drawing and measuring set it and leave it set. Code that draws after measuring therefore has to
 * set its own alignment again. Character positions passed in as `startIndex`, `fromPos` and
 * `toPos` count from 1, in UTF-16 units.
 */
#include "graphics/fmxQXCTextFuncs.h"

#include "foundation/fmxQXCoordFuncs.h"
#include "foundation/fmxQXLineBreak.h"
#include "foundation/fmxQXStrFuncs.h"

#include <algorithm>

namespace folian {

namespace {

// The x of a text stays its left edge in both directions; `rtl` only adds the reading order.
void SetAlignment(TQXFMXCanvas* canvas, TQXGraphicInterface& gi, bool rtl)
{
    TQXTextAlignOptions options{qxtaoTop, qxtaoLeft};
    if (rtl)
        options.Include(qxtaoRTLReading);
    gi.SetTextAlign(canvas, options);
}

int Length(fw::UnicodeView s)
{
    return static_cast<int>(s.size());
}

/// The lines of a text with uniform line breaks; a break at the end starts no line.
std::vector<fw::UnicodeString> Lines(fw::UnicodeView s)
{
    auto text = AdjustLineBreaksW(s);
    std::vector<fw::UnicodeString> lines;
    std::size_t start = 0;
    while (true) {
        auto end = text.find(u"\r\n", start);
        if (end == fw::UnicodeString::npos) {
            if (start < text.size())
                lines.push_back(text.substr(start));
            break;
        }
        lines.push_back(text.substr(start, end - start));
        start = end + 2;
    }
    return lines;
}

} // namespace

void QXCTextOut(TQXFMXCanvas* canvas, TQXFMXCanvas*, float x, float y, fw::UnicodeView s,
    TQXGraphicInterface& graphicInterface, bool flag, bool rtl)
{
    SetAlignment(canvas, graphicInterface, rtl);
    graphicInterface.TextOut(canvas, x, y, 0, 0, s.data(), Length(s), flag, nullptr);
}

void QXCPrepareCanvases(TQXFMXCanvas* canvas, TQXFMXCanvas*, TQXGraphicInterface& graphicInterface,
    TQXTextAlignOptions&, int&, TQXCanvasStoreFontParams& fontParams, bool rtl)
{
    fontParams = {};
    SetAlignment(canvas, graphicInterface, rtl);
}

// Nothing is undone, so the alignment set by `QXCPrepareCanvases` stays on the canvas.
void QXCRestoreCanvases(
    TQXFMXCanvas*, TQXFMXCanvas*, TQXGraphicInterface&, TQXTextAlignOptions&, int&, TQXCanvasStoreFontParams&)
{
}

fw::TSizeF QXCGetTextExtent(
    TQXFMXCanvas* canvas, TQXFMXCanvas*, fw::UnicodeView s, TQXGraphicInterface& graphicInterface, bool rtl)
{
    SetAlignment(canvas, graphicInterface, rtl);
    TQXTextDrawInfo layout;
    auto size = graphicInterface.TextSizeBasic(canvas, s.data(), Length(s), false, layout);
    graphicInterface.TextDone(canvas, layout);
    TQXStringAdjRecord widths;
    // The width is the basic one plus the adjusting delta for the same text; the height needs no
    // such correction.
    size.Width += graphicInterface.GetTextWidthAdjustingDeltaEx(canvas, s.data(), Length(s), widths);
    return size;
}

float QXCGetTextWidth(
    TQXFMXCanvas* canvas, TQXFMXCanvas* canvas2, fw::UnicodeView s, TQXGraphicInterface& graphicInterface, bool rtl)
{
    return QXCGetTextExtent(canvas, canvas2, s, graphicInterface, rtl).Width;
}

float QXCGetTextHeight(
    TQXFMXCanvas* canvas, TQXFMXCanvas* canvas2, fw::UnicodeView s, TQXGraphicInterface& graphicInterface)
{
    return QXCGetTextExtent(canvas, canvas2, s, graphicInterface, false).Height;
}

// The widest line gives the width and the line heights add up: lines of 30 x 12 and 50 x 12 give
// 50 x 24. An empty text gives 0 x 0.
fw::TSizeF QXCGetMultilineTextExtent(
    TQXFMXCanvas* canvas, TQXFMXCanvas* canvas2, fw::UnicodeView s, TQXGraphicInterface& graphicInterface, bool rtl)
{
    fw::TSizeF total{0, 0};
    for (const auto& line : Lines(s)) {
        auto size = QXCGetTextExtent(canvas, canvas2, line, graphicInterface, rtl);
        total.Width = std::max(total.Width, size.Width);
        total.Height += size.Height;
    }
    return total;
}

float QXCGetMultilineTextWidth(
    TQXFMXCanvas* canvas, TQXFMXCanvas* canvas2, fw::UnicodeView s, TQXGraphicInterface& graphicInterface, bool rtl)
{
    return QXCGetMultilineTextExtent(canvas, canvas2, s, graphicInterface, rtl).Width;
}

float QXCGetMultilineTextHeight(
    TQXFMXCanvas* canvas, TQXFMXCanvas* canvas2, fw::UnicodeView s, TQXGraphicInterface& graphicInterface, bool rtl)
{
    return QXCGetMultilineTextExtent(canvas, canvas2, s, graphicInterface, rtl).Height;
}

void QXCMultilineTextOut(TQXFMXCanvas* canvas, TQXFMXCanvas* canvas2, float x, float y, float width,
    TQXAlignment alignment, fw::UnicodeView s, TQXGraphicInterface& graphicInterface, bool flag, bool rtl)
{
    for (const auto& line : Lines(s)) {
        auto size = QXCGetTextExtent(canvas, canvas2, line, graphicInterface, false);
        float lineX = x;
        if (alignment == qxaRight)
            lineX = x + width - size.Width;
        else if (alignment == qxaCenter)
            lineX = x + (width - size.Width) / 2;
        QXCTextOut(canvas, canvas2, lineX, y, line, graphicInterface, flag, rtl);
        y += size.Height;
    }
}

void QXCSelectedTextOut(TQXFMXCanvas* canvas, TQXFMXCanvas* canvas2, float x, float y, float width, float height,
    fw::UnicodeView s, TQXGraphicInterface& graphicInterface, bool flag, int fromPos, int toPos, bool rtl)
{
    // An empty text has nothing to select, and its glyph arrays would be empty.
    if (s.empty())
        return;
    TQXRegionSaveStates states;
    graphicInterface.SaveMultiClippingRegions(canvas, states);
    try {
        // A negative height asks for the measured one; 0 is kept as given. Measuring sets
        // left-to-right alignment, so it has to come before `SetAlignment`.
        if (height < -QXCoordTolerance)
            height = QXCGetTextHeight(canvas, canvas2, s, graphicInterface);
        SetAlignment(canvas, graphicInterface, rtl);
        // The selection is cut out by clipping while the whole text is drawn from `x`. When no
        // region is applied, nothing is drawn. The saved clipping is put back on both the normal
        // and the exception path.
        if (graphicInterface.ApplyTextRangeRegion(canvas, canvas, s.data(), Length(s), 0, 0, false, false, fromPos - 1,
                toPos - 1, x, x, y, x + width, y + height, -1, -1, states))
            graphicInterface.TextOut(canvas, x, y, 0, 0, s.data(), Length(s), flag, nullptr);
    } catch (...) {
        graphicInterface.RestoreMultiClippingRegions(canvas, states);
        throw;
    }
    graphicInterface.RestoreMultiClippingRegions(canvas, states);
}

void QXCTextMaxFit(TQXFMXCanvas* canvas, TQXFMXCanvas* canvas2, float width, fw::UnicodeView s, int startIndex,
    int length, TQXGraphicInterface& graphicInterface, int& fit, float& fitWidth, bool alignmentSet, bool rtl)
{
    if (!alignmentSet)
        SetAlignment(canvas, graphicInterface, rtl);
    // Start and length are clamped to the text: start 3 with length 10 in a text of 5 units takes
    // the last 3, and a start past the end takes an empty part.
    auto from = static_cast<std::size_t>(std::clamp(startIndex - 1, 0, Length(s)));
    auto part = s.substr(from, static_cast<std::size_t>(std::clamp(length, 0, Length(s) - int(from))));
    fw::TSizeF size;
    graphicInterface.MaxFit(canvas, part.data(), Length(part), width, false, false, fit, size);
    fit = std::clamp(fit, 0, Length(part));
    // The size that MaxFit reports is the whole part's; the width asked for is that of the fitting units.
    fitWidth = fit == Length(part)
        ? size.Width
        : QXCGetTextExtent(canvas, canvas2, part.substr(0, std::size_t(fit)), graphicInterface, rtl).Width;
}

// On entry `pos` is an offset from `startIndex`, on return the number of units up to and including
// the one found: a find at offset 4 gives 5. Without a find, or with a position outside the text,
// `pos` stays as it was.
void QXCGetLineBreakPosition(fw::UnicodeView s, int startIndex, int len, int& pos)
{
    int from = startIndex - 1;
    if (from < 0 || pos < 0 || from + pos >= Length(s))
        return;
    const char16_t* text = s.data() + from;
    const char16_t* kept = QXFindLineBreak(text, pos, pos + 1 == len, false);
    if (kept)
        pos = static_cast<int>(kept - text) + 1;
}

fw::UnicodeString QXCGetTextToFit(TQXFMXCanvas* canvas, TQXFMXCanvas* canvas2, float width, fw::UnicodeView s,
    TQXGraphicInterface& graphicInterface, bool rtl)
{
    if (s.empty())
        return {};
    auto fits = [&](fw::UnicodeView text) {
        return QXLessOrEqualCoords(QXCGetTextWidth(canvas, canvas2, text, graphicInterface, rtl), width);
    };
    if (fits(s))
        return fw::UnicodeString(s);
    // A beginning longer than what fits on its own cannot fit with "..." after it.
    int fit = 0;
    fw::TSizeF size;
    SetAlignment(canvas, graphicInterface, rtl);
    graphicInterface.MaxFit(canvas, s.data(), Length(s), width, false, false, fit, size);
    // The whole text is already known not to fit, so at least one unit is dropped; this also keeps
    // the index `kept` inside the text.
    int kept = std::clamp(fit, 0, Length(s) - 1);
    for (; kept > 0; --kept) {
        // A low surrogate at `kept` means the cut would fall inside a pair, so one unit more is
        // dropped.
        if (kept < Length(s) && s[std::size_t(kept)] >= 0xDC00 && s[std::size_t(kept)] <= 0xDFFF)
            continue; // never cut a surrogate pair
        auto candidate = fw::UnicodeString(s.substr(0, std::size_t(kept))) + u"...";
        if (fits(candidate))
            return candidate;
    }
    // Returned even when the dots alone are wider than `width`.
    return u"...";
}

void QXCGetCaretPositions(TQXFMXCanvas* canvas, TQXFMXCanvas*, fw::UnicodeView s, std::vector<float>& positions,
    TQXGraphicInterface& graphicInterface, bool rtl)
{
    SetAlignment(canvas, graphicInterface, rtl);
    // One position more than there are units, so 3 units need 4 entries. The array must have its
    // full size before the call, which writes through the bare pointer.
    positions.assign(s.size() + 1, 0);
    graphicInterface.GetCaretPositions(canvas, s.data(), Length(s), 0, 0, false, false, positions.data(), -1, -1);
}

} // namespace folian
