// The table in the native format: the component stream byte by byte, round trips through text and binary
// documents, rectangles of cells, and streams that must be refused.

#include "TableFixture.h"
#include "editor/EditorFixture.h"

#include "support/DocBuilder.h"

#include "document/fmxQXDataRootPropsEx.h"
#include "foundation/fmxQXStr.h"
#include "tables/fmxQXTable.Stream.h"

#include "framework/core/fwException.h"
#include "framework/core/fwStream.h"

#include <functional>
#include <string>
#include <utility>

namespace folian {
namespace {

using testing::GridIsSound;
using testing::TableFixture;

// --- Building streams by hand

std::string Short(std::string_view s)
{
    // One length byte, then the characters: Short("TD") gives 02 54 44. A single byte holds the
    // length, so the text may be at most 255 characters long.
    return char(s.size()) + std::string(s);
}

std::string Int8(int v)
{
    // The tag byte 2, then the value in one byte, so v must lie between -128 and 127; -1 is
    // written as 02 FF.
    return std::string{'\x02', char(v)};
}

std::string Int32(std::int32_t v)
{
    // The tag byte 4, then four bytes with the lowest first: 100000 is 0x000186A0 and becomes 04
    // A0 86 01 00. The cast to unsigned makes the shift fill with zeros for negative values.
    std::string s = "\x04";
    for (int i = 0; i < 4; ++i)
        s += char((std::uint32_t(v) >> (8 * i)) & 0xFF);
    return s;
}

// The smallest cell record, 6 bytes: the class name, then zeros for the empty component name, the
// end of its entries and the end of its children, in the same order as in TableStream.
const std::string EmptyTD = Short("TD") + std::string(3, '\0');

/// A table stream: the given entries, then the end of entries and of children.
std::string TableStream(const std::string& entries)
{
    return "TPF0" + Short("TQXTableSW") + std::string(1, '\0') + entries + std::string(2, '\0');
}

/// The cells entry of an n × m grid of unmerged default cells.
std::string Cells(int rows, int cols)
{
    // Row count and column count come first, then a list opened by byte 1 and closed by a zero.
    // Each cell gives its column span, its row span and its record. The counts go through Int8, so
    // neither may exceed 127.
    std::string s = Short("C") + Int8(rows) + Int8(cols) + "\x01";
    for (int i = 0; i < rows * cols; ++i)
        s += Int8(1) + Int8(1) + EmptyTD;
    return s + std::string(1, '\0');
}

std::string Save(TQXTableItemInfo& table)
{
    fw::TMemoryStream stream;
    table.SaveToStream(stream);
    return std::string(stream.View());
}

// With the defaults the stream may replace the whole table. Pass a position and false to load into
// a region of a table that keeps its size.
void Load(TQXTableItemInfo& table, std::string_view bytes, int row = 0, int col = 0, bool allowReset = true)
{
    fw::TByteViewStream stream(bytes);
    table.LoadFromStreamEx(stream, row, col, allowReset);
}

// Counts occurrences of the length-prefixed class name TD, one for each cell record written.
// Covered positions have no record, so merging lowers the count.
std::size_t CountCellRecords(const std::string& bytes)
{
    std::size_t count = 0;
    for (auto at = bytes.find(Short("TD")); at != std::string::npos; at = bytes.find(Short("TD"), at + 1))
        ++count;
    return count;
}

/// A table of `rows` × `cols` in `doc` whose cells hold "r,c".
fw::Owned<TQXTableItemInfo> MakeFilled(TCustomQXData& doc, int rows, int cols)
{
    auto table = fw::Make<TQXTableItemInfo>(rows, cols, &doc);
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < cols; ++c)
            TableFixture::SetText(*table->GetCells(r, c), TableFixture::Name(r, c));
    return table;
}

/// A document holding one table, saved and read back into a second document.
struct QxfRoundTrip {
    // Two documents, so that what is read cannot come from the one that was saved. Target also
    // owns the table that LoadDocument returns: the pointer is valid only as long as this object
    // lives.
    fw::Owned<testing::TestFormattedDocument> Source = fw::Make<testing::TestFormattedDocument>();
    fw::Owned<testing::TestFormattedDocument> Target = fw::Make<testing::TestFormattedDocument>();

