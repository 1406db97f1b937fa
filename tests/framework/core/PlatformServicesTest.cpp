/*
 * Checks that the service registry files an implementation under the interface it was added for
 * and hands it out until it is replaced or removed. The registry from `Current()` is shared by the
 * process, so the test clears both spell-checker entries first and removes its own at the end.
 */
#include "framework/core/fwPlatformServices.h"

#include <gtest/gtest.h>

namespace {

// A minimal implementation: the test compares only pointers and never asks it for spellings.
class Words : public fw::IFMXSpellCheckerService {
public:
    std::vector<fw::UnicodeString> CheckSpelling(const fw::UnicodeString&) override { return {u"word"}; }
    std::vector<fw::UnicodeString> GuessCompletions(const fw::UnicodeString&) override { return {}; }
};

TEST(PlatformServicesTest, ServicesAreFoundByTheirInterfaceUntilRemoved)
{
    fw::TPlatformServices* services = fw::TPlatformServices::Current();
    ASSERT_NE(services, nullptr);
    // The spell checker's bridge registers both services when the library loads: start without them.
    services->RemovePlatformService<fw::IFMXSpellCheckerService>();
    services->RemovePlatformService<fw::IFMXSpellCheckerExService>();
    EXPECT_FALSE(services->SupportsPlatformService<fw::IFMXSpellCheckerService>());
    auto words = std::make_shared<Words>();
    services->AddPlatformService<fw::IFMXSpellCheckerService>(words);
    EXPECT_EQ(services->GetPlatformService<fw::IFMXSpellCheckerService>(), words);
    EXPECT_EQ(services->GetPlatformService<fw::IFMXSpellCheckerExService>(), nullptr);

    auto other = std::make_shared<Words>();
    // Adding under an interface that is already taken replaces the earlier service and raises
    // nothing.
    services->AddPlatformService<fw::IFMXSpellCheckerService>(other);
    EXPECT_EQ(services->GetPlatformService<fw::IFMXSpellCheckerService>(), other);
    services->RemovePlatformService<fw::IFMXSpellCheckerService>();
    EXPECT_FALSE(services->SupportsPlatformService<fw::IFMXSpellCheckerService>());
}

} // namespace
