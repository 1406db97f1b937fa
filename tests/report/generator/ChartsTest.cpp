// Chart items of a template replaced by the pictures of a catalog that records what it was asked.

#include "report/generator/GeneratorTestSupport.h"

#include "report/visuals/fmxQXReportChart.h"

#include "graphics/fmxQXGrHandler.h"
#include "items/fmxQXItem.Pictures.h"

namespace tabulon::generatortest {
namespace {

class TwoSeriesKind : public TQXReportCustomChartCatalogItem {
    FW_CLASS(TwoSeriesKind, TQXReportCustomChartCatalogItem)

public:
    using TQXReportCustomChartCatalogItem::TQXReportCustomChartCatalogItem;
    // With a limit of two, the third series of a chart is reported and left out.
    int GetMaxSeriesCount() const override { return 2; }
};

class TwoSeriesKinds : public TQXReportChartCatalogCollection {
    FW_CLASS(TwoSeriesKinds, TQXReportChartCatalogCollection)

public:
    explicit TwoSeriesKinds(TQXReportCustomChartCatalog* owner) : TQXReportChartCatalogCollection(owner, GetItemClass())
    {
    }
    // Static, because the constructor calls it for the base class's argument, before the object
    // itself exists.
    static fw::ClassRef<TQXReportCustomChartCatalogItem> GetItemClass() { return fw::ClassOf<TwoSeriesKind>(); }
};

/// Writes every call of the chart protocol into `Calls`; refuses series titled "No".
class RecordingCatalog : public TQXReportCustomChartCatalog {
    FW_CLASS(RecordingCatalog, TQXReportCustomChartCatalog)

public:
    using TQXReportCustomChartCatalog::TQXReportCustomChartCatalog;
    // One line per call: its first word names the call, its arguments follow. Tests compare the
    // whole list, so order and missing calls count as well.
    Lines Calls;
    // When false, DoneChartGeneration returns null, which the generator takes as a chart without a
    // picture.
    bool MakesPicture = true;
    // The answer of InitChartGeneration; false refuses the whole chart.
    bool Starts = true;
    /// The call, by its first word in `Calls`, that raises instead of answering.
    std::string Raises;

