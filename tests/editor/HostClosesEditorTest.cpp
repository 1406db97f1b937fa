// A host may close the editor from any of its handlers. Whichever key, click or call raised the handler,
// what is left of that key, click or call stops at once and touches nothing that closing freed.

#include "EditingFixture.h"

#include "formats/markdown/fmxQXMarkdown.h"
#include "framework/controls/fwDragDrop.h"
#include "framework/core/fwStream.h"
#include "graphics/fmxQXGrHandler.h"
#include "style/fmxQXStyle.ListStyles.h"
#include "support/MessagePump.h"
#include "tables/fmxQXTable.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace folian::testing {
namespace {

using fw::ssAlt;
using fw::ssCtrl;
using fw::ssShift;
namespace vk = fw::vk;

using Close = std::function<void()>;

/// Makes `event` close the editor whatever it is called with.
template <class E> void CloseOn(E& event, const Close& close)
{
    // The generic lambda accepts any arguments, so one template serves events of every signature,
    // and it leaves their output parameters as they came. The callback is captured by value
    // because the reference passed in may end before the event is raised.
    event = [close](auto&&...) { close(); };
}

// Pairs an event's name, used in traces and for lookup, with a function that puts the callback on
// that event. A plain function pointer is enough, because the lambdas in the table capture nothing
// and get the editor and the callback as arguments.
struct ClosingEvent {
    const char* Name;
    void (*Install)(TFolianEdit& editor, const Close& close);
};

// EachActionStopsWhenAHandlerClosesTheEditor goes through the whole table and fails for a row
// whose event no action raises, so a new row may need a new action.
// PastingRtfStopsWhenAHandlerClosesTheCellEditor finds its rows by name, so a row renamed here
// must be renamed there as well.
const ClosingEvent ClosingEvents[] = {
    {"OnCaretMove", [](TFolianEdit& e, const Close& c) { CloseOn(e.OnCaretMove, c); }},
    {"OnSelect", [](TFolianEdit& e, const Close& c) { CloseOn(e.OnSelect, c); }},
    {"OnCurTextStyleChanged", [](TFolianEdit& e, const Close& c) { CloseOn(e.OnCurTextStyleChanged, c); }},
    {"OnCurParaStyleChanged", [](TFolianEdit& e, const Close& c) { CloseOn(e.OnCurParaStyleChanged, c); }},
    {"OnChange", [](TFolianEdit& e, const Close& c) { CloseOn(e.OnChange, c); }},
    {"OnChanging", [](TFolianEdit& e, const Close& c) { CloseOn(e.OnChanging, c); }},
    {"OnCaretGetOut", [](TFolianEdit& e, const Close& c) { CloseOn(e.OnCaretGetOut, c); }},
    {"OnDeleting", [](TFolianEdit& e, const Close& c) { CloseOn(e.OnDeleting, c); }},
    {"OnStyleConversion", [](TFolianEdit& e, const Close& c) { CloseOn(e.OnStyleConversion, c); }},
    {"OnParaStyleConversion", [](TFolianEdit& e, const Close& c) { CloseOn(e.OnParaStyleConversion, c); }},
    {"OnPaste", [](TFolianEdit& e, const Close& c) { CloseOn(e.OnPaste, c); }},
    {"OnItemTextEdit", [](TFolianEdit& e, const Close& c) { CloseOn(e.OnItemTextEdit, c); }},
    {"OnCheckStickingItems", [](TFolianEdit& e, const Close& c) { CloseOn(e.OnCheckStickingItems, c); }},
    {"OnQXMouseDown", [](TFolianEdit& e, const Close& c) { CloseOn(e.OnQXMouseDown, c); }},
    {"OnQXMouseUp", [](TFolianEdit& e, const Close& c) { CloseOn(e.OnQXMouseUp, c); }},
    {"OnQXMouseMove", [](TFolianEdit& e, const Close& c) { CloseOn(e.OnQXMouseMove, c); }},
    {"OnQXDblClick", [](TFolianEdit& e, const Close& c) { CloseOn(e.OnQXDblClick, c); }},
    {"OnQXRightClick", [](TFolianEdit& e, const Close& c) { CloseOn(e.OnQXRightClick, c); }},
    {"OnGetItemCursor", [](TFolianEdit& e, const Close& c) { CloseOn(e.OnGetItemCursor, c); }},
    {"OnItemHint", [](TFolianEdit& e, const Close& c) { CloseOn(e.OnItemHint, c); }},
    {"OnMeasureCustomCaret", [](TFolianEdit& e, const Close& c) { CloseOn(e.OnMeasureCustomCaret, c); }},
    {"OnPaint", [](TFolianEdit& e, const Close& c) { CloseOn(e.OnPaint, c); }},
    {"OnDrawCurrentLine", [](TFolianEdit& e, const Close& c) { CloseOn(e.OnDrawCurrentLine, c); }},
    {"OnJump", [](TFolianEdit& e, const Close& c) { CloseOn(e.OnJump, c); }},
    {"OnAddStyle", [](TFolianEdit& e, const Close& c) { CloseOn(e.OnAddStyle, c); }},
    {"OnReadHyperlink", [](TFolianEdit& e, const Close& c) { CloseOn(e.Events.OnReadHyperlink, c); }},
    {"OnReadField", [](TFolianEdit& e, const Close& c) { CloseOn(e.Events.OnReadField, c); }},
    {"OnImportPicture", [](TFolianEdit& e, const Close& c) { CloseOn(e.Events.OnImportPicture, c); }},
    {"OnDropFiles", [](TFolianEdit& e, const Close& c) { CloseOn(e.OnDropFiles, c); }},
    {"OnDropFile", [](TFolianEdit& e, const Close& c) { CloseOn(e.OnDropFile, c); }},
};

// A null Editor means that the editor is closed. The callbacks that close it set the pointer to
// null before they release it, and the actions and PointOf test the pointer to learn whether an
// earlier step has closed it.
class HostClosesEditorTest : public EditingTest {
protected:
    // The caret asks the host for its rectangle.
    HostClosesEditorTest()
    {
        // This flag is global and not a property of one editor, so the destructor has to turn it
        // off again for the tests that run later in the same process.
        FolianEditCustomCaretSize = true;
        Style->ListStyles()->Add()->Levels()->Add()->ListType = qxlstDecimal;
    }
    ~HostClosesEditorTest() override { FolianEditCustomCaretSize = false; }

