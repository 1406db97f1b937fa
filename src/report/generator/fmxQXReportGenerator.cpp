/*
 * Holds the generator's texts and properties, starts and ends runs, and carries events to the
 * host. Execute claims FGenerating, runs DoExecute directly or on a worker, and the run closes in
 * DoOnGenerated, which releases the flag. Progress and errors pass through FEventData to the main
 * thread when a worker runs, and Answer records a refusal in the session. A generator freed inside
 * its own run is only marked: Dispose sets FAbandoned, operator delete postpones the destruction,
 * and DestroyIfAbandoned completes it once the run has unwound.
 */
#include "report/generator/fmxQXReportGenerator.h"

#include "report/generator/fmxQXReportDocObject.h"
#include "report/generator/fmxQXReportGenerationSession.h"
#include "report/generator/fmxQXReportLocalize.h"
#include "report/visuals/fmxQXReportChart.h"

#include "document/fmxCQXData.h"
#include "framework/core/fwScopeGuard.h"
#include "viewer/fmxFolian.h"

namespace tabulon {

// ---- Texts

namespace {

// Indexed by TQXReportGeneratorTextItem, so the order must match that enumeration and
// TextPropertyNames: qxrgtiUnknownField is 3 and finds the unknown field pattern here and
// "ErrorUnknownField" there.
constexpr std::array<fw::UnicodeView, 12> InitialTexts = {
    u"Unknown variable \u201C%s\u201D",
    u"Invalid value in variable \u201C%s\u201D",
    u"Unknown rule \u201C%s\u201D",
    u"Unknown field \u201C%s\u201D",
    u"Invalid or unsupported value in field \u201C%s\u201D",
    u"Type of field \u201C%s\u201D is not supported",
    u"Wrong type or format in %s",
    u"Error in expression",
    u"qxf",
    u"true",
    u"false",
    u"\u2013",
};

/// The published name of each text, in the order of `TQXReportGeneratorTextItem`.
constexpr std::array<std::string_view, 12> TextPropertyNames = {"ErrorUnknownVariable", "ErrorInvalidVariableValue",
    "ErrorUnknownTableGenerationRule", "ErrorUnknownField", "ErrorInvalidFieldValue", "ErrorUnsupportedFieldType",
    "ErrorFieldTypeOrFormat", "ErrorInExpression", "QXF", "TrueText", "FalseText", "InvalidFunctionResult"};

// The fold makes one Add call per index, each with accessors instantiated for that text: index 9
// publishes "TrueText" through TextOf<qxrgtiTrue>. StoreTextOf compares with the initial text, so
// an unchanged text is not stored.
template <std::size_t... I> void PublishTexts(fw::Properties<TQXReportGeneratorTexts>& table, std::index_sequence<I...>)
{
    constexpr auto item = [](std::size_t i) { return static_cast<TQXReportGeneratorTextItem>(i); };
    (table.Add(TextPropertyNames[I], &TQXReportGeneratorTexts::TextOf<item(I)>,
              &TQXReportGeneratorTexts::SetTextOf<item(I)>)
            .Stored(&TQXReportGeneratorTexts::StoreTextOf<item(I)>),
        ...);
}

} // namespace

TQXReportGeneratorTexts::TQXReportGeneratorTexts()
{
    for (std::size_t i = 0; i < FTexts.size(); ++i)
        FTexts[i] = InitialTexts[i];
}

fw::UnicodeView TQXReportGeneratorTexts::GetInitialText(TQXReportGeneratorTextItem item)
{
    return InitialTexts[item];
}

void TQXReportGeneratorTexts::Assign(const fw::TPersistent* source)
{
    if (const auto* texts = dynamic_cast<const TQXReportGeneratorTexts*>(source)) {
        FTexts = texts->FTexts;
        return;
    }
    Inherited::Assign(source);
}

void TQXReportGeneratorTexts::Publish(fw::Properties<TQXReportGeneratorTexts>& table)
{
    // Must equal the length of the two text arrays; a smaller number would leave the last texts
    // unpublished.
    PublishTexts(table, std::make_index_sequence<12>());
}

} // namespace tabulon

