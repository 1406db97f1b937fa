/*
 * Answers a nested document's questions about its parent, root, flags and cursor through the list
 * that owns it; a detached document gets null, empty flags or the I-beam.
 */
#include "tables/fmxQXDataList.h"

#include "foundation/fmxQXStr.h"

namespace folian {

TCustomQXData* TQXItemFormattedData::GetParentData()
{
    return FList ? FList->GetParentQXData() : nullptr;
}

TCustomQXData* TQXItemFormattedData::GetAbsoluteParentData()
{
    return GetParentData();
}

TCustomQXData* TQXItemFormattedData::GetRootData()
{
    auto* parent = GetParentData();
    return parent ? parent->GetRootData() : nullptr;
}

TCustomQXData* TQXItemFormattedData::GetAbsoluteRootData()
{
    auto* parent = GetAbsoluteParentData();
    return parent ? parent->GetAbsoluteRootData() : nullptr;
}

void TQXItemFormattedData::ShowRectangle(float left, float top, float width, float height)
{
    auto* root = dynamic_cast<TCustomQXFormattedData*>(GetAbsoluteRootData());
    if (!root)
        return;
    // The sizes become edges for the rotation and are measured again from the rotated rectangle,
    // since rotating can exchange width and height.
    fw::TRectF r{left, top, left + width, top + height};
    RotateRectFromDocToScreen(r, qxtrbAbsRoot);
    root->ShowRectangle(r.Left, r.Top, r.Width(), r.Height());
}

TQXFlags TQXItemFormattedData::GetFlags() const
{
    return FList ? FList->Flags : TQXFlags{};
}

void TQXItemFormattedData::SetFlags(TQXFlags /*value*/)
{
    throw EFolianError(errTQXItemFormattedDataNS);
}

fw::TCursor TQXItemFormattedData::GetNormalCursor()
{
    if (IsReallyVerticalText())
        return fw::crIBeam;
    auto* root = dynamic_cast<TCustomQXFormattedData*>(GetAbsoluteRootData());
    // The test against this keeps a document that is its own root from calling itself without end.
    return root && root != this ? root->GetNormalCursor() : fw::crIBeam;
}

} // namespace folian
