/*
 * Spells each value with the SpellNumber functions and with ICU's rule-based formatter, and
 * tallies where the two texts part. A table of variants drives the work: each row names a locale,
 * a rule set and our own speller, and may add a function that rewrites ICU's text before a second
 * comparison. The formatters are built once per row and reused for its whole run of values.
 */
#include "SpelloutCheck.h"

#include "report/visuals/fmxQXReportSpellNumber.h"

#include "framework/core/fwStrUtils.h"

#include <unicode/locid.h>
#include <unicode/rbnf.h>
#include <unicode/unistr.h>

#include <algorithm>
#include <functional>
#include <memory>

namespace {

using Mapping = fw::UnicodeString (*)(const fw::UnicodeString&);

// One row of the comparison table in CheckSpellout; rows that leave out the last three members
// accept no text but ICU's own.
struct Variant {
    const char* Name;
    const char* Locale;
    const char16_t* RuleSet;
    std::function<fw::UnicodeString(std::int64_t)> Ours;
    /// ICU's text changed by a departure made on purpose, from the value `From` on, with the rules of
    /// `Locale`; null for none.
    Mapping Departure = nullptr;
    // The default 0 leaves negative values to the plain comparison alone.
    std::int64_t From = 0;
    // When set, the departure starts from this locale's text instead of that of Locale, with the
    // same rule set name; null keeps Locale.
    const char* Locale2 = nullptr;
};

// The ICU objects of one variant; Format2 stays null unless the variant has a Locale2.
struct Checker {
    std::unique_ptr<icu::RuleBasedNumberFormat> Format;
    std::unique_ptr<icu::RuleBasedNumberFormat> Format2;
    icu::UnicodeString RuleSet;
};

fw::UnicodeString IcuText(const icu::RuleBasedNumberFormat& format, const icu::UnicodeString& ruleSet, std::int64_t v)
{
    icu::UnicodeString out;
    UErrorCode status = U_ZERO_ERROR;
    icu::FieldPosition position;
    format.format(static_cast<int64_t>(v), ruleSet, out, position, status);
    // The length goes along because an ICU string's buffer need not end in a zero.
    return fw::UnicodeString(out.getBuffer(), std::size_t(out.length()));
}

// Splits at each single blank and keeps empty pieces: an empty string gives one empty word, and "a
// b" gives "a" and "b".
std::vector<fw::UnicodeString> SplitWords(const fw::UnicodeString& s)
{
    std::vector<fw::UnicodeString> words;
    std::size_t start = 0;
    while (start <= s.size()) {
        std::size_t end = s.find(u' ', start);
        if (end == fw::UnicodeString::npos)
            end = s.size();
        words.push_back(s.substr(start, end - start));
        start = end + 1;
    }
    return words;
}

/// English without money rules: "and" after a "hundred" that a smaller number follows, and blanks for hyphens.
fw::UnicodeString EnglishWithAnd(const fw::UnicodeString& icu)
{
    static const fw::UnicodeString scales[]
        = {u"thousand", u"million", u"billion", u"trillion", u"quadrillion", u"quintillion"};
    std::vector<fw::UnicodeString> words = SplitWords(fw::StringReplace(icu, u"-", u" ", {fw::rfReplaceAll}));
    fw::UnicodeString out;
    for (std::size_t i = 0; i < words.size(); ++i) {
        if (!out.empty())
            out += u' ';
        out += words[i];
        // A scale word after "hundred" takes no "and": "one hundred twenty-three" becomes "one
        // hundred and twenty three", while "one hundred thousand" stays as it is. A "hundred" at
        // the end has no next word to look at.
        if (words[i] == u"hundred" && i + 1 < words.size()
            && std::ranges::find(scales, words[i + 1]) == std::end(scales))
            out += u" and";
    }
    return out;
}

/// Brazilian text with the spelling of Portugal for 16, 17 and 19.
fw::UnicodeString PortugalTeens(const fw::UnicodeString& icu)
{
    // No search word occurs inside another or in a replacement, so the order of the three steps
    // does not matter.
    fw::UnicodeString s = fw::StringReplace(icu, u"dezesseis", u"dezasseis", {fw::rfReplaceAll});
    s = fw::StringReplace(s, u"dezessete", u"dezassete", {fw::rfReplaceAll});
    return fw::StringReplace(s, u"dezenove", u"dezanove", {fw::rfReplaceAll});
}

} // namespace