namespace tabulon {

// ---- The component

TCustomQXReportGenerator::TCustomQXReportGenerator(fw::TComponent* owner)
    : fw::TComponent(owner), FVariables(fw::Make<fw::TStringList>()), FTexts(fw::Make<TQXReportGeneratorTexts>())
{
    FVariables->SetOwnsObjects(true);
    FLanguageIndex = QXADefaultLanguageIndex();
}

TCustomQXReportGenerator::~TCustomQXReportGenerator() = default;

void TCustomQXReportGenerator::Dispose()
{
    if (InsideOwnRun()) {
        // Waiting here would wait for the run below on the stack (or for the worker that waits for this
        // handler). The run stops instead; the variables and the rest go with the object when it has ended.
        FAbandoned = true;
        if (FSession)
            FSession->MarkStopped();
    } else {
        // Freed from its own `OnGenerated`, the run is over but for the flag: nothing to wait for.
        if (!FInOnGenerated)
            Wait();
        FVariables->Clear();
    }
    // Both links are cut in either case, which also withdraws the free notifications. A run that
    // is still unwinding finds null in these fields from here on.
    SetChartCatalog(nullptr);
    SetDataProvider(nullptr);
    Inherited::Dispose();
}

// As a destroying delete it receives the object still alive, and the destructor runs only where it
// is called below. While an abandoned run is on the stack, the request is just noted for
// DestroyIfAbandoned.
void TCustomQXReportGenerator::operator delete(TCustomQXReportGenerator* generator, std::destroying_delete_t)
{
    if (generator->FAbandoned && !generator->FAbandonedRunOver) {
        generator->FDestroyWhenDone = true;
        return;
    }
    // The address of the complete object, which a derived class may own, has to be taken before
    // the destructor ends the object's life.
    void* whole = dynamic_cast<void*>(generator);
    generator->~TCustomQXReportGenerator();
    ::operator delete(whole);
}

// The first test covers handlers called directly on the run's thread, the second a synchronised
// handler, where the main thread is inside the run while the worker waits. An id that stands for
// no thread never equals the caller's.
bool TCustomQXReportGenerator::InsideOwnRun() const
{
    return FRunThread.load() == std::this_thread::get_id() || FInSynchronizedEvent.load();
}

// FAbandonedRunOver is set first, or the delete below would be postponed again. If the generator
// was disposed but its deletion has not come yet, nothing is destroyed here and that later
// deletion goes through at once.
bool TCustomQXReportGenerator::DestroyIfAbandoned()
{
    if (!FAbandoned)
        return false;
    FAbandonedRunOver = true;
    if (FDestroyWhenDone)
        delete this;
    return true;
}

void TCustomQXReportGenerator::Publish(fw::Properties<TCustomQXReportGenerator>& table)
{
    table.Add("Texts", &TCustomQXReportGenerator::Texts, &TCustomQXReportGenerator::SetTexts);
    // Stored as its lines (the objects attached to lines are not), when there are any.
    table.Add("Variables", &TCustomQXReportGenerator::Variables, &TCustomQXReportGenerator::SetVariables);
    // The defaults here repeat the initial values in the class, so the two have to be changed
    // together.
    table.Add("ErrorColor", &TCustomQXReportGenerator::ErrorColor).Default(0xFFFF0000);
    table.Add("SynchronizedEvents", &TCustomQXReportGenerator::SynchronizedEvents)
        .Default(TQXReportGeneratorEventIds{qxrgeOnDataQueryProgress, qxrgeOnError});
    table.Add("ChartCatalog", &TCustomQXReportGenerator::ChartCatalog, &TCustomQXReportGenerator::SetChartCatalog);
    table.Add("Language", &TCustomQXReportGenerator::Language, &TCustomQXReportGenerator::SetLanguage)
        .Type("TQXALanguageName");
}

void TQXReportGenerator::Publish(fw::Properties<TQXReportGenerator>& table)
{
    table.Add("DataProvider", &TQXReportGenerator::DataProvider, &TQXReportGenerator::SetDataProvider);
}

void TCustomQXReportGenerator::SetTexts(const TQXReportGeneratorTexts* value)
{
    FTexts->Assign(value);
}

void TCustomQXReportGenerator::SetVariables(const fw::TStrings* value)
{
    // Without this test, Clear would empty the source before its lines are copied.
    if (value == FVariables.get())
        return;
    FVariables->Clear();
    if (!value)
        return;
    // The lines only: the list owns its objects, and taking another list's objects would free them twice.
    for (int i = 0; i < value->Count(); ++i)
        FVariables->Add(value->Get(i));
}

// The catalog is not owned. The free notification lets Notification clear the pointer when the
// catalog goes first; the previous catalog's is withdrawn before the switch.
void TCustomQXReportGenerator::SetChartCatalog(TQXReportCustomChartCatalog* value)
{
    if (value == FChartCatalog)
        return;
    if (FChartCatalog)
        FChartCatalog->RemoveFreeNotification(this);
    FChartCatalog = value;
    if (FChartCatalog)
        FChartCatalog->FreeNotification(this);
}

void TCustomQXReportGenerator::SetDataProvider(TQXReportDataProvider* value)
{
    if (value == FDataProvider)
        return;
    if (FDataProvider)
        FDataProvider->RemoveFreeNotification(this);
    FDataProvider = value;
    if (FDataProvider)
        FDataProvider->FreeNotification(this);
}

void TCustomQXReportGenerator::Notification(fw::TComponent* component, fw::TOperation operation)
{
    if (operation == fw::opRemove) {
        if (component == FDataProvider)
            FDataProvider = nullptr;
        if (component == FChartCatalog)
            FChartCatalog = nullptr;
    }
    Inherited::Notification(component, operation);
}

fw::UnicodeString TCustomQXReportGenerator::Language() const
{
    // An index that names no registered language stands for the default one.
    fw::UnicodeString name = QXA_GetLanguageName(this);
    return name.empty() ? QXA_GetLanguageName(nullptr) : name;
}

void TCustomQXReportGenerator::SetLanguage(fw::UnicodeView value)
{
    QXA_SwitchLanguage(value, this);
}

void RegisterReportGeneratorClasses()
{
    fw::RegisterClass<TCustomQXReportGenerator>();
    fw::RegisterClass<TQXReportGenerator>();
}

// ---- Running

bool TCustomQXReportGenerator::Execute(folian::TCustomFolian* qx, bool useThread)
{
    return qx && Execute(qx->QXData(), useThread);
}

bool TCustomQXReportGenerator::Execute(folian::TCustomQXData* qxData, bool useThread)
{
    bool idle = false;
    // Testing and claiming the flag is one atomic step, so of two simultaneous callers only one
    // starts a run. The document is tested first, so a null one never claims the flag.
    if (!qxData || !FGenerating.compare_exchange_strong(idle, true))
        return false;
    if (useThread) {
        try {
            // Stored before it starts, because DoThreadTerminate takes the thread object from this
            // field.
            FThreadObject = fw::Make<TQXReportGeneratorThread>(this, qxData);
            FThreadObject->Run();
        } catch (...) {
            // No thread could be started: no run, and no `OnGenerated`.
            FThreadObject.reset();
            FGenerating = false;
            return false;
        }
        return true;
    }
    bool result = DoExecute(qxData);
    // The result is in a local variable, since the generator may be gone after this call.
    if (DestroyIfAbandoned())
        return result;
    DoOnGenerated(result);
    return result;
}

// Sleeping alone would never end: a worker may be waiting for a synchronised handler, and the flag
// of a threaded run falls only in DoOnGenerated on the main thread. Hence the queued calls are run
// in the loop.
void TCustomQXReportGenerator::Wait()
{
    while (FGenerating.load())
        fw::CheckSynchronize(10);
}

// The guard releases the flags also when the handler raises, and the weak reference keeps it from
// touching a generator that the handler freed. FGenerating is still true during the handler, so an
// Execute called there returns false.
void TCustomQXReportGenerator::DoOnGenerated(bool res)
{
    fw::Weak<TCustomQXReportGenerator> self(this);
    FInOnGenerated = true;
    fw::ScopeGuard finish([&] {
        if (self) {
            FInOnGenerated = false;
            FGenerating = false;
        }
    });
    if (TQXReportGeneratedEvent handler = OnGenerated)
        handler(this, res);
}

// ---- Reporting

bool TCustomQXReportGenerator::ShouldSyncronizeEvent(TQXReportGeneratorEventId id) const
{
    // FThread is null in a run on the host's thread, so handlers are then called directly,
    // whatever the set holds.
    return SynchronizedEvents.Has(id) && FThread.load() != nullptr;
}

void TCustomQXReportGenerator::CallEvent()
{
    // Proceed stays true when the call is skipped; the waiting caller tests FAbandoned itself and
    // stops.
    if (FAbandoned)
        return;
    // The handlers are called from copies: one may free the generator, and with it its events.
    FInSynchronizedEvent = true;
    fw::ScopeGuard done([this] { FInSynchronizedEvent = false; });
    switch (FEventData.EventID) {
    case qxrgeOnDataQueryProgress:
        if (TQXDataQueryProgressEvent handler = OnDataQueryProgress)
            handler(this, FEventData.Rule, FEventData.Cell, FEventData.Step, FEventData.Level, FEventData.Percent,
                FEventData.Proceed);
        break;
    case qxrgeOnError:
        if (TQXReportGeneratorErrorEvent handler = OnError)
            handler(this, FEventData.ErrorCode, FEventData.ErrorMessage, FEventData.RelatedObject, FEventData.Proceed);
        break;
    }
}

// Marking the session makes the stop last even if a caller drops the answer. FSession may be null,
// and the related object may be a session of its own.
TQXProceed TCustomQXReportGenerator::Answer(bool proceed, fw::TObject* relatedObject)
{
    if (!proceed) {
        if (FSession)
            FSession->MarkStopped();
        if (auto* session = dynamic_cast<TQXReportGenerationSession*>(relatedObject))
            session->MarkStopped();
    }
    return proceed;
}

TQXProceed TCustomQXReportGenerator::ShowDataQueryProgress(
    TQXRowGenerationCustomRule* rule, TQXReportTableCellData* cell, TQXReportProgressStep step, int level, int percent)
{
    if (FAbandoned)
        return Answer(false);
    if (!OnDataQueryProgress)
        return qxGoOn;
    if (ShouldSyncronizeEvent(qxrgeOnDataQueryProgress)) {
        // Clears what the previous event left and sets Proceed back to true. One record is enough,
        // because the worker waits until the handler has returned.
        FEventData = {};
        FEventData.EventID = qxrgeOnDataQueryProgress;
        FEventData.Rule = rule;
        FEventData.Cell = cell;
        FEventData.Step = step;
        FEventData.Level = level;
        FEventData.Percent = percent;
        fw::TThread::Synchronize([this] { CallEvent(); });
        return Answer(FEventData.Proceed && !FAbandoned);
    }
    bool proceed = true;
    TQXDataQueryProgressEvent handler = OnDataQueryProgress;
    handler(this, rule, cell, step, level, percent, proceed);
    return Answer(proceed && !FAbandoned);
}

TQXProceed TCustomQXReportGenerator::ShowError(
    TQXReportGeneratorError errorCode, fw::TObject* relatedObject, fw::UnicodeView relatedText)
{
    if (FAbandoned)
        return Answer(false, relatedObject);
    if (!OnError)
        return qxGoOn;
    if (ShouldSyncronizeEvent(qxrgeOnError)) {
        FEventData = {};
        FEventData.EventID = qxrgeOnError;
        FEventData.ErrorCode = errorCode;
        FEventData.RelatedObject = relatedObject;
        FEventData.ErrorMessage = relatedText;
        fw::TThread::Synchronize([this] { CallEvent(); });
        // Synchronize has returned, so Proceed holds the handler's answer; a generator freed in
        // that handler counts as a refusal.
        return Answer(FEventData.Proceed && !FAbandoned, relatedObject);
    }
    bool proceed = true;
    TQXReportGeneratorErrorEvent handler = OnError;
    handler(this, errorCode, relatedText, relatedObject, proceed);
    return Answer(proceed && !FAbandoned, relatedObject);
}

} // namespace tabulon
