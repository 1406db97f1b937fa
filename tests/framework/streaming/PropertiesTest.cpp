/*
 * Checks published properties as an inspector or an undo record would use them, by class and by
 * name, with no stream involved. The tests start with the tables themselves, their order and
 * kinds, and go on to reading and writing values as text and as typed variants. Bad names and
 * values must raise, and the exception class tells a property problem from text that does not
 * convert. The last tests cover references between components by name and the converters that turn
 * integers into identifiers and back.
 */
#include "Fixtures.h"

#include "framework/streaming/fwIdents.h"

#include <gtest/gtest.h>

using namespace fwtest;

TEST(Properties, TablesListAncestorsFirstInDeclaredOrder)
{
    std::vector<std::string_view> names;
    // The derived class publishes only Separator itself. The three names before it come from
    // TSampleTab.
    for (const fw::TPropInfo* prop : fw::PublishedProperties(TSampleDecimalTab::StaticClass()))
        names.push_back(prop->Name());
    EXPECT_EQ(names, (std::vector<std::string_view>{"Align", "Position", "Leader", "Separator"}));

    auto sample = fw::PublishedProperties(TSample::StaticClass());
    // Must stop the test on failure, since the next lines index the first three entries.
    ASSERT_GE(sample.size(), 3u);
    EXPECT_EQ(sample[0]->Name(), "Name");
    EXPECT_EQ(sample[1]->Name(), "Tag");
    EXPECT_EQ(sample[2]->Name(), "Count");
    EXPECT_TRUE(fw::PublishedProperties(fw::TCollectionItem::StaticClass()).empty());

    // Runs parallel to the expected kinds below, entry by entry, so a new property needs a line in
    // both. The lower-case "count" also shows that the lookup ignores case.
    const fw::TPropInfo* kinds[] = {
        fw::FindProperty(TSample::StaticClass(), "count"),
        fw::FindProperty(TSample::StaticClass(), "Visible"),
        fw::FindProperty(TSample::StaticClass(), "Align"),
        fw::FindProperty(TSample::StaticClass(), "Options"),
        fw::FindProperty(TSample::StaticClass(), "Scale"),
        fw::FindProperty(TSample::StaticClass(), "Caption"),
        fw::FindProperty(TSample::StaticClass(), "Code"),
        fw::FindProperty(TSample::StaticClass(), "Borders"),
        fw::FindProperty(TSample::StaticClass(), "Tabs"),
        fw::FindProperty(TSample::StaticClass(), "Buddy"),
    };
    const fw::TPropKind expected[] = {fw::pkInteger, fw::pkBoolean, fw::pkEnumeration, fw::pkSet, fw::pkFloat,
        fw::pkString, fw::pkAnsiString, fw::pkObject, fw::pkCollection, fw::pkComponent};
    for (std::size_t i = 0; i < std::size(kinds); ++i) {
        // An assertion, because the next line uses the pointer.
        ASSERT_NE(kinds[i], nullptr);
        EXPECT_EQ(kinds[i]->Kind(), expected[i]) << kinds[i]->Name();
    }
    EXPECT_EQ(fw::FindProperty(TSample::StaticClass(), "Nothing"), nullptr);
}

TEST(Properties, TextFormsReadAndWriteThroughTheSetters)
{
    auto sample = fw::Make<TSample>(nullptr);
    auto* tab = static_cast<TSampleTab*>(sample->Tabs()->Add());
    struct Case {
        fw::TObject* object;
        std::string_view path;
        std::u16string text;
        std::u16string shown; ///< What GetPropText gives afterwards.
    };
    // The cases run in order on the same objects, so a later one overwrites an earlier one:
    // Options ends empty and Color ends at 123. The shown text is the normal form, with declared
    // spelling and sets in enumeration order. Scale must print as a float, as 0.1f widened to
    // double would show further digits. 4278190335 is 0xFF0000FF, which is too large for a signed
    // 32-bit integer.
    const Case cases[] = {
        {sample.get(), "COUNT", u"42", u"42"},
        {sample.get(), "Width", u"-7", u"-7"},
        {sample.get(), "Big", u"-9000000000", u"-9000000000"},
        {sample.get(), "Visible", u"false", u"False"},
        {sample.get(), "Align", u"SACENTER", u"saCenter"},
        {sample.get(), "Options", u"[soStrike, soitalic]", u"[soItalic,soStrike]"},
        {sample.get(), "Options", u"[]", u"[]"},
        {sample.get(), "Ratio", u"0.1", u"0.1"},
        {sample.get(), "Scale", u"0.1", u"0.1"},
        {sample.get(), "Caption", u"x y", u"x y"},
        {sample.get(), "Code", u"caf\u00e9", u"caf\u00e9"},
        {sample.get(), "Color", u"clBlue", u"clBlue"},
        {sample.get(), "Color", u"123", u"123"},
        {sample.get(), "Argb", u"4278190335", u"4278190335"},
        {sample.get(), "borders.top", u"False", u"False"},
        {tab, "Position", u"15", u"15"},
    };
    for (const Case& c : cases) {
        fw::SetPropText(*c.object, c.path, c.text);
        EXPECT_EQ(fw::GetPropText(*c.object, c.path), c.shown) << c.path;
    }
    EXPECT_EQ(sample->Count, 42);
    EXPECT_EQ(sample->Options, TSampleOptions{});
    EXPECT_EQ(sample->Color, 123);
    // The text was Unicode, but the property is 8-bit, so the accented letter is stored as the
    // single byte E9.
    EXPECT_EQ(sample->Code, "caf\xE9");
    EXPECT_FALSE(sample->Borders()->Top);
    EXPECT_EQ(tab->Position(), 15);
    // One text assignment means one setter call. Reading the text back must not go through the
    // setter.
    EXPECT_EQ(tab->SetterCalls, 1);
    // An object has no text value of its own, so its class name stands in parentheses.
    EXPECT_EQ(fw::GetPropText(*sample, "Borders"), u"(TSampleBorders)");
}