    // The table unit is started and shut down once for each object.
    // NestingIsHeldToTheSharedDepthLimit has two alive at once, so these calls have to nest.
    QxfRoundTrip() { QXTableUnitStartup(); }
    ~QxfRoundTrip() { QXTableUnitShutdown(); }

    fw::Owned<TQXTableItemInfo> MakeFilled(int rows, int cols) { return folian::MakeFilled(*Source, rows, cols); }

    // Takes over the table and leaves it in Source, so a second call on the same object would save
    // both tables, and LoadDocument would answer with null. After a failed save the bytes are
    // still returned.
    std::string SaveDocument(fw::Owned<TQXTableItemInfo> table, bool binary, bool pictures = true)
    {
        auto& options = Source->GetRootProperties()->QXFOptions;
        binary ? options.Include(qxfoSaveBinary) : options.Exclude(qxfoSaveBinary);
        pictures ? options.Include(qxfoSavePicturesBody) : options.Exclude(qxfoSavePicturesBody);
        Source->AddItem({}, fw::Owned<TCustomQXItemInfo>(table.release()));
        fw::TMemoryStream stream;
        EXPECT_TRUE(Source->SaveQXFToStream(stream, false, 0, nullptr, nullptr, false));
        return std::string(stream.View());
    }

    // Returns null if loading fails, if the document does not hold exactly one item, or if that
    // item is not a table, so callers have to check before using the result.
    TQXTableItemInfo* LoadDocument(const std::string& bytes)
    {
        fw::TByteViewStream stream(bytes);
        fw::TAlphaColor color = 0;
        if (!Target->LoadQXFFromStream(stream, color, nullptr, nullptr, nullptr, nullptr))
            return nullptr;
        return Target->GetItemCount() == 1 ? dynamic_cast<TQXTableItemInfo*>(Target->GetItem(0)) : nullptr;
    }

