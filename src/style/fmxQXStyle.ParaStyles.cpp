#include "style/fmxQXStyle.h"

#include "style/fmxQXStyle.Pending.h"

namespace folian {

// --- TCustomQXParaInfo

TCustomQXParaInfo::TCustomQXParaInfo(fw::TCollection* collection)
    : TCustomFontOrParaQXInfo(collection)
    , FBorder(fw::Make<TQXBorder>(this))
    , FBackground(fw::Make<TQXBackgroundRect>(this))
    , FTabs(fw::Make<TQXTabInfos>(this))
{
}

void TCustomQXParaInfo::Publish(fw::Properties<TCustomQXParaInfo>&)
{
    QXStyleNotBuilt("TCustomQXParaInfo::Publish");
}

void TCustomQXParaInfo::Assign(const fw::TPersistent*)
{
    QXStyleNotBuilt("TCustomQXParaInfo::Assign");
}

void TCustomQXParaInfo::Reset()
{
    QXStyleNotBuilt("TCustomQXParaInfo::Reset");
}

bool TCustomQXParaInfo::IsSimpleEqual(const TCustomQXInfo&, bool, bool) const
{
    QXStyleNotBuilt("TCustomQXParaInfo::IsSimpleEqual");
}

bool TCustomQXParaInfo::IsEqual(const TCustomQXParaInfo&, TQXParaInfoProperties) const
{
    QXStyleNotBuilt("TCustomQXParaInfo::IsEqual");
}

int TCustomQXParaInfo::SimilarityValue(const TCustomQXInfo&) const
{
    QXStyleNotBuilt("TCustomQXParaInfo::SimilarityValue");
}

TQXParaInfoProperties TCustomQXParaInfo::CalculateModifiedProperties(
    const TCustomQXParaInfo&, TQXParaInfoProperties) const
{
    QXStyleNotBuilt("TCustomQXParaInfo::CalculateModifiedProperties");
}

TQXParaInfoProperties TCustomQXParaInfo::CalculateModifiedProperties2(TQXParaInfoProperties) const
{
    QXStyleNotBuilt("TCustomQXParaInfo::CalculateModifiedProperties2");
}

void TCustomQXParaInfo::ConvertToDifferentUnits(TQXStyle&, TQXStyleUnits, TQXStyleUnits)
{
    QXStyleNotBuilt("TCustomQXParaInfo::ConvertToDifferentUnits");
}

// --- TParaInfo

void TParaInfo::Publish(fw::Properties<TParaInfo>&)
{
    QXStyleNotBuilt("TParaInfo::Publish");
}

void TParaInfo::Assign(const fw::TPersistent* source)
{
    TCustomQXParaInfo::Assign(source);
}

void TParaInfo::Reset()
{
    TCustomQXParaInfo::Reset();
}

bool TParaInfo::IsSimpleEqual(const TCustomQXInfo&, bool, bool) const
{
    QXStyleNotBuilt("TParaInfo::IsSimpleEqual");
}

bool TParaInfo::IsSimpleEqualEx(TCustomQXInfo&, const TQXIntegerList&) const
{
    QXStyleNotBuilt("TParaInfo::IsSimpleEqualEx");
}

bool TParaInfo::IsEqual(const TCustomQXParaInfo&, TQXParaInfoProperties) const
{
    QXStyleNotBuilt("TParaInfo::IsEqual");
}

void TParaInfo::DefineProperties(fw::TFiler& filer)
{
    TCustomQXParaInfo::DefineProperties(filer);
}

} // namespace folian
