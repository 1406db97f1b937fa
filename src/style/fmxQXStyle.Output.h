#pragma once

// What the RTF and OOXML writers of text and paragraph styles share: the underline keywords of both
// formats and the arithmetic of lengths that come from files.

#include "style/fmxQXStyle.ParaStyles.h"
#include "style/fmxQXStyle.TextStyles.h"

#include "framework/core/fwStrUtils.h"

#include <algorithm>
#include <cstdint>
#include <iterator>

namespace folian::styleoutput {

/// The keyword of an underline kind in RTF (without the backslash) and its value in OOXML.
struct UnderlineKeywords {
    fw::ByteView Rtf;
    fw::ByteView Ooxml;
};

/// In the order of `TQXUnderlineType`.
inline constexpr UnderlineKeywords underlineKeywords[] = {
    {"ul", "single"},
    {"ulth", "thick"},
    {"uldb", "double"},
    {"uld", "dotted"},
    {"ulthd", "dottedHeavy"},
    {"uldash", "dash"},
    {"ulthdash", "dashedHeavy"},
    {"ulldash", "dashLong"},
    {"ulthldash", "dashLongHeavy"},
    {"uldashd", "dotDash"},
    {"ulthdashd", "dashDotHeavy"},
    {"uldashdd", "dotDotDash"},
    {"ulthdashdd", "dashDotDotHeavy"},
};
static_assert(std::size(underlineKeywords) == std::size_t(fw::EnumCount<TQXUnderlineType>()));

/// The keywords of `type`; a value outside the enumeration writes a single underline.
inline const UnderlineKeywords& KeywordsOf(TQXUnderlineType type)
{
    return std::size_t(type) < std::size(underlineKeywords) ? underlineKeywords[type] : underlineKeywords[0];
}

inline int Saturate(std::int64_t value)
{
    return int(std::clamp<std::int64_t>(value, INT32_MIN, INT32_MAX));
}

/// The line of a percentage spacing in 240ths of a line.
inline int PercentLine(TQXLineSpacingValue percent)
{
    return Saturate(std::int64_t(percent) * 240 / 100);
}

/// The thick kinds draw their thick line twice as wide as a thin one.
inline bool IsThick(TQXBorderStyle style)
{
    return style == qxbThickInside || style == qxbThickOutside;
}

} // namespace folian::styleoutput
