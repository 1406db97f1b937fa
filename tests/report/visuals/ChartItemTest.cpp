// The chart placeholder: its numbered properties, its native-format record, its painting, and the catalog
// classes.

#include "report/visuals/fmxQXReportChart.h"

#include "report/generator/fmxQXReportStartup.h"

#include "document/QxfFixture.h"
#include "support/DocBuilder.h"
#include "viewer/ViewerFixture.h"

#include "framework/drawing/fwBitmap.h"
#include "graphics/fmxQXGrIn.h"
#include "graphics/fmxQXGraphicsFM.h"

#include <gtest/gtest.h>

using namespace tabulon;

namespace {

fw::Owned<TQXReportChartItemInfo> MakeChart()
{
    // Runs for each chart made, so a test does not depend on another one having run the startup
    // before it.
    QXReportStartup();
    auto chart = fw::Make<TQXReportChartItemInfo>(nullptr);
    chart->ContentWidth = 200;
    chart->ContentHeight = 120;
    return chart;
}

/// The chart as a document saves it and reads it back; null when reading fails or gives another item.
TQXReportChartItemInfo* RoundTrip(fw::Owned<TQXReportChartItemInfo> chart, bool binary,
    fw::Owned<folian::testing::TestDocument>& loaded, std::string& bytes)
{
    auto doc = folian::testing::MakeTestDocument();
    // The chart moves into the document, so the caller's pointer to it is empty afterwards and
    // anything needed from it must be read before the call.
    folian::testing::DocBuilder(*doc).Para().Item(std::move(chart));
    folian::testing::SetBinary(*doc, binary);
    bytes = folian::testing::SaveBytes(*doc, true);
    // The caller holds the loaded document because the returned chart lives inside it. Passing the
    // same variable again destroys the earlier document and leaves the earlier chart pointer
    // dangling.
    loaded = folian::testing::MakeTestDocument();
    if (!folian::testing::LoadBytes(*loaded, bytes) || loaded->GetItemCount() != 1)
        return nullptr;
    return dynamic_cast<TQXReportChartItemInfo*>(loaded->GetItem(0));
}

/// The record of a chart item as text, with extra lines for the reader to meet.
std::string RecordWith(const std::string& lines, int lineCount)
{
    auto doc = folian::testing::MakeTestDocument();
    folian::testing::DocBuilder(*doc).Para().Item(MakeChart());
    // The text form is needed here, since the record is edited as lines below.
    folian::testing::SetBinary(*doc, false);
    std::string bytes = folian::testing::SaveBytes(*doc, true);
    // The item's header line starts with its kind and line count.
    const std::string head = "-213 ";
    const std::size_t at = bytes.find(head);
    // The line count is the field between the kind and the next space.
    const std::size_t countEnd = bytes.find(' ', at + head.size());
    const int oldCount = std::stoi(bytes.substr(at + head.size(), countEnd - at - head.size()));
    // The header has to count the added lines too. With 5 lines of its own and 2 added, the field
    // becomes 7. The caller must pass the true number of lines in its text, each ended by a line
    // break.
    bytes.replace(at + head.size(), countEnd - at - head.size(), std::to_string(oldCount + lineCount));
    // Searched after the replacement, because a longer number, such as 612 in place of 5, shifts
    // everything behind it.
    const std::size_t lineEnd = bytes.find('\n', at);
    std::size_t recordEnd = lineEnd + 1;
    // Steps over the item's own property lines, so that the new ones land right behind them and
    // are read last.
    for (int i = 0; i < oldCount; ++i)
        recordEnd = bytes.find('\n', recordEnd) + 1;
    bytes.insert(recordEnd, lines);
    return bytes;
}

// Null stands for a failed read as well as for a document that holds something other than a single
// chart. The chart belongs to the loaded document and goes with it on the next call.
TQXReportChartItemInfo* Load(const std::string& bytes, fw::Owned<folian::testing::TestDocument>& loaded)
{
    loaded = folian::testing::MakeTestDocument();
    if (!folian::testing::LoadBytes(*loaded, bytes) || loaded->GetItemCount() != 1)
        return nullptr;
    return dynamic_cast<TQXReportChartItemInfo*>(loaded->GetItem(0));
}

} // namespace

