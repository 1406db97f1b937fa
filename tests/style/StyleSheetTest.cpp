/*
 * Checks a style sheet as a whole: the styles and settings it starts with, the settings it shares
 * with a main sheet, and the graphic interface it measures with. The settings live in a property
 * storage. A sheet with a main sheet reads and writes the storage at the end of its chain of main
 * sheets, and has a storage of its own again once the link is cut or the main sheet is destroyed.
 * The graphic interface factory is shared by the whole program, so the test that changes it also
 * sets it back.
 */
#include "style/fmxQXStyle.h"

#include "foundation/fmxQXStr.h"
#include "framework/drawing/fwBitmap.h"
#include "graphics/fmxQXGrInFM.h"
#include "graphics/fmxQXGraphicsFM.h"

#include <gtest/gtest.h>

using namespace folian;

namespace {

// Collects the names in index order, so that one comparison checks their number, spelling and
// order.
std::vector<std::u16string> TextStyleNames(const TQXStyle& sheet)
{
    std::vector<std::u16string> names;
    for (int i = 0; i < sheet.TextStyles()->Count(); ++i)
        names.push_back(sheet.TextStyles()->Items(i)->StyleName);
    return names;
}

} // namespace

TEST(StyleSheet, NewSheetHasTheDefaultStyles)
{
    auto sheet = fw::Make<TQXStyle>(nullptr);
    EXPECT_EQ(TextStyleNames(*sheet),
        (std::vector<std::u16string>{u"Normal text", u"Heading", u"Subheading", u"Keywords", u"Jump 1", u"Jump 2"}));
    TFontInfos& text = *sheet->TextStyles();
    EXPECT_TRUE(text.Items(1)->Style.Has(fw::fsBold));
    EXPECT_EQ(text.Items(1)->Color, 0xFF0000FFu);
    EXPECT_TRUE(text.Items(3)->Style.Has(fw::fsItalic));
    for (int i : {4, 5}) {
        EXPECT_TRUE(text.Items(i)->Jump);
        EXPECT_TRUE(text.Items(i)->Style.Has(fw::fsUnderline));
        EXPECT_EQ(text.Items(i)->JumpCursor, fw::crHandPoint);
    }
    EXPECT_FALSE(text.Items(0)->Jump);
    ASSERT_EQ(sheet->ParaStyles()->Count(), 2);
    EXPECT_EQ(sheet->ParaStyles()->Items(0)->StyleName, u"Paragraph Style");
    EXPECT_EQ(sheet->ParaStyles()->Items(1)->StyleName, u"Centered");
    EXPECT_EQ(sheet->ParaStyles()->Items(1)->Alignment, qxaCenter);
    EXPECT_EQ(sheet->ListStyles()->Count(), 0);
    EXPECT_EQ(sheet->StyleTemplates()->Count(), 0);

    // Resetting rebuilds the default styles with the sheet's current jump cursor, so both
    // hypertext styles come back with the cross in place of the hand.
    sheet->SetJumpCursor(fw::crCross);
    sheet->ResetTextStyles();
    EXPECT_EQ(sheet->TextStyles()->Items(4)->JumpCursor, fw::crCross);
    EXPECT_EQ(sheet->TextStyles()->Items(5)->JumpCursor, fw::crCross);

    // Deleting moves the later styles down by one, so an index kept from before may now mean
    // another style: Keywords goes from 3 to 2. The next style added gets index 5, the new count
    // before the call.
    sheet->DeleteTextStyle(2);
    EXPECT_EQ(sheet->TextStyles()->Count(), 5);
    EXPECT_EQ(sheet->TextStyles()->Items(2)->StyleName, u"Keywords");
    EXPECT_EQ(sheet->AddTextStyle(), 5);
    EXPECT_EQ(sheet->TextStyles()->Items(5)->StyleName, u"Font Style");
}

TEST(StyleSheet, DependentSheetSharesSettings)
{
    auto main = fw::Make<TQXStyle>(nullptr);
    auto sheet = fw::Make<TQXStyle>(nullptr);
    // Set before the sheets are linked, this colour shows that linking drops the sheet's own
    // settings and does not carry them into the main sheet.
    sheet->SetSelColor(0xFF112233);
    sheet->SetMainQXStyle(main.get());
    EXPECT_EQ(sheet->SelColor(), 0xFF0078FFu); // the own settings are gone
    // The dependent sheet has no storage of its own now, so the setter writes into the main
    // sheet's.
    sheet->SetSelColor(0xFF445566);
    EXPECT_EQ(main->SelColor(), 0xFF445566u);
    EXPECT_EQ(sheet->StyleTemplates(), main->StyleTemplates());
    // With a template in the main sheet, the count of 0 after the link is cut proves that
    // templates are not copied along with the settings.
    main->StyleTemplates()->fw::TCollection::Add();
    EXPECT_THROW(sheet->SetStyleTemplates(fw::Make<TQXStyleTemplateCollection>().get()), EFolianError);

    sheet->SetMainQXStyle(nullptr); // keeps a copy of the settings, without templates
    EXPECT_EQ(sheet->SelColor(), 0xFF445566u);
    EXPECT_EQ(sheet->StyleTemplates()->Count(), 0);
    // The copy is separate: this change must not reach the former main sheet.
    sheet->SetSelColor(0xFF000001);
    EXPECT_EQ(main->SelColor(), 0xFF445566u);
}

