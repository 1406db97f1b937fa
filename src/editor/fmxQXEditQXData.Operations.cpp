// Editing operations at the caret.

#include "editor/fmxQXEditQXData.h"

namespace folian {

void TQXEditQXData::ClearCurTag()
{
    FCurTag.clear();
    FCurTagStyleNo = -1;
}

} // namespace folian
