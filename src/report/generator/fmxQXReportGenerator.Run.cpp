#include "report/generator/fmxQXReportGenerator.h"
#include "report/generator/fmxQXReportDocObject.h"
#include "report/generator/fmxQXReportGenerationSession.h"

#include "document/fmxCQXData.h"
#include "document/fmxQXDataRootPropsEx.h"
#include "editor/fmxFolianEdit.h"
#include "editor/fmxQXEditQXData.h"
#include "framework/core/fwException.h"
#include "framework/core/fwScopeGuard.h"
#include "framework/core/fwStrUtils.h"
#include "framework/core/fwStream.h"
#include "tables/fmxQXTable.Copy.h"
#include "viewer/fmxFolian.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <exception>
#include <string>
#include <vector>

namespace tabulon {

namespace {

/// A copy of a script of the document object: the object's own list may be replaced while the script
/// runs (a document value loaded into the template brings its own objects).
fw::Owned<fw::TStringList> CopyScript(folian::TCustomFolian* qx, TQXReportScript index)
{
    folian::TQXStringList* script = qx ? QXReportGetScript(qx, index) : nullptr;
    if (!script)
        return nullptr;
    auto copy = fw::Make<fw::TStringList>();
    copy->Assign(*script);
    return copy;
}

/// Field types whose values go into a data query as numbers.
bool IsNumericFieldType(TQXReportFieldType type)
{
    return type == qxrftInteger || type == qxrftFloat || type == qxrftBoolean;
}

/// A value as a literal of SQL: NULL, a number (a negative one in parentheses, so that no "-" before it
/// makes a comment), or text in apostrophes with its apostrophes doubled.
fw::UnicodeString SQLLiteral(const fw::Variant& value)
{
    if (value.IsUnassignedOrNull())
        return u"NULL";
    if (value.IsNumber()) {
        char buffer[32];
        const double number = value.AsDouble();
        const std::to_chars_result written = value.IsInteger()
            ? std::to_chars(buffer, buffer + sizeof buffer, value.AsInt64())
            : std::to_chars(buffer, buffer + sizeof buffer, number);
        const fw::UnicodeString digits = fw::Utf8ToUnicode(std::string(buffer, written.ptr));
        return digits.front() == u'-' ? u"(" + digits + u")" : digits;
    }
    return u"'" + fw::StringReplace(value.AsString(), u"'", u"''", {fw::rfReplaceAll}) + u"'";
}

/// Where a data query's own text stands: in its plain text, inside a quoted literal or a quoted name, or
/// inside a comment. Only the plain text takes values as data; elsewhere a value is text of that place.
enum class QueryPlace : std::uint8_t { Plain, Literal, Name, LineComment, BlockComment };

/// The place after the query's own text `text`, which begins in `place`. A doubled quote inside a literal
/// or a name leaves it and enters it again, and so keeps it.
QueryPlace PlaceAfter(QueryPlace place, fw::UnicodeView text)
{
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char16_t c = text[i];
        const char16_t next = i + 1 < text.size() ? text[i + 1] : u'\0';
        switch (place) {
        case QueryPlace::Plain:
            if (c == u'\'')
                place = QueryPlace::Literal;
            else if (c == u'"')
                place = QueryPlace::Name;
            else if (c == u'-' && next == u'-')
                place = QueryPlace::LineComment, ++i;
            else if (c == u'/' && next == u'*')
                place = QueryPlace::BlockComment, ++i;
            break;
        case QueryPlace::Literal:
            if (c == u'\'')
                place = QueryPlace::Plain;
            break;
        case QueryPlace::Name:
            if (c == u'"')
                place = QueryPlace::Plain;
            break;
        case QueryPlace::LineComment:
            if (c == u'\n' || c == u'\r')
                place = QueryPlace::Plain;
            break;
        case QueryPlace::BlockComment:
            if (c == u'*' && next == u'/')
                place = QueryPlace::Plain, ++i;
            break;
        }
    }
    return place;
}

/// A value's text as it stands in a literal, a name or a comment of a data query: unable to end it.
fw::UnicodeString TextForPlace(QueryPlace place, fw::UnicodeString text)
{
    switch (place) {
    case QueryPlace::Literal:
        return fw::StringReplace(text, u"'", u"''", {fw::rfReplaceAll});
    case QueryPlace::Name:
        return fw::StringReplace(text, u"\"", u"\"\"", {fw::rfReplaceAll});
    case QueryPlace::LineComment:
        std::ranges::replace(text, u'\n', u' ');
        std::ranges::replace(text, u'\r', u' ');
        return text;
    case QueryPlace::BlockComment:
        return fw::StringReplace(text, u"*/", u"* /", {fw::rfReplaceAll});
    case QueryPlace::Plain:
        break;
    }
    return text;
}

/// The items `from` to `to` of `qxData` as a native-format stream.
void SaveItems(folian::TCustomQXData& qxData, int from, int to, fw::TMemoryStream& stream)
{
    stream.Clear();
    qxData.SaveQXFToStreamEx(stream, folian::qxfss_ItemRange, 0, nullptr, nullptr, false, nullptr, from, to);
}

/// Inserts a native-format stream, read from its start, before item `index`. The number of items added.
int InsertItems(folian::TCustomQXData& qxData, fw::TMemoryStream& stream, int index)
{
    int before = qxData.GetItemCount();
    stream.SetPosition(0);
    folian::TQXFInsertRequest request;
    request.Index = index;
    (void)qxData.InsertQXFFromStream_(stream, request);
    return qxData.GetItemCount() - before;
}

/// True for a text item that is a paragraph of its own and begins with `marker`, letter case ignored.
bool IsMarkerParagraph(folian::TCustomQXData& qxData, int itemNo, fw::UnicodeView marker)
{
    if (qxData.GetItemStyle(itemNo) < 0 || !qxData.IsParaStart(itemNo))
        return false;
    if (itemNo + 1 < qxData.GetItemCount() && !qxData.IsParaStart(itemNo + 1))
        return false;
    fw::UnicodeString text = qxData.GetItemTextW(itemNo);
    return text.size() >= marker.size() && fw::SameText(fw::UnicodeView(text).substr(0, marker.size()), marker);
}

} // namespace

