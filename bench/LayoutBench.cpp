// Lays out 50,000 runs of prose (about 3.6 million characters) and asks each for ten prefix widths:
// once with empty word caches, once with warm ones, and beside that with a plain PangoLayout for
// each run asked the same. Prints the times (the fastest of three tries) and the ratios.

#include "framework/drawing/fwTextEngine.h"
#include "framework/drawing/fwTextLayout.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

using namespace fw;

namespace {

constexpr int RunCount = 50000;
// Also the divisor of the run length, so the last prefix is the whole run.
constexpr int Prefixes = 10;

// A linear congruential generator written out here, so that one seed gives one sequence whatever
// standard library the program is built with.
class TRandom {
public:
    explicit TRandom(std::uint64_t seed) : FState(seed) { }
    std::uint32_t Next()
    {
        // Unsigned arithmetic wraps modulo 2 to the 64th, which the recurrence relies on. The
        // shift drops the low bits, whose periods are short, and leaves 31 bits: 0 to 2147483647.
        FState = FState * 6364136223846793005ULL + 1442695040888963407ULL;
        return std::uint32_t(FState >> 33);
    }
    // Dividing by 2 to the 31st, one more than the largest draw, keeps the result at 0 or above
    // and below 1.
    double Unit() { return Next() / 2147483648.0; }

private:
    std::uint64_t FState;
};

/// A vocabulary of made-up words drawn with Zipf frequencies, so that a few words are very common and
/// most are rare, as in prose.
class TVocabulary {
public:
    // Words are not checked for duplicates, so fewer than `size` different ones may come out.
    TVocabulary(int size, TRandom& random)
    {
        static const char* onsets[] = {"b", "c", "d", "f", "g", "h", "l", "m", "n", "p", "r", "s", "t", "v", "w", "th",
            "st", "tr", "pl", "gr", "ch", "sh", "qu", "fl", "fr", "k", "y", "j", "z", "wh"};
        static const char* vowels[] = {"a", "e", "i", "o", "u", "ea", "ou", "ai", "ie", "y", "oo", "e", "a"};
        static const char* codas[] = {"", "", "n", "r", "s", "t", "nd", "ll", "ng", "ck", "ff", "st", "m", "x", "ght"};
        for (int i = 0; i < size; ++i) {
            std::string w;
            // The first hundred words, which are the likeliest to be drawn, get one or two
            // syllables, the later ones one to four.
            const int syllables = 1 + int(random.Next() % (i < 100 ? 2 : 4));
            for (int s = 0; s < syllables; ++s) {
                w += onsets[random.Next() % std::size(onsets)];
                w += vowels[random.Next() % std::size(vowels)];
                w += codas[random.Next() % std::size(codas)];
            }
            FWords.push_back(w);
            // Word i has the weight 1 / (i + 1), so the running totals are 1, 1.5, 1.833 and so
            // on. They only grow, as the binary search in `Draw` requires.
            FTotal += 1.0 / (i + 1);
            FCumulative.push_back(FTotal);
        }
    }

    const std::string& Draw(TRandom& random) const
    {
        // With three words the total is 1.833: a `Unit` of 0.6 gives 1.1, the first running total
        // not below it is 1.5, and the second word is drawn. There must be at least one word.
        const double at = random.Unit() * FTotal;
        auto it = std::lower_bound(FCumulative.begin(), FCumulative.end(), at);
        return FWords[std::size_t(
            std::min<std::ptrdiff_t>(it - FCumulative.begin(), std::ptrdiff_t(FWords.size()) - 1))];
    }

private:
    std::vector<std::string> FWords;
    std::vector<double> FCumulative;
    double FTotal = 0;
};

std::vector<std::string> MakeRuns()
{
    // The seed is fixed, and the vocabulary and the text draw from the one generator in turn, so a
    // change to either changes the text that is measured.
    TRandom random(20240601);
    TVocabulary vocabulary(12000, random);
    std::vector<std::string> runs;
    // Kept across runs, as a sentence may go on past the end of one.
    bool sentenceStart = true;
    while (int(runs.size()) < RunCount) {
        std::string run;
        // A target of 56 to 80 characters. Only whole words are added, so a run may end a little
        // above it.
        const std::size_t target = 56 + random.Next() % 25;
        while (run.size() < target) {
            std::string word = vocabulary.Draw(random);
            // Every onset starts with a lower-case ASCII letter, so the subtraction yields its
            // capital.
            if (sentenceStart)
                word[0] = char(word[0] - 'a' + 'A');
            sentenceStart = false;
            // About one word in twenty ends a sentence and one in twenty takes a comma. The flag
            // is cleared before this, so that a full stop can set it for the next word.
            const unsigned mark = random.Next() % 20;
            if (mark == 0) {
                word += '.';
                sentenceStart = true;
            } else if (mark == 1) {
                word += ',';
            }
            if (!run.empty())
                run += ' ';
            run += word;
        }
        runs.push_back(run);
    }
    return runs;
}

double Milliseconds(std::chrono::steady_clock::time_point since)
{
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - since).count();
}

} // namespace

