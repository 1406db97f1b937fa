// Line starts over hand-laid records: right, centre and decimal tabs resolved once their text is known, the
// indents of list and right-to-left paragraphs, and floating boxes placed side by side or below each other.
#include "formatting/FormattedTestData.h"
#include "framework/core/fwStrUtils.h"
#include "framework/drawing/fwBitmap.h"
#include "graphics/fmxQXFontCache.h"
#include "graphics/fmxQXGrIn.h"
#include "items/fmxQXItem.Rect.h"
#include "items/fmxQXItem.Tab.h"
#include "items/fmxQXMarker.h"
#include "style/fmxQXStyle.ListStyles.h"
#include "style/fmxQXStyle.ParaStyles.h"

#include <gtest/gtest.h>

namespace folian {
namespace {

using testing::TestFormattedData;

class LineStart : public ::testing::Test {
protected:
    fw::Owned<TestFormattedData> Doc = fw::Make<TestFormattedData>();
    fw::TBitmap Bitmap{300, 100};
    TQXGraphicInterface& Gi = Doc->Style->GetGraphicInterface();
    fw::Owned<TQXFMXCanvas> Canvas = Gi.InitDrawing(&Bitmap.Canvas(), true);
    fw::Owned<TQXFontInfoCache> Cache = fw::Make<TQXFontInfoCacheLowResource>(*Doc->Style, *Canvas, false, false, 96.f);
    TQXScreenAndDevice Sad;
    TQXFormatParams Params;

    LineStart()
    {
        Sad.ppixScreen = Sad.ppiyScreen = Sad.ppixDevice = Sad.ppiyDevice = Sad.ppiDocument = 96;
        Params.LineWidth = 200;
        Params.FontInfoCache = Cache.get();
        Params.FormatCanvas = Canvas.get();
    }
    ~LineStart() override
    {
        Cache.reset();
        Gi.DoneDrawing(std::move(Canvas), true);
    }

    float Measure(const TQXUnicodeString& s) { return Gi.TextWidth(Canvas.get(), s, false, false); }

