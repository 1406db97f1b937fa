// Page breaks, soft page breaks and checkpoints in the painting pass, and how the style sheet draws their
// marks.

#include "FormattedTestData.h"

#include "foundation/fmxQXColorFuncs.h"
#include "framework/drawing/fwBitmap.h"
#include "graphics/fmxQXGrInFM.h"

#include <gtest/gtest.h>

#include <vector>

namespace folian {
namespace {

using testing::TestFormattedData;

/// A document whose soft page breaks a test sets.
struct Paged : TestFormattedData {
    void AddSoftPageBreak(int itemNo, int offset, int extraData)
    {
        auto& breaks = OnDemand().SoftPageBreaks;
        if (!breaks)
            breaks = fw::Make<TQXSoftPageBreakList>();
        breaks->Add({itemNo, offset, extraData});
    }
};

/// One mark the style sheet was asked for.
struct Mark {
    char kind; ///< 'p' page break, 's' soft page break, 'c' checkpoint
    int itemNo;
    float x, y;
    bool operator==(const Mark&) const = default;
};

std::ostream& operator<<(std::ostream& os, const Mark& m)
{
    return os << m.kind << " item " << m.itemNo << " at (" << m.x << ", " << m.y << ")";
}

/// Items "first" (line at 0), "second line" wrapped over lines at 20 and 40, which starts a page and carries
/// a checkpoint, "third" (line at 60); and a checkpoint after the last item. The style sheet's handlers
/// record the marks instead of drawing them.
struct MarkedDocument {
    fw::Owned<Paged> Doc = fw::Make<Paged>();
    fw::TBitmap Bitmap{200, 100};
    std::vector<Mark> Marks;

    MarkedDocument()
    {
        Doc->Options = {qxoShowPageBreaks, qxoShowCheckpoints};
        Doc->AddText(u"first");
        Doc->AddText(u"second line");
        Doc->InsertCheckpoint(1, {}, u"second", true);
        Doc->GetItem(1)->ItemOptions.Include(qxioPageBreakBefore);
        Doc->AddText(u"third");
        Doc->AddNamedCheckpoint(u"end");
        Doc->AddRecord(0, 1, 5, true, 0);
        Doc->AddRecord(1, 1, 7, true, 22);
        Doc->AddRecord(1, 8, 4, true, 40);
        Doc->AddRecord(2, 1, 5, true, 60);
        Doc->DrawItems[1]->Left = 15;
        Doc->DrawItems[2]->Top = 20; // a line whose second record rises above its first
        Doc->DrawItems[2]->FromNewLine = false;
        Doc->DocumentHeight = 80;
        auto& style = *Doc->Style;
        style.OnDrawPageBreak
            = [this](TQXStyle*, TQXFMXCanvas*, float y, float, TQXPageBreakType type, fw::TControl*, bool& doDefault) {
                  Marks.push_back({type == qxpbPageBreak ? 'p' : 's', Doc->Style->ItemNo, 0, y});
                  doDefault = false;
              };
        style.OnDrawCheckpoint = [this](TQXStyle*, TQXFMXCanvas*, float x, float y, int itemNo, float, bool,
                                     fw::TControl*, bool& doDefault) {
            Marks.push_back({'c', itemNo, x, y});
            doDefault = false;
        };
    }

    std::vector<Mark> Paint(bool printMode = false, int maxDItemNo = -2)
    {
        Marks.clear();
        TQXFMXGraphicInterface gi;
        auto canvas = gi.InitDrawing(&Bitmap.Canvas(), true);
        Doc->PaintTo(*canvas, {}, false, false, false, printMode, true, 0, 0, 0,
            maxDItemNo == -2 ? Doc->DrawItems.Count() - 1 : maxDItemNo, nullptr, nullptr, false, false);
        gi.DoneDrawing(std::move(canvas), true);
        return Marks;
    }
};

TEST(PaintMarks, PageBreaksAndCheckpointsOfItems)
{
    MarkedDocument d;
    // The page break stands once above its item's line, one unit higher; the checkpoint at the item's first
    // record; the document's last checkpoint at x -1 above the bottom margin (0 here).
    const std::vector<Mark> screen = {{'p', 1, 0, 19}, {'c', 1, 15, 22}, {'c', -1, -1, 80}};
    EXPECT_EQ(d.Paint(), screen);
    // Printing shows page breaks but no checkpoints.
    EXPECT_EQ(d.Paint(true), std::vector<Mark>({{'p', 1, 0, 19}}));
    // The last checkpoint only when the painted records reach the last item.
    EXPECT_EQ(d.Paint(false, 2), std::vector<Mark>({{'p', 1, 0, 19}, {'c', 1, 15, 22}}));
    d.Doc->Options = {};
    EXPECT_TRUE(d.Paint().empty());
}

TEST(PaintMarks, SoftPageBreaksStandAboveTheirLines)
{
    MarkedDocument d;
    d.Doc->Options = {qxoShowPageBreaks};
    d.Doc->GetItem(1)->ItemOptions.Exclude(qxioPageBreakBefore);
    d.Doc->AddSoftPageBreak(0, 1, -1); // before the first line: not shown
    d.Doc->AddSoftPageBreak(1, 8, -1); // at the wrap: above the line that holds it
    d.Doc->AddSoftPageBreak(2, 1, 7); // inside a multi-page item: below its top
    EXPECT_EQ(d.Paint(), std::vector<Mark>({{'s', 1, 0, 19}, {'s', 2, 0, 66}}));
    // Only those of the painted records.
    EXPECT_EQ(d.Paint(false, 2), std::vector<Mark>({{'s', 1, 0, 19}}));
    d.Doc->Options = {};
    EXPECT_TRUE(d.Paint().empty());
}

/// A document with root properties, for dark mode.
struct Rooted : TestFormattedData {
    fw::Owned<TQXDataRootProperties> RootProperties = fw::Make<TQXDataRootProperties>(nullptr);
    TQXDataRootProperties* GetRootProperties() override { return RootProperties.get(); }
};

/// The default marks on a white canvas.
struct DrawnMarks : ::testing::Test {
    fw::Owned<Rooted> Doc = fw::Make<Rooted>();
    fw::TBitmap Bitmap{120, 40};
    TQXFMXGraphicInterface Gi;

