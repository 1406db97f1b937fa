// The cell: data, minimum width, height, alignment, background and copied attributes.

#include "TableFixture.h"

#include "graphics/fmxQXGrHandler.h"

#include "framework/core/fwStream.h"
#include "framework/streaming/fwComponent.h"
#include "framework/streaming/fwFiler.h"
#include "framework/streaming/fwProperties.h"
#include "graphics/fmxQXGraphicsFM.h"

#include <limits>

namespace folian {
namespace {

using testing::TableFixture;

// The flag of HasData tells whether the paragraph style of a single empty line counts as data.
// Paragraph style 1 gives true with the flag and false without it, while a checkpoint or text
// counts even without it.
TEST(TableCell, DataOfTheOneEmptyLine)
{
    TableFixture f;
    auto table = fw::Make<TQXTableItemInfo>(1, 1, &f.Doc);
    auto* cell = table->GetCells(0, 0);
    EXPECT_FALSE(cell->HasData(false));
    EXPECT_FALSE(cell->HasData(true));
    cell->GetItem(0)->ParaNo = 1;
    EXPECT_TRUE(cell->HasData(true));
    EXPECT_FALSE(cell->HasData(false));
    // The paragraph style goes back to 0 so that the checkpoint alone makes the difference.
    cell->GetItem(0)->ParaNo = 0;
    cell->SetCheckpointInfo(0, {}, u"cp", false);
    EXPECT_TRUE(cell->HasData(false));
    TableFixture::SetText(*cell, u"x");
    EXPECT_TRUE(cell->HasData(false));
}

// The negative first line indent takes away from the sum: 20 + 10 - 5 in style units. Each part is
// converted by itself, since converting 25 at once could round differently.
TEST(TableCell, MinimumWidthOfAnEmptyLineIsItsIndents)
{
    TableFixture f;
    auto* para = f.Doc.GetQXStyle()->ParaStyles()->Items(0);
    para->LeftIndent = 20;
    para->RightIndent = 10;
    para->FirstIndent = -5;
    auto table = fw::Make<TQXTableItemInfo>(1, 1, &f.Doc);
    auto* style = f.Doc.GetQXStyle();
    const float ppi = f.Doc.GetPixelsPerInch();
    const float expected = style->GetAsDevicePixelsX(20, nullptr, ppi, 1, false)
        + style->GetAsDevicePixelsX(10, nullptr, ppi, 1, false) + style->GetAsDevicePixelsX(-5, nullptr, ppi, 1, false);
    EXPECT_FLOAT_EQ(table->GetCells(0, 0)->GetMinWidth(nullptr, nullptr, 1), expected);
}

// The preferred height is in style units and the content height in pixels, so 30 is converted
// before the two are compared. Either the table option or the cell's own flag makes the content
// height be ignored.
TEST(TableCell, HeightTakesTheLargerOfContentAndPreferredHeight)
{
    TableFixture f;
    auto table = fw::Make<TQXTableItemInfo>(1, 1, &f.Doc);
    auto* cell = table->GetCells(0, 0);
    const float thirty = f.Doc.GetQXStyle()->GetAsPixels(30, cell->GetPixelsPerInch(), 1);
    // The content height is set by hand, 20 pixels above the preferred one, so the test needs no
    // formatting.
    cell->DocumentHeight = thirty + 20;
    cell->FBestHeight = 30;
    EXPECT_FLOAT_EQ(cell->GetCellHeight(), thirty + 20);
    table->SetOptions(table->Options() + qxtoIgnoreContentHeight);
    EXPECT_FLOAT_EQ(cell->GetCellHeight(), thirty);
    // Without a preferred height there is nothing to use instead, so the content counts although
    // the option is still on.
    cell->FBestHeight = 0;
    EXPECT_FLOAT_EQ(cell->GetCellHeight(), thirty + 20);
    table->SetOptions(table->Options() - qxtoIgnoreContentHeight);
    cell->FBestHeight = 30;
    cell->FIgnoreContentHeight = true;
    EXPECT_FLOAT_EQ(cell->GetCellHeight(), thirty);
}

// The cell's own alignment wins, then the row's, and when both are the default the answer is the
// middle.
TEST(TableCell, AlignmentFallsBackToTheRowAndThenTheMiddle)
{
    TableFixture f;
    auto table = fw::Make<TQXTableItemInfo>(1, 1, &f.Doc);
    auto* cell = table->GetCells(0, 0);
    table->SetRowVAlign(qxcVDefault, 0);
    EXPECT_EQ(cell->GetRealVAlign(), qxcMiddle);
    table->SetRowVAlign(qxcBottom, 0);
    EXPECT_EQ(cell->GetRealVAlign(), qxcBottom);
    cell->FVAlign = qxcTop;
    EXPECT_EQ(cell->GetRealVAlign(), qxcTop);
    // The row is still aligned to the bottom, and content of 20 in a height of 100 leaves room
    // above it, so the offset is positive. A rotated cell gets no such offset.
    cell->FVAlign = qxcVDefault;
    cell->FHeight = 100;
    cell->DocumentHeight = 20;
    EXPECT_GT(cell->GetExtraVOffs(), 0);
    cell->FRotation = qxrot90;
    EXPECT_EQ(cell->GetExtraVOffs(), 0);
}

// The properties object appears with the first picture or background style, and goes away with the
// picture when no style needs it.
TEST(TableCell, BackgroundPropertiesExistOnlyWhileNeeded)
{
    TableFixture f;
    auto table = fw::Make<TQXTableItemInfo>(1, 1, &f.Doc);
    auto* cell = table->GetCells(0, 0);
    auto picture = QXGraphicHandler().CreateBitmap(4, 4, false, 0xFFFF0000);
    cell->SetBackgroundImage(picture.get());
    ASSERT_NE(cell->FBackgroundProperties, nullptr);
    EXPECT_TRUE(cell->HasBackgroundImage());
    cell->SetBackgroundImage(nullptr);
    EXPECT_EQ(cell->FBackgroundProperties, nullptr);
    cell->SetBackgroundStyle(qxbsTiled);
    ASSERT_NE(cell->FBackgroundProperties, nullptr);
    EXPECT_EQ(cell->GetBackgroundStyle(), qxbsTiled);
    // Only the style is checked here, not whether the properties object is gone.
    cell->SetBackgroundStyle(qxbsColor);
    EXPECT_EQ(cell->GetBackgroundStyle(), qxbsColor);
}

// The three strings share one store, made by the first that is not empty and freed when the last
// becomes empty or the properties are reset.
TEST(TableCell, HintTagAndPictureFileNameAreKeptOnlyWhileOneIsSet)
{
    TableFixture f;
    auto table = fw::Make<TQXTableItemInfo>(1, 2, &f.Doc);
    auto* cell = table->GetCells(0, 0);
    // The neighbour never gets a string, so its hint is the common empty string. The getters
    // return references, and comparing addresses tells an absent store from one that holds empty
    // strings, which comparing texts could not.
    const auto* unset = &table->GetCells(0, 1)->Hint();
    auto shared
        = [&] { return &cell->Hint() == unset && &cell->Tag() == unset && &cell->BackgroundImageFileName() == unset; };
    cell->SetHint({});
    EXPECT_TRUE(shared()) << "an empty string makes nothing";
    cell->SetTag(u"t");
    cell->SetBackgroundImageFileName(u"b.png");
    EXPECT_EQ(cell->Hint(), u"");
    EXPECT_EQ(cell->Tag(), u"t");
    EXPECT_EQ(cell->BackgroundImageFileName(), u"b.png");
    cell->SetTag({});
    EXPECT_EQ(cell->BackgroundImageFileName(), u"b.png") << "one string left keeps the others' store";
    EXPECT_FALSE(shared());
    cell->SetBackgroundImageFileName({});
    EXPECT_TRUE(shared()) << "all empty again frees it";
    // A string is set again so that ResetProperties has a store to free.
    cell->SetHint(u"h");
    cell->ResetProperties();
    EXPECT_TRUE(shared());
}

// The first flag decides whether preferred sizes are copied, and the two numbers after it divide
// them. The other attributes do not depend on the division.
TEST(TableCell, CopiedAttributesDivideThePreferredSizes)
{
    TableFixture f;
    auto table = fw::Make<TQXTableItemInfo>(1, 2, &f.Doc);
    auto* source = table->GetCells(0, 0);
    auto* target = table->GetCells(0, 1);
    source->FColor = 0xFF102030;
    source->SetHint(u"h");
    source->FRotation = qxrot180;
    source->FVisibleBorders->Top = false;
    struct Case {
        int width, div, expected;
    };
    // The division cuts toward zero, so -50 / 3 gives -16 and not -17.
    for (auto [width, div, expected] : {Case{300, 2, 150}, Case{-50, 3, -16}, Case{7, 1, 7}}) {
        source->FBestWidth = width;
        target->AssignAttributesFrom(*source, true, div, 1);
        EXPECT_EQ(target->FBestWidth, expected) << width << "/" << div;
    }
    EXPECT_EQ(target->FColor, 0xFF102030u);
    EXPECT_EQ(target->Hint(), u"h");
    EXPECT_EQ(target->FRotation, qxrot180);
    EXPECT_FALSE(target->FVisibleBorders->Top);
    // The source still has the 7 of the last case, so a width copied despite the false flag would
    // show.
    target->FBestWidth = 9;
    target->AssignAttributesFrom(*source, false, 1, 1);
    EXPECT_EQ(target->FBestWidth, 9);
    EXPECT_EQ(target->FColSpan, 1);
}

// A cell finds its row and column through its table, and its document and styles through the
// table's document.
TEST(TableCell, AnswersForItsPositionAndTable)
{
    TableFixture f;
    auto table = f.MakeFilled(2, 3);
    auto* cell = table->GetCells(1, 2);
    // The outputs start with values that differ from the expected ones, so a call that leaves them
    // untouched fails the test.
    int row = -1;
    int col = -1;
    table->GetCellPosition(cell, row, col);
    EXPECT_EQ(row, 1);
    EXPECT_EQ(col, 2);
    int parentItemNo = 0;
    fw::Owned<TQXStoreSubQXData> location;
    cell->GetParentInfo(parentItemNo, location);
    auto* address = dynamic_cast<TQXTableStoreSubQXData*>(location.get());
    ASSERT_NE(address, nullptr);
    EXPECT_EQ(address->Row, 1);
    EXPECT_EQ(address->Col, 2);
    // The table was made for the document but not added to its items, so it has no item number
    // there.
    EXPECT_EQ(parentItemNo, -1);
    EXPECT_EQ(cell->GetOwnerItem(), table.get());
    EXPECT_EQ(cell->GetParentData(), &f.Doc);
    EXPECT_EQ(cell->GetQXStyle(), f.Doc.GetQXStyle());
    // A cell takes no flags of its own; setting them throws.
    EXPECT_ANY_THROW(cell->SetFlags({}));
    // Row 1 is the row of this cell, which answers with the setting of its row.
    table->SetRowKeepTogether(true, 1);
    EXPECT_TRUE(cell->KeepTogether());
}

} // namespace
} // namespace folian

