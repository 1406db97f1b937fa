/*
 * Spells 64-bit integers and currency amounts as words in English, Russian and Portuguese. The
 * calls that take texts turn language, gender, currency and options into enumerators and hand over
 * to one language's speller. A number speller walks a TDigitGroups from its highest non-zero group
 * down, has the language's triplet function word the group, and adds the scale word. The currency
 * spellers use the number spellers for both parts and take their nouns from tables indexed by
 * currency. Float amounts pass through TAmount first, which keeps the sign apart from a
 * non-negative whole and hundredths. The comma switch read by the English speller is the one piece
 * of shared mutable state.
 */
#include "report/visuals/fmxQXReportSpellNumber.h"

#include "framework/core/fwStrUtils.h"

#include <cmath>
#include <limits>
#include <string_view>

namespace tabulon {

namespace {

using Words = std::u16string_view;

// A 64-bit magnitude has at most 20 decimal digits, which fill six groups of three and part of a
// seventh. The scale tables of the three languages hold one entry per group, so they must change
// together with this number.
constexpr int MaxGroups = 7; // up to the quintillions of a 64-bit magnitude

/// The magnitude's groups of three digits, lowest first.
struct TDigitGroups {
    std::array<int, MaxGroups> Values{};

    // 1234567 is stored as 567, 234, 1 and then zeros. Values[i] therefore counts units of 1000 to
    // the power i, and the same i picks the scale word.
    explicit TDigitGroups(std::uint64_t magnitude)
    {
        for (int& g : Values) {
            g = int(magnitude % 1000);
            magnitude /= 1000;
        }
    }
    /// The highest group that is not zero; -1 for zero.
    int Highest() const
    {
        for (int i = MaxGroups - 1; i >= 0; --i)
            if (Values[std::size_t(i)] != 0)
                return i;
        return -1;
    }
};

std::uint64_t Magnitude(std::int64_t v)
{
    // The subtraction is done unsigned because negating the smallest 64-bit integer as a signed
    // value overflows. Unsigned arithmetic wraps and gives its magnitude, 9223372036854775808.
    return v < 0 ? 0 - std::uint64_t(v) : std::uint64_t(v);
}

// Adds a word with one blank before it, unless the text is still empty. Empty words are skipped,
// so a caller can pass the table entry of a zero digit without leaving a double blank.
void AddWord(fw::UnicodeString& s, Words word)
{
    if (word.empty())
        return;
    if (!s.empty())
        s += u' ';
    s += word;
}

// Pads to two digits but does not cut: 5 gives "05" and 100, which the currency spellers accept as
// a fraction, stays "100".
fw::UnicodeString TwoDigits(std::int64_t v)
{
    fw::UnicodeString s = fw::IntToStr(v);
    return s.size() < 2 ? u"0" + s : s;
}

/// The form of a Russian word for a count: 0 one-form, 1 few-form, 2 many-form. Counts ending in 11 to 19
/// take the many-form whatever their hundreds.
int RussianForm(std::uint64_t count)
{
    // The last two digits are tested before the last one, since 11 to 14 would otherwise take the
    // forms of 1 to 4. So 21 gives 0, 22 gives 1, and both 12 and 112 give 2. 10 and 20 would
    // reach the many-form anyway through their final 0.
    const std::uint64_t lastTwo = count % 100;
    if (lastTwo >= 10 && lastTwo <= 20)
        return 2;
    const std::uint64_t last = count % 10;
    return last == 1 ? 0 : last >= 2 && last <= 4 ? 1 : 2;
}

// --- English

constexpr Words EnUnits[] = {u"", u"one", u"two", u"three", u"four", u"five", u"six", u"seven", u"eight", u"nine"};
constexpr Words EnTeens[] = {u"ten", u"eleven", u"twelve", u"thirteen", u"fourteen", u"fifteen", u"sixteen",
    u"seventeen", u"eighteen", u"nineteen"};
constexpr Words EnTens[]
    = {u"", u"", u"twenty", u"thirty", u"forty", u"fifty", u"sixty", u"seventy", u"eighty", u"ninety"};
constexpr Words EnScale[] = {u"", u"thousand", u"million", u"billion", u"trillion", u"quadrillion", u"quintillion"};

// Expects 1 to 999. 342 becomes "three hundred forty-two" with money rules and "three hundred and
// forty two" without.
fw::UnicodeString EnglishTriplet(int t, bool moneyRules)
{
    fw::UnicodeString rest;
    const int r = t % 100;
    if (r >= 10 && r <= 19) {
        rest = EnTeens[r - 10];
    } else {
        // EnTens is empty for 0 and 1. For r below 10 the text is then still empty, and the test
        // below leaves out the separator: 5 is "five", not "-five".
        rest = EnTens[r / 10];
        if (r % 10 != 0) {
            if (!rest.empty())
                rest += moneyRules ? u'-' : u' ';
            rest += EnUnits[r % 10];
        }
    }
    if (t < 100)
        return rest;
    fw::UnicodeString s = fw::UnicodeString(EnUnits[t / 100]) + u" hundred";
    if (!rest.empty())
        s += (moneyRules ? u" " : u" and ") + rest;
    return s;
}

// --- Russian

constexpr Words RuUnits[] = {u"", u"один", u"два", u"три", u"четыре", u"пять", u"шесть", u"семь", u"восемь", u"девять"};
constexpr Words RuTeens[] = {u"десять", u"одиннадцать", u"двенадцать", u"тринадцать", u"четырнадцать", u"пятнадцать",
    u"шестнадцать", u"семнадцать", u"восемнадцать", u"девятнадцать"};
constexpr Words RuTens[] = {u"", u"", u"двадцать", u"тридцать", u"сорок", u"пятьдесят", u"шестьдесят", u"семьдесят",
    u"восемьдесят", u"девяносто"};
constexpr Words RuHundreds[] = {
    u"", u"сто", u"двести", u"триста", u"четыреста", u"пятьсот", u"шестьсот", u"семьсот", u"восемьсот", u"девятьсот"};
constexpr Words RuScaleStems[] = {u"", u"тысяч", u"миллион", u"миллиард", u"триллион", u"квадриллион", u"квинтиллион"};
// Indexed by the result of RussianForm and joined to the stem: 1 "тысяча", 2 "тысячи", 5 "тысяч".
// Thousands have a set of their own because the noun is feminine; the higher scales share the next
// table: "миллион", "миллиона", "миллионов".
constexpr Words RuThousandEndings[] = {u"а", u"и", u""};
constexpr Words RuScaleEndings[] = {u"", u"а", u"ов"};

// Gender changes just the words for 1 and 2. For 2 the neuter is the same as the male form, so it
// falls through to the table.
Words RussianUnit(int u, TQXGrammaticalGender gender)
{
    if (gender == qxggFemale && u == 1)
        return u"одна";
    if (gender == qxggFemale && u == 2)
        return u"две";
    if (gender == qxggNeuter && u == 1)
        return u"одно";
    return RuUnits[u];
}

// Hundreds, tens and units are added separately, and AddWord drops the empty entries of zero
// digits: 205 gives "двести пять". 10 to 19 are single words, so they replace both the tens and
// the units.
fw::UnicodeString RussianTriplet(int t, TQXGrammaticalGender gender)
{
    fw::UnicodeString s;
    AddWord(s, RuHundreds[t / 100]);
    const int r = t % 100;
    if (r >= 10 && r <= 19) {
        AddWord(s, RuTeens[r - 10]);
    } else {
        AddWord(s, RuTens[r / 10]);
        AddWord(s, RussianUnit(r % 10, gender));
    }
    return s;
}

// --- Portuguese

constexpr Words PtUnits[] = {u"", u"um", u"dois", u"três", u"quatro", u"cinco", u"seis", u"sete", u"oito", u"nove"};
constexpr Words PtTeens[]
    = {u"dez", u"onze", u"doze", u"treze", u"catorze", u"quinze", u"dezesseis", u"dezessete", u"dezoito", u"dezenove"};
constexpr Words PtTens[]
    = {u"", u"", u"vinte", u"trinta", u"quarenta", u"cinquenta", u"sessenta", u"setenta", u"oitenta", u"noventa"};
// Stems that PortugueseTriplet completes with "os" or "as". The entry for 1 is empty because that
// hundred is written "cem" or "cento", which have no gender.
constexpr Words PtHundredStems[]
    = {u"", u"", u"duzent", u"trezent", u"quatrocent", u"quinhent", u"seiscent", u"setecent", u"oitocent", u"novecent"};
// From the millions up SpellNumber_Pt adds "hão" for one and "hões" for more: "mil" gives "milhão"
// and "milhões", "bil" gives "bilhão" and "bilhões".
constexpr Words PtScaleStems[] = {u"", u"mil", u"mil", u"bil", u"tril", u"quatril", u"quintil"};

Words PortugueseUnit(int u, TQXGrammaticalGender gender)
{
    if (gender == qxggFemale && u == 1)
        return u"uma";
    if (gender == qxggFemale && u == 2)
        return u"duas";
    return PtUnits[u];
}

fw::UnicodeString PortugueseBelowHundred(int r, TQXGrammaticalGender gender, bool brazilian)
{
    if (r >= 10 && r <= 19) {
        // The two spellings differ in the fourth letter alone, so it is replaced in a copy of the
        // Brazilian word: "dezesseis" becomes "dezasseis". 18 must stay out of the test below, as
        // the fourth letter of "dezoito" is an "o" in both countries.
        fw::UnicodeString teen(PtTeens[r - 10]);
        // Portugal writes dezasseis, dezassete and dezanove.
        if (!brazilian && (r == 16 || r == 17 || r == 19))
            teen[3] = u'a';
        return teen;
    }
    fw::UnicodeString s(PtTens[r / 10]);
    if (r % 10 != 0) {
        if (!s.empty())
            s += u" e ";
        s += PortugueseUnit(r % 10, gender);
    }
    return s;
}

fw::UnicodeString PortugueseTriplet(int t, TQXGrammaticalGender gender, bool brazilian)
{
    // Exactly 100 has a word of its own, while 101 to 199 start with "cento": 121 is "cento e
    // vinte e um". The whole value has to be tested here, before it is split.
    if (t == 100)
        return u"cem";
    const int r = t % 100;
    fw::UnicodeString rest = PortugueseBelowHundred(r, gender, brazilian);
    if (t < 100)
        return rest;
    fw::UnicodeString s = t / 100 == 1
        ? fw::UnicodeString(u"cento")
        : fw::UnicodeString(PtHundredStems[t / 100]) + (gender == qxggFemale ? u"as" : u"os");
    if (!rest.empty())
        s += u" e " + rest;
    return s;
}

// --- Currency words

struct TEnglishCurrency {
    Words Main;
    Words Fraction;
};
// Rows are picked by the TQXCurrency value itself, so their order must follow that enumeration, as
// in the Russian and Portuguese tables below. The first row serves qxcDefault. Plurals are made in
// SpellCurrency_En by adding an "s".
constexpr TEnglishCurrency EnCurrencies[]
    = {{u"dollar", u"cent"}, {u"dollar", u"cent"}, {u"euro", u"cent"}, {u"ruble", u"kopek"}, {u"real", u"centavo"}};

struct TRussianCurrency {
    Words Main;
    // One ending for each result of RussianForm, in the order one, few, many.
    std::array<Words, 3> MainEndings;
    Words Fraction;
    std::array<Words, 3> FractionEndings;
};
// Words that do not change in Russian, "евро" and "сентаво", have three empty endings, so they
// need no case of their own in the code.
constexpr TRussianCurrency RuCurrencies[] = {
    {u"рубл", {u"ь", u"я", u"ей"}, u"копе", {u"йка", u"йки", u"ек"}},
    {u"доллар", {u"", u"а", u"ов"}, u"цент", {u"", u"а", u"ов"}},
    {u"евро", {u"", u"", u""}, u"евроцент", {u"", u"а", u"ов"}},
    {u"рубл", {u"ь", u"я", u"ей"}, u"копе", {u"йка", u"йки", u"ек"}},
    {u"реал", {u"", u"а", u"ов"}, u"сентаво", {u"", u"", u""}},
};

struct TPortugueseCurrency {
    Words Main;
    Words MainPlural;
    Words Fraction;
    Words FractionPlural;
};
// Plurals are written out in full, since "real" and "reais" do not differ by an added ending.
constexpr TPortugueseCurrency PtCurrencies[] = {
    {u"real", u"reais", u"centavo", u"centavos"},
    {u"dólar", u"dólares", u"cent", u"cents"},
    {u"euro", u"euro", u"cêntimo", u"cêntimos"},
    {u"rublo", u"rublos", u"copeque", u"copeques"},
    {u"real", u"reais", u"centavo", u"centavos"},
};

/// The whole and hundredths of a float amount, rounded to hundredths first.
struct TAmount {
    std::int64_t Whole = 0;
    std::int64_t Cents = 0;
    bool Negative = false;

