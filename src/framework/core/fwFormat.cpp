/*
 * Expands percent specifiers into UTF-16 or 8-bit text through one template, FormatAny, which
 * FormatW and FormatA call with their own string type and text converter. ReadSpec parses each
 * specifier, FormatNumber or the converter makes the piece from the chosen argument, and Pad
 * brings it to its width. These helpers report a mismatch by their return value; the two entry
 * points raise the exception, so that it can name the whole pattern.
 */
#include "framework/core/fwFormat.h"

#include "framework/core/fwException.h"
#include "framework/core/fwStrUtils.h"

#include <algorithm>
#include <charconv>
#include <optional>

namespace fw::detail {

namespace {

/// The specifier %[index:][-][width][.precision]type after its percent sign.
struct Spec {
    // -1 means that no index was given, as 0 is a valid one; the same holds for precision.
    int index = -1;
    bool left = false;
    int width = 0;
    int precision = -1;
    char type = 0;
};

[[noreturn]] void RaiseBadFormat(const std::string& pattern)
{
    throw EConvertError("Format '" + pattern + "' invalid or incompatible with argument");
}

/// Reads the digits at `pos`; -1 when there are none.
template <class C> int ReadNumber(std::basic_string_view<C> p, std::size_t& pos)
{
    if (pos >= p.size() || p[pos] < '0' || p[pos] > '9')
        return -1;
    long long n = 0;
    while (pos < p.size() && p[pos] >= '0' && p[pos] <= '9') {
        n = n * 10 + (p[pos++] - '0');
        // The limit keeps n from overflowing and bounds the padding a pattern can ask for. -2
        // tells a number that is too large from no number at all.
        if (n > 100000)
            return -2;
    }
    return static_cast<int>(n);
}

/// Parses the specifier that starts after a percent sign at `pos`; false when it is malformed.
template <class C> bool ReadSpec(std::basic_string_view<C> p, std::size_t& pos, Spec& spec)
{
    int n = ReadNumber(p, pos);
    if (n == -2)
        return false;
    // The first number is an index or a width, and only the colon tells which. "%1:-8.3d" takes 1
    // as the index and resets n, so that 8 is read later as the width; in "%5d" n stays 5 and
    // becomes the width.
    if (n >= 0 && pos < p.size() && p[pos] == ':') {
        spec.index = n;
        ++pos;
        n = -1;
    }
    if (n < 0 && pos < p.size() && p[pos] == '-') {
        spec.left = true;
        ++pos;
    }
    if (n < 0)
        n = ReadNumber(p, pos);
    if (n == -2)
        return false;
    spec.width = n < 0 ? 0 : n;
    if (pos < p.size() && p[pos] == '.') {
        ++pos;
        spec.precision = ReadNumber(p, pos);
        // A point needs digits after it, so a missing number and one that is too large both fail.
        if (spec.precision < 0)
            return false;
    }
    if (pos >= p.size())
        return false;
    C t = p[pos++];
    if (t >= 'A' && t <= 'Z')
        t = C(t + 32);
    if (t != 's' && t != 'd' && t != 'u' && t != 'x' && t != 'f')
        return false;
    spec.type = static_cast<char>(t);
    return true;
}

std::string Digits(std::uint64_t v, int base)
{
    // Enough for the two bases in use: 64 bits take at most 20 decimal or 16 hexadecimal digits.
    char buf[32];
    auto end = std::to_chars(buf, buf + sizeof buf, v, base).ptr;
    std::string s(buf, end);
    for (char& c : s)
        if (c >= 'a' && c <= 'f')
            c = char(c - 32);
    return s;
}

/// The argument formatted as ASCII (numbers), or false when its kind does not fit the type.
bool FormatNumber(const Spec& spec, const FormatArg& arg, std::string& out)
{
    bool integer = arg.kind == FormatArg::kSigned || arg.kind == FormatArg::kUnsigned;
    // A shift by 64 would be undefined, hence the separate case. An int of -1 has 64 one bits in
    // u, and the mask cuts them to 32, so "%u" gives 4294967295.
    std::uint64_t mask = arg.bits >= 64 ? ~std::uint64_t(0) : (std::uint64_t(1) << arg.bits) - 1;
    switch (spec.type) {
    case 'd': {
        if (!integer)
            return false;
        bool negative = arg.kind == FormatArg::kSigned && arg.i < 0;
        // Negated as unsigned, because the lowest 64-bit integer has no positive counterpart in
        // int64_t.
        std::uint64_t magnitude = negative ? 0 - std::uint64_t(arg.i) : arg.u;
        std::string digits = Digits(magnitude, 10);
        if (spec.precision > int(digits.size()))
            digits.insert(0, std::size_t(spec.precision) - digits.size(), '0');
        // The sign goes on after the zeros and does not count as a digit: -5 under "%.3d" gives
        // -005.
        out = negative ? "-" + digits : digits;
        return true;
    }
    case 'u':
    case 'x': {
        if (!integer)
            return false;
        std::string digits = Digits(arg.u & mask, spec.type == 'u' ? 10 : 16);
        if (spec.precision > int(digits.size()))
            digits.insert(0, std::size_t(spec.precision) - digits.size(), '0');
        out = digits;
        return true;
    }
    case 'f': {
        if (arg.kind != FormatArg::kFloat)
            return false;
        // The cap keeps the text within buf: the largest double has 309 integer digits, which with
        // a sign, a point and 18 decimals makes 329 characters.
        int precision = spec.precision < 0 ? 2 : std::min(spec.precision, 18);
        char buf[400];
        auto r = std::to_chars(buf, buf + sizeof buf, arg.f, std::chars_format::fixed, precision);
        if (r.ec != std::errc())
            return false;
        out.assign(buf, r.ptr);
        return true;
    }
    }
    return false;
}

// The width is a minimum; a longer piece is written whole.
template <class S> void Pad(S& out, const S& piece, const Spec& spec)
{
    auto fill = spec.width > int(piece.size()) ? std::size_t(spec.width) - piece.size() : 0;
    if (!spec.left)
        out.append(fill, ' ');
    out += piece;
    if (spec.left)
        out.append(fill, ' ');
}

// Treats each kind but kText16 as 8-bit text, so the caller must first make sure that the argument
// is text, as FormatAny does.
UnicodeString Text16(const FormatArg& arg)
{
    return arg.kind == FormatArg::kText16 ? UnicodeString(arg.s16) : Utf8ToUnicode(arg.s8);
}

std::string Text8(const FormatArg& arg)
{
    return arg.kind == FormatArg::kText8 ? std::string(arg.s8) : UnicodeToUtf8(arg.s16);
}

/// The formatted text, or nothing when the pattern is bad or does not fit the arguments.
template <class S>
std::optional<S> FormatAny(std::basic_string_view<typename S::value_type> pattern, std::span<const FormatArg> args,
    S (*text)(const FormatArg&))
{
    using C = typename S::value_type;
    S out;
    // Room for a short piece for each field of the pattern: a caller may pass many more arguments than it uses,
    // and the text may be kept long after.
    const auto fields = std::size_t(std::count(pattern.begin(), pattern.end(), C('%')));
    out.reserve(pattern.size() + 16 * std::min(fields, args.size()));
    std::size_t next = 0;
    std::size_t pos = 0;
    while (pos < pattern.size()) {
        C c = pattern[pos++];
        if (c != '%') {
            out += c;
            continue;
        }
        if (pos < pattern.size() && pattern[pos] == '%') {
            out += c;
            ++pos;
            continue;
        }
        Spec spec;
        // A lone percent sign at the end of the pattern fails here too, as it has no type letter.
        if (!ReadSpec(pattern, pos, spec))
            return std::nullopt;
        // An index also moves the running position: "%1:s %0:s %s" takes arguments 1, 0 and 1.
        if (spec.index >= 0)
            next = std::size_t(spec.index);
        if (next >= args.size())
            return std::nullopt;
        const FormatArg& arg = args[next++];
        S piece;
        if (spec.type == 's') {
            if (arg.kind != FormatArg::kText16 && arg.kind != FormatArg::kText8)
                return std::nullopt;
            piece = text(arg);
            // Cut after conversion, so the precision counts units of the output string, and before
            // padding, so that the width still holds.
            if (spec.precision >= 0 && std::size_t(spec.precision) < piece.size())
                piece.resize(std::size_t(spec.precision));
        } else {
            std::string ascii;
            if (!FormatNumber(spec, arg, ascii))
                return std::nullopt;
            // The number is plain ASCII, so copying it unit by unit suits both string types.
            piece.assign(ascii.begin(), ascii.end());
        }
        Pad(out, piece, spec);
    }
    return out;
}

} // namespace

UnicodeString FormatW(UnicodeView pattern, std::span<const FormatArg> args)
{
    if (auto text = FormatAny<UnicodeString>(pattern, args, &Text16))
        return std::move(*text);
    // RaiseBadFormat does not return, so no return statement is needed after it.
    RaiseBadFormat(UnicodeToUtf8(pattern));
}

AnsiString FormatA(ByteView pattern, std::span<const FormatArg> args)
{
    if (auto text = FormatAny<AnsiString>(pattern, args, &Text8))
        return std::move(*text);
    RaiseBadFormat(std::string(pattern));
}

} // namespace fw::detail
