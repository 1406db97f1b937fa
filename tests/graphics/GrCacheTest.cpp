/*
 * Checks the life of pictures in holders that share a cache, and the similar cache for thumbnails.
 * A holder keeps its picture either active, as an object, or parked, as encoded bytes; the cache
 * lists active holders from least to most recently used and parks the first one when the limit is
 * passed. Tests fill several holders, read them in a chosen order and compare the list and the
 * parked state. Temporary use, sharing, assignment and replacement are then checked for who owns
 * the picture and whether the list changes. The last test covers the sizes and pixels of made
 * thumbnails.
 */
#include "graphics/fmxQXGrCache.h"

#include "PictureFixtures.h"
#include "graphics/fmxQXThumbCache.h"
#include "graphics/fmxQXThumbMaker.h"

#include "framework/drawing/fwCanvas.h"

#include <gtest/gtest.h>

using namespace folian;
using namespace folian::test;

namespace {

// The picture is a plain bitmap merely marked as PNG; nothing is encoded until a holder parks or
// saves it. Different widths let a test tell pictures apart.
fw::Owned<TQXGraphicFM> PngPicture(int width = 8, int height = 6)
{
    auto picture = fw::Make<TQXRasterGraphicFM>(TwoColourBitmap(width, height));
    picture->GraphicType = qxgtPNG;
    return picture;
}

// Collects what the holder writes, as a string that outlives the stream. With includeSize the data
// is preceded by its length in four bytes.
std::string Saved(TQXGraphicHolder& holder, bool includeSize)
{
    fw::TMemoryStream stream;
    holder.SaveToStream(stream, includeSize);
    return std::string(stream.View());
}

/// The holders in the cache's order, by their number in `holders`.
std::vector<int> Listed(const TQXGraphicCache& cache, const std::vector<fw::Owned<TQXGraphicHolder>>& holders)
{
    // The outer loop follows the cache, so the result has the cache's order. A cached holder that
    // is not in `holders` adds no number.
    std::vector<int> order;
    for (int i = 0; i < cache.Count(); ++i)
        for (std::size_t h = 0; h < holders.size(); ++h)
            if (cache.Items(i) == holders[h].get())
                order.push_back(int(h));
    return order;
}

} // namespace

TEST(GraphicCache, ParksTheLeastRecentlyUsed)
{
    // The limit is read when the cache is made and raised to at least 3. The global is set to 100
    // straight afterwards so that caches made later do not start from 1.
    FolianMaxPictureCount = 1;
    auto cache = fw::Make<TQXGraphicCache>();
    FolianMaxPictureCount = 100;
    EXPECT_EQ(cache->MaxCount, 3);

    std::vector<fw::Owned<TQXGraphicHolder>> holders;
    // The fourth picture exceeds the limit of 3 and pushes out holder 0, the oldest. The widths
    // run from 4 to 7.
    for (int i = 0; i < 4; ++i) {
        holders.push_back(fw::Make<TQXGraphicHolder>(cache.get()));
        holders.back()->SetGraphic(PngPicture(4 + i, 3));
    }
    EXPECT_TRUE(holders[0]->IsParked());
    // This call reports the object as it is and does not bring a parked picture back; the width
    // below is known without decoding.
    EXPECT_EQ(holders[0]->GetGraphicAsIs(), nullptr);
    EXPECT_EQ(holders[0]->Width(), 4);
    EXPECT_EQ(Listed(*cache, holders), (std::vector<int>{1, 2, 3}));

    // Reading the first brings it back and parks the second.
    auto* first = holders[0]->Graphic();
    ASSERT_NE(first, nullptr);
    // The kind and the size have to survive the way through the parked bytes.
    EXPECT_EQ(first->GraphicType, qxgtPNG);
    EXPECT_EQ(first->Width(), 4);
    EXPECT_TRUE(holders[1]->IsParked());
    EXPECT_EQ(Listed(*cache, holders), (std::vector<int>{2, 3, 0}));

    // Reading an active holder keeps its place unless asked.
    holders[2]->Graphic();
    EXPECT_EQ(Listed(*cache, holders), (std::vector<int>{2, 3, 0}));
    // Passing true marks the holder as just used and moves it to the end: 2, 3, 0 becomes 3, 0, 2.
    holders[2]->GetGraphicEx(true);
    EXPECT_EQ(Listed(*cache, holders), (std::vector<int>{3, 0, 2}));

    // Emptying leaves the list; a freed holder leaves it too.
    holders[3]->SetGraphic(nullptr);
    EXPECT_TRUE(holders[3]->IsEmpty());
    EXPECT_EQ(Listed(*cache, holders), (std::vector<int>{0, 2}));
    holders[0].reset();
    // Holder 3 is empty, holder 0 is freed and holder 1 is parked, which leaves holder 2 alone in
    // the list.
    EXPECT_EQ(cache->Count(), 1);

    // A cache that goes first leaves its holders without one.
    cache.reset();
    // Holder 1 was parked by the cache that is now gone. It still has its own bytes and can
    // restore the picture from them.
    holders[1]->Graphic();
    EXPECT_FALSE(holders[1]->IsParked());
}

