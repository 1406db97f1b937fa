#include "style/fmxQXStyle.h"

#include "style/fmxQXStyle.Pending.h"

namespace folian {

// --- The parts of a template

void TQXSTFontInfo::Publish(fw::Properties<TQXSTFontInfo>&)
{
    QXStyleNotBuilt("TQXSTFontInfo::Publish");
}

fw::TPersistent* TQXSTFontInfo::GetOwner() const
{
    return FOwner;
}

TQXStyle* TQXSTFontInfo::GetQXStyle() const
{
    QXStyleNotBuilt("TQXSTFontInfo::GetQXStyle");
}

void TQXSTParaInfo::Publish(fw::Properties<TQXSTParaInfo>&)
{
    QXStyleNotBuilt("TQXSTParaInfo::Publish");
}

fw::TPersistent* TQXSTParaInfo::GetOwner() const
{
    return FOwner;
}

TQXStyle* TQXSTParaInfo::GetQXStyle() const
{
    QXStyleNotBuilt("TQXSTParaInfo::GetQXStyle");
}

void TQXSTListInfo::Publish(fw::Properties<TQXSTListInfo>&)
{
    QXStyleNotBuilt("TQXSTListInfo::Publish");
}

fw::TPersistent* TQXSTListInfo::GetOwner() const
{
    return FOwner;
}

TQXStyle* TQXSTListInfo::GetQXStyle() const
{
    QXStyleNotBuilt("TQXSTListInfo::GetQXStyle");
}

// --- Templates

TQXStyleTemplate::TQXStyleTemplate(fw::TCollection* collection) : TCollectionItem(collection) { }

TQXStyleTemplate::~TQXStyleTemplate() = default;

void TQXStyleTemplate::Publish(fw::Properties<TQXStyleTemplate>&)
{
    QXStyleNotBuilt("TQXStyleTemplate::Publish");
}

void TQXStyleTemplate::Init()
{
    TCollectionItem::Init();
    FTextStyle = fw::Make<TQXSTFontInfo>(this);
    FParaStyle = fw::Make<TQXSTParaInfo>(this);
    FListStyle = fw::Make<TQXSTListInfo>(this);
}

void TQXStyleTemplate::Dispose()
{
    TCollectionItem::Dispose();
}

fw::UnicodeString TQXStyleTemplate::DisplayName() const
{
    return FName;
}

void TQXStyleTemplate::DefineProperties(fw::TFiler& filer)
{
    TCollectionItem::DefineProperties(filer);
}

void UpdateModifiedTextStyleProperties(const TQXStyleTemplate*, TFontInfo&, const TQXStyleTemplate*)
{
    QXStyleNotBuilt("UpdateModifiedTextStyleProperties");
}

void UpdateModifiedParaStyleProperties(const TQXStyleTemplate*, TParaInfo&)
{
    QXStyleNotBuilt("UpdateModifiedParaStyleProperties");
}

// --- Template collections

void TQXStyleTemplateCollection::Publish(fw::Properties<TQXStyleTemplateCollection>&)
{
    QXStyleNotBuilt("TQXStyleTemplateCollection::Publish");
}

TQXStyleTemplate* TQXStyleTemplateCollection::FindItemById(int) const
{
    QXStyleNotBuilt("TQXStyleTemplateCollection::FindItemById");
}

void TQXStyleTemplateCollection::UpdateReferences()
{
    QXStyleNotBuilt("TQXStyleTemplateCollection::UpdateReferences");
}

void TQXStyleTemplateCollection::Notify(fw::TCollectionItem* item, fw::TCollectionNotification action)
{
    TCollection::Notify(item, action);
}

} // namespace folian

namespace folian {

void TQXStyleTemplateCollection::ConvertToDifferentUnits(
    TQXStyle& style, TQXStyleUnits oldUnits, TQXStyleUnits newUnits)
{
    for (int i = 0; i < Count(); ++i) {
        TQXStyleTemplate* item = Items(i);
        item->TextStyle()->ConvertToDifferentUnits(style, oldUnits, newUnits);
        item->ParaStyle()->ConvertToDifferentUnits(style, oldUnits, newUnits);
    }
}

} // namespace folian
