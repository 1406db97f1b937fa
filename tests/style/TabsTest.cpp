/*
 * Checks the list of tab stops, and the search for the next stop in a paragraph. The list keeps
 * its stops sorted by position: a stop is added first and moves to its place when its position is
 * set, and copying, loading and unit conversion leave the list in order too. Find looks for an
 * exact position. The helpers below build lists and read the positions back, so that most checks
 * compare whole lists.
 */
#include "style/fmxQXStyle.h"

#include "framework/core/fwIniFile.h"

#include <gtest/gtest.h>

#include <vector>

using namespace folian;

namespace {

std::vector<int> Positions(const TQXTabInfos& tabs)
{
    std::vector<int> positions;
    for (int i = 0; i < tabs.Count(); ++i)
        positions.push_back(tabs.Items(i)->Position());
    return positions;
}

// The stop is created by its list and placed by SetPosition. The returned pointer stays good when
// other stops come in before it, because stops are moved within the list and not copied.
TQXTabInfo* AddTab(TQXTabInfos& tabs, int position, TQXTabAlign align = qxtaLeft, const TQXUnicodeString& leader = {})
{
    TQXTabInfo* tab = tabs.Add();
    tab->SetPosition(position);
    tab->Align = align;
    tab->Leader = leader;
    return tab;
}

fw::Owned<TQXTabInfos> MakeTabs(std::initializer_list<int> positions)
{
    auto tabs = fw::Make<TQXTabInfos>();
    for (int position : positions)
        AddTab(*tabs, position);
    return tabs;
}

} // namespace

TEST(Tabs, StopsStayInOrderOfPosition)
{
    auto tabs = MakeTabs({300, 100, 200});
    EXPECT_EQ(Positions(*tabs), (std::vector<int>{100, 200, 300}));
    TQXTabInfo* last = tabs->Items(2);
    // The stop goes from 300 to 50 and therefore from the last place to the first.
    last->SetPosition(50);
    EXPECT_EQ(Positions(*tabs), (std::vector<int>{50, 100, 200}));
    EXPECT_EQ(tabs->Items(0), last); // the stop itself moved

    // A new stop keeps position 0, and still goes to the front.
    auto fresh = MakeTabs({100, 200});
    TQXTabInfo* zero = fresh->Add();
    // The new stop stands at the end and already has position 0. The call changes no number, yet
    // it must still put the stop in its place.
    zero->SetPosition(0);
    EXPECT_EQ(fresh->Items(0), zero);
    EXPECT_EQ(fresh->Find(0), 0);

    // Positions far apart are compared, not subtracted.
    auto extreme = MakeTabs({INT32_MAX, INT32_MIN, 0});
    EXPECT_EQ(Positions(*extreme), (std::vector<int>{INT32_MIN, 0, INT32_MAX}));

    // A copy of a list is in order, and its stops are its own.
    auto copy = fw::Make<TQXTabInfos>();
    copy->Assign(tabs.get());
    EXPECT_TRUE(copy->IsEqual(*tabs));
    EXPECT_NE(copy->Items(0), tabs->Items(0));
    // Item 0 changes from 50 to 200 by taking over the other stop's values, so it has to move
    // again: 50, 100, 200 becomes 100, 200, 200. Two stops may share a position.
    tabs->SetItem(0, *copy->Items(2));
    EXPECT_EQ(Positions(*tabs), (std::vector<int>{100, 200, 200}));
}

TEST(Tabs, Find)
{
    auto tabs = MakeTabs({100, 200, 300});
    struct Case {
        std::vector<int> Stops;
        int Position;
        int Index;
    };
    // A position without a stop gives -1 and not the nearest stop, as 99 beside a stop at 100
    // shows. An empty list gives -1 too.
    const Case cases[] = {{{100, 200, 300}, 150, -1}, {{100, 200, 300}, 300, 2}, {{100, 200, 300}, 100, 0},
        {{100, 200, 300}, 200, 1}, {{}, 0, -1}, {{100}, 100, 0}, {{100}, 99, -1}, {{10, 20, 30, 40, 50}, 40, 3}};
    for (const Case& c : cases) {
        auto list = fw::Make<TQXTabInfos>();
        for (int p : c.Stops)
            AddTab(*list, p);
        EXPECT_EQ(list->Find(c.Position), c.Index) << c.Position;
    }
}

