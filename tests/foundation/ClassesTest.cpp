/*
 * Checks the list classes, the memory stream and the string list through their public calls.
 * Ownership is followed with a counter that destroyed objects raise, so lists that free, hand out
 * or keep their items can be told apart. The saved form of the number lists is compared byte by
 * byte, read back, and then fed to the loader in damaged versions. Each test builds its own
 * objects, so the tests can run in any order.
 */
#include "foundation/fmxQXClasses.h"

#include <gtest/gtest.h>

#include <string>

using namespace folian;
using namespace std::literals;

namespace {

// An object whose destruction can be observed: the destructor adds one to the given counter. The
// counter is borrowed and must outlive the object; with null the object goes uncounted.
struct Counted : fw::TObject {
    FW_CLASS(Counted, fw::TObject)
public:
    explicit Counted(int value, int* freed = nullptr) : Value(value), Freed(freed) { }
    ~Counted() override
    {
        if (Freed)
            ++*Freed;
    }
    int Value;
    int* Freed;
};

} // namespace

TEST(QXList, OwnsFindsAndGivesUp)
{
    // Stands outside the inner block because the list and the pointer taken from it still raise it
    // as they are destroyed there.
    int freed = 0;
    {
        TQXList<Counted> list;
        for (int v : {10, 20, 30, 40, 50})
            list.Add(fw::Make<Counted>(v, &freed));
        // The sign of the difference guides the search, so the values are added in ascending
        // order. For the key 35 the sign changes between 30 and 40 without ever being zero, which
        // gives -1.
        auto compare = [](const Counted* item, int key) { return item->Value - key; };
        EXPECT_EQ(list.Find(40, compare), 3);
        EXPECT_EQ(list.Find(10, compare), 0);
        EXPECT_EQ(list.Find(35, compare), -1);

        // The object is handed over alive, so the counter stays at 0. Item 0 is then 20, and
        // Delete destroys that one at once.
        auto kept = list.DeleteAsPointer(0);
        EXPECT_EQ(freed, 0);
        list.Delete(0);
        EXPECT_EQ(freed, 1);
        EXPECT_EQ(list.Last()->Value, 50);
        // The order is by address and not by Value, so nothing may be assumed afterwards about
        // which value comes first.
        list.SortPointers();
        for (int i = 1; i < list.Count(); ++i)
            EXPECT_LT(static_cast<const void*>(list[i - 1]), static_cast<const void*>(list[i]));
    }
    // Each object was freed exactly once: 20 by Delete, 30, 40 and 50 with the list, and 10 with
    // the pointer that took it over.
    EXPECT_EQ(freed, 5);
    TQXList<Counted> empty;
    EXPECT_EQ(empty.Last(), nullptr);
    EXPECT_THROW(empty.Delete(0), fw::EListError);
}

TEST(QXIndexedList, FindsPositionsByObject)
{
    TQXIndexedList<Counted> list;
    for (int v = 0; v < 50; ++v)
        list.Add(fw::Make<Counted>(v));
    list.CreateIndexer();
    for (int i = 0; i < list.Count(); ++i)
        EXPECT_EQ(list.Find(list[i]), i);
    // Has the same Value as the first item, so -1 shows that the lookup goes by the object's
    // identity.
    Counted stranger(0);
    EXPECT_EQ(list.Find(&stranger), -1);
}

