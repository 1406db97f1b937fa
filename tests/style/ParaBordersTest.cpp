#include "style/fmxQXStyle.h"

#include "framework/core/fwStream.h"
#include "framework/drawing/fwBitmap.h"
#include "graphics/fmxQXGrInFM.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

using namespace folian;

namespace {

/// A paragraph border and background drawn on a white bitmap by the sheet's interface, at 96 per inch.
class ParaDrawingTest : public ::testing::Test {
protected:
    ParaDrawingTest() { Bitmap.Clear(fw::claWhite); }
    ~ParaDrawingTest() override { GI().DoneDrawing(std::move(Canvas), true); }

    TQXGraphicInterface& GI() { return Sheet->GetGraphicInterface(); }

    void DrawBorder(const TQXBorder& border, fw::TRectF rect = {20, 20, 180, 40})
    {
        border.Draw(rect, *Canvas, *Sheet, GI(), qxcmColor, false, 96, nullptr);
    }

    /// The runs [first, last) of inked pixels down column `x`.
    std::vector<std::pair<int, int>> InkDown(int x) const
    {
        std::vector<std::pair<int, int>> runs;
        for (int y = 0; y < Bitmap.Height(); ++y)
            if (Bitmap.Pixel(x, y) != fw::claWhite) {
                if (!runs.empty() && runs.back().second == y)
                    runs.back().second = y + 1;
                else
                    runs.emplace_back(y, y + 1);
            }
        return runs;
    }
    /// The same along row `y`.
    std::vector<std::pair<int, int>> InkAcross(int y) const
    {
        std::vector<std::pair<int, int>> runs;
        for (int x = 0; x < Bitmap.Width(); ++x)
            if (Bitmap.Pixel(x, y) != fw::claWhite) {
                if (!runs.empty() && runs.back().second == x)
                    runs.back().second = x + 1;
                else
                    runs.emplace_back(x, x + 1);
            }
        return runs;
    }

    fw::Owned<TQXStyle> Sheet = fw::Make<TQXStyle>(nullptr);
    fw::TBitmap Bitmap{200, 60};
    fw::Owned<TQXFMXCanvas> Canvas = GI().InitDrawing(&Bitmap.Canvas(), true);
};

using Runs = std::vector<std::pair<int, int>>;

/// A background that never lets its offsets reach inwards, as floating boxes do.
class TPositiveBackground : public TQXBackgroundRect {
    FW_CLASS(TPositiveBackground, TQXBackgroundRect)

public:
    using TQXBackgroundRect::TQXBackgroundRect;

protected:
    bool AllowNegativeOffsets() const override { return false; }
};

} // namespace

TEST(ParaBorders, DefaultsAndReset)
{
    auto border = fw::Make<TQXBorder>();
    border->Style = qxbTriple;
    border->Color = 0xFF00FF00;
    border->Width = 4;
    border->VisibleBorders()->Left = false;
    border->BorderOffsets()->SetAll(3);
    border->Reset();
    EXPECT_TRUE(border->IsEqual(*fw::Make<TQXBorder>()));
    EXPECT_EQ(border->Color, 0xFF000000u);
    EXPECT_EQ(border->Width, 1);
    EXPECT_EQ(border->InternalWidth, 1);
    EXPECT_TRUE(border->VisibleBorders()->IsAllEqual(true));
    EXPECT_TRUE(border->BorderOffsets()->IsAllEqual(0));

    auto back = fw::Make<TQXBackgroundRect>();
    back->Color = 0xFF123456;
    back->Opacity = 5;
    back->BorderOffsets()->Top = 2;
    back->Reset();
    EXPECT_TRUE(back->IsEqual(*fw::Make<TQXBackgroundRect>()));
    EXPECT_EQ(back->Opacity, 100000);
    EXPECT_FALSE(back->IsSemitransparent());
    back->Color = 0xFF123456;
    back->Opacity = 50000;
    EXPECT_TRUE(back->IsSemitransparent());

    EXPECT_THROW(border->Assign(back.get()), fw::EConvertError);
    EXPECT_THROW(back->Assign(border.get()), fw::EConvertError);
}

TEST(ParaBorders, TotalWidthOfEachKind)
{
    auto border = fw::Make<TQXBorder>();
    border->Width = 2;
    border->InternalWidth = 1;
    const std::pair<TQXBorderStyle, int> cases[]
        = {{qxbNone, 0}, {qxbSingle, 2}, {qxbDouble, 5}, {qxbTriple, 8}, {qxbThickInside, 7}, {qxbThickOutside, 7}};
    for (auto [style, width] : cases) {
        border->Style = style;
        EXPECT_EQ(border->GetTotalWidth(), width) << fw::EnumName(style);
    }
    border->Style = qxbTriple;
    border->Width = INT32_MAX; // from a file: saturates
    EXPECT_EQ(border->GetTotalWidth(), INT32_MAX);
}

