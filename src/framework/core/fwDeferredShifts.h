#pragma once

// Shifts owed by the tail of a list, taken by each entry when it is next read.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

namespace fw {

/// The shifts of a list's tail not yet written into its entries. Each shift of the entries from some index on
/// adds to a running sum; an entry carries the number of the last shift it took (its stamp) and owes the
/// sums added since. Shifting a tail thus costs the entries that leave or join it, not the whole tail.
/// The list owns its entries and their stamps; this keeps only the sums and where the tail begins.
///
/// A list whose tail never shifted (most lists of a document with many small documents in it, such as the
/// cells of a table) keeps one null pointer: the sums and stamps are made by the first shift and kept from
/// then on, so that an entry's stamp stays meaningful.
template <class TSum> class TDeferredShifts {
public:
    TDeferredShifts() = default;
    TDeferredShifts(TDeferredShifts&&) noexcept = default;
    TDeferredShifts& operator=(TDeferredShifts&&) noexcept = default;

    /// Whether the entry at `index` may owe shifts.
    bool Owes(int index) const { return FState && !FState->Sums.empty() && index >= FState->From; }
    bool Any() const { return FState && !FState->Sums.empty(); }
    /// The first entry of the tail.
    int From() const { return FState ? FState->From : 0; }
    /// The stamp of an entry that enters the list: it owes no shift made so far.
    std::uint32_t Latest() const { return FState ? FState->No : 0; }

    /// What an entry with `stamp` owes; its stamp then says that it took every shift so far. Only for an
    /// entry that `Owes`.
    TSum Take(std::uint32_t& stamp) const
    {
        const TState& state = *FState;
        const std::uint32_t from = std::max(stamp, state.First);
        stamp = state.First + static_cast<std::uint32_t>(state.Sums.size()) - 1;
        return state.Sums.back() - state.Sums[from - state.First];
    }

    /// Shifts by `by` the entries from `index` on of a list of `count`. Entries that leave the tail take what
    /// they owe through `take(i)`; entries that join it are stamped through `stamp(i, Latest())`, as they owe
    /// only the shifts from now on. Answers true when the sums outnumber the tail's entries: the list should
    /// then write every entry's shifts and `Clear`, which costs a shift one entry on average.
    template <class TTake, class TStamp> bool Shift(int index, int count, TSum by, TTake take, TStamp stamp)
    {
        if (!FState)
            FState = std::make_unique<TState>();
        TState& state = *FState;
        if (state.Sums.empty()) {
            state.First = state.No;
            state.Sums.push_back(TSum{});
        } else if (index >= state.From) {
            for (int i = state.From; i < index; ++i)
                take(i);
        } else {
            for (int i = index; i < state.From && i < count; ++i)
                stamp(i, state.No);
        }
        state.From = index;
        ++state.No;
        state.Sums.push_back(state.Sums.back() + by);
        return state.Sums.size() > static_cast<std::size_t>(count - index);
    }

    /// `count` slots at `index` were removed (or, for a negative count, opened) from a list that now holds
    /// `total`: the tail keeps its entries.
    void SlotsRemoved(int index, int count, int total)
    {
        if (!Any())
            return;
        TState& state = *FState;
        if (count < 0) {
            if (index < state.From)
                state.From -= count;
            return;
        }
        if (index + count <= state.From)
            state.From -= count;
        else if (index < state.From)
            state.From = index;
        if (state.From >= total)
            state.Sums.clear();
    }

    /// Forgets the sums: every entry has taken its shifts, or is gone.
    void Clear()
    {
        if (FState)
            FState->Sums.clear();
    }

    void Swap(TDeferredShifts& other) noexcept { std::swap(FState, other.FState); }

private:
    struct TState {
        int From = 0;
        std::uint32_t First = 0; ///< The stamp that `Sums[0]` stands for.
        std::uint32_t No = 0; ///< The latest shift.
        std::vector<TSum> Sums; ///< Empty while nothing is owed.
    };
    /// Null until the first shift.
    std::unique_ptr<TState> FState;
};

} // namespace fw