TEST(Properties, BadNamesAndValuesRaise)
{
    auto sample = fw::Make<TSample>(nullptr);
    EXPECT_THROW(fw::GetPropText(*sample, "Nothing"), fw::EPropertyError);
    EXPECT_THROW(fw::GetPropText(*sample, "Frame.Left"), fw::EPropertyError); // through nil
    // Count exists but is not an object, so the path cannot go on through it.
    EXPECT_THROW(fw::GetPropText(*sample, "Count.Left"), fw::EPropertyError);
    EXPECT_THROW(fw::SetPropText(*sample, "Align", u"saNowhere"), fw::EConvertError);
    EXPECT_THROW(fw::SetPropText(*sample, "Options", u"[soBold,soNothing]"), fw::EConvertError);
    EXPECT_THROW(fw::SetPropText(*sample, "Count", u"12x"), fw::EConvertError);
    EXPECT_THROW(fw::SetPropText(*sample, "Visible", u"yes"), fw::EConvertError);
    // The text is a valid number, but 70000 exceeds the 32767 that a 16-bit field can hold. It is
    // therefore a property error and not a conversion error.
    EXPECT_THROW(fw::SetPropText(*sample, "Width", u"70000"), fw::EPropertyError);
    EXPECT_THROW(fw::SetPropText(*sample, "Borders", u"x"), fw::EPropertyError);
    EXPECT_THROW(fw::SetPropValue(*sample, "Borders", fw::TPropValue(static_cast<fw::TObject*>(nullptr))),
        fw::EPropertyError); // read-only
    // A fraction is refused for an integer property, not rounded.
    EXPECT_THROW(fw::SetPropValue(*sample, "Count", fw::TPropValue(1.5)), fw::EPropertyError);
    // The failed assignment of 70000 has left the default in place.
    EXPECT_EQ(sample->Width, 100);
}

TEST(Properties, ValuesForUndoByName)
{
    auto sample = fw::Make<TSample>(nullptr);
    auto other = fw::Make<TSample>(nullptr);
    // What an undo record keeps and puts back.
    fw::TPropValue old = fw::GetPropValue(*sample, "Options");
    // A set travels as a bit mask with one bit for each ordinal: 0b1010 has bits 1 and 3, which
    // are soItalic and soStrike.
    fw::SetPropValue(*sample, "Options", std::int64_t(0b1010));
    EXPECT_EQ(sample->Options, (TSampleOptions{soItalic, soStrike}));
    fw::SetPropValue(*sample, "Options", old);
    EXPECT_EQ(sample->Options, TSampleOptions{soBold});

    fw::SetPropValue(*sample, "Argb", std::int64_t(-1)); // a colour given as its signed bits
    EXPECT_EQ(sample->Argb, 0xFFFFFFFFu);
    // Reading gives the unsigned value 4294967295, not the -1 that was put in. Code that compares
    // kept values must expect this.
    EXPECT_EQ(std::get<std::int64_t>(fw::GetPropValue(*sample, "Argb")), 0xFFFFFFFF);
    fw::SetPropValue(*sample, "Align", std::int64_t(2));
    EXPECT_EQ(sample->Align, saCenter);
    // The ordinals run from 0 to 2, so 3 names no member.
    EXPECT_THROW(fw::SetPropValue(*sample, "Align", std::int64_t(3)), fw::EPropertyError);
    fw::SetPropValue(*sample, "Visible", false);
    EXPECT_FALSE(std::get<bool>(fw::GetPropValue(*sample, "Visible")));
    fw::SetPropValue(*sample, "Caption", fw::UnicodeString(u"c"));
    fw::SetPropValue(*sample, "Count", fw::UnicodeString(u"8")); // text for a number
    EXPECT_EQ(sample->Count, 8);
    fw::SetPropValue(*sample, "Buddy", static_cast<fw::TObject*>(other.get()));
    EXPECT_EQ(sample->Buddy(), other.get());
    // An object is the right kind of value here, but a collection is not a TSample.
    EXPECT_THROW(fw::SetPropValue(*sample, "Buddy", static_cast<fw::TObject*>(sample->Tabs())), fw::EInvalidCast);
    EXPECT_EQ(std::get<fw::TObject*>(fw::GetPropValue(*sample, "Tabs")), sample->Tabs());
}

