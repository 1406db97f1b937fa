/*
 * Rejects byte counts that leave half a UTF-16 unit over.
 */
#include "foundation/fmxQXStr.h"

namespace folian {

void QXRaiseUni()
{
    throw EFolianError(errQXUnicode);
}

void QXCheckUni(int length)
{
    if (length % 2 != 0)
        QXRaiseUni();
}

} // namespace folian
