#include "style/fmxQXStyle.h"

#include "style/fmxQXStyle.Pending.h"

namespace folian {

void TCustomQXParaInfo::SaveToINI(fw::TCustomIniFile&, fw::UnicodeView, fw::UnicodeView, TQXParaInfoProperties) const
{
    QXStyleNotBuilt("TCustomQXParaInfo::SaveToINI");
}

void TCustomQXParaInfo::LoadFromINI(const fw::TCustomIniFile&, fw::UnicodeView, fw::UnicodeView)
{
    QXStyleNotBuilt("TCustomQXParaInfo::LoadFromINI");
}

void TParaInfo::SaveToINI(fw::TCustomIniFile&, fw::UnicodeView, fw::UnicodeView, TQXParaInfoProperties) const
{
    QXStyleNotBuilt("TParaInfo::SaveToINI");
}

void TParaInfo::LoadFromINI(const fw::TCustomIniFile&, fw::UnicodeView, fw::UnicodeView)
{
    QXStyleNotBuilt("TParaInfo::LoadFromINI");
}

} // namespace folian
