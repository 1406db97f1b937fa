// Item properties by index: 8-bit text and code pages, tags and flags, per-kind information, extra properties.

#include "document/fmxCQXData.h"
#include "support/DocBuilder.h"

#include "foundation/fmxQXStr.h"
#include "framework/controls/fwStdCtrls.h"
#include "framework/drawing/fwBitmap.h"
#include "graphics/fmxQXGraphicsFM.h"
#include "hosts/headless/fwHeadlessHost.h"
#include "items/fmxQXItem.Break.h"
#include "items/fmxQXItem.Control.h"
#include "items/fmxQXItem.Pictures.h"
#include "items/fmxQXItem.Rect.h"
#include "items/fmxQXItem.Tab.h"
#include "items/fmxQXItem.Text.h"
#include "style/fmxQXStyle.TextStyles.h"
#include "style/fmxQXStyle.h"

#include <gtest/gtest.h>

#include <functional>

namespace folian {
namespace {

using testing::DocBuilder;
using testing::MakeTestDocument;

// Carries nothing of a list marker but its StyleNo. The document takes the item for a marker by
// that number, so a test can put one in front of text without adding list styles.
class MarkerLike : public TCustomQXItemInfo {
    FW_CLASS(MarkerLike, TCustomQXItemInfo)

public:
    explicit MarkerLike(TCustomQXData* qxData) : TCustomQXItemInfo(qxData) { StyleNo = qxikListMarker; }
};

/// A tab that counts the animator updates asked of it.
class CountingTab : public TQXTabItemInfo {
    FW_CLASS(CountingTab, TQXTabItemInfo)

public:
    using TQXTabItemInfo::TQXTabItemInfo;
    // Goes up by one for each UpdateAnimator call. The override does not call the base class, so
    // the test sees the document's requests and no animation is set up.
    int Updates = 0;
    void UpdateAnimator(TCustomQXData* /*qxData*/) override { ++Updates; }
};

// Copies the message one character at a time into a narrow string, which holds only as long as the
// messages compared are plain ASCII.
std::string Message(const EFolianError& e)
{
    // Kept in a local so that begin() and end() come from the same object; two separate calls to
    // Message() could give iterators into two different strings.
    auto m = e.Message();
    return std::string(m.begin(), m.end());
}

TEST(Properties, EightBitTextInTheItemsCodePage)
{
    auto doc = MakeTestDocument();
    doc->Style->TextStyles()->Items(1)->Charset = 204; // Cyrillic
    doc->Style->TextStyles()->Items(2)->Charset = 2; // symbols
    // Item 0 is empty and in the Cyrillic style, item 1 is in the symbol style, and item 2 is in
    // style 0. The calls below take these item indexes, except GetStyleCodePage, which takes a
    // style number.
    DocBuilder(*doc).Para().Text(u"", 1).Text(u"\xF041\xF0E0", 2).Text(u"\x00E0", 0);
    // The byte E0 is read in the code page of the item's style. In 1251 it is U+0430, a Cyrillic
    // letter that 1252 does not have, hence the "?" further down.
    doc->SetItemTextA(0, "\xE0");
    EXPECT_EQ(doc->GetItemTextW(0), u"\x0430");
    EXPECT_EQ(doc->GetItemTextA(0), "\xE0");
    EXPECT_EQ(doc->GetItemCodePage(0), 1251u);
    EXPECT_EQ(doc->GetItemTextExA(0, 1252), "?");
    // Symbol text gives its font bytes unchanged for code page 0.
    EXPECT_TRUE(doc->IsSymbolCharset(1));
    // The argument is an item index, not a style number: item 2 has style 0, while the symbol
    // charset belongs to style 2.
    EXPECT_FALSE(doc->IsSymbolCharset(2));
    // Symbol characters drop to their low byte: U+F041 gives 41, which is "A", and U+F0E0 gives
    // E0.
    EXPECT_EQ(doc->GetItemTextExA(1, 0), "A\xE0");
    EXPECT_EQ(doc->GetItemTextExA(1, 1251), "A?"); // read as code page 0, then written in 1251, which lacks it
    // A style number of -1 names no style and falls back to the document's default code page.
    EXPECT_EQ(doc->GetStyleCodePage(-1), doc->GetDefaultCodePage());
    EXPECT_EQ(doc->GetCodePageByCharset(1), doc->GetDefaultCodePage());
    EXPECT_EQ(doc->GetCodePageByCharset(204), 1251u);

    auto bare = fw::Make<testing::TestData>(); // no style sheet: code page 0
    EXPECT_EQ(bare->GetStyleCodePage(1), 0u);
    EXPECT_EQ(bare->GetDefaultCodePage(), 0u);
}

TEST(Properties, TagsAndFlags)
{
    auto doc = MakeTestDocument();
    // The items are "a" at 0, the marker at 1 and "b" at 2. The second paragraph therefore starts
    // at the marker, not at its text.
    DocBuilder(*doc).Para().Text(u"a").Para().Item(fw::Make<MarkerLike>(doc.get())).Text(u"b");
    doc->SetItemTag(0, u"t");
    EXPECT_EQ(doc->GetItemTag(0), u"t");
    // Grouping has no storage of its own to check: it shows as qxioGroupWithNext in the item's
    // options, and passing false must take that option out again.
    doc->SetGrouped(0, true);
    EXPECT_TRUE(doc->GetItemOptions(0).Has(qxioGroupWithNext));
    doc->SetGrouped(0, false);
    EXPECT_FALSE(doc->GetItemOptions(0).Has(qxioGroupWithNext));

    doc->SetPageBreaksBeforeItems(2, true); // the marker starts the paragraph and takes the break
    EXPECT_TRUE(doc->GetPageBreaksBeforeItems(1));
    EXPECT_FALSE(doc->GetPageBreaksBeforeItems(2));
    doc->SetClearLeft(0, true);
    doc->SetClearRight(0, true);
    EXPECT_TRUE(doc->GetClearLeft(0));
    EXPECT_TRUE(doc->GetClearRight(0));
    try {
        // With three items, 3 is the first index past the end. An exception of another type would
        // pass the handler below and fail the test.
        doc->SetPageBreaksBeforeItems(3, true);
        ADD_FAILURE() << "no error";
    } catch (const EFolianError& e) {
        EXPECT_EQ(Message(e), "Item index is out of bounds");
    }
}

TEST(Properties, PerKindInformationChecksTheClass)
{
    auto doc = MakeTestDocument();
    DocBuilder(*doc).Para().Text(u"a").Tag(u"t").Item(fw::Make<TQXBreakItemInfo>(doc.get()));
    TQXUnicodeString text;
    TQXTag tag;
    doc->GetTextInfo(0, text, tag);
    EXPECT_EQ(text, u"a");
    EXPECT_EQ(tag, u"t");
    // The text item before the break keeps its own tag "t"; the break gets "b", so the read below
    // also shows that each item has its own.
    doc->SetBreakInfo(1, 4, qxbsDotted, 0xFF112233, u"b");
    // The output variables start with values other than the expected ones, and tag still holds "t"
    // from the text item. A getter that left one of them alone would be noticed.
    int width = 0;
    TQXBreakStyle style = qxbsLine;
    fw::TAlphaColor color = 0;
    doc->GetBreakInfo(1, width, style, color, tag);
    EXPECT_EQ(width, 4);
    EXPECT_EQ(style, qxbsDotted);
    EXPECT_EQ(color, 0xFF112233u);
    EXPECT_EQ(tag, u"b");
    auto rect = fw::Make<TQXRectItemInfo>(doc.get());
    // A second builder on the same document appends to it, so the rectangle becomes item 2.
    DocBuilder(*doc).Item(std::move(rect));
    doc->SetItemVAlign(2, qxvaMiddle);
    EXPECT_EQ(doc->GetItemVAlign(2), qxvaMiddle);
    // Each call asks for information the item does not have: text and vertical alignment of the
    // break at 1, break data of the text at 0. The explicit std::function is needed because each
    // lambda has its own type and a braced list needs one.
    for (auto call : {std::function<void()>([&] { doc->GetTextInfo(1, text, tag); }),
             std::function<void()>([&] { doc->SetItemVAlign(1, qxvaAbsTop); }),
             std::function<void()>([&] { doc->GetBreakInfo(0, width, style, color, tag); }),
             std::function<void()>([&] { doc->SetBreakInfo(0, 1, qxbsLine, 0, {}); })}) {
        try {
            call();
            ADD_FAILURE() << "no error";
        } catch (const EFolianError& e) {
            EXPECT_EQ(Message(e), "Can't get or set this kind of information for this item");
        }
    }
}

TEST(Properties, ExtraProperties)
{
    auto doc = MakeTestDocument();
    auto tab = fw::Make<CountingTab>(doc.get());
    // Taken before the move below, which empties tab and hands the item to the document. The
    // pointer stays usable while the document keeps the item.
    auto* counted = tab.get();
    DocBuilder(*doc).Para().Item(std::move(tab)).Text(u"a");

    EXPECT_TRUE(doc->SetItemExtraIntProperty(0, qxepHidden, 1));
    int value = 0;
    EXPECT_TRUE(doc->GetItemExtraIntProperty(0, qxepHidden, value));
    EXPECT_EQ(value, 1);
    EXPECT_TRUE(doc->GetItemExtraIntPropertyEx(0, qxepHidden, value));
    // Hiding an item does not touch its animation, so no update has been asked for yet.
    EXPECT_EQ(counted->Updates, 0);
    // A size property always updates the animation; an interval only when the item took it.
    doc->SetItemExtraIntPropertyEx(0, qxepImageWidth, 10);
    EXPECT_EQ(counted->Updates, 1);
    // A tab does not take an animation interval, so the setter returns false and the count stays
    // at 1.
    EXPECT_FALSE(doc->SetItemExtraIntProperty(0, qxepAnimationInterval, 10));
    EXPECT_EQ(counted->Updates, 1);

    EXPECT_TRUE(doc->SetItemExtraStrProperty(1, qxespHint, u"h"));
    TQXUnicodeString s = u"old";
    EXPECT_TRUE(doc->GetItemExtraStrProperty(1, qxespHint, s));
    EXPECT_EQ(s, u"h");
    // The tag can also be reached as an extra string property. GetItemTag reads the same value, so
    // there is no second copy to keep in step.
    EXPECT_TRUE(doc->SetItemExtraStrPropertyEx(1, qxespTag, u"t"));
    EXPECT_EQ(doc->GetItemTag(1), u"t");
    // Filled again so that the next check can tell a cleared string from an untouched one: an
    // unknown property number returns false and also empties the output.
    s = u"old";
    EXPECT_FALSE(doc->GetItemExtraStrPropertyEx(1, 99, s));
    EXPECT_TRUE(s.empty());
}

// Gives a new raster picture of the given size. Ownership passes to the document with each call,
// so one picture cannot be used twice; only its size matters here.
fw::Owned<TQXGraphicFM> Picture(int width, int height)
{
    return fw::Make<TQXRasterGraphicFM>(std::make_unique<fw::TBitmap>(width, height));
}

TEST(Properties, PicturesBulletsHotspotsAndControls)
{
    // Locals are destroyed in reverse order. The host therefore outlasts everything below it, and
    // the image lists outlast the document, whose bullet and hotspot refer to them by plain
    // pointer.
    fw::THeadlessHost host;
    auto images = fw::Make<fw::TImageList>();
    auto otherImages = fw::Make<fw::TImageList>();
    auto doc = MakeTestDocument();
    // The four calls make items 0 to 3: bullet, hotspot, picture and control. The first starts a
    // paragraph of style 0, and -1 keeps the others in it.
    doc->AddBullet(u"b", 1, images.get(), 0, qxvaBaseline, u"t", 12, 10);
    doc->AddHotspot(u"h", 2, 3, images.get(), -1, qxvaBaseline, {}, 16, 16);
    doc->AddPicture(u"p", Picture(8, 6), -1, qxvaMiddle, {}, 0, 0);
    doc->AddControl(u"c", fw::Make<fw::TButton>(), -1, qxvaBaseline, {});

    // A hotspot is a bullet too; the image list stays the item's.
    TQXUnicodeString name;
    int index = 0, hotIndex = 0, width = 0, height = 0;
    fw::TImageList* list = nullptr;
    TQXTag tag;
    doc->GetBulletInfo(0, name, index, list, tag, width, height);
    EXPECT_EQ(std::tuple(name, index, list, tag, width, height), std::tuple(u"b", 1, images.get(), u"t", 12, 10));
    // Setting a hotspot through the bullet call changes name, image index, tag and size. The hot
    // image index stays 3, and the list passed in is not taken over.
    doc->SetBulletInfo(1, u"h2", 4, otherImages.get(), u"u", 20, 18);
    doc->GetHotspotInfo(1, name, index, hotIndex, list, tag, width, height);
    EXPECT_EQ(std::tuple(name, index, hotIndex, list, tag, width, height),
        std::tuple(u"h2", 4, 3, images.get(), u"u", 20, 18));
    doc->SetHotspotInfo(1, u"h3", 5, 6, otherImages.get(), u"v", 1, 2);
    doc->GetBulletInfo(1, name, index, list, tag, width, height);
    EXPECT_EQ(std::tuple(name, index, list, tag, width, height), std::tuple(u"h3", 5, images.get(), u"v", 1, 2));
    // GetBulletInfo does not report the hot image index, so it is read from the item itself. The
    // cast holds because item 1 came from AddHotspot.
    EXPECT_EQ(static_cast<TQXHotspotItemInfo*>(doc->GetItem(1))->HotImageIndex, 6);

    // A new picture asks for a reformat when its size or the alignment changes.
    TQXGraphicFM* picture = nullptr;
    TQXVAlign vAlign = qxvaBaseline;
    // The result tells whether a reformat is needed, not whether something changed: name, tag and
    // picture are new here, but 8 by 6 and the middle alignment are as before.
    EXPECT_FALSE(doc->SetPictureInfo(2, u"p2", Picture(8, 6), qxvaMiddle, u"w"));
    doc->GetPictureInfo(2, name, picture, vAlign, tag);
    EXPECT_EQ(std::tuple(name, vAlign, tag), std::tuple(u"p2", qxvaMiddle, u"w"));
    // The getter hands out the item's own picture, not a copy, so the caller must not free it.
    EXPECT_EQ(picture, static_cast<TQXGraphicItemInfo*>(doc->GetItem(2))->GetImage());
    EXPECT_TRUE(doc->SetPictureInfo(2, u"p2", Picture(8, 6), qxvaAbsTop, u"w"));
    EXPECT_TRUE(doc->SetPictureInfo(2, u"p2", Picture(8, 7), qxvaAbsTop, u"w"));
    doc->GetPictureInfo(2, name, picture, vAlign, tag);
    EXPECT_EQ(picture->Height(), 7);
    // Removing the picture changes the size and asks for a reformat. Doing it again changes
    // neither size nor alignment, so the second call returns false.
    EXPECT_TRUE(doc->SetPictureInfo(2, u"p2", nullptr, qxvaAbsTop, u"w"));
    EXPECT_FALSE(doc->SetPictureInfo(2, u"p2", nullptr, qxvaAbsTop, u"w"));

    fw::TControl* control = nullptr;
    // Name and tag alone need no reformat; the alignment in the next call does.
    EXPECT_FALSE(doc->SetControlInfo(3, u"c2", qxvaBaseline, u"x"));
    EXPECT_TRUE(doc->SetControlInfo(3, u"c2", qxvaMiddle, u"x"));
    doc->GetControlInfo(3, name, control, vAlign, tag);
    EXPECT_EQ(std::tuple(name, control, vAlign, tag),
        std::tuple(u"c2", static_cast<TQXControlItemInfo*>(doc->GetItem(3))->Control(), qxvaMiddle, u"x"));
    // Needed beside the comparison above, which would also hold if both pointers were null.
    EXPECT_NE(control, nullptr);

    // The bullet at 0 is refused as a hotspot, so the kinship works one way only. Pictures and
    // controls are refused as bullets and as each other.
    for (auto call :
        {std::function<void()>([&] { doc->GetHotspotInfo(0, name, index, hotIndex, list, tag, width, height); }),
            std::function<void()>([&] { doc->SetHotspotInfo(0, name, 1, 1, nullptr, tag, 1, 1); }),
            std::function<void()>([&] { doc->GetBulletInfo(2, name, index, list, tag, width, height); }),
            std::function<void()>([&] { doc->SetBulletInfo(3, name, 1, nullptr, tag, 1, 1); }),
            std::function<void()>([&] { doc->GetPictureInfo(0, name, picture, vAlign, tag); }),
            std::function<void()>([&] { doc->SetPictureInfo(3, name, nullptr, vAlign, tag); }),
            std::function<void()>([&] { doc->GetControlInfo(2, name, control, vAlign, tag); }),
            std::function<void()>([&] { doc->SetControlInfo(2, name, vAlign, tag); })}) {
        try {
            call();
            ADD_FAILURE() << "no error";
        } catch (const EFolianError& e) {
            EXPECT_EQ(Message(e), "Can't get or set this kind of information for this item");
        }
    }
    // The refused SetHotspotInfo was given the name last read, "c2" from the control, so a partial
    // write would show up here.
    EXPECT_EQ(doc->GetItemTextW(0), u"b"); // nothing changed by a refused call
}

} // namespace
} // namespace folian
