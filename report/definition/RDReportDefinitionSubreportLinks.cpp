// The subreport links that a change of the report's database has left
// without one of their two fields.
#include "report/definition/RDReportDefinition.h"

#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"
#include "report/fields/RDPromptingVarLinkObject.h"
#include "report/objects/RDSubreportObject.h"

uint32_t RDReportDefinition::pruneSubreportLinks()
{
    uint32_t missing = Status::Ok;
    for (int32_t index = 0; index < m_subreportObjects.getSize(); ++index) {
        auto* object = static_cast<RDSubreportObject*>(m_subreportObjects.getAt(index));
        RDSubreportPromptingVarLinkObject* links = object ? object->getLinkObject() : nullptr;
        // One subreport without a link list does not keep the others'
        // links from being pruned.
        if (!links) {
            missing = Status::NotSupported;
            continue;
        }
        for (int32_t at = links->getLinks().getSize() - 1; at >= 0; --at) {
            if (links->getLinks().item(at)->isComplete())
                continue;
            if (const uint32_t status = object->removeLink(at))
                return status;
        }
    }
    return missing ? ReportError(missing) : Status::Ok;
}
