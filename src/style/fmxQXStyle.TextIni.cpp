#include "style/fmxQXStyle.h"

#include "style/fmxQXStyle.Pending.h"

namespace folian {

void TCustomQXFontInfo::SaveToINI(fw::TCustomIniFile&, fw::UnicodeView, fw::UnicodeView, TQXFontInfoProperties) const
{
    QXStyleNotBuilt("TCustomQXFontInfo::SaveToINI");
}

void TFontInfo::SaveToINI(fw::TCustomIniFile&, fw::UnicodeView, fw::UnicodeView, TQXFontInfoProperties) const
{
    QXStyleNotBuilt("TFontInfo::SaveToINI");
}

void TFontInfo::LoadFromINI(const fw::TCustomIniFile&, fw::UnicodeView, fw::UnicodeView, bool, fw::TCursor)
{
    QXStyleNotBuilt("TFontInfo::LoadFromINI");
}

} // namespace folian
