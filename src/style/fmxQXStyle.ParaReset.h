#pragma once

// Reuse of a paragraph style that a reader builds afresh for each paragraph it meets: resetting one object
// costs a fraction of making and freeing a style with its border, background and tab stops each time.

#include "style/fmxQXStyle.h"

namespace folian {

/// `style` back to the state of a paragraph style just made outside a collection: what `Reset` restores,
/// and the name, the standard flag, the template and the modified properties that `Reset` keeps.
void QXResetParaStyleToNew(TParaInfo& style);

/// The style in `slot`, as if just made of `itemClass` outside a collection. A plain `TParaInfo` is reset in
/// place; any other class (a host's may hold more than the reset restores) is made anew into `slot`.
TParaInfo& QXReuseNewParaStyle(fw::Owned<TParaInfo>& slot, TQXParaInfoClass itemClass);

} // namespace folian
