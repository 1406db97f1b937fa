#include "framework/controls/fwStyle.h"
#include "framework/core/fwPlatform.h"
#include "framework/core/fwScopeGuard.h"

#include <gtest/gtest.h>

namespace fw::testing {
namespace {

// Touch handles belong to the styles of touch platforms: a desktop selects with the mouse and shows none.
TEST(StyleTest, SelectionPointsOnlyOnTouchPlatforms)
{
    ScopeGuard restore([previous = Platform()] { SetPlatform(previous); });
    const TStyleDescription* memo = FindStyle("memostyle");
    ASSERT_TRUE(memo);
    struct Case {
        TOSPlatform Platform;
        bool HasPoints;
    };
    constexpr Case cases[] = {{pfWindows, false}, {pfMacOS, false}, {pfLinux, false}, {pfIOS, true}, {pfAndroid, true}};
    for (const Case& c : cases) {
        SetPlatform(c.Platform);
        for (const char* name : {"leftselectionpoint", "RightSelectionPoint", "caretpoint"})
            EXPECT_EQ(memo->Find(name) != nullptr, c.HasPoints) << name << " on platform " << int(c.Platform);
        EXPECT_TRUE(memo->Find("selection")) << "other resources stay on platform " << int(c.Platform);
    }
}

} // namespace
} // namespace fw::testing
