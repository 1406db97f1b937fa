/*
 * Tests the floating-box properties and the box position through two views of the same values:
 * numbered integer properties and name=value text lines. LinesOf saves an object's changed
 * properties as lines, ReadLines feeds such lines to a second object, and ValuesOf takes a run of
 * numbered properties so that two objects can be compared whole. The later tests cover padding
 * arithmetic, unit conversion and component streaming. Box numbers run from 600 to 624 and
 * position numbers from 500 to 509.
 */
#include "items/fmxQXFloatingBox.h"
#include "items/fmxQXFloatingPos.h"

#include "style/fmxQXStyle.h"

#include "framework/core/fwException.h"
#include "framework/core/fwStream.h"
#include "framework/streaming/fwFiler.h"
#include "framework/streaming/fwProperties.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

using namespace folian;

namespace {

// Cuts the saved text at each CR LF, so text after the last pair is dropped and shows up only
// through the count check. For "boxcolor=255\r\n" the pair is found at 12, the next search starts
// at 14 and ends the loop with one line.
template <class T> std::vector<std::string> LinesOf(const T& object)
{
    fw::TMemoryStream stream;
    object.SaveQXFExtraProperties(stream);
    std::string text(stream.View());
    std::vector<std::string> lines;
    for (std::size_t start = 0, end; (end = text.find("\r\n", start)) != std::string::npos; start = end + 2)
        lines.push_back(text.substr(start, end - start));
    // Each use of this helper also checks that the announced count agrees with what was written.
    EXPECT_EQ(int(lines.size()), object.GetChangedPropertyCount());
    return lines;
}

/// Reads the lines back as an item reads its extra properties.
template <class T> void ReadLines(T& object, const std::vector<std::string>& lines)
{
    for (const std::string& line : lines) {
        // Every line passed in must hold an equals sign; the first one parts the name from the
        // value.
        std::size_t eq = line.find('=');
        // Widens char by char, which is right only for ASCII text such as the numbers used here.
        std::u16string value(line.begin() + std::ptrdiff_t(eq) + 1, line.end());
        EXPECT_TRUE(object.SetExtraCustomProperty(std::string_view(line).substr(0, eq), value)) << line;
    }
}

// Both ends are included. A failed read is reported but still adds its -1, so later values keep
// their places in the list.
template <class T> std::vector<int> ValuesOf(const T& object, int first, int last)
{
    std::vector<int> values;
    for (int prop = first; prop <= last; ++prop) {
        int value = -1;
        EXPECT_TRUE(object.GetExtraIntPropertyEx(prop, value)) << prop;
        values.push_back(value);
    }
    return values;
}

// The units are set explicitly because the expected sizes below count style lengths as pixels.
fw::Owned<TQXStyle> PixelSheet()
{
    auto sheet = fw::Make<TQXStyle>(nullptr);
    sheet->SetUnits(qxstuPixels);
    return sheet;
}

} // namespace

TEST(BoxProperties, NewObjectsHaveTheirDefaultsAndWriteNothing)
{
    auto box = fw::Make<TQXBoxProperties>();
    TQXBoxPosition pos;
    EXPECT_TRUE(LinesOf(*box).empty());
    EXPECT_TRUE(LinesOf(pos).empty());

    EXPECT_EQ(box->Border()->Style, qxbSingle);
    EXPECT_EQ(box->Background()->Color, 0xFFFFFFFFu);
    // 612 to 615 are the border's offsets and 617 to 620 the background's, both in the order left,
    // top, right, bottom. 616 between them is the box colour.
    EXPECT_EQ(ValuesOf(*box, 612, 615), (std::vector<int>{10, 5, 10, 5}));
    EXPECT_EQ(ValuesOf(*box, 617, 620), (std::vector<int>{10, 5, 10, 5}));
    // The published defaults say so too, so that nothing of a new box is streamed.
    for (const fw::TObject* object :
        {static_cast<const fw::TObject*>(box.get()), static_cast<const fw::TObject*>(box->Border()),
            static_cast<const fw::TObject*>(box->Background()),
            static_cast<const fw::TObject*>(box->Border()->BorderOffsets()),
            static_cast<const fw::TObject*>(box->Background()->BorderOffsets()), static_cast<const fw::TObject*>(&pos)})
        for (const fw::TPropInfo* prop : fw::PublishedProperties(object->ClassType())) {
            // A property that declares no default has nothing to compare with and is passed over.
            if (prop->HasDefault()) {
                EXPECT_TRUE(prop->IsDefault(*object)) << object->ClassName() << "." << prop->Name();
            }
        }
}

