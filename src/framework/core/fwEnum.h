#pragma once

// Named enumerations. The names of an enumeration are declared once, next to it, and serve streaming and
// the designer:
//
//     FW_ENUM(TQXTabAlign, std::uint8_t, qxtaLeft, qxtaRight, qxtaCenter, qxtaDecimal)
//
// declares the unscoped enumeration with its fixed underlying type and its name table; for an
// enumeration declared by hand (to document each member), FW_ENUM_NAMES(TQXTabAlign, qxtaLeft, ...)
// after it adds the table and checks that the list matches the members 0, 1, 2, ... in order.
// Both stand at namespace scope. Members are numbered from 0 without gaps, so they take no initialisers.

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>
#include <type_traits>

namespace fw {

namespace detail {

constexpr bool IsNameChar(char c)
{
    return c == '_' || (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

/// The identifiers of a stringified member list, one for each comma-separated piece.
template <std::size_t N> constexpr std::array<std::string_view, N> SplitEnumNames(std::string_view list)
{
    std::array<std::string_view, N> names{};
    std::size_t pos = 0;
    for (std::size_t i = 0; i < N; ++i) {
        while (pos < list.size() && !IsNameChar(list[pos]))
            ++pos;
        std::size_t start = pos;
        while (pos < list.size() && IsNameChar(list[pos]))
            ++pos;
        names[i] = list.substr(start, pos - start);
        while (pos < list.size() && list[pos] != ',')
            ++pos;
    }
    return names;
}

constexpr std::size_t CountEnumNames(std::string_view list)
{
    std::size_t count = list.empty() ? 0 : 1;
    for (char c : list)
        count += c == ',';
    return count;
}

constexpr bool SameAsciiText(std::string_view a, std::string_view b)
{
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        char x = a[i] >= 'a' && a[i] <= 'z' ? char(a[i] - 32) : a[i];
        char y = b[i] >= 'a' && b[i] <= 'z' ? char(b[i] - 32) : b[i];
        if (x != y)
            return false;
    }
    return true;
}

template <class E, std::size_t N> constexpr bool MembersInOrder(const std::array<E, N>& members)
{
    for (std::size_t i = 0; i < N; ++i)
        if (static_cast<std::size_t>(members[i]) != i)
            return false;
    return true;
}

} // namespace detail

/// An enumeration with a name table, declared by FW_ENUM or FW_ENUM_NAMES.
template <class E>
concept NamedEnum = std::is_enum_v<E> && requires(E e)
{
    fwEnumNames(e);
};

/// The names of the members, in ordinal order.
template <NamedEnum E> constexpr const auto& EnumNames()
{
    return fwEnumNames(E{});
}

/// The number of members.
template <NamedEnum E> constexpr int EnumCount()
{
    return static_cast<int>(EnumNames<E>().size());
}

/// True when the ordinal names a member (0 to count - 1). Check ordinals from a file with it before
/// casting them.
template <NamedEnum E> constexpr bool IsValidOrdinal(long long ordinal)
{
    return ordinal >= 0 && ordinal < EnumCount<E>();
}

/// The member of that ordinal, or nothing when it is out of range.
template <NamedEnum E> constexpr std::optional<E> EnumFromOrdinal(long long ordinal)
{
    if (!IsValidOrdinal<E>(ordinal))
        return std::nullopt;
    return static_cast<E>(ordinal);
}

/// The member's name; empty for a value that names no member.
template <NamedEnum E> constexpr std::string_view EnumName(E value)
{
    auto ordinal = static_cast<long long>(value);
    return IsValidOrdinal<E>(ordinal) ? EnumNames<E>()[static_cast<std::size_t>(ordinal)] : std::string_view();
}

/// The member of that name, ASCII case ignored; nothing when no member has it.
template <NamedEnum E> constexpr std::optional<E> EnumValue(std::string_view name)
{
    const auto& names = EnumNames<E>();
    for (std::size_t i = 0; i < names.size(); ++i)
        if (detail::SameAsciiText(names[i], name))
            return static_cast<E>(i);
    return std::nullopt;
}

} // namespace fw

/// Adds the name table to an enumeration declared before it; the list must be its members in order.
#define FW_ENUM_NAMES(Enum, ...)                                                                                       \
    static_assert(                                                                                                     \
        ::fw::detail::MembersInOrder(std::array<Enum, ::fw::detail::CountEnumNames(#__VA_ARGS__)>{__VA_ARGS__}),       \
        "the names of " #Enum " must list its members in order");                                                      \
    inline constexpr auto fwNamesOf##Enum                                                                              \
        = ::fw::detail::SplitEnumNames<::fw::detail::CountEnumNames(#__VA_ARGS__)>(#__VA_ARGS__);                      \
    constexpr const auto& fwEnumNames(Enum)                                                                            \
    {                                                                                                                  \
        return fwNamesOf##Enum;                                                                                        \
    }

/// Declares an unscoped enumeration with a fixed underlying type and its name table.
#define FW_ENUM(Enum, Type, ...)                                                                                       \
    enum Enum : Type { __VA_ARGS__ };                                                                                  \
    FW_ENUM_NAMES(Enum, __VA_ARGS__)
