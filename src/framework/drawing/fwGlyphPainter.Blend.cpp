#include "framework/drawing/fwGlyphPainter.Blend.h"

#include <algorithm>
#include <cstring>
#include <utility>

#if defined(__x86_64__)
#include <immintrin.h>
#endif

namespace fw::drawing {

namespace {

/// Opaque black, the usual colour of text, takes the same arithmetic with the terms that are zero for it
/// left out (and its sums cannot pass 255); any other opaque colour is stored where coverage is full.
enum TColorKind : std::uint8_t { ckBlack, ckOpaque, ckTranslucent };

constexpr std::uint32_t OpaqueBlack = 0xFF000000;

// ---- One pixel at a time, two channels in each half of a word ----

constexpr std::uint32_t RedBlue = 0x00FF00FF;

constexpr std::uint32_t MultiplyChannels(std::uint32_t x, std::uint32_t a)
{
    std::uint32_t rb = (x & RedBlue) * a + 0x00800080;
    rb = ((rb + ((rb >> 8) & RedBlue)) >> 8) & RedBlue;
    std::uint32_t ag = ((x >> 8) & RedBlue) * a + 0x00800080;
    ag = (ag + ((ag >> 8) & RedBlue)) & ~RedBlue;
    return rb | ag;
}

constexpr std::uint32_t AddChannelsSaturating(std::uint32_t x, std::uint32_t y)
{
    std::uint32_t rb = (x & RedBlue) + (y & RedBlue);
    rb |= 0x01000100 - ((rb >> 8) & RedBlue);
    std::uint32_t ag = ((x >> 8) & RedBlue) + ((y >> 8) & RedBlue);
    ag |= 0x01000100 - ((ag >> 8) & RedBlue);
    return (rb & RedBlue) | ((ag & RedBlue) << 8);
}

constexpr std::uint32_t Over(std::uint32_t source, std::uint32_t dest)
{
    return AddChannelsSaturating(MultiplyChannels(dest, 255 - (source >> 24)), source);
}

constexpr std::uint32_t BlendPixel(std::uint32_t color, bool opaque, std::uint32_t coverage, std::uint32_t dest)
{
    if (coverage == 0)
        return dest;
    if (coverage == 0xFF)
        return opaque ? color : Over(color, dest);
    return Over(MultiplyChannels(color, coverage), dest);
}

// ---- The walk that every way shares ----
//
// A way of blending is a type made from the colour, with `Four(to, coverage)` and `Eight(to, coverage)`,
// which blend four or eight pixels whose coverage is not all zero (nor, for an opaque colour, all full),
// and `FillFour(to)` and `Fill(to)`, which store the colour over four or eight.

template <class TWay, TColorKind Kind> void BlendFour(const TWay& way, unsigned char* to, std::uint32_t coverage)
{
    if (coverage == 0)
        return;
    if (Kind != ckTranslucent && coverage == 0xFFFFFFFF)
        way.FillFour(to);
    else
        way.template Four<Kind == ckBlack>(to, coverage);
}

/// The walk goes down columns of 8, then 4, then single pixels, so that the row's set-up is made once for a
/// column rather than once for each row of a glyph only a block or two wide.
template <class TWay, TColorKind Kind> void Walk(const TWay& way, std::uint32_t color, const TBlendJob& job)
{
    const TPixelRect& target = job.Target;
    const std::uint8_t* coverage = job.Coverage;
    const std::ptrdiff_t coverageStride = job.CoverageStride;
    const int width = target.Width;
    const int height = target.Height;
    const std::ptrdiff_t stride = target.Stride;
    int x = 0;
    for (; x + 8 <= width; x += 8) {
        unsigned char* row = target.Pixels + std::ptrdiff_t(x) * 4;
        const std::uint8_t* from = coverage + x;
        for (int y = 0; y < height; ++y, row += stride, from += coverageStride) {
            std::uint64_t eight = 0;
            std::memcpy(&eight, from, sizeof eight);
            if (eight == 0)
                continue;
            if (Kind != ckTranslucent && eight == ~std::uint64_t(0))
                way.Fill(row);
            else
                way.template Eight<Kind>(row, eight);
        }
    }
    if (x + 4 <= width) {
        unsigned char* row = target.Pixels + std::ptrdiff_t(x) * 4;
        const std::uint8_t* from = coverage + x;
        for (int y = 0; y < height; ++y, row += stride, from += coverageStride) {
            std::uint32_t four = 0;
            std::memcpy(&four, from, sizeof four);
            BlendFour<TWay, Kind>(way, row, four);
        }
        x += 4;
    }
    for (; x < width; ++x) {
        unsigned char* row = target.Pixels + std::ptrdiff_t(x) * 4;
        const std::uint8_t* from = coverage + x;
        for (int y = 0; y < height; ++y, row += stride, from += coverageStride) {
            std::uint32_t pixel = 0;
            std::memcpy(&pixel, row, sizeof pixel);
            pixel = BlendPixel(color, Kind != ckTranslucent, *from, pixel);
            std::memcpy(row, &pixel, sizeof pixel);
        }
    }
}

// ---- Portable: the compiler's vectors, four pixels in two planes of 16-bit lanes ----
//
// The low byte of each pair of channels (blue and red) and the high one (green and alpha), so that pixel i
// has lanes 2i and 2i + 1 of each.

using TPixelBytes = std::uint8_t __attribute__((vector_size(16)));
using TPixelWords = std::uint16_t __attribute__((vector_size(16)));

class TPortableWay {
public:
    explicit TPortableWay(std::uint32_t color) : FColor(color)
    {
        std::uint8_t bytes[4];
        std::memcpy(bytes, &color, sizeof bytes);
        for (std::size_t i = 0; i < 8; ++i) {
            FLow[i] = bytes[i % 2 * 2];
            FHigh[i] = bytes[i % 2 * 2 + 1];
        }
    }