TEST(BoxProperties, ColoursAreWrittenInStoredFormWithTheirAlphaApart)
{
    auto box = fw::Make<TQXBoxProperties>();
    box->Background()->Color = 0x80FF0000; // half-transparent red
    // The stored colour has red in its low byte, so FF0000 becomes 255. The alpha 0x80 goes to a
    // line of its own as 128.
    EXPECT_EQ(LinesOf(*box), (std::vector<std::string>{"boxcolor=255", "boxcoloropacity=128"}));

    box->Background()->Color = 0x80FFFFFF; // white but for its alpha: only the opacity line
    EXPECT_EQ(LinesOf(*box), (std::vector<std::string>{"boxcoloropacity=128"}));

    // A colour of 0 has its own stored number, 536870911, and gets no opacity line. The border's
    // blue is stored as 255 × 65536 = 16711680 with opacity 0x40 = 64. Both opacity lines come
    // after both colour lines.
    box->Background()->Color = 0;
    box->Border()->Color = 0x400000FF;
    EXPECT_EQ(LinesOf(*box),
        (std::vector<std::string>{"boxbordercolor=16711680", "boxcolor=536870911", "boxbordercoloropacity=64"}));
    auto copy = fw::Make<TQXBoxProperties>();
    ReadLines(*copy, LinesOf(*box));
    EXPECT_EQ(copy->Background()->Color, 0u);
    EXPECT_EQ(copy->Border()->Color, 0x400000FFu);

    // A colour line on its own makes the colour opaque: the alpha 0x40 read before is gone. An
    // opacity line therefore has to follow its colour line, or its value would be lost.
    ASSERT_TRUE(copy->SetExtraCustomProperty("boxbordercolor", u"255"));
    EXPECT_EQ(copy->Border()->Color, 0xFFFF0000u);
    ASSERT_TRUE(copy->SetExtraCustomProperty("boxbordercolor", u"536870911"));
    EXPECT_EQ(copy->Border()->Color, 0u);

    copy->Border()->Color = 0xFF123456;
    // 623 replaces the alpha only; the 123456 part stays.
    ASSERT_TRUE(copy->SetExtraIntPropertyEx(623, 128));
    EXPECT_EQ(copy->Border()->Color, 0x80123456u);
    int alpha = 0;
    ASSERT_TRUE(copy->GetExtraIntPropertyEx(623, alpha));
    EXPECT_EQ(alpha, 128);
}

