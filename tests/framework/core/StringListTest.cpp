/*
 * Checks a string list through its public calls: sorting and duplicates, name=value lines, text
 * and delimited text, change events, owned objects and loading from streams. The tests build their
 * own lists and change them step by step, so the contents and settings left by one step decide
 * what the next one expects. Ownership is observed from outside, by counting destructor runs of a
 * test object.
 */
#include "framework/core/fwStream.h"
#include "framework/core/fwStringList.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using fw::TStringList;
using fw::UnicodeString;

namespace {

// Copies the strings out in order, so one comparison covers count, order and content.
std::vector<UnicodeString> Lines(const fw::TStrings& list)
{
    std::vector<UnicodeString> out;
    for (int i = 0; i < list.Count(); ++i)
        out.push_back(list[i]);
    return out;
}

// Shared by all TTracked objects of the program, so a test that counts has to set it to 0 first.
int FreedCount = 0;

struct TTracked : fw::TObject {
    ~TTracked() override { ++FreedCount; }
};

} // namespace

TEST(StringList, SortedListKeepsOrderAndAppliesTheDuplicatesRule)
{
    auto list = fw::Make<TStringList>();
    list->Add(u"pear");
    list->Add(u"Apple");
    list->Add(u"fig");
    // Turning sorting on orders the strings already present, not just later ones.
    list->SetSorted(true);
    EXPECT_EQ(Lines(*list), (std::vector<UnicodeString>{u"Apple", u"fig", u"pear"}));

    EXPECT_EQ(list->Add(u"APPLE"), 0); // ignored: caseless by default
    EXPECT_EQ(list->Count(), 3);
    int index = -1;
    EXPECT_TRUE(list->Find(u"PEAR", index));
    EXPECT_EQ(index, 2);
    // grape falls between fig at 1 and pear at 2, so it would be inserted at 2.
    EXPECT_FALSE(list->Find(u"grape", index));
    EXPECT_EQ(index, 2); // where it would go
    EXPECT_EQ(list->IndexOf(u"FIG"), 1);

    list->SetDuplicates(fw::dupError);
    EXPECT_THROW(list->Add(u"fig"), fw::EListError);
    list->SetDuplicates(fw::dupAccept);
    list->Add(u"Fig");
    EXPECT_EQ(list->Count(), 4);

    // The switch has to sort again: while case did not count, Fig and fig were equal and could
    // stand in either order; now F, the lower code unit, comes first.
    list->SetCaseSensitive(true);
    EXPECT_EQ(list->IndexOf(u"FIG"), -1);
    EXPECT_EQ(Lines(*list), (std::vector<UnicodeString>{u"Apple", u"Fig", u"fig", u"pear"}));
    // A sorted list picks the place itself, so inserting at a given index is refused; x at 0 would
    // break the order.
    EXPECT_THROW(list->Insert(0, u"x"), fw::EListError);
    EXPECT_THROW(list->Get(4), fw::EListError);
}

TEST(StringList, NameValuePairs)
{
    auto list = fw::Make<TStringList>();
    // Three kinds of line break are mixed here, and only the first = of a line separates, so
    // Height keeps 20=x as its value.
    list->SetText(u"Width=10\r\nplain\nHeight=20=x\rColor=");
    EXPECT_EQ(list->Count(), 4);
    EXPECT_EQ(list->Names(0), u"Width");
    EXPECT_EQ(list->Names(1), u""); // no separator, no name
    EXPECT_EQ(list->ValueFromIndex(1), u""); // and no value
    EXPECT_EQ(list->ValueFromIndex(2), u"20=x");
    EXPECT_EQ(list->Values(u"height"), u"20=x");
    EXPECT_EQ(list->Values(u"Missing"), u"");
    EXPECT_EQ(list->IndexOfName(u"COLOR"), 3);
    // A line without a separator is not found by name, although its text equals the name asked
    // for.
    EXPECT_EQ(list->IndexOfName(u"plain"), -1);

    // An existing name is changed in place, an unknown one is added at the end, and an empty value
    // removes the line, so Color= disappears and the count stays 4.
    list->SetValue(u"Width", u"11");
    list->SetValue(u"Depth", u"5");
    list->SetValue(u"Color", u"");
    EXPECT_EQ(Lines(*list), (std::vector<UnicodeString>{u"Width=11", u"plain", u"Height=20=x", u"Depth=5"}));
}

