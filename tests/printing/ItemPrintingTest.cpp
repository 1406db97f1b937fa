// Items on paper: fields, list markers, note numbers, word painters, line backgrounds, the page's background
// picture, and items printed in parts, each read back from the printed PDF or from a preview of the page.

#include "PrintComponentFixture.h"

#include "document/fmxQXNote.h"
#include "editor/fmxFolianEdit.h"
#include "framework/controls/fwStdCtrls.h"
#include "framework/core/fwStrUtils.h"
#include "framework/core/fwStream.h"
#include "framework/drawing/fwBitmap.h"
#include "graphics/fmxQXBack.h"
#include "graphics/fmxQXGraphicsFM.h"
#include "items/fmxQXFieldItems.h"
#include "items/fmxQXItem.Control.h"
#include "items/fmxQXWordPainters.h"
#include "style/fmxQXStyle.TextStyles.h"
#include "support/PdfTools.h"

#include <algorithm>
#include <cctype>
#include <string>

namespace folian::testing {
namespace {

// Shared helpers that lay out the viewer, print it to a PDF and read the result back as text or as
// pixels.
class ItemPrintingTest : public PrintComponentTest {
protected:
    ItemPrintingTest()
    {
        Print->VirtualPrinter().Active = false;
        InstallPrinter();
    }

    /// Prints every page to a PDF named after `name`; answers its file name.
    std::string PrintToPdf(const std::string& name)
    {
        fw::THeadlessPrinter& printer = *Host.PrinterDevice;
        printer.OutputFile = ::testing::TempDir() + name + ".pdf";
        // The layout is made anew here, so a test that changes something after the layout has to
        // call Print itself. EXPECT is used because ASSERT cannot stand in a function that returns
        // a value.
        EXPECT_GT(FormatPages(), 0);
        Print->Print(fw::Utf8ToUnicode(name), 1, false, qxpsAll, true);
        return printer.OutputFile;
    }

    /// The text of page `page` without any white space, so that a number reads next to its word.
    static std::string PageText(const std::string& pdf, int page)
    {
        std::string text = PdfText(pdf, page);
        // Taking unsigned char matters, since isspace is undefined for negative char values. "Page
        // 2 of 3" becomes "Page2of3", so the strings searched for in the tests are written without
        // spaces too.
        std::erase_if(text, [](unsigned char c) { return std::isspace(c) != 0; });
        return text;
    }

    /// A footnote after the last item, whose text starts with its reference.
    void AddFootnote(const char16_t* text)
    {
        auto note = QXCreateNoteEx(fw::ClassOf<TQXFootnoteItemInfo>(), Viewer->QXData(), 0, 0, false);
        TQXSubData* document = note->Document();
        auto reference = fw::Make<TQXNoteReferenceItemInfo>(document);
        // The reference goes in first and the text continues its paragraph with -1, so the printed
        // note reads as its number and then the text, such as "2noteB".
        document->AddItem(u"", std::move(reference));
        document->AddNL(text, 0, -1);
        // The note joins the paragraph of the item before it, which must therefore exist; its
        // number then follows that word, as in "Alpha1".
        note->SetSameAsPrev(true);
        Viewer->QXData()->AddItem(u"", std::move(note));
    }

    /// Counts the pixels of a bitmap that `match` accepts.
    template <class Match> static int CountPixels(const fw::TBitmap& bitmap, Match match)
    {
        int count = 0;
        for (int y = 0; y < bitmap.Height(); ++y)
            for (int x = 0; x < bitmap.Width(); ++x)
                count += match(bitmap.Pixel(x, y)) ? 1 : 0;
        return count;
    }

    static bool IsReddish(fw::TAlphaColor c)
    {
        // Red, green and blue lie in bits 16, 8 and 0. White paper is rejected because its green
        // and blue are 255, while 0xFFFF0000 passes.
        return ((c >> 16) & 0xFF) > 200 && ((c >> 8) & 0xFF) < 90 && (c & 0xFF) < 90;
    }
    static bool IsGreenish(fw::TAlphaColor c)
    {
        // The green limit is lower than the red one above, so that 0xFF00A000, whose green is 160,
        // passes.
        return ((c >> 16) & 0xFF) < 90 && ((c >> 8) & 0xFF) > 100 && (c & 0xFF) < 90;
    }