TEST(ParaBorders, RectsCompareAndCopyBySide)
{
    auto a = fw::Make<TQXRect>();
    auto b = fw::Make<TQXRect>();
    a->Left = 1;
    a->Top = 2;
    a->Right = 3;
    a->Bottom = 4;
    b->AssignValidProperties(*a, true, false, true, false);
    EXPECT_EQ(b->Left, 1);
    EXPECT_EQ(b->Top, 0);
    EXPECT_EQ(b->Right, 3);
    EXPECT_EQ(b->Bottom, 0);
    EXPECT_FALSE(b->IsEqual(*a));
    EXPECT_TRUE(b->IsEqualEx(*a, false, true, false, true));
    EXPECT_EQ(a->GetSide(qxsdBottom), 4);

    TQXIntRect r{5, 0, 1, 9};
    a->AssignToRectIfGreater(r);
    EXPECT_EQ(r, (TQXIntRect{5, 2, 3, 9}));
    a->AssignToRect(r);
    EXPECT_EQ(r, (TQXIntRect{1, 2, 3, 4}));

    auto flags = fw::Make<TQXBooleanRect>(false);
    EXPECT_TRUE(flags->IsAllEqual(false));
    flags->SetValues(true, false, false, true);
    bool left, top, right, bottom;
    flags->GetValues(left, top, right, bottom);
    EXPECT_TRUE(left && !top && !right && bottom);
    EXPECT_TRUE(flags->IsEqual2(true, false, false, true));
    auto other = fw::Make<TQXBooleanRect>(true);
    EXPECT_TRUE(flags->IsEqualEx(*other, true, false, false, false) == false);
    EXPECT_TRUE(flags->IsEqualEx(*other, false, true, true, false));
    other->AssignValidProperties(*flags, false, true, true, false);
    EXPECT_TRUE(other->IsEqual2(true, false, false, true));
}

TEST(ParaBorders, PartsCompareAndCopyByMember)
{
    auto a = fw::Make<TQXBorder>();
    auto b = fw::Make<TQXBorder>();
    b->Style = qxbDouble;
    b->BorderOffsets()->Right = 7;
    b->VisibleBorders()->Top = false;
    EXPECT_FALSE(a->IsEqual(*b));
    EXPECT_FALSE(a->IsEqual_Para(*b, {qxpiBorder_Style, qxpiBorder_BO_Right}));
    EXPECT_TRUE(a->IsEqual_Para(*b, {qxpiBorder_Style, qxpiBorder_BO_Right, qxpiBorder_Vis_Top}));

    a->AssignValidProperties(*b, {qxpiBorder_Style, qxpiBorder_Vis_Top});
    EXPECT_EQ(a->Style, qxbDouble);
    EXPECT_FALSE(a->VisibleBorders()->Top);
    EXPECT_EQ(a->BorderOffsets()->Right, 0);

    auto x = fw::Make<TQXBackgroundRect>();
    auto y = fw::Make<TQXBackgroundRect>();
    y->Color = 0xFF00FF00;
    y->BorderOffsets()->Bottom = 4;
    EXPECT_TRUE(x->IsEqual_Para(*y, {qxpiBackground_Color, qxpiBackground_BO_Bottom}));
    x->AssignValidProperties(*y, {qxpiBackground_BO_Bottom});
    EXPECT_EQ(x->Color, 0u);
    EXPECT_EQ(x->BorderOffsets()->Bottom, 4);
}

TEST(ParaBorders, Similarity)
{
    auto none = fw::Make<TQXBorder>();
    EXPECT_EQ(none->SimilarityValue(*fw::Make<TQXBorder>(), 1), 80000); // all sides shown in neither

    auto all = fw::Make<TQXBorder>();
    all->Style = qxbSingle;
    EXPECT_EQ(all->SimilarityValue(*none, 1), -80000);

    // Shown in both: per shared side the colour, widths and style, then the offsets side by side.
    auto same = fw::Make<TQXBorder>();
    same->Assign(all.get());
    int full = all->SimilarityValue(*same, 1);
    EXPECT_EQ(full, 4 * (3000 + 1000 + 1000 + 1000) + 4 * 100);
    // In twips (weight 15) the widths and the offsets count a fifteenth as much.
    EXPECT_EQ(all->SimilarityValue(*same, 15), 4 * (3000 + 66 + 66 + 1000) + 4 * 6);
    same->VisibleBorders()->Left = false;
    EXPECT_EQ(all->SimilarityValue(*same, 1), 3 * 6000 + 3 * 100 - 20000);

    auto back = fw::Make<TQXBackgroundRect>();
    EXPECT_EQ(back->SimilarityValue(*fw::Make<TQXBackgroundRect>(), 15), 3 * 10000 + 50000 + 1000 + 400 / 15);
}

