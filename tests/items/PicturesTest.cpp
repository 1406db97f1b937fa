// Picture items: sizes, copying and shared pictures, the native-format record, thumbnails and painting.

#include "FormattedFixture.h"
#include "RecordFixture.h"

#include "document/QxfFixture.h"
#include "framework/drawing/fwBitmap.h"
#include "graphics/fmxQXGrCache.h"
#include "graphics/fmxQXGrInFM.h"
#include "graphics/fmxQXThumbCache.h"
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

constexpr fw::TAlphaColor red = 0xFFFF0000;
constexpr fw::TAlphaColor blue = 0xFF0000FF;

// The bitmap moves into the graphic, so the caller owns one object that holds both. Each call
// builds a separate picture, which lets tests tell a copied picture from a shared one by comparing
// pointers.
fw::Owned<TQXGraphicFM> Picture(int width, int height, fw::TAlphaColor color = red)
{
    auto bitmap = std::make_unique<fw::TBitmap>(width, height);
    bitmap->Clear(color);
    return fw::Make<TQXRasterGraphicFM>(std::move(bitmap));
}

TEST(PictureItem, KindsAndCapabilities)
{
    // Both items start without data and without a picture, so the checks before SetImage see the
    // empty state: neither valid nor resizable.
    auto plain = CreateFolianItem(qxikPicture, nullptr);
    auto hot = CreateFolianItem(qxikHotPicture, nullptr);
    ASSERT_TRUE(dynamic_cast<TQXGraphicItemInfo*>(plain.get()));
    ASSERT_TRUE(dynamic_cast<TQXHotGraphicItemInfo*>(hot.get()));
    EXPECT_FALSE(plain->GetBoolValue(qxbpValid)); // no picture yet
    EXPECT_FALSE(plain->GetBoolValue(qxbpResizable));
    // The static_cast relies on the dynamic_cast asserted above, which has already established the
    // class.
    static_cast<TQXGraphicItemInfo&>(*plain).SetImage(Picture(4, 4), nullptr);
    EXPECT_TRUE(plain->GetBoolValue(qxbpValid));
    EXPECT_TRUE(plain->GetBoolValue(qxbpResizable));
    EXPECT_FALSE(plain->GetBoolValueEx(qxbpPrintToBMP, nullptr));
    EXPECT_FALSE(plain->GetBoolValueEx(qxbpJump, nullptr));
    for (TQXItemBoolPropertyEx prop : {qxbpJump, qxbpAllowsFocus, qxbpXORFocus})
        EXPECT_TRUE(hot->GetBoolValueEx(prop, nullptr)) << prop;

    auto doc = fw::Make<TestFormattedDocument>();
    doc->FFirstJumpNo = 10;
    // The document adds its first jump number to the item's own: 10 + 3 = 13. The plain item is
    // executed as well and must add nothing, which is why the whole vector is compared with a
    // single 13.
    hot->JumpID = 3;
    hot->Execute(doc.get());
    plain->Execute(doc.get());
    EXPECT_EQ(doc->Jumps, std::vector<int>{13});
}

TEST(PictureItem, SizesFollowThePictureOrTheRequestedSize)
{
    auto doc = MakeTestDocument();
    TQXStyle* style = doc->GetQXStyle();
    // The picture is 40 by 30 and no size is requested, so the image measures follow it. The full
    // width adds three pixels on each side, 40 + 2 * 3 = 46, and the height likewise gives 30 + 6
    // = 36.
    auto item = fw::Make<TQXGraphicItemInfo>(doc.get(), Picture(40, 30), qxvaBaseline);
    item->BorderWidth = 2; // with spacing 1: three pixels on each side
    EXPECT_EQ(item->GetImageWidth(style, 96), 40);
    EXPECT_EQ(item->GetImageHeight(style, 192), 60); // twice the resolution, twice the pixels
    EXPECT_FLOAT_EQ(item->GetWidth(style, 96, 1), 46);
    EXPECT_FLOAT_EQ(item->GetHeight(style, 96, 1), 36);
    EXPECT_FLOAT_EQ(item->GetMinWidth(nullptr, nullptr, doc.get()), 46); // at 100 % zoom
    // Width and height are overridden independently. With 20 requested, the full width becomes 20
    // + 6 = 26 while the height still comes from the picture.
    item->ImageWidth = 20;
    EXPECT_EQ(item->GetImageWidth(style, 96), 20);
    EXPECT_EQ(item->GetImageHeight(style, 96), 30); // only the width was asked for
    EXPECT_FLOAT_EQ(item->GetWidthEx(style, nullptr, 96, 1), 26);
}

