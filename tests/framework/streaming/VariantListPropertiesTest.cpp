// Variant and string-list properties: their stream entries among the other published properties, their
// text forms and values for the designer and for undo by name, their defaults and comparisons.

#include "Fixtures.h"

#include "framework/core/fwStringList.h"
#include "framework/core/fwVariant.h"

#include <gtest/gtest.h>

#include <array>
#include <bit>

using namespace fwtest;

namespace {

/// A variant with a default, a variant without one, a list with a setter and two lists in slots that
/// are made only when set.
class TNotes : public fw::TComponent {
    FW_CLASS(TNotes, fw::TComponent)

public:
    using TComponent::TComponent;
    // The order of the calls is the order of the entries in a written stream. First and Second
    // share one getter and setter and differ in the index, the last argument, which is handed on
    // to both.
    static void Publish(fw::Properties<TNotes>& table)
    {
        table.Add("Count", &TNotes::Count).Default(0);
        table.Add("Value", &TNotes::Value);
        table.Add("Lines", &TNotes::Lines, &TNotes::SetLines);
        table.Add("First", &TNotes::Slot, &TNotes::SetSlot, 0);
        table.Add("Second", &TNotes::Slot, &TNotes::SetSlot, 1);
        table.Add("Limit", &TNotes::Limit).Default(fw::Variant(10));
        table.Add("Caption", &TNotes::Caption);
    }

    int Count = 0;
    fw::Variant Value;
    // Equals the default given in Publish, in value and in kind. If the two came apart, a fresh
    // component would write a Limit entry.
    fw::Variant Limit = 10;
    fw::UnicodeString Caption;
    int SetLinesCalls = 0;