TEST(QXIntegerList, MapsAndUniqueValues)
{
    TQXIntegerList list;
    // An empty list has no entry that could break either condition, so both hold, whatever value
    // is asked about.
    EXPECT_TRUE(list.IsIdentityMap());
    EXPECT_TRUE(list.AreAllEqualTo(7));
    EXPECT_EQ(list.AddUnique(5), 0);
    EXPECT_EQ(list.AddUnique(9), 1);
    EXPECT_EQ(list.AddUnique(5), 0);
    list.Put(0, 9); // the list now holds 9 twice; the first wins
    EXPECT_EQ(list.AddUnique(9), 0);
    // Put replaced the only 5, so the value counts as new and goes to the end: 9, 9, 5.
    EXPECT_EQ(list.AddUnique(5), 2);
    // Insertion moves the later entries up, giving 1, 9, 9, 5. Lookups must follow the new
    // positions, so 5 is now found at 3.
    list.Insert(0, 1);
    EXPECT_EQ(list.AddUnique(1), 0);
    EXPECT_EQ(list.IndexOf(5), 3);

    TQXIntegerList map(4, 0);
    map.Put(0, 2);
    map.Put(1, 0);
    map.Put(2, 3);
    map.Put(3, 1);
    EXPECT_FALSE(map.IsIdentityMap());
    TQXIntegerList reverse(4, -1);
    // Writes each index at the place that its entry names: map[0] is 2, so reverse[2] becomes 0.
    // The target must already have its full size, since it is not grown.
    map.FillReverseMap(reverse);
    EXPECT_EQ((std::vector<int>(reverse.begin(), reverse.end())), (std::vector<int>{1, 3, 0, 2}));
    map.Sort();
    EXPECT_TRUE(map.IsIdentityMap());
    map.Fill(3);
    EXPECT_TRUE(map.AreAllEqualTo(3));
    // Every entry of the map is now 3, a position that a target of two entries does not have.
    TQXIntegerList tooSmall(2, 0);
    EXPECT_THROW(map.FillReverseMap(tooSmall), fw::EListError);
    EXPECT_THROW(TQXIntegerList().DeleteLast(), fw::EListError);
    EXPECT_EQ(TQXIntegerList(-3, 1).Count(), 0);

    TQXColorList colors;
    // Colour 0 is refused here with -1 and nothing is stored, whereas AddColor below does store
    // it.
    EXPECT_EQ(colors.AddUnique(0), -1);
    EXPECT_EQ(colors.Count(), 0);
    EXPECT_EQ(colors.AddUnique(0xFFFF0000), 0);
    EXPECT_EQ(colors.AddColor(0), 1);
    EXPECT_EQ(colors.GetColor(0), 0xFFFF0000u);
}

TEST(QXIntegerList, StreamFormAndDamagedCounts)
{
    TQXIntegerList list;
    for (int v : {-1, 0, 0x7FFFFFFF})
        list.Add(v);
    TQXMemoryStream stream;
    list.SaveToStream(stream);
    // The count comes first, then the values, each as four bytes with the lowest first: 4 + 3 × 4
    // = 16. The length is passed because the literal contains zero bytes, which would otherwise
    // end the string.
    EXPECT_EQ(std::string(stream.View()), std::string("\3\0\0\0\xFF\xFF\xFF\xFF\0\0\0\0\xFF\xFF\xFF\x7F", 16));
    // Saving leaves the position behind the last byte, so loading has to start with a rewind.
    stream.SetPosition(0);
    TQXIntegerList loaded;
    loaded.LoadFromStream(stream);
    EXPECT_EQ(loaded, list);

    // In turn: a count of four with one value behind it, a negative count, a huge count with no
    // data, and a count cut off after two bytes.
    for (std::string bad : {std::string("\x04\0\0\0\1\0\0\0", 8), std::string("\xFF\xFF\xFF\xFF", 4),
             std::string("\xFF\xFF\xFF\x7F", 4), std::string("\1\0", 2)}) {
        fw::TByteViewStream in(bad);
        // Starts with three entries, so the count of 0 shows that a failed load empties the list
        // and does not leave the old contents.
        TQXIntegerList target(3, 1);
        EXPECT_THROW(target.LoadFromStream(in), fw::EReadError);
        EXPECT_EQ(target.Count(), 0);
    }

    TQXFMXCoordList coords(2, 1.5f);
    coords.Add(-0.25f);
    TQXMemoryStream coordStream;
    coords.SaveToStream(coordStream);
    EXPECT_EQ(coordStream.Size(), 16);
    coordStream.SetPosition(0);
    TQXFMXCoordList back;
    back.LoadFromStream(coordStream);
    ASSERT_EQ(back.Count(), 3);
    EXPECT_EQ(back[1], 1.5f);
    EXPECT_EQ(back[2], -0.25f);
    const std::string nineCoords("\x09\0\0\0\0\0\0\0", 8);
    fw::TByteViewStream shortCoords(nineCoords);
    EXPECT_THROW(back.LoadFromStream(shortCoords), fw::EReadError);
}