    /// A fragment of two paragraphs. The first joins the caret's, in a font size that no text style has yet;
    /// the second holds a hyperlink, a field and a picture to import.
    std::string Rtf()
    {
        // The counter is raised before use, so the first fragment asks for \fs31, which is 15.5
        // points, and the next for \fs32. The style sheet is shared by all editors of a test, so a
        // fixed size would be new to it only once, and later imports would have no style to add.
        return R"({\rtf1 {\b\fs)" + std::to_string(30 + ++Fragments) + R"( pasted}\par )"
            + R"({\field{\*\fldinst HYPERLINK "https://example.com"}{\fldrslt link}} )"
            + R"({\field{\*\fldinst DATE}{\fldrslt today}} )"
            + R"({\field{\*\fldinst INCLUDEPICTURE "missing.png"}{\fldrslt picture}} text})";
    }
    int Fragments = 0;
    /// Markdown with a heading, emphasis, a hyperlink, a picture to import and a custom tag.
    static constexpr std::string_view Markdown = "# T\n\n**b** [link](https://example.com) ![p](missing.png) <x>\n";
    /// While set, no handler closes the editor: an action is setting the scene.
    bool Quiet = false;

    // Run starts with a fresh editor, but any step in it may close that editor. A later step must
    // therefore go through Driver, which works on the form, or test Editor before using it.
    struct Action {
        const char* Name;
        std::function<void()> Run;
    };