// ---- The run

/// What a run changes in the document and gives back at its end.
struct TCustomQXReportGenerator::RunScope {
    TCustomQXReportGenerator& Generator;
    folian::TCustomQXData& QXData;
    folian::TQXDataRootProperties* RootProperties = nullptr;
    folian::TQXFOptions SavedOptions;
    folian::TCustomFolianEdit* Editor = nullptr;
    int SavedUndoLimit = -1;
    bool MarkersLocked = false;
    fw::Owned<TQXReportGenerationSession> Session;

    /// Takes the document over: its native-format options, its editor's undo and its list markers.
    void Begin()
    {
        RootProperties = QXData.GetRootProperties();
        if (RootProperties)
            SavedOptions = RootProperties->QXFOptions;
        QXData.LockRecalcMarkers();
        MarkersLocked = true;
        Session = fw::Make<TQXReportGenerationSession>(&Generator, &QXData);
        Generator.FSession = Session.get();
        Generator.FCalculator = fw::Make<TQXReportExpressionCalculator>(Session.get(), &Generator,
            TQXGetIdentifierValueEvent(&Generator, &TCustomQXReportGenerator::GetIdentifierValue),
            TQXIsFunctionNameEvent(&Generator, &TCustomQXReportGenerator::FunctionInfoForExpr),
            TQXCalculateFunctionEvent(&Generator, &TCustomQXReportGenerator::CalculateFunctionForExpr));
        // Parts of the document copied through streams carry no background, style tables or layout.
        if (RootProperties)
            for (folian::TQXFOption option :
                {folian::qxfoSaveBack, folian::qxfoSaveTextStyles, folian::qxfoSaveParaStyles, folian::qxfoSaveLayout})
                RootProperties->QXFOptions.Exclude(option);
        if (dynamic_cast<folian::TQXEditQXData*>(&QXData))
            Editor = dynamic_cast<folian::TCustomFolianEdit*>(QXData.GetParentControl());
        if (Editor) {
            SavedUndoLimit = Editor->GetUndoLimit();
            Editor->SetUndoLimit(-1);
            Editor->ClearUndo();
        }
    }

    /// Gives everything back, in this order: the session with its queries, the calculator, the options,
    /// the undo limit, the list markers.
    void End()
    {
        Generator.FSession = nullptr;
        Session.reset();
        Generator.FCalculator.reset();
        if (RootProperties)
            RootProperties->QXFOptions = SavedOptions;
        if (Editor) {
            Editor->SetUndoLimit(SavedUndoLimit);
            Editor = nullptr;
        }
        if (MarkersLocked) {
            MarkersLocked = false;
            QXData.UnlockRecalcMarkers();
        }
    }
};

