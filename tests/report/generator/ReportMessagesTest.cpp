/*
 * Checks the message tables of the languages, the choice of language per generator and for the
 * whole program, and the copying of translated texts into generators and error tables. The tables
 * are compared with the English one entry by entry, since a text is found by its identifier's
 * position and later filled by a format call. Registered languages, the default language and the
 * built-in error tables are shared by the whole process. The fixture therefore registers the
 * languages first and restores the default afterwards, and the test that changes the built-in
 * error tables puts them back itself.
 */
#include "report/generator/fmxQXReportErrors.h"
#include "report/generator/fmxQXReportGenerator.h"
#include "report/generator/fmxQXReportLocalize.h"

#include <gtest/gtest.h>

using namespace tabulon;

namespace {

// Tests here switch the default language, which later tests and newly made generators would
// otherwise inherit.
class ReportMessages : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Comes before the index is read, so that the saved default refers to a registered
        // language.
        ZTA_RegisterBuiltInLanguages();
        FDefault = QXADefaultLanguageIndex();
    }
    void TearDown() override { QXA_SetDefaultLanguageIndex(FDefault); }

    int FDefault = -1;
};

/// The placeholders of a text in order, as the suite's formatting reads them: %[index:][-][width][.precision]
/// and a type; "%%" is a character.
std::vector<fw::UnicodeString> Placeholders(fw::UnicodeView text)
{
    // Returns the first position at or after i that holds no digit, or i itself if there is none
    // to skip. The result can equal the text size, so each use checks the bound before reading a
    // character.
    auto digits = [&](std::size_t i) {
        while (i < text.size() && text[i] >= u'0' && text[i] <= u'9')
            ++i;
        return i;
    };
    std::vector<fw::UnicodeString> found;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != u'%')
            continue;
        // Skips both characters. Otherwise the second percent of "%%s" would start a placeholder
        // of its own.
        if (i + 1 < text.size() && text[i + 1] == u'%') {
            ++i;
            continue;
        }
        // Leading digits are an argument index only if a colon follows; otherwise they are the
        // width and the reading starts again after the percent. In "%1:s" the scan passes "1:" and
        // ends at "s". In "%-4d" it finds no colon, goes back, then skips the minus and the 4 and
        // ends at "d".
        std::size_t j = digits(i + 1);
        if (j < text.size() && text[j] == u':')
            j = digits(j + 1);
        else
            j = i + 1;
        if (j < text.size() && text[j] == u'-')
            ++j;
        j = digits(j);
        if (j < text.size() && text[j] == u'.')
            j = digits(j + 1);
        // A percent at the end of the text or before an unlisted letter is ignored. The outer loop
        // goes on from the next character, which is harmless, as a matched placeholder has no
        // second percent in it.
        if (j < text.size() && fw::UnicodeView(u"sdufx").find(text[j]) != fw::UnicodeView::npos)
            found.emplace_back(text.substr(i, j + 1 - i));
    }
    return found;
}

// Compares the English name exactly, with case, and returns -1 if no language has it.
int LanguageIndexOf(fw::UnicodeView name)
{
    std::span<const TZTLanguageInfo> languages = ZTA_Languages();
    for (std::size_t i = 0; i < languages.size(); ++i)
        if (languages[i].LanguageNameEnglish == name)
            return int(i);
    return -1;
}

} // namespace