    TQXTableItemInfo* RoundTrip(fw::Owned<TQXTableItemInfo> table, bool binary)
    {
        return LoadDocument(SaveDocument(std::move(table), binary));
    }
};

// --- The stream

TEST(TableQxf, ADefaultTableIsThirtySixBytes)
{
    TableFixture f;
    auto table = fw::Make<TQXTableItemInfo>(1, 1, &f.Doc);
    table->SetTextRowSeparator({});
    table->SetTextColSeparator({});
    // The 36 bytes are 4 for the signature, 11 for the class name, 1 for the empty name, 2 + 2 + 2
    // for C and the counts, 1 to open the list, 2 + 2 + 6 for the cell, and 3 zeros closing list,
    // entries and children.
    const std::string expected = "TPF0" + Short("TQXTableSW") + std::string(1, '\0') + Short("C") + Int8(1) + Int8(1)
        + "\x01" + Int8(1) + Int8(1) + EmptyTD + std::string(3, '\0');
    ASSERT_EQ(expected.size(), 36u);
    EXPECT_EQ(Save(*table), expected);

    // A fresh table writes its line-break separators; a stream without them leaves them CR LF.
    auto fresh = fw::Make<TQXTableItemInfo>(1, 1, &f.Doc);
    EXPECT_NE(Save(*fresh).find("T.TextRowSeparator"), std::string::npos);
    auto loaded = fw::Make<TQXTableItemInfo>(1, 1, &f.Doc);
    Load(*loaded, expected);
    EXPECT_EQ(loaded->TextRowSeparator(), u"\r\n");
}

TEST(TableQxf, MergedCellsAreWrittenOnceAndReadBack)
{
    TableFixture f;
    auto table = f.MakeFilled(3, 3);
    table->MergeCells(0, 0, 2, 2, true);
    const std::string bytes = Save(*table);
    // Of 9 positions the merged cell takes 4 but is written once: 9 - 4 + 1 = 6.
    EXPECT_EQ(CountCellRecords(bytes), 6u);
    EXPECT_NE(bytes.find(Short("C") + Int8(3) + Int8(3) + "\x01" + Int8(2) + Int8(2)), std::string::npos);

    auto loaded = fw::Make<TQXTableItemInfo>(1, 1, &f.Doc);
    Load(*loaded, bytes);
    ASSERT_EQ(loaded->GetRowCount(), 3);
    ASSERT_EQ(loaded->GetColCount(), 3);
    EXPECT_TRUE(GridIsSound(*loaded));
    EXPECT_EQ(loaded->GetCells(0, 0)->FColSpan, 2);
    EXPECT_EQ(loaded->GetCells(0, 0)->FRowSpan, 2);
    EXPECT_EQ(TableFixture::Texts(*loaded->GetCells(0, 0)), "0,0|0,1|1,0|1,1");
    EXPECT_EQ(TableFixture::Texts(*loaded->GetCells(2, 1)), "2,1");

    // A grid of few entries and many covered positions is legal.
    Load(*loaded, TableStream(Short("C") + Int8(20) + Int8(20) + "\x01" + Int8(20) + Int8(20) + EmptyTD + '\0'));
    // This stream is 36 bytes long for 400 positions. StreamsThatMustBeRefused has one of the same
    // length that claims 40 × 40, or 1600, so the size check has to allow for merged cells, but
    // only up to a bound.
    EXPECT_EQ(loaded->GetRowCount(), 20);
    EXPECT_EQ(loaded->GetCells(0, 0)->FRowSpan, 20);
    EXPECT_TRUE(GridIsSound(*loaded));
}

TEST(TableQxf, PropertiesColoursAndRowsSurviveTextAndBinaryDocuments)
{
    for (bool binary : {false, true}) {
        SCOPED_TRACE(binary ? "binary" : "text");
        QxfRoundTrip t;
        auto table = t.MakeFilled(2, 3);
        table->MergeCells(0, 1, 2, 2, true);
        table->SetColor(qxtcColor, 0x80FFFFFF);
        table->SetColor(qxtcOddRowsColor, 0xFF102030);
        table->SetBorderWidth(3);
        table->SetCellPadding(4);
        table->SetOptions(table->Options() + qxtoHideGridLines);
        TQXBooleanRect sides;
        sides.Assign(table->VisibleBorders());
        sides.Left = false;
        table->SetVisibleBorders(&sides);
        table->SetIntegerProperty(qxtipHeadingRowCount, 1);
        // The row is the second argument: both calls change row 1, and row 0 must come back
        // without the page break.
        table->SetRowVAlign(qxcBottom, 1);
        table->SetRowPageBreakBefore(true, 1);
        table->GetCells(1, 0)->SetColor(0x40112233);
        table->GetCells(1, 0)->FBorderColor = 0xFF445566;
        table->GetCells(1, 0)->FVAlign = qxcMiddle;
        table->GetCells(1, 0)->FRotation = qxrot90;
        table->GetCells(1, 0)->FOptions.Include(qxtcoReverseLineOrder);

        auto* loaded = t.RoundTrip(std::move(table), binary);
        ASSERT_NE(loaded, nullptr);
        EXPECT_TRUE(GridIsSound(*loaded));
        EXPECT_EQ(loaded->GetColor(qxtcColor), 0x80FFFFFFu);
        EXPECT_EQ(loaded->GetColor(qxtcOddRowsColor), 0xFF102030u);
        EXPECT_EQ(loaded->GetColor(qxtcBorderColor), 0xFF000000u);
        EXPECT_EQ(loaded->BorderWidth(), 3);
        EXPECT_EQ(loaded->CellHPadding(), 4);
        EXPECT_EQ(loaded->CellVPadding(), 4);
        EXPECT_TRUE(loaded->Options().Has(qxtoHideGridLines));
        EXPECT_FALSE(loaded->VisibleBorders()->Left);
        EXPECT_TRUE(loaded->VisibleBorders()->Top);
        EXPECT_EQ(loaded->GetIntegerProperty(qxtipHeadingRowCount), 1);
        EXPECT_EQ(loaded->Rows()->Get(1)->FVAlign, qxcBottom);
        EXPECT_TRUE(loaded->Rows()->Get(1)->FPageBreakBefore);
        EXPECT_FALSE(loaded->Rows()->Get(0)->FPageBreakBefore);
        ASSERT_NE(loaded->GetCells(0, 1), nullptr);
        EXPECT_EQ(loaded->GetCells(0, 1)->FColSpan, 2);
        EXPECT_EQ(loaded->GetCells(0, 1)->FRowSpan, 2);
        auto* cell = loaded->GetCells(1, 0);
        EXPECT_EQ(cell->FColor, 0x40112233u);
        EXPECT_EQ(cell->FBorderColor, 0xFF445566u);
        EXPECT_EQ(cell->FVAlign, qxcMiddle);
        EXPECT_EQ(cell->FRotation, qxrot90);
        EXPECT_TRUE(cell->FOptions.Has(qxtcoReverseLineOrder));
        EXPECT_EQ(TableFixture::Texts(*cell), "1,0");
        EXPECT_EQ(TableFixture::Texts(*loaded->GetCells(0, 1)), "0,1|0,2|1,1|1,2");
    }
}

TEST(TableQxf, TheRecordLines)
{
    QxfRoundTrip t;
    auto table = t.MakeFilled(1, 1);
    table->SetExtraStrProperty(qxespImageFileName, u"back.png");
    // Saved as text and without picture bodies. In a text document the component stream is written
    // as hexadecimal digits, so its signature can be searched for in that form.
    const std::string bytes = t.SaveDocument(std::move(table), false, false);
    // Header, text, "filename", picture mode, stream: four lines after the header; the empty tail leaves a blank.
    EXPECT_NE(bytes.find("-60 4 0 0 0 0 \r\n"), std::string::npos) << bytes;
    EXPECT_NE(bytes.find("filename=back.png\r\n2\r\n54504630"), std::string::npos) << bytes;
    auto* loaded = t.LoadDocument(bytes);
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(loaded->BackgroundImageFileName(), u"back.png");
}

TEST(TableQxf, ANestedTableSurvives)
{
    QxfRoundTrip t;
    auto outer = t.MakeFilled(2, 2);
    auto inner = t.MakeFilled(2, 1);
    inner->MergeCells(0, 0, 1, 2, true);
    auto* cell = outer->GetCells(1, 1);
    // The cell still holds the text 1,1 from MakeFilled; without Clear it would have two items,
    // and the count of 1 checked after loading would be wrong.
    cell->Clear();
    cell->AddItem({}, fw::Owned<TCustomQXItemInfo>(inner.release()));
    auto* loaded = t.RoundTrip(std::move(outer), true);
    ASSERT_NE(loaded, nullptr);
    auto* nestedCell = loaded->GetCells(1, 1);
    ASSERT_EQ(nestedCell->GetItemCount(), 1);
    auto* nested = dynamic_cast<TQXTableItemInfo*>(nestedCell->GetItem(0));
    ASSERT_NE(nested, nullptr);
    EXPECT_EQ(nested->GetRowCount(), 2);
    EXPECT_EQ(nested->GetCells(0, 0)->FRowSpan, 2);
    EXPECT_EQ(TableFixture::Texts(*nested->GetCells(0, 0)), "0,0|1,0");
}

TEST(TableQxf, AnUnknownEntryIsSkipped)
{
    TableFixture f;
    auto table = fw::Make<TQXTableItemInfo>(1, 1, &f.Doc);
    // The reader has to skip the value 7 along with the unknown name; otherwise it would take the
    // value for the next entry's name and miss T.BorderWidth and the cells.
    Load(*table, TableStream(Short("T.Frobnicate") + Int8(7) + Short("T.BorderWidth") + Int8(5) + Cells(2, 2)));
    EXPECT_EQ(table->BorderWidth(), 5);
    EXPECT_EQ(table->GetRowCount(), 2);
    // Names match without regard to case.
    Load(*table, TableStream(Short("t.borderwidth") + Int8(6) + Cells(1, 1)));
    EXPECT_EQ(table->BorderWidth(), 6);
}

TEST(TableQxf, StreamsThatMustBeRefused)
{
    const std::string oneCell = Int8(1) + Int8(1) + EmptyTD;
    struct Case {
        const char* What;
        std::string Bytes;
    };
    // The streams go wrong at different depths. For example, one cell cannot fill 1 × 2 positions,
    // one row value is too few for 2 rows, and the last stream stops after 30 of its 66 bytes,
    // inside the first cell's record.
    const Case cases[] = {
        {"negative row count", TableStream(Short("C") + Int8(-1) + Int8(1) + "\x01" + std::string(1, '\0'))},
        {"negative column count", TableStream(Short("C") + Int8(1) + Int8(-3) + "\x01" + std::string(1, '\0'))},
        {"absurd size", TableStream(Short("C") + Int32(100000) + Int32(100000) + "\x01" + oneCell + '\0')},
        {"more positions than its bytes can hold",
            TableStream(Short("C") + Int8(40) + Int8(40) + "\x01" + Int8(40) + Int8(40) + EmptyTD + '\0')},
        {"too few cells", TableStream(Short("C") + Int8(1) + Int8(2) + "\x01" + oneCell + '\0')},
        {"too many cells", TableStream(Short("C") + Int8(1) + Int8(1) + "\x01" + oneCell + oneCell + '\0')},
        {"unknown row alignment", TableStream(Cells(1, 1) + Short("RowVAlign") + "\x01" + Int8(7) + '\0')},
        {"too few row values", TableStream(Cells(2, 1) + Short("RowKeepTogether") + "\x01\x09" + '\0')},
        {"a broken cell record",
            TableStream(Short("C") + Int8(1) + Int8(1) + "\x01" + Int8(1) + Int8(1) + Short("TD") + '\0'
                + Short("c.Opacity") + Short("x") + std::string(3, '\0'))},
        {"cut short", TableStream(Cells(2, 2)).substr(0, 30)},
    };
    TableFixture f;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.What);
        auto table = fw::Make<TQXTableItemInfo>(1, 1, &f.Doc);
        EXPECT_THROW(Load(*table, c.Bytes), fw::EReadError);
        // The contents after a refusal are not checked, but the grid must hold together and the
        // stream state must be cleared, since a table with a stream still running turns away the
        // next one.
        EXPECT_TRUE(GridIsSound(*table));
        EXPECT_EQ(table->StreamSaveInfo(), nullptr);
    }
}

