#include "framework/core/fwDateTimeFormat.h"

#include "framework/core/fwStrUtils.h"

#include <algorithm>
#include <optional>
#include <vector>

namespace fw {

namespace {

WideChar Lower(WideChar c)
{
    return c >= u'A' && c <= u'Z' ? WideChar(c + 32) : c;
}

// The position must not exceed the length of the text, or the unsigned subtraction wraps round.
bool StartsWithCaseless(UnicodeView text, std::size_t at, UnicodeView word)
{
    if (text.size() - at < word.size())
        return false;
    for (std::size_t i = 0; i < word.size(); ++i)
        if (Lower(text[at + i]) != Lower(word[i]))
            return false;
    return true;
}

// Pads with zeros but never cuts: 7 in width 2 gives 07, and 12 in width 1 gives 12.
UnicodeString Digits(int value, int width)
{
    UnicodeString s = IntToStr(value);
    if (int(s.size()) < width)
        s.insert(0, std::size_t(width) - s.size(), u'0');
    return s;
}

// Bounds recursion through the named patterns ("c" within a short date pattern, say).
constexpr int MaxPatternDepth = 3;

struct Formatter {
    const TFormatSettings& Settings;
    TDateParts Date;
    TTimeParts Time;
    UnicodeString Out;

    void Write(UnicodeView pattern, int depth);

    // Looks at the given pattern alone, so a pattern reached through "t" or "c" decides for itself
    // between 12 and 24 hours.
    bool UsesTwelveHours(UnicodeView pattern) const
    {
        for (std::size_t i = 0; i < pattern.size(); ++i)
            if (StartsWithCaseless(pattern, i, u"am/pm") || StartsWithCaseless(pattern, i, u"a/p")
                || StartsWithCaseless(pattern, i, u"ampm"))
                return true;
        return false;
    }
};

void Formatter::Write(UnicodeView pattern, int depth)
{
    // Writing starts at depth 0, so four levels produce text, and a pattern that names itself ends
    // here.
    if (depth > MaxPatternDepth)
        return;
    const bool twelve = UsesTwelveHours(pattern);
    bool afterHour = false;
    std::size_t i = 0;
    while (i < pattern.size()) {
        const WideChar c = pattern[i];
        const WideChar lc = Lower(c);
        std::size_t run = 1;
        while (i + run < pattern.size() && Lower(pattern[i + run]) == lc)
            ++run;
        switch (lc) {
        case u'"':
        case u'\'': {
            const std::size_t end = pattern.find(c, i + 1);
            // A quote left open takes the rest of the pattern; i then lands one past the size,
            // which ends the loop.
            const std::size_t stop = end == UnicodeView::npos ? pattern.size() : end;
            Out.append(pattern.substr(i + 1, stop - i - 1));
            i = stop + 1;
            continue;
        }
        case u'd':
            if (run == 1 || run == 2)
                Out += Digits(Date.Day, int(run));
            else if (run == 3 || run == 4) {
                // Only the parts are kept, so the date is encoded again to get its weekday.
                // DayOfTheWeek gives 1 for Monday, so index 0 of the name tables stands for
                // Monday.
                const auto weekday = std::size_t(DayOfTheWeek(EncodeDate(Date.Year, Date.Month, Date.Day)) - 1);
                Out += run == 3 ? Settings.ShortDayNames[weekday] : Settings.LongDayNames[weekday];
            } else
                Write(run == 5 ? Settings.ShortDateFormat : Settings.LongDateFormat, depth + 1);
            break;
        case u'm':
            // In "hh:mm" the second run gives minutes, in "mm/dd" the first gives the month. Three
            // or more letters give a month name even after an hour.
            if (afterHour && run <= 2)
                Out += Digits(Time.Minute, int(run));
            else if (run <= 2)
                Out += Digits(Date.Month, int(run));
            else
                Out += run == 3 ? Settings.ShortMonthNames[std::size_t(Date.Month - 1)]
                                : Settings.LongMonthNames[std::size_t(Date.Month - 1)];
            break;
        case u'y':
            Out += run <= 2 ? Digits(Date.Year % 100, 2) : Digits(Date.Year, 4);
            break;
        case u'h': {
            int hour = Time.Hour;
            // Hours 0 and 12 both show as 12, and 13 shows as 1.
            if (twelve)
                hour = hour % 12 == 0 ? 12 : hour % 12;
            Out += Digits(hour, run > 1 ? 2 : 1);
            break;
        }
        case u'n':
            Out += Digits(Time.Minute, run > 1 ? 2 : 1);
            break;
        case u's':
            Out += Digits(Time.Second, run > 1 ? 2 : 1);
            break;
        case u'z':
            // Fewer than three letters write the number unpadded: 7 ms is 7 under "z" but 007
            // under "zzz".
            Out += Digits(Time.Millisecond, run >= 3 ? 3 : 1);
            break;
        case u't':
            Write(run == 1 ? Settings.ShortTimeFormat : Settings.LongTimeFormat, depth + 1);
            break;
        case u'c':
            Write(Settings.ShortDateFormat, depth + 1);
            // A time equal to a default TTimeParts is left out, which leaves the date alone.
            if (Time != TTimeParts{}) {
                Out += u' ';
                Write(Settings.LongTimeFormat, depth + 1);
            }
            break;
        // The run counted above covers one repeated letter, but a marker mixes letters, so each
        // branch sets run to the length it consumed. The first two copy their letters from the
        // pattern and so keep its case, while "ampm" takes the words from the settings.
        case u'a': {
            const bool pm = Time.Hour >= 12;
            if (StartsWithCaseless(pattern, i, u"am/pm")) {
                Out += pattern.substr(i + (pm ? 3 : 0), 2);
                run = 5;
            } else if (StartsWithCaseless(pattern, i, u"a/p")) {
                Out += pattern[i + (pm ? 2 : 0)];
                run = 3;
            } else if (StartsWithCaseless(pattern, i, u"ampm")) {
                Out += pm ? Settings.TimePMString : Settings.TimeAMString;
                run = 4;
            } else {
                // A plain "a" is copied and passed by one step only, so that a marker starting at
                // the next letter is still seen.
                Out += c;
                run = 1;
            }
            break;
        }
        case u'/':
            Out.append(run, Settings.DateSeparator);
            break;
        case u':':
            Out.append(run, Settings.TimeSeparator);
            break;
        default:
            Out.append(pattern.substr(i, run));
        }
        // "m" right after an hour, separators aside, means minutes.
        if (lc == u'h')
            afterHour = true;
        else if (UnicodeView(u"dmynszct").find(lc) != UnicodeView::npos)
            afterHour = false;
        i += run;
    }
}

// --- Reading ---------------------------------------------------------------------------------------

struct Scanner {
    UnicodeView Text;
    std::size_t At = 0;

