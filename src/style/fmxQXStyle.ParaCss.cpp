/*
 * Passes a request to save paragraph CSS to QXStyleNotBuilt with the method's name, leaving all
 * arguments unused.
 */
#include "style/fmxQXStyle.h"

#include "style/fmxQXStyle.Pending.h"

namespace folian {

void TCustomQXParaInfo::SaveCSSToStream(
    fw::TStream&, const TParaInfo*, bool, bool, bool, TQXBiDiMode, fw::ByteView) const
{
    QXStyleNotBuilt("TCustomQXParaInfo::SaveCSSToStream");
}

} // namespace folian
