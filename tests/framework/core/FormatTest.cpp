/*
 * Checks how `fw::Format` expands narrow and UTF-16 patterns, which patterns it refuses with
 * `EConvertError`, and how an exception carries the resulting message. The tests share no state.
 */
#include "framework/core/fwFormat.h"

#include <gtest/gtest.h>

TEST(Format, ArgumentsInOrderAndByIndex)
{
    EXPECT_EQ(fw::Format(u"Invalid checkpoint index - %d", 5), u"Invalid checkpoint index - 5");
    // An index also sets where the unindexed specifiers go on: `%0:s` takes argument 0, so the
    // plain `%s` after it takes argument 1 again and the `u'!'` is left over without an error.
    EXPECT_EQ(fw::Format(u"%1:s of %0:s, %s", u"part", std::string("all"), u'!'), u"all of part, all");
    EXPECT_EQ(fw::Format(u"%s%%", u"50"), u"50%");
    EXPECT_EQ(fw::Format("\\'%.2x%s", 10, "abc"), "\\'0Aabc");
    EXPECT_EQ(fw::Format("line-height: %d.%.2d;", 1, 5), "line-height: 1.05;");
    EXPECT_EQ(fw::Format("%u %x %d", -1, -1, -7), "4294967295 FFFFFFFF -7");
    EXPECT_EQ(fw::Format("[%4d|%-4s|%.2f]", 12, "ab", 2.0 / 3), "[  12|ab  |0.67]");
}

TEST(Format, BadPatternRaisesConvertError)
{
    EXPECT_THROW(fw::Format(u"%d"), fw::EConvertError); // missing argument
    EXPECT_THROW(fw::Format(u"%d", u"text"), fw::EConvertError); // wrong kind
    EXPECT_THROW(fw::Format(u"%s", 5), fw::EConvertError);
    EXPECT_THROW(fw::Format(u"100%", 5), fw::EConvertError); // dangling percent
    EXPECT_THROW(fw::Format(u"%q", 5), fw::EConvertError); // unknown type
    EXPECT_THROW(fw::Format(u"%3:s", u"a", u"b"), fw::EConvertError); // index beyond the arguments
}

TEST(Format, ExceptionsCarryUtf16MessagesAsUtf8)
{
    fw::EConvertError e(fw::Format(u"Größe %s", u"ß"));
    // The literal is split after `\x9F` because the `e` that follows is a hexadecimal digit and
    // would be read as part of the escape.
    EXPECT_STREQ(e.what(),
        "Gr\xC3\xB6\xC3\x9F"
        "e \xC3\x9F");
    EXPECT_EQ(e.Message(), u"Größe ß");
}
