// Tables in RTF: rows placed on a grid of column boundaries when read, rows and cell definitions when
// written, and a table that keeps its grid, spans and texts through writing and reading again.

#include "formats/rtf/fmxQXRTFImport.h"
#include "formats/rtf/fmxQXRTFWrite.h"

#include "document/fmxQXNote.h"
#include "framework/core/fwStream.h"
#include "items/fmxQXMarker.h"
#include "support/DocBuilder.h"
#include "tables/fmxQXTable.h"

#include <gtest/gtest.h>

#include <string>

namespace folian {
namespace {

// One document with a reader bound to it, the base of the import and write tests here. Doc has to
// be declared before Props, because members are initialised in that order and Props takes the
// document's pointer; on destruction Props goes first, while the document still exists.
struct TableRTF {
    fw::Owned<testing::TestDocument> Doc = testing::MakeTestDocument();
    fw::Owned<TQXRTFReaderProperties> Props = fw::Make<TQXRTFReaderProperties>(Doc.get());

    bool Read(std::string_view rtf)
    {
        fw::TMemoryStream stream;
        stream.WriteBuffer(rtf.data(), static_cast<std::int64_t>(rtf.size()));
        // Writing leaves the position at the end of the data, so without going back to 0 the
        // reader would find nothing.
        stream.SetPosition(0);
        return Props->ReadFromStream(stream, Doc.get(), false, qxlfRTF);
    }
    std::string Write()
    {
        fw::TMemoryStream stream;
        TQXRTFSavingData data;
        // EXPECT is used since the ASSERT macros return without a value, which does not compile in
        // a function returning a string.
        EXPECT_TRUE(Doc->SaveRTFToStream(stream, false, 0, 0xFFFFFFFF, nullptr, data, qxrtfdtMain, true, false, nullptr,
            nullptr, nullptr, nullptr, nullptr, nullptr));
        // The bytes are copied into the string before the stream goes out of scope; the length
        // comes from Size, as nothing here relies on a terminating zero.
        return std::string(reinterpret_cast<const char*>(stream.Memory()), static_cast<std::size_t>(stream.Size()));
    }
    // Finds the table with index n among the document's own items; tables nested in cells or notes
    // are not counted. The result is null when there are too few, so callers test it before use.
    TQXTableItemInfo* Table(int n = 0)
    {
        for (int i = 0; i < Doc->GetItemCount(); ++i)
            if (auto* t = dynamic_cast<TQXTableItemInfo*>(Doc->GetItem(i)); t && n-- == 0)
                return t;
        return nullptr;
    }
};

std::string CellText(TQXTableItemInfo& t, int r, int c)
{
    // A position swallowed by a merge has no cell of its own and yields null.
    TQXTableCellData* cell = t.GetCells(r, c);
    if (!cell)
        return "<covered>";
    std::string s;
    for (int i = 0; i < cell->GetItemCount(); ++i)
        for (char16_t ch : cell->GetItemTextW(i))
            s += static_cast<char>(ch);
    return s;
}

/// The grid as text: spans of each main cell, "." for a covered position.
std::string Shape(TQXTableItemInfo& t)
{
    std::string s;
    for (int r = 0; r < t.GetRowCount(); ++r) {
        for (int c = 0; c < t.GetColCount(); ++c) {
            TQXTableCellData* cell = t.GetCells(r, c);
            // The column span comes first: "2x1" is two columns wide and one row high, and the
            // position it covers follows as ". ".
            s += cell ? std::to_string(cell->FColSpan) + "x" + std::to_string(cell->FRowSpan) + " " : ". ";
        }
        s += "|";
    }
    return s;
}

std::string Row(std::string_view cells, std::string_view texts)
{
    // Definitions come before the texts. Each cell text must bring its own \cell, and the trailing
    // space ends the control word so that whatever follows is not read as part of it.
    return "\\trowd" + std::string(cells) + std::string(texts) + "\\row ";
}

// Counts plain substrings, not whole control words, so a longer word that begins with the same
// letters is counted too. "\trowd" does not add to the count of "\row", since the backslash must
// stand right before the r.
int Count(const std::string& s, const std::string& what)
{
    int n = 0;
    for (auto p = s.find(what); p != std::string::npos; p = s.find(what, p + 1))
        ++n;
    return n;
}

TEST(RTFTableImport, RowsBecomeOneTableWithTheirTexts)
{
    TableRTF x;
    ASSERT_TRUE(x.Read("{\\rtf1 " + Row("\\cellx1000\\cellx2000", "\\intbl a\\cell b\\cell ")
        + Row("\\cellx1000\\cellx2000", "\\intbl c\\cell d\\cell ") + "\\pard after\\par}"));
    TQXTableItemInfo* t = x.Table();
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(Shape(*t), "1x1 1x1 |1x1 1x1 |");
    EXPECT_EQ(CellText(*t, 0, 0), "a");
    EXPECT_EQ(CellText(*t, 1, 1), "d");
    // The first cell of a later row starts empty, as every other cell does.
    EXPECT_EQ(t->GetCells(1, 0)->GetItemCount(), 1);
    // The closing \par ends this paragraph without leaving an empty one behind it.
    EXPECT_EQ(x.Doc->GetItemTextW(x.Doc->GetItemCount() - 1), u"after");
}

TEST(RTFTableImport, CellsInGroupsEndingInParagraphs)
{
    TableRTF x;
    // Each \par stands inside its own group while the \cell comes after that group has closed, so
    // the cell end is read once the paragraph's properties have been restored. It must end the
    // cell all the same, giving two cells in one row.
    ASSERT_TRUE(
        x.Read("{\\rtf1 {\\pard before\\par}\n{\n\\trowd \\trgaph120\n\\cellx2160\\cellx4320\n\\trkeep\\intbl\n{\n"
               "{{\\pard\\intbl \\ql a\\par}\n\\cell}\n{{\\pard\\intbl \\ql b\\par}\n\\cell}\n}\n\\intbl\\row}\n"
               "{\\pard after\\par}\n}"));
    TQXTableItemInfo* t = x.Table();
    ASSERT_NE(t, nullptr) << ::testing::PrintToString(testing::Describe(*x.Doc));
    EXPECT_EQ(Shape(*t), "1x1 1x1 |");
    EXPECT_EQ(CellText(*t, 0, 1), "b");
}

TEST(RTFTableImport, BoundariesAreMatchedWithinTheGridTolerance)
{
    struct Case {
        const char* second;
        const char* shape;
    };
    // Each second row is laid over a first row with boundaries at 1000 and 2000. With 1001 the
    // difference of one twip is ignored and two columns remain. With 1002 the grid becomes 1000,
    // 1002, 2000, so the first row's second cell spans two columns and so does the second row's
    // first cell. With the left edge at -500 the grid also gains a column from -500 to 0, which
    // the second row's first cell spans together with the next one.
    const Case cases[] = {
        {"\\cellx1001\\cellx2000", "1x1 1x1 |1x1 1x1 |"},
        // Two twips apart: a narrow column, over which the first row's cell is merged.
        {"\\cellx1002\\cellx2000", "1x1 2x1 . |2x1 . 1x1 |"},
        // Starting left of the grid: a border-less column at the left for the earlier rows.
        {"\\trleft-500\\cellx1000\\cellx2000", "1x1 1x1 1x1 |2x1 . 1x1 |"},
    };
    for (const Case& c : cases) {
        TableRTF x;
        ASSERT_TRUE(x.Read("{\\rtf1 " + Row("\\cellx1000\\cellx2000", "\\intbl a\\cell b\\cell ")
            + Row(c.second, "\\intbl c\\cell d\\cell ") + "\\pard\\par}"));
        ASSERT_NE(x.Table(), nullptr) << c.second;
        EXPECT_EQ(Shape(*x.Table()), c.shape) << c.second;
    }
}

TEST(RTFTableImport, CellsAfterALastRowBeginTheNextTable)
{
    TableRTF x;
    // Both rows have the same boundary, so only \lastrow separates them. The second row gives its
    // \trowd after its cell text, just before \row, and that late definition must still serve the
    // cell already read.
    ASSERT_TRUE(x.Read("{\\rtf1 \\trowd\\cellx1000\\lastrow\\pard\\intbl a\\cell\\row\\pard\\intbl b\\cell"
                       "\\trowd\\cellx1000\\row\\pard z\\par}"));
    ASSERT_NE(x.Table(1), nullptr);
    EXPECT_EQ(CellText(*x.Table(0), 0, 0), "a");
    EXPECT_EQ(x.Table(0)->GetRowCount(), 1);
    EXPECT_EQ(CellText(*x.Table(1), 0, 0), "b");
    EXPECT_EQ(x.Doc->GetItemTextW(x.Doc->GetItemCount() - 1), u"z");
}

TEST(RTFTableImport, TableWidePropertiesFromTheRows)
{
    // A vertically merged cell grows by the height of each row it takes in.
    TableRTF merged;
    ASSERT_TRUE(merged.Read("{\\rtf1 " + Row("\\trrh400\\clvmgf\\cellx1000\\cellx2000", "\\intbl a\\cell b\\cell ")
        + Row("\\trrh400\\clvmrg\\cellx1000\\cellx2000", "\\intbl \\cell d\\cell ") + "\\pard\\par}"));
    ASSERT_NE(merged.Table(), nullptr);
    EXPECT_EQ(merged.Table()->GetCells(0, 0)->FRowSpan, 2);
    // Each row is converted by itself and then doubled, as the expected growth is per row;
    // converting 800 twips at once could round differently.
    EXPECT_EQ(merged.Table()->GetCells(0, 0)->FBestHeight, 2 * merged.Doc->Style->TwipsToUnits(400));

    // Rows and cells all hidden make a hidden table.
    TableRTF hidden;
    // The \v group encloses the whole row, so the cell text and the row end are both read as
    // hidden, while the paragraph after the table is outside it.
    ASSERT_TRUE(hidden.Read("{\\rtf1 {\\v " + Row("\\cellx1000", "\\intbl a\\cell ") + "}\\pard z\\par}"));
    ASSERT_NE(hidden.Table(), nullptr);
    EXPECT_TRUE(hidden.Table()->Hidden);

    // Sides without padding count in the average: padding on the left only gives half of it.
    TableRTF padded;
    // The left side has 200 twips and the right side none, so the average is (200 + 0) / 2 = 100.
    // The unit word with value 3 marks the padding as twips.
    ASSERT_TRUE(
        padded.Read("{\\rtf1 " + Row("\\trpaddl200\\trpaddfl3\\cellx1000", "\\intbl a\\cell ") + "\\pard\\par}"));
    ASSERT_NE(padded.Table(), nullptr);
    EXPECT_EQ(padded.Table()->CellHPadding(), padded.Doc->Style->TwipsToUnits(100));
}

TEST(RTFTableImport, MergesBothWays)
{
    TableRTF x;
    ASSERT_TRUE(x.Read("{\\rtf1 "
        + Row("\\clmgf\\cellx1000\\clmrg\\cellx2000\\clvmgf\\cellx3000", "\\intbl a\\cell \\cell b\\cell ")
        + Row("\\cellx1000\\cellx2000\\clvmrg\\cellx3000", "\\intbl c\\cell d\\cell \\cell ") + "\\pard\\par}"));
    TQXTableItemInfo* t = x.Table();
    ASSERT_NE(t, nullptr);
    // The first row has "a" over two columns and "b" over two rows; the last position of the
    // second row is covered from above.
    EXPECT_EQ(Shape(*t), "2x1 . 1x2 |1x1 1x1 . |");
    EXPECT_EQ(CellText(*t, 0, 0), "a");
    EXPECT_EQ(CellText(*t, 0, 2), "b");
}

TEST(RTFTableImport, DamagedTablesKeepTheirText)
{
    // A cell end with no table open, cells never ended by a row, surplus and missing cell definitions.
    const char* cases[] = {
        "{\\rtf1 a\\cell \\row c\\par}",
        "{\\rtf1 \\trowd\\cellx1000 \\intbl a\\cell b\\cell \\pard tail\\par}",
        "{\\rtf1 \\trowd\\cellx1000\\cellx2000\\cellx3000 \\intbl a\\cell \\row \\pard\\par}",
        "{\\rtf1 \\trowd\\cellx1000 \\intbl a\\cell b\\cell c\\cell \\row \\pard\\par}",
        "{\\rtf1 \\trowd\\cellx2000\\cellx1000 \\intbl a\\cell b\\cell \\row \\pard\\par}",
        // Text of a row begun after the last row end, cut off by the end of the document.
        "{\\rtf1 \\trowd\\cellx1000 \\intbl a\\cell \\row \\intbl b}",
    };
    for (const char* rtf : cases) {
        TableRTF x;
        // The result of reading is left unchecked on purpose of the test's scope: what counts here
        // is which text reached the document.
        x.Read(rtf);
        std::string all;
        for (int i = 0; i < x.Doc->GetItemCount(); ++i) {
            for (char16_t ch : x.Doc->GetItemTextW(i))
                all += static_cast<char>(ch);
            // Text may end up in ordinary paragraphs or in cells, depending on how much of the
            // table could be built, so both places are gathered into one string.
            if (auto* t = dynamic_cast<TQXTableItemInfo*>(x.Doc->GetItem(i)))
                for (int r = 0; r < t->GetRowCount(); ++r)
                    for (int c = 0; c < t->GetColCount(); ++c)
                        all += CellText(*t, r, c);
        }
        for (const char* word : {"a", "b", "c", "tail"}) {
            // A word is expected only if the input has it after a space, which is how the literal
            // texts are written in these cases; letters inside control words do not qualify.
            if (std::string(rtf).find(std::string(" ") + word) != std::string::npos) {
                EXPECT_NE(all.find(word), std::string::npos) << rtf << " lost " << word;
            }
        }
    }
}

TEST(RTFTableImport, ANoteInACellHasATableOfItsOwn)
{
    // The note's table ends its cells and rows without touching the table around the note.
    TableRTF x;
    ASSERT_TRUE(
        x.Read("{\\rtf1 \\trowd\\cellx1000\\cellx2000\\pard\\intbl q{\\super\\chftn}{\\footnote \\trowd\\cellx1000"
               "\\pard\\intbl a\\cell\\row\\pard n}\\cell r\\cell\\row\\pard z\\par}"));
    TQXTableItemInfo* t = x.Table();
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(Shape(*t), "1x1 1x1 |");
    EXPECT_EQ(CellText(*t, 0, 1), "r");
    TQXTableCellData* cell = t->GetCells(0, 0);
    // Only "q" and the note are items of the cell; the raised \chftn group adds none.
    ASSERT_EQ(cell->GetItemCount(), 2);
    auto* note = dynamic_cast<TCustomQXNoteItemInfo*>(cell->GetItem(1));
    ASSERT_NE(note, nullptr);
    // The note holds its own table first and then at least the paragraph "n".
    ASSERT_GE(note->Document()->GetItemCount(), 2);
    auto* inner = dynamic_cast<TQXTableItemInfo*>(note->Document()->GetItem(0));
    ASSERT_NE(inner, nullptr);
    EXPECT_EQ(CellText(*inner, 0, 0), "a");
}

TEST(RTFTableImport, TextOfADamagedTableIsPastedAndCounted)
{
    TableRTF x;
    // The paste goes in at index 0, ahead of these two paragraphs, so they must follow the pasted
    // text in the result.
    testing::DocBuilder(*x.Doc).Para().Text(u"one").Para().Text(u"two");
    const std::string_view rtf = "{\\rtf1 \\trowd\\cellx1000 \\intbl a\\cell b\\cell \\pard tail\\par}";
    fw::TMemoryStream stream;
    stream.WriteBuffer(rtf.data(), static_cast<std::int64_t>(rtf.size()));
    stream.SetPosition(0);
    int index = 0;
    ASSERT_TRUE(x.Props->InsertFromStreamEd(stream, x.Doc.get(), index, qxlfRTF));
    EXPECT_EQ(index, 0);
    std::string all;
    for (int i = 0; i < x.Doc->GetItemCount(); ++i)
        for (char16_t ch : x.Doc->GetItemTextW(i))
            all += static_cast<char>(ch);
    EXPECT_EQ(all, "abtailonetwo");
    // The editor's undo record covers every item that came in.
    EXPECT_EQ(x.Props->NonFirstItemsAdded, x.Doc->GetItemCount() - 3);
}

TEST(RTFTableImport, ListParagraphsOfAnUnfinishedRowKeepTheirMarkers)
{
    TableRTF x;
    // No \row follows, so the row with "a" and "b" in one cell and "c" after it is never finished.
    // All three paragraphs refer to the same list through \ls1.
    ASSERT_TRUE(x.Read("{\\rtf1{\\*\\listtable{\\list\\listtemplateid1{\\listlevel\\levelnfc0\\levelstartat1"
                       "{\\leveltext\\'02\\'00.;}{\\levelnumbers\\'01;}}\\listid10}}{\\*\\listoverridetable"
                       "{\\listoverride\\listid10\\listoverridecount0\\ls1}}"
                       "\\trowd\\cellx1000\\pard\\intbl\\ls1 a\\par\\ls1 b\\cell\\pard\\intbl\\ls1 c}"));
    int markers = 0;
    // Only the document's own items are searched, so the three markers must have come out as
    // ordinary paragraphs and not be sitting inside a table cell.
    for (int i = 0; i < x.Doc->GetItemCount(); ++i)
        if (dynamic_cast<TQXMarkerItemInfo*>(x.Doc->GetItem(i)))
            ++markers;
    EXPECT_EQ(markers, 3);
}

TEST(RTFTableImport, ARowPageBreakSurvivesWritingAndReading)
{
    TableRTF x;
    ASSERT_TRUE(x.Read("{\\rtf1 " + Row("\\cellx1000", "\\pard\\intbl a\\cell ")
        + Row("\\cellx1000", "\\pard\\intbl\\pagebb b\\cell ") + "\\pard\\par}"));
    ASSERT_NE(x.Table(), nullptr);
    EXPECT_FALSE(x.Table()->Rows()->Get(0)->FPageBreakBefore);
    // The break is given on a paragraph in the second row's cell but ends up as a flag on the row.
    EXPECT_TRUE(x.Table()->Rows()->Get(1)->FPageBreakBefore);
    const std::string rtf = x.Write();
    // One \pagebb for the one flagged row; the first row must not write any.
    EXPECT_EQ(Count(rtf, "\\pagebb"), 1) << rtf;
    TableRTF y;
    ASSERT_TRUE(y.Read(rtf));
    ASSERT_NE(y.Table(), nullptr);
    EXPECT_TRUE(y.Table()->Rows()->Get(1)->FPageBreakBefore);
}

TEST(RTFTableWrite, RowsCellsAndMerges)
{
    TableRTF x;
    auto table = QXCreateTableItem(x.Doc.get(), 2, 3);
    for (int r = 0; r < 2; ++r)
        for (int c = 0; c < 3; ++c)
            table->GetCells(r, c)->AddNL(std::u16string(1, char16_t(u'a' + r * 3 + c)), 0, 0);
    // The arguments are row, column, column span and row span. This call joins "b" and "c" side by
    // side, the next one "a" with "d" below it.
    table->MergeCells(0, 1, 2, 1, true);
    table->MergeCells(0, 0, 1, 2, true);
    // A negative width is a percentage. RTF counts in fiftieths of a percent, so 50 percent is
    // written as 50 * 50 = 2500 with width type 2.
    table->SetBestWidth(-50);
    table->SetIntegerProperty(qxtipHeadingRowCount, 1);
    TQXUnicodeString text;
    // The document takes the table over here, so all changes to it have to be made before; the
    // local pointer is empty afterwards.
    x.Doc->AddItem(text, std::move(table));
    const std::string rtf = x.Write();
    EXPECT_EQ(Count(rtf, "\\row"), 2);
    EXPECT_EQ(Count(rtf, "\\trowd"), 4); // before the cells and again before "\row"
    // One heading row, with its definition written twice, gives 2. The merge and \lastrow counts
    // below double for the same reason.
    EXPECT_EQ(Count(rtf, "\\trhdr"), 2);
    EXPECT_EQ(Count(rtf, "\\trftsWidth2\\trwWidth2500"), 4);
    EXPECT_EQ(Count(rtf, "\\clvmgf"), 2);
    EXPECT_EQ(Count(rtf, "\\clvmrg"), 2);
    // The first row needs two definitions, for "a" and the joined "bc", and the second needs
    // three, for the covered position, "e" and "f". That is 5, written twice.
    EXPECT_EQ(Count(rtf, "\\cellx"), 10); // a position covered from above has its own definition
    EXPECT_EQ(Count(rtf, "\\lastrow"), 2);
    EXPECT_EQ(rtf.find("\\brdrcf-1"), std::string::npos);
    // A percentage is stored as it is, whatever the sheet's units.
    EXPECT_NE(rtf.find("bw-50"), std::string::npos) << rtf;

    TableRTF y;
    ASSERT_TRUE(y.Read(rtf));
    ASSERT_NE(y.Table(), nullptr);
    EXPECT_EQ(Shape(*y.Table()), "1x2 2x1 . |. 1x1 1x1 |");
    EXPECT_EQ(y.Table()->BestWidth(), -50);
    EXPECT_EQ(y.Table()->GetIntegerProperty(qxtipHeadingRowCount), 1);
    EXPECT_EQ(CellText(*y.Table(), 0, 1), "bc");
    EXPECT_EQ(CellText(*y.Table(), 1, 2), "f");
}

TEST(RTFTableWrite, NestedTableAndRoundTrip)
{
    TableRTF x;
    auto outer = QXCreateTableItem(x.Doc.get(), 2, 2);
    outer->GetCells(0, 0)->AddNL(u"a", 0, 0);
    outer->GetCells(0, 1)->AddNL(u"b", 0, 0);
    outer->GetCells(1, 0)->AddNL(u"c", 0, 0);
    // The inner table is created with the cell that will hold it as its parent, not with the
    // document.
    auto inner = QXCreateTableItem(outer->GetCells(1, 1), 1, 2);
    inner->GetCells(0, 0)->AddNL(u"x", 0, 0);
    inner->GetCells(0, 1)->AddNL(u"y", 0, 0);
    TQXUnicodeString text;
    outer->GetCells(1, 1)->AddItem(text, std::move(inner));
    outer->MergeCells(0, 0, 2, 1, true);
    x.Doc->AddItem(text, std::move(outer));
    const std::string rtf = x.Write();
    EXPECT_GE(Count(rtf, "\\itap2"), 1);
    // The closing brace in the pattern matches the end of the group around the control word. The
    // two matches belong to "x" and "y".
    EXPECT_EQ(Count(rtf, "\\nestcell}"), 2);
    // The nested row's definition is written once, after its cells, unlike an outer row's, which
    // is written before and after.
    EXPECT_EQ(Count(rtf, "{\\*\\nesttableprops"), 1);
    EXPECT_EQ(Count(rtf, "\\nestrow}"), 1);

    TableRTF y;
    ASSERT_TRUE(y.Read(rtf)) << rtf;
    TQXTableItemInfo* t = y.Table();
    ASSERT_NE(t, nullptr) << rtf;
    EXPECT_EQ(Shape(*t), "2x1 . |1x1 1x1 |") << rtf;
    EXPECT_EQ(CellText(*t, 0, 0), "ab");
    EXPECT_EQ(CellText(*t, 1, 0), "c");
    TQXTableCellData* holder = t->GetCells(1, 1);
    ASSERT_NE(holder, nullptr);
    TQXTableItemInfo* nested = nullptr;
    // The nested table is searched for, since the cell may hold other items around it and its
    // index is not part of what is tested.
    for (int i = 0; i < holder->GetItemCount(); ++i)
        if (auto* n = dynamic_cast<TQXTableItemInfo*>(holder->GetItem(i)))
            nested = n;
    ASSERT_NE(nested, nullptr) << rtf;
    EXPECT_EQ(Shape(*nested), "1x1 1x1 |");
    EXPECT_EQ(CellText(*nested, 0, 1), "y");
}

// Raised and lowered borders are written as outset and inset sides without a colour; read back they are
// three-dimensional again, not black lines. A frame folded into touching cells is drawn as those cells are.
TEST(RTFTableWrite, ShadedBordersReadBackShaded)
{
    // Frame and Cells are the styles set before writing, FrameBack and CellsBack those expected
    // after reading. They differ only in the touching case, where the raised frame comes back
    // lowered like the cells.
    struct Case {
        TQXTableBorderStyle Frame, Cells;
        bool Touching;
        TQXTableBorderStyle FrameBack, CellsBack;
    };
    const Case cases[] = {
        {qxtbRaised, qxtbLowered, false, qxtbRaised, qxtbLowered},
        {qxtbLowered, qxtbRaised, false, qxtbLowered, qxtbRaised},
        {qxtbRaised, qxtbLowered, true, qxtbLowered, qxtbLowered},
        {qxtbColor, qxtbColor, false, qxtbColor, qxtbColor},
    };
    for (const Case& c : cases) {
        TableRTF x;
        auto table = QXCreateTableItem(x.Doc.get(), 2, 2);
        for (int r = 0; r < 2; ++r)
            for (int col = 0; col < 2; ++col)
                table->GetCells(r, col)->AddNL(u"t", 0, 0);
        table->SetBorderWidth(1);
        table->SetCellBorderWidth(1);
        table->SetBorderStyle(c.Frame);
        table->SetCellBorderStyle(c.Cells);
        // The colours are set in the shaded cases too, so a border written with its colour there
        // would come back as a coloured line and fail the style checks.
        table->SetColor(qxtcBorderColor, 0xFFFF0000);
        table->SetColor(qxtcCellBorderColor, 0xFF0000FF);
        if (c.Touching) {
            // All four spacings are set to zero, between cells and between cells and frame, which
            // leaves no gap in which a separate frame could be drawn.
            table->SetCellHSpacing(0);
            table->SetCellVSpacing(0);
            table->SetBorderHSpacing(0);
            table->SetBorderVSpacing(0);
        }
        TQXUnicodeString text;
        x.Doc->AddItem(text, std::move(table));
        const std::string rtf = x.Write();

        TableRTF y;
        ASSERT_TRUE(y.Read(rtf)) << rtf;
        TQXTableItemInfo* t = y.Table();
        ASSERT_NE(t, nullptr) << rtf;
        EXPECT_EQ(t->BorderStyle(), c.FrameBack) << rtf;
        EXPECT_EQ(t->CellBorderStyle(), c.CellsBack) << rtf;
        if (c.CellsBack == qxtbColor) {
            EXPECT_EQ(t->GetColor(qxtcCellBorderColor), 0xFF0000FFu) << rtf;
        }
    }

    // An inset side in a colour of its own keeps that colour.
    TableRTF coloured;
    // The empty entry before the first semicolon is colour 0, so \brdrcf1 refers to red.
    ASSERT_TRUE(coloured.Read("{\\rtf1{\\colortbl;\\red255\\green0\\blue0;}"
        + Row("\\clbrdrl\\brdrinset\\brdrw15\\brdrcf1\\clbrdrr\\brdrinset\\brdrw15\\brdrcf1\\cellx1000",
            "\\intbl a\\cell ")
        + "\\pard\\par}"));
    ASSERT_NE(coloured.Table(), nullptr);
    EXPECT_EQ(coloured.Table()->CellBorderStyle(), qxtbColor);
    EXPECT_EQ(coloured.Table()->GetColor(qxtcCellBorderColor), 0xFFFF0000u);
}

} // namespace
} // namespace folian

