/*
 * Pins down the string, encoding and number helpers: editing by 1-based positions, case mapping
 * and comparison, UTF-8 and code pages, parsing and printing of numbers, and rounding. Most tests
 * walk a table that holds each input next to its expected result. Most number tests run under a
 * locale with a decimal comma, so that a helper leaning on the C locale gives itself away. The
 * numeric locale and the default code pages belong to the whole process, so whoever changes them
 * puts them back.
 */
#include "framework/core/fwStrUtils.h"

#include <gtest/gtest.h>
#include <unicode/ustring.h>

#include <clocale>
#include <cmath>
#include <cstdint>
#include <iterator>
#include <limits>
#include <locale.h>
#include <random>
#include <string>
#include <string_view>

using fw::UnicodeString;

TEST(StrUtils, CopyDeleteInsertClampAtTheEdges)
{
    struct Case {
        int index, count;
        const char16_t* copy; // Copy(u"abcde", index, count)
        const char16_t* erased; // Delete of the same range
    };
    // Positions count from 1. `Copy` takes an index below 1 as 1, but `Delete` then does nothing:
    // index 0 with count 2 copies `ab` and erases nothing. In the last row index plus count would
    // overflow an int, so the count has to be limited by what is left of the text before the two
    // are added.
    const Case cases[] = {
        {1, 2, u"ab", u"cde"},
        {0, 2, u"ab", u"abcde"},
        {-5, 3, u"abc", u"abcde"},
        {4, 99, u"de", u"abc"},
        {5, 1, u"e", u"abcd"},
        {6, 1, u"", u"abcde"},
        {2, 0, u"", u"abcde"},
        {2, -1, u"", u"abcde"},
        {3, std::numeric_limits<int>::max(), u"cde", u"ab"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.index << "," << c.count);
        EXPECT_EQ(fw::Copy(u"abcde", c.index, c.count), c.copy);
        UnicodeString s = u"abcde";
        fw::Delete(s, c.index, c.count);
        EXPECT_EQ(s, c.erased);
    }
    UnicodeString s = u"bc";
    // Positions are clamped to the text: -3 puts `a` in front and gives `abc`, 99 appends `d`, and
    // 3 puts `_` before the third character.
    fw::Insert(u"a", s, -3);
    fw::Insert(u"d", s, 99);
    fw::Insert(u"_", s, 3);
    EXPECT_EQ(s, u"ab_cd");
    EXPECT_EQ(fw::Copy(std::string_view("abc"), 2, 5), "bc");
}

TEST(StrUtils, PosAndPosEx)
{
    EXPECT_EQ(fw::Pos(u"c", u"abcabc"), 3);
    // The search starts at the fourth character, but the result still counts from the start of the
    // text. 0 means not found, and a start outside the text, such as 0 here or 4 for a text of
    // three, also gives 0.
    EXPECT_EQ(fw::PosEx(u"c", u"abcabc", 4), 6);
    EXPECT_EQ(fw::PosEx(u"c", u"abcabc", 0), 0);
    EXPECT_EQ(fw::PosEx(std::string_view("bc"), std::string_view("abc"), 3), 0);
    // An empty search text is never found, rather than found at the first position.
    EXPECT_EQ(fw::Pos(u"", u"abc"), 0);
    EXPECT_EQ(fw::PosEx(u"a", u"abc", 4), 0);
}

