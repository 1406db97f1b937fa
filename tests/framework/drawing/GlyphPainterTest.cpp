// The glyph painter against Cairo itself: every run that it paints must leave the same bytes as
// cairo_show_glyphs on a twin surface; every run that it declines must leave the surface untouched.

#include "framework/drawing/fwFont.h"
#include "framework/drawing/fwGlyphPainter.Blend.h"
#include "framework/drawing/fwGlyphPainter.h"
#include "framework/drawing/fwTextEngine.h"

#include <gtest/gtest.h>

#include <cairo.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <random>
#include <string>
#include <vector>

using namespace fw;

namespace {

constexpr int Width = 160;
constexpr int Height = 60;

/// How a run is drawn: where, in what, through what.
struct TRunCase {
    const char* Text = "Hamburgefonstiv";
    double X = 5;
    double Y = 40;
    double Size = 16;
    bool Italic = false;
    double Red = 0, Green = 0, Blue = 0, Alpha = 1;
    double TranslateX = 0;
    double TranslateY = 0;
    bool Clip = false; ///< A clip of whole pixels: two boxes, one of them cutting the run.
    bool Rgb24 = false;
    bool Group = false; ///< Drawn inside a pushed group, whose surface has an offset of its own.
    bool Padded = false; ///< Rows of the surface further apart than its width needs.
};

/// Two surfaces with the same background: one for Cairo, one for the painter.
class TTwins {
public:
    explicit TTwins(cairo_format_t format, bool padded = false)
    {
        for (int i = 0; i < 2; ++i) {
            cairo_surface_t*& s = FSurfaces[i];
            if (padded) {
                const int stride = cairo_format_stride_for_width(format, Width) + 52;
                FPixels[i].assign(std::size_t(stride) * Height, 0);
                s = cairo_image_surface_create_for_data(FPixels[i].data(), format, Width, Height, stride);
            } else
                s = cairo_image_surface_create(format, Width, Height);
            cairo_t* cr = cairo_create(s);
            // A background with colour and varying alpha, so that every channel of the blend shows.
            cairo_pattern_t* gradient = cairo_pattern_create_linear(0, 0, Width, Height);
            cairo_pattern_add_color_stop_rgba(gradient, 0, 1, 1, 1, 1);
            cairo_pattern_add_color_stop_rgba(gradient, 0.5, 0.9, 0.3, 0.1, 0.6);
            cairo_pattern_add_color_stop_rgba(gradient, 1, 0.1, 0.6, 0.9, 0.9);
            cairo_set_source(cr, gradient);
            cairo_paint(cr);
            cairo_pattern_destroy(gradient);
            cairo_destroy(cr);
        }
    }
    ~TTwins()
    {
        for (auto* s : FSurfaces)
            cairo_surface_destroy(s);
    }
    TTwins(const TTwins&) = delete;
    TTwins& operator=(const TTwins&) = delete;

    cairo_surface_t* Cairo() const { return FSurfaces[0]; }
    cairo_surface_t* Painter() const { return FSurfaces[1]; }

