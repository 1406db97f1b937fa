/*
 * Tests paragraph styles as single values and as items of a sheet's collection: defaults, copying,
 * comparison, change tracking, unit conversion, similarity, streaming and lookup. Decorate gives a
 * style many non-default values and serves as input wherever a lost property should show, and
 * StreamedCopy sends a sheet's styles through a stream into a fresh sheet. IsEqual takes a set of
 * properties to ignore and passes over the record of modified properties, whereas IsSimpleEqual
 * compares that record too. Whether names count depends on a global switch, which CompareNames
 * turns on for a scope.
 */
#include "style/fmxQXStyle.h"

#include "framework/core/fwScopeGuard.h"
#include "framework/core/fwStream.h"

#include <gtest/gtest.h>

using namespace folian;

namespace {

/// A style of every kind of value: indents, spacing, alignment, line spacing, options, direction, a
/// heading level, a border, a background and tab stops.
void Decorate(TParaInfo& para)
{
    para.FirstIndent = -20;
    para.LeftIndent = 40;
    para.RightIndent = 5;
    // Spaces go through setters, which hold negative values at 0; the indents above are plain
    // fields and may be negative.
    para.SetSpaceBefore(6);
    para.SetSpaceAfter(12);
    para.Alignment = qxaJustify;
    para.LastLineAlignment = qxllaCenter;
    para.LineSpacing = 150;
    para.Options = {qxpaoKeepWithNext, qxpaoReadOnly};
    para.BiDiMode = qxbdRightToLeft;
    para.OutlineLevel = 2;
    para.Border()->Style = qxbDouble;
    // The colour has an alpha of 0x80, so a copy that dropped the alpha would not compare equal.
    para.Border()->Color = 0x80FF0000;
    para.Border()->BorderOffsets()->Left = 3;
    para.Border()->VisibleBorders()->Right = false;
    para.Background()->Color = 0xFF00FF00;
    para.Background()->Opacity = 40000;
    TQXTabInfo* tab = para.Tabs()->Add();
    tab->SetPosition(720);
    tab->Align = qxtaRight;
    tab->Leader = u"\u00B7";
    // Added second but at a lower position. The round-trip test finds the stop at 720 at index 1,
    // so do not take the order of adding for the order in the list.
    para.Tabs()->Add()->SetPosition(100);
    para.NextParaNo = 1;
    para.DefStyleNo = 3;
    // The record is data of its own and is not derived from the values above: it names two
    // properties while far more have changed. That lets a test tell a copied record from a
    // calculated one.
    para.ModifiedProperties = {qxpiAlignment, qxpiBorder_Vis_Right};
    // The last character lies outside ASCII, so the name also tests how text is streamed.
    para.StyleName = u"Heading ¹";
}

/// The paragraph styles of `sheet` through a component stream into a new sheet.
fw::Owned<TQXStyle> StreamedCopy(TQXStyle& sheet)
{
    fw::TMemoryStream stream;
    // The writer is a temporary and is gone at the end of this statement, before the stream is
    // rewound for reading.
    fw::TWriter(stream).WriteCollection(*sheet.ParaStyles());
    auto copy = fw::Make<TQXStyle>(nullptr);
    stream.SetPosition(0);
    // Reading replaces the styles that a new sheet starts with: the round trip ends with 2 items,
    // not 4.
    fw::TReader(stream).ReadCollection(*copy->ParaStyles());
    return copy;
}

/// Switches style-name comparison on for a scope.
struct CompareNames {
    CompareNames() { FolianCompareStyleNames = true; }
    // Sets the switch to false rather than to its earlier value, so an inner scope would also end
    // the comparison for an outer one.
    ~CompareNames() { FolianCompareStyleNames = false; }
};

} // namespace

