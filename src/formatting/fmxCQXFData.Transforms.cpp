// Conversions between screen coordinates (as the control or the parent document sees a document) and
// document coordinates (as formatting placed the records), for rotated and vertically aligned documents
// and for documents nested at an origin inside their parent; and the canvas transform that draws such a
// document.

#include "formatting/fmxCQXFData.h"

#include "foundation/fmxQXFuncs.h"
#include "framework/controls/fwControl.h"
#include "graphics/fmxQXGrIn.h"
#include "style/fmxQXStyle.h"

#include <utility>

namespace folian {

namespace {

// Turns points between screen and document axes, and puts the matching transform on a canvas. Two
// free functions do the arithmetic for one box; the methods pick rotation, size and alignment for
// them and walk the parent chain. Towards the document the outermost parent converts first,
// towards the screen the document itself does. For drawing, the prepare step fills a state record
// that must be handed to the restore step afterwards, since that record alone tells what to undo.
TCustomQXFormattedData* AsFormatted(TCustomQXData* data)
{
    if (data && data->InheritsFrom(TCustomQXFormattedData::StaticClass()))
        return static_cast<TCustomQXFormattedData*>(data);
    return nullptr;
}

/// How far content is moved inside its box: half the free room for middle, all of it for bottom.
float AlignShift(TQXVerticalAlign align, float room)
{
    // Nothing is clamped: content taller than its box has negative room and gets a negative shift.
    switch (align) {
    case qxveraMiddle:
        return room / 2;
    case qxveraBottom:
        return room;
    case qxveraTop:
        break;
    }
    return 0;
}

/// As `AlignShift`, but the middle takes half a unit more, as drawing places it.
float AlignShiftToScreen(TQXVerticalAlign align, float room)
{
    return align == qxveraMiddle ? (room + 1) / 2 : AlignShift(align, room);
}

} // namespace

// Takes the alignment shift out first, along the screen axes, and turns afterwards. At 90 degrees
// with w = 200, docHeight = 100 and middle alignment the shift is 50: screen point (150, 30) moves
// to x = 200 and becomes document point (30, 0), on the document's top edge.
void QXRotatePointFromScreenToDoc(
    TQXDocRotation rotation, float w, float h, float docHeight, TQXVerticalAlign align, float& x, float& y)
{
    switch (rotation) {
    case qxrotNone:
        y -= AlignShift(align, h - docHeight);
        break;
    case qxrot90:
        x += AlignShift(align, w - docHeight);
        std::tie(x, y) = std::pair(y, w - x);
        break;
    case qxrot180:
        y += AlignShift(align, h - docHeight);
        std::tie(x, y) = std::pair(w - x, h - y);
        break;
    case qxrot270:
        x -= AlignShift(align, w - docHeight);
        std::tie(x, y) = std::pair(h - y, x);
        break;
    }
}

// The inverse order: turn first, then shift. In the same 90-degree case document point (30, 0)
// turns into (200, 30) and is shifted to (150, 30).
void QXRotatePointFromDocToScreen(TQXDocRotation rotation, float w, float h, float docHeight, TQXVerticalAlign align,
    bool applyUnrotatedAlign, float& x, float& y)
{
    switch (rotation) {
    case qxrot90:
        std::tie(x, y) = std::pair(w - y, x);
        x -= AlignShift(align, w - docHeight);
        break;
    case qxrot180:
        std::tie(x, y) = std::pair(w - x, h - y);
        y -= AlignShift(align, h - docHeight);
        break;
    case qxrot270:
        std::tie(x, y) = std::pair(y, h - x);
        x += AlignShiftToScreen(align, w - docHeight);
        break;
    case qxrotNone:
        if (applyUnrotatedAlign)
            y += AlignShiftToScreen(align, h - docHeight);
        break;
    }
}

void TCustomQXFormattedData::RotateCoordsFromScreenToDoc(float& x, float& y, bool alwaysLocal, bool parentInplace)
{
    TQXDocRotation rotation = qxrotNone;
    float w = 0;
    float h = 0;
    TQXVerticalAlign align = qxveraTop;
    // Tested first, so it wins over `alwaysLocal`. The alignment stays at top here, which makes
    // the shift zero whatever the document height is.
    if (parentInplace) {
        auto* absParent = GetAbsoluteParentData();
        rotation = absParent ? absParent->GetRealRotation(true) : qxrotNone;
        w = GetWidth();
        h = GetHeight();
    } else if (alwaysLocal) {
        rotation = GetRotation();
        GetPrerotatedSize(w, h);
        align = GetVerticalAlign();
    } else {
        rotation = GetRealRotation(false);
        // A document with no rotation of its own leaves the point as it came, without even an
        // alignment shift.
        if ((rotation == qxrotNone && GetParentData()) || GetRotation() == qxrotNone)
            return;
        w = GetWidth();
        h = GetHeight();
        align = GetVerticalAlign();
    }
    QXRotatePointFromScreenToDoc(rotation, w, h, DocumentHeight, align, x, y);
}

void TCustomQXFormattedData::RotateCoordsFromScreenToDocAbs(float& x, float& y)
{
    float parentX = 0;
    float parentY = 0;
    if (auto* absParent = AsFormatted(GetAbsoluteParentData())) {
        absParent->RotateCoordsFromScreenToDocAbs(x, y);
        absParent->GetOriginEx(parentX, parentY);
    }
    float ownX = 0;
    float ownY = 0;
    GetOriginEx(ownX, ownY);
    // The point is in the parent's document coordinates by now. With a parent origin of 10 and an
    // own origin of 50, x = 70 becomes 30.
    x += parentX - ownX;
    y += parentY - ownY;
    RotateCoordsFromScreenToDoc(x, y, true, false);
}

void TCustomQXFormattedData::RotateCoordsFromDocToScreen(float& x, float& y, TQXTransformBase base)
{
    auto* parent = AsFormatted(base == qxtrbAbsRoot ? GetAbsoluteParentData() : GetParentData());
    TQXDocRotation rotation = qxrotNone;
    float w = 0;
    float h = 0;
    if (base == qxtrbRoot) {
        rotation = GetRealRotation(true);
        w = GetWidth();
        h = GetHeight();
    } else {
        rotation = GetRotation();
        GetPrerotatedSize(w, h);
    }
    // A nested unrotated document is aligned by its parent's placing of it, not here.
    QXRotatePointFromDocToScreen(
        rotation, w, h, DocumentHeight, GetVerticalAlign(), !parent || base == qxtrbLocal, x, y);

    if (parent && base != qxtrbLocal) {
        float ownX = 0;
        float ownY = 0;
        float parentX = 0;
        float parentY = 0;
        GetOriginEx(ownX, ownY);
        parent->GetOriginEx(parentX, parentY);
        // Undoes the origin step of `RotateCoordsFromScreenToDocAbs`: x = 30 becomes 70 again, and
        // the parent then applies its own turn.
        x += ownX - parentX;
        y += ownY - parentY;
        parent->RotateCoordsFromDocToScreen(x, y, base);
    }
}

// Two opposite corners are enough, as quarter turns keep the sides parallel to the axes, but the
// edges can change places. At 90 degrees with w = 200 and top alignment, (10, 20)-(60, 50) gives a
// left of 180 and a right of 150, which are then swapped.
void TCustomQXFormattedData::RotateRectFromDocToScreen(fw::TRectF& r, TQXTransformBase base)
{
    RotateCoordsFromDocToScreen(r.Left, r.Top, base);
    RotateCoordsFromDocToScreen(r.Right, r.Bottom, base);
    if (r.Left > r.Right)
        std::swap(r.Left, r.Right);
    if (r.Top > r.Bottom)
        std::swap(r.Top, r.Bottom);
}

void TCustomQXFormattedData::PrepareTransform(TQXFMXCanvas& qxCanvas, TQXStoreDocTransform& oldState, float extraX,
    float extraY, TQXTransformBase base, float docHeight)
{
    float hOffs = GetHOffs();
    float vOffs = GetVOffs();
    TQXVerticalAlign vAlign = GetVerticalAlign();
    if (base == qxtrbInplaceBackground) {
        vAlign = qxveraTop;
        auto* absParent = GetAbsoluteParentData();
        if (absParent && !absParent->GetFlags().Has(qxflRoot)) {
            hOffs = 0;
            vOffs = 0;
        }
    }
    DoPrepareTransform(
        qxCanvas, oldState, extraX, extraY, hOffs, vOffs, GetWidth(), GetHeight(), docHeight, vAlign, base);
}

void TCustomQXFormattedData::DoPrepareTransform(TQXFMXCanvas& qxCanvas, TQXStoreDocTransform& oldState, float extraX,
    float extraY, float hOffs, float vOffs, float width, float height, float docHeight, TQXVerticalAlign vAlign,
    TQXTransformBase base)
{
    auto* style = GetQXStyle();
    if (!style)
        return;
    auto* parent = AsFormatted(GetParentData());
    bool recording = true;
    // The parent's transform goes on first and takes the extra offsets with it; they are cleared
    // here so that they do not count twice. The -1 makes the parent use its own document height.
    if (base == qxtrbRecursive && parent) {
        parent->PrepareTransform(qxCanvas, oldState, extraX, extraY, base, -1);
        extraX = 0;
        extraY = 0;
        // Once a parent has put a transform on, the state already describes the canvas as it was
        // before. Overwriting it would make `RestoreTransform` stop at the parent's transform.
        recording = !oldState.Used;
    }

    TQXDocRotation rotation = GetRotation();
    switch (base) {
    case qxtrbRoot:
    case qxtrbRecursive:
        rotation = GetRealRotation(false);
        break;
    case qxtrbAbsRoot:
        rotation = GetRealRotation(true);
        break;
    case qxtrbInplaceBackground: {
        auto* absParent = GetAbsoluteParentData();
        rotation = absParent ? absParent->GetRealRotation(true) : qxrotNone;
        break;
    }
    case qxtrbLocal:
        break;
    }
    // Set ahead of the early return below, whose condition is its exact opposite, so a canvas left
    // alone is recorded as having nothing to undo.
    if (recording)
        oldState.Used = rotation != qxrotNone || (!GetParentData() && GetRotation() != qxrotNone);
    if (rotation == qxrotNone && (GetParentData() || GetRotation() == qxrotNone))
        return;

    auto& gi = style->GetGraphicInterface();
    // Must be asked before the mode is switched on. It decides whether the matrix is combined with
    // a transform already in force or simply set.
    const bool wasAdvanced = gi.IsAdvancedGraphicsMode(&qxCanvas);
    gi.SetGraphicsMode(&qxCanvas, true);
    if (wasAdvanced && recording) {
        oldState.AdvancedMode = true;
        gi.GetWorldTransform(&qxCanvas, oldState.XForm);
    }
    fw::TMatrix m;
    QXFillRotationMatrix(
        m, rotation, hOffs + extraX, vOffs + extraY, width, height, docHeight < 0 ? DocumentHeight : docHeight, vAlign);
    if (wasAdvanced)
        gi.ModifyWorldTransform(&qxCanvas, m);
    else
        gi.SetWorldTransform(&qxCanvas, m);
}

void TCustomQXFormattedData::RestoreTransform(TQXFMXCanvas& qxCanvas, const TQXStoreDocTransform& oldState)
{
    auto* style = GetQXStyle();
    if (!oldState.Used || !style)
        return;
    auto& gi = style->GetGraphicInterface();
    // A canvas that came in advanced mode stays in it and gets its saved matrix back; otherwise
    // the mode is switched off.
    if (oldState.AdvancedMode)
        gi.SetWorldTransform(&qxCanvas, oldState.XForm);
    else
        gi.SetGraphicsMode(&qxCanvas, false);
}

fw::TPointF TCustomQXFormattedData::ClientToScreen(fw::TPointF p)
{
    auto* control = GetParentControl();
    return control ? control->LocalToScreen(p) : p;
}

fw::TPointF TCustomQXFormattedData::ScreenToClient(fw::TPointF p)
{
    auto* control = GetParentControl();
    return control ? control->ScreenToLocal(p) : p;
}

} // namespace folian