TEST(PictureItem, CopiesKeepEveryFieldAndSharedPicturesStayTheirOwners)
{
    // The values set here are chosen to be told from those of the fresh item that receives them; a
    // field left out of Assign would show up as a mismatch below.
    auto source = fw::Make<TQXGraphicItemInfo>(nullptr, Picture(8, 6), qxvaMiddle);
    source->Interval = 7;
    source->Alt = u"a cat";
    source->ImageFileName = u"cat.png";
    source->ImageWidth = 5;
    source->NoHTMLImageSize = true;
    source->SetSmoothScaling(false, nullptr);
    source->SetExtraIntProperty(qxepResizable, 0);
    auto copy = fw::Make<TQXGraphicItemInfo>(nullptr);
    copy->Assign(source.get());
    EXPECT_EQ(copy->Interval, 7);
    EXPECT_EQ(copy->Alt, u"a cat");
    EXPECT_EQ(copy->ImageFileName, u"cat.png");
    EXPECT_EQ(copy->ImageWidth, 5);
    EXPECT_TRUE(copy->NoHTMLImageSize);
    EXPECT_FALSE(copy->SmoothScaling());
    EXPECT_FALSE(copy->Resizable());
    EXPECT_EQ(copy->VAlign, qxvaMiddle);
    ASSERT_TRUE(copy->GetImage());
    EXPECT_NE(copy->GetImage(), source->GetImage()); // a picture of its own
    EXPECT_EQ(copy->GetImage()->Width(), 8);

    // A shared picture is referred to, never freed, by the items that show it.
    fw::Owned<TQXGraphicFM> owned = Picture(3, 3);
    // The picture is owned by the test and has to outlive both items. SetSharedImage stores only a
    // reference, and Assign passes the same pointer on instead of cloning the picture.
    auto shared = fw::Make<TQXGraphicItemInfo>(nullptr);
    shared->SetSharedImage(owned.get(), nullptr);
    EXPECT_TRUE(shared->GetShared());
    auto sharedCopy = fw::Make<TQXGraphicItemInfo>(nullptr);
    sharedCopy->Assign(shared.get());
    EXPECT_EQ(sharedCopy->GetImage(), owned.get());
    // Both items go before the picture is read again. Had either of them freed it, the width check
    // would touch a dead object.
    shared.reset();
    sharedCopy.reset();
    EXPECT_EQ(owned->Width(), 3);

    // "shared" from a file on a picture the item read itself leaves the item its owner.
    auto fromFile = fw::Make<TQXGraphicItemInfo>(nullptr, Picture(2, 2), qxvaBaseline);
    // The flag can be set and read back although the item still owns its picture, so "shared"
    // alone does not tell who frees it.
    EXPECT_TRUE(fromFile->SetExtraIntProperty(qxepShared, 1));
    int value = 0;
    EXPECT_TRUE(fromFile->GetExtraIntProperty(qxepShared, value));
    EXPECT_EQ(value, 1);
    // A copy of it cannot refer to a picture that goes with its item: it gets its own.
    auto fileCopy = fw::Make<TQXGraphicItemInfo>(nullptr);
    fileCopy->Assign(fromFile.get());
    EXPECT_TRUE(fileCopy->GetShared());
    ASSERT_TRUE(fileCopy->GetImage());
    EXPECT_NE(fileCopy->GetImage(), fromFile->GetImage());
    // The original goes first, taking its picture along; the copy must still report a width of 2
    // from its own picture.
    fromFile.reset();
    EXPECT_EQ(fileCopy->GetImage()->Width(), 2);
}

