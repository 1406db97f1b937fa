#include "style/fmxQXStyle.h"

#include "style/fmxQXStyle.Ini.h"

namespace folian {

// --- TCustomQXInfo

void TCustomQXInfo::Publish(fw::Properties<TCustomQXInfo>& table)
{
    table.Add("BaseStyleNo", &TCustomQXInfo::BaseStyleNo).Default(-1);
    table.Add("Standard", &TCustomQXInfo::Standard).Default(true);
    table.Add("StyleName", &TCustomQXInfo::StyleName).Stored(&TCustomQXInfo::StoreStyleName);
}

void TCustomQXInfo::Init()
{
    TCollectionItem::Init();
    StyleName = GetDefaultStyleName();
}

TQXStyle* TCustomQXInfo::GetQXStyle() const
{
    const fw::TCollection* collection = Collection();
    if (!collection)
        return nullptr;
    fw::TPersistent* owner = collection->GetOwner();
    return owner && owner->InheritsFrom(TQXStyle::StaticClass()) ? static_cast<TQXStyle*>(owner) : nullptr;
}

void TCustomQXInfo::Assign(const fw::TPersistent* source)
{
    if (source && source->InheritsFrom(TCustomQXInfo::StaticClass())) {
        auto& info = static_cast<const TCustomQXInfo&>(*source);
        StyleName = info.StyleName;
        BaseStyleNo = info.BaseStyleNo;
        Standard = info.Standard;
        return;
    }
    TCollectionItem::Assign(source);
}

fw::UnicodeString TCustomQXInfo::DisplayName() const
{
    return StyleName;
}

bool TCustomQXInfo::IsSimpleEqual(const TCustomQXInfo&, bool, bool) const
{
    return false;
}

bool TCustomQXInfo::IsSimpleEqualEx(TCustomQXInfo&, const TQXIntegerList&) const
{
    return false;
}

int TCustomQXInfo::SimilarityValue(const TCustomQXInfo&) const
{
    return 0;
}

// --- TCustomFontOrParaQXInfo

void TCustomFontOrParaQXInfo::Publish(fw::Properties<TCustomFontOrParaQXInfo>& table)
{
    table.Add("StyleTemplateId", &TCustomFontOrParaQXInfo::StyleTemplateId)
        .Stored(&TCustomFontOrParaQXInfo::StoreStyleTemplateId);
}

void TCustomFontOrParaQXInfo::Assign(const fw::TPersistent* source)
{
    if (source && source->InheritsFrom(TCustomFontOrParaQXInfo::StaticClass()))
        StyleTemplateId = static_cast<const TCustomFontOrParaQXInfo&>(*source).StyleTemplateId;
    TCustomQXInfo::Assign(source);
}

bool TCustomFontOrParaQXInfo::StoreStyleTemplateId() const
{
    if (StyleTemplateId <= 0)
        return false;
    const TQXStyle* style = GetQXStyle();
    return !style || !style->IgnoreStyleTemplates;
}

} // namespace folian