TEST(TableQxf, ARowRangeAndItsRegion)
{
    TableFixture f;
    auto table = f.MakeFilled(4, 2);
    // Merges column 0 over rows 0 to 2, so the cell starts one row above the saved range of rows 1
    // and 2.
    table->MergeCells(0, 0, 1, 3, true);
    fw::TMemoryStream stream;
    table->SaveRowsToStream(stream, 1, 2, true);
    const std::string bytes(stream.View());
    EXPECT_FALSE(table->State().Has(qxtsSavingFragment));
    // The cell that starts above the rows is written once, at their top, cut to their height.
    EXPECT_NE(bytes.find(Short("C") + Int8(2) + Int8(2) + "\x01" + Int8(1) + Int8(2)), std::string::npos);
    EXPECT_EQ(CountCellRecords(bytes), 3u);

    auto fragment = fw::Make<TQXTableItemInfo>(1, 1, &f.Doc);
    Load(*fragment, bytes);
    ASSERT_EQ(fragment->GetRowCount(), 2);
    EXPECT_TRUE(GridIsSound(*fragment));
    EXPECT_EQ(fragment->GetCells(0, 0)->FRowSpan, 2);
    EXPECT_EQ(TableFixture::Texts(*fragment->GetCells(1, 1)), "2,1");

    // Into a region of a larger table: the table keeps its size; a region that does not fit is refused.
    auto target = f.MakeFilled(3, 3);
    // The 2 × 2 fragment fills rows 1 and 2 and columns 1 and 2, so its cell (1, 1) with the text
    // 2,1 lands at (2, 2). Starting at row 2 instead, it would need a row 3.
    Load(*target, bytes, 1, 1, false);
    EXPECT_EQ(target->GetRowCount(), 3);
    EXPECT_EQ(target->GetCells(1, 1)->FRowSpan, 2);
    EXPECT_EQ(TableFixture::Texts(*target->GetCells(2, 2)), "2,1");
    EXPECT_EQ(TableFixture::Texts(*target->GetCells(0, 0)), "0,0");
    EXPECT_THROW(Load(*target, bytes, 2, 0, false), fw::EReadError);
}