    /// Page `page` of `pdf` as a picture at `dpi`.
    static fw::TBitmap RenderPage(const std::string& pdf, int page, int dpi)
    {
        // When rendering fails the bitmap stays one pixel wide, which is why callers assert a
        // width above 1 before they count pixels.
        fw::TBitmap bitmap(1, 1);
        // The page number is part of the name, so pictures of different pages of one PDF do not
        // overwrite each other.
        const std::string prefix = pdf + "-" + std::to_string(page);
        if (RenderPdfPage(pdf, page, dpi, prefix))
            bitmap.LoadFromFile(prefix + ".png");
        return bitmap;
    }
};

TEST_F(ItemPrintingTest, FieldsInTextHeadersAndFootersShowThePageBeingDrawn)
{
    // A field that continues the paragraph of the text before it.
    auto field = [](auto* document, fw::Owned<TCustomQXItemInfo> item) {
        // The lambda is generic because it serves viewers as well as the document of a note.
        item->ParaNo = -1;
        document->AddItem(u"", std::move(item));
    };
    TFolian* header = Form->AddChild(fw::Make<TFolian>());
    header->SetStyle(Style.get());
    header->AddNL(u"Page ", 0, 0);
    field(header, fw::Make<TQXPageNumberItemInfo>(header->QXData(), qxpntDecimal, 0));
    header->AddNL(u" of ", 0, -1);
    field(header, fw::Make<TQXPageCountItemInfo>(header->QXData(), qxpntDecimal, 0));
    header->Format();
    TFolian* footer = Form->AddChild(fw::Make<TFolian>());
    footer->SetStyle(Style.get());
    footer->AddNL(u"Folio ", 0, 0);
    field(footer, fw::Make<TQXPageNumberItemInfo>(footer->QXData(), qxpntUpperRoman, 0));
    footer->Format();
    Print->SetHeader(header->QXData(), qxhftNormal);
    Print->SetFooter(footer->QXData(), qxhftNormal);

    Viewer->AddNL(u"Labelled ", 0, 0);
    field(Viewer, fw::Make<TQXLabelItemInfo>(Viewer->QXData(), 0, u"tag"));
    // These lines push the text that follows to a later page, so that the field there has to show
    // something other than 1; the test asserts at least three pages.
    AddLines(150);
    Viewer->AddNL(u"Here ", 0, 0);
    field(Viewer, fw::Make<TQXPageNumberItemInfo>(Viewer->QXData(), qxpntLowerRoman, 0));
    AddFootnote(u"noted on page ");
    // AddFootnote moved the note into the document, so it is fetched again from there. The cast
    // holds only while the note is the last item.
    auto* note = static_cast<TQXFootnoteItemInfo*>(Viewer->QXData()->GetItem(Viewer->QXData()->GetItemCount() - 1));
    // This number format puts dashes around the number: on page 3 the note reads "noted on page
    // -3- of the text".
    field(note->Document(), fw::Make<TQXPageNumberItemInfo>(note->Document(), qxpntDecimalDash, 0));
    note->Document()->AddNL(u" of the text", 0, -1);
    const std::string pdf = PrintToPdf("fields");
    const int pages = Print->PagesCount();
    ASSERT_GE(pages, 3);
    // The last page's number equals the page count, so this string also serves for the footnote on
    // that page.
    const std::string count = std::to_string(pages);
    EXPECT_NE(PageText(pdf, 1).find("Labelledtag"), std::string::npos) << PageText(pdf, 1);
    const char* roman[] = {"I", "II", "III", "IV", "V"};
    // The loop stops at five because the table of Roman numerals has five entries; page 1 takes
    // index 0.
    for (int page = 1; page <= std::min(pages, 5); ++page) {
        SCOPED_TRACE(page);
        const std::string text = PageText(pdf, page);
        // On page 2 of 3 the header must read "Page2of3", so one header document gives a different
        // text on each page.
        EXPECT_NE(text.find("Page" + std::to_string(page) + "of" + count), std::string::npos) << text;
        EXPECT_NE(text.find(std::string("Folio") + roman[page - 1]), std::string::npos) << text;
    }
    const char* lower[] = {"i", "ii", "iii", "iv", "v"};
    const std::string last = PageText(pdf, pages);
    EXPECT_NE(last.find(std::string("Here") + lower[std::min(pages, 5) - 1]), std::string::npos) << last;
    EXPECT_NE(last.find("notedonpage-" + count + "-ofthetext"), std::string::npos) << last;
}

TEST_F(ItemPrintingTest, AHeaderEditedOrFreedAfterLayoutIsLeftBlank)
{
    enum Change { Kept, Cleared, Edited, Freed };
    const struct {
        // Kept is the control case: it shows that the heading is printed when nothing changes, so
        // its absence in the others comes from the change.
        Change change;
        bool headerPrinted;
    } cases[] = {{Kept, true}, {Cleared, false}, {Edited, false}, {Freed, false}};
    AddLines(3, u"Body");
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.change));
        // Header and footer are made anew for each case, because the Freed case destroys its
        // header.
        auto makeViewer = [&](const char16_t* text) {
            TFolian* viewer = Form->AddChild(fw::Make<TFolian>());
            viewer->SetStyle(Style.get());
            viewer->AddNL(text, 0, 0);
            viewer->Format();
            return viewer;
        };
        TFolian* header = makeViewer(u"Heading");
        TFolian* footer = makeViewer(u"Footing");
        Print->SetHeader(header->QXData(), qxhftNormal);
        Print->SetFooter(footer->QXData(), qxhftNormal);
        fw::THeadlessPrinter& printer = *Host.PrinterDevice;
        printer.OutputFile = ::testing::TempDir() + "changed-header.pdf";
        ASSERT_EQ(FormatPages(), 1);
        // The change falls between layout and printing, with no new layout, so Print meets a
        // header that differs from the one laid out. For Freed, ExtractChild hands over the viewer
        // and reset destroys it while it is still set as the header.
        if (c.change == Cleared)
            header->Clear();
        else if (c.change == Edited)
            header->AddNL(u"More", 0, 0);
        else if (c.change == Freed)
            Form->ExtractChild(header).reset();
        Print->Print(u"changed header", 1, false, qxpsAll, true);
        const std::string text = PageText(printer.OutputFile, 1);
        EXPECT_EQ(text.find("Heading") != std::string::npos, c.headerPrinted) << text;
        // Only the changed header drops out: the footer and the body, laid out at the same time,
        // must still be printed.
        EXPECT_NE(text.find("Footing"), std::string::npos) << text;
        EXPECT_NE(text.find("Body"), std::string::npos) << text;
        // Both are detached before the next case, which lays out with viewers of its own.
        Print->SetHeader(nullptr, qxhftNormal);
        Print->SetFooter(nullptr, qxhftNormal);
    }
}