TEST(GraphicCache, LimitsZeroAndBelow)
{
    auto cache = fw::Make<TQXGraphicCache>();
    cache->MaxCount = 0;
    TQXGraphicHolder holder(cache.get());
    holder.SetGraphic(PngPicture());
    // A limit of zero switches the list off. It does not mean that a picture is parked at once:
    // the holder simply stays active and unlisted.
    EXPECT_EQ(cache->Count(), 0);
    EXPECT_FALSE(holder.IsParked());
    cache->MaxCount = -1;
    // A direct call with a negative limit is ignored too, so there is nothing to remove afterwards
    // and RemoveImage answers false.
    cache->AddImage(&holder, true);
    EXPECT_EQ(cache->Count(), 0);
    EXPECT_FALSE(cache->RemoveImage(&holder));
}

TEST(GraphicHolder, SharedPicturesAreNeverParkedOrFreed)
{
    auto cache = fw::Make<TQXGraphicCache>();
    auto picture = PngPicture();
    {
        TQXGraphicHolder holder(cache.get());
        // Sharing has to be switched on before the plain pointer is set, because a holder that is
        // not shared refuses a picture it does not own.
        holder.SetShared(true);
        holder.SetGraphic(picture.get());
        // Parking would mean freeing an object that belongs to someone else, so a shared picture
        // is not listed.
        EXPECT_EQ(cache->Count(), 0);
        for (int i = 0; i < 4; ++i) {
            auto other = fw::Make<TQXGraphicHolder>(cache.get());
            other->SetGraphic(PngPicture());
        }
        EXPECT_EQ(holder.GetGraphicAsIs(), picture.get());

        // A copy of a shared holder refers to the same picture.
        TQXGraphicHolder copy(cache.get());
        copy.Assign(&holder);
        EXPECT_TRUE(copy.Shared());
        EXPECT_EQ(copy.GetGraphicAsIs(), picture.get());

        // No longer shared, a holder takes a copy of its own and joins the cache.
        copy.SetShared(false);
        EXPECT_NE(copy.GetGraphicAsIs(), picture.get());
        EXPECT_TRUE(copy.GetGraphicAsIs()->Equals(picture.get()));
        EXPECT_GE(cache->IndexOf(&copy), 0);
    }
    // Both holders are gone here, and neither took the shared picture with it.
    EXPECT_EQ(picture->Width(), 8);

    // Handing the referred picture itself over makes the holder its owner, and it stays alive.
    TQXGraphicHolder holder(cache.get());
    holder.SetShared(true);
    // The move below empties `picture`, so the address is kept for the comparison.
    auto* referred = picture.get();
    holder.SetGraphic(referred);
    // Old and new picture are the same object here. A holder that freed the old one before taking
    // the new one would be left with a dead pointer.
    holder.SetGraphic(std::move(picture));
    ASSERT_EQ(holder.GetGraphicAsIs(), referred);
    EXPECT_EQ(holder.GetGraphicAsIs()->Width(), 8);
}

