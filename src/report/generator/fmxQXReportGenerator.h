#pragma once

// The report generator: a component that fills a report template, a document held by a viewer or an
// editor, in place from data. The host gives it a data provider (or answers `OnCreateQueryProcessor`),
// variables and texts, and calls `Execute`; the finished report is the same document.
//
// Who calls what. `Execute` runs on the host's thread, or starts the generator's worker thread and returns
// at once. Everything a run does (document changes, data access, the events `OnCreateQueryProcessor`,
// `OnGetField`, `OnProcessRecord`, `OnRuleFinished`, the chart catalog) happens on the thread that runs it.
// `OnDataQueryProgress` and `OnError` reach the main thread when their ids are in `SynchronizedEvents`;
// `OnGenerated` always runs on the main thread. Nothing on the worker touches a window or the host.
//
// Go on or stop. Generation never raises to the host. Every routine that can end a run returns a
// `TQXProceed`; a handler that answers False stops the run, and the session remembers that it was stopped,
// so that no caller can lose the answer on its way up.
//
// Positions in texts are 1-based character positions, as item offsets are, also for strings.
//
//   fmxQXReportGenerator.cpp              the component, texts, events and reporting
//   fmxQXReportGenerator.Syntax.cpp       the template syntax: field scanning, items, types, escapes, masks
//   fmxQXReportGenerator.Session.cpp      query resolution: making query processors, data references
//   fmxQXReportGenerator.Run.cpp          the run, the main data query, fields in strings
//   fmxQXReportGenerator.Walk.cpp         the template walk and item processing, progress steps
//   fmxQXReportGenerator.Thread.cpp       the worker thread
//   fmxQXReportGenerator.Commands.cpp     commands and scripts
//   fmxQXReportGenerator.Expressions.cpp  expression hooks, value strings, truth of values
//   fmxQXReportGenerator.Fields.cpp       field insertion
//   fmxQXReportGenerator.Errors.cpp       error messages in the report
//   fmxQXReportGenerator.Charts.cpp       chart generation through the host's catalog
//   fmxQXReportGenerator.Tables.cpp       report tables: rules, sub-rules, column copies, cell queries
//   fmxQXReportGenerator.CrossTabs.cpp    report tables: cross tabs

#include "report/data/fmxQXReportDataProvider.h"
#include "report/data/fmxQXReportEvaluator.h"
#include "report/data/fmxQXReportExprCalculator.h"
#include "report/data/fmxQXReportPlugins.h"
#include "report/data/fmxQXReportTruthValues.h"
#include "report/data/fmxQXReportTypes.h"
#include "report/generator/fmxQXReportDocObject.h"

#include "framework/core/fwEnum.h"
#include "framework/core/fwEvent.h"
#include "framework/core/fwObject.h"
#include "framework/core/fwSet.h"
#include "framework/core/fwString.h"
#include "framework/core/fwStringList.h"
#include "framework/core/fwThread.h"
#include "framework/core/fwVariant.h"
#include "framework/drawing/fwGeometry.h"
#include "framework/streaming/fwComponent.h"
#include "framework/streaming/fwPersistent.h"

#include <array>
#include <atomic>
#include <cstdint>
#include <new>
#include <thread>
#include <vector>

namespace folian {
class TCustomFolian;
class TCustomQXData;
class TQXGraphicFM;
class TQXStyle;
class TQXTableCellData;
} // namespace folian

