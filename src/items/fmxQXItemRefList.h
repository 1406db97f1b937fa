#pragma once

// The part that the sequence list and the marker list share: references to items that their documents
// own, in document order, with a set beside them so that membership needs no search.

#include "framework/core/fwGapVector.h"
#include "framework/core/fwList.h"

#include <cstddef>
#include <unordered_set>

namespace folian {

/// References to items of type `T` in document order. The list owns none of them.
///
/// Invariant: `FMembers` holds exactly the entries of `FItems`.
template <class T> class TQXItemRefList {
public:
    int Count() const { return static_cast<int>(FItems.size()); }
    /// EListError for a bad index.
    T* Items(int index) const
    {
        CheckIndex(index);
        return FItems[static_cast<std::size_t>(index)];
    }
    /// -1 when the item is not in the list (found out without a search).
    int IndexOf(const T* item) const
    {
        if (!Contains(item))
            return -1;
        const std::size_t index = FItems.find_if([item](const T* entry) { return entry == item; });
        return index < FItems.size() ? static_cast<int>(index) : -1;
    }
    /// Membership without a search.
    bool Contains(const T* item) const { return FMembers.contains(item); }

    /// The index of `item`, or -1; `cache` is the item's remembered index, tried first and set anew.
    int CachedIndexOf(const T* item, int& cache) const
    {
        if (cache < 0 || cache >= Count() || FItems[static_cast<std::size_t>(cache)] != item)
            cache = IndexOf(item);
        return cache;
    }

protected:
    void CheckIndex(int index) const
    {
        if (index < 0 || index >= Count())
            fw::detail::RaiseListIndexError(index);
    }
    /// `index` from 0 to Count, unchecked.
    void InsertRef(int index, T* item)
    {
        FItems.insert(static_cast<std::size_t>(index), item);
        FMembers.insert(item);
    }
    /// `index` checked by the caller.
    void DeleteRef(int index) { FMembers.erase(FItems.extract(static_cast<std::size_t>(index))); }
    /// Deletes every entry of `items` in one pass; the index of the first one deleted, or -1.
    int DeleteRefs(const std::unordered_set<const T*>& items)
    {
        auto removed = [&](const T* item) { return items.contains(item); };
        const std::size_t first = FItems.find_if(removed);
        if (first == FItems.size())
            return -1;
        FItems.erase_if(first, FItems.size(), removed);
        for (const T* item : items)
            FMembers.erase(item);
        return static_cast<int>(first);
    }
    void ClearRefs()
    {
        FItems.clear();
        FMembers.clear();
    }

    fw::TGapVector<T*> FItems;
    std::unordered_set<const T*> FMembers;
};

} // namespace folian
