// The sheet with real text styles: finding and adding, duplicates, hypertext pairing, translucent
// selections.

#include "style/fmxQXStyle.h"

#include "framework/drawing/fwBitmap.h"

#include <gtest/gtest.h>

using namespace folian;

// FindTextStyle gives the index of a style equal to the probe, and appends one when there is none,
// so a caller may see the collection grow during a search. The count is checked after both calls
// for that reason.
TEST(SheetTextStyles, FindTextStyleAddsOnlyWhatIsMissing)
{
    auto sheet = fw::Make<TQXStyle>(nullptr);
    auto probe = fw::Make<TFontInfo>(nullptr);
    probe->Assign(sheet->TextStyles()->Items(3));
    EXPECT_EQ(sheet->FindTextStyle(*probe), 3);
    EXPECT_EQ(sheet->TextStyles()->Count(), 6);
    // No style of a new sheet has size 31. The search fails, and the added style gets index 6, the
    // count before the call.
    probe->SetSize(31);
    EXPECT_EQ(sheet->FindTextStyle(*probe), 6);
    EXPECT_EQ(sheet->TextStyles()->Count(), 7);
    EXPECT_FALSE(sheet->TextStyles()->Items(6)->Standard);
}

TEST(SheetTextStyles, DuplicatesAndMapping)
{
    auto sheet = fw::Make<TQXStyle>(nullptr);
    TFontInfos& text = *sheet->TextStyles();
    // Styles 1, 3 and 5 become equal. Asked about 3, FindDuplicate answers with the lowest, 1, and
    // not with 5. Style 0 has no twin and gives -1.
    text.Items(3)->Assign(text.Items(1));
    text.Items(5)->Assign(text.Items(1));
    EXPECT_EQ(text.FindDuplicate(3), 1);
    EXPECT_EQ(text.FindDuplicate(0), -1);
    text.Items(4)->Assign(text.Items(2));
    // Style 4 was just made equal to 2, so the case of the font name is the one difference left.
    text.Items(4)->FontName = u"ARIAL"; // names compare caselessly
    EXPECT_EQ(text.FindDuplicate(4), 2);

    // In mapping mode hypertext pairs with hypertext first.
    auto target = fw::Make<TQXStyle>(nullptr);
    auto source = fw::Make<TQXStyle>(nullptr);
    source->TextStyles()->Items(0)->Jump = true;
    TQXIntegerList mapping;
    // Source style 0 is now hypertext, so it goes past the plain target style 0 to the hypertext
    // style 4. Source style 5 goes to 4 as well: a mapping may send several styles to one. This
    // mode leaves the target's count as it was.
    target->TextStyles()->MergeWith(*source->TextStyles(), qxs_merge_Map, mapping, nullptr);
    EXPECT_EQ(mapping[0], 4);
    EXPECT_EQ(mapping[2], 2);
    EXPECT_EQ(mapping[5], 4);
    EXPECT_EQ(target->TextStyles()->Count(), 6);

    // A smart merge into an identical copy adds nothing.
    auto copy = fw::Make<TQXStyle>(nullptr);
    // The list still holds the mapping of the previous merge, such as 0 to 4. MergeWith has to
    // replace it, or the identity check below would fail.
    target->TextStyles()->MergeWith(*copy->TextStyles(), qxs_merge_SmartMerge, mapping, nullptr);
    EXPECT_EQ(target->TextStyles()->Count(), 6);
    EXPECT_TRUE(mapping.IsIdentityMap());

    // Appended styles have their next styles renumbered; one beyond the source reads as none.
    copy->TextStyles()->Items(1)->NextStyleNo = 0;
    copy->TextStyles()->Items(2)->NextStyleNo = 40;
    target->TextStyles()->MergeWith(*copy->TextStyles(), qxs_merge_Append, mapping, nullptr);
    // The target had six styles, so source style i lands at 6 + i: style 1 now stands at 7, and
    // its next style 0 has become 6. The source has no style 40, so the copy at 8 has no next
    // style.
    EXPECT_EQ(target->TextStyles()->Items(7)->NextStyleNo, 6);
    EXPECT_EQ(target->TextStyles()->Items(8)->NextStyleNo, -1);
}

