// Every header of the folder stands on its own.
#include "formatting/fmxDLines.h"

#include <gtest/gtest.h>

#include <type_traits>

namespace folian {
namespace {

TEST(FormattingHeaders, RecordClassesDeriveInStreamingOrder)
{
    static_assert(std::is_base_of_v<TQXDrawLineInfo, TQXJustifyDrawLineInfo>);
    static_assert(std::is_base_of_v<TQXJustifyDrawLineInfo, TQXSimpleLineHeightDrawLineInfo>);
    static_assert(std::is_base_of_v<TQXSimpleLineHeightDrawLineInfo, TQXComplexLineHeightDrawLineInfo>);
    static_assert(std::is_base_of_v<TQXComplexLineHeightDrawLineInfo, TQXFloatingDrawLineInfo>);
    SUCCEED();
}

} // namespace
} // namespace folian
