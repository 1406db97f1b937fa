/*
 * Draws on small bitmaps, lent cairo contexts and PDF canvases, and checks the outcome by reading
 * pixels, the context's state or the PDF bytes. Bitmap tests follow one pattern: take the bitmap's
 * canvas, set its Fill or Stroke, draw, then read Pixel at points chosen inside and outside the
 * shape. Tests on a lent context let the canvas go out of scope before the context is destroyed.
 * PDF tests collect the output through a callback or write to a path, and must call Finish before
 * judging the result, because write and drawing failures are reported there.
 */
#include "framework/drawing/fwBitmap.h"
#include "framework/drawing/fwCanvas.h"
#include "framework/drawing/fwTextLayout.h"

#include <gtest/gtest.h>

#include <cairo.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <limits>

#include <unistd.h>

using namespace fw;

namespace {

// Both colours are opaque, so their premultiplied form is identical and they can also be compared
// with raw surface words.
constexpr TAlphaColor Red = 0xFFFF0000;
constexpr TAlphaColor Blue = 0xFF0000FF;

// Compares alpha, red, green and blue separately, with the tolerance included. The channels become
// int before subtracting, since an unsigned difference would wrap around.
bool Near(TAlphaColor a, TAlphaColor b, int tolerance = 3)
{
    auto d = [&](int shift) { return std::abs(int((a >> shift) & 0xFF) - int((b >> shift) & 0xFF)); };
    return d(24) <= tolerance && d(16) <= tolerance && d(8) <= tolerance && d(0) <= tolerance;
}

/// Lengths of the runs of painted and unpainted pixels along a row, starting with a painted one.
std::vector<int> Runs(const TBitmap& b, int y, int from, int to)
{
    std::vector<int> runs;
    // If the first pixel is unpainted, a run of 0 comes first, so even positions in the result are
    // painted runs and odd ones are gaps.
    bool painted = true;
    int length = 0;
    for (int x = from; x < to; ++x) {
        // A pixel counts as painted from about half coverage, so faint antialiased edges do not
        // break up a run.
        const bool here = AlphaOf(b.Pixel(x, y)) > 127;
        if (here == painted) {
            ++length;
        } else {
            runs.push_back(length);
            painted = here;
            length = 1;
        }
    }
    // The loop stores a run when the next one begins, so the last is added here; it may be cut
    // short by the end of the range.
    runs.push_back(length);
    return runs;
}

} // namespace

TEST(Canvas, ClipsToIntersectedAndExcludedRectanglesUntilRestored)
{
    TBitmap b(20, 20);
    TCanvas& c = b.Canvas();
    c.Fill() = {bkSolid, Red};
    const auto state = c.SaveState();
    c.IntersectClipRect({5, 5, 15, 15});
    c.ExcludeClipRect({8, 8, 12, 12});
    c.FillRect({0, 0, 20, 20});
    EXPECT_EQ(b.Pixel(2, 2), 0u);
    // (6, 6) lies inside the 5 to 15 square and outside the 8 to 12 hole, (10, 10) is in the hole
    // and (16, 16) is beyond the square.
    EXPECT_EQ(b.Pixel(6, 6), Red);
    EXPECT_EQ(b.Pixel(10, 10), 0u);
    EXPECT_EQ(b.Pixel(16, 16), 0u);
    c.RestoreState(state);
    c.FillRect({0, 0, 20, 20});
    EXPECT_EQ(b.Pixel(2, 2), Red);
    EXPECT_EQ(b.Pixel(10, 10), Red);
    // A saved state can be restored once; using it again is an error and not a silent second
    // restore.
    EXPECT_THROW(c.RestoreState(state), Exception);
}

TEST(Canvas, RestoringAStateBringsBackBrushesAndMatrix)
{
    TBitmap b(4, 4);
    TCanvas& c = b.Canvas();
    c.Fill().Color = Red;
    c.Stroke().Thickness = 3;
    const auto state = c.SaveState();
    // Brushes and matrix are changed directly on the canvas, so the saved state must hold its own
    // values and not refer to the live ones.
    c.Fill().Color = Blue;
    c.Stroke().Thickness = 7;
    c.SetMatrix(TMatrix::Translation(3, 4));
    c.RestoreState(state);
    EXPECT_EQ(c.Fill().Color, Red);
    EXPECT_EQ(c.Stroke().Thickness, 3);
    EXPECT_TRUE(c.Matrix().IsIdentity());
}