    template <bool Black> void Four(unsigned char* to, std::uint32_t four) const
    {
        using TFour = std::uint32_t __attribute__((vector_size(16)));
        TPixelBytes m = reinterpret_cast<TPixelBytes>(TFour{four, 0, 0, 0});
        m = __builtin_shufflevector(m, m, 0, 0, 1, 1, 2, 2, 3, 3, 4, 4, 5, 5, 6, 6, 7, 7);
        m = __builtin_shufflevector(m, m, 0, 1, 0, 1, 2, 3, 2, 3, 4, 5, 4, 5, 6, 7, 6, 7);
        const TPixelWords coverage = reinterpret_cast<TPixelWords>(m) & 0xFF;
        TPixelWords pairs{};
        std::memcpy(&pairs, to, sizeof pairs);
        TPixelWords low = pairs & 0xFF;
        TPixelWords high = pairs >> 8;
        if constexpr (Black) {
            constexpr TPixelWords alphaLanes{0, 0xFFFF, 0, 0xFFFF, 0, 0xFFFF, 0, 0xFFFF};
            const TPixelWords uncovered = 255 - coverage;
            low = Multiply(low, uncovered);
            high = Multiply(high, uncovered) + (coverage & alphaLanes);
        } else {
            const TPixelWords inkedLow = Multiply(FLow, coverage);
            const TPixelWords inkedHigh = Multiply(FHigh, coverage);
            const TPixelWords uncovered = 255 - __builtin_shufflevector(inkedHigh, inkedHigh, 1, 1, 3, 3, 5, 5, 7, 7);
            low = inkedLow + Multiply(low, uncovered);
            high = inkedHigh + Multiply(high, uncovered);
            low = low > 255 ? TPixelWords{} + 255 : low;
            high = high > 255 ? TPixelWords{} + 255 : high;
        }
        pairs = low | high << 8;
        std::memcpy(to, &pairs, sizeof pairs);
    }

    template <TColorKind Kind> void Eight(unsigned char* to, std::uint64_t eight) const
    {
        BlendFour<TPortableWay, Kind>(*this, to, std::uint32_t(eight));
        BlendFour<TPortableWay, Kind>(*this, to + 16, std::uint32_t(eight >> 32));
    }