TEST(ChartItem, NewItemHasItsKindAndDefaults)
{
    auto chart = MakeChart();
    EXPECT_EQ(chart->StyleNo, qxikReportChart);
    EXPECT_EQ(chart->ChartIconType, qxctBars);
    EXPECT_EQ(chart->Series()->Count(), 0);
    EXPECT_TRUE(chart->GetBoolValue(folian::qxbpDrawingChangesFont));
    EXPECT_TRUE(chart->GetBoolValue(folian::qxbpResizable));
    EXPECT_FALSE(chart->GetBoolValueEx(folian::qxbpPrintToBMP, nullptr));
}

TEST(ChartItem, NumberedProperties)
{
    auto chart = MakeChart();
    // Starts at a value that no getter below should give, so an output left unset would show.
    int value = -1;
    EXPECT_TRUE(chart->SetExtraIntPropertyEx(QXChartPropSeriesCount, 4));
    EXPECT_EQ(chart->Series()->Count(), 4);
    chart->Series()->Items(1)->Title = u"kept";
    // Shrinking drops series from the end: of four, the first two stay with their contents, as the
    // title of series 1 shows.
    EXPECT_TRUE(chart->SetExtraIntPropertyEx(QXChartPropSeriesCount, 2));
    ASSERT_EQ(chart->Series()->Count(), 2);
    EXPECT_EQ(chart->Series()->Items(1)->Title, u"kept");
    // A refused count leaves the present series alone. The limit of this setter does not hold for
    // files, where 101 series are accepted.
    for (int refused : {101, -1}) {
        EXPECT_FALSE(chart->SetExtraIntPropertyEx(QXChartPropSeriesCount, refused));
        EXPECT_EQ(chart->Series()->Count(), 2);
    }
    EXPECT_TRUE(chart->GetExtraIntPropertyEx(QXChartPropSeriesCount, value));
    EXPECT_EQ(value, 2);
    // The icon ordinal is stored as given.
    EXPECT_TRUE(chart->SetExtraIntPropertyEx(QXChartPropIconType, 7));
    EXPECT_TRUE(chart->GetExtraIntPropertyEx(QXChartPropIconType, value));
    EXPECT_EQ(value, 7);

    // One flag serves both directions: an id that cannot be set cannot be read either.
    struct StrCase {
        int Prop;
        bool Ok;
        const char16_t* Value;
    };
    // Each series takes a run of 20 ids, the first from 310 and the second from 330. Ids 316 and
    // 329 fall in the first series' run but match no field. The two series left by the count test
    // above are needed here.
    const StrCase cases[] = {
        {QXChartPropCatalogItemName, true, u"Sales"},
        {QXChartPropChartTitle, true, u"Sales by {region}"},
        {310 + QXChartSeriesFieldDataQuery, true, u"orders"},
        {310 + QXChartSeriesFieldLabelsDataQuery, true, u"regions"},
        {310 + QXChartSeriesFieldDataValueString, true, u"amount"},
        {310 + QXChartSeriesFieldLabelsValueString, true, u"name"},
        {310 + QXChartSeriesFieldLabels, true, u"north\r\nsouth\r\n"},
        {310 + QXChartSeriesFieldTitle, true, u"first"},
        {330 + QXChartSeriesFieldTitle, true, u"second"},
        {316, false, u"x"},
        {329, false, u"x"},
    };
    for (const StrCase& c : cases) {
        EXPECT_EQ(chart->SetExtraStrPropertyEx(c.Prop, c.Value), c.Ok) << c.Prop;
        // A refused getter must clear its output, so the old text has to be gone and not just left
        // unreported.
        fw::UnicodeString got = u"stale";
        EXPECT_EQ(chart->GetExtraStrPropertyEx(c.Prop, got), c.Ok) << c.Prop;
        EXPECT_EQ(got, c.Ok ? fw::UnicodeString(c.Value) : fw::UnicodeString()) << c.Prop;
    }
    EXPECT_EQ(chart->CatalogItemName, u"Sales");
    // The line break at the end of the text adds no third, empty label.
    EXPECT_EQ(chart->Series()->Items(0)->Labels()->Count(), 2);
    EXPECT_EQ(chart->Series()->Items(1)->Title, u"second");
    // Past the last series the ids are the base item's, which has none of them.
    fw::UnicodeString beyond;
    // With two series the runs end at 310 + 2 * 20 - 1 = 349, so 350 is the first id beyond them.
    EXPECT_FALSE(chart->SetExtraStrPropertyEx(350, u"x"));
    EXPECT_FALSE(chart->GetExtraStrPropertyEx(350, beyond));
}

