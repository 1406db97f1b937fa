#pragma once

// The header line of an item's record in the native format, with the paragraph field as the item's
// document saves it.

#include "foundation/fmxQXTypes.h"

namespace fw {
class TStream;
} // namespace fw

namespace folian {

class TCustomQXData;
class TCustomQXItemInfo;

/// The paragraph-style field of an item line: the style's name when the root's native-format options ask
/// for style names, else its number; -1 when `forceSameAsPrev` makes the item continue the paragraph.
TQXRawByteString QXFItemSavePara(int paraNo, TCustomQXData& qxData, bool forceSameAsPrev);

/// The fields of an item's header line that the kind of item decides.
struct TQXFItemHeader {
    int Kind = 0;
    int LineCount = 0; ///< The lines of the record after the header.
    int ReadType = 0;
    bool ParaSameAsPrev = false; ///< The paragraph field says that the item continues the paragraph.
    bool OptionsSameAsPrev = false; ///< The options say so.
};

/// Writes the header line of `item`'s record: the fields of `header`, the paragraph field of `paraNo` (a
/// bare number without a document), the item's options and tag, and `tail`.
void QXFWriteItemHeader(fw::TStream& stream, const TCustomQXItemInfo& item, TCustomQXData* qxData, int paraNo,
    const TQXFItemHeader& header, fw::ByteView tail);

} // namespace folian