namespace folian {
namespace {

// Each colour set here outranks those before it: row bands, heading row, column bands, last row,
// the cell's own colour, and the override on top. Rows and columns are counted from one for odd
// and even, so index 0 is odd.
TEST(TableCell, ColoursOfPositions)
{
    TableFixture f;
    auto table = f.MakeFilled(4, 3);
    auto color = [&](int r, int c) { return table->GetCellColor(r, c, false, false); };
    table->SetColor(qxtcOddRowsColor, 0xFF000001);
    table->SetColor(qxtcEvenRowsColor, 0xFF000002);
    EXPECT_EQ(color(0, 1), 0xFF000001u);
    EXPECT_EQ(color(1, 1), 0xFF000002u);
    // A heading row colour takes row 0 and moves the bands down.
    table->SetColor(qxtcHeadingRowColor, 0xFF000005);
    EXPECT_EQ(color(0, 1), 0xFF000005u);
    EXPECT_EQ(color(1, 1), 0xFF000001u);
    // Index 1 is the second column and so an even one. Its colour beats the odd row band that the
    // cell showed just before.
    table->SetColor(qxtcEvenColumnsColor, 0xFF000012);
    EXPECT_EQ(color(1, 1), 0xFF000012u);
    // Column 0 is odd and has no column colour, so without this the cell would show its row band.
    table->SetColor(qxtcLastRowColor, 0xFF000006);
    EXPECT_EQ(color(3, 0), 0xFF000006u);
    table->GetCells(3, 0)->FColor = 0xFF0000AA;
    EXPECT_EQ(color(3, 0), 0xFF0000AAu);
    EXPECT_EQ(table->GetCells(3, 0)->GetCellColor(), 0xFF0000AAu);
    table->SetColor(qxtcCellOverrideColor, 0xFF0000FF);
    EXPECT_EQ(table->GetCells(3, 0)->GetColor(), 0xFF0000FFu);
    EXPECT_EQ(color(2, 2), 0xFF0000FFu);
    // The override is opaque and applies to every cell, so nothing behind this one can be seen.
    EXPECT_FALSE(table->IsCellTransparent(0, 0));
    EXPECT_FALSE(table->CanSeeBackgroundThroughCell(0, 0));
}

// Band sizes and heading counts at the limits of int must give a colour without overflowing on the
// way.
TEST(TableCell, BandsOfAnySizeAStoredTableGives)
{
    TableFixture f;
    auto table = f.MakeFilled(3, 3);
    auto color = [&](int r, int c) { return table->GetCellColor(r, c, false, false); };
    table->SetColor(qxtcOddRowsColor, 0xFF000001);
    table->SetColor(qxtcEvenRowsColor, 0xFF000002);
    table->SetColor(qxtcOddColumnsColor, 0xFF000011);
    constexpr int most = std::numeric_limits<int>::max();
    constexpr int least = std::numeric_limits<int>::min();
    // One band wider than the table colours every position as the first band.
    table->SetIntegerProperty(qxtipColBandSize, most);
    EXPECT_EQ(color(1, 2), 0xFF000011u);
    // Column bands outrank row bands, so their colour is cleared before the row bands are looked
    // at.
    table->SetColor(qxtcOddColumnsColor, 0);
    table->SetIntegerProperty(qxtipRowBandSize, most);
    EXPECT_EQ(color(2, 0), 0xFF000001u);
    // A heading row count of either extreme still leaves every row in a band.
    table->SetIntegerProperty(qxtipRowBandSize, 1);
    // Row 0 less this count does not fit in an int. No heading colour is set in this test, so the
    // colour that comes back must be that of a band.
    table->SetIntegerProperty(qxtipHeadingRowCount, least);
    EXPECT_NE(color(0, 0), 0u);
    table->SetIntegerProperty(qxtipHeadingRowCount, most);
    EXPECT_NE(color(0, 0), 0u);
}

} // namespace
} // namespace folian

