/*
 * Sets the print date and time together, under one shared flag. Setup records the values and flag
 * in effect, and perform and undo write the new or the old set through apply, so setup must
 * succeed before either runs.
 */
#include "commands/report/RDSetReportDateCommand.h"

#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"
#include "report/document/RDReportDocument.h"

IMPLEMENT_DYNAMIC(RDSetReportDateCommand, RDReportCommand)

RDSetReportDateCommand::RDSetReportDateCommand(RDReportDocument* document, int32_t printDate, int32_t printTime,
    uint16_t userSetFlag)
    : RDReportCommand(document, NameId), m_newPrintDate(printDate), m_newPrintTime(printTime),
      m_newUserSetFlag(userSetFlag)
{
}

BOOL RDSetReportDateCommand::isUndoable() const
{
    return TRUE;
}

uint32_t RDSetReportDateCommand::setup()
{
    RDReportDocument* document = getDocument();
    if (!document)
        return ReportError(Status::NotSupported);
    const RDReportDocument* top = document->getTopLevelReportDocument();
    m_oldPrintDate = top->getPrintDate();
    m_oldPrintTime = top->getPrintTime();
    // The flag is kept along with the values, so undoing a date set by the user on a report that
    // had none passes false again.
    m_oldUserSetFlag = top->isPrintDateFixed() ? 1 : 0;
    return Status::Ok;
}

uint32_t RDSetReportDateCommand::perform()
{
    return apply(m_newPrintDate, m_newPrintTime, m_newUserSetFlag);
}

uint32_t RDSetReportDateCommand::undo()
{
    return apply(m_oldPrintDate, m_oldPrintTime, m_oldUserSetFlag);
}

uint32_t RDSetReportDateCommand::apply(int32_t printDate, int32_t printTime, uint16_t userSetFlag)
{
    RDReportDocument* document = getDocument();
    document->setPrintDate(printDate, userSetFlag != 0);
    document->setPrintTime(printTime, userSetFlag != 0);
    // Sent after both setters, so a listener that reads the date and time finds them both written.
    document->fireChange(nullptr, PrintDateHint, nullptr);
    document->setModified(TRUE, FALSE);
    return Status::Ok;
}
