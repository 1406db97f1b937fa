/*
 * Checks how TQXReportDBQueryProcessor reads a dataset: opening it, moving through it, finding the
 * record count, converting field values and freeing what it owns. Most tests build a small
 * in-memory dataset, wrap it in a processor and call Execute, which leaves the processor on the
 * first record. The count is the delicate part, since a dataset may move forward only or not know
 * its size; the tests then walk all records to show that counting hasn't lost the starting
 * position.
 */
#include "report/data/fmxQXReportDBDataProvider.h"

#include "report/data/ReportTestDataSet.h"

#include "foundation/fmxQXTypes.h"

#include <gtest/gtest.h>

#include <vector>

using namespace tabulon;
using fw::Variant;
using reporttest::TTestDataSet;

namespace {

// Row i holds the value i, so the values read show directly which records were visited. The flags
// are set on the dataset before it is opened.
fw::Owned<TTestDataSet> Numbers(int rows, bool forwardOnly = false, bool knowsCount = true)
{
    auto ds = fw::Make<TTestDataSet>();
    ds->AddField(u"N", fw::ftInteger);
    for (int i = 1; i <= rows; ++i)
        ds->Rows.push_back({Variant(i)});
    ds->ForwardOnly = forwardOnly;
    ds->KnowsCount = knowsCount;
    return ds;
}

/// The values of field N from the current record to the end.
std::vector<std::int64_t> Walk(TQXReportQueryProcessor& p)
{
    std::vector<std::int64_t> values;
    auto field = p.GetField(u"n");
    // An empty dataset has no record to read, so the walk stops here. An unknown count isn't 0, so
    // those datasets are walked as well. The loop reads before it moves because the processor
    // already stands on a record.
    if (p.GetRecordCount() == 0)
        return values;
    do
        values.push_back(p.GetAsInteger(field));
    while (p.MoveToNextRecord());
    return values;
}

} // namespace

TEST(DBQueryProcessor, RecordCountModes)
{
    struct Case {
        int Rows;
        bool ForwardOnly, KnowsCount, CheapCount;
        TQXReportRecordCountMode Mode;
        int Count;
        // The mode may change while counting: a forward-only dataset with no cheap count goes from
        // "use if available" to "do not use".
        TQXReportRecordCountMode ModeAfter;
    };
    constexpr int unknown = QXUnknownRecordCount;
    // An empty dataset counts as 0 in all three modes, since that is known without counting. With
    // two forward-only rows, no cheap count and "use if available", the count is unknown; with
    // "use always" the three forward-only rows give 3 although the dataset itself can't tell.
    const Case cases[] = {
        {3, false, true, false, qxrrcmUseIfAvailable, 3, qxrrcmUseIfAvailable},
        {2, true, false, false, qxrrcmUseIfAvailable, unknown, qxrrcmDoNotUse},
        {0, true, false, false, qxrrcmUseIfAvailable, 0, qxrrcmDoNotUse},
        // A dataset that answers -1 has an unknown count, not a negative one.
        {3, false, false, false, qxrrcmUseIfAvailable, unknown, qxrrcmUseIfAvailable},
        {0, false, false, false, qxrrcmUseIfAvailable, 0, qxrrcmUseIfAvailable},
        {3, true, false, true, qxrrcmUseIfAvailable, unknown, qxrrcmUseIfAvailable},
        {3, false, true, false, qxrrcmDoNotUse, unknown, qxrrcmDoNotUse},
        {0, false, true, false, qxrrcmDoNotUse, 0, qxrrcmDoNotUse},
        {3, true, false, false, qxrrcmUseAlways, 3, qxrrcmUseAlways},
        {0, false, true, false, qxrrcmUseAlways, 0, qxrrcmUseAlways},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.Rows << " rows, forward only " << c.ForwardOnly << ", mode "
                                        << fw::EnumNames<TQXReportRecordCountMode>()[c.Mode]);
        auto ds = Numbers(c.Rows, c.ForwardOnly, c.KnowsCount);
        TQXReportDBQueryProcessor p(ds.get(), c.Mode);
        p.SupportsRecordCountByDefault = c.CheapCount;
        ASSERT_TRUE(p.Execute());
        EXPECT_EQ(p.GetRecordCount(), c.Count);
        EXPECT_EQ(p.UseRecordCount(), c.ModeAfter);
        std::vector<std::int64_t> all;
        for (int i = 1; i <= c.Rows; ++i)
            all.push_back(i);
        // If counting moved the dataset without bringing it back to the first record, values would
        // be missing at the start here.
        EXPECT_EQ(Walk(p), all);
        // Starting again works however the dataset moves.
        ASSERT_TRUE(p.MoveToFirstRecord());
        EXPECT_EQ(Walk(p), all);
    }
}

