/*
 * Saves document parameters as RTF and compares the whole output, first with defaults and then
 * with fields set, so a change in the order or spelling of control words fails the test.
 */
#include "document/fmxQXDocParams.h"

#include "framework/core/fwStream.h"

#include <gtest/gtest.h>

namespace folian {
namespace {

std::string Save(const TQXDocParameters& params)
{
    fw::TMemoryStream stream;
    params.SaveToRTF(stream, true);
    return std::string(reinterpret_cast<const char*>(stream.Memory()), static_cast<std::size_t>(stream.Size()));
}

TEST(RTFWriterDocParams, PageSetupAndInformation)
{
    auto params = fw::Make<TQXDocParameters>(nullptr);
    EXPECT_EQ(Save(*params),
        "\\paperw11906\\paperh16838\\margl1800\\margr1800\\margt1440\\margb1440"
        "\\viewscale100\\viewzk0\r\n");
    params->Orientation = fw::poLandscape;
    params->ZoomPercent = 75;
    // Written as 1440 twips, so the unit here is the inch.
    params->HeaderY = 1;
    params->TitlePage = true;
    params->Author = u"Ann";
    // Not ASCII, so it is written twice, in a code-page and a Unicode version; the ASCII author is
    // written once.
    params->Title = u"Caf\u00E9";
    params->Comments = u"a\nb";
    EXPECT_EQ(Save(*params),
        "\\landscape\\paperw11906\\paperh16838\\margl1800\\margr1800\\margt1440\\margb1440"
        "\\headery1440\\viewscale75\\viewzk0\\titlepg{\\info{\\author Ann}"
        "{\\upr{\\title Caf\\'e9}{\\*\\ud{\\title Caf\\u233 \\'e9}}}{\\doccomm a\\'0d\\'0ab}}\r\n");
}

} // namespace
} // namespace folian
