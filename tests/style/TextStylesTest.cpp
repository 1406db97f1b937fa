/*
 * Checks the text styles of a style sheet: defaults, copying, comparison, unit conversion,
 * streaming and the finders of the collection. A test builds a sheet with NewSheet or
 * SheetWithStyle, changes styles in place through the references the collection hands out, and
 * checks what the calls return. The streaming tests turn a collection into bytes with
 * WriteTextStyles, search or edit those bytes, and load them with ReadTextStyles. Many tests rely
 * on the six default styles and their indexes, such as 1 for the bold blue heading and 4 for the
 * first jump style. The switch FolianCompareStyleNames is shared by all tests, so the one that
 * turns it on turns it off again.
 */
#include "style/fmxQXStyle.h"

#include "foundation/fmxQXStr.h"
#include "framework/core/fwStream.h"
#include "framework/streaming/fwFiler.h"

#include <gtest/gtest.h>

using namespace folian;

namespace {

fw::Owned<TQXStyle> NewSheet()
{
    return fw::Make<TQXStyle>(nullptr);
}

/// The text styles of `from`, written as a component-stream collection value.
fw::RawByteString WriteTextStyles(TQXStyle& from)
{
    fw::TMemoryStream stream;
    fw::TWriter writer(stream);
    writer.WriteCollection(*from.TextStyles());
    return fw::RawByteString(stream.View());
}

// Reading replaces what the collection held. Some tests read a one-item stream into a new sheet
// with six styles and then expect the item at index 0, or a count of 1.
void ReadTextStyles(const fw::RawByteString& bytes, TQXStyle& into)
{
    fw::TMemoryStream stream;
    stream.WriteBytes(bytes);
    // Writing leaves the position at the end of the bytes, so the reader would find nothing
    // without this step back.
    stream.SetPosition(0);
    fw::TReader reader(stream);
    reader.ReadCollection(*into.TextStyles());
}

/// True when the bytes hold the property name as the stream writes it (a length byte, the name).
bool HasName(const fw::RawByteString& bytes, std::string_view name)
{
    // The length byte keeps a name from matching inside a longer one: "Size" is searched as the
    // byte 4 and the name, while "SizeDouble" is stored with the byte 10 in front.
    std::string entry(1, char(name.size()));
    entry += name;
    return bytes.find(entry) != std::string::npos;
}

/// A sheet with one style of the given half-point size and colour after the defaults.
fw::Owned<TQXStyle> SheetWithStyle(float sizeDouble, fw::TAlphaColor color = 0xFF000000)
{
    auto sheet = NewSheet();
    // With the six defaults gone, the added style is item 0, which is where the callers look for
    // it.
    sheet->TextStyles()->Clear();
    TFontInfo* style = sheet->TextStyles()->Add();
    // Sizes are kept in half points, so 20 here means 10 points.
    style->SizeDouble = sizeDouble;
    style->Color = color;
    return sheet;
}

} // namespace

