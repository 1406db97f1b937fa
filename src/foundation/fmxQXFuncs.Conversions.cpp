/*
 * Converts lengths between units, resolutions and font sizes, and places rotated documents and the
 * rectangles of their sides. Unit conversions go through the inch: a value is divided by its own
 * units per inch and multiplied by those of the target. Resolution conversions scale by two pixel
 * densities from the same `TQXScreenAndDevice`, with the target's as numerator. The functions keep
 * no state, and apart from the few that deal with controls or the host their results depend on the
 * arguments alone.
 */
#include "foundation/fmxQXFuncs.h"

#include "framework/controls/fwControl.h"
#include "framework/controls/fwHost.h"
#include "framework/core/fwStrUtils.h"

#include <cmath>

namespace folian {

// Units

double QX_UnitsPerInch(TQXUnits units, double pixelsPerInch)
{
    // Pixels are the one unit whose size depends on `pixelsPerInch`; an unknown unit counts as
    // inches.
    switch (units) {
    case qxuCentimeters:
        return 2.54;
    case qxuMillimeters:
        return 25.4;
    case qxuPicas:
        return 6;
    case qxuPixels:
        return pixelsPerInch;
    case qxuPoints:
        return 72;
    case qxuInches:
    default:
        return 1;
    }
}

int QX_UnitsToTwips(double value, TQXUnits units, double pixelsPerInch)
{
    // An inch has 1440 twips, so one point gives 1 * 1440 / 72 = 20.
    return fw::Round(value * 1440 / QX_UnitsPerInch(units, pixelsPerInch));
}

int QX_UnitsToEMU(double value, TQXUnits units, double pixelsPerInch)
{
    // An inch has 914400 EMU, so an `int` holds lengths up to about 2348 inches.
    return fw::Round(value * 914400 / QX_UnitsPerInch(units, pixelsPerInch));
}

double QX_TwipsToUnits(int value, TQXUnits units, double pixelsPerInch)
{
    return value * QX_UnitsPerInch(units, pixelsPerInch) / 1440;
}

double QX_EMUToUnits(int value, TQXUnits units, double pixelsPerInch)
{
    return value * QX_UnitsPerInch(units, pixelsPerInch) / 914400;
}

double QX_UnitsToUnits(double value, TQXUnits oldUnits, TQXUnits newUnits, double pixelsPerInch)
{
    // One resolution serves both units, so pixels to pixels leaves the value as it is;
    // `QX_UnitsToPixelsEx` takes two.
    return value * QX_UnitsPerInch(newUnits, pixelsPerInch) / QX_UnitsPerInch(oldUnits, pixelsPerInch);
}

TQXCoord QX_UnitsToPixels(double value, TQXUnits units, double pixelsPerInch)
{
    return static_cast<TQXCoord>(value * pixelsPerInch / QX_UnitsPerInch(units, pixelsPerInch));
}

TQXCoord QX_UnitsToPixelsEx(double value, TQXUnits units, double unitsPixelsPerInch, double pixelsPerInch)
{
    // `unitsPixelsPerInch` says how large a pixel is as a unit, `pixelsPerInch` is the target's
    // density: 96 pixels at 96 become 192 at 192.
    return static_cast<TQXCoord>(value * pixelsPerInch / QX_UnitsPerInch(units, unitsPixelsPerInch));
}

// Resolutions

TQXCoord QX_XToDevice(TQXCoord x, const TQXScreenAndDevice& sad)
{
    // With 96 on the screen and 600 on the device, 48 becomes 300.
    return MulDivCoords(x, sad.ppixDevice, sad.ppixScreen);
}

TQXCoord QX_YToDevice(TQXCoord y, const TQXScreenAndDevice& sad)
{
    return MulDivCoords(y, sad.ppiyDevice, sad.ppiyScreen);
}

TQXCoord QX_XToScreen(TQXCoord x, const TQXScreenAndDevice& sad)
{
    return MulDivCoords(x, sad.ppixScreen, sad.ppixDevice);
}

TQXCoord QX_YToScreen(TQXCoord y, const TQXScreenAndDevice& sad)
{
    return MulDivCoords(y, sad.ppiyScreen, sad.ppiyDevice);
}

TQXCoord QX_XToDeviceFromDoc(TQXCoord x, const TQXScreenAndDevice& sad)
{
    // The document has one density for both axes, while the device may differ between x and y.
    return MulDivCoords(x, sad.ppixDevice, sad.ppiDocument);
}

TQXCoord QX_YToDeviceFromDoc(TQXCoord y, const TQXScreenAndDevice& sad)
{
    return MulDivCoords(y, sad.ppiyDevice, sad.ppiDocument);
}

TQXCoord QX_XToDocFromDevice(TQXCoord x, const TQXScreenAndDevice& sad)
{
    return MulDivCoords(x, sad.ppiDocument, sad.ppixDevice);
}

TQXCoord QX_YToDocFromDevice(TQXCoord y, const TQXScreenAndDevice& sad)
{
    return MulDivCoords(y, sad.ppiDocument, sad.ppiyDevice);
}

void QX_RectToScreen(fw::TRectF& r, const TQXScreenAndDevice& sad)
{
    // Edges are scaled rather than sizes, so rectangles that share an edge still share it
    // afterwards.
    r = {QX_XToScreen(r.Left, sad), QX_YToScreen(r.Top, sad), QX_XToScreen(r.Right, sad), QX_YToScreen(r.Bottom, sad)};
}

int QX_GetPixelsPerInch(const fw::TControl*)
{
    return 96;
}

int QX_GetBasicPixelsPerInch(const fw::TControl*)
{
    return 96;
}

TQXCoord QXConvertFrom96DPI(TQXCoord value, const fw::TControl* control)
{
    // The basic density is a constant 96, so the factor here is 96 / 96 whatever the control, null
    // included.
    return MulDivCoords(value, QX_GetBasicPixelsPerInch(control), 96);
}

TQXCoord QXConvertFrom96DPI(TQXCoord value, float pixelsPerInch)
{
    return MulDivCoords(value, pixelsPerInch, 96);
}

TQXCoord QXConvertTo96DPI(TQXCoord value, const fw::TControl* control)
{
    return MulDivCoords(value, 96, QX_GetBasicPixelsPerInch(control));
}

// Integers and measures

int MulDiv(int number, int numerator, int denominator)
{
    // The -1 for a zero denominator looks the same as a true result of -1.
    if (denominator == 0)
        return -1;
    // The product is formed as a `double`, since two large `int` factors could overflow.
    double quotient = double(number) * numerator / denominator;
    // Half is added away from zero before truncating, so 5 / 2 gives 3 and -5 / 2 gives -3.
    return fw::Trunc(quotient < 0 ? quotient - 0.5 : quotient + 0.5);
}

bool QX_PointInRect(TQXCoord x, TQXCoord y, TQXCoord left, TQXCoord top, TQXCoord width, TQXCoord height)
{
    // Left and top edges belong to the rectangle, right and bottom do not, so a point on a shared
    // edge falls into one neighbour only.
    return QXLessOrEqualCoords(left, x) && QXLessCoords(x, double(left) + width) && QXLessOrEqualCoords(top, y)
        && QXLessCoords(y, double(top) + height);
}

TQXFontSize QX_GetDefSubSuperScriptSize(TQXFontSize size)
{
    // Two thirds of the size, so 12 gives 8; `QX_GetDefSubSuperScriptSizeRev` takes 8 back to 12.
    return DivFontSizes(double(size) * 2, 3);
}

TQXFontSize QX_GetDefSubSuperScriptSizeRev(TQXFontSize size)
{
    return DivFontSizes(double(size) * 3, 2);
}

TQXCoord QXGetDefaultUnderlineWidth(TQXFontSize fontSize)
{
    double size = std::abs(double(fontSize));
    if (size < 23)
        return 1;
    // The width is 2 at size 23 and grows by 1 for each further 15, reaching 3 at 38. The sign of
    // the size does not matter.
    return static_cast<TQXCoord>((size - 23) / 15 + 2);
}

bool CanMakeVerticalFontName(fw::UnicodeView name)
{
    return !name.empty() && name[0] != u'@';
}

TQXUnicodeString GetVerticalFontName(fw::UnicodeView name)
{
    // A name that already has its "@" comes back unchanged, so repeated calls add no second one.
    if (!CanMakeVerticalFontName(name))
        return TQXUnicodeString(name);
    return u"@" + TQXUnicodeString(name);
}

// Controls

fw::TPointF QXGetCursorPos()
{
    auto* host = fw::CurrentHost();
    return host ? host->PointerPosition() : fw::TPointF{};
}

fw::TShiftState QXGetShiftState()
{
    return {};
}

fw::TForm* GetParentForm(const fw::TControl* control)
{
    return control ? control->Form() : nullptr;
}

void QXSetControlParent(fw::TControl* control, fw::TControl* parent)
{
    // Unlike in `GetParentForm`, `control` must not be null here.
    control->SetParent(parent);
}

// Rotated documents

void QXFillRotationMatrix(fw::TMatrix& m, TQXDocRotation rotation, double offsX, double offsY, double width,
    double height, double docHeight, TQXVerticalAlign vAlign)
{
    double m11 = 0, m12 = 0, m21 = 0, m22 = 0, m31 = 0, m32 = 0;
    // How far the document moves down its area: half the room or all of it.
    auto shift = [&](double room) { return vAlign == qxveraMiddle ? room / 2 : vAlign == qxveraBottom ? room : 0; };
    // Points are row vectors: x' = x * m11 + y * m21 + m31 and y' = x * m12 + y * m22 + m32. With
    // zero offsets and no shift, the document's origin goes to the area's top right corner for 90,
    // bottom right for 180 and bottom left for 270.
    switch (rotation) {
    case qxrot90:
        m12 = 1;
        m21 = -1;
        // Turned by 90 or 270, the document's height runs along the area's width, so the room is
        // `width - docHeight`. Its downward direction points left at 90, so the shift is
        // subtracted, and right at 270, so it is added.
        m31 = width - offsX - offsY - shift(width - docHeight);
        m32 = offsX - offsY;
        break;
    case qxrot180:
        m11 = -1;
        m22 = -1;
        m31 = width - 2 * offsX;
        m32 = height - 2 * offsY - shift(height - docHeight);
        break;
    case qxrot270:
        m12 = -1;
        m21 = 1;
        m31 = offsY - offsX + shift(width - docHeight);
        m32 = height - offsX - offsY;
        break;
    case qxrotNone:
    default:
        m11 = 1;
        m22 = 1;
        m32 = shift(height - docHeight);
        break;
    }
    m = {static_cast<float>(m11), static_cast<float>(m12), 0, static_cast<float>(m21), static_cast<float>(m22), 0,
        static_cast<float>(m31), static_cast<float>(m32), 1};
}

TQXSide QXRotateSide(TQXSide side, TQXDocRotation rotation)
{
    int steps = rotation == qxrot90 ? 1 : rotation == qxrot180 ? 2 : rotation == qxrot270 ? 3 : 0;
    // Relies on the sides being numbered 0 to 3 in clockwise order; side 3 turned by 90 wraps
    // around to 0.
    return static_cast<TQXSide>((side + steps) % 4);
}

void QXSetRectWidth(fw::TRectF& r, TQXSide side, TQXCoord width, bool centered)
{
    bool horizontal = side == qxsdLeft || side == qxsdRight;
    if (centered) {
        if (horizontal) {
            // The middle stays in place: edges 10 and 20 with a width of 4 become 13 and 17.
            r.Left = static_cast<float>((double(r.Left) + r.Right - width) / 2);
            r.Right = r.Left + width;
        } else {
            r.Top = static_cast<float>((double(r.Top) + r.Bottom - width) / 2);
            r.Bottom = r.Top + width;
        }
        return;
    }
    // The named edge moves and the opposite one stays: for `qxsdLeft`, edges 10 and 20 with a
    // width of 4 become 16 and 20.
    switch (side) {
    case qxsdLeft:
        r.Left = r.Right - width;
        break;
    case qxsdTop:
        r.Top = r.Bottom - width;
        break;
    case qxsdRight:
        r.Right = r.Left + width;
        break;
    case qxsdBottom:
        r.Bottom = r.Top + width;
        break;
    }
}

} // namespace folian