    void FillFour(unsigned char* to) const
    {
        for (std::size_t i = 0; i < 16; i += sizeof FColor)
            std::memcpy(to + i, &FColor, sizeof FColor);
    }

    void Fill(unsigned char* to) const
    {
        FillFour(to);
        FillFour(to + 16);
    }

private:
    /// x * a / 255, rounded to the nearest, in each lane.
    static TPixelWords Multiply(TPixelWords x, TPixelWords a)
    {
        const TPixelWords t = x * a + 0x80;
        return (t + (t >> 8)) >> 8;
    }

    std::uint32_t FColor = 0;
    TPixelWords FLow = {};
    TPixelWords FHigh = {};
};

template <TColorKind Kind> void PortableKernel(std::uint32_t color, std::span<const TBlendJob> jobs)
{
    const TPortableWay way(color);
    for (const TBlendJob& job : jobs)
        Walk<TPortableWay, Kind>(way, color, job);
}

#if defined(__x86_64__)

// ---- SSE2: four pixels a register, widened to 16-bit channels two pixels at a time ----
//
// x * a / 255 rounded is (x * a + 128) * 257 >> 16, the same value for every x and a of 8 bits; the
// packing back to bytes saturates the sums at 255.

class TSse2Way {
public:
    explicit TSse2Way(std::uint32_t color)
        : FColor(_mm_set1_epi32(int(color))), FColorWords(_mm_unpacklo_epi8(FColor, _mm_setzero_si128()))
    {
    }

    template <bool Black> void Four(unsigned char* to, std::uint32_t four) const
    {
        __m128i coverage = _mm_cvtsi32_si128(int(four));
        coverage = _mm_unpacklo_epi8(coverage, coverage);
        coverage = _mm_unpacklo_epi16(coverage, coverage);
        __m128i* at = reinterpret_cast<__m128i*>(to);
        _mm_storeu_si128(at, Blend<Black>(_mm_loadu_si128(at), coverage));
    }

    template <TColorKind Kind> void Eight(unsigned char* to, std::uint64_t eight) const
    {
        BlendFour<TSse2Way, Kind>(*this, to, std::uint32_t(eight));
        BlendFour<TSse2Way, Kind>(*this, to + 16, std::uint32_t(eight >> 32));
    }

    void FillFour(unsigned char* to) const { _mm_storeu_si128(reinterpret_cast<__m128i*>(to), FColor); }

    void Fill(unsigned char* to) const
    {
        FillFour(to);
        FillFour(to + 16);
    }

    /// Four pixels through their coverage, which stands in each of a pixel's four bytes.
    template <bool Black> __m128i Blend(__m128i dest, __m128i coverage) const
    {
        const __m128i zero = _mm_setzero_si128();
        if constexpr (Black) {
            const __m128i uncovered = _mm_xor_si128(coverage, _mm_set1_epi32(-1));
            const __m128i low = Multiply(_mm_unpacklo_epi8(dest, zero), _mm_unpacklo_epi8(uncovered, zero));
            const __m128i high = Multiply(_mm_unpackhi_epi8(dest, zero), _mm_unpackhi_epi8(uncovered, zero));
            const __m128i alpha = _mm_and_si128(coverage, _mm_set1_epi32(int(OpaqueBlack)));
            return _mm_add_epi8(_mm_packus_epi16(low, high), alpha);
        } else {
            const __m128i inkedLow = Multiply(FColorWords, _mm_unpacklo_epi8(coverage, zero));
            const __m128i inkedHigh = Multiply(FColorWords, _mm_unpackhi_epi8(coverage, zero));
            const __m128i low = _mm_add_epi16(inkedLow, Multiply(_mm_unpacklo_epi8(dest, zero), Uncovered(inkedLow)));
            const __m128i high
                = _mm_add_epi16(inkedHigh, Multiply(_mm_unpackhi_epi8(dest, zero), Uncovered(inkedHigh)));
            return _mm_packus_epi16(low, high);
        }
    }

private:
    static __m128i Multiply(__m128i x, __m128i a)
    {
        const __m128i t = _mm_add_epi16(_mm_mullo_epi16(x, a), _mm_set1_epi16(0x80));
        return _mm_mulhi_epu16(t, _mm_set1_epi16(0x101));
    }