bool TCustomQXReportGenerator::DoExecute(folian::TCustomQXData* qxData)
{
    FRunThread = std::this_thread::get_id();
    fw::ScopeGuard runOver([this] { FRunThread = std::thread::id(); });
    RunScope scope{*this, *qxData};
    auto* viewer = dynamic_cast<folian::TCustomFolian*>(qxData->GetParentControl());
    fw::UnicodeString failure;
    bool result = false;
    try {
        scope.Begin();
        TQXReportGenerationSession& session = *scope.Session;
        if (qxData->GetFlags().Has(folian::qxflRoot) && viewer && !QXReportGetRootDataQuery(viewer).empty())
            result = ProcessMainDataQuery(viewer, session).GoOn();
        else
            result = RunScript(viewer, qxrsOnStart, session) && WalkItems(*qxData, 0, session)
                && RunScript(viewer, qxrsOnEnd, session);
        result = result && !session.Stopped();
        scope.End();
        return result;
    } catch (const std::exception& e) {
        failure = fw::Utf8ToUnicode(e.what());
    } catch (...) {
        failure = u"Unknown exception";
    }
    // Giving back can raise too; what it raises is reported the same way.
    try {
        scope.End();
    } catch (const std::exception& e) {
        if (failure.empty())
            failure = fw::Utf8ToUnicode(e.what());
    } catch (...) {
    }
    try {
        auto related = fw::Make<EQXReportInternalError>(failure);
        (void)ShowError(qxrgeInternalError, related.get(), failure);
    } catch (...) {
    }
    return false;
}

TQXProceed TCustomQXReportGenerator::RunScript(
    folian::TCustomFolian* qx, TQXReportScript index, TQXReportGenerationSession& session)
{
    fw::Owned<fw::TStringList> script = CopyScript(qx, index);
    if (!script)
        return qxGoOn;
    bool success = false;
    return ExecuteScript(script.get(), session, success);
}

// ---- The main data query

void TCustomQXReportGenerator::GetRepeatedPart(folian::TCustomQXData& qxData, int& first, int& last)
{
    first = 0;
    for (int i = 0; i < qxData.GetItemCount(); ++i)
        if (IsMarkerParagraph(qxData, i, QXReportHeaderMarker)) {
            qxData.DeleteItems(i, 1);
            first = i;
            break;
        }
    last = qxData.GetItemCount() - 1;
    if (first < last)
        for (int i = last; i >= first; --i)
            if (IsMarkerParagraph(qxData, i, QXReportFooterMarker)) {
                qxData.DeleteItems(i, 1);
                last = i - 1;
                break;
            }
}

/// The repetition of a root document per record of its main data query.
struct TCustomQXReportGenerator::MainQueryRun {
    TCustomQXReportGenerator& Generator;
    folian::TCustomFolian* QX;
    folian::TCustomQXData& QXData;
    TQXReportGenerationSession& Session;
    fw::UnicodeString DataQuery;
    TQXReportQueryProcessor* QueryProcessor = nullptr;
    fw::Owned<fw::TMemoryStream> Header;
    fw::Owned<fw::TMemoryStream> Footer;
    int LastPercent = 0;

    /// Steps 11.1: the header and the footer go to streams and leave the document.
    void CutHeaderAndFooter(int first, int last)
    {
        int lastItem = QXData.GetItemCount() - 1;
        if (last < lastItem) {
            Footer = fw::Make<fw::TMemoryStream>();
            SaveItems(QXData, last + 1, lastItem, *Footer);
        }
        if (first >= 1) {
            Header = fw::Make<fw::TMemoryStream>();
            SaveItems(QXData, 0, first - 1, *Header);
        }
        if (Footer)
            QXData.DeleteItems(last + 1, lastItem - last);
        if (Header)
            QXData.DeleteItems(0, first);
    }

    /// One copy of the repeated part per record.
    TQXProceed FillRecords(int count)
    {
        const bool known = count != QXUnknownRecordCount;
        if (known && !Generator.ShowDataQueryProgress(nullptr, nullptr, qxrpsApplying, 1, 0))
            return qxStop;
        // Each later copy is cloned from the body as it stands before the first record fills it.
        folian::TQXItemRangeCopy body(QXData, 0, QXData.GetItemCount() - 1);
        const bool pageBreaks = QXReportGetPageBreaksBetweenCopies(QX);
        int insertPos = 0;
        int countdown = 0;
        for (int i = 0; i < count; ++i) {
            Session.Items(Session.Count() - 1)->RecNo = i;
            if (!Generator.RunScript(QX, qxrsBeforeRecord, Session))
                return qxStop;
            if (i >= 1) {
                (void)body.AppendTo(QXData);
                if (pageBreaks && insertPos < QXData.GetItemCount())
                    QXData.SetPageBreaksBeforeItems(insertPos, true);
            }
            if (Generator.OnProcessRecord)
                Generator.OnProcessRecord(&Generator, DataQuery, nullptr, nullptr, &Session, i, QueryProcessor);
            if (!Generator.WalkItems(QXData, insertPos, Session))
                return qxStop;
            insertPos = QXData.GetItemCount();
            if (!Generator.RunScript(QX, qxrsAfterRecord, Session))
                return qxStop;
            if (!Generator.StepIt(nullptr, nullptr, 1, LastPercent, countdown, i, count, known))
                return qxStop;
            if (!QueryProcessor->MoveToNextRecord())
                break;
        }
        return qxGoOn;
    }

