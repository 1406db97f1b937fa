// Which record class a placed piece gets.
#include "formatting/fmxCQXFData.h"

#include "style/fmxQXStyle.ParaStyles.h"

#include <gtest/gtest.h>

namespace folian {
namespace {

// Rows that set several inputs at once fix the precedence: floating wins over line spacing, and
// line spacing wins over justification and markers.
TEST(RecordClass, FollowsFloatingLineSpacingAlignmentAndMarkers)
{
    struct Case {
        const char* name;
        bool floating, marker;
        TQXLineSpacingType spacingType;
        int spacing;
        TQXAlignment alignment;
        TQXDrawLineStreamingId expected;
    };
    // Spacing of 100 percent, or of 0 between lines, leaves the choice to alignment and marker, so
    // "distributed" gets the justify class. An exact height of 0 is not neutral in this way and
    // still gives the complex class.
    const Case cases[] = {
        {"plain", false, false, qxlsPercent, 100, qxaLeft, qxdlsiTQXDrawLineInfo},
        {"centred", false, false, qxlsPercent, 100, qxaCenter, qxdlsiTQXDrawLineInfo},
        {"justified", false, false, qxlsPercent, 100, qxaJustify, qxdlsiTQXJustifyDrawLineInfo},
        {"distributed", false, false, qxlsSpaceBetween, 0, qxaDistribute, qxdlsiTQXJustifyDrawLineInfo},
        {"marker", false, true, qxlsPercent, 100, qxaLeft, qxdlsiTQXJustifyDrawLineInfo},
        {"150 %", false, true, qxlsPercent, 150, qxaJustify, qxdlsiTQXSimpleLineHeightDrawLineInfo},
        {"space between", false, false, qxlsSpaceBetween, 4, qxaLeft, qxdlsiTQXSimpleLineHeightDrawLineInfo},
        {"at least", false, false, qxlsLineHeightAtLeast, 100, qxaJustify, qxdlsiTQXComplexLineHeightDrawLineInfo},
        {"exact", false, false, qxlsLineHeightExact, 0, qxaLeft, qxdlsiTQXComplexLineHeightDrawLineInfo},
        {"floating", true, false, qxlsLineHeightExact, 0, qxaJustify, qxdlsiTQXFloatingDrawLineInfo},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A new paragraph style for each row keeps settings of one case out of the next.
        auto para = fw::Make<TParaInfo>(nullptr);
        para->LineSpacingType = c.spacingType;
        para->LineSpacing = c.spacing;
        para->Alignment = c.alignment;
        // The expected id is turned into a class first, so a failure can come from either
        // function.
        EXPECT_EQ(QXStandardDrawLineInfoClass(c.floating, c.marker, *para), GetDrawItemClass(c.expected));
    }
}

} // namespace
} // namespace folian
