/*
 * Checks that dates and times are written and read by a locale's names, order and separators. The
 * English and German settings are each made once and shared, and a single sample moment is
 * formatted with both. Parsing is tested against encoded values, against refused texts and against
 * the formatter's own output.
 */
#include "framework/core/fwDateTimeFormat.h"

#include "framework/core/fwStrUtils.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace fw;

namespace {

const TFormatSettings& English()
{
    static const TFormatSettings s = TFormatSettings::Create("en_US");
    return s;
}

const TFormatSettings& German()
{
    static const TFormatSettings s = TFormatSettings::Create("de_DE");
    return s;
}

// One-digit day, month, minute, second and millisecond show whether a pattern pads with zeros, and
// an hour past noon tells the 12-hour clock from the 24-hour one.
const TDateTime Sample = EncodeDateTime({2024, 9, 2}, {14, 5, 7, 9}); // a Monday

} // namespace

TEST(DateTimeFormat, SettingsComeFromTheLocale)
{
    EXPECT_EQ(English().LongMonthNames[0], u"January");
    EXPECT_EQ(English().ShortMonthNames[8], u"Sep");
    // Day names start with Monday at index 0 and end with Sunday at 6.
    EXPECT_EQ(English().LongDayNames[0], u"Monday");
    EXPECT_EQ(English().LongDayNames[6], u"Sunday");
    EXPECT_EQ(English().DateSeparator, u'/');
    EXPECT_EQ(English().DecimalSeparator, u'.');
    EXPECT_EQ(German().LongMonthNames[2], u"März");
    EXPECT_EQ(German().LongDayNames[6], u"Sonntag");
    EXPECT_EQ(German().DateSeparator, u'.');
    EXPECT_EQ(German().DecimalSeparator, u',');
    EXPECT_EQ(German().TimeSeparator, u':');
}

// ICU's English times put a narrow no-break space before AM and PM.
TEST(DateTimeFormat, Patterns)
{
    struct Case {
        const char16_t* Pattern;
        const char16_t* Expected;
    };
    const Case cases[] = {
        {u"d.m.yy", u"2.9.24"},
        {u"dd/mm/yyyy", u"02/09/2024"},
        {u"ddd dddd", u"Mon Monday"},
        {u"mmm mmmm", u"Sep September"},
        {u"h:n:s.z", u"14:5:7.9"},
        {u"hh:nn:ss.zzz", u"14:05:07.009"},
        {u"hh:mm", u"14:05"}, // "m" after an hour is the minute
        {u"h ampm", u"2 PM"},
        {u"h am/pm", u"2 pm"},
        {u"h A/P", u"2 P"},
        {u"yyyy\"-\"mm 'd'", u"2024-09 d"},
        {u"ddddd", u"9/2/2024"},
        {u"t", u"2:05\u202FPM"},
        {u"c", u"9/2/2024 2:05:07\u202FPM"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FormatDateTime(c.Pattern, Sample, English()), c.Expected) << UnicodeToUtf8(c.Pattern);
    // "/" and ":" stand for the locale's separators, so the same pattern gives dots in German,
    // while a "." in a pattern is written as it is.
    EXPECT_EQ(FormatDateTime(u"dd/mm/yyyy hh:nn", Sample, German()), u"02.09.2024 14:05");
    EXPECT_EQ(FormatDateTime(u"dddd, d. mmmm", Sample, German()), u"Montag, 2. September");
    // On the 12-hour clock the hour after midnight is written as 12, not 0.
    EXPECT_EQ(FormatDateTime(u"h ampm", EncodeTime(0, 30, 0, 0), English()), u"12 AM");
    EXPECT_THROW(FormatDateTime(u"d", std::nan(""), English()), EConvertError);
}

TEST(DateTimeFormat, DefaultTexts)
{
    EXPECT_EQ(DateToStr(Sample, English()), u"9/2/2024");
    EXPECT_EQ(TimeToStr(Sample, English()), u"2:05:07\u202FPM");
    EXPECT_EQ(DateTimeToStr(Sample, English()), u"9/2/2024 2:05:07\u202FPM");
    EXPECT_EQ(DateTimeToStr(EncodeDate(2024, 9, 2), English()), u"9/2/2024"); // no time at midnight
    EXPECT_EQ(DateToStr(Sample, German()), u"02.09.2024");
    EXPECT_EQ(TimeToStr(Sample, German()), u"14:05:07");
}

TEST(DateTimeFormat, ParsingByTheLocale)
{
    EXPECT_EQ(StrToDate(u"9/2/2024", English()), EncodeDate(2024, 9, 2));
    EXPECT_EQ(StrToDate(u"2.9.2024", German()), EncodeDate(2024, 9, 2));
    // Blanks around the parts are passed over, and a month may be given by its name.
    EXPECT_EQ(StrToDate(u" 2 . September . 2024 ", German()), EncodeDate(2024, 9, 2));
    EXPECT_EQ(StrToTime(u"2:05:07\u202FPM", English()), EncodeTime(14, 5, 7, 0));
    // Midnight is the fraction 0, so 12 AM must not be read as noon, which would be 0.5.
    EXPECT_EQ(StrToTime(u"12:00 AM", English()), 0);
    // The milliseconds follow the locale's decimal separator, a comma in German.
    EXPECT_EQ(StrToTime(u"14:05:07,009", German()), EncodeTime(14, 5, 7, 9));
    EXPECT_TRUE(SameDateTime(StrToDateTime(u"02.09.2024 14:05", German()), EncodeDateTime({2024, 9, 2}, {14, 5})));
    // A time without a date gives the bare fraction of a day.
    EXPECT_EQ(StrToDateTime(u"14:05", German()), EncodeTime(14, 5, 0, 0));
    // A formatted value reads back as itself.
    EXPECT_TRUE(SameDateTime(
        StrToDateTime(DateTimeToStr(Sample, German()), German()), DateOf(Sample) + EncodeTime(14, 5, 7, 0)));
    // In turn: no text, a day past its month, month 13, hour 25, trailing text, an hour over 12
    // with PM, and zeros for a date.
    for (const char16_t* bad :
        {u"", u"2/30/2024", u"13/1/2024", u"1/1/2024 25:00", u"9/2/2024x", u"13:00 PM", u"0/0/0"})
        EXPECT_THROW(StrToDateTime(bad, English()), EConvertError) << UnicodeToUtf8(bad);
    // A failed try must leave the caller's value as it was.
    TDateTime kept = 3;
    EXPECT_FALSE(TryStrToDate(u"x", kept, English()));
    EXPECT_EQ(kept, 3);
}
