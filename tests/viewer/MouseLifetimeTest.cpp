// A host may free the viewer from any event that the mouse raises; what the mouse was doing then stops
// without touching the freed document (the address sanitizer build shows a fault here).

#include "ViewerFixture.h"

#include <functional>

namespace folian::testing {
namespace {

// Frees or replaces the viewer's document from inside mouse handlers and checks that the input
// code copes with it. For each case in the table, Hook installs a handler that calls FreeViewer(),
// Act performs the gesture, and DeleteDeferred() completes the deletion. The weak reference Alive
// then tells whether the viewer is gone, and the next round builds a new one with Fill(). The last
// test keeps the viewer but swaps its content under the pointer.
constexpr int JumpStyle = 4; // "Jump 1" of a new style sheet

class MouseLifetimeTest : public ViewerTest {
protected:
    MouseLifetimeTest() { Fill(); }

    void Fill()
    {
        Viewer->SetStyle(Style.get());
        Viewer->SetBounds(0, 0, 300, 200);
        Viewer->AddNL(u"first words here", 0, 0);
        Viewer->AddNL(u"a link", JumpStyle, 0);
        Viewer->Format();
        // Must be set again for each new viewer, as both FreeViewer() and the check after each
        // case look only at this reference.
        Alive = Viewer;
    }

    // Gives the client point at mid-height of the line, at the given offset; the document must be
    // formatted.
    fw::TPointF At(int itemNo, int offs)
    {
        float x = 0, top = 0, bottom = 0;
        Viewer->QXData()->GetCoordsOf(itemNo, offs, x, top, bottom);
        return Viewer->DocumentToClient({x, (top + bottom) / 2});
    }

    /// Frees the viewer as a host does from one of its handlers.
    void FreeViewer()
    {
        // ExtractChild takes the viewer from the form and hands it to DeleteLater, so the form no
        // longer owns what is about to be deleted.
        if (Alive)
            fw::DeleteLater(Form->ExtractChild(Alive.Get()));
    }

