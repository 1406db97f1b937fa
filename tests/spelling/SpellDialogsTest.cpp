// The two spelling dialogs, driven with keys and clicks inside their modal loop on the headless host.

#include "editor/fmxFolianEdit.h"
#include "framework/core/fwStringList.h"
#include "hosts/headless/fwHeadlessDriver.h"
#include "platform/fmxQXClipboard.h"
#include "spelling/fmxQXSpellChecker.h"
#include "spelling/fmxQXSpellFormUtils.h"
#include "spelling/fmxQXSpellFrmFM.h"
#include "spelling/fmxQXSpellWordFrmFM.h"
#include "style/fmxQXStyle.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace folian::testing {
namespace {

using Texts = std::vector<fw::UnicodeString>;

// One form is kept through a test, as in a run of the dialog: Prepare sets it up for a word and
// Show runs it with simulated input. A test that needs a new form, for another style or to get
// hidden buttons back, resets Form first.
class SpellDialogs : public ::testing::Test {
protected:
    SpellDialogs()
    {
        // The item's style is italic and green so that copying can be told from replacing: a test
        // below finds the font name and the italics kept in the sentence editor, while the colour
        // gives way to black and red.
        TFontInfo* text = Sheet->TextStyles()->Items(0);
        text->FontName = u"DejaVu Sans";
        text->SetSize(12);
        text->Style = {fw::fsItalic};
        text->Color = 0xFF00FF00;
    }

    const TFontInfo& TextStyle() const { return *Sheet->TextStyles()->Items(0); }

    /// Makes the form (once), fills its suggestions and prepares it for `word` at [start, end) of `text`.
    void Prepare(TQXSpellFormStyle style, const Texts& suggestions, const TQXUnicodeString& word,
        const TQXUnicodeString& text, int start,
        TQXSpellFormActions features = {qxsfaChangeAll, qxsfaIgnoreAll, qxsfaAdd})
    {
        CreateSpellForm(style, Form);
        ASSERT_NE(Form, nullptr);
        fw::TStrings* strings = Form->GetStringsForSuggestions();
        // The form is used again for the next word, so the suggestions of the previous one have to
        // go.
        strings->Clear();
        for (const auto& s : suggestions)
            strings->Add(s);
        BeforeShowSpellForm(word, text, start, start + static_cast<int>(word.size()), Form.get(), TextStyle(),
            features.Has(qxsfaChangeAll), features.Has(qxsfaIgnoreAll), features.Has(qxsfaAdd));
    }

    /// Shows the form modally with `drive` as the user, whose input ends it unless `ends` is false (the loop
    /// then ends undriven, as cancelled); the modal result.
    fw::TModalResult Show(const std::function<void(fw::THeadlessDriver&)>& drive, bool ends = true)
    {
        // `drive` runs inside ShowModal below, so what is captured by reference is still alive
        // then, and checks made in it see the dialog while it is open.
        Host.OnModal = [&](fw::TForm& form) {
            fw::THeadlessDriver user(Host, form);
            drive(user);
            // A loop that ends undriven gives Cancel as well, so without this check a test that
            // expects Cancel would pass even if the input did nothing.
            EXPECT_EQ(form.ModalResult() != fw::mrNone, ends) << "what the user did ended the dialog";
        };
        return Form->ShowModal();
    }

    static fw::TPointF At(const fw::TControl* control) { return control->AbsoluteRect().Center(); }
    static fw::TPointF AtLine(const fw::TListBox* list, int index)
    {
        return list->LocalToAbsolute(list->ItemRect(index).Center());
    }

    TfrmQXSpell& Classic() { return dynamic_cast<TfrmQXSpell&>(*Form); }
    TfrmQXSpellWord& Sentence() { return dynamic_cast<TfrmQXSpellWord&>(*Form); }

