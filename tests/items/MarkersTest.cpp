/*
 * Checks how list markers are numbered, turned into text, stored, measured and drawn, using
 * documents built in memory. The fixture owns a document, its style sheet, the markers and a
 * separate marker list; a test adds list styles, appends markers, asks for a recount, then
 * compares counters and texts. Changing a marker or a level does not renumber anything by itself,
 * so tests change fields first and recount after. The layout fixture builds on this one and adds a
 * white bitmap with an open canvas, so that sizes can be computed and painted pixels looked up.
 * The list holds plain pointers to markers kept alive elsewhere, which is why the two are emptied
 * together.
 */
#include "items/fmxQXMarker.h"

#include "document/QxfFixture.h"
#include "document/fmxQXFSwitches.h"
#include "formatting/FormattedTestData.h"
#include "formatting/fmxDLines.h"
#include "framework/core/fwStream.h"
#include "framework/drawing/fwBitmap.h"
#include "framework/drawing/fwCanvas.h"
#include "framework/drawing/fwImageList.h"
#include "graphics/fmxQXCanvasFM.h"
#include "graphics/fmxQXGrIn.h"
#include "graphics/fmxQXGraphicsFM.h"
#include "items/fmxQXItem.List.h"
#include "items/fmxQXUnusedStyles.h"
#include "style/fmxQXStyle.h"
#include "support/DocBuilder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace folian {
namespace {

using testing::TestDocument;

/// A root document that owns its marker list, as the viewer's root data does.
class MarkerDocument : public TestDocument {
    FW_CLASS(MarkerDocument, TestDocument)

public:
    // Stays null until a caller asks with allowCreate set, so a document without markers carries
    // no list.
    std::unique_ptr<TQXMarkerList> List;
    // Once created, the same list comes back on each call until DestroyMarkers; pointers taken
    // before that call dangle after it.
    TQXMarkerList* GetMarkers(bool allowCreate) override
    {
        if (!List && allowCreate)
            List = std::make_unique<TQXMarkerList>();
        return List.get();
    }
    void DestroyMarkers() override { List.reset(); }
};

/// A style sheet with list styles, and markers kept in a list in document order.
class Markers : public ::testing::Test {
protected:
    // Member order matters: Style binds to the sheet inside Doc, so Doc must be constructed first.
    // Destruction runs backwards, so List goes before the markers it points to, and those go
    // before the document they were created for.
    fw::Owned<MarkerDocument> Doc = fw::Make<MarkerDocument>();
    TQXStyle& Style = *Doc->Style;
    // Keeps the markers alive, as List is handed raw pointers. A test that starts over within one
    // fixture must empty List as well, or its entries would outlive their markers.
    std::vector<fw::Owned<TQXMarkerItemInfo>> Owned;
    TQXMarkerList List;

    /// A list style with a level per type, each pattern showing the levels up to its own.
    int AddList(std::initializer_list<TQXListType> types, TQXListLevelOptions options = {qxloLevelReset},
        const char16_t* name = u"List")
    {
        TQXListInfo* list = Style.ListStyles()->Add();
        list->StyleName = name;
        int levelNo = 0;
        for (TQXListType type : types) {
            TQXListLevel* level = list->Levels()->Add();
            level->ListType = type;
            // All levels of a list share these options; a test that needs one level to differ
            // changes it through LevelOf afterwards.
            level->Options = options;
            TQXUnicodeString pattern;
            // For the third type, levelNo is 2 and the pattern becomes "%0:s.%1:s.%2:s". The
            // doubled percent sign survives fw::Format as a single one, so the result is itself a
            // pattern to be filled at recount.
            for (int i = 0; i <= levelNo; ++i)
                pattern += (i ? u"." : u"") + fw::Format(u"%%%d:s", i);
            level->FormatString = pattern;
            ++levelNo;
        }
        // The new style is the last one in the sheet. Calls pile up, so a loop over cases gets a
        // fresh index in each pass and must use the one returned.
        return Style.ListStyles()->Count() - 1;
    }
    // Indexes the level directly, so it must exist. The clamping of too deep levels that
    // QXGetLevelInfo does has no part here.
    TQXListLevel& LevelOf(int listNo, int level) { return *Style.ListStyles()->Items(listNo)->Levels()->Items(level); }

