/*
 * Checks the painter of scroll bars, buttons, check boxes and other control parts. Colours are
 * asked for directly by part state and compared with the painter's colour table. Drawing is
 * checked on small transparent bitmaps, where a pixel of 0 means that nothing was painted.
 * Expected colours are mostly read from painter.Colors, so those checks follow the theme, while
 * the theme test holds fixed values.
 */
#include "graphics/fmxQXControls.h"

#include "PictureFixtures.h"

#include "foundation/fmxQXColorFuncs.h"

#include <gtest/gtest.h>

#include <cstdlib>

using namespace folian;
using namespace folian::test;

namespace {

/// A mostly opaque pixel of about that colour (thin lines are smoothed at their edges).
bool Near(fw::TAlphaColor pixel, fw::TAlphaColor color)
{
    // Each channel may differ by 3, and the alpha has to be at least 0xC0, so the faint edge of a
    // line does not count as a match.
    auto close = [](int a, int b) { return std::abs(a - b) <= 3; };
    return fw::AlphaOf(pixel) >= 0xC0 && close(fw::RedOf(pixel), fw::RedOf(color))
        && close(fw::GreenOf(pixel), fw::GreenOf(color)) && close(fw::BlueOf(pixel), fw::BlueOf(color));
}

/// Whether some pixel of the bitmap shows the colour.
bool Shows(const fw::TBitmap& b, fw::TAlphaColor color)
{
    for (int y = 0; y < b.Height(); ++y)
        for (int x = 0; x < b.Width(); ++x)
            if (Near(b.Pixel(x, y), color))
                return true;
    return false;
}

} // namespace

TEST(ControlsPainter, Themes)
{
    TQXControlsPainter painter;
    EXPECT_EQ(painter.Theme(), qxctPaleBlue);
    EXPECT_EQ(painter.Colors.HoverBorderColor, 0xFF3498DBu);
    painter.SetTheme(qxctSienna);
    // The pale blue theme's hover colour has the bytes 34 98 DB. Sienna has the same three as DB
    // 98 34, and spring green as 34 DB 98.
    EXPECT_EQ(painter.Colors.HoverBorderColor, 0xFFDB9834u);
    // A colour of 0 means no fill and stays 0 when the theme changes.
    EXPECT_EQ(painter.Colors.ScrollButtonColor, 0u);
    painter.SetTheme(qxctSpringGreen);
    EXPECT_EQ(painter.Colors.HoverBorderColor, 0xFF34DB98u);
    EXPECT_EQ(painter.Colors.BorderColor, 0xFFBBD0C9u);
    painter.SetTheme(qxctHighContrast);
    EXPECT_EQ(painter.Colors.ScrollThumbColor, 0xFF808080u);
    // The same theme again leaves changed colours alone.
    painter.Colors.ScrollThumbColor = 0xFF123456;
    painter.SetTheme(qxctHighContrast);
    EXPECT_EQ(painter.Colors.ScrollThumbColor, 0xFF123456u);
}

