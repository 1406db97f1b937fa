// The wrapper that each platform makes for each kind of canvas.

#include "PlatformCanvasFixture.h"

#include "graphics/platform/fmxQXCanvasAndroidFM.h"
#include "graphics/platform/fmxQXCanvasD2DFM.h"
#include "graphics/platform/fmxQXCanvasGDIPFM.h"
#include "graphics/platform/fmxQXCanvasLinuxFM.h"
#include "graphics/platform/fmxQXCanvasMacFM.h"

using namespace folian;
using namespace folian::testing;

namespace {

struct ChoiceCase {
    fw::TOSPlatform platform;
    std::string_view canvasClass;
    std::string_view wrapper;
};

// The class name decides the wrapper only in the Windows rows. "TCanvasD2D" gives TQXFMXCanvasD2D
// there but TQXFMXCanvasLinux on Linux, and "TCanvasGdiPlus" on iOS ends in the same Mac wrapper
// as a plain canvas on macOS.
constexpr ChoiceCase choiceCases[] = {
    {fw::pfWindows, "TCanvasGdiPlus", "TQXFMXCanvasGdiPlus"},
    {fw::pfWindows, "TCanvasD2D", "TQXFMXCanvasD2D"},
    {fw::pfWindows, "TCanvas", "TQXFMXCanvas"},
    {fw::pfLinux, "TCanvasD2D", "TQXFMXCanvasLinux"},
    {fw::pfMacOS, "TCanvas", "TQXFMXCanvasMac"},
    {fw::pfIOS, "TCanvasGdiPlus", "TQXFMXCanvasMac"},
    {fw::pfAndroid, "TCanvas", "TQXFMXCanvasAndroid"},
};

using WrapperChoiceTest = PlatformCanvasTest;

} // namespace

TEST_F(WrapperChoiceTest, EachPlatformWrapsItsCanvases)
{
    for (const ChoiceCase& c : choiceCases) {
        // Wrap switches the platform again for each row, and the rows share one canvas, so the
        // pointer check shows that the wrapper draws on the canvas it was given.
        auto qx = Wrap(c.platform, c.canvasClass);
        EXPECT_EQ(qx->ClassName(), c.wrapper) << c.canvasClass;
        EXPECT_EQ(qx->Canvas(), &Canvas());
        EXPECT_EQ(qx->FontColor(), fw::claBlack);
    }
}
