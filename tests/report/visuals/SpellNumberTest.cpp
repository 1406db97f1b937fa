/*
 * Checks the spelling of whole numbers and currency amounts in English, Russian and Portuguese.
 * Two tables hold hand-written results, each run by one loop that names the failing input. Further
 * tests cover the comma switch, which is global state and must be reset, and fractions outside
 * their range. The last test compares a large set of values with ICU's spellout rules.
 */
#include "report/visuals/fmxQXReportSpellNumber.h"

#include "SpelloutCheck.h"

#include "framework/core/fwScopeGuard.h"
#include "framework/core/fwStrUtils.h"

#include <gtest/gtest.h>

#include <limits>
#include <random>
#include <vector>

using namespace tabulon;

namespace {

// Converts the UTF-16 table texts for the failure messages, which are written as narrow strings.
std::string Utf8(fw::UnicodeView s)
{
    return fw::UnicodeToUtf8(s);
}

struct NumberCase {
    std::int64_t Value;
    const char16_t* Language;
    // Upper and lower case are equal here, and an empty or unknown code such as "xx" falls back to
    // English.
    const char16_t* Options;
    // In English, "$" adds hyphens and drops "and". In Russian and Portuguese, "f" selects the
    // feminine form, and in Russian "n" the neuter. The gender reaches only words that agree with
    // the counted noun: "dois milhões" stays masculine under "f", while "duas mil" does not.
    const char16_t* Expected;
};

// The smallest 64-bit value is included because its magnitude, 2^63, does not fit in the signed
// type, so simply negating it would overflow.
constexpr NumberCase NumberCases[] = {
    {21, u"en", u"", u"twenty one"},
    {21, u"en", u"$", u"twenty-one"},
    {115, u"en", u"", u"one hundred and fifteen"},
    {115, u"en", u"$", u"one hundred fifteen"},
    {1000000, u"en", u"", u"one million"},
    {1001, u"en-gb", u"", u"one thousand one"},
    {-5, u"", u"", u"minus five"},
    {0, u"xx", u"", u"zero"},
    {std::numeric_limits<std::int64_t>::min(), u"en", u"$",
        u"minus nine quintillion two hundred twenty-three quadrillion three hundred seventy-two trillion thirty-six "
        u"billion eight hundred fifty-four million seven hundred seventy-five thousand eight hundred eight"},
    {2, u"ru", u"f", u"две"},
    {1, u"RU", u"n", u"одно"},
    {1, u"Ru-ru", u"", u"один"},
    {21000, u"ru", u"", u"двадцать одна тысяча"},
    {5000, u"ru", u"", u"пять тысяч"},
    {2000000, u"ru", u"", u"два миллиона"},
    {111000, u"ru", u"", u"сто одиннадцать тысяч"},
    {114000000, u"ru", u"", u"сто четырнадцать миллионов"},
    {3002001, u"ru", u"f", u"три миллиона две тысячи одна"},
    {-40, u"ru", u"", u"минус сорок"},
    {0, u"ru", u"", u"ноль"},
    {1000, u"pt", u"", u"mil"},
    {1001, u"pt", u"", u"mil e um"},
    {1100, u"pt", u"", u"mil e cem"},
    {1250, u"pt", u"", u"mil duzentos e cinquenta"},
    {200000, u"pt", u"", u"duzentos mil"},
    {2000100, u"pt", u"", u"dois milhões e cem"},
    {2000000, u"pt", u"f", u"dois milhões"},
    {2000, u"pt", u"f", u"duas mil"},
    {2002002, u"pt-br", u"f", u"dois milhões duas mil e duas"},
    {16, u"pt", u"", u"dezesseis"},
    {16, u"pt-pt", u"", u"dezasseis"},
    {179, u"PT-PT", u"", u"cento e setenta e nove"},
    {200, u"pt", u"f", u"duzentas"},
    {1000000000, u"pt-pt", u"", u"um bilhão"},
    {-3, u"pt", u"", u"menos três"},
};

struct CurrencyCase {
    double Value;
    const char16_t* Language;
    // When empty, the language decides: dollars for en, rubles for ru, reals for pt and euros for
    // pt-pt.
    const char16_t* Currency;
    // "#" writes the fraction in digits, and "0" leaves out a zero fraction.
    const char16_t* Options;
    const char16_t* Expected;
};

// Amounts are rounded to whole cents before they are split, so 1.999 becomes two dollars and zero
// cents and not one dollar and 100 cents. The minus sign must survive a whole part of 0, as in
// -0.25.
constexpr CurrencyCase CurrencyCases[] = {
    {1.01, u"en", u"usd", u"", u"one dollar and one cent"},
    {0.25, u"en", u"", u"", u"only twenty-five cents"},
    {12.5, u"en", u"eur", u"#", u"twelve euros and 50/100"},
    {3, u"en", u"", u"0", u"three dollars"},
    {0, u"en", u"", u"", u"zero dollars and zero cents"},
    {0, u"en", u"", u"#", u"zero dollars and 00/100"},
    {0, u"en", u"", u"0", u"zero dollars"},
    {21.5, u"en", u"r$", u"", u"twenty-one reals and fifty centavos"},
    {1.999, u"en", u"", u"", u"two dollars and zero cents"},
    {-0.25, u"en", u"", u"", u"minus only twenty-five cents"},
    {-2.5, u"en", u"rub", u"", u"minus two rubles and fifty kopeks"},
    {21.03, u"ru", u"", u"", u"двадцать один рубль три копейки"},
    {111, u"ru", u"", u"0", u"сто одиннадцать рублей"},
    {112.12, u"ru", u"", u"", u"сто двенадцать рублей двенадцать копеек"},
    {0, u"ru", u"", u"", u"ноль рублей 00 копеек"},
    {5.5, u"ru", u"usd", u"#", u"пять долларов 50 центов"},
    {2, u"ru", u"€", u"", u"два евро 00 евроцентов"},
    {1.999, u"ru", u"", u"", u"два рубля 00 копеек"},
    {-0.25, u"ru", u"", u"", u"минус ноль рублей двадцать пять копеек"},
    {1.5, u"pt", u"", u"", u"um real e cinquenta centavos"},
    {0.01, u"pt-pt", u"", u"", u"um cêntimo de euro"},
    {2.01, u"pt", u"usd", u"#", u"dois dólares e 1 cent"},
    {0, u"pt", u"", u"#", u"zero reais e 0 centavos"},
    {0, u"pt-pt", u"", u"", u"zero euro e zero cêntimos"},
    {1, u"pt", u"", u"0", u"um real"},
    {-1.999, u"pt", u"", u"", u"menos dois reais e zero centavos"},
};

} // namespace

