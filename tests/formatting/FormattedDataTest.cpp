// The formatted document's own members: transforms through nested documents, record parts of items and
// the formatting cache of a document.
#include "formatting/FormattedTestData.h"

#include "framework/controls/fwControl.h"
#include "framework/core/fwStream.h"
#include "framework/drawing/fwBitmap.h"
#include "framework/drawing/fwCanvas.h"
#include "graphics/fmxQXGrIn.h"
#include "style/fmxQXStyle.TextStyles.h"

#include <gtest/gtest.h>

#include <vector>

namespace folian::testing {
namespace {

// A cell inside a root document, with its geometry set by hand in place of formatting. The content
// is 20 high in a cell of 80, which leaves 60 for vertical alignment to use. The root is declared
// first because the cell is built with it as parent, and the cell is then destroyed before it.
struct Nested {
    fw::Owned<TestFormattedData> root = fw::Make<TestFormattedData>();
    fw::Owned<TestFormattedData> cell = fw::Make<TestFormattedData>(root.get());

    Nested()
    {
        cell->Origin = {30, 40};
        cell->Width = 100;
        cell->Height = 80;
        cell->DocumentHeight = 20;
    }
};

TEST(FormattedDataTransforms, ANestedCellAddsItsOriginAndAlignsOnlyLocally)
{
    Nested n;
    n.cell->VAlign = qxveraBottom;
    float x = 5;
    float y = 6;
    n.cell->RotateCoordsFromDocToScreen(x, y, qxtrbLocal);
    EXPECT_EQ(x, 5);
    // Local conversion applies the alignment and not the origin: 6 + 60 = 66.
    EXPECT_EQ(y, 6 + (80 - 20));

    x = 5;
    y = 6;
    n.cell->RotateCoordsFromDocToScreen(x, y, qxtrbAbsRoot);
    // Conversion to the root adds the origin and leaves the alignment out: 5 + 30 = 35 and 6 + 40
    // = 46.
    EXPECT_EQ(x, 35);
    EXPECT_EQ(y, 46);

    n.cell->RotateCoordsFromScreenToDocAbs(x, y);
    EXPECT_EQ(x, 5);
    // The way back takes off both the origin and the alignment: 46 - 40 - 60 = -54. The two calls
    // therefore cancel out only when the alignment adds nothing, as in the next test.
    EXPECT_EQ(y, 6 - (80 - 20));
}

TEST(FormattedDataTransforms, ARotatedCellComesBackAndItsRectanglesAreNormal)
{
    Nested n;
    for (auto rotation : {qxrot90, qxrot180, qxrot270}) {
        SCOPED_TRACE(int(rotation));
        n.cell->Rotation = rotation;
        float x = 12;
        float y = 7;
        n.cell->RotateCoordsFromDocToScreen(x, y, qxtrbAbsRoot);
        n.cell->RotateCoordsFromScreenToDocAbs(x, y);
        // Exact comparison works because quarter turns of whole numbers stay whole.
        EXPECT_EQ(x, 12);
        EXPECT_EQ(y, 7);

        fw::TRectF r{10, 5, 40, 15};
        n.cell->RotateRectFromDocToScreen(r, qxtrbAbsRoot);
        // Turning swaps or mirrors the edges, so the method has to put them back in order. The
        // area of 300 holds whether or not width and height change places.
        EXPECT_LE(r.Left, r.Right);
        EXPECT_LE(r.Top, r.Bottom);
        EXPECT_EQ(r.Width() * r.Height(), 30 * 10);
    }
}

// Offsets count from 1. The item's three records start at 1, 6 and 11, so position 8 falls in the
// second, which is part 1; parts count from 0 within the item, not within the document.
TEST(FormattedData, APositionMapsToThePartOfItsItem)
{
    auto doc = fw::Make<TestFormattedData>();
    doc->AddText(u"intro");
    int item = doc->AddText(u"aaaa bbbb cccc", false);
    doc->AddRecord(0, 1, 5, true);
    doc->AddRecord(item, 1, 5, false);
    doc->AddRecord(item, 6, 5, true);
    doc->AddRecord(item, 11, 4, true);

    EXPECT_EQ(doc->GetItemPart(item, 3, false), 0);
    EXPECT_EQ(doc->GetItemPart(item, 8, false), 1);
    EXPECT_EQ(doc->GetItemPart(item, 13, false), 2);
    // The start of the second line is the end of the first, unless the later part is preferred.
    EXPECT_EQ(doc->GetItemPart(item, 6, false), 0);
    // Offset 6 is both the end of the first part and the start of the second; the last argument
    // decides between them.
    EXPECT_EQ(doc->GetItemPart(item, 6, true), 1);
    EXPECT_EQ(doc->GetItemPart(-1, 0, false), -1);
    // The document has items 0 and 1 only, so 5 is as invalid as -1.
    EXPECT_EQ(doc->GetItemPart(5, 0, false), -1);
}

// The records and sizes are made up, not formatted, so each value that comes back can be compared
// with a known number.
TEST(FormattedData, TheFormattingCacheComesBackAndKeepsTheSelection)
{
    auto doc = fw::Make<TestFormattedData>();
    doc->AddText(u"hello world");
    doc->AddText(u"second");
    doc->AddRecord(0, 1, 6, true, 0);
    doc->AddRecord(0, 7, 5, true, 10);
    doc->AddRecord(1, 1, 6, true, 20);
    doc->LastItemFormatted = 1;
    doc->DocumentWidth = 250;
    doc->DocumentHeight = 30;
    doc->TextWidth = 240;
    doc->FSelStartNo = 1;
    doc->FSelStartOffs = 2;
    // The selection is kept in record numbers: 2 is the third record, though there are only two
    // items.
    doc->FSelEndNo = 2;
    doc->FSelEndOffs = 4;

    fw::TMemoryStream stream;
    doc->SaveFormattingToStream(stream);
    // Saving must leave the selection of the live document as it was.
    EXPECT_EQ(doc->FSelStartNo, 1);
    EXPECT_EQ(doc->FSelStartOffs, 2);
    EXPECT_EQ(doc->FSelEndNo, 2);
    EXPECT_EQ(doc->FSelEndOffs, 4);

    // Drops the records and the formatted state first, so that what is checked afterwards can come
    // from the stream alone.
    doc->ClearTemporal();
    EXPECT_EQ(doc->LastItemFormatted, -1);
    EXPECT_EQ(doc->DrawItems.Count(), 0);
    // Reading starts at the current position, which is at the end after saving.
    stream.SetPosition(0);
    doc->LoadFormattingFromStream(stream);
    EXPECT_EQ(doc->LastItemFormatted, 1);
    EXPECT_EQ(doc->DocumentWidth, 250);
    EXPECT_EQ(doc->DocumentHeight, 30);
    EXPECT_EQ(doc->TextWidth, 240);
    ASSERT_EQ(doc->DrawItems.Count(), 3);
    EXPECT_EQ(doc->DrawItems[1]->Offs, 7);
    // Loading also restores the link from an item to its first record. Item 0 has records 0 and 1,
    // so item 1 begins at record 2.
    EXPECT_EQ(doc->GetItem(1)->DrawItemNo, 2);
}

// -1 stands for "not formatted yet" in the sizes and the last formatted item, while the full
// height is already a usable 0.
TEST(FormattedData, ANewDocumentIsUnformatted)
{
    auto doc = fw::Make<TestFormattedData>();
    EXPECT_EQ(doc->GetFullDocumentHeight(), 0);
    EXPECT_EQ(doc->DocumentWidth, -1);
    EXPECT_EQ(doc->TextWidth, -1);
    EXPECT_EQ(doc->LastItemFormatted, -1);
    // Starts at 0 so that the -1 expected below has to come from the call.
    int startNo = 0;
    int offs = 0;
    doc->GetSelStart(startNo, offs);
    EXPECT_EQ(startNo, -1);
}

TEST(FormattedDataHitTest, APointFindsItsRecordOrAFloatingBox)
{
    // Two lines of two records 10 high; a left box 40 x 30 at (0, 0) anchored on the first line.
    auto doc = fw::Make<TestFormattedData>();
    for (int i = 0; i < 5; ++i)
        doc->AddText(u"ab", i == 0 || i == 3);
    doc->AddRecord(0, 1, 2, true, 0);
    // The record itself has no width and is 1 high; the area that takes hits is the separate float
    // size of 40 by 30.
    auto box = fw::Make<TQXFloatingDrawLineInfo>(40.f, 0.f, 0.f, 1.f, 1, false);
    box->FloatWidth = 40;
    box->FloatHeight = 30;
    // The box's record is added directly and not through AddRecord, so its item has to be linked
    // by hand.
    doc->GetItem(1)->DrawItemNo = 1;
    doc->DrawItems.Add(std::move(box));
    doc->AddRecord(2, 1, 2, false, 0);
    doc->DrawItems[2]->Left = 60;
    doc->AddRecord(3, 1, 2, true, 10);
    doc->DrawItems[3]->Left = 40;
    doc->AddRecord(4, 1, 2, false, 10);
    doc->DrawItems[4]->Left = 60;
    doc->DrawItems[0]->Left = 40;
    // The second line was placed beside the box.
    doc->DrawItems[3]->FloatingAboveUsed = true;
    doc->DrawItems[4]->FloatingAboveUsed = true;

    struct Case {
        float x, y;
        int record;
    };
    // The lines end at 20 and the box at 30, so (10, 25) still hits the box while (10, 35) is
    // below everything.
    const Case cases[] = {
        {45, 5, 0}, {65, 5, 2}, {45, 15, 3}, {79, 15, 4}, // on records
        {10, 5, 1}, {10, 25, 1}, // on the box, beside and below the lines
        {90, 15, -1}, {10, 35, -1}, // on nothing
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.x << ", " << c.y);
        EXPECT_EQ(doc->FindDrawItemAtPos(c.x, c.y), c.record);
    }
    EXPECT_EQ(doc->FindDrawItemByItem(3), 3);
    EXPECT_EQ(doc->FindDrawItemByItem(-1), -1);
}

/// Draws its lines bottom to top: each line keeps its height, and the first line is at the bottom.
class TestReversedData : public TestFormattedData {
    FW_CLASS(TestReversedData, TestFormattedData)

public:
    bool IsLineOrderReversed() override { return true; }
    float GetTransformedY(float y, float lineTopY, float lineBottomY) override
    {
        // The first part mirrors the line's place, the second keeps the distance from the line's
        // top. In a document 30 high, y = 3 in the line from 0 to 10 becomes 30 - 10 + 3 = 23.
        return DocumentHeight - lineBottomY + (y - lineTopY);
    }
};

TEST(FormattedDataHitTest, ReversedLinesAreFoundWhereTheyAreDrawn)
{
    auto doc = fw::Make<TestReversedData>();
    for (int line = 0; line < 3; ++line) {
        doc->AddText(u"abc");
        doc->AddRecord(line, 1, 3, true, 10.f * float(line));
    }
    doc->DocumentHeight = 30;

    // One transformed top per record: lines stored at 0, 10 and 20 are drawn at 20, 10 and 0, so
    // the tops run downwards while record numbers rise.
    auto tops = doc->BuildTransformedYCoords();
    ASSERT_TRUE(tops);
    EXPECT_EQ((*tops)[0], 20);
    EXPECT_EQ((*tops)[1], 10);
    EXPECT_EQ((*tops)[2], 0);

    for (auto [y, record] : {std::pair{25.f, 0}, {15.f, 1}, {5.f, 2}}) {
        SCOPED_TRACE(y);
        EXPECT_EQ(doc->FindDrawItemAtPos(5, y), record);
        int first = -1;
        int last = -1;
        // Gets the same transformed tops, and must find the line that FindDrawItemAtPos finds.
        QXFindLineBoundsAt(doc->DrawItems, tops.get(), y, first, last);
        EXPECT_EQ(first, record);
    }
}

// Drawing and hit testing turn the document by separate routes, the canvas matrix and the
// coordinate conversion. A point sent through both must end in the same place, or clicks would
// miss what is drawn.
TEST(FormattedDataTransforms, TheCanvasTransformDrawsWherePointsAreConverted)
{
    auto doc = fw::Make<TestFormattedData>();
    doc->Width = 120;
    doc->Height = 90;
    doc->DocumentHeight = 60;
    fw::TBitmap bitmap(200, 200);
    auto& gi = doc->Style->GetGraphicInterface();
    auto qx = gi.InitDrawing(&bitmap.Canvas(), true);

    TQXStoreDocTransform unrotated;
    doc->PrepareTransform(*qx, unrotated, 0, 0, qxtrbLocal, -1);
    // Without rotation or offset the matrix is not touched, and the state records that there is
    // nothing to restore.
    EXPECT_FALSE(unrotated.Used);
    EXPECT_TRUE(bitmap.Canvas().Matrix().IsIdentity());

    for (auto rotation : {qxrot90, qxrot180, qxrot270}) {
        SCOPED_TRACE(int(rotation));
        doc->Rotation = rotation;
        TQXStoreDocTransform state;
        doc->PrepareTransform(*qx, state, 0, 0, qxtrbLocal, -1);
        EXPECT_TRUE(state.Used);
        fw::TPointF p{17, 9};
        // Taken before the next call, which changes p in place.
        auto drawn = bitmap.Canvas().Matrix().Transform(p);
        doc->RotateCoordsFromDocToScreen(p.X, p.Y, qxtrbLocal);
        EXPECT_NEAR(drawn.X, p.X, 0.001);
        EXPECT_NEAR(drawn.Y, p.Y, 0.001);
        // Each round has to give back the identity matrix, because the next rotation builds on
        // whatever the canvas holds.
        doc->RestoreTransform(*qx, state);
        EXPECT_TRUE(bitmap.Canvas().Matrix().IsIdentity());
    }
    gi.DoneDrawing(std::move(qx), true);
}

// Follows an overlay image through registering, drawing, repainting and clearing. The handler
// records each call, so the size of calls shows which steps draw and which do not.
TEST(FormattedDataXor, TheImageIsAnOverlayErasedByRepainting)
{
    auto doc = fw::Make<TestFormattedData>();
    doc->AddText(u"text");
    doc->AddRecord(0, 1, 4, true);
    fw::TBitmap bitmap(50, 50);
    auto& gi = doc->Style->GetGraphicInterface();
    auto qx = gi.InitDrawing(&bitmap.Canvas(), true);

    struct Call {
        float x, y;
        bool postPaint;
    };
    std::vector<Call> calls;
    TQXXorDrawingEvent handler
        = [&](fw::TObject* sender, fw::TShiftState, TQXCoord x, TQXCoord y, TQXFMXCanvas&, bool postPaint) {
              EXPECT_EQ(sender, doc.get());
              calls.push_back({x, y, postPaint});
          };
    TQXXorDrawingEvent other = [](fw::TObject*, fw::TShiftState, TQXCoord, TQXCoord, TQXFMXCanvas&, bool) {};
    // Uses the drawing canvas by reference, so it can be called only until that canvas is handed
    // to DoneDrawing at the end.
    auto paint
        = [&] { doc->PaintTo(*qx, {}, false, false, false, false, true, 0, 0, 0, 0, nullptr, nullptr, false, false); };

    doc->AssignXorDrawing(handler, qx.get());
    EXPECT_TRUE(doc->UsingThisXorDrawing(handler));
    EXPECT_FALSE(doc->UsingThisXorDrawing(other));
    // Registering alone draws nothing.
    EXPECT_TRUE(calls.empty());

    doc->XorDrawingEx(12, 34, qx.get());
    // Draws at once at the given point and remembers both the point and that the image is showing;
    // the repaint below depends on the two.
    EXPECT_TRUE(doc->Pointer().XorImageDrawn);
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].x, 12);
    EXPECT_EQ(calls[0].y, 34);
    EXPECT_FALSE(calls[0].postPaint);
    // A repaint draws it again over the document.
    paint();
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_TRUE(calls[1].postPaint);
    EXPECT_EQ(calls[1].x, 12);

    // Another handler does not unregister this one; clearing hides the image (the document is repainted
    // without it) and asks the drawing nothing.
    doc->UnAssignXorDrawing(other, qx.get());
    EXPECT_TRUE(doc->UsingThisXorDrawing(handler));
    EXPECT_TRUE(doc->ClearXorDrawing(qx.get()));
    EXPECT_FALSE(doc->Pointer().XorImageDrawn);
    // The second call finds no image showing and reports that by returning false.
    EXPECT_FALSE(doc->ClearXorDrawing(qx.get()));
    paint();
    EXPECT_EQ(calls.size(), 2u);

    // Registering a new drawing hides the old image first.
    doc->XorDrawingEx(1, 2, qx.get());
    doc->AssignXorDrawing(other, qx.get());
    // The third call comes from XorDrawingEx just above; registering the other handler hides the
    // image without calling either.
    EXPECT_EQ(calls.size(), 3u);
    EXPECT_FALSE(doc->Pointer().XorImageDrawn);
    doc->UnAssignXorDrawing(other, qx.get());
    EXPECT_FALSE(doc->UsingThisXorDrawing(other));
    gi.DoneDrawing(std::move(qx), true);
}

