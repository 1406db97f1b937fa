// The formatted document's own fields and the hooks that it answers itself or through its root.

#include "formatting/fmxCQXFData.h"

namespace folian {

namespace {

TCustomQXFormattedData* FormattedRoot(TCustomQXFormattedData& data)
{
    auto* root = data.GetRootData();
    if (root && root != &data && root->InheritsFrom(TCustomQXFormattedData::StaticClass()))
        return static_cast<TCustomQXFormattedData*>(root);
    return nullptr;
}

} // namespace

fw::TCanvas* TCustomQXFormattedData::GetCanvas()
{
    auto* root = FormattedRoot(*this);
    return root ? root->GetCanvas() : nullptr;
}

} // namespace folian
