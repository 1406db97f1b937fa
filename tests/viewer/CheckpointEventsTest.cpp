// Checkpoints that scrolling brings into view reach the viewer's event, as the viewer's kind of event asks.

#include "ViewerFixture.h"

#include "graphics/fmxQXFontCache.h"
#include "items/fmxQXItem.h"

#include <vector>

namespace folian::testing {
namespace {

TEST_F(ViewerTest, ScrollingReportsTheCheckpointsThatComeIntoView)
{
    // The view goes from the top of the document to the checkpoint and on past it. Visible: the first
    // checkpoint in view, or none. Section start: the checkpoint whose section holds the view's top, told
    // once. Each is told only when it changes.
    struct Case {
        TCPEventKind kind;
        int reports; ///< The checkpoint, then none.
    };
    const Case cases[] = {{cpeWhenVisible, 2}, {cpeAsSectionStart, 1}, {cpeNone, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(int(c.kind));
        Viewer->Clear();
        Viewer->SetStyle(Style.get());
        Viewer->SetBounds(0, 0, 400, 200);
        Viewer->CPEventKind = c.kind;
        std::vector<TCheckpointData> seen;
        Viewer->OnCheckpointVisible = [&](fw::TObject*, TCheckpointData cp) { seen.push_back(cp); };
        AddLines(60);
        Viewer->AddNamedCheckpointEx(u"middle", true);
        AddLines(60);
        Viewer->Format();
        const TCheckpointData middle = Viewer->FindCheckpointByName(u"middle");
        ASSERT_NE(middle, nullptr);
        TFolianQXData& data = *Viewer->QXData();
        const float top = data.DrawItems[data.GetItem(Viewer->GetCheckpointItemNo(middle))->DrawItemNo]->Top;
        ASSERT_GT(top, 2 * data.GetHeight());

        for (const float y : {1.f, top - 10, top + data.GetHeight() + 10})
            Viewer->ScrollToNoRedraw(y);
        const std::vector<TCheckpointData> expected = {middle, nullptr};
        EXPECT_EQ(seen, std::vector<TCheckpointData>(expected.begin(), expected.begin() + c.reports));
    }
}

TEST_F(ViewerTest, TheRootKeepsOneFontCacheForAPassAndMakesItForTheDocumentThatMeasures)
{
    Viewer->SetStyle(Style.get());
    TFolianQXData& data = *Viewer->QXData();
    fw::TBitmap bitmap(10, 10);
    auto& gi = Style->GetGraphicInterface();
    auto canvas = gi.InitDrawing(&bitmap.Canvas(), true);
    EXPECT_EQ(data.GetFontInfoCache(false, *canvas), nullptr); // a pass without one makes its own
    data.CreateFontInfoCache(false, *canvas);
    TQXFontInfoCache* cache = data.GetFontInfoCache(false, *canvas);
    ASSERT_NE(cache, nullptr);
    EXPECT_EQ(cache->Items(0)->Canvas.Get(), canvas.get());
    TQXFontInfoCache* other = nullptr;
    data.DestroyFontInfoCache(other); // not the stored one: kept
    EXPECT_EQ(data.GetFontInfoCache(false, *canvas), cache);
    data.DestroyFontInfoCache(cache);
    EXPECT_EQ(cache, nullptr);
    EXPECT_EQ(data.GetFontInfoCache(false, *canvas), nullptr);
    gi.DoneDrawing(std::move(canvas), true);
}

} // namespace
} // namespace folian::testing
