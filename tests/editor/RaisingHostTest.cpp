// Host code that raises while an operation closes what it opened: the error reaches the operation's caller,
// the closing is complete, and the editor goes on as before.

#include "EditingFixture.h"
#include "framework/controls/fwDragDrop.h"
#include "framework/core/fwStringList.h"
#include "platform/fmxQXClipboard.h"
#include "platform/linux/fmxQXClipboardLinuxFM.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <stdexcept>
#include <vector>

namespace folian::testing {
namespace {

struct HostError : std::runtime_error {
    HostError() : std::runtime_error("host failed") { }
};

/// A page-layout host that raises whenever the editor drops an empty undo step.
struct RaisingPagesHost final : IQXPaginexInterface {
    int Dropped = 0;
    void UndoStepDropped(fw::TControl*) override
    {
        ++Dropped;
        throw HostError();
    }
};

/// A clipboard that holds one file, which is no picture.
class FileClipboard final : public TQXFMXLinuxClipboard {
public:
    bool HasFiles() const override { return true; }
    std::unique_ptr<TQXStringList> GetFiles() const override
    {
        auto files = std::make_unique<TQXStringList>();
        files->Add(u"/nonexistent/folder/notes.bin");
        return files;
    }
};

class RaisingHostTest : public EditingTest {
protected:
    RaisingHostTest() : Previous(QXSetClipboard(fw::Make<FileClipboard>())) { }
    ~RaisingHostTest() override { QXSetClipboard(std::move(Previous)); }

    /// "ab", a picture resized to 100 × 60 pixels, "cd"; the caret at the end.
    void LoadPicture()
    {
        Editor->Clear();
        Editor->AddNL(u"ab", 0, 0);
        Editor->AddPicture(
            u"pic", fw::Make<TQXRasterGraphicFM>(std::make_unique<fw::TBitmap>(100, 60)), -1, qxvaBaseline, {}, 0, 0);
        Editor->AddNL(u"cd", 0, -1);
        Editor->Format();
        Data().ResizeItem(1, 100, 60);
        Editor->SetFocus();
        Editor->SetSelectionBounds(2, 3, 2, 3);
    }

    void DropFiles()
    {
        fw::TDragObject files;
        files.Files = {u"/nonexistent/folder/a.png"};
        Driver.DragOver(files, {50, 5});
        Driver.DragDrop(files, {50, 5});
    }

    fw::Owned<TQXFMXClipboard> Previous;
};

// Each operation opens an undo step that ends empty, so closing it tells the host that the step was dropped.
TEST_F(RaisingHostTest, AnEmptyStepDroppedByARaisingHostFailsTheOperationOnly)
{
    struct Case {
        const char* Name;
        std::function<void()> Run;
    };
    const Case cases[] = {
        {"a checkpoint at the end of the document", [this] { Editor->InsertCheckpoint({}, u"mark", false); }},
        {"files whose drop the host declines",
            [this] {
                Editor->OnDropFiles
                    = [](fw::TObject*, fw::TStringList&, TQXDropFileAction&, bool& doDefault) { doDefault = false; };
                DropFiles();
            }},
        {"pasted files that are no pictures", [this] { Editor->PasteGraphicFiles(false, false); }},
        {"a picture resized to the size it has", [this] { Data().ResizeItem(1, 100, 60); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        LoadPicture();
        Editor->ClearUndo();
        RaisingPagesHost host;
        Editor->OnGetPaginexInterface = [&](fw::TObject*, IQXPaginexInterface*& h) { h = &host; };
        EXPECT_THROW(c.Run(), HostError);
        Editor->OnGetPaginexInterface = nullptr;
        Editor->OnDropFiles = nullptr;
        EXPECT_EQ(host.Dropped, 1);
        EXPECT_EQ(Data().UndoList->GroupModeCount, 0);
        EXPECT_EQ(Editor->UndoAction(), qxutNone);
        EXPECT_EQ(Data().GetItemCount(), 3);
        // The next change is a step of its own.
        Editor->SetSelectionBounds(2, 3, 2, 3);
        Editor->InsertTextW(u"x", false);
        EXPECT_EQ(Data().GetItemTextW(2), u"cdx");
        EXPECT_EQ(Data().UndoList->Count(), 1);
    }
}

// The closing steps of a drop select what was dropped and take the drop caret away, which raises the host's
// selection and caret handlers; one that raises fails the drop, and the drop caret still goes.
TEST_F(RaisingHostTest, ARaisingHandlerFailsTheDropAndTheDropCaretGoes)
{
    bool inserted = false;
    struct Case {
        const char* Name;
        std::function<void()> Install;
    };
    const Case cases[] = {
        {"OnCaretMove", [this] { Editor->OnCaretMove = [](fw::TObject*) { throw HostError(); }; }},
        {"OnSelect once the text is in",
            [&] {
                Editor->OnChange = [&](fw::TObject*) { inserted = true; };
                Editor->OnSelect = [&](fw::TObject*) {
                    if (inserted)
                        throw HostError();
                };
            }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        LoadPicture();
        inserted = false;
        fw::TDragObject text;
        text.Data = fw::UnicodeString(u"xy");
        Driver.DragOver(text, {50, 5});
        ASSERT_NE(Data().GetDragDropCaretInfo(), nullptr);
        c.Install();
        EXPECT_THROW(Driver.DragDrop(text, {50, 5}), HostError);
        Editor->OnSelect = nullptr;
        Editor->OnCaretMove = nullptr;
        Editor->OnChange = nullptr;
        EXPECT_EQ(Data().GetDragDropCaretInfo(), nullptr);
        EXPECT_FALSE(Editor->ScrollTimerActive());
    }
}

} // namespace
} // namespace folian::testing
