// The checkpoint chain: pending checkpoints, attaching in item order, numbering, searching, removing and
// deleting sections.

#include "document/fmxCQXData.h"
#include "support/DocBuilder.h"

#include <gtest/gtest.h>

namespace folian {
namespace {

using testing::CheckpointChain;
using testing::DocBuilder;
using testing::MakeTestDocument;

// Item i is a paragraph of its own with the single letter 'a' + i, so item numbers and letters
// correspond and the remaining text tells which items were deleted.
fw::Owned<testing::TestDocument> TextItems(int count)
{
    auto doc = MakeTestDocument();
    DocBuilder b(*doc);
    for (int i = 0; i < count; ++i)
        b.Para().Text(TQXUnicodeString(1, static_cast<char16_t>(u'a' + i)));
    return doc;
}

std::string Message(const std::exception& e)
{
    return e.what();
}

// A checkpoint added without an item waits in NotAddedCP. A second request returns the same number
// and leaves the first record as it was, so the name stays "a" and the count stays 1.
TEST(Checkpoints, APendingCheckpointIsRequestedOnce)
{
    auto doc = TextItems(2);
    EXPECT_EQ(doc->AddCheckpoint(u"a", false, {}), 0);
    EXPECT_EQ(doc->AddCheckpoint(u"b", true, u"t"), 0);
    EXPECT_EQ(doc->CPCount, 1);
    TQXCPInfo* pending = doc->NotAddedCP;
    ASSERT_NE(pending, nullptr);
    EXPECT_EQ(pending->Name, u"a");
    EXPECT_EQ(doc->GetFirstCheckpoint(), pending);
    EXPECT_EQ(doc->GetLastCheckpoint(), pending);
    // The pending checkpoint counts in CPCount and has a number, but no item yet, hence -1.
    EXPECT_EQ(doc->GetCheckpointItemNo(pending), -1);
    EXPECT_EQ(doc->GetCheckpointByNo(0), pending);
    EXPECT_EQ(doc->GetCheckpointNo(pending), 0);
    EXPECT_EQ(doc->GetNextCheckpoint(pending), nullptr);
    EXPECT_EQ(doc->GetPrevCheckpoint(pending), nullptr);
    EXPECT_EQ(doc->FindCheckpointByName(u"a"), pending);

    // The pending checkpoint comes after the linked ones and numbers last.
    doc->InsertCheckpoint(1, u"tag", u"x", false);
    EXPECT_EQ(doc->CPCount, 2);
    EXPECT_EQ(doc->GetFirstCheckpoint(), doc->FirstCP);
    EXPECT_EQ(doc->GetNextCheckpoint(doc->FirstCP), pending);
    EXPECT_EQ(doc->GetPrevCheckpoint(pending), doc->FirstCP);
    EXPECT_EQ(doc->GetCheckpointByNo(1), pending);
    // Inserting a linked checkpoint moved the pending one from number 0 to number 1, so a
    // checkpoint number holds only until the next insertion or removal.
    EXPECT_EQ(doc->GetCheckpointNo(pending), 1);
    EXPECT_EQ(doc->FindCheckpointByTag(u"tag"), doc->FirstCP);
    EXPECT_EQ(doc->FindCheckpointByTag(u"nope"), nullptr);
}

TEST(Checkpoints, InsertedCheckpointsKeepItemOrder)
{
    auto doc = TextItems(6);
    // Inserted out of order, each named after its item, so an entry such as "3@3" shows at once
    // whether name and place still agree. Item 4 is left out for the later step.
    for (int itemNo : {3, 1, 5, 0, 2})
        doc->InsertCheckpoint(itemNo, {}, TQXUnicodeString(1, static_cast<char16_t>(u'0' + itemNo)), false);
    EXPECT_EQ(CheckpointChain(*doc), (std::vector<std::string>{"0@0", "1@1", "2@2", "3@3", "5@5"}));
    EXPECT_EQ(doc->CPCount, 5);
    EXPECT_EQ(doc->GetCheckpointNo(doc->GetItemCheckpoint(2)), 2);
    // Checkpoint numbers count checkpoints and not items: with none on item 4, number 4 is the one
    // on item 5.
    EXPECT_EQ(doc->GetCheckpointItemNo(doc->GetCheckpointByNo(4)), 5);
    EXPECT_EQ(doc->GetCheckpointByNo(4), doc->LastCP);

    // An item holds at most one checkpoint, so a second insertion at item 3 must throw.
    // ADD_FAILURE is reached only if it doesn't.
    try {
        doc->InsertCheckpoint(3, {}, u"again", false);
        ADD_FAILURE();
    } catch (const EFolianError& e) {
        EXPECT_EQ(Message(e), "Checkpoint already exists");
    }
    // Setting the information of an item without a checkpoint inserts one.
    doc->SetCheckpointInfo(4, u"t4", u"4", true);
    // Item 0 already has a checkpoint, so its name and tag are replaced in place and the chain
    // gets no second entry for it.
    doc->SetCheckpointInfo(0, u"t0", u"zero", true);
    EXPECT_EQ(CheckpointChain(*doc), (std::vector<std::string>{"zero@0", "1@1", "2@2", "3@3", "4@4", "5@5"}));
    TQXTag tag;
    TQXUnicodeString name;
    // Starts as false, so the true expected below can only come from the call.
    bool raise = false;
    doc->GetCheckpointInfo(doc->FirstCP, tag, name, raise);
    EXPECT_EQ(tag, u"t0");
    EXPECT_EQ(name, u"zero");
    EXPECT_TRUE(raise);

    // After this call the ItemNo stored in each linked record has to equal the position found by
    // looking up its item.
    doc->UpdateCPItemNo();
    for (auto* cp = doc->FirstCP; cp; cp = cp->Next)
        EXPECT_EQ(cp->ItemNo, doc->GetItemNo(cp->ItemInfo));
}

TEST(Checkpoints, RemovingUnlinksAndCounts)
{
    auto doc = TextItems(4);
    for (int itemNo : {0, 1, 2, 3})
        doc->InsertCheckpoint(itemNo, {}, TQXUnicodeString(1, static_cast<char16_t>(u'0' + itemNo)), false);
    // The order covers the ends of the chain: item 0 is the head, 3 the tail, and 2 the tail that
    // is left after that. The second removal at item 2 finds nothing, returns false and must not
    // lower the count.
    EXPECT_TRUE(doc->RemoveCheckpoint(0));
    EXPECT_TRUE(doc->RemoveCheckpoint(3));
    EXPECT_TRUE(doc->RemoveCheckpoint(2));
    EXPECT_FALSE(doc->RemoveCheckpoint(2));
    EXPECT_EQ(CheckpointChain(*doc), (std::vector<std::string>{"1@1"}));
    EXPECT_EQ(doc->CPCount, 1);
    EXPECT_EQ(doc->GetItemCheckpoint(2), nullptr);
    // The last one left is head and tail at once, so both ends must become null.
    EXPECT_TRUE(doc->RemoveCheckpoint(1));
    EXPECT_EQ(doc->FirstCP, nullptr);
    EXPECT_EQ(doc->LastCP, nullptr);
    EXPECT_EQ(doc->CPCount, 0);
}

// Each call must throw with exactly the given message. A record of another document is refused
// although it is valid there, and null has a message of its own.
TEST(Checkpoints, NumbersAndRecordsAreChecked)
{
    auto doc = TextItems(3);
    auto other = TextItems(1);
    // There is one checkpoint, so 0 is the only valid number and both 5 and -1 lie outside. The
    // message has the number after a dash, which is why -1 reads "- -1".
    doc->InsertCheckpoint(1, {}, u"a", false);
    other->InsertCheckpoint(0, {}, u"b", false);
    struct Case {
        const char* what;
        std::function<void()> call;
        const char* message;
    };
    const Case cases[] = {
        {"number past the end", [&] { doc->GetCheckpointByNo(5); }, "Invalid checkpoint index - 5"},
        {"negative number", [&] { doc->GetCheckpointByNo(-1); }, "Invalid checkpoint index - -1"},
        {"number of a stranger", [&] { doc->GetCheckpointNo(other->FirstCP); }, "Invalid checkpoint data"},
        {"item of a stranger", [&] { doc->GetCheckpointItemNo(other->FirstCP); }, "Invalid checkpoint data"},
        {"nil number", [&] { doc->GetCheckpointNo(nullptr); }, "Parameter can't be NIL"},
        {"nil item", [&] { doc->GetCheckpointItemNo(nullptr); }, "Parameter can't be NIL"},
        {"nil next", [&] { doc->GetNextCheckpoint(nullptr); }, "Parameter can't be NIL"},
        {"nil previous", [&] { doc->GetPrevCheckpoint(nullptr); }, "Parameter can't be NIL"},
        {"nil information",
            [&] {
                TQXTag t;
                TQXUnicodeString n;
                bool r;
                doc->GetCheckpointInfo(nullptr, t, n, r);
            },
            "Parameter can't be NIL"},
    };
    for (const auto& c : cases) {
        try {
            c.call();
            ADD_FAILURE() << c.what;
        } catch (const EFolianError& e) {
            EXPECT_EQ(Message(e), c.message) << c.what;
        }
    }
    // The refused calls must have left the chain as it was.
    EXPECT_EQ(CheckpointChain(*doc), (std::vector<std::string>{"a@1"}));
}

// An item's own checkpoint doesn't count: with checkpoints at 1 and 4, item 4 still gives "one"
// and only item 5 gives "four". Item 6 is one past the last of the six items and is accepted.
TEST(Checkpoints, TheCheckpointBeforeAnItemIsStrictlyBefore)
{
    auto doc = TextItems(6);
    doc->InsertCheckpoint(1, {}, u"one", false);
    doc->InsertCheckpoint(4, {}, u"four", false);
    struct Case {
        int itemNo;
        const char16_t* expected;
    };
    for (const auto& c :
        {Case{0, nullptr}, Case{1, nullptr}, Case{2, u"one"}, Case{4, u"one"}, Case{5, u"four"}, Case{6, u"four"}}) {
        TQXCPInfo* cp = doc->FindCPBeforeItem(c.itemNo);
        // A null result is compared as the name "none", which neither checkpoint has, so null and
        // found results go through one comparison.
        EXPECT_EQ(cp ? cp->Name : TQXUnicodeString(u"none"), c.expected ? c.expected : u"none") << c.itemNo;
    }
}

// The section starts at the first checkpoint of the given name and ends before the next checkpoint
// with a name that isn't empty. With "s" at 2 and "t" at 5, items 2 to 4 ("cde") go and "abfg" is
// left. A second "s" also ends it: from 1 to 4 "bcd" goes, leaving "aefg".
TEST(Checkpoints, ASectionRunsToTheNextNamedCheckpoint)
{
    struct Case {
        const char* what;
        std::vector<std::pair<int, const char16_t*>> checkpoints;
        std::u16string remaining;
    };
    const Case cases[] = {
        {"to the next named", {{2, u"s"}, {5, u"t"}}, u"abfg"},
        {"to the end", {{2, u"s"}}, u"ab"},
        {"unnamed ones do not end it", {{2, u"s"}, {3, u""}, {5, u"t"}}, u"abfg"},
        {"no such name", {{2, u"x"}}, u"abcdefg"},
        {"first of two of that name", {{1, u"s"}, {4, u"s"}}, u"aefg"},
    };
    for (const auto& c : cases) {
        auto doc = TextItems(7);
        for (const auto& [itemNo, name] : c.checkpoints)
            doc->InsertCheckpoint(itemNo, {}, name, false);
        doc->DeleteSection(u"s");
        std::u16string remaining;
        for (int i = 0; i < doc->GetItemCount(); ++i)
            remaining += doc->GetItemTextW(i);
        EXPECT_EQ(remaining, c.remaining) << c.what;
        // Checkpoints on deleted items have to leave both the chain and the count. In the unnamed
        // case two of three go with their items, so both must come to 1. None is pending here, so
        // the count equals the linked records.
        int linked = 0;
        for (auto* cp = doc->FirstCP; cp; cp = cp->Next)
            ++linked;
        EXPECT_EQ(doc->CPCount, linked) << c.what;
    }
}

} // namespace
} // namespace folian