TEST(ChartItem, CopiesItsSeriesDeeply)
{
    auto source = MakeChart();
    source->CatalogItemName = u"Pie";
    source->ChartTitle = u"T";
    source->ChartIconType = qxctPie;
    // A property from the base item, which shows that Assign copies the inherited part along with
    // the chart's own.
    source->VAlign = folian::qxvaAbsMiddle;
    auto* series = source->Series()->Add();
    series->DataQuery = u"q";
    series->Labels()->Add(u"a");
    auto copy = MakeChart();
    copy->Assign(source.get());
    EXPECT_EQ(copy->CatalogItemName, u"Pie");
    EXPECT_EQ(copy->ChartTitle, u"T");
    EXPECT_EQ(copy->ChartIconType, qxctPie);
    EXPECT_EQ(copy->VAlign, folian::qxvaAbsMiddle);
    ASSERT_EQ(copy->Series()->Count(), 1);
    // The copy must own a series object of its own; equal contents alone would not prove that.
    EXPECT_NE(copy->Series()->Items(0), series);
    EXPECT_EQ(copy->Series()->Items(0)->DataQuery, u"q");
    // Changes the source after copying. If the two charts shared a label list, the copy would now
    // count two.
    series->Labels()->Add(u"b");
    EXPECT_EQ(copy->Series()->Items(0)->Labels()->Count(), 1);
}

TEST(ChartItem, NativeFormatRoundTrip)
{
    for (bool binary : {false, true}) {
        fw::Owned<folian::testing::TestDocument> loaded;
        std::string bytes;

        // A default chart writes no keys of its own.
        auto plain = MakeChart();
        // Taken before the chart is moved away. It serves as the number of lines that a chart
        // without settings of its own writes.
        const int rectangleLines = plain->GetQXFExtraPropertyCount();
        auto* back = RoundTrip(std::move(plain), binary, loaded, bytes);
        ASSERT_TRUE(back) << binary;
        for (const char* key : {"charttemplate", "charttitle", "charticon", "seriescount", "series0_"})
            EXPECT_EQ(bytes.find(key), std::string::npos) << key;
        // Reading back must not turn defaults into properties that would be written at the next
        // save.
        EXPECT_EQ(back->GetQXFExtraPropertyCount(), rectangleLines);
        EXPECT_EQ(back->ContentWidth, 200);
        EXPECT_EQ(back->ChartIconType, qxctBars);
        EXPECT_EQ(back->VAlign, folian::qxvaBaseline);

        auto full = MakeChart();
        full->CatalogItemName = u"Bars 3D";
        full->ChartTitle = u"Über {year}";
        full->ChartIconType = qxctArea;
        full->VAlign = folian::qxvaAbsMiddle;
        for (int i = 0; i < 2; ++i) {
            auto* s = full->Series()->Add();
            s->DataQuery = u"query" + fw::IntToStr(i);
            s->DataValueString = u"value";
            // The labels hold a line break while the text form of the record is itself made of
            // lines, so the break has to be carried in some other way and come back as two labels.
            s->Labels()->SetText(u"one\r\ntwo");
            // The empty title of the first series must not shift the second series' title into its
            // place.
            s->Title = i == 0 ? u"" : u"second";
        }
        // Replaces the loaded document, so the chart that back pointed to is gone and the pointer
        // is set anew.
        back = RoundTrip(std::move(full), binary, loaded, bytes);
        ASSERT_TRUE(back) << binary;
        EXPECT_EQ(back->CatalogItemName, u"Bars 3D");
        EXPECT_EQ(back->ChartTitle, u"Über {year}");
        EXPECT_EQ(back->ChartIconType, qxctArea);
        EXPECT_EQ(back->VAlign, folian::qxvaAbsMiddle);
        ASSERT_EQ(back->Series()->Count(), 2);
        EXPECT_EQ(back->Series()->Items(1)->DataQuery, u"query1");
        EXPECT_EQ(back->Series()->Items(1)->DataValueString, u"value");
        EXPECT_EQ(back->Series()->Items(1)->Title, u"second");
        EXPECT_EQ(back->Series()->Items(0)->Labels()->Count(), 2);
        EXPECT_EQ(back->Series()->Items(0)->Labels()->Get(1), u"two");
    }
}