TEST(TableQxf, NoRowsEmptiesOnlyATableThatMayBeReplaced)
{
    TableFixture f;
    auto table = f.MakeFilled(2, 2);
    const std::string noRows = TableStream(Short("C") + Int8(0));
    // The first two loads leave the table alone, one because replacing is not allowed and one
    // because it does not start at (0, 0). Only the third, with the defaults, empties it.
    Load(*table, noRows, 0, 0, false);
    EXPECT_EQ(table->GetRowCount(), 2);
    Load(*table, noRows, 1, 0, true);
    EXPECT_EQ(table->GetRowCount(), 2);
    Load(*table, noRows);
    EXPECT_EQ(table->GetRowCount(), 0);
    EXPECT_EQ(table->GetColCount(), 0);
    const std::string saved = Save(*table);
    EXPECT_EQ(saved.substr(saved.size() - 6), Short("C") + Int8(0) + std::string(2, '\0'));
}

/// A table whose own entries run `Nested` once, in the middle of the table's stream.
class NestingTable : public TQXTableItemInfo {
    FW_CLASS(NestingTable, TQXTableItemInfo)

public:
    using TQXTableItemInfo::TQXTableItemInfo;
    std::function<void()> Nested;

    void DefineProperties(fw::TFiler& filer) override
    {
        TQXTableItemInfo::DefineProperties(filer);
        // Runs the callback after the inherited entries, while the table's stream is still open.
        // Nested is emptied before the call, so a further DefineProperties, from a stream started
        // inside or later, does not run it again.
        if (auto nested = std::exchange(Nested, nullptr))
            nested();
    }
};