/// A picture item with every property away from its default.
fw::Owned<TQXGraphicItemInfo> DressedPicture(TCustomQXData* qxData, int kind)
{
    // The factory's item serves only to name the class that belongs to the kind. The item returned
    // is created from that class, so one helper dresses plain and hot pictures alike.
    auto item
        = fw::ClassRef<TQXGraphicItemInfo>::Cast(QXItemFactory().CreateItem(kind, qxData)->ClassType()).Create(qxData);
    // The picture's 12 by 9 differs from the requested 24 by 18, so a reader that confused the two
    // sizes would be caught in ExpectDressed.
    item->SetImage(Picture(12, 9, blue), qxData);
    item->VAlign = qxvaRight;
    item->ImageWidth = 24;
    item->ImageHeight = 18;
    item->Interval = 5;
    item->NoHTMLImageSize = true;
    item->Alt = u"alt text";
    item->ImageFileName = u"pic.png";
    item->Spacing = 3;
    item->SetExtraIntProperty(qxepMinHeightOnPage, 40);
    item->SetExtraIntProperty(qxepResizable, 0);
    item->SetSmoothScaling(false, qxData);
    return item;
}

void ExpectDressed(TQXGraphicItemInfo& item)
{
    EXPECT_EQ(item.VAlign, qxvaRight);
    EXPECT_EQ(item.ImageWidth, 24);
    EXPECT_EQ(item.ImageHeight, 18);
    EXPECT_EQ(item.Interval, 5);
    EXPECT_TRUE(item.NoHTMLImageSize);
    EXPECT_EQ(item.Alt, u"alt text");
    EXPECT_EQ(item.ImageFileName, u"pic.png");
    EXPECT_EQ(item.Spacing, 3);
    // Starts at zero so that a property the item does not fill in fails the comparison with 40.
    int minHeight = 0;
    item.GetExtraIntProperty(qxepMinHeightOnPage, minHeight);
    EXPECT_EQ(minHeight, 40);
    EXPECT_FALSE(item.Resizable());
    EXPECT_FALSE(item.SmoothScaling());
    // In a helper a failed ASSERT returns from the helper alone; it guards the two size checks
    // below against a null picture, and the calling test carries on.
    ASSERT_TRUE(item.GetImage());
    EXPECT_EQ(item.GetImage()->Width(), 12);
    EXPECT_EQ(item.GetImage()->Height(), 9);
}

TEST(PictureItem, RecordsRoundTripInTextBinaryAndWithoutBody)
{
    struct Case {
        int Kind;
        TQXFOptions Options;
        int ReadType;
    };
    // The options decide the read type: 0 is a body in text, 2 a binary body, and 1 a record
    // without any picture body.
    const Case cases[] = {
        {qxikPicture, {qxfoSavePicturesBody}, 0},
        {qxikPicture, {qxfoSavePicturesBody, qxfoSaveBinary}, 2},
        {qxikHotPicture, {qxfoSavePicturesBody, qxfoSaveBinary}, 2},
        {qxikHotPicture, {}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.ReadType);
        auto doc = MakeTestDocument();
        doc->RootProperties->QXFOptions = c.Options;
        auto item = DressedPicture(doc.get(), c.Kind);
        QXFRecord record = SaveRecord(*item, doc.get(), u"photo");
        EXPECT_EQ(record.ReadType, c.ReadType);
        // The first header field is the item's kind. The blank after -3 is part of the comparison,
        // so a longer number starting with the same digits does not match.
        EXPECT_EQ(record.Header.substr(0, 3), c.Kind == qxikPicture ? "-3 " : "-10");
        EXPECT_EQ(record.Tail, "6"); // the vertical alignment
        EXPECT_EQ(record.Lines[0], "photo");
        // A record without a body has the name line plus the extra properties. With a body two
        // more entries follow, the picture's kind and its data, hence 3 instead of 1.
        EXPECT_EQ(record.LineCount, item->GetQXFExtraPropertyCount() + (c.ReadType == 1 ? 1 : 3));
        if (c.ReadType != 1) {
            EXPECT_EQ(record.Lines[1], "bmp"); // the kind it is written in
        }

        // Without a body the host gives the picture by the item's name.
        TQXUnicodeString asked;
        // The name is kept in a variable that starts empty, so it also shows when the host was not
        // needed: for read types 0 and 2 it must still be empty after reading.
        doc->Events.OnQXFPictureNeeded = [&](fw::TObject*, const TQXUnicodeString& name, TCustomQXItemInfo*, int, int,
                                             fw::Owned<TQXGraphicFM>& picture) {
            asked = name;
            // The same 12 by 9 as in DressedPicture, so ExpectDressed holds for the record without
            // a body too.
            picture = Picture(12, 9);
        };
        // Created from the saved item's class, so a hot picture is read back into a hot picture
        // and its style number can be compared with the kind.
        auto reread = fw::ClassRef<TQXGraphicItemInfo>::Cast(item->ClassType()).Create(doc.get());
        TQXUnicodeString name;
        ASSERT_TRUE(ReadRecord(*reread, doc.get(), record, name));
        EXPECT_EQ(name, u"photo");
        EXPECT_EQ(asked, c.ReadType == 1 ? u"photo" : u"");
        ExpectDressed(*reread);
        EXPECT_EQ(reread->StyleNo, c.Kind);
    }
}

