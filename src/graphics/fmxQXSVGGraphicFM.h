#pragma once

// The picture class for SVG. It keeps the markup as it was read and writes it again unchanged; drawing
// hands the markup to the picture codecs' SVG loader at the size in device pixels at which it is drawn, so
// the picture stays sharp at any zoom. The markup is drawn from memory: nothing that it refers to is
// fetched.

#include "graphics/fmxQXGraphicsFM.h"

#include <memory>
#include <string>

namespace fw {
class TBitmap;
}

namespace folian {

class TQXSVGGraphicFM : public TQXGraphicFM {
    FW_CLASS(TQXSVGGraphicFM, TQXGraphicFM)

public:
    TQXSVGGraphicFM();
    ~TQXSVGGraphicFM() override;

    /// The size in pixels: the markup's own until it is set.
    int Width() const override { return FWidth; }
    void SetWidth(int value) override;
    int Height() const override { return FHeight; }
    void SetHeight(int value) override;

    /// The markup as read; empty for an empty picture.
    const std::string& Markup() const { return FMarkup; }
    /// Takes markup that the SVG loader can draw; anything else (other kinds of pictures too) leaves the
    /// picture empty. False then.
    bool SetMarkup(std::string markup);

    /// Another SVG picture is copied; null empties; other pictures cannot become SVG (EConvertError).
    void Assign(const fw::TPersistent* source) override;

    /// The markup, whatever kind is asked for: no other kind is written from SVG.
    void WriteData(fw::TStream& stream, TQXGraphicType graphicType) const override;
    void ReadData(fw::TStream& stream) override;
    /// Reads the rest of the stream; markup that cannot be drawn leaves the picture empty and the stream
    /// where it was.
    void LoadFromStream(fw::TStream& stream, bool allowChangingGraphicType) override;
    void SaveToStream(fw::TStream& stream, bool allowFormatFallback) const override;
    bool Empty() const override { return FMarkup.empty(); }
    bool Equals(const TQXGraphicFM* graphic) const override;
    TQXGraphicType GetWritableGraphicType() const override { return qxgtSVG; }
    void Draw(fw::TCanvas& canvas, const fw::TRectF& dstRect, float opacity, bool highSpeed) const override;

    /// The largest side, in device pixels, at which the markup is drawn; larger pictures are drawn at this
    /// size and scaled.
    static constexpr int MaxDrawnSide = 4096;

private:
    void Clear();

    std::string FMarkup;
    int FWidth = 0;
    int FHeight = 0;
    /// The markup drawn at the size of the last `Draw`.
    mutable std::unique_ptr<fw::TBitmap> FDrawn;
};

} // namespace folian
