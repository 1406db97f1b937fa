// The background that an item inside a cell sees behind itself, layer by layer.

#include "TableFixture.h"

#include "framework/drawing/fwBitmap.h"
#include "graphics/fmxQXGraphicsFM.h"

namespace folian {
namespace {

constexpr fw::TAlphaColor Green = 0xFF00A000;
constexpr fw::TAlphaColor Blue = 0xFF0000FF;
constexpr fw::TAlphaColor Pink = 0xFFFFC0C0;

// What GetItemBackground hands back through its reference parameters: a plain colour, or a
// composed bitmap when UseBitmap is set.
struct Answer {
    fw::TAlphaColor Color = 0;
    bool UseBitmap = false;
    fw::Owned<TQXRasterGraphicFM> Bitmap;
};

// A document holding one table of two by two cells. The document owns the table; `Table` only
// points to it and is valid as long as `Doc` lives.
struct CellBackground {
    fw::Owned<testing::TestFormattedDocument> Doc = fw::Make<testing::TestFormattedDocument>();
    TQXTableItemInfo* Table = nullptr;

    CellBackground()
    {
        // The pointer is noted before release() passes the ownership on to the document.
        auto table = fw::Make<TQXTableItemInfo>(2, 2, Doc.get());
        Table = table.get();
        Doc->AddItem({}, fw::Owned<TCustomQXItemInfo>(table.release()));
        // With no table colour to start with, a case sees only the layers that it colours itself.
        Table->SetColor(qxtcColor, 0);
    }

    Answer Ask(int row = 0, int col = 0, bool printing = false)
    {
        Answer a;
        auto& gi = Doc->Style->GetGraphicInterface();
        // The size of this rectangle, 8 by 6, is the size expected of a composed bitmap.
        Table->GetCells(row, col)->GetItemBackground(
            0, fw::TRectF(0, 0, 8, 6), false, a.Color, a.Bitmap, a.UseBitmap, gi, false, printing, 0);
        return a;
    }
};

TEST(TableBackground, PlainColoursByLayer)
{
    struct Case {
        const char* What;
        void (*Setup)(CellBackground&);
        // 0 stands for the document's own background, which is looked up when the case runs.
        fw::TAlphaColor Expected;
    };
    const Case cases[] = {
        {"nothing coloured: the holding document's background", [](CellBackground&) {}, 0},
        {"an opaque cell colour", [](CellBackground& b) { b.Table->GetCells(0, 0)->SetColor(Green); }, Green},
        {"a band colour of the table", [](CellBackground& b) { b.Table->SetColor(qxtcHeadingRowColor, Pink); }, Pink},
        {"an opaque paragraph background beats the cell",
            [](CellBackground& b) {
                b.Table->GetCells(0, 0)->SetColor(Green);
                // The new paragraph style is the last one, so its number is the count less one.
                // The green cell under it must not show through.
                auto* para = b.Doc->Style->ParaStyles()->Add();
                para->Background()->Color = Blue;
                b.Table->GetCells(0, 0)->GetItem(0)->ParaNo = b.Doc->Style->ParaStyles()->Count() - 1;
            },
            Blue},
        {"an opaque table colour under an uncoloured cell",
            [](CellBackground& b) { b.Table->SetColor(qxtcColor, Pink); }, Pink},
        {"the whole table selected with an opaque selection",
            [](CellBackground& b) {
                b.Doc->Style->SetSelColor(Blue);
                b.Table->GetCells(0, 0)->SetColor(Green);
                // The state is set directly, without making a selection in the document.
                b.Table->GetCells(0, 0)->State.Include(qxstCompletelySelected);
            },
            Blue},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.What);
        // Each case gets a new document, so no colour or style carries over to the next.
        CellBackground b;
        c.Setup(b);
        const auto a = b.Ask();
        EXPECT_FALSE(a.UseBitmap);
        const fw::TAlphaColor expected = c.Expected ? c.Expected : b.Doc->GetActualColor(b.Doc->GetColor());
        EXPECT_EQ(a.Color, expected);
    }
}

TEST(TableBackground, ASemiTransparentCellOverTheTableIsComposedInABitmap)
{
    CellBackground b;
    b.Table->SetColor(qxtcColor, 0xFFFFFFFF);
    b.Table->GetCells(0, 0)->SetColor(0xFF000000);
    // Opacity runs to 100000 for opaque, so this is one half. Black at one half over white gives a
    // grey near 0x80, and the bounds 0x60 and 0xA0 below leave room for rounding.
    b.Table->GetCells(0, 0)->FOpacity = 50000;
    const auto a = b.Ask();
    ASSERT_TRUE(a.UseBitmap);
    ASSERT_NE(a.Bitmap, nullptr);
    EXPECT_EQ(a.Bitmap->Bitmap().Width(), 8);
    EXPECT_EQ(a.Bitmap->Bitmap().Height(), 6);
    const fw::TAlphaColor mixed = a.Bitmap->Bitmap().Pixel(4, 3);
    const int red = int((mixed >> 16) & 0xFF);
    EXPECT_GT(red, 0x60);
    EXPECT_LT(red, 0xA0);
    // Printing ignores the selection, not the cell.
    b.Table->GetCells(0, 0)->FOpacity = 100000;
    // The cell is opaque black again and selected; when printing, its own colour must come back
    // without the selection's.
    b.Table->GetCells(0, 0)->State.Include(qxstCompletelySelected);
    EXPECT_EQ(b.Ask(0, 0, true).Color, 0xFF000000u);
}

TEST(TableBackground, UnderACellLiesTheTableColour)
{
    CellBackground b;
    b.Table->SetColor(qxtcColor, Pink);
    fw::TBitmap bitmap(20, 20);
    bitmap.Clear(0xFFFFFFFF);
    auto& gi = b.Doc->Style->GetGraphicInterface();
    auto canvas = gi.InitDrawing(&bitmap.Canvas(), true);
    // The cell has no colour of its own, so the table's is painted. The rectangle of ten by ten
    // moved by (5, 5) covers 5 to 15: pixel 10 lies inside, 2 and 17 outside.
    b.Table->DrawBackgroundUnderCell(
        *canvas, *b.Table->GetCells(1, 1), fw::TRectF(0, 0, 10, 10), gi, false, fw::TPointF(5, 5));
    gi.DoneDrawing(std::move(canvas), true);
    EXPECT_EQ(bitmap.Pixel(10, 10), Pink);
    EXPECT_EQ(bitmap.Pixel(2, 2), 0xFFFFFFFFu);
    EXPECT_EQ(bitmap.Pixel(17, 17), 0xFFFFFFFFu);
}

} // namespace
} // namespace folian