TEST(ParaStyles, DefaultsResetAndAssign)
{
    auto sheet = fw::Make<TQXStyle>(nullptr);
    TParaInfos& styles = *sheet->ParaStyles();
    TParaInfo& para = *styles.Add();
    EXPECT_EQ(para.StyleName, u"Paragraph Style");
    EXPECT_EQ(para.LineSpacing, 100);
    EXPECT_EQ(para.LineSpacingType, qxlsPercent);
    // -1 stands for no reference, here and in the two fields below.
    EXPECT_EQ(para.NextParaNo, -1);
    EXPECT_EQ(para.DefStyleNo, -1);
    EXPECT_EQ(para.StyleTemplateId, -1);
    EXPECT_EQ(para.Border()->GetQXStyle(), sheet.get());
    EXPECT_EQ(para.Tabs()->GetOwner(), &para);

    para.SetSpaceBefore(-5);
    EXPECT_EQ(para.SpaceBefore(), 0);
    Decorate(para);
    para.StyleTemplateId = 77;
    para.Standard = false;

    // The reference to the first style is used again after this and later calls of Add, so growing
    // the collection must not move its items.
    auto copy = styles.Add();
    copy->Assign(&para);
    EXPECT_TRUE(copy->IsEqual(para, {}));
    EXPECT_EQ(copy->SpaceAfter(), 12);
    EXPECT_EQ(copy->StyleName, para.StyleName);
    EXPECT_EQ(copy->ModifiedProperties, para.ModifiedProperties);
    // The stops are copied one by one; sharing them would let a change to one style alter the
    // other.
    EXPECT_NE(copy->Tabs()->Items(0), para.Tabs()->Items(0));

    // Reset gives a new style's values but keeps the name, the standard flag, the template and the
    // record of modified properties.
    para.Reset();
    auto fresh = styles.Add();
    // The template number survives Reset and is part of the comparison, so the fresh style needs
    // the same one to come out equal.
    fresh->StyleTemplateId = 77;
    EXPECT_TRUE(para.IsEqual(*fresh, {}));
    EXPECT_EQ(para.StyleName, u"Heading ¹");
    EXPECT_FALSE(para.Standard);
    EXPECT_EQ(para.ModifiedProperties, (TQXParaInfoProperties{qxpiAlignment, qxpiBorder_Vis_Right}));

    // Assigning an object of an unrelated class is an error, not a silent no-op.
    EXPECT_THROW(para.Assign(fw::Make<TQXRect>().get()), fw::EConvertError);
}

TEST(ParaStyles, EqualityWithIgnoreList)
{
    auto sheet = fw::Make<TQXStyle>(nullptr);
    TParaInfo& a = *sheet->ParaStyles()->Items(0);
    TParaInfo& b = *sheet->ParaStyles()->Add();
    EXPECT_TRUE(a.IsEqual(b, {}));

    // Ignore must name exactly the property that Change touches, or one of the three checks in the
    // loop fails.
    struct Case {
        const char* Name;
        void (*Change)(TParaInfo&);
        TQXParaInfoProperties Ignore;
    };
    const Case cases[] = {
        {"outline level", [](TParaInfo& p) { p.OutlineLevel = 3; }, {qxpiOutlineLevel}},
        {"line spacing kind", [](TParaInfo& p) { p.LineSpacingType = qxlsLineHeightExact; }, {qxpiLineSpacingType}},
        {"one option", [](TParaInfo& p) { p.Options.Include(qxpaoNoWrap); }, {qxpiNoWrap}},
        {"tabs", [](TParaInfo& p) { p.Tabs()->Add()->SetPosition(5); }, {qxpiTabs}},
        {"background opacity", [](TParaInfo& p) { p.Background()->Opacity = 1; }, {qxpiBackground_Opacity}},
        {"border side", [](TParaInfo& p) { p.Border()->VisibleBorders()->Bottom = false; }, {qxpiBorder_Vis_Bottom}},
        {"border offset", [](TParaInfo& p) { p.Border()->BorderOffsets()->Top = 1; }, {qxpiBorder_BO_Top}},
        {"next style", [](TParaInfo& p) { p.NextParaNo = 1; }, {qxpiNextParaNo}},
        {"text style", [](TParaInfo& p) { p.DefStyleNo = 1; }, {qxpiDefStyleNo}},
    };
    for (const Case& c : cases) {
        b.Reset();
        c.Change(b);
        EXPECT_FALSE(a.IsEqual(b, {})) << c.Name;
        EXPECT_TRUE(a.IsEqual(b, c.Ignore)) << c.Name;
        // Ignoring everything except this one property must still show the difference, which
        // proves that the property is compared under its own flag and not hidden behind another.
        EXPECT_FALSE(a.IsEqual(b, QXAllParaInfoProperties - c.Ignore)) << c.Name;
    }

    // The template is compared whatever the ignore list says.
    b.Reset();
    b.StyleTemplateId = 5;
    EXPECT_FALSE(a.IsEqual(b, QXAllParaInfoProperties));

    b.StyleTemplateId = -1;
    // Differs from the default name only in case. That passes while names are left out, and fails
    // once they count, so the comparison of names is case-sensitive.
    b.StyleName = u"paragraph style";
    EXPECT_TRUE(a.IsEqual(b, {}));
    {
        CompareNames names;
        EXPECT_FALSE(a.IsEqual(b, {}));
        EXPECT_FALSE(a.IsSimpleEqual(b, false, false));
    }
}