    template <class F> void Draw(F&& draw)
    {
        Bitmap.Clear(fw::claWhite);
        auto canvas = Gi.InitDrawing(&Bitmap.Canvas(), true);
        draw(*canvas);
        Gi.DoneDrawing(std::move(canvas), true);
    }
    int Count(fw::TAlphaColor color, int x1, int y1, int x2, int y2) const
    {
        return Tinted([color](fw::TAlphaColor c) { return c == color; }, x1, y1, x2, y2);
    }
    template <class P> int Tinted(P&& is, int x1, int y1, int x2, int y2) const
    {
        int n = 0;
        for (int y = y1; y < y2; ++y)
            for (int x = x1; x < x2; ++x)
                n += is(Bitmap.Pixel(x, y));
        return n;
    }
};

TEST_F(DrawnMarks, APageBreakRunsAcrossTheDocumentWithACornerMark)
{
    Doc->Width = 100;
    auto& style = *Doc->Style;
    const fw::TAlphaColor darkRed = 0xFF800000;
    style.SetPageBreakColor(darkRed);
    Draw([&](TQXFMXCanvas& c) { style.DrawPageBreak(c, 10.5f, 0, qxpbPageBreak, nullptr, Doc.get(), 0); });
    // The line ends at the width less the 8-pixel mark, which hangs below its end.
    EXPECT_GE(Count(darkRed, 0, 10, 92, 11), 90);
    EXPECT_EQ(Count(darkRed, 0, 11, 90, 18), 0);
    EXPECT_GT(Count(darkRed, 92, 11, 100, 19), 4);
    EXPECT_EQ(Count(darkRed, 101, 0, 120, 40), 0);

    // In dark mode the colour's luminance is inverted.
    Doc->RootProperties->DarkMode = true;
    Draw([&](TQXFMXCanvas& c) { style.DrawPageBreak(c, 10.5f, 0, qxpbPageBreak, nullptr, Doc.get(), 0); });
    ASSERT_NE(QX_InvertLuminance(darkRed), darkRed);
    EXPECT_EQ(Count(darkRed, 0, 10, 92, 11), 0);
    EXPECT_GE(Count(QX_InvertLuminance(darkRed), 0, 10, 92, 11), 90);
}

TEST_F(DrawnMarks, ACheckpointIsADottedLineWithACircleForAnItem)
{
    auto& style = *Doc->Style;
    style.SetCheckpointColor(0xFF00A000);
    style.SetCheckpointEvColor(0xFFA00000);
    // Pixels tinted green or red, however the dotted pattern blended them.
    const auto green = [](fw::TAlphaColor c) { return ((c >> 8) & 0xFF) > ((c >> 16) & 0xFF) + 40; };
    const auto red = [](fw::TAlphaColor c) { return ((c >> 16) & 0xFF) > ((c >> 8) & 0xFF) + 40; };
    Draw([&](TQXFMXCanvas& c) { style.DrawCheckpoint(c, 30, 20, 0, 100, Doc.get(), 0, 0, false, nullptr); });
    // The dotted line from the area's left for the width given: about every other pixel.
    EXPECT_GE(Tinted(green, 0, 19, 120, 21), 45);
    EXPECT_GT(Tinted(green, 90, 19, 100, 21), 0);
    EXPECT_EQ(Tinted(green, 101, 19, 120, 21), 0);
    EXPECT_GT(Tinted(green, 26, 17, 35, 19), 0); // the circle around (30, 20)
    EXPECT_GT(Tinted(green, 26, 21, 35, 24), 0);
    EXPECT_EQ(Tinted(red, 0, 0, 120, 40), 0);
    // One that raises events has its own colour; the one at the document's end has no circle.
    Draw([&](TQXFMXCanvas& c) { style.DrawCheckpoint(c, -1, 20, 0, 100, Doc.get(), -1, 0, true, nullptr); });
    EXPECT_EQ(Tinted(green, 0, 0, 120, 40), 0);
    EXPECT_GE(Tinted(red, 0, 19, 120, 21), 45);
    EXPECT_EQ(Tinted(red, 0, 0, 120, 19) + Tinted(red, 0, 21, 120, 40), 0);
}

} // namespace
} // namespace folian
