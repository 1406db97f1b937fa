/*
 * Exercises the list and list override tables that the RTF reader fills, without running the
 * reader itself. Lists hold levels and overrides hold override levels; entries are appended empty
 * and receive their values afterwards. The tests cover how a list grows when a deeper level is
 * asked for, how one level is laid over another through its sets of defined properties, and how
 * lookups by id or number keep up with later changes to the tables.
 */
#include "formats/rtf/fmxQXRTFProps.Lists.h"

#include <gtest/gtest.h>

namespace folian {
namespace {

TEST(RTFList97, NewLevelDefaults)
{
    TQXRTFList97 list;
    list.AddNew(1);
    const TQXRTFListLevel97& level = *list.Get(0);
    EXPECT_EQ(level.TabPosTw, -1000);
    EXPECT_TRUE(level.DefinedProperties97.IsEmpty());
    EXPECT_TRUE(level.DefinedProperties.IsEmpty());
    EXPECT_EQ(level.Follow, rtf_lf_Tab);
    EXPECT_TRUE(level.IsNumbered()); // only bullets are not
}

TEST(RTFList97, LevelsPastTheLastGrowFromIt)
{
    TQXRTFList97 list;
    list.AddNew(2);
    TQXRTFListLevel97& second = *list.Get(1);
    second.LeftIndentTw = 1440;
    second.FirstIndentTw = -360;
    second.TabPosTw = 1800;
    second.ListType = rtf_pn_LowerRoman;
    second.Text = u"\x02\x01.";
    second.IndentsUpdated = true;

    // Asking for index 4 of a two-level list appends levels 2, 3 and 4. `second` is read and
    // written after this, so growing must leave existing levels at their addresses.
    TQXRTFListLevel97* fifth = list.Get(4);
    ASSERT_EQ(list.Count(), 5);
    EXPECT_EQ(list.Get(4), fifth);
    for (int i = 2; i <= 4; ++i) {
        const TQXRTFListLevel97& level = *list.Get(i);
        // Each added level is indented 720 twips further than the one before: level 2 gets 2160,
        // level 4 gets 3600. The other values are taken over unchanged, except IndentsUpdated,
        // which starts out false again.
        EXPECT_EQ(level.LeftIndentTw, 1440 + 720 * (i - 1)) << i;
        EXPECT_EQ(level.FirstIndentTw, -360) << i;
        EXPECT_EQ(level.TabPosTw, 1800) << i;
        EXPECT_EQ(level.ListType, rtf_pn_LowerRoman) << i;
        EXPECT_EQ(level.Text, second.Text) << i;
        EXPECT_FALSE(level.IndentsUpdated) << i;
    }
    EXPECT_EQ(list.Count(), 5);
    // Index 8 is the last one allowed, giving 1440 + 5040 = 6480; index 9 throws instead of
    // growing the list.
    EXPECT_EQ(list.Get(8)->LeftIndentTw, 1440 + 720 * 7);
    EXPECT_THROW(list.Get(9), fw::EListError);
    EXPECT_THROW(list.Get(-1), fw::EListError);

    // With no level to grow from, even index 0 throws.
    TQXRTFList97 empty;
    EXPECT_THROW(empty.Get(0), fw::EListError);
    EXPECT_FALSE(empty.HasNumbering());
    // One bullet level does not end numbering, since the other levels are still numbered.
    second.ListType = rtf_pn_Bullet;
    EXPECT_TRUE(list.HasNumbering());
}

TEST(RTFListLevel97, DefinedPropertiesAreLaidOverALevel)
{
    TQXRTFListLevel97 level;
    level.Text = u"\x01\x00";
    level.LeftIndentTw = 720;
    level.FontName = u"Arial";
    level.Legal = true;

    TQXRTFListLevel97 over;
    over.Text = u"\x03(\x00)";
    over.DefinedProperties97 = {rtfmp_Text};
    // Set but not named in DefinedProperties97, so the 720 of the target must survive.
    over.LeftIndentTw = 99;
    over.Start = 5;
    over.DefinedProperties = {rtfmp_Start, rtfmp_FontIndex};
    // No flag names the font name; it travels with rtfmp_FontIndex.
    over.FontIndex = 2;
    over.FontName = u"Symbol";
    level.AssignDefinedProperties(over);
    EXPECT_EQ(level.Text, over.Text);
    EXPECT_EQ(level.LeftIndentTw, 720);
    EXPECT_TRUE(level.Legal);
    EXPECT_EQ(level.Start, 5);
    EXPECT_EQ(level.FontIndex, 2);
    EXPECT_EQ(level.FontName, u"Symbol");
    EXPECT_EQ(level.DefinedProperties97, TQXRTFMarkerProps97({rtfmp_Text}));

    level.FontSizeDefined = true;
    TQXRTFListLevel97 copy;
    copy.Assign(level);
    EXPECT_EQ(copy.Text, level.Text);
    EXPECT_EQ(copy.FontName, u"Symbol");
    EXPECT_FALSE(copy.FontSizeDefined);

    level.Reset();
    EXPECT_TRUE(level.Text.empty());
    EXPECT_FALSE(level.Legal);
    EXPECT_EQ(level.LeftIndentTw, 720); // indents and font name survive a reset
    EXPECT_EQ(level.FontName, u"Symbol");
}

TEST(RTFListTables, FindByIdAndNumber)
{
    TQXRTFListTable97 lists;
    EXPECT_EQ(lists.FindList(7), -1);
    lists.AddNew()->Id = 7;
    lists.AddNew()->Id = 9;
    // A repeated id is legal and the lookup answers the first entry that has it.
    lists.AddNew()->Id = 7;
    EXPECT_EQ(lists.FindList(7), 0);
    EXPECT_EQ(lists.FindList(9), 1);
    EXPECT_EQ(lists.GetLastList(), lists.Get(2));

    TQXRTFListOverrideTable97 overrides;
    overrides.AddNew()->Number = 1;
    overrides.AddNew()->Number = 2;
    EXPECT_EQ(overrides.FindListOverride(2), 1);
    EXPECT_EQ(overrides.FindListOverride(3), -1);
    TQXRTFListOverride97& second = *overrides.Get(1);
    EXPECT_EQ(second.ListIndex, -1);
    second.AddNew()->UseStart = true;
    EXPECT_FALSE(second.HasFormatOverride());
    TQXRTFListOverrideLevel97& level = *second.AddNew();
    // FindListLevel answers null while there is no level; GetListLevel gives a reference even
    // then, and the same object on each call.
    EXPECT_EQ(level.FindListLevel(), nullptr);
    level.OverrideFormat = true;
    EXPECT_EQ(&level.GetListLevel(), &level.GetListLevel());
    EXPECT_TRUE(second.HasFormatOverride());
    EXPECT_EQ(second.GetLastLevel(), &level);
}

TEST(RTFListTables, LookUpsFollowTheTablesAsTheyAreFilled)
{
    // The reader looks up while it fills: the last entry's key is set after it is added.
    TQXRTFListOverrideTable97 overrides;
    // A new entry has Number 0 and is found under it until its real key is set; the old key must
    // then stop matching.
    TQXRTFListOverride97* first = overrides.AddNew();
    EXPECT_EQ(overrides.FindListOverride(0), 0);
    first->Number = 5;
    EXPECT_EQ(overrides.FindListOverride(0), -1);
    EXPECT_EQ(overrides.FindListOverride(5), 0);
    // Numbers 6 to 99 take indexes 1 to 94; the second 5 added after them lands at 95. Deleting
    // entry 0 moves everything down by one, so 5 is then found at 94 and 6 at 0.
    for (int n = 6; n < 100; ++n)
        overrides.AddNew()->Number = n;
    overrides.AddNew()->Number = 5;
    EXPECT_EQ(overrides.FindListOverride(5), 0);
    EXPECT_EQ(overrides.FindListOverride(99), 94);
    overrides.Delete(0);
    EXPECT_EQ(overrides.FindListOverride(5), 94);
    EXPECT_EQ(overrides.FindListOverride(6), 0);

    // A second table group starts again.
    TQXRTFListTable97 lists;
    for (int id = 1; id <= 3; ++id)
        lists.AddNew()->Id = id;
    EXPECT_EQ(lists.FindList(3), 2);
    lists.Clear();
    lists.AddNew()->Id = 3;
    lists.AddNew()->Id = 2;
    EXPECT_EQ(lists.FindList(3), 0);
    EXPECT_EQ(lists.FindList(2), 1);
    EXPECT_EQ(lists.FindList(1), -1);
}

} // namespace
} // namespace folian
