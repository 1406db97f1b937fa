/*
 * Picks colours for the parts of controls and draws them on the canvas the caller passes in. A
 * theme change rewrites the public Colors table, and from then on each draw call turns the part's
 * state flags into colours from that table, passes them once through GetActualColor for dark mode,
 * and hands them to pens and brushes. Pens and brushes are set on the canvas just before each
 * shape, so a routine that draws several shapes sets them again in between. Screen and metafile
 * drawing use separate graphic interfaces, made together on first use. One global painter, made on
 * demand, is shared until it is finalized.
 */
#include "graphics/fmxQXControls.h"

#include "foundation/fmxQXColorFuncs.h"
#include "foundation/fmxQXFuncs.h"

#include <algorithm>
#include <array>

namespace folian {

namespace {

using TColorField = fw::TAlphaColor TQXControlColors::*;

// Every field of TQXControlColors, so that ApplyTheme can recolour a whole theme in one loop. A
// colour added to the struct must be added here and the array size raised, or the derived themes
// keep its pale blue value.
constexpr std::array<TColorField, 27> ColorFields = {&TQXControlColors::BorderColor,
    &TQXControlColors::HoverBorderColor, &TQXControlColors::FocusedBorderColor, &TQXControlColors::DisabledBorderColor,
    &TQXControlColors::PushedScrollButtonColor, &TQXControlColors::ScrollButtonColor,
    &TQXControlColors::HoverScrollButtonColor, &TQXControlColors::ScrollBarColor,
    &TQXControlColors::PushedScrollThumbColor, &TQXControlColors::ScrollThumbColor,
    &TQXControlColors::HoverScrollThumbColor, &TQXControlColors::DisabledBackgroundColor,
    &TQXControlColors::ButtonBackgroundColor, &TQXControlColors::PushedButtonTextColor,
    &TQXControlColors::HoverButtonBackgroundColor, &TQXControlColors::GlyphBackColor,
    &TQXControlColors::ButtonBorderColor, &TQXControlColors::SelectedTextBackgroundColor,
    &TQXControlColors::SelectedTextColor, &TQXControlColors::PanelBackgroundColor, &TQXControlColors::PanelBorderColor,
    &TQXControlColors::TabColor, &TQXControlColors::HoverTabColor, &TQXControlColors::ActiveTabColor,
    &TQXControlColors::TabCloseButtonColor, &TQXControlColors::TabSeparatorColor, &TQXControlColors::CheckMarkColor};

// The base of three themes: it is used as it stands for pale blue, and with two channels swapped
// for spring green and sienna. A 0 marks a colour as not set, as for the idle scroll button and
// the idle button border.
constexpr TQXControlColors PaleBlue = {
    .BorderColor = 0xFFBBC9D0,
    .HoverBorderColor = 0xFF3498DB,
    .FocusedBorderColor = 0xFF2980B9,
    .DisabledBorderColor = 0xFF696969,
    .PushedScrollButtonColor = 0xFFAACAE7,
    .ScrollButtonColor = 0,
    .HoverScrollButtonColor = 0xFFC5D8E8,
    .ScrollBarColor = 0xFFEDF3F7,
    .PushedScrollThumbColor = 0xFFAACAE7,
    .ScrollThumbColor = 0xFFC5D8E8,
    .HoverScrollThumbColor = 0xFFBCD1E3,
    .DisabledBackgroundColor = 0xFFFFFFFF,
    .ButtonBackgroundColor = 0xFFD2DFEB,
    .PushedButtonTextColor = 0xFFFFFFFF,
    .HoverButtonBackgroundColor = 0xFFDDE5EC,
    .GlyphBackColor = 0xFFFFFFFF,
    .ButtonBorderColor = 0,
    .SelectedTextBackgroundColor = 0xFF0078FF,
    .SelectedTextColor = 0xFFFFFFFF,
    .PanelBackgroundColor = 0xFFFFFFFF,
    .PanelBorderColor = 0xFFCEDEEC,
    .TabColor = 0xFFE7EFF5,
    .HoverTabColor = 0xFF1C7AC6,
    .ActiveTabColor = 0xFF1762A1,
    .TabCloseButtonColor = 0xFF409BE4,
    .TabSeparatorColor = 0xFF808080,
    .CheckMarkColor = 0xFF000000,
};

// Used unchanged, without any channel swap. The idle button border is set here, unlike in
// PaleBlue, so idle buttons get a visible frame.
constexpr TQXControlColors HighContrast = {
    .BorderColor = 0xFF000000,
    .HoverBorderColor = 0xFF000000,
    .FocusedBorderColor = 0xFF000000,
    .DisabledBorderColor = 0xFF696969,
    .PushedScrollButtonColor = 0xFFC0C0C0,
    .ScrollButtonColor = 0,
    .HoverScrollButtonColor = 0xFFFFFFFF,
    .ScrollBarColor = 0xFFFFFFFF,
    .PushedScrollThumbColor = 0xFF000000,
    .ScrollThumbColor = 0xFF808080,
    .HoverScrollThumbColor = 0xFF000000,
    .DisabledBackgroundColor = 0xFFFFFFFF,
    .ButtonBackgroundColor = 0xFFFFFFFF,
    .PushedButtonTextColor = 0xFFFFFFFF,
    .HoverButtonBackgroundColor = 0xFFC0C0C0,
    .GlyphBackColor = 0xFFFFFFFF,
    .ButtonBorderColor = 0xFF000000,
    .SelectedTextBackgroundColor = 0xFF0078FF,
    .SelectedTextColor = 0xFFFFFFFF,
    .PanelBackgroundColor = 0xFFFFFFFF,
    .PanelBorderColor = 0xFF000000,
    .TabColor = 0xFFFFFFFF,
    .HoverTabColor = 0xFF808080,
    .ActiveTabColor = 0xFF000000,
    .TabCloseButtonColor = 0xFF808080,
    .TabSeparatorColor = 0xFF000000,
    .CheckMarkColor = 0xFF000000,
};

// Keeps alpha and red and exchanges the two low bytes: 0xFF3498DB becomes 0xFF34DB98. A colour of
// 0 stays 0, so "not set" survives the swap.
fw::TAlphaColor SwapGreenBlue(fw::TAlphaColor c)
{
    return (c & 0xFFFF0000) | ((c & 0xFF) << 8) | ((c >> 8) & 0xFF);
}

// Keeps alpha and green and exchanges red and blue: 0xFF3498DB becomes 0xFFDB9834. Here too 0
// stays 0, and greys do not change.
fw::TAlphaColor SwapRedBlue(fw::TAlphaColor c)
{
    return (c & 0xFF00FF00) | ((c & 0xFF) << 16) | ((c >> 16) & 0xFF);
}

/// The first colour that is set, or `fallback`.
fw::TAlphaColor FirstSet(std::initializer_list<fw::TAlphaColor> colors, fw::TAlphaColor fallback)
{
    for (auto c : colors)
        if (c != 0)
            return c;
    return fallback;
}

// Moves each side outwards by dx or dy, so the size grows by twice that amount; negative values
// shrink the rectangle. Nothing stops a large negative value from turning it inside out.
fw::TRectF Inflated(const fw::TRectF& r, float dx, float dy)
{
    return {r.Left - dx, r.Top - dy, r.Right + dx, r.Bottom + dy};
}

// Owns the global painter; empty before the first QXControlsPainter call and after
// QXFinalizeControlsPainter.
fw::Owned<TQXControlsPainter> GPainter;

} // namespace

// Goes to ApplyTheme directly, because FTheme already starts as pale blue and SetTheme would
// return without filling Colors.
TQXControlsPainter::TQXControlsPainter()
{
    ApplyTheme(qxctPaleBlue);
}

void TQXControlsPainter::SetTheme(TQXControlTheme value)
{
    // Setting the current theme again leaves Colors alone, so colours a caller has changed by hand
    // are kept; only a switch to a different theme overwrites them.
    if (value == FTheme)
        return;
    ApplyTheme(value);
}

// Starts from a fresh copy of a constant table each time, so swaps never pile up when themes are
// changed one after another.
void TQXControlsPainter::ApplyTheme(TQXControlTheme value)
{
    FTheme = value;
    Colors = value == qxctHighContrast ? HighContrast : PaleBlue;
    // Only the two derived themes are recoloured. With HoverBorderColor 0xFF3498DB in the table,
    // spring green gets 0xFF34DB98 and sienna 0xFFDB9834.
    if (value == qxctSpringGreen || value == qxctSienna)
        for (auto field : ColorFields)
            Colors.*field = value == qxctSpringGreen ? SwapGreenBlue(Colors.*field) : SwapRedBlue(Colors.*field);
}

TQXGraphicInterface& TQXControlsPainter::GetGraphicInterface(bool forMetafile)
{
    // Both interfaces are made together, so testing the first is enough to know that the second
    // exists. The painter owns them, and the returned reference is valid as long as the painter
    // lives.
    if (!FGraphicInterface) {
        FGraphicInterface = fw::Make<TQXFMXGraphicInterface>();
        FMetafileGraphicInterface = fw::Make<TQXFMXGraphicInterface>();
    }
    return forMetafile ? *FMetafileGraphicInterface : *FGraphicInterface;
}

void TQXControlsPainter::AdjustColor(fw::TAlphaColor& color, fw::TAlphaColor defColor)
{
    if (color == 0)
        color = defColor;
}

// Apply this once per colour: a second pass would invert the luminance again. The drawing
// primitives take colours as given, so the conversion has to happen before they are called.
fw::TAlphaColor TQXControlsPainter::GetActualColor(fw::TAlphaColor color, bool darkMode)
{
    return darkMode ? QX_InvertLuminance(color) : color;
}

// Colours of states ------------------------------------------------------------------------------------

namespace {

// Chooses a frame or glyph colour in the order disabled, hover or focus, normal. `focused` is
// passed apart from the state so that push buttons can count a default button as focused. With
// both hover and focus set, `allowHoverFocus` true gives the hover colour and false the focused
// one.
fw::TAlphaColor StateBorder(
    const TQXControlColors& c, fw::TAlphaColor normal, const TQXControlPartState& s, bool focused, bool allowHoverFocus)
{
    // A hover colour that is not set counts as no hover, and printed output shows no hover either.
    bool hover = s.Hover && !s.Printing && c.HoverBorderColor != 0;
    if (!s.Enabled)
        return c.DisabledBorderColor;
    // Focus loses when printing, when it has no colour of its own, or when hover may override it;
    // what is left is then hover or normal.
    if (!focused || s.Printing || c.FocusedBorderColor == 0 || (hover && allowHoverFocus))
        return hover ? c.HoverBorderColor : normal;
    return c.FocusedBorderColor;
}

// Chooses a fill in the order disabled, pushed, hover, normal. A pushed or hover colour of 0 falls
// through to the next choice, so a pushed part without its own colour can still show the hover
// one.
fw::TAlphaColor StateFill(
    const TQXControlPartState& s, fw::TAlphaColor pushed, fw::TAlphaColor hover, fw::TAlphaColor normal)
{
    // A disabled part has no fill of its own; Rectangle draws nothing when both of its colours are
    // 0.
    if (!s.Enabled)
        return 0;
    if (s.Pushed && !s.Printing && pushed != 0)
        return pushed;
    if (s.Hover && !s.Printing && hover != 0)
        return hover;
    return normal;
}

} // namespace

fw::TAlphaColor TQXControlsPainter::GetBorderColor(
    const TQXControlPartState& state, bool allowHoverFocus, bool darkMode) const
{
    return GetActualColor(StateBorder(Colors, Colors.BorderColor, state, state.Focused, allowHoverFocus), darkMode);
}

// Follows the same rules as the border but rests on CheckMarkColor. The result serves for scroll
// arrows, for check marks and radio dots, and for the frames around those two.
fw::TAlphaColor TQXControlsPainter::GetGlyphColor(
    const TQXControlPartState& state, bool allowHoverFocus, bool darkMode) const
{
    return GetActualColor(StateBorder(Colors, Colors.CheckMarkColor, state, state.Focused, allowHoverFocus), darkMode);
}

fw::TAlphaColor TQXControlsPainter::GetScrollButtonColor(const TQXControlPartState& state, bool darkMode) const
{
    return GetActualColor(
        StateFill(state, Colors.PushedScrollButtonColor, Colors.HoverScrollButtonColor, Colors.ScrollButtonColor),
        darkMode);
}

fw::TAlphaColor TQXControlsPainter::GetScrollThumbColor(const TQXControlPartState& state, bool darkMode) const
{
    return GetActualColor(
        StateFill(state, Colors.PushedScrollThumbColor, Colors.HoverScrollThumbColor, Colors.ScrollThumbColor),
        darkMode);
}

// Works in three steps, later ones overriding earlier ones: the common border rules with a default
// button treated as focused, then the idle colour, then the pushed colour.
fw::TAlphaColor TQXControlsPainter::GetButtonBorderColor(const TQXControlPartState& state, bool darkMode) const
{
    auto color = StateBorder(Colors, Colors.BorderColor, state, state.Focused || state.Default, true);
    // Only a button with none of these flags gets ButtonBorderColor. In pale blue that is 0, and
    // Rectangle then draws the frame in the fill colour, so an idle button looks frameless outside
    // dark mode.
    if (state.Enabled && !state.Pushed && !state.Default && !state.Focused && !state.Hover)
        color = Colors.ButtonBorderColor;
    // While pressed, the border takes the same first choices as the background in
    // GetButtonBackgroundColor, so the button appears as one solid block.
    if (state.Pushed && !state.Printing)
        color = FirstSet({Colors.HoverBorderColor, Colors.FocusedBorderColor}, color);
    return GetActualColor(color, darkMode);
}

// Disabled comes first, then pressed, then idle, then the highlighted states. When printing, an
// enabled button gets the plain background whatever its other flags say. In pale blue a pressed
// button is 0xFF3498DB, the hover border colour, and a focused, hovered or default one is
// 0xFFDDE5EC.
fw::TAlphaColor TQXControlsPainter::GetButtonBackgroundColor(const TQXControlPartState& state, bool darkMode) const
{
    fw::TAlphaColor color;
    if (!state.Enabled)
        color = Colors.DisabledBackgroundColor;
    else if (state.Pushed && !state.Printing)
        color = FirstSet({Colors.HoverBorderColor, Colors.FocusedBorderColor, Colors.BorderColor}, 0);
    else if (state.Printing || !(state.Focused || state.Hover || state.Default))
        color = Colors.ButtonBackgroundColor;
    else
        color = FirstSet({Colors.HoverButtonBackgroundColor}, Colors.ButtonBackgroundColor);
    return GetActualColor(color, darkMode);
}

// Gives the colour behind the cross of DrawCloseButtonGlyph, which draws only the cross. Without
// hover or press there is no background colour.
fw::TAlphaColor TQXControlsPainter::GetCloseButtonBackgroundColor(const TQXControlPartState& state, bool darkMode) const
{
    return GetActualColor(state.Hover || state.Pushed ? Colors.TabCloseButtonColor : 0, darkMode);
}

// Primitives -------------------------------------------------------------------------------------------

void TQXControlsPainter::Rectangle(TQXFMXCanvas* canvas, const fw::TRectF& r, fw::TAlphaColor borderColor,
    fw::TAlphaColor fillColor, float width, bool forMetafile, std::uint8_t opacity)
{
    if (borderColor == 0 && fillColor == 0)
        return;
    auto& gi = GetGraphicInterface(forMetafile);
    // The pen stays inside the frame, so a wide border does not spill over `r`. Using the fill
    // colour for an unset border keeps the edge from showing in another colour.
    gi.SetPen(canvas, borderColor != 0 ? borderColor : fillColor, width, qxpsInsideFrame);
    gi.SetBrush(canvas, fillColor, opacity);
    gi.Rectangle(canvas, r.Left, r.Top, r.Right, r.Bottom);
}

void TQXControlsPainter::FillRect(
    TQXFMXCanvas* canvas, const fw::TRectF& r, fw::TAlphaColor color, bool forMetafile, std::uint8_t opacity)
{
    // The same colour for pen and brush leaves no visible edge; a colour of 0 draws nothing.
    Rectangle(canvas, r, color, color, 1, forMetafile, opacity);
}

// For a rectangle 20 wide and 12 high at the origin, the side is 12 and the result runs from (4,
// 0) to (16, 12). Glyphs built on it keep their proportions in any rectangle.
fw::TRectF TQXControlsPainter::GlyphSquare(const fw::TRectF& r)
{
    float side = std::min(r.Width(), r.Height());
    float left = r.Left + (r.Width() - side) / 2;
    float top = r.Top + (r.Height() - side) / 2;
    return {left, top, left + side, top + side};
}

// Sets up a solid pen for Line. The start cap belongs to the `from` point and the end cap to the
// `to` point, so callers start their strokes at the shared corner to have it rounded.
void TQXControlsPainter::SetLinePen(
    TQXFMXCanvas* canvas, bool forMetafile, fw::TAlphaColor color, float width, TQXLineCap startCap, TQXLineCap endCap)
{
    auto& gi = GetGraphicInterface(forMetafile);
    gi.SetPen(canvas, color, width, qxpsSolid);
    gi.SetStartCap(canvas, startCap);
    gi.SetEndCap(canvas, endCap);
}

void TQXControlsPainter::Line(TQXFMXCanvas* canvas, bool forMetafile, fw::TPointF from, fw::TPointF to)
{
    auto& gi = GetGraphicInterface(forMetafile);
    gi.MoveTo(canvas, from.X, from.Y);
    gi.LineTo(canvas, to.X, to.Y);
}

// Control parts ----------------------------------------------------------------------------------------

void TQXControlsPainter::DrawScrollBarBackground(
    TQXFMXCanvas* canvas, const fw::TRectF& r, const TQXControlPartState&, bool forMetafile, float, bool darkMode)
{
    FillRect(canvas, r, GetActualColor(Colors.ScrollBarColor, darkMode), forMetafile, 255);
}

void TQXControlsPainter::DrawScrollThumb(TQXFMXCanvas* canvas, const fw::TRectF& r, fw::TOrientation kind,
    const TQXControlPartState& state, bool forMetafile, float, bool darkMode)
{
    auto thumb = kind == fw::orHorizontal ? Inflated(r, 0, -1) : Inflated(r, 1, 0);
    FillRect(canvas, thumb, GetScrollThumbColor(state, darkMode), forMetafile, 255);
}

void TQXControlsPainter::DrawScrollButton(TQXFMXCanvas* canvas, const fw::TRectF& r, TQXScrollButtonDirection direction,
    const TQXControlPartState& state, bool forMetafile, float ppi, bool darkMode)
{
    // The fill is one unit smaller on each side than the given rectangle, and the arrow is laid
    // out within that smaller area.
    auto button = Inflated(r, -1, -1);
    FillRect(canvas, button, GetScrollButtonColor(state, darkMode), forMetafile, 255);
    DrawScrollButtonGlyph(canvas, button, direction, state, forMetafile, ppi, darkMode);
}

// Draws an open arrowhead as two strokes from the tip, without touching the background, which is
// why combo buttons can use it on their own.
void TQXControlsPainter::DrawScrollButtonGlyph(TQXFMXCanvas* canvas, const fw::TRectF& r,
    TQXScrollButtonDirection direction, const TQXControlPartState& state, bool forMetafile, float ppi, bool darkMode)
{
    auto& gi = GetGraphicInterface(forMetafile);
    auto* frameworkCanvas = gi.GetCanvas(canvas);
    // Read before SetLinePen sets the arrow's own pen, so this is the stroke the canvas has on
    // entry; without a framework canvas 1 is used.
    float thickness = frameworkCanvas ? frameworkCanvas->Stroke().Thickness : 1;
    auto g = Inflated(GlyphSquare(r), -thickness, -thickness);
    // Left and right arrows lose a third across and a sixth along, up and down arrows a sixth across and a
    // third along: both come to a sixth of the width and a third of the height.
    float s = g.Height();
    g = Inflated(g, -s / 6, -s / 3);
    SetLinePen(
        canvas, forMetafile, GetGlyphColor(state, true, darkMode), QXConvertFrom96DPI(1, ppi), qxlcRound, qxlcFlat);
    float midX = (g.Left + g.Right) / 2;
    float midY = (g.Top + g.Bottom) / 2;
    fw::TPointF tip, end1, end2;
    switch (direction) {
    case qxsbdLeft:
        tip = {g.Left, midY}, end1 = {g.Right, g.Top}, end2 = {g.Right, g.Bottom};
        break;
    case qxsbdRight:
        tip = {g.Right, midY}, end1 = {g.Left, g.Top}, end2 = {g.Left, g.Bottom};
        break;
    case qxsbdUp:
        tip = {midX, g.Top}, end1 = {g.Left, g.Bottom}, end2 = {g.Right, g.Bottom};
        break;
    case qxsbdDown:
        // For a rectangle of 20 by 20 at the origin and a stroke of 1, g is 12 wide and 6 high,
        // from (4, 7) to (16, 13). The tip is then (10, 13) and the arms end at (4, 7) and (16,
        // 7).
        tip = {midX, g.Bottom}, end1 = {g.Left, g.Top}, end2 = {g.Right, g.Top};
        break;
    }
    // Both strokes begin at the tip, where the round start cap covers the join; the outer ends are
    // flat.
    Line(canvas, forMetafile, tip, end1);
    Line(canvas, forMetafile, tip, end2);
}

void TQXControlsPainter::DrawComboButton(TQXFMXCanvas* canvas, const fw::TRectF& r, const TQXControlPartState& state,
    bool forMetafile, float ppi, bool darkMode)
{
    DrawScrollButtonGlyph(canvas, r, qxsbdDown, state, forMetafile, ppi, darkMode);
}

void TQXControlsPainter::DrawResizeButton(TQXFMXCanvas* canvas, const fw::TRectF& r, const TQXControlPartState& state,
    bool forMetafile, float ppi, bool darkMode)
{
    DrawResizeButtonGlyph(canvas, r, state, forMetafile, ppi, darkMode);
}

void TQXControlsPainter::DrawResizeButtonGlyph(TQXFMXCanvas* canvas, const fw::TRectF& r,
    const TQXControlPartState& state, bool forMetafile, float ppi, bool darkMode)
{
    auto& gi = GetGraphicInterface(forMetafile);
    // The highlight fills the lower right half, with a clear pen so that it has no outline. It is
    // painted before the grip lines, which would otherwise be covered.
    if (state.Hover) {
        gi.SetPen(canvas, 0, 1, qxpsClear);
        gi.SetBrush(canvas, GetScrollButtonColor(state, darkMode), 200);
        fw::TPointF triangle[] = {{r.Left, r.Bottom}, {r.Right, r.Top}, {r.Right, r.Bottom}};
        gi.Polygon(canvas, triangle);
    }
    SetLinePen(
        canvas, forMetafile, GetBorderColor(state, true, darkMode), QXConvertFrom96DPI(1, ppi), qxlcSquare, qxlcSquare);
    // Parallel diagonals that close in on the lower right corner. In a 12 by 12 rectangle they run
    // from (0, 12) to (12, 0), from (4, 12) to (12, 4) and from (8, 12) to (12, 8).
    for (int i = 0; i < 3; ++i)
        Line(canvas, forMetafile, {r.Left + i * r.Width() / 3, r.Bottom}, {r.Right, r.Top + i * r.Height() / 3});
}

void TQXControlsPainter::DrawButton(TQXFMXCanvas* canvas, const fw::TRectF& r, const TQXControlPartState& state,
    bool forMetafile, float ppi, bool darkMode)
{
    Rectangle(canvas, r, GetButtonBorderColor(state, darkMode), GetButtonBackgroundColor(state, darkMode),
        QXConvertFrom96DPI(1, ppi), forMetafile, 255);
}

void TQXControlsPainter::DrawRadioButtonGlyph(TQXFMXCanvas* canvas, const fw::TRectF& r, bool checked,
    const TQXControlPartState& state, bool forMetafile, float ppi, bool darkMode)
{
    auto& gi = GetGraphicInterface(forMetafile);
    auto square = GlyphSquare(r);
    auto glyph = GetGlyphColor(state, true, darkMode);
    gi.SetPen(canvas, glyph, QXConvertFrom96DPI(1, ppi), qxpsSolid);
    gi.SetBrush(canvas, GetActualColor(Colors.GlyphBackColor, darkMode), 255);
    gi.Ellipse(canvas, square.Left, square.Top, square.Right, square.Bottom);
    if (!checked)
        return;
    // The dot takes the middle third: a circle 12 across gets a dot 4 across. The clear pen keeps
    // an outline from making it larger.
    float third = square.Width() / 3;
    auto dot = Inflated(square, -third, -third);
    gi.SetPen(canvas, 0, 1, qxpsClear);
    gi.SetBrush(canvas, glyph, 255);
    gi.Ellipse(canvas, dot.Left, dot.Top, dot.Right, dot.Bottom);
}

// Draws the box for every state and then adds a tick or a grey square; for any other state the box
// stays empty.
void TQXControlsPainter::DrawCheckBoxGlyph(TQXFMXCanvas* canvas, const fw::TRectF& r, TQXCheckBoxState checkState,
    const TQXControlPartState& state, bool forMetafile, float ppi, bool darkMode)
{
    auto& gi = GetGraphicInterface(forMetafile);
    auto square = GlyphSquare(r);
    auto glyph = GetGlyphColor(state, true, darkMode);
    Rectangle(canvas, square, glyph, GetActualColor(Colors.GlyphBackColor, darkMode), QXConvertFrom96DPI(1, ppi),
        forMetafile, 255);
    if (checkState == cbChecked) {
        float inset = QXConvertFrom96DPI(3, ppi);
        auto m = Inflated(square, -inset, -inset);
        SetLinePen(canvas, forMetafile, glyph, QXConvertFrom96DPI(2, ppi), qxlcRound, qxlcFlat);
        // The corner of the tick, where both strokes start. For a box of 13 at the origin and 96
        // pixels per inch, m runs from 3 to 10 both ways, the corner is near (5.67, 9), the short
        // arm ends near (2, 6.67) and the long one at (10, 3).
        fw::TPointF p{m.Left + (m.Width() + 1) / 3, m.Bottom - 1};
        Line(canvas, forMetafile, p, {m.Left - 1, m.Bottom - m.Height() / 3 - 1});
        Line(canvas, forMetafile, p, {m.Right, m.Top});
    } else if (checkState == cbGrayed) {
        // The inner square is half the side of the box, such as 6 in a box of 12, and opacity 125
        // makes it about half transparent.
        float quarter = square.Width() / 4;
        auto m = Inflated(square, -quarter, -quarter);
        gi.SetPen(canvas, 0, 1, qxpsClear);
        gi.SetBrush(canvas, glyph, 125);
        gi.FillRect(canvas, m);
    }
}

void TQXControlsPainter::DrawCloseButtonGlyph(TQXFMXCanvas* canvas, const fw::TRectF& r,
    const TQXControlPartState& state, bool forMetafile, float ppi, bool darkMode)
{
    auto square = GlyphSquare(r);
    // Half the side less one scaled pixel keeps the arms off the edge: a square of 10 at 96 pixels
    // per inch gives 4.
    float d = square.Height() / 2 - QXConvertFrom96DPI(1, ppi);
    // Hovering over or activating the tab lights the cross too, not only the state of the button
    // itself.
    bool lit = state.Hover || state.Pushed || state.TabHover || state.TabActive;
    auto color = GetActualColor(lit ? Colors.PushedButtonTextColor : Colors.TabSeparatorColor, darkMode);
    SetLinePen(canvas, forMetafile, color, QXConvertFrom96DPI(1, ppi), qxlcRound, qxlcFlat);
    fw::TPointF c = square.Center();
    // The four sign combinations give four arms from the centre to the corners, which together
    // form the cross.
    for (float dx : {-d, d})
        for (float dy : {-d, d})
            Line(canvas, forMetafile, c, {c.X + dx, c.Y + dy});
}

// Returns a reference to the shared painter, so a theme set on it applies to all who use it. The
// reference must not be kept past QXFinalizeControlsPainter.
TQXControlsPainter& QXControlsPainter()
{
    if (!GPainter)
        GPainter = fw::Make<TQXControlsPainter>();
    return *GPainter;
}

// Harmless when no painter was made. A later QXControlsPainter call makes a new one, which starts
// in pale blue again.
void QXFinalizeControlsPainter()
{
    GPainter.reset();
}

} // namespace folian