    /// A fresh editor that shows item hints: "ab", "cd" of another text style, a picture; then a paragraph of
    /// another paragraph style with a link, a break and text after it; a paragraph with a checkpoint, and lines
    /// enough to scroll. The caret after "a".
    void Open()
    {
        // Editor becomes null before the release, so a callback raised while the old editor goes
        // finds nothing to close. When a handler has closed it already, there is nothing to
        // release here.
        if (Editor)
            std::exchange(Editor, nullptr)->Release();
        Editor = Form->AddChild(fw::Make<TFolianEdit>());
        Editor->SetBounds(0, 0, 400, 300);
        Editor->SetStyle(Style.get());
        Editor->SetOptions(Editor->Options() + qxoShowItemHints);
        // The actions address items by number: 0 is "ab", 1 is "cd", 2 the picture and 3 the link.
        // A change to this text has to be followed in their PointOf and selection calls.
        std::u16string text = u"a|b<4>cd#\n{2}<5>link=gh\n@ij";
        for (int i = 0; i < 30; ++i)
            text += u"\nline";
        LoadEditText(*Editor, text);
        Editor->SetFocus();
    }

    /// Two picture files, made once.
    static std::vector<fw::UnicodeString> PictureFiles()
    {
        // A static local is initialised on the first call only, so the pictures are written once
        // however many actions ask for them. There are two because
        // DroppingFilesStopsWhenAHandlerClosesTheEditor must show that the second is not offered
        // after the first has closed the editor.
        static const std::vector<fw::UnicodeString> files = [] {
            fw::TBitmap bitmap(4, 4);
            bitmap.Clear(0xFF00FF00);
            const TQXRasterGraphicFM graphic(bitmap);
            std::vector<fw::UnicodeString> names;
            for (const char* name : {"closing-drop-1.png", "closing-drop-2.png"}) {
                const auto path = std::filesystem::temp_directory_path() / name;
                TQXGraphicHandler::SaveToFile(graphic, path);
                names.push_back(path.u16string());
            }
            return names;
        }();
        return files;
    }

    /// Where the middle of item `itemNo`'s line is, in form coordinates.
    fw::TPointF PointOf(int itemNo, float dx = 3)
    {
        float x = 0;
        float y = 0;
        // "mouse over the link" asks for three points in turn, and the move to the first may
        // already close the editor. The default point lets the remaining moves go on over the
        // empty form.
        if (!Editor) // closed by an earlier part of the action
            return {};
        // PointOf(3, 4) lies 4 to the right of and 4 below the coordinates reported for item 3,
        // converted from the editor's own system to the form's.
        Editor->GetItemClientCoords(itemNo, x, y);
        return Editor->LocalToAbsolute({x + dx, y + 4});
    }

