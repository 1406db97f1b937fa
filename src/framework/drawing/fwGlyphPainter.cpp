#include "framework/drawing/fwGlyphPainter.h"

#include "framework/drawing/fwGlyphPainter.Blend.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <deque>
#include <memory>
#include <vector>

namespace fw::drawing {

namespace {

struct TScaledFontUnref {
    void operator()(cairo_scaled_font_t* font) const { cairo_scaled_font_destroy(font); }
};

/// A glyph's coverage as Cairo rasterises it, cropped to the pixels it inks, placed from the pixel of the
/// glyph's rounded origin.
struct TGlyphImage {
    /// `Width` by `Height`, row after row; empty for a glyph without ink. The width is a whole number of
    /// the groups of four pixels that are blended at once, the columns past the ink zero.
    std::vector<std::uint8_t> Coverage;
    int Left = 0;
    int Top = 0;
    int Width = 0;
    int Height = 0;
    int InkWidth = 0; ///< The columns of `Width` that may be inked.
    bool Plain = true; ///< False for a glyph in colour or in subpixel order, which only Cairo draws.
    /// The ink box of the glyph's outline from its origin, in Cairo's fixed point (1/256 pixel); a glyph
    /// without ink has an empty box at its origin.
    std::int64_t InkLeft = 0;
    std::int64_t InkTop = 0;
    std::int64_t InkRight = 0;
    std::int64_t InkBottom = 0;
};

/// The glyphs of one scaled font. The font is referenced, so that its address names no other font while
/// its glyphs are kept. Images never move once made.
struct TFontGlyphs {
    std::unique_ptr<cairo_scaled_font_t, TScaledFontUnref> Font;
    std::vector<const TGlyphImage*> Slots; ///< By glyph index: the image in `Images`, or null.
    std::deque<TGlyphImage> Images;
};

// Past these the whole cache is dropped and filled again from what is drawn next.
constexpr std::size_t MaxGlyphs = 16384;
constexpr std::size_t MaxFonts = 64;
// Glyph indexes from this on, and glyphs rasterised larger than the side in pixels, are left to Cairo.
constexpr unsigned long MaxGlyphIndex = 1 << 20;
constexpr int MaxGlyphSide = 2048;

struct TCache {
    std::vector<std::unique_ptr<TFontGlyphs>> Fonts;
    std::size_t GlyphCount = 0;
    TFontGlyphs* Last = nullptr;