TEST(BoxProperties, EveryPropertyRoundTripsInWritingOrder)
{
    auto box = fw::Make<TQXBoxProperties>();
    // The numbered properties take colours as ARGB, unlike the lines, which hold the stored form.
    // 623 and 624 are left out: both colours here are opaque, so no opacity lines are due and the
    // 23 entries give 23 lines.
    const int changed[][2] = {{600, 3000}, {601, 50000}, {602, 2}, {603, 1}, {604, int(0xFF00FF00)}, {605, 3}, {606, 2},
        {607, 2}, {608, 0}, {609, 0}, {610, 0}, {611, 0}, {612, 1}, {613, 2}, {614, 3}, {615, 4},
        {616, int(0xFF0000FF)}, {617, 6}, {618, 7}, {619, 8}, {620, 9}, {621, 2}, {622, 40000}};
    for (const auto& [prop, value] : changed)
        ASSERT_TRUE(box->SetExtraIntPropertyEx(prop, value)) << prop;
    std::vector<std::string> lines = LinesOf(*box);
    // Must stop the test on failure, since the fixed indexes below reach up to 22.
    ASSERT_EQ(lines.size(), 23u);
    EXPECT_EQ(lines[0], "boxwidth=3000");
    // Lines don't follow the property numbers: 621 is written third and 622 comes after the box
    // colour 616.
    EXPECT_EQ(lines[2], "boxcontentvalign=2");
    EXPECT_EQ(lines[5], "boxbordercolor=65280");
    EXPECT_EQ(lines[17], "boxcolor=16711680");
    EXPECT_EQ(lines[18], "boxopacity=40000");
    EXPECT_EQ(lines[22], "boxpadding_bottom=9");

    auto copy = fw::Make<TQXBoxProperties>();
    ReadLines(*copy, lines);
    // Compares all 25 numbers, so the two opacities that had no line are checked as well.
    EXPECT_EQ(ValuesOf(*copy, 600, 624), ValuesOf(*box, 600, 624));

    auto assigned = fw::Make<TQXBoxProperties>();
    assigned->Assign(box.get());
    EXPECT_EQ(ValuesOf(*assigned, 600, 624), ValuesOf(*box, 600, 624));

    TQXBoxPosition pos;
    // Each value differs from its default, otherwise its line would be missing from the ten
    // expected below. That is why the position kinds and 508 get 0 while the others get 1 or -70.
    // The offsets are written after the alignments although their numbers are lower.
    for (int prop = 500; prop <= 509; ++prop)
        ASSERT_TRUE(pos.SetExtraIntPropertyEx(prop,
            prop == 502 || prop == 506                      ? -70
                : prop == 501 || prop == 505 || prop == 508 ? 0
                                                            : 1));
    EXPECT_EQ(LinesOf(pos),
        (std::vector<std::string>{"boxhanchor=1", "boxhposkind=0", "boxhalign=1", "boxhoffs=-70", "boxvanchor=1",
            "boxvposkind=0", "boxvalign=1", "boxvoffs=-70", "boxposintext=1", "boxreltocell=0"}));
    TQXBoxPosition readPos;
    ReadLines(readPos, LinesOf(pos));
    EXPECT_EQ(ValuesOf(readPos, 500, 509), ValuesOf(pos, 500, 509));
}

TEST(BoxProperties, UnknownOrdinalsGiveTheDefault)
{
    struct Case {
        int Prop;
        int Value;
        int Expected;
    };
    // Read as lines of a file, after the property was moved away from its default.
    const std::pair<Case, const char*> boxCases[] = {{{602, 7, qxbwtAbsolute}, "boxwidthtype=7"},
        {{602, 6, qxbwtRelOuterMargin}, "boxwidthtype=6"}, {{603, -1, qxbhtAuto}, "boxheighttype=-1"},
        {{607, 99, qxbSingle}, "boxborderstyle=99"}, {{621, 3, tlTop}, "boxcontentvalign=3"},
        {{621, 1, tlCenter}, "boxcontentvalign=1"}, {{608, 5, 1}, "boxvb_left=5"}};
    for (const auto& [c, line] : boxCases) {
        auto box = fw::Make<TQXBoxProperties>();
        // Starting from 2 tells a fallback to the default apart from a line that was merely
        // ignored, which would leave the 2 in place. The two boxcontentvalign cases show both
        // sides: 3 falls back to tlTop, while 1 is accepted as tlCenter.
        box->SetExtraIntPropertyEx(c.Prop, 2);
        ReadLines(*box, {line});
        // No case expects -100, so a getter that leaves the value untouched is noticed.
        int value = -100;
        box->GetExtraIntPropertyEx(c.Prop, value);
        EXPECT_EQ(value, c.Expected) << line;
    }
    const Case posCases[]
        = {{500, 7, qxhanCharacter}, {501, 3, qxfpkAbsPosition}, {503, -2, qxfphalLeft}, {504, 6, qxvanLine},
            {505, 2, qxfpkPercentPosition}, {507, 3, qxfpvalTop}, {509, 2, qxpitAboveText}, {508, 7, 1}};
    for (const Case& c : posCases) {
        TQXBoxPosition pos;
        // 508 has to start at 0 because 1 is what it should end with: 7 counts as true. 509 starts
        // at 1, the value for below the text.
        pos.SetExtraIntPropertyEx(c.Prop, c.Prop == 508 ? 0 : c.Prop == 509 ? 1 : 2); // away from the default
        pos.SetExtraIntPropertyEx(c.Prop, c.Value);
        int value = -100;
        pos.GetExtraIntPropertyEx(c.Prop, value);
        EXPECT_EQ(value, c.Expected) << c.Prop << " " << c.Value;
    }
}

