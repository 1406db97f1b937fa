// `Execute` over an editor with hunspell: the component walks the words, asks the checker, shows the dialog
// for each word that it asks about and acts on the button the user pressed.

#include "editor/EditorFixture.h"
#include "editor/fmxQXEditQXData.h"
#include "framework/core/fwPlatform.h"
#include "framework/core/fwStrUtils.h"
#include "framework/core/fwStringList.h"
#include "spelling/fmxQXSpellChecker.h"
#include "spelling/fmxQXSpellFrmFM.h"
#include "spelling/fmxQXSpellWordFrmFM.h"
#include "tables/fmxQXTable.h"
#include "tables/fmxQXTableInplaceEdit.h"

#include <functional>
#include <string>
#include <vector>

namespace folian::testing {
namespace {

// Plays the user of the spelling dialog without a screen. Execute opens a modal form, the host
// hands it to OnModal, and that handler notes the word, runs an optional hook and clicks the next
// scripted button, after which Execute goes on. Tests fill Presses and Before ahead of the run,
// then read Asked, Raised and the document text. Real hunspell answers for en_US, so its library
// and dictionary must be installed.
class SpellCheckerExecute : public EditorTest {
protected:
    SpellCheckerExecute()
    {
        Editor->SetBounds(0, 0, 400, 300);
        Editor->SetStyle(Style.get());
        Checker->SetLanguage(u"en_US");
        EXPECT_TRUE(Checker->IsAvailable()) << "libhunspell-1.7.so.0 or /usr/share/hunspell/en_US.dic not found";
        Checker->OnSpellFormLocalize = [this](TQXSpellChecker*, TfrmQXCustomSpell*) { Raised.push_back("localize"); };
        Checker->OnSpellForm = [this](TQXSpellChecker*, TfrmQXCustomSpell*) { Raised.push_back("form"); };
        // For each word asked about, the user presses the next button of `Presses` (Cancel when none is left).
        Host.OnModal = [this](fw::TForm& form) {
            // The cast to a reference throws for a form of another kind, so an unexpected dialog
            // cannot pass unnoticed.
            auto& dialog = dynamic_cast<TfrmQXCustomSpell&>(form);
            Asked.push_back(fw::UnicodeToUtf8(Word(dialog)));
            // The index follows Asked, so clearing Asked between two runs also starts Presses and
            // Before again at their first entry.
            const std::size_t press = Asked.size() - 1;
            if (press < Before.size() && Before[press])
                Before[press](dialog);
            // Falling back to Cancel ends the run, so a word that a test did not foresee cannot
            // keep the dialog open.
            fw::TButton* button = press < Presses.size() ? Presses[press](dialog) : dialog.btnCancel;
            fw::THeadlessDriver user(Host, form);
            user.Click(button->AbsoluteRect().Center());
        };
    }

    // Reads the word from the classic dialog. For another kind of dialog it gives an empty string,
    // which then shows up in Asked.
    static TQXUnicodeString Word(TfrmQXCustomSpell& dialog)
    {
        if (auto* classic = dynamic_cast<TfrmQXSpell*>(&dialog))
            return classic->txtWrongWord->Text();
        return {};
    }

    // Joins the item texts and puts a bar before each item that starts a new line, except the
    // first. Items "helo" and "thrid" on two lines give "helo|thrid".
    std::string Text() const
    {
        std::string s;
        for (int i = 0; i < Data().GetItemCount(); ++i)
            s += (i > 0 && Data().IsFromNewLine(i) ? "|" : "") + fw::UnicodeToUtf8(Data().GetItemTextW(i));
        return s;
    }

    using Press = std::function<fw::TButton*(TfrmQXCustomSpell&)>;
    static fw::TButton* Change(TfrmQXCustomSpell& d) { return d.btnChange; }
    static fw::TButton* Ignore(TfrmQXCustomSpell& d) { return d.btnIgnore; }
    static fw::TButton* IgnoreAll(TfrmQXCustomSpell& d) { return d.btnIgnoreAll; }
    static fw::TButton* Cancel(TfrmQXCustomSpell& d) { return d.btnCancel; }