TEST(StringList, TextSplitsEveryLineBreakAndJoinsWithTheChosenOne)
{
    auto list = fw::Make<TStringList>();
    // CR LF is one break, but two CR in a row are two and give an empty line. The final LF ends d
    // and opens no further line.
    list->SetText(u"a\r\nb\nc\r\rd\n");
    EXPECT_EQ(Lines(*list), (std::vector<UnicodeString>{u"a", u"b", u"c", u"", u"d"}));
    // The last line gets a break too, so five lines make five breaks.
    EXPECT_EQ(list->Text(), u"a\r\nb\r\nc\r\n\r\nd\r\n");
    list->SetLineBreak(u"\n");
    EXPECT_EQ(list->Text(), u"a\nb\nc\n\nd\n");
    list->SetText(u"");
    EXPECT_EQ(list->Count(), 0);
}

TEST(StringList, DelimitedTextQuotesWhatNeedsIt)
{
    auto list = fw::Make<TStringList>();
    // Outside quotes both the comma and the blank separate, and a doubled quote stands for one.
    // The second of two commas in a row and the one at the end each add an empty string, which
    // makes six.
    list->SetCommaText(u"one, \"two, three\" \"say \"\"hi\"\"\",,last,");
    EXPECT_EQ(Lines(*list), (std::vector<UnicodeString>{u"one", u"two, three", u"say \"hi\"", u"", u"last", u""}));
    EXPECT_EQ(list->CommaText(), u"one,\"two, three\",\"say \"\"hi\"\"\",,last,");

    auto round = fw::Make<TStringList>();
    round->SetCommaText(list->CommaText());
    EXPECT_TRUE(round->Equals(*list));

    list->SetDelimiter(u';');
    // Strict means that only the delimiter separates: the blanks in a b and before c stay. The
    // apostrophe is not the quote character, so it is kept as text.
    list->SetStrictDelimiter(true);
    list->SetDelimitedText(u"a b; c;'d'");
    EXPECT_EQ(Lines(*list), (std::vector<UnicodeString>{u"a b", u" c", u"'d'"}));
    EXPECT_EQ(list->DelimitedText(), u"a b; c;'d'");

    list->Clear();
    list->Add(u"");
    // A lone empty string is written as a pair of quotes, as a bare empty text could not be told
    // from an empty list.
    EXPECT_EQ(list->CommaText(), u"\"\"");
}

TEST(StringList, UpdatesHoldBackChangeEvents)
{
    auto list = fw::Make<TStringList>();
    int changing = 0, changed = 0;
    list->OnChanging = [&](fw::TObject*) { ++changing; };
    list->OnChange = [&](fw::TObject* sender) {
        EXPECT_EQ(sender, list.get());
        ++changed;
    };
    list->Add(u"a");
    EXPECT_EQ(changed, 1);
    list->BeginUpdate();
    list->BeginUpdate();
    list->Add(u"b");
    list->SetCommaText(u"x,y,z");
    // The inner EndUpdate leaves changed at 1 and the outer one reports. Adding a gave one pair of
    // events and the whole block gives one more, hence 2 and 2.
    list->EndUpdate();
    EXPECT_EQ(changed, 1);
    list->EndUpdate();
    EXPECT_EQ(changing, 2);
    EXPECT_EQ(changed, 2);

    // An update that fails still ends; a handler that raises there takes the failure's place rather
    // than ending the program.
    list->SetSorted(true);
    list->SetDuplicates(fw::dupError);
    auto more = fw::Make<TStringList>();
    more->SetCommaText(u"q,x"); // x is there already
    // Adding x fails whether or not q went in before it. The update count must still fall to 0, or
    // later change events would be held back for good.
    EXPECT_THROW(list->AddStrings(*more), fw::EListError);
    EXPECT_EQ(list->UpdateCount(), 0);
    list->OnChange = [](fw::TObject*) { throw fw::EAbort("refused"); };
    // The duplicate raises EListError first, then the handler raises EAbort while the update ends;
    // the caller sees the second.
    EXPECT_THROW(list->AddStrings(*more), fw::EAbort);
    EXPECT_EQ(list->UpdateCount(), 0);
}