    // Adds at the end without counting: until a recount the marker has the counter 1 and the empty
    // text it was created with.
    TQXMarkerItemInfo* Append(int listNo, int level, int startFrom = 0, bool reset = false)
    {
        Owned.push_back(QXCreateMarkerItem(Doc.get(), listNo, level, startFrom, reset));
        List.Add(Owned.back().get());
        return Owned.back().get();
    }
    void AppendLevels(int listNo, std::initializer_list<int> levels)
    {
        for (int level : levels)
            Append(listNo, level);
    }
    std::vector<int> Counters() const
    {
        std::vector<int> result;
        for (int i = 0; i < List.Count(); ++i)
            result.push_back(List[i]->Counter);
        return result;
    }
    std::vector<std::u16string> Strings() const
    {
        std::vector<std::u16string> result;
        for (int i = 0; i < List.Count(); ++i)
            result.push_back(List[i]->DisplayString);
        return result;
    }
    // Starts at the first marker and covers all list styles, so nothing from an earlier count is
    // relied on.
    void Recount() { List.RecalcCounters(0, &Style, true); }
};

TEST_F(Markers, CountersFollowLevels)
{
    // levels and counters run in parallel: entry i of counters is what the marker at entry i of
    // levels must get.
    struct Case {
        const char* name;
        TQXListLevelOptions options;
        std::vector<int> levels;
        std::vector<int> counters;
    };
    // In the first case the inner markers count 1 and 2, the outer one moves to 2 and the inner
    // level starts again at 1. With continuous numbering the same levels end in 3, because the
    // outer marker does not restart the inner level.
    const Case cases[] = {
        {"level reset", {qxloLevelReset}, {0, 1, 1, 0, 1}, {1, 1, 2, 2, 1}},
        {"continuous", {qxloContinuous}, {0, 1, 1, 0, 1}, {1, 1, 2, 2, 3}},
        {"back to the outer level", {qxloLevelReset}, {0, 1, 0}, {1, 1, 2}},
        // Deeper items before the first of a level imply a first item of it.
        {"inner first", {qxloLevelReset}, {1, 0}, {1, 2}},
        {"inner first, continuous", {qxloContinuous}, {1, 1, 0, 1}, {1, 2, 2, 3}},
        {"three levels", {qxloLevelReset}, {0, 1, 2, 2, 1, 2, 0}, {1, 1, 1, 2, 2, 1, 2}},
    };
    for (const Case& c : cases) {
        // Both containers are emptied so that markers of the previous case cannot act as parents
        // or predecessors in this one.
        Owned.clear();
        List.Clear();
        int listNo = AddList({qxlstDecimal, qxlstDecimal, qxlstDecimal}, c.options);
        for (int level : c.levels)
            Append(listNo, level);
        Recount();
        EXPECT_EQ(Counters(), c.counters) << c.name;
    }
}

TEST_F(Markers, ResetStartValuesAndLevelsBeyondTheList)
{
    int listNo = AddList({qxlstDecimal, qxlstDecimal});
    // A start value belongs to the level, not the marker, so the first marker counted at level 1
    // gets 7 without a reset of its own.
    LevelOf(listNo, 1).StartFrom = 7;
    // The reset makes the marker take its own start value 5; the next one at that level goes on
    // with 6.
    Append(listNo, 0, 5, true);
    Append(listNo, 0);
    Append(listNo, 4); // beyond the list's levels: counts as its last level
    Append(listNo, 4);
    Append(-1, 0); // no list: no level
    // Starts at the largest int, so the marker after it has no higher number to move to and must
    // repeat this one.
    Append(listNo, 0, 2147483647, true);
    Append(listNo, 0); // the counter does not wrap
    Recount();
    EXPECT_EQ(Counters(), (std::vector<int>{5, 6, 7, 8, 0, 2147483647, 2147483647}));
    // 6 is the counter of the second marker, the nearest one at level 0; 7 is the marker's own.
    EXPECT_EQ(List[2]->DisplayString, u"6.7");
    EXPECT_EQ(List[4]->DisplayString, u"");
}

TEST_F(Markers, SeparateListsCountApartAndOneListRecountsAlone)
{
    int a = AddList({qxlstDecimal});
    int b = AddList({qxlstDecimal});
    Append(a, 0);
    Append(b, 0);
    Append(a, 0);
    Append(b, 0);
    Recount();
    EXPECT_EQ(Counters(), (std::vector<int>{1, 1, 2, 2}));

    // Both lists get new start values before either is recounted, so the counters show which list
    // each call touched.
    List[0]->Reset = true;
    List[0]->StartFrom = 10;
    List[1]->Reset = true;
    List[1]->StartFrom = 20;
    // The marker at the start index picks the list. Index 0 belongs to a, so a gets 10 and 11,
    // while b keeps 1 and 2 although its first marker already asks for 20.
    List.RecalcCounters(0, &Style, false); // list a only
    EXPECT_EQ(Counters(), (std::vector<int>{10, 1, 11, 2}));
    // Index 1 belongs to b, which now becomes 20 and 21; the entries of a are passed over.
    List.RecalcCounters(1, &Style, false);
    EXPECT_EQ(Counters(), (std::vector<int>{10, 20, 11, 21}));
}

TEST_F(Markers, RecountOfAllListsStartsEvenAtAMarkerWithoutList)
{
    int listNo = AddList({qxlstDecimal});
    Append(-1, 0);
    Append(listNo, 0);
    Append(listNo, 0);
    // 9 is a value the count would not produce here, so an entry that still holds it was not
    // visited.
    List[1]->Counter = 9;
    List[2]->Counter = 9;
    List.RecalcCounters(0, &Style, false); // one list, and the first marker has none: nothing to do
    EXPECT_EQ(Counters(), (std::vector<int>{1, 9, 9}));
    List.RecalcCounters(0, &Style, true);
    // The marker without a list drops from its initial 1 to 0, and the two after it are counted
    // from 1.
    EXPECT_EQ(Counters(), (std::vector<int>{0, 1, 2}));
    EXPECT_EQ(List[2]->DisplayString, u"2");
}

TEST_F(Markers, DisplayStringsShowEveryLevel)
{
    int listNo = AddList({qxlstUpperAlpha, qxlstDecimal, qxlstLowerRoman});
    // Upper alpha with start value 3 gives C as the first letter of the outer level.
    LevelOf(listNo, 0).StartFrom = 3;
    // The opening level 1 marker stands under an implied C, so the first real level 0 marker is D.
    // The third marker skips level 1 and shows that level's start value, giving D.1.i.
    AppendLevels(listNo, {1, 0, 2, 1, 2, 2, 0, 1});
    Recount();
    // A first marker at level 1 shows level 0's start value in level 0's type.
    EXPECT_EQ(
        Strings(), (std::vector<std::u16string>{u"C.1", u"D", u"D.1.i", u"D.1", u"D.1.i", u"D.1.ii", u"E", u"E.1"}));

    // Legal numbering shows the outer levels in decimal.
    LevelOf(listNo, 1).Options.Include(qxloLegalStyleNumbering);
    // The option changed after the last count, and the stored texts keep their old form until they
    // are built again.
    Recount();
    // The last marker sits at level 1, where legal numbering is now on; its parent E is the fifth
    // letter and so shows as 5.
    EXPECT_EQ(List[7]->DisplayString, u"5.1");
    EXPECT_EQ(List[2]->DisplayString, u"D.1.i"); // only the marker's own level decides
}

TEST_F(Markers, LegalNumberingShowsTheParentInDecimal)
{
    int listNo = AddList({qxlstUpperAlpha, qxlstDecimal});
    AppendLevels(listNo, {0, 1, 0, 1});
    Recount();
    EXPECT_EQ(List[3]->DisplayString, u"B.1");
    LevelOf(listNo, 1).Options.Include(qxloLegalStyleNumbering);
    // The option affects how numbers are written, not the numbers, so rebuilding the texts from
    // the existing counters is enough: the parent with counter 2 changes from B to 2.
    List.RecalcDisplayStrings(&Style);
    EXPECT_EQ(List[3]->DisplayString, u"2.1");
}

TEST_F(Markers, NumberTexts)
{
    struct Case {
        TQXListType type;
        int value;
        const char16_t* text;
    };
    // Letters run past z at 26 to aa at 27 and ab at 28. Values with no form in the chosen type,
    // such as 0 in letters or -3 in Roman, fall back to decimal digits. The leading zero pads the
    // digits, not the sign, hence -05. The smallest int is written as a subtraction because its
    // literal without the sign does not fit an int.
    const Case cases[] = {
        {qxlstDecimalLeadingZero, -5, u"-05"},
        {qxlstDecimalLeadingZero, 7, u"07"},
        {qxlstDecimalLeadingZero, 123, u"123"},
        {qxlstLowerAlpha, 28, u"ab"},
        {qxlstUpperAlpha, 0, u"0"},
        {qxlstLowerRoman, 14, u"xiv"},
        {qxlstUpperRoman, -3, u"-3"},
        {qxlstUpperRoman, 2000000000, u"2000000000"}, // not two million letters
        {qxlstLowerGreek, 2, u"\u03B2"},
        {qxlstDecimal, -2147483647 - 1, u"-2147483648"},
    };
    for (const Case& c : cases) {
        Owned.clear();
        List.Clear();
        int listNo = AddList({c.type});
        // With the reset flag the start value becomes the counter, so any number can be put to the
        // test with a single marker.
        Append(listNo, 0, c.value, true);
        Recount();
        EXPECT_EQ(List[0]->DisplayString, c.text) << fw::EnumName(c.type) << " " << c.value;
    }
}

TEST_F(Markers, PatternsThatCannotBeFormatted)
{
    struct Case {
        TQXListType type;
        const char16_t* pattern;
        const char16_t* text;
    };
    // A numbered type whose pattern fails shows a question mark, while a bullet shows the pattern
    // itself. A bullet has no numbers to offer, so both %s in "%s%s-" become empty. Width 5 pads
    // "1" with four spaces on the left. The picture, image list and Unicode bullet types leave
    // this text empty whatever the pattern.
    const Case cases[] = {
        {qxlstDecimal, u"%0:s)", u"1)"},
        {qxlstDecimal, u"%", u"?"},
        {qxlstDecimal, u"%0:d", u"?"},
        {qxlstDecimal, u"%300:s", u"?"},
        {qxlstDecimal, u"%0:99999s", u"?"}, // an absurd width
        {qxlstDecimal, u"%0:5s", u"    1"},
        {qxlstBullet, u"\u2022", u"\u2022"},
        {qxlstBullet, u"%s%s-", u"-"},
        {qxlstBullet, u"%d", u"%d"}, // a bullet that cannot be formatted shows its pattern
        {qxlstPicture, u"%0:s", u""},
        {qxlstImageListCounter, u"%0:s", u""},
        {qxlstUnicodeBullet, u"%0:s", u""},
    };
    for (const Case& c : cases) {
        Owned.clear();
        List.Clear();
        int listNo = AddList({c.type});
        // Replaces the pattern AddList made. The text is built at the recount below, so the change
        // has to come before it.
        LevelOf(listNo, 0).FormatString = c.pattern;
        Append(listNo, 0);
        Recount();
        EXPECT_EQ(List[0]->DisplayString, c.text) << fw::EnumName(c.type);
    }
}

TEST_F(Markers, DeepLevelsStayInsideTheLevelTexts)
{
    TQXListInfo* list = Style.ListStyles()->Add();
    // Gives levels 0 to 299, which reaches past index 255, the deepest one a display string can
    // show.
    for (int i = 0; i < 300; ++i)
        list->Levels()->Add()->ListType = qxlstDecimal;
    // Refers to the outermost level, the last but one and the deepest, so one text shows where
    // each value comes from.
    list->Levels()->Items(255)->FormatString = u"%0:s-%254:s-%255:s";
    int listNo = Style.ListStyles()->Count() - 1;
    Append(listNo, 0);
    // Level 2000000000 is treated as 255 and the reset gives it the number 9.
    Append(listNo, 2000000000, 9, true);
    Recount();
    // The deepest level a display string shows stands for every deeper one.
    EXPECT_EQ(List[1]->DisplayString, u"1-1-9");
    EXPECT_EQ(List[1]->GetLevelInfo(&Style), list->Levels()->Items(255));

    // A parent that is deeper than the deepest level too does not take the marker's place there.
    Append(listNo, 300, 5, true);
    // Levels 300 and 1000 both end up as 255, so the earlier marker looks like a parent by its raw
    // level but shares the last slot of the text.
    Append(listNo, 1000, 7, true);
    Recount();
    // The slot holds the marker's own 7; had the parent been written over it, the text would end
    // in 5.
    EXPECT_EQ(List[3]->DisplayString, u"1-1-7");
}

TEST_F(Markers, ParentsAtNegativeLevelsFillNoLevels)
{
    int listNo = AddList({qxlstDecimal, qxlstDecimal, qxlstDecimal});
    // A level this far below zero would become a negative index if it were used to fill the level
    // texts.
    Append(listNo, -2000000000); // from a damaged file
    Append(listNo, 2);
    Recount();
    // A negative level has no level description, so there is no pattern to fill and the text stays
    // empty.
    EXPECT_EQ(List[0]->DisplayString, u"");
    EXPECT_EQ(List[1]->DisplayString, u"1.1.1"); // the levels above show their start value
}

TEST_F(Markers, EarlierListsGiveParentsButNotCounters)
{
    int listNo = AddList({qxlstDecimal, qxlstLowerAlpha});
    TQXMarkerList earlier;
    std::vector<fw::Owned<TQXMarkerItemInfo>> earlierMarkers;
    // After counting, these three hold 1, 2 and 1. The second is the last one at level 0 and so
    // the parent that markers of a following list look for.
    for (int level : {0, 0, 1}) {
        earlierMarkers.push_back(QXCreateMarkerItem(Doc.get(), listNo, level, 0, false));
        earlier.Add(earlierMarkers.back().get());
    }
    // Has to run before the second list is recounted, because that one reads the parent's counter
    // from here.
    earlier.RecalcCounters(0, &Style, true);
    List.PrevMarkerList = &earlier;
    AppendLevels(listNo, {1, 1});
    Recount();
    // The earlier list ends with a level 1 marker numbered 1. Had its count been carried over,
    // this list would begin at 2.
    EXPECT_EQ(Counters(), (std::vector<int>{1, 2}));
    EXPECT_EQ(Strings(), (std::vector<std::u16string>{u"2.a", u"2.b"}));

    const TQXMarkerList* parentList = nullptr;
    int parentIndex = -1;
    // The entry before index 1 is at the same level and so no parent. The search goes on backwards
    // through the earlier list, passes its level 1 entry at index 2 and stops at index 1.
    EXPECT_TRUE(List.FindParentMarker(1, nullptr, parentList, parentIndex));
    EXPECT_EQ(parentList, &earlier);
    EXPECT_EQ(parentIndex, 1);
    // Builds the text of one marker alone; it needs the list and the marker's index in it to
    // search backwards for parents.
    List[0]->CalcDisplayString(&Style, List, 0);
    EXPECT_EQ(List[0]->DisplayString, u"2.a");

    Append(listNo, 0);
    // Nothing lies above level 0, so the search fails. The outputs are put back to null and -1
    // rather than keeping the result of the search before.
    EXPECT_FALSE(List.FindParentMarker(2, nullptr, parentList, parentIndex));
    EXPECT_EQ(parentList, nullptr);
    EXPECT_EQ(parentIndex, -1);

    // A list of earlier markers that goes away is no longer looked into.
    {
        TQXMarkerList gone;
        gone.Add(earlierMarkers[0].get());
        // The list dies at the end of this block while still linked, and the link must clear
        // itself.
        List.PrevMarkerList = &gone;
    }
    EXPECT_EQ(List.PrevMarkerList.Get(), nullptr);
    Recount();
    // With no parent left to find, the outer level shows its start value 1 instead of the 2 seen
    // before.
    EXPECT_EQ(List[0]->DisplayString, u"1.a");
}

TEST_F(Markers, LockDefersRecountsToTheLastUnlock)
{
    int listNo = AddList({qxlstDecimal});
    AppendLevels(listNo, {0, 0});
    List.LockRecalc();
    // Locks are counted, so this second one needs an unlock of its own.
    List.LockRecalc();
    // The request is remembered rather than dropped; the counters keep the 1 each marker was
    // created with.
    List.RecalcCounters(0, &Style, false);
    EXPECT_EQ(Counters(), (std::vector<int>{1, 1}));
    // One lock is still held, so the pending recount waits.
    List.UnlockRecalc(&Style);
    EXPECT_EQ(Counters(), (std::vector<int>{1, 1}));
    // The last lock goes and the deferred count runs with the style sheet passed here.
    List.UnlockRecalc(&Style);
    EXPECT_EQ(Counters(), (std::vector<int>{1, 2}));

    // Without a deferred recount the unlock does nothing; an unlock without a lock neither.
    List[1]->Counter = 9;
    List.LockRecalc();
    List.UnlockRecalc(&Style);
    List.UnlockRecalc(&Style);
    EXPECT_FALSE(List.IsLocked());
    // The 9 survives, which shows that neither the balanced unlock nor the extra one counted
    // anything.
    EXPECT_EQ(Counters(), (std::vector<int>{1, 9}));
    List.LockRecalc(); // a lock left over from an unlock too many would defer this one
    // Deferred by the single lock above. If the extra unlock had driven the lock count below zero,
    // that lock would not hold and later ones would be out of step.
    List.RecalcCounters(0, &Style, true);
    List.UnlockRecalc(&Style);
    EXPECT_EQ(Counters(), (std::vector<int>{1, 2}));
}

TEST_F(Markers, InsertAfterAndIndexes)
{
    int listNo = AddList({qxlstDecimal});
    TQXMarkerItemInfo* first = Append(listNo, 0);
    Owned.push_back(QXCreateMarkerItem(Doc.get(), listNo, 0, 0, false));
    TQXMarkerItemInfo* second = Owned.back().get();
    // A marker that was created but not yet inserted reports -1, as does a search in a null list
    // further down.
    EXPECT_EQ(second->GetIndexInList(&List), -1);
    // The return value is the index the marker now has: 1, straight after the first.
    EXPECT_EQ(List.InsertAfter(second, first), 1);
    Owned.push_back(QXCreateMarkerItem(Doc.get(), listNo, 0, 0, false));
    // A null predecessor means the front, so the two markers already there move up by one.
    EXPECT_EQ(List.InsertAfter(Owned.back().get(), nullptr), 0);
    EXPECT_EQ(first->GetIndexInList(&List), 1);
    EXPECT_EQ(second->GetIndexInList(&List), 2);
    EXPECT_EQ(second->GetIndexInList(nullptr), -1);
    // Returns the index the marker had. The list gives up its entry, while the marker itself stays
    // alive in Owned.
    EXPECT_EQ(List.Remove(first), 1);
    EXPECT_EQ(second->GetIndexInList(&List), 1);
    // Two entries are left, so 2 is one past the last valid index.
    EXPECT_THROW(List.Items(2), fw::EListError);
}

TEST_F(Markers, StreamOfRecords)
{
    int listNo = AddList({qxlstDecimal});
    Append(listNo, 0);
    Append(listNo, 1, 4, true);
    Append(-1, 2);
    Recount();
    fw::TMemoryStream stream;
    // The last argument puts a four-byte size in front of the data; a reader has to be told to
    // expect it.
    List.SaveToStream(stream, 3, true);
    // 4 bytes of size, 8 of head and three records of 17 bytes each make 63.
    ASSERT_EQ(stream.Size(), 63);
    const auto* bytes = static_cast<const unsigned char*>(stream.Memory());
    // The size does not count itself: 63 - 4 = 59, in the low byte of a little-endian number.
    EXPECT_EQ(bytes[0], 59);
    // The record count is the second number of the head, after the size and four other bytes.
    EXPECT_EQ(bytes[8], 3);
    // 12 skips size and head, 17 the first record, and the reset byte stands at offset 8 within a
    // record.
    EXPECT_EQ(bytes[12 + 17 + 8], 1); // the reset byte of the second record

    // Writing left the position at the end, so reading has to start over from the front.
    stream.SetPosition(0);
    TQXMarkerList loaded;
    ASSERT_TRUE(loaded.LoadFromStream(stream, Doc.get(), true));
    ASSERT_EQ(loaded.Count(), 3);
    EXPECT_EQ(loaded[1]->ListNo, listNo);
    EXPECT_EQ(loaded[1]->Level, 1);
    EXPECT_EQ(loaded[1]->StartFrom, 4);
    EXPECT_TRUE(loaded[1]->Reset);
    // The counter comes from the record: a newly created marker would have 1, and the loaded list
    // is not recounted here.
    EXPECT_EQ(loaded[1]->Counter, 4);
    EXPECT_EQ(loaded[2]->ListNo, -1);
    EXPECT_EQ(loaded[2]->StyleNo, qxikListMarker);

    fw::TMemoryStream text;
    // Writes the first two of the three markers as hexadecimal text.
    List.SaveTextToStream(text, 2);
    std::string line(reinterpret_cast<const char*>(text.Memory()), static_cast<std::size_t>(text.Size()));
    // Two digits for each of the 8 + 2 * 17 = 42 bytes give 84, plus two characters of line break.
    // The text form has no size in front.
    ASSERT_EQ(line.size(), 2 * (8 + 2 * 17) + 2);
    EXPECT_EQ(line.substr(0, 16), "0000000002000000");
    // The line break is cut off first, as LoadText is given the digits alone.
    ASSERT_TRUE(loaded.LoadText(line.substr(0, line.size() - 2), Doc.get()));
    EXPECT_EQ(loaded.Count(), 2);

    // Damaged records: a count beyond the bytes, a short head, an odd hexadecimal text.
    fw::TMemoryStream damaged;
    // A count of 0x7FFFFFFF with no record behind it. The length is passed explicitly because the
    // bytes include zeros, which would end a plain C string at once.
    damaged.WriteBytes(std::string("\0\0\0\0\xFF\xFF\xFF\x7F", 8));
    damaged.SetPosition(0);
    EXPECT_FALSE(loaded.LoadFromStream(damaged, Doc.get(), false));
    // The list held two markers from the load before; a failed load leaves it empty, not with its
    // old content.
    EXPECT_EQ(loaded.Count(), 0);
    EXPECT_FALSE(loaded.LoadBinary(std::string("\0\0\0", 3), Doc.get()));
    EXPECT_FALSE(loaded.LoadText("000", Doc.get()));
    // Eight zero bytes are a complete head with a count of zero, which is a valid empty list.
    EXPECT_TRUE(loaded.LoadBinary(std::string(8, '\0'), Doc.get()));
}

TEST_F(Markers, NumberingRunsThroughNestedDocumentsButNotNotes)
{
    // A table cell's document asks its parent for the list; a note's document keeps one of its own.
    int listNo = AddList({qxlstDecimal});
    auto cell = fw::Make<testing::TestSubDocument>(Doc.get());
    auto note = fw::Make<MarkerDocument>();
    TQXMarkerList* rootList = Doc->GetMarkers(true);
    // The sub-document passes the request up to the document it was created for, so both share one
    // sequence of numbers.
    ASSERT_EQ(cell->GetMarkers(true), rootList);
    TQXMarkerList* noteList = note->GetMarkers(true);
    ASSERT_NE(noteList, rootList);

    // Root, cell and root again: the marker in the cell comes between the two of the root and must
    // take number 2.
    for (TCustomQXData* doc : {static_cast<TCustomQXData*>(Doc.get()), static_cast<TCustomQXData*>(cell.get()),
             static_cast<TCustomQXData*>(Doc.get())}) {
        Owned.push_back(QXCreateMarkerItem(doc, listNo, 0, 0, false));
        TQXMarkerList* list = doc->GetMarkers(true);
        // Inserting after the last entry keeps document order; an empty list has no last entry, so
        // null puts the marker at the front.
        list->InsertAfter(Owned.back().get(), list->Count() ? list->Items(list->Count() - 1) : nullptr);
    }
    Owned.push_back(QXCreateMarkerItem(note.get(), listNo, 0, 0, false));
    noteList->InsertAfter(Owned.back().get(), nullptr);
    // Both lists are counted with the same style sheet, since listNo is an index into that one.
    rootList->RecalcCounters(0, &Style, true);
    noteList->RecalcCounters(0, &Style, true);
    EXPECT_EQ(rootList->Items(2)->Counter, 3);
    EXPECT_EQ(noteList->Items(0)->Counter, 1);
    // The root's list lives as long as Doc, which outlasts the markers in Owned. Clearing it here
    // drops the pointers before the markers go.
    rootList->Clear();
    noteList->Clear();
}

TEST_F(Markers, NativeFormatRecord)
{
    // The quotes in the name force the writer to double them and the reader to undo that.
    int listNo = AddList({qxlstDecimal}, {qxloLevelReset}, u"Numbers \"1\"");
    auto marker = QXCreateMarkerItem(Doc.get(), listNo, 2, 5, true);
    marker->ParaNo = 1;
    fw::TMemoryStream plain;
    marker->SaveQXF(plain, Doc.get(), 0, 1, u"", nullptr, false, nullptr);
    // The last four numbers are the marker's own part: list 0, level 2, start value 5 and reset 1.
    // The 0 after -11 says that no property lines follow.
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(plain.Memory()), static_cast<std::size_t>(plain.Size())),
        "-11 0 1 0 0 0 0 2 5 1\r\n");

    marker->NoHTMLImageSize = true;
    marker->Hidden = true;
    // With this option the record refers to the list style by its name instead of its index.
    Doc->RootProperties->QXFOptions.Include(qxfoUseStyleNames);
    fw::TMemoryStream named;
    marker->SaveQXF(named, Doc.get(), 0, 1, u"", nullptr, false, nullptr);
    std::string text(reinterpret_cast<const char*>(named.Memory()), static_cast<std::size_t>(named.Size()));
    // The number after -11 is now 2, one for each property line, hidden and nohtmlsize.
    EXPECT_EQ(text.substr(0, 7), "-11 2 \"");
    EXPECT_NE(text.find(" \"Numbers \"\"1\"\"\" 2 5 1\r\n"), std::string::npos) << text;
    EXPECT_NE(text.find("hidden=1\r\nnohtmlsize=1\r\n"), std::string::npos) << text;

    struct Case {
        const char* tail;
        bool ok;
        int listNo;
        int level;
        bool nameUsed;
    };
    // A tail needs list, level, start value and reset, so "0 1 1" fails for lack of the fourth. A
    // name missing from the sheet falls back to list 0 and still counts as a name. The empty tail
    // fails but reports a name all the same.
    const Case cases[] = {
        {"3 1 4 0", true, 3, 1, false},
        {"\"Numbers \"\"1\"\"\" 2 5 7", true, listNo, 2, true},
        {"\"Nothing\" 1 1 1", true, 0, 1, true},
        {"0 1 1", false, 0, 0, false},
        {"", false, 0, 0, true},
    };
    for (const Case& c : cases) {
        auto read = QXCreateMarkerItem(Doc.get(), 0, 0, 0, false);
        const char* p = c.tail;
        bool nameUsed = false;
        EXPECT_EQ(read->ReadQXFHeaderTail(p, Doc.get(), true, nameUsed), c.ok) << c.tail;
        EXPECT_EQ(nameUsed, c.nameUsed) << c.tail;
        // The fields are compared after a successful read alone, so nothing is promised about them
        // after a failure.
        if (c.ok) {
            EXPECT_EQ(read->ListNo, c.listNo) << c.tail;
            EXPECT_EQ(read->Level, c.level) << c.tail;
        }
    }
}