TEST(SpellNumber, NumbersInEachLanguage)
{
    for (const NumberCase& c : NumberCases)
        EXPECT_EQ(SpellNumber(c.Value, c.Language, c.Options), c.Expected)
            << c.Value << " " << Utf8(c.Language) << " " << Utf8(c.Options);
}

TEST(SpellNumber, CurrencyAmounts)
{
    for (const CurrencyCase& c : CurrencyCases)
        EXPECT_EQ(SpellCurrency(c.Value, c.Language, c.Currency, c.Options), c.Expected)
            << c.Value << " " << Utf8(c.Language) << " " << Utf8(c.Currency) << " " << Utf8(c.Options);
}

TEST(SpellNumber, CommaBetweenEnglishGroups)
{
    ZTSpellNumber_UseComma = true;
    // The flag is global, so the guard resets it however the test ends; the other tests expect
    // text without commas.
    const fw::ScopeGuard restore([] { ZTSpellNumber_UseComma = false; });
    EXPECT_EQ(SpellNumber(1234567, u"en", u""),
        u"one million, two hundred and thirty four thousand, five hundred and sixty seven");
    // No comma where no further group follows; the next line shows that Russian ignores the
    // switch.
    EXPECT_EQ(SpellNumber(1000000, u"en", u""), u"one million");
    EXPECT_EQ(SpellNumber(1234567, u"ru", u""), u"один миллион двести тридцать четыре тысячи пятьсот шестьдесят семь");
}

TEST(SpellNumber, FractionsOutsideTheirRangeGiveAQuestionMark)
{
    EXPECT_EQ(SpellCurrency_En(1, 101, {}, qxcUSD), u"?");
    EXPECT_EQ(SpellCurrency_Ru(1, -1, {}, qxcRUB), u"?");
    EXPECT_EQ(SpellCurrency_Pt(1, 200, true, {}, qxcBRL), u"?");
    // 100 is still accepted and is not carried into the whole part, unlike 101 above.
    EXPECT_EQ(SpellCurrency_En(1, 100, {qxscoCentsAsNumbers}, qxcUSD), u"one dollar and 100/100");
}

TEST(SpellNumber, AgreesWithIcuSpelloutRules)
{
    // Every value up to 2,100, values around each power of a thousand and random values, all below 10^18,
    // beyond which ICU writes digits.
    std::vector<std::int64_t> values;
    for (std::int64_t v = 0; v <= 2100; ++v)
        values.push_back(v);
    // The largest value made here is 21 * 10^15 + 111, well below 10^18, and the final
    // multiplication to 10^18 still fits in 64 bits.
    for (std::int64_t power = 1000; power <= 1000000000000000; power *= 1000)
        for (std::int64_t near : {power - 1, power, power + 1, power + 100, 2 * power + 16, 21 * power + 111})
            values.push_back(near);
    // The fixed seed keeps the generator's sequence the same in each run, so a difference can be
    // reproduced.
    std::mt19937_64 random(17);
    std::uniform_int_distribution<std::int64_t> below(0, 999999999999999999);
    for (int i = 0; i < 3000; ++i)
        values.push_back(below(random));
    for (const SpelloutResult& result : CheckSpellout(values, 3)) {
        // Without ICU's rules for a variant there is nothing to compare, so this fails the test
        // instead of passing with zero differences.
        ASSERT_TRUE(result.Available) << result.Variant;
        std::string examples;
        for (const std::string& example : result.Examples)
            examples += example + "\n";
        EXPECT_EQ(result.Differences, 0) << result.Variant << ":\n" << examples;
    }
}