TEST(ParaBorders, ColoursStreamAsColorAndOpacity)
{
    auto sheet = fw::Make<TQXStyle>(nullptr);
    TParaInfos& styles = *sheet->ParaStyles();
    styles.Items(1)->Border()->Color = 0x80FF0000;
    styles.Items(1)->Background()->Color = 0xFF00FF00;

    fw::TMemoryStream stream;
    fw::TWriter(stream).WriteCollection(styles);
    std::string bytes(reinterpret_cast<const char*>(stream.Memory()), std::size_t(stream.Size()));
    // Style 0 has the default colours: no colour is written for it. Style 1 writes both for its border and
    // only the opaque colour for its background.
    auto entries = [&](std::string_view name) {
        std::string entry = char(name.size()) + std::string(name);
        int count = 0;
        for (auto at = bytes.find(entry); at != std::string::npos; at = bytes.find(entry, at + 1))
            ++count;
        return count;
    };
    EXPECT_EQ(entries("Border.Color"), 1);
    EXPECT_EQ(entries("Border.ColorOpacity"), 1);
    EXPECT_EQ(entries("Background.Color"), 1);
    EXPECT_EQ(entries("Background.ColorOpacity"), 0);
    EXPECT_EQ(bytes.find("AlphaColor"), std::string::npos);

    auto copy = fw::Make<TQXStyle>(nullptr);
    stream.SetPosition(0);
    fw::TReader(stream).ReadCollection(*copy->ParaStyles());
    EXPECT_EQ(copy->ParaStyles()->Items(1)->Border()->Color, 0x80FF0000u);
    EXPECT_EQ(copy->ParaStyles()->Items(1)->Background()->Color, 0xFF00FF00u);
    EXPECT_EQ(copy->ParaStyles()->Items(0)->Border()->Color, 0xFF000000u);
}

TEST_F(ParaDrawingTest, DoubleBorderOnTheTopSideOnly)
{
    auto border = fw::Make<TQXBorder>();
    border->Style = qxbDouble;
    border->Width = 2;
    border->InternalWidth = 1;
    border->Color = 0xFF0000C0;
    border->VisibleBorders()->SetValues(false, true, false, false);
    DrawBorder(*border);

    // Innermost first: a 2-pixel line just above the text area, a 1-pixel gap, another 2-pixel line.
    EXPECT_EQ(InkDown(100), (Runs{{15, 17}, {18, 20}}));
    EXPECT_EQ(Bitmap.Pixel(100, 16), 0xFF0000C0u);
    // The lines reach over the corners (the right edge one device pixel further out), and no other side
    // is drawn.
    EXPECT_EQ(InkAcross(16), (Runs{{15, 186}}));
    EXPECT_EQ(InkAcross(19), (Runs{{18, 183}}));
    EXPECT_EQ(InkAcross(30), Runs{});
    EXPECT_EQ(InkDown(10), Runs{});

    border->Style = qxbNone;
    Bitmap.Clear(fw::claWhite);
    DrawBorder(*border);
    EXPECT_EQ(InkDown(100), Runs{});
}

TEST_F(ParaDrawingTest, ThickLineInsideOrOutside)
{
    auto border = fw::Make<TQXBorder>();
    border->Width = 2;
    border->InternalWidth = 1;
    border->BorderOffsets()->SetAll(1);
    border->Style = qxbThickInside;
    DrawBorder(*border);
    // The text area starts at 20, the offset takes one pixel; then 4 (thick), a gap of 1, then 2.
    EXPECT_EQ(InkDown(100), (Runs{{12, 14}, {15, 19}, {42, 46}, {47, 49}}));
    EXPECT_EQ(InkAcross(30), (Runs{{12, 14}, {15, 19}, {182, 186}, {187, 189}}));

    Bitmap.Clear(fw::claWhite);
    border->Style = qxbThickOutside;
    DrawBorder(*border);
    EXPECT_EQ(InkDown(100), (Runs{{12, 16}, {17, 19}, {42, 44}, {45, 49}}));
}

