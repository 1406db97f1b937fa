/*
 * Builds a TFormatSettings from ICU's data for a locale. Create reads the number symbols, the
 * month, day and AM/PM names and four date and time patterns. PatternFromIcu rewrites a pattern in
 * the letters used here, and WithSeparators then turns the locale's own separators back into the
 * generic "/" and ":". Where ICU gives nothing usable, the value that the fresh TFormatSettings
 * started with stays. Default builds one such object for ICU's default locale and hands out that
 * same one on each call.
 */
#include "framework/core/fwFormatSettings.h"

#include <algorithm>
#include <span>
#include <unicode/datefmt.h>
#include <unicode/dcfmtsym.h>
#include <unicode/dtfmtsym.h>
#include <unicode/locid.h>
#include <unicode/smpdtfmt.h>

#include <memory>
#include <string>

namespace fw {

namespace {

UnicodeString FromIcu(const icu::UnicodeString& s)
{
    // The length comes from ICU, as its buffer need not end in a null character.
    return UnicodeString(s.getBuffer(), std::size_t(s.length()));
}

// ICU fields that stand for one text of ours whatever their length; the separators are quoted, since ours
// would put the locale's own in their place.
struct FixedField {
    WideChar Letter;
    UnicodeView Ours;
};
constexpr FixedField FixedFields[] = {
    {u'S', u"zzz"},
    {u'a', u"ampm"},
    {u'/', u"\"/\""},
    {u':', u"\":\""},
};

// ICU's pattern letters in ours. Quoted text stays quoted; letters that we have no counterpart for
// (eras, time zones, week numbers) are dropped with the blanks before them.
UnicodeString PatternFromIcu(const icu::UnicodeString& icuPattern)
{
    // For example, EEEE, d 'de' MMMM y becomes dddd, d "de" mmmm yyyy.
    const UnicodeString p = FromIcu(icuPattern);
    UnicodeString out;
    std::size_t i = 0;
    while (i < p.size()) {
        const WideChar c = p[i];
        std::size_t run = 1;
        while (i + run < p.size() && p[i + run] == c)
            ++run;
        if (c == u'\'') {
            // The closing quote decides how far to go here, not the run counted above. Two quotes
            // in a row are ICU's way to write an apostrophe; stop is then i + 1, and the
            // apostrophe goes out in double quotes.
            const std::size_t end = p.find(u'\'', i + 1);
            const std::size_t stop = end == UnicodeString::npos ? p.size() : end;
            out += u'"' + (stop == i + 1 ? UnicodeString(u"'") : p.substr(i + 1, stop - i - 1)) + u'"';
            i = stop + 1;
            continue;
        }
        // Our letter for the ICU one, once or twice as the ICU run is short or long.
        const auto oneOrTwo = [&](WideChar letter) { out.append(run > 1 ? 2 : 1, letter); };
        switch (c) {
        case u'd':
            oneOrTwo(u'd');
            break;
        case u'E':
        case u'c':
            // ICU uses the short name for one to three letters, so E and EEE both give ddd; longer
            // runs give dddd.
            out.append(run > 3 ? 4 : 3, u'd');
            break;
        case u'M':
        case u'L':
            out.append(std::min<std::size_t>(run, 4), u'm');
            break;
        case u'y':
            // In ICU only yy is a two-digit year. A single y means the full year, so it must not
            // become a short run.
            out.append(run == 2 ? 2 : 4, u'y');
            break;
        case u'H':
        case u'h':
        case u'K':
        case u'k':
            // All four ICU hour letters end as h, so only the ampm made from an "a" field still
            // shows a 12-hour clock.
            oneOrTwo(u'h');
            break;
        case u'm':
            // The letter m is taken by the months above, so minutes become n.
            oneOrTwo(u'n');
            break;
        case u's':
            oneOrTwo(u's');
            break;
        default:
            if (const auto* fixed = std::ranges::find(FixedFields, c, &FixedField::Letter);
                fixed != std::end(FixedFields)) {
                out.append(fixed->Ours);
            } else if ((c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z')) {
                // Trims what is already written, so that no blank is left hanging: "HH:mm z" ends
                // right after nn.
                while (!out.empty() && out.back() == u' ')
                    out.pop_back();
            } else {
                out.append(run, c);
            }
        }
        i += run;
    }
    return out;
}

UnicodeString IcuPattern(
    icu::DateFormat::EStyle dateStyle, icu::DateFormat::EStyle timeStyle, const icu::Locale& locale)
{
    std::unique_ptr<icu::DateFormat> format(icu::DateFormat::createDateTimeInstance(dateStyle, timeStyle, locale));
    // The factory may return null, and dynamic_cast then gives null as well. The empty pattern
    // that follows makes Create keep its fallback.
    auto* simple = dynamic_cast<icu::SimpleDateFormat*>(format.get());
    if (!simple)
        return {};
    icu::UnicodeString pattern;
    simple->toPattern(pattern);
    return FromIcu(pattern);
}

// The first character of a pattern that is no pattern letter: the separator of its fields.
WideChar SeparatorOf(UnicodeView icuPattern, WideChar fallback)
{
    // "M/d/yy" gives the slash and "d. M. y" the point. Blanks, quotes and commas are passed over,
    // so a pattern with nothing else between its letters gets the fallback.
    for (WideChar c : icuPattern)
        if (!((c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z')) && c != u' ' && c != u'\'' && c != u',')
            return c;
    return fallback;
}

// ICU's own text and our pattern language both give "/" and ":" special meanings; the separators
// become those two letters again.
UnicodeString WithSeparators(UnicodeString pattern, WideChar dateSeparator, WideChar timeSeparator)
{
    // Each replacement puts one character where three stood, so searching on from the same place
    // skips nothing and comes to an end.
    const auto replace = [&](UnicodeView quoted, UnicodeView plain) {
        for (std::size_t at = pattern.find(quoted); at != UnicodeString::npos; at = pattern.find(quoted, at))
            pattern.replace(at, quoted.size(), plain);
    };
    // With a slash as the date separator, m"/"d becomes m/d. With a point as the separator, a
    // quoted slash stays quoted and so remains literal text.
    replace(UnicodeString(u"\"") + dateSeparator + u'"', u"/");
    replace(UnicodeString(u"\"") + timeSeparator + u'"', u":");
    return pattern;
}

} // namespace

TFormatSettings TFormatSettings::Create(std::string_view localeName)
{
    // A string_view need not end in a null character, while ICU reads a C string here, hence the
    // copy.
    const icu::Locale locale(std::string(localeName).c_str());
    TFormatSettings s;
    UErrorCode status = U_ZERO_ERROR;
    const icu::DecimalFormatSymbols numbers(locale, status);
    if (U_SUCCESS(status)) {
        const auto decimal = numbers.getSymbol(icu::DecimalFormatSymbols::kDecimalSeparatorSymbol);
        const auto grouping = numbers.getSymbol(icu::DecimalFormatSymbols::kGroupingSeparatorSymbol);
        // The setting takes a single UTF-16 unit, so a longer symbol leaves the default in place.
        if (decimal.length() == 1)
            s.DecimalSeparator = decimal.charAt(0);
        if (grouping.length() == 1)
            s.ThousandSeparator = grouping.charAt(0);
    }
    // ICU calls do nothing when handed a status that already holds a failure, so one left by the
    // number symbols would also cost the names.
    status = U_ZERO_ERROR;
    const icu::DateFormatSymbols symbols(locale, status);
    if (U_SUCCESS(status)) {
        const auto names = [&](auto& target, icu::DateFormatSymbols::DtWidthType width, bool days) {
            int32_t count = 0;
            const icu::UnicodeString* first = days ? symbols.getWeekdays(count, icu::DateFormatSymbols::FORMAT, width)
                                                   : symbols.getMonths(count, icu::DateFormatSymbols::FORMAT, width);
            const std::span<const icu::UnicodeString> list(first, first ? std::size_t(std::max(count, 0)) : 0);
            // Days start with Monday here: i = 0 reads ICU's index 2, and i = 6 wraps round to
            // index 1, Sunday. Months map straight across. A name missing from ICU's list keeps
            // its default.
            for (std::size_t i = 0; i < target.size(); ++i) {
                // ICU counts weekdays from Sunday at index 1.
                const int32_t at = days ? int32_t(i + 1) % 7 + 1 : int32_t(i);
                if (std::size_t(at) < list.size())
                    target[i] = FromIcu(list[std::size_t(at)]);
            }
        };
        names(s.ShortMonthNames, icu::DateFormatSymbols::ABBREVIATED, false);
        names(s.LongMonthNames, icu::DateFormatSymbols::WIDE, false);
        names(s.ShortDayNames, icu::DateFormatSymbols::ABBREVIATED, true);
        names(s.LongDayNames, icu::DateFormatSymbols::WIDE, true);
        int32_t count = 0;
        const icu::UnicodeString* firstAmPm = symbols.getAmPmStrings(count);
        const std::span<const icu::UnicodeString> ampm(firstAmPm, firstAmPm ? std::size_t(std::max(count, 0)) : 0);
        // AM and PM are replaced together or not at all.
        if (ampm.size() >= 2) {
            s.TimeAMString = FromIcu(ampm[0]);
            s.TimePMString = FromIcu(ampm[1]);
        }
    }
    const UnicodeString shortDate = IcuPattern(icu::DateFormat::kShort, icu::DateFormat::kNone, locale);
    const UnicodeString longDate = IcuPattern(icu::DateFormat::kFull, icu::DateFormat::kNone, locale);
    const UnicodeString shortTime = IcuPattern(icu::DateFormat::kNone, icu::DateFormat::kShort, locale);
    const UnicodeString longTime = IcuPattern(icu::DateFormat::kNone, icu::DateFormat::kMedium, locale);
    // Both separators must be set before convert runs, because it compares the quoted characters
    // with them. They are read from ICU's raw patterns, since the converted ones have quotes
    // around the slash and the colon.
    s.DateSeparator = SeparatorOf(shortDate, s.DateSeparator);
    s.TimeSeparator = SeparatorOf(shortTime, s.TimeSeparator);
    const auto convert = [&](const UnicodeString& icuPattern, const UnicodeString& fallback) {
        if (icuPattern.empty())
            return fallback;
        return WithSeparators(PatternFromIcu(icu::UnicodeString(icuPattern.data(), int32_t(icuPattern.size()))),
            s.DateSeparator, s.TimeSeparator);
    };
    // "M/d/yy" first becomes m"/"d"/"yy, then m/d/yy, and the loop further down makes it m/d/yyyy.
    s.ShortDateFormat = convert(shortDate, s.ShortDateFormat);
    s.LongDateFormat = convert(longDate, s.LongDateFormat);
    s.ShortTimeFormat = convert(shortTime, s.ShortTimeFormat);
    s.LongTimeFormat = convert(longTime, s.LongTimeFormat);
    // A short date shows the whole year, so that it reads back as the same date.
    for (std::size_t at = s.ShortDateFormat.find(u"yy");
         at != UnicodeString::npos && s.ShortDateFormat.find(u"yyyy") == UnicodeString::npos;)
        s.ShortDateFormat.replace(at, 2, u"yyyy");
    return s;
}

// Built on the first call and kept until the program ends. The language makes the initialisation
// of a local static thread-safe, but a later change of ICU's default locale has no effect here.
// The result is const, so a caller who wants other separators changes a copy.
const TFormatSettings& TFormatSettings::Default()
{
    static const TFormatSettings settings = Create(icu::Locale::getDefault().getName());
    return settings;
}

} // namespace fw