    // Decides which collection, and through it which kind of item, the catalog holds.
    // NoSeriesCatalog changes nothing but this.
    fw::ClassRef<TQXReportChartCatalogCollection> GetCatalogClass() const override
    {
        return fw::ClassOf<TwoSeriesKinds>();
    }
    bool InitChartGeneration(int width, int height, int index, const fw::UnicodeString& title, bool) override
    {
        // Logged before RaiseIf, as in the other calls, so a call that raises still shows in
        // `Calls`. The size is in pixels and the title has its fields filled in: "init 100x50 0
        // Sales third".
        Calls.push_back("init " + std::to_string(width) + "x" + std::to_string(height) + " " + std::to_string(index)
            + " " + fw::UnicodeToUtf8(title));
        RaiseIf("init");
        return Starts;
    }
    fw::Owned<folian::TQXGraphicFM> DoneChartGeneration() override
    {
        Calls.emplace_back("done");
        RaiseIf("done");
        if (!MakesPicture)
            return nullptr;
        // The bitmap is 8x8, so an item that ends up 100x50 has its size from the chart and not
        // from the picture.
        return folian::QXGraphicHandler().CreateBitmap(8, 8, true, 0xFF00FF00);
    }
    void AddValue(double value, const fw::UnicodeString& label) override
    {
        // The value is cut to an integer, which is enough for the 1 and 2 of the test table.
        // Without a label the line keeps its trailing space, "add 1 ".
        Calls.push_back("add " + std::to_string(int(value)) + " " + fw::UnicodeToUtf8(label));
        RaiseIf("add");
    }
    void ChangeLabel(int index, const fw::UnicodeString& label) override
    {
        Calls.push_back("label " + std::to_string(index) + " " + fw::UnicodeToUtf8(label));
        RaiseIf("label");
    }
    bool BeginSeries(const fw::UnicodeString& title) override
    {
        Calls.push_back("begin " + fw::UnicodeToUtf8(title));
        RaiseIf("begin");
        // False tells the generator to add no values; it still calls EndSeries for the series.
        return title != u"No";
    }
    void EndSeries() override
    {
        Calls.emplace_back("end");
        RaiseIf("end");
    }

private:
    // An empty `Raises` matches no call, so nothing is raised by default. The text, such as "add
    // failed", is what the generator has to report.
    void RaiseIf(const std::string& call) const
    {
        if (call == Raises)
            throw fw::Exception(fw::Utf8ToUnicode(call + " failed"));
    }
};

/// A kind that takes no series at all.
class NoSeriesKind : public TQXReportCustomChartCatalogItem {
    FW_CLASS(NoSeriesKind, TQXReportCustomChartCatalogItem)

public:
    using TQXReportCustomChartCatalogItem::TQXReportCustomChartCatalogItem;
    int GetMaxSeriesCount() const override { return -1; }
};

class NoSeriesKinds : public TQXReportChartCatalogCollection {
    FW_CLASS(NoSeriesKinds, TQXReportChartCatalogCollection)

public:
    explicit NoSeriesKinds(TQXReportCustomChartCatalog* owner) : TQXReportChartCatalogCollection(owner, GetItemClass())
    {
    }
    static fw::ClassRef<TQXReportCustomChartCatalogItem> GetItemClass() { return fw::ClassOf<NoSeriesKind>(); }
};

class NoSeriesCatalog : public RecordingCatalog {
    FW_CLASS(NoSeriesCatalog, RecordingCatalog)

public:
    using RecordingCatalog::RecordingCatalog;
    fw::ClassRef<TQXReportChartCatalogCollection> GetCatalogClass() const override
    {
        return fw::ClassOf<NoSeriesKinds>();
    }
};

// Fixture with a recording catalog on the generator. A test builds a template with AddChart, runs
// it, then compares the catalog's calls, the errors and the resulting paragraphs.
class Charts : public GeneratorTest {
protected:
    Charts()
    {
        // Two records, so a series that is read to its end logs "add 1 " and "add 2 ". The
        // variable T turns the chart title "Sales {%T}" into "Sales third".
        Tables()[u"Lines"]
            = {{{u"a", qxrftInteger}, {u"t", qxrftText}}, {{std::int64_t(1), u"one"}, {std::int64_t(2), u"two"}}};
        UseCatalog(fw::Make<RecordingCatalog>(nullptr));
        Generator->Variables()->Add(u"T=third");
    }

    /// The generator's catalog from now on, with one kind named "Bars".
    void UseCatalog(fw::Owned<RecordingCatalog> catalog)
    {
        // The fixture owns the catalog and the generator gets a bare pointer, so SetChartCatalog
        // has to follow each exchange.
        Catalog = std::move(catalog);
        static_cast<TQXReportCustomChartCatalogItem*>(Catalog->Catalog()->Add())->SetName(u"Bars");
        Generator->SetChartCatalog(Catalog.get());
    }

    /// A paragraph "<" chart ">" whose chart has one series per title.
    TQXReportChartItemInfo* AddChart(std::initializer_list<fw::UnicodeView> titles)
    {
        // A run changes the viewer's document, so a test that runs several times needs the
        // template built afresh each time.
        Viewer()->Clear();
        Viewer()->AddNL(u"<", 0, 0);
        auto chart = fw::Make<TQXReportChartItemInfo>(Viewer()->QXData());
        chart->CatalogItemName = u"Bars";
        chart->ChartTitle = u"Sales {%T}";
        // The item stores its size in the style's units; the generator converts it back to the
        // 100x50 pixels seen in the init call.
        chart->ContentWidth = Style->StandardPixelsToUnits(100);
        chart->ContentHeight = Style->StandardPixelsToUnits(50);
        for (fw::UnicodeView title : titles) {
            TQXReportChartSeriesItem* series = chart->Series()->Add();
            series->Title = title;
            series->DataQuery = u"Lines";
            series->DataValueString = u"a";
        }
        // With -1 the chart continues the paragraph that "<" opened, which makes it item 1,
        // between "<" at 0 and ">" at 2.
        chart->ParaNo = -1;
        // Taken before the move, which hands the chart to the document. The pointer lets a test
        // adjust the chart before Run, and must not be used once a picture has replaced the item.
        TQXReportChartItemInfo* added = chart.get();
        Viewer()->QXData()->AddItem(u"", std::move(chart));
        Viewer()->Add(u">", 0);
        return added;
    }