TEST(GraphicHolder, KindWithoutEncoderParksAsPngAndKeepsItsKind)
{
    auto cache = fw::Make<TQXGraphicCache>();
    TQXGraphicHolder holder(cache.get());
    auto picture = PngPicture();
    picture->GraphicType = qxgtAnyMap;
    holder.SetGraphic(std::move(picture));
    bool wasActive = true;
    holder.GetGraphicTemporary(wasActive);
    // Passing false says the holder was not active before, so it is parked when the use ends. The
    // tests use this pair of calls to park a holder without overfilling the cache.
    holder.FinalizeGetGraphicTemporary(false);
    ASSERT_TRUE(holder.IsParked());
    EXPECT_EQ(holder.GraphicType(), qxgtAnyMap);
    // The saved bytes are PNG although the holder reports another kind; the recorded kind is kept
    // apart from the format of the bytes.
    EXPECT_EQ(Saved(holder, false).substr(0, 4), "\x89PNG");
    auto* back = holder.Graphic();
    ASSERT_NE(back, nullptr);
    // Decoding alone would give a PNG picture, so the recorded kind has to be put back on it. PNG
    // loses nothing, hence the pixels match exactly.
    EXPECT_EQ(back->GraphicType, qxgtAnyMap);
    EXPECT_TRUE(static_cast<TQXRasterGraphicFM*>(back)->BitmapAsIs()->SameAs(TwoColourBitmap()));

    // A recorded kind without a picture class cannot come back: the holder stays parked.
    bool active = false;
    holder.GetGraphicTemporary(active);
    holder.FinalizeGetGraphicTemporary(false);
    // The holder is parked, so this changes the recorded kind and leaves the bytes alone.
    holder.SetGraphicType(qxgtMetafile);
    EXPECT_EQ(holder.Graphic(), nullptr);
    EXPECT_TRUE(holder.IsParked());
    EXPECT_EQ(holder.Width(), 8);
    // A copy of such a holder is parked with the same bytes.
    TQXGraphicHolder copy(cache.get());
    // Assign cannot go through a picture object here, since none can be made; it has to copy the
    // bytes, the kind and the size.
    copy.Assign(&holder);
    EXPECT_TRUE(copy.IsParked());
    EXPECT_EQ(copy.GraphicType(), qxgtMetafile);
    EXPECT_EQ(copy.Height(), 6);
    EXPECT_EQ(Saved(copy, true), Saved(holder, true));

    // A holder that is not shared owns its pictures: it takes no foreign one.
    auto foreign = PngPicture();
    EXPECT_THROW(holder.SetGraphic(foreign.get()), fw::Exception);
    // The refused call must not have touched what the holder had before.
    EXPECT_TRUE(holder.IsParked());
    // The cast selects the overload for plain pointers. Null is accepted there even without
    // sharing, and it drops the parked data too.
    holder.SetGraphic(static_cast<TQXGraphicFM*>(nullptr));
    EXPECT_TRUE(holder.IsEmpty());
}

