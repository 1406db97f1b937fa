#include "style/fmxQXStyle.h"

#include "style/fmxQXStyle.Pending.h"

namespace folian {

TParaInfo* TParaInfos::Items(int index) const
{
    if (index >= 0 && index < Count())
        return static_cast<TParaInfo*>(TCollection::Items(index));
    return InvalidItem();
}

TParaInfo* TParaInfos::Add()
{
    return static_cast<TParaInfo*>(TCollection::Add());
}

TParaInfo* TParaInfos::InvalidItem() const
{
    QXStyleNotBuilt("TParaInfos::InvalidItem");
}

int TParaInfos::FindSuchStyleEx(int, const TCustomQXParaInfo&, TQXParaInfoProperties)
{
    QXStyleNotBuilt("TParaInfos::FindSuchStyleEx");
}

void TParaInfos::Dispose()
{
    FInvalidItem.reset();
    TCustomQXInfos::Dispose();
}

} // namespace folian
