#include "style/fmxQXStyle.h"

namespace folian {

} // namespace folian
