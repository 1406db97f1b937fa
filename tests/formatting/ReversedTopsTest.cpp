// The tops of records in a document that draws its lines bottom to top are built once per layout: after
// formatting, partial reformatting, a rotation or alignment change and records moved in place, the kept
// tops are those built afresh.

#include "formatting/FormattedTestData.h"

#include "framework/drawing/fwBitmap.h"
#include "graphics/fmxQXGrIn.h"
#include "items/fmxQXItem.Rect.h"
#include "items/fmxQXItemTypes.h"

#include <gtest/gtest.h>

#include <random>
#include <sstream>
#include <string>

namespace folian {
namespace {

using testing::TestFormattedData;

/// Draws its lines bottom to top; turned by 90 or 270 degrees or aligned to the middle of its box, it
/// leaves a margin above the lines, so that the tops depend on all of them.
class ReversedData : public TestFormattedData {
    FW_CLASS(ReversedData, TestFormattedData)

public:
    bool IsLineOrderReversed() override { return true; }
    float GetTransformedY(float y, float lineTopY, float lineBottomY) override
    {
        const float margin
            = (Rotation == qxrot90 || Rotation == qxrot270 ? 7.f : 0.f) + (VAlign == qxveraMiddle ? 3.f : 0.f);
        return margin + DocumentHeight - lineBottomY + (y - lineTopY);
    }
};

/// A box of a fixed size placed by its vertical alignment within its line.
class AlignedBox : public TQXRectItemInfo {
    FW_CLASS(AlignedBox, TQXRectItemInfo)

public:
    using TQXRectItemInfo::TQXRectItemInfo;
    float GetWidth(TQXStyle*, float, float) override { return 10; }
    float GetHeight(TQXStyle*, float, float) override { return 5; }
};

/// "" when the kept tops are those built afresh; else the first difference.
std::string CompareWithFresh(ReversedData& doc)
{
    const TQXFMXCoordList* kept = doc.GetTransformedYCoords();
    auto fresh = doc.BuildTransformedYCoords();
    if (!kept || !fresh)
        return "no tops";
    if (kept->Count() != fresh->Count())
        return "count " + std::to_string(kept->Count()) + " != " + std::to_string(fresh->Count());
    for (int i = 0; i < fresh->Count(); ++i)
        if ((*kept)[i] != (*fresh)[i]) {
            std::ostringstream os;
            os << "record " << i << ": kept " << (*kept)[i] << ", fresh " << (*fresh)[i];
            return os.str();
        }
    return "";
}

TEST(ReversedTops, KeptTopsFollowFormattingReformattingAndRotation)
{
    auto doc = fw::Make<ReversedData>();
    fw::TBitmap bitmap{10, 10};
    doc->Canvas = &bitmap.Canvas();
    doc->Width = 200;
    std::mt19937 random{11};
    auto pick = [&](int n) { return std::uniform_int_distribution<int>(0, n - 1)(random); };
    auto words = [&](int count) {
        static const char16_t* list[] = {u"a", u"word", u"longer", u"text", u"of", u"several", u"pieces"};
        TQXUnicodeString s;
        for (int i = 0; i < count; ++i)
            s += TQXUnicodeString(i > 0 ? u" " : u"") + list[pick(7)];
        return s;
    };
    for (int p = 0; p < 12; ++p)
        doc->AddText(words(1 + pick(15)), pick(3) != 0);
    doc->Format(false, false, nullptr);
    ASSERT_EQ(CompareWithFresh(*doc), "");
    const TQXFMXCoordList* first = doc->GetTransformedYCoords();
    EXPECT_EQ(doc->GetTransformedYCoords(), first) << "an unchanged layout keeps its tops";

    for (int edit = 0; edit < 20; ++edit) {
        SCOPED_TRACE(edit);
        switch (pick(3)) {
        case 0: { // typing: the paragraph grows or shrinks, and the records after it move
            const int k = pick(doc->GetItemCount());
            int firstRecord = doc->GetItem(k)->DrawItemNo;
            int lastRecord = firstRecord;
            while (lastRecord + 1 < doc->DrawItems.Count() && doc->DrawItems[lastRecord + 1]->ItemNo == k)
                ++lastRecord;
            doc->SetItemText(k, words(1 + pick(30)));
            doc->FormatParas(firstRecord, lastRecord, 0, false);
            break;
        }
        case 1:
            doc->Rotation = TQXDocRotation(pick(4));
            break;
        case 2:
            doc->VAlign = pick(2) ? qxveraMiddle : qxveraTop;
            break;
        }
        EXPECT_EQ(CompareWithFresh(*doc), "");
    }
    doc->Format(false, false, nullptr);
    EXPECT_EQ(CompareWithFresh(*doc), "");
    doc->DocumentHeight += 10;
    EXPECT_EQ(CompareWithFresh(*doc), "") << "a new document height moves every line";
}

TEST(ReversedTops, RecordsMovedWithinTheirLineAreSeen)
{
    // A box aligned to the bottom of its line is moved down when the line is finished; no record is added
    // or removed.
    auto doc = fw::Make<ReversedData>();
    fw::TBitmap bitmap{100, 100};
    auto& gi = doc->Style->GetGraphicInterface();
    auto canvas = gi.InitDrawing(&bitmap.Canvas(), true);
    doc->AddText(u"text");
    doc->AddRecord(0, 1, 4, true);
    doc->DrawItems[0]->Height = 20;
    auto box = fw::Make<AlignedBox>(doc.get());
    box->StyleNo = qxikPicture;
    box->VAlign = qxvaAbsBottom;
    box->ItemOptions.Include(qxioSameAsPrev);
    doc->Items()->AddObject(u"", std::move(box));
    doc->DrawItems.Add(fw::Make<TQXDrawLineInfo>(40.f, 0.f, 10.f, 5.f, 1, false));
    doc->GetItem(1)->DrawItemNo = 1;
    doc->DocumentHeight = 20;
    ASSERT_EQ(CompareWithFresh(*doc), "");

    TQXScreenAndDevice sad;
    sad.ppixScreen = sad.ppiyScreen = sad.ppixDevice = sad.ppiyDevice = sad.ppiDocument = 96;
    TQXFormatParams params;
    params.LineWidth = 200;
    params.PixelsPerInch = 96;
    params.MinLineWidth = 1;
    params.NeedRecalcY = true;
    params.LastDrawItem = 2;
    float extra = 0;
    doc->FinishScreenLine(sad, true, extra, params, *canvas);
    gi.DoneDrawing(std::move(canvas), true);
    ASSERT_EQ(doc->DrawItems[1]->Top, 15) << "the box sits on the line's bottom";
    EXPECT_EQ(CompareWithFresh(*doc), "");
}

} // namespace
} // namespace folian