TEST_F(ParaDrawingTest, BordersInDeviceUnits)
{
    auto border = fw::Make<TQXBorder>();
    border->Style = qxbSingle;
    border->Width = 1;
    border->BorderOffsets()->SetAll(2);
    // Printing at twice the resolution horizontally: the side lines grow, the top and bottom ones do not.
    TQXScreenAndDevice sad{96, 96, 192, 96, 96};
    border->DrawSaD({20, 20, 180, 40}, *Canvas, *Sheet, sad, qxcmColor, false, GI(), nullptr);
    EXPECT_EQ(InkDown(100), (Runs{{17, 18}, {43, 44}}));
    EXPECT_EQ(InkAcross(30), (Runs{{14, 16}, {185, 187}}));

    // The thick line is twice as wide as the thin one on every side, also where the sides' widths differ.
    Bitmap.Clear(fw::claWhite);
    border->Style = qxbThickInside;
    border->DrawSaD({20, 20, 180, 40}, *Canvas, *Sheet, sad, qxcmColor, false, GI(), nullptr);
    EXPECT_EQ(InkDown(100), (Runs{{14, 15}, {16, 18}, {43, 45}, {46, 47}}));
    EXPECT_EQ(InkAcross(30), (Runs{{8, 10}, {12, 16}, {185, 189}, {191, 193}}));
}

TEST_F(ParaDrawingTest, BackgroundPainting)
{
    auto back = fw::Make<TQXBackgroundRect>();
    auto paint = [&](TQXColorMode mode, bool useOpacity) {
        Bitmap.Clear(fw::claWhite);
        fw::TRectF rect{20, 20, 60, 40};
        back->PrepareDraw(rect, *Sheet, 96, *Canvas);
        back->Draw(rect, *Canvas, false, mode, false, GI(), useOpacity, nullptr);
        return Bitmap.Pixel(40, 30);
    };
    EXPECT_EQ(paint(qxcmColor, true), fw::claWhite); // colour 0: no background
    back->Color = 0xFFFF0000;
    back->Opacity = 0;
    EXPECT_EQ(paint(qxcmColor, true), fw::claWhite);
    back->Opacity = 50000;
    EXPECT_EQ(paint(qxcmBlackAndWhite, true), fw::claWhite);
    EXPECT_EQ(paint(qxcmBlackOnWhite, true), fw::claWhite);
    EXPECT_EQ(paint(qxcmColor, false), 0xFFFF0000u);
    fw::TAlphaColor blended = paint(qxcmColor, true);
    EXPECT_EQ(blended >> 16 & 0xFF, 0xFFu);
    EXPECT_NEAR(int(blended >> 8 & 0xFF), 127, 2);

    // The painted area: the text area, one more pixel right and below, grown by the offsets.
    back->BorderOffsets()->Left = 5;
    back->BorderOffsets()->Bottom = 2;
    paint(qxcmColor, false);
    EXPECT_EQ(InkAcross(30), (Runs{{15, 61}}));
    EXPECT_EQ(InkDown(40), (Runs{{20, 43}}));
}

TEST_F(ParaDrawingTest, NegativeAndTinyOffsets)
{
    auto grow = [&](const TQXBackgroundRect& back) {
        fw::TRectF rect{20, 20, 60, 40};
        back.PrepareDraw(rect, *Sheet, 96, *Canvas);
        return rect;
    };
    auto back = fw::Make<TQXBackgroundRect>();
    back->BorderOffsets()->Left = -2;
    EXPECT_FLOAT_EQ(grow(*back).Left, 22); // two pixels inwards
    auto positive = fw::Make<TPositiveBackground>();
    positive->BorderOffsets()->Left = -2;
    EXPECT_FLOAT_EQ(grow(*positive).Left, 20);

    // One twip at 96 per inch is a fifteenth of a pixel, yet moves the edge by a whole device pixel.
    Sheet->SetUnits(qxstuTwips);
    back->BorderOffsets()->Left = 1;
    EXPECT_FLOAT_EQ(grow(*back).Left, 19);

    TQXScreenAndDevice sad{96, 96, 192, 192, 96};
    back->BorderOffsets()->Left = 150; // 10 pixels on the screen
    fw::TRectF rect{20, 20, 60, 40};
    back->PrepareDrawSaD(rect, *Sheet, sad, *Canvas);
    EXPECT_FLOAT_EQ(rect.Left, 0);
}
