// Painting a formatted document over records laid down by hand: backgrounds and borders of paragraphs, the
// selection, paragraph marks and misspelling marks, and which records a clip rectangle paints.

#include "FormattedTestData.h"

#include "framework/drawing/fwBitmap.h"
#include "graphics/fmxQXGrInFM.h"
#include "items/fmxQXWordPainters.h"

#include <cstdlib>

#include <gtest/gtest.h>

namespace folian {
namespace {

using testing::TestFormattedData;

const fw::TAlphaColor paleBlue = 0xFFC0D0FF;
const fw::TAlphaColor red = 0xFFFF0000;
const fw::TAlphaColor selection = 0xFF0000C0;
const fw::TAlphaColor spelling = 0xFFFF00FF;

/// Paints the part of the document that `clip` shows, as a viewer does: the document is scrolled to the
/// clip's corner and the canvas's origin moved there, so that each record lands at its document coordinates.
void PaintThroughWindow(TestFormattedData& doc, fw::TBitmap& bitmap, fw::TRectF clip)
{
    doc.HOffs = clip.Left;
    doc.VOffs = clip.Top;
    bitmap.Canvas().SetMatrix(fw::TMatrix::Translation(clip.Left, clip.Top));
    TQXFMXGraphicInterface gi;
    auto canvas = gi.InitDrawing(&bitmap.Canvas(), true);
    doc.PaintTo(*canvas, clip, false, false, false, false, true, 0, 0, 0, doc.DrawItems.Count() - 1, nullptr, nullptr,
        false, false);
    gi.DoneDrawing(std::move(canvas), true);
    bitmap.Canvas().SetMatrix(fw::TMatrix::Identity());
}

/// Two paragraphs: "Hello world" with a pale blue background and a red border, then "second line" whose
/// first word is marked misspelt. Records are 10 pixels per character and 20 high.
struct PaintedDocument {
    PaintedDocument()
    {
        auto& style = *Doc->Style;
        style.SetSelColor(selection);
        style.SetSelTextColor(fw::claWhite);
        style.SetInactiveSelColor(selection); // the test's document has no focused control
        style.SetInactiveSelTextColor(fw::claWhite);
        style.SetLiveSpellingColor(spelling);
        style.TextStyles()->Items(0)->SetSize(12);
        auto* para = style.ParaStyles()->Add();
        para->Background()->Color = paleBlue;
        para->Border()->Style = qxbSingle;
        para->Border()->Color = red;
        const int first = Doc->AddText(u"Hello world");
        Doc->GetItem(first)->ParaNo = style.ParaStyles()->Count() - 1;
        const int second = Doc->AddText(u"second line");
        Doc->GetItem(second)->WordPaintList = fw::Make<TQXWordPainterList>();
        Doc->GetItem(second)->WordPaintList->Add(fw::Make<TQXWordMisspellPainter>(1, 6));
        Doc->AddRecord(first, 1, 11, true, 10);
        Doc->AddRecord(second, 1, 11, true, 50);
        for (int i = 0; i < Doc->DrawItems.Count(); ++i) {
            Doc->DrawItems[i]->Left = 20;
            Doc->DrawItems[i]->Height = 20;
        }
        Doc->GetItem(first)->ItemOptions.Include(qxioClearLeft);
    }

    void Paint(fw::TRectF clip = {})
    {
        Bitmap.Clear(fw::claWhite);
        PaintThroughWindow(*Doc, Bitmap, clip);
        if (const char* dir = std::getenv("FOLIAN_PAINT_PNG_DIR"))
            Bitmap.SaveToFile(
                std::string(dir) + "/" + ::testing::UnitTest::GetInstance()->current_test_info()->name() + ".png",
                "png");
    }

    int Count(fw::TAlphaColor color, int x1, int y1, int x2, int y2) const
    {
        int n = 0;
        for (int y = y1; y < y2; ++y)
            for (int x = x1; x < x2; ++x)
                n += Bitmap.Pixel(x, y) == color;
        return n;
    }
    /// Pixels of a magenta hue, however light the dotted line's blending left them.
    int Magenta(int x1, int y1, int x2, int y2) const
    {
        int n = 0;
        for (int y = y1; y < y2; ++y)
            for (int x = x1; x < x2; ++x) {
                const fw::TAlphaColor c = Bitmap.Pixel(x, y);
                const int r = (c >> 16) & 0xFF, g = (c >> 8) & 0xFF, b = c & 0xFF;
                n += r > 200 && b > 150 && g < r - 40;
            }
        return n;
    }
    int Ink(int x1, int y1, int x2, int y2) const
    {
        return (x2 - x1) * (y2 - y1) - Count(fw::claWhite, x1, y1, x2, y2) - Count(paleBlue, x1, y1, x2, y2);
    }

