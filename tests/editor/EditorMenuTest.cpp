// The editor's internal popup menu: the spelling suggestions on top, choosing one, and the enabled entries.

#include "EditingFixture.h"

#include "framework/controls/fwMenu.h"
#include "platform/fmxQXClipboard.h"
#include "platform/linux/fmxQXClipboardLinuxFM.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <utility>

namespace folian::testing {
namespace {

// Reads the editor's popup menu item by item instead of drawing it, and clicks entries to see what
// they do to the text. The constructor loads "good badd" with the caret in a word marked as
// misspelled, and a handler that notes the word it is asked about and answers from the fixture's
// list. That list is read on each request, so a test changes the next menu just by changing the
// list. Every check prepares the menu anew, then compares captions, bold marks, enabled state or
// the edited text.
class EditorMenuTest : public EditingTest {
protected:
    EditorMenuTest()
    {
        LoadEditText(*Editor, u"good ba|dd");
        // The offset counts from 1: "good " takes 1 to 5, so "badd" starts at 6 and is 4 long.
        Data().GetItem(0)->AddMisspelling(6, 4);
        Editor->Events.OnGetSpellingSuggestions
            = [this](fw::TObject*, const TQXUnicodeString& word, int, std::vector<TQXUnicodeString>& suggestions) {
                  Asked = word;
                  suggestions = Suggestions;
              };
    }

    /// The captions of the menu as it shows, "-" for a separator, and which are bold.
    std::vector<std::u16string> Shown(std::vector<bool>* bold = nullptr)
    {
        fw::TPopupMenu* menu = Editor->GetPreparedInternalPopupMenu();
        std::vector<std::u16string> captions;
        for (int i = 0; i < menu->ItemsCount(); ++i) {
            captions.push_back(menu->Items(i)->Text);
            if (bold)
                bold->push_back(menu->Items(i)->Bold);
        }
        return captions;
    }

    std::vector<TQXUnicodeString> Suggestions{u"bad", u"bade", u"band"};
    TQXUnicodeString Asked;
};

TEST_F(EditorMenuTest, SuggestionsComeFirstInBoldAndReplaceTheWordInOneStep)
{
    // The menu without suggestions is taken first and serves as the expected tail, so the test
    // does not name the ordinary entries. The list is emptied for this one call and then put back.
    const std::vector<std::u16string> plain = [&] {
        auto saved = std::exchange(Suggestions, {});
        auto captions = Shown();
        Suggestions = saved;
        return captions;
    }();
    ASSERT_FALSE(plain.empty());
    EXPECT_NE(plain.front(), u"-") << "no suggestions, no separator";

    std::vector<bool> bold;
    std::vector<std::u16string> expected{u"bad", u"bade", u"band", u"-"};
    expected.insert(expected.end(), plain.begin(), plain.end());
    EXPECT_EQ(Shown(&bold), expected);
    EXPECT_EQ(Asked, u"badd");
    // Only the three suggestions are bold; the separator after them and the ordinary entries are
    // not.
    std::vector<bool> expectedBold(expected.size(), false);
    std::fill_n(expectedBold.begin(), 3, true);
    EXPECT_EQ(bold, expectedBold);
    // Shown again: the entries of the last time went first.
    EXPECT_EQ(Shown(), expected);

    // Index 1 is "bade". One undo must bring back "badd" and leave nothing more to undo, which
    // shows that the replacement was a single step.
    Editor->GetPreparedInternalPopupMenu()->Items(1)->Click();
    EXPECT_EQ(EditText(*Editor), u"good bade|");
    Editor->Undo();
    std::u16string text = EditText(*Editor);
    std::erase(text, u'|');
    EXPECT_EQ(text, u"good badd");
    EXPECT_EQ(Editor->UndoAction(), qxutNone);
}

TEST_F(EditorMenuTest, EntriesFollowTheEditorsState)
{
    // The clipboard object is replaced for this test and put back on the last line. The host's
    // clipboard is emptied too, so that "paste" starts disabled.
    auto previous = QXSetClipboard(fw::Make<TQXFMXLinuxClipboard>());
    Host.SetClipboard({}, nullptr);
    Suggestions.clear();
    auto entries = [&] {
        fw::TPopupMenu* menu = Editor->GetPreparedInternalPopupMenu();
        std::vector<std::string> shown;
        for (int i = 0; i < menu->ItemsCount(); ++i) {
            const fw::TMenuItem& item = *menu->Items(i);
            shown.push_back(item.IsSeparator() ? "-" : item.StyleName + (item.Enabled ? "" : " off"));
        }
        return shown;
    };
    EXPECT_EQ(entries(),
        (std::vector<std::string>{
            "undo off", "-", "cut off", "copy off", "paste off", "delete off", "-", "selectall"}));
    // Offsets 1 to 5 select "good". Copying it also fills the clipboard, so "paste" becomes
    // enabled together with the entries that need a selection.
    Data().SetSelectionBounds(0, 1, 0, 5);
    Editor->CopyDef();
    EXPECT_EQ(
        entries(), (std::vector<std::string>{"undo off", "-", "cut", "copy", "paste", "delete", "-", "selectall"}));
    fw::TPopupMenu* menu = Editor->GetPreparedInternalPopupMenu();
    // Index 5 is "delete" in the list above, separators included.
    menu->Items(5)->Click();
    EXPECT_EQ(EditText(*Editor), u"| badd");
    EXPECT_EQ(entries().front(), "undo");
    menu->Items(0)->Click();
    std::u16string text = EditText(*Editor);
    std::erase(text, u'|');
    EXPECT_EQ(text, u"good badd");
    QXSetClipboard(std::move(previous));
}

} // namespace
} // namespace folian::testing
