// Native-format reads at the editor's caret: the first item goes through the editor, which may place it,
// merge it, drop it or refuse it; the items after it go in as they are.

#include "editor/EditingFixture.h"

#include "framework/core/fwStream.h"

#include <gtest/gtest.h>

#include <string>

namespace folian::testing {
namespace {

using namespace std::string_literals;

const std::string version = "-8 1 3 2\r\n";
/// A text record of style `styleNo` with one hexadecimal UTF-16 line; `paraNo` -1 continues the paragraph.
std::string TextRecord(int styleNo, int paraNo, const char* hexLine)
{
    return std::to_string(styleNo) + " 1 " + std::to_string(paraNo) + " 8 3 0\r\n" + hexLine + "\r\n";
}
const std::string checkpoint = "-2 1 0 0 0 0 0 0\r\ncp\r\n";

class QxfEditReadTest : public EditingTest {
protected:
    QxfEditReadTest()
    {
        // Style 6 refuses text inserted from a native-format stream.
        auto* texts = Style->TextStyles();
        while (texts->Count() < 7)
            texts->Add();
        texts->Items(6)->Protection = {qxprQXFInsertProtect};
    }

    bool Read(const std::string& bytes)
    {
        fw::TByteViewStream stream(bytes);
        return Editor->InsertQXFFromStreamEd(stream);
    }
};

TEST_F(QxfEditReadTest, ItemsGoInAtTheCaret)
{
    struct Case {
        EditCase edit;
        std::string stream;
        bool ok;
    };
    const Case cases[] = {
        {{u"ab|cd", u"abA|cd"}, version + TextRecord(0, -1, "4100"), true},
        {{u"ab|cd", u"ab<5>A|·cd"}, version + TextRecord(5, -1, "4100"), true},
        {{u"ab|cd", u"abA\nB|cd"}, version + TextRecord(0, -1, "4100") + TextRecord(0, 0, "4200"), true},
        // The checkpoint goes with the first item, which then starts an item of its own.
        {{u"ab|cd", u"ab·@A|cd"}, version + checkpoint + TextRecord(0, -1, "4100"), true},
        // Text of a style that refuses such insertion is left out and the read goes on.
        {{u"ab|cd", u"abB|cd"}, version + TextRecord(6, -1, "4100") + TextRecord(0, -1, "4200"), true},
        // The caret's text may not be split: the first item is refused, and with it its checkpoint.
        {{u"<1>ab|cd", u"<1>ab|cd"}, version + TextRecord(0, -1, "4100"), false},
        {{u"<1>ab|cd", u"<1>ab|cd"}, version + checkpoint + TextRecord(0, -1, "4100"), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stream);
        ExpectEdit(*Editor, c.edit, [&](TQXEditQXData&) { EXPECT_EQ(Read(c.stream), c.ok); });
    }
}

TEST_F(QxfEditReadTest, AStreamThatEndsInsideARecordKeepsWhatWasRead)
{
    LoadEditText(*Editor, u"ab|cd");
    EXPECT_FALSE(Read(version + TextRecord(0, -1, "4100") + "0 3 0 8 3 0\r\n4200\r\n"));
    std::u16string text = EditText(*Editor);
    std::erase(text, u'|');
    EXPECT_EQ(text, u"ab·A\nB·cd");
    Editor->Undo();
    text = EditText(*Editor);
    std::erase(text, u'|');
    EXPECT_EQ(text, u"abcd");
}

} // namespace
} // namespace folian::testing
