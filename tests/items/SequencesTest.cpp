// Sequence items: number texts, display strings, counting in the sequence list, and their record.

#include "items/fmxQXItem.Label.h"

#include "document/QxfFixture.h"
#include "support/DocBuilder.h"

#include <random>

#include <gtest/gtest.h>

namespace folian {
namespace {

// The constructor takes the start number before the reset flag, the reverse of this helper's own
// order, so keep the two apart when adding arguments. Items made here have no document, decimal
// numbers and text style 0.
fw::Owned<TQXSeqItemInfo> MakeSeq(const TQXUnicodeString& name, bool reset = false, int startFrom = 0)
{
    return fw::Make<TQXSeqItemInfo>(nullptr, name, qxseqDecimal, 0, startFrom, reset);
}

// 28 is 26 + 2, so the letter types must go past a single letter: one full alphabet gives "a" and
// the remainder 2 gives "b". Zero has no letter or Roman form, and every type shows it as the
// digit.
TEST(Sequences, NumberTextsInEveryType)
{
    struct Case {
        TQXSeqType Type;
        const char16_t* For28;
    };
    const Case cases[] = {{qxseqDecimal, u"28"}, {qxseqLowerAlpha, u"ab"}, {qxseqUpperAlpha, u"AB"},
        {qxseqLowerRoman, u"xxviii"}, {qxseqUpperRoman, u"XXVIII"}};
    for (const Case& c : cases) {
        auto seq = fw::Make<TQXSeqItemInfo>(nullptr, u"Figure", c.Type, 0, 0, false);
        EXPECT_EQ(seq->Number2Str(28), c.For28) << c.Type;
        EXPECT_EQ(seq->Number2Str(0), u"0") << c.Type;
    }
}

TEST(Sequences, ConstructionSetsNameTypeAndKind)
{
    auto seq = fw::Make<TQXSeqItemInfo>(nullptr, u"", qxseqUpperRoman, 2, 5, true);
    EXPECT_EQ(seq->SeqName, u"tfolian");
    EXPECT_EQ(seq->GetNumberType(), qxseqUpperRoman);
    EXPECT_EQ(seq->GetTextStyleNo(), 2);
    EXPECT_EQ(seq->StyleNo, qxikSequence);
    EXPECT_EQ(seq->Spacing, 0);
    // The factory is asked by kind alone. Comparing ClassType with StaticClass demands exactly
    // this class, where a dynamic_cast would also accept a derived one.
    auto made = CreateFolianItem(qxikSequence, nullptr);
    ASSERT_TRUE(made);
    EXPECT_EQ(made->ClassType(), TQXSeqItemInfo::StaticClass());
}

TEST(Sequences, DisplayStringsThroughTheFormat)
{
    struct Case {
        const char16_t* Format;
        const char16_t* Shown;
    };
    // A pattern that cannot take the number, or asks for an absurd field, is shown as it is.
    const Case cases[] = {{u"", u"3"}, {u"(%s)", u"(3)"}, {u"Fig. %s:", u"Fig. 3:"}, {u"%5s", u"    3"}, {u"%", u"%"},
        {u"%d", u"%d"}, {u"%s %s", u"%s %s"}, {u"%99999999s", u"%99999999s"}, {u"%.4000000000s", u"%.4000000000s"},
        {u"100%%", u"100%"}};
    // Each pattern gets a fresh item with Counter set by hand, so no list is involved.
    // CalcDisplayString comes last because Text() returns the string it builds from the format and
    // the counter.
    for (const Case& c : cases) {
        auto seq = MakeSeq(u"Figure");
        seq->FormatString = c.Format;
        seq->Counter = 3;
        seq->CalcDisplayString(nullptr);
        EXPECT_EQ(seq->Text(), c.Shown) << std::string(
            c.Format, c.Format + std::char_traits<char16_t>::length(c.Format));
    }
}

/// The list from names; a name ending in "!" restarts at the number after it ("Figure!5").
struct ListOf {
    // "Figure!5" has its mark at offset 6, so the name is "Figure", the digits start at offset 7
    // and the item restarts at 5. A mark with no digits after it makes std::stoi throw.
    explicit ListOf(std::initializer_list<const char16_t*> names)
    {
        for (const char16_t* spec : names) {
            TQXUnicodeString s = spec;
            auto bang = s.find(u'!');
            if (bang == TQXUnicodeString::npos)
                Items.push_back(MakeSeq(s));
            else
                Items.push_back(
                    MakeSeq(s.substr(0, bang), true, std::stoi(std::string(s.begin() + bang + 1, s.end()))));
            // Each item goes behind the current last one, so the list order matches the order of
            // the names. The first has no predecessor and passes null, which inserts at the front.
            List.InsertAfter(Items.back().get(), List.Count() ? List.Items(List.Count() - 1) : nullptr);
        }
    }
    // Reads in list order through the list itself, not through the Items vector, so the result
    // also shows where the items stand.
    std::vector<TQXUnicodeString> Texts() const
    {
        std::vector<TQXUnicodeString> texts;
        for (int i = 0; i < List.Count(); ++i)
            texts.push_back(List.Items(i)->Text());
        return texts;
    }
    // This vector owns the items, while the list is handed bare pointers to them. Members are
    // destroyed in reverse order, so the list goes before the items it points to.
    std::vector<fw::Owned<TQXSeqItemInfo>> Items;
    TQXSeqList List;
};

TEST(Sequences, CountingByNameWithoutRegardToCase)
{
    ListOf doc{u"Figure", u"figure", u"Table", u"Figure!5", u"FIGURE", u"Table"};
    // The last argument selects a recount of every name from the given index on. "Figure!5" sets
    // its sequence to 5, so "FIGURE" follows with 6, while the two tables count 1 and 2 on their
    // own.
    doc.List.RecalcCounters(0, nullptr, true);
    EXPECT_EQ(doc.Texts(), (std::vector<TQXUnicodeString>{u"1", u"2", u"1", u"5", u"6", u"2"}));

    // One name only: the others stay as they are.
    doc.Items[1]->Reset = true;
    doc.Items[1]->StartFrom = 10;
    // A marker value that a recount of tables would replace with 1. The text stays "1" below
    // although Counter is 99, because setting the counter does not rebuild the string.
    doc.Items[2]->Counter = 99;
    // With false, only the name of the item at index 1 is recounted. That item becomes 10, the
    // later "Figure!5" still restarts at 5 and "FIGURE" stays 6. Item 0 lies before the index and
    // keeps 1.
    doc.List.RecalcCounters(1, nullptr, false);
    EXPECT_EQ(doc.Texts(), (std::vector<TQXUnicodeString>{u"1", u"10", u"1", u"5", u"6", u"2"}));
    EXPECT_EQ(doc.Items[2]->Counter, 99);
    doc.List.RecalcCounters(6, nullptr, true); // beyond the end: nothing
}

TEST(Sequences, PartialRecountsAgreeWithAFullOne)
{
    // Random documents: recounting from any index after a change there gives what counting every item
    // from the start gives.
    std::mt19937 random(7);
    // "table" and "TABLE" differ only in case and must share one sequence, so the random documents
    // exercise the case rule as well.
    const char16_t* names[] = {u"Figure", u"table", u"TABLE", u"eq"};
    for (int round = 0; round < 200; ++round) {
        std::vector<fw::Owned<TQXSeqItemInfo>> items;
        TQXSeqList list;
        int count = 1 + static_cast<int>(random() % 12);
        for (int i = 0; i < count; ++i) {
            // About one item in five restarts, with a start number from 0 to 8. The others carry a
            // start number too, which must have no effect while Reset is false.
            items.push_back(MakeSeq(names[random() % 4], random() % 5 == 0, static_cast<int>(random() % 9)));
            list.InsertAfter(items.back().get(), i ? list.Items(i - 1) : nullptr);
        }
        list.RecalcCounters(0, nullptr, true);
        int from = static_cast<int>(random() % static_cast<unsigned>(count));
        // The change can touch two sequences. If the middle one of three figures becomes "eq", the
        // last figure must drop from 3 to 2, which a recount of "eq" alone would not do.
        list.Items(from)->SeqName = names[random() % 4];
        list.Items(from)->Reset = !list.Items(from)->Reset;
        bool allNames = random() % 2 == 0;
        list.RecalcCounters(from, nullptr, allNames);
        if (!allNames) // an item of another name after the change would need its own recount
            for (int i = from + 1; i < count; ++i)
                list.RecalcCounters(i, nullptr, false);

        // The counters are copied out first, because the full recount below writes to the same
        // items.
        std::vector<int> partial;
        for (int i = 0; i < count; ++i)
            partial.push_back(list.Items(i)->Counter);
        list.RecalcCounters(0, nullptr, true);
        for (int i = 0; i < count; ++i)
            ASSERT_EQ(partial[static_cast<std::size_t>(i)], list.Items(i)->Counter) << round << " " << i;
    }
}

TEST(Sequences, CountersDoNotOverflow)
{
    // The first item restarts at the largest 32-bit int. Adding one for the second would overflow,
    // so it is expected to stay at that limit.
    ListOf doc{u"a!2147483647", u"a"};
    doc.List.RecalcCounters(0, nullptr, true);
    EXPECT_EQ(doc.Texts(), (std::vector<TQXUnicodeString>{u"2147483647", u"2147483647"}));
}

TEST(Sequences, IndexInListIsCheckedOnUse)
{
    ListOf doc{u"a", u"b"};
    EXPECT_EQ(doc.Items[1]->GetIndexInList(nullptr), -1);
    auto first = MakeSeq(u"c");
    // Inserting after null puts "c" at the front, so the order becomes c, a, b and the last item
    // moves from 1 to 2.
    EXPECT_EQ(doc.List.InsertAfter(first.get(), nullptr), 0);
    EXPECT_EQ(doc.Items[1]->GetIndexInList(&doc.List), 2); // its cached 1 is stale
    auto after = MakeSeq(u"d");
    // "d" lands behind "a", which now stands at 1, so it gets 2 and pushes "b" to 3. Deleting
    // index 2 takes "d" out again and leaves three items, which makes 3 the first invalid index.
    EXPECT_EQ(doc.List.InsertAfter(after.get(), doc.Items[0].get()), 2);
    doc.List.Delete(2);
    EXPECT_THROW(doc.List.Items(3), fw::EListError);
    EXPECT_THROW(doc.List.Delete(-1), fw::EListError);
}

TEST(Sequences, ExtraPropertiesAndCopying)
{
    auto seq = MakeSeq(u"Figure");
    // Integer and string properties are numbered separately: 300 is the start number as an integer
    // but the sequence name as a string. The checks on the copy below confirm which field each one
    // sets.
    EXPECT_TRUE(seq->SetExtraIntPropertyEx(300, 4));
    EXPECT_TRUE(seq->SetExtraIntPropertyEx(301, 1));
    EXPECT_TRUE(seq->SetExtraIntPropertyEx(302, qxseqLowerRoman));
    EXPECT_TRUE(seq->SetExtraStrPropertyEx(300, u"Table"));
    EXPECT_TRUE(seq->SetExtraStrPropertyEx(301, u"[%s]"));
    EXPECT_FALSE(seq->SetExtraStrPropertyEx(200, u"text")); // the number text is computed
    EXPECT_EQ(seq->GetExtraIntPropertyReformat(300), qxrfFull);
    EXPECT_EQ(seq->GetExtraStrPropertyReformat(300), qxrfFull);
    EXPECT_EQ(seq->GetExtraStrPropertyReformat(301), qxrfNormal);
    // The counter 4 in lower Roman is "iv", and the format puts it in brackets.
    seq->Counter = 4;
    seq->CalcDisplayString(nullptr);
    TQXUnicodeString text;
    EXPECT_TRUE(seq->GetExtraStrPropertyEx(200, text));
    EXPECT_EQ(text, u"[iv]");

    auto copy = MakeSeq(u"x");
    copy->Assign(seq.get());
    EXPECT_EQ(copy->SeqName, u"Table");
    EXPECT_EQ(copy->GetNumberType(), qxseqLowerRoman);
    EXPECT_TRUE(copy->Reset);
    EXPECT_EQ(copy->StartFrom, 4);
    EXPECT_EQ(copy->FormatString, u"[%s]");
    // Assign copies the settings but not the count: the source stands at 4 while the copy keeps 0,
    // since a number depends on the place in a list.
    EXPECT_EQ(copy->Counter, 0);

    // The call still reports success for a value outside the number types; the item falls back to
    // decimal instead of keeping 77.
    EXPECT_TRUE(seq->SetExtraIntPropertyEx(302, 77)); // names no type
    EXPECT_EQ(seq->GetNumberType(), qxseqDecimal);
}

TEST(Sequences, RecordKeepsEverythingButTheNumber)
{
    for (bool binary : {false, true}) {
        auto doc = testing::MakeTestDocument();
        auto seq = fw::Make<TQXSeqItemInfo>(doc.get(), u"Table", qxseqUpperRoman, 3, 5, true);
        seq->FormatString = u"T-%s";
        seq->Counter = 5;
        seq->CalcDisplayString(nullptr);
        // Ownership of the item passes to the document here, so seq must not be used afterwards.
        // The checks below go through the loaded document.
        testing::DocBuilder(*doc).Para().Text(u"see").Item(std::move(seq), u"name");
        testing::SetBinary(*doc, binary);
        std::string bytes = testing::SaveBytes(*doc, true);
        // 5 in upper Roman with this format shows as "T-V". Finding that text in the bytes would
        // mean the computed number had been stored beside the format.
        EXPECT_EQ(bytes.find("T-V"), std::string::npos);

        auto loaded = testing::MakeTestDocument();
        ASSERT_TRUE(testing::LoadBytes(*loaded, bytes)) << binary;
        EXPECT_EQ(testing::Describe(*loaded), testing::Describe(*doc));
        // The text "see" is item 0, so the sequence item is 1.
        auto* read = dynamic_cast<TQXSeqItemInfo*>(loaded->GetItem(1));
        ASSERT_TRUE(read);
        EXPECT_EQ(read->SeqName, u"Table");
        EXPECT_EQ(read->GetNumberType(), qxseqUpperRoman);
        EXPECT_TRUE(read->Reset);
        EXPECT_EQ(read->StartFrom, 5);
        EXPECT_EQ(read->FormatString, u"T-%s");
        EXPECT_EQ(read->GetTextStyleNo(), 3);
        EXPECT_EQ(read->Text(), u"");
    }
}

} // namespace
} // namespace folian
