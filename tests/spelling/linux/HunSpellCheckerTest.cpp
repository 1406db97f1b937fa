/*
 * Tests the Hunspell checker and the function that tells word delimiters from letters. Each
 * checker test makes its own helper, selects a language and then asks about words, suggestions or
 * whole sentences. The English tests need the installed library and dictionary and fail without
 * them; the encoding and language tests write small dictionaries into a temporary folder but still
 * need the library. One test names a library that does not exist, to see how the checker answers
 * without it. The delimiter test changes a global setting and has to put it back.
 */
#include "spelling/fmxQXThread.h"
#include "spelling/linux/fmxQXSpellCheckerHunSpell.h"

#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

namespace folian {
namespace {

namespace fs = std::filesystem;

constexpr const char* SystemFolder = "/usr/share/hunspell/";

/// The installed English dictionary; its absence fails the test with the path that was looked for.
void RequireSystemDictionary(TQXHunSpellCheckerHelper& checker)
{
    ASSERT_TRUE(fs::exists(fs::path(SystemFolder) / "en_US.dic")) << "missing " << SystemFolder << "en_US.dic";
    ASSERT_NE(checker.GetAvailableLanguages(), nullptr)
        << "libhunspell-1.7.so.0 or dictionaries in " << SystemFolder << " not found";
    checker.SetLanguage(u"en_US");
    ASSERT_EQ(checker.GetLanguage(), u"en_US");
}

// A null list gives an empty vector, so a search in the result needs no null check. The strings
// are copied, so the list may be a temporary that goes at the end of the statement.
std::vector<std::u16string> Strings(const TQXStringList* list)
{
    std::vector<std::u16string> result;
    if (list)
        for (int i = 0; i < list->Count(); ++i)
            result.push_back(list->Get(i));
    return result;
}

/// A folder of small dictionaries, one for each 8-bit encoding, removed at the end.
class DictionaryFolder {
public:
    // The process id keeps test runs at the same time apart. Two of these objects alive in one
    // process would share the folder, and the first to go would remove it for both.
    DictionaryFolder() : FPath(fs::temp_directory_path() / ("folian-hunspell-" + std::to_string(getpid())))
    {
        fs::create_directories(FPath);
    }
    ~DictionaryFolder() { fs::remove_all(FPath); }
    DictionaryFolder(const DictionaryFolder&) = delete;
    DictionaryFolder& operator=(const DictionaryFolder&) = delete;