// Both records are laid out by hand with fixed widths, so the edges are known. Record and item
// numbers agree here, 0 for the text and 1 for the marker.
TEST(FormattedDataSelection, AClickPlacesTheCaretInTheTextItHits)
{
    auto doc = fw::Make<TestFormattedData>();
    fw::TBitmap bitmap(300, 100);
    doc->Canvas = &bitmap.Canvas();
    doc->AddText(u"hello world");
    auto marker = fw::Make<TCustomQXItemInfo>(doc.get());
    marker->StyleNo = qxikListMarker;
    doc->Items()->AddObject({}, std::move(marker));
    doc->AddRecord(0, 1, 11, true, 0);
    doc->DrawItems[0]->Width = 200;
    doc->AddRecord(1, 0, 0, true, 20);
    doc->DrawItems[1]->Width = 20;

    struct Case {
        float x, y;
        bool strict;
        int no, offs;
    };
    // Eleven characters give the caret offsets 1 to 12. An item that is not text has just 0 and 1,
    // before and after it: on the marker of width 20, x = 5 gives 0 and x = 15 gives 1.
    const Case cases[] = {
        {-5, 5, false, 0, 1}, // left of the line: before the first character
        {1000, 5, false, 0, 12}, // right of the line: after the last
        {5, 25, false, 1, 0}, // the last record is a marker: the caret stays on it
        {15, 25, false, 1, 1}, {500, 25, true, -1, -1}, // strictly, nothing there
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.x << ", " << c.y);
        // -2 is no possible answer, so a call that left the results alone would fail the check.
        int no = -2;
        int offs = -2;
        doc->FindDrawItemForSel(c.x, c.y, no, offs, c.strict, false, true, false);
        EXPECT_EQ(no, c.no);
        // The offset means nothing when no record was found.
        if (c.no >= 0) {
            EXPECT_EQ(offs, c.offs);
        }
    }
    // Further right in the text, further along it.
    int previous = 0;
    for (float x = 0; x < 200; x += 10) {
        int no = -1;
        int offs = -1;
        doc->FindDrawItemForSel(x, 5, no, offs, false, false, true, false);
        EXPECT_GE(offs, previous);
        previous = offs;
    }
    // Without this, a search that returned the first offset for each x would pass the loop.
    EXPECT_GT(previous, 1);
}