TEST(TextStyles, NewSheetHasSixStylesAndAWhiteOnRedSubstitute)
{
    auto sheet = NewSheet();
    TFontInfos& styles = *sheet->TextStyles();
    // A fatal check, because the loop below reads items 0 to 5 and an index out of range would
    // give the substitute style instead of failing.
    ASSERT_EQ(styles.Count(), 6);
    struct Expected {
        std::u16string_view Name;
        fw::TFontStyles Style;
        fw::TAlphaColor Color;
        bool Jump;
    };
    // Colours are written with the alpha byte first, so 0xFF0000FF is opaque blue and 0xFF000080 a
    // darker opaque blue.
    const Expected expected[] = {{u"Normal text", {}, 0xFF000000, false}, {u"Heading", fw::fsBold, 0xFF0000FF, false},
        {u"Subheading", fw::fsBold, 0xFF000080, false}, {u"Keywords", fw::fsItalic, 0xFF800000, false},
        {u"Jump 1", fw::fsUnderline, 0xFF008000, true}, {u"Jump 2", fw::fsUnderline, 0xFF008000, true}};
    for (int i = 0; i < 6; ++i) {
        const TFontInfo& s = *styles.Items(i);
        EXPECT_EQ(s.StyleName, expected[i].Name) << i;
        EXPECT_EQ(s.Style, expected[i].Style) << i;
        EXPECT_EQ(s.Color, expected[i].Color) << i;
        EXPECT_EQ(s.Jump, expected[i].Jump) << i;
        EXPECT_EQ(s.FontName, u"Arial");
        EXPECT_FLOAT_EQ(s.Size(), 10);
        EXPECT_EQ(s.BackColor, 0u);
    }
    // CalculateModifiedProperties2 compares a style with the defaults of a new one, so an empty
    // set means that style 0 differs from them in nothing.
    EXPECT_TRUE(styles.Items(0)->CalculateModifiedProperties2(QXAllFontInfoProperties).IsEmpty());

    // The substitute copies style 0 as it is at the first bad index, and stays that object.
    styles.Items(0)->SetSize(14);
    // This must come before the first bad index, since asking for Items(-1) is what brings the
    // substitute into being.
    EXPECT_FALSE(styles.InvalidItemExists());
    TFontInfo* substitute = styles.Items(-1);
    EXPECT_EQ(styles.Items(6), substitute);
    EXPECT_EQ(substitute->Color, 0xFFFFFFFFu);
    EXPECT_EQ(substitute->BackColor, 0xFFFF0000u);
    EXPECT_FLOAT_EQ(substitute->Size(), 14);
    EXPECT_EQ(substitute->GetQXStyle(), sheet.get());
    // The substitute took its 14 points when it was made. Style 0 going to 8 points afterwards
    // does not reach it.
    styles.Items(0)->SetSize(8);
    EXPECT_FLOAT_EQ(styles.Items(100)->Size(), 14);

    // SetInvalidItem copies into the substitute; the substitute itself changes nothing.
    styles.SetInvalidItem(*styles.Items(1));
    EXPECT_TRUE(substitute->Style.Has(fw::fsBold));
    // Passing the substitute to its own setter must neither replace nor lose the object, so a bad
    // index still gives the same pointer.
    styles.SetInvalidItem(*substitute);
    EXPECT_EQ(styles.Items(-5), substitute);

    // On an empty collection the substitute has the defaults, white on red.
    auto empty = NewSheet();
    empty->TextStyles()->Clear();
    // The collection has no items, so even index 0 is out of range and there is no style 0 to copy
    // from.
    const TFontInfo& blank = *empty->TextStyles()->Items(0);
    EXPECT_EQ(blank.Color, 0xFFFFFFFFu);
    EXPECT_EQ(blank.BackColor, 0xFFFF0000u);
    EXPECT_EQ(blank.FontName, u"Arial");
    EXPECT_FALSE(blank.Style.Has(fw::fsBold));
}

TEST(TextStyles, AssignResetAndFrameworkFonts)
{
    auto sheet = NewSheet();
    TFontInfos& styles = *sheet->TextStyles();
    TFontInfo& a = *styles.Items(4);
    a.StyleTemplateId = 7;
    a.ParaStyleTemplateId = 8;
    a.NextStyleNo = 2;
    a.ModifiedProperties = {qxfiColor};
    a.HoverColor = 0xFF112233;
    a.UnderlineType = qxutDashed;
    a.CharSpacing = 3;
    TFontInfo& b = *styles.Items(0);
    b.Unicode = false;
    b.Assign(&a);
    // The empty set means that no property is ignored in the comparison.
    EXPECT_TRUE(b.IsEqual(a, {}));
    EXPECT_EQ(b.StyleName, u"Jump 1");
    EXPECT_EQ(b.ModifiedProperties, TQXFontInfoProperties{qxfiColor});
    EXPECT_FALSE(b.Unicode); // never copied

    // Reset returns the formatting to the defaults but keeps what identifies the style: its name,
    // both template ids and the set of modified properties. The checks below cover both halves,
    // with Jump and NextStyleNo on the side that is reset.
    b.Reset();
    EXPECT_EQ(b.StyleName, u"Jump 1");
    EXPECT_EQ(b.StyleTemplateId, 7);
    EXPECT_EQ(b.ParaStyleTemplateId, 8);
    EXPECT_EQ(b.ModifiedProperties, TQXFontInfoProperties{qxfiColor});
    EXPECT_FALSE(b.Jump);
    EXPECT_EQ(b.NextStyleNo, -1);
    EXPECT_TRUE(b.CalculateModifiedProperties2(QXAllFontInfoProperties).IsEmpty());

    fw::TFont font(u"Courier New", 12, {fw::fsItalic});
    // A framework font carries no colour, so this green must still be there after the assignment.
    b.Color = 0xFF00FF00;
    b.Assign(font);
    // Twelve points are stored as 24 half points.
    EXPECT_FLOAT_EQ(b.SizeDouble, 24);
    EXPECT_EQ(b.FontName, u"Courier New");
    EXPECT_EQ(b.Style, fw::TFontStyles{fw::fsItalic});
    EXPECT_EQ(b.Color, 0xFF00FF00u);
    fw::TFont out;
    b.AssignToFont(out);
    // The framework font gets 16 for a style of 12 points, which is 12 * 96 / 72.
    EXPECT_FLOAT_EQ(out.Size(), 16);
    EXPECT_EQ(out.Family(), u"Courier New");

    // Unlike the framework font above, this class brings a colour and a charset, and both are
    // copied.
    TQXFont marker(u"Symbol", 9, {fw::fsBold}, 0xFF0000FF);
    marker.Charset = 2;
    b.Assign(&marker);
    EXPECT_EQ(b.FontName, u"Symbol");
    EXPECT_FLOAT_EQ(b.SizeDouble, 18);
    EXPECT_EQ(b.Color, 0xFF0000FFu);
    EXPECT_EQ(b.Charset, 2);
    EXPECT_TRUE(b.IsSymbolCharset());

    // Assign accepts any persistent object at compile time, so a class it cannot copy from is
    // turned down at run time with an exception.
    TQXUnitsRect unrelated;
    EXPECT_THROW(b.Assign(&unrelated), fw::Exception);
}