    fw::Owned<RecordingCatalog> Catalog;
};

TEST_F(Charts, SeriesBeyondTheKindsLimitAreLeftOut)
{
    // The kind takes two series, so the third is the one reported. Its title has a field in it,
    // which shows that the error carries the unfilled text while the catalog gets filled titles.
    AddChart({u"S1", u"S2", u"{%T}"});
    // An error of this kind does not fail the run: the chart is finished with the two series that
    // fit.
    EXPECT_TRUE(Run());
    ASSERT_EQ(Errors.size(), 1u);
    EXPECT_EQ(Errors[0].Code, qxrgeChartCannotAddSeries);
    EXPECT_EQ(Errors[0].Text, u"{%T}") << "the title as written";
    EXPECT_EQ(Catalog->Calls,
        (Lines{"init 100x50 0 Sales third", "begin S1", "add 1 ", "add 2 ", "end", "begin S2", "add 1 ", "add 2 ",
            "end", "done"}));
    // The picture stands where the chart was, in its paragraph and with its size.
    EXPECT_EQ(Paragraphs(), (Lines{"<[TQXGraphicItemInfo]>"}));
    auto* picture = static_cast<folian::TQXGraphicItemInfo*>(Data().GetItem(1));
    EXPECT_EQ(picture->ImageWidth, Style->StandardPixelsToUnits(100));
    EXPECT_EQ(picture->ImageHeight, Style->StandardPixelsToUnits(50));
}

TEST_F(Charts, RefusedSeriesGetsNoValues)
{
    AddChart({u"No", u"S2"});
    EXPECT_TRUE(Run());
    EXPECT_EQ(ErrorCodes(), (std::vector{qxrgeChartCannotAddSeries}));
    // The refused series is closed right after "begin No", with no values between, and the next
    // series is handled as usual.
    EXPECT_EQ(Catalog->Calls,
        (Lines{"init 100x50 0 Sales third", "begin No", "end", "begin S2", "add 1 ", "add 2 ", "end", "done"}));
}

TEST_F(Charts, SeriesThatStopsTheRunKeepsTheResultFalse)
{
    TQXReportChartItemInfo* chart = AddChart({u"S1", u"S2"});
    // Without a query S1 fails after it has begun. As ProceedOnError is false, S2 is not started,
    // yet S1 is ended and the chart is done, so the catalog sees each opened step closed.
    chart->Series()->Items(0)->DataQuery.clear();
    Catalog->MakesPicture = false;
    ProceedOnError = false;
    EXPECT_FALSE(Run());
    EXPECT_EQ(ErrorCodes(), (std::vector{qxrgeChartNoDataQuery})) << "no picture is no further error";
    EXPECT_EQ(Catalog->Calls, (Lines{"init 100x50 0 Sales third", "begin S1", "end", "done"}));
    // The stopped run leaves the chart item in place instead of a picture.
    EXPECT_EQ(Paragraphs(), (Lines{"<[TQXReportChartItemInfo]>"}));
}

TEST_F(Charts, LabelsPerValueFromAQueryOrFixed)
{
    TQXReportChartItemInfo* chart = AddChart({u"S"});
    // With no query for the labels, the field is read from the record that gives the value, and
    // the label travels in the same AddValue call.
    chart->Series()->Items(0)->LabelsValueString = u"t";
    EXPECT_TRUE(Run());
    EXPECT_EQ(Catalog->Calls, (Lines{"init 100x50 0 Sales third", "begin S", "add 1 one", "add 2 two", "end", "done"}));

    Catalog->Calls.clear();
    chart = AddChart({u"S"});
    chart->Series()->Items(0)->LabelsValueString = u"t";
    // With a query of their own the labels come from a second reading, after all values: "add 2 "
    // is followed by "label 0 one".
    chart->Series()->Items(0)->LabelsDataQuery = u"Lines";
    EXPECT_TRUE(Run());
    EXPECT_EQ(Catalog->Calls,
        (Lines{
            "init 100x50 0 Sales third", "begin S", "add 1 ", "add 2 ", "label 0 one", "label 1 two", "end", "done"}));

    Catalog->Calls.clear();
    chart = AddChart({u"S"});
    // Fixed labels are sent by index for as many as there are. Three labels for two values give
    // "label 2 c" too, so a catalog must expect an index beyond its values.
    for (const char16_t* label : {u"a", u"b", u"c"})
        chart->Series()->Items(0)->Labels()->Add(label);
    EXPECT_TRUE(Run());
    EXPECT_EQ(Catalog->Calls,
        (Lines{"init 100x50 0 Sales third", "begin S", "add 1 ", "add 2 ", "label 0 a", "label 1 b", "label 2 c", "end",
            "done"}));
}

TEST_F(Charts, UnknownKindUsesTheFirstAndNoPictureIsReported)
{
    TQXReportChartItemInfo* chart = AddChart({});
    // Kind names are compared with case, so "bars" does not find "Bars". The error is reported and
    // the kind at index 0 is used.
    chart->CatalogItemName = u"bars";
    Catalog->MakesPicture = false;
    EXPECT_TRUE(Run());
    EXPECT_EQ(ErrorCodes(), (std::vector{qxrgeChartNotInCatalog, qxrgeChartCannotCreatePicture}));
    EXPECT_EQ(Catalog->Calls, (Lines{"init 100x50 0 Sales third", "done"}));
}

TEST_F(Charts, ChartErrorsBeforeAnyValue)
{
    // Without a catalog nothing is asked of it, so `Calls` is still empty for the next step.
    Generator->SetChartCatalog(nullptr);
    AddChart({u"S"});
    EXPECT_TRUE(Run());
    EXPECT_EQ(ErrorCodes(), (std::vector{qxrgeChartNoCatalog}));
    EXPECT_TRUE(Catalog->Calls.empty());
    EXPECT_EQ(Paragraphs(), (Lines{"<[TQXGraphicItemInfo]>"})) << "the invalid-picture image stands in";

    Errors.clear();
    Generator->SetChartCatalog(Catalog.get());
    // Init was answered with false, so there is nothing to finish and DoneChartGeneration must not
    // follow. This error carries the filled title, unlike the errors about a series.
    Catalog->Starts = false;
    AddChart({u"S"});
    EXPECT_TRUE(Run());
    ASSERT_EQ(ErrorCodes(), (std::vector{qxrgeChartCannotInitialize}));
    EXPECT_EQ(Errors[0].Text, u"Sales third");
    EXPECT_EQ(Catalog->Calls, (Lines{"init 100x50 0 Sales third"})) << "a refused chart is not done";

    Errors.clear();
    Catalog->Calls.clear();
    // The catalog keeps its settings between runs, so the refusal has to be taken back before the
    // chart can start again.
    Catalog->Starts = true;
    // The missing value expression is noticed after BeginSeries: the catalog gets the filled title
    // "S third", and the series and the chart are still closed.
    AddChart({u"S {%T}"})->Series()->Items(0)->DataValueString.clear();
    EXPECT_TRUE(Run());
    ASSERT_EQ(ErrorCodes(), (std::vector{qxrgeChartNoValueString}));
    EXPECT_EQ(Errors[0].Text, u"S {%T}") << "the title as written";
    EXPECT_EQ(Catalog->Calls, (Lines{"init 100x50 0 Sales third", "begin S third", "end", "done"}));
}

TEST_F(Charts, AnExceptionFromAnyCatalogCallEndsTheRunAsAnInternalError)
{
    struct Case {
        const char* Raises;
        Lines Calls;
    };
    // What was opened is closed again, and what failed to open is not: no "done" after a failing
    // init, no "end" after a failing begin. A failing add skips the other values and the labels.
    // The logs for "end" and "done" are equal, as a call is logged before it raises and is not
    // repeated, so only the error text tells these two apart.
    const Case cases[] = {
        {"init", {"init 100x50 0 Sales third"}},
        {"begin", {"init 100x50 0 Sales third", "begin S", "done"}},
        {"add", {"init 100x50 0 Sales third", "begin S", "add 1 ", "end", "done"}},
        {"label", {"init 100x50 0 Sales third", "begin S", "add 1 ", "add 2 ", "label 0 a", "end", "done"}},
        {"end", {"init 100x50 0 Sales third", "begin S", "add 1 ", "add 2 ", "label 0 a", "end", "done"}},
        {"done", {"init 100x50 0 Sales third", "begin S", "add 1 ", "add 2 ", "label 0 a", "end", "done"}},
    };
    for (const Case& c : cases) {
        Errors.clear();
        Catalog->Calls.clear();
        Catalog->Raises = c.Raises;
        // One fixed label is needed, or the "label" case would have no call that could raise.
        AddChart({u"S"})->Series()->Items(0)->Labels()->Add(u"a");
        // Other errors let the run go on, but an exception makes it return false, with a single
        // internal error that holds the exception's message.
        EXPECT_FALSE(Run()) << c.Raises;
        EXPECT_EQ(Catalog->Calls, c.Calls) << c.Raises;
        ASSERT_EQ(ErrorCodes(), (std::vector{qxrgeInternalError})) << c.Raises;
        EXPECT_EQ(Errors[0].Text, fw::Utf8ToUnicode(std::string(c.Raises) + " failed"));
    }
}

TEST_F(Charts, AKindWithANegativeLimitTakesNoSeries)
{
    // Replaces the fixture's catalog; the new one has a kind named "Bars" too, so the same
    // template finds it.
    UseCatalog(fw::Make<NoSeriesCatalog>(nullptr));
    // A chart without series breaks no limit, so the negative limit alone is no error.
    AddChart({});
    EXPECT_TRUE(Run());
    EXPECT_TRUE(Errors.empty());
    EXPECT_EQ(Catalog->Calls, (Lines{"init 100x50 0 Sales third", "done"}));

    Catalog->Calls.clear();
    // A single series is already too many: it is reported without BeginSeries being called, and
    // the picture is made all the same.
    AddChart({u"S1"});
    EXPECT_TRUE(Run());
    ASSERT_EQ(ErrorCodes(), (std::vector{qxrgeChartCannotAddSeries}));
    EXPECT_EQ(Errors[0].Text, u"S1");
    EXPECT_EQ(Catalog->Calls, (Lines{"init 100x50 0 Sales third", "done"}));
}

TEST_F(Charts, ASeriesRemovedByAHandlerIsNotReadAgain)
{
    TQXReportChartItemInfo* chart = AddChart({u"S1", u"S2"});
    chart->Series()->Items(0)->LabelsValueString = u"t";
    // The handler empties the series while S1 is being read. Both values still arrive with their
    // labels, so the generator may not go back to the removed item for its settings, and S2 is
    // gone before its turn.
    Generator->OnProcessRecord
        = [&](TCustomQXReportGenerator*, fw::UnicodeView, TQXRowGenerationCustomRule*, TQXReportTableCellData*,
              TQXReportGenerationSession*, int, TQXReportQueryProcessor*) { chart->Series()->Clear(); };
    EXPECT_TRUE(Run());
    EXPECT_EQ(
        Catalog->Calls, (Lines{"init 100x50 0 Sales third", "begin S1", "add 1 one", "add 2 two", "end", "done"}));
    EXPECT_EQ(Paragraphs(), (Lines{"<[TQXGraphicItemInfo]>"}));
}

TEST_F(Charts, AChartRemovedByAHandlerEndsItsChart)
{
    AddChart({u"S1", u"S2"});
    Generator->OnProcessRecord
        = [&](TCustomQXReportGenerator*, fw::UnicodeView, TQXRowGenerationCustomRule*, TQXReportTableCellData*,
              TQXReportGenerationSession*, int, TQXReportQueryProcessor*) {
              // The count is 3 while "<", the chart and ">" are there. After the deletion it is 2,
              // so the handler does nothing on the second record; without the check it would
              // delete ">", which has moved to index 1.
              if (Data().GetItemCount() == 3)
                  Data().DeleteItems(1, 1);
          };
    EXPECT_TRUE(Run());
    EXPECT_EQ(Catalog->Calls, (Lines{"init 100x50 0 Sales third", "begin S1", "add 1 ", "add 2 ", "end", "done"}));
    // The catalog's chart is ended and done, but its picture has no place to go, and S2 is not
    // begun.
    EXPECT_EQ(Paragraphs(), (Lines{"<>"}));
}

} // namespace
} // namespace tabulon::generatortest