TEST(ControlsPainter, StateColours)
{
    TQXControlsPainter painter;
    // A reference, so the expected values below follow later changes to the painter's colours.
    const auto& c = painter.Colors;
    struct Case {
        TQXControlPartState State;
        bool AllowHoverFocus;
        fw::TAlphaColor Border;
    };
    // The rows show which state wins. Printing and being disabled both beat hover; focus beats
    // hover unless AllowHoverFocus is set. Members not named keep their defaults, so an empty
    // state is an enabled, idle part.
    const Case borders[] = {
        {{}, false, c.BorderColor},
        {{.Hover = true}, false, c.HoverBorderColor},
        {{.Printing = true, .Hover = true}, false, c.BorderColor},
        {{.Focused = true}, false, c.FocusedBorderColor},
        {{.Focused = true, .Hover = true}, false, c.FocusedBorderColor},
        {{.Focused = true, .Hover = true}, true, c.HoverBorderColor},
        {{.Hover = true, .Enabled = false}, true, c.DisabledBorderColor},
    };
    for (const auto& b : borders)
        EXPECT_EQ(painter.GetBorderColor(b.State, b.AllowHoverFocus, false), b.Border);

    // Without a focus colour, focus shows the normal or hover colour.
    painter.Colors.FocusedBorderColor = 0;
    EXPECT_EQ(painter.GetBorderColor({.Focused = true}, false, false), c.BorderColor);
    EXPECT_EQ(painter.GetBorderColor({.Focused = true, .Hover = true}, false, false), c.HoverBorderColor);
    // Setting the current theme again does nothing, so the way back to the standard focus colour
    // leads through another theme.
    painter.SetTheme(qxctSienna);
    painter.SetTheme(qxctPaleBlue);

    // Disabled wins over pushed, and pushed wins over hover in the next line.
    EXPECT_EQ(painter.GetScrollButtonColor({.Enabled = false, .Pushed = true}, false), 0u);
    EXPECT_EQ(painter.GetScrollButtonColor({.Hover = true, .Pushed = true}, false), c.PushedScrollButtonColor);
    EXPECT_EQ(painter.GetScrollThumbColor({.Hover = true}, false), c.HoverScrollThumbColor);
    EXPECT_EQ(painter.GetButtonBorderColor({}, false), c.ButtonBorderColor);
    EXPECT_EQ(painter.GetButtonBorderColor({.Default = true}, false), c.FocusedBorderColor);
    EXPECT_EQ(painter.GetButtonBorderColor({.Pushed = true}, false), c.HoverBorderColor);
    EXPECT_EQ(painter.GetButtonBackgroundColor({.Pushed = true}, false), c.HoverBorderColor);
    EXPECT_EQ(painter.GetButtonBackgroundColor({.Hover = true}, false), c.HoverButtonBackgroundColor);
    EXPECT_EQ(painter.GetButtonBackgroundColor({.Printing = true, .Hover = true}, false), c.ButtonBackgroundColor);
    EXPECT_EQ(painter.GetButtonBackgroundColor({.Enabled = false}, false), c.DisabledBackgroundColor);
    EXPECT_EQ(painter.GetCloseButtonBackgroundColor({.Pushed = true}, false), c.TabCloseButtonColor);
    EXPECT_EQ(painter.GetCloseButtonBackgroundColor({}, false), 0u);

    // Dark mode inverts once.
    EXPECT_EQ(painter.GetButtonBackgroundColor({}, true), QX_InvertLuminance(c.ButtonBackgroundColor));
    // The dark colour is the table's colour inverted one time; inverting it again on the way would
    // not give this value.
    EXPECT_EQ(painter.GetBorderColor({}, false, true), QX_InvertLuminance(c.BorderColor));
    fw::TAlphaColor color = 0;
    TQXControlsPainter::AdjustColor(color, 0xFF010203);
    EXPECT_EQ(color, 0xFF010203u);
}

TEST(ControlsPainter, DisabledScrollButtonDrawsOnlyItsGlyph)
{
    TQXControlsPainter painter;
    TDrawingEpisode e(40, 40);
    painter.DrawScrollButton(e.Canvas.get(), {0, 0, 40, 40}, qxsbdDown, {.Enabled = false}, false, 96, false);
    auto& b = e.Done();
    EXPECT_EQ(b.Pixel(3, 3), 0u);
    // The glyph is searched for over the whole bitmap, because its smoothed edges make a single
    // pixel a poor test.
    EXPECT_TRUE(Shows(b, painter.Colors.DisabledBorderColor));

    TDrawingEpisode hover(40, 40);
    painter.DrawScrollButton(hover.Canvas.get(), {0, 0, 40, 40}, qxsbdDown, {.Hover = true}, false, 96, false);
    auto& lit = hover.Done();
    EXPECT_EQ(lit.Pixel(3, 3), painter.Colors.HoverScrollButtonColor);
    EXPECT_EQ(lit.Pixel(0, 20), 0u); // shrunk by one
}

