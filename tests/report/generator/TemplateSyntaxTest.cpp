// The template syntax: how fields are found and escaped, how a body divides into items, type words and
// formats, and the small string routines beside them.

#include "report/generator/fmxQXReportGenerator.h"
#include "report/generator/fmxQXReportStartup.h"

#include <gtest/gtest.h>

namespace tabulon {
namespace {

/// The fields of a text, each as "[literal]{body}", and the literal after the last one.
std::u16string Scan(std::u16string_view text)
{
    std::u16string out;
    TQXScannedField field;
    std::size_t from = 0;
    // The scan fills Literal even when it finds no further field, and the return below relies on
    // that: for "a{Name}b" the call that returns false still leaves "b". End has to become the
    // next start, or the same field would be found again.
    while (QXScanField(text, from, field)) {
        out += u"[" + field.Literal + u"]{" + field.Body + u"}";
        from = field.End;
    }
    return out + u"[" + field.Literal + u"]";
}

struct ScanCase {
    std::u16string_view Text;
    std::u16string_view Expected;
};

// Doubled braces work differently on the two sides. In a literal "{{" gives "{" but "}}" stays as
// two characters; in a body "}}" gives one "}", so "{a}}b}" has the body "a}b". That is why
// "x{a}}" never closes: its two closing braces are one escaped brace, and the whole text becomes a
// literal. In "{{{x}" the first two braces are the escape and the third opens the field.
constexpr ScanCase scanCases[] = {
    {u"a{Name}b", u"[a]{Name}[b]"},
    {u"{{Name}", u"[{Name}]"},
    {u"{{Name}}", u"[{Name}}]"},
    {u"{a}}b}", u"[]{a}b}[]"},
    {u"{a}{b}", u"[]{a}[]{b}[]"},
    {u"ab{", u"[ab{]"},
    {u"a{b", u"[a{b]"},
    {u"x{a}}", u"[x{a}]"},
    {u"}}", u"[}}]"},
    {u"{{{x}", u"[{]{x}[]"},
};

TEST(TemplateSyntax, FieldsAreScannedWithTheirEscapes)
{
    for (const ScanCase& c : scanCases)
        EXPECT_EQ(Scan(c.Text), c.Expected) << std::string(c.Text.begin(), c.Text.end());
}

TEST(TemplateSyntax, ItemsOfABodyAreWordsOrSingleQuotedTexts)
{
    // ExtractNextItem cuts the item off the front of s, so both halves of the split are checked
    // after a call. Leading blanks are skipped, and a doubled quote inside the quotes gives one.
    fw::UnicodeString s = u"  'it''s here' rest";
    fw::UnicodeString item;
    ExtractNextItem(s, item);
    EXPECT_EQ(item, u"it's here");
    EXPECT_EQ(s, u" rest") << "the rest after a quoted item keeps its blank";

    s = u"Price  int";
    ExtractNextItem(s, item);
    EXPECT_EQ(item, u"Price");
    EXPECT_EQ(s, u" int") << "exactly one space is consumed";

    // A quote that is never closed takes everything up to the end of the text.
    s = u"'open";
    ExtractNextItem(s, item);
    EXPECT_EQ(item, u"open");
    EXPECT_EQ(s, u"");

    s = u"alone";
    ExtractNextItem(s, item);
    EXPECT_EQ(item, u"alone");
    EXPECT_EQ(s, u"");
}

struct TypeAndFormatCase {
    std::u16string_view Rest;
    bool Valid;
    std::u16string_view Type;
    std::u16string_view Format;
};

// A refused text still gives its type: "int 0.00" fails because the format is not quoted, yet Type
// is int. One quote mark cannot both open and close a format. Just the outer pair is removed, so
// quotes inside a format need no doubling.
constexpr TypeAndFormatCase typeAndFormatCases[] = {
    {u"float \"0.00\"", true, u"float", u"0.00"},
    {u"\"dd mm yyyy\"", true, u"", u"dd mm yyyy"},
    {u"int 0.00", false, u"int", u""},
    {u"date", true, u"date", u""},
    {u"", true, u"", u""},
    {u"text \"", false, u"text", u""},
    {u"text \"a\"b\"\"", true, u"text", u"a\"b\""},
};

TEST(TemplateSyntax, TheRestOfABodyGivesATypeAndAQuotedFormat)
{
    for (const TypeAndFormatCase& c : typeAndFormatCases) {
        fw::UnicodeString rest(c.Rest);
        fw::UnicodeString type, format;
        EXPECT_EQ(TCustomQXReportGenerator::DoExtractTypeAndFormat(rest, type, format), c.Valid)
            << std::string(c.Rest.begin(), c.Rest.end());
        EXPECT_EQ(type, c.Type);
        EXPECT_EQ(format, c.Format);
    }
}

/// A field object that gives nothing; it only needs to be found.
class TNoFieldObject : public TQXReportCustomFieldObject {
public:
    // The lookup test below expects qxrftUnknown for this object's word, so a lookup that asked
    // the object for its type would show up there as qxrftText.
    TQXReportFieldType GetFieldType(fw::UnicodeView, TQXReportFieldType, bool) override { return qxrftText; }
    bool GetValue(fw::UnicodeView, fw::UnicodeString&, fw::Variant&, fw::Owned<fw::TStream>&, int&,
        std::unique_ptr<TQXFieldObjectData>&, bool) override
    {
        return false;
    }
};

TEST(TemplateSyntax, TypeWordsIgnoreCaseAndFallBackToFieldObjects)
{
    QXReportStartup();
    TNoFieldObject fieldObject;
    // The manager is handed the address of a local, so the object must be unregistered again
    // before the test returns.
    ASSERT_TRUE(QXReportPluginManager().RegisterFieldObject(u"Plain", &fieldObject));
    TQXReportFieldType type = qxrftUnknown;
    TQXReportCustomFieldObject* object = nullptr;
    EXPECT_TRUE(GetFieldType(u"IMAGE", u"qxf", type, object));
    EXPECT_EQ(type, qxrftGraphic);
    EXPECT_TRUE(GetFieldType(u"Native", u"native", type, object));
    EXPECT_EQ(type, qxrftQXF) << "the generator's own word for the native format";
    EXPECT_TRUE(GetFieldType(u"QXF", u"native", type, object));
    EXPECT_EQ(type, qxrftQXF);
    // Both output arguments still hold the results of the call before, so qxrftUnknown here shows
    // that the lookup overwrites the type when a field object matches.
    EXPECT_TRUE(GetFieldType(u"plain", u"qxf", type, object));
    EXPECT_EQ(object, &fieldObject);
    EXPECT_EQ(type, qxrftUnknown);
    EXPECT_TRUE(QXReportPluginManager().UnRegisterFieldObject(u"Plain", &fieldObject));
    // The object pointer was set by the successful lookup above; a failed one has to clear it, or
    // the caller would go on with a stale object.
    EXPECT_FALSE(GetFieldType(u"nosuchtype", u"qxf", type, object));
    EXPECT_EQ(object, nullptr);

    EXPECT_EQ(GetCommandId(u"listreset"), qxrcListReset);
    EXPECT_EQ(GetCommandId(u"If"), qxrcUnknown) << "command words are looked up lower-cased by the caller";
    EXPECT_EQ(QXReportFieldTypeName(qxrftMilliseconds), u"mseconds");
}

TEST(TemplateSyntax, StringRoutines)
{
    EXPECT_EQ(ExtractSubstrings(u"a;;b", u';'), (TQXReportStringArray{u"a", u"", u"b"}));
    // An empty text has no parts at all, while a lone separator has an empty part on either side.
    EXPECT_EQ(ExtractSubstrings(u"", u';'), TQXReportStringArray{});
    EXPECT_EQ(ExtractSubstrings(u";", u';'), (TQXReportStringArray{u"", u""}));
    EXPECT_FALSE(IsSingleCharString(u"", u'^'));
    EXPECT_TRUE(IsSingleCharString(u"^^^", u'^'));
    EXPECT_FALSE(IsSingleCharString(u"^a", u'^'));

    // For a literal just the opening braces are doubled. The second routine instead doubles the
    // closing brace, which would end a field's body, and the double quote.
    EXPECT_EQ(TCustomQXReportGenerator::EscapeDataQuery(u"{a}{{"), u"{{a}{{{{");
    EXPECT_EQ(TCustomQXReportGenerator::EscapeDataQueryForQueryFunction(u"x}\"y"), u"x}}\"\"y");
    // An escaped text comes out of field scanning as it went in.
    EXPECT_EQ(Scan(TCustomQXReportGenerator::EscapeDataQuery(u"{Name} and {{x}")), u"[{Name} and {{x}]");

    // The ten digits fill the ten 0 places in order; the parentheses, the blank and the hyphen
    // come from the mask.
    EXPECT_EQ(FormatMaskText(u"(000) 000-0000;0; ", u"5551234567"), u"(555) 123-4567");
}

} // namespace
} // namespace tabulon