    /// Steps 11.7 and 11.8: the footer at the end, filled; then the header, filled last and moved to the
    /// top. Both come back also when a walk stops the run, which then ends with False.
    TQXProceed RestoreFooterAndHeader(TQXProceed proceed)
    {
        if (Footer) {
            int first = QXData.GetItemCount();
            int added = InsertItems(QXData, *Footer, first);
            if (proceed && added > 0)
                proceed = Generator.WalkItems(QXData, first, Session);
            Footer.reset();
        }
        if (Header) {
            int first = QXData.GetItemCount();
            int added = InsertItems(QXData, *Header, first);
            if (proceed && added > 0)
                proceed = Generator.WalkItems(QXData, first, Session);
            int produced = QXData.GetItemCount() - first;
            if (produced > 0) {
                SaveItems(QXData, first, QXData.GetItemCount() - 1, *Header);
                QXData.DeleteItems(first, produced);
                (void)InsertItems(QXData, *Header, 0);
            }
            Header.reset();
        }
        return proceed;
    }
};

TQXProceed TCustomQXReportGenerator::ProcessMainDataQuery(
    folian::TCustomFolian* qx, TQXReportGenerationSession& session)
{
    folian::TCustomQXData& qxData = *qx->QXData();
    MainQueryRun run{*this, qx, qxData, session, QXReportGetRootDataQuery(qx)};
    if (!ProcessDataQuery(run.DataQuery, session))
        return qxStop;
    fw::Owned<TQXReportQueryProcessor> queryProcessor;
    if (!CreateQueryProcessor(run.DataQuery, session, queryProcessor))
        return qxStop;
    if (!queryProcessor)
        return ShowError(qxrgeNoQueryProcessor, qx, run.DataQuery);
    if (!ShowDataQueryProgress(nullptr, nullptr, qxrpsExecutingQuery, session.Count() + 1, 0))
        return qxStop;
    if (!queryProcessor->Execute())
        return ShowError(qxrgeQueryExecution, qx, run.DataQuery);
    if (!RunScript(qx, qxrsOnStart, session))
        return qxStop;
    run.QueryProcessor = queryProcessor.get();
    session.Push(std::move(queryProcessor), nullptr, nullptr, u"");
    fw::ScopeGuard pop([&] { session.Pop(false); });

    int first = 0;
    int last = 0;
    GetRepeatedPart(qxData, first, last);
    const int count = run.QueryProcessor->GetRecordCount();
    TQXProceed result = qxGoOn;
    if (count == 0) {
        if (last >= first)
            qxData.DeleteItems(first, last - first + 1);
        if (qxData.GetItemCount() > 0)
            result = WalkItems(qxData, 0, session);
    } else {
        run.CutHeaderAndFooter(first, last);
        if (!run.FillRecords(count))
            return qxStop;
        result = ShowDataQueryProgress(nullptr, nullptr, qxrpsFinished, 1, run.LastPercent);
        result = run.RestoreFooterAndHeader(result);
    }
    if (!result)
        return qxStop;
    // The closing script runs after the main query has closed: a field of it is unknown there.
    pop.Dismiss();
    session.Pop(false);
    return RunScript(qx, qxrsOnEnd, session);
}

// ---- Fields in strings and text items

TQXProceed TCustomQXReportGenerator::ProcessString(fw::UnicodeString& s, TQXReportGenerationSession& session)
{
    return DoProcessString(s, session, false);
}

TQXProceed TCustomQXReportGenerator::ProcessDataQuery(fw::UnicodeString& dataQuery, TQXReportGenerationSession& session)
{
    return DoProcessString(dataQuery, session, true);
}

