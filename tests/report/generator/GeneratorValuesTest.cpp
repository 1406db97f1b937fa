// The generator's value rules that need no run: error texts, type fitting, durations as times of day and
// the truth of words.

#include "report/generator/fmxQXReportGenerator.Internal.h"

#include "framework/core/fwDateTime.h"

#include <gtest/gtest.h>

namespace tabulon {
namespace {

// The first %s takes the related text, "%%" becomes one percent character, and any other percent
// sequence stays as written. The inserted text is not scanned again: the pattern "%d %n %s" with
// the related text "%s" gives "{%d %n %s}". The braces belong to the result, so an error text
// stands out in a report.
TEST(GeneratorValues, ErrorTextsFillOnlyTheFirstArgument)
{
    struct Case {
        const char16_t* Pattern;
        const char16_t* Related;
        const char16_t* Text;
    };
    const Case cases[] = {
        {u"Unknown field \u201C%s\u201D", u"Price", u"{Unknown field \u201CPrice\u201D}"},
        {u"No name here", u"Price", u"{No name here}"},
        {u"%s and %s", u"a", u"{a and %s}"},
        {u"100%% of %s", u"x", u"{100% of x}"},
        {u"%d %n %s", u"%s", u"{%d %n %s}"},
        {u"trailing %", u"", u"{trailing %}"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(TCustomQXReportGenerator::GetErrorText(c.Pattern, c.Related), c.Text) << fw::UnicodeToUtf8(c.Pattern);
}

// Both types go in by reference and come back adjusted. An unknown target takes the source type,
// and a refused pair comes back with the target equal to the source. Success can change the source
// too: DateTime to Date returns Date for both, and Png to Text returns Text for both.
TEST(GeneratorValues, AdjustFieldTypes)
{
    struct Case {
        TQXReportFieldType Source, Target;
        bool AllowBlobs;
        bool Ok;
        TQXReportFieldType NewSource, NewTarget;
    };
    const Case cases[] = {
        {qxrftInteger, qxrftUnknown, false, true, qxrftInteger, qxrftInteger},
        {qxrftPng, qxrftText, false, true, qxrftText, qxrftText},
        {qxrftText, qxrftDate, false, true, qxrftText, qxrftDate},
        {qxrftText, qxrftAnsiMemo, true, true, qxrftText, qxrftUnicodeMemo},
        {qxrftText, qxrftHTML, false, false, qxrftText, qxrftText},
        {qxrftText, qxrftPng, true, false, qxrftText, qxrftText},
        {qxrftInteger, qxrftMinutes, false, true, qxrftInteger, qxrftMinutes},
        {qxrftInteger, qxrftDate, false, false, qxrftInteger, qxrftInteger},
        {qxrftFloat, qxrftBoolean, false, true, qxrftFloat, qxrftBoolean},
        {qxrftFloat, qxrftMinutes, false, false, qxrftFloat, qxrftFloat},
        {qxrftDateTime, qxrftDate, false, true, qxrftDate, qxrftDate},
        {qxrftDate, qxrftMinutes, false, false, qxrftDate, qxrftDate},
        {qxrftBlob, qxrftRTF, true, true, qxrftRTF, qxrftRTF},
        {qxrftPng, qxrftInteger, true, false, qxrftPng, qxrftPng},
        {qxrftBoolean, qxrftDate, false, true, qxrftBoolean, qxrftDate},
        {qxrftUnknown, qxrftFloat, false, true, qxrftUnknown, qxrftFloat},
    };
    for (const Case& c : cases) {
        // Working copies, because the call rewrites both arguments while the messages below still
        // need the types of the row.
        TQXReportFieldType source = c.Source;
        TQXReportFieldType target = c.Target;
        EXPECT_EQ(TCustomQXReportGenerator::AdjustFieldTypes(source, target, false, c.AllowBlobs), c.Ok)
            << int(c.Source) << " to " << int(c.Target);
        EXPECT_EQ(source, c.NewSource) << int(c.Source) << " to " << int(c.Target);
        EXPECT_EQ(target, c.NewTarget) << int(c.Source) << " to " << int(c.Target);
    }
}

// One unit is filled per row, and the total must lie in 0 to just under 24 hours: 1439 minutes is
// 23:59, 1440 is refused. 3725 seconds is 3600 + 120 + 5, so 1:02:05. The largest 64-bit minute
// count must be refused as well, although scaling it to a smaller unit would overflow.
TEST(GeneratorValues, DurationsAreTimesOfDayBelowADay)
{
    struct Case {
        std::int64_t Minutes, Seconds, Milliseconds;
        bool Ok;
        fw::TTimeParts Time;
    };
    const Case cases[] = {
        {90, 0, 0, true, {1, 30, 0, 0}},
        {1439, 0, 0, true, {23, 59, 0, 0}},
        {1440, 0, 0, false, {}},
        {0, 3725, 0, true, {1, 2, 5, 0}},
        {0, 0, 3723456, true, {1, 2, 3, 456}},
        {0, 86400, 0, false, {}},
        {-1, 0, 0, false, {}},
        {0, -30, 0, false, {}},
        {0, 0, -1, false, {}},
        {std::numeric_limits<std::int64_t>::max(), 0, 0, false, {}},
    };
    for (const Case& c : cases) {
        // Preset so that the comparison below depends on what the call stores. After a refusal the
        // content is not checked.
        fw::TDateTime time = -5;
        EXPECT_EQ(TQXInsertFieldContext::DoEncodeTime(c.Minutes, c.Seconds, c.Milliseconds, time), c.Ok)
            << c.Minutes << " " << c.Seconds << " " << c.Milliseconds;
        if (c.Ok) {
            EXPECT_EQ(fw::DecodeTime(time), c.Time) << c.Minutes << " " << c.Seconds << " " << c.Milliseconds;
        }
    }
}

// The generator's own words for true and false work beside the built-in English ones, whatever the
// letter case: "ja" and "true" are both true here. Numbers count as false only very close to zero,
// with the limit between 1e-9 and 1e-8. Null and empty values are known and false, while "maybe"
// is not known at all.
TEST(GeneratorValues, TruthOfWordsAndValues)
{
    auto generator = fw::Make<TQXReportGenerator>(nullptr);
    generator->Texts()->SetText(qxrgtiTrue, u"Ja");
    generator->Texts()->SetText(qxrgtiFalse, u"Nein");
    struct Case {
        fw::Variant Value;
        bool Known;
        bool Truth;
    };
    const Case cases[] = {
        {u"YES", true, true},
        {u"off", true, false},
        {u"1", true, true},
        {u"ja", true, true},
        {u"NEIN", true, false},
        {u"true", true, true},
        {u"maybe", false, false},
        {0.000000001, true, false},
        {0.00000001, true, true},
        {std::int64_t(-3), true, true},
        {fw::Variant::Null(), true, false},
        {fw::Variant(), true, false},
    };
    for (const Case& c : cases) {
        // Starts as the opposite of the expected answer, so a call that reports success without
        // storing a result fails.
        bool truth = !c.Truth;
        EXPECT_EQ(generator->EvaluateVariant(c.Value, truth), c.Known) << fw::UnicodeToUtf8(c.Value.AsString());
        // For an unknown word only the return value counts; the output has no promised content.
        if (c.Known) {
            EXPECT_EQ(truth, c.Truth) << fw::UnicodeToUtf8(c.Value.AsString());
        }
    }
}

} // namespace
} // namespace tabulon