// Unusable values are skipped and the rest of the chart still loads. An icon number of 7 falls
// back to bars here, though the numbered property stores it as given.
TEST(ChartItem, ReadingIgnoresWhatItCannotTake)
{
    fw::Owned<folian::testing::TestDocument> loaded;
    struct Case {
        std::string Lines;
        int LineCount;
        TQXChartType Icon;
        int SeriesCount;
    };
    // In the fifth case the count of 2 has one line behind it and is refused, so no series exists
    // and the title that follows has no target. In the last case a count of 1 has six lines behind
    // it and is accepted.
    const Case cases[] = {
        {"charticon=7\r\n", 1, qxctBars, 0},
        {"charticon=4\r\n", 1, qxctPoints, 0},
        {"charticon=x\r\n", 1, qxctBars, 0},
        // a count beyond the lines that follow is refused
        {"seriescount=1000000000\r\n", 1, qxctBars, 0},
        {"seriescount=2\r\nseries0_title=a\r\n", 2, qxctBars, 0},
        // keys of series that do not exist, or unknown keys, are skipped
        {"series0_title=a\r\n", 1, qxctBars, 0},
        {"seriescount=1\r\nseries0_colour=a\r\nseries01_title=b\r\nseries-0_title=c\r\nseries0_title=d\r\n"
         "series0_labels=x\r\nseries1_title=e\r\n",
            7, qxctBars, 1},
    };
    for (const Case& c : cases) {
        auto* chart = Load(RecordWith(c.Lines, c.LineCount), loaded);
        ASSERT_TRUE(chart) << c.Lines;
        EXPECT_EQ(chart->ChartIconType, c.Icon) << c.Lines;
        EXPECT_EQ(chart->Series()->Count(), c.SeriesCount) << c.Lines;
    }
    // Loads the last case again to look at the title; the index has to follow if cases are added.
    // The value d comes from the exact key of the one existing series, and the later series1_title
    // names a second one that was not made.
    auto* chart = Load(RecordWith(cases[6].Lines, cases[6].LineCount), loaded);
    ASSERT_TRUE(chart);
    EXPECT_EQ(chart->Series()->Items(0)->Title, u"d");
}

// Unlike a number that is too large for the lines that follow, which is ignored, a count that does
// not parse makes the whole document fail to load.
TEST(ChartItem, ASeriesCountThatIsNoDecimalIntegerFailsTheRead)
{
    fw::Owned<folian::testing::TestDocument> loaded;
    for (const std::string count : {"$1", "x", "-1", "", "99999999999"}) {
        // The second line gives a count of 1 enough lines behind it, so "$1" is refused for its
        // form and not for a lack of lines.
        const std::string lines = "seriescount=" + count + "\r\nseries0_title=a\r\n";
        EXPECT_EQ(Load(RecordWith(lines, 2), loaded), nullptr) << count;
    }
    auto chart = MakeChart();
    // Called directly, the property shows the exception behind the failed load. An exponent is no
    // decimal integer either.
    EXPECT_THROW(chart->SetExtraCustomProperty("seriescount", u"1e3"), fw::EConvertError);
}