TQXProceed TCustomQXReportGenerator::DoProcessString(
    fw::UnicodeString& s, TQXReportGenerationSession& session, bool dataQuery)
{
    std::vector<fw::Variant> parameters;
    if (dataQuery)
        session.QueryParameters.clear();
    if (s.find(u'{') == fw::UnicodeString::npos)
        return qxGoOn;
    fw::UnicodeString result;
    result.reserve(s.size());
    TQXScannedField field;
    fw::UnicodeString value;
    std::size_t from = 0;
    // Where the query's own text so far leaves a value; the values inserted do not move it.
    QueryPlace place = QueryPlace::Plain;
    while (QXScanField(s, from, field)) {
        result += field.Literal;
        if (dataQuery)
            place = PlaceAfter(place, field.Literal);
        value.clear();
        TQXProceed proceed = qxGoOn;
        bool isReference = false;
        if (dataQuery && place == QueryPlace::Plain) {
            // A data field outside a literal is data, never SQL: a bound parameter or a literal of its type.
            fw::Variant data;
            proceed = QueryFieldValue(field.Body, session, isReference, data);
            if (isReference && BindsQueryParameters && OnCreateQueryProcessor) {
                parameters.push_back(std::move(data));
                value = u"?" + fw::Utf8ToUnicode(std::to_string(parameters.size()));
            } else if (isReference)
                value = SQLLiteral(data);
        }
        if (!isReference) {
            int index = 1;
            proceed = InsertFieldInString(value, index, field.Body, session);
            if (dataQuery)
                value = TextForPlace(place, std::move(value));
        }
        result += value;
        if (!proceed) {
            result.append(s, field.End);
            s = std::move(result);
            return qxStop;
        }
        from = field.End;
    }
    result += field.Literal;
    s = std::move(result);
    // Set last: the fields above may have made and run data queries of their own.
    if (dataQuery)
        session.QueryParameters = std::move(parameters);
    return qxGoOn;
}

TQXProceed TCustomQXReportGenerator::QueryFieldValue(
    fw::UnicodeView body, TQXReportGenerationSession& session, bool& isReference, fw::Variant& value)
{
    isReference = false;
    fw::UnicodeString rest(body);
    fw::UnicodeString first;
    ExtractNextItem(rest, first);
    if (first.empty() || first.back() == u')')
        return qxGoOn;
    const bool typedOrFormatted = !fw::Trim(rest).empty();
    TQXReportQueryProcessor* queryProcessor = nullptr;
    TQXReportField field;
    fw::UnicodeString queryName;
    fw::UnicodeString fieldName;
    (void)ParseFieldName(first, session, queryProcessor, field, queryName, fieldName, true);
    if (!queryProcessor || !field)
        return qxGoOn;
    const TQXReportFieldType type = queryProcessor->GetFieldType(field);
    if (typedOrFormatted || !IsNumericFieldType(type)) {
        // Text, dates, fields with a type or format of their own and the rest go in as the text the field
        // gives, which also reports its own errors.
        fw::UnicodeString text;
        int index = 1;
        const TQXProceed proceed = InsertFieldInString(text, index, body, session);
        isReference = true;
        value = fw::Variant(text);
        return proceed;
    }
    isReference = true;
    if (OnGetField)
        OnGetField(this, queryName, fieldName, &session);
    value = fw::Variant::Null();
    try {
        if (queryProcessor->IsFieldEmpty(field))
            return qxGoOn;
        if (type == qxrftBoolean) {
            value = std::int64_t(queryProcessor->GetAsBoolean(field) ? 1 : 0);
            return qxGoOn;
        }
        if (type == qxrftInteger) {
            value = queryProcessor->GetAsInteger(field);
            return qxGoOn;
        }
        if (const double number = queryProcessor->GetAsFloat(field); std::isfinite(number)) {
            value = number;
            return qxGoOn;
        }
    } catch (const std::exception&) {
    }
    value = fw::Variant::Null();
    return ShowError(qxrgeFieldInvalidValue, &session, fieldName);
}

TQXProceed TCustomQXReportGenerator::InsertField(folian::TCustomQXData* qxData, int& itemNo, int& offs,
    fw::UnicodeView fieldText, TQXReportGenerationSession& session, bool& itemDeleted)
{
    fw::UnicodeString unused;
    return DoInsertField(qxData, itemNo, offs, fieldText, session, unused, itemDeleted);
}

TQXProceed TCustomQXReportGenerator::InsertFieldInString(
    fw::UnicodeString& s, int& index, fw::UnicodeView fieldText, TQXReportGenerationSession& session)
{
    int itemNo = -1;
    bool itemDeleted = false;
    return DoInsertField(nullptr, itemNo, index, fieldText, session, s, itemDeleted);
}

} // namespace tabulon
