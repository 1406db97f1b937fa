#pragma once

// The file chooser of the platform that the process behaves as.

#include "platform/android/fmxQXFileOpenAndroidFM.h"
#include "platform/ios/fmxQXFileOpenIOSFM.h"

namespace folian {

/// A new chooser of the platform: Android's or iOS's; null on the desktop systems, whose own dialogs
/// answer file names.
fw::Owned<TCustomQXFileChooser> QXCreateFileChooser(fw::TControl* control = nullptr);

} // namespace folian
