// What lies under an item, and invalidation without a control.

#include "FormattedTestData.h"

#include "foundation/fmxQXColorFuncs.h"
#include "graphics/fmxQXGrInFM.h"
#include "graphics/fmxQXGraphicsFM.h"

#include <gtest/gtest.h>

#include <vector>

namespace folian {
namespace {

using testing::TestFormattedData;

/// A document of one colour whose only item is in a paragraph of the given background.
struct Backed : TestFormattedData {
    fw::TAlphaColor Color = 0;
    fw::Owned<TQXDataRootProperties> RootProperties = fw::Make<TQXDataRootProperties>(nullptr);
    fw::TAlphaColor GetColor() override { return Color; }
    TQXDataRootProperties* GetRootProperties() override { return RootProperties.get(); }
};

TEST(Visible, ItemBackgroundWithoutPicture)
{
    struct Case {
        fw::TAlphaColor docColor;
        fw::TAlphaColor paraColor;
        TQXOpacity paraOpacity;
        fw::TAlphaColor expected;
        bool dark = false; ///< Dark mode shows `expected` with its luminance inverted.
    };
    const Case cases[] = {
        {0xFFFFFFFF, 0xFF00FF00, 100000, 0xFF00FF00}, // an opaque paragraph colour hides the document's
        {0xFFFFFFFF, 0xFF00FF00, 50000, 0xFF00FF00}, // a translucent one is given as it is, for lack of a picture
        {0xFFFFFFFF, 0xFF00FF00, 0, 0xFFFFFFFF}, // an invisible one leaves the document colour
        {0xFFFFFFFF, 0, 100000, 0xFFFFFFFF}, // no paragraph colour
        {0, 0, 100000, 0}, // neither has a colour
        {0xFFFFFFFF, 0xFFCC8844, 100000, 0xFFCC8844, true},
        {0xFFFFFFFF, 0xFFCC8844, 50000, 0xFFCC8844, true},
        {0xFFFFFFFF, 0xFFCC8844, 0, 0xFFFFFFFF, true},
    };
    for (const auto& c : cases) {
        auto doc = fw::Make<Backed>();
        doc->Color = c.docColor;
        doc->RootProperties->DarkMode = c.dark;
        const fw::TAlphaColor expected = c.dark ? QX_InvertLuminance(c.expected) : c.expected;
        ASSERT_TRUE(!c.dark || expected != c.expected);
        auto* para = doc->Style->ParaStyles()->Items(0);
        para->Background()->Color = c.paraColor;
        para->Background()->Opacity = c.paraOpacity;
        doc->AddText(u"x");
        doc->AddRecord(0, 1, 1, true);
        fw::TAlphaColor color = 0x12345678;
        fw::Owned<TQXRasterGraphicFM> bmp;
        bool useBitmap = true;
        TQXFMXGraphicInterface gi;
        doc->GetItemBackground(0, {}, false, color, bmp, useBitmap, gi, false, false, -1);
        EXPECT_EQ(color, expected) << std::hex << c.docColor << " " << c.paraColor << " " << c.paraOpacity << " "
                                   << c.dark;
        EXPECT_FALSE(useBitmap);
        EXPECT_EQ(bmp, nullptr);
    }
}

TEST(Visible, InvalidationWithoutControlOrJumpDoesNothing)
{
    auto doc = fw::Make<TestFormattedData>();
    doc->AddText(u"link");
    doc->AddRecord(0, 1, 4, true);
    // No parent control: nothing to repaint, and no highlighted hyperlink: nothing to invalidate.
    doc->InvalidateDrawItem(0, 5, false);
    doc->InvalidateDrawItem(-1, 5, false); // no such records
    doc->InvalidateDrawItem(1, 5, false);
    doc->InvalidateHighlightedJump();
    doc->Invalidate();
    doc->Pointer().LastJumpDIMovedAboveFirst = 0;
    doc->Pointer().LastJumpDIMovedAboveLast = 3; // beyond the last record: the walk stops at the records there are
    doc->InvalidateHighlightedJump();
    SUCCEED();
}

/// A document that counts what leaving the mouse tells its items and its host.
struct Hovered : TestFormattedData {
    std::vector<int> MouseMoves;
    void DoQXMouseMove(int id) override { MouseMoves.push_back(id); }
    void Capture(TCustomQXItemInfo* item) { Pointer().CaptureMouseItem = item; }
};

class LeftItem : public TQXTextItemInfo {
public:
    using TQXTextItemInfo::TQXTextItemInfo;
    int Left = 0;
    void MouseLeave() override { ++Left; }
};

TEST(Visible, LeavingTheMouseEndsTheHoverAndTheHighlightedHyperlink)
{
    for (const bool useJumps : {false, true}) {
        for (const bool captured : {false, true}) {
            SCOPED_TRACE(::testing::Message() << "jumps " << useJumps << ", captured " << captured);
            auto doc = fw::Make<Hovered>();
            if (useJumps)
                doc->Flags.Include(qxflUseJumps);
            auto link = fw::Make<LeftItem>(doc.get());
            auto* item = link.get();
            doc->Items()->AddObject(u"link text", std::move(link));
            doc->AddRecord(0, 1, 4, true);
            doc->AddRecord(0, 5, 5, true, 10);
            doc->Pointer().LastDIMovedAbove = 1;
            doc->Pointer().LastJumpDIMovedAboveFirst = 0;
            doc->Pointer().LastJumpDIMovedAboveLast = 1;
            doc->Pointer().LastJumpDIDowned = 1;
            doc->State.Include(qxstDrawHover);
            if (captured)
                doc->Capture(item);

            doc->MouseLeave();
            if (!useJumps) {
                EXPECT_EQ(item->Left, 0);
                EXPECT_EQ(doc->Pointer().LastDIMovedAbove, 1);
                EXPECT_EQ(doc->Pointer().LastJumpDIMovedAboveFirst, 0);
                EXPECT_TRUE(doc->MouseMoves.empty());
                continue;
            }
            // A captured item keeps the mouse: it is not told, and stays the one under it.
            EXPECT_EQ(item->Left, captured ? 0 : 1);
            EXPECT_EQ(doc->Pointer().LastDIMovedAbove, captured ? 1 : -1);
            EXPECT_EQ(doc->Pointer().LastJumpDIMovedAboveFirst, -1);
            EXPECT_EQ(doc->Pointer().LastJumpDIMovedAboveLast, -1);
            EXPECT_EQ(doc->Pointer().LastJumpDIDowned, -1);
            EXPECT_FALSE(doc->State.Has(qxstDrawHover));
            EXPECT_EQ(doc->MouseMoves, std::vector<int>{-1});

            doc->MouseLeave(); // no hyperlink is highlighted any more: the host hears nothing
            EXPECT_EQ(doc->MouseMoves.size(), 1u);
        }
    }
}

} // namespace
} // namespace folian
