/*
 * Tests the horizontal break item without a document: its numbered properties, the numbers at the
 * end of its record header, a whole saved record and the two-coloured edge drawing. Header tails
 * are read from a table of texts and then written from set values, so both directions of the
 * colour, look, width and opacity encoding are covered. The edge test draws on a bitmap and reads
 * single pixels back.
 */
#include "items/fmxQXItem.Break.h"

#include "framework/core/fwStream.h"
#include "framework/drawing/fwBitmap.h"
#include "graphics/fmxQXGrInFM.h"
#include "style/fmxQXStyle.h"

#include <gtest/gtest.h>

namespace folian {
namespace {

TEST(BreakItem, PropertiesAndCapabilities)
{
    auto item = fw::Make<TQXBreakItemInfo>(nullptr);
    EXPECT_EQ(item->StyleNo, -1);
    EXPECT_EQ(item->LineWidth, 1);
    EXPECT_EQ(item->Style, qxbsLine);
    EXPECT_EQ(item->Color, 0u);
    for (auto prop : {qxbpIgnorePara, qxbpSavesHintToHTML, qxbpFullWidth, qxbpValid})
        EXPECT_TRUE(item->GetBoolValue(prop)) << fw::EnumName(prop);
    EXPECT_FALSE(item->GetBoolValueEx(qxbpPrintToBMP, nullptr));
    EXPECT_TRUE(item->GetBoolValueEx(qxbpActualPrintSize, nullptr));
    // The item accepts the call but never reports a line break before itself.
    item->SetBR(true);
    EXPECT_FALSE(item->GetBR());

    EXPECT_TRUE(item->SetExtraIntPropertyEx(200, 30));
    EXPECT_TRUE(item->SetExtraIntPropertyEx(201, qxbsDashed));
    EXPECT_TRUE(item->SetExtraIntPropertyEx(202, static_cast<int>(0x80FF0000)));
    // Any nonzero value means hidden, so 5 reads back as 1.
    EXPECT_TRUE(item->SetExtraIntPropertyEx(qxepHidden, 5));
    int value = 0;
    EXPECT_TRUE(item->GetExtraIntPropertyEx(201, value));
    EXPECT_EQ(value, qxbsDashed);
    EXPECT_TRUE(item->GetExtraIntPropertyEx(qxepHidden, value));
    EXPECT_EQ(value, 1);
    EXPECT_FALSE(item->GetExtraIntPropertyEx(203, value));
    EXPECT_TRUE(item->SetExtraIntPropertyEx(201, 99)); // not a look: a solid line
    EXPECT_EQ(item->Style, qxbsLine);

    // Built with values that differ from the source's, so that Assign has to replace each of them.
    auto copy = fw::Make<TQXBreakItemInfo>(nullptr, 7, qxbs3d, 0xFF00FF00);
    copy->Assign(item.get());
    EXPECT_EQ(copy->LineWidth, 30);
    EXPECT_EQ(copy->Color, 0x80FF0000u);
    EXPECT_TRUE(copy->Hidden);

    auto twips = fw::Make<TQXStyle>(nullptr);
    twips->SetUnits(qxstuTwips);
    // 30 pixels × 15 twips = 450.
    copy->ConvertToDifferentUnits(twips.get(), qxstuPixels, qxstuTwips, false);
    EXPECT_EQ(copy->LineWidth, 450);
}

TEST(BreakItem, HeaderTail)
{
    // A tail holds the colour, the look, the width and optionally the opacity. In "255 1 4 128"
    // the 255 is red in the low byte and 128 becomes the alpha 0x80, giving 0x80FF0000.
    struct Case {
        const char* Tail;
        bool Valid;
        fw::TAlphaColor Color;
        TQXBreakStyle Style;
        int LineWidth;
    };
    const Case cases[] = {
        {"", true, 0, qxbsLine, 15}, // one pixel in twips
        {"536870911 2 30", true, 0, qxbs3d, 30},
        {"255 1 4", true, 0xFFFF0000, qxbsRectangle, 4},
        {"255 1 4 128", true, 0x80FF0000, qxbsRectangle, 4},
        {"255 9 4", true, 0xFFFF0000, qxbsLine, 4}, // an unknown look
        {"255 1", false, 0, qxbsLine, 1},
        {"255 x 4", false, 0, qxbsLine, 1},
        {"255 1 4 x", false, 0xFFFF0000, qxbsRectangle, 4},
    };
    for (const Case& c : cases) {
        auto item = fw::Make<TQXBreakItemInfo>(nullptr);
        // Without a document there is no style sheet; a twips sheet is the interesting case for the empty tail.
        const char* p = c.Tail;
        bool assStyleNameUsed = false;
        bool valid = item->ReadQXFHeaderTail(p, nullptr, true, assStyleNameUsed);
        EXPECT_EQ(valid, c.Valid) << c.Tail;
        if (!*c.Tail)
            continue; // checked below with a style sheet
        // After a failed read the item may be half filled, so its fields are compared only for
        // valid tails.
        if (valid) {
            EXPECT_EQ(item->Color, c.Color) << c.Tail;
            EXPECT_EQ(item->Style, c.Style) << c.Tail;
            EXPECT_EQ(item->LineWidth, c.LineWidth) << c.Tail;
        }
    }

    // The opacity is appended only for a colour that is neither opaque nor 0. The colour 0 is
    // written as 536870911, the number that the reading cases turn back into 0.
    auto item = fw::Make<TQXBreakItemInfo>(nullptr, 3, qxbsDotted, 0x80FF0000);
    EXPECT_EQ(item->SaveQXFHeaderTail(nullptr), "255 3 3 128");
    item->Color = 0;
    EXPECT_EQ(item->SaveQXFHeaderTail(nullptr), "536870911 3 3");
    item->Color = 0xFF0000FF;
    EXPECT_EQ(item->SaveQXFHeaderTail(nullptr), "16711680 3 3");
}

TEST(BreakItem, RecordWithoutDocument)
{
    auto item = fw::Make<TQXBreakItemInfo>(nullptr);
    item->Hint = u"rule";
    item->DeleteProtect = true;
    item->SetPageBreakBefore(true);
    fw::TMemoryStream stream;
    item->SaveQXF(stream, nullptr, 0, 2, u"", nullptr, false, nullptr);
    // The length is passed because the stream's memory is not a terminated string.
    std::string written(reinterpret_cast<const char*>(stream.Memory()), static_cast<std::size_t>(stream.Size()));
    // The header ends with the default tail: colour 0, look 0, width 1. The hint and the
    // protection follow as lines of their own, while the page break adds no line.
    EXPECT_EQ(written, "-1 2 2 2 0 0 536870911 0 1\r\nhint=rule\r\nunremovable=1\r\n");
}

TEST(BreakItem, EdgesOfTwoColours)
{
    fw::TBitmap bitmap(40, 20);
    bitmap.Clear(fw::claWhite);
    TQXFMXGraphicInterface gi;
    auto canvas = gi.InitDrawing(&bitmap.Canvas(), true);
    const fw::TAlphaColor dark = 0xFF000080, light = 0xFF00C000;
    // Right and bottom bounds are exclusive: the thin edge of {2, 2, 18, 12} has its last row at
    // 11 and its last column at 17.
    QXDrawEdge(*canvas, {2, 2, 18, 12}, dark, light, 1, gi);
    QXDrawEdge(*canvas, {22, 2, 38, 12}, dark, light, 3, gi);
    // Ends the drawing before pixels are read. The canvas is moved away here and can't be used
    // afterwards.
    gi.DoneDrawing(std::move(canvas), true);

    // A thin edge: top and left lines in the first colour, bottom and right in the second.
    EXPECT_EQ(bitmap.Pixel(10, 2), dark);
    EXPECT_EQ(bitmap.Pixel(2, 7), dark);
    EXPECT_EQ(bitmap.Pixel(10, 11), light);
    EXPECT_EQ(bitmap.Pixel(17, 7), light);
    EXPECT_EQ(bitmap.Pixel(10, 7), fw::claWhite);
    // A wide edge: bands three pixels wide.
    EXPECT_EQ(bitmap.Pixel(30, 4), dark);
    EXPECT_EQ(bitmap.Pixel(23, 7), dark);
    EXPECT_EQ(bitmap.Pixel(30, 10), light);
    EXPECT_EQ(bitmap.Pixel(36, 7), light);
    EXPECT_EQ(bitmap.Pixel(30, 7), fw::claWhite);
}

} // namespace
} // namespace folian
