/*
 * Checks how a style sheet answers drawing questions: where the next tab stop lies, which colours
 * and pens apply, and when an event handler replaces the built-in drawing. The fixture opens a
 * drawing session on a small bitmap, handlers assigned to its sheet record what they get and clear
 * doDefault, and the tests then look at the records, the sheet's fields or the pixels. The
 * underline case makes its own sheet, because the graphic interface class must be chosen before
 * the sheet exists.
 */
#include "style/fmxQXStyle.h"

#include "framework/drawing/fwBitmap.h"
#include "graphics/fmxQXGrInFM.h"

#include <gtest/gtest.h>

using namespace folian;

namespace {

// Members are initialised in the order of declaration, and Canvas needs both Sheet and Bitmap, so
// it has to stay below them.
class StyleDrawingTest : public ::testing::Test {
protected:
    fw::Owned<TQXStyle> Sheet = fw::Make<TQXStyle>(nullptr);
    fw::TBitmap Bitmap{20, 20};
    fw::Owned<TQXFMXCanvas> Canvas = Sheet->GetGraphicInterface().InitDrawing(&Bitmap.Canvas(), false);
    TQXScreenAndDevice Screen{96, 96, 96, 96, 96};

    // This body runs before the members are destroyed, so the session is closed while the sheet
    // and the bitmap still exist.
    ~StyleDrawingTest() override { Sheet->GetGraphicInterface().DoneDrawing(std::move(Canvas), false); }

    // Asks for the stop after x in paragraph style 0. The outputs start from values that the call
    // must replace, so an untouched one fails the test. A stop with its own leader or alignment
    // needs a direct call of GetNextTab.
    float NextTab(float x, float leftIndent, float rightIndent, TQXBiDiMode mode = qxbdUnspecified)
    {
        float position = -1;
        TQXUnicodeString leader = u"stale";
        TQXTabAlign align = qxtaRight;
        Sheet->GetNextTab(0, x, Screen, position, leader, align, mode, leftIndent, rightIndent, 0);
        EXPECT_EQ(leader, u"");
        EXPECT_EQ(align, qxtaLeft);
        return position;
    }
};

} // namespace

TEST_F(StyleDrawingTest, DefaultTabStopsStandOnTheGrid)
{
    EXPECT_FLOAT_EQ(NextTab(5, 20, 0), 20); // the indent comes first
    // At 96 dpi the grid steps by 48 pixels, and a stop must lie strictly beyond x: 25 goes to 48,
    // but 48 itself goes on to 96.
    EXPECT_FLOAT_EQ(NextTab(25, 0, 0), 48);
    EXPECT_FLOAT_EQ(NextTab(48, 0, 0), 96);
    EXPECT_FLOAT_EQ(NextTab(100, 0, 0), 144);
    EXPECT_FLOAT_EQ(NextTab(0, 10, 30, qxbdRightToLeft), 10); // measured from the right indent
    Sheet->ParaStyles()->Items(0)->BiDiMode = qxbdRightToLeft;
    EXPECT_FLOAT_EQ(NextTab(0, 10, 30), 10);
    // Even a zero width must give a stop ahead of x, or a tab would not advance.
    Sheet->SetDefTabWidth(0);
    EXPECT_FLOAT_EQ(NextTab(2.5f, 0, 0), 3);
}

