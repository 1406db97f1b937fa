// The language of each generator, the texts in it, and the localising of generators and error tables.

#include "report/generator/fmxQXReportLocalize.h"
#include "report/generator/fmxQXReportGenerator.h"

#include "framework/core/fwException.h"

namespace tabulon {

namespace {

// Looked up anew on every call, so a change of the default language shows at once in texts
// requested without a generator, while a generator keeps its own index.
int GetLanguageIndex(const TCustomQXReportGenerator* generator)
{
    return generator ? generator->LanguageIndex() : QXADefaultLanguageIndex();
}

// The pointer can be dereferenced unchecked because QXA_GetLanguageZTMessages falls back to the
// English table and never returns null.
const TZTAMessages& MessagesOf(const TCustomQXReportGenerator* generator)
{
    return *QXA_GetLanguageZTMessages(GetLanguageIndex(generator));
}

/// Copies the texts of `first` and the identifiers after it into `table` from `index` on.
template <class Table>
void FillFrom(Table& table, std::size_t index, const TZTAMessages& messages, TZTMessageID first, std::size_t count)
{
    // Relies on both enumerations running in parallel: entry `index + 1` receives the text of
    // identifier `first + 1`, and so on. An identifier inserted or moved in only one of them would
    // shift every later text.
    for (std::size_t i = 0; i < count; ++i)
        table[index + i] = messages[first + i];
}

} // namespace

void QXA_SwitchLanguage(fw::UnicodeView languageName, TCustomQXReportGenerator* generator)
{
    std::span<const TZTLanguageInfo> languages = ZTA_Languages();
    for (std::size_t i = 0; i < languages.size(); ++i) {
        // The position in the list serves as the language index, which works because languages are
        // never removed. With two equal names the first one wins.
        if (languages[i].LanguageNameEnglish != languageName)
            continue;
        if (generator)
            generator->SetLanguageIndex(int(i));
        else
            QXA_SetDefaultLanguageIndex(int(i));
        return;
    }
    // Reached only when no name matched, before any index was set.
    throw fw::Exception(fw::UnicodeString(u"Invalid language: ") + fw::UnicodeString(languageName));
}

fw::UnicodeString QXA_GetLanguageName(const TCustomQXReportGenerator* generator)
{
    int index = GetLanguageIndex(generator);
    std::span<const TZTLanguageInfo> languages = ZTA_Languages();
    // An index outside the list has no name, although ZTA_GetS still finds texts for it through
    // the fallback to the default or English.
    if (index < 0 || std::size_t(index) >= languages.size())
        return {};
    return languages[std::size_t(index)].LanguageNameEnglish;
}

// The identifier is checked first because indexing the array does no range check. An invalid one
// yields an empty view. The view points into the constant table, so nothing is copied.
fw::UnicodeView ZTA_GetS(TZTMessageID msgID, const TCustomQXReportGenerator* generator)
{
    return fw::IsValidOrdinal<TZTMessageID>(msgID) ? MessagesOf(generator)[msgID] : fw::UnicodeView();
}

fw::UnicodeView ZTA_GetUS(TZTMessageID msgID, const TCustomQXReportGenerator* generator)
{
    return ZTA_GetS(msgID, generator);
}

fw::UnicodeView ZTA_GetSAsIs(TZTMessageID msgID, const TCustomQXReportGenerator* generator)
{
    return ZTA_GetS(msgID, generator);
}

// An invalid identifier leaves just the two spaces.
fw::UnicodeString ZTA_GetSHAsIs(TZTMessageID msgID, const TCustomQXReportGenerator* generator)
{
    fw::UnicodeString text = u" ";
    text += ZTA_GetS(msgID, generator);
    text += u' ';
    return text;
}

fw::UnicodeString ZTA_GetUSH(TZTMessageID msgID, const TCustomQXReportGenerator* generator)
{
    return ZTA_GetSHAsIs(msgID, generator);
}

// An invalid identifier gives an empty C string, not null, so callers can pass the result on
// directly.
const char16_t* ZTA_GetPC(TZTMessageID msgID, const TCustomQXReportGenerator* generator)
{
    // Every table text is a literal, so the character after the view is its terminating null.
    return fw::IsValidOrdinal<TZTMessageID>(msgID) ? MessagesOf(generator)[msgID].data() : u"";
}

// The two generators have separate roles: `reportGenerator` receives the texts and `generator`
// only supplies the language. They may be different objects.
void ZTA_LocalizeReportGenerator(TQXReportGenerator& reportGenerator, const TCustomQXReportGenerator* generator)
{
    // Explicit pairs, so here the order of the two enumerations doesn't matter, unlike in
    // FillFrom.
    static constexpr std::pair<TQXReportGeneratorTextItem, TZTMessageID> texts[] = {
        {qxrgtiUnknownVariable, ztm_gen_UnknownVariable},
        {qxrgtiInvalidVariableValue, ztm_gen_InvalidVariableValue},
        {qxrgtiUnknownTableGenerationRule, ztm_gen_UnknownTableGenerationRule},
        {qxrgtiUnknownField, ztm_gen_UnknownField},
        {qxrgtiInvalidFieldValue, ztm_gen_InvalidFieldValue},
        {qxrgtiUnsupportedFieldType, ztm_gen_UnsupportedFieldType},
        {qxrgtiTypeOrFormatError, ztm_gen_TypeOrFormatError},
        {qxrgtiErrorInExpression, ztm_gen_ErrorInExpression},
        {qxrgtiTrue, ztm_gen_True},
        {qxrgtiFalse, ztm_gen_False},
    };
    const TZTAMessages& messages = MessagesOf(generator);
    TQXReportGeneratorTexts& target = *reportGenerator.Texts();
    for (auto [item, msgID] : texts)
        target.SetText(item, messages[msgID]);
}

void ZTA_LocalizeErrorMessages(const TCustomQXReportGenerator* generator, TQXReportGeneratorErrorTypeStr* errorTypes,
    TQXReportGeneratorErrorStr* errorMessages, TQXReportParserErrorStr* parserErrorMessages,
    TQXReportExprEvalErrorStr* exprEvalErrorMessages)
{
    const TZTAMessages& messages = MessagesOf(generator);
    // The count is the last ordinal plus one, which is right for a range that begins at ordinal 0:
    // ten types have the ordinals 0 to 9.
    FillFrom(errorTypes ? *errorTypes : QXReportBuiltInErrorTypes(), qxretRuleError, messages, ztm_et_RuleError,
        qxretChartError + 1);
    FillFrom(errorMessages ? *errorMessages : QXReportBuiltInErrorMessages(), qxrgeRuleInvalidRange, messages,
        ztm_err_RuleInvalidRange, qxrgeInternalError + 1);
    // The parser texts start after the entry for no error, at ordinal 1. The last ordinal, 13, is
    // therefore already the count and needs no plus one.
    FillFrom(parserErrorMessages ? *parserErrorMessages : QXReportBuiltInParserErrorMessages(), qxpecNoExponent,
        messages, ztm_perr_NoExponent, qxpecEmptyExpression);
    FillFrom(exprEvalErrorMessages ? *exprEvalErrorMessages : QXReportBuiltInExprEvalErrorMessages(),
        qxreelWrongOperandType, messages, ztm_eerr_WrongOperandType, qxreelArgumentOutOfRange + 1);
}

} // namespace tabulon