TEST(ParaStyles, SimpleEqualityForMerging)
{
    auto sheet = fw::Make<TQXStyle>(nullptr);
    TParaInfo& a = *sheet->ParaStyles()->Items(0);
    TParaInfo& b = *sheet->ParaStyles()->Add();
    Decorate(a);
    b.Assign(&a);
    EXPECT_TRUE(a.IsSimpleEqual(b, false, false));
    // The second argument decides whether this reference counts: false compares it, true passes
    // over it.
    b.NextParaNo = 0;
    EXPECT_FALSE(a.IsSimpleEqual(b, false, false));
    EXPECT_TRUE(a.IsSimpleEqual(b, true, false));
    // A differing record is enough to keep two styles apart, even with the references ignored.
    b.ModifiedProperties = {};
    EXPECT_FALSE(a.IsSimpleEqual(b, true, false));
    // A style of another class is unequal; it does not cause an error.
    EXPECT_FALSE(a.IsSimpleEqual(*sheet->TextStyles()->Items(0), true, false));

    // A reference beyond what the mapping knows yet is dropped from the incoming style.
    b.Assign(&a);
    // The index is a style number in the incoming sheet and the value is its number in the target.
    // With 0 and 1 mapped to themselves, the incoming 1 matches the 1 that Decorate set.
    TQXIntegerList mapping;
    mapping.Add(0);
    mapping.Add(1);
    b.NextParaNo = 1;
    EXPECT_TRUE(a.IsSimpleEqualEx(b, mapping));
    // The incoming 1 now means style 4 in the target, which no longer matches.
    mapping.Put(1, 4);
    EXPECT_FALSE(a.IsSimpleEqualEx(b, mapping));
    // The mapping has two entries, so 9 is out of range. The call changes its argument: the
    // reference becomes -1, and the styles still count as equal although the first one refers to
    // 1.
    b.NextParaNo = 9;
    EXPECT_TRUE(a.IsSimpleEqualEx(b, mapping));
    EXPECT_EQ(b.NextParaNo, -1);
}

TEST(ParaStyles, LineSpacingAndHeadings)
{
    auto para = fw::Make<TParaInfo>(nullptr);
    struct Case {
        TQXLineSpacingType Type;
        int Value;
        bool Extra;
    };
    // A percentage is extra above 100, the other kinds above 0. Hence 100 % and an exact height of
    // 0 are not extra, 1 between lines is, and -3 is not.
    const Case spacings[] = {{qxlsPercent, 100, false}, {qxlsPercent, 150, true}, {qxlsLineHeightExact, 0, false},
        {qxlsSpaceBetween, 1, true}, {qxlsLineHeightAtLeast, -3, false}};
    for (const Case& c : spacings) {
        para->LineSpacingType = c.Type;
        para->LineSpacing = c.Value;
        EXPECT_EQ(para->ExtraLineSpacing(), c.Extra) << c.Value;
    }
    // The argument is the deepest level that counts as a heading, so the range is 1 to 9 with both
    // ends included.
    for (auto [level, heading] : {std::pair{0, false}, {1, true}, {9, true}, {10, false}, {-1, false}}) {
        para->OutlineLevel = level;
        EXPECT_EQ(para->IsHeading(9), heading) << level;
    }
}