namespace folian {
namespace {

/// Streams one cell under "c", as the table's cell records do.
class CellWrapper : public fw::TComponent {
    FW_CLASS(CellWrapper, fw::TComponent)

public:
    using fw::TComponent::TComponent;
    // The name given here becomes the prefix of the cell's entries, such as "c.ColorOpacity".
    static void Publish(fw::Properties<CellWrapper>& table) { table.Add("c", &CellWrapper::Cell); }
    // Not owned: it points to a cell of a table that must outlive the wrapper. It has to be set
    // before reading as well, since the reader fills the existing cell.
    TQXTableCellData* Cell = nullptr;
};

// Writes a cell with several attributes changed, looks for entry names in the raw bytes, then
// reads the stream into a cell of a new table and compares.
TEST(TableCell, ComponentStreamEntriesRoundTrip)
{
    TableFixture f;
    auto source = f.MakeFilled(1, 1);
    auto* cell = source->GetCells(0, 0);
    TableFixture::SetText(*cell, u"content");
    // Half transparent on purpose, so that an opacity entry is written. The border colour below is
    // opaque and must write none, and the light border colour is left alone and must not appear at
    // all.
    cell->FColor = 0x80FF0000;
    cell->FBorderColor = 0xFF00FF00;
    cell->FBestWidth = -40;
    cell->SetHint(u"hint");
    cell->FVisibleBorders->Bottom = false;
    cell->SetBackgroundStyle(qxbsTiled);

    fw::TMemoryStream stream;
    auto writerWrapper = fw::Make<CellWrapper>(nullptr);
    writerWrapper->Cell = cell;
    {
        fw::TWriter writer(stream);
        writer.WriteRootComponent(*writerWrapper);
    }
    // The stream is binary, but the entry names stand in it as plain characters and can be
    // searched for.
    const std::string bytes(reinterpret_cast<const char*>(stream.Memory()), std::size_t(stream.Size()));
    EXPECT_NE(bytes.find("c.ColorOpacity"), std::string::npos);
    EXPECT_EQ(bytes.find("c.BorderColorOpacity"), std::string::npos);
    EXPECT_EQ(bytes.find("c.BorderLightColor"), std::string::npos);

    // This table is not filled with text, so the content found at the end must have come from the
    // stream.
    auto target = fw::Make<TQXTableItemInfo>(1, 1, &f.Doc);
    auto readerWrapper = fw::Make<CellWrapper>(nullptr);
    readerWrapper->Cell = target->GetCells(0, 0);
    // Writing left the position at the end; reading has to start from the beginning.
    stream.SetPosition(0);
    fw::TReader reader(stream);
    reader.ReadRootComponent(*readerWrapper);
    auto* copy = target->GetCells(0, 0);
    EXPECT_EQ(copy->FColor, 0x80FF0000u);
    EXPECT_EQ(copy->FBorderColor, 0xFF00FF00u);
    EXPECT_EQ(copy->FBestWidth, -40);
    EXPECT_EQ(copy->Hint(), u"hint");
    EXPECT_FALSE(copy->FVisibleBorders->Bottom);
    EXPECT_EQ(copy->GetBackgroundStyle(), qxbsTiled);
    EXPECT_EQ(TableFixture::Texts(*copy), "content");
}

} // namespace
} // namespace folian