TEST(TableQxf, AStreamOfTheTableCannotStartWhileOneRuns)
{
    TableFixture f;
    auto table = fw::Make<NestingTable>(1, 1, &f.Doc);
    bool ran = false;
    table->Nested = [&] {
        ran = true;
        // A failed ASSERT leaves only this lambda, not the test. The check of ran after the save
        // catches a callback that never ran.
        ASSERT_NE(table->StreamSaveInfo(), nullptr);
        fw::TMemoryStream inner;
        EXPECT_THROW(table->SaveToStream(inner), EFolianError);
        EXPECT_THROW(Load(*table, TableStream(Cells(1, 1))), EFolianError);
    };
    fw::TMemoryStream stream;
    table->SaveToStream(stream);
    EXPECT_TRUE(ran);
    EXPECT_EQ(table->StreamSaveInfo(), nullptr);
    EXPECT_THROW(table->SaveRowsToStream(stream, 1, 5, false), EFolianError);
}

TEST(TableQxf, StoredColumnWidths)
{
    TableFixture f;
    auto table = fw::Make<TQXTableItemInfo>(1, 2, &f.Doc);
    // The numbers go, in order, to ppxDevice, TableWidth and then one to each column: 96, 500, and
    // the widths 200 and 300.
    EXPECT_TRUE(table->SetExtraCustomProperty("colwidths", u"96 500 200 300"));
    ASSERT_NE(table->StoredColWidths(), nullptr);
    EXPECT_EQ(table->StoredColWidths()->ppxDevice, 96);
    EXPECT_EQ(table->StoredColWidths()->TableWidth, 500);
    ASSERT_EQ(table->StoredColWidths()->ColWidths.Count(), 2);
    EXPECT_EQ(table->StoredColWidths()->ColWidths[1], 300);
    // A value with only the first number is accepted and leaves no widths, so those of the earlier
    // call do not remain.
    EXPECT_TRUE(table->SetExtraCustomProperty("colwidths", u"96"));
    EXPECT_EQ(table->StoredColWidths()->ColWidths.Count(), 0);
    EXPECT_FALSE(table->SetExtraCustomProperty("rowheights", u"1 2"));
}

