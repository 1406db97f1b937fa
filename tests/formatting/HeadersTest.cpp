// Every header of the folder stands on its own.
#include "formatting/fmxCQXFData.h"
#include "formatting/fmxDLines.h"
#include "formatting/fmxQXDrawItemMap.h"

#include <gtest/gtest.h>

#include <type_traits>

namespace folian {
namespace {

// The checks are made at compile time, so a broken relation stops the build instead of failing at
// run time; they also need the headers to define these classes in full.
TEST(FormattingHeaders, RecordClassesDeriveInStreamingOrder)
{
    // is_base_of also accepts indirect bases, so a class inserted between two neighbours of this
    // chain would still pass.
    static_assert(std::is_base_of_v<TQXDrawLineInfo, TQXJustifyDrawLineInfo>);
    static_assert(std::is_base_of_v<TQXJustifyDrawLineInfo, TQXSimpleLineHeightDrawLineInfo>);
    static_assert(std::is_base_of_v<TQXSimpleLineHeightDrawLineInfo, TQXComplexLineHeightDrawLineInfo>);
    static_assert(std::is_base_of_v<TQXComplexLineHeightDrawLineInfo, TQXFloatingDrawLineInfo>);
    // Holds while at least one pure virtual function is left for a host document to override.
    static_assert(std::is_abstract_v<TCustomQXFormattedData>);
    static_assert(std::is_base_of_v<TCustomQXData, TCustomQXFormattedData>);
    SUCCEED();
}

} // namespace
} // namespace folian