// Hidden text has no record, so records 0 and 1 belong to items 0 and 2. A position inside it must
// be moved to a neighbour or refused, as the last argument asks.
TEST(FormattedDataSelection, HiddenTextStandsInForItsNeighbours)
{
    auto doc = fw::Make<TestFormattedData>();
    ASSERT_GE(doc->Style->TextStyles()->Count(), 2);
    doc->Style->TextStyles()->Items(1)->Options.Include(qxteoHidden);
    doc->AddText(u"abc");
    int hidden = doc->AddText(u"secret", false);
    doc->GetItem(hidden)->StyleNo = 1;
    doc->AddText(u"def", false);
    doc->AddRecord(0, 1, 3, true);
    doc->AddRecord(2, 1, 3, false);

    EXPECT_TRUE(doc->IsHidden(hidden));
    EXPECT_EQ(doc->GetPrevNonHiddenItemNo(2), 0);
    int no = -1;
    int offs = -1;
    doc->Item2DrawItem(hidden, 3, no, offs, qxdpBetterAbove);
    // Better above gives the end of "abc", offset 4; better below gives the start of "def", offset
    // 1 in record 1.
    EXPECT_EQ(no, 0);
    EXPECT_EQ(offs, 4);
    doc->Item2DrawItem(hidden, 3, no, offs, qxdpBetterBelow);
    EXPECT_EQ(no, 1);
    EXPECT_EQ(offs, 1);
    doc->Item2DrawItem(hidden, 3, no, offs, qxdpStrict);
    EXPECT_EQ(no, -1);

    doc->Options.Include(qxoShowHiddenText);
    EXPECT_FALSE(doc->IsHidden(hidden));
}

