/*
 * Checks the base behaviour of document items: their line options, yes-or-no capabilities,
 * numbered extra properties, the text lines these are stored in, and what assigning copies.
 * PlainItem shows the base answers, FullWidthItem answers that differ, and RecordingItem notes in
 * Calls which setter a stored line ends up in. The property tests follow one path in both
 * directions: a line is parsed into a setter call, and a set property is written as a line that
 * reads back to the same value. Tests share no state; each makes its own items.
 */
#include "ItemFixtures.h"

#include "framework/core/fwStream.h"

#include <algorithm>
#include <functional>

#include <gtest/gtest.h>

namespace folian {
namespace {

using testing::FullWidthItem;
using testing::PlainItem;
using testing::RecordingItem;

TEST(ItemOptions, NativeFormIntegers)
{
    struct Case {
        TQXItemOptions Options;
        bool ForceSameAsPrev;
        bool NoUnicode;
        int Expected;
    };
    // Forcing "same as previous" drops the page break, the line break and both clear options,
    // which leaves 1 and, unless Unicode is left out as well, 8. Without forcing, the options add
    // up: 4 for the line break and 32 for clearing on the right.
    const Case cases[] = {
        {{qxioUnicode}, false, false, 8}, // a new text item
        {{qxioUnicode}, false, true, 0}, // a new non-text item
        {{qxioGroupWithNext}, false, false, 0}, // never stored
        {{qxioPageBreakBefore, qxioBR, qxioClearLeft, qxioClearRight, qxioUnicode}, true, false, 1 + 8},
        {{qxioPageBreakBefore, qxioBR, qxioClearLeft, qxioClearRight, qxioUnicode}, true, true, 1},
        {{qxioBR, qxioClearRight}, false, false, 4 + 32},
    };
    for (const Case& c : cases)
        EXPECT_EQ(QXItemOptionsToInt(c.Options, c.ForceSameAsPrev, c.NoUnicode), c.Expected) << c.Expected;
    // Reading is not the mirror of writing: qxioGroupWithNext can come out of a number although it
    // is never put into one. Three bits are set here and two options result.
    EXPECT_EQ(QXIntToItemOptions(0x100 | 64 | 1), (TQXItemOptions{qxioGroupWithNext, qxioSameAsPrev}));
}

TEST(ItemOptions, SettersKeepTheLineRules)
{
    auto item = fw::Make<PlainItem>(nullptr);
    EXPECT_EQ(item->ItemOptions, TQXItemOptions{qxioUnicode});
    EXPECT_EQ(item->DrawItemNo, -1);
    EXPECT_TRUE(item->ParaStart(false));

    item->SetBR(true);
    EXPECT_TRUE(item->GetBR());
    // The argument says whether a line break counts as a start: an item after a line break starts
    // a line but not a paragraph.
    EXPECT_FALSE(item->ParaStart(false));
    EXPECT_TRUE(item->ParaStart(true));
    EXPECT_FALSE(item->CanBeBorderStart());

    item->SetPageBreakBefore(true); // a page break starts a paragraph
    // The whole set is compared, so this also shows that the line break is gone: the two options
    // exclude each other.
    EXPECT_EQ(item->ItemOptions, (TQXItemOptions{qxioUnicode, qxioPageBreakBefore}));

    item->SetSameAsPrev(true);
    // Continuing a line takes the page break away in turn.
    EXPECT_EQ(item->ItemOptions, (TQXItemOptions{qxioUnicode, qxioSameAsPrev}));
    item->SetClearLeft(true); // a line continuation cannot clear floating boxes
    item->SetClearRight(true);
    EXPECT_FALSE(item->GetClearLeft());
    EXPECT_FALSE(item->GetClearRight());

    item->SetSameAsPrev(false);
    // The same call that was refused above now works, so the refusal came from the line
    // continuation and not from the item's class.
    item->SetClearLeft(true);
    EXPECT_TRUE(item->GetClearLeft());
    item->SetClearLeft(false);
    EXPECT_FALSE(item->GetClearLeft());

    auto full = fw::Make<FullWidthItem>(nullptr);
    full->SetBR(true);
    // An item of full width ignores the request for a line break.
    EXPECT_FALSE(full->GetBR());

    auto source = fw::Make<PlainItem>(nullptr);
    source->SetBR(true);
    source->SetClearRight(true);
    // The item holds nothing but qxioUnicode at this point, so the line break and the clear option
    // checked next come from the source.
    item->AssignParaProperties(*source);
    EXPECT_EQ(item->ItemOptions, (TQXItemOptions{qxioUnicode, qxioBR, qxioClearRight}));
}

TEST(ItemCapabilities, BaseAnswersAndOverrides)
{
    auto item = fw::Make<PlainItem>(nullptr);
    const TQXItemBoolProperty yes[]
        = {qxbpValid, qxbpRequiresQXFLines, qxbpSwitchToAssStyleNo, qxbpDocXInRun, qxbpIntegerCoords};
    // Goes through the whole enum, so a value added later is expected to answer false until it is
    // listed above. The cast needs values that run from 0 without gaps.
    for (int i = 0; i < fw::EnumCount<TQXItemBoolProperty>(); ++i) {
        auto prop = static_cast<TQXItemBoolProperty>(i);
        EXPECT_EQ(item->GetBoolValue(prop), std::find(std::begin(yes), std::end(yes), prop) != std::end(yes))
            << fw::EnumName(prop);
    }
    for (int i = 0; i < fw::EnumCount<TQXItemBoolPropertyEx>(); ++i) {
        auto prop = static_cast<TQXItemBoolPropertyEx>(i);
        bool expected
            = prop == qxbpPrintToBMP || prop == qxbpPrintSupportsMetafiles || prop == qxbpPrintToBMPIfNoMetafiles;
        EXPECT_EQ(item->GetBoolValueEx(prop, nullptr), expected) << fw::EnumName(prop);
    }
    // Printing through a bitmap without metafiles follows the item's own answer.
    auto full = fw::Make<FullWidthItem>(nullptr);
    EXPECT_FALSE(full->GetBoolValueEx(qxbpPrintToBMPIfNoMetafiles, nullptr));

    EXPECT_EQ(item->GetMinWidth(nullptr, nullptr, nullptr), 5);
    TQXScreenAndDevice sad{96, 96, 600, 300, 96};
    // The width of 5 is meant for 96 dots per inch and grows with the device: 5 * 600 / 96 =
    // 31.25. The vertical 300 would give 15.625, so a mix-up of the two directions shows.
    EXPECT_EQ(item->GetMinWidth(&sad, nullptr, nullptr), 5.0f * 600 / 96);
}

TEST(ItemExtraProperties, ByNumber)
{
    auto item = fw::Make<PlainItem>(nullptr);
    int value = 7;
    // A property that the item does not have, or a number out of range, is answered with false
    // rather than an exception.
    EXPECT_FALSE(item->GetExtraIntPropertyEx(qxepVShift, value));
    EXPECT_FALSE(item->GetExtraIntPropertyEx(26, value));
    EXPECT_FALSE(item->SetExtraIntPropertyEx(-1, 0));

    EXPECT_TRUE(item->SetExtraStrPropertyEx(qxespHint, u"tip"));
    EXPECT_TRUE(item->SetExtraStrProperty(qxespTag, u"user"));
    EXPECT_FALSE(item->SetExtraStrProperty(qxespAlt, u"alt"));
    // The old text shows what a getter does with its argument: a failed one empties it, so callers
    // cannot take a leftover for the value.
    TQXUnicodeString s = u"stale";
    EXPECT_TRUE(item->GetExtraStrPropertyEx(qxespHint, s));
    EXPECT_EQ(s, u"tip");
    EXPECT_TRUE(item->GetExtraStrProperty(qxespTag, s));
    EXPECT_EQ(s, u"user");
    s = u"stale";
    EXPECT_FALSE(item->GetExtraStrPropertyEx(5, s));
    EXPECT_TRUE(s.empty());
    s = u"stale";
    EXPECT_FALSE(item->GetExtraStrProperty(qxespImageFileName, s));
    EXPECT_TRUE(s.empty());

    EXPECT_TRUE(item->IsColorProperty(qxepColor));
    EXPECT_TRUE(item->IsColorProperty(qxepTransparentColor));
    EXPECT_FALSE(item->IsColorProperty(qxepColorOpacity));
    // Moving an item vertically needs a new layout, while a new hint changes nothing that is laid
    // out.
    EXPECT_EQ(item->GetExtraIntPropertyReformat(qxepVShift), qxrfNormal);
    EXPECT_EQ(item->GetExtraStrPropertyReformat(qxespHint), qxrfNone);
}

TEST(ItemExtraProperties, FromNativeFormatLines)
{
    // Call is the kind of setter, the name and the value with blanks between them, so an empty
    // value leaves a blank at the end.
    struct Case {
        const char* Line;
        const char* Call; // nullptr: the line is skipped
    };
    // A line without "=" is skipped, but one with nothing after it still sets an empty value, and
    // a number that cannot be read counts as 0. Stored colours have red in the lowest byte: 255 is
    // 0x0000FF and becomes 0xFFFF0000, which is 4294901760. In 65280, or 0x00FF00, green stays in
    // the middle and only the alpha is added, giving 0xFF00FF00. Names that match no known
    // property go to the custom setter.
    const Case cases[] = {
        {"hint=", "str hint "},
        {"vshift", nullptr},
        {"vshift=abc", "int vshift 0"},
        {"vshift=-12", "int vshift -12"},
        {"color=536870911", "int color 0"}, // the platform's "none"
        {"bordercolor=255", "int bordercolor 4294901760"}, // red: red and blue swap, alpha 255
        {"coloropacity=128", "int coloropacity 128"}, // not a colour
        {"TQXColor=65280", "int TQXColor 4278255360"},
        {"filename=a=b.png", "str filename a=b.png"}, // the first "=" splits
        {"Hint=x", "custom Hint x"}, // names are case-sensitive
        {"percentwidth=50", "custom percentwidth 50"},
    };
    for (const Case& c : cases) {
        auto item = fw::Make<RecordingItem>(nullptr);
        item->SetExtraPropertyFromQXFStr(c.Line, true, 0);
        if (!c.Call)
            EXPECT_TRUE(item->Calls.empty()) << c.Line;
        else {
            // Has to stop the test on failure, because Calls[0] below needs an element.
            ASSERT_EQ(item->Calls.size(), 1u) << c.Line;
            EXPECT_EQ(item->Calls[0], c.Call) << c.Line;
        }
    }
}

// Runs the writer on a stream in memory and returns the bytes as a string. The length is taken
// from the stream, so control characters arrive unchanged.
std::string WrittenBy(const std::function<void(fw::TStream&)>& write)
{
    fw::TMemoryStream stream;
    write(stream);
    return std::string(reinterpret_cast<const char*>(stream.Memory()), static_cast<std::size_t>(stream.Size()));
}

TEST(ItemExtraProperties, Lines)
{
    auto item = fw::Make<PlainItem>(nullptr);
    EXPECT_EQ(item->GetQXFExtraPropertyCount(), 0);
    EXPECT_EQ(WrittenBy([&](fw::TStream& s) { item->SaveQXFExtraProperties(s); }), "");
    item->Hint = u"two\r\nlines";
    EXPECT_EQ(item->GetQXFExtraPropertyCount(), 1);
    // A value has to fit on one line, so CR and LF are written as the bytes 1 and 2. In the
    // literal, \x02 ends at the "l" because that is no hex digit; a text going on with a to f or a
    // digit would be swallowed by the escape.
    EXPECT_EQ(WrittenBy([&](fw::TStream& s) { item->SaveQXFExtraProperties(s); }), "hint=two\x01\x02lines\r\n");

    EXPECT_EQ(WrittenBy([](fw::TStream& s) { WriteQXFExtraIntPropertyStr(s, qxepVShiftAbs, -3); }), "vshiftabs=-3\r\n");
    EXPECT_EQ(
        WrittenBy([](fw::TStream& s) { WriteQXFExtraCustomPropertyInt(s, "dpiscalable", 0); }), "dpiscalable=0\r\n");
    // Text is written as UTF-8: U+00E9 becomes the two bytes C3 A9.
    EXPECT_EQ(WrittenBy([](fw::TStream& s) { WriteQXFExtraCustomPropertyStr(s, "x", u"\u00e9"); }), "x=\xc3\xa9\r\n");

    // A written line reads back into the same property.
    auto reader = fw::Make<RecordingItem>(nullptr);
    reader->SetExtraPropertyFromQXFStr("hint=two\x01\x02lines", true, 0);
    EXPECT_EQ(reader->Hint, u"two\r\nlines");
}

TEST(ItemAssign, CopiesParagraphFieldsAndKindOfTheSameClass)
{
    auto source = fw::Make<RecordingItem>(nullptr);
    source->StyleNo = -150;
    source->ParaNo = 3;
    source->SetBR(true);
    source->Hint = u"h";
    source->Tag = u"t";
    TQXCPInfo checkpoint;
    source->Checkpoint = &checkpoint;

    auto same = fw::Make<RecordingItem>(nullptr);
    same->Assign(source.get());
    EXPECT_EQ(same->StyleNo, -150);
    EXPECT_EQ(same->ParaNo, 3);
    EXPECT_TRUE(same->GetBR());
    EXPECT_EQ(same->Hint, u"h");
    // The tag and the checkpoint belong to the one item and stay behind, unlike the hint.
    EXPECT_TRUE(same->Tag.empty());
    EXPECT_EQ(same->Checkpoint, nullptr);

    auto other = fw::Make<PlainItem>(nullptr);
    other->Assign(source.get());
    // An item of another class keeps its own StyleNo, which tells its kind, and takes just the
    // paragraph fields.
    EXPECT_EQ(other->StyleNo, -100);
    EXPECT_EQ(other->ParaNo, 3);
}

TEST(Checkpoints, AssignLeavesTheChainAlone)
{
    TQXCPInfo a;
    a.Name = u"start";
    a.RaiseEvent = true;
    a.Persistent = true;
    a.Tag = u"t";
    a.ItemNo = 4;
    TQXCPInfo neighbour;
    auto copy = a.CreateCopy(false);
    EXPECT_EQ(copy->Name, u"start");
    EXPECT_TRUE(copy->RaiseEvent);
    EXPECT_TRUE(copy->Persistent);
    EXPECT_EQ(copy->Tag, u"t");
    // The source has 4 here: the copy does not inherit the place in the document, only what
    // describes the checkpoint.
    EXPECT_EQ(copy->ItemNo, 0);

    // Gives the copy a place of its own, different from the source's, so that an Assign that
    // overwrote the link or the number would be noticed.
    copy->Next = &neighbour;
    copy->ItemNo = 9;
    copy->Assign(a, false);
    EXPECT_EQ(copy->Next, &neighbour);
    EXPECT_EQ(copy->ItemNo, 9);
}

} // namespace
} // namespace folian