TEST(Properties, ComponentReferencesByName)
{
    auto form = fw::Make<TSample>(nullptr);
    form->SetName(u"Form");
    // The form owns a and b, so the plain pointers hold as long as the form does.
    auto* a = fw::MakeComponent<TSample>(*form);
    a->SetName(u"A");
    auto* b = fw::MakeComponent<TSample>(*form);
    b->SetName(u"B");
    // The name is matched without regard to case, and reading gives the component's own spelling.
    // Empty text clears the reference, while an unknown name raises.
    fw::SetPropText(*a, "Buddy", u"b");
    EXPECT_EQ(a->Buddy(), b);
    EXPECT_EQ(fw::GetPropText(*a, "Buddy"), u"B");
    EXPECT_THROW(fw::SetPropText(*a, "Buddy", u"Nobody"), fw::EConvertError);
    fw::SetPropText(*a, "Buddy", u"");
    EXPECT_EQ(a->Buddy(), nullptr);
}

TEST(Properties, IdentifierConverters)
{
    std::string ident;
    std::int32_t value = 0;
    // Red is in the lowest byte of the number, so 0x0000FF is red and not blue.
    EXPECT_TRUE(fw::IntToIdent("TColor", 0x0000FF, ident));
    EXPECT_EQ(ident, "clRed");
    EXPECT_TRUE(fw::IdentToInt("TColor", "clwindow", value));
    // The constant has its top bit set, so it needs the cast to compare with a signed 32-bit
    // value.
    EXPECT_EQ(value, static_cast<std::int32_t>(0xFF000005));
    EXPECT_TRUE(fw::IdentToInt("TColor", "clNone", value));
    EXPECT_EQ(value, 0x1FFFFFFF);
    // A value without a name returns false, which is how Color comes to show "123" as a plain
    // number in the text forms.
    EXPECT_FALSE(fw::IntToIdent("TColor", 0x123456, ident));
    EXPECT_TRUE(fw::IntToIdent("TCursor", -21, ident));
    EXPECT_EQ(ident, "crHandPoint");
    EXPECT_TRUE(fw::IntToIdent("TFontCharset", 204, ident));
    EXPECT_EQ(ident, "RUSSIAN_CHARSET");
    // Identifiers are found in any letter case.
    EXPECT_TRUE(fw::IdentToInt("TFontCharset", "oem_charset", value));
    EXPECT_EQ(value, 255);
    EXPECT_FALSE(fw::IntToIdent("TFontCharset", 3, ident));

    // A type of the application's, registered, replaced, then gone again.
    static constexpr fw::TIdentMapEntry charsets[] = {{0, "ANSI_CHARSET"}, {204, "RUSSIAN_CHARSET"}};
    // The lambdas have no captures and can use charsets only because it is static. It also
    // outlives the call that registers them.
    fw::RegisterIntegerConsts(
        "TSampleCharset", [](std::string_view i, std::int32_t& v) { return fw::IdentToInt(i, v, charsets); },
        [](std::int32_t v, std::string& i) { return fw::IntToIdent(v, i, charsets); });
    EXPECT_TRUE(fw::IntToIdent("TSampleCharset", 204, ident));
    EXPECT_EQ(ident, "RUSSIAN_CHARSET");
    // The registration is shared beyond this test, so it is taken back here, and the lookup after
    // it must fail.
    fw::UnregisterIntegerConsts("TSampleCharset");
    EXPECT_FALSE(fw::IntToIdent("TSampleCharset", 204, ident));
    EXPECT_FALSE(fw::IdentToInt("TNoSuchType", "x", value));
}