    /// The items of the sentence editor as "text/style", one per item.
    std::vector<std::string> EditorItems()
    {
        std::vector<std::string> items;
        TFolianEdit& qxe = *Sentence().qxe;
        // Text and style number together show how the sentence is split: "speling/1" is the marked
        // word in style 1.
        for (int i = 0; i < qxe.QXData()->GetItemCount(); ++i)
            items.push_back(fw::UnicodeToUtf8(qxe.GetItemText(i)) + "/" + std::to_string(qxe.GetItemStyle(i)));
        return items;
    }

    // Members are destroyed in reverse order, so the form goes first, while the style and the host
    // still exist.
    fw::THeadlessHost Host;
    fw::Owned<TQXStyle> Sheet = fw::Make<TQXStyle>(nullptr);
    fw::Owned<TfrmQXCustomSpell> Form;
};

TEST_F(SpellDialogs, BothFormsAreLaidOutAsDesigned)
{
    for (TQXSpellFormStyle style : {qxspellfrmClassic, qxspellfrmMSWord}) {
        // CreateSpellForm keeps a form that is already there, so the old one must go before the
        // other style can be made.
        Form.reset();
        CreateSpellForm(style, Form);
        TfrmQXCustomSpell& form = *Form;
        EXPECT_EQ(form.Caption(), u"Spelling");
        EXPECT_EQ(form.Name(), style == qxspellfrmClassic ? u"frmQXSpell" : u"frmQXSpellWord");
        EXPECT_EQ(form.ClientWidth(), style == qxspellfrmClassic ? 475 : 484);
        EXPECT_EQ(form.ClientHeight(), style == qxspellfrmClassic ? 301 : 403);
        EXPECT_EQ(form.BorderStyle(), fw::bsSingle);
        EXPECT_EQ(form.BorderIcons(), fw::TBorderIcons{fw::biSystemMenu});
        EXPECT_EQ(form.ltButtons->Width(), 168);
        EXPECT_EQ(form.ltButtons->Height(), form.ClientHeight());

        struct Row {
            fw::TButton* Button;
            const char16_t* Caption;
            fw::TModalResult Result;
            float Top;
        };
        // Each top is the previous top plus the height 22, then 2, then a gap of 2 or 10: Ignore
        // ends at 32, so Ignore All starts at 36, Change at 70, Change All at 96 and Add at 122.
        // Cancel is placed from the bottom edge instead: 301 - 10 - 22 = 269 in the classic form.
        const Row rows[] = {
            {form.btnIgnore, u"&Ignore", 7, 10},
            {form.btnIgnoreAll, u"I&gnore All", 13, 10 + 22 + 2 + 2},
            {form.btnChange, u"&Change", 6, 36 + 22 + 2 + 10},
            {form.btnChangeAll, u"C&hange All", 14, 70 + 22 + 2 + 2},
            {form.btnAdd, u"&Add", 1, 96 + 22 + 2 + 2},
            {form.btnCancel, u"Cancel", 2, form.ClientHeight() - 10 - 22},
        };
        for (const Row& row : rows) {
            SCOPED_TRACE(fw::UnicodeToUtf8(row.Caption));
            EXPECT_EQ(row.Button->Text(), row.Caption);
            EXPECT_EQ(row.Button->ModalResult, row.Result);
            EXPECT_EQ(row.Button->BoundsRect(), (fw::TRectF{5, row.Top, 5 + 153, row.Top + 22}));
        }
        EXPECT_TRUE(form.btnCancel->Cancel);
        EXPECT_EQ(form.lblTxt->Text(), u"Not in dictionary:");
        EXPECT_EQ(form.lblCmb->Text(), u"Change &to:");
        EXPECT_EQ(form.lblTxt->BoundsRect().TopLeft(), (fw::TPointF{10, 10}));
        EXPECT_EQ(form.ltMain->Width(), form.ClientWidth() - 168);
    }
    // The sentence form's own controls: Undo Edit under Add, the editor between the labels.
    TfrmQXSpellWord& sentence = Sentence();
    EXPECT_EQ(sentence.btnUndoEdit->Text(), u"&Undo Edit");
    EXPECT_EQ(sentence.btnUndoEdit->Position().Y, sentence.btnAdd->BoundsRect().Bottom + 2 + 10);
    // The main area is 484 - 168 = 316 wide and the editor stops 5 short of it. It reaches from 31
    // down to 209, so the label after it starts at 221.
    EXPECT_EQ(sentence.qxe->BoundsRect(), (fw::TRectF{10, 10 + 17 + 2 + 2, 316 - 5, 31 + 178}));
    EXPECT_EQ(sentence.lblCmb->Position().Y, sentence.qxe->BoundsRect().Bottom + 2 + 10);
    EXPECT_EQ(sentence.lstCorrections->BoundsRect().Bottom, 403 - 10);
    EXPECT_EQ(sentence.qxe->StyleLookup(), "memostyle");
    EXPECT_TRUE(sentence.qxe->AcceptPasteFormats().IsEmpty());
    EXPECT_EQ(sentence.QXStyle1->SpacesInTab(), 4);
    EXPECT_EQ(sentence.QXStyle1->ParaStyles()->Count(), 1);
    ASSERT_EQ(sentence.QXStyle1->TextStyles()->Count(), 2);
    EXPECT_EQ(sentence.QXStyle1->TextStyles()->Items(1)->StyleName, u"Error");
}

TEST_F(SpellDialogs, ClassicChoosesTheFirstSuggestionAndTypingChoosesOthers)
{
    Prepare(qxspellfrmClassic, {u"hello", u"help", u"hell"}, u"helo", u"I said helo there", 8);
    // The reference stays good across the later Prepare calls, as they use the same form again.
    TfrmQXSpell& form = Classic();
    EXPECT_EQ(form.txtWrongWord->Text(), u"helo");
    EXPECT_EQ(form.lstCorrections->ItemIndex(), 0);
    EXPECT_EQ(form.txtCorrection->Text(), u"hello");

    EXPECT_EQ(Show([&](fw::THeadlessDriver& user) {
        user.Click(At(form.txtCorrection));
        // The first Back makes "hell", the third suggestion, and so chooses it. The shorter texts,
        // down to the empty one, match nothing, and the choice stays at 2.
        for (int i = 0; i < 5; ++i)
            user.Press(fw::vk::Back);
        EXPECT_EQ(form.lstCorrections->ItemIndex(), 2) << "deleting went through \"hell\"";
        user.Type(u"HE");
        EXPECT_EQ(form.lstCorrections->ItemIndex(), 2) << "a text that is no suggestion keeps the choice";
        user.Type(u"L");
        EXPECT_EQ(form.lstCorrections->ItemIndex(), 2);
        user.Type(u"P");
        EXPECT_EQ(form.lstCorrections->ItemIndex(), 1) << "typing a suggestion, in any case, chooses it";
        EXPECT_EQ(form.txtCorrection->Text(), u"HELP") << "and keeps what was typed";
        user.Click(At(form.btnChange));
    }),
        qxmrChange);
    EXPECT_EQ(form.GetCorrectedText(), u"HELP");
    EXPECT_FALSE(form.IsReplacingItemText());

    // A double click on a suggestion is Change with it; on an empty list it does nothing.
    Prepare(qxspellfrmClassic, {}, u"cta", u"cta", 1);
    // With no suggestion under the double click the dialog stays open, so the loop ends undriven:
    // hence `false` and Cancel.
    EXPECT_EQ(Show([&](fw::THeadlessDriver& user) { user.DoubleClick(At(form.lstCorrections)); }, false), qxmrCancel);
    Prepare(qxspellfrmClassic, {u"cat", u"cot"}, u"cta", u"cta", 1);
    EXPECT_EQ(Show([&](fw::THeadlessDriver& user) { user.DoubleClick(AtLine(form.lstCorrections, 1)); }), qxmrChange);
    EXPECT_EQ(form.GetCorrectedText(), u"cot");
}

TEST_F(SpellDialogs, ClassicNeverChangesAWordIntoNothingOrTheLastCorrection)
{
    Prepare(qxspellfrmClassic, {u"world"}, u"wrold", u"wrold", 1);
    TfrmQXSpell& form = Classic();
    EXPECT_EQ(form.txtCorrection->Text(), u"world");
    // The next word has no suggestions: the correction starts as the word itself.
    Prepare(qxspellfrmClassic, {}, u"Folian", u"Folian", 1);
    EXPECT_EQ(form.txtCorrection->Text(), u"Folian");
    EXPECT_TRUE(form.btnChange->Enabled());
    EXPECT_EQ(Show([&](fw::THeadlessDriver& user) {
        user.Click(At(form.txtCorrection));
        // Six letters, six deletions: the box is then empty, which turns off both Change buttons
        // and their Alt keys.
        for (int i = 0; i < 6; ++i)
            user.Press(fw::vk::Back);
        EXPECT_FALSE(form.btnChange->Enabled());
        EXPECT_FALSE(form.btnChangeAll->Enabled());
        user.Press(fw::vk::Char('C'), {fw::ssAlt});
        EXPECT_EQ(form.ModalResult(), fw::mrNone) << "Change is unavailable without a correction";
        user.Type(u"Folia");
        EXPECT_TRUE(form.btnChange->Enabled());
        user.Press(fw::vk::Char('H'), {fw::ssAlt});
    }),
        qxmrChangeAll);
    EXPECT_EQ(form.GetCorrectedText(), u"Folia");
}

TEST_F(SpellDialogs, EveryButtonAndKeyGivesItsResult)
{
    struct Case {
        TQXSpellFormStyle Style;
        fw::TButton* TfrmQXCustomSpell::*Button; ///< clicked, or null to press `Key`
        std::uint16_t Key;
        fw::TModalResult Result;
    };
    // The Tab row is a marker: Tab is not pressed, but Enter is, with no control focused, so the
    // default button Ignore answers with 7. The letters are accelerators and are pressed with Alt.
    const Case cases[] = {
        {qxspellfrmClassic, &TfrmQXCustomSpell::btnIgnore, 0, 7},
        {qxspellfrmClassic, &TfrmQXCustomSpell::btnIgnoreAll, 0, 13},
        {qxspellfrmClassic, &TfrmQXCustomSpell::btnAdd, 0, 1},
        {qxspellfrmClassic, &TfrmQXCustomSpell::btnCancel, 0, 2},
        {qxspellfrmClassic, nullptr, fw::vk::Escape, 2},
        {qxspellfrmClassic, nullptr, fw::vk::Char('G'), 13},
        {qxspellfrmClassic, nullptr, fw::vk::Char('A'), 1},
        {qxspellfrmMSWord, &TfrmQXCustomSpell::btnChangeAll, 0, 14},
        {qxspellfrmMSWord, nullptr, fw::vk::Tab, 7},
        {qxspellfrmMSWord, nullptr, fw::vk::Escape, 2},
        {qxspellfrmMSWord, nullptr, fw::vk::Char('I'), 7},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.Style) + " " + std::to_string(c.Result));
        Form.reset();
        Prepare(c.Style, {u"fine"}, u"fien", u"all is fien", 8);
        fw::TModalResult result = Show([&](fw::THeadlessDriver& user) {
            if (c.Button)
                user.Click(At((*Form).*c.Button));
            else if (c.Key == fw::vk::Tab) // Enter with the focus off the editor, which takes it
                Form->SetFocused(nullptr), user.Press(fw::vk::Return);
            else if (c.Key == fw::vk::Escape)
                user.Press(c.Key);
            else
                user.Press(c.Key, {fw::ssAlt});
        });
        EXPECT_EQ(result, c.Result);
    }
    // Closing the window is Cancel.
    EXPECT_EQ(Show([&](fw::THeadlessDriver&) { Form->HandleCloseRequest(); }), qxmrCancel);
}