    fw::Owned<TQXSpellChecker> Checker = fw::Make<TQXSpellChecker>(nullptr);
    std::vector<Press> Presses;
    std::vector<std::function<void(TfrmQXCustomSpell&)>> Before;
    std::vector<std::string> Asked;
    std::vector<std::string> Raised;
};

TEST_F(SpellCheckerExecute, ChangeIsOneUndoableStepAndTheRunGoesOnBehindIt)
{
    Load({u"helo wrld and helo"});
    Presses = {Change, Ignore, Change};
    std::vector<TQXSpellFormAction> actions;
    Checker->OnSpellFormAction = [&](TQXSpellChecker*, const TQXUnicodeString&, const TQXUnicodeString&,
                                     TQXSpellFormAction action) { actions.push_back(action); };
    // Asked for at run time because the first suggestion depends on the installed dictionary.
    const std::string first = fw::UnicodeToUtf8(Checker->Suggest(u"helo")->Get(0));
    Checker->Execute(Editor, qxesFromStart);
    EXPECT_TRUE(Checker->DialogShown());
    EXPECT_EQ(Asked, (std::vector<std::string>{"helo", "wrld", "helo"}));
    EXPECT_EQ(Text(), first + " wrld and " + first) << "the first suggestion, as the dialog chose it";
    EXPECT_EQ(actions, (std::vector<TQXSpellFormAction>{qxsfaChange, qxsfaIgnore, qxsfaChange}));
    EXPECT_EQ(Raised, (std::vector<std::string>{"localize", "form"})) << "once a run, not once a word";
    // One step takes back the second change and leaves the first, so each Change is an undo step
    // of its own.
    Editor->Undo();
    EXPECT_EQ(Text(), first + " wrld and helo");
}

TEST_F(SpellCheckerExecute, CancelStopsAtOnceAndButtonsTheCheckerLacksStayHidden)
{
    Load({u"helo wrld"});
    Presses = {Cancel};
    bool hidden = false;
    Before = {[&](TfrmQXCustomSpell& d) {
        hidden = !d.btnChangeAll->Visible() && !d.btnAdd->Visible() && d.btnIgnoreAll->Visible();
    }};
    Checker->Execute(Editor, qxesFromStart);
    // "wrld" is missing because Cancel ended the run before the second word.
    EXPECT_EQ(Asked, (std::vector<std::string>{"helo"}));
    EXPECT_TRUE(hidden) << "hunspell has neither Change All nor Add";
    EXPECT_EQ(Text(), "helo wrld");
}

TEST_F(SpellCheckerExecute, FromACellGoesOnThroughTheTableAndTheDocument)
{
    Load({u"helo"});
    auto table = fw::Make<TQXTableItemInfo>(1, 2, &Data());
    for (int c = 0; c < 2; ++c) {
        table->GetCells(0, c)->Clear();
        table->GetCells(0, c)->AddNL(c == 0 ? u"frist" : u"secnd", 0, 0);
    }
    // Kept because the next line moves the ownership of the table into the editor.
    auto* raw = table.get();
    Editor->AddItem({}, std::move(table));
    Editor->AddNL(u"thrid", 0, 0);
    Editor->Format();
    raw->EditCell(0, 0);
    int row = -1;
    int col = -1;
    auto* cell = dynamic_cast<TQXTableInplaceEdit*>(raw->GetEditedCell(row, col));
    ASSERT_NE(cell, nullptr);
    // Places the caret behind "frist", whose five letters end before offset 6, so that word is
    // already passed when the run starts.
    cell->EditData()->SetSelectionBounds(0, 6, 0, 6);
    Presses = {IgnoreAll, IgnoreAll};
    Checker->Execute(Editor, qxesFromCursor);
    // The run leaves the cell for the next one and then for the text below the table. It does not
    // come round to "helo" above the table.
    EXPECT_EQ(Asked, (std::vector<std::string>{"secnd", "thrid"}));

    // From the very end the run starts at the start; the words ignored meanwhile are not asked again.
    Asked.clear();
    // Item 2 is "thrid", after "helo" as 0 and the table as 1. "secnd" and "thrid" were answered
    // with Ignore All in the first run, which leaves "helo" and "frist".
    Editor->SetSelectionBounds(2, 6, 2, 6);
    Presses = {Ignore, Ignore};
    Checker->Execute(Editor, qxesFromCursor);
    EXPECT_EQ(Asked, (std::vector<std::string>{"helo", "frist"}));
}

TEST_F(SpellCheckerExecute, ShowsNoDialogWithoutAMisspeltWordOrAChecker)
{
    Load({u"hello world"});
    Checker->Execute(Editor, qxesFromStart);
    EXPECT_FALSE(Checker->DialogShown());

    Editor->Clear();
    Load({u"helo"});
    // The platform is switched just while the component is made. It stays without a checker after
    // the switch back, so "helo" brings up no dialog.
    fw::SetPlatform(fw::pfAndroid);
    auto none = fw::Make<TQXSpellChecker>(nullptr);
    fw::SetPlatform(fw::pfLinux);
    none->Execute(Editor, qxesFromStart);
    EXPECT_FALSE(none->DialogShown());
    EXPECT_TRUE(Asked.empty());
}

} // namespace
} // namespace folian::testing
