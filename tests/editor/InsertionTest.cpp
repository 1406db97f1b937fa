// Where an item placed at the caret goes: split text, replaced empty items, line starts taken over, and the
// refusals of protection and sticking items.

#include "EditorFixture.h"
#include "editor/fmxQXEditQXData.h"
#include "framework/drawing/fwBitmap.h"
#include "graphics/fmxQXGraphicsFM.h"
#include "items/fmxQXItem.Break.h"
#include "items/fmxQXItem.List.h"
#include "items/fmxQXItem.Pictures.h"
#include "items/fmxQXItem.h"
#include "style/fmxQXStyle.ParaStyles.h"
#include "style/fmxQXStyle.TextStyles.h"
#include "support/DocBuilder.h"
#include "support/EditCase.h"

#include <gtest/gtest.h>

namespace folian::testing {
namespace {

/// Text styles: 1 modify-protected, 2 sticking, 3 delete-protected, 4 wide when empty. Paragraph style 1 is
/// read-only, 2 has style 3 for the next paragraph.
class EditingTest : public EditorTest {
protected:
    EditingTest()
    {
        Editor->SetBounds(0, 0, 400, 300);
        Editor->SetStyle(Style.get());
        auto* texts = Style->TextStyles();
        while (texts->Count() < 5)
            texts->Add();
        texts->Items(1)->Protection = {qxprModifyProtect};
        texts->Items(2)->Protection = {qxprSticking};
        texts->Items(3)->Protection = {qxprDeleteProtect};
        texts->Items(4)->EmptyWidth = 10;
        auto* paras = Style->ParaStyles();
        while (paras->Count() < 4)
            paras->Add();
        paras->Items(1)->Options = {qxpaoReadOnly};
        paras->Items(2)->NextParaNo = 3;
    }

    static fw::Owned<TCustomQXItemInfo> Picture(TQXEditQXData& data)
    {
        fw::TBitmap bitmap(8, 8);
        bitmap.Clear(0xFF00FF00);
        auto graphic = fw::Make<TQXRasterGraphicFM>(bitmap);
        auto item = QXItemFactory().CreateItem(qxikPicture, &data);
        static_cast<TQXGraphicItemInfo&>(*item).SetImage(std::move(graphic), &data);
        return item;
    }

    static fw::Owned<TCustomQXItemInfo> Break(TQXEditQXData& data) { return fw::Make<TQXBreakItemInfo>(&data); }

    static fw::Owned<TCustomQXItemInfo> Text(TQXEditQXData& data, int styleNo)
    {
        auto item = QXItemFactory().TextItemClass.Create(&data);
        item->StyleNo = styleNo;
        return item;
    }

    /// The engine's answer for `item` with text `s`, inside one undo step, with the caret line formatted
    /// again and the caret put after the item, as an insertion at the caret does.
    bool Insert(TQXEditQXData& data, fw::Owned<TCustomQXItemInfo> item, TQXUnicodeString s = {})
    {
        data.BeginUndoSequence(qxutInsert, true);
        item->ParaNo = data.GetCurParaStyleNo();
        TCustomQXItemInfo* raw = item.get();
        const bool isText = raw->StyleNo >= 0;
        const int firstDrawItem = data.CharEnds.Items(0)->DrawItemNo;
        const int lastDrawItem = data.CharEnds.Items(data.CharEnds.Count() - 1)->DrawItemNo;
        TQXUnicodeString splitText;
        int insertPoint = -1;
        int itemsAdded = 0;
        bool fullReformat = false;
        int newListNo = -1;
        const TQXUnicodeString text = s;
        Answer = data.InsSomething(
            item, s, splitText, true, true, insertPoint, itemsAdded, fullReformat, newListNo, false, true);
        if (Answer && data.GetItemNo(raw) == insertPoint) {
            data.FormatParas(firstDrawItem, lastDrawItem, itemsAdded, false);
            data.PlaceCaretAtItem(insertPoint, isText ? static_cast<int>(text.size()) + 1 : 1);
        }
        data.EndUndoSequence();
        return Answer;
    }

    bool Answer = false;
};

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

} // namespace
} // namespace folian::testing
