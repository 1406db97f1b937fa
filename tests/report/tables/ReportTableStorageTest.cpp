// Report tables in the native format: everything they carry survives text and binary documents with the
// ids that cells name; a fragment carries none of it; the highlight colours write their entries only when
// they differ; streams that name a class that is no diagram, or nest too deeply, are refused.

#include "ReportTableFixture.h"

#include "document/fmxQXDataRootPropsEx.h"

#include "framework/core/fwException.h"
#include "framework/core/fwStream.h"
#include "framework/streaming/fwFiler.h"

#include <string>

namespace tabulon {
namespace {

using testing::ReportTableTest;
using testing::TRecordingVisualizer;

std::string Short(std::string_view s)
{
    // One length byte in front of the text, as the names stand in the stream: SubRules becomes 8
    // and its eight letters. A single byte limits this to short names.
    return char(s.size()) + std::string(s);
}

/// The table's own component stream, which holds everything it carries.
std::string TableBytes(TQXReportTableItemInfo& table)
{
    fw::TMemoryStream stream;
    table.SaveToStream(stream);
    return std::string(stream.View());
}

// Counts the text inside longer names too: HighlightColor is also found in HighlightColorOpacity,
// which the colour test has to allow for.
std::size_t Count(const std::string& bytes, std::string_view text)
{
    std::size_t count = 0;
    for (auto at = bytes.find(text); at != std::string::npos; at = bytes.find(text, at + 1))
        ++count;
    return count;
}

/// Where the entry name `name` first stands from `from` on: not inside a longer name.
std::size_t FindName(const std::string& bytes, std::string_view name, std::size_t from = 0)
{
    // Letters and the underscore continue a name, so Value is not found inside MinValue or
    // ValueString. The length byte before an entry name is below the code of A for the names
    // looked up here, so it does not count as a letter.
    auto letter = [](char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_'; };
    for (auto at = bytes.find(name, from); at != std::string::npos; at = bytes.find(name, at + 1))
        if ((at == 0 || !letter(bytes[at - 1]))
            && (at + name.size() == bytes.size() || !letter(bytes[at + name.size()])))
            return at;
    return std::string::npos;
}

class ReportTableStorage : public ReportTableTest {
protected:
    folian::TFolianEdit* Target = nullptr;

    ReportTableStorage()
    {
        // A second editor does the loading, so the source table in Editor stays alive for
        // comparison. The form owns it.
        Target = Form->AddChild(fw::Make<folian::TFolianEdit>());
        Target->SetStyle(Style.get());
    }

    /// A table that uses every part: rules with scripts and sub-rules two deep, a cross tab with a range
    /// level, variables, two diagrams and a colour scale that cells name.
    TQXReportTableItemInfo& Full()
    {
        auto& table = Insert(6, 4);
        TQXRowGenerationRule& rule = *table.RowGenerationRules()->Add();
        rule.DataQuery = u"invoices";
        rule.Name = u"Lines";
        // Rows 3 to 5, the last of the table's six; the sub-rule then takes rows 4 and 5, and the
        // cross tab's one header row, row 1, lies above them all.
        rule.FirstRow = 3;
        rule.RowCount = 3;
        rule.KeyFieldNames = u"Region;Year";
        rule.AllowSummaryRows = false;
        rule.CopyFirstCol = 1;
        rule.CopyColCount = 1;
        rule.CopyMaxCount = 4;
        rule.Essential = true;
        rule.HighlightColor = 0x80102030;
        rule.GetScript(qxrsOnStart)->Add(u"Total := 0");
        rule.GetScript(qxrsAfterRecord)->Add(u"Total := Total + 1");
        TQXRowGenerationNestedRule& sub = *rule.SubRules()->Add();
        sub.DataQuery = u"details {ID}";
        sub.FirstRow = 1;
        sub.RowCount = 2;
        sub.SkipLeftColCount = 1;
        sub.MergeWithPrevious = true;
        TQXRowGenerationNestedRule& inner = *sub.SubRules()->Add();
        inner.DataQuery = u"notes";
        inner.SkipRightColCount = 1;
        TQXCrossTab& crossTab = *table.GetCrossTabulation();
        crossTab.ColumnGenerationType = qxcgtRange;
        crossTab.FirstRow = 1;
        crossTab.Column = 2;
        crossTab.TextForEmptyCells = u"-";
        crossTab.MaxColCount = 50;
        crossTab.HighlightColor = 0xFF00FF00;
        TQXCrossTabLevel& level = *crossTab.Levels()->Add();
        level.FieldName = u"Month";
        level.MinValue = 1;
        level.MaxValue = 12;
        level.Step = 1;
        level.SortType = qxrstDescending;
        level.ClearEmptySummaryCols = true;
        table.Variables()->Add(u"Title=Sales");
        // Added first, so its index is 0 and the recording diagram's is 1. The cells hold ids, and
        // the tests check that these still lead to the same indexes after loading.
        auto* bar = table.BackgroundVisualizers()->Add<visuals::TQXReportBarVisualizer>();
        bar->Color = 0xFF336699;
        auto* recording = table.BackgroundVisualizers()->Add<TRecordingVisualizer>();
        auto* scale = table.BackgroundColorChangers()->Add();
        auto* cell = table.GetReportCells(4, 1);
        cell->DataQuery = u"own";
        cell->Name = u"Amount";
        cell->Value = 42.5;
        cell->VisualizerId = recording->GetId();
        cell->ColorChangerId = scale->GetId();
        cell->HighlightColor = 0x7F00FF00;
        table.GetReportCells(4, 2)->VisualizerId = bar->GetId();
        table.QueriesVisible = true;
        return table;
    }

    TQXReportTableItemInfo* SaveAndLoad(bool binary, bool selectionOnly = false)
    {
        auto& options = Data().GetRootProperties()->QXFOptions;
        binary ? options.Include(folian::qxfoSaveBinary) : options.Exclude(folian::qxfoSaveBinary);
        fw::TMemoryStream stream;
        // EXPECT rather than ASSERT, since ASSERT returns without a value and does not compile in
        // a function that returns one.
        EXPECT_TRUE(Editor->SaveQXFToStream(stream, selectionOnly));
        // Saving leaves the position at the end, and reading has to start at the beginning.
        stream.SetPosition(0);
        EXPECT_TRUE(Target->LoadQXFFromStream(stream));
        // Finds the first report table of the loaded document. It belongs to Target, so callers
        // must not keep it once that document drops it. Null means that none was loaded, which the
        // callers check.
        for (int i = 0; i < Target->QXData()->GetItemCount(); ++i)
            if (auto* table = dynamic_cast<TQXReportTableItemInfo*>(Target->QXData()->GetItem(i)))
                return table;
        return nullptr;
    }
};

TEST_F(ReportTableStorage, EverythingSurvivesTextAndBinaryDocuments)
{
    auto& table = Full();
    TQXCrossTabLevel& day = *table.GetCrossTabulation()->Levels()->Add(); // of default settings
    day.FieldName = u"Day";
    // Equal ends need no step, so this level is valid as it stands and the cross tab still passes
    // IsValid after loading.
    day.MinValue = day.MaxValue = 1;
    const std::string saved = TableBytes(table);
    // One entry for each of the two levels, though the test does not set the property on the
    // second.
    EXPECT_EQ(Count(saved, "ClearEmptySummaryCols"), 2u) << "written also when false";
    for (bool binary : {false, true}) {
        TQXReportTableItemInfo* loaded = SaveAndLoad(binary);
        ASSERT_NE(loaded, nullptr) << binary;
        EXPECT_EQ(loaded->StyleNo, qxikReportTable);
        // Saving the loaded table again has to give the same bytes, which covers the written
        // values at once; the checks below add what bytes do not show, that the ids still find
        // their objects and the values keep their kinds.
        EXPECT_EQ(TableBytes(*loaded), saved) << "binary " << binary;
        // The cells still name their diagram and colour scale, of the kinds stored.
        const auto* cell = loaded->GetReportCells(4, 1);
        ASSERT_NE(cell->GetVisualizer(-1), nullptr);
        EXPECT_TRUE(cell->GetVisualizer(-1)->InheritsFrom(TRecordingVisualizer::StaticClass()));
        EXPECT_EQ(cell->GetVisualizerIndex(), 1);
        EXPECT_EQ(cell->GetColorChangerIndex(), 0);
        EXPECT_EQ(loaded->GetReportCells(4, 2)->GetVisualizerIndex(), 0);
        EXPECT_EQ(cell->Value, fw::Variant(42.5));
        const TQXRowGenerationRule& rule = *loaded->RowGenerationRules()->Items(0);
        EXPECT_EQ(rule.GetScriptNoCreate(qxrsAfterRecord)->Get(0), u"Total := Total + 1");
        EXPECT_EQ(rule.GetScriptNoCreate(qxrsBeforeRecord), nullptr);
        EXPECT_EQ(rule.SubRules()->Items(0)->SubRules()->Items(0)->DataQuery, u"notes");
        EXPECT_EQ(loaded->GetCrossTabulation()->Levels()->Items(0)->MaxValue.AsInteger(), 12);
        EXPECT_TRUE(loaded->GetCrossTabulation()->IsValid()) << "the range keeps its kinds";
        EXPECT_EQ(loaded->Variables()->Get(0), u"Title=Sales");
    }
}

TEST_F(ReportTableStorage, AFragmentCarriesNoneOfIt)
{
    auto& table = Full();
    Editor->Format();
    // One row and one column beyond (3, 0), so two rows are selected, as the count below confirms.
    // They lie in the rule's band and include a cell that names a diagram and a colour scale, and
    // still none of these may go along.
    table.Select(3, 0, 1, 1);
    ASSERT_TRUE(Editor->SelectionExists());
    TQXReportTableItemInfo* loaded = SaveAndLoad(true, true);
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(loaded->GetRowCount(), 2);
    EXPECT_EQ(loaded->RowGenerationRules()->Count(), 0);
    EXPECT_EQ(loaded->Variables()->Count(), 0);
    EXPECT_EQ(loaded->BackgroundVisualizers()->Count(), 0);
    EXPECT_EQ(loaded->BackgroundColorChangers()->Count(), 0);
    // Saving can leave an empty definition behind, as the next test shows, so both no cross tab
    // and one without levels will do.
    EXPECT_TRUE(loaded->FindCrossTabulation() == nullptr || loaded->FindCrossTabulation()->Levels()->Count() == 0);
    EXPECT_EQ(table.RowGenerationRules()->Count(), 1) << "the source keeps them";
}

TEST_F(ReportTableStorage, SavingMakesAnEmptyCrossTabDefinition)
{
    auto& table = Insert(2, 2);
    // FindCrossTabulation looks without creating one; asking with GetCrossTabulation here would
    // make the definition, and the test would show nothing.
    EXPECT_EQ(table.FindCrossTabulation(), nullptr);
    TQXReportTableItemInfo* loaded = SaveAndLoad(false);
    ASSERT_NE(loaded, nullptr);
    // The definition appears in the source table as a side effect of saving it.
    EXPECT_NE(table.FindCrossTabulation(), nullptr);
    EXPECT_EQ(loaded->GetCrossTabulation()->Levels()->Count(), 0);
}

TEST_F(ReportTableStorage, HighlightColourEntries)
{
    struct Case {
        fw::TAlphaColor Color;
        bool ColorEntry;
        bool OpacityEntry;
    };
    // Of these colours the default alone goes without a colour entry. The opacity entry appears
    // when alpha is below FF, except for the value 0, which the colour entry stores by itself.
    const Case cases[] = {
        {TQXReportTableCellData::DefaultHighlightColor, false, false},
        {0xFF112233, true, false},
        {0x80112233, true, true},
        {0x0089C541, true, true}, // the default colour, fully transparent
        {0, true, false},
    };
    for (const Case& c : cases) {
        auto& table = Insert(1, 1);
        table.GetReportCells(0, 0)->HighlightColor = c.Color;
        const std::string bytes = TableBytes(table);
        const std::size_t opacity = Count(bytes, "HighlightColorOpacity");
        // HighlightColor also matches inside the opacity entry's name, so a colour entry exists
        // when it is found more often: 0x80112233 gives 2 against 1.
        EXPECT_EQ(Count(bytes, "HighlightColor") > opacity, c.ColorEntry) << std::hex << c.Color;
        EXPECT_EQ(opacity > 0, c.OpacityEntry) << std::hex << c.Color;
        EXPECT_EQ(Count(bytes, "HighlightAlphaColor"), 0u);
        TQXReportTableItemInfo* loaded = SaveAndLoad(true);
        ASSERT_NE(loaded, nullptr);
        EXPECT_EQ(loaded->GetReportCells(0, 0)->HighlightColor, c.Color) << std::hex << c.Color;
        Editor->Clear();
    }
}

TEST_F(ReportTableStorage, ListsAndVariantsStandAmongThePublishedProperties)
{
    auto& table = Full();
    // The scale's MinValue is left at Null, which the count of MinValue below relies on.
    auto* scale = table.BackgroundColorChangers()->Items(0);
    scale->MaxValue = 100;
    scale->ValueString = u"{Amount}";
    const std::string bytes = TableBytes(table);
    // True when the second name occurs somewhere after the first place of the first name; earlier
    // occurrences of the second, in another object, do not matter.
    auto before = [&](std::string_view first, std::string_view second) {
        const std::size_t at = FindName(bytes, first);
        return at != std::string::npos && FindName(bytes, second, at) != std::string::npos;
    };
    // The table's, a colour scale's, a rule's, a level's and a cell's, each between its neighbours in the
    // table of properties.
    EXPECT_TRUE(before("RowGenerationRules", "Variables"));
    EXPECT_TRUE(before("Variables", "BackgroundColorChangers"));
    EXPECT_TRUE(before("MaxValue", "ValueString"));
    EXPECT_EQ(Count(bytes, "MinValue"), 1u) << "a range end at Null is not written; the level's is";
    EXPECT_TRUE(before("CopyMaxCount", "Script_OnStart"));
    EXPECT_TRUE(before("Script_OnStart", "Script_AfterRecord"));
    EXPECT_TRUE(before("Script_AfterRecord", "Essential"));
    EXPECT_TRUE(before("DataQuery", "MinValue"));
    EXPECT_TRUE(before("Step", "SortType"));
    EXPECT_TRUE(before("Value", "VisualizerId"));
    EXPECT_TRUE(before("Value", "ColorChangerId"));
    EXPECT_EQ(FindName(bytes, "Script_BeforeRecord"), std::string::npos) << "a script without lines is not written";
}

TEST_F(ReportTableTest, ScriptsVariablesAndRangesByNameForTheDesigner)
{
    auto& table = Insert(2, 2);
    TQXRowGenerationRule& rule = *table.RowGenerationRules()->Add();
    // Asking for the text of a script that does not exist gives an empty text, not an error.
    EXPECT_EQ(fw::GetPropText(rule, "Script_OnEnd"), u"");
    fw::SetPropText(rule, "Script_OnEnd", u"Total := 0\nDone := True");
    ASSERT_NE(rule.GetScriptNoCreate(qxrsOnEnd), nullptr);
    // The line feed separates two lines. Setting the text brings the script into being, for that
    // event alone.
    EXPECT_EQ(rule.GetScriptNoCreate(qxrsOnEnd)->Count(), 2);
    EXPECT_EQ(rule.GetScriptNoCreate(qxrsOnStart), nullptr);

    table.Variables()->Add(u"Title=Sales");
    EXPECT_EQ(fw::GetPropText(table, "Variables"), u"Title=Sales\r\n");
    fw::SetPropText(table, "Variables", u"A=1\r\nB=2");
    // The name is found whatever its case: the line is B=2 and the test asks for b.
    EXPECT_EQ(table.Variables()->Values(u"b"), u"2");

    TQXCrossTabLevel& level = *table.GetCrossTabulation()->Levels()->Add();
    level.MinValue = 1;
    // MinValue holds an integer at this moment, so the text 5 is turned into an integer as well.
    fw::SetPropText(level, "MinValue", u"5");
    EXPECT_EQ(level.MinValue, fw::Variant(5)) << "the text takes the value's kind";
    EXPECT_EQ(fw::GetPropText(level, "MaxValue"), u"");
    fw::SetPropValue(*table.GetReportCells(0, 0), "Value", 2.5);
    EXPECT_EQ(table.GetReportCells(0, 0)->Value, fw::Variant(2.5));
}

// --- Hostile streams, read entry by entry

/// The bytes of a collection value whose single item names `className`, as the diagrams are written.
template <class Collection, class Item> std::string CollectionNaming()
{
    auto collection = fw::Make<Collection>(nullptr);
    // The base class's Add takes the item class as an argument, which lets the stream name a class
    // that the reader must refuse.
    collection->TCollection::Add(fw::ClassOf<Item>());
    auto builder = fw::Make<folian::TQXCollectionBuilder>(nullptr, *collection);
    fw::TMemoryStream stream;
    fw::TWriter writer(stream);
    writer.WriteCollection(*builder);
    return std::string(stream.View());
}

void ReadEntry(fw::TPersistent& target, const std::string& entry)
{
    fw::TByteViewStream stream(entry);
    fw::TReader reader(stream);
    // Reads a single entry, a name and its value, with nothing around it; exceptions pass through
    // to the test.
    reader.ReadProperty(target);
}

/// Entries as earlier files hold them: the lines and variants after every published property and after
/// the highlight colours, as an entry list closed by an end marker.
class OldLayout {
public:
    OldLayout() : Writer(Stream) { }
    // Must stay declared before Writer: members are constructed in this order, and Writer takes
    // the stream in its constructor.
    fw::TMemoryStream Stream;
    fw::TWriter Writer;

    void Lines(std::string_view name, std::initializer_list<fw::UnicodeView> lines)
    {
        Writer.WritePropName(name);
        Writer.WriteListBegin();
        for (fw::UnicodeView line : lines)
            Writer.WriteString(line);
        Writer.WriteListEnd();
    }
    void Integer(std::string_view name, int value)
    {
        Writer.WritePropName(name);
        Writer.WriteInteger(value);
    }
    void Text(std::string_view name, fw::UnicodeView value)
    {
        Writer.WritePropName(name);
        Writer.WriteString(value);
    }
    void Highlight(fw::TAlphaColor color, fw::TAlphaColor defaultColor)
    {
        visuals::DefineColorProperties(Writer, {{"HighlightColor", &color, defaultColor}});
    }
    /// Reads every entry into `target`.
    void ReadInto(fw::TPersistent& target)
    {
        // Writes the end marker that the loop below stops at, so all entries must be written
        // before, and ReadInto is called once.
        Writer.WriteListEnd();
        fw::TByteViewStream bytes(Stream.View());
        fw::TReader reader(bytes);
        while (!reader.EndOfList())
            reader.ReadProperty(target);
        reader.ReadListEnd();
    }
};

TEST_F(ReportTableTest, EntriesInTheEarlierOrderReadTheSame)
{
    auto& table = Insert(2, 2);
    OldLayout tableEntries;
    tableEntries.Writer.WritePropName("Processed");
    // Processed comes before Variables here, while saving writes them the other way round; reading
    // has to go by name, so that both orders give the same result.
    tableEntries.Writer.WriteBoolean(true);
    tableEntries.Lines("Variables", {u"Title=Sales", u"Year=2024"});
    tableEntries.ReadInto(table);
    EXPECT_TRUE(table.Processed);
    EXPECT_EQ(table.Variables()->Text(), u"Title=Sales\r\nYear=2024\r\n");

    TQXRowGenerationRule& rule = *table.RowGenerationRules()->Add();
    OldLayout ruleEntries;
    ruleEntries.Integer("FirstRow", 1);
    ruleEntries.Text("DataQuery", u"orders");
    ruleEntries.Writer.WritePropName("Essential");
    ruleEntries.Writer.WriteBoolean(true);
    ruleEntries.Highlight(0x80102030, TQXRowGenerationCustomRule::DefaultHighlightColor);
    // The scripts follow Essential and the colour here; saving puts them before Essential.
    ruleEntries.Lines("Script_OnStart", {u"Total := 0"});
    ruleEntries.Lines("Script_AfterRecord", {u"Total := Total + 1", u"Count := Count + 1"});
    ruleEntries.ReadInto(rule);
    EXPECT_EQ(rule.FirstRow, 1);
    EXPECT_EQ(rule.DataQuery, u"orders");
    EXPECT_TRUE(rule.Essential);
    EXPECT_EQ(rule.HighlightColor, 0x80102030u);
    EXPECT_EQ(rule.GetScriptNoCreate(qxrsOnStart)->Text(), u"Total := 0\r\n");
    EXPECT_EQ(rule.GetScriptNoCreate(qxrsAfterRecord)->Count(), 2);
    EXPECT_EQ(rule.GetScriptNoCreate(qxrsBeforeRecord), nullptr);
    EXPECT_EQ(rule.GetScriptNoCreate(qxrsOnEnd), nullptr);

    TQXCrossTabLevel& level = *table.GetCrossTabulation()->Levels()->Add();
    OldLayout levelEntries;
    levelEntries.Text("FieldName", u"Month");
    levelEntries.Writer.WritePropName("ClearEmptySummaryCols");
    levelEntries.Writer.WriteBoolean(false);
    levelEntries.Integer("MaxColCount", 50);
    levelEntries.Integer("MinValue", 1);
    // 300 does not fit 8 bits, so it comes back as a 16-bit integer, and the 1 above as an 8-bit
    // one; the comparisons below name these widths.
    levelEntries.Integer("MaxValue", 300);
    levelEntries.Writer.WritePropName("Step");
    levelEntries.Writer.WriteDouble(0.5);
    levelEntries.ReadInto(level);
    EXPECT_EQ(level.FieldName, u"Month");
    EXPECT_EQ(level.MaxColCount, 50);
    EXPECT_EQ(level.MinValue, fw::Variant(std::int8_t(1)));
    EXPECT_EQ(level.MaxValue, fw::Variant(std::int16_t(300)));
    EXPECT_EQ(level.Step, fw::Variant(0.5));

    TQXReportTableCellData& cell = *table.GetReportCells(1, 1);
    OldLayout cellEntries;
    cellEntries.Text("DataQuery", u"own");
    cellEntries.Text("Name", u"Amount");
    cellEntries.Integer("VisualizerId", 3);
    cellEntries.Writer.WritePropName("Value");
    cellEntries.Writer.WriteDouble(42.5);
    cellEntries.Highlight(0x7F00FF00, TQXReportTableCellData::DefaultHighlightColor);
    cellEntries.ReadInto(cell);
    EXPECT_EQ(cell.Name, u"Amount");
    EXPECT_EQ(cell.VisualizerId, 3);
    EXPECT_EQ(cell.Value, fw::Variant(42.5));
    EXPECT_EQ(cell.HighlightColor, 0x7F00FF00u);

    auto& scale = *table.BackgroundColorChangers()->Add();
    OldLayout scaleEntries;
    scaleEntries.Text("Name", u"Heat");
    scaleEntries.Text("ValueString", u"{Amount}");
    scaleEntries.Integer("MinValue", 5);
    scaleEntries.Integer("MaxValue", 90);
    // The stored id has to be taken over, since cells refer to a scale by it; a newly given one
    // would break that link.
    scaleEntries.Integer("IDProp", 7);
    scaleEntries.ReadInto(scale);
    EXPECT_EQ(scale.MinValue, fw::Variant(std::int8_t(5)));
    EXPECT_EQ(scale.MaxValue, fw::Variant(std::int8_t(90)));
    EXPECT_EQ(scale.GetId(), 7);

    // Written again, each object's entries come in the order of its table of properties.
    const std::string bytes = TableBytes(table);
    // These are pairs: the first name of each must stand before the second, for example Variables
    // before Processed. Each pair is the reverse of the order in which the entries were read
    // above.
    const std::string names[] = {"Variables", "Processed", "Script_AfterRecord", "Essential", "Step",
        "ClearEmptySummaryCols", "Value", "VisualizerId", "MaxValue", "ValueString"};
    for (std::size_t i = 0; i < std::size(names); i += 2) {
        ASSERT_NE(FindName(bytes, names[i]), std::string::npos) << names[i];
        EXPECT_LT(FindName(bytes, names[i]), FindName(bytes, names[i + 1])) << names[i];
    }
}

TEST_F(ReportTableTest, TheDiagramEntryAcceptsDiagramsOnly)
{
    auto& table = Insert(1, 1);
    const std::string name = Short("BackgroundVisualizersProp");
    ReadEntry(table, name + CollectionNaming<visuals::TQXReportValueVisualizers, visuals::TQXReportPieVisualizer>());
    ASSERT_EQ(table.BackgroundVisualizers()->Count(), 1);
    EXPECT_TRUE(table.BackgroundVisualizers()->Items(0)->InheritsFrom(visuals::TQXReportPieVisualizer::StaticClass()));

    // A registered class that is no diagram, and a value that is no collection.
    const std::string level = CollectionNaming<TQXCrossTabLevels, TQXCrossTabLevel>();
    EXPECT_THROW(ReadEntry(table, name + level), fw::Exception);
    EXPECT_THROW(ReadEntry(table, name + "\x02\x05"), fw::EReadError);
    std::string unknown = level;
    // The new name has the same 16 characters, so the length byte in front of it stays right and
    // the unknown class is what causes the exception.
    unknown.replace(unknown.find("TQXCrossTabLevel"), 16, "TQXNoSuchClass00");
    EXPECT_THROW(ReadEntry(table, name + unknown), fw::Exception);
}

TEST_F(ReportTableTest, SubRulesNestWithinTheSharedDepthLimit)
{
    auto nested = [](int depth) {
        // Built from the inside out: each turn makes the string so far the content of one item, so
        // 20 turns give 20 nested collections of one sub-rule each. The two zero bytes need the
        // counted constructor, because a plain literal would end at the first.
        std::string s;
        for (int i = 0; i < depth; ++i)
            s = Short("SubRules") + "\x0E\x01" + s + std::string(2, '\0');
        return s;
    };
    auto& table = Insert(1, 1);
    TQXRowGenerationRule& rule = *table.RowGenerationRules()->Add();
    ReadEntry(rule, nested(20).substr(0));
    // A pointer to the common base class, since the walk starts at a top-level rule and goes on to
    // nested ones.
    const TQXRowGenerationCustomRule* deepest = &rule;
    int depth = 0;
    while (deepest->SubRules()->Count() > 0) {
        deepest = deepest->SubRules()->Items(0);
        ++depth;
    }
    EXPECT_EQ(depth, 20);
    // A depth equal to the limit is already refused, with a read error instead of recursion as
    // deep as the stream asks for.
    EXPECT_THROW(ReadEntry(rule, nested(fw::MaxNestingDepth)), fw::EReadError);
}

} // namespace
} // namespace tabulon
