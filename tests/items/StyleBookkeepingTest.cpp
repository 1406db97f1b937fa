/*
 * Checks how unused styles are removed from a style sheet, how items are renumbered to match, and
 * how style numbers are replaced through lists. Removal runs in a fixed order on one data object:
 * Init flags the styles to keep from the start, items add their own marks, ConvertFlagsToShifts
 * deletes the rest, and UpdateStyles gives the items their new numbers. The same lists hold flags
 * before the conversion and shifts after it, so all marking must be finished by then.
 */
#include "ItemFixtures.h"

#include "items/fmxQXUnusedStyles.h"
#include "style/fmxQXStyle.h"

#include <gtest/gtest.h>

namespace folian {
namespace {

using testing::RecordingItem;

/// A sheet with `count` text styles named T0, T1, ..., of which those in `standard` stay standard.
fw::Owned<TQXStyle> SheetWithTextStyles(int count, std::initializer_list<int> standard)
{
    // A new sheet may already hold styles, so the count is reached from either side, by adding or
    // by deleting from the end. Names use a single digit, which limits count to 10. Standard is
    // written for every style, because Init keeps standard ones even when no item uses them.
    auto sheet = fw::Make<TQXStyle>(nullptr);
    while (sheet->TextStyles()->Count() < count)
        sheet->AddTextStyle();
    while (sheet->TextStyles()->Count() > count)
        sheet->DeleteTextStyle(sheet->TextStyles()->Count() - 1);
    for (int i = 0; i < count; ++i) {
        TFontInfo* style = sheet->TextStyles()->Items(i);
        style->StyleName = u"T" + TQXUnicodeString(1, char16_t(u'0' + i));
        style->Standard = std::find(standard.begin(), standard.end(), i) != standard.end();
    }
    return sheet;
}

// Copies the list into a vector so that the test macros can compare it and print its entries on
// failure.
std::vector<int> Entries(const TQXIntegerList& list)
{
    return std::vector<int>(list.begin(), list.end());
}

TEST(UnusedStyles, DeletesUnusedTextStylesAndRenumbersItems)
{
    auto sheet = SheetWithTextStyles(5, {0});
    // Style 2 will be kept and 3 deleted, so this reference must be cleared. The next one, from 4
    // to 2, joins two kept styles and must be renumbered.
    sheet->TextStyles()->Items(2)->NextStyleNo = 3; // a deleted style
    sheet->TextStyles()->Items(4)->BaseStyleNo = 2;
    sheet->ParaStyles()->Items(0)->DefStyleNo = 4;
    sheet->ParaStyles()->Items(1)->DefStyleNo = 1;
    int paraCount = sheet->ParaStyles()->Count();

    auto text4 = fw::Make<TQXTextItemInfo>(nullptr);
    text4->StyleNo = 4;
    auto text2 = fw::Make<TQXTextItemInfo>(nullptr);
    text2->StyleNo = 2;
    text2->ParaNo = 1;
    auto damaged = fw::Make<RecordingItem>(nullptr); // a paragraph style beyond the sheet
    damaged->ParaNo = 9;
    damaged->AssociatedTextStyle = QXDefaultTextStyleNo;

    // Only text styles are processed: paragraph styles all count as used and keep their numbers.
    TQXDeleteUnusedStylesData data(true, false, false);
    data.Init(*sheet);
    data.Init(*sheet); // once
    // Only the standard style 0 starts as used. Style 4 is the default of paragraph style 0, yet
    // that alone does not flag it; it needs an item's mark.
    EXPECT_EQ(Entries(data.UsedTextStyles()), (std::vector<int>{1, 0, 0, 0, 0}));
    EXPECT_EQ(Entries(data.UsedParaStyles()), std::vector<int>(paraCount, 1));
    for (TCustomQXItemInfo* item : std::initializer_list<TCustomQXItemInfo*>{text4.get(), text2.get(), damaged.get()})
        item->MarkStylesInUse(data);
    EXPECT_EQ(Entries(data.UsedTextStyles()), (std::vector<int>{1, 0, 1, 0, 1}));

    data.ConvertFlagsToShifts(*sheet);
    EXPECT_TRUE(data.ConvertedToShifts());
    // A kept style gets its position among the kept ones counted from 1, and a deleted one gets 0.
    // The new number is the entry less one: style 2 has entry 2 and becomes 1, style 4 has entry 3
    // and becomes 2.
    EXPECT_EQ(Entries(data.UsedTextStyles()), (std::vector<int>{1, 0, 2, 0, 3}));
    ASSERT_EQ(sheet->TextStyles()->Count(), 3);
    EXPECT_EQ(sheet->TextStyles()->Items(1)->StyleName, u"T2");
    EXPECT_EQ(sheet->TextStyles()->Items(2)->StyleName, u"T4");
    EXPECT_EQ(sheet->TextStyles()->Items(1)->NextStyleNo, -1);
    EXPECT_EQ(sheet->TextStyles()->Items(2)->BaseStyleNo, 1);
    // The default text style follows its text style although paragraph styles were not processed.
    EXPECT_EQ(sheet->ParaStyles()->Items(0)->DefStyleNo, 2);
    EXPECT_EQ(sheet->ParaStyles()->Items(1)->DefStyleNo, -1);
    EXPECT_EQ(sheet->ParaStyles()->Count(), paraCount);

    // The items still hold old numbers, and only the shifts can translate them, so this follows
    // the conversion. The damaged item's paragraph number has no entry in the list and must stay
    // as it is.
    for (TCustomQXItemInfo* item : std::initializer_list<TCustomQXItemInfo*>{text4.get(), text2.get(), damaged.get()})
        item->UpdateStyles(data);
    EXPECT_EQ(text4->StyleNo, 2);
    EXPECT_EQ(text2->StyleNo, 1);
    EXPECT_EQ(text2->ParaNo, 1);
    EXPECT_EQ(damaged->ParaNo, 9);
    EXPECT_EQ(damaged->AssociatedTextStyle, QXDefaultTextStyleNo);
}

TEST(UnusedStyles, ParagraphStylesAndTheirReferences)
{
    auto sheet = fw::Make<TQXStyle>(nullptr);
    while (sheet->ParaStyles()->Count() < 4)
        sheet->ParaStyles()->Add();
    // With no standard style left, only the items' marks can keep a paragraph style.
    for (int i = 0; i < 4; ++i)
        sheet->ParaStyles()->Items(i)->Standard = false;
    sheet->ParaStyles()->Items(3)->NextParaNo = 1; // deleted
    sheet->ParaStyles()->Items(3)->BaseStyleNo = 2;
    sheet->ParaStyles()->Items(2)->NextParaNo = 7; // beyond the list

    auto item = fw::Make<RecordingItem>(nullptr);
    item->ParaNo = 3;
    auto other = fw::Make<RecordingItem>(nullptr);
    other->ParaNo = 2;
    other->AssociatedTextStyle = 1;
    TQXDeleteUnusedStylesData data(false, true, false);
    data.Init(*sheet);
    for (auto* i : {item.get(), other.get()})
        i->MarkStylesInUse(data);
    sheet->ParaStyles()->Items(0)->Standard = true; // only read by Init
    data.ConvertFlagsToShifts(*sheet);
    // Nothing was standard, and styles 0 and 1 are unused.
    ASSERT_EQ(sheet->ParaStyles()->Count(), 2);
    // Old style 3 is now at 1. Its next style was deleted and becomes -1, while its base moves
    // from 2 to 0. Old style 2 is now at 0, and its reference to 7 is cleared like one to a
    // deleted style.
    EXPECT_EQ(sheet->ParaStyles()->Items(1)->NextParaNo, -1);
    EXPECT_EQ(sheet->ParaStyles()->Items(1)->BaseStyleNo, 0);
    EXPECT_EQ(sheet->ParaStyles()->Items(0)->NextParaNo, -1);
    for (auto* i : {item.get(), other.get()})
        i->UpdateStyles(data);
    EXPECT_EQ(item->ParaNo, 1);
    EXPECT_EQ(other->ParaNo, 0);
    EXPECT_EQ(other->AssociatedTextStyle, 1); // text styles were not processed
}

TEST(StyleMaps, ParagraphAndTextStyles)
{
    // Two ways of renumbering: a map is indexed by the old number, so paragraph 1 becomes map
    // entry 1, which is 6. A list of new indices is instead used up in order, one entry for each
    // item changed.
    TQXIntegerList map;
    for (int v : {5, 6, 7})
        map.Add(v);
    TQXIntegerList newIndices;
    for (int v : {20, 21})
        newIndices.Add(v);

    auto text = fw::Make<TQXTextItemInfo>(nullptr);
    text->StyleNo = 2;
    text->ParaNo = 1;
    auto byDefault = fw::Make<TQXTextItemInfo>(nullptr);
    byDefault->StyleNo = QXDefaultTextStyleNo;
    auto control = fw::Make<RecordingItem>(nullptr);
    control->AssociatedTextStyle = 0;
    auto none = fw::Make<RecordingItem>(nullptr);
    none->ParaNo = -1;

    // Both are shared by successive calls: old collects the replaced numbers and index counts the
    // items changed. They are reset together before the text styles, or the entries would no
    // longer line up.
    TQXIntegerList old;
    int index = 0;
    text->ChangeParagraphStyles(&map, nullptr, &old, index);
    none->ChangeParagraphStyles(&map, nullptr, &old, index); // negative: skipped
    EXPECT_EQ(text->ParaNo, 6);
    EXPECT_EQ(index, 1);
    EXPECT_EQ(Entries(old), std::vector<int>{1});

    index = 0;
    old.Clear();
    text->ChangeTextStyles(nullptr, &newIndices, &old, index);
    byDefault->ChangeTextStyles(nullptr, &newIndices, &old, index); // takes no entry
    // The second item to take an entry, so its style 0 becomes 21. The default-style item before
    // it left index at 1, and the item without an associated style after it leaves index at 2.
    control->ChangeTextStyles(nullptr, &newIndices, &old, index);
    none->ChangeTextStyles(nullptr, &newIndices, &old, index);
    EXPECT_EQ(text->StyleNo, 20);
    EXPECT_EQ(byDefault->StyleNo, QXDefaultTextStyleNo);
    EXPECT_EQ(control->AssociatedTextStyle, 21);
    EXPECT_EQ(index, 2);
    EXPECT_EQ(Entries(old), (std::vector<int>{2, 0}));
}

// An associated style of -1 means there is nothing to convert, so the call reports no change and
// leaves the value alone.
TEST(StyleConversion, ItemsWithoutAnAssociatedStyleChangeNothing)
{
    auto item = fw::Make<RecordingItem>(nullptr);
    EXPECT_FALSE(item->ApplyStyleConversion(nullptr, 0, 3, qxscTextStyle, true));
    EXPECT_EQ(item->AssociatedTextStyle, -1);
}

} // namespace
} // namespace folian