    /// The number of bytes that differ.
    int Differences() const
    {
        cairo_surface_flush(FSurfaces[0]);
        cairo_surface_flush(FSurfaces[1]);
        const unsigned char* a = cairo_image_surface_get_data(FSurfaces[0]);
        const unsigned char* b = cairo_image_surface_get_data(FSurfaces[1]);
        const int size = cairo_image_surface_get_stride(FSurfaces[0]) * Height;
        int n = 0;
        for (int i = 0; i < size; ++i)
            n += a[i] != b[i];
        return n;
    }

private:
    cairo_surface_t* FSurfaces[2] = {};
    std::vector<unsigned char> FPixels[2];
};

/// Sets up the context as the case says and gives the run's glyphs.
std::vector<cairo_glyph_t> Prepare(cairo_t* cr, const TRunCase& c)
{
    cairo_translate(cr, c.TranslateX, c.TranslateY);
    if (c.Clip) {
        cairo_rectangle(cr, 8 - c.TranslateX, 0 - c.TranslateY, 40, Height);
        cairo_rectangle(cr, 60 - c.TranslateX, 10 - c.TranslateY, 200, 26);
        cairo_clip(cr);
    }
    // The font as text layouts draw with it.
    const TFont font(u"Liberation Serif", float(c.Size), c.Italic ? TFontStyles{fsItalic} : TFontStyles{});
    cairo_set_scaled_font(cr, pango_cairo_font_get_scaled_font(PANGO_CAIRO_FONT(font.Face().Primary)));
    cairo_set_source_rgba(cr, c.Red, c.Green, c.Blue, c.Alpha);
    cairo_glyph_t* glyphs = nullptr;
    int count = 0;
    cairo_scaled_font_text_to_glyphs(
        cairo_get_scaled_font(cr), c.X, c.Y, c.Text, -1, &glyphs, &count, nullptr, nullptr, nullptr);
    std::vector<cairo_glyph_t> result(glyphs, glyphs + count);
    cairo_glyph_free(glyphs);
    return result;
}

/// Draws the case on both twins; the painter must take it.
void DrawBoth(const TTwins& twins, const TRunCase& c, const std::vector<cairo_glyph_t>* own = nullptr)
{
    for (cairo_surface_t* surface : {twins.Cairo(), twins.Painter()}) {
        cairo_t* cr = cairo_create(surface);
        if (c.Group)
            cairo_push_group(cr);
        std::vector<cairo_glyph_t> glyphs = Prepare(cr, c);
        if (own)
            glyphs = *own;
        if (surface == twins.Cairo())
            cairo_show_glyphs(cr, glyphs.data(), int(glyphs.size()));
        else
            EXPECT_TRUE(drawing::PaintGlyphs(cr, glyphs)) << c.Text;
        if (c.Group) {
            cairo_pop_group_to_source(cr);
            cairo_identity_matrix(cr);
            cairo_reset_clip(cr);
            cairo_paint(cr);
        }
        cairo_destroy(cr);
    }
}

/// Runs `check` once for each way of blending that this machine can take, and leaves the widest in use.
template <class TCheck> void ForEachBlendPath(TCheck&& check)
{
    for (drawing::TBlendPath path : {drawing::bpPortable, drawing::bpSSE2, drawing::bpAVX2}) {
        if (!drawing::CanBlendBy(path))
            continue;
        SCOPED_TRACE(testing::Message() << "blend path " << int(path));
        const drawing::TBlendPath before = drawing::SetBlendPath(path);
        check();
        EXPECT_EQ(drawing::SetBlendPath(before), path) << "the blend path did not take";
    }
}

} // namespace