TEST(DBQueryProcessor, ForceRecordCount)
{
    auto empty = Numbers(0);
    TQXReportDBQueryProcessor p0(empty.get(), qxrrcmDoNotUse);
    ASSERT_TRUE(p0.Execute());
    // Execute may move the dataset, so its moves are left out by saving the number after it.
    int moves = empty->Moves;
    EXPECT_TRUE(p0.ForceRecordCount());
    EXPECT_EQ(p0.GetRecordCount(), 0);
    EXPECT_EQ(empty->Moves, moves); // nothing to walk

    auto unknown = Numbers(4, true, false);
    TQXReportDBQueryProcessor p(unknown.get(), qxrrcmDoNotUse);
    ASSERT_TRUE(p.Execute());
    EXPECT_EQ(p.GetRecordCount(), QXUnknownRecordCount);
    int openings = unknown->Openings;
    EXPECT_TRUE(p.ForceRecordCount());
    EXPECT_EQ(p.GetRecordCount(), 4);
    // A forward-only dataset can't go back after its four records have been counted, so it is
    // closed and opened once more, which adds one opening.
    EXPECT_EQ(unknown->Openings, openings + 1); // reopened on its first record
    EXPECT_EQ(Walk(p), (std::vector<std::int64_t>{1, 2, 3, 4}));

    // A walk that fails leaves the count unknown and the mode at "do not use".
    auto failing = Numbers(4, false, false);
    TQXReportDBQueryProcessor pf(failing.get(), qxrrcmUseIfAvailable);
    ASSERT_TRUE(pf.Execute());
    // The hook is set after Execute, so opening succeeds and it is the counting walk that meets
    // the exception. ForceRecordCount turns it into false.
    failing->AfterScroll = [](fw::TDataSet&) { throw fw::Exception("lost"); };
    EXPECT_FALSE(pf.ForceRecordCount());
    EXPECT_EQ(pf.GetRecordCount(), QXUnknownRecordCount);
    EXPECT_EQ(pf.UseRecordCount(), qxrrcmDoNotUse);
}

TEST(DBQueryProcessor, MovesAndFailures)
{
    auto ds = Numbers(5);
    TQXReportDBQueryProcessor p(ds.get(), qxrrcmUseIfAvailable);
    ASSERT_TRUE(p.Execute());
    EXPECT_TRUE(p.MoveBy(3));
    // Three steps from record 1 lead to record 4. Two more would need a sixth record, so the next
    // move fails.
    EXPECT_EQ(p.GetAsInteger(p.GetField(0)), 4);
    EXPECT_FALSE(p.MoveBy(2)); // only one record left
    EXPECT_FALSE(p.MoveToNextRecord());
    // Read as a signed 32-bit number, this step would be minus one and go backwards; it must count
    // as a move past the end.
    EXPECT_FALSE(p.MoveBy(4294967295U));

    auto refusing = Numbers(2);
    refusing->BeforeOpen = [](fw::TDataSet&) { throw fw::EDatabaseError("file is not a database"); };
    TQXReportDBQueryProcessor failed(refusing.get(), qxrrcmUseIfAvailable);
    // A database error during opening doesn't leave Execute as an exception; the result is false
    // and the text is kept in ErrorMessage.
    EXPECT_FALSE(failed.Execute());
    EXPECT_EQ(failed.ErrorMessage(), u"file is not a database");

    // An empty TQXQueryDataSet holds no dataset, and Execute reports that as a failure too.
    TQXReportDBQueryProcessor none(TQXQueryDataSet(), qxrrcmUseIfAvailable);
    EXPECT_FALSE(none.Execute());
}

