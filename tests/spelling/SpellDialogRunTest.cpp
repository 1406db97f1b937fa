// The dialog run's hook over a real editor: the checker's verdicts, the dialog for the words it asks about,
// and what each of the user's answers does.

#include "SpellPlatformStandIns.h"

#include "editor/EditorFixture.h"
#include "formats/text/fmxQXGetTextW.h"
#include "framework/core/fwStringList.h"
#include "spelling/fmxQXSpellChecker.h"
#include "spelling/fmxQXSpellFrmFM.h"
#include "spelling/fmxQXSpellWordFrmFM.h"

#include <deque>
#include <functional>
#include <string>

namespace folian::testing {
namespace {

using Answer = std::function<void(fw::THeadlessDriver& user, TfrmQXCustomSpell& form)>;

fw::TPointF At(const fw::TControl* control)
{
    return control->AbsoluteRect().Center();
}

// Builds an answer that clicks one button. It holds a pointer to member and not a button, because
// the form does not exist yet when the answers are listed.
Answer Press(fw::TButton* TfrmQXCustomSpell::*button)
{
    return [button](fw::THeadlessDriver& user, TfrmQXCustomSpell& form) { user.Click(At(form.*button)); };
}

// Each dialog of a run takes the next entry of Answers, while the component's events are logged in
// Events in the order they come. The component works over the posed Windows checker, whose words,
// guesses and corrective actions the constructor fills in.
class SpellDialogRun : public EditorTest {
protected:
    SpellDialogRun()
    {
        Pose.Windows.Languages = {{u"en-US",
            {.Words = {u"I", u"have", u"a", u"hello", u"here", u"one"},
                .Guesses
                = {{u"speling", {u"spelling", u"spieling"}}, {u"teh", {u"the"}}, {u"wrod", {u"word", u"wood"}}}}}};
        // These words are settled without a dialog: "teh" takes its first guess, "dele" is
        // removed, and "zzz" has no guess to take and so stays as it is.
        Pose.Windows.Actions = {{u"teh", CORRECTIVE_ACTION_REPLACE}, {u"dele", CORRECTIVE_ACTION_DELETE},
            {u"zzz", CORRECTIVE_ACTION_REPLACE}};
        Spell = fw::Make<TQXSpellChecker>(nullptr);
        Spell->OnSpellFormLocalize = [this](TQXSpellChecker*, TfrmQXCustomSpell* form) {
            Events.push_back("localize");
            Shown = form;
        };
        Spell->OnSpellForm = [this](TQXSpellChecker*, TfrmQXCustomSpell* form) {
            Events.push_back(form == Shown ? "form" : "another form");
        };
        Spell->OnSpellFormAction = [this](TQXSpellChecker*, const TQXUnicodeString& word, const TQXUnicodeString& to,
                                       TQXSpellFormAction action) {
            Events.push_back(
                std::string(fw::EnumName(action)) + " " + fw::UnicodeToUtf8(word) + ">" + fw::UnicodeToUtf8(to));
        };
        // A dialog beyond the listed answers fails the test and is left undriven. The answer is
        // taken off the queue before it runs.
        Host.OnModal = [this](fw::TForm& form) {
            auto& dialog = dynamic_cast<TfrmQXCustomSpell&>(form);
            ASSERT_FALSE(Answers.empty()) << "a dialog nobody expected";
            Answer answer = std::move(Answers.front());
            Answers.pop_front();
            fw::THeadlessDriver user(Host, form);
            answer(user, dialog);
        };
    }

    /// Runs the dialog over the editor from its start; the editor's text afterwards.
    TQXUnicodeString Run()
    {
        auto enumerator = fw::Make<TQXSpellWordEnumerator>(Spell.get());
        enumerator->Run(Editor, qxesFromStart);
        // Copied here because the enumerator is freed at the end of this method, before the tests
        // look at the value.
        DialogShown = enumerator->DialogShown();
        EXPECT_TRUE(Answers.empty()) << "every expected dialog was shown";
        return GetAllText(Editor);
    }

