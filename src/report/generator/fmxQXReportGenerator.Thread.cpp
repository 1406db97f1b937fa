#include "report/generator/fmxQXReportGenerator.h"

#include "framework/core/fwScopeGuard.h"

namespace tabulon {

TQXReportGeneratorThread::TQXReportGeneratorThread(TCustomQXReportGenerator* generator, folian::TCustomQXData* qxData)
    : FGenerator(generator), FQXData(qxData)
{
    OnTerminate = [generator](fw::TObject*) { generator->DoThreadTerminate(); };
}

void TQXReportGeneratorThread::Execute()
{
    FGenerator->FThread = this;
    fw::ScopeGuard clear([this] { FGenerator->FThread = nullptr; });
    FGenerator->FResult = FGenerator->DoExecute(FQXData);
}

void TCustomQXReportGenerator::DoThreadTerminate()
{
    // The thread has returned from its work; it goes before `OnGenerated`, which may free the generator.
    fw::Owned<TQXReportGeneratorThread> thread = std::move(FThreadObject);
    thread.reset();
    if (DestroyIfAbandoned())
        return;
    DoOnGenerated(FResult);
}

} // namespace tabulon
