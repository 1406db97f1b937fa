// The width of a paragraph section kept through one operation: after any change inside the scope it must be
// the width measured afresh, whether the change could carry it over or made it measure again.

#include "EditorFixture.h"
#include "graphics/fmxQXGraphicsFM.h"
#include "items/fmxQXItem.List.h"
#include "items/fmxQXItem.Pictures.h"
#include "style/fmxQXStyle.TextStyles.h"

#include "framework/drawing/fwBitmap.h"

#include <functional>
#include <optional>

namespace folian::testing {
namespace {

fw::Owned<TQXGraphicFM> Picture(int width)
{
    return fw::Make<TQXRasterGraphicFM>(std::make_unique<fw::TBitmap>(width, 8));
}

class SectionWidthTest : public EditorTest {
protected:
    SectionWidthTest()
    {
        Editor->SetBounds(0, 0, 400, 300);
        auto* texts = Style->TextStyles();
        while (texts->Count() < 2)
            texts->Add();
        texts->Items(1)->Style = {fw::fsBold};
        Editor->SetStyle(Style.get());
    }

    /// "a ", "b ", a picture wider than the editor, "c ", "d ", "e"; then a paragraph "next" (item 6).
    void LoadParagraph()
    {
        Editor->Clear();
        Editor->AddNL(u"a ", 0, 0);
        Editor->AddNL(u"b ", 1, -1);
        Editor->AddPictureEx(u"wide", Picture(500), -1, qxvaBaseline);
        Editor->AddNL(u"c ", 0, -1);
        Editor->AddNL(u"d ", 1, -1);
        Editor->AddNL(u"e", 0, -1);
        Editor->AddNL(u"next", 0, 0);
        Editor->Format();
    }

    fw::Owned<TCustomQXItemInfo> TextItem(int styleNo) { return Data().CreateTextItem({}, 0, styleNo, true, false); }
};

TEST_F(SectionWidthTest, KeptWidthIsTheMeasuredOne)
{
    struct Case {
        const char* name;
        std::function<void(TQXEditQXData&)> change;
        std::optional<bool> kept; ///< whether the width can be carried over; unset where either is right
    };
    bool fr = false;
    const Case cases[] = {
        {"text beside text leaves", [&](TQXEditQXData& d) { d.Do_DeleteItem(3, fr); }, true},
        {"the widest item leaves", [&](TQXEditQXData& d) { d.Do_DeleteItem(2, fr); }, false},
        {"the first item leaves", [&](TQXEditQXData& d) { d.Do_DeleteItem(0, fr); }, false},
        {"the last item leaves", [&](TQXEditQXData& d) { d.Do_DeleteItem(5, fr); }, true},
        {"two texts join", [&](TQXEditQXData& d) { d.Do_Concate(3); }, true},
        {"a text joins the first", [&](TQXEditQXData& d) { d.Do_Concate(0); }, true},
        {"text enters beside text",
            [&](TQXEditQXData& d) {
                TQXUnicodeString s = u"x ";
                d.Do_InsertItem(1, s, TextItem(0), false, fr);
            },
            true},
        {"a wider picture enters",
            [&](TQXEditQXData& d) {
                auto item = QXItemFactory().CreateItem(qxikPicture, &d);
                static_cast<TQXGraphicItemInfo&>(*item).SetImage(Picture(700), &d);
                item->ItemOptions.Include(qxioSameAsPrev);
                TQXUnicodeString s = u"wider";
                d.Do_InsertItem(4, s, std::move(item), false, fr);
            },
            false},
        {"a paragraph starts inside",
            [&](TQXEditQXData& d) {
                TQXUnicodeString s = u"new";
                d.Do_InsertItem(4, s, d.CreateTextItem({}, 0, 0, false, false), false, fr);
            },
            false},
        {"a text is restyled", [&](TQXEditQXData& d) { d.Do_StyleNo(3, 1); }, true},
        {"a text is emptied", [&](TQXEditQXData& d) { d.Do_ChangeText(4, u"", false); }, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LoadParagraph();
        TQXEditQXData& data = Data();
        data.BeginUndoSequence(qxutModifyItem, true);
        TQXKeptSectionWidth keep(data);
        data.SectionMinWidth(1);
        c.change(data);
        int first = 0;
        int last = 0;
        if (c.kept) {
            EXPECT_EQ(data.KeptSectionBounds(1, first, last), *c.kept);
        }
        EXPECT_FLOAT_EQ(data.SectionMinWidth(1), data.CalculateMinItemWidthPlusEx(1));
        EXPECT_FLOAT_EQ(
            data.SectionMinWidth(data.GetItemCount() - 1), data.CalculateMinItemWidthPlusEx(data.GetItemCount() - 1));
    }
}

/// Undoing the merge of a long bold paragraph beside a picture as wide as the document re-inserts every item
/// with the width kept; the layout must still be the full one.
TEST_F(SectionWidthTest, MergeAndUndoBesideAWidePicture)
{
    Editor->Clear();
    for (int i = 0; i < 40; ++i)
        Editor->AddNL(u"word ", i % 2, i == 0 ? 0 : -1);
    Editor->AddPictureEx(u"wide", Picture(500), -1, qxvaBaseline);
    for (int i = 0; i < 40; ++i)
        Editor->AddNL(u"word ", i % 2, -1);
    Editor->Format();
    const float docWidth = Data().DocumentWidth;
    Data().SelectAll();
    ASSERT_TRUE(Editor->ApplyTextStyle(1));
    EXPECT_EQ(Data().GetItemCount(), 3);
    Editor->Undo();
    EXPECT_EQ(Data().GetItemCount(), 81);
    EXPECT_FLOAT_EQ(Data().DocumentWidth, docWidth);
    Editor->Redo();
    EXPECT_EQ(Data().GetItemCount(), 3);
    EXPECT_FLOAT_EQ(Data().DocumentWidth, docWidth);
}

} // namespace
} // namespace folian::testing