TEST_F(StyleDrawingTest, HandlersThatClearDoDefault)
{
    int after = 0;
    Sheet->OnAfterApplyStyle = [&](TQXStyle*, TQXFMXCanvas*, int) { ++after; };
    Sheet->OnApplyStyle
        = [&](TQXStyle* sender, TQXFMXCanvas* canvas, int styleNo, PQXScreenAndDevice, bool& doDefault) {
              EXPECT_EQ(sender, Sheet.get());
              EXPECT_EQ(canvas, Canvas.get());
              EXPECT_EQ(styleNo, 3);
              EXPECT_TRUE(doDefault);
              doDefault = false;
          };
    Sheet->ApplyStyle(*Canvas, 3, qxbdUnspecified, false, false, nullptr, false, false, false, nullptr, 96);
    EXPECT_EQ(after, 0);

    // The three colour methods fire the same event and differ in the parts they name;
    // ApplyStyleColor asks for background and text in one call, not two.
    std::vector<TQXColoredParts> parts;
    Sheet->OnApplyStyleColor = [&](TQXStyle*, TQXFMXCanvas*, int, TQXTextDrawStates, TQXColoredParts applyTo, bool,
                                   TQXColorMode, bool, bool& doDefault) {
        parts.push_back(applyTo);
        doDefault = false;
    };
    Sheet->ApplyStyleColor(*Canvas, 0, {}, false, qxcmColor, false, nullptr);
    Sheet->ApplyStyleBackColor(*Canvas, 0, {}, false, qxcmColor, false, nullptr);
    Sheet->ApplyStyleTextColor(*Canvas, 0, {}, false, qxcmColor, false, nullptr);
    EXPECT_EQ(parts, (std::vector<TQXColoredParts>{{qxcpBack, qxcpText}, {qxcpBack}, {qxcpText}}));

    bool drawn = false;
    Sheet->OnDrawStyleText = [&](TQXStyle*, const TQXUnicodeString& s, TQXFMXCanvas*, int, float, float, float, float,
                                 float, float, float, int, TQXTextDrawStates, bool, bool, bool, TQXColorMode, bool,
                                 TQXBiDiMode, TQXFMXCanvas*, int, int, PQXScreenAndDevice, bool& doDefault) {
        EXPECT_EQ(s, u"abc");
        drawn = true;
        doDefault = false;
    };
    Sheet->DrawStyleText(u"abc", *Canvas, 7, 2, 0, Sheet.get(), 0, 0, 0, 10, 10, 0, 10, 0, {}, false, false, false,
        qxcmColor, false, qxbdUnspecified, Canvas.get(), -1, -1, nullptr, nullptr);
    EXPECT_TRUE(drawn);
    // The item number, offset and user data are handed over in fields of the sheet, which still
    // hold the arguments after the call.
    EXPECT_EQ(Sheet->ItemNo, 7);
    EXPECT_EQ(Sheet->OffsetInItem, 2);
    EXPECT_EQ(Sheet->QXData.Get(), Sheet.get());

    bool paraHandled = false;
    Sheet->OnDrawParaBack = [&](TQXStyle*, TQXFMXCanvas*, int paraNo, const fw::TRectF&, bool& doDefault) {
        EXPECT_EQ(paraNo, 1);
        paraHandled = true;
        doDefault = false;
    };
    Sheet->DrawParaBack(*Canvas, 1, {0, 0, 5, 5}, false, qxcmColor, false, true, nullptr);
    EXPECT_TRUE(paraHandled);
}

// DrawTextBack stores its item number only for an OnDrawTextBack handler. A handler of the colour
// event does not count, so the 9 is dropped and 5 remains.
TEST_F(StyleDrawingTest, DrawingFieldsAreSetOnlyForHandlers)
{
    Sheet->ItemNo = 5;
    Sheet->OnApplyStyleColor = [](TQXStyle*, TQXFMXCanvas*, int, TQXTextDrawStates, TQXColoredParts, bool, TQXColorMode,
                                   bool, bool& doDefault) { doDefault = false; };
    Sheet->DrawTextBack(*Canvas, 9, 0, nullptr, 0, 0, 4, 4, {}, false, qxcmColor, false, nullptr);
    EXPECT_EQ(Sheet->ItemNo, 5);
}