/// An item holding nested documents, walked first to last.
class TNestingItem : public TQXTextItemInfo {
    FW_CLASS(TNestingItem, TQXTextItemInfo)

public:
    using TQXTextItemInfo::TQXTextItemInfo;

    // Remembers how far a walk has come; the caller holds it between calls.
    class Position : public TQXStoreSubQXData {
        FW_CLASS(Position, TQXStoreSubQXData)

    public:
        int Index = 0;
    };

    // A position other than qxdNext starts at the first document. qxdNext needs the state left by
    // the call before, since its index is read without a check. Past the end, or when there are no
    // documents, the state is cleared and null returned.
    TCustomQXData* GetSubQXData(
        fw::Owned<TQXStoreSubQXData>& storeState, TQXSubQXDataPos position, TCustomQXData* /*qxData*/) override
    {
        int index = 0;
        if (position == qxdNext)
            index = static_cast<Position*>(storeState.get())->Index + 1;
        if (index >= static_cast<int>(Docs.size())) {
            storeState.reset();
            return nullptr;
        }
        auto state = fw::Make<Position>();
        state->Index = index;
        storeState = std::move(state);
        return Docs[static_cast<std::size_t>(index)];
    }

    // Not owned; the test that fills it keeps the documents alive.
    std::vector<TCustomQXData*> Docs;
};

