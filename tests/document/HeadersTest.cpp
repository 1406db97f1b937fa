// Every header of the document folder compiles on its own and together.

#include "document/fmxCQXData.h"
#include "document/fmxQXDataRootPropsEx.h"
#include "document/fmxQXInsertItems.h"
#include "document/fmxQXNote.h"
#include "document/fmxQXSer.h"
#include "document/fmxQXSidenote.h"
#include "document/fmxQXSubData.h"

#include <gtest/gtest.h>

namespace folian {
namespace {

TEST(DocumentHeaders, EnumerationsKeepTheirStoredOrder)
{
    EXPECT_EQ(fw::EnumCount<TQXState>(), 47);
    EXPECT_EQ(static_cast<int>(qxstUpdatingIME), 46);
    EXPECT_EQ(fw::EnumCount<TQXFlag>(), 17);
    EXPECT_EQ(static_cast<int>(qxflRoot), 10);
}

} // namespace
} // namespace folian
