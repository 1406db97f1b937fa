#pragma once

// A bitmap canvas in a known font, and the process posing as another platform for the length of a test.

#include "framework/core/fwPlatform.h"
#include "framework/drawing/fwBitmap.h"
#include "graphics/fmxQXGrInFM.h"

#include <gtest/gtest.h>

namespace folian::testing {

class PlatformCanvasTest : public ::testing::Test {
protected:
    PlatformCanvasTest() : Bitmap(200, 60) { Canvas().Font() = fw::TFont(u"DejaVu Sans", 20); }
    ~PlatformCanvasTest() override { fw::SetPlatform(FRealPlatform); }

    fw::TCanvas& Canvas() { return Bitmap.Canvas(); }

    /// The wrapper that the graphic interface makes for a canvas of the class, posing as the platform.
    fw::Owned<TQXFMXCanvas> Wrap(fw::TOSPlatform platform, std::string_view canvasClassName = "TCanvas")
    {
        fw::SetPlatform(platform);
        return TQXFMXGraphicInterface::CanvasClassFor(canvasClassName).Create(&Canvas(), fw::claBlack);
    }

    fw::TBitmap Bitmap;

private:
    fw::TOSPlatform FRealPlatform = fw::Platform();
};

} // namespace folian::testing
