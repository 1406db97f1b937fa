#pragma once

// The text routines of fmxQXGetTextW.h in an 8-bit code page: characters that the page cannot show
// become "?". They stand in a namespace of their own, as a code page and the Boolean of the UTF-16 forms
// would otherwise compete for the same integer arguments.

#include "foundation/fmxQXStyleTypes.h"
#include "foundation/fmxQXTypes.h"

namespace folian {

class TCustomQXData;

namespace ansi {

/// All items of the document in `codePage`.
TQXAnsiString GetQXDataText(TCustomQXData* qxData, TQXCodePage codePage);

} // namespace ansi
} // namespace folian
