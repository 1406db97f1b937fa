// The report helper as a host drives it: Init for a width, FormatNextPage with a height for each page, then
// drawing pages anywhere on any canvas.

#include "document/fmxQXNote.h"
#include "framework/drawing/fwBitmap.h"
#include "hosts/headless/fwHeadlessHost.h"
#include "printing/fmxQXPP.h"
#include "printing/fmxQXReport.h"
#include "printing/fmxQXWithHeaderFooter.h"
#include "style/fmxQXStyle.ParaStyles.h"
#include "style/fmxQXStyle.Templates.h"
#include "style/fmxQXStyle.TextStyles.h"
#include "style/fmxQXStyle.h"
#include "tables/fmxQXTable.Cell.h"
#include "tables/fmxQXTable.h"

#include <gtest/gtest.h>

#include <functional>

namespace folian::testing {
namespace {

// Drives the report helper as a host does and judges it by page tops, page counts and drawn
// pixels. Init takes a canvas and a width, each FormatNextPage call then lays out a page of the
// given height until it returns false, and Reset drops the pages so that they can be laid out
// again with other heights. DrawPage and DrawPageAt draw finished pages on a canvas passed with
// the call, independent of the one measured on. The bundle tests at the end stand outside the
// fixture and work on a set of helpers for a main document with its headers and footers.
class ReportHelperTest : public ::testing::Test {
protected:
    ReportHelperTest() { Helper->Folian()->SetStyle(Style.get()); }

    void AddLines(int count, const char16_t* text = u"A line of the report")
    {
        for (int i = 0; i < count; ++i)
            Helper->Folian()->AddNL(text, 0, 0);
    }

    // Creates a note for the main document, fills the note's own document and then hands it over.
    // The result is borrowed: the document owns the note after AddItem. The cast holds because the
    // class asked for is Note itself.
    template <class Note> Note* AddNote(const char16_t* text)
    {
        auto note = QXCreateNoteEx(fw::ClassOf<Note>(), Helper->Folian()->QXData(), 0, 0, false);
        // Taken before the move below, which leaves `note` empty.
        auto* added = static_cast<Note*>(note.get());
        added->Document()->AddNL(text, 0, 0);
        Helper->Folian()->QXData()->AddItem(u"", std::move(note));
        return added;
    }

    TReportQXData& Data() { return Helper->ReportData(); }
    /// The document coordinate at the top of page `pageNo` (from 1).
    float PageTop(int pageNo) { return Data().Pages->Items(pageNo - 1)->StartY; }