TEST_F(ReportMessages, TheLanguagesRegisterInTheirOrderWithEnglishTheDefault)
{
    ZTA_RegisterBuiltInLanguages(); // a second start-up registers nothing
    std::vector<fw::UnicodeString> names;
    QXA_EnumLanguages([&](fw::UnicodeView name) { names.emplace_back(name); });
    const std::vector<fw::UnicodeString> expected = {u"Russian", u"Swedish", u"Norwegian", u"German", u"Italian",
        u"French", u"Portuguese (Brazilian)", u"Portuguese (Portuguese)", u"Czech", u"Dutch (NL)", u"Slovak",
        u"Slovenian", u"Farsi", u"Lithuanian", u"Spanish", u"Ukrainian", u"Turkish", u"Byelorussian",
        u"Chinese (Simplified)", u"Hungarian", u"Polish", u"Chinese (Big5)", u"Romanian", u"Finnish", u"Bulgarian",
        u"Hindi", u"Armenian", u"Thai", u"Catalan", u"Malay", u"Danish", u"Korean", u"Japanese", u"English (US)"};
    // The order is part of the check, because a language index is a position in this list.
    EXPECT_EQ(names, expected);
    EXPECT_EQ(QXA_GetLanguageName(), u"English (US)");
    // This form returns the text with a space on both sides, unlike ZTA_GetS, which gives plain
    // "true" for the same identifier.
    EXPECT_EQ(ZTA_GetUSH(ztm_gen_True), u" true ");
    EXPECT_EQ(ZTA_GetS(ztm_gen_UnknownField), u"Unknown field “%s”");
    EXPECT_EQ(fw::EnumName(ztm_ch_InsertLabelsHint), "ztm_ch_InsertLabelsHint");
    // Pins the numbers of two identifiers. The tables are indexed by them, so an identifier added
    // in the middle would move all later texts; 516 is the last index of a table with 517 entries.
    EXPECT_EQ(int(ztm_ch_InsertLabelsHint), 516);
    EXPECT_EQ(int(ztm_ri_ReportQueries), 153);
}

// Every table holds a text for every identifier, each with the English text's placeholders, and the
// actions keep the bar between caption and hint.
TEST_F(ReportMessages, EveryTableKeepsTheEnglishPlaceholders)
{
    const TZTAMessages& english = ZTA_EnglishMessages();
    // Tests the helper before relying on it: the index, width and precision forms are kept whole,
    // while "%%" and the lone percent at the end give nothing.
    EXPECT_EQ(Placeholders(u"%s in “%1:s” at %-4d, 100%% %.2f %"),
        (std::vector<fw::UnicodeString>{u"%s", u"%1:s", u"%-4d", u"%.2f"}));
    ASSERT_EQ(ZTA_Languages().size(), 34u);
    for (const TZTLanguageInfo& language : ZTA_Languages()) {
        ASSERT_NE(language.Messages, nullptr);
        const TZTAMessages& table = *language.Messages;
        EXPECT_EQ(table.size(), 517u);
        EXPECT_TRUE(table[ztm_Empty].empty());
        for (std::size_t id = 0; id < table.size(); ++id) {
            const auto name = fw::EnumName(TZTMessageID(id));
            EXPECT_FALSE(id != ztm_Empty && table[id].empty())
                << fw::UnicodeToUtf8(language.LanguageNameEnglish) << " " << name;
            // Compared in order, not just by count. A translation that swapped or dropped a
            // placeholder would put arguments in the wrong place or read one with the wrong type.
            EXPECT_EQ(Placeholders(table[id]), Placeholders(english[id]))
                << fw::UnicodeToUtf8(language.LanguageNameEnglish) << " " << name;
            EXPECT_EQ(table[id].find(u'|') != fw::UnicodeView::npos, english[id].find(u'|') != fw::UnicodeView::npos)
                << fw::UnicodeToUtf8(language.LanguageNameEnglish) << " " << name;
            // Reads one character past the end of the view on purpose. That works only while the
            // texts are zero-terminated literals, so a table entry must not be a slice of a longer
            // text.
            EXPECT_EQ(table[id].data()[table[id].size()], u'\0'); // `ZTA_GetPC` hands out the literal
        }
    }
}

