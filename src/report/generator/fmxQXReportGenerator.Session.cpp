#include "report/generator/fmxQXReportGenerator.h"
#include "report/generator/fmxQXReportGenerationSession.h"

#include "framework/core/fwScopeGuard.h"
#include "framework/core/fwStrUtils.h"

#include <utility>
#include <vector>

namespace tabulon {

namespace {

/// The prefix word of nested data: "field:Name" is a cursor over the records held in a field.
constexpr fw::UnicodeView NestedDataPrefix = u"field";

/// The prefix of a data query: ASCII letters, "-" and "_" up to the first ":". False when the text has
/// none; otherwise `prefix` is lower-cased and `rest` follows the colon.
bool SplitPrefix(fw::UnicodeView dataQuery, fw::UnicodeString& prefix, fw::UnicodeView& rest)
{
    std::size_t i = 0;
    while (i < dataQuery.size()) {
        char16_t ch = dataQuery[i];
        bool word = (ch >= u'a' && ch <= u'z') || (ch >= u'A' && ch <= u'Z') || ch == u'-' || ch == u'_';
        if (!word)
            break;
        ++i;
    }
    if (i >= dataQuery.size() || dataQuery[i] != u':')
        return false;
    prefix = fw::LowerCase(dataQuery.substr(0, i));
    rest = dataQuery.substr(i + 1);
    return true;
}

} // namespace

TQXProceed TCustomQXReportGenerator::CreateQueryProcessor(
    fw::UnicodeView dataQuery, TQXReportGenerationSession& session, fw::Owned<TQXReportQueryProcessor>& queryProcessor)
{
    queryProcessor.reset();
    std::vector<fw::Variant> parameters = std::exchange(session.QueryParameters, {});
    if (OnCreateQueryProcessor) {
        // Kept for the handler's call only; a handler that runs a report of its own finds its own.
        std::vector<fw::Variant> outer = std::exchange(FQueryParameters, std::move(parameters));
        fw::ScopeGuard restore([&] { FQueryParameters = std::move(outer); });
        OnCreateQueryProcessor(this, dataQuery, queryProcessor);
        return qxGoOn;
    }
    fw::UnicodeString prefix;
    fw::UnicodeView rest;
    if (!SplitPrefix(dataQuery, prefix, rest)) {
        if (FDataProvider)
            queryProcessor = FDataProvider->CreateQueryProcessor(dataQuery);
        return qxGoOn;
    }
    if (prefix == NestedDataPrefix) {
        TQXReportQueryProcessor* outer = nullptr;
        TQXReportField field;
        fw::UnicodeString queryName, fieldName;
        TQXProceed result = ParseFieldName(rest, session, outer, field, queryName, fieldName, false);
        if (outer && field)
            queryProcessor = outer->GetAsQueryProcessor(field);
        return result;
    }
    fw::UnicodeString className = QXReportPluginManager().GetQueryProcessorClassName(prefix);
    if (className.empty())
        return qxGoOn;
    const fw::TClassInfo* info
        = fw::FindClass(fw::UnicodeToUtf8(className), TQXReportStandardQueryProcessor::StaticClass());
    if (info)
        queryProcessor = TQXReportStandardQueryProcessorClass::Cast(info).Create(rest);
    return qxGoOn;
}

TQXProceed TCustomQXReportGenerator::ParseFieldName(fw::UnicodeView fieldName, TQXReportGenerationSession& session,
    TQXReportQueryProcessor*& queryProcessor, TQXReportField& field, fw::UnicodeString& queryProcessorName,
    fw::UnicodeString& name, bool silent)
{
    queryProcessor = nullptr;
    field = {};
    std::size_t colon = fieldName.find(u':');
    if (colon == fw::UnicodeView::npos) {
        queryProcessorName.clear();
        name = fieldName;
    } else {
        queryProcessorName = fieldName.substr(0, colon);
        name = fieldName.substr(colon + 1);
    }
    if (queryProcessorName.empty() && !fieldName.empty() && fieldName.front() == u':') {
        // The main data query: the bottom item, when no report table or cell opened it.
        if (session.Count() > 0) {
            TQXReportGenerationSessionItem* bottom = session.Items(0);
            if (!bottom->Table && !bottom->Cell)
                queryProcessor = bottom->QueryProcessor.get();
        }
    } else
        queryProcessor = session.GetQueryProcessor(queryProcessorName);

    if (!queryProcessor) {
        if (silent)
            return qxStop;
        return ShowError(qxrgeFieldUnknownRule, &session, fieldName);
    }
    field = queryProcessor->GetField(fw::UnicodeView(name));
    if (!field) {
        if (silent)
            return qxStop;
        return ShowError(qxrgeFieldUnknown, &session, name);
    }
    return qxGoOn;
}

} // namespace tabulon
