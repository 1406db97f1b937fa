#include "style/fmxQXDefReadProps.h"

namespace folian {

} // namespace folian