TEST(StrUtils, CaseKeepsTheLength)
{
    EXPECT_EQ(fw::UpperCase(u"straße élan"), u"STRAßE ÉLAN"); // full mapping would give SS
    EXPECT_EQ(fw::LowerCase(u"ÀÉÎ Ω"), u"àéî ω");
    EXPECT_EQ(fw::UpperCase(u"\U00010428"), u"\U00010400"); // a pair stays a pair
    // In narrow text only ASCII letters change, since a byte such as `E9` has no meaning without a
    // code page.
    EXPECT_EQ(fw::UpperCase(std::string_view("abc\xE9")), "ABC\xE9");
    // Only the 26 letters change in ASCII; their neighbours stay.
    EXPECT_EQ(fw::LowerCase(u"@AZ[`az{ 09"), u"@az[`az{ 09");
    EXPECT_EQ(fw::UpperCase(u"@AZ[`az{ 09"), u"@AZ[`AZ{ 09");
    // Comparison, unlike `UpperCase`, folds fully: ß equals `ss` although the lengths differ, so
    // equal length must not be used as a shortcut.
    EXPECT_TRUE(fw::SameText(u"Straße", u"STRASSE"));
    EXPECT_TRUE(fw::SameText(u"ÉLAN", u"élan"));
    EXPECT_LT(fw::CompareText(u"apple", u"Banana"), 0);
    // Letters compare as their lower case, so "[" to "`", which stand between the two cases, come before them.
    struct Order {
        std::u16string_view A, B;
        int Sign;
    };
    constexpr Order orders[]
        = {{u"Width", u"wIDTH", 0}, {u"[", u"A", -1}, {u"Ab_", u"aBa", -1}, {u"ab", u"ABC", -1}, {u"ABC", u"ab", 1},
            {u"xß", u"Yss", -1}, {u"Aß", u"ass", 0}, {u"ss", u"Sſ", 0}, {u"s", u"Sſ", -1}, {u"", u"", 0}};
    for (std::size_t i = 0; i < std::size(orders); ++i) {
        // Only the sign of the result counts, so it is reduced to -1, 0 or 1 before it is
        // compared.
        const int order = fw::CompareText(orders[i].A, orders[i].B);
        EXPECT_EQ((order > 0) - (order < 0), orders[i].Sign) << "case " << i;
    }
    EXPECT_GT(fw::CompareText(std::string_view("b"), std::string_view("A")), 0);
    // `CompareStr` goes by code units: `B` is 0x42 and `a` is 0x61.
    EXPECT_LT(fw::CompareStr(u"B", u"a"), 0);
}

TEST(StrUtils, TrimAndReplace)
{
    EXPECT_EQ(fw::Trim(u"\t a b \r\n"), u"a b");
    EXPECT_EQ(fw::TrimLeft(u"  a "), u"a ");
    // Control characters are trimmed like blanks, here `\x01` together with the space before it.
    EXPECT_EQ(fw::TrimRight(std::string_view("  a \x01")), "  a");
    // Inserted text is not searched again.
    EXPECT_EQ(fw::StringReplace(u"aaa", u"a", u"aa", {fw::rfReplaceAll}), u"aaaaaa");
    // Without flags the search respects case and stops after one match: `X` is passed over and `x`
    // is replaced.
    EXPECT_EQ(fw::StringReplace(u"aXbxc", u"x", u"-", {}), u"aXb-c");
    EXPECT_EQ(fw::StringReplace(u"aXbxc", u"x", u"-", {fw::rfReplaceAll, fw::rfIgnoreCase}), u"a-b-c");
    EXPECT_EQ(fw::StringReplace(u"ÉTÉ été", u"été", u"summer", {fw::rfReplaceAll, fw::rfIgnoreCase}), u"summer summer");
    // An empty search text would match everywhere, so the text comes back unchanged.
    EXPECT_EQ(fw::StringReplace(u"abc", u"", u"x", {fw::rfReplaceAll}), u"abc");
}

TEST(StrUtils, Utf8NeverRaises)
{
    EXPECT_EQ(fw::Utf8ToUnicode("a\xC3\xA9z"), u"aéz");
    EXPECT_EQ(fw::Utf8ToUnicode("a\xFF"
                                "b"),
        u"a\uFFFDb"); // a byte that never starts a sequence
    EXPECT_EQ(fw::Utf8ToUnicode("a\xE2\x82"), u"a\uFFFD"); // cut short at the end
    // `ED` cannot be followed by `A0`, so no sequence ever begins and each of the three bytes is
    // replaced by itself. In the case above, `E2 82` is a valid beginning and gives a single
    // replacement.
    EXPECT_EQ(fw::Utf8ToUnicode("\xED\xA0\x80"), u"\uFFFD\uFFFD\uFFFD"); // an encoded surrogate
    EXPECT_EQ(fw::Utf8ToUnicode("\xF0\x9F\x98\x80"), u"\U0001F600");
    EXPECT_EQ(fw::UnicodeToUtf8(u"é\U0001F600"), "\xC3\xA9\xF0\x9F\x98\x80");
    // Built from units because a lone surrogate cannot be written as a universal character name;
    // the 0 ends the text.
    const char16_t lone[] = {u'a', 0xD800, u'b', 0};
    EXPECT_EQ(fw::UnicodeToUtf8(lone),
        "a\xEF\xBF\xBD"
        "b");
    // Long text is measured before it is converted; every kind of unit must count as many bytes as it takes.
    const std::u16string piece = std::u16string(u"a\u00E9\u20AC\U0001F600") + char16_t(0xDC00) + char16_t(0xD800);
    // The seven units of `piece` take 1 + 2 + 3 + 4 + 3 + 3 = 16 bytes. Its low surrogate stands
    // before the high one, and an `a` follows in the next round, so neither finds a partner and
    // both are replaced.
    const std::string bytes = "a\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80\xEF\xBF\xBD\xEF\xBF\xBD";
    std::u16string text;
    std::string expected;
    for (int i = 0; i < 1000; ++i) {
        text += piece;
        expected += bytes;
    }
    EXPECT_EQ(fw::UnicodeToUtf8(text), expected);
    // The text ends in a lone high surrogate and the added pair begins with another. The first
    // must still be replaced, and the pair must stay whole.
    EXPECT_EQ(fw::UnicodeToUtf8(text + u"\U0001F600"), expected + "\xF0\x9F\x98\x80");
}

