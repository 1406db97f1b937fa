/*
 * Checks the column tree, the row list and the value matrix of a cross-tab against an in-memory
 * record source. The tests move that source by hand: they set its current record, then call a
 * lookup or a fill that reads the fields of this record. Rows and distinct values are built in the
 * same rhythm, searching first and adding when nothing was found, so positions follow the order of
 * first appearance unless a sort says otherwise. Lookups backed by an index are compared with
 * plain scans written out in the tests, since both must name the same first match. Random data
 * comes from fixed seeds, so a failure can be repeated.
 */
#include "report/data/fmxQXReportDataProvider.h"
#include "report/data/fmxQXReportFunctions.h"
#include "report/generator/fmxQXReportCrossTab.h"

#include "framework/core/fwDateTime.h"
#include "framework/core/fwStrUtils.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <random>

using namespace tabulon;
using fw::Variant;

namespace {

/// Records of typed values over fixed columns; a Null value is an empty field. `Record` picks the
/// current one.
class RecordsProcessor : public TQXReportQueryProcessor {
public:
    // `types` holds one entry per column, and a record needs a value for each column that a test
    // reads; a shorter record makes `at` throw.
    RecordsProcessor(std::vector<TQXReportFieldType> types, std::vector<std::vector<Variant>> records)
        : FTypes(std::move(types)), FRecords(std::move(records))
    {
    }

    // Tests set this directly, and their loops leave it equal to the record count, where no record
    // exists. It must be put back before the next read.
    int Record = 0;
    // Grows with each pass through `At`, so testing a field for emptiness and then reading it
    // counts as two.
    int Reads = 0; ///< field values read

    bool Execute() override { return true; }
    int GetRecordCount() override { return int(FRecords.size()); }
    bool MoveToFirstRecord() override { return !FRecords.empty(); }
    // Steps before it compares, so after the last record `Record` equals the count and a further
    // read throws.
    bool MoveToNextRecord() override { return ++Record < int(FRecords.size()); }
    bool MoveBy(std::uint32_t) override { return false; }
    TQXReportField GetField(fw::UnicodeView) override { return {}; }
    // Keys start at one: column 0 gets key 1, and `FieldKey(f) - 1` gives the column back wherever
    // a handle is used.
    TQXReportField GetField(int index) override { return MakeField(std::uintptr_t(index) + 1); }
    TQXReportFieldType GetFieldType(TQXReportField f) override { return FTypes.at(FieldKey(f) - 1); }
    fw::UnicodeString GetFieldName(TQXReportField) override { return {}; }
    int GetFieldCount() override { return int(FTypes.size()); }
    fw::UnicodeString GetAsString(TQXReportField f) override { return At(f).AsString(); }
    std::int64_t GetAsInteger(TQXReportField f) override { return At(f).AsInt64(); }
    double GetAsFloat(TQXReportField f) override { return At(f).AsDouble(); }
    fw::TDateTime GetAsDateTime(TQXReportField f) override { return At(f).AsDateTime(); }
    bool GetAsBoolean(TQXReportField f) override { return At(f).AsBoolean(); }
    bool IsFieldEmpty(TQXReportField f) override { return At(f).IsNull(); }

private:
    // Every value accessor goes through here, which is what makes `Reads` complete. Both `at`
    // calls throw `std::out_of_range` on a bad record or column instead of reading past the
    // vectors.
    const Variant& At(TQXReportField f)
    {
        ++Reads;
        return FRecords.at(std::size_t(Record)).at(FieldKey(f) - 1);
    }
    std::vector<TQXReportFieldType> FTypes;
    std::vector<std::vector<Variant>> FRecords;
};

/// Adds each value where `GetValueInsertionIndex` puts it, as the column tree is built.
std::vector<Variant> InsertAll(
    TQXReportFieldType type, TQXReportSortType sort, bool caseSensitive, std::initializer_list<Variant> values)
{
    TQXCrossTabColumn node;
    for (const Variant& v : values) {
        // Stays false when the value is already in the node, and the value is then dropped. With
        // 3, 1, 3 the third call finds the first 3, so the node keeps two values.
        bool insertion = false;
        int index = node.GetValueInsertionIndex(type, v, sort, caseSensitive, false, insertion);
        if (insertion)
            node.InsertValue(index, v, false);
    }
    return node.FieldValues;
}

// Compares values by their text, which makes failures readable but hides the kind of the Variant:
// the number 2 and the text "2" look alike here.
std::vector<fw::UnicodeString> Texts(const std::vector<Variant>& values)
{
    std::vector<fw::UnicodeString> texts;
    for (const Variant& v : values)
        texts.push_back(v.AsString());
    return texts;
}

using Strings = std::vector<fw::UnicodeString>;

} // namespace

