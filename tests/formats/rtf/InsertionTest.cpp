// RTF inserted at an editor's caret, as pasting does: the first item goes through the editor's insertion,
// which may drop it, and what the reader hung on it goes with it.

#include "editor/EditingFixture.h"
#include "support/EditCase.h"

#include "framework/core/fwStream.h"

#include <gtest/gtest.h>

#include <string_view>

namespace folian::testing {
namespace {

class RTFInsertion : public EditingTest {
protected:
    bool Insert(std::string_view rtf)
    {
        fw::TMemoryStream stream;
        stream.WriteBuffer(rtf.data(), static_cast<std::int64_t>(rtf.size()));
        stream.SetPosition(0);
        return Editor->InsertRTFFromStreamEd(stream);
    }
};

// A list paragraph inserted in mid-line loses its marker; a bookmark at its start was the marker's
// checkpoint, which the reader frees (the sanitizer's leak check sees it otherwise).
TEST_F(RTFInsertion, ABookmarkOnAMarkerDroppedInMidLineGoesWithIt)
{
    constexpr std::string_view page
        = "{\\rtf1{\\*\\listtable{\\list\\listtemplateid1{\\listlevel\\levelnfc0\\levelstartat1"
          "{\\leveltext\\'02\\'00.;}{\\levelnumbers\\'01;}}\\listid10}}"
          "{\\*\\listoverridetable{\\listoverride\\listid10\\listoverridecount0\\ls1}}"
          "\\pard\\ls1\\ilvl0{\\*\\bkmkstart q}{\\*\\bkmkend q}one\\par\\pard\\ls1\\ilvl0 two}";
    ExpectEdit(*Editor, {u"ab|cd", u"ab<6>one\n{4}#<6>two|·cd"}, [&](TQXEditQXData&) { EXPECT_TRUE(Insert(page)); });
    EXPECT_EQ(Data().FindCheckpointByName(u"q"), nullptr);
}

} // namespace
} // namespace folian::testing
