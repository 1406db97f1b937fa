// The code and character toggle's reading of the text before the caret.

#include "EditingFixture.h"

#include <gtest/gtest.h>

namespace folian::testing {
namespace {

using TypingTest = EditingTest;

TEST_F(TypingTest, TheCodeOrCharacterBeforeTheCaret)
{
    struct Case {
        const char16_t* text;
        const char16_t* expected;
    };
    const Case cases[] = {
        {u"x41|", u"41"},
        {u" A|", u"A"},
        {u"1234567|", u"234567"},
        {u"a\U0001F600|", u"\U0001F600"},
        {u"é|", u"é"},
        {u"|ab", u""},
        // At the start of an item that continues its line, the text before is the previous item's.
        {u"x41<3>|cd", u"41"},
        {u"#|", u""},
    };
    for (const auto& c : cases) {
        LoadEditText(*Editor, c.text);
        TQXUnicodeString result;
        int itemNo = -1;
        int offs = -1;
        Editor->EditData()->GetCurrentHexNumberOrChar(result, itemNo, offs, 6);
        EXPECT_EQ(result, c.expected) << std::string(c.text, c.text + 1);
    }
}

} // namespace
} // namespace folian::testing