TEST_F(ItemPrintingTest, PagesOfASourceEditedOrFreedAfterLayoutStayEmpty)
{
    enum Change { Cleared, Edited, Freed };
    for (Change change : {Cleared, Edited, Freed}) {
        SCOPED_TRACE(static_cast<int>(change));
        // Each round needs its own viewer because Freed destroys the one it used. Freed stands
        // last, and the test does not touch Viewer after it.
        Viewer = Form->AddChild(fw::Make<TFolian>());
        Viewer->SetStyle(Style.get());
        AddLines(3, u"Body");
        fw::THeadlessPrinter& printer = *Host.PrinterDevice;
        printer.OutputFile = ::testing::TempDir() + "changed-source.pdf";
        ASSERT_EQ(FormatPages(), 1);
        // As with the header, the source changes after the layout and no new layout follows, so
        // the pages are out of date when Print runs.
        if (change == Cleared)
            Viewer->Clear();
        else if (change == Edited)
            Viewer->AddNL(u"More", 0, 0);
        else
            Form->ExtractChild(Viewer).reset();
        Print->Print(u"changed source", 1, false, qxpsAll, true);
        const std::string text = PageText(printer.OutputFile, 1);
        // In the Edited round the old lines are still in the document, but they are not printed
        // either: any change to the source empties the page, not just the loss of an item.
        EXPECT_EQ(text.find("Body"), std::string::npos) << text;
    }
}

