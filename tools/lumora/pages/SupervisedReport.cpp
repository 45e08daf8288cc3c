#include "tools/lumora/pages/SupervisedReport.h"

#include "automation/pages/CMPrintingSupervisor.h"
#include "automation/pages/CMViewState.h"
#include "data/parameters/DSDataSourceParameters.h"
#include "data/parameters/DSReportParameters.h"
#include "data/sources/source/DSDataSource.h"
#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"
#include "report/document/RDReportDocument.h"
#include "tools/lumora/host/ReportHost.h"
#include "tools/lumora/host/TerminalText.h"

#include <new>

int SupervisedReport::open(const CommandArguments& arguments)
{
    ReportRunOptions options;
    options.parameters = arguments.values("--param");
    const bool saved = arguments.has("--saved");
    if (saved && !options.parameters.empty())
        return ReportUsageError("--saved formats the saved data, which takes no --param");
    if (const int code = saved ? run.runSaved(arguments.operand(0)) : run.run(arguments.operand(0), options))
        return code;
    return serve(arguments.operand(0));
}

int SupervisedReport::serve(const std::string& file)
{
    RDReportDocument* document = run.document();
    DSDataSource* dataSource = run.dataSource();
    if (!document || !dataSource) {
        ReportCommandError("the report %s has no data source to format", TerminalSafe(file).c_str());
        return 1;
    }
    InstallPrintingSupervisors();
    if (document->getPrintingSupervisor(&supervisor) != S_OK) {
        ReportHostFailure(file, ReportError(Status::MemoryFull));
        return 1;
    }
    // The run answered the parameters: requests ask nobody again.
    supervisor->setParameterPromptingEnabled(false);
    std::unique_ptr<DSReportParameters> parameters(
        run.parameters() ? DSReportParameters::makeCopy(*run.parameters()) : new (std::nothrow) DSReportParameters());
    std::unique_ptr<DSDataSourceParameters> source(
        dataSource->getParameters() ? DSDataSourceParameters::makeCopy(*dataSource->getParameters()) : nullptr);
    auto* state = parameters ? new (std::nothrow) CMViewState(*document, parameters.get(),
                                   CMViewState::Kind::MainReport, GroupPath())
                             : nullptr;
    if (!state || (dataSource->getParameters() && !source)) {
        delete state;
        ReportHostFailure(file, ReportError(Status::MemoryFull));
        return 1;
    }
    (void)parameters.release();
    if (source)
        state->setSourceParameters(source.release());
    state->showDataSource(dataSource);
    state->setSubreportRunContext(run.formattingContext());
    if (const uint32_t status = supervisor->setViewState(state)) {
        delete state;
        ReportHostFailure(file, status);
        return 1;
    }
    crossTabGrids = std::make_unique<CrossTabPageGrids>(run);
    return 0;
}

uint32_t SupervisedReport::statusOf(HRESULT result)
{
    const auto word = static_cast<uint32_t>(result);
    if (result == E_OUTOFMEMORY)
        return Status::MemoryFull;
    if ((word & 0xFFFF0000u) == 0x80040000u && (word & 0xFFFFu) >= 0x200u)
        return (word & 0xFFFFu) - 0x200u;
    return Status::NotSupported;
}