TEST_F(SpellDialogs, ButtonsThatTheCheckerLacksStayHiddenForTheRun)
{
    for (TQXSpellFormStyle style : {qxspellfrmClassic, qxspellfrmMSWord}) {
        Form.reset();
        // A feature missing from the set hides its button, and passing the full set later does not
        // show it again. Hiding therefore lasts as long as the form, which is why each style
        // starts with a new one.
        Prepare(style, {u"a"}, u"b", u"b", 1, {qxsfaIgnoreAll});
        EXPECT_FALSE(Form->btnChangeAll->Visible());
        EXPECT_FALSE(Form->btnAdd->Visible());
        EXPECT_TRUE(Form->btnIgnoreAll->Visible());
        Prepare(style, {u"a"}, u"b", u"b", 1, {qxsfaChangeAll, qxsfaIgnoreAll, qxsfaAdd});
        EXPECT_FALSE(Form->btnChangeAll->Visible()) << "a later word does not bring them back";
        EXPECT_FALSE(Form->btnAdd->Visible());
        Prepare(style, {u"a"}, u"b", u"b", 1, {});
        EXPECT_FALSE(Form->btnIgnoreAll->Visible());
        EXPECT_EQ(Show([&](fw::THeadlessDriver& user) {
            user.Press(fw::vk::Char('A'), {fw::ssAlt});
            user.Press(fw::vk::Char('G'), {fw::ssAlt});
            EXPECT_EQ(Form->ModalResult(), fw::mrNone) << "hidden buttons take no accelerator";
            user.Press(fw::vk::Escape);
        }),
            qxmrCancel);
    }
}