TEST(GraphicHolder, SavingIsTheSameParkedOrActive)
{
    auto cache = fw::Make<TQXGraphicCache>();
    TQXGraphicHolder holder(cache.get());
    holder.SetGraphic(PictureFrom(Encoded(TwoColourBitmap(), "jpeg")));
    auto activeSized = Saved(holder, true);
    auto active = Saved(holder, false);
    ASSERT_GT(active.size(), 4u);
    // The sized form is the same data behind a four-byte length, and that length does not count
    // itself.
    EXPECT_EQ(activeSized.substr(4), active);
    fw::TByteViewStream length(activeSized);
    EXPECT_EQ(length.ReadUInt32(), active.size());

    // Parking again and again writes the same JPEG: it is not encoded anew each time.
    for (int i = 0; i < 3; ++i) {
        // JPEG loses detail with each encoding, so equal bytes after three rounds show that the
        // original data is kept and reused. The last call in the loop makes the holder active
        // again for the next round.
        bool wasActive = false;
        holder.GetGraphicTemporary(wasActive);
        holder.FinalizeGetGraphicTemporary(false);
        ASSERT_TRUE(holder.IsParked());
        EXPECT_EQ(Saved(holder, true), activeSized);
        EXPECT_EQ(Saved(holder, false), active);
        holder.Graphic();
    }
    // The text form is upper case hexadecimal, two characters for one byte; FFD8 is how a JPEG
    // begins.
    EXPECT_EQ(holder.SaveToString().substr(0, 4), "FFD8");
    EXPECT_EQ(holder.SaveToString().size(), active.size() * 2);

    TQXGraphicHolder empty(nullptr);
    // An empty holder still writes its length, a zero of four bytes, so a reader of the sized form
    // stays in step.
    EXPECT_EQ(Saved(empty, true), std::string(4, '\0'));
    EXPECT_EQ(Saved(empty, false), "");
    EXPECT_TRUE(empty.IsEmpty());
}

TEST(GraphicHolder, TemporaryUseLeavesTheCacheAlone)
{
    auto cache = fw::Make<TQXGraphicCache>();
    cache->MaxCount = 3;
    std::vector<fw::Owned<TQXGraphicHolder>> holders;
    for (int i = 0; i < 4; ++i) {
        holders.push_back(fw::Make<TQXGraphicHolder>(cache.get()));
        holders.back()->SetGraphic(PngPicture());
    }
    ASSERT_TRUE(holders[0]->IsParked());
    // Set to the opposite of the expected answer, so that a call which left it alone would be
    // noticed.
    bool wasActive = true;
    auto* picture = holders[0]->GetGraphicTemporary(wasActive);
    EXPECT_FALSE(wasActive);
    ASSERT_NE(picture, nullptr);
    // Even a request that asks to be moved to the end does not enter the list while the temporary
    // use lasts.
    EXPECT_EQ(holders[0]->GetGraphicEx(true), picture);
    EXPECT_EQ(Listed(*cache, holders), (std::vector<int>{1, 2, 3}));
    // The value received at the start is handed back, and being false it parks the holder again.
    holders[0]->FinalizeGetGraphicTemporary(wasActive);
    EXPECT_TRUE(holders[0]->IsParked());
    EXPECT_EQ(Listed(*cache, holders), (std::vector<int>{1, 2, 3}));

    // An active holder stays active.
    holders[2]->GetGraphicTemporary(wasActive);
    EXPECT_TRUE(wasActive);
    holders[2]->FinalizeGetGraphicTemporary(wasActive);
    EXPECT_FALSE(holders[2]->IsParked());

    // A holder in temporary use that the cache parks keeps its picture until the use ends.
    EXPECT_EQ(Listed(*cache, holders), (std::vector<int>{1, 2, 3}));
    auto* inUse = holders[1]->GetGraphicTemporary(wasActive);
    EXPECT_TRUE(wasActive);
    // Bringing holder 0 back makes four active holders, so holder 1 drops out of the list although
    // its picture is in use. Freeing that picture now would leave `inUse` dangling.
    holders[0]->Graphic();
    EXPECT_EQ(Listed(*cache, holders), (std::vector<int>{2, 3, 0}));
    EXPECT_EQ(holders[1]->GetGraphicAsIs(), inUse);
    EXPECT_EQ(inUse->Width(), 8);
    // The use began with an active holder, yet it ends parked, because the cache gave up the
    // holder in the meantime.
    holders[1]->FinalizeGetGraphicTemporary(wasActive);
    EXPECT_TRUE(holders[1]->IsParked());
    EXPECT_EQ(holders[1]->Width(), 8);
    EXPECT_EQ(Listed(*cache, holders), (std::vector<int>{2, 3, 0}));
}

