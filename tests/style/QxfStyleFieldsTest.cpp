/*
 * Checks how style fields are written into a stored line and read back from it. A style goes out
 * as its number or as its quoted name, and the readers turn either form into an index into the
 * same sheet, moving the text pointer past the field. The fixture supplies one name with quotes
 * and line breaks and one name shared by two styles.
 */
#include "style/fmxQXFMisc.Styles.h"

#include "style/fmxQXStyle.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>

using namespace folian;

namespace {

class QxfStyleFields : public ::testing::Test {
protected:
    QxfStyleFields()
    {
        sheet->ResetTextStyles();
        sheet->ResetParaStyles();
        sheet->TextStyles()->Items(2)->StyleName = u"Say \"so\"\r\n\u00E9";
        sheet->TextStyles()->Items(4)->StyleName = u"Twice";
        sheet->TextStyles()->Items(5)->StyleName = u"Twice";
        sheet->ParaStyles()->Items(1)->StyleName = u"Centered";
    }

    fw::Owned<TQXStyle> sheet = fw::Make<TQXStyle>(nullptr);
};

TEST_F(QxfStyleFields, NumbersOrNamesComeBack)
{
    constexpr int defaultStyle = std::numeric_limits<int>::max();
    EXPECT_EQ(QXFSaveText(*sheet, false, 2), "2");
    // Neither -1 nor the largest int, the default style, has a name to write, so both go out as
    // numbers even when names are asked for.
    EXPECT_EQ(QXFSaveText(*sheet, true, -1), "-1");
    EXPECT_EQ(QXFSaveText(*sheet, true, defaultStyle), "2147483647");
    EXPECT_EQ(QXFSavePara(*sheet, true, -1), "-1");
    EXPECT_EQ(QXFSavePara(*sheet, true, 1), "\"Centered\"");

    // A name with line breaks stays on its line, escaped like other stored strings.
    TQXRawByteString field = QXFSaveText(*sheet, true, 2);
    // Quotes are doubled, CR becomes byte 1, LF byte 2, and the last letter its two UTF-8 bytes.
    EXPECT_EQ(field, "\"Say \"\"so\"\"\x01\x02\xC3\xA9\"");

    for (int styleNo : {0, 2, 4, defaultStyle}) {
        TQXRawByteString line = QXFSaveText(*sheet, true, styleNo) + " " + QXFSavePara(*sheet, true, 1) + " 9";
        const char* p = line.c_str();
        // Neither field holds -5, so a reader that returns true without storing a number shows up.
        int read = -5;
        int para = -5;
        bool textName = false;
        bool paraName = false;
        ASSERT_TRUE(QXFReadTextStyle(*sheet, p, read, true, textName));
        // The first reader has also skipped the blank after its field, so this one starts at the
        // opening quote.
        ASSERT_TRUE(QXFReadParaStyle(*sheet, p, para, true, paraName));
        EXPECT_EQ(read, styleNo); // of two styles of one name the first
        EXPECT_EQ(textName, styleNo != defaultStyle);
        EXPECT_EQ(para, 1);
        EXPECT_TRUE(paraName);
        EXPECT_STREQ(p, "9");
    }
}

TEST_F(QxfStyleFields, AnUnknownNameIsStyleZero)
{
    const char* p = "\"Nobody\" 3";
    int styleNo = 7;
    bool nameUsed = false;
    EXPECT_TRUE(QXFReadTextStyle(*sheet, p, styleNo, true, nameUsed));
    EXPECT_EQ(styleNo, 0);
    EXPECT_TRUE(nameUsed);
    EXPECT_STREQ(p, "3");

    // Names compare exactly.
    p = "\"centered\"";
    EXPECT_TRUE(QXFReadParaStyle(*sheet, p, styleNo, true, nameUsed));
    EXPECT_EQ(styleNo, 0);
}

} // namespace
