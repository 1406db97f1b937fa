#pragma once

// The system's spell checking on Windows, as the Windows checker calls it: a factory of checkers, one
// language's checker, its lists of errors and of strings, and the few system calls around them. Each
// interface holds just the calls that the checker makes; a Windows host implements them over the system's
// own and installs them with `QXSetWinSpellPlatform`.
//
// Results are the system's: a call succeeded when the sign bit of its result is clear. Strings that a string
// list hands out are allocated by the system; the caller copies them and gives them back with
// `IQXWinSpellPlatform::TaskMemFree`. Objects that a call hands out belong to the caller.

#include "foundation/fmxQXTypes.h"

#include <cstdint>
#include <memory>

namespace folian {

using TQXHResult = std::int32_t;
inline constexpr TQXHResult QX_S_OK = 0;
inline constexpr TQXHResult QX_S_FALSE = 1;
inline constexpr TQXHResult QX_E_FAIL = static_cast<TQXHResult>(0x80004005u);
inline bool QXSucceeded(TQXHResult result)
{
    return result >= 0;
}

/// A class or interface identifier, in its registry form.
using TQXGuidText = const char*;

/// The system's own identifiers (the platform service bridge exports one of the same name).
namespace winspell {
inline constexpr TQXGuidText CLSID_SpellCheckerFactory = "{7AB36653-1796-484B-BDFA-E74F1DB7C1DC}";
inline constexpr TQXGuidText IID_ISpellCheckerFactory = "{8E018A9D-2415-4677-BF08-794EA61F94BB}";
} // namespace winspell

/// What the system would do about an error.
enum TCORRECTIVE_ACTION : std::uint8_t {
    CORRECTIVE_ACTION_NONE = 0,
    CORRECTIVE_ACTION_GET_SUGGESTIONS = 1,
    CORRECTIVE_ACTION_REPLACE = 2,
    CORRECTIVE_ACTION_DELETE = 3,
};

/// A list of strings, read one at a time.
class IEnumString {
public:
    virtual ~IEnumString() = default;
    /// Up to `count` strings; each is the system's to allocate and the caller's to give back. S_FALSE
    /// with `fetched` 0 at the end.
    virtual TQXHResult Next(std::uint32_t count, char16_t** strings, std::uint32_t* fetched) = 0;
};

/// One error in a checked text: where it is, 0-based, in UTF-16 units, and what would mend it.
class ISpellingError {
public:
    virtual ~ISpellingError() = default;
    virtual std::uint32_t StartIndex() = 0;
    virtual std::uint32_t Length() = 0;
    virtual TCORRECTIVE_ACTION CorrectiveAction() = 0;
};

/// The errors of one check, in text order.
class IEnumSpellingError {
public:
    virtual ~IEnumSpellingError() = default;
    /// S_OK and the next error, or S_FALSE and null at the end.
    virtual TQXHResult Next(std::unique_ptr<ISpellingError>& error) = 0;
};

/// The checker of one language. The calls may come from any thread; the caller serialises them.
class ISpellChecker {
public:
    virtual ~ISpellChecker() = default;
    virtual TQXHResult Check(const TQXUnicodeString& text, std::unique_ptr<IEnumSpellingError>& errors) = 0;
    virtual TQXHResult Suggest(const TQXUnicodeString& word, std::unique_ptr<IEnumString>& suggestions) = 0;
    virtual TQXHResult Add(const TQXUnicodeString& word) = 0;
    virtual TQXHResult Ignore(const TQXUnicodeString& word) = 0;
    virtual TQXHResult AutoCorrect(const TQXUnicodeString& from, const TQXUnicodeString& to) = 0;
};

/// Makes checkers of the languages that the system has.
class ISpellCheckerFactory {
public:
    virtual ~ISpellCheckerFactory() = default;
    /// The language tags, in the system's order.
    virtual TQXHResult SupportedLanguages(std::unique_ptr<IEnumString>& languages) = 0;
    virtual TQXHResult IsSupported(const TQXUnicodeString& languageTag, bool& supported) = 0;
    virtual TQXHResult CreateSpellChecker(const TQXUnicodeString& languageTag, std::unique_ptr<ISpellChecker>& checker)
        = 0;
};

/// The localized display name of a locale: the characters written, with the terminating zero, or 0; with a
/// `size` of 0 the room needed. `type` 2 asks for the localized display name.
using TQXGetLocaleInfoEx = int (*)(const char16_t* localeName, std::uint32_t type, char16_t* data, int size);

/// The system calls around the checkers.
class IQXWinSpellPlatform {
public:
    /// Joins the calling thread to the multithreaded apartment; `CoUninitialize` leaves it again.
    virtual TQXHResult CoInitializeEx() = 0;
    virtual void CoUninitialize() = 0;
    /// Makes an in-process object of the class, asked for by the interface.
    virtual TQXHResult CoCreateInstance(
        TQXGuidText classId, TQXGuidText interfaceId, std::unique_ptr<ISpellCheckerFactory>& factory)
        = 0;
    /// Gives back a string that the system allocated; null is ignored.
    virtual void CoTaskMemFree(char16_t* memory) = 0;
    /// A system module by file name, or null; `FreeModule` unloads it.
    virtual void* LoadModule(const char* fileName) = 0;
    virtual void FreeModule(void* module) = 0;
    /// The address of an exported function of the module, or null.
    virtual void* ModuleProc(void* module, const char* name) = 0;

protected:
    ~IQXWinSpellPlatform() = default;
};

/// Installs the system calls of a Windows host (null removes them). The caller keeps them alive while they are
/// installed and while a checker made with them lives. A module that the checker loaded through the previous
/// calls is unloaded first.
void QXSetWinSpellPlatform(IQXWinSpellPlatform* platform);
IQXWinSpellPlatform* QXWinSpellPlatform();

} // namespace folian