TEST(Canvas, DashesFollowTheirPatternInMultiplesOfTheThickness)
{
    struct TDashCase {
        TStrokeDash Dash;
        std::vector<int> Runs; // painted, gap, painted, ... in pixels for a thickness of 2
    };
    // A dash is 3 thicknesses, a dot and a gap 1 each, so at thickness 2 they measure 6, 2 and 2
    // pixels. The custom pattern {4, 2} gives 8 and 4.
    const TDashCase dashCases[] = {
        {sdSolid, {48}},
        {sdDash, {6, 2, 6, 2, 6, 2}},
        {sdDot, {2, 2, 2, 2, 2, 2}},
        {sdDashDot, {6, 2, 2, 2, 6, 2}},
        {sdDashDotDot, {6, 2, 2, 2, 2, 2, 6}},
        {sdCustom, {8, 4, 8, 4}},
    };
    for (const auto& dc : dashCases) {
        TBitmap b(48, 20);
        TCanvas& c = b.Canvas();
        c.Stroke() = {bkSolid, claBlack, 2};
        if (dc.Dash == sdCustom)
            c.Stroke().SetCustomDash({4, 2});
        else
            c.Stroke().SetDash(dc.Dash);
        c.DrawLine({0, 10}, {48, 10});
        auto runs = Runs(b, 10, 0, 48);
        // Keeps as many runs as the case lists, since the pattern goes on to pixel 48. Taking the
        // minimum means that a line with too few runs is not padded and still fails.
        runs.resize(std::min(runs.size(), dc.Runs.size()));
        EXPECT_EQ(runs, dc.Runs) << "dash " << int(dc.Dash);
        EXPECT_EQ(AlphaOf(b.Pixel(1, 12)), 0) << "the stroke is 2 pixels thick";
    }
}

TEST(Canvas, ADottedLineMatchesTheDottedStroke)
{
    // Lines that start between pixels, run either way, end inside a dot, at a fractional scale and
    // half-transparent: the filled dots cover exactly the pixels, and as much of each, as the dashed stroke.
    struct TDottedCase {
        TPointF From;
        float ToX;
        float Thickness;
        float Scale;
    };
    // In the last case dots cover 0.5 to 1.5 and 2.5 to 3.5, which at scale 2 are device columns 1
    // to 3 and 5 to 7. The second case runs from right to left, so its pattern starts at the right
    // end.
    const TDottedCase cases[] = {
        {{3.5f, 10.5f}, 60.5f, 1, 1},
        {{60.25f, 10}, 4.75f, 1, 1},
        {{2, 7.3f}, 41.6f, 2, 1.5f},
        {{0.5f, 5.5f}, 3.5f, 1, 2},
    };
    for (const auto& dc : cases) {
        TBitmap stroked(100, 30);
        TBitmap filled(100, 30);
        for (TBitmap* b : {&stroked, &filled}) {
            TCanvas& c = b->Canvas();
            c.MultiplyMatrix(TMatrix::Scaling(dc.Scale, dc.Scale));
            c.Stroke() = {bkSolid, Red, dc.Thickness};
            c.Stroke().SetDash(sdDot);
            if (b == &stroked)
                c.DrawLine(dc.From, {dc.ToX, dc.From.Y}, 0.5f);
            else {
                // The dash is taken off again, so the dots in this bitmap come from DrawDottedLine
                // itself.
                c.Stroke().SetDash(sdSolid);
                c.DrawDottedLine(dc.From, dc.ToX, 0.5f);
            }
        }
        int painted = 0;
        for (int y = 0; y < 30; ++y)
            for (int x = 0; x < 100; ++x) {
                painted += AlphaOf(filled.Pixel(x, y)) > 0;
                ASSERT_EQ(filled.Pixel(x, y), stroked.Pixel(x, y)) << "from " << dc.From.X << " at " << x << "," << y;
            }
        // Without this, two blank bitmaps would match and pass.
        EXPECT_GT(painted, 0);
    }
}