TEST(GraphicHolder, ReplaceHandsBackTheOldPicture)
{
    auto cache = fw::Make<TQXGraphicCache>();
    auto holder = fw::Make<TQXGraphicHolder>(cache.get());
    holder->SetGraphic(PngPicture());
    auto* held = holder->GetGraphicAsIs();
    // The held picture itself, handed over again, stays held and alive.
    EXPECT_EQ(holder->ReplaceGraphic(fw::Owned<TQXGraphicFM>(held)), nullptr);
    // Null came back because nothing was replaced. Returning the same picture would have given it
    // two owners.
    ASSERT_EQ(holder->GetGraphicAsIs(), held);
    EXPECT_EQ(held->Width(), 8);
    // Ownership passes to the caller: the holder leaves the list, and the picture outlives it.
    auto old = holder->ReplaceGraphic(nullptr);
    EXPECT_EQ(old.get(), held);
    EXPECT_EQ(cache->Count(), 0);
    holder.reset();
    EXPECT_EQ(old->Width(), 8);

    TQXGraphicHolder other(cache.get());
    EXPECT_EQ(other.ReplaceGraphic(std::move(old)), nullptr);
    EXPECT_EQ(cache->IndexOf(&other), 0);
}

TEST(GraphicHolder, AssignCopiesAndSelfAssignKeeps)
{
    auto cache = fw::Make<TQXGraphicCache>();
    TQXGraphicHolder a(cache.get());
    a.SetGraphic(PngPicture());
    // Emptying the target before reading the source would lose the picture here.
    a.Assign(&a);
    ASSERT_NE(a.GetGraphicAsIs(), nullptr);
    EXPECT_EQ(a.Width(), 8);

    TQXGraphicHolder b(cache.get());
    b.Assign(&a);
    ASSERT_NE(b.GetGraphicAsIs(), nullptr);
    EXPECT_NE(b.GetGraphicAsIs(), a.GetGraphicAsIs());
    EXPECT_TRUE(b.GetGraphicAsIs()->Equals(a.GetGraphicAsIs()));
    // The copy is an active picture of its own, so it takes its own place in the list.
    EXPECT_EQ(cache->Count(), 2);

    TQXGraphicHolder empty(cache.get());
    b.Assign(&empty);
    EXPECT_TRUE(b.IsEmpty());
    EXPECT_EQ(cache->Count(), 1);

    // Moving to another cache.
    auto other = fw::Make<TQXGraphicCache>();
    // The holder leaves the old list and enters the new one with its picture. `other` is destroyed
    // before `a`, which relies on a cache letting go of its holders.
    a.ChangeCache(other.get());
    EXPECT_EQ(cache->Count(), 0);
    EXPECT_EQ(other->IndexOf(&a), 0);
}

namespace {

// Counts how often the cache asks for the thumbnail to be freed, and frees nothing itself.
class TThumbOwner : public fw::TObject, public IQXThumbnailOwner {
    FW_CLASS(TThumbOwner, fw::TObject)

public:
    int Freed = 0;
    void FreeCachedThumbnail() override { ++Freed; }
};

} // namespace