// The background kind decides whether a handler can suppress the fill: with qxtbkItems a cleared
// doDefault leaves the box unpainted, with qxtbkSimple it is painted all the same.
TEST_F(StyleDrawingTest, SimpleTextBackgroundsIgnoreAClearedDoDefault)
{
    Sheet->OnDrawTextBack = [](TQXStyle*, TQXFMXCanvas*, int, float, float, float, float, TQXTextDrawStates,
                                bool& doDefault) { doDefault = false; };
    // The colour event stands in for the style's background: a red brush.
    Sheet->OnApplyStyleColor = [this](TQXStyle* sender, TQXFMXCanvas* canvas, int, TQXTextDrawStates, TQXColoredParts,
                                   bool, TQXColorMode, bool, bool& doDefault) {
        sender->GetGraphicInterface().SetBrush(canvas, 0xFFFF0000, 255);
        doDefault = false;
    };
    // Ends the session before reading, so that the drawing has reached the bitmap, then opens a
    // new one. Callers must use the Canvas member afresh afterwards and keep no reference to the
    // old canvas.
    auto pixel = [this](int x, int y) {
        Sheet->GetGraphicInterface().DoneDrawing(std::move(Canvas), false);
        std::uint32_t p = Bitmap.ScanLine(y)[x];
        Canvas = Sheet->GetGraphicInterface().InitDrawing(&Bitmap.Canvas(), false);
        return p;
    };
    Sheet->SetTextBackgroundKind(qxtbkItems);
    Sheet->DrawTextBack(*Canvas, 0, 0, nullptr, 0, 0, 10, 10, {}, false, qxcmColor, false, nullptr);
    EXPECT_NE(pixel(5, 5), 0xFFFF0000u);
    EXPECT_EQ(Sheet->ItemNo, 0);
    Sheet->SetTextBackgroundKind(qxtbkSimple);
    Sheet->DrawTextBack(*Canvas, 3, 0, nullptr, 0, 0, 10, 10, {}, false, qxcmColor, false, nullptr);
    EXPECT_EQ(pixel(5, 5), 0xFFFF0000u);
    EXPECT_EQ(pixel(15, 15), 0u);
    EXPECT_EQ(Sheet->ItemNo, 3);
}

TEST_F(StyleDrawingTest, HoverSelectionAndGridColours)
{
    Sheet->SetHoverColor(0xFF0000FF);
    EXPECT_EQ(Sheet->GetHoverColor(0), 0xFF0000FFu);
    Sheet->TextStyles()->Items(0)->HoverColor = 0xFF00FF00;
    EXPECT_EQ(Sheet->GetHoverColor(0), 0xFF00FF00u);
    // The argument here is a colour, not a style number: 0 stands for none and gives the sheet's
    // blue, although style 0 is green by now.
    EXPECT_EQ(Sheet->GetHoverColorByColor(0), 0xFF0000FFu);

    // Four different numbers show which colour is picked: the first argument chooses the active or
    // inactive pair, the second the background or the text.
    Sheet->SetSelColor(1);
    Sheet->SetSelTextColor(2);
    Sheet->SetInactiveSelColor(3);
    Sheet->SetInactiveSelTextColor(4);
    EXPECT_EQ(Sheet->GetSelectionColor(true, true), 1u);
    EXPECT_EQ(Sheet->GetSelectionColor(true, false), 2u);
    EXPECT_EQ(Sheet->GetSelectionColor(false, true), 3u);
    EXPECT_EQ(Sheet->GetSelectionColor(false, false), 4u);

    fw::TAlphaColor color = 0;
    TQXPenStyle style = qxpsDot;
    Sheet->SetGridReadOnlyColor(0xFF123456);
    Sheet->GetGridAttributes(false, color, style);
    EXPECT_EQ(color, 0xFF123456u);
    EXPECT_EQ(style, qxpsClear);
    Sheet->GetGridAttributes(true, color, style);
    EXPECT_EQ(color, 0xFFD3D3D3u);
    EXPECT_EQ(style, qxpsSolid);
}

TEST_F(StyleDrawingTest, HoverSensitivity)
{
    // The sheet's hover colour is 0, and so are the style's hover properties.
    EXPECT_FALSE(Sheet->StyleHoverSensitive(4));
    Sheet->TextStyles()->Items(4)->HoverEffects = {qxheUnderline};
    EXPECT_TRUE(Sheet->StyleHoverSensitive(4));
    Sheet->TextStyles()->Items(0)->HoverBackColor = 0xFF00FF00;
    EXPECT_TRUE(Sheet->StyleHoverSensitive(0));
    // The event receives the computed answer and can overturn it both ways: style 0 turns false,
    // and style 1, without hover settings, turns true.
    Sheet->OnStyleHoverSensitive = [](TQXStyle*, int, bool& sensitive) { sensitive = !sensitive; };
    EXPECT_FALSE(Sheet->StyleHoverSensitive(0));
    EXPECT_TRUE(Sheet->StyleHoverSensitive(1));
}