    void Clear()
    {
        Fonts.clear();
        GlyphCount = 0;
        Last = nullptr;
    }
};

TCache& Cache()
{
    thread_local TCache cache; // its fonts are the thread's text engine's
    return cache;
}

/// Cairo's rounding of a glyph's device origin to a pixel: to the nearest, halves up. For values within
/// 1e9 of zero, which the callers have made sure of.
int RoundOrigin(double v)
{
    const double t = v + 0.5;
    const int truncated = int(t);
    return truncated - int(double(truncated) > t);
}

/// A coordinate in Cairo's fixed point, rounded as Cairo rounds it.
std::int64_t Fixed(double v)
{
    return std::int64_t(std::nearbyint(v * 256));
}

/// What a scratch surface holds: the box of its inked pixels, whether every one of them has equal channels
/// (plain coverage: a glyph in grey drawn in white), and whether ink reaches the outer ring of pixels,
/// which means the glyph may reach past the room it was given.
struct TScratchScan {
    bool Plain = true;
    bool TouchesEdge = false;
    int Left = INT_MAX;
    int Top = INT_MAX;
    int Right = INT_MIN;
    int Bottom = INT_MIN;
};

TScratchScan Scan(cairo_surface_t* surface)
{
    TScratchScan scan;
    const int width = cairo_image_surface_get_width(surface);
    const int height = cairo_image_surface_get_height(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    const unsigned char* data = cairo_image_surface_get_data(surface);
    for (int y = 0; y < height; ++y) {
        const auto* row = reinterpret_cast<const std::uint32_t*>(data + std::ptrdiff_t(y) * stride);
        for (int x = 0; x < width; ++x) {
            const std::uint32_t p = row[x];
            if (p == 0)
                continue;
            const std::uint32_t a = p >> 24;
            if (((p >> 16) & 0xFF) != a || ((p >> 8) & 0xFF) != a || (p & 0xFF) != a)
                scan.Plain = false;
            if (x == 0 || y == 0 || x == width - 1 || y == height - 1)
                scan.TouchesEdge = true;
            scan.Left = std::min(scan.Left, x);
            scan.Right = std::max(scan.Right, x + 1);
            scan.Top = std::min(scan.Top, y);
            scan.Bottom = std::max(scan.Bottom, y + 1);
        }
    }
    return scan;
}

/// Rasterises the glyph as Cairo draws it alone, in white onto transparent pixels, with room around its
/// ink extents; a glyph that reaches the edge of that room is drawn again with more.
TGlyphImage Rasterise(cairo_scaled_font_t* font, unsigned long index)
{
    TGlyphImage image;
    cairo_glyph_t glyph{index, 0, 0};
    cairo_text_extents_t ink{};
    cairo_scaled_font_glyph_extents(font, &glyph, 1, &ink);
    if (cairo_scaled_font_status(font) != CAIRO_STATUS_SUCCESS || !std::isfinite(ink.x_bearing)
        || !std::isfinite(ink.y_bearing) || !std::isfinite(ink.width) || !std::isfinite(ink.height)
        || std::abs(ink.x_bearing) + ink.width > MaxGlyphSide || std::abs(ink.y_bearing) + ink.height > MaxGlyphSide) {
        image.Plain = false;
        return image;
    }
    if (ink.width > 0 && ink.height > 0) {
        image.InkLeft = Fixed(ink.x_bearing);
        image.InkTop = Fixed(ink.y_bearing);
        image.InkRight = Fixed(ink.x_bearing + ink.width);
        image.InkBottom = Fixed(ink.y_bearing + ink.height);
    }
    for (int room = 4; room <= 64; room *= 4) {
        const int left = int(std::floor(ink.x_bearing)) - room;
        const int top = int(std::floor(ink.y_bearing)) - room;
        const int width = int(std::ceil(ink.x_bearing + ink.width)) + room - left;
        const int height = int(std::ceil(ink.y_bearing + ink.height)) + room - top;
        cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
        cairo_t* cr = cairo_create(surface);
        cairo_set_scaled_font(cr, font);
        const bool sameFont = cairo_get_scaled_font(cr) == font;
        cairo_set_source_rgba(cr, 1, 1, 1, 1);
        glyph.x = -left;
        glyph.y = -top;
        cairo_show_glyphs(cr, &glyph, 1);
        const bool drawn = cairo_status(cr) == CAIRO_STATUS_SUCCESS;
        cairo_destroy(cr);
        cairo_surface_flush(surface);
        const TScratchScan scan = Scan(surface);
        if (!sameFont || !drawn || !scan.Plain) {
            cairo_surface_destroy(surface);
            image.Plain = false;
            return image;
        }
        if (scan.TouchesEdge && room < 64) {
            cairo_surface_destroy(surface);
            continue;
        }
        if (scan.TouchesEdge) {
            cairo_surface_destroy(surface);
            image.Plain = false;
            return image;
        }
        if (scan.Right > scan.Left) {
            image.Left = scan.Left + left;
            image.Top = scan.Top + top;
            const int inked = scan.Right - scan.Left;
            image.Width = (inked + 3) & ~3;
            image.InkWidth = inked;
            image.Height = scan.Bottom - scan.Top;
            image.Coverage.assign(std::size_t(image.Width) * std::size_t(image.Height), 0);
            std::uint8_t* to = image.Coverage.data();
            const unsigned char* from = cairo_image_surface_get_data(surface);
            const int fromStride = cairo_image_surface_get_stride(surface);
            for (int y = 0; y < image.Height; ++y) {
                const auto* row
                    = reinterpret_cast<const std::uint32_t*>(from + std::ptrdiff_t(scan.Top + y) * fromStride);
                for (int x = 0; x < inked; ++x)
                    to[std::ptrdiff_t(y) * image.Width + x] = static_cast<std::uint8_t>(row[scan.Left + x] >> 24);
            }
        }
        cairo_surface_destroy(surface);
        return image;
    }
    image.Plain = false;
    return image;
}

TFontGlyphs& GlyphsOf(cairo_scaled_font_t* font)
{
    TCache& cache = Cache();
    if (cache.Last && cache.Last->Font.get() == font)
        return *cache.Last;
    for (auto& entry : cache.Fonts) {
        if (entry->Font.get() == font) {
            cache.Last = entry.get();
            return *entry;
        }
    }
    if (cache.Fonts.size() >= MaxFonts)
        cache.Clear();
    auto entry = std::make_unique<TFontGlyphs>();
    entry->Font.reset(cairo_scaled_font_reference(font));
    cache.Last = entry.get();
    cache.Fonts.push_back(std::move(entry));
    return *cache.Last;
}

/// The glyph's image, rasterised on first use; null for a glyph index past what is kept. Images stay in
/// place until the cache is cleared, which happens only before a run is placed.
const TGlyphImage* GlyphImage(TFontGlyphs& font, unsigned long index)
{
    if (index >= MaxGlyphIndex)
        return nullptr;
    if (index >= font.Slots.size())
        font.Slots.resize(
            std::max<std::size_t>(index + 1, std::min<std::size_t>(font.Slots.size() * 2, MaxGlyphIndex)));
    const TGlyphImage*& slot = font.Slots[index];
    if (!slot) {
        font.Images.push_back(Rasterise(font.Font.get(), index));
        slot = &font.Images.back();
        ++Cache().GlyphCount;
    }
    return slot;
}

/// A glyph placed on the target: its image's top-left pixel.
struct TPlaced {
    const TGlyphImage* Image = nullptr;
    int X = 0;
    int Y = 0;
};

/// A rectangle of pixels, right and bottom edges excluded.
struct TBox {
    int X1 = 0;
    int Y1 = 0;
    int X2 = 0;
    int Y2 = 0;
};

/// What one run needs on its way to the pixels.
struct TRun {
    cairo_t* Cr = nullptr;
    cairo_surface_t* Surface = nullptr;
    unsigned char* Pixels = nullptr;
    int Stride = 0;
    double OffsetX = 0; ///< From user space to the surface's pixels.
    double OffsetY = 0;
    /// The source colour as 32-bit premultiplied ARGB, made from Cairo's 16-bit premultiplied channels as
    /// pixman makes it (their high bytes).
    TBlender Source;
    bool Clear = false; ///< The source is fully transparent: nothing shows.
    /// Some glyph's ink box meets the box around the ink of the glyphs before it, which is where Cairo
    /// draws the run through a mask; without that, it blends glyph after glyph, even where their
    /// antialiased edges share pixels.
    bool Overlapping = false;
    std::vector<TBox> Clip; ///< Disjoint, inside the surface.
    TBox ClipBounds;
    std::vector<TPlaced> Placed; ///< In the run's order.
    std::vector<std::uint8_t> Mask; ///< Room for the mask of glyphs that share inked pixels.
    std::vector<std::size_t> Sets; ///< Room for the sets of such glyphs in a cluster.
    std::vector<TPlaced> Members; ///< Room for the glyphs of one such set.
    /// Coverage waiting to be blended, in the order that it must be; blended at once by `Flush`.
    std::vector<TBlendJob> Jobs;
};

/// Queues the source through the mask, `width` by `height` with rows `stride` apart, with its top-left pixel
/// at (x, y), inside the clip.
void QueueMask(TRun& run, const std::uint8_t* mask, int stride, int x, int y, int width, int height)
{
    for (const TBox& box : run.Clip) {
        const int x1 = std::max(x, box.X1);
        const int y1 = std::max(y, box.Y1);
        const int x2 = std::min(x + width, box.X2);
        const int y2 = std::min(y + height, box.Y2);
        if (x1 >= x2 || y1 >= y2)
            continue;
        const TPixelRect target{
            run.Pixels + std::ptrdiff_t(y1) * run.Stride + std::ptrdiff_t(x1) * 4, run.Stride, x2 - x1, y2 - y1};
        run.Jobs.push_back({target, mask + std::ptrdiff_t(y1 - y) * stride + (x1 - x), stride});
    }
}

/// Blends what is queued.
void Flush(TRun& run)
{
    if (run.Jobs.empty())
        return;
    run.Source.Blend(run.Jobs);
    run.Jobs.clear();
}

void BlendGlyph(TRun& run, const TPlaced& p)
{
    const TGlyphImage& image = *p.Image;
    QueueMask(run, image.Coverage.data(), image.Width, p.X, p.Y, image.Width, image.Height);
}

/// Glyphs whose images overlap, blended as Cairo blends a run with such glyphs: their coverage summed in
/// one mask (saturating), the source blended through it once.
void BlendThroughMask(TRun& run, std::span<const TPlaced> cluster)
{
    int left = INT_MAX;
    int top = INT_MAX;
    int right = INT_MIN;
    int bottom = INT_MIN;
    for (const TPlaced& p : cluster) {
        left = std::min(left, p.X);
        top = std::min(top, p.Y);
        right = std::max(right, p.X + p.Image->Width);
        bottom = std::max(bottom, p.Y + p.Image->Height);
    }
    const int width = (right - left + 3) & ~3;
    const int height = bottom - top;
    run.Mask.assign(std::size_t(width) * std::size_t(height), 0);
    for (const TPlaced& p : cluster) {
        const TGlyphImage& image = *p.Image;
        for (int y = 0; y < image.Height; ++y) {
            std::uint8_t* to = run.Mask.data() + std::ptrdiff_t(p.Y - top + y) * width + (p.X - left);
            const std::uint8_t* from = image.Coverage.data() + std::ptrdiff_t(y) * image.Width;
            AddCoverage(to, from, image.Width);
        }
    }
    QueueMask(run, run.Mask.data(), width, left, top, width, height);
    Flush(run); // before the mask is made again
}

/// Whether the inked columns and the rows of two placed glyphs meet.
bool Overlap(const TPlaced& a, const TPlaced& b)
{
    return a.X < b.X + b.Image->InkWidth && b.X < a.X + a.Image->InkWidth && a.Y < b.Y + b.Image->Height
        && b.Y < a.Y + a.Image->Height;
}

/// Whether two placed glyphs have a pixel that both ink. Coverage past a row's inked columns is zero.
bool ShareInk(const TPlaced& a, const TPlaced& b)
{
    const int x1 = std::max(a.X, b.X);
    const int x2 = std::min(a.X + a.Image->InkWidth, b.X + b.Image->InkWidth);
    const int y1 = std::max(a.Y, b.Y);
    const int y2 = std::min(a.Y + a.Image->Height, b.Y + b.Image->Height);
    for (int y = y1; y < y2; ++y) {
        const std::uint8_t* rowA = a.Image->Coverage.data() + std::ptrdiff_t(y - a.Y) * a.Image->Width;
        const std::uint8_t* rowB = b.Image->Coverage.data() + std::ptrdiff_t(y - b.Y) * b.Image->Width;
        for (int x = x1; x < x2; ++x)
            if (rowA[x - a.X] != 0 && rowB[x - b.X] != 0)
                return true;
    }
    return false;
}

/// Blends a cluster of glyphs whose inked columns chain into one another. Cairo sums the coverage of the
/// whole run in one mask and blends through that once, which differs from blending glyph after glyph only
/// at pixels that two glyphs ink: so each set of glyphs joined by such pixels goes through a mask of its
/// own, and every other glyph is blended alone. No pixel is inked by two sets, so their order is free.
void BlendCluster(TRun& run, std::span<const TPlaced> cluster)
{
    const std::size_t n = cluster.size();
    auto& sets = run.Sets; // each glyph's parent in its set, then the size of each set by its root
    sets.resize(2 * n);
    for (std::size_t i = 0; i < n; ++i)
        sets[i] = i;
    const auto root = [&sets](std::size_t i) {
        while (sets[i] != i)
            i = sets[i] = sets[sets[i]];
        return i;
    };
    // The cluster is ordered by left edge, so no glyph after one that starts past a glyph's inked columns
    // meets it.
    bool shared = false;
    for (std::size_t i = 0; i + 1 < n; ++i) {
        const int right = cluster[i].X + cluster[i].Image->InkWidth;
        for (std::size_t j = i + 1; j < n && cluster[j].X < right; ++j)
            if (Overlap(cluster[i], cluster[j]) && root(i) != root(j) && ShareInk(cluster[i], cluster[j])) {
                sets[root(j)] = root(i);
                shared = true;
            }
    }
    if (!shared) {
        for (const TPlaced& p : cluster)
            BlendGlyph(run, p);
        return;
    }
    std::fill(sets.begin() + std::ptrdiff_t(n), sets.end(), 0);
    for (std::size_t i = 0; i < n; ++i)
        ++sets[n + root(i)];
    for (std::size_t i = 0; i < n; ++i) {
        const std::size_t r = root(i);
        if (sets[n + r] == 1) {
            BlendGlyph(run, cluster[i]);
        } else if (sets[n + r] > 1) {
            run.Members.clear();
            for (std::size_t j = i; j < n; ++j)
                if (root(j) == r)
                    run.Members.push_back(cluster[j]);
            BlendThroughMask(run, run.Members);
            sets[n + r] = 0;
        }
    }
}

/// Blends the placed glyphs as Cairo does: one after another in the run's order, or, for a run that Cairo
/// draws through a mask, cluster by cluster of glyphs whose inked columns meet.
void Blend(TRun& run)
{
    auto& placed = run.Placed;
    if (!run.Overlapping) {
        for (const TPlaced& p : placed)
            BlendGlyph(run, p);
        return;
    }
    const auto byLeft = [](const TPlaced& a, const TPlaced& b) { return a.X < b.X; };
    if (!std::is_sorted(placed.begin(), placed.end(), byLeft))
        std::sort(placed.begin(), placed.end(), byLeft);
    std::size_t first = 0;
    while (first < placed.size()) {
        std::size_t end = first + 1;
        int right = placed[first].X + placed[first].Image->InkWidth;
        while (end < placed.size() && placed[end].X < right) {
            right = std::max(right, placed[end].X + placed[end].Image->InkWidth);
            ++end;
        }
        if (end - first == 1)
            BlendGlyph(run, placed[first]);
        else
            BlendCluster(run, std::span<const TPlaced>(placed.data() + first, end - first));
        first = end;
    }
}

/// The target's pixels and their offset from user space; false for any target or transform that only
/// Cairo draws on.
bool ReadTarget(TRun& run)
{
    cairo_surface_t* surface = cairo_get_group_target(run.Cr);
    if (cairo_surface_get_type(surface) != CAIRO_SURFACE_TYPE_IMAGE || cairo_surface_status(surface))
        return false;
    const cairo_format_t format = cairo_image_surface_get_format(surface);
    if (format != CAIRO_FORMAT_ARGB32 && format != CAIRO_FORMAT_RGB24)
        return false;
    double scaleX = 0;
    double scaleY = 0;
    cairo_surface_get_device_scale(surface, &scaleX, &scaleY);
    cairo_matrix_t m{};
    cairo_get_matrix(run.Cr, &m);
    if (scaleX != 1 || scaleY != 1 || m.xx != 1 || m.yy != 1 || m.xy != 0 || m.yx != 0)
        return false;
    double deviceX = 0;
    double deviceY = 0;
    cairo_surface_get_device_offset(surface, &deviceX, &deviceY);
    run.OffsetX = m.x0 + deviceX;
    run.OffsetY = m.y0 + deviceY;
    if (!std::isfinite(run.OffsetX) || !std::isfinite(run.OffsetY))
        return false;
    cairo_surface_flush(surface);
    run.Pixels = cairo_image_surface_get_data(surface);
    run.Stride = cairo_image_surface_get_stride(surface);
    run.Surface = surface;
    return run.Pixels != nullptr;
}

/// The source as the solid colour that Cairo would blend; false for anything but a solid source drawn
/// with OVER.
bool ReadSource(TRun& run)
{
    if (cairo_get_operator(run.Cr) != CAIRO_OPERATOR_OVER)
        return false;
    cairo_pattern_t* pattern = cairo_get_source(run.Cr);
    double r = 0;
    double g = 0;
    double b = 0;
    double a = 0;
    if (cairo_pattern_get_type(pattern) != CAIRO_PATTERN_TYPE_SOLID
        || cairo_pattern_get_rgba(pattern, &r, &g, &b, &a) != CAIRO_STATUS_SUCCESS)
        return false;
    // Cairo keeps each channel premultiplied in 16 bits; pixman blends with their high bytes.
    auto channel = [](double v) { return std::uint32_t(std::floor(std::clamp(v, 0.0, 1.0) * 65535.0 + 0.5)); };
    const std::uint32_t alpha = channel(a);
    run.Clear = alpha <= 0x00FF; // Cairo's test for a clear colour, which draws nothing with OVER
    run.Source
        = TBlender((alpha >> 8) << 24 | (channel(r * a) >> 8) << 16 | (channel(g * a) >> 8) << 8 | channel(b * a) >> 8);
    return true;
}

/// The rectangles of the context's clip taken with the rectangle (in user space). The path and current
/// point, which the clip would consume, are put back, since showing text leaves them as they were; where
/// the path cannot be copied, the clip's own rectangles are given.
cairo_rectangle_list_t* ClipWithin(cairo_t* cr, double x, double y, double width, double height)
{
    const bool hadPoint = cairo_has_current_point(cr);
    cairo_path_t* path = cairo_copy_path(cr);
    cairo_rectangle_list_t* list = nullptr;
    if (path->status == CAIRO_STATUS_SUCCESS) {
        cairo_save(cr);
        cairo_new_path(cr);
        cairo_rectangle(cr, x, y, width, height);
        cairo_clip(cr);
        list = cairo_copy_clip_rectangle_list(cr);
        cairo_restore(cr);
        cairo_append_path(cr, path);
        if (!hadPoint && cairo_has_current_point(cr))
            cairo_new_sub_path(cr);
    } else {
        list = cairo_copy_clip_rectangle_list(cr);
    }
    cairo_path_destroy(path);
    return list;
}

/// The clip as whole pixels of the target, inside its bounds; false for a clip that is not made of them.
bool ReadClip(TRun& run)
{
    const int width = cairo_image_surface_get_width(run.Surface);
    const int height = cairo_image_surface_get_height(run.Surface);
    cairo_rectangle_list_t* list = cairo_copy_clip_rectangle_list(run.Cr);
    if (list->status == CAIRO_STATUS_CLIP_NOT_REPRESENTABLE) {
        // Also what some versions of Cairo answer for an unclipped context: the surface's own bounds make it
        // a list.
        cairo_rectangle_list_destroy(list);
        list = ClipWithin(run.Cr, -run.OffsetX, -run.OffsetY, width, height);
    }
    bool whole = list->status == CAIRO_STATUS_SUCCESS;
    run.Clip.clear();
    run.ClipBounds = {INT_MAX, INT_MAX, INT_MIN, INT_MIN};
    for (int i = 0; whole && i < list->num_rectangles; ++i) {
        const cairo_rectangle_t& r = list->rectangles[i];
        const double x1 = r.x + run.OffsetX;
        const double y1 = r.y + run.OffsetY;
        const double x2 = x1 + r.width;
        const double y2 = y1 + r.height;
        whole = std::floor(x1) == x1 && std::floor(y1) == y1 && std::floor(x2) == x2 && std::floor(y2) == y2;
        const TBox box{int(std::clamp(x1, 0.0, double(width))), int(std::clamp(y1, 0.0, double(height))),
            int(std::clamp(x2, 0.0, double(width))), int(std::clamp(y2, 0.0, double(height)))};
        if (whole && box.X2 > box.X1 && box.Y2 > box.Y1) {
            run.Clip.push_back(box);
            run.ClipBounds = {std::min(run.ClipBounds.X1, box.X1), std::min(run.ClipBounds.Y1, box.Y1),
                std::max(run.ClipBounds.X2, box.X2), std::max(run.ClipBounds.Y2, box.Y2)};
        }
    }
    cairo_rectangle_list_destroy(list);
    return whole;
}

/// The box around the ink of the glyphs placed so far, in Cairo's fixed point (1/256 pixel), and whether
/// some glyph's ink box met the box of those before it.
struct TInkBounds {
    std::int64_t Left = INT64_MAX;
    std::int64_t Top = INT64_MAX;
    std::int64_t Right = INT64_MIN;
    std::int64_t Bottom = INT64_MIN;
    bool Met = false;

    /// Takes in the ink of a glyph whose origin is at the device pixel (x, y); an empty box meets nothing.
    void Add(int x, int y, const TGlyphImage& image)
    {
        const std::int64_t left = std::int64_t(x) * 256 + image.InkLeft;
        const std::int64_t top = std::int64_t(y) * 256 + image.InkTop;
        const std::int64_t right = std::int64_t(x) * 256 + image.InkRight;
        const std::int64_t bottom = std::int64_t(y) * 256 + image.InkBottom;
        if (left != right && top != bottom && right > Left && left < Right && bottom > Top && top < Bottom)
            Met = true;
        Left = std::min(Left, left);
        Top = std::min(Top, top);
        Right = std::max(Right, right);
        Bottom = std::max(Bottom, bottom);
    }
};

/// Placing the glyphs of one run, glyph after glyph.
struct TPlacing {
    TRun& Run;
    TFontGlyphs& Font;
    TBox Clip; ///< The run's clip bounds.
    double Em = 0; ///< The font's size in device pixels: how far outside the clip a glyph may still show.
    TInkBounds Ink;
    bool Far = false; ///< Some glyph lies so far outside the clip that Cairo might drop it.
    // The clip grown by an em on every side.
    double NearLeft = Clip.X1 - Em;
    double NearTop = Clip.Y1 - Em;
    double NearRight = Clip.X2 + Em;
    double NearBottom = Clip.Y2 + Em;

    /// Places the glyph as Cairo does; false when only Cairo may draw the run.
    bool Place(const cairo_glyph_t& glyph)
    {
        const double x = glyph.x + Run.OffsetX;
        const double y = glyph.y + Run.OffsetY;
        if (!std::isfinite(x) || !std::isfinite(y))
            return false;
        const TGlyphImage* image = GlyphImage(Font, glyph.index);
        if (!image || !image->Plain)
            return false;
        if (!IsNear(x, y))
            return ScreenFar(x, y, *image);
        const int originX = RoundOrigin(x);
        const int originY = RoundOrigin(y);
        Ink.Add(originX, originY, *image);
        Keep({image, originX + image->Left, originY + image->Top});
        return true;
    }

    /// Whether the glyph's origin lies within an em of the clip.
    bool IsNear(double x, double y) const { return x >= NearLeft && x <= NearRight && y >= NearTop && y <= NearBottom; }

    /// A glyph far outside the clip shows nothing, and takes no part in the overlap, as long as Cairo drops
    /// it; false for one that would show all the same.
    bool ScreenFar(double x, double y, const TGlyphImage& image)
    {
        const bool distant = std::abs(x) > 1e8 || std::abs(y) > 1e8;
        if (!distant && !image.Coverage.empty()) {
            const TBox& clip = Clip;
            const int left = RoundOrigin(x) + image.Left;
            const int top = RoundOrigin(y) + image.Top;
            if (left < clip.X2 && left + image.Width > clip.X1 && top < clip.Y2 && top + image.Height > clip.Y1)
                return false;
        }
        Far = true;
        return true;
    }

    /// Keeps a placed glyph that inks something inside the clip.
    void Keep(const TPlaced& placed)
    {
        const TBox& clip = Clip;
        const TGlyphImage& image = *placed.Image;
        if (!image.Coverage.empty() && placed.X < clip.X2 && placed.X + image.Width > clip.X1 && placed.Y < clip.Y2
            && placed.Y + image.Height > clip.Y1)
            Run.Placed.push_back(placed);
    }
};

/// The glyphs kept for the context's scaled font, with room made for a run of `count` glyphs: the cache is
/// emptied here, before any of the run's images is taken, when the run might overfill it. Null for a font
/// that only Cairo draws; `em` is set to the font's size in device pixels.
TFontGlyphs* GlyphsForRun(cairo_t* cr, std::size_t count, double& em)
{
    cairo_scaled_font_t* font = cairo_get_scaled_font(cr);
    if (cairo_scaled_font_status(font) != CAIRO_STATUS_SUCCESS)
        return nullptr;
    cairo_matrix_t scale{};
    cairo_scaled_font_get_scale_matrix(font, &scale);
    em = std::min(std::abs(scale.xx), std::abs(scale.yy));
    // Glyphs of such a size go to Cairo anyway; a larger em would also let a blank's place overflow an int.
    if (!(em <= MaxGlyphSide))
        return nullptr;
    if (Cache().GlyphCount + count > MaxGlyphs)
        Cache().Clear();
    return &GlyphsOf(font);
}

/// Each glyph's image where Cairo would put it, and whether Cairo takes the run for overlapping; false
/// when a glyph is one that only Cairo draws, or when something shows while a glyph lies so far outside the
/// clip that Cairo might drop it before it decides on the overlap.
bool PlaceGlyphs(TRun& run, std::span<const cairo_glyph_t> glyphs)
{
    double em = 0;
    TFontGlyphs* font = GlyphsForRun(run.Cr, glyphs.size(), em);
    if (!font)
        return false;
    run.Placed.clear();
    TPlacing placing{run, *font, run.ClipBounds, em};
    for (const cairo_glyph_t& glyph : glyphs)
        if (!placing.Place(glyph))
            return false;
    run.Overlapping = placing.Ink.Met;
    return !placing.Far || run.Placed.empty();
}

} // namespace

bool PaintGlyphs(cairo_t* cr, std::span<const cairo_glyph_t> glyphs)
{
    if (cairo_status(cr) != CAIRO_STATUS_SUCCESS)
        return false;
    thread_local TRun run; // keeps the room of its vectors from run to run
    run.Cr = cr;
    if (!ReadTarget(run) || !ReadSource(run))
        return false;
    if (run.Clear || glyphs.empty())
        return true;
    if (!ReadClip(run) || !PlaceGlyphs(run, glyphs))
        return false;
    if (!run.Placed.empty()) {
        Blend(run);
        Flush(run);
        cairo_surface_mark_dirty(run.Surface);
    }
    return true;
}

std::size_t PaintedGlyphCount()
{
    return Cache().GlyphCount;
}

void ClearPaintedGlyphs()
{
    Cache().Clear();
}

} // namespace fw::drawing