/// Tables nested `depth` deep, each in the only cell of the one above.
std::string SaveNested(int depth, bool& saved)
{
    QxfRoundTrip t;
    auto outer = t.MakeFilled(1, 1);
    // Points at the table that receives the next one. It stays valid because each inner table is
    // owned by the cell it was put in.
    TQXTableItemInfo* innermost = outer.get();
    for (int i = 1; i < depth; ++i) {
        auto inner = t.MakeFilled(1, 1);
        auto* next = inner.get();
        auto* cell = innermost->GetCells(0, 0);
        cell->Clear();
        cell->AddItem({}, fw::Owned<TCustomQXItemInfo>(inner.release()));
        innermost = next;
    }
    // SaveDocument is not used, as it expects the save to succeed; here the caller decides from
    // saved whether failure was right.
    t.Source->AddItem({}, fw::Owned<TCustomQXItemInfo>(outer.release()));
    fw::TMemoryStream stream;
    saved = t.Source->SaveQXFToStream(stream, false, 0, nullptr, nullptr, false);
    return std::string(stream.View());
}

TEST(TableQxf, NestingIsHeldToTheSharedDepthLimit)
{
    bool saved = false;
    const std::string bytes = SaveNested(30, saved);
    ASSERT_TRUE(saved);
    QxfRoundTrip t;
    auto* table = t.LoadDocument(bytes);
    ASSERT_NE(table, nullptr);
    int depth = 1;
    // The cast replaces table at each step and ends the loop with null at the innermost cell,
    // whose single item is text. The count starts at 1 for the outer table.
    while (table->GetCells(0, 0)->GetItemCount() == 1
        && (table = dynamic_cast<TQXTableItemInfo*>(table->GetCells(0, 0)->GetItem(0))))
        ++depth;
    EXPECT_EQ(depth, 30);
    // Far deeper nesting is refused rather than recursed into.
    SaveNested(150, saved);
    // The save itself must return false for 150 levels; the limit therefore lies at 30 or above
    // and below 150.
    EXPECT_FALSE(saved);
}

TEST(TableQxf, WithoutPictureBodiesTheHostIsAskedForTheTableAndEachCell)
{
    QXTableUnitStartup();
    auto source = fw::Make<testing::TestDocument>();
    source->RootProperties->QXFOptions.Exclude(qxfoSavePicturesBody);
    auto table = MakeFilled(*source, 2, 2);
    // Merges (0, 0) and (0, 1), so three cells are left, and (0, 1) must be missing from the
    // positions asked for.
    table->MergeCells(0, 0, 2, 1, true);
    source->AddItem({}, fw::Owned<TCustomQXItemInfo>(table.release()));
    fw::TMemoryStream saved;
    ASSERT_TRUE(source->SaveQXFToStream(saved, false, 0, nullptr, nullptr, false));

    auto target = fw::Make<testing::TestDocument>();
    std::vector<std::pair<int, int>> asked;
    target->Events.OnQXFPictureNeeded = [&](fw::TObject*, const TQXUnicodeString&, TCustomQXItemInfo* item, int row,
                                            int col, fw::Owned<TQXGraphicFM>&) {
        EXPECT_NE(dynamic_cast<TQXTableItemInfo*>(item), nullptr);
        asked.emplace_back(row, col);
    };
    fw::TByteViewStream stream(saved.View());
    fw::TAlphaColor color = 0;
    ASSERT_TRUE(target->LoadQXFFromStream(stream, color, nullptr, nullptr, nullptr, nullptr));
    const std::vector<std::pair<int, int>> expected{{-1, -1}, {0, 0}, {1, 0}, {1, 1}};
    EXPECT_EQ(asked, expected);
    QXTableUnitShutdown();
}

