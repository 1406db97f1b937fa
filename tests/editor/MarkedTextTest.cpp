// The input method's side of the editor: the text the service holds, the selection relative to it, and the
// composition drawn over the document.

#include "EditingFixture.h"

#include "framework/drawing/fwBitmap.h"
#include "framework/drawing/fwCanvas.h"
#include "style/fmxQXStyle.ListStyles.h"

namespace folian::testing {
namespace {

class MarkedTextTest : public EditingTest {
protected:
    fw::TTextService& Service() { return *Data().GetRootEditProperties()->TextService; }

    /// The pixels of the form that are nearly `color`, within the rectangle.
    int CountPixels(const fw::TBitmap& bitmap, const fw::TRectF& r, fw::TAlphaColor color)
    {
        auto near = [](fw::TAlphaColor a, fw::TAlphaColor b) {
            for (int shift = 0; shift < 24; shift += 8)
                if (std::abs(int((a >> shift) & 0xFF) - int((b >> shift) & 0xFF)) > 40)
                    return false;
            return true;
        };
        int count = 0;
        for (int y = int(r.Top); y < int(r.Bottom); ++y)
            for (int x = int(r.Left); x < int(r.Right); ++x)
                count += near(bitmap.Pixel(x, y), color) ? 1 : 0;
        return count;
    }

