#include "style/fmxQXStyle.h"

#include "style/fmxQXStyle.Pending.h"

namespace folian {

TFontInfo* TFontInfos::Items(int index) const
{
    if (index >= 0 && index < Count())
        return static_cast<TFontInfo*>(TCollection::Items(index));
    return InvalidItem();
}

TFontInfo* TFontInfos::Add()
{
    return static_cast<TFontInfo*>(TCollection::Add());
}

TFontInfo* TFontInfos::InvalidItem() const
{
    QXStyleNotBuilt("TFontInfos::InvalidItem");
}

int TFontInfos::FindSuchStyleEx(int, const TCustomQXFontInfo&, TQXFontInfoProperties)
{
    QXStyleNotBuilt("TFontInfos::FindSuchStyleEx");
}

void TFontInfos::Dispose()
{
    FInvalidItem.reset();
    TCustomQXInfos::Dispose();
}

} // namespace folian