TEST(TableQxf, FormatsThatBuildTheWholeTableEndItsFreshState)
{
    TableFixture f;
    for (auto format : {qxlfText, qxlfHTML, qxlfRTF, qxlfQXF, qxlfDocX, qxlfMarkdown, qxlfURL, qxlfOther}) {
        auto table = fw::Make<TQXTableItemInfo>(1, 1, &f.Doc);
        table->BeforeLoading(format);
        // Text, Markdown and URL leave a table that still counts as just created; for the other
        // five formats BeforeLoading must clear the flag.
        const bool kept = format == qxlfText || format == qxlfMarkdown || format == qxlfURL;
        EXPECT_EQ(table->State().Has(qxtsJustCreated), kept) << int(format);
    }
}

// --- A cell selection in an editor

class TableQxfSelection : public testing::EditorTest { };

TEST_F(TableQxfSelection, SelectedCellsAreWrittenAsATableOfTheirOwnAndAsText)
{
    Load({u"before"});
    auto owned = MakeFilled(Data(), 3, 3);
    TQXTableItemInfo* table = owned.get();
    Editor->AddItem({}, std::move(owned));
    Editor->AddNL(u"after", 0, 0);
    Editor->Format();
    // The first pair is the starting cell and the second the further rows and columns, so this
    // selects rows 1 and 2 and columns 1 and 2, as the 2 × 2 copy shows.
    table->Select(1, 1, 1, 1);
    ASSERT_TRUE(Editor->SelectionExists());

    for (bool binary : {false, true}) {
        auto& options = Data().GetRootProperties()->QXFOptions;
        binary ? options.Include(qxfoSaveBinary) : options.Exclude(qxfoSaveBinary);
        fw::TMemoryStream stream;
        ASSERT_TRUE(Editor->SaveQXFToStream(stream, true));
        stream.SetPosition(0);
        auto target = fw::Make<testing::TestFormattedDocument>();
        fw::TAlphaColor color = 0;
        ASSERT_TRUE(target->LoadQXFFromStream(stream, color, nullptr, nullptr, nullptr, nullptr));
        ASSERT_EQ(target->GetItemCount(), 1) << "binary " << binary;
        auto* copy = dynamic_cast<TQXTableItemInfo*>(target->GetItem(0));
        ASSERT_NE(copy, nullptr);
        ASSERT_EQ(copy->GetRowCount(), 2);
        ASSERT_EQ(copy->GetColCount(), 2);
        EXPECT_TRUE(GridIsSound(*copy));
        EXPECT_EQ(TableFixture::Texts(*copy->GetCells(0, 0)), "1,1");
        EXPECT_EQ(TableFixture::Texts(*copy->GetCells(1, 1)), "2,2");
    }
    // Cells are listed row by row, each text followed by its own line break, the last one too.
    EXPECT_EQ(Editor->GetSelTextW(), u"1,1\r\n1,2\r\n2,1\r\n2,2\r\n") << "and as text";
    EXPECT_EQ(table->GetRowCount(), 3) << "the source is left as it was";
    // Cell (0, 0) is outside the selection; no such mark may stay on it once saving is over.
    EXPECT_FALSE(table->GetCells(0, 0)->State.Has(qxstDoNotSaveContent));
}

} // namespace
} // namespace folian
