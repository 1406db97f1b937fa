// A width change of a long document: the view is laid out at once, the rest when it is asked for, scrolled
// to or given idle steps; at the end the records are those of a full pass at the new width.

#include "viewer/ViewerFixture.h"

#include "formatting/fmxCQXFData.h"
#include "framework/core/fwStrUtils.h"
#include "framework/drawing/fwBitmap.h"
#include "graphics/fmxQXGraphicsFM.h"

#include <gtest/gtest.h>

#include <cmath>
#include <sstream>
#include <string>
#include <vector>

namespace folian::testing {
namespace {

/// Paragraphs of different lengths, so that a narrower view wraps them at other places.
void AddParagraphs(TFolian& viewer, int count)
{
    for (int i = 0; i < count; ++i) {
        TQXUnicodeString text = u"Paragraph " + fw::Utf8ToUnicode(std::to_string(i));
        for (int w = 0; w < 3 + i % 11; ++w)
            text += u" with words";
        viewer.AddNL(text, 0, 0);
    }
}

/// The records of a document, and its height, as text.
std::string Describe(TFolian& viewer)
{
    TCustomQXFormattedData& data = *viewer.QXData();
    std::ostringstream os;
    os << "height " << std::lround(data.DocumentHeight * 100) << "\n";
    for (int i = 0; i < data.DrawItems.Count(); ++i) {
        const auto* dli = data.DrawItems[i];
        os << dli->ItemNo << " [" << dli->Offs << "+" << dli->TextLength << "] at " << std::lround(dli->Left * 100)
           << ", " << std::lround(dli->Top * 100) << " size " << std::lround(dli->Width * 100) << " x "
           << std::lround(dli->Height * 100) << (dli->FromNewLine ? " line" : "") << "\n";
    }
    return os.str();
}

class WidthChangeTest : public ViewerTest {
protected:
    static constexpr int Paragraphs = 300;
    static constexpr float NarrowWidth = 250;

    WidthChangeTest()
    {
        Viewer->SetStyle(Style.get());
        Viewer->SetBounds(0, 0, 300, 200);
        AddParagraphs(*Viewer, Paragraphs);
        Viewer->Format();

        ReferenceForm->SetBounds(0, 0, 500, 500);
        Reference = ReferenceForm->AddChild(fw::Make<TFolian>());
        Reference->SetStyle(Style.get());
        Reference->SetBounds(0, 0, NarrowWidth, 200);
        ReferenceForm->Show();
    }

    /// What a full pass at the narrow width gives, after the viewer's own additions.
    std::string Expected(int extraParagraphs = 0)
    {
        AddParagraphs(*Reference, Paragraphs);
        for (int i = 0; i < extraParagraphs; ++i)
            Reference->AddNL(u"added at the end", 0, 0);
        Reference->Format();
        return Describe(*Reference);
    }

    TCustomQXFormattedData& Data() { return *Viewer->QXData(); }

    /// Scrolls to the middle and narrows the viewer; answers the item at the top of the view.
    int NarrowInTheMiddle()
    {
        Data().ScrollTo(Data().DocumentHeight / 2, false);
        const int top = Data().GetFirstItemVisible();
        Viewer->SetWidth(NarrowWidth);
        return top;
    }

