/*
 * Prepares parameter sets for view states and wraps them. CopyReportParameters yields a set the
 * caller owns, and MakeViewStateOver takes such a set over, so the two can run one after the
 * other.
 */
#include "formatting/pages/PFViewStateParameters.h"

#include "data/parameters/DSReportParameters.h"
#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"
#include "report/document/RDReportDocument.h"
#include "report/views/VSViewStateController.h"

#include <new>

uint32_t CopyReportParameters(RDReportDocument& document, std::unique_ptr<DSReportParameters>& copy)
{
    copy.reset();
    const ReportParameterSet* running = document.getReportParameters();
    if (!running) {
        copy.reset(new (std::nothrow) DSReportParameters(document.getTopLevelReportDocument()));
    } else {
        // The running set is known only by its base type; copying needs the concrete class, so
        // another kind is refused.
        const auto* set = dynamic_cast<const DSReportParameters*>(running);
        if (!set)
            return ReportError(Status::NotSupported);
        copy.reset(DSReportParameters::makeCopy(*set));
    }
    return copy ? Status::Ok : ReportError(Status::MemoryFull);
}

uint32_t MakeViewStateOver(std::unique_ptr<DSReportParameters> set, VSViewState*& state)
{
    // Ownership leaves the unique_ptr before the maker runs, so the caller no longer has the set
    // even when no view state results.
    state = VSViewStateController::makeViewState(set.release());
    return state ? Status::Ok : ReportError(Status::MemoryFull);
}