TEST(DBQueryProcessor, FieldsAndValues)
{
    auto ds = fw::Make<TTestDataSet>();
    ds->AddField(u"Name", fw::ftWideString);
    ds->AddField(u"Big", fw::ftLargeint);
    ds->AddField(u"Word", fw::ftLongWord);
    ds->AddField(u"Paid", fw::ftBoolean);
    ds->AddField(u"Day", fw::ftDate);
    ds->AddField(u"Photo", fw::ftBlob);
    ds->AddField(u"Price", fw::ftCurrency);
    // The values sit at the limits: the largest signed 64-bit number and the largest unsigned
    // 32-bit number, which would turn into -1 if read as signed. The currency value 125000 stands
    // for 12.5, as it is stored in ten-thousandths.
    ds->Rows.push_back({Variant(u"Ann"), Variant(INT64_MAX), Variant(std::uint32_t(4294967295U)), Variant(true),
        Variant::FromDateTime(45000), Variant(u"\u00e9t\u00e9"), Variant(fw::TCurrency{125000})});
    ds->Rows.push_back({Variant::Null(), Variant::Null(), Variant::Null(), Variant::Null(), Variant::Null(),
        Variant::Null(), Variant::Null()});
    TQXReportDBQueryProcessor p(ds.get(), qxrrcmUseIfAvailable);
    ASSERT_TRUE(p.Execute());

    EXPECT_FALSE(p.GetField(u"Missing"));
    EXPECT_EQ(p.GetField(u"PAID"), p.GetField(3));
    // An unknown name gives an empty field, but an index beyond the last field throws.
    EXPECT_THROW(p.GetField(7), fw::EListError);
    EXPECT_EQ(p.GetFieldCount(), 7);
    EXPECT_EQ(p.GetFieldName(p.GetField(u"word")), u"Word");

    const TQXReportFieldType types[]
        = {qxrftText, qxrftInteger, qxrftInteger, qxrftBoolean, qxrftDate, qxrftBlob, qxrftFloat};
    for (int i = 0; i < 7; ++i)
        EXPECT_EQ(p.GetFieldType(p.GetField(i)), types[i]) << i;

    EXPECT_EQ(p.GetAsVariant(p.GetField(u"Name"), true), Variant(u"Ann"));
    EXPECT_EQ(p.GetAsInteger(p.GetField(u"Big")), INT64_MAX);
    EXPECT_EQ(p.GetAsInteger(p.GetField(u"Word")), 4294967295LL);
    EXPECT_EQ(p.GetAsInteger(p.GetField(u"Paid")), 1);
    EXPECT_EQ(p.GetAsVariant(p.GetField(u"Day"), true), Variant::FromDateTime(45000));
    EXPECT_EQ(p.GetAsVariant(p.GetField(u"Price"), true), Variant(12.5));
    // A blob is not given out as a variant: the result is null although the field has content,
    // which is available through GetAsStream alone.
    EXPECT_TRUE(p.GetAsVariant(p.GetField(u"Photo"), true).IsNull());
    EXPECT_EQ(p.GetAsStream(p.GetField(u"Big")), nullptr);
    auto stream = p.GetAsStream(p.GetField(u"Photo"));
    ASSERT_NE(stream, nullptr);
    EXPECT_EQ(stream->Position(), 0);
    // The three characters take five bytes in UTF-8, two for each accented letter and one for the
    // t.
    EXPECT_EQ(stream->Size(), 5);
    EXPECT_EQ(p.GetAsQueryProcessor(p.GetField(0)), nullptr);

    ASSERT_TRUE(p.MoveToNextRecord());
    for (int i = 0; i < 7; ++i) {
        EXPECT_TRUE(p.IsFieldEmpty(p.GetField(i))) << i;
        EXPECT_TRUE(p.GetAsVariant(p.GetField(i), true).IsNull()) << i;
    }
    // When null isn't allowed, an empty field gives the neutral value of its type: an empty string
    // for text and 0 for a number.
    EXPECT_EQ(p.GetAsVariant(p.GetField(u"Name"), false), Variant(u""));
    EXPECT_EQ(p.GetAsVariant(p.GetField(u"Big"), false), Variant(std::int64_t(0)));

    // The processor reads a value in one step; it is the value that the getters give.
    for (bool more = p.MoveToFirstRecord(); more; more = p.MoveToNextRecord())
        for (int i = 0; i < 7; ++i)
            for (bool allowNull : {false, true})
                EXPECT_EQ(p.GetAsVariant(p.GetField(i), allowNull),
                    p.TQXReportQueryProcessor::GetAsVariant(p.GetField(i), allowNull))
                    << i;
    EXPECT_TRUE(p.IsEqual(p.GetField(u"Big"), Variant::Null(), true));
    // Null is equal to null but not to 0, so an empty number isn't mistaken for a zero.
    EXPECT_FALSE(p.IsEqual(p.GetField(u"Big"), Variant(0), true));

    EXPECT_THROW(p.GetAsString(TQXReportField()), folian::EFolianError);
    TQXReportDBQueryProcessor other(ds.get(), qxrrcmUseIfAvailable);
    // A field handle belongs to the processor that gave it out; another one refuses it even though
    // both use the same dataset.
    EXPECT_THROW(other.GetAsString(p.GetField(0)), folian::EFolianError);
}