TEST(StrUtils, Utf8OfAnyUnitsIsIcus)
{
    // Units from the edges of each range, surrogates alone, in pairs and reversed; some text long enough to be
    // measured first.
    const char16_t edges[]
        = {0, 0x41, 0x7F, 0x80, 0x7FF, 0x800, 0xD7FF, 0xD800, 0xDBFF, 0xDC00, 0xDFFF, 0xE000, 0xFFFD, 0xFFFF};
    // The fixed seed makes a failing round come back in the next run.
    std::mt19937 random(7);
    for (int round = 0; round < 300; ++round) {
        // Every thirtieth round, starting with round 0, is long; the others have 0 to 39 units, so
        // empty text can occur too.
        const std::size_t length = round % 30 == 0 ? 6000 : random() % 40;
        std::u16string text;
        for (std::size_t i = 0; i < length; ++i)
            text += edges[random() % std::size(edges)];
        // Three bytes a unit are always enough: a single unit takes at most three, and a pair
        // takes four for its two units.
        std::string icu(text.size() * 3, '\0');
        std::int32_t written = 0;
        UErrorCode status = U_ZERO_ERROR;
        u_strToUTF8WithSub(icu.data(), std::int32_t(icu.size()), &written, text.data(), std::int32_t(text.size()),
            0xFFFD, nullptr, &status);
        // A result that fills the buffer exactly leaves no room for a terminator, which ICU
        // reports as a warning; `U_SUCCESS` accepts warnings.
        ASSERT_TRUE(U_SUCCESS(status));
        icu.resize(std::size_t(written));
        EXPECT_EQ(fw::UnicodeToUtf8(text), icu) << "round " << round;
    }
}

TEST(StrUtils, CodePagesMapAndSubstitute)
{
    EXPECT_EQ(fw::AnsiToUnicode("\x80\xE9", 0), u"€é"); // page 0 is Windows-1252
    EXPECT_EQ(fw::AnsiToUnicode("\x82", 1), u"é"); // the OEM page is 437
    EXPECT_EQ(fw::AnsiToUnicode("\xC0", 1251), u"А");
    EXPECT_EQ(fw::AnsiToUnicode("a\xFF", 1253), u"a\uFFFD"); // a byte that Windows-1253 leaves undefined
    EXPECT_EQ(fw::UnicodeToAnsi(u"€é", 0), "\x80\xE9");
    EXPECT_EQ(fw::UnicodeToAnsi(u"a€Āb", 437), "a??b"); // no look-alike is chosen
    EXPECT_EQ(fw::UnicodeToAnsi(u"Ā", 1252), "?"); // not the plain A of a best fit
    EXPECT_EQ(fw::UnicodeToAnsi(u"日本", 932), "\x93\xFA\x96\x7B");
    EXPECT_EQ(fw::AnsiToUnicode("\x93\xFA\x96\x7B", 932), u"日本");
    EXPECT_EQ(fw::UnicodeToAnsi(u"é", fw::CP_UTF8), "\xC3\xA9");
    EXPECT_EQ(fw::AnsiToUnicode("\xE9", 424242), u"é"); // an unknown page is taken as page 0
    EXPECT_EQ(fw::AnsiToUnicode("\x82\xA8\x93\xC7", 10001), u"お読"); // Mac Japanese

    // Pages 0 and 1 stand for whatever defaults are set here, so the same numbers now lead to
    // Cyrillic pages.
    fw::SetDefaultCodePages(1251, 866);
    EXPECT_EQ(fw::AnsiToUnicode("\xC0", 0), u"А");
    EXPECT_EQ(fw::AnsiToUnicode("\x80", 1), u"А");
    // Puts back the defaults that the first lines of this test rely on.
    fw::SetDefaultCodePages(1252, 437);
}