TEST(Canvas, GradientsArePlacedOnTheShapeTheyFill)
{
    TBitmap b(200, 100);
    TCanvas& c = b.Canvas();
    c.Fill().Kind = bkGradient;
    c.Fill().Gradient.SetColors(claBlack, claWhite);
    // Positions are fractions of the filled shape, so {1, 0} is its right edge. In a shape 100
    // wide, column 50 is halfway between black and white, about 0x80 in each colour.
    c.Fill().Gradient.StopPosition = {1, 0};
    c.FillRect({0, 0, 100, 50});
    EXPECT_TRUE(Near(b.Pixel(0, 10), claBlack, 4));
    EXPECT_TRUE(Near(b.Pixel(99, 10), claWhite, 4));
    EXPECT_TRUE(Near(b.Pixel(50, 10), 0xFF808080, 4));
    c.FillRect({100, 0, 200, 50});
    EXPECT_TRUE(Near(b.Pixel(100, 10), claBlack, 4)) << "starts again at the second rectangle's left";

    c.Fill().Gradient.Style = gsRadial;
    c.Fill().Gradient.SetColors(Red, Blue);
    // The centre falls at (50, 75) in this rectangle and the last colour is reached at the
    // corners, so (1, 51) is already blue.
    c.Fill().Gradient.StartPosition = {0.5f, 0.5f};
    c.Fill().Gradient.StopPosition = {1, 1};
    c.FillRect({0, 50, 100, 100});
    EXPECT_TRUE(Near(b.Pixel(50, 75), Red, 12));
    EXPECT_TRUE(Near(b.Pixel(1, 51), Blue, 4));
}

TEST(Canvas, DrawsPartOfABitmapWithOpacity)
{
    TBitmap picture(4, 2);
    for (int y = 0; y < 2; ++y) {
        for (int x = 0; x < 4; ++x)
            picture.SetPixel(x, y, x < 2 ? Red : Blue);
    }
    TBitmap b(20, 20);
    TCanvas& c = b.Canvas();
    c.Clear(claWhite);
    // The source rectangle takes the blue right half, 2 by 2 pixels, and stretches it five times.
    // Half blue over white gives 255 / 2, about 0x80, in red and green and leaves blue at FF.
    c.DrawBitmap(picture, {2, 0, 4, 2}, {0, 0, 10, 10}, 0.5f);
    EXPECT_TRUE(Near(b.Pixel(5, 5), 0xFF8080FF, 2));
    EXPECT_TRUE(Near(b.Pixel(9, 9), 0xFF8080FF, 2)) << "no red from outside the source at the edge";
    EXPECT_EQ(b.Pixel(15, 15), claWhite);
    // Enlarged twice with the last argument set, the colours must stay exact: column 16 maps to
    // source column (16 - 10) / 2 = 3, which is blue.
    c.DrawBitmap(picture, {0, 0, 4, 2}, {10, 10, 18, 14}, 1, true);
    EXPECT_EQ(b.Pixel(11, 11), Red);
    EXPECT_EQ(b.Pixel(16, 11), Blue);
}

TEST(Canvas, ShapesFillWhereTheyShould)
{
    TBitmap b(40, 40);
    TCanvas& c = b.Canvas();
    c.Fill() = {bkSolid, Red};
    // The radius applies to the two named corners, so (0, 0) and (19, 19) are cut away while (19,
    // 0) stays square.
    c.FillRect({0, 0, 20, 20}, 6, 6, TCorners{crTopLeft, crBottomRight});
    EXPECT_EQ(b.Pixel(0, 0), 0u);
    EXPECT_EQ(b.Pixel(19, 0), Red);
    EXPECT_EQ(b.Pixel(19, 19), 0u);
    EXPECT_EQ(b.Pixel(10, 10), Red);

    // Later shapes overlap the earlier ones, so the canvas is wiped in between; otherwise old
    // paint would show at the points expected to be clear.
    c.Clear(claNull);
    c.FillEllipse({20, 20, 40, 40});
    EXPECT_EQ(b.Pixel(30, 30), Red);
    // The ellipse has its centre at (30, 30) and a radius of 10. The middle of this pixel is 8.5
    // away both ways, a distance of about 12, so it is outside.
    EXPECT_EQ(b.Pixel(21, 21), 0u);

    // A quarter from 0 degrees (right) clockwise: the lower right quadrant on screen.
    c.Clear(claNull);
    c.FillArc({10, 10}, {9, 9}, 0, 90);
    EXPECT_EQ(b.Pixel(14, 14), Red);
    EXPECT_EQ(b.Pixel(14, 6), 0u);
    EXPECT_EQ(b.Pixel(6, 14), 0u);

    c.Clear(claNull);
    c.FillPolygon({{0, 0}, {20, 0}, {0, 20}});
    EXPECT_EQ(b.Pixel(3, 3), Red);
    EXPECT_EQ(b.Pixel(17, 17), 0u);
    c.Fill().Kind = bkNone;
    c.FillRect({0, 0, 40, 40});
    EXPECT_EQ(b.Pixel(30, 30), 0u);
}