TEST_F(SpellDialogs, SentenceShowsTheWordInBoldRedWithTheCaretAfterIt)
{
    struct Case {
        const char16_t* Text;
        int Start;
        int Length;
        std::vector<std::string> Items;
        int CaretItem;
    };
    const Case cases[] = {
        {u"I has a speling eror", 9, 7, {"I has a /0", "speling/1", " eror/0"}, 1},
        {u"Speling first", 1, 7, {"Speling/1", " first/0"}, 0},
        {u"last wurd", 6, 4, {"last /0", "wurd/1", "/0"}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(fw::UnicodeToUtf8(c.Text));
        TQXUnicodeString text = c.Text;
        Prepare(qxspellfrmMSWord, {u"x"},
            text.substr(static_cast<std::size_t>(c.Start - 1), static_cast<std::size_t>(c.Length)), text, c.Start);
        std::vector<std::string> items = EditorItems();
        // An empty text at the end of a paragraph may be folded into the word by the document.
        if (items.size() + 1 == c.Items.size() && c.Items.back() == "/0")
            items.push_back("/0");
        EXPECT_EQ(items, c.Items);
        TFolianEdit& qxe = *Sentence().qxe;
        EXPECT_EQ(qxe.GetCurItemNo(), c.CaretItem);
        // Offsets in an item start at 1, so the place behind the seven letters of "speling" is 8.
        EXPECT_EQ(qxe.GetOffsetInCurItem(), c.Length + 1);
        EXPECT_FALSE(qxe.SelectionExists());
    }
    // The editor's styles are copies of the item's style: black text, and the word bold and red.
    const TFontInfos& styles = *Sentence().QXStyle1->TextStyles();
    EXPECT_EQ(styles.Items(0)->FontName, u"DejaVu Sans");
    EXPECT_EQ(styles.Items(0)->Color, 0xFF000000);
    EXPECT_EQ(styles.Items(0)->Style, fw::TFontStyles{fw::fsItalic});
    EXPECT_EQ(styles.Items(1)->Color, 0xFFFF0000);
    EXPECT_EQ(styles.Items(1)->Style, (fw::TFontStyles{fw::fsItalic, fw::fsBold}));
    EXPECT_EQ(styles.Items(1)->Size(), 12);
}

// The dialog has two modes. In word mode the correction is the chosen suggestion. The first edit
// switches to sentence mode, where the correction is the whole text and the controls that act on
// the word alone are off. Undo Edit or the next Prepare leads back to word mode.
TEST_F(SpellDialogs, SentenceSwitchesToTheWholeTextOnTheFirstEditUntilUndoEdit)
{
    Prepare(qxspellfrmMSWord, {u"spelling", u"spieling"}, u"speling", u"I has a speling eror", 9);
    TfrmQXSpellWord& form = Sentence();
    EXPECT_EQ(form.lstCorrections->ItemIndex(), 0);
    EXPECT_EQ(Show([&](fw::THeadlessDriver& user) {
        EXPECT_TRUE(form.qxe->IsFocused()) << "the editor has the focus when the dialog comes up";
        EXPECT_TRUE(form.btnIgnore->Default());
        EXPECT_FALSE(form.btnUndoEdit->Enabled());
        // The caret is after "speling": typing there edits the sentence.
        user.Press(fw::vk::Back);
        user.Type(u"ng");
        EXPECT_TRUE(form.IsReplacingItemText());
        // Back and "ng" turn "speling" into "spelinng". The three items become one in the plain
        // style, so the red mark is gone.
        EXPECT_EQ(EditorItems(), (std::vector<std::string>{"I has a spelinng eror/0"}));
        // The element type is spelled out because the buttons, the label and the list have
        // different pointer types. Ignore is among the controls that go off, so Enter needs
        // another default button, which is Undo Edit.
        for (fw::TControl* off : std::initializer_list<fw::TControl*>{
                 form.btnChangeAll, form.btnAdd, form.lblCmb, form.lstCorrections, form.btnIgnore})
            EXPECT_FALSE(off->Enabled());
        EXPECT_TRUE(form.btnUndoEdit->Enabled());
        EXPECT_TRUE(form.btnChange->Enabled());
        EXPECT_TRUE(form.btnUndoEdit->Default());
        EXPECT_FALSE(form.btnIgnore->Default());
        user.Press(fw::vk::Char('A'), {fw::ssAlt});
        EXPECT_EQ(form.ModalResult(), fw::mrNone) << "Add is unavailable in sentence mode";

        // Undo Edit brings back the split text with its mark and makes Ignore the default again.
        // The choice in the list still holds, so the correction is "spelling" once more.
        user.Click(At(form.btnUndoEdit));
        EXPECT_FALSE(form.IsReplacingItemText());
        EXPECT_EQ(EditorItems(), (std::vector<std::string>{"I has a /0", "speling/1", " eror/0"}));
        EXPECT_TRUE(form.btnIgnore->Enabled());
        EXPECT_TRUE(form.btnIgnore->Default());
        EXPECT_TRUE(form.qxe->IsFocused());
        EXPECT_EQ(form.GetCorrectedText(), u"spelling");

        // Sentence mode again, and Change takes the whole text.
        user.Press(fw::vk::End);
        user.Type(u"s");
        user.Click(At(form.btnChange));
    }),
        qxmrChange);
    EXPECT_TRUE(form.IsReplacingItemText());
    EXPECT_EQ(form.GetCorrectedText(), u"I has a speling erors");

    // The next word starts in word mode, with Ignore as the default button.
    Prepare(qxspellfrmMSWord, {u"errors"}, u"erors", u"I has a speling erors", 17);
    EXPECT_FALSE(form.IsReplacingItemText());
    EXPECT_TRUE(form.btnIgnore->Default());
    EXPECT_FALSE(form.btnUndoEdit->Default());
}

TEST_F(SpellDialogs, SentencePastesOneLineOfPlainTextAndNothingElse)
{
    Prepare(qxspellfrmMSWord, {u"word"}, u"wrod", u"one wrod", 5);
    TfrmQXSpellWord& form = Sentence();
    struct Case {
        const char16_t* Clipboard;
        const char* After;
    };
    // The order of the rows counts. The three texts with line breaks are refused whole and leave
    // the dialog in word mode. "!" is accepted and switches to sentence mode, which the Enter
    // checks after the loop rely on, so it must come last.
    const Case cases[] = {
        {u"two\r\nlines", "one wrod/0"},
        {u"line\nfeed", "one wrod/0"},
        {u"carriage\rreturn", "one wrod/0"},
        {u"!", "one wrod!/0"},
    };
    Show([&](fw::THeadlessDriver& user) {
        user.Press(fw::vk::Return, {fw::ssShift});
        EXPECT_EQ(EditorItems(), (std::vector<std::string>{"one /0", "wrod/1", "/0"})) << "no line break";
        EXPECT_FALSE(form.IsReplacingItemText());
        for (const Case& c : cases) {
            SCOPED_TRACE(fw::UnicodeToUtf8(c.Clipboard));
            QXSetTextToClipboardW(c.Clipboard, qxcbfTextW);
            user.Press(fw::vk::Char('V'), {fw::ssCtrl});
            std::vector<std::string> items = EditorItems();
            if (std::string(c.After) == "one wrod/0")
                EXPECT_EQ(items, (std::vector<std::string>{"one /0", "wrod/1", "/0"})) << "nothing pasted";
            else
                EXPECT_EQ(items, (std::vector<std::string>{c.After}));
        }
        // Enter breaks no line either: it presses the default button, Undo Edit once the text is edited.
        EXPECT_TRUE(form.btnUndoEdit->Default());
        // The first Enter presses Undo Edit, which leaves the dialog open; the second finds word
        // mode again and ends it with Ignore.
        user.Press(fw::vk::Return);
        EXPECT_EQ(EditorItems(), (std::vector<std::string>{"one /0", "wrod/1", "/0"}));
        EXPECT_FALSE(form.IsReplacingItemText());
        user.Press(fw::vk::Return);
    });
    EXPECT_EQ(form.ModalResult(), qxmrIgnore) << "Enter in word mode is Ignore";
}

TEST_F(SpellDialogs, SentenceWithoutAChosenSuggestionCannotChangeTheWord)
{
    // The classic form starts with the word itself as the correction, but this one has just its
    // list to choose from. When that is empty, both Change buttons are off and the correction is
    // empty.
    Prepare(qxspellfrmMSWord, {}, u"Folian", u"Folian", 1);
    TfrmQXSpellWord& form = Sentence();
    EXPECT_FALSE(form.btnChange->Enabled());
    EXPECT_FALSE(form.btnChangeAll->Enabled());
    EXPECT_EQ(form.GetCorrectedText(), u"");

    // The same form gets the same word, now with suggestions: the first is preselected, so Change
    // comes back on.
    Prepare(qxspellfrmMSWord, {u"Folia", u"Foliage"}, u"Folian", u"Folian", 1);
    EXPECT_TRUE(form.btnChange->Enabled());
    EXPECT_EQ(Show([&](fw::THeadlessDriver& user) {
        // The click chooses the second suggestion and moves the default from Ignore to Change, so
        // Enter takes "Foliage" instead of skipping the word.
        user.Click(AtLine(form.lstCorrections, 1));
        EXPECT_TRUE(form.btnChange->Default()) << "entering the list makes Change the default";
        EXPECT_FALSE(form.btnIgnore->Default());
        user.Press(fw::vk::Return);
    }),
        qxmrChange);
    EXPECT_EQ(form.GetCorrectedText(), u"Foliage");
}

} // namespace
} // namespace folian::testing
