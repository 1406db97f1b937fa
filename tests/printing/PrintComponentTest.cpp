// The print component: formatting runs, page queries, notes around the pagination, and drawing pages
// onto other canvases.

#include "PrintComponentFixture.h"

#include "document/fmxQXNote.h"
#include "framework/drawing/fwBitmap.h"
#include "graphics/fmxQXCanvasFM.h"
#include "graphics/fmxQXGrIn.h"
#include "style/fmxQXStyle.ParaStyles.h"

namespace folian::testing {
namespace {

// Runs the print component over a source viewer and checks the pages it makes, the notes placed on
// them and the pixels drawn from them. A test usually fills the viewer and calls FormatPages,
// which formats the viewer, assigns it as the source and lays out the pages; it then reads the
// result through the component's queries or the page list. Footnotes belong to the page that shows
// their reference, while endnotes keep a page list of their own that continues after the text.
// Page numbers passed to the component start at 1, but the page list is indexed from 0.
class PrintRunTest : public PrintComponentTest {
protected:
    // Appends a note at the end of the document and answers a plain pointer to it. The document
    // owns the note, so the pointer is of no use once the viewer is cleared. In an empty document
    // there is no paragraph to join, so the reference opens its own.
    template <class Note> Note* AddNote(const char16_t* text)
    {
        auto note = QXCreateNoteEx(fw::ClassOf<Note>(), Viewer->QXData(), 0, 0, false);
        note->Document()->AddNL(text, 0, 0);
        // The reference stands in the text of the paragraph before it.
        note->SetSameAsPrev(Viewer->QXData()->GetItemCount() > 0);
        // Taken before the move below, which empties the owning pointer.
        auto* added = static_cast<Note*>(note.get());
        Viewer->QXData()->AddItem(u"", std::move(note));
        return added;
    }

