/*
 * Converts language codes, string arrays and guesses between the forms of the Apple system
 * checkers and those of the spell checker, keeping no state.
 */
#include "spelling/fmxQXSpellCheckerNS.h"

#include "framework/core/fwStringList.h"

#include <algorithm>

namespace folian {

TQXUnicodeString NSFixLanguageCode(const fw::TStringList* languages, const TQXUnicodeString& language)
{
    if (languages && languages->IndexOf(language) >= 0)
        return language;
    // An unlisted "en-US" becomes "en_US"; without a list, even a known code is rewritten.
    TQXUnicodeString fixed = language;
    std::ranges::replace(fixed, u'-', u'_');
    return fixed;
}

fw::Owned<fw::TStringList> NSArrayToStringList(const TQXNSStringArray& array)
{
    if (array.empty())
        return nullptr;
    auto list = fw::Make<fw::TStringList>();
    for (const auto& s : array)
        list->Add(s);
    return list;
}

TQXTextReplacements NSArrayToReplacements(TQXNSRange range, const TQXNSStringArray& guesses)
{
    TQXTextReplacements result;
    result.reserve(guesses.size());
    // The guesses "the" and "ten" for {4, 3} give two entries, both at {4, 3}.
    const fw::TTextRange at{static_cast<std::int32_t>(range.Location), static_cast<std::int32_t>(range.Length)};
    for (const auto& guess : guesses)
        result.push_back({at, guess});
    return result;
}

} // namespace folian
