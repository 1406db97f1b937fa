// A sample page formatted at 600 pixels and painted: every alignment, tab stops with a decimal tab, a list,
// a bordered paragraph, a floating picture, a note reference and right-to-left text. With
// FOLIAN_PAINT_PNG_DIR set, the page is saved there as FormatSample.png.
#include "document/fmxQXNote.h"
#include "formatting/FormattedTestData.h"
#include "framework/drawing/fwBitmap.h"
#include "graphics/fmxQXGrIn.h"
#include "graphics/fmxQXGrInFM.h"
#include "items/fmxQXItem.Rect.h"
#include "items/fmxQXItem.Tab.h"
#include "items/fmxQXMarker.h"
#include "style/fmxQXStyle.ListStyles.h"
#include "style/fmxQXStyle.ParaStyles.h"
#include "style/fmxQXStyle.TextStyles.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace folian {
namespace {

/// A coloured picture of a fixed size; `VAlign` left or right makes it float.
class SampleBox : public TQXRectItemInfo {
    FW_CLASS(SampleBox, TQXRectItemInfo)

public:
    // The style number marks the item as a picture when it is created, so callers set nothing but
    // size, alignment and looks.
    explicit SampleBox(TCustomQXData* data) : TQXRectItemInfo(data) { StyleNo = qxikPicture; }
    float W = 10;
    float H = 10;
    // The three size overrides ignore their arguments and return the fields, so the box has the
    // same size whatever style or device formatting measures with.
    float GetWidth(TQXStyle*, float, float) override { return W; }
    float GetHeight(TQXStyle*, float, float) override { return H; }
    float GetMinWidth(const TQXScreenAndDevice*, TQXFMXCanvas*, TCustomQXData*) override { return W; }
};

// Builds the whole sample document in its constructor, through helpers that each append one
// paragraph style or one item. It keeps the numbers of the items whose positions are checked
// later. Nothing is formatted here: the test sets the width and calls Format, and after that
// FirstRecord can be used.
class SamplePage {
public:
    // Must stay declared before Style, whose initialiser dereferences it; members are initialised
    // in the order of declaration.
    fw::Owned<testing::TestFormattedData> Doc = fw::Make<testing::TestFormattedData>();
    // Lends its canvas for measuring text, so its 10 by 10 size does not matter; the page is
    // painted on a bitmap of its own.
    fw::TBitmap Measuring{10, 10};
    TQXStyle& Style = *Doc->Style;
    int Bold = 0;
    int Note = 0;
    // -1 means that no price has been added yet; the table loop tests for it.
    int DecimalText = -1;
    int RightToLeft = -1;
    int Justified = -1;
    int Heading = -1;
    int NoteItem = -1;