    // The words must already be bytes in the given encoding, as they are written unchanged; SET in
    // the affix file tells Hunspell how to read them. Hunspell tries the TRY letters when it looks
    // for suggestions, and expects the word count on the first line of the .dic file. Without the
    // affix file the checker does not list the dictionary.
    void Add(const std::string& code, const std::string& encoding, const std::vector<std::string>& words,
        bool withAffix = true)
    {
        if (withAffix)
            std::ofstream(FPath / (code + ".aff"), std::ios::binary)
                << "SET " << encoding << "\nTRY abcdefghijklmnopqrstuvwxyz\n";
        std::ofstream dic(FPath / (code + ".dic"), std::ios::binary);
        dic << words.size() << "\n";
        for (const auto& word : words)
            dic << word << "\n";
    }
    std::string Path() const { return FPath.string() + "/"; }

private:
    fs::path FPath;
};

TEST(HunSpellCheckerTest, EnglishWordsLanguagesAndSuggestions)
{
    TQXHunSpellCheckerHelper checker;
    RequireSystemDictionary(checker);
    EXPECT_TRUE(checker.SupportsLanguage(u"en-US"));
    EXPECT_TRUE(checker.SupportsLanguage(u"en_US"));
    EXPECT_FALSE(checker.SupportsLanguage(u"xx_YY"));
    EXPECT_TRUE(checker.IsWordValid(u"hello"));
    EXPECT_FALSE(checker.IsWordValid(u"helo"));
    EXPECT_EQ(checker.CheckWord(u"helo"), qxwcrAsk);
    EXPECT_EQ(checker.CheckWord(u"hello"), qxwcrOk);
    // One unit is valid whatever it is; a character outside the basic plane is two and is asked.
    EXPECT_TRUE(checker.IsWordValid(u"q"));
    EXPECT_FALSE(checker.IsWordValid(u"\U0001D400"));
    auto suggestions = Strings(checker.Suggest(u"helo").get());
    EXPECT_NE(std::find(suggestions.begin(), suggestions.end(), u"hello"), suggestions.end());

    // A hyphen selects the dictionary listed with an underscore, and the listed spelling comes
    // back.
    checker.SetLanguage(u"en-US");
    EXPECT_EQ(checker.GetLanguage(), u"en_US");
    EXPECT_EQ(checker.GetLanguageNameFromCode(u"en_US"), u"en_US");
    TQXUnicodeString to = u"kept";
    // A false answer leaves the out parameter alone, so the caller's text survives.
    EXPECT_FALSE(checker.GetAutoCorrection(u"teh", to));
    EXPECT_EQ(to, u"kept");
    EXPECT_EQ(checker.GuessCompletions(u"hel"), nullptr);
    EXPECT_EQ(checker.SupportsFeatures(), (TQXSpellFormActions{qxsfaIgnore, qxsfaIgnoreAll, qxsfaChange}));
}

TEST(HunSpellCheckerTest, OnlyListedDictionariesAreTaken)
{
    TQXHunSpellCheckerHelper checker;
    RequireSystemDictionary(checker);
    // A refused code leaves the English session working. "../hunspell/en_US" would lead to a real
    // file if it were joined to the folder, so it is the list of dictionaries that decides, not
    // whether a file exists. The fr_FR case holds only where that dictionary is not installed.
    for (const char16_t* code : {u"../x", u"../hunspell/en_US", u"fr_FR", u"", u"en_US/../de_DE"}) {
        checker.SetLanguage(code);
        EXPECT_EQ(checker.GetLanguage(), u"en_US") << fw::UnicodeString(code).size();
        EXPECT_FALSE(checker.IsWordValid(u"helo"));
    }
    // Another letter case selects the dictionary in its listed spelling.
    checker.SetLanguage(u"EN-us");
    EXPECT_EQ(checker.GetLanguage(), u"en_US");
}

TEST(HunSpellCheckerTest, HostileWordsGetAnAnswer)
{
    TQXHunSpellCheckerHelper checker;
    RequireSystemDictionary(checker);
    const std::u16string longWord(5000, u'a');
    // The explicit length keeps the NUL inside the first word; without it the string would end at
    // "he". The surrogates stand alone and so have no UTF-8 form, even the one behind the correct
    // "hello".
    const std::u16string cases[] = {std::u16string(u"he\0lo", 5), u"ab\xD800", u"\xDC00xy", longWord, u"hello\xD83D"};
    for (const auto& word : cases) {
        EXPECT_FALSE(checker.IsWordValid(word)) << word.size();
        EXPECT_EQ(checker.Suggest(word), nullptr) << word.size();
    }
}

TEST(HunSpellCheckerTest, SentenceCheckMarksOnlyMisspeltWords)
{
    TQXHunSpellCheckerHelper checker;
    RequireSystemDictionary(checker);
    const auto result = checker.CheckSentence(u"en_US", u"I has a speling eror");
    ASSERT_FALSE(result.empty());
    const auto speling = Strings(checker.Suggest(u"speling").get());
    const auto eror = Strings(checker.Suggest(u"eror").get());
    ASSERT_EQ(result.size(), speling.size() + eror.size());
    for (std::size_t i = 0; i < result.size(); ++i) {
        const bool first = i < speling.size();
        EXPECT_EQ(result[i].Range, (first ? fw::TTextRange{8, 7} : fw::TTextRange{16, 4})) << i;
        EXPECT_EQ(result[i].Value, first ? speling[i] : eror[i - speling.size()]) << i;
    }

    struct Case {
        const char16_t* Sentence;
        std::vector<fw::TTextRange> Marked;
    };
    const Case cases[] = {
        {u"don't stop", {}},
        {u"'hello'", {}},
        {u"hello&wrld", {{6, 4}}},
        {u"hello,, wrld", {{8, 4}}},
        {u"hello wrld", {{6, 4}}},
        {u"", {}},
    };
    for (const auto& c : cases) {
        std::vector<fw::TTextRange> marked;
        for (const auto& r : checker.CheckSentence(u"en-US", c.Sentence))
            if (marked.empty() || !(marked.back() == r.Range))
                marked.push_back(r.Range);
        EXPECT_EQ(marked, c.Marked) << fw::UnicodeString(c.Sentence).size();
    }
    // An unknown language gives nothing, rather than an answer from the English session that is
    // still selected.
    EXPECT_TRUE(checker.CheckSentence(u"xx_YY", u"wrld").empty());
}

TEST(HunSpellCheckerTest, Delimiters)
{
    struct Case {
        const char16_t* Text;
        int Index;
        bool InWord; // with an apostrophe in words
        bool InWordPlain; // without
    };
    // Indexes count from 1, so 4 in "don't" is the apostrophe. With the setting on, an apostrophe
    // is part of a word only between word characters: in "a'&" the ampersand ends the word, and
    // the apostrophe falls outside. With it off, the plain apostrophe counts as a word character
    // even at the edge, while U+2019 becomes a delimiter.
    const Case cases[] = {
        {u"don't", 4, true, true},
        {u"don\u2019t", 4, true, false},
        {u"don\u0092t", 4, true, true},
        {u"'a", 1, false, true},
        {u"a'", 2, false, true},
        {u"a'&", 2, false, true},
        {u"a&b", 2, false, false},
        {u"a\tb", 2, true, true},
        {u"a_1", 2, true, true},
        {u"a\u2026b", 2, false, false},
        {u"a\u00A0b", 2, false, false},
    };
    // The setting is global, so it is put back for other tests. The checks in the loop are EXPECT,
    // as a failing ASSERT would return before that.
    const bool saved = FolianApostropheInWord;
    for (const auto& c : cases) {
        const fw::UnicodeString text = c.Text;
        FolianApostropheInWord = true;
        EXPECT_EQ(!IsDelimiterW(text, c.Index), c.InWord) << c.Index << " in " << text.size();
        FolianApostropheInWord = false;
        EXPECT_EQ(!IsDelimiterW(text, c.Index), c.InWordPlain) << c.Index << " in " << text.size();
    }
    FolianApostropheInWord = saved;
    // Positions in front of and behind the text count as delimiters, so a word also ends where the
    // text does.
    EXPECT_TRUE(IsDelimiterW(u"ab", 0));
    EXPECT_TRUE(IsDelimiterW(u"ab", 3));
}

TEST(HunSpellCheckerTest, WithoutTheLibraryEveryWordIsValid)
{
    const std::array<const char*, 1> names{"libfolian-no-such-library.so"};
    TQXHunSpellCheckerHelper checker(SystemFolder, names);
    EXPECT_EQ(checker.GetAvailableLanguages(), nullptr);
    EXPECT_EQ(checker.GetLanguage(), u"");
    EXPECT_FALSE(checker.SupportsLanguage(u"en_US"));
    checker.SetLanguage(u"en_US");
    EXPECT_EQ(checker.GetLanguage(), u"");
    // Without a dictionary to ask, a word is taken as valid, so a missing library does not mark
    // the whole text as misspelt.
    EXPECT_TRUE(checker.IsWordValid(u"helo"));
    EXPECT_EQ(checker.Suggest(u"helo"), nullptr);
    EXPECT_EQ(checker.SuggestEx(u"en_US", u"helo"), nullptr);
    EXPECT_TRUE(checker.CheckSentence(u"en_US", u"helo wrld").empty());
    checker.AddToIgnoreList(u"helo");
    // Ignoring a word everywhere is not offered here, unlike with the library loaded.
    EXPECT_EQ(checker.SupportsFeatures(), (TQXSpellFormActions{qxsfaIgnore, qxsfaChange}));
}

TEST(HunSpellCheckerTest, EightBitDictionaries)
{
    DictionaryFolder folder;
    folder.Add("xx_UT", "UTF-8", {"na\xC3\xAFve", "world"});
    folder.Add("xx_LA", "ISO8859-15", {"\xA4uro", "world"}); // €uro
    folder.Add("xx_KO", "KOI8-R", {"\xCD\xC9\xD2", "world"}); // мир
    folder.Add("xx_CP", "microsoft-cp1251", {"\xEC\xE8\xF0", "world"}); // мир
    folder.Add("xx_NO", "UTF-8", {"world"}, false);
    TQXHunSpellCheckerHelper checker(folder.Path());
    ASSERT_NE(checker.GetAvailableLanguages(), nullptr) << "libhunspell-1.7.so.0 not found";
    // Five were added, but xx_NO has no affix file and is left out.
    EXPECT_EQ(checker.GetAvailableLanguages()->Count(), 4);
    EXPECT_FALSE(checker.SupportsLanguage(u"xx_NO"));

    struct Case {
        const char16_t* Language;
        const char16_t* Valid;
        const char16_t* Misspelt;
        const char16_t* Unrepresentable;
    };
    // The third word of a case holds a character that the dictionary's encoding lacks, such as
    // U+4E16 in KOI8-R. It cannot be handed to Hunspell, so it is invalid and its suggestions are
    // null. UTF-8 can hold every character, so that case has none.
    const Case cases[] = {
        {u"xx_UT", u"na\u00EFve", u"naive", nullptr},
        {u"xx_LA", u"\u20ACuro", u"\u20ACurx", u"\u03A9uro"},
        {u"xx_KO", u"\u043C\u0438\u0440", u"\u043C\u0438\u0440\u0440", u"\u043C\u0438\u4E16"},
        {u"xx_CP", u"\u043C\u0438\u0440", u"\u043C\u0438\u0440\u0440", u"\u043C\u0438\u4E16"},
    };
    for (const auto& c : cases) {
        const fw::UnicodeString language = c.Language;
        checker.SetLanguage(language);
        ASSERT_EQ(checker.GetLanguage(), language);
        EXPECT_TRUE(checker.IsWordValid(c.Valid)) << checker.GetLanguage().size();
        EXPECT_FALSE(checker.IsWordValid(c.Misspelt));
        const auto suggestions = Strings(checker.Suggest(c.Misspelt).get());
        EXPECT_NE(std::find(suggestions.begin(), suggestions.end(), c.Valid), suggestions.end())
            << "suggestions: " << suggestions.size();
        if (c.Unrepresentable) {
            EXPECT_FALSE(checker.IsWordValid(c.Unrepresentable));
            EXPECT_EQ(checker.Suggest(c.Unrepresentable), nullptr);
        }
    }
}

TEST(HunSpellCheckerTest, OtherLanguagesAreAskedWithoutSwitching)
{
    DictionaryFolder folder;
    folder.Add("xx_AA", "UTF-8", {"alpha", "world"});
    folder.Add("xx_BB", "UTF-8", {"beta", "world"});
    TQXHunSpellCheckerHelper checker(folder.Path());
    ASSERT_NE(checker.GetAvailableLanguages(), nullptr) << "libhunspell-1.7.so.0 not found";
    checker.SetLanguage(u"xx_AA");
    checker.AddToIgnoreList(u"zorblax");
    EXPECT_TRUE(checker.IsWordValid(u"zorblax"));

    const auto other = Strings(checker.SuggestEx(u"xx-BB", u"betta").get());
    EXPECT_NE(std::find(other.begin(), other.end(), u"beta"), other.end());
    const auto sentence = checker.CheckSentence(u"xx_BB", u"beta betta");
    ASSERT_FALSE(sentence.empty());
    // "beta" is known to xx_BB and passes, though xx_AA lacks it; "betta" starts at 5 and is five
    // units long.
    EXPECT_EQ(sentence.front().Range, (fw::TTextRange{5, 5}));
    EXPECT_EQ(checker.SuggestEx(u"xx_CC", u"betta"), nullptr);

    // The checking language and its ignored words stay as they were.
    EXPECT_EQ(checker.GetLanguage(), u"xx_AA");
    EXPECT_TRUE(checker.IsWordValid(u"zorblax"));
    EXPECT_TRUE(checker.IsWordValid(u"alpha"));
    // Still misspelt, which shows that asking xx_BB has not replaced the dictionary of xx_AA.
    EXPECT_FALSE(checker.IsWordValid(u"beta"));

    // Switching ends the session, and its ignored words with it.
    checker.SetLanguage(u"xx_BB");
    EXPECT_TRUE(checker.IsWordValid(u"beta"));
    checker.SetLanguage(u"xx_AA");
    // Coming back to the same language starts a new session, so the word has to be ignored anew.
    EXPECT_FALSE(checker.IsWordValid(u"zorblax"));
}

} // namespace
} // namespace folian