// Gives each line its own paragraph and one record 10 high, with offsets 1 to 5 for "line". The
// parent makes the result a nested document of it.
fw::Owned<TestFormattedData> DocumentOfLines(TestFormattedData* parent, int lines)
{
    auto doc = fw::Make<TestFormattedData>(parent);
    for (int i = 0; i < lines; ++i) {
        doc->AddText(u"line");
        doc->AddRecord(i, 1, 4, true, 10.f * float(i));
    }
    return doc;
}

TEST(FormattedDataLines, LinesAreCountedThroughNestedDocuments)
{
    auto doc = fw::Make<TestFormattedData>();
    doc->AddText(u"one two");
    doc->AddRecord(0, 1, 4, true);
    doc->AddRecord(0, 5, 3, true);
    auto holder = fw::Make<TNestingItem>(doc.get());
    // Kept because the owning pointer is moved away in the next step, while the nested documents
    // are filled in later.
    auto* item = holder.get();
    doc->Items()->AddObject({}, std::move(holder));
    doc->AddRecord(1, 0, 0, true);
    doc->AddText(u"after");
    doc->AddRecord(2, 1, 5, true);
    auto first = DocumentOfLines(doc.get(), 3);
    auto second = DocumentOfLines(doc.get(), 2);
    item->Docs = {first.get(), second.get()};

    EXPECT_EQ(doc->GetItemLineCount(1), 5);
    // Two wrapped lines of text, five nested lines, two for the holder, one before and one after
    // its documents, and one for "after": ten in all. The cases below number them from 1.
    EXPECT_EQ(doc->GetLineCount(-1, false), 2 + 5 + 2 + 1);
    EXPECT_EQ(doc->GetLineNo(0, 1), 1);
    EXPECT_EQ(doc->GetLineNo(0, 6), 2);
    // A position at the wrap counts on the upper line, unless it is taken as a line's beginning.
    EXPECT_EQ(doc->GetLineNoEx(0, 5, false, doc.get()), 1);
    EXPECT_EQ(doc->GetLineNoEx(0, 5, true, doc.get()), 2);

    struct Case {
        int line;
        TCustomQXData* doc;
        int itemNo, offs;
    };
    const Case cases[] = {
        {2, doc.get(), 0, 5},
        {3, doc.get(), 1, 0}, // the holder's own line
        {4, first.get(), 0, 1}, // the nested documents' lines follow it
        {8, second.get(), 1, 1},
        {9, doc.get(), 1, 1}, // right after the nested documents: after the holder
        {10, doc.get(), 2, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        // The line number is passed by reference and reduced during the search, so each case works
        // on a copy.
        int line = c.line;
        TCustomQXData* found = nullptr;
        int itemNo = -1;
        int offs = -1;
        EXPECT_TRUE(doc->GetPositionAtLine(line, found, itemNo, offs));
        EXPECT_EQ(found, c.doc);
        EXPECT_EQ(itemNo, c.itemNo);
        EXPECT_EQ(offs, c.offs);
    }
    int line = 40;
    TCustomQXData* found = nullptr;
    int itemNo = -1;
    int offs = -1;
    EXPECT_FALSE(doc->GetPositionAtLine(line, found, itemNo, offs));
    // On failure the variable holds what remains after this document's ten lines.
    EXPECT_EQ(line, 40 - 10);
}

// Goes from offset to coordinate and back to offset, so the caret and the click must agree at each
// place.
TEST(FormattedDataSelection, TheCaretOfAPositionIsWhereAClickPutsIt)
{
    auto doc = fw::Make<TestFormattedData>();
    fw::TBitmap bitmap(300, 100);
    doc->Canvas = &bitmap.Canvas();
    doc->AddText(u"caret places");
    auto picture = fw::Make<TCustomQXItemInfo>(doc.get());
    picture->StyleNo = -3;
    doc->Items()->AddObject({}, std::move(picture));
    doc->AddRecord(0, 1, 12, true, 0);
    doc->DrawItems[0]->Width = 200;
    doc->AddRecord(1, 0, 0, false, 0);
    doc->DrawItems[1]->Left = 200;
    doc->DrawItems[1]->Width = 30;

    float previous = -1;
    // Twelve characters have thirteen caret places, the last one after the final letter.
    for (int offs = 1; offs <= 13; ++offs) {
        SCOPED_TRACE(offs);
        float x = 0;
        float top = 0;
        float bottom = 0;
        doc->GetCoordsOf(0, offs, x, top, bottom);
        // Strictly increasing, because two offsets at the same x could not both be found again.
        EXPECT_GT(x, previous);
        EXPECT_EQ(bottom - top, 10);
        previous = x;
        int no = -1;
        int found = -1;
        doc->FindDrawItemForSel(x, 5, no, found, false, false, true, false);
        EXPECT_EQ(no, 0);
        EXPECT_EQ(found, offs);
    }
    float x = 0;
    float top = 0;
    float bottom = 0;
    doc->GetCoordsOf(1, 0, x, top, bottom);
    EXPECT_EQ(x, 200);
    doc->GetCoordsOf(1, 1, x, top, bottom);
    // A picture has two caret places, its left edge at 200 and its right edge at 200 + 30.
    EXPECT_EQ(x, 230);
}

// Each item has one record, so the record numbers in the cases can be read as item numbers.
TEST(FormattedDataSelection, WholeAndSeveralParagraphs)
{
    // Paragraphs: [marker, "alpha"], ["beta", "gamma"], ["delta"], one record each.
    auto doc = fw::Make<TestFormattedData>();
    auto marker = fw::Make<TCustomQXItemInfo>(doc.get());
    marker->StyleNo = qxikListMarker;
    doc->Items()->AddObject({}, std::move(marker));
    doc->AddText(u"alpha", false);
    doc->AddText(u"beta");
    doc->AddText(u"gamma", false);
    doc->AddText(u"delta");
    doc->AddRecord(0, 0, 0, true, 0);
    doc->AddRecord(1, 1, 5, false, 0);
    doc->AddRecord(2, 1, 4, true, 10);
    doc->AddRecord(3, 1, 5, false, 10);
    doc->AddRecord(4, 1, 5, true, 20);

    struct Case {
        int startNo, startOffs, endNo, endOffs;
        bool whole, several;
    };
    const Case cases[] = {
        {1, 1, 1, 6, true, false}, // the text after a marker is its paragraph
        {2, 1, 3, 6, true, false}, {2, 1, 2, 5, false, false}, // "gamma" is left out
        {2, 2, 3, 6, false, false}, // from inside "beta"
        {4, 6, 2, 1, true, true}, // made upwards
        {3, 1, 4, 2, false, true}, {-1, 0, -1, 0, false, false}, // nothing selected
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.startNo << "." << c.startOffs << " - " << c.endNo << "." << c.endOffs);
        doc->FSelStartNo = c.startNo;
        doc->FSelStartOffs = c.startOffs;
        doc->FSelEndNo = c.endNo;
        doc->FSelEndOffs = c.endOffs;
        EXPECT_EQ(doc->IsWholeParagraphSelection(), c.whole);
        EXPECT_EQ(doc->IsMultiParagraphSelection(), c.several);
        // Direction goes by the selection's ends. Cases within one record run forwards, and the
        // empty selection counts as top down too.
        EXPECT_EQ(doc->IsSelectionTopDown(), c.startNo <= c.endNo);
    }
}

