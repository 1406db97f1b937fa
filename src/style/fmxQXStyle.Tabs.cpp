#include "style/fmxQXStyle.h"

#include "style/fmxQXStyle.Pending.h"

namespace folian {

void TQXTabInfo::Publish(fw::Properties<TQXTabInfo>&)
{
    QXStyleNotBuilt("TQXTabInfo::Publish");
}

void TQXTabInfo::Assign(const fw::TPersistent* source)
{
    TCollectionItem::Assign(source);
}

fw::UnicodeString TQXTabInfo::DisplayName() const
{
    QXStyleNotBuilt("TQXTabInfo::DisplayName");
}

} // namespace folian