std::vector<SpelloutResult> CheckSpellout(std::span<const std::int64_t> values, int examples)
{
    using namespace tabulon;
    const std::vector<Variant> variants = {
        {"en $", "en", u"%spellout-cardinal", [](std::int64_t v) { return SpellNumber_En(v, true); }},
        {"en", "en", u"%spellout-cardinal", [](std::int64_t v) { return SpellNumber_En(v, false); }, EnglishWithAnd},
        {"ru male", "ru", u"%spellout-cardinal-masculine", [](std::int64_t v) { return SpellNumber_Ru(v, qxggMale); }},
        {"ru female", "ru", u"%spellout-cardinal-feminine",
            [](std::int64_t v) { return SpellNumber_Ru(v, qxggFemale); }},
        {"ru neuter", "ru", u"%spellout-cardinal-neuter", [](std::int64_t v) { return SpellNumber_Ru(v, qxggNeuter); }},
        {"pt male", "pt", u"%spellout-cardinal-masculine",
            [](std::int64_t v) { return SpellNumber_Pt(v, qxggMale, true); }},
        {"pt female", "pt", u"%spellout-cardinal-feminine",
            [](std::int64_t v) { return SpellNumber_Pt(v, qxggFemale, true); }},
        {"pt-pt male", "pt_PT", u"%spellout-cardinal-masculine",
            [](std::int64_t v) { return SpellNumber_Pt(v, qxggMale, false); }, PortugalTeens, 1000000000, "pt"},
        {"pt-pt female", "pt_PT", u"%spellout-cardinal-feminine",
            [](std::int64_t v) { return SpellNumber_Pt(v, qxggFemale, false); }, PortugalTeens, 1000000000, "pt"},
    };
    std::vector<SpelloutResult> results;
    for (const Variant& variant : variants) {
        // This reference holds only until the next emplace_back, which may move the vector's
        // elements; it is not used beyond its own pass.
        SpelloutResult& result = results.emplace_back();
        result.Variant = variant.Name;
        Checker checker;
        UErrorCode status = U_ZERO_ERROR;
        checker.Format
            = std::make_unique<icu::RuleBasedNumberFormat>(icu::URBNF_SPELLOUT, icu::Locale(variant.Locale), status);
        if (variant.Locale2)
            checker.Format2 = std::make_unique<icu::RuleBasedNumberFormat>(
                icu::URBNF_SPELLOUT, icu::Locale(variant.Locale2), status);
        checker.RuleSet = icu::UnicodeString(variant.RuleSet);
        // One status serves both constructors, since ICU calls do nothing once it holds a failure.
        // Warnings, such as a fallback to another locale's data, do not count as failures. A
        // failed variant keeps its entry with Compared at 0, and the next ones still run.
        if (U_FAILURE(status)) {
            result.Available = false;
            continue;
        }
        for (std::int64_t v : values) {
            ++result.Compared;
            const fw::UnicodeString ours = variant.Ours(v);
            fw::UnicodeString theirs = IcuText(*checker.Format, checker.RuleSet, v);
            if (ours == theirs)
                continue;
            // The departure is tried only after the plain texts differ, so a value that matches
            // ICU directly is not counted in OnPurpose. For "pt-pt male", 999999999 is held
            // against the pt_PT text alone, and 1000000000 gets the second try with the "pt" text.
            if (variant.Departure && v >= variant.From) {
                theirs = variant.Departure(
                    IcuText(checker.Format2 ? *checker.Format2 : *checker.Format, checker.RuleSet, v));
                if (ours == theirs) {
                    ++result.OnPurpose;
                    continue;
                }
            }
            // The limit bounds only the stored examples; the count goes on. After a failed second
            // try, the example shows ICU's text as the departure changed it.
            if (int(result.Examples.size()) < examples)
                result.Examples.push_back(std::to_string(v) + "\n    ours " + fw::UnicodeToUtf8(ours) + "\n    ICU  "
                    + fw::UnicodeToUtf8(theirs));
            ++result.Differences;
        }
    }
    return results;
}