TEST(DBQueryProcessor, NestedDataSets)
{
    auto orders = fw::Make<TTestDataSet>();
    orders->AddField(u"No", fw::ftInteger);
    auto* lines = dynamic_cast<fw::TDataSetField*>(orders->AddField(u"Lines", fw::ftDataSet));
    ASSERT_NE(lines, nullptr);
    orders->Rows.push_back({Variant(1)});
    TQXReportDBQueryProcessor p(orders.get(), qxrrcmUseAlways);
    ASSERT_TRUE(p.Execute());
    EXPECT_EQ(p.GetFieldType(p.GetField(u"Lines")), qxrftUnknown);
    auto detail = p.GetAsQueryProcessor(p.GetField(u"Lines"));
    ASSERT_NE(detail, nullptr);
    auto* db = dynamic_cast<TQXReportDBQueryProcessor*>(detail.get());
    ASSERT_NE(db, nullptr);
    EXPECT_EQ(db->DataSet(), lines->NestedDataSet());
    // The nested dataset belongs to its field, so the detail processor borrows it and must leave
    // it in place. The count mode is passed down from the outer processor.
    EXPECT_FALSE(db->DestroyAfterUse());
    EXPECT_EQ(db->UseRecordCount(), qxrrcmUseAlways);
    detail.reset();
    EXPECT_NE(lines->NestedDataSet(), nullptr);
}

TEST(DBQueryProcessor, FreesOnlyTheDatasetsItWasGiven)
{
    auto borrowed = Numbers(2);
    fw::Weak<fw::TDataSet> owned;
    {
        // A plain pointer makes the processor a borrower, while the moved owner further down makes
        // it responsible for freeing the dataset.
        auto p = fw::Make<TQXReportDBQueryProcessor>(TQXQueryDataSet(borrowed.get()), qxrrcmUseIfAvailable);
        ASSERT_TRUE(p->Execute());
        auto mine = Numbers(3);
        owned = mine.get();
        auto q = fw::Make<TQXReportDBQueryProcessor>(TQXQueryDataSet(std::move(mine)), qxrrcmUseIfAvailable);
        ASSERT_TRUE(q->Execute());
        // The processor leaves the first record so that its destruction has a way to go back.
        q->MoveBy(2);
        int firsts = 0;
        // The hook is set after the move, so it counts nothing but the scroll made during
        // destruction.
        owned->BeforeScroll = [&](fw::TDataSet&) { ++firsts; };
        q.reset();
        EXPECT_EQ(firsts, 1); // put back on its first record before it goes
        EXPECT_FALSE(owned);
    }
    // The borrowing processor ended with the block, and its dataset is not only alive but still
    // open.
    EXPECT_TRUE(borrowed->Active());
}