TEST(Canvas, MatrixAppliesBeforeTheScale)
{
    // The left factor is applied first: (1, 1) moves to (6, 1) and then scales to (12, 3).
    const TMatrix m = TMatrix::Translation(5, 0) * TMatrix::Scaling(2, 3);
    EXPECT_EQ(m.Transform({1, 1}), (TPointF{12, 3}));
    const auto inverse = m.Inverse();
    ASSERT_TRUE(inverse);
    const TPointF back = inverse->Transform({12, 3});
    EXPECT_NEAR(back.X, 1, 1e-5);
    EXPECT_NEAR(back.Y, 1, 1e-5);
    EXPECT_FALSE(TMatrix::Scaling(0, 1).Inverse());

    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 60, 60);
    cairo_t* cr = cairo_create(surface);
    {
        TCanvas c(cr, 2);
        EXPECT_EQ(c.Scale(), 2);
        c.SetMatrix(TMatrix::Scaling(2, 2));
        c.MultiplyMatrix(TMatrix::Translation(5, 0)); // applied first: x + 5, then doubled, then scaled
        c.Fill() = {bkSolid, Red};
        // Along x, 0 to 1 becomes 5 to 6, then 10 to 12 by the matrix and 20 to 24 by the canvas
        // scale. Columns 20 to 23 are painted, so 19 and 24 are not.
        c.FillRect({0, 0, 1, 1});
    }
    cairo_matrix_t after;
    // Read after the canvas has gone out of scope, which is when it puts the context's state back.
    cairo_get_matrix(cr, &after);
    EXPECT_EQ(after.xx, 1) << "the lent context gets its state back";
    // Cairo requires a flush before the pixels are read directly, as drawing may still be pending.
    cairo_surface_flush(surface);
    // The stride counts bytes, so the row is found on the byte pointer before the cast, and x then
    // counts whole pixels.
    auto pixel = [&](int x, int y) {
        return reinterpret_cast<const std::uint32_t*>(
            cairo_image_surface_get_data(surface) + y * cairo_image_surface_get_stride(surface))[x];
    };
    EXPECT_EQ(pixel(21, 1), Red);
    EXPECT_EQ(pixel(19, 1), 0u);
    EXPECT_EQ(pixel(24, 1), 0u);
    cairo_destroy(cr);
    cairo_surface_destroy(surface);
}

TEST(Canvas, ASingularMatrixDrawsNothingUntilReplaced)
{
    TBitmap b(10, 10);
    TCanvas& c = b.Canvas();
    c.Fill() = {bkSolid, Red};
    // Cairo treats a matrix without an inverse as an error that sticks to the context and stops
    // drawing for good. The red fill at the end shows that such a matrix was kept away from it.
    c.SetMatrix(TMatrix::Scaling(0, 1));
    EXPECT_TRUE(c.IsCollapsed());
    c.FillRect({0, 0, 10, 10});
    c.SetMatrix(TMatrix::Scaling(std::numeric_limits<float>::infinity(), 1));
    c.FillRect({0, 0, 10, 10});
    EXPECT_EQ(b.Pixel(5, 5), 0u);
    c.SetMatrix({});
    EXPECT_FALSE(c.IsCollapsed());
    c.FillRect({0, 0, 10, 10});
    EXPECT_EQ(b.Pixel(5, 5), Red);
}