    fw::Weak<TFolian> Alive;
};

/// The mouse of a case: the driver and the client point of an item position.
struct Mouse {
    fw::THeadlessDriver& Driver;
    std::function<fw::TPointF(int, int)> At;
};

// Hook runs before the mouse moves and Act after it, so a case can prepare the document without
// its own gesture interfering.
struct FreeingCase {
    const char* Name;
    std::function<void(TFolian&, std::function<void()>)> Hook; ///< Makes a handler call the second argument.
    std::function<void(Mouse&)> Act;
};

TEST_F(MouseLifetimeTest, AViewerFreedFromAMouseEventStopsWhatTheMouseWasDoing)
{
    const FreeingCase cases[] = {
        {"right click that deselects raises OnSelect",
            [](TFolian& v, auto free) {
                // Selects "first", offsets 1 to 6; the right click at offset 12 is outside it and
                // so deselects. The selection is made before OnSelect is assigned, so that only
                // the click can reach the handler.
                v.QXData()->SetSelectionBounds(0, 1, 0, 6);
                v.OnSelect = [free](fw::TObject*) { free(); };
            },
            [](Mouse& t) { t.Driver.Click(t.At(0, 12), fw::mbRight); }},
        {"selection made by dragging raises OnSelect",
            [](TFolian& v, auto free) { v.OnSelect = [free](fw::TObject*) { free(); }; },
            [](Mouse& t) { t.Driver.Drag(t.At(0, 10), t.At(0, 14)); }},
        {"OnQXMouseDown", [](TFolian& v, auto free) { v.OnQXMouseDown = [free](auto&&...) { free(); }; },
            [](Mouse& t) { t.Driver.Click(t.At(0, 3)); }},
        {"OnQXMouseUp", [](TFolian& v, auto free) { v.OnQXMouseUp = [free](auto&&...) { free(); }; },
            [](Mouse& t) { t.Driver.Click(t.At(1, 2)); }},
        {"OnQXRightClick", [](TFolian& v, auto free) { v.OnQXRightClick = [free](auto&&...) { free(); }; },
            [](Mouse& t) { t.Driver.Click(t.At(0, 3), fw::mbRight); }},
        {"single click raises OnQXDblClick",
            [](TFolian& v, auto free) {
                // Adds to the viewer's options and keeps those already set.
                v.SetOptions(v.Options() + TQXOptions{qxoSingleClick});
                v.OnQXDblClick = [free](auto&&...) { free(); };
            },
            [](Mouse& t) { t.Driver.Click(t.At(0, 3)); }},
        {"double click selects a word and raises OnSelect",
            [](TFolian& v, auto free) { v.OnSelect = [free](fw::TObject*) { free(); }; },
            [](Mouse& t) { t.Driver.DoubleClick(t.At(0, 3)); }},
        {"hovering over an item raises OnItemHint",
            [](TFolian& v, auto free) {
                v.SetOptions(v.Options() + TQXOptions{qxoShowItemHints});
                v.OnItemHint = [free](auto&&...) { free(); };
            },
            [](Mouse& t) { t.Driver.MoveTo(t.At(0, 3)); }},
        {"moving onto a hyperlink raises OnQXMouseMove",
            [](TFolian& v, auto free) { v.OnQXMouseMove = [free](auto&&...) { free(); }; },
            [](Mouse& t) {
                // Rests on plain text first, so that the second move is a change onto the link.
                t.Driver.MoveTo(t.At(0, 3));
                t.Driver.MoveTo(t.At(1, 2));
            }},
    };
    for (const FreeingCase& c : cases) {
        SCOPED_TRACE(c.Name);
        // The first case uses the fixture's viewer; later ones find it freed by the case before
        // and need a new one.
        if (!Alive) {
            Viewer = Form->AddChild(fw::Make<TFolian>());
            Fill();
        }
        c.Hook(*Viewer, [this] { FreeViewer(); });
        // The point is computed when the gesture asks for it, from the current Viewer, which
        // differs from case to case.
        Mouse mouse{Driver, [this](int itemNo, int offs) { return At(itemNo, offs); }};
        c.Act(mouse);
        // Deletion was only scheduled by the handler; running it here empties Alive before the
        // check.
        fw::DeleteDeferred();
        EXPECT_FALSE(Alive) << "the handler ran and freed the viewer";
    }
    // The last viewer has been freed, so the fixture's pointer must not be left pointing at it.
    Viewer = nullptr;
}

} // namespace
} // namespace folian::testing

namespace folian::testing {
namespace {

TEST_F(MouseLifetimeTest, AHandlerMayReplaceTheDocumentUnderTheMouse)
{
    // Leaves a single item, so item 1, which the mouse code was working with, no longer exists
    // when the handler returns.
    const auto replace = [this] {
        Viewer->Clear();
        Viewer->AddNL(u"x", 0, 0);
        Viewer->Format();
    };
    int jumps = 0;
    Viewer->OnJump = [&](fw::TObject*, int) { ++jumps; };
    Viewer->OnQXMouseMove = [&](fw::TObject*, int id) {
        // Only entering a link replaces the document; the report of -1 on leaving one does not.
        if (id >= 0)
            replace();
    };
    Driver.MoveTo(At(0, 3));
    Driver.MoveTo(At(1, 2));
    EXPECT_EQ(Viewer->QXData()->GetItemCount(), 1);

    // Removes the first handler so that moving to the link for the click does not replace the
    // document too early.
    Viewer->OnQXMouseMove = nullptr;
    // Added after "x", the link is item 1 again, as At(1, 2) below expects.
    Viewer->AddNL(u"a link", JumpStyle, 0);
    Viewer->Format();
    // The document changes at the release, after the press has already landed on the link.
    Viewer->OnQXMouseUp = [&](auto&&...) { replace(); };
    Driver.Click(At(1, 2));
    EXPECT_EQ(jumps, 0) << "the link clicked is gone";
}

} // namespace
} // namespace folian::testing