TEST(TextStyles, AssignSelectedPropertiesCopiesMembersAlone)
{
    auto sheet = NewSheet();
    TFontInfo& target = *sheet->TextStyles()->Items(0);
    TFontInfo& source = *sheet->TextStyles()->Items(1); // bold, blue
    source.Style.Include(fw::fsStrikeOut);
    source.Options = {qxteoDocXInRunCode};
    target.Style = {fw::fsItalic, fw::fsUnderline};
    target.Options = {qxteoDocXCode, qxteoHidden};
    // Bold and underline are selected, so the target gains bold and loses underline, as the source
    // has none. Italic stays because it is not selected, and for the same reason the source's
    // strike-out is not taken over. The one member qxfiDocXCode covers two options: the target's
    // qxteoDocXCode gives way to the source's qxteoDocXInRunCode, while qxteoHidden is left alone.
    target.AssignSelectedProperties(source, {qxfiBold, qxfiUnderline, qxfiDocXCode, qxfiJump, qxfiNextStyleNo});
    EXPECT_EQ(target.Style, (fw::TFontStyles{fw::fsBold, fw::fsItalic}));
    EXPECT_EQ(target.Options, (TQXTextOptions{qxteoDocXInRunCode, qxteoHidden}));
    EXPECT_EQ(target.Color, 0xFF000000u);
    target.AssignSelectedProperties(source, {qxfiColor, qxfiSize});
    EXPECT_EQ(target.Color, source.Color);
}

