/*
 * Checks that the first and next functions for footnotes, endnotes and sidenotes each walk one
 * kind in document order, pass over items of the other kinds, and return hidden notes only when
 * the last argument allows it.
 */
#include "viewer/fmxQXViewerNotes.h"

#include "ViewerFixture.h"

#include "document/fmxQXNote.h"
#include "document/fmxQXSidenote.h"

using namespace folian;
using namespace folian::testing;

namespace {

class ViewerNotesTest : public ViewerTest {
protected:
    // The typed pointer is taken before ownership moves into the document, so a test can compare
    // it with what the walk returns.
    template <class Note> Note* Add(bool hidden = false)
    {
        auto note = QXCreateNoteEx(fw::ClassOf<Note>(), Viewer->QXData(), 0, 0, false);
        note->Hidden = hidden;
        auto* added = static_cast<Note*>(note.get());
        Viewer->QXData()->AddItem(u"", std::move(note));
        return added;
    }
};

TEST_F(ViewerNotesTest, EachKindIsWalkedInDocumentOrderAndHiddenOnesOnlyWhenAllowed)
{
    Viewer->SetStyle(Style.get());
    EXPECT_EQ(QXGetFirstFootnote(*Viewer, true), nullptr) << "no notes, no list";

    Viewer->AddNL(u"text", 0, 0);
    auto* foot1 = Add<TQXFootnoteItemInfo>();
    auto* end1 = Add<TQXEndnoteItemInfo>();
    auto* hidden = Add<TQXFootnoteItemInfo>(true);
    auto* side = Add<TQXSidenoteItemInfo>();
    auto* foot2 = Add<TQXFootnoteItemInfo>();

    EXPECT_EQ(QXGetFirstFootnote(*Viewer, false), foot1);
    EXPECT_EQ(QXGetNextFootnote(*Viewer, foot1, false), foot2);
    // The hidden note lies between foot1 and foot2, so the flag alone decides which of them comes
    // next.
    EXPECT_EQ(QXGetNextFootnote(*Viewer, foot1, true), hidden);
    EXPECT_EQ(QXGetNextFootnote(*Viewer, foot2, true), nullptr);
    EXPECT_EQ(QXGetFirstEndnote(*Viewer, false), end1);
    EXPECT_EQ(QXGetNextEndnote(*Viewer, end1, false), nullptr);
    EXPECT_EQ(QXGetFirstSidenote(*Viewer, false), side);
    EXPECT_EQ(QXGetNextSidenote(*Viewer, side, false), nullptr);
}

} // namespace
