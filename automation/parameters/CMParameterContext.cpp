#include "automation/parameters/CMParameterContext.h"

#include "data/parameters/DSDataSourceParameters.h"
#include "data/parameters/DSReportParameters.h"
#include "foundation/automation/AutomationResults.h"
#include "report/document/RDReportDocument.h"

#include <atomic>

namespace {

std::atomic<CMParameterContext::Runner> installedRunner{nullptr};

} // namespace

void CMParameterContext::installRunner(Runner runner)
{
    installedRunner.store(runner);
}

HRESULT CMParameterContext::findEntry(RDReportDocument& document, uint16_t parameterId, REFIID iid,
    DSPromptingVarValue*& entry)
{
    entry = nullptr;
    const Runner runner = installedRunner.load();
    if (!runner)
        return S_OK;
    CMPrintingSupervisor* supervisor = nullptr;
    if (const HRESULT result = document.getTopLevelReportDocument()->getPrintingSupervisor(&supervisor);
        FAILED(result))
        return result;
    DSReportParameters* parameters = nullptr;
    if (const uint32_t status = runner(*supervisor, parameters))
        return SetAutomationErrorFromStatus(iid, status);
    if (!parameters)
        return S_OK;
    if (const DSDataSourceParameters* set = parameters->find(&document))
        entry = set->findParameter(parameterId);
    return S_OK;
}