namespace tabulon {

class TCustomQXReportGenerator;
class TQXReportGenerationSession;
class TQXReportGeneratorThread;
class TQXReportCustomChartCatalog;
class TQXReportChartItemInfo;
class TQXReportChartSeriesItem;
class TQXReportTableCellData;
class TQXReportTableItemInfo;
class TQXRowGenerationCustomRule;
class TQXRowGenerationRule;
class TQXCrossTab;
struct TQXReportTablePass;

// ---- Go on or stop

/// The answer of every routine that can stop a run: true while it goes on. It cannot be dropped unread.
class [[nodiscard]] TQXProceed {
public:
    constexpr TQXProceed(bool goOn) : FGoOn(goOn) { }
    constexpr explicit operator bool() const { return FGoOn; }
    constexpr bool GoOn() const { return FGoOn; }
    constexpr bool Stopped() const { return !FGoOn; }
    friend constexpr bool operator==(TQXProceed, TQXProceed) = default;

private:
    bool FGoOn;
};

inline constexpr TQXProceed qxGoOn{true};
inline constexpr TQXProceed qxStop{false};

// ---- Template syntax (fmxQXReportGenerator.Syntax.cpp)

/// The commands of command fields and script lines.
FW_ENUM(TQXReportCommand, std::uint8_t, qxrcUnknown, qxrcIfDef, qxrcIfNDef, qxrcIf, qxrcElse, qxrcEndIf, qxrcListReset,
    qxrcSet)
using TQXReportCommands = fw::Set<TQXReportCommand>;

/// The type word of each field type, by ordinal: "" for `qxrftUnknown`, "text", "int", ... "metafile".
fw::UnicodeView QXReportFieldTypeName(TQXReportFieldType type);

/// One field found by `QXScanField`.
struct TQXScannedField {
    /// The text from the scan's start to the opening brace, with "{{" read as one "{"; when no field
    /// closes, the whole rest of the text so read.
    fw::UnicodeString Literal;
    /// The text between the braces, with "}}" read as one "}".
    fw::UnicodeString Body;
    /// The 0-based offset just behind the closing brace.
    std::size_t End = 0;
};

/// Scans `text` from the 0-based offset `from` by the field rule: outside a field "{{" is one literal "{"
/// and a "{" that is not the last character opens a field; inside one "}}" is one "}" and any other "}"
/// closes it. True with the first field that closes; false when none does (the rest is literal).
bool QXScanField(fw::UnicodeView text, std::size_t from, TQXScannedField& field);

/// The quoted text at the start of `s` when `s` starts with `quote` (each doubled quote gives one), and
/// `s` moves behind the closing quote, or to its end when there is none. Otherwise empty, `s` unchanged.
fw::UnicodeString ExtractQuotedStr(fw::UnicodeView& s, char16_t quote);
/// The next item of a field body: blanks (up to U+0020) are skipped; a single-quoted item is read by
/// `ExtractQuotedStr`, leaving the rest untrimmed; otherwise the text up to the first space, which is
/// consumed. `item` gets the item and `s` keeps the rest.
void ExtractNextItem(fw::UnicodeString& s, fw::UnicodeString& item);
/// The command of a lower-cased command word; `qxrcUnknown` for any other word.
TQXReportCommand GetCommandId(fw::UnicodeView lowerCaseWord);
/// The field type of a type word (letter case ignored), or of `qxfText` (the native-format word); else a
/// field object registered under the word as written, with `fieldType` `qxrftUnknown`. False when none.
bool GetFieldType(fw::UnicodeView typeName, fw::UnicodeView qxfText, TQXReportFieldType& fieldType,
    TQXReportCustomFieldObject*& fieldObject);
/// The pieces of `s` between separators, untrimmed; none for an empty `s`.
TQXReportStringArray ExtractSubstrings(fw::UnicodeView s, char16_t separator);
/// True when `s` is not empty and made only of `ch`.
bool IsSingleCharString(fw::UnicodeView s, char16_t ch);
/// `value` through an edit mask "characters;literal flag;blank" (docs/edit-masks.md).
fw::UnicodeString FormatMaskText(fw::UnicodeView mask, fw::UnicodeView value);

/// The header marker: a paragraph of a single text item that begins with it ends the header.
inline constexpr fw::UnicodeView QXReportHeaderMarker = u"{$header}";
/// The footer marker: a paragraph of a single text item that begins with it starts the footer.
inline constexpr fw::UnicodeView QXReportFooterMarker = u"{$footer}";

// ---- Component types

FW_ENUM(TQXReportProgressStep, std::uint8_t, qxrpsExecutingQuery, qxrpsApplying, qxrpsFinished)
FW_ENUM(TQXReportGeneratorEventId, std::uint8_t, qxrgeOnDataQueryProgress, qxrgeOnError)
using TQXReportGeneratorEventIds = fw::Set<TQXReportGeneratorEventId>;

/// The twelve texts of a generator: eight patterns of error messages (each may hold "%s"), the second
/// native-format type word, the words for true and false, and what stands for an aggregate without value.
FW_ENUM(TQXReportGeneratorTextItem, std::uint8_t, qxrgtiUnknownVariable, qxrgtiInvalidVariableValue,
    qxrgtiUnknownTableGenerationRule, qxrgtiUnknownField, qxrgtiInvalidFieldValue, qxrgtiUnsupportedFieldType,
    qxrgtiTypeOrFormatError, qxrgtiErrorInExpression, qxrgtiQXF, qxrgtiTrue, qxrgtiFalse, qxrgtiInvalidFunctionResult)

/// Called with the whole data query; a processor put into `queryProcessor` is used as it is.
using TQXCreateQueryProcessorEvent = fw::Event<void(
    TCustomQXReportGenerator* sender, fw::UnicodeView dataQuery, fw::Owned<TQXReportQueryProcessor>& queryProcessor)>;
/// Before the items of record `recNo` (0-based) are filled.
using TQXProcessRecordEvent = fw::Event<void(TCustomQXReportGenerator* sender, fw::UnicodeView dataQuery,
    TQXRowGenerationCustomRule* rule, TQXReportTableCellData* cell, TQXReportGenerationSession* session, int recNo,
    TQXReportQueryProcessor* queryProcessor)>;
/// After a row generation rule has made its rows.
using TQXRuleFinishedEvent
    = fw::Event<void(TCustomQXReportGenerator* sender, fw::UnicodeView dataQuery, TQXRowGenerationCustomRule* rule,
        TQXReportGenerationSession* session, int firstRow, int rowCount, TQXReportQueryProcessor* queryProcessor)>;
/// Progress of a record loop; `percent` is -1 when the record count is not known. False in `proceed`
/// stops the run.
using TQXDataQueryProgressEvent = fw::Event<void(TCustomQXReportGenerator* sender, TQXRowGenerationCustomRule* rule,
    TQXReportTableCellData* cell, TQXReportProgressStep step, int level, int percent, bool& proceed)>;
/// An error of the run; False in `proceed` stops it.
using TQXReportGeneratorErrorEvent = fw::Event<void(TCustomQXReportGenerator* sender, TQXReportGeneratorError errorCode,
    fw::UnicodeView relatedText, fw::TObject* relatedObject, bool& proceed)>;
/// Before the value of a data field is read.
using TQXReportGeneratorGetFieldEvent = fw::Event<void(TCustomQXReportGenerator* sender,
    fw::UnicodeView queryProcessorName, fw::UnicodeView fieldName, TQXReportGenerationSession* session)>;
/// The end of a run, on the main thread, with its result.
using TQXReportGeneratedEvent = fw::Event<void(fw::TObject* sender, bool res)>;

/// The parameters of one event handed from the worker to the main thread.
struct TQXReportGeneratorEventData {
    TQXReportGeneratorEventId EventID = qxrgeOnDataQueryProgress;
    TQXRowGenerationCustomRule* Rule = nullptr;
    TQXReportTableCellData* Cell = nullptr;
    TQXReportProgressStep Step = qxrpsExecutingQuery;
    std::int32_t Level = 0;
    std::int32_t Percent = 0;
    TQXReportGeneratorError ErrorCode = qxrgeInternalError;
    fw::TObject* RelatedObject = nullptr;
    fw::UnicodeString ErrorMessage;
    bool Proceed = true;
};

/// The related object of `qxrgeInternalError`: the message of the exception that ended the run.
class EQXReportInternalError : public fw::TObject {
    FW_CLASS(EQXReportInternalError, fw::TObject)

public:
    explicit EQXReportInternalError(fw::UnicodeView message) : Message(message) { }
    fw::UnicodeString Message;
};

/// The expression calculator of a run; it is the related object of the expression errors it reports.
class TQXReportExpressionCalculator final : public fw::TObject, public TQXExpressionCalculator {
    FW_CLASS(TQXReportExpressionCalculator, fw::TObject)

public:
    using TQXExpressionCalculator::TQXExpressionCalculator;
};

/// The texts of a generator. Each is stored only when it differs from its initial text.
class TQXReportGeneratorTexts : public fw::TPersistent {
    FW_CLASS(TQXReportGeneratorTexts, fw::TPersistent)

public:
    TQXReportGeneratorTexts();
    static void Publish(fw::Properties<TQXReportGeneratorTexts>& table);