    /// 255 less each pixel's alpha, in all four of its lanes.
    static __m128i Uncovered(__m128i words)
    {
        const __m128i alpha = _mm_shufflehi_epi16(_mm_shufflelo_epi16(words, 0xFF), 0xFF);
        return _mm_sub_epi16(_mm_set1_epi16(0xFF), alpha);
    }

    __m128i FColor;
    __m128i FColorWords; ///< The colour's channels in 16-bit lanes, for two pixels.
};

template <TColorKind Kind> void Sse2Kernel(std::uint32_t color, std::span<const TBlendJob> jobs)
{
    const TSse2Way way(color);
    for (const TBlendJob& job : jobs)
        Walk<TSse2Way, Kind>(way, color, job);
}

// ---- AVX2: eight pixels a register, as SSE2 does four in each half ----

#define FW_AVX2 __attribute__((target("avx2")))

class TAvx2Way {
public:
    FW_AVX2 explicit TAvx2Way(std::uint32_t color)
        : FFour(color)
        , FColor(_mm256_set1_epi32(int(color)))
        , FColorWords(_mm256_unpacklo_epi8(FColor, _mm256_setzero_si256()))
    {
    }

    template <bool Black> FW_AVX2 void Four(unsigned char* to, std::uint32_t four) const
    {
        FFour.Four<Black>(to, four);
    }

    template <TColorKind Kind> FW_AVX2 void Eight(unsigned char* to, std::uint64_t eight) const
    {
        const __m256i spread = _mm256_setr_epi8(0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2, 2, 3, 3, 3, 3, //
            4, 4, 4, 4, 5, 5, 5, 5, 6, 6, 6, 6, 7, 7, 7, 7);
        const __m256i coverage
            = _mm256_shuffle_epi8(_mm256_broadcastq_epi64(_mm_cvtsi64_si128(static_cast<long long>(eight))), spread);
        __m256i* at = reinterpret_cast<__m256i*>(to);
        _mm256_storeu_si256(at, Blend<Kind == ckBlack>(_mm256_loadu_si256(at), coverage));
    }

    FW_AVX2 void FillFour(unsigned char* to) const { FFour.FillFour(to); }

    FW_AVX2 void Fill(unsigned char* to) const { _mm256_storeu_si256(reinterpret_cast<__m256i*>(to), FColor); }

private:
    template <bool Black> FW_AVX2 __m256i Blend(__m256i dest, __m256i coverage) const
    {
        const __m256i zero = _mm256_setzero_si256();
        if constexpr (Black) {
            const __m256i uncovered = _mm256_xor_si256(coverage, _mm256_set1_epi32(-1));
            const __m256i low = Multiply(_mm256_unpacklo_epi8(dest, zero), _mm256_unpacklo_epi8(uncovered, zero));
            const __m256i high = Multiply(_mm256_unpackhi_epi8(dest, zero), _mm256_unpackhi_epi8(uncovered, zero));
            const __m256i alpha = _mm256_and_si256(coverage, _mm256_set1_epi32(int(OpaqueBlack)));
            return _mm256_add_epi8(_mm256_packus_epi16(low, high), alpha);
        } else {
            const __m256i inkedLow = Multiply(FColorWords, _mm256_unpacklo_epi8(coverage, zero));
            const __m256i inkedHigh = Multiply(FColorWords, _mm256_unpackhi_epi8(coverage, zero));
            const __m256i low
                = _mm256_add_epi16(inkedLow, Multiply(_mm256_unpacklo_epi8(dest, zero), Uncovered(inkedLow)));
            const __m256i high
                = _mm256_add_epi16(inkedHigh, Multiply(_mm256_unpackhi_epi8(dest, zero), Uncovered(inkedHigh)));
            return _mm256_packus_epi16(low, high);
        }
    }

    static FW_AVX2 __m256i Multiply(__m256i x, __m256i a)
    {
        const __m256i t = _mm256_add_epi16(_mm256_mullo_epi16(x, a), _mm256_set1_epi16(0x80));
        return _mm256_mulhi_epu16(t, _mm256_set1_epi16(0x101));
    }

