/*
 * Makes the chooser that fits the platform the process behaves as; callers must expect null on
 * every other platform.
 */
#include "platform/fmxQXFileOpenFM.h"

#include "framework/core/fwPlatform.h"

namespace folian {

fw::Owned<TCustomQXFileChooser> QXCreateFileChooser(fw::TControl* control)
{
    switch (fw::Platform()) {
    case fw::pfAndroid:
        return fw::Make<TQXFileChooserAndroid>(control);
    case fw::pfIOS:
        return fw::Make<TQXFileChooserIOS>(control);
    default:
        return nullptr;
    }
}

} // namespace folian