    /// The text a generator starts with, such as "Unknown field “%s”".
    static fw::UnicodeView GetInitialText(TQXReportGeneratorTextItem item);
    const fw::UnicodeString& GetText(TQXReportGeneratorTextItem index) const { return FTexts[index]; }
    void SetText(TQXReportGeneratorTextItem index, fw::UnicodeView value) { FTexts[index] = value; }
    bool StoreText(TQXReportGeneratorTextItem index) const { return FTexts[index] != GetInitialText(index); }

    /// From another texts object: all twelve. Any other source goes to the base.
    void Assign(const fw::TPersistent* source) override;

    // One text each, for the property table.
    template <TQXReportGeneratorTextItem I> const fw::UnicodeString& TextOf() const { return FTexts[I]; }
    template <TQXReportGeneratorTextItem I> void SetTextOf(const fw::UnicodeString& value) { FTexts[I] = value; }
    template <TQXReportGeneratorTextItem I> bool StoreTextOf() const { return StoreText(I); }

private:
    std::array<fw::UnicodeString, 12> FTexts;
};

// ---- The generator

class TCustomQXReportGenerator : public fw::TComponent, public IQXReportTruthValues {
    FW_CLASS(TCustomQXReportGenerator, fw::TComponent)

public:
    /// Red errors, both events synchronised, the default language of the message tables.
    explicit TCustomQXReportGenerator(fw::TComponent* owner);
    ~TCustomQXReportGenerator() override;
    /// Freed while no run is going on, or from outside a running one (which it first waits for), the
    /// generator goes at once. Freed from inside its own run (a handler of the run, or something the run
    /// called, on the run's thread or in a synchronised handler), it is disposed at once: the run stops,
    /// `OnError` and `OnDataQueryProgress` are not raised again and `OnGenerated` not at all, and the
    /// object is destroyed when the run has unwound (a threaded run: when its end reaches the main thread).
    void operator delete(TCustomQXReportGenerator* generator, std::destroying_delete_t);
    static void Publish(fw::Properties<TCustomQXReportGenerator>& table);