TEST(ThumbnailCache, FreesTheOldestThumbnail)
{
    // Read when the cache is made, like the picture limit, but 2 is taken as it is and not raised
    // to 3.
    FolianMaxThumbnailCount = 2;
    TQXThumbnailCache cache;
    FolianMaxThumbnailCount = 50;
    EXPECT_EQ(cache.MaxCount, 2);
    TThumbOwner a, b, c;
    // Does not implement the thumbnail owner interface, so the cache can list it but has nothing
    // to call when it is pushed out.
    fw::TObject plain;
    cache.AddThumbnail(&a);
    cache.AddThumbnail(&b);
    cache.AddThumbnail(&a); // a moves to the end
    cache.AddThumbnail(&c);
    // Adding a again turned a, b into b, a. With c the list had three entries, so b went and a, c
    // remained.
    EXPECT_EQ(b.Freed, 1);
    EXPECT_EQ(a.Freed, 0);
    EXPECT_EQ(cache.IndexOf(&a), 0);
    EXPECT_EQ(cache.IndexOf(&c), 1);
    cache.AddThumbnail(&plain); // a frees its thumbnail
    cache.AddThumbnail(&b); // c frees its thumbnail
    cache.AddThumbnail(&a); // plain is only dropped
    // The last three additions pushed out a, then c, then the plain object, leaving b, a. Nobody
    // was told twice.
    EXPECT_EQ(a.Freed, 1);
    EXPECT_EQ(c.Freed, 1);
    EXPECT_EQ(b.Freed, 1);
    EXPECT_EQ(cache.IndexOf(&plain), -1);
    cache.RemoveThumbnail(&b);
    cache.RemoveThumbnail(&a);
    EXPECT_EQ(cache.Count(), 0);

    cache.MaxCount = 0;
    cache.AddThumbnail(&a);
    EXPECT_EQ(cache.Count(), 0);
    cache.MaxCount = -1;
    cache.AddThumbnail(&a);
    EXPECT_EQ(cache.Count(), 0);
    // The count is still 1: neither removing an entry nor adding to a switched-off cache frees a
    // thumbnail.
    EXPECT_EQ(a.Freed, 1);
}

TEST(ThumbnailMaker, AdjustsAndMakes)
{
    auto& maker = QXThumbnailMaker();
    struct Case {
        int W, H, ExpectedW, ExpectedH;
    };
    // A width above 3000 is brought down to 3000 and the height follows in proportion: 4500 by 3
    // gives 3 × 3000 / 4500 = 2. For 10000 by 1 the result would be 0.3 and is kept at 1.
    const Case cases[] = {
        {6000, 4000, 3000, 2000}, {3000, 10, 3000, 10}, {4500, 3, 3000, 2}, {10000, 1, 3000, 1}, // never 0
    };
    for (const auto& c : cases) {
        int w = c.W, h = c.H;
        maker.AdjustThumbnailSize(w, h);
        EXPECT_EQ(w, c.ExpectedW) << c.W << "x" << c.H;
        EXPECT_EQ(h, c.ExpectedH) << c.W << "x" << c.H;
    }

    auto picture = fw::Make<TQXRasterGraphicFM>(TwoColourBitmap(100, 100));
    // A thumbnail is made just when it is smaller than the picture. The same size, a zero side or
    // a larger size gives null, and the caller uses the picture itself.
    EXPECT_EQ(maker.MakeThumbnail(*picture, 100, 100), nullptr);
    EXPECT_EQ(maker.MakeThumbnail(*picture, 0, 50), nullptr);
    auto thumb = maker.MakeThumbnail(*picture, 50, 50);
    ASSERT_NE(thumb, nullptr);
    EXPECT_EQ(thumb->Width(), 50);
    // The source is half red and half blue, and the halves have to stay on their sides after
    // scaling.
    EXPECT_EQ(thumb->Pixel(10, 25), 0xFFFF0000u);
    EXPECT_EQ(thumb->Pixel(40, 25), 0xFF0000FFu);

    auto wide = fw::Make<TQXRasterGraphicFM>();
    wide->SetWidth(4000);
    wide->SetHeight(100);
    EXPECT_EQ(maker.MakeThumbnail(*wide, 5000, 200), nullptr);
    auto reduced = maker.MakeThumbnail(*wide, 4000, 50);
    ASSERT_NE(reduced, nullptr);
    EXPECT_EQ(reduced->Width(), 3000);
    // The requested 4000 by 50 is itself above the width limit. The factor 0.75 gives 3000 by
    // 37.5, rounded to 38.
    EXPECT_EQ(reduced->Height(), 38);
}