TEST_F(ItemPrintingTest, PagesOfASourceWhoseTextWasTypedInPlaceStayEmpty)
{
    // An editor without an item-action handler edits a text where it stands, not through the item list.
    enum Edit { Typed, Erased };
    for (Edit edit : {Typed, Erased}) {
        SCOPED_TRACE(static_cast<int>(edit));
        TFolianEdit* editor = Form->AddChild(fw::Make<TFolianEdit>());
        editor->SetStyle(Style.get());
        editor->AddNL(u"Body text", 0, 0);
        editor->Format();
        // The source here is the editor and not Viewer, so the layout below is asked of the print
        // component directly.
        Print->AssignSource(editor);
        fw::THeadlessPrinter& printer = *Host.PrinterDevice;
        printer.OutputFile = ::testing::TempDir() + "typed-source.pdf";
        ASSERT_EQ(Print->FormatPages(), 1);
        // The stamp is read after the layout, so that a different value later shows that the edit
        // in place was noticed, although the item list itself stays as it was.
        const std::uint64_t stamp = editor->QXData()->ItemsStamp();
        // From 5 to 5 is an empty selection that only places the caret for typing. From 5 to 9
        // selects four of the nine characters, so the item outlives the deletion.
        editor->SetSelectionBounds(0, 5, 0, edit == Typed ? 5 : 9);
        if (edit == Typed)
            editor->InsertText(u"ed", false);
        else
            editor->DeleteSelection();
        EXPECT_NE(editor->QXData()->ItemsStamp(), stamp);
        Print->Print(u"typed source", 1, false, qxpsAll, true);
        const std::string text = PageText(printer.OutputFile, 1);
        EXPECT_EQ(text.find("Body"), std::string::npos) << text;
        // The source goes back to Viewer before the editor is destroyed, so the print component is
        // not left with a source that is gone.
        Print->AssignSource(Viewer);
        Form->ExtractChild(editor).reset();
    }
}

