/*
 * Runs a subreport insertion as a chain of two sub-commands, the object command and an optional
 * follow-up, and adds the handling of the subreport document that undo and redo need. The object
 * command is made in the constructor and set up in setup, while the follow-up is not set up until
 * perform has placed the object. Each step stops at the first failing status and does not roll
 * back the steps before it.
 */
#include "commands/objects/RDInsertSubreportCommand.h"

#include "commands/objects/RDInsertSubreportObjectCommand.h"
#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"
#include "report/document/RDReportDocument.h"

#include <new>

IMPLEMENT_DYNAMIC(RDInsertSubreportCommand, RDUndoableSubreportCommand)

RDInsertSubreportCommand::RDInsertSubreportCommand(RDReportDocument* document, RDSection* section,
    const RECT& rectangle, RDReportDocument* subreport, const LOGFONTW& font, uint16_t onDemand, CSCommand* followUp)
    : RDUndoableSubreportCommand(document, RDInsertSubreportObjectCommand::NameId, subreport),
      m_objectCommand(new (std::nothrow)
              RDInsertSubreportObjectCommand(document, section, rectangle, subreport, font, onDemand)),
      m_followUp(followUp)
{
}

// Defaulted here rather than in the header, where the types held by the unique_ptr members are
// only forward declared and could not be deleted.
RDInsertSubreportCommand::~RDInsertSubreportCommand() = default;

uint32_t RDInsertSubreportCommand::setup()
{
    // The constructor has no status to return, so its failed allocation is reported here; perform,
    // undo and redo use the pointer without testing it.
    if (!m_objectCommand)
        return ReportError(Status::MemoryFull);
    if (uint32_t status = m_objectCommand->setup())
        return status;
    return collectOleObjects();
}

uint32_t RDInsertSubreportCommand::perform()
{
    if (uint32_t status = m_objectCommand->perform())
        return status;
    if (!m_followUp)
        return 0;
    if (uint32_t status = m_followUp->setup())
        return status;
    return m_followUp->perform();
}

uint32_t RDInsertSubreportCommand::undo()
{
    // The same set of clears serves both directions: performing it takes the OLE objects out, and
    // redo calls its undo to bring them back.
    if (uint32_t status = getOleObjectClears().perform())
        return status;
    getDocument()->detachSubDocument(getSubreportDocument());
    if (m_followUp) {
        if (uint32_t status = m_followUp->undo())
            return status;
    }
    return m_objectCommand->undo();
}

uint32_t RDInsertSubreportCommand::redo()
{
    (void)getDocument()->reattachSubDocument(getSubreportDocument());
    if (uint32_t status = m_objectCommand->redo())
        return status;
    if (m_followUp) {
        // No second setup: the follow-up replays the state it gathered in perform.
        if (uint32_t status = m_followUp->redo())
            return status;
    }
    return getOleObjectClears().undo();
}