TEST(GlyphPainter, BlendsCoverageAsCairoMasks)
{
    // Coverage in blocks that are all zero, all full and mixed, in rectangles of every width from 1 to 40 at
    // every alignment, through Cairo's own mask beside the blender.
    constexpr int side = 48;
    std::mt19937 random(11);
    std::uniform_int_distribution<int> byte(0, 255);
    cairo_surface_t* mask = cairo_image_surface_create(CAIRO_FORMAT_A8, side, side);
    unsigned char* coverage = cairo_image_surface_get_data(mask);
    const int maskStride = cairo_image_surface_get_stride(mask);
    for (int y = 0; y < side; ++y)
        for (int x = 0; x < side; x += 4) {
            const int kind = byte(random) % 4; // zero, full, mixed, mixed with zero and full bytes
            for (int i = x; i < x + 4; ++i) {
                const int v = byte(random);
                coverage[y * maskStride + i] = std::uint8_t(kind == 0 ? 0
                        : kind == 1                                   ? 255
                        : kind == 2                                   ? v
                        : v < 85                                      ? 0
                        : v < 170                                     ? 255
                                                                      : v);
            }
        }
    cairo_surface_mark_dirty(mask);
    struct TColour {
        double Red, Green, Blue, Alpha;
    };
    const TColour colours[] = {{0, 0, 0, 1}, {0.8, 0.3, 0.1, 1}, {0.2, 0.5, 0.9, 0.55}, {1, 1, 1, 0.03}};
    ForEachBlendPath([&] {
        for (const TColour& colour : colours) {
            for (int width = 1; width <= 40; ++width) {
                const int x = width % 7;
                const int y = width % 5;
                const int height = side - 5 - y;
                TTwins twins(CAIRO_FORMAT_ARGB32);
                cairo_t* cr = cairo_create(twins.Cairo());
                cairo_rectangle(cr, x, y, width, height);
                cairo_clip(cr);
                cairo_set_source_rgba(cr, colour.Red, colour.Green, colour.Blue, colour.Alpha);
                cairo_mask_surface(cr, mask, 0, 0);
                cairo_destroy(cr);
                // The colour as Cairo hands it to pixman: premultiplied, the high bytes of 16-bit channels.
                const auto channel = [](double v) { return std::uint32_t(v * 65535 + 0.5) >> 8; };
                const drawing::TBlender blender(channel(colour.Alpha) << 24 | channel(colour.Red * colour.Alpha) << 16
                    | channel(colour.Green * colour.Alpha) << 8 | channel(colour.Blue * colour.Alpha));
                cairo_surface_t* painter = twins.Painter();
                cairo_surface_flush(painter);
                const int stride = cairo_image_surface_get_stride(painter);
                const drawing::TBlendJob job{
                    {cairo_image_surface_get_data(painter) + y * stride + x * 4, stride, width, height},
                    coverage + y * maskStride + x, maskStride};
                blender.Blend({&job, 1});
                cairo_surface_mark_dirty(painter);
                EXPECT_EQ(twins.Differences(), 0) << "width " << width << ", alpha " << colour.Alpha;
            }
        }
    });
    cairo_surface_destroy(mask);
}

TEST(GlyphPainter, BlendsPixelsAtAnyAddress)
{
    // Pixels that a caller keeps in bytes of its own, at an address that is no multiple of four, take the
    // same blend as aligned ones, through every column of 8, 4 and 1 that the walk takes.
    constexpr int width = 15;
    constexpr int height = 3;
    constexpr int stride = width * 4 + 3;
    std::mt19937 random(5);
    std::uniform_int_distribution<int> byte(0, 255);
    std::vector<std::uint8_t> coverage(std::size_t(width) * height);
    for (std::uint8_t& c : coverage)
        c = std::uint8_t(byte(random) < 64 ? 255 : byte(random));
    std::vector<unsigned char> background(std::size_t(stride) * height);
    for (unsigned char& b : background)
        b = static_cast<unsigned char>(byte(random));
    ForEachBlendPath([&] {
        for (const std::uint32_t colour : {0xFF000000u, 0xFF20A000u, 0x80402010u}) {
            std::vector<unsigned char> aligned = background;
            std::vector<unsigned char> shifted(background.size() + 1);
            std::copy(background.begin(), background.end(), shifted.begin() + 1);
            const drawing::TBlender blender(colour);
            const drawing::TBlendJob jobs[] = {{{aligned.data(), stride, width, height}, coverage.data(), width},
                {{shifted.data() + 1, stride, width, height}, coverage.data(), width}};
            blender.Blend(jobs);
            EXPECT_TRUE(std::equal(aligned.begin(), aligned.end(), shifted.begin() + 1)) << std::hex << colour;
        }
    });
}

