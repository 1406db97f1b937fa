// The service bridge called from another thread while the main thread takes its component away.

#include "spelling/fmxQXSpellChecker.h"
#include "spelling/fmxQXSpellCheckerServiceFM.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

namespace folian::testing {
namespace {

TEST(SpellCheckerServiceThreads, ACallInFlightFinishesBeforeTheComponentGoes)
{
    // The bridge is given only the raw pointer from get(), while this variable owns the component,
    // so the bridge has to be detached before the reset below.
    auto checker = fw::Make<TQXSpellChecker>(nullptr);
    checker->SetLanguage(u"en_US");
    // This check must precede the thread: a failed ASSERT returns from the test, and destroying a
    // joinable std::thread ends the process.
    ASSERT_TRUE(checker->IsAvailable()) << "libhunspell-1.7.so.0 or /usr/share/hunspell/en_US.dic not found";
    TQXSpellCheckerService bridge(nullptr, nullptr);
    bridge.SetChecker(checker.get());
    std::atomic<bool> stop = false;
    std::atomic<int> calls = 0;
    std::atomic<int> answered = 0;
    std::thread caller([&] {
        while (!stop) {
            answered += bridge.CheckSpelling(u"helo").empty() ? 0 : 1;
            bridge.Check(u"en_US", u"a speling eror");
            ++calls;
        }
    });
    while (calls < 20)
        std::this_thread::yield();
    bridge.RemoveChecker(checker.get());
    checker.reset();
    const int after = calls;
    const int answeredBefore = answered;
    while (calls < after + 20)
        std::this_thread::yield();
    stop = true;
    caller.join();
    EXPECT_GT(answeredBefore, 0);
    // One late answer is allowed because a call may get its result before the removal and add it
    // after answeredBefore was read: 20 then 21 passes, 20 then 22 fails.
    EXPECT_LE(answered - answeredBefore, 1) << "without a component the bridge answers empty";
}

} // namespace
} // namespace folian::testing