    // --- Properties (fmxQXReportGenerator.cpp)

    TQXReportGeneratorTexts* Texts() const { return FTexts.get(); }
    /// Copies the texts.
    void SetTexts(const TQXReportGeneratorTexts* value);
    /// The global variables: lines "name=value", each may carry an object that the list owns.
    fw::TStringList* Variables() const { return FVariables.get(); }
    /// Clears the list, freeing its objects, then copies the lines (objects are not copied, so nothing is
    /// freed twice). Assigning the list to itself changes nothing.
    void SetVariables(const fw::TStrings* value);
    /// The colour of error messages put into the report; opaque red.
    fw::TAlphaColor ErrorColor = 0xFFFF0000;
    /// The events that reach the main thread from the worker.
    TQXReportGeneratorEventIds SynchronizedEvents = {qxrgeOnDataQueryProgress, qxrgeOnError};
    TQXReportCustomChartCatalog* ChartCatalog() const { return FChartCatalog; }
    void SetChartCatalog(TQXReportCustomChartCatalog* value);
    /// Makes query processors for data queries without prefix.
    TQXReportDataProvider* DataProvider() const { return FDataProvider; }
    void SetDataProvider(TQXReportDataProvider* value);
    /// The name of the language of `LanguageIndex`.
    fw::UnicodeString Language() const;
    /// The registered language of exactly that name; any other raises fw::Exception "Invalid language: "
    /// and the name. The texts stay as they are.
    void SetLanguage(fw::UnicodeView value);
    /// The language of the messages; an index that names no language counts as the default one.
    int LanguageIndex() const { return FLanguageIndex; }
    void SetLanguageIndex(int value) { FLanguageIndex = value; }
    /// True from `Execute` until `OnGenerated` has returned. Read from any thread.
    bool Generating() const { return FGenerating.load(); }

    /// True when `OnCreateQueryProcessor` (when assigned) binds query parameters: a data field of an open query that
    /// stands in a data query outside a quoted literal then goes in as a placeholder ?1, ?2, ..., and its
    /// value is in `QueryParameters` while the handler runs. False: it goes in as a literal of its type,
    /// a number as a number and anything else quoted, its quotes doubled.
    bool BindsQueryParameters = false;
    /// The values of the placeholders of the data query that `OnCreateQueryProcessor` is making a
    /// processor for: a number, Null, or the field's text.
    const std::vector<fw::Variant>& QueryParameters() const { return FQueryParameters; }

