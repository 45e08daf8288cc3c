/*
 * Swaps the definition's whole multi-column layout for one of two copies held by the command:
 * perform writes the new one and undo the old, both through apply.
 */
#include "commands/report/RDChangeMultiColumnInfo.h"

#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"

IMPLEMENT_DYNAMIC(RDChangeMultiColumnInfo, RDReportCommand)

RDChangeMultiColumnInfo::RDChangeMultiColumnInfo(RDReportDocument* document, const RDMultiColumnInfo& newLayout)
    : RDReportCommand(document), m_newLayout(newLayout),
      m_oldLayout(getReportDefinition() ? getReportDefinition()->getMultiColumnInfo() : RDMultiColumnInfo{})
{
}

BOOL RDChangeMultiColumnInfo::isUndoable() const
{
    return TRUE;
}

uint32_t RDChangeMultiColumnInfo::perform()
{
    return apply(m_newLayout);
}

uint32_t RDChangeMultiColumnInfo::undo()
{
    return apply(m_oldLayout);
}

uint32_t RDChangeMultiColumnInfo::apply(const RDMultiColumnInfo& layout)
{
    RDReportDefinition* definition = getReportDefinition();
    if (!definition)
        return ReportError(Status::NotSupported);
    // The getter hands out a reference, so this assignment overwrites the definition's own layout
    // in place, without a setter.
    definition->getMultiColumnInfo() = layout;
    return Status::Ok;
}
