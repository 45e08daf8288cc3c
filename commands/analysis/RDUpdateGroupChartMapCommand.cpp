/*
 * Stores the object's state in the constructor and reads it back in undo, so the command must be
 * made before the object or its groups change.
 */
#include "commands/analysis/RDUpdateGroupChartMapCommand.h"

#include "analysis/object/RDAnalysisObject.h"
#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"

IMPLEMENT_DYNAMIC(RDUpdateGroupChartMapCommand, RDChangeObjectCommand)

RDUpdateGroupChartMapCommand::RDUpdateGroupChartMapCommand(RDReportDocument* document,
    RDReportObject* analysisObject)
    : RDChangeObjectCommand(document, NameId, analysisObject)
{
    auto* object = dynamic_cast<RDAnalysisObject*>(analysisObject);
    // A constructor cannot return a status, so the result waits in m_keepStatus for the owner to
    // read; it stays 0 for an object that is not affected.
    if (object && AnalysisObjectState::isAffected(object))
        m_keepStatus =
            m_image.write([object](CSArchive& archive) { return AnalysisObjectState::store(*object, archive); });
}

RDUpdateGroupChartMapCommand::~RDUpdateGroupChartMapCommand() = default;

uint32_t RDUpdateGroupChartMapCommand::perform()
{
    AnalysisObjectState::applyChartSettings(getTargetObject());
    return 0;
}

uint32_t RDUpdateGroupChartMapCommand::undo()
{
    auto* object = dynamic_cast<RDAnalysisObject*>(getTargetObject());
    if (!object)
        return ReportError(Status::NotSupported);
    if (!m_image.isEmpty()) {
        if (uint32_t status =
                m_image.read([object](CSArchive& archive) { return AnalysisObjectState::load(*object, archive); }))
            return status;
    }
    // Applied after the load, so the chart engine gets the restored definition; with an empty
    // image the current settings are applied.
    AnalysisObjectState::applyChartSettings(object);
    return 0;
}
