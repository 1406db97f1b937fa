// Measures a report field's float format, "[green]#,##0.00;[red]-#,##0.00;[gray]0", parsed once and
// applied to 1,000,000 values (the text and the colour of each), against ICU's DecimalFormat with the
// same pattern ("#,##0.00;-#,##0.00"; ICU has no zero section) writing the same values. Prints the
// fastest of five runs of each and their ratio, and checks that both write the same text for the values
// that do not round to zero.

#include "BenchTiming.h"
#include "report/visuals/fmxQXReportValueFormat.h"

#include <unicode/dcfmtsym.h>
#include <unicode/decimfmt.h>
#include <unicode/locid.h>

#include <cstdio>
#include <memory>
#include <vector>

using namespace tabulon;
using folian::bench::FastestMs;

namespace {

constexpr int ValueCount = 1000000;

std::vector<double> Values()
{
    std::vector<double> values;
    values.reserve(ValueCount);
    std::uint64_t state = 88172645463325252ULL;
    for (int i = 0; i < ValueCount; ++i) {
        state ^= state << 13;
        state ^= state >> 7;
        state ^= state << 17;
        // Amounts from -10^7 to 10^7 with cents, and a few that round to zero.
        const double v = double(std::int64_t(state % 2000000001) - 1000000000) / 100;
        values.push_back(i % 50 == 0 ? v * 1e-12 : v);
    }
    return values;
}

} // namespace

int main()
{
    const std::vector<double> values = Values();
    const TQXReportFloatFormat ours(u"[green]#,##0.00;[red]-#,##0.00;[gray]0", fw::TFormatSettings());
    if (!ours.Valid)
        return 1;

    UErrorCode status = U_ZERO_ERROR;
    auto symbols = std::make_unique<icu::DecimalFormatSymbols>(icu::Locale("en_US"), status);
    icu::DecimalFormat icu(u"#,##0.00;-#,##0.00", symbols.release(), status);
    icu.setRoundingMode(icu::DecimalFormat::kRoundHalfUp);
    if (U_FAILURE(status))
        return 1;

    std::size_t ourChars = 0;
    std::uint64_t colours = 0;
    const double oursMs = FastestMs([&] {
        ourChars = 0;
        for (double v : values) {
            fw::TAlphaColor color = 0;
            ourChars += ours.Format(v, color).size();
            colours += color & 0xFF;
        }
    });
    std::size_t icuChars = 0;
    const double icuMs = FastestMs([&] {
        icuChars = 0;
        for (double v : values) {
            icu::UnicodeString out;
            icu.format(v, out);
            icuChars += std::size_t(out.length());
        }
    });

    int differences = 0;
    for (double v : values) {
        fw::TAlphaColor color = 0;
        const fw::UnicodeString text = ours.Format(v, color);
        icu::UnicodeString out;
        icu.format(v, out);
        if (text != u"0" && text != fw::UnicodeView(out.getBuffer(), std::size_t(out.length())))
            ++differences;
    }
    std::printf("value format: ours %.1f ms, ICU DecimalFormat %.1f ms, ratio %.2f (at most 2); %zu and %zu "
                "characters, %d texts differ\n",
        oursMs, icuMs, oursMs / icuMs, ourChars, icuChars, differences);
    return differences == 0 && colours != 0 ? 0 : 1;
}
