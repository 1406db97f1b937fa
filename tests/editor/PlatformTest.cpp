// The editor in the framework's services: text actions, spell checking, page breaks from code and data
// binding's member.

#include "EditingFixture.h"

#include "document/fmxQXDataRootPropsEx.h"
#include "framework/controls/fwLoupe.h"
#include "framework/controls/fwSelectionPoint.h"
#include "framework/controls/fwTextInput.h"
#include "framework/core/fwPlatform.h"
#include "framework/core/fwPlatformServices.h"
#include "framework/data/fwObservers.h"
#include "viewer/fmxFolianQXData.h"
#include "viewer/fmxQXFMXSelHandles.h"
#include "viewer/fmxQXSelHandles.h"

namespace folian::testing {
namespace {

using PlatformTest = EditingTest;

/// Suggests "word" for everything but "word".
class FakeSpeller : public fw::IFMXSpellCheckerService {
public:
    std::vector<TQXUnicodeString> CheckSpelling(const TQXUnicodeString& word) override
    {
        // An empty list is the answer for a correct word.
        if (word == u"word")
            return {};
        // The tests compare the whole list, so the order of the suggestions counts too.
        return {u"word", u"ward"};
    }
    std::vector<TQXUnicodeString> GuessCompletions(const TQXUnicodeString&) override { return {}; }
};

TEST_F(PlatformTest, ResetSelectionCollapsesToTheCaretAndTheEndsMoveTheCaret)
{
    // Square brackets mark the selection and a bar the caret. The caret stands at the closing
    // bracket here, so collapsing gives "abc\nde|f" and not "a|bc\ndef".
    LoadEditText(*Editor, u"a[bc\nde]f");
    Editor->ResetSelection();
    EXPECT_FALSE(Editor->SelectionExists());
    EXPECT_EQ(EditText(*Editor), u"abc\nde|f");
    Editor->GoToTextBegin();
    EXPECT_EQ(EditText(*Editor), u"|abc\ndef");
    Editor->GoToTextEnd();
    EXPECT_EQ(EditText(*Editor), u"abc\ndef|");
}

TEST_F(PlatformTest, TheCutTextActionDeletesTheSelectionInOneStep)
{
    LoadEditText(*Editor, u"a[bc]d");
    // Copying must leave the selection alone, or the cut after it would have nothing to delete.
    Editor->CopyToClipboard();
    EXPECT_EQ(Editor->GetSelTextW(), u"bc");
    Editor->CutToClipboard();
    EXPECT_EQ(EditText(*Editor), u"a|d");
    EXPECT_EQ(Editor->UndoAction(), qxutDelete);
}

TEST_F(PlatformTest, SpellCheckingNeedsAServiceAndOffDropsIt)
{
    // The first half needs a platform without a speller, so a registered one is removed before
    // spell checking is switched on.
    fw::TPlatformServices::Current()->RemovePlatformService<fw::IFMXSpellCheckerService>();
    LoadEditText(*Editor, u"wrod|");
    TQXDataRootEvents& events = *Data().GetRootEvents();
    Editor->SetCheckSpelling(true);
    EXPECT_FALSE(Editor->GetCheckSpelling());
    EXPECT_TRUE(Editor->GetListOfPrepositions().empty());

    // With nothing registered on the platform, the service put in the root events is the one used.
    events.SpellService = std::make_shared<FakeSpeller>();
    Editor->SetCheckSpelling(true);
    EXPECT_TRUE(Editor->IsSpellCheckEnabled());
    // The suggestions are for the word at the caret, which is put inside "wrod" here; the next
    // test leaves it at the word's end.
    Data().PlaceCaretAtItem(0, 3);
    EXPECT_EQ(Editor->GetListOfPrepositions(), (std::vector<TQXUnicodeString>{u"word", u"ward"}));

    Editor->SetCheckSpelling(false);
    EXPECT_FALSE(Editor->GetCheckSpelling());
    EXPECT_EQ(events.SpellService, nullptr);
}

TEST_F(PlatformTest, SpellCheckingTakesTheSystemsServiceWhereItOffersOne)
{
    fw::SetPlatform(fw::pfMacOS);
    LoadEditText(*Editor, u"wrod|");
    TQXDataRootEvents& events = *Data().GetRootEvents();
    auto system = std::make_shared<FakeSpeller>();
    fw::TPlatformServices::Current()->AddPlatformService<fw::IFMXSpellCheckerService>(system);
    events.SpellService = std::make_shared<FakeSpeller>(); // the host's own, replaced by the system's
    Editor->SetCheckSpelling(true);
    EXPECT_TRUE(Editor->GetCheckSpelling());
    // Both fakes give the same suggestions, so comparing pointers is what tells which of them is
    // in use.
    EXPECT_EQ(events.SpellService, system);
    EXPECT_EQ(Editor->GetListOfPrepositions(), (std::vector<TQXUnicodeString>{u"word", u"ward"}));

    Editor->SetCheckSpelling(false);
    EXPECT_EQ(events.SpellService, nullptr);
    fw::TPlatformServices::Current()->RemovePlatformService<fw::IFMXSpellCheckerService>();
    // Switching off emptied the events' service, and the host's own was replaced before that, so
    // there is nothing to fall back on.
    Editor->SetCheckSpelling(true);
    EXPECT_FALSE(Editor->GetCheckSpelling()) << "no service once the system's is gone";
    fw::SetPlatform(fw::pfLinux);
}

TEST_F(PlatformTest, ALongTapUnderTheLoupeMovesTheCaretWhereTheFingerIs)
{
    Host.PoseAs(fw::pfAndroid);
    Editor->SetBounds(50, 40, 400, 300); // away from the form's corner
    LoadEditText(*Editor, u"|abc def");
    TQXDataRootProperties& props = *Data().GetRootProperties();
    props.LoupeService = fw::TLoupe::Create();
    fw::TLoupe& loupe = *props.LoupeService;
    float x = 0, top = 0, bottom = 0;
    // Offsets count from 1: offset 6 of "abc def" lies before "e", with five characters to its
    // left, which gives "abc d|ef" below.
    Data().GetCoordsOf(0, 6, x, top, bottom);
    // The point goes from document to client to form coordinates. Half the line's height keeps it
    // clear of the line's edges.
    const fw::TPointF finger = Editor->LocalToAbsolute(Editor->DocumentToClient({x, (top + bottom) / 2}));

    Driver.LongTap(finger);
    EXPECT_EQ(EditText(*Editor), u"abc d|ef");
    // The state outlasts the tap itself, so that moving the finger goes on moving the caret.
    EXPECT_TRUE(Data().GetAbsoluteRootData()->State.Has(qxstCaretFollowsMouse));
    EXPECT_TRUE(loupe.Visible());
    EXPECT_EQ(loupe.Content(), Editor);
    EXPECT_EQ(loupe.ZoomRegionCenter(), finger);
    // The loupe is centred over the finger with its lower edge on it: 100 wide and 40 high, with
    // the finger at (200, 100), it would stand at (150, 60).
    EXPECT_EQ(loupe.Position(), (fw::TPointF{finger.X - loupe.Width() / 2, finger.Y - loupe.Height()}));

    // The loupe follows the finger.
    const fw::TPointF moved = finger - fw::TPointF{20, 0};
    Driver.MoveTo(moved);
    EXPECT_EQ(loupe.ZoomRegionCenter(), moved);
    EXPECT_EQ(loupe.Position(), (fw::TPointF{moved.X - loupe.Width() / 2, moved.Y - loupe.Height()}));
    EXPECT_EQ(loupe.Content(), Editor);
    props.LoupeService.reset();
    Host.PoseAs(fw::pfLinux);
}

// Where the view is scrolled, a long tap on a picture is on the picture: the viewer's long tap takes it, and
// no loupe comes.
TEST_F(PlatformTest, ALongTapInAScrolledViewFindsTheItemUnderTheFinger)
{
    Host.PoseAs(fw::pfAndroid);
    std::u16string text = u"|l0";
    for (int i = 1; i < 60; ++i)
        text += u"\nl" + fw::IntToStr(i);
    LoadEditText(*Editor, text + u"\n#");
    TQXDataRootProperties& props = *Data().GetRootProperties();
    props.LoupeService = fw::TLoupe::Create();
    // The position asked for is far down, to bring the picture after the sixty lines into view. If
    // the view didn't scroll, the test would show nothing about the offset, hence the assertion.
    Editor->SetVScrollPos(100000);
    ASSERT_GT(Data().GetVOffs(), 0);
    const TQXDrawLineInfo& picture = *Data().DrawItems[Data().DrawItems.Count() - 1];
    // Draw items keep document coordinates; DocumentToClient takes the scroll offset into account
    // before the point is made absolute.
    const fw::TPointF finger = Editor->LocalToAbsolute(
        Editor->DocumentToClient({picture.Left + picture.Width / 2, picture.Top + picture.Height / 2}));
    Driver.LongTap(finger);
    EXPECT_FALSE(props.LoupeService->Visible());
    props.LoupeService.reset();
    Host.PoseAs(fw::pfLinux);
}

TEST_F(PlatformTest, TheTextServiceHearsOfASelectionChangeByTouchAtItsEnd)
{
    LoadEditText(*Editor, u"abc [def] ghi");
    fw::TTextService& service = *Editor->GetTextService();
    // Sends one pan gesture at a point of the form; the flag says whether the pan begins or ends
    // there.
    auto pan = [&](fw::TPointF at, fw::TInteractiveGestureFlag flag) {
        fw::TGestureEventInfo info;
        info.GestureID = fw::igiPan;
        info.Location = at;
        info.Flags = {flag};
        Driver.Gesture(info);
    };

    // Handles that the editor draws itself, on a desktop.
    Editor->SetSelectionHandlesVisible(true);
    const TQXSelectionHandles& handles = *Data().GetRootProperties()->SelectionHandles;
    // A point on the grip of the second handle: just right of its left edge and half its 19 units
    // below the end of the selection.
    const fw::TPointF end = Editor->LocalToAbsolute(
        Editor->DocumentToClient({handles.X2 + handles.Offset2.Width + 1, handles.Bottom2 + handles.SizeUnit(19) / 2}));
    pan(end, fw::gfBegin);
    // If the pan missed the grip, the text service would have nothing to hear of, so the test
    // stops here.
    ASSERT_TRUE(handles.Dragging());
    EXPECT_TRUE(service.SelectionChanging());
    pan(end, fw::gfEnd);
    EXPECT_FALSE(service.SelectionChanging());
    Editor->SetSelectionHandlesVisible(false);

    // The framework's selection points of a touch platform; the caret point moves no selection.
    Host.PoseAs(fw::pfAndroid);
    Editor->SetStyleLookup("memostyle");
    TQXFMXSelectionHandles& points = *Editor->QXData()->GetFMXSelectionHandles();
    ASSERT_TRUE(points.IsValid(false));
    // Offsets 5 and 8 enclose "def" in "abc def ghi": before the "d" and after the "f".
    Data().SetSelectionBounds(0, 5, 0, 8);
    fw::TSelectionPoint& right = *points.RightSelPt();
    ASSERT_TRUE(right.Visible());
    const fw::TPointF grip = right.LocalToAbsolute({right.GripSize(), right.GripSize()});
    Driver.MouseDown(grip);
    EXPECT_TRUE(service.SelectionChanging());
    Driver.MouseUp(grip);
    EXPECT_FALSE(service.SelectionChanging());
    Host.PoseAs(fw::pfLinux);
}

TEST_F(PlatformTest, APageBreakFromCodeIsOneStepAndRefusedWhenReadOnly)
{
    LoadEditText(*Editor, u"ab\ncd|");
    // The caret is moved to the start of "cd", so the break lands on the existing item 1 without
    // splitting any text.
    Data().PlaceCaretAtItem(1, 1);
    Editor->InsertPageBreak();
    EXPECT_TRUE(Data().GetPageBreaksBeforeItems(1));
    EXPECT_EQ(Editor->UndoAction(), qxutInsertPageBreak);
    Editor->Undo();
    EXPECT_FALSE(Data().GetPageBreaksBeforeItems(1));
    // The undo above cleared the break, so one found after this call could come only from the
    // refused insertion.
    Editor->SetReadOnly(true);
    Editor->InsertPageBreak();
    EXPECT_FALSE(Data().GetPageBreaksBeforeItems(1));
}

TEST_F(PlatformTest, DataBindingObservesTheDocument)
{
    EXPECT_EQ(fw::FindObservableMember(TFolianEdit::StaticClass()), "Document");
}

TEST_F(PlatformTest, AnEditLinkMakesTheEditorFollowItsReadOnlyAnswer)
{
    fw::TEditLinkObserver link;
    link.ReadOnly = true;
    fw::AddObserver(*Editor, fw::TObserverMapping::EditLinkID, link);
    ASSERT_NE(link.OnObserverToggle(), nullptr);
    // Activating the link runs the handler, and the editor takes over the link's answer.
    link.SetActive(true);
    EXPECT_TRUE(Editor->ReadOnly());
    // The link still answers true, but an inactive link no longer counts and the editor becomes
    // writable again.
    link.SetActive(false);
    EXPECT_FALSE(Editor->ReadOnly());
    link.ReadOnly = false;
    // The editor's own setting is the opposite of the link's answer, to show that the link
    // overrides it in this direction too.
    Editor->SetReadOnly(true);
    link.SetActive(true);
    EXPECT_FALSE(Editor->ReadOnly());

    // Other kinds of observer get no handler; a handler outliving its editor does nothing.
    fw::TEditLinkObserver watcher;
    fw::AddObserver(*Editor, fw::TObserverMapping::ControlValueID, watcher);
    EXPECT_EQ(watcher.OnObserverToggle(), nullptr);
    // The form gives up ownership and the editor is destroyed at once, while the link lives on
    // with its handler.
    Form->ExtractChild(Editor).reset();
    // Clears the fixture's pointer, which would otherwise dangle.
    Editor = nullptr;
    link.SetActive(true);
}

} // namespace
} // namespace folian::testing