TEST(ParaStyles, ModifiedProperties)
{
    auto para = fw::Make<TParaInfo>(nullptr);
    EXPECT_TRUE(para->CalculateModifiedProperties2(QXAllParaInfoProperties).IsEmpty());
    para->LineSpacing = 150;
    // Kind and value of line spacing travel together: only the kind is asked for, but both are
    // reported although the kind is still the default.
    EXPECT_EQ(para->CalculateModifiedProperties2({qxpiLineSpacingType}),
        (TQXParaInfoProperties{qxpiLineSpacing, qxpiLineSpacingType}));
    EXPECT_TRUE(para->CalculateModifiedProperties2({qxpiAlignment}).IsEmpty());

    Decorate(*para);
    // Decorate also sets NextParaNo and DefStyleNo, yet neither is in the result: references to
    // other styles do not count as modifications, even when asked for. The result comes from
    // comparing values with the defaults, not from the stored record.
    EXPECT_EQ(para->CalculateModifiedProperties2(QXAllParaInfoProperties),
        (TQXParaInfoProperties{qxpiFirstIndent, qxpiLeftIndent, qxpiRightIndent, qxpiSpaceBefore, qxpiSpaceAfter,
            qxpiAlignment, qxpiLastLineAlignment, qxpiLineSpacing, qxpiLineSpacingType, qxpiBackground_Color,
            qxpiBackground_Opacity, qxpiBorder_Color, qxpiBorder_Style, qxpiBorder_BO_Left, qxpiBorder_Vis_Right,
            qxpiReadOnly, qxpiKeepWithNext, qxpiTabs, qxpiBiDiMode, qxpiOutlineLevel}));

    auto other = fw::Make<TParaInfo>(nullptr);
    other->Assign(para.get());
    other->Border()->BorderOffsets()->Left = 0;
    other->Options.Exclude(qxpaoReadOnly);
    other->NextParaNo = 8;
    // The two styles also differ in NextParaNo, which again is not reported.
    EXPECT_EQ(para->CalculateModifiedProperties(*other, QXAllParaInfoProperties),
        (TQXParaInfoProperties{qxpiBorder_BO_Left, qxpiReadOnly}));
    EXPECT_TRUE(para->CalculateModifiedProperties(*other, {qxpiBorder_BO_Top, qxpiNoWrap}).IsEmpty());

    other->ModifiedProperties = {qxpiCustom};
    // Adds to the record and keeps what is there. Alignment is asked for but is the same in both
    // styles, so it is not added.
    other->IncludeModifiedProperties(*para, {qxpiReadOnly, qxpiAlignment});
    EXPECT_EQ(other->ModifiedProperties, (TQXParaInfoProperties{qxpiCustom, qxpiReadOnly}));
    // This variant compares with the defaults instead of another style, and the outline level
    // copied from Decorate differs from them.
    other->IncludeModifiedProperties2({qxpiOutlineLevel});
    EXPECT_EQ(other->ModifiedProperties, (TQXParaInfoProperties{qxpiCustom, qxpiReadOnly, qxpiOutlineLevel}));
}