TEST_F(Markers, RecordRoundTripsInTextAndBinaryDocuments)
{
    int listNo = AddList({qxlstDecimal, qxlstDecimal});
    for (bool binary : {false, true}) {
        // The document is reused for both formats, so the content of the text pass must go before
        // the binary pass builds its own.
        Doc->Clear();
        auto marker = QXCreateMarkerItem(Doc.get(), listNo, 1, 3, true);
        marker->NoHTMLImageSize = true;
        marker->Hidden = true;
        marker->Hint = u"h";
        // The document takes over the marker here, so the local pointer must not be used again.
        testing::DocBuilder(*Doc).Para(1).Item(std::move(marker)).Text(u"one").Para().Text(u"two");
        testing::SetBinary(*Doc, binary);
        std::string bytes = testing::SaveBytes(*Doc, true);

        auto loaded = fw::Make<MarkerDocument>();
        // Loads into a new document with a marker list and style sheet of its own, so nothing can
        // be left over from the one that was saved.
        ASSERT_TRUE(testing::LoadBytes(*loaded, bytes)) << binary;
        EXPECT_EQ(testing::Describe(*loaded), testing::Describe(*Doc)) << binary;
        auto* read = dynamic_cast<TQXMarkerItemInfo*>(loaded->GetItem(0));
        ASSERT_TRUE(read);
        EXPECT_EQ(read->ListNo, listNo);
        EXPECT_EQ(read->Level, 1);
        EXPECT_EQ(read->StartFrom, 3);
        EXPECT_TRUE(read->Reset);
        EXPECT_TRUE(read->NoHTMLImageSize);
        EXPECT_TRUE(read->Hidden);
    }
}

