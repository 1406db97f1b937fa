#include "style/fmxQXMapWht.h"

namespace folian {

} // namespace folian