TEST(StringList, OwnedObjectsAreFreedWithTheirStrings)
{
    FreedCount = 0;
    {
        auto list = fw::Make<TStringList>();
        list->SetOwnsObjects(true);
        list->AddObject(u"a", fw::Make<TTracked>());
        list->AddObject(u"b", fw::Make<TTracked>());
        list->AddObject(u"c", fw::Make<TTracked>());
        list->Delete(0);
        EXPECT_EQ(FreedCount, 1);

        // Setting the slot to null takes the object out without freeing it.
        fw::Owned<fw::TObject> taken(list->GetObject(0));
        // Until this call both the list and taken hold the object; deleting the string first would
        // free it twice.
        list->PutObject(0, nullptr);
        list->Delete(0);
        EXPECT_EQ(FreedCount, 1);
        taken.reset();
        EXPECT_EQ(FreedCount, 2);

        list->SetSorted(true);
        list->AddObject(u"C", fw::Make<TTracked>()); // an ignored duplicate frees the object it brought
        EXPECT_EQ(FreedCount, 3);

        // Once the string is in, the list owns the object, whatever the change event does then.
        list->OnChange = [](fw::TObject*) { throw fw::EAbort("refused"); };
        EXPECT_THROW(list->AddObject(u"d", fw::Make<TTracked>()), fw::EAbort);
        EXPECT_EQ(FreedCount, 3);
        list->OnChange = nullptr;
        ASSERT_EQ(list->Count(), 2);
        EXPECT_NE(list->GetObject(1), nullptr);
    }
    // The list ended with c and d, whose objects go with it: 3 + 2 = 5.
    EXPECT_EQ(FreedCount, 5);

    auto plain = fw::Make<TStringList>();
    // This list owns no objects, so it refuses an owned one, and the object is freed on the way
    // out rather than lost.
    EXPECT_THROW(plain->AddObject(u"x", fw::Make<TTracked>()), fw::EListError);
    EXPECT_EQ(FreedCount, 6);
    plain->AddWithInt(u"n", 42);
    EXPECT_EQ(plain->IntData(0), 42);
}

TEST(StringList, StreamsKeepTheEncodingTheyFound)
{
    struct Case {
        std::string bytes;
        fw::TCodePage page; // given to LoadFromStream
        fw::TCodePage found;
    };
    // The UTF-16 cases need lengths because of their zero bytes: 2 for the mark plus 2 for each of
    // 10 characters is 22. Their literals are split before e, which would otherwise be read as a
    // hex digit of the escape. In the first case the mark wins over page 1251; the last has no
    // mark, so the given page decides.
    const Case cases[] = {
        {"\xEF\xBB\xBF"
         "\xC3\xA9t\xC3\xA9\nhiver",
            1251, fw::CP_UTF8},
        {std::string("\xFF\xFE\xE9\x00t\x00\xE9\x00\r\x00\n\x00h\x00i\x00v\x00"
                     "e\x00r\x00",
             22),
            0, fw::CP_UTF16},
        {std::string("\xFE\xFF\x00\xE9\x00t\x00\xE9\x00\n\x00h\x00i\x00v\x00"
                     "e\x00r",
             20),
            0, fw::CP_UTF16BE},
        {"\xE9t\xE9\r\nhiver", 1252, 1252},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.found);
        fw::TMemoryStream in;
        in.WriteBytes("skipped");
        in.WriteBytes(c.bytes);
        // Loading starts at the current position, just behind the 7 bytes of skipped, and looks
        // for the mark there.
        in.SetPosition(7);
        auto list = fw::Make<TStringList>();
        list->LoadFromStream(in, c.page);
        EXPECT_EQ(Lines(*list), (std::vector<UnicodeString>{u"été", u"hiver"}));
        EXPECT_EQ(list->Encoding(), c.found);

        fw::TMemoryStream out;
        list->SaveToStream(out);
        out.SetPosition(0);
        auto again = fw::Make<TStringList>();
        again->LoadFromStream(out, c.page);
        EXPECT_TRUE(again->Equals(*list));
        // The reload gets the same page as before, so finding UTF-8 again after passing 1251 shows
        // that saving wrote the mark.
        EXPECT_EQ(again->Encoding(), c.found);
    }
}