TEST(TextStyles, EqualityTests)
{
    auto sheet = NewSheet();
    TFontInfo& a = *sheet->TextStyles()->Items(0);
    // AddTextStyle returns the index of the new style, not the style itself.
    TFontInfo& b = *sheet->TextStyles()->Items(sheet->AddTextStyle());
    b.StyleName = u"Other";
    struct Case {
        const char* What;
        // The lambdas capture nothing, so they convert to plain function pointers and the table
        // needs no heavier type.
        void (*Change)(TFontInfo&);
        bool IsEqual; ///< Nothing ignored.
        bool IsSimpleEqual;
    };
    // The two tests disagree in two rows. The highlightable option is overlooked by IsEqual but
    // counts for IsSimpleEqual, and the base style number is the other way round. A new property
    // needs a decision for both columns.
    const Case cases[] = {
        {"font-name case", [](TFontInfo& s) { s.FontName = u"ARIAL"; }, true, true},
        {"full case folding", [](TFontInfo& s) { s.FontName = u"Stra\u00DFe"; }, false, false},
        {"highlightable", [](TFontInfo& s) { s.Options.Include(qxteHighlightable); }, true, false},
        {"template id", [](TFontInfo& s) { s.StyleTemplateId = 5; }, false, false},
        {"paragraph template id", [](TFontInfo& s) { s.ParaStyleTemplateId = 5; }, false, false},
        {"base style", [](TFontInfo& s) { s.BaseStyleNo = 0; }, false, true},
        {"next style", [](TFontInfo& s) { s.NextStyleNo = 0; }, false, false},
        {"hover underline colour", [](TFontInfo& s) { s.HoverUnderlineColor = 1; }, false, false},
        {"size", [](TFontInfo& s) { s.SizeDouble = 20.5; }, false, false},
    };
    for (const Case& c : cases) {
        // Undoes the change of the previous row, so that each row is judged by its own change
        // alone.
        b.Assign(&a);
        b.StyleName = u"Other";
        c.Change(b);
        EXPECT_EQ(a.IsEqual(b, {}), c.IsEqual) << c.What;
        EXPECT_EQ(a.IsSimpleEqual(b, false, false), c.IsSimpleEqual) << c.What;
    }

    b.Assign(&a);
    // The sharp s folds to two letters, so the six characters here equal the seven of STRASSE. A
    // comparison letter by letter, or of the lengths first, would fail this.
    a.FontName = u"Stra\u00DFe";
    b.FontName = u"STRASSE"; // equal by full case folding
    EXPECT_TRUE(a.IsEqual(b, {}));
    b.FontName = u"Strasse2";
    EXPECT_FALSE(a.IsEqual(b, {}));
    EXPECT_TRUE(a.IsEqual(b, {qxfiFontName}));

    // The two DOCX options count as one property.
    b.Assign(&a);
    a.Options = {qxteoDocXCode};
    b.Options = {qxteoDocXInRunCode};
    EXPECT_FALSE(a.IsEqual(b, {}));
    EXPECT_TRUE(a.IsEqual(b, {qxfiDocXCode}));

    // A template id always counts, whatever is ignored.
    b.Assign(&a);
    b.StyleTemplateId = 3;
    EXPECT_FALSE(a.IsEqual(b, QXAllFontInfoProperties));

    // Style names count only while the switch is on.
    b.Assign(&a);
    b.StyleName = u"Other";
    EXPECT_TRUE(a.IsEqual(b, {}));
    // The switch is global. The checks while it is on are EXPECTs, so a failure does not leave the
    // test before the line that turns it off, and later tests do not run with names compared.
    FolianCompareStyleNames = true;
    EXPECT_FALSE(a.IsEqual(b, {}));
    EXPECT_FALSE(a.IsSimpleEqual(b, false, false));
    FolianCompareStyleNames = false;

    // Only text styles compare equal.
    EXPECT_FALSE(a.IsSimpleEqual(*sheet->ParaStyles()->InfoItems(0), false, false));
}

TEST(TextStyles, IsSimpleEqualExDropsAForwardReference)
{
    auto sheet = NewSheet();
    TFontInfo& target = *sheet->TextStyles()->Items(0);
    TFontInfo& incoming = *sheet->TextStyles()->Items(sheet->AddTextStyle());
    TQXIntegerList mapping;
    // The list is indexed by the style number of the incoming sheet and holds the number in the
    // target sheet. Its single entry maps style 0 to 4.
    mapping.Add(4);
    target.NextStyleNo = 4;
    incoming.NextStyleNo = 0; // mapped to 4
    EXPECT_TRUE(target.IsSimpleEqualEx(incoming, mapping));
    target.NextStyleNo = 3;
    EXPECT_FALSE(target.IsSimpleEqualEx(incoming, mapping));
    incoming.NextStyleNo = 5; // beyond the mapping: reset, then equal
    // The call writes to its argument: index 5 is past the one entry, so the incoming reference
    // becomes -1. The styles then count as equal although the target still refers to style 3.
    EXPECT_TRUE(target.IsSimpleEqualEx(incoming, mapping));
    EXPECT_EQ(incoming.NextStyleNo, -1);
}

TEST(TextStyles, ModifiedProperties)
{
    auto sheet = NewSheet();
    TFontInfo& a = *sheet->TextStyles()->Items(0);
    TFontInfo& b = *sheet->TextStyles()->Items(4);
    // Font names compare ignoring ASCII case; a differing DOCX option sets the one member.
    a.FontName = u"TIMES";
    b.FontName = u"times";
    a.Options = {qxteoDocXInRunCode};
    // The result names what differs between the two styles, limited to the properties in the
    // second argument. Style 4 is underlined, green and a jump, and the DOCX option is set in one
    // style only. The font names differ in case alone and stay out.
    EXPECT_EQ(a.CalculateModifiedProperties(b, QXAllFontInfoProperties),
        (TQXFontInfoProperties{qxfiUnderline, qxfiColor, qxfiJump, qxfiDocXCode}));
    EXPECT_EQ(a.CalculateModifiedProperties(b, {qxfiColor, qxfiFontName}), TQXFontInfoProperties{qxfiColor});
    // Here the other side is the defaults, so the font name counts, since "times" is not Arial.
    // The DOCX option is gone, as it was set in the other style.
    EXPECT_EQ(b.CalculateModifiedProperties2(QXAllFontInfoProperties),
        (TQXFontInfoProperties{qxfiFontName, qxfiUnderline, qxfiColor, qxfiJump}));
    b.ModifiedProperties = {qxfiSize};
    // Adds to the set and removes nothing. Of the two properties offered, jump differs from the
    // default and goes in, while bold does not differ and stays out. qxfiSize remains although the
    // size is the default one.
    b.IncludeModifiedProperties2({qxfiJump, qxfiBold});
    EXPECT_EQ(b.ModifiedProperties, (TQXFontInfoProperties{qxfiSize, qxfiJump}));
    // Same rule, but measured against style 0. Only the colour differs; the next and base style
    // numbers are equal in both styles.
    b.IncludeModifiedProperties(a, {qxfiColor, qxfiNextStyleNo, qxfiBaseStyleNo});
    EXPECT_EQ(b.ModifiedProperties, (TQXFontInfoProperties{qxfiSize, qxfiJump, qxfiColor}));
}