    fw::Owned<TestFormattedData> Doc = fw::Make<TestFormattedData>();
    fw::TBitmap Bitmap{300, 100};
};

TEST(Paint, ParagraphBackgroundAndBorder)
{
    PaintedDocument p;
    p.Paint();
    // The first paragraph's band runs from its left edge to the document's right edge, inside a red frame.
    EXPECT_EQ(p.Bitmap.Pixel(250, 20), paleBlue);
    EXPECT_EQ(p.Bitmap.Pixel(5, 20), paleBlue);
    EXPECT_EQ(p.Count(red, 150, 0, 151, 45), 2); // its top and bottom edges
    // The second paragraph has neither.
    EXPECT_EQ(p.Bitmap.Pixel(250, 60), fw::claWhite);
    EXPECT_GT(p.Ink(20, 50, 130, 70), 0);
}

TEST(Paint, ParagraphOfTwoLinesIsPaintedOnce)
{
    // A translucent band shows the same colour on both lines of a wrapped paragraph: its second line does
    // not start the paragraph's painting again.
    auto doc = fw::Make<TestFormattedData>();
    auto* para = doc->Style->ParaStyles()->Items(0);
    para->Background()->Color = 0xFF0000FF;
    para->Background()->Opacity = 30000;
    doc->AddText(u"one two");
    doc->AddRecord(0, 1, 4, true, 0);
    doc->AddRecord(0, 5, 3, true, 20);
    fw::TBitmap bitmap(100, 50);
    bitmap.Clear(fw::claWhite);
    TQXFMXGraphicInterface gi;
    auto canvas = gi.InitDrawing(&bitmap.Canvas(), true);
    doc->PaintTo(*canvas, {}, false, false, false, false, true, 0, 0, 0, 1, nullptr, nullptr, false, false);
    gi.DoneDrawing(std::move(canvas), true);
    EXPECT_NE(bitmap.Pixel(90, 5), fw::claWhite);
    EXPECT_EQ(bitmap.Pixel(90, 25), bitmap.Pixel(90, 5));
}

TEST(Paint, PartialSelectionAcrossParagraphs)
{
    PaintedDocument p;
    p.Doc->FSelStartNo = 0;
    p.Doc->FSelStartOffs = 7; // before "world"
    p.Doc->FSelEndNo = 1;
    p.Doc->FSelEndOffs = 4; // after "sec"
    p.Paint();
    // "Hello " stays unselected, "world" is drawn in the selection colours, and so is the start of the
    // second record but not its end.
    EXPECT_EQ(p.Count(selection, 20, 10, 60, 30), 0);
    EXPECT_GT(p.Count(selection, 60, 10, 130, 30), 100);
    EXPECT_GT(p.Count(selection, 20, 50, 40, 70), 50);
    EXPECT_EQ(p.Count(selection, 70, 50, 130, 70), 0);

    // A selection that ends at the very start of a record selects nothing of it.
    p.Doc->FSelEndOffs = 1;
    p.Paint();
    EXPECT_EQ(p.Count(selection, 20, 50, 130, 70), 0);
}

TEST(Paint, MisspellingMarkUnderTheMarkedWordOnly)
{
    PaintedDocument p;
    p.Paint();
    // A dotted line at the bottom of the record, under "second" and not under "line".
    EXPECT_GT(p.Magenta(20, 60, 90, 72), 5);
    EXPECT_EQ(p.Magenta(100, 50, 300, 72), 0);
    EXPECT_EQ(p.Magenta(0, 0, 300, 50), 0);

    // Without word painters (printing, or a caller that asks so) no mark is drawn.
    p.Bitmap.Clear(fw::claWhite);
    TQXFMXGraphicInterface gi;
    auto canvas = gi.InitDrawing(&p.Bitmap.Canvas(), true);
    p.Doc->PaintTo(*canvas, {}, false, false, false, false, false, 0, 0, 0, 1, nullptr, nullptr, false, false);
    gi.DoneDrawing(std::move(canvas), true);
    EXPECT_EQ(p.Magenta(0, 0, 300, 100), 0);
}

TEST(Paint, ParagraphMarksOnlyWithSpecialCharacters)
{
    PaintedDocument p;
    p.Paint();
    // Right of each record's end: nothing, then a mark once special characters are shown.
    EXPECT_EQ(p.Ink(131, 50, 160, 70), 0);
    p.Doc->Options.Include(qxoShowSpecialCharacters);
    p.Paint();
    EXPECT_GT(p.Ink(131, 50, 160, 70), 5);
    EXPECT_GT(p.Ink(131, 10, 160, 30), 5);
}

TEST(Paint, ClipRectangleChoosesTheRecords)
{
    PaintedDocument p;
    // A clip that starts below the first paragraph still paints from up to two lines above, and the
    // records below the clip are left out.
    p.Doc->AddText(u"third");
    p.Doc->AddRecord(2, 1, 5, true, 90);
    p.Doc->DrawItems[2]->Left = 20;
    p.Paint({0, 45, 300, 75});
    EXPECT_GT(p.Ink(20, 50, 130, 70), 0);
    EXPECT_EQ(p.Bitmap.Pixel(250, 20), paleBlue);
}

TEST(Paint, AParagraphEnteredInItsMiddleIsPaintedWhole)
{
    // A paragraph of 30 lines with a background, whose lines grow wider: a view that starts in its middle
    // paints the band a view from its top paints, also after its records change.
    auto doc = fw::Make<TestFormattedData>();
    auto* para = doc->Style->ParaStyles()->Items(0);
    para->Background()->Color = paleBlue;
    para->Border()->Style = qxbSingle;
    para->Border()->Color = red;
    doc->AddText(TQXUnicodeString(60, u'x'));
    doc->AddText(u"after");
    auto lay = [&](float widthStep, float left) {
        doc->ClearTemporal();
        doc->GetItem(0)->DrawItemNo = doc->GetItem(1)->DrawItemNo = -1;
        for (int line = 0; line < 30; ++line) {
            doc->AddRecord(0, 1 + 2 * line, 2, true, 10.f * float(line));
            doc->DrawItems[line]->Left = left;
            doc->DrawItems[line]->Width = 20 + widthStep * float(line);
        }
        doc->AddRecord(1, 1, 5, true, 300);
        for (int i = 0; i < doc->DrawItems.Count(); ++i)
            doc->DrawItems[i]->FromNewPara = i == 0 || i == 30;
    };
    fw::TBitmap whole(400, 320);
    fw::TBitmap part(400, 320);
    auto paint = [&](fw::TBitmap& bitmap, fw::TRectF clip) {
        bitmap.Clear(fw::claWhite);
        PaintThroughWindow(*doc, bitmap, clip);
    };
    auto expectSameBand = [&](const char* what) {
        paint(whole, {});
        paint(part, {0, 200, 400, 240});
        int differing = 0;
        for (int y = 200; y < 240; ++y)
            for (int x = 0; x < 400; ++x)
                differing += whole.Pixel(x, y) != part.Pixel(x, y);
        EXPECT_EQ(differing, 0) << what;
        EXPECT_EQ(part.Pixel(250, 220), paleBlue) << what;
    };
    lay(0, 0);
    expectSameBand("plain");
    doc->Style->SetParaBackAroundContent(true);
    lay(10, 30); // wider lines: the band follows the widest
    expectSameBand("around the content");
    EXPECT_EQ(part.Pixel(25, 220), fw::claWhite);
    EXPECT_EQ(part.Pixel(300, 220), paleBlue);
}

TEST(Paint, TranslucentParagraphIsComposedForOutput)
{
    // Printed output has no blending, so a translucent paragraph colour comes composed over what lies under
    // the document (here the document colour, for a host that paints no background of its own); the screen
    // blends it over the canvas.
    struct Host final : IQXPaginexInterface { };
    struct Printed : TestFormattedData {
        Host Layout;
        fw::TAlphaColor GetColor() override { return 0xFF00FF00; }
        IQXPaginexInterface* GetPaginexInterface() override { return &Layout; }
    };
    auto doc = fw::Make<Printed>();
    auto* back = doc->Style->ParaStyles()->Items(0)->Background();
    back->Color = red;
    back->Opacity = 50000;
    doc->AddText(u"one");
    doc->AddRecord(0, 1, 3, true, 0);
    doc->DrawItems[0]->Height = 20;
    TQXFMXGraphicInterface gi;
    auto paint = [&](bool printMode) {
        fw::TBitmap bitmap(100, 40);
        bitmap.Clear(fw::claWhite);
        auto canvas = gi.InitDrawing(&bitmap.Canvas(), true);
        doc->PaintTo(*canvas, {}, false, false, false, printMode, true, 0, 0, 0, 0, nullptr, nullptr, false, false);
        gi.DoneDrawing(std::move(canvas), true);
        return bitmap.Pixel(80, 10);
    };
    const auto channel = [](fw::TAlphaColor c, int shift) { return int((c >> shift) & 0xFF); };
    const fw::TAlphaColor printed = paint(true);
    EXPECT_NEAR(channel(printed, 16), 128, 2); // half red
    EXPECT_NEAR(channel(printed, 8), 128, 2); // over green
    EXPECT_EQ(channel(printed, 0), 0);
    const fw::TAlphaColor shown = paint(false);
    EXPECT_EQ(channel(shown, 16), 255); // half red over the white canvas
    EXPECT_NEAR(channel(shown, 0), 128, 2);
}

} // namespace
} // namespace folian