TEST(BoxProperties, NamesNumbersAndReformatting)
{
    auto box = fw::Make<TQXBoxProperties>();
    TQXBoxPosition pos;
    EXPECT_EQ(TQXBoxProperties::GetPropertyIdentifier("boxcoloropacity"), 624);
    EXPECT_EQ(TQXBoxProperties::GetPropertyIdentifier("boxWidth"), -1); // exact
    EXPECT_EQ(TQXBoxProperties::GetPropertyIdentifier("width"), -1);
    EXPECT_EQ(TQXBoxPosition::GetPropertyIdentifier("boxposintext"), 509);

    // Two kinds of refusal: a name that belongs to the other object returns false, while a known
    // name with text that is no number throws, empty text included.
    EXPECT_FALSE(box->SetExtraCustomProperty("boxposintext", u"1"));
    EXPECT_TRUE(pos.SetExtraCustomProperty("boxposintext", u"1"));
    EXPECT_EQ(pos.PositionInText, qxpitBelowText);
    EXPECT_FALSE(pos.SetExtraCustomProperty("boxwidth", u"1"));
    EXPECT_THROW(box->SetExtraCustomProperty("boxwidth", u"12px"), fw::EConvertError);
    EXPECT_THROW(pos.SetExtraCustomProperty("boxhoffs", u""), fw::EConvertError);

    int value = 0;
    // 599, 625 and 510 lie just outside the two number ranges.
    EXPECT_FALSE(box->GetExtraIntPropertyEx(599, value));
    EXPECT_FALSE(box->SetExtraIntPropertyEx(625, 1));
    EXPECT_FALSE(pos.GetExtraIntPropertyEx(510, value));

    // Colours, opacities and the visibility of the border's sides leave the layout as it is, so a
    // repaint is enough. Any other box property must ask for reformatting.
    const int repaint[] = {604, 608, 609, 610, 611, 616, 622, 623, 624};
    for (int prop = 600; prop <= 624; ++prop) {
        TQXReformatType type = qxrfNone;
        ASSERT_TRUE(box->GetExtraIntPropertyReformat(prop, type));
        bool isRepaint = std::find(std::begin(repaint), std::end(repaint), prop) != std::end(repaint);
        EXPECT_EQ(type, isRepaint ? qxrfPGXRepaint : qxrfPGXReformat) << prop;
    }
    TQXReformatType type = qxrfNone;
    EXPECT_FALSE(box->GetExtraIntPropertyReformat(500, type));
    EXPECT_TRUE(pos.GetExtraIntPropertyReformat(505, type));
    EXPECT_EQ(type, qxrfPGXReformat);
    EXPECT_FALSE(pos.GetExtraIntPropertyReformat(600, type));
}

TEST(BoxProperties, TotalPaddingIsThePaddingOrTheBorderWhicheverTakesMore)
{
    auto sheet = PixelSheet();
    auto box = fw::Make<TQXBoxProperties>();
    box->Border()->BorderOffsets()->Left = 0;
    // The border needs 0 + 1 = 1 here, so the padding of 10 wins. With an offset of 12 it needs 12
    // + 1 = 13 and wins itself.
    EXPECT_FLOAT_EQ(box->GetTotalLeftPadding(*sheet, 96, 1), 10);
    box->Border()->BorderOffsets()->Left = 12;
    EXPECT_FLOAT_EQ(box->GetTotalLeftPadding(*sheet, 96, 1), 13);
    box->Border()->BorderOffsets()->Left = -30; // counts as 0
    box->Background()->BorderOffsets()->Left = -5;
    EXPECT_FLOAT_EQ(box->GetTotalLeftPadding(*sheet, 96, 1), 1);

    box->Border()->Style = qxbDouble; // 2 × 2 + 3
    box->Border()->Width = 2;
    box->Border()->InternalWidth = 3;
    // The double border is 7 thick and its top offset is still 5, which gives 12 against a padding
    // of 5. Twice the resolution doubles the result.
    EXPECT_FLOAT_EQ(box->GetTotalTopPadding(*sheet, 96, 1), 12);
    EXPECT_FLOAT_EQ(box->GetTotalTopPadding(*sheet, 192, 1), 24);
    TQXScreenAndDevice sad{96, 96, 300, 600, 96};
    // The right side takes 10 + 7 = 17. Horizontal lengths are scaled from 96 to 300 and vertical
    // ones from 96 to 600, so swapped axes would show.
    EXPECT_FLOAT_EQ(box->GetTotalRightPaddingSaD(*sheet, sad, 1), 17 * 300.f / 96);
    EXPECT_FLOAT_EQ(box->GetTotalBottomPaddingSaD(*sheet, sad, 1), 12 * 600.f / 96);
    EXPECT_FLOAT_EQ(box->GetMinWidth(*sheet, 96, 1), 7 + 17); // the left border's offset counts as 0
    EXPECT_FLOAT_EQ(box->GetMinHeight(*sheet, 96, 1), 12 + 12);
    // Each side moves inwards by its own total: 100 + 7, 200 + 12, 300 - 17 and 400 - 12.
    fw::TRectF inner = box->GetInternalRect({100, 200, 300, 400}, *sheet, 96, 1);
    EXPECT_EQ(inner, (fw::TRectF{107, 212, 283, 388}));
}