    static FW_AVX2 __m256i Uncovered(__m256i words)
    {
        const __m256i alpha = _mm256_shufflehi_epi16(_mm256_shufflelo_epi16(words, 0xFF), 0xFF);
        return _mm256_sub_epi16(_mm256_set1_epi16(0xFF), alpha);
    }

    TSse2Way FFour;
    __m256i FColor;
    __m256i FColorWords; ///< The colour's channels in 16-bit lanes, for two pixels in each half.
};

// Flattened, so that the walk and its way are compiled into the one function that may use AVX2.
template <TColorKind Kind>
FW_AVX2 __attribute__((flatten)) void Avx2Kernel(std::uint32_t color, std::span<const TBlendJob> jobs)
{
    const TAvx2Way way(color);
    for (const TBlendJob& job : jobs)
        Walk<TAvx2Way, Kind>(way, color, job);
}

#undef FW_AVX2

#endif

/// The processor is asked once.
TBlendPath WidestPath()
{
    static const TBlendPath widest = [] {
#if defined(__x86_64__)
        __builtin_cpu_init();
        return __builtin_cpu_supports("avx2") ? bpAVX2 : bpSSE2;
#else
        return bpPortable;
#endif
    }();
    return widest;
}

TBlendPath& CurrentPath()
{
    static TBlendPath path = WidestPath();
    return path;
}

} // namespace

bool CanBlendBy(TBlendPath path)
{
    return path == bpPortable || (path <= WidestPath() && path <= bpAVX2);
}

TBlendPath SetBlendPath(TBlendPath path)
{
    return std::exchange(CurrentPath(), CanBlendBy(path) ? path : bpPortable);
}

void AddCoverage(std::uint8_t* to, const std::uint8_t* from, int count)
{
    int i = 0;
#if defined(__x86_64__)
    for (; i + 16 <= count; i += 16) {
        auto* at = reinterpret_cast<__m128i*>(to + i);
        _mm_storeu_si128(
            at, _mm_adds_epu8(_mm_loadu_si128(at), _mm_loadu_si128(reinterpret_cast<const __m128i*>(from + i))));
    }
    if (i + 8 <= count) {
        auto* at = reinterpret_cast<__m128i*>(to + i);
        _mm_storel_epi64(
            at, _mm_adds_epu8(_mm_loadl_epi64(at), _mm_loadl_epi64(reinterpret_cast<const __m128i*>(from + i))));
        i += 8;
    }
    if (i + 4 <= count) {
        std::int32_t a = 0;
        std::int32_t b = 0;
        std::memcpy(&a, to + i, sizeof a);
        std::memcpy(&b, from + i, sizeof b);
        a = _mm_cvtsi128_si32(_mm_adds_epu8(_mm_cvtsi32_si128(a), _mm_cvtsi32_si128(b)));
        std::memcpy(to + i, &a, sizeof a);
        i += 4;
    }
#endif
    for (; i < count; ++i)
        to[i] = std::uint8_t(std::min(255, to[i] + from[i]));
}

TBlender::TBlender(std::uint32_t color) : FColor(color)
{
    const TColorKind kind = color == OpaqueBlack ? ckBlack : color >> 24 == 0xFF ? ckOpaque : ckTranslucent;
    using TKernels = TKernel[3];
    static constexpr TKernels portable{
        PortableKernel<ckBlack>, PortableKernel<ckOpaque>, PortableKernel<ckTranslucent>};
#if defined(__x86_64__)
    static constexpr TKernels sse2{Sse2Kernel<ckBlack>, Sse2Kernel<ckOpaque>, Sse2Kernel<ckTranslucent>};
    static constexpr TKernels avx2{Avx2Kernel<ckBlack>, Avx2Kernel<ckOpaque>, Avx2Kernel<ckTranslucent>};
    switch (CurrentPath()) {
    case bpAVX2:
        FKernel = avx2[kind];
        return;
    case bpSSE2:
        FKernel = sse2[kind];
        return;
    case bpPortable:
        break;
    }
#endif
    FKernel = portable[kind];
}

} // namespace fw::drawing
