#include "style/fmxQXStyle.Ini.h"

namespace folian {

} // namespace folian