TEST(Tabs, IntersectAddFromDeleteList)
{
    auto a = fw::Make<TQXTabInfos>();
    AddTab(*a, 100);
    AddTab(*a, 200, qxtaRight);
    auto b = fw::Make<TQXTabInfos>();
    AddTab(*b, 100);
    AddTab(*b, 200, qxtaCenter);
    // A stop stays if the other list has one like it. Both lists have a stop at 200, but one is
    // right-aligned and the other centred, so it goes.
    a->Intersect(*b);
    EXPECT_EQ(Positions(*a), (std::vector<int>{100}));

    auto target = fw::Make<TQXTabInfos>();
    AddTab(*target, 100);
    AddTab(*target, 200);
    auto source = fw::Make<TQXTabInfos>();
    AddTab(*source, 200, qxtaRight, u".");
    AddTab(*source, 50, qxtaDecimal);
    // The stop at 200 exists already and takes the alignment and leader of the source, so no
    // second one is added. The stop at 50 is new and goes to the front.
    target->AddFrom(*source);
    EXPECT_EQ(Positions(*target), (std::vector<int>{50, 100, 200}));
    EXPECT_EQ(target->Items(2)->Align, qxtaRight);
    EXPECT_EQ(target->Items(2)->Leader, u".");
    EXPECT_EQ(target->Items(0)->Align, qxtaDecimal);

    TQXIntegerList positions;
    positions.Add(100);
    positions.Add(75);
    positions.Add(50);
    // The positions come in no special order, and 75, which has no stop, is passed over.
    target->DeleteList(positions);
    EXPECT_EQ(Positions(*target), (std::vector<int>{200}));
}

TEST(Tabs, SimilarityAndDisplayName)
{
    auto empty = fw::Make<TQXTabInfos>();
    EXPECT_EQ(empty->SimilarityValue(*fw::Make<TQXTabInfos>(), 1), 0);
    auto two = MakeTabs({100, 200});
    // A stop without a partner costs 400, whichever of the two lists it is in, so two of them give
    // -800 both ways.
    EXPECT_EQ(two->SimilarityValue(*empty, 1), -800);
    EXPECT_EQ(empty->SimilarityValue(*two, 1), -800);
    // Equal stops: 200 for the position, 100 and 50 for alignment and leader, 800 per pair less 400 for
    // each stop of the two lists.
    EXPECT_EQ(two->SimilarityValue(*MakeTabs({100, 200}), 1), 2 * 350);

    auto tabs = fw::Make<TQXTabInfos>();
    // The leader is written six times whatever its length, so "-=" takes twelve characters.
    // Without a leader the brackets are left out.
    EXPECT_EQ(AddTab(*tabs, 720, qxtaRight, u".")->DisplayName(), u"right at 720 (......)");
    EXPECT_EQ(AddTab(*tabs, 0)->DisplayName(), u"left at 0");
    EXPECT_EQ(AddTab(*tabs, -15, qxtaCenter, u"-=")->DisplayName(), u"center at -15 (-=-=-=-=-=-=)");
    EXPECT_EQ(AddTab(*tabs, 30, qxtaDecimal)->DisplayName(), u"decimal at 30");
}

TEST(Tabs, UnitConversionKeepsTheOrder)
{
    auto sheet = fw::Make<TQXStyle>(nullptr);
    auto tabs = MakeTabs({1, 2, 48});
    tabs->ConvertToDifferentUnits(*sheet, qxstuPixels, qxstuTwips);
    // A pixel is 15 twips, so 48 becomes 720. The second step gives 48 * 9525 = 457200 EMU, so
    // nothing is lost on the way through twips.
    EXPECT_EQ(Positions(*tabs), (std::vector<int>{15, 30, 720}));
    tabs->ConvertToDifferentUnits(*sheet, qxstuTwips, qxstuEMU);
    EXPECT_EQ(Positions(*tabs), (std::vector<int>{9525, 19050, 457200}));
}

