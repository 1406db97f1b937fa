// Draw-line records, the record list with its marked range, and narrowing lines around floating boxes.
#include "formatting/fmxDLines.h"

#include "framework/core/fwList.h"
#include "framework/core/fwStream.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <vector>

namespace folian {
namespace {

fw::Owned<TQXDrawLineInfo> Line(int itemNo, float top, bool fromNewLine = true, bool floatingAboveUsed = false)
{
    auto dli = fw::Make<TQXDrawLineInfo>(0.f, top, 10.f, 10.f, itemNo, fromNewLine);
    dli->FloatingAboveUsed = floatingAboveUsed;
    return dli;
}

fw::Owned<TQXFloatingDrawLineInfo> Box(
    TQXDItemFloatingType type, float left, float top, float width, float height, int itemNo = 0)
{
    auto box = fw::Make<TQXFloatingDrawLineInfo>(0.f, top, 0.f, 1.f, itemNo, false);
    box->FloatType = type;
    box->FloatLeft = left;
    box->FloatTop = top;
    box->FloatWidth = width;
    box->FloatHeight = height;
    return box;
}

fw::RawByteString Bytes(fw::TMemoryStream& stream)
{
    return fw::RawByteString(stream.View());
}

TEST(DrawLineRecords, BlocksHaveTheirClassLengthAndRoundTrip)
{
    struct Case {
        TQXDrawLineInfoClass cls;
        TQXDrawLineStreamingId id;
        int blockSize;
    };
    const Case cases[] = {
        {fw::ClassOf<TQXDrawLineInfo>(), qxdlsiTQXDrawLineInfo, 40},
        {fw::ClassOf<TQXJustifyDrawLineInfo>(), qxdlsiTQXJustifyDrawLineInfo, 56},
        {fw::ClassOf<TQXSimpleLineHeightDrawLineInfo>(), qxdlsiTQXSimpleLineHeightDrawLineInfo, 64},
        {fw::ClassOf<TQXComplexLineHeightDrawLineInfo>(), qxdlsiTQXComplexLineHeightDrawLineInfo, 72},
        {fw::ClassOf<TQXFloatingDrawLineInfo>(), qxdlsiTQXFloatingDrawLineInfo, 96},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.cls.Name());
        EXPECT_EQ(GetDrawItemClass(c.id), c.cls);
        auto dli = c.cls.Create();
        EXPECT_EQ(dli->GetStreamingId(), c.id);
        dli->SetData(1.5f, 2.25f, 7, true);
        dli->SetSize(30, 12);
        dli->Offs = 3;
        dli->TextLength = 4;
        dli->DrawOffsY = 0.5f;
        dli->FromNewPara = true;
        dli->SetTextWidth(25);
        dli->SetSpaceCount(2);
        dli->SetLeftNoExpandIndex(1);
        dli->SetRightNoExpandIndex(4);
        dli->SetExtraSpaceBelow(3);
        dli->SetExtraSpaceAbove(5);
        if (auto* box = dynamic_cast<TQXFloatingDrawLineInfo*>(dli.get())) {
            box->FloatLeft = 100;
            box->FloatWidth = 50;
            box->FloatType = qxdifRight;
        }

        fw::TMemoryStream stream;
        dli->SaveToStream(stream);
        ASSERT_EQ(stream.Size(), 4 + c.blockSize);
        auto bytes = Bytes(stream);
        EXPECT_EQ(bytes[0], static_cast<char>(c.id));
        // Padding after the three flags, and after each single that ends a class's block, is zero.
        for (int pad = 4 + 35; pad < 4 + 40; ++pad)
            EXPECT_EQ(bytes[static_cast<std::size_t>(pad)], 0) << pad;
        if (c.blockSize >= 64) {
            for (int pad = 4 + 60; pad < 4 + 64; ++pad)
                EXPECT_EQ(bytes[static_cast<std::size_t>(pad)], 0) << pad;
        }

        stream.SetPosition(4);
        auto back = c.cls.Create();
        back->LoadFromStream(stream);
        EXPECT_EQ(back->Left, 1.5f);
        EXPECT_EQ(back->Top, 2.25f);
        EXPECT_EQ(back->Width, 30);
        EXPECT_EQ(back->Height, 12);
        EXPECT_EQ(back->ItemNo, 7);
        EXPECT_EQ(back->Offs, 3);
        EXPECT_EQ(back->TextLength, 4);
        EXPECT_EQ(back->DrawOffsY, 0.5f);
        EXPECT_TRUE(back->FromNewLine);
        EXPECT_TRUE(back->FromNewPara);
        EXPECT_FALSE(back->FloatingAboveUsed);
        EXPECT_EQ(back->GetTextWidth(), dli->GetTextWidth());
        EXPECT_EQ(back->GetSpaceCount(), dli->GetSpaceCount());
        EXPECT_EQ(back->GetLeftNoExpandIndex(), dli->GetLeftNoExpandIndex());
        EXPECT_EQ(back->GetRightNoExpandIndex(), dli->GetRightNoExpandIndex());
        EXPECT_EQ(back->GetExtraSpaceBelow(), dli->GetExtraSpaceBelow());
        EXPECT_EQ(back->GetExtraSpaceAbove(), dli->GetExtraSpaceAbove());
        EXPECT_EQ(back->GetObjectLeft(), dli->GetObjectLeft());
        EXPECT_EQ(back->GetObjectWidth(), dli->GetObjectWidth());
    }
}

TEST(DrawLineRecords, ValuesWithoutAFieldAreDropped)
{
    TQXDrawLineInfo plain(0, 0, 40, 10, 0, true);
    plain.SetTextWidth(25);
    plain.SetSpaceCount(3);
    plain.SetExtraSpaceAbove(4);
    plain.SetExtraSpaceBelow(4);
    EXPECT_EQ(plain.GetTextWidth(), 40);
    EXPECT_EQ(plain.GetSpaceCount(), 0);
    EXPECT_EQ(plain.GetExtraSpaceAbove(), 0);
    EXPECT_EQ(plain.GetExtraSpaceBelow(), 0);

    TQXSimpleLineHeightDrawLineInfo simple(0, 0, 40, 10, 0, true);
    simple.SetExtraSpaceAbove(4);
    simple.SetExtraSpaceBelow(6);
    EXPECT_EQ(simple.GetExtraSpaceAbove(), 0);
    EXPECT_EQ(simple.GetExtraSpaceBelow(), 6);

    TQXJustifyDrawLineInfo marker(0, 0, 40, 10, 0, true);
    marker.SetMarkerOffset(12);
    EXPECT_EQ(marker.GetTextWidth(), 12);

    TQXFloatingDrawLineInfo box(0, 0, 0, 1, 0, true);
    box.FloatLeft = 10;
    box.FloatTop = 20;
    box.FloatWidth = 30;
    box.FloatHeight = 40;
    EXPECT_EQ(box.GetFloatRight(), 40);
    EXPECT_EQ(box.GetFloatBottom(), 60);
    EXPECT_EQ(box.GetObjectTop(), 20);
    EXPECT_EQ(box.GetObjectHeight(), 40);
}

TEST(DrawLineRecords, AnUnknownFloatTypeReadsAsLeft)
{
    TQXFloatingDrawLineInfo box;
    box.FloatType = qxdifRight;
    fw::TMemoryStream stream;
    box.SaveToStream(stream);
    auto bytes = Bytes(stream);
    bytes[4 + 88] = 7;
    fw::TMemoryStream damaged;
    damaged.WriteBuffer(bytes.data() + 4, static_cast<std::int64_t>(bytes.size() - 4));
    damaged.SetPosition(0);
    TQXFloatingDrawLineInfo back;
    back.LoadFromStream(damaged);
    EXPECT_EQ(back.FloatType, qxdifLeft);
}

// ---- Marked ranges ----

std::vector<int> ItemNos(const TQXDrawLines& lines)
{
    std::vector<int> result;
    for (int i = 0; i < lines.Count(); ++i)
        result.push_back(lines[i] ? lines[i]->ItemNo : -1);
    return result;
}

TEST(DrawLines, AMarkedRangeIsRefilledFromItsFrontAndTheRestDropped)
{
    TQXDrawLines lines;
    for (int i = 0; i < 6; ++i)
        lines.Add(Line(i, 10.f * i));

    lines.MarkForDelete(2, 4);
    EXPECT_EQ(ItemNos(lines), (std::vector<int>{0, 1, -1, -1, -1, 5}));
    EXPECT_EQ(lines.StartDeletedIndex(), 2);
    EXPECT_EQ(lines.DeletedCount(), 3);

    lines.Insert(2, Line(20, 0));
    EXPECT_THROW(lines.Insert(4, Line(21, 0)), EQXDrawLinesAssertion);
    EXPECT_EQ(ItemNos(lines), (std::vector<int>{0, 1, 20, -1, -1, 5}));
    // Deleting the record just before the range frees it and widens the range over its slot.
    lines.Delete(2);
    EXPECT_EQ(lines.StartDeletedIndex(), 2);
    EXPECT_EQ(lines.DeletedCount(), 3);
    lines.Insert(2, Line(22, 0));
    lines.DeleteMarked();
    EXPECT_EQ(ItemNos(lines), (std::vector<int>{0, 1, 22, 5}));
    EXPECT_EQ(lines.DeletedCount(), 0);

    // Without a pending range the operations are ordinary list operations.
    lines.Insert(4, Line(30, 0));
    lines.Delete(0);
    EXPECT_EQ(ItemNos(lines), (std::vector<int>{1, 22, 5, 30}));

    // More new records than marked slots: the range opens more slots at once (so that the tail moves a few
    // times per pass, not once per record), and ending it drops those left over.
    lines.MarkForDelete(1, 1);
    lines.Insert(1, Line(40, 0));
    lines.Insert(2, Line(41, 0));
    EXPECT_GT(lines.DeletedCount(), 0);
    EXPECT_EQ(lines[lines.StartDeletedIndex() + lines.DeletedCount()]->ItemNo, 5);
    lines.DeleteMarked();
    EXPECT_EQ(ItemNos(lines), (std::vector<int>{1, 40, 41, 5, 30}));
    EXPECT_THROW(lines.Get(5), fw::EListError);
}

TEST(DrawLines, AMarkedRangeGrowsOverTheRecordsAfterIt)
{
    TQXDrawLines lines;
    for (int i = 0; i < 6; ++i)
        lines.Add(Line(i, 10.f * i));
    lines.ExtendMarked(3); // nothing pending: nothing happens
    EXPECT_EQ(ItemNos(lines), (std::vector<int>{0, 1, 2, 3, 4, 5}));

    lines.MarkForDelete(1, 1);
    lines.Insert(1, Line(10, 0));
    lines.Insert(2, Line(11, 0)); // past the range: more slots open before the old records
    const int firstOld = lines.StartDeletedIndex() + lines.DeletedCount();
    EXPECT_EQ(lines[firstOld]->ItemNo, 2);
    lines.ExtendMarked(firstOld + 1);
    EXPECT_EQ(lines[lines.StartDeletedIndex() + lines.DeletedCount()]->ItemNo, 4);
    lines.ExtendMarked(firstOld); // already freed
    lines.Insert(lines.StartDeletedIndex(), Line(12, 0));
    lines.DeleteMarked();
    EXPECT_EQ(ItemNos(lines), (std::vector<int>{0, 10, 11, 12, 4, 5}));
}

TEST(DrawLines, AnEmptyMarkedRangeInsertsNormally)
{
    TQXDrawLines lines;
    lines.Add(Line(0, 0));
    lines.MarkForDelete(1, 0);
    EXPECT_EQ(lines.DeletedCount(), 0);
    lines.Insert(1, Line(1, 10));
    lines.DeleteMarked();
    EXPECT_EQ(ItemNos(lines), (std::vector<int>{0, 1}));
}

TEST(DrawLines, ARefusedFloatingRecordIsNotCounted)
{
    TQXDrawLines lines;
    lines.Add(Line(0, 0));
    EXPECT_THROW(lines.Insert(5, Box(qxdifLeft, 0, 0, 10, 10)), fw::EListError);
    lines.Add(Line(1, 10));
    lines.Add(Line(2, 20));
    lines.MarkForDelete(1, 1);
    EXPECT_THROW(lines.Insert(2, Box(qxdifLeft, 0, 0, 10, 10)), EQXDrawLinesAssertion);
    EXPECT_EQ(lines.FloatingCount(), 0);
}

TEST(DrawLines, ManyMoreRecordsThanMarkedSlotsKeepTheirOrder)
{
    // A reformatting that yields far more records than it marked, dropping now and then the record just
    // made (a line's lone trailing space) and reading records on the way, against a plain list. Slots
    // opened for the pass are empty until it fills them or ends.
    TQXDrawLines lines;
    std::vector<int> model;
    for (int i = 0; i < 8; ++i) {
        lines.Add(Line(i, 10.f * i));
        model.push_back(i);
    }
    lines.MarkForDelete(3, 4);
    lines.Insert(3, Line(98, 0));
    lines.Insert(4, Line(99, 0));
    model[3] = 98;
    model[4] = 99;
    int at = 5;
    for (int n = 0; n < 300; ++n) {
        lines.Insert(at, Line(100 + n, 0));
        model.insert(model.begin() + at, 100 + n);
        ++at;
        if (n % 7 == 6) {
            lines.Delete(at - 1);
            model.erase(model.begin() + at - 1);
            --at;
        }
        ASSERT_EQ(lines[at - 1]->ItemNo, model[std::size_t(at - 1)]);
        ASSERT_EQ(lines.StartDeletedIndex(), at);
        ASSERT_EQ(lines.Count() - lines.DeletedCount(), int(model.size()));
    }
    // The records after the pending slots are the old tail.
    EXPECT_EQ(lines[lines.StartDeletedIndex() + lines.DeletedCount()]->ItemNo, 5);
    lines.DeleteMarked();
    EXPECT_EQ(ItemNos(lines), model);
    EXPECT_THROW(lines.Get(lines.Count()), fw::EListError);

    // After the pass the list is an ordinary one again.
    lines.Insert(1, Line(50, 0));
    model.insert(model.begin() + 1, 50);
    lines.Delete(0);
    model.erase(model.begin());
    EXPECT_EQ(ItemNos(lines), model);
    lines.Insert(2, Line(60, 0));
    lines.MarkForDelete(0, 0);
    model.insert(model.begin() + 2, 60);
    model[0] = -1;
    EXPECT_EQ(ItemNos(lines), model);
}

// ---- Floating boxes above a record ----

// Records: a line with a left box (0) reaching y = 100, a line placed under it, a line with a right box
// reaching y = 40, then the record asked about.
TQXDrawLines FloatingFixture(bool secondLineUnderBoxes)
{
    TQXDrawLines lines;
    lines.Add(Line(0, 0));
    lines.Add(Box(qxdifLeft, 0, 0, 50, 100, 1));
    lines.Add(Line(2, 20, true, secondLineUnderBoxes));
    lines.Add(Box(qxdifRight, 200, 20, 50, 20, 3));
    lines.Add(Line(4, 30, false, secondLineUnderBoxes));
    lines.Add(Line(5, 60, true, true));
    return lines;
}

TEST(DrawLines, DeferredMovesGiveWhatMovingEachRecordAtOnceGives)
{
    // Moves of the tail from various places, mixed with insertions, deletions and replaced ranges, against
    // a plain list whose records are moved at once. A box moves its own rectangle too.
    // Each record's line base stands 2 above its top.
    auto record = [](int itemNo, float top) {
        auto dli = Line(itemNo, top);
        dli->LineBase = top - 2;
        return dli;
    };
    TQXDrawLines lines;
    std::vector<float> tops;
    for (int i = 0; i < 40; ++i) {
        if (i == 7) {
            auto box = Box(qxdifLeft, 0, 10.f * i, 5, 5, i);
            box->LineBase = 10.f * i - 2;
            lines.Add(std::move(box));
        } else
            lines.Add(record(i, 10.f * i));
        tops.push_back(10.f * i);
    }
    auto move = [&](int from, float delta) {
        lines.MoveTail(from, delta);
        for (std::size_t i = std::size_t(std::max(from, 0)); i < tops.size(); ++i)
            tops[i] += delta;
    };
    auto expectSame = [&](const char* step) {
        SCOPED_TRACE(step);
        ASSERT_EQ(lines.Count(), int(tops.size()));
        for (int i = lines.Count() - 1; i >= 0; --i) { // from the end, so that no record is read in order
            EXPECT_FLOAT_EQ(lines[i]->Top, tops[std::size_t(i)]) << "record " << i;
            EXPECT_FLOAT_EQ(lines[i]->LineBase, tops[std::size_t(i)] - 2);
            if (auto* box = dynamic_cast<TQXFloatingDrawLineInfo*>(lines[i])) {
                EXPECT_FLOAT_EQ(box->FloatTop, tops[std::size_t(i)]);
            }
        }
    };

    move(20, 5);
    EXPECT_FLOAT_EQ(lines[25]->Top, tops[25]); // one record read before the rest
    move(30, -2.5f); // further down: the records between are brought up to date
    move(5, 1); // above: the records between join the tail
    expectSame("three moves");

    move(10, 3);
    lines.Insert(12, record(100, 123)); // a record put into the tail stands where it is put
    tops.insert(tops.begin() + 12, 123);
    lines.Delete(3); // above the tail
    tops.erase(tops.begin() + 3);
    lines.Delete(15); // inside it
    tops.erase(tops.begin() + 15);
    move(11, 2);
    expectSame("insertions and deletions");

    // A partial pass: a range is marked, refilled with more records than it had, and the rest moved.
    move(0, 4);
    lines.MarkForDelete(8, 9);
    tops.erase(tops.begin() + 8, tops.begin() + 10);
    for (int i = 0; i < 3; ++i) {
        lines.Insert(8 + i, record(200 + i, 500.f + float(i)));
        tops.insert(tops.begin() + 8 + i, 500.f + float(i));
    }
    lines.DeleteMarked();
    move(11, 7);
    lines.DeleteRange(30, 33);
    tops.erase(tops.begin() + 30, tops.begin() + 34);
    move(2, -1);
    expectSame("a replaced range");
    EXPECT_EQ(lines.FloatingCount(), 1);

    lines.ApplyMoves();
    lines.MoveTail(lines.Count(), 9); // nothing below the end
    expectSame("applied");
    lines.Clear();
    EXPECT_EQ(lines.FloatingCount(), 0);
}

TEST(DrawLines, ManyMovesOfAShortTailAreWrittenInAndBeginAgain)
{
    // More moves than the tail has records: the records take them and the sums begin again, unseen.
    TQXDrawLines lines;
    for (int i = 0; i < 6; ++i)
        lines.Add(Line(i, 10.f * float(i)));
    float moved = 0;
    for (int k = 1; k <= 50; ++k) {
        const float delta = k % 3 == 0 ? -0.5f : 1.25f;
        lines.MoveTail(3, delta);
        moved += delta;
        if (k % 7 == 0) {
            EXPECT_FLOAT_EQ(lines[4]->Top, 40 + moved) << "read between moves, after " << k;
        }
    }
    for (int i = 0; i < 6; ++i)
        EXPECT_FLOAT_EQ(lines[i]->Top, 10.f * float(i) + (i >= 3 ? moved : 0)) << "record " << i;
}

TEST(DrawLines, FloatingBoxesAboveARecordAreFoundWithinTheLinesPlacedUnderBoxes)
{
    auto lines = FloatingFixture(true);
    // The box of record 3 ends at 40, above the top 60; the box of record 1 reaches it.
    EXPECT_EQ(lines.FindFirstFloatingAboveDrawItem(5, 0, 0, false), 1);
    EXPECT_EQ(lines.FindFirstFloatingAboveDrawItem(5, 0, 35, true), 1);
    EXPECT_EQ(lines.FindFirstFloatingAboveDrawItem(5, 2, 35, true), 3);
    EXPECT_EQ(lines.FindFirstFloatingAboveDrawItem(5, 5, 35, true), -1);

    TQXIntegerList found;
    lines.AssignFloatingAboveDrawItem(5, found);
    EXPECT_EQ(std::vector<int>(found.begin(), found.end()), (std::vector<int>{1}));
    found.Clear();
    lines.AssignFloatingCrossingY(41, 5, found);
    EXPECT_EQ(std::vector<int>(found.begin(), found.end()), (std::vector<int>{1, 3}));

    TQXFloatingDrawItems boxes;
    boxes.FillFloatingCrossingY(41, 5, lines);
    ASSERT_EQ(boxes.Count(), 2);
    EXPECT_EQ(boxes[0], lines[1]);
    EXPECT_EQ(boxes[1], lines[3]);
}

TEST(DrawLines, TheSearchStopsAtALineStartedWithoutBoxesAbove)
{
    auto lines = FloatingFixture(false);
    EXPECT_EQ(lines.FindFirstFloatingAboveDrawItem(5, 0, 35, true), 3);
    TQXFloatingDrawItems boxes;
    boxes.FillFloatingAboveDrawItem(5, lines);
    EXPECT_EQ(boxes.Count(), 0);
}

// ---- Narrowing lines ----

struct Narrowed {
    float y, left, width;
};

Narrowed Narrow(TQXFloatingDrawItems& boxes, float minWidth, float y, bool allowDelete = true, bool clearLeft = false,
    bool clearRight = false, const TQXFloatingDrawItems* clearIgnore = nullptr)
{
    Narrowed r{y, 10, 500};
    boxes.AdjustLineSize(10, minWidth, 510, r.y, r.left, r.width, allowDelete, clearLeft, clearRight, clearIgnore);
    return r;
}

TEST(FloatingDrawItems, LinesAreNarrowedAroundBoxesOrMovedBelowThem)
{
    auto left = Box(qxdifLeft, 10, 0, 100, 50);
    auto left2 = Box(qxdifLeft, 10, 0, 150, 20);
    auto right = Box(qxdifRight, 410, 0, 100, 80);
    auto fullWidth = Box(qxdifLeft, 10, 0, 480, 30);

    struct Case {
        const char* name;
        std::vector<TQXFloatingDrawLineInfo*> boxes;
        float minWidth, y;
        bool clearLeft, clearRight;
        Narrowed expected;
    };
    const Case cases[] = {
        {"no boxes", {}, 10, 5, false, false, {5, 10, 500}},
        {"left box", {left.get()}, 10, 5, false, false, {5, 110, 400}},
        {"left box passed", {left.get()}, 10, 60, false, false, {60, 10, 500}},
        {"right box", {right.get()}, 10, 5, false, false, {5, 10, 400}},
        {"both sides", {left.get(), right.get()}, 10, 5, false, false, {5, 110, 300}},
        {"too narrow", {fullWidth.get()}, 50, 5, false, false, {31, 10, 500}},
        {"clear left", {left.get(), right.get()}, 10, 5, true, false, {51, 10, 400}},
        {"clear right", {right.get()}, 10, 5, false, true, {81, 10, 500}},
        // The older left box reaches further right: the line goes below it first.
        {"wider older box", {left2.get(), left.get()}, 10, 5, false, false, {21, 110, 400}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        for (bool allowDelete : {true, false}) {
            TQXFloatingDrawItems boxes;
            for (auto* box : c.boxes)
                boxes.Add(box);
            auto r = Narrow(boxes, c.minWidth, c.y, allowDelete, c.clearLeft, c.clearRight);
            EXPECT_EQ(r.y, c.expected.y);
            EXPECT_EQ(r.left, c.expected.left);
            EXPECT_EQ(r.width, c.expected.width);
        }
    }
}

TEST(FloatingDrawItems, BoxesInTheIgnoreListAreNotCleared)
{
    auto left = Box(qxdifLeft, 10, 0, 100, 50);
    TQXFloatingDrawItems boxes, ignore;
    boxes.Add(left.get());
    ignore.Add(left.get());
    auto r = Narrow(boxes, 10, 5, true, true, false, &ignore);
    EXPECT_EQ(r.y, 5);
    EXPECT_EQ(r.left, 110);
}

TEST(FloatingDrawItems, ALineMovedBelowAHugeBoxDoesNotLoop)
{
    // From 2^24 on, adding 1 to a bottom in single precision gives the same bottom: the box must still be
    // dropped, or the line would be moved below it for ever.
    auto huge = Box(qxdifLeft, 10, 0, 500, 16777216.f);
    for (bool allowDelete : {true, false}) {
        TQXFloatingDrawItems boxes;
        boxes.Add(huge.get());
        auto r = Narrow(boxes, 10, 5, allowDelete);
        EXPECT_EQ(r.y, 16777216.f);
        EXPECT_EQ(r.left, 10);
        EXPECT_EQ(r.width, 500);
    }
}

TEST(FloatingDrawItems, QueriesAndAMissingList)
{
    auto a = Box(qxdifLeft, 0, 0, 10, 30);
    auto b = Box(qxdifRight, 0, 0, 10, 70);
    TQXFloatingDrawItems boxes;
    boxes.Add(a.get());
    boxes.Add(b.get());
    EXPECT_EQ(boxes.GetFloatBottom(), 70);

    TQXIntegerList marks(2, 1);
    boxes.MarkNonOverlapping(40, marks);
    EXPECT_EQ(marks[0], 0);
    EXPECT_EQ(marks[1], 1);
    EXPECT_FALSE(boxes.MarkedHaveFloatType(&marks, qxdifLeft));
    EXPECT_TRUE(boxes.MarkedHaveFloatType(&marks, qxdifRight));
    EXPECT_TRUE(boxes.MarkedHaveFloatType(nullptr, qxdifLeft));

    boxes.RemoveNonOverlapping(40);
    ASSERT_EQ(boxes.Count(), 1);
    EXPECT_EQ(boxes[0], b.get());

    TQXDrawLines lines;
    float y = 5, left = 1, width = 2;
    AdjustLineSize(nullptr, 0, 10, 100, y, left, width, true, false, false, nullptr);
    EXPECT_EQ(left, 1);
    EXPECT_EQ(width, 2);
    EXPECT_EQ(GetFloatBottom(nullptr), 0);
    EXPECT_FALSE(MarkedHaveFloatType(nullptr, nullptr, qxdifLeft));
    RemoveNonOverlapping(nullptr, 0);
    FillFloatingCrossingY(nullptr, 0, 0, lines);
}

} // namespace
} // namespace folian