    SamplePage()
    {
        Doc->Canvas = &Measuring.Canvas();
        Doc->Flags.Include(qxflTrim);
        // Text style 0 is what Text and Para use when no style is given, so this size applies to
        // most of the page.
        Style.TextStyles()->Items(0)->SetSize(22);
        TFontInfo* bold = Style.TextStyles()->Add();
        bold->SetSize(32);
        bold->Style.Include(fw::fsBold);
        // Add appends, so the new style's number is the count less one. The same holds for the
        // note, list and paragraph styles below.
        Bold = Style.TextStyles()->Count() - 1;
        TFontInfo* note = Style.TextStyles()->Add();
        note->SetSize(14);
        note->SubSuperScriptType = qxsssSuperScript;
        note->Color = 0xFF0000C0;
        Note = Style.TextStyles()->Count() - 1;

        Heading = Para(u"Centred heading", Paragraph(qxaCenter), Bold);
        const int left = Paragraph(qxaLeft);
        // The box starts the paragraph and the text after it is added with newPara false, so both
        // belong to one paragraph and the picture is anchored at its beginning.
        auto& box = Item<SampleBox>(left, true);
        box.W = 90;
        box.H = 70;
        box.VAlign = qxvaLeft;
        box.BackgroundColor = 0xFF80C080;
        box.BorderWidth = 1;
        Text(u"A left-aligned paragraph beside a floating picture: the lines run on to its right and, once "
             u"they pass its bottom, start again at the left edge of the page, as far as the text goes on.",
            left, false);
        Para(u"A right-aligned paragraph.", Paragraph(qxaRight));
        // The text has to be long enough to wrap at 600. The test looks at its first line, and if
        // that were also the last one it would not be stretched.
        Justified = Para(u"A justified paragraph spreads the room left on each of its lines over the spaces "
                         u"between words, so that both edges are straight; only its last line keeps its words "
                         u"close together.",
            Paragraph(qxaJustify));

        const int tabs = Paragraph(qxaLeft);
        TCustomQXParaInfo& tabPara = *Style.ParaStyles()->Items(tabs);
        // Each row holds two tab items: the first takes the count to the right-aligned stop at
        // 300, the second takes the price to the decimal stop at 450.
        auto* right = tabPara.Tabs()->Add();
        right->SetPosition(300);
        right->Align = qxtaRight;
        right->Leader = u".";
        auto* decimal = tabPara.Tabs()->Add();
        decimal->SetPosition(450);
        decimal->Align = qxtaDecimal;
        // A row is five items: name, tab, count, tab, price. The name alone starts a paragraph,
        // and the three rows share one paragraph style and so the same stops.
        for (const auto& [name, count, price] : {std::tuple(u"Apples", u"3", u"12.50"),
                 std::tuple(u"Pears", u"12", u"1234.5"), std::tuple(u"Plums", u"120", u"0.75")}) {
            Para(name, tabs);
            Item<TQXTabItemInfo>(tabs, false);
            Text(count, tabs, false);
            Item<TQXTabItemInfo>(tabs, false);
            const int priceNo = Text(price, tabs, false);
            // Keeps the price of the first row, "12.50". The test measures "12" to find its
            // decimal point, so the first row and that string must change together.
            if (DecimalText < 0)
                DecimalText = priceNo;
        }

        auto* list = Style.ListStyles()->Add();
        auto* level = list->Levels()->Add();
        // The marker and the text have separate indents, 20 and 50, so the wrapped line of the
        // second entry can be told from the marker's position in the saved picture.
        level->MarkerIndent = 20;
        level->LeftIndent = 50;
        level->FormatString = u"\u2022";
        level->Font()->Size = 11;
        const int listPara = Paragraph(qxaLeft);
        for (const char16_t* entry : {u"First entry of a list",
                 u"Second entry, long enough to wrap below the "
                 u"first line at the indent of the list level"}) {
            // The marker is an item of its own that starts the paragraph; the entry's text must
            // therefore continue it, or it would land in a paragraph below its bullet.
            auto& marker = Item<TQXMarkerItemInfo>(listPara, true);
            marker.ListNo = Style.ListStyles()->Count() - 1;
            marker.Level = 0;
            // The marker gets its text by hand here, from the same level that ListNo and Level
            // point to.
            marker.DisplayString = level->FormatString;
            Text(entry, listPara, false);
        }

        const int bordered = Paragraph(qxaLeft);
        // Changing the style after Paragraph returns affects this paragraph alone, because each
        // call of Paragraph adds a new style.
        TCustomQXParaInfo& borderPara = *Style.ParaStyles()->Items(bordered);
        borderPara.Border()->Style = qxbSingle;
        borderPara.Border()->Color = 0xFFC00000;
        borderPara.Background()->Color = 0xFFFFF0C0;
        borderPara.LeftIndent = 20;
        borderPara.RightIndent = 20;
        borderPara.SetSpaceBefore(8);
        borderPara.SetSpaceAfter(8);
        Para(u"A paragraph with a border and a background, and a note reference", bordered);
        // The note comes from a factory function and not from Item, so its paragraph number and
        // the flag that continues the paragraph are set by hand, before ownership passes to the
        // item list.
        auto footnote = QXCreateNoteEx(fw::ClassOf<TQXFootnoteItemInfo>(), Doc.get(), Note, 1, false);
        footnote->ParaNo = bordered;
        footnote->ItemOptions.Include(qxioSameAsPrev);
        footnote->SetText(u"1");
        // AddObject returns the number of the new item, which the test needs to find the note's
        // record.
        NoteItem = Doc->Items()->AddObject(u"", std::move(footnote));
        Text(u" after it.", bordered, false);

        const int rtl = Paragraph(qxaRight);
        Style.ParaStyles()->Items(rtl)->BiDiMode = qxbdRightToLeft;
        RightToLeft = Para(u"\u05E9\u05DC\u05D5\u05DD \u05E2\u05D5\u05DC\u05DD, "
                           u"\u0645\u0631\u062D\u0628\u0627 \u0628\u0627\u0644\u0639\u0627\u0644\u0645",
            rtl);
    }

