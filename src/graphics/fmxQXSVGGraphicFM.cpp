/*
 * Keeps an SVG picture as its markup text, plus one cached bitmap of the last rendering. Loading
 * and reading both end in `SetMarkup`, which accepts markup only once the codecs have drawn it and
 * takes the picture's size from that drawing. Saving writes the text back and never the pixels.
 * Drawing renders the text at the device size of the target and reuses the bitmap while that size
 * stays the same, so any code that changes the markup must also drop or replace the bitmap.
 */
#include "graphics/fmxQXSVGGraphicFM.h"

#include "framework/core/fwException.h"
#include "framework/core/fwStrUtils.h"
#include "framework/drawing/fwBitmap.h"
#include "framework/drawing/fwCanvas.h"

#include <algorithm>
#include <cmath>
#include <span>
#include <utility>

namespace folian {

namespace {

// The span borrows the string's storage, so the string must outlive it unchanged.
std::span<const std::uint8_t> Bytes(const std::string& s)
{
    return {reinterpret_cast<const std::uint8_t*>(s.data()), s.size()};
}

/// Device pixels for a side of `units` on a canvas of `scale` pixels per unit, within 1..MaxDrawnSide.
int DrawnSide(float units, float scale)
{
    // A side of 10.2 units at scale 1.5 gives 15.3 and so 16 pixels; 0.2 at scale 1 still gets 1,
    // and 5000 is cut to 4096.
    const float pixels = std::ceil(std::abs(units) * std::max(scale, 0.0f));
    return std::clamp(fw::Round(pixels), 1, TQXSVGGraphicFM::MaxDrawnSide);
}

} // namespace

TQXSVGGraphicFM::TQXSVGGraphicFM()
{
    GraphicType = qxgtSVG;
}

TQXSVGGraphicFM::~TQXSVGGraphicFM() = default;

void TQXSVGGraphicFM::SetWidth(int value)
{
    if (value == FWidth)
        return;
    FWidth = std::max(value, 0);
    DoChange(this);
}

void TQXSVGGraphicFM::SetHeight(int value)
{
    if (value == FHeight)
        return;
    FHeight = std::max(value, 0);
    DoChange(this);
}

void TQXSVGGraphicFM::Clear()
{
    FMarkup.clear();
    FWidth = FHeight = 0;
    FDrawn.reset();
}

bool TQXSVGGraphicFM::SetMarkup(std::string markup)
{
    Clear();
    // Drawn once at its own size: that tells whether the loader can draw it, and its size.
    auto drawn = std::make_unique<fw::TBitmap>();
    std::string codec;
    // An exception leaves `codec` without a name, so unreadable data takes the same way out as a
    // picture of another kind.
    try {
        codec = drawn->LoadFromBytes(Bytes(markup));
    } catch (const fw::Exception&) {
    }
    // The codecs read any kind of picture; this class holds SVG only.
    if (codec != "svg") {
        DoChange(this);
        return false;
    }
    FMarkup = std::move(markup);
    FWidth = drawn->Width();
    FHeight = drawn->Height();
    // The trial drawing becomes the first cached one, so a `Draw` at exactly this size need not
    // render again.
    FDrawn = std::move(drawn);
    DoChange(this);
    return true;
}

void TQXSVGGraphicFM::Assign(const fw::TPersistent* source)
{
    if (source == this)
        return;
    if (!source) {
        Clear();
        DoChange(this);
        return;
    }
    auto* svg = dynamic_cast<const TQXSVGGraphicFM*>(source);
    if (!svg) {
        // The base would accept another picture and copy its kind onto this one, which must stay
        // SVG.
        if (dynamic_cast<const TQXGraphicFM*>(source))
            throw fw::EConvertError(u"A picture of another kind cannot become an SVG picture");
        TQXGraphicFM::Assign(source);
        return;
    }
    FMarkup = svg->FMarkup;
    FWidth = svg->FWidth;
    FHeight = svg->FHeight;
    FDrawn = svg->FDrawn ? std::make_unique<fw::TBitmap>(*svg->FDrawn) : nullptr;
    DoChange(this);
}

void TQXSVGGraphicFM::WriteData(fw::TStream& stream, TQXGraphicType) const
{
    stream.WriteBytes(FMarkup);
}

void TQXSVGGraphicFM::ReadData(fw::TStream& stream)
{
    LoadFromStream(stream, false);
}

void TQXSVGGraphicFM::LoadFromStream(fw::TStream& stream, bool)
{
    const std::int64_t start = stream.Position();
    const std::int64_t remaining = stream.Size() - start;
    // Reading has moved the position; going back lets the caller offer the same bytes to another
    // reader.
    if (!SetMarkup(remaining > 0 ? stream.ReadBytes(remaining) : std::string()))
        stream.SetPosition(start);
}

void TQXSVGGraphicFM::SaveToStream(fw::TStream& stream, bool) const
{
    stream.WriteBytes(FMarkup);
}

bool TQXSVGGraphicFM::Equals(const TQXGraphicFM* graphic) const
{
    auto* svg = dynamic_cast<const TQXSVGGraphicFM*>(graphic);
    // The cached bitmap is left out because it depends on where the picture was last drawn.
    return svg && svg->FMarkup == FMarkup && svg->FWidth == FWidth && svg->FHeight == FHeight;
}

void TQXSVGGraphicFM::Draw(fw::TCanvas& canvas, const fw::TRectF& dstRect, float opacity, bool highSpeed) const
{
    if (Empty() || dstRect.Width() == 0 || dstRect.Height() == 0)
        return;
    const int width = DrawnSide(dstRect.Width(), canvas.Scale());
    const int height = DrawnSide(dstRect.Height(), canvas.Scale());
    if (!FDrawn || FDrawn->Width() != width || FDrawn->Height() != height) {
        auto drawn = std::make_unique<fw::TBitmap>();
        // Rendering goes into a new bitmap, so a failure draws nothing and keeps the earlier one.
        try {
            drawn->LoadFromBytesAtSize(Bytes(FMarkup), width, height);
        } catch (const fw::Exception&) {
            return;
        }
        FDrawn = std::move(drawn);
    }
    const fw::TRectF source{0, 0, float(FDrawn->Width()), float(FDrawn->Height())};
    canvas.DrawBitmap(*FDrawn, source, dstRect, opacity, highSpeed);
}

} // namespace folian
