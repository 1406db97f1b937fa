#include "foundation/fmxQXFMisc.h"

#include "framework/core/fwStream.h"

#include <gtest/gtest.h>

using namespace folian;

TEST(QXFMisc, HexTextOfBytes)
{
    EXPECT_EQ(QXEncodeString(std::string("\x00\x7F\xAB", 3)), "007FAB");
    EXPECT_EQ(QXDecodeString("007fAB"), std::string("\x00\x7F\xAB", 3));
    EXPECT_EQ(QXDecodeString("ABC"), ""); // odd length
    EXPECT_EQ(QXDecodeString("41zz42"), "A"); // stops at the first bad pair

    fw::TMemoryStream stream;
    stream.WriteBytes("\x01\xFE");
    stream.SetPosition(1); // the whole stream counts, whatever the position
    EXPECT_EQ(QXFStream2TextString(stream), "01FE");

    fw::TMemoryStream decoded;
    decoded.WriteBytes("xyz");
    EXPECT_FALSE(QXFTextString2Stream("123", decoded));
    EXPECT_EQ(decoded.View(), "xyz"); // untouched
    EXPECT_FALSE(QXFTextString2Stream("41G142", decoded));
    EXPECT_EQ(decoded.View(), std::string("A\0\0", 3)); // nothing stray after the bad pair
    EXPECT_TRUE(QXFTextString2Stream("4142", decoded));
    EXPECT_EQ(decoded.View(), "AB");
}

TEST(QXFMisc, HexTextOfUtf16)
{
    EXPECT_EQ(QXEncodeWideString(u"A\u00E9\uFFFF"), "004100E9FFFF");
    EXPECT_EQ(QXEncodeWideString2(u"A"), u"0041");
    EXPECT_EQ(QXEncodeWideString(u""), "");
    EXPECT_EQ(QXDecodeWideString("004100e9"), u"A\u00E9");
    EXPECT_EQ(QXDecodeWideString("00410"), u""); // not a multiple of 4
    EXPECT_EQ(QXDecodeWideString("00410X42"), u"A");
}
