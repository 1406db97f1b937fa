/*
 * Checks the shape item from its stored properties to its pictures in exported documents. The
 * first tests work on single items: they save and read records, set properties from text or by
 * number, copy, and convert units. The painting tests call DoPaint on a small bitmap through
 * TItemCanvas and compare pixels at places where just the fill, the outline or the background can
 * show. The last group puts items into a viewer, which owns them from then on, and looks at
 * reloaded documents, renderings and the bytes of RTF, DocX and HTML exports.
 */
#include "report/visuals/fmxQXReportShapeItem.h"

#include "items/RecordFixture.h"
#include "viewer/ViewerFixture.h"

#include "report/generator/fmxQXReportStartup.h"

#include "formats/docx/fmxQXDocX.h"
#include "foundation/fmxQXColorFuncs.h"
#include "foundation/fmxQXZip.h"
#include "framework/core/fwStream.h"
#include "framework/drawing/fwBitmap.h"
#include "graphics/fmxQXGrInFM.h"
#include "graphics/fmxQXGraphicsFM.h"
#include "support/DocBuilder.h"
#include "viewer/fmxQXSVGPathDocObject.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

using namespace tabulon::visuals;
using namespace folian;
using namespace tabulon;
using folian::testing::MakeTestDocument;

namespace {

// The document may be null: the tests that only set properties or paint directly do without one.
fw::Owned<TQXShapeItemInfo> NewItem(TCustomQXData* qxData)
{
    return fw::Make<TQXShapeItemInfo>(qxData);
}

// Native format --------------------------------------------------------------------------------------

TEST(ShapeItem, NativeFormatWritesWhatDiffersAndReadsItBack)
{
    struct Case {
        const char* Name;
        std::function<void(TQXShapeItemInfo&)> Change;
        // The exact property lines in the order they are written. A new item has none, because
        // values equal to the defaults are left out.
        std::vector<std::string> Lines;
    };
    const Case cases[] = {
        {"new", [](TQXShapeItemInfo&) {}, {}},
        {"translucent red", [](TQXShapeItemInfo& i) { i.Color = 0x80FF0000; },
            {"shapecolor=255", "shapecoloropacity=128"}},
        {"no fill", [](TQXShapeItemInfo& i) { i.Color = 0; }, {"shapecolor=" + std::to_string(QXBGRNone)}},
        {"angle in hundredths", [](TQXShapeItemInfo& i) { i.ShapeProperties()->SetStartAngle(12.346); },
            {"startangle=1235"}},
        {"unequal sides", [](TQXShapeItemInfo& i) { i.EqualSides = false; }, {"equalsides=0"}},
        {"every kind of line",
            [](TQXShapeItemInfo& i) {
                // A colour is split in two: the RGB part goes out with red in the lowest byte, so
                // blue 0x0000FF becomes 0xFF0000 = 16711680, and the alpha 0x40 follows as an
                // opacity of 64 in a line of its own.
                i.StartColor = 0x400000FF;
                i.LineColor = 0xFF00FF00;
                i.LineWidth = 3;
                i.LineUsesFillColor = true;
                i.GradientType = qxgtHorizontal;
                i.BackgroundOpacity = 5000;
                i.Opacity = 6000;
                i.ShapeProperties()->SetShape(qxrshCustom);
                // This count and the percentage below are outside any drawable range on purpose:
                // the record must keep them as given.
                i.ShapeProperties()->SetPointCount(-7);
                i.ShapeProperties()->SetMiddlePercent(150);
                i.ShapeProperties()->SetCustomShapeName(u"heart");
                i.Width = 60;
                i.Height = 30;
                // The value itself holds an equals sign, so a reader has to split the line at the
                // first one only.
                i.Alt = u"a=b";
            },
            {"startshapecolor=16711680", "linecolor=65280", "linewidth=3", "lineusesfillcolor=1", "gradienttype=2",
                "backgroundopacity=5000", "shapeopacity=6000", "shape=26", "pointcount=-7", "middlepercent=150",
                "customshapename=heart", "width=60", "height=30", "alt=a=b", "startshapecoloropacity=64"}},
    };
    auto doc = MakeTestDocument();
    for (const Case& k : cases) {
        SCOPED_TRACE(k.Name);
        auto item = NewItem(doc.get());
        k.Change(*item);
        const folian::testing::QXFRecord record = folian::testing::SaveRecord(*item, doc.get(), u"");
        // The search for a space starts at 5, just after "-211 ", and so finds the end of the line
        // count; the comparison covers the item's type number and that count, not the rest of the
        // header.
        EXPECT_EQ(record.Header.substr(0, record.Header.find(' ', 5)), "-211 " + std::to_string(k.Lines.size()));
        EXPECT_EQ(record.Lines, k.Lines);

        // Reading goes into a fresh item, so a property without a line has to come out at its
        // default. Saving that item again must give the same lines, which covers the properties
        // not compared one by one below.
        auto read = NewItem(doc.get());
        TQXUnicodeString name;
        ASSERT_TRUE(folian::testing::ReadRecord(*read, doc.get(), record, name));
        EXPECT_EQ(folian::testing::SaveRecord(*read, doc.get(), u"").Lines, k.Lines);
        EXPECT_EQ(read->Color, item->Color);
        EXPECT_EQ(read->StartColor, item->StartColor);
    }
    // The angle is the one value here that does not survive exactly: 12.346 is stored as 1235
    // hundredths and comes back as 12.35.
    auto item = NewItem(doc.get());
    item->ShapeProperties()->SetStartAngle(12.346);
    auto read = NewItem(doc.get());
    TQXUnicodeString name;
    ASSERT_TRUE(
        folian::testing::ReadRecord(*read, doc.get(), folian::testing::SaveRecord(*item, doc.get(), u""), name));
    EXPECT_DOUBLE_EQ(read->ShapeProperties()->StartAngle(), 12.35);
}

TEST(ShapeItem, ValuesFromAFileAreCheckedOrReadAsZero)
{
    struct Case {
        const char* Line;
        int Prop;
        int Expected; ///< what the property reads afterwards
    };
    // Shape and gradient numbers outside their enumerations leave the old value in place, while
    // plain numbers are taken without a range check. The line colour 255 has its red in the lowest
    // byte and reads back as opaque red, 0xFFFF0000.
    const Case cases[] = {
        {"shape=99", qxsipShape, qxrshCircle}, // no such shape: ignored
        {"shape=-1", qxsipShape, qxrshCircle}, {"gradienttype=3", qxsipGradientType, qxgtNone},
        {"shape=21", qxsipShape, qxrshFlag}, {"pointcount=abc", qxsipPointCount, 0}, // a malformed number reads as 0
        {"middlepercent=-40", qxsipMiddlePercent, -40}, // stored as given, clamped when drawn
        {"shapeopacity=12", qxsipOpacity, 12}, {"shapecoloropacity=128", qxsipColorOpacity, 128},
        {"linecolor=255", qxsipLineColor, int(0xFFFF0000)}, // a platform colour
    };
    for (const Case& k : cases) {
        auto item = NewItem(nullptr);
        item->SetExtraPropertyFromQXFStr(k.Line, true, 0);
        // A value that no case expects, so a getter that returns true without setting it would
        // fail the comparison.
        int value = -999;
        ASSERT_TRUE(item->GetExtraIntPropertyEx(k.Prop, value));
        EXPECT_EQ(value, k.Expected) << k.Line;
    }
    auto item = NewItem(nullptr);
    // The last valid shape is 26, the custom one, so 27 is the first number to be refused.
    EXPECT_FALSE(item->SetExtraIntPropertyEx(qxsipShape, 27));
    EXPECT_FALSE(item->SetExtraIntPropertyEx(qxsipGradientType, -1));
    EXPECT_TRUE(item->SetExtraIntPropertyEx(qxsipColorOpacity, 128));
    EXPECT_EQ(item->Color, 0x80638EC6u) << "only the alpha byte changes";
    // False does not mean refused here, unlike for the numbers above: the next line shows that the
    // name was stored.
    EXPECT_FALSE(item->SetExtraCustomProperty("customshapename", u"star"));
    EXPECT_EQ(item->ShapeProperties()->CustomShapeName(), u"star");
    EXPECT_EQ(item->GetExtraIntPropertyReformat(qxsipStartAngle), qxrfRepaint);
    EXPECT_EQ(item->GetExtraIntPropertyReformat(qxsipColorOpacity), qxrfNormal);
}

TEST(ShapeItem, CopiesSizesAndUnits)
{
    auto doc = MakeTestDocument();
    auto item = NewItem(doc.get());
    item->Color = 0x11223344;
    item->Alt = u"alt";
    item->Width = 96;
    item->Height = 48;
    item->LineWidth = 2;
    item->Spacing = 2;
    item->BorderWidth = 1;
    item->OuterHSpacing = 3;
    item->ShapeProperties()->SetShape(qxrshStar);
    auto copy = NewItem(doc.get());
    copy->Assign(item.get());
    EXPECT_EQ(copy->Color, item->Color);
    EXPECT_EQ(copy->Alt, u"alt");
    EXPECT_EQ(copy->Spacing, 2);
    EXPECT_EQ(copy->ShapeProperties()->Shape(), qxrshStar);
    // The copy takes over the values but keeps its own properties object; with a shared one,
    // changing the shape of the copy would change the original too.
    EXPECT_NE(copy->ShapeProperties(), item->ShapeProperties());

    TQXStyle& style = *doc->GetQXStyle();
    EXPECT_EQ(item->GetImageWidth(&style, 96), 96);
    // Sizes scale with the resolution asked for: 48 pixels at 96 per inch are 96 at 192.
    EXPECT_EQ(item->GetImageHeight(&style, 192), 96);
    // Each side adds spacing 2, border 1 and outer horizontal spacing 3, which makes 96 + 12 =
    // 108. The height has no outer spacing set, so each side adds 3 and the result is 54.
    EXPECT_FLOAT_EQ(item->GetWidth(&style, 96, 1), 96 + 2 * 6);
    EXPECT_FLOAT_EQ(item->GetHeight(&style, 96, 1), 48 + 2 * 3);
    // The device is twice as fine across but not down, so a mix-up of the two axes would show: the
    // width doubles to 192 and the height stays 48.
    TQXScreenAndDevice sad{.ppixScreen = 96, .ppiyScreen = 96, .ppixDevice = 192, .ppiyDevice = 96};
    EXPECT_EQ(item->GetImageWidthEx(&style, &sad, 96), 192);
    EXPECT_EQ(item->GetImageHeightEx(&style, &sad, 96), 48);

    // At 96 pixels per inch a pixel is 1440 / 96 = 15 twips, which turns 96 into 1440 and a line
    // or spacing of 2 into 30.
    item->ConvertToDifferentUnits(&style, qxstuPixels, qxstuTwips, false);
    EXPECT_EQ(item->Width, 1440);
    EXPECT_EQ(item->Height, 720);
    EXPECT_EQ(item->LineWidth, 30);
    EXPECT_EQ(item->Spacing, 30);
    EXPECT_TRUE(item->GetBoolValue(qxbpResizable));
    EXPECT_FALSE(item->GetBoolValueEx(qxbpPrintToBMP, &style));
    EXPECT_TRUE(item->GetBoolValueEx(qxbpPrintToBMPIfNoMetafiles, &style));

    item->Init();
    EXPECT_EQ(item->Color, 0xFF638EC6u);
    EXPECT_EQ(item->Width, 48);
    EXPECT_TRUE(item->Alt.empty());
    EXPECT_EQ(item->ShapeProperties()->Shape(), qxrshStar) << "the shape parameters are not the item's own fields";
}

// Painting -------------------------------------------------------------------------------------------

/// A 60 × 60 white bitmap that an item paints on with `DoPaint`, without spacing.
struct TItemCanvas {
    // The bitmap is cleared here and not in Paint, so a second painting would land on top of the
    // first; the tests make a new canvas for each case.
    TItemCanvas() : Bitmap(60, 60) { Bitmap.Clear(fw::claWhite); }