TEST(PictureItem, UnreadablePictureBecomesTheInvalidPicture)
{
    // The option decides only whether the read succeeds. In both passes the two warnings are
    // raised and the item ends up showing the style's invalid picture.
    for (bool ignore : {false, true}) {
        auto doc = MakeTestDocument();
        doc->RootProperties->QXFOptions = {qxfoSavePicturesBody};
        if (ignore)
            doc->RootProperties->QXFOptions += qxfoIgnoreUnknownPicFmt;
        auto item = fw::Make<TQXGraphicItemInfo>(doc.get(), Picture(5, 5), qxvaBaseline);
        QXFRecord record = SaveRecord(*item, doc.get(), u"x");
        // Saved as text with a body, the record has its picture data in the last line, so
        // replacing that line leaves name, kind and properties intact.
        record.Lines.back() = "0011223344"; // hexadecimal text, but no picture
        auto reread = fw::Make<TQXGraphicItemInfo>(doc.get());
        TQXUnicodeString name;
        EXPECT_EQ(ReadRecord(*reread, doc.get(), record, name), ignore);
        EXPECT_TRUE(doc->RootProperties->QXFWarnings.Has(qxfwInvalidPicture));
        EXPECT_TRUE(doc->RootProperties->QXFWarnings.Has(qxfwUnknownPicFmt));
        TQXGraphicFM* invalid = doc->Style->InvalidPicture()->Graphic();
        ASSERT_TRUE(invalid);
        ASSERT_TRUE(reread->GetImage());
        EXPECT_EQ(reread->GetImage()->Width(), invalid->Width());
    }
}

/// A picture item painted at (5, 0) on a bitmap, in a formatted document.
struct PaintedPicture {
    explicit PaintedPicture(
        TQXGraphicItemInfo& item, TQXItemDrawStates state = {qxidsUseWordPainters}, IQXPaginexInterface* host = nullptr)
        : Bitmap(60, 60)
    {
        // The host has to be in place before painting, because its scale factor influences the
        // thumbnail made there.
        Doc->Host = host;
        Paint(item, state);
    }
    /// Paints the item again in the same document.
    void Paint(TQXGraphicItemInfo& item, TQXItemDrawStates state = {qxidsUseWordPainters})
    {
        // Wiping the bitmap keeps pixels of an earlier paint from satisfying the checks on a later
        // one.
        Bitmap.Clear(fw::claWhite);
        TQXStyle* style = Doc->GetQXStyle();
        // The list is emptied so that index 0 below is the line just added, measured from the
        // item's present size. This matters when an item is resized between two paints.
        Doc->DrawItems.Clear();
        Doc->DrawItems.Add(
            fw::Make<TQXDrawLineInfo>(5, 0, item.GetWidth(style, 96, 1), item.GetHeight(style, 96, 1), 0, true));
        TQXFMXGraphicInterface gi;
        auto canvas = gi.InitDrawing(&Bitmap.Canvas(), true);
        item.Paint(5, 0, *canvas, state, Doc->DrawItems[0], Doc.get(), false, false);
        // The canvas obtained from InitDrawing is handed back here, before a test reads pixels
        // from the bitmap.
        gi.DoneDrawing(std::move(canvas), true);
    }
    TQXThumbnailCache& Cache() { return *Doc->RootProperties->GetThumbnailCache(); }

    // Members are initialised in the order they are declared, before the constructor body, so the
    // body can already paint with both. The document, and with it the thumbnail cache, lives as
    // long as this object.
    fw::Owned<TestFormattedDocument> Doc = fw::Make<TestFormattedDocument>();
    fw::TBitmap Bitmap;
};

