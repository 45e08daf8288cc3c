/*
 * Replaces the summary shown by a field object with an equivalent one at another group level,
 * adjusting the level its percentage is based on. Setup records the old and new levels, and
 * perform and undo both call point with the matching pair of numbers. No summary pointer is kept:
 * each run reads the remaining properties from the summary the object shows at that time.
 */
#include "commands/groups/RDMovePercentageSummaryCommand.h"

#include "fields/manager/RDFieldManager.h"
#include "fields/objects/RDFieldObject.h"
#include "fields/summaries/RDSummaryFieldDefinition.h"
#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"
#include "report/definition/RDReportDefinition.h"

#include <algorithm>

IMPLEMENT_DYNAMIC(RDMovePercentageSummaryCommand, RDChangeObjectCommand)

namespace {

// Null when the object is null, is not a field object, shows something other than a summary, or
// shows a summary that is not a percentage.
RDSummaryFieldDefinition* percentageSummaryOf(RDReportObject* object)
{
    auto* field = dynamic_cast<RDFieldObject*>(object);
    auto* summary = field ? dynamic_cast<RDSummaryFieldDefinition*>(field->getFieldDefinition()) : nullptr;
    return summary && summary->isPercentageSummary() ? summary : nullptr;
}

} // namespace

RDMovePercentageSummaryCommand::RDMovePercentageSummaryCommand(RDReportDocument* document, RDReportObject* object,
    int16_t targetLevel)
    : RDChangeObjectCommand(document, NameId, object), m_targetLevel(targetLevel)
{
}

uint32_t RDMovePercentageSummaryCommand::setup()
{
    RDSummaryFieldDefinition* summary = percentageSummaryOf(getTargetObject());
    if (!summary)
        return ReportError(Status::NotSupported);
    // A negative group number is taken as 0, the report level.
    m_ownLevel = static_cast<int16_t>(std::max(summary->getGroupNumber(), 0));
    m_oldBaseLevel = static_cast<int16_t>(summary->getPercentageGroupNumber());
    // The base must lie outside the target level. For target 2, a base of 2 or 3 becomes 1, while
    // 1 or 0 stays. For target 0, a base of 0 gives -1, which the next line raises to 0.
    const int32_t lowered = m_oldBaseLevel >= m_targetLevel ? m_targetLevel - 1 : m_oldBaseLevel;
    m_newBaseLevel = static_cast<int16_t>(std::max(lowered, 0));
    return 0;
}

uint32_t RDMovePercentageSummaryCommand::point(int32_t level, int16_t baseLevel)
{
    RDReportDefinition* definition = getReportDefinition();
    auto* object = dynamic_cast<RDFieldObject*>(getTargetObject());
    RDSummaryFieldDefinition* summary = percentageSummaryOf(object);
    auto* fields = definition ? dynamic_cast<RDFieldManager*>(definition->getFieldManager()) : nullptr;
    RDAreaPair* pair = definition ? definition->getAreaPairByLevel(level) : nullptr;
    if (!summary || !fields || !pair)
        return ReportError(Status::NotSupported);
    // All properties but the level and base level are carried over from the current summary. The
    // object is switched only once the field manager has supplied the new one, so a failure leaves
    // it showing the old.
    RDSummaryFieldDefinition* moved = nullptr;
    if (uint32_t status = fields->createSummaryField(pair, summary->getSummarizedField(), summary->getOperation(),
            summary->getSecondField(), summary->getOperationParameter(), moved, summary->getHierarchicalSummaryType(),
            baseLevel, summary->getPercentageFlag(), summary->getCrossTabPercentageDirection()))
        return status;
    return object->setFieldDefinition(moved);
}

uint32_t RDMovePercentageSummaryCommand::perform()
{
    return point(m_targetLevel, m_newBaseLevel);
}

uint32_t RDMovePercentageSummaryCommand::undo()
{
    // Works from the moved summary, which differs from the original only in the two levels given
    // back here.
    return point(m_ownLevel, m_oldBaseLevel);
}
