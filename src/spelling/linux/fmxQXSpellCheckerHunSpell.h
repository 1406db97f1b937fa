#pragma once

// The Linux spell checker: hunspell, loaded at run time by file name and bound function by function. Without
// the library, or without a dictionary, the checker has no language and accepts every word.

#include "spelling/fmxQXSpellChecker.h"

#include <cstdint>
#include <memory>
#include <span>
#include <string>

namespace folian {

class THunspell;

class TQXHunSpellCheckerHelper : public TQXSpellCheckerHelper {
    FW_CLASS(TQXHunSpellCheckerHelper, TQXSpellCheckerHelper)

public:
    /// `dictionaryFolder` holds the *.dic and *.aff files; it ends with a slash.
    explicit TQXHunSpellCheckerHelper(const std::string& dictionaryFolder = "/usr/share/hunspell/");
    /// Tries the library under `libraryNames`, each first with ".0" appended.
    TQXHunSpellCheckerHelper(const std::string& dictionaryFolder, std::span<const char* const> libraryNames);
    ~TQXHunSpellCheckerHelper() override;

    fw::TStrings* GetAvailableLanguages() override;
    void SetLanguage(const TQXUnicodeString& aLanguage) override;
    bool SupportsLanguage(const TQXUnicodeString& language) override;
    TQXUnicodeString GetLanguage() override;
    bool IsWordValid(const TQXUnicodeString& aWord) override;
    TQXWordCheckResult CheckWord(const TQXUnicodeString& aWord) override;
    fw::Owned<TQXStringList> Suggest(const TQXUnicodeString& aWord) override;
    fw::Owned<TQXStringList> SuggestEx(const TQXUnicodeString& aLanguage, const TQXUnicodeString& aWord) override;
    void AddToDictionary(const TQXUnicodeString& aWord) override;
    void AddToIgnoreList(const TQXUnicodeString& aWord) override;
    void AddToAutoreplaceList(const TQXUnicodeString& aWordFrom, const TQXUnicodeString& aWordTo) override;
    TQXUnicodeString GetLanguageNameFromCode(const TQXUnicodeString& language) override;
    bool GetAutoCorrection(const TQXUnicodeString& aWordFrom, TQXUnicodeString& aWordTo) override;
    TQXSpellFormActions SupportsFeatures() override;
    fw::Owned<TQXStringList> GuessCompletions(const TQXUnicodeString& aWordStart) override;
    TQXTextReplacements CheckSentence(const TQXUnicodeString& aLanguage, const TQXUnicodeString& aSentence) override;

    /// The listed spelling of `language` when the list holds it (letter case aside), else the code with
    /// hyphens turned into underscores.
    TQXUnicodeString FixLanguageCode(const TQXUnicodeString& language);

private:
    std::unique_ptr<THunspell> FChecker;
};

/// Whether `s[index]` (1-based) separates words in a sentence check.
bool IsDelimiterW(const TQXUnicodeString& s, int index);
/// Whether the UTF-16 unit is one of the sentence check's delimiters.
bool DoIsDelimiterW(char16_t ch);

} // namespace folian