TEST(BoxProperties, UnitConversionLeavesPercentagesAlone)
{
    auto sheet = PixelSheet();
    auto box = fw::Make<TQXBoxProperties>();
    box->Width = 96;
    // The height type decides whether the number is a length. A relative height such as 50000 must
    // survive the conversion, while lengths grow by 1440 / 96 = 15 twips for a pixel.
    box->HeightType = qxbhtRelPage;
    box->Height = 50000;
    box->ConvertToDifferentUnits(*sheet, qxstuPixels, qxstuTwips);
    EXPECT_EQ(box->Width, 1440);
    EXPECT_EQ(box->Height, 50000);
    EXPECT_EQ(box->Border()->Width, 15);
    EXPECT_EQ(ValuesOf(*box, 612, 613), (std::vector<int>{150, 75}));
    EXPECT_EQ(ValuesOf(*box, 617, 618), (std::vector<int>{150, 75}));

    TQXBoxPosition pos;
    pos.HorizontalOffset = 48;
    // Only the vertical offset is a percentage, so 48 stays 48 there and becomes 48 × 15 = 720
    // horizontally.
    pos.VerticalPositionKind = qxfpkPercentPosition;
    pos.VerticalOffset = 48;
    pos.ConvertToDifferentUnits(*sheet, qxstuPixels, qxstuTwips);
    EXPECT_EQ(pos.HorizontalOffset, 720);
    EXPECT_EQ(pos.VerticalOffset, 48);

    TQXBoxPosition copy;
    copy.Assign(&pos);
    EXPECT_EQ(ValuesOf(copy, 500, 509), ValuesOf(pos, 500, 509));
}

namespace {

// Writes the properties and then the end mark that the reading loop below stops at. An unchanged
// box yields that single byte.
std::string Streamed(TQXBoxProperties& box)
{
    fw::TMemoryStream stream;
    fw::TWriter writer(stream);
    writer.WriteProperties(box);
    writer.WriteListEnd();
    return std::string(stream.View());
}

} // namespace

TEST(BoxProperties, StreamsOnlyWhatDiffersFromTheDefaults)
{
    auto box = fw::Make<TQXBoxProperties>();
    EXPECT_EQ(Streamed(*box).size(), 1u); // the end of the list

    box->Background()->Color = 0x80FF0000;
    box->Border()->Style = qxbDouble;
    // The changed offset lies two objects deep, inside the border of the box, so nested objects
    // have to be streamed by their differences too.
    box->Border()->BorderOffsets()->Top = 9;
    box->HeightType = qxbhtAbsolute;
    std::string bytes = Streamed(*box);
    auto copy = fw::Make<TQXBoxProperties>();
    fw::TByteViewStream stream(bytes);
    fw::TReader reader(stream);
    while (!reader.EndOfList())
        reader.ReadProperty(*copy);
    EXPECT_EQ(ValuesOf(*copy, 600, 624), ValuesOf(*box, 600, 624));
}
