/*
 * Stores four margins and the printer flag as one step: setup records the values in effect, and
 * perform and undo both go through apply. Setup must succeed first; until then the old margins are
 * all NotSet, and undo would write those.
 */
#include "commands/report/RDSetPageMarginCommand.h"

#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"
#include "report/definition/RDReportDefinition.h"

IMPLEMENT_DYNAMIC(RDSetPageMarginCommand, RDReportCommand)

RDSetPageMarginCommand::RDSetPageMarginCommand(RDReportDocument* document, int32_t left, int32_t right, int32_t top,
    int32_t bottom, uint16_t adjustFlag)
    : RDReportCommand(document, NameId), m_newMargins{left, right, top, bottom}, m_newAdjustFlag(adjustFlag)
{
}

BOOL RDSetPageMarginCommand::isUndoable() const
{
    return TRUE;
}

uint32_t RDSetPageMarginCommand::setup()
{
    RDReportDefinition* definition = getReportDefinition();
    if (!definition)
        return ReportError(Status::NotSupported);
    (void)definition->getPageMargins(m_oldMargins);
    m_oldAdjustFlag = definition->getRescaleMarginsWithPrinter();
    return Status::Ok;
}

uint32_t RDSetPageMarginCommand::perform()
{
    return apply(m_newMargins, m_newAdjustFlag);
}

uint32_t RDSetPageMarginCommand::undo()
{
    return apply(m_oldMargins, m_oldAdjustFlag);
}

// The array keeps the order of the constructor's arguments: left 720, right 360, top 500 and
// bottom 600 arrive as {720, 360, 500, 600}.
uint32_t RDSetPageMarginCommand::apply(const std::array<int32_t, 4>& margins, uint16_t adjustFlag)
{
    RDReportDefinition* definition = getReportDefinition();
    definition->setPageMargins(margins);
    definition->setRescaleMarginsWithPrinter(adjustFlag);
    return Status::Ok;
}
