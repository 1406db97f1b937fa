// Cutting a document into pages and asking about its pages: every page starts at a line after the page's
// first line, keep and break rules move whole lines, a line taller than the page still gets a page, and pages
// outside the document are answered as such.
#include "printing/PrintComponentFixture.h"

#include "framework/controls/fwStdCtrls.h"
#include "framework/core/fwStrUtils.h"
#include "framework/core/fwStream.h"
#include "items/fmxQXItem.Control.h"
#include "items/fmxQXItem.Rect.h"
#include "printing/fmxQXImagePrintInfo.h"
#include "style/fmxQXStyle.ParaStyles.h"
#include "support/PdfTools.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace folian::testing {
namespace {

/// A box of a fixed size in pixels.
class TallBox : public TQXRectItemInfo {
    FW_CLASS(TallBox, TQXRectItemInfo)

public:
    // The item goes by the picture style number, while its size comes from the overrides below.
    explicit TallBox(TCustomQXData* data) : TQXRectItemInfo(data) { StyleNo = qxikPicture; }
    float H = 10;
    float GetWidth(TQXStyle*, float, float) override { return 20; }
    float GetHeight(TQXStyle*, float, float) override { return H; }
    // Same numbers as the screen versions: the device argument is ignored and nothing is scaled. A
    // test can therefore set H directly from the height of a printed line.
    float GetWidthEx(TQXStyle*, const TQXScreenAndDevice*, float, float) override { return 20; }
    float GetHeightEx(TQXStyle*, const TQXScreenAndDevice*, float, float) override { return H; }
};

// The helpers read the printed document, so FormatPages must have run since the last change to the
// viewer. Positions count from 0, which makes PageStarts()[1] the start of page 2.
class PaginationTest : public PrintComponentTest {
protected:
    /// The first draw item of every page.
    std::vector<int> PageStarts()
    {
        std::vector<int> starts;
        for (int p = 0; p < Data().PageCount(); ++p)
            starts.push_back(Data().Pages->Items(p)->StartDrawItemNo);
        return starts;
    }
    /// The first draw item of item `itemNo` in the printed document.
    int FirstDrawItemOf(int itemNo)
    {
        // A wrapped item has several draw items, and the search in order finds the one that opens
        // it. An item that is not in the printed document gives -1.
        for (int k = 0; k < Data().DrawItems.Count(); ++k)
            if (Data().DrawItems[k]->ItemNo == itemNo)
                return k;
        return -1;
    }
    /// Puts option `option` on a new paragraph style and answers its number.
    int ParaWith(TQXParaOption option)
    {
        // The new style is appended, so its number is the last index and numbers handed out
        // earlier stay valid.
        TParaInfo* para = Style->ParaStyles()->Add();
        para->Options.Include(option);
        return Style->ParaStyles()->Count() - 1;
    }
};

TEST_F(PaginationTest, PagesTakeWholeLinesInOrderAndNeverStayEmpty)
{
    AddLines(200);
    const int pages = FormatPages();
    ASSERT_GT(pages, 2);
    const std::vector<int> starts = PageStarts();
    EXPECT_EQ(starts.front(), 0);
    // Strictly rising starts mean that no page is empty or repeated, and FromNewLine means that no
    // line is cut in two.
    for (std::size_t p = 1; p < starts.size(); ++p) {
        EXPECT_GT(starts[p], starts[p - 1]) << "page " << p + 1;
        EXPECT_TRUE(Data().DrawItems[starts[p]]->FromNewLine) << "page " << p + 1;
    }
    // The ranges cover the draw items once, and every item is found on the page that shows it.
    int next = 0;
    // Page numbers count from 1 here, but Pages->Items counts from 0. `next` is the draw item that
    // the following page must begin with: if page 1 ends at 49, page 2 has to start at 50. A gap
    // or an overlap would fail at once, and the check after the loop catches lines left over at
    // the end.
    for (int p = 1; p <= pages; ++p) {
        int startNo = 0, endNo = 0, part = 0;
        Data().GetDrawItemsRange(p, startNo, endNo, part);
        EXPECT_EQ(startNo, next);
        EXPECT_EQ(part, -1);
        for (int k = startNo; k <= endNo; ++k) {
            int pageNo = 0, localPageNo = 0, localPageCount = 0;
            TCustomPrintableQXData* ptQXData = nullptr;
            // Looks the item up again by its number, the reverse of GetDrawItemsRange, so the two
            // answers have to agree for each draw item on the page.
            ASSERT_TRUE(Data().GetPageNo(
                &Data(), Data().DrawItems[k]->ItemNo, 1, &Data(), pageNo, localPageNo, localPageCount, ptQXData));
            EXPECT_EQ(pageNo, p);
            EXPECT_EQ(ptQXData, &Data());
        }
        next = endNo + 1;
        EXPECT_LE(Data().Pages->Items(p - 1)->DocumentHeight, Data().GetContentHeightForPage(p) + 0.001f);
    }
    EXPECT_EQ(next, Data().DrawItems.Count());
}

TEST_F(PaginationTest, TheViewerShowsWherePagesBegin)
{
    AddLines(150);
    const int pages = FormatPages();
    ASSERT_GT(pages, 1);
    // Has to follow FormatPages, as the breaks are taken from the finished pages.
    Viewer->AssignSoftPageBreaks(*Print);
    const TQXSoftPageBreakList* breaks = Viewer->QXData()->GetSoftPageBreaks();
    ASSERT_NE(breaks, nullptr);
    // Page 1 has no break before it, so break 0 belongs to page 2, whose record is
    // Pages->Items(1); hence p - 2 and p - 1 in the loop.
    ASSERT_EQ(breaks->Count(), pages - 1);
    for (int p = 2; p <= pages; ++p) {
        const TQXDrawLineInfo& first = *Data().DrawItems[Data().Pages->Items(p - 1)->StartDrawItemNo];
        EXPECT_EQ((*breaks)[p - 2].ItemNo, first.ItemNo);
        EXPECT_EQ((*breaks)[p - 2].Offset, first.Offs);
        EXPECT_EQ((*breaks)[p - 2].ExtraData, -1);
    }
}

TEST_F(PaginationTest, BreaksAndKeepRulesChooseWhereAPageBegins)
{
    // A paragraph that asks for a break before it opens a page.
    AddLines(5);
    Viewer->AddNL(u"After the break", 0, 0);
    // Items count from 0, so item 5 is the paragraph added after the first five lines. Comparing
    // the full list of starts also shows that the nine short paragraphs give no other break.
    Viewer->QXData()->GetItem(5)->ItemOptions.Include(qxioPageBreakBefore);
    AddLines(3);
    ASSERT_EQ(FormatPages(), 2);
    EXPECT_EQ(PageStarts(), (std::vector<int>{0, FirstDrawItemOf(5)}));
}

TEST_F(PaginationTest, AHeadingKeptWithTheNextParagraphMovesWithItsFirstLine)
{
    AddLines(200);
    ASSERT_GT(FormatPages(), 1);
    const int second = PageStarts()[1];
    // The first layout serves to find the paragraph on the last line of page 1. Its follower opens
    // page 2, so keeping the two together must push it over as well.
    const int headingItem = Data().DrawItems[second - 1]->ItemNo;
    Viewer->Clear();
    const int keep = ParaWith(qxpaoKeepWithNext);
    AddLines(headingItem);
    Viewer->AddNL(u"Heading", 0, keep);
    // Keeps the total at 200 paragraphs: with a heading at item 49, 49 lines come before it and
    // 150 after. The heading is one line like the one it replaces, so it lands on the same last
    // line of page 1.
    AddLines(200 - headingItem - 1);
    ASSERT_GT(FormatPages(), 1);
    EXPECT_EQ(PageStarts()[1], FirstDrawItemOf(headingItem));
}

TEST_F(PaginationTest, WidowControlNeverBreaksBeforeASecondOrLastLine)
{
    AddLines(200);
    FormatPages();
    // Each of these paragraphs is one line with one draw item, so the start of page 2 is also the
    // number of lines that fit on page 1.
    const int perPage = PageStarts()[1];
    TQXUnicodeString text;
    for (int i = 0; i < 60; ++i)
        text += u"word word word ";
    // Counts lines, not draw items: a draw item that continues a line has FromNewLine unset and is
    // left out.
    auto lineStartsOf = [&](int itemNo) {
        std::vector<int> starts;
        for (int k = 0; k < Data().DrawItems.Count(); ++k)
            if (Data().DrawItems[k]->ItemNo == itemNo && Data().DrawItems[k]->FromNewLine)
                starts.push_back(k);
        return starts;
    };
    Viewer->Clear();
    Viewer->AddNL(text, 0, 0);
    FormatPages();
    const int lines = int(lineStartsOf(0).size());
    // Four lines are enough to leave two on either side of a break. Staying below perPage keeps
    // the number of filler lines, worked out below, above zero.
    ASSERT_GE(lines, 4);
    ASSERT_LT(lines, perPage);

    struct Case {
        bool Widow;
        bool BeforeLast; ///< The page ends before the paragraph's last line, else before its second.
        int Line; ///< The paragraph's line, from 0, that opens page 2; -1 counts from the last.
    };
    // Without the control, the page ends where it is full, leaving the last line alone on page 2
    // or the first alone on page 1. With it, the next to last line goes along in the one case, and
    // the whole paragraph moves in the other.
    for (const Case c : {Case{false, true, -1}, Case{true, true, -2}, Case{false, false, 1}, Case{true, false, 0}}) {
        SCOPED_TRACE(int(c.Widow) * 10 + int(c.BeforeLast));
        Viewer->Clear();
        const int para = c.Widow ? ParaWith(qxpaoWidowOrphanControl) : 0;
        // With 50 lines to a page and a paragraph of 10, 41 filler lines leave room for 9 of its
        // lines, so the last one falls over the edge; 49 leave room for its first line alone.
        const int fill = c.BeforeLast ? perPage - (lines - 1) : perPage - 1;
        AddLines(fill);
        Viewer->AddNL(text, 0, para);
        AddLines(5);
        ASSERT_GT(FormatPages(), 1);
        // As many one-line items come before the paragraph as `fill` says, so that is also its
        // item number.
        const std::vector<int> starts = lineStartsOf(fill);
        ASSERT_EQ(int(starts.size()), lines);
        EXPECT_EQ(PageStarts()[1], starts[std::size_t(c.Line >= 0 ? c.Line : lines + c.Line)]);
    }
}

TEST_F(PaginationTest, KeepRulesLongerThanAPageStillGiveFullPages)
{
    struct Case {
        TQXParaOption Option;
        bool OneParagraph; ///< One long paragraph of many lines, else many one-line paragraphs.
    };
    // All three rules ask for more than can be given here: a chain of 300 paragraphs or one long
    // paragraph does not fit on a page. The layout has to break somewhere and still move forward.
    for (const Case c :
        {Case{qxpaoKeepWithNext, false}, Case{qxpaoKeepLinesTogether, true}, Case{qxpaoWidowOrphanControl, true}}) {
        SCOPED_TRACE(int(c.Option));
        Viewer->Clear();
        const int para = ParaWith(c.Option);
        if (c.OneParagraph) {
            TQXUnicodeString text;
            for (int i = 0; i < 3000; ++i)
                text += u"word ";
            Viewer->AddNL(text, 0, para);
        } else {
            for (int i = 0; i < 300; ++i)
                Viewer->AddNL(u"Kept with the next", 0, para);
        }
        const int pages = FormatPages();
        // More than two pages, so that at least two of them end at a break and can be checked for
        // fullness. The last page may be short, and the loop leaves it out.
        ASSERT_GT(pages, 2);
        const std::vector<int> starts = PageStarts();
        for (std::size_t p = 1; p < starts.size(); ++p) {
            EXPECT_GT(starts[p], starts[p - 1]);
            EXPECT_TRUE(Data().DrawItems[starts[p]]->FromNewLine);
            // A page is full but for its last line: the break falls at the last place that fits.
            const float used = Data().Pages->Items(int(p) - 1)->DocumentHeight;
            // The three lines of slack allow for a break placed a little early to satisfy a rule,
            // but not for a page left largely empty.
            EXPECT_GT(used, Data().GetContentHeightForPage(int(p)) - 3 * Data().DrawItems[0]->Height);
        }
    }
}

TEST_F(PaginationTest, ControlsWithAMinimumHeightPrintInSlicesUnlessTheyFloat)
{
    AddLines(1);
    FormatPages();
    const TQXScreenAndDevice sad{96, 96, 96, 96, 96};
    for (TQXVAlign align : {qxvaBaseline, qxvaLeft}) {
        SCOPED_TRACE(int(align));
        // The item is asked for its print record directly and is not added to the viewer, so the
        // type of the record shows how it will be printed.
        auto item = fw::Make<TQXControlItemInfo>(Viewer->QXData(), fw::Make<fw::TButton>(), align);
        ASSERT_TRUE(item->SetExtraIntProperty(qxepMinHeightOnPage, 50));
        auto record = item->CreatePrintingDrawItem(&Data(), *Style->ParaStyles()->Items(0), sad, 1);
        // The two checks go together: on the baseline the record is the one made of several
        // images, and at the left side it is the floating one, which is not sliced.
        EXPECT_EQ(dynamic_cast<TQXMultiImagePrintInfo*>(record.get()) != nullptr, align == qxvaBaseline);
        EXPECT_EQ(dynamic_cast<TQXFloatingDrawLineInfo*>(record.get()) != nullptr, align == qxvaLeft);
    }
}

TEST_F(PaginationTest, AFloatingBoxReachingIntoTheNextPageTakesItsAnchorLineAlong)
{
    AddLines(200);
    FormatPages();
    const int perPage = PageStarts()[1];
    // Taken from the printed document, so the box is measured in the same pixels as the lines it
    // stands beside.
    const float lineHeight = Data().DrawItems[0]->Height;
    // From the anchor's line, four lines remain on the page.
    for (const bool reachesNextPage : {false, true}) {
        SCOPED_TRACE(reachesNextPage);
        Viewer->Clear();
        AddLines(perPage - 4);
        auto box = fw::Make<TallBox>(Viewer->QXData());
        // Two lines fit into the four that remain, so the anchor stays on page 1; six do not, so
        // its line must open page 2.
        box->H = (reachesNextPage ? 6 : 2) * lineHeight;
        box->VAlign = qxvaLeft;
        Viewer->AddItem(u"", std::move(box));
        // Add, unlike AddNL, continues the paragraph, which puts this text on the line that holds
        // the box.
        Viewer->Add(u"Beside the box", 0);
        AddLines(20);
        ASSERT_GT(FormatPages(), 1);
        // The filler is items 0 to perPage - 5, so the box is item perPage - 4.
        const int anchor = FirstDrawItemOf(perPage - 4);
        if (reachesNextPage)
            EXPECT_EQ(PageStarts()[1], anchor);
        else
            EXPECT_GT(PageStarts()[1], anchor + 1);
    }
}

TEST_F(PaginationTest, ALineTallerThanThePageGetsAPageOfItsOwn)
{
    AddLines(2);
    auto box = fw::Make<TallBox>(Viewer->QXData());
    // Higher than the page, so it cannot share one. Items 0 and 1 stay on page 1, the box is alone
    // on page 2, and item 3 opens page 3 instead of following the box.
    box->H = 5000;
    Viewer->AddItem(u"", std::move(box));
    AddLines(2);
    const int pages = FormatPages();
    ASSERT_EQ(pages, 3);
    EXPECT_EQ(PageStarts(), (std::vector<int>{0, FirstDrawItemOf(2), FirstDrawItemOf(3)}));
}

TEST_F(PaginationTest, PagesOutsideTheDocumentAreAnsweredAsMissing)
{
    AddLines(3);
    ASSERT_EQ(FormatPages(), 1);
    // With one page, 0 and -1 lie before the document and 2 is the first number after it.
    for (int pageNo : {0, -1, 2}) {
        SCOPED_TRACE(pageNo);
        // Starting from 5 shows that the call itself writes -1 into all three and does not leave
        // them as they were.
        int startNo = 5, endNo = 5, part = 5;
        Data().GetDrawItemsRange(pageNo, startNo, endNo, part);
        EXPECT_EQ(startNo, -1);
        EXPECT_EQ(endNo, -1);
        EXPECT_EQ(part, -1);
        int itemNo = 0, offs = 0, extra = 0;
        EXPECT_FALSE(Data().GetFirstItemOnPageEx(pageNo, itemNo, offs, extra));
        EXPECT_FALSE(Data().IsComplexSoftPageBreak(pageNo));
        fw::TMemoryStream stream;
        EXPECT_FALSE(Data().SavePageAsQXF(stream, pageNo, 0, nullptr, nullptr));
        EXPECT_FALSE(Data().SaveFromPageAsQXF(stream, pageNo, 0, nullptr, nullptr));
        // A refused save must leave the stream empty, so a caller does not end up with half a
        // page.
        EXPECT_EQ(stream.Size(), 0);
    }
    // The same call with a page that exists, to show that the refusals above come from the page
    // number. The saving state has to be cleared again afterwards.
    fw::TMemoryStream stream;
    EXPECT_TRUE(Data().SavePageAsQXF(stream, 1, 0, nullptr, nullptr));
    EXPECT_GT(stream.Size(), 0);
    EXPECT_FALSE(Data().State.Has(qxstSavingPage));
}

TEST_F(PaginationTest, PrintedPagesShowTheirOwnLines)
{
    fw::THeadlessPrinter& printer = InstallPrinter();
    // With the virtual printer off, pages are laid out for the installed printer, the one that
    // writes the PDF. This has to be set before FormatPages.
    Print->VirtualPrinter().Active = false;
    const std::string file = ::testing::TempDir() + "pagination.pdf";
    printer.OutputFile = file;
    for (int i = 1; i <= 120; ++i)
        Viewer->AddNL(u"Line number " + fw::IntToStr(i), 0, 0);
    const int pages = FormatPages();
    ASSERT_GT(pages, 1);
    Print->Print(u"Lines", 1, false, qxpsAll, true);
    ASSERT_EQ(PdfPageCount(file), pages);
    // The first line of page 2 is printed on page 2 and nowhere on page 1.
    const int second = Data().Pages->Items(1)->StartDrawItemNo;
    // Items count from 0 and the printed numbers from 1, hence the + 1. The line end closes the
    // number: without it, "Line number 1" would also be found in "Line number 12".
    const std::string first = "Line number " + std::to_string(Data().DrawItems[second]->ItemNo + 1) + "\n";
    EXPECT_NE(PdfText(file, 2).find(first), std::string::npos) << PdfText(file, 2);
    EXPECT_EQ(PdfText(file, 1).find(first), std::string::npos);
    EXPECT_NE(PdfText(file, 1).find("Line number 1\n"), std::string::npos);
    // Writes an image of page 2 for viewing when the variable names a directory; no check depends
    // on it.
    if (const char* dir = std::getenv("FOLIAN_PAINT_PNG_DIR"))
        RenderPdfPage(file, 2, 60, std::string(dir) + "/pagination-page2");
}

} // namespace
} // namespace folian::testing