TEST(Tabs, AssignAndErrors)
{
    auto tabs = MakeTabs({100});
    auto other = MakeTabs({});
    TQXTabInfo* tab = other->Add();
    tab->Assign(tabs->Items(0));
    EXPECT_TRUE(tab->IsEqual(*tabs->Items(0)));
    // A source of an unrelated class is refused with an exception instead of being ignored.
    EXPECT_THROW(tab->Assign(fw::Make<TQXRect>().get()), fw::EConvertError);
}

TEST(Tabs, RightToLeftParagraphs)
{
    // Stops measure from the start side; in a right-to-left paragraph that is where the right indent is.
    auto sheet = fw::Make<TQXStyle>(nullptr);
    TParaInfo& para = *sheet->ParaStyles()->Items(0);
    para.BiDiMode = qxbdRightToLeft;
    AddTab(*para.Tabs(), 100, qxtaRight, u".");
    // The resolution is 96 throughout, so that no scaling enters the numbers below.
    TQXScreenAndDevice screen{96, 96, 96, 96, 96};
    float position = 0;
    TQXUnicodeString leader;
    TQXTabAlign align = qxtaLeft;
    sheet->GetNextTab(0, 50, screen, position, leader, align, qxbdUnspecified, 10, 30, 0);
    // The call leaves the direction open, so the paragraph's own one counts. With a left indent of
    // 10 and a right indent of 30, the stop comes to 100 - 30 + 10 = 80.
    EXPECT_FLOAT_EQ(position, 80); // the stop at 100 from the right indent
    EXPECT_EQ(leader, u".");
    EXPECT_EQ(align, qxtaRight);
    // A direction given in the call overrides the paragraph's, and the stop stays at 100.
    sheet->GetNextTab(0, 50, screen, position, leader, align, qxbdLeftToRight, 10, 30, 0);
    EXPECT_FLOAT_EQ(position, 100);
}

TEST(Tabs, CopiesAndFilesComeInOrder)
{
    // Stops of equal position keep the order in which they came, as when each is placed on its own.
    auto tabs = fw::Make<TQXTabInfos>();
    const std::pair<int, const char16_t*> stops[] = {{300, u"a"}, {100, u"b"}, {300, u"c"}, {100, u"d"}};
    for (auto [position, leader] : stops)
        AddTab(*tabs, position, qxtaLeft, leader);
    auto leaders = [](const TQXTabInfos& list) {
        TQXUnicodeString text;
        for (int i = 0; i < list.Count(); ++i)
            text += list.Items(i)->Leader;
        return text;
    };
    // By position, then by arrival: b and d at 100, then a and c at 300.
    ASSERT_EQ(leaders(*tabs), u"bdac");

    auto copy = fw::Make<TQXTabInfos>();
    copy->Assign(tabs.get());
    EXPECT_EQ(leaders(*copy), u"bdac");
    // Of the two stops at 300, with indexes 2 and 3, Find gives the first.
    EXPECT_EQ(copy->Find(300), 2);

    fw::TMemIniFile ini;
    // The pattern Tab%s takes each key name in place of %s, so the key TabCount is stored as
    // TabTabCount. The stops are written unsorted, as 300, 100, 300, 100, and loading has to sort
    // them.
    ini.WriteInteger(u"S", u"TabTabCount", 4);
    for (int j = 0; j < 4; ++j) {
        ini.WriteInteger(u"S", u"TabTabPos" + fw::IntToStr(j), stops[j].first);
        ini.WriteString(u"S", u"TabTabLeader" + fw::IntToStr(j), stops[j].second);
    }
    // Loading replaces the list, so this stop at 50 must be gone afterwards.
    auto loaded = MakeTabs({50});
    loaded->LoadFromINI(ini, u"S", u"Tab%s");
    EXPECT_EQ(leaders(*loaded), u"bdac");
    EXPECT_EQ(Positions(*loaded), (std::vector<int>{100, 100, 300, 300}));

    // Placing works again after a bulk fill.
    loaded->Items(3)->SetPosition(0);
    EXPECT_EQ(Positions(*loaded), (std::vector<int>{0, 100, 100, 300}));
}