TEST(TextStyles, ConvertsItsLengths)
{
    auto sheet = NewSheet();
    TFontInfo& s = *sheet->TextStyles()->Items(0);
    s.CharSpacing = 2;
    s.EmptyWidth = 10;
    // At 96 pixels per inch a pixel is 1440 / 96 = 15 twips, so 2 becomes 30 and 10 becomes 150.
    s.ConvertToDifferentUnits(*sheet, qxstuPixels, qxstuTwips);
    EXPECT_EQ(s.CharSpacing, 30);
    EXPECT_EQ(s.EmptyWidth, 150);
}

TEST(TextStyles, ComponentStreamRoundTrip)
{
    auto sheet = NewSheet();
    // Style 3 gets values away from the defaults in many properties, because a property left at
    // its default could be lost in the stream unnoticed.
    TFontInfo& s = *sheet->TextStyles()->Items(3);
    s.StyleName = u"\u0421\u0442\u0438\u043B\u044C";
    // 10.5 points are 21 half points. An odd number has no whole point size, so the stream must
    // hold SizeDouble.
    s.SetSize(10.5);
    s.Color = 0x80FF0000;
    s.HoverBackColor = 0x40102030;
    s.UnderlineColor = 0xFF00FF00;
    s.Style = {fw::fsBold, fw::fsUnderline};
    s.StyleEx = {qxfsAllCaps};
    s.UnderlineType = qxutThickDashDotted;
    s.Options = {qxteoHidden, qxteoDocXCode};
    s.Protection = {qxprStickToBottom, qxprModifyProtect};
    s.BiDiMode = qxbdRightToLeft;
    s.CharSpacing = -2;
    s.EmptyWidth = 4;
    s.ParaStyleTemplateId = 12;
    s.StyleTemplateId = 11;
    s.NextStyleNo = 1;
    // An empty name is not the default, which is Arial. It has to be written, or the copy would
    // come back with Arial.
    s.FontName = u"";
    s.ModifiedProperties = {qxfiColor, qxfiCustom5};
    sheet->TextStyles()->Items(5)->BackColor = 0xFF123456;

    fw::RawByteString bytes = WriteTextStyles(*sheet);
    EXPECT_TRUE(HasName(bytes, "SizeDouble"));
    EXPECT_TRUE(HasName(bytes, "AllColorsOpacity"));
    EXPECT_TRUE(HasName(bytes, "ModifiedProps"));

    auto copy = NewSheet();
    copy->TextStyles()->Clear();
    ReadTextStyles(bytes, *copy);
    ASSERT_EQ(copy->TextStyles()->Count(), 6);
    for (int i = 0; i < 6; ++i) {
        const TFontInfo& a = *sheet->TextStyles()->Items(i);
        const TFontInfo& b = *copy->TextStyles()->Items(i);
        // With the global switch off, IsEqual pays no heed to style names, so the name needs its
        // own check.
        EXPECT_TRUE(a.IsEqual(b, {})) << i;
        EXPECT_EQ(a.StyleName, b.StyleName) << i;
        EXPECT_EQ(a.ModifiedProperties, b.ModifiedProperties) << i;
        EXPECT_EQ(a.Standard, b.Standard) << i;
    }
    EXPECT_EQ(copy->TextStyles()->Items(3)->Color, 0x80FF0000u);
    EXPECT_EQ(copy->TextStyles()->Items(3)->HoverBackColor, 0x40102030u);
    EXPECT_EQ(copy->TextStyles()->Items(3)->FontName, u"");

    // A sheet that ignores templates keeps the modified properties out of the stream.
    sheet->IgnoreStyleTemplates = true;
    EXPECT_FALSE(HasName(WriteTextStyles(*sheet), "ModifiedProps"));
}