TEST(ParaStyles, AssignSelectedProperties)
{
    auto source = fw::Make<TParaInfo>(nullptr);
    Decorate(*source);
    auto para = fw::Make<TParaInfo>(nullptr);
    // The option is selected below and the source does not have it, so it must be cleared: options
    // are copied in both directions.
    para->Options = {qxpaoNoWrap};
    para->AssignSelectedProperties(*source,
        {qxpiLineSpacingType, qxpiKeepWithNext, qxpiNoWrap, qxpiBorder_BO_Left, qxpiBackground_Opacity, qxpiNextParaNo,
            qxpiTabs});
    EXPECT_EQ(para->LineSpacing, 150); // the value comes with its kind
    EXPECT_EQ(para->Options, (TQXParaOptions{qxpaoKeepWithNext}));
    EXPECT_EQ(para->Border()->BorderOffsets()->Left, 3);
    // Only the left offset was selected, so the rest of the border keeps its default.
    EXPECT_EQ(para->Border()->Style, qxbNone);
    EXPECT_EQ(para->Background()->Opacity, 40000);
    EXPECT_EQ(para->Background()->Color, 0u);
    // The source has 1 here and the property was selected, but the reference to another style is
    // not copied.
    EXPECT_EQ(para->NextParaNo, -1);
    EXPECT_TRUE(para->Tabs()->IsEqual(*source->Tabs()));
    EXPECT_EQ(para->FirstIndent, 0);
}

TEST(ParaStyles, UnitConversion)
{
    auto sheet = fw::Make<TQXStyle>(nullptr);
    TParaInfo& exact = *sheet->ParaStyles()->Items(0);
    // The exact height is a length and is converted. A pixel is 1/96 inch and a twip 1/1440, so
    // the factor is 15, and 20 pixels become 300 twips.
    exact.LineSpacingType = qxlsLineHeightExact;
    exact.LineSpacing = 20;
    exact.LeftIndent = 2;
    exact.SetSpaceAfter(1);
    exact.Border()->Width = 1;
    exact.Border()->BorderOffsets()->Top = 3;
    exact.Background()->BorderOffsets()->Right = 4;
    exact.Tabs()->Add()->SetPosition(48);
    TParaInfo& percent = *sheet->ParaStyles()->Items(1);
    // A percentage has no unit and must come through the conversion unchanged.
    percent.LineSpacing = 120;

    sheet->ParaStyles()->ConvertToDifferentUnits(*sheet, qxstuPixels, qxstuTwips);
    EXPECT_EQ(exact.LineSpacing, 300);
    EXPECT_EQ(exact.LeftIndent, 30);
    EXPECT_EQ(exact.SpaceAfter(), 15);
    EXPECT_EQ(exact.Border()->Width, 15);
    EXPECT_EQ(exact.Border()->BorderOffsets()->Top, 45);
    EXPECT_EQ(exact.Background()->BorderOffsets()->Right, 60);
    EXPECT_EQ(exact.Tabs()->Items(0)->Position(), 720);
    EXPECT_EQ(percent.LineSpacing, 120);
}

TEST(ParaStyles, Similarity)
{
    auto sheet = fw::Make<TQXStyle>(nullptr);
    TParaInfos& styles = *sheet->ParaStyles();
    TParaInfo& plain = *styles.Items(0);
    TParaInfo& centered = *styles.Items(1);
    TParaInfo& decorated = *styles.Add();
    Decorate(decorated);
    // The closest candidate for a plain style is the plain one; alignment weighs more than the rest.
    int same = plain.SimilarityValue(plain);
    EXPECT_GT(same, centered.SimilarityValue(plain));
    EXPECT_GT(centered.SimilarityValue(plain), decorated.SimilarityValue(plain));
    // Style 1 of a new sheet is centred, and the two amounts added here are what that costs
    // against a left-aligned style.
    EXPECT_EQ(same - centered.SimilarityValue(plain), 50000 + 16666);
    // A style of another class scores 0 instead of raising an error.
    EXPECT_EQ(plain.SimilarityValue(*sheet->TextStyles()->Items(0)), 0);

    // Line spacing: of one kind by value, of different kinds by whether either spaces extra.
    auto spaced = styles.Add();
    spaced->LineSpacingType = qxlsLineHeightExact;
    // An exact height of 20 counts as extra spacing and the plain 100 % does not, so the style
    // loses 5000 for the other kind and 20000 more for that mismatch. A height of 0 is not extra,
    // which leaves only the 5000.
    spaced->LineSpacing = 20;
    EXPECT_EQ(same - spaced->SimilarityValue(plain), 5000 + 20000);
    spaced->LineSpacing = 0;
    EXPECT_EQ(same - spaced->SimilarityValue(plain), 5000);
}

