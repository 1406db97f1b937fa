#pragma once

// Internal to the drawing folder: a solid colour blended through 8-bit coverage onto 32-bit premultiplied
// pixels with the operator OVER, byte for byte as pixman blends it (x * a / 255 rounded to the nearest,
// sums saturating at 255).
//
// Coverage is blended by the widest way the processor offers: 8 pixels at a time with AVX2, where the
// processor reports it at run time; 4 at a time with SSE2, which every x86-64 processor has; and, on other
// machines, 4 at a time in the compiler's portable vectors. Coverage that is zero is skipped 8 bytes at a
// time, and full coverage of an opaque colour is a plain store.

#include <cstddef>
#include <cstdint>
#include <span>

namespace fw::drawing {

/// The ways of blending. Every one leaves the same bytes; the widest that the machine can take is used
/// unless a test asks for another.
enum TBlendPath : std::uint8_t { bpPortable, bpSSE2, bpAVX2 };

/// Whether this build, on this processor, can blend by `path`.
bool CanBlendBy(TBlendPath path);

/// Blends by `path` from now on, or by the portable path where the machine cannot take it; returns the path
/// used before. For tests.
TBlendPath SetBlendPath(TBlendPath path);

/// to[i] + from[i], at most 255, for i below `count`: coverage summed as a mask of several glyphs sums it.
void AddCoverage(std::uint8_t* to, const std::uint8_t* from, int count);

/// A rectangle of 32-bit pixels, rows `Stride` bytes apart.
struct TPixelRect {
    unsigned char* Pixels = nullptr; ///< The rectangle's top-left pixel.
    std::ptrdiff_t Stride = 0;
    int Width = 0;
    int Height = 0;
};

/// Coverage to blend onto a rectangle of pixels: one byte a pixel, as wide and as high as the rectangle, rows
/// `CoverageStride` bytes apart.
struct TBlendJob {
    TPixelRect Target;
    const std::uint8_t* Coverage = nullptr;
    std::ptrdiff_t CoverageStride = 0;
};

/// A solid colour, premultiplied ARGB in native byte order, made ready to blend by the path in use when it
/// was made.
class TBlender {
public:
    explicit TBlender(std::uint32_t color = 0);

    std::uint32_t Color() const { return FColor; }

    /// Blends the colour through each job's coverage onto its pixels, one job after another.
    void Blend(std::span<const TBlendJob> jobs) const { FKernel(FColor, jobs); }

private:
    using TKernel = void (*)(std::uint32_t, std::span<const TBlendJob>);

    std::uint32_t FColor = 0;
    TKernel FKernel = nullptr;
};

} // namespace fw::drawing
