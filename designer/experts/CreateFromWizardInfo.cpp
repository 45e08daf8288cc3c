// The report document's operation of building its report from a finished
// wizard run; the document cannot reach the builder itself.
#include "automation/designer/ReportWizardInfo.h"
#include "designer/experts/ReportWizardBuilder.h"
#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/ResourceMessageBox.h"
#include "foundation/errors/StatusCodes.h"
#include "report/definition/RDReportDefinition.h"
#include "report/document/RDReportDocument.h"

RDReportDocument* createFromWizardInfo(ReportWizardInfo& info, uint32_t* status)
{
    RDReportDefinition* definition = info.document ? info.document->getReportDefinition() : nullptr;
    uint32_t built = Status::NotSupported;
    if (definition) {
        ReportWizardBuilder builder(*info.document, *definition);
        built = builder.build(info);
    } else {
        (void)ReportError(built);
    }
    if (status)
        *status = built;
    if (built) {
        (void)ShowErrorCodeMessage(built);
        return nullptr;
    }
    return info.document;
}
