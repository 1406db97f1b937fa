#pragma once

// The paragraph field of an item's header line in the native format, as the item's document saves it.

#include "foundation/fmxQXTypes.h"

namespace folian {

class TCustomQXData;

/// The paragraph-style field of an item line: the style's name when the root's native-format options ask
/// for style names, else its number; -1 when `forceSameAsPrev` makes the item continue the paragraph.
TQXRawByteString QXFItemSavePara(int paraNo, TCustomQXData& qxData, bool forceSameAsPrev);

} // namespace folian
