#include "framework/streaming/fwPersistent.h"

#include <string>

namespace fw {

void TPersistent::Assign(const TPersistent* source)
{
    if (!source)
        AssignError(nullptr);
    source->AssignTo(*this);
}

void TPersistent::AssignTo(TPersistent& dest) const
{
    dest.AssignError(this);
}

void TPersistent::DefineProperties(TFiler&) { }

void TPersistent::AssignError(const TPersistent* source) const
{
    std::string from = source ? std::string(source->ClassName()) : std::string("nil");
    throw EConvertError("Cannot assign a " + from + " to a " + std::string(ClassName()));
}

} // namespace fw
