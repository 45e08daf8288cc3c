/*
 * Hands a finished run to its document's printing supervisor. Copies of the run's parameter values
 * and source parameters go into a new view state, which is pointed at the run's data source and
 * then given to the supervisor. Failures are reported here and give null.
 */
#include "tools/lumora/data/SupervisedRun.h"

#include "automation/pages/CMPrintingSupervisor.h"
#include "automation/pages/CMViewState.h"
#include "data/parameters/DSDataSourceParameters.h"
#include "data/parameters/DSReportParameters.h"
#include "data/sources/source/DSDataSource.h"
#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"
#include "report/document/RDReportDocument.h"
#include "tools/lumora/data/ReportRun.h"
#include "tools/lumora/host/HostCommand.h"
#include "tools/lumora/host/ReportHost.h"
#include "tools/lumora/host/TerminalText.h"

#include <memory>
#include <new>

CMPrintingSupervisor* ServeRunThroughSupervisor(ReportRun& run, const std::string& file)
{
    RDReportDocument* document = run.document();
    DSDataSource* dataSource = run.dataSource();
    if (!document || !dataSource) {
        ReportCommandError("the report %s has no data source to format", TerminalSafe(file).c_str());
        return nullptr;
    }
    InstallPrintingSupervisors();
    CMPrintingSupervisor* supervisor = nullptr;
    if (document->getPrintingSupervisor(&supervisor) != S_OK) {
        ReportHostFailure(file, ReportError(Status::MemoryFull));
        return nullptr;
    }
    // Switched off before the state is set, since the run already has its answers.
    supervisor->setParameterPromptingEnabled(false);
    // A run without parameter values gets an empty set, so a null pointer afterwards is taken as
    // lack of memory.
    std::unique_ptr<DSReportParameters> parameters(
        run.parameters() ? DSReportParameters::makeCopy(*run.parameters()) : new (std::nothrow) DSReportParameters());
    std::unique_ptr<DSDataSourceParameters> source(
        dataSource->getParameters() ? DSDataSourceParameters::makeCopy(*dataSource->getParameters()) : nullptr);
    auto* state = parameters ? new (std::nothrow) CMViewState(*document, parameters.get(),
                                   CMViewState::Kind::MainReport, GroupPath())
                             : nullptr;
    // A null `source` is a failure only if the data source has parameters to copy.
    if (!state || (dataSource->getParameters() && !source)) {
        delete state;
        ReportHostFailure(file, ReportError(Status::MemoryFull));
        return nullptr;
    }
    (void)parameters.release();
    if (source)
        state->setSourceParameters(source.release());
    state->showDataSource(dataSource);
    state->setSubreportRunContext(run.formattingContext());
    // The supervisor owns the state once this succeeds; after a failure it is still ours to
    // delete.
    if (const uint32_t status = supervisor->setViewState(state)) {
        delete state;
        ReportHostFailure(file, status);
        return nullptr;
    }
    return supervisor;
}

uint32_t SupervisorRequestStatus(HRESULT result)
{
    const auto word = static_cast<uint32_t>(result);
    if (result == E_OUTOFMEMORY)
        return Status::MemoryFull;
    // Statuses travel as 0x80040200 plus the status: 0x80040210 gives 16. Anything outside that
    // range falls to NotSupported.
    if ((word & 0xFFFF0000u) == 0x80040000u && (word & 0xFFFFu) >= 0x200u)
        return (word & 0xFFFFu) - 0x200u;
    return Status::NotSupported;
}