TEST(TextStyles, SizesAndOpacityInTheStream)
{
    struct Case {
        float SizeDouble;
        bool Size, SizeDouble_, SizeDoubleFloat;
    };
    // The size is rounded to whole half points first. An even result is written as Size in points,
    // an odd one as SizeDouble, and SizeDoubleFloat joins in when rounding lost something. So 21.4
    // rounds to 21 and gives SizeDouble with the float, while 23.6 rounds to 24 and gives Size
    // with the float.
    for (Case c : {Case{21, false, true, false}, {21.4f, false, true, true}, {24, true, false, false},
             {23.6f, true, false, true}, {20, true, false, false}}) {
        auto sheet = SheetWithStyle(c.SizeDouble);
        fw::RawByteString bytes = WriteTextStyles(*sheet);
        EXPECT_EQ(HasName(bytes, "Size"), c.Size) << c.SizeDouble;
        EXPECT_EQ(HasName(bytes, "SizeDouble"), c.SizeDouble_) << c.SizeDouble;
        EXPECT_EQ(HasName(bytes, "SizeDoubleFloat"), c.SizeDoubleFloat) << c.SizeDouble;
        auto copy = NewSheet();
        ReadTextStyles(bytes, *copy);
        // The fraction must survive too: 21.4 may not come back as the rounded 21.
        EXPECT_FLOAT_EQ(copy->TextStyles()->Items(0)->SizeDouble, c.SizeDouble);
    }

    // Opaque colours need no opacity bytes; a translucent one does, with its alpha first.
    EXPECT_FALSE(HasName(WriteTextStyles(*SheetWithStyle(20, 0xFFFF0000)), "AllColorsOpacity"));
    fw::RawByteString bytes = WriteTextStyles(*SheetWithStyle(20, 0x80FF0000));
    // The literal is split because A is a hexadecimal digit and would otherwise be read as part of
    // the escape. The byte 0x10 is the length, 16.
    std::size_t at = bytes.find("\x10"
                                "AllColorsOpacity");
    ASSERT_NE(at, std::string::npos);
    // The name, the binary tag, a 4-byte count of 6, then the alpha bytes.
    EXPECT_EQ(bytes.substr(at + 17, 11), std::string("\x0A\x06\x00\x00\x00\x80\x00\x00\x00\x00\x00", 11));
    // Opaque black is the default colour and is left out of the stream.
    EXPECT_FALSE(HasName(WriteTextStyles(*SheetWithStyle(20, 0xFF000000)), "Color"));
    bytes = WriteTextStyles(*SheetWithStyle(20, 0));
    EXPECT_TRUE(HasName(bytes, "Color")); // no colour is not black
    auto copy = NewSheet();
    ReadTextStyles(bytes, *copy);
    EXPECT_EQ(copy->TextStyles()->Items(0)->Color, 0u);
}

TEST(TextStyles, ModifiedPropsMustBeASet)
{
    auto sheet = SheetWithStyle(20);
    sheet->TextStyles()->Items(0)->ModifiedProperties = {qxfiBold, qxfiItalic};
    fw::RawByteString bytes = WriteTextStyles(*sheet);
    std::size_t at = bytes.find("\x0D"
                                "ModifiedProps");
    ASSERT_NE(at, std::string::npos);

    // Unknown member names are passed over.
    fw::RawByteString unknown = bytes;
    // The search starts at the property's own name, so the match lies in its set.
    std::size_t name = unknown.find("\x08qxfiBold", at);
    ASSERT_NE(name, std::string::npos);
    // The new name is as long as the old one, so the length byte stays right and the rest of the
    // stream can still be read.
    unknown.replace(name, 9, "\x08qxfiBOLX");
    auto copy = NewSheet();
    ReadTextStyles(unknown, *copy);
    EXPECT_EQ(copy->TextStyles()->Items(0)->ModifiedProperties, TQXFontInfoProperties{qxfiItalic});

    // A second entry replaces the first, as for any property.
    const std::string entry = bytes.substr(at, bytes.find('\0', bytes.find("qxfiItalic", at)) + 1 - at);
    fw::RawByteString twice = bytes;
    // The copy goes in front, which puts the original entry at at + entry.size(), where the next
    // search begins.
    twice.insert(at, entry);
    std::size_t second = twice.find("\x08qxfiBold", at + entry.size());
    ASSERT_NE(second, std::string::npos);
    // Now the first entry holds bold and italic and the second italic alone. A reader that merged
    // the two would keep bold and fail the check below.
    twice.erase(second, 9);
    copy = NewSheet();
    ReadTextStyles(twice, *copy);
    EXPECT_EQ(copy->TextStyles()->Items(0)->ModifiedProperties, TQXFontInfoProperties{qxfiItalic});

    // Anything but a set fails the read with the sheet's message.
    fw::RawByteString broken = bytes;
    // One length byte and 13 letters come before the value, so offset 14 is the tag that says what
    // kind of value follows.
    broken[at + 14] = char(fw::vaInt8);
    try {
        ReadTextStyles(broken, *NewSheet());
        // Reached when the read did not throw, which would otherwise let the test pass without
        // checking anything.
        ADD_FAILURE() << "read a set that is none";
    } catch (const fw::Exception& e) {
        EXPECT_NE(std::string(e.what()).find("Invalid value of property ModifiedProps (text)"), std::string::npos)
            << e.what();
    }
}