    /// A tab at x 0 followed by `text`, laid as the text loop leaves them: the tab pending and 0 wide.
    void TabThen(TQXTabAlign align, const TQXUnicodeString& text)
    {
        Doc->DrawItems.Clear();
        Doc->Clear();
        auto tab = fw::Make<TQXTabItemInfo>(Doc.get());
        const int tabNo = Doc->Items()->AddObject(u"", std::move(tab));
        const int textNo = Doc->AddText(text, false);
        auto tabRecord = fw::Make<TQXDrawLineInfo>(0.f, 0.f, 0.f, 20.f, tabNo, true);
        Doc->DrawItems.Add(std::move(tabRecord));
        auto textRecord = fw::Make<TQXDrawLineInfo>(0.f, 0.f, Measure(text), 20.f, textNo, false);
        textRecord->Offs = 1;
        textRecord->TextLength = int(text.size());
        Doc->DrawItems.Add(std::move(textRecord));
        Params.LastDrawItem = 2;
        Params.LastTabDrawItemNo = 0;
        Params.LastTabAlign = align;
        Params.LastTabPosition = 100;
        Params.X = Measure(text);
    }
};

TEST_F(LineStart, PendingTabsPutTheirTextAtTheStop)
{
    TabThen(qxtaRight, u"123");
    Doc->UpdateLastTab(Params, Sad);
    EXPECT_FLOAT_EQ(Doc->DrawItems[1]->Left + Doc->DrawItems[1]->Width, 100);
    EXPECT_FLOAT_EQ(Doc->DrawItems[0]->Width, Doc->DrawItems[1]->Left);
    EXPECT_EQ(Params.LastTabDrawItemNo, -1);
    EXPECT_FLOAT_EQ(Params.X, 100);

    // The leading edge of "." of 12.50 is on the stop.
    TabThen(qxtaDecimal, u"12.50");
    Doc->UpdateLastTab(Params, Sad);
    EXPECT_NEAR(Doc->DrawItems[1]->Left + Measure(u"12"), 100, 0.01);

    // Without a separator a decimal tab is a right tab.
    TabThen(qxtaDecimal, u"1250");
    Doc->UpdateLastTab(Params, Sad);
    EXPECT_FLOAT_EQ(Doc->DrawItems[1]->Left + Doc->DrawItems[1]->Width, 100);

    // A centre tab centres its text on the stop; text wider than the room moves nothing.
    TabThen(qxtaCenter, u"abcd");
    Doc->UpdateLastTab(Params, Sad);
    EXPECT_NEAR(Doc->DrawItems[1]->Left + Doc->DrawItems[1]->Width / 2, 100, 0.01);
    TabThen(qxtaRight, u"a very long piece of text that passes the stop");
    Doc->UpdateLastTab(Params, Sad);
    EXPECT_FLOAT_EQ(Doc->DrawItems[1]->Left, 0);
}

TEST_F(LineStart, DecimalSeparatorFollowsADigitOrIsTheLocaleOne)
{
    struct Case {
        const char16_t* text;
        int offs; ///< 0: none.
    };
    const Case cases[] = {{u"12.50", 3}, {u"a,b 3,5", 6}, {u"x.y", 2}, {u"none", 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(fw::UnicodeToUtf8(c.text));
        TabThen(qxtaDecimal, c.text);
        int d = -1;
        int o = 0;
        const bool found = Doc->FindDecimalSeparator(0, 1, d, o);
        EXPECT_EQ(found, c.offs != 0);
        if (found) {
            EXPECT_EQ(d, 1);
            EXPECT_EQ(o, c.offs);
        }
    }
}

TEST_F(LineStart, ListAndRightToLeftParagraphsTakeTheListIndentOnTheirStartSide)
{
    auto& para = *Doc->Style->ParaStyles()->Items(0);
    para.LeftIndent = 5;
    para.RightIndent = 7;
    para.FirstIndent = 11;

    Doc->AddText(u"plain");
    int first = -1;
    int l = 0;
    int r = 0;
    int f = 0;
    Doc->GetIndents(0, true, first, l, r, f);
    EXPECT_EQ(first, 0);
    EXPECT_EQ(std::tuple(l, r, f), std::tuple(5, 7, 11));
    first = -1;
    Doc->GetIndents(0, false, first, l, r, f);
    EXPECT_EQ(std::tuple(l, r, f), std::tuple(5, 7, 0));

    // A list paragraph: the marker indent at its start, the level's left indent after a line break.
    auto* list = Doc->Style->ListStyles()->Add();
    auto* level = list->Levels()->Add();
    level->MarkerIndent = 20;
    level->LeftIndent = 40;
    Doc->Clear();
    auto marker = fw::Make<TQXMarkerItemInfo>(Doc.get());
    marker->ListNo = 0;
    marker->Level = 0;
    Doc->Items()->AddObject(u"", std::move(marker));
    Doc->AddText(u"item", false);
    const int afterBreak = Doc->AddText(u"more", true);
    Doc->GetItem(afterBreak)->ItemOptions.Include(qxioBR);
    for (bool rtl : {false, true}) {
        SCOPED_TRACE(rtl);
        para.BiDiMode = rtl ? qxbdRightToLeft : qxbdLeftToRight;
        first = -1;
        Doc->GetIndents(1, true, first, l, r, f);
        EXPECT_EQ(first, 0);
        EXPECT_EQ(std::tuple(l, r, f), rtl ? std::tuple(5, 20, 0) : std::tuple(20, 7, 0));
        first = -1;
        Doc->GetIndents(afterBreak, true, first, l, r, f);
        EXPECT_EQ(std::tuple(l, r), rtl ? std::tuple(5, 40) : std::tuple(40, 7));
    }
    EXPECT_EQ(Doc->GetListLevelForItem(afterBreak), level);
}

TEST_F(LineStart, FloatingBoxesShareAGapOrGoBelow)
{
    // Boxes of about 100 x 50 in a 250-pixel line: the second fits beside the first, the third goes below.
    Params.UnadjustedLeftIndent = 0;
    Params.UnadjustedRightSide = 250;
    float expectedLeft[] = {0, 0, 0};
    float expectedTop[] = {0, 0, 0};
    for (int k = 0; k < 3; ++k) {
        if (k > 0) {
            const auto& firstBox = static_cast<TQXFloatingDrawLineInfo&>(*Doc->DrawItems[0]);
            expectedLeft[1] = firstBox.FloatWidth;
            expectedTop[2] = firstBox.FloatHeight + 1; // below a box means past its bottom row
        }
        auto box = fw::Make<TQXDefinedRectItemInfo>(Doc.get());
        box->VAlign = qxvaLeft;
        box->ContentWidth = 100;
        box->ContentHeight = 50;
        const int itemNo = Doc->Items()->AddObject(u"", std::move(box));
        Doc->DrawItems.Add(fw::Make<TQXFloatingDrawLineInfo>());
        Doc->DrawItems[k]->ItemNo = itemNo;
        float y = 0;
        Doc->FormatAddFloating(Params, Sad, k, y);
        auto& f = static_cast<TQXFloatingDrawLineInfo&>(*Doc->DrawItems[k]);
        SCOPED_TRACE(k);
        EXPECT_FLOAT_EQ(f.FloatLeft, expectedLeft[k]);
        EXPECT_FLOAT_EQ(f.FloatTop, expectedTop[k]);
        EXPECT_FLOAT_EQ(y, expectedTop[k]);
    }
    EXPECT_EQ(Params.FloatingDrawItems->Count(), 3);
    EXPECT_EQ(Params.FloatingDrawItemsInThisParaSection->Count(), 3);

    // A right box clings to the right end of its gap.
    auto box = fw::Make<TQXDefinedRectItemInfo>(Doc.get());
    box->VAlign = qxvaRight;
    box->ContentWidth = 40;
    box->ContentHeight = 10;
    const int itemNo = Doc->Items()->AddObject(u"", std::move(box));
    Doc->DrawItems.Add(fw::Make<TQXFloatingDrawLineInfo>());
    Doc->DrawItems[3]->ItemNo = itemNo;
    float y = 0;
    Doc->FormatAddFloating(Params, Sad, 3, y);
    auto& f = static_cast<TQXFloatingDrawLineInfo&>(*Doc->DrawItems[3]);
    EXPECT_FLOAT_EQ(f.FloatLeft + f.FloatWidth, 250);
    EXPECT_EQ(f.FloatType, qxdifRight);
}

} // namespace
} // namespace folian
