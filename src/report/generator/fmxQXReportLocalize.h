#pragma once

// The message tables of the report add-on and its languages. Every text that the add-on shows or writes
// into a report (error messages and types, the generator's inserted texts, the captions of the template
// overview) comes from a message table: 517 texts per language, indexed by a message identifier. Most
// identifiers hold captions and hints of a report designer that the host application provides.
//
// Languages register at start-up (`ZTA_RegisterBuiltInLanguages` registers the 34 built-in ones) and are
// never unregistered. One of them is the default; each generator has a language of its own, the default
// of the moment it was made. The getters read constant tables and may run on a generator's worker
// thread; registering and switching the default belong to the main thread while no report is generated.

#include "report/generator/fmxQXReportErrors.h"

#include "framework/core/fwEnum.h"
#include "framework/core/fwString.h"

#include <array>
#include <cstdint>
#include <functional>
#include <span>
#include <string_view>

namespace tabulon {

class TCustomQXReportGenerator;
class TQXReportGenerator;

/// The message identifiers: "ztm_", a group and a name. The groups the add-on reads: gen (the generator's
/// texts), et, err, perr and eerr (error types and messages), fg (function categories) and ri (the template
/// overview); the others serve a report designer. Ordinals are stored in two bytes.
enum TZTMessageID : std::uint16_t {
#define ZTM_ID(name) name,
#include "report/generator/messages/fmxZTMessageIDs.inc"
#undef ZTM_ID
};

inline constexpr std::array<std::string_view, 517> fwNamesOfTZTMessageID = {
#define ZTM_ID(name) #name,
#include "report/generator/messages/fmxZTMessageIDs.inc"
#undef ZTM_ID
};
constexpr const auto& fwEnumNames(TZTMessageID)
{
    return fwNamesOfTZTMessageID;
}

/// One text per identifier. Texts may hold "%s" and "%d" for their users' formatting, "|" between the
/// caption and the hint of an action, "&" before an access key, and CR LF between lines.
using TZTAMessages = std::array<fw::UnicodeView, fwNamesOfTZTMessageID.size()>;
using PZTAMessages = const TZTAMessages*;

/// A registered language.
struct TZTLanguageInfo {
    /// The name under which the language is registered and selected.
    fw::UnicodeString LanguageNameEnglish;
    PZTAMessages Messages = nullptr;
};

/// The name of a language, as the generator's `Language` property holds it.
using TQXALanguageName = fw::UnicodeString;

// --- Registration

/// Appends a language; `messages` must outlive the process's use of the add-on, and each of its texts must
/// be followed by a null character, as a literal is (`ZTA_GetPC` hands out the text as a C string). The new
/// language becomes the default when there is none yet or when its name is exactly "English (US)".
void ZTA_RegisterLanguage(fw::UnicodeView languageName, PZTAMessages messages);
/// Registers the 34 built-in languages in their fixed order, "English (US)" last, which is then the
/// default. Once per process: later calls, from any thread, do nothing.
void ZTA_RegisterBuiltInLanguages();
/// The registered languages in order of registration.
std::span<const TZTLanguageInfo> ZTA_Languages();
/// The index of the default language; -1 while none is registered.
int QXADefaultLanguageIndex();
/// Makes the registered language at `index` the default; an index that names none changes nothing.
void QXA_SetDefaultLanguageIndex(int index);
/// The table of English (US), also when nothing is registered.
const TZTAMessages& ZTA_EnglishMessages();

// --- Languages of generators. Without a generator these read or set the default.

/// Makes the first language registered under exactly that name (letter case counts) the generator's, or
/// the default. An unknown name raises fw::Exception "Invalid language: " and the name, and changes
/// nothing.
void QXA_SwitchLanguage(fw::UnicodeView languageName, TCustomQXReportGenerator* generator = nullptr);
/// The name of the language in use; empty when there is none.
fw::UnicodeString QXA_GetLanguageName(const TCustomQXReportGenerator* generator = nullptr);
/// Calls `visit` with the name of each registered language, in order of registration.
void QXA_EnumLanguages(const std::function<void(fw::UnicodeView)>& visit);

// --- Texts in a generator's language (the default without one). An index that names no registered
// language reads the default language.

fw::UnicodeView ZTA_GetS(TZTMessageID msgID, const TCustomQXReportGenerator* generator = nullptr);
/// The same text as `ZTA_GetS`: tables hold Unicode text already.
fw::UnicodeView ZTA_GetUS(TZTMessageID msgID, const TCustomQXReportGenerator* generator = nullptr);
fw::UnicodeView ZTA_GetSAsIs(TZTMessageID msgID, const TCustomQXReportGenerator* generator = nullptr);
/// The text with a space before and after it.
fw::UnicodeString ZTA_GetSHAsIs(TZTMessageID msgID, const TCustomQXReportGenerator* generator = nullptr);
fw::UnicodeString ZTA_GetUSH(TZTMessageID msgID, const TCustomQXReportGenerator* generator = nullptr);
/// The text's first character, the text ending with a null; valid for the life of the process.
const char16_t* ZTA_GetPC(TZTMessageID msgID, const TCustomQXReportGenerator* generator = nullptr);

/// The table of a language index, or of the default language for one that names no registered language.
PZTAMessages QXA_GetLanguageZTMessages(int languageIndex);

// --- Localising

/// Sets `reportGenerator`'s texts to those of `generator`'s language (the default without one): the
/// eight error patterns and the two Boolean words. The native format's name and the text of an invalid
/// function result are left alone.
void ZTA_LocalizeReportGenerator(
    TQXReportGenerator& reportGenerator, const TCustomQXReportGenerator* generator = nullptr);
/// Fills error tables from `generator`'s language (the default without one): the ten error types (the
/// type without a group keeps its text), the 51 messages, the 13 parser texts (the entry for no error keeps
/// its text) and the six evaluator texts. A null table stands for the built-in one, so that a call with
/// none localises every later `QXReportGetErrorString` that passes no tables.
void ZTA_LocalizeErrorMessages(const TCustomQXReportGenerator* generator,
    TQXReportGeneratorErrorTypeStr* errorTypes = nullptr, TQXReportGeneratorErrorStr* errorMessages = nullptr,
    TQXReportParserErrorStr* parserErrorMessages = nullptr, TQXReportExprEvalErrorStr* exprEvalErrorMessages = nullptr);

} // namespace tabulon
