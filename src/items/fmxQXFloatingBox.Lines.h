#pragma once

// The native-format lines of the extra properties of floating boxes, shared by the box's looks and its
// position: each property is named "box" and a suffix, and written as "name=value".

#include "framework/core/fwString.h"

namespace fw {
class TStream;
} // namespace fw

namespace folian {

/// The number of the entry of `table` (with `Number` and `Suffix`, in ascending order of numbers) whose name
/// is exactly `propName`, or -1.
template <class Table> int FindFloatingPropertyNumber(fw::ByteView propName, const Table& table)
{
    constexpr fw::ByteView prefix = "box";
    if (!propName.starts_with(prefix))
        return -1;
    fw::ByteView suffix = propName.substr(prefix.size());
    for (const auto& property : table)
        if (property.Suffix == suffix)
            return property.Number;
    return -1;
}

/// One "box<suffix>=value" line.
void WriteFloatingProperty(fw::TStream& stream, fw::ByteView suffix, int value);

} // namespace folian
