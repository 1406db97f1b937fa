#include "style/fmxQXStyle.h"

#include "style/fmxQXStyle.Pending.h"

namespace folian {

// --- TCustomQXFontInfo

void TCustomQXFontInfo::Publish(fw::Properties<TCustomQXFontInfo>&)
{
    QXStyleNotBuilt("TCustomQXFontInfo::Publish");
}

float TCustomQXFontInfo::Size() const
{
    return SizeDouble / 2;
}

void TCustomQXFontInfo::SetSize(float value)
{
    SizeDouble = value * 2;
}

void TCustomQXFontInfo::Assign(const fw::TPersistent*)
{
    QXStyleNotBuilt("TCustomQXFontInfo::Assign");
}

void TCustomQXFontInfo::Reset()
{
    QXStyleNotBuilt("TCustomQXFontInfo::Reset");
}

bool TCustomQXFontInfo::IsSimpleEqual(const TCustomQXInfo&, bool, bool) const
{
    QXStyleNotBuilt("TCustomQXFontInfo::IsSimpleEqual");
}

bool TCustomQXFontInfo::IsEqual(const TCustomQXFontInfo&, TQXFontInfoProperties) const
{
    QXStyleNotBuilt("TCustomQXFontInfo::IsEqual");
}

TQXFontInfoProperties TCustomQXFontInfo::CalculateModifiedProperties(
    const TCustomQXFontInfo&, TQXFontInfoProperties) const
{
    QXStyleNotBuilt("TCustomQXFontInfo::CalculateModifiedProperties");
}

TQXFontInfoProperties TCustomQXFontInfo::CalculateModifiedProperties2(TQXFontInfoProperties) const
{
    QXStyleNotBuilt("TCustomQXFontInfo::CalculateModifiedProperties2");
}

void TCustomQXFontInfo::ConvertToDifferentUnits(TQXStyle&, TQXStyleUnits, TQXStyleUnits)
{
    QXStyleNotBuilt("TCustomQXFontInfo::ConvertToDifferentUnits");
}

void TCustomQXFontInfo::DefineProperties(fw::TFiler& filer)
{
    TCustomFontOrParaQXInfo::DefineProperties(filer);
}

// --- TFontInfo

void TFontInfo::Publish(fw::Properties<TFontInfo>&)
{
    QXStyleNotBuilt("TFontInfo::Publish");
}

void TFontInfo::Assign(const fw::TPersistent* source)
{
    TCustomQXFontInfo::Assign(source);
}

void TFontInfo::Reset()
{
    TCustomQXFontInfo::Reset();
}

bool TFontInfo::IsSimpleEqual(const TCustomQXInfo&, bool, bool) const
{
    QXStyleNotBuilt("TFontInfo::IsSimpleEqual");
}

bool TFontInfo::IsSimpleEqualEx(TCustomQXInfo&, const TQXIntegerList&) const
{
    QXStyleNotBuilt("TFontInfo::IsSimpleEqualEx");
}

bool TFontInfo::IsEqual(const TCustomQXFontInfo&, TQXFontInfoProperties) const
{
    QXStyleNotBuilt("TFontInfo::IsEqual");
}

TQXFontInfoProperties TFontInfo::CalculateModifiedProperties(const TCustomQXFontInfo&, TQXFontInfoProperties) const
{
    QXStyleNotBuilt("TFontInfo::CalculateModifiedProperties");
}

TQXFontInfoProperties TFontInfo::CalculateModifiedProperties2(TQXFontInfoProperties) const
{
    QXStyleNotBuilt("TFontInfo::CalculateModifiedProperties2");
}

void TFontInfo::DefineProperties(fw::TFiler& filer)
{
    TCustomQXFontInfo::DefineProperties(filer);
}

} // namespace folian