TEST(Canvas, AlignsToDevicePixelsAtItsScale)
{
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 10, 10);
    cairo_t* cr = cairo_create(surface);
    {
        TCanvas c(cr, 2);
        // At scale 2 the grid has steps of 0.5: 0.3 is 0.6 device pixels, rounds to 1 and returns
        // as 0.5, while 1.2 is 2.4, rounds to 2 and returns as 1.
        EXPECT_FLOAT_EQ(c.AlignToPixelHorizontally(0.3f), 0.5f);
        EXPECT_FLOAT_EQ(c.AlignToPixelVertically(1.2f), 1);
        EXPECT_EQ(c.AlignToPixel(TRectF{0.2f, 0.3f, 2.7f, 2.8f}), (TRectF{0, 0.5f, 2.5f, 3}));
        c.Stroke().Thickness = 1; // two device pixels: on pixel edges
        auto line = c.AlignLineToPixel({0.1f, 3.3f}, {4.4f, 3.3f});
        EXPECT_FLOAT_EQ(line.first.Y, 3.5f);
        EXPECT_FLOAT_EQ(line.second.X, 4.5f);
        c.Stroke().Thickness = 0.5f; // one device pixel: on a pixel centre
        line = c.AlignLineToPixel({3.3f, 0}, {3.3f, 4});
        // 3.3 is device position 6.6, inside pixel 6, whose centre 6.5 is 3.25 in canvas units. A
        // one-pixel line there fills that column instead of smearing over two.
        EXPECT_FLOAT_EQ(line.first.X, 3.25f);
    }
    cairo_destroy(cr);
    // A window surface that scales by itself: the canvas adds nothing but knows the scale.
    cairo_surface_set_device_scale(surface, 2, 2);
    cr = cairo_create(surface);
    {
        TCanvas c(cr, 1);
        // The surface's own factor of 2 times the canvas's 1.
        EXPECT_EQ(c.Scale(), 2);
        EXPECT_FLOAT_EQ(c.AlignToPixelHorizontally(0.3f), 0.5f);
    }
    // A host that first undoes the window's scale and lets the canvas apply it.
    cairo_scale(cr, 0.5, 0.5);
    {
        TCanvas c(cr, 2);
        // The factors multiply: 2 from the surface, 0.5 from the context and 2 from the canvas.
        EXPECT_EQ(c.Scale(), 2);
        EXPECT_FLOAT_EQ(c.AlignToPixelHorizontally(0.3f), 0.5f);
    }
    cairo_destroy(cr);
    cairo_surface_destroy(surface);
}

TEST(Canvas, WritesAPdfOfTwoPages)
{
    std::string pdf;
    {
        TPdfCanvas c(
            [&](std::span<const std::uint8_t> piece) {
                pdf.append(reinterpret_cast<const char*>(piece.data()), piece.size());
            },
            {595, 842});
        ASSERT_TRUE(c.BeginScene());
        c.Fill() = {bkSolid, Red};
        c.FillRect({10, 10, 100, 100});
        // The new page swaps width and height, so its MediaBox can be told apart from the first
        // page's.
        c.NewPage(TSizeF{842, 595});
        c.DrawLine({0, 0}, {100, 100});
        TTextLayout text(TFont(u"Liberation Serif", 12), u"Page two \u05E9\u05DC\u05D5\u05DD");
        text.SetTopLeft({72, 72});
        text.Draw(c);
        EXPECT_EQ(c.PageCount(), 2);
        c.EndScene();
        c.Finish();
        // Finish closes the document for good, and a further scene is refused by the return value.
        EXPECT_FALSE(c.BeginScene());
    }
    ASSERT_EQ(pdf.rfind("%PDF-", 0), 0u);
    int pages = 0;
    // The search text also matches the page tree's "/Type /Pages" entry, so that match is compared
    // with one more letter and not counted.
    for (std::size_t at = pdf.find("/Type /Page"); at != std::string::npos; at = pdf.find("/Type /Page", at + 1))
        pages += pdf.compare(at, 12, "/Type /Pages") != 0;
    EXPECT_EQ(pages, 2);
    EXPECT_NE(pdf.find("/MediaBox [ 0 0 842 595 ]"), std::string::npos);
}