TEST(GlyphPainter, PaintsCairosOwnPixels)
{
    const TRunCase cases[] = {
        {},
        {.X = 5.25, .Y = 40.75},
        {.X = 5.5, .Y = 40.5}, // halves round up
        {.X = 4.4999, .Y = 39.5001},
        {.Text = "fiffy Wolf AVAWAY jumps", .X = 2.3, .Size = 13, .Italic = true}, // ink boxes meet
        {.Text = "(ffj)", .Size = 40, .Italic = true},
        {.Text = "Tyg, Tp", .Size = 22, .Red = 0.8, .Green = 0.2, .Blue = 0.4, .Alpha = 1},
        {.Text = "semi", .Size = 30, .Red = 0.1, .Green = 0.5, .Blue = 0.9, .Alpha = 0.55},
        {.Text = "faint", .Size = 30, .Alpha = 0.01},
        {.X = 2.6, .TranslateX = 3, .TranslateY = -2, .Clip = true},
        {.X = 1.7, .Italic = true, .TranslateX = 0.5, .TranslateY = 0.25, .Clip = true},
        {.Text = "x", .X = 10.5, .Size = 28}, // a run of one glyph
        {.Text = "g g", .X = 10, .Size = 28}, // spaces in the overlap test
        {.Text = "Edges", .Size = 25, .Rgb24 = true},
        {.Text = "grouped", .X = 3.3, .Size = 20, .TranslateX = 7, .Clip = true, .Group = true},
        {.Text = "edge", .X = -6.6, .Y = 8, .Size = 24}, // past the surface's corner
        {.Text = "gyp", .X = 150.4, .Y = 58, .Size = 24}, // past the right and bottom edges
        {.Text = "stride", .X = 3.7, .Size = 22, .Padded = true},
        {.Text = "stride", .X = 3.7, .Size = 22, .Alpha = 0.6, .Rgb24 = true, .Padded = true},
        {.Text = "clipped", .X = -2.4, .Size = 26, .TranslateX = -9, .TranslateY = 14, .Clip = true, .Padded = true},
        // Rows of full coverage (the dash) and wide blocks of none (inside the O), in black, in an opaque
        // colour and in a translucent one, whole and cut by the clip at odd columns.
        {.Text = "O\u2014I", .X = 2, .Y = 52, .Size = 56},
        {.Text = "O\u2014I", .X = 2, .Y = 52, .Size = 56, .Red = 0.1, .Green = 0.6, .Blue = 0.3},
        {.Text = "O\u2014I", .X = 2.2, .Y = 52, .Size = 56, .Red = 0.1, .Green = 0.6, .Blue = 0.3, .Alpha = 0.5},
        {.Text = "\u2014O\u2014", .X = 3, .Y = 50, .Size = 52, .TranslateX = 1, .Clip = true},
    };
    ForEachBlendPath([&] {
        for (const TRunCase& c : cases) {
            SCOPED_TRACE(c.Text);
            TTwins twins(c.Rgb24 ? CAIRO_FORMAT_RGB24 : CAIRO_FORMAT_ARGB32, c.Padded);
            DrawBoth(twins, c);
            EXPECT_EQ(twins.Differences(), 0);
        }
    });
}

TEST(GlyphPainter, GlyphsOverlappingAtAnyPlace)
{
    // The same glyphs pushed into one another by random steps: runs that Cairo blends glyph after glyph and
    // runs it blends through a mask, with edges that share pixels in both, and runs packed so tight that
    // many glyphs ink the same columns.
    ForEachBlendPath([] {
        std::mt19937 random(7);
        std::uniform_real_distribution<double> step(2, 12);
        std::uniform_real_distribution<double> close(0.5, 5); // three or more glyphs inking pixels together
        std::uniform_real_distribution<double> wobble(-1.5, 1.5);
        for (int round = 0; round < 40; ++round) {
            TTwins twins(CAIRO_FORMAT_ARGB32);
            TRunCase c{
                .Text = "lWo/", .Size = 18.0 + round % 5, .Italic = round % 2 == 1, .Alpha = round % 3 ? 1 : 0.7};
            cairo_surface_t* probe = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 1, 1);
            cairo_t* cr = cairo_create(probe);
            std::vector<cairo_glyph_t> base = Prepare(cr, c);
            cairo_destroy(cr);
            cairo_surface_destroy(probe);
            std::vector<cairo_glyph_t> glyphs;
            double x = 3;
            for (int i = 0; i < 14; ++i) {
                glyphs.push_back({base[std::size_t(i) % base.size()].index, x, 35 + wobble(random)});
                x += round % 4 == 3 ? close(random) : step(random);
            }
            DrawBoth(twins, c, &glyphs);
            EXPECT_EQ(twins.Differences(), 0) << "round " << round;
        }
    });
}