    fw::Owned<fw::TForm> ReferenceForm = fw::Make<fw::TForm>();
    TFolian* Reference = nullptr;
};

TEST_F(WidthChangeTest, TheViewIsLaidOutAtOnceAndTheRestWhenTheHeightIsAsked)
{
    const int top = NarrowInTheMiddle();
    ASSERT_TRUE(Data().HasLinesOfEarlierWidth());
    EXPECT_EQ(Data().GetFirstItemVisible(), top);
    // The view and a view around it hold new lines; the paragraphs at both ends keep theirs.
    TQXDrawLines& lines = Data().DrawItems;
    const int first = Data().GetDrawItemNo(Data().GetVOffs(), 1);
    const int last = Data().GetDrawItemNo(Data().GetVOffs() + Data().GetHeight(), 3);
    for (int i = first; i <= last; ++i)
        EXPECT_FALSE(lines.IsOfEarlierLayout(*lines[i])) << i;
    EXPECT_TRUE(lines.IsOfEarlierLayout(*lines[0]));
    EXPECT_TRUE(lines.IsOfEarlierLayout(*lines[lines.Count() - 1]));
    const float widthMeanwhile = Data().DocumentWidth;
    (void)Render();

    const float height = Viewer->GetDocumentHeight();
    EXPECT_FALSE(Data().HasLinesOfEarlierWidth());
    EXPECT_EQ(Data().GetFirstItemVisible(), top);
    EXPECT_EQ(Describe(*Viewer), Expected());
    EXPECT_EQ(height, Reference->GetDocumentHeight());
    EXPECT_EQ(widthMeanwhile, Reference->QXData()->DocumentWidth);
    EXPECT_EQ(Viewer->ClientWidth(), Reference->ClientWidth());
}

TEST_F(WidthChangeTest, IdleStepsAndAnAddedTailEndAsAFullPass)
{
    NarrowInTheMiddle();
    Viewer->AddNL(u"added at the end", 0, 0);
    Viewer->FormatTail();
    int steps = 0;
    while (Data().FormatLinesOfEarlierWidthStep(100))
        ASSERT_LT(++steps, Paragraphs);
    EXPECT_GT(steps, 2);
    EXPECT_EQ(Describe(*Viewer), Expected(1));
}

TEST_F(WidthChangeTest, TheViewersTimerLaysOutTheRestWhileTheHostIsIdle)
{
    NarrowInTheMiddle();
    int ticks = 0;
    while (Data().HasLinesOfEarlierWidth() && ticks < 1000) {
        Host.Advance(10);
        ++ticks;
    }
    EXPECT_FALSE(Data().HasLinesOfEarlierWidth());
    EXPECT_EQ(Describe(*Viewer), Expected());
}

TEST_F(WidthChangeTest, QueriesAndScrollingLayOutWhatTheyReach)
{
    NarrowInTheMiddle();
    const std::string expected = Expected();
    // The coordinates of the last paragraph come from its lines at the new width.
    const int lastItem = Data().GetItemCount() - 1;
    float left = 0, top = 0;
    ASSERT_TRUE(Viewer->GetItemCoords(lastItem, left, top));
    int d = -1;
    Data().Item2FirstDrawItem(lastItem, d);
    EXPECT_FALSE(Data().DrawItems.IsOfEarlierLayout(*Data().DrawItems[d]));
    EXPECT_TRUE(Data().HasLinesOfEarlierWidth());

    // Scrolling to the top and painting lays out what comes into view, which stays in view.
    Data().ScrollTo(0, false);
    (void)Render();
    EXPECT_EQ(Data().GetVOffs(), 0);
    EXPECT_FALSE(Data().DrawItems.IsOfEarlierLayout(*Data().DrawItems[0]));
    const int hit = Data().FindDrawItemAtPos(5, Data().GetHeight() - 5);
    ASSERT_GE(hit, 0);
    EXPECT_FALSE(Data().DrawItems.IsOfEarlierLayout(*Data().DrawItems[hit]));

    Data().FormatLinesOfEarlierWidth();
    EXPECT_EQ(Describe(*Viewer), expected);
}

TEST_F(WidthChangeTest, AShortDocumentAndAFullFormatLayOutEverything)
{
    Viewer->Clear();
    AddParagraphs(*Viewer, 3);
    Viewer->Format();
    Viewer->SetWidth(NarrowWidth);
    EXPECT_FALSE(Data().HasLinesOfEarlierWidth());

    Viewer->Clear();
    AddParagraphs(*Viewer, Paragraphs);
    Viewer->Format();
    Viewer->SetWidth(300);
    ASSERT_TRUE(Data().HasLinesOfEarlierWidth());
    Viewer->SetWidth(NarrowWidth);
    Viewer->Format();
    EXPECT_FALSE(Data().HasLinesOfEarlierWidth());
    EXPECT_EQ(Describe(*Viewer), Expected());
}

TEST_F(WidthChangeTest, AnItemWiderThanTheNewWidthGetsAWholePassOnceAllIsLaidOut)
{
    const auto addWidePicture = [](TFolian& viewer) {
        fw::TBitmap bitmap(260, 20);
        bitmap.Clear(0xFF000000);
        viewer.AddPictureEx(u"wide", fw::Make<TQXRasterGraphicFM>(bitmap), 0, qxvaBaseline);
    };
    addWidePicture(*Viewer);
    Viewer->Format();
    NarrowInTheMiddle();
    ASSERT_TRUE(Data().HasLinesOfEarlierWidth());
    Data().FormatLinesOfEarlierWidth();
    EXPECT_FALSE(Data().HasLinesOfEarlierWidth());

    AddParagraphs(*Reference, Paragraphs);
    addWidePicture(*Reference);
    Reference->Format();
    EXPECT_GT(Reference->QXData()->DocumentWidth, Reference->QXData()->GetWidth());
    EXPECT_EQ(Data().DocumentWidth, Reference->QXData()->DocumentWidth);
    EXPECT_EQ(Describe(*Viewer), Describe(*Reference));
}

} // namespace
} // namespace folian::testing