    explicit TAmount(double v)
    {
        const double magnitude = std::fabs(v);
        Whole = fw::Trunc64(magnitude);
        // Scaling the fraction alone keeps a large whole part from being multiplied by 100 and
        // leaving the 64-bit range.
        Cents = fw::Round64((magnitude - std::trunc(magnitude)) * 100);
        // Rounding can reach a full unit: 2.999 has Whole 2 and 99.9 hundredths, which round to
        // 100 and carry to Whole 3 and Cents 0. The test on the maximum keeps the increment from
        // overflowing.
        if (Cents >= 100) {
            Cents -= 100;
            if (Whole < std::numeric_limits<std::int64_t>::max())
                ++Whole;
        }
        // Decided after rounding, so -0.001 is spelled as plain zero. The sign needs its own flag
        // because a Whole of 0, as in -0.5, cannot carry it.
        Negative = v < 0 && (Whole != 0 || Cents != 0);
    }
    fw::UnicodeString Signed(Words minus, const fw::UnicodeString& text) const
    {
        return Negative ? fw::UnicodeString(minus) + text : text;
    }
};

} // namespace

// --- Numbers

fw::UnicodeString SpellNumber_En(std::int64_t v, bool moneyRules)
{
    // Zero has no group to spell, so the loop below would leave the text empty.
    if (v == 0)
        return u"zero";
    const TDigitGroups groups(Magnitude(v));
    // The switch is read once per call, so a change made by another thread cannot mix both
    // separators within one number.
    const fw::UnicodeView between = ZTSpellNumber_UseComma ? u", " : u" ";
    fw::UnicodeString s = v < 0 ? u"minus " : u"";
    bool first = true;
    for (int i = groups.Highest(); i >= 0; --i) {
        const int g = groups.Values[std::size_t(i)];
        // Zero groups add neither a scale word nor a separator: 1000005 is "one million five".
        if (g == 0)
            continue;
        if (!first)
            s += between;
        first = false;
        s += EnglishTriplet(g, moneyRules);
        if (i > 0)
            s += u' ' + fw::UnicodeString(EnScale[i]);
    }
    return s;
}

fw::UnicodeString SpellNumber_Ru(std::int64_t v, TQXGrammaticalGender gender)
{
    if (v == 0)
        return u"ноль";
    const TDigitGroups groups(Magnitude(v));
    // No blank follows the word here, unlike in the other two languages, because AddWord puts one
    // before whatever comes next.
    fw::UnicodeString s = v < 0 ? u"минус" : u"";
    for (int i = groups.Highest(); i >= 0; --i) {
        const int g = groups.Values[std::size_t(i)];
        if (g == 0)
            continue;
        // The caller's gender belongs to the counted noun and so reaches the lowest group.
        // Thousands and higher scales are counted nouns themselves: 2002 with the male gender is
        // "две тысячи два".
        const TQXGrammaticalGender groupGender = i == 0 ? gender : i == 1 ? qxggFemale : qxggMale;
        AddWord(s, RussianTriplet(g, groupGender));
        if (i == 0)
            continue;
        // The group's own value is enough to choose the form, as it holds the last two digits
        // standing before the scale word. 21000 has the group 21 and gives "двадцать одна тысяча".
        const int form = RussianForm(std::uint64_t(g));
        AddWord(s,
            fw::UnicodeString(RuScaleStems[i])
                + fw::UnicodeString(i == 1 ? RuThousandEndings[form] : RuScaleEndings[form]));
    }
    return s;
}

fw::UnicodeString SpellNumber_Pt(std::int64_t v, TQXGrammaticalGender gender, bool brazilian)
{
    if (v == 0)
        return u"zero";
    const TDigitGroups groups(Magnitude(v));
    fw::UnicodeString s = v < 0 ? u"menos " : u"";
    for (int i = groups.Highest(); i >= 0; --i) {
        const int g = groups.Values[std::size_t(i)];
        if (g == 0)
            continue;
        const TQXGrammaticalGender groupGender = i <= 1 ? gender : qxggMale;
        // A single thousand is "mil" without "um" before it, whereas a single million keeps its
        // number: "um milhão".
        if (i == 1 && g == 1) {
            s += u"mil";
        } else {
            s += PortugueseTriplet(g, groupGender, brazilian);
            if (i == 1)
                s += u" mil";
            else if (i > 1)
                s += u' ' + fw::UnicodeString(PtScaleStems[i]) + (g == 1 ? u"hão" : u"hões");
        }
        // Before the text of the lower groups stands " e " when all of them together are below 100 or whole
        // hundreds ("mil e cem", "dois milhões e duzentos mil"), else a blank.
        std::uint64_t lower = 0;
        // Rebuilds the value of everything below group i. For 1234 it is 234, which takes a blank:
        // "mil duzentos e trinta e quatro". For 1000005 it is 5, which takes "e": "um milhão e
        // cinco". The separator is already written when the loop then passes over the zero
        // thousands.
        for (int j = i - 1; j >= 0; --j)
            lower = lower * 1000 + std::uint64_t(groups.Values[std::size_t(j)]);
        // With nothing left to spell, stopping here also avoids a separator at the end of the
        // text.
        if (lower == 0)
            break;
        const bool withE = lower < 100 || lower % 100 == 0;
        s += withE ? u" e " : u" ";
    }
    return s;
}

// --- Currency amounts

fw::UnicodeString SpellCurrency_En(
    std::int64_t v1, std::int64_t v2, TQXSpellCurrencyOptions options, TQXCurrency currency)
{
    // 100 passes and is spelled as it stands, "one hundred cents", with no carry into the whole
    // amount. The float form never sends it, since TAmount carries first.
    if (v2 < 0 || v2 > 100)
        return u"?";
    const TEnglishCurrency& words = EnCurrencies[currency];
    const fw::UnicodeString main(words.Main);
    const fw::UnicodeString fraction(words.Fraction);
    // Handled before the general path, which would start a zero amount with "only".
    if (v1 == 0 && v2 == 0) {
        fw::UnicodeString s = u"zero " + main + u"s";
        if (!options.Has(qxscoNoZeroCents))
            s += options.Has(qxscoCentsAsNumbers) ? u" and 00/100" : u" and zero " + fraction + u"s";
        return s;
    }
    fw::UnicodeString s;
    // The singular goes by the magnitude, so -1 gives "minus one dollar". Without a whole part the
    // text starts with "only": 0 and 5 give "only five cents".
    if (v1 != 0)
        s = SpellNumber_En(v1, true) + u" " + main + (Magnitude(v1) == 1 ? u"" : u"s");
    else
        s = u"only ";
    if (v2 == 0 && options.Has(qxscoNoZeroCents))
        return s;
    // For 12 and 5 this completes "twelve dollars and five cents", or "twelve dollars and 05/100"
    // with the cents as numbers.
    const fw::UnicodeString part = options.Has(qxscoCentsAsNumbers)
        ? TwoDigits(v2) + u"/100"
        : SpellNumber_En(v2, true) + u" " + fraction + (v2 == 1 ? u"" : u"s");
    return v1 != 0 ? s + u" and " + part : s + part;
}

fw::UnicodeString SpellCurrency_En(double v, TQXSpellCurrencyOptions options, TQXCurrency currency)
{
    const TAmount amount(v);
    // Whole is never negative here, so the inner call writes no minus of its own and Signed puts
    // the word in front once.
    return amount.Signed(u"minus ", SpellCurrency_En(amount.Whole, amount.Cents, options, currency));
}

fw::UnicodeString SpellCurrency_Ru(
    std::int64_t v1, std::int64_t v2, TQXSpellCurrencyOptions options, TQXCurrency currency)
{
    if (v2 < 0 || v2 > 100)
        return u"?";
    // The first word row spells rubles too, but the gender tables hold neuter in that place.
    // Without this replacement one ruble would come out as "одно рубль".
    if (currency == qxcDefault)
        currency = qxcRUB;
    const TRussianCurrency& words = RuCurrencies[currency];
    // Joins stem and ending by the count: 1 "рубль", 3 "рубля", 5 "рублей". The lambda below does
    // the same for the fraction.
    const auto mainName = [&](std::uint64_t a) {
        return fw::UnicodeString(words.Main) + fw::UnicodeString(words.MainEndings[std::size_t(RussianForm(a))]);
    };
    const auto fractionName = [&](std::uint64_t a) {
        return fw::UnicodeString(words.Fraction)
            + fw::UnicodeString(words.FractionEndings[std::size_t(RussianForm(a))]);
    };
    if (v1 == 0 && v2 == 0) {
        fw::UnicodeString s = u"ноль " + mainName(0);
        if (!options.Has(qxscoNoZeroCents))
            s += u" 00 " + fractionName(0);
        return s;
    }
    // The whole part is spelled even when it is zero, so 0 and 5 give "ноль рублей пять копеек";
    // no word such as the English "only" is needed.
    fw::UnicodeString s = SpellNumber_Ru(v1, CurrencyGenders_Ru[currency]) + u" " + mainName(Magnitude(v1));
    if (v2 == 0 && options.Has(qxscoNoZeroCents))
        return s;
    // A zero fraction is written "00" even when words are asked for: "один рубль 00 копеек".
    const fw::UnicodeString part = options.Has(qxscoCentsAsNumbers) || v2 == 0
        ? TwoDigits(v2)
        : SpellNumber_Ru(v2, CurrencyGenders_Small_Ru[currency]);
    return s + u" " + part + u" " + fractionName(std::uint64_t(v2));
}

fw::UnicodeString SpellCurrency_Ru(double v, TQXSpellCurrencyOptions options, TQXCurrency currency)
{
    const TAmount amount(v);
    return amount.Signed(u"минус ", SpellCurrency_Ru(amount.Whole, amount.Cents, options, currency));
}

fw::UnicodeString SpellCurrency_Pt(
    std::int64_t v1, std::int64_t v2, bool brazilian, TQXSpellCurrencyOptions options, TQXCurrency currency)
{
    if (v2 < 0 || v2 > 100)
        return u"?";
    // The default depends on the country and must be settled before the row is taken.
    if (currency == qxcDefault)
        currency = brazilian ? qxcBRL : qxcEUR;
    const TPortugueseCurrency& words = PtCurrencies[currency];
    if (v1 == 0 && v2 == 0) {
        fw::UnicodeString s = u"zero " + fw::UnicodeString(words.MainPlural);
        if (!options.Has(qxscoNoZeroCents))
            s += (options.Has(qxscoCentsAsNumbers) ? u" e 0 " : u" e zero ") + fw::UnicodeString(words.FractionPlural);
        return s;
    }
    const auto fractionPart = [&] {
        const fw::UnicodeString number
            = options.Has(qxscoCentsAsNumbers) ? fw::IntToStr(v2) : SpellNumber_Pt(v2, qxggMale, brazilian);
        return number + u" " + fw::UnicodeString(v2 == 1 ? words.Fraction : words.FractionPlural);
    };
    // An amount below one unit names the currency after the fraction, in the singular: "cinco
    // centavos de real".
    if (v1 == 0)
        return fractionPart() + u" de " + fw::UnicodeString(words.Main);
    // Both parts are spelled with the male gender, which fits the currency nouns in the table.
    fw::UnicodeString s = SpellNumber_Pt(v1, qxggMale, brazilian) + u" "
        + fw::UnicodeString(Magnitude(v1) == 1 ? words.Main : words.MainPlural);
    if (v2 == 0 && options.Has(qxscoNoZeroCents))
        return s;
    return s + u" e " + fractionPart();
}

fw::UnicodeString SpellCurrency_Pt(double v, bool brazilian, TQXSpellCurrencyOptions options, TQXCurrency currency)
{
    const TAmount amount(v);
    return amount.Signed(u"menos ", SpellCurrency_Pt(amount.Whole, amount.Cents, brazilian, options, currency));
}

// --- By texts

TNumLanguage GetLanguage(fw::UnicodeView language)
{
    const fw::UnicodeString s = fw::LowerCase(language);
    if (s == u"ru" || s.starts_with(u"ru-"))
        return lRussian;
    if (s == u"pt" || s == u"pt-br")
        return lPortugueseBr;
    if (s == u"pt-pt")
        return lPortuguesePt;
    return lEnglish;
}

TQXGrammaticalGender GetGender(fw::UnicodeView options)
{
    // The options text can also hold other signs, such as the "$" that SpellNumber looks for, so
    // the letters are searched for anywhere in it.
    const fw::UnicodeString s = fw::LowerCase(options);
    if (s.find(u'f') != fw::UnicodeString::npos)
        return qxggFemale;
    if (s.find(u'n') != fw::UnicodeString::npos)
        return qxggNeuter;
    return qxggMale;
}

TQXCurrency GetCurrency(fw::UnicodeView currency)
{
    const fw::UnicodeString s = fw::LowerCase(currency);
    if (s == u"usd" || s == u"$")
        return qxcUSD;
    if (s == u"sur" || s == u"rur" || s == u"rub" || s == u"₽")
        return qxcRUB;
    if (s == u"eur" || s == u"euro" || s == u"€")
        return qxcEUR;
    if (s == u"brl" || s == u"r$")
        return qxcBRL;
    return qxcDefault;
}

namespace {

TQXSpellCurrencyOptions CurrencyOptions(fw::UnicodeView options)
{
    TQXSpellCurrencyOptions result;
    if (options.find(u'#') != fw::UnicodeView::npos)
        result.Include(qxscoCentsAsNumbers);
    if (options.find(u'0') != fw::UnicodeView::npos)
        result.Include(qxscoNoZeroCents);
    return result;
}

} // namespace

fw::UnicodeString SpellNumber(std::int64_t v, fw::UnicodeView language, fw::UnicodeView options)
{
    // The English case leaves the switch, so the return after it serves English and any value
    // without a case. SpellCurrency is built the same way.
    switch (GetLanguage(language)) {
    case lRussian:
        return SpellNumber_Ru(v, GetGender(options));
    case lPortuguesePt:
        return SpellNumber_Pt(v, GetGender(options), false);
    case lPortugueseBr:
        return SpellNumber_Pt(v, GetGender(options), true);
    case lEnglish:
        break;
    }
    return SpellNumber_En(v, options.find(u'$') != fw::UnicodeView::npos);
}

fw::UnicodeString SpellCurrency(double v, fw::UnicodeView language, fw::UnicodeView currency, fw::UnicodeView options)
{
    const TQXCurrency cur = GetCurrency(currency);
    const TQXSpellCurrencyOptions opts = CurrencyOptions(options);
    switch (GetLanguage(language)) {
    case lRussian:
        return SpellCurrency_Ru(v, opts, cur);
    case lPortuguesePt:
        return SpellCurrency_Pt(v, false, opts, cur);
    case lPortugueseBr:
        return SpellCurrency_Pt(v, true, opts, cur);
    case lEnglish:
        break;
    }
    return SpellCurrency_En(v, opts, cur);
}

} // namespace tabulon