namespace folian {
namespace {

/// The text of a document and of every table in it, cells in order.
std::string AllText(TCustomQXData& doc)
{
    // Goes through tables by calling itself on each cell, so text is found at any nesting depth.
    // Covered positions are skipped, and a space after each item keeps neighbouring texts apart.
    std::string all;
    for (int i = 0; i < doc.GetItemCount(); ++i) {
        for (char16_t ch : doc.GetItemTextW(i))
            all += static_cast<char>(ch);
        all += ' ';
        if (auto* t = dynamic_cast<TQXTableItemInfo*>(doc.GetItem(i)))
            for (int r = 0; r < t->GetRowCount(); ++r)
                for (int c = 0; c < t->GetColCount(); ++c)
                    if (TQXTableCellData* cell = t->GetCells(r, c))
                        all += AllText(*cell);
    }
    return all;
}

TEST(RTFTableImport, ANestedTableOfAnUnfinishedRowKeepsItsText)
{
    // Nesting levels that skip a level leave tables without a finished row around a nested table.
    const char* cases[] = {
        "{\\rtf1 \\trowd\\cellx5000 \\pard\\intbl\\itap3 "
        "Child\\nestcell{\\*\\nesttableprops\\trowd\\cellx4000\\nestrow}"
        "\\pard\\intbl\\itap1 Outer\\cell\\row}",
        "{\\rtf1 \\trowd\\cellx5000 \\pard\\intbl\\itap2 Before\\par \\pard\\intbl\\itap5 Child\\nestcell"
        "{\\*\\nesttableprops\\trowd\\cellx4000\\nestrow}\\pard\\intbl\\itap2 After\\nestcell"
        "{\\*\\nesttableprops\\trowd\\cellx4000\\nestrow}\\pard\\intbl\\itap1 Outer\\cell\\row}",
    };
    for (const char* rtf : cases) {
        TableRTF x;
        EXPECT_TRUE(x.Read(rtf)) << rtf;
        const std::string all = AllText(*x.Doc);
        for (const char* word : {"Before", "Child", "After", "Outer"})
            if (std::string(rtf).find(word) != std::string::npos) {
                EXPECT_NE(all.find(word), std::string::npos) << rtf << " lost " << word << ": " << all;
            }
        // What the document holds is written and read back.
        TableRTF again;
        EXPECT_TRUE(again.Read(x.Write()));
        // The argument is taken by value, so erasing the spaces leaves the original string intact.
        // Spaces are removed because AllText adds one per item, and the number of items may change
        // on the way through RTF while the letters and their order must not.
        auto words = [](std::string text) {
            std::erase(text, ' ');
            return text;
        };
        EXPECT_EQ(words(AllText(*again.Doc)), words(all));
    }
}

} // namespace
} // namespace folian
