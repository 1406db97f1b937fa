/*
 * Checks spelling through a hunspell library found at run time, converting each word from UTF-16
 * to the encoding the dictionary declares and each suggestion back. THunspell does the work: its
 * constructor loads the library, binds the functions, lists the dictionaries and opens the first
 * one, and a failure at any of these steps leaves it without a session. Words for the checking
 * language go to one main session, while requests naming another language go to side sessions kept
 * in a map. One critical section covers the calls into the library once construction is past the
 * dictionary scan. TQXHunSpellCheckerHelper adapts this to the checker interface, normalises
 * language codes before they reach THunspell, and splits sentences into words itself.
 */
#include "spelling/linux/fmxQXSpellCheckerHunSpell.h"

#include "foundation/fmxQXISO8859.h"
#include "foundation/fmxQXKoi8.h"
#include "foundation/fmxQXUni.h"
#include "framework/core/fwLibrary.h"
#include "framework/core/fwStrUtils.h"
#include "framework/core/fwThread.h"
#include "spelling/fmxQXThread.h"

#include <array>
#include <charconv>
#include <filesystem>
#include <map>
#include <optional>
#include <system_error>

namespace folian {

namespace {

// The library's entry points, declared here: no header of the library is used.
using THunSpellCreateFunction = void* (*)(const char* affPath, const char* dicPath);
using THunSpellDestroyFunction = void (*)(void* session);
using THunSpellSpellFunction = int (*)(void* session, const char* word);
using THunSpellSuggestFunction = int (*)(void* session, char*** list, const char* word);
using THunSpellSuggestOldFunction = int (*)(void* session, const char* word, char*** list);
using THunSpellFreeListFunction = void (*)(void* session, char*** list, int count);
using THunSpellSuggestFreeFunction = void (*)(void* session, char** list, int count);
using THunSpellGetDictEncodingFunction = char* (*)(void* session);
using THunSpellAddFunction = int (*)(void* session, const char* word);

// Tried in this order by LoadHunSpellLibrary, so the highest version present wins and the
// unversioned name is the last resort.
constexpr std::array<const char*, 4> HunSpellLibNames{
    "libhunspell-1.7.so", "libhunspell-1.6.so", "libhunspell-1.5.so", "libhunspell.so"};
constexpr const char* AffExt = ".aff";
constexpr const char* DicExt = ".dic";

// U+2019 is listed here and is also an apostrophe, so IsDelimiterW has to test for apostrophes
// before it consults this set. The hyphen is listed too, so a sentence check sees "well-known" as
// two words.
constexpr std::u16string_view Delimiters = u" .;,:(){}\"/\\<>!?[]\u2018\u2019\u201C\u201D-+*=\u00A0\u201E\u00AB\u00BB"
                                           u"\u2026\u200B\u2002\u2003\u2005";

/// Longer words are misspelt without asking the library, which refuses them anyway; this bounds the
/// time that a hostile document can take.
constexpr std::size_t MaxWordLength = 100;

// U+0092 is the position of the right single quote in Windows-1252; it turns up in text whose
// bytes were widened to UTF-16 without conversion.
bool IsApostrophe(char16_t ch)
{
    return ch == u'\'' || ch == u'\u0092' || ch == u'\u2019';
}

bool IsSeparator(char16_t ch)
{
    return DoIsDelimiterW(ch) || ch == u'&';
}

} // namespace

bool DoIsDelimiterW(char16_t ch)
{
    return Delimiters.find(ch) != std::u16string_view::npos;
}

// An apostrophe is part of a word only between two non-separators. With FolianApostropheInWord
// set, index 4 of "don't" has n and t beside it and gives false, while index 5 of "dogs' tails"
// has a space after it and gives true. Positions outside 1..size count as delimiters, so a word
// ends at the edge of the text.
bool IsDelimiterW(const TQXUnicodeString& s, int index)
{
    const auto size = static_cast<int>(s.size());
    if (index < 1 || index > size)
        return true;
    const char16_t ch = s[static_cast<std::size_t>(index - 1)];
    if (FolianApostropheInWord && IsApostrophe(ch)) {
        // At either end of the text one neighbour is missing, so this test must come before the
        // two reads below, which would otherwise leave the string.
        if (index == 1 || index == size)
            return true;
        // As index is 1-based, s[index] is the character after the apostrophe and s[index - 2] the
        // one before it.
        return IsSeparator(s[static_cast<std::size_t>(index)]) || IsSeparator(s[static_cast<std::size_t>(index - 2)]);
    }
    return IsSeparator(ch);
}

FW_ENUM(TQXHunSpellEncoding, std::uint8_t, qxhseUTF8, qxhseKOI8, qxhseISO8859, qxhseMicrosoftCP, qxhseOther)

/// The binding to the library: its handle and functions, the dictionaries found, and the sessions. One
/// session is the checking language; sessions of other languages asked for suggestions or sentence checks
/// are kept beside it for later calls. Every use of the library is made under one lock.
class THunspell {
public:
    THunspell(std::string dictionaryFolder, std::span<const char* const> libraryNames);
    ~THunspell();
    THunspell(const THunspell&) = delete;
    THunspell& operator=(const THunspell&) = delete;