TEST_F(ItemPrintingTest, ListMarkersAndNoteNumbersArePrinted)
{
    // The list level counts in decimal from 1, and its text is the number followed by a period,
    // hence "1." and "2.". Each \chftn stands for an automatic note number, once in the text and
    // once at the start of the note itself.
    const std::string rtf = R"({\rtf1\ansi{\fonttbl{\f0 Arial;}}
{\*\listtable{\list\listtemplateid1{\listlevel\levelnfc0\levelstartat1{\leveltext\'02\'00.;}{\levelnumbers\'01;}\fi-360\li720}\listid1}}
{\*\listoverridetable{\listoverride\listid1\listoverridecount0\ls1}}
\pard\ls1\fi-360\li720 First entry\par
\pard\ls1\fi-360\li720 Second entry\par
\pard Noted{\super\chftn{\footnote\pard{\super\chftn} Alpha note.}} here and again{\super\chftn{\footnote\pard{\super\chftn} Beta note.}}.\par
})";
    fw::TMemoryStream stream;
    stream.WriteBuffer(rtf.data(), std::int64_t(rtf.size()));
    // Writing leaves the position at the end of the stream, so without this the loader would find
    // nothing to read.
    stream.SetPosition(0);
    ASSERT_TRUE(Viewer->LoadRTFFromStream(stream));
    const std::string text = PageText(PrintToPdf("markers"), 1);
    EXPECT_NE(text.find("1.Firstentry"), std::string::npos) << text;
    EXPECT_NE(text.find("2.Secondentry"), std::string::npos) << text;
    // The numbers must follow the words they were set after, and the two checks below find the
    // same numbers in front of the note texts.
    EXPECT_NE(text.find("Noted1hereandagain2"), std::string::npos) << text;
    EXPECT_NE(text.find("1Alphanote."), std::string::npos) << text;
    EXPECT_NE(text.find("2Betanote."), std::string::npos) << text;
}

TEST_F(ItemPrintingTest, FootnoteNumbersRestartOnEveryPageWhenTheStyleSaysSo)
{
    struct Case {
        bool reset;
        const char* onPageTwo;
    };
    // Notes A and B take 1 and 2 on the first page. Note C on the second page is then 3 when
    // numbering runs on and 1 when it restarts.
    for (const Case c : {Case{false, "3"}, Case{true, "1"}}) {
        SCOPED_TRACE(c.reset);
        Viewer->Clear();
        Style->SetFootnotePageReset(c.reset);
        Viewer->AddNL(u"Alpha", 0, 0);
        AddFootnote(u"note A");
        Viewer->AddNL(u"Beta", 0, 0);
        AddFootnote(u"note B");
        // Enough lines to push Gamma to the second page, but not to a third; the assertion on two
        // pages guards this if fonts or margins change.
        AddLines(70);
        Viewer->AddNL(u"Gamma", 0, 0);
        AddFootnote(u"note C");
        // Separate names keep the PDF of each round.
        const std::string pdf = PrintToPdf(c.reset ? "reset" : "running");
        ASSERT_EQ(Print->PagesCount(), 2);
        const std::string first = PageText(pdf, 1);
        EXPECT_NE(first.find("Alpha1"), std::string::npos) << first;
        // The second note of the first page is number 2 in both rounds, since a restart takes
        // effect only at a new page.
        EXPECT_NE(first.find("2noteB"), std::string::npos) << first;
        const std::string second = PageText(pdf, 2);
        EXPECT_NE(second.find(std::string("Gamma") + c.onPageTwo), std::string::npos) << second;
        // The number is checked in both places, after the word and before the note's text, so the
        // two cannot drift apart.
        EXPECT_NE(second.find(std::string(c.onPageTwo) + "noteC"), std::string::npos) << second;
    }
}

TEST_F(ItemPrintingTest, PaintersForPrintGoOnPaperAndPaintersForReportsInThePreview)
{
    Viewer->AddNL(u"Printed marks", 0, 0);
    Viewer->AddNL(u"Previewed marks", 0, 0);
    // Gives one item a painter of the given colour that is meant for one kind of output only.
    auto paint = [&](int itemNo, fw::TAlphaColor color, TQXWordPainterVisibility output) {
        TCustomQXItemInfo* item = Viewer->QXData()->GetItem(itemNo);
        item->WordPaintList = fw::Make<TQXWordPainterList>();
        item->WordPaintList->Add(fw::Make<TQXWordRectPainter>(1, 7, color, 100000, TQXWordPainterVisibilities{output}));
    };
    // The red mark is for print and the green one for reports, so each output is checked for its
    // own mark and for the absence of the other.
    paint(0, 0xFFFF0000, qxwpvPrint);
    paint(1, 0xFF00A000, qxwpvReport);
    const fw::TBitmap paper = RenderPage(PrintToPdf("painters"), 1, 50);
    ASSERT_GT(paper.Width(), 1);
    EXPECT_GT(CountPixels(paper, IsReddish), 20);
    EXPECT_EQ(CountPixels(paper, IsGreenish), 0);

    fw::TBitmap preview(1, 1);
    // The preview draws the layout that PrintToPdf made above; nothing has changed since, so no
    // new layout is needed.
    Print->MakePreview(1, preview, nullptr);
    ASSERT_GT(preview.Width(), 1);
    EXPECT_EQ(CountPixels(preview, IsReddish), 0);
    EXPECT_GT(CountPixels(preview, IsGreenish), 20);
}

TEST_F(ItemPrintingTest, LineBackgroundsSpanTheWholeLine)
{
    // A small run beside a tall one: with line backgrounds both fill the line's height.
    const int tall = Style->TextStyles()->Count();
    Style->TextStyles()->Add()->Assign(Style->TextStyles()->Items(0));
    Style->TextStyles()->Items(tall)->SizeDouble = 72;
    Viewer->AddNL(u"small ", 0, 0);
    // The -1 keeps this run in the paragraph of the small one, so both stand on one line.
    Viewer->AddNL(u"TALL", tall, -1);
    for (TQXTextBackgroundKind kind : {qxtbkSimple, qxtbkLines}) {
        SCOPED_TRACE(int(kind));
        Style->SetTextBackgroundKind(kind);
        std::vector<float> heights;
        // The handler notes the height of each background as it is drawn: index 0 belongs to the
        // small run and index 1 to the tall one.
        Style->OnDrawTextBack = [&](TQXStyle*, TQXFMXCanvas*, int, float, float, float, float height, TQXTextDrawStates,
                                    bool&) { heights.push_back(height); };
        FormatPages();
        fw::TBitmap preview(1, 1);
        Print->MakePreview(1, preview, nullptr);
        // Exactly two calls mean one for each run, and none from the layout itself.
        ASSERT_EQ(heights.size(), 2u);
        // With line backgrounds both heights are equal; with simple ones the small run's
        // background is less than half as high as the tall one's.
        if (kind == qxtbkLines)
            EXPECT_FLOAT_EQ(heights[0], heights[1]);
        else
            EXPECT_LT(heights[0], heights[1] / 2);
    }
}

TEST_F(ItemPrintingTest, ThePagesBackgroundPictureIsPrinted)
{
    fw::TBitmap tile(8, 8);
    tile.Clear(0xFF0000FF);
    Viewer->BackgroundProperties()->AssignImage(
        fw::Make<TQXRasterGraphicFM>(tile), dynamic_cast<IQXBackgroundDocument*>(Viewer->QXData()), Viewer);
    // The tile is only 8 by 8 pixels, so it must repeat in both directions to cover the page.
    Viewer->BackgroundProperties()->SetHorizontalRepeat(qxbrpRepeat);
    Viewer->BackgroundProperties()->SetVerticalRepeat(qxbrpRepeat);
    Viewer->BackgroundProperties()->SetVisible(true);
    ASSERT_TRUE(Viewer->BackgroundProperties()->IsVisible());
    AddLines(3);
    const fw::TBitmap page = RenderPage(PrintToPdf("background"), 1, 30);
    ASSERT_GT(page.Width(), 1);
    // White paper also has a blue of 255, so the limit on red is what tells the tile from the
    // paper.
    const int blue = CountPixels(page, [](fw::TAlphaColor c) { return (c & 0xFF) > 200 && ((c >> 16) & 0xFF) < 60; });
    // The content area, well over half of the sheet, is covered; the margins stay white.
    EXPECT_GT(blue, page.Width() * page.Height() / 2);
    // The mask drops the alpha byte, so only the colour of a corner pixel, which lies in the
    // margin, is compared with white.
    EXPECT_EQ(page.Pixel(1, 1) & 0x00FFFFFF, 0x00FFFFFFu);
}

TEST_F(ItemPrintingTest, AnItemPrintedInPartsStartsALineOfItsOwn)
{
    Viewer->AddNL(u"Before the control", 0, 0);
    auto control = fw::Make<TQXControlItemInfo>(Viewer->QXData(), fw::Make<fw::TButton>(), qxvaBaseline);
    // A minimum height on the page is what makes the control an item printed in parts.
    ASSERT_TRUE(control->SetExtraIntProperty(qxepMinHeightOnPage, 5));
    // The item asks to continue the paragraph of the text before it; the layout must start a new
    // line for it all the same.
    control->ParaNo = -1;
    Viewer->AddItem(u"", std::move(control));
    Viewer->AddNL(u" after it", 0, -1);
    FormatPages();
    const TQXDrawLines& items = Data().DrawItems;
    int found = 0;
    // The layout's own list is read here, since the PDF would not tell which item began a line.
    for (int k = 0; k < items.Count(); ++k)
        if (items[k]->IsMultiPartRecord()) {
            ++found;
            EXPECT_TRUE(items[k]->FromNewLine);
            ASSERT_LT(k + 1, items.Count());
            // The text after the control continues on the control's line, so only the item in
            // parts forces a break before itself.
            EXPECT_FALSE(items[k + 1]->FromNewLine);
        }
    EXPECT_EQ(found, 1);
}

TEST_F(ItemPrintingTest, AControlIsPrintedThroughABitmapUnlessThePageLayoutHostPrintsIt)
{
    // Stands in for a page layout host: it counts the questions and the controls handed to it, and
    // Claims decides its answer.
    struct LayoutHost final : IQXPaginexInterface {
        bool Claims = false;
        int Asked = 0;
        int ControlsPainted = 0;
        bool PrintsItem(TCustomQXData*, int) override
        {
            ++Asked;
            return Claims;
        }
        void PaintControl(TQXFMXCanvas*, float, float, TCustomQXData*, int) override { ++ControlsPainted; }
    } host;
    // The component gets the address of the local host, so changing Claims later takes effect
    // without setting the event again.
    Print->qx->OnGetPaginexInterface = [&](fw::TObject*, IQXPaginexInterface*& given) { given = &host; };
    int pictured = 0;
    // Counts how often the component asks for a picture of a control, and supplies none.
    Print->OnPrintComponent = [&](fw::TObject*, fw::TControl*, TQXRasterGraphicFM*&) { ++pictured; };
    Viewer->AddNL(u"Before the control", 0, 0);
    auto button = fw::Make<fw::TButton>();
    button->SetBounds(0, 0, 80, 24);
    Viewer->AddItem(u"", fw::Make<TQXControlItemInfo>(Viewer->QXData(), std::move(button), qxvaBaseline));
    // One layout serves both rounds, so the choice between picture and host is made while drawing.
    ASSERT_EQ(FormatPages(), 1);
    for (const bool claims : {false, true}) {
        SCOPED_TRACE(claims);
        // Resets the counters and Claims in place, which keeps the address that the event hands
        // out; Claims has to be set after it.
        host = {};
        host.Claims = claims;
        pictured = 0;
        fw::TBitmap page(1, 1);
        Print->MakePreview(1, page);
        // The page holds a text and a control, but the host is asked just once for each preview.
        EXPECT_EQ(host.Asked, 1);
        // The two ways exclude each other: a control that the host claims is not pictured as well,
        // and one that it declines is not handed to it.
        EXPECT_EQ(pictured, claims ? 0 : 1);
        EXPECT_EQ(host.ControlsPainted, claims ? 1 : 0);
    }
}

} // namespace
} // namespace folian::testing
