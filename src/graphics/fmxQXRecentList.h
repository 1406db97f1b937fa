#pragma once

// The list behind the picture and thumbnail caches: objects in the order in which they were last listed,
// least recent first, with a bound. Invariant: no object is listed twice; an object that is gone drops
// out of the list by itself. The objects are not owned.

#include "framework/core/fwList.h"
#include "framework/core/fwObject.h"

#include <vector>

namespace folian {

template <class T> class TQXRecentList {
public:
    int Count() const
    {
        Prune();
        return static_cast<int>(FList.size());
    }

    T* Items(int index) const
    {
        if (index < 0 || index >= Count())
            fw::detail::RaiseListIndexError(index);
        return FList[std::size_t(index)].Get();
    }

    int IndexOf(const T* object) const
    {
        Prune();
        for (std::size_t i = 0; i < FList.size(); ++i)
            if (FList[i].Get() == object)
                return static_cast<int>(i);
        return -1;
    }

    /// Lists `object` at the end, or moves a listed one there when `moveListed`. `maxCount` below 0
    /// changes nothing and 0 lists nothing. When the list already holds `maxCount` objects, the first is
    /// taken out and handed to `evict` before `object` is listed.
    template <class Evict> void Add(T* object, int maxCount, bool moveListed, Evict&& evict)
    {
        if (maxCount < 0 || !object)
            return;
        int index = IndexOf(object);
        if (index >= 0) {
            if (moveListed) {
                auto entry = std::move(FList[std::size_t(index)]);
                FList.erase(FList.begin() + index);
                FList.push_back(std::move(entry));
            }
            return;
        }
        if (maxCount > 0 && Count() == maxCount) {
            T* first = FList.front().Get();
            FList.erase(FList.begin());
            evict(*first);
        }
        // The eviction may have listed the object by a call of its own.
        if (maxCount > 0 && IndexOf(object) < 0)
            FList.emplace_back(object);
    }

    /// True when the object was listed and is taken out.
    bool Remove(const T* object)
    {
        int index = object ? IndexOf(object) : -1;
        if (index < 0)
            return false;
        FList.erase(FList.begin() + index);
        return true;
    }

private:
    void Prune() const
    {
        std::erase_if(FList, [](const fw::Weak<T>& entry) { return !entry; });
    }

    mutable std::vector<fw::Weak<T>> FList;
};

} // namespace folian