    TQXCreateQueryProcessorEvent OnCreateQueryProcessor;
    TQXReportGeneratorGetFieldEvent OnGetField;
    TQXProcessRecordEvent OnProcessRecord;
    TQXRuleFinishedEvent OnRuleFinished;
    TQXDataQueryProgressEvent OnDataQueryProgress;
    TQXReportGeneratorErrorEvent OnError;
    TQXReportGeneratedEvent OnGenerated;

    // --- Running (fmxQXReportGenerator.cpp, fmxQXReportGenerator.Thread.cpp)

    /// `Execute` with the viewer's root document.
    bool Execute(folian::TCustomFolian* qx, bool useThread);
    /// Fills the document in place. False at once while a run is going on (or without a document, or when
    /// no thread can be started). With `useThread` the run goes to the worker thread and True comes back at
    /// once; its result arrives with `OnGenerated`.
    bool Execute(folian::TCustomQXData* qxData, bool useThread);
    /// Returns when no run is going on, running the calls queued for the main thread meanwhile.
    void Wait();

    // --- Reporting (fmxQXReportGenerator.cpp)

    /// Raises `OnDataQueryProgress`, on the main thread when synchronised; true without a handler.
    TQXProceed ShowDataQueryProgress(TQXRowGenerationCustomRule* rule, TQXReportTableCellData* cell,
        TQXReportProgressStep step, int level, int percent);
    /// Raises `OnError`, on the main thread when synchronised; true without a handler.
    TQXProceed ShowError(TQXReportGeneratorError errorCode, fw::TObject* relatedObject, fw::UnicodeView relatedText);

    // --- Template syntax (fmxQXReportGenerator.Syntax.cpp)

    /// `s` with a second "{" before every "{", so that it survives field scanning unchanged.
    static fw::UnicodeString EscapeDataQuery(fw::UnicodeView s);
    /// `s` with every "}" and every double quote doubled, for a double-quoted argument of "query" in a field.
    static fw::UnicodeString EscapeDataQueryForQueryFunction(fw::UnicodeView s);
    /// Splits the rest of a field body into a type word and a double-quoted format (quotes removed).
    /// False, with an empty format, when the format is not double-quoted.
    static bool DoExtractTypeAndFormat(fw::UnicodeString& s, fw::UnicodeString& typeName, fw::UnicodeString& format);

    // --- Query resolution (fmxQXReportGenerator.Session.cpp)

    /// The query processor of a data query: the host's event when it has a handler, else by a prefix
    /// ("field:", a plug-in's) or the data provider. A null processor with True means none; False stops
    /// the run. Nothing is reported here.
    TQXProceed CreateQueryProcessor(fw::UnicodeView dataQuery, TQXReportGenerationSession& session,
        fw::Owned<TQXReportQueryProcessor>& queryProcessor);
    /// Resolves a data reference "[query:]field" into the open query and its field. What it cannot find
    /// it reports, and the answer is whether to go on; with `silent` it reports nothing and answers false
    /// (which stops nothing). Callers test `queryProcessor` and `field`.
    TQXProceed ParseFieldName(fw::UnicodeView fieldName, TQXReportGenerationSession& session,
        TQXReportQueryProcessor*& queryProcessor, TQXReportField& field, fw::UnicodeString& queryProcessorName,
        fw::UnicodeString& name, bool silent);

    // --- The run (fmxQXReportGenerator.Run.cpp)

    /// Replaces the fields of `s` by their values.
    TQXProceed ProcessString(fw::UnicodeString& s, TQXReportGenerationSession& session);
    /// `ProcessString` for the text of a data query: a value that lands inside a single-quoted literal has
    /// its apostrophes doubled, so that it stays one literal (O'Brien stays a name, not SQL), and likewise
    /// inside a double-quoted name or a comment; a data field (with or without a type and format) in the
    /// query's plain text goes in as a parameter or a literal of its type (`BindsQueryParameters`).
    TQXProceed ProcessDataQuery(fw::UnicodeString& dataQuery, TQXReportGenerationSession& session);
    /// Puts the value of one field of a text item at (`itemNo`, `offs`), where the field was cut out; both
    /// come back behind the value. `itemDeleted` tells that a command removed the item.
    TQXProceed InsertField(folian::TCustomQXData* qxData, int& itemNo, int& offs, fw::UnicodeView fieldText,
        TQXReportGenerationSession& session, bool& itemDeleted);
    /// The same for a string: the value goes into `s` before position `index`, which moves behind it.
    TQXProceed InsertFieldInString(
        fw::UnicodeString& s, int& index, fw::UnicodeView fieldText, TQXReportGenerationSession& session);
    /// The repeated part of a root document: the header marker's paragraph is removed and `first` is where
    /// it was (0 without one); the footer marker's paragraph is removed and `last` is the item before it
    /// (the last item without one).
    static void GetRepeatedPart(folian::TCustomQXData& qxData, int& first, int& last);