TEST_F(ReportMessages, SwitchingLanguages)
{
    // Two generators, so that the switch of one can be seen to leave the other and the default
    // alone.
    auto german = fw::Make<TQXReportGenerator>(nullptr);
    auto english = fw::Make<TQXReportGenerator>(nullptr);

    // Names are case-sensitive; a failed switch changes nothing.
    try {
        QXA_SwitchLanguage(u"german", german.get());
        // Reached only if the switch throws nothing; the check of the name after the handler then
        // shows that the failed switch left the language as it was.
        FAIL() << "no exception";
    } catch (const fw::Exception& e) {
        EXPECT_EQ(e.Message(), u"Invalid language: german");
    }
    EXPECT_EQ(QXA_GetLanguageName(german.get()), u"English (US)");

    QXA_SwitchLanguage(u"German", german.get());
    EXPECT_EQ(german->LanguageIndex(), LanguageIndexOf(u"German"));
    EXPECT_EQ(QXA_GetLanguageName(german.get()), u"German");
    EXPECT_EQ(QXA_GetLanguageName(english.get()), u"English (US)");
    EXPECT_EQ(QXA_GetLanguageName(), u"English (US)");
    // The expected text comes from the table at the generator's index, which ties the stored index
    // to the lookup.
    EXPECT_EQ(ZTA_GetS(ztm_gen_True, german.get()),
        ZTA_Languages()[std::size_t(german->LanguageIndex())].Messages->at(ztm_gen_True));
    EXPECT_EQ(ZTA_GetS(ztm_gen_True, english.get()), u"true");
    // The generator's own texts wait for `ZTA_LocalizeReportGenerator`.
    EXPECT_EQ(german->Texts()->GetText(qxrgtiTrue), TQXReportGeneratorTexts::GetInitialText(qxrgtiTrue));

    // An index that names no language reads the default.
    german->SetLanguageIndex(1000);
    // The two lookups treat a bad index differently: a message falls back to the default language,
    // while the language name comes back empty.
    EXPECT_EQ(ZTA_GetS(ztm_gen_False, german.get()), u"false");
    EXPECT_EQ(QXA_GetLanguageName(german.get()), u"");

    // A generator takes the default of the moment it is made; the `Language` property switches as well.
    QXA_SwitchLanguage(u"French");
    EXPECT_EQ(QXA_GetLanguageName(), u"French");
    EXPECT_EQ(english->Language(), u"English (US)");
    auto later = fw::Make<TQXReportGenerator>(nullptr);
    EXPECT_EQ(later->Language(), u"French");
    EXPECT_THROW(later->SetLanguage(u"german"), fw::Exception);
    later->SetLanguage(u"German");
    EXPECT_EQ(QXA_GetLanguageName(later.get()), u"German");
    // The pointer form carries no length, so the view is built up to the terminating zero and must
    // equal the whole text.
    EXPECT_EQ(fw::UnicodeView(ZTA_GetPC(ztm_gen_ErrorInExpression)), ZTA_GetS(ztm_gen_ErrorInExpression));
}

// The first argument receives the texts and the second only supplies the language. A text outside
// the localized set keeps its custom value, but a custom text inside it, such as "yes" for true,
// is overwritten.
TEST_F(ReportMessages, LocalizingAGeneratorSetsTenTexts)
{
    auto generator = fw::Make<TQXReportGenerator>(nullptr);
    auto source = fw::Make<TQXReportGenerator>(nullptr);
    QXA_SwitchLanguage(u"German", source.get());
    generator->Texts()->SetText(qxrgtiQXF, u"native");
    generator->Texts()->SetText(qxrgtiInvalidFunctionResult, u"n/a");
    generator->Texts()->SetText(qxrgtiTrue, u"yes");

    ZTA_LocalizeReportGenerator(*generator, source.get());
    const TZTAMessages& german = *QXA_GetLanguageZTMessages(source->LanguageIndex());
    EXPECT_EQ(generator->Texts()->GetText(qxrgtiUnknownVariable), german[ztm_gen_UnknownVariable]);
    EXPECT_EQ(generator->Texts()->GetText(qxrgtiErrorInExpression), german[ztm_gen_ErrorInExpression]);
    EXPECT_EQ(generator->Texts()->GetText(qxrgtiTrue), german[ztm_gen_True]);
    EXPECT_EQ(generator->Texts()->GetText(qxrgtiFalse), german[ztm_gen_False]);
    EXPECT_EQ(generator->Texts()->GetText(qxrgtiQXF), u"native");
    EXPECT_EQ(generator->Texts()->GetText(qxrgtiInvalidFunctionResult), u"n/a");

    // With no source given the default language applies, and the German texts from the call above
    // are replaced again.
    ZTA_LocalizeReportGenerator(*generator); // the default language
    EXPECT_EQ(generator->Texts()->GetText(qxrgtiTrue), u"true");
    EXPECT_EQ(generator->Texts()->GetText(qxrgtiTypeOrFormatError), u"Wrong type or format in %s");
}

