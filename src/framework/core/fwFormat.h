#pragma once

// Type-safe formatting with the suite's patterns:
//
//     fw::Format(u"Invalid checkpoint index - %d", 5)
//     fw::Format(u"%1:s of %0:s", total, part)
//     fw::Format("\\'%.2x", length)
//
// A specifier is %[index:][-][width][.precision]type, the type one of
//   s  text (UTF-16 or 8-bit; a character counts as text); a precision cuts it to that many units,
//   d  signed integer; a precision pads it with zeros to that many digits,
//   u  integer taken as unsigned (a negative int as its 32-bit pattern),
//   x  upper-case hexadecimal of the integer's bits; a precision pads it with zeros,
//   f  fixed-point number with `precision` decimals (2 by default), always with ".",
// and %% is a percent sign. Without an index the arguments are taken in order; an index moves that
// order to the argument after it. A width pads with blanks on the left, or on the right after "-".
// An unknown specifier, a missing argument or an argument of the wrong kind raises EConvertError.
// Text of the other width is converted as UTF-8. Nothing reaches printf.

#include "framework/core/fwException.h"
#include "framework/core/fwString.h"

#include <concepts>
#include <cstdint>
#include <initializer_list>
#include <span>
#include <type_traits>

namespace fw {

namespace detail {

/// An integer that formats as a number: not a Boolean, nor a character.
template <class T>
concept FormatInteger
    = std::integral<T> && !std::is_same_v<T, bool> && !std::is_same_v<T, char> && !std::is_same_v<T, char16_t>;

template <class E>
concept Enumeration = std::is_enum_v<E>;

/// One argument of a Format call, by kind.
struct FormatArg {
    enum Kind : std::uint8_t { kSigned, kUnsigned, kFloat, kText16, kText8 };
    Kind kind = kSigned;
    int bits = 64; ///< Width of an integer argument, for %u and %x of negative values.
    std::int64_t i = 0;
    std::uint64_t u = 0;
    double f = 0;
    UnicodeView s16;
    ByteView s8;

    FormatArg(UnicodeView s) : kind(kText16), s16(s) { }
    FormatArg(const UnicodeString& s) : kind(kText16), s16(s) { }
    FormatArg(const char16_t* s) : kind(kText16), s16(s ? UnicodeView(s) : UnicodeView()) { }
    FormatArg(const WideChar& c) : kind(kText16), s16(&c, 1) { }
    FormatArg(ByteView s) : kind(kText8), s8(s) { }
    FormatArg(const std::string& s) : kind(kText8), s8(s) { }
    FormatArg(const char* s) : kind(kText8), s8(s ? ByteView(s) : ByteView()) { }
    FormatArg(const char& c) : kind(kText8), s8(&c, 1) { }
    template <FormatInteger T>
    FormatArg(T v)
        : kind(std::is_signed_v<T> ? kSigned : kUnsigned)
        , bits(int(sizeof(T) * 8))
        , i(static_cast<std::int64_t>(v))
        , u(static_cast<std::uint64_t>(v))
    {
    }
    template <std::floating_point T> FormatArg(T v) : kind(kFloat), f(static_cast<double>(v)) { }
    template <Enumeration E> FormatArg(E v) : FormatArg(static_cast<std::underlying_type_t<E>>(v)) { }
};

UnicodeString FormatW(UnicodeView pattern, std::span<const FormatArg> args);
AnsiString FormatA(ByteView pattern, std::span<const FormatArg> args);

} // namespace detail

/// The pattern with its specifiers replaced by the arguments. Raises EConvertError for a bad pattern.
template <class... A> UnicodeString Format(UnicodeView pattern, const A&... args)
{
    const detail::FormatArg list[] = {detail::FormatArg(args)..., detail::FormatArg(0)};
    return detail::FormatW(pattern, std::span<const detail::FormatArg>(list, sizeof...(A)));
}

/// The 8-bit twin: for 8-bit output such as RTF and XML.
template <class... A> AnsiString Format(ByteView pattern, const A&... args)
{
    const detail::FormatArg list[] = {detail::FormatArg(args)..., detail::FormatArg(0)};
    return detail::FormatA(pattern, std::span<const detail::FormatArg>(list, sizeof...(A)));
}

} // namespace fw