    /// Whether any pixel of the region differs from white.
    static bool HasInk(fw::TBitmap& bitmap, int left, int top, int right, int bottom)
    {
        // The region is cut to the bitmap, with right and bottom exclusive. Alpha is masked off,
        // so a pixel of value 0 counts as ink; bitmaps have to be white where nothing is expected.
        for (int y = std::max(top, 0); y < std::min(bottom, bitmap.Height()); ++y)
            for (int x = std::max(left, 0); x < std::min(right, bitmap.Width()); ++x)
                if ((bitmap.Pixel(x, y) & 0x00FFFFFF) != 0x00FFFFFF)
                    return true;
        return false;
    }
};

TEST_F(PrintRunTest, FormattingIDCyclesThroughTenThousandValues)
{
    AddLines(2);
    // Starts just below the wrap: 9998 goes to 9999, then to 0, then to 1.
    Print->FormattingID = 9998;
    FormatPages();
    EXPECT_EQ(Print->FormattingID, 9999);
    FormatPages();
    EXPECT_EQ(Print->FormattingID, 0);
    FormatPages();
    EXPECT_EQ(Print->FormattingID, 1);
    EXPECT_TRUE(Print->Ready);
}

TEST_F(PrintRunTest, PagesAndResolutionsThatCannotBeLaidOutFormatNothing)
{
    struct Case {
        int width;
        int height;
        int pixelsPerInch;
        bool pages;
    };
    const Case cases[] = {
        {794, 1123, 0, true},
        {0, 1123, 0, false},
        {794, -5, 0, false},
        {2000000000, 1123, 0, false},
        {794, 1123, 100000, false},
        {794, 1123, -3, true},
        {1, 1, 96, true},
    };
    AddLines(20);
    // A refused size gives zero pages instead of an exception, and the same component must lay out
    // the later cases normally.
    for (const Case& c : cases) {
        Print->VirtualPrinter().PageWidth = c.width;
        Print->VirtualPrinter().PageHeight = c.height;
        Print->VirtualPrinter().PixelsPerInch = c.pixelsPerInch;
        const int pages = FormatPages();
        EXPECT_EQ(pages > 0, c.pages) << c.width << "x" << c.height << " at " << c.pixelsPerInch;
        // The first case leaves pages behind, so a refused case that kept the old count would show
        // here.
        EXPECT_EQ(Print->PagesCount(), pages);
    }
}

TEST_F(PrintRunTest, AFormattedRunAnswersPageQueries)
{
    AddLines(150);
    const int pages = FormatPages();
    ASSERT_GT(pages, 1);
    EXPECT_EQ(Print->PagesCount(), pages);
    EXPECT_EQ(Print->FirstPageNo(), 1);
    EXPECT_EQ(Print->LastPageNo(), pages);
    // -2 is neither a valid position nor the -1 that the query gives for a page outside the
    // document.
    int itemNo = -2;
    int offs = -2;
    Print->GetFirstItemOnPage(2, itemNo, offs);
    EXPECT_GT(itemNo, 0);
    EXPECT_EQ(Print->GetPageNo(Viewer->QXData(), itemNo, offs), 2);

    // A minimum equal to the item count excludes every item, so the first page to print lies one
    // past the last.
    Print->SetMinPrintedItemNo(Viewer->QXData()->GetItemCount());
    EXPECT_EQ(Print->FirstPageNo(), pages + 1);
}

TEST_F(PrintRunTest, PagesOutsideTheDocumentAnswerNothing)
{
    AddLines(3);
    const int pages = FormatPages();
    for (int pageNo : {0, -1, pages + 1}) {
        // The outputs start at 0, so the expected -1 must have been written by the query.
        int itemNo = 0;
        int offs = 0;
        int extra = 0;
        Print->GetFirstItemOnPageEx(pageNo, itemNo, offs, extra);
        EXPECT_EQ(itemNo, -1) << pageNo;
        EXPECT_EQ(offs, -1) << pageNo;
        EXPECT_EQ(extra, -1) << pageNo;
        EXPECT_FALSE(Print->IsComplexSoftPageBreak(pageNo)) << pageNo;
        fw::TMemoryStream stream;
        EXPECT_FALSE(Print->SavePageAsQXF(stream, pageNo)) << pageNo;
    }
    // Unlike the queries above, which answer quietly, this check throws on both sides of the valid
    // range.
    EXPECT_THROW(Data().CheckPageNo(0), EFolianError);
    EXPECT_THROW(Data().CheckPageNo(pages + 1), EFolianError);
    EXPECT_NO_THROW(Data().CheckPageNo(1));
}

TEST_F(PrintRunTest, ClearDropsThePagesWithTheNotesTheyName)
{
    AddLines(2);
    AddNote<TQXFootnoteItemInfo>(u"A footnote");
    Viewer->Format();
    ASSERT_GT(FormatPages(), 0);
    ASSERT_NE(Print->qx->Footnotes(), nullptr);
    Print->Clear();
    EXPECT_FALSE(Print->Ready);
    EXPECT_EQ(Print->qx->Footnotes(), nullptr);
    // Clear lets go of the source as well as the pages, so this run has no text to work on.
    EXPECT_EQ(Print->PagesCount(), 0);
    // Without a source a run has nothing to lay out.
    EXPECT_EQ(Print->FormatPages(), 0);
}

TEST_F(PrintRunTest, WithoutItsSourceARunHasNoPages)
{
    AddLines(3);
    AddNote<TQXFootnoteItemInfo>(u"A footnote");
    ASSERT_GT(FormatPages(), 0);
    // The fixture declares the component after the form, so normally the component is destroyed
    // first. Resetting the form below reverses that, which needs the source to be dropped
    // beforehand.
    Print->AssignSource(nullptr);
    EXPECT_EQ(Print->PagesCount(), 0);
    EXPECT_EQ(Print->FormatPages(), 0);
    // The source may go first now; the run then goes without touching it.
    Form.reset();
}

TEST_F(PrintRunTest, ASourceWithoutStyleSheetIsRefused)
{
    // This viewer never gets SetStyle, unlike the one in the fixture; the error comes when it is
    // assigned, before any run.
    TFolian* bare = Form->AddChild(fw::Make<TFolian>());
    EXPECT_THROW(Print->AssignSource(bare), EFolianError);
}

TEST_F(PrintRunTest, FootnotesStackUpToTheBottomMargin)
{
    AddLines(1);
    AddNote<TQXFootnoteItemInfo>(u"First");
    AddNote<TQXFootnoteItemInfo>(u"Second");
    AddNote<TQXFootnoteItemInfo>(u"Third");
    ASSERT_EQ(FormatPages(), 1);
    TQXFootnoteRefList* list = Data().Pages->Items(0)->FootnoteQXDataList.get();
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->Count(), 3);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(list->Get(i)->IndexOnPage, i + 1);
    EXPECT_LT(list->Get(0)->Top, list->Get(1)->Top);
    TQXFootnotePtblQXData& last = *list->Get(2);
    // The stack is anchored at the bottom: the last footnote ends on the margin and the earlier
    // ones lie above it.
    EXPECT_NEAR(last.Top + last.DocumentHeight, Data().GetPageHeight() - Data().TmpMNormal.Bottom, 0.01);
}

TEST_F(PrintRunTest, APageAssignedFromItselfKeepsItsFootnotes)
{
    AddLines(1);
    AddNote<TQXFootnoteItemInfo>(u"First");
    AddNote<TQXFootnoteItemInfo>(u"Second");
    ASSERT_EQ(FormatPages(), 1);
    TQXPageInfo& page = *Data().Pages->Items(0);
    const float startY = page.StartY;
    // An assignment that cleared its own list before reading the source would lose both footnotes
    // here, since they are the same list.
    page.Assign(&page);
    ASSERT_NE(page.FootnoteQXDataList, nullptr);
    EXPECT_EQ(page.FootnoteQXDataList->Count(), 2);
    EXPECT_EQ(page.StartY, startY);
}

TEST_F(PrintRunTest, AReferencePushedToTheNextPageTakesItsFootnoteAlong)
{
    AddLines(200);
    ASSERT_GT(FormatPages(), 1);
    // The first run has text only and serves to measure: each line is one draw item, so the index
    // that opens the second page is the number of lines on the first.
    const int perPage = Data().Pages->Items(1)->StartDrawItemNo;
    // The page's last line holds the reference; the footnote leaves no room for that line.
    for (const bool lastLine : {false, true}) {
        SCOPED_TRACE(lastLine);
        Viewer->Clear();
        // Eight lines fewer than a full page leave room below the reference for the three footnote
        // lines; one line fewer does not.
        AddLines(lastLine ? perPage - 1 : perPage - 8);
        auto* footnote = AddNote<TQXFootnoteItemInfo>(u"A footnote");
        footnote->Document()->AddNL(u"of three", 0, 0);
        footnote->Document()->AddNL(u"lines", 0, 0);
        AddLines(20);
        ASSERT_GT(FormatPages(), 1);
        int referenceLine = 0;
        for (int k = 0; k < Data().DrawItems.Count(); ++k) {
            // Remembers the latest line start until the note's item turns up. The reference stands
            // in running text and does not open a line itself, so the result is the first draw
            // item of its line.
            if (Data().DrawItems[k]->FromNewLine)
                referenceLine = k;
            if (Data().GetItem(Data().DrawItems[k]->ItemNo) == footnote)
                break;
        }
        const int page = lastLine ? 2 : 1;
        const int secondStart = Data().Pages->Items(1)->StartDrawItemNo;
        if (lastLine) {
            // The whole line moves, not just the reference, so the second page opens with the
            // line's first draw item.
            EXPECT_EQ(secondStart, referenceLine);
        } else {
            // The footnote's room comes off the page's end.
            EXPECT_GT(secondStart, referenceLine);
            EXPECT_LT(secondStart, perPage);
        }
        for (int p = 1; p <= 2; ++p) {
            const TQXFootnoteRefList* list = Data().Pages->Items(p - 1)->FootnoteQXDataList.get();
            EXPECT_EQ(list != nullptr, p == page) << p;
            // The footnote is found at index 0 on its page; the other page has no list at all,
            // which counts as -1.
            EXPECT_EQ(list ? list->GetFootnoteIndex(footnote) : -1, p == page ? 0 : -1) << p;
        }
    }
}

TEST_F(PrintRunTest, EndnotesFollowTheTextAndAnEmptyOneTakesNoRoom)
{
    AddLines(2);
    AddNote<TQXEndnoteItemInfo>(u"First endnote");
    auto* empty = AddNote<TQXEndnoteItemInfo>(u"");
    // AddNote has put a paragraph into the note even for an empty string; clearing removes that
    // too.
    empty->Document()->Clear();
    AddNote<TQXEndnoteItemInfo>(u"Third endnote");
    ASSERT_EQ(FormatPages(), 1);
    TQXEndnoteList* endnotes = Print->qx->Endnotes();
    ASSERT_NE(endnotes, nullptr);
    ASSERT_EQ(endnotes->Count(), 3);
    ASSERT_EQ(endnotes->Pages.size(), 1u);
    EXPECT_EQ(endnotes->Pages[0].Index, 0);
    TQXEndnotePtblQXData& second = *(*endnotes)[1];
    TQXEndnotePtblQXData& third = *(*endnotes)[2];
    // An empty endnote ends where it starts and hands the position on: if the second starts at
    // 120, it ends at 120 and the third starts at 120. The component's own end is that of the last
    // endnote.
    EXPECT_FLOAT_EQ(second.EndAt, second.StartAt);
    EXPECT_FLOAT_EQ(third.StartAt, second.EndAt);
    EXPECT_FLOAT_EQ(Print->EndAt, third.EndAt);
}

TEST_F(PrintRunTest, EndnotesThatDoNotFitOpenAPageOfTheirOwn)
{
    AddLines(2);
    for (int i = 0; i < 150; ++i)
        AddNote<TQXEndnoteItemInfo>(u"An endnote");
    const int pages = FormatPages();
    TQXEndnoteList* endnotes = Print->qx->Endnotes();
    ASSERT_NE(endnotes, nullptr);
    EXPECT_GT(pages, 1);
    // The first endnote page is shared with the last page of text and must not count twice: 1 page
    // of text and 3 of endnotes make 3 pages.
    EXPECT_EQ(pages, Data().PageCount() + static_cast<int>(endnotes->Pages.size()) - 1);
    EXPECT_EQ(Print->PagesCount(), pages);
}

TEST_F(PrintRunTest, AKeptEndnoteLongerThanAPageFillsEveryPageAndEnds)
{
    TParaInfo* kept = Style->ParaStyles()->Add();
    kept->Options.Include(qxpaoKeepLinesTogether);
    AddLines(2);
    auto* endnote = AddNote<TQXEndnoteItemInfo>(u"");
    // Removes the paragraph added by AddNote, so the kept paragraph is the only one in the note.
    endnote->Document()->Clear();
    TQXUnicodeString text;
    for (int i = 0; i < 3000; ++i)
        text += u"word ";
    endnote->Document()->AddNL(text, 0, Style->ParaStyles()->Count() - 1);
    const int pages = FormatPages();
    TQXEndnoteList* endnotes = Print->qx->Endnotes();
    ASSERT_TRUE(endnotes && endnotes->Count() == 1);
    const TQXEndnotePtblQXData& doc = *(*endnotes)[0];
    ASSERT_GT(doc.PageCount(), 2);
    // Kept together, it does not begin below the text but on a page of its own.
    EXPECT_TRUE(doc.FromNewPage);
    // No page is shared here, so the counts add up without the one taken off when endnotes begin
    // below the text.
    EXPECT_EQ(pages, Data().PageCount() + doc.PageCount());
    // Further pages begin below the separator; each takes lines of its own.
    for (int p = 2; p <= doc.PageCount(); ++p) {
        // Every page has to start at a later draw item than the one before it. A page that took no
        // line would repeat the same start, and the layout would make no progress.
        EXPECT_GT(doc.Pages->Items(p - 1)->StartDrawItemNo, doc.Pages->Items(p - 2)->StartDrawItemNo);
        EXPECT_GT(doc.Pages->Items(p - 2)->DocumentHeight, 0);
    }
}

TEST_F(PrintRunTest, ContentBelowStartAtEndsThatFarLower)
{
    AddLines(3);
    float endAt[2] = {};
    float top[2] = {};
    for (const int startAt : {0, 100}) {
        Print->StartAt = float(startAt);
        ASSERT_EQ(FormatPages(), 1);
        // startAt / 100 turns the two offsets 0 and 100 into the array indexes 0 and 1.
        endAt[startAt / 100] = Print->EndAt;
        top[startAt / 100] = Data().GetTopCoord(1, 1);
    }
    EXPECT_FLOAT_EQ(endAt[1], endAt[0] + 100);
    // The end moves down by the offset while the top coordinate drops by the same amount.
    EXPECT_FLOAT_EQ(top[1], top[0] - 100);
}

TEST_F(PrintRunTest, PreviewSizesBeforeFormattingAreZero)
{
    Print->AssignSource(Viewer);
    EXPECT_EQ(Print->Preview100PercentWidth(), 0);
    EXPECT_EQ(Print->GetPreview100PercentWidth(96.0f), 0);
    EXPECT_EQ(Print->GetPreview100PercentHeight(nullptr), 0);
    fw::TBitmap bitmap(40, 40);
    Print->MakeScaledPreview(1, bitmap);
    // HasInk also reports pixels of value 0, so this holds only if the bitmap reads white all
    // over.
    EXPECT_FALSE(HasInk(bitmap, 0, 0, 40, 40));
}

TEST_F(PrintRunTest, DrawPageAtPlacesThePageAtThePoint)
{
    // Without margins the text begins at the page's corner, so ink can be expected in the first
    // 100 rows below the point.
    Print->Margins().SetAll(0);
    AddLines(3, u"WWWWWWWWWW");
    FormatPages();
    fw::TBitmap bitmap(1000, 1300);
    bitmap.Clear(0xFFFFFFFF);
    TQXGraphicInterface& gi = Style->GetGraphicInterface();
    fw::Owned<TQXFMXCanvas> qxCanvas = gi.InitDrawing(&bitmap.Canvas(), false);
    Print->DrawPageAt(200, 300, 1, *qxCanvas, false);
    // The canvas is handed back before any pixel is read, which closes the drawing begun by
    // InitDrawing.
    gi.DoneDrawing(std::move(qxCanvas), false);
    EXPECT_FALSE(HasInk(bitmap, 0, 0, 1000, 300));
    EXPECT_FALSE(HasInk(bitmap, 0, 0, 200, 1300));
    EXPECT_TRUE(HasInk(bitmap, 200, 300, 1000, 400));
}

TEST_F(PrintRunTest, MakePreviewSizesTheBitmapToThePage)
{
    AddLines(3);
    FormatPages();
    // Starts at 1 x 1, so the size checked below can only come from MakePreview.
    fw::TBitmap bitmap(1, 1);
    Print->MakePreview(1, bitmap);
    EXPECT_EQ(bitmap.Width(), 794);
    EXPECT_EQ(bitmap.Height(), 1123);
    EXPECT_TRUE(HasInk(bitmap, 0, 0, 794, 200));
}

} // namespace
} // namespace folian::testing
