#pragma once

// A sequence with a movable gap in its storage.

#include <algorithm>
#include <cstddef>
#include <iterator>
#include <span>
#include <utility>
#include <vector>

namespace fw {

/// The entries of a sequence in one array with an unused stretch (the gap) where the last insertion or
/// removal happened. A run of insertions or removals at one place (pasting, undoing a deletion, putting
/// back entries one before the other) costs the distance the gap moves once, not the length of the tail
/// each time. Indexes are those of the entries in order; the gap is never seen. Indexes are not checked:
/// callers check them as their own lists' rules say.
///
/// Slots of the gap hold moved-from values: entries of a type that owns something (such as a unique
/// pointer) are released when they leave.
template <class T> class TGapVector {
public:
    std::size_t size() const { return FSlots.size() - GapLength(); }
    bool empty() const { return size() == 0; }

    T& operator[](std::size_t index) { return FSlots[Physical(index)]; }
    const T& operator[](std::size_t index) const { return FSlots[Physical(index)]; }

    /// Makes room for `capacity` entries in all.
    void reserve(std::size_t capacity)
    {
        if (capacity > size())
            GrowGap(capacity - size());
    }

    /// Inserts before `index` (`size()` appends).
    void insert(std::size_t index, T value)
    {
        GrowGap(1);
        MoveGap(index);
        FSlots[FGapStart++] = std::move(value);
    }
    void push_back(T value) { insert(size(), std::move(value)); }

    /// Removes the entry at `index` and hands it back.
    T extract(std::size_t index)
    {
        MoveGap(index);
        return std::move(FSlots[FGapEnd++]);
    }

    /// Removes the entries from `first` up to `last` that satisfy `pred`, keeping the order of the rest; how
    /// many went.
    template <class Pred> std::size_t erase_if(std::size_t first, std::size_t last, Pred pred)
    {
        MoveGap(last);
        const auto begin = FSlots.begin() + std::ptrdiff_t(first);
        const auto end = FSlots.begin() + std::ptrdiff_t(FGapStart);
        const auto kept = std::remove_if(begin, end, pred);
        // What remove_if leaves behind may still be removed entries: the gap holds none.
        std::for_each(kept, end, [](T& slot) { slot = T(); });
        const auto removed = static_cast<std::size_t>(end - kept);
        FGapStart -= removed;
        return removed;
    }

    /// Closes the gap at the end, so that the entries lie in one run, and hands that run out.
    std::span<T> contiguous()
    {
        MoveGap(size());
        return {FSlots.data(), FGapStart};
    }

    /// Takes the entries out, in order; the sequence is empty before they are handed on, so entries that the
    /// caller releases find it so.
    std::vector<T> release()
    {
        std::vector<T> slots = std::move(FSlots);
        FSlots.clear();
        const std::size_t start = std::exchange(FGapStart, 0);
        const std::size_t end = std::exchange(FGapEnd, 0);
        slots.erase(slots.begin() + std::ptrdiff_t(start), slots.begin() + std::ptrdiff_t(end));
        return slots;
    }
    void clear() { std::vector<T> gone = release(); }

    /// Visits the entries in order.
    template <class Owner, class Value> class BasicIterator {
    public:
        using value_type = std::remove_const_t<Value>;
        using difference_type = std::ptrdiff_t;
        using reference = Value&;
        using iterator_category = std::forward_iterator_tag;
        BasicIterator() = default;
        BasicIterator(Owner* owner, std::size_t slot) : FOwner(owner), FSlot(slot) { Skip(); }
        Value& operator*() const { return FOwner->FSlots[FSlot]; }
        Value* operator->() const { return &FOwner->FSlots[FSlot]; }
        BasicIterator& operator++()
        {
            ++FSlot;
            Skip();
            return *this;
        }
        BasicIterator operator++(int)
        {
            BasicIterator old = *this;
            ++*this;
            return old;
        }
        bool operator==(const BasicIterator& other) const { return FSlot == other.FSlot; }

    private:
        void Skip()
        {
            if (FSlot == FOwner->FGapStart)
                FSlot = FOwner->FGapEnd;
        }
        Owner* FOwner = nullptr;
        std::size_t FSlot = 0;
    };
    using iterator = BasicIterator<TGapVector, T>;
    using const_iterator = BasicIterator<const TGapVector, const T>;
    iterator begin() { return iterator(this, 0); }
    iterator end() { return iterator(this, FSlots.size()); }
    const_iterator begin() const { return const_iterator(this, 0); }
    const_iterator end() const { return const_iterator(this, FSlots.size()); }

    /// The index of the first entry that satisfies `pred`, or `size()`.
    template <class Pred> std::size_t find_if(Pred pred) const
    {
        for (std::size_t i = 0; i < FGapStart; ++i)
            if (pred(FSlots[i]))
                return i;
        for (std::size_t i = FGapEnd; i < FSlots.size(); ++i)
            if (pred(FSlots[i]))
                return i - GapLength();
        return size();
    }

private:
    std::size_t GapLength() const { return FGapEnd - FGapStart; }
    std::size_t Physical(std::size_t index) const { return index < FGapStart ? index : index + GapLength(); }

    /// Moves the gap so that it starts before index `index` (0 to `size()`).
    void MoveGap(std::size_t index)
    {
        if (index < FGapStart) {
            const auto from = FSlots.begin() + std::ptrdiff_t(index);
            std::move_backward(
                from, FSlots.begin() + std::ptrdiff_t(FGapStart), FSlots.begin() + std::ptrdiff_t(FGapEnd));
            const std::size_t moved = FGapStart - index;
            FGapStart -= moved;
            FGapEnd -= moved;
        } else if (index > FGapStart) {
            const std::size_t moved = index - FGapStart;
            const auto from = FSlots.begin() + std::ptrdiff_t(FGapEnd);
            std::move(from, from + std::ptrdiff_t(moved), FSlots.begin() + std::ptrdiff_t(FGapStart));
            FGapStart += moved;
            FGapEnd += moved;
        }
    }

    /// Makes the gap at least `length` slots long, at its place.
    void GrowGap(std::size_t length)
    {
        if (GapLength() >= length)
            return;
        const std::size_t count = size();
        const std::size_t gap = std::max(length, count);
        std::vector<T> slots(count + gap);
        std::move(FSlots.begin(), FSlots.begin() + std::ptrdiff_t(FGapStart), slots.begin());
        std::move(
            FSlots.begin() + std::ptrdiff_t(FGapEnd), FSlots.end(), slots.begin() + std::ptrdiff_t(FGapStart + gap));
        FSlots = std::move(slots);
        FGapEnd = FGapStart + gap;
    }

    std::vector<T> FSlots;
    std::size_t FGapStart = 0;
    std::size_t FGapEnd = 0;
};

} // namespace fw