TEST(ControlsPainter, CheckBoxesAndDarkMode)
{
    TQXControlsPainter painter;
    auto draw = [&](TQXCheckBoxState state, bool dark) {
        TDrawingEpisode e(40, 40);
        painter.DrawCheckBoxGlyph(e.Canvas.get(), {0, 0, 40, 40}, state, {}, false, 96, dark);
        // The bitmap is copied because the episode it comes from ends with the lambda.
        return fw::TBitmap(e.Done());
    };
    auto unchecked = draw(cbUnchecked, false);
    EXPECT_EQ(unchecked.Pixel(20, 20), 0xFFFFFFFFu);
    EXPECT_EQ(unchecked.Pixel(0, 20), 0xFF000000u);

    auto grayed = draw(cbGrayed, false);
    auto centre = grayed.Pixel(20, 20);
    EXPECT_EQ(fw::AlphaOf(centre), 255);
    // The grayed mark is a half-transparent black over white: 255 - 125 = 130, with 2 allowed for
    // rounding.
    EXPECT_NEAR(fw::RedOf(centre), 255 - 125, 2);
    EXPECT_EQ(grayed.Pixel(5, 20), 0xFFFFFFFFu); // outside the inner quarter

    auto checked = draw(cbChecked, false);
    int ink = 0;
    // The outermost pixels are left out so that the black border does not count as part of the
    // check mark.
    for (int y = 1; y < 39; ++y)
        for (int x = 1; x < 39; ++x)
            ink += fw::RedOf(checked.Pixel(x, y)) < 128;
    EXPECT_GT(ink, 20);

    auto dark = draw(cbUnchecked, true);
    EXPECT_EQ(dark.Pixel(20, 20), QX_InvertLuminance(0xFFFFFFFF));
    EXPECT_EQ(dark.Pixel(0, 20), QX_InvertLuminance(0xFF000000));
}

TEST(ControlsPainter, OtherParts)
{
    // This painter is shared, so the test reads its colours and does not change them.
    auto& painter = QXControlsPainter();
    // Five parts stand side by side in cells 40 pixels wide, so the x of a checked pixel tells its
    // part: 140 is the middle of the fourth.
    TDrawingEpisode e(200, 40);
    auto* c = e.Canvas.get();
    painter.DrawScrollBarBackground(c, {0, 0, 40, 40}, {}, false, 96, false);
    painter.DrawScrollThumb(c, {40, 0, 80, 40}, fw::orHorizontal, {}, false, 96, false);
    painter.DrawButton(c, {80, 0, 120, 40}, {}, false, 96, false);
    painter.DrawRadioButtonGlyph(c, {120, 0, 160, 40}, true, {}, false, 96, false);
    painter.DrawResizeButton(c, {160, 0, 200, 40}, {.Hover = true}, false, 96, false);
    auto& b = e.Done();
    EXPECT_EQ(b.Pixel(20, 20), painter.Colors.ScrollBarColor);
    EXPECT_EQ(b.Pixel(60, 0), 0u); // the horizontal thumb loses a pixel at the top
    EXPECT_EQ(b.Pixel(60, 20), painter.Colors.ScrollThumbColor);
    EXPECT_EQ(b.Pixel(100, 20), painter.Colors.ButtonBackgroundColor);
    EXPECT_EQ(b.Pixel(140, 20), painter.Colors.CheckMarkColor); // the dot
    // Twelve pixels above the centre lies between the dot and the ring, where the radio button's
    // own background shows.
    EXPECT_EQ(b.Pixel(140, 8), painter.Colors.GlyphBackColor);
    EXPECT_EQ(b.Pixel(162, 2), 0u); // above the grip's triangle
}

TEST(ControlsPainter, CloseCross)
{
    TQXControlsPainter painter;
    auto draw = [&](TQXControlPartState state) {
        TDrawingEpisode e(40, 40);
        painter.DrawCloseButtonGlyph(e.Canvas.get(), {0, 0, 40, 40}, state, false, 96, false);
        return fw::TBitmap(e.Done());
    };
    auto plain = draw({});
    EXPECT_NE(plain.Pixel(10, 10), 0u);
    EXPECT_NE(plain.Pixel(29, 10), 0u);
    // The arms of the cross pass through (10, 10) and (29, 10), while the space above their
    // crossing stays unpainted.
    EXPECT_EQ(plain.Pixel(20, 5), 0u);
    // The strokes are smoothed, so the crossing is compared with Near instead of exactly.
    EXPECT_TRUE(Near(plain.Pixel(20, 20), painter.Colors.TabSeparatorColor));
    auto lit = draw({.TabActive = true});
    EXPECT_TRUE(Near(lit.Pixel(20, 20), painter.Colors.PushedButtonTextColor));
}