TEST_F(Markers, ItemBehaviour)
{
    // One level with images and one with a number: the answers about printing and image size
    // depend on which of them the marker is at.
    int listNo = AddList({qxlstImageList, qxlstDecimal});
    auto made = QXItemFactory().CreateItem(qxikListMarker, Doc.get());
    ASSERT_TRUE(dynamic_cast<TQXMarkerItemInfo*>(made.get()));
    auto marker = QXCreateMarkerItem(Doc.get(), listNo, 0, 3, true);
    EXPECT_EQ(marker->StyleNo, qxikListMarker);
    EXPECT_FALSE(marker->GetSameAsPrev());
    EXPECT_EQ(marker->Counter, 1);
    for (auto prop : {qxbpDrawingChangesFont, qxbpAlwaysInText, qxbpDocXOnlyBeforeAfter})
        EXPECT_TRUE(marker->GetBoolValue(prop)) << fw::EnumName(prop);
    EXPECT_FALSE(marker->GetBoolValue(qxbpFullWidth));
    EXPECT_FALSE(marker->GetBoolValueEx(qxbpPrintToBMP, &Style));
    EXPECT_FALSE(marker->GetBoolValueEx(qxbpActualPrintSize, &Style));
    EXPECT_TRUE(marker->GetBoolValueEx(qxbpImageSizeInDocDPI, &Style));
    // Moving to the decimal level swaps the two answers, without the marker being recreated.
    marker->Level = 1;
    EXPECT_TRUE(marker->GetBoolValueEx(qxbpActualPrintSize, &Style));
    EXPECT_FALSE(marker->GetBoolValueEx(qxbpImageSizeInDocDPI, &Style));

    int value = 0;
    // The property is a flag behind an integer interface, so 5 is stored as true and reads back as
    // 1.
    EXPECT_TRUE(marker->SetExtraIntProperty(qxepNoHTMLImageSize, 5));
    EXPECT_TRUE(marker->GetExtraIntProperty(qxepNoHTMLImageSize, value));
    EXPECT_EQ(value, 1);
    EXPECT_TRUE(marker->SetExtraIntProperty(qxepHidden, 1));
    EXPECT_TRUE(marker->Hidden);

    marker->Counter = 8;
    marker->DisplayString = u"8";
    auto copy = QXCreateMarkerItem(Doc.get(), 0, 0, 0, false);
    // Copies what the user set but not what a recount found: the copy goes back to counter 1 and
    // an empty text and has to be counted in its new place.
    copy->Assign(marker.get());
    EXPECT_EQ(copy->ListNo, listNo);
    EXPECT_EQ(copy->Level, 1);
    EXPECT_EQ(copy->StartFrom, 3);
    EXPECT_TRUE(copy->Reset);
    EXPECT_TRUE(copy->NoHTMLImageSize);
    EXPECT_TRUE(copy->Hidden);
    EXPECT_EQ(copy->Counter, 1);
    EXPECT_EQ(copy->DisplayString, u"");

    // Levels: none for a list outside the sheet, none for a list without levels, none while style references
    // go unchecked.
    EXPECT_EQ(QXGetLevelInfo(&Style, listNo + 5, 0), nullptr);
    EXPECT_EQ(marker->GetLevelInfoEx(&Style, -1), nullptr);
    // Adds a list style with no levels right behind the one under test, at listNo + 1.
    Style.ListStyles()->Add();
    EXPECT_EQ(QXGetLevelInfo(&Style, listNo + 1, 0), nullptr);
    EXPECT_EQ(QXGetLevelInfo(&Style, listNo, -1), nullptr);
    // Level 7 is beyond the two levels, so the last one, index 1, is returned; a negative level is
    // not moved up to 0 in the same way.
    EXPECT_EQ(QXGetLevelInfo(&Style, listNo, 7), &LevelOf(listNo, 1));
    // This is a global switch, so it has to be put back below or tests that run later in the
    // process would find no levels.
    FolianDoNotCheckQXFStyleRefs = true;
    EXPECT_EQ(marker->GetLevelInfo(&Style), nullptr);
    FolianDoNotCheckQXFStyleRefs = false;
}