    // Gives out the list itself, still owned by the component. Lines added through this pointer do
    // not pass SetLines and are not counted.
    fw::TStringList* Lines() const { return FLines.get(); }
    // Copies the lines into the existing list instead of taking over the one given, so pointers
    // from Lines() stay valid and the caller keeps its own list.
    void SetLines(const fw::TStringList* value)
    {
        ++SetLinesCalls;
        FLines->Assign(*value);
    }
    // Null until SetSlot has been called for the index; index has to be 0 or 1.
    fw::TStringList* Slot(int index) const { return FSlots[std::size_t(index)].get(); }
    void SetSlot(int index, const fw::TStringList* value)
    {
        // A reference, so that the list made below lands in the array. Later calls reuse that list
        // and replace its lines.
        auto& slot = FSlots[std::size_t(index)];
        if (!slot)
            slot = fw::Make<fw::TStringList>();
        slot->Assign(*value);
    }

private:
    fw::Owned<fw::TStringList> FLines = fw::Make<fw::TStringList>();
    std::array<fw::Owned<fw::TStringList>, 2> FSlots;
};

std::string Bytes(TNotes& notes)
{
    fw::TMemoryStream stream;
    fw::WriteComponent(stream, notes);
    return Content(stream);
}

// The stream is rewound between filling and reading. No class needs to be registered, because the
// root is supplied and there are no children.
fw::Owned<TNotes> Read(const std::string& bytes)
{
    fw::TMemoryStream stream;
    stream.WriteBuffer(bytes.data(), std::int64_t(bytes.size()));
    stream.SetPosition(0);
    auto notes = fw::Make<TNotes>(nullptr);
    fw::ReadComponent(stream, *notes);
    return notes;
}

// The two zero bytes end the entries and the empty child list.
std::string Record(const std::string& entries)
{
    return "TPF0" + Name("TNotes") + Name("") + entries + Tag(fw::vaNull) + Tag(fw::vaNull);
}

// The strings follow each other without names or a count, and vaNull ends them.
std::string Lines(std::initializer_list<std::string_view> lines)
{
    std::string out = Tag(fw::vaList);
    for (std::string_view line : lines)
        out += Utf8(line);
    return out + Tag(fw::vaNull);
}

std::string DoubleBytes(double v)
{
    std::string out = Tag(fw::vaDouble);
    // Lowest byte first: 2.5 has the pattern 0x4004000000000000, which gives six zero bytes, then
    // 04, then 40.
    for (int i = 0; i < 8; ++i)
        out += static_cast<char>(std::bit_cast<std::uint64_t>(v) >> (8 * i));
    return out;
}

TEST(VariantListProperties, StreamedInTheirPlaceAndReadThroughTheSetters)
{
    auto notes = fw::Make<TNotes>(nullptr);
    EXPECT_EQ(Bytes(*notes), Record("")) << "unassigned, at the default, no lines, no slot: nothing";

    notes->Count = 3;
    notes->Value = 2.5;
    notes->Lines()->Add(u"a");
    notes->Lines()->Add(u"b");
    fw::TStringList second;
    second.Add(u"x");
    notes->SetSlot(1, &second);
    // Null is a value and gets an entry, unlike an unassigned variant. Its tag is the same zero
    // byte that ends a record; coming after a name, it is read as the value.
    notes->Limit = fw::Variant::Null();
    notes->Caption = u"c";
    const std::string expected
        = Record(Name("Count") + I8(3) + Name("Value") + DoubleBytes(2.5) + Name("Lines") + Lines({"a", "b"})
            + Name("Second") + Lines({"x"}) + Name("Limit") + Tag(fw::vaNull) + Name("Caption") + Utf8("c"));
    EXPECT_EQ(Bytes(*notes), expected);

    auto back = Read(expected);
    EXPECT_EQ(back->Value, fw::Variant(2.5));
    EXPECT_TRUE(back->Limit.IsNull());
    EXPECT_EQ(back->Lines()->CommaText(), u"a,b");
    // The list is read as a whole and handed to the setter once, not line by line.
    EXPECT_EQ(back->SetLinesCalls, 1);
    EXPECT_EQ(back->Slot(0), nullptr) << "a slot that the stream does not name is not made";
    EXPECT_EQ(back->Slot(1)->CommaText(), u"x");
    EXPECT_EQ(back->Caption, u"c");
    EXPECT_EQ(Bytes(*back), expected);

    // Entries are found by name, so a stream that has them in another order reads the same.
    auto reordered
        = Read(Record(Name("Caption") + Utf8("c") + Name("Second") + Lines({"x"}) + Name("Value") + DoubleBytes(2.5)
            + Name("Limit") + Tag(fw::vaNull) + Name("Lines") + Lines({"a", "b"}) + Name("Count") + I8(3)));
    EXPECT_EQ(Bytes(*reordered), expected);
}

TEST(VariantListProperties, EveryVariantKindSurvivesAStream)
{
    // The integers are picked by size: 300 does not fit 8 bits, 70000 does not fit 16 and
    // 5000000000 does not fit 32. The unassigned variant is not among them, as it has no entry.
    const fw::Variant values[]
        = {true, std::int8_t(-5), std::int16_t(300), std::int32_t(70000), std::int64_t(5000000000), 1.5f, 0.1,
            fw::TCurrency{12345}, fw::Variant::FromDateTime(45000.25), fw::Variant(u"caf\u00e9"), fw::Variant::Null()};
    for (const fw::Variant& value : values) {
        auto notes = fw::Make<TNotes>(nullptr);
        notes->Value = value;
        EXPECT_EQ(Read(Bytes(*notes))->Value, value) << fw::EnumName(value.Kind());
    }
}

TEST(VariantListProperties, ItemsAndDamagedListsFail)
{
    // A list entry that holds something other than strings, or never ends, is refused.
    EXPECT_THROW(Read(Record(Name("Lines") + Tag(fw::vaList) + I8(1) + Tag(fw::vaNull))), fw::EReadError);
    // The two zero bytes that Record adds are used up by the list and the entries, so the data
    // runs out where the child list should end.
    EXPECT_THROW(Read(Record(Name("Lines") + Tag(fw::vaList) + Utf8("a"))), fw::EReadError);
    EXPECT_THROW(Read(Record(Name("Lines") + Utf8("a"))), fw::EReadError);
    // A list is not among the values that a variant property accepts.
    EXPECT_THROW(Read(Record(Name("Value") + Tag(fw::vaList) + Tag(fw::vaNull))), fw::EReadError);
}

TEST(VariantListProperties, KindsDefaultsAndComparisons)
{
    const fw::TPropInfo* value = fw::FindProperty(TNotes::StaticClass(), "Value");
    const fw::TPropInfo* limit = fw::FindProperty(TNotes::StaticClass(), "Limit");
    const fw::TPropInfo* lines = fw::FindProperty(TNotes::StaticClass(), "Lines");
    const fw::TPropInfo* first = fw::FindProperty(TNotes::StaticClass(), "First");
    EXPECT_EQ(value->Kind(), fw::pkVariant);
    EXPECT_EQ(value->TypeName(), "Variant");
    EXPECT_EQ(lines->Kind(), fw::pkStringList);
    EXPECT_EQ(first->TypeName(), "TStringList");

    auto a = fw::Make<TNotes>(nullptr);
    auto b = fw::Make<TNotes>(nullptr);
    EXPECT_TRUE(limit->IsDefault(*a));
    // The same number as the default, but held in 64 bits.
    a->Limit = std::int64_t(10);
    EXPECT_FALSE(limit->IsDefault(*a)) << "a default is of its kind";
    EXPECT_FALSE(limit->SameValue(*a, *b));
    EXPECT_TRUE(lines->IsDefault(*a));
    EXPECT_TRUE(first->SameValue(*a, *b));
    // Setting an empty list makes a list in the slot, so from here a has one and b has none.
    fw::TStringList empty;
    a->SetSlot(0, &empty);
    EXPECT_TRUE(first->SameValue(*a, *b)) << "an empty list is the same as none";
    a->Lines()->Add(u"x");
    EXPECT_FALSE(lines->IsDefault(*a));
    EXPECT_FALSE(lines->SameValue(*a, *b));
    b->Lines()->Add(u"x");
    EXPECT_TRUE(lines->SameValue(*a, *b)) << "lists compare by their lines";
}

TEST(VariantListProperties, TextFormsKeepTheVariantsKind)
{
    auto notes = fw::Make<TNotes>(nullptr);
    // The kind held before decides how the text is taken. A number or boolean converts the text to
    // its own kind; a string, a null or an unassigned variant takes it as it stands, so " 7 "
    // keeps its blanks and "12" stays a string. Empty text makes the 2.5 unassigned.
    struct Case {
        fw::Variant before;
        std::u16string text;
        fw::Variant after;
        std::u16string shown; ///< What GetPropText gives afterwards.
    };
    const Case cases[] = {
        {{}, u"abc", fw::Variant(u"abc"), u"abc"},
        {{}, u"12", fw::Variant(u"12"), u"12"},
        {fw::Variant(u"x"), u" 7 ", fw::Variant(u" 7 "), u" 7 "},
        {2.5, u"1.25", 1.25, u"1.25"},
        {std::int32_t(7), u"12", std::int32_t(12), u"12"},
        {true, u"false", false, u"False"},
        {fw::Variant::Null(), u"Null", fw::Variant::Null(), u"Null"},
        {fw::Variant::Null(), u"5", fw::Variant(u"5"), u"5"},
        {2.5, u"", {}, u""},
    };
    for (const Case& c : cases) {
        // Set anew for each case, because the case before leaves a value of its own kind behind.
        notes->Value = c.before;
        fw::SetPropText(*notes, "Value", c.text);
        EXPECT_EQ(notes->Value, c.after) << fw::UnicodeToUtf8(c.text);
        EXPECT_EQ(fw::GetPropText(*notes, "Value"), c.shown);
    }
    notes->Value = std::int32_t(7);
    EXPECT_THROW(fw::SetPropText(*notes, "Value", u"seven"), fw::EConvertError);
    notes->Value = std::int8_t(7);
    // Out of range for the 8 bits of the present kind, whose highest value is 127. The value is
    // not widened, and the failed call leaves the 7 in place.
    EXPECT_THROW(fw::SetPropText(*notes, "Value", u"1000"), fw::EConvertError);
    EXPECT_EQ(notes->Value, fw::Variant(std::int8_t(7)));

    // Both kinds of line break separate lines on the way in; on the way out each line, the last
    // one included, ends with a carriage return and line feed.
    fw::SetPropText(*notes, "Lines", u"a\nb\r\nc");
    EXPECT_EQ(notes->Lines()->CommaText(), u"a,b,c");
    EXPECT_EQ(fw::GetPropText(*notes, "Lines"), u"a\r\nb\r\nc\r\n");
    // An empty slot reads as empty text and is not made by reading; setting text makes it.
    EXPECT_EQ(fw::GetPropText(*notes, "First"), u"");
    fw::SetPropText(*notes, "First", u"one");
    ASSERT_NE(notes->Slot(0), nullptr);
    EXPECT_EQ(notes->Slot(0)->CommaText(), u"one");
}

TEST(VariantListProperties, ValuesForUndoByName)
{
    auto notes = fw::Make<TNotes>(nullptr);
    notes->Value = std::int16_t(300);
    // What an undo record keeps and puts back: the variant with its kind.
    fw::TPropValue old = fw::GetPropValue(*notes, "Value");
    // Unlike SetPropText, this replaces the kind along with the value.
    fw::SetPropValue(*notes, "Value", std::int64_t(5));
    EXPECT_EQ(notes->Value, fw::Variant(std::int64_t(5)));
    fw::SetPropValue(*notes, "Value", fw::UnicodeString(u"5"));
    EXPECT_EQ(notes->Value, fw::Variant(u"5")) << "a string is a text value, not parsed";
    fw::SetPropValue(*notes, "Value", old);
    EXPECT_EQ(notes->Value, fw::Variant(std::int16_t(300)));
    // An empty property value stands for unassigned.
    fw::SetPropValue(*notes, "Value", fw::TPropValue());
    EXPECT_TRUE(notes->Value.IsUnassigned());
    EXPECT_THROW(fw::SetPropValue(*notes, "Value", static_cast<fw::TObject*>(notes.get())), fw::EPropertyError);

    // A list is the object itself; a list given is copied line by line through the setter.
    notes->Lines()->Add(u"kept");
    EXPECT_EQ(std::get<fw::TObject*>(fw::GetPropValue(*notes, "Lines")), notes->Lines());
    // The value of a list property is the live object, which changes along with the component, so
    // the text serves as the copy to go back to.
    const fw::UnicodeString oldText = fw::GetPropText(*notes, "Lines");
    fw::TStringList other;
    other.Add(u"new");
    fw::SetPropValue(*notes, "Lines", static_cast<fw::TObject*>(&other));
    EXPECT_EQ(notes->Lines()->CommaText(), u"new");
    EXPECT_NE(notes->Lines(), &other);
    fw::SetPropText(*notes, "Lines", oldText);
    EXPECT_EQ(notes->Lines()->CommaText(), u"kept");
    // For a list, the empty value clears the lines and leaves the list object in place.
    fw::SetPropValue(*notes, "Lines", fw::TPropValue());
    EXPECT_EQ(notes->Lines()->Count(), 0);
    // The component is an object but not a string list, so it is refused, as is the number below.
    EXPECT_THROW(fw::SetPropValue(*notes, "Lines", static_cast<fw::TObject*>(notes.get())), fw::EPropertyError);
    EXPECT_THROW(fw::SetPropValue(*notes, "Lines", std::int64_t(1)), fw::EPropertyError);
}

} // namespace
