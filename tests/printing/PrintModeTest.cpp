// Painting a document for output: items that cannot paint to it themselves go through a bitmap filled with
// their own colour or with what lies under them, unless the page-layout host prints them.

#include "formatting/FormattedTestData.h"

#include "framework/drawing/fwBitmap.h"
#include "graphics/fmxQXGrInFM.h"
#include "items/fmxQXItem.Rect.h"

#include <gtest/gtest.h>

namespace folian {
namespace {

constexpr fw::TAlphaColor green = 0xFF00C000;
constexpr fw::TAlphaColor red = 0xFFFF0000;
constexpr fw::TAlphaColor blue = 0xFF0000FF;

/// A control-like box of 40 x 20 pixels that prints a red square into the left half of its bitmap and
/// paints nothing on its own.
class ProbeBox : public TQXRectItemInfo {
    FW_CLASS(ProbeBox, TQXRectItemInfo)

public:
    explicit ProbeBox(TCustomQXData* data) : TQXRectItemInfo(data)
    {
        StyleNo = qxikControl;
        Spacing = 0;
    }
    int Painted = 0;
    int Printed = 0;
    int GetImageWidth(TQXStyle*, int) override { return 40; }
    int GetImageHeight(TQXStyle*, int) override { return 20; }
    void Paint(
        float, float, TQXFMXCanvas&, TQXItemDrawStates, TQXDrawLineInfo*, TCustomQXFormattedData*, bool, bool) override
    {
        ++Painted;
    }
    bool PrintToBitmap(fw::TBitmap& bkgnd, bool, TCustomQXFormattedData*, int, int, TQXColorMode, bool) override
    {
        ++Printed;
        for (int y = 0; y < bkgnd.Height(); ++y)
            for (int x = 0; x < bkgnd.Width() / 2; ++x)
                bkgnd.SetPixel(x, y, red);
        return true;
    }
};

/// A page-layout host that may claim the item and counts what it is asked to paint.
struct LayoutHost final : IQXPaginexInterface {
    bool Claims = false;
    int ControlsPainted = 0;
    bool PrintsItem(TCustomQXData*, int) override { return Claims; }
    void PaintControl(TQXFMXCanvas*, float, float, TCustomQXData*, int) override { ++ControlsPainted; }
};

/// A green document hosted by `Host`, which tells whether what lies under an item is asked for output.
class HostedData : public testing::TestFormattedData {
    FW_CLASS(HostedData, testing::TestFormattedData)

public:
    LayoutHost* Host = nullptr;
    int BackgroundsForPrinting = 0;
    fw::TAlphaColor GetColor() override { return green; }
    IQXPaginexInterface* GetPaginexInterface() override { return Host; }
    void GetItemBackground(int itemNo, fw::TRectF r, bool makeImageRect, fw::TAlphaColor& color,
        fw::Owned<TQXRasterGraphicFM>& bmp, bool& useBitmap, TQXGraphicInterface& gi, bool allowThumbnails,
        bool printing, int localPageNo) override
    {
        BackgroundsForPrinting += printing ? 1 : 0;
        testing::TestFormattedData::GetItemBackground(
            itemNo, r, makeImageRect, color, bmp, useBitmap, gi, allowThumbnails, printing, localPageNo);
    }
};

TEST(PrintMode, AnItemThatCannotPaintToTheOutputIsPrintedThroughABitmapUnlessTheHostPrintsIt)
{
    LayoutHost host;
    auto doc = fw::Make<HostedData>();
    doc->Host = &host;
    auto owned = fw::Make<ProbeBox>(doc.get());
    ProbeBox* box = owned.get();
    doc->Items()->AddObject(u"", std::move(owned));
    auto dli = fw::Make<TQXDrawLineInfo>(10.f, 5.f, 40.f, 20.f, 0, true);
    box->DrawItemNo = 0;
    doc->DrawItems.Add(std::move(dli));
    TQXFMXGraphicInterface gi;
    fw::TBitmap bitmap(100, 40);
    auto paint = [&](bool printMode) {
        bitmap.Clear(fw::claWhite);
        box->Painted = box->Printed = host.ControlsPainted = doc->BackgroundsForPrinting = 0;
        auto canvas = gi.InitDrawing(&bitmap.Canvas(), true);
        doc->PaintTo(*canvas, {}, false, false, false, printMode, false, 0, 0, 0, 0, nullptr, nullptr, false, false);
        gi.DoneDrawing(std::move(canvas), true);
    };
    struct Case {
        const char* What;
        bool PrintMode;
        bool Claims;
        fw::TAlphaColor OwnColor;
        int Printed;
        int Painted;
        int ControlsPainted;
        fw::TAlphaColor RightHalf; ///< What the bitmap shows where the item printed nothing.
    };
    const Case cases[] = {
        {"screen", false, false, 0, 0, 1, 1, fw::claWhite},
        {"output", true, false, 0, 1, 0, 0, green},
        {"output, item colour", true, false, blue, 1, 0, 0, blue},
        {"output, claimed by the host", true, true, 0, 0, 1, 1, fw::claWhite},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.What);
        host.Claims = c.Claims;
        box->BackgroundColor = c.OwnColor;
        paint(c.PrintMode);
        EXPECT_EQ(box->Printed, c.Printed);
        EXPECT_EQ(box->Painted, c.Painted);
        EXPECT_EQ(host.ControlsPainted, c.ControlsPainted);
        if (c.Printed > 0) {
            // The bitmap lands at the item's place in its image size.
            EXPECT_EQ(bitmap.Pixel(15, 15), red);
            EXPECT_EQ(bitmap.Pixel(45, 15), c.RightHalf);
            EXPECT_EQ(bitmap.Pixel(55, 15), fw::claWhite);
            EXPECT_EQ(bitmap.Pixel(15, 30), fw::claWhite);
            // What lies under the item is asked for output, and only without a colour of its own.
            EXPECT_EQ(doc->BackgroundsForPrinting, c.OwnColor == 0 ? 1 : 0);
        }
    }
}

} // namespace
} // namespace folian
