// The fit of a text into the rest of a line from measured prefixes.

#include "formatting/fmxQXFit.h"

#include "foundation/fmxQXCoordFuncs.h"
#include "foundation/fmxQXUni.h"
#include "framework/core/fwStrUtils.h"

#include <algorithm>

namespace folian {

namespace {

constexpr char16_t SoftHyphen = u'\u00AD';

/// Measures prefixes, with the hyphen a soft hyphen at the end of the prefix shows.
struct Measurer {
    const TQXFitRequest& Request;
    const TQXPrefixWidth& PrefixWidth;

    bool EndsWithSoftHyphen(int length) const
    {
        return length > 0 && !Request.SymbolFont && Request.Text[std::size_t(length - 1)] == SoftHyphen;
    }
    float operator()(int length) const
    {
        float w = PrefixWidth(length);
        if (EndsWithSoftHyphen(length))
            w += Request.HyphenWidth;
        return w;
    }
};

/// The upper bound after `lower`, which fits with `lowerWidth`: twice as far, or for monotone widths a
/// little beyond where the width per unit measured so far reaches the room.
long long NextProbe(const TQXFitRequest& request, int lower, float lowerWidth)
{
    if (!request.Monotone || lowerWidth <= 0)
        return 2LL * lower;
    const double reach = double(lower) * double(request.Space) / double(lowerWidth);
    return lower + std::max(8LL, (long long)std::min(reach - lower, 1e9) + lower / 32 + 8);
}

} // namespace

int QXFitFirstProbe(const TQXFitRequest& request)
{
    const int length = int(request.Text.size());
    const float average = std::max(1.f, request.AverageCharWidth);
    // An estimate of twice the room in the font's average; with monotone widths a little over the room.
    const int estimate = request.Monotone
        ? CoordToInt(request.Space / average) + CoordToInt(request.Space / average) / 32 + 8
        : CoordToInt(MulDivCoords(request.Space, 2, average));
    return std::clamp(std::max(10, estimate), 1, std::max(length, 1));
}

TQXFitResult QXMaxFitPrefix(const TQXFitRequest& request, const TQXPrefixWidth& prefixWidth)
{
    const Measurer width{request, prefixWidth};
    const int length = int(request.Text.size());
    if (length == 0)
        return {};
    if (!request.Wrap)
        return {length, width(length)};

    // Grow an upper bound from the first probe until it no longer fits.
    int upper = QXFitFirstProbe(request);
    int lower = 0;
    float lowerWidth = 0;
    float upperWidth = width(upper);
    while (upper < length && upperWidth < request.Space) {
        lower = upper;
        lowerWidth = upperWidth;
        upper = int(std::min<long long>(length, NextProbe(request, lower, lowerWidth)));
        upperWidth = width(upper);
    }
    if (upperWidth <= request.Space && upperWidth >= 0) {
        lower = upper;
        lowerWidth = upperWidth;
    } else {
        while (upper > lower + 1) {
            float span = upperWidth - lowerWidth;
            if (QXIsZeroCoord(span))
                span = upperWidth + 1 - lowerWidth;
            int next = lower + fw::Round(double(upper - lower) * (request.Space - lowerWidth) / span);
            next = std::clamp(next, lower + 1, upper - 1);
            const float w = width(next);
            if (w == request.Space) {
                lower = next;
                lowerWidth = w;
                break;
            }
            if (w < request.Space && w > 0) {
                lower = next;
                lowerWidth = w;
            } else {
                upper = next;
                upperWidth = w;
            }
        }
    }

    int result = lower;
    // A soft hyphen stays with the text before it.
    if (result > 0 && result < length && !request.SymbolFont && request.Text[std::size_t(result)] == SoftHyphen)
        --result;
    // Whole clusters only: widen to the end of the cluster, then step back while that does not fit. Between
    // two ASCII characters other than CR LF a cluster always ends, so prose needs no walk from the start.
    const char16_t* start = request.Text.data();
    int widened = 0;
    if (result == 0 || result >= length
        || (start[result] < 0x80 && start[result - 1] < 0x80
            && !(start[result - 1] == u'\r' && start[result] == u'\n')))
        widened = result;
    // A U+0000 inside the text ends no cluster walk: it is stepped over as one unit.
    while (widened < result)
        widened = std::max(widened + 1, int(QXU_NextChar(start + widened) - start));
    widened = std::min(widened, length);
    float resultWidth = result == lower ? lowerWidth : width(result);
    if (widened != result) {
        result = widened;
        resultWidth = width(result);
        while (result > 0 && resultWidth > request.Space) {
            result = int(QXU_PrevChar(start, start + result) - start);
            resultWidth = width(result);
        }
    }
    return {result, result == 0 ? 0.f : resultWidth};
}

const std::u16string& TQXTextWidthCache::Key(int styleNo, fw::UnicodeView text) const
{
    FKey.clear();
    FKey += char16_t(std::uint32_t(styleNo) & 0xFFFF);
    FKey += char16_t(std::uint32_t(styleNo) >> 16);
    FKey += text;
    return FKey;
}

std::optional<float> TQXTextWidthCache::Find(int styleNo, fw::UnicodeView text) const
{
    if (text.size() > MaxTextLength)
        return std::nullopt;
    const auto it = FWidths.find(Key(styleNo, text));
    if (it == FWidths.end())
        return std::nullopt;
    return it->second;
}

void TQXTextWidthCache::Add(int styleNo, fw::UnicodeView text, float width)
{
    if (text.size() <= MaxTextLength)
        FWidths.emplace(Key(styleNo, text), width);
}

} // namespace folian
