/*
 * Checks how a text item finds its actual text style and how it reads the tail of its header line.
 * The style decides capabilities such as being a hyperlink, so the first test changes the
 * paragraph and watches the answers change. The second runs tails through an item that records the
 * property strings it is given, then through a plain text item that has no properties.
 */
#include "ItemFixtures.h"

#include "style/fmxQXStyle.h"

#include <gtest/gtest.h>

namespace folian {
namespace {

using testing::PropertyTextItem;

TEST(TextItem, CapabilitiesFollowTheActualTextStyle)
{
    auto sheet = fw::Make<TQXStyle>(nullptr);
    // Style 0 is a hyperlink and style 1 is not, so the hyperlink answer alone reveals which style
    // the item resolved to.
    sheet->TextStyles()->Items(0)->Jump = true;
    sheet->ParaStyles()->Items(0)->DefStyleNo = -1;
    sheet->ParaStyles()->Items(1)->DefStyleNo = 1;
    ASSERT_FALSE(sheet->TextStyles()->Items(1)->Jump);

    auto item = fw::Make<TQXTextItemInfo>(nullptr);
    EXPECT_FALSE(item->GetBoolValue(qxbpIntegerCoords));
    EXPECT_TRUE(item->GetBoolValue(qxbpValid));
    EXPECT_TRUE(item->GetBoolValueEx(qxbpActualPrintSize, sheet.get()));

    // The paragraph default with a negative default text style means style 0, a hyperlink.
    item->StyleNo = QXDefaultTextStyleNo;
    item->ParaNo = 0;
    EXPECT_EQ(item->GetActualTextStyleNo(*sheet), 0);
    for (auto prop : {qxbpJump, qxbpAllowsFocus, qxbpXORFocus})
        EXPECT_TRUE(item->GetBoolValueEx(prop, sheet.get())) << fw::EnumName(prop);
    EXPECT_FALSE(item->GetBoolValueEx(qxbpHotColdJump, sheet.get())); // no hover colours

    item->ParaNo = 1;
    EXPECT_EQ(item->GetActualTextStyleNo(*sheet), 1);
    EXPECT_FALSE(item->GetBoolValueEx(qxbpJump, sheet.get()));
    // Without a sheet there is no style to ask, so the answer is false.
    EXPECT_FALSE(item->GetBoolValueEx(qxbpJump, nullptr));

    item->Execute(nullptr); // not a formatted document: nothing
}

TEST(TextItem, HeaderTail)
{
    struct Case {
        const char* Tail;
        bool Valid;
        const char16_t* Hint;
        std::vector<TQXUnicodeString> PropertiesRead;
    };
    // A plus sign announces a quoted property string, which comes before the optional hint;
    // without it the first string is the hint. Doubled quotes inside a string stand for one. When
    // the properties are refused, as with "bad", the whole tail is invalid and the hint is not
    // taken.
    const Case cases[] = {
        {"", true, u"", {}},
        {"\r\n", true, u"", {}},
        {"+x", false, u"", {}},
        {"+", false, u"", {}},
        {"\"tip\"", true, u"tip", {}},
        {" \"a \"\"quoted\"\" tip\"", true, u"a \"quoted\" tip", {}},
        {"+\"\" \"word\"", true, u"word", {}}, // an empty first string reads no properties
        {"+\"ok\" \"word\"", true, u"word", {u"ok"}},
        {"+\"ok\"", true, u"", {u"ok"}},
        {"+\"bad\" \"word\"", false, u"", {u"bad"}},
        {"\"\xc3\xa9\"", true, u"\u00e9", {}},
    };
    for (const Case& c : cases) {
        auto item = fw::Make<PropertyTextItem>(nullptr);
        const char* p = c.Tail;
        bool assStyleNameUsed = false;
        EXPECT_EQ(item->ReadQXFHeaderTail(p, nullptr, true, assStyleNameUsed), c.Valid) << c.Tail;
        EXPECT_EQ(item->Hint, c.Hint) << c.Tail;
        EXPECT_EQ(item->PropertiesRead, c.PropertiesRead) << c.Tail;
    }

    // An item without properties still accepts the string after the plus sign and reads on, so the
    // hint behind it is not lost.
    auto plain = fw::Make<TQXTextItemInfo>(nullptr);
    const char* p = "+\"anything\" \"h\"";
    bool assStyleNameUsed = false;
    EXPECT_TRUE(plain->ReadQXFHeaderTail(p, nullptr, true, assStyleNameUsed)); // no properties of its own
    EXPECT_EQ(plain->Hint, u"h");
    EXPECT_TRUE(plain->AreAllAdditionalPropertiesEqual(*plain));
    EXPECT_TRUE(plain->GetAdditionalPropertiesAsString().empty());
}

} // namespace
} // namespace folian
