/*
 * Checks that SVG markup read from a stream becomes a vector picture that keeps its bytes, scales
 * when drawn and can be turned into a raster picture. Load passes a string to the shared picture
 * handler, which picks the class from the content, and both tests start from its result. Unusable
 * markup is expected to come back as null, so the pointer is asserted before the picture is used.
 */
#include "graphics/fmxQXGrHandler.h"
#include "graphics/fmxQXSVGGraphicFM.h"

#include "framework/core/fwStream.h"
#include "framework/drawing/fwBitmap.h"
#include "framework/drawing/fwCanvas.h"

#include <gtest/gtest.h>

#include <string>

namespace folian {
namespace {

// 20 x 10 pixels: the left half red, the right half empty.
const std::string HalfRed = R"(<svg xmlns="http://www.w3.org/2000/svg" width="20" height="10">)"
                            R"(<rect width="10" height="10" fill="#ff0000"/></svg>)";

fw::Owned<TQXGraphicFM> Load(const std::string& data)
{
    fw::TByteViewStream stream(data);
    return QXGraphicHandler().LoadFromStream(stream);
}

TEST(SVGGraphic, LoadsAsTheSVGClassAndWritesTheMarkupUnchanged)
{
    fw::Owned<TQXGraphicFM> graphic = Load(HalfRed);
    ASSERT_NE(graphic, nullptr);
    EXPECT_NE(dynamic_cast<TQXSVGGraphicFM*>(graphic.get()), nullptr);
    EXPECT_EQ(graphic->GraphicType, qxgtSVG);
    EXPECT_EQ(graphic->Width(), 20);
    EXPECT_EQ(graphic->Height(), 10);
    EXPECT_TRUE(QXGraphicHandler().IsVectorGraphic2(TQXGraphicClass::Cast(graphic->ClassType())));
    EXPECT_EQ(graphic->GetWritableGraphicType(), qxgtSVG);
    fw::TMemoryStream saved;
    graphic->SaveToStream(saved, true);
    EXPECT_EQ(saved.View(), HalfRed);
    fw::Owned<TQXGraphicFM> copy = QXGraphicHandler().Clone(graphic.get());
    EXPECT_TRUE(copy->Equals(graphic.get()));

    // Markup that the loader cannot draw gives no picture.
    EXPECT_EQ(Load(R"(<svg xmlns="http://www.w3.org/2000/svg"><rect)"), nullptr);
    EXPECT_EQ(Load("<?xml version='1.0'?><html/>"), nullptr);
}

TEST(SVGGraphic, DrawsAtTheSizeItIsDrawnAtAndConvertsToRaster)
{
    fw::Owned<TQXGraphicFM> graphic = Load(HalfRed);
    ASSERT_NE(graphic, nullptr);
    // Drawn four times as large, the edge between red and empty stays sharp.
    fw::TBitmap target(80, 40);
    fw::TCanvas& canvas = target.Canvas();
    ASSERT_TRUE(canvas.BeginScene());
    canvas.Clear(0);
    graphic->Draw(canvas, {0, 0, 80, 40}, 1, false);
    canvas.EndScene();
    // The picture is 20 wide and is drawn 80 wide, a factor of 4, which puts the colour edge at x
    // = 40. Two pixels to the left must be pure red and one to the right fully empty; enlarging a
    // finished 20 x 10 bitmap with smoothing would blur both.
    EXPECT_EQ(target.Pixel(38, 20), 0xFFFF0000U);
    EXPECT_EQ(target.Pixel(41, 20), 0U);

    auto raster = fw::Make<TQXRasterGraphicFM>();
    raster->Assign(graphic.get());
    EXPECT_EQ(raster->GraphicType, qxgtPNG);
    ASSERT_EQ(raster->Width(), 20);
    EXPECT_EQ(raster->Bitmap().Pixel(5, 5), 0xFFFF0000U);
    EXPECT_EQ(raster->Bitmap().Pixel(15, 5), 0U);
    // Conversion works in one direction: a raster picture has no markup to take over, so assigning
    // it to the SVG picture throws.
    EXPECT_THROW(graphic->Assign(raster.get()), fw::EConvertError);
}

} // namespace
} // namespace folian
