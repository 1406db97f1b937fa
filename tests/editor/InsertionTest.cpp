// Where an item placed at the caret goes: split text, replaced empty items, line starts taken over, and the
// refusals of protection and sticking items.

#include "EditingFixture.h"
#include "framework/core/fwStream.h"

#include <gtest/gtest.h>

namespace folian::testing {
namespace {

TEST_F(EditingTest, ItemsGoWhereTheCaretIs)
{
    const EditCase pictures[] = {
        {u"abc|def", u"abc#|def"},
        {u"|abc", u"#|abc"},
        {u"abc|", u"abc#|"},
        {u"ab\n|\ncd", u"ab\n#|\ncd"},
        {u"ab\n|cd", u"ab\n#|cd"},
        {u"ab\rcd|", u"ab\rcd#|"},
        {u"ab\r|cd", u"ab\r#|cd"},
        {u"#|#", u"##|#"},
        {u"|#", u"#|#"},
        // The checkpoint of a replaced empty paragraph, persistent or not, stays with the paragraph.
        {u"ab\n@|\ncd", u"ab\n@#|\ncd"},
        {u"ab\n!|\ncd", u"ab\n!#|\ncd"},
    };
    for (const auto& c : pictures)
        ExpectEdit(*Editor, c, [&](TQXEditQXData& d) { EXPECT_TRUE(Insert(d, Picture(d))); });

    const EditCase breaks[] = {
        {u"ab|cd", u"ab\n=|\ncd"},
        {u"|ab", u"=|\nab"},
        // Undoing removes the last paragraph.
        {u"ab|", u"ab\n=|"},
    };
    for (const auto& c : breaks)
        ExpectEdit(*Editor, c, [&](TQXEditQXData& d) { EXPECT_TRUE(Insert(d, Break(d))); });

    ExpectEdit(*Editor, {u"ab|cd", u"ab·xy|·cd"}, [&](TQXEditQXData& d) { EXPECT_TRUE(Insert(d, Text(d, 0), u"xy")); });
    // Between sticking items only what may join one of them goes in.
    ExpectEdit(*Editor, {u"<2>ab|<2>cd", u"<2>ab<2>xy|<2>cd"},
        [&](TQXEditQXData& d) { EXPECT_TRUE(Insert(d, Text(d, 2), u"xy")); });
    ExpectEdit(*Editor, {u"<2>ab|<2>cd", u"<2>ab|<2>cd"},
        [&](TQXEditQXData& d) { EXPECT_FALSE(Insert(d, Text(d, 0), u"xy")); });
}

TEST_F(EditingTest, ProtectionAndStickingRefuseAnInsertion)
{
    const EditCase refused[] = {
        {u"{1}ab|cd", u"{1}ab|cd"},
        {u"<1>ab|cd", u"<1>ab|cd"},
        {u"<2>ab|<2>cd", u"<2>ab|<2>cd"},
    };
    for (const auto& c : refused)
        ExpectEdit(*Editor, c, [&](TQXEditQXData& d) { EXPECT_FALSE(Insert(d, Picture(d))); });

    // The host's sticking rule next to a picture refuses as inside text: nothing went in.
    Editor->OnCheckStickingItems = [](fw::TObject*, TCustomQXData*, int, bool& sticking) { sticking = true; };
    const EditCase nearPictures[] = {
        {u"|#", u"|#"},
        {u"#|", u"#|"},
        {u"\n|", u"\n|"},
    };
    for (const auto& c : nearPictures)
        ExpectEdit(*Editor, c, [&](TQXEditQXData& d) { EXPECT_FALSE(Insert(d, Picture(d))); });
}

TEST_F(EditingTest, TheFirstItemOfAnInsertedFragmentGoesThroughTheEngine)
{
    LoadEditText(*Editor, u"#");
    fw::TMemoryStream fragment;
    Data().SaveQXFToStream(fragment, false, 0, nullptr, nullptr, false);
    const auto insert = [&](TQXEditQXData& d, bool expected) {
        d.BeginUndoSequence(qxutInsert, true);
        fragment.SetPosition(0);
        int index = d.GetCurItemNo();
        int nonFirstItemsAdded = 0;
        bool failedBecauseOfProtect = false;
        bool inserted = false;
        bool fullReformat = false;
        fw::TAlphaColor color = 0;
        d.InsertQXFFromStream_(fragment, index, -1, false, false, true, color, nullptr, nullptr, nonFirstItemsAdded,
            failedBecauseOfProtect, inserted, fullReformat, nullptr, nullptr);
        EXPECT_EQ(inserted, expected);
        EXPECT_EQ(failedBecauseOfProtect, !expected);
        d.EndUndoSequence();
        if (inserted) {
            Editor->Format();
            d.PlaceCaretAtItem(index, 1);
        }
    };
    ExpectEdit(*Editor, {u"ab|cd", u"ab#|cd"}, [&](TQXEditQXData& d) { insert(d, true); });
    ExpectEdit(*Editor, {u"{1}ab|cd", u"{1}ab|cd"}, [&](TQXEditQXData& d) { insert(d, false); });
}

} // namespace
} // namespace folian::testing