TEST(ChartItem, AFileKeepsMoreSeriesThanEditingMakes)
{
    auto chart = MakeChart();
    // A count is accepted when enough lines follow it, so all six keys are written for each
    // series, mostly with empty values.
    std::string lines = "seriescount=101\r\n";
    for (int i = 0; i < 101; ++i)
        for (const char* key : {"dataquery", "labelsdataquery", "valuestring", "labelsvaluestring", "labels", "title"})
            lines += "series" + std::to_string(i) + "_" + key + "="
                + (std::string(key) == "title" ? "t" + std::to_string(i) : "") + "\r\n";
    fw::Owned<folian::testing::TestDocument> loaded;
    // The count line and 101 * 6 = 606 series lines make 607, which must match the text exactly,
    // because RecordWith adds this number to the header.
    auto* back = Load(RecordWith(lines, 1 + 101 * 6), loaded);
    ASSERT_TRUE(back);
    ASSERT_EQ(back->Series()->Count(), 101);
    EXPECT_EQ(back->Series()->Items(100)->Title, u"t100");
}

// --- Painting

namespace {

// Right and Bottom lie one past the last pixel, so the differences are sizes and the default box
// is empty.
struct Box {
    int Left = 0, Top = 0, Right = 0, Bottom = 0;
    int Width() const { return Right - Left; }
    int Height() const { return Bottom - Top; }
};

class ChartPaint : public folian::testing::ViewerTest {
protected:
    ChartPaint()
    {
        QXReportStartup();
        // Wide enough for the 300 pixel chart used below, so that no part of it is cut off.
        Viewer->SetBounds(0, 0, 480, 400);
        Viewer->SetStyle(Style.get());
    }

    /// A chart of the content size alone in the viewer, formatted and rendered.
    fw::TBitmap RenderChart(TQXChartType icon, const fw::UnicodeString& title, int width = 240, int height = 160)
    {
        auto chart = MakeChart();
        chart->ContentWidth = width;
        chart->ContentHeight = height;
        chart->ChartIconType = icon;
        chart->ChartTitle = title;
        // Removes the item's spacing, so that measured positions depend on the chart's own layout.
        chart->Spacing = 0;
        // Each call starts from an empty viewer; otherwise the charts of earlier calls would be
        // measured too.
        Viewer->Clear();
        Viewer->AddItem(u"", std::move(chart));
        Viewer->Format();
        return Render();
    }

    /// The bounds of the pixels darker than mid-grey; empty when there are none.
    static Box DarkBox(const fw::TBitmap& bitmap)
    {
        // Starts inside out, with the left edge at the full width and the right edge at 0, so the
        // first dark pixel sets all four sides.
        Box box{bitmap.Width(), bitmap.Height(), 0, 0};
        for (int y = 0; y < bitmap.Height(); ++y)
            for (int x = 0; x < bitmap.Width(); ++x) {
                const fw::TAlphaColor c = bitmap.Pixel(x, y);
                // Compares the sum of the three channels with three times 128 and ignores alpha. A
                // grey of 128 gives 384 and is skipped, one of 127 gives 381 and counts as dark.
                if (((c >> 16 & 0xFF) + (c >> 8 & 0xFF) + (c & 0xFF)) >= 3 * 128)
                    continue;
                box = {std::min(box.Left, x), std::min(box.Top, y), std::max(box.Right, x + 1),
                    std::max(box.Bottom, y + 1)};
            }
        // Without a dark pixel the box is still inside out and would give negative sizes, so an
        // empty one is returned.
        return box.Right > box.Left ? box : Box{};
    }
};

} // namespace

