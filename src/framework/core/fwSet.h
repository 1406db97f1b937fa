#pragma once

// Sets of the members of an unscoped enumeration:
//
//     fw::Set<TFontStyle> styles{fsBold, fsItalic};
//     if (styles.Has(fsBold)) ...
//     styles = styles - fw::Set<TFontStyle>{fsItalic} + fsUnderline;
//
// A set holds members with ordinals 0 to Size - 1: the member count of a named enumeration (fwEnum.h),
// else 256. Members are visited in ordinal order.

#include "framework/core/fwEnum.h"

#include <array>
#include <bit>
#include <cstdint>
#include <initializer_list>
#include <iterator>
#include <type_traits>

namespace fw {

namespace detail {

template <class E> constexpr int SetSizeOf()
{
    if constexpr (NamedEnum<E>)
        return EnumCount<E>();
    else
        return 256;
}

} // namespace detail

template <class E, int Size = detail::SetSizeOf<E>()> class Set {
    static_assert(std::is_enum_v<E> && Size > 0 && Size <= 256, "a set holds 1 to 256 members of an enumeration");
    static constexpr int WordCount = (Size + 63) / 64;

public:
    using Word = std::uint64_t;

    constexpr Set() = default;
    /// The set of one member. Implicit, so that `set + member` and `set == member` read naturally.
    constexpr Set(E member) { Include(member); }
    constexpr Set(std::initializer_list<E> members)
    {
        for (E m : members)
            Include(m);
    }

    /// True when the member is in the set; false for an ordinal outside 0 to Size - 1.
    constexpr bool Has(E member) const
    {
        int i = Ordinal(member);
        return i >= 0 && i < Size && (FWords[i / 64] >> (i % 64) & 1) != 0;
    }
    /// Adds the member; an ordinal outside 0 to Size - 1 is ignored.
    constexpr Set& Include(E member)
    {
        int i = Ordinal(member);
        if (i >= 0 && i < Size)
            FWords[i / 64] |= Word(1) << (i % 64);
        return *this;
    }
    constexpr Set& Exclude(E member)
    {
        int i = Ordinal(member);
        if (i >= 0 && i < Size)
            FWords[i / 64] &= ~(Word(1) << (i % 64));
        return *this;
    }

    constexpr bool IsEmpty() const
    {
        for (Word w : FWords)
            if (w)
                return false;
        return true;
    }
    constexpr int Count() const
    {
        int n = 0;
        for (Word w : FWords)
            n += std::popcount(w);
        return n;
    }
    /// True when every member of this set is in `other`.
    constexpr bool IsSubsetOf(const Set& other) const
    {
        for (int i = 0; i < WordCount; ++i)
            if (FWords[i] & ~other.FWords[i])
                return false;
        return true;
    }

    constexpr Set& operator+=(const Set& other)
    {
        for (int i = 0; i < WordCount; ++i)
            FWords[i] |= other.FWords[i];
        return *this;
    }
    constexpr Set& operator-=(const Set& other)
    {
        for (int i = 0; i < WordCount; ++i)
            FWords[i] &= ~other.FWords[i];
        return *this;
    }
    constexpr Set& operator*=(const Set& other)
    {
        for (int i = 0; i < WordCount; ++i)
            FWords[i] &= other.FWords[i];
        return *this;
    }
    friend constexpr Set operator+(Set a, const Set& b) { return a += b; }
    friend constexpr Set operator-(Set a, const Set& b) { return a -= b; }
    friend constexpr Set operator*(Set a, const Set& b) { return a *= b; }
    friend constexpr bool operator==(const Set& a, const Set& b) = default;
    friend constexpr bool operator<=(const Set& a, const Set& b) { return a.IsSubsetOf(b); }
    friend constexpr bool operator>=(const Set& a, const Set& b) { return b.IsSubsetOf(a); }

    /// The raw bits, member of ordinal i at bit i % 64 of word i / 64; for streaming.
    constexpr Word RawWord(int index) const { return index >= 0 && index < WordCount ? FWords[index] : 0; }
    /// Sets the raw bits of a word; bits of ordinals at or beyond Size are dropped.
    constexpr void SetRawWord(int index, Word bits)
    {
        if (index < 0 || index >= WordCount)
            return;
        if (index == WordCount - 1 && Size % 64 != 0)
            bits &= (Word(1) << (Size % 64)) - 1;
        FWords[index] = bits;
    }
    /// The set as the bits of one integer (member of ordinal i at bit i); sets of up to 64 members.
    constexpr Word ToBits() const
    {
        static_assert(Size <= 64, "the set has more members than an integer has bits");
        return FWords[0];
    }
    static constexpr Set FromBits(Word bits)
    {
        static_assert(Size <= 64, "the set has more members than an integer has bits");
        Set s;
        s.SetRawWord(0, bits);
        return s;
    }

    /// Visits the members in ordinal order.
    class Iterator {
    public:
        using value_type = E;
        using difference_type = std::ptrdiff_t;
        constexpr Iterator() = default;
        constexpr E operator*() const { return static_cast<E>(FPos); }
        constexpr Iterator& operator++()
        {
            FPos = FSet->NextFrom(FPos + 1);
            return *this;
        }
        constexpr Iterator operator++(int)
        {
            Iterator old = *this;
            ++*this;
            return old;
        }
        constexpr bool operator==(const Iterator& other) const { return FPos == other.FPos; }

    private:
        friend class Set;
        constexpr Iterator(const Set* set, int pos) : FSet(set), FPos(pos) { }
        const Set* FSet = nullptr;
        int FPos = Size;
    };
    constexpr Iterator begin() const { return Iterator(this, NextFrom(0)); }
    constexpr Iterator end() const { return Iterator(this, Size); }

private:
    static constexpr int Ordinal(E member) { return static_cast<int>(member); }

    /// The first ordinal at or after `from` that is in the set, or Size.
    constexpr int NextFrom(int from) const
    {
        while (from < Size) {
            Word w = FWords[from / 64] >> (from % 64);
            if (w)
                return from + std::countr_zero(w);
            from = (from / 64 + 1) * 64;
        }
        return Size;
    }

    std::array<Word, WordCount> FWords{};
};

} // namespace fw
