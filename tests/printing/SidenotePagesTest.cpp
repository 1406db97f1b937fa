// Boxes of sidenotes and text boxes placed on the printed pages of the main document.

#include "PrintComponentFixture.h"

#include "document/fmxQXNote.h"
#include "document/fmxQXSidenote.h"

namespace folian::testing {
namespace {

class SidenotePagesTest : public PrintComponentTest {
protected:
    /// A text box in a paragraph of its own, holding `lines` lines.
    TQXTextBoxItemInfo& AddBox(int lines = 1)
    {
        auto note = QXCreateNoteEx(fw::ClassOf<TQXTextBoxItemInfo>(), Viewer->QXData(), 0, 0, false);
        for (int i = 0; i < lines; ++i)
            note->Document()->AddNL(u"Box", 0, 0);
        note->SetSameAsPrev(false);
        auto& box = static_cast<TQXTextBoxItemInfo&>(*note);
        Viewer->AddItem(u"", std::move(note));
        return box;
    }

    /// The boxes of each page, from page 1.
    std::vector<TQXSidenotePtblQXData*> BoxesByPage()
    {
        std::vector<TQXSidenotePtblQXData*> boxes;
        for (int p = 1; p <= Data().PageCount(); ++p) {
            const TQXSidenoteList* list = Data().Pages->Items(p - 1)->Sidenotes.get();
            boxes.push_back(list && list->Count() > 0 ? list->GetItems(0) : nullptr);
        }
        return boxes;
    }
};

TEST_F(SidenotePagesTest, AnInnerMarginBoxChangesSideWithThePagesParity)
{
    Print->Margins().Left = 10;
    Print->Margins().Right = 30;
    for (int page = 0; page < 2; ++page) {
        TQXTextBoxItemInfo& box = AddBox();
        box.BoxProperties()->WidthType = qxbwtRelInnerMargin;
        box.BoxProperties()->Width = 100000;
        TQXBoxPosition& pos = *box.BoxPosition();
        pos.HorizontalAnchor = qxhanInnerMargin;
        pos.HorizontalPositionKind = qxfpkAlignment;
        pos.HorizontalAlignment = qxfphalLeft;
        pos.VerticalAnchor = qxvanPage;
        pos.VerticalPositionKind = qxfpkAlignment;
        if (page == 0)
            AddLines(80);
    }
    ASSERT_GE(FormatPages(), 2);
    const std::vector<TQXSidenotePtblQXData*> boxes = BoxesByPage();
    ASSERT_TRUE(boxes[0] && boxes[1]);
    const float mm = float(Data().PrnSad.ppixDevice) / 25.4f;
    const float textRight = Data().GetPrintableAreaLeft(2) + Print->qx->ClientWidth();
    // Page 1 is odd: the inner margin is the left one, of 10 mm; page 2 is even: the right one, of 30 mm.
    EXPECT_LE(boxes[0]->FullRect.Right, Data().GetPrintableAreaLeft(1) + 0.5f);
    EXPECT_GE(boxes[1]->FullRect.Left, textRight - 0.5f);
    // As wide as each margin; the paddings are the same on both pages.
    EXPECT_GT(boxes[0]->Width, 0);
    EXPECT_NEAR(boxes[1]->Width - boxes[0]->Width, 20 * mm, 1);
}

TEST_F(SidenotePagesTest, AnAutomaticBoxIsAsTallAsItsTextAndAFixedOneClipsItFromTheTop)
{
    struct Case {
        TQXBoxHeightType type;
        TQXTextLayout vAlign;
    };
    for (const Case c : {Case{qxbhtAuto, tlBottom}, Case{qxbhtAbsolute, tlCenter}, Case{qxbhtAbsolute, tlBottom}}) {
        SCOPED_TRACE(int(c.type) * 10 + int(c.vAlign));
        Viewer->Clear();
        TQXTextBoxItemInfo& box = AddBox(5);
        box.BoxProperties()->HeightType = c.type;
        box.BoxProperties()->Height = 5; // Smaller than five lines of text.
        box.BoxProperties()->VAlign = c.vAlign;
        AddLines(1);
        ASSERT_EQ(FormatPages(), 1);
        const TQXSidenotePtblQXData* doc = BoxesByPage()[0];
        ASSERT_TRUE(doc);
        EXPECT_GT(doc->Height, 0);
        if (c.type == qxbhtAuto)
            EXPECT_NEAR(doc->FullRect.Height(), doc->Height, 0.01);
        else
            EXPECT_LT(doc->FullRect.Height(), doc->Height);
        // The content never starts above the box, nor below its top when it does not fit.
        EXPECT_FLOAT_EQ(doc->Top, doc->FullRect.Top);
    }
}

// A percentage position is a share of its anchor's extent, in thousandths of a percent, not a length.
TEST_F(SidenotePagesTest, APercentagePositionIsAShareOfTheAnchorsExtent)
{
    struct Case {
        TQXHorizontalAnchor horizontal;
        TQXVerticalAnchor vertical;
        int offset; ///< thousandths of a percent, both ways
    };
    const Case cases[] = {{qxhanPage, qxvanPage, 0}, {qxhanPage, qxvanPage, 50000},
        {qxhanMainTextArea, qxvanMainTextArea, 25000}, {qxhanRightMargin, qxvanTopMargin, 100000}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.offset);
        Viewer->Clear();
        TQXBoxPosition& pos = *AddBox().BoxPosition();
        pos.HorizontalAnchor = c.horizontal;
        pos.VerticalAnchor = c.vertical;
        pos.HorizontalPositionKind = qxfpkPercentPosition;
        pos.VerticalPositionKind = qxfpkPercentPosition;
        pos.HorizontalOffset = c.offset;
        pos.VerticalOffset = c.offset;
        AddLines(1);
        ASSERT_EQ(FormatPages(), 1);
        const TQXSidenotePtblQXData* doc = BoxesByPage()[0];
        ASSERT_TRUE(doc);
        TPrintableQXData& d = Data();
        const float areaLeft = d.GetPrintableAreaLeft(1);
        const float textRight = areaLeft + Print->qx->ClientWidth();
        const float pageRight = d.GetPageWidth() + d.PhysM.Right;
        const float top = d.GetTmpMForPage(1)->Top;
        const auto [from, to] = c.horizontal == qxhanPage ? std::pair(-d.PhysM.Left, pageRight)
            : c.horizontal == qxhanMainTextArea           ? std::pair(areaLeft, textRight)
                                                          : std::pair(textRight, pageRight);
        const auto [vFrom, vTo] = c.vertical == qxvanPage ? std::pair(-d.PhysM.Top, d.GetPageHeight() + d.PhysM.Bottom)
            : c.vertical == qxvanMainTextArea             ? std::pair(top, top + d.GetContentHeightForPage(1))
                                                          : std::pair(-d.PhysM.Top, top);
        // The box's content stands inside its padding, which is the same at either offset.
        const float share = float(c.offset) / 100000;
        EXPECT_NEAR(doc->FullRect.Left - doc->Sidenote->BoxProperties()->GetTotalLeftPaddingSaD(*Style, d.PrnSad, 0),
            from + (to - from) * share, 1.5f);
        EXPECT_NEAR(doc->FullRect.Top - doc->Sidenote->BoxProperties()->GetTotalTopPaddingSaD(*Style, d.PrnSad, 0),
            vFrom + (vTo - vFrom) * share, 1.5f);
    }
}

TEST_F(SidenotePagesTest, AHeaderKeepsItsBoxesForItsOwnPageOnly)
{
    TFolian* hv = Form->AddChild(fw::Make<TFolian>());
    hv->SetStyle(Style.get());
    auto note = QXCreateNoteEx(fw::ClassOf<TQXTextBoxItemInfo>(), hv->QXData(), 0, 0, false);
    note->Document()->AddNL(u"Box", 0, 0);
    hv->AddItem(u"", std::move(note));
    hv->AddNL(u"Header", 0, 0);
    hv->Format();
    Print->SetHeader(hv->QXData(), qxhftNormal);
    AddLines(80);
    ASSERT_GE(FormatPages(), 2);
    TQXHeaderFooterQXData& header = *Data().Header;
    ASSERT_NE(header.GetSidenoteList(1), nullptr);
    EXPECT_EQ(header.GetSidenoteList(1)->Count(), 1);
    EXPECT_EQ(header.GetSidenoteList(2), nullptr);
    // The main document's pages hold none of the header's boxes.
    for (const TQXSidenotePtblQXData* doc : BoxesByPage())
        EXPECT_EQ(doc, nullptr);
}

TEST_F(SidenotePagesTest, ABoxOnALineOfAHeaderStandsBesideThatLineOnThePage)
{
    TFolian* hv = Form->AddChild(fw::Make<TFolian>());
    hv->SetStyle(Style.get());
    auto note = QXCreateNoteEx(fw::ClassOf<TQXTextBoxItemInfo>(), hv->QXData(), 0, 0, false);
    note->Document()->AddNL(u"Box", 0, 0);
    hv->AddItem(u"", std::move(note));
    hv->AddNL(u"Header", 0, 0);
    hv->Format();
    Print->SetHeader(hv->QXData(), qxhftNormal);
    AddLines(3);
    ASSERT_EQ(FormatPages(), 1);
    const TQXHeaderFooterQXData& header = *Data().Header;
    ASSERT_TRUE(header.Sidenotes && header.Sidenotes->Count() == 1);
    const fw::TRectF box = header.Sidenotes->GetItems(0)->FullRect;
    // The anchor's line lies below the page's top edge by the header's own offset, and so does the box.
    EXPECT_GE(box.Top, header.Top);
    EXPECT_LT(box.Top, header.Top + header.DocumentHeight);
    EXPECT_GE(box.Left, header.Left);
}

} // namespace
} // namespace folian::testing