TEST(ParaStyles, ComponentStreamRoundTrip)
{
    // Entries such as "Border.VisibleBorders.Right" have names longer than any value tag.
    auto sheet = fw::Make<TQXStyle>(nullptr);
    // Only style 1 is decorated, so style 0 checks that default values survive the stream as well.
    Decorate(*sheet->ParaStyles()->Items(1));
    auto copy = StreamedCopy(*sheet);
    ASSERT_EQ(copy->ParaStyles()->Count(), 2);
    for (int i = 0; i < 2; ++i) {
        const TParaInfo& a = *sheet->ParaStyles()->Items(i);
        const TParaInfo& b = *copy->ParaStyles()->Items(i);
        EXPECT_TRUE(a.IsEqual(b, {})) << i;
        // This also covers the references and the record of modified properties.
        EXPECT_TRUE(a.IsSimpleEqual(b, false, false)) << i;
        EXPECT_EQ(a.StyleName, b.StyleName);
        EXPECT_EQ(a.ModifiedProperties, b.ModifiedProperties);
    }
    EXPECT_EQ(copy->ParaStyles()->Items(1)->Tabs()->Items(1)->Leader, u"\u00B7");

    // While the sheet ignores templates, the record of modified properties stays out of the stream.
    sheet->IgnoreStyleTemplates = true;
    auto without = StreamedCopy(*sheet);
    EXPECT_TRUE(without->ParaStyles()->Items(1)->ModifiedProperties.IsEmpty());
}

TEST(ParaStyles, ReadingModifiedProps)
{
    // Builds the stream by hand, so that it can hold values that the normal writer would not
    // produce: a collection of one item whose single property gets its value from the callback.
    auto entry = [](auto writeValue) {
        auto stream = std::make_unique<fw::TMemoryStream>();
        fw::TWriter writer(*stream);
        writer.WriteValue(fw::vaCollection);
        writer.WriteListBegin();
        writer.WritePropName("ModifiedProps");
        writeValue(writer);
        // The first end closes the item's properties, the second the collection. Each must be
        // there, or the reader would run past the data.
        writer.WriteListEnd();
        writer.WriteListEnd();
        stream->SetPosition(0);
        return stream;
    };
    auto sheet = fw::Make<TQXStyle>(nullptr);
    auto names = entry([](fw::TWriter& writer) {
        writer.WriteValue(fw::vaSet);
        // The empty string ends the set. The unknown name is skipped without an error, and names
        // are matched without regard to case.
        for (const char* name : {"qxpiAlignment", "qxpiNoSuchThing", "QXPITABS", ""})
            writer.WriteStr(name);
    });
    fw::TReader(*names).ReadCollection(*sheet->ParaStyles());
    // A new sheet has two styles, so a count of 1 shows that reading replaced them.
    ASSERT_EQ(sheet->ParaStyles()->Count(), 1);
    EXPECT_EQ(sheet->ParaStyles()->Items(0)->ModifiedProperties, (TQXParaInfoProperties{qxpiAlignment, qxpiTabs}));

    // A later entry replaces an earlier one, as for any property.
    auto twice = entry([](fw::TWriter& writer) {
        writer.WriteValue(fw::vaSet);
        writer.WriteStr("qxpiAlignment");
        // Closes the first set; without it the next property name would be read as one more
        // member.
        writer.WriteStr("");
        writer.WritePropName("ModifiedProps");
        writer.WriteValue(fw::vaSet);
        writer.WriteStr("qxpiTabs");
        writer.WriteStr("");
    });
    fw::TReader(*twice).ReadCollection(*sheet->ParaStyles());
    EXPECT_EQ(sheet->ParaStyles()->Items(0)->ModifiedProperties, TQXParaInfoProperties{qxpiTabs});

    auto number = entry([](fw::TWriter& writer) { writer.WriteInteger(5); });
    // The message is checked as well as the type, and this needs a catch block.
    try {
        fw::TReader(*number).ReadCollection(*sheet->ParaStyles());
        // Reached only if the reader accepts the number; the test must not pass without an
        // exception.
        FAIL() << "read a number as a set";
    } catch (const EFolianError& error) {
        EXPECT_STREQ(error.what(), "Invalid value of property ModifiedProps (text)");
    }
}