    fw::TBitmap& Paint(
        TQXShapeItemInfo& item, TQXColorMode mode = qxcmColor, TQXItemDrawStates state = {}, bool dark = false)
    {
        auto qx = GI.InitDrawing(&Bitmap.Canvas(), true);
        // The outline is drawn 4 pixels wide whatever the item's LineWidth, since DoPaint gets the
        // converted width from its caller. That keeps pixel 1 at the left edge well inside the
        // outline. A LineWidth of 0 still switches the outline off.
        item.DoPaint({0, 0, 60, 60},
            {.QXCanvas = qx.get(),
                .GraphicInterface = &GI,
                .State = state,
                .ColorMode = mode,
                .DarkMode = dark,
                .LineWidthPix = 4,
                .Style = Style.get()});
        GI.DoneDrawing(std::move(qx), true);
        // The result refers to the member, so it can be used only as long as this canvas exists.
        return Bitmap;
    }

    fw::TBitmap Bitmap;
    TQXFMXGraphicInterface GI;
    fw::Owned<TQXStyle> Style = fw::Make<TQXStyle>(nullptr);
};

TEST(ShapeItem, OutlineColour)
{
    struct Case {
        const char* Name;
        bool LineUsesFillColor;
        TQXGradientType Gradient;
        fw::TAlphaColor Color, LineColor;
        int LineWidth;
        fw::TAlphaColor Outline; ///< at the left edge of the circle, inside it: the fill when there is none
    };
    const fw::TAlphaColor fill = 0xFF2040C0;
    // A derived outline is the plain fill at half luminance, or the unchanged fill when there is a
    // gradient. Without a fill the item falls back to its own line colour. Unlike the TQXShape
    // control, where a line colour of 0 means no outline, the item still draws a derived one.
    const Case cases[] = {
        {"own", false, qxgtNone, fill, 0xFF00FF00, 1, 0xFF00FF00},
        {"from the fill at half luminance", true, qxgtNone, fill, 0xFF00FF00, 1, QX_ChangeColorLuminance(fill, 0.5f)},
        {"from the fill of a gradient", true, qxgtVertical, fill, 0xFF00FF00, 1, fill},
        {"no fill to take it from", true, qxgtNone, 0, 0xFF00FF00, 1, 0xFF00FF00},
        {"derived although the line colour is 0", true, qxgtNone, fill, 0, 1, QX_ChangeColorLuminance(fill, 0.5f)},
        {"no width", false, qxgtNone, fill, 0xFF00FF00, 0, fill},
    };
    for (const Case& k : cases) {
        TItemCanvas c;
        auto item = NewItem(nullptr);
        item->LineUsesFillColor = k.LineUsesFillColor;
        item->GradientType = k.Gradient;
        item->Color = k.Color;
        item->LineColor = k.LineColor;
        item->LineWidth = k.LineWidth;
        EXPECT_EQ(c.Paint(*item).Pixel(1, 30), k.Outline) << k.Name;
    }
}

TEST(ShapeItem, GradientsOnlyInColourModes)
{
    for (TQXColorMode mode : {qxcmColor, qxcmPrinterColor, qxcmGrayScale, qxcmBlackAndWhite}) {
        TItemCanvas c;
        auto item = NewItem(nullptr);
        item->LineWidth = 0;
        item->GradientType = qxgtVertical;
        item->StartColor = 0xFFFFFFFF;
        item->Color = 0xFF0000FF;
        fw::TBitmap& b = c.Paint(*item, mode);
        // Comparing the two truth values tests both directions: top and bottom must differ in the
        // two colour modes and must be equal in grey scale and black and white.
        const bool gradient = mode == qxcmColor || mode == qxcmPrinterColor;
        EXPECT_EQ(b.Pixel(30, 5) != b.Pixel(30, 55), gradient) << fw::EnumName(mode);
    }
}

TEST(ShapeItem, ColourModesAndDarkModeChangeTheDrawnColours)
{
    struct Case {
        TQXColorMode Mode;
        bool Dark;
    };
    for (const Case& k : {Case{qxcmColor, false}, Case{qxcmColor, true}, Case{qxcmGrayScale, false},
             Case{qxcmBlackAndWhite, false}, Case{qxcmGrayScale, true}}) {
        TItemCanvas c;
        auto item = NewItem(nullptr);
        item->Color = 0xFF2040C0;
        item->LineColor = 0xFF00C000;
        item->BackgroundColor = 0xFFFFFF00;
        const fw::TBitmap& b = c.Paint(*item, k.Mode, {}, k.Dark);
        const std::string what = std::string(fw::EnumName(k.Mode)) + (k.Dark ? " dark" : "");
        // The centre shows the fill, the left edge the outline and the corner, outside the circle,
        // the background. Fill and background are converted as back colours but the outline as a
        // foreground colour, and the two conversions must not be exchanged. The expected values
        // come from the same functions, so the test fixes which one is used, not the colours they
        // give.
        EXPECT_EQ(b.Pixel(30, 30), QX_GetBackColor(nullptr, item->Color, k.Mode, k.Dark)) << what;
        EXPECT_EQ(b.Pixel(1, 30), QX_GetColor(nullptr, item->LineColor, k.Mode, k.Dark)) << what;
        EXPECT_EQ(b.Pixel(1, 1), QX_GetBackColor(nullptr, item->BackgroundColor, k.Mode, k.Dark)) << what;
    }
}

TEST(ShapeItem, SelectionBackgroundOnlyWhenOpaque)
{
    for (TQXOpacity selOpacity : {100000, 50000}) {
        TItemCanvas c;
        c.Style->SetSelOpacity(selOpacity);
        auto item = NewItem(nullptr);
        item->BackgroundColor = 0xFFFF0000;
        // The corner lies outside the circle, so it shows either the item's background or the
        // selection colour. An opaque selection replaces the background; with a translucent one
        // the background stays as it is.
        const fw::TAlphaColor corner = c.Paint(*item, qxcmColor, {qxidsSelected}).Pixel(1, 1);
        EXPECT_EQ(corner == 0xFFFF0000, selOpacity < 100000) << selOpacity;
        EXPECT_EQ(corner == c.Style->GetSelectionColor(false, true), selOpacity == 100000) << selOpacity;
    }
}

TEST(ShapeItem, PictureSizeAndRoundCircles)
{
    auto doc = MakeTestDocument();
    auto item = NewItem(doc.get());
    // The picture is 2 pixels larger than the item in both directions: 48 gives 50 here, and 100
    // gives 102 below.
    auto picture = item->GetBitmap(doc->GetQXStyle(), 0, false, 96, nullptr, doc.get());
    EXPECT_EQ(picture->Width(), 50);
    EXPECT_EQ(picture->Height(), 50);

    // A circle in a 100 × 50 item is round in its picture too.
    item->Width = 100;
    item->Height = 50;
    item->LineWidth = 0;
    picture = item->GetBitmap(doc->GetQXStyle(), 0, false, 96, nullptr, doc.get());
    ASSERT_EQ(picture->Width(), 102);
    const fw::TBitmap& bitmap = picture->Bitmap();
    // The circle has a diameter of 50 around column 51 and so spans about 26 to 76; columns 20 and
    // 81 lie beyond it. They are 0, fully transparent, because the item has no background colour.
    EXPECT_EQ(fw::TAlphaColor(bitmap.Pixel(51, 26)), 0xFF638EC6u);
    EXPECT_EQ(bitmap.Pixel(20, 26), 0u) << "left of the centred circle";
    EXPECT_EQ(bitmap.Pixel(81, 26), 0u) << "right of it";

    // The picture of a huge item is bounded; the item keeps its size.
    item->Width = 2'000'000'000;
    picture = item->GetBitmap(doc->GetQXStyle(), 0, false, 96, nullptr, doc.get());
    EXPECT_EQ(picture->Width(), TQXShapeItemInfo::MaxBitmapSide);
    EXPECT_EQ(item->Width, 2'000'000'000);
}

// In a viewer ----------------------------------------------------------------------------------------

class ShapeItemInViewer : public folian::testing::ViewerTest {
protected:
    ShapeItemInViewer()
    {
        tabulon::QXReportStartup();
        Viewer->SetStyle(Style.get());
    }

    TQXShapeItemInfo* Add(fw::Owned<TQXShapeItemInfo> item)
    {
        // The pointer is taken before the move, which leaves the argument empty. It is valid as
        // long as the viewer keeps the item.
        TQXShapeItemInfo* raw = item.get();
        Viewer->AddItem(u"", std::move(item));
        return raw;
    }

    std::string Saved(const std::function<bool(fw::TStream&)>& save)
    {
        fw::TMemoryStream stream;
        EXPECT_TRUE(save(stream));
        // The size is passed along because the exports may be binary: a zero byte must not end the
        // string.
        return std::string(reinterpret_cast<const char*>(stream.Memory()), std::size_t(stream.Size()));
    }
};

TEST_F(ShapeItemInViewer, StoredDocumentsBringTheItemBack)
{
    auto item = NewItem(Viewer->QXData());
    item->Color = 0x80FF0000;
    item->ShapeProperties()->SetStartAngle(12.346);
    item->ShapeProperties()->SetShape(qxrshStar);
    item->VAlign = qxvaAbsMiddle;
    Add(std::move(item));
    const std::string bytes = Saved([&](fw::TStream& s) { return Viewer->SaveQXFToStream(s, false); });
    // The viewer is emptied first, so the item found afterwards can only come from the stored
    // bytes.
    Viewer->Clear();
    fw::TByteViewStream in(bytes);
    ASSERT_TRUE(Viewer->LoadQXFFromStream(in));
    ASSERT_EQ(Viewer->QXData()->GetItemCount(), 1);
    auto* loaded = dynamic_cast<TQXShapeItemInfo*>(Viewer->GetItem(0));
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(loaded->Color, 0x80FF0000u);
    EXPECT_DOUBLE_EQ(loaded->ShapeProperties()->StartAngle(), 12.35);
    EXPECT_EQ(loaded->ShapeProperties()->Shape(), qxrshStar);
    EXPECT_EQ(loaded->VAlign, qxvaAbsMiddle);
}

TEST_F(ShapeItemInViewer, PaintedInItsBoxAndCustomShapesComeFromTheDocument)
{
    auto item = NewItem(Viewer->QXData());
    item->ShapeProperties()->SetShape(qxrshCustom);
    item->ShapeProperties()->SetCustomShapeName(u"top half");
    item->LineWidth = 0;
    item->Color = 0xFF0000FF;
    item->Width = 100;
    item->Height = 100;
    item->Spacing = 0;
    Add(std::move(item));
    Viewer->Format();
    // Rendered while the document has no path named "top half", which makes the item fall back to
    // an ellipse. The order matters: this picture is the one that the later rendering is compared
    // with.
    fw::TBitmap ellipse = Render();
    TQXSVGPathCollectionItem* path = GetSVGPathDocObject(Viewer, true)->Paths()->Add();
    path->Name = u"top half";
    path->Path = u"M0 0 L10 0 L10 5 L0 5 Z";
    path->ViewBox()->SetValues(0, 0, 10, 10);
    // Repainting is enough and no new Format is called: the path is looked up by name when the
    // item is painted, and it does not change the item's size.
    Viewer->Repaint();
    fw::TBitmap half = Render();

    // Find the item's box: the first blue pixel of each picture.
    auto firstBlue = [](const fw::TBitmap& b) {
        // Rows are searched from the top and each from the left. For the path with its square
        // corner the first hit is therefore the top left corner of the box, whereas for an ellipse
        // it would be somewhere in the middle of the top edge. That is why the position comes from
        // the second picture and serves for both.
        for (int y = 0; y < b.Height(); ++y)
            for (int x = 0; x < b.Width(); ++x)
                if (b.Pixel(x, y) == 0xFF0000FF)
                    return std::pair{x, y};
        return std::pair{-1, -1};
    };
    const auto [hx, hy] = firstBlue(half);
    ASSERT_GE(hx, 0);
    // The box is 100 high and the path fills its upper 50 rows, so row 75 must show the same
    // background as the viewer's corner pixel.
    EXPECT_EQ(half.Pixel(hx + 2, hy + 75), ellipse.Pixel(0, 0)) << "the lower half stays empty";
    EXPECT_EQ(half.Pixel(hx + 2, hy + 2), 0xFF0000FFu) << "the square corner of the path";
    EXPECT_NE(ellipse.Pixel(hx + 2, hy + 2), 0xFF0000FFu) << "an ellipse has no corner there";
}

TEST_F(ShapeItemInViewer, ExportedAsPicturesOfTheirSize)
{
    auto item = NewItem(Viewer->QXData());
    item->BorderWidth = 1;
    item->BorderColor = 0xFF000000;
    Add(std::move(item));

    const std::string rtf = Saved([&](fw::TStream& s) { return Viewer->SaveRTFToStream(s, false); });
    // The border is written as a character border, 1 pixel being 15 twips, and is not part of the
    // picture, which keeps the 50 pixels it has without one.
    EXPECT_NE(rtf.find("{\\chbrdr\\brdrs\\brdrw15\\brdrcf"), std::string::npos) << rtf;
    EXPECT_NE(rtf.find("\\picw50\\pich50"), std::string::npos) << rtf;
    dynamic_cast<TQXShapeItemInfo&>(*Viewer->GetItem(0)).Hidden = true;
    const std::string hidden = Saved([&](fw::TStream& s) { return Viewer->SaveRTFToStream(s, false); });
    // The hidden attribute has to enclose the border group as well, or the frame would remain
    // visible around nothing.
    EXPECT_NE(hidden.find("{\\v{\\chbrdr"), std::string::npos) << hidden;
    dynamic_cast<TQXShapeItemInfo&>(*Viewer->GetItem(0)).Hidden = false;

    auto* shape = dynamic_cast<TQXShapeItemInfo*>(Viewer->GetItem(0));
    // The saving data needs a packer to refer to, so an archive in memory is opened just for this
    // call.
    fw::TMemoryStream zipped;
    TQXZipPacker zip;
    zip.CreateZipInStream(zipped);
    TQXDocXSavingData saving(zip);
    // Word measures borders in eighths of a point: 1 pixel at 96 per inch is 0.75 points, which
    // gives 6.
    EXPECT_EQ(std::string(shape->GetAdditionalOOXMLRunProperties(Viewer->QXData(), 0, saving)),
        "<w:bdr w:val=\"single\" w:sz=\"6\" w:space=\"0\" w:color=\"auto\"/>");
    const std::string docx = Saved([&](fw::TStream& s) { return Viewer->SaveDocXToStream(s, false); });
    // A zip archive keeps its file names uncompressed, so the name of the picture can be searched
    // for in the raw bytes.
    EXPECT_NE(docx.find("word/media/img1.png"), std::string::npos) << docx.size();

    Viewer->SetHTMLSaveProperties(nullptr);
    const std::string html = Saved([&](fw::TStream& s) {
        return Viewer->SaveHTMLToStreamEx(s, u"", u"", u"", u"", u"", u"", {qxsoInlineImages});
    });
    EXPECT_NE(html.find("src=\"data:image/png;base64,"), std::string::npos) << html;
}

} // namespace
