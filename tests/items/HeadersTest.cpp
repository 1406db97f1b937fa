// Every header of the item folder compiles on its own and together.
#include "items/fmxQXItem.Break.h"
#include "items/fmxQXItem.Control.h"
#include "items/fmxQXItem.Label.h"
#include "items/fmxQXItem.List.h"
#include "items/fmxQXItem.Rect.h"
#include "items/fmxQXItem.Tab.h"
#include "items/fmxQXItem.Text.h"
#include "items/fmxQXItem.h"
#include "items/fmxQXItemTypes.h"
#include "items/fmxQXUnusedStyles.h"
#include "items/fmxQXWordPainters.h"

#include <gtest/gtest.h>

namespace folian {
namespace {

// An id without a name yields an empty string, both for the unknown property and for a value
// outside the enumeration.
TEST(ItemTypes, ExtraPropertyNamesFollowTheIds)
{
    EXPECT_EQ(QXGetExtraItemPropertyName(qxepTransparentColor), "TQXColor");
    EXPECT_EQ(QXGetExtraItemPropertyName(qxepSmoothScaling), "smoothscaling");
    EXPECT_EQ(QXGetExtraItemPropertyName(qxepUnknown), "");
    // Equals the count checked below, so it lies just past the last property. A new property
    // changes that count, and this value then has to move up with it.
    EXPECT_EQ(QXGetExtraItemPropertyName(static_cast<TQXExtraItemProperty>(26)), "");
    EXPECT_EQ(QXGetExtraItemStrPropertyName(qxespTag), "tag");
    EXPECT_EQ(fw::EnumCount<TQXExtraItemProperty>(), 26);
    EXPECT_EQ(fw::EnumCount<TQXExtraItemStrProperty>(), 5);
}

} // namespace
} // namespace folian
