// The formatting pass end to end: documents of text, tabs, pictures and breaks laid out for a width, read
// back as screen lines of pieces.
#include "formatting/FormattedTestData.h"
#include "framework/core/fwStrUtils.h"
#include "framework/drawing/fwBitmap.h"
#include "graphics/fmxQXGrIn.h"
#include "items/fmxQXItem.Break.h"
#include "items/fmxQXItem.Rect.h"
#include "items/fmxQXItem.Tab.h"
#include "style/fmxQXStyle.ParaStyles.h"
#include "style/fmxQXStyle.TextStyles.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace folian {
namespace {

/// A box of a fixed size in pixels; `VAlign` left or right makes it float.
class TestBox : public TQXRectItemInfo {
    FW_CLASS(TestBox, TQXRectItemInfo)

public:
    using TQXRectItemInfo::TQXRectItemInfo;
    float W = 10;
    float H = 10;
    float GetWidth(TQXStyle*, float, float) override { return W; }
    float GetHeight(TQXStyle*, float, float) override { return H; }
};

class FormatPass : public ::testing::Test {
protected:
    fw::Owned<testing::TestFormattedData> Doc = fw::Make<testing::TestFormattedData>();
    fw::TBitmap Bitmap{10, 10};
    TQXGraphicInterface& Gi = Doc->Style->GetGraphicInterface();

    FormatPass()
    {
        Doc->Canvas = &Bitmap.Canvas();
        Doc->Style->TextStyles()->Items(0)->SetSize(20);
    }

    int Text(const TQXUnicodeString& s, bool newPara = true) { return Doc->AddText(s, newPara); }
    TestBox& Box(float w, float h, TQXVAlign align = qxvaBaseline, bool newPara = false)
    {
        auto box = fw::Make<TestBox>(Doc.get());
        box->W = w;
        box->H = h;
        box->VAlign = align;
        if (!newPara)
            box->ItemOptions.Include(qxioSameAsPrev);
        TestBox& result = *box;
        Doc->Items()->AddObject(u"", std::move(box));
        return result;
    }
    float Measure(const TQXUnicodeString& s)
    {
        auto canvas = Gi.InitDrawing(&Bitmap.Canvas(), true);
        Doc->Style->ApplyStyle(*canvas, 0, qxbdUnspecified, false, false, nullptr, false, false, false, nullptr, 96);
        const float w = Gi.TextWidth(canvas.get(), s, false, false);
        Gi.DoneDrawing(std::move(canvas), true);
        return w;
    }
    void Format(float width)
    {
        Doc->Width = width;
        Doc->Format(false, false, nullptr);
    }
    /// The pieces of each screen line, "|" between records; non-text records are "#".
    std::vector<std::string> Lines()
    {
        std::vector<std::string> lines;
        for (int i = 0; i < Doc->DrawItems.Count(); ++i) {
            const TQXDrawLineInfo& dli = *Doc->DrawItems[i];
            if (dli.FromNewLine || lines.empty())
                lines.emplace_back();
            else
                lines.back() += "|";
            lines.back() += Doc->GetItem(dli.ItemNo)->StyleNo < 0
                ? std::string("#")
                : fw::UnicodeToUtf8(Doc->DrawItems.GetString(i, *Doc->Items()));
        }
        return lines;
    }
};

TEST_F(FormatPass, AnEmptyDocumentIsAsHighAsItsMargins)
{
    Format(300);
    EXPECT_EQ(Doc->DrawItems.Count(), 0);
    EXPECT_EQ(Doc->LastItemFormatted, -1);
    EXPECT_FLOAT_EQ(Doc->DocumentHeight, 0);
}

TEST_F(FormatPass, TextWrapsAtSpacesAndTheSpaceIsDropped)
{
    Text(u"one two three four");
    Format(Measure(u"one two thr"));
    EXPECT_EQ(Lines(), (std::vector<std::string>{"one two", "three four"}));
    // The dropped space at the wrap takes no room.
    EXPECT_FLOAT_EQ(Doc->DrawItems[0]->Width, Measure(u"one two"));
    EXPECT_EQ(Doc->LastItemFormatted, 0);
    EXPECT_GT(Doc->DocumentHeight, 2 * Doc->DrawItems[0]->Height - 1);
}

} // namespace
} // namespace folian