    // --- Commands and scripts (fmxQXReportGenerator.Commands.cpp)

    TQXProceed ParseCommand(fw::UnicodeView commandText, TQXReportGenerationSession& session, TQXReportCommand& command,
        int& param, bool& success);
    /// "set %NAME to EXPRESSION" and "set %NAME = EXPRESSION"; `params` is what follows the word.
    TQXProceed ProcessSetVar(
        fw::UnicodeView commandText, fw::UnicodeView params, TQXReportGenerationSession& session, bool& success);
    /// Runs the lines of a script; a null script does nothing. The script itself is never changed.
    TQXProceed ExecuteScript(const fw::TStrings* script, TQXReportGenerationSession& session, bool& success);

    // --- Expression hooks and value strings (fmxQXReportGenerator.Expressions.cpp)

    bool GetIdentifierValue(fw::UnicodeView identifier, fw::TObject* context, fw::Variant& value, int& errorCode);
    bool FunctionInfoForExpr(fw::UnicodeView name, int& argCount);
    bool CalculateFunctionForExpr(
        fw::UnicodeView name, const TQXFunctionArguments& args, fw::Variant& res, fw::TObject* context, int& errorCode);
    /// The "query" function: `valueString` filled once per record of `dataQuery`, joined by `delimiter`.
    bool CalcQuery(TQXReportGenerationSession& session, fw::UnicodeView dataQuery, fw::UnicodeView valueString,
        fw::UnicodeView delimiter, fw::UnicodeString& res, TQXReportGeneratorError& errorCode);
    /// An aggregate "FUNC(FIELD)" of a value string over the current cross-tab summary.
    TQXProceed DoCalculateFunction(
        fw::UnicodeView functionText, TQXReportGenerationSession& session, fw::Variant& value, bool& calculated);
    /// Evaluates a value string of a cell, a colour scale or a chart.
    TQXProceed CalculateValueString(fw::UnicodeView valueString, TQXReportGenerationSession& session,
        fw::Variant& value, bool& success, bool numericOnly);
    /// The value of a field of the current record, after `OnGetField`.
    fw::Variant GetAsVariantFromQueryProcessor(TQXReportQueryProcessor& queryProcessor, TQXReportField field,
        TQXReportGenerationSession& session, fw::UnicodeView queryProcessorName, fw::UnicodeView fieldName);
    /// The truth of a value, with the generator's `TrueText` and `FalseText`; false when it has none.
    bool EvaluateVariant(const fw::Variant& val, bool& res) const override;
    /// The truth of a word; false when it is none.
    bool EvaluateString(fw::UnicodeView s, bool& res) const;

    // --- Field insertion (fmxQXReportGenerator.Fields.cpp)

    /// Computes the value of one field and puts it at (`itemNo`, `offs`) of `qxData`, or into `s` before
    /// position `offs` when `qxData` is null.
    TQXProceed DoInsertField(folian::TCustomQXData* qxData, int& itemNo, int& offs, fw::UnicodeView fieldText,
        TQXReportGenerationSession& session, fw::UnicodeString& s, bool& itemDeleted);
    /// Fits a requested type to a value's type; false when the value cannot be given that type.
    static bool AdjustFieldTypes(
        TQXReportFieldType& sourceType, TQXReportFieldType& targetType, bool isEmpty, bool allowBlobs);
    /// True when the field's value can be read as text (a blob only when it holds no picture).
    static bool CanBeConvertedToText(TQXReportQueryProcessor& queryProcessor, TQXReportField field);

    // --- Error messages (fmxQXReportGenerator.Errors.cpp)

    /// "{" + pattern + "}" with `relatedText` for its "%s"; a pattern without "%s" stays as it is.
    static fw::UnicodeString GetErrorText(fw::UnicodeView pattern, fw::UnicodeView relatedText);
    /// Puts an error message at (`itemNo`, `offs`) in `ErrorColor`, or into `s` before position `offs` when
    /// `qxData` is null; the position moves behind it.
    void InsertErrorMsg(
        folian::TCustomQXData* qxData, int& itemNo, int& offs, fw::UnicodeView errorText, fw::UnicodeString& s);