int main()
{
    const auto runs = MakeRuns();
    std::vector<std::u16string> texts;
    std::size_t characters = 0;
    for (const auto& run : runs) {
        // Widens byte by byte, which is correct only because the text is pure ASCII. Both forms of
        // a run then have the same length and are cut at the same places.
        texts.emplace_back(run.begin(), run.end());
        characters += run.size();
    }
    const TFont font(u"Liberation Sans", 13);
    const PangoFontDescription* description = font.Face().Description;
    PangoContext* context = drawing::TEngine::Get().Context(false);
    // Collects the measured widths so that the compiler cannot drop the work as unused; the sum
    // itself has no meaning.
    double sink = 0;

    auto plain = [&](bool prefixes) {
        const auto start = std::chrono::steady_clock::now();
        for (const auto& run : runs) {
            PangoLayout* layout = pango_layout_new(context);
            pango_layout_set_font_description(layout, description);
            pango_layout_set_text(layout, run.data(), int(run.size()));
            if (prefixes) {
                PangoLayoutLine* line = pango_layout_get_line_readonly(layout, 0);
                for (int i = 1; i <= Prefixes; ++i) {
                    int x = 0;
                    // A run of 72 characters is asked at 7, 14, 21 and so on up to 72. Pango
                    // counts in bytes, which here equal characters.
                    pango_layout_line_index_to_x(line, int(run.size()) * i / Prefixes, 0, &x);
                    sink += x;
                }
            } else {
                int width = 0;
                pango_layout_get_size(layout, &width, nullptr);
                sink += width;
            }
            g_object_unref(layout);
        }
        return Milliseconds(start);
    };
    std::size_t assembled = 0;
    auto ours = [&] {
        // Reset for each pass, so the figure printed at the end is that of the last warm pass, not
        // a sum over six.
        assembled = 0;
        const auto start = std::chrono::steady_clock::now();
        for (const auto& text : texts) {
            TTextLayout layout(font, text);
            for (int i = 1; i <= Prefixes; ++i)
                sink += layout.PrefixWidth(int(text.size()) * i / Prefixes);
            assembled += layout.IsAssembled();
        }
        return Milliseconds(start);
    };

    // The fastest of three tries of each, as other work on the machine only ever slows a try down.
    double plainPrefixes = 1e300, plainWidth = 1e300, cold = 1e300, warm = 1e300;
    std::size_t words = 0;
    for (int attempt = 0; attempt < 3; ++attempt) {
        plainPrefixes = std::min(plainPrefixes, plain(true));
        plainWidth = std::min(plainWidth, plain(false));
        // Without this the second and third cold tries would find the words of the earlier ones.
        // The warm pass must follow the cold one, which fills the caches for it.
        TTextLayout::ClearWordCaches();
        cold = std::min(cold, ours());
        words = TTextLayout::CachedWordCount();
        warm = std::min(warm, ours());
    }

    std::printf("%d runs, %zu characters, %d prefix widths each; %zu runs assembled, %zu words cached\n", RunCount,
        characters, Prefixes, assembled, words);
    std::printf("plain PangoLayout, prefix widths   %8.1f ms\n", plainPrefixes);
    std::printf("plain PangoLayout, width only      %8.1f ms\n", plainWidth);
    std::printf("TTextLayout, cold word cache       %8.1f ms\n", cold);
    std::printf("TTextLayout, warm word cache       %8.1f ms\n", warm);
    std::printf("cold / plain: %.3f (target 0.5 or less)\n", cold / plainPrefixes);
    std::printf("warm / plain: %.3f (target 0.2 or less)\n", warm / plainPrefixes);
    std::printf("against the width-only layout: cold %.3f, warm %.3f\n", cold / plainWidth, warm / plainWidth);
    // Making the exit code depend on the sum keeps it in use up to the end.
    return sink == 0.5 ? 1 : 0;
}