TEST_F(ReportMessages, LocalizingErrorTables)
{
    // Tables of a host's own, filled from a generator's language.
    auto generator = fw::Make<TQXReportGenerator>(nullptr);
    QXA_SwitchLanguage(u"French", generator.get());
    const TZTAMessages& french = *QXA_GetLanguageZTMessages(generator->LanguageIndex());
    TQXReportGeneratorErrorTypeStr types;
    // This entry and the parser's OK entry are not translated. The preset words must survive the
    // call.
    types[qxretOtherError] = u"other";
    TQXReportGeneratorErrorStr messages;
    TQXReportParserErrorStr parser;
    parser[qxpecOK] = u"fine";
    TQXReportExprEvalErrorStr evaluator;
    ZTA_LocalizeErrorMessages(generator.get(), &types, &messages, &parser, &evaluator);
    EXPECT_EQ(types[qxretRuleError], french[ztm_et_RuleError]);
    EXPECT_EQ(types[qxretChartError], french[ztm_et_ChartError]);
    EXPECT_EQ(types[qxretOtherError], u"other");
    EXPECT_EQ(messages[qxrgeRuleInvalidRange], french[ztm_err_RuleInvalidRange]);
    EXPECT_EQ(messages[qxrgeInternalError], french[ztm_err_InternalError]);
    EXPECT_EQ(parser[qxpecOK], u"fine");
    EXPECT_EQ(parser[qxpecNoExponent], french[ztm_perr_NoExponent]);
    EXPECT_EQ(parser[qxpecEmptyExpression], french[ztm_perr_EmptyExpression]);
    EXPECT_EQ(evaluator[qxreelWrongOperandType], french[ztm_eerr_WrongOperandType]);
    EXPECT_EQ(evaluator[qxreelArgumentOutOfRange], french[ztm_eerr_ArgumentOutOfRange]);

    // Without tables the built-in ones change, for every later call that passes none.
    const auto savedTypes = QXReportBuiltInErrorTypes();
    // These are copies and must not become references: the functions give access to the shared
    // tables, so a reference would follow the change made by the next call and restore nothing.
    const auto savedMessages = QXReportBuiltInErrorMessages();
    const auto savedParser = QXReportBuiltInParserErrorMessages();
    const auto savedEvaluator = QXReportBuiltInExprEvalErrorMessages();
    ZTA_LocalizeErrorMessages(nullptr);
    fw::UnicodeString type, message;
    QXReportGetErrorString(qxrgeFuncCannotBeCalculated, type, message, nullptr);
    EXPECT_EQ(message, u"function %s cannot be calculated");
    QXReportGetErrorString(qxrgeChartNoCatalog, type, message, nullptr);
    EXPECT_EQ(type, u"Chart generation error");
    EXPECT_EQ(message, u"this application does not support charts");
    QXReportGetErrorString(qxrgeInternalError, type, message, nullptr);
    // The internal error has no type text even after localizing.
    EXPECT_EQ(type, u"");
    // Puts the shared tables back for the tests that follow. The checks above use EXPECT and not
    // ASSERT, so a failure still reaches these lines.
    QXReportBuiltInErrorTypes() = savedTypes;
    QXReportBuiltInErrorMessages() = savedMessages;
    QXReportBuiltInParserErrorMessages() = savedParser;
    QXReportBuiltInExprEvalErrorMessages() = savedEvaluator;
}