TEST_F(Markers, UnusedListStylesAreRenumbered)
{
    AddList({qxlstDecimal}, {}, u"Unused");
    int used = AddList({qxlstDecimal}, {}, u"Used");
    for (int i = 0; i < Style.ListStyles()->Count(); ++i)
        Style.ListStyles()->Items(i)->Standard = false;
    auto marker = QXCreateMarkerItem(Doc.get(), used, 0, 0, false);
    TQXDeleteUnusedStylesData data(false, false, true);
    data.Init(Style);
    // The order is fixed: uses are marked first, the marks then become index shifts, and the
    // marker applies its shift last. Here the unused style at index 0 goes, so the marker's 1
    // becomes 0.
    marker->MarkStylesInUse(data);
    data.ConvertFlagsToShifts(Style);
    marker->UpdateStyles(data);
    EXPECT_EQ(marker->ListNo, 0);
    EXPECT_EQ(Style.ListStyles()->Items(0)->StyleName, u"Used");
}

// --- Layout and drawing

class MarkerLayout : public Markers {
protected:
    // Declared before Canvas, which draws on it and is destroyed first.
    fw::TBitmap Bitmap{200, 60};
    fw::Owned<TQXFMXCanvas> Canvas;

    void SetUp() override
    {
        Bitmap.Clear(fw::claWhite);
        // The canvas stays open for the whole test, which may draw on it as well as measure with
        // it.
        Canvas = Style.GetGraphicInterface().InitDrawing(&Bitmap.Canvas(), true);
    }
    // Hands the canvas back to the interface that made it, while the bitmap underneath still
    // exists.
    void TearDown() override { Style.GetGraphicInterface().DoneDrawing(std::move(Canvas), true); }

