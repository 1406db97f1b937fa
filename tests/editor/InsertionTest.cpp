// Where an item placed at the caret goes: split text, replaced empty items, line starts taken over, and the
// refusals of protection and sticking items.

#include "EditingFixture.h"
#include "framework/core/fwStream.h"
#include "support/DocBuilder.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace folian::testing {
namespace {

/// The first item whose paragraph style is not that of its paragraph's first item, or -1.
int MixedParagraphStyle(const TCustomQXData& d)
{
    int paraNo = 0;
    for (int i = 0; i < d.GetItemCount(); ++i)
        if (i == 0 || d.IsParaStart(i))
            paraNo = d.GetItem(i)->ParaNo;
        else if (d.GetItem(i)->ParaNo != paraNo)
            return i;
    return -1;
}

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
    // A picture that starts a paragraph in another style gives it to the lines after it.
    ExpectEdit(*Editor, {u"ab\n|\rcd\ref", u"ab\n{1}#|\rcd\ref"}, [&](TQXEditQXData& d) {
        d.SetCurParaStyleNo(1);
        EXPECT_TRUE(Insert(d, Picture(d)));
        EXPECT_EQ(MixedParagraphStyle(d), -1) << ::testing::PrintToString(Describe(d));
    });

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

// An item put in place of an empty one past its paragraph's start joins that paragraph, whatever the current
// paragraph style (left behind by a caret that moved off hidden text, say); at the start, the current style
// goes to the whole paragraph.
TEST_F(EditingTest, AnItemInPlaceOfAnEmptyOneLeavesItsParagraphOneStyle)
{
    const EditCase cases[] = {
        {u"{2}ab\r{2}|", u"{2}ab\r#|"},
        {u"{2}a#·|", u"{2}a##|"},
        {u"{2}a\r{2}#·|\r{2}b", u"{2}a\r##|\rb"},
        {u"{2}|\r{2}cd", u"{3}#|\rcd"},
    };
    for (const auto& c : cases)
        ExpectEdit(*Editor, c, [&](TQXEditQXData& d) {
            d.SetCurParaStyleNo(3);
            EXPECT_TRUE(Insert(d, Picture(d)));
            EXPECT_EQ(MixedParagraphStyle(d), -1) << ::testing::PrintToString(Describe(d));
        });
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
    // The control passes the refusal on, with a beep.
    for (const char16_t* before : {u"|#", u"#|"}) {
        const int beeps = Host.BeepCount();
        ExpectEdit(*Editor, {before, before}, [&](TQXEditQXData&) {
            fw::TBitmap bitmap(8, 8);
            EXPECT_FALSE(Editor->InsertPicture(u"p", fw::Make<TQXRasterGraphicFM>(bitmap), qxvaBaseline, 0, 0));
        });
        EXPECT_GT(Host.BeepCount(), beeps) << "no beep";
    }
}

TEST_F(EditingTest, AnItemInsertedAtTheCaretIsFormattedWithTheCaretAfterOrBeforeIt)
{
    const auto insert = [this](fw::Owned<TCustomQXItemInfo> item, TQXUnicodeString s, bool caretBefore, bool expected) {
        return [this, item = std::make_shared<fw::Owned<TCustomQXItemInfo>>(std::move(item)), s, caretBefore, expected](
                   TQXEditQXData& d) mutable {
            d.BeginUndoSequence(qxutInsert, true);
            TQXUnicodeString splitText;
            EXPECT_EQ(d.InsertSomething(std::move(*item), s, splitText, true, caretBefore, true), expected);
            d.EndUndoSequence();
        };
    };
    auto& d = Data();
    ExpectEdit(*Editor, {u"abc|def", u"abc#|def"}, insert(Picture(d), {}, false, true));
    ExpectEdit(*Editor, {u"abc|def", u"abc|#def"}, insert(Picture(d), {}, true, true));
    ExpectEdit(*Editor, {u"ab\n|\ncd", u"ab\n#|\ncd"}, insert(Picture(d), {}, false, true));
    ExpectEdit(*Editor, {u"ab|cd", u"ab\n=|\ncd"}, insert(Break(d), {}, false, true));
    ExpectEdit(*Editor, {u"ab|cd", u"ab·xy|·cd"}, insert(Text(d, 0), u"xy", false, true));
    // Before the new text is also at the end of the text before it.
    ExpectEdit(*Editor, {u"ab|cd", u"ab|·xy·cd"}, insert(Text(d, 0), u"xy", true, true));
    // A picture wider than the document formats the whole document.
    ExpectEdit(*Editor, {u"ab\ncd|", u"ab\ncd#|"}, [&](TQXEditQXData& data) {
        auto item = Picture(data);
        static_cast<TQXGraphicItemInfo&>(*item).SetImage(fw::Make<TQXRasterGraphicFM>(fw::TBitmap(900, 8)), &data);
        insert(std::move(item), {}, false, true)(data);
    });
    ExpectEdit(*Editor, {u"{1}ab|cd", u"{1}ab|cd"}, insert(Picture(d), {}, false, false));
    ExpectEdit(*Editor, {u"<1>ab|cd", u"<1>ab|cd"}, insert(Picture(d), {}, false, false));
    Editor->OnCheckStickingItems = [](fw::TObject*, TCustomQXData*, int, bool& sticking) { sticking = true; };
    ExpectEdit(*Editor, {u"#|", u"#|"}, insert(Picture(d), {}, false, false));
}

TEST_F(EditingTest, APageLayoutHostHearsOfTheCaretPlacedAfterAnInsertion)
{
    struct PlacementHost final : IQXPaginexInterface {
        std::string Trail;
        void CaretPlacingAfterInsertion(TCustomQXData*) override { Trail += '<'; }
        void CaretPlacedAfterInsertion(TCustomQXData*) override { Trail += '>'; }
    } host;
    LoadEditText(*Editor, u"ab|cd");
    Editor->OnGetPaginexInterface = [&](fw::TObject*, IQXPaginexInterface*& h) { h = &host; };
    auto& d = Data();
    d.BeginUndoSequence(qxutInsert, true);
    TQXUnicodeString s;
    TQXUnicodeString splitText;
    EXPECT_TRUE(d.InsertSomething(Picture(d), s, splitText, true, false, true));
    d.EndUndoSequence();
    Editor->OnGetPaginexInterface = nullptr;
    EXPECT_EQ(host.Trail, "<>");
    EXPECT_EQ(EditText(*Editor), u"ab#|cd");
}

TEST_F(EditingTest, TheFirstItemOfAnInsertedFragmentGoesThroughTheEngine)
{
    LoadEditText(*Editor, u"#");
    fw::TMemoryStream fragment;
    Data().SaveQXFToStream(fragment, false, 0, nullptr, nullptr, false);
    const auto insert = [&](TQXEditQXData& d, bool expected) {
        d.BeginUndoSequence(qxutInsert, true);
        fragment.SetPosition(0);
        TQXFInsertRequest request;
        request.Index = d.GetCurItemNo();
        request.EditFlag = true;
        const TQXFInsertResult answer = d.InsertQXFFromStream_(fragment, request);
        EXPECT_EQ(answer.Inserted, expected);
        EXPECT_EQ(answer.FailedBecauseOfProtect, !expected);
        d.EndUndoSequence();
        if (answer.Inserted) {
            Editor->Format();
            d.PlaceCaretAtItem(answer.Index, 1);
        }
    };
    ExpectEdit(*Editor, {u"ab|cd", u"ab#|cd"}, [&](TQXEditQXData& d) { insert(d, true); });
    ExpectEdit(*Editor, {u"{1}ab|cd", u"{1}ab|cd"}, [&](TQXEditQXData& d) { insert(d, false); });
}

} // namespace
} // namespace folian::testing