    TQXUnicodeString CurrentLanguage()
    {
        fw::TScopedLock lock(FCriticalSection);
        return FCurrentLanguage;
    }
    // Takes no lock, because the list is assigned only during construction. The pointer is
    // borrowed, and is null when no dictionary was found or the library could not be used.
    TQXStringList* AvailableDictionaries() const { return FAvailableDictionaries.get(); }
    bool IsWordValid(const TQXUnicodeString& aWord);
    fw::Owned<TQXStringList> Suggest(const TQXUnicodeString& aWord);
    /// Suggestions from the session of a listed language, which is made on first use and kept.
    fw::Owned<TQXStringList> SuggestIn(const TQXUnicodeString& aLanguage, const TQXUnicodeString& aWord);
    bool IsWordValidIn(const TQXUnicodeString& aLanguage, const TQXUnicodeString& aWord);
    /// Only a listed dictionary, in its listed spelling, is taken; anything else keeps the current session.
    bool SwitchLanguage(const TQXUnicodeString& aLanguage);
    // hunspell_add is the one entry point that AssignFunctions lets be absent, so the feature
    // depends on the library that was loaded.
    bool SupportsIgnoreAll() const { return hunspell_add != nullptr; }
    void AddToIgnoreList(const TQXUnicodeString& aWord);

private:
    // A plain value with no destructor: copying it copies the raw handle, not the session. Exactly
    // one holder may pass a handle to EndSession, so code that moves a session must drop the old
    // copy.
    struct TSession {
        void* Handle = nullptr;
        TQXHunSpellEncoding Encoding = qxhseUTF8;
        // The ISO 8859 part number or the Windows code page, depending on Encoding; it stays 0 for
        // the other encodings and when the number cannot be read.
        int EncodingNumber = 0;
    };

    void LoadHunSpellLibrary(std::span<const char* const> libraryNames);
    bool AssignFunctions();
    void FreeHunSpellLibrary();
    void FillAvailableDictionaries();
    TSession DoSwitchLanguage(const TQXAnsiString& affFile, const TQXAnsiString& dicFile);
    void EndSession(TSession& session);
    static void SetEncoding(TSession& session, const TQXAnsiString& enc);
    static bool EncodeString(const TSession& session, const TQXUnicodeString& s, TQXRawByteString& res);
    static TQXUnicodeString DecodeString(const TSession& session, const TQXRawByteString& s);
    static bool RoundTrips(const TSession& session, const TQXUnicodeString& s, const TQXRawByteString& res);
    bool SpellIn(TSession& session, const TQXUnicodeString& aWord);
    fw::Owned<TQXStringList> SuggestInSession(TSession& session, const TQXUnicodeString& aWord);
    // The caller must hand the list to FreeSuggestions afterwards, as its memory belongs to the
    // library.
    int DoSuggest(TSession& session, const TQXRawByteString& word, char**& list);
    void FreeSuggestions(TSession& session, char**& list, int len);
    /// The kept session of a listed language other than the current one; null when it cannot be made.
    TSession* SideSession(const TQXUnicodeString& aLanguage);
    bool IsListed(const TQXUnicodeString& aLanguage) const;

