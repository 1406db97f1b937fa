#pragma once

// Values of property keywords as the property model takes them. Internal to the reader's keyword handlers.

#include "formats/rtf/fmxQXRTFProps.Types.h"
#include "framework/core/fwEnum.h"
#include "framework/core/fwStrUtils.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <optional>

namespace folian::rtfvalues {

/// A keyword value as a 32-bit field takes it.
inline int Int(std::int64_t value)
{
    return int(std::clamp<std::int64_t>(
        value, std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max()));
}

/// The member of an enumeration that a value names, or none for a value outside it.
template <class E> std::optional<E> Member(std::int64_t value)
{
    if (value < 0 || value >= std::int64_t(fw::EnumCount<E>()))
        return std::nullopt;
    return E(value);
}

/// Sets `field` to the member that `value` names; other values change nothing.
template <class E> void SetMember(E& field, std::int64_t value)
{
    if (auto member = Member<E>(value))
        field = *member;
}

/// A marker font size: half-points to points, halves to the even neighbour.
inline int HalfPointsToPoints(std::int64_t value)
{
    return fw::Round(double(value) / 2.0);
}

/// A background: the automatic colour entry (also plain black) means none.
inline void NoBlackBackground(fw::TAlphaColor& color)
{
    if (color == QXRTFBlack)
        color = 0;
}

inline constexpr TQXRTFSide Sides[] = {rtf_side_Left, rtf_side_Top, rtf_side_Right, rtf_side_Bottom};

} // namespace folian::rtfvalues
