/*
 * Keeps the list of report languages and finds the message table for a language index.
 * Registration appends to one process-wide registry, and the position in it is the index that
 * generators and the default refer to. Lookups go through QXA_GetLanguageZTMessages, which steps
 * from the requested language to the default and then to the built-in English table. The registry
 * has no lock; only the registration of the built-in languages is guarded against running twice.
 */
#include "report/generator/fmxQXReportLocalize.h"

#include <mutex>
#include <vector>

namespace tabulon {

namespace {

// The tables of the built-in languages, constant data generated from tools/reportmessages/.
#include "report/generator/messages/fmxZTALUTF8_Arm.inc"
#include "report/generator/messages/fmxZTALUTF8_BLR.inc"
#include "report/generator/messages/fmxZTALUTF8_Bul.inc"
#include "report/generator/messages/fmxZTALUTF8_Cat.inc"
#include "report/generator/messages/fmxZTALUTF8_ChineseBig5.inc"
#include "report/generator/messages/fmxZTALUTF8_ChsZh.inc"
#include "report/generator/messages/fmxZTALUTF8_Czech.inc"
#include "report/generator/messages/fmxZTALUTF8_Danish.inc"
#include "report/generator/messages/fmxZTALUTF8_De.inc"
#include "report/generator/messages/fmxZTALUTF8_Dutch.inc"
#include "report/generator/messages/fmxZTALUTF8_EngUS.inc"
#include "report/generator/messages/fmxZTALUTF8_Esp.inc"
#include "report/generator/messages/fmxZTALUTF8_Farsi.inc"
#include "report/generator/messages/fmxZTALUTF8_Fin.inc"
#include "report/generator/messages/fmxZTALUTF8_Fr.inc"
#include "report/generator/messages/fmxZTALUTF8_Hindi.inc"
#include "report/generator/messages/fmxZTALUTF8_Hun.inc"
#include "report/generator/messages/fmxZTALUTF8_Ita.inc"
#include "report/generator/messages/fmxZTALUTF8_Japanese.inc"
#include "report/generator/messages/fmxZTALUTF8_Kr.inc"
#include "report/generator/messages/fmxZTALUTF8_Lith.inc"
#include "report/generator/messages/fmxZTALUTF8_Malay.inc"
#include "report/generator/messages/fmxZTALUTF8_NorBok.inc"
#include "report/generator/messages/fmxZTALUTF8_Polish.inc"
#include "report/generator/messages/fmxZTALUTF8_PtBr.inc"
#include "report/generator/messages/fmxZTALUTF8_PtPt.inc"
#include "report/generator/messages/fmxZTALUTF8_Rom.inc"
#include "report/generator/messages/fmxZTALUTF8_Rus.inc"
#include "report/generator/messages/fmxZTALUTF8_Slovak.inc"
#include "report/generator/messages/fmxZTALUTF8_Slovene.inc"
#include "report/generator/messages/fmxZTALUTF8_Sv.inc"
#include "report/generator/messages/fmxZTALUTF8_Thai.inc"
#include "report/generator/messages/fmxZTALUTF8_Turkish.inc"
#include "report/generator/messages/fmxZTALUTF8_Ukr.inc"

struct LanguageRegistry {
    // Grows only at the end, so an index once handed out keeps naming the same language.
    std::vector<TZTLanguageInfo> Languages;
    // Either -1 or a valid position in Languages; the functions that write it keep to this.
    int DefaultIndex = -1;
};

// A static inside the function is created on first use, so a language can be registered even while
// other static objects are still being set up.
LanguageRegistry& Registry()
{
    static LanguageRegistry registry;
    return registry;
}

void RegisterBuiltInLanguages()
{
// The included list expands to one registration call per language, each with the address of its
// table. The order of that list decides the indexes.
#define ZTA_LANGUAGE(unit, name) ZTA_RegisterLanguage(name, &Messages##unit);
#include "report/generator/messages/fmxZTALanguages.inc"
#undef ZTA_LANGUAGE
}

} // namespace

// The name is copied, but the table is held only by pointer. Appending may move the vector's
// storage, so a span obtained earlier from ZTA_Languages must not be used afterwards.
void ZTA_RegisterLanguage(fw::UnicodeView languageName, PZTAMessages messages)
{
    LanguageRegistry& registry = Registry();
    registry.Languages.push_back({fw::UnicodeString(languageName), messages});
    // The first language becomes the default as a stopgap. If three languages are registered and
    // "English (US)" is the third, the default goes from 0 to 2.
    if (registry.DefaultIndex < 0 || languageName == u"English (US)")
        registry.DefaultIndex = int(registry.Languages.size()) - 1;
}

void ZTA_RegisterBuiltInLanguages()
{
    // Callers arriving while the registration is running wait for it to finish, so each returns
    // with the full list in place.
    static std::once_flag registered;
    std::call_once(registered, RegisterBuiltInLanguages);
}

std::span<const TZTLanguageInfo> ZTA_Languages()
{
    return Registry().Languages;
}

int QXADefaultLanguageIndex()
{
    return Registry().DefaultIndex;
}

void QXA_SetDefaultLanguageIndex(int index)
{
    LanguageRegistry& registry = Registry();
    if (index >= 0 && index < int(registry.Languages.size()))
        registry.DefaultIndex = index;
}

const TZTAMessages& ZTA_EnglishMessages()
{
    return MessagesEngUS;
}

// Never returns null. With 34 languages, index 40 or -1 reads the default language.
PZTAMessages QXA_GetLanguageZTMessages(int languageIndex)
{
    const LanguageRegistry& registry = Registry();
    auto valid = [&](int index) { return index >= 0 && index < int(registry.Languages.size()); };
    if (!valid(languageIndex))
        languageIndex = registry.DefaultIndex;
    // The second test covers an empty registry, where the default is still -1, and a language
    // registered with a null table. Both end at the English table, which needs no registration.
    if (!valid(languageIndex) || !registry.Languages[std::size_t(languageIndex)].Messages)
        return &MessagesEngUS;
    return registry.Languages[std::size_t(languageIndex)].Messages;
}

void QXA_EnumLanguages(const std::function<void(fw::UnicodeView)>& visit)
{
    // A snapshot: a visitor that registers a language does not see it in this walk.
    std::vector<fw::UnicodeString> names;
    // The names are copied as well because a registration during the visits could move the
    // vector's storage and break a loop running over it.
    for (const TZTLanguageInfo& info : Registry().Languages)
        names.push_back(info.LanguageNameEnglish);
    for (const fw::UnicodeString& name : names)
        visit(name);
}

} // namespace tabulon