    // --- The template walk (fmxQXReportGenerator.Walk.cpp)

    /// The callback of the document's item walk; `userData` is the session.
    void EnumItems(
        folian::TCustomQXData* qxData, int& itemNo, void*& userData, bool& goInside, bool& continueEnum, bool& deleted);
    /// Walks the items of `qxData` from `firstItemNo`, nested documents included.
    TQXProceed WalkItems(folian::TCustomQXData& qxData, int firstItemNo, TQXReportGenerationSession& session);
    /// One progress step of a record loop: a report each time the whole percentage grows, or, with an
    /// unknown count, on the first step and every 1001st.
    TQXProceed StepIt(TQXRowGenerationCustomRule* rule, TQXReportTableCellData* cell, int level, int& lastPercent,
        int& counter, std::int64_t index, std::int64_t count, bool countKnown);

    // --- Charts (fmxQXReportGenerator.Charts.cpp)

    /// Makes the picture of the chart item `itemNo` of `qxData` through `ChartCatalog`; `picture` stays null
    /// when none was made. The chart and its series are found by number after every call of the host's.
    TQXProceed DoProcessChart(folian::TCustomQXData& qxData, int itemNo, TQXReportGenerationSession& session,
        fw::Owned<folian::TQXGraphicFM>& picture);
    /// Feeds series `seriesIndex` of that chart to the catalog.
    TQXProceed ProcessChartSeries(
        folian::TCustomQXData& qxData, int itemNo, int seriesIndex, TQXReportGenerationSession& session);

    // --- Report tables (fmxQXReportGenerator.Tables.cpp, fmxQXReportGenerator.CrossTabs.cpp)

    /// The indexes in the query of the rule's key fields (`KeyFieldNames`, split at ";"); names that are
    /// level fields, unknown or of a type that cannot be a key are reported and left out.
    TQXProceed GetKeyFieldIndexes(TQXRowGenerationRule& rule, TQXReportQueryProcessor& queryProcessor,
        TQXCrossTab& crossTab, TQXReportIntegerArray& indexes);
    /// The numeric fields of the query that are neither key nor level fields, for the cross tab's value
    /// matrix; none when the rule allows no summaries.
    void GetValueFieldNamesAndIndexes(TQXRowGenerationRule& rule, TQXReportQueryProcessor& queryProcessor,
        const TQXReportIntegerArray& keyFieldIndexes, TQXCrossTab& crossTab, TQXReportStringArray& names,
        TQXReportIntegerArray& indexes, std::vector<TQXReportFieldType>& fieldTypes);

    /// The calculator of the running run; null between runs.
    TQXReportExpressionCalculator* Calculator() const { return FCalculator.get(); }

protected:
    void Dispose() override;
    void Notification(fw::TComponent* component, fw::TOperation operation) override;

    /// The run between `Execute` and `OnGenerated`; its result.
    bool DoExecute(folian::TCustomQXData* qxData);
    /// Repeats the root document once per record of its main data query.
    TQXProceed ProcessMainDataQuery(folian::TCustomFolian* qx, TQXReportGenerationSession& session);
    /// Calls `OnGenerated` and ends the run, also when the handler raises or frees the generator.
    void DoOnGenerated(bool res);
    /// The end of the worker thread, on the main thread.
    void DoThreadTerminate();

private:
    friend class TQXReportGeneratorThread;
    friend struct TQXReportTablePass;
    struct RunScope;
    struct MainQueryRun;

    /// Runs a copy of one script of the document object of `qx`; nothing without one.
    TQXProceed RunScript(folian::TCustomFolian* qx, TQXReportScript index, TQXReportGenerationSession& session);
    TQXProceed DoProcessString(fw::UnicodeString& s, TQXReportGenerationSession& session, bool dataQuery);
    /// The value of a field that stands in the plain text of a data query, when its body is a data
    /// reference (`isReference`): Null for an empty field, a number for a field of a number type without a
    /// type or format of its own (one whose value is no finite number is reported, and is Null), else the
    /// text the field gives.
    TQXProceed QueryFieldValue(
        fw::UnicodeView body, TQXReportGenerationSession& session, bool& isReference, fw::Variant& value);

