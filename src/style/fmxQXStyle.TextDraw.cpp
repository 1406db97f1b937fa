#include "style/fmxQXStyle.h"

#include "style/fmxQXStyle.Pending.h"

namespace folian {

void TFontInfo::Draw(const TQXUnicodeString&, TQXFMXCanvas&, int, float, float, float, float, float, float, float, int,
    TQXStyle&, TQXTextDrawStates, bool, bool, bool, TQXColorMode, bool, TQXBiDiMode, TQXFMXCanvas*,
    TQXGraphicInterface&, int, int, const TQXScreenAndDevice*, fw::TControl*)
{
    QXStyleNotBuilt("TFontInfo::Draw");
}

} // namespace folian
