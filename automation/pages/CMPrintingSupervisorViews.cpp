#include "automation/pages/CMPrintingSupervisor.h"

#include "automation/pages/CMViewState.h"

#include "data/sources/source/DSDataSourceBase.h"
#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"
#include "report/document/RDReportDocument.h"
#include "report/views/VSViewStateController.h"

namespace {

// The drill-down state of `path` below `state` that the controller holds
// already; none when there is none.
CMViewState* findDrillDownState(RDReportDocument& document, const CMViewState& state, const GroupPath& path)
{
    VSViewStateController* controller = document.getViewStateController();
    for (int32_t i = 0; controller && i < controller->getViewStateCount(); ++i) {
        auto* held = dynamic_cast<CMViewState*>(controller->getViewState(i));
        if (held && held != &state && &held->getReportDocument() == &state.getReportDocument()
            && held->getKind() == CMViewState::Kind::DrillDown && held->getDrillDownPath() == path)
            return held;
    }
    return nullptr;
}

} // namespace

uint32_t CMPrintingSupervisor::selectViewState(const CMPageLocator* locator, DSDataSourceBase*& dataSource,
    DSReportParameters*& parameters)
{
    dataSource = nullptr;
    parameters = nullptr;
    if (locator && locator->isDrillPosition())
        return ReportError(Status::NotSupported);
    if (const uint32_t status = prepareReport(m_enableParameterPrompting))
        return status;
    if (locator && !locator->groupPath.empty()) {
        CMViewState* state = currentState();
        if (!state)
            return ReportError(Status::NotSupported);
        const DSGroupPath path = GroupPathOfList(locator->groupPath);
        CMViewState* drillDown = findDrillDownState(*m_document, *state, DrillDownPathOf(path));
        CMViewState* made = nullptr;
        if (!drillDown) {
            if (const uint32_t status = CreateDrillDownViewState(*state, path, made))
                return status;
            drillDown = made;
        }
        if (const uint32_t status = setViewState(drillDown)) {
            delete made;
            return status;
        }
    }
    CMViewState* state = currentState();
    if (!state)
        return ReportError(Status::NotSupported);
    parameters = state->getParameters();
    return state->getDataSource(dataSource);
}
