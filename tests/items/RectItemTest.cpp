/*
 * Checks rectangle items through the property lines and header tail they write and read, and
 * through the sizes they compute. Lines turns an item's state into text and ReadLines applies such
 * text to another item, so a test can pass a state through both and compare. The plain rectangle
 * writes only what differs from its defaults, while the one with a defined size also writes its
 * width and height when they are zero. The items are built without a document, and the tests share
 * no state.
 */
#include "items/fmxQXItem.Rect.h"

#include "framework/core/fwStream.h"
#include "style/fmxQXStyle.h"

#include <gtest/gtest.h>

#include <sstream>

namespace folian {
namespace {

/// The extra-property lines an item writes, checked against the count it announces.
std::string Lines(TCustomQXItemInfo& item)
{
    fw::TMemoryStream stream;
    item.SaveQXFExtraProperties(stream);
    std::string text(reinterpret_cast<const char*>(stream.Memory()), static_cast<std::size_t>(stream.Size()));
    int count = 0;
    // Each property line ends in CR LF, so the terminators are counted; empty text gives 0.
    for (std::size_t at = text.find("\r\n"); at != std::string::npos; at = text.find("\r\n", at + 2))
        ++count;
    EXPECT_EQ(item.GetQXFExtraPropertyCount(), count) << text;
    return text;
}

/// Reads the lines back into `item`, as the native-format reader does.
void ReadLines(TCustomQXItemInfo& item, const std::string& text)
{
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        // getline cuts at the line feed and leaves the carriage return, which would otherwise
        // become part of the value.
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        item.SetExtraPropertyFromQXFStr(line, true, 0);
    }
}

TEST(RectItem, DefaultsWriteNothing)
{
    auto item = fw::Make<TQXRectItemInfo>(nullptr);
    EXPECT_EQ(Lines(*item), "");
    EXPECT_EQ(item->SaveQXFHeaderTail(nullptr), "0");
    EXPECT_EQ(item->GetBorderWidth(), 1);
    EXPECT_EQ(item->GetPadding(), 1);
    EXPECT_EQ(item->BorderColor, 0xFF000000u);
}

TEST(RectItem, HeaderTail)
{
    struct Case {
        const char* Tail;
        bool Valid;
        TQXVAlign VAlign;
    };
    const Case cases[] = {
        {"", true, qxvaBaseline},
        {"\r\n", true, qxvaBaseline},
        {"6", true, qxvaRight},
        {"9", true, qxvaBaseline}, // names no alignment
        {"-1", true, qxvaBaseline},
        {"x", false, qxvaAbsMiddle},
    };
    for (const Case& c : cases) {
        auto item = fw::Make<TQXRectItemInfo>(nullptr);
        // Starts from an alignment other than the baseline, so a tail that resets it can be told
        // from "x", which is refused and leaves it untouched.
        item->VAlign = qxvaAbsMiddle;
        const char* p = c.Tail;
        bool assStyleNameUsed = false;
        EXPECT_EQ(item->ReadQXFHeaderTail(p, nullptr, true, assStyleNameUsed), c.Valid) << c.Tail;
        EXPECT_EQ(item->VAlign, c.VAlign) << c.Tail;
    }
}

TEST(RectItem, PropertiesAndTheirLines)
{
    auto item = fw::Make<TQXRectItemInfo>(nullptr);
    // A negative spacing is accepted but stored as 0. As the default is 1, that 0 has to be
    // written.
    EXPECT_TRUE(item->SetExtraIntProperty(qxepSpacing, -3));
    EXPECT_EQ(item->Spacing, 0);
    EXPECT_EQ(Lines(*item), "spacing=0\r\n");

    // The colour is written with red in the low byte, so opaque red gives 255, and the alpha 0x80
    // goes into a line of its own as 128. The fully transparent border has a number of its own and
    // no opacity line.
    item->BackgroundColor = 0x80FF0000; // half-transparent red
    item->BorderColor = 0;
    EXPECT_EQ(Lines(*item), "spacing=0\r\nbordercolor=536870911\r\ncolor=255\r\ncoloropacity=128\r\n");

    auto reread = fw::Make<TQXRectItemInfo>(nullptr);
    ReadLines(*reread, Lines(*item));
    EXPECT_EQ(reread->BackgroundColor, 0x80FF0000u);
    EXPECT_EQ(reread->BorderColor, 0u);
    EXPECT_EQ(reread->Spacing, 0);

    // An opacity alone makes a translucent black background.
    auto black = fw::Make<TQXRectItemInfo>(nullptr);
    EXPECT_TRUE(black->SetExtraIntProperty(qxepColorOpacity, 128));
    EXPECT_EQ(black->BackgroundColor, 0x80000000u);
    EXPECT_EQ(Lines(*black), "color=0\r\ncoloropacity=128\r\n");

    auto all = fw::Make<TQXRectItemInfo>(nullptr);
    // Several values are adjusted on the way in: 7 becomes a plain 1 for the absolute flag, and -4
    // becomes 0, which is the default and so yields no line. The alignment is missing from the
    // lines because it belongs to the header tail.
    for (auto [prop, value] : std::initializer_list<std::pair<TQXExtraItemProperty, int>>{{qxepVShift, -20},
             {qxepVShiftAbs, 7}, {qxepBorderWidth, 2}, {qxepOuterHSpacing, 3}, {qxepOuterVSpacing, -4},
             {qxepBorderColorOpacity, 64}, {qxepVAlign, 6}})
        EXPECT_TRUE(all->SetExtraIntProperty(prop, value)) << fw::EnumName(prop);
    EXPECT_EQ(Lines(*all),
        "vshift=-20\r\nvshiftabs=1\r\nborderwidth=2\r\nbordercolor=0\r\nouterhspacing=3\r\n"
        "bordercoloropacity=64\r\n"); // a translucent black border is no longer the default
    EXPECT_EQ(all->OuterVSpacing, 0);
    EXPECT_EQ(all->GetBorderWidth(), 1 + 2 + 3);
    EXPECT_EQ(all->GetBorderHeight(), 1 + 2);
    EXPECT_TRUE(all->GetBoolValue(qxbpFloating));
    int value = 0;
    EXPECT_TRUE(all->GetExtraIntProperty(qxepBorderColorOpacity, value));
    EXPECT_EQ(value, 64);
    // 300 is 256 + 44, and 44 names no alignment, so the item falls back to the baseline and stops
    // floating.
    EXPECT_TRUE(all->SetExtraIntProperty(qxepVAlign, 300)); // low byte 44: no alignment
    EXPECT_EQ(all->VAlign, qxvaBaseline);
    EXPECT_FALSE(all->GetBoolValue(qxbpFloating));
    EXPECT_TRUE(all->SetExtraIntProperty(qxepHidden, 1)); // the non-text item's
    EXPECT_TRUE(all->Hidden);

    auto copy = fw::Make<TQXRectItemInfo>(nullptr);
    copy->Assign(all.get());
    EXPECT_EQ(copy->VShift, -20);
    EXPECT_EQ(copy->BorderColor, all->BorderColor);
    EXPECT_TRUE(copy->Hidden);

    auto twips = fw::Make<TQXStyle>(nullptr);
    // At 96 pixels and 1440 twips to the inch one pixel is 15 twips: 2 becomes 30 and -20 becomes
    // -300.
    copy->ConvertToDifferentUnits(twips.get(), qxstuPixels, qxstuTwips, false);
    EXPECT_EQ(copy->BorderWidth, 30);
    EXPECT_EQ(copy->VShift, -300); // an absolute shift is a length
}

TEST(RectItem, HugeSpacingsFromAFileSaturate)
{
    auto item = fw::Make<TQXRectItemInfo>(nullptr);
    ReadLines(*item,
        "spacing=2147483647\r\nborderwidth=2147483647\r\nouterhspacing=2147483647\r\n"
        "outervspacing=5\r\n");
    // Each value is already the largest int, so a plain sum would overflow; the total stays at
    // that limit instead.
    EXPECT_EQ(item->GetBorderWidth(), 2147483647);
    EXPECT_EQ(item->GetBorderHeight(), 2147483647);
}

TEST(RectItem, DefinedSizeAlwaysWritesItsSize)
{
    auto item = fw::Make<TQXDefinedRectItemInfo>(nullptr);
    EXPECT_EQ(Lines(*item), "width=0\r\nheight=0\r\n");
    EXPECT_TRUE(item->SetExtraIntProperty(qxepImageWidth, 40));
    EXPECT_TRUE(item->SetExtraIntProperty(qxepImageHeight, 10));
    auto sheet = fw::Make<TQXStyle>(nullptr);
    EXPECT_EQ(item->GetWidth(sheet.get(), 96, 1), 40 + 2);
    EXPECT_EQ(item->GetHeight(sheet.get(), 96, 1), 10 + 2);
    // The spacing scales with the resolution too: 40 becomes 80, and one pixel on each side
    // becomes two.
    EXPECT_EQ(item->GetWidth(sheet.get(), 192, 1), 80 + 4);
    // The two directions scale separately: 192 / 96 doubles the width to 80 + 4, and 288 / 96
    // triples the height to 30 + 6.
    TQXScreenAndDevice sad{96, 96, 192, 288, 96};
    EXPECT_EQ(item->GetWidthEx(sheet.get(), &sad, 96, 1), 80 + 4);
    EXPECT_EQ(item->GetHeightEx(sheet.get(), &sad, 96, 1), 30 + 6);

    auto copy = fw::Make<TQXDefinedRectItemInfo>(nullptr);
    copy->Assign(item.get());
    EXPECT_EQ(copy->ContentWidth, 40);
    EXPECT_EQ(Lines(*copy), "width=40\r\nheight=10\r\n");
}

} // namespace
} // namespace folian