TEST(TextStyles, SingleSymbolsOfOlderStreams)
{
    // Written by hand: one item whose only entry is the Boolean of older streams.
    fw::TMemoryStream stream;
    fw::TWriter writer(stream);
    writer.WriteValue(fw::vaCollection);
    writer.WriteListBegin();
    writer.WriteStr("SingleSymbols");
    writer.WriteBoolean(true);
    // The first end closes the property list of the item, the second closes the collection.
    writer.WriteListEnd();
    writer.WriteListEnd();
    auto sheet = NewSheet();
    ReadTextStyles(fw::RawByteString(stream.View()), *sheet);
    ASSERT_EQ(sheet->TextStyles()->Count(), 1);
    // The old Boolean has no property of its own any more: true turns into these two protection
    // options.
    EXPECT_EQ(sheet->TextStyles()->Items(0)->Protection, (TQXProtectOptions{qxprStyleProtect, qxprDoNotAutoSwitch}));
}

// --- The collection and its finders

TEST(TextStyleCollection, FindSuchStyle)
{
    auto sheet = NewSheet();
    TFontInfos& styles = *sheet->TextStyles();
    // Only boldness asked for: the base first, then the first bold one.
    auto probe = fw::Make<TFontInfo>(nullptr);
    probe->Style = {fw::fsBold};
    probe->Color = 0xFF123456;
    // Only the properties in the mask are compared, and with the probe. Style 1 is the answer
    // although its blue is neither the probe's colour nor the base's.
    EXPECT_EQ(styles.FindSuchStyle(0, *probe, {qxfiBold}), 1);
    // Style 1 is bold as well and comes earlier, but a base that fits wins over the search.
    EXPECT_EQ(styles.FindSuchStyle(2, *probe, {qxfiBold}), 2);
    probe->Style = {};
    EXPECT_EQ(styles.FindSuchStyle(2, *probe, {qxfiBold}), 0);

    // A base outside the collection is passed over; it is never the answer.
    probe->Assign(styles.InvalidItem());
    EXPECT_EQ(styles.FindSuchStyle(-1, *probe, QXAllFontInfoProperties), -1);
    EXPECT_EQ(styles.FindSuchStyle(99, *probe, {qxfiColor}), -1);
    probe->Assign(styles.Items(3));
    EXPECT_EQ(styles.FindSuchStyle(-1, *probe, QXAllFontInfoProperties), 3);

    // Nothing equal: a copy is added, not standard.
    probe->Color = 0xFF654321;
    EXPECT_EQ(styles.FindSuchStyleEx(0, *probe, QXAllFontInfoProperties), 6);
    ASSERT_EQ(styles.Count(), 7);
    EXPECT_FALSE(styles.Items(6)->Standard);
    // The style added by the call before is found this time, so the count stays at 7.
    EXPECT_EQ(styles.FindSuchStyleEx(0, *probe, QXAllFontInfoProperties), 6);
    EXPECT_EQ(sheet->FindTextStyle(*probe), 6);
    EXPECT_EQ(styles.Count(), 7);

    // The probe's own hypertext flag takes part when it is a TFontInfo.
    probe->Assign(styles.Items(4));
    probe->Jump = false;
    // Styles 4 and 5 both fit once the jump flag is left out, and the lower index is returned.
    EXPECT_EQ(styles.FindSuchStyle(0, *probe, QXAllFontInfoProperties - qxfiJump), 4);
    EXPECT_EQ(styles.FindSuchStyle(0, *probe, QXAllFontInfoProperties), -1);
}