TEST(StyleSheet, DependentSheetSurvivesItsMainSheet)
{
    auto main = fw::Make<TQXStyle>(nullptr);
    auto sheet = fw::Make<TQXStyle>(nullptr);
    sheet->SetMainQXStyle(main.get());
    main->SetSelColor(0xFF445566);
    // A main sheet that is destroyed clears the links of the sheets that depend on it. Its colour
    // 0xFF445566 is lost with it, whereas SetMainQXStyle(nullptr) copies the settings first.
    main.reset();
    EXPECT_EQ(sheet->MainQXStyle(), nullptr);
    EXPECT_EQ(sheet->SelColor(), 0xFF0078FFu); // a new storage with the defaults
    // Converting needs a working storage, and the sheet still counts in pixels: 48 * 15 = 720
    // twips.
    EXPECT_EQ(sheet->GetAsTwips(48), 720);
}

TEST(StyleSheet, MainSheetChainsNeverLoop)
{
    auto a = fw::Make<TQXStyle>(nullptr);
    auto b = fw::Make<TQXStyle>(nullptr);
    auto c = fw::Make<TQXStyle>(nullptr);
    // A sheet cannot be its own main sheet. The link is taken as none, without an exception.
    a->SetMainQXStyle(a.get());
    EXPECT_EQ(a->MainQXStyle(), nullptr);

    a->SetMainQXStyle(b.get());
    b->SetMainQXStyle(a.get()); // would lead back to b: taken as nil
    EXPECT_EQ(b->MainQXStyle(), nullptr);
    b->SetMainQXStyle(c.get());
    c->SetMainQXStyle(a.get()); // c -> a -> b -> c
    EXPECT_EQ(c->MainQXStyle(), nullptr);
    // The links left are a -> b -> c, and c has no main sheet, so the storage of c serves a as
    // well.
    c->SetSelColor(0xFF010203);
    EXPECT_EQ(a->SelColor(), 0xFF010203u); // the end of the chain answers
}

TEST(StyleSheet, StorageDefaultsAndStoreFunctions)
{
    auto sheet = fw::Make<TQXStyle>(nullptr);
    const TQXStylePropertyStorage& storage = sheet->GetPropertyStorage();
    EXPECT_EQ(storage.Colors[qxscpSelColor], 0xFF0078FFu);
    EXPECT_EQ(storage.Colors[qxscpInactiveSelColor], 0xFF0078FFu);
    for (auto p : {qxscpGridColor, qxscpGridReadOnlyColor, qxscpFieldHighlightColor})
        EXPECT_EQ(storage.Colors[p], 0xFFD3D3D3u);
    EXPECT_EQ(sheet->EndnoteNumbering(), qxseqLowerRoman);
    EXPECT_EQ(sheet->SidenoteNumbering(), qxseqLowerAlpha);
    EXPECT_TRUE(sheet->UseSound());
    EXPECT_FALSE(sheet->FullRedraw());
    EXPECT_EQ(sheet->DefTabWidth(), 48);
    EXPECT_EQ(sheet->LineSelectCursor(), fw::crArrow);

    // A store function tells whether a value differs from its default and so has to be written. On
    // a new sheet no colour does.
    for (int i = 0; i < fw::EnumCount<TQXStyleColorProperty>(); ++i)
        EXPECT_FALSE(sheet->StoreColorProperty(TQXStyleColorProperty(i)));
    EXPECT_FALSE(sheet->StoreBooleanProperty(qxsbpUseSound));
    sheet->SetHoverColor(0xFF0000FF);
    sheet->SetUseSound(false);
    sheet->SetEndnoteNumbering(qxseqDecimal);
    EXPECT_TRUE(sheet->StoreColorProperty(qxscpHoverColor));
    EXPECT_TRUE(sheet->StoreBooleanProperty(qxsbpUseSound));
    EXPECT_TRUE(sheet->StoreNumberingTypeProperty(qxsntpEndnote));

    // A value past the end of an enumeration names no option.
    const auto color = TQXStyleColorProperty(fw::EnumCount<TQXStyleColorProperty>());
    const auto numbering = TQXStyleNumberingTypeProperty(fw::EnumCount<TQXStyleNumberingTypeProperty>());
    const auto boolean = TQXStyleBooleanProperty(200);
    // The properties index arrays such as storage.Colors, so a value past the end has to be
    // refused both on reading and on writing.
    EXPECT_THROW(sheet->GetColorProperty(color), fw::EListError);
    EXPECT_THROW(sheet->SetColorProperty(color, 0), fw::EListError);
    EXPECT_THROW(sheet->GetNumberingTypeProperty(numbering), fw::EListError);
    EXPECT_THROW(sheet->SetNumberingTypeProperty(numbering, qxseqDecimal), fw::EListError);
    EXPECT_THROW(sheet->GetBooleanProperty(boolean), fw::EListError);
    EXPECT_THROW(sheet->SetBooleanProperty(boolean, true), fw::EListError);
}

