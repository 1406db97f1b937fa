// Items asking their document: sizes at the document's resolution, document events, hints, delimiters,
// and word painters drawn in the document's colours.

#include "ItemFixtures.h"
#include "support/DocBuilder.h"

#include "formatting/fmxDLines.h"
#include "foundation/fmxQXColorFuncs.h"
#include "framework/drawing/fwBitmap.h"
#include "framework/streaming/fwProperties.h"
#include "graphics/fmxQXGrInFM.h"
#include "items/fmxQXItem.Break.h"
#include "items/fmxQXItem.List.h"
#include "items/fmxQXItem.Tab.h"

#include <gtest/gtest.h>

namespace folian {
namespace {

using testing::MakeTestDocument;
using testing::PlainItem;
using testing::TestDocument;

/// A root document that records the item actions and hint questions it receives.
class RecordingDocument : public TestDocument {
    FW_CLASS(RecordingDocument, TestDocument)

public:
    std::vector<std::string> Actions;
    int HintQuestions = 0;

    void ItemAction(
        TQXItemAction action, TCustomQXItemInfo* /*item*/, TQXUnicodeString& text, TCustomQXData* /*qxData*/) override
    {
        Actions.emplace_back(fw::EnumName(action));
        if (action == qxiaInserting)
            text = u"renamed";
    }
    TQXUnicodeString GetItemHint(TCustomQXData* /*qxData*/, int itemNo, const TQXUnicodeString& upper) override
    {
        ++HintQuestions;
        return upper + u"/" + TQXUnicodeString(1, char16_t(u'0' + (itemNo + 1)));
    }
};

/// A bitmap with a canvas open on it.
struct Drawing {
    Drawing() : Bitmap(80, 30)
    {
        Bitmap.Clear(fw::claWhite);
        Canvas = GI.InitDrawing(&Bitmap.Canvas(), true);
    }
    void Done() { GI.DoneDrawing(std::move(Canvas), true); }

    int CountInRow(int y, fw::TAlphaColor color) const
    {
        int n = 0;
        for (int x = 0; x < Bitmap.Width(); ++x)
            n += Bitmap.Pixel(x, y) == color;
        return n;
    }
    int InkedRows() const
    {
        int rows = 0;
        for (int y = 0; y < Bitmap.Height(); ++y)
            rows += CountInRow(y, fw::claWhite) != Bitmap.Width();
        return rows;
    }

