// The bridge that puts a spell checker component behind the framework's spell-checker services.

#include "editor/EditorFixture.h"
#include "editor/fmxQXEditQXData.h"
#include "framework/core/fwPlatform.h"
#include "framework/core/fwPlatformServices.h"
#include "spelling/fmxQXSpellChecker.h"
#include "spelling/fmxQXSpellCheckerServiceFM.h"

#include <algorithm>
#include <memory>
#include <vector>

namespace folian::testing {
namespace {

using Strings = std::vector<fw::UnicodeString>;

// Looks for one exact entry, because the number and order of hunspell's suggestions depend on the
// installed dictionary.
bool Has(const Strings& strings, const fw::UnicodeString& s)
{
    return std::ranges::find(strings, s) != strings.end();
}

/// An earlier plain service: "old" for every word.
class OldService : public fw::IFMXSpellCheckerService {
public:
    Strings CheckSpelling(const fw::UnicodeString&) override { return {u"old"}; }
    Strings GuessCompletions(const fw::UnicodeString&) override { return {u"older"}; }
};

/// An earlier extended service that supports every language and finds one error at the start.
class OldServiceEx : public fw::IFMXSpellCheckerExService {
public:
    bool IsSupported(const fw::UnicodeString&) override { return true; }
    std::vector<fw::TTextReplacement> Check(const fw::UnicodeString&, const fw::UnicodeString&) override
    {
        return {{{0, 1}, u"old"}};
    }
    Strings Suggest(const fw::UnicodeString&, const fw::UnicodeString&) override { return {u"old"}; }
};

// Makes a component that checks US English with hunspell. The caller owns it, while a bridge gets
// a plain pointer. The check is an EXPECT because a function that returns a value cannot use
// ASSERT.
fw::Owned<TQXSpellChecker> English()
{
    auto checker = fw::Make<TQXSpellChecker>(nullptr);
    checker->SetLanguage(u"en_US");
    EXPECT_TRUE(checker->IsAvailable()) << "libhunspell-1.7.so.0 or /usr/share/hunspell/en_US.dic and .aff not found";
    return checker;
}

TEST(SpellCheckerService, WithoutAComponentForwardsToTheEarlierServicesThereAre)
{
    struct Case {
        const char* Name;
        bool Old;
        bool OldEx;
    };
    // The plain and the extended service are separate: with the plain one alone, IsSupported is
    // false and Check and Suggest give nothing.
    const Case cases[] = {{"none", false, false}, {"plain only", true, false}, {"both", true, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        TQXSpellCheckerService bridge(
            c.Old ? std::make_shared<OldService>() : nullptr, c.OldEx ? std::make_shared<OldServiceEx>() : nullptr);
        EXPECT_EQ(bridge.CheckSpelling(u"helo"), c.Old ? Strings{u"old"} : Strings{});
        EXPECT_EQ(bridge.GuessCompletions(u"hel"), c.Old ? Strings{u"older"} : Strings{});
        EXPECT_EQ(bridge.IsSupported(u"en-US"), c.OldEx);
        EXPECT_EQ(bridge.Check(u"en-US", u"x y").size(), c.OldEx ? 1U : 0U);
        EXPECT_EQ(bridge.Suggest(u"en-US", u"helo"), c.OldEx ? Strings{u"old"} : Strings{});
    }
}

TEST(SpellCheckerService, AConnectedComponentAnswersUntilItIsRemoved)
{
    auto checker = English();
    auto other = English();
    TQXSpellCheckerService bridge(std::make_shared<OldService>(), std::make_shared<OldServiceEx>());
    // The bridge does not own the component, so it has to be removed before it is freed.
    bridge.SetChecker(checker.get());
    EXPECT_TRUE(Has(bridge.CheckSpelling(u"helo"), u"hello"));
    // The earlier service would answer "old" even for a correct word, so the empty list shows that
    // a connected component replaces it and is not merged with it.
    EXPECT_EQ(bridge.CheckSpelling(u"hello"), Strings{}) << "a correct word has no suggestions";
    EXPECT_EQ(bridge.Suggest(u"en_US", u"hello"), Strings{});
    EXPECT_TRUE(Has(bridge.Suggest(u"en_US", u"helo"), u"hello"));
    EXPECT_TRUE(bridge.IsSupported(u"en-US"));
    // The earlier extended service supports every language, so a false here can come from the
    // component alone.
    EXPECT_FALSE(bridge.IsSupported(u"xx_NOT_THERE"));
    const auto replacements = bridge.Check(u"en_US", u"I has a speling eror");
    // Has to stop the test, since front of an empty vector is undefined.
    ASSERT_FALSE(replacements.empty());
    EXPECT_EQ(replacements.front().Range, (fw::TTextRange{8, 7}));

    bridge.RemoveChecker(other.get());
    EXPECT_TRUE(Has(bridge.CheckSpelling(u"helo"), u"hello")) << "another component changes nothing";

    bridge.RemoveChecker(checker.get());
    EXPECT_EQ(bridge.CheckSpelling(u"helo"), Strings{u"old"}) << "the earlier services answer again";
    EXPECT_EQ(bridge.Suggest(u"en_US", u"helo"), Strings{u"old"});
}

TEST(SpellCheckerService, ListsBecomeArraysInOrder)
{
    EXPECT_EQ(QXStringListToArray(nullptr), Strings{});
    TQXStringList list;
    list.Add(u"b");
    list.Add(u"a");
    // "b" before "a" shows that the order of the list is kept and not sorted.
    EXPECT_EQ(QXStringListToArray(&list), (Strings{u"b", u"a"}));
}

class RegisteredService : public EditorTest { };

TEST_F(RegisteredService, TheEditorsSpellingServiceChecksWithTheRegisteredComponent)
{
    fw::TPlatformServices& services = *fw::TPlatformServices::Current();
    auto bridge
        = std::dynamic_pointer_cast<TQXSpellCheckerService>(services.GetPlatformService<fw::IFMXSpellCheckerService>());
    ASSERT_NE(bridge, nullptr) << "registered when the library loaded";
    // Both service interfaces lead to one bridge object, so a single registration serves plain and
    // extended callers.
    ASSERT_EQ(
        std::dynamic_pointer_cast<TQXSpellCheckerService>(services.GetPlatformService<fw::IFMXSpellCheckerExService>()),
        bridge);

    // Android has no checker, and the platform is needed just while the component is made, so it
    // goes back to Linux at once.
    fw::SetPlatform(fw::pfAndroid);
    auto none = fw::Make<TQXSpellChecker>(nullptr);
    fw::SetPlatform(fw::pfLinux);
    EXPECT_FALSE(none->RegisterAsService()) << "a component without a checker is refused";

    auto checker = English();
    ASSERT_TRUE(checker->RegisterAsService());
    Load({u"wrod"});
    Editor->SetCheckSpelling(true);
    ASSERT_TRUE(Editor->GetCheckSpelling());
    // The caret has to be in the misspelt word, since the editor offers suggestions for the word
    // at the caret.
    Data().PlaceCaretAtItem(0, 3);
    EXPECT_TRUE(Has(Editor->GetListOfPrepositions(), u"word"));

    // Freeing the component takes it out of the bridge first.
    checker.reset();
    // The bridge outlives the component and has no earlier service to fall back on, so the answer
    // is an empty list.
    EXPECT_EQ(bridge->CheckSpelling(u"wrod"), Strings{});
    Editor->SetCheckSpelling(false);
}

} // namespace
} // namespace folian::testing
