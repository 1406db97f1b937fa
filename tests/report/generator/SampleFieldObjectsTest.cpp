// The field objects that come with the add-on, driven as the generator drives them.

#include "report/generator/fmxQXReportSampleFieldObjects.h"

#include "framework/core/fwStrUtils.h"
#include "framework/core/fwStream.h"
#include "framework/drawing/fwBitmap.h"

#include <gtest/gtest.h>

#include <limits>

namespace tabulon {
namespace {

// Everything one GetValue call can change, kept together so that a test can also look at the state
// after a refusal.
struct Result {
    bool Ok = false;
    fw::Variant Value;
    fw::Owned<fw::TStream> Stream;
    fw::UnicodeString Format;
};

// Calls GetValue as the generator would, with value, stream and format passed by reference. The
// style number and the custom data are dropped, since no test here looks at them.
Result Apply(TQXReportCustomFieldObject& object, fw::Variant value, fw::UnicodeView format = {},
    fw::Owned<fw::TStream> stream = {}, bool allowBlobs = true)
{
    Result r;
    r.Value = std::move(value);
    r.Stream = std::move(stream);
    // An own copy, because GetValue may rewrite the format; the star object empties it.
    r.Format = fw::UnicodeString(format);
    int styleNo = -1;
    std::unique_ptr<TQXFieldObjectData> custom;
    r.Ok = object.GetValue(u"", r.Format, r.Value, r.Stream, styleNo, custom, allowBlobs);
    return r;
}

// The scale words end at billion, so a larger number spells out its count of billions: the
// smallest 64-bit value begins with 9223372036 billion. Its magnitude has no positive 64-bit
// counterpart, so plain negation would overflow. "and" joins a last part below one hundred, as in
// "one million and five".
TEST(SampleFieldObjects, NumberToWords)
{
    struct Case {
        std::int64_t Value;
        const char16_t* Words;
    };
    const Case cases[] = {
        {0, u"zero"},
        {21, u"twenty one"},
        {20, u"twenty"},
        {100, u"one hundred"},
        {1234, u"one thousand, two hundred and thirty four"},
        {1000005, u"one million and five"},
        {-15, u"minus fifteen"},
        {2000000000, u"two billion"},
        {std::numeric_limits<std::int64_t>::min(),
            u"minus nine billion, two hundred and twenty three million, three hundred and seventy two thousand "
            u"and thirty six billion, eight hundred and fifty four million, seven hundred and seventy five thousand, "
            u"eight hundred and eight"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(NumberToWords(c.Value), c.Words) << c.Value;
}

// Floats are read to hundredths, and these are spelled as one number: 3.5 has 50 of them, "fifty",
// while 3.05 needs the extra "zero". Rounding can carry into the whole part, so 1.999 becomes
// "two" with no fraction. For -0.25 the whole part is zero and the minus must still be kept.
TEST(SampleFieldObjects, Num2WordsOnIntegersAndFloats)
{
    struct Case {
        fw::Variant Value;
        const char16_t* Words;
    };
    const Case cases[] = {
        {21, u"twenty one"}, {3.05, u"three point zero five"}, {3.5, u"three point fifty"}, {3.0, u"three"},
        {-2.25, u"minus two point twenty five"}, {1.999, u"two"}, {-0.25, u"minus zero point twenty five"},
        {0.125, u"zero point twelve"}, // hundredths rounded half to even
    };
    for (const Case& c : cases) {
        Result r = Apply(NumberToWordsFieldObject(), c.Value);
        EXPECT_TRUE(r.Ok) << fw::UnicodeToUtf8(c.Words);
        EXPECT_EQ(r.Value.AsString(), c.Words);
    }
    // Text and floats outside the 64-bit integer range are refused. Converting such a float to an
    // integer would be undefined behaviour in C++, so the range has to be checked first.
    for (const fw::Variant& invalid : {fw::Variant(u"abc"), fw::Variant(1e20), fw::Variant(-1e19)}) {
        Result r = Apply(NumberToWordsFieldObject(), invalid);
        EXPECT_FALSE(r.Ok) << fw::UnicodeToUtf8(invalid.AsString());
        EXPECT_EQ(r.Value.AsString(), invalid.AsString()) << "the value stays as it was";
    }
    // The lower limit itself, exactly -2^63, fits a 64-bit integer and must still be accepted.
    EXPECT_EQ(Apply(NumberToWordsFieldObject(), -0x1p63).Value.AsString(), NumberToWords(INT64_MIN));
    EXPECT_EQ(NumberToWordsFieldObject().GetFieldType(u"", qxrftFloat, false), qxrftText);
    // An unknown result type is how a field object says that it does not handle the source type.
    EXPECT_EQ(NumberToWordsFieldObject().GetFieldType(u"", qxrftText, true), qxrftUnknown);
}

TEST(SampleFieldObjects, LengthAndUpperCase)
{
    EXPECT_EQ(Apply(TextLengthFieldObject(), u"abc").Value.AsInt64(), 3);
    EXPECT_EQ(Apply(TextLengthFieldObject(), u"").Value.AsInt64(), 0);
    // Null is refused, unlike the empty text above, which has the valid length 0.
    EXPECT_FALSE(Apply(TextLengthFieldObject(), fw::Variant::Null()).Ok);
    // Compared with the library's own result, so the test does not fix how the sharp s is
    // converted.
    EXPECT_EQ(Apply(UpperCaseFieldObject(), u"stra\u00DFe").Value.AsString(), fw::UpperCase(u"stra\u00DFe"));
    EXPECT_EQ(Apply(UpperCaseFieldObject(), u"abc").Value.AsString(), u"ABC");
    EXPECT_EQ(TextLengthFieldObject().GetFieldType(u"", qxrftText, false), qxrftInteger);
    EXPECT_EQ(UpperCaseFieldObject().GetFieldType(u"", qxrftInteger, false), qxrftUnknown);
}

fw::TBitmap Decode(fw::TStream& stream)
{
    // The size is only a placeholder; loading replaces it with that of the picture.
    fw::TBitmap bitmap(1, 1);
    stream.SetPosition(0);
    bitmap.LoadFromStream(stream);
    return bitmap;
}

// The top byte of a pixel is its alpha. Partly transparent pixels count too, so a result of zero
// means that nothing at all was drawn.
int OpaquePixels(const fw::TBitmap& bitmap)
{
    int count = 0;
    for (int y = 0; y < bitmap.Height(); ++y)
        for (int x = 0; x < bitmap.Width(); ++x)
            count += (bitmap.Pixel(x, y) >> 24) != 0;
    return count;
}

TEST(SampleFieldObjects, StarPictures)
{
    Result five = Apply(StarFieldObject(), 5, u"");
    ASSERT_TRUE(five.Ok);
    ASSERT_TRUE(five.Stream);
    // The stream must be handed over rewound, ready to be read. Checked before Decode, which sets
    // the position itself.
    EXPECT_EQ(five.Stream->Position(), 0);
    fw::TBitmap star = Decode(*five.Stream);
    EXPECT_EQ(star.Width(), 32);
    EXPECT_EQ(star.Height(), 32);
    EXPECT_GT(OpaquePixels(star), 100);
    EXPECT_EQ(star.Pixel(0, 0) >> 24, 0u) << "the corners stay transparent";

    // A small value still succeeds and gives a picture of the requested size, only with nothing
    // drawn in it.
    Result two = Apply(StarFieldObject(), 2, u"size=20 gradient=0");
    ASSERT_TRUE(two.Ok);
    fw::TBitmap empty = Decode(*two.Stream);
    EXPECT_EQ(empty.Width(), 20);
    EXPECT_EQ(OpaquePixels(empty), 0);
    EXPECT_TRUE(two.Format.empty()) << "the options are no format for the generator";

    EXPECT_TRUE(
        Apply(StarFieldObject(), 80, u"middlepercent=30 rotation=-45 color=red linecolor=#000000 gradient=1").Ok);
    // One bad option refuses the whole format, even beside a good one: a size of zero, an unknown
    // name, a percentage at its limit, an unknown colour and a name without a value.
    for (const char16_t* bad : {u"size=0", u"bad=1 size=20", u"middlepercent=100", u"color=nocolor", u"size"})
        EXPECT_FALSE(Apply(StarFieldObject(), 5, bad).Ok) << fw::UnicodeToUtf8(bad);

    // The size from a template is bounded where the picture is made.
    Result huge = Apply(StarFieldObject(), 5, u"size=2000000000");
    // Too large a size is accepted and cut down to the maximum, while size=0 is refused above.
    ASSERT_TRUE(huge.Ok);
    EXPECT_EQ(Decode(*huge.Stream).Width(), TQXReportStarFieldObject::MaxStarSize);

    // In a text the value stays a number.
    Result inText = Apply(StarFieldObject(), 5, u"size=0", {}, false);
    // The same size=0 is refused when a picture may be made. Here no picture is wanted, so the bad
    // option does no harm and no stream is returned.
    EXPECT_TRUE(inText.Ok);
    EXPECT_FALSE(inText.Stream);
    EXPECT_EQ(StarFieldObject().GetFieldType(u"", qxrftInteger, true), qxrftBitmap);
    EXPECT_EQ(StarFieldObject().GetFieldType(u"", qxrftInteger, false), qxrftInteger);
}

TEST(SampleFieldObjects, ImageInfo)
{
    fw::TBitmap bitmap(640, 480);
    bitmap.Clear(0xFF000000);
    auto png = fw::Make<fw::TMemoryStream>();
    bitmap.SaveToStream(*png, "png");
    // The stream is passed on without rewinding, so the object cannot count on finding it at its
    // start.
    EXPECT_EQ(Apply(ImageInfoFieldObject(), {}, u"", std::move(png)).Value.AsString(), u"[Image 640\u00D7480]");

    auto text = fw::Make<fw::TMemoryStream>();
    text->Write("hello", 5);
    Result notImage = Apply(ImageInfoFieldObject(), {}, u"", std::move(text));
    // Data that is no picture is still a success with a text of its own; only a missing stream,
    // checked below, is a refusal.
    EXPECT_TRUE(notImage.Ok);
    EXPECT_EQ(notImage.Value.AsString(), u"[Not an image]");
    EXPECT_FALSE(Apply(ImageInfoFieldObject(), {}).Ok);
    EXPECT_EQ(ImageInfoFieldObject().GetFieldType(u"", qxrftPng, false), qxrftText);
    EXPECT_EQ(ImageInfoFieldObject().GetFieldType(u"", qxrftRTF, true), qxrftUnknown);
}

TEST(SampleFieldObjects, RegisteredByTheirTypeWords)
{
    QXRegisterSampleFieldObjects();
    // Registering twice must leave one entry per object, since the single unregister call below
    // has to remove them all.
    QXRegisterSampleFieldObjects();
    EXPECT_EQ(QXReportPluginManager().GetFieldObject(u"NUM2WORDS"), &NumberToWordsFieldObject());
    EXPECT_EQ(QXReportPluginManager().GetFieldObject(u"star"), &StarFieldObject());
    EXPECT_EQ(QXReportPluginManager().GetFieldObject(u"imageinfo"), &ImageInfoFieldObject());
    QXUnregisterSampleFieldObjects();
    EXPECT_EQ(QXReportPluginManager().GetFieldObject(u"length"), nullptr);
    // The plug-in manager is shared by the process, so this also shows that registering works
    // again after a removal.
    QXRegisterSampleFieldObjects();
    EXPECT_EQ(QXReportPluginManager().GetFieldObject(u"length"), &TextLengthFieldObject());
}

} // namespace
} // namespace tabulon
