// Minimal widths: a wrapping section is its widest item plus its indents, a section that may not wrap is
// its items side by side, with aligned tabs taking back the text after them; list markers, floating boxes,
// hanging indents and hidden sections.
#include "formatting/FormattedTestData.h"
#include "framework/drawing/fwBitmap.h"
#include "graphics/fmxQXGrIn.h"
#include "items/fmxQXItem.Rect.h"
#include "items/fmxQXItem.Tab.h"
#include "items/fmxQXItemTypes.h"
#include "items/fmxQXMarker.h"
#include "style/fmxQXStyle.ListStyles.h"
#include "style/fmxQXStyle.ParaStyles.h"
#include "style/fmxQXStyle.TextStyles.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <utility>
#include <vector>

namespace folian {
namespace {

using testing::TestFormattedData;

class MinWidth : public ::testing::Test {
protected:
    fw::Owned<TestFormattedData> Doc = fw::Make<TestFormattedData>();
    fw::TBitmap Bitmap{300, 100};
    TQXGraphicInterface& Gi = Doc->Style->GetGraphicInterface();
    fw::Owned<TQXFMXCanvas> Canvas = Gi.InitDrawing(&Bitmap.Canvas(), true);
    TCustomQXParaInfo& Para = *Doc->Style->ParaStyles()->Items(0);

    ~MinWidth() override { Gi.DoneDrawing(std::move(Canvas), true); }