TEST_F(ChartPaint, EachIconDrawsInTheCentredSquare)
{
    for (TQXChartType icon : {qxctPie, qxctLine, qxctBars, qxctArea, qxctPoints, qxctOther}) {
        // The square of 160 less 10 pixels of padding on each side, and a pen of 4.
        const Box box = DarkBox(RenderChart(icon, u""));
        // The bounds are loose because the icons fill the square differently. 160 - 2 * 10 leaves
        // 140, and the pen may add a few pixels, hence 148 as the upper limit.
        EXPECT_GE(box.Width(), 120) << icon;
        EXPECT_LE(box.Width(), 148) << icon;
        EXPECT_GE(box.Height(), 90) << icon;
        EXPECT_LE(box.Height(), 148) << icon;
        // A wider item moves the square by half the difference.
        const Box wider = DarkBox(RenderChart(icon, u"", 300));
        // The square stays 160 wide, set by the height. Centred, it starts at (240 - 160) / 2 = 40
        // in the first chart and at (300 - 160) / 2 = 70 in the wider one.
        EXPECT_EQ(wider.Left - box.Left, 30) << icon;
        EXPECT_EQ(wider.Top, box.Top) << icon;
    }
}

TEST_F(ChartPaint, TheTitleStandsOnTopAndSmallIconsAreLeftOut)
{
    // The same icon and size with and without a title, so any difference comes from the title.
    const Box untitled = DarkBox(RenderChart(qxctPie, u""));
    const Box titled = DarkBox(RenderChart(qxctPie, u"Sales per year"));
    EXPECT_LT(titled.Top, untitled.Top);
    // The icon's square lost the title's height.
    EXPECT_LT(titled.Width(), untitled.Width());
    // Too small for an icon once the padding is taken (35 - 20 < 20): nothing.
    EXPECT_EQ(DarkBox(RenderChart(qxctBars, u"", 35, 35)).Width(), 0);
    // The counterpart just above the limit: 45 - 20 = 25 is at least 20, so the icon is drawn.
    EXPECT_GT(DarkBox(RenderChart(qxctBars, u"", 45, 45)).Width(), 0);
}

TEST_F(ChartPaint, ASelectedChartTakesTheSelectionColours)
{
    // The viewer has no focus, so the inactive pair applies.
    constexpr fw::TAlphaColor navy = 0xFF000080;
    constexpr fw::TAlphaColor white = 0xFFFFFFFF;
    // The active pair gets colours that differ from the inactive one, so using the wrong pair
    // would leave the counts below too low.
    Style->SetSelColor(0xFF808000);
    Style->SetSelTextColor(0xFFFF0000);
    Style->SetInactiveSelColor(navy);
    Style->SetInactiveSelTextColor(white);
    // The pixels are compared for exact equality, which needs a selection colour that is not
    // blended with what lies under it.
    Style->SetSelOpacity(100000);
    // Called to put the chart into the viewer. Its bitmap is dropped, as the selection is made
    // afterwards and needs a new rendering.
    RenderChart(qxctPie, u"Sales");
    Viewer->SelectAll();
    const fw::TBitmap bitmap = Render();
    int selection = 0;
    int text = 0;
    for (int y = 0; y < 200; ++y)
        for (int x = 0; x < 260; ++x) {
            selection += bitmap.Pixel(x, y) == navy;
            text += bitmap.Pixel(x, y) == white;
        }
    // The chart covers 240 * 160 = 38,400 pixels, so this asks for the selection colour over most
    // of it and leaves room for the icon and the title.
    EXPECT_GT(selection, 30000);
    EXPECT_GT(text, 300);
}