TEST(GlyphPainter, LeavesToCairoWhatItCannotMatch)
{
    struct TDeclined {
        const char* What;
        void (*Set)(cairo_t*);
    };
    const TDeclined declined[] = {
        {"scaled", [](cairo_t* cr) { cairo_scale(cr, 2, 2); }},
        {"rotated", [](cairo_t* cr) { cairo_rotate(cr, 0.3); }},
        {"clip between pixels",
            [](cairo_t* cr) {
                cairo_rectangle(cr, 0.5, 0, 50, 50);
                cairo_clip(cr);
            }},
        {"clip of a curve",
            [](cairo_t* cr) {
                cairo_arc(cr, 30, 30, 25, 0, 6.28);
                cairo_clip(cr);
            }},
        {"gradient",
            [](cairo_t* cr) {
                cairo_pattern_t* p = cairo_pattern_create_linear(0, 0, 100, 0);
                cairo_pattern_add_color_stop_rgb(p, 0, 1, 0, 0);
                cairo_pattern_add_color_stop_rgb(p, 1, 0, 0, 1);
                cairo_set_source(cr, p);
                cairo_pattern_destroy(p);
            }},
        {"operator", [](cairo_t* cr) { cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE); }},
        {"subpixel order",
            [](cairo_t* cr) {
                cairo_font_options_t* options = cairo_font_options_create();
                cairo_font_options_set_antialias(options, CAIRO_ANTIALIAS_SUBPIXEL);
                cairo_font_options_set_subpixel_order(options, CAIRO_SUBPIXEL_ORDER_RGB);
                cairo_set_font_options(cr, options);
                cairo_font_options_destroy(options);
            }},
    };
    for (const TDeclined& d : declined) {
        SCOPED_TRACE(d.What);
        TTwins twins(CAIRO_FORMAT_ARGB32);
        cairo_t* cr = cairo_create(twins.Painter());
        std::vector<cairo_glyph_t> glyphs = Prepare(cr, {});
        d.Set(cr);
        EXPECT_FALSE(drawing::PaintGlyphs(cr, glyphs));
        cairo_destroy(cr);
        EXPECT_EQ(twins.Differences(), 0);
    }

    // A surface without pixels of its own.
    cairo_surface_t* recording = cairo_recording_surface_create(CAIRO_CONTENT_COLOR_ALPHA, nullptr);
    cairo_t* cr = cairo_create(recording);
    EXPECT_FALSE(drawing::PaintGlyphs(cr, Prepare(cr, {})));
    cairo_destroy(cr);
    cairo_surface_destroy(recording);

    // Pixels of alpha only.
    cairo_surface_t* alpha = cairo_image_surface_create(CAIRO_FORMAT_A8, Width, Height);
    cr = cairo_create(alpha);
    EXPECT_FALSE(drawing::PaintGlyphs(cr, Prepare(cr, {})));
    cairo_destroy(cr);
    cairo_surface_destroy(alpha);
}

