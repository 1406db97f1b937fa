// tabulon-spellout-check [LAST [RANDOM [SEED]]]: holds the number spelling of reports against ICU's
// spellout rules for every value from 0 to LAST (1,000,000) and RANDOM (100,000) random values below 10^18,
// and prints the values compared and the differences of each language and gender, with the first few
// differences. Ends with status 1 when any difference is left.

#include "SpelloutCheck.h"

#include <cstdio>
#include <cstdlib>
#include <random>

int main(int argc, char** argv)
{
    const std::int64_t last = argc > 1 ? std::atoll(argv[1]) : 1000000;
    const std::int64_t randomCount = argc > 2 ? std::atoll(argv[2]) : 100000;
    const unsigned seed = argc > 3 ? unsigned(std::atoll(argv[3])) : 2026;
    std::vector<std::int64_t> values;
    for (std::int64_t v = 0; v <= last; ++v)
        values.push_back(v);
    std::mt19937_64 random(seed);
    std::uniform_int_distribution<std::int64_t> below(0, 999999999999999999);
    for (std::int64_t i = 0; i < randomCount; ++i)
        values.push_back(below(random));

    bool clean = true;
    for (const SpelloutResult& result : CheckSpellout(values, 12)) {
        if (!result.Available) {
            std::printf("%s: ICU has no spellout rules\n", result.Variant.c_str());
            return 2;
        }
        for (const std::string& example : result.Examples)
            std::printf("  %s %s\n", result.Variant.c_str(), example.c_str());
        std::printf("%s: %lld values, %lld differences, %lld on purpose\n", result.Variant.c_str(),
            static_cast<long long>(result.Compared), static_cast<long long>(result.Differences),
            static_cast<long long>(result.OnPurpose));
        clean = clean && result.Differences == 0;
    }
    return clean ? 0 : 1;
}
