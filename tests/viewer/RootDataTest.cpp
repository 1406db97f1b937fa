// The viewer's root document: what it answers from the viewer and what it keeps once per viewer.

#include "ViewerFixture.h"

#include "document/fmxQXDataRootPropsEx.h"

namespace folian::testing {
namespace {

// Margins, length limit, wrapping and options live in the viewer; its document passes on what it
// reads there, and options set on the document arrive in the viewer.
TEST_F(ViewerTest, RootDataAnswersFromTheViewer)
{
    Viewer->SetStyle(Style.get());
    TFolianQXData& data = *Viewer->QXData();
    Viewer->LeftMargin = 11;
    Viewer->MaxLength = 40;
    Viewer->WordWrap = false;
    EXPECT_EQ(data.GetLeftMargin(), 11);
    EXPECT_EQ(data.GetMaxLength(), 40);
    EXPECT_FALSE(data.IsWordWrapAllowed());
    data.SetOptions({qxoAllowSelection});
    EXPECT_EQ(Viewer->Options(), TQXOptions{qxoAllowSelection});
    // The viewer has no colour of its own yet, so the style sheet's is used; once one is set
    // below, it goes first.
    EXPECT_EQ(data.GetColor(), Style->Color());
    Viewer->SetColor(0xFF123456);
    EXPECT_EQ(data.GetColor(), 0xFF123456u);

    // Without the root flag (a cell's in-place editor) the document asks its parent like a nested one.
    Viewer->Flags.Exclude(qxflRoot);
    EXPECT_EQ(data.GetRootProperties(), nullptr);
    EXPECT_EQ(data.GetMaxLength(), 0);
    // Put back so that the viewer is a root again when the fixture takes it down.
    Viewer->Flags.Include(qxflRoot);
}

TEST_F(ViewerTest, DragStartsThreeUnitsFromThePress)
{
    TFolianQXData& data = *Viewer->QXData();
    data.SetClickCoords(100, 100);
    // From the press at 100, 100: two units on both axes are not enough, three on a single axis
    // are, and the direction does not matter (97 counts like 103).
    const std::pair<fw::TPointF, bool> moves[]
        = {{{101, 100}, false}, {{102, 102}, false}, {{103, 100}, true}, {{100, 97}, true}};
    for (auto [p, starts] : moves)
        EXPECT_EQ(data.CanStartDragBecauseMouseMoved(p.X, p.Y), starts) << p.X << "," << p.Y;
    Viewer->SetOptions(Viewer->Options() + qxoDisallowDrag);
    EXPECT_FALSE(data.CanStartDragging());
}

// Init and Done calls are paired across nested documents: the mappings last until the last Done,
// and one Done too many must not upset the next read.
TEST_F(ViewerTest, StyleMappingsLiveForOneReadAndAnExtraDoneIsHarmless)
{
    TFolianQXData& data = *Viewer->QXData();
    TQXIntegerList *text = nullptr, *para = nullptr, *list = nullptr, *text2 = nullptr;
    TQXStyleUnits* units = nullptr;
    int* ppi = nullptr;
    data.InitStyleMappings(text, para, list, units, ppi);
    data.InitStyleMappings(text2, para, list, units, ppi);
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text, text2) << "nested documents of one read share the mappings";
    data.DoneStyleMappings(text, para, list, false);
    data.DoneStyleMappings(text, para, list, false);
    // Two Init calls stand above, so this third Done has no partner.
    data.DoneStyleMappings(text, para, list, false);
    // A new read after the extra Done gets usable mappings again, with a resolution to read
    // through `ppi`.
    data.InitStyleMappings(text, para, list, units, ppi);
    EXPECT_EQ(*ppi, 96);
    data.DoneStyleMappings(text, para, list, false);
}

TEST_F(ViewerTest, ItemHintFallsBackToTheEnclosingHint)
{
    Viewer->SetStyle(Style.get());
    Viewer->AddNL(u"text", 0, 0);
    TFolianQXData& data = *Viewer->QXData();
    EXPECT_EQ(data.GetItemHint(&data, 0, u"outer"), u"outer");
    // Index -1 means no item, and the outer hint must come through without an item being looked
    // up.
    EXPECT_EQ(data.GetItemHint(&data, -1, u"outer"), u"outer");
    // The handler gets the hint by reference and may overwrite it; its text wins over the outer
    // one.
    Viewer->OnItemHint = [](fw::TObject*, TCustomQXData*, int, TQXUnicodeString& hint) { hint = u"from host"; };
    EXPECT_EQ(data.GetItemHint(&data, 0, u"outer"), u"from host");
}

TEST_F(ViewerTest, ClearingForgetsAStoredSearchResult)
{
    Viewer->SetStyle(Style.get());
    Viewer->AddNL(u"found here", 0, 0);
    TQXDataRootProperties& props = *Viewer->RootProperties();
    // Offsets count from 1 and the end lies behind the last character, so 1 to 6 covers the five
    // letters of "found".
    props.StoreSearchResult(Viewer->QXData(), 0, 1, 0, 6, false);
    ASSERT_EQ(props.FoundQXData.Get(), Viewer->QXData());
    Viewer->Clear();
    // The stored result names a place in the document, and that place is gone after Clear.
    EXPECT_EQ(props.FoundQXData.Get(), nullptr);
}

// The two viewers get separate counters, so a call shows whose handler is in place.
TEST_F(ViewerTest, AssignEventsCopiesTheHostsHandlersButNotProgress)
{
    auto source = fw::Make<TFolian>();
    int jumps = 0, progress = 0, targetProgress = 0;
    source->OnJump = [&](fw::TObject*, int) { ++jumps; };
    source->Events.OnProgress = [&](fw::TObject*, TQXLongOperation, TQXProgressStage, int) { ++progress; };
    source->OnSmartPopupClick = [&](fw::TObject*, fw::TControl*) {};
    Viewer->Events.OnProgress = [&](fw::TObject*, TQXLongOperation, TQXProgressStage, int) { ++targetProgress; };
    Viewer->AssignEvents(*source);
    ASSERT_TRUE(Viewer->OnJump);
    Viewer->OnJump(Viewer, 1);
    EXPECT_EQ(jumps, 1);
    // Called directly on the target: its own counter goes up and the source's stays at zero, so
    // the handler it had was kept.
    Viewer->Events.OnProgress(Viewer, qxloQXFRead, qxpstgEnding, 100);
    EXPECT_EQ(targetProgress, 1);
    EXPECT_EQ(progress, 0);
    EXPECT_FALSE(Viewer->OnSmartPopupClick);
    // The events record points back to its own viewer's document; copying that pointer too would
    // tie the target to the source.
    EXPECT_EQ(Viewer->Events.QXData, Viewer->QXData());
}

} // namespace
} // namespace folian::testing