TEST(GlyphPainter, RunsReachingFarOutside)
{
    // Cairo may drop glyphs far outside before it decides whether a run overlaps: a run that shows
    // anything beside such a glyph is left to it, and a run that shows nothing is done at once.
    TTwins twins(CAIRO_FORMAT_ARGB32);
    cairo_t* cr = cairo_create(twins.Painter());
    std::vector<cairo_glyph_t> glyphs = Prepare(cr, {});
    std::vector<cairo_glyph_t> reaching = glyphs;
    reaching.push_back({glyphs[0].index, 5000, 40});
    EXPECT_FALSE(drawing::PaintGlyphs(cr, reaching));
    for (cairo_glyph_t& g : glyphs)
        g.y += 3000;
    EXPECT_TRUE(drawing::PaintGlyphs(cr, glyphs));
    cairo_destroy(cr);
    EXPECT_EQ(twins.Differences(), 0);
}

TEST(GlyphPainter, KeepsPaintingRightAsItsCacheFillsAndEmpties)
{
    // More glyph images than are kept: the cache empties between runs, never under one.
    drawing::ClearPaintedGlyphs();
    EXPECT_EQ(drawing::PaintedGlyphCount(), 0u);
    std::size_t most = 0;
    for (int size = 6; size <= 22; ++size) {
        TTwins twins(CAIRO_FORMAT_ARGB32);
        TRunCase c{.Size = double(size)};
        const int glyphCount = 1000; // Liberation Serif has more than twice as many
        std::vector<cairo_glyph_t> glyphs;
        for (int i = 0; i < glyphCount; ++i)
            glyphs.push_back({static_cast<unsigned long>(i), 2.0 + (i % 40) * 3.7, 10.0 + (i / 40 % 5) * 11});
        DrawBoth(twins, c, &glyphs);
        EXPECT_EQ(twins.Differences(), 0) << size;
        most = std::max(most, drawing::PaintedGlyphCount());
    }
    EXPECT_GT(most, 0u);
    EXPECT_LE(most, 16384u);
    drawing::ClearPaintedGlyphs();
    EXPECT_EQ(drawing::PaintedGlyphCount(), 0u);
}

TEST(GlyphPainter, LeavesTheCallersPathAlone)
{
    // cairo_show_glyphs keeps the current path and point, so a path begun before the text can be filled after
    // it; so must the painter, whether it paints the run or leaves it to Cairo (under a clip of a curve).
    for (const bool curvedClip : {false, true})
        for (const bool subPathOpen : {false, true}) {
            SCOPED_TRACE(testing::Message() << "curved clip " << curvedClip << ", sub-path open " << subPathOpen);
            TTwins twins(CAIRO_FORMAT_ARGB32);
            bool hadPoint[2] = {};
            double point[2][2] = {};
            for (cairo_surface_t* surface : {twins.Cairo(), twins.Painter()}) {
                const int i = surface == twins.Painter();
                cairo_t* cr = cairo_create(surface);
                cairo_translate(cr, 0.5, 0);
                if (curvedClip) {
                    cairo_arc(cr, 80, 30, 40, 0, 6.28);
                    cairo_clip(cr);
                }
                std::vector<cairo_glyph_t> glyphs = Prepare(cr, {.Text = "path"});
                cairo_move_to(cr, 10, 50);
                cairo_line_to(cr, 150, 10);
                cairo_line_to(cr, 150, 55);
                if (subPathOpen)
                    cairo_new_sub_path(cr);
                if (i == 0 || !drawing::PaintGlyphs(cr, glyphs))
                    cairo_show_glyphs(cr, glyphs.data(), int(glyphs.size()));
                hadPoint[i] = cairo_has_current_point(cr);
                cairo_get_current_point(cr, &point[i][0], &point[i][1]);
                cairo_set_source_rgba(cr, 0.2, 0.4, 0.9, 0.5);
                cairo_fill(cr);
                cairo_destroy(cr);
            }
            EXPECT_EQ(hadPoint[1], hadPoint[0]);
            EXPECT_EQ(point[1][0], point[0][0]);
            EXPECT_EQ(point[1][1], point[0][1]);
            EXPECT_EQ(twins.Differences(), 0);
        }
}
