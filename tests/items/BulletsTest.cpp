// Bullets and hotspots: sizes from the image list, copying, the link to the list, the native-format
// record and painting of the hot image.

#include "FormattedFixture.h"
#include "RecordFixture.h"

#include "framework/drawing/fwBitmap.h"
#include "framework/drawing/fwImageList.h"
#include "graphics/fmxQXGrInFM.h"
#include "items/fmxQXItem.List.h"
#include "items/fmxQXItem.Pictures.h"
#include "support/DocBuilder.h"

#include <gtest/gtest.h>

namespace folian {
namespace {

using testing::MakeTestDocument;
using testing::QXFRecord;
using testing::ReadRecord;
using testing::SaveRecord;
using testing::TestFormattedDocument;

// Opaque colours, so that a painted pixel can be compared for exact equality.
constexpr fw::TAlphaColor red = 0xFFFF0000;
constexpr fw::TAlphaColor blue = 0xFF0000FF;

fw::TBitmap Filled(int size, fw::TAlphaColor color)
{
    fw::TBitmap bitmap(size, size);
    bitmap.Clear(color);
    return bitmap;
}

/// Image 0 red and image 1 blue, each 24 × 24 only.
fw::Owned<fw::TImageList> TwoImages(int tag = 7)
{
    auto list = fw::Make<fw::TImageList>();
    // The tag stands for the list in saved records: it is the first number of the tail, and the
    // reader hands it to the document's event to get the list back.
    list->Tag = tag;
    list->Add(Filled(24, red));
    list->Add(Filled(24, blue));
    return list;
}

TEST(BulletItem, SizeIsTheListsBestSizeForTheRequest)
{
    auto doc = MakeTestDocument();
    TQXStyle* style = doc->GetQXStyle();
    auto list = TwoImages();
    auto bullet = fw::Make<TQXBulletItemInfo>(doc.get(), 0, list.get(), qxvaBaseline, 0, 0);
    EXPECT_EQ(bullet->GetImageWidth(style, 96), 16); // 16 × 16 asked, the 24-pixel image scaled down
    EXPECT_EQ(bullet->GetImageHeight(style, 96), 16);
    // 16 + 2 × 1 = 18.
    EXPECT_FLOAT_EQ(bullet->GetWidth(style, 96, 1), 18); // spacing 1 on each side
    // A request larger than the image doesn't enlarge it: the size stays 24, and the minimum width
    // is 24 + 2 = 26.
    bullet->ImageWidth = 40;
    bullet->ImageHeight = 40;
    EXPECT_EQ(bullet->GetImageWidth(style, 96), 24); // the image's own size fits
    EXPECT_FLOAT_EQ(bullet->GetMinWidth(nullptr, nullptr, doc.get()), 26);
}

TEST(BulletItem, KindsCapabilitiesAndTheLinkToTheList)
{
    // The factory returns the general item type, so the casts below prove which class each kind
    // number yields.
    auto bullet = CreateFolianItem(qxikBullet, nullptr);
    auto hotspot = CreateFolianItem(qxikHotspot, nullptr);
    ASSERT_TRUE(dynamic_cast<TQXBulletItemInfo*>(bullet.get()));
    ASSERT_TRUE(dynamic_cast<TQXHotspotItemInfo*>(hotspot.get()));
    EXPECT_FALSE(bullet->GetBoolValue(qxbpValid)); // no list
    EXPECT_TRUE(bullet->GetBoolValueEx(qxbpImageSizeInDocDPI, nullptr));
    EXPECT_FALSE(bullet->GetBoolValueEx(qxbpJump, nullptr));
    for (TQXItemBoolPropertyEx prop : {qxbpJump, qxbpAllowsFocus, qxbpXORFocus})
        EXPECT_TRUE(hotspot->GetBoolValueEx(prop, nullptr)) << prop;

    auto list = TwoImages();
    auto hot = fw::Make<TQXHotspotItemInfo>(nullptr, 0, 0, list.get(), qxvaBaseline, 0, 0);
    // The item counts as changing under the mouse only while its two image indexes differ. Both
    // start at 0, and property 201 then moves the hot one to 1.
    EXPECT_FALSE(hot->GetBoolValueEx(qxbpHotColdJump, nullptr));
    EXPECT_TRUE(hot->SetExtraIntPropertyEx(201, 1));
    EXPECT_TRUE(hot->GetBoolValueEx(qxbpHotColdJump, nullptr));
    // 200 is the normal image. This has to come after the check above, since both indexes are 1
    // from here on.
    EXPECT_TRUE(hot->SetExtraIntPropertyEx(200, 1));
    EXPECT_EQ(hot->ImageIndex, 1);
    // 201 belongs to hotspots; a plain bullet refuses it.
    EXPECT_FALSE(static_cast<TQXBulletItemInfo&>(*bullet).SetExtraIntPropertyEx(201, 1));

    auto doc = fw::Make<TestFormattedDocument>();
    doc->FFirstJumpNo = 4;
    // The document numbers its jumps from FFirstJumpNo, so the reported number is 4 + 1 = 5.
    hot->JumpID = 1;
    hot->Execute(doc.get());
    EXPECT_EQ(doc->Jumps, std::vector<int>{5});

    // A copy keeps the list, the images and the alternative text; a list that goes leaves no dangling link.
    hot->Alt = u"arrow";
    hot->ImageWidth = 30;
    auto copy = fw::Make<TQXHotspotItemInfo>(nullptr);
    copy->Assign(hot.get());
    EXPECT_EQ(copy->ImageList(), list.get());
    EXPECT_EQ(copy->HotImageIndex, 1);
    EXPECT_EQ(copy->Alt, u"arrow");
    EXPECT_EQ(copy->ImageWidth, 30);
    EXPECT_TRUE(copy->GetBoolValue(qxbpValid));
    // Frees the list while two items still refer to it. The copy must then read null and stop
    // being valid.
    list.reset();
    EXPECT_EQ(copy->ImageList(), nullptr);
    EXPECT_FALSE(copy->GetBoolValue(qxbpValid));
}

TEST(BulletItem, RecordsRoundTripWithTheirAlignment)
{
    for (int kind : {qxikBullet, qxikHotspot}) {
        SCOPED_TRACE(kind);
        auto doc = MakeTestDocument();
        auto list = TwoImages(7);
        int askedTag = -1;
        // The record holds only the tag, so without this handler the reader would have no list to
        // attach.
        doc->Events.OnQXFImageListNeeded = [&](fw::TObject*, int tag, fw::TImageList*& imageList) {
            askedTag = tag;
            imageList = list.get();
        };
        // The item from the factory serves only to learn the class for the kind. That class then
        // creates the instance under test, already typed as a bullet, so one loop body covers both
        // kinds.
        auto item = fw::ClassRef<TQXBulletItemInfo>::Cast(QXItemFactory().CreateItem(kind, doc.get())->ClassType())
                        .Create(doc.get());
        item->SetImageList(list.get());
        item->ImageIndex = 1;
        if (auto* hot = dynamic_cast<TQXHotspotItemInfo*>(item.get()))
            hot->HotImageIndex = 0;
        item->VAlign = qxvaMiddle;
        item->Alt = u"dot";
        item->NoHTMLImageSize = true;
        item->ImageWidth = 20;
        item->BorderWidth = 2;
        QXFRecord record = SaveRecord(*item, doc.get(), u"b");
        // The tail is the list's tag and the image index; a hotspot adds its hot index as a third
        // number.
        EXPECT_EQ(record.Tail, kind == qxikBullet ? "7 1" : "7 1 0");
        EXPECT_EQ(record.ReadType, 0);
        EXPECT_EQ(record.Lines[1], "valign=1"); // hotspots keep their alignment too
        EXPECT_NE(std::find(record.Lines.begin(), record.Lines.end(), "alt=dot"), record.Lines.end());
        EXPECT_NE(std::find(record.Lines.begin(), record.Lines.end(), "height=0"), record.Lines.end());

        // Starts without a list or any settings, so what is checked below comes from the record
        // and the event.
        auto reread = fw::ClassRef<TQXBulletItemInfo>::Cast(item->ClassType()).Create(doc.get());
        TQXUnicodeString name;
        ASSERT_TRUE(ReadRecord(*reread, doc.get(), record, name));
        EXPECT_EQ(askedTag, 7);
        EXPECT_EQ(name, u"b");
        EXPECT_EQ(reread->ImageList(), list.get());
        EXPECT_EQ(reread->ImageIndex, 1);
        // Asked for the hot image, a bullet answers with its normal one.
        EXPECT_EQ(reread->GetImageIndex(true), kind == qxikBullet ? 1 : 0);
        EXPECT_EQ(reread->VAlign, qxvaMiddle);
        EXPECT_EQ(reread->Alt, u"dot");
        EXPECT_TRUE(reread->NoHTMLImageSize);
        EXPECT_EQ(reread->ImageWidth, 20);
        EXPECT_EQ(reread->BorderWidth, 2);
    }
}

TEST(BulletItem, HeaderTails)
{
    // The list has two images, so 0 and 1 are the valid indexes. A larger one makes the read fail
    // unless ConvertToZero is set, in which case it becomes 0: "7 0 9" then gives 0 for both
    // images.
    struct Case {
        int Kind;
        const char* Tail;
        bool ConvertToZero;
        bool Valid;
        int Index;
        int HotIndex;
    };
    const Case cases[] = {
        {qxikHotspot, "7 1", false, true, 1, 1}, // without the hot image: the same image
        {qxikHotspot, "7 0 1", false, true, 0, 1},
        {qxikBullet, "7", false, false, 0, 0}, // both numbers are required
        {qxikBullet, "7 5", false, false, 0, 0}, // beyond the list
        {qxikBullet, "7 5", true, true, 0, 0},
        {qxikHotspot, "7 0 9", true, true, 0, 0},
        {qxikHotspot, "7 0 9", false, false, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Tail);
        auto doc = MakeTestDocument();
        auto list = TwoImages();
        doc->Events.OnQXFImageListNeeded
            = [&](fw::TObject*, int, fw::TImageList*& imageList) { imageList = list.get(); };
        if (c.ConvertToZero)
            doc->RootProperties->QXFOptions += qxfoConvLargeImageIdxToZero;
        auto item = fw::ClassRef<TQXBulletItemInfo>::Cast(QXItemFactory().CreateItem(c.Kind, doc.get())->ClassType())
                        .Create(doc.get());
        const char* p = c.Tail;
        bool assStyleNameUsed = false;
        EXPECT_EQ(item->ReadQXFHeaderTail(p, doc.get(), true, assStyleNameUsed), c.Valid);
        // In this table only the indexes too large for the list end in 5 or 9. The warning is
        // expected for them whether the index is converted or the read fails.
        bool beyond = std::string_view(c.Tail).ends_with("5") || std::string_view(c.Tail).ends_with("9");
        EXPECT_EQ(doc->RootProperties->QXFWarnings.Has(qxfwConvLargeImageIdx), beyond);
        // An item whose read failed has no indexes worth comparing.
        if (!c.Valid)
            continue;
        EXPECT_EQ(item->ImageIndex, c.Index);
        EXPECT_EQ(item->GetImageIndex(true), c.HotIndex);
    }
}

TEST(BulletItem, HotspotShowsItsHotImageUnderTheMouse)
{
    auto list = TwoImages();
    auto hot = fw::Make<TQXHotspotItemInfo>(nullptr, 0, 1, list.get(), qxvaBaseline, 0, 0);
    // Each pass gets a new document and a white bitmap, so nothing painted in the first can
    // satisfy the second.
    for (bool hover : {false, true}) {
        auto doc = fw::Make<TestFormattedDocument>();
        fw::TBitmap bitmap(30, 30);
        bitmap.Clear(fw::claWhite);
        TQXStyle* style = doc->GetQXStyle();
        // Paint takes the item's place from a line entry, so one is made by hand at 0, 0 with the
        // item's own size of 18 × 18.
        doc->DrawItems.Add(
            fw::Make<TQXDrawLineInfo>(0, 0, hot->GetWidth(style, 96, 1), hot->GetHeight(style, 96, 1), 0, true));
        TQXFMXGraphicInterface gi;
        auto canvas = gi.InitDrawing(&bitmap.Canvas(), true);
        TQXItemDrawStates state;
        if (hover)
            state += qxidsHover;
        // Only the hover state in the set selects the hot image; the item itself is the same in
        // both passes.
        hot->Paint(0, 0, *canvas, state, doc->DrawItems[0], doc.get(), false, false);
        gi.DoneDrawing(std::move(canvas), true);
        EXPECT_EQ(bitmap.Pixel(0, 0), fw::claWhite); // the spacing
        // The image covers pixels 1 to 16 in both directions. These two points are its opposite
        // corners, and 0 and 17 fall in the spacing around it.
        EXPECT_EQ(bitmap.Pixel(1, 1), hover ? blue : red);
        EXPECT_EQ(bitmap.Pixel(16, 16), hover ? blue : red);
        EXPECT_EQ(bitmap.Pixel(17, 17), fw::claWhite);
    }
}

} // namespace
} // namespace folian
