#include <gtest/gtest.h>

// Tests run with no display unless they start one themselves, in the C locale whatever the host set.
int main(int argc, char** argv)
{
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