TEST(PictureItem, ReducedPicturesAreDrawnFromAThumbnail)
{
    // A 400 by 300 picture is shown at 40 by 30. Painted at (5, 0) with a spacing of 1, it starts
    // at pixel (6, 1) and covers columns 6 to 45, so column 6 + 40 is white again.
    auto item = fw::Make<TQXGraphicItemInfo>(nullptr, Picture(400, 300, blue), qxvaBaseline);
    item->ImageWidth = 40;
    item->ImageHeight = 30;
    {
        PaintedPicture painted(*item);
        ASSERT_TRUE(item->HasThumbnail());
        EXPECT_EQ(item->ImageCopy()->Width(), 40);
        EXPECT_EQ(painted.Cache().IndexOf(item.get()), 0);
        EXPECT_EQ(painted.Bitmap.Pixel(5, 0), fw::claWhite); // the spacing
        EXPECT_EQ(painted.Bitmap.Pixel(6, 1), blue);
        EXPECT_EQ(painted.Bitmap.Pixel(6 + 20, 1 + 15), blue);
        EXPECT_EQ(painted.Bitmap.Pixel(6 + 40, 1 + 15), fw::claWhite);

        // Painted in another viewer's document, the item moves to that document's cache.
        {
            PaintedPicture elsewhere(*item);
            EXPECT_EQ(elsewhere.Cache().IndexOf(item.get()), 0);
            EXPECT_EQ(painted.Cache().IndexOf(item.get()), -1);
        }

        // Freed while listed, the item leaves the cache.
        auto copy = fw::Make<TQXGraphicItemInfo>(nullptr);
        copy->Assign(item.get());
        PaintedPicture again(*copy);
        // The cache belongs to the document, not to the item, so this pointer stays valid after
        // the copy is freed.
        auto* cache = &again.Cache();
        EXPECT_EQ(cache->Count(), 1);
        copy.reset();
        EXPECT_EQ(cache->Count(), 0);
        // The item left this cache when it was painted elsewhere, so the count is zero here. The
        // item itself lives on and is painted again at the end of the test.
        item->FreeThumbnail(painted.Doc.get());
        EXPECT_EQ(painted.Cache().Count(), 0);
    }
    {
        // Shown at its own size again, the picture drops its thumbnail and leaves the cache.
        auto resized = fw::Make<TQXGraphicItemInfo>(nullptr, Picture(40, 30, blue), qxvaBaseline);
        resized->ImageWidth = 20;
        resized->ImageHeight = 15;
        PaintedPicture painted(*resized);
        ASSERT_TRUE(resized->HasThumbnail());
        EXPECT_EQ(painted.Cache().Count(), 1);
        // Zero means that no size is requested, so the item returns to the picture's own 40 by 30.
        resized->ImageWidth = 0;
        resized->ImageHeight = 0;
        // Painting in the same document is what lets the cache entry made before be dropped. The
        // pixel checked afterwards lies outside the earlier 20 by 15 area, so it is blue only at
        // full size.
        painted.Paint(*resized);
        EXPECT_FALSE(resized->HasThumbnail());
        EXPECT_EQ(painted.Cache().Count(), 0);
        EXPECT_EQ(painted.Bitmap.Pixel(6 + 39, 1 + 29), blue);
    }
    {
        // A page-layout host's scale sets the size of the thumbnail.
        struct Zoomed final : IQXPaginexInterface {
            // At half scale the 40 by 30 picture gets a thumbnail of 20 by 15, yet it still fills
            // 40 by 30 on the bitmap, as the pixel in its far corner shows.
            float GetScaleFactor() override { return 0.5f; }
        } zoomed;
        auto shown = fw::Make<TQXGraphicItemInfo>(nullptr, Picture(400, 300, blue), qxvaBaseline);
        shown->ImageWidth = 40;
        shown->ImageHeight = 30;
        PaintedPicture onHost(*shown, {qxidsUseWordPainters}, &zoomed);
        ASSERT_TRUE(shown->HasThumbnail());
        EXPECT_EQ(shown->ImageCopy()->Width(), 20);
        EXPECT_EQ(shown->ImageCopy()->Height(), 15);
        EXPECT_EQ(onHost.Bitmap.Pixel(6 + 39, 1 + 29), blue);
    }

    // At its own size, without smoothing or in print no thumbnail is made.
    auto ownSize = fw::Make<TQXGraphicItemInfo>(nullptr, Picture(40, 30), qxvaBaseline);
    PaintedPicture own(*ownSize);
    EXPECT_FALSE(ownSize->HasThumbnail());
    EXPECT_EQ(own.Bitmap.Pixel(6 + 39, 1 + 29), red);
    // The item still reduces 400 by 300 to 40 by 30, so switching smoothing off is the only reason
    // for having no thumbnail. The picture must appear at the reduced size regardless.
    item->SetSmoothScaling(false, nullptr);
    PaintedPicture fast(*item);
    EXPECT_FALSE(item->HasThumbnail());
    EXPECT_EQ(fast.Bitmap.Pixel(6 + 20, 1 + 15), blue);
    // Smoothing is switched on again so that the print state alone accounts for the missing
    // thumbnail in the last check.
    item->SetSmoothScaling(true, nullptr);
    PaintedPicture printed(*item, {qxidsUseWordPainters, qxidsPrint});
    EXPECT_FALSE(item->HasThumbnail());
}

} // namespace
} // namespace folian

