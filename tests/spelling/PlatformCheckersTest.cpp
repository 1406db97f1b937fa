// The spell checker component takes the checker of the platform it runs as.

#include "SpellPlatformStandIns.h"

#include "spelling/fmxQXSpellChecker.h"
#include "spelling/fmxQXSpellCheckerWin.h"

#include <gtest/gtest.h>

namespace folian::testing {
namespace {

// Makes the component under each platform in turn and checks which helper class it took, and that
// the helper's own rules show through the component. All three systems get the same two languages,
// so a difference in the answers comes from the helper and not from the data. The pose has to
// exist before the component is made and lives for one round.
TEST(PlatformCheckers, TheComponentTakesTheCheckerOfItsPlatform)
{
    struct Case {
        fw::TOSPlatform Platform;
        const fw::TClassInfo* Checker; ///< null for none
        bool EnAU; ///< en_AU supported where only "en" and en_US are installed
    };
    // en_AU is where the helpers differ: macOS falls back to the first part "en", while Windows
    // and iOS want the whole code listed.
    const Case cases[] = {
        {fw::pfWindows, TQXWinSpellCheckerHelper::StaticClass(), false},
        {fw::pfMacOS, TQXMacSpellCheckerHelper::StaticClass(), true},
        {fw::pfIOS, TQXiOSSpellCheckerHelper::StaticClass(), false},
        {fw::pfAndroid, nullptr, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.Platform));
        SpellPlatformPose pose(c.Platform);
        const std::vector<std::pair<TQXUnicodeString, StandInLanguage>> languages
            = {{u"en", {.Words = {u"hello"}}}, {u"en_US", {.Words = {u"hello"}}}};
        pose.Windows.Languages = languages;
        pose.Mac.Checker->Languages = languages;
        pose.IOS.Languages = languages;

        auto spell = fw::Make<TQXSpellChecker>(nullptr);
        TQXSpellCheckerHelper* helper = spell->Helper();
        EXPECT_EQ(helper ? helper->ClassType() : nullptr, c.Checker);
        EXPECT_EQ(spell->IsAvailable(), c.Checker != nullptr);
        EXPECT_EQ(spell->SupportsLanguage(u"en_AU"), c.EnAU);
        EXPECT_TRUE(spell->IsWordValid(u"hello"));
        EXPECT_EQ(spell->IsWordValid(u"helo"), c.Checker == nullptr) << "without a checker every word is valid";
    }
}

} // namespace
} // namespace folian::testing