TEST(CrossTab, InsertionOrderInEverySortKind)
{
    // An `initializer_list` does not own its elements. Those of `In` live as long as `cases`
    // because the array is initialised directly from braces; building a `Case` elsewhere and
    // copying it in would leave the list dangling.
    struct Case {
        TQXReportSortType Sort;
        std::initializer_list<Variant> In;
        Strings Out;
    };
    // Without sorting, values stay in order of first appearance: 3, 1, 3, 2, 1 gives 3, 1, 2. The
    // lists of eight values make the search land at the front, at the end and in between, and 10
    // next to 9 shows that integers are ordered as numbers, not as texts.
    const Case cases[] = {
        {qxrstNoSort, {3, 1, 3, 2, 1}, {u"3", u"1", u"2"}},
        {qxrstAscending, {3, 1, 2, 1, 3}, {u"1", u"2", u"3"}},
        {qxrstDescending, {3, 1, 2, 1, 3}, {u"3", u"2", u"1"}},
        // The caption orders place by value; `SortByCaptions` orders them afterwards.
        {qxrstCaptionsAscending, {5, 9, 7, 1}, {u"1", u"5", u"7", u"9"}},
        {qxrstCaptionsDescending, {5, 9, 7, 1}, {u"9", u"7", u"5", u"1"}},
        {qxrstAscending, {4, 8, 2, 6, 10, 0, 5, 9}, {u"0", u"2", u"4", u"5", u"6", u"8", u"9", u"10"}},
        {qxrstDescending, {4, 8, 2, 6, 10, 0, 5, 9}, {u"10", u"9", u"8", u"6", u"5", u"4", u"2", u"0"}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Texts(InsertAll(qxrftInteger, c.Sort, false, c.In)), c.Out) << int(c.Sort);

    // Texts ignore case unless the level is case-sensitive.
    EXPECT_EQ(Texts(InsertAll(qxrftText, qxrstAscending, false, {u"abc", u"ABC", u"b"})), (Strings{u"abc", u"b"}));
    // Unsorted levels also drop a value that differs only in case, and the spelling seen first is
    // the one kept.
    EXPECT_EQ(Texts(InsertAll(qxrftText, qxrstNoSort, false, {u"abc", u"ABC"})), (Strings{u"abc"}));
    // With case counted the two are different values, and capitals come before small letters.
    EXPECT_EQ(Texts(InsertAll(qxrftText, qxrstAscending, true, {u"abc", u"ABC"})), (Strings{u"ABC", u"abc"}));
}

// The index and the flag are one answer. A value found gives its position and false; a new one
// gives the position to insert at and true. If the caller asks for insertion only, a value already
// present gives -1 and true.
TEST(CrossTab, InsertionIndexOfFoundAndNewValues)
{
    TQXCrossTabColumn node;
    bool insertion = false;
    // An empty node has nothing to match, so every sort kind answers position 0, even when asked
    // for insertion only.
    for (TQXReportSortType sort :
        {qxrstNoSort, qxrstAscending, qxrstDescending, qxrstCaptionsAscending, qxrstCaptionsDescending}) {
        EXPECT_EQ(node.GetValueInsertionIndex(qxrftInteger, 7, sort, false, true, insertion), 0);
        EXPECT_TRUE(insertion);
    }

    // The values are assigned directly, already in ascending order, which the sorted search relies
    // on. For descending lookups the list has to be turned round first.
    node.FieldValues = {1, 2, 3};
    struct Case {
        TQXReportSortType Sort;
        Variant V;
        bool ForInsertionOnly;
        int Index;
        bool Insertion;
    };
    // On 1, 2, 3 the value 0 goes in front at 0 and 4 goes behind the last at 3. Unsorted, 9 is
    // also appended at 3.
    const Case cases[] = {
        {qxrstAscending, 1, false, 0, false}, // the first and the last are found, not inserted
        {qxrstAscending, 3, false, 2, false}, {qxrstAscending, 2, false, 1, false}, {qxrstAscending, 3, true, -1, true},
        {qxrstAscending, 0, false, 0, true}, {qxrstAscending, 4, false, 3, true}, {qxrstNoSort, 2, false, 1, false},
        {qxrstNoSort, 2, true, -1, true}, {qxrstNoSort, 9, false, 3, true},
        {TQXReportSortType(9), 2, false, -1, true}, // no such sort kind
    };
    for (const Case& c : cases) {
        EXPECT_EQ(node.GetValueInsertionIndex(qxrftInteger, c.V, c.Sort, false, c.ForInsertionOnly, insertion), c.Index)
            << int(c.Sort) << " " << c.V.AsInteger();
        EXPECT_EQ(insertion, c.Insertion) << int(c.Sort) << " " << c.V.AsInteger();
    }

    // The last case above left `insertion` true, so the false expected next shows that a lookup
    // that finds its value writes the flag rather than leaving it alone.
    node.FieldValues = {3, 2, 1};
    EXPECT_EQ(node.GetValueInsertionIndex(qxrftInteger, 3, qxrstDescending, false, false, insertion), 0);
    EXPECT_FALSE(insertion);
    EXPECT_EQ(node.GetValueInsertionIndex(qxrftInteger, 1, qxrstDescending, false, false, insertion), 2);
    EXPECT_FALSE(insertion);
    EXPECT_EQ(node.GetValueInsertionIndex(qxrftInteger, 0, qxrstDescending, false, false, insertion), 3);
    EXPECT_TRUE(insertion);
}

TEST(CrossTab, InsertValueMovesCaptionsAndChecksTheIndex)
{
    TQXCrossTabColumn node;
    // The third argument asks for a caption slot along with the value. Without it the write to
    // `FieldCaptions[0]` on the next line would have no element to go to.
    node.InsertValue(0, 20, true);
    node.FieldCaptions[0] = u"twenty";
    node.InsertValue(0, 10, true);
    EXPECT_EQ(node.FieldCaptions, (Strings{u"twenty", u"twenty"})); // the new slot keeps the moved text
    node.FieldCaptions[0] = u"ten";
    // An index equal to the count appends. Nothing is moved, so the new caption is empty.
    node.InsertValue(2, 30, true);
    EXPECT_EQ(Texts(node.FieldValues), (Strings{u"10", u"20", u"30"}));
    EXPECT_EQ(node.FieldCaptions, (Strings{u"ten", u"twenty", u""}));
    // Inserting without captions leaves the caption list as it is: four values now stand beside
    // three captions.
    node.InsertValue(1, 15, false);
    EXPECT_EQ(node.FieldCaptions.size(), 3u);
    // With four values, 4 would still append; 5 lies beyond that and -1 before the start, and both
    // are refused with an exception.
    EXPECT_THROW(node.InsertValue(5, 1, false), fw::EListError);
    EXPECT_THROW(node.InsertValue(-1, 1, false), fw::EListError);
}

TEST(CrossTab, SortByCaptions)
{
    // Child number i holds the same number as value number i, so after a sort the children tell
    // where they came from. The captions mix capitals and small letters and are in no order.
    auto makeNode = [](bool withChildren) {
        auto node = std::make_unique<TQXCrossTabColumn>();
        node->FieldValues = {1, 2, 3, 4};
        node->FieldCaptions = {u"delta", u"Alpha", u"charlie", u"bravo"};
        if (withChildren)
            for (int i = 0; i < 4; ++i) {
                auto child = fw::Make<TQXCrossTabColumn>();
                child->FieldValues = {i + 1};
                node->Children().Add(std::move(child));
            }
        return node;
    };
    // Reads the first value of each child, in the present order of the children.
    auto childValues = [](TQXCrossTabColumn& node) {
        Strings out;
        for (TQXCrossTabColumn* child : node.Children())
            out.push_back(child->FieldValues[0].AsString());
        return out;
    };

    auto node = makeNode(true);
    // The first argument asks for the children to be moved too. Alpha belonged to 2, bravo to 4,
    // charlie to 3 and delta to 1, which gives the order 2, 4, 3, 1 for values and children alike.
    node->SortByCaptions(true, qxrstCaptionsAscending, false);
    EXPECT_EQ(node->FieldCaptions, (Strings{u"Alpha", u"bravo", u"charlie", u"delta"}));
    EXPECT_EQ(Texts(node->FieldValues), (Strings{u"2", u"4", u"3", u"1"}));
    EXPECT_EQ(childValues(*node), (Strings{u"2", u"4", u"3", u"1"})); // children move with their values

    node = makeNode(true);
    // With the first argument false just values and captions are reordered. The children stay 1,
    // 2, 3, 4 and no longer stand beside the values they had.
    node->SortByCaptions(false, qxrstCaptionsDescending, false);
    EXPECT_EQ(Texts(node->FieldValues), (Strings{u"1", u"3", u"4", u"2"}));
    EXPECT_EQ(childValues(*node), (Strings{u"1", u"2", u"3", u"4"}));

    node = makeNode(false);
    node->SortByCaptions(true, qxrstCaptionsAscending, true); // ordinal: capitals first
    EXPECT_EQ(node->FieldCaptions, (Strings{u"Alpha", u"bravo", u"charlie", u"delta"}));
    // The captions above come out the same with and without case, so this set tells the two apart:
    // ordinal order is B, a, b, while ignoring case would put a first.
    node->FieldCaptions = {u"b", u"B", u"a"};
    node->FieldValues = {1, 2, 3};
    node->SortByCaptions(true, qxrstCaptionsAscending, true);
    EXPECT_EQ(node->FieldCaptions, (Strings{u"B", u"a", u"b"}));
    EXPECT_TRUE(node->Children().IsEmpty()); // a leaf sorted with its children asked for keeps none

    // Shared children belong to the first sibling and never move.
    TQXCrossTabColumn first;
    first.Children().Add(fw::Make<TQXCrossTabColumn>());
    first.Children().Add(fw::Make<TQXCrossTabColumn>());
    // Remembered to show afterwards that the child at position 0 is still the same object, not
    // merely an equal one.
    TQXCrossTabColumn* firstChild = first.Children()[0];
    TQXCrossTabColumn sharing;
    sharing.ChildrenSource = &first;
    sharing.FieldValues = {1, 2};
    sharing.FieldCaptions = {u"z", u"a"};
    // The call asks for children to move, but `sharing` sees the list of `first` through
    // `ChildrenSource`. Reordering it here would change the tree under every other node that uses
    // it.
    sharing.SortByCaptions(true, qxrstCaptionsAscending, false);
    EXPECT_EQ(Texts(sharing.FieldValues), (Strings{u"2", u"1"}));
    EXPECT_EQ(first.Children()[0], firstChild);

    // Without captions there is nothing to order by, so the values stay 2, 1 and are not sorted by
    // themselves.
    TQXCrossTabColumn plain;
    plain.FieldValues = {2, 1};
    plain.SortByCaptions(true, qxrstCaptionsAscending, false);
    EXPECT_EQ(Texts(plain.FieldValues), (Strings{u"2", u"1"}));
}

// Many distinct captions in any order: each value and its child stay with their caption.
TEST(CrossTab, SortByCaptionsKeepsValuesAndChildrenWithTheirCaptions)
{
    // Adding 100000 gives every number six digits, so text order equals number order. Plain
    // numbers would put c10 before c2.
    auto caption = [](int n) { return fw::UnicodeString(u"c") + fw::IntToStr(100000 + n); };
    std::vector<int> order(3000);
    for (int i = 0; i < int(order.size()); ++i)
        order[std::size_t(i)] = i;
    std::shuffle(order.begin(), order.end(), std::mt19937(123));
    for (TQXReportSortType sort : {qxrstCaptionsAscending, qxrstCaptionsDescending}) {
        TQXCrossTabColumn node;
        for (int n : order) {
            // Value, caption and child are all made from the same n, so any of them left behind by
            // the sort shows up as a mismatch below.
            node.FieldValues.emplace_back(n);
            node.FieldCaptions.push_back(caption(n));
            auto child = fw::Make<TQXCrossTabColumn>();
            child->FieldValues = {n};
            node.Children().Add(std::move(child));
        }
        node.SortByCaptions(true, sort, false);
        for (int i = 0; i < int(order.size()); ++i) {
            // For 3000 captions in descending order position 0 must hold 2999 and position 2999
            // must hold 0.
            const int expected = sort == qxrstCaptionsAscending ? i : int(order.size()) - 1 - i;
            ASSERT_EQ(node.FieldValues[std::size_t(i)].AsInteger(), expected) << i;
            ASSERT_EQ(node.FieldCaptions[std::size_t(i)], caption(expected)) << i;
            ASSERT_EQ(node.Children()[i]->FieldValues[0].AsInteger(), expected) << i;
        }
    }
}

TEST(CrossTab, TreeSharesChildrenAndCountsLeaves)
{
    TQXCrossTabColumn root;
    // A node without children counts as one leaf, itself, and is its own source of children.
    EXPECT_FALSE(root.HasChildren());
    EXPECT_EQ(root.GetFinalDescendantCount(), 1);
    EXPECT_EQ(root.GetChildrenSource(), &root);

    // Two levels, three values at the first, each with the children of the first.
    root.FieldValues = {u"a", u"b", u"c"};
    for (int i = 0; i < 3; ++i) {
        auto child = fw::Make<TQXCrossTabColumn>();
        child->Parent = &root;
        root.Children().Add(std::move(child));
    }
    TQXCrossTabColumn* first = root.Children()[0];
    // The second and third node own no children and look into those of the first. It has none yet,
    // so each of the three still counts as one leaf.
    for (int i = 1; i < 3; ++i)
        root.Children()[i]->ChildrenSource = first;
    EXPECT_TRUE(root.HasChildren());
    EXPECT_EQ(root.GetFinalDescendantCount(), 3);

    // A third level under the first node is seen through every sharer.
    for (int i = 0; i < 2; ++i)
        first->Children().Add(fw::Make<TQXCrossTabColumn>());
    // Comparing addresses proves that a sharer hands out the very list of its source, not a copy
    // that could fall behind.
    EXPECT_EQ(&root.Children()[2]->Children(), &first->Children());
    EXPECT_TRUE(root.Children()[2]->HasChildren());
    EXPECT_EQ(root.Children()[2]->GetChildrenSource(), first);
    // Two nodes exist on the third level, but they are counted once under each of the three
    // values: 3 × 2 = 6.
    EXPECT_EQ(root.GetFinalDescendantCount(), 6);

    // Forty levels of two values, each sharing its first sibling's children: 2^39 leaves over 80 nodes,
    // counted at once and held at the largest int.
    TQXCrossTabColumn deep;
    TQXCrossTabColumn* node = &deep;
    // Each round doubles the leaves while adding two nodes. Visiting every path would take 2^39
    // steps, so the count has to reuse the result of shared children.
    for (int level = 0; level < 39; ++level) {
        TQXCrossTabColumns& children = node->Children();
        // `Add` returns the position of the new child. The descent goes on through `kept`, because
        // that is the node whose children the second one shows.
        TQXCrossTabColumn* kept = children[children.Add(fw::Make<TQXCrossTabColumn>())];
        children[children.Add(fw::Make<TQXCrossTabColumn>())]->ChildrenSource = kept;
        node = kept;
    }
    EXPECT_EQ(deep.GetFinalDescendantCount(), std::numeric_limits<int>::max());
    node = &deep;
    for (int level = 0; level < 11; ++level)
        node = node->Children()[level % 2]; // a sharer counts the leaves of the node it shares with
    // Eleven of the 39 levels lie above this node, so 28 doublings remain. 2^28 still fits an int,
    // so this count is exact and not held at the limit.
    EXPECT_EQ(node->GetFinalDescendantCount(), 1 << 28);
}

TEST(CrossTab, RowsOfRecords)
{
    const double day = 45000;
    // A date-time counts days, so one millisecond is a day divided by 86400000.
    const double ms = 1.0 / 86400000;
    RecordsProcessor query({qxrftText, qxrftInteger, qxrftFloat, qxrftDateTime, qxrftBoolean},
        {
            {u"Ann", 1, 1.5, day, true},
            {u"ANN", 1, 1.5 + 1e-9, day + 0.4 * ms, true}, // same key: case, float and date-time tolerances
            {u"Bob", Variant::Null(), 2.0, day, false},
            {u"Bob", Variant::Null(), 2.0, day, false},
            {u"Bob", 0, 2.0, day, false}, // an empty field equals only an empty one
            {u"Ann", 1, 1.5001, day, true},
            {u"Ann", 1, 1.5, day + 2 * ms, true},
        });
    // Positions of the key fields in the query. The order matters, as the stored key values of a
    // row follow it.
    const std::vector<std::int32_t> keys = {0, 1, 2, 3, 4};
    TQXCrossTabRowList rows;
    EXPECT_EQ(rows.GetIndexOfRecord(keys, query, false), -1);

    std::vector<int> rowOfRecord;
    for (query.Record = 0; query.Record < query.GetRecordCount(); ++query.Record) {
        // The lookup comes before the add, and `Count()` is taken before `AddItem`, when it still
        // equals the index that the new row will get.
        int row = rows.GetIndexOfRecord(keys, query, false);
        if (row < 0) {
            row = rows.Count();
            rows.AddItem(keys, query, 3, query.Record);
        }
        rowOfRecord.push_back(row);
    }
    // Rows 0 to 4 begin at records 0, 2, 4, 5 and 6. Record 1 joins row 0 and record 3 joins row
    // 1, where two empty integers are taken as equal.
    EXPECT_EQ(rowOfRecord, (std::vector<int>{0, 0, 1, 1, 2, 3, 4}));
    EXPECT_EQ(rows.GetItem(2)->FirstRecord, 4);
    // The third argument of `AddItem` sets the size of this map; each slot starts at -1, meaning
    // no record for that data column yet.
    EXPECT_EQ(rows.GetItem(2)->CrossTabRecordMap, (TQXReportIntegerArray{-1, -1, -1}));
    EXPECT_TRUE(rows.GetItem(1)->KeyFieldValues[1].IsNull());

    query.Record = 1; // "ANN" is another row when case counts
    EXPECT_EQ(rows.GetIndexOfRecord(keys, query, true), -1);
    // The same list answers with case counted although its rows were found without, so the answer
    // must depend on the argument of each call, not on how the list was filled.
    query.Record = 0;
    EXPECT_EQ(rows.GetIndexOfRecord(keys, query, true), 0);

    // With no key fields every record falls into the first row; a negative index compares nothing.
    EXPECT_EQ(rows.GetIndexOfRecord({}, query, false), 0);
    // The first key position names no field. Its stored value stays unassigned, which is different
    // from the Null of an empty field.
    const std::vector<std::int32_t> nameOnly = {-1, 0};
    TQXCrossTabRowList byName;
    query.Record = 2;
    byName.AddItem(nameOnly, query, 0, 2);
    EXPECT_TRUE(byName.GetItem(0)->KeyFieldValues[0].IsUnassigned());
    // Record 4 has 0 where record 2 has an empty integer. The name is the one value compared here,
    // so both are the same row.
    query.Record = 4;
    EXPECT_EQ(byName.GetIndexOfRecord(nameOnly, query, false), 0);
    query.Record = 0;
    EXPECT_EQ(byName.GetIndexOfRecord(nameOnly, query, false), -1);
    query.Record = 2;

    // Rows that both match: the first wins, also after a row is replaced.
    TQXCrossTabRowList twins;
    // `AddItem` does not look for an equal row; keeping rows distinct is up to the caller, as in
    // the loop above.
    twins.AddItem(keys, query, 0, 0);
    twins.AddItem(keys, query, 0, 1);
    EXPECT_EQ(twins.GetIndexOfRecord(keys, query, false), 0);
    query.Record = 0;
    // The replaced row has no key values and must not be found. The row added next, from record 0,
    // gets index 2 and is the one the lookup returns.
    twins.SetItem(1, fw::Make<TQXCrossTabRowInfo>(5, 0));
    twins.AddItem(keys, query, 0, 2);
    EXPECT_EQ(twins.GetIndexOfRecord(keys, query, false), 2);
    twins.SetItem(0, fw::Make<TQXCrossTabRowInfo>(5, 0));
    // The keys are set after the row went into the list and after an earlier lookup. The next
    // lookup must still see them and prefer row 0 to the equal row 2.
    twins.GetItem(0)->KeyFieldValues = rows.GetItem(0)->KeyFieldValues;
    EXPECT_EQ(twins.GetIndexOfRecord(keys, query, false), 0);
}

// The index must give the answer of the scan it replaces: the first row that `IsEqual` accepts.
TEST(CrossTab, RowLookupAgreesWithTheLinearScan)
{
    std::mt19937 random(35);
    // Some texts differ only in case, and ß stands beside SS, which some ways of ignoring case
    // treat as equal. Whatever `IsEqual` decides, the index has to decide the same.
    const Variant texts[] = {u"a", u"A", u"b", u"ß", u"SS", Variant::Null()};
    // Closeness does not carry over: 0.5 may be close to both neighbours while those are too far
    // from each other. Values therefore do not fall into clean groups, and which row came first
    // can decide the answer.
    const Variant floats[] = {0.5, 0.5 + 5e-9, 0.5 - 5e-9, 0.5 + 2e-8, 1.25, Variant::Null()};
    const Variant integers[] = {1, 2, 3, Variant::Null()};
    std::vector<std::vector<Variant>> records;
    for (int i = 0; i < 400; ++i)
        records.push_back({texts[random() % 6], floats[random() % 6], integers[random() % 4], floats[random() % 6]});
    RecordsProcessor query({qxrftText, qxrftFloat, qxrftInteger, qxrftFloat}, records);
    const std::vector<std::int32_t> keys = {0, 1, 2, 3};

    // Each mode gets a fresh list, as the rows added depend on which records were found.
    for (bool caseSensitive : {false, true}) {
        TQXCrossTabRowList rows;
        for (query.Record = 0; query.Record < int(records.size()); ++query.Record) {
            int expected = -1;
            for (int r = 0; r < rows.Count() && expected < 0; ++r) {
                // A row matches when all its keys do; the inner loop stops at the first that
                // differs, the outer one at the first matching row.
                bool all = true;
                for (std::size_t k = 0; k < keys.size() && all; ++k)
                    all = query.IsEqual(query.GetField(keys[k]), rows.GetItem(r)->KeyFieldValues[k], caseSensitive);
                if (all)
                    expected = r;
            }
            ASSERT_EQ(rows.GetIndexOfRecord(keys, query, caseSensitive), expected) << query.Record;
            // Every other record adds a row even when it matches, so that several rows can match.
            if (expected < 0 || query.Record % 2)
                rows.AddItem(keys, query, 0, query.Record);
        }
    }
}

// A node's values are found by an index; it must give the first value a scan would, by `IsEqual` for a
// record's field and by `AreEqualVariants` for two values, also for values of another kind than the field.
TEST(CrossTab, ValueLookupAgreesWithTheLinearScan)
{
    std::mt19937 random(36);
    struct Column {
        TQXReportFieldType Type;
        std::vector<Variant> Pool;
    };
    // The pools hold values of a foreign kind on purpose: an integer among floats, 2.0 among
    // integers, a plain number among dates.
    const Column columns[] = {
        {qxrftText, {u"a", u"A", u"b", u"ß", u"SS", u"ss", Variant::Null()}},
        {qxrftFloat, {0.5, 0.5 + 5e-9, 0.5 - 5e-9, 0.5 + 2e-8, 1.25, 1, Variant::Null()}},
        {qxrftInteger, {1, 2, 3, 2.0, Variant::Null()}},
        {qxrftDate, {Variant(fw::TDateTime(45000)), Variant(fw::TDateTime(45001)), 45000.0, Variant::Null()}},
        {qxrftBoolean, {true, false, Variant::Null()}},
    };
    for (const Column& column : columns)
        for (bool caseSensitive : {false, true}) {
            std::vector<std::vector<Variant>> records;
            for (int i = 0; i < 300; ++i)
                records.push_back({column.Pool[random() % column.Pool.size()]});
            RecordsProcessor query({column.Type}, records);
            TQXReportField field = query.GetField(0);
            TQXCrossTabColumn node;
            // Used for one list of values through the whole loop. The list is passed at each call
            // and grows between calls, so the index has to take in what was added since the last
            // one.
            TQXCrossTabValueIndex kept(column.Type, caseSensitive);
            // Holds just values without an equal before them, unlike the node, which also takes
            // repeats.
            std::vector<Variant> distinct;
            for (query.Record = 0; query.Record < int(records.size()); ++query.Record) {
                int expected = -1;
                for (std::size_t i = 0; i < node.FieldValues.size() && expected < 0; ++i)
                    if (query.IsEqual(field, node.FieldValues[i], caseSensitive))
                        expected = int(i);
                ASSERT_EQ(node.FindValue(query, field, caseSensitive), expected)
                    << int(column.Type) << " " << query.Record;
                if (expected < 0 || query.Record % 3 == 0) // also values equal to one kept, so several match
                    node.FieldValues.push_back(records[std::size_t(query.Record)][0]);

                const Variant& v = records[std::size_t(query.Record)][0];
                int equal = -1;
                for (std::size_t i = 0; i < distinct.size() && equal < 0; ++i)
                    if (TQXReportQueryProcessor::AreEqualVariants(column.Type, v, distinct[i], caseSensitive))
                        equal = int(i);
                ASSERT_EQ(kept.FindEqual(distinct, v), equal) << int(column.Type) << " " << query.Record;
                if (equal < 0)
                    distinct.push_back(v);
            }
            // The index follows an insertion in front.
            node.InsertValue(0, column.Pool[0], false);
            // The loop above ended past the last record. Without going back, reading the field
            // would throw.
            query.Record = 0;
            // The insertion moved every older value up by one, so a position remembered from
            // before is wrong now, and the new first value may itself be the match.
            int expected = -1;
            for (std::size_t i = 0; i < node.FieldValues.size() && expected < 0; ++i)
                if (query.IsEqual(field, node.FieldValues[i], caseSensitive))
                    expected = int(i);
            EXPECT_EQ(node.FindValue(query, field, caseSensitive), expected);
        }
}

TEST(CrossTab, RowLookupReadsEachKeyOnce)
{
    std::vector<std::vector<Variant>> records;
    // The text column repeats after ten records, but the key is the second column, which differs
    // in each, so every record becomes a row.
    for (int i = 0; i < 200; ++i)
        records.push_back({Variant(fw::UnicodeString(u"k") + char16_t(u'0' + i % 10)), i});
    RecordsProcessor query({qxrftText, qxrftInteger}, records);
    TQXCrossTabRowList rows;
    const std::vector<std::int32_t> keys = {1};
    for (query.Record = 0; query.Record < 200; ++query.Record)
        if (rows.GetIndexOfRecord(keys, query, false) < 0)
            rows.AddItem(keys, query, 0, query.Record);
    EXPECT_EQ(rows.Count(), 200);
    // A few reads per lookup and per new row, not some per row scanned.
    EXPECT_LE(query.Reads, 5 * 200);
}

TEST(CrossTab, ValueMatrixStatesAndAggregates)
{
    RecordsProcessor query(
        {qxrftText, qxrftInteger, qxrftFloat}, {{u"x", 10, 1.5}, {u"x", 20, Variant::Null()}, {u"y", 5, 2.5}});
    TQXCrossTabValues values;
    // Three parallel lists: value ID 0 is Qty in query column 1, value ID 1 is Price in column 2.
    values.FieldNames = {u"Qty", u"Price"};
    values.FieldIndexes = {1, 2};
    values.FieldTypes = {qxrftInteger, qxrftFloat};
    values.AllocateValuesArray(3);
    // At this point there are neither rows nor filled records; the same test succeeds below once
    // both are there.
    EXPECT_FALSE(values.IsReady());
    for (query.Record = 0; query.Record < 3; ++query.Record)
        values.FillRecord(query, query.Record);
    // The loop left the query past its last record. It is put back so that the exception comes
    // from the target index 3, which a matrix of three records does not have.
    query.Record = 2;
    EXPECT_THROW(values.FillRecord(query, 3), fw::EListError);
    EXPECT_TRUE(values.GetValues(1)[1].IsNull());
    EXPECT_EQ(values.GetValueID(u"PRICE"), 1);
    EXPECT_EQ(values.GetValueID(u"Cost"), -1);
    // The argument is a value ID, not a query column: column 0 is the text field.
    EXPECT_EQ(values.GetFieldType(0), qxrftInteger);

    // Two rows over two data columns: x has records 0 and 1, y record 2 in its second column.
    TQXCrossTabRowList rows;
    query.Record = 0;
    rows.AddItem(std::vector<std::int32_t>{0}, query, 2, 0);
    // Slot number is the data column, content is the record: x has record 0 in column 0 and record
    // 1 in column 1.
    rows.GetItem(0)->CrossTabRecordMap = {0, 1};
    query.Record = 2;
    rows.AddItem(std::vector<std::int32_t>{0}, query, 2, 2);
    rows.GetItem(1)->CrossTabRecordMap = {-1, 2};
    values.Rows = &rows;
    ASSERT_TRUE(values.IsReady());

    // Sums over whatever `RowIndex`, `RangeStart` and `RangeEnd` say at the moment of the call, so
    // these have to be set first.
    auto sum = [&](int valueID) {
        Variant res;
        EXPECT_TRUE(CalculateAggregateFunction(qxrfSum, values, valueID, res));
        return res.AsDouble();
    };
    int r1, r2, c1, c2;
    values.RowIndex = 0; // filled: one row, one group
    values.RangeStart = 0;
    values.RangeEnd = 1;
    values.GetRange(r1, r2, c1, c2);
    EXPECT_EQ((std::array{r1, r2, c1, c2}), (std::array{0, 0, 0, 1}));
    EXPECT_EQ(sum(0), 30);
    // `RangeEnd` is still 1 from before, so together with the new start the range is the second
    // column alone.
    values.RowIndex = -1; // summary: every row, one column
    values.RangeStart = 1;
    values.GetRange(r1, r2, c1, c2);
    EXPECT_EQ((std::array{r1, r2, c1, c2}), (std::array{0, 1, 1, 1}));
    // The second column holds record 1 of x with 20 and record 2 of y with 5. For Price the empty
    // field of record 1 adds nothing, which leaves 2.5.
    EXPECT_EQ(sum(0), 25);
    EXPECT_EQ(sum(1), 2.5);
    EXPECT_EQ(std::vector<int>(values.GetIndexes(1).begin(), values.GetIndexes(1).end()), (std::vector<int>{-1, 2}));
}