TEST(SheetTextStyles, TranslucentSelectionIsPaintedOverTheText)
{
    auto sheet = fw::Make<TQXStyle>(nullptr);
    // No text is drawn in this test before the selection, so the pixels show the colour of the
    // highlight alone.
    sheet->SetSelOpacity(50000);
    sheet->SetSelColor(0xFF0000FF);
    fw::TBitmap bitmap(60, 30);
    TQXGraphicInterface& gi = sheet->GetGraphicInterface();
    auto canvas = gi.InitDrawing(&bitmap.Canvas(), false);
    // The style goes onto the canvas first, because TextWidth is given no style and measures with
    // what the canvas holds.
    sheet->ApplyStyle(*canvas, 0, qxbdUnspecified, false, false, nullptr, false, false, false, nullptr, 96);
    float width = gi.TextWidth(canvas.get(), u"mmmm", false, false);
    int drawn = 0;
    sheet->OnDrawStyleText = [&](TQXStyle*, const TQXUnicodeString&, TQXFMXCanvas*, int, float, float, float, float,
                                 float, float, float, int, TQXTextDrawStates, bool, bool, bool, TQXColorMode, bool,
                                 TQXBiDiMode, TQXFMXCanvas*, int, int, PQXScreenAndDevice, bool&) { ++drawn; };
    sheet->DrawSelectedStyleText(u"mmmm", *canvas, 0, 0, 0, nullptr, 0, 0, 0, width, 20, 0, width, 0,
        {qxtsSelected, qxtsControlFocused}, false, false, false, qxcmColor, false, qxbdUnspecified, canvas.get(), 1, 2,
        -1, -1, nullptr, true);
    gi.DoneDrawing(std::move(canvas), false);
    EXPECT_EQ(drawn, 0); // no text is drawn again
    // Row 10 runs through the 20-high box of the text. The highlight covers the first part of the
    // text, so a quarter of the width lies inside it and three quarters of the width lies beyond
    // it.
    std::uint32_t inside = bitmap.ScanLine(10)[int(width / 4)];
    std::uint32_t outside = bitmap.ScanLine(10)[int(width * 3 / 4)];
    EXPECT_NE(inside, 0u);
    // A premultiplied channel is channel * alpha / 255, so a full blue of 255 is stored as the
    // alpha itself: at alpha 128 it is 255 * 128 / 255 = 128.
    EXPECT_EQ(inside & 0xFF, (inside >> 24) & 0xFF); // premultiplied blue at half opacity
    EXPECT_LT(inside >> 24, 0xFFu);
    EXPECT_EQ(outside, 0u);
}

// The sheet keeps its default opacity here. An opaque highlight hides the text below it, so the
// selected part has to be drawn again, and that goes through OnDrawStyleText.
TEST(SheetTextStyles, OpaqueSelectionDrawsTheTextAgainClipped)
{
    auto sheet = fw::Make<TQXStyle>(nullptr);
    fw::TBitmap bitmap(60, 30);
    TQXGraphicInterface& gi = sheet->GetGraphicInterface();
    auto canvas = gi.InitDrawing(&bitmap.Canvas(), false);
    sheet->ApplyStyle(*canvas, 0, qxbdUnspecified, false, false, nullptr, false, false, false, nullptr, 96);
    float width = gi.TextWidth(canvas.get(), u"mmmm", false, false);
    std::vector<TQXTextDrawStates> states;
    sheet->OnDrawStyleText = [&](TQXStyle*, const TQXUnicodeString&, TQXFMXCanvas*, int, float, float, float, float,
                                 float, float, float, int, TQXTextDrawStates state, bool, bool, bool, TQXColorMode,
                                 bool, TQXBiDiMode, TQXFMXCanvas*, int, int, PQXScreenAndDevice psad, bool& doDefault) {
        EXPECT_EQ(psad, nullptr);
        states.push_back(state);
        doDefault = false;
    };
    for (bool applied : {true, false})
        sheet->DrawSelectedStyleText(u"mmmm", *canvas, 0, 0, 0, nullptr, 0, 0, 0, width, 20, 0, width, 0, {}, false,
            false, false, qxcmColor, false, qxbdUnspecified, canvas.get(), 2, 3, -1, -1, nullptr, applied);
    gi.DoneDrawing(std::move(canvas), false);
    // Both passes hand in an empty set of states. Of the two draws recorded in all, one has
    // qxtsSelected added and the other keeps the empty set.
    EXPECT_EQ(states, (std::vector<TQXTextDrawStates>{{qxtsSelected}, {}}));
}