    // Declared before the component, so the posed platform is set up first and outlives it.
    SpellPlatformPose Pose{fw::pfWindows};
    fw::Owned<TQXSpellChecker> Spell;
    std::deque<Answer> Answers;
    std::vector<std::string> Events;
    TfrmQXCustomSpell* Shown = nullptr;
    bool DialogShown = false;
};

TEST_F(SpellDialogRun, EachAnswerOfTheClassicDialogActsOnTheWord)
{
    Load({u"I have a speling eror and teh dele word hello"});
    Answers = {
        [](fw::THeadlessDriver& user, TfrmQXCustomSpell& form) {
            auto& classic = dynamic_cast<TfrmQXSpell&>(form);
            EXPECT_EQ(classic.txtWrongWord->Text(), u"speling");
            EXPECT_EQ(classic.txtCorrection->Text(), u"spelling");
            EXPECT_TRUE(form.btnChangeAll->Visible() && form.btnAdd->Visible() && form.btnIgnoreAll->Visible());
            user.Click(At(form.btnChange));
        },
        Press(&TfrmQXCustomSpell::btnIgnoreAll), // eror
        Press(&TfrmQXCustomSpell::btnAdd), // and
        Press(&TfrmQXCustomSpell::btnCancel), // word
    };
    // "teh" and "dele" are settled between the third and the fourth answer. Deleting "dele" leaves
    // the spaces on both sides of it, hence two in a row, and Cancel keeps the changes made before
    // it.
    EXPECT_EQ(Run(), u"I have a spelling eror and the  word hello") << "a replacement, a deletion, then Cancel";
    EXPECT_TRUE(DialogShown);
    // Four dialogs are shown, but the form is announced just once, as one form serves the whole
    // run. Cancel logs no action, and a word without suggestions goes to the host as its own
    // correction: "eror>eror".
    EXPECT_EQ(Events,
        (std::vector<std::string>{
            "localize", "form", "qxsfaChange speling>spelling", "qxsfaIgnoreAll eror>eror", "qxsfaAdd and>and"}));
    EXPECT_EQ(Pose.Windows.Calls, (std::vector<std::string>{"en-US: ignore eror", "en-US: add and"}));
}

TEST_F(SpellDialogRun, ChangeAllRecordsTheReplacementAndTheSentenceDialogReplacesTheItemText)
{
    Spell->SpellFormStyle = qxsfsMSWord;
    // The second "wrod" still brings up a dialog after Change All: the pair goes to the platform
    // checker as an autocorrection, while the text changes just at the word at hand.
    Load({u"one wrod here", u"one wrod"});
    Answers = {
        [](fw::THeadlessDriver& user, TfrmQXCustomSpell& form) {
            EXPECT_NE(dynamic_cast<TfrmQXSpellWord*>(&form), nullptr);
            user.Press(fw::vk::Char('H'), {fw::ssAlt});
        },
        [](fw::THeadlessDriver& user, TfrmQXCustomSpell& form) {
            // The caret stands after the word: the edit turns the dialog to the whole sentence.
            user.Type(u"s");
            EXPECT_TRUE(form.IsReplacingItemText());
            user.Click(At(form.btnChange));
        },
        Press(&TfrmQXCustomSpell::btnIgnore), // the walk goes on behind the new text: "wrods"
    };
    EXPECT_EQ(Run(), u"one word here\r\none wrods");
    // After an edit of the sentence the correction passed on is the whole new text, "one wrods",
    // though the word is still "wrod". "wrods" has no suggestions, so its correction is empty.
    EXPECT_EQ(Events,
        (std::vector<std::string>{
            "localize", "form", "qxsfaChangeAll wrod>word", "qxsfaChange wrod>one wrods", "qxsfaIgnore wrods>"}));
    EXPECT_EQ(Pose.Windows.Calls, (std::vector<std::string>{"en-US: autocorrect wrod word"}));
}

TEST_F(SpellDialogRun, VerdictsWithoutADialog)
{
    Load({u"zzz teh dele hello"});
    EXPECT_EQ(Run(), u"zzz the  hello") << "a replacement without suggestions leaves the word";
    // As the platform checker settles every word here, the host hears nothing, not even of a form
    // to localize.
    EXPECT_FALSE(DialogShown);
    EXPECT_TRUE(Events.empty());
}

// Stands outside the fixture, which poses Windows: here the real Linux checker with its installed
// dictionary decides which buttons are offered.
TEST(SpellDialogRunOnLinux, ChangeAllAndAddAreHiddenForTheWholeRun)
{
    fw::THeadlessHost host;
    auto form = fw::Make<fw::TForm>();
    auto* editor = form->AddChild(fw::Make<TFolianEdit>());
    auto style = fw::Make<TQXStyle>(nullptr);
    editor->SetStyle(style.get());
    editor->AddNL(u"helo wrold", 0, 0);
    editor->Format();
    auto spell = fw::Make<TQXSpellChecker>(nullptr);
    spell->SetLanguage(u"en_US");
    ASSERT_TRUE(spell->IsAvailable()) << "libhunspell-1.7.so.0 or /usr/share/hunspell/en_US.dic and .aff not found";
    int dialogs = 0;
    host.OnModal = [&](fw::TForm& shown) {
        auto& dialog = dynamic_cast<TfrmQXSpell&>(shown);
        ++dialogs;
        EXPECT_FALSE(dialog.btnChangeAll->Visible());
        EXPECT_FALSE(dialog.btnAdd->Visible());
        EXPECT_TRUE(dialog.btnIgnoreAll->Visible());
        // Nothing is chosen first, so Change takes the preselected suggestion. The checks above
        // run for both words, so they also show that the buttons stay hidden at the second.
        fw::THeadlessDriver(host, shown).Click(At(dialog.btnChange));
    };
    auto enumerator = fw::Make<TQXSpellWordEnumerator>(spell.get());
    enumerator->Run(editor, qxesFromStart);
    EXPECT_EQ(dialogs, 2);
    EXPECT_EQ(GetAllText(editor), u"hole world") << "each word changed to its first suggestion";
}

} // namespace
} // namespace folian::testing