TEST(StyleSheet, InvalidPictureIsACopy)
{
    auto sheet = fw::Make<TQXStyle>(nullptr);
    TQXPictureFM* builtIn = sheet->InvalidPicture();
    ASSERT_NE(builtIn->Graphic(), nullptr);
    EXPECT_EQ(builtIn->Graphic()->Width(), 32);
    EXPECT_EQ(builtIn->Graphic()->Height(), 32);
    EXPECT_FALSE(sheet->StoreInvalidPicture());

    {
        auto picture = fw::Make<TQXPictureFM>();
        picture->Bitmap().SetSize(5, 7);
        // The picture is destroyed at the end of this block, before the sheet's picture is looked
        // at, so the sheet has to hold a copy and not the pointer.
        sheet->SetInvalidPicture(picture.get());
    }
    EXPECT_EQ(sheet->InvalidPicture()->Graphic()->Width(), 5);
    EXPECT_TRUE(sheet->StoreInvalidPicture());
    // Null does not leave the sheet without a picture but brings back the built-in one of 32 by
    // 32.
    sheet->SetInvalidPicture(nullptr);
    EXPECT_EQ(sheet->InvalidPicture()->Graphic()->Width(), 32);

    // A storage that never made its picture hands over a copy of the built-in one.
    auto source = fw::Make<TQXStylePropertyStorage>(nullptr);
    auto target = fw::Make<TQXStylePropertyStorage>(nullptr);
    target->Assign(*source);
    // HasInvalidPicture is asked before InvalidPicture, since the getter can make the picture on
    // demand and would then hide a copy that was not made.
    ASSERT_TRUE(target->HasInvalidPicture());
    EXPECT_NE(target->InvalidPicture(), source->InvalidPicture());
    EXPECT_EQ(target->InvalidPicture()->Graphic()->Width(), 32);
}

TEST(StyleSheet, WriterPrimitives)
{
    fw::TMemoryStream stream;
    QXWriteLn(stream, "");
    EXPECT_EQ(stream.View(), "\r\n");
    // The flag asks for a line end. Without it the next text goes on in the same line, so the
    // stream grows from "\r\n" by "a: b;" and then by "c\r\n".
    QXWriteX(stream, "a: b;", false);
    QXWriteX(stream, "c", true);
    EXPECT_EQ(stream.View(), "\r\na: b;c\r\n");
    EXPECT_FALSE(AreRectsEqual({1, 2, 3, 4}, {1, 2, 3, 5}));
    EXPECT_TRUE(AreRectsEqual({1, 2, 3, 4}, {1, 2, 3, 4}));
}

namespace {

// Adds no behaviour to its base. It exists for its class type, which shows which class the factory
// used.
class TTestGraphicInterface : public TQXFMXGraphicInterface {
    FW_CLASS(TTestGraphicInterface, TQXFMXGraphicInterface)
};

} // namespace

TEST(StyleSheet, GraphicInterfaceComesFromTheFactory)
{
    // Made before the factory is changed: a sheet keeps the interface that it got when it was
    // created, as the later check on this sheet shows.
    auto before = fw::Make<TQXStyle>(nullptr);
    EXPECT_EQ(before->GetGraphicInterface().ClassType(), TQXFMXGraphicInterface::StaticClass());
    ASSERT_NE(QXGraphicInterfaceFactoryAsIs(), nullptr);

    QXGraphicInterfaceFactory().SetTextGraphicInterfaceClass(fw::ClassOf<TTestGraphicInterface>());
    auto after = fw::Make<TQXStyle>(nullptr);
    EXPECT_EQ(after->GetGraphicInterface().ClassType(), TTestGraphicInterface::StaticClass());
    EXPECT_EQ(before->GetGraphicInterface().ClassType(), TQXFMXGraphicInterface::StaticClass());
    // The class for text is a setting of its own, so interfaces for drawing are still of the
    // standard class.
    EXPECT_EQ(QXGraphicInterfaceFactory().CreateDrawingGraphicInterface()->ClassType(),
        TQXFMXGraphicInterface::StaticClass());
    // Null goes back to the standard class. Without this step, sheets made by later tests in the
    // same run would get the test class.
    QXGraphicInterfaceFactory().SetTextGraphicInterfaceClass(nullptr);
    EXPECT_EQ(fw::Make<TQXStyle>(nullptr)->GetGraphicInterface().ClassType(), TQXFMXGraphicInterface::StaticClass());

    // A dependent sheet measures through its main sheet's interface.
    after->SetMainQXStyle(before.get());
    // The addresses are compared, not the classes: the dependent sheet hands out the very object
    // of its main sheet and not its own interface of the test class.
    EXPECT_EQ(&after->GetGraphicInterface(), &before->GetGraphicInterface());
}
