/*
 * Pins the integer values of five enumerators from the RTF header, so a shift in their numbering
 * fails here.
 */
#include "formats/rtf/fmxQXRTF.h"

#include <gtest/gtest.h>

namespace folian {
namespace {

TEST(RTFHeaders, EnumerationsHaveTheirMembers)
{
    EXPECT_EQ(int(rdsHTMLTag), 35);
    EXPECT_EQ(int(idestHTMLTag), 48);
    EXPECT_EQ(int(ipropMax), 204);
    EXPECT_EQ(int(rtf_brdr_Outset), 27);
    EXPECT_EQ(int(rtf_ec_Aborted), 11);
}

} // namespace
} // namespace folian
