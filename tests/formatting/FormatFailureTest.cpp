// A pass that fails part-way gives back what it was lent before the failure propagates.
#include "formatting/FormattedTestData.h"
#include "framework/drawing/fwBitmap.h"
#include "graphics/fmxQXFontCache.h"
#include "items/fmxQXItem.Rect.h"

#include <gtest/gtest.h>

namespace folian {
namespace {

/// A picture whose sizing fails.
class FailingPicture : public TQXRectItemInfo {
    FW_CLASS(FailingPicture, TQXRectItemInfo)

public:
    explicit FailingPicture(TCustomQXData* data) : TQXRectItemInfo(data) { StyleNo = qxikPicture; }
    void OnDocWidthChange(float, TQXDrawLineInfo*, TQXFMXCanvas&, TCustomQXData*, const TQXScreenAndDevice*, float&,
        float&, TQXDocWidthChangeStates) override
    {
        throw EFolianError(u"cannot size");
    }
};

/// A root that makes a font cache for each pass and frees it when told.
class CachingData : public testing::TestFormattedData {
    FW_CLASS(CachingData, testing::TestFormattedData)

public:
    fw::Owned<TQXFontInfoCache> Cache;
    int Made = 0;

    void CreateFontInfoCache(bool toFormatCanvas, TQXFMXCanvas& canvas) override
    {
        ++Made;
        Cache = fw::Make<TQXFontInfoCacheLowResource>(*Style, canvas, toFormatCanvas, false, GetPixelsPerInch());
    }
    void DestroyFontInfoCache(TQXFontInfoCache*& cache) override
    {
        EXPECT_EQ(cache, Cache.get());
        cache = nullptr;
        Cache.reset();
    }
    TQXFontInfoCache* GetFontInfoCacheFor(bool, TQXFMXCanvas&, TCustomQXFormattedData&) override { return Cache.get(); }
};

TEST(FormatFailure, TheFontCacheIsFreedWhenThePassFails)
{
    auto doc = fw::Make<CachingData>();
    fw::TBitmap bitmap{10, 10};
    doc->Canvas = &bitmap.Canvas();
    doc->AddText(u"before");
    auto failing = fw::Make<FailingPicture>(doc.get());
    failing->ItemOptions.Include(qxioSameAsPrev);
    doc->Items()->AddObject(u"", std::move(failing));
    EXPECT_THROW(doc->Format(false, false, nullptr), EFolianError);
    EXPECT_EQ(doc->Made, 1);
    EXPECT_FALSE(doc->Cache);

    // A pass that succeeds frees it once as well.
    doc->Items()->Delete(1);
    doc->Format(false, false, nullptr);
    EXPECT_EQ(doc->Made, 2);
    EXPECT_FALSE(doc->Cache);
    EXPECT_EQ(doc->DrawItems.Count(), 1);
}

} // namespace
} // namespace folian