    /// Whether the event goes to the main thread: its id is synchronised and a worker runs the run.
    bool ShouldSyncronizeEvent(TQXReportGeneratorEventId id) const;
    /// Calls the handler that `FEventData` names; on the main thread.
    void CallEvent();
    /// True on the thread of the running run, and in a synchronised handler of it.
    bool InsideOwnRun() const;
    /// Where a run ends: true when the generator was freed inside the run and is now destroyed, so that the
    /// caller must not touch it again.
    bool DestroyIfAbandoned();
    /// Marks the running session stopped when `proceed` is false, and a session that is the related
    /// object too, and passes the answer on.
    TQXProceed Answer(bool proceed, fw::TObject* relatedObject = nullptr);

    // Item processing of the walk
    TQXProceed ProcessItemTexts(folian::TCustomQXData& qxData, int itemNo, TQXReportGenerationSession& session);
    TQXProceed ProcessCellTexts(folian::TQXTableCellData& cell, TQXReportGenerationSession& session);
    TQXProceed ReplaceFieldsInTextItem(
        folian::TCustomQXData& qxData, int& itemNo, TQXReportGenerationSession& session, bool& deleted);
    TQXProceed ProcessChart(folian::TCustomQXData& qxData, int& itemNo, TQXReportGenerationSession& session);
    /// Expands a report table in place; `deleted` is set when a rule without records removed it.
    TQXProceed ProcessReportTable(folian::TCustomQXData& qxData, int& itemNo, TQXReportTableItemInfo& table,
        TQXReportGenerationSession& session, bool& deleted);

    fw::Owned<fw::TStringList> FVariables;
    TQXReportDataProvider* FDataProvider = nullptr;
    fw::Owned<TQXReportGeneratorTexts> FTexts;
    fw::Owned<TQXReportExpressionCalculator> FCalculator;
    /// The session of the running run; null between runs.
    TQXReportGenerationSession* FSession = nullptr;
    std::atomic<bool> FGenerating = false;
    std::vector<fw::Variant> FQueryParameters;
    bool FResult = false; ///< the result of a threaded run, read after the thread has ended
    bool FInOnGenerated = false; ///< `OnGenerated` is running: freeing the generator must not wait
    /// The thread that runs `DoExecute`, while it runs.
    std::atomic<std::thread::id> FRunThread;
    /// A synchronised handler is running on the main thread while the worker waits for it.
    std::atomic<bool> FInSynchronizedEvent = false;
    /// Freed from inside its run: the run stops and raises no more events.
    std::atomic<bool> FAbandoned = false;
    /// Freed from inside its run, it is destroyed where the run ends.
    std::atomic<bool> FDestroyWhenDone = false;
    /// An abandoned run has ended: a deletion that comes later destroys at once.
    bool FAbandonedRunOver = false;
    TQXReportGeneratorEventData FEventData;
    /// The worker while it runs a generation; set and cleared on the worker.
    std::atomic<TQXReportGeneratorThread*> FThread = nullptr;
    /// The worker thread of the last threaded run; the generator frees it.
    fw::Owned<TQXReportGeneratorThread> FThreadObject;
    TQXReportCustomChartCatalog* FChartCatalog = nullptr;
    int FLanguageIndex = 0;
};

/// The registered generator: also publishes `OnCreateQueryProcessor` and `DataProvider`.
class TQXReportGenerator : public TCustomQXReportGenerator {
    FW_CLASS(TQXReportGenerator, TCustomQXReportGenerator)

public:
    using TCustomQXReportGenerator::TCustomQXReportGenerator;
    static void Publish(fw::Properties<TQXReportGenerator>& table);
};

/// The worker thread of a threaded run. The generator owns it; when `Execute` returns, the framework calls
/// the generator's `DoThreadTerminate` on the main thread.
class TQXReportGeneratorThread : public fw::TThread {
    FW_CLASS(TQXReportGeneratorThread, fw::TThread)

public:
    TQXReportGeneratorThread(TCustomQXReportGenerator* generator, folian::TCustomQXData* qxData);
    /// Starts the thread.
    void Run() { Start(); }

protected:
    void Execute() override;

private:
    TCustomQXReportGenerator* FGenerator;
    folian::TCustomQXData* FQXData;
};

/// Registers the generator classes by name. Part of the add-on's start-up; later calls do nothing.
void RegisterReportGeneratorClasses();

} // namespace tabulon
