// Runs on a worker thread: the same document as a direct run, events where they belong, a generator freed
// by its own handlers, and errors raised on the worker when the events are not synchronized.

#include "report/generator/GeneratorFixture.h"

#include "document/fmxQXDataRootPropsEx.h"
#include "framework/core/fwThread.h"

#include <optional>

namespace tabulon::testing {
namespace {

using GeneratorThreads = ViewerGeneratorTest;

/// A generator that counts its destruction.
class TCountedGenerator : public TQXReportGenerator {
public:
    TCountedGenerator(fw::TComponent* owner, int* destroyed) : TQXReportGenerator(owner), FDestroyed(destroyed) { }
    // The counter belongs to the caller and must outlive the generator, since it is written during
    // destruction.
    ~TCountedGenerator() override { ++*FDestroyed; }

private:
    int* FDestroyed;
};

TEST_F(GeneratorThreads, AThreadedRunGivesTheSameDocumentWithItsEventsOnTheMainThread)
{
    Table(u"people", {u"Name", u"Qty"}, {{u"Ann", 1}, {u"Bob", 2}});
    // No column is called Unknown, so the runs report errors too and the two error lists have
    // something to compare.
    Lines({u"Head {%Total}", u"{$header}", u"{Name} {Qty} {Unknown}"});
    SetRootQuery(u"people");
    SetScript(qxrsAfterRecord, u"set %Total = tonumber(%Total) + Qty");
    Generator->Variables()->Add(u"Total=0");
    ASSERT_TRUE(Run());
    std::u16string direct = Text();
    std::vector<std::string> directErrors = Errors;

    // The first run replaced the template by its result, so the template is built again. The
    // variables are reset as well: the script adds 1 and 2 to Total, and a second run starting
    // from 3 would not give the same text.
    View->Clear();
    Errors.clear();
    Lines({u"Head {%Total}", u"{$header}", u"{Name} {Qty} {Unknown}"});
    SetRootQuery(u"people");
    SetScript(qxrsAfterRecord, u"set %Total = tonumber(%Total) + Qty");
    Generator->Variables()->Clear();
    Generator->Variables()->Add(u"Total=0");
    bool eventsOnMain = true;
    // The results are joined with "and", so one call off the main thread leaves the flag false for
    // good.
    Generator->OnDataQueryProgress
        = [&](TCustomQXReportGenerator*, TQXRowGenerationCustomRule*, TQXReportTableCellData*, TQXReportProgressStep,
              int, int, bool&) { eventsOnMain = eventsOnMain && fw::IsMainThread(); };
    // The empty state tells a handler that was never called from one that was given False.
    std::optional<bool> generated;
    bool generatedOnMain = false;
    Generator->OnGenerated = [&](fw::TObject*, bool res) {
        generated = res;
        generatedOnMain = fw::IsMainThread();
    };
    ASSERT_TRUE(Generator->Execute(View, true));
    EXPECT_FALSE(Generator->Execute(View, true)) << "a second run waits for the first";
    // The handlers have to run on this same thread, so Wait must let them through while it blocks.
    // Once it returns, OnGenerated has run and the captured results can be read.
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
        // The flag is set before the reset, because destroying the generator may also destroy this
        // handler and its captures.
        called = true;
        Generator.reset();
    };
    ASSERT_TRUE(Generator->Execute(View, true));
    // The loop tests the pointer in each round instead of calling Wait, since the generator may
    // vanish inside CheckSynchronize. The bound of 500 rounds makes a run that never ends fail the
    // test rather than hang it.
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
    // The handler empties Generator while Execute is still running, so the call goes through a raw
    // pointer, which must not be used afterwards.
    auto* generator = Generator.get();
    EXPECT_TRUE(generator->Execute(View, false)) << "a direct run freed by its handler returns too";
    EXPECT_EQ(Generator, nullptr);
}

struct FreeCase {
    const char* Name;
    TQXReportGeneratorEventId Event;
    bool Threaded;
    bool Synchronized;
    bool ByOwner; ///< the handler frees the generator's owner rather than the generator
};

constexpr FreeCase freeCases[] = {
    {"error, direct run", qxrgeOnError, false, true, false},
    {"error, worker thread", qxrgeOnError, true, true, false},
    {"error on the worker itself", qxrgeOnError, true, false, false},
    {"error, owner freed, worker thread", qxrgeOnError, true, true, true},
    {"progress, direct run", qxrgeOnDataQueryProgress, false, true, false},
    {"progress, worker thread", qxrgeOnDataQueryProgress, true, true, false},
    {"progress, owner freed, direct run", qxrgeOnDataQueryProgress, false, true, true},
};

TEST_F(GeneratorThreads, FreeingTheGeneratorFromItsErrorOrProgressHandlerStopsTheRun)
{
    Table(u"people", {u"Name"}, {{u"Ann"}, {u"Bob"}, {u"Cy"}});
    // Each case makes a generator of its own, which lacks the fixture's query source, so the event
    // is copied over from the fixture's generator.
    const TQXCreateQueryProcessorEvent queries = Generator->OnCreateQueryProcessor;
    for (const FreeCase& c : freeCases) {
        SCOPED_TRACE(c.Name);
        View->Clear();
        Lines({u"{$header}", u"{Name} {Unknown}"});
        SetRootQuery(u"people");
        folian::TQXDataRootProperties* root = View->QXData()->GetRootProperties();
        // The options are read before the run and compared after it, so a run that ends early must
        // still restore them.
        const folian::TQXFOptions options = root->QXFOptions;

        int destroyed = 0;
        // Just one of the two owners is filled in each case, and the raw pointer refers to the
        // generator in either. With ByOwner the component owner deletes it, so resetting that
        // owner frees the generator too.
        fw::Owned<fw::TComponent> owner;
        fw::Owned<TCountedGenerator> owned;
        TCountedGenerator* generator = nullptr;
        if (c.ByOwner) {
            owner = fw::Make<fw::TComponent>(nullptr);
            generator = fw::MakeComponent<TCountedGenerator>(*owner, &destroyed);
        } else {
            owned = fw::Make<TCountedGenerator>(nullptr, &destroyed);
            generator = owned.get();
        }
        generator->OnCreateQueryProcessor = queries;
        // With no event in the set, the error handler is called on the worker thread, which then
        // frees the generator it is running for.
        if (!c.Synchronized)
            generator->SynchronizedEvents = {};
        int calls = 0;
        // The lambda is a local of the loop body, so it outlives the handlers that call it, which
        // may go with the generator. Each handler calls it as its last act and touches nothing
        // afterwards.
        auto free = [&] {
            ++calls;
            if (c.ByOwner)
                owner.reset();
            else
                owned.reset();
        };
        if (c.Event == qxrgeOnError)
            generator->OnError = [&](TCustomQXReportGenerator*, TQXReportGeneratorError, fw::UnicodeView, fw::TObject*,
                                     bool&) { free(); };
        else
            generator->OnDataQueryProgress
                = [&](TCustomQXReportGenerator*, TQXRowGenerationCustomRule*, TQXReportTableCellData*,
                      TQXReportProgressStep, int, int, bool&) { free(); };
        bool generated = false;
        generator->OnGenerated = [&](fw::TObject*, bool) { generated = true; };

        // From here on the generator may be gone, so its pointer is not used again. A threaded
        // start has already succeeded when the handler stops the run, hence True; a direct run has
        // ended by then. In that case destroyed is already 1 and the loop below is skipped.
        const bool started = generator->Execute(View, c.Threaded);
        EXPECT_EQ(started, c.Threaded) << "a direct run that its handler stopped ends with False";
        for (int i = 0; i < 500 && destroyed == 0; ++i)
            fw::CheckSynchronize(10);
        EXPECT_EQ(destroyed, 1);
        // There are three records, each with an unknown field, so a run that went on after the
        // reset would raise further events.
        EXPECT_EQ(calls, 1) << "no event after the generator was freed";
        EXPECT_FALSE(generated);
        EXPECT_EQ(root->QXFOptions, options) << "the run gave the document back";
    }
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
    // The flags are written during the run, so they are read after Wait has returned.
    Generator->Wait();
    EXPECT_TRUE(onWorker);
    // An unknown variable is reported but does not make the run fail. An optional left empty would
    // not equal true, so this also proves that the handler was called.
    EXPECT_EQ(result, true);
}

} // namespace
} // namespace tabulon::testing
