/*
 * Switches the reported platform to macOS and back, because the setting outlives the test.
 */
#include "framework/core/fwPlatform.h"

#include <gtest/gtest.h>

TEST(Platform, PosesAsAnotherAndBack)
{
    EXPECT_EQ(fw::Platform(), fw::pfLinux);
    fw::SetPlatform(fw::pfMacOS);
    EXPECT_TRUE(fw::IsApplePlatform());
    fw::SetPlatform(fw::pfLinux);
    EXPECT_FALSE(fw::IsApplePlatform());
}