namespace {

/// Runs the test body under a locale whose decimal separator is a comma (from the locales-all package).
class CommaLocale : public testing::Test {
protected:
    void SetUp() override
    {
        // A null name only asks for the current locale. The answer is copied into a string because
        // later calls to `setlocale` may overwrite the buffer it points to.
        FOld = std::setlocale(LC_NUMERIC, nullptr);
        // The same locale goes by different names on different systems; the first one installed is
        // taken.
        for (const char* name : {"de_DE.UTF-8", "de_DE.utf8", "fr_FR.UTF-8", "de_DE"})
            if (std::setlocale(LC_NUMERIC, name))
                break;
        // A fatal failure in `SetUp` skips the test body, which would prove nothing under a
        // decimal point, but `TearDown` still runs.
        ASSERT_STREQ(std::localeconv()->decimal_point, ",") << "no locale with a decimal comma is installed";
    }
    void TearDown() override { std::setlocale(LC_NUMERIC, FOld.c_str()); }

private:
    std::string FOld;
};

} // namespace

TEST_F(CommaLocale, IntegersStrictAndDefaulting)
{
    struct Case {
        const char16_t* text;
        std::optional<int> value;
    };
    // Leading blanks are accepted and trailing ones are not. Decimal text must fit the signed
    // range, so 2147483648 is refused, while hexadecimal may use all 32 bits; `$100000000` needs
    // 33 and is refused.
    const Case cases[] = {
        {u"42", 42}, {u"  -17", -17}, {u"+5", 5}, {u"$FF", 255}, {u"0x10", 16},
        {u"$FFFFFFFF", -1}, // hexadecimal uses the sign bit
        {u"2147483647", 2147483647}, {u"-2147483648", std::numeric_limits<int>::min()}, {u"2147483648", std::nullopt},
        {u"$100000000", std::nullopt}, {u"12 ", std::nullopt}, {u"1.5", std::nullopt}, {u"", std::nullopt},
        {u"-", std::nullopt}, {u"$", std::nullopt}, {u"٣", std::nullopt}, // only ASCII digits
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(fw::UnicodeToUtf8(c.text));
        EXPECT_EQ(fw::TryStrToInt(c.text), c.value);
        // -99 is in none of the rows, so it can only be the fallback.
        EXPECT_EQ(fw::StrToIntDef(c.text, -99), c.value.value_or(-99));
        if (c.value) {
            EXPECT_EQ(fw::StrToInt(c.text), *c.value);
        } else {
            EXPECT_THROW(fw::StrToInt(c.text), fw::EConvertError);
        }
    }
    EXPECT_EQ(fw::StrToInt64(std::string_view("-9223372036854775808")), std::numeric_limits<std::int64_t>::min());
    // One more than the largest 64-bit value: it must fall back and not wrap round.
    EXPECT_EQ(fw::StrToInt64Def(std::string_view("9223372036854775808"), 7), 7);
}