TEST(ChartIcons, BarsFollowTheirGeometry)
{
    fw::TBitmap bitmap(120, 120);
    bitmap.Clear(0xFFFFFFFF);
    auto style = fw::Make<folian::TQXStyle>(nullptr);
    folian::TQXGraphicInterface& gi = style->GetGraphicInterface();
    auto canvas = gi.InitDrawing(&bitmap.Canvas(), true);
    // Pen and brush have the same black, so a pixel of a bar reads the same whether the outline or
    // the filling covers it.
    gi.SetPen(canvas.get(), 0xFF000000, 1, folian::qxpsSolid);
    gi.SetBrush(canvas.get(), 0xFF000000, 255);
    TQXReportChartItemInfo::DrawIcon(qxctBars, gi, canvas.get(), {10, 10, 110, 110});
    // At 19 pixels this rectangle is one short of the smallest width that is drawn. It lies over
    // the left edge of the bitmap, where the bars leave x = 5 free.
    TQXReportChartItemInfo::DrawIcon(qxctPie, gi, canvas.get(), {0, 0, 19, 100});
    // The canvas is handed back and the drawing finished before the pixels are read.
    gi.DoneDrawing(std::move(canvas), true);
    // W = H = 100: bars 16 wide with gaps of 5, heights 60, 40, 100, 30, 80 tenths-based, down to 10 above the bottom.
    EXPECT_EQ(bitmap.Pixel(18, 60), 0xFF000000U); // inside bar 0 (x 10..26, y 50..100)
    EXPECT_EQ(bitmap.Pixel(18, 45), 0xFFFFFFFFU); // above it
    EXPECT_EQ(bitmap.Pixel(28, 90), 0xFFFFFFFFU); // in the gap
    // Bar 2 starts at 10 + 2 * (16 + 5) = 52. Its height of 100 is measured from the rectangle's
    // bottom at 110, which puts its top at 10.
    EXPECT_EQ(bitmap.Pixel(60, 15), 0xFF000000U); // bar 2 reaches the top (x 52..68)
    EXPECT_EQ(bitmap.Pixel(60, 105), 0xFFFFFFFFU); // below the bars, above the base line
    EXPECT_EQ(bitmap.Pixel(5, 50), 0xFFFFFFFFU); // the narrow pie is left out
}

// --- The catalog

namespace {

// The smallest concrete kind. Its limit of 3 is what MaxSeriesCount() must report, which shows
// that the override is reached.
class TestChartKind : public TQXReportCustomChartCatalogItem {
    FW_CLASS(TestChartKind, TQXReportCustomChartCatalogItem)

public:
    using TQXReportCustomChartCatalogItem::TQXReportCustomChartCatalogItem;
    int GetMaxSeriesCount() const override { return 3; }
};

// Passes its item class to the base, so that Add() makes items of the test's own kind.
class TestChartKinds : public TQXReportChartCatalogCollection {
    FW_CLASS(TestChartKinds, TQXReportChartCatalogCollection)

public:
    explicit TestChartKinds(TQXReportCustomChartCatalog* owner) : TQXReportChartCatalogCollection(owner, GetItemClass())
    {
    }
    // Static because the constructor calls it for the base's arguments, before the object itself
    // is constructed.
    static fw::ClassRef<TQXReportCustomChartCatalogItem> GetItemClass() { return fw::ClassOf<TestChartKind>(); }
};

// A catalog that draws nothing: its generation methods accept whatever they get and yield no
// graphic. What matters is the collection class it names, from which its kinds are made.
class TestCatalog : public TQXReportCustomChartCatalog {
    FW_CLASS(TestCatalog, TQXReportCustomChartCatalog)

public:
    using TQXReportCustomChartCatalog::TQXReportCustomChartCatalog;
    fw::ClassRef<TQXReportChartCatalogCollection> GetCatalogClass() const override
    {
        return fw::ClassOf<TestChartKinds>();
    }
    bool InitChartGeneration(int, int, int, const fw::UnicodeString&, bool) override { return true; }
    fw::Owned<folian::TQXGraphicFM> DoneChartGeneration() override { return nullptr; }
    void AddValue(double, const fw::UnicodeString&) override { }
    void ChangeLabel(int, const fw::UnicodeString&) override { }
    bool BeginSeries(const fw::UnicodeString&) override { return true; }
    void EndSeries() override { }
};

} // namespace