    /// The caret in form coordinates.
    fw::TRectF CaretRect()
    {
        fw::TRectF r = Editor->Caret()->Rect();
        fw::TPointF p = Editor->LocalToAbsolute(r.TopLeft());
        return fw::TRectF::FromSize(p, r.Size());
    }
};

TEST_F(MarkedTextTest, TheServiceHoldsTheTextOfTheCurrentStyleNextToTheCaret)
{
    struct Case {
        const char16_t* doc;
        const char16_t* text;
        int column;
    };
    const Case cases[] = {
        {u"ab|cd", u"abcd", 2}, {u"#|cd", u"cd", 0}, // after a picture, the text that follows on its line
        {u"<1>ab|", u"", 0}, // another style than the current one, and nothing of it beside the caret
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.column);
        LoadEditText(*Editor, c.doc);
        Editor->SetCurTextStyleNo(0);
        Data().UpdateTextService();
        EXPECT_EQ(Service().Text(), c.text);
        EXPECT_EQ(Service().CaretPosition().Pos, c.column);
    }
}

// The service hears of a change of the current style also while the editor is being cleared; the emptied
// document is not given a line for that, so what the host adds next is the whole document.
TEST_F(MarkedTextTest, TheServiceGivesAnEmptiedDocumentNoLine)
{
    LoadEditText(*Editor, u"<1>ab|");
    Editor->SetFocus();
    Editor->Clear();
    Data().UpdateTextService();
    EXPECT_EQ(Data().GetItemCount(), 0);
    Editor->AddNL(u"x", 0, 0);
    Editor->Format();
    EXPECT_EQ(Data().GetItemCount(), 1);
    EXPECT_EQ(Data().GetItemTextW(0), u"x");
}

// An undo that replays a table cell's steps empties a temporary editor on the way, and the service hears of
// that while the document's lines still name items that the undo has already taken away.
TEST_F(MarkedTextTest, TheServiceWaitsForLinesThatNameItemsNoLongerThere)
{
    LoadEditText(*Editor, u"a\nb\nc|");
    Editor->SetFocus();
    Data().BeginUndoSequence(qxutDelete, true);
    bool fullReformat = false;
    Data().Do_DeleteItem(2, fullReformat);
    EXPECT_NO_THROW(Data().UpdateTextService());
    Data().EndUndoSequence();
    Editor->Format();
    EXPECT_NO_THROW(Data().UpdateTextService());
}

TEST_F(MarkedTextTest, SelectionBoundsAreOffsetsIntoTheEditedText)
{
    LoadEditText(*Editor, u"ab\ncd|ef\ngh");
    TQXEditRootProperties& props = *Data().GetRootEditProperties();
    // The service follows the caret to the end of the selection; the bounds are taken against the item it
    // held last.
    auto boundsAgainstItem1 = [&](int startNo, int startOffs, int endNo, int endOffs) {
        Editor->SetSelectionBounds(startNo, startOffs, endNo, endOffs);
        props.TextServiceItemNo = 1;
        props.TextServiceUseTextItem = true;
        const fw::TRectF r = Editor->GetSelectionBounds_();
        return std::pair(r.Left, r.Right);
    };
    EXPECT_EQ(boundsAgainstItem1(0, 1, 2, 3), std::pair(0.0f, 4.0f));
    EXPECT_EQ(boundsAgainstItem1(1, 2, 1, 4), std::pair(1.0f, 3.0f));
    EXPECT_EQ(boundsAgainstItem1(2, 1, 0, 2), std::pair(0.0f, 4.0f));
    props.TextServiceUseTextItem = false;
    const fw::TRectF none = Editor->GetSelectionBounds_();
    EXPECT_EQ(none.Left, 0);
    EXPECT_EQ(none.Right, 0);
}

TEST_F(MarkedTextTest, TheCompositionSitsInAContrastingBoxAtTheCaretOrOnTheNextLine)
{
    Style->TextStyles()->Items(0)->Color = 0xFFF0F0F0;
    LoadEditText(*Editor, u"ab|");
    Editor->SetFocus();
    Data().ChangeCaret(false, false, true, false);
    const fw::TRectF caret = CaretRect();
    fw::TBitmap before = Host.Render(*Form);
    const fw::TRectF band(caret.Left + 1, caret.Top, caret.Left + 40, caret.Bottom);
    EXPECT_EQ(CountPixels(before, band, fw::claBlack), 0);

    std::vector<fw::TMarkedTextAttribute> attributes(3, fw::mtaInput);
    Service().SetMarkedText(u"xyz", attributes, 3);
    Editor->IMEStateUpdated();
    fw::TBitmap after = Host.Render(*Form);
    EXPECT_GT(CountPixels(after, band, fw::claBlack), 40);

    // A dark colour gets a white box: on a dark background it shows.
    Style->TextStyles()->Items(0)->Color = 0xFF101010;
    Editor->SetColor(0xFF0000A0);
    Editor->Format();
    Data().ChangeCaret(false, false, true, false);
    fw::TBitmap dark = Host.Render(*Form);
    EXPECT_GT(CountPixels(dark, band, fw::claWhite), 40);
    // Just below half the luminance is dark, too.
    Style->TextStyles()->Items(0)->Color = 0xFF7A7A7A;
    Editor->Format();
    Data().ChangeCaret(false, false, true, false);
    fw::TBitmap grey = Host.Render(*Form);
    EXPECT_GT(CountPixels(grey, band, fw::claWhite), 40);

    // Near the right edge the box goes to the start of the next line.
    Style->TextStyles()->Items(0)->Color = 0xFFF0F0F0;
    Editor->SetColor(fw::claWhite);
    LoadEditText(*Editor, u"abcdefghijklmnopqrstuvwxyzabcdefghijklmnopqrstuvwxyz|");
    Service().SetMarkedText(u"xyz", attributes, 3);
    Data().ChangeCaret(false, false, true, false);
    const fw::TRectF lineEnd = CaretRect();
    const float room = Editor->EditData()->GetAreaWidth() - (lineEnd.Left - Editor->LocalToAbsolute({}).X);
    ASSERT_LT(room, 50);
    ASSERT_EQ(Data().GetLineNo(0, 2), Data().GetLineNo(0, 52));
    fw::TBitmap wrapped = Host.Render(*Form);
    const fw::TPointF origin = Editor->LocalToAbsolute({});
    const fw::TRectF nextLine(origin.X + 5, lineEnd.Bottom + 1, origin.X + 40, lineEnd.Bottom + lineEnd.Height() - 1);
    EXPECT_GT(CountPixels(wrapped, nextLine, fw::claBlack), 40);

    Service().SetMarkedText(u"", {}, 0);
    Editor->IMEStateUpdated();
    fw::TBitmap cleared = Host.Render(*Form);
    EXPECT_EQ(CountPixels(cleared, band, fw::claBlack), 0);
}

// Painting the composition changes nothing: a document that a host ended with a list marker is not given the
// line after it there, and a style sheet without text styles has nothing to draw the composition in.
TEST_F(MarkedTextTest, PaintingTheCompositionChangesNothing)
{
    Style->ListStyles()->Add()->Levels()->Add()->ListType = qxlstDecimal;
    LoadEditText(*Editor, u"ab|");
    Editor->SetFocus();
    // Added by the host, which formats later.
    Data().SetListMarkerInfo(-1, 0, 0, 1, 0, false);
    const int count = Data().GetItemCount();
    ASSERT_EQ(Data().GetItem(count - 1)->StyleNo, qxikListMarker);
    const std::vector<fw::TMarkedTextAttribute> attributes(3, fw::mtaInput);
    Service().SetMarkedText(u"xyz", attributes, 3);
    Host.Render(*Form);
    EXPECT_EQ(Data().GetItemCount(), count);

    LoadEditText(*Editor, u"#|");
    Style->TextStyles()->Clear();
    Service().SetMarkedText(u"xyz", attributes, 3);
    EXPECT_NO_THROW(Host.Render(*Form));
}

TEST_F(MarkedTextTest, AStartingCompositionDeletesTheSelectionInOneStep)
{
    LoadEditText(*Editor, u"a[bc]d");
    Editor->SetFocus();
    Driver.Compose(u"x");
    EXPECT_EQ(EditText(*Editor), u"a|d");
    EXPECT_EQ(Service().MarkedText(), u"x");
    EXPECT_EQ(Service().Text(), u"ad");
    EXPECT_EQ(Service().CaretPosition().Pos, 1);
    Driver.Compose(u"xy");
    EXPECT_EQ(EditText(*Editor), u"a|d");
    Driver.CancelComposition();
    EXPECT_FALSE(Service().HasMarkedText());
    Editor->Undo();
    EXPECT_EQ(EditText(*Editor), u"abc|d");
    EXPECT_EQ(Editor->UndoAction(), qxutNone);
}

} // namespace
} // namespace folian::testing
