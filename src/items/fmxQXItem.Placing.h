#pragma once

// How a reader places the items it makes against the item before them: continuing its paragraph, on a new
// line of that paragraph, or at the start of a paragraph.

#include "items/fmxQXItem.h"

namespace folian {

/// Continues the paragraph of the item before (`continuesPara`), starts a new line of it (`startsLine`), or,
/// with neither, starts a paragraph.
inline void QXPlaceAfterPrevious(TCustomQXItemInfo& item, bool continuesPara, bool startsLine)
{
    item.SetSameAsPrev(continuesPara);
    if (!continuesPara)
        item.SetBR(startsLine);
}

} // namespace folian