    fw::TCriticalSection FCriticalSection;
    std::string FFolder;
    fw::TLibHandle FLibHandle = nullptr;
    TSession FSession;
    TQXUnicodeString FCurrentLanguage;
    // Never holds the current language: SwitchLanguage takes an entry out when it makes it
    // current, and SideSession is called only for other languages. Being a map, it keeps entries
    // in place, so a pointer to one survives later insertions.
    std::map<TQXUnicodeString, TSession> FSideSessions;
    fw::Owned<TQXStringList> FAvailableDictionaries;

    THunSpellCreateFunction hunspell_create = nullptr;
    THunSpellDestroyFunction hunspell_destroy = nullptr;
    THunSpellSpellFunction hunspell_spell = nullptr;
    // Two pointers are kept for the suggest call because the two interfaces pass the list and the
    // word in opposite order; DoSuggest picks the one that was bound.
    THunSpellSuggestFunction hunspell_suggest = nullptr;
    THunSpellSuggestOldFunction hunspell_suggest_old = nullptr;
    THunSpellFreeListFunction hunspell_free_list = nullptr;
    THunSpellSuggestFreeFunction hunspell_suggest_free = nullptr;
    THunSpellGetDictEncodingFunction hunspell_get_dic_encoding = nullptr;
    THunSpellAddFunction hunspell_add = nullptr;
};

// Each early return leaves FLibHandle null and no dictionary list, a state the other methods
// accept: spelling then answers true and suggestions answer null. Dictionaries are listed only
// once the library is usable, so a listed language implies bound functions.
THunspell::THunspell(std::string dictionaryFolder, std::span<const char* const> libraryNames)
    : FFolder(std::move(dictionaryFolder))
{
    LoadHunSpellLibrary(libraryNames);
    if (!FLibHandle)
        return;
    if (!AssignFunctions()) {
        FreeHunSpellLibrary();
        return;
    }
    FillAvailableDictionaries();
    // The list exists only when it has at least one entry, so Get(0) has something to return.
    // Which dictionary comes first depends on the directory's iteration order, which is
    // unspecified.
    if (FAvailableDictionaries)
        SwitchLanguage(FAvailableDictionaries->Get(0));
}

THunspell::~THunspell()
{
    fw::TScopedLock lock(FCriticalSection);
    // The sessions must end before the library is unloaded, since hunspell_destroy is code inside
    // it.
    EndSession(FSession);
    for (auto& [language, session] : FSideSessions)
        EndSession(session);
    FreeHunSpellLibrary();
}

void THunspell::LoadHunSpellLibrary(std::span<const char* const> libraryNames)
{
    for (const char* name : libraryNames) {
        // The name with ".0" is the one runtime packages normally install, while the bare .so name
        // often comes only with development packages. For the first entry this tries
        // libhunspell-1.7.so.0 and then libhunspell-1.7.so.
        const std::string versioned = std::string(name) + ".0";
        FLibHandle = fw::LoadSharedLibrary(versioned.c_str());
        if (!FLibHandle)
            FLibHandle = fw::LoadSharedLibrary(name);
        if (FLibHandle)
            return;
    }
}

bool THunspell::AssignFunctions()
{
    // The old name is tried only when the first lookup fails and an old name is given. The entry's
    // own type fixes the signature, so both names must stand for functions with the same
    // parameters.
    auto resolve = [this](const char* name, const char* oldName, auto& entry) {
        if (!fw::ResolveSymbol(FLibHandle, name, entry) && oldName)
            fw::ResolveSymbol(FLibHandle, oldName, entry);
    };
    resolve("Hunspell_create", "hunspell_initialize", hunspell_create);
    resolve("Hunspell_destroy", "hunspell_uninitialize", hunspell_destroy);
    resolve("Hunspell_spell", "hunspell_spell", hunspell_spell);
    resolve("Hunspell_suggest", nullptr, hunspell_suggest);
    // The lower-case name takes its arguments in another order, so it is bound to a pointer of its
    // own type instead of serving as an old name for hunspell_suggest.
    if (!hunspell_suggest)
        resolve("hunspell_suggest", nullptr, hunspell_suggest_old);
    resolve("Hunspell_free_list", nullptr, hunspell_free_list);
    resolve("hunspell_suggest_free", nullptr, hunspell_suggest_free);
    resolve("Hunspell_get_dic_encoding", "hunspell_get_dic_encoding", hunspell_get_dic_encoding);
    resolve("Hunspell_add", "hunspell_put_word", hunspell_add);
    // One suggest function and one function to free its list are enough, in either form.
    // hunspell_add is left out of the test, as spelling works without it.
    return hunspell_create && hunspell_destroy && hunspell_spell && hunspell_get_dic_encoding
        && (hunspell_suggest || hunspell_suggest_old) && (hunspell_suggest_free || hunspell_free_list);
}

void THunspell::FreeHunSpellLibrary()
{
    fw::FreeSharedLibrary(FLibHandle);
    FLibHandle = nullptr;
}

void THunspell::FillAvailableDictionaries()
{
    namespace fs = std::filesystem;
    std::error_code error;
    // The overload with an error code keeps a missing or unreadable folder from throwing out of
    // the constructor; the list then stays null.
    fs::directory_iterator it(fs::path(FFolder), error);
    if (error)
        return;
    auto list = fw::Make<TQXStringList>();
    for (; it != fs::directory_iterator(); it.increment(error)) {
        if (error)
            return;
        const fs::path& file = it->path();
        if (file.extension() != DicExt)
            continue;
        const std::string code = file.stem().string();
        // A dictionary counts only when both files are there: en_US.dic is listed as en_US if
        // en_US.aff stands beside it. The path is joined by plain concatenation, which is why the
        // folder must end with a slash.
        if (fs::exists(fs::path(FFolder + code + AffExt), error))
            list->Add(QXU_UTF8ToUnicode(code));
    }
    // An empty list is dropped, so a non-null list always had an entry when it was stored.
    if (list->Count() > 0)
        FAvailableDictionaries = std::move(list);
}

// The comparison is exact, letter case included, because the code becomes part of a file name.
// Callers therefore bring codes through FixLanguageCode first.
bool THunspell::IsListed(const TQXUnicodeString& aLanguage) const
{
    if (!FAvailableDictionaries)
        return false;
    for (int i = 0; i < FAvailableDictionaries->Count(); ++i)
        if (FAvailableDictionaries->Get(i) == aLanguage)
            return true;
    return false;
}

// Returns a session with a null handle when the library makes none, and callers must test for
// that. The encoding is read at once, because no word can be converted for the session without it.
THunspell::TSession THunspell::DoSwitchLanguage(const TQXAnsiString& affFile, const TQXAnsiString& dicFile)
{
    TSession session;
    const std::string affPath = FFolder + affFile;
    const std::string dicPath = FFolder + dicFile;
    session.Handle = hunspell_create(affPath.c_str(), dicPath.c_str());
    if (session.Handle) {
        const char* enc = hunspell_get_dic_encoding(session.Handle);
        SetEncoding(session, enc ? TQXAnsiString(enc) : TQXAnsiString());
    }
    return session;
}

void THunspell::EndSession(TSession& session)
{
    if (session.Handle)
        hunspell_destroy(session.Handle);
    // Clearing the handle makes a second call on the same session do nothing.
    session = {};
}

bool THunspell::SwitchLanguage(const TQXUnicodeString& aLanguage)
{
    fw::TScopedLock lock(FCriticalSection);
    // A code that is not a listed dictionary would reach the file paths; the library also makes a session
    // of missing files, in which every word is wrong.
    if (!FLibHandle || !IsListed(aLanguage))
        return false;
    if (aLanguage == FCurrentLanguage && FSession.Handle)
        return true;
    TSession session;
    // A side session already open for this language becomes the main one instead of loading the
    // files again. Its map entry is erased so that the handle keeps a single owner.
    if (auto side = FSideSessions.find(aLanguage); side != FSideSessions.end()) {
        session = side->second;
        FSideSessions.erase(side);
    } else {
        const TQXAnsiString code = QXUtf8Encode(aLanguage);
        session = DoSwitchLanguage(code + AffExt, code + DicExt);
        // The old session has not been touched yet, so a failed load leaves the current language
        // working.
        if (!session.Handle)
            return false;
    }
    // The old main session is destroyed, not moved to the side map, so words added to it by
    // AddToIgnoreList are lost on a switch.
    EndSession(FSession);
    FSession = session;
    FCurrentLanguage = aLanguage;
    return true;
}

void THunspell::SetEncoding(TSession& session, const TQXAnsiString& enc)
{
    // Reads at most count digits from pos and yields 0 unless they are all digits: "ISO8859-15"
    // gives 15, while "ISO8859-1x" gives 0 because parsing stops before the x. The length test
    // must come first, since substr throws for a position past the end.
    auto number = [&enc](std::size_t pos, std::size_t count) {
        int value = 0;
        if (pos >= enc.size())
            return 0;
        const std::string_view digits = std::string_view(enc).substr(pos, count);
        const auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
        return ec == std::errc() && end == digits.data() + digits.size() ? value : 0;
    };
    if (enc == "UTF-8") {
        session.Encoding = qxhseUTF8;
    } else if (enc == "KOI8-R" || enc == "KOI8-U") {
        session.Encoding = qxhseKOI8;
    } else if (enc.starts_with("ISO8859-")) {
        session.Encoding = qxhseISO8859;
        // 8 is the length of "ISO8859-", and the part number has at most two digits.
        session.EncodingNumber = number(8, 2);
        AllocateISO8859Table(session.EncodingNumber);
    } else if (enc.starts_with("microsoft-cp")) {
        session.Encoding = qxhseMicrosoftCP;
        // 12 is the length of "microsoft-cp", so "microsoft-cp1251" gives 1251.
        session.EncodingNumber = number(12, 4);
    } else {
        session.Encoding = qxhseOther;
    }
}

// False means the word cannot be put to this dictionary: SpellIn then reports it misspelt,
// SuggestInSession returns null and AddToIgnoreList does nothing. The result is used only on true.
bool THunspell::EncodeString(const TSession& session, const TQXUnicodeString& s, TQXRawByteString& res)
{
    res.clear();
    // A zero would cut the word short at the library; an unpaired surrogate is no character at all.
    for (std::size_t i = 0; i < s.size(); ++i) {
        const char16_t ch = s[i];
        if (ch == 0)
            return false;
        // A valid pair is stepped over as a whole, so its low half is not taken for an unpaired
        // one on the next turn.
        if (QXU_IsHighSurrogate(ch) && i + 1 < s.size() && QXU_IsLowSurrogate(s[i + 1]))
            ++i;
        else if (QXU_IsHighSurrogate(ch) || QXU_IsLowSurrogate(ch))
            return false;
    }
    switch (session.Encoding) {
    case qxhseKOI8:
        // KOI8 is reached in two steps, from UTF-16 to Windows-1251 and from there byte by byte to
        // KOI8; DecodeString goes the same way back. A letter missing from 1251 is caught by the
        // round trip.
        res = QXU_UnicodeToAnsi(1251, s);
        ConvertWinToKoi8(res);
        return RoundTrips(session, s, res);
    case qxhseISO8859: {
        // The converter serves both directions, chosen by the last argument, and takes the text by
        // a reference it can write to, so the const word is copied first.
        TQXUnicodeString text = s;
        return ConvertISO8859AndUnicode(res, text, session.EncodingNumber, false);
    }
    case qxhseMicrosoftCP:
        res = QXU_UnicodeToAnsi(static_cast<TQXCodePage>(session.EncodingNumber), s);
        return RoundTrips(session, s, res);
    default:
        res = QXUtf8Encode(s);
        return true;
    }
}

bool THunspell::RoundTrips(const TSession& session, const TQXUnicodeString& s, const TQXRawByteString& res)
{
    // The code page writes a question mark, or a look-alike, for what it lacks: such a word is not asked.
    return DecodeString(session, res) == s;
}

TQXUnicodeString THunspell::DecodeString(const TSession& session, const TQXRawByteString& s)
{
    switch (session.Encoding) {
    case qxhseKOI8: {
        TQXRawByteString win = s;
        ConvertKoi8ToWin(win);
        return QXU_AnsiToUnicode(1251, win);
    }
    case qxhseISO8859: {
        TQXRawByteString raw = s;
        TQXUnicodeString text;
        ConvertISO8859AndUnicode(raw, text, session.EncodingNumber, true);
        return text;
    }
    case qxhseMicrosoftCP:
        return QXU_AnsiToUnicode(static_cast<TQXCodePage>(session.EncodingNumber), s);
    default:
        return QXU_UTF8ToUnicode(s);
    }
}

// The caller must hold the lock. Without a session the word is accepted, so a missing library or
// dictionary does not mark the whole text as wrong; a word too long or impossible to encode is
// rejected.
bool THunspell::SpellIn(TSession& session, const TQXUnicodeString& aWord)
{
    if (!session.Handle)
        return true;
    try {
        TQXRawByteString word;
        if (aWord.size() > MaxWordLength || !EncodeString(session, aWord, word))
            return false;
        // The library answers with a non-zero value for a correct word.
        return hunspell_spell(session.Handle, word.c_str()) != 0;
    } catch (...) {
        return false;
    }
}

bool THunspell::IsWordValid(const TQXUnicodeString& aWord)
{
    // Words of fewer than two UTF-16 units are accepted without asking, so single letters and
    // empty strings are never reported.
    if (aWord.size() < 2)
        return true;
    fw::TScopedLock lock(FCriticalSection);
    return SpellIn(FSession, aWord);
}

int THunspell::DoSuggest(TSession& session, const TQXRawByteString& word, char**& list)
{
    // Cleared first, so that FreeSuggestions gets a defined pointer even if the call throws before
    // setting it.
    list = nullptr;
    if (hunspell_suggest)
        return hunspell_suggest(session.Handle, &list, word.c_str());
    return hunspell_suggest_old(session.Handle, word.c_str(), &list);
}

void THunspell::FreeSuggestions(TSession& session, char**& list, int len)
{
    // The two functions differ in signature: one takes the address of the list, the other the list
    // itself.
    if (hunspell_free_list)
        hunspell_free_list(session.Handle, &list, len);
    else
        hunspell_suggest_free(session.Handle, list, len);
    list = nullptr;
}

// The caller must hold the lock. The result is null when there is no session, the word cannot be
// asked, the library offers nothing or an exception is caught; otherwise the caller owns the list.
fw::Owned<TQXStringList> THunspell::SuggestInSession(TSession& session, const TQXUnicodeString& aWord)
{
    TQXRawByteString word;
    if (!session.Handle || aWord.size() > MaxWordLength || !EncodeString(session, aWord, word))
        return nullptr;
    char** list = nullptr;
    int count = 0;
    fw::Owned<TQXStringList> result;
    try {
        count = DoSuggest(session, word, list);
        if (count > 0 && list) {
            result = fw::Make<TQXStringList>();
            for (int i = 0; i < count; ++i)
                if (list[i])
                    result->Add(DecodeString(session, list[i]));
        }
    } catch (...) {
        result.reset();
    }
    // Placed after the catch so that the library's list is released on both paths. A negative
    // count is passed as 0, so it cannot serve as a length.
    FreeSuggestions(session, list, count < 0 ? 0 : count);
    return result;
}

fw::Owned<TQXStringList> THunspell::Suggest(const TQXUnicodeString& aWord)
{
    fw::TScopedLock lock(FCriticalSection);
    return SuggestInSession(FSession, aWord);
}

// The caller must hold the lock and must have ruled out the current language, or that language
// would get a second session without its ignored words. A failed load is not remembered, so the
// next call tries again.
THunspell::TSession* THunspell::SideSession(const TQXUnicodeString& aLanguage)
{
    if (!FLibHandle || !IsListed(aLanguage))
        return nullptr;
    if (auto it = FSideSessions.find(aLanguage); it != FSideSessions.end())
        return &it->second;
    const TQXAnsiString code = QXUtf8Encode(aLanguage);
    TSession session = DoSwitchLanguage(code + AffExt, code + DicExt);
    if (!session.Handle)
        return nullptr;
    return &FSideSessions.emplace(aLanguage, session).first->second;
}

fw::Owned<TQXStringList> THunspell::SuggestIn(const TQXUnicodeString& aLanguage, const TQXUnicodeString& aWord)
{
    fw::TScopedLock lock(FCriticalSection);
    // The main session is used for its own language, so words ignored there are known here as
    // well.
    if (aLanguage == FCurrentLanguage)
        return SuggestInSession(FSession, aWord);
    TSession* session = SideSession(aLanguage);
    return session ? SuggestInSession(*session, aWord) : nullptr;
}

bool THunspell::IsWordValidIn(const TQXUnicodeString& aLanguage, const TQXUnicodeString& aWord)
{
    if (aWord.size() < 2)
        return true;
    fw::TScopedLock lock(FCriticalSection);
    if (aLanguage == FCurrentLanguage)
        return SpellIn(FSession, aWord);
    TSession* session = SideSession(aLanguage);
    // A language without a session accepts every word, as SpellIn does without a handle.
    return session ? SpellIn(*session, aWord) : true;
}

void THunspell::AddToIgnoreList(const TQXUnicodeString& aWord)
{
    fw::TScopedLock lock(FCriticalSection);
    TQXRawByteString word;
    // The word is added to the running main session only. Side sessions do not learn it, and it
    // lasts no longer than that session.
    if (FSession.Handle && hunspell_add && EncodeString(FSession, aWord, word))
        hunspell_add(FSession.Handle, word.c_str());
}

// ---- The checker ----

TQXHunSpellCheckerHelper::TQXHunSpellCheckerHelper(
    const std::string& dictionaryFolder, std::span<const char* const> libraryNames)
    : FChecker(std::make_unique<THunspell>(dictionaryFolder, libraryNames))
{
}

TQXHunSpellCheckerHelper::TQXHunSpellCheckerHelper(const std::string& dictionaryFolder)
    : TQXHunSpellCheckerHelper(dictionaryFolder, HunSpellLibNames)
{
}

// Defined here, where THunspell is complete; in the header the unique_ptr could not delete a type
// that is only declared.
TQXHunSpellCheckerHelper::~TQXHunSpellCheckerHelper() = default;

fw::TStrings* TQXHunSpellCheckerHelper::GetAvailableLanguages()
{
    return FChecker->AvailableDictionaries();
}

// "en-us" is not listed as it stands, becomes "en_us", and then matches the entry "en_US", whose
// spelling is returned. Returning the entry matters because THunspell compares codes exactly.
TQXUnicodeString TQXHunSpellCheckerHelper::FixLanguageCode(const TQXUnicodeString& language)
{
    TQXStringList* list = FChecker->AvailableDictionaries();
    auto listed = [list](const TQXUnicodeString& code) -> std::optional<TQXUnicodeString> {
        if (list)
            if (const int index = list->IndexOf(code); index >= 0)
                return list->Get(index);
        return std::nullopt;
    };
    if (auto found = listed(language))
        return *found;
    TQXUnicodeString fixed = language;
    for (char16_t& ch : fixed)
        if (ch == u'-')
            ch = u'_';
    if (auto found = listed(fixed))
        return *found;
    return fixed;
}

void TQXHunSpellCheckerHelper::SetLanguage(const TQXUnicodeString& aLanguage)
{
    // The result is dropped: for a language that is not listed or cannot be loaded, the previous
    // one stays in force.
    FChecker->SwitchLanguage(FixLanguageCode(aLanguage));
}

bool TQXHunSpellCheckerHelper::SupportsLanguage(const TQXUnicodeString& language)
{
    TQXStringList* list = FChecker->AvailableDictionaries();
    return list && list->IndexOf(FixLanguageCode(language)) >= 0;
}

TQXUnicodeString TQXHunSpellCheckerHelper::GetLanguage()
{
    return FChecker->CurrentLanguage();
}

bool TQXHunSpellCheckerHelper::IsWordValid(const TQXUnicodeString& aWord)
{
    return FChecker->IsWordValid(aWord);
}

TQXWordCheckResult TQXHunSpellCheckerHelper::CheckWord(const TQXUnicodeString& aWord)
{
    return IsWordValid(aWord) ? qxwcrOk : qxwcrAsk;
}

fw::Owned<TQXStringList> TQXHunSpellCheckerHelper::Suggest(const TQXUnicodeString& aWord)
{
    return FChecker->Suggest(aWord);
}

fw::Owned<TQXStringList> TQXHunSpellCheckerHelper::SuggestEx(
    const TQXUnicodeString& aLanguage, const TQXUnicodeString& aWord)
{
    if (!SupportsLanguage(aLanguage))
        return nullptr;
    return FChecker->SuggestIn(FixLanguageCode(aLanguage), aWord);
}

void TQXHunSpellCheckerHelper::AddToDictionary(const TQXUnicodeString&)
{
    // There is no user dictionary.
}

void TQXHunSpellCheckerHelper::AddToIgnoreList(const TQXUnicodeString& aWord)
{
    FChecker->AddToIgnoreList(aWord);
}

void TQXHunSpellCheckerHelper::AddToAutoreplaceList(const TQXUnicodeString&, const TQXUnicodeString&) { }

TQXUnicodeString TQXHunSpellCheckerHelper::GetLanguageNameFromCode(const TQXUnicodeString& language)
{
    return QXU_UIStringToUnicode(language);
}

bool TQXHunSpellCheckerHelper::GetAutoCorrection(const TQXUnicodeString&, TQXUnicodeString&)
{
    return false;
}

TQXSpellFormActions TQXHunSpellCheckerHelper::SupportsFeatures()
{
    // Adding to a dictionary is not offered, in line with the empty AddToDictionary.
    TQXSpellFormActions result{qxsfaIgnore, qxsfaChange};
    if (FChecker->SupportsIgnoreAll())
        result.Include(qxsfaIgnoreAll);
    return result;
}

fw::Owned<TQXStringList> TQXHunSpellCheckerHelper::GuessCompletions(const TQXUnicodeString&)
{
    return nullptr;
}

TQXTextReplacements TQXHunSpellCheckerHelper::CheckSentence(
    const TQXUnicodeString& aLanguage, const TQXUnicodeString& aSentence)
{
    TQXTextReplacements result;
    if (!SupportsLanguage(aLanguage))
        return result;
    const TQXUnicodeString language = FixLanguageCode(aLanguage);
    // Words are asked in the sentence's language without switching the checking one: live spelling and
    // the words ignored so far stay known.
    int start = 0;
    const int length = static_cast<int>(aSentence.size());
    // One step past the end closes a word that reaches the end of the sentence. In "Teh cat" the
    // first word runs from start 1 to the space at i = 4, and the second from 5 to i = 8, one past
    // the length of 7.
    for (int i = 1; i <= length + 1; ++i) {
        if (i <= length && !IsDelimiterW(aSentence, i)) {
            if (start == 0)
                start = i;
            continue;
        }
        if (start == 0)
            continue;
        const TQXUnicodeString word
            = aSentence.substr(static_cast<std::size_t>(start - 1), static_cast<std::size_t>(i - start));
        // Each suggestion becomes an entry of its own with the same 0-based range, {0, 3} for
        // "Teh" above. A misspelt word without suggestions leaves no entry. The lock is taken for
        // each call, so other threads can get in between words.
        if (!FChecker->IsWordValidIn(language, word))
            if (auto list = FChecker->SuggestIn(language, word))
                for (int k = 0; k < list->Count(); ++k)
                    result.push_back({{start - 1, i - start}, list->Get(k)});
        start = 0;
    }
    return result;
}

} // namespace folian
