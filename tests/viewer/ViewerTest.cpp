// A viewer made, given a style sheet and a document, formatted, scrolled and painted on the headless host.

#include "ViewerFixture.h"

#include "framework/drawing/fwBitmap.h"

namespace folian::testing {
namespace {

TEST_F(ViewerTest, NewViewerHasItsDefaults)
{
    auto viewer = fw::Make<TFolian>();
    EXPECT_EQ(viewer->Width(), 100);
    EXPECT_EQ(viewer->Height(), 40);
    EXPECT_EQ(viewer->LeftMargin, 5);
    EXPECT_EQ(viewer->RightMargin, 5);
    EXPECT_EQ(viewer->TopMargin, 5);
    EXPECT_EQ(viewer->BottomMargin, 5);
    // Color() returns the stored value, 0 when nothing is set, while GetColor() resolves it to the
    // colour in use, here opaque white.
    EXPECT_EQ(viewer->Color(), 0u);
    EXPECT_EQ(viewer->GetColor(), 0xFFFFFFFFu);
    EXPECT_TRUE(viewer->Options().Has(qxoFormatInvalidate));
    EXPECT_TRUE(viewer->Flags.Has(qxflRoot));
    EXPECT_EQ(viewer->QXData()->GetParentControl(), viewer.get());
    EXPECT_NE(viewer->QXData()->GetRootProperties(), nullptr);
    const TCustomQXDocumentArea& area = *viewer->DocumentArea();
    EXPECT_FALSE(area.HitTest());
    EXPECT_FALSE(area.Stored);
    EXPECT_TRUE(area.Locked);
}

TEST_F(ViewerTest, WithoutStyleSheetPaintsTheNotice)
{
    Viewer->SetBounds(0, 0, 400, 120);
    fw::TBitmap bitmap = Render();
    // The notice is black text on the white background, in two lines at the top left.
    int dark = 0, darkBelowFirstLine = 0;
    for (int y = 0; y < 120; ++y)
        for (int x = 0; x < 400; ++x)
            if ((bitmap.Pixel(x, y) & 0xFF) < 0x80) {
                ++dark;
                // Rows beyond 18 are counted apart, because the total alone could be reached by a
                // single line of text.
                darkBelowFirstLine += y > 18;
            }
    EXPECT_GT(dark, 100);
    EXPECT_GT(darkBelowFirstLine, 50);
    EXPECT_EQ(bitmap.Pixel(300, 90), 0xFFFFFFFFu);
}

TEST_F(ViewerTest, AssigningStyleSheetDoesNotFormatAndFreeingItClearsIt)
{
    Viewer->SetStyle(Style.get());
    // The viewer waits for an explicit Format, so a style can be assigned before the document is
    // filled.
    EXPECT_EQ(Formats, 0);
    EXPECT_EQ(Viewer->QXData()->GetQXStyle(), Style.get());
    // The fixture owns the style sheet and the viewer only refers to it. The viewer must drop the
    // reference when the style is freed, or it would be left with a dangling pointer.
    Style.reset();
    EXPECT_EQ(Viewer->Style(), nullptr);
}

TEST_F(ViewerTest, WideningReformatsOnceHeighteningNot)
{
    Viewer->SetStyle(Style.get());
    Viewer->SetBounds(0, 0, 200, 100);
    AddLines(5);
    // Counting starts here, so nothing done during the setup can affect the numbers below.
    Formats = 0;
    Viewer->Format();
    ASSERT_EQ(Formats, 1);
    EXPECT_GT(Viewer->GetAreaHeight(), 0);

    // Line breaks depend on the width alone. A new height leaves the layout as it is, a new width
    // formats once, and setting the same width again does nothing.
    Viewer->SetHeight(150);
    EXPECT_EQ(Formats, 1);
    Viewer->SetWidth(250);
    EXPECT_EQ(Formats, 2);
    Viewer->SetWidth(250);
    EXPECT_EQ(Formats, 2);
}

TEST_F(ViewerTest, ScrollKeysMoveTheView)
{
    Viewer->SetStyle(Style.get());
    Viewer->SetBounds(0, 0, 300, 400);
    AddLines(200);
    Viewer->Format();
    Viewer->SetFocus();
    // The document must be much longer than a page, or the key presses would be stopped at its end
    // and the distances would not show.
    ASSERT_GT(Viewer->GetVScrollMax(), 1000);
    // A page key moves by three quarters of the visible height, so some lines stay in view for
    // orientation.
    const float page = Viewer->ClientHeight() * 3 / 4;

    Driver.Press(fw::vk::Next);
    EXPECT_EQ(Viewer->GetVPos(), fw::Round(page));
    Driver.Press(fw::vk::Down);
    EXPECT_EQ(Viewer->GetVPos(), fw::Round(page) + 10);
    Driver.Press(fw::vk::Prior);
    // Page up takes back exactly one page, which leaves the 10 of the Down key.
    EXPECT_EQ(Viewer->GetVPos(), 10);
    Driver.Press(fw::vk::End);
    EXPECT_EQ(Viewer->GetVPos(), Viewer->GetVScrollMax());
    Driver.Press(fw::vk::Home);
    EXPECT_EQ(Viewer->GetVPos(), 0);

    // Positions outside the range are moved to its nearer end: -5 becomes 0 and a million becomes
    // the maximum.
    Viewer->ScrollToPosition(-5, false);
    EXPECT_EQ(Viewer->GetVPos(), 0);
    Viewer->ScrollToPosition(1e6f, false);
    EXPECT_EQ(Viewer->GetVPos(), Viewer->GetVScrollMax());
    Viewer->NoVScroll = true;
    // The view stands at the end of the document here, so the result 0 shows that the setting not
    // only refuses 100 but brings the view back to the top.
    Viewer->SetVPos(100, true);
    EXPECT_EQ(Viewer->GetVPos(), 0);
}

TEST_F(ViewerTest, PageDownInA400HighViewportMoves300)
{
    Viewer->SetStyle(Style.get());
    Viewer->SetShowScrollBars(false);
    Viewer->SetShowScrollBars(true);
    // Of the 416 units 400 remain for the document, and three quarters of that is the 300 expected
    // below.
    Viewer->SetBounds(0, 0, 300, 416);
    AddLines(200);
    Viewer->Format();
    Viewer->SetFocus();
    ASSERT_EQ(Viewer->ClientHeight(), 400);
    Driver.Press(fw::vk::Next);
    EXPECT_EQ(Viewer->GetVPos(), 300);
}

TEST_F(ViewerTest, VerticalAlignmentPlacesAShortDocument)
{
    Viewer->SetStyle(Style.get());
    Viewer->SetBounds(0, 0, 300, 316);
    ASSERT_EQ(Viewer->ClientHeight(), 300);
    Viewer->VAlign = tlCenter;
    AddLines(1);
    Viewer->Format();
    TFolianQXData& data = *Viewer->QXData();
    // The height is set by hand after Format, so that the arithmetic can be checked with round
    // numbers. Centred, 100 in a view of 300 leaves (300 - 100) / 2 = 100 above.
    data.DocumentHeight = 100;
    EXPECT_EQ(data.GetQXDataExtraVOffs(), 100);
    // At scroll position 0 the offset is the negated extra space, since the document is pushed
    // down instead of scrolled up.
    EXPECT_EQ(data.GetVOffs(), -100);
    Viewer->VAlign = tlBottom;
    // At the bottom all the free space, 300 - 100 = 200, lies above the document.
    EXPECT_EQ(data.GetQXDataExtraVOffs(), 200);
    data.DocumentHeight = 1000;
    // A document taller than the view has no free space. The result stays at 0 and does not become
    // 300 - 1000 = -700.
    EXPECT_EQ(data.GetQXDataExtraVOffs(), 0);
    Viewer->VAlign = tlTop;
    data.DocumentHeight = 100;
    EXPECT_EQ(data.GetQXDataExtraVOffs(), 0);
}

TEST_F(ViewerTest, FormattedDocumentPaintsItsText)
{
    Viewer->SetStyle(Style.get());
    Viewer->SetBounds(10, 10, 300, 120);
    Viewer->AddNL(u"Hello, viewer", 0, 0);
    Viewer->AddNL(u"A second paragraph of the small document.", 0, 0);
    Viewer->Format();
    fw::TBitmap bitmap = Render();
    int dark = 0;
    // The rows are those of the viewer, which starts at 10 on the form. The columns stop 20 short
    // of its right edge, so whatever stands there is not counted as text.
    for (int y = 10; y < 130; ++y)
        for (int x = 10; x < 290; ++x)
            dark += (bitmap.Pixel(x, y) & 0xFF) < 0x80;
    EXPECT_GT(dark, 100);
}

TEST_F(ViewerTest, SettingsByNumberRoundTripAndRefuseStrangers)
{
    Viewer->SetStyle(Style.get());
    // The colour has its top bit set and becomes negative as an int, so this entry also checks
    // that no bit is lost on the way.
    const std::pair<TQXIntProperty, int> ints[] = {{qxipLeftMargin, 12}, {qxipBottomMargin, 7}, {qxipMaxTextWidth, 300},
        {qxipColor, static_cast<int>(0xFF102030)}, {qxipBiDiMode, qxbdRightToLeft}, {qxipDPUnits, qxuMillimeters},
        {qxipDPFacingPages, 1}, {qxipBackgroundStyle, bsTiled}};
    for (auto [prop, value] : ints) {
        Viewer->SetIntProperty(prop, value);
        EXPECT_EQ(Viewer->GetIntProperty(prop), value) << prop;
    }
    EXPECT_EQ(Formats, 0) << "a direction set by number does not format";

    // Only the low byte, 0x77, names the style. As it is unknown the old value is kept, and so is
    // the direction when 9 is given below.
    Viewer->SetIntProperty(qxipBackgroundStyle, 0x0177); // no such style in the low byte
    EXPECT_EQ(Viewer->GetIntProperty(qxipBackgroundStyle), bsTiled);
    Viewer->SetIntProperty(qxipBiDiMode, 9);
    EXPECT_EQ(Viewer->BiDiMode(), qxbdRightToLeft);

    auto fresh = fw::Make<TFolian>();
    // These values are exact in binary floating point, so they can be compared without a
    // tolerance.
    EXPECT_EQ(fresh->GetFloatProperty(qxfpDPLeftMargin), 1.25);
    EXPECT_EQ(fresh->GetFloatProperty(qxfpDPFooterY), 0.5);
    EXPECT_EQ(fresh->GetIntProperty(qxipDPOrientation), 0);
    EXPECT_EQ(fresh->GetStrProperty(qxspDPTitle), u"");
    fresh->SetStrProperty(qxspDPTitle, u"Report");
    fresh->SetFloatProperty(qxfpDPTopMargin, 2.5);
    EXPECT_EQ(fresh->GetStrProperty(qxspDPTitle), u"Report");
    EXPECT_EQ(fresh->GetFloatProperty(qxfpDPTopMargin), 2.5);
}

} // namespace
} // namespace folian::testing