    // Building the list touches no editor: the closures hold the fixture and look at Editor only
    // when they run. It can therefore be built before Open, and an index means the same action in
    // every list.
    std::vector<Action> Actions()
    {
        // The key and the shift state are copied into the returned closure, since the parameters
        // of this lambda are gone by the time the action runs.
        auto press = [this](std::uint16_t key, fw::TShiftState shift = {}) {
            return [this, key, shift] { Driver.Press(key, shift); };
        };
        return {
            {"typing", [this] { Driver.Type(u"x"); }},
            {"Right", press(vk::Right)},
            {"Shift+Right", press(vk::Right, {ssShift})},
            {"Ctrl+Shift+Right", press(vk::Right, {ssCtrl, ssShift})},
            {"Down", press(vk::Down)},
            {"Shift+Down", press(vk::Down, {ssShift})},
            {"Up at the top", press(vk::Up)},
            {"Ctrl+End", press(vk::End, {ssCtrl})},
            {"Shift+End", press(vk::End, {ssShift})},
            {"Page Down", press(vk::Next)},
            {"Ctrl+A", press(vk::Char('A'), {ssCtrl})},
            {"Backspace", press(vk::Back)},
            {"Delete", press(vk::Delete)},
            {"Enter", press(vk::Return)},
            {"Tab", press(vk::Tab)},
            {"Alt+X",
                [this] {
                    // Typing can already close the editor; the Alt+X after it then reaches a form
                    // without one, which must be harmless too.
                    Driver.Type(u"41");
                    Driver.Press(vk::Char('X'), {ssAlt});
                }},
            {"Backspace over a selection",
                [this] {
                    Driver.Press(vk::Right, {ssShift});
                    Driver.Press(vk::Back);
                }},
            {"typing over a selection",
                [this] {
                    Driver.Press(vk::Left, {ssShift});
                    Driver.Type(u"y");
                }},
            {"Ctrl+Z",
                [this] {
                    // The letter is typed first so that there is something to undo. If typing
                    // closes the editor, the undo key finds none.
                    Driver.Type(u"z");
                    Driver.Press(vk::Char('Z'), {ssCtrl});
                }},
            {"Ctrl+Shift+Z",
                [this] {
                    Driver.Type(u"z");
                    Driver.Press(vk::Char('Z'), {ssCtrl});
                    Driver.Press(vk::Char('Z'), {ssCtrl, ssShift});
                }},
            {"pasting after the picture",
                [this] {
                    // Shift+Left selects the "a" before the caret, so the action fills the
                    // clipboard itself and does not depend on what an earlier one left there. End
                    // then moves the caret behind the picture, which ends the first paragraph.
                    Driver.Press(vk::Left, {ssShift});
                    Driver.Press(vk::Char('C'), {ssCtrl});
                    Driver.Press(vk::End);
                    Driver.Press(vk::Char('V'), {ssCtrl});
                }},
            {"pasting RTF after the picture",
                [this] {
                    // RTF is the only format put on the clipboard, so the paste has nothing else
                    // to choose.
                    const fw::TClipboardItem rtf{"text/rtf", Rtf()};
                    Host.SetClipboard({&rtf, 1}, nullptr);
                    Driver.Press(vk::End);
                    Driver.Press(vk::Char('V'), {ssCtrl});
                }},
            {"inserting RTF from code",
                [this] {
                    Driver.Press(vk::End);
                    fw::TMemoryStream stream;
                    stream.WriteBytes(Rtf());
                    stream.SetPosition(0);
                    // The End key above may have closed the editor, and this call needs the object
                    // itself, unlike a key sent through Driver. The stream is rewound beforehand
                    // because writing leaves its position at the end.
                    if (Editor)
                        Editor->InsertRTFFromStreamEd(stream);
                }},
            {"inserting Markdown from code",
                [this] {
                    Driver.Press(vk::End);
                    fw::TMemoryStream stream;
                    stream.WriteBytes(Markdown);
                    stream.SetPosition(0);
                    if (Editor)
                        Editor->InsertMarkdownFromStreamEd(stream, u"", fw::CP_UTF8);
                }},
            {"Ctrl+X and Ctrl+V",
                [this] {
                    // From the caret after "a" this selects "b", "cd" and the picture, so the cut
                    // and the paste carry both text and an item that is not text.
                    Driver.Press(vk::End, {ssShift});
                    Driver.Press(vk::Char('X'), {ssCtrl});
                    Driver.Press(vk::Char('V'), {ssCtrl});
                }},
            {"click", [this] { Driver.Click(PointOf(4)); }},
            {"Shift+click", [this] { Driver.Click(PointOf(6), fw::mbLeft, {ssShift}); }},
            {"click on the picture", [this] { Driver.Click(PointOf(2, 4)); }},
            {"click on the link", [this] { Driver.Click(PointOf(3, 4)); }},
            {"Ctrl+click on the link",
                [this] {
                    // The point is taken once, before the first step, so the move and the click
                    // still aim at the same place when one of the events in between closes the
                    // editor.
                    const fw::TPointF link = PointOf(3, 4);
                    Host.Advance(1000); // not a double click with the click of the action before
                    Driver.KeyDown(vk::Control, 0, {ssCtrl});
                    Driver.MoveTo(link, {ssCtrl});
                    Driver.Click(link, fw::mbLeft, {ssCtrl});
                    // Driver is shared by all actions, so the key must not stay down for the next
                    // one.
                    Driver.KeyUp(vk::Control);
                    PumpUntilIdle(Host);
                }},
            {"mouse over the link",
                [this] {
                    // The pointer starts beside the link, goes onto it and leaves it again, so
                    // handlers for both entering and leaving get their turn.
                    Driver.MoveTo(PointOf(0));
                    Driver.MoveTo(PointOf(3, 4));
                    Driver.MoveTo(PointOf(6));
                }},
            {"drag", [this] { Driver.Drag(PointOf(0, 1), PointOf(6, 8)); }},
            {"dropping picture files",
                [this] {
                    // The drop follows a drag over the same point. That point is worked out
                    // beforehand, since the editor may be gone by the time of the drop.
                    fw::TDragObject files;
                    files.Files = PictureFiles();
                    const fw::TPointF point = PointOf(4);
                    Driver.DragOver(files, point);
                    Driver.DragDrop(files, point);
                }},
            {"double click", [this] { Driver.DoubleClick(PointOf(4)); }},
            {"right click", [this] { Driver.Click(PointOf(4), fw::mbRight); }},
            {"scrolling", [this] { Driver.Wheel(PointOf(4), -3); }},
            {"selection from code", [this] { Editor->SetSelectionBounds(0, 1, 4, 2); }},
            {"select all from code", [this] { Editor->SelectAll(); }},
            {"text style from code",
                [this] {
                    // Offset 2 in item 1 lies behind "c", so the selection covers "ab" and half of
                    // "cd", and the style change has to split an item. Selecting may close the
                    // editor by itself, hence the test before the second call.
                    Editor->SetSelectionBounds(0, 1, 1, 2);
                    if (Editor)
                        Editor->ApplyTextStyle(3);
                }},
            {"paragraph style from code", [this] { Editor->ApplyParaStyle(3); }},
            {"style conversion from code",
                [this] {
                    Editor->SetSelectionBounds(0, 1, 1, 2);
                    if (Editor)
                        Editor->ApplyStyleConversion(1, true);
                }},
            {"paragraph style conversion from code", [this] { Editor->ApplyParaStyleConversion(1, true); }},
            {"inserting from code", [this] { Editor->InsertText(u"new\r\ntext", false); }},
            {"a tab from code", [this] { Editor->InsertTab(); }},
            {"a page break from code", [this] { Editor->InsertPageBreak(); }},
            {"item text from code", [this] { Editor->SetItemTextEdW(0, u"xyz"); }},
            {"Backspace at a paragraph start",
                [this] {
                    // The caret goes to the start of the last "line" paragraph, where Backspace
                    // has no character before it and has to join the paragraph to the one above.
                    Driver.Press(vk::End, {ssCtrl});
                    Driver.Press(vk::Home);
                    Driver.Press(vk::Back);
                }},
            {"Delete at a paragraph end",
                [this] {
                    // The caret ends up behind the last but one paragraph, so Delete has to pull
                    // the last paragraph up.
                    Driver.Press(vk::End, {ssCtrl});
                    Driver.Press(vk::Up);
                    Driver.Press(vk::End);
                    Driver.Press(vk::Delete);
                }},
            {"Enter on an empty list item",
                [this] {
                    // The first Return only makes the empty list item, and the call in between
                    // uses Editor without a test, so no handler may close the editor yet. Quiet is
                    // cleared before the second Return, the key press under test, which takes the
                    // item out of the list.
                    Quiet = true;
                    Driver.Press(vk::End, {ssCtrl});
                    Editor->ApplyListStyle(0, 0, 1, false, false);
                    Driver.Press(vk::Return);
                    Quiet = false;
                    Driver.Press(vk::Return);
                }},
            {"Backspace over a whole line",
                [this] {
                    // The last paragraph is "line", so four presses remove it letter by letter and
                    // the fourth leaves the line empty.
                    Driver.Press(vk::End, {ssCtrl});
                    for (int i = 0; i < 4; ++i)
                        Driver.Press(vk::Back);
                }},
            {"painting", [this] { Host.Render(*Form); }},
        };
    }
};

// Each event in turn closes the editor the first time it is raised, while each action drives the editor.
TEST_F(HostClosesEditorTest, EachActionStopsWhenAHandlerClosesTheEditor)
{
    const std::size_t actionCount = Actions().size();
    // Declared outside both loops because the callbacks refer to it. An editor that no handler
    // closed lives on until the next Open, and its callback with it.
    bool closed = false;
    for (const ClosingEvent& event : ClosingEvents) {
        // Not every action raises every event, so closing is asked of the event over all actions
        // together and not of each pair.
        bool ever = false;
        for (std::size_t a = 0; a < actionCount; ++a) {
            Open();
            Action action = std::move(Actions()[a]);
            SCOPED_TRACE(std::string(event.Name) + " during " + action.Name);
            closed = false;
            // The event is set after Open, so what opening raises does not count. The callback
            // acts once: later events of the same action find closed set, and Editor is already
            // null while the release runs.
            event.Install(*Editor, [this, &closed] {
                if (Editor && !closed && !Quiet) {
                    closed = true;
                    std::exchange(Editor, nullptr)->Release();
                }
            });
            action.Run();
            // Work that the action left queued runs here, possibly after the editor has gone. An
            // event raised only now may still close it, which is why closed is read afterwards.
            PumpUntilIdle(Host);
            if (closed) {
                ever = true;
                EXPECT_EQ(Editor, nullptr);
                // The editor is the form's only child, so zero shows that it has really left the
                // form and not only that the fixture's pointer was cleared.
                EXPECT_EQ(Form->ChildrenCount(), 0);
            }
        }
        // Without this check an event that no action raises would pass unnoticed, as the
        // expectations above would not run for it.
        EXPECT_TRUE(ever) << event.Name << " was never raised";
    }
}

// Dropped files are offered to the host one at a time; once a handler has closed the editor, though it leaves
// the default on, no file is offered or inserted any more.
TEST_F(HostClosesEditorTest, DroppingFilesStopsWhenAHandlerClosesTheEditor)
{
    for (const bool inDropFiles : {true, false}) {
        SCOPED_TRACE(inDropFiles ? "OnDropFiles" : "OnDropFile");
        Open();
        int offered = 0;
        // With OnDropFile this may be called again if a second file is offered. The test of Editor
        // makes that call do nothing, and the count then reports the surplus file.
        const Close close = [this] {
            if (Editor)
                std::exchange(Editor, nullptr)->Release();
        };
        if (inDropFiles)
            CloseOn(Editor->OnDropFiles, close);
        // Set in both cases, so that files still offered after OnDropFiles has closed the editor
        // would be counted.
        Editor->OnDropFile = [&](auto&&...) {
            ++offered;
            if (!inDropFiles)
                close();
        };
        fw::TDragObject files;
        files.Files = PictureFiles();
        const fw::TPointF point = PointOf(4);
        Driver.DragOver(files, point);
        Driver.DragDrop(files, point);
        PumpUntilIdle(Host);
        EXPECT_EQ(Editor, nullptr);
        EXPECT_EQ(Form->ChildrenCount(), 0);
        // Two files are dropped. Closing in OnDropFiles comes before the first is offered, which
        // gives 0; closing in OnDropFile comes with the first, which gives 1.
        EXPECT_EQ(offered, inDropFiles ? 0 : 1);
    }
}

// The cell editor alone may be closed by the handlers that the RTF importer raises while a fragment is
// pasted into the cell; the editor around it stays.
TEST_F(HostClosesEditorTest, PastingRtfStopsWhenAHandlerClosesTheCellEditor)
{
    for (const char* name :
        {"OnCheckStickingItems", "OnAddStyle", "OnReadHyperlink", "OnReadField", "OnImportPicture"}) {
        SCOPED_TRACE(name);
        Open();
        auto owned = fw::Make<TQXTableItemInfo>(2, 2, Editor->EditData());
        // The plain pointer is taken before ownership of the table moves into the editor, because
        // EditCell needs it afterwards.
        TQXTableItemInfo* table = owned.get();
        Editor->AddItem({}, std::move(owned));
        Editor->Format();
        bool closed = false;
        // The names are compared through string_view, as comparing two char pointers would compare
        // addresses. The result is used directly, so each name listed above must be in
        // ClosingEvents.
        const auto& event = *std::find_if(std::begin(ClosingEvents), std::end(ClosingEvents),
            [&](const ClosingEvent& e) { return std::string_view(e.Name) == name; });
        // Only the first event closes the cell editor; the exchange sets the flag before the call,
        // so events raised during or after it do nothing.
        event.Install(*Editor, [&] {
            if (!std::exchange(closed, true))
                Editor->DestroyInplace();
        });
        // The cell editor takes the editor's handlers as it opens.
        table->EditCell(0, 0);
        // With no cell open the fragment would have no cell editor to close, and the rest of the
        // test would prove nothing.
        ASSERT_NE(Editor->GetInplaceEdit(), nullptr);
        fw::TMemoryStream stream;
        stream.WriteBytes(Rtf());
        stream.SetPosition(0);
        Editor->InsertRTFFromStreamEd(stream);
        PumpUntilIdle(Host);
        // The flag shows that the handler really ran. A null in-place editor alone could also mean
        // that the cell was closed for another reason.
        EXPECT_TRUE(closed);
        EXPECT_EQ(Editor->GetInplaceEdit(), nullptr);
    }
}

// The Markdown settings' own handlers may close the editor while a file is loaded or a fragment inserted.
TEST_F(HostClosesEditorTest, MarkdownStopsWhenItsHandlerClosesTheEditor)
{
    using Install = void (*)(TQXMarkdownProperties&, const Close&);
    // These events belong to the Markdown settings and not to the editor, so they have a table of
    // their own with another parameter type.
    const std::pair<const char*, Install> events[] = {
        {"OnGetDefaultTextStyle",
            [](TQXMarkdownProperties& p, const Close& c) { CloseOn(p.OnGetDefaultTextStyle, c); }},
        {"OnGetParaStyle", [](TQXMarkdownProperties& p, const Close& c) { CloseOn(p.OnGetParaStyle, c); }},
        {"OnGetTextStyle", [](TQXMarkdownProperties& p, const Close& c) { CloseOn(p.OnGetTextStyle, c); }},
        {"OnCustomHTMLTagParse",
            [](TQXMarkdownProperties& p, const Close& c) {
                // Written out instead of using CloseOn because the tag <x> must also be declared
                // an item. The answer is stored before the callback runs, so nothing is written
                // through the reference once the editor is closed.
                p.OnCustomHTMLTagParse = [c](fw::TObject*, const TQXUnicodeString&, const fw::TStringList&,
                                             TQXMarkdownCustomHTMLTagType& processing, bool&) {
                    processing = qxmdchtmltItem;
                    c();
                };
            }},
        {"OnCustomHTMLTagOutput",
            [](TQXMarkdownProperties& p, const Close& c) {
                // Here the closing is left to the output event. The parse handler only declares
                // <x> an item, so that there is a custom tag to put out.
                CloseOn(p.OnCustomHTMLTagOutput, c);
                p.OnCustomHTMLTagParse
                    = [](fw::TObject*, const TQXUnicodeString&, const fw::TStringList&,
                          TQXMarkdownCustomHTMLTagType& processing, bool&) { processing = qxmdchtmltItem; };
            }},
    };
    for (const bool insert : {false, true})
        for (const auto& [name, install] : events) {
            SCOPED_TRACE(std::string(name) + (insert ? " inserting" : " loading"));
            Open();
            bool closed = false;
            install(*Editor->MarkdownProperties(), [this, &closed] {
                if (Editor && !std::exchange(closed, true))
                    std::exchange(Editor, nullptr)->Release();
            });
            // The callback sets Editor to null in the middle of the call, so the call is made
            // through a copy of the pointer. The copy must not be used once the call has returned.
            TFolianEdit* editor = Editor;
            fw::TMemoryStream stream;
            stream.WriteBytes(Markdown);
            stream.SetPosition(0);
            const bool result = insert ? editor->InsertMarkdownFromStreamEd(stream, u"", fw::CP_UTF8)
                                       : editor->LoadMarkdownFromStream(stream, u"", fw::CP_UTF8);
            // The caller learns from the false result that the import was cut short, and needs no
            // look at the editor, which may no longer exist.
            EXPECT_FALSE(result);
            EXPECT_TRUE(closed);
            PumpUntilIdle(Host);
            EXPECT_EQ(Form->ChildrenCount(), 0);
        }
}

// An editor raises no checkpoint events; a viewer does as scrolling brings a checkpoint into view, and may be
// closed by its handler there.
TEST_F(HostClosesEditorTest, ScrollingStopsWhenTheCheckpointHandlerClosesTheViewer)
{
    // The editor of the fixture is not needed here, and while it stood on the form the count of
    // children could not fall to zero with the viewer.
    std::exchange(Editor, nullptr)->Release();
    bool closed = false;
    // The checkpoint stands halfway down.
    const std::vector<std::pair<const char*, std::function<void(TFolian&)>>> scrolls = {
        {"scrolling from code", [](TFolian& v) { v.ScrollToNoRedraw(v.QXData()->DocumentHeight / 2 - 50); }},
        {"the wheel",
            [&](TFolian& v) {
                // The point is worked out while the viewer still exists. The loop reads only the
                // flag and goes through Driver, so it never touches the viewer after the handler
                // has released it; the limit of 100 ends it if the checkpoint never shows.
                const fw::TPointF point = v.LocalToAbsolute({20, 20});
                for (int i = 0; i < 100 && !closed; ++i)
                    Driver.Wheel(point, -1);
            }},
    };
    for (const auto& [name, scroll] : scrolls) {
        SCOPED_TRACE(name);
        TFolian* viewer = Form->AddChild(fw::Make<TFolian>());
        viewer->SetBounds(0, 0, 400, 200);
        viewer->SetStyle(Style.get());
        viewer->CPEventKind = cpeWhenVisible;
        // Sixty lines above and sixty below put the checkpoint at half the document's height,
        // beyond the 200 that the viewer shows at first. Scrolling from code to that half less 50
        // leaves it a little below the top edge.
        for (int i = 0; i < 60; ++i)
            viewer->AddNL(u"line", 0, 0);
        viewer->AddNamedCheckpointEx(u"middle", true);
        for (int i = 0; i < 60; ++i)
            viewer->AddNL(u"line", 0, 0);
        viewer->Format();
        closed = false;
        // Assigned after Format, so nothing raised while the document is built can close the
        // viewer. The flag is set before the release, which keeps a second event from releasing it
        // again.
        viewer->OnCheckpointVisible = [&](fw::TObject*, TCheckpointData) {
            if (!std::exchange(closed, true))
                viewer->Release();
        };
        scroll(*viewer);
        PumpUntilIdle(Host);
        EXPECT_TRUE(closed);
        EXPECT_EQ(Form->ChildrenCount(), 0);
    }
}

} // namespace
} // namespace folian::testing
