/*
 * Checks how one collection of styles is merged into another and what the index mapping says
 * afterwards. MergeWith fills the mapping with one entry for each incoming style, giving its index
 * in the target or -1, and the mode decides whether styles are reused, appended or just matched. A
 * minimal style class with a single number keeps the general rules visible, while real list styles
 * show the special treatment of numbering.
 */
#include "style/fmxQXStyle.h"

#include <gtest/gtest.h>

using namespace folian;

namespace {

// A style of one number and one reference, so that merging is seen apart from real style properties.
class TTestInfo : public TCustomQXInfo {
    FW_CLASS(TTestInfo, TCustomQXInfo)

public:
    using TCustomQXInfo::TCustomQXInfo;
    int Value = 0;

    // Merging adds a style by assigning it, so Value has to be copied here; the base class takes
    // care of its own fields.
    void Assign(const fw::TPersistent* source) override
    {
        if (auto* info = dynamic_cast<const TTestInfo*>(source))
            Value = info->Value;
        TCustomQXInfo::Assign(source);
    }
    bool IsSimpleEqualEx(TCustomQXInfo& value, const TQXIntegerList&) const override
    {
        return static_cast<TTestInfo&>(value).Value == Value;
    }
    // The negated distance, so that a higher result means closer and an equal number gives the
    // maximum, 0.
    int SimilarityValue(const TCustomQXInfo& value) const override
    {
        return -std::abs(static_cast<const TTestInfo&>(value).Value - Value);
    }
    void ConvertToDifferentUnits(TQXStyle&, TQXStyleUnits, TQXStyleUnits) override { }
};

// The collection creates items of the class passed to it, which is what makes the casts to
// TTestInfo here and in Values valid.
fw::Owned<TCustomQXInfos> Infos(std::initializer_list<int> values)
{
    auto infos = fw::Make<TCustomQXInfos>(fw::ClassOf<TTestInfo>(), nullptr);
    for (int v : values)
        static_cast<TTestInfo*>(infos->Add())->Value = v;
    return infos;
}

std::vector<int> Values(const TCustomQXInfos& infos)
{
    std::vector<int> values;
    for (int i = 0; i < infos.Count(); ++i)
        values.push_back(static_cast<TTestInfo*>(infos.InfoItems(i))->Value);
    return values;
}

std::vector<int> Entries(const TQXIntegerList& list)
{
    return {list.begin(), list.end()};
}

} // namespace

TEST(StyleMerge, SmartMergeReusesEqualStylesSameIndexFirst)
{
    auto target = Infos({0, 1, 7, 3, 4, 7, 6});
    TQXIntegerList mapping;

    auto copy = Infos({0, 1, 7, 3, 4, 7, 6});
    target->MergeWith(*copy, qxs_merge_SmartMerge, mapping, nullptr);
    EXPECT_EQ(target->Count(), 7);
    EXPECT_TRUE(mapping.IsIdentityMap());

    // A style equal to targets 2 and 5 maps to 5 from index 5 and to 2 from index 7; a new one is added.
    auto source = Infos({9, 9, 9, 9, 9, 7, 9, 7, 8});
    target->MergeWith(*source, qxs_merge_SmartMerge, mapping, nullptr);
    EXPECT_EQ(mapping[5], 5);
    EXPECT_EQ(mapping[7], 2);
    EXPECT_EQ(mapping[0], 7); // 9 was added at the end, and later 9s reuse it
    EXPECT_EQ(mapping[6], 7);
    EXPECT_EQ(mapping[8], 8);
    EXPECT_EQ(Values(*target), (std::vector<int>{0, 1, 7, 3, 4, 7, 6, 9, 8}));
}

TEST(StyleMerge, MapModeTakesTheClosestLowestIndex)
{
    TQXIntegerList mapping;
    auto empty = Infos({});
    auto source = Infos({3, 5});
    empty->MergeWith(*source, qxs_merge_Map, mapping, nullptr);
    EXPECT_EQ(Entries(mapping), (std::vector<int>{-1, -1}));
    EXPECT_EQ(empty->Count(), 0);

    // Map mode adds nothing, so each incoming style has to settle for an existing one, and an
    // empty target can offer only -1.
    auto target = Infos({10, 4, 6, 2});
    target->MergeWith(*source, qxs_merge_Map, mapping, nullptr);
    // 3 is as close to 4 (index 1) as to 2 (index 3), 5 to 4 as to 6: the lower index wins both.
    EXPECT_EQ(Entries(mapping), (std::vector<int>{1, 1}));
    EXPECT_EQ(target->Count(), 4);
}