namespace folian {
namespace {

TEST(PictureItem, DocumentsOfPicturesAndBulletsRoundTripInTextAndBinary)
{
    for (bool binary : {false, true}) {
        SCOPED_TRACE(binary);
        auto doc = MakeTestDocument();
        auto list = fw::Make<fw::TImageList>();
        // The handler below finds the list by this tag and answers any other tag with null, so a
        // wrong tag in the loaded data would leave the bullet without its list.
        list->Tag = 3;
        // Two images make index 1, used by both the bullet and the hotspot, a valid one.
        list->Add(fw::TBitmap(16, 16));
        list->Add(fw::TBitmap(16, 16));
        doc->Events.OnQXFImageListNeeded
            = [&](fw::TObject*, int tag, fw::TImageList*& imageList) { imageList = tag == 3 ? list.get() : nullptr; };
        testing::SetBinary(*doc, binary);
        auto hotspot = fw::Make<TQXHotspotItemInfo>(doc.get(), 0, 1, list.get(), qxvaMiddle, 10, 12);
        // Set before the item is moved into the builder, after which this pointer no longer holds
        // it.
        hotspot->Alt = u"go";
        testing::DocBuilder(*doc)
            .Para()
            .Text(u"a")
            .Item(DressedPicture(doc.get(), qxikPicture), u"one")
            .Item(DressedPicture(doc.get(), qxikHotPicture), u"two")
            .Para()
            .Item(fw::Make<TQXBulletItemInfo>(doc.get(), 1, list.get(), qxvaRight, 0, 0), u"dot")
            .Item(std::move(hotspot), u"hot");
        std::string bytes = testing::SaveBytes(*doc);
        ASSERT_NE(bytes, "<failed>");

        auto loaded = MakeTestDocument();
        // The loading document needs the handler as well; it returns the same list object, which
        // allows the pointer comparison on the bullet.
        loaded->Events.OnQXFImageListNeeded = doc->Events.OnQXFImageListNeeded;
        ASSERT_TRUE(testing::LoadBytes(*loaded, bytes));
        // Compares the descriptions of both documents as a whole; the checks below then look at
        // single fields of the loaded items.
        EXPECT_EQ(testing::Describe(*loaded), testing::Describe(*doc));
        // The text is item 0, the two pictures are 1 and 2, the bullet is 3 and the hotspot 4. The
        // assertion stops the test before an index could miss.
        ASSERT_EQ(loaded->Items()->Count(), 5);
        for (int i : {1, 2})
            ExpectDressed(dynamic_cast<TQXGraphicItemInfo&>(*loaded->Items()->GetObject(i)));
        // A cast to a reference throws when the class is wrong, so an item loaded as another kind
        // fails the test here.
        auto& bullet = dynamic_cast<TQXBulletItemInfo&>(*loaded->Items()->GetObject(3));
        EXPECT_EQ(bullet.ImageList(), list.get());
        EXPECT_EQ(bullet.ImageIndex, 1);
        EXPECT_EQ(bullet.VAlign, qxvaRight);
        auto& hot = dynamic_cast<TQXHotspotItemInfo&>(*loaded->Items()->GetObject(4));
        EXPECT_EQ(hot.HotImageIndex, 1);
        EXPECT_EQ(hot.VAlign, qxvaMiddle);
        EXPECT_EQ(hot.Alt, u"go");
        EXPECT_EQ(hot.ImageHeight, 12);
    }
}

} // namespace
} // namespace folian
