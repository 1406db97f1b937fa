// Items in a formatted document: hyperlink clicks, hints, and the painting of horizontal lines.

#include "FormattedFixture.h"
#include "ItemFixtures.h"

#include "foundation/fmxQXColorFuncs.h"
#include "framework/drawing/fwBitmap.h"
#include "graphics/fmxQXGrInFM.h"
#include "items/fmxQXItem.Break.h"
#include "items/fmxQXItem.Rect.h"

#include <functional>

#include <gtest/gtest.h>

namespace folian {
namespace {

using testing::PlainItem;
using testing::TestFormattedDocument;

TEST(FormattedItems, HyperlinkClicksAndHints)
{
    auto doc = fw::Make<TestFormattedDocument>();
    doc->Style->TextStyles()->Items(4)->Jump = true;
    doc->FFirstJumpNo = 10;
    auto link = fw::Make<TQXTextItemInfo>(nullptr);
    link->StyleNo = 4;
    link->JumpID = 2;
    link->Execute(doc.get());
    auto plain = fw::Make<TQXTextItemInfo>(nullptr);
    plain->JumpID = 3;
    plain->Execute(doc.get());
    EXPECT_EQ(doc->Jumps, std::vector<int>{12}); // the document's first jump number is added

    auto item = fw::Make<PlainItem>(nullptr);
    item->MouseMove({}, 0, 0, 0, doc.get());
    EXPECT_TRUE(doc->Hints.empty());
    doc->Options += qxoShowItemHints;
    item->MouseMove({}, 0, 0, 0, doc.get());
    EXPECT_EQ(doc->Hints.size(), 1u);
}

/// An item painted into a bitmap over its draw line at (5, 0), 100 wide and 21 high, in a document that
/// `setup` prepares first.
struct Painted {
    Painted(TCustomQXItemInfo& item, TQXItemDrawStates state = {},
        const std::function<void(TestFormattedDocument&)>& setup = {})
        : Bitmap(120, 30)
    {
        if (setup)
            setup(*Doc);
        Bitmap.Clear(fw::claWhite);
        Doc->DrawItems.Add(fw::Make<TQXDrawLineInfo>(5, 0, 100, 21, 0, true));
        TQXFMXGraphicInterface gi;
        auto canvas = gi.InitDrawing(&Bitmap.Canvas(), true);
        if (item.GetBoolValue(qxbpFullWidth))
            item.PaintFullWidth(
                5, 105, 0, *canvas, state, *Doc->Style, {0, 0, 120, 30}, Doc.get(), 0, 0, 0, nullptr, false, false);
        else
            item.Paint(5, 0, *canvas, state, Doc->DrawItems[0], Doc.get(), false, false);
        gi.DoneDrawing(std::move(canvas), true);
    }
    /// The rows in which the column has ink.
    std::vector<int> InkedRowsAt(int x) const
    {
        std::vector<int> rows;
        for (int y = 0; y < Bitmap.Height(); ++y)
            if (Bitmap.Pixel(x, y) != fw::claWhite)
                rows.push_back(y);
        return rows;
    }
    /// The columns in which the row has ink.
    std::vector<int> InkedColumnsAt(int y) const
    {
        std::vector<int> columns;
        for (int x = 0; x < Bitmap.Width(); ++x)
            if (Bitmap.Pixel(x, y) != fw::claWhite)
                columns.push_back(x);
        return columns;
    }

