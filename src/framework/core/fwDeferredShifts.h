#pragma once

// Shifts owed by the tail of a list, taken by each entry when it is next read.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

namespace fw {

/// The shifts of a list's tail not yet written into its entries. Each shift of the entries from some index on
/// adds to a running sum; an entry carries the number of the last shift it took (its stamp) and owes the
/// sums added since. Shifting a tail thus costs the entries that leave or join it, not the whole tail.
/// The list owns its entries and their stamps; this keeps only the sums and where the tail begins.
template <class TSum> class TDeferredShifts {
public:
    /// Whether the entry at `index` may owe shifts.
    bool Owes(int index) const { return !FSums.empty() && index >= FFrom; }
    bool Any() const { return !FSums.empty(); }
    /// The first entry of the tail.
    int From() const { return FFrom; }
    /// The stamp of an entry that enters the list: it owes no shift made so far.
    std::uint32_t Latest() const { return FNo; }

    /// What an entry with `stamp` owes; its stamp then says that it took every shift so far.
    TSum Take(std::uint32_t& stamp) const
    {
        const std::uint32_t from = std::max(stamp, FFirst);
        stamp = FFirst + static_cast<std::uint32_t>(FSums.size()) - 1;
        return FSums.back() - FSums[from - FFirst];
    }

    /// Shifts by `by` the entries from `index` on of a list of `count`. Entries that leave the tail take what
    /// they owe through `take(i)`; entries that join it are stamped through `stamp(i, Latest())`, as they owe
    /// only the shifts from now on. Answers true when the sums outnumber the tail's entries: the list should
    /// then write every entry's shifts and `Clear`, which costs a shift one entry on average.
    template <class TTake, class TStamp> bool Shift(int index, int count, TSum by, TTake take, TStamp stamp)
    {
        if (FSums.empty()) {
            FFirst = FNo;
            FSums.push_back(TSum{});
        } else if (index >= FFrom) {
            for (int i = FFrom; i < index; ++i)
                take(i);
        } else {
            for (int i = index; i < FFrom && i < count; ++i)
                stamp(i, FNo);
        }
        FFrom = index;
        ++FNo;
        FSums.push_back(FSums.back() + by);
        return FSums.size() > static_cast<std::size_t>(count - index);
    }

    /// `count` slots at `index` were removed (or, for a negative count, opened) from a list that now holds
    /// `total`: the tail keeps its entries.
    void SlotsRemoved(int index, int count, int total)
    {
        if (FSums.empty())
            return;
        if (count < 0) {
            if (index < FFrom)
                FFrom -= count;
            return;
        }
        if (index + count <= FFrom)
            FFrom -= count;
        else if (index < FFrom)
            FFrom = index;
        if (FFrom >= total)
            FSums.clear();
    }

    /// Forgets the sums: every entry has taken its shifts, or is gone.
    void Clear() { FSums.clear(); }

    void Swap(TDeferredShifts& other) noexcept
    {
        std::swap(FFrom, other.FFrom);
        std::swap(FFirst, other.FFirst);
        std::swap(FSums, other.FSums);
        std::swap(FNo, other.FNo);
    }

private:
    int FFrom = 0;
    std::uint32_t FFirst = 0; ///< The stamp that `FSums[0]` stands for.
    std::vector<TSum> FSums; ///< Empty while nothing is owed.
    std::uint32_t FNo = 0; ///< The latest shift.
};

} // namespace fw
