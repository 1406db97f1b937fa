#pragma once

// An item that holds nested documents, for tests of what walks a document tree. Each nested document knows
// its holder and answers where it sits; positions inside the holder order by the document's index.

#include "document/fmxCQXData.h"
#include "support/DocBuilder.h"

#include "items/fmxQXItem.h"

#include <vector>

namespace folian::testing {

/// Which nested document of a `HolderItem`.
class HolderPosition : public TQXStoreSubQXData {
    FW_CLASS(HolderPosition, TQXStoreSubQXData)

public:
    explicit HolderPosition(int index = 0) : Index(index) { }
    int Index = 0;
    fw::Owned<TQXStoreSubQXData> Duplicate() const override { return fw::Make<HolderPosition>(Index); }
    int Compare(const TQXStoreSubQXData* other) const override
    {
        return Index - static_cast<const HolderPosition*>(other)->Index;
    }
};

class HolderItem;

/// A document held by a `HolderItem`.
class NestedDocument : public TestData {
    FW_CLASS(NestedDocument, TestData)

public:
    NestedDocument(TCustomQXData* parent, HolderItem* holder, int index) : Parent(parent), Holder(holder), Index(index)
    {
    }

    TCustomQXData* Parent;
    HolderItem* Holder;
    int Index;
    TQXDocRotation Rotation = qxrotNone;

    TQXStyle* GetQXStyle() override { return Parent->GetQXStyle(); }
    TCustomQXData* GetParentData() override { return Parent; }
    TCustomQXData* GetRootData() override { return Parent->GetRootData(); }
    TCustomQXData* GetAbsoluteParentData() override { return Parent; }
    TCustomQXData* GetAbsoluteRootData() override { return Parent->GetAbsoluteRootData(); }
    TQXDocRotation GetRotation() override { return Rotation; }
    void GetParentInfo(int& parentItemNo, fw::Owned<TQXStoreSubQXData>& location) override;
};

/// A non-text item with nested documents of its own.
class HolderItem : public TCustomQXItemInfo {
    FW_CLASS(HolderItem, TCustomQXItemInfo)

public:
    explicit HolderItem(TCustomQXData* qxData) : TCustomQXItemInfo(qxData) { StyleNo = -100; }

    std::vector<fw::Owned<NestedDocument>> Documents;

    /// A new nested document at the end, in the document `owner`.
    NestedDocument& AddDocument(TCustomQXData* owner)
    {
        Documents.push_back(fw::Make<NestedDocument>(owner, this, static_cast<int>(Documents.size())));
        return *Documents.back();
    }

    TCustomQXData* GetSubQXData(
        fw::Owned<TQXStoreSubQXData>& storeState, TQXSubQXDataPos position, TCustomQXData* /*qxData*/) override
    {
        const int count = static_cast<int>(Documents.size());
        int index = -1;
        auto* current = static_cast<HolderPosition*>(storeState.get());
        switch (position) {
        case qxdFirst:
            index = 0;
            break;
        case qxdLast:
            index = count - 1;
            break;
        case qxdNext:
            index = current ? current->Index + 1 : -1;
            break;
        case qxdPrev:
            index = current ? current->Index - 1 : -1;
            break;
        default:
            break;
        }
        if (index < 0 || index >= count) {
            storeState.reset();
            return nullptr;
        }
        storeState = fw::Make<HolderPosition>(index);
        return Documents[static_cast<std::size_t>(index)].get();
    }
};

inline void NestedDocument::GetParentInfo(int& parentItemNo, fw::Owned<TQXStoreSubQXData>& location)
{
    parentItemNo = Parent->GetItemNo(Holder);
    location = fw::Make<HolderPosition>(Index);
}

} // namespace folian::testing
