#pragma once

// The file-dialog filter of the installed picture codecs.

#include "framework/core/fwString.h"

namespace fw {

/// Groups of a caption and patterns, separated by "|": first "All pictures (*.a;*.b)|*.a;*.b" with every
/// extension that a codec reads, then one group per readable codec, as "PNG (*.png)|*.png".
UnicodeString BitmapCodecsFilter();

} // namespace fw