    fw::THeadlessHost Host;
    fw::Owned<TQXStyle> Style = fw::Make<TQXStyle>(nullptr);
    fw::Owned<TQXReportHelper> Helper = fw::Make<TQXReportHelper>(nullptr);
    fw::TBitmap Canvas{800, 800};
};

TEST_F(ReportHelperTest, EachPageTakesTheHeightOfItsCall)
{
    AddLines(80);
    Helper->Init(&Canvas.Canvas(), 500);
    EXPECT_TRUE(Helper->Ready);
    EXPECT_FALSE(Helper->Finished());
    EXPECT_TRUE(Helper->FormatNextPage(300));
    EXPECT_TRUE(Helper->FormatNextPage(800));
    // The data reports the height of the latest call, not that of the first page.
    EXPECT_FLOAT_EQ(Data().GetHeight(), 800);
    // An allowance, not a measured line: a twentieth of page 1, whose text is at most 290 high, so
    // at most 14.5. Two of them let a page end up to 29 short of its limit. The 1 keeps the
    // allowance above zero should page 2 start at 0.
    const float line = PageTop(2) > 0 ? PageTop(2) / 20 : 1;
    // The viewer's margins of 5 are kept free on every page.
    EXPECT_LE(PageTop(2), 300 - 10);
    EXPECT_GT(PageTop(2), 300 - 10 - 2 * line);
    // Page 3 can be asked for after two calls, because the list already holds an entry starting
    // where page 2 ended.
    EXPECT_LE(PageTop(3) - PageTop(2), 800 - 10);
    EXPECT_GT(PageTop(3) - PageTop(2), 800 - 10 - 2 * line);

    // Reset starts at the top again with other heights; the formatting stays.
    Helper->Reset();
    EXPECT_EQ(Data().DrawItemNo(), 0);
    EXPECT_TRUE(Helper->FormatNextPage(1000));
    EXPECT_FLOAT_EQ(PageTop(1), 0);
    // With pages of 1000, page 2 starts later than any page of the first run was high, so the new
    // height has been used.
    EXPECT_GT(PageTop(2), 800);
    while (Helper->FormatNextPage(1000)) { }
    EXPECT_TRUE(Helper->Finished());
    // More than the two margins of 5 together, so the last page holds some text.
    EXPECT_GT(Helper->GetLastPageHeight(), 10);
    EXPECT_LE(Helper->GetLastPageHeight(), 1000);
}

TEST_F(ReportHelperTest, EmptyDocumentAndCallsOutOfOrder)
{
    EXPECT_FALSE(Helper->FormatNextPage(500)) << "before Init nothing is laid out";
    Helper->Init(&Canvas.Canvas(), 500);
    // An empty document is finished as soon as Init returns, so the next call has no page to give.
    EXPECT_TRUE(Helper->Finished());
    EXPECT_FALSE(Helper->FormatNextPage(500));

    // This helper gets neither a style nor a layout. Init and DrawPage throw for it, whereas
    // DrawPageAt has to return quietly: it is called without a guard, so an exception would fail
    // the test.
    auto bare = fw::Make<TQXReportHelper>(nullptr);
    EXPECT_THROW(bare->Init(&Canvas.Canvas(), 500), EFolianError);
    EXPECT_THROW(bare->DrawPage(1, &Canvas.Canvas(), false, 500), EFolianError);
    bare->DrawPageAt(0, 0, 1, &Canvas.Canvas(), false, 500, false);
    // Even with a style the helper's viewer refuses to be formatted directly; its layout goes
    // through Init.
    EXPECT_THROW(Helper->Folian()->Format(), EFolianError);
}

TEST_F(ReportHelperTest, ACanvasFreedAfterInitIsNotMeasuredOnAgain)
{
    AddLines(80);
    AddNote<TQXFootnoteItemInfo>(u"A footnote");
    AddNote<TQXEndnoteItemInfo>(u"An endnote");
    // On the heap, so that it can be freed between two pages while the helper lives on.
    auto own = std::make_unique<fw::TBitmap>(800, 800);
    Helper->Init(&own->Canvas(), 500);
    EXPECT_TRUE(Helper->FormatNextPage(300));
    const int pages = Helper->PagesCount();
    own.reset();
    // The helper's reference to the canvas turns null by itself when the bitmap goes, which is how
    // the next call can tell and stop.
    EXPECT_EQ(Data().PrinterCanvas.Get(), nullptr);
    EXPECT_FALSE(Helper->FormatNextPage(300)) << "nothing is left to measure on";
    EXPECT_EQ(Helper->PagesCount(), pages);
    // Drawing takes its canvas with each call, so the page already laid out still draws.
    Helper->DrawPage(1, &Canvas.Canvas(), false, 300);

    // A new Init takes the new canvas, and pagination goes on to the end.
    Helper->Init(&Canvas.Canvas(), 500);
    while (Helper->FormatNextPage(300)) { }
    EXPECT_TRUE(Helper->Finished());
    EXPECT_GT(Helper->PagesCount(), pages + 1);
}

TEST_F(ReportHelperTest, MarginsComeBackWhenInitFails)
{
    AddLines(3);
    // Two different values, neither of them the default 5, so that swapped or reset margins would
    // show.
    Helper->Folian()->TopMargin = 7;
    Helper->Folian()->BottomMargin = 9;
    Helper->Init(&Canvas.Canvas(), 500);
    EXPECT_TRUE(Helper->Ready);
    EXPECT_EQ(Helper->Folian()->TopMargin, 7);
    EXPECT_EQ(Data().FTopMarginPix, 7);

    // A host's handler fails in the middle of the formatting.
    Helper->Folian()->Events.OnAfterFormatting
        = [](fw::TObject*, TCustomQXData*, int, int) { throw EFolianError(u"the host fails"); };
    EXPECT_THROW(Helper->Init(&Canvas.Canvas(), 500), EFolianError);
    EXPECT_EQ(Helper->Folian()->TopMargin, 7);
    EXPECT_EQ(Helper->Folian()->BottomMargin, 9);
    EXPECT_FALSE(Helper->Ready);
    // Without the handler Init succeeds again, so the failure left nothing behind that blocks a
    // later run.
    Helper->Folian()->Events.OnAfterFormatting = nullptr;
    Helper->Init(&Canvas.Canvas(), 500);
    // Init takes its pixel margins from the viewer's margins, so margins left at 0 by the failed
    // run would turn up here.
    EXPECT_EQ(Data().FTopMarginPix, 7) << "not the 0 that a failed run left";
    EXPECT_THROW(Helper->Init(nullptr, 500), EFolianError);
}

TEST_F(ReportHelperTest, FinishingTwiceKeepsOneSetOfEndnotes)
{
    AddLines(30);
    AddNote<TQXEndnoteItemInfo>(u"The first endnote");
    AddNote<TQXEndnoteItemInfo>(u"The second endnote");
    Helper->Init(&Canvas.Canvas(), 500);
    while (Helper->FormatNextPage(400)) { }
    // Kept by address, together with the page count and the end position, so that calls past the
    // end can be shown to build no second list and add no pages.
    TQXEndnoteList* endnotes = Helper->Folian()->Endnotes();
    ASSERT_NE(endnotes, nullptr);
    const int pages = Helper->PagesCount();
    const float endAt = Helper->EndAt;
    EXPECT_FALSE(Helper->FormatNextPage(400));
    EXPECT_FALSE(Helper->FormatNextPage(400));
    EXPECT_EQ(Helper->Folian()->Endnotes(), endnotes);
    EXPECT_EQ(Helper->PagesCount(), pages);
    EXPECT_FLOAT_EQ(Helper->EndAt, endAt);

    // Reset drops the endnote pages with the pages; laying out again places them once more.
    Helper->Reset();
    EXPECT_EQ(Helper->Folian()->Endnotes(), nullptr);
    EXPECT_EQ(Helper->PagesCount(), 0);
    while (Helper->FormatNextPage(400)) { }
    EXPECT_EQ(Helper->PagesCount(), pages);
}

TEST_F(ReportHelperTest, TargetResolutionNeedsBothAxes)
{
    AddLines(3);
    // A single axis set to 300 is ignored and both stay at the canvas's 96; only 300 with 300
    // takes effect. The row of zeros comes after that pair to show that a target resolution can be
    // withdrawn again.
    const struct {
        int x, y, device;
    } cases[] = {{300, 0, 96}, {0, 300, 96}, {300, 300, 300}, {0, 0, 96}};
    for (const auto& c : cases) {
        Helper->SetTargetPixelsPerInchX(c.x);
        Helper->SetTargetPixelsPerInchY(c.y);
        Helper->Init(&Canvas.Canvas(), 500);
        EXPECT_EQ(Data().PrnSad.ppixDevice, c.device) << c.x << " x " << c.y;
        EXPECT_EQ(Data().PrnSad.ppiyDevice, c.device) << c.x << " x " << c.y;
    }
}

TEST_F(ReportHelperTest, DrawPageAtPlacesTheCornerRelativeToTheOrigin)
{
    // A full blue behind the paragraphs lets single pixels tell where the text area begins and
    // ends.
    Style->ParaStyles()->Items(0)->Background()->Color = 0xFF0000FF;
    AddLines(10);
    Helper->Init(&Canvas.Canvas(), 300);
    while (Helper->FormatNextPage(400)) { }
    // An origin of (-100, -100): the canvas moves everything by (100, 100).
    const struct {
        bool relative;
        int x, y;
    } cases[] = {{true, 110, 120}, {false, 10, 20}};
    for (const auto& c : cases) {
        fw::TBitmap target(600, 600);
        target.Canvas().SetMatrix(fw::TMatrix::Translation(100, 100));
        target.Canvas().BeginScene();
        Helper->DrawPageAt(10, 20, 1, &target.Canvas(), false, 400, c.relative);
        target.Canvas().EndScene();
        EXPECT_TRUE(target.Canvas().Matrix() == fw::TMatrix::Translation(100, 100)) << "the matrix is restored";
        // The paragraphs' background lies inside the viewer's margins of 5 on a page 300 wide.
        auto painted = [&](int x, int y) { return target.Pixel(x, y) == 0xFF0000FFu; };
        // Pixels on both sides of the margins: the background starts 5 below the corner, so 6 is
        // blue and 4 is not, and it ends at 300 - 5 = 295, so 294 is blue and 296 is not.
        EXPECT_TRUE(painted(c.x + 200, c.y + 6)) << c.relative;
        EXPECT_FALSE(painted(c.x + 200, c.y + 4)) << c.relative;
        EXPECT_TRUE(painted(c.x + 294, c.y + 60)) << c.relative;
        EXPECT_FALSE(painted(c.x + 296, c.y + 60)) << c.relative;
    }
}

// A page laid out before the document or a table on it changed (its grid, or a cell's own document) names
// items and cells that may be gone: it is drawn empty until the helper lays the document out again.
TEST_F(ReportHelperTest, APageLaidOutBeforeItsTableChangedIsDrawnEmpty)
{
    const struct {
        const char* name;
        std::function<void(TQXTableItemInfo&)> change;
        // False just for the case that removes the table, after which a new layout has no red to
        // show either.
        bool tableStays = true;
    } cases[] = {
        {"a row deleted", [](TQXTableItemInfo& t) { t.DeleteRows(1, 1, false, false); }},
        {"the table deleted from the document",
            [&](TQXTableItemInfo&) { Helper->Folian()->QXData()->DeleteItems(0, 1); }, false},
        {"a column inserted", [](TQXTableItemInfo& t) { t.InsertCols(0, 1, -1, false); }},
        {"a column deleted", [](TQXTableItemInfo& t) { t.DeleteCols(0, 1, false, false); }},
        {"two cells merged", [](TQXTableItemInfo& t) { t.MergeCells(1, 0, 2, 1, true); }},
        {"a cell's text replaced",
            [](TQXTableItemInfo& t) {
                t.GetCells(1, 1)->Clear();
                t.GetCells(1, 1)->AddNL(u"Other", 0, 0);
            }},
    };
    // Draws page 1 on a fresh bitmap and counts the pixels of exactly the cells' colour; pixels
    // blended with text or edges do not count. It does no layout, so it shows the pages as they
    // were last laid out.
    auto redPixels = [&] {
        fw::TBitmap target(400, 400);
        target.Canvas().BeginScene();
        Helper->DrawPage(1, &target.Canvas(), false, 400);
        target.Canvas().EndScene();
        int count = 0;
        for (int y = 0; y < target.Height(); ++y)
            for (int x = 0; x < target.Width(); ++x)
                count += target.Pixel(x, y) == 0xFFFF0000u ? 1 : 0;
        return count;
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The helper is shared by all cases, so the table of the case before has to go first.
        Helper->Folian()->Clear();
        auto owned = fw::Make<TQXTableItemInfo>(3, 2, Helper->Folian()->QXData());
        for (int r = 0; r < 3; ++r)
            for (int col = 0; col < 2; ++col) {
                TQXTableCellData* cell = owned->GetCells(r, col);
                cell->Clear();
                cell->AddNL(u"Cell text", 0, 0);
                cell->FColor = 0xFFFF0000;
            }
        // The move passes on ownership but leaves the table where it is, so this reference stays
        // good until a change deletes the table; it is not used after that.
        TQXTableItemInfo& table = *owned;
        Helper->Folian()->QXData()->AddItem(u"", std::move(owned));
        Helper->Init(&Canvas.Canvas(), 300);
        while (Helper->FormatNextPage(400)) { }
        // Proves that the cells show before the change. Without this, the zero below could also
        // come from a page that never had any red.
        ASSERT_GT(redPixels(), 100);
        c.change(table);
        EXPECT_EQ(redPixels(), 0);
        Helper->Init(&Canvas.Canvas(), 300);
        while (Helper->FormatNextPage(400)) { }
        // Compares two answers: red is back after the new layout exactly when the table is still
        // in the document.
        EXPECT_EQ(redPixels() > 100, c.tableStays);
    }
}

TEST_F(ReportHelperTest, PageNumbersFollowTheEvent)
{
    AddLines(3);
    // The handler receives the number by reference and changes it in place.
    Helper->OnGetPageNumber = [](TQXReportHelper*, int, int& number) { number += 10; };
    EXPECT_EQ(Helper->GetDispPageNo(1), 11);
    // Numbering now starts at 5, so page 2 is 6 before the event adds its 10.
    Helper->SetPageNoFromNumber(5);
    EXPECT_EQ(Helper->GetDispPageNo(2), 16);
}

TEST(ReportBundleTest, ResetLinksEveryStyleToTheOnlyTemplate)
{
    fw::THeadlessHost host;
    auto bundle = fw::Make<TQXReportHelperWithHeaderFooters>();
    bundle->SetUseStyleTemplates(true);
    bundle->MainDoc()->Folian()->AddNL(u"text", 0, 0);
    // Text and a margin other than 5 are set so that Reset has something to undo.
    bundle->MainDoc()->Folian()->LeftMargin = 40;
    bundle->Reset();
    TQXStyle& main = *bundle->MainDoc()->Folian()->Style();
    ASSERT_EQ(main.StyleTemplates()->Count(), 1);
    EXPECT_EQ(main.StyleTemplates()->Items(0)->Name(), u"Normal");
    const int id = main.StyleTemplates()->Items(0)->Id();
    // Index 0 to the last covers the main document as well as the headers and footers. Each must
    // have one text style and one paragraph style left, both tied to the template's id.
    for (int i = 0; i < bundle->GetHelperCount(); ++i) {
        TReportFolian& viewer = *bundle->GetHelper(i)->Folian();
        EXPECT_TRUE(viewer.QXData()->IsEmpty()) << i;
        EXPECT_EQ(viewer.LeftMargin, 5) << i;
        TQXStyle& style = *viewer.Style();
        ASSERT_EQ(style.TextStyles()->Count(), 1) << i;
        ASSERT_EQ(style.ParaStyles()->Count(), 1) << i;
        EXPECT_EQ(style.ParaStyles()->Items(0)->StyleTemplateId, id) << i;
        EXPECT_EQ(style.TextStyles()->Items(0)->ParaStyleTemplateId, id) << i;
        EXPECT_EQ(style.StyleTemplates(), main.StyleTemplates()) << "shared with the main sheet";
    }
    // Ties the kinds to the bundle's index order; 7 is past the end and throws rather than giving
    // null.
    EXPECT_EQ(bundle->GetHeader(qxhftEvenPages), bundle->GetHelper(2));
    EXPECT_EQ(bundle->GetFooter(qxhftNormal), bundle->GetHelper(3));
    EXPECT_THROW(bundle->GetHelper(7), fw::EListError);
}

TEST(ReportBundleTest, AssignToQXPrintSetsOnlyTheFilledHeadersAndFooters)
{
    fw::THeadlessHost host;
    auto bundle = fw::Make<TQXReportHelperWithHeaderFooters>();
    auto print = fw::Make<TQXPrint>(nullptr);
    // Of the six headers and footers this alone gets text; the other five stay empty and must
    // arrive as null, not as empty documents.
    bundle->GetHeader(qxhftNormal)->Folian()->AddNL(u"header", 0, 0);
    bundle->MainDoc()->Folian()->AddNL(u"body", 0, 0);
    bundle->AssignToQXPrint(*print);
    // MainData returns a more general type, and the header and footer fields belong to the
    // printable one.
    auto& data = static_cast<TPrintableQXData&>(print->MainData());
    EXPECT_NE(data.Header, nullptr);
    EXPECT_EQ(data.FirstPageHeader, nullptr);
    EXPECT_EQ(data.EvenPagesHeader, nullptr);
    EXPECT_EQ(data.Footer, nullptr);
    EXPECT_EQ(data.FirstPageFooter, nullptr);
    EXPECT_EQ(data.EvenPagesFooter, nullptr);
}

} // namespace
} // namespace folian::testing