    /// A non-text item exactly `width` wide.
    static fw::Owned<TQXDefinedRectItemInfo> MakeBox(TestFormattedData& doc, TQXStyleLength width)
    {
        auto box = fw::Make<TQXDefinedRectItemInfo>(&doc);
        box->StyleNo = qxikPicture;
        box->Spacing = 0;
        box->ContentWidth = width;
        return box;
    }
    int AddBox(TQXStyleLength width, bool newPara, bool floating = false)
    {
        auto box = MakeBox(*Doc, width);
        box->ContentHeight = 10;
        box->VAlign = floating ? qxvaLeft : qxvaBaseline;
        if (!newPara)
            box->ItemOptions.Include(qxioSameAsPrev);
        return Doc->Items()->AddObject(u"", std::move(box));
    }
    int AddTab()
    {
        auto tab = fw::Make<TQXTabItemInfo>(Doc.get());
        tab->ItemOptions.Include(qxioSameAsPrev);
        return Doc->Items()->AddObject(u"", std::move(tab));
    }
    float Measure(const TQXUnicodeString& s)
    {
        Doc->Style->TextStyles()->Items(0)->Apply(
            *Canvas, qxbdUnspecified, true, true, nullptr, false, false, false, nullptr, *Doc->Style, 96.f);
        return Gi.TextWidth(Canvas.get(), s, false, false);
    }
    float Section(int itemNo)
    {
        int first = -1;
        return Doc->CalculateParaSectionMinWidth(itemNo, first, nullptr, Canvas.get());
    }
};

TEST_F(MinWidth, WrappingSectionTakesItsWidestItemNoWrapSectionAllItems)
{
    Para.LeftIndent = 10;
    Para.RightIndent = 5;
    Para.FirstIndent = -20;
    AddBox(30, true);
    AddBox(50, false);
    // A hanging first-line indent never makes the indent part of a wrapping section negative...
    EXPECT_FLOAT_EQ(Section(0), 15 + 50);
    EXPECT_FLOAT_EQ(Doc->CalculateParaSectionMinWidthDef(1), 15 + 50);
    // ...but narrows a section that may not wrap.
    Para.Options.Include(qxpaoNoWrap);
    EXPECT_FLOAT_EQ(Section(1), 15 - 20 + 80);
    EXPECT_FLOAT_EQ(Doc->CalculateMinLineWidth(0, nullptr, Canvas.get()), 80 - 20);

    // The document is as wide as its widest section; a section of a second paragraph counts too.
    Para.Options.Exclude(qxpaoNoWrap);
    AddBox(120, true);
    EXPECT_FLOAT_EQ(Doc->CalculateMinDocWidthPlus(0, nullptr, Canvas.get()), 15 + 120);
    EXPECT_FLOAT_EQ(Doc->CalculateParaSectionsMinWidthDef(0, 1), 15 + 50);
    EXPECT_FLOAT_EQ(Doc->CalculateMinItemsWidthPlusEx(0, 0), 15 + 30);
    EXPECT_FLOAT_EQ(Doc->CalculateMinItemsWidthPlusEx(1, 2), 15 + 120);
    EXPECT_FLOAT_EQ(Doc->CalculateParaSectionsMinWidthDef(2, 1), 0);

    // Equal screen and device resolutions measure as the screen does.
    TQXScreenAndDevice sad;
    sad.ppixScreen = sad.ppiyScreen = sad.ppixDevice = sad.ppiyDevice = sad.ppiDocument = 96;
    EXPECT_FLOAT_EQ(
        Doc->CalculateMinDocWidthPlus(0, &sad, Canvas.get()), Doc->CalculateMinDocWidthPlus(0, nullptr, Canvas.get()));
}

TEST_F(MinWidth, AlignedTabTakesBackTheTextAfterItUpToItsOwnWidth)
{
    Para.Options.Include(qxpaoNoWrap);
    auto* stop = Para.Tabs()->Add();
    stop->SetPosition(100);
    Doc->AddText(u"ab");
    AddTab();
    Doc->AddText(u"xyz", false);
    const float before = Measure(u"ab");
    const float after = Measure(u"xyz");
    ASSERT_LT(before + after, 100);

    struct Case {
        TQXTabAlign Align;
        float Expected;
    };
    for (const Case& c : {Case{qxtaRight, 100}, Case{qxtaDecimal, 100}, Case{qxtaCenter, 100 + after / 2},
             Case{qxtaLeft, 100 + after}}) {
        SCOPED_TRACE(int(c.Align));
        stop->Align = c.Align;
        EXPECT_NEAR(Section(0), c.Expected, 0.01);
    }
    // Without a canvas from the caller the document measures on its own formatting canvas.
    fw::TBitmap own{50, 50};
    Doc->Canvas = &own.Canvas();
    EXPECT_NEAR(Doc->CalculateParaSectionMinWidthDef(2), 100 + after, 0.01);
    Doc->Canvas = nullptr;

    // A tab narrower than the text after it gives back no more than its own width.
    stop->SetPosition(fw::Round(before) + 2);
    stop->Align = qxtaRight;
    const float tabWidth = float(fw::Round(before) + 2) - before;
    EXPECT_NEAR(Section(0), before + tabWidth + after - tabWidth, 0.01);
}

TEST_F(MinWidth, ListMarkerSharesTheLineOfTheItemAfterIt)
{
    auto* list = Doc->Style->ListStyles()->Add();
    auto* level = list->Levels()->Add();
    level->MarkerIndent = 10;
    level->LeftIndent = 24;
    Para.FirstIndent = 30; // a list paragraph ignores it
    auto marker = fw::Make<TQXMarkerItemInfo>(Doc.get());
    marker->ListNo = 0;
    marker->Level = 0;
    Doc->Items()->AddObject(u"", std::move(marker));
    AddBox(40, false);
    const float markerWidth = Doc->GetItem(0)->GetMinWidth(nullptr, Canvas.get(), Doc.get());
    ASSERT_GT(markerWidth, 0);
    int first = -1;
    const float indents = Doc->GetMaxIndent(0, first, nullptr, Canvas.get(), false);

    EXPECT_FLOAT_EQ(Section(0), indents + 40);
    EXPECT_FLOAT_EQ(Doc->CalculateMinLineWidth(0, nullptr, Canvas.get()), 40 + markerWidth);
    EXPECT_FLOAT_EQ(Doc->CalculateMinItemWidthWrap(1, nullptr, Canvas.get(), false, true), 40);
}

TEST_F(MinWidth, FloatingBoxCountsAsTheLargerOfItselfAndTheLine)
{
    Para.Options.Include(qxpaoNoWrap);
    AddBox(30, true);
    const int floating = AddBox(100, false, true);
    EXPECT_FLOAT_EQ(Section(0), 100);
    EXPECT_FLOAT_EQ(Doc->CalculateMinItemsWidthNoWrap(0, 1, nullptr, Canvas.get(), true, false), 30);
    EXPECT_FLOAT_EQ(Doc->CalculateMinLineWidth(0, nullptr, Canvas.get()), 30);
    static_cast<TQXDefinedRectItemInfo*>(Doc->GetItem(floating))->ContentWidth = 10;
    EXPECT_FLOAT_EQ(Section(0), 30);
}

TEST_F(MinWidth, HiddenItemsAddNothingAndForgetTheirRecords)
{
    AddBox(30, true);
    const int hiddenInLine = AddBox(200, false);
    AddBox(20, false);
    const int hiddenPara = AddBox(300, true);
    for (int i : {hiddenInLine, hiddenPara}) {
        static_cast<TQXDefinedRectItemInfo*>(Doc->GetItem(i))->Hidden = true;
        Doc->GetItem(i)->DrawItemNo = 3;
    }
    Para.Options.Include(qxpaoNoWrap);
    EXPECT_FLOAT_EQ(Doc->CalculateMinDocWidthPlus(0, nullptr, Canvas.get()), 30 + 20);
    EXPECT_EQ(Doc->GetItem(hiddenInLine)->DrawItemNo, -1);
    int first = -1;
    EXPECT_FLOAT_EQ(Doc->CalculateEmptyParaSectionWidth(hiddenPara, first, nullptr, Canvas.get(), false), 0);
    Para.Options.Exclude(qxpaoNoWrap);
    Para.LeftIndent = 7;
    EXPECT_FLOAT_EQ(Doc->CalculateMinDocWidthPlus(0, nullptr, Canvas.get()), 7 + 30);
    EXPECT_FLOAT_EQ(Doc->CalculateMinItemsWidthPlusEx(hiddenPara, hiddenPara), 0);
    Para.LeftIndent = 0;

    // Inserting into a wrapping paragraph adds the item alone; hidden items add nothing.
    auto box = MakeBox(*Doc, 25);
    EXPECT_FLOAT_EQ(Doc->CalculateMinWidthAfterInsert(*box, 0), 25);
    box->Hidden = true;
    EXPECT_FLOAT_EQ(Doc->CalculateMinWidthAfterInsert(*box, 0), 0);
    Para.Options.Include(qxpaoNoWrap);
    box->Hidden = false;
    EXPECT_FLOAT_EQ(Doc->CalculateMinWidthAfterInsert(*box, 0), 25 + 30 + 20);
}

TEST_F(MinWidth, EveryWalkMeasuresASectionWithTheIndentsOfItsOwnParagraph)
{
    // Long list paragraphs of many lines at two levels, beside plain paragraphs of another style: a walk
    // that carries the paragraph along must measure each section as a lookup from that section alone does.
    auto* list = Doc->Style->ListStyles()->Add();
    for (const auto& [markerIndent, leftIndent] : {std::pair{10, 24}, std::pair{40, 60}}) {
        auto* level = list->Levels()->Add();
        level->MarkerIndent = markerIndent;
        level->LeftIndent = leftIndent;
    }
    auto* wide = Doc->Style->ParaStyles()->Add();
    wide->LeftIndent = 15;
    wide->RightIndent = 50;

    enum Start { Para, Line, Same };
    auto add = [&](int paraNo, Start start, TQXStyleLength width) {
        const int i = AddBox(width, start != Same);
        Doc->GetItem(i)->ParaNo = paraNo;
        if (start == Line)
            Doc->GetItem(i)->SetBR(true);
        return i;
    };
    auto addMarker = [&](int paraNo, int levelNo) {
        auto marker = fw::Make<TQXMarkerItemInfo>(Doc.get());
        marker->ListNo = 0;
        marker->Level = levelNo;
        marker->ParaNo = paraNo;
        Doc->Items()->AddObject(u"", std::move(marker));
    };
    addMarker(0, 0);
    add(0, Same, 40);
    for (int line = 0; line < 12; ++line)
        add(0, Line, 20 + (line * 37) % 90);
    add(1, Para, 20);
    add(1, Line, 70);
    addMarker(1, 1);
    add(1, Same, 10);
    add(1, Line, 25);
    static_cast<TQXDefinedRectItemInfo*>(Doc->GetItem(add(1, Same, 500)))->Hidden = true;
    add(1, Same, 5);
    for (int line = 0; line < 8; ++line)
        add(1, Line, 15 + (line * 23) % 60);
    add(0, Para, 100);
    add(0, Line, 5);

    fw::TBitmap own{50, 50};
    Doc->Canvas = &own.Canvas();
    ASSERT_GT(Doc->GetItem(0)->GetMinWidth(nullptr, Canvas.get(), Doc.get()), 0);

    struct Span {
        int First = 0;
        int Last = 0;
        float Width = 0; ///< Looked up from nothing but the section.
    };
    std::vector<Span> sections;
    for (int i = 0; i < Doc->GetItemCount(); ++i)
        if (!Doc->IsHidden(i) && Doc->IsFromNewLineEx(i)) {
            Span& section = sections.emplace_back();
            Doc->ExpandToParaSectionEx(i, i, section.First, section.Last);
            section.Width = Doc->CalculateParaSectionMinWidthDef(i);
        }
    ASSERT_EQ(sections.size(), 27u);
    // Each range from one section to another imposes the widest of them; the document from a section on,
    // the widest of the rest.
    for (size_t a = 0; a < sections.size(); ++a) {
        float expected = 0;
        for (size_t b = a; b < sections.size(); ++b) {
            SCOPED_TRACE(::testing::Message() << "sections " << a << " to " << b);
            expected = std::max(expected, sections[b].Width);
            EXPECT_FLOAT_EQ(Doc->CalculateMinItemsWidthPlusEx(sections[a].First, sections[b].Last), expected);
            EXPECT_FLOAT_EQ(Doc->CalculateParaSectionsMinWidthDef(sections[a].First, sections[b].Last), expected);
        }
        SCOPED_TRACE(::testing::Message() << "document from section " << a);
        EXPECT_FLOAT_EQ(Doc->CalculateMinDocWidthPlus(sections[a].First, nullptr, nullptr), expected);
    }
    Doc->Canvas = nullptr;
}

} // namespace
} // namespace folian
