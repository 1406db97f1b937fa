// Pictures and controls printed in slices over pages: whether an item may start on a page with some room
// left, and where its slices are cut, with both slices at least the item's minimum height.
#include "items/fmxQXItem.Rect.h"
#include "printing/fmxQXImagePrintInfo.h"
#include "support/DocBuilder.h"

#include <gtest/gtest.h>

namespace folian {
namespace {

/// A content 1000 pixels high without border, printed through a bitmap.
class TallPicture : public TQXRectItemInfo {
    FW_CLASS(TallPicture, TQXRectItemInfo)

public:
    TallPicture(TCustomQXData* data, int minHeightOnPage) : TQXRectItemInfo(data)
    {
        // The constructor sets the base's own fields, and a minimum of 0 makes InitSplit refuse
        // the item, as the second test shows.
        StyleNo = qxikPicture;
        Spacing = 0;
        FMinHeightOnPage = minHeightOnPage;
    }
    bool Floating = false;
    // A fixed height, whatever the style, keeps the slice arithmetic at 1000 pixels.
    int GetImageHeight(TQXStyle*, int) override { return 1000; }
    bool GetBoolValue(TQXItemBoolProperty prop) const override
    {
        // Floating is read when asked, so a test may change it after construction and before the
        // record is used.
        return prop == qxbpFloating ? Floating : TQXRectItemInfo::GetBoolValue(prop);
    }
    bool GetBoolValueEx(TQXItemBoolPropertyEx prop, TQXStyle* style) const override
    {
        return prop == qxbpPrintToBMP || TQXRectItemInfo::GetBoolValueEx(prop, style);
    }
};

struct SplitCase {
    int MinHeight;
    float Room; ///< Device pixels left on the page.
    bool Floating;
    bool CanStart;
    bool Splits;
    int FirstSlice; ///< Screen pixels of the first part after the split.
};

TEST(ImagePrintParts, ATallPictureStartsAndIsCutOnlyWhereBothSlicesReachTheMinimum)
{
    // With a minimum of 100, a room of 1200 holds all 1000 pixels and nothing is cut. A room of
    // 150 leaves 850, so both slices reach the minimum. A room of 80 is too short for the first
    // slice, and 940 would leave a second one of only 60. A floating item may not start in a room
    // of 150, yet SplitAt still cuts it there.
    constexpr SplitCase cases[] = {
        {.MinHeight = 100, .Room = 1200, .Floating = false, .CanStart = true, .Splits = false, .FirstSlice = 1000},
        {.MinHeight = 100, .Room = 150, .Floating = false, .CanStart = true, .Splits = true, .FirstSlice = 150},
        {.MinHeight = 100, .Room = 80, .Floating = false, .CanStart = false, .Splits = false, .FirstSlice = 1000},
        {.MinHeight = 100, .Room = 940, .Floating = false, .CanStart = false, .Splits = false, .FirstSlice = 1000},
        {.MinHeight = 100, .Room = 150, .Floating = true, .CanStart = false, .Splits = true, .FirstSlice = 150},
    };
    auto doc = testing::MakeTestDocument();
    // Equal resolutions for screen and device make one device pixel one screen pixel, so Room can
    // be compared with FirstSlice directly.
    const TQXScreenAndDevice sad{96, 96, 96, 96, 96};
    for (const SplitCase& c : cases) {
        SCOPED_TRACE(c.Room);
        TallPicture item(doc.get(), c.MinHeight);
        item.Floating = c.Floating;
        TQXMultiImagePrintInfo record(&item, doc.get());
        // InitSplit creates the single part that covers the whole picture, and SplitAt needs that
        // part to cut.
        ASSERT_TRUE(record.InitSplit(sad, false, 1));
        ASSERT_EQ(record.PartCount(), 1);
        EXPECT_EQ(record.ImagePart(0)->ImgHeight, 1000);
        EXPECT_EQ(record.CanSplitFirst(c.Room, sad, false, false, false, false, 1), c.CanStart);
        std::unique_ptr<TQXFootnoteRefList> notes;
        float maxHeight = 0;
        // SplitAt is called even where CanSplitFirst refused, so a refused cut must also leave the
        // first part at its full 1000.
        EXPECT_EQ(record.SplitAt(c.Room, sad, false, notes, maxHeight, false, false, 1), c.Splits);
        EXPECT_EQ(record.ImagePart(0)->ImgHeight, c.FirstSlice);
        if (c.Splits) {
            ASSERT_EQ(record.PartCount(), 2);
            // The second part begins where the first ends: after a cut at 150 it has top 150 and
            // height 850, which together make 1000 again.
            EXPECT_EQ(record.ImagePart(1)->ImgTop, c.FirstSlice);
            EXPECT_EQ(record.ImagePart(1)->ImgHeight, 1000 - c.FirstSlice);
            EXPECT_EQ(record.ImagePart(1)->GetSoftPageBreakInfo(), c.FirstSlice);
            EXPECT_FLOAT_EQ(record.ImagePart(1)->Height, float(1000 - c.FirstSlice));
        }
    }
}

TEST(ImagePrintParts, WithoutAMinimumTheItemIsNeverCut)
{
    auto doc = testing::MakeTestDocument();
    const TQXScreenAndDevice sad{96, 96, 96, 96, 96};
    TallPicture item(doc.get(), 0);
    TQXMultiImagePrintInfo record(&item, doc.get());
    EXPECT_FALSE(record.InitSplit(sad, false, 1));
    EXPECT_EQ(record.PartCount(), 0);
    std::unique_ptr<TQXFootnoteRefList> notes;
    float maxHeight = 0;
    // Without a minimum SplitAt answers false even though the record has no part.
    EXPECT_FALSE(record.SplitAt(150, sad, false, notes, maxHeight, false, false, 1));

    TallPicture cut(doc.get(), 100);
    TQXMultiImagePrintInfo empty(&cut, doc.get());
    // This item has a minimum, but InitSplit was not called, so there is no part to cut and
    // SplitAt raises an error instead of answering false.
    EXPECT_THROW(empty.SplitAt(150, sad, false, notes, maxHeight, false, false, 1), EFolianError);
}

} // namespace
} // namespace folian