    /// A picture level whose content is `width` pixels wide at the screen resolution.
    int AddPictureList(int width, TQXMarkerAlignment alignment, int indentRoom)
    {
        int listNo = AddList({qxlstPicture});
        TQXListLevel& level = LevelOf(listNo, 0);
        fw::TBitmap picture(width, 10);
        // An opaque colour other than white, so that Inked can tell the picture from the
        // background.
        picture.Clear(0xFFFF0000);
        auto graphic = fw::Make<TQXRasterGraphicFM>(picture);
        auto property = fw::Make<TQXPictureFM>();
        property->SetGraphic(graphic.get());
        level.SetPicture(property.get());
        level.MarkerAlignment = alignment;
        // The first indent is the room the marker has; the cases weigh it against the width of the
        // picture.
        level.FirstIndent = indentRoom;
        return listNo;
    }
    bool Inked(int x0, int x1) const
    {
        // The range is half open: x0 is looked at, x1 is not. The whole height counts, so a test
        // need not know the vertical position.
        for (int x = x0; x < x1; ++x)
            for (int y = 0; y < Bitmap.Height(); ++y)
                if (Bitmap.Pixel(x, y) != fw::claWhite)
                    return true;
        return false;
    }
};

TEST_F(MarkerLayout, AlignmentIndentRoomAndDirection)
{
    struct Case {
        const char* name;
        TQXMarkerAlignment alignment;
        int indentRoom;
        bool rtl;
        bool minWidth;
        float width, shift, markerOffset;
    };
    // The picture is 20 wide. Right-aligned it ends at the marker's position, so it reaches out by
    // 20 and the width is 30 + 20 = 50; centred, half of it does, giving 40. Left-aligned it fits
    // into the room of 30. Right to left, the offset is what remains beside the picture: 30 - 20 =
    // 10 and 50 - 20 = 30. The minimal width is the room of 5 when right-aligned, but the
    // picture's 20 when left-aligned.
    const Case cases[] = {
        {"right", qxmaRight, 30, false, false, 50, -20, 0},
        {"centre", qxmaCenter, 30, false, false, 40, -10, 0},
        {"left", qxmaLeft, 30, false, false, 30, 0, 0},
        {"left, right to left", qxmaLeft, 30, true, false, 30, 0, 10},
        {"right, right to left", qxmaRight, 30, true, false, 50, 20, 30},
        {"minimal width, right", qxmaRight, 5, false, true, 5, 0, 0},
        {"minimal width, left", qxmaLeft, 5, false, true, 20, 0, 0},
    };
    for (const Case& c : cases) {
        Owned.clear();
        int listNo = AddPictureList(20, c.alignment, c.indentRoom);
        auto marker = QXCreateMarkerItem(Doc.get(), listNo, 0, 0, false);
        TQXMarkerSize size = marker->CalcSize(Canvas.get(), *Doc, nullptr, c.minWidth, c.rtl);
        EXPECT_FLOAT_EQ(size.Width, c.width) << c.name;
        EXPECT_FLOAT_EQ(size.Shift, c.shift) << c.name;
        EXPECT_FLOAT_EQ(size.Overhang, c.shift) << c.name;
        EXPECT_FLOAT_EQ(size.MarkerOffset, c.markerOffset) << c.name;
        EXPECT_FLOAT_EQ(size.Height, 10) << c.name;
    }
}