TEST(StyleMerge, AddedStylesAreRenumberedAndLoseTheStandardFlag)
{
    auto target = Infos({0});
    auto source = Infos({1, 2, 3, 4});
    // The base is a later style than the one that refers to it, so base numbers can be translated
    // only when the whole mapping is known: 2 becomes mapping[2], which is 3.
    source->InfoItems(0)->BaseStyleNo = 2;
    source->InfoItems(1)->BaseStyleNo = 7; // beyond the incoming styles: a damaged file
    source->InfoItems(2)->BaseStyleNo = -1;
    TQXIntegerList mapping;
    target->MergeWith(*source, qxs_merge_Append, mapping, nullptr);
    EXPECT_EQ(Entries(mapping), (std::vector<int>{1, 2, 3, 4}));
    EXPECT_EQ(target->InfoItems(1)->BaseStyleNo, 3);
    EXPECT_EQ(target->InfoItems(2)->BaseStyleNo, -1);
    EXPECT_EQ(target->InfoItems(3)->BaseStyleNo, -1);
    EXPECT_FALSE(target->InfoItems(1)->Standard);
    EXPECT_TRUE(target->InfoItems(0)->Standard);
}

TEST(StyleMerge, DisplayNamesAndUserUnits)
{
    auto infos = Infos({1, 2});
    infos->InfoItems(1)->StyleName = u"Second";
    fw::TStringList names;
    names.Add(u"stale");
    infos->AssignToStrings(names);
    ASSERT_EQ(names.Count(), 2);
    EXPECT_EQ(names[1], u"Second");

    TQXUnitsRect rect;
    rect.SetAll(2);
    rect.Top = 0.5;
    // Both units are physical, so the 96 dpi have no influence: 2 × 25.4 is 50.8 and 0.5 × 25.4 is
    // 12.7.
    rect.ConvertToUnits(qxuInches, qxuMillimeters, 96);
    EXPECT_DOUBLE_EQ(rect.Left, 50.8);
    EXPECT_DOUBLE_EQ(rect.Top, 12.7);
}

TEST(StyleMerge, NumberedListsAreNeverFoldedTogether)
{
    // Lists compare with their ids, so equal lists share one.
    auto addList = [](TQXStyle& sheet, TQXListType type) {
        TQXListInfo& list = *sheet.ListStyles()->Add();
        list.SetListID(type == qxlstBullet ? 1001 : 1002);
        TQXListLevel& level = *list.Levels()->Add();
        level.ListType = type;
        level.FormatString = type == qxlstBullet ? u"\u00B7" : u"%0:s.";
    };
    auto target = fw::Make<TQXStyle>(nullptr);
    addList(*target, qxlstDecimal);
    addList(*target, qxlstBullet);
    auto source = fw::Make<TQXStyle>(nullptr);
    // Traced with the target {decimal, bullet}: the first decimal takes 0, the second finds 0
    // taken and is added as 2, and both bullets share 1.
    for (TQXListType type : {qxlstDecimal, qxlstDecimal, qxlstBullet, qxlstBullet})
        addList(*source, type);

    // A target taken by a numbered list is not taken again; bullets may share one.
    TQXIntegerList mapping;
    target->ListStyles()->MergeWith(*source->ListStyles(), qxs_merge_SmartMerge, mapping, nullptr);
    EXPECT_EQ(Entries(mapping), (std::vector<int>{0, 2, 1, 1}));
    EXPECT_EQ(target->ListStyles()->Count(), 3);

    // Numbered lists can be kept apart from every existing list.
    FolianDoNotMergeNumbering = true;
    target->ListStyles()->MergeWith(*source->ListStyles(), qxs_merge_SmartMerge, mapping, nullptr);
    // The switch is global, so it is turned off before the checks and cannot reach other tests.
    FolianDoNotMergeNumbering = false;
    EXPECT_EQ(Entries(mapping), (std::vector<int>{3, 4, 1, 1}));
    EXPECT_EQ(target->ListStyles()->Count(), 5);
}

TEST(StyleMerge, ACollectionMergedIntoItselfTakesWhatItHeld)
{
    auto infos = Infos({1, 2});
    TQXIntegerList mapping;
    // The source grows while it is being read. The merge has to stop at the two styles that were
    // there at the start, or it would go on copying its own additions.
    infos->MergeWith(*infos, qxs_merge_Append, mapping, nullptr);
    EXPECT_EQ(Entries(mapping), (std::vector<int>{2, 3}));
    EXPECT_EQ(Values(*infos), (std::vector<int>{1, 2, 1, 2}));

    auto sheet = fw::Make<TQXStyle>(nullptr);
    sheet->ListStyles()->Add()->Levels()->Add()->ListType = qxlstDecimal;
    FolianDoNotMergeNumbering = true;
    sheet->ListStyles()->MergeWith(*sheet->ListStyles(), qxs_merge_SmartMerge, mapping, nullptr);
    FolianDoNotMergeNumbering = false;
    EXPECT_EQ(Entries(mapping), (std::vector<int>{1}));
    EXPECT_EQ(sheet->ListStyles()->Count(), 2);
}
