// Formats about 1 MB of prose at a width of 600 pixels: in 5,000 paragraphs of one run each, in
// paragraphs of many short runs of two alternating styles, and as one paragraph of one item. Prints the
// time of the first pass (empty word caches) and the fastest of three later passes.

#include "formatting/FormattedTestData.h"
#include "framework/drawing/fwBitmap.h"
#include "style/fmxQXStyle.TextStyles.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

using namespace folian;

namespace {

// Compared with string sizes, so it counts characters and not bytes: each text grows until it
// reaches or just passes 1,048,576 of them.
constexpr std::size_t TargetSize = 1 << 20;

// A linear congruential generator with a fixed seed, so that repeated runs time the same text. The
// arithmetic wraps modulo 2^64, which is defined for unsigned types.
class TRandom {
public:
    explicit TRandom(std::uint64_t seed) : FState(seed) { }
    std::uint32_t Next()
    {
        FState = FState * 6364136223846793005ULL + 1442695040888963407ULL;
        // Takes the top 31 bits, because the low bits of such a generator repeat after short
        // periods; the result also fits a non-negative int.
        return std::uint32_t(FState >> 33);
    }

private:
    std::uint64_t FState;
};

/// Made-up words, a few common and most rare.
std::vector<TQXUnicodeString> Vocabulary(TRandom& random)
{
    static const char16_t* syllables[]
        = {u"ba", u"ce", u"di", u"fo", u"gu", u"he", u"li", u"mo", u"nu", u"pa", u"re", u"si", u"to", u"va", u"we",
            u"tha", u"str", u"pl", u"gra", u"chi", u"sho", u"qu", u"fla", u"ing", u"ent", u"ous", u"ly", u"er"};
    std::vector<TQXUnicodeString> words;
    for (int i = 0; i < 3000; ++i) {
        TQXUnicodeString w;
        // The first 100 words get one or two syllables and the rest one to four, so the low ranks
        // that Sentence favours are short words.
        const int n = 1 + int(random.Next() % (i < 100 ? 2 : 4));
        for (int s = 0; s < n; ++s)
            w += syllables[random.Next() % std::size(syllables)];
        words.push_back(w);
    }
    return words;
}

TQXUnicodeString Sentence(TRandom& random, const std::vector<TQXUnicodeString>& words, std::size_t length)
{
    TQXUnicodeString s;
    while (s.size() < length) {
        // The product of two draws leans towards low ranks: rank 0 comes up whenever either factor
        // is 0, about 3.6% of the time, and the largest is 49 * 59 = 2891. The clamp matters only
        // for a vocabulary of fewer than 2,892 words.
        const std::size_t rank = std::min<std::size_t>(words.size() - 1, random.Next() % 50 * (random.Next() % 60));
        s += words[rank];
        s += random.Next() % 12 == 0 ? u", " : u" ";
    }
    return s;
}

// Each measurement builds its own sample, so no items or layout carry over from an earlier one.
// The small bitmap only supplies a canvas.
struct TSample {
    fw::Owned<testing::TestFormattedData> Doc = fw::Make<testing::TestFormattedData>();
    fw::TBitmap Bitmap{10, 10};

    TSample()
    {
        Doc->Canvas = &Bitmap.Canvas();
        Doc->Width = 600;
        Doc->Flags.Include(qxflTrim);
        Doc->Style->TextStyles()->Add()->Style.Include(fw::fsItalic);
    }
};

double Milliseconds(std::chrono::steady_clock::time_point since)
{
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - since).count();
}

void Measure(const char* name, TSample& sample)
{
    std::size_t chars = 0;
    for (int i = 0; i < sample.Doc->GetItemCount(); ++i)
        chars += sample.Doc->GetItem(i)->ItemText.size();
    auto start = std::chrono::steady_clock::now();
    sample.Doc->Format(false, false, nullptr);
    const double first = Milliseconds(start);
    double best = 1e300;
    for (int k = 0; k < 3; ++k) {
        start = std::chrono::steady_clock::now();
        sample.Doc->Format(false, false, nullptr);
        best = std::min(best, Milliseconds(start));
    }
    std::printf("%-44s %8zu chars %7d records  first %8.1f ms  later %8.1f ms\n", name, chars,
        sample.Doc->DrawItems.Count(), first, best);
}

} // namespace

int main()
{
    // One generator feeds all three samples in turn: changing how much one block draws changes the
    // text of the blocks after it.
    TRandom random(12345);
    const auto words = Vocabulary(random);

    {
        TSample sample;
        std::size_t size = 0;
        while (size < TargetSize) {
            const TQXUnicodeString s = Sentence(random, words, 120 + random.Next() % 160);
            size += s.size();
            sample.Doc->AddText(s);
        }
        Measure("5,000 paragraphs of one run", sample);
    }
    {
        TSample sample;
        std::size_t size = 0;
        int n = 0;
        while (size < TargetSize) {
            const TQXUnicodeString s = Sentence(random, words, 5 + random.Next() % 30);
            size += s.size();
            const int itemNo = sample.Doc->AddText(s, n % 40 == 0);
            // Even runs take style 0 and odd ones the last style, the italic one added by TSample,
            // so neighbouring runs differ in style.
            sample.Doc->GetItem(itemNo)->StyleNo = n % 2 ? sample.Doc->Style->TextStyles()->Count() - 1 : 0;
            ++n;
        }
        Measure("paragraphs of short runs in two styles", sample);
    }
    {
        TSample sample;
        sample.Doc->AddText(Sentence(random, words, TargetSize));
        Measure("one paragraph of one item", sample);
    }
    return 0;
}
