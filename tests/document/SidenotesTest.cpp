// Sidenotes and text boxes: their boxes, records, units and numbering, the placeholder and anchor mark of a
// text box.

#include "QxfFixture.h"
#include "document/fmxQXSidenote.h"
#include "support/DocBuilder.h"

#include "document/fmxQXDataRootPropsEx.h"
#include "formatting/fmxDLines.h"
#include "foundation/fmxQXColorFuncs.h"
#include "framework/drawing/fwBitmap.h"
#include "framework/drawing/fwCanvas.h"
#include "graphics/fmxQXCanvasFM.h"
#include "graphics/fmxQXGrIn.h"
#include "items/fmxQXItem.Break.h"
#include "items/fmxQXItem.List.h"
#include "style/fmxQXStyle.h"

#include <gtest/gtest.h>

namespace folian {
namespace {

// Draws one anchor mark into a small bitmap and judges it by its pixels, so a test states where
// ink must and must not appear instead of comparing a whole picture.
class TextBoxAnchor : public ::testing::Test {
protected:
    fw::Owned<testing::TestDocument> Doc = testing::MakeTestDocument();
    // A reference into Doc, bound while the members are initialised, so Doc has to stay declared
    // above it.
    TQXStyle& Style = *Doc->Style;
    fw::TBitmap Bitmap{60, 60};

    /// Paints the mark at (30, 20) over a placeholder 10 high.
    void Paint(TQXItemDrawStates state)
    {
        // A test may paint several times on the same bitmap, so the previous mark has to go first.
        // White is also the colour that Inked takes as empty.
        Bitmap.Clear(fw::claWhite);
        // The canvas is held here while the mark is painted and is handed back to the same graphic
        // interface below; the tests read pixels after that.
        fw::Owned<TQXFMXCanvas> canvas = Style.GetGraphicInterface().InitDrawing(&Bitmap.Canvas(), true);
        QXPaintTextBoxAnchor(30, 20, 10, *canvas, state, *Doc);
        Style.GetGraphicInterface().DoneDrawing(std::move(canvas), true);
    }
    // Both ranges are half-open: Inked(29, 31, 27, 30) looks at columns 29 and 30 and at rows 27
    // to 29.
    bool Inked(int x0, int x1, int y0, int y1) const
    {
        for (int x = x0; x < x1; ++x)
            for (int y = y0; y < y1; ++y)
                if (Bitmap.Pixel(x, y) != fw::claWhite)
                    return true;
        return false;
    }
};

TEST_F(TextBoxAnchor, LineDownThePlaceholderWithASquareAtItsTop)
{
    Paint({});
    // The square spans 5 pixels left of and above the anchor point; the line runs from its top to the
    // placeholder's foot.
    EXPECT_TRUE(Inked(29, 31, 27, 30));
    // The placeholder's foot is at 20 + 10 = 30. Rows 30 and 31 are left unchecked, so a line that
    // spills slightly over the foot still passes.
    EXPECT_FALSE(Inked(0, 60, 32, 60));
    EXPECT_FALSE(Inked(32, 60, 0, 60));
    // The square begins at column 30 - 5 = 25 and row 20 - 5 = 15. This check and the next leave
    // column 24 and row 14 unchecked, one pixel of room for its edge.
    EXPECT_FALSE(Inked(0, 24, 0, 60));
    EXPECT_FALSE(Inked(0, 60, 0, 14));
    EXPECT_FALSE(Inked(24, 28, 21, 32)); // nothing below the square but the line
}

TEST_F(TextBoxAnchor, ColourFromTheSheetAndTheColourMode)
{
    // One row of settings and the colour they lead to. A colour of 0 means "not set" and leaves
    // the choice to the next colour in line.
    struct Case {
        const char* name;
        fw::TAlphaColor special, floating, current;
        TQXItemDrawStates state;
        bool dark;
        fw::TAlphaColor expected; ///< Before brightening for the square.
    };
    // Together the rows fix the order of choice: the current item's colour if the state has
    // qxidsCurrent and that colour is set, then the special characters' colour, then the floating
    // line's, then grey. In dark mode the chosen colour has its luminance inverted.
    const Case cases[] = {
        {"grey by default", 0, 0, 0, {}, false, 0xFFA9A9A9},
        {"floating line", 0, 0xFF0000C0, 0, {}, false, 0xFF0000C0},
        {"special characters first", 0xFF008000, 0xFF0000C0, 0, {}, false, 0xFF008000},
        {"current item", 0xFF008000, 0, 0xFFC00000, {qxidsCurrent}, false, 0xFFC00000},
        {"current colour only for the current item", 0xFF008000, 0, 0xFFC00000, {}, false, 0xFF008000},
        {"no current colour", 0xFF008000, 0, 0, {qxidsCurrent}, false, 0xFF008000},
        {"dark mode", 0, 0xFF0000C0, 0, {}, true, QX_InvertLuminance(0xFF0000C0)},
    };
    // The rows share one style and one document, so each pass writes all four settings, zeros and
    // false included; otherwise a row would inherit values from the one before it.
    for (const Case& c : cases) {
        Style.SetSpecialCharactersColor(c.special);
        Style.SetFloatingLineColor(c.floating);
        Style.SetCurrentItemColor(c.current);
        Doc->GetRootProperties()->DarkMode = c.dark;
        Paint(c.state);
        // Pixel (27, 17) lies inside the square, which covers 25 to 30 across and 15 to 20 down,
        // and is clear of the line near column 30. The square is brightened by 1.2, so the
        // expected colour gets the same treatment.
        EXPECT_EQ(Bitmap.Pixel(27, 17), QX_ChangeColorLuminance(c.expected, 1.2f)) << c.name;
    }
}

// --- Sidenotes and text boxes

class Boxes : public ::testing::Test {
protected:
    fw::Owned<testing::TestDocument> Doc = testing::MakeTestDocument();