TEST(ParaStyleCollection, SubstituteForBadIndexes)
{
    auto sheet = fw::Make<TQXStyle>(nullptr);
    TParaInfos& styles = *sheet->ParaStyles();
    // Style 0 has to be changed before the first bad index, because that is when the substitute is
    // made from it.
    styles.Items(0)->Alignment = qxaRight;
    styles.Items(0)->LineSpacing = 130;
    EXPECT_FALSE(styles.InvalidItemExists());
    TParaInfo* invalid = styles.Items(-1);
    EXPECT_TRUE(styles.InvalidItemExists());
    // Count is the first index past the end; every bad index leads to the same object.
    EXPECT_EQ(styles.Items(styles.Count()), invalid);
    // The substitute is not an item of the collection but must still find its sheet.
    EXPECT_EQ(invalid->Collection(), nullptr);
    EXPECT_EQ(invalid->GetQXStyle(), sheet.get());
    // The spaces and indents of 3 and the border width of 2 are in pixels; the sheet in twips
    // further down expects 3 * 15 = 45 and 2 * 15 = 30.
    EXPECT_EQ(invalid->SpaceBefore(), 3);
    EXPECT_EQ(invalid->SpaceAfter(), 3);
    EXPECT_EQ(invalid->LeftIndent, 3);
    EXPECT_EQ(invalid->RightIndent, 3);
    EXPECT_EQ(invalid->Border()->Style, qxbSingle);
    EXPECT_EQ(invalid->Border()->Color, 0xFFFF0000u);
    EXPECT_EQ(invalid->Border()->Width, 2);
    EXPECT_TRUE(invalid->Border()->BorderOffsets()->IsAllEqual(1));
    // Apart from the frame and the spacing ignored here, everything has to match style 0,
    // including the right alignment and the 130 % set above.
    EXPECT_TRUE(invalid->IsEqual(*styles.Items(0),
        QXAllParaBorderProperties
            + TQXParaInfoProperties{qxpiSpaceBefore, qxpiSpaceAfter, qxpiLeftIndent, qxpiRightIndent}));
    styles.Items(0)->Alignment = qxaCenter; // made once: later changes of style 0 do not reach it
    EXPECT_EQ(styles.Items(99)->Alignment, qxaRight);

    auto other = fw::Make<TParaInfo>(nullptr);
    other->OutlineLevel = 4;
    styles.SetInvalidItem(*other);
    EXPECT_EQ(styles.Items(-5)->OutlineLevel, 4);
    // The substitute is passed to its own setter, which must not lose its values in the process.
    styles.SetInvalidItem(*styles.Items(-5));
    EXPECT_EQ(styles.Items(-5)->OutlineLevel, 4);

    // On an empty collection, in twips: a new style's values with the frame and spaces.
    auto twips = fw::Make<TQXStyle>(nullptr);
    twips->SetUnits(qxstuTwips);
    // With no styles left, even index 0 is bad and there is no style 0 to copy from.
    twips->ParaStyles()->Clear();
    TParaInfo& empty = *twips->ParaStyles()->Items(0);
    EXPECT_EQ(empty.SpaceBefore(), 45);
    EXPECT_EQ(empty.Border()->Width, 30);
    EXPECT_EQ(empty.Alignment, qxaLeft);
    EXPECT_EQ(empty.StyleName, u"Paragraph Style");

    // A collection that no sheet owns has no sheet to measure the substitute with.
    auto orphan = fw::Make<TParaInfos>(fw::ClassOf<TParaInfo>(), nullptr);
    // The error comes on the first bad index, not when the collection is made.
    EXPECT_THROW(orphan->Items(0), fw::EInvalidCast);
}