TEST(ChartCatalog, KindsAreFoundByTheirExactName)
{
    auto catalog = fw::Make<TestCatalog>(nullptr);
    auto* kinds = catalog->Catalog();
    // Asserted before anything is added, because the casts below rely on the collection making
    // kinds of the expected class.
    ASSERT_EQ(kinds->ClassType(), TestChartKinds::StaticClass());
    auto* pie = static_cast<TQXReportCustomChartCatalogItem*>(kinds->Add());
    auto* bars = static_cast<TQXReportCustomChartCatalogItem*>(kinds->Add());
    EXPECT_EQ(pie->ClassType(), TestChartKind::StaticClass());
    EXPECT_EQ(pie->MaxSeriesCount(), 3);
    EXPECT_EQ(pie->MaxPreviewSeriesCount, 1);
    pie->SetName(u"Pie");
    bars->SetName(u"Bars");
    // The result is the index in order of adding, with -1 for no match. Case counts, so "bars"
    // does not find "Bars".
    EXPECT_EQ(kinds->FindByName(u"Bars"), 1);
    EXPECT_EQ(kinds->FindByName(u"bars"), -1);
    EXPECT_EQ(kinds->FindItemByName(u"Pie"), pie);
    EXPECT_EQ(kinds->FindItemByName(u"PIE"), nullptr);
}

TEST(ChartCatalog, KindsNameThemselvesAndCopy)
{
    auto catalog = fw::Make<TestCatalog>(nullptr);
    auto* kind = static_cast<TQXReportCustomChartCatalogItem*>(catalog->Catalog()->Add());
    int renamed = 0;
    kind->OnRenamed = [&](fw::TObject* sender) {
        EXPECT_EQ(sender, kind);
        ++renamed;
    };
    kind->SetName(u"Bars");
    // Setting the name it already has must not raise the event again.
    kind->SetName(u"Bars");
    EXPECT_EQ(renamed, 1);

    struct Case {
        const char16_t* Name;
        const char16_t* Title;
        const char16_t* Shown;
    };
    // The title follows the name in brackets unless it is empty or equal to the name. Without a
    // name the brackets stay around the title.
    const Case cases[] = {{u"Bars", u"Vertical bars", u"Bars (Vertical bars)"}, {u"Bars", u"Bars", u"Bars"},
        {u"Bars", u"", u"Bars"}, {u"", u"Vertical bars", u"(Vertical bars)"}};
    for (const Case& c : cases) {
        kind->SetName(c.Name);
        kind->Title = c.Title;
        EXPECT_EQ(kind->DisplayName(), c.Shown);
    }
    kind->SetName(u"");
    kind->Title = u"";
    // With neither name nor title the class name is shown, so an entry is not blank in a list.
    EXPECT_EQ(kind->DisplayName(), fw::UnicodeString(u"TestChartKind"));

    kind->SetName(u"Lines");
    kind->MaxPreviewSeriesCount = 4;
    auto other = fw::Make<TestCatalog>(nullptr);
    // Copies the contents into the other catalog's own collection, so the item read next is a
    // different object from kind.
    other->SetCatalog(catalog->Catalog());
    auto* copy = other->Catalog()->Items(0);
    EXPECT_EQ(copy->Name(), u"Lines");
    EXPECT_EQ(copy->MaxPreviewSeriesCount, 4);
    // The first "Bars" counts one, the change to an empty name in the last case two, and "Lines"
    // three. Setting "Bars" or the empty name again adds nothing.
    EXPECT_EQ(renamed, 3); // not by the copy
}

// A catalog as owner lifts the rule that sibling components need different names; a plain
// component as owner keeps it.
TEST(ChartCatalog, OwnedComponentsMayShareNames)
{
    auto catalog = fw::Make<TestCatalog>(nullptr);
    auto* first = fw::MakeComponent<TestCatalog>(*catalog);
    auto* second = fw::MakeComponent<TestCatalog>(*catalog);
    first->SetName(u"Same");
    EXPECT_NO_THROW(second->SetName(u"Same"));
    // Other owners still refuse a taken name.
    auto owner = fw::Make<fw::TComponent>(nullptr);
    fw::MakeComponent<TestCatalog>(*owner)->SetName(u"Taken");
    auto* another = fw::MakeComponent<TestCatalog>(*owner);
    // Differs from the taken name in case alone, so this also shows that component names are
    // compared without regard to case, unlike the names of chart kinds.
    EXPECT_THROW(another->SetName(u"taken"), fw::EComponentError);
}