TEST(TextStyleCollection, FindStyleWith)
{
    auto sheet = NewSheet();
    TFontInfos& styles = *sheet->TextStyles();
    TFontInfo& big = *styles.Add(); // 6: style 0 at 14 points, red
    big.SetSize(14);
    big.Color = 0xFFFF0000;
    TFontInfo& bigPlain = *styles.Add(); // 7: style 0 at 14 points
    bigPlain.SetSize(14);
    TFontInfo& times = *styles.AddFont(u"Times New Roman", 10, 0xFFFF0000, 0, {}); // 8
    TFontInfo& boldTimes = *styles.AddFontEx(u"Times New Roman", 12, 0xFF000000, 0, {fw::fsBold}, 2); // 9
    EXPECT_EQ(times.Color, 0xFFFF0000u);
    EXPECT_EQ(boldTimes.Charset, 2);

    // A small difference in size is tolerated, so 14.004 finds 14 points. Style 6 has that size
    // too but is red, and apart from the size the result must look like the base.
    EXPECT_EQ(styles.FindStyleWithFontSize(0, 14.004f), 7);
    EXPECT_EQ(styles.FindStyleWithFontSize(6, 14), 6);
    EXPECT_EQ(styles.FindStyleWithFontSize(0, 10), 0);
    EXPECT_EQ(styles.FindStyleWithFontSize(0, 13), -1);

    // The colour finder keeps the base when the base has the colours already.
    EXPECT_EQ(styles.FindStyleWithColor(2, 0xFF000080, 0), 2);
    EXPECT_EQ(styles.FindStyleWithColor(7, 0xFFFF0000, 0), 6);
    // Style 6 is red but has 14 points, and style 8 is red but in another font, so neither is
    // style 0 with a changed colour.
    EXPECT_EQ(styles.FindStyleWithColor(0, 0xFFFF0000, 0), -1);

    // Names: case-sensitive here, though equality ignores case.
    EXPECT_EQ(styles.FindStyleWithFontName(0, u"arial"), -1);
    EXPECT_EQ(styles.FindStyleWithFontName(0, u"Arial"), 0);
    // In black, style 8 differs from style 0 by the font name alone, which is what the name finder
    // asks for.
    times.Color = 0xFF000000;
    EXPECT_EQ(styles.FindStyleWithFontName(0, u"Times New Roman"), 8);

    // The font finder ignores the colour and the charset.
    fw::TFont font(u"Times New Roman", 12, {fw::fsBold});
    EXPECT_EQ(styles.FindStyleWithFont(0, font), 9);
    // Style 9 has charset 2 but also another font, size and weight than the base.
    EXPECT_EQ(styles.FindStyleWithCharset(0, 2), -1);
    styles.Items(7)->Charset = 2;
    EXPECT_EQ(styles.FindStyleWithCharset(6, 2), -1); // 7 differs from 6 in colour
    styles.Items(7)->Color = 0xFFFF0000;
    EXPECT_EQ(styles.FindStyleWithCharset(6, 2), 7);

    // Font styles: bold and not italic, the rest of style 0 kept (underline and strike-out included).
    TFontInfo& bold = *styles.Add(); // 10
    bold.Style = {fw::fsBold, fw::fsUnderline};
    TFontInfo& boldOnly = *styles.Add(); // 11
    boldOnly.Style = {fw::fsBold};
    // The third argument says which font styles are compared with the second, so bold must be on
    // and italic off. Style 1 fails by its colour, 9 by its font and 10 by its underline, which
    // leaves 11.
    EXPECT_EQ(styles.FindStyleWithFontStyle(0, {fw::fsBold}, {fw::fsBold, fw::fsItalic}), 11);
    EXPECT_EQ(styles.FindStyleWithFontStyle(0, {}, {fw::fsBold}), 0);

    // An invalid base: compared through the substitute, never returned.
    EXPECT_EQ(styles.FindStyleWithColor(-1, 0xFFFFFFFF, 0xFFFF0000), -1);
    TFontInfo& red = *styles.Add(); // 12
    red.Color = 0xFFFF0000;
    // The same search gave -1 above. Now there is a style that matches style 0 in all but its red.
    EXPECT_EQ(styles.FindStyleWithColor(0, 0xFFFF0000, 0), 12);
}