    fw::Owned<TestFormattedDocument> Doc = fw::Make<TestFormattedDocument>();
    fw::TBitmap Bitmap;
};

const fw::TAlphaColor green = 0xFF008000;

TEST(FormattedItems, BreakLooks)
{
    auto solid = fw::Make<TQXBreakItemInfo>(nullptr, 3, qxbsLine, green);
    Painted line(*solid);
    EXPECT_EQ(line.InkedRowsAt(50), (std::vector<int>{9, 10, 11})); // three pixels round the middle
    EXPECT_EQ(line.Bitmap.Pixel(50, 10), green);
    EXPECT_EQ(line.Bitmap.Pixel(4, 10), fw::claWhite); // from the left of the draw line ...
    EXPECT_EQ(line.Bitmap.Pixel(5, 10), green);
    EXPECT_EQ(line.Bitmap.Pixel(104, 10), green);
    EXPECT_EQ(line.Bitmap.Pixel(105, 10), fw::claWhite); // ... to its right

    auto byTextStyle = fw::Make<TQXBreakItemInfo>(nullptr, 1, qxbsLine, 0);
    Painted defaultColor(
        *byTextStyle, {}, [](TestFormattedDocument& doc) { doc.Style->TextStyles()->Items(0)->Color = 0xFF0000FF; });
    EXPECT_EQ(defaultColor.Bitmap.Pixel(50, 10), 0xFF0000FFu); // colour 0: text style 0's colour
    Painted dark(*solid, {}, [](TestFormattedDocument& doc) { doc.RootProperties->DarkMode = true; });
    EXPECT_EQ(dark.Bitmap.Pixel(50, 10), QX_InvertLuminance(green));

    auto frame = fw::Make<TQXBreakItemInfo>(nullptr, 6, qxbsRectangle, green);
    Painted rectangle(*frame);
    std::vector<int> rows = rectangle.InkedRowsAt(50);
    ASSERT_EQ(rows.size(), 2u); // top and bottom of an outline
    EXPECT_EQ(rows[1] - rows[0], 5);

    auto sunken = fw::Make<TQXBreakItemInfo>(nullptr, 6, qxbs3d, green);
    Painted edge(*sunken);
    rows = edge.InkedRowsAt(50);
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(edge.Bitmap.Pixel(50, rows[0]), 0xFFA9A9A9u); // dark above
    EXPECT_EQ(edge.Bitmap.Pixel(50, rows[1]), 0xFFD3D3D3u); // light below

    auto dotted = fw::Make<TQXBreakItemInfo>(nullptr, 2, qxbsDotted, green);
    Painted dots(*dotted);
    int inked = 0;
    for (int x = 5; x < 105; ++x)
        inked += dots.Bitmap.Pixel(x, 10) != fw::claWhite;
    EXPECT_GT(inked, 20);
    EXPECT_LT(inked, 90);
}

TEST(FormattedItems, BreakSelectionAndHiddenMark)
{
    auto line = fw::Make<TQXBreakItemInfo>(nullptr, 1, qxbsLine, green);
    auto translucentSelection = [](TestFormattedDocument& doc) { doc.Style->SetSelOpacity(50000); };
    Painted plain(*line, {qxidsSelected}, translucentSelection); // a translucent selection draws no frame
    EXPECT_EQ(plain.InkedRowsAt(50), std::vector<int>{10});

    Painted selected(*line, {qxidsSelected}); // an opaque selection frames the line one pixel away
    std::vector<int> rows = selected.InkedRowsAt(50);
    ASSERT_FALSE(rows.empty());
    EXPECT_LT(rows.front(), 10);
    EXPECT_GT(rows.back(), 10);
    EXPECT_EQ(selected.Bitmap.Pixel(50, 10), green);

    line->Hidden = true;
    Painted hidden(*line);
    EXPECT_GT(hidden.InkedRowsAt(50).size() + hidden.InkedRowsAt(51).size(), 2u); // the mark below the line
}

TEST(FormattedItems, RectangleFrames)
{
    auto box = fw::Make<TQXRectItemInfo>(nullptr);
    box->BackgroundColor = green;
    box->OuterHSpacing = 10;
    Painted filled(*box);
    EXPECT_EQ(filled.InkedColumnsAt(10).front(), 15); // inside the outer spacing
    EXPECT_EQ(filled.InkedColumnsAt(10).back(), 94);
    EXPECT_EQ(filled.Bitmap.Pixel(50, 10), green);

    Painted selected(*box, {qxidsSelected}); // the default selection is opaque
    EXPECT_EQ(selected.InkedColumnsAt(10).front(), 14); // one pixel larger on each side
    EXPECT_EQ(selected.InkedColumnsAt(10).back(), 95);
    EXPECT_NE(selected.Bitmap.Pixel(50, 10), green);

    auto framed = fw::Make<TQXRectItemInfo>(nullptr);
    framed->BorderWidth = 2;
    framed->BorderColor = 0xFFFF0000;
    Painted border(*framed);
    EXPECT_EQ(border.InkedRowsAt(50), (std::vector<int>{0, 1, 19, 20})); // inside the frame's rectangle
    EXPECT_EQ(border.Bitmap.Pixel(50, 0), 0xFFFF0000u);

    framed->BorderWidth = 0;
    framed->Hidden = true;
    Painted hidden(*framed);
    EXPECT_FALSE(hidden.InkedRowsAt(50).empty());
    EXPECT_GE(hidden.InkedRowsAt(50).front(), 21); // below the box
}

} // namespace
} // namespace folian
