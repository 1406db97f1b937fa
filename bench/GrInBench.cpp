// Measures text through the graphic interface as formatting and painting use it: 50,000 runs of made-up
// prose, each laid out once and asked for ten prefix widths, then asked for its glyph edges and caret
// positions, plain and justified, and for the metrics of its font. Prints the times.

#include "framework/drawing/fwBitmap.h"
#include "graphics/fmxQXGrInFM.h"

#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

using namespace folian;

namespace {

constexpr int RunCount = 50000;
constexpr int Prefixes = 10;

std::vector<std::u16string> MakeRuns()
{
    std::uint64_t state = 42;
    auto next = [&state] {
        state = state * 6364136223846793005ULL + 1442695040888963407ULL;
        return std::uint32_t(state >> 33);
    };
    std::vector<std::u16string> words;
    for (int i = 0; i < 3000; ++i) {
        std::u16string w;
        const int length = 2 + int(next() % 9);
        for (int k = 0; k < length; ++k)
            w += char16_t(u'a' + next() % 26);
        words.push_back(w);
    }
    std::vector<std::u16string> runs;
    for (int r = 0; r < RunCount; ++r) {
        std::u16string run;
        const int count = 6 + int(next() % 10);
        for (int k = 0; k < count; ++k) {
            if (k > 0)
                run += u' ';
            // Zipf-like: small indexes are much more frequent.
            const double u = (next() % 10000) / 10000.0;
            // Cubing u, which lies in [0, 1), crowds the picks towards the front: u = 0.5 gives
            // index 2999 * 0.125 = 374, so half of the picks fall on the first 375 of the 3,000
            // words.
            run += words[std::size_t(double(words.size() - 1) * u * u * u)];
        }
        runs.push_back(run);
    }
    return runs;
}

template <class F> double Milliseconds(F f)
{
    const auto start = std::chrono::steady_clock::now();
    f();
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

} // namespace

int main()
{
    const std::vector<std::u16string> runs = MakeRuns();
    std::size_t characters = 0;
    for (const auto& r : runs)
        characters += r.size();

    fw::TBitmap bitmap(16, 16);
    bitmap.Canvas().Font() = fw::TFont(u"Liberation Serif", 16);
    TQXFMXGraphicInterface gi;
    auto qx = gi.InitDrawing(&bitmap.Canvas(), false);
    // Collects a value from each measured step and decides the exit code at the end, so that the
    // compiler can't drop the work as unused.
    double sink = 0;

    auto prefixes = [&] {
        for (const auto& run : runs) {
            // One layout serves all ten prefixes of the run and is handed to TextDone before the
            // next run gets its own.
            TQXTextDrawInfo layout = gi.TextInit(qx.get(), run.c_str(), int(run.size()), false, false, 0, 0);
            // Prefix p covers size * p / 10 characters, rounded down: 5, 11, 17 and so on up to 57
            // for a run of 57. Runs have at least 17 characters, so no prefix is empty, and the
            // last is the whole run.
            for (int p = 1; p <= Prefixes; ++p)
                sink += gi.TextSizeBasic(qx.get(), run.c_str(), int(run.size()) * p / Prefixes, false, layout).Width;
            gi.TextDone(qx.get(), layout);
        }
    };
    // The order matters: the first call meets the runs fresh, and the second repeats the same work
    // with whatever the first left cached.
    const double cold = Milliseconds(prefixes);
    const double warm = Milliseconds(prefixes);

    std::vector<float> carets;
    auto positions = [&](int spaces, float extra) {
        for (const auto& run : runs) {
            const int n = int(run.size());
            auto data = gi.GetGlyphDX(qx.get(), run.c_str(), n, spaces, extra, false, false, true, true, -1, -1);
            // The element read below is carets[n], so n elements would be too few. The vector
            // lives outside the loop to reuse its memory from run to run.
            carets.resize(std::size_t(n) + 2);
            gi.GetCaretPositions(qx.get(), run.c_str(), n, spaces, extra, false, false, carets.data(), -1, -1);
            sink += data->PXR.back() + carets[std::size_t(n)];
        }
    };
    const double plain = Milliseconds([&] { positions(0, 0); });
    // A run has at least six words and so five spaces, which leaves room for the three passed
    // here.
    const double justified = Milliseconds([&] { positions(3, 12); });

    // Formatting asks for the metrics of the current font once per run.
    const double metrics = Milliseconds([&] {
        TQXFMXTextMetric tm;
        TQXFMXOutlineTextmetric otm;
        for (int r = 0; r < RunCount; ++r) {
            gi.GetTextMetrics(qx.get(), tm, nullptr);
            gi.GetOutlineTextMetrics(qx.get(), sizeof otm, &otm, nullptr);
            sink += tm.tmAscent + otm.otmsUnderscoreSize;
        }
    });
    // Ownership of qx is given up here, so the measurements that use it have to come before.
    gi.DoneDrawing(std::move(qx), false);

    std::printf("%d runs, %zu characters\n", RunCount, characters);
    std::printf("TextInit + %d TextSizeBasic + TextDone: %.0f ms cold, %.0f ms warm\n", Prefixes, cold, warm);
    std::printf("GetGlyphDX + GetCaretPositions: %.0f ms plain, %.0f ms justified\n", plain, justified);
    std::printf("GetTextMetrics + GetOutlineTextMetrics: %.0f ms\n", metrics);
    return sink == 0.5 ? 1 : 0;
}