TEST(Canvas, ReportsAPdfThatCouldNotBeWritten)
{
    // The callback's own exception must not come out through the drawing calls; it surfaces at
    // Finish as EWriteError.
    TPdfCanvas c([](std::span<const std::uint8_t>) { throw std::runtime_error("disk full"); }, {100, 100});
    c.FillRect({0, 0, 10, 10});
    EXPECT_THROW(c.Finish(), EWriteError);
    EXPECT_THROW(TPdfCanvas("/nonexistent-folder/x.pdf", {100, 100}), EFileError);
    if (std::filesystem::exists("/dev/full")) {
        // Opening this device succeeds, so unlike the missing folder above the failure shows at
        // Finish and not in the constructor.
        TPdfCanvas full("/dev/full", {100, 100});
        full.FillRect({0, 0, 10, 10});
        EXPECT_THROW(full.Finish(), EWriteError) << "a full disk";
    }
}

namespace {

/// The text that pdftotext reads from a PDF document.
std::string PdfText(const std::string& pdf)
{
    // The process id in the name keeps test processes running at the same time from overwriting
    // each other's file.
    const std::filesystem::path file
        = std::filesystem::temp_directory_path() / ("canvas-text-" + std::to_string(getpid()) + ".pdf");
    {
        // The file is closed before pdftotext starts, so that buffered bytes have reached it.
        std::FILE* out = std::fopen(file.c_str(), "wb");
        std::fwrite(pdf.data(), 1, pdf.size(), out);
        std::fclose(out);
    }
    std::string text;
    // The quotes keep a path with blanks in one piece, and the final dash sends the text to the
    // pipe. If the tool cannot run, the result is empty and the caller's search fails.
    if (std::FILE* in = popen(("pdftotext -q -enc UTF-8 '" + file.string() + "' -").c_str(), "r")) {
        char buffer[4096];
        for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, in)) > 0;)
            text.append(buffer, n);
        pclose(in);
    }
    std::filesystem::remove(file);
    return text;
}

} // namespace

TEST(Canvas, TextWithANoncharacterLeavesTheRestOfThePdf)
{
    const std::u16string cases[] = {
        u"a\uFFFEb", // alone on the quick path
        u"a\uFFFF b\uFDD0 c\uFDEF", // several, and the ends of the U+FDD0 range
        u"a\U0001FFFEb \U0010FFFF", // four bytes long
        u"\u05E9\uFFFE\u05DC", // right to left, laid out by Pango
    };
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(testing::Message() << "case " << i);
        const std::u16string& noncharacter = cases[i];
        // Declared before the canvas, whose callback appends to it by reference, and new for each
        // case.
        std::string pdf;
        TPdfCanvas c(
            [&](std::span<const std::uint8_t> piece) {
                pdf.append(reinterpret_cast<const char*>(piece.data()), piece.size());
            },
            {300, 300});
        ASSERT_TRUE(c.BeginScene());
        TTextLayout first(TFont(u"Liberation Serif", 12), noncharacter);
        first.SetTopLeft({20, 20});
        // Measured before drawing and compared at the end, to show that leaving out characters for
        // the PDF does not change the layout.
        const float width = first.Width();
        first.Draw(c);
        TTextLayout later(TFont(u"Liberation Serif", 12), u"Drawn later");
        later.SetTopLeft({20, 60});
        later.Draw(c);
        // A cairo error sticks to its context, so one rejected string would silently lose
        // everything drawn after it.
        EXPECT_EQ(cairo_status(c.Context()), CAIRO_STATUS_SUCCESS);
        c.EndScene();
        EXPECT_NO_THROW(c.Finish());
        EXPECT_NE(PdfText(pdf).find("Drawn later"), std::string::npos);
        EXPECT_EQ(first.Width(), width);
    }
}

TEST(Canvas, APdfWhoseDrawingStoppedIsReportedUnwritten)
{
    for (const bool pictures : {false, true}) {
        // The callback accepts whatever it gets, so the expected error can come from the stopped
        // context alone.
        TPdfCanvas c([](std::span<const std::uint8_t>) {}, {100, 100});
        if (pictures)
            c.RecordPagePictures(72, [](int, std::string) {});
        c.FillRect({0, 0, 10, 10});
        cairo_restore(c.Context()); // unbalanced: the context stops drawing
        // The context fails on the first page and Finish is called on the second, so the failure
        // has to be remembered across pages.
        c.NewPage();
        c.FillRect({0, 0, 10, 10});
        EXPECT_THROW(c.Finish(), EWriteError) << (pictures ? "recorded pages" : "direct pages");
    }
}