    fw::TBitmap Bitmap;
    TQXFMXGraphicInterface GI;
    fw::Owned<TQXFMXCanvas> Canvas;
};

TEST(ItemsInDocuments, DocumentEvents)
{
    auto doc = fw::Make<RecordingDocument>();
    auto item = fw::Make<PlainItem>(nullptr);
    TQXUnicodeString text = u"name";
    item->Inserting(doc.get(), text, true);
    EXPECT_EQ(text, u"renamed"); // a handler may change the text
    item->Inserted(doc.get(), 0);
    EXPECT_EQ(doc->Actions, (std::vector<std::string>{"qxiaInserting", "qxiaInserted"}));

    EXPECT_FALSE(item->MouseMove({}, 1, 1, 3, doc.get()));
    EXPECT_EQ(doc->HintQuestions, 0); // item hints are off
    doc->Options += qxoShowItemHints;
    EXPECT_FALSE(item->MouseMove({}, 1, 1, 3, doc.get()));
    EXPECT_EQ(doc->HintQuestions, 2); // the document's own hint, then the root's for the item
}

TEST(ItemsInDocuments, SizesAtTheDocumentResolution)
{
    auto doc = MakeTestDocument();
    Drawing drawing;
    struct Case {
        int LineWidth;
        float Height;
        float Descent;
    };
    for (Case c : {Case{1, 11, 5}, Case{4, 11, 5}, Case{12, 13, 6}}) {
        auto line = fw::Make<TQXBreakItemInfo>(nullptr, c.LineWidth, qxbsLine, 0);
        TQXDrawLineInfo dli;
        float hShift = 9, desc = 0;
        line->OnDocWidthChange(600, &dli, *drawing.Canvas, doc.get(), nullptr, hShift, desc, {});
        EXPECT_EQ(hShift, 0);
        EXPECT_EQ(dli.Height, c.Height) << c.LineWidth;
        EXPECT_EQ(desc, c.Descent) << c.LineWidth;
        EXPECT_EQ(dli.Width, 590);
    }
    drawing.Done();

    // An empty tail gives a line one pixel thick in the sheet's units.
    doc->Style->SetUnits(qxstuTwips);
    auto line = fw::Make<TQXBreakItemInfo>(nullptr);
    const char* tail = "";
    bool assStyleNameUsed = false;
    EXPECT_TRUE(line->ReadQXFHeaderTail(tail, doc.get(), true, assStyleNameUsed));
    EXPECT_EQ(line->LineWidth, 15);
}

TEST(ItemsInDocuments, BodyLinesUseTheSheetsCodePage)
{
    auto doc = MakeTestDocument();
    doc->Style->SetDefCodePage(1252);
    auto item = fw::Make<PlainItem>(nullptr);
    int readType = 0;
    TQXUnicodeString name;
    TQXFReadMode mode = rmText;
    TQXFReadState state = rstData;
    bool assStyleNameUsed = false;
    EXPECT_TRUE(item->ReadQXFLine(
        "hint=caf\xe9", doc.get(), readType, 0, 1, name, mode, state, false, false, assStyleNameUsed, 96));
    EXPECT_EQ(item->Hint, u"caf\u00e9");
}

TEST(ItemsInDocuments, TypingUsesTheDocumentsDelimiters)
{
    auto doc = MakeTestDocument();
    auto item = fw::Make<PlainItem>(nullptr);
    item->AddMisspelling(1, 4);
    EXPECT_TRUE(item->AdjustWordPaintersOnInsert(5, u"word,", u',', doc.get())); // a delimiter: check again
    ASSERT_NE(item->WordPaintList, nullptr); // but the mark stays
    EXPECT_TRUE(item->AdjustWordPaintersOnInsert(5, u"words", u's', doc.get()));
    EXPECT_EQ(item->WordPaintList, nullptr);
}

TEST(ItemsInDocuments, TextStylesFollowTheParagraphTemplate)
{
    auto doc = MakeTestDocument();
    auto text = fw::Make<TQXTextItemInfo>(nullptr);
    text->StyleNo = 1;
    EXPECT_EQ(text->GetActualTextStyleNo(*doc), 1); // without templates: as it is

    // A paragraph of another template makes the text style take that template's formatting: a new style.
    doc->RootProperties->UseStyleTemplates = true;
    doc->Style->ParaStyles()->Items(0)->StyleTemplateId = 5;
    int count = doc->Style->TextStyles()->Count();
    EXPECT_EQ(text->GetActualTextStyleNo(*doc), count);
    EXPECT_EQ(text->StyleNo, 1); // the item itself is left alone

    auto control = fw::Make<testing::RecordingItem>(nullptr);
    control->AssociatedTextStyle = 1;
    EXPECT_TRUE(control->ApplyStyleConversion(doc.get(), 0, 0, qxscTextStyle, false));
    EXPECT_EQ(control->AssociatedTextStyle, count);
    EXPECT_FALSE(control->ApplyStyleConversion(doc.get(), 0, 0, qxscTextStyle, false)); // already adjusted

    // A tab stores the adjusted style through its document.
    auto tab = fw::Make<TQXTabItemInfo>(nullptr);
    tab->SetAssociatedTextStyleNo(1);
    EXPECT_EQ(tab->GetTextStyleForDrawing(doc.get()), count);
    EXPECT_EQ(tab->GetAssociatedTextStyleNo(), count);
    tab->SetAssociatedTextStyleNo(QXDefaultTextStyleNo); // the paragraph default is never stored
    tab->GetTextStyleForDrawing(doc.get());
    EXPECT_EQ(tab->GetAssociatedTextStyleNo(), QXDefaultTextStyleNo);
}

TEST(ItemsInDocuments, DuplicatesCopyTagsInTheDocumentsMode)
{
    auto doc = MakeTestDocument();
    doc->Options += qxoTagsArePChars;
    auto source = fw::Make<PlainItem>(nullptr);
    source->Tag = u"t";
    auto copy = QX_DuplicateItem(*source, doc.get(), true);
    EXPECT_EQ(copy->Tag, u"t");
    EXPECT_EQ(copy->Checkpoint, nullptr);
}

/// True when every channel of `pixel` lies between that of `color` and white: the colour, or the colour
/// partly covering a white pixel.
bool IsShadeOf(fw::TAlphaColor pixel, fw::TAlphaColor color)
{
    for (int shift : {0, 8, 16}) {
        int p = int(pixel >> shift & 0xFF), c = int(color >> shift & 0xFF);
        if (p < c || (c == 0xFF && p != 0xFF))
            return false;
    }
    return true;
}

TEST(WordPainters, MisspellingUnderline)
{
    const fw::TAlphaColor gray = 0xFF303030;
    for (bool dark : {false, true}) {
        auto doc = MakeTestDocument();
        doc->Style->SetLiveSpellingColor(gray);
        doc->RootProperties->DarkMode = dark;
        Drawing drawing;
        TQXGraphicInterface& gi = drawing.GI;
        gi.SetPen(drawing.Canvas.get(), 0xFF00FF00, 3, qxpsDash);
        TQXWordMisspellPainter painter(1, 4);
        EXPECT_EQ(painter.GetVisibility(), TQXWordPainterVisibilities{qxwpvNormal});
        painter.Draw(*drawing.Canvas, nullptr, doc.get(), {10, 5, 50, 15}, 0);
        fw::TAlphaColor color = 0;
        float width = 0;
        TQXPenStyle penStyle = qxpsSolid;
        gi.GetPen(drawing.Canvas.get(), color, width, penStyle);
        EXPECT_EQ(color, 0xFF00FF00u); // the pen is given back
        EXPECT_EQ(width, 3);
        EXPECT_EQ(penStyle, qxpsDash);
        drawing.Done();

        // One dotted line along the bottom of the word, in the live-spelling colour (inverted in dark mode).
        fw::TAlphaColor expected = dark ? QX_InvertLuminance(gray) : gray;
        ASSERT_EQ(expected != gray, dark);
        EXPECT_EQ(drawing.InkedRows(), 1) << dark;
        int row = 16;
        int inkedCount = 0;
        for (int x = 0; x < drawing.Bitmap.Width(); ++x) {
            fw::TAlphaColor pixel = drawing.Bitmap.Pixel(x, row);
            bool inked = pixel != fw::claWhite;
            if (inked) {
                ++inkedCount;
                EXPECT_TRUE(x >= 10 && x < 50) << x;
                EXPECT_TRUE(IsShadeOf(pixel, expected)) << std::hex << pixel;
                EXPECT_EQ(pixel, expected) << x; // a dot covers whole pixels
            }
        }
        // Dots and gaps alternate along the word.
        EXPECT_GE(inkedCount, 15);
        EXPECT_LE(inkedCount, 25);
    }
}

TEST(WordPainters, RectanglesByOpacityAndVisibility)
{
    auto doc = MakeTestDocument();
    const fw::TAlphaColor blue = 0xFF0000FF;
    TQXWordRectPainter opaque(1, 3, blue, 100000, {qxwpvNormal, qxwpvPrint});
    TQXWordRectPainter clear(1, 3, blue, 0, {qxwpvNormal});
    TQXWordRectPainter printOnly(1, 3, blue, 100000, {qxwpvPrint});
    EXPECT_EQ(printOnly.GetVisibility(), TQXWordPainterVisibilities{qxwpvPrint});
    EXPECT_FALSE(printOnly.GetVisibility().Has(qxwpvNormal)); // not drawn on screen
    EXPECT_EQ(fw::GetPropText(printOnly, "Visibility"), u"[qxwpvPrint]");
    fw::SetPropText(printOnly, "Opacity", u"25000");
    EXPECT_EQ(printOnly.Opacity(), 25000);

    Drawing drawing;
    opaque.Draw(*drawing.Canvas, nullptr, doc.get(), {0, 0, 20, 10}, 0);
    clear.Draw(*drawing.Canvas, nullptr, doc.get(), {40, 0, 60, 10}, 0);
    drawing.Done();
    EXPECT_EQ(drawing.Bitmap.Pixel(10, 5), blue);
    EXPECT_EQ(drawing.Bitmap.Pixel(50, 5), fw::claWhite);
}

} // namespace
} // namespace folian
