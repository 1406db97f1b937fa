// Font family lists and message dialogs over the host.

#include "platform/fmxQXDialogsFM.h"
#include "platform/fmxQXFileOpenFM.h"
#include "platform/fmxQXFontListFM.h"

#include "framework/core/fwPlatform.h"
#include "framework/core/fwStringList.h"
#include "hosts/headless/fwHeadlessHost.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace folian {
namespace {

using namespace fw;

/// A list of lines that is not a string list, as a list control's items are.
class LineList : public TStrings {
    FW_CLASS(LineList, TStrings)

public:
    // The lines are public so that a test can fill and compare them directly, without going
    // through the TStrings interface.
    std::vector<UnicodeString> Lines;
    int Count() const override { return static_cast<int>(Lines.size()); }
    // An index out of range throws std::out_of_range here and in Put; Insert and Delete do not
    // check theirs.
    const UnicodeString& Get(int index) const override { return Lines.at(static_cast<std::size_t>(index)); }
    void Put(int index, UnicodeView s) override { Lines.at(static_cast<std::size_t>(index)) = s; }
    // Objects attached to lines are not kept: storing one does nothing, and reading gives null.
    TObject* GetObject(int) const override { return nullptr; }
    void PutObject(int, TObject*) override { }
    void InsertObject(int index, UnicodeView s, TObject*) override
    {
        // An index equal to the count is valid and appends the line.
        Lines.insert(Lines.begin() + index, UnicodeString(s));
    }
    void Delete(int index) override { Lines.erase(Lines.begin() + index); }
    void Clear() override { Lines.clear(); }
};

std::vector<UnicodeString> LinesOf(const TStrings& strings)
{
    std::vector<UnicodeString> lines;
    for (int i = 0; i < strings.Count(); ++i)
        lines.push_back(strings[i]);
    return lines;
}

class Services : public ::testing::Test {
protected:
    THeadlessHost Host;
};

TEST_F(Services, FontFamiliesReplaceTheListSorted)
{
    // The answer is unsorted and holds an empty name, a name with @, and Arial three times in two
    // spellings, so that each rule of the listing has something to act on.
    Host.OnFontFamilies = [] {
        return std::vector<UnicodeString>{u"Zeta", u"arial", u"Arial", u"@Mincho", u"", u"Beta", u"Arial"};
    };
    TStringList list;
    // The line already in the list must be gone afterwards, since filling replaces and does not
    // append.
    list.Add(u"old");
    QXFillFontFamilies(list);
    EXPECT_EQ(
        LinesOf(list), (std::vector<UnicodeString>{u"", u"@Mincho", u"arial", u"Arial", u"Arial", u"Beta", u"Zeta"}))
        << "nothing is left out on Linux";

    Host.PoseAs(pfWindows);
    LineList lines;
    lines.Lines = {u"old"};
    QXFillFontFamilies(lines);
    // Of the seven names, the empty one and @Mincho are left out. Arial directly after arial is
    // the same family again and is dropped, while the last Arial, reported after Beta, stays. A
    // list that is no TStringList has to come out sorted too.
    EXPECT_EQ(lines.Lines, (std::vector<UnicodeString>{u"arial", u"Arial", u"Beta", u"Zeta"}))
        << "a family reported for several scripts in a row is listed once; a later report again";
    Host.PoseAs(pfLinux);
}

TEST_F(Services, InstalledFamiliesAreListed)
{
    TStringList list;
    QXFillFontFamilies(list);
    // No handler for the families is set, so the list comes from the host itself, and it must not
    // be empty. Otherwise the loop below would check nothing.
    ASSERT_GT(list.Count(), 0);
    for (int i = 1; i < list.Count(); ++i)
        EXPECT_LE(list.CompareStrings(list[i - 1], list[i]), 0);
}

TEST_F(Services, MessagesAndQuestions)
{
    std::vector<std::string> shown;
    // Each dialog is noted as its kind, then its buttons in order, with a star after the default
    // one. A question without Cancel thus reads as the confirmation kind, a colon, Yes with a
    // star, and No.
    Host.OnMessageDialog = [&](UnicodeView, TMsgDlgType kind, TMsgDlgButtons buttons, TMsgDlgBtn def) {
        std::string s = std::to_string(kind) + ":";
        for (TMsgDlgBtn b : buttons)
            s += std::to_string(b) + (b == def ? "*" : "") + " ";
        shown.push_back(s);
        // The answer depends on the buttons offered, so the two questions below get different
        // results: No without Cancel, and Cancel with it.
        return buttons.Has(mbCancel) ? mrCancel : mrNo;
    };
    QXShowError(u"bad");
    QXShowMessage(u"note", mtInformation);
    std::vector<TModalResult> answers;
    QXAskQuestion(
        u"sure?", [&](TModalResult r) { answers.push_back(r); }, false);
    QXAskQuestion(
        u"sure?", [&](TModalResult r) { answers.push_back(r); }, true);

    const std::string ok = std::to_string(mbOK), yes = std::to_string(mbYes), no = std::to_string(mbNo),
                      cancel = std::to_string(mbCancel);
    EXPECT_EQ(shown,
        (std::vector<std::string>{std::to_string(mtError) + ":" + ok + "* ",
            std::to_string(mtInformation) + ":" + ok + "* ",
            std::to_string(mtConfirmation) + ":" + yes + "* " + no + " ",
            std::to_string(mtConfirmation) + ":" + yes + "* " + no + " " + cancel + " "}));
    // The callbacks have run by now, once for each question and in the order asked.
    EXPECT_EQ(answers, (std::vector<TModalResult>{mrNo, mrCancel}));
}

TEST_F(Services, InputQueryAnswersAlsoWhenCancelled)
{
    const std::vector<UnicodeString> prompts{u"Name", u"Age"};
    const std::vector<UnicodeString> values{u"Ann", u"7"};
    for (bool confirm : {true, false}) {
        Host.OnInputQuery = [&](UnicodeView caption, std::span<const UnicodeString> p, std::vector<UnicodeString>& v) {
            EXPECT_EQ(caption, u"Who");
            EXPECT_EQ(p.size(), 2u);
            // The edit is made in both rounds, so the test can see that the edited values are
            // passed on even when the user cancels.
            v[0] = u"Bob";
            return confirm;
        };
        int calls = 0;
        // The callback is called for OK and for Cancel alike. Callers must look at the result
        // before they use the values.
        QXInputQuery(u"Who", prompts, values, [&](TModalResult result, std::span<const UnicodeString> edited) {
            ++calls;
            EXPECT_EQ(result, confirm ? mrOk : mrCancel);
            EXPECT_EQ(
                std::vector<UnicodeString>(edited.begin(), edited.end()), (std::vector<UnicodeString>{u"Bob", u"7"}));
        });
        EXPECT_EQ(calls, 1);
        // The dialog edits a copy: Bob reaches the callback while the vector passed in still holds
        // Ann.
        EXPECT_EQ(values[0], u"Ann") << "the caller's values stay";
    }
}

TEST_F(Services, TheFileChooserIsThatOfTheMobilePlatform)
{
    SetPlatform(pfAndroid);
    // The chooser is a temporary that lives until the end of the statement, long enough for the
    // cast to look at it.
    EXPECT_NE(dynamic_cast<TQXFileChooserAndroid*>(QXCreateFileChooser().get()), nullptr);
    SetPlatform(pfIOS);
    EXPECT_NE(dynamic_cast<TQXFileChooserIOS*>(QXCreateFileChooser().get()), nullptr);
    // On desktops there is no chooser, and callers must expect null. Linux comes last, so the
    // platform is left as Linux.
    for (TOSPlatform desktop : {pfWindows, pfMacOS, pfLinux}) {
        SetPlatform(desktop);
        EXPECT_EQ(QXCreateFileChooser(), nullptr);
    }
}

} // namespace
} // namespace folian
