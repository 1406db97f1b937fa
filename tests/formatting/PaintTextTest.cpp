// Painting text records: the marks of paragraph ends and line breaks, and misspelling marks over a run that
// two records share.

#include "FormattedTestData.h"

#include "document/fmxQXDataRootPropsEx.h"

#include "framework/drawing/fwBitmap.h"
#include "graphics/fmxQXGrInFM.h"
#include "items/fmxQXWordPainters.h"

#include <gtest/gtest.h>

namespace folian {
namespace {

using testing::TestFormattedData;

/// Paints `doc` into a 200 x 60 bitmap with special characters shown.
fw::TBitmap Painted(TestFormattedData& doc)
{
    fw::TBitmap bitmap(200, 60);
    bitmap.Clear(fw::claWhite);
    doc.Options.Include(qxoShowSpecialCharacters);
    TQXFMXGraphicInterface gi;
    auto canvas = gi.InitDrawing(&bitmap.Canvas(), true);
    doc.PaintTo(*canvas, {}, false, false, false, false, true, 0, 0, 0, doc.DrawItems.Count() - 1, nullptr, nullptr,
        false, false);
    gi.DoneDrawing(std::move(canvas), true);
    return bitmap;
}

/// The pixels of a rectangle of the bitmap, row by row.
std::vector<fw::TAlphaColor> Pixels(const fw::TBitmap& b, int x1, int y1, int x2, int y2)
{
    std::vector<fw::TAlphaColor> out;
    for (int y = y1; y < y2; ++y)
        for (int x = x1; x < x2; ++x)
            out.push_back(b.Pixel(x, y));
    return out;
}

int Ink(const std::vector<fw::TAlphaColor>& pixels)
{
    int n = 0;
    for (auto c : pixels)
        n += c != fw::claWhite;
    return n;
}

/// "ab" followed on the next line by "cd": a line break inside the paragraph when `lineBreak`, else a
/// new paragraph. Records are 20 high; the mark after "ab" lies right of x = 20.
fw::Owned<TestFormattedData> TwoLines(bool lineBreak)
{
    auto doc = fw::Make<TestFormattedData>();
    doc->AddText(u"ab");
    const int second = doc->AddText(u"cd");
    if (lineBreak)
        doc->GetItem(second)->ItemOptions.Include(qxioBR);
    doc->AddRecord(0, 1, 2, true, 0);
    doc->AddRecord(1, 1, 2, true, 30);
    doc->DrawItems[0]->Height = 20;
    doc->DrawItems[1]->Height = 20;
    return doc;
}

TEST(PaintText, MarksOfParagraphEndsAndLineBreaks)
{
    const auto markAfterFirstLine = [](bool lineBreak, TQXParagraphMarks marks) {
        QXParagraphMarks = marks;
        auto doc = TwoLines(lineBreak);
        auto bitmap = Painted(*doc);
        QXParagraphMarks = qxpmStandard;
        return Pixels(bitmap, 20, 0, 45, 22);
    };
    const auto pilcrow = markAfterFirstLine(false, qxpmStandard);
    const auto returnArrow = markAfterFirstLine(true, qxpmStandard);
    EXPECT_GT(Ink(pilcrow), 5);
    EXPECT_GT(Ink(returnArrow), 5);
    EXPECT_NE(pilcrow, returnArrow);
    // With arrows a paragraph end shows the return arrow that a line break shows by default, and a line
    // break shows a down arrow.
    EXPECT_EQ(markAfterFirstLine(false, qxpmArrows), returnArrow);
    const auto downArrow = markAfterFirstLine(true, qxpmArrows);
    EXPECT_GT(Ink(downArrow), 5);
    EXPECT_NE(downArrow, returnArrow);
    EXPECT_NE(downArrow, pilcrow);
}

TEST(PaintText, AGhostSpaceShowsWhereAWrapDroppedASpace)
{
    // "ab cd" wrapped at the space, which no record holds.
    const auto firstLine = [](bool ghostSpaces) {
        FolianShowGhostSpaces = ghostSpaces;
        auto doc = fw::Make<TestFormattedData>();
        doc->AddText(u"ab cd");
        doc->AddRecord(0, 1, 2, true, 0);
        doc->AddRecord(0, 4, 2, true, 30);
        doc->DrawItems[0]->Height = 20;
        doc->DrawItems[1]->Height = 20;
        auto bitmap = Painted(*doc);
        FolianShowGhostSpaces = false;
        return Pixels(bitmap, 0, 0, 60, 22);
    };
    const auto without = firstLine(false);
    const auto with = firstLine(true);
    EXPECT_GT(Ink(with), Ink(without));
}

TEST(PaintText, HeadingLevelIsShownBesideItsMark)
{
    auto plain = TwoLines(false);
    const auto without = Pixels(Painted(*plain), 20, 0, 80, 22);
    auto heading = TwoLines(false);
    auto* para = heading->Style->ParaStyles()->Add();
    para->OutlineLevel = 2;
    heading->GetItem(0)->ParaNo = heading->Style->ParaStyles()->Count() - 1;
    const auto with = Pixels(Painted(*heading), 20, 0, 80, 22);
    EXPECT_GT(Ink(with), Ink(without) + 10);
}

TEST(PaintText, MisspellingAcrossTwoRecords)
{
    // "wrongly spelt" wrapped after "wrong": the mark of "lyspe" (offsets 6 to 10) shows on both lines.
    auto doc = fw::Make<TestFormattedData>();
    doc->AddText(u"wronglyspelt");
    doc->AddRecord(0, 1, 5, true, 0);
    doc->AddRecord(0, 6, 7, true, 30);
    doc->GetItem(0)->WordPaintList = fw::Make<TQXWordPainterList>();
    doc->GetItem(0)->WordPaintList->Add(fw::Make<TQXWordMisspellPainter>(6, 5));
    doc->Style->SetLiveSpellingColor(0xFFFF0000);
    fw::TBitmap bitmap(200, 60);
    bitmap.Clear(fw::claWhite);
    TQXFMXGraphicInterface gi;
    auto canvas = gi.InitDrawing(&bitmap.Canvas(), true);
    doc->PaintTo(*canvas, {}, false, false, false, false, true, 0, 0, 0, 1, nullptr, nullptr, false, false);
    gi.DoneDrawing(std::move(canvas), true);
    const auto reddish = [&](int y1, int y2) {
        int n = 0;
        for (int y = y1; y < y2; ++y)
            for (int x = 0; x < 200; ++x) {
                const auto c = bitmap.Pixel(x, y);
                n += ((c >> 16) & 0xFF) > 200 && ((c >> 8) & 0xFF) < 180;
            }
        return n;
    };
    EXPECT_EQ(reddish(0, 30), 0); // the first record holds none of the run
    EXPECT_GT(reddish(30, 60), 5);

    // A run that starts in the first record is drawn there too.
    doc->GetItem(0)->WordPaintList->Get(0)->StartOffs = 3;
    bitmap.Clear(fw::claWhite);
    canvas = gi.InitDrawing(&bitmap.Canvas(), true);
    doc->PaintTo(*canvas, {}, false, false, false, false, true, 0, 0, 0, 1, nullptr, nullptr, false, false);
    gi.DoneDrawing(std::move(canvas), true);
    EXPECT_GT(reddish(0, 30), 2);
    EXPECT_GT(reddish(30, 60), 2);
}

TEST(PaintText, MisspellingMarkIsDottedInWholePixels)
{
    // A pattern started half a pixel off its grid covers every pixel by half: a uniform pale line.
    auto doc = fw::Make<TestFormattedData>();
    doc->AddText(u"wronglyspelt");
    doc->AddRecord(0, 1, 12, true, 0);
    doc->DrawItems[0]->Height = 20;
    doc->GetItem(0)->WordPaintList = fw::Make<TQXWordPainterList>();
    doc->GetItem(0)->WordPaintList->Add(fw::Make<TQXWordMisspellPainter>(1, 12));
    doc->Style->SetLiveSpellingColor(0xFFFF0000);
    fw::TBitmap bitmap(120, 30);
    bitmap.Clear(fw::claWhite);
    TQXFMXGraphicInterface gi;
    auto canvas = gi.InitDrawing(&bitmap.Canvas(), true);
    doc->PaintTo(*canvas, {}, false, false, false, false, true, 0, 0, 0, 0, nullptr, nullptr, false, false);
    gi.DoneDrawing(std::move(canvas), true);

    int markRow = -1;
    for (int y = 20; y < 30 && markRow < 0; ++y)
        if (bitmap.Pixel(10, y) != fw::claWhite || bitmap.Pixel(11, y) != fw::claWhite)
            markRow = y;
    ASSERT_GE(markRow, 0);
    int full = 0;
    int blank = 0;
    for (int x = 2; x < 60; ++x) {
        const auto c = bitmap.Pixel(x, markRow);
        full += c == 0xFFFF0000;
        blank += c == fw::claWhite;
    }
    EXPECT_EQ(full + blank, 58);
    EXPECT_NEAR(full, 29, 1);
}

/// A root document whose root properties can ask for dark mode.
class TestRootData : public TestFormattedData {
    FW_CLASS(TestRootData, TestFormattedData)

public:
    fw::Owned<TQXDataRootProperties> RootProperties = fw::Make<TQXDataRootProperties>(nullptr);
    TQXDataRootProperties* GetRootProperties() override { return RootProperties.get(); }
};

TEST(PaintText, DarkModeInvertsTheLuminanceOfTextMarksAndMisspellings)
{
    // On mid grey, black text and its paragraph mark are darker, and in dark mode lighter, than the ground;
    // the dark red misspelling mark turns light.
    struct Ink {
        int darker = 0, lighter = 0, darkRed = 0, otherMark = 0;
    };
    const auto paint = [](bool dark) {
        auto doc = fw::Make<TestRootData>();
        doc->RootProperties->DarkMode = dark;
        doc->AddText(u"wrong");
        doc->AddRecord(0, 1, 5, true, 0);
        doc->DrawItems[0]->Height = 20;
        doc->GetItem(0)->WordPaintList = fw::Make<TQXWordPainterList>();
        doc->GetItem(0)->WordPaintList->Add(fw::Make<TQXWordMisspellPainter>(1, 5));
        doc->Style->SetLiveSpellingColor(0xFF800000);
        doc->Options.Include(qxoShowSpecialCharacters);
        fw::TBitmap bitmap(120, 30);
        bitmap.Clear(0xFF808080);
        TQXFMXGraphicInterface gi;
        auto canvas = gi.InitDrawing(&bitmap.Canvas(), true);
        doc->PaintTo(*canvas, {}, false, false, false, false, true, 0, 0, 0, 0, nullptr, nullptr, false, false);
        gi.DoneDrawing(std::move(canvas), true);
        Ink ink;
        for (int y = 0; y < 30; ++y)
            for (int x = 0; x < 120; ++x) {
                const auto c = bitmap.Pixel(x, y);
                const int r = (c >> 16) & 0xFF, g = (c >> 8) & 0xFF, b = c & 0xFF;
                if (y < 19) {
                    ink.darker += r < 64 && g < 64 && b < 64;
                    ink.lighter += r > 192 && g > 192 && b > 192;
                } else if (r != g || g != b) {
                    ink.darkRed += c == 0xFF800000;
                    ink.otherMark += c != 0xFF800000;
                }
            }
        return ink;
    };
    const Ink light = paint(false);
    EXPECT_GT(light.darker, 20);
    EXPECT_EQ(light.lighter, 0);
    EXPECT_GT(light.darkRed, 5);
    const Ink dark = paint(true);
    EXPECT_GT(dark.lighter, 20);
    EXPECT_EQ(dark.darker, 0);
    EXPECT_EQ(dark.darkRed, 0);
    EXPECT_GT(dark.otherMark, 5);
}

} // namespace
} // namespace folian
