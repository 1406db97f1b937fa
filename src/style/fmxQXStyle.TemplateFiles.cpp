#include "style/fmxQXStyle.h"

#include "style/fmxQXStyle.Pending.h"

namespace folian {

void TQXStyleTemplate::Assign(const fw::TPersistent* source)
{
    TCollectionItem::Assign(source);
}

void TQXStyleTemplateCollection::Assign(const fw::TPersistent* source)
{
    TCollection::Assign(source);
}

void TQXStyleTemplateCollection::AssignStyleTemplates(const TQXStyleTemplateCollection&, bool)
{
    QXStyleNotBuilt("TQXStyleTemplateCollection::AssignStyleTemplates");
}

} // namespace folian