namespace {

/// Fixed outline metrics: underline size 2 at -1, ascent 10.
class TMetricsGraphicInterface : public TQXFMXGraphicInterface {
    FW_CLASS(TMetricsGraphicInterface, TQXFMXGraphicInterface)

public:
    // Makes the heights independent of installed fonts. otmAscent differs from tmAscent on
    // purpose: with 12 in place of 10 a normal underline would give 15, not 13. A null potm just
    // asks for the size.
    std::uint32_t GetOutlineTextMetrics(
        TQXFMXCanvas*, std::uint32_t, TQXFMXOutlineTextmetric* potm, const fw::TTextLayout*) override
    {
        if (potm) {
            *potm = {};
            potm->otmsUnderscoreSize = 2;
            potm->otmsUnderscorePosition = -1;
            potm->otmTextMetrics.tmAscent = 10;
            potm->otmAscent = 12;
            potm->otmLineGap = 3;
        }
        return sizeof(TQXFMXOutlineTextmetric);
    }
};

} // namespace

TEST(StyleDrawing, HeightWithUnderline)
{
    // The sheet keeps the interface it was made with, so the class is set before and reset right
    // after. The factory is shared, and later sheets would otherwise get the fixed metrics too.
    QXGraphicInterfaceFactory().SetTextGraphicInterfaceClass(fw::ClassOf<TMetricsGraphicInterface>());
    auto sheet = fw::Make<TQXStyle>(nullptr);
    QXGraphicInterfaceFactory().SetTextGraphicInterfaceClass(nullptr);
    fw::TBitmap bitmap(4, 4);
    auto canvas = sheet->GetGraphicInterface().InitDrawing(&bitmap.Canvas(), false);

    TFontInfo& style = *sheet->TextStyles()->Items(0);
    struct Case {
        bool underlined;
        TQXUnderlineType type;
        float expected;
    };
    const Case cases[] = {
        {false, qxutDouble, 0}, // thick and double kinds need the underline style
        {false, qxutThickDashed, 0},
        {false, qxutDotted, 13}, // the thin kinds count all the same
        {true, qxutNormal, 13}, // 2 + 1 + 10
        {true, qxutDouble, 16}, // + 4 - 1
        {true, qxutThick, 15},
    };
    for (const Case& c : cases) {
        style.Style = c.underlined ? fw::TFontStyles{fw::fsUnderline} : fw::TFontStyles{};
        style.UnderlineType = c.type;
        EXPECT_FLOAT_EQ(sheet->GetHeightWithUnderline(*canvas, 0), c.expected) << int(c.type);
    }
    sheet->GetGraphicInterface().DoneDrawing(std::move(canvas), false);
}

TEST_F(StyleDrawingTest, TabStopsOfTheParagraph)
{
    TQXTabInfos& tabs = *Sheet->ParaStyles()->Items(0)->Tabs();
    TQXTabInfo* first = tabs.Add();
    first->SetPosition(100);
    TQXTabInfo* second = tabs.Add();
    second->SetPosition(200);
    second->Leader = u".";
    second->Align = qxtaRight;

    float position = 0;
    TQXUnicodeString leader;
    TQXTabAlign align = qxtaLeft;
    Sheet->GetNextTab(0, 150, Screen, position, leader, align, qxbdUnspecified, 0, 0, 0);
    EXPECT_FLOAT_EQ(position, 200);
    EXPECT_EQ(leader, u".");
    EXPECT_EQ(align, qxtaRight);

    tabs.Delete(1);
    EXPECT_FLOAT_EQ(NextTab(10, 50, 0), 50); // the indent works as a stop before the one at 100
    EXPECT_FLOAT_EQ(NextTab(120, 0, 0), 144); // beyond the last stop: the default grid
    EXPECT_FLOAT_EQ(NextTab(120, 110, 0), 144); // the indent is behind: the grid
    EXPECT_FLOAT_EQ(NextTab(120, 130, 0), 130); // the indent lies ahead, beyond the last stop

    // Stops in twips on a 600 dpi device.
    Sheet->SetUnits(qxstuTwips);
    // Set after the units, so 720 counts as twips: half an inch, which is 300 pixels at the
    // printer's 600 dpi and would be 48 at 96 dpi.
    first->SetPosition(720);
    TQXScreenAndDevice printer{96, 96, 600, 600, 96};
    Sheet->GetNextTab(0, 100, printer, position, leader, align, qxbdUnspecified, 0, 0, 0);
    EXPECT_FLOAT_EQ(position, 300);
}
