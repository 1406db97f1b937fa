// The hooks through which expressions reach report data, the report functions, value strings, and the
// truth of values.

#include "report/generator/fmxQXReportGenerator.Internal.h"

#include "report/generator/fmxQXReportCrossTab.h"
#include "report/generator/fmxQXReportTable.h"

#include "report/data/fmxQXReportFunctions.h"
#include "report/visuals/fmxQXReportSpellNumber.h"

#include "framework/core/fwScopeGuard.h"
#include "framework/core/fwStrUtils.h"

#include <cmath>
#include <limits>
#include <optional>

namespace tabulon {

namespace {

/// How deep "query" may call itself through the value strings it fills. A template that goes deeper is
/// faulty (a value string that runs itself): the innermost call fails, and every enclosing call stops too,
/// so that the work stays bounded.
constexpr int MaxQueryNesting = 32;

/// `TQXReportGenerationSession::QueryNesting` beyond the limit: the limit was passed, and the calls still
/// open fail as they return.
constexpr int QueryNestingTripped = MaxQueryNesting + (1 << 20);

// Gives the hooks their session back from the untyped context. A null context, or one of another
// class, yields nullptr, and GetIdentifierValue and CalculateFunctionForExpr turn that into
// qxrgeInternalError before they touch any data.
TQXReportGenerationSession* SessionOf(fw::TObject* context)
{
    return dynamic_cast<TQXReportGenerationSession*>(context);
}

/// A generator error code from a plug-in; anything outside the enumeration is an internal error.
int CheckedErrorCode(int code)
{
    // The range is tested on the plain int, before the code is used as an error: -1, or a number
    // above qxrgeInternalError, becomes qxrgeInternalError.
    return code >= 0 && code <= int(qxrgeInternalError) ? code : int(qxrgeInternalError);
}

// The types that a value string may be cast to. With numericOnly text is ruled out but Boolean
// stays. Dates, documents and pictures are refused, which CalculateValueString reports as
// qxrgeInvalidTypeCast.
bool IsAllowedValueType(TQXReportFieldType type, bool numericOnly)
{
    return (type == qxrftText && !numericOnly) || type == qxrftInteger || type == qxrftFloat || type == qxrftBoolean;
}

// A plug-in's calculator, when the lookup gave one, takes precedence and func is then ignored.
// False means that there is no result, and res must not be used.
bool CalculateAggregate(fw::UnicodeView name, TQXReportFunction func,
    TQXReportCustomAggregateFunctionCalculator* calculator, IQXReportValueMatrix& ifc, int valueID, fw::Variant& res)
{
    if (calculator)
        return calculator->CalculateFunction(name, ifc, valueID, res);
    return CalculateAggregateFunction(func, ifc, valueID, res);
}

} // namespace

// Splits at the first opening parenthesis and needs the closing one as the very last character:
// Sum("Amount") gives the name Sum and the argument Amount, Sum(a(b)) gives the argument a(b).
// Whether the function exists is not checked here; the callers look the name up with
// GetAggregateFunction.
std::optional<TQXAggregateCall> QXSplitAggregateCall(fw::UnicodeView text)
{
    const auto open = text.find(u'(');
    // An empty text has no parenthesis, so the first test settles the matter before back() would
    // be called on nothing.
    if (open == fw::UnicodeView::npos || text.back() != u')')
        return std::nullopt;
    // The argument still carries the closing parenthesis here, so it has at least one character
    // and the pop_back below is valid even for "Sum()".
    TQXAggregateCall call{fw::UnicodeString(text.substr(0, open)), fw::UnicodeString(text.substr(open + 1))};
    call.Argument.pop_back();
    // The size test keeps a lone quote from counting as both the opening and the closing one.
    if (call.Argument.size() > 1 && call.Argument.front() == u'"' && call.Argument.back() == u'"')
        call.Argument = call.Argument.substr(1, call.Argument.size() - 2);
    return call;
}

// A blank name, as in a bare "#", stands for the field of the cross-tab being generated. Without a
// cross-tab the result stays empty, and the lookup that follows has to refuse it.
fw::UnicodeString QXCrossTabFieldName(const TQXReportGenerationSession& session, fw::UnicodeView name)
{
    fw::UnicodeString trimmed = fw::Trim(name);
    if (trimmed.empty() && session.CrossTab && session.CrossTab->CrossTab)
        return session.CrossTab->CrossTab->FieldName;
    return trimmed;
}

// ---- The hooks

bool TCustomQXReportGenerator::GetIdentifierValue(
    fw::UnicodeView identifier, fw::TObject* context, fw::Variant& value, int& errorCode)
{
    TQXReportGenerationSession* session = SessionOf(context);
    // The empty identifier is refused first because front() below needs a character. Each path
    // that returns false sets errorCode, so the caller can rely on it.
    if (identifier.empty() || !session) {
        errorCode = qxrgeInternalError;
        return false;
    }
    // The first character picks the source: "%" a variable, "#" a cross-tab field, and anything
    // else a field of a query processor. A variable reaches the expression as text, even when it
    // looks like a number, and the object that may come with it is dropped.
    if (identifier.front() == u'%') {
        fw::UnicodeString text;
        fw::TObject* obj = nullptr;
        if (!session->GetVariableValue(identifier.substr(1), text, obj)) {
            errorCode = qxrgeVariableUnknown;
            return false;
        }
        value = text;
        return true;
    }
    if (identifier.front() == u'#') {
        if (!session->CrossTab) {
            errorCode = qxrgeCrossTabWrongContext;
            return false;
        }
        if (!session->GetCrossTabField(QXCrossTabFieldName(*session, identifier.substr(1)), value)) {
            errorCode = qxrgeCrossTabUnknownField;
            return false;
        }
        return true;
    }
    // The verdict of ParseFieldName is discarded on purpose: success is judged by whether both the
    // processor and the field were found.
    TQXReportQueryProcessor* queryProcessor = nullptr;
    TQXReportField field;
    fw::UnicodeString queryName;
    fw::UnicodeString fieldName;
    (void)ParseFieldName(identifier, *session, queryProcessor, field, queryName, fieldName, true);
    if (!queryProcessor || !field) {
        // A colon means that a rule was named. For "Orders:Total" with no processor found the rule
        // is reported as unknown; for plain "Total", or when the processor exists but the field
        // does not, the field is.
        errorCode = !queryProcessor && identifier.find(u':') != fw::UnicodeView::npos ? qxrgeFieldUnknownRule
                                                                                      : qxrgeFieldUnknown;
        return false;
    }
    value = GetAsVariantFromQueryProcessor(*queryProcessor, field, *session, queryName, fieldName);
    return true;
}

// Tells the expression parser how many arguments a function takes. Names are matched without
// regard to case for the built-in functions. A name added here must also get a branch in
// CalculateFunctionForExpr, with the same count in its expect call.
bool TCustomQXReportGenerator::FunctionInfoForExpr(fw::UnicodeView name, int& argCount)
{
    const fw::UnicodeString lower = fw::LowerCase(name);
    if (lower == u"spellnumber" || lower == u"query") {
        argCount = 3;
        return true;
    }
    if (lower == u"spellcurrency") {
        argCount = 4;
        return true;
    }
    // The lookup needs these two as outputs; just its yes or no matters here, since an aggregate
    // takes one argument whichever calculator serves it.
    TQXReportFunction func = qxrfMin;
    TQXReportCustomAggregateFunctionCalculator* calculator = nullptr;
    if (lower == u"recno" || lower == u"defined" || GetAggregateFunction(name, func, calculator)) {
        argCount = 1;
        return true;
    }
    // A negative count is the plug-in manager's sign for an unknown name.
    argCount = QXReportPluginManager().GetExpressionFunctionArgCount(name);
    return argCount >= 0;
}

// Computes one function call for the expression calculator. The branches are tried in order and
// the first match wins, so a built-in name hides a plug-in function of the same name. Each return
// of false leaves a code in errorCode.
bool TCustomQXReportGenerator::CalculateFunctionForExpr(
    fw::UnicodeView name, const TQXFunctionArguments& args, fw::Variant& res, fw::TObject* context, int& errorCode)
{
    TQXReportGenerationSession* session = SessionOf(context);
    if (!session) {
        errorCode = qxrgeInternalError;
        return false;
    }
    const fw::UnicodeString lower = fw::LowerCase(name);
    // Has to run before a branch indexes args: a wrong count would otherwise read past the end. It
    // sets the error itself, so the branches can simply return false.
    const auto expect = [&](std::size_t count) {
        if (args.size() == count)
            return true;
        errorCode = qxrgeFuncBadParam;
        return false;
    };
    if (lower == u"defined") {
        if (!expect(1))
            return false;
        // Unassigned and null values are what counts as undefined; an empty text is neither.
        res = !args[0].IsUnassignedOrNull();
        return true;
    }
    if (lower == u"recno") {
        if (!expect(1))
            return false;
        // VarToNumber converts in place and args is const, so it works on a copy. The value is
        // compared as a 64-bit number before it is narrowed to int, since a huge depth would
        // otherwise wrap into a valid one.
        fw::Variant depth = args[0];
        int recNo = 0;
        if (!VarToNumber(depth, true) || depth.AsInt64() < 0 || depth.AsInt64() > std::numeric_limits<int>::max()
            || !session->GetRecNo(int(depth.AsInt64()), recNo)) {
            errorCode = qxrgeFuncBadParam;
            return false;
        }
        // Records are numbered from 0 in the session and from 1 in expressions: the first record
        // gives 1. Widening before the addition keeps the largest int from overflowing.
        res = std::int64_t(recNo) + 1;
        return true;
    }
    if (lower == u"spellnumber" || lower == u"spellcurrency") {
        const bool currency = lower == u"spellcurrency";
        if (!expect(currency ? 4 : 3))
            return false;
        // On failure res is set to "?" besides the error code, here and in the handler below.
        // Amounts are spelled from a double, plain numbers from a 64-bit integer.
        fw::Variant number = args[0];
        if (!VarToNumber(number, false)) {
            res = u"?";
            errorCode = qxrgeFuncBadParam;
            return false;
        }
        try {
            if (currency)
                res = SpellCurrency(number.AsDouble(), VarToUStr(args[1]), VarToUStr(args[2]), VarToUStr(args[3]));
            else
                res = SpellNumber(number.AsInt64(), VarToUStr(args[1]), VarToUStr(args[2]));
        } catch (const fw::Exception&) {
            // A number beyond 64 bits.
            res = u"?";
            errorCode = qxrgeFuncBadParam;
            return false;
        }
        return true;
    }
    if (lower == u"query") {
        if (!expect(3))
            return false;
        fw::UnicodeString text;
        // CalcQuery replaces this code when it knows a more precise reason. The text is copied to
        // res on success alone, so a partly built result does not get out.
        TQXReportGeneratorError code = qxrgeFuncCannotBeCalculated;
        if (!CalcQuery(*session, VarToUStr(args[0]), VarToUStr(args[1]), VarToUStr(args[2]), text, code)) {
            errorCode = code;
            return false;
        }
        res = text;
        return true;
    }
    if (TQXReportCustomExpressionFunctionCalculator* calculator
        = QXReportPluginManager().GetExpressionFunctionCalculator(name)) {
        // The plug-in writes to a local code that is checked before it is passed on. No argument
        // count is tested here, so a calculator has to look at args itself.
        int code = 0;
        const bool ok = calculator->CalculateFunction(name, args, res, session, code);
        if (!ok)
            errorCode = CheckedErrorCode(code);
        return ok;
    }
    TQXReportFunction func = qxrfMin;
    TQXReportCustomAggregateFunctionCalculator* aggregate = nullptr;
    if (GetAggregateFunction(name, func, aggregate)) {
        // Aggregates read the values that the session holds for the current cross-tab cell, so a
        // failed lookup, as with an unknown value name, ends as a bad parameter.
        IQXReportValueMatrix* ifc = nullptr;
        int valueIndex = 0;
        if (!expect(1))
            return false;
        if (!session->GetCrossTabValues(VarToUStr(args[0]), ifc, valueIndex) || !ifc) {
            errorCode = qxrgeFuncBadParam;
            return false;
        }
        if (!CalculateAggregate(name, func, aggregate, *ifc, valueIndex, res)) {
            errorCode = qxrgeFuncCannotBeCalculated;
            return false;
        }
        return true;
    }
    errorCode = qxrgeFuncUnknown;
    return false;
}

// ---- "query"

bool TCustomQXReportGenerator::CalcQuery(TQXReportGenerationSession& session, fw::UnicodeView dataQuery,
    fw::UnicodeView valueString, fw::UnicodeView delimiter, fw::UnicodeString& res, TQXReportGeneratorError& errorCode)
{
    // Runs a data query inside the current session, fills valueString once for each record and
    // joins the results with delimiter. An empty query is no error: it gives an empty text.
    res.clear();
    if (dataQuery.empty())
        return true;
    // The number of calls already open around this one. The outermost call sees 0 and a call that
    // finds 32 open is refused. Once the mark is set, a further "query" in the same string is
    // refused here too, as the mark is above the limit.
    const int outer = session.QueryNesting;
    if (outer >= MaxQueryNesting) {
        session.QueryNesting = QueryNestingTripped;
        errorCode = qxrgeFuncCannotBeCalculated;
        return false;
    }
    session.QueryNesting = outer + 1;
    fw::ScopeGuard restoreNesting([&] {
        // While outer calls remain, the mark is kept so that they fail as well. The outermost call
        // has outer equal to 0 and puts back 0, so one runaway template does not disable later
        // queries.
        const bool tripped = session.QueryNesting >= QueryNestingTripped;
        session.QueryNesting = tripped && outer > 0 ? QueryNestingTripped : outer;
    });
    // Asked besides the results of ProcessDataQuery and ProcessString, so that a trip inside them
    // ends this call even when they report success.
    const auto tripped = [&] { return session.QueryNesting >= QueryNestingTripped; };

    // A copy, because ProcessDataQuery fills the query's own fields in place. OnProcessRecord
    // later gets this filled text.
    fw::UnicodeString query(dataQuery);
    if (!ProcessDataQuery(query, session) || tripped()) {
        errorCode = qxrgeFuncCannotBeCalculated;
        return false;
    }
    // Two outcomes are kept apart: a false result is a failed creation, while true with an empty
    // pointer means that nothing accepted the query.
    fw::Owned<TQXReportQueryProcessor> created;
    if (!CreateQueryProcessor(query, session, created)) {
        errorCode = qxrgeFuncCannotBeCalculated;
        return false;
    }
    if (!created) {
        errorCode = qxrgeNoQueryProcessor;
        return false;
    }
    if (!ShowDataQueryProgress(nullptr, nullptr, qxrpsExecutingQuery, session.Count() + 1, 0)) {
        errorCode = qxrgeFuncCannotBeCalculated;
        return false;
    }
    if (!created->Execute()) {
        errorCode = qxrgeQueryExecution;
        return false;
    }
    // Set ahead for the false returns below, which do not name a code of their own.
    errorCode = qxrgeFuncCannotBeCalculated;
    // Ownership moves to the session with the push, so this plain pointer and item are valid until
    // the guard pops the item. The guard is declared after restoreNesting and therefore runs
    // before it.
    TQXReportQueryProcessor* queryProcessor = created.get();
    session.Push(std::move(created), nullptr, nullptr, {});
    TQXReportGenerationSessionItem* item = session.Items(session.Count() - 1);
    fw::ScopeGuard pop([&] { session.Pop(false); });

    const int count = queryProcessor->GetRecordCount();
    if (count == 0)
        return true;
    const bool known = count != QXUnknownRecordCount;
    if (known && !ShowDataQueryProgress(nullptr, nullptr, qxrpsApplying, 1, 0))
        return false;
    int lastPercent = 0;
    int counter = 0;
    for (int i = 0; i < count; ++i) {
        // Keeps the session's record number in step with the processor, so that "recno" inside the
        // value string gives i + 1.
        item->RecNo = i;
        // A fresh copy for each record: ProcessString replaces the fields in place, and the next
        // record needs the template again.
        fw::UnicodeString s(valueString);
        if (!ProcessString(s, session) || tripped())
            return false;
        // The delimiter goes between records, not after the last: a, b and c with "; " give "a; b;
        // c".
        if (i > 0)
            res += delimiter;
        res += s;
        if (OnProcessRecord)
            OnProcessRecord(this, query, nullptr, nullptr, &session, i, queryProcessor);
        if (!StepIt(nullptr, nullptr, 1, lastPercent, counter, i, count, known))
            return false;
        // The processor has the last word on where the data ends, which matters when the record
        // count is not known.
        if (!queryProcessor->MoveToNextRecord())
            break;
    }
    return bool(ShowDataQueryProgress(nullptr, nullptr, qxrpsFinished, 1, lastPercent));
}

// ---- Aggregates and value strings

TQXProceed TCustomQXReportGenerator::DoCalculateFunction(
    fw::UnicodeView functionText, TQXReportGenerationSession& session, fw::Variant& value, bool& calculated)
{
    // The result says whether to go on, calculated whether value holds anything. The two are
    // independent: a reported error that a handler passes over gives qxGoOn with calculated still
    // false.
    calculated = false;
    const std::optional<TQXAggregateCall> call = QXSplitAggregateCall(functionText);
    if (!call)
        return ShowError(qxrgeFuncParenthesisExpected, &session, functionText);
    TQXReportFunction func = qxrfMin;
    TQXReportCustomAggregateFunctionCalculator* calculator = nullptr;
    if (!GetAggregateFunction(call->Name, func, calculator))
        return ShowError(qxrgeFuncUnknown, &session, functionText);
    IQXReportValueMatrix* ifc = nullptr;
    int valueIndex = 0;
    if (!session.GetCrossTabValues(call->Argument, ifc, valueIndex) || !ifc)
        return ShowError(qxrgeFuncBadParam, &session, functionText);
    // A function that cannot be computed raises no error at this point; the caller sees it from
    // calculated.
    calculated = CalculateAggregate(call->Name, func, calculator, *ifc, valueIndex, value);
    return qxGoOn;
}

// A stop inside the expression (a "query" whose progress handler said stop) is passed on as it is, so that
// it does not become an error that a handler could pass over.
TQXProceed QXReportExpressionError(
    TCustomQXReportGenerator& generator, TQXReportGenerationSession& session, fw::UnicodeView expression)
{
    if (session.Stopped())
        return qxStop;
    TQXReportExpressionCalculator* calculator = generator.Calculator();
    // A parser code other than qxpecOK means that the expression could not be read; otherwise it
    // was read but failed while being evaluated. With no calculator at all the second message is
    // used.
    const bool parserError = calculator && calculator->ParserErrorCode() != qxpecOK;
    return generator.ShowError(
        parserError ? qxrExpressionParserError : qxrExpressionEvaluationError, calculator, expression);
}

TQXProceed TQXInsertFieldContext::ReportExpressionError(fw::UnicodeView expression)
{
    return QXReportExpressionError(Generator, Session, expression);
}

TQXProceed TCustomQXReportGenerator::CalculateValueString(fw::UnicodeView valueString,
    TQXReportGenerationSession& session, fw::Variant& value, bool& success, bool numericOnly)
{
    // An empty value string is valid and gives Null with success true. The steps below turn
    // success off before each error that leaves no usable value, so a caller must look at it as
    // well as at the result.
    value = fw::Variant::Null();
    success = true;
    fw::UnicodeString rest(valueString);
    fw::UnicodeString first;
    // Takes the first item off rest, which is left with the type and the format for step two.
    ExtractNextItem(rest, first);
    if (first.empty())
        return qxGoOn;

    // Step one: the value that the first item names.
    TQXProceed result = qxGoOn;
    switch (first.front()) {
    case u'#': {
        if (!session.CrossTab) {
            success = false;
            return ShowError(qxrgeCrossTabWrongContext, &session, valueString);
        }
        const fw::UnicodeString name = QXCrossTabFieldName(session, fw::UnicodeView(first).substr(1));
        if (!session.GetCrossTabField(name, value)) {
            success = false;
            return ShowError(qxrgeCrossTabUnknownField, &session, name);
        }
        break;
    }
    case u'%': {
        fw::UnicodeString text;
        fw::TObject* obj = nullptr;
        // A variable that exists but is empty counts as a failure here, unlike in
        // GetIdentifierValue, where it gives an empty text.
        success = session.GetVariableValue(fw::UnicodeView(first).substr(1), text, obj) && !text.empty();
        value = text;
        if (success && numericOnly) {
            // Tested on a copy, because VarToNumber would change value itself.
            fw::Variant number = value;
            success = VarToNumber(number, false);
        }
        if (!success)
            return ShowError(qxrgeVariableInvalidValue, &session, valueString);
        break;
    }
    case u'=': {
        TQXReportExpressionCalculator* calculator = Calculator();
        success = calculator && calculator->Execute(fw::UnicodeView(first).substr(1), value);
        if (!success)
            return QXReportExpressionError(*this, session, fw::UnicodeView(first).substr(1));
        if (numericOnly) {
            fw::Variant number = value;
            success = VarToNumber(number, false);
            if (!success)
                return ShowError(qxrgeInvalidTypeCast, &session, valueString);
        }
        break;
    }
    default:
        // A closing parenthesis at the end marks an aggregate call rather than a field name.
        if (first.back() == u')') {
            bool calculated = false;
            result = DoCalculateFunction(first, session, value, calculated);
            success = calculated;
            // Leaves when the run is to stop and also when it goes on without a value, since there
            // is nothing to convert.
            if (!result || !success)
                return result;
            break;
        }
        TQXReportQueryProcessor* queryProcessor = nullptr;
        TQXReportField field;
        fw::UnicodeString queryName;
        fw::UnicodeString fieldName;
        result = ParseFieldName(first, session, queryProcessor, field, queryName, fieldName, false);
        success = queryProcessor && field;
        if (!success)
            return result;
        value = queryProcessor->GetAsVariant(field, true);
        break;
    }

    // Step two: the type and format that follow.
    if (VarIsClearOrNull(value)) {
        // A value that was found but is null is an error, in contrast to the empty value string
        // above.
        success = false;
        return ShowError(qxrgeFieldInvalidValue, &session, valueString);
    }
    TQXReportFieldType sourceType = TQXReportQueryProcessor::GetVariantType(value);
    TQXReportFieldType targetType = qxrftUnknown;
    fw::UnicodeString typeName;
    fw::UnicodeString format;
    if (!DoExtractTypeAndFormat(rest, typeName, format) && !ShowError(qxrgeInvalidFormatString, &session, valueString))
        return qxStop;
    TQXReportCustomFieldObject* fieldObject = nullptr;
    if (!typeName.empty() && !GetFieldType(typeName, Texts()->GetText(qxrgtiQXF), targetType, fieldObject)) {
        if (!ShowError(qxrgeFieldUnknownType, &session, valueString))
            return qxStop;
        // When the handler goes on after an unknown type word, the string is treated as if it
        // named no type.
        targetType = qxrftUnknown;
    }
    if (fieldObject) {
        targetType = fieldObject->GetFieldType(typeName, sourceType, false);
        if (!IsAllowedValueType(targetType, numericOnly)) {
            if (!ShowError(qxrgeInvalidTypeCast, &session, valueString))
                return qxStop;
            // The refused object is dropped and the value keeps its own type, so step three still
            // has something to work with.
            fieldObject = nullptr;
            targetType = sourceType;
        }
    } else if (!AdjustFieldTypes(sourceType, targetType, false, false)
        || !IsAllowedValueType(targetType, numericOnly)) {
        if (!ShowError(qxrgeInvalidTypeCast, &session, valueString))
            return qxStop;
        targetType = sourceType;
    }
    if (fieldObject) {
        fw::Owned<fw::TStream> noStream;
        int styleNo = -1;
        std::unique_ptr<TQXFieldObjectData> customData;
        const bool ok = fieldObject->GetValue(typeName, format, value, noStream, styleNo, customData, false);
        // Released before ok is tested, so that a failed GetValue does not leave its data behind.
        if (customData)
            fieldObject->FreeCustomData(customData);
        if (!ok) {
            success = false;
            return ShowError(qxrgeCustomFieldTypeError, &session, valueString);
        }
    }

    // Step three: the value in the target type.
    switch (targetType) {
    case qxrftText:
        value = VarToUStr(value);
        break;
    case qxrftInteger:
        // Fractions are accepted and rounded: the text "12.7" becomes 13. InsertText is stricter
        // and refuses such a text as an integer.
        success = VarToNumber(value, false);
        if (success)
            value = value.IsInteger() ? value.AsInt64() : fw::Round64(value.AsDouble());
        break;
    case qxrftFloat:
        success = VarToNumber(value, false);
        if (success)
            value = value.AsDouble();
        break;
    case qxrftBoolean: {
        bool truth = false;
        // A Boolean is taken as it is; any other value goes through its text, so the host's own
        // words for true and false work too. The comma expression stores the truth and yields true
        // as the success.
        success = value.IsBoolean() ? (truth = value.AsBoolean(), true) : EvaluateString(VarToUStr(value), truth);
        if (success)
            value = truth;
        break;
    }
    default:
        break;
    }
    // Failures of the conversions above meet here. Even when the handler goes on, success stays
    // false.
    if (!success)
        return ShowError(qxrgeFieldInvalidValue, &session, valueString);
    return qxGoOn;
}

// The event is raised before the value is read, so what a handler does there can still affect the
// value that comes back.
fw::Variant TCustomQXReportGenerator::GetAsVariantFromQueryProcessor(TQXReportQueryProcessor& queryProcessor,
    TQXReportField field, TQXReportGenerationSession& session, fw::UnicodeView queryProcessorName,
    fw::UnicodeView fieldName)
{
    if (OnGetField)
        OnGetField(this, queryProcessorName, fieldName, &session);
    return queryProcessor.GetAsVariant(field, true);
}

// ---- Truth

bool TCustomQXReportGenerator::EvaluateVariant(const fw::Variant& val, bool& res) const
{
    // Text takes the route through EvaluateString, which also knows the host's words; the default
    // table alone would miss them.
    if (val.IsText())
        return EvaluateString(val.TextView(), res);
    return TQXReportTruthValues::Default().EvaluateVariant(val, res);
}

// The default words are tried first, then the host's texts without regard to case. False means
// that the text is no truth value at all, not that it stands for false; the truth itself is in
// res.
bool TCustomQXReportGenerator::EvaluateString(fw::UnicodeView s, bool& res) const
{
    if (TQXReportTruthValues::Default().EvaluateString(s, res))
        return true;
    if (fw::SameText(s, Texts()->GetText(qxrgtiTrue))) {
        res = true;
        return true;
    }
    if (fw::SameText(s, Texts()->GetText(qxrgtiFalse))) {
        res = false;
        return true;
    }
    return false;
}

} // namespace tabulon
