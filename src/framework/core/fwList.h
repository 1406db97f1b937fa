#pragma once

// Lists: thin, typed classes over std::vector with 0-based indexes. A bad index raises EListError.
// `TList<T>` holds values (pointers that it does not own, integers, records); `TObjectList<T>` owns its
// objects, frees them when they leave it, and gives them up only through `Extract`.

#include "framework/core/fwException.h"
#include "framework/core/fwObject.h"

#include <algorithm>
#include <cstddef>
#include <vector>

namespace fw {

namespace detail {

[[noreturn]] void RaiseListIndexError(std::ptrdiff_t index);

/// Moves the item at `from` so that it ends up at index `to`; both must be valid.
template <class V> void MoveWithin(V& items, std::size_t from, std::size_t to)
{
    auto b = items.begin();
    if (from < to)
        std::rotate(b + std::ptrdiff_t(from), b + std::ptrdiff_t(from) + 1, b + std::ptrdiff_t(to) + 1);
    else if (to < from)
        std::rotate(b + std::ptrdiff_t(to), b + std::ptrdiff_t(from), b + std::ptrdiff_t(from) + 1);
}

} // namespace detail

/// A list of values.
template <class T> class TList {
public:
    using value_type = T;

    TList() = default;
    TList(std::initializer_list<T> items) : FItems(items) { }

    int Count() const { return static_cast<int>(FItems.size()); }
    bool IsEmpty() const { return FItems.empty(); }
    int Capacity() const { return static_cast<int>(FItems.capacity()); }
    void SetCapacity(int capacity) { FItems.reserve(capacity > 0 ? std::size_t(capacity) : 0); }

    /// The item at the index; EListError outside 0 to Count - 1.
    const T& operator[](int index) const { return FItems[Check(index)]; }
    T& operator[](int index) { return FItems[Check(index)]; }
    const T& First() const { return (*this)[0]; }
    const T& Last() const { return (*this)[Count() - 1]; }

    /// Appends and returns the new index.
    int Add(T item)
    {
        FItems.push_back(std::move(item));
        return Count() - 1;
    }
    /// Inserts before the index; an index of Count appends. EListError outside 0 to Count.
    void Insert(int index, T item)
    {
        if (index < 0 || index > Count())
            detail::RaiseListIndexError(index);
        FItems.insert(FItems.begin() + index, std::move(item));
    }
    void Delete(int index) { FItems.erase(FItems.begin() + Check(index)); }
    /// Removes the first item equal to `item`; its former index, or -1.
    int Remove(const T& item)
    {
        int i = IndexOf(item);
        if (i >= 0)
            FItems.erase(FItems.begin() + i);
        return i;
    }
    void Clear() { FItems.clear(); }
    /// The index of the first item equal to `item`, or -1.
    int IndexOf(const T& item) const
    {
        auto it = std::find(FItems.begin(), FItems.end(), item);
        return it == FItems.end() ? -1 : static_cast<int>(it - FItems.begin());
    }
    bool Contains(const T& item) const { return IndexOf(item) >= 0; }
    void Exchange(int a, int b) { std::swap(FItems[Check(a)], FItems[Check(b)]); }
    /// Moves the item at `from` so that it ends up at index `to`.
    void Move(int from, int to) { detail::MoveWithin(FItems, Check(from), Check(to)); }
    /// Sorts stably by `less(a, b)`.
    template <class Less = std::less<>> void Sort(Less less = {})
    {
        std::stable_sort(FItems.begin(), FItems.end(), less);
    }

    auto begin() const { return FItems.begin(); }
    auto end() const { return FItems.end(); }
    auto begin() { return FItems.begin(); }
    auto end() { return FItems.end(); }
    const std::vector<T>& Items() const { return FItems; }

    friend bool operator==(const TList& a, const TList& b) = default;

private:
    std::size_t Check(int index) const
    {
        if (index < 0 || index >= Count())
            detail::RaiseListIndexError(index);
        return static_cast<std::size_t>(index);
    }

    std::vector<T> FItems;
};

/// A list that owns its objects. Entries may be null. Destroying or clearing the list frees the
/// objects from index 0 upward; the list is already without an object when that object is freed.
template <class T> class TObjectList {
public:
    TObjectList() = default;
    TObjectList(TObjectList&&) noexcept = default;
    TObjectList& operator=(TObjectList&& other) noexcept
    {
        if (this != &other) {
            Clear();
            FItems = std::move(other.FItems);
        }
        return *this;
    }
    ~TObjectList() { Clear(); }

    int Count() const { return static_cast<int>(FItems.size()); }
    bool IsEmpty() const { return FItems.empty(); }
    void SetCapacity(int capacity) { FItems.reserve(capacity > 0 ? std::size_t(capacity) : 0); }

    /// The object at the index (may be null); EListError outside 0 to Count - 1.
    T* operator[](int index) const { return FItems[Check(index)].get(); }
    /// The last object, or null when the list is empty.
    T* Last() const { return FItems.empty() ? nullptr : FItems.back().get(); }

    /// Takes the object and returns its index.
    template <detail::PointsTo<T> U> int Add(Owned<U> obj)
    {
        FItems.push_back(Owned<T>(std::move(obj)));
        return Count() - 1;
    }
    /// Takes the object and puts it before the index; an index of Count appends.
    template <detail::PointsTo<T> U> void Insert(int index, Owned<U> obj)
    {
        if (index < 0 || index > Count())
            detail::RaiseListIndexError(index);
        FItems.insert(FItems.begin() + index, Owned<T>(std::move(obj)));
    }
    /// Puts the object at the index and frees the one that was there.
    template <detail::PointsTo<T> U> void Put(int index, Owned<U> obj)
    {
        Owned<T> old = std::exchange(FItems[Check(index)], Owned<T>(std::move(obj)));
    }
    /// Puts the object at the index and hands back the one that was there; the slot stays.
    template <detail::PointsTo<T> U> Owned<T> Replace(int index, Owned<U> obj)
    {
        return std::exchange(FItems[Check(index)], Owned<T>(std::move(obj)));
    }
    /// Frees the object at the index and removes its slot.
    void Delete(int index) { Owned<T> gone = Extract(index); }
    /// Removes the slot at the index and hands its object to the caller.
    Owned<T> Extract(int index)
    {
        Owned<T> obj = std::move(FItems[Check(index)]);
        FItems.erase(FItems.begin() + index);
        return obj;
    }
    /// Removes the null slots among the `count` from the index on, keeping the order of the others, in one
    /// erase; how many went.
    int RemoveNulls(int index, int count)
    {
        if (count <= 0)
            return 0;
        Check(index + count - 1);
        auto first = FItems.begin() + Check(index);
        auto last = first + count;
        auto kept = std::remove_if(first, last, [](const Owned<T>& obj) { return !obj; });
        int removed = static_cast<int>(last - kept);
        FItems.erase(kept, last);
        return removed;
    }
    /// Removes the object from the list and hands it to the caller; null when it is not in the list.
    Owned<T> Extract(const T* obj)
    {
        int i = IndexOf(obj);
        return i < 0 ? Owned<T>() : Extract(i);
    }
    /// Frees the object when it is in the list; its former index, or -1.
    int Remove(const T* obj)
    {
        int i = IndexOf(obj);
        if (i >= 0)
            Delete(i);
        return i;
    }
    /// Frees every object, from index 0 upward, and empties the list.
    void Clear()
    {
        std::vector<Owned<T>> gone = std::move(FItems);
        FItems.clear();
        for (auto& obj : gone)
            obj.reset();
    }
    int IndexOf(const T* obj) const
    {
        for (std::size_t i = 0; i < FItems.size(); ++i)
            if (FItems[i].get() == obj)
                return static_cast<int>(i);
        return -1;
    }
    void Exchange(int a, int b) { std::swap(FItems[Check(a)], FItems[Check(b)]); }
    /// Moves the object at `from` so that it ends up at index `to`.
    void Move(int from, int to) { detail::MoveWithin(FItems, Check(from), Check(to)); }
    /// Sorts stably by `less(const T*, const T*)`.
    template <class Less> void Sort(Less less)
    {
        std::stable_sort(
            FItems.begin(), FItems.end(), [&](const Owned<T>& a, const Owned<T>& b) { return less(a.get(), b.get()); });
    }

    /// Visits the objects as plain pointers.
    class Iterator {
    public:
        using value_type = T*;
        using difference_type = std::ptrdiff_t;
        Iterator() = default;
        explicit Iterator(typename std::vector<Owned<T>>::const_iterator it) : FIt(it) { }
        T* operator*() const { return FIt->get(); }
        Iterator& operator++()
        {
            ++FIt;
            return *this;
        }
        Iterator operator++(int)
        {
            Iterator old = *this;
            ++FIt;
            return old;
        }
        bool operator==(const Iterator& other) const = default;

    private:
        typename std::vector<Owned<T>>::const_iterator FIt;
    };
    Iterator begin() const { return Iterator(FItems.begin()); }
    Iterator end() const { return Iterator(FItems.end()); }

private:
    std::size_t Check(int index) const
    {
        if (index < 0 || index >= Count())
            detail::RaiseListIndexError(index);
        return static_cast<std::size_t>(index);
    }

    std::vector<Owned<T>> FItems;
};

} // namespace fw
