/*
 * Answers a request to save a text style as CSS with a call to QXStyleNotBuilt.
 */
#include "style/fmxQXStyle.h"

#include "style/fmxQXStyle.Pending.h"

namespace folian {

void TCustomQXFontInfo::SaveCSSToStream(
    fw::TStream&, const TCustomQXFontInfo*, bool, bool, TQXHTMLEncoding, fw::ByteView) const
{
    QXStyleNotBuilt("TCustomQXFontInfo::SaveCSSToStream");
}

} // namespace folian
