/*
 * Checks tab items from style lookup and saved records to measuring and drawing. The record tests
 * write to memory streams, compare the exact bytes and load the values into a second item. The
 * drawing tests paint on white bitmaps and look for pixels of another colour in column ranges, so
 * they depend on where something is drawn rather than on exact glyph shapes. Each canvas is opened
 * with InitDrawing and handed back to DoneDrawing before the pixels are read.
 */
#include "items/fmxQXItem.Tab.h"

#include "formatting/fmxDLines.h"
#include "framework/core/fwStream.h"
#include "framework/drawing/fwBitmap.h"
#include "framework/drawing/fwCanvas.h"
#include "graphics/fmxQXGrInFM.h"
#include "style/fmxQXStyle.h"
#include "support/DocBuilder.h"

#include <gtest/gtest.h>

namespace folian {
namespace {

// The length is taken from the stream's size, so zero bytes inside a binary block are kept. The
// stream's position plays no part.
std::string Bytes(fw::TMemoryStream& stream)
{
    return std::string(reinterpret_cast<const char*>(stream.Memory()), static_cast<std::size_t>(stream.Size()));
}

TEST(TabItem, PropertiesAndCapabilities)
{
    auto tab = fw::Make<TQXTabItemInfo>(nullptr);
    EXPECT_EQ(tab->StyleNo, -12);
    tab->SetAssociatedTextStyleNo(3);
    EXPECT_EQ(tab->GetAssociatedTextStyleNo(), 3);
    for (auto prop : {qxbpDrawingChangesFont, qxbpAlwaysInText, qxbpSwitchToAssStyleNo})
        EXPECT_TRUE(tab->GetBoolValue(prop)) << fw::EnumName(prop);
    EXPECT_FALSE(tab->GetBoolValue(qxbpFullWidth));

    auto sheet = fw::Make<TQXStyle>(nullptr);
    // The tab uses style 3 at first, so a hyperlink flag on style 1 must not show. It counts only
    // once the tab is switched to style 1 below.
    sheet->TextStyles()->Items(1)->Jump = true;
    EXPECT_FALSE(tab->GetBoolValueEx(qxbpPrintToBMP, sheet.get()));
    EXPECT_TRUE(tab->GetBoolValueEx(qxbpActualPrintSize, sheet.get()));
    EXPECT_FALSE(tab->GetBoolValueEx(qxbpJump, sheet.get()));
    tab->SetAssociatedTextStyleNo(1);
    EXPECT_TRUE(tab->GetBoolValueEx(qxbpJump, sheet.get()));
}

TEST(TabItem, RecordKeepsHintProtectionAndHiding)
{
    auto tab = fw::Make<TQXTabItemInfo>(nullptr);
    tab->SetAssociatedTextStyleNo(2);
    fw::TMemoryStream plain;
    tab->SaveQXF(plain, nullptr, 0, 1, u"", nullptr, true, nullptr);
    // The second number is the count of body lines: 0 here, and 2 below once the hint and the
    // hidden flag each add one. The last number is the associated text style.
    EXPECT_EQ(Bytes(plain), "-12 0 1 1 0 0 2\r\n");

    tab->Hidden = true;
    tab->Hint = u"h";
    fw::TMemoryStream hidden;
    tab->SaveQXF(hidden, nullptr, 0, 1, u"", nullptr, false, nullptr);
    EXPECT_EQ(Bytes(hidden), "-12 2 1 0 0 0 2\r\nhint=h\r\nhidden=1\r\n");

    // The lines read back through the base item's reading of body lines.
    auto reread = fw::Make<TQXTabItemInfo>(nullptr);
    // The reading state is set up anew for each line, so neither line can depend on what the one
    // before it left behind.
    for (const char* line : {"hint=h", "hidden=1"}) {
        int readType = 0;
        TQXUnicodeString name;
        TQXFReadMode mode = rmText;
        TQXFReadState state = rstData;
        bool assStyleNameUsed = false;
        EXPECT_TRUE(
            reread->ReadQXFLine(line, nullptr, readType, 0, 2, name, mode, state, true, true, assStyleNameUsed, 96));
    }
    EXPECT_TRUE(reread->Hidden);
    EXPECT_EQ(reread->Hint, u"h");

    // The header tail carries only the text style number. No document is passed, so there is no
    // sheet to check 7 against.
    const char* tail = "7";
    bool assStyleNameUsed = false;
    EXPECT_TRUE(reread->ReadQXFHeaderTail(tail, nullptr, true, assStyleNameUsed));
    EXPECT_EQ(reread->GetAssociatedTextStyleNo(), 7);
    const char* empty = "";
    EXPECT_TRUE(reread->ReadQXFHeaderTail(empty, nullptr, true, assStyleNameUsed));
    EXPECT_EQ(reread->GetAssociatedTextStyleNo(), 7); // an empty tail keeps the style
}

TEST(TabItem, FormattingBlock)
{
    auto tab = fw::Make<TQXTabItemInfo>(nullptr);
    tab->Leader = u"-";
    tab->Align = qxtaDecimal;
    fw::TMemoryStream stream;
    tab->SaveFormattingToStream(stream, nullptr);
    // Four marker bytes, one for the alignment, four for the leader's length with the low byte
    // first, and two for its one character. The length counts characters, not bytes. The size 11
    // is given explicitly because the literal contains zeros, where a plain C string would end.
    EXPECT_EQ(Bytes(stream), std::string("\xFF\xFF\xFF\xFF\x03\x01\x00\x00\x00-\x00", 11));

    stream.SetPosition(4); // the caller reads the marker
    auto loaded = fw::Make<TQXTabItemInfo>(nullptr);
    loaded->LoadFormattingFromStream(stream);
    EXPECT_EQ(loaded->Leader, u"-");
    EXPECT_EQ(loaded->Align, qxtaDecimal);

    // A length beyond the stream is refused before anything is allocated.
    fw::TMemoryStream damaged;
    // After the alignment byte the length reads as 0x7FFFFFFF characters with no data behind it.
    // The old leader must survive the failed load.
    damaged.WriteBuffer("\x01\xFF\xFF\xFF\x7F", 5);
    damaged.SetPosition(0);
    EXPECT_THROW(loaded->LoadFormattingFromStream(damaged), fw::EReadError);
    EXPECT_EQ(loaded->Leader, u"-");
}

TEST(TabItem, LeaderFillsTheTabLessOneRepetitionAtEachEnd)
{
    fw::TBitmap bitmap(300, 30);
    bitmap.Clear(fw::claWhite);
    bitmap.Canvas().Font() = fw::TFont(u"DejaVu Sans", 14);
    TQXFMXGraphicInterface gi;
    auto canvas = gi.InitDrawing(&bitmap.Canvas(), true);
    gi.SetFontColor(canvas.get(), fw::claBlack);
    float w = gi.TextWidth(canvas.get(), u"_", false, false);
    // The column checks below allow 2 pixels of slack, which makes sense only for a leader wider
    // than that.
    ASSERT_GT(w, 2);
    DrawStringWithWidth(u"_", *canvas, 0, 0, 1.5f * w, 20, gi, false); // narrower than two leaders
    // This tab covers columns 100 to 199. The narrow one above starts at 0 and must stay empty,
    // which the first loop over columns 0 to 89 confirms.
    DrawStringWithWidth(u"_", *canvas, 100, 0, 100, 20, gi, false);
    gi.DoneDrawing(std::move(canvas), true);

    auto inkedColumn = [&](int x) {
        for (int y = 0; y < bitmap.Height(); ++y)
            if (bitmap.Pixel(x, y) != fw::claWhite)
                return true;
        return false;
    };
    for (int x = 0; x < 90; ++x)
        EXPECT_FALSE(inkedColumn(x)) << x;
    EXPECT_FALSE(inkedColumn(100 + int(w) - 2)); // the first repetition is left empty
    EXPECT_TRUE(inkedColumn(150));
    // The last repetition before column 200 stays empty too, and nothing may run past the end of
    // the tab.
    for (int x = 200 - int(w) + 2; x < 300; ++x)
        EXPECT_FALSE(inkedColumn(x)) << x;
}

} // namespace
} // namespace folian

