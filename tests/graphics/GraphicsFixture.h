#pragma once

// A bitmap, its canvas and the framework graphic interface with an open episode on it, plus the pixel
// helpers the graphics tests share.

#include "framework/drawing/fwBitmap.h"
#include "framework/drawing/fwCanvas.h"
#include "graphics/fmxQXGrInFM.h"

#include <gtest/gtest.h>

#include <string>

namespace folian::testing {

class GraphicsTest : public ::testing::Test {
protected:
    GraphicsTest() : Bitmap(200, 60)
    {
        Bitmap.Clear(fw::claWhite);
        Canvas().Font() = fw::TFont(u"DejaVu Sans", 20);
        QX = GI.InitDrawing(&Canvas(), true);
    }
    ~GraphicsTest() override { GI.DoneDrawing(std::move(QX), true); }

    fw::TCanvas& Canvas() { return Bitmap.Canvas(); }

    /// True when the pixel is not white.
    bool Inked(int x, int y) const { return Bitmap.Pixel(x, y) != fw::claWhite; }
    /// True when some pixel of the column range [x1, x2) is not white.
    bool InkIn(int x1, int x2) const
    {
        for (int x = x1; x < x2; ++x)
            for (int y = 0; y < Bitmap.Height(); ++y)
                if (Inked(x, y))
                    return true;
        return false;
    }

    fw::TBitmap Bitmap;
    TQXFMXGraphicInterface GI;
    fw::Owned<TQXFMXCanvas> QX;
};

inline const char16_t* P(const std::u16string& s)
{
    return s.c_str();
}

inline int L(const std::u16string& s)
{
    return int(s.size());
}

} // namespace folian::testing
