// Runs on a worker thread: the same document as a direct run, events where they belong, a generator freed
// by its own handler, and errors raised on the worker when the events are not synchronized.

#include "report/generator/GeneratorFixture.h"

#include "framework/core/fwThread.h"

#include <optional>

namespace tabulon::testing {
namespace {

using GeneratorThreads = ViewerGeneratorTest;

TEST_F(GeneratorThreads, AThreadedRunGivesTheSameDocumentWithItsEventsOnTheMainThread)
{
    Table(u"people", {u"Name", u"Qty"}, {{u"Ann", 1}, {u"Bob", 2}});
    Lines({u"Head {%Total}", u"{$header}", u"{Name} {Qty} {Unknown}"});
    SetRootQuery(u"people");
    SetScript(qxrsAfterRecord, u"set %Total = tonumber(%Total) + Qty");
    Generator->Variables()->Add(u"Total=0");
    ASSERT_TRUE(Run());
    std::u16string direct = Text();
    std::vector<std::string> directErrors = Errors;

    View->Clear();
    Errors.clear();
    Lines({u"Head {%Total}", u"{$header}", u"{Name} {Qty} {Unknown}"});
    SetRootQuery(u"people");
    SetScript(qxrsAfterRecord, u"set %Total = tonumber(%Total) + Qty");
    Generator->Variables()->Clear();
    Generator->Variables()->Add(u"Total=0");
    bool eventsOnMain = true;
    Generator->OnDataQueryProgress
        = [&](TCustomQXReportGenerator*, TQXRowGenerationCustomRule*, TQXReportTableCellData*, TQXReportProgressStep,
              int, int, bool&) { eventsOnMain = eventsOnMain && fw::IsMainThread(); };
    std::optional<bool> generated;
    bool generatedOnMain = false;
    Generator->OnGenerated = [&](fw::TObject*, bool res) {
        generated = res;
        generatedOnMain = fw::IsMainThread();
    };
    ASSERT_TRUE(Generator->Execute(View, true));
    EXPECT_FALSE(Generator->Execute(View, true)) << "a second run waits for the first";
    Generator->Wait();
    ASSERT_TRUE(generated.has_value());
    EXPECT_TRUE(*generated);
    EXPECT_TRUE(generatedOnMain);
    EXPECT_TRUE(eventsOnMain);
    EXPECT_EQ(Text(), direct);
    EXPECT_EQ(Errors, directErrors);
    EXPECT_FALSE(Generator->Generating());
}

TEST_F(GeneratorThreads, FreeingTheGeneratorFromOnGeneratedReturns)
{
    Lines({u"{%X}"});
    Generator->Variables()->Add(u"X=1");
    bool called = false;
    Generator->OnGenerated = [&](fw::TObject*, bool) {
        called = true;
        Generator.reset();
    };
    ASSERT_TRUE(Generator->Execute(View, true));
    for (int i = 0; i < 500 && Generator; ++i)
        fw::CheckSynchronize(10);
    EXPECT_TRUE(called);
    EXPECT_EQ(Generator, nullptr);
    EXPECT_EQ(Text(), u"1");

    Generator = fw::Make<TQXReportGenerator>(nullptr);
    Generator->OnGenerated = [&](fw::TObject*, bool) { Generator.reset(); };
    EXPECT_TRUE(Generator ? true : false);
    View->Clear();
    Lines({u"x"});
    auto* generator = Generator.get();
    EXPECT_TRUE(generator->Execute(View, false)) << "a direct run freed by its handler returns too";
    EXPECT_EQ(Generator, nullptr);
}

TEST_F(GeneratorThreads, UnsynchronizedErrorsRunOnTheWorker)
{
    Lines({u"{%Nope}"});
    Generator->SynchronizedEvents = {};
    bool onWorker = false;
    Generator->OnError = [&](TCustomQXReportGenerator*, TQXReportGeneratorError, fw::UnicodeView, fw::TObject*, bool&) {
        onWorker = !fw::IsMainThread();
    };
    std::optional<bool> result;
    Generator->OnGenerated = [&](fw::TObject*, bool res) { result = res; };
    ASSERT_TRUE(Generator->Execute(View, true));
    Generator->Wait();
    EXPECT_TRUE(onWorker);
    EXPECT_EQ(result, true);
}

} // namespace
} // namespace tabulon::testing