TEST_F(MarkerLayout, LayoutFillsTheRecordAndCachesOnlyOutsidePrinting)
{
    int listNo = AddPictureList(20, qxmaRight, 30);
    auto marker = QXCreateMarkerItem(Doc.get(), listNo, 0, 0, false);
    TQXJustifyDrawLineInfo record;
    float shift = 0;
    float descent = 0;
    // When printing, the record and the shift are filled in, but the marker's own kept size stays
    // 0, so a print layout cannot disturb the one on screen.
    marker->OnDocWidthChange(500, &record, *Canvas, Doc.get(), nullptr, shift, descent, {qxdwcsPrinting});
    EXPECT_FLOAT_EQ(record.Width, 50);
    EXPECT_FLOAT_EQ(shift, -20);
    EXPECT_FLOAT_EQ(marker->GetWidth(&Style, 96, 1), 0);
    marker->OnDocWidthChange(500, &record, *Canvas, Doc.get(), nullptr, shift, descent, {});
    EXPECT_FLOAT_EQ(marker->GetWidth(&Style, 96, 1), 50);
    EXPECT_FLOAT_EQ(marker->GetHeight(&Style, 96, 1), 10);
    EXPECT_FLOAT_EQ(marker->GetLeftOverhang(), -20);
    // For a right-aligned marker the minimal width is the indent room of 30, not the 50 of the
    // full layout.
    EXPECT_FLOAT_EQ(marker->GetMinWidth(nullptr, Canvas.get(), Doc.get()), 30);
    // Twice the resolution of 96 turns 20 pixels into 40.
    EXPECT_EQ(marker->GetImageWidth(&Style, 192), 40);

    // The base record has no place for marker data, so layout and painting both refuse it with an
    // exception.
    TQXDrawLineInfo plain;
    EXPECT_THROW(marker->OnDocWidthChange(500, &plain, *Canvas, Doc.get(), nullptr, shift, descent, {}), EFolianError);
    EXPECT_THROW(marker->DoPaint(0, 0, *Canvas, {}, &plain, *Doc, qxcmColor, false, 96, false, false, false, nullptr),
        EFolianError);
}

TEST_F(MarkerLayout, PrintingDrawsAtTheDeviceResolution)
{
    // A device of twice the screen's resolution: a picture of 20 standard pixels covers 40 device pixels.
    const TQXScreenAndDevice sad{96, 96, 192, 192, 96};
    int listNo = AddPictureList(20, qxmaLeft, 0);
    auto marker = QXCreateMarkerItem(Doc.get(), listNo, 0, 0, false);
    TQXJustifyDrawLineInfo record;
    marker->DoPaint(10, 0, *Canvas, {}, &record, *Doc, qxcmPrinterColor, false, 96, false, true, false, &sad);
    // Drawn from x = 10, the picture covers 10 to 50. Without scaling it would end at 30 and leave
    // this range white.
    EXPECT_TRUE(Inked(45, 50));
    EXPECT_FALSE(Inked(51, 60));

    fw::TImageList images;
    fw::TBitmap image(16, 16);
    image.Clear(0xFF0000FF);
    images.Add(std::move(image));
    int imageListNo = AddList({qxlstImageList});
    LevelOf(imageListNo, 0).ImageList = &images;
    auto imageMarker = QXCreateMarkerItem(Doc.get(), imageListNo, 0, 0, false);
    imageMarker->DoPaint(100, 0, *Canvas, {}, &record, *Doc, qxcmPrinterColor, false, 96, false, true, false, &sad);
    // 16 pixels become 32 on the device, so the image runs from 100 to 132; unscaled it would stop
    // at 116.
    EXPECT_TRUE(Inked(125, 130));
    EXPECT_FALSE(Inked(133, 140));
}

TEST_F(MarkerLayout, ImageListSizesAndImages)
{
    fw::TImageList images;
    for (int i = 0; i < 4; ++i) {
        fw::TBitmap image(32, 32);
        image.Clear(0xFF0000FF);
        images.Add(std::move(image));
    }
    int listNo = AddList({qxlstImageListCounter});
    TQXListLevel& level = LevelOf(listNo, 0);
    level.ImageList = &images;
    level.ImageIndex = 2;
    auto marker = QXCreateMarkerItem(Doc.get(), listNo, 0, 0, false);
    // Set by hand, because the marker is in no list and so is not counted.
    marker->Counter = 1;
    int width = 0;
    int height = 0;
    marker->GetImageListSize(Style, nullptr, 96, level, width, height);
    EXPECT_EQ(width, 16); // no size of its own: 16, which the image fits by scaling down
    EXPECT_EQ(height, 16);

    TQXJustifyDrawLineInfo record;
    marker->DoPaint(10, 0, *Canvas, {}, &record, *Doc, qxcmColor, false, 96, false, false, false, nullptr);
    EXPECT_TRUE(Inked(10, 30));
    marker->Counter = 3; // image 4 of a list of 4: nothing
    // The level's first image is 2 and counter 3 is two steps further, so 2 + 3 - 1 = 4, while the
    // last valid index is 3.
    EXPECT_EQ(marker->GetImageIndex(level), 4);
    marker->DoPaint(100, 0, *Canvas, {}, &record, *Doc, qxcmColor, false, 96, false, false, false, nullptr);
    // Starts left of the drawing position as well, to catch an image that was shifted rather than
    // left out.
    EXPECT_FALSE(Inked(95, 140));
    // Without an image list there is nothing to measure and the height is 0.
    level.ImageList = nullptr;
    TQXMarkerSize size = marker->CalcSize(Canvas.get(), *Doc, nullptr, false, false);
    EXPECT_FLOAT_EQ(size.Height, 0);
}