namespace folian {
namespace {

using testing::MakeTestDocument;

/// A tab drawn into a bitmap at (10, 5) over a draw line 120 wide and 20 high.
struct DrawnTab {
    // The draw line and the position passed to DrawTab must agree: starting at 10 with width 120,
    // the tab fills columns 10 to 129. The bitmap is wider on both sides, so that ink outside the
    // tab can be seen.
    DrawnTab(TQXTabItemInfo& tab, TCustomQXData& doc, bool specialChars) : Bitmap(160, 40)
    {
        Bitmap.Clear(fw::claWhite);
        TQXFMXGraphicInterface gi;
        auto canvas = gi.InitDrawing(&Bitmap.Canvas(), true);
        TQXDrawLineInfo dli(10, 5, 120, 20, 0, true);
        tab.DrawTab(
            *canvas, 10, 5, &dli, &doc, {}, false, false, specialChars, false, false, qxcmColor, false, nullptr);
        gi.DoneDrawing(std::move(canvas), true);
    }
    // Counts the pixels in columns x1 up to but not including x2 that differ from the white
    // background; each comparison adds 0 or 1.
    int InkIn(int x1, int x2) const
    {
        int n = 0;
        for (int x = x1; x < x2; ++x)
            for (int y = 0; y < Bitmap.Height(); ++y)
                n += Bitmap.Pixel(x, y) != fw::claWhite;
        return n;
    }
    fw::TBitmap Bitmap;
};

TEST(TabItem, SizeFollowsItsTextStyle)
{
    auto doc = MakeTestDocument();
    // The tab asks for the default text style, which is looked up through paragraph style 0 and so
    // gives 1.
    doc->Style->ParaStyles()->Items(0)->DefStyleNo = 1;
    doc->Style->TextStyles()->Items(1)->SetSize(30);
    auto tab = fw::Make<TQXTabItemInfo>(nullptr);
    tab->SetAssociatedTextStyleNo(QXDefaultTextStyleNo);
    EXPECT_EQ(tab->GetTextStyleForDrawing(doc.get()), 1);

    fw::TBitmap bitmap(10, 10);
    TQXFMXGraphicInterface gi;
    auto canvas = gi.InitDrawing(&bitmap.Canvas(), true);
    // The width of 50 and the shift of 3 are there to be overwritten: both must come out as 0,
    // which would prove nothing if they started at 0.
    TQXDrawLineInfo dli(0, 0, 50, 0, 0, true);
    float hShift = 3, desc = 0;
    tab->OnDocWidthChange(600, &dli, *canvas, doc.get(), nullptr, hShift, desc, {});
    // Applies the same style to the same canvas by hand, so the expected height and descent come
    // from the font actually in use and no fixed pixel values are needed.
    doc->Style->ApplyStyle(*canvas, 1, qxbdUnspecified, false, true, nullptr, false, false, false, nullptr, 96);
    TQXFMXTextMetric metrics;
    gi.GetTextMetrics(canvas.get(), metrics, nullptr);
    gi.DoneDrawing(std::move(canvas), true);
    EXPECT_EQ(hShift, 0);
    EXPECT_EQ(dli.Width, 0); // formatting sets it
    EXPECT_EQ(dli.Height, metrics.tmHeight);
    EXPECT_EQ(desc, metrics.tmDescent);
    EXPECT_GT(dli.Height, 30);
}

TEST(TabItem, DrawsLeaderUnderlineAndArrow)
{
    auto doc = MakeTestDocument();
    auto tab = fw::Make<TQXTabItemInfo>(nullptr);
    DrawnTab blank(*tab, *doc, false);
    EXPECT_EQ(blank.InkIn(0, 160), 0); // no leader, no underline, no arrow

    DrawnTab arrow(*tab, *doc, true);
    // The middle of the tab is 10 + 120 / 2 = 70, so the arrow must have ink around there and none
    // near the left end.
    EXPECT_GT(arrow.InkIn(60, 80), 0); // in the middle of the tab
    EXPECT_EQ(arrow.InkIn(0, 55), 0);

    tab->Leader = u".";
    DrawnTab dots(*tab, *doc, false);
    EXPECT_GT(dots.InkIn(20, 120), 0);
    EXPECT_EQ(dots.InkIn(0, 10), 0);
    // Column 130, right at the tab's edge, is left out of the check.
    EXPECT_EQ(dots.InkIn(131, 160), 0);

    // With the leader gone and the arrow off, ink in the middle can only come from the underline.
    tab->Leader.clear();
    doc->Style->TextStyles()->Items(0)->Style.Include(fw::fsUnderline);
    DrawnTab underlined(*tab, *doc, false);
    EXPECT_GT(underlined.InkIn(60, 80), 0);
}

} // namespace
} // namespace folian