TEST(QXMemoryStream, GrowsZeroesGapsAndTrims)
{
    TQXMemoryStream stream;
    stream.WriteUInt8(7);
    EXPECT_EQ(stream.Size(), 1);
    // Goes ten bytes past the end, from 1 to 11. The write there makes the size 12, and the ten
    // skipped bytes must read as zero.
    stream.Seek(10, fw::soEnd);
    stream.WriteUInt8(9);
    EXPECT_EQ(stream.Size(), 12);
    EXPECT_EQ(std::string(stream.View()), std::string("\7\0\0\0\0\0\0\0\0\0\0\x09", 12));
    // Setting the size to its present value looks idle, but it cuts the capacity down to the bytes
    // in use.
    stream.SetSize(stream.Size());
    EXPECT_EQ(stream.Capacity(), 12);

    // Bytes that the block held before it was trimmed do not come back into a gap or a grown size.
    TQXMemoryStream reused;
    const std::string old(200, '\xAA');
    reused.WriteBytes(old);
    reused.SetSize(10);
    reused.Seek(100, fw::soBeginning);
    reused.WriteUInt8(1);
    EXPECT_EQ(std::string(reused.View()).substr(10, 90), std::string(90, '\0'));
    reused.SetSize(10);
    reused.SetSize(150);
    EXPECT_EQ(std::string(reused.View()).substr(10), std::string(140, '\0'));

    // A negative position is accepted and kept; reading and writing there transfer nothing and
    // report 0.
    stream.Seek(-5, fw::soBeginning);
    char byte = 0;
    EXPECT_EQ(stream.Read(&byte, 1), 0);
    EXPECT_EQ(stream.Position(), -5);
    EXPECT_EQ(stream.Write(&byte, 1), 0);
}
TEST(QXStringList, ExtractFromSplitsDeclarations)
{
    auto comma = QXAnsiCharSet(",");
    auto blank = QXAnsiCharSet(" \t");
    auto paren = QXAnsiCharSet("(");
    struct Case {
        std::u16string_view content;
        std::vector<std::u16string> entries;
        bool closed;
    };
    // Separators inside quotes or brackets do not split, so rgb(1, 2,3) stays whole. An unclosed
    // quote or bracket takes the rest of the text as its entry and makes the result false. Empty
    // entries are dropped, leading blanks are skipped and trailing ones kept, as in "a ". A zero
    // character ends the text; the sv suffix is what carries it into the view.
    const Case cases[] = {
        {u"serif, 'Times, New', rgb(1, 2,3)", {u"serif", u"'Times, New'", u"rgb(1, 2,3)"}, true},
        {u"a, 'open, b", {u"a", u"'open, b"}, false},
        {u"f(a, (b), c", {u"f(a, (b), c"}, false},
        {u"x(\"q)\"), y", {u"x(\"q)\")", u"y"}, true},
        {u" \r\n\t ", {}, true},
        {u"", {}, true},
        {u"a ,,b", {u"a ", u"b"}, true},
        {u"ab\0cd"sv, {u"ab"}, true},
    };
    for (const auto& c : cases) {
        TQXStringList list;
        EXPECT_EQ(list.ExtractFrom(comma, blank, c.content, paren), c.closed)
            << std::string(c.content.begin(), c.content.end());
        std::vector<std::u16string> got;
        for (int i = 0; i < list.Count(); ++i)
            got.push_back(list.GetUnicodeString(i));
        EXPECT_EQ(got, c.entries);
    }

    // Other brackets close by their partners; a bracket that is not an opening one is plain text.
    TQXStringList list;
    EXPECT_TRUE(list.ExtractFrom(QXAnsiCharSet(" "), {}, u"a[b c] <d e> {f g}", QXAnsiCharSet("[<{")));
    ASSERT_EQ(list.Count(), 3);
    EXPECT_EQ(list.GetUnicodeString(0), u"a[b c]");
    EXPECT_EQ(list.GetUnicodeString(1), u"<d e>");
    EXPECT_EQ(list.GetUnicodeString(2), u"{f g}");

    // The end of the text ends the last entry whatever the sets hold.
    TQXStringList odd;
    // One set serves as separators, blanks and brackets. That a(b remains one unclosed entry shows
    // that the bracket role of ( wins over its role as a separator.
    auto withZero = QXAnsiCharSet(fw::ByteView("(\0", 2));
    EXPECT_FALSE(odd.ExtractFrom(withZero, withZero, u"a(b", withZero));
    ASSERT_EQ(odd.Count(), 1);
    EXPECT_EQ(odd.GetUnicodeString(0), u"a(b");
}

TEST(QXStringList, TrimsAndKeepsIntegers)
{
    TQXStringList list;
    list.AddUnicodeStringWithInt(u"  color = red \t", 42);
    list.AddUnicodeString(u"width=3");
    // Takes blanks from both ends but leaves those around the equals sign, and the integer stays
    // with its entry.
    list.TrimAllItems();
    EXPECT_EQ(list.GetUnicodeString(0), u"color = red");
    EXPECT_EQ(list.GetIntObject(0), 42);
    EXPECT_EQ(list.GetUnicodeValue(u"width"), u"3");
    EXPECT_EQ(list.IndexOfUnicodeName(u"width"), 1);
    EXPECT_EQ(list.GetUnicodeName(1), u"width");
}
