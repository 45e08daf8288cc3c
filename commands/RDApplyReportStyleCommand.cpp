/*
 * Applies a numbered report style: setup checks the number and the definition, then perform stores
 * the style and rebuilds from it. Perform does not test the definition again, so it needs a
 * successful setup first.
 */
#include "commands/RDApplyReportStyleCommand.h"

#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"
#include "report/definition/RDReportDefinition.h"
#include "report/styles/RDReportStyle.h"

IMPLEMENT_DYNAMIC(RDApplyReportStyleCommand, RDReportCommand)

RDApplyReportStyleCommand::RDApplyReportStyleCommand(RDReportDocument* document, int32_t style)
    : RDReportCommand(document), m_style(style)
{
}

BOOL RDApplyReportStyleCommand::isUndoable() const
{
    return FALSE;
}

uint32_t RDApplyReportStyleCommand::setup()
{
    // Both ends are allowed: 0 and LastStyle pass, -1 and LastStyle + 1 are refused.
    if (m_style < 0 || m_style > RDReportStyle::LastStyle || !getReportDefinition())
        return ReportError(Status::NotSupported);
    return 0;
}

uint32_t RDApplyReportStyleCommand::perform()
{
    RDReportDefinition* definition = getReportDefinition();
    definition->setReportStyle(m_style);
    return definition->applyReportStyle();
}