    void SkipBlanks()
    {
        // Locales write no-break spaces before AM and PM and inside dates.
        while (At < Text.size() && (Text[At] == u' ' || Text[At] == u'\u00A0' || Text[At] == u'\u202F'))
            ++At;
    }
    bool AtEnd() const { return At >= Text.size(); }
    bool Take(WideChar c)
    {
        if (At < Text.size() && Text[At] == c) {
            ++At;
            return true;
        }
        return false;
    }
    /// Up to `maxDigits` decimal digits; nothing when there are none.
    std::optional<int> Number(int maxDigits = 9)
    {
        SkipBlanks();
        int value = 0;
        int count = 0;
        // Digits beyond the limit stay unread for the caller. The default limit of 9 keeps the
        // value within a 32-bit int.
        while (At < Text.size() && Text[At] >= u'0' && Text[At] <= u'9' && count < maxDigits) {
            value = value * 10 + (Text[At] - u'0');
            ++At;
            ++count;
        }
        if (count == 0)
            return std::nullopt;
        return value;
    }
};

// The order of day, month and year in a pattern: the fields by their first letter, each once.
std::vector<WideChar> DateOrder(UnicodeView pattern)
{
    std::vector<WideChar> order;
    bool quoted = false;
    for (WideChar c : pattern) {
        if (c == u'"' || c == u'\'')
            quoted = !quoted;
        const WideChar lc = Lower(c);
        if (!quoted && (lc == u'd' || lc == u'm' || lc == u'y')
            && std::find(order.begin(), order.end(), lc) == order.end())
            order.push_back(lc);
    }
    // A pattern that lacks one of the three fields gives no full order, so month, day, year is
    // assumed.
    if (order.size() != 3)
        order = {u'm', u'd', u'y'};
    return order;
}

std::optional<int> MonthName(Scanner& s, const TFormatSettings& settings)
{
    s.SkipBlanks();
    // Long names are tried first, because Mar would match the start of March and leave "ch"
    // unread. Empty names are skipped, as they would match anywhere.
    for (const auto* names : {&settings.LongMonthNames, &settings.ShortMonthNames})
        for (std::size_t m = 0; m < 12; ++m)
            if (!(*names)[m].empty() && StartsWithCaseless(s.Text, s.At, (*names)[m])) {
                s.At += (*names)[m].size();
                return int(m + 1);
            }
    return std::nullopt;
}

// Places a two-digit year in the hundred years that end TwoDigitYearCenturyWindow years after the
// current one. With a window of 50 in 2024 these are 1975 to 2074: 74 stays 2074, while 75 first
// gives 2075 and falls back to 1975. Longer years, or a window of 0 or less, keep the number as
// typed.
int FullYear(int year, int digits, const TFormatSettings& settings)
{
    if (digits > 2 || settings.TwoDigitYearCenturyWindow <= 0)
        return year;
    const int current = DecodeDate(Now()).Year;
    int full = current - current % 100 + year;
    if (full > current + settings.TwoDigitYearCenturyWindow)
        full -= 100;
    else if (full <= current - (100 - settings.TwoDigitYearCenturyWindow))
        full += 100;
    return full;
}

bool ScanDate(Scanner& s, const TFormatSettings& settings, TDateTime& result)
{
    const std::vector<WideChar> order = DateOrder(settings.ShortDateFormat);
    int values[3] = {0, 0, 0};
    int yearDigits = 4;
    int count = 0;
    for (; count < 3; ++count) {
        if (count > 0) {
            s.SkipBlanks();
            // With "/" as separator, "3/14 10:30" has no second separator, so the date ends after
            // two fields and the time scan goes on at 10.
            if (!s.Take(settings.DateSeparator))
                break;
        }
        const std::size_t start = s.At;
        std::optional<int> value = order[std::size_t(count)] == u'm' ? MonthName(s, settings) : std::nullopt;
        if (!value)
            value = s.Number(order[std::size_t(count)] == u'y' ? 4 : 2);
        if (!value) {
            if (count == 0)
                return false;
            s.At = start;
            break;
        }
        if (order[std::size_t(count)] == u'y')
            yearDigits = int(s.At - start);
        values[count] = *value;
    }
    // A single number is no date, which lets TryStrToDateTime read "10:30" as a time instead.
    if (count < 2)
        return false;
    int day = 0, month = 0, year = 0;
    bool hasYear = false;
    for (int i = 0; i < count; ++i) {
        switch (order[std::size_t(i)]) {
        case u'd':
            day = values[i];
            break;
        case u'm':
            month = values[i];
            break;
        default:
            year = values[i];
            hasYear = true;
        }
    }
    if (!hasYear && count == 2 && order[2] != u'y')
        return false; // the two parts given must be day and month
    // Without a year the current one is taken. A day or month that was not given is still 0, which
    // TryEncodeDate refuses.
    year = hasYear ? FullYear(year, yearDigits, settings) : DecodeDate(Now()).Year;
    return TryEncodeDate(year, month, day, result);
}

// Minutes, seconds and fraction may be missing and count as 0, so "10" alone is ten o'clock. A
// separator with no number after it fails.
bool ScanTime(Scanner& s, const TFormatSettings& settings, TDateTime& result)
{
    int parts[4] = {0, 0, 0, 0};
    const auto hour = s.Number(2);
    if (!hour)
        return false;
    parts[0] = *hour;
    for (int i = 1; i < 3 && s.Take(settings.TimeSeparator); ++i) {
        const auto value = s.Number(2);
        if (!value)
            return false;
        parts[i] = *value;
    }
    if (s.Take(settings.DecimalSeparator) || s.Take(u'.')) {
        const std::size_t start = s.At;
        const auto value = s.Number(3);
        if (!value)
            return false;
        parts[3] = *value;
        // Scales by the number of digits read: ".5" becomes 500 ms and ".25" becomes 250.
        for (std::size_t d = s.At - start; d < 3; ++d)
            parts[3] *= 10;
    }
    s.SkipBlanks();
    std::optional<bool> pm;
    for (const auto& [word, isPm] : {std::pair{settings.TimeAMString, false}, {settings.TimePMString, true},
             {UnicodeString(u"AM"), false}, {UnicodeString(u"PM"), true}})
        if (!pm && !word.empty() && StartsWithCaseless(s.Text, s.At, word)) {
            s.At += word.size();
            pm = isPm;
        }
    if (pm) {
        // With a marker the hour must be 1 to 12. Then 12 AM becomes 0, 12 PM stays 12 and 3 PM
        // becomes 15.
        if (parts[0] < 1 || parts[0] > 12)
            return false;
        parts[0] = parts[0] % 12 + (*pm ? 12 : 0);
    }
    return TryEncodeTime(parts[0], parts[1], parts[2], parts[3], result);
}

bool Finished(Scanner& s)
{
    s.SkipBlanks();
    return s.AtEnd();
}

} // namespace

UnicodeString FormatDateTime(UnicodeView pattern, TDateTime value, const TFormatSettings& settings)
{
    // Decoding throws EConvertError when the value is out of range.
    Formatter f{settings, DecodeDate(value), DecodeTime(value), {}};
    f.Write(pattern.empty() ? UnicodeView(u"c") : pattern, 0);
    return f.Out;
}

UnicodeString DateToStr(TDateTime value, const TFormatSettings& settings)
{
    return FormatDateTime(settings.ShortDateFormat, value, settings);
}

UnicodeString TimeToStr(TDateTime value, const TFormatSettings& settings)
{
    return FormatDateTime(settings.LongTimeFormat, value, settings);
}

UnicodeString DateTimeToStr(TDateTime value, const TFormatSettings& settings)
{
    return FormatDateTime(u"c", value, settings);
}

bool TryStrToDate(UnicodeView text, TDateTime& result, const TFormatSettings& settings)
{
    Scanner s{text};
    TDateTime value = 0;
    if (!ScanDate(s, settings, value) || !Finished(s))
        return false;
    result = value;
    return true;
}

bool TryStrToTime(UnicodeView text, TDateTime& result, const TFormatSettings& settings)
{
    Scanner s{text};
    TDateTime value = 0;
    if (!ScanTime(s, settings, value) || !Finished(s))
        return false;
    result = value;
    return true;
}

bool TryStrToDateTime(UnicodeView text, TDateTime& result, const TFormatSettings& settings)
{
    Scanner s{text};
    TDateTime date = 0;
    if (ScanDate(s, settings, date)) {
        if (Finished(s)) {
            result = date;
            return true;
        }
        TDateTime time = 0;
        if (!ScanTime(s, settings, time) || !Finished(s))
            return false;
        // Before day 0 the time counts away from zero: day -1 at 06:00 is -1.25, not -0.75.
        result = date >= 0 ? date + time : date - time;
        return true;
    }
    // Starts again from the first character, as ScanDate may have consumed some.
    return TryStrToTime(text, result, settings);
}

namespace {

// Never returns; the return type only lets the call stand in the conditional expressions below.
TDateTime Raise(UnicodeView text, UnicodeView what)
{
    throw EConvertError(UnicodeString(u"'") + UnicodeString(text) + u"' is not a valid " + UnicodeString(what));
}

} // namespace

TDateTime StrToDate(UnicodeView text, const TFormatSettings& settings)
{
    TDateTime result = 0;
    return TryStrToDate(text, result, settings) ? result : Raise(text, u"date");
}

TDateTime StrToTime(UnicodeView text, const TFormatSettings& settings)
{
    TDateTime result = 0;
    return TryStrToTime(text, result, settings) ? result : Raise(text, u"time");
}

TDateTime StrToDateTime(UnicodeView text, const TFormatSettings& settings)
{
    TDateTime result = 0;
    return TryStrToDateTime(text, result, settings) ? result : Raise(text, u"date and time");
}

} // namespace fw
