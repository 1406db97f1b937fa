/*
 * Throws the index error in one place, outside the list templates.
 */
#include "framework/core/fwList.h"

#include "framework/core/fwFormat.h"

namespace fw::detail {

void RaiseListIndexError(std::ptrdiff_t index)
{
    throw EListError(Format("List index out of bounds (%d)", index));
}

} // namespace fw::detail
