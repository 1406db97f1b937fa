#pragma once

// What the source files of TControl share: the mapping of rectangles through a control's transform.

#include "framework/drawing/fwGeometry.h"

#include <algorithm>

namespace fw::detail {

/// Everywhere, for a control without a clipping parent.
inline constexpr TRectF Unclipped{-1e9f, -1e9f, 1e9f, 1e9f};

/// The smallest rectangle that holds the rectangle mapped by the matrix.
inline TRectF MapRect(const TMatrix& m, const TRectF& r)
{
    const TPointF corners[] = {m.Transform({r.Left, r.Top}), m.Transform({r.Right, r.Top}),
        m.Transform({r.Left, r.Bottom}), m.Transform({r.Right, r.Bottom})};
    TRectF box{corners[0].X, corners[0].Y, corners[0].X, corners[0].Y};
    for (const TPointF& p : corners) {
        box.Left = std::min(box.Left, p.X);
        box.Top = std::min(box.Top, p.Y);
        box.Right = std::max(box.Right, p.X);
        box.Bottom = std::max(box.Bottom, p.Y);
    }
    return box;
}

/// Only moved, neither turned nor scaled: the matrix is a translation.
inline bool IsTranslation(const TMatrix& m)
{
    return m.m11 == 1 && m.m12 == 0 && m.m21 == 0 && m.m22 == 1;
}

} // namespace fw::detail