    // The box is made for Doc but belongs to the caller; it is no item of Doc until a test moves
    // it there.
    template <class Box> fw::Owned<Box> Make(int textStyleNo = 0)
    {
        auto note = QXCreateNoteEx(fw::ClassOf<Box>(), Doc.get(), textStyleNo, 0, false);
        // The downcast holds because the factory was given Box's own class. The new pointer takes
        // over at once what release() gives up.
        return fw::Owned<Box>(static_cast<Box*>(note.release()));
    }
};

TEST_F(Boxes, NewSidenoteAndTextBox)
{
    auto sidenote = Make<TQXSidenoteItemInfo>();
    EXPECT_EQ(sidenote->StyleNo, qxikSidenote);
    EXPECT_EQ(sidenote->SeqName, u"@Sidenote@");
    EXPECT_EQ(sidenote->PGXCounter, -1);
    EXPECT_EQ(sidenote->GetNoteType(), qxntSidenote);
    EXPECT_EQ(sidenote->BoxProperties()->Width, 100);
    EXPECT_EQ(sidenote->BoxProperties()->WidthType, qxbwtAbsolute);
    EXPECT_EQ(sidenote->BoxProperties()->HeightType, qxbhtAuto);
    ASSERT_NE(sidenote->Document(), nullptr);
    EXPECT_EQ(sidenote->Document()->MainQXData.Get(), Doc.get());
    // Only the note's own extra properties while the box keeps its defaults.
    auto footnote = fw::Make<TQXFootnoteItemInfo>(Doc.get());
    EXPECT_EQ(sidenote->GetQXFExtraPropertyCount(), footnote->GetQXFExtraPropertyCount());

    EXPECT_FALSE(sidenote->IsFixedHeight());
    sidenote->BoxProperties()->HeightType = qxbhtAbsolute;
    EXPECT_TRUE(sidenote->IsFixedHeight());
    // One setting off its default adds one property to the count, here HeightType, on top of what
    // a footnote has.
    EXPECT_EQ(sidenote->GetQXFExtraPropertyCount(), footnote->GetQXFExtraPropertyCount() + 1);

    Doc->Style->SetSidenoteNumbering(qxseqUpperRoman);
    // The sidenote was made before the style changed, so the number type has to come from the
    // style when it is asked for, not from a copy taken at creation.
    EXPECT_EQ(sidenote->GetNumberType(), qxseqUpperRoman);

    // A text box ignores the text style it is made with and has no number.
    auto textBox = Make<TQXTextBoxItemInfo>(7);
    EXPECT_EQ(textBox->StyleNo, qxikTextBox);
    EXPECT_EQ(textBox->SeqName, u"@TextBox@");
    EXPECT_EQ(textBox->GetTextStyleNo(), 0);
    EXPECT_EQ(textBox->GetAssociatedTextStyleNo(), -1);
    EXPECT_EQ(textBox->GetNoteText(), u"?");
    EXPECT_EQ(textBox->GetNoteType(), qxntTextBox);
    EXPECT_TRUE(textBox->GetBoolValue(qxbpPlaceholder));
    EXPECT_TRUE(textBox->GetBoolValue(qxbpDocXOnlyBeforeAfter));
    EXPECT_TRUE(textBox->GetBoolValue(qxbpIsNote));
    EXPECT_FALSE(sidenote->GetBoolValue(qxbpPlaceholder));
    EXPECT_FALSE(textBox->ApplyStyleConversion(Doc.get(), 0, 0, qxscTextStyle, false));
    // Unlike the text box above, which was given 7 and reports 0, a sidenote keeps the text style
    // it is made with.
    auto plainSidenote = Make<TQXSidenoteItemInfo>(3);
    EXPECT_EQ(plainSidenote->GetTextStyleNo(), 3);

    // The factory makes every kind.
    struct Kind {
        int kind;
        const fw::TClassInfo* cls;
    };
    for (const Kind& k :
        {Kind{qxikFootnote, TQXFootnoteItemInfo::StaticClass()}, Kind{qxikEndnote, TQXEndnoteItemInfo::StaticClass()},
            Kind{qxikNoteReference, TQXNoteReferenceItemInfo::StaticClass()},
            Kind{qxikSidenote, TQXSidenoteItemInfo::StaticClass()},
            Kind{qxikTextBox, TQXTextBoxItemInfo::StaticClass()}}) {
        auto item = CreateFolianItem(k.kind, Doc.get());
        ASSERT_NE(item, nullptr) << k.kind;
        // The exact class is compared because a text box can also be handled as a sidenote; a
        // looser check would accept one for the other.
        EXPECT_EQ(item->ClassType(), k.cls) << k.kind;
        EXPECT_EQ(item->StyleNo, k.kind);
    }
}

TEST_F(Boxes, ColourCopiesAndTheLayer)
{
    auto sidenote = Make<TQXSidenoteItemInfo>();
    sidenote->BoxProperties()->Background()->Color = 0xFF102030;
    EXPECT_EQ(sidenote->GetSubDocColor(), 0xFF102030u);
    EXPECT_EQ(sidenote->Document()->GetColor(), 0xFF102030u);
    sidenote->BoxProperties()->Background()->Color = 0;
    // A background colour of 0 means the box has none of its own, and the main document's colour
    // shows instead.
    EXPECT_EQ(sidenote->GetSubDocColor(), Doc->GetColor());

    EXPECT_EQ(sidenote->RTF_GetBelowText(), 0);
    sidenote->BoxPosition()->PositionInText = qxpitBelowText;
    EXPECT_EQ(sidenote->RTF_GetBelowText(), 1);

    sidenote->BoxProperties()->Width = 250;
    sidenote->BoxPosition()->HorizontalOffset = 40;
    sidenote->Document()->AddNL(u"in the box", 0, 0);
    auto textBox = Make<TQXTextBoxItemInfo>();
    // The source is a sidenote and the target a text box: box, position and document content are
    // carried over between the two kinds.
    textBox->Assign(sidenote.get());
    EXPECT_EQ(textBox->BoxProperties()->Width, 250);
    EXPECT_EQ(textBox->BoxPosition()->HorizontalOffset, 40);
    EXPECT_EQ(textBox->BoxPosition()->PositionInText, qxpitBelowText);
    EXPECT_EQ(textBox->Document()->GetItemTextW(0), u"in the box");
    // The values are copied but the objects stay separate, so a later change to one box does not
    // reach the other.
    EXPECT_NE(textBox->BoxProperties(), sidenote->BoxProperties());

    TQXBoxPosition position;
    position.VerticalOffset = 12;
    sidenote->SetBoxPosition(&position);
    EXPECT_EQ(sidenote->BoxPosition()->VerticalOffset, 12);
    // The position passed in is a local variable, so the note must copy its values; keeping its
    // address would leave a dangling pointer after the test.
    EXPECT_NE(sidenote->BoxPosition(), &position);
}

TEST_F(Boxes, ExtraPropertiesGoToTheBoxThePositionThenTheNote)
{
    auto sidenote = Make<TQXSidenoteItemInfo>();
    // The number decides who takes the property: 600 reaches the box properties and 502 the box
    // position. Reading goes the same way.
    EXPECT_TRUE(sidenote->SetExtraIntPropertyEx(600, 321));
    EXPECT_EQ(sidenote->BoxProperties()->Width, 321);
    EXPECT_TRUE(sidenote->SetExtraIntPropertyEx(502, 17));
    EXPECT_EQ(sidenote->BoxPosition()->HorizontalOffset, 17);
    int value = 0;
    EXPECT_TRUE(sidenote->GetExtraIntPropertyEx(600, value));
    EXPECT_EQ(value, 321);
    EXPECT_TRUE(sidenote->GetExtraIntPropertyEx(502, value));
    EXPECT_EQ(value, 17);
    EXPECT_EQ(sidenote->GetExtraIntPropertyReformat(600), qxrfPGXReformat);

    EXPECT_TRUE(sidenote->SetExtraCustomProperty("boxheight", u"55"));
    EXPECT_EQ(sidenote->BoxProperties()->Height, 55);
    EXPECT_TRUE(sidenote->SetExtraCustomProperty("boxvoffs", u"9"));
    EXPECT_EQ(sidenote->BoxPosition()->VerticalOffset, 9);
    // Neither the box nor the position claims this name, so it falls through to the note's own
    // format string.
    EXPECT_TRUE(sidenote->SetExtraCustomProperty("format", u"<%s>"));
    EXPECT_EQ(sidenote->FormatString, u"<%s>");
    // Text that is no number raises an error instead of returning false, so a caller has to be
    // ready for both outcomes.
    EXPECT_THROW(sidenote->SetExtraCustomProperty("boxwidth", u"wide"), fw::EConvertError);
}

TEST_F(Boxes, RecordsRoundTripWithTheirBoxes)
{
    auto sidenote = Make<TQXSidenoteItemInfo>();
    sidenote->BoxProperties()->Width = 50000;
    sidenote->BoxProperties()->WidthType = qxbwtRelPage;
    sidenote->BoxProperties()->Border()->Width = 2;
    sidenote->BoxPosition()->HorizontalAnchor = qxhanPage;
    sidenote->BoxPosition()->VerticalOffset = 30;
    sidenote->Document()->AddNL(u"side text", 0, 0);
    auto textBox = Make<TQXTextBoxItemInfo>();
    textBox->BoxPosition()->PositionInText = qxpitBelowText;
    textBox->Document()->AddNL(u"box text", 0, 0);
    // Both boxes move into the document here and the local pointers are empty afterwards. The text
    // is item 0, so the loop below finds the boxes as items 1 and 2.
    testing::DocBuilder(*Doc).Para().Text(u"before").Item(std::move(sidenote)).Item(std::move(textBox));

    for (bool binary : {false, true}) {
        testing::SetBinary(*Doc, binary);
        std::string bytes = testing::SaveBytes(*Doc);
        auto loaded = testing::MakeTestDocument();
        ASSERT_TRUE(testing::LoadBytes(*loaded, bytes)) << binary;
        ASSERT_EQ(testing::Describe(*loaded), testing::Describe(*Doc)) << binary;
        for (int i : {1, 2}) {
            auto* original = static_cast<TQXSidenoteItemInfo*>(Doc->GetItem(i));
            auto* copy = static_cast<TQXSidenoteItemInfo*>(loaded->GetItem(i));
            EXPECT_EQ(testing::Describe(*copy->Document()), testing::Describe(*original->Document())) << binary;
            // The results of the getters are ignored: both values start at 0, so a number that
            // neither side knows compares equal. Numbers from 500 cover the position, those from
            // 600 the box.
            for (int prop = 500; prop <= 509; ++prop) {
                int a = 0, b = 0;
                original->GetExtraIntPropertyEx(prop, a);
                copy->GetExtraIntPropertyEx(prop, b);
                EXPECT_EQ(a, b) << prop << " " << binary;
            }
            for (int prop = 600; prop <= 624; ++prop) {
                int a = 0, b = 0;
                original->GetExtraIntPropertyEx(prop, a);
                copy->GetExtraIntPropertyEx(prop, b);
                EXPECT_EQ(a, b) << prop << " " << binary;
            }
        }
    }
}

TEST_F(Boxes, UnitsConvertTheBoxAndItsDocument)
{
    // The style goes to twips before the box is made, so the sizes set below are meant in the unit
    // the conversion starts from.
    Doc->Style->ConvertToTwips();
    auto sidenote = Make<TQXSidenoteItemInfo>();
    sidenote->BoxProperties()->Width = 1500;
    sidenote->BoxPosition()->HorizontalOffset = 300;
    sidenote->Document()->AddBreak(30, qxbsLine, 0, {});
    sidenote->ConvertToDifferentUnits(Doc->Style.get(), qxstuTwips, qxstuPixels, true);
    // At 96 pixels to the inch a pixel is 1440 / 96 = 15 twips: 1500 becomes 100, 300 becomes 20,
    // and the break's line width of 30 inside the box becomes 2.
    EXPECT_EQ(sidenote->BoxProperties()->Width, 100);
    EXPECT_EQ(sidenote->BoxPosition()->HorizontalOffset, 20);
    EXPECT_EQ(static_cast<TQXBreakItemInfo*>(sidenote->Document()->GetItem(0))->LineWidth, 2);
}

TEST_F(Boxes, SidenotesAreWalkedWithTextBoxes)
{
    auto seqs = std::make_unique<TQXSeqList>();
    auto sidenote = Make<TQXSidenoteItemInfo>();
    auto textBox = Make<TQXTextBoxItemInfo>();
    auto footnote = fw::Make<TQXFootnoteItemInfo>(Doc.get());
    auto hidden = Make<TQXSidenoteItemInfo>();
    hidden->Hidden = true;
    // The test document has no list of its own; a note document does.
    auto holder = Make<TQXSidenoteItemInfo>();
    TQXSubData& doc = *holder->Document();
    TQXSeqList* list = doc.GetSeqList(true);
    const TQXSeqItemInfo* after = nullptr;
    // A null predecessor puts the first item at the head; each later one follows the item before
    // it, which gives the order sidenote, footnote, hidden, text box.
    for (TQXSeqItemInfo* item :
        std::initializer_list<TQXSeqItemInfo*>{sidenote.get(), footnote.get(), hidden.get(), textBox.get()}) {
        list->InsertAfter(item, after);
        after = item;
    }
    EXPECT_EQ(QXGetFirstSidenoteInRootQXData(&doc, false), sidenote.get());
    // The walk passes over the footnote, which is no sidenote, and over the hidden note as long as
    // the last argument is false. With true, the hidden note is the next stop.
    EXPECT_EQ(QXGetNextSidenoteInRootQXData(&doc, sidenote.get(), false), textBox.get());
    EXPECT_EQ(QXGetNextSidenoteInRootQXData(&doc, sidenote.get(), true), hidden.get());
    EXPECT_EQ(QXGetNextSidenoteInRootQXData(&doc, textBox.get(), true), nullptr);
    // The items belong to this test's local pointers, not to the list, so the list lets go of them
    // before they are destroyed.
    list->Clear();
}

TEST_F(Boxes, TextBoxIsAZeroWidthPlaceholder)
{
    auto textBox = Make<TQXTextBoxItemInfo>();
    TQXDrawLineInfo dli;
    // Width, height, shift and descent all start at values other than the expected ones, so the
    // checks prove that the call wrote each of them.
    dli.Width = 40;
    dli.Height = 20;
    fw::TBitmap bitmap{10, 10};
    fw::Owned<TQXFMXCanvas> canvas = Doc->Style->GetGraphicInterface().InitDrawing(&bitmap.Canvas(), true);
    float hShift = 3, desc = 4;
    textBox->OnDocWidthChange(500, &dli, *canvas, Doc.get(), nullptr, hShift, desc, {});
    Doc->Style->GetGraphicInterface().DoneDrawing(std::move(canvas), true);
    EXPECT_EQ(dli.Width, 0);
    EXPECT_EQ(dli.Height, static_cast<float>(FolianFloatingPlaceHolderHeight));
    EXPECT_EQ(hShift, 0);
    EXPECT_EQ(desc, 0);

    // Styles: the paragraph style and those of the box document; a text box has no text style.
    TFontInfos& texts = *Doc->Style->TextStyles();
    // Deleting from the end leaves the numbers of the remaining styles alone; styles 0 to 3 are
    // left.
    while (texts.Count() > 4)
        Doc->Style->DeleteTextStyle(texts.Count() - 1);
    // With the flag off, use alone decides which styles survive the clean-up below.
    for (int i = 0; i < texts.Count(); ++i)
        texts.Items(i)->Standard = false;
    textBox->Document()->AddNL(u"boxed", 3, 0);
    testing::DocBuilder(*Doc).Para().Text(u"a", 0).Item(std::move(textBox));
    // Style 0 is used by the text "a" and style 3 only inside the box. Styles 1 and 2 go, and the
    // reference in the box's document has to move from 3 to 1; a clean-up that missed that
    // document would drop style 3.
    Doc->DeleteUnusedStyles(true, false, false);
    EXPECT_EQ(texts.Count(), 2);
    auto* kept = static_cast<TQXTextBoxItemInfo*>(Doc->GetItem(1));
    EXPECT_EQ(kept->Document()->GetItem(0)->StyleNo, 1);
}

} // namespace
} // namespace folian