/// A page-layout host that counts the passes it hears of.
struct CountingHost final : IQXPaginexInterface {
    int Begun = 0;
    void BeginFormatting(TCustomQXData*) override { ++Begun; }
};

// Turns two hooks of the document into plain fields, so that a test can attach or detach a host
// and a control at any point. Neither is owned.
struct HostedDocument : TestFormattedData {
    using TestFormattedData::TestFormattedData;
    CountingHost* PageHost = nullptr;
    fw::TControl* Control = nullptr;
    IQXPaginexInterface* GetPaginexInterface() override { return PageHost; }
    fw::TControl* GetParentControl() override { return Control; }
};

TEST(FormattedData, HooksOfTheHostAndItsControl)
{
    CountingHost host;
    auto root = fw::Make<HostedDocument>();
    auto cell = fw::Make<HostedDocument>(root.get());
    // The cell gets the same host, so a wrong call from it would show up in the count.
    root->PageHost = cell->PageHost = &host;
    cell->BeginFormatting(); // only a root document tells its host
    EXPECT_EQ(host.Begun, 0);
    root->BeginFormatting();
    EXPECT_EQ(host.Begun, 1);
    root->PageHost = nullptr;
    root->BeginFormatting(); // no host: nothing to tell
    EXPECT_EQ(host.Begun, 1);

    EXPECT_EQ(root->ClientToScreen({5, 6}), fw::TPointF(5, 6)); // no control: unchanged
    auto outer = fw::Make<fw::TControl>();
    auto inner = fw::Make<fw::TControl>();
    inner->SetPosition({30, 40});
    // The pointer is taken before inner moves into outer, which owns it from then on.
    root->Control = inner.get();
    outer->AddChild(std::move(inner));
    // The control's position is added on the way to the screen, 5 + 30 and 6 + 40, and taken off
    // on the way back.
    EXPECT_EQ(root->ClientToScreen({5, 6}), fw::TPointF(35, 46));
    EXPECT_EQ(root->ScreenToClient({35, 46}), fw::TPointF(5, 6));
    float x = 7;
    float y = 8;
    // The two adjustments must undo each other with a control attached.
    root->AdjustFromClientCoordinates(x, y);
    root->AdjustToClientCoordinates(x, y);
    EXPECT_EQ(fw::TPointF(x, y), fw::TPointF(7, 8));
}

} // namespace
} // namespace folian::testing