TEST_F(CommaLocale, FloatsUseThePointWhateverTheLocale)
{
    struct Case {
        const char* text;
        std::optional<double> value;
    };
    // Blanks are accepted on both sides here, unlike with integers. `1e400` is beyond the range of
    // a double and is refused instead of becoming infinity.
    const Case cases[] = {
        {"1.5", 1.5},
        {" -0.25 ", -0.25},
        {"+2", 2},
        {".5", 0.5},
        {"1e3", 1000},
        {"1.5E-2", 0.015},
        {"1,5", std::nullopt},
        {"1e", std::nullopt},
        {"e5", std::nullopt},
        {"inf", std::nullopt},
        {"nan", std::nullopt},
        {"1e400", std::nullopt},
        {"0x10", std::nullopt},
        {"", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(fw::TryStrToFloat(std::string_view(c.text)), c.value);
        EXPECT_EQ(fw::StrToFloatDef(std::string_view(c.text), -1.0), c.value.value_or(-1.0));
        if (!c.value) {
            EXPECT_THROW(fw::StrToFloat(std::string_view(c.text)), fw::EConvertError);
        }
    }
    EXPECT_EQ(fw::StrToFloat(u"1,5", u','), 1.5);
    // The separator that is passed replaces the point rather than adding to it.
    EXPECT_EQ(fw::TryStrToFloat(u"1.5", u','), std::nullopt);
}

TEST_F(CommaLocale, FloatToStrWritesFifteenDigits)
{
    struct Case {
        double value;
        const char16_t* text;
    };
    // Fifteen significant digits hide the noise of binary fractions: 0.1 + 0.2 is
    // 0.30000000000000004 to seventeen digits and prints as 0.3. Plain notation holds up to
    // fifteen digits before the point and down to 0.0001; 1e15 would need sixteen digits and takes
    // an exponent.
    const Case cases[] = {
        {0, u"0"},
        {1.5, u"1.5"},
        {-0.25, u"-0.25"},
        {0.1 + 0.2, u"0.3"},
        {1.0 / 3, u"0.333333333333333"},
        {123456789012345.0, u"123456789012345"},
        {1e15, u"1E15"},
        {1.5e20, u"1.5E20"},
        {0.0001, u"0.0001"},
        {0.00001, u"1E-5"},
        {-2.5e-7, u"-2.5E-7"},
        {100, u"100"},
        {std::numeric_limits<double>::quiet_NaN(), u"NAN"},
        {-std::numeric_limits<double>::infinity(), u"-INF"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(fw::UnicodeToUtf8(c.text));
        EXPECT_EQ(fw::FloatToStr(c.value), c.text);
    }
    EXPECT_EQ(fw::FloatToStrA(2.5, ','), "2,5");
    // The second argument is a minimum: -1 keeps all eight digits, while 10 with a width of 4 is
    // padded to `000A`.
    EXPECT_EQ(fw::IntToHex(-1, 2), u"FFFFFFFF");
    EXPECT_EQ(fw::IntToHex(std::uint32_t(10), 4), u"000A");
    EXPECT_EQ(fw::IntToStr(-42), u"-42");
}

TEST(StrUtils, RoundHalvesToEvenAndSaturates)
{
    struct Case {
        double value;
        int round, trunc;
    };
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // Halves go to the even neighbour, so 1.5 and 2.5 both give 2. For 0.49999999999999994, adding
    // 0.5 and cutting off would give 1, because the sum itself rounds up to 1.0. Values outside
    // the range of int stop at its ends and NaN gives 0; the language leaves a plain cast of these
    // undefined, so they have to be caught before the conversion.
    const Case cases[] = {
        {0.5, 0, 0},
        {1.5, 2, 1},
        {2.5, 2, 2},
        {-0.5, 0, 0},
        {-1.5, -2, -1},
        {-2.5, -2, -2},
        {2.4999999999999996, 2, 2},
        {0.49999999999999994, 0, 0},
        {-0.3, 0, 0},
        {-1.7, -2, -1},
        {-2147483647.5, std::numeric_limits<int>::min(), -2147483647},
        {-2147483648.5, std::numeric_limits<int>::min(), std::numeric_limits<int>::min()},
        {2147483646.5, 2147483646, 2147483646},
        {2147483647.5, 2147483647, 2147483647},
        {1e300, 2147483647, 2147483647},
        {-1e300, std::numeric_limits<int>::min(), std::numeric_limits<int>::min()},
        {std::numeric_limits<double>::infinity(), 2147483647, 2147483647},
        {nan, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        EXPECT_EQ(fw::Round(c.value), c.round);
        EXPECT_EQ(fw::Trunc(c.value), c.trunc);
    }
    // The literal lies halfway between two doubles and is already 4503599627370498 when the call
    // is made; `Round64` has to hand it back unchanged.
    EXPECT_EQ(fw::Round64(4503599627370497.5), 4503599627370498); // beyond 2^52 every double is whole
    EXPECT_EQ(fw::Round64(1e19), std::numeric_limits<std::int64_t>::max());
    EXPECT_EQ(fw::Round(2.5f), 2);
}