TEST_F(MarkerLayout, TextMarkersAreMeasuredAndDrawnInTheLevelFont)
{
    int listNo = AddList({qxlstDecimal});
    LevelOf(listNo, 0).FormatString = u"%0:s.";
    LevelOf(listNo, 0).Font()->Size = 14;
    TQXMarkerItemInfo* marker = Append(listNo, 0, 12, true);
    Recount();
    ASSERT_EQ(marker->DisplayString, u"12.");
    TQXMarkerSize size = marker->CalcSize(Canvas.get(), *Doc, nullptr, false, false);
    EXPECT_GT(size.Width, 10);
    EXPECT_GT(size.Height, 10);
    EXPECT_GT(size.Descent, 0);
    // Without a canvas only the indents count.
    EXPECT_FLOAT_EQ(marker->GetMinWidth(nullptr, nullptr, Doc.get()), 10);

    TQXJustifyDrawLineInfo record;
    // Painting adds the offset stored in the record to its x, so the text begins at 40 although
    // DoPaint gets 0.
    record.SetMarkerOffset(40);
    marker->DoPaint(0, 5, *Canvas, {}, &record, *Doc, qxcmColor, false, 96, false, false, false, nullptr);
    EXPECT_FALSE(Inked(0, 40));
    EXPECT_TRUE(Inked(40, 40 + static_cast<int>(size.Width)));
}

// A marker keeps what measuring its text found; each measure, after its text or its level's font changed,
// is what a marker that measured nothing before finds.
TEST_F(MarkerLayout, KeptTextMeasuresFollowTheTextAndTheLevelFont)
{
    int listNo = AddList({qxlstDecimal});
    TQXListLevel& level = LevelOf(listNo, 0);
    level.FormatString = u"%0:s.";
    level.MarkerAlignment = qxmaRight; // the width is the text's, plus the indent room
    level.Font()->Size = 12;
    TQXMarkerItemInfo* marker = Append(listNo, 0, 1, true);
    Recount();
    const auto measure = [&](const char* step) {
        // The reference marker is in no list, so it is given its text directly instead of by a
        // recount.
        auto fresh = QXCreateMarkerItem(Doc.get(), listNo, 0, 0, false);
        fresh->DisplayString = marker->DisplayString;
        const TQXMarkerSize made = fresh->CalcSize(Canvas.get(), *Doc, nullptr, false, false);
        // Both modes run on the kept marker, the minimal one first, so what one of them stores
        // must also serve the other.
        for (bool minWidth : {true, false}) {
            const TQXMarkerSize kept = marker->CalcSize(Canvas.get(), *Doc, nullptr, minWidth, false);
            // The reference was measured in normal mode, so widths can be compared in that mode
            // alone; height, descent and offset do not depend on it.
            if (!minWidth) {
                EXPECT_FLOAT_EQ(kept.Width, made.Width) << step;
            }
            EXPECT_FLOAT_EQ(kept.Height, made.Height) << step;
            EXPECT_FLOAT_EQ(kept.Descent, made.Descent) << step;
            EXPECT_FLOAT_EQ(kept.DrawOffsY, made.DrawOffsY) << step;
        }
        return made;
    };
    const TQXMarkerSize first = measure("first");
    // Changes the text behind the back of any recount; the kept measure has to notice from the
    // text itself.
    marker->DisplayString = u"10000.";
    const TQXMarkerSize longer = measure("longer text");
    EXPECT_GT(longer.Width, first.Width);
    // The font is changed in place and the marker is not told, so kept values must be compared
    // with the font at the next measure.
    level.Font()->Size = 24;
    const TQXMarkerSize larger = measure("larger font");
    EXPECT_GT(larger.Width, longer.Width);
    EXPECT_GT(larger.Height, longer.Height);
    marker->DisplayString = u"mmm."; // digits are as wide in bold
    const TQXMarkerSize letters = measure("letters");
    level.Font()->Style = {fw::fsBold};
    const TQXMarkerSize bold = measure("bold");
    EXPECT_GT(bold.Width, letters.Width);
    level.Font()->Name = u"Liberation Mono";
    EXPECT_NE(measure("another family").Width, bold.Width);
}

TEST(MarkerPainting, ScreenDrawingTakesTheLevelFontColourOrTheDisabledColour)
{
    auto doc = fw::Make<testing::TestFormattedData>();
    TQXStyle& style = *doc->GetQXStyle();
    TQXListLevel* level = style.ListStyles()->Add()->Levels()->Add();
    level->ListType = qxlstUnicodeBullet;
    // A solid square fills many pixels with the plain font colour, enough to pass the threshold of
    // 20.
    level->FormatStringW = u"\u25A0";
    level->Font()->Size = 20;
    level->Font()->Color = 0xFFFF0000;
    style.SetDisabledFontColor(0xFF00FF00);
    auto marker = QXCreateMarkerItem(doc.get(), 0, 0, 0, false);
    TQXJustifyDrawLineInfo record;

    // Each call starts with a white bitmap, so the counts of one state hold nothing from the
    // other.
    auto paint = [&](TQXItemDrawStates state) {
        fw::TBitmap bitmap(60, 40);
        bitmap.Clear(fw::claWhite);
        TQXGraphicInterface& gi = style.GetGraphicInterface();
        auto canvas = gi.InitDrawing(&bitmap.Canvas(), true);
        marker->Paint(5, 5, *canvas, state, &record, doc.get(), false, false);
        // The canvas is closed before the pixels are read, so that all drawing has reached the
        // bitmap.
        gi.DoneDrawing(std::move(canvas), true);
        int red = 0;
        int green = 0;
        for (int y = 0; y < bitmap.Height(); ++y)
            for (int x = 0; x < bitmap.Width(); ++x) {
                fw::TAlphaColor c = bitmap.Pixel(x, y);
                int r = (c >> 16) & 0xFF, g = (c >> 8) & 0xFF, b = c & 0xFF;
                // The comparison adds 0 or 1. Edge pixels blended with white have high values in
                // the other channels too and are left out.
                red += r > 200 && g < 60 && b < 60;
                green += g > 200 && r < 60 && b < 60;
            }
        return std::pair(red, green);
    };
    auto [red, green] = paint({});
    EXPECT_GT(red, 20);
    EXPECT_EQ(green, 0);
    // The disabled state replaces the level's colour altogether: no red pixel may remain.
    std::tie(red, green) = paint({qxidsControlDisabled});
    EXPECT_EQ(red, 0);
    EXPECT_GT(green, 20);
}

} // namespace
} // namespace folian