    // Adds a new paragraph style and returns its number. Callers that need more than an alignment
    // fetch the style by that number and change it.
    int Paragraph(TQXAlignment alignment)
    {
        TCustomQXParaInfo* para = Style.ParaStyles()->Add();
        para->Alignment = alignment;
        para->SetSpaceAfter(6);
        return Style.ParaStyles()->Count() - 1;
    }
    // Appends a text item and returns its number. With newPara false it continues the paragraph of
    // the item before it, and paraNo should then be that paragraph's number.
    int Text(const TQXUnicodeString& s, int paraNo, bool newPara, int styleNo = 0)
    {
        const int itemNo = Doc->AddText(s, newPara);
        Doc->GetItem(itemNo)->ParaNo = paraNo;
        Doc->GetItem(itemNo)->StyleNo = styleNo;
        return itemNo;
    }
    int Para(const TQXUnicodeString& s, int paraNo, int styleNo = 0) { return Text(s, paraNo, true, styleNo); }
    // Appends a non-text item and returns a reference to it, for the caller to fill in. The
    // reference is taken before the move, since the pointer gives up the item there; afterwards
    // the document owns it.
    template <class T> T& Item(int paraNo, bool newPara)
    {
        auto item = fw::Make<T>(Doc.get());
        item->ParaNo = paraNo;
        if (!newPara)
            item->ItemOptions.Include(qxioSameAsPrev);
        T& result = *item;
        Doc->Items()->AddObject(u"", std::move(item));
        return result;
    }
    // Valid only after formatting, which creates the records and links items to them. An item that
    // wraps has further records after this one.
    const TQXDrawLineInfo& FirstRecord(int itemNo) { return *Doc->DrawItems[Doc->GetItem(itemNo)->DrawItemNo]; }
};

// Checks a few positions that can be worked out by hand from the width of 600, then paints the
// same layout.
TEST(FormatSample, APageLooksAsItShould)
{
    SamplePage page;
    auto& doc = *page.Doc;
    doc.Width = 600;
    doc.Format(false, false, nullptr);
    // Fatal on failure, because the checks below index the records.
    ASSERT_GT(doc.DrawItems.Count(), 20);

    // The heading is centred, the right-to-left line ends at the right edge.
    const TQXDrawLineInfo& heading = page.FirstRecord(page.Heading);
    // Equal margins on both sides mean centred: a heading 200 wide must start at 200, which leaves
    // 600 - 400 = 200 on the right.
    EXPECT_NEAR(heading.Left, 600 - (heading.Left + heading.Width), 1);
    const TQXDrawLineInfo& rtl = page.FirstRecord(page.RightToLeft);
    EXPECT_NEAR(rtl.Left + rtl.Width, 600, 0.5);
    // A justified line other than the last fills the width.
    const TQXDrawLineInfo& justified = page.FirstRecord(page.Justified);
    EXPECT_NEAR(justified.Left + justified.Width, 600, 0.5);

    // The note's number follows the text it refers to.
    const TQXDrawLineInfo& noteRecord = page.FirstRecord(page.NoteItem);
    // The text before the note may wrap into several records. The one just before the note's own
    // is the last of them, which is where the number has to join on.
    const TQXDrawLineInfo& before = *doc.DrawItems[doc.GetItem(page.NoteItem)->DrawItemNo - 1];
    EXPECT_GT(noteRecord.Width, 0);
    EXPECT_NEAR(noteRecord.Left, before.Left + before.Width, 0.5);

    // The "." of 12.50 stands on the decimal stop.
    const TQXDrawLineInfo& price = page.FirstRecord(page.DecimalText);
    // Measures with text style 0, the style of the prices, on the canvas the document was measured
    // with, so that the width agrees with the layout.
    auto canvas = page.Style.GetGraphicInterface().InitDrawing(&page.Measuring.Canvas(), true);
    page.Style.ApplyStyle(*canvas, 0, qxbdUnspecified, false, false, nullptr, false, false, false, nullptr, 96);
    const float twelve = page.Style.GetGraphicInterface().TextWidth(canvas.get(), u"12", false, false);
    page.Style.GetGraphicInterface().DoneDrawing(std::move(canvas), true);
    // The record starts at the "1", so its left edge plus the width of "12" is where the point
    // stands. If "12" were 24 wide, the price would have to start at 426.
    EXPECT_NEAR(price.Left + twelve, 450, 0.5);

    // The height is cut to a whole number, so one more row keeps the fraction: 512.4 gives 513.
    fw::TBitmap bitmap{600, int(doc.DocumentHeight) + 1};
    bitmap.Clear(fw::claWhite);
    TQXFMXGraphicInterface gi;
    auto paint = gi.InitDrawing(&bitmap.Canvas(), true);
    // The last record number is inclusive, hence the count less one.
    doc.PaintTo(*paint, {}, false, false, false, false, true, 0, 0, 0, doc.DrawItems.Count() - 1, nullptr, nullptr,
        false, false);
    gi.DoneDrawing(std::move(paint), true);
    // Painting has run by now in any case; without the variable just the saving is skipped, and no
    // string is built from a null pointer.
    if (const char* dir = std::getenv("FOLIAN_PAINT_PNG_DIR"))
        bitmap.SaveToFile(std::string(dir) + "/FormatSample.png", "png");
}

} // namespace
} // namespace folian