TEST(ParaStyleCollection, FindingStyles)
{
    auto sheet = fw::Make<TQXStyle>(nullptr);
    TParaInfos& styles = *sheet->ParaStyles();
    styles.Add()->Alignment = qxaCenter; // 2: like 1 but unnamed
    TParaInfo& indented = *styles.Add(); // 3
    indented.Alignment = qxaCenter;
    indented.LeftIndent = 10;

    auto wanted = fw::Make<TParaInfo>(nullptr);
    wanted->Alignment = qxaCenter;
    wanted->LeftIndent = 10;
    // The last argument names the properties that must match, the opposite of the ignore set of
    // IsEqual. With all of them in force, only style 3 has both the alignment and the indent.
    EXPECT_EQ(styles.FindSuchStyle(0, *wanted, QXAllParaInfoProperties), 3);
    // Styles 1, 2 and 3 are all centred, and the lowest index wins unless the base style matches.
    EXPECT_EQ(styles.FindSuchStyle(0, *wanted, {qxpiAlignment}), 1);
    EXPECT_EQ(styles.FindSuchStyle(2, *wanted, {qxpiAlignment}), 2); // the base style first
    EXPECT_EQ(styles.FindSuchStyle(0, *wanted, {qxpiLeftIndent}), 3);
    wanted->LeftIndent = 11;
    EXPECT_EQ(styles.FindSuchStyle(0, *wanted, QXAllParaInfoProperties), -1);

    // A base style outside the collection is not a candidate, even when the substitute would match.
    auto substituteLike = fw::Make<TParaInfo>(nullptr);
    // Index -1 is out of range, so this copies the substitute and also makes sure that it exists
    // before the searches below.
    substituteLike->Assign(styles.Items(-1));
    EXPECT_EQ(styles.FindSuchStyle(-1, *substituteLike, QXAllParaInfoProperties), -1);
    EXPECT_EQ(styles.FindSuchStyle(50, *substituteLike, {qxpiSpaceBefore}), -1);
    // Where the plain search returns -1, this one appends the wanted style and returns its index,
    // here the old count of 4. The added style is marked as not standard.
    int added = styles.FindSuchStyleEx(50, *substituteLike, QXAllParaInfoProperties);
    EXPECT_EQ(added, 4);
    EXPECT_FALSE(styles.Items(added)->Standard);
    EXPECT_TRUE(styles.Items(added)->IsEqual(*substituteLike, {}));
    // The second call finds the style added before, so repeated requests do not fill the sheet
    // with duplicates.
    EXPECT_EQ(styles.FindSuchStyleEx(50, *substituteLike, QXAllParaInfoProperties), 4);
    EXPECT_EQ(sheet->FindParaStyle(*styles.Items(3)), 3);

    // Alignment variants: equal but for the alignment.
    EXPECT_EQ(styles.FindStyleWithAlignment(3, qxaCenter), 3);
    // Style 0 is left-aligned but lacks the indent of 10, so it is no variant of style 3.
    EXPECT_EQ(styles.FindStyleWithAlignment(3, qxaLeft), -1);
    EXPECT_EQ(styles.FindStyleWithAlignment(0, qxaCenter), 1);
    // The search works from a later style back to an earlier one too.
    EXPECT_EQ(styles.FindStyleWithAlignment(2, qxaLeft), 0);
    EXPECT_EQ(styles.FindStyleWithAlignment(0, qxaRight), -1);
}
